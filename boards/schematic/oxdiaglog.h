#pragma once
// The schematic error log: one settings file per workstation in the project
// folder ("oxDiag_" + workstation name + ".Log"), one entry per error with
// its message and, where known, the drawing object concerned; the dialog
// that lists the entries.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/values/oyinifile.h"

namespace tamo::gui {
class ImageList;
class ListView;
}  // namespace tamo::gui
namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::boards::schematic {

class VisualisationList;

// One entry as the dialog lists it.
class OXDIAGLOGEVENT {
public:
    int _XINO = 0;
    std::string _XCMSG;
    std::string _XCDWG;
    // Never taken over from the file: a listed entry carries no handle.
    std::string _XCHANDLE;

    // The visualisation record of the entry's object.
    std::string visualisationRecord() const;
};

class OXDIAGLOG {
public:
    // Opens the log of this workstation; a new log deletes the old file and
    // stamps its start. Without a workstation name the status is -1 and the
    // entries are kept in memory only.
    explicit OXDIAGLOG(bool isNew = false);
    ~OXDIAGLOG();
    OXDIAGLOG(const OXDIAGLOG&) = delete;
    OXDIAGLOG& operator=(const OXDIAGLOG&) = delete;

    std::string _XCFILENAME;
    bool _XLNEW = false;
    std::unique_ptr<app::OYINIFILE> _XOINI;
    std::int16_t _XSIRC = 0;

    // Appends one entry: the message alone, with an object (its drawing and
    // CAD handle), or with a drawing name and a handle. FALSE only when the
    // file refused the entry.
    [[nodiscard]] bool WRITELOG(const std::string& message);
    [[nodiscard]] bool WRITELOG(const std::string& message, const objects::OXIOBJECT* object);
    [[nodiscard]] bool WRITELOG(const std::string& message, const std::string& drawing, const std::string& handle);

    bool SETUPLV(gui::ListView& listView);
    bool ERR2LV(gui::ListView& listView);
    // Shows the log's dialog over the owner; the flag is kept by the dialog.
    bool LAUNCHDIALOG(QWidget* owner, bool flag);

    // The entries as stored: number of entries and the message / drawing of entry n.
    int howMany();
    std::string message(int n);
    std::string drawing(int n);

    // The drawing visualisation the go-to hands an entry to (made on first use).
    bool SHOWOBJECT(QWidget* owner, const OXDIAGLOGEVENT& event);

private:
    struct Entry {
        std::string message, drawing, handle;
    };
    std::vector<Entry> memory_;
    std::unique_ptr<gui::ImageList> images_;
    std::unique_ptr<VisualisationList> vis_;
};

class OXDIAGLOGWIN : public app::_OXBASEDIALOG {
public:
    explicit OXDIAGLOGWIN(QWidget* owner, bool calledByCad = false)
        : _OXBASEDIALOG(owner, "oxDiagLogWIN", calledByCad) {}
};

class OXDIAGLOGDIALOG : public OXDIAGLOGWIN {
public:
    OXDIAGLOGDIALOG(QWidget* owner, bool calledByCad, OXDIAGLOG& log, bool flag);

    void PBGOTO();
    void PBCLOSE();
    void SETSELECTED();
    void SETBUTTONS();
    void DISPATCHLVS(const std::string& listViewName) override;
    void controlEvent(gui::Control& c, gui::Event ev) override;

    const std::shared_ptr<OXDIAGLOGEVENT>& selected() const { return selected_; }
    bool flag() const { return flag_; }

private:
    OXDIAGLOG& log_;
    bool flag_ = false;
    std::shared_ptr<OXDIAGLOGEVENT> selected_;
};

}  // namespace tamo::boards::schematic
