/*
 * Loads and stores the table that assigns a CAD symbol to an order number and manufacturer, and
 * runs the dialog in which the symbols are chosen. DLXMATCHGETDATA and DLXMATCHSAVEDATA both open
 * the table through openAssignments, so both work on a fresh index. The dialog changes its own
 * copy, AMATCH, and leaves storing to the caller. Its two list boxes are tied together by
 * position: an order number brings up its symbol, and a selected symbol is written into the
 * current entry by SAVESYMBOL.
 */
#include "lighting/dlxmatch.h"

#include <algorithm>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/findfile.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::lighting {

namespace {

using common::trimSpaces;

std::string dlxMasterDir(const std::string& given) {
    if (!given.empty()) return given;
    return app::masterDataDirectory();
}

std::string dlxFile(const std::string& dir, const std::string& name) { return fs::join(dir, name).string(); }

// Opens the assignment table exclusively with its index built anew.
bool openAssignments(const std::string& dir, app::OXDBSERVERPTR& db) {
    // Stops before the checks and the open would run on a bare file name without a folder.
    if (dir.empty()) return false;
    data::CHECK_DLXMATCH(dir);
    if (!app::OOPEN_DBF(dlxFile(dir, "DLXMATCH.DBF"), "", false, db)) return false;
    // Order number first, then manufacturer: DLXMATCHSAVEDATA must build its search text in this
    // same order and with the full field widths.
    if (!db->createIndex(dlxFile(dir, "DLXMATCH.NTX"), "ORDERNR + MANUFACT")) {
        // Closed again so that the exclusive open does not outlast the failed call.
        app::CLOSEDB(db.get());
        // Said: the assignments would open as an empty list, or not be saved, without a word.
        return app::FILENOTCREATED(app::OYPARENTWINDOW(), dlxFile(dir, "DLXMATCH.NTX"));
    }
    return true;
}

// Counts characters, not bytes: "Müller" has 6 characters in 7 bytes and gets 34 blanks for a
// width of 40. Longer texts are not cut; dlxTooLong has to sort them out beforehand.
std::string dlxPadded(const std::string& text, std::size_t width) {
    std::string out = common::rtrimSpaces(text);
    const std::size_t len = cp::utf8Length(out);
    if (len < width) out.append(width - len, ' ');
    return out;
}

// The field of an entry whose text does not fit it (never cut: a cut order
// number or symbol name would name another luminaire or symbol); empty when all fit.
std::string dlxTooLong(const DLXMATCHENTRY& e, std::string& value) {
    // Each pair holds the position in the entry and the field width in characters. The luminaire
    // text is not listed because it is kept in a memo field.
    const std::pair<const char*, std::pair<int, std::size_t>> fields[] = {
        {"ORDERNR", {1, 20}}, {"MANUFACT", {0, 40}}, {"CADSYM", {3, 8}}, {"INSMODE", {4, 2}}};
    for (const auto& [name, at] : fields) {
        const std::string& text = e[static_cast<std::size_t>(at.first)];
        // Trailing blanks do not count, since entries read from the table carry their padding.
        if (cp::utf8Length(common::rtrimSpaces(text)) > at.second) {
            value = text;
            return name;
        }
    }
    return {};
}

}  // namespace

// An empty list means either no rows or a table that could not be opened. Manufacturer and order
// number keep their padding, while the symbol name is trimmed so that it compares equal to the
// texts of the symbol list.
std::vector<DLXMATCHENTRY> DLXMATCHGETDATA(const std::string& masterDir) {
    std::vector<DLXMATCHENTRY> out;
    app::OXDBSERVERPTR db;
    if (!openAssignments(dlxMasterDir(masterDir), db)) return out;
    for (db->goTop(); !db->eof(); db->skip())
        out.push_back({db->getString("MANUFACT"), db->getString("ORDERNR"), db->getMemo("LNAME"),
                       trimSpaces(db->getString("CADSYM")), trimSpaces(db->getString("INSMODE"))});
    return out;
}

bool DLXMATCHSAVEDATA(const std::vector<DLXMATCHENTRY>& entries, const std::string& masterDir) {
    app::OXDBSERVERPTR db;
    if (!openAssignments(dlxMasterDir(masterDir), db)) return false;
    std::string notSaved;
    for (const auto& e : entries) {
        std::string value;
        if (const std::string field = dlxTooLong(e, value); !field.empty()) {
            app::MBOX(app::OYPARENTWINDOW(),
                      app::_T("Der Wert ist für das Feld zu lang und wird nicht gespeichert:") + "\r\n" + field + ": " +
                          value,
                      app::_T("Fehler"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
            continue;
        }
        // Padded to the field widths, an entry matches its row also when it
        // was not read from the table (unpadded texts would append the row again).
        if (!db->seek(dlxPadded(e[1], 20) + dlxPadded(e[0], 40)) || !db->found()) {
            // Without a new row there is nothing to write to, so the entry is noted and the loop
            // goes on with the next one.
            if (!db->appendBlank()) {
                notSaved += "\r\n" + trimSpaces(e[0]) + " " + trimSpaces(e[1]);
                continue;
            }
            db->FIELDPUT("ORDERNR", Value(e[1]));
            db->FIELDPUT("MANUFACT", Value(e[0]));
            db->FIELDPUT("LNAME", Value(e[2]));
        }
        // An existing row gets only a new symbol and insertion mode; its order number,
        // manufacturer and luminaire text stay as stored.
        db->FIELDPUT("CADSYM", Value(e[3]));
        db->FIELDPUT("INSMODE", Value(e[4]));
        // Committing after each entry lets a failure be reported under that entry's name.
        if (!db->commit()) notSaved += "\r\n" + trimSpaces(e[0]) + " " + trimSpaces(e[1]);
    }
    // Fetched while the table is still open, for the message after the close.
    const std::string table = db->path();
    app::CLOSEDB(db.get());
    // The entries that could be stored stay; the others are named.
    if (!notSaved.empty()) return app::NOTSAVED(app::OYPARENTWINDOW(), table + notSaved);
    return true;
}

std::vector<LEUCHTENSYMENTRY> GETLEUCHTENSYM(const std::string& slideDir) {
    std::vector<LEUCHTENSYMENTRY> out;
    std::string dir = slideDir;
    if (dir.empty())
        if (const auto* setup = app::appObject()) dir = setup->CIN_SLD();
    const std::string table = dlxFile(dir, "ICONS.DBF");
    // Without an icon table there is simply nothing to offer.
    if (dir.empty() || !common::FINDFILE(table)) return out;
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", true, db)) return out;
    // Only rows with the ID "L" are offered. SYMBOL "123" becomes "I123", and that same text later
    // serves as the stored symbol name and as the slide's file name.
    for (db->goTop(); !db->eof(); db->skip())
        if (trimSpaces(db->getString("ID")) == "L")
            out.push_back({"I" + trimSpaces(db->getString("SYMBOL")), trimSpaces(db->getString("INSMODE"))});
    app::CLOSEDB(db.get());
    // Names are compared as text, so "I10" comes before "I9"; equal names keep their table order.
    std::stable_sort(out.begin(), out.end(),
                     [](const LEUCHTENSYMENTRY& a, const LEUCHTENSYMENTRY& b) { return a[0] < b[0]; });
    return out;
}

// --- dialog ----------------------------------------------------------------

DIALUXMATCHWIN::DIALUXMATCHWIN(QWidget* owner)
    : gui::Dialog(owner, "DIALUXMATCHWIN"), IMAGE(adopt<common::OXICON>("IMAGE")) {
    setClassName("DIALUXMATCHWIN");
}

DIALUXMATCHDIALOG::DIALUXMATCHDIALOG(QWidget* owner, const std::vector<DLXMATCHENTRY>& entries,
                                     const std::string& slideDir, const std::string& slideExtension)
    : DIALUXMATCHWIN(owner), AMATCH(entries), slideDir_(slideDir), slideExtension_(slideExtension) {
    setClassName("DIALUXMATCHDIALOG");
    const auto* setup = app::appObject();
    if (slideDir_.empty() && setup) slideDir_ = setup->CIN_SLD();
    if (slideExtension_.empty()) slideExtension_ = setup ? setup->CSLDEXTENSION() : std::string(".SLD");

    auto& orders = get<gui::ListBox>("LBORDERNR");
    // Item n stands for AMATCH[n - 1], so the list must keep the order of AMATCH and hold no other
    // items.
    for (const auto& e : AMATCH) orders.addItem(e[1]);
    if (!AMATCH.empty()) orders.setCurrentItemNo(1);
    showEntry(1);

    _XASYMBOLS = GETLEUCHTENSYM(slideDir_);
    auto& symbols = get<gui::ListBox>("LBSYMBOL");
    // The insertion mode travels as the item's value, from which SAVESYMBOL takes it.
    for (const auto& s : _XASYMBOLS) symbols.addItem(s[0], s[1]);
    if (!_XASYMBOLS.empty()) {
        // Selects the first symbol to begin with, so that there is a selection even when the
        // entry's own symbol is not in the list.
        symbols.setCurrentItemNo(1);
        if (!AMATCH.empty())
            if (const int at = symbols.findText(AMATCH.front()[3]); at > 0 && symbols.itemText(at) == AMATCH.front()[3])
                symbols.setCurrentItemNo(at);
        SHOWSLIDE(symbols.itemText(symbols.currentItemNo()));
    }
    // The first entry takes the selected symbol at once, also when its own is gone.
    SAVESYMBOL();

    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
}

void DIALUXMATCHDIALOG::SHOW() { execModal(); }

void DIALUXMATCHDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    DIALUXMATCHWIN::controlEvent(c, ev);
    if (ev == gui::Event::SelectionChanged && (c.name() == "LBORDERNR" || c.name() == "LBSYMBOL"))
        LISTBOXSELECT(c.name());
}

int DIALUXMATCHDIALOG::currentEntry() const { return get<gui::ListBox>("LBORDERNR").currentItemNo(); }

// Numbers count from 1; one outside the list, as with nothing selected, empties the text field.
void DIALUXMATCHDIALOG::showEntry(int no) {
    auto& edit = get<gui::Edit>("MLEDESCR");
    if (no < 1 || no > static_cast<int>(AMATCH.size())) {
        edit.setCaption("");
        return;
    }
    const auto& e = AMATCH[static_cast<std::size_t>(no - 1)];
    edit.setCaption(trimSpaces(e[0]) + "\r\n" + e[2]);
}

void DIALUXMATCHDIALOG::LISTBOXSELECT(const std::string& listBox) {
    auto& symbols = get<gui::ListBox>("LBSYMBOL");
    if (listBox == "LBORDERNR") {
        const int no = currentEntry();
        showEntry(no);
        if (no < 1 || no > static_cast<int>(AMATCH.size()) || _XASYMBOLS.empty()) return;
        const std::string& name = AMATCH[static_cast<std::size_t>(no - 1)][3];
        const int at = symbols.findText(name);
        // A hit from findText counts only if the item's text is exactly the stored name. Otherwise
        // the symbol and slide of the previous entry stay selected, and the entry itself is not
        // changed yet.
        if (at > 0 && symbols.itemText(at) == name) {
            symbols.setCurrentItemNo(at);
            SHOWSLIDE(name);
        }
    } else if (listBox == "LBSYMBOL") {
        const int at = symbols.currentItemNo();
        if (at > 0) SHOWSLIDE(symbols.itemText(at));
        SAVESYMBOL();
    }
}

// Does nothing unless both lists have a selection. Name and insertion mode come from the same
// item, so the two always belong together.
void DIALUXMATCHDIALOG::SAVESYMBOL() {
    if (_XASYMBOLS.empty()) return;
    const int no = currentEntry();
    if (no < 1 || no > static_cast<int>(AMATCH.size())) return;
    const auto& symbols = get<gui::ListBox>("LBSYMBOL");
    const int at = symbols.currentItemNo();
    if (at < 1) return;
    auto& e = AMATCH[static_cast<std::size_t>(no - 1)];
    e[3] = symbols.itemText(at);
    e[4] = symbols.itemValue(at);
}

void DIALUXMATCHDIALOG::SHOWSLIDE(const std::string& symbolName) {
    IMAGE.SETIMAGE(fs::join(slideDir_, symbolName + slideExtension_).string());
    IMAGE.DISPLAYIMAGE();
}

void DIALUXMATCHDIALOG::PUSHBUTTON1() {
    // Selecting an order number does not store a symbol by itself, so the current selection is
    // taken over once more for the current entry.
    SAVESYMBOL();
    ENDDIALOG(0);
}

// Changes already made to AMATCH are not undone; the caller has to check IRC before using it.
void DIALUXMATCHDIALOG::PUSHBUTTON2() { ENDDIALOG(2); }

void DIALUXMATCHDIALOG::ENDDIALOG(int code) {
    // Set before the dialog ends, because the caller reads it as soon as SHOW returns.
    IRC = code;
    endDialog(code);
}

}  // namespace tamo::lighting
