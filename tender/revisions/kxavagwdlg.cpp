/*
 * Drives the group manager dialog and its small edit dialog on top of one in-memory KXAVAGW.
 * Button handlers change that object first, then refill the tree or list from it, reread the
 * selection and set the buttons last, because the button state is worked out from the cached
 * current_ and selected_. The filling_ flag is raised around refills so that selection events they
 * raise are ignored. The edit dialog only checks and builds a group name; the manager applies it
 * after an end code of 0. The table is written in the manager's PBOK alone, so closing it any
 * other way leaves the rows as they were.
 */
#include "tender/revisions/kxavagwdlg.h"

#include <algorithm>
#include <any>
#include <cstdlib>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/inputcheck.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/gui/messagebox.h"
#include "tender/editor/editordefaults.h"
#include "tender/editor/lvowner.h"
#include "tender/editor/lvpick.h"
#include "tender/lvlink.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender {

namespace {

// Read-only fields of the editor family: dark blue on light yellow.
constexpr gui::Colour kFieldText = 0x000080;
constexpr gui::Colour kFieldFace = 0xFFFFE0;

// The list row carries its position in the column value AVAGW_POS. The pointer form of any_cast
// gives null for another type instead of throwing, so a row without a position yields nullptr and
// callers have to test for it. The returned pointer shares ownership, so the position outlives a
// refill of the list.
KXAVAGWPOSPTR entryOf(const gui::ListViewItem& item) {
    if (const std::any* v = item.columnValue("AVAGW_POS"))
        if (const auto* p = std::any_cast<KXAVAGWPOSPTR>(v)) return *p;
    return nullptr;
}

// Relies on the fixed form NNN.A, where index 4 is the alternative digit: "012.3" is an
// alternative group, "012.0" a base group. A name shorter than five characters counts as base.
bool isAlternative(const std::string& group) { return group.size() >= 5 && group[4] != '0'; }

// A stored default as a whole number (the store keeps what it was given).
long defaultNumber(const std::string& tag, long def) {
    const Value v = editordefaults::get(tag, Value(def));
    // The default may come back as a number or as text. Blank text gives def, but text that does
    // not start with a number gives 0 from strtol, not def.
    if (v.isNumber()) return static_cast<long>(v.number());
    const std::string t = common::trimSpaces(v.textOr());
    return t.empty() ? def : std::strtol(t.c_str(), nullptr, 10);
}

// Text without a leading number yields 0, which CHECKINPUT relies on to refuse it as smaller than
// 1.
long valueOf(const std::string& text) { return std::strtol(common::trimSpaces(text).c_str(), nullptr, 10); }

}  // namespace

// ---- manager

KXAVAGWWIN::KXAVAGWWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "KXAVAGWWIN", calledByCad) {
    adopt<app::OYTREEVIEW>("TVGROUPS");
    adopt<app::OXLV>("LVPOS");
}

// Builds the whole state before it binds the handlers: groups are read, the tree is filled with
// the wanted group selected, then the list is shown with the editor's current record selected.
KXAVAGWDIALOG::KXAVAGWDIALOG(QWidget* owner, bool calledByCad, LVEDITOROWNER& editor, const std::string& group)
    : KXAVAGWWIN(owner, calledByCad), editor_(editor) {
    setClassName("KXAVAGWDIALOG");
    LV& lv = editor_.OLV();
    // Without a position table the dialog stops here with result -1. gw_ then stays null and no
    // handler is bound, which is why the two selection handlers test gw_ before they use it.
    if (!lv.ODB()) {
        _XSIRC = -1;
        return;
    }
    auto& tree = get<app::OYTREEVIEW>("TVGROUPS");
    auto& list = get<app::OXLV>("LVPOS");
    list.setGridLines(true);
    gw_ = std::make_unique<KXAVAGW>(lv);
    gw_->SETUPTV(tree);
    gw_->READFROMDB();
    filling_ = true;
    gw_->GROUPS2TV(tree, group);
    filling_ = false;
    gw_->SETUPPOSLV(list);
    // The sum keeps the look of the editor's read-only fields.
    control("SLESUMME")->setColours(kFieldText, kFieldFace);
    ADDNOTRANSLATECONTROL(*control("FTSUMME"));
    control("FTSUMME")->setCaption(app::_T("Summe") + " [" + common::trimSpaces(lv.OPA()._XCCURBASE) + "]:");

    app::OXDBSERVER& db = *lv.ODB();
    // Past the end of the table there is no current row, so 0 is used and the picker presets stay
    // blank.
    const std::uint32_t here = db.eof() ? 0 : db.recNo();
    if (here != 0) {
        _XCPRESETOZ = lv.OOZMASKE().OZINTERN2EXTERN(db.getString("OZ"));
        _XCPRESETLBUB = db.getString("LB_UB");
        _XCPRESETUPOS = db.getString("UPOS");
    }
    SETCURRENT();
    DISPLAYPOS(static_cast<std::int32_t>(here));
    MODECONTROLS();

    on("TVGROUPS", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("LVPOS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVPOS"); });
    on("LVPOS", gui::Event::MouseDown, [this] { DISPATCHLVS("LVPOS"); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBREMOVE", gui::Event::Clicked, [this] { PBREMOVE(); });
    on("PBCUT", gui::Event::Clicked, [this] { PBCUT(); });
    on("PBPASTE", gui::Event::Clicked, [this] { PBPASTE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

KXAVAGWDIALOG::~KXAVAGWDIALOG() = default;

// current_ is a copy of the tree's selected name and is blank when nothing is selected. It has to
// be refreshed after every refill of the tree, since the other methods look the group up by this
// name.
void KXAVAGWDIALOG::SETCURRENT() { current_ = get<gui::TreeView>("TVGROUPS").selectedItem(); }

// Reads only current_, selected_ and cut_, never the controls, so SETCURRENT and SETSELECTED have
// to run before it. Paste needs both a target group and cut positions; remove and cut need
// selected rows.
void KXAVAGWDIALOG::MODECONTROLS() {
    const bool group = !current_.empty();
    for (const char* n : {"PBEDIT", "PBDEL", "PBADD"}) control(n)->setEnabled(group);
    control("PBPASTE")->setEnabled(group && !cut_.empty());
    const bool positions = !selected_.empty();
    for (const char* n : {"PBREMOVE", "PBCUT"}) control(n)->setEnabled(positions);
}

// Refills the list for current_ and shows the sum that POS2LV returns. SETSELECTED follows because
// the items held in selected_ come from the list as it was before the refill. A record of 0 asks
// for no particular position.
void KXAVAGWDIALOG::DISPLAYPOS(std::int32_t record) {
    auto& list = get<app::OXLV>("LVPOS");
    filling_ = true;
    const double sum = gw_->POS2LV(list, current_, record);
    filling_ = false;
    control("SLESUMME")->setCaption(common::trimSpaces(gw_->OLV().FORMATGESAMTBETRAG(sum)));
    SETSELECTED();
}

void KXAVAGWDIALOG::SETSELECTED() { selected_ = get<app::OXLV>("LVPOS").GETSELECTEDITEMS(); }

// The list name is ignored, as the manager has a single list.
void KXAVAGWDIALOG::DISPATCHLVS(const std::string&) {
    if (filling_ || !gw_) return;
    SETSELECTED();
    MODECONTROLS();
}

void KXAVAGWDIALOG::TREEVIEWSELECTIONCHANGED() {
    if (filling_ || !gw_) return;
    SETCURRENT();
    DISPLAYPOS();
    MODECONTROLS();
}

void KXAVAGWDIALOG::PBNEW() {
    KXAVAGWEDITDIALOG dlg(*this, std::nullopt);
    dlg.SHOW();
    if (dlg.endCode() != 0) return;
    // The edit dialog has already refused a name that exists, so the new group can be added
    // without another check. Passing the name to GROUPS2TV selects the new group, and SETCURRENT
    // then takes it from the tree.
    gw_->ADDGROUP(std::make_shared<KXAVAGWGROUP>(dlg._XCGROUP));
    filling_ = true;
    gw_->GROUPS2TV(get<app::OYTREEVIEW>("TVGROUPS"), dlg._XCGROUP);
    filling_ = false;
    SETCURRENT();
    DISPLAYPOS();
    MODECONTROLS();
}

void KXAVAGWDIALOG::PBEDIT() {
    if (current_.empty()) return;
    KXAVAGWEDITDIALOG dlg(*this, current_);
    dlg.SHOW();
    // An unchanged name also ends with code 0, so it is caught here and nothing is renamed or
    // refilled.
    if (dlg.endCode() != 0 || dlg._XCGROUP == current_) return;
    (void)gw_->RENAMEGROUP(current_, dlg._XCGROUP);
    filling_ = true;
    gw_->GROUPS2TV(get<app::OYTREEVIEW>("TVGROUPS"), dlg._XCGROUP);
    filling_ = false;
    SETCURRENT();
    DISPLAYPOS();
    MODECONTROLS();
}

void KXAVAGWDIALOG::PBDEL() {
    if (current_.empty()) return;
    const int answer = app::MBOX(app::handleOf(window()), "Wollen Sie diese Gruppe wirklich löschen ?", "Anfrage",
                                 gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL);
    if (answer != gui::IDYES) return;
    // DELETEGROUP picks the neighbour to show next. With no group left that is "", current_
    // becomes blank and MODECONTROLS turns the group buttons off.
    const std::string next = gw_->DELETEGROUP(current_);
    filling_ = true;
    gw_->GROUPS2TV(get<app::OYTREEVIEW>("TVGROUPS"), next);
    filling_ = false;
    SETCURRENT();
    DISPLAYPOS();
    MODECONTROLS();
}

void KXAVAGWDIALOG::PBADD() {
    if (current_.empty()) return;
    // Hint texts never join a group; contingency positions with a total not
    // an alternative one.
    Value::Array filter{Value("H")};
    // PBPASTE keeps the same rule for "M" positions, so a change here has to be made there too.
    if (isAlternative(current_)) filter.emplace_back("M");
    // The picker reads the tables it is handed as the browser objects; they
    // are the editor's and stay the editor's.
    LV& lv = editor_.OLV();
    auto& b = browserObjects();
    // The browser objects are shared program state, so the previous set is copied here and put
    // back as soon as the picker returns, ahead of the early returns below.
    const BrowserObjects kept = b;
    // The empty deleter makes the shared pointers non-owning; with the default one, the last
    // release would delete objects that belong to the editor.
    auto noDelete = [](auto*) {};
    b.OPA = std::shared_ptr<KXPROJEKTANGABEN>(&lv.OPA(), noDelete);
    b.OOZMASKE = std::shared_ptr<classification::OZMASKE>(&editor_.OOZMASKE(), noDelete);
    b.OTITEL = std::shared_ptr<LVTITEL>(&editor_.OTITEL(), noDelete);
    b.OLV = std::shared_ptr<LV>(&lv, noDelete);
    const auto outcome = app::showLaterDialog(
        "KXLVPICKMULTIDIALOG", app::handleOf(window()),
        {Value(_XCPRESETOZ), Value(_XCPRESETLBUB), Value(_XCPRESETUPOS), Value(false), Value(std::move(filter))});
    b = kept;
    if (!outcome || outcome->status != 0) return;
    const auto it = outcome->results.find("_XACLIPBOARD");
    if (it == outcome->results.end()) return;
    const std::vector<POSRECORD> records = PICKEDRECORDS(it->second);
    if (records.empty()) return;
    // The last picked position becomes the preset, so the next call of the picker opens where this
    // one ended.
    const POSRECORD& last = records.back();
    _XCPRESETOZ = editor_.OOZMASKE().OZINTERN2EXTERN(data::GETARRAYFIELDVAL(last, "OZ").textOr());
    _XCPRESETLBUB = data::GETARRAYFIELDVAL(last, "LB_UB").textOr();
    _XCPRESETUPOS = data::GETARRAYFIELDVAL(last, "UPOS").textOr();
    (void)gw_->ADDOZS(current_, records);
    DISPLAYPOS();
    SETSELECTED();
    MODECONTROLS();
}

void KXAVAGWDIALOG::PBREMOVE() {
    SETSELECTED();
    if (selected_.empty()) return;
    auto& list = get<app::OXLV>("LVPOS");
    // Taken before the refill, while the list still knows its current row. Removing row 4 selects
    // row 3 afterwards; removing row 1 stays at row 1.
    const int next = std::max(list.CURRENTITEMNO() - 1, 1);
    if (const KXAVAGWGROUPPTR group = gw_->GETGROUP(current_))
        for (auto it = selected_.rbegin(); it != selected_.rend(); ++it)
            if (const KXAVAGWPOSPTR pos = entryOf(*it)) (void)group->DELETEPOS(pos->_XIREC);
    DISPLAYPOS();
    if (list.itemCount() > 0) list.CURRENTITEMNO(next);
    SETSELECTED();
    MODECONTROLS();
}

void KXAVAGWDIALOG::PBCUT() {
    SETSELECTED();
    if (selected_.empty()) return;
    // Cleared only once something is selected, so a cut without a selection keeps the earlier cut
    // positions.
    cut_.clear();
    for (const gui::ListViewItem& item : selected_)
        if (const KXAVAGWPOSPTR pos = entryOf(item)) cut_.push_back(pos);
    // The positions must be in cut_ by now: PBREMOVE takes them out of the group and replaces
    // selected_, and cut_ then keeps them alive.
    PBREMOVE();
}

void KXAVAGWDIALOG::PBPASTE() {
    const KXAVAGWGROUPPTR group = gw_->GETGROUP(current_);
    if (!group || cut_.empty()) return;
    // One contingency position is enough to refuse the whole paste, and this happens before the
    // first ADDPOS so that the group is not left half filled. Base groups take them without this
    // check.
    if (!group->_XLGRUND) {
        const bool contingency = std::any_of(
            cut_.begin(), cut_.end(), [](const KXAVAGWPOSPTR& p) { return common::trimSpaces(p->_XCPOSART2) == "M"; });
        if (contingency) {
            app::MBOX(app::handleOf(window()),
                      app::_T("Zwischenablage enthält Bedarfspositionen mit Gesamtbetrag.", "MBOX") + "\r\n" +
                          app::_T("Diese sind als Wahlpositionen nicht zulässig.", "MBOX"),
                      app::_T("Info", "MBOX"), gui::MB_ICONWARNING, true);
            return;
        }
    }
    // cut_ is left filled, so the paste button stays enabled.
    for (const KXAVAGWPOSPTR& pos : cut_) group->ADDPOS(pos);
    group->SORTOZS();
    DISPLAYPOS();
    MODECONTROLS();
}

void KXAVAGWDIALOG::PBOK() {
    // On failure the dialog stays open and the groups remain in memory.
    if (!gw_->SAVE2LVDB()) {
        // The rows written so far stay; the user learns that the rest did not.
        app::MBOX(app::handleOf(window()), "Die Gruppen konnten nicht gespeichert werden.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return;
    }
    ENDDIALOG(0);
}

// ---- edit dialog

KXAVAGWEDITDIALOG::KXAVAGWEDITDIALOG(KXAVAGWDIALOG& owner, const std::optional<std::string>& group)
    : KXAVAGWEDITWIN(owner.window()), gw_(owner.OGW()), new_(!group.has_value()) {
    setClassName("KXAVAGWEDITDIALOG");
    gui::RadioGroup* kind = radioGroup("RBGROUP");
    auto& zz1 = get<gui::Edit>("SLEZZ1");
    auto& zz2 = get<gui::Edit>("SLEZZ2");
    if (new_) {
        // A new base group proposes the number after the last one entered, a
        // new alternative group that number with the next alternative.
        if (defaultNumber("KXAVAGW_GRUND", 1) == 1) {
            kind->check("RBGRUND");
            zz1.setText(common::LEAD0(defaultNumber("KXAVAGW_ZZ1", 0) + 1, 3));
        } else {
            kind->check("RBWAHL");
            zz1.setText(common::LEAD0(defaultNumber("KXAVAGW_ZZ1", 1), 3));
            zz2.setText(std::to_string(defaultNumber("KXAVAGW_ZZ2", 0) + 1));
        }
    } else {
        // The kind of an existing group stays.
        old_ = *group;
        // "012.3" is split into "012" and "3". A name too short to hold an alternative digit gets
        // "0" and is therefore treated as a base group.
        zz1.setText(old_.substr(0, std::min<std::size_t>(3, old_.size())));
        zz2.setText(old_.size() >= 5 ? old_.substr(4, 1) : std::string("0"));
        if (valueOf(zz2.text()) == 0) {
            kind->check("RBGRUND");
            control("RBWAHL")->disable();
        } else {
            kind->check("RBWAHL");
            control("RBGRUND")->disable();
        }
    }
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    MODECONTROLS();
    on("RBGRUND", gui::Event::Clicked, [this] { BUTTONCLICK("RBGRUND"); });
    on("RBWAHL", gui::Event::Clicked, [this] { BUTTONCLICK("RBWAHL"); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool KXAVAGWEDITDIALOG::grundPressed() const { return radioGroup("RBGROUP")->checkedName() == "RBGRUND"; }

// A base group is the one with alternative 0, so the field is set to 0 and locked. Switching to an
// alternative group only unlocks it; the 0 remains and CHECKINPUT refuses it until a number from 1
// to 9 is entered.
void KXAVAGWEDITDIALOG::MODECONTROLS() {
    auto& zz2 = get<gui::Edit>("SLEZZ2");
    if (grundPressed()) {
        zz2.setText("0");
        zz2.disable();
    } else {
        zz2.enable();
    }
}

void KXAVAGWEDITDIALOG::BUTTONCLICK(const std::string& name) {
    if (name.rfind("RB", 0) == 0) MODECONTROLS();
}

// Checks the input and also rewrites both fields in their normal form, so BUILDGROUPNAME must be
// called after it. Entering "7" and "03" for an alternative group gives "007.3", the
// five-character form that isAlternative depends on.
bool KXAVAGWEDITDIALOG::CHECKINPUT() {
    auto& zz1 = get<gui::Edit>("SLEZZ1");
    auto& zz2 = get<gui::Edit>("SLEZZ2");
    // The range check takes the absolute value; a sign would end up in the
    // group name, so a negative number is refused as well.
    if (!app::CHECK_INTEGER_INPUT(zz1.text(), 1, 999, false) || valueOf(zz1.text()) < 1) {
        ERRMSG("Ungültiger Wert für Gruppe (1-999).");
        zz1.setFocus();
        return false;
    }
    zz1.setText(common::LEAD0(valueOf(zz1.text()), 3));
    if (!grundPressed() && (!app::CHECK_INTEGER_INPUT(zz2.text(), 1, 9, false) || valueOf(zz2.text()) < 1)) {
        ERRMSG("Ungültiger Wert für Alternative (1-9).");
        zz2.setFocus();
        return false;
    }
    zz2.setText(std::to_string(valueOf(zz2.text())));
    const std::string name = BUILDGROUPNAME();
    // An existing group would find itself under its old name, so that name is let through; for a
    // new group any match is a duplicate.
    if ((new_ || name != old_) && gw_.SEEKGROUP(name) != 0) {
        ERRMSG("Diese Gruppe existiert bereits.");
        return false;
    }
    return true;
}

std::string KXAVAGWEDITDIALOG::BUILDGROUPNAME() const {
    return get<gui::Edit>("SLEZZ1").text() + "." + get<gui::Edit>("SLEZZ2").text();
}

void KXAVAGWEDITDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    _XCGROUP = BUILDGROUPNAME();
    // Only a new group updates the defaults, so renumbering an old one does not shift the next
    // proposal. The number is stored as entered and the constructor adds the 1.
    if (new_) {
        editordefaults::set("KXAVAGW_GRUND", Value(grundPressed() ? 1 : 0));
        editordefaults::set("KXAVAGW_ZZ1", Value(valueOf(get<gui::Edit>("SLEZZ1").text())));
        editordefaults::set("KXAVAGW_ZZ2", Value(valueOf(get<gui::Edit>("SLEZZ2").text())));
    }
    ENDDIALOG(0);
}

// ---- start-up

void installGroupManager() {
    app::registerLaterDialog("KXAVAGWDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        const bool cad = !args.empty() && args[0].isLogical() && args[0].logical();
        // The editor reference is required, and without it the outcome is -1 and no window is
        // made. The manager keeps only a reference to the editor, so the editor has to outlive the
        // dialog.
        const auto ref = args.size() > 1 ? args[1].objectAs<LVEDITORREF>() : nullptr;
        if (!ref) {
            out.status = -1;
            return out;
        }
        const std::string group = args.size() > 2 ? args[2].textOr() : std::string();
        KXAVAGWDIALOG dlg(app::ownWidgetOf(owner), cad, ref->editor, group);
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::tender
