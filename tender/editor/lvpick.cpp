/*
 * Lets the user pick one or several positions from a revision's position table, by title tree,
 * list and search field, and hands the choice back to the caller. Both dialogs drive one shared
 * core, which sets its own filter on the borrowed table and has to take it off again. A tree
 * selection fills the list, a list selection moves the table to that row's record, and the OK
 * command copies the answer out before the dialog ends. The list filler, the search and the text
 * fields all move the same table, so code that reads a record goes to it first. At start-up both
 * dialogs are registered by name, with arguments and results passed as plain values.
 */
#include "tender/editor/lvpick.h"

#include <algorithm>
#include <any>

#include "app/ui/laterdialog.h"
#include "tender/lvlink.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/gui/controls.h"
#include "tender/editor/lvowner.h"
#include "tender/editor/lvseek.h"
#include "tender/editor/lvserver.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender {

namespace {

// Column widths are given in characters and multiplied by this, so the 45 characters of the short
// text become 405 pixels.
constexpr int kPickCharPx = 9;

// Reads the value stored in the row, not the displayed text. A column that is absent or holds
// another type gives an empty string; LV_IMAGE, for one, holds a number and is read by recordOf().
std::string pickItemText(const gui::ListViewItem& item, const char* column) {
    if (const std::any* v = item.columnValue(column))
        if (const auto* t = std::any_cast<std::string>(v)) return *t;
    return {};
}

}  // namespace

// Both forms only borrow the tables as raw pointers, so the owner or server must outlive the
// dialog built on them.
LVPICKSOURCE pickSourceOf(LVEDITOROWNER& owner) { return {&owner.OLV(), &owner.OTITEL(), &owner.OOZMASKE()}; }
LVPICKSOURCE pickSourceOf(const LVSERVER& server) { return {server.OLV(), server.OTITEL(), server.OOZMASKE()}; }

// ---- shared part

LVPICKCORE::LVPICKCORE(app::_OXBASEDIALOG& dlg, const LVPICKSOURCE& source, bool skip,
                       const std::vector<std::string>& filter, bool withClauses)
    : src(source), dlg_(dlg), withClauses_(withClauses) {
    src.lv->LFORCESKIPUBUPOS = skip;
    // The push comes before the new filter is written: the caller's filter is then what
    // POPFILTER() in restore() brings back.
    src.lv->PUSHFILTER();
    src.lv->_XAFILTER = filter;
}

// Covers the case where CLEANUP() never ran; after a CLEANUP() the call does nothing.
LVPICKCORE::~LVPICKCORE() { restore(); }

// The table goes back with the skip flag off (not to what it was) and its filter.
void LVPICKCORE::restore() {
    // CLEANUP() and the destructor both come here. Without the flag the second call would pop a
    // filter that this core did not push.
    if (restored_ || !src.lv) return;
    restored_ = true;
    src.lv->LFORCESKIPUBUPOS = false;
    src.lv->POPFILTER();
}

// Gives a list its images and columns. The dialog for several positions calls it for both of its
// lists, so rows built for the picked list fit the same columns.
void LVPICKCORE::setupList(gui::ListView& list, int ozChars) {
    // Only the list of available positions decides this flag, which preset() uses to choose
    // between one selected row and many.
    if (list.name() == "LVPOS") single_ = !withClauses_;
    // The images are made on the first call and shared by later ones; the core owns them, so it
    // has to live as long as the lists that show them.
    if (!listImages_) {
        listImages_ = std::make_unique<gui::ImageList>(16, 16);
        for (const char* b : {"LVPOS", "LVUPOS", "LVUB", "LVUBUPOS", "LVNACHTRAG", "KXOLMARK"})
            listImages_->addBitmap(b);
    }
    list.setSmallImageList(listImages_.get());
    list.setGridLines(true);
    // The names are the keys by which pickItemText() and recordOf() read a row back, so renaming
    // one here breaks the matching in preset() and the record lookup.
    const struct {
        const char* name;
        int chars;
        const char* caption;
        int align;
    } cols[] = {{"LV_IMAGE", 2, "", 0},
                {"LV_POSART", 3, "", 0},
                {"LV_OZ", ozChars, "Position", 1},
                {"LV_INDEX", 5, "Index", 0},
                {"LV_LBUB", 5, "LB/UB", 0},
                {"LV_UPOS", 5, "UPos", 0},
                {"LV_KURZTEXT", 45, "Leistungstext", 0}};
    // An empty caption stays empty and is not sent through the translator.
    for (const auto& c : cols)
        list.addColumn({c.name, *c.caption ? app::_T(c.caption) : std::string(), c.chars * kPickCharPx, c.align});
}

// Fills the tree, then the list. It comes after setupList() and before preset(), which looks for
// its title and rows in what is filled here.
void LVPICKCORE::fill() {
    auto& tv = dlg_.get<gui::TreeView>("TVTITEL");
    if (!treeImages_) {
        treeImages_ = std::make_unique<gui::ImageList>(16, 16);
        // The third image differs between the two sets, so the choice must follow the same flag
        // that TITEL2TV() receives below.
        if (withClauses_)
            for (const char* b : {"NAV1", "NAV2", "BMPKXVR"}) treeImages_->addBitmap(b);
        else
            for (const char* b : {"NAV1", "NAV2", "KXOLMARK", "KXOLPMARK"}) treeImages_->addBitmap(b);
        tv.setImageList(treeImages_.get());
    }
    // While this flag is set showNode() returns at once, so selection changes raised during the
    // tree's filling do not fill the list as well.
    filling_ = true;
    src.titel->TITEL2TV(tv, LVTITEL::Selection(1), false, withClauses_);
    filling_ = false;
    // With STUFIG() at 0 there is no title to choose: the tree is switched off and the list is
    // filled once, under the empty title. Otherwise the list follows the selected node.
    if (src.mask->STUFIG() == 0) {
        tv.disable();
        src.lv->TITEL2LV("", dlg_.get<gui::ListView>("LVPOS"));
    } else {
        showNode();
    }
}

std::string LVPICKCORE::node() const { return dlg_.get<gui::TreeView>("TVTITEL").selectedItem(); }

void LVPICKCORE::showNode() {
    if (filling_) return;
    auto& list = dlg_.get<gui::ListView>("LVPOS");
    const std::string title = node();
    // An empty title is a real request only when STUFIG() is 0. In other cases it means that no
    // node is selected, and the list is emptied instead of being filled for "".
    if (title.empty() && src.mask->STUFIG() != 0) {
        list.deleteAll();
        return;
    }
    src.lv->TITEL2LV(title, list);
}

// Selects the rows of a given position and tells whether at least one was found. The code and
// sub-position are compared exactly, blanks included, so they must come in the width the list
// holds; a blank code of width 5 does not match "".
bool LVPICKCORE::preset(const std::string& externalOz, const std::string& lbub, const std::string& upos, bool ozAlone) {
    // A blank OZ asks for nothing and leaves the selection alone, whereas an OZ that cannot be
    // converted or whose title is not in the tree clears it.
    if (common::trimSpaces(externalOz).empty()) return false;
    auto& list = dlg_.get<gui::ListView>("LVPOS");
    const std::string oz = src.mask->OZEXTERN2INTERN(externalOz);
    if (common::trimSpaces(oz).empty()) {
        list.deselectAll();
        return false;
    }
    if (src.mask->STUFIG() != 0) {
        auto& tv = dlg_.get<gui::TreeView>("TVTITEL");
        const std::string title = src.mask->EXTRACTTITELFROMOZ(oz);
        if (!tv.hasItem(title)) {
            list.deselectAll();
            return false;
        }
        // The tree moves with the flag set and showNode() is called once afterwards, so the list
        // is filled for the new title before its rows are searched.
        filling_ = true;
        tv.selectItem(title);
        tv.ensureVisible(title);
        filling_ = false;
        showNode();
    }
    bool any = false;
    list.deselectAll();
    // Rows count from 1, which leaves 0 free to mean "no row" in rowOfRecord().
    for (int no = 1; no <= list.itemCount(); ++no) {
        const gui::ListViewItem* item = list.itemRef(no);
        if (!item) continue;
        const bool match = pickItemText(*item, "LV_OZ") == oz && (ozAlone || (pickItemText(*item, "LV_LBUB") == lbub &&
                                                                              pickItemText(*item, "LV_UPOS") == upos));
        if (!match) continue;
        // In the single dialog each match replaces the one before: if rows 2, 5 and 6 match on OZ
        // alone, row 6 stays selected. The other dialog keeps all three.
        if (single_) list.deselectAll();
        list.selectItem(no);
        list.ensureVisible(no);
        any = true;
    }
    return any;
}

// The record number travels in the LV_IMAGE column as a long. A row without it gives 0, which
// PBADD() skips.
std::uint32_t LVPICKCORE::recordOf(const gui::ListViewItem& item) {
    if (const std::any* v = item.columnValue("LV_IMAGE"))
        if (const auto* n = std::any_cast<long>(v)) return static_cast<std::uint32_t>(*n);
    return 0;
}

// Compares record numbers, not texts, so two positions with the same OZ stay distinct. Returns 0
// when the list does not show the record.
int LVPICKCORE::rowOfRecord(const gui::ListView& list, std::uint32_t rec) const {
    for (int no = 1; no <= list.itemCount(); ++no)
        if (const gui::ListViewItem* item = list.itemRef(no); item && recordOf(*item) == rec) return no;
    return 0;
}

// Runs one search step from the search field and brings the hit into view. The engine must have
// been set, which both dialogs do after filling the tree.
bool LVPICKCORE::seek() {
    auto& combo = dlg_.get<gui::ComboBox>("CBSEEK");
    const std::string text = combo.currentText();
    // A position OZ first, then a title OZ, else the text.
    std::string oz = common::rtrimSpaces(src.mask->OZEXTERN2INTERN(text));
    if (common::trimSpaces(oz).empty()) oz = common::rtrimSpaces(src.mask->TITELOZEXTERN2INTERN(text));
    // Input that converts to an OZ is searched as an OZ, anything else as text. The OZ is emptied
    // for a text search so that none is left from the search before.
    engine->_XLOZ = !common::trimSpaces(oz).empty();
    engine->_XCOZ = engine->_XLOZ ? oz : std::string();
    const bool found = engine->SEEK();
    if (found) {
        app::OXDBSERVER& db = *src.lv->ODB();
        // Kept in a local because the table is moved again while the list is refilled, and the hit
        // is needed twice more after that.
        const std::uint32_t rec = engine->_XIREC;
        db.goTo(rec);
        auto& list = dlg_.get<gui::ListView>("LVPOS");
        // The tree has to show the hit's title first, since the list holds only the rows of the
        // selected node. With STUFIG() at 0 this step is not needed.
        if (src.mask->STUFIG() != 0) {
            const std::string title = src.mask->EXTRACTTITELFROMOZ(db.getString("OZ"));
            auto& tv = dlg_.get<gui::TreeView>("TVTITEL");
            filling_ = true;
            tv.selectItem(title);
            tv.ensureVisible(title);
            filling_ = false;
            showNode();
        }
        // The list filler moved the table: back to the hit, so the next
        // search goes on after it even when the list hides it.
        db.goTo(rec);
        list.deselectAll();
        // Row 0 means the filter hides the hit: nothing is then selected, yet the search still
        // counts as found.
        if (const int row = rowOfRecord(list, rec); row > 0) {
            list.selectItem(row);
            list.setFocusedItem(row);
            list.ensureVisible(row);
        }
    }
    engine->CLEARMSG();
    return found;
}

// ---- single position

KXLVPICKDIALOG::KXLVPICKDIALOG(QWidget* owner, bool calledByCad, const LVPICKSOURCE& source,
                               const std::string& presetOz, const std::string& presetLbub,
                               const std::string& presetUpos, bool skip, const std::vector<std::string>& filter,
                               bool ozAlone, const std::string& seekText)
    : KXLVPICKWIN(owner, calledByCad) {
    setClassName("KXLVPICKDIALOG");
    // Without usable tables the status becomes -1 and the core stays null, with no handlers
    // connected. The caller has to check the status before showing the dialog; the methods below
    // test the core for the same reason.
    if (!source.usable()) {
        _XSIRC = -1;
        return;
    }
    adopt<app::OYTREEVIEW>("TVTITEL");
    adopt<app::OXLV>("LVPOS");
    auto& list = get<gui::ListView>("LVPOS");
    list.setSingleSelection(true);
    core_ = std::make_unique<LVPICKCORE>(*this, source, skip, filter, false);
    core_->setupList(list, 6);
    control("MLELANGTEXT")->setColours(0x000080, 0xFFFFE0);
    control("SLEMATCODE")->setColours(0x000080, 0xFFFFE0);
    control("SEEKMSG")->setColours(0xFFFFFF, 0x000080);
    core_->fill();
    core_->preset(presetOz, presetLbub, presetUpos, ozAlone);
    // The engine searches the same table object that the list is filled from, so the table's
    // current record is shared between them.
    core_->engine = std::make_unique<LVSEEK>(*source.lv->ODB(), &get<gui::ComboBox>("CBSEEK"), control("SEEKMSG"));
    get<gui::ComboBox>("CBSEEK").setCaption(seekText);
    control("CBSEEK")->setFocus();
    // Called directly because the handlers are not connected yet, so the preset selection has not
    // updated the text fields or the OK button.
    MODECONTROLS();

    // Connected last, so that filling the tree and selecting the preset do not run the handlers on
    // a half-built dialog.
    on("TVTITEL", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("LVPOS", gui::Event::SelectionChanged, [this] { LISTVIEWITEMCHANGED(); });
    on("LVPOS", gui::Event::DoubleClicked, [this] { LISTVIEWMOUSEBUTTONDOUBLECLICK(); });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

KXLVPICKDIALOG::~KXLVPICKDIALOG() = default;

void KXLVPICKDIALOG::TREEVIEWSELECTIONCHANGED() {
    if (!core_) return;
    core_->showNode();
    MODECONTROLS();
}

// A double click counts as OK only when a row is selected; one on the empty part of the list does
// nothing.
void KXLVPICKDIALOG::LISTVIEWMOUSEBUTTONDOUBLECLICK() {
    if (core_ && !get<gui::ListView>("LVPOS").selectedItems().empty()) PBOK();
}

// Brings the OK button and the two text fields in line with the selection. It leaves the table on
// the selected record, which is also where the next search goes on from.
void KXLVPICKDIALOG::MODECONTROLS() {
    if (!core_) return;
    const auto& list = get<gui::ListView>("LVPOS");
    const std::vector<int> sel = list.selectedItems();
    if (sel.empty()) {
        control("PBOK")->disable();
        get<gui::Edit>("MLELANGTEXT").setText("");
        get<gui::Edit>("SLEMATCODE").setText("");
        return;
    }
    control("PBOK")->enable();
    app::OXDBSERVER& db = *core_->src.lv->ODB();
    if (const gui::ListViewItem* item = list.itemRef(sel.front())) db.goTo(LVPICKCORE::recordOf(*item));
    get<gui::Edit>("MLELANGTEXT").setText(db.FIELDGET("LANGTEXT").textOr());
    get<gui::Edit>("SLEMATCODE").setText(common::rtrimSpaces(db.getString("MATCODE")));
}

// The controls are refreshed whether or not something was found, because a hit may have changed
// the node, the list and the selection.
void KXLVPICKDIALOG::PBSEEK() {
    if (!core_) return;
    core_->seek();
    MODECONTROLS();
}

// Takes the answer from the row itself, not from the table's current record. The OZ goes out in
// its external form, the form preset() accepts, while the code and sub-position keep their blanks.
void KXLVPICKDIALOG::PBOK() {
    if (!core_) return;
    const auto& list = get<gui::ListView>("LVPOS");
    const std::vector<int> sel = list.selectedItems();
    if (sel.empty()) return;
    const gui::ListViewItem* item = list.itemRef(sel.front());
    if (!item) return;
    _XCOZ = core_->src.mask->OZINTERN2EXTERN(pickItemText(*item, "LV_OZ"));
    _XCLBUB = pickItemText(*item, "LV_LBUB");
    _XCUPOS = pickItemText(*item, "LV_UPOS");
    _XCKURZTEXT = item->text("LV_KURZTEXT");
    ENDDIALOG(0);
}

// Gives the table back before the dialog object is destroyed; the destructor's later call then
// finds it done.
void KXLVPICKDIALOG::CLEANUP() {
    if (core_) core_->restore();
}

// ---- several positions

KXLVPICKMULTIDIALOG::KXLVPICKMULTIDIALOG(QWidget* owner, const LVPICKSOURCE& source, const std::string& presetOz,
                                         const std::string& presetLbub, const std::string& presetUpos, bool skip,
                                         const std::vector<std::string>& filter)
    : KXLVPICKMULTIWIN(owner) {
    setClassName("KXLVPICKMULTIDIALOG");
    if (!source.usable()) {
        _XSIRC = -1;
        return;
    }
    adopt<app::OYTREEVIEW>("TVTITEL");
    adopt<app::OXLV>("LVPOS");
    adopt<app::OXLV>("LVPICKED");
    // The last argument turns contract clauses on: the tree gets their nodes and image, and
    // several rows may stay selected.
    core_ = std::make_unique<LVPICKCORE>(*this, source, skip, filter, true);
    core_->setupList(get<gui::ListView>("LVPOS"), 6);
    core_->setupList(get<gui::ListView>("LVPICKED"), 8);
    control("MLELANGTEXT")->setColours(0x000080, 0xFFFFE0);
    control("SEEKMSG")->setColours(0xFFFFFF, 0x000080);
    control("FIXEDTEXT1")->setColours(0x000080);
    core_->fill();
    core_->preset(presetOz, presetLbub, presetUpos, false);
    core_->engine = std::make_unique<LVSEEK>(*source.lv->ODB(), &get<gui::ComboBox>("CBSEEK"), control("SEEKMSG"));
    control("CBSEEK")->setFocus();
    get<gui::ListView>("LVPICKED").deleteAll();
    // The row numbers in pos_ and picked_ are copies that MODECONTROLS() works from, so they are
    // read once by hand before the first call.
    SETSELECTED();
    MODECONTROLS();

    on("TVTITEL", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    // A click is reported before the row changes: the change itself re-reads too.
    on("LVPOS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVPOS"); });
    on("LVPICKED", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVPICKED"); });
    on("LVPOS", gui::Event::DoubleClicked, [this] { PBADD(); });
    on("PBSEEK", gui::Event::Clicked, [this] { PBSEEK(); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBREMOVE", gui::Event::Clicked, [this] { PBREMOVE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

KXLVPICKMULTIDIALOG::~KXLVPICKMULTIDIALOG() = default;

// Refilling the list makes the remembered row numbers stale, so they are read again before the
// controls use them.
void KXLVPICKMULTIDIALOG::TREEVIEWSELECTIONCHANGED() {
    if (!core_) return;
    core_->showNode();
    SETSELECTEDPOS();
    MODECONTROLS();
}

std::string KXLVPICKMULTIDIALOG::CTITEL() const { return core_ ? core_->node() : std::string(); }

// Goes by the selected tree node alone and reads no record, unlike VRPICKED().
bool KXLVPICKMULTIDIALOG::LVR() const {
    const std::string t = CTITEL();
    return t == "V1" || t == "V2";
}

// Judges by the first selected row of the picked list and moves the table to its record. Whatever
// a caller needs from another record must be read beforehand, as MODECONTROLS() does with the long
// text.
bool KXLVPICKMULTIDIALOG::VRPICKED() {
    if (picked_.empty() || !core_) return false;
    const gui::ListViewItem* item = get<gui::ListView>("LVPICKED").itemRef(picked_.front());
    if (!item) return false;
    app::OXDBSERVER& db = *core_->src.lv->ODB();
    db.goTo(LVPICKCORE::recordOf(*item));
    return common::trimSpaces(db.getString("POSART1")) == "V";
}

int KXLVPICKMULTIDIALOG::SEEKPICKEDBYREC(std::uint32_t rec) const {
    return core_ ? core_->rowOfRecord(get<gui::ListView>("LVPICKED"), rec) : 0;
}

// These are row numbers, not record numbers: they hold only until the list is refilled or rows are
// deleted.
void KXLVPICKMULTIDIALOG::SETSELECTEDPOS() { pos_ = get<gui::ListView>("LVPOS").selectedItems(); }
void KXLVPICKMULTIDIALOG::SETSELECTEDPICKED() { picked_ = get<gui::ListView>("LVPICKED").selectedItems(); }
void KXLVPICKMULTIDIALOG::SETSELECTED() {
    SETSELECTEDPOS();
    SETSELECTEDPICKED();
}

// Every name other than "LVPOS" is taken as the picked list.
void KXLVPICKMULTIDIALOG::DISPATCHLVS(const std::string& listName) {
    if (listName == "LVPOS")
        SETSELECTEDPOS();
    else
        SETSELECTEDPICKED();
    MODECONTROLS();
}

void KXLVPICKMULTIDIALOG::MODECONTROLS() {
    if (!core_) return;
    const auto& list = get<gui::ListView>("LVPOS");
    std::string longText;
    // The long text is shown for exactly one selected row; with none or several the field is
    // emptied.
    if (pos_.size() == 1)
        if (const gui::ListViewItem* item = list.itemRef(pos_.front())) {
            app::OXDBSERVER& db = *core_->src.lv->ODB();
            db.goTo(LVPICKCORE::recordOf(*item));
            longText = db.FIELDGET("LANGTEXT").textOr();
        }
    get<gui::Edit>("MLELANGTEXT").setText(longText);
    // OK depends on rows being in the picked list, not on their being selected.
    control("PBOK")->setEnabled(get<gui::ListView>("LVPICKED").itemCount() > 0);
    bool add = !pos_.empty();
    // Contract clauses and ordinary positions are not mixed under one selection.
    if (add && !picked_.empty()) {
        const bool clause = VRPICKED();
        // With a clause selected among the picked rows and an ordinary title in the tree, the two
        // flags differ and adding is switched off.
        if (LVR() != clause) add = false;
    }
    control("PBADD")->setEnabled(add);
    control("PBREMOVE")->setEnabled(!picked_.empty());
}

void KXLVPICKMULTIDIALOG::PBSEEK() {
    if (!core_) return;
    core_->seek();
    SETSELECTEDPOS();
    MODECONTROLS();
}

void KXLVPICKMULTIDIALOG::PBADD() {
    // A double click on the list also ends up here, so the button's state is checked to apply the
    // same rule to both ways in.
    if (!core_ || !control("PBADD")->isEnabled()) return;
    auto& list = get<gui::ListView>("LVPOS");
    auto& picked = get<gui::ListView>("LVPICKED");
    // Clears the old selection so that only the rows added now end up selected.
    picked.deselectAll();
    app::OXDBSERVER& db = *core_->src.lv->ODB();
    for (int no : pos_) {
        const gui::ListViewItem* item = list.itemRef(no);
        if (!item) continue;
        const std::uint32_t rec = LVPICKCORE::recordOf(*item);
        // A record is picked only once. With records 12 and 15 selected and 12 already picked,
        // only 15 is added.
        if (rec == 0 || SEEKPICKEDBYREC(rec) != 0) continue;
        // BUILDLVITEM() builds the row from the current record. Selecting the previous new row can
        // run MODECONTROLS(), which moves the table, so each round goes to its own record first.
        db.goTo(rec);
        const int row = picked.addItem(core_->src.lv->BUILDLVITEM(picked, true, true));
        picked.selectItem(row);
    }
    if (picked.itemCount() > 0) picked.ensureVisible(picked.itemCount());
    SETSELECTED();
    MODECONTROLS();
}

void KXLVPICKMULTIDIALOG::PBREMOVE() {
    if (!core_ || picked_.empty()) return;
    auto& picked = get<gui::ListView>("LVPICKED");
    // Worked out before anything is deleted. With rows 3 and 4 of 5 selected this gives 2, and row
    // 2 of the remaining three becomes current; removing row 1 gives 1.
    const int after = std::max(1, picked_.front() - 1);
    // Worked on as a copy, since a deletion may report a selection change and the handler then
    // rewrites picked_.
    std::vector<int> rows = picked_;
    // Highest row first, so that a deletion does not shift the numbers still to come: taking row 3
    // before row 4 would turn the old row 4 into row 3.
    std::sort(rows.rbegin(), rows.rend());
    for (int no : rows) picked.deleteItem(no);
    if (picked.itemCount() > 0) {
        const int row = std::min(after, picked.itemCount());
        picked.setCurrentItemNo(row);
        picked.setFocusedItem(row);
        picked.ensureVisible(row);
    }
    SETSELECTED();
    MODECONTROLS();
}

// Hands over every row of the picked list in its order, selected or not, as a full copy of its
// record. With an empty list the dialog stays open.
void KXLVPICKMULTIDIALOG::PBOK() {
    if (!core_) return;
    const auto& picked = get<gui::ListView>("LVPICKED");
    if (picked.itemCount() == 0) return;
    _XACLIPBOARD.clear();
    app::OXDBSERVER& db = *core_->src.lv->ODB();
    for (int no = 1; no <= picked.itemCount(); ++no) {
        const gui::ListViewItem* item = picked.itemRef(no);
        if (!item) continue;
        db.goTo(LVPICKCORE::recordOf(*item));
        _XACLIPBOARD.push_back(data::DBF2ARRAY(db));
    }
    ENDDIALOG(0);
}

void KXLVPICKMULTIDIALOG::CLEANUP() {
    if (core_) core_->restore();
}

// ---- start-up registration

namespace {

// A missing argument or one that is not an array gives an empty filter, and elements that are not
// text are dropped: of "A", 3, "B" the two texts remain.
std::vector<std::string> pickFilterOf(const std::vector<Value>& args, std::size_t at) {
    std::vector<std::string> out;
    if (args.size() > at && args[at].isArray())
        for (const Value& v : args[at].array())
            if (v.isText()) out.push_back(v.text());
    return out;
}

// Falls back when the argument is missing or of another type, so a caller may leave off arguments
// at the end.
std::string pickTextArg(const std::vector<Value>& args, std::size_t at, const std::string& fallback) {
    return args.size() > at && args[at].isText() ? args[at].text() : fallback;
}

bool pickFlagArg(const std::vector<Value>& args, std::size_t at, bool fallback) {
    return args.size() > at && args[at].isLogical() ? args[at].logical() : fallback;
}

// A blank preset code or sub-position stands for its blank default width.
std::string pickPadded(std::string s, std::size_t width) {
    // A code with any text in it passes unchanged, without padding, so it must already have the
    // width that preset() compares.
    if (common::trimSpaces(s).empty()) return std::string(width, ' ');
    return s;
}

// Borrowed from the shared browser objects, which have to stay set until the dialog has closed and
// restored the filter.
LVPICKSOURCE browserSource() {
    const tender::BrowserObjects& b = tender::browserObjects();
    return {b.OLV.get(), b.OTITEL.get(), b.OOZMASKE.get()};
}

}  // namespace

// Both handlers answer alike: status -1 when the tables cannot be used, 0 with results after OK,
// and 2 without results for any other end. The dialog lives only inside its handler, so its
// results are copied out before the return.
void installPositionPickers() {
    // Arguments: CAD flag, preset OZ, LB/UB, sub-position, skip flag, kind
    // filter, match on OZ alone, initial seek text. The tables are the main
    // window's browser objects, which the caller sets for the call.
    app::registerLaterDialog("KXLVPICKDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        // The browser runs inside the CAD side's service call. Opened as a
        // dialog for the CAD side it would hand control back as it closes,
        // while the caller still holds the position table; so it is opened
        // as a plain dialog and only its answer, "CANCEL" whichever button
        // closed it, is written here. The call returns after the caller.
        const bool forCad = pickFlagArg(args, 0, false);
        // Left-out arguments mean: no preset, positions matched by OZ, code and sub-position
        // together, skip flag on, no kind filter and an empty search field.
        KXLVPICKDIALOG dlg(app::ownWidgetOf(owner), false, browserSource(), pickTextArg(args, 1, ""),
                           pickPadded(pickTextArg(args, 2, ""), 5), pickPadded(pickTextArg(args, 3, ""), 3),
                           pickFlagArg(args, 4, true), pickFilterOf(args, 5), pickFlagArg(args, 6, false),
                           pickTextArg(args, 7, ""));
        if (dlg._XSIRC == -1) {
            out.status = -1;
            return out;
        }
        dlg.SHOW();
        if (forCad) dlg.PUTPARAMETERS();
        out.status = dlg._XSIRC == 0 ? 0 : 2;
        if (out.status == 0) {
            out.results["_XCOZ"] = Value(dlg._XCOZ);
            out.results["_XCLBUB"] = Value(dlg._XCLBUB);
            out.results["_XCUPOS"] = Value(dlg._XCUPOS);
            out.results["_XCKURZTEXT"] = Value(dlg._XCKURZTEXT);
        }
        return out;
    });
    // Arguments: preset OZ, LB/UB, sub-position, skip flag, kind filter; the
    // tables as above. "_XACLIPBOARD": one array per record of {value, name}
    // pairs, "__RECNO" last.
    app::registerLaterDialog("KXLVPICKMULTIDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        KXLVPICKMULTIDIALOG dlg(app::ownWidgetOf(owner), browserSource(), pickTextArg(args, 0, ""),
                                pickPadded(pickTextArg(args, 1, ""), 5), pickPadded(pickTextArg(args, 2, ""), 3),
                                pickFlagArg(args, 3, true), pickFilterOf(args, 4));
        if (dlg._XSIRC == -1) {
            out.status = -1;
            return out;
        }
        dlg.SHOW();
        out.status = dlg._XSIRC == 0 ? 0 : 2;
        if (out.status == 0) {
            Value::Array records;
            for (const POSRECORD& r : dlg._XACLIPBOARD) {
                Value::Array pairs;
                // The value comes first and the field name second; PICKEDRECORDS() relies on this
                // order when it unpacks the pairs.
                for (const auto& [value, name] : r) pairs.emplace_back(Value::Array{value, Value(name)});
                records.emplace_back(std::move(pairs));
            }
            out.results["_XACLIPBOARD"] = Value(std::move(records));
        }
        return out;
    });
}

// Turns the "_XACLIPBOARD" result back into records. Anything but an array gives none, and a pair
// is dropped unless it has two elements with a text as the second.
std::vector<POSRECORD> PICKEDRECORDS(const Value& v) {
    std::vector<POSRECORD> out;
    if (!v.isArray()) return out;
    for (const Value& rec : v.array()) {
        POSRECORD r;
        if (rec.isArray())
            for (const Value& pair : rec.array())
                if (pair.isArray() && pair.array().size() == 2 && pair.array()[1].isText())
                    r.emplace_back(pair.array()[0], pair.array()[1].text());
        // Added even when empty, so count and order match the input: if the second of three
        // entries is not an array, three records come back and the second has no fields.
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace tamo::tender
