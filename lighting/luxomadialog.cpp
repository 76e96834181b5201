/*
 * Lets the user mark rooms in a tree, writes them to a request file for an external converter and
 * later reads the converter's answer from the same exchange folder. The marks live only in the
 * state images of the tree items; the mark handlers change them, and MODEMARKS then brings the
 * parents and the export button into line. PBEXPORT must run before PBIMPORT is released, and the
 * import ends the dialog only after the answer, the match dialog and the erase list have all
 * succeeded. Each earlier failure leaves the dialog open.
 */
#include "lighting/luxomadialog.h"

#include "app/ui/mbox.h"

#include <filesystem>
#include <system_error>

#include <QDialog>
#include <QLabel>
#include <QPixmap>

#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "classification/obimages.h"
#include "classification/obsviews.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::lighting {

namespace {

constexpr const char* kLuxomaDeleteExisting = "LightingLuxoma_DeleteExisting";
constexpr const char* kLuxomaMarkButtons[] = {"PBOBMARK", "PBOBUNMARK", "PBOBMARKALL", "PBOBUNMARKALL"};

app::OYDEFAULTS* luxomaDefaults() {
    app::OYSETUP* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

// A stored number is turned into text without decimals, so a stored 1 still equals the "1" the
// constructor compares with. A value of any other kind gives the default.
std::string luxomaDefaultText(const std::string& tag, const std::string& def) {
    app::OYDEFAULTS* d = luxomaDefaults();
    if (!d) return def;
    const Value v = d->GETDEFAULT(tag, Value(def));
    if (v.isText()) return v.text();
    if (v.isNumber()) return num::toText(v.number(), 0);
    return def;
}

std::string luxomaExchangeFile(const char* name) { return (fs::exchangeFolder() / name).string(); }

// The files an earlier round trip left: its answer and schedules.
void luxomaCleanUp() {
    // The removals report through ec instead of throwing, so a file that is not there is no error.
    std::error_code ec;
    const std::filesystem::path folder = fs::exchangeFolder();
    std::filesystem::remove(folder / "CAD-IMPORT.LXI", ec);
    std::filesystem::remove(folder / "SCHEDULE.VSC", ec);
    // Collected first and removed after the walk, because the library leaves open how a directory
    // iterator reacts to entries deleted under it.
    std::vector<std::filesystem::path> schedules;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Eight characters are the least that hold both "MVLT" and ".VSC" without overlap, so
        // "MVLT.VSC" and "mvlt01.vsc" match. The length test also keeps the subtraction for the
        // ending from running below zero.
        if (name.size() >= 8 && fs::equalNoCase(name.substr(0, 4), "MVLT") &&
            fs::equalNoCase(name.substr(name.size() - 4), ".VSC") && entry.is_regular_file(ec))
            schedules.push_back(entry.path());
    }
    for (const auto& p : schedules) std::filesystem::remove(p, ec);
}

// Item data that is not text counts as empty.
std::string luxomaItemData(const classification::OYOB& item) {
    return item._XUDATA.isText() ? item._XUDATA.text() : std::string();
}

// The whole tree in pre-order.
std::vector<gui::TreeViewItem> luxomaAllItems(const gui::TreeView& tv) {
    std::vector<gui::TreeViewItem> items;
    // The empty name asks for the top level; an empty tree gives an empty list.
    if (const std::string first = tv.firstChild(""); !first.empty()) app::ENUMTV(tv, first, true, items);
    return items;
}

// Judged by the tree image alone: an item showing the ROOM image has no outline, and the marking
// functions pass over it.
bool luxomaWithoutOutline(const gui::TreeViewItem& item) { return item.image == classification::itemimage::ROOM; }

}  // namespace

LUXOMAWIN::LUXOMAWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "LuxomaWIN", calledByCad) {
    setClassName("LUXOMAWIN");
    // Must come before any use of tv(), which fetches TVOBS as an OYTREEVIEW. Done in the base
    // class, it is ready when the LUXOMADIALOG constructor starts.
    adopt<app::OYTREEVIEW>("TVOBS");
    // The logo is drawn whole into its place, not cut at its corner.
    if (auto* logo = qobject_cast<QLabel*>(control("BMPLOGO")->widget())) {
        const QPixmap picture = gui::loadBitmap("BMP_LUXOMA");
        if (!picture.isNull())
            logo->setPixmap(picture.scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        logo->setAlignment(Qt::AlignCenter);
    }
}

// Sets up the tree, the handlers and the interchange object. There are two early ways out: without
// settings nothing is connected, and with an empty tree _XOLXI stays null, which is why PBEXPORT
// and PBIMPORT test it.
LUXOMADIALOG::LUXOMADIALOG(QWidget* owner, bool calledByCad) : LUXOMAWIN(owner, calledByCad) {
    setClassName("LUXOMADIALOG");
    objects::OXIDOCMANAGER* dm = objects::docManager();
    // Without drawing settings the dialog is not shown, and says nothing.
    if (dm && dm->_XODOC) _XOSETTINGS = dm->_XODOC->GETSETTINGSOBJECT();
    if (!_XOSETTINGS) {
        _XSIRC = -1;
        return;
    }
    // PBIMPORT takes whatever CAD-IMPORT.LXI it finds as the answer, so one left from an earlier
    // round must be gone before this one begins.
    luxomaCleanUp();
    get<gui::CheckBox>("CBDELETEEXISTING").setChecked(luxomaDefaultText(kLuxomaDeleteExisting, "0") == "1");

    auto& view = tv();
    // A plain pointer that this dialog never deletes. It may be null; the tree then stays empty
    // and the dialog ends up disabled further down.
    building_ = dm->GETESOBS(false, window());
    if (building_) {
        building_->_XOPROGRESSOWNER = nullptr;
        // The settings may link the drawing to one item of the structure. Its number then becomes
        // the only filter entry for the tree, and the item is opened and selected if the tree
        // holds it.
        const std::string link = common::trimSpaces(_XOSETTINGS->GETPROPVALUE(objects::OXI::KPROPSETTINGSOB3LINKOZ));
        classification::OYOBPTR buildingItem = link.empty() ? nullptr : building_->SEEKOB(link);
        classification::SETUPTV(*building_, view);
        classification::TvFillOptions opt;
        if (!link.empty()) opt.ozFilter = {link};
        classification::OBS2TV(
            *building_, view, buildingItem ? classification::TvSelection(buildingItem) : classification::TvSelection(0),
            opt);
        if (buildingItem && view.hasItem(buildingItem->_XCOZ)) {
            view.expand(buildingItem->_XCOZ);
            view.selectItem(buildingItem->_XCOZ);
        }
    }
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();

    on("TVOBS", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("PBOBMARK", gui::Event::Clicked, [this] { PBOBMARK(); });
    on("PBOBUNMARK", gui::Event::Clicked, [this] { PBOBUNMARK(); });
    on("PBOBMARKALL", gui::Event::Clicked, [this] { PBOBMARKALL(); });
    on("PBOBUNMARKALL", gui::Event::Clicked, [this] { PBOBUNMARKALL(); });
    on("PBEXPORT", gui::Event::Clicked, [this] { PBEXPORT(); });
    on("PBIMPORT", gui::Event::Clicked, [this] { PBIMPORT(); });
    on("PBVIS", gui::Event::Clicked, [this] { PBVIS(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });

    if (view.count() == 0) {
        ERRMSG("No room data found.");
        DISABLECONTROLS();
        return;
    }
    // Gives each item a state image from the start, so the whole tree shows the unmarked state.
    for (const auto& it : luxomaAllItems(view)) setMark(view, it.name, UNMARKED);
    MODEMARKS(view);
    // Released by PBEXPORT, since there is no answer to read before a request has gone out.
    control("PBIMPORT")->disable();
    _XOLXI = std::make_unique<LXI2>();
    _XOLXI->INIT();
    MODECONTROLS();
}

LUXOMADIALOG::~LUXOMADIALOG() = default;

QWidget* LUXOMADIALOG::ownerWindow() const { return window(); }

app::OYTREEVIEW& LUXOMADIALOG::tv() const { return get<app::OYTREEVIEW>("TVOBS"); }

// An unknown item and the images 0 and 1 all read as UNMARKED; image 2 gives MARKED and image 3
// PARTLY.
int LUXOMADIALOG::markOf(const gui::TreeView& tv, const std::string& name) {
    const auto* item = tv.itemRef(name);
    // State images 1 to 3 stand for the states 0 to 2.
    return item && item->stateImage > 1 ? item->stateImage - 1 : UNMARKED;
}

// The inverse of markOf: the image is the state plus one. An unknown name is ignored.
void LUXOMADIALOG::setMark(gui::TreeView& tv, const std::string& name, int state) {
    auto item = tv.item(name);
    if (!item) return;
    item->stateImage = state + 1;
    tv.setItem(name, *item);
}

// Changes only what lies below the selected item; the callers set that item themselves. Rooms
// without outline are set to UNMARKED even when marking.
void LUXOMADIALOG::MARKCHILDREN(gui::TreeView& tv, bool mark) {
    const std::string selected = tv.selectedItem();
    if (selected.empty()) return;
    std::vector<gui::TreeViewItem> items;
    app::ENUMTV(tv, selected, false, items);
    for (const auto& it : items)
        if (it.name != selected) setMark(tv, it.name, mark && !luxomaWithoutOutline(it) ? MARKED : UNMARKED);
}

void LUXOMADIALOG::MARKCOMPLETETV(gui::TreeView& tv, bool mark) {
    for (const auto& it : luxomaAllItems(tv))
        setMark(tv, it.name, mark && !luxomaWithoutOutline(it) ? MARKED : UNMARKED);
}

// Climbs from the parent of the selected item to the top and derives each mark from everything
// below it. Going upwards matters, as each level reads the marks just set beneath it. Children
// MARKED, MARKED and UNMARKED give PARTLY. A room without outline counts as unmarked, so its
// parents reach at most PARTLY here.
void LUXOMADIALOG::MODEMARKS(gui::TreeView& tv) {
    for (std::string up = tv.parent(tv.selectedItem()); !up.empty(); up = tv.parent(up)) {
        std::vector<gui::TreeViewItem> items;
        app::ENUMTV(tv, up, false, items);
        bool all = true, any = false, below = false;
        for (const auto& it : items) {
            if (it.name == up) continue;
            below = true;
            const int m = markOf(tv, it.name);
            all = all && m == MARKED;
            any = any || m != UNMARKED;
        }
        // With nothing below, all would still be true and the item would be set to MARKED.
        if (!below) continue;
        setMark(tv, up, all ? MARKED : any ? PARTLY : UNMARKED);
    }
    // One MARKED item of any class releases the export; PARTLY is not enough. Which of them are
    // rooms is sorted out in markedRooms.
    bool marked = false;
    for (const auto& it : luxomaAllItems(tv)) marked = marked || markOf(tv, it.name) == MARKED;
    control("PBEXPORT")->setEnabled(marked);
}

void LUXOMADIALOG::PBOBMARK() {
    auto& view = tv();
    const std::string selected = view.selectedItem();
    const auto* item = view.itemRef(selected);
    // A room without outline is never marked.
    if (!item || luxomaWithoutOutline(*item)) return;
    // The selected item and its branch come first, because MODEMARKS works out the parents from
    // them.
    setMark(view, selected, MARKED);
    MARKCHILDREN(view, true);
    MODEMARKS(view);
}

// Needs no outline test, since taking a mark away is allowed for each item.
void LUXOMADIALOG::PBOBUNMARK() {
    auto& view = tv();
    const std::string selected = view.selectedItem();
    if (selected.empty()) return;
    setMark(view, selected, UNMARKED);
    MARKCHILDREN(view, false);
    MODEMARKS(view);
}

void LUXOMADIALOG::PBOBMARKALL() {
    MARKCOMPLETETV(tv(), true);
    MODEMARKS(tv());
}

void LUXOMADIALOG::PBOBUNMARKALL() {
    MARKCOMPLETETV(tv(), false);
    // Nothing is marked any more, so the button is switched off directly without deriving the
    // parents again.
    control("PBEXPORT")->disable();
}

bool LUXOMADIALOG::isRoom(const classification::OYOB& item) const {
    return building_ && classification::itemClassId(*building_, item) == classification::OYOSYSTEM::KCLASSIDECIROOM;
}

// Item names in the tree are the keys for SEEKOB. Marked items of other classes, such as a parent
// above the rooms, are dropped, as are names the structure does not know.
std::vector<classification::OYOBPTR> LUXOMADIALOG::markedRooms() const {
    std::vector<classification::OYOBPTR> rooms;
    if (!building_) return rooms;
    for (const auto& it : luxomaAllItems(tv())) {
        if (markOf(tv(), it.name) != MARKED) continue;
        const classification::OYOBPTR item = building_->SEEKOB(it.name);
        if (item && isRoom(*item)) rooms.push_back(item);
    }
    return rooms;
}

void LUXOMADIALOG::PBEXPORT() {
    if (!_XOLXI || !_XOLXI->CHECKLUXOMA()) return;
    CLEARERRMSG();
    // The rooms must be set before they are normalised and before their existing luminaires are
    // collected; WRITEFILE comes after all three.
    _XOLXI->SETOBS(markedRooms());
    _XOLXI->NORMOBS();
    _XOLXI->GETEXISTINGLUMS();
    const double levelHeight = num::val(_XOSETTINGS->GETPROPVALUE(objects::OXI::KPROPSETTINGS3DLEVELHEIGHT));
    const double floorLevel = num::val(_XOSETTINGS->GETPROPVALUE(objects::OXI::KPROPSETTINGS3DFLOORLEVEL));
    const std::string request = luxomaExchangeFile("CAD-EXPORT.LXI");
    // The converter is not started on a request that was not written.
    if (!_XOLXI->WRITEFILE(request, levelHeight, floorLevel)) {
        app::NOTSAVED(app::handleOf(window()), request);
        return;
    }
    // Runs beside the dialog; how the start went is not examined: the
    // import finds an answer or not.
    _XOLXI->STARTCONVERTER(request);
    control("PBIMPORT")->enable();
}

// Works in stages, and each failure returns before any status or result is set to send, so the CAD
// side never receives half an import.
void LUXOMADIALOG::PBIMPORT() {
    const std::string answer = luxomaExchangeFile("CAD-IMPORT.LXI");
    std::error_code ec;
    if (!_XOLXI || !std::filesystem::is_regular_file(answer, ec)) {
        ERRMSG("Es liegen keine Berechnungsergenisse vor.");
        return;
    }
    CLEARERRMSG();
    // A photometric file or the schedule that cannot be kept stops the
    // import: the luminaires would come without what describes them.
    if (!_XOLXI->READFILE(answer) || !_XOLXI->SAVESCHEDULE()) {
        // Names the file whose writing failed if one is recorded, otherwise the answer file
        // itself.
        const auto failure = fs::lastWriteFailure();
        (void)app::NOTSAVED(app::handleOf(window()), failure ? failure->file : answer);
        return;
    }
    DIALUXMATCHSYMDIALOG match(this, false, _XOLXI->_XALUM, "NONE", _XOLXI->_XCSCHEDULE);
    // -1 means that the match dialog is not to be shown. After SHOW, a value other than 0 also
    // drops the import and returns to this dialog.
    if (match._XSIRC == -1) return;
    match.SHOW();
    if (match._XSIRC != 0) return;
    const bool deleteExisting = get<gui::CheckBox>("CBDELETEEXISTING").isChecked();
    // Without its erase list the CAD side would keep the luminaires the new ones replace.
    if (!_XOLXI->GETDELETED(deleteExisting)) {
        (void)app::NOTSAVED(app::handleOf(window()), luxomaExchangeFile("OXOBJECTSYNC.DAT"));
        return;
    }
    // The choice is remembered only once the erase list has been written, so an abandoned import
    // leaves the stored setting as it was.
    if (app::OYDEFAULTS* d = luxomaDefaults()) d->SETDEFAULT(kLuxomaDeleteExisting, Value(deleteExisting ? "1" : "0"));
    setStatusToSend("TERMINATE");
    setResultsToSend(match._XARESULTS);
    ENDDIALOG(0);
}

// Clears current_ first, so after a false return it is null and not the item selected before. An
// empty key, the placeholder key and an unknown item all give false.
bool LUXOMADIALOG::SETCURRENTOB() {
    current_.reset();
    const std::string key = tv().selectedItem();
    if (key.empty() || key == classification::kNoItemKey || !building_) return false;
    current_ = building_->SEEKOB(key);
    return current_ != nullptr;
}

void LUXOMADIALOG::PBVIS() {
    if (!SETCURRENTOB()) return;
    // The job receives the item's number and description, then one parameter per outline line.
    // Empty lines are dropped, so an outline of four lines with one empty gives 2 + 3 = 5
    // parameters.
    std::vector<std::string> params = {current_->_XCOZ, current_->_XCDESCR};
    for (const auto& line : common::MEMO2ARRAYCRLF(objects::OXREGIONDATA(luxomaItemData(*current_)).GETREGION()))
        if (!line.empty()) params.push_back(line);
    STARTCADJOB([this] { PBVISCALLBACK(); }, "", "VISREGION", params);
}

// Takes over the job's parameters, then sets a cancel without results as what is to be sent.
// PBIMPORT replaces both when an import succeeds.
void LUXOMADIALOG::PBVISCALLBACK() {
    GETPARAMETERS();
    setStatusToSend("CANCEL");
    setResultsToSend({});
}

// The order in the condition matters: SETCURRENTOB sets current_, and isRoom may look at it only
// after a true return.
void LUXOMADIALOG::MODECONTROLS() { control("PBVIS")->setEnabled(SETCURRENTOB() && isRoom(*current_)); }

void LUXOMADIALOG::TREEVIEWSELECTIONCHANGED() { MODECONTROLS(); }

// Used when the tree is empty. PBCANCEL is not in the lists, so the dialog can still be closed.
void LUXOMADIALOG::DISABLECONTROLS() {
    for (const char* name : {"TVOBS", "PBEXPORT", "PBIMPORT", "CBDELETEEXISTING", "PBVIS"}) control(name)->disable();
    for (const char* name : kLuxomaMarkButtons) control(name)->disable();
}

// The factory ignores its argument and builds the dialog without owner, marked as called by the
// CAD side.
void installLuxomaDialog() {
    cadlink::registerDialogClass(
        "LUXOMADIALOG", [](const std::optional<Value>&) { return std::make_unique<LUXOMADIALOG>(nullptr, true); });
}

}  // namespace tamo::lighting
