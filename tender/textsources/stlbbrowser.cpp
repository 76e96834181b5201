/*
 * Puts the standard text browser into a window and fills in the hooks that the navigation core
 * calls. INITLB opens a book and reads its contents into groups; the chosen group becomes the T1
 * list, from which the core builds the position. Clicks and list choices lead back into the core,
 * directly or through a selection dialog, and the core answers through overrides such as TUPDATE,
 * SHOWCONTROLS and FILLLANGTEXT. PB1 stores the code and short text, and the launcher at the end
 * hands the results on when the status is 0.
 */
#include "tender/textsources/stlbbrowser.h"

#include <QDialog>

#include <filesystem>

#include "app/ui/controlhelpers.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/oysetup.h"
#include "common/winhelpers.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/textsources/stlbdialogs.h"

namespace tamo::tender {

namespace {

namespace fs = std::filesystem;

// The button name stem of each T level (index = level).
const char* const kStlbButtonStem[19] = {"",    "T1L1", "T1L2", "T1M", "T1R1", "T1R2", "T1",  "T2L", "T2R", "T2",
                                         "T3L", "T3R",  "T3",   "T4L", "T4R",  "T4",   "T5L", "T5R", "T5"};

std::string stlbMasterFile(const std::string& name) {
    app::OYSETUP* s = app::appObject();
    return (fs::path(s ? s->CSOFT2() : std::string()) / name).string();
}

bool stlbContains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

// The supplements must be in _XATE before INITLB runs, since the first position shown already
// writes them into its chain. The handlers are connected last, so filling the lists here calls
// none of them. contents is kept as a plain pointer and has to outlive the dialog.
STLBBROWSERDIALOG::STLBBROWSERDIALOG(QWidget* owner, app::OXDBSERVER* contents, const std::string& code,
                                     const TEXTSUPPLEMENTS& supplements)
    : STLBBROWSERWIN(owner) {
    setClassName("STLBBROWSERDIALOG");
    _XOINHALT = contents;
    _XATE = supplements;
    control("ERRMSG")->setColours(0xFF0000);
    // Nothing is shown before a T1 is: all part buttons start hidden.
    T1SHOWCONTROLS(0, true);
    for (int w : {9, 12, 15, 18}) SHOWCONTROLS(w, 0, true);
    FILLTE(_XATE);
    if (INITLBLISTBOX(code)) (void)INITLB(code);
    get<gui::ListBox>("INHALT").setTabStops({30});
    get<gui::ListBox>("LEISTUNGSTEXT").setTabStops({30});
    get<gui::ListBox>("LBTE").setTabStops({10, 20});
    if (!errorKept_) CLEARERRMSG();

    on("PB1", gui::Event::Clicked, [this] { PB1(); });
    on("PB2", gui::Event::Clicked, [this] { PB2(); });
    on("PBTE", gui::Event::Clicked, [this] { EDITTE(); });
    on("LBS", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("LBS"); });
    on("INHALT", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("INHALT"); });
    on("LEISTUNGSTEXT", gui::Event::DoubleClicked, [this] { LISTBOXCLICK("LEISTUNGSTEXT"); });
    on("LBTE", gui::Event::DoubleClicked, [this] { LISTBOXCLICK("LBTE"); });
    // The buttons of the T1 levels 1, 3 and 5 keep no action.
    on("T1PLUS", gui::Event::Clicked, [this] { T1PLUS(); });
    on("T1MINUS", gui::Event::Clicked, [this] { T1MINUS(); });
    on("T1WAHL", gui::Event::Clicked, [this] { T1WAHL(); });
    on("T1L2PLUS", gui::Event::Clicked, [this] { T1L2PLUS(); });
    on("T1L2MINUS", gui::Event::Clicked, [this] { T1L2MINUS(); });
    on("T1L2WAHL", gui::Event::Clicked, [this] { T1WAHL(); });
    // Level 6 is wired above under the stem T1. level is captured by value, so each button keeps
    // its own number after the loop has moved on.
    for (int level = 4; level <= 18; ++level) {
        if (level == 5 || level == 6) continue;
        const std::string stem = kStlbButtonStem[level];
        on(stem + "PLUS", gui::Event::Clicked, [this, level] { INCREASETLEVEL(level); });
        on(stem + "MINUS", gui::Event::Clicked, [this, level] { DECREASETLEVEL(level); });
        on(stem + "WAHL", gui::Event::Clicked, [this, level] { LAUNCHTWAHL(level); });
    }
}

STLBBROWSERDIALOG::~STLBBROWSERDIALOG() { closeBook(); }

// PB1, PB2, INITLB and the destructor all come through here; resetting the pointer makes a second
// call do nothing.
void STLBBROWSERDIALOG::closeBook() {
    if (_XOLB) {
        (void)app::CLOSEDB(_XOLB.get());
        _XOLB.reset();
    }
}

// ---- books and contents

bool STLBBROWSERDIALOG::INITLBLISTBOX(const std::string& code) {
    const common::StringArray books = SCANLBS();
    if (books.empty()) {
        (void)app::MBOX(app::WindowHandle{}, "Keine Standardleistungsbücher gefunden.", "Info",
                        gui::MB_OK | gui::MB_ICONINFORMATION);
        DISABLECONTROLS();
        return false;
    }
    auto& lbs = get<gui::ComboBox>("LBS");
    filling_ = true;
    lbs.clear();
    for (const std::string& b : books) lbs.addItem(b);
    // The first three characters of a stored code are the book number. A number that is not in the
    // list falls back to the first book.
    int no = code.empty() ? 0 : lbs.findText(code.substr(0, std::min<std::size_t>(3, code.size())));
    lbs.setCurrentItemNo(no > 0 ? no : 1);
    filling_ = false;
    return true;
}

// Returns true once the requested book is open, even if no position could be shown; errorKept_
// records that case. The old number and code are read first, because the fallback needs them after
// the old book has been closed.
bool STLBBROWSERDIALOG::INITLB(const std::string& code) {
    const std::string number = common::trimSpaces(get<gui::ComboBox>("LBS").currentText());
    const std::string previousBook = common::trimSpaces(bookNumber);
    const std::string previousCode = GETSTLBCODE();
    closeBook();
    app::OXDBSERVERPTR db;
    // A missing T1 index is built in an exclusive open before the shared one.
    if (number.empty() || !app::OPENDBSHARED(stlbMasterFile("LB" + number + ".DBF"),
                                             {{stlbMasterFile("T1" + number + ".NTX"), "T1"}}, false, db)) {
        DISABLECONTROLS();
        // The previous book is taken again with the position shown before.
        if (!previousBook.empty() && previousBook != number && !reopening_) {
            auto& lbs = get<gui::ComboBox>("LBS");
            filling_ = true;
            lbs.setCurrentItemNo(lbs.findText(previousBook));
            filling_ = false;
            // With reopening_ set, a nested call that fails as well ends in the clearing below
            // instead of another attempt. The outer call still returns false, as the requested
            // book is not open.
            reopening_ = true;
            const bool again = INITLB(previousCode);
            reopening_ = false;
            if (again) return false;
        }
        bookNumber.clear();
        _XAT1.clear();
        _XAT1RECNO.clear();
        _XASHOWN.clear();
        _XATINDEX.clear();
        return false;
    }
    _XOLB = std::move(db);
    bookNumber = number;
    _XCJJ = GETLBAUSGABEJAHR(*_XOLB);
    // This text stands while the book is read. Success clears it, and a T1 that cannot be shown
    // replaces it with its own message.
    ERRMSG("Öffne Standardleistungsbuch ...");
    common::StringArray codes, texts;
    RecNos recnos;
    (void)GETLBT1(*_XOLB, codes, recnos, texts);
    (void)READLBINHALT(_XOINHALT, number, codes, recnos, texts, _XAINHALT, _XAINHALTLINES);
    const std::string tcode = code.size() > 3 ? code.substr(3) : std::string();
    const std::size_t group = code.empty() ? 1 : GETINHALTGROUPINDEX(GETT1(tcode));
    auto& inhalt = get<gui::ListBox>("INHALT");
    filling_ = true;
    inhalt.clear();
    for (const std::string& l : _XAINHALTLINES) inhalt.addItem(l);
    if (group <= static_cast<std::size_t>(inhalt.itemCount())) inhalt.setCurrentItemNo(static_cast<int>(group));
    filling_ = false;
    _XAT1 = group <= _XAINHALT.size() ? _XAINHALT[group - 1].codes : common::StringArray{};
    _XAT1RECNO = group <= _XAINHALT.size() ? _XAINHALT[group - 1].recnos : RecNos{};
    // No T1 record level from 1 to 6 equals 0, so the next DISPLAYT1 sets up the T1 buttons anew.
    _XSIT1MODE = 0;
    bool shown = false;
    if (_XAT1.empty()) {
        showEmptyList();
        shown = true;
    } else if (code.empty()) {
        shown = TAKET1(1);
    } else {
        // n is 0 when the group does not hold the T1; the first entry is then taken and the rest
        // of the code is still tried on it.
        std::size_t n = SEEKT1ARRAY(_XAT1, GETT1(tcode));
        shown = TAKEDEFAULT(n == 0 ? 1 : n, tcode);
    }
    errorKept_ = !shown;
    if (shown) CLEARERRMSG();
    return true;
}

// The emptied index path makes T1PLUS, T1MINUS and T1WAHL return without effect until a list with
// entries is taken.
void STLBBROWSERDIALOG::showEmptyList() {
    // A book without T1 entries: empty lists, no T1 buttons, T2-T5 empty.
    _XAPOS.clear();
    _XASHOWN.clear();
    _XATINDEX.clear();
    T1SHOWCONTROLS(0, true);
    for (gui::Control* c : GETTCONTROLS(6)) c->setCaption("");
    for (int w : {9, 12, 15, 18}) TENABLE(w, false);
    DISPLAYLANGTEXT();
}

// The search runs on after a hit, so the last group holding the T1 wins: hits in groups 2 and 5
// give 5. No hit gives 1.
std::size_t STLBBROWSERDIALOG::GETINHALTGROUPINDEX(const std::string& t1) const {
    if (t1.empty()) return 1;
    std::size_t found = 1;
    for (std::size_t g = 0; g < _XAINHALT.size(); ++g)
        if (SEEKT1ARRAY(_XAINHALT[g].codes, t1) != 0) found = g + 1;
    return found;
}

void STLBBROWSERDIALOG::INITINHALT() {
    const int g = get<gui::ListBox>("INHALT").currentItemNo();
    if (g < 1 || static_cast<std::size_t>(g) > _XAINHALT.size()) return;
    _XAT1 = _XAINHALT[g - 1].codes;
    _XAT1RECNO = _XAINHALT[g - 1].recnos;
    _XSIT1MODE = 0;
    if (_XAT1.empty())
        showEmptyList();
    else
        (void)TAKET1(1);
}

void STLBBROWSERDIALOG::LISTBOXSELECT(const std::string& name) {
    // INITLB refills INHALT and sets its selection itself; without this guard that could start
    // INITINHALT in the middle of opening a book.
    if (filling_) return;
    if (name == "LBS")
        (void)INITLB();
    else if (name == "INHALT")
        INITINHALT();
}

void STLBBROWSERDIALOG::LISTBOXCLICK(const std::string& name) {
    if (name == "LEISTUNGSTEXT") {
        auto& lb = get<gui::ListBox>("LEISTUNGSTEXT");
        const int no = lb.currentItemNo();
        if (no < 1) return;
        // FILLLANGTEXT stores the T level as the value of the item. Levels 1, 2 and 6 lead to the
        // T1 list, the others to the follow-ups of their predecessor, even 3 and 5, whose buttons
        // have no action.
        const int level = std::atoi(lb.itemValue(no).c_str());
        if (level == 6 || level == 1 || level == 2)
            T1WAHL();
        else
            LAUNCHTWAHL(level);
    } else if (name == "LBTE") {
        EDITTE();
    }
}

void STLBBROWSERDIALOG::T1WAHL() {
    if (_XAT1.empty() || _XATINDEX.empty()) return;
    T1LEVELDIALOG d(gui::Dialog::window(), _XOLB.get(), _XAT1, _XAT1RECNO, _XATINDEX[0]);
    if (d.execModal() == 0 && d.ITINDEX >= 1) (void)TAKET1(static_cast<std::size_t>(d.ITINDEX));
}

void STLBBROWSERDIALOG::LAUNCHTWAHL(int level) {
    const std::size_t p = GETPREVT(_XASHOWN, level);
    if (p == 0) return;
    STLBTWAHLROWS rows;
    (void)BUILDTWAHLARRAY(_XASHOWN[p - 1].jumps, _XAPOS, rows);
    // p is the 1-based place of the predecessor, so _XATINDEX[p] is the entry shown now. With
    // nothing behind the predecessor the dialog starts at 1.
    const int index = p < _XATINDEX.size() ? _XATINDEX[p] : 1;
    TLEVELDIALOG d(gui::Dialog::window(), _XOLB.get(), rows, index, level);
    (void)d.execModal();
    if (d.IRC == 0 && d.ITINDEX >= 1) APPLYTWAHL(level, d.ITINDEX);
}

void STLBBROWSERDIALOG::EDITTE() {
    const int no = get<gui::ListBox>("LBTE").currentItemNo();
    // FILLTE lists _XATE in its own order, so item 3 is _XATE[2].
    if (no < 1 || static_cast<std::size_t>(no) > _XATE.size()) return;
    const TEXTSUPPLEMENT te = _XATE[no - 1];
    common::StringArray lines;
    if (te.kind == "LT") {
        TELTDIALOG d(gui::Dialog::window(), te.key, te.prefix, te.lines);
        (void)d.execModal();
        if (d.IRC != 0) return;
        lines = d.ATEXT;
    } else {
        TEKTDIALOG d(gui::Dialog::window(), te.key, te.prefix, te.lines);
        (void)d.execModal();
        if (d.IRC != 0) return;
        lines = d.ATEXT;
    }
    _XATE[no - 1].lines = lines;
    // Writes the new value into the chain and then replaces _XATE as a whole, so no reference into
    // that list may be kept across this call.
    DISPLAYLANGTEXT();
}

void STLBBROWSERDIALOG::PB1() {
    closeBook();
    _XCSTLBCODE = GETSTLBCODE();
    _XCKURZTEXT = GETKURZTEXT();
    (void)endDialog(0);
}

// The launcher passes results on for status 0 alone, so status 2 leaves the caller without new
// values.
void STLBBROWSERDIALOG::PB2() {
    closeBook();
    (void)endDialog(2);
}

// ---- what the window shows

std::vector<gui::Control*> STLBBROWSERDIALOG::GETTCONTROLS(int level) const {
    // The index is the T level. The controls stand from left to right, because TUPDATE pairs
    // control i with character i of the piece; level 5 covers two digits, level 6 three.
    static const std::vector<std::vector<const char*>> digits = {
        {},      {"T1L"},        {"T1L", "T1M"}, {"T1M"}, {"T1R"},       {"T1M", "T1R"}, {"T1L", "T1M", "T1R"},
        {"T2L"}, {"T2R"},        {"T2L", "T2R"}, {"T3L"}, {"T3R"},       {"T3L", "T3R"}, {"T4L"},
        {"T4R"}, {"T4L", "T4R"}, {"T5L"},        {"T5R"}, {"T5L", "T5R"}};
    std::vector<gui::Control*> out;
    if (level < 1 || level > 18) return out;
    for (const char* n : digits[static_cast<std::size_t>(level)]) out.push_back(control(n));
    return out;
}

std::vector<gui::Control*> STLBBROWSERDIALOG::levelButtons(int level) const {
    if (level < 1 || level > 18) return {};
    const std::string stem = kStlbButtonStem[level];
    // SETPLUSMINUS relies on this order: plus first, minus second.
    return {control(stem + "PLUS"), control(stem + "MINUS"), control(stem + "WAHL")};
}

bool STLBBROWSERDIALOG::READT1BLOCK(const std::string& t1, TBLOCK& block) {
    block.clear();
    if (!_XOLB) return false;
    TUNITS units;
    return GETSTLBPOS(*_XOLB, t1, block, units);
}

void STLBBROWSERDIALOG::TUPDATE(const TPART& record) {
    const std::vector<gui::Control*> edits = GETTCONTROLS(record.level);
    // A level-9 record with the piece 27 puts 2 into T2L and 7 into T2R; a piece shorter than the
    // digits empties the rest.
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i]->setCaption(i < record.piece.size() ? std::string(1, record.piece[i]) : std::string());
}

// DISPLAYT1 passes hideOthers as true for the T1 record and false for its variants, so their
// buttons join those already shown.
void STLBBROWSERDIALOG::T1SHOWCONTROLS(int level, bool hideOthers) {
    for (int l : {6, 1, 2, 3, 4, 5}) {
        if (l == level)
            (void)common::HIDECONTROLGROUP(levelButtons(l), false);
        else if (hideOthers)
            (void)common::HIDECONTROLGROUP(levelButtons(l), true);
    }
}

// The part is found through the predecessors of the level: 6 among them means whole level 9, 9
// means 12, and so on; without such a predecessor nothing changes. For part 9, shown = 7 or 8
// brings up the buttons of both variants, 9 those of the whole part, and 0 with hideOthers hides
// them all.
void STLBBROWSERDIALOG::SHOWCONTROLS(int level, int shown, bool hideOthers) {
    std::vector<int> prev;
    (void)PREVLEVELS(level, prev);
    int whole = 0;
    if (stlbContains(prev, 6))
        whole = 9;
    else if (stlbContains(prev, 9))
        whole = 12;
    else if (stlbContains(prev, 12))
        whole = 15;
    else if (stlbContains(prev, 15))
        whole = 18;
    if (whole == 0) return;
    std::vector<gui::Control*> variant = levelButtons(whole - 2);
    for (gui::Control* c : levelButtons(whole - 1)) variant.push_back(c);
    if (shown == whole)
        (void)common::HIDECONTROLGROUP(levelButtons(whole), false);
    else if (hideOthers)
        (void)common::HIDECONTROLGROUP(levelButtons(whole), true);
    if (shown == whole - 2 || shown == whole - 1)
        (void)common::HIDECONTROLGROUP(variant, false);
    else if (hideOthers)
        (void)common::HIDECONTROLGROUP(variant, true);
}

// Switching on brings back the digits alone; the buttons follow from SHOWCONTROLS once the level
// of the chosen record is known. Switching off hides both.
void STLBBROWSERDIALOG::TENABLE(int wholeLevel, bool on) {
    for (gui::Control* c : GETTCONTROLS(wholeLevel)) {
        if (on) {
            c->show();
        } else {
            c->setCaption("");
            c->hide();
        }
    }
    if (!on) SHOWCONTROLS(wholeLevel, 0, true);
}

// Level 0, which rightLevelOf gives for levels without right digits, has no controls, so the call
// then does nothing.
void STLBBROWSERDIALOG::CLEARDIGITS(int level) {
    for (gui::Control* c : GETTCONTROLS(level)) {
        c->setCaption("");
        c->hide();
    }
}

void STLBBROWSERDIALOG::SETPLUSMINUS(int level, bool minusOn, bool plusOn) {
    const std::vector<gui::Control*> b = levelButtons(level);
    if (b.size() < 2) return;
    b[0]->setEnabled(plusOn);
    b[1]->setEnabled(minusOn);
}

void STLBBROWSERDIALOG::ERRMSG(const std::string& text) {
    gui::Control* c = control("ERRMSG");
    c->setCaption(text);
    c->show();
}

void STLBBROWSERDIALOG::CLEARERRMSG() {
    gui::Control* c = control("ERRMSG");
    c->setCaption("");
    c->hide();
}

void STLBBROWSERDIALOG::FILLLANGTEXT(const STLBLTLINES& lines) {
    auto& lb = get<gui::ListBox>("LEISTUNGSTEXT");
    lb.clear();
    for (const auto& [text, level] : lines) lb.addItem(text, std::to_string(level));
}

void STLBBROWSERDIALOG::FILLTE(const TEXTSUPPLEMENTS& list) {
    auto& lb = get<gui::ListBox>("LBTE");
    // The selection is kept by number across the refill, so an edited supplement stays selected if
    // the order is unchanged. A number beyond the new list falls back to 1.
    const int before = lb.currentItemNo();
    lb.clear();
    const bool any = !list.empty();
    for (const char* n : {"LBTE", "PBTE", "FTTE"}) control(n)->setEnabled(any);
    if (!any) return;
    for (const TEXTSUPPLEMENT& te : list) lb.addItem(te.display);
    lb.setCurrentItemNo(before >= 1 && before <= lb.itemCount() ? before : 1);
    (void)app::LBHSENABLE(gui::Dialog::window(), lb);
}

// ---- start-up

void installStandardTextBrowser() {
    // STLBBROWSERDIALOG{stored code, supplements as memo}: _XCSTLBCODE,
    // _XATE (memo), _XCJJ, _XCKURZTEXT.
    app::registerLaterDialog("STLBBROWSERDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        const std::string code = args.size() > 0 ? args[0].textOr() : std::string();
        const TEXTSUPPLEMENTS te = args.size() > 1 ? DBF2TE(args[1].textOr()) : TEXTSUPPLEMENTS{};
        app::OXDBSERVERPTR contents;
        const std::string inh = stlbMasterFile("STLB_INH.DBF");
        // The contents table is optional: if the file is missing or does not open, the dialog gets
        // a null pointer for it.
        if (fs::exists(inh) &&
            !app::OPENDBSHARED(inh,
                               {{stlbMasterFile("STLB_INH.NTX"),
                                 "LB + str(LEVEL1,5) + str(LEVEL2,5) + str(LEVEL3,5) + str(LEVEL4,5) + "
                                 "str(LEVEL5,5)"}},
                               false, contents))
            contents.reset();
        app::DialogOutcome out;
        {
            // The inner scope destroys the dialog before contents is closed, because the dialog
            // holds a bare pointer to it.
            STLBBROWSERDIALOG d(app::ownWidgetOf(owner), contents.get(), code, te);
            out = app::showWindowOutcome(d);
            if (out.status == 0) {
                out.results["_XCSTLBCODE"] = Value(d._XCSTLBCODE);
                out.results["_XATE"] = Value(TE2MEMO(d._XATE));
                out.results["_XCJJ"] = Value(d._XCJJ);
                out.results["_XCKURZTEXT"] = Value(d._XCKURZTEXT);
            }
        }
        if (contents) (void)app::CLOSEDB(contents.get());
        return out;
    });
}

}  // namespace tamo::tender
