#include "tender/gaeb/gaeb84indlg.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importnothing.h"
#include "tender/gaeb/gaebconvert.h"
#include "tender/gaeb/gaebimportsteps.h"
#include "tender/gaeb90/gaeb84prices.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/gaeb90/gaebcheck.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/titelsumme.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender {

namespace {

std::string gaeb84File(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

// The widths of the numeric fields of a table, by name; empty when it
// cannot be read (the writer then says so).
std::map<std::string, dbf::FieldDef> numericFields(const std::string& table) {
    std::map<std::string, dbf::FieldDef> out;
    dbf::Table t;
    if (!t.open(fs::resolvePath(std::string_view(table)).string(), dbf::Share::Shared, std::nullopt, true)) return out;
    for (const dbf::FieldDef& f : t.structure())
        if (f.type == 'N') out.emplace(f.name, f);
    return out;
}

// The fault of an amount wider than its field, at the line.
std::optional<tender::IMPORTFAULT> amountMisfit(const std::map<std::string, dbf::FieldDef>& fields,
                                                const std::string& name, double value, long line) {
    const auto f = fields.find(name);
    if (f == fields.end()) return std::nullopt;
    if (std::isfinite(value) &&
        dbf::strNumber(value, f->second.length, f->second.decimals).find('*') == std::string::npos)
        return std::nullopt;
    return tender::IMPORTFAULT{line, "Wert zu groß für das Feld",
                               name + ": " + common::trimSpaces(dbf::strNumber(value, 30, 2))};
}

// Amounts of the file and of the sums compared to the cent: the sums are
// built from amounts read with two decimals.
}  // namespace

KXGAEB84INWIN::KXGAEB84INWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXGAEB84InWIN") {}

KXGAEB84INDIALOG::KXGAEB84INDIALOG(QWidget* owner, std::shared_ptr<KXBIETERFIELDS> bidder)
    : KXGAEB84INWIN(owner),
      projectDir_(app::currentProjectDirectory()),
      workDir_(gaebImportWorkFolder(projectDir_)),
      bidder_(std::move(bidder)) {
    setClassName("KXGAEB84INDIALOG");
    if (!gaebImportSetUp(*this, gaeb84File(projectDir_, GETKXSET()), pa_, mask_)) {
        _XSIRC = -1;
        return;
    }
    MODECONTROLS();
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBPREVIEW", gui::Event::Clicked, [this] { PBPREVIEW(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

KXGAEB84INDIALOG::~KXGAEB84INDIALOG() {
    // Closed before a unit left open is rolled back.
    closeTables();
    change_.rollback();
    gaebImportRemoveWorkFolder(workDir_, projectDir_);
}

void KXGAEB84INDIALOG::closeTables() { tables_.reset(); }

void KXGAEB84INDIALOG::CLEANUP() { closeTables(); }

std::string KXGAEB84INDIALOG::workingCopy() const { return gaebImportWorkingCopy(workDir_); }

double KXGAEB84INDIALOG::toBase(double amount) const {
    return KXROUNDPREIS(KXEUROCUR2BASECUR(amount, *pa_, incoming_));
}

void KXGAEB84INDIALOG::PBBROWSE() { gaebImportBrowse(*this); }

bool KXGAEB84INDIALOG::CHECKFILE() { return gaebImportCheckFile(*this, exchangeFile_); }

bool KXGAEB84INDIALOG::CONVERTFILE() { return convertGaebImport(app::handleOf(window()), workDir_, exchangeFile_); }

void KXGAEB84INDIALOG::PBPREVIEW() {
    if (CHECKFILE() && CONVERTFILE()) gaebImportPreview(*this, workDir_);
}

bool KXGAEB84INDIALOG::GAEBINCHECKFILE(bool forceMaskCheck) {
    const bool locked = forceMaskCheck || OZMASKEISLOCKED(projectDir_);
    // The settings the check changes (mask, currencies) are saved with the
    // prices, in their unit.
    return gaebImportCheckContent(*this, workDir_, exchangeFile_, locked, *pa_, mask_, incoming_, {});
}

std::optional<tender::IMPORTFAULT> KXGAEB84INDIALOG::checkOffer(const std::string& bytes) const {
    if (auto fault = GAEBCHECKRECORDS(bytes)) return fault;
    // A position priced twice would leave the first price overwritten
    // and counted twice in its title's total.
    const classification::OZMASKE& mask = *mask_;
    tender::IMPORTKEYS keys;
    for (const tender::IMPORTLINE& line : tender::importNumberedLines(bytes)) {
        const std::string type = GETKXGAEBSA(line.text);
        if (type != "22" && type != "23") continue;
        std::string rawOz;
        double unit = 0, total = 0;
        (void)GETKXGAEBSA22(std::string(line.text), rawOz, unit, total);
        const std::string oz = mask.OZEXTERN2INTERN(mask.OZINTERN2EXTERN(KXGAEBFORMATOZ(rawOz, mask)));
        if (!keys.add(oz)) return tender::importDuplicateOz(line.number, mask.OZINTERN2EXTERN(oz));
    }
    return std::nullopt;
}

void KXGAEB84INDIALOG::PBOK() {
    outcome_ = tender::IMPORTOUTCOME::Refused;
    if (!CHECKFILE() || !CONVERTFILE()) return;
    const app::WindowHandle me = app::handleOf(window());
    const KXPROJEKTANGABEN settingsBefore = *pa_;
    bool clear = false;
    tender::IMPORTSTEPS steps;
    // The whole working copy first; then the content check, whose refusals
    // say why themselves.
    steps.check = [this]() -> std::optional<tender::IMPORTFAULT> {
        if (const std::optional<std::string> bytes = fs::readFile(workingCopy()))
            if (auto fault = checkOffer(*bytes)) return fault;
        if (!GAEBINCHECKFILE(true)) return tender::IMPORTFAULT{};
        // The amounts in the base currency, known after the content check,
        // fit the bidder's columns.
        if (const std::optional<std::string> bytes = fs::readFile(workingCopy())) return checkAmounts(*bytes);
        return std::nullopt;
    };
    // Either answer goes on: Yes clears the bidder's prices first.
    steps.ask = [&] {
        clear = app::MBOX(me, "Vorhandene Bieterpreise löschen ?", "Anfrage",
                          gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) == gui::IDYES;
        return tender::IMPORTOUTCOME::Done;
    };
    steps.apply = [&] { return applyPrices(clear); };
    steps.notSavedText = "Die Bieterpreise konnten nicht vollständig gespeichert werden.";
    // The revision's tables and the settings, which every workstation
    // writes (journaled).
    const tender::IMPORTUNITFILES unit{projectDir_, {}, {KXDBNAME(common::currentRevisionNumber(), "")}, {GETKXSET()}};
    outcome_ = tender::RUNIMPORT(me, exchangeFile_, unit, change_, steps);
    closeTables();
    if (outcome_ == tender::IMPORTOUTCOME::Done) {
        ENDDIALOG(0);
        return;
    }
    // A refusal or a failed save leaves the settings as they were, in
    // memory as on disk.
    *pa_ = settingsBefore;
    mask_ = std::make_unique<classification::OZMASKE>(settingsBefore._XCOZMASKE);
}

std::optional<tender::IMPORTFAULT> KXGAEB84INDIALOG::checkAmounts(const std::string& bytes) const {
    const int revision = common::currentRevisionNumber();
    const auto positions = numericFields(gaeb84File(projectDir_, KXDBNAME(revision, "KXLVPOS.DBF")));
    const auto titles = numericFields(gaeb84File(projectDir_, KXDBNAME(revision, "KXLVTITEL.DBF")));
    const KXBIETERFIELDS& b = *bidder_;
    for (const tender::IMPORTLINE& line : tender::importNumberedLines(bytes)) {
        const std::string text(line.text);
        const std::string type = GETKXGAEBSA(text);
        std::vector<std::pair<const std::string*, double>> amounts;
        const auto* fields = &positions;
        if (type == "22" || type == "23") {
            std::string oz;
            double unit = 0, total = 0;
            (void)GETKXGAEBSA22(text, oz, unit, total);
            amounts = {{&b._XCEP, toBase(unit)}, {&b._XCGB, toBase(total)}};
        } else if (type == "30") {
            long hours = 0, minutes = 0;
            double c[4] = {0, 0, 0, 0};
            (void)GETKXGAEBSA30(text, hours, minutes, c[0], c[1], c[2], c[3]);
            amounts = {{&b._XCEP1, toBase(c[0])},
                       {&b._XCEP2, toBase(c[1])},
                       {&b._XCEP3, toBase(c[2])},
                       {&b._XCEP4, toBase(c[3])}};
        } else if (type == "32" || type == "99") {
            std::string oz;
            double total = 0, factor = 1, amount = 0;
            if (type == "32") {
                (void)GETKXGAEBSA32(text, oz, total, factor, amount);
            } else {
                (void)GETKXGAEBSA99(text, total, factor, amount);
            }
            fields = &titles;
            amounts = {{type == "32" ? &b._XCGB : &b._XCGBT, toBase(total)}};
        }
        for (const auto& [name, value] : amounts)
            if (auto fault = amountMisfit(*fields, *name, value, line.number)) return fault;
    }
    return std::nullopt;
}

bool KXGAEB84INDIALOG::openTables() {
    // A second OK opens the tables afresh; OK that stops at a table closes
    // the tables opened before it.
    closeTables();
    tables_.emplace(projectDir_, common::currentRevisionNumber(), *mask_, *pa_);
    if (!tables_->open({RevisionTable::Titles})) {
        closeTables();
        _XSIRC = -1;
        return false;
    }
    if (!tables_->open({RevisionTable::Positions, RevisionTable::Discounts})) {
        closeTables();
        return false;
    }
    tables_->discounts()->_XIBIETER = static_cast<std::int32_t>(bidder_->_XIBIETERNR);
    tables_->positions()->_XOBIETERFIELDS = bidder_;
    return true;
}

bool KXGAEB84INDIALOG::clearPrices() {
    app::OXDBSERVER& db = *tables_->positions()->ODB();
    for (db.goTop(); !db.eof(); db.skip(1)) {
        if (!db.PUTDATA({{bidder_->_XCEP1, Value(0.0)},
                         {bidder_->_XCEP2, Value(0.0)},
                         {bidder_->_XCEP3, Value(0.0)},
                         {bidder_->_XCEP4, Value(0.0)},
                         {bidder_->_XCEP, Value(0.0)},
                         {bidder_->_XCGB, Value(0.0)}},
                        false))
            return false;
    }
    return true;
}

tender::IMPORTOUTCOME KXGAEB84INDIALOG::applyPrices(bool clear) {
    const app::WindowHandle me = app::handleOf(window());
    // A table that cannot be opened stops OK without a word of its own.
    if (!openTables()) return tender::IMPORTOUTCOME::Refused;
    LV& lv = *tables_->positions();
    errno = 0;
    bool written = true;
    if (clear) {
        written = clearPrices();
    } else {
        (void)lv.LOADBIETERTITELSUMMENFROMDB();
    }
    written = written && GETGAEBDATA();
    const auto notSaved = [&](const std::string& file) {
        const int error = errno;
        closeTables();
        return tender::IMPORTNOTSAVED(me, projectDir_, file,
                                      "Die Bieterpreise konnten nicht vollständig gespeichert werden.", error);
    };
    // Prices that did not reach the tables are not reported as read.
    if (!written) return notSaved(gaeb84File(projectDir_, KXDBNAME(common::currentRevisionNumber(), "KXLVPOS.DBF")));
    if (taken_ == 0) {
        closeTables();
        filters::IMPORTTOOKNOTHING(me, exchangeFile_);
        return tender::IMPORTOUTCOME::Refused;
    }
    const std::string settingsFile = gaeb84File(projectDir_, GETKXSET());
    if (!pa_->SAVE2DB(settingsFile)) return notSaved(settingsFile);
    if (!gaebImportKeepWorkingCopy(change_, workDir_, projectDir_)) return notSaved(workingCopy());
    // What the handles still cache (an index page) goes out before the unit
    // ends: a write that fails there fails the import, never an index left
    // behind as its success.
    for (app::OXDBSERVER* db : {lv.ODB(), tables_->discounts() ? tables_->discounts()->ODB() : nullptr})
        if (db && !db->flush()) {
            const std::string file = db->path();  // the handle goes with the tables
            return notSaved(file);
        }
    closeTables();
    return tender::IMPORTOUTCOME::Done;
}

bool KXGAEB84INDIALOG::GETGAEBDATA() {
    ERRMSG("Lese Austauschdatei ...");
    const std::optional<std::string> bytes = gaebImportReadWorkingCopy(*this, workDir_, exchangeFile_);
    if (!bytes) return false;
    LV& lv = *tables_->positions();
    LVNACHL& nachl = *tables_->discounts();
    const bool cleared = nachl.INITNACHLDATA(true);
    const Gaeb84PricesRead prices = readGaeb84Prices(*bytes, get<gui::Button>("RBOEM").isChecked(), *mask_, lv,
                                                     *tables_->titles(), nachl, *bidder_,
                                                     [this](double a) { return toBase(a); });
    taken_ = prices.taken;
    bool written = lv.ODB()->commit() && cleared && prices.written;
    written = lv.SAVEBIETERTITELSUMMEN2DB() && written;
    if (!prices.notFound.empty()) {
        OZNOGOODDIALOG dlg(window(), prices.notFound);
        dlg.execModal();
    }
    return written;
}

}  // namespace tamo::tender
