/*
 * Lets the user tie drawing objects to a connection point of an external element. The constructor
 * loads the objects and shows the stored link; PBLINK and PBUPDATE then start a CAD job each,
 * whose callback turns the answer into the point list _XACONS. _XICON is the 1-based number of the
 * chosen point, 0 for none, and the list box and detail fields are filled from these two. PBOK
 * writes the choice to the objects, saves them and ends the dialog.
 */
#include "cables/dialogs/cmextdef.h"

#include <QDialog>

#include <algorithm>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

constexpr const char* kExtCategory = "MVHK";

// A whole number of digits; 0 for anything else.
int extNumber(const std::string& text) {
    // Signs and decimals give 0 as well, so the result is never negative. The limit of six digits
    // keeps std::stoi inside the range of int: " 12 " gives 12, "1234567" gives 0.
    const std::string t = common::trimSpaces(text);
    if (t.empty() || t.size() > 6 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(t);
}

}  // namespace

CMEXTDEFWIN::CMEXTDEFWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "CMEXTDEFWIN", calledByCad) {}

CMEXTDEFDIALOG::CMEXTDEFDIALOG(QWidget* owner, bool calledByCad) : CMEXTDEFWIN(owner, calledByCad) {
    setClassName("CMEXTDEFDIALOG");
    _XOIPC.GETDATA();
    // Nothing to link: not shown, no answer.
    if (_XOIPC._XAOBJECTS.empty()) {
        _XSIRC = -1;
        return;
    }
    // Only the first object supplies the values shown, even when several were loaded.
    const auto& first = *_XOIPC._XAOBJECTS.front();
    const std::string ohne = app::_T("<ohne>");
    const std::string ref = first.GETPROPVALUE(objects::OXI::KPROPCMEXTFILE);
    const std::string id = first.GETPROPVALUE(objects::OXI::KPROPCMEXTHANDLE);
    // The stored link counts as valid only with both file and handle; one missing is enough to
    // show no category and to disable PBUPDATE.
    if (ref.empty()) _XLVALID = false;
    if (id.empty()) _XLVALID = false;
    get<gui::Edit>("SLEREF").setText(ref.empty() ? ohne : ref);
    get<gui::Edit>("SLEID").setText(id.empty() ? ohne : id);
    get<gui::Edit>("SLECAT").setText(_XLVALID ? kExtCategory : ohne);
    _XICON = extNumber(first.GETPROPVALUE(objects::OXI::KPROPCMEXTCON));

    on("LBCON", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("PBLINK", gui::Event::Clicked, [this] { PBLINK(); });
    on("PBUPDATE", gui::Event::Clicked, [this] { PBUPDATE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    DISPLAYCONS();
    DISPLAYDETAILS();
    MODECONTROLS();
}

CMEXTDEFDIALOG::~CMEXTDEFDIALOG() = default;

std::string CMEXTDEFDIALOG::text(const char* name) const { return common::trimSpaces(get<gui::Edit>(name).text()); }

void CMEXTDEFDIALOG::MODECONTROLS() { control("PBUPDATE")->setEnabled(_XLVALID); }

void CMEXTDEFDIALOG::DISPLAYCONS() {
    auto& lb = get<gui::ListBox>("LBCON");
    lb.clear();
    lb.addItem(app::_T("<ohne>"), "0");
    for (std::size_t k = 0; k < _XACONS.size(); ++k) lb.addItem(_XACONS[k][2], std::to_string(k + 1));
    // Entry 1 is "<ohne>", so point n stands at entry n + 1. With _XICON 3 and two points there
    // are three entries, 4 is out of range and "<ohne>" is selected; _XICON itself keeps its 3.
    lb.setCurrentItemNo(_XICON >= 0 && _XICON + 1 <= lb.itemCount() ? _XICON + 1 : 1);
}

void CMEXTDEFDIALOG::DISPLAYDETAILS() {
    // _XICON can exceed the list, as before the first update when a stored number is known but no
    // points are; the test keeps the index inside _XACONS.
    const bool chosen = _XICON > 0 && _XICON <= static_cast<int>(_XACONS.size());
    const std::string ohne = app::_T("<ohne>");
    get<gui::Edit>("SLECOORD").setText(chosen ? _XACONS[static_cast<std::size_t>(_XICON - 1)][0] : ohne);
    get<gui::Edit>("SLELOAD").setText(chosen ? _XACONS[static_cast<std::size_t>(_XICON - 1)][1] : ohne);
}

void CMEXTDEFDIALOG::LISTBOXSELECT() {
    // Entry 1 gives 0, and no selection (0) is also held at 0.
    _XICON = std::max(0, get<gui::ListBox>("LBCON").currentItemNo() - 1);
    DISPLAYDETAILS();
}

std::vector<CMEXTDEFDIALOG::Point> CMEXTDEFDIALOG::pointsOfAnswer() const {
    const auto& p = receivedParameters();
    std::vector<Point> points;
    // The fourth parameter is the number of points; three texts for each follow: coordinate, load
    // and list text. Point 1 takes p[4] to p[6], point 2 p[7] to p[9].
    const int n = p.size() >= 4 ? extNumber(p[3]) : 0;
    for (int k = 1; k <= n; ++k) {
        const std::size_t last = static_cast<std::size_t>(3 * k + 4);
        // An answer shorter than its count keeps the complete points: count 2 with 9 parameters
        // needs 10 for the second point, so one is returned.
        if (last > p.size()) break;
        points.push_back({p[last - 3], p[last - 2], p[last - 1]});
    }
    return points;
}

void CMEXTDEFDIALOG::PBLINK() {
    STARTCADJOB([this] { PBLINKCALLBACK(); }, "CMEXTDEF", "LINK", {});
}

void CMEXTDEFDIALOG::PBLINKCALLBACK() {
    // Set before the received status is tested, so it also holds when the answer is not taken;
    // fields, points and choice then stay as they were.
    setStatusToSend(app::kStatusCancel);
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return;
    const auto& p = receivedParameters();
    get<gui::Edit>("SLEREF").setText(p.size() > 0 ? p[0] : std::string());
    get<gui::Edit>("SLEID").setText(p.size() > 1 ? p[1] : std::string());
    get<gui::Edit>("SLECAT").setText(kExtCategory);
    _XACONS = pointsOfAnswer();
    // The old number belongs to the previous element's points. It must be cleared before
    // DISPLAYCONS, which selects the entry from it.
    _XICON = 0;
    DISPLAYCONS();
    DISPLAYDETAILS();
    MODECONTROLS();
}

void CMEXTDEFDIALOG::PBUPDATE() {
    // The element is asked for by the file and handle in the fields; the callback renews the
    // points and leaves those two fields alone.
    STARTCADJOB([this] { PBUPDATECALLBACK(); }, "CMEXTDEF", "UPDATE", {text("SLEREF"), text("SLEID")});
}

void CMEXTDEFDIALOG::PBUPDATECALLBACK() {
    setStatusToSend(app::kStatusCancel);
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return;
    // The stored point stays chosen when the element still has it.
    _XACONS = pointsOfAnswer();
    DISPLAYCONS();
    DISPLAYDETAILS();
    MODECONTROLS();
}

void CMEXTDEFDIALOG::PBOK() {
    // The list box decides, not the number kept so far: after an update that left fewer points,
    // _XICON may still name a missing one while "<ohne>" is selected.
    _XICON = std::max(0, get<gui::ListBox>("LBCON").currentItemNo() - 1);
    std::vector<std::string> results;
    if (_XICON != 0) {
        _XOIPC.SETPROPVALUE(objects::OXI::KPROPCMEXTFILE, text("SLEREF"));
        _XOIPC.SETPROPVALUE(objects::OXI::KPROPCMEXTHANDLE, text("SLEID"));
        _XOIPC.SETPROPVALUE(objects::OXI::KPROPCMEXTCON, std::to_string(_XICON));
        _XOIPC.SETPROPVALUE(objects::OXI::KPROPCONVAL, text("SLELOAD"));
        // The first result tells whether a link was made, the second carries the point's
        // coordinate; without a link they are "0" and an empty text.
        results = {"1", text("SLECOORD")};
    } else {
        for (int prop : {objects::OXI::KPROPCMEXTFILE, objects::OXI::KPROPCMEXTHANDLE, objects::OXI::KPROPCMEXTCON})
            _XOIPC.SETPROPVALUE(prop, "");
        results = {"0", ""};
    }
    // Unstored or unsent, the link is not answered as made: the dialog stays open.
    if (!_XOIPC.SAVE2DB()) {
        app::NOTSAVED(app::handleOf(window()), objects::drawingDatabaseName());
        return;
    }
    if (!_XOIPC.PUTDATA(true)) {
        app::NOTSAVED(app::handleOf(window()), objects::cadObjectFileName());
        return;
    }
    // Results and the terminate status are set only after both writes succeeded.
    setResultsToSend(results);
    setStatusToSend(app::kStatusTerminate);
    ENDDIALOG(0);
}

void installExternalConnectionDialog() {
    // The dialog is created by name, without an owner and marked as called by the CAD; the
    // optional argument is ignored.
    cadlink::registerDialogClass("CMEXTDEFDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<CMEXTDEFDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::cables
