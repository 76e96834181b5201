#pragma once
// The drawing manager window over the drawing-group tree and the drawing
// list, its base-data pages, the two drawing pickers, the check-in/check-out
// manager and the hand-over of drawings to the CAD host.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "common/date.h"
#include "drawings/dwghistory.h"
#include "drawings/dwgman.h"
#include "drawings/dwgprint.h"
#include "drawings/oxdwgs.h"
#include "drawings/serienplotowner.h"

namespace tamo::app {
class OXLV;
class OYTREEVIEW;
}  // namespace tamo::app

namespace tamo::data {
class OXREPORTS;
}

namespace tamo::drawings {

using data::OXREPORTS;

// ---- preview

// What the drawing preview found in a file.
enum class PreviewState { Image, Empty, Failed };
// Reads the preview image a drawing file stores; Empty for a readable
// drawing without one, Failed for a missing, unreadable or foreign file.
PreviewState readDrawingPreview(const std::string& file, std::vector<unsigned char>* png = nullptr);

// "Z-Nr. Extern verbinden": the user picks the drawing whose internal number
// becomes this one's external number (with its current index); false when
// nothing was picked.
bool pickBaseLink(QWidget* owner, DWGMAN& engine, OXDWG& dwg);

// The base-data page's text fields shown from and read into a record: name,
// sheet/of and the titles always, the title-block numbers, size and scale
// when `full`. Reading takes the titles and (when `full`) the title-block
// texts; name and sheet numbers are the caller's.
void showBaseFields(app::_OXBASEDIALOG& page, const OXDWG& d, bool full);
void readBaseFields(app::_OXBASEDIALOG& page, OXDWG& d, bool full);
// Shows a drawing file's preview in the control; a preview that cannot be
// read raises the flag and gives the warning (owned by `owner`).
PreviewState showDrawingPreview(app::_OXBASEDIALOG& owner, gui::BitmapControl& pv, const std::string& file);
// The program-wide flag a failing preview raises.
bool previewFailed();
void setPreviewFailed(bool on);

// ---- the drawing list view with its column sort

class OXLVDWGXMAN;
int DWGSORT(const std::string& sortCol, const OXDWG& a, const OXDWG& b);

// ---- file names

// A name that may become a drawing's file name: not empty, no separator,
// no "..", no "=", no control character, no character a file name refuses.
bool isSafeDrawingName(const std::string& name);

// ---- the window

class DWGXMANWIN : public app::_OXBASEDIALOG {
public:
    DWGXMANWIN(QWidget* owner, bool calledByCad);
};

class DWGXMANDIALOG : public DWGXMANWIN, public SerienPlotOwner, public DWGXMANPRINTOWNER {
public:
    DWGXMANDIALOG(QWidget* owner, bool calledByCad = false, bool basicMode = false);
    ~DWGXMANDIALOG() override;

    QWidget* printOwnerWindow() const override;
    DWGMAN* ODWGMAN() const override { return engine_.get(); }
    int ISEEKMODE() const override;
    std::string CSEEK() const override;
    bool LFILTER() const override;
    std::string SSORTMODE() const override { return sortCol_; }
    const std::vector<OXDWGPTR>& ADWGS() const override { return plotList_; }
    bool basicMode() const { return basic_; }
    const OXDWGPTR& currentDrawing() const { return current_; }
    const std::string& currentGroup() const { return group_; }
    app::_OXBASEDIALOG* basePage() const { return base_.get(); }
    const std::vector<OXDWGPTR>& clipboard() const { return clipboard_; }
    // The report definitions of the outputs in the data-language folder,
    // read on first use and kept.
    OXREPORTS& OREPORTS() override;

    void SETCURRENTGROUP();
    void DISPLAYDWGS(int selector = 0, bool byIndex = false);
    void SETSELECTED();
    void DISPATCHLVS(const std::string& listName) override;
    void MODECONTROLS();
    bool SYNC(const OXDWG& dwg);
    bool DISPLAYSORTMODE();
    bool MARK(bool flag);
    bool CREATEDWG(OXDWG& dwg);
    void SAVESETTINGS();
    void CLEANUP() override;

    // Base data.
    bool DISPLAYDWG(bool noReload = false);
    void PBSAVE(bool noRefresh = false);
    void PBBASELINK();
    void PBBASELINKDEL();

    // Buttons.
    void PBNEW();
    void PBDEL();
    void PBCUT();
    void PBCOPY();
    void PBPASTE();
    void PBSEEK();
    void PBSTRUCT();
    void PBPLOT();
    void PBCV41();
    void PBPRINT();
    void PBREG();
    void PBCLOSE();
    void PBLAUNCH();
    void PBCHECKIN();
    void PBCHECKOUT();
    bool CHECKEXTVERSION(const std::vector<OXDWGPTR>& dwgs);

    void TREEVIEWSELECTIONCHANGED();
    void LISTVIEWCOLUMNCLICK(const std::string& column);

    // Revision index and in/out history (full mode).
    app::_OXBASEDIALOG* indexPage() const { return history_ ? history_->indexPage() : nullptr; }
    app::_OXBASEDIALOG* inoutPage() const { return history_ ? history_->inoutPage() : nullptr; }
    std::unique_ptr<classification::OYOBS>& _XOPARTNER() override { return partner_; }
    void PBINDEXNEW() {
        if (history_) history_->PBINDEXNEW();
    }
    void PBINDEXEDIT() {
        if (history_) history_->PBINDEXEDIT();
    }
    void PBINDEXDEL() {
        if (history_) history_->PBINDEXDEL();
    }
    void PBINDEXCURRENT() {
        if (history_) history_->PBINDEXCURRENT();
    }
    void PBINDEXIN() { CREATEINOUT(false); }
    void PBINDEXOUT() { CREATEINOUT(true); }
    void CREATEINOUT(bool out) {
        if (history_) history_->CREATEINOUT(out);
    }
    void PBINDEXCAD() {
        if (history_) history_->PBINDEXCAD();
    }
    bool INDEXPREVIEW() { return history_ && history_->INDEXPREVIEW(); }
    void MODEINDEXCONTROLS() {
        if (history_) history_->MODEINDEXCONTROLS();
    }
    void PBINOUTNEW() {
        if (history_) history_->PBINOUTNEW();
    }
    void PBINOUTEDIT() {
        if (history_) history_->PBINOUTEDIT();
    }
    void PBINOUTDEL() {
        if (history_) history_->PBINOUTDEL();
    }
    void PBINOUTCAD() {
        if (history_) history_->PBINOUTCAD();
    }
    bool INOUTPREVIEW() { return history_ && history_->INOUTPREVIEW(); }
    void MODEINOUTCONTROLS() {
        if (history_) history_->MODEINOUTCONTROLS();
    }
    // "> CAD" of the index and in/out pages: AutoCAD opens the linked file
    // (started with it, or the running one asked); the window stays open.
    void LAUNCHDWG(const std::string& file);

private:
    void historiesToView() {
        if (history_) history_->toView();
    }
    void groupTreeToView(const std::string& selectOz);
    std::vector<OXDWGPTR> selectedDrawings() const;
    int firstSelectedNo() const;
    std::string copyName(const OXDWG& dwg);
    void checkInOut(bool in);

    bool basic_ = false;
    std::unique_ptr<classification::OYOBS> tree_;
    std::shared_ptr<DWGMAN> engine_;
    std::unique_ptr<classification::OYOBS> partner_;
    std::string group_;
    std::vector<int> selection_;
    OXDWGPTR current_;
    int pending_ = 0;
    std::vector<OXDWGPTR> clipboard_;
    bool cut_ = false;
    std::unique_ptr<app::_OXBASEDIALOG> base_;
    std::unique_ptr<DWGHISTORYPAGES> history_;
    // The drawing list could not be opened as the disk took no index: the
    // window ends at once and keeps the settings it started with.
    bool listNotOpened_ = false;
    std::vector<std::pair<int, std::vector<std::string>>> seekHistory_;
    std::vector<OXDWGPTR> plotList_;
    std::string sortCol_ = "DWGS_DWGNR";
    std::unique_ptr<OXREPORTS> reports_;
};

// ---- the drawing picker of the drawing manager

class DWGXMANPICKWIN : public app::_OXBASEDIALOG {
public:
    DWGXMANPICKWIN(QWidget* owner, bool calledByCad);
};

class DWGXMANPICKDIALOG : public DWGXMANPICKWIN {
public:
    DWGXMANPICKDIALOG(QWidget* owner, bool calledByCad, const OXDWG& first);
    ~DWGXMANPICKDIALOG() override;

    void SETCURRENTGROUP();
    void DISPLAYDWGS(int selector = 0, bool byIndex = false);
    void SETSELECTED();
    void DISPATCHLVS(const std::string& listName) override;
    void DISPLAYDWG();
    bool DISPLAYSORTMODE();
    bool SYNC(const OXDWG& dwg);
    void MODECONTROLS() {}
    void PBSEEK();
    void PBCLOSE();
    void TREEVIEWSELECTIONCHANGED();
    void LISTVIEWMOUSEBUTTONDOUBLECLICK();

    OXDWGPTR _XODWG;
    PreviewState previewState() const { return previewState_; }

private:
    std::unique_ptr<classification::OYOBS> tree_;
    std::shared_ptr<DWGMAN> engine_;
    std::string group_;
    OXDWGPTR current_;
    int selectedCount_ = 0;
    int pending_ = 0;
    std::vector<std::pair<int, std::vector<std::string>>> seekHistory_;
    std::string sortCol_ = "DWGS_DWGNR";
    PreviewState previewState_ = PreviewState::Empty;
};

// ---- the simple drawing picker

class OXPICKDWGWIN : public app::_OXBASEDIALOG {
public:
    OXPICKDWGWIN(QWidget* owner, bool calledByCad);
};

class OXPICKDWGDIALOG : public OXPICKDWGWIN {
public:
    OXPICKDWGDIALOG(QWidget* owner, bool calledByCad, OXDWGS& dwgs, const OXDWG& current);
    void PBOK();
    OXDWGPTR _XODWG;

private:
    OXDWGS& dwgs_;
};

// ---- check-in / check-out manager

struct DWGMANCHECKINCHECKOUTINFO {
    std::int16_t _XSIRC = 0;
    std::string _XCFILENAME;
    Date _XDDATE1;
    Date _XDDATE2;
    std::string _XCTIME1;
    std::string _XCTIME2;
    std::string _XCSCOPE;
};

class DWGXMANCHECKINCHECKOUTWIN : public app::_OXBASEDIALOG {
public:
    DWGXMANCHECKINCHECKOUTWIN(QWidget* owner, bool calledByCad);
};

class DWGXMANCHECKINCHECKOUTDIALOG : public DWGXMANCHECKINCHECKOUTWIN {
public:
    DWGXMANCHECKINCHECKOUTDIALOG(QWidget* owner, bool calledByCad, const std::vector<DWGMANCHECKINCHECKOUTINFO>& infos,
                                 const std::vector<std::string>& inUse);
};

// Registers the window for the CAD side (service 787) and for the main
// window's drawing-manager command.
void installDrawingManager();

}  // namespace tamo::drawings
