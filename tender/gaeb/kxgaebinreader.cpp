// The two readers of the GAEB import dialog: the GAEB 90 import reader that
// rebuilds the current revision from the working copy, with the key pass
// that checks its positions first, and the cost import.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QDialog>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importnothing.h"
#include "tender/gaeb/gaebimportsteps.h"
#include "tender/gaeb/kxgaebindlg.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/gaeb90/gaebcheck.h"
#include "tender/gaeb90/gaebinrecords.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"

namespace tamo::tender {

namespace {

bool writeGaebInPosition(app::OXDBSERVER& to, const GaebInPosition& r) {
    return to.PUTDATA({{"OZ", Value(r.oz)},
                       {"LB_UB", Value(gaebInPadded(r.lbub, 5))},
                       {"UPOS", Value(gaebInPadded(r.upos, 3))},
                       {"POSART1", Value(r.posart1)},
                       {"POSART2", Value(r.posart2)},
                       {"POSTYP", Value(r.postyp)},
                       {"ZZ", Value(r.zz)},
                       {"PSTATUS", Value(r.pstatus)},
                       {"PSTATDESCR", Value(r.pstatdescr)},
                       {"MENGE", Value(r.menge)},
                       {"EINHEIT", Value(r.einheit)},
                       {"JJ", Value(r.jj)},
                       {"LB", Value(r.lb)},
                       {"MATCODE", Value(r.matcode)},
                       {"KURZTEXT", Value(r.kurztext)},
                       {"KNRKT", Value(r.knrkt)},
                       {"LANGTEXT", Value(r.langtext)},
                       {"KNRLT", Value(r.knrlt)},
                       {"DSPSTRING", Value(r.dspstring)},
                       {"EP", Value(r.ep)},
                       {"EP1", Value(r.ep1)},
                       {"EP2", Value(r.ep2)},
                       {"EP3", Value(r.ep3)},
                       {"EP4", Value(r.ep4)},
                       {"MONTAGEH", Value(r.hours)},
                       {"MONTAGEM", Value(r.minutes)},
                       {"KOSTEN", Value(r.kosten)},
                       {"KOSTEN1", Value(r.kosten1)},
                       {"KOSTEN2", Value(r.kosten2)},
                       {"KOSTEN3", Value(r.kosten3)}},
                      false);
}

}  // namespace

void KXGAEBINDIALOG::duplicateMessage(const std::string& internalOz) {
    app::MBOX(app::handleOf(window()),
              "Fehler in Import-Datei:\r\nPositionsnummer " + mask_->OZINTERN2EXTERN(internalOz) + " doppelt vergeben.",
              app::_T("Fehler", "MBOX"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
}

bool KXGAEBINDIALOG::checkKeysUnique() {
    const std::optional<std::string> bytes = fs::readFile(workingCopy());
    // An unreadable working copy is reported by the reader itself.
    if (!bytes) return true;
    std::set<std::string> keys;
    std::string position;
    for (const std::string& line : gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked())) {
        const std::string type = GETKXGAEBSA(line);
        std::string code;
        if (type == "21") {
            std::string oz, art1, art2, typ, zz, sign, qty, unit, catFlag, catRef, status;
            (void)GETKXGAEBSA21(line, oz, art1, art2, typ, zz, sign, qty, unit, catFlag, catRef, status);
            if (art1 == "H") continue;
            position = gaebInPositionOz(oz, *mask_);
            code = gaebInPositionCode(typ);
        } else if (type == "24") {
            if (position.empty()) continue;
            std::string number, sign, qty, unit, catFlag, catRef;
            (void)GETKXGAEBSA24(line, number, sign, qty, unit, catFlag, catRef);
            code = gaebInSubCode(number);
        } else {
            continue;
        }
        if (!keys.insert(gaebInPadded(position, 20) + code).second) {
            duplicateMessage(position);
            return false;
        }
    }
    return true;
}

bool KXGAEBINDIALOG::checkWorkingCopy(const std::string& bytes) {
    if (const auto fault = GAEBCHECKRECORDS(bytes)) {
        tender::IMPORTREFUSED(app::handleOf(window()), exchangeFile_, *fault);
        return false;
    }
    return true;
}

bool KXGAEBINDIALOG::keepWorkingCopy() { return gaebImportKeepWorkingCopy(change_, workDir_, projectDir_); }

bool KXGAEBINDIALOG::GETGAEBDATA() {
    ERRMSG("Lese Austauschdatei ...");
    const std::optional<std::string> bytes = gaebImportReadWorkingCopy(*this, workDir_, exchangeFile_);
    if (!bytes) return false;
    // A file cut short is refused whole before the revision is touched.
    if (!checkWorkingCopy(*bytes)) return false;
    return readRevision(gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked()), false);
}

// The extended file is read as it is: the working copy of the conversion
// would not keep the records 70 to 72. A file that does not begin with the
// marker is refused before anything is read into the revision.
bool KXGAEBINDIALOG::GETKXXGAEBDATA() {
    const app::WindowHandle me = app::handleOf(window());
    ERRMSG("Lese Austauschdatei ...");
    const std::optional<std::string> bytes = fs::readFile(exchangeFile_);
    if (!bytes) {
        return app::EXCHANGEFILENOTOPENED(me, exchangeFile_);
    }
    const std::vector<std::string> lines = gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked());
    if (lines.empty() || GETKXGAEBSA(lines.front()) != "70") {
        app::MBOX(me, "Austauschdatei " + exchangeFile_ + " hat falsches Format.", app::_T("Fehler", "MBOX"),
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    // A file cut short or with garbage after the marker is refused whole.
    if (const auto fault = GAEBCHECKRECORDS(*bytes)) {
        tender::IMPORTREFUSED(me, exchangeFile_, *fault);
        return false;
    }
    return readRevision(lines, true);
}

bool KXGAEBINDIALOG::readRecords(const std::vector<std::string>& lines, bool extended, GaebInRead& read) {
    const auto toBaseCurrency = [this](double amount) { return toBase(amount); };
    if (const auto twice = readGaebInRecords(lines, extended, *mask_, toBaseCurrency, read)) {
        duplicateMessage(*twice);
        return false;
    }
    // A file without a single row would empty the revision.
    if (read.rows.empty()) {
        filters::IMPORTTOOKNOTHING(app::handleOf(window()), exchangeFile_);
        return false;
    }
    return true;
}

bool KXGAEBINDIALOG::checkWhole(bool extended) {
    const std::optional<std::string> bytes = fs::readFile(extended ? exchangeFile_ : workingCopy());
    // An unreadable file is reported by the content check.
    return !bytes || checkWorkingCopy(*bytes);
}

bool KXGAEBINDIALOG::extendedFile() const {
    const std::optional<std::string> bytes = fs::readFile(exchangeFile_);
    return bytes && bytes->compare(0, 2, "70") == 0;
}

bool KXGAEBINDIALOG::checkReadable(bool extended) {
    const std::optional<std::string> bytes = fs::readFile(extended ? exchangeFile_ : workingCopy());
    // An unreadable file is reported by the reader itself.
    if (!bytes) return true;
    GaebInRead read{*pa_, {}, {}, {}, {}};
    if (!readRecords(gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked()), extended, read)) return false;
    // Every value fits its field of the position table: a wider one would
    // stop the writer half way.
    std::vector<std::vector<std::pair<std::string, Value>>> values;
    values.reserve(read.rows.size());
    for (const GaebInPosition& r : read.rows)
        values.push_back({{"MENGE", Value(r.menge)},
                          {"EP", Value(r.ep)},
                          {"EP1", Value(r.ep1)},
                          {"EP2", Value(r.ep2)},
                          {"EP3", Value(r.ep3)},
                          {"EP4", Value(r.ep4)},
                          {"KOSTEN", Value(r.kosten)},
                          {"KOSTEN1", Value(r.kosten1)},
                          {"KOSTEN2", Value(r.kosten2)},
                          {"KOSTEN3", Value(r.kosten3)},
                          {"MONTAGEH", Value(r.hours)},
                          {"MONTAGEM", Value(r.minutes)},
                          {"EINHEIT", Value(r.einheit)},
                          {"MATCODE", Value(r.matcode)},
                          {"PSTATDESCR", Value(r.pstatdescr)}});
    const std::string table = fs::join(projectDir_, KXDBNAME(common::currentRevisionNumber(), "KXLVPOS.DBF")).string();
    if (auto fault = tender::importRowsMisfit(table, values)) {
        // The number as it reads, without the blanks of its column.
        if (const std::size_t colon = fault->detail.find(": "); colon != std::string::npos)
            fault->detail = fault->detail.substr(0, colon + 2) + common::trimSpaces(fault->detail.substr(colon + 2));
        tender::IMPORTREFUSED(app::handleOf(window()), exchangeFile_, *fault);
        return false;
    }
    return true;
}

bool KXGAEBINDIALOG::readRevision(const std::vector<std::string>& lines, bool extended) {
    GaebInRead read{*pa_, {}, {}, {}, {}};
    if (!readRecords(lines, extended, read)) return false;
    ERRMSG("Bilde Kurztexte ...");
    for (GaebInPosition& row : read.rows) row.dspstring = BUILDDSPSTRING(row.kurztext, row.langtext, 80);
    return writeRevision(read);
}

// Positions, quantity records, discounts, titles and settings change as one
// unit: cut off or failed anywhere, the revision stays as it was. OK started
// the unit before it opened the tables; a caller that opened them itself
// gets it from here.
bool KXGAEBINDIALOG::writeRevision(GaebInRead& read) {
    const app::WindowHandle me = app::handleOf(window());
    const auto settingsFile = [&] { return (std::filesystem::path(projectDir_) / GETKXSET()).string(); };
    const auto fail = [&] {
        const int error = errno;
        // The tables close before their files are put back.
        closeTables();
        change_.rollback();
        (void)tender::IMPORTNOTSAVED(me, projectDir_, settingsFile(),
                                     "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.", error);
        return false;
    };
    errno = 0;
    if (!beginRevisionChange()) return fail();
    // A caller that did not open the tables has them opened in the unit
    // (opening may bring their layout up to date); one that cannot be
    // opened stops silently, as OK does.
    if (!tables_ && !openRevisionTables()) {
        change_.rollback();
        return false;
    }
    if (!replaceRevision(read.rows, read.discounts)) return fail();
    *pa_ = read.settings;
    LVTITEL& titles = *tables_->titles();
    titles.ATITEL() = std::move(read.titles);
    titles.SORTTITEL();
    bool saved = pa_->SAVE2DB(settingsFile());
    saved = titles.SAVE2DB() && saved;
    if (!saved || !keepWorkingCopy()) return fail();
    // Whatever closing still writes is on disk before the unit ends.
    closeTables();
    if (!change_.commit()) return fail();
    return true;
}

// The positions replace the position table and the quantity records are
// emptied, each in one rebuild that leaves the table as it was when it
// fails; then the bill's discounts are replaced. The position table comes
// first: when it cannot be written, nothing of the revision has changed.
bool KXGAEBINDIALOG::replaceRevision(const std::vector<GaebInPosition>& rows,
                                     const std::vector<GaebInDiscount>& discounts) {
    const int revision = common::currentRevisionNumber();
    const auto rebuild = [](app::OXDBSERVER& held, std::size_t count, const app::RowWriter& write) {
        held.closeIndexes();
        try {
            return app::rebuildTableFromRows(held, held.structure(), count, write);
        } catch (const Error&) {
            return false;
        }
    };
    const bool positionsWritten = rebuild(
        *tables_->positions()->ODB(), rows.size(),
        [&](std::size_t n, app::OXDBSERVER& to) { return writeGaebInPosition(to, rows[n]); });
    tables_->close(RevisionTable::Positions);
    if (!positionsWritten) return false;
    // The records were replaced: the next opening builds the index anew.
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(projectDir_) / KXDBNAME(revision, "KXLVPOS.NTX"), ec);
    bool ok = rebuild(*tables_->quantities()->ODB(), 0, [](std::size_t, app::OXDBSERVER&) { return true; });
    tables_->close(RevisionTable::Quantities);
    MASSEN::REMOVEINDEXES(projectDir_, revision);
    LVNACHL& nachl = *tables_->discounts();
    ok = nachl.INITNACHLDATA(true) && ok;
    for (const GaebInDiscount& d : discounts)
        ok = nachl.ADDNACHL(nullptr, d.oz, d.ozTo, d.fixed, d.amount, d.percent) && ok;
    return ok;
}

namespace {

// The layout of a table on disk (held by no one): read, not changed;
// nullopt when it cannot be opened.
std::optional<dbf::Structure> gaebInTableLayout(const std::string& table) {
    dbf::Table t;
    if (!t.open(fs::resolvePath(std::string_view(table)).string(), dbf::Share::Shared, std::nullopt, true))
        return std::nullopt;
    dbf::Structure structure = t.structure();
    t.close();
    return structure;
}

// The first price wider than the cost field of the position table's
// layout, the number as it reads (without the blanks of its column);
// nullopt when all fit or the layout is not known.
std::optional<tender::IMPORTFAULT> gaebInCostMisfit(const std::optional<dbf::Structure>& structure,
                                                    const std::vector<GaebInCost>& costs) {
    if (!structure) return std::nullopt;
    const auto f = std::find_if(structure->begin(), structure->end(),
                                [](const dbf::FieldDef& d) { return d.name == "KOSTEN"; });
    if (f == structure->end()) return std::nullopt;
    for (const GaebInCost& c : costs)
        if (!std::isfinite(c.price) || dbf::strNumber(c.price, f->length, f->decimals).find('*') != std::string::npos)
            return tender::IMPORTFAULT{0, "Wert zu groß für das Feld",
                                       "KOSTEN: " + common::trimSpaces(dbf::strNumber(c.price, 30, f->decimals))};
    return std::nullopt;
}

}  // namespace

// The whole file is read and checked (records, end record, every price fits
// the cost field) before the unit begins; the positions are looked up in it
// and the costs written, so that a refusal or a failed write leaves the
// revision as it was.
bool KXGAEBINDIALOG::GETGAEBKOSTEN() {
    const app::WindowHandle me = app::handleOf(window());
    ERRMSG("Lese Austauschdatei ...");
    std::vector<GaebInCost> costs;
    std::vector<const GaebInCost*> found;
    tender::IMPORTSTEPS steps;
    steps.check = [&] { return readCosts(costs); };
    steps.build = [&] { return findCosts(costs, found); };
    steps.apply = [&] { return writeCosts(found); };
    steps.notSavedText = "Die Kosten konnten nicht vollständig gespeichert werden.";
    const tender::IMPORTUNITFILES unit{projectDir_, {}, {KXDBNAME(common::currentRevisionNumber(), "")}, {}};
    const tender::IMPORTOUTCOME outcome = tender::RUNIMPORT(me, exchangeFile_, unit, change_, steps);
    if (outcome != tender::IMPORTOUTCOME::Done) closeTables();
    return outcome == tender::IMPORTOUTCOME::Done;
}

std::string KXGAEBINDIALOG::costTable() const {
    return fs::join(projectDir_, KXDBNAME(common::currentRevisionNumber(), "KXLVPOS.DBF")).string();
}

std::optional<tender::IMPORTFAULT> KXGAEBINDIALOG::readCosts(std::vector<GaebInCost>& costs) {
    if (!gaebImportReadWorkingCopy(*this, workDir_, exchangeFile_)) return tender::IMPORTFAULT{};
    const std::optional<std::string> bytes = fs::readFile(exchangeFile_);
    if (!bytes) {
        (void)app::EXCHANGEFILENOTOPENED(app::handleOf(window()), exchangeFile_);
        return tender::IMPORTFAULT{};
    }
    // A file cut short is refused before a cost is taken.
    if (auto fault = GAEBCHECKRECORDS(*bytes)) return fault;
    costs = gaebInCosts(gaebInLines(*bytes, get<gui::Button>("RBOEM").isChecked()), *mask_);
    return gaebInCostMisfit(
        tables_ ? std::optional(tables_->positions()->ODB()->structure()) : gaebInTableLayout(costTable()), costs);
}

// The positions the prices belong to; those not there are named and
// passed over.
tender::IMPORTOUTCOME KXGAEBINDIALOG::findCosts(const std::vector<GaebInCost>& costs,
                                                std::vector<const GaebInCost*>& found) {
    // A caller that did not open the tables has them opened in the unit.
    if (!tables_ && !openRevisionTables()) return tender::IMPORTOUTCOME::Refused;
    LV& lv = *tables_->positions();
    for (const GaebInCost& c : costs) {
        if (lv.SEEKPOS(c.oz, c.code, "000")) {
            found.push_back(&c);
        } else {
            app::MBOX(app::handleOf(window()),
                      "Position: " + mask_->OZINTERN2DSP(c.oz, c.code, "000") + "nicht gefunden.",
                      app::_T("Warnung", "MBOX"), gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
        }
    }
    return tender::IMPORTOUTCOME::Done;
}

tender::IMPORTOUTCOME KXGAEBINDIALOG::writeCosts(const std::vector<const GaebInCost*>& found) {
    LV& lv = *tables_->positions();
    app::OXDBSERVER& db = *lv.ODB();
    errno = 0;
    bool written = true;
    for (const GaebInCost* c : found)
        written = written && lv.SEEKPOS(c->oz, c->code, "000") && db.PUTDATA({{"KOSTEN", Value(c->price)}}, false);
    written = written && db.commit();
    const int error = errno;
    // Whatever closing still writes is on disk before the unit ends; the
    // unit is undone with nothing of the revision held open.
    closeTables();
    if (!written)
        return tender::IMPORTNOTSAVED(app::handleOf(window()), projectDir_, costTable(),
                                      "Die Kosten konnten nicht vollständig gespeichert werden.", error);
    return tender::IMPORTOUTCOME::Done;
}

}  // namespace tamo::tender
