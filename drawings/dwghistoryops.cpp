// The revision-index and in/out pages of the drawing manager window and the
// operations behind their buttons. Every confirmed change is saved at once.
#include <algorithm>

#include <QDialog>

#include "drawings/drawutil.h"
#include "app/appvalues.h"
#include "app/mbox.h"
#include "app/oxlv.h"
#include "app/translator.h"
#include "cadlink/exchangefile.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "drawings/dwghistory.h"
#include "drawings/dwgxman.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::drawings {

namespace {

using util::handle;

constexpr unsigned kAskYes = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL;
constexpr unsigned kAskNo = kAskYes | gui::MB_DEFBUTTON2;
constexpr unsigned kWarn = gui::MB_ICONEXCLAMATION | gui::MB_TASKMODAL;


template <class T>
std::shared_ptr<T> entryOf(const gui::ListView& lv, const char* column) {
    const int no = lv.currentItemNo();
    if (no <= 0 || lv.selectedItems().size() != 1) return nullptr;
    const gui::ListViewItem* item = lv.itemRef(no);
    const std::any* v = item ? item->columnValue(column) : nullptr;
    if (!v) return nullptr;
    if (auto p = std::any_cast<std::shared_ptr<T>>(v)) return *p;
    return nullptr;
}

void enable(cadlink::_OXBASEDIALOG& page, const char* name, bool on) {
    if (gui::Control* c = page.control(name)) c->setEnabled(on);
}

}  // namespace

void DWGXMANDIALOG::buildHistoryPages() {
    auto& tabs = get<gui::TabControl>("TABINPUT");
    index_ = std::make_unique<cadlink::_OXBASEDIALOG>(window(), "DWGXMANTABINDEXWIN");
    index_->setClassName("DWGXMANTABINDEXDIALOG");
    index_->adopt<app::OXLV>("LVINDEX");
    index_->TRANSLATE();
    inout_ = std::make_unique<cadlink::_OXBASEDIALOG>(window(), "DWGXMANTABINOUTWIN");
    inout_->setClassName("DWGXMANTABINOUTDIALOG");
    inout_->adopt<app::OXLV>("LVINOUT");
    inout_->TRANSLATE();
    tabs.attachPage("INDEX", *index_);
    tabs.attachPage("INOUT", *inout_);
    auto& lvIndex = index_->get<app::OXLV>("LVINDEX");
    auto& lvInOut = inout_->get<app::OXLV>("LVINOUT");
    for (gui::ListView* lv : {static_cast<gui::ListView*>(&lvIndex), static_cast<gui::ListView*>(&lvInOut)}) {
        lv->setGridLines(true);
        lv->setSingleSelection(true);
    }
    engine_->SETUPINDEXLV(lvIndex);
    engine_->SETUPINOUTLV(lvInOut);
    for (const char* b : {"PBSAVE"}) {
        if (gui::Control* c = index_->control(b)) c->hide();
        if (gui::Control* c = inout_->control(b)) c->hide();
    }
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

void DWGXMANDIALOG::historiesToView() {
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

OXDWGINDEXPTR DWGXMANDIALOG::selectedIndex() const {
    return index_ ? entryOf<OXDWGINDEX>(index_->get<gui::ListView>("LVINDEX"), "INDEX_INDEX") : nullptr;
}

OXDWGINOUTPTR DWGXMANDIALOG::selectedInOut() const {
    return inout_ ? entryOf<OXDWGINOUT>(inout_->get<gui::ListView>("LVINOUT"), "INOUT_INDEX") : nullptr;
}

void DWGXMANDIALOG::MODEINDEXCONTROLS() {
    if (!index_) return;
    const bool shown = current_ != nullptr;
    const bool one = shown && selectedIndex() != nullptr;
    enable(*index_, "LVINDEX", shown);
    enable(*index_, "PBINDEXNEW", shown);
    for (const char* b : {"PBINDEXEDIT", "PBINDEXDEL", "PBINDEXIN", "PBINDEXOUT", "PBINDEXCURRENT"})
        enable(*index_, b, one);
    enable(*index_, "PBINDEXCAD", one && INDEXPREVIEW());
}

void DWGXMANDIALOG::MODEINOUTCONTROLS() {
    if (!inout_) return;
    const bool shown = current_ != nullptr;
    const bool one = shown && selectedInOut() != nullptr;
    enable(*inout_, "LVINOUT", shown);
    enable(*inout_, "PBINOUTNEW", shown);
    for (const char* b : {"PBINOUTEDIT", "PBINOUTDEL"}) enable(*inout_, b, one);
    enable(*inout_, "PBINOUTCAD", one && INOUTPREVIEW());
}

namespace {

// The preview of an entry's linked drawing; TRUE when it could be shown.
bool previewLink(const gui::Dialog& owner, const std::string& link) {
    if (common::trimSpaces(link).empty()) return false;
    setPreviewFailed(false);
    const PreviewState st = readDrawingPreview(common::trimSpaces(link));
    if (st == PreviewState::Failed || previewFailed()) {
        app::MBOX(handle(owner), "Keine Voransicht möglich. DWG-Datei ggf. wiederherstellen.", "Warnung", kWarn);
        setPreviewFailed(false);
        return false;
    }
    return true;
}

}  // namespace

bool DWGXMANDIALOG::INDEXPREVIEW() {
    const auto e = selectedIndex();
    return e && previewLink(*this, e->_XCLINK);
}

bool DWGXMANDIALOG::INOUTPREVIEW() {
    const auto e = selectedInOut();
    return e && previewLink(*this, e->_XCLINK);
}

void DWGXMANDIALOG::PBINDEXNEW() {
    if (!current_) return;
    OXDWG& d = *current_;
    auto entry = std::make_shared<OXDWGINDEX>();
    if (auto sel = selectedIndex()) *entry = *sel;
    entry->_XSIRC = 0;
    entry->_XDBYDATE = entry->_XDDRAWNDATE = entry->_XDCHKDATE = Date::today();
    entry->_XLCURRENT = false;
    if (!d._XAINDEX.empty()) {
        if (fs::foldCase(common::trimSpaces(entry->_XCNOTE)) == fs::foldCase(app::_T("ERSTELLT")))
            entry->_XCNOTE.clear();
    } else {
        entry->_XCINDEX = "0";
        entry->_XCNOTE = app::_T("Erstellt");
    }
    DWGXMANINDEXDIALOG dlg(window(), false, entry);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    d.ADDINDEX(entry);
    d.SORTINDEX();
    if (app::MBOX(handle(*this), "Index aktuell setzen ?", "Anfrage", kAskYes) == gui::IDYES) d.INDEXSETCURRENT(*entry);
    d.INDEX2LV(index_->get<gui::ListView>("LVINDEX"), entry->_XIINDEX);
    MODEINDEXCONTROLS();
    PBSAVE();
}

void DWGXMANDIALOG::PBINDEXEDIT() {
    auto entry = selectedIndex();
    if (!current_ || !entry) return;
    DWGXMANINDEXDIALOG dlg(window(), false, entry);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    current_->SORTINDEX();
    current_->INDEX2LV(index_->get<gui::ListView>("LVINDEX"), entry->_XIINDEX);
    MODEINDEXCONTROLS();
    PBSAVE();
}

void DWGXMANDIALOG::PBINDEXDEL() {
    auto entry = selectedIndex();
    if (!current_ || !entry) return;
    if (app::MBOX(handle(*this), "Wollen Sie diesen Index wirklich löschen ?", "Anfrage", kAskNo) != gui::IDYES)
        return;
    const int pos = entry->_XIINDEX;
    current_->DELINDEX(*entry);
    current_->INDEX2LV(index_->get<gui::ListView>("LVINDEX"), std::max(pos - 1, 1));
    MODEINDEXCONTROLS();
    PBSAVE();
}

void DWGXMANDIALOG::PBINDEXCURRENT() {
    auto entry = selectedIndex();
    if (!current_ || !entry) return;
    current_->INDEXSETCURRENT(*entry);
    current_->INDEX2LV(index_->get<gui::ListView>("LVINDEX"), entry->_XIINDEX);
    PBSAVE();
}

void DWGXMANDIALOG::CREATEINOUT(bool out) {
    auto from = selectedIndex();
    if (!current_ || !from) return;
    auto entry = std::make_shared<OXDWGINOUT>();
    entry->_XCINDEX = from->_XCINDEX;
    entry->_XCSTATUS = from->_XCSTATUS;
    entry->_XCBY = from->_XCBY;
    entry->_XCLINK = from->_XCLINK;
    entry->_XDBYDATE = Date::today();
    entry->_XLOUT = out;
    DWGXMANINOUTDIALOG dlg(window(), false, entry, &partner_);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    get<gui::TabControl>("TABINPUT").selectPage("INOUT");
    current_->ADDINOUT(entry);
    current_->SORTINOUT();
    current_->INOUT2LV(inout_->get<gui::ListView>("LVINOUT"), entry->_XIINDEX, partner_.get());
    MODEINOUTCONTROLS();
    PBSAVE();
}

void DWGXMANDIALOG::PBINOUTNEW() {
    if (!current_) return;
    auto entry = std::make_shared<OXDWGINOUT>();
    if (auto sel = selectedInOut()) *entry = *sel;
    entry->_XSIRC = 0;
    entry->_XDBYDATE = Date::today();
    DWGXMANINOUTDIALOG dlg(window(), false, entry, &partner_);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    current_->ADDINOUT(entry);
    current_->SORTINOUT();
    current_->INOUT2LV(inout_->get<gui::ListView>("LVINOUT"), entry->_XIINDEX, partner_.get());
    MODEINOUTCONTROLS();
    PBSAVE();
}

void DWGXMANDIALOG::PBINOUTEDIT() {
    auto entry = selectedInOut();
    if (!current_ || !entry) return;
    DWGXMANINOUTDIALOG dlg(window(), false, entry, &partner_);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    current_->SORTINOUT();
    current_->INOUT2LV(inout_->get<gui::ListView>("LVINOUT"), entry->_XIINDEX, partner_.get());
    MODEINOUTCONTROLS();
    PBSAVE();
}

void DWGXMANDIALOG::PBINOUTDEL() {
    auto entry = selectedInOut();
    if (!current_ || !entry) return;
    if (app::MBOX(handle(*this), "Wollen Sie diesen Eingang/Ausgang wirklich löschen ?", "Anfrage", kAskNo) !=
        gui::IDYES)
        return;
    const int pos = entry->_XIINDEX;
    current_->DELINOUT(*entry);
    current_->INOUT2LV(inout_->get<gui::ListView>("LVINOUT"), std::max(pos - 1, 1), partner_.get());
    MODEINOUTCONTROLS();
    PBSAVE();
}

void DWGXMANDIALOG::openLink(const std::string& link) {
    if (common::trimSpaces(link).empty()) return;
    engine_->WRITECADFILE();
    // The CAD side opens the linked file as the next job.
    setStatusToSend(cadlink::kStatusJob);
    setResultsToSend({common::trimSpaces(link)});
    PUTPARAMETERS();
    ENDDIALOG(0);
}

void DWGXMANDIALOG::PBINDEXCAD() {
    if (auto e = selectedIndex()) openLink(e->_XCLINK);
}

void DWGXMANDIALOG::PBINOUTCAD() {
    if (auto e = selectedInOut()) openLink(e->_XCLINK);
}

}  // namespace tamo::drawings
