#include "tender/gaeb/gaeb84indlg.h"

#include <cmath>
#include <filesystem>

#include <QDialog>

#include "app/values/appvalues.h"
#include "app/ui/mbox.h"
#include "app/tables/oopendbf.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/formats/gaeb90records.h"
#include "tender/gaeb/gaebconvert.h"
#include "tender/gaeb/gaebimportsteps.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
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

// Amounts of the file and of the sums compared to the cent: the sums are
// built from amounts read with two decimals.
bool sameAmount(double a, double b) { return KXROUNDPREIS(a) == KXROUNDPREIS(b); }

}  // namespace

KXGAEB84INWIN::KXGAEB84INWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXGAEB84InWIN") {}

KXGAEB84INDIALOG::KXGAEB84INDIALOG(QWidget* owner, std::shared_ptr<KXBIETERFIELDS> bidder)
    : KXGAEB84INWIN(owner), projectDir_(app::currentProjectDirectory()), bidder_(std::move(bidder)) {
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

KXGAEB84INDIALOG::~KXGAEB84INDIALOG() { closeTables(); }

void KXGAEB84INDIALOG::closeTables() { tables_.reset(); }

void KXGAEB84INDIALOG::CLEANUP() { closeTables(); }

std::string KXGAEB84INDIALOG::workingCopy() const { return gaebImportWorkingCopy(projectDir_); }

double KXGAEB84INDIALOG::toBase(double amount) const {
    return KXROUNDPREIS(KXEUROCUR2BASECUR(amount, *pa_, incoming_));
}

void KXGAEB84INDIALOG::PBBROWSE() { gaebImportBrowse(*this); }

bool KXGAEB84INDIALOG::CHECKFILE() { return gaebImportCheckFile(*this, exchangeFile_); }

bool KXGAEB84INDIALOG::CONVERTFILE() {
    return convertGaebImport(app::handleOf(window()), projectDir_, exchangeFile_);
}

void KXGAEB84INDIALOG::PBPREVIEW() {
    if (CHECKFILE() && CONVERTFILE()) gaebImportPreview(*this, projectDir_);
}

bool KXGAEB84INDIALOG::GAEBINCHECKFILE(bool forceMaskCheck) {
    const bool locked = forceMaskCheck || OZMASKEISLOCKED(projectDir_);
    return gaebImportCheckContent(*this, projectDir_, exchangeFile_, locked, *pa_, mask_, incoming_,
                                  fs::join(projectDir_, GETKXSET()).string());
}

void KXGAEB84INDIALOG::PBOK() {
    if (!CHECKFILE() || !CONVERTFILE() || !GAEBINCHECKFILE(true)) return;
    const bool clear = app::MBOX(app::handleOf(window()), "Vorhandene Bieterpreise löschen ?", "Anfrage",
                                 gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) == gui::IDYES;
    // A second OK opens the tables afresh; OK that stops at a table closes
    // the tables opened before it.
    closeTables();
    tables_.emplace(projectDir_, common::currentRevisionNumber(), *mask_, *pa_);
    if (!tables_->open({RevisionTable::Titles})) {
        closeTables();
        _XSIRC = -1;
        return;
    }
    if (!tables_->open({RevisionTable::Positions, RevisionTable::Discounts})) {
        closeTables();
        return;
    }
    LV& lv = *tables_->positions();
    tables_->discounts()->_XIBIETER = static_cast<std::int32_t>(bidder_->_XIBIETERNR);
    lv._XOBIETERFIELDS = bidder_;
    bool written = true;
    if (clear) {
        app::OXDBSERVER& db = *lv.ODB();
        for (db.goTop(); !db.eof(); db.skip(1)) {
            written = db.PUTDATA({{bidder_->_XCEP1, Value(0.0)},
                                  {bidder_->_XCEP2, Value(0.0)},
                                  {bidder_->_XCEP3, Value(0.0)},
                                  {bidder_->_XCEP4, Value(0.0)},
                                  {bidder_->_XCEP, Value(0.0)},
                                  {bidder_->_XCGB, Value(0.0)}},
                                 false) &&
                      written;
        }
    } else {
        (void)lv.LOADBIETERTITELSUMMENFROMDB();
    }
    written = GETGAEBDATA() && written;
    // Prices that did not reach the tables are not reported as read.
    if (!written) {
        app::MBOX(app::handleOf(window()), "Die Bieterpreise konnten nicht vollständig gespeichert werden.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return;
    }
    ENDDIALOG(0);
}

bool KXGAEB84INDIALOG::GETGAEBDATA() {
    ERRMSG("Lese Austauschdatei ...");
    const std::optional<std::string> bytes = gaebImportReadWorkingCopy(*this, projectDir_, exchangeFile_);
    if (!bytes) return false;
    OZMASKE& mask = *mask_;
    LV& lv = *tables_->positions();
    LVTITEL& titles = *tables_->titles();
    LVNACHL& nachl = *tables_->discounts();
    app::OXDBSERVER& db = *lv.ODB();
    const KXBIETERFIELDS& b = *bidder_;
    bool written = nachl.INITNACHLDATA(true);
    std::vector<std::string> notFound;
    TITELSUMMEN collection;
    std::string title = "-1";
    TITELSUMMEPTR current;
    // The last record 22 or 23: its OZ as read and converted, its total as
    // read and converted, and the quantity of its position when found.
    bool havePrice = false;
    std::string rawOz, oz;
    double totalRead = 0, totalBase = 0, menge = 0;
    const auto seek = [&](const std::string& key) { return lv.SEEKPOS(key, "", "000") || lv.SEEKPOS(key, "LB 00", "000"); };
    const auto price = [&](const std::string& line, const char* prefix, double unit, double total, double factor) {
        havePrice = true;
        rawOz = line;
        oz = mask.OZEXTERN2INTERN(mask.OZINTERN2EXTERN(KXGAEBFORMATOZ(rawOz, mask)));
        const std::string t = mask.EXTRACTTITELFROMOZ(oz);
        if (t != title) {
            title = t;
            current = std::make_shared<TITELSUMME>(t, t);
        }
        current->_XFGP += total;
        totalRead = total;
        totalBase = toBase(total);
        current->_XFEP1 += totalBase;
        const double unitBase = toBase(unit);
        if (factor != 1) written = nachl.ADDNACHL(nullptr, oz, oz, false, 0, (factor - 1) * 100) && written;
        if (!seek(oz)) {
            notFound.push_back(std::string(prefix) + mask.OZINTERN2EXTERN(oz));
            menge = 0;
            return;
        }
        menge = db.getNumber("MENGE");
        written = db.PUTDATA({{b._XCEP, Value(unitBase)}, {b._XCGB, Value(totalBase)}}, false) && written;
    };
    GaebLineReader reader(*bytes, get<gui::Button>("RBOEM").isChecked());
    while (auto line = reader.next()) {
        const std::string type = GETKXGAEBSA(*line);
        if (type == "22") {
            std::string o;
            double unit = 0, total = 0;
            (void)GETKXGAEBSA22(*line, o, unit, total);
            price(o, "ZA 22: ", unit, total, 1);
        } else if (type == "23") {
            std::string o;
            double unit = 0, total = 0, factor = 1;
            (void)GETKXGAEBSA23(*line, o, unit, total, factor);
            price(o, "ZA 23: ", unit, total, factor);
        } else if (type == "30") {
            // Before any price record there is no position to write to.
            if (!havePrice) continue;
            long hours = 0, minutes = 0;
            double c[4] = {0, 0, 0, 0};
            (void)GETKXGAEBSA30(*line, hours, minutes, c[0], c[1], c[2], c[3]);
            const bool totalFromComponents = sameAmount(totalRead, KXROUNDPREIS(menge * (c[0] + c[1] + c[2] + c[3])));
            double conv[4];
            for (int i = 0; i < 4; ++i) conv[i] = toBase(c[i]);
            const std::string key = KXGAEBFORMATOZ(rawOz, mask);
            if (!seek(key)) {
                notFound.push_back("ZA 22: " + mask.OZINTERN2EXTERN(key));
                continue;
            }
            const double ep = db.getNumber(b._XCEP);
            const double sum = conv[0] + conv[1] + conv[2] + conv[3];
            if (sum != 0) conv[0] = conv[0] + ep - sum;
            written = db.PUTDATA({{b._XCEP1, Value(conv[0])},
                                  {b._XCEP2, Value(conv[1])},
                                  {b._XCEP3, Value(conv[2])},
                                  {b._XCEP4, Value(conv[3])}},
                                 false) &&
                      written;
            if (totalFromComponents) {
                const double gb = KXROUNDPREIS(db.getNumber("MENGE") * ep);
                written = db.PUTDATA({{b._XCGB, Value(gb)}}, false) && written;
                if (current) current->_XFEP1 += gb - totalBase;
                totalBase = gb;
            }
        } else if (type == "32") {
            std::string titleOz;
            double total = 0, factor = 1, amount = 0;
            (void)GETKXGAEBSA32(*line, titleOz, total, factor, amount);
            if (current && current->_XFGP != 0) (void)collection.ADDSUMME(current);
            const TITELSUMMEPTR s = collection.BUILDSUMME(titleOz, titleOz, titles);
            lv.STOREBIETERTITELSUMME(common::trimSpaces(titleOz),
                                     s && sameAmount(s->_XFGP, total) ? s->_XFEP1 : toBase(total));
            if (titles.TITELCANHAVEPOS(titleOz)) {
                if (factor != 1) {
                    written = nachl.ADDNACHL(nullptr, titleOz, "", false, 0, (factor - 1) * 100) && written;
                } else if (std::fabs(amount) > 0) {
                    written = nachl.ADDNACHL(nullptr, titleOz, "", true, toBase(amount), 0) && written;
                }
            }
        } else if (type == "99") {
            double net = 0, factor = 1, amount = 0;
            (void)GETKXGAEBSA99(*line, net, factor, amount);
            const TITELSUMMEPTR s = collection.BUILDSUMME("", "Gesamt", titles);
            lv.STOREBIETERTITELSUMME("0", s && sameAmount(s->_XFGP, net) ? s->_XFEP1 : toBase(net));
            if (factor != 1) {
                written = nachl.ADDNACHL(nullptr, "0", "", false, 0, (factor - 1) * 100) && written;
            } else if (std::fabs(amount) > 0) {
                written = nachl.ADDNACHL(nullptr, "0", "", true, toBase(amount), 0) && written;
            }
        }
    }
    written = db.commit() && written;
    written = lv.SAVEBIETERTITELSUMMEN2DB() && written;
    if (!notFound.empty()) {
        OZNOGOODDIALOG dlg(window(), notFound);
        dlg.execModal();
    }
    return written;
}

}  // namespace tamo::tender
