#pragma once
// Tag styles: the named ways of showing a symbol's tags, kept in "OXTAGS.INI"
// of the master-data directory and addressed by position (1 to n, 0 = none).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::gui {
class Control;
}

namespace tamo::symbols {

struct OXTAGSTYLE {
    std::int16_t _XSIRC = 0;
    std::string _XCNAME;
    int _XIINDEX = 0;
    bool _XLROTATEWITHSYMBOL = false;
};
using OXTAGSTYLEPTR = std::shared_ptr<OXTAGSTYLE>;

class OXTAGSTYLES {
public:
    // Reads the styles; a missing file gives an empty list.
    OXTAGSTYLES();

    int SEEKNAME(const std::string& name) const;
    bool CHECKNAME(const std::string& name) const { return SEEKNAME(name) == 0; }
    OXTAGSTYLEPTR GETSTYLEBYINDEX(int position) const;
    int CHECKSTYLE(int position) const;
    void ADDSTYLE(const OXTAGSTYLEPTR& style);
    void EDITSTYLE(const OXTAGSTYLE& style);
    // Only the last style can go; its section stays in the file.
    void DELETETAGSTYLE();
    // A combo box or list box: "<ohne>" (value 0), then the styles.
    void STYLES2LB(gui::Control& list, const std::string& select = "-1") const;
    int IHOWMANY() const { return static_cast<int>(styles_.size()); }
    const std::string& file() const { return file_; }

    std::int16_t _XSIRC = 0;

private:
    void writeStyle(const OXTAGSTYLE& style);
    std::vector<OXTAGSTYLEPTR> styles_;
    std::string file_;
};

class OXTAGSTYLEWIN : public app::_OXBASEDIALOG {
public:
    OXTAGSTYLEWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxTagStyleWIN", calledByCad) {}
};

// Edits one style; the caller writes it after OK (ADDSTYLE or EDITSTYLE).
class OXTAGSTYLEDIALOG : public OXTAGSTYLEWIN {
public:
    OXTAGSTYLEDIALOG(QWidget* owner, bool calledByCad, OXTAGSTYLES& styles, OXTAGSTYLE& style, bool isNew);
    bool CHECKINPUT();
    void PBOK();

private:
    OXTAGSTYLES& styles_;
    OXTAGSTYLE& style_;
    bool new_;
};

}  // namespace tamo::symbols
