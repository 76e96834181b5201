/*
 * Maintains the toolboxes, which are named symbol lists with a visibility mark, and provides the
 * small dialog that asks for a name. Each list row carries a shared pointer to its toolbox, and
 * the selected row's pointer becomes _XOTOOLBAR, which the icon row and the buttons work on. Edits
 * change the objects in memory; PBOK() writes them to the file. After a change of selection,
 * SETLVSELECTED() has to run before DISPLAYTB() and MODECONTROLS(), since both read _XOTOOLBAR.
 */
#include "symbols/dialogs/tbdialog.h"

#include <QDialog>

#include <algorithm>

#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "data/oyrltc.h"
#include "data/stationid.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsyms.h"

namespace tamo::symbols {

namespace {

constexpr const char* kToolbarList = "LVTB";

std::string toolbarLibraryOz() {
    auto* dm = objects::docManager();
    return dm ? common::trimSpaces(dm->GETCURRENTSYMLIBOZ()) : std::string();
}

// The name this workstation keeps its visibility keys under.
std::string toolbarStation() {
    // The station name held by the program's own data takes precedence; GETSTATIONID() is asked
    // only when that data is absent.
    if (const data::OYRLTC* rltc = data::programRltc()) return rltc->CSTATIONID();
    std::string station;
    (void)data::GETSTATIONID(station);
    return station;
}

// Leading blanks are kept: "  Doors " becomes "  Doors".
std::string trimTrailing(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

}  // namespace

// ---- toolbox dialog

TBWIN::TBWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "TBWIN", calledByCad) {
    auto& lv = adopt<app::OXLV>(kToolbarList);
    lv.setGridLines(true);
    // _XOTOOLBAR can stand for one toolbox only, hence the single selection. The check boxes hold
    // the visibility until SAVEVISIBLE() reads them.
    lv.setSingleSelection(true);
    lv.setCheckBoxes(true);
    for (int i = 1; i <= OXTOOLBAR::KMAXSYMS; ++i) adopt<common::OXICON>("OXICON" + std::to_string(i));
}

TBDIALOG::TBDIALOG(QWidget* owner, bool calledByCad) : TBWIN(owner, calledByCad) {
    setClassName("TBDIALOG");
    // Without the library every toolbox symbol would be dropped on reading
    // and the next save would write the shortened lists: not shown at all.
    OXSL* lib = documentLibrary();
    if (!lib || !lib->_XOSYMS) {
        // Returning here leaves _XOTOOLBARS null and no handler connected, so the methods that use
        // it must not be called on such a dialog.
        _XSIRC = -1;
        return;
    }
    _XOTOOLBARS = std::make_unique<OXTOOLBARS>(toolbarLibraryOz(), toolbarStation(), lib->_XOSYMS.get());
    _XOTOOLBARS->READFROMINIFILE();
    auto& lv = get<app::OXLV>(kToolbarList);
    _XOTOOLBARS->SETUPLV(lv);
    _XOTOOLBARS->TBS2LV(lv, 1);
    // Both vectors are filled in control order, so slot i is at index i - 1. DISPLAYTB() and
    // OXICONCLICKED() depend on this.
    for (int i = 1; i <= OXTOOLBAR::KMAXSYMS; ++i) {
        _XAICONS.push_back(&get<common::OXICON>("OXICON" + std::to_string(i)));
        _XATEXTS.push_back(&get<gui::Edit>("SLE" + std::to_string(i)));
        ADDNOTRANSLATECONTROL(*_XATEXTS.back());
    }

    on(kToolbarList, gui::Event::SelectionChanged, [this] { DISPATCHLVS(kToolbarList); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBICONADD", gui::Event::Clicked, [this] { PBICONADD(); });
    on("PBICONDEL", gui::Event::Clicked, [this] { PBICONDEL(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });

    // The list was filled before its handler was connected, so the first selection has to be taken
    // over by hand.
    SETLVSELECTED();
    DISPLAYTB();
    MODECONTROLS();
}

TBDIALOG::~TBDIALOG() = default;

void TBDIALOG::SETLVSELECTED() {
    const auto& lv = get<app::OXLV>(kToolbarList);
    _XALVSELECTED = lv.selectedItems();
    _XOTOOLBAR = nullptr;
    if (_XALVSELECTED.size() != 1) return;
    const gui::ListViewItem* item = lv.itemRef(_XALVSELECTED.front());
    const std::any* value = item ? item->columnValue(kToolbarIdColumn) : nullptr;
    // The cast needs exactly the type stored in the cell; any other type would throw.
    if (value) _XOTOOLBAR = std::any_cast<OXTOOLBARPTR>(*value);
}

void TBDIALOG::DISPLAYTB() {
    if (!_XOTOOLBAR) {
        BLANKICONS();
        return;
    }
    for (int i = 1; i <= static_cast<int>(_XAICONS.size()); ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        if (OXSLSYMPTR sym = _XOTOOLBAR->GETSYMBYINDEX(i)) {
            _XAICONS[at]->SETSLD(sym->CSLDFILE());
            _XATEXTS[at]->setText(sym->_XCDESCR);
        } else {
            // Slots past the last symbol are cleared, otherwise they would still show the toolbox
            // selected before.
            _XAICONS[at]->BLANK();
            _XATEXTS[at]->setText("");
        }
    }
}

void TBDIALOG::BLANKICONS() {
    for (auto* icon : _XAICONS) icon->BLANK();
    for (auto* text : _XATEXTS) text->setText("");
}

void TBDIALOG::MODECONTROLS() {
    const bool current = _XOTOOLBAR != nullptr;
    get<gui::Button>("PBEDIT").setEnabled(current);
    get<gui::Button>("PBDEL").setEnabled(current);
    // Testing current first keeps the null pointer from being used when no toolbox is selected.
    get<gui::Button>("PBICONADD").setEnabled(current && _XOTOOLBAR->IHOWMANY() < OXTOOLBAR::KMAXSYMS);
    get<gui::Button>("PBICONDEL").setEnabled(current && _XOTOOLBAR->IHOWMANY() > 0);
}

void TBDIALOG::DISPATCHLVS(const std::string&) {
    SETLVSELECTED();
    MODECONTROLS();
    DISPLAYTB();
}

// Copies the check marks into the toolboxes. List rows count from 1, so the loop includes
// itemCount().
void TBDIALOG::SAVEVISIBLE() {
    const auto& lv = get<app::OXLV>(kToolbarList);
    for (int no = 1; no <= lv.itemCount(); ++no) {
        const gui::ListViewItem* item = lv.itemRef(no);
        const std::any* value = item ? item->columnValue(kToolbarIdColumn) : nullptr;
        if (value) std::any_cast<OXTOOLBARPTR>(*value)->_XLVISIBLE = lv.isChecked(no);
    }
}

int TBDIALOG::firstSelected() const {
    const auto selected = get<app::OXLV>(kToolbarList).selectedItems();
    return selected.empty() ? 0 : selected.front();
}

void TBDIALOG::refill(int position) {
    // The marks live only in the rows until now; filling the list from the toolboxes without this
    // step would undo changes not yet taken over.
    SAVEVISIBLE();
    _XOTOOLBARS->TBS2LV(get<app::OXLV>(kToolbarList), position);
}

void TBDIALOG::PBNEW() {
    TBEDITDIALOG name(window(), "", false);
    name.SHOW();
    if (name._XSIRC != 0) return;
    if (!_XOTOOLBARS->ADDTB(std::make_shared<OXTOOLBAR>(_XOTOOLBARS->GETNEXTTBID(), name._XCTBDESCR))) return;
    const int selected = firstSelected();
    // The earlier row is selected again, not the new toolbox; with no selection, firstSelected()
    // gives 0 and row 1 is used.
    refill(selected > 0 ? selected : 1);
    SETLVSELECTED();
    DISPLAYTB();
    MODECONTROLS();
}

void TBDIALOG::PBEDIT() {
    if (!_XOTOOLBAR) return;
    TBEDITDIALOG name(window(), _XOTOOLBAR->_XCDESCR, true);
    name.SHOW();
    if (name._XSIRC != 0) return;
    _XOTOOLBAR->_XCDESCR = name._XCTBDESCR;
    // The name changed inside the same object, so _XOTOOLBAR and the icons remain right and only
    // the list needs filling again.
    refill(firstSelected());
}

void TBDIALOG::PBDEL() {
    if (!_XOTOOLBAR) return;
    // "No" is the default button, so pressing Enter at once deletes nothing.
    if (app::MBOX(app::handleOf(window()), "Diesen Werkzeugkasten löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    // The toolbox is only marked and stays in the collection; the file is not touched before
    // PBOK().
    _XOTOOLBAR->_XLDELETED = true;
    // The selection moves up one row: 3 becomes 2, while 1 and 0 both give 1.
    refill(std::max(firstSelected() - 1, 1));
    SETLVSELECTED();
    DISPLAYTB();
    MODECONTROLS();
}

// Null covers a chooser that gave no outcome, a status other than 0 and a missing result, so
// callers need one test to leave everything unchanged.
OXSLSYMPTR TBDIALOG::chooseSymbol(const std::string& startOz) {
    // {called by CAD, no application code, start symbol}
    const auto outcome = app::showLaterDialog("OXSLPICKDIALOG", app::handleOf(window()),
                                              {Value(false), Value(), startOz.empty() ? Value() : Value(startOz)});
    if (!outcome || outcome->status != 0) return nullptr;
    auto it = outcome->results.find("_XOSYM");
    return it == outcome->results.end() ? nullptr : it->second.objectAs<OXSLSYM>();
}

void TBDIALOG::PBICONADD() {
    if (!_XOTOOLBAR || _XOTOOLBAR->IHOWMANY() >= OXTOOLBAR::KMAXSYMS) return;
    OXSLSYMPTR sym = chooseSymbol(_XCLASTSYMOZ);
    if (!sym) return;
    // Remembered so that the next call passes the symbol added last as the start symbol.
    _XCLASTSYMOZ = common::trimSpaces(sym->_XCOZ);
    (void)_XOTOOLBAR->ADDSYM(sym);  // room was checked above
    DISPLAYTB();
    MODECONTROLS();
}

void TBDIALOG::PBICONDEL() {
    if (!_XOTOOLBAR || _XOTOOLBAR->IHOWMANY() == 0) return;
    _XOTOOLBAR->DELSYM();
    DISPLAYTB();
    MODECONTROLS();
}

// Finds the slot by comparing control addresses: the icon at index 2 is position 3. A click on a
// slot beyond the last symbol is ignored, so a symbol is only exchanged here, never added.
void TBDIALOG::OXICONCLICKED(common::OXICON& control) {
    if (!_XOTOOLBAR) return;
    const auto it = std::find(_XAICONS.begin(), _XAICONS.end(), &control);
    if (it == _XAICONS.end()) return;
    const int position = static_cast<int>(it - _XAICONS.begin()) + 1;
    if (position > _XOTOOLBAR->IHOWMANY()) return;
    OXSLSYMPTR sym = chooseSymbol(common::trimSpaces(_XOTOOLBAR->GETSYMBYINDEX(position)->_XCOZ));
    if (!sym) return;
    _XOTOOLBAR->CHANGESYM(position, sym);
    DISPLAYTB();
    MODECONTROLS();
}

void TBDIALOG::PBOK() {
    setStatusToSend(app::kStatusJob);
    // No handler follows the check marks, so they must be collected before saving or the file
    // would get the old visibility.
    SAVEVISIBLE();
    if (!_XOTOOLBARS->SAVE2INIFILE(window())) {
        // Nothing is reported as saved; the dialog stays open with its changes.
        app::NOTSAVED(app::handleOf(window()), _XOTOOLBARS->file());
        setStatusToSend(app::kStatusCancel);
        return;
    }
    ENDDIALOG(0);
}

// ---- designation dialog

TBEDITWIN::TBEDITWIN(QWidget* owner) : _OXBASEDIALOG(owner, "TBEDITWIN", false) {}

TBEDITDIALOG::TBEDITDIALOG(QWidget* owner, const std::string& designation, bool editMode)
    : TBEDITWIN(owner), editMode_(editMode) {
    setClassName("TBEDITDIALOG");
    auto& line = get<gui::FixedText>("ERRMSG");
    ADDNOTRANSLATECONTROL(line);
    setErrorLine(&line);
    ADDNOTRANSLATECONTROL(get<gui::Edit>("SLEDESCR"));
    if (editMode) {
        get<gui::Edit>("SLEDESCR").setText(designation);
        setCaption("Bezeichnung Werkzeugkasten editieren");
    } else {
        setCaption("Neuen Werkzeugkasten anlegen");
    }
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void TBEDITDIALOG::PBOK() {
    const std::string text = get<gui::Edit>("SLEDESCR").text();
    // A name of blanks alone is refused and the dialog stays open. _XCTBDESCR is set only for an
    // accepted text.
    if (common::trimSpaces(text).empty()) {
        ERRMSG("Ungültige Bezeichnung.");
        return;
    }
    _XCTBDESCR = trimTrailing(text);
    ENDDIALOG(0);
}

void installToolbarDialog() {
    cadlink::registerDialogClass("TBDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<TBDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::symbols
