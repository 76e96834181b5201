/*
 * Runs the CAD side's tag dialogs: visibility with height and fixed position, alignment, and user
 * tags. The visibility dialog copies a text file of four-line blocks into a work table, lets the
 * user edit tag objects through the list rows, and on OK joins table and tags by name into an
 * answer file. Its work table has to survive from GETDATA to SAVEDATA, because it keeps the blocks
 * in file order while the list is sorted. The alignment dialog takes and returns one letter, and
 * the user tag dialog reads and writes an exchange list. The dialogs started by the CAD side set
 * status and results before ENDDIALOG.
 */
#include "objects/dialogs/dwgtagdialogs.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/apphelpers.h"
#include "app/ui/controlhelpers.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/stationid.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/tagtexts.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

#include <QDialog>

#include <algorithm>
#include <any>

namespace tamo::objects {

namespace {

// Width units per character for the list columns in POSTINIT: 15 characters give 90.
constexpr int kDwgTagCharWidth = 6;
// One width serves three places that must agree: the cut of the lines read, the size of the field
// FELD and the padding of the flags line in the answer.
constexpr std::size_t kDwgTagLineWidth = 40;

std::string dwgTagTempFile(const char* name) { return fs::join(data::OXGETTEMP(), name).string(); }

// Null when there is no application object or it holds no defaults store, so callers test the
// result.
app::OYDEFAULTS* dwgTagDefaults() {
    auto* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

// Reads a stored switch whatever type it comes back as. Without a store, or with a value of
// another type, the switch counts as on; a missing key gives the default 1.0 and so is on too.
bool dwgTagDefaultOn(const std::string& key) {
    auto* store = dwgTagDefaults();
    if (!store) return true;
    const Value v = store->GETDEFAULT(key, Value(1.0));
    if (v.isNumber()) return app::INT2LOGIC(static_cast<long long>(v.number()));
    if (v.isText()) return num::val(v.text()) != 0;
    return v.isLogical() ? v.logical() : true;
}

// The drawing-settings object of the current drawing; without one (no
// drawing open, or no settings record) the "Info" box is shown.
std::shared_ptr<OXIOBJECTSETTINGS> dwgTagSettings(QWidget* owner) {
    // The result is passed on as it comes, so the caller still has to test it; the box below
    // covers the case without an open drawing.
    auto* dm = docManager();
    if (dm && dm->_XODOC) return dm->_XODOC->GETSETTINGSOBJECT(true, owner);
    app::MBOX(app::handleOf(owner),
              "Kann CAD-Voreinstellungen nicht finden.\r\n"
              "Bitte Datenbank reorganiseren oder Voreinstellungen überprüfen.",
              "Info", gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
    return nullptr;
}

// Lines of a text file of the CAD side (CR LF or LF), each cut to its
// first 40 characters; none for a missing file.
std::vector<std::string> dwgTagFileLines(const std::string& path) {
    std::vector<std::string> lines;
    const auto bytes = fs::readFile(fs::resolvePath(path));
    if (!bytes) return lines;
    // Decoded before the cut, so that the 40 are characters and not bytes: an umlaut counts once.
    const std::string text = cp::toUtf8(*bytes, cp::CodePage::CP1252);
    std::size_t start = 0;
    // Blank lines are kept, because the reader counts lines in fours. "A", an empty line and "B"
    // give three entries; a line end at the very end of the file adds none.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(cp::utf8Left(line, kDwgTagLineWidth));
        start = end + 1;
    }
    return lines;
}

// Pads by characters, not bytes; text already at or over the width comes back unchanged.
std::string dwgTagPadded(const std::string& text, std::size_t width) {
    std::string out = text;
    const std::size_t n = cp::utf8Length(out);
    if (n < width) out.append(width - n, ' ');
    return out;
}

}  // namespace

// ---------------------------------------------------------------- tag height

OXATTRIBSIZEDIALOG::OXATTRIBSIZEDIALOG(QWidget* owner, bool calledByCad, double height, double preset)
    : OXATTRIBSIZEWIN(owner, calledByCad), preset_(preset) {
    setClassName("OXATTRIBSIZEDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    // The field opens with the tag's current height; the preset appears only when PBDEFAULT is
    // pressed.
    get<gui::Edit>("SLEHEIGHT").setCaption(tagHeightText(height));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBDEFAULT", gui::Event::Clicked, [this] { PBDEFAULT(); });
}

// Changes the field only. The height counts as chosen when PBOK has checked it.
void OXATTRIBSIZEDIALOG::PBDEFAULT() { get<gui::Edit>("SLEHEIGHT").setCaption(tagHeightText(preset_)); }

// Trims the text the same way PBOK does, so the value checked is the value taken. A refused value
// leaves the message up and the focus in the field.
bool OXATTRIBSIZEDIALOG::CHECKINPUT() {
    auto& field = get<gui::Edit>("SLEHEIGHT");
    if (app::CHECK_REAL_INPUT(common::trimSpaces(field.text()), 0.01, 999.99, false, false)) return true;
    ERRMSG("Ungültiger Wert (0.01 - 999.99).");
    field.setFocus();
    return false;
}

void OXATTRIBSIZEDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    // Filled only after the check; PBHEIGHT reads it once SHOW has returned and _XSIRC is 0.
    _XFHEIGHT = app::OXVAL(common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text()));
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- tag visibility

OXATTRIBONOFFWIN::OXATTRIBONOFFWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXATTRIBONOFFWIN", calledByCad) {
    // Has to happen in the base window's constructor: POSTINIT, called from the derived
    // constructor, already fetches LVATTS as an OXLV.
    adopt<app::OXLV>("LVATTS");
}

OXATTRIBONOFFDIALOG::OXATTRIBONOFFDIALOG(QWidget* owner, bool calledByCad) : OXATTRIBONOFFWIN(owner, calledByCad) {
    setClassName("OXATTRIBONOFFDIALOG");
    // The columns must exist before GETDATA puts rows into the list.
    POSTINIT();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBHEIGHT", gui::Event::Clicked, [this] { PBHEIGHT(); });
    on("PBFIXON", gui::Event::Clicked, [this] { PBFIXON(); });
    on("PBFIXOFF", gui::Event::Clicked, [this] { PBFIXOFF(); });
    for (const char* box : {"CBONOFF", "CBHEIGHT", "CBFIX"}) on(box, gui::Event::Clicked, [this] { MODECONTROLS(); });
    on("LVATTS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVATTS"); });
    on("LVATTS", gui::Event::MouseDown, [this] { DISPATCHLVS("LVATTS"); });

    // A refusal is reported through _XSIRC = -1, as a constructor returns nothing. On this first
    // exit atts_ is still null, and so is what tags() returns.
    settings_ = dwgTagSettings(window());
    if (!settings_) {
        _XSIRC = -1;
        return;
    }
    atts_ = std::make_unique<OXACADATTS>();
    if (!GETDATA()) {
        _XSIRC = -1;
        return;
    }
    get<gui::CheckBox>("CBONOFF").setChecked(dwgTagDefaultOn("ATTPROPS_SAVE_ONOFF"));
    get<gui::CheckBox>("CBHEIGHT").setChecked(dwgTagDefaultOn("ATTPROPS_SAVE_HEIGHT"));
    get<gui::CheckBox>("CBFIX").setChecked(dwgTagDefaultOn("ATTPROPS_SAVE_FIX"));
    // MODECONTROLS works from selected_ and the three boxes, so both are set before it runs.
    SETSELECTED();
    MODECONTROLS();
}

// Defined here because the header only forward-declares OXIMAGELIST, and destroying a unique_ptr
// needs the complete type.
OXATTRIBONOFFDIALOG::~OXATTRIBONOFFDIALOG() = default;

void OXATTRIBONOFFDIALOG::POSTINIT() {
    auto& lv = get<app::OXLV>("LVATTS");
    // Widths in characters; the narrow ones get room for their caption and the box.
    const auto width = [](int chars, int minimum) { return std::max(chars * kDwgTagCharWidth, minimum); };
    // The larger of the two widths wins: 8 characters give 48, so this column gets 60, while 15
    // characters give 90 for the next one.
    lv.ADDCOLUMN({"ATT_ONOFF", "sichtbar", width(8, 60), 0});
    lv.ADDCOLUMN({"ATT_NAME", "Attribut", width(15, 0), 0});
    lv.ADDCOLUMN({"ATT_HEIGHT", "Text-Höhe", width(8, 66), 1});
    lv.ADDCOLUMN({"ATT_FIXED", "Fixe Position", width(10, 84), 1});
    lv.ADDCOLUMN({"ATT_DESCR", "Funktion", width(25, 0), 0});
    lv.setGridLines(true);
    // The check box of a row carries the tag's visibility; SAVEDATA reads it back from there.
    lv.setCheckBoxes(true);
    // The list view receives the address of the inner list, so the image list lives in a member
    // and not in a local variable.
    rowHeight_ = std::make_unique<app::OXIMAGELIST>(0, 1, 16);
    lv.setSmallImageList(&rowHeight_->list());
}

// Stores the lines as records first and builds the tags from the records. A missing tag file gives
// an empty table and an empty list, which still counts as success.
bool OXATTRIBONOFFDIALOG::GETDATA() {
    const std::string table = dwgTagTempFile(kTagWorkTable);
    data::CREATEDBF(table, {{"FELD", 'C', static_cast<int>(kDwgTagLineWidth), 0}});
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", false, db)) return false;
    for (const auto& line : dwgTagFileLines(dwgTagTempFile(kTagFile))) {
        const bool ok = db->appendBlank() && db->putString("FELD", line) && db->commit();
        if (!ok) return app::NOTSAVED(app::handleOf(window()), table);
    }
    // Blocks of four records; a last block of fewer lines is no tag.
    std::vector<std::string> records;
    for (db->goTop(); !db->eof(); db->skip()) records.push_back(db->getString("FELD"));
    // A block is name, flags, height and fixed position. With 10 records the blocks at 0 and 4 are
    // read; at 8 the test 12 <= 10 fails and the loop ends.
    for (std::size_t i = 0; i + 4 <= records.size(); i += 4) {
        auto tag = std::make_shared<OXACADATT>(
            common::trimSpaces(records[i]), static_cast<std::int16_t>(num::val(records[i + 1])),
            num::val(records[i + 2]), app::OXCDSTR2LOGIC(common::trimSpaces(records[i + 3])));
        atts_->ADDATT(tag);
    }
    // Sorted before the rows are made, so row numbers say nothing about the order in the file.
    atts_->SORTATTSBYNAME();
    atts_->ATTS2LV(get<app::OXLV>("LVATTS"));
    app::CLOSEDB(db.get());
    return true;
}

// Gets the tag from the value kept in the row's ATT_NAME column. Null when the row does not exist
// or the value is of another type. SAVEDATA relies on rows and atts_ sharing the same tag objects,
// since it reads the edits through atts_.
OXACADATTPTR OXATTRIBONOFFDIALOG::entryOfRow(int no) const {
    const auto* item = get<app::OXLV>("LVATTS").itemRef(no);
    const std::any* v = item ? item->columnValue("ATT_NAME") : nullptr;
    const auto* tag = v ? std::any_cast<OXACADATTPTR>(v) : nullptr;
    return tag ? *tag : nullptr;
}

// Takes a copy of the selected row numbers. The buttons work on this copy, so it must be renewed
// whenever the selection changes.
void OXATTRIBONOFFDIALOG::SETSELECTED() { selected_ = get<app::OXLV>("LVATTS").selectedItems(); }

// The row buttons need a selection, and OK needs at least one of the three boxes checked.
void OXATTRIBONOFFDIALOG::MODECONTROLS() {
    const bool rows = !selected_.empty();
    for (const char* b : {"PBHEIGHT", "PBFIXON", "PBFIXOFF"}) control(b)->setEnabled(rows);
    const bool any = get<gui::CheckBox>("CBONOFF").isChecked() || get<gui::CheckBox>("CBHEIGHT").isChecked() ||
                     get<gui::CheckBox>("CBFIX").isChecked();
    control("PBOK")->setEnabled(any);
}

// The name is ignored, as LVATTS is the only list view connected here.
void OXATTRIBONOFFDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

void OXATTRIBONOFFDIALOG::SETFIXED(bool fixed) {
    auto& lv = get<app::OXLV>("LVATTS");
    for (int no : selected_) {
        auto tag = entryOfRow(no);
        if (!tag) continue;
        tag->_XLFIXED = fixed;
        // Marks the position as decided by the user; without it SAVEDATA would write "2" instead
        // of "1" or "0".
        tag->_XLFIXEDINIT = true;
        lv.setText(no, "ATT_FIXED", tagFixedText(*tag));
    }
}

// Opens with the height of the first selected row and gives the result to the whole selection:
// with rows of 2.5 and 3.5 the dialog shows 2.5, and entering 5 sets both to 5.
void OXATTRIBONOFFDIALOG::PBHEIGHT() {
    if (selected_.empty()) return;
    auto first = entryOfRow(selected_.front());
    if (!first) return;
    const double standard = settings_ ? num::val(settings_->GETPROPVALUE(OXI::KPROPSETTINGSTEXTHEIGHT)) : 0.0;
    OXATTRIBSIZEDIALOG dlg(window(), false, first->_XFHEIGHT, standard);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    auto& lv = get<app::OXLV>("LVATTS");
    for (int no : selected_) {
        auto tag = entryOfRow(no);
        if (!tag) continue;
        tag->_XFHEIGHT = dlg._XFHEIGHT;
        lv.setText(no, "ATT_HEIGHT", tagHeightText(tag->_XFHEIGHT));
    }
}

bool OXATTRIBONOFFDIALOG::SAVEDATA() {
    auto& lv = get<app::OXLV>("LVATTS");
    // Visibility is edited in the list's check boxes alone, so it is copied into the tags before
    // the answer is built. Rows count from 1.
    for (int no = 1; no <= lv.itemCount(); ++no)
        if (auto tag = entryOfRow(no)) tag->LVISIBLE(lv.isChecked(no));

    const std::string table = dwgTagTempFile(kTagWorkTable);
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", false, db)) return false;
    std::string text;
    const auto flag = [](bool on) { return std::string(on ? "1" : "0") + "\r\n"; };
    // The answer begins with three lines of "1" or "0" that tell which kinds of change were
    // checked; the tag blocks follow.
    text += flag(get<gui::CheckBox>("CBONOFF").isChecked());
    text += flag(get<gui::CheckBox>("CBHEIGHT").isChecked());
    text += flag(get<gui::CheckBox>("CBFIX").isChecked());
    std::vector<std::string> records;
    for (db->goTop(); !db->eof(); db->skip()) records.push_back(db->getString("FELD"));
    // Walks the table and not the sorted list, so the answer keeps the order of the tag file.
    // Blocks are cut as in GETDATA, and a name without a tag is left out.
    for (std::size_t i = 0; i + 4 <= records.size(); i += 4) {
        const std::string name = common::trimSpaces(records[i]);
        auto entry = atts_->GETATTBYNAME(name);
        if (!entry) continue;
        // This block's own flags, with the row's visibility.
        OXACADATT block(name, static_cast<std::int16_t>(num::val(records[i + 1])), entry->_XFHEIGHT, entry->_XLFIXED);
        // The constructor call above does not pass this mark, yet the block's last line depends on
        // it.
        block._XLFIXEDINIT = entry->_XLFIXEDINIT;
        block.LVISIBLE(entry->_XLVISIBLE);
        text += name + "\r\n";
        text += dwgTagPadded(std::to_string(block._XSIFLAGS), kDwgTagLineWidth) + "\r\n";
        text += tagHeightText(block._XFHEIGHT) + "\r\n";
        // "1" is fixed and "0" not fixed; "2" is written when _XLFIXEDINIT is off, whatever
        // _XLFIXED holds.
        text += std::string(block._XLFIXEDINIT ? (block._XLFIXED ? "1" : "0") : "2") + "\r\n";
    }
    const bool written = fs::writeFileAtomic(fs::resolvePath(dwgTagTempFile(kTagAnswerFile)),
                                             cp::fromUtf8(text, cp::CodePage::CP1252));
    app::CLOSEDB(db.get());
    // The table is closed and its handle released before the file is deleted, as Windows may
    // refuse to delete an open file.
    db.reset();
    // The work table stays after a failed write, so OK can be pressed again.
    if (!written) return false;
    std::error_code ec;
    // An error on deletion is ignored: the answer is already written, and GETDATA creates the
    // table anew.
    std::filesystem::remove(fs::resolvePath(table), ec);
    return true;
}

void OXATTRIBONOFFDIALOG::PBOK() {
    if (!SAVEDATA()) return;
    // The boxes are remembered only once the answer file exists. They are stored as numbers, which
    // dwgTagDefaultOn turns back into switches.
    if (auto* store = dwgTagDefaults()) {
        store->SETDEFAULT("ATTPROPS_SAVE_ONOFF", Value(app::LOGIC2INT(get<gui::CheckBox>("CBONOFF").isChecked())));
        store->SETDEFAULT("ATTPROPS_SAVE_HEIGHT", Value(app::LOGIC2INT(get<gui::CheckBox>("CBHEIGHT").isChecked())));
        store->SETDEFAULT("ATTPROPS_SAVE_FIX", Value(app::LOGIC2INT(get<gui::CheckBox>("CBFIX").isChecked())));
    }
    setStatusToSend("JOB");
    setResultsToSend({});
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- tag alignment

OXATTALIGNDIALOG::OXATTALIGNDIALOG(QWidget* owner, bool calledByCad) : OXATTALIGNWIN(owner, calledByCad) {
    setClassName("OXATTALIGNDIALOG");
    // Exact comparison; anything else, and no parameter at all, is "Unten".
    const auto& params = receivedParameters();
    const std::string p = params.empty() ? std::string() : params.front();
    // "R" checks RBRIGHT; a small "r" or an empty text ends at RBBOTTOM.
    const char* button = p == "L" ? "RBLEFT" : p == "R" ? "RBRIGHT" : p == "O" ? "RBTOP" : "RBBOTTOM";
    for (const char* b : {"RBTOP", "RBLEFT", "RBRIGHT", "RBBOTTOM"})
        get<gui::RadioButton>(b).setChecked(std::string(b) == button);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OXATTALIGNDIALOG::PBOK() {
    // "U" stands for RBBOTTOM, which needs no test of its own. The constructor maps "U" back to
    // that button.
    std::string letter = "U";
    if (get<gui::RadioButton>("RBLEFT").isChecked())
        letter = "L";
    else if (get<gui::RadioButton>("RBRIGHT").isChecked())
        letter = "R";
    else if (get<gui::RadioButton>("RBTOP").isChecked())
        letter = "O";
    setResultsToSend({letter});
    setStatusToSend("JOB");
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- user tags

OXATTUSERDIALOG::OXATTUSERDIALOG(QWidget* owner, bool calledByCad) : OXATTUSERWIN(owner, calledByCad) {
    setClassName("OXATTUSERDIALOG");
    objects_.GETDATA();
    std::array<bool, KUSERTAGS> filled{};
    // For each tag the first object that has the property wins. If object 1 has tags 1 and 3 and
    // object 2 has tags 1 and 2, fields 1 and 3 come from object 1 and field 2 from object 2.
    for (const auto& object : objects_._XAOBJECTS) {
        for (int k = 1; k <= KUSERTAGS; ++k) {
            if (filled[k - 1]) continue;
            const PropKey id(userTagProperty(k));
            if (object->SEEKPROP(id.tag) == 0) continue;
            get<gui::Edit>("SLETAG" + std::to_string(k)).setCaption(object->GETPROPVALUE(id));
            // Set even when the value is empty, so a later object does not replace it.
            filled[k - 1] = true;
        }
    }
    auto* store = dwgTagDefaults();
    for (int k = 1; k <= KUSERTAGS; ++k) {
        std::string stored = "0";
        if (store) {
            const Value v = store->GETDEFAULT("ATTUSER_EDIT_" + std::to_string(k), Value(app::OXCDLOGIC2STR(false)));
            // Numbers become text first, because OXCDSTR2LOGIC takes text; any other type, like a
            // missing store, leaves the row unchecked.
            stored = v.isText() ? v.text() : v.isNumber() ? app::OYINIFILE::numberText(v.number()) : "0";
        }
        get<gui::CheckBox>("CBTAG" + std::to_string(k)).setChecked(app::OXCDSTR2LOGIC(stored));
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

std::vector<std::string> OXATTUSERDIALOG::userTagValues() const {
    // Starts with the nil mark in every place, so the position always tells the tag number. A
    // checked row with an empty field passes the empty text, which differs from the mark.
    std::vector<std::string> values(KUSERTAGS, kTagNil);
    for (int k = 1; k <= KUSERTAGS; ++k)
        if (get<gui::CheckBox>("CBTAG" + std::to_string(k)).isChecked())
            values[static_cast<std::size_t>(k - 1)] = get<gui::Edit>("SLETAG" + std::to_string(k)).text();
    return values;
}

void OXATTUSERDIALOG::PBOK() {
    // The check marks are stored before the handover, so they are remembered even when
    // putObjectsForCad fails and the dialog stays open.
    if (auto* store = dwgTagDefaults())
        for (int k = 1; k <= KUSERTAGS; ++k)
            store->SETDEFAULT("ATTUSER_EDIT_" + std::to_string(k),
                              Value(app::OXCDLOGIC2STR(get<gui::CheckBox>("CBTAG" + std::to_string(k)).isChecked())));
    if (!putObjectsForCad(objects_, app::handleOf(window()), false, userTagValues())) return;
    setStatusToSend("JOB");
    setResultsToSend({});
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- registration

void installDrawingTagDialogs() {
    // The row's argument (TRUE) is not used by these dialogs.
    cadlink::registerDialogClass("OXATTRIBONOFFDIALOG", [](const std::optional<Value>&) {
        // Built without an owner window and with calledByCad true. The constructor may already
        // have set _XSIRC to -1 when the dialog is handed over.
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXATTRIBONOFFDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("OXATTALIGNDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXATTALIGNDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("OXATTUSERDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXATTUSERDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::objects
