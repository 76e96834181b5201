/*
 * Lets the user tie material links to positions of a bill of quantities, in one dialog for
 * distributors and one for laying systems or quantity files. MATLINKBASE opens the settings, mask
 * and position tables and runs the position picker; each dialog then loads its links with itself
 * as their position source, so OPENBASE has to succeed first. List rows lead back to link objects,
 * which the buttons change in memory for the selected rows before redrawing them. PBOK writes the
 * links to the table, and closing the dialog releases the position tables.
 */
#include "results/oxmmatlinkdialogs.h"

#include <any>

#include <QDialog>
#include <QPushButton>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "tender/lvlink.h"

#include "app/ui/mbox.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "data/projnav.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"

namespace tamo::results {

namespace {

// A root that is set comes back with a closing slash, added only if it is missing; an empty root
// stays empty and does not turn into "/".
std::string mldProjectRoot() {
    const auto* setup = app::appObject();
    std::string root = setup ? setup->CPROJECTS() : std::string();
    if (!root.empty() && root.back() != '/') root += '/';
    return root;
}

// The link travels in the value of column MAT_DESCR. The cast asks for exactly LinkPtr, so a
// missing row, a missing value or a value of another type gives null, which callers must test.
template <class LinkPtr>
LinkPtr mldLinkOfRow(const app::OXLV& lv, int row) {
    const auto item = lv.item(row);
    if (!item) return nullptr;
    const std::any* v = item->columnValue("MAT_DESCR");
    if (!v) return nullptr;
    const auto* link = std::any_cast<LinkPtr>(v);
    return link ? *link : nullptr;
}

template <class Link>
MATLINKPOSITION mldPositionOf(const Link& l) {
    return {l._XCOZ, l._XCLBUB, l._XCUPOS};
}

// Sets all three parts together, so a default-constructed position clears the link's position;
// PBDEL relies on that.
template <class Link>
void mldSetPosition(Link& l, const MATLINKPOSITION& p) {
    l._XCOZ = p.oz;
    l._XCLBUB = p.lbub;
    l._XCUPOS = p.upos;
}

}  // namespace

// ---- what both link dialogs hold

bool MATLINKBASE::OPENBASE(QWidget* owner) {
    // The settings table of the edition: in the English one the user's
    // settings live in "PROJECT.DBF".
    opa_ = tender::KXGETPA(owner, app::projectFile(tender::GETKXSET()), false, false);
    if (!opa_) return false;
    // The tables below are built from both the mask and the settings, so these must exist and be
    // valid before the emplace.
    mask_ = std::make_shared<classification::OZMASKE>(opa_->_XCOZMASKE);
    if (mask_->_XSIRC == -1) return false;
    // The position table is held exclusively while the dialog is open.
    tables_.emplace(app::currentProjectDirectory(), common::currentRevisionNumber(), *mask_, *opa_,
                    tender::RevisionPositionsMode{.outputMode = true});
    return tables_->open({tender::RevisionTable::Titles, tender::RevisionTable::Positions});
}

// Afterwards OTITEL and OLV return null. A second call does nothing, so CLEANUP may run both
// before and from a destructor.
void MATLINKBASE::CLOSEBASE() { tables_.reset(); }

// Needs a successful OPENBASE, because mask_ and tables_ are used unchecked. A preset whose OZ is
// empty or only blanks is replaced by the last position picked in this dialog, so several unlinked
// rows can be linked one after another from the same place. The picker works with the external OZ
// form, the links with the internal one, hence the conversion in both directions.
std::optional<MATLINKPOSITION> MATLINKBASE::PICK(QWidget* owner, const MATLINKPOSITION& preset) {
    const bool set = preset.oz.find_first_not_of(' ') != std::string::npos;
    const MATLINKPOSITION& from = set ? preset : last_;
    const std::string external = from.oz.empty() ? std::string() : mask_->OZINTERN2EXTERN(from.oz);
    // The picker takes the position source from the browser objects.
    auto& b = tender::browserObjects();
    // The browser objects are shared, so the previous set is kept and put back right after the
    // picker returns, before the outcome is examined; a cancel therefore restores it too.
    const tender::BrowserObjects kept = b;
    b.OPA = opa_;
    b.OOZMASKE = mask_;
    b.OTITEL = tables_->titles();
    b.OLV = tables_->positions();
    const auto outcome = app::showLaterDialog(
        "KXLVPICKDIALOG", app::handleOf(owner),
        {Value(false), Value(external), Value(from.lbub), Value(from.upos), Value(false)});
    b = kept;
    // A cancel returns before last_ is touched, so the next preset still comes from the last
    // confirmed pick.
    if (!outcome || outcome->status != 0) return std::nullopt;
    auto text = [&](const char* key) {
        const auto it = outcome->results.find(key);
        return it != outcome->results.end() && it->second.isText() ? it->second.text() : std::string();
    };
    last_ = {mask_->OZEXTERN2INTERN(text("_XCOZ")), text("_XCLBUB"), text("_XCUPOS")};
    return last_;
}

// ---- distributor links

OXMVERTLINKWIN::OXMVERTLINKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxMVertlinkWIN", calledByCad) {
    adopt<app::OXLV>("LVLINKS");
}

// The links receive this dialog as position source, so the base is opened before they are created.
// When OPENBASE fails, links_ stays null and the list is never set up; _XSIRC tells the caller.
OXMVERTLINKDIALOG::OXMVERTLINKDIALOG(QWidget* owner, bool calledByCad) : OXMVERTLINKWIN(owner, calledByCad) {
    setClassName("OXMVERTLINKDIALOG");
    on("PBOZ", gui::Event::Clicked, [this] { PBOZ(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBCOPYPROJECT", gui::Event::Clicked, [this] { PBCOPYPROJECT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    auto& lv = get<app::OXLV>("LVLINKS");
    lv.setGridLines(true);
    if (!OPENBASE(window())) {
        _XSIRC = -1;
        return;
    }
    links_ = std::make_shared<OXMVERTLINKS>(std::string(), this);
    if (links_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    links_->SETUPLV(lv);
    links_->LINKS2LV(lv);
    SETSELECTED();
    MODECONTROLS();
}

OXMVERTLINKDIALOG::~OXMVERTLINKDIALOG() { CLEANUP(); }

// Keeps row numbers, not links. They go stale when the list is refilled, so each LINKS2LV must be
// followed by this call and then MODECONTROLS.
void OXMVERTLINKDIALOG::SETSELECTED() { selected_ = get<app::OXLV>("LVLINKS").selectedItems(); }

void OXMVERTLINKDIALOG::MODECONTROLS() {
    for (const char* name : {"PBOZ", "PBDEL"}) get<gui::Button>(name).setEnabled(!selected_.empty());
}

void OXMVERTLINKDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

OXMVERTLINKPTR OXMVERTLINKDIALOG::linkOfRow(int row) const {
    return mldLinkOfRow<OXMVERTLINKPTR>(get<app::OXLV>("LVLINKS"), row);
}

void OXMVERTLINKDIALOG::rebuildRow(int row) {
    auto& lv = get<app::OXLV>("LVLINKS");
    auto item = lv.item(row);
    auto link = linkOfRow(row);
    if (!item || !link) return;
    link->BUILDLVITEM(*item);
    lv.setItem(row, *item);
}

// The first selected row supplies the preset, but the picked position goes to all selected rows,
// replacing whatever they had.
void OXMVERTLINKDIALOG::PBOZ() {
    if (selected_.empty()) return;
    auto first = linkOfRow(selected_.front());
    if (!first) return;
    const auto picked = PICK(window(), mldPositionOf(*first));
    if (!picked) return;
    for (int row : selected_) {
        if (auto link = linkOfRow(row)) {
            mldSetPosition(*link, *picked);
            rebuildRow(row);
        }
    }
}

void OXMVERTLINKDIALOG::PBDEL() {
    for (int row : selected_) {
        if (auto link = linkOfRow(row)) {
            mldSetPosition(*link, {});
            rebuildRow(row);
        }
    }
}

// Leaving the project choice or failing to open the other table keeps the current links as they
// are. The merge happens in memory, so nothing reaches this project's table before PBOK.
void OXMVERTLINKDIALOG::PBCOPYPROJECT() {
    data::PROJECTNAVDIALOG nav(window(), mldProjectRoot(), app::currentProjectDirectory(), 3, {"VERTLINK.DBF"});
    nav.SHOW();
    if (nav.endCode() != 0) return;
    OXMVERTLINKS other(fs::join(nav._XCPATH, "VERTLINK.DBF").string(), this, true);
    if (other._XSIRC == -1) return;
    links_->MERGELINKS(other);
    links_->LINKS2LV(get<app::OXLV>("LVLINKS"));
    SETSELECTED();
    MODECONTROLS();
}

void OXMVERTLINKDIALOG::PBOK() {
    if (!links_) return;
    // A refused save keeps the dialog open with the user's links, and says so.
    if (links_->SAVE2DB())
        ENDDIALOG(0);
    else
        (void)app::NOTSAVED(app::handleOf(window()), fs::join(app::currentProjectDirectory(), "VERTLINK.DBF").string());
}

void OXMVERTLINKDIALOG::CLEANUP() { CLOSEBASE(); }

// ---- laying-system and quantity-file links

OXMVSLINKWIN::OXMVSLINKWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxMVSlinkWIN", calledByCad) {
    adopt<app::OXLV>("LVLINKS");
    // Its caption only just fits the narrow button.
    if (auto* pb = qobject_cast<QPushButton*>(control("PBEDIT")->widget()))
        pb->setStyleSheet(QStringLiteral("padding-left: 1px; padding-right: 1px;"));
}

// quantityFiles_ selects the table as well as the caption. The same flag must go to every
// OXMVSLINKS made here, or loading, copying and the name in the save message would refer to
// different tables.
OXMVSLINKDIALOG::OXMVSLINKDIALOG(QWidget* owner, bool calledByCad, bool quantityFiles)
    : OXMVSLINKWIN(owner, calledByCad), quantityFiles_(quantityFiles) {
    setClassName("OXMVSLINKDIALOG");
    if (quantityFiles_) setCaption("Verknüpfung TQF-Dateien");
    on("PBOZ", gui::Event::Clicked, [this] { PBOZ(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBCOPYPROJECT", gui::Event::Clicked, [this] { PBCOPYPROJECT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    auto& lv = get<app::OXLV>("LVLINKS");
    lv.setGridLines(true);
    if (!OPENBASE(window())) {
        _XSIRC = -1;
        return;
    }
    links_ = std::make_shared<OXMVSLINKS>(std::string(), this, false, quantityFiles_);
    if (links_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    links_->SETUPLV(lv);
    links_->LINKS2LV(lv);
    SETSELECTED();
    MODECONTROLS();
}

OXMVSLINKDIALOG::~OXMVSLINKDIALOG() { CLEANUP(); }

void OXMVSLINKDIALOG::SETSELECTED() { selected_ = get<app::OXLV>("LVLINKS").selectedItems(); }

void OXMVSLINKDIALOG::MODECONTROLS() {
    for (const char* name : {"PBOZ", "PBEDIT", "PBDEL"}) get<gui::Button>(name).setEnabled(!selected_.empty());
}

void OXMVSLINKDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

OXMVSLINKPTR OXMVSLINKDIALOG::linkOfRow(int row) const {
    return mldLinkOfRow<OXMVSLINKPTR>(get<app::OXLV>("LVLINKS"), row);
}

void OXMVSLINKDIALOG::rebuildRow(int row) {
    auto& lv = get<app::OXLV>("LVLINKS");
    auto item = lv.item(row);
    auto link = linkOfRow(row);
    if (!item || !link) return;
    link->BUILDLVITEM(*item);
    lv.setItem(row, *item);
}

void OXMVSLINKDIALOG::PBOZ() {
    if (selected_.empty()) return;
    auto first = linkOfRow(selected_.front());
    if (!first) return;
    const auto picked = PICK(window(), mldPositionOf(*first));
    if (!picked) return;
    // Quotient and quantity stay.
    for (int row : selected_) {
        if (auto link = linkOfRow(row)) {
            mldSetPosition(*link, *picked);
            rebuildRow(row);
        }
    }
}

// The editor starts with the first row's values and OK writes both to all selected rows. With rows
// of 2.00/1.00 and 5.00/3.00, changing only the quotient to 4.00 makes both rows 4.00/1.00.
void OXMVSLINKDIALOG::PBEDIT() {
    if (selected_.empty()) return;
    auto first = linkOfRow(selected_.front());
    if (!first) return;
    OXMVSLINKEDITDIALOG edit(window(), false, *first);
    edit.SHOW();
    if (edit.endCode() != 0) return;
    for (int row : selected_) {
        if (auto link = linkOfRow(row)) {
            link->_XFMFACT = edit._XFMFACT;
            link->_XFMMENGE = edit._XFMMENGE;
            rebuildRow(row);
        }
    }
}

void OXMVSLINKDIALOG::PBDEL() {
    // Quotient and quantity stay; OK drops the link from the table.
    for (int row : selected_) {
        if (auto link = linkOfRow(row)) {
            mldSetPosition(*link, {});
            rebuildRow(row);
        }
    }
}

void OXMVSLINKDIALOG::PBCOPYPROJECT() {
    const char* table = OXMVSLINKS::tableName(quantityFiles_);
    data::PROJECTNAVDIALOG nav(window(), mldProjectRoot(), app::currentProjectDirectory(), 3, {table});
    nav.SHOW();
    if (nav.endCode() != 0) return;
    OXMVSLINKS other(fs::join(nav._XCPATH, table).string(), this, true, quantityFiles_);
    if (other._XSIRC == -1) return;
    links_->MERGELINKS(other);
    links_->LINKS2LV(get<app::OXLV>("LVLINKS"));
    SETSELECTED();
    MODECONTROLS();
}

void OXMVSLINKDIALOG::PBOK() {
    if (!links_) return;
    if (links_->SAVE2DB())
        ENDDIALOG(0);
    else
        (void)app::NOTSAVED(app::handleOf(window()),
                            fs::join(app::currentProjectDirectory(), OXMVSLINKS::tableName(quantityFiles_)).string());
}

void OXMVSLINKDIALOG::CLEANUP() { CLOSEBASE(); }

// ---- quotient and quantity

OXMVSLINKEDITWIN::OXMVSLINKEDITWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "oxMVSLinkEditWIN", calledByCad) {}

OXMVSLINKEDITDIALOG::OXMVSLINKEDITDIALOG(QWidget* owner, bool calledByCad, const OXMVSLINK& link)
    : OXMVSLINKEDITWIN(owner, calledByCad) {
    setClassName("OXMVSLINKEDITDIALOG");
    setErrorLine(control("ERRMSG"));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    // Nine places with two decimals hold the largest accepted value, 99999.99; the padding is
    // trimmed for the edit field.
    get<gui::Edit>("SLEMFACT").setText(common::trimSpaces(num::str(link._XFMFACT, 9, 2)));
    get<gui::Edit>("SLEMMENGE").setText(common::trimSpaces(num::str(link._XFMMENGE, 9, 2)));
    CLEARERRMSG();
}

// Stops at the first bad field, quotient before quantity, and puts the focus there, so one message
// is shown at a time.
bool OXMVSLINKEDITDIALOG::CHECKINPUT() {
    struct Field {
        const char* name;
        const char* message;
    };
    for (const Field& f : {Field{"SLEMFACT", "Ungültiger Wert für Quotient (0.01 - 99999.99)"},
                           Field{"SLEMMENGE", "Ungültiger Wert für Menge (0.01 - 99999.99)"}}) {
        auto& edit = get<gui::Edit>(f.name);
        if (!app::CHECK_REAL_INPUT(common::trimSpaces(edit.text()), 0.01, 99999.99, false, false)) {
            ERRMSG(f.message);
            edit.setFocus();
            return false;
        }
    }
    return true;
}

// The two result fields are filled only after both inputs have passed. After a cancel they still
// hold 0.0, so callers must look at endCode first, as PBEDIT does.
void OXMVSLINKEDITDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    _XFMFACT = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEMFACT").text()));
    _XFMMENGE = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEMMENGE").text()));
    ENDDIALOG(0);
}

// ---- registration

void installMaterialLinkDialogs() {
    // No arguments: the project's distributor links on the current revision.
    app::registerLaterDialog("OXMVERTLINKDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        // The dialog lives on the stack, so its destructor closes the position tables as soon as
        // the outcome has been returned.
        OXMVERTLINKDIALOG dlg(app::ownWidgetOf(owner), false);
        return app::showWindowOutcome(dlg);
    });
    // Argument: the quantity-file flag.
    app::registerLaterDialog("OXMVSLINKDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // Without an argument the flag is false and the laying-system links are shown.
        OXMVSLINKDIALOG dlg(app::ownWidgetOf(owner), false, !args.empty() && args[0].logicalOr(false));
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::results
