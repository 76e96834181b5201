#pragma once
// The customer drawing manager: a modal window with one tab page per drawing
// group (installation, all-pole and single-pole distribution-board and other
// drawings) and one for the other CAD files of the drawing folder. A page
// lists its group, previews the chosen drawing and edits its entry in the
// drawing-number register; the window opens drawings in AutoCAD and hands
// the drawing files to the CAD side when it closes.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/oxbasedialog.h"
#include "common/date.h"
#include "drawings/customer/dwgcadfiles.h"
#include "drawings/dwgman.h"

namespace tamo::drawings {

class DWGMANDIALOG;

class TABDWGMANWIN : public app::_OXBASEDIALOG {
public:
    explicit TABDWGMANWIN(QWidget* owner);
};

// One page; `kind` is the group index 1 to 5.
class TABDWGMANDIALOG : public TABDWGMANWIN {
public:
    TABDWGMANDIALOG(DWGMANDIALOG& owner, int kind);

    // Refills the list from the owner's group list, the positions selected
    // before selected again.
    void REINIT();
    // Fills the list on first use, then keeps its selection.
    void GETSELECTED();
    // Preview and register fields of the one selected drawing.
    void DISPLAYDATA();
    void BLANKDATA();
    void MODECONTROLS();
    void MODEDWGNRSET();
    // The two index dates; FALSE with the owner's error line set.
    bool CHECKINPUT();
    void SELECTFILE(const std::string& baseName);
    // The page follows its list on a change of the selection; a click on it
    // reaches the base's DISPATCHLVS(name), which does nothing here.
    void DISPATCHLVS();
    using TABDWGMANWIN::DISPATCHLVS;
    // 1 Plan-Nr., 2 name, 3 creation date; ascending.
    void SORT(int mode);
    int sortMode() const { return sortMode_; }
    // The drawing file of the one selected row, else empty.
    std::string CCURRENTDWG() const;

    void PBZVNEW();
    void PBZVSAVE();
    void PBZVDEL();
    void PBZVHIS();
    void PBDATEINTERN();
    void PBDATEEXTERN();

    int kind() const { return kind_; }
    bool registerRowShown() const { return shown_; }
    // The selected rows (1-based list positions) when GETSELECTED last ran.
    const std::vector<int>& ASELECTED() const { return selected_; }
    const std::string& newRowId() const { return newRowId_; }

private:
    bool zuv() const;
    std::string selectedId() const;

    DWGMANDIALOG& owner_;
    int kind_;
    std::vector<int> selected_;
    bool loaded_ = false;
    bool shown_ = false;
    std::string newRowId_;
    int sortMode_ = 1;
};

class DWGMANWIN : public app::_OXBASEDIALOG {
public:
    explicit DWGMANWIN(QWidget* owner);
};

class DWGMANDIALOG : public DWGMANWIN, public DrawingManagerState {
public:
    // _XSIRC -1 when the drawing list or the project settings cannot be
    // opened (the window is then not shown).
    DWGMANDIALOG(QWidget* owner, bool hideOpenButton = false);
    ~DWGMANDIALOG() override;

    // DrawingManagerState
    app::OXDBSERVER* ODB() override { return db_.get(); }
    ZV* OZV() override { return zv_.get(); }
    data::PV* OPV() override { return pv_.get(); }
    const DrawingGroups& DWGS() const override { return groups_; }
    std::vector<std::string> selectedDrawingIds() override;
    bool drawingLaunched() const override { return launched_; }
    tender::KXPROJEKTANGABEN* OPA() override { return pa_.get(); }
    void SETOPA(std::shared_ptr<tender::KXPROJEKTANGABEN> settings) override;

    int CURRENTGROUP() const { return group_; }
    bool LSO() const { return lso_; }
    // The page of a group, nullptr when the edition has none.
    TABDWGMANDIALOG* page(int group) const;
    TABDWGMANDIALOG* currentPage() const { return page(group_); }

    bool SEEKDWG(const std::string& id);
    // Keeps the group list in step with a register number written to or
    // removed from the drawing list.
    void setDrawingNumber(const std::string& id, const std::string& number);
    std::string GETNEXTDWGID(int group) const;
    void SWITCHTAB(int group);
    void GETCURRENTTAB();
    void TABSELECT();
    void MODECONTROLS();
    // Writes `value` into `field` of every selected drawing under its row
    // lock and into position `column` of its entry; a row held elsewhere
    // keeps its value.
    void SETATTRIBUTE(int column, const char* field, const std::string& value);
    // One of the six flag commands ("PBPLOTON", "PBPLOTOFF", "PBMATON",
    // "PBMATOFF", "PBVERTON", "PBVERTOFF") on the current page's selection;
    // FALSE for another name or a flag the current group does not carry.
    bool FLAGCOMMAND(const std::string& name);
    // Opens the first selected drawing in AutoCAD and ends the window with 0.
    void LAUNCHDWG();
    // Deletes the selected drawings after two questions, last to first: the
    // file with its database companions, the row, the entry and, for a single
    // selection, its register number. A file in use is reported and kept.
    void PBDEL();
    // A new drawing of the current group from its prototype (for IN one of
    // the [PROTO_IN] collection of OXDWGMAN.INI), named by the next id; the
    // properties follow at once. A missing prototype writes nothing.
    void PBNEW();
    // On the page of other files: imports a CAD file into the drawing folder.
    void PBCOPY();
    void IMPORTDWG();
    // The properties of the one selected drawing: a new name renames its
    // files, a new group moves it between a group and the other files.
    void PBPROP();
    void PBCLOSE();
    void CLEANUP() override;

    // The CAD files of the one selected drawing (format, date, time).
    void DWGFORMATS();
    const std::vector<CadFileEntry>& formats() const { return formats_; }
    void setFormats(std::vector<CadFileEntry> f) { formats_ = std::move(f); }
    // "Zeichnung aufrufen" for a chosen format: off without one, and for FLX
    // while the CAD host draws DWG; FALSE then.
    bool MODEFORMATS(const std::string& chosen);
    // Whether the chosen format may be opened: with a newer file of another
    // format the user is asked.
    bool CHECKFORMATS(const std::string& chosen) const;

private:
    void buildPages();
    // A new drawing row under its lock; FALSE when refused or not written.
    // A new row for the id under the lock "Neuer Datensatz"; sheet, of and
    // description as given. On TRUE the row stays current.
    bool appendDrawingRow(const std::string& id, const std::string& fileName, double sheet = 1, double of = 1,
                          const std::string& description = {});
    // Deletes the row the table stands on under its lock.
    bool deleteDrawingRow();
    void refillWithLastSelected(TABDWGMANDIALOG& page);
    void showNewRow(TABDWGMANDIALOG& page);
    bool zuv_ = false;
    bool lso_ = false;
    bool launched_ = false;
    int group_ = 1;
    DrawingGroups groups_;
    app::OXDBSERVERPTR db_;
    std::unique_ptr<ZV> zv_;
    std::unique_ptr<data::PV> pv_;
    std::shared_ptr<tender::KXPROJEKTANGABEN> pa_;
    std::array<std::unique_ptr<TABDWGMANDIALOG>, 5> pages_;
    std::vector<CadFileEntry> formats_;
};

// Registers the window as "DWGMANDIALOG" (argument: hide the open button)
// and the stand-in of the customer's new drawing-number dialog.
void installCustomerDrawingManager();

}  // namespace tamo::drawings
