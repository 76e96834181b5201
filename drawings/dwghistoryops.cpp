// The revision-index and in/out pages of a drawing and the operations behind
// their buttons. Every confirmed change is saved at once.
#include <algorithm>

#include <QDialog>
#include <QImage>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "drawings/drawutil.h"
#include "drawings/dwghistory.h"
#include "drawings/dwgxman.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::drawings {

namespace {

using util::handle;

// All questions and warnings of these pages are task modal. kAskYes leaves the first button, Yes,
// as the default, so Enter agrees.
constexpr unsigned kAskYes = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL;
// The delete questions use this one: No is the default button, so a hasty Enter deletes nothing.
constexpr unsigned kAskNo = kAskYes | gui::MB_DEFBUTTON2;
constexpr unsigned kWarn = gui::MB_ICONEXCLAMATION | gui::MB_TASKMODAL;

// Fetches the entry behind the selected row. The shared pointer sits in a std::any in the named
// column, so the result is the very object stored there and not a copy. Item numbers start at 1;
// no current item, a selection of more or fewer than one row, or an empty column gives null.
template <class T>
std::shared_ptr<T> entryOf(const gui::ListView& lv, const char* column) {
    const int no = lv.currentItemNo();
    if (no <= 0 || lv.selectedItems().size() != 1) return nullptr;
    const gui::ListViewItem* item = lv.itemRef(no);
    const std::any* v = item ? item->columnValue(column) : nullptr;
    if (!v) return nullptr;
    // The pointer form of any_cast yields null for a value of another type instead of throwing.
    if (auto p = std::any_cast<std::shared_ptr<T>>(v)) return *p;
    return nullptr;
}

// A page whose window lacks the named control is passed over silently.
void enable(app::_OXBASEDIALOG& page, const char* name, bool on) {
    if (gui::Control* c = page.control(name)) c->setEnabled(on);
}

}  // namespace

// Owner, current drawing and partner tree are kept as references, so they must outlive the pages.
// When the owner puts another drawing into its pointer, the pages work on that one from then on,
// but the lists show it only after toView(). The handlers below capture this, so the object must
// stay alive as long as its page windows can send events. The engine is used here only and is not
// kept.
DWGHISTORYPAGES::DWGHISTORYPAGES(app::_OXBASEDIALOG& owner, DWGMAN& engine, OXDWGPTR& current,
                                 std::unique_ptr<classification::OYOBS>& partner, Hooks hooks)
    : owner_(owner), current_(current), partner_(partner), hooks_(std::move(hooks)) {
    auto& tabs = owner_.get<gui::TabControl>("TABINPUT");
    index_ = std::make_unique<app::_OXBASEDIALOG>(owner_.window(), "DWGXMANTABINDEXWIN");
    index_->setClassName("DWGXMANTABINDEXDIALOG");
    index_->adopt<app::OXLV>("LVINDEX");
    index_->TRANSLATE();
    inout_ = std::make_unique<app::_OXBASEDIALOG>(owner_.window(), "DWGXMANTABINOUTWIN");
    inout_->setClassName("DWGXMANTABINOUTDIALOG");
    inout_->adopt<app::OXLV>("LVINOUT");
    inout_->TRANSLATE();
    tabs.attachPage("INDEX", *index_);
    tabs.attachPage("INOUT", *inout_);
    auto& lvIndex = index_->get<app::OXLV>("LVINDEX");
    auto& lvInOut = inout_->get<app::OXLV>("LVINOUT");
    for (gui::ListView* lv : {static_cast<gui::ListView*>(&lvIndex), static_cast<gui::ListView*>(&lvInOut)}) {
        lv->setGridLines(true);
        // entryOf accepts exactly one selected row, which single selection keeps to.
        lv->setSingleSelection(true);
    }
    engine.SETUPINDEXLV(lvIndex);
    engine.SETUPINOUTLV(lvInOut);
    for (const char* b : {"PBSAVE"}) {
        if (gui::Control* c = index_->control(b)) c->hide();
        if (gui::Control* c = inout_->control(b)) c->hide();
    }
    // A change of selection also renews the picture, since the MODE methods run the preview
    // themselves.
    index_->on("LVINDEX", gui::Event::SelectionChanged, [this] { MODEINDEXCONTROLS(); });
    inout_->on("LVINOUT", gui::Event::SelectionChanged, [this] { MODEINOUTCONTROLS(); });
    index_->on("PBINDEXNEW", gui::Event::Clicked, [this] { PBINDEXNEW(); });
    index_->on("PBINDEXEDIT", gui::Event::Clicked, [this] { PBINDEXEDIT(); });
    index_->on("PBINDEXDEL", gui::Event::Clicked, [this] { PBINDEXDEL(); });
    index_->on("PBINDEXCURRENT", gui::Event::Clicked, [this] { PBINDEXCURRENT(); });
    index_->on("PBINDEXIN", gui::Event::Clicked, [this] { PBINDEXIN(); });
    index_->on("PBINDEXOUT", gui::Event::Clicked, [this] { PBINDEXOUT(); });
    index_->on("PBINDEXCAD", gui::Event::Clicked, [this] { PBINDEXCAD(); });
    inout_->on("PBINOUTNEW", gui::Event::Clicked, [this] { PBINOUTNEW(); });
    inout_->on("PBINOUTEDIT", gui::Event::Clicked, [this] { PBINOUTEDIT(); });
    inout_->on("PBINOUTDEL", gui::Event::Clicked, [this] { PBINOUTDEL(); });
    inout_->on("PBINOUTCAD", gui::Event::Clicked, [this] { PBINOUTCAD(); });
}

// Drops the index page first; left to the language, the members would go in reverse order, inout_
// first. The hooks and references that the handlers use are still valid while both windows close.
DWGHISTORYPAGES::~DWGHISTORYPAGES() {
    index_.reset();
    inout_.reset();
}

void DWGHISTORYPAGES::save() {
    // The hook is optional, and calling an empty std::function would throw.
    if (hooks_.save) hooks_.save();
}

// Needs a current drawing. Nothing is added here: the caller must have put the entry into the
// drawing already, and its _XIINDEX names the row to show.
void DWGHISTORYPAGES::indexAdded(const OXDWGINDEX& entry) {
    owner_.get<gui::TabControl>("TABINPUT").selectPage("INDEX");
    current_->INDEX2LV(index_->get<gui::ListView>("LVINDEX"), entry._XIINDEX);
    MODEINDEXCONTROLS();
    save();
}

// Fills both lists from the current drawing, or empties them when there is none. The MODE calls
// come last because they read the selection of the refilled lists.
void DWGHISTORYPAGES::toView() {
    if (!index_ || !inout_) return;
    auto& lvIndex = index_->get<gui::ListView>("LVINDEX");
    auto& lvInOut = inout_->get<gui::ListView>("LVINOUT");
    if (current_) {
        current_->INDEX2LV(lvIndex, 0);
        current_->INOUT2LV(lvInOut, 0, partner_.get());
    } else {
        lvIndex.deleteAll();
        lvInOut.deleteAll();
    }
    MODEINDEXCONTROLS();
    MODEINOUTCONTROLS();
}

OXDWGINDEXPTR DWGHISTORYPAGES::selectedIndex() const {
    return index_ ? entryOf<OXDWGINDEX>(index_->get<gui::ListView>("LVINDEX"), "INDEX_INDEX") : nullptr;
}

OXDWGINOUTPTR DWGHISTORYPAGES::selectedInOut() const {
    return inout_ ? entryOf<OXDWGINOUT>(inout_->get<gui::ListView>("LVINOUT"), "INOUT_INDEX") : nullptr;
}

// Sets the buttons of the index page by two conditions: a drawing is there (list and "new"), and
// exactly one entry is selected (the rest). Call it after each refill of the list, or the buttons
// and the picture still belong to the old selection.
void DWGHISTORYPAGES::MODEINDEXCONTROLS() {
    if (!index_) return;
    const bool shown = current_ != nullptr;
    const bool one = shown && selectedIndex() != nullptr;
    enable(*index_, "LVINDEX", shown);
    enable(*index_, "PBINDEXNEW", shown);
    for (const char* b : {"PBINDEXEDIT", "PBINDEXDEL", "PBINDEXIN", "PBINDEXOUT", "PBINDEXCURRENT"})
        enable(*index_, b, one);
    // The preview stands first in the condition so that it also runs with nothing selected; it
    // then gets an empty link and clears the old picture. The CAD button thus needs a selected
    // entry, a readable linked drawing and an openLink hook.
    const bool preview = INDEXPREVIEW() && one;
    enable(*index_, "PBINDEXCAD", preview && hooks_.openLink);
}

// The same rules for the in/out page, read from its own list and preview control.
void DWGHISTORYPAGES::MODEINOUTCONTROLS() {
    if (!inout_) return;
    const bool shown = current_ != nullptr;
    const bool one = shown && selectedInOut() != nullptr;
    enable(*inout_, "LVINOUT", shown);
    enable(*inout_, "PBINOUTNEW", shown);
    for (const char* b : {"PBINOUTEDIT", "PBINOUTDEL"}) enable(*inout_, b, one);
    const bool preview = INOUTPREVIEW() && one;
    enable(*inout_, "PBINOUTCAD", preview && hooks_.openLink);
}

namespace {

// The preview of an entry's linked drawing; TRUE when it could be shown. An
// empty link empties the preview; a file the preview cannot read is said so
// and leaves the preview as it was.
bool previewLink(const gui::Dialog& owner, gui::Dialog* page, const char* control, const std::string& link) {
    // A page without a preview control still gets its answer: the file is read and the result
    // returned, only the picture is left out.
    gui::BitmapControl* pv = page ? dynamic_cast<gui::BitmapControl*>(page->control(control)) : nullptr;
    const std::string file = common::trimSpaces(link);
    if (file.empty()) {
        if (pv) pv->setImage(QImage());
        return false;
    }
    // The failure flag lives outside this function. It is cleared before reading, so that an
    // earlier failure does not count for this file, and again after the warning.
    setPreviewFailed(false);
    std::vector<unsigned char> png;
    const PreviewState st = readDrawingPreview(file, &png);
    // A failure can show in the returned state or only in the flag, so both are asked.
    if (st == PreviewState::Failed || previewFailed()) {
        app::MBOX(handle(owner), "Keine Voransicht möglich. DWG-Datei ggf. wiederherstellen.", "Warnung", kWarn);
        setPreviewFailed(false);
        return false;
    }
    if (pv) {
        const gui::Rect r = pv->geometry();
        QImage img;
        if (st == PreviewState::Image) img.loadFromData(png.data(), static_cast<int>(png.size()));
        // Frames are drawn only for a control larger than one pixel each way. An image whose bytes
        // could not be loaded ends here too, as img is then still null.
        if (img.isNull() && r.w > 1 && r.h > 1) {
            // A readable drawing without a stored picture shows an empty frame.
            img = QImage(r.w, r.h, QImage::Format_RGB32);
            img.fill(Qt::white);
            for (int x = 0; x < img.width(); ++x) img.setPixel(x, 0, 0), img.setPixel(x, img.height() - 1, 0);
            for (int y = 0; y < img.height(); ++y) img.setPixel(0, y, 0), img.setPixel(img.width() - 1, y, 0);
        }
        // Fits the picture into the control without distorting it: 200 x 100 in a control of 100 x
        // 100 becomes 100 x 50. A control without a size gets the picture unscaled.
        pv->setImage(img.isNull() || r.w <= 0 || r.h <= 0 ? img : img.scaled(r.w, r.h, Qt::KeepAspectRatio));
    }
    return true;
}

}  // namespace

// Without a selected entry the empty link clears the preview and the result is false.
bool DWGHISTORYPAGES::INDEXPREVIEW() {
    const auto e = selectedIndex();
    return previewLink(owner_, index_.get(), "INDEXPREVIEW", e ? e->_XCLINK : std::string());
}

bool DWGHISTORYPAGES::INOUTPREVIEW() {
    const auto e = selectedInOut();
    return previewLink(owner_, inout_.get(), "INOUTPREVIEW", e ? e->_XCLINK : std::string());
}

// Works on a fresh object that takes the selected entry's values as a template. The dialog edits
// only this object, so a cancelled dialog leaves the drawing as it was.
void DWGHISTORYPAGES::PBINDEXNEW() {
    if (!current_) return;
    OXDWG& d = *current_;
    auto entry = std::make_shared<OXDWGINDEX>();
    if (auto sel = selectedIndex()) *entry = *sel;
    // The copied status is reset, and the three dates and the current mark are set anew, as they
    // belong to the template and not to the new revision.
    entry->_XSIRC = 0;
    entry->_XDBYDATE = entry->_XDDRAWNDATE = entry->_XDCHKDATE = Date::today();
    entry->_XLCURRENT = false;
    if (!hooks_.firstEntryDefaults) {
        // Generated drawings start without defaults; a copied note stays.
    } else if (!d._XAINDEX.empty()) {
        // The note for a first entry does not carry over to later ones. It is compared trimmed and
        // without regard to case with the translated word; any other copied note stays.
        if (fs::foldCase(common::trimSpaces(entry->_XCNOTE)) == fs::foldCase(app::_T("ERSTELLT")))
            entry->_XCNOTE.clear();
    } else {
        entry->_XCINDEX = "0";
        entry->_XCNOTE = app::_T("Erstellt");
    }
    DWGXMANINDEXDIALOG dlg(owner_.window(), false, entry);
    dlg.SHOW();
    // Any status but 0 means the dialog was not confirmed.
    if (dlg._XSIRC != 0) return;
    d.ADDINDEX(entry);
    d.SORTINDEX();
    // Asked before the list is refilled, so that the list is built with the answer already in the
    // drawing.
    if (app::MBOX(handle(owner_), "Index aktuell setzen ?", "Anfrage", kAskYes) == gui::IDYES)
        d.INDEXSETCURRENT(*entry);
    d.INDEX2LV(index_->get<gui::ListView>("LVINDEX"), entry->_XIINDEX);
    MODEINDEXCONTROLS();
    save();
}

// The dialog gets the selected entry itself. After "OK" nothing has to be added, but the changed
// values may call for another order, hence the sort before the refill.
void DWGHISTORYPAGES::PBINDEXEDIT() {
    auto entry = selectedIndex();
    if (!current_ || !entry) return;
    DWGXMANINDEXDIALOG dlg(owner_.window(), false, entry);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    current_->SORTINDEX();
    current_->INDEX2LV(index_->get<gui::ListView>("LVINDEX"), entry->_XIINDEX);
    MODEINDEXCONTROLS();
    save();
}

void DWGHISTORYPAGES::PBINDEXDEL() {
    auto entry = selectedIndex();
    if (!current_ || !entry) return;
    if (app::MBOX(handle(owner_), "Wollen Sie diesen Index wirklich löschen ?", "Anfrage", kAskNo) != gui::IDYES)
        return;
    // The position is read before the deletion. Deleting entry 3 then passes 2 to the list,
    // deleting entry 1 passes 1. The local shared pointer keeps the entry alive while DELINDEX
    // works on it.
    const int pos = entry->_XIINDEX;
    current_->DELINDEX(*entry);
    current_->INDEX2LV(index_->get<gui::ListView>("LVINDEX"), std::max(pos - 1, 1));
    MODEINDEXCONTROLS();
    save();
}

// Takes effect and is saved without a question, unlike the deletion.
void DWGHISTORYPAGES::PBINDEXCURRENT() {
    auto entry = selectedIndex();
    if (!current_ || !entry) return;
    current_->INDEXSETCURRENT(*entry);
    current_->INDEX2LV(index_->get<gui::ListView>("LVINDEX"), entry->_XIINDEX);
    save();
}

// Makes an incoming or outgoing entry out of the selected revision: index, status, person and link
// are taken over, the date is today, and `out` gives the direction. The revision entry itself
// stays unchanged.
void DWGHISTORYPAGES::CREATEINOUT(bool out) {
    auto from = selectedIndex();
    if (!current_ || !from) return;
    auto entry = std::make_shared<OXDWGINOUT>();
    entry->_XCINDEX = from->_XCINDEX;
    entry->_XCSTATUS = from->_XCSTATUS;
    entry->_XCBY = from->_XCBY;
    entry->_XCLINK = from->_XCLINK;
    entry->_XDBYDATE = Date::today();
    entry->_XLOUT = out;
    // The address of the partner tree is passed because the dialog may replace the tree; INOUT2LV
    // below then uses the one in place afterwards.
    DWGXMANINOUTDIALOG dlg(owner_.window(), false, entry, &partner_);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    // The page changes only after "OK"; a cancelled dialog leaves the user on the index page.
    owner_.get<gui::TabControl>("TABINPUT").selectPage("INOUT");
    current_->ADDINOUT(entry);
    current_->SORTINOUT();
    current_->INOUT2LV(inout_->get<gui::ListView>("LVINOUT"), entry->_XIINDEX, partner_.get());
    MODEINOUTCONTROLS();
    save();
}

// Like PBINDEXNEW, with the selected entry as the template. Its direction is copied as well, so a
// new entry made from an outgoing one starts as outgoing.
void DWGHISTORYPAGES::PBINOUTNEW() {
    if (!current_) return;
    auto entry = std::make_shared<OXDWGINOUT>();
    if (auto sel = selectedInOut()) *entry = *sel;
    entry->_XSIRC = 0;
    entry->_XDBYDATE = Date::today();
    DWGXMANINOUTDIALOG dlg(owner_.window(), false, entry, &partner_);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    current_->ADDINOUT(entry);
    current_->SORTINOUT();
    current_->INOUT2LV(inout_->get<gui::ListView>("LVINOUT"), entry->_XIINDEX, partner_.get());
    MODEINOUTCONTROLS();
    save();
}

// Edits the stored entry in place, as PBINDEXEDIT does.
void DWGHISTORYPAGES::PBINOUTEDIT() {
    auto entry = selectedInOut();
    if (!current_ || !entry) return;
    DWGXMANINOUTDIALOG dlg(owner_.window(), false, entry, &partner_);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    current_->SORTINOUT();
    current_->INOUT2LV(inout_->get<gui::ListView>("LVINOUT"), entry->_XIINDEX, partner_.get());
    MODEINOUTCONTROLS();
    save();
}

void DWGHISTORYPAGES::PBINOUTDEL() {
    auto entry = selectedInOut();
    if (!current_ || !entry) return;
    if (app::MBOX(handle(owner_), "Wollen Sie diesen Eingang/Ausgang wirklich löschen ?", "Anfrage", kAskNo) !=
        gui::IDYES)
        return;
    // Same choice of the next row as in PBINDEXDEL: the one before, but at least 1.
    const int pos = entry->_XIINDEX;
    current_->DELINOUT(*entry);
    current_->INOUT2LV(inout_->get<gui::ListView>("LVINOUT"), std::max(pos - 1, 1), partner_.get());
    MODEINOUTCONTROLS();
    save();
}

// Hands over the link as it is stored. Entry and hook are checked here again, so the call does
// nothing without them, whatever state the button is in.
void DWGHISTORYPAGES::PBINDEXCAD() {
    if (auto e = selectedIndex(); e && hooks_.openLink) hooks_.openLink(e->_XCLINK);
}

void DWGHISTORYPAGES::PBINOUTCAD() {
    if (auto e = selectedInOut(); e && hooks_.openLink) hooks_.openLink(e->_XCLINK);
}

}  // namespace tamo::drawings
