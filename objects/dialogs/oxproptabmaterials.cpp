/*
 * Keeps a symbol's list of tender positions with quantities as groups of three properties on the
 * symbol entry: key, short text and quantity. OPENLV opens the tables and the OZ mask of the base
 * revision, which SHOWDATA and the position picker need. The list rows hold the properties
 * themselves, so edits write through them and SHOWDATA then rebuilds the list. Changes stay in
 * memory until SAVEALL; only the choice of base revision is written at once.
 */
#include "objects/dialogs/oxproptabmaterials.h"

#include <utility>

#include <QCursor>
#include <QDialog>
#include <QWidget>
#include <algorithm>
#include <any>
#include <cstdio>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "tender/lvlink.h"

#include <fmt/format.h>
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "tender/editor/lvpick.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"

namespace tamo::objects {

namespace {

constexpr int kMaterialCharPx = 8;
// The first row uses this ID and the two after it, the second row the next three, and so on
// without gaps. Display, adding and deleting all rely on this.
constexpr int kMaterialFirst = OXI::KPROPMSPECS;

// Accepts decimal digits only: "1003" gives 1003, while "10a" and an empty tag give -1. As -1 is
// below kMaterialFirst, such tags never count as materials.
int materialTagNumber(const std::string& tag) {
    int n = 0;
    for (char c : tag) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return tag.empty() ? -1 : n;
}

// The pointer form of any_cast gives null for a value of another type instead of throwing, so a
// missing column and a foreign value both end in null.
OXIPROPPTR materialPropOf(const gui::ListViewItem& item, const char* column) {
    if (const std::any* v = item.columnValue(column))
        if (const auto* p = std::any_cast<OXIPROPPTR>(v)) return *p;
    return nullptr;
}

}  // namespace

// One decimal place, with the padding cut off: 2 becomes "2.0" and 12.34 becomes "12.3".
std::string materialQuantityText(double quantity) { return common::trimSpaces(fmt::format("{:5.1f}", quantity)); }

// ---- quantity dialog

MSPTABLVMENGEDIALOG::MSPTABLVMENGEDIALOG(QWidget* owner, double quantity, const std::string& resource)
    : MSPTABLVMENGEWIN(owner, resource) {
    setClassName("MSPTABLVMENGEDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    get<gui::Edit>("SLEMENGE").setText(materialQuantityText(quantity));
    // Centred where the user clicked.
    if (QWidget* w = window()) {
        // Half the size is taken off the cursor position: with the cursor at x 500 and a width of
        // 200 the left edge goes to 400.
        const QPoint at = QCursor::pos();
        w->move(at.x() - w->width() / 2, at.y() - w->height() / 2);
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// On bad input the dialog stays open, with the message shown and the focus back in the field.
bool MSPTABLVMENGEDIALOG::CHECKINPUT() {
    if (app::CHECK_REAL_INPUT(get<gui::Edit>("SLEMENGE").text(), 0, 999.9, true, false)) return true;
    ERRMSG(app::_T("Ungültiger Wert für Menge (0-999.9)."), true);
    control("SLEMENGE")->setFocus();
    return false;
}

void MSPTABLVMENGEDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    // The number is set before the dialog ends, because the caller reads _XFMENGE after SHOW when
    // the status is 0.
    _XFMENGE = app::textToNumber(get<gui::Edit>("SLEMENGE").text());
    ENDDIALOG(0);
}

// ---- the tab

OXPROPTABMSPECDIALOG::OXPROPTABMSPECDIALOG(OXPROPDIALOG& owner) : OXPROPTABMSPECWIN(owner) {
    setClassName("OXPROPTABMSPECDIALOG");
    auto& list = adopt<app::OXLV>("LVSPECS");
    list.setGridLines(true);
    // Wide enough for an OZ with its LB/UB code.
    list.addColumn({"LV_OZ", app::_T("OZ"), 15 * kMaterialCharPx, 0});
    list.addColumn({"LV_KURZTEXT", app::_T("Kurztext"), 25 * kMaterialCharPx, 0});
    list.addColumn({"LV_MENGE", app::_T("Menge"), 6 * kMaterialCharPx, 1});
    control("PBCOPY")->setTooltip(app::_T("Kopieren in die Zwischenablege"));
    control("PBCUT")->setTooltip(app::_T("Aussschneiden und in die Zwischenablage kopieren"));
    control("PBPASTE")->setTooltip(app::_T("Einfügen aus der Zwischenablege"));
    control("PBQS")->hide();
    baseRev_ = static_cast<std::int16_t>(tender::LVLINKGETBASELV());
    // Has to run before the first SHOWDATA, which needs the mask and the tables. A failure is not
    // reported here; it sets baseRev_ to 0 and the tab then shows itself blank.
    OPENLV();

    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBMENGE", gui::Event::Clicked, [this] { PBMENGE(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBCOPY", gui::Event::Clicked, [this] { PBCOPY(); });
    on("PBCUT", gui::Event::Clicked, [this] { PBCUT(); });
    on("PBPASTE", gui::Event::Clicked, [this] { PBPASTE(); });
    on("PBBASELV", gui::Event::Clicked, [this] { PBBASELV(); });
    on("PBCOPYPROJECT", gui::Event::Clicked, [this] { PBCOPYPROJECT(); });
    on("LVSPECS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVSPECS"); });
}

OXPROPTABMSPECDIALOG::~OXPROPTABMSPECDIALOG() = default;

// Opens project data, OZ mask and tables in that order, as each step needs the one before. Any
// failure sets baseRev_ to 0, the one sign by which SHOWDATA knows that there is no usable
// revision.
bool OXPROPTABMSPECDIALOG::OPENLV() {
    if (baseRev_ <= 0) return false;
    // The tables are dropped before the mask because they were built with a reference to it.
    tables_.reset();
    mask_.reset();
    // A copy: opening the tables may change the current project.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string dir = app::currentProjectDirectory();
    pa_ = tender::KXGETPA(window(), fs::join(dir, tender::GETKXSET()).string(), false, false);
    if (!pa_) {
        baseRev_ = 0;
        return false;
    }
    mask_ = std::make_unique<classification::OZMASKE>(pa_->_XCOZMASKE);
    if (mask_->_XSIRC != 0) {
        baseRev_ = 0;
        return false;
    }
    tables_.emplace(dir, baseRev_, *mask_, *pa_, tender::RevisionPositionsMode{.outputMode = true});
    if (!tables_->open({tender::RevisionTable::Titles, tender::RevisionTable::Positions})) {
        baseRev_ = 0;
        return false;
    }
    return true;
}

// Gives a borrowed pointer to the cargo of the current symbol, or null if there is no symbol or no
// cargo. It is fetched anew in each method, since the current symbol can change between calls.
OXIOBJECT* OXPROPTABMSPECDIALOG::currentEntry() const {
    SymbolRecordPtr sym = owner().OCURRENTSYM();
    return sym ? sym->_XUCARGO.get() : nullptr;
}

// Rebuilds the list from the entry's properties and selects a row. Zero or less selects the last
// row, which is where new and pasted rows appear; a number past the end is cut back, so 5 of 3
// rows selects row 3. An empty list gets no selection.
bool OXPROPTABMSPECDIALOG::SHOWDATA(int row) {
    OXIOBJECT* object = currentEntry();
    // Without a current symbol entry the tab blanks, as without a base revision.
    if (baseRev_ <= 0 || !OLV() || !object) {
        BLANKDATA();
        return false;
    }
    auto& list = get<gui::ListView>("LVSPECS");
    list.enable();
    control("PBNEW")->enable();
    list.deleteAll();
    // The triples end at the first missing key.
    for (int id = kMaterialFirst;; id += 3) {
        OXIPROPPTR key = object->GETPROP(id);
        if (!key) break;
        OXIPROPPTR text = object->GETPROP(id + 1);
        OXIPROPPTR quantity = object->GETPROP(id + 2);
        gui::ListViewItem item;
        // The mask leaves the parts of the key in its own fields, so the next line has to read
        // them before the mask analyses anything else.
        mask_->ANALYZEKEYBOARDINPUT(key->_XCVALUE);
        item.texts["LV_OZ"] = mask_->OZINTERN2DSP(mask_->_XCKI_OZ, mask_->_XCKI_LBUB, mask_->_XCKI_UPOS);
        // The property itself goes into the row along with its text. PBEDIT, PBMENGE and
        // deleteRows get from a row number back to the stored value this way.
        item.values["LV_OZ"] = key;
        item.texts["LV_KURZTEXT"] = text ? text->_XCVALUE : std::string();
        item.values["LV_KURZTEXT"] = text;
        item.texts["LV_MENGE"] = quantity ? quantity->_XCVALUE : std::string();
        item.values["LV_MENGE"] = quantity;
        list.addItem(item);
    }
    const int current = row > 0 ? std::min(row, list.itemCount()) : list.itemCount();
    if (current != 0) list.setCurrentItemNo(current);
    SETSELECTED();
    MODECONTROLS();
    return true;
}

void OXPROPTABMSPECDIALOG::BLANKDATA() {
    auto& list = get<gui::ListView>("LVSPECS");
    list.deleteAll();
    list.disable();
    // With no rows selected, the handlers that work on rows return at once.
    selected_.clear();
    for (const char* c : {"PBNEW", "PBEDIT", "PBDEL", "PBMENGE"}) control(c)->disable();
    control("PBQS")->hide();
    // Without a current entry there is nothing to cut, copy or paste into.
    if (!currentEntry())
        for (const char* c : {"PBCOPY", "PBCUT", "PBPASTE"}) control(c)->disable();
}

void OXPROPTABMSPECDIALOG::SETSELECTED() { selected_ = get<gui::ListView>("LVSPECS").selectedItems(); }

void OXPROPTABMSPECDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

// Editing and changing the quantity need exactly one row; deleting, copying and cutting need at
// least one. Pasting depends only on an entry and a filled clipboard, not on the list being
// enabled.
void OXPROPTABMSPECDIALOG::MODECONTROLS() {
    const bool shown = get<gui::ListView>("LVSPECS").isEnabled() && currentEntry();
    control("PBMENGE")->setEnabled(shown && selected_.size() == 1);
    control("PBEDIT")->setEnabled(shown && selected_.size() == 1);
    for (const char* c : {"PBDEL", "PBCOPY", "PBCUT"}) control(c)->setEnabled(shown && !selected_.empty());
    control("PBPASTE")->setEnabled(currentEntry() && !clipboard_.empty());
}

// Returns key, text and quantity in this order. Missing properties are null, and an unknown row
// number gives three nulls, so callers test each one before use.
OXPROPTABMSPECDIALOG::Row OXPROPTABMSPECDIALOG::rowProps(int no) const {
    const gui::ListViewItem* item = get<gui::ListView>("LVSPECS").itemRef(no);
    if (!item) return {};
    return {materialPropOf(*item, "LV_OZ"), materialPropOf(*item, "LV_KURZTEXT"), materialPropOf(*item, "LV_MENGE")};
}

// A last tag below the material range, or one that is not a number, starts the list at
// kMaterialFirst. Otherwise the next ID follows: after two full rows the last tag is
// kMaterialFirst + 5 and the new row starts at + 6.
int OXPROPTABMSPECDIALOG::nextFreeId() const {
    const OXIOBJECT* object = currentEntry();
    const int last = object ? materialTagNumber(object->GETLASTPROPTAG()) : -1;
    return last < kMaterialFirst ? kMaterialFirst : last + 1;
}

// Builds the stored key from a picked position. The picker answers with the external OZ, while the
// key holds the internal one, hence the conversion. It uses the mask, so callers first make sure
// that the revision is open.
std::string OXPROPTABMSPECDIALOG::keyOf(const std::string& externalOz, const std::string& lbub,
                                        const std::string& upos) const {
    // The LB/UB code goes in as the picker gives it (five characters): the
    // key then reads back to the same position.
    return mask_->BUILDKEYBOARDSTRING(mask_->OZEXTERN2INTERN(externalOz), lbub, upos);
}

namespace {

// A static inside the function is created on first use, so a rule can be installed at any point
// during start-up. All tabs share this one rule.
MaterialSeekText& materialSeekSlot() {
    static MaterialSeekText rule;
    return rule;
}

}  // namespace

// Replaces the earlier rule. With an empty rule, PBNEW passes an empty seek text to the picker.
void setMaterialSeekText(MaterialSeekText rule) { materialSeekSlot() = std::move(rule); }

bool OXPROPTABMSPECDIALOG::pick(const std::string& oz, const std::string& lbub, const std::string& upos,
                                const std::vector<std::string>& filter, std::array<std::string, 4>& answer,
                                const std::string& seekText) {
    // Empty codes are passed as blanks of fixed width, five for LB/UB and three for the
    // sub-position.
    tender::KXLVPICKDIALOG dlg(window(), false, {OLV(), OTITEL(), mask_.get()}, oz,
                               lbub.empty() ? std::string(5, ' ') : lbub, upos.empty() ? std::string(3, ' ') : upos,
                               false, filter, false, seekText);
    // A status of -1 straight after construction means that there is nothing to show, so SHOW is
    // skipped.
    if (dlg._XSIRC == -1) return false;
    dlg.SHOW();
    if (dlg._XSIRC != 0) return false;
    // The answer and the remembered position change only after a confirmed choice. PBNEW starts
    // the next search from that position, also when it was picked through PBEDIT.
    answer = {dlg._XCOZ, dlg._XCLBUB, dlg._XCUPOS, dlg._XCKURZTEXT};
    lastOz_ = dlg._XCOZ;
    lastLbub_ = dlg._XCLBUB;
    lastUpos_ = dlg._XCUPOS;
    return true;
}

void OXPROPTABMSPECDIALOG::PBNEW() {
    OXIOBJECT* object = currentEntry();
    if (!object || !OLV() || !control("PBNEW")->isEnabled()) return;
    std::array<std::string, 4> a;
    // The seek text starts as the installed rule gives it for this entry.
    const MaterialSeekText& rule = materialSeekSlot();
    if (!pick(lastOz_, lastLbub_, lastUpos_, {}, a, rule ? rule(*object) : std::string())) return;
    // The ID is taken once before writing, since the first SETPROPVALUE already changes which tag
    // is the last.
    const int id = nextFreeId();
    object->SETPROPVALUE(id, keyOf(a[0], a[1], a[2]));
    object->SETPROPVALUE(id + 1, a[3]);
    // A new position starts with quantity one, in the form that materialQuantityText produces.
    object->SETPROPVALUE(id + 2, "1.0");
    SHOWDATA();
}

// Swaps the position of one row and keeps its quantity and its place in the list. The new key and
// text are written straight into the row's properties.
void OXPROPTABMSPECDIALOG::PBEDIT() {
    if (!currentEntry() || !OLV() || selected_.size() != 1) return;
    const int row = selected_.front();
    Row props = rowProps(row);
    if (!props[0]) return;
    mask_->ANALYZEKEYBOARDINPUT(props[0]->_XCVALUE);
    // The parts are copied out of the mask before the picker opens, because the picker is given
    // the same mask.
    const std::string oz = mask_->OZINTERN2EXTERN(mask_->_XCKI_OZ);
    const std::string lbub = mask_->_XCKI_LBUB, upos = mask_->_XCKI_UPOS;
    std::array<std::string, 4> a;
    if (!pick(oz, lbub, upos, {"H"}, a)) return;
    props[0]->_XCVALUE = keyOf(a[0], a[1], a[2]);
    if (props[1]) props[1]->_XCVALUE = a[3];
    SHOWDATA(row);
}

// Changes the quantity property in place, rounded to one decimal place. A row without a quantity
// property is left alone.
void OXPROPTABMSPECDIALOG::PBMENGE() {
    if (!currentEntry() || selected_.size() != 1) return;
    const int row = selected_.front();
    Row props = rowProps(row);
    if (!props[2]) return;
    MSPTABLVMENGEDIALOG dlg(window(), app::textToNumber(props[2]->_XCVALUE));
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    props[2]->_XCVALUE = materialQuantityText(dlg._XFMENGE);
    SHOWDATA(row);
}

// Deletes all the rows' properties first and renumbers afterwards; renumbering in between would
// change the tags by which the remaining rows are deleted. Example: if the second of three rows
// goes, the third moves from kMaterialFirst + 6 to + 8 down to + 3 to + 5. Without this SHOWDATA
// would stop at the gap.
void OXPROPTABMSPECDIALOG::deleteRows(const std::vector<int>& rows) {
    OXIOBJECT* object = currentEntry();
    if (!object || rows.empty()) return;
    for (int no : rows)
        for (const OXIPROPPTR& p : rowProps(no))
            if (p) object->DELPROP(p->_XCTAG);
    // The triples close up from 1000 again.
    int next = kMaterialFirst;
    for (const OXIPROPPTR& p : object->_XAPROPS)
        if (materialTagNumber(p->_XCTAG) >= kMaterialFirst) p->_XCTAG = OXI::CVTAG(next++);
}

void OXPROPTABMSPECDIALOG::PBDEL() {
    if (!currentEntry() || selected_.empty()) return;
    // Taken before the deletion, because SHOWDATA replaces the selection. Deleting from row 4 on
    // selects row 3; deleting row 1 selects the new row 1.
    const int first = selected_.front();
    deleteRows(selected_);
    SHOWDATA(std::max(1, first - 1));
}

void OXPROPTABMSPECDIALOG::PBCOPY() {
    if (!currentEntry() || selected_.empty()) return;
    clipboard_.clear();
    // The clipboard belongs to the tab, not to the entry, so rows copied on one symbol can be
    // pasted on another.
    for (int no : selected_) clipboard_.push_back(rowProps(no));
    MODECONTROLS();
}

void OXPROPTABMSPECDIALOG::PBCUT() {
    if (!currentEntry() || selected_.empty()) return;
    // Has to come before the deletion, since the rows are read from the list and from properties
    // that are about to leave the entry.
    PBCOPY();
    const int first = selected_.front();
    deleteRows(selected_);
    SHOWDATA(std::max(1, first - 1));
}

// Appends the copied rows behind the existing ones. Each row writes all three properties, with an
// empty text for a missing one, so the steps of three stay intact.
void OXPROPTABMSPECDIALOG::PBPASTE() {
    OXIOBJECT* object = currentEntry();
    if (!object || clipboard_.empty()) return;
    int id = nextFreeId();
    for (const Row& r : clipboard_) {
        for (int k = 0; k < 3; ++k) object->SETPROPVALUE(id + k, r[k] ? r[k]->_XCVALUE : std::string());
        id += 3;
    }
    SHOWDATA();
}

void OXPROPTABMSPECDIALOG::PBBASELV() {
    const int n = tender::LVLINKGETBASELV();
    std::vector<Value> args{Value(false), Value(true)};
    // The current revision is passed on only if there is one; with 0 the argument is left out.
    if (n != 0) args.emplace_back(n);
    const auto outcome = app::showLaterDialog("KXMANDIALOG", app::handleOf(window()), args);
    if (!outcome || outcome->status != 0) return;
    const auto rev = outcome->results.find("_XSIBASELV");
    // Without a revision in the results nothing is changed. A revision of 0 is accepted: OPENLV
    // then opens nothing and the tab goes blank.
    if (rev == outcome->results.end()) return;
    const auto descr = outcome->results.find("_XCBASELVDESCR");
    const int revision = static_cast<int>(rev->second.numberOr(0));
    // A project setting: written now, whatever becomes of the dialog.
    tender::LVLINKSETBASELV(std::to_string(revision),
                            descr != outcome->results.end() ? descr->second.textOr() : std::string());
    baseRev_ = static_cast<std::int16_t>(revision);
    OPENLV();
    SHOWDATA();
}

// Takes over material lists from another drawing database. The file has to pass three tests, its
// ending, opening as a table and opening as a document, and each failure shows the same message
// and changes nothing.
void OXPROPTABMSPECDIALOG::PBCOPYPROJECT() {
    gui::FileDialogOptions opt;
    opt.caption = app::_T("tamoCAD-Zeichnungsdatenbank öffnen");
    opt.initialDir = app::currentProjectDirectory();
    auto* dm = docManager();
    if (dm && dm->_XODOC) opt.fileName = fs::Path(dm->_XODOC->_XCDBNAME).filename().string();
    const std::vector<std::string> chosen = gui::openFileDialog(window(), opt);
    if (chosen.empty() || chosen.front().empty()) return;
    const std::string& file = chosen.front();
    auto refuse = [&] {
        app::MBOX(app::handleOf(window()), "Gewählte Datei ist keine tamoCAD-Zeichnungsdatenbank.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL);
    };
    // Compares the last three characters without regard to case, so "plan.tdb" passes; a shorter
    // name is compared as a whole.
    if (common::upperAscii(file.size() >= 3 ? file.substr(file.size() - 3) : file) != "TDB") {
        refuse();
        return;
    }
    {
        // A trial opening only. The block ends the table's life before the document opens the same
        // database.
        dbf::Table t;
        if (!t.open(file, dbf::Share::Shared)) {
            refuse();
            return;
        }
    }
    fs::Path base(file);
    // The document is given the path without its ending: "plan.TDB" becomes "plan".
    base.replace_extension();
    OXIDOC doc(base.string());
    if (doc._XSIRC != 0 || !doc._XODB) {
        refuse();
        return;
    }
    owner().ODATA().GETSYMMSPECSFROMDOC(doc);
    doc.DESTROY();
    // The whole dialog is shown again, since the import works on the data of all symbols and not
    // just on the current entry.
    owner().DISPLAYDATA();
}

// If the cargo cannot be stored, the user is told and nothing is passed on to the CAD side.
bool OXPROPTABMSPECDIALOG::SAVEALL() {
    if (!owner().ODATA().STORESYMCARGO()) return app::NOTSAVED(app::handleOf(window()), drawingDatabaseName());
    return putObjectsForCad(owner().ODATA(), app::handleOf(window()));
}

void OXPROPTABMSPECDIALOG::CLEANUP() {
    // tables_ is empty if OPENLV never got as far as creating it.
    if (tables_) tables_->close(tender::RevisionTable::Positions);
}

void installMaterialsTab() {
    // The tab is created only when a dialog asks for this application code.
    registerPropTab(std::string(OXI::KAPPMSPEC), [](OXPROPDIALOG& owner) -> std::unique_ptr<OXPROPTAB> {
        return std::make_unique<OXPROPTABMSPECDIALOG>(owner);
    });
}

}  // namespace tamo::objects
