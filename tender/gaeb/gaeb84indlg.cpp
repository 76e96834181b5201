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
#include "tender/formats/gaeb90records.h"
#include "tender/gaeb/gaebcheck.h"
#include "tender/gaeb/gaebconvert.h"
#include "tender/gaeb/gaebimportsteps.h"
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
std::optional<filters::IMPORTFAULT> amountMisfit(const std::map<std::string, dbf::FieldDef>& fields,
                                                 const std::string& name, double value, long line) {
    const auto f = fields.find(name);
    if (f == fields.end()) return std::nullopt;
    if (std::isfinite(value) &&
        dbf::strNumber(value, f->second.length, f->second.decimals).find('*') == std::string::npos)
        return std::nullopt;
    return filters::IMPORTFAULT{line, "Wert zu groß für das Feld",
                                name + ": " + common::trimSpaces(dbf::strNumber(value, 30, 2))};
}

// Amounts of the file and of the sums compared to the cent: the sums are
// built from amounts read with two decimals.
bool sameAmount(double a, double b) { return KXROUNDPREIS(a) == KXROUNDPREIS(b); }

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

std::optional<filters::IMPORTFAULT> KXGAEB84INDIALOG::checkOffer(const std::string& bytes) const {
    if (auto fault = GAEBCHECKRECORDS(bytes)) return fault;
    // A position priced twice would leave the first price overwritten
    // and counted twice in its title's total.
    const classification::OZMASKE& mask = *mask_;
    filters::IMPORTKEYS keys;
    for (const filters::IMPORTLINE& line : filters::importNumberedLines(bytes)) {
        const std::string_view type = line.text.substr(0, 2);
        if (type != "22" && type != "23") continue;
        std::string rawOz;
        double unit = 0, total = 0;
        (void)GETKXGAEBSA22(std::string(line.text), rawOz, unit, total);
        const std::string oz = mask.OZEXTERN2INTERN(mask.OZINTERN2EXTERN(KXGAEBFORMATOZ(rawOz, mask)));
        if (!keys.add(oz)) return filters::importDuplicateOz(line.number, mask.OZINTERN2EXTERN(oz));
    }
    return std::nullopt;
}

void KXGAEB84INDIALOG::PBOK() {
    outcome_ = filters::IMPORTOUTCOME::Refused;
    if (!CHECKFILE() || !CONVERTFILE()) return;
    const app::WindowHandle me = app::handleOf(window());
    const KXPROJEKTANGABEN settingsBefore = *pa_;
    bool clear = false;
    filters::IMPORTSTEPS steps;
    // The whole working copy first; then the content check, whose refusals
    // say why themselves.
    steps.check = [this]() -> std::optional<filters::IMPORTFAULT> {
        if (const std::optional<std::string> bytes = fs::readFile(workingCopy()))
            if (auto fault = checkOffer(*bytes)) return fault;
        if (!GAEBINCHECKFILE(true)) return filters::IMPORTFAULT{};
        // The amounts in the base currency, known after the content check,
        // fit the bidder's columns.
        if (const std::optional<std::string> bytes = fs::readFile(workingCopy())) return checkAmounts(*bytes);
        return std::nullopt;
    };
    // Either answer goes on: Yes clears the bidder's prices first.
    steps.ask = [&] {
        clear = app::MBOX(me, "Vorhandene Bieterpreise löschen ?", "Anfrage",
                          gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) == gui::IDYES;
        return filters::IMPORTOUTCOME::Done;
    };
    steps.apply = [&] { return applyPrices(clear); };
    steps.notSavedText = "Die Bieterpreise konnten nicht vollständig gespeichert werden.";
    // The revision's tables and the settings, which every workstation
    // writes (journaled).
    const filters::IMPORTUNITFILES unit{projectDir_, {}, {KXDBNAME(common::currentRevisionNumber(), "")}, {GETKXSET()}};
    outcome_ = filters::RUNIMPORT(me, exchangeFile_, unit, change_, steps);
    closeTables();
    if (outcome_ == filters::IMPORTOUTCOME::Done) {
        ENDDIALOG(0);
        return;
    }
    // A refusal or a failed save leaves the settings as they were, in
    // memory as on disk.
    *pa_ = settingsBefore;
    mask_ = std::make_unique<classification::OZMASKE>(settingsBefore._XCOZMASKE);
}

std::optional<filters::IMPORTFAULT> KXGAEB84INDIALOG::checkAmounts(const std::string& bytes) const {
    const int revision = common::currentRevisionNumber();
    const auto positions = numericFields(gaeb84File(projectDir_, KXDBNAME(revision, "KXLVPOS.DBF")));
    const auto titles = numericFields(gaeb84File(projectDir_, KXDBNAME(revision, "KXLVTITEL.DBF")));
    const KXBIETERFIELDS& b = *bidder_;
    for (const filters::IMPORTLINE& line : filters::importNumberedLines(bytes)) {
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

filters::IMPORTOUTCOME KXGAEB84INDIALOG::applyPrices(bool clear) {
    const app::WindowHandle me = app::handleOf(window());
    // A table that cannot be opened stops OK without a word of its own.
    if (!openTables()) return filters::IMPORTOUTCOME::Refused;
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
        return filters::IMPORTNOTSAVED(me, projectDir_, file,
                                       "Die Bieterpreise konnten nicht vollständig gespeichert werden.", error);
    };
    // Prices that did not reach the tables are not reported as read.
    if (!written) return notSaved(gaeb84File(projectDir_, KXDBNAME(common::currentRevisionNumber(), "KXLVPOS.DBF")));
    if (taken_ == 0) {
        closeTables();
        filters::IMPORTTOOKNOTHING(me, exchangeFile_);
        return filters::IMPORTOUTCOME::Refused;
    }
    const std::string settingsFile = gaeb84File(projectDir_, GETKXSET());
    if (!pa_->SAVE2DB(settingsFile)) return notSaved(settingsFile);
    if (!gaebImportKeepWorkingCopy(change_, workDir_, projectDir_)) return notSaved(workingCopy());
    // Whatever closing still writes is on disk before the unit ends.
    closeTables();
    return filters::IMPORTOUTCOME::Done;
}

namespace {

// The price records of an offer read into the bidder's columns of the open
// tables, record by record as the file holds them.
class Gaeb84Prices {
public:
    Gaeb84Prices(const classification::OZMASKE& mask, LV& lv, LVTITEL& titles, LVNACHL& nachl,
                 const KXBIETERFIELDS& bidder, std::function<double(double)> toBase)
        : mask_(mask),
          lv_(lv),
          titles_(titles),
          nachl_(nachl),
          db_(*lv.ODB()),
          b_(bidder),
          toBase_(std::move(toBase)) {}

    // One record; the types without a price are passed over.
    void record(const std::string& line) {
        const std::string type = GETKXGAEBSA(line);
        if (type == "22" || type == "23") {
            std::string oz;
            double unit = 0, total = 0, factor = 1;
            if (type == "22") {
                (void)GETKXGAEBSA22(line, oz, unit, total);
            } else {
                (void)GETKXGAEBSA23(line, oz, unit, total, factor);
            }
            price(oz, type == "22" ? "ZA 22: " : "ZA 23: ", unit, total, factor);
        } else if (type == "30") {
            components(line);
        } else if (type == "32") {
            titleTotal(line);
        } else if (type == "99") {
            grandTotal(line);
        }
    }

    bool written = true;
    int taken = 0;
    std::vector<std::string> notFound;

private:
    bool seek(const std::string& key) { return lv_.SEEKPOS(key, "", "000") || lv_.SEEKPOS(key, "LB 00", "000"); }

    // A discount of the bidder: in percent for a factor other than 1, else
    // an amount other than 0.
    void discount(const std::string& oz, const std::string& ozTo, double factor, double amount) {
        if (factor != 1) {
            written = nachl_.ADDNACHL(nullptr, oz, ozTo, false, 0, (factor - 1) * 100) && written;
        } else if (std::fabs(amount) > 0) {
            written = nachl_.ADDNACHL(nullptr, oz, ozTo, true, toBase_(amount), 0) && written;
        }
    }

    // 22 and 23: the unit and total price of a position, counted into its
    // title's total; 23 with the position's discount.
    void price(const std::string& rawOz, const char* prefix, double unit, double total, double factor) {
        havePrice_ = true;
        rawOz_ = rawOz;
        const std::string oz = mask_.OZEXTERN2INTERN(mask_.OZINTERN2EXTERN(KXGAEBFORMATOZ(rawOz, mask_)));
        const std::string t = mask_.EXTRACTTITELFROMOZ(oz);
        if (t != title_) {
            title_ = t;
            current_ = std::make_shared<TITELSUMME>(t, t);
        }
        current_->_XFGP += total;
        totalRead_ = total;
        totalBase_ = toBase_(total);
        current_->_XFEP1 += totalBase_;
        const double unitBase = toBase_(unit);
        if (factor != 1) discount(oz, oz, factor, 0);
        if (!seek(oz)) {
            notFound.push_back(std::string(prefix) + mask_.OZINTERN2EXTERN(oz));
            menge_ = 0;
            return;
        }
        menge_ = db_.getNumber("MENGE");
        ++taken;
        written = db_.PUTDATA({{b_._XCEP, Value(unitBase)}, {b_._XCGB, Value(totalBase_)}}, false) && written;
    }

    // 30: the price components of the last priced position; they add up to
    // its unit price, and a total that is quantity x components becomes
    // quantity x unit price.
    void components(const std::string& line) {
        // Before any price record there is no position to write to.
        if (!havePrice_) return;
        long hours = 0, minutes = 0;
        double c[4] = {0, 0, 0, 0};
        (void)GETKXGAEBSA30(line, hours, minutes, c[0], c[1], c[2], c[3]);
        const bool totalFromComponents = sameAmount(totalRead_, KXROUNDPREIS(menge_ * (c[0] + c[1] + c[2] + c[3])));
        double conv[4];
        for (int i = 0; i < 4; ++i) conv[i] = toBase_(c[i]);
        const std::string key = KXGAEBFORMATOZ(rawOz_, mask_);
        if (!seek(key)) {
            notFound.push_back("ZA 22: " + mask_.OZINTERN2EXTERN(key));
            return;
        }
        const double ep = db_.getNumber(b_._XCEP);
        const double sum = conv[0] + conv[1] + conv[2] + conv[3];
        if (sum != 0) conv[0] = conv[0] + ep - sum;
        written = db_.PUTDATA({{b_._XCEP1, Value(conv[0])},
                               {b_._XCEP2, Value(conv[1])},
                               {b_._XCEP3, Value(conv[2])},
                               {b_._XCEP4, Value(conv[3])}},
                              false) &&
                  written;
        if (totalFromComponents) {
            const double gb = KXROUNDPREIS(db_.getNumber("MENGE") * ep);
            written = db_.PUTDATA({{b_._XCGB, Value(gb)}}, false) && written;
            if (current_) current_->_XFEP1 += gb - totalBase_;
            totalBase_ = gb;
        }
    }

    // 32: the title's total (the sum of the converted totals read when it
    // equals the sum read) and its discount.
    void titleTotal(const std::string& line) {
        std::string titleOz;
        double total = 0, factor = 1, amount = 0;
        (void)GETKXGAEBSA32(line, titleOz, total, factor, amount);
        if (current_ && current_->_XFGP != 0) (void)collection_.ADDSUMME(current_);
        const TITELSUMMEPTR s = collection_.BUILDSUMME(titleOz, titleOz, titles_);
        lv_.STOREBIETERTITELSUMME(common::trimSpaces(titleOz),
                                  s && sameAmount(s->_XFGP, total) ? s->_XFEP1 : toBase_(total));
        if (titles_.TITELCANHAVEPOS(titleOz)) discount(titleOz, "", factor, amount);
    }

    // 99: the grand total and the discount of the whole offer.
    void grandTotal(const std::string& line) {
        double net = 0, factor = 1, amount = 0;
        (void)GETKXGAEBSA99(line, net, factor, amount);
        const TITELSUMMEPTR s = collection_.BUILDSUMME("", "Gesamt", titles_);
        lv_.STOREBIETERTITELSUMME("0", s && sameAmount(s->_XFGP, net) ? s->_XFEP1 : toBase_(net));
        discount("0", "", factor, amount);
    }

    const classification::OZMASKE& mask_;
    LV& lv_;
    LVTITEL& titles_;
    LVNACHL& nachl_;
    app::OXDBSERVER& db_;
    const KXBIETERFIELDS& b_;
    const std::function<double(double)> toBase_;
    TITELSUMMEN collection_;
    std::string title_ = "-1";
    TITELSUMMEPTR current_;
    // The last record 22 or 23: its OZ as read, its total as read and
    // converted, and the quantity of its position when found.
    bool havePrice_ = false;
    std::string rawOz_;
    double totalRead_ = 0, totalBase_ = 0, menge_ = 0;
};

}  // namespace

bool KXGAEB84INDIALOG::GETGAEBDATA() {
    ERRMSG("Lese Austauschdatei ...");
    const std::optional<std::string> bytes = gaebImportReadWorkingCopy(*this, workDir_, exchangeFile_);
    if (!bytes) return false;
    LV& lv = *tables_->positions();
    LVNACHL& nachl = *tables_->discounts();
    Gaeb84Prices prices(*mask_, lv, *tables_->titles(), nachl, *bidder_, [this](double a) { return toBase(a); });
    prices.written = nachl.INITNACHLDATA(true);
    GaebLineReader reader(*bytes, get<gui::Button>("RBOEM").isChecked());
    while (auto line = reader.next()) prices.record(*line);
    taken_ = prices.taken;
    bool written = lv.ODB()->commit() && prices.written;
    written = lv.SAVEBIETERTITELSUMMEN2DB() && written;
    if (!prices.notFound.empty()) {
        OZNOGOODDIALOG dlg(window(), prices.notFound);
        dlg.execModal();
    }
    return written;
}

}  // namespace tamo::tender
