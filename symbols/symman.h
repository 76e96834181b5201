#pragma once
// The symbol manager: the library tree, the symbols of the chosen symbol
// group and three property pages (symbol, symbol group, library) in a tab
// control. It works on a symbol library of its own and drops the document
// manager's before and after, so the rest of the program reloads what was
// changed here. Symbol editing goes through its own clipboard; work that
// belongs in the drawing (learning a symbol, tag-style properties, layer
// import, copying and deleting cells) is handed to the CAD side as jobs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsymlib.h"
#include "symbols/symmantab.h"

namespace tamo::gui {
struct DialogResource;
}

namespace tamo::symbols {

class OXSL;
class OXSLSYMS;
class SYMMANDIALOG;
class SYMMANTABSYMPROPDIALOG;

class SYMMANWIN : public app::_OXBASEDIALOG {
public:
    SYMMANWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "SymManWIN", calledByCad) {}
};

class SYMMANDIALOG : public SYMMANWIN, public SYMMANOWNER {
public:
    static constexpr const char* KPAGESYM = "SYMAN_SYM";
    static constexpr const char* KPAGEGROUP = "SYMAN_GROUP";
    static constexpr const char* KPAGELIB = "SYMAN_LIB";

    // After construction _XSIRC -1 means the window refused to open (no
    // write access, managed workspace, no library) and is not shown.
    SYMMANDIALOG(QWidget* owner, bool calledByCad, bool noCallbacks = false);
    ~SYMMANDIALOG() override;

    // ---- what the pages read
    QWidget* pageParent() const override;
    OXSL* OSL() const override { return sl_.get(); }
    OYOBSPTR OOBS() const override { return oobs_; }
    OXSLSYMS* OSYMS() const override { return syms_; }
    gui::ListView& OLVSYMS() const override;
    OYOBPTR OCURRENTOB() const override { return currentOb_; }
    const std::optional<std::string>& CCURRENTLIB() const override { return currentLib_; }
    bool readOnly() const { return readOnly_; }
    OXSLSYMPTR OCURRENTSYM() const override;
    int OCURRENTSYMLVITEM() const;
    SYMMANTAB* OTABGROUP() const override { return tabGroup_.get(); }
    SYMMANTAB* OTABLIB() const override { return tabLib_.get(); }
    SYMMANTABSYMPROPDIALOG* OTABSYM() const { return tabSym_.get(); }
    const std::vector<int>& selection() const { return selected_; }
    const std::vector<OXSLSYMPTR>& clipboard() const { return clipboard_; }

    // ---- window
    void SETCURRENTOB();
    void DISPLAYDATA(bool libraryChanged = false);
    void SETSELECTED();
    void MODECONTROLS();
    void REFRESHLV();
    void SETTOOLTIPS();
    void TREEVIEWSELECTIONCHANGED();
    void DISPATCHLVS(const std::string& listViewName) override;
    void PBCLOSE();
    void CLEANUP() override;

    // ---- editing
    int GETINSERTINDEX() const;
    void PBNEW();
    void PBDEL(bool noQuestion = false);
    std::vector<OXSLSYMPTR> SELECTED2SYMARRAY() const;
    void PBCOPY();
    void PBCUT();
    void PBPASTE();
    std::string GETCLIPBOARDLIB() const;
    void PBSTRUCT();

    // ---- library update and imports (the imports' buttons stay hidden)
    void PBUPDATE();
    // False when an update tree could not be loaded; the trees before it stay updated.
    bool UPDATEDATA();
    void PBCONVERTR4();
    void PBCONVERT();
    void PBIMPORTCA();

    // ---- CAD jobs and their call-backs
    void CALLCADPICKSYM() override;
    void CALLCADPICKTAGSTYLE(int style) override;
    void CALLCADIMPORTLAYER() override;
    void PICKSYMCALLBACK();
    void PICKTAGSTYLECALLBACK();
    void IMPORTLAYERCALLBACK();
    void COPYCELLSCALLBACK();
    // What adding a layer came to: added, already in the group, or refused
    // by the layer tree (then the user was told and the tree is as before).
    enum class LayerAdd { Added, Present, Refused };
    // Adds a layer to the current library's layer group unless it has one of
    // that name, creating the group first when the library has none.
    LayerAdd ADDLAYER(const std::string& name, const std::string& colour);

    void controlEvent(gui::Control& c, gui::Event ev) override;

private:
    void fillTree(const OYOBPTR& select);
    int levelOf(const OYOB& item) const;
    std::string currentGroupOz() const;
    void layersEdited();

    std::unique_ptr<OXSL> sl_;
    OYOBSPTR oobs_;
    OXSLSYMS* syms_ = nullptr;
    OYOBPTR currentOb_;
    std::optional<std::string> currentLib_;
    bool readOnly_ = false;
    std::unique_ptr<SYMMANTABSYMPROPDIALOG> tabSym_;
    std::unique_ptr<SYMMANTAB> tabGroup_, tabLib_;
    std::vector<int> selected_;
    std::vector<OXSLSYMPTR> clipboard_;
    bool cleanedUp_ = false;
};

// A cell name from the CAD side that can name the symbol's files: a plain
// file-name component (no separator, no "..", no NUL, not empty).
bool isPlainCellName(const std::string& name);

// Registers the window with the CAD side's dispatch table (701) and with the
// main window's registry ("SYMMANDIALOG", opened without CAD call-backs).
void installSymbolManager();

}  // namespace tamo::symbols
