#pragma once
// The classification explorer: any item tree shown as a tree with the
// children of the selected entry as a list, with its editing operations,
// the per-level item dialogs and the client's call-backs; and the paste
// dialog that asks for the OZ of a copied sub-tree. The explorer edits the
// caller's tree in memory; OK writes it to its table, the caller delivers the
// change notices afterwards.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "classification/classlinks.h"
#include "classification/itemexplorer.h"
#include "classification/obitemdialogs.h"
#include "classification/obsviews.h"
#include "classification/oyob.h"

namespace tamo::app {
class OYTREEVIEW;
class OXLV;
}  // namespace tamo::app

namespace tamo::gui {
struct FileDialogOptions;
}

namespace tamo::classification {

class OYOBS;

// The client's call-backs as callables, so a name the client does not
// answer cannot occur. An empty one answers TRUE without calling anything.
struct OSYSTEMCLIENT {
    std::function<bool(OBITEMDIALOG&)> mode;
    std::function<bool(OBITEMDIALOG&)> check;
    std::function<bool(OBITEMDIALOG&)> extra;
};

class OSYSTEMDIALOG : public app::_OXBASEDIALOG, public ITEMEXPLORER, public OBDIALOGOWNER {
public:
    OSYSTEMDIALOG(QWidget* owner, OYOBS& tree, OYOBPTR start = nullptr, OSYSTEMCLIENT client = {},
                  bool exportImport = false, bool buildingType = false, int pastePrefix = 0);
    ~OSYSTEMDIALOG() override;

    // ---- what item dialogs and clients use
    OYOBS& OOBS() override { return tree_; }
    QWidget* explorerWindow() const override;
    bool REGISTERDIALOG(int level, const std::string& dialogClass, bool forNew) override;
    bool REGISTERDIALOGBYCLASS(int classId, const std::string& dialogClass, bool forNew) override;
    bool INVOKEMODEMETHOD(OBITEMDIALOG& dialog) override;
    bool INVOKECHECKMETHOD(OBITEMDIALOG& dialog) override;
    bool INVOKEEXTRAMETHOD(OBITEMDIALOG& dialog) override;
    // The registered dialog class for the situation; empty: the standard dialog.
    std::string CHECKDIALOG(const OYOBPTR& item, bool forNew, bool add = false) const;
    void DISABLENEW();

    // ---- enabling and selection
    void MODECONTROLS();
    void MODECONTROLSLV();
    void SETSELECTED();
    void TREEVIEWSELECTIONCHANGED();
    void DISPATCHLVS(const std::string& listViewName) override;

    // ---- operations
    void PBNEW();
    void PBADD();
    void PBEDIT();
    void PBDEL();
    void PBCOPY();
    void PBPASTE();
    bool PBOBDEL();
    bool PBOBPLUS();
    bool PBOBMINUS();
    bool PBOBSORT();
    void PBMACRO();
    bool PBSEEK();
    bool PBEXPORT();
    bool PBIMPORT();
    bool PBXL();
    bool PBOK();
    bool OSYSTEMCALLBACKMODEMACRO(OBITEMDIALOG& dialog);
    void CLEANUP() override;

    // ---- state the callers and tests read
    app::OYTREEVIEW& tv() const;
    app::OXLV& lv() const;
    // The item of the selected tree entry; none for the root entry or no selection.
    OYOBPTR selectedTreeItem() const;
    const std::vector<OYOBPTR>& selectedItems() const { return selected_; }
    const std::vector<std::string>& clipboard() const { return clipboard_; }
    bool changed() const { return changed_; }
    int pastePrefix() const { return pastePrefix_; }
    bool buildingType() const { return buildingType_; }

    OYOBPTR _XOOB;
    bool _XLALL = true;

    void controlEvent(gui::Control& c, gui::Event ev) override;

private:
    struct Registration {
        int key;
        std::string dialogClass;
        bool forNew;
        bool byClass;
    };
    gui::FileDialogOptions exchangeFileOptions() const;
    void PUSHDATASERVER();
    void POPDATASERVER();
    // Applies the tree's pending changes and selects the item (none: the first entry).
    void refreshTree(const OYOBPTR& select, bool sortOnce, bool recordedOrder);
    void refillList(const LvSelection& rows);
    void reselectRows(const std::vector<int>& rows);
    std::vector<int> selectedRowNumbers() const;
    void newItem(bool add);
    // The object links' editor of the class; throws when no one knows the class.
    ItemEditorOutcome showItemEditor(const std::string& dialogClass, const OYOBPTR& item, bool sameLevel);
    bool renumber(int direction);

    OYOBS& tree_;
    OSYSTEMCLIENT client_;
    bool exportImport_;
    bool buildingType_;
    int pastePrefix_;
    std::vector<std::string> clipboard_;
    std::vector<Registration> registrations_;
    std::vector<OYOBPTR> selected_;
    std::vector<int> selectedRows_;
    bool selectionReadOnly_ = false;
    bool selectionRun_ = false;
    Value savedDataServer_;
    bool dataServerPushed_ = false;
    bool changed_ = false;
    bool quiet_ = false;
};

// "Ordnungsbegriffe einfügen": the target OZ of a paste or import.
class OSYSTEMPASTEDIALOG : public app::_OXBASEDIALOG {
public:
    OSYSTEMPASTEDIALOG(OSYSTEMDIALOG& owner, const std::string& sourceOz, int fixedLength = 0);

    bool CHECKOZ();
    bool PBOK();

    std::string _XCOZ;
    bool _XLALL = true;

private:
    OSYSTEMDIALOG& explorer_;
    std::string source_;
    int fixed_;
};

}  // namespace tamo::classification
