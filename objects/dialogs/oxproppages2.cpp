/*
 * Lets the user assign sub-address targets, a cable link and a bus device to symbols by working in
 * item trees, with a small dialog for a manufacturer's name. In the two tabs DISPLAYDATA selects
 * the stored entry, SETSELECTED turns the view's key into an item, SAVEDATA puts its OZ on the
 * symbol entry and SAVEALL passes the property on. The sub-address page builds its own tree from
 * the library symbol and overlays the first object's targets. selected_ only caches the view's
 * selection, so it is read again after a refill and before a save.
 */
#include "objects/dialogs/oxproppages2.h"

#include <QDialog>
#include <algorithm>
#include <cctype>
#include <fstream>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "classification/obitemdialog.h"
#include "classification/obstext.h"
#include "classification/obsviews.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/proplinks.h"
#include "objects/symlibsettings.h"
#include "platform/codepage/codepage.h"
#include "platform/profile/profile.h"

namespace tamo::objects {

namespace {

// Yellow on red, as the frames' own error lines.
void pages2ErrorLine(app::_OXBASEDIALOG& page, const char* name) {
    // The control is made the page's error line before the clearing call, because CLEARERRMSG is
    // given no control of its own.
    gui::Control& line = page.get<gui::FixedText>(name);
    line.setColours(0xFFFF00, 0xFF0000);
    page.setErrorLine(&line);
    page.CLEARERRMSG();
}

// The item's level object wins if it is set and holds a number above 0; otherwise the item's own
// levelNumber decides. Callers compare the result with 1, 3 and 4 to decide what may be renamed or
// stored.
int pages2Level(const classification::OYOB& item) {
    if (item._XOLEVEL && item._XOLEVEL->_XSILEVEL > 0) return item._XOLEVEL->_XSILEVEL;
    return item.levelNumber();
}

// The item of the selected entry; the root and "<ohne>" carry none.
classification::OYOBPTR pages2SelectedItem(classification::OYOBS* tree, const app::OYTREEVIEW& tv) {
    // The view knows its entries by key only, so the key is looked up in the tree. A key the tree
    // lacks gives null as well, and callers treat that as no selection.
    const std::string name = tv.selectedItem();
    if (!tree || name.empty() || name == classification::kNoItemKey || name == classification::kOhneUnderRootKey)
        return nullptr;
    return tree->SEEKOB(name);
}

// The added entry has a key but no item. Choosing it therefore gives an empty link or device text,
// which is how the user clears a stored value.
classification::TvFillOptions pages2WithOhne() {
    classification::TvFillOptions o;
    o.addOhne = true;
    return o;
}

// Selects the entry of a stored OZ. An OZ that names no entry selects
// nothing, so that saving keeps the stored value until the user chooses.
bool pages2SelectStored(app::OYTREEVIEW& tv, const std::string& oz) {
    // An empty OZ is mapped to the key for no item, so a symbol without a value still gets an
    // entry selected if the view has one. This keeps "nothing stored" apart from "stored but
    // unknown", which SAVEDATA treats differently.
    const std::string name = oz.empty() ? std::string(classification::kNoItemKey) : oz;
    if (!tv.hasItem(name)) {
        tv.selectItem("");
        return false;
    }
    tv.selectItem(name);
    tv.ensureVisible(name);
    return true;
}

}  // namespace

// ---- sub-addresses ----------------------------------------------------------------------------------

OXPROPGLOBALTABSUBADRWIN::OXPROPGLOBALTABSUBADRWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "oxPropGlobalTabsubAdrWIN"), ODCTVEA(adopt<app::OYTREEVIEW>("TVEA")) {}

OXPROPGLOBALTABSUBADRDIALOG::OXPROPGLOBALTABSUBADRDIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABSUBADRWIN(owner) {
    setClassName("OXPROPGLOBALTABSUBADRDIALOG");
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
}

// Null when no object is loaded; callers have to allow for that. Objects are counted from 1.
OXIOBJECTPTR OXPROPGLOBALTABSUBADRDIALOG::first() const {
    return owner().ODATA().IHOWMANY() > 0 ? owner().ODATA().GETOBJECTBYINDEX(1) : nullptr;
}

// Builds a new tree on each call from the E/A text of the symbol that the first object names.
// Without a symbol the page is locked and shown_ stays false; a symbol without items locks the
// page too, but still counts as shown.
void OXPROPGLOBALTABSUBADRDIALOG::DISPLAYDATA() {
    pages2ErrorLine(*this, "ERRMSG");
    shown_ = false;
    OXIOBJECTPTR object = first();
    classification::OYOSYSTEMS systems(symbolLibrarySettingsFile());
    tree_ = std::make_shared<classification::OYOBS>("", systems.GETOSYSTEMBYINDEX(7));
    OXIDOCMANAGER* dm = docManager();
    SymbolLibrary* library = dm ? dm->GETSLOBJECT() : nullptr;
    // A missing document manager, library or object and an unknown symbol all end in the same
    // null, and so in the same message below.
    SymbolRecordPtr symbol = library && object ? library->GETSYM(object->GETPROPVALUE(OXI::KPROPSYMOZ)) : nullptr;
    // Disables OK of the owning dialog along with the page's button, so OK is not available for an
    // object whose sub-addresses cannot be edited.
    auto lock = [this](const char* text) {
        ERRMSG(text);
        get<gui::Button>("PBSTRUCT").disable();
        owner().DISABLEOK();
    };
    if (!symbol) {
        lock("Symbol nicht in aktueller Bibliothek.");
        return;
    }
    classification::READFROMSTRING(*tree_, symbol->_XCEA);
    // Only the target may change: read-only items that allow editing.
    for (const auto& item : tree_->_XAOBLIST) {
        item->_XLREADONLY = true;
        item->_XLREADONLYALLOWCOPY = false;
        item->_XLREADONLYALLOWEDIT = true;
        item->_XLREADONLYSAVE = false;
    }
    // Has to come after the symbol text is read, because targets are put on items already in the
    // tree, and before OBS2TV, so that the view is filled from items that carry their targets.
    GETOBJECTDATA();
    if (tree_->IHOWMANY() > 0) {
        classification::TvFillOptions o;
        o.rootEntry = true;
        classification::OBS2TV(*tree_, ODCTVEA, 0, o);
        const auto shown = ODCTVEA.visibleItems();
        if (!shown.empty()) ODCTVEA.expand(shown.front());
    } else {
        lock("Symbol ist nicht für Unteradressen (E/A) konfiguriert. -> Symbol-Manager");
    }
    shown_ = true;
}

// Puts the values of the ten slots on the tree's items. A slot holds "OZ|target" and is split at
// the first bar: "01|A|B" gives item 01 the target "A|B". Empty values, values without a bar and
// an OZ the tree lacks are passed over.
bool OXPROPGLOBALTABSUBADRDIALOG::GETOBJECTDATA() {
    OXIOBJECTPTR object = first();
    if (!tree_ || !object) return false;
    // Without this, an item that has no slot would keep the target typed in an explorer session
    // that was then cancelled.
    for (const auto& item : tree_->_XAOBLIST) item->_XCSHORTCUT.clear();
    for (int n = 1; n <= IMAXADR; ++n) {
        const std::string value = object->GETPROPVALUE(OXI::KPROPSUBADR1 + n - 1);
        const auto bar = value.find('|');
        if (value.empty() || bar == std::string::npos) continue;
        // Further "|" belong to the target.
        if (auto item = tree_->SEEKOB(value.substr(0, bar))) item->_XCSHORTCUT = value.substr(bar + 1);
    }
    return true;
}

// The reverse of GETOBJECTDATA: writes the tree to the first object in memory, one slot for each
// item in tree order. All ten slots are deleted first, so with three items slots 4 to 10 are gone
// afterwards. Items beyond the tenth get no slot.
bool OXPROPGLOBALTABSUBADRDIALOG::SETOBJECTDATA() {
    OXIOBJECTPTR object = first();
    if (!tree_ || !object) return false;
    for (int n = 1; n <= IMAXADR; ++n) object->DELPROP(OXI::KPROPSUBADR1 + n - 1);
    const int count = std::min(tree_->IHOWMANY(), IMAXADR);
    for (int n = 1; n <= count; ++n) {
        auto item = tree_->GETOBBYINDEX(n);
        // The OZ is written without padding, followed by the bar at which GETOBJECTDATA splits.
        // The bar is written even when the target is empty, so the slot still names its item.
        object->SETPROPVALUE(OXI::KPROPSUBADR1 + n - 1, common::trimSpaces(item->_XCOZ) + "|" + item->_XCSHORTCUT);
    }
    return true;
}

// Writes the same targets a second time as groups of three properties: the target, a name such as
// "OX_SUBADR2" and the text "0". The range cleared first, 5124 to 5153, is exactly ten groups of
// three, so it has to change together with IMAXADR.
bool OXPROPGLOBALTABSUBADRDIALOG::WRITEATTRIBS() {
    OXIOBJECTPTR object = first();
    if (!tree_ || !object) return false;
    for (int id = 5124; id <= 5153; ++id) object->DELPROP(id);
    const int count = std::min(tree_->IHOWMANY(), IMAXADR);
    for (int n = 1; n <= count; ++n) {
        // Item 1 starts at 5124, item 2 at 5127 and item 10 at 5151, whose last property is 5153.
        const int at = 5124 + 3 * (n - 1);
        object->SETPROPVALUE(at, tree_->GETOBBYINDEX(n)->_XCSHORTCUT);
        object->SETPROPVALUE(at + 1, "OX_SUBADR" + std::to_string(n));
        object->SETPROPVALUE(at + 2, "0");
    }
    return true;
}

// The explorer works on the page's own tree, which is shared and not copied, so its edits reach
// tree_ while it is open. After a status other than 0 the targets are read back from the object.
// After status 0 they are written to the object at once, and a later cancel returns to them.
void OXPROPGLOBALTABSUBADRDIALOG::PBSTRUCT() {
    if (!tree_) return;
    classification::OYOBPTR start = pages2SelectedItem(tree_.get(), ODCTVEA);
    auto client = std::make_shared<OXSUBADREXPLORERCLIENT>();
    client->_XOOBS = tree_;
    // The lambda holds a plain pointer to the page, so the page has to outlive any call the client
    // makes.
    client->callbacks.mode = [this](classification::OBITEMDIALOG& d) { return OSYSTEMCALLBACKMODE(d); };
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()),
                                              {Value(client), Value(start ? start->_XCOZ : std::string()),
                                               Value("OSYSTEMCALLBACKMODE"), Value(), Value(), Value("DISABLENEW")});
    if (!outcome || outcome->status != 0) {
        // Back to the targets the object holds; the view stays as it is.
        GETOBJECTDATA();
        return;
    }
    classification::OYOBPTR chosen;
    // The chosen item comes back as the text of its OZ. If the result is missing, is no text or
    // names no item, the view is refilled without a particular entry.
    if (auto it = outcome->results.find("_XOOB"); it != outcome->results.end() && it->second.isText())
        chosen = tree_->SEEKOB(it->second.text());
    classification::TvFillOptions o;
    o.rootEntry = true;
    if (chosen)
        classification::OBS2TV(*tree_, ODCTVEA, chosen, o);
    else
        classification::OBS2TV(*tree_, ODCTVEA, 0, o);
    SETOBJECTDATA();
}

// Narrows the item dialog to the target: description, macro, test button and OZ are disabled, and
// the shortcut field gets a label that fits its use here. The test button and the OZ field can be
// null, so they are checked first.
bool OXPROPGLOBALTABSUBADRDIALOG::OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog) {
    dialog.ODCSLEDESCR().enable(false);
    dialog.ODCSLEMACRO().enable(false);
    if (auto* test = dialog.OCCPBTEST()) test->enable(false);
    dialog.ODCCBSHORTCUT().setText(app::_T("Unteradresse / Ziel:"));
    if (auto* oz = dialog.ODCSLEOZ()) oz->enable(false);
    return true;
}

// Both writes change the first object in memory only, and both do nothing without a tree or an
// object. The result therefore comes from the storing step alone.
bool OXPROPGLOBALTABSUBADRDIALOG::SAVEALL() {
    SETOBJECTDATA();
    WRITEATTRIBS();
    return storeObjectsForCad(owner().ODATA(), app::handleOf(window()));
}

// ---- cable link -------------------------------------------------------------------------------------

OXPROPTABCMLINKWIN::OXPROPTABCMLINKWIN(OXPROPDIALOG& owner)
    : OXPROPTAB(owner, "OXPROPTABCMLINKWIN"), ODCTVLINKS(adopt<app::OYTREEVIEW>("TVLINKS")) {}

// Fills the view before the handlers are attached, so the starting selection is read by a direct
// call. If the frame has no links, tree_ stays null and the tab works with no selection.
OXPROPTABCMLINKDIALOG::OXPROPTABCMLINKDIALOG(OXPROPDIALOG& owner) : OXPROPTABCMLINKWIN(owner) {
    setClassName("OXPROPTABCMLINKDIALOG");
    if (const PROPTREE* links = owner.OCMLINKS()) {
        // Shared with the frame; the tab may replace its copy after a cancelled explorer.
        links_ = *links;
        tree_ = links->tree;
    }
    if (tree_) {
        classification::SETUPTV(*tree_, ODCTVLINKS);
        classification::OBS2TV(*tree_, ODCTVLINKS, {}, pages2WithOhne());
    }
    SETSELECTED();
    on("TVLINKS", gui::Event::SelectionChanged, [this] { SETSELECTED(); });
    on("PBLINKDEF", gui::Event::Clicked, [this] { PBLINKDEF(); });
}

// Needs a current symbol group and a current symbol; otherwise the tab is blanked. An entry
// without cargo shows as one without a link.
void OXPROPTABCMLINKDIALOG::DISPLAYDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!owner().OCURRENTSYMGROUP() || !entry) {
        BLANKDATA();
        return;
    }
    ODCTVLINKS.enable();
    const std::string value = entry->_XUCARGO ? entry->_XUCARGO->GETPROPVALUE(OXI::KPROPCMLINK) : std::string();
    pages2SelectStored(ODCTVLINKS, value);
    // selected_ is refreshed by hand, so it is right whether or not selecting by code raises the
    // view's change event.
    SETSELECTED();
}

void OXPROPTABCMLINKDIALOG::BLANKDATA() { ODCTVLINKS.disable(); }

// Returns false only when there is no current symbol; an entry without cargo has nowhere to keep
// the link and counts as done. Choosing "<ohne>" is a real selection, so it passes the check below
// and clears the stored link.
bool OXPROPTABCMLINKDIALOG::SAVEDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!entry) return false;
    if (!entry->_XUCARGO) return true;
    // A stored link the tree no longer has stays until the user chooses.
    const std::string stored = entry->_XUCARGO->GETPROPVALUE(OXI::KPROPCMLINK);
    if (ODCTVLINKS.selectedItem().empty() && !stored.empty()) return true;
    SETSELECTED();
    entry->_XUCARGO->SETPROPVALUE(OXI::KPROPCMLINK, GETLINK());
    return true;
}

// Only an item at level 3 can be a link. For "<ohne>" or an item at another level the text is
// empty, and SAVEDATA stores it as such.
std::string OXPROPTABCMLINKDIALOG::GETLINK() const {
    return selected_ && pages2Level(*selected_) == 3 ? selected_->_XCOZ : std::string();
}

void OXPROPTABCMLINKDIALOG::SETSELECTED() { selected_ = pages2SelectedItem(tree_.get(), ODCTVLINKS); }

// Opens the explorer on the riser structure. On success the view is refilled from the tree, which
// the explorer has changed in place. On cancel the structure is opened anew, and since the view
// keeps its keys, SAVEDATA looks the selection up again in the new tree.
void OXPROPTABCMLINKDIALOG::PBLINKDEF() {
    if (!links_.holder) return;
    const auto outcome = app::showLaterDialog(
        "OSYSTEMDIALOG", app::handleOf(window()),
        {Value(links_.holder), Value(selected_ ? selected_->_XCOZ : std::string()), Value("MODECMLINKDIALOG"),
         Value("CHECKCMLINKDIALOG"), Value("EXTRACMLINKDIALOG")});
    if (!outcome || outcome->status != 0) {
        // Drops what the explorer changed in memory; the view stays as it is.
        links_ = OPENRISERLINKS().value_or(PROPTREE{});
        tree_ = links_.tree;
        return;
    }
    classification::OYOBPTR chosen;
    if (auto it = outcome->results.find("_XOOB"); it != outcome->results.end() && it->second.isText() && tree_)
        chosen = tree_->SEEKOB(it->second.text());
    if (tree_) {
        if (chosen)
            classification::OBS2TV(*tree_, ODCTVLINKS, chosen, pages2WithOhne());
        else
            classification::OBS2TV(*tree_, ODCTVLINKS, 0, pages2WithOhne());
    }
    SETSELECTED();
}

// Names only the cable-link property to the data, then stores the objects for the CAD side. The
// values have to be on the symbol entries by then, which is the work of SAVEDATA.
bool OXPROPTABCMLINKDIALOG::SAVEALL() {
    OXIDATAIPC& data = owner().ODATA();
    data.STORESYMPROPS({OXI::KPROPCMLINK});
    return storeObjectsForCad(data, app::handleOf(window()));
}

// ---- bus devices ------------------------------------------------------------------------------------

OXPROPTABEIBSPECWIN::OXPROPTABEIBSPECWIN(OXPROPDIALOG& owner)
    : OXPROPTAB(owner, "OXPROPTABEIBDEVWIN"), ODCTVEIBSPECS(adopt<app::OYTREEVIEW>("TVEIBSPECS")) {
    get<gui::Button>("PBCOPY").setTooltip(app::_T("Kopieren in die Zwischenablage"));
    get<gui::Button>("PBPASTE").setTooltip(app::_T("Einfügen aus der Zwischenablage"));
}

// The tree belongs to the frame and is shared, so deleting, renaming and importing here change
// what the frame holds. The buttons are set once by hand because the handlers are attached last.
OXPROPTABEIBSPECDIALOG::OXPROPTABEIBSPECDIALOG(OXPROPDIALOG& owner) : OXPROPTABEIBSPECWIN(owner) {
    setClassName("OXPROPTABEIBSPECDIALOG");
    tree_ = owner.OEIBSPECS();
    if (tree_) {
        classification::SETUPTV(*tree_, ODCTVEIBSPECS);
        classification::OBS2TV(*tree_, ODCTVEIBSPECS, {}, pages2WithOhne());
    }
    pages2ErrorLine(*this, "ERRMSG");
    copied_.clear();
    SETSELECTED();
    MODECONTROLS();
    on("TVEIBSPECS", gui::Event::SelectionChanged, [this] {
        SETSELECTED();
        MODECONTROLS();
    });
    on("PBIMPORT", gui::Event::Clicked, [this] { PBIMPORT(); });
    on("PBMAN", gui::Event::Clicked, [this] { PBMAN(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBCOPY", gui::Event::Clicked, [this] { PBCOPY(); });
    on("PBPASTE", gui::Event::Clicked, [this] { PBPASTE(); });
}

void OXPROPTABEIBSPECDIALOG::DISPLAYDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!owner().OCURRENTSYMGROUP() || !entry) {
        BLANKDATA();
        return;
    }
    ODCTVEIBSPECS.enable();
    for (const char* b : {"PBIMPORT", "PBMAN", "PBDEL", "PBCOPY", "PBPASTE"}) get<gui::Button>(b).enable();
    const std::string value = entry->_XUCARGO ? entry->_XUCARGO->GETPROPVALUE(OXI::KPROPEIBSPEC) : std::string();
    pages2SelectStored(ODCTVEIBSPECS, value);
    SETSELECTED();
    // Has to follow the loop that enables all five buttons: it takes back those that do not suit
    // the selection or the empty copy list.
    MODECONTROLS();
}

void OXPROPTABEIBSPECDIALOG::BLANKDATA() {
    ODCTVEIBSPECS.disable();
    for (const char* b : {"PBIMPORT", "PBMAN", "PBDEL", "PBCOPY", "PBPASTE"}) get<gui::Button>(b).disable();
}

// Works as in the cable-link tab: a stored device that is missing from the tree is kept while
// nothing is selected, and "<ohne>" clears it.
bool OXPROPTABEIBSPECDIALOG::SAVEDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!entry) return false;
    if (!entry->_XUCARGO) return true;
    const std::string stored = entry->_XUCARGO->GETPROPVALUE(OXI::KPROPEIBSPEC);
    if (ODCTVEIBSPECS.selectedItem().empty() && !stored.empty()) return true;
    SETSELECTED();
    entry->_XUCARGO->SETPROPVALUE(OXI::KPROPEIBSPEC, GETEIBSPEC());
    return true;
}

// Only level 4 counts as a bus device; an item at another level gives an empty text.
std::string OXPROPTABEIBSPECDIALOG::GETEIBSPEC() const {
    return selected_ && pages2Level(*selected_) == 4 ? selected_->_XCOZ : std::string();
}

void OXPROPTABEIBSPECDIALOG::SETSELECTED() { selected_ = pages2SelectedItem(tree_.get(), ODCTVEIBSPECS); }

// Pasting needs a copied OZ, renaming needs an item at level 1, and deleting works on an item of
// any level. It reads selected_, so SETSELECTED has to run first.
void OXPROPTABEIBSPECDIALOG::MODECONTROLS() {
    get<gui::Button>("PBPASTE").setEnabled(!copied_.empty());
    get<gui::Button>("PBMAN").setEnabled(selected_ && pages2Level(*selected_) == 1);
    get<gui::Button>("PBDEL").setEnabled(selected_ != nullptr);
}

// Rebuilds the view after the tree has changed. A null item means no particular entry; selection
// and buttons are then brought in line with the new view.
void OXPROPTABEIBSPECDIALOG::refill(const classification::OYOBPTR& select) {
    if (!tree_) return;
    if (select)
        classification::OBS2TV(*tree_, ODCTVEIBSPECS, select, pages2WithOhne());
    else
        classification::OBS2TV(*tree_, ODCTVEIBSPECS, 0, pages2WithOhne());
    SETSELECTED();
    MODECONTROLS();
}

// Remembers the OZ, not the item, and replaces an earlier copy. The list is not tied to a symbol,
// so a device copied on one symbol can be pasted on the next.
void OXPROPTABEIBSPECDIALOG::PBCOPY() {
    // Without a selected item the list stays as it was.
    if (selected_) copied_ = {selected_->_XCOZ};
    MODECONTROLS();
}

// Pasting only moves the selection in the view; the symbol entry gets the value when SAVEDATA
// runs.
void OXPROPTABEIBSPECDIALOG::PBPASTE() {
    if (copied_.empty()) return;
    // A copied OZ that names no entry changes nothing.
    if (!ODCTVEIBSPECS.hasItem(copied_.front())) return;
    pages2SelectStored(ODCTVEIBSPECS, copied_.front());
    SETSELECTED();
    MODECONTROLS();
}

// "No" is the preset answer. The deletion goes to the table right away and does not wait for
// SAVEALL. If writing fails the user is told, and the view still follows the tree in memory. The
// item that DELETEOB returns becomes the new selection.
void OXPROPTABEIBSPECDIALOG::PBDEL() {
    if (!selected_ || !tree_) return;
    if (app::MBOX(app::handleOf(window()), "Wollen Sie diese Daten wirklich löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    classification::OYOBPTR before = tree_->DELETEOB(selected_->_XCOZ);
    if (!tree_->SAVE2DB()) app::NOTSAVED(app::handleOf(window()), tree_->_XCTABLEFILE);
    refill(before);
}

// The dialog changes the item itself, and only on OK, so any other ending needs no undoing. The
// new name is written to the table at once.
void OXPROPTABEIBSPECDIALOG::PBMAN() {
    if (!selected_ || !tree_) return;
    OXPROPTABEIBSPECMANDIALOG dlg(window(), false, selected_);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    if (!tree_->SAVE2DB()) app::NOTSAVED(app::handleOf(window()), tree_->_XCTABLEFILE);
    refill(selected_);
}

void OXPROPTABEIBSPECDIALOG::PBIMPORT() {
    if (!tree_) return;
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()));
    dlg.CAPTION(app::_T("ETS2-Geräteliste importieren"));
    dlg.SETFILTER({"*.EDL"}, {"ETS2 (*.EDL)"}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir);
    dlg.INITIALDIRECTORY(BUSIMPORTPATH());
    if (!dlg.SHOW()) return;
    const Value& name = dlg.FILENAME();
    if (!name.isText() || name.text().empty()) return;
    const std::string file = name.text();
    // Keeps the folder with its closing separator: "C:\data\a.EDL" gives "C:\data\", a bare file
    // name gives an empty path. It is kept before the import runs, so a failed import still leaves
    // the folder for next time.
    const auto slash = file.find_last_of("/\\");
    SETBUSIMPORTPATH(slash == std::string::npos ? std::string() : file.substr(0, slash + 1));
    const classification::OYOBPTR before = selected_;
    // The earlier selection is looked up again by OZ, so an item no longer in the tree after the
    // import simply gives no selection.
    if (IMPORTBUSDEVICES(tree_, *this, file)) refill(before ? tree_->SEEKOB(before->_XCOZ) : nullptr);
}

bool OXPROPTABEIBSPECDIALOG::SAVEALL() {
    OXIDATAIPC& data = owner().ODATA();
    data.STORESYMPROPS({OXI::KPROPEIBSPEC});
    return storeObjectsForCad(data, app::handleOf(window()));
}

OXPROPTABEIBSPECMANWIN::OXPROPTABEIBSPECMANWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXPROPTABEIBDEVMANWIN", calledByCad) {}

OXPROPTABEIBSPECMANDIALOG::OXPROPTABEIBSPECMANDIALOG(QWidget* owner, bool calledByCad,
                                                     classification::OYOBPTR manufacturer)
    : OXPROPTABEIBSPECMANWIN(owner, calledByCad), item_(std::move(manufacturer)) {
    setClassName("OXPROPTABEIBSPECMANDIALOG");
    // A null item is allowed: the field starts empty and OK then changes nothing.
    get<gui::Edit>("SLEMAN").setText(item_ ? common::trimSpaces(item_->_XCDESCR) : std::string());
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OXPROPTABEIBSPECMANDIALOG::PBOK() {
    // An empty name is accepted.
    if (item_) item_->_XCDESCR = common::trimSpaces(get<gui::Edit>("SLEMAN").text());
    // PBMAN goes on to save only when the dialog ends with 0.
    ENDDIALOG(0);
}

// ---- registration -----------------------------------------------------------------------------------

void registerSubsystemPropertyPages() {
    // The page covers ten properties but is registered under the first one only.
    registerPropPage(OXI::KPROPSUBADR1, [](OXPROPGLOBALDIALOG& owner) -> std::unique_ptr<OXPROPGLOBALTAB> {
        return std::make_unique<OXPROPGLOBALTABSUBADRDIALOG>(owner);
    });
    // Tabs are registered by application code, pages by property ID. Each factory makes a new tab
    // for the dialog that asks for it.
    registerPropTab(std::string(OXI::KAPPCMLINK), [](OXPROPDIALOG& owner) -> std::unique_ptr<OXPROPTAB> {
        return std::make_unique<OXPROPTABCMLINKDIALOG>(owner);
    });
    registerPropTab(std::string(OXI::KAPPEIBSPEC), [](OXPROPDIALOG& owner) -> std::unique_ptr<OXPROPTAB> {
        return std::make_unique<OXPROPTABEIBSPECDIALOG>(owner);
    });
}

}  // namespace tamo::objects
