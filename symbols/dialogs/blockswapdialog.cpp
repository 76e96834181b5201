/*
 * Keeps the block swap rules of the current project in a list and, in a second small dialog, takes
 * one value picked in the drawing. The rules are read from the project's file in the constructor,
 * changed in memory by the buttons and written back by PBOK. A pick leaves through STARTCADJOB and
 * returns in the matching callback, which reads the answer, changes the rule of the first selected
 * row and refills the list. selected_ mirrors the list view, so each refill is followed by
 * SETSELECTED and MODECONTROLS.
 */
#include "symbols/dialogs/blockswapdialog.h"

#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

#include <QDialog>

namespace tamo::symbols {

namespace {

// The job name of the picks; the base dialog does not write it out.
constexpr const char* kBlockSwapJob = "oxBlockSwap";

// Built anew on each call, so loading and saving each use the project directory that is current at
// that moment.
std::string blockSwapFilePath() { return fs::join(app::currentProjectDirectory(), kBlockSwapFile).string(); }

}  // namespace

// ---- block swap dialog

OXBLOCKSWAPWIN::OXBLOCKSWAPWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXBLOCKSWAPWIN", calledByCad) {
    adopt<app::OXLV>("LVSWAP").setGridLines(true);
}

OXBLOCKSWAPDIALOG::OXBLOCKSWAPDIALOG(QWidget* owner, bool calledByCad) : OXBLOCKSWAPWIN(owner, calledByCad) {
    setClassName("OXBLOCKSWAPDIALOG");
    swaps_ = std::make_unique<OXBLOCKSWAPS>();
    swaps_->INIT();
    swaps_->READFROMFILE(blockSwapFilePath());
    auto& lv = get<app::OXLV>("LVSWAP");
    swaps_->SETUPLV(lv);
    swaps_->SWAPS2LV(lv);

    on("LVSWAP", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVSWAP"); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBFIND", gui::Event::Clicked, [this] { PBFIND(); });
    on("PBREPLACE", gui::Event::Clicked, [this] { PBREPLACE(); });
    on("PBOFFSET", gui::Event::Clicked, [this] { PBOFFSET(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });

    // The first fill ran before the handlers were connected, so the selection and the button
    // states are set by hand here.
    SETSELECTED();
    MODECONTROLS();
}

OXBLOCKSWAPDIALOG::~OXBLOCKSWAPDIALOG() = default;

// Row numbers count from 1; PBDEL relies on them being in ascending order.
void OXBLOCKSWAPDIALOG::SETSELECTED() { selected_ = get<app::OXLV>("LVSWAP").selectedItems(); }

// A pick changes a single rule, so it needs exactly one selected row, while deleting works with
// one or more.
void OXBLOCKSWAPDIALOG::MODECONTROLS() {
    const bool one = selected_.size() == 1;
    for (const char* pick : {"PBFIND", "PBREPLACE", "PBOFFSET"}) get<gui::Button>(pick).setEnabled(one);
    get<gui::Button>("PBDEL").setEnabled(!selected_.empty());
}

void OXBLOCKSWAPDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

OXBLOCKSWAPPTR OXBLOCKSWAPDIALOG::currentRule() const {
    if (selected_.empty()) return nullptr;
    return OXBLOCKSWAPS::ruleOfRow(get<app::OXLV>("LVSWAP"), selected_.front());
}

void OXBLOCKSWAPDIALOG::PBNEW() {
    swaps_->APPENDSWAP();
    swaps_->SWAPS2LV(get<app::OXLV>("LVSWAP"));
    SETSELECTED();
    MODECONTROLS();
}

void OXBLOCKSWAPDIALOG::PBDEL() {
    if (selected_.empty()) return;
    auto& rules = swaps_->_XASWAPS;
    // Goes from the last row to the first, because row n sits at index n - 1 and erasing shifts
    // what follows. With rows 2 and 4 selected, index 3 goes first, then index 1; the other way
    // round, the old row 4 would have moved to index 2 and the wrong rule would go.
    for (auto it = selected_.rbegin(); it != selected_.rend(); ++it)
        if (*it >= 1 && *it <= static_cast<int>(rules.size())) rules.erase(rules.begin() + (*it - 1));
    // The row above the first deleted one becomes current; none above row 1.
    swaps_->SWAPS2LV(get<app::OXLV>("LVSWAP"), selected_.front() - 1);
    // Until this call selected_ still holds the numbers of the deleted rows.
    SETSELECTED();
    MODECONTROLS();
}

// The rule is not handed to the job: the callback looks it up again from the selection when the
// answer arrives.
void OXBLOCKSWAPDIALOG::PBFIND() {
    if (!currentRule()) return;
    STARTCADJOB([this] { PBFINDCALLBACK(); }, kBlockSwapJob, "FIND", {});
}

void OXBLOCKSWAPDIALOG::PBREPLACE() {
    if (!currentRule()) return;
    STARTCADJOB([this] { PBREPLACECALLBACK(); }, kBlockSwapJob, "REPLACE", {});
}

void OXBLOCKSWAPDIALOG::PBOFFSET() {
    if (!currentRule()) return;
    STARTCADJOB([this] { PBOFFSETCALLBACK(); }, kBlockSwapJob, "OFFSET", {});
}

// The test for no >= 1 comes first because no - 1 would wrap around at 0 in an unsigned type.
std::string OXBLOCKSWAPDIALOG::answer(std::size_t no) const {
    const auto& p = receivedParameters();
    return no >= 1 && no <= p.size() ? p[no - 1] : std::string();
}

// Cancel without results is set before the answer is read, so it also holds after the early
// return; PBOK later replaces it.
OXBLOCKSWAPPTR OXBLOCKSWAPDIALOG::answeredRule() {
    setStatusToSend(app::kStatusCancel);
    setResultsToSend({});
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return nullptr;
    return currentRule();
}

// Passes the rule's _XIINDEX as the row to make current; without a selected row the pick buttons
// would be disabled after the refill.
void OXBLOCKSWAPDIALOG::showRule(const OXBLOCKSWAP& rule) {
    swaps_->SWAPS2LV(get<app::OXLV>("LVSWAP"), rule._XIINDEX);
    SETSELECTED();
    MODECONTROLS();
}

// A missing parameter arrives as an empty text and counts as 0: an answer with only two parameters
// sets the name and the factor and leaves the rotation at 0.
void OXBLOCKSWAPDIALOG::PBFINDCALLBACK() {
    const OXBLOCKSWAPPTR rule = answeredRule();
    if (!rule) return;
    rule->_XCFIND = answer(1);
    rule->_XFFINDFACTOR = num::val(answer(2));
    rule->_XFFINDROTATION = num::val(answer(3));
    rule->CALC();
    showRule(*rule);
}

void OXBLOCKSWAPDIALOG::PBREPLACECALLBACK() {
    const OXBLOCKSWAPPTR rule = answeredRule();
    if (!rule) return;
    rule->_XCREPLACE = answer(1);
    rule->_XFREPLACEFACTOR = num::val(answer(2));
    rule->_XFREPLACEROTATION = num::val(answer(3));
    rule->_XCREPLACELAYER = answer(4);
    rule->_XCREPLACELAYERCOLOR = answer(5);
    rule->CALC();
    showRule(*rule);
}

void OXBLOCKSWAPDIALOG::PBOFFSETCALLBACK() {
    const OXBLOCKSWAPPTR rule = answeredRule();
    if (!rule) return;
    rule->_XFOFFSETDISTANCE = num::val(answer(1));
    rule->_XFOFFSETANGLE = num::val(answer(2));
    showRule(*rule);
}

void OXBLOCKSWAPDIALOG::PBOK() {
    // Rules that could not be written stay in the open dialog.
    const std::string file = blockSwapFilePath();
    if (!swaps_->SAVE2FILE(file)) {
        app::NOTSAVED(app::handleOf(window()), file);
        return;
    }
    // Reached only after a successful save; a failed one returns above with the outgoing status
    // untouched.
    setStatusToSend(app::kStatusTerminate);
    setResultsToSend({});
    ENDDIALOG(0);
}

// ---- symbol replace dialog

SYMBOLREPLACEWIN::SYMBOLREPLACEWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "SYMBOLREPLACEWIN", calledByCad) {}

SYMBOLREPLACEDIALOG::SYMBOLREPLACEDIALOG(QWidget* owner, bool calledByCad) : SYMBOLREPLACEWIN(owner, calledByCad) {
    setClassName("SYMBOLREPLACEDIALOG");
    auto& line = get<gui::FixedText>("ERRMSG");
    ADDNOTRANSLATECONTROL(line);
    setErrorLine(&line);
    CLEARERRMSG();
    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void SYMBOLREPLACEDIALOG::PBCAD() {
    STARTCADJOB([this] { PBCADCALLBACK(); }, "SymbolReplace", "PickLength", {});
}

// Any status other than a job leaves the field as it was, whereas a job answer without parameters
// empties it.
void SYMBOLREPLACEDIALOG::PBCADCALLBACK() {
    setStatusToSend(app::kStatusCancel);
    setResultsToSend({});
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return;
    const auto& p = receivedParameters();
    get<gui::Edit>("SLEVALUE").setText(p.empty() ? std::string() : p.front());
}

void SYMBOLREPLACEDIALOG::PBOK() {
    // The value stays with the dialog: the answer carries no result.
    setStatusToSend(app::kStatusTerminate);
    setResultsToSend({});
    ENDDIALOG(0);
}

// ---- start-up

void installBlockSwapDialog() {
    // The factory ignores its argument and builds the dialog without an owner, marked as called by
    // the CAD side. The explicit conversion gives the lambda the base class pointer as its return
    // type.
    cadlink::registerDialogClass("OXBLOCKSWAPDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXBLOCKSWAPDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::symbols
