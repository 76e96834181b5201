/*
 * Lets the user choose what the schematic generator draws, remembers the choices and runs the
 * generation. Settings live in the defaults store of the application object, mostly under a prefix
 * built from the system's OZ, while the page templates come from an INI file. The output dialog
 * restores its controls from these settings, and on output it stores them again, copies them into
 * the shared OXDIAG and then runs the phases in a fixed order: data, line order, preparation,
 * drawing. Two smaller dialogs edit the wiring options and the page size; the first passes its
 * results on through the stored defaults alone, the second also writes them straight into the
 * OXDIAG.
 */
#include "boards/schematic/oxdiagoutdialog.h"

#include <QDialog>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "boards/schematic/oxdiag.h"
#include "boards/schematic/oxdiaglog.h"
#include "boards/schematic/oxdiagsort.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "platform/gui/controls.h"

namespace tamo::boards::schematic {

namespace {

// Null when there is no application object. The helpers below then fall back to the caller's
// default on reading and drop the value on writing.
app::OYDEFAULTS* diagDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

// A stored value as a number, whatever form the defaults file gave it.
double storedNumber(const Value& v) {
    // Logical values need their own branch: true becomes 1, so that the "!= 0" tests of the
    // callers work for them as for numbers. Anything else is parsed as text.
    if (v.isNumber()) return v.number();
    if (v.isLogical()) return v.logical() ? 1 : 0;
    return num::val(v.textOr());
}

constexpr const char* kProtoSection = "PROTO_DIAG";
constexpr int kMaxZones = 5;
// Stands in for the template's column count when PBSORT prepares the diagram, because the template
// is applied to the generator only in PBCAD.
constexpr int kSortColumnLimit = 1000;

// Switches are stored as the numbers 1 and 0, which diagDefault reads back for a test against 0.
Value flag(bool on) { return Value(on ? 1 : 0); }

bool checked(const gui::Dialog& d, const char* name) { return d.get<gui::Button>(name).isChecked(); }

// A stored position may no longer fit, for instance when the list has become shorter. Position 7
// in a list of 5 becomes 0, which the callers here treat as no selection.
void selectPosition(gui::ComboBox& list, int position) {
    list.setCurrentItemNo(position >= 1 && position <= list.itemCount() ? position : 0);
}

}  // namespace

double diagDefault(const std::string& key, double def) {
    app::OYDEFAULTS* d = diagDefaults();
    return d ? storedNumber(d->GETDEFAULT(key, Value(def))) : def;
}

// The store may hand back a number even where a text is wanted, so numbers are turned into their
// shortest text first.
std::string diagDefaultText(const std::string& key, const std::string& def) {
    app::OYDEFAULTS* d = diagDefaults();
    if (!d) return def;
    const Value v = d->GETDEFAULT(key, Value(def));
    return v.isNumber() ? num::shortestText(v.number()) : v.textOr();
}

void setDiagDefault(const std::string& key, const Value& value) {
    if (app::OYDEFAULTS* d = diagDefaults()) d->SETDEFAULT(key, value);
}

std::vector<std::string> diagPrototypes() {
    std::vector<std::string> names;
    app::OYINIFILE ini(app::masterDataFile("DWGMAN.INI"));
    for (const Value& v : ini.GETCOLLECTION(kProtoSection)) names.push_back(v.textOr());
    return names;
}

// The keys are made of the template name and a suffix, so a template "A" has its columns under
// "A_MAXCOL". A missing key gives 0 or false; the name is kept even when nothing is found for it.
OXDIAGPROTO diagPrototype(const std::string& name) {
    OXDIAGPROTO p;
    p.name = name;
    app::OYINIFILE ini(app::masterDataFile("DWGMAN.INI"));
    p.maxCols = ini.GETINTVALUE(kProtoSection, name + "_MAXCOL", 0);
    p.maxRows = ini.GETINTVALUE(kProtoSection, name + "_MAXROW", 0);
    p.offsetX = ini.GETFLOATVALUE(kProtoSection, name + "_OFFSETX", 0);
    p.offsetY = ini.GETFLOATVALUE(kProtoSection, name + "_OFFSETY", 0);
    p.paperSpace = ini.GETBOOLVALUE(kProtoSection, name + "_PSPACE", false);
    return p;
}

// Pairs each zone of the first system in the INI file with a property number counted up from its
// place: the first zone gets "0344", the fifth "0348". The limit of kMaxZones ends the count
// there. Without a first system the list is empty. The order of the zones therefore decides which
// property they stand for.
std::vector<std::pair<std::string, std::string>> diagZoneChoices() {
    std::vector<std::pair<std::string, std::string>> out;
    const classification::OYOSYSTEMS systems(app::masterDataFile("OXI.INI"));
    const auto building = systems.GETOSYSTEMBYINDEX(1);
    if (!building) return out;
    for (const std::string& zone : building->GETZONES()) {
        if (static_cast<int>(out.size()) == kMaxZones) break;
        out.emplace_back(zone, "034" + std::to_string(4 + out.size()));
    }
    return out;
}

// ---------------------------------------------------------------- output dialog

OXDIAGOUTDIALOG::OXDIAGOUTDIALOG(QWidget* owner, bool /*calledByCad*/, OXDIAG& diag,
                                 const classification::OYOSYSTEM& system, Steps steps)
    : OXDIAGOUTWIN(owner), diag_(diag), system_(system), steps_(std::move(steps)) {
    setClassName("OXDIAGOUTDIALOG");
    // Each step the caller left empty gets its standard action here, so the handlers below can
    // call all of them without a check. A caller can replace single steps and keep the rest.
    if (!steps_.initData) steps_.initData = [](OXDIAG& g) { return g.INITDATA(); };
    if (!steps_.prepareGen)
        steps_.prepareGen = [](OXDIAG& g, int depth, const OXDIAGOBJECTPTR& root, int limit) {
            return g.PREPAREGEN(depth, root, limit);
        };
    if (!steps_.gen)
        steps_.gen = [](OXDIAG& g, const classification::OYOSYSTEM& s, int depth, QWidget* owner,
                        const std::string& proto) { return g.GEN(s, depth, owner, proto); };
    // The end code of the sort dialog is the result; PBSORT takes 0 as confirmed and saves the
    // order only then.
    if (!steps_.sortDialog)
        steps_.sortDialog = [](QWidget* owner, OXDIAG& g) {
            OXDIAGSORTDIALOG dlg(owner, false, g._XOSORT);
            dlg.SHOW();
            return static_cast<int>(dlg.endCode());
        };
    if (!steps_.launchLog)
        steps_.launchLog = [](QWidget* owner) {
            OXDIAGLOG log(false);
            (void)log.LAUNCHDIALOG(owner, false);
        };

    // The error line has to be known before the first message call, which follows at once.
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    (void)diag_.DIAGS2LB(get<gui::ListBox>("LBUV"));
    // Set before any default is read, since the keys below start with it. For the system OZ "X"
    // the depth is kept under "oxDiag_X_Depth".
    prefix_ = "oxDiag_" + system_._XCOZ;

    // The two cumulated modes are stored as separate switches. Should both be set, the
    // whole-system one wins; with neither, the detailed output is chosen.
    if (diagDefault(prefix_ + "_Cum", 0) != 0)
        get<gui::Button>("RBCUM").setChecked(true);
    else if (diagDefault(prefix_ + "_CumZone", 0) != 0)
        get<gui::Button>("RBCUMZONE").setChecked(true);
    else
        get<gui::Button>("RBDETAILS").setChecked(true);

    fillZones();
    get<gui::Edit>("SLEDEPTH").setText(num::shortestText(diagDefault(prefix_ + "_Depth", OXDIAG::KMAXDEPTH)));

    const std::pair<const char*, int> texts[] = {{"CBTEXT1", OXDIAG::KATTRIBDESCR},
                                                 {"CBTEXT2", OXDIAG::KATTRIBOB},
                                                 {"CBTEXT3", OXDIAG::KATTRIBNONE},
                                                 {"CBTEXT4", OXDIAG::KATTRIBNONE}};
    // Each list must be filled before its stored constant can be selected. The key takes the digit
    // from the control name: "CBTEXT3" without its first six characters gives "_Text3". PBCAD
    // writes the same keys from its own loop, so both have to change together.
    for (const auto& [name, def] : texts) {
        auto& list = get<gui::ComboBox>(name);
        (void)diag_.ATTRIBS2LB(list);
        const std::string key = prefix_ + "_Text" + std::string(name).substr(6);
        (void)list.selectValue(std::to_string(static_cast<int>(diagDefault(key, def))));
    }
    get<gui::Button>("CBCABLENO").setChecked(diagDefault(prefix_ + "_CableNo", 1) != 0);
    get<gui::Button>("CBZONES").setChecked(diagDefault(prefix_ + "_Zones", 1) != 0);
    fillPrototypes();
    get<gui::Button>(diagDefault(prefix_ + "_Wiring", 0) != 0 ? "RBWIRING" : "RBSINGLELINE").setChecked(true);
    const int mode = static_cast<int>(diagDefault(prefix_ + "_CABLETEXTMODE", OXDIAG::KCABLETEXTONCHANGE));
    // A stored mode that is neither "on change" nor "none" falls to "always", the same fallback as
    // in cableTextMode.
    get<gui::Button>(mode == OXDIAG::KCABLETEXTONCHANGE ? "RBCABLEONCHANGE"
                     : mode == OXDIAG::KCABLETEXTNONE   ? "RBCABLENONE"
                                                        : "RBCABLEALWAYS")
        .setChecked(true);

    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    on("PBSORT", gui::Event::Clicked, [this] { PBSORT(); });
    on("PBWIRINGOPTIONS", gui::Event::Clicked, [this] { PBWIRINGOPTIONS(); });
    // Runs last because the enabled states depend on the radio buttons restored above. It also
    // replaces the depth text read earlier with the fixed maximum.
    MODECONTROLS();
}

void OXDIAGOUTDIALOG::fillZones() {
    auto& zones = get<gui::ComboBox>("LBZONES");
    zones.clear();
    for (const auto& [text, property] : diagZoneChoices()) zones.addItem(text, property);
    // The selection is stored as a 1-based position and not as the zone's text, so it follows the
    // order of the list.
    selectPosition(zones, static_cast<int>(diagDefault(prefix_ + "_CurrentZone", 1)));
}

void OXDIAGOUTDIALOG::fillPrototypes() {
    auto& protos = get<gui::ComboBox>("CBPROTO");
    protos.clear();
    for (const std::string& name : diagPrototypes()) protos.addItem(name, name);
    selectPosition(protos, static_cast<int>(diagDefault(prefix_ + "_PROTO", 1)));
}

// The list holds keys, which the generator turns into objects. Null means that nothing is
// selected.
OXDIAGOBJECTPTR OXDIAGOUTDIALOG::selectedRoot() const {
    const auto& lb = get<gui::ListBox>("LBUV");
    const int no = lb.currentItemNo();
    return no > 0 ? diag_.rootChoice(lb.itemValue(no)) : nullptr;
}

// Does no range check of its own; PBCAD runs CHECKINPUT first.
int OXDIAGOUTDIALOG::depthValue() const {
    return static_cast<int>(num::val(common::trimSpaces(get<gui::Edit>("SLEDEPTH").text())));
}

std::int16_t OXDIAGOUTDIALOG::cableTextMode() const {
    if (checked(*this, "RBCABLEONCHANGE")) return OXDIAG::KCABLETEXTONCHANGE;
    if (checked(*this, "RBCABLENONE")) return OXDIAG::KCABLETEXTNONE;
    return OXDIAG::KCABLETEXTALWAYS;
}

// ATTRIBS2LB fills the lists with attribute constants as item values, so the current value read as
// a number is the constant itself.
std::int16_t OXDIAGOUTDIALOG::comboConstant(const gui::ComboBox& list) {
    return static_cast<std::int16_t>(num::val(list.currentValue()));
}

// On a bad depth the message stays in the error line and the field gets the focus. A good one
// clears any older message.
bool OXDIAGOUTDIALOG::CHECKINPUT() {
    if (!app::CHECK_INTEGER_INPUT(get<gui::Edit>("SLEDEPTH").text(), 1, OXDIAG::KMAXDEPTH, false)) {
        ERRMSG("Ungültiger Wert für Diagrammtiefe (1-" + std::to_string(OXDIAG::KMAXDEPTH) + ").");
        get<gui::Edit>("SLEDEPTH").setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

// The depth is fixed: every schematic is drawn to the full depth.
void OXDIAGOUTDIALOG::MODECONTROLS() {
    auto& depth = get<gui::Edit>("SLEDEPTH");
    depth.setText(std::to_string(OXDIAG::KMAXDEPTH));
    depth.setEnabled(false);
    control("PBWIRINGOPTIONS")->setEnabled(checked(*this, "RBWIRING"));
    // Text, cable number and cable text choices are closed for both cumulated modes. The zones
    // switch is the exception: it stays open for output cumulated by zone.
    const bool cumulated = checked(*this, "RBCUM") || checked(*this, "RBCUMZONE");
    for (const char* name :
         {"CBTEXT1", "CBTEXT2", "CBTEXT3", "CBTEXT4", "CBCABLENO", "RBCABLEALWAYS", "RBCABLEONCHANGE", "RBCABLENONE"})
        control(name)->setEnabled(!cumulated);
    control("CBZONES")->setEnabled(!cumulated || checked(*this, "RBCUMZONE"));
}

// Cumulated output exists only for the whole system, so only the first
// entry (the root point) allows it.
void OXDIAGOUTDIALOG::LISTBOXSELECT() {
    // Position 0, with nothing selected, counts as the root entry too.
    const bool root = get<gui::ListBox>("LBUV").currentItemNo() <= 1;
    if (!root) {
        // The detailed mode is chosen before the cumulated buttons are closed; otherwise a
        // disabled button could stay checked and PBCAD would still read it.
        get<gui::Button>("RBDETAILS").setChecked(true);
        control("RBCUMZONE")->setEnabled(false);
        control("RBCUM")->setEnabled(false);
        // The text and cable controls depend on the mode just switched, so their states are worked
        // out again.
        MODECONTROLS();
    } else {
        control("RBCUMZONE")->setEnabled(true);
        control("RBCUM")->setEnabled(true);
    }
}

// The name prefix "RB" catches every radio button, so a new one needs no handler as long as its
// name follows this pattern. The base class sees the event first.
void OXDIAGOUTDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXDIAGOUTWIN::controlEvent(c, ev);
    if (ev == gui::Event::Clicked && c.name().rfind("RB", 0) == 0) MODECONTROLS();
    if (ev == gui::Event::SelectionChanged && c.name() == "LBUV") LISTBOXSELECT();
}

// Nothing is handed back here: the dialog stores its values under the same prefix, and PBCAD reads
// the ones it needs when it starts the output.
void OXDIAGOUTDIALOG::PBWIRINGOPTIONS() {
    OXWIRINGOPTIONSDIALOG dlg(window(), false, prefix_);
    dlg.SHOW();
}

// Prepares the diagram with the stored line order, lets the user change that order and saves it
// for the chosen root. The order has to be loaded before the preparation, and PBCAD loads it again
// under the same prefix and root.
void OXDIAGOUTDIALOG::PBSORT() {
    ERRMSG("Schema-Generierung Phase 1 ...");
    const OXDIAGOBJECTPTR root = selectedRoot();
    (void)diag_.LOADLINEORDER(prefix_, root);
    if (!steps_.prepareGen(diag_, depthValue(), root, kSortColumnLimit)) {
        ERRMSG(diag_._XCERRMSG, true);
        return;
    }
    CLEARERRMSG();
    // The && keeps a dialog left with another end code from saving anything; the message appears
    // only for a confirmed order that could not be written.
    if (steps_.sortDialog(window(), diag_) == 0 && !diag_.SAVELINEORDER(prefix_, root))
        ERRMSG("Die Linien-Sortierung konnte nicht gespeichert werden.");
}

// Stores the settings and fills the generator before the first phase runs, so the choices are
// remembered even if the generation fails. A bad depth returns before anything is stored.
void OXDIAGOUTDIALOG::PBCAD() {
    if (!CHECKINPUT()) return;
    if (QWidget* owner = ownerWindow()) (void)common::LTVBALWAYSONTOP(0, owner);

    const auto& zones = get<gui::ComboBox>("LBZONES");
    // Without a selected zone the property is empty.
    diag_._XCZONEPROP = zones.currentItemNo() > 0 ? zones.currentValue() : std::string();
    diag_._XLCUMZONE = checked(*this, "RBCUMZONE");
    diag_._XLCUM = checked(*this, "RBCUM");
    diag_._XISPLITUV = static_cast<int>(num::val(system_.GETAPPDATA("DIAG_SPLITUV")));

    const int depth = depthValue();
    setDiagDefault(prefix_ + "_CurrentZone", Value(zones.currentItemNo()));
    setDiagDefault(prefix_ + "_Depth", Value(depth));
    setDiagDefault(prefix_ + "_Cum", flag(diag_._XLCUM));
    setDiagDefault(prefix_ + "_CumZone", flag(diag_._XLCUMZONE));
    // Maps the number of a text list to its generator field, so i = 3 writes _XSITEXT3 and the key
    // "_Text3". The pointers must stay in the order of the controls.
    std::int16_t* const texts[] = {&diag_._XSITEXT1, &diag_._XSITEXT2, &diag_._XSITEXT3, &diag_._XSITEXT4};
    for (int i = 1; i <= 4; ++i) {
        const std::int16_t constant = comboConstant(get<gui::ComboBox>("CBTEXT" + std::to_string(i)));
        setDiagDefault(prefix_ + "_Text" + std::to_string(i), Value(constant));
        *texts[i - 1] = constant;
    }
    setDiagDefault(prefix_ + "_CableNo", flag(checked(*this, "CBCABLENO")));
    setDiagDefault(prefix_ + "_Zones", flag(checked(*this, "CBZONES")));
    const auto& protos = get<gui::ComboBox>("CBPROTO");
    setDiagDefault(prefix_ + "_PROTO", Value(protos.currentItemNo()));
    setDiagDefault(prefix_ + "_Wiring", flag(checked(*this, "RBWIRING")));
    diag_._XSICABLETEXTMODE = cableTextMode();
    setDiagDefault(prefix_ + "_CABLETEXTMODE", Value(diag_._XSICABLETEXTMODE));

    diag_._XLCABLENO = checked(*this, "CBCABLENO");
    diag_._XLZONES = checked(*this, "CBZONES");
    diag_._XLWIRING = checked(*this, "RBWIRING");
    // This switch and _XLSKIPNONEXTERN have no control in this dialog. They come from the defaults
    // written by the wiring options, so keys and default values must match the table kWiringKeys.
    diag_._XLADERCOLOR = diagDefault(prefix_ + "_Wiring_AderColor", 1) != 0;
    // With the scale off, CREATESCALA returns false and writes nothing.
    diag_._XLSCALA = false;
    diag_._XLSKIPNONEXTERN = diagDefault(prefix_ + "_Wiring_SkipNonExtern", 0) != 0;

    // An empty prototype list gives an empty name and zero limits.
    const OXDIAGPROTO proto = diagPrototype(protos.currentItemNo() > 0 ? protos.currentText() : std::string());
    diag_._XIMAXCOLS = proto.maxCols;
    diag_._XIMAXROWS = proto.maxRows;
    diag_._XCTEMPLATE = proto.name;
    diag_._XFTEMPLATEOFFSETX = proto.offsetX;
    diag_._XFTEMPLATEOFFSETY = proto.offsetY;
    diag_._XLPSPACE = proto.paperSpace;

    // A failing phase keeps its text in the status line and opens the log.
    ERRMSG("Schema-Generierung Phase 1 ...");
    bool ok = steps_.initData(diag_);
    if (ok) {
        // The root is looked up only after the data step, so it comes from the generator as that
        // step left it.
        const OXDIAGOBJECTPTR root = selectedRoot();
        (void)diag_.LOADLINEORDER(prefix_, root);
        ERRMSG("Schema-Generierung Phase 2 ...");
        // One column fewer than the template has: 12 template columns give a limit of 11.
        ok = steps_.prepareGen(diag_, depth, root, diag_._XIMAXCOLS - 1);
        if (ok) {
            // The order is only a preference: a failed write is logged, the drawing goes on.
            if (!diag_.SAVELINEORDER(prefix_, root) && diag_.log)
                (void)diag_.log->WRITELOG("Die Linien-Sortierung konnte nicht gespeichert werden.");
            ERRMSG("Schema-Generierung Phase 3 ...");
            ok = steps_.gen(diag_, system_, depth, window(), proto.name);
        }
    }
    if (!ok) {
        // The dialog stays open after a failure, so the user can change the settings and start
        // again. Only a complete run ends it, with code 0.
        steps_.launchLog(window());
        return;
    }
    CLEARERRMSG();
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- wiring options

namespace {

// One row ties a control to its stored key and default. Loading and saving both walk the same
// table, so a further option of a known kind needs just a row here.
struct WiringKey {
    const char* control;
    const char* key;  // per system when it starts with "_"
    const char* def;
};

// Check boxes and edits; the two radio pairs follow their first radio.
constexpr WiringKey kWiringKeys[] = {{"CBSKIPNONEXTERN", "_Wiring_SkipNonExtern", "0"},
                                     {"RBADERCOLOR", "_Wiring_AderColor", "1"},
                                     {"SLESHIELD", "Wiring_Descr_Shield", "shield"},
                                     {"RBZONE2", "Wiring_Zone_Always", "1"},
                                     {"CBHWGROUP", "Wiring_HWGroup", "0"},
                                     {"SLEPEDIST", "Wiring_Descr_PEDist", "PE"},
                                     {"SLEPESUB", "Wiring_Descr_PESub", "PE"}};

// "_Wiring_AderColor" becomes "oxDiag_X_Wiring_AderColor" for the prefix "oxDiag_X", while
// "Wiring_HWGroup" stays as it is and is shared by all systems.
std::string wiringKey(const std::string& prefix, const WiringKey& k) {
    return k.key[0] == '_' ? prefix + k.key : std::string(k.key);
}

// Knows exactly two pairs: any name but "RBADERCOLOR" gives "RBZONE1". A third radio pair in the
// table needs its own case here.
const char* otherRadio(const std::string& name) { return name == "RBADERCOLOR" ? "RBADERNR" : "RBZONE1"; }

}  // namespace

OXWIRINGOPTIONSDIALOG::OXWIRINGOPTIONSDIALOG(QWidget* owner, bool /*calledByCad*/, const std::string& keyPrefix)
    : OXWIRINGOPTIONSWIN(owner), prefix_(keyPrefix) {
    setClassName("OXWIRINGOPTIONSDIALOG");
    for (const WiringKey& k : kWiringKeys) {
        const std::string name = k.control;
        const std::string key = wiringKey(prefix_, k);
        // The start of the control name decides its kind: "SLE" is an edit, "RB" a radio button,
        // anything else a check box. PBOK relies on the same rule.
        if (name.rfind("SLE", 0) == 0) {
            get<gui::Edit>(name).setText(diagDefaultText(key, k.def));
        } else if (name.rfind("RB", 0) == 0) {
            const bool on = diagDefault(key, num::val(k.def)) != 0;
            // A stored 0 checks the partner button, so one of the pair is selected after loading
            // in either case.
            get<gui::Button>(on ? name : otherRadio(name)).setChecked(true);
        } else {
            get<gui::Button>(name).setChecked(diagDefault(key, num::val(k.def)) != 0);
        }
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Writes every row of the table, also those the user left alone, so the defaults shown become
// stored values. For a radio pair the state of the first button is enough, as the constructor
// derives the partner from it.
void OXWIRINGOPTIONSDIALOG::PBOK() {
    for (const WiringKey& k : kWiringKeys) {
        const std::string name = k.control;
        const std::string key = wiringKey(prefix_, k);
        if (name.rfind("SLE", 0) == 0)
            setDiagDefault(key, Value(common::trimSpaces(get<gui::Edit>(name).text())));
        else
            setDiagDefault(key, flag(get<gui::Button>(name).isChecked()));
    }
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- page set-up

OXDIAGPAGEDIALOG::OXDIAGPAGEDIALOG(QWidget* owner, bool /*calledByCad*/, OXDIAG& diag, const std::string& keyPrefix)
    : OXDIAGPAGEWIN(owner), diag_(diag), prefix_(keyPrefix) {
    setClassName("OXDIAGPAGEDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    // The stored size counts only when it is at least what the diagram needs: with a minimum of 12
    // rows a stored 8 opens as 12, a stored 20 stays 20.
    const int rows = std::max(diag_.GETMINROWS(), static_cast<int>(diagDefault(prefix_ + "_Rows", 0)));
    const int cols = std::max(diag_.GETMINCOLS(), static_cast<int>(diagDefault(prefix_ + "_Cols", 0)));
    get<gui::Edit>("SLEROWS").setText(std::to_string(rows));
    get<gui::Edit>("SLECOLS").setText(std::to_string(cols));
    on("PBFIT", gui::Event::Clicked, [this] { PBFIT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Changes the two fields only; nothing is stored or given to the generator until PBOK.
void OXDIAGPAGEDIALOG::PBFIT() {
    get<gui::Edit>("SLEROWS").setText(std::to_string(diag_.GETMINROWS()));
    get<gui::Edit>("SLECOLS").setText(std::to_string(diag_.GETMINCOLS()));
}

// Any input is taken; what is no number counts as 0.
void OXDIAGPAGEDIALOG::PBOK() {
    const int rows = static_cast<int>(num::val(common::trimSpaces(get<gui::Edit>("SLEROWS").text())));
    const int cols = static_cast<int>(num::val(common::trimSpaces(get<gui::Edit>("SLECOLS").text())));
    // The typed values are kept even when they are below the minimum; the constructor raises them
    // the next time the dialog opens.
    setDiagDefault(prefix_ + "_Rows", Value(rows));
    setDiagDefault(prefix_ + "_Cols", Value(cols));
    diag_._XIMAXROWS = rows;
    diag_._XIMAXCOLS = cols;
    ENDDIALOG(0);
}

}  // namespace tamo::boards::schematic
