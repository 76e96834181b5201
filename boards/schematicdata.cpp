/*
 * Gives callers of schematicData() one set of factories and dialogs: the object installed by
 * setSchematicData, or a built-in one when none is set. The built-in factories make attribute
 * definitions and terminal rules from empty lists, and the symbol choice goes through
 * showLaterDialog. The built-in attribute page is a table that INITLV fills anew from its owner.
 */
#include "boards/schematicdata.h"

#include <QDialog>

#include "app/ui/laterdialog.h"

#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "platform/gui/controls.h"

namespace tamo::boards {

// ---- built-in dialogs ---------------------------------------------------------------------------

namespace {

// Lists the owner's attributes: code, description, value. Editing needs the
// schematic data.
class AttributeListPage : public OXVATTEDITTABDIALOG {
public:
    // The page keeps a reference to owner, so the client must outlive it. The column names given
    // here are the keys under which INITLV stores its texts; a changed name has to change in both.
    AttributeListPage(QWidget* parent, AUTOATTCLIENT& owner) : owner_(owner), page_(parent, "ATTLISTPAGEWIN") {
        page_.setClassName("ATTLISTPAGEDIALOG");
        auto& lv = page_.adopt<app::OXLV>("LVATTRIBS");
        const int cx = page_.baseUnits().cx;
        lv.ADDCOLUMN({"ATT_CODE", "Code", 6 * cx, 1});
        lv.ADDCOLUMN({"ATT_DESCR", "Attribut", 22 * cx, 0});
        lv.ADDCOLUMN({"ATT_VALUE", "Wert", 22 * cx, 0});
        lv.setGridLines(true);
        page_.TRANSLATE();
    }
    gui::Dialog& page() override { return page_; }
    void INITLV() override {
        auto& lv = page_.get<app::OXLV>("LVATTRIBS");
        // The old rows go first, so a client without an attribute list leaves an empty table and
        // not the rows of before.
        lv.deleteAll();
        OXATTRIBS* list = owner_.OATTRIBS();
        if (!list) return;
        for (const auto& a : list->list()) {
            gui::ListViewItem it;
            it.texts["ATT_CODE"] = a->_XCTAG;
            // An attribute without a definition is still listed, with its code and value and an
            // empty description.
            it.texts["ATT_DESCR"] = a->_XOATTDEF ? a->_XOATTDEF->_XCATTDESCR : std::string();
            it.texts["ATT_VALUE"] = a->_XCVALUE;
            lv.addItem(it);
        }
    }
    void REFRESHLV() override { INITLV(); }
    void EDITATTS() override { app::showLaterDialog("OXVATTEDITDIALOG", app::handleOf(page_.window()), {}); }
    void DISABLECONTROLS() override {
        auto& lv = page_.get<app::OXLV>("LVATTRIBS");
        // Disabling also empties the table, and ENABLECONTROLS does not fill it again: that takes
        // INITLV or REFRESHLV.
        lv.deleteAll();
        lv.setEnabled(false);
    }
    void ENABLECONTROLS() override { page_.get<app::OXLV>("LVATTRIBS").setEnabled(true); }

private:
    AUTOATTCLIENT& owner_;
    app::_OXBASEDIALOG page_;
};

SCHEMATICDATALINKS& builtIn() {
    static SCHEMATICDATALINKS links;
    return links;
}
// Not owned: the installer keeps the object alive while it is set, and setting null brings the
// built-in back.
SCHEMATICDATALINKS* g_links = nullptr;

}  // namespace

std::shared_ptr<OXVDATA> SCHEMATICDATALINKS::makeSymbolData(const std::string& mode) {
    return std::make_shared<OXVDATA>(mode);
}
std::shared_ptr<OXATTDEFS> SCHEMATICDATALINKS::makeAttDefs() {
    return std::make_shared<OXATTDEFS>(std::vector<OXATTDEF>{});
}
std::shared_ptr<OXATTVALS> SCHEMATICDATALINKS::makeAttVals() { return std::make_shared<OXATTVALS>(); }
std::shared_ptr<OXVMATKL> SCHEMATICDATALINKS::makeTerminalRules() {
    return std::make_shared<OXVMATKL>(std::vector<OXVMATKLDIM>{}, 0, 0, 0);
}

SymbolChoice SCHEMATICDATALINKS::OXVINSDIALOG(QWidget* owner, bool calledByCad, const std::string& startPath,
                                              const std::string& mode) {
    SymbolChoice choice;
    const auto outcome = app::showLaterDialog("OXVINSDIALOG", app::handleOf(owner),
                                              {Value(calledByCad), Value(startPath), Value(mode)});
    // Without an outcome the choice goes back as constructed; an outcome lacking _XCSYMBOL still
    // passes its status on.
    if (!outcome) return choice;
    choice.status = outcome->status;
    if (auto it = outcome->results.find("_XCSYMBOL"); it != outcome->results.end()) choice.symbol = it->second.textOr();
    return choice;
}

std::unique_ptr<OXVATTEDITTABDIALOG> SCHEMATICDATALINKS::makeAttEditTab(QWidget* parent, AUTOATTCLIENT& owner, bool,
                                                                        bool) {
    return std::make_unique<AttributeListPage>(parent, owner);
}

std::unique_ptr<OXAUTOATTMETHOD> SCHEMATICDATALINKS::makeAutoAttMethod(const std::string& className,
                                                                       AUTOATTCLIENT& client) {
    // The one class name known here; for another the caller gets null and must test for it.
    if (className == "OXAUTOATTMETHODLINKS") return std::make_unique<OXAUTOATTMETHODLINKS>(client);
    return nullptr;
}

SCHEMATICDATALINKS& schematicData() { return g_links ? *g_links : builtIn(); }
void setSchematicData(SCHEMATICDATALINKS* links) { g_links = links; }

}  // namespace tamo::boards
