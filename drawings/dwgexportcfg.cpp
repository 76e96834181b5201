// Saved layer mappings of the drawing export: "EXPDWG.DBF" in the master
// data, one record per mapping under the configuration's description. There
// is no key: every look-up reads the table through.
#include "drawings/dwgexportcfg.h"

#include <QDialog>
#include <algorithm>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::drawings {

namespace {

// These texts reach the user through refusal(), which hands one back for PBOK to show on the error
// line.
constexpr const char* kExpDwgInvalid = "Ungültige Beschreibung.";
constexpr const char* kExpDwgUsed = "Diese Bezeichnung wird bereits verwendet.";
constexpr const char* kExpDwgDescrTooLong = "Die Bezeichnung ist länger als 40 Zeichen.";
constexpr const char* kExpDwgLayerTooLong = "Ein Layername ist länger als 80 Zeichen.";

// Compares whole strings byte for byte, so "Plan" and "plan" count as two descriptions. The
// callers trim before asking; an untrimmed text would not match.
bool expDwgContains(const common::StringArray& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

std::string expDwgTablePath() {
    const app::OYSETUP* s = app::appObject();
    return (s ? s->CSOFT2() : std::string()) + "/EXPDWG.DBF";
}

// The table has to exist before its structure can be checked, hence the order. A negative result
// of CHECKDBFSTRUCTURE counts as failure, zero and above as success.
bool prepareExpDwgTable() {
    if (!data::CHECK_EXPDWG()) return false;
    return data::CHECKDBFSTRUCTURE(expDwgTablePath(), {{"LSOURCE", 'C', 80, 0}, {"LTARGET", 'C', 80, 0}}) >= 0;
}

// The list is emptied before the open, so a failed call never leaves descriptions of an earlier
// one behind. Here the table is opened with true as third argument, while the writing methods pass
// false for exclusive use.
bool GETLAYERCFGS(common::StringArray& cfgs) {
    cfgs.clear();
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(expDwgTablePath(), "", true, db)) return false;
    for (db->goTop(); !db->eof(); db->skip()) {
        // A configuration with five mappings has five records with the same DESCR. The first one
        // adds the description and the other four find it already listed.
        const std::string d = common::trimSpaces(db->getString("DESCR"));
        if (!expDwgContains(cfgs, d)) cfgs.push_back(d);
    }
    app::CLOSEDB(db.get());
    std::sort(cfgs.begin(), cfgs.end());
    return true;
}

EXPORTDWGSAVECFGWIN::EXPORTDWGSAVECFGWIN(QWidget* owner, bool rename) : _OXBASEDIALOG(owner, "ExportDWGSaveCFGWIN") {
    setCaption(rename ? "Layerzuordnung umbennenen" : "Layerzuordnung speichern");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
}

// Save mode: export_ is set and load_ stays null. The source is kept as a pointer, so it must
// outlive the dialog.
EXPORTDWGSAVECFGDIALOG::EXPORTDWGSAVECFGDIALOG(QWidget* owner, EXPORTDWGCFGSOURCE& source)
    : EXPORTDWGSAVECFGWIN(owner, false), export_(&source) {
    setClassName("EXPORTDWGSAVECFGDIALOG");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Rename mode: load_ is set and export_ stays null, so code that uses either pointer has to test
// rename_ first. The field starts with the old description.
EXPORTDWGSAVECFGDIALOG::EXPORTDWGSAVECFGDIALOG(EXPORTDWGLOADCFGDIALOG& owner, const std::string& oldDescr)
    : EXPORTDWGSAVECFGWIN(owner.window(), true), rename_(true), old_(oldDescr), load_(&owner) {
    setClassName("EXPORTDWGSAVECFGDIALOG");
    get<gui::Edit>("SLEDESCR").setText(oldDescr);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// The checks run in order and the first that fails supplies the message. The limits are inclusive:
// a description of length 40 passes, one of 41 is refused.
std::string EXPORTDWGSAVECFGDIALOG::refusal(const std::string& descr, const common::StringArray& used) const {
    if (descr.empty()) return kExpDwgInvalid;
    // A description or layer name too long for its field is refused, never cut.
    if (cp::utf8Length(descr) > kExpDwgDescrWidth) return kExpDwgDescrTooLong;
    // When renaming, the unchanged old description is itself in the used list and must still be
    // accepted. Any other listed description is refused, since its records would merge with the
    // renamed ones and could no longer be told apart.
    if (!(rename_ && descr == old_) && expDwgContains(used, descr)) return kExpDwgUsed;
    // Renaming leaves the layer fields alone, and export_ is null in that mode, so the widths are
    // checked just when saving.
    if (!rename_) {
        for (const auto& m : export_->EXPORTLAYERS())
            if (cp::utf8Length(m.source) > kExpDwgLayerWidth || cp::utf8Length(m.target) > kExpDwgLayerWidth)
                return kExpDwgLayerTooLong;
    }
    return {};
}

void EXPORTDWGSAVECFGDIALOG::PBOK() {
    const std::string descr = common::trimSpaces(get<gui::Edit>("SLEDESCR").text());
    // The used descriptions come from whichever partner this mode has. descr is already trimmed
    // here, as the stored descriptions are when they are read.
    const std::string why = refusal(descr, rename_ ? load_->descriptions() : export_->CFGS());
    if (!why.empty()) {
        ERRMSG(why);
        control("SLEDESCR")->setFocus();
        return;
    }
    CLEARERRMSG();
    // After a failed write the dialog stays open with its input, so the user can try again or
    // cancel.
    if (!(rename_ ? rename(descr) : store(descr))) return;
    ENDDIALOG(0);
}

// Writes one record per mapping, repeating the description in each. An empty mapping list writes
// no record, so the description would not turn up in GETLAYERCFGS afterwards.
bool EXPORTDWGSAVECFGDIALOG::store(const std::string& descr) {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(expDwgTablePath(), "", false, db)) return false;
    bool ok = true;
    for (const auto& m : export_->EXPORTLAYERS()) {
        ok = db->PUTDATA({{std::string("DESCR"), Value(descr)},
                          {std::string("LSOURCE"), Value(m.source)},
                          {std::string("LTARGET"), Value(m.target)}},
                         true);
        if (!ok) break;
    }
    // commit() stands on the left so that it also runs when a PUTDATA has failed; && ok then keeps
    // the earlier failure in the result.
    ok = db->commit() && ok;
    app::CLOSEDB(db.get());
    if (!ok) app::NOTSAVED(app::handleOf(window()), expDwgTablePath());
    return ok;
}

// Works on the load dialog's open table instead of opening its own, because that dialog holds the
// file exclusively. _XCDESCR is set before anything is written, so the caller must look at _XSIRC
// before relying on it.
bool EXPORTDWGSAVECFGDIALOG::rename(const std::string& descr) {
    _XCDESCR = descr;
    if (descr == old_) return true;
    app::OXDBSERVER* db = load_->EXPDWGDBF();
    if (!db) return false;
    bool ok = true;
    // The description is spread over several records, so the pass goes on after a match. The table
    // is read without a key, so changing DESCR does not move a record within the pass.
    for (db->goTop(); ok && !db->eof(); db->skip())
        if (common::trimSpaces(db->getString("DESCR")) == old_) ok = db->putString("DESCR", descr) && db->commit();
    if (!ok) app::NOTSAVED(app::handleOf(window()), expDwgTablePath());
    return ok;
}

EXPORTDWGLOADCFGWIN::EXPORTDWGLOADCFGWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ExportDWGLoadCFGWIN") {
    setCaption("Layerzuordnung editieren, laden");
}

// cfgs is expected to be the sorted list from the table; the dialog then keeps its own copy in
// step with its renames and deletions.
EXPORTDWGLOADCFGDIALOG::EXPORTDWGLOADCFGDIALOG(QWidget* owner, const common::StringArray& cfgs)
    : EXPORTDWGLOADCFGWIN(owner), descrs_(cfgs) {
    setClassName("EXPORTDWGLOADCFGDIALOG");
    // The early return leaves the list empty and the buttons unconnected. The caller has to test
    // _XSIRC before showing the dialog.
    if (!app::OOPEN_DBF(expDwgTablePath(), "", false, db_)) {
        _XSIRC = -1;
        return;
    }
    fill(descrs_.empty() ? std::string() : descrs_.front());
    on("PBLOAD", gui::Event::Clicked, [this] { PBLOAD(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("LBCFGS", gui::Event::DoubleClicked, [this] { PBLOAD(); });
}

EXPORTDWGLOADCFGDIALOG::~EXPORTDWGLOADCFGDIALOG() { CLEANUP(); }

// Can be called repeatedly: the reset makes a second call, such as the one from the destructor,
// return at once.
void EXPORTDWGLOADCFGDIALOG::CLEANUP() {
    if (!db_) return;
    app::CLOSEDB(db_.get());
    db_.reset();
}

// List positions count from 1 and 0 means no selection, which comes back as an empty string. The
// button methods take that as nothing to do.
std::string EXPORTDWGLOADCFGDIALOG::selected() const {
    const auto& lb = get<gui::ListBox>("LBCFGS");
    const int no = lb.currentItemNo();
    return no > 0 ? lb.itemText(no) : std::string();
}

// Rebuilds the list box from descrs_, which must already be sorted. A text that is not found
// leaves the selection unset here.
void EXPORTDWGLOADCFGDIALOG::fill(const std::string& select) {
    auto& lb = get<gui::ListBox>("LBCFGS");
    lb.clear();
    for (const auto& d : descrs_) lb.addItem(d);
    const int no = lb.findText(select);
    if (no > 0) lb.setCurrentItemNo(no);
    MODECONTROLS();
}

void EXPORTDWGLOADCFGDIALOG::MODECONTROLS() {
    const bool any = !descrs_.empty();
    for (const char* b : {"PBLOAD", "PBEDIT", "PBDEL"}) control(b)->setEnabled(any);
}

// The mappings are collected in table order and handed over in _XACFG, with 0 as the dialog's
// result. The table stays open until CLEANUP.
void EXPORTDWGLOADCFGDIALOG::PBLOAD() {
    const std::string descr = selected();
    if (descr.empty() || !db_) return;
    _XACFG.clear();
    for (db_->goTop(); !db_->eof(); db_->skip())
        if (common::trimSpaces(db_->getString("DESCR")) == descr)
            _XACFG.push_back(
                {common::trimSpaces(db_->getString("LSOURCE")), common::trimSpaces(db_->getString("LTARGET"))});
    ENDDIALOG(0);
}

void EXPORTDWGLOADCFGDIALOG::PBEDIT() {
    const std::string descr = selected();
    if (descr.empty()) return;
    EXPORTDWGSAVECFGDIALOG edit(*this, descr);
    edit.SHOW();
    // A result other than 0 means nothing was renamed as a whole, and an equal description means
    // nothing changed; either way the list stays as it is.
    if (edit._XSIRC != 0 || edit._XCDESCR == descr) return;
    // Repeats in memory what the rename did in the table, then sorts again: renaming "A" to "X" in
    // A, B, C gives B, C, X.
    std::replace(descrs_.begin(), descrs_.end(), descr, edit._XCDESCR);
    std::sort(descrs_.begin(), descrs_.end());
    fill(edit._XCDESCR);
}

// Deletes every record of the selected description. The question has No as its default button, and
// the list is changed after the table work has succeeded.
void EXPORTDWGLOADCFGDIALOG::PBDEL() {
    const std::string descr = selected();
    if (descr.empty() || !db_) return;
    const auto answer = app::MBOX(app::handleOf(window()), "Wollen Sie diese Layerzuordnung wirlich löschen ?",
                                  "Anfrage",
                                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL | gui::MB_ICONQUESTION);
    if (answer != gui::IDYES) return;
    bool ok = true;
    for (db_->goTop(); ok && !db_->eof(); db_->skip())
        if (common::trimSpaces(db_->getString("DESCR")) == descr) ok = db_->deleteRecord();
    // Deleted records are only marked in a DBF file; pack() removes them physically, which needs
    // the exclusive open made in the constructor.
    ok = ok && db_->commit() && db_->pack();
    if (!ok) {
        app::NOTSAVED(app::handleOf(window()), expDwgTablePath());
        return;
    }
    auto& lb = get<gui::ListBox>("LBCFGS");
    // The position is taken before the entry goes, as it is needed both to delete it and to choose
    // the next selection.
    const int no = lb.currentItemNo();
    descrs_.erase(std::find(descrs_.begin(), descrs_.end(), descr));
    (void)lb.deleteItem(no);
    // Selects the entry above the deleted one: deleting number 3 selects 2, and deleting number 1
    // selects the new first entry.
    if (!descrs_.empty()) lb.setCurrentItemNo(std::max(1, no - 1));
    MODECONTROLS();
}

EXPORTDWGNOTFOUNDWIN::EXPORTDWGNOTFOUNDWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ExportDWGNotFoundWIN") {
    setCaption("Hinweis");
    for (const char* t : {"FIXEDTEXT1", "FIXEDTEXT2", "FIXEDTEXT3"}) get<gui::FixedText>(t).setErrorLineStyle();
}

// The first entry is selected when there is one; an empty list is left without a selection.
EXPORTDWGNOTFOUNDDIALOG::EXPORTDWGNOTFOUNDDIALOG(QWidget* owner, const common::StringArray& layers)
    : EXPORTDWGNOTFOUNDWIN(owner) {
    setClassName("EXPORTDWGNOTFOUNDDIALOG");
    auto& lb = get<gui::ListBox>("LBNOTFOUND");
    for (const auto& l : layers) lb.addItem(l);
    if (!layers.empty()) lb.setCurrentItemNo(1);
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
}

}  // namespace tamo::drawings
