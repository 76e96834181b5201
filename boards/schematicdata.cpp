#include "boards/schematicdata.h"

#include <algorithm>

#include <QDialog>

#include "app/mainwincmds.h"
#include "app/mbox.h"
#include "app/oxlv.h"
#include "app/oydefaults.h"
#include "app/oysetup.h"
#include "cadlink/oxbasedialog.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::boards {

// Without the schematic data nothing is kept.
bool OXATTVALS::STOREATTRIB(const OXATTRIB&) { return false; }

void OXATTVALS::STOREATTRIBS(const OXATTRIBS& list) {
    for (const auto& a : list.list())
        if (a->_XOATTDEF && a->_XOATTDEF->_XLINPDEF) STOREATTRIB(*a);
}

// ---- symbols ------------------------------------------------------------------------------------

OXVSYMBOLDATAPTR OXVDATA::GETSYMBOLDATA(const std::string&, bool) { return nullptr; }

std::string symbolFolder(const std::string& mode) {
    app::OYSETUP* s = app::appObject();
    if (!s || !s->_XODEFAULTS) return {};
    return mode == "3P" ? s->_XODEFAULTS->TPXGETV_3P() : s->_XODEFAULTS->TPXGETV_1P();
}

OXVSYMBOLNAME::OXVSYMBOLNAME(const std::string& mode, const std::string& path, const std::string& folder) {
    std::string base = fs::normalizeSeparators(folder.empty() ? symbolFolder(mode) : folder);
    while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    std::string p = fs::normalizeSeparators(path);
    std::string rel = p;
    if (!base.empty() && p.size() > base.size() && fs::foldCase(p.substr(0, base.size())) == fs::foldCase(base) &&
        (p[base.size()] == '/' || p[base.size()] == '\\'))
        rel = p.substr(base.size());
    for (char& c : rel)
        if (c == '/') c = '\\';
    const std::size_t dot = rel.find_last_of('.');
    const std::size_t sep = rel.find_last_of('\\');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) rel.erase(dot);
    if (rel.empty() || rel.front() != '\\') rel.insert(rel.begin(), '\\');
    _XCSYMBOLNAME = rel;
}


// ---- automatic attributes -----------------------------------------------------------------------

namespace {
constexpr int kLinkCodes[] = {attcode::KTARGETBUSBAR, attcode::KBUSBAR1, attcode::KBUSBAR2, attcode::KPAGEBEFORE,
                              attcode::KPAGEAFTER,    attcode::KPAGE,    attcode::KLASTPAGE};
}

OXAUTOATTMETHODLINKS::OXAUTOATTMETHODLINKS(AUTOATTCLIENT& client) : client_(client) {
    if (OXATTRIBS* list = client_.OATTRIBS())
        for (const auto& a : list->list())
            if (a->_XOATTDEF && a->_XOATTDEF->_XLINTERDSP &&
                std::find(std::begin(kLinkCodes), std::end(kLinkCodes), a->_XSIATTCODE) != std::end(kLinkCodes))
                _XLINVOKE = true;
}

bool OXAUTOATTMETHODLINKS::INVOKE() {
    OXATTRIBS* list = client_.OATTRIBS();
    if (!list) return false;
    const OXVSETTINGS* settings = client_.OOXVSETTINGS();
    const std::string prefix = settings ? settings->_XCPAGEPREFIX : std::string();
    auto pageText = [&](const std::string& page) { return page.empty() ? std::string() : prefix + " " + page; };
    for (const auto& a : list->list()) {
        switch (a->_XSIATTCODE) {
        case attcode::KTARGETBUSBAR: a->_XCVALUE = client_.targetBusbar(); break;
        case attcode::KBUSBAR1:
        case attcode::KBUSBAR2: a->_XCVALUE = client_.AUTOATTGETSS(); break;
        case attcode::KPAGEBEFORE: a->_XCVALUE = pageText(client_.pageFrom()); break;
        case attcode::KPAGEAFTER: a->_XCVALUE = pageText(client_.pageTo()); break;
        case attcode::KPAGE: a->_XCVALUE = client_.page(); break;
        case attcode::KLASTPAGE: a->_XCVALUE = client_.lastPage(); break;
        default: break;
        }
    }
    return true;
}

// ---- built-in dialogs ---------------------------------------------------------------------------

namespace {

// Lists the owner's attributes: code, description, value. Editing needs the
// schematic data.
class AttributeListPage : public OXVATTEDITTABDIALOG {
public:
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
        lv.deleteAll();
        OXATTRIBS* list = owner_.OATTRIBS();
        if (!list) return;
        for (const auto& a : list->list()) {
            gui::ListViewItem it;
            it.texts["ATT_CODE"] = a->_XCTAG;
            it.texts["ATT_DESCR"] = a->_XOATTDEF ? a->_XOATTDEF->_XCATTDESCR : std::string();
            it.texts["ATT_VALUE"] = a->_XCVALUE;
            lv.addItem(it);
        }
    }
    void REFRESHLV() override { INITLV(); }
    void EDITATTS() override { app::showLaterDialog("OXVATTEDITDIALOG", app::handleOf(page_.window()), {}); }
    void DISABLECONTROLS() override {
        auto& lv = page_.get<app::OXLV>("LVATTRIBS");
        lv.deleteAll();
        lv.setEnabled(false);
    }
    void ENABLECONTROLS() override { page_.get<app::OXLV>("LVATTRIBS").setEnabled(true); }

private:
    AUTOATTCLIENT& owner_;
    cadlink::_OXBASEDIALOG page_;
};

SCHEMATICDATALINKS& builtIn() {
    static SCHEMATICDATALINKS links;
    return links;
}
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
    if (className == "OXAUTOATTMETHODLINKS") return std::make_unique<OXAUTOATTMETHODLINKS>(client);
    return nullptr;
}

SCHEMATICDATALINKS& schematicData() { return g_links ? *g_links : builtIn(); }
void setSchematicData(SCHEMATICDATALINKS* links) { g_links = links; }

std::shared_ptr<OXATTDEFS> SCHEMATICDATA::makeAttDefs() { return std::make_shared<OXATTDEFS>(); }
std::shared_ptr<OXVMATKL> SCHEMATICDATA::makeTerminalRules() { return std::make_shared<OXVMATKL>(); }

void installSchematicData() {
    static SCHEMATICDATA links;
    setSchematicData(&links);
}

}  // namespace tamo::boards
