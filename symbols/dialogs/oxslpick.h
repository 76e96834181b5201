#pragma once
// The symbol chooser: the library's tree of libraries and groups, the
// symbols of the chosen group with their pictures and the group's types.
// Opened by the CAD side (plain, "PICK" with the rotation, "NOHEIGHT"
// without the height controls) it answers with the insertion data; opened
// by a dialog it hands back the chosen symbol with its layer and colour.
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsymgroup.h"

namespace tamo::symbols {

class OXSL;

class OXSLPICKWIN : public app::_OXBASEDIALOG {
public:
    OXSLPICKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxSLPickWIN", calledByCad) {}
};

class OXSLPICKDIALOG : public OXSLPICKWIN {
public:
    // modeOrApp: for the CAD side the mode ("PICK", "NOHEIGHT" or none),
    // otherwise the application code. startOz: the symbol shown first (none:
    // the one remembered for the application code). After construction
    // _XSIRC -1 means the chooser could not be built and is not shown.
    OXSLPICKDIALOG(QWidget* owner, bool calledByCad, std::optional<std::string> modeOrApp = std::nullopt,
                   std::optional<std::string> startOz = std::nullopt, bool noQuestion = false, bool unfiltered = false);

    OXSLSYMPTR OCURRENTSYM() const;
    std::string CTYPEOZ() const;
    OYOBPTR OTYPE() const;
    const std::string& CLAYER() const { return layer_; }
    const std::string& CLAYERCOLOR() const { return colour_; }

    void TREEVIEWSELECTIONCHANGED();
    void LISTVIEWMOUSEBUTTONDOUBLECLICK();
    void DISPATCHLVS(const std::string& listViewName) override;
    void SETCURRENTOB();
    bool SETSELECTED();
    void DISPLAYDATA(const std::string& symbolOz = {});
    void DISPLAYTYPES(const std::string& typeOz = {});
    void MODECONTROLS();
    bool SETUPFILTER();

    void PBOK();
    void PBHEIGHT();
    void PBLEVEL();
    void PBROT(const std::string& degrees);
    void PBSTRUCT();
    void PBADD();
    void CLEANUP() override;

    bool pickMode() const { return pickMode_; }
    const std::string& applicationCode() const { return appCode_; }
    const std::vector<std::string>& filter() const { return filter_; }

    // The chosen symbol, its type set and the type's attributes applied.
    OXSLSYMPTR _XOSYM;

    void controlEvent(gui::Control& c, gui::Event ev) override;

private:
    std::string rotationResult() const;
    std::string currentGroupOz() const;

    OXSL* lib_ = nullptr;
    OYOBPTR currentOb_;
    OXSLSYMGROUPPTR group_;
    std::vector<int> selectedRows_;
    std::string selectedOz_ = "-1";
    std::vector<std::string> filter_;
    std::string appCode_;
    bool hasSettings_ = false;
    bool noQuestion_ = false;
    bool pickMode_ = false;
    bool typesChanged_ = false;
    std::string layer_, colour_;
};

// Registers the chooser with the CAD side's dispatch table (702, 794, 822)
// and with the main window's registry for other dialogs' symbol buttons.
void installSymbolChooser();

}  // namespace tamo::symbols
