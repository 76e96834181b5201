#pragma once
// The schematic symbol dialogs: the folder tree of a symbol library with the
// symbol list and preview both share, "Schaltbild einfügen" (the symbol to
// insert and its phase) and "Stammdaten Schaltbilder " (the symbol master data).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oytreeview.h"
#include "boards/oxvdata.h"

namespace tamo::common {
class OXICON;
}
namespace tamo::gui {
class ImageList;
class ListBox;
}  // namespace tamo::gui

namespace tamo::boards {

// The folders of a library, filled as they are expanded.
class OXDIRTV : public app::OYTREEVIEW {
public:
    struct Folder {
        bool expanded = false;
        std::string path;  // with the trailing separator; "DUMMY" for a placeholder
    };
    OXDIRTV(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget);
    ~OXDIRTV() override;

    // Root = the library folder; then SELECTDEFAULT(select).
    void REINIT(const std::string& libraryFolder, const std::string& select);
    // Reads the item's subfolders the first time it is expanded.
    void UPDATETV(const std::string& item);
    // Expands and selects every level of the path that has an item.
    void SELECTDEFAULT(const std::string& path);
    std::optional<Folder> folderOf(const std::string& item) const;
    // Folder reads so far (every UPDATETV that read the disk).
    int reads() const { return reads_; }

    std::string _XCROOT;

private:
    void addFolder(const std::string& parent, const std::string& path, const std::string& text);
    std::unique_ptr<gui::ImageList> images_;
    int reads_ = 0;
};

// Last symbols, phase and pole count of the insert dialog, for the program run.
class OXVINSDEFAULT {
public:
    std::string GETLASTSYMBOL(const std::string& lib) const;
    bool SETLASTSYMBOL(const std::string& lib, const std::string& path);
    bool SETLASTPHASE(std::optional<int> poles, const std::string& phase);
    // "L1" unless the last symbol had one pole; then the phase after the last.
    std::string GETNEXTPHASE() const;

    std::string last3P, last1P, lastPhase;
    std::int16_t lastPoles = 0;
};
// The program's one object; created on first use.
OXVINSDEFAULT& insDefault();
// A fresh object, as a new program run has.
void resetInsDefault();

// The browsing both dialogs share.
class OXVBROWSEDIALOG : public app::_OXBASEDIALOG {
public:
    OXVBROWSEDIALOG(QWidget* owner, const std::string& resource, bool calledByCad);
    ~OXVBROWSEDIALOG() override;

    void TREEVIEWITEMEXPANDING(const std::string& item);
    // The folder of the item becomes current and the list is refilled.
    virtual void TREEVIEWSELECTIONCHANGED(const std::string& item);
    virtual void DISPLAYDATA();
    // The selected list item; empty for none.
    std::string currentItem() const;
    const std::string& currentFolder() const { return folder_; }
    std::shared_ptr<OXVDATA> symbolData() const { return oxvdata_; }
    OXVSYMBOLDATAPTR currentSymbol() const { return symdata_; }

protected:
    // Opens the library's master data; _XSIRC -1 when it cannot be opened.
    bool openLibrary(const std::string& lib);
    // The "*.DWG" names of the current folder, sorted, without extension.
    void fillList();
    // Preview of the selected symbol, blank without one; the slide file or none.
    std::string showPreview();
    // Rebuilds the tree on the symbol's folder; true when its item was selected.
    bool initialSelection(const std::string& symbolPath);
    std::string symbolPathOf(const std::string& item) const { return folder_ + "/" + item; }

    OXDIRTV& TVDIR;
    gui::ListBox& LBSYM;
    common::OXICON& SLIDE;
    std::string lib_;
    std::string folder_;
    std::shared_ptr<OXVDATA> oxvdata_;
    OXVSYMBOLDATAPTR symdata_;
};

class OXVINSDIALOG : public OXVBROWSEDIALOG {
public:
    OXVINSDIALOG(QWidget* owner, bool calledByCad, const std::string& initialPath, const std::string& lib);

    void TREEVIEWSELECTIONCHANGED(const std::string& item) override;
    void DISPLAYDATA() override;
    void DISPLAYSLIDE();
    void MODECONTROLS();
    void PBOK();
    void CLEANUP() override;

    std::string _XCSYMBOL;
    std::string _XCSYMNAME;
};

class OXVDEFDIALOG : public OXVBROWSEDIALOG {
public:
    OXVDEFDIALOG(QWidget* owner, bool calledByCad, const std::string& lib);

    void TREEVIEWSELECTIONCHANGED(const std::string& item) override;
    void DISPLAYDATA() override;
    void LISTBOXSELECT();
    bool DISPLAYSYMBOL();
    void DISPLAYSLIDE();
    bool STOREDATA();
    void PBOK();
    void PBDEL();
    void CLEANUP() override;

private:
    void enableData(bool on);
    std::string symbolPath_;
};

// Registers both dialogs for the CAD side, "OXVDEFDIALOG" as a later dialog
// of the main window (argument "1P" or "3P").
void installSchematicDialogs();

}  // namespace tamo::boards
