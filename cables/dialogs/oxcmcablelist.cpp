// The cable page's cable list and the ends of the selected cable: filling
// and reading the lists, new, edited and deleted cables, picking ends in the
// drawing and taking a cable out of its chain.
#include <algorithm>
#include <any>
#include <filesystem>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QDialog>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "cables/cmtable.h"
#include "cables/dialogs/cablelistrows.h"
#include "cables/dialogs/oxcmcablepropsdialog.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/oxkabelstamm.h"
#include "cables/valinks.h"
#include "classification/oyob.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

constexpr unsigned kCableListAsk = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL;
// Past this many rewritten rows the check of the connections shows the hourglass.
constexpr int kCableListQuietRows = 15;

// Ends are compared as texts; a handle read back from the table carries the
// field's trailing blanks, one just picked does not.
bool cableListSameEnd(const std::string& a, const std::string& b) {
    return common::rtrimSpaces(a) == common::rtrimSpaces(b);
}

}  // namespace

// ---- rows -----------------------------------------------------------------------------------------

std::shared_ptr<OXCMCABLE> OXCMDIALOG::cableOf(const gui::ListViewItem& row) { return CableListRows::cableOf(row); }

int OXCMDIALOG::ITEMINDEX(const gui::ListViewItem& row) const {
    if (!_XOPAGE) return 0;
    return rows_.rowOf(_XOPAGE->get<gui::ListView>("LVC"), cableOf(row).get());
}

std::shared_ptr<OXCMCABLE> OXCMDIALOG::cableAt(int row) const {
    const auto& lv = _XOPAGE->get<gui::ListView>("LVC");
    const gui::ListViewItem* it = lv.itemRef(row);
    return it ? cableOf(*it) : nullptr;
}

void OXCMDIALOG::refreshRow(int row, const std::shared_ptr<OXCMCABLE>& cable) {
    rows_.refresh(_XOPAGE->get<gui::ListView>("LVC"), row, cable);
}

void OXCMDIALOG::insertRow(int after, const std::shared_ptr<OXCMCABLE>& cable) {
    _XOPAGE->get<gui::ListView>("LVC").insertItem(cable->BUILDLVITEM(cable), after + 1);
}

// ---- steps over several rows ----------------------------------------------------------------------

std::string OXCMDIALOG::tableText() const { return _XOCM && _XOCM->_XODB ? _XOCM->_XODB->path() : std::string(); }

bool OXCMDIALOG::beginCableStep(app::TableSetChange& step) {
    stepRows_.clear();
    stepSelection_.clear();
    if (!_XOPAGE || !_XOCM || !_XOCM->_XODB) return false;
    const auto& lv = ODCLVC();
    stepSelection_ = lv.selectedItems();
    for (int no = 1; no <= lv.itemCount(); ++no) {
        const auto cable = cableAt(no);
        stepRows_.emplace_back(cable, cable ? std::make_shared<OXCMCABLE>(*cable) : nullptr);
    }
    auto& db = *_XOCM->_XODB;
    fs::clearWriteFailure();
    if (step.begin(std::filesystem::path(db.path()).parent_path().string(), {}, {}, {&db})) return true;
    return app::NOTSAVED(app::OYPARENTWINDOW(), db.path());
}

bool OXCMDIALOG::failCableStep(app::TableSetChange& step, const std::string& what) {
    step.rollback();
    // The rows as they were, not read again: an undoing the disk refuses as
    // well is finished by the next opening of the table.
    auto& lv = ODCLVC();
    lv.deleteAll();
    for (const auto& [cable, was] : stepRows_) {
        if (!cable) continue;
        *cable = *was;
        lv.insertItem(cable->BUILDLVITEM(cable), lv.itemCount() + 1);
    }
    stepRows_.clear();
    for (int row : stepSelection_)
        if (row <= lv.itemCount()) lv.selectItem(row, true);
    DISPLAYLINEINFO();
    SETSELECTEDC();
    MODECONTROLS();
    UPDATELINEMARKER();
    return app::NOTSAVED(app::OYPARENTWINDOW(), what);
}

bool OXCMDIALOG::endCableStep(app::TableSetChange& step) {
    // A commit that fails has rolled the step back.
    return step.commit() || failCableStep(step, tableText());
}

bool OXCMDIALOG::storeSortNumbers() {
    fs::clearWriteFailure();
    return _XOCM->STORESORTNR(ODCLVC()) || !fs::lastWriteFailure();
}

// ---- the cable list -------------------------------------------------------------------------------

bool OXCMDIALOG::DISPLAYC(int cablePosition, bool noLineInfo) {
    if (!_XOPAGE) return false;
    get<gui::ListView>("LVSYSTEMPROPS").deleteAll();
    auto& lv = _XOPAGE->get<app::OXLV>("LVC");
    if (!_XLLINE || !_XOOB || !_XOCM) {
        lv.deleteAll();
        return false;
    }
    _XOCM->CABLE2LV(lv, *_XOOB);
    if (cablePosition > 0) lv.CURRENTITEMNO(cablePosition);
    if (noLineInfo)
        get<gui::ListView>("LVSYSTEMPROPS").deleteAll();
    else
        DISPLAYLINEINFO();
    return true;
}

void OXCMDIALOG::SETSELECTEDC() {
    _XASELC.clear();
    if (!_XOPAGE) return;
    auto& lv = _XOPAGE->get<app::OXLV>("LVC");
    _XASELC = lv.GETSELECTEDITEMS();
    CHECKCONNECTED(_XASELC);
    // The rows just rewritten are read again.
    _XASELC = lv.GETSELECTEDITEMS();
    DISPLAYCL(false);
    SETSELECTEDCL();
    DISPLAYTR();
    // The transitions of the cable come with their own list.
    _XOPAGE->get<gui::ListView>("LVLINKS").deleteAll();
    SETSELECTEDTR();
}

int OXCMDIALOG::GETPASTEINDEX(const std::vector<gui::ListViewItem>& selected, bool before,
                              const gui::ListView& listView) const {
    if (selected.empty()) return before ? 0 : listView.itemCount();
    auto indexIn = [&](const gui::ListViewItem& row) { return rows_.rowOf(listView, cableOf(row).get()); };
    return before ? std::max(indexIn(selected.front()) - 1, 0) : indexIn(selected.back());
}

void OXCMDIALOG::PBCNEW() {
    if (!_XOPAGE || !_XOCM || !_XOOB || !_XLLINE) return;
    auto cable = std::make_shared<OXCMCABLE>(_XOCM, _XOOBS);
    cable->_XCDWG = OXCM::pad(_XOCM->currentDrawing(), 8);
    cable->_XCSYSNR = _XOOB->_XCOSOZ;
    cable->_XCLINENR = OXCM::pad(_XOOB->_XCOZ, 20);
    // Drawn over every drawing of the project; stays free when the dialog is cancelled.
    cable->_XCKNR = _XOCM->GETNEXTKABELNR(cable->_XCSYSNR, cable->_XCLINENR);
    {
        OXCMCABLEPROPSDIALOG props(window(), false, kabelstamm_, vas_.get(), *cable, true);
        props.SHOW();
        if (props._XSIRC != 0) return;
    }
    if (!_XOCM->_XODB) return;
    auto& lv = _XOPAGE->get<app::OXLV>("LVC");
    // The new cable and the sort numbers it moves on change together: a
    // write that fails leaves the line as it was, in the table and the list.
    std::vector<std::pair<OXCMCABLEPTR, std::string>> sortKept;
    for (int no = 1; no <= lv.itemCount(); ++no)
        if (const auto listed = cableAt(no)) sortKept.emplace_back(listed, listed->_XCSORTNR);
    auto& db = *_XOCM->_XODB;
    fs::clearWriteFailure();
    app::TableSetChange unit;
    if (!unit.begin(std::filesystem::path(db.path()).parent_path().string(), {}, {}, {&db})) {
        cmNotStored(*_XOCM, *cable);
        return;
    }
    cable->CONNECT();
    if (!_XOCM->STORECABLE(*cable)) {
        unit.rollback();
        cmNotStored(*_XOCM, *cable);
        return;
    }
    const int n = GETPASTEINDEX(_XASELC, _XOPAGE->get<gui::Button>("CBINSERTBEFORE").isChecked(), lv);
    insertRow(n, cable);
    lv.CURRENTITEMNO(n + 1);
    SETSELECTEDC();
    MODECONTROLS();
    // A row held elsewhere keeps its old number (the user was asked); a
    // write that failed undoes the whole step.
    const bool sorted = _XOCM->STORESORTNR(lv);
    if ((!sorted && fs::lastWriteFailure()) || !unit.commit()) {
        unit.rollback();
        lv.deleteItem(n + 1);
        for (auto& [listed, sortnr] : sortKept) listed->_XCSORTNR = sortnr;
        if (lv.itemCount() > 0) lv.CURRENTITEMNO(std::max(n, 1));
        SETSELECTEDC();
        MODECONTROLS();
        cmNotStored(*_XOCM, *cable);
        return;
    }
    UPDATELINEMARKER();
}

void OXCMDIALOG::PBCEDIT() {
    if (!_XOPAGE || !_XOCM || _XASELC.empty()) return;
    const auto first = cableOf(_XASELC.front());
    if (!first || !_XOCM->_XODB) return;
    // The cables as they were, for a failed write: the list shows the table.
    std::vector<std::pair<OXCMCABLEPTR, OXCMCABLE>> kept;
    for (const auto& row : _XASELC)
        if (const auto cable = cableOf(row)) kept.emplace_back(cable, *cable);
    const auto putBack = [&] {
        for (auto& [cable, old] : kept) *cable = old;
        for (const auto& row : _XASELC)
            if (const auto cable = cableOf(row)) refreshRow(ITEMINDEX(row), cable);
    };
    {
        OXCMCABLEPROPSDIALOG props(window(), false, kabelstamm_, vas_.get(), *first, false);
        props.SHOW();
        if (props._XSIRC != 0) return;
    }
    // The selected cables change together: a write that fails leaves every
    // one of them as it was.
    auto& db = *_XOCM->_XODB;
    app::TableSetChange unit;
    if (!unit.begin(std::filesystem::path(db.path()).parent_path().string(), {}, {}, {&db})) {
        putBack();
        cmNotStored(*_XOCM, *first);
        return;
    }
    for (const auto& row : _XASELC) {
        const auto cable = cableOf(row);
        if (!cable) continue;
        if (cable != first) {
            cable->_XCKABELART = first->_XCKABELART;
            cable->_XCKABELDIM = first->_XCKABELDIM;
            cable->_XCVA = first->_XCVA;
            cable->_XSIANZAHL = first->_XSIANZAHL;
            cable->_XAADDCABLE = first->_XAADDCABLE;
        }
        if (!_XOCM->STORECABLE(*cable)) {
            unit.rollback();
            putBack();
            cmNotStored(*_XOCM, *cable);
            return;
        }
    }
    if (!unit.commit()) {
        putBack();
        cmNotStored(*_XOCM, *first);
        return;
    }
    for (const auto& row : _XASELC)
        if (const auto cable = cableOf(row)) refreshRow(ITEMINDEX(row), cable);
}

bool OXCMDIALOG::deleteSelectedCables() {
    auto& lv = _XOPAGE->get<app::OXLV>("LVC");
    // The selection is in list order: its rows are found before the first
    // goes, and taken from the bottom up each deletion leaves the rows above
    // it where they were. Out of order, each row is looked up when it goes.
    std::vector<int> rows;
    rows.reserve(_XASELC.size());
    for (auto it = _XASELC.rbegin(); it != _XASELC.rend(); ++it) rows.push_back(ITEMINDEX(*it));
    int below = lv.itemCount() + 1;
    bool bottomUp = true;
    for (int row : rows) {
        if (row == 0) continue;
        bottomUp = bottomUp && row < below;
        below = row;
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto& selected = _XASELC[_XASELC.size() - 1 - k];
        const auto cable = cableOf(selected);
        const int row = bottomUp ? rows[k] : ITEMINDEX(selected);
        if (row > 0) lv.deleteItem(row);
        // A row held elsewhere stays in the table (the user was asked).
        if (cable && !_XOCM->DELETECABLE(*cable) && fs::lastWriteFailure()) return false;
    }
    return true;
}

void OXCMDIALOG::PBCDEL(bool noQuestion, bool offerReconnection) {
    if (!_XOPAGE || !_XOCM) return;
    if (!noQuestion && app::MBOX(app::handleOf(window()), "Wollen Sie diese Kabel wirklich löschen ?", "Anfrage",
                                 kCableListAsk | gui::MB_DEFBUTTON2) != gui::IDYES)
        return;
    auto& lv = _XOPAGE->get<app::OXLV>("LVC");
    const int n = GETPASTEINDEX(_XASELC, true, lv);
    {
        // The selected cables go together or not at all.
        app::TableSetChange step;
        if (!beginCableStep(step)) return;
        if (!deleteSelectedCables()) {
            failCableStep(step, tableText());
            return;
        }
        if (!endCableStep(step)) return;
    }
    afterDeletion(n, offerReconnection);
}

void OXCMDIALOG::afterDeletion(int n, bool offerReconnection) {
    auto& lv = _XOPAGE->get<app::OXLV>("LVC");
    if (lv.itemCount() > 0) lv.CURRENTITEMNO(std::max(n, 1));
    SETSELECTEDC();
    if (offerReconnection && _XASELC.size() == 1) {
        const int row = ITEMINDEX(_XASELC.front());
        if (row > 0 && row < lv.itemCount() &&
            app::MBOX(app::handleOf(window()), "Verbindung wieder herstellen ?", "Anfrage", kCableListAsk) ==
                gui::IDYES) {
            const auto cable = cableAt(row);
            const auto next = cableAt(row + 1);
            if (cable && next) {
                cable->_XCHTO = next->_XCHFROM;
                if (!_XOCM->STORECABLE(*cable)) {
                    cmNotStored(*_XOCM, *cable);
                    return;
                }
                cable->CONNECT();
                refreshRow(row, cable);
                SETSELECTEDC();
            }
        }
    }
    DISPLAYLINEINFO();
    MODECONTROLS();
}

// ---- the ends of the selected cable ---------------------------------------------------------------

void OXCMDIALOG::DISPLAYCL(bool) {
    if (!_XOPAGE) return;
    auto& lv = _XOPAGE->get<gui::ListView>("LVCL");
    const auto cable = _XASELC.size() == 1 ? cableOf(_XASELC.front()) : nullptr;
    // The end addresses of the line are not recomputed here.
    if (cable)
        cable->CLIENTS2LV(lv);
    else
        lv.deleteAll();
}

void OXCMDIALOG::SETSELECTEDCL() {
    _XASELCL.clear();
    if (!_XOPAGE) return;
    const auto& lv = _XOPAGE->get<gui::ListView>("LVCL");
    // Row 1 is the start end, row 2 the end end: the row keeps its position.
    for (int no : lv.selectedItems())
        if (auto it = lv.item(no)) {
            it->value = no;
            _XASELCL.push_back(*it);
        }
    DISPLAYLINKS();
}

bool OXCMDIALOG::CHECKCONNECTED(const std::vector<gui::ListViewItem>& rows) {
    bool busy = false;
    rows_.refreshUnconnected(_XOPAGE->get<gui::ListView>("LVC"), rows, [&](int rewritten) {
        if (rewritten > kCableListQuietRows && !busy) {
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            busy = true;
            ++hourglasses_;
        }
    });
    if (busy) QApplication::restoreOverrideCursor();
    return true;
}

bool OXCMDIALOG::ISGOODCLIENT(const std::string&) const { return true; }

void OXCMDIALOG::startPick(void (OXCMDIALOG::*callback)()) {
    const std::string key = _XOOSYSTEM ? _XOOSYSTEM->GETAPPDATA("OXCM_APPKEY") : std::string();
    STARTCADJOB([this, callback] { (this->*callback)(); }, "OXCMDIALOG", "PICK", {key});
}

void OXCMDIALOG::PBCLFROM() { startPick(&OXCMDIALOG::PBCLFROMCALLBACK); }
void OXCMDIALOG::PBCLTO() { startPick(&OXCMDIALOG::PBCLTOCALLBACK); }
void OXCMDIALOG::PBCLLINE() { startPick(&OXCMDIALOG::PBCLLINECALLBACK); }
void OXCMDIALOG::PBCLINSERT() { startPick(&OXCMDIALOG::PBCLINSERTCALLBACK); }

void OXCMDIALOG::PBCLFROMCALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || _XASELC.empty() || receivedParameters().empty()) return;
    const auto cable = cableOf(_XASELC.front());
    const std::string& handle = receivedParameters().front();
    if (!cable || !ISGOODCLIENT(handle)) return;
    cable->_XCHFROM = handle;
    UPDATECONNECTION(*cable);
}

void OXCMDIALOG::PBCLTOCALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || _XASELC.empty() || receivedParameters().empty()) return;
    const auto cable = cableOf(_XASELC.front());
    const std::string& handle = receivedParameters().front();
    if (!cable || !ISGOODCLIENT(handle)) return;
    cable->_XCHTO = handle;
    UPDATECONNECTION(*cable);
}

std::vector<std::string> OXCMDIALOG::pickedRun() const {
    std::vector<std::string> run;
    const auto& p = receivedParameters();
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The same symbol twice in a row makes no cable from a symbol to itself.
        if (i > 0 && p[i] == p[i - 1]) continue;
        if (ISGOODCLIENT(p[i])) run.push_back(p[i]);
    }
    return run;
}

bool OXCMDIALOG::finishRun(int current, app::TableSetChange& step) {
    auto& lv = _XOPAGE->get<app::OXLV>("LVC");
    DISPLAYLINEINFO();
    if (!storeSortNumbers()) return failCableStep(step, tableText());
    if (!endCableStep(step)) return false;
    lv.CURRENTITEMNO(current);
    SETSELECTEDC();
    MODECONTROLS();
    UPDATELINEMARKER();
    return true;
}

void OXCMDIALOG::PBCLLINECALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || _XASELC.empty() || !_XOCM) return;
    const auto h = pickedRun();
    if (h.empty()) return;
    const auto s = cableOf(_XASELC.front());
    const int p = ITEMINDEX(_XASELC.front());
    if (!s || p == 0) return;
    const int n = static_cast<int>(h.size());
    if (n == 1) {
        s->_XCHFROM = h[0];
        UPDATECONNECTION(*s);
        return;
    }
    // The run's cables and the sort numbers they move on change together.
    app::TableSetChange step;
    if (!beginCableStep(step)) return;
    s->_XCHFROM = h[0];
    s->_XCHTO = h[1];
    s->CONNECT();
    if (!_XOCM->STORECABLE(*s)) {
        failCableStep(step, cmStoredText(*_XOCM, *s));
        return;
    }
    showConnection(*s, -1);
    const bool star = _XOPAGE->get<gui::Button>("CBSTAR").isChecked();
    for (int k = 3; k <= n; ++k) {
        auto c = _XOCM->CLONECABLE(*s, true);
        c->_XCHFROM = star ? h[0] : h[static_cast<std::size_t>(k - 2)];
        c->_XCHTO = h[static_cast<std::size_t>(k - 1)];
        if (!_XOCM->STORECABLE(*c)) {
            failCableStep(step, cmStoredText(*_XOCM, *c));
            return;
        }
        c->CONNECT();
        insertRow(p + (k - 3), c);
    }
    finishRun(p + n - 2, step);
}

void OXCMDIALOG::PBCLINSERTCALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || _XASELC.empty() || !_XOCM) return;
    const auto h = pickedRun();
    if (h.empty()) return;
    const auto s = cableOf(_XASELC.front());
    const int p = ITEMINDEX(_XASELC.front());
    if (!s || p == 0) return;
    const int n = static_cast<int>(h.size());
    // The inserted cables and the sort numbers they move on change together.
    app::TableSetChange step;
    if (!beginCableStep(step)) return;
    const std::string tail = s->_XCHTO;
    // The tail first: it takes over where the span ended.
    auto last = _XOCM->CLONECABLE(*s, true);
    last->_XCHFROM = h.back();
    last->_XCHTO = tail;
    if (!_XOCM->STORECABLE(*last)) {
        failCableStep(step, cmStoredText(*_XOCM, *last));
        return;
    }
    last->CONNECT();
    insertRow(p, last);
    s->_XCHTO = h.front();
    if (!_XOCM->STORECABLE(*s)) {
        failCableStep(step, cmStoredText(*_XOCM, *s));
        return;
    }
    s->CONNECT();
    // The selected cable's own row shows its new end at once.
    refreshRow(p, s);
    for (int k = 2; k <= n; ++k) {
        auto c = _XOCM->CLONECABLE(*s, true);
        c->_XCHFROM = h[static_cast<std::size_t>(k - 2)];
        c->_XCHTO = h[static_cast<std::size_t>(k - 1)];
        if (!_XOCM->STORECABLE(*c)) {
            failCableStep(step, cmStoredText(*_XOCM, *c));
            return;
        }
        c->CONNECT();
        insertRow(p + (k - 2), c);
    }
    finishRun(p + n - 1, step);
}

bool OXCMDIALOG::CHECKRECON(const OXCMCABLE& cable, int row, bool startEnd) const {
    const int count = _XOPAGE->get<gui::ListView>("LVC").itemCount();
    if (startEnd) {
        if (row - 1 < 1) return false;
        const auto prev = cableAt(row - 1);
        return prev && cableListSameEnd(prev->_XCHTO, cable._XCHFROM);
    }
    if (row + 1 > count) return false;
    const auto next = cableAt(row + 1);
    return next && cableListSameEnd(next->_XCHFROM, cable._XCHTO);
}

bool OXCMDIALOG::RECON(OXCMCABLE& cable, int row, bool linkedFrom, bool linkedTo) {
    if (!linkedFrom && !linkedTo) return false;
    if (app::MBOX(app::handleOf(window()), "Verbindung wieder herstellen ?", "Anfrage", kCableListAsk) != gui::IDYES)
        return false;
    const int changed = linkedFrom ? row - 1 : row + 1;
    const auto neighbour = cableAt(changed);
    if (!neighbour) return false;
    // The neighbour takes the cable's end and the cable goes, together; a
    // failed write ends the step with both as they were.
    app::TableSetChange step;
    if (!beginCableStep(step)) return true;
    if (linkedFrom)
        neighbour->_XCHTO = cable._XCHTO;
    else
        neighbour->_XCHFROM = cable._XCHFROM;
    if (!_XOCM->STORECABLE(*neighbour)) {
        failCableStep(step, cmStoredText(*_XOCM, *neighbour));
        return true;
    }
    neighbour->CONNECT();
    refreshRow(changed, neighbour);
    SETSELECTEDC();
    const int n = GETPASTEINDEX(_XASELC, true, _XOPAGE->get<gui::ListView>("LVC"));
    if (!deleteSelectedCables()) {
        failCableStep(step, tableText());
        return true;
    }
    if (endCableStep(step)) afterDeletion(n, false);
    return true;
}

void OXCMDIALOG::PBCLDEL() {
    if (!_XOPAGE || !_XOCM || _XASELC.empty()) return;
    const auto s = cableOf(_XASELC.front());
    const int p = ITEMINDEX(_XASELC.front());
    if (!s || p == 0) return;
    bool from = false, to = false, linkedFrom = false, linkedTo = false;
    for (const auto& row : _XASELCL) {
        const int* no = std::any_cast<int>(&row.value);
        if (!no) continue;
        if (*no == 1) {
            from = true;
            linkedFrom = CHECKRECON(*s, p, true);
        } else if (*no == 2) {
            to = true;
            linkedTo = CHECKRECON(*s, p, false);
        }
    }
    if (RECON(*s, p, linkedFrom, linkedTo)) return;
    if (from) s->_XCHFROM.clear();
    if (to) s->_XCHTO.clear();
    UPDATECONNECTION(*s);
}

void OXCMDIALOG::UPDATECONNECTION(OXCMCABLE& cable, int trRow) {
    if (!_XOPAGE || !_XOCM) return;
    cable.CONNECT();
    if (!_XOCM->STORECABLE(cable)) {
        cmNotStored(*_XOCM, cable);
        return;
    }
    showConnection(cable, trRow);
}

void OXCMDIALOG::showConnection(OXCMCABLE& cable, int trRow) {
    if (!_XASELC.empty()) refreshRow(ITEMINDEX(_XASELC.front()), cableOf(_XASELC.front()));
    // The end addresses of the line are not recomputed here.
    cable.CLIENTS2LV(_XOPAGE->get<gui::ListView>("LVCL"));
    auto& tr = _XOPAGE->get<gui::ListView>("LVTR");
    int select = trRow >= 0 ? trRow : tr.currentItemNo();
    cable.TR2LV(tr, select);
    SETSELECTEDCL();
    SETSELECTEDTR();
    DISPLAYLINEINFO();
}

// ---- wiring ---------------------------------------------------------------------------------------

void installCableListCommands() {
    const std::vector<std::pair<const char*, void (OXCMDIALOG::*)()>> commands = {
        {"PBCNEW", &OXCMDIALOG::PBCNEW},  {"PBCEDIT", &OXCMDIALOG::PBCEDIT},   {"PBCLFROM", &OXCMDIALOG::PBCLFROM},
        {"PBCLTO", &OXCMDIALOG::PBCLTO},  {"PBCLLINE", &OXCMDIALOG::PBCLLINE}, {"PBCLINSERT", &OXCMDIALOG::PBCLINSERT},
        {"PBCLDEL", &OXCMDIALOG::PBCLDEL}};
    for (const auto& [name, method] : commands)
        OXCMDIALOG::setCommand(name, [fn = method](OXCMDIALOG& w) { (w.*fn)(); });
    // The button deletes with the question and offers the reconnection.
    OXCMDIALOG::setCommand("PBCDEL", [](OXCMDIALOG& w) { w.PBCDEL(); });
}

}  // namespace tamo::cables
