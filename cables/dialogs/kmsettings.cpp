/*
 * Runs the settings dialog of the cable management in one of two modes, each with its own data.
 * One mode edits the installation methods on a single page; the other edits the cable catalogue
 * and, unless only master data is wanted, the project defaults. The dialog owns the data and the
 * pages, and the pages reach the data through it. Edits of methods and catalogue change objects in
 * memory, and the dialog's PBOK saves them; CLEANUP releases them once. After each change a page
 * refills its list, reads the selection again and then sets its buttons, in that order.
 */
#include "cables/dialogs/kmsettings.h"

#include <QDialog>
#include <QFontMetrics>
#include <QWidget>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "data/projnav.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

constexpr const char* kmFactorMessage = "Ungültiger Wert für Faktor (0 - 999.999).";

// Opened anew for each use, so reading and writing go to the project that is current at that
// moment.
app::OYINIFILE kmProjectIni() { return app::OYINIFILE(fs::join(app::currentProjectDirectory(), "MVLT.INI").string()); }

app::OYDEFAULTS* kmDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

// The second button, No, is the default, so a hasty Enter deletes nothing.
std::uint32_t kmQuestion() { return gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL; }

// The list hands its InstallMethodList to the method dialog as the owner of the codes.
class KMVASOWNER : public VASOWNER {
public:
    // Shares ownership, so the list lives as long as a method dialog still holds this owner.
    explicit KMVASOWNER(VASPTR vas) : vas_(std::move(vas)) {}
    VASPTR OVAS() const override { return vas_; }

private:
    VASPTR vas_;
};

// Fetches the object behind a list row from the named cell. Rows count from 1, so 0, no current
// row, gives null, as do a missing cell and one holding another type. The answer shares ownership
// and therefore outlives a refill of the list.
template <class T>
std::shared_ptr<T> kmRowObject(const gui::ListView& lv, int row, const std::string& column) {
    if (row <= 0) return nullptr;
    const gui::ListViewItem* item = lv.itemRef(row);
    const std::any* v = item ? item->columnValue(column) : nullptr;
    if (!v) return nullptr;
    if (const auto* p = std::any_cast<std::shared_ptr<T>>(v)) return *p;
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------ defaults page

KMSETTINGSTABDEFWIN::KMSETTINGSTABDEFWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KMSettingsTabDefWIN") {}

KMSETTINGSTABDEFDIALOG::KMSETTINGSTABDEFDIALOG(QWidget* owner) : KMSETTINGSTABDEFWIN(owner) {
    setClassName("KMSETTINGSTABDEFDIALOG");
    // Hidden, but still part of the page: INITDATA sets the check box and SAVEDATA writes it back,
    // which carries the stored choice through unchanged.
    get<gui::Control>("GROUPBOX3").hide();
    get<gui::Control>("CBPHASECOLORS").hide();
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
}

// The second text or flag is what a project without the entry gets: both factors 1.0, ORTHO and
// SWADR off, OB3DISPLAY on.
void KMSETTINGSTABDEFDIALOG::INITDATA() {
    app::OYINIFILE ini = kmProjectIni();
    get<gui::Edit>("SLEFACTORAUTO").setText(ini.GETSTRINGVALUE("OXCM", "FACTORAUTO", "1.0"));
    get<gui::Edit>("SLEFACTORTR").setText(ini.GETSTRINGVALUE("OXCM", "FACTORTR", "1.0"));
    get<gui::Button>("CBORTHO").setChecked(ini.GETBOOLVALUE("OXCM", "ORTHO", false));
    get<gui::Button>("CBOB3").setChecked(ini.GETBOOLVALUE("OXCM", "OB3DISPLAY", true));
    get<gui::Button>("CBSWADR").setChecked(ini.GETBOOLVALUE("OXCM", "SWADR", false));
    bool colours = true;
    if (app::OYDEFAULTS* d = kmDefaults()) {
        // This choice lives in the defaults store, not in the project's INI file, and may come
        // back as number or text: 0 and "0" both mean off. Without a store the colours are on.
        const Value v = d->GETDEFAULT("OXCM_PHASE_COLORS", Value(1.0));
        colours = v.isNumber() ? v.number() != 0.0 : app::textToNumber(v.textOr("1")) != 0.0;
    }
    get<gui::Button>("CBPHASECOLORS").setChecked(colours);
}

bool KMSETTINGSTABDEFDIALOG::CHECKINPUT() {
    for (const char* name : {"SLEFACTORAUTO", "SLEFACTORTR"}) {
        auto& e = get<gui::Edit>(name);
        if (!app::CHECK_REAL_INPUT(common::trimSpaces(e.text()), 0.0, 999.999, false, false)) {
            ERRMSG(kmFactorMessage);
            e.setFocus();
            return false;
        }
    }
    CLEARERRMSG();
    return true;
}

// False keeps the settings dialog open on this page. The check runs first, so nothing is written
// while a factor is out of range.
bool KMSETTINGSTABDEFDIALOG::SAVEDATA() {
    if (!CHECKINPUT()) return false;
    app::OYINIFILE ini = kmProjectIni();
    ini.SETSTRINGVALUE("OXCM", "FACTORAUTO", get<gui::Edit>("SLEFACTORAUTO").text());
    ini.SETSTRINGVALUE("OXCM", "FACTORTR", get<gui::Edit>("SLEFACTORTR").text());
    // The chain stops at the first switch that can't be written, and the phase colours are stored
    // only after all three have succeeded.
    const bool ok = ini.SETBOOLVALUE("OXCM", "ORTHO", get<gui::Button>("CBORTHO").isChecked()) &&
                    ini.SETBOOLVALUE("OXCM", "OB3DISPLAY", get<gui::Button>("CBOB3").isChecked()) &&
                    ini.SETBOOLVALUE("OXCM", "SWADR", get<gui::Button>("CBSWADR").isChecked());
    if (!ok) return app::NOTSAVED(app::handleOf(window()), ini.CFILE());
    if (app::OYDEFAULTS* d = kmDefaults())
        d->SETDEFAULT("OXCM_PHASE_COLORS", Value(get<gui::Button>("CBPHASECOLORS").isChecked() ? 1.0 : 0.0));
    return true;
}

// ------------------------------------------------------------ master-data page

KMSETTINGSTABKABELWIN::KMSETTINGSTABKABELWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KMSettingsTabKabelWIN") {
    // The lists must be taken over as OXLV here, before the derived constructor hooks its handlers
    // and INITDATA asks for them by that type. Single selection lets the current row stand for the
    // chosen one.
    for (const char* name : {"LVKABELART", "LVKABELDIM"}) {
        auto& lv = adopt<app::OXLV>(name);
        lv.setSingleSelection(true);
        lv.setGridLines(true);
    }
}

// Only wires the controls; the lists are filled by INITDATA, which the settings dialog calls once
// the page is on its tab. That dialog must outlive the page, which keeps a reference to it.
KMSETTINGSTABKABELDIALOG::KMSETTINGSTABKABELDIALOG(QWidget* owner, KMSETTINGSDIALOG& settings)
    : KMSETTINGSTABKABELWIN(owner), settings_(settings) {
    setClassName("KMSETTINGSTABKABELDIALOG");
    on("LVKABELART", gui::Event::SelectionChanged, [this] { LISTVIEWITEMCHANGED("LVKABELART"); });
    on("LVKABELDIM", gui::Event::SelectionChanged, [this] { LISTVIEWITEMCHANGED("LVKABELDIM"); });
    on("PBARTNEW", gui::Event::Clicked, [this] { PBARTNEW(); });
    on("PBARTEDIT", gui::Event::Clicked, [this] { PBARTEDIT(); });
    on("PBARTDEL", gui::Event::Clicked, [this] { PBARTDEL(); });
    on("PBDIMNEW", gui::Event::Clicked, [this] { PBDIMNEW(); });
    on("PBDIMEDIT", gui::Event::Clicked, [this] { PBDIMEDIT(); });
    on("PBDIMDEL", gui::Event::Clicked, [this] { PBDIMDEL(); });
}

// The catalogue belongs to the settings dialog, and callers have to allow for null.
OXKABELSTAMM* KMSETTINGSTABKABELDIALOG::OKABELSTAMM() const { return settings_.OKABELSTAMM(); }

// Each step feeds the next: the type list gives the chosen type, the type its dimensions, these
// the chosen dimension, and both choices the buttons. Another order would leave art_ or dim_ on
// old rows.
void KMSETTINGSTABKABELDIALOG::INITDATA() {
    auto& arts = get<app::OXLV>("LVKABELART");
    auto& dims = get<app::OXLV>("LVKABELDIM");
    OXKABELSTAMM::SETUPARTLV(arts);
    OXKABELSTAMM::SETUPDIMLV(dims);
    // Columns never narrower than their captions.
    const QFontMetrics metrics(dims.widget()->font());
    for (int i = 1; i <= dims.columnCount(); ++i) {
        const gui::ListViewColumn& col = dims.column(i);
        // 16 pixels are added to the caption: one of 70 needs 86, so a column of 60 is widened and
        // one of 90 stays.
        const int wanted = metrics.horizontalAdvance(QString::fromStdString(col.caption)) + 16;
        if (col.width < wanted) dims.setColumnWidth(col.name, wanted);
    }
    if (OXKABELSTAMM* k = OKABELSTAMM()) k->KABELART2LV(arts);
    SETSELECTEDKABELART();
    DISPLAYDIM();
    SETSELECTEDKABELDIM();
    MODECONTROLS();
}

// Reads the chosen type from the list and must run again after each refill, since art_ does not
// follow the list by itself.
void KMSETTINGSTABKABELDIALOG::SETSELECTEDKABELART() {
    const auto& lv = get<app::OXLV>("LVKABELART");
    art_ = kmRowObject<OXKABELART>(lv, lv.currentItemNo(), "KABEL_NR");
}

void KMSETTINGSTABKABELDIALOG::SETSELECTEDKABELDIM() {
    const auto& lv = get<app::OXLV>("LVKABELDIM");
    dim_ = kmRowObject<OXKABELDIM>(lv, lv.currentItemNo(), "KABEL_DIM");
}

// The text names the dimension to be chosen after the refill. Without a type the list is emptied,
// so that no dimensions of an earlier type stay on show. dim_ is old until SETSELECTEDKABELDIM
// runs.
void KMSETTINGSTABKABELDIALOG::DISPLAYDIM(const std::string& text) {
    auto& lv = get<app::OXLV>("LVKABELDIM");
    if (art_)
        art_->KABELDIM2LV(lv, text);
    else
        lv.deleteAll();
}

void KMSETTINGSTABKABELDIALOG::LISTVIEWITEMCHANGED(const std::string& listName) {
    SETSELECTEDKABELART();
    // Only a change of type refills the dimensions; doing it for a click in their own list would
    // disturb the row just clicked.
    if (listName == "LVKABELART") DISPLAYDIM();
    SETSELECTEDKABELDIM();
    MODECONTROLS();
}

// In a managed workspace all six buttons are off. Otherwise new dimensions need a chosen type, and
// editing or deleting needs a chosen entry. PBARTNEW depends on no selection, so it is only ever
// switched off here.
void KMSETTINGSTABKABELDIALOG::MODECONTROLS() {
    const bool managed = app::CHECK_MANAGED_WORKSPACE(true);
    const bool art = art_ && !managed;
    for (const char* name : {"PBARTEDIT", "PBARTDEL", "PBDIMNEW"}) get<gui::Control>(name).setEnabled(art);
    if (managed) get<gui::Control>("PBARTNEW").disable();
    const bool dim = dim_ && !managed;
    for (const char* name : {"PBDIMEDIT", "PBDIMDEL"}) get<gui::Control>(name).setEnabled(dim);
}

// The dialog fills the blank type made here, and only OK brings it into the catalogue; after a
// cancel it is simply dropped.
void KMSETTINGSTABKABELDIALOG::PBARTNEW() {
    OXKABELSTAMM* k = OKABELSTAMM();
    if (!k) return;
    OXKABELARTPTR type = OXKABELART::INIT();
    OXKABELPROPDIALOG d(window(), *this, false, type);
    d.SHOW();
    if (d.endCode() != 0) return;
    k->ADDKABEL(type);
    k->KABELART2LV(get<app::OXLV>("LVKABELART"), type->_XIKABEL_NR);
    SETSELECTEDKABELART();
    DISPLAYDIM();
    SETSELECTEDKABELDIM();
    MODECONTROLS();
    // Marks the catalogue as changed; without it the settings dialog's PBOK would end without
    // saving.
    _XLSAVE = true;
    get<gui::Control>("PBARTNEW").setFocus();
}

void KMSETTINGSTABKABELDIALOG::PBARTEDIT() {
    OXKABELSTAMM* k = OKABELSTAMM();
    if (!k || !art_) return;
    // A pointer of its own, so the type edited here is still at hand for the refill even if art_
    // moves to another row.
    OXKABELARTPTR type = art_;
    OXKABELPROPDIALOG d(window(), *this, false, type);
    d.SHOW();
    if (d.endCode() != 0) return;
    // The dialog wrote straight into the catalogue's object, perhaps with a new code, so the order
    // must be restored before listing.
    k->SORTKABEL();
    k->KABELART2LV(get<app::OXLV>("LVKABELART"), type->_XIKABEL_NR);
    SETSELECTEDKABELART();
    DISPLAYDIM();
    SETSELECTEDKABELDIM();
    MODECONTROLS();
    _XLSAVE = true;
}

void KMSETTINGSTABKABELDIALOG::PBARTDEL() {
    OXKABELSTAMM* k = OKABELSTAMM();
    if (!k || !art_) return;
    if (app::MBOX(app::handleOf(window()), "Wollen Sie diese Kabel-Art wirklich löschen ?", "Anfrage", kmQuestion()) !=
        gui::IDYES)
        return;
    auto& lv = get<app::OXLV>("LVKABELART");
    const int row = lv.currentItemNo();
    // The neighbour is looked up before the deletion, while the rows still match: deleting row 4
    // keeps row 3, deleting row 1 keeps row 2. It is remembered by its code because row numbers
    // shift. If it was the only row, the code is 0.
    const auto next = kmRowObject<OXKABELART>(lv, row > 1 ? row - 1 : 2, "KABEL_NR");
    const std::int32_t keep = next ? next->_XIKABEL_NR : 0;
    k->DELKABEL(*art_);
    k->KABELART2LV(lv, keep);
    SETSELECTEDKABELART();
    DISPLAYDIM();
    SETSELECTEDKABELDIM();
    MODECONTROLS();
    _XLSAVE = true;
}

// Adds to the chosen type only. The new dimension is chosen by its text, which the dialog has
// checked to be unique within the type.
void KMSETTINGSTABKABELDIALOG::PBDIMNEW() {
    if (!art_) return;
    auto dim = OXKABELDIM::INIT();
    OXKABELDIMPROPDIALOG d(window(), *this, false, dim);
    d.SHOW();
    if (d.endCode() != 0) return;
    art_->ADDDIM(dim);
    DISPLAYDIM(dim->_XCKABEL_DIM);
    SETSELECTEDKABELDIM();
    MODECONTROLS();
    _XLSAVE = true;
    get<gui::Control>("PBDIMNEW").setFocus();
}

void KMSETTINGSTABKABELDIALOG::PBDIMEDIT() {
    if (!art_ || !dim_) return;
    OXKABELDIMPTR dim = dim_;
    OXKABELDIMPROPDIALOG d(window(), *this, false, dim);
    d.SHOW();
    if (d.endCode() != 0) return;
    // The text may have changed, so the dimensions are sorted before the list is filled from them.
    art_->SORTDIMS();
    DISPLAYDIM(dim->_XCKABEL_DIM);
    SETSELECTEDKABELDIM();
    MODECONTROLS();
    _XLSAVE = true;
}

void KMSETTINGSTABKABELDIALOG::PBDIMDEL() {
    if (!art_ || !dim_) return;
    if (app::MBOX(app::handleOf(window()), "Wollen Sie diese Dimensionierung wirklich löschen ?", "Anfrage",
                  kmQuestion()) != gui::IDYES)
        return;
    auto& lv = get<app::OXLV>("LVKABELDIM");
    const int row = lv.currentItemNo();
    // Same choice of neighbour as for types, but remembered by its text; deleting the only
    // dimension leaves an empty text.
    const auto next = kmRowObject<OXKABELDIM>(lv, row > 1 ? row - 1 : 2, "KABEL_DIM");
    const std::string keep = next ? next->_XCKABEL_DIM : std::string();
    art_->DELDIM(*dim_);
    DISPLAYDIM(keep);
    SETSELECTEDKABELDIM();
    MODECONTROLS();
    _XLSAVE = true;
}

// ------------------------------------------------------------ installation-methods page

KMSETTINGSTABVAWIN::KMSETTINGSTABVAWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KMSettingsTabVAWin") {
    auto& lv = adopt<app::OXLV>("LVVA");
    lv.setSingleSelection(true);
    lv.setGridLines(true);
}

KMSETTINGSTABVADIALOG::KMSETTINGSTABVADIALOG(QWidget* owner, KMSETTINGSDIALOG& settings)
    : KMSETTINGSTABVAWIN(owner), settings_(settings) {
    setClassName("KMSETTINGSTABVADIALOG");
    on("LVVA", gui::Event::SelectionChanged, [this] {
        SETLVSELECTED();
        MODECONTROLS();
    });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBCOPYPROJECT", gui::Event::Clicked, [this] { PBCOPYPROJECT(); });
}

// The columns are set up before the rows go in. Without a method list the selection is empty and
// the edit and delete buttons are off.
void KMSETTINGSTABVADIALOG::INITDATA() {
    auto& lv = get<app::OXLV>("LVVA");
    if (VASPTR vas = settings_.OVAS()) {
        vas->SETUPLV(lv);
        vas->VAS2LV(lv);
    }
    SETLVSELECTED();
    MODECONTROLS();
}

// Other methods of the page look at this copy, not at the list, so it has to be taken again after
// each VAS2LV.
void KMSETTINGSTABVADIALOG::SETLVSELECTED() { _XASELVA = get<app::OXLV>("LVVA").selectedItems(); }

void KMSETTINGSTABVADIALOG::MODECONTROLS() {
    const bool one = _XASELVA.size() == 1;
    get<gui::Control>("PBEDIT").setEnabled(one);
    get<gui::Control>("PBDEL").setEnabled(one);
}

// Takes the first selected row; the object sits in its VACODE cell.
VAPTR KMSETTINGSTABVADIALOG::selectedMethod() const {
    if (_XASELVA.empty()) return nullptr;
    return kmRowObject<InstallMethod>(get<app::OXLV>("LVVA"), _XASELVA.front(), "VACODE");
}

// The method dialog is opened by its registered name and handed the owner of the codes plus true
// for a new method. It works apart from the list, which changes only when a usable result has come
// back.
void KMSETTINGSTABVADIALOG::PBNEW() {
    VASPTR vas = settings_.OVAS();
    if (!vas) return;
    const auto out = app::showLaterDialog(
        "VAPROPDIALOG", app::handleOf(window()),
        {Value(std::const_pointer_cast<VASOWNER>(settings_.vasProvider())), Value(true)});
    // No outcome at all, or a status other than 0, ends without a change.
    if (!out || out->status != 0) return;
    const auto it = out->results.find("_XOVA");
    // A result that is missing, of another type or empty is treated alike: the list stays as it
    // is.
    const auto result = it == out->results.end() ? nullptr : it->second.objectAs<VAOBJECT>();
    if (!result || !result->_XOVA) return;
    vas->ADDVA(result->_XOVA);
    vas->VAS2LV(get<app::OXLV>("LVVA"), Value(result->_XOVA->_XCCODE));
    SETLVSELECTED();
    MODECONTROLS();
    get<gui::Control>("PBNEW").setFocus();
}

void KMSETTINGSTABVADIALOG::PBEDIT() {
    VASPTR vas = settings_.OVAS();
    VAPTR method = selectedMethod();
    if (!vas || !method) return;
    // The false says that an existing method is edited, and that method travels along as third
    // argument, wrapped in a VAOBJECT because values carry it in that form.
    const auto out = app::showLaterDialog("VAPROPDIALOG", app::handleOf(window()),
                                          {Value(std::const_pointer_cast<VASOWNER>(settings_.vasProvider())),
                                           Value(false), Value(std::make_shared<VAOBJECT>(method))});
    if (!out || out->status != 0) return;
    const auto it = out->results.find("_XOVA");
    const auto result = it == out->results.end() ? nullptr : it->second.objectAs<VAOBJECT>();
    if (!result || !result->_XOVA) return;
    // EDITVA gets the old method and the result, as the two may be different objects. The refill
    // then looks for the result's code, which may be new.
    vas->EDITVA(*method, result->_XOVA);
    vas->VAS2LV(get<app::OXLV>("LVVA"), Value(result->_XOVA->_XCCODE));
    SETLVSELECTED();
    MODECONTROLS();
}

void KMSETTINGSTABVADIALOG::PBDEL() {
    VASPTR vas = settings_.OVAS();
    VAPTR method = selectedMethod();
    if (!vas || !method) return;
    if (app::MBOX(app::handleOf(window()), "Wollen Sie diese Verlegeart wirklich löschen ?", "Anfrage", kmQuestion()) !=
        gui::IDYES)
        return;
    // Taken before the deletion, because the refill below replaces the selection. VAS2LV is given
    // a row number here, where the other callers pass a code.
    const int row = _XASELVA.front();
    vas->DELVA(*method);
    // The row above the deleted one; the new first row when the first went.
    vas->VAS2LV(get<app::OXLV>("LVVA"), Value(static_cast<double>(row > 1 ? row - 1 : 1)));
    SETLVSELECTED();
    MODECONTROLS();
}

// Merges the methods of another project into this list. The change stays in memory until the
// settings dialog's PBOK saves it, and leaving the navigator without a choice changes nothing.
void KMSETTINGSTABVADIALOG::PBCOPYPROJECT() {
    VASPTR vas = settings_.OVAS();
    if (!vas || !valinks().openVAS) return;
    const auto* setup = app::appObject();
    std::string root = setup ? setup->CPROJECTS() : std::string();
    // The root gets a closing slash unless it is empty: "/data/projects" becomes
    // "/data/projects/".
    if (!root.empty() && root.back() != '/') root += '/';
    std::string chosen;
    {
        // The inner block ends the navigator's life before the other project is opened; only the
        // chosen path is carried out of it.
        data::PROJECTNAVDIALOG nav(window(), root, app::currentProjectDirectory(), 3, {"ITYPES.DBF"});
        nav.SHOW();
        if (nav.endCode() != 0) return;
        chosen = nav._XCPATH;
    }
    VASPTR other = valinks().openVAS(chosen, true);
    if (!other) return;
    if (other->_XSIRC != 0) return;
    // The merge must come before DESTROY, which releases the source list.
    vas->MERGEVAS(*other);
    other->DESTROY();
    vas->VAS2LV(get<app::OXLV>("LVVA"));
    SETLVSELECTED();
    MODECONTROLS();
}

// ------------------------------------------------------------ the dialog

KMSETTINGSWIN::KMSETTINGSWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "KMSettingsWIN", calledByCad) {}

// The mode decides which data is opened: vas_ for the methods, stamm_ otherwise, never both. If
// opening fails, _XSIRC is -1 and the constructor returns before any page is built or PBOK is
// hooked, so the page pointers stay null.
KMSETTINGSDIALOG::KMSETTINGSDIALOG(QWidget* owner, bool calledByCad, bool vaMode, bool masterDataOnly)
    : KMSETTINGSWIN(owner, calledByCad) {
    setClassName("KMSETTINGSDIALOG");
    // Whoever reads the catalogue next reads what this dialog stores.
    if (objects::OXIDOCMANAGER* dm = objects::docManager()) dm->RESETCABLEDATA();
    _XLVAMODE = vaMode;
    _XLMASTERDATAONLY = masterDataOnly;
    if (_XLVAMODE) {
        vas_ = valinks().openVAS ? valinks().openVAS(app::currentProjectDirectory(), true) : nullptr;
        if (!vas_ || vas_->_XSIRC != 0) {
            _XSIRC = -1;
            return;
        }
        provider_ = std::make_shared<KMVASOWNER>(vas_);
    } else {
        stamm_ = std::make_unique<OXKABELSTAMM>();
        stamm_->INIT();
        if (stamm_->_XSIRC != 0) {
            _XSIRC = -1;
            return;
        }
    }
    setOwnCaption(true);
    // The methods mode goes before the master-data flag: with both set, the caption is that of the
    // methods, as POSTINIT also builds the methods page.
    setCaption(app::_T(_XLVAMODE           ? "Voreinstellungen Trassenmodell"
                       : _XLMASTERDATAONLY ? "Kabel-Stammdaten"
                                           : "Voreinstellungen Kabelmanagement",
                       "DIALOG_CAPTION"));
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    POSTINIT();
}

// CLEANUP may have run before; its flag makes the second call harmless.
KMSETTINGSDIALOG::~KMSETTINGSDIALOG() {
    CLEANUP();
    // The pages go before the window they sit in.
    tabVa_.reset();
    tabKabel_.reset();
    tabDef_.reset();
}

// Builds the pages for the mode the constructor has set, so mode and data must be ready by then.
// Each page is built, translated and put on its tab before INITDATA fills it.
void KMSETTINGSDIALOG::POSTINIT() {
    auto& tabs = get<gui::TabControl>("TABSETTINGS");
    if (_XLVAMODE) {
        tabVa_ = std::make_unique<KMSETTINGSTABVADIALOG>(window(), *this);
        tabVa_->TRANSLATE();
        tabs.addPage("TABVA", app::_T("Verlegearten"));
        tabs.attachPage("TABVA", *tabVa_);
        tabVa_->INITDATA();
        tabs.selectPage("TABVA");
        // The methods page is narrower than the master-data page the frame
        // is laid out for: the frame shrinks by the difference.
        const int narrower = tabs.displayArea().w - tabVa_->geometry().w;
        if (narrower > 0) {
            gui::Rect t = tabs.geometry();
            t.w -= narrower;
            tabs.setGeometry(t);
            gui::Rect e = get<gui::Control>("ERRMSG").geometry();
            e.w -= narrower;
            get<gui::Control>("ERRMSG").setGeometry(e);
            for (const char* name : {"PBOK", "PBCANCEL"}) {
                gui::Rect r = get<gui::Control>(name).geometry();
                r.x -= narrower;
                get<gui::Control>(name).setGeometry(r);
            }
            window()->setFixedSize(window()->width() - narrower, window()->height());
            // Has to follow the new geometry, so that the attached page is placed by the final
            // size.
            tabs.syncPages();
        }
        return;
    }
    tabKabel_ = std::make_unique<KMSETTINGSTABKABELDIALOG>(window(), *this);
    tabKabel_->TRANSLATE();
    tabDef_ = std::make_unique<KMSETTINGSTABDEFDIALOG>(window());
    tabDef_->TRANSLATE();
    if (!_XLMASTERDATAONLY) {
        tabs.addPage("TABDEF", app::_T("Massenermittlung"));
        tabs.attachPage("TABDEF", *tabDef_);
        tabDef_->INITDATA();
    } else {
        // Built but not on a tab: it must not show through the master-data page.
        tabDef_->hide();
    }
    tabs.addPage("TABKABEL", app::_T("Kabel-Stammdaten"));
    tabs.attachPage("TABKABEL", *tabKabel_);
    tabKabel_->INITDATA();
    // The page chosen must be one that was added: TABDEF exists only when more than master data is
    // wanted.
    tabs.selectPage(_XLMASTERDATAONLY ? "TABKABEL" : "TABDEF");
}

// Defaults are saved first, then the catalogue. A page that can't be saved is brought to the front
// and the dialog stays open. When the catalogue fails, the defaults are already stored; the next
// OK writes them again.
void KMSETTINGSDIALOG::PBOK() {
    auto& tabs = get<gui::TabControl>("TABSETTINGS");
    if (_XLVAMODE) {
        if (vas_) vas_->SAVE2DB();
        ENDDIALOG(0);
        return;
    }
    if (!_XLMASTERDATAONLY && tabDef_ && !tabDef_->SAVEDATA()) {
        tabs.selectPage("TABDEF");
        return;
    }
    // Written only after an edit on the page; merely looking at the catalogue leaves its tables
    // alone.
    if (tabKabel_ && tabKabel_->_XLSAVE && stamm_ && !stamm_->SAVE2DB()) {
        tabs.selectPage("TABKABEL");
        return;
    }
    ENDDIALOG(0);
}

// The flag is set before the work, so DESTROY runs once for each data object however often this is
// called.
void KMSETTINGSDIALOG::CLEANUP() {
    if (cleaned_) return;
    cleaned_ = true;
    if (vas_) vas_->DESTROY();
    if (stamm_) stamm_->DESTROY();
}

// ------------------------------------------------------------ start-up

void installCableSettingsDialog() {
    // Services 511 (settings) and 512 (installation methods).
    cadlink::registerDialogClass("KMSETTINGSDIALOG", [](const std::optional<Value>& arg) {
        // A call without an argument opens the settings, not the installation methods.
        const bool vaMode = arg && arg->logicalOr(false);
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<KMSETTINGSDIALOG>(nullptr, true, vaMode));
    });
    // The main window: {called by CAD, installation methods, master data only}.
    app::registerLaterDialog("KMSETTINGSDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // Missing arguments count as false: a list of {false, true} opens the installation
        // methods, called from the main window.
        const auto flag = [&](std::size_t i, bool def) { return args.size() > i ? args[i].logicalOr(def) : def; };
        KMSETTINGSDIALOG d(app::ownWidgetOf(owner), flag(0, false), flag(1, false), flag(2, false));
        return app::showWindowOutcome(d);
    });
}

}  // namespace tamo::cables
