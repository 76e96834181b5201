// Fixed cable designations: a designation typed for the selected cables, the
// lock that freezes their present names ("as built") and its release, for the
// selected cables or for every line below the current tree item.
#include "cables/dialogs/oxcmcname.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

OXCMCNAMEWIN::OXCMCNAMEWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxCMCNameWIN", calledByCad) {}

OXCMCNAMEDIALOG::OXCMCNAMEDIALOG(QWidget* owner, bool calledByCad, const OXCMCABLE& cable)
    : OXCMCNAMEWIN(owner, calledByCad) {
    setClassName("OXCMCNAMEDIALOG");
    get<gui::Edit>("SLECNAME").setText(common::trimSpaces(cable._XCKNAME));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OXCMCNAMEDIALOG::PBOK() {
    _XCKNAME = common::trimSpaces(get<gui::Edit>("SLECNAME").text());
    ENDDIALOG(0);
}

std::string cmStoredText(const OXCM& engine, const OXCMCABLE& cable) {
    return (engine._XODB ? engine._XODB->path() + ": " : std::string()) + common::trimSpaces(cable._XCLINENR) +
           cable._XCKNR;
}

void cmNotStored(const OXCM& engine, const OXCMCABLE& cable) {
    (void)app::NOTSAVED(app::OYPARENTWINDOW(), cmStoredText(engine, cable));
}

std::string cmLockedName(const OXCMCABLE& cable) {
    // BUILDNAME puts the parallel suffix behind a fixed designation too: kept
    // in the designation it would show twice.
    std::string name = cable.BUILDNAME();
    const std::string suffix = cable.BUILDKNRSUFFIX();
    if (!suffix.empty() && name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    return common::trimSpaces(name);
}

std::vector<std::shared_ptr<classification::OYOB>> cmLinesBelowCurrent(const OXCMDIALOG& window) {
    std::vector<std::shared_ptr<classification::OYOB>> lines;
    const auto& structure = window._XOOBS;
    if (!structure || !window._XOOB) return lines;
    const std::string top = common::trimSpaces(window._XOOB->_XCOZ);
    for (int i = 1; i <= structure->IHOWMANY(); ++i) {
        auto item = structure->GETOBBYINDEX(i);
        if (!item || !classification::OBISLINE(item.get())) continue;
        if (common::trimSpaces(item->_XCOZ).rfind(top, 0) == 0) lines.push_back(item);
    }
    return lines;
}

void OXCMDIALOG::PBCNAME() {
    if (!_XOPAGE || !_XOCM || _XASELC.empty()) return;
    const auto first = cableOf(_XASELC.front());
    if (!first) return;
    std::string name;
    {
        OXCMCNAMEDIALOG dlg(window(), false, *first);
        dlg.SHOW();
        if (dlg._XSIRC != 0) return;
        name = dlg._XCKNAME;
    }
    storeSelectedNames([&name](const OXCMCABLE&) { return name; });
}

void OXCMDIALOG::PBCLOCK() {
    if (!_XOPAGE || !_XOCM) return;
    storeSelectedNames([](const OXCMCABLE& cable) { return cmLockedName(cable); });
}

void OXCMDIALOG::PBCUNLOCK() {
    if (!_XOPAGE || !_XOCM) return;
    storeSelectedNames([](const OXCMCABLE&) { return std::string(); });
}

void OXCMDIALOG::storeSelectedNames(const std::function<std::string(const OXCMCABLE&)>& nameOf) {
    // The selected cables change together: a write that fails leaves every
    // one of them as it was.
    app::TableSetChange step;
    if (!beginCableStep(step)) return;
    for (const auto& row : _XASELC) {
        const auto cable = cableOf(row);
        if (!cable) continue;
        cable->_XCKNAME = nameOf(*cable);
        if (!_XOCM->STORECABLE(*cable)) {
            failCableStep(step, cmStoredText(*_XOCM, *cable));
            return;
        }
        refreshRow(ITEMINDEX(row), cable);
    }
    (void)endCableStep(step);
}

void OXCMDIALOG::SYSTEMLOCK(bool lock) {
    if (!_XOPAGE || !_XOCM || !_XOOB) return;
    // The sort numbers and every line's designations change together; a
    // row held elsewhere keeps its own (the user was asked).
    app::TableSetChange step;
    if (!beginCableStep(step)) return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const auto failed = [&](const std::string& what) {
        QApplication::restoreOverrideCursor();
        return failCableStep(step, what);
    };
    // The row order of the shown line is its chain's start.
    if (!storeSortNumbers()) {
        failed(tableText());
        return;
    }
    const auto lines = cmLinesBelowCurrent(*this);
    _XAKABZLERRORS.clear();
    for (const auto& line : lines) {
        const auto cables = _XOCM->CABLE2ARRAY(line->_XCOSOZ, line->_XCOZ, true);
        if (cables.empty()) continue;
        OXMKABZLERRORSINK sink;
        const auto chain = _XOCM->SORTCABLE(cables, line->_XCDESCR, &sink);
        _XAKABZLERRORS.insert(_XAKABZLERRORS.end(), sink._XAKABZLERRORS.begin(), sink._XAKABZLERRORS.end());
        for (const auto& cable : chain) {
            cable->_XCKNAME = lock ? cmLockedName(*cable) : std::string();
            // Only the designation: the record's other fields stay as stored.
            if (!_XOCM->STORECABLENAMEBYRECNO(*cable) && fs::lastWriteFailure()) {
                failed(cmStoredText(*_XOCM, *cable));
                return;
            }
        }
    }
    if (!step.commit()) {
        failed(tableText());
        return;
    }
    DISPLAYC();
    SETSELECTEDC();
    SETSELECTEDCL();
    MODECONTROLS();
    QApplication::restoreOverrideCursor();
}

void installCableNameCommands() {
    const std::vector<std::pair<const char*, void (OXCMDIALOG::*)()>> commands = {
        {"PBCNAME", &OXCMDIALOG::PBCNAME}, {"PBCLOCK", &OXCMDIALOG::PBCLOCK}, {"PBCUNLOCK", &OXCMDIALOG::PBCUNLOCK}};
    for (const auto& [name, method] : commands)
        OXCMDIALOG::setCommand(name, [fn = method](OXCMDIALOG& w) { (w.*fn)(); });
    OXCMDIALOG::setCommand("PBSYSTEMLOCK", [](OXCMDIALOG& w) { w.SYSTEMLOCK(true); });
    OXCMDIALOG::setCommand("PBSYSTEMUNLOCK", [](OXCMDIALOG& w) { w.SYSTEMLOCK(false); });
}

}  // namespace tamo::cables
