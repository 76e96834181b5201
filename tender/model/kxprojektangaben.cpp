/*
 * Loads the project settings from the first record of a table, writes them back, and supplies
 * defaults for tax rate and currency. Constructing a KXPROJEKTANGABEN may change the file: missing
 * columns are added and an empty table gets its record, and only then are the members filled.
 * SAVE2DB writes the same fields back under a record lock. KXGETPA ties both together, repeating
 * load and settings dialog until an OZ mask is there or the user gives up. The field table
 * kProjectFields is shared by loading and saving, so both keep the same order.
 */
#include "tender/model/kxprojektangaben.h"

#include <vector>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/value.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::tender {

namespace {

// Default that tells a missing key from one that is present but empty or 0.
constexpr const char* kSettingsNil = "TAMO_NIL";

// Without a setup object the edition counts as not UK.
bool ukEdition() {
    const app::OYSETUP* setup = app::appObject();
    return setup && setup->_XLUK;
}

// The first number at the start of a text (VAL): a text that is none gives 0.
double leadingNumber(const std::string& text) {
    // num::val, not strtod: the machine's locale must not change the point.
    return num::val(common::trimSpaces(text));
}

std::string numberText(double value, int width, int decimals) {
    return common::trimSpaces(dbf::strNumber(value, width, decimals));
}

// n counts from 1; a number below 1 or past the last line gives an empty text.
std::string addressLine(const std::string& address, int n) {
    if (n < 1) return {};
    const common::StringArray lines = common::MEMO2ARRAY(address, 50);
    if (static_cast<std::size_t>(n) > lines.size()) return {};
    return common::trimSpaces(lines[static_cast<std::size_t>(n) - 1]);
}

// Fields that loading adds to older tables, in this order.
const dbf::Structure& newerFields() {
    static const dbf::Structure s = {
        {"AFMTYPE", 'N', 2, 0}, {"NL", 'C', 30, 0},  {"ABT", 'C', 30, 0}, {"BDATUM", 'C', 10, 0},
        {"NP1", 'L', 1, 0},     {"NP2", 'L', 1, 0},  {"NP3", 'L', 1, 0},  {"NP4", 'L', 1, 0},
        {"NP5", 'L', 1, 0},     {"NP6", 'L', 1, 0},  {"NP7", 'L', 1, 0},  {"NP8", 'L', 1, 0},
        {"NP9", 'L', 1, 0},     {"NP10", 'L', 1, 0}, {"NP11", 'L', 1, 0}, {"BEDARFGB", 'L', 1, 0}};
    return s;
}

// The eleven project texts and print flags, in field order.
struct ProjectField {
    const char* field;
    std::string KXPROJEKTANGABEN::*text;
    bool KXPROJEKTANGABEN::*print;
};
// The position in this list also picks the print flag: the entry at index 0 uses "NP1", "ADRAG" at
// index 9 uses "NP10". Reordering the entries would attach the flags stored in existing tables to
// other texts.
constexpr ProjectField kProjectFields[] = {
    {"NL", &KXPROJEKTANGABEN::_XCNL, &KXPROJEKTANGABEN::_XLPRINTNL},
    {"ABT", &KXPROJEKTANGABEN::_XCABT, &KXPROJEKTANGABEN::_XLPRINTABT},
    {"PNR", &KXPROJEKTANGABEN::_XCPROJEKTNUMMER, &KXPROJEKTANGABEN::_XLPRINTPROJEKTNUMMER},
    {"PBEZ", &KXPROJEKTANGABEN::_XCPROJEKTBEZ, &KXPROJEKTANGABEN::_XLPRINTPROJEKTBEZ},
    {"BNR", &KXPROJEKTANGABEN::_XCBESTELLNR, &KXPROJEKTANGABEN::_XLPRINTBESTELLNR},
    {"BDATUM", &KXPROJEKTANGABEN::_XCBESTELLDATUM, &KXPROJEKTANGABEN::_XLPRINTBESTELLDATUM},
    {"BEARB", &KXPROJEKTANGABEN::_XCBEARBEITER, &KXPROJEKTANGABEN::_XLPRINTBEARBEITER},
    {"TELEFON", &KXPROJEKTANGABEN::_XCTELEFON, &KXPROJEKTANGABEN::_XLPRINTTELEFON},
    {"TELEFAX", &KXPROJEKTANGABEN::_XCTELEFAX, &KXPROJEKTANGABEN::_XLPRINTTELEFAX},
    {"ADRAG", &KXPROJEKTANGABEN::_XCADRESSEAUFTRAGGEBER, &KXPROJEKTANGABEN::_XLPRINTADRESSEAUFTRAGGEBER},
    {"ADRAN", &KXPROJEKTANGABEN::_XCADRESSEAUFTRAGNEHMER, &KXPROJEKTANGABEN::_XLPRINTADRESSEAUFTRAGNEHMER},
};

// The two addresses span several lines and live in memo fields, so they go through getMemo and
// putMemo and are loaded untrimmed.
bool isMemo(const char* field) { return std::string(field) == "ADRAG" || std::string(field) == "ADRAN"; }

}  // namespace

std::string GETKXSET() { return ukEdition() ? "PROJECT.DBF" : "KXSET.DBF"; }

// The key is read whole: nothing a rate can hold is longer than the 40
// characters the value was once read into.
double KXGETUSTDEFAULT() {
    // A key set to 0 gives a default of 0; the edition's rate is used only when the key is
    // missing.
    const std::string v = profile::getString(app::_INIFILE("KX.INI"), "Vater Staat", "USt", kSettingsNil);
    if (v != kSettingsNil) return leadingNumber(v);
    return ukEdition() ? 17.5 : 16.0;
}

std::string KXEDITIONCURRENCY() {
    // The US edition is asked first and so wins over the UK setting.
    if (app::isUsEdition()) return "USD";
    return ukEdition() ? "GBP" : "EUR";
}

// Fills only currency fields that are still blank, so a project that already has its codes keeps
// them.
bool KXSTOREEDITIONCURRENCY(const std::string& projectDir) {
    const std::string file = fs::join(projectDir, GETKXSET()).string();
    // Common way out for failures: releases the record, closes the table if one is open, reports
    // the file as not saved and gives the false to return.
    const auto failed = [&file](app::OXDBSERVER* db) {
        if (db) {
            db->unlock();
            app::CLOSEDB(db);
        }
        app::NOTSAVED(app::OYPARENTWINDOW(), file);
        return false;
    };
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(file, "", true, db)) return failed(nullptr);
    if (db->lastRec() == 0) {
        // The appended record is already locked, so only the branch for an existing record asks
        // for a lock.
        if (!db->appendBlank()) return failed(db.get());
    } else {
        db->goTop();
        if (!db->LOCKREC("Projektangaben")) {
            // A refused lock ends without the message of failed().
            app::CLOSEDB(db.get());
            return false;
        }
    }
    const std::string currency = KXEDITIONCURRENCY();
    bool put = true;
    for (const char* field : {"CURBASE", "CURCUR"})
        if (common::trimSpaces(db->getString(field)).empty()) put = db->putString(field, currency) && put;
    if (!put || !db->commit()) return failed(db.get());
    db->unlock();
    app::CLOSEDB(db.get());
    return true;
}

// Tells whether the KXPROJEKTANGABEN constructor would leave the table as it is. The upgrade is
// only worked out in memory and the file stays unchanged, so the list of wanted fields has to
// match the one the constructor adds.
bool settingsTableIsCurrent(const std::string& file) {
    // A missing file counts as current, since there is nothing to upgrade.
    if (!common::FINDFILE(file)) return true;
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(file, "", true, db, true)) return true;  // nothing the loading could rebuild either
    dbf::Structure wanted = newerFields();
    wanted.push_back({"AFMKUM", 'L', 1, 0});
    bool changed = false;
    (void)data::upgradedStructure(db->structure(), wanted, changed);
    // An empty table is not current: loading would append a record to it.
    const bool empty = db->lastRec() == 0;
    app::CLOSEDB(db.get());
    return !changed && !empty;
}

KXPROJEKTANGABEN::KXPROJEKTANGABEN(const std::string& file) {
    // A missing table has nothing to upgrade: the open below asks once
    // whether to retry, not each structure check as well.
    bool afmkumOn = false;
    if (common::FINDFILE(file)) {
        data::CHECKDBFSTRUCTURE(file, newerFields());
        // Checked apart from the other fields, because the result 1 must mean that this very
        // column was just added. Its value is then blank in the existing record and has to be
        // switched on below; a column that was there before keeps the user's choice.
        afmkumOn = data::CHECKDBFSTRUCTURE(file, {{"AFMKUM", 'L', 1, 0}}) == 1;
    }
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(file, "", true, db)) {
        // Marks the object as not loaded, which KXGETPA tests; no setting has been read at this
        // point.
        _XSIRC = -1;
        return;
    }
    if (db->lastRec() == 0) {
        // Locks the new record. A table that takes no record yet gives the
        // defaults; the next save appends the record again.
        (void)db->appendBlank();
        afmkumOn = true;
    } else {
        db->goTop();
    }
    // At the end of the table there is no record to write to, as when the append failed.
    if (afmkumOn && !db->eof()) {
        // An appended record is locked already, an existing one is locked here. If the lock is
        // refused, the switch stays as stored.
        if (db->isLocked(db->recNo()) || db->rlock()) {
            // Best effort: the switch is read from the record as put, and the
            // next save writes it.
            (void)(db->putLogical("AFMKUM", true) && db->commit());
        }
        db->unlock();
    }
    for (const ProjectField& f : kProjectFields) {
        this->*f.text = isMemo(f.field) ? db->getMemo(f.field) : common::trimSpaces(db->getString(f.field));
    }
    // The table stores "do not print", the members hold "print". A logical field never filled
    // reads as false, so columns newly added to an older table leave every text printed.
    for (int i = 0; i < 11; ++i) this->*kProjectFields[i].print = !db->getLogical("NP" + std::to_string(i + 1));
    _XFUST = db->getNumber("UST");
    // A stored rate of 0 counts as not set and is replaced by the default.
    if (_XFUST == 0) _XFUST = KXGETUSTDEFAULT();
    const std::string defaultCurrency = KXEDITIONCURRENCY();
    _XCCURBASE = common::trimSpaces(db->getString("CURBASE"));
    if (_XCCURBASE.empty()) _XCCURBASE = defaultCurrency;
    _XCCURCUR = common::trimSpaces(db->getString("CURCUR"));
    if (_XCCURCUR.empty()) _XCCURCUR = defaultCurrency;
    _XFCUBASE = db->getNumber("CUBASE");
    _XFALBASE = db->getNumber("ALBASE");
    _XFPBBASE = db->getNumber("PBBASE");
    _XCOZMASKE = common::trimSpaces(db->getString("OZMASKE"));
    _XSILVSTEPSIZE = static_cast<std::int16_t>(db->getNumber("STEPSIZE"));
    // The step size is never left at 0; a blank field gives 1.
    if (_XSILVSTEPSIZE == 0) _XSILVSTEPSIZE = 1;
    _XLEPAN1 = db->getLogical("EPAN1");
    _XLEPAN2 = db->getLogical("EPAN2");
    _XLEPAN3 = db->getLogical("EPAN3");
    _XLEPAN4 = db->getLogical("EPAN4");
    _XCBEZEPAN1 = common::trimSpaces(db->getString("BEZEPAN1"));
    _XCBEZEPAN2 = common::trimSpaces(db->getString("BEZEPAN2"));
    _XCBEZEPAN3 = common::trimSpaces(db->getString("BEZEPAN3"));
    _XCBEZEPAN4 = common::trimSpaces(db->getString("BEZEPAN4"));
    _XLBEDARFMITGB = db->getLogical("BEDARFGB");
    _XLUBUPOS = db->getLogical("UBUPOS");
    _XSIAFMTYPE = static_cast<std::int16_t>(db->getNumber("AFMTYPE"));
    // Has to be read after the block that switches AFMKUM on, or a freshly upgraded table would
    // load as off.
    _XLAFMKUM = db->getLogical("AFMKUM");
}

// With projectOnly just the project texts and their print flags go into the table; rates,
// currencies, mask and the other settings stay as stored. TRUE needs both the INI file and the
// table to be written.
bool KXPROJEKTANGABEN::SAVE2DB(const std::string& file, bool projectOnly) {
    // Without a project there is no project settings file to write to.
    bool ok = true;
    if (!app::noProjectOpen()) {
        app::OYINIFILE ini(fs::join(app::currentProjectDirectory(), "MVLT.INI").string());
        // A failure here does not stop the saving of the table, but it makes the final result
        // false.
        ok = ini.PUTDATA("PROJECT", "LOCATION", _XCNL);
        ok = ini.PUTDATA("PROJECT", "PROJECTNO", _XCPROJEKTNUMMER) && ok;
    }
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(file, "", true, db)) return false;
    if (db->lastRec() == 0) {
        if (!db->appendBlank()) {
            app::CLOSEDB(db.get());
            return false;
        }
    } else {
        db->goTop();
    }
    if (!db->LOCKREC("Projektangaben")) {
        app::CLOSEDB(db.get());
        return false;
    }
    // These numbers are tested before the first put, so a refusal leaves the record wholly
    // unchanged instead of half saved.
    if (!projectOnly) {
        // A number too large for its field is refused before anything is written.
        const struct {
            const char* field;
            double value;
        } numbers[] = {{"UST", _XFUST},
                       {"CUBASE", _XFCUBASE},
                       {"ALBASE", _XFALBASE},
                       {"PBBASE", _XFPBBASE},
                       {"STEPSIZE", static_cast<double>(_XSILVSTEPSIZE)},
                       {"AFMTYPE", static_cast<double>(_XSIAFMTYPE)}};
        for (const auto& n : numbers) {
            const int pos = db->fieldPos(n.field);
            // A column the table lacks has no width to test against.
            if (pos == 0) continue;
            const dbf::FieldDef& def = db->field(pos);
            // strNumber fills the text with asterisks when the value does not fit. In a field of 6
            // with 2 decimals, 999.99 passes and 1000.00, seven characters long, is refused.
            if (dbf::strNumber(n.value, def.length, def.decimals).find('*') != std::string::npos) {
                // Lock and table are released before the message, so the record is not held while
                // the user reads it.
                db->unlock();
                app::CLOSEDB(db.get());
                app::MBOX(app::OYPARENTWINDOW(),
                          app::_T("Wert zu groß für das Feld", "MBOX") + " " + n.field + ": " +
                              numberText(n.value, 20, def.decimals),
                          app::_T("Projektangaben", "MBOX"), gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
                return false;
            }
        }
    }
    // Each put stands to the left of "&& put", so the fields that follow are still written after
    // one has failed, while the failure is kept for the result.
    bool put = true;
    for (const ProjectField& f : kProjectFields) {
        if (isMemo(f.field))
            put = db->putMemo(f.field, this->*f.text) && put;
        else
            put = db->putString(f.field, this->*f.text) && put;
    }
    // Turned round again to match the loading: a text that is printed is stored as false.
    for (int i = 0; i < 11; ++i)
        put = db->putLogical("NP" + std::to_string(i + 1), !(this->*kProjectFields[i].print)) && put;
    if (!projectOnly) {
        put = db->putNumber("UST", _XFUST) && put;
        put = db->putString("CURBASE", _XCCURBASE) && put;
        put = db->putString("CURCUR", _XCCURCUR) && put;
        put = db->putNumber("CUBASE", _XFCUBASE) && put;
        put = db->putNumber("ALBASE", _XFALBASE) && put;
        put = db->putNumber("PBBASE", _XFPBBASE) && put;
        put = db->putString("OZMASKE", _XCOZMASKE) && put;
        put = db->putNumber("STEPSIZE", _XSILVSTEPSIZE) && put;
        // Share names longer than the field are stored cut, as the field holds them.
        put = db->putLogical("EPAN1", _XLEPAN1) && put;
        put = db->putString("BEZEPAN1", _XCBEZEPAN1) && put;
        put = db->putLogical("EPAN2", _XLEPAN2) && put;
        put = db->putString("BEZEPAN2", _XCBEZEPAN2) && put;
        put = db->putLogical("EPAN3", _XLEPAN3) && put;
        put = db->putString("BEZEPAN3", _XCBEZEPAN3) && put;
        put = db->putLogical("EPAN4", _XLEPAN4) && put;
        put = db->putString("BEZEPAN4", _XCBEZEPAN4) && put;
        put = db->putLogical("UBUPOS", _XLUBUPOS) && put;
        put = db->putNumber("AFMTYPE", _XSIAFMTYPE) && put;
        put = db->putLogical("AFMKUM", _XLAFMKUM) && put;
        put = db->putLogical("BEDARFGB", _XLBEDARFMITGB) && put;
    }
    // Commits even after a failed put, so the fields that were accepted reach the table; the
    // result still reports the failure.
    put = db->commit() && put;
    db->unlock();
    app::CLOSEDB(db.get());
    return put && ok;
}

std::string KXPROJEKTANGABEN::CAUFTRAGGEBER() const { return addressLine(_XCADRESSEAUFTRAGGEBER, 1); }
std::string KXPROJEKTANGABEN::CAUFTRAGNEHMER() const { return addressLine(_XCADRESSEAUFTRAGNEHMER, 1); }
std::string KXPROJEKTANGABEN::CAUFTRAGGEBERLINE(int n) const { return addressLine(_XCADRESSEAUFTRAGGEBER, n); }
std::string KXPROJEKTANGABEN::CAUFTRAGNEHMERLINE(int n) const { return addressLine(_XCADRESSEAUFTRAGNEHMER, n); }
std::string KXPROJEKTANGABEN::CLVSTEPSIZE() const { return std::to_string(_XSILVSTEPSIZE); }
// Fixed to two decimals with the padding removed: a rate of 16 reads "16.00".
std::string KXPROJEKTANGABEN::CUST() const { return numberText(_XFUST, 6, 2); }
std::string KXPROJEKTANGABEN::CCUBASE() const { return numberText(_XFCUBASE, 6, 2); }
std::string KXPROJEKTANGABEN::CALBASE() const { return numberText(_XFALBASE, 6, 2); }
std::string KXPROJEKTANGABEN::CPBBASE() const { return numberText(_XFPBBASE, 6, 2); }
// True as soon as one of the four price shares is in use.
bool KXPROJEKTANGABEN::GETEPSPLIT() const { return _XLEPAN1 || _XLEPAN2 || _XLEPAN3 || _XLEPAN4; }

// After OK the settings are read again from the table the dialog saved and tested
// again; after Cancel there are none.
std::shared_ptr<KXPROJEKTANGABEN> KXGETPA(QWidget* owner, const std::string& file, bool noKXStuff,
                                          bool acceptEmptyMask) {
    // Loading already upgrades the table, so even a call that ends in Cancel may have changed the
    // file.
    auto pa = std::make_shared<KXPROJEKTANGABEN>(file);
    const app::WindowHandle handle = owner ? app::handleOf(owner) : app::OYPARENTWINDOW();
    for (;;) {
        // Tested on each round, because the table may fail to open after the dialog as well.
        if (pa->_XSIRC != 0) return nullptr;
        // The mask is the one setting that is insisted on; with acceptEmptyMask the first table
        // that loads is returned without a question.
        if (!pa->_XCOZMASKE.empty() || acceptEmptyMask) return pa;
        if (app::MBOX(handle, "OZ-Maske undefinert. Projektangaben vornehmen ?", "Anfrage",
                      gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
            return nullptr;
        // The settings dialog sits above the model: opened by its class name.
        std::vector<Value> args{Value(false)};
        // The dialog gets its arguments by position: false comes first, and the text follows only
        // when noKXStuff is set.
        if (noKXStuff) args.emplace_back("NOKXSTUFF");
        const auto outcome = app::showLaterDialog("KXSETDIALOG", handle, args);
        // No dialog to enter the settings in: asking again could never end.
        // Cancelled: the user has answered; asking again would only repeat the question until No.
        if (!outcome || outcome->status != 0) return nullptr;
        // A fresh object takes the place of the old one, so the result holds what the table now
        // contains, defaults included. If the mask is still empty, the question comes up again.
        pa = std::make_shared<KXPROJEKTANGABEN>(file);
    }
}

}  // namespace tamo::tender
