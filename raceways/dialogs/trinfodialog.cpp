/*
 * Shows what lies in the selected route: a summary, a cable list and, for a tray or trunk, a page
 * that compares the space needed with the space available. TRINFODIALOG takes the first selected
 * route, finds its product and variant in the catalogue and builds the pages. One OXTRINFO then
 * gathers the data and fills the lists. The tray and trunk pages calculate from that same object,
 * so their INITDATA has to wait until it is filled. Their inputs are kept as raceway defaults when
 * the dialog is closed with PBCLOSE.
 */
#include "raceways/dialogs/trinfodialog.h"

#include <QDialog>
#include <cmath>
#include <sstream>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "raceways/racewaydefaults.h"

namespace tamo::raceways {

namespace {

// Written as 0xRRGGBB, so red is the high byte; a Windows COLORREF has the opposite order.
constexpr gui::Colour kTrInfoBlue = 0x0000FF;
constexpr gui::Colour kTrInfoRed = 0xFF0000;
constexpr gui::Colour kTrInfoWhite = 0xFFFFFF;
constexpr gui::Colour kTrInfoYellow = 0xFFFF00;

constexpr const char* kTrInfoLayerKey = "TRINFO_GRAPH_LAYER";
constexpr const char* kTrInfoSpacedKey = "TRINFO_GRAPH_SPACED";
// Shared by the tray and the trunk page: a reserve saved on one is the starting value on the
// other.
constexpr const char* kTrInfoSpareKey = "TRINFO_GRAPH_SPARE";
constexpr const char* kTrInfoNoCalc = "Keine Berechnung möglich.";

// Not owned. While it is null, the dialog uses GETRWDATAOBJECT().
const RWDATA* gTrInfoCatalogue = nullptr;

// A default may come back as a number or as text, and both become text for an input field. If
// there is neither, def is used.
std::string trInfoDefaultText(const char* key, const std::string& def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    if (!v.isNumber()) return v.textOr(def);
    return num::shortestText(v.number());
}

bool trInfoDefaultOn(const char* key) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(0.0));
    // A switch stored as text counts too: "1" is on, "0" or a text that is no number is off.
    const double n = v.isNumber() ? v.number() : num::val(v.textOr("0"));
    return n != 0.0;
}

// The message, then "Keine Berechnung möglich." right after it, each translated.
std::string trInfoNoCalc(const std::string& message) {
    // An empty message leaves just the general sentence. The result is already translated, so
    // callers pass it to ERRMSG with true, while the untranslated messages of the input checks go
    // without it.
    return (message.empty() ? std::string() : app::_T(message, "DIALOG_ERROR_PROMPT")) +
           app::_T(kTrInfoNoCalc, "DIALOG_ERROR_PROMPT");
}

// The yellow-on-red error line, left alone by the translation.
void trInfoErrorLine(app::_OXBASEDIALOG& page, const char* name) {
    gui::Control* line = page.control(name);
    if (!line) return;
    // Must run before the page calls TRANSLATE, or the exclusion would come too late. A page
    // without such a control is left unchanged.
    page.ADDNOTRANSLATECONTROL(*line);
    line->setColours(kTrInfoYellow, kTrInfoRed);
    page.setErrorLine(line);
}

// Read-only result fields: blue on white; their labels blue.
void trInfoBlue(app::_OXBASEDIALOG& page, std::initializer_list<const char*> names, bool white) {
    for (const char* n : names)
        if (gui::Control* c = page.control(n)) {
            // With white false only the text colour is set and the label keeps its background.
            if (white)
                c->setColours(kTrInfoBlue, kTrInfoWhite);
            else
                c->setColours(kTrInfoBlue);
        }
}

// The reserve and its percentage are coloured together from one sign, red on white when negative
// and blue on white otherwise, so that the pair cannot disagree.
void trInfoReserveColour(app::_OXBASEDIALOG& page, std::initializer_list<const char*> names, bool negative) {
    for (const char* n : names)
        if (gui::Control* c = page.control(n)) c->setColours(negative ? kTrInfoRed : kTrInfoBlue, kTrInfoWhite);
}

void trInfoSet(app::_OXBASEDIALOG& page, const char* name, double v, int decimals) {
    // Negative zero compares equal to 0.0 and is replaced by plain zero, so an empty result does
    // not appear with a minus sign.
    page.get<gui::Edit>(name).setText(num::toText(v == 0.0 ? 0.0 : v, decimals));
}

app::OXLV& trInfoPageList(app::_OXBASEDIALOG& page, const char* name) {
    // The list() methods fetch the control as an OXLV, so each page has to adopt it as one in its
    // constructor first.
    auto& lv = page.adopt<app::OXLV>(name);
    lv.setGridLines(true);
    return lv;
}

}  // namespace

// ---- list pages -----------------------------------------------------------------------------------

TRINFOTABDIALOG::TRINFOTABDIALOG(TRINFODIALOG& owner) : _OXBASEDIALOG(owner.window(), "TRInfoTabWIN") {
    setClassName("TRINFOTABDIALOG");
    // One class serves both the summary and the cable list. The columns and rows come later from
    // the OXTRINFO in POSTINIT.
    trInfoPageList(*this, "LVINFO");
    TRANSLATE();
}

app::OXLV& TRINFOTABDIALOG::list() { return get<app::OXLV>("LVINFO"); }

// ---- tray page ------------------------------------------------------------------------------------

TRINFOTRAYWIN::TRINFOTRAYWIN(QWidget* owner) : _OXBASEDIALOG(owner, "TRInfoTrayWIN") {}

TRINFOTRAYDIALOG::TRINFOTRAYDIALOG(TRINFODIALOG& owner) : TRINFOTRAYWIN(owner.window()), owner_(owner) {
    setClassName("TRINFOTRAYDIALOG");
    trInfoPageList(*this, "LVINFO");
    trInfoErrorLine(*this, "ERRMSG");
    // The unit is exchanged before TRANSLATE, so the translation works on the caption with
    // "[inch]". Four characters are replaced: "Breite [mm]" becomes "Breite [inch]". A caption
    // without "[mm]" stays as it is.
    if (app::isUsEdition())
        for (const char* n : {"FTWIDTHTRAY", "FTWIDTHSPARE", "FTSPAREMM", "FTWIDTH", "FTSPAREMMCALC"}) {
            gui::Control& c = *control(n);
            std::string text = c.caption();
            if (auto at = text.find("[mm]"); at != std::string::npos) text.replace(at, 4, "[inch]");
            c.setCaption(text);
        }
    TRANSLATE();
    trInfoBlue(*this, {"SLEWIDTHSPARE", "SLESPAREMM", "SLESPAREPERCENT", "SLEWIDTH", "SLESPAREMMCALC", "SLESPARECALC"},
               true);
    trInfoBlue(*this, {"FTWIDTHSPARE", "FTSPAREMM", "FIXEDTEXT3", "FTWIDTH", "FTSPAREMMCALC", "FIXEDTEXT4"}, false);
    CLEARERRMSG();
    // Layers, spacing and reserve start from the values saved last, or from one layer, not spaced
    // and 25.0. The width is not among them, because INITDATA takes it from the route.
    get<gui::Edit>("SLELAYER").setText(trInfoDefaultText(kTrInfoLayerKey, "1"));
    get<gui::Button>("CBSPACED").setChecked(trInfoDefaultOn(kTrInfoSpacedKey));
    get<gui::Edit>("SLESPARE").setText(trInfoDefaultText(kTrInfoSpareKey, "25.0"));
    on("PBUPDATE", gui::Event::Clicked, [this] { PBUPDATE(); });
}

app::OXLV& TRINFOTRAYDIALOG::list() { return get<app::OXLV>("LVINFO"); }

// Needs the owner's OXTRINFO to be filled. If the owner stops before that, tray_ stays null and
// PBUPDATE reports that no calculation is possible.
void TRINFOTRAYDIALOG::INITDATA() {
    tray_ = std::make_unique<TRTRAY>();
    tray_->INIT(owner_.OTRINFO(), owner_.OOBJECT(), owner_._XORWVARIANT);
    PBUPDATE(true);
}

void TRINFOTRAYDIALOG::showError(const std::string& text) { ERRMSG(text, true); }

// Stops at the first invalid field, shows its message and puts the focus there. withoutWidth is
// for the first calculation, when the width field has not been filled yet.
bool TRINFOTRAYDIALOG::CHECKINPUT(bool withoutWidth) {
    auto fail = [this](const char* field, const char* message) {
        ERRMSG(message);
        control(field)->setFocus();
        return false;
    };
    if (!app::CHECK_REAL_INPUT(get<gui::Edit>("SLESPARE").text(), 0.0, 1000.0, false, false))
        return fail("SLESPARE", "Ungültiger Wert für Reserve (0.0 - 1000.0).");
    if (!app::CHECK_INTEGER_INPUT(get<gui::Edit>("SLELAYER").text(), 1, 10, false))
        return fail("SLELAYER", "Ungültiger Wert für Lagen (1-10).");
    if (!withoutWidth && !app::CHECK_INTEGER_INPUT(get<gui::Edit>("SLEWIDTHTRAY").text(), 1, 800, false))
        return fail("SLEWIDTHTRAY", "Ungültiger Wert für Breite (1-800).");
    return true;
}

bool TRINFOTRAYDIALOG::PBUPDATE(bool first) {
    // A page whose route information could not be built has nothing to evaluate.
    if (!tray_) {
        showError(trInfoNoCalc({}));
        return false;
    }
    // INIT leaves -1 when the tray cannot be evaluated, and its own message is then shown before
    // the general one.
    if (tray_->_XSIRC == -1) {
        showError(trInfoNoCalc(tray_->_XCERRMSG));
        return false;
    }
    if (!CHECKINPUT(first)) return false;
    // CHECKINPUT has already limited the text to a whole number from 1 to 10, so the cast loses
    // nothing.
    const int layers = static_cast<int>(app::textToNumber(get<gui::Edit>("SLELAYER").text()));
    int wsys = 0;
    if (first) {
        // The first pass takes the width from the route's system and writes it into the field;
        // later passes read whatever the user has put there.
        wsys = tray_->SYSTEMWIDTH();
        get<gui::Edit>("SLEWIDTHTRAY").setText(std::to_string(wsys));
    } else {
        wsys = static_cast<int>(app::textToNumber(get<gui::Edit>("SLEWIDTHTRAY").text()));
    }
    // Percentages of a width of 0 mean nothing: the results stay as they were.
    if (wsys == 0) {
        showError(trInfoNoCalc("Ungültige Trassenbreite."));
        return false;
    }
    const bool us = app::isUsEdition();
    const double linear = tray_->CALC(get<gui::Button>("CBSPACED").isChecked());
    const double reserve = app::textToNumber(get<gui::Edit>("SLESPARE").text());
    const TRAYRESULT r = EVALTRAY(linear, tray_->_XFMAXCABLEWIDTH, wsys, layers, reserve, us);
    // Widths are shown with three decimals in the US edition and as whole numbers otherwise;
    // percentages have two decimals in both.
    const int whole = us ? 3 : 0;
    trInfoSet(*this, "SLEWIDTHSPARE", r.required, whole);
    trInfoSet(*this, "SLESPAREMM", r.requiredReserve, whole);
    trInfoSet(*this, "SLESPAREPERCENT", r.requiredPercent, 2);
    trInfoSet(*this, "SLEWIDTH", r.actual, whole);
    trInfoSet(*this, "SLESPAREMMCALC", r.actualReserve, whole);
    trInfoSet(*this, "SLESPARECALC", r.actualPercent, 2);
    // A shortfall of less than one whole unit does not count as negative: -0.4 is cut to 0 and
    // stays blue, -1.6 is cut to -1 and turns red.
    trInfoReserveColour(*this, {"SLESPAREMM", "SLESPAREPERCENT"}, std::trunc(r.requiredReserve) < 0);
    trInfoReserveColour(*this, {"SLESPAREMMCALC", "SLESPARECALC"}, std::trunc(r.actualReserve) < 0);
    CLEARERRMSG();
    return true;
}

bool TRINFOTRAYDIALOG::SAVESETTINGS() {
    // All inputs are checked before the first one is stored, so the defaults are never updated in
    // part. The width is checked as well, although it is not saved.
    if (!CHECKINPUT(false)) return false;
    auto& store = racewayDefaults();
    store.SETDEFAULT(kTrInfoLayerKey, Value(get<gui::Edit>("SLELAYER").text()));
    store.SETDEFAULT(kTrInfoSpacedKey, Value(get<gui::Button>("CBSPACED").isChecked() ? 1.0 : 0.0));
    store.SETDEFAULT(kTrInfoSpareKey, Value(get<gui::Edit>("SLESPARE").text()));
    return true;
}

// ---- trunk page -----------------------------------------------------------------------------------

TRINFOTRUNKWIN::TRINFOTRUNKWIN(QWidget* owner) : _OXBASEDIALOG(owner, "TRInfoTrunkWIN") {}

TRINFOTRUNKDIALOG::TRINFOTRUNKDIALOG(TRINFODIALOG& owner) : TRINFOTRUNKWIN(owner.window()), owner_(owner) {
    setClassName("TRINFOTRUNKDIALOG");
    trInfoPageList(*this, "LVINFO");
    trInfoErrorLine(*this, "ERRMSG");
    TRANSLATE();
    trInfoBlue(*this,
               {"SLEFILLFACTTRUNK", "SLEFILLFACT", "SLESPARE", "SLESPAREPERCENT", "SLEFILLFACTCALC", "SLESPARECALC",
                "SLESPARECALCPERCENT"},
               true);
    trInfoBlue(*this,
               {"FIXEDTEXT1", "FIXEDTEXT3", "FIXEDTEXT4", "FIXEDTEXT5", "FIXEDTEXT6", "FIXEDTEXT7", "FIXEDTEXT8"},
               false);
    CLEARERRMSG();
    get<gui::Edit>("SLESPAREINPUT").setText(trInfoDefaultText(kTrInfoSpareKey, "25.0"));
    on("PBUPDATE", gui::Event::Clicked, [this] { PBUPDATE(); });
    on("CBDIM", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
}

app::OXLV& TRINFOTRUNKDIALOG::list() { return get<app::OXLV>("LVINFO"); }

void TRINFOTRUNKDIALOG::INITDATA() {
    trunk_ = std::make_unique<TRTRUNK>();
    trunk_->INIT(owner_.OTRINFO(), owner_.OOBJECT(), owner_._XORWVARIANT);
    trunks_ = std::make_unique<OXTRUNKING>();
    auto& cb = get<gui::ComboBox>("CBDIM");
    cb.clear();
    int select = 0;
    // The items are added in the order of _XATRUNKS, and PBUPDATE relies on this to get from item
    // number to size. The first size with the route's trunk id is selected; if none matches, the
    // first in the list.
    for (const auto& t : trunks_->_XATRUNKS) {
        const int no = cb.addItem(t->_XCDESCR, std::to_string(t->_XIID));
        if (select == 0 && t->_XIID == trunk_->_XIID) select = no;
    }
    if (cb.itemCount() > 0) cb.setCurrentItemNo(select > 0 ? select : 1);
    PBUPDATE();
}

void TRINFOTRUNKDIALOG::LISTBOXSELECT() { PBUPDATE(); }

bool TRINFOTRUNKDIALOG::PBUPDATE() {
    if (!trunk_) {
        ERRMSG(trInfoNoCalc({}), true);
        return false;
    }
    if (trunk_->_XSIRC == -1) {
        ERRMSG(trInfoNoCalc(trunk_->_XCERRMSG), true);
        return false;
    }
    const double reserve = app::textToNumber(get<gui::Edit>("SLESPAREINPUT").text());
    // Item numbers count from 1 and the vector from 0, so item 3 is sizes[2]. With no selection
    // the number is outside the range and the capacity becomes 0.
    const int no = get<gui::ComboBox>("CBDIM").currentItemNo();
    // The two branches differ in value category, so the conditional makes a temporary vector.
    // Binding it to the const reference keeps it alive to the end of the method.
    const auto& sizes = trunks_ ? trunks_->_XATRUNKS : std::vector<OXTRUNKPTR>{};
    const double capacity = no >= 1 && no <= static_cast<int>(sizes.size()) ? sizes[no - 1]->_XFFILLFACT : 0.0;
    // Written before the test, so the field shows 0.00 for an unusable size while the other
    // results keep their former values.
    trInfoSet(*this, "SLEFILLFACTTRUNK", capacity, 2);
    // No size or a size without capacity: percentages of 0 mean nothing.
    if (capacity == 0.0) {
        ERRMSG(trInfoNoCalc("Ungültige Dimension."), true);
        return false;
    }
    const TRUNKRESULT r = EVALTRUNK(trunk_->CALC(), capacity, reserve);
    trInfoSet(*this, "SLEFILLFACT", r.required, 2);
    trInfoSet(*this, "SLESPARE", r.requiredReserve, 2);
    trInfoSet(*this, "SLESPAREPERCENT", r.requiredPercent, 2);
    trInfoSet(*this, "SLEFILLFACTCALC", r.actual, 2);
    trInfoSet(*this, "SLESPARECALC", r.actualReserve, 2);
    trInfoSet(*this, "SLESPARECALCPERCENT", r.actualPercent, 2);
    // The sign is tested without cutting off decimals, unlike on the tray page, because these
    // reserves are shown with two decimals.
    trInfoReserveColour(*this, {"SLESPARE", "SLESPAREPERCENT"}, r.requiredReserve < 0);
    trInfoReserveColour(*this, {"SLESPARECALC", "SLESPARECALCPERCENT"}, r.actualReserve < 0);
    CLEARERRMSG();
    return true;
}

bool TRINFOTRUNKDIALOG::CHECKINPUT() {
    if (app::CHECK_REAL_INPUT(get<gui::Edit>("SLESPAREINPUT").text(), 0.0, 1000.0, false, false)) return true;
    ERRMSG("Ungültiger Wert für Reserve (0.0 - 1000.0).");
    control("SLESPAREINPUT")->setFocus();
    return false;
}

bool TRINFOTRUNKDIALOG::SAVESETTINGS() {
    // An invalid reserve is not stored, and the default saved earlier remains.
    if (!CHECKINPUT()) return false;
    racewayDefaults().SETDEFAULT(kTrInfoSpareKey, Value(get<gui::Edit>("SLESPAREINPUT").text()));
    return true;
}

// ---- the dialog -----------------------------------------------------------------------------------

TRINFOWIN::TRINFOWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "TRInfoWin", calledByCad) {}

TRINFODIALOG::TRINFODIALOG(QWidget* owner, bool calledByCad) : TRINFOWIN(owner, calledByCad) {
    setClassName("TRINFODIALOG");
    // Set before the early return, so the status is terminate even when there is no route.
    setStatusToSend(app::kStatusTerminate);
    objects::OXIDATAIPC selection;
    selection.GETDATA();
    // Nothing selected: no route to inform about, the dialog is not shown.
    if (selection.IHOWMANY() == 0) {
        _XSIRC = -1;
        return;
    }
    // Objects count from 1. If several are selected, the first alone is shown.
    route_ = selection.GETOBJECTBYINDEX(1);
    const std::string type = route_->GETPROPVALUE(objects::OXI::KPROPTRVSTYPE);
    product_ = (gTrInfoCatalogue ? *gTrInfoCatalogue : GETRWDATAOBJECT()).GETPRODUCTBYID(type);
    // An empty variant is set first and stays if no product or no matching width is found, so the
    // pages always get a variant object.
    _XORWVARIANT = std::make_shared<RWPRODUCTVARIANT>();
    if (product_) {
        // The route's metres in the catalogue's millimetres; the halves come back from
        // their texts and are rounded to compare with the catalogue's widths.
        const double width = racewayCatalogueWidth(num::val(route_->GETPROPVALUE(objects::OXI::KPROPTRVSOFFSET1)) +
                                                   num::val(route_->GETPROPVALUE(objects::OXI::KPROPTRVSOFFSET2)));
        // Offsets of 0.15 and 0.15 add up to 0.3 m, which is looked up as a width of 300. Index 0
        // means that no variant fits.
        const int index = product_->GETVARIANTINDEXBYWIDTH(width, type, true);
        if (index != 0)
            if (auto v = product_->GETVARIANTBYINDEX(index, false)) _XORWVARIANT = v;
    } else {
        // An empty product lets POSTINIT read the class id without testing for null.
        product_ = std::make_shared<RWPRODUCT>();
    }
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    POSTINIT();
}

TRINFODIALOG::~TRINFODIALOG() = default;

void TRINFODIALOG::POSTINIT() {
    auto& tabs = get<gui::TabControl>("TABINFO");
    kum_ = std::make_unique<TRINFOTABDIALOG>(*this);
    details_ = std::make_unique<TRINFOTABDIALOG>(*this);
    tabs.addPage("KUM", app::_T("Durchmesser, Gewicht, Brandlast"));
    tabs.addPage("DETAILS", app::_T("Kabel-Liste"));
    tabs.attachPage("KUM", *kum_);
    tabs.attachPage("DETAILS", *details_);
    // The third page exists for trays and trunks only, and at most one of tray_ and trunk_ is set.
    // Later code tests these pointers, not the product class.
    if (product_->_XICLASSID == RWDATA::KTYPETRAY) {
        tray_ = std::make_unique<TRINFOTRAYDIALOG>(*this);
        tabs.addPage("GRAPH", app::_T("Verlegesystem"));
        tabs.attachPage("GRAPH", *tray_);
    } else if (product_->_XICLASSID == RWDATA::KTYPETRUNK) {
        trunk_ = std::make_unique<TRINFOTRUNKDIALOG>(*this);
        tabs.addPage("GRAPH", app::_T("Verlegesystem"));
        tabs.attachPage("GRAPH", *trunk_);
    }
    tabs.selectPage("KUM");

    info_ = std::make_unique<OXTRINFO>();
    info_->INIT();
    info_->SETUPKUMLV(kum_->list());
    info_->SETUPDETAILLV(details_->list());
    // Without cable table, drawing list, current drawing or master data the lists stay empty.
    if (info_->_XSIRC == -1) return;
    info_->GETDATA(*route_);
    info_->DETAILS2LV(details_->list());
    info_->KUM2LV(kum_->list());
    if (details_->list().itemCount() == 0) get<gui::Button>("PBCAD").disable();
    // The page's list is filled before INITDATA starts the first calculation. The true selects the
    // graph page's form of the detail list and has to be the same in both calls.
    if (tray_) {
        info_->SETUPDETAILLV(tray_->list(), true);
        info_->DETAILS2LV(tray_->list(), true);
        tray_->INITDATA();
    } else if (trunk_) {
        info_->SETUPDETAILLV(trunk_->list(), true);
        info_->DETAILS2LV(trunk_->list(), true);
        trunk_->INITDATA();
    }
}

void TRINFODIALOG::PBCLOSE() {
    // The inputs are read while the page is still open. A refused input does not stop the closing,
    // because the result of SAVESETTINGS is not used.
    if (tray_)
        tray_->SAVESETTINGS();
    else if (trunk_)
        trunk_->SAVESETTINGS();
    ENDDIALOG(0);
}

void TRINFODIALOG::PBCAD() {
    const std::string page = get<gui::TabControl>("TABINFO").currentPage();
    if (page == "GRAPH") {
        app::NOTIMPLEMENTED(CADOWNHANDLE());
        return;
    }
    app::OXLV& lv = page == "KUM" ? kum_->list() : details_->list();
    // The separator before the last row: in the summary, before the total row.
    const auto lines = lv.CREATEASCIITAB(lv.itemCount() - 1);
    STARTCADJOB([this] { PBCADCALLBACK(); }, "Kabel-Manager", "TEXT", lines);
}

// Sets the same status as the constructor, so that the dialog still answers with terminate after a
// drawing job.
void TRINFODIALOG::PBCADCALLBACK() { setStatusToSend(app::kStatusTerminate); }

void TRINFODIALOG::CLEANUP() {
    // info_ is null when the constructor returned early because nothing was selected.
    if (info_) info_->DESTROY();
}

// The caller keeps ownership, and the catalogue must live as long as it is set here. Null goes
// back to the general catalogue. A dialog looks up its product in the constructor, so a later call
// does not change one that is already open.
void setRouteInfoCatalogue(const RWDATA* catalogue) { gTrInfoCatalogue = catalogue; }

void installRouteInfoDialog() {
    // The dialog is created without an owner window and marked as called by the CAD side. The
    // passed value is ignored, because the route comes from the selection.
    cadlink::registerDialogClass("TRINFODIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<TRINFODIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways
