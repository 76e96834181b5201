/*
 * Two dialogs edit one entry of a drawing's history each: an index entry, or an incoming or
 * outgoing one with a partner chosen from a tree. INIT copies the entry into the controls, and
 * PBOK copies the controls back after the index and the link have passed their checks, so a
 * refused or cancelled input leaves the entry as it was. Both share the helpers that browse for
 * and check the linked drawing file. The partner tree belongs to the caller and is reached through
 * a pointer to its owner, so that the in/out dialog can work on it and also exchange it.
 */
#include "drawings/dwghistory.h"

#include "classification/osystemlater.h"

#include <filesystem>

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "drawings/drawutil.h"

#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/oysetup.h"
#include "classification/obsviews.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::drawings {

namespace {

using util::cadExtension;
using util::handle;

namespace sfs = std::filesystem;

std::string editText(gui::Dialog& d, const char* name) { return d.get<gui::Edit>(name).text(); }
void setEdit(gui::Dialog& d, const char* name, const std::string& text) { d.get<gui::Edit>(name).setText(text); }
// An empty date shows as an empty field and comes back empty.
void setDate(gui::Dialog& d, const char* name, const Date& date) {
    auto& p = d.get<gui::DatePicker>(name);
    if (date.isEmpty())
        p.setDate(std::nullopt);
    else
        p.setDate(gui::DateValue{date.year(), date.month(), date.day()});
}
// The counterpart of setDate: a picker without a date gives a default Date, so an empty date
// survives the way through the dialog.
Date dateOf(gui::Dialog& d, const char* name) {
    const auto v = d.get<gui::DatePicker>(name).date();
    return v ? Date::fromYmd(v->year, v->month, v->day) : Date();
}

// The browse step shared by both dialogs: start at a valid link, else in the project.
void browseLink(app::_OXBASEDIALOG& dlg, bool linkValid) {
    // linkValid is also true for an empty link, because checkLinkMessage accepts one; hence the
    // extra test for text before the path is taken apart.
    auto& link = dlg.get<gui::Edit>("SLELINK");
    std::string start = app::currentProjectDirectory();
    // Without a usable link the name is a wildcard on the CAD extension. With the link
    // "C:/P/a.dwg" the browser opens in "C:/P" with "a.dwg" as its name.
    std::string name = "*" + cadExtension();
    if (linkValid && !common::trimSpaces(link.text()).empty()) {
        const sfs::path p(common::trimSpaces(link.text()));
        start = p.parent_path().string();
        name = p.filename().string();
    }
    app::OXMFCOPENDIALOG open(handle(dlg), name);
    open.CAPTION(app::_T("Verknüpfung zu DWG-Datei"));
    open.INITIALDIRECTORY(start);
    // Cancelling, or a result that is not text or is empty, leaves the link field unchanged.
    if (open.SHOW()) {
        const Value& v = open.FILENAME();
        if (v.isText() && !v.text().empty()) link.setText(v.text());
    }
}

// Checks the text in the field, not the link stored in the entry. Success clears an earlier
// message; failure shows the reason and moves the focus to the field.
bool checkLinkIn(app::_OXBASEDIALOG& dlg) {
    const std::string msg = checkLinkMessage(common::trimSpaces(editText(dlg, "SLELINK")));
    if (msg.empty()) {
        dlg.CLEARERRMSG();
        return true;
    }
    dlg.ERRMSG(msg);
    dlg.get<gui::Edit>("SLELINK").setFocus();
    return false;
}

}  // namespace

// Returns an empty string for a valid link. No link at all is valid too, since the link is
// optional.
std::string checkLinkMessage(const std::string& link) {
    if (link.empty()) return {};
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined is
    // reported as not found. A folder fails here as well.
    if (!sfs::is_regular_file(sfs::path(link), ec)) return "Verknüpfte Datei nicht gefunden.";
    // Both extensions are case-folded, so "PLAN.DWG" matches an extension of ".dwg".
    if (fs::foldCase(sfs::path(link).extension().string()) != fs::foldCase(cadExtension()))
        return "Ungültiger Dateityp.";
    return {};
}

// ---- index entry --------------------------------------------------------------------------------

DWGXMANINDEXWIN::DWGXMANINDEXWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "DWGXMANINDEXWIN", calledByCad) {}

// entry must not be null, as INIT dereferences it at once. The error line is set before INIT
// because INIT ends by clearing it.
DWGXMANINDEXDIALOG::DWGXMANINDEXDIALOG(QWidget* owner, bool calledByCad, OXDWGINDEXPTR entry)
    : DWGXMANINDEXWIN(owner, calledByCad), _XOINDEX(std::move(entry)) {
    setClassName("DWGXMANINDEXDIALOG");
    setErrorLine(control("ERRMSG"));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    INIT();
}

// Fills the controls from the entry. A new field needs its line both here and in PBOK, or it would
// be shown without being stored, or stored without being shown.
void DWGXMANINDEXDIALOG::INIT() {
    TRANSLATE();
    const OXDWGINDEX& e = *_XOINDEX;
    setEdit(*this, "SLEINDEX", e._XCINDEX);
    setEdit(*this, "SLESTATUS", e._XCSTATUS);
    setEdit(*this, "SLEBY", e._XCBY);
    setDate(*this, "BYDATE", e._XDBYDATE);
    setEdit(*this, "SLEDRAWNBY", e._XCDRAWNBY);
    setDate(*this, "DRAWNDATE", e._XDDRAWNDATE);
    setEdit(*this, "SLECHK", e._XCCHK);
    setDate(*this, "CHKDATE", e._XDCHKDATE);
    setEdit(*this, "SLENOTE", e._XCNOTE);
    setEdit(*this, "SLELINK", e._XCLINK);
    CLEARERRMSG();
}

bool DWGXMANINDEXDIALOG::CHECKLINK() { return checkLinkIn(*this); }

// Both checks come before the first assignment, so a refusal cannot leave the entry half changed.
// Texts are stored trimmed; an index of blanks counts as missing.
void DWGXMANINDEXDIALOG::PBOK() {
    if (common::trimSpaces(editText(*this, "SLEINDEX")).empty()) {
        ERRMSG("Kein Index angegeben.");
        return;
    }
    if (!CHECKLINK()) return;
    // Writes through to the object behind _XOINDEX, so whoever shares that object sees the new
    // values as soon as the dialog ends.
    OXDWGINDEX& e = *_XOINDEX;
    e._XCINDEX = common::trimSpaces(editText(*this, "SLEINDEX"));
    e._XCSTATUS = common::trimSpaces(editText(*this, "SLESTATUS"));
    e._XCBY = common::trimSpaces(editText(*this, "SLEBY"));
    e._XDBYDATE = dateOf(*this, "BYDATE");
    e._XCDRAWNBY = common::trimSpaces(editText(*this, "SLEDRAWNBY"));
    e._XDDRAWNDATE = dateOf(*this, "DRAWNDATE");
    e._XCCHK = common::trimSpaces(editText(*this, "SLECHK"));
    e._XDCHKDATE = dateOf(*this, "CHKDATE");
    e._XCNOTE = common::trimSpaces(editText(*this, "SLENOTE"));
    e._XCLINK = common::trimSpaces(editText(*this, "SLELINK"));
    ENDDIALOG(0);
}

// The check follows the browsing even when it was cancelled, so the error line matches what the
// field now holds.
void DWGXMANINDEXDIALOG::PBBROWSE() {
    browseLink(*this, checkLinkMessage(common::trimSpaces(editText(*this, "SLELINK"))).empty());
    CHECKLINK();
}

// Empties just the field; the entry keeps its link until PBOK stores the empty text. The linked
// file itself is not touched.
void DWGXMANINDEXDIALOG::PBDEL() { setEdit(*this, "SLELINK", ""); }

// ---- in/out entry -------------------------------------------------------------------------------

DWGXMANINOUTWIN::DWGXMANINOUTWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "DWGXMANINOUTWIN", calledByCad) {
    // The partner control has to be an OYTREEVIEW, the type under which the dialog's methods fetch
    // it later.
    adopt<app::OYTREEVIEW>("TVPARTNER");
}

// partners points to the caller's owning pointer, not to the tree, and may be null. It must stay
// valid while the dialog lives.
DWGXMANINOUTDIALOG::DWGXMANINOUTDIALOG(QWidget* owner, bool calledByCad, OXDWGINOUTPTR entry,
                                       std::unique_ptr<classification::OYOBS>* partners)
    : DWGXMANINOUTWIN(owner, calledByCad), _XOINOUT(std::move(entry)), partners_(partners) {
    setClassName("DWGXMANINOUTDIALOG");
    setErrorLine(control("ERRMSG"));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    INIT();
}

// Rebuilds the whole view and selects the partner with the given key. Without a tree the view
// still gets a single "<ohne>" entry, so that no partner remains a possible choice.
void DWGXMANINOUTDIALOG::partnersToView(const std::string& selectKey) {
    auto& tv = get<app::OYTREEVIEW>("TVPARTNER");
    tv.deleteAll();
    classification::TvFillOptions opt;
    opt.addOhne = true;
    classification::OYOBS* tree = partners_ ? partners_->get() : nullptr;
    if (tree) {
        classification::TvSelection sel = 0;
        // sel stays 0 when the key is not in the tree; the selection is then made further down.
        if (auto ob = tree->SEEKOB(selectKey)) sel = ob;
        classification::OBS2TV(*tree, tv, sel, opt);
    } else {
        gui::TreeViewItem ohne;
        ohne.name = classification::kNoItemKey;
        ohne.text = app::_T("<ohne>");
        tv.addItem("", ohne);
    }
    // SEEKOB is asked again because an unknown key must end up on the first visible item, just as
    // an empty key or the no-partner key does.
    if (selectKey.empty() || selectKey == classification::kNoItemKey || !tree || !tree->SEEKOB(selectKey)) {
        // No partner, or one the tree no longer holds: the first item.
        const auto items = tv.visibleItems();
        if (!items.empty()) tv.selectItem(items.front());
    }
}

// Returns the trimmed _XCOZ of the selected item. No selection, or an entry without an item behind
// it such as "<ohne>", gives kNoItemKey, so the result can go straight into _XCWHO.
std::string DWGXMANINOUTDIALOG::selectedPartner() const {
    const auto& tv = get<app::OYTREEVIEW>("TVPARTNER");
    const std::string name = tv.selectedItem();
    const gui::TreeViewItem* entry = name.empty() ? nullptr : tv.itemRef(name);
    if (!entry) return classification::kNoItemKey;
    auto ob = classification::itemOfEntry(*entry);
    return ob ? common::trimSpaces(ob->_XCOZ) : std::string(classification::kNoItemKey);
}

void DWGXMANINOUTDIALOG::INIT() {
    TRANSLATE();
    const OXDWGINOUT& e = *_XOINOUT;
    auto& cb = get<gui::ComboBox>("CBINOUT");
    cb.clear();
    // The visible texts are translated, while the values "F" and "T" stay fixed. PBOK compares
    // with "T", so both places must use the same values.
    cb.addItem(app::_T("Eingang"), "F");
    cb.addItem(app::_T("Ausgang"), "T");
    cb.selectValue(e._XLOUT ? "T" : "F");
    partnersToView(common::trimSpaces(e._XCWHO));
    setEdit(*this, "SLEINDEX", e._XCINDEX);
    setEdit(*this, "SLESTATUS", e._XCSTATUS);
    setEdit(*this, "SLEBY", e._XCBY);
    setDate(*this, "BYDATE", e._XDBYDATE);
    setEdit(*this, "SLENOTE", e._XCNOTE);
    setEdit(*this, "SLELINK", e._XCLINK);
    CLEARERRMSG();
}

bool DWGXMANINOUTDIALOG::CHECKLINK() { return checkLinkIn(*this); }

// Follows the same order as the index dialog: check first, then store everything. The direction is
// true for "T", and the partner is stored by its key, not by its displayed text.
void DWGXMANINOUTDIALOG::PBOK() {
    if (common::trimSpaces(editText(*this, "SLEINDEX")).empty()) {
        ERRMSG("Kein Index angegeben.");
        return;
    }
    if (!CHECKLINK()) return;
    OXDWGINOUT& e = *_XOINOUT;
    e._XCINDEX = common::trimSpaces(editText(*this, "SLEINDEX"));
    e._XCSTATUS = common::trimSpaces(editText(*this, "SLESTATUS"));
    e._XCBY = common::trimSpaces(editText(*this, "SLEBY"));
    e._XDBYDATE = dateOf(*this, "BYDATE");
    e._XLOUT = get<gui::ComboBox>("CBINOUT").currentValue() == "T";
    e._XCNOTE = common::trimSpaces(editText(*this, "SLENOTE"));
    e._XCLINK = common::trimSpaces(editText(*this, "SLELINK"));
    e._XCWHO = selectedPartner();
    ENDDIALOG(0);
}

void DWGXMANINOUTDIALOG::PBBROWSE() {
    browseLink(*this, checkLinkMessage(common::trimSpaces(editText(*this, "SLELINK"))).empty());
    CHECKLINK();
}

void DWGXMANINOUTDIALOG::PBDEL() { setEdit(*this, "SLELINK", ""); }

// Opens the structure dialog on the partner tree, starting at the selected partner, and takes over
// the choice made there. Without a tree it does nothing.
void DWGXMANINOUTDIALOG::PBSTRUCT() {
    classification::OYOBS* tree = partners_ ? partners_->get() : nullptr;
    if (tree) tree->CLEARNOTIFICATIONS();
    // The key is remembered as a string, so it still serves to find the partner again after the
    // tree has been edited.
    const std::string before = selectedPartner();
    if (!tree) return;
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->tree = tree;
    request->start = tree->SEEKOB(before);
    // An empty outcome means there is no result to evaluate, so view and selection stay as they
    // are.
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", handle(*this), {Value(request)});
    if (!outcome) return;
    if (outcome->status != 0) {
        // Cancelled: the explorer may have changed the tree; read it again.
        if (partners_) *partners_ = drawingGroupTree(2);
        return;
    }
    // The former partner is kept unless the dialog returns a non-blank "OZ".
    std::string chosen = before;
    if (auto it = outcome->results.find("OZ");
        it != outcome->results.end() && !common::trimSpaces(it->second.textOr()).empty())
        chosen = common::trimSpaces(it->second.textOr());
    // The tree may have been edited, so the view is filled anew instead of just moving the
    // selection. If the chosen key no longer exists, the first item is selected.
    partnersToView(chosen);
}

}  // namespace tamo::drawings
