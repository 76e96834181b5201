/*
 * Runs a lighting calculation window for one room. The constructor fills the controls from the
 * received parameters and the stored defaults, and from then on the control texts are the working
 * copy of the input. The calculation handlers check those texts through CHECKINPUT, turn them into
 * metres and numbers in input() and pass them to LITGCALC; the print handlers repeat their
 * calculation first and go on only if it succeeds. Lengths change form at the edges only: shown
 * text in the controls, stored form in the defaults, metres for the calculation. CLEANUP writes
 * the remembered fields back.
 */
#include "lighting/litgdialog.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "lighting/dialuxstf.h"
#include "lighting/dlxcfg.h"
#include "lighting/lightinglinks.h"
#include "lighting/oxdlx.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"

namespace tamo::lighting {

namespace {

// The one print hook of the program, created at first use. setLeuPrint fills it; while it is empty
// LEUPRINT shows a notice instead.
LeuPrint& leuPrint() {
    static LeuPrint print;
    return print;
}

// Width of one character in list-view columns.
constexpr int kLitgCharWidth = 9;

// One remembered field: the key in the defaults, its control and the value used when nothing is
// stored. With box set, the value is the number of the selected entry, not its text.
struct LitgDefault {
    const char* key;
    const char* control;
    const char* def;
    bool box;
};
// The constructor reaches the CB4 row by its index 7, so a row added or moved ahead of it must be
// matched there.
constexpr LitgDefault kLitgDefaults[] = {
    {"LITG_HEIGHT", "SLE3", "0.0", false},  {"LITG_ABH", "SLE4", "0.0", false},  {"LITG_ANZAHL", "SLE5", "1", false},
    {"LITG_LUX", "SLE7", "300", false},     {"LITG_REFLEX", "CB1", "1", true},   {"LITG_LICHTFARBE", "CB2", "1", true},
    {"LITG_LEUCHTENART", "CB3", "1", true}, {"LITG_BESTUECK", "CB4", "1", true},
};

// Null without an application object. The constructor then falls back to the table's values, and
// CLEANUP saves nothing.
app::OYDEFAULTS* litgDefaults() {
    auto* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

std::string litgMeasure(double value) { return common::trimSpaces(num::str(value, 5, 1)); }

// The room's lengths follow the edition's units as the other dialogs show
// them: the CAD side and the stored defaults hand over decimal feet in the US
// editions, shown as feet-inch text or, with the metric switch, as metres;
// elsewhere metres with one decimal.
bool litgPlainUnits() { return app::USUNITS::mode() == app::USUNITS::Mode::Plain; }

// Blank text passes through unconverted, so an empty field stays empty instead of turning into a
// length.
std::string litgShown(const std::string& stored) {
    if (litgPlainUnits() || common::trimSpaces(stored).empty()) return stored;
    return app::usUnits().STR2IMP(stored, std::nullopt, std::nullopt, true);
}

// A room length handed over by the CAD side or typed: in metres with one
// decimal, in the US editions as shown there.
std::string litgMeasureShown(const std::string& stored) {
    // Unlike litgShown this also reformats metres, so "5" becomes "5.0". CHECKINPUT calls it only
    // for text that is not blank, which keeps an empty suspension empty.
    return litgPlainUnits() ? litgMeasure(num::val(stored)) : litgShown(stored);
}

// A shown length as it is stored (decimal feet in the US editions).
std::string litgStored(const std::string& shown) {
    // The way back from litgShown. Metres and blank text are returned as they stand, spaces
    // included.
    const std::string t = common::trimSpaces(shown);
    return litgPlainUnits() || t.empty() ? shown : app::usUnits().STR2DEC(t);
}

// A shown length in metres, as the calculation takes it.
double litgMetres(const std::string& shown) {
    // Plain text is in metres already. In the other modes VAL reads the shown feet and FEET2METERS
    // converts them, so input() hands on metres in each edition.
    if (litgPlainUnits()) return num::val(shown);
    auto& units = app::usUnits();
    return units.FEET2METERS(units.VAL(common::trimSpaces(shown)));
}

// The measures whose text is a length: room height and suspension.
bool litgIsLength(const LitgDefault& d) { return std::string(d.control) == "SLE3" || std::string(d.control) == "SLE4"; }

}  // namespace

void setLeuPrint(LeuPrint print) { leuPrint() = std::move(print); }

// Passes on the hook's own result; false also means that no hook is installed.
bool LEUPRINT(const LEUPRINTARGS& args) {
    if (leuPrint()) return leuPrint()(args);
    app::NOTIMPLEMENTED(app::OYPARENTWINDOW());
    return false;
}

// Parameters are read by position: room length, room width, room name. A missing length counts as
// "0" and a missing name is empty.
LITGDIALOG::LITGDIALOG(QWidget* owner, bool calledByCad, const std::string& masterDir)
    : LITGWIN(owner, calledByCad), masterDir_(masterDir) {
    setClassName("LITGDIALOG");
    setErrorLine(control("ERRMSG"));
    auto* dm = objects::docManager();
    if (dm && dm->_XODOC) _XOSETTINGS = dm->_XODOC->GETSETTINGSOBJECT(true, window());
    if (!_XOSETTINGS) control("PBLEVEL")->disable();
    const auto& p = receivedParameters();
    setText("SLE1", litgMeasureShown(p.size() > 0 ? p[0] : std::string("0")));
    setText("SLE2", litgMeasureShown(p.size() > 1 ? p[1] : std::string("0")));
    _XCROOM = p.size() > 2 ? p[2] : std::string();
    // Fills two parallel lists: _XABESTUECK[i] holds the equipment texts for the code _XAKURZ[i].
    // On failure the constructor leaves with empty boxes and no handlers connected, so the caller
    // has to look at _XSIRC before showing the dialog.
    if (!LITGGETBESTUECK(_XAKURZ, _XABESTUECK, masterDir_)) {
        _XSIRC = -1;
        return;
    }
    for (const char* label : {"FT1", "FT2", "FT3", "FT4"})
        control(label)->setCaption(app::usUnits().UNITCAPTION(control(label)->caption()));
    // Translated first: the room name is no term of the table.
    TRANSLATE();
    setCaption(caption() + "  [" + app::_T("Raum: ") + _XCROOM + "]");
    setOwnCaption(true);

    // Each entry carries a value beside its shown text. FILLBESTUECK and input() read the value of
    // CB3 and CB2, while CB1 and the luminaire type go to the calculation by position, so the
    // order of those lists matters too.
    for (const char* name : {"CB1", "CB2", "CB3"}) {
        auto& box = get<gui::ComboBox>(name);
        for (const auto& [shown, value] : LITGVALUELIST(name)) box.addItem(litgShownItem(shown), value);
    }
    auto* defaults = litgDefaults();
    // A default may come back as a number instead of text; it is then written without decimals, so
    // 2 gives "2".
    auto stored = [&](const LitgDefault& d) {
        if (!defaults) return std::string(d.def);
        const Value v = defaults->GETDEFAULT(d.key, Value(std::string(d.def)));
        return v.isText() ? v.text() : num::toText(v.number(), 0);
    };
    for (const auto& d : kLitgDefaults) {
        if (!d.box) {
            setText(d.control, litgIsLength(d) ? litgShown(stored(d)) : stored(d));
        } else if (std::string(d.control) != "CB4") {
            get<gui::ComboBox>(d.control).setCurrentItemNo(static_cast<int>(num::val(stored(d))));
        }
    }
    // CB4 gets its entries from the CB3 choice restored just above, and filling selects entry 1.
    // The stored CB4 position can therefore be set only after this call.
    FILLBESTUECK();
    get<gui::ComboBox>("CB4").setCurrentItemNo(static_cast<int>(num::val(stored(kLitgDefaults[7]))));

    auto& lv = get<gui::ListView>("LVSOLL");
    // The column names are the keys under which PB3 files its row texts; a name changed here must
    // change there as well.
    lv.addColumn({"LITG_BEST", app::_T("Bestückung"), 10 * kLitgCharWidth, 0});
    lv.addColumn({"LITG_LM", app::_T("Lichtstrom [lm]"), 10 * kLitgCharWidth, 1});
    lv.addColumn({"LITG_ETA_R", app::_T("eta-R"), 6 * kLitgCharWidth, 1});
    lv.addColumn({"LITG_ETA_LB", app::_T("eta-LB"), 6 * kLitgCharWidth, 1});
    lv.addColumn({"LITG_ANZAHL", app::_T("Soll-Anzahl"), 10 * kLitgCharWidth, 1});

    // Printing needs a result, so PB1 and PB3 release these two buttons once their calculation has
    // succeeded.
    control("PB2")->disable();
    control("PB4")->disable();
    if (GETDIALUXPATH(false).empty()) control("PBDLX")->disable();
    CLEARERRMSG();

    on("PB1", gui::Event::Clicked, [this] { PB1(); });
    on("PB2", gui::Event::Clicked, [this] { PB2(); });
    on("PB3", gui::Event::Clicked, [this] { PB3(); });
    on("PB4", gui::Event::Clicked, [this] { PB4(); });
    on("PB5", gui::Event::Clicked, [this] { PB5(); });
    on("PB6", gui::Event::Clicked, [this] { PB6(); });
    on("PB7", gui::Event::Clicked, [this] { PB7(); });
    on("PBLEVEL", gui::Event::Clicked, [this] { PBLEVEL(); });
    on("PBDLXCFG", gui::Event::Clicked, [this] { PBDLXCFG(); });
    on("PBDLX", gui::Event::Clicked, [this] { PBDLX(); });
    // Each change of luminaire type rebuilds CB4 and puts it back to its first entry.
    on("CB3", gui::Event::SelectionChanged, [this] { FILLBESTUECK(); });
    const char* measures[] = {"SLE1", "SLE2", "SLE3", "SLE4"};
    // The captured index becomes the field number 1 to 4 of CHECKINPUT. SLE5 and SLE7 have no
    // check on leaving the field; they are tested when a calculation starts.
    for (int i = 0; i < 4; ++i) on(measures[i], gui::Event::FocusOut, [this, i] { CHECKINPUT(i + 1); });
}

std::string LITGDIALOG::text(const char* name) const { return control(name)->caption(); }
void LITGDIALOG::setText(const char* name, const std::string& value) { control(name)->setCaption(value); }
int LITGDIALOG::position(const char* box) const { return get<gui::ComboBox>(box).currentItemNo(); }

// Appends the equipment of each row whose code equals the CB3 value. Without a match CB4 stays
// empty, and input() then works on an empty equipment text.
void LITGDIALOG::FILLBESTUECK() {
    auto& box = get<gui::ComboBox>("CB4");
    box.clear();
    const std::string code = get<gui::ComboBox>("CB3").currentValue();
    for (std::size_t i = 0; i < _XAKURZ.size(); ++i)
        if (_XAKURZ[i] == code)
            for (const auto& e : _XABESTUECK[i]) box.addItem(e);
    if (box.itemCount() > 0) box.setCurrentItemNo(1);
}

// A field of 1 to 4 tests that one length, rewrites it in the shown form and clears the message.
// Other values test all four lengths without rewriting them, -1 adding the luminaire count and -2
// the target value; the first failure gets the focus.
bool LITGDIALOG::CHECKINPUT(int field) {
    struct Check {
        const char* control;
        double min, max;
        bool empty, integer;
        const char* message;
    };
    // The order is fixed: rows 0 to 3 belong to the fields 1 to 4, and the loop below picks rows 4
    // and 5 by index. Only the suspension, SLE4, may be empty or 0.
    const Check checks[] = {
        {"SLE1", 0.1, 999.9, false, false, "Ungültiger Wert für Raumlänge [m]."},
        {"SLE2", 0.1, 999.9, false, false, "Ungültiger Wert für Raumbreite [m]."},
        {"SLE3", 0.1, 999.9, false, false, "Ungültiger Wert für Raumhöhe [m]."},
        {"SLE4", 0.0, 999.9, true, false, "Ungültiger Wert für Leuchtenabhängung [m]."},
        {"SLE5", 1, 999, false, true, "Ungültiger Wert für Anzahl Leuchten."},
        {"SLE7", 1, 9999, false, true, "Ungültiger Wert für Soll-Wert [lx]."},
    };
    auto passes = [&](const Check& c) {
        const std::string t = common::trimSpaces(text(c.control));
        return c.integer ? app::CHECK_INTEGER_INPUT(t, static_cast<int>(c.min), static_cast<int>(c.max), c.empty)
                         : app::CHECK_REAL_INPUT(t, c.min, c.max, c.empty, true);
    };
    if (field >= 1 && field <= 4) {
        const Check& c = checks[field - 1];
        if (!passes(c)) {
            ERRMSG(app::usUnits().UNITCAPTION(c.message), true);
            return false;
        }
        const std::string t = common::trimSpaces(text(c.control));
        // Going through the stored form and back gives typed text one uniform look; in metres "3"
        // becomes "3.0".
        if (!t.empty()) setText(c.control, litgMeasureShown(litgStored(t)));
        CLEARERRMSG();
        return true;
    }
    // With -1 this tests rows 0 to 4, with -2 rows 0 to 3 and 5, so a wrong target value does not
    // block the actual calculation, nor a wrong count the target calculation.
    for (int i = 0; i < 6; ++i) {
        if (i == 4 && field != -1) continue;
        if (i == 5 && field != -2) continue;
        if (!passes(checks[i])) {
            ERRMSG(app::usUnits().UNITCAPTION(checks[i].message), true);
            control(checks[i].control)->setFocus();
            return false;
        }
    }
    return true;
}

// Reads the controls without testing them; PB1 and PB3 run CHECKINPUT first.
LITGINPUT LITGDIALOG::input() const {
    LITGINPUT in;
    in.length = litgMetres(text("SLE1"));
    in.width = litgMetres(text("SLE2"));
    in.height = litgMetres(text("SLE3"));
    in.suspension = litgMetres(text("SLE4"));
    in.reflectance = position("CB1");
    in.colour = static_cast<int>(num::val(get<gui::ComboBox>("CB2").currentValue()));
    in.luminaireType = position("CB3");
    const std::string equipment = get<gui::ComboBox>("CB4").currentText();
    // The equipment text is read by column: lamps from the first two characters, watts from the
    // three starting at index 4. A text such as "2 x 58" gives 2 lamps and 58 watts. The length
    // test matters because substr throws when its start lies beyond the end.
    in.lamps = static_cast<int>(num::val(equipment.substr(0, 2)));
    in.watt = static_cast<int>(num::val(equipment.size() > 4 ? equipment.substr(4, 3) : std::string()));
    in.count = static_cast<int>(num::val(text("SLE5")));
    in.target = static_cast<int>(num::val(text("SLE7")));
    return in;
}

// Calculates the actual value for the entered number of luminaires. A failed check returns before
// CLEARERRMSG, so its message stays on show.
bool LITGDIALOG::PB1() {
    ERRMSG("Ist-Berechnung ...", true);
    if (!CHECKINPUT(-1)) return false;
    double k = 0;
    std::vector<std::string> results;
    // An empty result list counts as failure, since front() below needs at least one element.
    const bool ok = LITGCALC(input(), k, results, 1, nullptr, masterDir_) && !results.empty();
    // A failed calculation blanks both results, so no value from earlier input remains beside the
    // new one.
    setText("ISTWERT", ok ? common::trimSpaces(results.front()) : std::string());
    setText("INDEXK", ok ? common::trimSpaces(num::str(k, 10, 2)) : std::string());
    control("PB2")->setEnabled(ok);
    CLEARERRMSG();
    return ok;
}

// Calculates the target side. LITGCALC delivers both the table rows for the list and the texts
// that PB4 prints as proposals.
bool LITGDIALOG::PB3() {
    ERRMSG("Soll-Berechnung ...", true);
    if (!CHECKINPUT(-2)) return false;
    double k = 0;
    std::vector<std::string> results;
    std::vector<LITGROW> rows;
    const bool ok = LITGCALC(input(), k, results, 2, &rows, masterDir_);
    auto& lv = get<gui::ListView>("LVSOLL");
    // Emptied first, or each further calculation would add its rows below the old ones.
    lv.deleteAll();
    const char* keys[] = {"LITG_BEST", "LITG_LM", "LITG_ETA_R", "LITG_ETA_LB", "LITG_ANZAHL"};
    for (const auto& r : rows) {
        gui::ListViewItem item;
        // The keys follow the order of the five texts in a LITGROW.
        for (int i = 0; i < 5; ++i) item.texts[keys[i]] = r[static_cast<std::size_t>(i)];
        lv.addItem(item);
    }
    if (ok) _XAPROPOSALS = results;
    setText("INDEXK", ok ? common::trimSpaces(num::str(k, 10, 2)) : std::string());
    control("PB4")->setEnabled(ok);
    CLEARERRMSG();
    return ok;
}

// Calculates again before printing, so the printed result belongs to the fields as they stand now,
// even if they were edited since the last calculation.
void LITGDIALOG::PB2() {
    if (!PB1()) return;
    LEUPRINTARGS a;
    // Kind 1 carries the luminaire count, equipment and actual value; kind 2 in PB4 carries the
    // target value and the proposals instead.
    a.kind = 1;
    a.room = _XCROOM, a.length = text("SLE1"), a.width = text("SLE2"), a.height = text("SLE3");
    a.roomIndex = text("INDEXK"), a.suspension = text("SLE4");
    a.reflectance = get<gui::ComboBox>("CB1").currentText();
    a.colour = get<gui::ComboBox>("CB2").currentText();
    a.luminaireType = get<gui::ComboBox>("CB3").currentText();
    a.count = text("SLE5"), a.equipment = get<gui::ComboBox>("CB4").currentText(), a.actual = text("ISTWERT");
    LEUPRINT(a);
}

void LITGDIALOG::PB4() {
    // PB3 returns true only after renewing _XAPROPOSALS, so the print never takes proposals from
    // an earlier run.
    if (!PB3()) return;
    LEUPRINTARGS a;
    a.kind = 2;
    a.room = _XCROOM, a.length = text("SLE1"), a.width = text("SLE2"), a.height = text("SLE3");
    a.roomIndex = text("INDEXK"), a.suspension = text("SLE4");
    a.reflectance = get<gui::ComboBox>("CB1").currentText();
    a.colour = get<gui::ComboBox>("CB2").currentText();
    a.luminaireType = get<gui::ComboBox>("CB3").currentText();
    a.target = text("SLE7"), a.proposals = _XAPROPOSALS;
    LEUPRINT(a);
}

void LITGDIALOG::PB5() { app::showLaterDialog("TEXTSYSDIALOG", app::handleOf(window())); }
void LITGDIALOG::PB6() { app::showLaterDialog("PRINTSETUPDIALOG", app::handleOf(window())); }
void LITGDIALOG::PB7() { ENDDIALOG(0); }

// Offers the current room height to the height dialog. SLE3 changes only if that dialog ends with
// status 0 and returns _XCHEIGHT.
void LITGDIALOG::PBLEVEL() {
    const auto out = app::showLaterDialog("OXHEIGHTDIALOG", app::handleOf(window()), {Value(text("SLE3"))});
    if (!out || out->status != 0) return;
    const auto it = out->results.find("_XCHEIGHT");
    if (it != out->results.end()) setText("SLE3", it->second.textOr());
}

void LITGDIALOG::PBDLXCFG() {
    DLXCFGDIALOG cfg(window(), nullptr);
    cfg.SHOW();
    // The configuration may have set or removed the DIALux path, so the test from the constructor
    // is repeated.
    control("PBDLX")->setEnabled(!GETDIALUXPATH(false).empty());
}

void LITGDIALOG::PBDLX() {
    OXDLX dlx;
    if (!_XCROOM.empty()) dlx.SETEXPORTDEFAULTFILE(app::currentProjectDirectory() + "/" + _XCROOM + ".STF");
    gui::FileDialogOptions opt;
    opt.caption = app::_T("DIALux-Projektdatei angeben");
    opt.filters = {{app::_T("DIALux-Projektdateien (STF)"), "*.STF"}};
    opt.initialDir = dlx._XCEXPORTDIR;
    opt.fileName = dlx._XCEXPORTFILENAME;
    opt.overwritePrompt = true;
    opt.fileMustExist = false;
    const std::string file = gui::saveFileDialog(window(), opt);
    if (file.empty()) return;
    const std::string length = common::trimSpaces(text("SLE1")), width = common::trimSpaces(text("SLE2"));
    // The rectangle starts at the origin and runs along the length first. For 5.0 by 4.0 the
    // corners are "0.0 0.0", "5.0 0.0", "5.0 4.0" and "0.0 4.0".
    const std::vector<std::string> corners = {"0.0 0.0", length + " 0.0", length + " " + width, "0.0 " + width};
    if (!DIALUXEXPORT(file, _XCROOM, corners, 0, 0, text("SLE3"), true)) {
        app::NOTSAVED(app::handleOf(window()), file);
        return;
    }
    // Reached only after the export succeeded, so DIALux is not started on a file that failed to
    // be written.
    LAUNCHDIALUX(file, false);
}

// Stores boxes as positions and lengths in their stored form, the reverse of the constructor. Room
// length, width and name are left out because they arrive as parameters each time.
void LITGDIALOG::CLEANUP() {
    auto* defaults = litgDefaults();
    if (!defaults) return;
    for (const auto& d : kLitgDefaults) {
        const std::string value = d.box             ? std::to_string(position(d.control))
                                  : litgIsLength(d) ? litgStored(text(d.control))
                                                    : text(d.control);
        defaults->SETDEFAULT(d.key, Value(value));
    }
}

// The factory ignores its argument and builds the dialog without owner, marked as called by the
// CAD side and with the default master directory.
void installLitgDialog() {
    cadlink::registerDialogClass(
        "LITGDIALOG", [](const std::optional<Value>&) { return std::make_unique<LITGDIALOG>(nullptr, true); });
}

}  // namespace tamo::lighting
