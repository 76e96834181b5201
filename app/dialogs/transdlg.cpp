/*
 * Maintains the interface term table in two dialogs, one listing many terms and one handling a
 * single term. Both save the program's translation switch, turn it off while they live and restore
 * it in CLEANUP, which the destructor runs if nothing has done so before. The list dialog keeps
 * the table open from its constructor to CLEANUP, while the single-term dialog opens it for each
 * save. In the list, TERMS2LV stores a record number with each row, and an edited text goes back
 * to that record through SAVETERM. CLEANUP finally calls INITDATA on the translator.
 */
#include "app/dialogs/transdlg.h"

#include <any>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/strings.h"

namespace tamo::app {

namespace {

constexpr const char* kModeTag = "GUI_TABLE_DISPLAYMODE";
// List-view column widths are given in characters of the dialog font.
constexpr int kTransCharWidth = 6;

// The switch belongs to the application object, so a change here affects the whole program and not
// just the open dialog. Without that object nothing is switched, and translationOn reports false.
void setTranslation(bool on) {
    if (OYSETUP* app = appObject()) app->_XLTRANSLATE = on;
}

bool translationOn() {
    const OYSETUP* app = appObject();
    return app && app->_XLTRANSLATE;
}

OYDEFAULTS* transDefaults() {
    OYSETUP* app = appObject();
    return app ? app->_XODEFAULTS.get() : nullptr;
}

}  // namespace

void SETUPGUITABLELV(gui::ListView& lv) {
    struct Col {
        const char* name;
        int chars;
        const char* caption;
    };
    static const Col cols[] = {{"TERMS_TCLASS", 20, "Class"},
                               {"TERMS_TNAT", 40, "German"},
                               {"TERMS_TFOR", 40, "English"},
                               {"TERMS_TCODE", 60, "Code"}};
    auto* oxlv = dynamic_cast<OXLV*>(&lv);
    for (const Col& c : cols) {
        // Widths are characters times kTransCharWidth: the class column of 20 characters becomes
        // 120.
        gui::ListViewColumn col{c.name, c.caption, c.chars * kTransCharWidth, 0};
        if (oxlv)
            oxlv->ADDCOLUMN(col);
        else
            lv.addColumn(col);
    }
}

// A missing or closed table leaves the list empty, since old rows are removed before the check.
// The hit modes take their records from the hit statistics, the other modes walk the table from
// top to end.
void TERMS2LV(T& translator, gui::ListView& lv, int mode) {
    lv.deleteAll();
    app::OXDBSERVER* db = translator.ODB();
    if (!db || !db->isOpen()) return;
    auto addCurrent = [&] {
        ListViewItem item;
        item.texts["TERMS_TCLASS"] = common::rtrimSpaces(db->getString("TTAG"));
        item.texts["TERMS_TNAT"] = common::rtrimSpaces(db->getString("TNAT"));
        item.texts["TERMS_TFOR"] = common::rtrimSpaces(db->getString("TFOR"));
        item.texts["TERMS_TCODE"] = common::rtrimSpaces(db->getString("TCODE"));
        // Ties the row to its table record; in a filtered list the row number says nothing about
        // the record.
        item.values["TERMS_TNAT"] = std::any(static_cast<std::uint32_t>(db->recNo()));
        SDKINSERTITEM(lv, item);
    };
    if (mode == T::KNONHITS || mode == T::KHITS) {
        // Loads the log file data before the statistics are read in the loop below.
        translator.GETLOGFILEDATA();
        for (const auto& h : translator.hitStatistics()) {
            if (mode == T::KNONHITS && h.hit) continue;
            if (mode == T::KHITS && !h.hit) continue;
            // A statistics entry whose record cannot be reached is left out of the list.
            if (db->goTo(h.recNo)) addCurrent();
        }
    } else {
        for (db->goTop(); !db->eof(); db->skip()) {
            // Spaces count as no translation, so a TFOR of blanks is listed under KNOTTRANSLATED
            // while "Save" is skipped.
            if (mode == T::KNOTTRANSLATED && !common::trimSpaces(db->getString("TFOR")).empty()) continue;
            addCurrent();
        }
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
}

// ---- OYTRANSTABLEDIALOG

OYTRANSTABLEDIALOG::OYTRANSTABLEDIALOG(QWidget* owner, bool calledByCad)
    : OYTRANSTABLEWIN(owner, calledByCad), LVTERMS(adopt<OXLV>("LVTERMS")), terms_(*this, LVTERMS), mode_(T::KNONHITS) {
    setClassName("OYTRANSTABLEDIALOG");
    adopt<app::KXALPHANUMERICSLE>("SLETFOR");
    LVTERMS.setGridLines(true);
    LVTERMS.setSingleSelection(false);
    // While the dialog is open, _T must neither translate nor count hits.
    translateBefore_ = translationOn();
    // Must follow the reading of the old state; the other way round CLEANUP would always restore
    // "off".
    setTranslation(false);
    // Has to happen before refill, because TERMS2LV shows nothing while the table is closed.
    if (T* t = translator()) t->OPENDB();
    if (OYDEFAULTS* store = transDefaults())
        mode_ = static_cast<int>(
            store->GETDEFAULT(kModeTag, Value(static_cast<int>(T::KNONHITS))).numberOr(T::KNONHITS));
    // The stored mode comes from outside the program's control, so a value beyond this range falls
    // back to KNONHITS. The check relies on KNONHITS being the lowest mode and KNOTTRANSLATED the
    // highest.
    if (mode_ < T::KNONHITS || mode_ > T::KNOTTRANSLATED) mode_ = T::KNONHITS;
    const char* button = mode_ == T::KHITS            ? "RBHITS"
                         : mode_ == T::KALL           ? "RBALL"
                         : mode_ == T::KNOTTRANSLATED ? "RBNOTTRANSLATED"
                                                      : "RBNONHITS";
    get<gui::Button>(button).setChecked(true);
    SETUPGUITABLELV(LVTERMS);
    refill();

    for (const char* rb : {"RBNONHITS", "RBHITS", "RBNOTTRANSLATED", "RBALL"})
        on(rb, gui::Event::Clicked, [this, rb] { BUTTONCLICK(rb); });
    on("PBEQUAL", gui::Event::Clicked, [this] { PBEQUAL(); });
    on("PBRESET", gui::Event::Clicked, [this] { PBRESET(); });
    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    on("LVTERMS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVTERMS"); });
}

OYTRANSTABLEDIALOG::~OYTRANSTABLEDIALOG() {
    // A dialog dropped without being ended must not leave translation off
    // and the term table held.
    if (!cleanedUp_) CLEANUP();
}

// Refilling replaces the rows, so the earlier selection is void and has to be taken anew before it
// is displayed.
void OYTRANSTABLEDIALOG::refill() {
    if (T* t = translator()) TERMS2LV(*t, LVTERMS, mode_);
    SETSELECTED();
    DISPLAYDATA();
}

void OYTRANSTABLEDIALOG::BUTTONCLICK(const std::string& controlName) {
    if (controlName.rfind("RB", 0) != 0) return;
    // The mode follows from which button is checked, not from controlName; the name merely filters
    // out controls without the RB prefix.
    if (get<gui::Button>("RBNONHITS").isChecked())
        mode_ = T::KNONHITS;
    else if (get<gui::Button>("RBHITS").isChecked())
        mode_ = T::KHITS;
    else if (get<gui::Button>("RBNOTTRANSLATED").isChecked())
        mode_ = T::KNOTTRANSLATED;
    else
        mode_ = T::KALL;
    refill();
}

void OYTRANSTABLEDIALOG::SETSELECTED() { terms_.takeSelection(); }

void OYTRANSTABLEDIALOG::DISPLAYDATA() { terms_.display(); }

void OYTRANSTABLEDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    DISPLAYDATA();
}

void OYTRANSTABLEDIALOG::SLERETURNKEYPRESSED(gui::Control*) {
    T* t = translator();
    if (!t) return;
    terms_.storeForeign([t](std::uint32_t rec, const std::string& text) { return t->SAVETERM(rec, text); });
}

bool OYTRANSTABLEDIALOG::SKIP(int step) { return terms_.skip(step); }

// Copies the native text into the edit field only. Storing is left to SLERETURNKEYPRESSED.
void OYTRANSTABLEDIALOG::PBEQUAL() { get<gui::Edit>("SLETFOR").setText(get<gui::Edit>("SLETNAT").text()); }

void OYTRANSTABLEDIALOG::PBRESET() {
    if (T* t = translator()) t->RESETCACHE(true);
}

void OYTRANSTABLEDIALOG::PBCAD() {
    if (T* t = translator()) t->WRITECADFILE();
}

void OYTRANSTABLEDIALOG::PBCLOSE() { ENDDIALOG(0); }

// May be called more than once: the flag makes later calls return at once, so the destructor
// cannot restore the switch or close the table a second time.
void OYTRANSTABLEDIALOG::CLEANUP() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    // A German program stays German: translation was off before.
    setTranslation(translateBefore_);
    T* t = translator();
    if (t) t->CLOSEDB();
    // Remembers the display mode, which the constructor reads the next time the dialog opens.
    if (OYDEFAULTS* store = transDefaults()) store->SETDEFAULT(kModeTag, Value(mode_));
    if (t) t->INITDATA();
}

// ---- OYTRANSMANUALDIALOG

OYTRANSMANUALDIALOG::OYTRANSMANUALDIALOG(QWidget* owner, bool calledByCad) : OYTRANSMANUALWIN(owner, calledByCad) {
    setClassName("OYTRANSMANUALDIALOG");
    translateBefore_ = translationOn();
    setTranslation(false);
    auto& cb = get<gui::ComboBox>("CBTAG");
    cb.clear();
    cb.addItem("APP_PROMPT", "APP_PROMPT");
    cb.addItem("DIALOG_ERROR_PROMPT", "DIALOG_ERROR_PROMPT");
    cb.setCurrentItemNo(1);
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
}

OYTRANSMANUALDIALOG::~OYTRANSMANUALDIALOG() {
    if (!cleanedUp_) CLEANUP();
}

// Asks the translator directly instead of going through _T, which is switched off while this
// dialog is open.
void OYTRANSMANUALDIALOG::PBSEEK() {
    T* t = translator();
    if (!t) return;
    const std::string category = get<gui::ComboBox>("CBTAG").currentValue();
    get<gui::Edit>("SLECURRENT").setText(t->TRANSLATE(category, common::trimSpaces(get<gui::Edit>("SLETNAT").text())));
}

bool OYTRANSMANUALDIALOG::PBSAVE() {
    T* t = translator();
    if (!t) return false;
    // Stored under the key _T looks up: the umlaut transliteration.
    const std::string native = T::FIXASIAEAST(common::trimSpaces(get<gui::Edit>("SLETNAT").text()));
    // Checked before the table is opened, so an empty term returns without a table to close again.
    if (native.empty()) return false;
    if (!t->OPENDB()) {
        MBOX(CADOWNHANDLE(), "Die Übersetzungstabelle kann nicht geöffnet werden.", "Fehler",
             gui::MB_ICONSTOP | gui::MB_TASKMODAL);
        return false;
    }
    const std::string category = get<gui::ComboBox>("CBTAG").currentValue();
    // Positions the table on the term. The save below writes to the record found there, so no
    // other table movement may come between the two.
    t->SEEKTERM(category, native);
    app::OXDBSERVER* db = t->ODB();
    const bool ok = db && !db->eof() && db->recNo() > 0 &&
                    t->SAVETERM(db->recNo(), common::trimSpaces(get<gui::Edit>("SLETFOR").text()));
    // Runs whether or not the save succeeded, and only after it, since SAVETERM needs the record
    // number from the open table.
    t->CLOSEDB();
    return ok;
}

void OYTRANSMANUALDIALOG::CLEANUP() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    setTranslation(translateBefore_);
    if (T* t = translator()) t->INITDATA();
}

}  // namespace tamo::app
