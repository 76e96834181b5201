/*
 * Reads the titles of a bill of quantities, judges their one- or two-level structure and lets the
 * user edit them in a dialog. The dialog works on titles_ in memory: the table is read once in the
 * constructor and replaced as a whole by PUSHBUTTON1, so cancelling leaves it untouched. List box
 * item n stands for titles_[n-1], which is why changes to the list end in fillList. An entry's
 * display text is also its sort key, and the first five characters identify the title. busy_ keeps
 * EDITFOCUSCHANGE from saving while the dialog itself moves the focus or fills the fields.
 */
#include "tender/legacy/lvtitel.h"

#include <QDialog>

#include <algorithm>
#include <utility>

#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "common/error.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/legacy/din276.h"

namespace tamo::tender::legacy {

namespace {

// Right-aligned in two characters, so that text order equals number order: " 2" sorts before "10".
std::string level2(int n) { return dbf::strNumber(n, 2, 0); }

std::string titleTable(const std::string& directory, bool lvgr) {
    return tamo::fs::join(directory, lvgr ? "LVGR.DBF" : "OXLVGR.DBF").string();
}

int numberOf(const std::string& text) { return static_cast<int>(app::textToNumber(common::trimSpaces(text))); }

// Structure of one entry: 1 one level (level 1 is 0), 2 two levels.
int levelsOf(const TitleEntry& e) { return e.stufe1 == 0 ? 1 : 2; }

constexpr const char* kStructureQuestion21 = "Wollen Sie die Gliederung wirklich\r\nvon 2stufig auf 1stufig ändern ?";
constexpr const char* kStructureQuestion12 = "Wollen Sie die Gliederung wirklich\r\nvon 1stufig auf 2stufig ändern ?";

}  // namespace

// The display text is derived from the same numbers and trimmed texts that are stored: 1, 2,
// "Erdarbeiten" and "" give " 1", " 2", "Erdarbeiten" and an empty part, joined by tabs. Level 1
// of 0 shows as two blanks and marks a one-level title.
TitleEntry makeTitleEntry(int stufe1, int stufe2, const std::string& titelz1, const std::string& titelz2) {
    TitleEntry e;
    e.stufe1 = stufe1;
    e.stufe2 = stufe2;
    e.titelz1 = common::rtrimSpaces(titelz1);
    e.titelz2 = common::rtrimSpaces(titelz2);
    e.display = (stufe1 == 0 ? std::string("  ") : level2(stufe1)) + "\t" + level2(stufe2) + "\t" + e.titelz1 + "\t" +
                e.titelz2;
    return e;
}

// Two characters of level 1, a tab and two characters of level 2 make five. It relies on both
// numbers fitting in two digits.
std::string titleLevelKey(const std::string& display) { return display.substr(0, 5); }

// The list is emptied first, so 0 can mean an empty table as well as one that could not be opened.
// The titles come in record order, as no index is given.
int GETLVTITEL(TitleList& titles, const std::string& directory, bool lvgr) {
    titles.clear();
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(titleTable(directory, lvgr), "", false, db)) return 0;
    for (db->goTop(); !db->eof(); db->skip())
        titles.push_back(makeTitleEntry(static_cast<int>(db->getNumber("STUFE1")),
                                        static_cast<int>(db->getNumber("STUFE2")), db->getString("TITELZ1"),
                                        db->getString("TITELZ2")));
    (void)app::CLOSEDB(db.get());
    return static_cast<int>(titles.size());
}

// Has to run after GETLVTITEL, which clears the list. The returned count includes the added entry.
int LVTITELZVB(TitleList& titles) {
    TitleEntry central = makeTitleEntry(0, 0, "zentrale Vorbemerkungen", "");
    // This entry shows its level 1 as " 0", not as the two blanks of a one-level title.
    central.display = " 0" + central.display.substr(2);
    titles.insert(titles.begin(), std::move(central));
    return static_cast<int>(titles.size());
}

// Gives 1 or 2 when the titles agree and -1 for a mixed list; 1/0, 1/1, 2/0 gives 2, while 1/0
// followed by 0/2 gives -1. An empty list, or one with just the central remarks, counts as
// one-level.
int LVTITELSTUFIG(const TitleList& titles) {
    std::size_t first = 0;
    // The central remarks have level 1 of 0 and would make any two-level list look mixed, so a
    // leading 0/0 is skipped.
    if (!titles.empty() && titles[0].stufe1 == 0 && titles[0].stufe2 == 0) first = 1;
    if (first >= titles.size()) return 1;
    const int levels = levelsOf(titles[first]);
    for (std::size_t i = first + 1; i < titles.size(); ++i)
        if (levelsOf(titles[i]) != levels) return -1;
    return levels;
}

// Each change of level 1 must start with a title whose level 2 is 0. 1/0, 1/1, 2/0 passes; 1/0,
// 2/1 fails at 2/1. The check goes by list order, so it expects a list sorted by level.
bool CHECK2STUFIG(const TitleList& titles) {
    int remembered = 0;
    for (const TitleEntry& e : titles) {
        if (e.stufe1 == remembered) continue;
        if (e.stufe2 != 0) return false;
        remembered = e.stufe1;
    }
    return true;
}

LVTITELWIN::LVTITELWIN(QWidget* owner) : _OXLDIALOG(owner, "LVTITELWIN") {}

LVTITELDIALOG::LVTITELDIALOG(QWidget* owner, bool lvgr) : LVTITELWIN(owner), lvgr_(lvgr) {
    setClassName("LVTITELDIALOG");
    get<gui::FixedText>("FTERRMSG").setErrorLineStyle();
    for (const char* b : {"THERADIOBUTTON1", "THERADIOBUTTON2", "THERADIOBUTTON3", "THERADIOBUTTON4"})
        on(b, gui::Event::Clicked, [this, b] { BUTTONCLICK(b); });
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
    on("PUSHBUTTON4", gui::Event::Clicked, [this] { PUSHBUTTON4(); });
    on("PBDIN276", gui::Event::Clicked, [this] { PBDIN276(); });
    on("THELISTBOX1", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    for (const char* e : {"THESINGLELINEEDIT1", "THESINGLELINEEDIT2", "THESINGLELINEEDIT3", "THESINGLELINEEDIT4"})
        on(e, gui::Event::FocusOut, [this, e] { EDITFOCUSCHANGE(e); });

    // Filling the fields and setting the focus below must not be taken for user input.
    busy_ = true;
    (void)GETLVTITEL(titles_, app::currentProjectDirectory(), lvgr_);
    // A mixed list opens as two-level.
    twoLevelsShown_ = LVTITELSTUFIG(titles_) != 1;
    (void)radioGroup("THERADIOBUTTONGROUP2")->check(twoLevelsShown_ ? "THERADIOBUTTON4" : "THERADIOBUTTON3");
    // The structure buttons are set by now, as PUTEDITDATA and SETEDITCURSOR read twoLevels() to
    // choose the fields they use.
    if (!titles_.empty()) {
        (void)radioGroup("THERADIOBUTTONGROUP1")->check("THERADIOBUTTON2");
        fillList(1);
        PUTEDITDATA();
    } else {
        (void)radioGroup("THERADIOBUTTONGROUP1")->check("THERADIOBUTTON1");
        get<gui::Button>("THERADIOBUTTON2").disable();
        SETEDITCURSOR();
        CLEAREDITCONTROLS();
    }
    MODECONTROLS();
    CLEARERRMSG();
    busy_ = false;
}

bool LVTITELDIALOG::modeNew() const { return get<gui::Button>("THERADIOBUTTON1").isChecked(); }

bool LVTITELDIALOG::twoLevels() const { return get<gui::Button>("THERADIOBUTTON4").isChecked(); }

// Counted from 1. The callers check the range before they index titles_, since there may be no
// selection.
int LVTITELDIALOG::selected() const { return get<gui::ListBox>("THELISTBOX1").currentItemNo(); }

// A select outside the list, such as 0, selects nothing after the refill.
void LVTITELDIALOG::fillList(int select) {
    auto& list = get<gui::ListBox>("THELISTBOX1");
    list.clear();
    for (const TitleEntry& e : titles_) list.addItem(e.display);
    if (select >= 1 && select <= list.itemCount()) list.setCurrentItemNo(select);
}

// Brings the controls in line with the mode, the structure and the list. An empty list has nothing
// to change and forces the "new" mode. The error line is cleared at the end, so a message has to
// be set after this call to stay visible.
void LVTITELDIALOG::MODECONTROLS() {
    auto& change = get<gui::Button>("THERADIOBUTTON2");
    if (!titles_.empty()) {
        change.enable();
    } else {
        (void)radioGroup("THERADIOBUTTONGROUP1")->check("THERADIOBUTTON1");
        change.disable();
    }
    const bool two = twoLevels();
    get<gui::Edit>("THESINGLELINEEDIT1").setEnabled(two);
    get<gui::FixedText>("FTSTUFE1").setEnabled(two);
    // Read after the switch above, so deleting is also disabled when an empty list has just forced
    // the "new" mode.
    get<gui::Button>("PUSHBUTTON4").setEnabled(!modeNew());
    if (titles_.empty()) {
        SETEDITCURSOR();
        CLEAREDITCONTROLS();
    }
    CLEARERRMSG();
}

void LVTITELDIALOG::SETEDITCURSOR() {
    get<gui::Edit>(twoLevels() ? "THESINGLELINEEDIT1" : "THESINGLELINEEDIT2").setFocus();
}

void LVTITELDIALOG::CLEAREDITCONTROLS() {
    for (const char* e : {"THESINGLELINEEDIT1", "THESINGLELINEEDIT2", "THESINGLELINEEDIT3", "THESINGLELINEEDIT4"})
        get<gui::Edit>(e).setText("");
}

// Without a valid selection the fields keep their contents. Level 1 stays blank under a one-level
// structure, where its field is disabled.
void LVTITELDIALOG::PUTEDITDATA() {
    const int no = selected();
    if (no < 1 || no > static_cast<int>(titles_.size())) return;
    const TitleEntry& e = titles_[static_cast<std::size_t>(no - 1)];
    get<gui::Edit>("THESINGLELINEEDIT1").setText(twoLevels() ? std::to_string(e.stufe1) : std::string());
    get<gui::Edit>("THESINGLELINEEDIT2").setText(std::to_string(e.stufe2));
    get<gui::Edit>("THESINGLELINEEDIT3").setText(e.titelz1);
    get<gui::Edit>("THESINGLELINEEDIT4").setText(e.titelz2);
}

// Must give the same text as makeTitleEntry for the same input, because SAVETITEL finds the saved
// title again by comparing the two. They agree once CHECKINPUT has passed, as level 1 is then at
// least 1 in two-level mode.
std::string LVTITELDIALOG::BUILDTITEL() const {
    const int stufe1 = twoLevels() ? numberOf(get<gui::Edit>("THESINGLELINEEDIT1").text()) : 0;
    // Under "1stufig" level 1 shows as two blanks whatever its number.
    return (twoLevels() ? level2(stufe1) : std::string("  ")) + "\t" +
           level2(numberOf(get<gui::Edit>("THESINGLELINEEDIT2").text())) + "\t" +
           common::rtrimSpaces(get<gui::Edit>("THESINGLELINEEDIT3").text()) + "\t" +
           common::rtrimSpaces(get<gui::Edit>("THESINGLELINEEDIT4").text());
}

// Compares the level part alone, so two titles with equal texts but different numbers are allowed.
bool LVTITELDIALOG::TITELALREADYEXISTS(const std::string& levelKey) const {
    return std::any_of(titles_.begin(), titles_.end(),
                       [&](const TitleEntry& e) { return e.display.compare(0, levelKey.size(), levelKey) == 0; });
}

// 1 or 2 checks that one level field; any other value checks the whole input, stops at the first
// bad field and puts the cursor there.
bool LVTITELDIALOG::CHECKINPUT(int field) {
    const auto check = [this](int n) {
        auto& edit = get<gui::Edit>(n == 1 ? "THESINGLELINEEDIT1" : "THESINGLELINEEDIT2");
        // Level 2 may be 0 under two levels, where n/0 is the heading that CHECK2STUFIG demands.
        // Under one level it is the title's own number and starts at 1.
        const int minimum = n == 1 || !twoLevels() ? 1 : 0;
        // The integer check compares the absolute value: a minus sign is
        // refused here, a level is never negative.
        const std::string text = common::trimSpaces(edit.text());
        if (!app::CHECK_INTEGER_INPUT(text, minimum, 99, false) || text.find('-') != std::string::npos) {
            ERRMSG(n == 1 ? "Ungültiger Wert für Stufe 1." : "Ungültiger Wert für Stufe 2.");
            return false;
        }
        edit.setText(common::trimSpaces(edit.text()));
        CLEARERRMSG();
        return true;
    };
    if (field == 1 || field == 2) return check(field);
    // The whole input. The level fields are checked in both modes: a level
    // changed under "Ändern" is stored as well.
    if (twoLevels() && !check(1)) {
        get<gui::Edit>("THESINGLELINEEDIT1").setFocus();
        return false;
    }
    if (!check(2)) {
        get<gui::Edit>("THESINGLELINEEDIT2").setFocus();
        return false;
    }
    return true;
}

// Takes the fields over into titles_, not yet into the table. "New" adds a title, "change"
// replaces the selected one; invalid input or level numbers already in use leave the list as it
// was.
void LVTITELDIALOG::SAVETITEL() {
    if (!CHECKINPUT(0)) return;
    const std::string display = BUILDTITEL();
    const std::string key = titleLevelKey(display);
    const TitleEntry built = makeTitleEntry(twoLevels() ? numberOf(get<gui::Edit>("THESINGLELINEEDIT1").text()) : 0,
                                            numberOf(get<gui::Edit>("THESINGLELINEEDIT2").text()),
                                            get<gui::Edit>("THESINGLELINEEDIT3").text(),
                                            get<gui::Edit>("THESINGLELINEEDIT4").text());
    // Sorting by display text orders by level 1, then level 2, because both are padded to two
    // characters. The result is the new item number of the saved title, needed because the sort
    // may have moved it.
    const auto sortAndFind = [this, &display] {
        std::stable_sort(titles_.begin(), titles_.end(),
                         [](const TitleEntry& a, const TitleEntry& b) { return a.display < b.display; });
        const auto at = std::find_if(titles_.begin(), titles_.end(),
                                     [&](const TitleEntry& e) { return e.display == display; });
        return at == titles_.end() ? 1 : static_cast<int>(at - titles_.begin()) + 1;
    };
    int select = 1;
    if (modeNew()) {
        if (TITELALREADYEXISTS(key)) {
            ERRMSG("Titel existiert bereits.");
            SETEDITCURSOR();
            return;
        }
        titles_.push_back(built);
        select = sortAndFind();
    } else {
        const int no = selected();
        if (no < 1 || no > static_cast<int>(titles_.size())) return;
        TitleEntry& old = titles_[static_cast<std::size_t>(no - 1)];
        // The duplicate check is made just for changed level numbers; with unchanged ones the
        // title would find itself and be refused.
        if (titleLevelKey(old.display) != key) {
            if (TITELALREADYEXISTS(key)) {
                ERRMSG("Titel existiert bereits.");
                SETEDITCURSOR();
                return;
            }
            // `old` refers to a place in titles_, so it is written before the sort moves the
            // entries and not used afterwards.
            old = built;
            select = sortAndFind();
        } else {
            // Only the texts can differ here, so the title keeps its numbers and its place and no
            // sort is needed.
            TitleEntry kept = built;
            kept.stufe1 = old.stufe1;
            kept.stufe2 = old.stufe2;
            kept.display = display;
            old = kept;
            select = no;
        }
    }
    // The list is filled before MODECONTROLS, which enables "change" as soon as a first title
    // exists.
    fillList(select);
    MODECONTROLS();
}

// Each title becomes a heading: 0/3 turns into 3/0. The old level 1 is dropped, so the list has to
// be one-level before.
void LVTITELDIALOG::LVTITELSTUFIG1NACHSTUFIG2() {
    for (TitleEntry& e : titles_) e = makeTitleEntry(e.stufe2, 0, e.titelz1, e.titelz2);
    // selected() is evaluated before fillList clears the list box, so the selection survives the
    // refill.
    fillList(selected());
    MODECONTROLS();
}

// Numbers the titles through in list order: 1/0, 1/1, 2/0 become 0/1, 0/2, 0/3. The former numbers
// are lost, so switching back does not restore them. BUTTONCLICK admits at most 99 titles, as
// level 2 has two digits.
void LVTITELDIALOG::LVTITELSTUFIG2NACHSTUFIG1() {
    int i = 0;
    for (TitleEntry& e : titles_) e = makeTitleEntry(0, ++i, e.titelz1, e.titelz2);
    fillList(selected());
    MODECONTROLS();
}

void LVTITELDIALOG::ERRMSG(const std::string& text) {
    auto& line = get<gui::FixedText>("FTERRMSG");
    line.setCaption(app::_OXBASEDIALOG::translateText(text, "DIALOG_ERROR_PROMPT"));
    line.show();
}

void LVTITELDIALOG::CLEARERRMSG() {
    auto& line = get<gui::FixedText>("FTERRMSG");
    line.setCaption("");
    line.hide();
}

// The result is also kept in _XSIRC: 0 after the titles were written, 2 after cancelling.
void LVTITELDIALOG::ENDDIALOG(int result) {
    _XSIRC = static_cast<std::int16_t>(result);
    (void)endDialog(result);
}

// Checks the structure, writes the titles and ends the dialog. On each failure the dialog stays
// open with its titles, so the user can correct them or try again.
void LVTITELDIALOG::PUSHBUTTON1() {
    busy_ = true;
    // Lowers busy_ on every way out, the early returns included; left raised, it would stop saving
    // on focus changes for good.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{busy_};
    const app::WindowHandle me = app::handleOf(window());
    if (twoLevels() && !CHECK2STUFIG(titles_)) {
        (void)app::MBOX(
            me, "Keine durchgehende 2stufige Gliederung.\r\nBeispiel:\r\n1   0   <- obligatorisch\r\n1   1\r\n1   2",
            "Info", gui::MB_ICONINFORMATION);
        return;
    }
    const std::string table = titleTable(app::currentProjectDirectory(), lvgr_);
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", false, db)) return;
    bool written = false;
    try {
        // The table is replaced as a whole only when every title is written.
        written = app::rebuildTableFromRows(*db, db->structure(), titles_.size(),
                                            [this](std::size_t i, app::OXDBSERVER& t) {
                                                const TitleEntry& e = titles_[i];
                                                return t.PUTFITTING({{"STUFE1", Value(static_cast<double>(e.stufe1))},
                                                                     {"STUFE2", Value(static_cast<double>(e.stufe2))},
                                                                     {"TITELZ1", Value(e.titelz1)},
                                                                     {"TITELZ2", Value(e.titelz2)}});
                                            });
    } catch (const Error&) {
        // An error thrown during the rebuild is treated like a false result, so the table is still
        // closed and the user is told.
        written = false;
    }
    (void)app::CLOSEDB(db.get());
    if (!written) {
        (void)app::NOTSAVED(me, table);
        return;
    }
    ENDDIALOG(0);
}

void LVTITELDIALOG::PUSHBUTTON2() { ENDDIALOG(2); }

void LVTITELDIALOG::PUSHBUTTON3() {
    busy_ = true;
    SAVETITEL();
    busy_ = false;
}

void LVTITELDIALOG::PUSHBUTTON4() {
    const int no = selected();
    if (no < 1 || no > static_cast<int>(titles_.size())) return;
    busy_ = true;
    titles_.erase(titles_.begin() + (no - 1));
    if (!titles_.empty()) {
        // Selects the title before the deleted one: after deleting item 3 that is item 2, after
        // deleting item 1 the new item 1.
        fillList(std::max(no - 1, 1));
        PUTEDITDATA();
    } else {
        // The last title is gone; MODECONTROLS then switches to "new" and empties the fields.
        fillList(0);
    }
    MODECONTROLS();
    busy_ = false;
}

// An IRC of -1 right after construction keeps the dialog from being shown. With 0 its two lines
// replace the title texts in the fields; titles_ changes when the input is saved.
void LVTITELDIALOG::PBDIN276() {
    busy_ = true;
    DIN276DIALOG dlg(window());
    if (dlg.IRC != -1) {
        (void)dlg.execModal();
        if (dlg.IRC == 0) {
            get<gui::Edit>("THESINGLELINEEDIT3").setText(dlg.CZEILE1);
            get<gui::Edit>("THESINGLELINEEDIT4").setText(dlg.CZEILE2);
        }
    }
    busy_ = false;
}

// Handles both radio groups: buttons 1 and 2 choose between "new" and "change", 3 and 4 the
// structure. A structure change that would renumber existing titles is asked for first, and a
// refusal sets the button back.
void LVTITELDIALOG::BUTTONCLICK(const std::string& button) {
    busy_ = true;
    MODECONTROLS();
    const app::WindowHandle me = app::handleOf(window());
    if (button == "THERADIOBUTTON1") {
        SETEDITCURSOR();
        CLEAREDITCONTROLS();
    } else if (button == "THERADIOBUTTON2") {
        PUTEDITDATA();
        // twoLevelsShown_ still holds the structure before the click, so a click on the button
        // already active asks nothing.
        SETEDITCURSOR();
    } else if (button == "THERADIOBUTTON3" && twoLevelsShown_) {
        if (!titles_.empty() && LVTITELSTUFIG(titles_) != 1) {
            // A one-level structure numbers its titles 1..99 in level 2.
            if (titles_.size() > 99) {
                (void)app::MBOX(me, "Mehr als 99 Titel passen nicht in eine 1stufige Gliederung.", "Info",
                                gui::MB_ICONINFORMATION);
                (void)radioGroup("THERADIOBUTTONGROUP2")->check("THERADIOBUTTON4");
            } else if (app::MBOX(me, kStructureQuestion21, "Anfrage",
                                 gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2) == gui::IDYES) {
                LVTITELSTUFIG2NACHSTUFIG1();
                // The fields still show the old numbers; left as they are, the next focus change
                // would save them into the renumbered title.
                if (!modeNew()) PUTEDITDATA();
            } else {
                (void)radioGroup("THERADIOBUTTONGROUP2")->check("THERADIOBUTTON4");
            }
        }
        MODECONTROLS();
    } else if (button == "THERADIOBUTTON4" && !twoLevelsShown_) {
        if (!titles_.empty() && LVTITELSTUFIG(titles_) != 2) {
            if (app::MBOX(me, kStructureQuestion12, "Anfrage",
                          gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2) == gui::IDYES) {
                LVTITELSTUFIG1NACHSTUFIG2();
                if (!modeNew()) PUTEDITDATA();
            } else {
                (void)radioGroup("THERADIOBUTTONGROUP2")->check("THERADIOBUTTON3");
            }
        }
        MODECONTROLS();
    }
    // Read back from the buttons, since a refused question may have reset them.
    twoLevelsShown_ = twoLevels();
    busy_ = false;
}

void LVTITELDIALOG::LISTBOXSELECT() {
    // In "new" mode the selection leaves the fields alone, so a title being typed is not
    // overwritten.
    if (modeNew()) return;
    busy_ = true;
    PUTEDITDATA();
    SETEDITCURSOR();
    busy_ = false;
}

void LVTITELDIALOG::EDITFOCUSCHANGE(const std::string& edit) {
    // Leaving a field because the dialog moved the focus or has ended must not save.
    if (busy_ || isEnded()) return;
    busy_ = true;
    if (modeNew()) {
        // A new title is saved on leaving the last field, and the cursor returns to the first
        // level field for the next one.
        if (edit == "THESINGLELINEEDIT4") {
            SAVETITEL();
            SETEDITCURSOR();
        }
    } else if (edit != "THESINGLELINEEDIT1") {
        SAVETITEL();
    }
    busy_ = false;
}

}  // namespace tamo::tender::legacy
