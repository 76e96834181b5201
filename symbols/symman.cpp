/*
 * Runs the window that maintains the symbol libraries: a tree of libraries and groups, the symbol
 * list of the chosen group and three property pages. A tree selection passes through SETCURRENTOB,
 * which derives the library and its protection, then DISPLAYDATA, which fills pages and list, and
 * ends in SETSELECTED and MODECONTROLS. The row numbers in selected_ are a cached copy, so each
 * refill of the list must be followed by those last two. Jobs for the CAD side are started with a
 * callback that finishes the work when the answer arrives.
 */
#include "symbols/symman.h"

#include <QDialog>
#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>

#include "app/ui/laterdialog.h"

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/iconconvert.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "classification/obsviews.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "common/zebconfigfile.h"
#include "data/stationid.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "symbols/libraryfilecopies.h"
#include "symbols/oxsl.h"
#include "symbols/symlinks.h"
#include "symbols/symmantabgroup.h"
#include "symbols/symmantablib.h"
#include "symbols/symmantabsym.h"

namespace tamo::symbols {

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kSymManGroupKey = "OXSLGROUP";
constexpr const char* kSymManZoomKey = "SYMMAN_AUTOZOOM";

void symmanDropDocumentLibrary() {
    if (auto* dm = objects::docManager()) dm->RESETSL();
}

std::string symmanCurrentLibraryOz() {
    auto* dm = objects::docManager();
    return dm ? common::trimSpaces(dm->GETCURRENTSYMLIBOZ()) : std::string();
}

// The row carries the shared pointer itself in its SYM_NR column, so the result is the list's own
// record and edits through it are seen there. A missing row, a missing column or a value of
// another type gives nullptr, as the pointer form of any_cast does not throw.
OXSLSYMPTR symmanSymbolOfRow(const gui::ListView& lv, int row) {
    const gui::ListViewItem* item = lv.itemRef(row);
    const std::any* v = item ? item->columnValue("SYM_NR") : nullptr;
    if (!v) return nullptr;
    if (const auto* p = std::any_cast<OXSLSYMPTR>(v)) return *p;
    return nullptr;
}

}  // namespace

// ---- pages

bool isPlainCellName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    // Two dots in a row are refused anywhere in the name: "A..B" fails although it has no
    // separator, while "A.B" passes.
    return name.find("..") == std::string::npos;
}

// ---- window

SYMMANDIALOG::SYMMANDIALOG(QWidget* owner, bool calledByCad, bool noCallbacks) : SYMMANWIN(owner, calledByCad) {
    setClassName("SYMMANDIALOG");
    adopt<app::OYTREEVIEW>("TVOBS");
    // The window is refused before anything is loaded; it is never shown then.
    if (app::CHECK_DIR_READONLY(symbolSettings().symbolFileDirectory(), false) || app::CHECK_MANAGED_WORKSPACE(false)) {
        // sl_ is still null on this path, so controlEvent and CLEANUP both return early for a
        // refused window and never reach the pages, which do not exist either.
        _XSIRC = -1;
        return;
    }
    _XLNOCALLBACKS = noCallbacks;
    symmanDropDocumentLibrary();
    sl_ = std::make_unique<OXSL>();
    if (sl_->_XSIRC == -1 || !sl_->_XOOBS || !sl_->_XOSYMS) {
        // Dropping the half-loaded library makes this case look like the refusal above to the
        // other methods, which test sl_.
        sl_.reset();
        _XSIRC = -1;
        return;
    }

    auto& tabs = get<gui::TabControl>("TABPROP");
    tabSym_ = std::make_unique<SYMMANTABSYMPROPDIALOG>(*this);
    tabGroup_ = std::make_unique<SYMMANTABGROUPPROPDIALOG>(*this);
    tabLib_ = std::make_unique<SYMMANTABLIBPROPDIALOG>(*this);
    const std::pair<const char*, SYMMANTAB*> pages[] = {
        {KPAGESYM, tabSym_.get()}, {KPAGEGROUP, tabGroup_.get()}, {KPAGELIB, tabLib_.get()}};
    const char* captions[] = {"Eigenschaften Symbol", "Eigenschaften Symbolgruppe", "Eigenschaften Symbolbibliothek"};
    const gui::Rect area = tabs.displayArea();
    for (std::size_t i = 0; i < 3; ++i) {
        tabs.addPage(pages[i].first, app::_T(captions[i], "DIALOG_CAPTION"));
        pages[i].second->TRANSLATE();
        tabs.attachPage(pages[i].first, *pages[i].second);
        // The pages fill the display area; what lies beyond it is hidden anyway.
        pages[i].second->window()->resize(area.w, area.h);
    }
    tabs.selectPage(KPAGELIB);
    SETTOOLTIPS();

    oobs_ = sl_->_XOOBS;
    syms_ = sl_->_XOSYMS.get();

    const std::string libOz = symmanCurrentLibraryOz();
    std::string start = common::trimSpaces(defaultText(kSymManGroupKey, ""));
    // The group remembered from last time is used only if it lies in the current library. With
    // library "001" a stored "00112" is kept, while "00205" gives way to "001". When no current
    // library is known, the comparison covers zero characters and the stored group stands.
    if (start.empty() || start.compare(0, libOz.size(), libOz) != 0) start = libOz;
    syms_->SETUPLV(OLVSYMS());
    fillTree(start.empty() ? nullptr : oobs_->SEEKOB(start));

    SETCURRENTOB();
    DISPLAYDATA(true);
    if (currentOb_ && levelOf(*currentOb_) == 3) tabs.selectPage(KPAGESYM);
    for (const char* name : {"PBIMPORTCA", "PBCONVERT", "PBCONVERTR4"}) control(name)->hide();
    // The narrow picture buttons show their picture only; the tooltip names them.
    for (const char* name : {"PBSTRUCT", "PBCOPY", "PBCUT", "PBPASTE", "PBDEL", "PBCLOSE"})
        control(name)->setCaption("");
    if (sl_->_XLGROUPDATAREDIRECTED)
        for (const char* name : {"PBSTRUCT", "PBUPDATE"}) control(name)->setEnabled(false);

    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBCOPY", gui::Event::Clicked, [this] { PBCOPY(); });
    on("PBCUT", gui::Event::Clicked, [this] { PBCUT(); });
    on("PBPASTE", gui::Event::Clicked, [this] { PBPASTE(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBUPDATE", gui::Event::Clicked, [this] { PBUPDATE(); });
}

SYMMANDIALOG::~SYMMANDIALOG() {
    // The pages go before the window that hosts them.
    tabSym_.reset();
    tabGroup_.reset();
    tabLib_.reset();
}

// The base class handles the event first. Events that arrive in a refused window or after CLEANUP
// go no further, since the library behind the pages is then absent or closed.
void SYMMANDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    SYMMANWIN::controlEvent(c, ev);
    if (_XSIRC == -1 || !sl_ || cleanedUp_) return;
    const std::string& name = c.name();
    if (name == "TVOBS" && ev == gui::Event::SelectionChanged) TREEVIEWSELECTIONCHANGED();
    // Clicks reach DISPATCHLVS through the base; keys arrive as selection changes.
    else if (name == "LVSYMS" && ev == gui::Event::SelectionChanged)
        DISPATCHLVS(name);
}

QWidget* SYMMANDIALOG::pageParent() const { return window(); }

gui::ListView& SYMMANDIALOG::OLVSYMS() const { return get<gui::ListView>("LVSYMS"); }

OXSLSYMPTR SYMMANDIALOG::OCURRENTSYM() const {
    // There is a current symbol only while exactly one row is selected; none or several give
    // nullptr, which makes MODECONTROLS blank the symbol page.
    return selected_.size() == 1 ? symmanSymbolOfRow(OLVSYMS(), selected_.front()) : nullptr;
}

// Rows count from 1, so 0 stands for no single selected row.
int SYMMANDIALOG::OCURRENTSYMLVITEM() const { return selected_.size() == 1 ? selected_.front() : 0; }

int SYMMANDIALOG::levelOf(const OYOB& item) const {
    // An attached level object goes before the number the item works out for itself. Level 3 is
    // the one whose items are treated as symbol groups in this window.
    if (item._XOLEVEL) return item._XOLEVEL->_XSILEVEL;
    return item.levelNumber();
}

std::string SYMMANDIALOG::currentGroupOz() const {
    return currentOb_ ? common::trimSpaces(currentOb_->_XCOZ) : std::string();
}

void SYMMANDIALOG::fillTree(const OYOBPTR& select) {
    auto& tv = get<app::OYTREEVIEW>("TVOBS");
    classification::SETUPTV(*oobs_, tv);
    classification::OBS2TV(*oobs_, tv, select ? classification::TvSelection(select) : classification::TvSelection(0));
}

void SYMMANDIALOG::SETCURRENTOB() {
    // Cleared first so that an empty selection does not inherit the protection of the library
    // shown before.
    readOnly_ = false;
    const std::string key = get<app::OYTREEVIEW>("TVOBS").selectedItem();
    currentOb_ = key.empty() ? nullptr : oobs_->SEEKOB(key);
    currentLib_.reset();
    if (!currentOb_) return;
    const auto* mask = oobs_->_XOOSYSTEM ? oobs_->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
    const std::string oz = currentGroupOz();
    // The library is the first title part of the group number as the mask cuts it; without a mask
    // it is the first three characters, so "00112" gives "001". Protection is looked up for this
    // library, not for the single group.
    currentLib_ = mask ? mask->GETTITELOZPARTS(oz, 1, 1) : oz.substr(0, 3);
    readOnly_ = oobs_->CHECKPROTECTED(*currentLib_);
}

void SYMMANDIALOG::DISPLAYDATA(bool libraryChanged) {
    auto& lv = OLVSYMS();
    if (currentOb_) {
        // The library page is refilled only when the library changed, so moving between groups of
        // one library leaves it as it is.
        if (libraryChanged) {
            tabLib_->DISPLAYDATA();
            tabLib_->ENABLECONTROLS();
        }
        if (levelOf(*currentOb_) == 3) {
            tabGroup_->DISPLAYDATA();
            tabGroup_->ENABLECONTROLS();
            syms_->SYMS2LV(lv, currentGroupOz());
        } else {
            tabGroup_->BLANKDATA();
            tabGroup_->DISABLECONTROLS();
            lv.deleteAll();
        }
    } else {
        tabGroup_->BLANKDATA();
        tabGroup_->DISABLECONTROLS();
        tabLib_->DISABLECONTROLS();
        lv.deleteAll();
    }
    SETSELECTED();
    MODECONTROLS();
}

void SYMMANDIALOG::TREEVIEWSELECTIONCHANGED() {
    // The group page must save before SETCURRENTOB replaces currentOb_, the item its data belongs
    // to.
    tabGroup_->SAVEDATA();
    const std::optional<std::string> before = currentLib_;
    SETCURRENTOB();
    // Both sides are optionals, so going from no library to "001", or back, counts as a change
    // too.
    const bool changed = before != currentLib_;
    if (changed) tabLib_->SAVEDATA();
    DISPLAYDATA(changed);
}

void SYMMANDIALOG::DISPATCHLVS(const std::string&) {
    // The symbol page saves while selected_ still holds the old rows, because OCURRENTSYM answers
    // from them. With the two calls swapped, the old page contents would meet the newly selected
    // symbol.
    tabSym_->SAVEDATA();
    SETSELECTED();
    MODECONTROLS();
}

void SYMMANDIALOG::SETSELECTED() { selected_ = OLVSYMS().selectedItems(); }

// Brings the symbol page and the edit buttons in line with selected_, currentOb_, readOnly_ and
// clipboard_. It has to run after a change to one of these, as PBCOPY does once it has filled the
// clipboard.
void SYMMANDIALOG::MODECONTROLS() {
    if (!OCURRENTSYM()) {
        tabSym_->BLANKDATA();
        tabSym_->DISABLECONTROLS();
    } else {
        tabSym_->DISPLAYDATA();
        tabSym_->ENABLECONTROLS();
    }
    const char* buttons[] = {"PBIMPORTCA", "PBNEW", "PBCOPY", "PBCUT", "CBINSERTBEFORE", "PBDEL", "PBPASTE"};
    // Editing needs a group at level 3 and group data that is not redirected; otherwise even
    // copying is off.
    if (!currentOb_ || levelOf(*currentOb_) != 3 || sl_->_XLGROUPDATAREDIRECTED) {
        for (const char* name : buttons) control(name)->setEnabled(false);
        return;
    }
    const bool any = !selected_.empty();
    control("PBNEW")->setEnabled(!readOnly_);
    control("PBIMPORTCA")->setEnabled(!readOnly_);
    // Where "Neu" and pasting insert means nothing in a library that takes no inserts.
    control("CBINSERTBEFORE")->setEnabled(!readOnly_);
    control("PBCUT")->setEnabled(any && !readOnly_);
    control("PBDEL")->setEnabled(any && !readOnly_);
    // Copying changes nothing in the library, so it stays possible in a protected one, unlike
    // cutting and deleting.
    control("PBCOPY")->setEnabled(any);
    control("PBPASTE")->setEnabled(!clipboard_.empty() && !readOnly_);
}

void SYMMANDIALOG::REFRESHLV() {
    if (selected_.empty() || !currentOb_) return;
    // The list is rebuilt with the first selected row as the one to select, so a selection of
    // several rows is not carried over.
    syms_->SYMS2LV(OLVSYMS(), currentGroupOz(), selected_.front());
    SETSELECTED();
    MODECONTROLS();
}

void SYMMANDIALOG::SETTOOLTIPS() {
    const auto tip = [this](const char* name, const std::string& text) { common::SETTOOLTIP(*control(name), text); };
    const auto t = [](const char* text) { return app::_T(text, "TOOLTIP"); };
    tip("PBSTRUCT", t("Symbolgruppen anlegen, editieren"));
    tip("PBCONVERT", t("Symbolbibliothek aus tamoCAD 3.x automatisch in Bibliothek 2 übernehmen"));
    tip("PBCONVERTR4", t("Symbolbibliothek aus einer anderen Installation übernehmen"));
    tip("PBUPDATE", t("Update für System-Layer, Applikationen etc. einlesen"));
    tip("PBNEW", t("Neues Symbol in Datenbank anlegen"));
    tip("PBCOPY", t("Kopieren in die Zwischenablage"));
    tip("PBCUT", t("Ausschneiden und in die Zwischenablage kopieren"));
    tip("PBPASTE", t("Einfügen aus der Zwischenablage"));
    tip("CBINSERTBEFORE", t("<MARKIERT> 'Einfügen' oder 'Neu' vor dem selektierten Symbol") + "\r\n" +
                              t("<NICHT MARKIERT> 'Einfügen' oder 'Neu' nach dem selektierten Symbol"));
    tip("PBDEL", t("Selektierte Datensätze löschen"));
    tip("PBCLOSE", t("Dialog schliessen"));
    if (tabSym_) {
        common::SETTOOLTIP(*tabSym_->control("PBPICKSYM"),
                           t("Symbol in CAD auswählen") + "\r\n" +
                               t("Symbol und alle CAD-Eigenschaften werden mit einem Klick übernommen"));
        common::SETTOOLTIP(*tabSym_->control("PBEA"), t("Ein- und Ausgänge definieren"));
    }
}

void SYMMANDIALOG::PBCLOSE() {
    setStatusToSend(app::kStatusTerminate);
    setResultsToSend({});
    ENDDIALOG(0);
}

// Saves and closes the library once; cleanedUp_ is set before anything else so that a second call,
// or an event raised by the steps below, does nothing. The pages save first because SAVE2DB writes
// the tree that they edit, and DESTROY comes after both.
void SYMMANDIALOG::CLEANUP() {
    if (cleanedUp_ || !sl_) return;
    cleanedUp_ = true;
    tabLib_->SAVEDATA();
    tabGroup_->SAVEDATA();
    tabSym_->SAVEDATA();
    if (currentOb_) symbolSettings().SETDEFAULT(kSymManGroupKey, Value(currentGroupOz()));
    symbolSettings().SETDEFAULT(kSymManZoomKey, Value(1.0));
    if (!oobs_->SAVE2DB()) app::NOTSAVED(app::handleOf(window()), oobs_->_XCTABLEFILE);
    sl_->DESTROY();
    setStatusToSend(app::kStatusTerminate);
    symmanDropDocumentLibrary();
}

// ---- editing

int SYMMANDIALOG::GETINSERTINDEX() const {
    // Gives the position, counted from 1, for new and pasted symbols. With rows 3 and 4 selected
    // it is 3 when the box is checked and 5 when it is not. Without a selection it is one past the
    // end, so 7 in a list of six, and an empty list gives 1.
    const auto& lv = OLVSYMS();
    if (lv.itemCount() == 0) return 1;
    if (selected_.empty()) return lv.itemCount() + 1;
    if (get<gui::Button>("CBINSERTBEFORE").isChecked()) return selected_.front();
    return selected_.back() + 1;
}

void SYMMANDIALOG::PBNEW() {
    if (!currentOb_) return;
    // Clearing the old failure makes sure that the test at the end speaks of this call and not of
    // an earlier write.
    fs::clearWriteFailure();
    tabSym_->SAVEDATA();
    const int at = syms_->NEWSYM(currentGroupOz(), GETINSERTINDEX());
    // NEWSYM gives 0 when no symbol was made; the list is rebuilt in that case too, with row 1 as
    // the row to select.
    syms_->SYMS2LV(OLVSYMS(), currentGroupOz(), std::max(at, 1));
    SETSELECTED();
    MODECONTROLS();
    // A declined lock has had its box already; a write that failed is said here.
    if (at == 0 && fs::lastWriteFailure()) (void)app::NOTSAVED(app::handleOf(window()), syms_->_XODB->path());
}

// Returns copies of the records, not the list's pointers, so the clipboard keeps its contents when
// the list is rebuilt, or the originals are edited or deleted. Rows without a symbol are skipped,
// so the result can be shorter than the selection.
std::vector<OXSLSYMPTR> SYMMANDIALOG::SELECTED2SYMARRAY() const {
    std::vector<OXSLSYMPTR> out;
    for (const int row : selected_)
        if (auto sym = symmanSymbolOfRow(OLVSYMS(), row)) out.push_back(std::make_shared<OXSLSYM>(*sym));
    return out;
}

void SYMMANDIALOG::PBDEL(bool noQuestion) {
    if (!currentOb_ || selected_.empty()) return;
    if (!noQuestion && app::MBOX(app::handleOf(window()), "Wollen Sie diese Symbole wirklich löschen ?", "Anfrage",
                                 gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION) != gui::IDYES)
        return;
    // The selection moves to the row above the first deleted one: deleting from row 4 selects 3,
    // and deleting from row 1 stays at 1.
    const int select = std::max(selected_.front() - 1, 1);
    const std::vector<OXSLSYMPTR> gone = syms_->DELETESYMS(SELECTED2SYMARRAY(), noQuestion);
    syms_->SYMS2LV(OLVSYMS(), currentGroupOz(), select);
    SETSELECTED();
    MODECONTROLS();
    if (gone.empty() || !currentLib_) return;
    // The job gets the library first and then the cell names, taken from what DELETESYMS returned
    // and not from the selection. With nothing returned, no job is started.
    std::vector<std::string> params{*currentLib_};
    for (const auto& s : gone) params.push_back(common::trimSpaces(s->_XCDWG));
    STARTCADJOB([this] { COPYCELLSCALLBACK(); }, "", "DEL_CELLS", params);
}

void SYMMANDIALOG::PBCOPY() {
    clipboard_ = SELECTED2SYMARRAY();
    MODECONTROLS();
}

void SYMMANDIALOG::PBCUT() {
    // Copying has to come first, because PBDEL rebuilds the list and with it the selection that
    // PBCOPY reads.
    PBCOPY();
    PBDEL(true);
}

std::string SYMMANDIALOG::GETCLIPBOARDLIB() const {
    // The clipboard is filled from the list of a single group, so the library of its first symbol
    // stands for all of them.
    return clipboard_.empty() ? std::string() : common::trimSpaces(clipboard_.front()->_XCLIB);
}

void SYMMANDIALOG::PBPASTE() {
    if (clipboard_.empty() || !currentOb_ || !currentLib_) return;
    // Taken before the insertion, so it names the library the symbols come from.
    const std::string fromLib = GETCLIPBOARDLIB();
    fs::clearWriteFailure();
    tabSym_->SAVEDATA();
    // A declined record lock leaves the group as it was; a write that failed is said.
    if (!syms_->DELETECURRENTSYMGROUP()) {
        if (fs::lastWriteFailure()) (void)app::NOTSAVED(app::handleOf(window()), syms_->_XODB->path());
        return;
    }
    // The group is taken out, extended in memory and written back as a whole. GETINSERTINDEX still
    // works with the old rows here, as the list is rebuilt only after the write.
    const int last = syms_->INSERTSYMS(clipboard_, GETINSERTINDEX(), currentGroupOz());
    const bool written = syms_->WRITECURRENTSYMGROUP();
    syms_->SYMS2LV(OLVSYMS(), currentGroupOz(), written ? std::max(last, 1) : 1);
    SETSELECTED();
    MODECONTROLS();
    if (!written && fs::lastWriteFailure()) (void)app::NOTSAVED(app::handleOf(window()), syms_->_XODB->path());
    // Nothing pasted (the table is as it was): the CAD side copies no cells.
    if (!written || fromLib == *currentLib_) return;
    // Source library, target library, then the cell names. Pasting within one library needs no
    // job, since its cells are already there.
    std::vector<std::string> params{fromLib, *currentLib_};
    for (const auto& s : clipboard_) params.push_back(common::trimSpaces(s->_XCDWG));
    STARTCADJOB([this] { COPYCELLSCALLBACK(); }, "", "COPY_CELLS", params);
}

void SYMMANDIALOG::PBSTRUCT() {
    const std::string key = get<app::OYTREEVIEW>("TVOBS").selectedItem();
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    // The explorer works on the live tree and not on a copy, which is why a cancelled dialog is
    // answered by reading the tables again.
    request->tree = oobs_.get();
    request->start = key.empty() ? nullptr : oobs_->SEEKOB(key);
    // Groups keep their library: pasted items must keep the library part.
    request->pastePrefix = 3;
    // Emptied before the dialog opens so that PROCESSNOTIFICATIONS later handles the changes of
    // this session alone.
    oobs_->CLEARNOTIFICATIONS();
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()), {Value(request)});
    if (!outcome || outcome->status != 0) {
        // Everything the explorer changed is dropped by reading the tables again.
        const std::string keep = currentGroupOz();
        sl_->INITOBS();
        // INITOBS sets up new objects, so the cached tree and symbol pointers must be fetched
        // again before anything uses them.
        oobs_ = sl_->_XOOBS;
        syms_ = sl_->_XOSYMS.get();
        if (!oobs_ || !syms_) {
            ENDDIALOG(2);
            return;
        }
        // The window shows the reloaded tree at once, so no page or list keeps
        // items that are no longer part of the library.
        fillTree(keep.empty() ? nullptr : oobs_->SEEKOB(keep));
        SETCURRENTOB();
        DISPLAYDATA(true);
        return;
    }
    sl_->CHECKLIBPATHS();
    oobs_->PROCESSNOTIFICATIONS();
    sl_->CHECKCELLFILES();
    OYOBPTR select;
    auto it = outcome->results.find("OZ");
    // The explorer may name the item to show next under "OZ"; without it, or with an empty text,
    // the tree is filled without a given item.
    if (it != outcome->results.end() && !it->second.textOr().empty()) select = oobs_->SEEKOB(it->second.textOr());
    fillTree(select);
    SETCURRENTOB();
    DISPLAYDATA(true);
}

// ---- CAD jobs

void SYMMANDIALOG::CALLCADPICKSYM() {
    STARTCADJOB([this] { PICKSYMCALLBACK(); }, "", "PICKSYM", {"1", currentLib_.value_or("")});
}

void SYMMANDIALOG::CALLCADPICKTAGSTYLE(int style) {
    STARTCADJOB([this] { PICKTAGSTYLECALLBACK(); }, "", "PICKTAGSTYLE", {"STYLE" + std::to_string(style)});
}

void SYMMANDIALOG::CALLCADIMPORTLAYER() {
    STARTCADJOB([this] { IMPORTLAYERCALLBACK(); }, "", "LAYER_IMPORT", {});
}

SYMMANDIALOG::LayerAdd SYMMANDIALOG::ADDLAYER(const std::string& name, const std::string& colour) {
    // Present also covers the cases without a layer table or a chosen library, so a caller that
    // gets Added knows that the table exists. The change is made in memory only; saving it is left
    // to the caller.
    OYOBS* layers = sl_->_XOLAYERS.get();
    if (!layers || !currentLib_) return LayerAdd::Present;
    const std::string lib = *currentLib_;
    const std::string wanted = common::trimSpaces(name);
    for (const auto& item : layers->_XAOBLIST) {
        const std::string oz = common::trimSpaces(item->_XCOZ);
        // Only items below the library count: for "001" an item "00105" with the wanted
        // description is a match, but the group "001" itself is not, as its number is no longer
        // than the prefix. Names are compared with case.
        if (oz.size() > lib.size() && oz.compare(0, lib.size(), lib) == 0 &&
            common::trimSpaces(item->_XCDESCR) == wanted)
            return LayerAdd::Present;
    }
    // A group made for a layer that then cannot be added goes again.
    const std::vector<OYOBPTR> before = layers->_XAOBLIST;
    bool added = true;
    if (!layers->SEEKOB(lib)) {
        const OYOBPTR libItem = oobs_->SEEKOB(lib);
        auto group = std::make_shared<OYOB>(layers->_XOOSYSTEM, std::string(OXSL::KLAYEROSOZ) + lib,
                                            libItem ? libItem->_XCDESCR : std::string());
        added = layers->INSERTOB(group);
    }
    if (added) added = !layers->INSERTLITERAL(lib, name, 2, colour, true).empty();
    if (added) return LayerAdd::Added;
    layers->_XAOBLIST = before;
    (void)app::MBOX(app::handleOf(window()),
                    app::_T("Der Layer konnte nicht in die Level-Gruppe übertragen werden:", "MBOX") + " " + wanted,
                    app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
    return LayerAdd::Refused;
}

void SYMMANDIALOG::layersEdited() {
    // Runs once after a whole import, so the layer table is written a single time and not for each
    // layer.
    if (sl_->_XOLAYERS && !sl_->_XOLAYERS->SAVE2DB())
        app::NOTSAVED(app::handleOf(window()), sl_->_XOLAYERS->_XCTABLEFILE);
    tabGroup_->LAYEREDITED(true);
    tabLib_->LAYEREDITED(true);
}

void SYMMANDIALOG::PICKSYMCALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return;
    const auto& p = receivedParameters();
    const OXSLSYMPTR sym = OCURRENTSYM();
    // The cell name names files in the library folder: only a plain name.
    if (!sym || p.empty() || !isPlainCellName(common::trimSpaces(p[0]))) return;
    // Parameter 0 is the cell name, 1 to 6 are the sizes, 7 the layer and 8 its colour. One that
    // was not sent reads as empty text, so a short answer causes no access past the end.
    const auto param = [&](std::size_t i) { return i < p.size() ? common::trimSpaces(p[i]) : std::string(); };
    // A name too long for its field is refused before any file is named after it.
    if (syms_->_XODB) {
        const int pos = syms_->_XODB->fieldPos("DWG");
        // A position of 0 means that the table has no such field, and then there is no length to
        // check.
        if (pos && param(0).size() > static_cast<std::size_t>(syms_->_XODB->field(pos).length)) {
            app::MBOX(app::handleOf(window()),
                      app::_T("Symbol nicht gespeichert, der Wert ist zu lang für das Feld") + " DWG: " + param(0),
                      app::_T("Symbol"), gui::MB_OK | gui::MB_ICONEXCLAMATION, true);
            return;
        }
    }
    // The picture, the layer and the symbol's record come whole or not at
    // all: a write that fails (a full disk) leaves all three as they were.
    const OXSLSYM before = *sym;
    OYOBS* layers = sl_->_XOLAYERS.get();
    const std::vector<OYOBPTR> layersBefore = layers ? layers->_XAOBLIST.items() : std::vector<OYOBPTR>();
    const std::string table = syms_->_XODB ? syms_->_XODB->path() : std::string();
    app::TableSetChange tables;
    if (syms_->_XODB &&
        !tables.begin(fs::folderOf(table), {"OXSLGR.DBF", "OXSLGR.DBT"}, {"OXSLGRIX"}, {syms_->_XODB.get()})) {
        (void)app::NOTSAVED(app::handleOf(window()), table);
        return;
    }
    LibraryFileCopies pictures;
    // The single way back for each failure below: it reports the file, then restores the table
    // files, the pictures, the record and the layer list. A new step that can fail after this
    // point must go through it as well.
    const auto failed = [&](const std::string& file) {
        (void)app::NOTSAVED(app::handleOf(window()), file);
        tables.rollback();
        pictures.undo();
        *sym = before;
        if (layers) layers->_XAOBLIST = layersBefore;
    };
    // The name is set before CBMPFILE is asked, because the picture file is named after it.
    sym->_XCDWG = param(0);
    const stdfs::path capture = stdfs::path(data::OXGETTEMP()) / "VLTCAPTURE.BMP";
    std::string base = sym->CBMPFILE();
    // Cuts the four characters of the extension, so "X.BMP" becomes "X" and the small picture
    // "X_40.BMP".
    if (base.size() > 4) base.resize(base.size() - 4);
    std::error_code ec;
    // A missing capture is no failure; only a copy that was tried and did not succeed ends the
    // pick.
    if (stdfs::exists(capture, ec) && !pictures.copy(capture.string(), sym->CBMPFILE())) {
        failed(sym->CBMPFILE());
        return;
    }
    // The small picture is handed to pictures before the conversion runs, so that undo can cover a
    // file CONVERTBMP writes.
    if (!pictures.replacing(base + "_40.BMP")) {
        failed(base + "_40.BMP");
        return;
    }
    {
        app::CONVERTICONDIALOG conv(window());
        conv.show();
        conv.CONVERTBMP(base);
        conv.hide();
    }
    double* sizes[] = {&sym->_XFSX, &sym->_XFSY, &sym->_XFLX, &sym->_XFLY, &sym->_XFVX, &sym->_XFVY};
    // The order of the pointers is the order of the parameters: number 1 goes to _XFSX and number
    // 6 to _XFVY.
    for (std::size_t i = 0; i < 6; ++i) *sizes[i] = num::val(param(i + 1));
    if (ADDLAYER(param(7), param(8)) == LayerAdd::Added) {
        // The layers pointer needs no test here, because ADDLAYER gives Added only when the layer
        // table exists.
        if (!layers->SAVE2DB()) {
            failed(layers->_XCTABLEFILE);
            return;
        }
        tabGroup_->LAYEREDITED(true);
        tabLib_->LAYEREDITED(true);
    }
    // The commit is tried only if the record was written; a failure of either leads to the
    // rollback. The pictures are kept after this point and not before, since until then they may
    // have to be undone.
    if (syms_->_XODB && (!sym->REFRESH(*syms_->_XODB) || !tables.commit())) {
        failed(table);
        return;
    }
    pictures.keep();
    REFRESHLV();
}

void SYMMANDIALOG::PICKTAGSTYLECALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() == app::kStatusJob)
        app::MBOX(app::handleOf(window()), "Eigenschaften fuer Tag-Stil wurden gesetzt.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION);
    else
        app::MBOX(app::handleOf(window()), "Ungueltige Auswahl. Eigenschaften fuer Tag-Stil wurden nicht gesetzt.",
                  "Info", gui::MB_OK | gui::MB_ICONWARNING);
}

void SYMMANDIALOG::IMPORTLAYERCALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return;
    std::ifstream in(stdfs::path(data::OXGETTEMP()) / "OXLAYER.DAT", std::ios::binary);
    std::string name, colour;
    const auto readLine = [&in](std::string& line) {
        if (!std::getline(in, line)) return false;
        // The file is opened in binary mode, so the carriage return of a Windows line end is still
        // there and would become part of the name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 512) line.resize(512);
        return true;
    };
    // The layers come whole or not at all: a refused one takes back those added before it.
    const std::vector<OYOBPTR> before = sl_->_XOLAYERS ? sl_->_XOLAYERS->_XAOBLIST.items() : std::vector<OYOBPTR>();
    while (in && readLine(name)) {
        // A name without its colour line is no layer.
        if (!readLine(colour)) break;
        const std::string upper = common::zebUpper(common::trimSpaces(name));
        // These names are skipped after their colour line has been read, which keeps the pairs
        // aligned. The lines "0", "7", "WALL", "3" therefore add just WALL with colour 3.
        if (upper == "0" || upper == "DEFPOINTS" || upper == "DEFAULT") continue;
        if (ADDLAYER(common::trimSpaces(name), common::trimSpaces(colour)) == LayerAdd::Refused) {
            // ADDLAYER has undone its own attempt already; this also removes the layers that
            // earlier lines of the file added. Nothing has been saved by then, so restoring the
            // list is enough.
            sl_->_XOLAYERS->_XAOBLIST = before;
            return;
        }
    }
    layersEdited();
    const OYOBPTR libItem = currentLib_ ? oobs_->SEEKOB(*currentLib_) : nullptr;
    const std::string target = libItem ? common::trimSpaces(libItem->_XCDESCR) : currentLib_.value_or("");
    app::MBOX(app::handleOf(window()),
              app::_T("Die Level-Definitionen wurden in die Level-Gruppe", "MBOX") + " " + target + " " +
                  app::_T("uebertragen.", "MBOX"),
              "Info", gui::MB_OK | gui::MB_ICONINFORMATION, true);
}

// Serves both the copy and the delete job; the tables were changed before the job started, so only
// the focus comes back to the window.
void SYMMANDIALOG::COPYCELLSCALLBACK() { window()->setFocus(); }

// ---- start-up

void installSymbolManager() {
    // The window can be opened in two ways. Started by the CAD side it has no owner and allows
    // callbacks; opened by name from the program it gets an owner and runs with callbacks switched
    // off.
    cadlink::registerDialogClass("SYMMANDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<SYMMANDIALOG>(nullptr, true));
    });
    // Other dialogs and the main window: {called-by-CAD flag}; never CAD call-backs.
    app::registerLaterDialog("SYMMANDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // A first argument that is missing or not logical counts as not called by the CAD side.
        const bool byCad = !args.empty() && args.front().isLogical() && args.front().logical();
        SYMMANDIALOG dlg(app::ownWidgetOf(owner), byCad, true);
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::symbols
