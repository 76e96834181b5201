/*
 * Runs the dialog in which each imported luminaire gets a library symbol. The constructor builds
 * one matching object over the luminaire list, fills the list view from it and loads the saved
 * import options. Selection changes set the current luminaire, and the pick and delete buttons
 * change its symbol and refill the list. OK stores the options and matches, asks for layers,
 * writes the results and may then update the library sub-types. Status -1 marks a dialog whose
 * setup failed, so the event code checks for it before it touches the list.
 */
#include "lighting/dialuxmatchsym.h"

#include <any>

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"

#include "app/tables/oopendbf.h"
#include "app/ui/oxlv.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "objects/udaset.h"
#include "platform/gui/controls.h"
#include "symbols/oxsl.h"
#include "symbols/symlinks.h"
#include "symbols/symutil.h"

namespace tamo::lighting {

namespace {

using common::trimSpaces;

// The import options: key, check box, default.
struct MatchOption {
    const char* key;
    const char* box;
    bool def;
};
// The constructor loads through this table, but PBOK stores each key by name under its own
// conditions, so a new row also needs a line there.
constexpr MatchOption kMatchOptions[] = {
    {"LIGHTING_IMPORT_2D", "CB2D", false},    {"LIGHTING_IMPORT_3D", "CB3D", true},
    {"LIGHTING_IMPORT_LOAD", "CBLOAD", true}, {"LIGHTING_IMPORT_SUBTYPE", "CBSUBTYPE", true},
    {"LIGHTING_IMPORT_DXF", "CBDXF", true},   {"LIGHTING_IMPORT_IES", "CBIES", true},
};

// Accepts a stored logical, number or text, so 1.0, true and the text "1" all check the box. A
// value of another type falls back to the default.
bool matchDefault(const char* key, bool def) {
    const Value v = symbols::symbolSettings().GETDEFAULT(key, Value(def ? 1.0 : 0.0));
    if (v.isLogical()) return v.logical();
    if (v.isNumber()) return v.number() != 0;
    if (v.isText()) return num::val(v.text()) != 0;
    return def;
}

void storeMatchDefault(const char* key, bool on) { symbols::symbolSettings().SETDEFAULT(key, Value(on ? 1.0 : 0.0)); }

// The pointer form of any_cast gives null instead of throwing, so a missing row, an empty value
// and a value of another type all end as "no luminaire".
DIALUXSYMPTR luminaireOfRow(const gui::ListView& lv, int row) {
    const gui::ListViewItem* item = lv.itemRef(row);
    if (!item || !item->value.has_value()) return nullptr;
    if (const auto* p = std::any_cast<DIALUXSYMPTR>(&item->value)) return *p;
    return nullptr;
}

// Writes only to attributes the list already holds. An empty or unknown name is ignored, which
// lets a UDA set leave out attributes.
void setUdaValue(objects::UDAS& list, const std::string& name, const std::string& value) {
    if (name.empty()) return;
    if (auto uda = list.SEEKATT(name)) uda->_XCVALUE = value;
}

}  // namespace

DIALUXMATCHSYMDIALOG::DIALUXMATCHSYMDIALOG(const DIALUXMATCHOWNER* owner, bool calledByCad,
                                           std::vector<DIALUXSYMPTR> luminaires, std::string isolines,
                                           std::string schedule)
    : DIALUXMATCHSYMWIN(owner ? owner->ownerWindow() : nullptr, calledByCad),
      _XALUMS(std::move(luminaires)),
      _XCISOLINES(std::move(isolines)),
      _XCSCHEDULE(std::move(schedule)),
      owner_(owner) {
    setClassName("DIALUXMATCHSYMDIALOG");
    const auto* setup = app::appObject();
    const bool uk = setup && setup->_XLUK;
    if (relux() && !uk) {
        std::string text = caption();
        if (auto at = text.find("DiaLux"); at != std::string::npos) text.replace(at, 6, "RELUX");
        setCaption(text);
    }
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();

    // Built from the member, since the constructor's parameter has already been moved from.
    _XOMATCH = std::make_unique<DLXMATCHSYM>(_XALUMS, relux());
    if (_XOMATCH->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    auto& lv = adopt<app::OXLV>("LVDLX");
    _XOMATCH->SETUPLV(lv, relux());
    // Room for the 40 x 40 pictures and for whole symbol numbers.
    lv.setColumnWidth("SYM_SLD", 48);
    lv.setColumnWidth("SYM_NR", 14 * symbols::util::kCharWidth);
    _XOMATCH->LEUCHTEN2LV(lv, 1);
    SETCURRENT();
    MODECONTROLS();

    // Must come before the managed check below, which unchecks the sub-type box again whatever was
    // stored.
    for (const auto& o : kMatchOptions) get<gui::Button>(o.box).setChecked(matchDefault(o.key, o.def));
    managed_ = app::CHECK_MANAGED_WORKSPACE(true);
    if (managed_) {
        // The library's sub-types are not ours to change in a managed workspace.
        get<gui::Button>("CBSUBTYPE").setChecked(false);
        control("CBSUBTYPE")->setEnabled(false);
    }
    auto& dxf = get<gui::Button>("CBDXF");
    if (_XCISOLINES != "NONE" || luxoma()) {
        dxf.setEnabled(true);
        if (luxoma()) dxf.setCaption("Import CalcZones");
    } else {
        // The box may stay checked while disabled. That is harmless, as PBOK then passes on "NONE"
        // either way.
        dxf.setEnabled(false);
    }
    control("CBIES")->setEnabled(luxoma());

    on("PBPICK", gui::Event::Clicked, [this] { PBPICK(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void DIALUXMATCHSYMDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    DIALUXMATCHSYMWIN::controlEvent(c, ev);
    if (_XSIRC == -1) return;
    // Keyboard moves arrive as selection changes.
    if (c.name() == "LVDLX" && ev == gui::Event::SelectionChanged) DISPATCHLVS(c.name());
}

void DIALUXMATCHSYMDIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName != "LVDLX" || _XSIRC == -1) return;
    SETCURRENT();
    MODECONTROLS();
}

void DIALUXMATCHSYMDIALOG::SETCURRENT() {
    const auto& lv = get<gui::ListView>("LVDLX");
    const auto rows = lv.selectedItems();
    // With no row or several rows selected there is no current luminaire, and MODECONTROLS
    // disables both buttons.
    _XOCURRENT = rows.size() == 1 ? luminaireOfRow(lv, rows.front()) : nullptr;
}

void DIALUXMATCHSYMDIALOG::MODECONTROLS() {
    const bool one = _XOCURRENT != nullptr;
    control("PBPICK")->setEnabled(one);
    control("PBDEL")->setEnabled(one);
}

// Finds the row by pointer identity, not by content, so two luminaires with equal data stay
// distinct. Rows count from 1, which is also the fallback.
int DIALUXMATCHSYMDIALOG::currentRow() const {
    const auto& lv = get<gui::ListView>("LVDLX");
    for (int i = 1; i <= lv.itemCount(); ++i)
        if (luminaireOfRow(lv, i) == _XOCURRENT) return i;
    return 1;
}

bool DIALUXMATCHSYMDIALOG::checked(const char* name) const { return get<gui::Button>(name).isChecked(); }

void DIALUXMATCHSYMDIALOG::PBPICK() {
    if (!_XOCURRENT) return;
    // Stays empty when the luminaire has no symbol yet, so the chooser gets no starting symbol.
    Value start;
    if (const auto& sym = _XOCURRENT->_XOSYM) {
        const std::string oz = trimSpaces(sym->_XCOZ);
        // The chooser opens on the type last chosen for this symbol.
        symbols::symbolSettings().SETDEFAULT("SYMPOS_SUBTYPE_" + oz, Value(sym->_XCTYPEOZ));
        start = Value(oz);
    }
    // Not called by CAD, the lighting exchange's application, no layer question
    // (the layers are asked on OK, once per luminaire).
    const auto outcome = app::showLaterDialog(
        "OXSLPICKDIALOG", app::handleOf(window()),
        {Value(false), Value(std::string(objects::OXI::KAPPDIALUX)), start, Value(true)});
    // A cancelled chooser, or one that returns no symbol, leaves the present assignment untouched.
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XOSYM");
    if (it == outcome->results.end()) return;
    auto sym = it->second.objectAs<symbols::OXSLSYM>();
    if (!sym) return;
    sym->SETTYPEATTTRIBS(_XOMATCH->_XOSL);
    _XOCURRENT->_XOSYM = sym;
    // Looked up before the refill, because SETCURRENT afterwards replaces the current luminaire
    // with whatever the list has selected.
    const int row = currentRow();
    _XOMATCH->LEUCHTEN2LV(get<gui::ListView>("LVDLX"), row);
    SETCURRENT();
    MODECONTROLS();
}

void DIALUXMATCHSYMDIALOG::PBDEL() {
    if (!_XOCURRENT) return;
    // Drops only the symbol. The luminaire stays in the list, and UPDATESUBTYPE skips it as long
    // as it has none.
    _XOCURRENT->_XOSYM.reset();
    const int row = currentRow();
    _XOMATCH->LEUCHTEN2LV(get<gui::ListView>("LVDLX"), row);
    SETCURRENT();
    MODECONTROLS();
}

void DIALUXMATCHSYMDIALOG::PBOK() {
    CLEARERRMSG();
    // Options are stored first, so they are kept even when a later step returns early and leaves
    // the dialog open.
    storeMatchDefault("LIGHTING_IMPORT_2D", checked("CB2D"));
    storeMatchDefault("LIGHTING_IMPORT_3D", checked("CB3D"));
    storeMatchDefault("LIGHTING_IMPORT_LOAD", checked("CBLOAD"));
    storeMatchDefault("LIGHTING_IMPORT_IES", checked("CBIES"));
    // In a managed workspace the box was forced off; storing that would overwrite the user's own
    // choice.
    if (!managed_) storeMatchDefault("LIGHTING_IMPORT_SUBTYPE", checked("CBSUBTYPE"));
    if (_XCISOLINES != "NONE") storeMatchDefault("LIGHTING_IMPORT_DXF", checked("CBDXF"));

    // Stored before the layer question: a cancelled question keeps them. A
    // row not stored keeps the dialog open.
    if (!_XOMATCH->SAVE2DB()) {
        app::NOTSAVED(app::handleOf(window()), _XOMATCH->_XODB ? _XOMATCH->_XODB->path() : _XOMATCH->_XCBASENAME);
        return;
    }
    if (!_XOMATCH->GETLAYER(get<gui::ListView>("LVDLX"))) return;

    std::string isolines = _XCISOLINES;
    // The order matters: with the box off the text becomes "NONE", but for Luxoma the next line
    // replaces it with "0". With the box on, Luxoma passes "1" and the others the original text.
    if (!checked("CBDXF")) isolines = "NONE";
    if (luxoma()) isolines = checked("CBDXF") ? "1" : "0";
    if (!_XOMATCH->WRITERESULTS(window(), _XALUMS, checked("CB2D"), checked("CB3D"), checked("CBLOAD"), isolines,
                                checked("CBIES"), luxoma())) {
        ERRMSG("Keine Symbolverknüpfungen.");
        return;
    }
    _XARESULTS = _XOMATCH->_XARESULTS;
    if (checked("CBSUBTYPE")) UPDATESUBTYPE(_XCSCHEDULE);
    _XSIRC = 0;
    ENDDIALOG(0);
}

// Reuses one attribute set for all luminaires: reset, fill, then serialize into the sub-type.
// Returns false with nothing changed when the library, its types or the lighting set is missing.
bool DIALUXMATCHSYMDIALOG::UPDATESUBTYPE(const std::string& schedule) {
    symbols::OXSL* lib = _XOMATCH ? _XOMATCH->_XOSL : nullptr;
    if (!lib || !lib->_XOTYPES) return false;
    const std::string udaFile = symbols::util::joinPath(symbols::symbolSettings().masterDataDirectory(), "UDA.INI");
    objects::UDAS definitions("UDA", udaFile);
    objects::UDASETS sets(definitions, udaFile);
    const std::string setName = definitions._XCLIGHTING_UDASET;
    const objects::UDASETPTR set = sets.GETSETBYNAME(setName);
    if (!set || !set->_XOUDAS) return false;
    objects::UDAS& atts = *set->_XOUDAS;
    // Both attributes must be added here, since setUdaValue in the loop writes only to existing
    // ones.
    atts.ADDATTRIB(std::make_shared<objects::UDA>("INT_UDASET", setName));
    atts.ADDATTRIB(std::make_shared<objects::UDA>("INT_VIS", ""));

    bool changed = false;
    for (const auto& lum : _XALUMS) {
        if (!lum || !lum->_XOSYM) continue;
        const std::string typeOz = trimSpaces(lum->_XOSYM->_XCTYPEOZ);
        // A symbol without a type has no sub-type to update. If two luminaires share a sub-type,
        // the later one's values remain.
        if (typeOz.empty()) continue;
        const auto item = lib->_XOTYPES->SEEKOB(typeOz);
        if (!item) continue;
        // With the box off, the sub-type keeps the load it had.
        if (checked("CBLOAD")) item->_XCMACRO = trimSpaces(num::str(lum->_XFLOAD, 20, 2));
        // Keeps values of the previous luminaire from carrying over into this one.
        atts.RESETVALUES();
        setUdaValue(atts, "INT_UDASET", setName);
        setUdaValue(atts, "INT_VIS", checked("CB3D") ? lum->BUILDVISSTRING() : std::string("LI"));
        // The suffix is a backslash followed by the letter n, two characters and not a line break.
        // Manufacturer M with order number 123 gives M\n123\n in the product attribute.
        setUdaValue(atts, definitions._XCLIGHTING_UDADESCR, lum->_XCLONGDESCR + "\\n");
        setUdaValue(atts, definitions._XCLIGHTING_UDAPRODUCT, lum->_XCMAN + "\\n" + lum->_XCORDERNR + "\\n");
        if (luxoma()) {
            setUdaValue(atts, definitions._XCLIGHTING_UDAIES, checked("CBIES") ? lum->_XCIES : std::string());
            setUdaValue(atts, definitions._XCLIGHTING_UDASCHEDULE, schedule);
            setUdaValue(atts, definitions._XCLIGHTING_UDASCHEDULE_INDEX, lum->_XCLUM);
        }
        // A fresh carrier for each luminaire, needed only to turn the attributes into the property
        // text stored in the sub-type.
        objects::OXIOBJECT carrier;
        atts.SAVE2OBJECT(carrier);
        item->_XUDATA = Value(carrier.CPROPS());
        item->_XCDESCR = lum->_XCMAN + " " + lum->_XCORDERNR;
        changed = true;
    }
    // The luminaires are imported either way; the box names the sub-types not stored.
    if (changed && !lib->_XOTYPES->SAVE2DB())
        return app::NOTSAVED(app::handleOf(window()), lib->_XOTYPES->_XCTABLEFILE);
    return true;
}

void DIALUXMATCHSYMDIALOG::CLEANUP() {
    DIALUXMATCHSYMWIN::CLEANUP();
    if (_XOMATCH) _XOMATCH->DESTROY();
}

}  // namespace tamo::lighting
