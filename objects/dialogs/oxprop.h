#pragma once
// The two property frames the CAD side opens for the selected objects: the
// object property dialog (one tab chosen by the application code, beside the
// list of symbol entries) and the single-property dialog (one page chosen by
// the property ID). Tabs and pages plug in through two registries filled at
// program start; a code or ID without a registered class is refused.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "objects/docmanlinks.h"
#include "objects/oxidataipc.h"
#include "objects/proplinks.h"

namespace tamo::objects {

class OXPROPDIALOG;
class OXPROPGLOBALDIALOG;

// An application-code tab: a child page of the object property dialog that
// edits the cargo of the current symbol entry and stores the objects itself.
class OXPROPTAB : public app::_OXBASEDIALOG {
public:
    OXPROPTAB(OXPROPDIALOG& owner, const std::string& resourceName);
    OXPROPDIALOG& owner() const { return owner_; }

    // Saves the page into the current entry; FALSE in OK keeps the dialog open.
    virtual bool SAVEDATA() { return true; }
    virtual void DISPLAYDATA() {}
    virtual void BLANKDATA() {}
    // Stores every object; FALSE when a store failed (the tab has said so),
    // which keeps the dialog open.
    virtual bool SAVEALL() { return true; }
    // Handed to the CAD side after OK for the codes "001" and "031".
    virtual std::vector<std::string> ARESULTS() const { return {}; }

private:
    OXPROPDIALOG& owner_;
};

// A single-property page: shows the first object's value and writes its value
// to every object on OK.
class OXPROPGLOBALTAB : public app::_OXBASEDIALOG {
public:
    OXPROPGLOBALTAB(OXPROPGLOBALDIALOG& owner, const std::string& resourceName);
    OXPROPGLOBALDIALOG& owner() const { return owner_; }

    virtual void DISPLAYDATA() = 0;
    // FALSE when the input was refused (the message is in the owner's error line).
    virtual bool SAVEALL() = 0;

private:
    OXPROPGLOBALDIALOG& owner_;
};

using PropTabClass = std::function<std::unique_ptr<OXPROPTAB>(OXPROPDIALOG&)>;
using PropPageClass = std::function<std::unique_ptr<OXPROPGLOBALTAB>(OXPROPGLOBALDIALOG&)>;

// Tab classes by application code, page classes by property ID.
void registerPropTab(const std::string& code, PropTabClass tabClass);
void unregisterPropTab(const std::string& code);
void registerPropPage(int propertyId, PropPageClass pageClass);
void unregisterPropPage(int propertyId);

// The application codes with a tab, in the order they are tested.
const std::vector<std::string>& propTabCodes();
// The property IDs with a page, in the order they are tested.
const std::vector<int>& propPageIds();
// A parameter's leading digits as a number (0 when it has none).
int leadingNumber(const std::string& text);

class OXPROPWIN : public app::_OXBASEDIALOG, public app::ListKeysOwner {
public:
    OXPROPWIN(QWidget* owner, bool calledByCad);
    void DISPATCHLVS(const std::string&) override {}

    app::OXLV& LVSYM;
    gui::TabControl& TABPROP;
};

class OXPROPDIALOG : public OXPROPWIN {
public:
    // With a code and an object list, a caller in the program stands in for
    // the CAD side (_XLDBCAD) and stores the objects itself.
    OXPROPDIALOG(QWidget* owner, bool calledByCad, std::optional<std::string> code = std::nullopt,
                 std::shared_ptr<OXIDATAIPC> data = nullptr);
    ~OXPROPDIALOG() override;

    OXIDATAIPC& ODATA() const { return *data_; }
    SymbolLibrary* OSL() const { return library_; }
    SymbolRecordPtr OCURRENTSYM() const { return currentSym_; }
    SymbolGroupPtr OCURRENTSYMGROUP() const { return currentGroup_; }
    // The building-bus product tree (bus device tab), nullptr when not opened.
    const std::shared_ptr<classification::OYOBS>& OEIBSPECS() const { return eibSpecs_; }
    // The riser structure (cable link tab), nullptr when not opened.
    const PROPTREE* OCMLINKS() const { return cmLinks_ ? &*cmLinks_ : nullptr; }
    // The symbol entries of all rows, in list order.
    std::vector<SymbolRecordPtr> ASYMS() const;
    bool SETPROPGLOBAL(const PropKey& id, const std::string& value);
    void ENABLEOK();
    void DISABLEOK();
    void REFRESH();

    bool _XLDBCAD = false;
    const std::string& applicationCode() const { return code_; }
    const classification::OYOBPTR& applicationItem() const { return item_; }
    OXPROPTAB* tab() const { return tab_.get(); }

    void SETUPTAB();
    void DISPLAYDATA();
    void MODECONTROLS() {}
    void DISPATCHLVS(const std::string& listName) override;
    void PBOK();
    void CLEANUP() override;

private:
    // Not shown: the user is told why, and the CAD side that asked gets a
    // cancel, so that it does not wait for an answer that never comes.
    bool refuse(const std::string& why);
    SymbolRecordPtr firstSelectedEntry() const;

    std::string code_;
    classification::OYOBPTR item_;
    SymbolLibrary* library_ = nullptr;
    std::shared_ptr<OXIDATAIPC> data_;
    std::unique_ptr<OXPROPTAB> tab_;
    SymbolRecordPtr currentSym_;
    SymbolGroupPtr currentGroup_;
    std::shared_ptr<classification::OYOBS> eibSpecs_;
    std::optional<PROPTREE> cmLinks_;
};

class OXPROPGLOBALWIN : public app::_OXBASEDIALOG {
public:
    OXPROPGLOBALWIN(QWidget* owner, bool calledByCad);
    gui::TabControl& TABPROP;
};

class OXPROPGLOBALDIALOG : public OXPROPGLOBALWIN {
public:
    OXPROPGLOBALDIALOG(QWidget* owner, bool calledByCad);
    ~OXPROPGLOBALDIALOG() override;

    OXIDATAIPC& ODATA() { return data_; }
    const std::string& CCALLSTATUS() const { return receivedStatus(); }
    void DISABLEOK();
    OXPROPGLOBALTAB* page() const { return page_.get(); }

    void SETUPTAB();
    void PBOK();
    void CLEANUP() override;

private:
    OXIDATAIPC data_;
    std::unique_ptr<OXPROPGLOBALTAB> page_;
};

// Registers both frames with the CAD dispatch and the pages of the
// single-property dialog by their property IDs.
void installPropertyDialogs();

}  // namespace tamo::objects
