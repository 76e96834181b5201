#include "tender/filters/orxstammimport.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/csvreader.h"
#include "common/strings.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/textpage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importnothing.h"
#include "tender/filters/orxgtestamm.h"
#include "tender/filters/orxlog.h"
#include "tender/import/importcheck.h"

namespace tamo::tender::filters {

namespace {

std::string stammProfileFile(const std::string& name) {
    const auto* setup = app::appObject();
    return fs::join(setup ? setup->CPROF() : std::string("."), name).string();
}

std::string stammPad(std::string text, int width) {
    const std::size_t chars = cp::utf8Length(text);
    if (chars < static_cast<std::size_t>(width)) text.append(static_cast<std::size_t>(width) - chars, ' ');
    return text;
}

int stammWidth(app::OXDBSERVER& t, const char* field) {
    const int pos = t.fieldPos(field);
    return pos == 0 ? 0 : t.field(pos).length;
}

bool stammFits(app::OXDBSERVER& t, const char* field, const std::string& value) {
    return cp::utf8Length(value) <= static_cast<std::size_t>(stammWidth(t, field));
}

// Finds the row of the key or appends one; false when neither worked.
bool stammSeekOrAppend(app::OXDBSERVER& t, const std::string& key) {
    if (t.seek(key) && t.found()) return true;
    return t.PUTDATA({}, true);
}

// One row of the group table the structure file makes: a part header
// ("allg", the block in ZU_SERIE) or a group entry (its block in BLOCK_SERI).
struct StammRow {
    long line = 0;  // the structure file's line it comes from
    bool header = false;
    std::string number;   // the block, two digits
    std::string vonCode;  // entries only
    std::string text;     // BEZEICHNG
};

// The rows of the structure file's group I, in file order: a part header
// per 100 entries, its block numbered on over the file's groups, and a row
// per entry under it. The first row is the file's header; empty rows and
// rows whose first cell begins with "#" (also in quotes) are skipped.
std::vector<StammRow> stammPlan(const std::vector<common::CsvRow>& rows) {
    std::vector<StammRow> out;
    int block = 0, part = 0, entry = 0;
    std::string group;
    const auto header = [&](long line) {
        out.push_back({line,
                       true,
                       common::LEAD0(block, 2),
                       {},
                       "ORX-Stammdaten Gruppe " + group + ", Teil " + std::to_string(part)});
    };
    for (std::size_t n = 1; n < rows.size(); ++n) {
        const common::CsvRow& row = rows[n];
        if (row.empty() || row.cells[0].starts_with('#')) continue;
        std::vector<std::string> f = row.cells;
        f.resize(std::max<std::size_t>(f.size(), 5));
        if (!f[0].empty() && f[0] != group) {
            group = f[0];
            ++block;
            part = 1;
            entry = 0;
            if (group == "I") header(row.line);
        }
        if (group != "I") continue;
        if (entry == 100) {
            ++part;
            ++block;
            entry = 0;
            header(row.line);
        }
        ++entry;
        const std::string number = common::LEAD0(block, 2);
        out.push_back({row.line, false, number, number + common::LEAD0(entry, 2) + group + "_" + f[2],
                       f[4].empty() ? f[2] + "-" + f[3] : f[4]});
    }
    return out;
}

// Writes the planned rows; an entry whose code does not fit its field is
// left out and counted. `ok` turns false at a row not written.
class StammGroupWriter {
public:
    explicit StammGroupWriter(app::OXDBSERVER& db)
        : db_(db),
          blockWidth_(stammWidth(db, "BLOCK_SERI")),
          seriesWidth_(stammWidth(db, "ZU_SERIE")),
          codeWidth_(stammWidth(db, "VON_CODE")) {}

    void row(const StammRow& r) {
        if (r.header) {
            if (!stammSeekOrAppend(db_, stammPad("allg", blockWidth_) + stammPad(r.number, seriesWidth_) +
                                            std::string(static_cast<std::size_t>(codeWidth_), ' '))) {
                ok_ = false;
                return;
            }
            ok_ = db_.PUTDATA({{"BLOCK_SERI", Value(std::string("allg"))},
                               {"BEZEICHNG", Value(r.text)},
                               {"ZU_SERIE", Value(r.number)}},
                              false) &&
                  ok_;
            return;
        }
        if (!stammFits(db_, "VON_CODE", r.vonCode)) {
            ++refused_;
            return;
        }
        if (!stammSeekOrAppend(db_, stammPad(r.number, blockWidth_) +
                                        std::string(static_cast<std::size_t>(seriesWidth_), ' ') +
                                        stammPad(r.vonCode, codeWidth_))) {
            ok_ = false;
            return;
        }
        ok_ = db_.PUTDATA(
                  {{"BLOCK_SERI", Value(r.number)}, {"BEZEICHNG", Value(r.text)}, {"VON_CODE", Value(r.vonCode)}},
                  false) &&
              ok_;
    }
    bool ok() const { return ok_; }
    // The entries whose code is too long for the group table.
    int refused() const { return refused_; }

private:
    app::OXDBSERVER& db_;
    const int blockWidth_, seriesWidth_, codeWidth_;
    int refused_ = 0;
    bool ok_ = true;
};

}  // namespace

std::int16_t IMPORTORXGTESTAMMSTRUCT(app::WindowHandle owner, const std::string& file, const OrxProgress& progress) {
    // The whole file is read and checked before the group table is touched.
    std::optional<std::string> bytes;
    try {
        bytes = fs::readFile(fs::resolvePath(std::string_view(file)));
    } catch (const std::exception&) {
        bytes.reset();
    }
    if (!bytes) {
        (void)app::EXCHANGEFILENOTOPENED(owner, file);
        return 1;
    }
    // The customer's file is in the Windows set; one already in UTF-8 (or
    // marked so) is taken as it is.
    const common::CsvFile csv = common::readCsv(*bytes, {';', common::CsvCharset::Utf8ElseCp1252});
    if (csv.fault) {
        IMPORTREFUSED(owner, file, IMPORTFAULT{csv.fault->line, csv.fault->reason, {}});
        return 1;
    }
    const std::vector<StammRow> plan = stammPlan(csv.rows);

    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(stammProfileFile("OXMATGR.DBF"), "", false, db) || !db) return 1;
    // A description longer than its field is refused, never cut.
    for (const StammRow& r : plan) {
        if (stammFits(*db, "BEZEICHNG", r.text)) continue;
        const int width = stammWidth(*db, "BEZEICHNG");
        app::CLOSEDB(db.get());
        IMPORTREFUSED(owner, file,
                      IMPORTFAULT{r.line, "Wert zu groß für das Feld",
                                  "BEZEICHNG (" + std::to_string(width) + "): " + cp::utf8Left(r.text, 60) +
                                      (cp::utf8Length(r.text) > 60 ? " ..." : "")});
        return 1;
    }
    // A file none of whose entries the group table can take would write
    // only headers: said, and the table stays as it was.
    const bool anyEntry = std::any_of(plan.begin(), plan.end(), [](const StammRow& r) { return !r.header; });
    if (std::none_of(plan.begin(), plan.end(),
                     [&](const StammRow& r) { return !r.header && stammFits(*db, "VON_CODE", r.vonCode); })) {
        app::CLOSEDB(db.get());
        IMPORTTOOKNOTHING(owner, file,
                          anyEntry ? "Kein Eintrag der Gruppe I hat einen Code, der in das Feld passt."
                                   : "Die Datei enthält keinen Eintrag der Gruppe I.");
        return 1;
    }
    if (!db->createIndex(stammProfileFile("OXMATGR.NTX"), "BLOCK_SERI + ZU_SERIE + VON_CODE")) {
        app::CLOSEDB(db.get());
        // Said: the import would end without a word.
        (void)app::FILENOTCREATED(owner, stammProfileFile("OXMATGR.NTX"));
        return 1;
    }
    if (progress) progress("Lese Stammdatenstruktur ...");
    StammGroupWriter groups(*db);
    for (const StammRow& r : plan) groups.row(r);
    const bool ok = db->commit() && groups.ok();
    app::CLOSEDB(db.get());
    if (!ok) {
        (void)app::MBOX(owner, "Die Materialgruppen konnten nicht vollständig gespeichert werden.", "Fehler",
                        gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return 1;
    }
    if (groups.refused() > 0) {
        (void)app::MBOX(owner,
                        app::_T("Einträge mit zu langem Code nicht übernommen:", "MBOX") + " " +
                            std::to_string(groups.refused()),
                        "Fehler", gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
    }
    return 0;
}

std::int16_t IMPORTORXGTESTAMMDATA(app::WindowHandle owner, const std::string& file, const OrxProgress& progress) {
    const ORXGTESTAMM groups;
    if (groups._XSIRC != 0) return 1;
    app::OXDBSERVERPTR catalogue;
    if (!app::OOPEN_DBF(stammProfileFile("OXMAT.DBF"), "", false, catalogue) || !catalogue) return 1;
    if (!catalogue->createIndex(stammProfileFile("OXMAT.NTX"), "MATCODE")) {
        app::CLOSEDB(catalogue.get());
        (void)app::FILENOTCREATED(owner, stammProfileFile("OXMAT.NTX"));
        return 1;
    }
    app::OXDBSERVERPTR articles;
    if (!app::OOPEN_DBF(file, "", true, articles) || !articles) {
        app::CLOSEDB(catalogue.get());
        return 1;
    }
    // A table without a code-page mark is read in the set its umlauts show.
    const dbf::PageChoice page = dbf::chooseTextPage(articles->path());
    (void)articles->takeUnmarkedAs(page.page);
    ORXLOGFILE log(file);
    log.LOGCODEPAGE(page);
    const std::uint32_t count = articles->lastRec();
    bool ok = true;
    for (std::uint32_t rec = 1; rec <= count; ++rec) {
        if (!articles->goTo(rec) || articles->deleted()) continue;
        if (progress) progress("Übernehme Position " + std::to_string(rec) + "/" + std::to_string(count));
        log.ILINE(static_cast<long>(rec));
        const std::string code = common::rtrimSpaces(articles->getString("MATCODE"));
        const std::string k1 = common::rtrimSpaces(articles->getString("KURZTEXT_1"));
        const std::string k2 = common::rtrimSpaces(articles->getString("KURZTEXT_2"));
        const std::string k3 = common::rtrimSpaces(articles->getString("KURZTEXT_3"));
        const std::string internal = groups.CODEEXTERN2INTERN(code);
        if (internal.empty()) {
            log.LOGERROR("Gruppe undefiniert: " + code + " " + k1);
            continue;
        }
        if (!stammFits(*catalogue, "MATCODE", internal)) {
            log.LOGERROR("Materialcode zu lang: " + internal);
            continue;
        }
        if (!stammSeekOrAppend(*catalogue, stammPad(internal, stammWidth(*catalogue, "MATCODE")))) {
            ok = false;
            continue;
        }
        std::string longText = k1;
        if (!k2.empty()) longText += "\r\n" + k2;
        if (!k3.empty()) longText += "\r\n" + k3;
        ok = catalogue->PUTDATA({{"MATCODE", Value(internal)},
                                 {"LANGTEXT", Value(longText)},
                                 {"KURZTEXT1", Value(k1)},
                                 {"KURZTEXT2", Value(k3.empty() ? k2 : k2 + " " + k3)}},
                                false) &&
             ok;
    }
    ok = catalogue->commit() && ok;
    app::CLOSEDB(catalogue.get());
    app::CLOSEDB(articles.get());
    (void)log.DESTROY();
    if (!ok) {
        (void)app::MBOX(owner, "Der Materialkatalog konnte nicht vollständig gespeichert werden.", "Fehler",
                        gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return 1;
    }
    return 2;
}

void installOrxMasterDataFilters() {
    installFilterRoutine(
        7, [](FILTERCALL& call) { return IMPORTORXGTESTAMMSTRUCT(call.dialog, call.file, call.errorLine); });
    installFilterRoutine(
        8, [](FILTERCALL& call) { return IMPORTORXGTESTAMMDATA(call.dialog, call.file, call.errorLine); });
}

}  // namespace tamo::tender::filters
