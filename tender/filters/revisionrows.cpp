#include "tender/filters/revisionrows.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/massen.h"

namespace tamo::tender::filters {

Value revisionValue(const RevisionRow& row, const std::string& field) {
    for (const auto& [name, value] : row)
        if (name == field) return value;
    return Value();
}

void setRevisionValue(RevisionRow& row, const std::string& field, Value value) {
    for (auto& [name, old] : row)
        if (name == field) {
            old = std::move(value);
            return;
        }
    row.emplace_back(field, std::move(value));
}

RevisionRow recordRevisionRow(app::OXDBSERVER& table) {
    // A filter holds every record of a bill at once, so a row holds only the
    // fields that carry something: a field blank as stored stays blank in the
    // fresh record of the rewrite without being named (and a blank number is
    // not written back as a 0). No room to spare: a value a filter adds to
    // a row grows that row alone.
    const dbf::Structure& fields = table.structure();
    std::vector<int> filled;
    filled.reserve(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int pos = static_cast<int>(i) + 1;
        const std::string raw = table.rawField(pos);
        if (raw.find_first_not_of(' ') != std::string::npos) filled.push_back(pos);
    }
    RevisionRow row;
    row.reserve(filled.size());
    for (const int pos : filled) row.emplace_back(fields[static_cast<std::size_t>(pos - 1)].name, table.FIELDGET(pos));
    return row;
}

bool putRevisionRow(app::OXDBSERVER& t, const RevisionRow& values) { return t.PUTFITTING(values); }

bool replaceRevisionRows(app::OXDBSERVER& held, const std::vector<RevisionRow>& rows) {
    try {
        return app::rebuildTableFromRows(
            held, held.structure(), rows.size(),
            [&rows](std::size_t i, app::OXDBSERVER& t) { return putRevisionRow(t, rows[i]); });
    } catch (const Error&) {
        return false;
    }
}

RevisionRow generalQuantityRow(const std::string& oz, const std::string& lbub, const std::string& upos, double menge) {
    return MASSENPOSITIONVALUES({oz, lbub, upos, menge});
}

bool takesQuantity(std::string_view upos, std::string_view posart1, std::string_view posart2, std::string_view lbub) {
    if (num::val(common::trimSpaces(upos)) != 0) return false;
    const std::string kind = common::trimSpaces(posart1);
    if (kind == "H" || kind == "V" || kind == "A") return false;
    if (common::trimSpaces(posart2) == "E") return false;
    return lbub.rfind("UB", 0) != 0;
}

namespace {

// "FIELD: value" of the first value of the rows that does not fit its field
// of the structure; empty when all fit.
std::string revisionMisfit(const dbf::Structure& structure, const std::vector<RevisionRow>& rows) {
    for (const RevisionRow& row : rows) {
        for (const auto& entry : row) {
            // Named references, not a structured binding: clang 14 cannot capture one.
            const std::string& name = entry.first;
            const Value& value = entry.second;
            const auto f = std::find_if(structure.begin(), structure.end(),
                                        [&name](const dbf::FieldDef& d) { return d.name == name; });
            if (f == structure.end()) continue;
            if (f->type == 'C' && value.isText() && cp::utf8Length(value.text()) > static_cast<std::size_t>(f->length))
                return name + ": " + value.text();
            if (f->type == 'N' && value.isNumber() &&
                dbf::strNumber(value.number(), f->length, f->decimals).find('*') != std::string::npos)
                return name + ": " + dbf::strNumber(value.number(), 30, f->decimals);
        }
    }
    return {};
}

}  // namespace

RevisionRewrite::RevisionRewrite()
    : positions(app::projectFile(KXDBNAME(revision, "KXLVPOS.DBF"))),
      titles(app::projectFile(KXDBNAME(revision, "KXLVTITEL.DBF"))),
      quantities(app::projectFile(KXDBNAME(revision, "KXMA.DBF"))) {}

bool RevisionRewrite::openTables(bool withQuantities) {
    // Bringing a table up to date is already part of the change.
    if (!startChange()) return false;
    if (!CHECKKXLVPOS(positions) || !CHECKKXLVTITEL(titles)) return false;
    if (!app::OOPEN_DBF(positions, "", false, pos) || !pos) return false;
    if (!app::OOPEN_DBF(titles, "", false, tit) || !tit) return false;
    if (withQuantities) {
        if (!CHECKKXMA(quantities)) return false;
        {
            // Brings an older table up to the fields of the item OZs first.
            MASSEN upgraded(quantities, app::projectFile(""), revision);
            if (upgraded._XSIRC != 0) return false;
        }
        if (!app::OOPEN_DBF(quantities, "", false, ma) || !ma) return false;
    }
    return true;
}

std::vector<std::string> RevisionRewrite::unitFiles() const {
    const std::string settings = GETKXSET();
    if (settingsTableIsCurrent(app::projectFile(settings))) return {};
    return {settings, app::memoNameFor(settings)};
}

std::vector<std::string> RevisionRewrite::unitShared() const {
    if (!settingsTableIsCurrent(app::projectFile(GETKXSET()))) return {};
    return {GETKXSET()};
}

std::vector<std::string> RevisionRewrite::unitPrefixes() const { return {KXDBNAME(revision, "")}; }

bool RevisionRewrite::startChange() {
    if (change.active()) return true;
    return change.begin(app::currentProjectDirectory(), unitFiles(), unitPrefixes(), {}, unitShared());
}

namespace {

// A write that failed: the reason the system gives, a read-only project
// said as every importer says it.
bool revisionNotSaved(app::WindowHandle owner, const std::string& table, int error) {
    (void)IMPORTNOTSAVED(owner, app::currentProjectDirectory(), table, {}, error);
    return false;
}

}  // namespace

bool RevisionRewrite::open(app::WindowHandle owner, bool withQuantities) {
    fs::clearWriteFailure();
    if (openTables(withQuantities)) return true;
    // A failure the opening said itself was taken by its box.
    if (const auto failure = fs::takeWriteFailure()) return revisionNotSaved(owner, failure->file, failure->error);
    return false;
}

bool RevisionRewrite::saveSettings(app::WindowHandle owner, KXPROJEKTANGABEN& settings) {
    const std::string file = app::projectFile(GETKXSET());
    errno = 0;
    fs::clearWriteFailure();
    if (settings.SAVE2DB(file)) return true;
    const int error = errno;
    // The memo may be the file that failed.
    const auto failure = fs::takeWriteFailure();
    return revisionNotSaved(owner, failure ? failure->file : file, failure ? failure->error : error);
}

bool RevisionRewrite::beginChange(app::WindowHandle owner) {
    holdChange_ = true;
    errno = 0;
    if (startChange()) return true;
    const int error = errno;
    return revisionNotSaved(owner, positions, error);
}

bool RevisionRewrite::commitChange(app::WindowHandle owner) {
    errno = 0;
    if (!change.active() || change.commit()) return true;
    const int error = errno;
    return revisionNotSaved(owner, positions, error);
}

bool RevisionRewrite::write(app::WindowHandle owner, const std::vector<RevisionRow>& positionRows,
                            const std::vector<TITEL>& titleList, const std::vector<RevisionRow>& quantityRows) {
    std::vector<RevisionRow> titleRows;
    titleRows.reserve(titleList.size());
    for (const TITEL& t : titleList)
        titleRows.push_back({{"OZ", Value(t.OZ)}, {"TITELZ1", Value(t.Z1)}, {"TITELZ2", Value(t.Z2)}});
    // Every value is checked against its field before the first table is
    // replaced: a value too large is refused, never cut, and no table is
    // left replaced while another keeps its old content.
    std::string misfit = revisionMisfit(pos->structure(), positionRows);
    if (misfit.empty()) misfit = revisionMisfit(tit->structure(), titleRows);
    if (misfit.empty() && ma) misfit = revisionMisfit(ma->structure(), quantityRows);
    if (!misfit.empty()) {
        (void)app::MBOX(owner, app::_T("Wert zu groß für das Feld", "MBOX") + " " + misfit, app::_T("Fehler", "MBOX"),
                        gui::MB_OK | gui::MB_ICONERROR, true);
        return false;
    }
    // All tables change together: a table that cannot be written puts the
    // ones written before it back.
    errno = 0;
    if (!startChange()) {
        const int error = errno;
        return revisionNotSaved(owner, positions, error);
    }
    const auto failed = [&](const std::string& table) {
        const int error = errno;
        change.rollback();
        return revisionNotSaved(owner, table, error);
    };
    if (!replaceRevisionRows(*pos, positionRows)) return failed(positions);
    std::error_code ec;
    std::filesystem::remove(fs::resolvePath(app::projectFile(KXDBNAME(revision, "KXLVPOS.NTX"))), ec);
    if (!replaceRevisionRows(*tit, titleRows)) return failed(titles);
    if (ma) {
        if (!replaceRevisionRows(*ma, quantityRows)) return failed(quantities);
        MASSEN::REMOVEINDEXES(app::projectFile(""), revision);
    }
    return holdChange_ || commitChange(owner);
}

RevisionTitles::RevisionTitles(const std::string& table, classification::OZMASKE& mask)
    : list_(created(table), mask), mask_(mask) {}

void RevisionTitles::add(const std::string& oz, const std::string& line1, bool withParents) {
    if (have_.count(oz)) return;
    if (withParents) {
        std::string parent = oz;
        for (int k = mask_.THISTITELSTUFIG(oz) - 1; k > 0; --k) {
            parent = mask_.DECREASETITELLEVEL(parent);
            if (have_.insert(parent).second) titles_.push_back({parent, "", ""});
        }
    }
    have_.insert(oz);
    titles_.push_back({oz, line1, ""});
}

const std::vector<TITEL>& RevisionTitles::sorted() {
    list_.ATITEL() = titles_;
    list_.SORTTITEL();
    return list_.ATITEL();
}

// The list only sorts here; a missing table is created empty first so that
// loading it asks nothing.
const std::string& RevisionTitles::created(const std::string& table) {
    (void)CHECKKXLVTITEL(table);
    return table;
}

}  // namespace tamo::tender::filters
