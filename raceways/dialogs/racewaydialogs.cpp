/*
 * Runs three dialogs for the CAD side: default products per system type, one step of an
 * installation line, and the product of routes drawn in 2D. The last two share a cascade in which
 * the selected system fills the products and the selected product fills sizes and fittings, so the
 * lists must be filled in that order. Selections are looked up from the current list rows whenever
 * they are needed. The installation line returns its choice as a list of result texts, while the
 * 2D dialog writes it into the route objects. Storing those objects and handing them back is done
 * by helpers that other dialogs can use too.
 */
#include "raceways/dialogs/racewaydialogs.h"

#include <cmath>
#include <cstdio>

#include <QDialog>

#include <fmt/format.h>
#include <algorithm>
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"
#include "raceways/racewaydefaults.h"

namespace tamo::raceways {

namespace {

// Numbers go through racewaySizeText, the same function SAVESETTINGS uses for the size, so a width
// reads back in the form it was written.
std::string racewayDefaultText(const std::string& key, const std::string& def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    if (v.isNumber()) return racewaySizeText(v.number());
    return v.textOr(def);
}

// A missing default gives 0, and so does a number beyond the limits, which are tested because
// casting a double that does not fit an int is undefined. The text "12" gives 12.
int racewayDefaultInt(const std::string& key) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(0.0));
    const double n = v.isNumber() ? v.number() : num::val(v.textOr("0"));
    return n > -1e9 && n < 1e9 ? static_cast<int>(n) : 0;
}

}  // namespace

std::string racewayHalfWidth(double width, int decimals) {
    // Route widths (metres) with the decimals of the CAD side's fields; a value
    // too wide for its field is written whole rather than cut or starred.
    const double half = num::roundHalfAway(width / 2.0, decimals);
    // Width 0.25 with 4 decimals gives 0.125 and the text "0.1250". The comparison with 0.0 also
    // catches negative zero, which would otherwise print as "-0.0000". fmt does not accept a
    // negative precision, hence the max.
    return fmt::format("{:.{}f}", half == 0.0 ? 0.0 : half, std::max(decimals, 0));
}

// The text collected after a failed save serves only the message; with two records and no open
// drawing it lists both handles, separated by a comma.
bool storeInDrawing(app::WindowHandle owner, objects::OXIDATAIPC& objects) {
    if (objects.SAVE2DB()) return true;
    // The drawing's database by its file; without an open drawing the
    // records by their CAD handles.
    std::string what;
    if (const objects::OXIDOCMANAGER* docs = objects::docManager(); docs && docs->_XODOC) {
        what = objects::drawingDatabaseName();
    } else {
        for (const auto& o : objects._XAOBJECTS)
            what += (what.empty() ? "" : ", ") + o->GETPROPVALUE(objects::OXI::KPROPCADHANDLE);
    }
    return app::NOTSAVED(owner, what);
}

bool handBack(app::WindowHandle owner, objects::OXIDATAIPC& objects, bool asIs) {
    return objects::putObjectsForCad(objects, owner, asIs);
}

bool storeAndHandBack(app::WindowHandle owner, objects::OXIDATAIPC& objects, bool asIs) {
    return storeInDrawing(owner, objects) && handBack(owner, objects, asIs);
}

// ---------------------------------------------------------------- project defaults

CSSDEFAULTWIN::CSSDEFAULTWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "CSSDefaultWIN", calledByCad) {}

// The handlers are connected last, so selections made while the lists are being filled do not
// reach LISTBOXSELECT before current_ is set.
CSSDEFAULTDIALOG::CSSDEFAULTDIALOG(QWidget* owner, bool calledByCad) : CSSDEFAULTWIN(owner, calledByCad) {
    setClassName("CSSDEFAULTDIALOG");
    types_ = std::make_unique<OXVSTYPES>();
    typeList_ = std::make_unique<VsList>(get<gui::ListBox>("LBTYPE"));
    subTypeList_ = std::make_unique<VsList>(get<gui::ListBox>("LBSUBTYPE"));
    types_->TYPES2LB(*typeList_, 0, false);
    // current_ must name the type on display from the start, since the first selection change
    // saves the sub-type into it.
    current_ = typeList_->type(typeList_->currentItemNo());
    DISPLAYSUBTYPE();
    on("LBTYPE", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

CSSDEFAULTDIALOG::~CSSDEFAULTDIALOG() = default;

// Selects the type's own default product, which may be one chosen earlier in this dialog and not
// yet written to the file.
void CSSDEFAULTDIALOG::DISPLAYSUBTYPE() {
    const OXVSTYPEPTR type = typeList_->type(typeList_->currentItemNo());
    if (!type) {
        subTypeList_->clear();
        return;
    }
    type->SUBTYPES2LB(*subTypeList_, type->_XIDEFAULTPRODUCT, false);
}

// Changes the type in memory only. The file is written by PBOK, for all types at once, so leaving
// the dialog another way writes nothing.
void CSSDEFAULTDIALOG::SAVESUBTYPE() {
    if (!current_) return;
    // A type without sub-types has nothing selected: product 0.
    current_->_XIDEFAULTPRODUCT = subTypeList_->subType(subTypeList_->currentItemNo());
}

void CSSDEFAULTDIALOG::LISTBOXSELECT() {
    // The list already shows the new type; the sub-type chosen belongs to
    // the one it held before.
    SAVESUBTYPE();
    // Must follow SAVESUBTYPE and precede the new display. On a change from type A to type B, the
    // sub-type still listed goes to A, then B becomes current and its sub-types are shown.
    current_ = typeList_->type(typeList_->currentItemNo());
    DISPLAYSUBTYPE();
}

// The sub-type of the type on display is saved first, because LISTBOXSELECT saves one only when
// the user moves on to another type.
void CSSDEFAULTDIALOG::PBOK() {
    SAVESUBTYPE();
    // Without types there is nothing to write. A write that fails keeps the
    // dialog open with the choices made.
    if (!types_->_XATYPES.empty() && !types_->SAVEPRODUCTDEFAULTS()) {
        (void)app::NOTSAVED(app::handleOf(window()), types_->productDefaultsFile());
        return;
    }
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- catalogue cascade

namespace {

// The cascade the installation-line and the 2D dialogs share.
RWSYSTEMPTR cascadeSystem(const RWDATA& catalogue, const RacewayList& systems) {
    return catalogue.GETSYSTEMBYINDEX(systems.currentItemNo(), true);
}

// Without a system the product is null, which in turn makes cascadeDetails empty the lists below
// it.
RWPRODUCTPTR cascadeProduct(const RWSYSTEMPTR& system, const RacewayList& products) {
    return system ? system->GETPRODUCTBYINDEX(products.currentItemNo(), true) : nullptr;
}

void cascadeProducts(const RWSYSTEMPTR& system, RacewayList& products, int row) {
    if (system)
        system->PRODUCTS2LB(products, row);
    else
        products.clear();
}

// Without a product both lists are emptied, so that no size or fitting of the product shown before
// can still be selected.
void cascadeDetails(const RWPRODUCTPTR& product, RacewayList& variants, RacewayList& fittings, int sizeRow,
                    int fittingRow) {
    if (!product) {
        variants.clear();
        fittings.clear();
        return;
    }
    product->VARIANTS2LB(variants, sizeRow);
    product->FITTINGS2LB(fittings, fittingRow, false);
}

}  // namespace

// ---------------------------------------------------------------- installation line

ILCREATEWIN::ILCREATEWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "ILCreateWIN", calledByCad) {}

// Each step of the line is a new dialog, so it starts from the defaults that the step before left
// in SAVESETTINGS.
ILCREATEDIALOG::ILCREATEDIALOG(QWidget* owner, bool calledByCad) : ILCREATEWIN(owner, calledByCad) {
    setClassName("ILCREATEDIALOG");
    catalogue_ = std::make_unique<RWDATA>();
    systems_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBSYSTEMS"));
    products_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBPRODUCTS"));
    variants_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBVARIANTS"));
    fittings_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBFITTINGS"));
    boxList_ = std::make_unique<VsList>(get<gui::ComboBox>("CBBOX"));

    const std::string system = racewayDefaultText("RWDEF_SYSTEM", "");
    const std::string product = racewayDefaultText("RWDEF_PRODUCT", "");
    const double size = num::val(racewayDefaultText("RWDEF_SIZE", ""));
    const std::string fitting = racewayDefaultText("RWDEF_FITTING", "");
    // Turns the remembered names into the row numbers _XIDEFSYSTEM, _XIDEFPRODUCT, _XIDEFVARIANT
    // and _XIDEFFITTING. The calls below depend on their order: the products need the selected
    // system, and sizes and fittings need the selected product.
    catalogue_->GETDEFAULTS(system, product, size, fitting, false);
    catalogue_->SYSTEMS2LB(*systems_, catalogue_->_XIDEFSYSTEM, true);
    DISPLAYPRODUCTS(catalogue_->_XIDEFPRODUCT);
    DISPLAYDETAILS(catalogue_->_XIDEFVARIANT, catalogue_->_XIDEFFITTING);

    boxes_ = std::make_unique<OXBOXES>();
    boxes_->BOXES2LB(*boxList_, racewayDefaultInt("ILCREATE_BOX"));
    get<gui::Edit>("SLEHEIGHT").setText(racewayDefaultText("ILCREATE_HEIGHT", "0.00"));

    auto& line = get<gui::FixedText>("ERRMSG");
    setErrorLine(&line);
    CLEARERRMSG();

    // The lambda copies the pointer to a string literal, which stays valid after the loop has
    // ended.
    for (const char* name : {"CBSYSTEMS", "CBPRODUCTS"})
        on(name, gui::Event::SelectionChanged, [this, name] { LISTBOXSELECT(name); });
    on("PBSTART", gui::Event::Clicked, [this] { PBSTART(); });
    on("PBCONTINUE", gui::Event::Clicked, [this] { PBCONTINUE(); });
    on("PBSTOP", gui::Event::Clicked, [this] { PBSTOP(); });
}

ILCREATEDIALOG::~ILCREATEDIALOG() = default;

RWSYSTEMPTR ILCREATEDIALOG::selectedSystem() const { return cascadeSystem(*catalogue_, *systems_); }
RWPRODUCTPTR ILCREATEDIALOG::selectedProduct() const { return cascadeProduct(selectedSystem(), *products_); }

// The row counts within the selected product's sizes, so it means something only together with the
// product now selected; without one the result is null.
RWPRODUCTVARIANTPTR ILCREATEDIALOG::selectedVariant() const {
    const auto product = selectedProduct();
    return product ? product->GETVARIANTBYINDEX(variants_->currentItemNo(), true) : nullptr;
}

RWFITTINGPTR ILCREATEDIALOG::selectedFitting() const {
    const auto product = selectedProduct();
    return product ? product->GETFITTINGBYINDEX(fittings_->currentItemNo(), true) : nullptr;
}

void ILCREATEDIALOG::DISPLAYPRODUCTS(int row) { cascadeProducts(selectedSystem(), *products_, row); }

void ILCREATEDIALOG::DISPLAYDETAILS(int sizeRow, int fittingRow) {
    cascadeDetails(selectedProduct(), *variants_, *fittings_, sizeRow, fittingRow);
}

// A new system makes all lists below it stale, a new product only sizes and fittings. The calls
// without arguments start each refilled list on row 1. Products come first because DISPLAYDETAILS
// reads the product selected there.
void ILCREATEDIALOG::LISTBOXSELECT(const std::string& control) {
    if (control == "CBSYSTEMS") {
        DISPLAYPRODUCTS();
        DISPLAYDETAILS();
    } else if (control == "CBPRODUCTS") {
        DISPLAYDETAILS();
    }
}

// Keeps the choice for the next step and for later sessions of the dialog. System and product are
// taken from the chosen size, so without a size both are saved empty, even if a system is
// selected.
void ILCREATEDIALOG::SAVESETTINGS() {
    auto& store = racewayDefaults();
    const OXBOXPTR box = boxList_->box(boxList_->currentItemNo());
    store.SETDEFAULT("ILCREATE_BOX", Value(static_cast<double>(box ? box->_XIID : 0)));
    store.SETDEFAULT("ILCREATE_HEIGHT", Value(get<gui::Edit>("SLEHEIGHT").text()));
    const auto variant = selectedVariant();
    store.SETDEFAULT("RWDEF_SYSTEM", Value(variant ? variant->_XCID : std::string()));
    store.SETDEFAULT("RWDEF_PRODUCT", Value(variant ? variant->_XCPRODUCTID : std::string()));
    // The catalogue width is kept here, not the route width that SAVERESULTS sends, because
    // GETDEFAULTS looks the size up in the catalogue.
    store.SETDEFAULT("RWDEF_SIZE", Value(racewaySizeText(variant ? variant->_XFWIDTH : 0.0)));
    const auto fitting = selectedFitting();
    store.SETDEFAULT("RWDEF_FITTING", Value(fitting ? fitting->_XCTAG : std::string()));
}

// The results are told apart by position alone: mode, type, product, box, the two half widths,
// height and fitting. An absent choice therefore still fills its place, with an empty text, or "0"
// for the box.
void ILCREATEDIALOG::SAVERESULTS(const std::string& mode) {
    const auto variant = selectedVariant();
    const auto fitting = selectedFitting();
    const OXBOXPTR box = boxList_->box(boxList_->currentItemNo());
    // The route runs in the middle of the raceway, so the same half goes out for both sides. A
    // route width of 0.3 sends "0.1500" twice; without a size it is "0.0000".
    const std::string half = racewayHalfWidth(variant ? racewayRouteWidth(variant->_XFWIDTH) : 0.0, 4);
    setStatusToSend(app::kStatusJob);
    setResultsToSend({mode, variant ? variant->_XCID : std::string(), variant ? variant->_XCPRODUCTID : std::string(),
                      std::to_string(box ? box->_XIID : 0), half, half, get<gui::Edit>("SLEHEIGHT").text(),
                      fitting ? fitting->_XCTAG : std::string()});
}

// Start, continue and stop differ only in the mode sent. Each one saves the settings, answers with
// a job and ends the dialog, stop included. The results must be set before ENDDIALOG.
void ILCREATEDIALOG::step(const std::string& mode) {
    if (!CHECKINPUT()) return;
    SAVESETTINGS();
    SAVERESULTS(mode);
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- 2D raceway properties

VSTR2DEDITWIN::VSTR2DEDITWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "VSTR2DEditWIN", calledByCad) {}

// The first route alone decides what is preselected, though PBOK later writes to the whole list.
// The error line is set up before the early return; the lists and handlers exist only when there
// is a route.
VSTR2DEDITDIALOG::VSTR2DEDITDIALOG(QWidget* owner, bool calledByCad) : VSTR2DEDITWIN(owner, calledByCad) {
    setClassName("VSTR2DEDITDIALOG");
    auto& line = get<gui::FixedText>("ERRMSG");
    setErrorLine(&line);
    CLEARERRMSG();
    routes_ = std::make_unique<objects::OXIDATAIPC>();
    routes_->GETDATA();
    const objects::OXIOBJECTPTR first = routes_->IHOWMANY() > 0 ? routes_->GETOBJECTBYINDEX(1) : nullptr;
    // No route selected: nothing to specify, the dialog is not shown.
    if (!first) {
        _XSIRC = -1;
        return;
    }
    using objects::OXI;
    systems_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBSYSTEMS"));
    products_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBPRODUCTS"));
    variants_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBVARIANTS"));
    fittings_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBFITTINGS"));
    boxList_ = std::make_unique<VsList>(get<gui::ComboBox>("CBBOX"));

    boxes_ = std::make_unique<OXBOXES>();
    // The property is text, so the number is checked against the limits before the cast; a value
    // outside them preselects box 0.
    const double boxNo = num::val(first->GETPROPVALUE(OXI::KPROPTRVSBOX));
    boxes_->BOXES2LB(*boxList_, boxNo > -1e9 && boxNo < 1e9 ? static_cast<int>(boxNo) : 0);
    // PBOK stores half the route width in each offset, so their sum is the full width again:
    // "0.15000" and "0.15000" give 0.3. That is converted to the catalogue's width before the size
    // is looked up.
    const double width = racewayCatalogueWidth(num::val(first->GETPROPVALUE(OXI::KPROPTRVSOFFSET1)) +
                                               num::val(first->GETPROPVALUE(OXI::KPROPTRVSOFFSET2)));
    // selectedSystem asks for the catalogue through the same function, so the rows filled in here
    // and those looked up later belong together.
    RWDATA& catalogue = GETRWDATAOBJECT();
    catalogue.GETDEFAULTS(first->GETPROPVALUE(OXI::KPROPTRVSTYPE), first->GETPROPVALUE(OXI::KPROPTRVSPRODUCT), width,
                          first->GETPROPVALUE(OXI::KPROPTRVSFITTING), false);
    catalogue.SYSTEMS2LB(*systems_, catalogue._XIDEFSYSTEM, true);
    DISPLAYPRODUCTS(catalogue._XIDEFPRODUCT);
    DISPLAYDETAILS(catalogue._XIDEFVARIANT, catalogue._XIDEFFITTING);

    // Boxes belong to the UK edition; elsewhere the preselected one is kept.
    app::OYSETUP* setup = app::appObject();
    // The box list is only hidden, not emptied, as PBOK still reads the box from it and writes it
    // to the routes. Without an application object it is hidden as well.
    if (!setup || !setup->_XLUK) {
        get<gui::GroupBox>("GROUPBOX").hide();
        get<gui::ComboBox>("CBBOX").hide();
    }

    for (const char* name : {"CBSYSTEMS", "CBPRODUCTS"})
        on(name, gui::Event::SelectionChanged, [this, name] { LISTBOXSELECT(name); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBDEFAULTS", gui::Event::Clicked, [this] { PBDEFAULTS(); });
}

VSTR2DEDITDIALOG::~VSTR2DEDITDIALOG() = default;

RWSYSTEMPTR VSTR2DEDITDIALOG::selectedSystem() const { return cascadeSystem(GETRWDATAOBJECT(), *systems_); }
RWPRODUCTPTR VSTR2DEDITDIALOG::selectedProduct() const { return cascadeProduct(selectedSystem(), *products_); }

void VSTR2DEDITDIALOG::DISPLAYPRODUCTS(int row) { cascadeProducts(selectedSystem(), *products_, row); }

void VSTR2DEDITDIALOG::DISPLAYDETAILS(int sizeRow, int fittingRow) {
    cascadeDetails(selectedProduct(), *variants_, *fittings_, sizeRow, fittingRow);
}

// Works like the installation line's cascade: a changed list refills those below it and puts them
// on row 1.
void VSTR2DEDITDIALOG::LISTBOXSELECT(const std::string& control) {
    if (control == "CBSYSTEMS") {
        DISPLAYPRODUCTS();
        DISPLAYDETAILS();
    } else if (control == "CBPRODUCTS") {
        DISPLAYDETAILS();
    }
}

// systems_ is null when the constructor returned early for lack of a route, and selectedProduct
// would dereference it.
void VSTR2DEDITDIALOG::PBOK() {
    if (!CHECKINPUT() || !routes_ || !systems_) return;
    using objects::OXI;
    // Size and fitting are taken from one and the same product, looked up once.
    const auto product = selectedProduct();
    const auto variant = product ? product->GETVARIANTBYINDEX(variants_->currentItemNo(), true) : nullptr;
    const auto fitting = product ? product->GETFITTINGBYINDEX(fittings_->currentItemNo(), true) : nullptr;
    // Without a size ("<ohne>" system, a product without sizes) OK would
    // blank the routes' type, product and widths: refused, the routes keep
    // what they hold.
    if (!variant || variant->_XCID.empty()) {
        ERRMSG("Es wurde keine Größe gewählt.");
        return;
    }
    const OXBOXPTR box = boxList_->box(boxList_->currentItemNo());
    // Five decimals here, where the installation line sends four: a route width of 0.2 is stored
    // as "0.10000" in both offsets.
    const std::string half = racewayHalfWidth(racewayRouteWidth(variant->_XFWIDTH), 5);
    // The list writes each value to its routes together, so routes that differed before all carry
    // the same product, widths, fitting and box afterwards.
    routes_->SETPROPVALUE(OXI::KPROPTRVSTYPE, variant->_XCID);
    routes_->SETPROPVALUE(OXI::KPROPTRVSPRODUCT, variant->_XCPRODUCTID);
    routes_->SETPROPVALUE(OXI::KPROPTRVSOFFSET1, half);
    routes_->SETPROPVALUE(OXI::KPROPTRVSOFFSET2, half);
    // Unlike the size, a fitting is optional: without one the property is emptied, and without a
    // box the number is 0.
    routes_->SETPROPVALUE(OXI::KPROPTRVSFITTING, fitting ? fitting->_XCTAG : std::string());
    routes_->SETPROPVALUE(OXI::KPROPTRVSBOX, std::to_string(box ? box->_XIID : 0));
    // Not stored: the dialog stays open and answers no job.
    if (!storeAndHandBack(app::handleOf(window()), *routes_)) return;
    // Reached only after both storing and handing back have succeeded, so a job is never answered
    // for routes that were not saved.
    setStatusToSend(app::kStatusJob);
    ENDDIALOG(0);
}

// Opened over this dialog and not as a CAD call. Its result is not read, and the lists here stay
// as they are.
void VSTR2DEDITDIALOG::PBDEFAULTS() {
    CSSDEFAULTDIALOG defaults(static_cast<QWidget*>(window()), false);
    defaults.SHOW();
}

// ---------------------------------------------------------------- registration

void installRacewayDialogs() {
    // Each factory ignores the value passed to it and builds a new dialog without an owner, marked
    // as called by the CAD side. Such a dialog loads its data in its constructor, so every call
    // starts afresh.
    cadlink::registerDialogClass("CSSDEFAULTDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<CSSDEFAULTDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("ILCREATEDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<ILCREATEDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("VSTR2DEDITDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<VSTR2DEDITDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways
