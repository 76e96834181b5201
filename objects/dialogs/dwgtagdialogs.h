#pragma once
// The tag dialogs of the CAD side: tag visibility (service 713) with its tag
// height dialog, tag alignment (759) and user tags (821).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "objects/dwgtags.h"
#include "objects/oxidataipc.h"

namespace tamo::app {
class OXIMAGELIST;
}

namespace tamo::objects {

class OXIOBJECTSETTINGS;

// Files of the tag visibility dialog in the exchange folder.
inline constexpr const char* kTagFile = "OXATTRIB.DB";
inline constexpr const char* kTagWorkTable = "OXATTRIB.TMP";
inline constexpr const char* kTagAnswerFile = "OXATTRIB.CAD";

// ---- tag height

class OXATTRIBSIZEWIN : public app::_OXBASEDIALOG {
public:
    OXATTRIBSIZEWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXATTRIBSIZEWIN", calledByCad) {}
};

class OXATTRIBSIZEDIALOG : public OXATTRIBSIZEWIN {
public:
    OXATTRIBSIZEDIALOG(QWidget* owner, bool calledByCad, double height, double preset);
    void PBDEFAULT();
    bool CHECKINPUT();
    void PBOK();

    double _XFHEIGHT = 0.0;

private:
    double preset_ = 0.0;
};

// ---- tag visibility

class OXATTRIBONOFFWIN : public app::_OXBASEDIALOG {
public:
    OXATTRIBONOFFWIN(QWidget* owner, bool calledByCad);
};

class OXATTRIBONOFFDIALOG : public OXATTRIBONOFFWIN {
public:
    OXATTRIBONOFFDIALOG(QWidget* owner, bool calledByCad);
    ~OXATTRIBONOFFDIALOG() override;

    bool GETDATA();
    bool SAVEDATA();
    void PBOK();
    void PBHEIGHT();
    void PBFIXON() { SETFIXED(true); }
    void PBFIXOFF() { SETFIXED(false); }
    void SETFIXED(bool fixed);
    void SETSELECTED();
    void MODECONTROLS();
    void DISPATCHLVS(const std::string& listViewName) override;

    const OXACADATTS* tags() const { return atts_.get(); }

private:
    void POSTINIT();
    OXACADATTPTR entryOfRow(int no) const;

    std::unique_ptr<OXACADATTS> atts_;
    std::shared_ptr<OXIOBJECTSETTINGS> settings_;
    std::vector<int> selected_;
    std::unique_ptr<app::OXIMAGELIST> rowHeight_;
};

// ---- tag alignment

class OXATTALIGNWIN : public app::_OXBASEDIALOG {
public:
    OXATTALIGNWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXATTALIGNWIN", calledByCad) {}
};

class OXATTALIGNDIALOG : public OXATTALIGNWIN {
public:
    OXATTALIGNDIALOG(QWidget* owner, bool calledByCad);
    void PBOK();
};

// ---- user tags

class OXATTUSERWIN : public app::_OXBASEDIALOG {
public:
    OXATTUSERWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXATTUSERWIN", calledByCad) {}
};

class OXATTUSERDIALOG : public OXATTUSERWIN {
public:
    static constexpr int KUSERTAGS = 10;
    // The property that holds user tag k (1 to 10) on a drawing object.
    static int userTagProperty(int k) { return 5079 + 3 * (k - 1); }

    OXATTUSERDIALOG(QWidget* owner, bool calledByCad);
    void PBOK();
    // The ten values handed to the exchange list: the field of a checked
    // row, "TAMO_NIL" for an unchecked one.
    std::vector<std::string> userTagValues() const;

    const OXIDATAIPC& objects() const { return objects_; }

private:
    OXIDATAIPC objects_;
};

// Registers the three dialogs with the CAD services.
void installDrawingTagDialogs();

}  // namespace tamo::objects
