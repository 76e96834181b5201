#include "tender/legacy/gaebin.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "app/storage/tableset.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/progresswin.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importnothing.h"
#include "tender/filters/kxfilters.h"
#include "tender/gaeb90/gaeb90bill.h"
#include "tender/gaeb90/gaeb90in.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/gaeb90/gaebcheck.h"
#include "tender/import/importpipeline.h"
#include "tender/legacy/gaeb90check.h"
#include "tender/model/lv.h"
#include "tender/supplements.h"

namespace tamo::tender::legacy {

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kBillCrLf = "\r\n";

std::string billProjectTable(const std::string& name) {
    return (stdfs::path(app::currentProjectDirectory()) / name).string();
}

// Yes/No with No preselected; true for Yes.
bool askBillDeletion(app::WindowHandle owner, const std::string& text) {
    return app::MBOX(owner, text, "Anfrage", gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2) == gui::IDYES;
}

// The text supplements and the display line of a freshly written position.
bool completeBillPosition(app::OXDBSERVER& record) {
    const POSDATA data = DBF2POSDATA(record);
    TEXTSUPPLEMENTS supplements;
    (void)POSDATA2TE(data, 4, "KT", supplements, 3);
    (void)POSDATA2TE(data, 6, "LT", supplements, 5);
    if (!TE2DBF(record, supplements, "TE")) return false;
    return record.FIELDPUT(
        "DSPSTRING", BUILDDSPSTRING(record.FIELDGET("KURZTEXT").textOr(), record.FIELDGET("LANGTEXT").textOr(), 80));
}

// The ordinal number of a row as the user reads it.
std::string billRowNumber(const LegacyRow& row) {
    return billJoinedNumber({row.text("OZ1"), row.text("OZ2"), row.text("OZ3"), row.text("OZ4")});
}

void reportBillUnwritten(app::WindowHandle owner, const std::vector<LegacyRow>& rows, long failedRow) {
    std::string text = failedRow >= 0 && static_cast<std::size_t>(failedRow) < rows.size()
                           ? app::_T("Ein Wert ist zu lang für sein Feld: OZ ", "MBOX") +
                                 billRowNumber(rows[static_cast<std::size_t>(failedRow)])
                           : app::_T("Die LV-Datenbank konnte nicht geschrieben werden.", "MBOX");
    text += std::string(kBillCrLf) + app::_T("Das Leistungsverzeichnis bleibt unverändert.", "MBOX");
    app::MBOX(owner, text, app::_T("Fehler", "MBOX"), gui::MB_ICONERROR, true);
}

// Writes the header lines, appending the record when the table is empty.
bool writeBillHeader(app::OXDBSERVER& kopf, const GaebBillRead& bill) {
    std::vector<std::pair<std::string, Value>> values;
    if (bill.hasHeader1) values.emplace_back("SEITENKI1", bill.header1);
    if (bill.hasHeader2) values.emplace_back("SEITENKI2", bill.header2);
    if (values.empty()) return true;
    kopf.goTop();
    if (kopf.eof() && !kopf.appendBlank()) return false;
    return kopf.PUTFITTING(values) && kopf.commit();
}

// Every file the bill import may write in the project folder, memo files
// and the positions' index included.
std::vector<std::string> legacyBillFiles() {
    std::vector<std::string> files;
    for (const LegacyTable& t : {lvTable(), lvgrTable(), kopfTable()}) {
        files.push_back(t.file);
        files.push_back(app::memoNameFor(t.file));
        if (!t.index.empty()) files.push_back(t.index);
    }
    return files;
}

}  // namespace

void closeLegacyTables(std::initializer_list<app::OXDBSERVERPTR*> tables) {
    for (app::OXDBSERVERPTR* t : tables)
        if (*t) {
            (void)app::CLOSEDB(t->get());
            t->reset();
        }
}

LegacyWorkFolder::LegacyWorkFolder() : path_(tender::makeImportWorkFolder()) {}

LegacyWorkFolder::~LegacyWorkFolder() { tender::removeImportWorkFolder(path_); }

bool loadLegacyExchangeFile(app::PROMPTDIALOG& prompt, const std::string& file, bool oem,
                            const LegacyWorkFolder& folder, app::OXDBSERVERPTR& work,
                            std::initializer_list<app::OXDBSERVERPTR*> tables) {
    prompt.DISPLAY("Lese Austauschdatei ...");
    const bool loaded = !folder.path().empty() && LOADGAEBFILE(file, oem, folder.path(), work);
    if (!loaded) closeLegacyTables(tables);
    return loaded;
}

bool openLegacyTable(const std::string& table, const std::string& index, const std::string& key,
                     app::OXDBSERVERPTR& out) {
    if (!app::OOPEN_DBF(table, "", false, out) || !out) return false;
    if (index.empty()) return true;
    std::error_code ec;
    stdfs::remove(index, ec);
    if (out->createIndex(index, key)) return true;
    closeLegacyTables({&out});
    // Said here: the imports that open their tables so would end without a word.
    return app::FILENOTCREATED(app::OYPARENTWINDOW(), index);
}

bool replaceLegacyTable(app::OXDBSERVERPTR& table, const std::vector<LegacyRow>& rows, const std::string& index,
                        const std::string& key, const LegacyRowCompletion& complete, long* failedRow) {
    if (failedRow) *failedRow = -1;
    if (!table) return false;
    const std::string path = table->path();
    table->closeIndexes();
    bool written = false;
    try {
        written = app::rebuildTableFromRows(*table, table->structure(), rows.size(),
                                            [&](std::size_t n, app::OXDBSERVER& to) {
                                                if (to.PUTFITTING(rows[n].values()) && (!complete || complete(to)))
                                                    return true;
                                                if (failedRow) *failedRow = static_cast<long>(n);
                                                return false;
                                            });
    } catch (const Error&) {
        written = false;
    }
    table.reset();
    if (index.empty()) return written;
    // Built anew on the table as it now is (the old one when the rebuild failed).
    app::OXDBSERVERPTR reopened;
    return openLegacyTable(path, index, key, reopened) && app::CLOSEDB(reopened.get()) && written;
}

bool GAEB81INOPENDBFS(app::OXDBSERVERPTR& lv, app::OXDBSERVERPTR& lvgr, app::OXDBSERVERPTR& kopf,
                      app::PROMPTDIALOG& prompt) {
    prompt.DISPLAY("Öffne Datenbanken ...");
    const LegacyTable lvLayout = lvTable();
    if (!openLegacyTable(billProjectTable(lvLayout.file), billProjectTable(lvLayout.index), lvLayout.key, lv))
        return false;
    if (!app::OOPEN_DBF(billProjectTable("LVGR.DBF"), "", false, lvgr) || !lvgr) {
        closeLegacyTables({&lv});
        return false;
    }
    if (!app::OOPEN_DBF(billProjectTable("KOPF.DBF"), "", false, kopf) || !kopf) {
        closeLegacyTables({&lv, &lvgr});
        return false;
    }
    return true;
}

namespace {

// A complete bill in the steps of the one import: the whole file read,
// checked and turned into rows before the project is touched; then the
// tables opened, the replacement asked and the rows written in the unit.
class LegacyBillImport {
public:
    LegacyBillImport(app::WindowHandle owner, int phase, std::string file, bool oem, bool takeOver,
                     const PriceFields& prices)
        : owner_(owner), phase_(phase), file_(std::move(file)), oem_(oem), takeOver_(takeOver), prices_(prices) {}
    ~LegacyBillImport() { closeLegacyTables({&lv_, &lvgr_, &kopf_}); }

    std::optional<tender::IMPORTFAULT> check();
    tender::IMPORTOUTCOME build();
    tender::IMPORTOUTCOME ask();
    tender::IMPORTOUTCOME apply();

private:
    // The lines of the file as the work table holds them, or nullopt after
    // the refusal was said.
    std::optional<std::vector<std::string>> readLines(std::string& mask, bool& rules1990);

    app::WindowHandle owner_;
    int phase_;
    std::string file_;
    bool oem_, takeOver_;
    PriceFields prices_;
    std::optional<GaebBillRead> bill_;
    app::OXDBSERVERPTR lv_, lvgr_, kopf_;
};

// The lines of an exchange file read and checked whole before the project
// is touched: readable, not cut short, no line wider than a record, the
// format of the phase through a work table outside the project (which goes
// with the import). nullopt after the refusal was said.
std::optional<std::vector<std::string>> readCheckedExchangeFile(app::WindowHandle owner, const std::string& file,
                                                                bool oem, const std::string& phase,
                                                                const std::vector<std::string>& fullList,
                                                                const std::vector<std::string>& accepted,
                                                                std::string& mask, bool& rules1990) {
    std::optional<std::string> bytes;
    try {
        bytes = fs::readFile(fs::resolvePath(std::string_view(file)));
    } catch (const std::exception&) {
        bytes.reset();
    }
    if (!bytes) {
        (void)app::EXCHANGEFILENOTOPENED(owner, file);
        return std::nullopt;
    }
    // The records tell a file cut short, NUL bytes and unknown kinds a file
    // of another kind.
    if (const auto fault = GAEBCHECKRECORDS(*bytes)) {
        tender::IMPORTREFUSED(owner, file, *fault);
        return std::nullopt;
    }
    // A record is 80 characters: a longer line would be cut, so it is refused.
    for (const tender::IMPORTLINE& line : tender::importNumberedLines(*bytes)) {
        const std::size_t end = line.text.find_last_not_of(" \t");
        if (end != std::string_view::npos && end >= static_cast<std::size_t>(kGaebLineWidth)) {
            tender::IMPORTREFUSED(owner, file, {line.number, "Die Zeile ist länger als 80 Zeichen.", {}});
            return std::nullopt;
        }
    }
    const LegacyWorkFolder folder;
    if (folder.path().empty()) {
        (void)tender::IMPORTNOTSAVED(owner, "", stdfs::temp_directory_path().string(), "", errno);
        return std::nullopt;
    }
    app::OXDBSERVERPTR work;
    app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "davuVEZ");
    prompt.show();
    prompt.DISPLAY("Lese Austauschdatei ...");
    if (!LOADGAEBFILE(file, oem, folder.path(), work)) {
        closeLegacyTables({&work});
        (void)app::EXCHANGEFILENOTOPENED(owner, file);
        return std::nullopt;
    }
    prompt.hide();
    const bool taken = CHECKGAEBFORMAT(owner, *work, phase, fullList, accepted, mask, rules1990);
    std::vector<std::string> lines = legacyWorkLines(*work);
    closeLegacyTables({&work});
    if (!taken) return std::nullopt;
    return lines;
}

std::optional<std::vector<std::string>> LegacyBillImport::readLines(std::string& mask, bool& rules1990) {
    const bool is82 = phase_ == 82, is86 = phase_ == 86;
    const auto& fullList = is82 ? GAEB82SAARRAY() : is86 ? GAEB86SAARRAY() : GAEB81SAARRAY();
    const auto& accepted = is82 ? DAVUVEZ82SAARRAY() : is86 ? DAVUVEZ86SAARRAY() : DAVUVEZ81SAARRAY();
    return readCheckedExchangeFile(owner_, file_, oem_, std::to_string(phase_), fullList, accepted, mask, rules1990);
}

std::optional<tender::IMPORTFAULT> LegacyBillImport::check() {
    std::string mask;
    bool rules1990 = true;
    const auto lines = readLines(mask, rules1990);
    if (!lines) return tender::IMPORTFAULT{};
    app::CALLPROGRESWIN progress(app::ownWidgetOf(owner_),
                                 app::_T("Konvertiere Austauschdatei GAEB ") + std::to_string(phase_) + " ...", "");
    progress.show();
    progress.MESSAGE("");
    app::dbfLoopCounter() = 0;
    const long records = static_cast<long>(lines->size());
    bill_ = readGaebBill(*lines, phase_, mask, rules1990, prices_[0], prices_[3],
                         [&] { (void)app::DBFLOOPINCREASE(progress, records, 0, 100); });
    progress.hide();
    if (bill_->duplicate) return bill_->duplicate;
    // A file without a title or a position, its header not asked for, would
    // only empty the bill: said, and the bill stays as it was.
    if (bill_->positions.empty() && bill_->titles.empty() && !takeOver_) {
        filters::IMPORTTOOKNOTHING(owner_, file_);
        return tender::IMPORTFAULT{};
    }
    return std::nullopt;
}

tender::IMPORTOUTCOME LegacyBillImport::build() {
    if (phase_ == 82 && !CHECKCALCFIELDS()) return tender::IMPORTOUTCOME::Refused;
    app::PROMPTDIALOG prompt(app::ownWidgetOf(owner_), "davuVEZ");
    prompt.show();
    return GAEB81INOPENDBFS(lv_, lvgr_, kopf_, prompt) ? tender::IMPORTOUTCOME::Done : tender::IMPORTOUTCOME::Refused;
}

tender::IMPORTOUTCOME LegacyBillImport::ask() {
    const bool no = (lv_->lastRec() > 0 &&
                     !askBillDeletion(owner_,
                                      "Die LV-Datenbank ist nicht leer.\r\nSoll der Inhalt der LV-Datenbank jetzt "
                                      "gelöscht werden ?")) ||
                    (lvgr_->lastRec() > 0 &&
                     !askBillDeletion(owner_,
                                      "Die LV-Gruppendatenbank ist nicht leer.\r\nSoll der "
                                      "Inhalt der LV-Gruppendatenbank jetzt gelöscht werden ?"));
    if (!no) return tender::IMPORTOUTCOME::Done;
    // Closed before the unit puts the files back.
    closeLegacyTables({&lv_, &lvgr_, &kopf_});
    return tender::IMPORTOUTCOME::Cancelled;
}

tender::IMPORTOUTCOME LegacyBillImport::apply() {
    app::CALLPROGRESWIN progress(app::ownWidgetOf(owner_), app::_T("Erzeuge Kurztexte und Textergänzungen ..."), "");
    progress.show();
    progress.PERCENT(0);
    long failedRow = -1;
    const LegacyTable lvLayout = lvTable();
    if (!replaceLegacyTable(lv_, bill_->positions, billProjectTable(lvLayout.index), lvLayout.key, completeBillPosition,
                            &failedRow)) {
        progress.hide();
        closeLegacyTables({&lvgr_, &kopf_});
        reportBillUnwritten(owner_, bill_->positions, failedRow);
        return tender::IMPORTOUTCOME::NotSaved;
    }
    errno = 0;
    bool ok = replaceLegacyTable(lvgr_, bill_->titles, "", "");
    if (ok && takeOver_) ok = writeBillHeader(*kopf_, *bill_);
    const int error = errno;
    progress.PERCENT(100);
    progress.hide();
    // Closed before the unit ends or puts the files back.
    closeLegacyTables({&lvgr_, &kopf_});
    if (ok) return tender::IMPORTOUTCOME::Done;
    return tender::IMPORTNOTSAVED(owner_, app::currentProjectDirectory(), billProjectTable("LVGR.DBF"),
                                  "Die LV-Datenbank konnte nicht geschrieben werden.", error);
}

}  // namespace

bool GAEBIN(app::WindowHandle owner, int phase, const std::string& file, bool oem, bool takeOver, int /*bidder*/,
            const PriceFields& prices) {
    // Other identifiers (13 for MORVEN files, any unlisted one) have no
    // format check and no mask to split their ordinal numbers: refused.
    if (phase != 81 && phase != 82 && phase != 83 && phase != 86) {
        app::MBOX(owner, "Austauschdateien dieser Kennung werden nicht unterstützt.", "Fehler", gui::MB_ICONERROR);
        return false;
    }
    LegacyBillImport imp(owner, phase, file, oem, takeOver, prices);
    tender::IMPORTSTEPS steps;
    steps.check = [&] { return imp.check(); };
    steps.build = [&] { return imp.build(); };
    steps.ask = [&] { return imp.ask(); };
    steps.apply = [&] { return imp.apply(); };
    steps.notSavedText = "Die LV-Datenbank konnte nicht geschrieben werden.";
    app::TableSetChange change;
    return RUNIMPORT(owner, file, {app::currentProjectDirectory(), legacyBillFiles(), {}, {}}, change, steps) ==
           tender::IMPORTOUTCOME::Done;
}

bool GAEB84INOPENDBFS(app::OXDBSERVERPTR& lv, app::OXDBSERVERPTR& totals) {
    const LegacyTable lvLayout = lvTable();
    if (!openLegacyTable(billProjectTable(lvLayout.file), billProjectTable(lvLayout.index), lvLayout.key, lv))
        return false;
    const LegacyTable totalsLayout = apsummenTable();
    if (!app::OOPEN_DBF(billProjectTable(totalsLayout.file), billProjectTable(totalsLayout.index), false, totals) ||
        !totals) {
        closeLegacyTables({&lv});
        return false;
    }
    return true;
}

namespace {

// An offer in the steps of the one import: the whole file read, checked
// and turned into prices and totals before the project is touched; then
// the positions looked up and everything written in the unit.
class LegacyOfferImport {
public:
    LegacyOfferImport(app::WindowHandle owner, std::string file, bool oem, int bidder, const PriceFields& prices)
        : owner_(owner), file_(std::move(file)), oem_(oem), bidder_(bidder), prices_(prices) {}
    ~LegacyOfferImport() { close(); }

    std::optional<tender::IMPORTFAULT> check();
    tender::IMPORTOUTCOME build();
    tender::IMPORTOUTCOME apply();
    void close() { closeLegacyTables({&lv_, &totals_}); }
    // Offered ordinal numbers the bill lacks, as the user reads them.
    const std::vector<Value>& missing() const { return missing_; }

private:
    app::WindowHandle owner_;
    std::string file_;
    bool oem_;
    int bidder_;
    PriceFields prices_;
    GaebOfferRead offer_;
    // The record of each offered price in the bill (0: not there).
    std::vector<std::uint32_t> records_;
    std::vector<Value> missing_;
    app::OXDBSERVERPTR lv_, totals_;
};

std::optional<tender::IMPORTFAULT> LegacyOfferImport::check() {
    std::string mask;
    bool rules1990 = true;
    const auto lines = readCheckedExchangeFile(owner_, file_, oem_, "84", GAEB84SAARRAY(), DAVUVEZ84SAARRAY(), mask,
                                               rules1990);
    if (!lines) return tender::IMPORTFAULT{};
    app::CALLPROGRESWIN progress(app::ownWidgetOf(owner_), app::_T("Konvertiere Austauschdatei GAEB 84 ..."), "");
    progress.show();
    progress.MESSAGE("");
    app::dbfLoopCounter() = 0;
    offer_ = readGaebOffer(*lines, mask);
    progress.PERCENT(100);
    progress.hide();
    return offer_.duplicate;
}

tender::IMPORTOUTCOME LegacyOfferImport::build() {
    if (!GAEB84INOPENDBFS(lv_, totals_)) return tender::IMPORTOUTCOME::Refused;
    records_.clear();
    missing_.clear();
    for (const OfferPrice& p : offer_.offered) {
        const bool found = lv_->seek(p.key);
        records_.push_back(found ? lv_->recNo() : 0);
        if (!found) missing_.emplace_back(p.shown);
    }
    return tender::IMPORTOUTCOME::Done;
}

tender::IMPORTOUTCOME LegacyOfferImport::apply() {
    errno = 0;
    app::OXDBSERVER* failed = nullptr;
    try {
        for (std::size_t n = 0; n < offer_.offered.size() && !failed; ++n) {
            if (records_[n] == 0) continue;
            const OfferPrice& p = offer_.offered[n];
            std::vector<std::pair<std::string, Value>> values = {{prices_[0], p.unitPrice}, {prices_[3], p.total}};
            if (p.shares) {
                values.emplace_back(prices_[1], p.shares->first);
                values.emplace_back(prices_[2], p.shares->second);
            }
            if (!lv_->goTo(records_[n]) || !lv_->PUTFITTING(values) || !lv_->commit()) failed = lv_.get();
        }
        // A later total of the same group overwrites the earlier one.
        for (std::size_t n = 0; n < offer_.totals.size() && !failed; ++n) {
            const OfferTotal& t = offer_.totals[n];
            if ((!totals_->seek(APSUMMENKEY(bidder_, t.oz1, t.oz2)) && !totals_->appendBlank()) ||
                !totals_->PUTFITTING({{"B_NR", bidder_}, {"OZ1", t.oz1}, {"OZ2", t.oz2}, {"SUMME_B", t.total}}) ||
                !totals_->commit())
                failed = totals_.get();
        }
    } catch (const Error&) {
        failed = lv_.get();
    }
    int error = errno;
    const std::string table = (failed ? *failed : *totals_).path();
    // Closed before the unit ends or puts the files back: what closing still
    // writes is part of the unit.
    errno = 0;
    const bool lvClosed = app::CLOSEDB(lv_.get());
    const bool closed = app::CLOSEDB(totals_.get()) && lvClosed;
    if (error == 0) error = errno;
    lv_.reset();
    totals_.reset();
    if (!failed && closed) return tender::IMPORTOUTCOME::Done;
    return tender::IMPORTNOTSAVED(owner_, app::currentProjectDirectory(), table,
                                  "Die LV-Datenbank konnte nicht geschrieben werden.", error);
}

// Every file the offer import may write in the project folder.
std::vector<std::string> legacyOfferFiles() {
    std::vector<std::string> files;
    for (const LegacyTable& t : {lvTable(), apsummenTable()}) {
        files.push_back(t.file);
        files.push_back(app::memoNameFor(t.file));
        if (!t.index.empty()) files.push_back(t.index);
    }
    return files;
}

}  // namespace

bool GAEB84IN(app::WindowHandle owner, const std::string& file, bool oem, int bidder, const PriceFields& prices) {
    LegacyOfferImport imp(owner, file, oem, bidder, prices);
    tender::IMPORTSTEPS steps = tender::closingSteps(imp);
    steps.notSavedText = "Die LV-Datenbank konnte nicht geschrieben werden.";
    app::TableSetChange change;
    const tender::IMPORTOUTCOME outcome = RUNIMPORT(
        owner, file, {app::currentProjectDirectory(), legacyOfferFiles(), {}, {}}, change, steps);
    if (outcome != tender::IMPORTOUTCOME::Done) return false;
    if (!imp.missing().empty()) (void)app::showLaterDialog("GAEB84INNOGOODDIALOG", owner, imp.missing());
    return true;
}

}  // namespace tamo::tender::legacy
