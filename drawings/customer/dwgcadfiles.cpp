#include "drawings/customer/dwgcadfiles.h"

#include <cstdlib>
#include <memory>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/pv.h"
#include "drawings/registers/oxzl.h"
#include "drawings/zv.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::drawings {

DrawingManagerState::~DrawingManagerState() = default;

std::string cadDrawingFile() { return (fs::Path(app::currentProjectDirectory()) / "PLAN_LIS.CAD").string(); }

namespace {

using common::trimSpaces;

// The row's register number; older drawing lists have no field for it.
std::string numberOf(const app::OXDBSERVER& list) {
    return list.fieldPos("DWGNR") > 0 ? trimSpaces(list.getString("DWGNR")) : std::string();
}

// The values a drawing's register number stands for on the CAD side, in
// the order of the ZUV keys and the LISP variables after g_sym.
std::vector<std::string> zuvValues(app::OXDBSERVER& list, ZV* reg, data::PV* pv) {
    const std::string number = numberOf(list);
    const bool known = reg && registerHolds(*reg, number);
    auto fromRegister = [&](std::string (ZV::*get)() const) { return known ? (reg->*get)() : std::string(); };
    return {number,
            fromRegister(&ZV::CINDEX),
            fromRegister(&ZV::CINDDAT),
            dtoc(Date::stod(list.getDate("ERST_DATUM"))),
            pv ? pv->CPNR() : std::string(),
            fromRegister(&ZV::CDWGNREXT),
            fromRegister(&ZV::CINDEXT),
            fromRegister(&ZV::CINDDATEXT)};
}

}  // namespace

bool registerHolds(ZV& reg, const std::string& number) { return reg.SEEKDWGNR(number) && reg.CDWGNR() == number; }

bool seekDrawingRow(app::OXDBSERVER& list, const std::string& id) {
    if (id.size() < 4) return false;
    const std::string art = id.substr(0, 2);
    const double nr = num::leadingNumber(std::string_view(id).substr(3));
    for (list.goTop(); !list.eof(); list.skip(1))
        if (trimSpaces(list.getString("ART")) == art && list.getNumber("NR") == nr) return true;
    return false;
}

namespace {

using Entries = std::vector<profile::Entry>;

// Keys without a section or name are left out, as a single write leaves them.
void addEntry(Entries& out, const std::string& section, const std::string& key, const std::string& value) {
    if (!trimSpaces(section).empty() && !trimSpaces(key).empty()) out.push_back({section, key, value});
}

void addIdGroup(Entries& out, const DrawingGroups& groups, int group) {
    for (const DrawingEntry& e : groups[static_cast<std::size_t>(group - 1)])
        if (e.size() > 1) addEntry(out, "ID", e[1].textOr(), e[0].textOr());
}

// All the keys in one replacement of the file: the CAD side never reads it
// half written, and a failure leaves it as it was.
bool writeEntries(const std::string& file, const Entries& entries) {
    return entries.empty() || profile::writeStrings(file, entries);
}

}  // namespace

bool DWGMANWRITECADFILEIDGROUP(const DrawingGroups& groups, const std::string& file, int group) {
    if (group < 1 || group > 5) return true;
    Entries entries;
    addIdGroup(entries, groups, group);
    return writeEntries(file, entries);
}

namespace {

Entries cadFileEntries(const DrawingGroups& groups, ZV* reg) {
    Entries entries;
    for (int g = 1; g <= 4; ++g) addIdGroup(entries, groups, g);
    // The CAD side's refresh passes no register: the German one serves the call.
    std::unique_ptr<OXZL> own;
    if (!reg) {
        own = std::make_unique<OXZL>();
        reg = own.get();
    }
    for (const DrawingEntry& e : groups[0]) {
        if (e.size() < 10) continue;
        const std::string number = e[9].textOr();
        if (!registerHolds(*reg, number)) continue;
        const std::string sec = e[0].textOr();
        addEntry(entries, sec, "ZV_ZNR", reg->CDWGNR());
        addEntry(entries, sec, "ZV_BEZ", reg->CDESCR());
        addEntry(entries, sec, "ZV_BEARB", reg->CINDBY());
        addEntry(entries, sec, "ZV_DATUM", reg->CINDDAT());
        addEntry(entries, sec, "ZV_INDEX", reg->CINDEX());
        addEntry(entries, sec, "ZV_STATUS", reg->CSTATUS());
    }
    return entries;
}

Entries zuvEntries(DrawingManagerState& man) {
    app::OXDBSERVER* list = man.ODB();
    if (!list) return {};
    static constexpr const char* kKeys[] = {"ZUV_G_DWG",     "ZUV_G_INDEX", "ZUV_G_IND_DAT",    "ZUV_G_ERST_DAT",
                                            "ZUV_G_AUFTRAG", "ZUV_G_K_NR",  "ZUV_G_K_NR_INDEX", "ZUV_G_K_NR_IND_DAT"};
    Entries entries;
    for (list->goTop(); !list->eof(); list->skip(1)) {
        if (list->deleted()) continue;
        const std::string art = trimSpaces(list->getString("ART"));
        if (art != "IN") continue;
        const std::string sec = art + "-" + common::LEAD0(static_cast<long long>(list->getNumber("NR")), 4);
        const bool none = numberOf(*list).empty();
        const std::vector<std::string> values = zuvValues(*list, man.OZV(), man.OPV());
        for (std::size_t k = 0; k < std::size(kKeys); ++k) addEntry(entries, sec, kKeys[k], none ? "NIL" : values[k]);
    }
    return entries;
}

}  // namespace

bool DWGMANWRITECADFILE(const DrawingGroups& groups, ZV* reg) {
    return writeEntries(cadDrawingFile(), cadFileEntries(groups, reg));
}

bool WRITEZUVDATA(DrawingManagerState& man) { return writeEntries(cadDrawingFile(), zuvEntries(man)); }

std::string lispStringContents(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 32 || c == 127) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

bool WRITEZUVLSP(DrawingManagerState& man) {
    const std::vector<std::string> ids = man.selectedDrawingIds();
    app::OXDBSERVER* list = man.ODB();
    if (ids.size() != 1 || !list || !seekDrawingRow(*list, ids.front())) return false;
    const app::OYSETUP* s = app::appObject();
    if (!s) return false;

    static constexpr const char* kVariables[] = {"g_dwg",     "g_index", "g_ind_dat",    "g_erst_dat",
                                                 "g_auftrag", "g_k_nr",  "g_k_nr_index", "g_k_nr_ind_dat"};
    std::string symbols = s->CZUVSYM();
    for (char& c : symbols)
        if (c == '\\') c = '/';
    // The CAD side evaluates the file: every value is a proper LISP string.
    auto line = [](const std::string& var, const std::string& value) {
        return "(setq " + var + " \"" + lispStringContents(value) + "\")\r\n";
    };
    std::string text = "; // ZUVSETUP.LSP \r\n" + line("g_sym", symbols);
    const bool none = numberOf(*list).empty();
    const std::vector<std::string> values = zuvValues(*list, man.OZV(), man.OPV());
    for (std::size_t k = 0; k < std::size(kVariables); ++k)
        text += none ? "(setq " + std::string(kVariables[k]) + " nil)\r\n" : line(kVariables[k], values[k]);
    const fs::Path file = fs::resolvePath(fs::Path(s->CLSP()) / "ZUVSETUP.LSP");
    return fs::writeFileAtomic(file, cp::fromUtf8(text, cp::CodePage::CP1252), false);
}

bool NOTIFYCAD(DrawingManagerState& man) {
    if (man.drawingLaunched()) return true;
    // Both parts in one replacement: the CAD side never reads the one without the other.
    Entries entries = cadFileEntries(man.DWGS(), man.OZV());
    if (app::zuvEditionSwitch()) {
        Entries zuv = zuvEntries(man);
        entries.insert(entries.end(), zuv.begin(), zuv.end());
    }
    fs::clearWriteFailure();
    return writeEntries(cadDrawingFile(), entries);
}

bool OXUPDATEPLANLISOLD() {
    // A copy: the current project may change while the list is written.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string project = app::currentProjectDirectory();
    DrawingGroups groups;
    if (!GETDWGS(project, project, groups, true)) return false;
    return DWGMANWRITECADFILE(groups, nullptr);
}

}  // namespace tamo::drawings
