/*
 * Compares the circuits of a board with the lines of one cabling item and starts the transfer. The
 * engine does the comparing; the dialog picks the item, shows the rows and decides which buttons
 * are live. A new choice in LBUV runs through DISPLAYDATA, which sets the engine's target, merges
 * and refills LVBACK, and then MODECONTROLS, which reads process_ and current_. The engine
 * receives the dialog as its owner, so it can switch the transfer through ENABLEPROCESS and
 * DISABLEPROCESS.
 */
#include "boards/uvmanback.h"

#include <QDialog>

#include "boards/boardstructure.h"

#include <any>

#include "app/ui/laterdialog.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "classification/obsviews.h"
#include "classification/oyob.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

bool OXCMOBSERVER::OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog) {
    // The same terms as the board structure's item dialogs.
    return UVSTRUCTCLIENT::OSYSTEMCALLBACKMODE(dialog);
}

UVMANBACKWIN::UVMANBACKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "UVManBackWIN", calledByCad) {
    adopt<app::OXLV>("LVBACK");
}

// The engine is held by reference and must outlive the dialog. Its columns are set up before
// REINIT, which may already fill rows.
UVMANBACKDIALOG::UVMANBACKDIALOG(QWidget* owner, bool calledByCad, UV2CM& engine)
    : UVMANBACKWIN(owner, calledByCad), engine_(engine) {
    setClassName("UVMANBACKDIALOG");
    auto& lv = get<app::OXLV>("LVBACK");
    lv.setGridLines(true);
    engine_.SETUPLV(lv);
    on("LBUV", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("LVBACK", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVBACK"); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    REINIT();
}

void UVMANBACKDIALOG::REINIT() {
    auto& lb = get<gui::ListBox>("LBUV");
    lb.clear();
    engine_.UVS2LB(lb);
    DISPLAYDATA();
    SETCURRENTREC();
    MODECONTROLS();
}

void UVMANBACKDIALOG::DISPLAYDATA() {
    auto& lb = get<gui::ListBox>("LBUV");
    auto& lv = get<app::OXLV>("LVBACK");
    // Entries count from 1, so 0 means nothing is chosen. That case, a missing structure and an
    // unknown entry all empty the list and block the transfer.
    const int no = lb.currentItemNo();
    const auto item = no > 0 && engine_.cablingStructure()
                          ? classification::itemOfListBoxEntry(*engine_.cablingStructure(), lb, no)
                          : nullptr;
    if (!item) {
        lv.deleteAll();
        process_ = false;
        return;
    }
    // MERGE works on the target just set, so the order matters. process_ is not touched on this
    // path; it changes only when the owner methods are called.
    engine_._XCUVTARGET = common::trimSpaces(item->_XCOZ);
    engine_.MERGE();
    engine_.DATA2LV(lv, this);
}

void UVMANBACKDIALOG::LISTBOXSELECT() {
    DISPLAYDATA();
    MODECONTROLS();
}

void UVMANBACKDIALOG::DISPATCHLVS(const std::string&) {
    SETCURRENTREC();
    MODECONTROLS();
}

void UVMANBACKDIALOG::SETCURRENTREC() {
    // Cleared first, so no selection, several rows or a row without a record all end as null. The
    // pointer form of any_cast gives null on a foreign type instead of throwing.
    current_ = nullptr;
    auto& lv = get<app::OXLV>("LVBACK");
    const auto rows = lv.selectedItems();
    if (rows.size() != 1) return;
    if (const auto* row = lv.itemRef(rows.front()))
        if (const std::any* v = row->columnValue("UVMANBACK_ACTION"))
            if (const auto* rec = std::any_cast<const UV2CMREC*>(v)) current_ = *rec;
}

void UVMANBACKDIALOG::MODECONTROLS() {
    const bool chosen = get<gui::ListBox>("LBUV").currentItemNo() > 0;
    control("PBOK")->setEnabled(chosen && process_);
    control("PBACTION")->setEnabled(current_ != nullptr);
}

void UVMANBACKDIALOG::ENABLEPROCESS() {
    process_ = true;
    MODECONTROLS();
}

void UVMANBACKDIALOG::DISABLEPROCESS() {
    process_ = false;
    MODECONTROLS();
}

void UVMANBACKDIALOG::PBOK() {
    if (!engine_.PROCESS())
        app::MBOX(app::handleOf(window()),
                  app::_T("Nichtübereinstimmung in der Verteilerstruktur.") + "\r\n" + engine_._XCERRMSG,
                  app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
    // Runs after success and failure alike, so the rows are merged anew from the engine's present
    // state.
    REINIT();
}

void UVMANBACKDIALOG::PBSTRUCT() {
    auto obs = engine_.cablingStructure();
    // Emptied before the explorer opens, so that PROCESSNOTIFICATIONS below handles only what was
    // changed in this session.
    if (obs) obs->CLEARNOTIFICATIONS();
    auto& lb = get<gui::ListBox>("LBUV");
    const int no = lb.currentItemNo();
    const auto start = no > 0 && obs ? classification::itemOfListBoxEntry(*obs, lb, no) : nullptr;
    // The explorer edits the structure (_XOOBS of its client) with a
    // cable-manager observer as client; the dialog reads it anew afterwards.
    auto observer = std::make_shared<OXCMOBSERVER>();
    observer->_XOOBS = obs;
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()),
                                              {Value(observer),
                                               Value(start ? common::trimSpaces(start->_XCOZ) : std::string()),
                                               Value("OSYSTEMCALLBACKMODE"), Value(), Value(), Value(false)});
    if (outcome && outcome->status == 0) {
        if (obs) obs->PROCESSNOTIFICATIONS();
        auto it = outcome->results.find("_XOOB");
        const std::string oz = it == outcome->results.end() ? std::string() : common::trimSpaces(it->second.textOr());
        // An empty result keeps the former target. Without a cabling mask the returned text is
        // taken whole.
        if (!oz.empty())
            engine_._XCUVTARGET = engine_.cablingMask() ? engine_.cablingMask()->GETTITELOZPARTS(oz, 1, 1) : oz;
    }
    REINIT();
}

}  // namespace tamo::boards
