/*
 * Shows a bill of quantities as two linked lists, titles and their positions, with the text and
 * kind of the selected position below. GETLVPOS reads the positions once into one list per title;
 * the dialog then finds its way by list numbers and goes back to the table by key only for
 * details. It runs in two forms: stand-alone, opening its own tables, or as a picker on titles,
 * lists and a table handed in by the caller. List numbers start at 1, vector indexes at 0, and
 * titles_ and lists_ must stay parallel.
 */
#include "tender/legacy/lvbrowser.h"

#include <QDialog>
#include <QPoint>
#include <QWidget>

#include <cstdio>

#include "app/ui/controlhelpers.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "platform/gui/controls.h"

#include "app/values/inputcheck.h"
#include "common/strings.h"
#include "common/value.h"

namespace tamo::tender::legacy {

namespace {

// Right-aligned to two characters, 3 as " 3" and 12 as "12". GETLVPOS both seeks with this form
// and compares it with OZ1 and OZ2, so it has to match the way the table stores them.
std::string lvBrowserLevel(int level) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", level);
    return buf;
}

std::string lvBrowserCode(const std::string& code) { return common::trimSpaces(code); }

}  // namespace

// Gives one list per title in the order of the titles, an empty one too when a title has no
// positions; otherwise the later lists would belong to the wrong titles. Without a table the lists
// are emptied and the result is 0.
std::size_t GETLVPOS(const std::vector<std::pair<int, int>>& titleLevels, app::OXDBSERVER* positions,
                     std::vector<LvPosList>& lists) {
    lists.clear();
    if (!positions) return 0;
    app::OXDBSERVER& t = *positions;
    for (const auto& [level1, level2] : titleLevels) {
        LvPosList list;
        const std::string oz1 = lvBrowserLevel(level1);
        const std::string oz2 = lvBrowserLevel(level2);
        if (t.seek(oz1 + oz2)) {
            if (app::OXVAL(t.getString("OZ1")) == 0 && app::OXVAL(t.getString("OZ2")) == 0) {
                // The first record of the central remarks is a note.
                // A record locked elsewhere keeps its kind; the list is
                // read all the same.
                const bool marked = t.PUTDATA({{std::string("POSART1"), Value(std::string("H"))}}, false);
                if (marked && !t.commit()) {
                    // Written to the record buffer only; nothing else to undo.
                }
            }
            // Reads on from the record the seek found and stops at the first with another OZ1 or
            // OZ2, so the table must be in an order that keeps a title's positions together.
            for (; !t.eof() && t.getString("OZ1") == oz1 && t.getString("OZ2") == oz2; t.skip(1)) {
                // The key parts are kept untrimmed, because BUILDPOSSEEKSTRING joins them without
                // separators and a lost blank would shift all that follows. Only the display line
                // trims OZ3.
                const LvPosKey key = {t.getString("OZ1"), t.getString("OZ2"), t.getString("OZ3"),
                                      t.getString("OZ4"), t.getString("ZZ"),  t.getString("LB_UB")};
                // The tabs match the columns set in SETTABSTOPSPOS: OZ3, OZ4, LB_UB and the text.
                // ZZ is kept in the key but not shown.
                list.emplace_back(
                    common::trimSpaces(key[2]) + "\t" + key[3] + "\t" + key[5] + "\t" + t.getString("DSPSTRING"), key);
            }
        }
        lists.push_back(std::move(list));
    }
    return lists.size();
}

// Leaves out key[4], the ZZ part. An LB_UB of "..." is sought as five blanks; any other value goes
// in as it is.
std::string BUILDPOSSEEKSTRING(const LvPosKey& key) {
    const std::string lbUb = key[5] == "..." ? std::string(5, ' ') : key[5];
    return key[0] + key[1] + key[2] + key[3] + lbUb;
}

// An unknown or empty kind gives an empty text, which clears the field in the dialog.
std::string lvPosKindText(const std::string& posart1) {
    const std::string c = lvBrowserCode(posart1);
    if (c == "N") return "Normalposition";
    if (c == "G") return "Grundposition";
    if (c == "A") return "Wahlposition";
    if (c == "H") return "Hinweistext";
    return {};
}

std::string lvPosExecutionText(const std::string& posart1, const std::string& posart2) {
    const std::string c = lvBrowserCode(posart2);
    // "N" is the normal case, but a note has no way of execution: POSART1 "H" with POSART2 "N"
    // gives an empty text, "G" with "N" gives "Normalposition".
    if (c == "N") return lvBrowserCode(posart1) == "H" ? std::string() : std::string("Normalposition");
    if (c == "M") return "Bedarfsposition mit GB";
    if (c == "E") return "Bedarfsposition ohne GB";
    return {};
}

}  // namespace tamo::tender::legacy

// ---- the browser dialog

namespace tamo::tender::legacy {

// The stand-alone form. A table that cannot be opened only greys out the controls; the
// construction goes on, and GETLVPOS copes with a missing position table by giving no lists.
LVBROWSERDIALOG::LVBROWSERDIALOG(QWidget* owner, std::vector<std::string> priceFields, int windowNo)
    : LVBROWSERWIN(owner), priceFields_(std::move(priceFields)), window_(windowNo), standAlone_(true) {
    wire();
    {
        app::PROMPTDIALOG prompt(app::ownWidgetOf(app::mainWindowHandle()), "");
        prompt.DISABLECANCEL();
        prompt.show();
        prompt.DISPLAY("Öffne LV-Datenbank ...");
        if (!tables_.openAvacalc()) DISABLECONTROLS();
        if (!tables_.openPositions()) DISABLECONTROLS();
        if (!tables_.openContents()) DISABLECONTROLS();
        positions_ = tables_.LVDBF();
        prompt.DISPLAY("Lese LV ...");
        // A title table that is empty or cannot be opened leaves the
        // central remarks alone.
        (void)GETLVTITEL(titles_, app::currentProjectDirectory(), true);
        (void)LVTITELZVB(titles_);
        stufig_ = LVTITELSTUFIG(titles_);
        // The titles must be final by now: the levels below are taken from them in the same order,
        // which is what ties lists_ to the title numbers.
        fillTitles();
        prompt.DISPLAY("Lese LV-Titel ...");
        std::vector<std::pair<int, int>> levels;
        for (const TitleEntry& t : titles_) levels.emplace_back(t.stufe1, t.stufe2);
        (void)GETLVPOS(levels, positions_, lists_);
        fillPositions(1);
        prompt.DISPLAY("Öffne Standardleistungsbücher ...");
        tables_.openBooks();
        prompt.DISPLAY("Öffne ZVEH-Datenbanken ...");
        (void)tables_.INITZVEH();
    }
    // Without the pick button the window is 22 pixels lower.
    control("PBPICK")->hide();
    window()->setFixedSize(window()->width(), window()->height() - 22);
    DISPLAYPOSTEXT();
    (void)app::LBHSENABLE(window(), get<gui::ListBox>("THELISTBOX1"));
    (void)app::LBHSENABLE(window(), get<gui::ListBox>("THELISTBOX2"));
}

// The picker form. It opens no tables and works on the caller's position table, which must stay
// open as long as the dialog and whose current record the dialog moves.
LVBROWSERDIALOG::LVBROWSERDIALOG(QWidget* owner, std::vector<std::string> priceFields, int windowNo,
                                 const LvBrowserPickSource& owned)
    : LVBROWSERWIN(owner), priceFields_(std::move(priceFields)), window_(windowNo) {
    wire();
    titles_ = owned.titles;
    lists_ = owned.lists;
    positions_ = owned.positions;
    fillTitles();
    // The order counts: the title is selected first, then its positions are filled in, and only
    // then can SETPOSDEFAULT look for the position within that title.
    SETTITELDEFAULT(owned.OZ1, owned.OZ2);
    fillPositions(get<gui::ListBox>("THELISTBOX1").currentItemNo());
    SETPOSDEFAULT(owned.OZ3, owned.OZ4, owned.LBUB);
    setCaption(app::_OXBASEDIALOG::translateText("Wählen Sie eine Position", "DIALOG_CAPTION"));
    setOwnCaption(true);
    DISPLAYPOSTEXT();
    (void)app::LBHSENABLE(window(), get<gui::ListBox>("THELISTBOX1"));
    (void)app::LBHSENABLE(window(), get<gui::ListBox>("THELISTBOX2"));
}

LVBROWSERDIALOG::~LVBROWSERDIALOG() {
    // The picker's table belongs to the caller and is not released here. In the other form CLEANUP
    // may already have run on closing, so it has to bear being called again.
    if (window_ != kLvBrowserPickWindow) CLEANUP();
}

void LVBROWSERDIALOG::wire() {
    setClassName("LVBROWSERDIALOG");
    SETTABSTOPSTITEL();
    SETTABSTOPSPOS();
    on("THELISTBOX1", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("THELISTBOX1"); });
    on("THELISTBOX2", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("THELISTBOX2"); });
    on("PBPICK", gui::Event::Clicked, [this] { PBPICK(); });
}

void LVBROWSERDIALOG::SETTABSTOPSTITEL() { get<gui::ListBox>("THELISTBOX1").setTabStops({10, 30, 170}); }

void LVBROWSERDIALOG::SETTABSTOPSPOS() { get<gui::ListBox>("THELISTBOX2").setTabStops({20, 30, 40}); }

void LVBROWSERDIALOG::fillTitles() {
    auto& list = get<gui::ListBox>("THELISTBOX1");
    list.clear();
    for (const TitleEntry& t : titles_) list.addItem(t.display);
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
}

// `title` is the list number. 0, meaning nothing selected, or a number beyond lists_ leaves the
// position list empty.
void LVBROWSERDIALOG::fillPositions(int title) {
    auto& list = get<gui::ListBox>("THELISTBOX2");
    list.clear();
    if (title < 1 || static_cast<std::size_t>(title) > lists_.size()) return;
    for (const LvPosEntry& e : lists_[static_cast<std::size_t>(title - 1)]) list.addItem(e.first);
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
}

void LVBROWSERDIALOG::DISABLECONTROLS() {
    for (const char* name :
         {"THEFIXEDTEXT1", "THEFIXEDTEXT2", "THEFIXEDTEXT3", "THELISTBOX1", "THELISTBOX2", "THEMULTILINEEDIT1"})
        control(name)->setEnabled(false);
}

void LVBROWSERDIALOG::LISTBOXSELECT(const std::string& name) {
    if (name == "THELISTBOX1") {
        // A new title refills the positions and selects the first, so the refresh below already
        // shows the new title's position. A change in the position list needs the refresh only.
        fillPositions(get<gui::ListBox>("THELISTBOX1").currentItemNo());
        (void)app::LBHSENABLE(window(), get<gui::ListBox>("THELISTBOX2"));
    }
    DISPLAYPOSTEXT();
}

// Empty when nothing is selected or a number lies beyond the lists, as in an empty title; the
// callers treat that as no position.
std::optional<LvPosKey> LVBROWSERDIALOG::CURRENTPOS() const {
    const int title = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    const int pos = get<gui::ListBox>("THELISTBOX2").currentItemNo();
    if (title < 1 || pos < 1 || static_cast<std::size_t>(title) > lists_.size()) return std::nullopt;
    const LvPosList& l = lists_[static_cast<std::size_t>(title - 1)];
    if (static_cast<std::size_t>(pos) > l.size()) return std::nullopt;
    return l[static_cast<std::size_t>(pos - 1)].second;
}

void LVBROWSERDIALOG::DISPLAYPOSTEXT() {
    // These stay empty when there is no position or its record is not found, so the fields never
    // keep the text of the position shown before.
    std::string lang, matcode, kind, exec;
    const std::optional<LvPosKey> key = CURRENTPOS();
    if (key && positions_ && positions_->seek(BUILDPOSSEEKSTRING(*key))) {
        lang = positions_->getMemo("LANGTEXT");
        matcode = positions_->getString("MATCODE");
        kind = lvPosKindText(positions_->getString("POSART1"));
        exec = lvPosExecutionText(positions_->getString("POSART1"), positions_->getString("POSART2"));
    }
    control("THEMULTILINEEDIT1")->setCaption(lang);
    control("THESINGLELINEEDIT1")->setCaption(matcode);
    control("THESINGLELINEEDIT2")->setCaption(kind);
    control("THESINGLELINEEDIT3")->setCaption(exec);
    UPDATEAPPWINS();
}

// The last title with its last position selected, or with no positions at all.
bool LVBROWSERDIALOG::ATEOF() const {
    const auto& titles = get<gui::ListBox>("THELISTBOX1");
    const auto& pos = get<gui::ListBox>("THELISTBOX2");
    return titles.currentItemNo() == titles.itemCount() &&
           (pos.itemCount() == 0 || pos.currentItemNo() == pos.itemCount());
}

bool LVBROWSERDIALOG::ATBOF() const {
    const auto& titles = get<gui::ListBox>("THELISTBOX1");
    const auto& pos = get<gui::ListBox>("THELISTBOX2");
    // "<= 1" also covers a list with nothing selected, whose number is 0.
    return titles.currentItemNo() <= 1 && pos.currentItemNo() <= 1;
}

// Moves the position table to the selected record; callers that need another record must seek
// again.
bool LVBROWSERDIALOG::currentIsNote() {
    const std::optional<LvPosKey> key = CURRENTPOS();
    return key && positions_ && positions_->seek(BUILDPOSSEEKSTRING(*key)) &&
           common::trimSpaces(positions_->getString("POSART1")) == "H";
}

// Goes to the next position, across titles if need be, and leaves out titles without positions.
// With two positions in title 1, none in title 2 and one in title 3, the step from title 1,
// position 2 leads to title 3, position 1.
void LVBROWSERDIALOG::SKIP() {
    if (ATEOF()) return;
    auto& titles = get<gui::ListBox>("THELISTBOX1");
    auto& pos = get<gui::ListBox>("THELISTBOX2");
    if (pos.currentItemNo() < pos.itemCount()) {
        pos.setCurrentItemNo(pos.currentItemNo() + 1);
    } else {
        int next = 0;
        for (int k = titles.currentItemNo() + 1; k <= titles.itemCount() && next == 0; ++k)
            if (static_cast<std::size_t>(k) <= lists_.size() && !lists_[static_cast<std::size_t>(k - 1)].empty())
                next = k;
        if (next == 0) return;
        titles.setCurrentItemNo(next);
        // Also selects the first position of the new title, so nothing more is to be set here.
        fillPositions(next);
    }
    // A note is passed over unless it is the bill's last position.
    if (!ATEOF() && currentIsNote()) {
        // The nested call does the display itself, hence the return. Each call moves one position
        // on, so the recursion ends at the last one at the latest.
        SKIP();
        return;
    }
    DISPLAYPOSTEXT();
}

void LVBROWSERDIALOG::SKIPBACK() {
    if (ATBOF()) return;
    auto& titles = get<gui::ListBox>("THELISTBOX1");
    auto& pos = get<gui::ListBox>("THELISTBOX2");
    if (pos.currentItemNo() > 1) {
        pos.setCurrentItemNo(pos.currentItemNo() - 1);
    } else {
        int previous = 0;
        for (int k = titles.currentItemNo() - 1; k >= 1 && previous == 0; --k)
            if (static_cast<std::size_t>(k) <= lists_.size() && !lists_[static_cast<std::size_t>(k - 1)].empty())
                previous = k;
        if (previous == 0) return;
        titles.setCurrentItemNo(previous);
        fillPositions(previous);
        // fillPositions has selected the first position; going back must land on the last. In the
        // example of SKIP, title 3, position 1 leads back to title 1, position 2.
        pos.setCurrentItemNo(pos.itemCount());
    }
    // The very first position is shown even if it is a note, as there is nothing before it to go
    // to.
    if (!ATBOF() && currentIsNote()) {
        SKIPBACK();
        return;
    }
    DISPLAYPOSTEXT();
}

// Compares the levels as numbers, so blanks in front of " 3" do not matter. Without a match the
// first title is selected.
void LVBROWSERDIALOG::SETTITELDEFAULT(const std::string& oz1, const std::string& oz2) {
    auto& list = get<gui::ListBox>("THELISTBOX1");
    const int l1 = static_cast<int>(app::OXVAL(oz1));
    const int l2 = static_cast<int>(app::OXVAL(oz2));
    int no = 1;
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        if (titles_[i].stufe1 == l1 && titles_[i].stufe2 == l2) {
            no = static_cast<int>(i) + 1;
            break;
        }
    }
    if (list.itemCount() > 0) list.setCurrentItemNo(no);
}

void LVBROWSERDIALOG::SETPOSDEFAULT(const std::string& oz3, const std::string& oz4, const std::string& lbub) {
    auto& list = get<gui::ListBox>("THELISTBOX2");
    const int title = get<gui::ListBox>("THELISTBOX1").currentItemNo();
    if (list.itemCount() == 0 || title < 1 || static_cast<std::size_t>(title) > lists_.size()) return;
    const LvPosList& l = lists_[static_cast<std::size_t>(title - 1)];
    int no = 1;
    for (std::size_t i = 0; i < l.size(); ++i) {
        // Compared as stored, blanks included: the caller must pass OZ3, OZ4 and LB_UB at full
        // field width. Without a match the first position is selected.
        if (l[i].second[2] == oz3 && l[i].second[3] == oz4 && l[i].second[5] == lbub) {
            no = static_cast<int>(i) + 1;
            break;
        }
    }
    list.setCurrentItemNo(no);
}

void LVBROWSERDIALOG::PBPICK() {
    const std::optional<LvPosKey> key = CURRENTPOS();
    if (!key) {
        // Code 2 tells the caller that there was no position to pick; the CPICK fields are then
        // left alone.
        ENDDIALOG(2);
        return;
    }
    if (positions_ && positions_->seek(BUILDPOSSEEKSTRING(*key))) {
        // Filled before ENDDIALOG, so the values are ready when the dialog returns. They come from
        // the table record, not from the list's key.
        CPICKOZ1 = positions_->getString("OZ1");
        CPICKOZ2 = positions_->getString("OZ2");
        CPICKOZ3 = positions_->getString("OZ3");
        CPICKOZ4 = positions_->getString("OZ4");
        CPICKLBUB = positions_->getString("LB_UB");
        CPICKKURZTEXT = positions_->FIELDGET("KURZTEXT").textOr();
    }
    ENDDIALOG(0);
}

// The result is stored in IRC and the tables are released before the dialog ends; the picker skips
// the release, since its table is the caller's.
void LVBROWSERDIALOG::ENDDIALOG(int code) {
    IRC = code;
    if (window_ != kLvBrowserPickWindow) CLEANUP();
    (void)endDialog(code);
}

bool LVBROWSERDIALOG::QUERYCLOSE(bool /*checkOnly*/) {
    if (window_ != kLvBrowserPickWindow) CLEANUP();
    SAVEPOSITION();
    return true;
}

void LVBROWSERDIALOG::CLEANUP() {
    UPDATEAPPWINS();
    tables_.CLEANUP();
    // The pointer leads into tables_, which has just been cleaned up. With null the later uses,
    // which all test positions_ first, do nothing instead of reading a closed table.
    if (standAlone_) positions_ = nullptr;
}

// The owner's position is stored along with the window's own; without an owner it counts as 0, 0.
void LVBROWSERDIALOG::SAVEPOSITION() {
    const QPoint own = window()->pos();
    const QWidget* owner = window()->parentWidget();
    const QPoint ownerPos = owner ? owner->pos() : QPoint();
    (void)SAVEAPPWINWINDOWPOS(window_, {own.x(), own.y()}, {ownerPos.x(), ownerPos.y()});
}

// False when no position was stored; the window then stays where it is.
bool LVBROWSERDIALOG::RESTOREPOSITION() {
    const std::optional<LvBrowserPoint> p = RESTOREAPPWINWINDOWPOS(window_);
    if (!p) return false;
    moveWindow(p->x, p->y);
    return true;
}

void LVBROWSERDIALOG::SHOW() {
    // Only the stand-alone window goes back to its stored place, and it does so before it is
    // shown, so it does not jump.
    if (standAlone_) (void)RESTOREPOSITION();
    _OXBASEDIALOG::SHOW();
}

}  // namespace tamo::tender::legacy
