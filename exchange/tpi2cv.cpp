// The network-calculation result converter.
#include "exchange/tpi2cv.h"

#include <algorithm>
#include <unordered_map>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/projnav.h"
#include "data/tablechecks.h"
#include "exchange/lastpaths.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::exchange {

namespace {

constexpr int kTpi2cvLinkWidth = 20;

struct Tpi2cvNode {
    long number = 0;
    std::string ident;
    int leaving = 0;
    std::string oz;  // external, only for nodes with leaving branches
    int numbered = 0;
};

struct Tpi2cvBranch {
    long from = 0, to = 0;
    std::uint32_t record = 0;
};

// An item to insert and, for a branch, the record that gets its line OZ.
struct Tpi2cvItem {
    std::string intern;
    std::string descr, shortcut;
    bool line = false;
    std::uint32_t record = 0;
};

void tpi2cvMessage(const std::string& text) {
    app::MBOX(app::OYPARENTWINDOW(), text, "Fehler", gui::MB_TASKMODAL | gui::MB_ICONINFORMATION);
}

std::string tpi2cvText(app::OXDBSERVER& t, const char* field) { return common::trimSpaces(t.FIELDGET(field).textOr()); }
long tpi2cvNumber(app::OXDBSERVER& t, const char* field) { return static_cast<long>(t.FIELDGET(field).numberOr(0)); }

// One calculation as its table holds it: its name, nodes and branches.
struct Tpi2cvCalculation {
    std::string name;
    std::vector<Tpi2cvNode> nodes;
    std::unordered_map<long, std::size_t> first;  // the first node of each number
    std::vector<Tpi2cvBranch> branches;

    Tpi2cvNode* node(long number) {
        const auto it = first.find(number);
        return it == first.end() ? nullptr : &nodes[it->second];
    }
};

// First pass: one calculation per table, its nodes. Each step answers ""
// or the message that leaves the calculation out.
std::string tpi2cvReadNodes(app::OXDBSERVER& t, const std::string& table, Tpi2cvCalculation& calc) {
    bool first = true;
    for (bool at = t.goTop(); at && !t.eof(); at = t.skip()) {
        const std::string anlage = tpi2cvText(t, "ANLAGE");
        if (first) calc.name = anlage;
        first = false;
        if (anlage != calc.name) return "Mehrere Berechnungen: " + table;
        if (tpi2cvText(t, "SATZART") != "S") continue;
        const long number = tpi2cvNumber(t, "KNOT_SITZ");
        calc.first.emplace(number, calc.nodes.size());
        calc.nodes.push_back({number, tpi2cvText(t, "IDENT"), 0, {}, 0});
    }
    return {};
}

// Second pass: the branches inside the node sections.
std::string tpi2cvReadBranches(app::OXDBSERVER& t, Tpi2cvCalculation& calc) {
    bool section = false;
    for (bool at = t.goTop(); at && !t.eof(); at = t.skip()) {
        const std::string kind = tpi2cvText(t, "SATZART");
        if (kind == "A")
            section = false;
        else if (kind == "S")
            section = true;
        else if (kind == "Z" && section) {
            const Tpi2cvBranch b{tpi2cvNumber(t, "KNOT_VON"), tpi2cvNumber(t, "KNOT_BIS"), t.recNo()};
            for (const long node : {b.from, b.to})
                if (!calc.node(node)) return "Ungültiger Knoten: " + std::to_string(node);
            ++calc.node(b.from)->leaving;
            calc.branches.push_back(b);
        }
    }
    return {};
}

// Every OZ first: a calculation whose numbers do not fit the mask (or the
// link field) is left out before anything of it is stored.
std::string tpi2cvItems(const classification::OYOSYSTEM& system, const std::string& k, const std::string& subfolder,
                        Tpi2cvCalculation& calc, std::vector<Tpi2cvItem>& items) {
    std::string badOz;
    const auto add = [&](const std::string& external, Tpi2cvItem item) {
        item.intern = system._XOOZMASK->TITELOZEXTERN2INTERN(external);
        if (item.intern.empty() || (item.line && item.intern.size() > kTpi2cvLinkWidth)) {
            if (badOz.empty()) badOz = external;
            return;
        }
        items.push_back(std::move(item));
    };
    add(k, {{}, calc.name, subfolder, false, 0});
    int m = 0;
    for (auto& node : calc.nodes)
        if (node.leaving > 0) {
            node.oz = k + "." + std::to_string(++m);
            add(node.oz, {{}, node.ident, {}, false, 0});
        }
    for (const auto& b : calc.branches) {
        Tpi2cvNode* from = calc.node(b.from);
        const std::string oz = from->oz + "." + std::to_string(++from->numbered);
        add(oz, {{}, calc.node(b.to)->ident, {}, true, b.record});
    }
    return badOz.empty() ? std::string() : "Ungültige Ordnungszahl: " + badOz;
}

// Writes each line OZ back to its branch and inserts the items; FALSE (the
// table closed, the reason shown) when a link cannot be written.
bool tpi2cvApply(app::OXDBSERVER& t, const std::string& table, classification::OYOBS& tree,
                 const std::vector<Tpi2cvItem>& items) {
    const auto& system = tree._XOOSYSTEM;
    for (const auto& item : items) {
        if (item.line) {
            if (!t.goTo(item.record) || !t.PUTFITTING({{"CADLINK", Value(item.intern)}}) || !t.commit()) {
                t.close();
                (void)app::NOTSAVED(app::OYPARENTWINDOW(), table);
                return false;
            }
        }
        auto ob = std::make_shared<classification::OYOB>(system, system->_XCOZ + item.intern, item.descr,
                                                         item.shortcut);
        (void)ob->SETLINETAG(item.line);  // always TRUE
        (void)tree.INSERTOB(ob);          // an item already there stays as it is
    }
    return true;
}

}  // namespace

TPI2CV::TPI2CV() { INIT(); }
TPI2CV::~TPI2CV() = default;

void TPI2CV::INIT() {
    _XSIRC = 0;
    const std::string table = app::projectFile(kTpi2cvTarget);
    classification::OYOSYSTEMS systems(app::masterDataFile("OXCM.INI"));
    const auto system = systems.GETOSYSTEMBYINDEX(1);
    if (!data::CHECKKXOBS(table) || !system || !system->_XOOZMASK) {
        _XSIRC = -1;
        return;
    }
    // Every run builds the tree anew.
    tree_ = std::make_shared<classification::OYOBS>(table, system, true);
    if (tree_->_XSIRC == -1) _XSIRC = -1;
}

std::string TPI2CV::importRoot() { return TPI2CVGETROOT(); }

bool TPI2CV::IMPORTFILES(QWidget* owner) {
    if (_XSIRC == -1 || !tree_) return false;
    app::PROMPTDIALOG prompt(owner, "Convert");
    prompt.DISABLECANCEL();
    prompt.show();
    counter_ = 1;
    const std::string root = importRoot();
    std::vector<std::string> folders = data::GETDIRS(root, true);
    std::sort(folders.begin(), folders.end());
    const std::size_t n = folders.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string table = fs::join(fs::join(root, folders[i]).string(), kTpi2cvSource).string();
        prompt.DISPLAY(std::to_string(i + 1) + "/" + std::to_string(n) + "  > " + table, true);
        // A calculation that fails is left out; the next one goes on.
        (void)IMPORTFILE(table, folders[i]);
    }
    const bool saved = tree_->SAVE2DB();
    prompt.hide();
    if (!saved) (void)app::NOTSAVED(app::OYPARENTWINDOW(), tree_->_XCTABLEFILE);
    return saved;
}

bool TPI2CV::IMPORTFILE(const std::string& table, const std::string& subfolder) {
    if (_XSIRC == -1 || !tree_) return false;
    if (data::CHECKDBFSTRUCTURE(table, {{"CADLINK", 'C', kTpi2cvLinkWidth, 0}}) == -1) return false;
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(table, "", false, t) || !t) return false;
    Tpi2cvCalculation calc;
    std::vector<Tpi2cvItem> items;
    std::string fault = tpi2cvReadNodes(*t, table, calc);
    if (fault.empty()) fault = tpi2cvReadBranches(*t, calc);
    if (fault.empty()) fault = tpi2cvItems(*tree_->_XOOSYSTEM, std::to_string(counter_), subfolder, calc, items);
    if (!fault.empty()) {
        t->close();
        tpi2cvMessage(fault);
        return false;
    }
    if (!tpi2cvApply(*t, table, *tree_, items)) return false;
    ++counter_;
    t->close();
    return true;
}

}  // namespace tamo::exchange
