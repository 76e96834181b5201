#include "tender/revisions/kxmergedlg.h"

#include <QDialog>
#include <any>
#include <cmath>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/revisions/kxmerge.h"
#include "tender/revisions/pncopyrev.h"

namespace tamo::tender::revisions {

namespace kxmergedlg_impl {

// The signs above the lists stand out: bold (from the layout) and coloured.
constexpr gui::Colour kMergeSignColour = 0x0000C0;

}  // namespace kxmergedlg_impl

KXMANMERGEDIALOG::KXMANMERGEDIALOG(KXMANMERGEOWNER& owner, int groupType)
    : KXMANMERGEWIN(owner.mergeOwnerWindow()), owner_(owner) {
    setClassName("KXMANMERGEDIALOG");
    SIGROUPTYPE = static_cast<std::int16_t>(groupType);
    setErrorLine(control("ERRMSG"));
    // The shared English term of "Index:" names the revision; here the
    // revision has a label of its own, so this one keeps its own term.
    (void)ADDINDIVIDUALCONTROL(*control("FIXEDTEXT3"));
    for (const char* sign : {"FTADDSIGN", "FTSUBSIGN"}) control(sign)->setColours(kxmergedlg_impl::kMergeSignColour);
    CLEARERRMSG();
    MODECONTROLS();
    MODEPLUSMINUS(_XLPLUSMINUS);

    std::int16_t what = 1;
    bool join = false;
    GETKXMERGEDEFAULTS(what, join);
    get<gui::Button>(what == kMergeAllQuantities ? "RBALL"
                     : what == kMergeMarkedOnly  ? "RBMARKED"
                                                 : "RBNONE")
        .setChecked(true);
    get<gui::Button>(join ? "RBMERGE" : "RBKEEP").setChecked(true);
    // Not stored: every merge starts with all sheets.
    get<gui::Button>("CBAFMREFONLY").setChecked(false);
    if (SIGROUPTYPE != 2) {
        control("FTAUFMNR")->setEnabled(false);
        control("SLEAUFMNR")->setEnabled(false);
    }

    on("PBADDADD", gui::Event::Clicked, [this] { PBADDADD(); });
    on("PBSUBADD", gui::Event::Clicked, [this] { PBSUBADD(); });
    on("PBADDDEL", gui::Event::Clicked, [this] { PBADDDEL(); });
    on("PBSUBDEL", gui::Event::Clicked, [this] { PBSUBDEL(); });
    on("PBPLUSMINUS", gui::Event::Clicked, [this] { PBPLUSMINUS(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    POSTINIT();
}

// Both lists show the take-off number, whatever the group.
void KXMANMERGEDIALOG::POSTINIT() {
    owner_.OREVS().SETUPLV(get<gui::ListView>("LVADD"), 2);
    owner_.OREVS().SETUPLV(get<gui::ListView>("LVSUB"), 2);
}

void KXMANMERGEDIALOG::MODEPLUSMINUS(bool plus) {
    _XLPLUSMINUS = plus;
    const char* added = "Zu addierende Bearbeitungsstände:";
    const char* subtracted = "Zu subtrahierende Bearbeitungsstände:";
    control("FTADD")->setCaption(app::_T(plus ? added : subtracted));
    control("FTADDSIGN")->setCaption(plus ? "<+>" : "<->");
    control("FTSUB")->setCaption(app::_T(plus ? subtracted : added));
    control("FTSUBSIGN")->setCaption(plus ? "<->" : "<+>");
}

void KXMANMERGEDIALOG::PBPLUSMINUS() { MODEPLUSMINUS(!_XLPLUSMINUS); }

void KXMANMERGEDIALOG::MODECONTROLS() {
    const bool upper = get<gui::ListView>("LVADD").itemCount() > 0;
    control("PBADDDEL")->setEnabled(upper);
    control("PBSUBDEL")->setEnabled(get<gui::ListView>("LVSUB").itemCount() > 0);
    control("PBOK")->setEnabled(upper);
}

void KXMANMERGEDIALOG::PBADDADD() { pickInto(get<gui::ListView>("LVADD")); }
void KXMANMERGEDIALOG::PBSUBADD() { pickInto(get<gui::ListView>("LVSUB")); }
void KXMANMERGEDIALOG::PBADDDEL() { removeSelected(get<gui::ListView>("LVADD")); }
void KXMANMERGEDIALOG::PBSUBDEL() { removeSelected(get<gui::ListView>("LVSUB")); }

// The chooser offers the groups the manager's current page may take from,
// several revisions at once, of projects with the manager's OZ mask (any
// while it is empty); a revision chosen twice is merged twice.
void KXMANMERGEDIALOG::pickInto(gui::ListView& list) {
    owner_.GETCOPYGROUPS();
    singleSelection_ = false;
    CopyRevOpener opener;
    opener.ACOPYGROUPS = owner_.ACOPYGROUPS();
    opener.LCOPYSINGLESELECTION = singleSelection_;
    opener._XCMERGEOZMASKE = owner_.mergeOzMask();
    const app::OYSETUP* setup = app::appObject();
    const std::string root = (setup ? setup->CVARIVO() : std::string()) + "/";
    PNCOPYREVDIALOG nav(window(), opener, root, app::currentProjectDirectory() + "/", 3, {"KXREVS.DBF"});
    if (nav._XSIRC == -1) return;
    nav.SHOW();
    if (nav._XSIRC != 0) return;
    owner_.mergeOzMask() = opener._XCMERGEOZMASKE;
    for (const gui::ListViewItem& item : nav.chosenItems()) list.addItem(item);
    MODECONTROLS();
}

void KXMANMERGEDIALOG::removeSelected(gui::ListView& list) {
    std::vector<int> selected = list.selectedItems();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) list.deleteItem(*it);
    MODECONTROLS();
}

bool KXMANMERGEDIALOG::CHECKINPUT() {
    auto& descr = get<gui::Edit>("SLEDESCR");
    if (common::trimSpaces(descr.text()).empty()) {
        ERRMSG("Ungültige Bezeichnung für Bearbeitungsstand.");
        descr.setFocus();
        return false;
    }
    auto& takeOff = get<gui::Edit>("SLEAUFMNR");
    if (SIGROUPTYPE == 2 && !app::CHECK_INTEGER_INPUT(takeOff.text(), 1, 9999, false)) {
        ERRMSG("Ungültiger Wert für Aufmaß-Nr (1-9999).");
        takeOff.setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void KXMANMERGEDIALOG::PBOK() {
    // Without an upper revision there is nothing to start the new one from.
    if (get<gui::ListView>("LVADD").itemCount() == 0) return;
    if (!CHECKINPUT()) return;
    std::int32_t takeOff = 0;
    if (SIGROUPTYPE == 2) {
        auto& field = get<gui::Edit>("SLEAUFMNR");
        takeOff = static_cast<std::int32_t>(std::lround(app::OXVAL(field.text())));
        if (!owner_.OREVS().AUFMNRAVAILABLE(takeOff)) {
            ERRMSG("Diese Aufmaß-Nr. existiert bereits.");
            field.setFocus();
            return;
        }
    }
    _XIAUFMNR = takeOff;
    _XCDESCR = common::trimSpaces(get<gui::Edit>("SLEDESCR").text());
    _XCINDEX = common::trimSpaces(get<gui::Edit>("SLEINDEX").text());
    _XSICOPYWHAT = get<gui::Button>("RBALL").isChecked()      ? kMergeAllQuantities
                   : get<gui::Button>("RBMARKED").isChecked() ? kMergeMarkedOnly
                                                              : kMergeNoQuantities;
    _XLMERGEMASSEN = get<gui::Button>("RBMERGE").isChecked();
    _XLAFMREFONLY = get<gui::Button>("CBAFMREFONLY").isChecked();
    // The defaults are a convenience: a settings file that cannot be written
    // does not stop the merge.
    (void)SETKXMERGEDEFAULTS(_XSICOPYWHAT, _XLMERGEMASSEN);
    _XAADD = sourcesOf(get<gui::ListView>("LVADD"));
    _XASUB = sourcesOf(get<gui::ListView>("LVSUB"));
    ENDDIALOG(0);
}

void KXMANMERGEDIALOG::PBCANCEL() { ENDDIALOG(2); }

// Each item carries its revision number under KXMAN_DESCR and its project
// folder under KXMAN_CRBY (set by the chooser); the texts give the take-off
// number and the description.
std::vector<MergeSource> KXMANMERGEDIALOG::sourcesOf(const gui::ListView& list) {
    std::vector<MergeSource> out;
    for (int no = 1; no <= list.itemCount(); ++no) {
        const gui::ListViewItem* item = list.itemRef(no);
        if (!item) continue;
        MergeSource source;
        if (const std::any* v = item->columnValue("KXMAN_DESCR"); v && v->type() == typeid(int))
            source.revision = std::any_cast<int>(*v);
        if (const std::any* v = item->columnValue("KXMAN_CRBY"); v && v->type() == typeid(std::string))
            source.projectDir = std::any_cast<std::string>(*v);
        source.takeOffNumber = static_cast<int>(std::lround(app::OXVAL(item->text("KXMAN_AUFM_NR"))));
        source.description = item->text("KXMAN_DESCR");
        out.push_back(std::move(source));
    }
    return out;
}

}  // namespace tamo::tender::revisions
