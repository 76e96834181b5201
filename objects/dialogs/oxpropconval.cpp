// The connected-load page of the single-property dialog: the individual load
// and consumer class of the objects, and how the first object's effective
// load comes about.
#include <QDialog>
#include <cstdio>

#include "app/ui/controlhelpers.h"
#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include <fmt/format.h>
#include "app/text/translator.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/dialogs/oxpropvaluepages.h"
#include "objects/getload.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"

namespace tamo::objects {

namespace {

// Pixels per character of the columns: room for "Verbraucherklasse" in the 13 of the first two.
constexpr int kConValCharWidth = 9;

// Three decimals in a field of ten. A number of 1,000,000 or more does not
// fit the field and is shown in full with its three decimals, never cut.
std::string conValNumber(double value) { return common::trimSpaces(fmt::format("{:10.3f}", value)); }

// The three keys have to match the column ids given in SETUPLV, because each text finds its column
// by id.
void conValRow(gui::ListView& lv, const std::string& setting, const std::string& definition, const std::string& value) {
    gui::ListViewItem row;
    row.texts["INFO_SETTING"] = setting;
    row.texts["INFO_DEFINITION"] = definition;
    row.texts["INFO_VALUE"] = value;
    lv.addItem(row);
}

}  // namespace

OXPROPGLOBALTABCONVALWIN::OXPROPGLOBALTABCONVALWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "oxPropGlobalTabConValWIN"), LVINFO(adopt<app::OXLV>("LVINFO")) {}

// Order matters: fillClasses reads classes_, and UPDATEINFO needs the columns. The handlers are
// bound last, so filling the list here cannot start UPDATEINFO too early.
OXPROPGLOBALTABCONVALDIALOG::OXPROPGLOBALTABCONVALDIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABCONVALWIN(owner) {
    setClassName("OXPROPGLOBALTABCONVALDIALOG");
    classes_ = loadConsumerClasses();
    fillClasses();
    SETUPLV();
    on("CBTYPE", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("PBUPDATE", gui::Event::Clicked, [this] { PBUPDATE(); });
    on("PBTYPES", gui::Event::Clicked, [this] { PBTYPES(); });
}

OXPROPGLOBALTABCONVALDIALOG::~OXPROPGLOBALTABCONVALDIALOG() = default;

// Position 1 is always the entry without a class, with value "0"; DISPLAYDATA falls back on it and
// UPDATEINFO reads it as no class of the object's own. Refilling drops the selection, so a caller
// has to select again afterwards, as PBTYPES does through DISPLAYDATA.
void OXPROPGLOBALTABCONVALDIALOG::fillClasses() {
    auto& lb = get<gui::ListBox>("CBTYPE");
    lb.clear();
    lb.addItem(app::_T("<ohne>"), "0");
    for (const auto& c : classes_.classes) lb.addItem(c._XCDESCR, std::to_string(c._XSIID));
    app::LBHSENABLE(window(), lb);
}

void OXPROPGLOBALTABCONVALDIALOG::SETUPLV() {
    LVINFO.ADDCOLUMN({"INFO_SETTING", "Einstellung", 13 * kConValCharWidth, 0});
    LVINFO.ADDCOLUMN({"INFO_DEFINITION", "Definition", 13 * kConValCharWidth, 0});
    LVINFO.ADDCOLUMN({"INFO_VALUE", "aktueller Wert", 15 * kConValCharWidth, 1});
    LVINFO.setGridLines(true);
    // The view is given a pointer, so the image list is held in a member and not in a local
    // variable.
    rowHeight_ = std::make_unique<app::OXIMAGELIST>(0, 1, 16);
    LVINFO.setSmallImageList(&rowHeight_->list());
}

// Shows the first object only, while SAVEALL writes through the whole object list. With keepLoad
// the load typed so far stays in the field and only the class is read again.
void OXPROPGLOBALTABCONVALDIALOG::DISPLAYDATA(bool keepLoad) {
    OXIOBJECTPTR first = owner().ODATA().IHOWMANY() > 0 ? owner().ODATA().GETOBJECTBYINDEX(1) : nullptr;
    if (!first) return;
    if (!keepLoad) get<gui::Edit>("SLECONVAL").setText(first->GETPROPVALUE(OXI::KPROPCONVAL));
    auto& lb = get<gui::ListBox>("CBTYPE");
    // Going through a number normalises the text: " 7 " looks for "7", and an empty property looks
    // for "0", the entry without a class.
    const int id = static_cast<int>(num::val(common::trimSpaces(first->GETPROPVALUE(OXI::KPROPINDDEVICETYPE))));
    const int no = lb.findValue(std::to_string(id));
    // An id that is not in the class list selects the first entry, so a save from that state
    // stores "0".
    lb.setCurrentItemNo(no > 0 ? no : 1);
    UPDATEINFO();
}

// Rebuilds the whole table from the current controls, so unsaved input counts. A load of 2 with
// two active factors 0.8 and 0.5 ends in an effective value of 0.800. The result is true on every
// path.
bool OXPROPGLOBALTABCONVALDIALOG::UPDATEINFO() {
    LVINFO.deleteAll();
    double load = app::textToNumber(common::trimSpaces(get<gui::Edit>("SLECONVAL").text()));
    OXIOBJECTPTR first = owner().ODATA().IHOWMANY() > 0 ? owner().ODATA().GETOBJECTBYINDEX(1) : nullptr;
    if (!first) return true;
    OXIDOCMANAGER* dm = docManager();
    // Document manager, library and symbol may each be missing. The lookups then yield null, and
    // the rows below fall back to what is left.
    SymbolLibrary* library = dm ? dm->GETSLOBJECT() : nullptr;
    SymbolRecordPtr symbol = library ? library->GETSYM(first->GETPROPVALUE(OXI::KPROPSYMOZ)) : nullptr;

    // The consumer class: the object's own, else the library symbol's.
    auto& lb = get<gui::ListBox>("CBTYPE");
    const int no = lb.currentItemNo();
    const ConsumerClass* cls = nullptr;
    std::string definition;
    // Covers both no selection (0) and the entry without a class (1).
    if (no <= 1) {
        definition = app::_T("Symbol-Manager");
        if (symbol) cls = classes_.GETTYPEBYID(symbol->_XSIVGTYPE);
    } else {
        definition = app::_T("individuell");
        cls = classes_.GETTYPEBYID(no - 1);
    }
    // The row appears without a class too; the factor rows are then left out and the product stays
    // 1.
    conValRow(LVINFO, app::_T("Verbraucherklasse"), definition, cls ? cls->_XCDESCR : app::_T("<ohne>"));

    // The load: the typed one, else the type's macro, else the library symbol's.
    classification::OYOBPTR type;
    const std::string typeOz = first->GETPROPVALUE(OXI::KPROPTYPE);
    if (library && library->types() && !typeOz.empty()) type = library->types()->SEEKOB(typeOz);
    // Zero counts as no individual load, in line with SAVEALL, which stores a typed 0 as empty
    // text.
    if (load != 0.0) {
        conValRow(LVINFO, app::_T("Anschlusswert"), app::_T("individuell"), conValNumber(load));
    } else if (type && !common::trimSpaces(type->_XCMACRO).empty()) {
        // Any macro text that is not blank wins here, even one that reads as 0; the symbol's load
        // is then not consulted.
        load = num::val(type->_XCMACRO);
        conValRow(LVINFO, app::_T("Anschlusswert"), app::_T("Ausfuehrungsart"), conValNumber(load));
    } else if (symbol) {
        load = symbol->_XFCONVAL;
        conValRow(LVINFO, app::_T("Anschlusswert"), app::_T("Symbol-Manager"), conValNumber(load));
    } else {
        // The load is still 0 here, so the effective value below shows 0.000.
        conValRow(LVINFO, app::_T("Anschlusswert"), "", "");
    }
    conValRow(LVINFO, "", "", "");

    double product = 1.0;
    if (cls) {
        // Switch and caption of a factor belong to the class list as a whole, only the value to
        // the single class. The captions are references into classes_, which must not be replaced
        // while this table is in use.
        const struct {
            bool on;
            const std::string& descr;
            double value;
        } factors[] = {{classes_._XLFACTOR1, classes_._XCFACTOR1, cls->_XFFACTOR1},
                       {classes_._XLFACTOR2, classes_._XCFACTOR2, cls->_XFFACTOR2},
                       {classes_._XLFACTOR3, classes_._XCFACTOR3, cls->_XFFACTOR3}};
        for (const auto& f : factors) {
            // A factor that is switched off is neither shown nor multiplied; an active factor of 0
            // makes the effective value 0.
            if (!f.on) continue;
            conValRow(LVINFO, f.descr, app::_T("Verbraucherklasse"), conValNumber(f.value));
            product *= f.value;
        }
    }
    conValRow(LVINFO, "", "", "");
    conValRow(LVINFO, app::_T("Effektiver Wert"), "", conValNumber(load * product));
    return true;
}

void OXPROPGLOBALTABCONVALDIALOG::LISTBOXSELECT() { UPDATEINFO(); }

// Unless the dialog ends with status 0, nothing changes. Otherwise the classes are reloaded and
// the first object's stored class is selected again, so a class chosen here but not yet saved is
// given up, while the typed load stays.
void OXPROPGLOBALTABCONVALDIALOG::PBTYPES() {
    const auto outcome = app::showLaterDialog("OXVGDIALOG", app::handleOf(window()), {Value(1)});
    if (!outcome || outcome->status != 0) return;
    classes_ = loadConsumerClasses();
    fillClasses();
    DISPLAYDATA(true);
}

// The load is checked before anything is set, so a refused input leaves the objects untouched and
// the page reports false.
bool OXPROPGLOBALTABCONVALDIALOG::SAVEALL() {
    const std::string typed = get<gui::Edit>("SLECONVAL").text();
    if (!app::CHECK_REAL_INPUT(typed, 0.0, 9999999.999, true, false)) {
        owner().ERRMSG("Ungültiger Wert für Leistung (0.0-9999999.999).");
        return false;
    }
    // No individual load is an empty value, also when typed as 0.
    const std::string load = app::OXVAL(common::trimSpaces(typed)) == 0.0 ? std::string() : valuePageNumberText(typed);
    auto& lb = get<gui::ListBox>("CBTYPE");
    const int no = lb.currentItemNo();
    // Without a selection the class is stored as "0", the same value as the entry without a class.
    const std::string cls = no > 0 ? common::trimSpaces(lb.itemValue(no)) : std::string("0");
    OXIDATAIPC& data = owner().ODATA();
    data.SETPROPVALUE(OXI::KPROPCONVAL, load);
    data.SETPROPVALUE(OXI::KPROPINDDEVICETYPE, cls);
    return storeObjectsForCad(data, app::handleOf(window()));
}

}  // namespace tamo::objects
