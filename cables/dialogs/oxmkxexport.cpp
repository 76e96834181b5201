#include "cables/dialogs/oxmkxexport.h"

#include <QDialog>

#include <filesystem>

#include "app/ui/apphelpers.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "tender/lvlink.h"

#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "tender/revisionlinks.h"

namespace tamo::cables {

namespace {

std::string mkxRevsFile() { return (std::filesystem::path(app::currentProjectDirectory()) / "KXREVS.DBF").string(); }

}  // namespace

OXMKXEXPORTWIN::OXMKXEXPORTWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "oxMKXExportWin", calledByCad) {}

OXMKXEXPORTDIALOG::OXMKXEXPORTDIALOG(QWidget* owner, bool calledByCad) : OXMKXEXPORTWIN(owner, calledByCad) {
    setClassName("OXMKXEXPORTDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    get<gui::Button>("RBMASSEN").setChecked(true);
    get<gui::Button>("CBSYM").setChecked(true);
    get<gui::Button>("CBVS").setChecked(true);
    {
        auto revs = tender::revisionLinks().makeRevs(window(), mkxRevsFile(), app::currentProjectDirectory());
        if (!revs || revs->_XSIRC == -1) {
            _XSIRC = -1;
            return;
        }
        auto& tv = get<gui::TreeView>("TVREVS");
        revs->SETUPTV(tv);
        revs->REVS2TV(tv, true, tender::LVLINKGETBASELV());
    }
    on("TVREVS", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    for (const char* c : {"RBMASSEN", "RBFM", "RBLV", "CBSYM", "CBCABLE", "CBVS", "CBOB3ALL"})
        on(c, gui::Event::Clicked, [this, c] { BUTTONCLICK(c); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    SETSELECTED();
    MODECONTROLS();
}

void OXMKXEXPORTDIALOG::SHOW() {
    if (_XSIRC == -1) return;
    OXMKXEXPORTWIN::SHOW();
}

void OXMKXEXPORTDIALOG::SETSELECTED() {
    // Names: group type in two digits, then the revision number ("000" and a
    // group item give 0: a new revision in that group).
    const std::string name = get<gui::TreeView>("TVREVS").selectedItem();
    group_ = name.empty() ? 0 : static_cast<int>(num::val(name.substr(0, 2)));
    revision_ = name.size() > 2 ? static_cast<int>(num::val(name.substr(2))) : 0;
}

void OXMKXEXPORTDIALOG::MODECONTROLS() {
    const bool any = get<gui::Button>("CBSYM").isChecked() || get<gui::Button>("CBCABLE").isChecked();
    // Without a tree selection there is no group to record a revision in.
    const bool selected = !get<gui::TreeView>("TVREVS").selectedItem().empty();
    control("PBOK")->setEnabled(any && selected);
    const bool existing = revision_ != 0;
    control("FTREV")->setEnabled(!existing);
    control("SLEREV")->setEnabled(!existing);
    if (existing) CLEARERRMSG();
}

void OXMKXEXPORTDIALOG::TREEVIEWSELECTIONCHANGED() {
    SETSELECTED();
    MODECONTROLS();
}

void OXMKXEXPORTDIALOG::BUTTONCLICK(const std::string& control) {
    if (!control.empty()) MODECONTROLS();
}

bool OXMKXEXPORTDIALOG::PBOK() {
    SETSELECTED();
    if (get<gui::TreeView>("TVREVS").selectedItem().empty()) return false;
    const std::string typed = common::trimSpaces(get<gui::Edit>("SLEREV").text());
    std::string description;
    int number = revision_;
    if (number == 0 && typed.empty()) {
        ERRMSG("Keine Bezeichnung für neuen Bearbeitungsstand angegeben.");
        control("SLEREV")->setFocus();
        return false;
    }
    if (number != 0) {
        auto& tv = get<gui::TreeView>("TVREVS");
        description = tv.text(tv.selectedItem());
    } else {
        // The table opener has already told the user why it cannot be opened.
        auto revs = tender::revisionLinks().makeRevs(nullptr, mkxRevsFile(), app::currentProjectDirectory());
        if (!revs || revs->_XSIRC == -1) return false;
        fs::clearWriteFailure();
        const int added = revs->ADDREV(group_, typed, 0, std::string(), app::GETUSTDEFAULT(), false, std::string());
        // Not recorded (its record could not be locked, or a write failed, which
        // is said): nothing is copied, the base stays, the dialog stays open.
        if (added == 0) {
            if (const auto failure = fs::lastWriteFailure())
                (void)app::NOTSAVED(app::handleOf(window()), failure->file);
            return false;
        }
        // The new revision starts as a copy of the base bill of quantities;
        // without a base it keeps the empty tables just created.
        const int base = tender::LVLINKGETBASELV();
        if (base > 0) {
            revs->DELETEREVFILES(app::currentProjectDirectory(), added);
            revs->COPYREVFILES(app::currentProjectDirectory(), base, app::currentProjectDirectory(), added);
        }
        number = added;
        revision_ = added;
        description = typed;
    }
    tender::LVLINKSETBASELV(std::to_string(number), description);
    common::setCurrentRevisionNumber(number);
    _XLFM = get<gui::Button>("RBFM").isChecked();
    _XLSYM = get<gui::Button>("CBSYM").isChecked();
    _XLCABLE = get<gui::Button>("CBCABLE").isChecked();
    _XLVS = get<gui::Button>("CBVS").isChecked();
    _XLOB3ALL = get<gui::Button>("CBOB3ALL").isChecked();
    _XLLV = get<gui::Button>("RBLV").isChecked();
    _XSIRC = 0;
    ENDDIALOG(0);
    return true;
}

}  // namespace tamo::cables
