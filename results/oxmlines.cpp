/*
 * Lists the lines of a tree with their last output date and designation, lets the user tick the
 * ones to output, and notes the new output in a dBase table. OXMLINESEXPORT opens or creates that
 * table in its constructor; SETUPLV adds the columns, LINES2LV fills the rows, MARK changes the
 * ticks and PROCESS reads them back. The dialog works on the caller's export object, which keeps
 * the result: _XADONTPRINT holds the unticked lines, and _XLPRINT turns false when nothing was
 * ticked.
 */
#include "results/oxmlines.h"

#include <algorithm>
#include <ctime>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/date.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::results {

namespace {

// Pixels per character of a column width: wide enough for the captions.
constexpr int kLinesCharWidth = 8;

// OZ is the key that OPENDB indexes and that LINES2LV and PROCESS seek. PROCESS checks against its
// width of 20, so the two must change together.
const dbf::Structure& linesHistoryLayout() {
    static const dbf::Structure s = {{"OZ", 'C', 20, 0}, {"PRDATE", 'D', 8, 0}, {"PRTIME", 'C', 20, 0}};
    return s;
}

// The line item a row stands for.
classification::OYOBPTR linesLineOfRow(const gui::ListView& lv, int no) {
    const auto* item = lv.itemRef(no);
    if (!item) return nullptr;
    if (const auto* v = item->columnValue("OXMLINES_LINE"))
        if (const auto* p = std::any_cast<classification::OYOBPTR>(v)) return *p;
    return nullptr;
}

// State image 2 is the ticked box and 1 the empty one, as in LINES2LV. A row number without an
// item is ignored.
void linesSetRowChecked(gui::ListView& lv, int no, bool on) {
    auto item = lv.item(no);
    if (!item) return;
    item->stateImage = on ? 2 : 1;
    lv.setItem(no, *item);
}

}  // namespace

// OPENDB needs power_ and folder_, so it runs in the body. A failure leaves _XSIRC at -1; LINES2LV
// and PROCESS test table_ and can then still run without a history.
OXMLINESEXPORT::OXMLINESEXPORT(std::shared_ptr<classification::OYOBS> tree, bool powerCalculation, std::string root,
                               std::string folder)
    : _XCROOT(std::move(root)),
      tree_(std::move(tree)),
      power_(powerCalculation),
      folder_(folder.empty() ? app::currentProjectDirectory() : std::move(folder)) {
    if (OPENDB()) {
        _XADONTPRINT.clear();
        _XLPRINT = true;
    } else {
        _XSIRC = -1;
    }
}

OXMLINESEXPORT::~OXMLINESEXPORT() { DESTROY(); }

std::string OXMLINESEXPORT::tablePath() const {
    return fs::join(folder_, power_ ? "TPIHIS.DBF" : "KZLHIS.DBF").string();
}

bool OXMLINESEXPORT::OPENDB() {
    const std::string table = tablePath();
    const std::string index = fs::join(folder_, power_ ? "TPIHIS.IX1" : "KZLHIS.IX1").string();
    if (!common::FINDFILE(table)) {
        // The switch is off only while the table is created. Both the failure and the success path
        // turn it on again, so later code does not inherit the changed setting.
        dbf::setAnsi(false);
        try {
            data::CREATEDBF(table, linesHistoryLayout());
        } catch (...) {
            dbf::setAnsi(true);
            return false;
        }
        dbf::setAnsi(true);
    }
    return app::OPENDBSHARED(table, {{index, "OZ"}}, false, table_);
}

void OXMLINESEXPORT::DESTROY() {
    if (table_) app::CLOSEDB(table_.get());
    table_.reset();
}

std::string OXMLINESEXPORT::fullOz(const std::string& itemOz) const {
    const auto item = tree_ ? tree_->SEEKOB(itemOz) : nullptr;
    return (item ? item->_XCOSOZ : std::string()) + itemOz;
}

bool OXMLINESEXPORT::SETUPLV(gui::ListView& lv) {
    auto& keeper = gui::keptImageLists(lv);
    keeper.images = std::make_shared<gui::ImageList>(16, 16);
    lv.setSmallImageList(keeper.images.get());
    const struct {
        const char* name;
        const char* caption;
        int chars;
    } cols[] = {{"OXMLINES_LINE", "Stromkreis/Linie", 12},
                {"OXMLINES_PRDATE", "Ausgabe-Datum", 11},
                {"OXMLINES_PRTIME", "Ausgabe-Bez.", 11}};
    for (const auto& c : cols) {
        app::addListColumn(lv, {c.name, c.caption, c.chars * kLinesCharWidth, 0});
    }
    return true;
}

// Rebuilds all rows, so earlier ticks survive only through notChosen. That list holds bare _XCOZ
// values, the form PROCESS puts into _XADONTPRINT; lines not named in it start ticked.
bool OXMLINESEXPORT::LINES2LV(gui::ListView& lv, const std::vector<std::string>& notChosen) {
    lv.deleteAll();
    if (!tree_) return true;
    std::vector<classification::OYOBPTR> items;
    // Without a root the whole tree is walked, counting from 1. A root that is not found leaves
    // the list empty.
    if (_XCROOT.empty()) {
        for (int i = 1; i <= tree_->IHOWMANY(); ++i)
            if (auto it = tree_->GETOBBYINDEX(i)) items.push_back(it);
    } else if (auto root = tree_->SEEKOB(_XCROOT)) {
        items.push_back(root);
        for (auto& c : tree_->GETCHILDRENFAST(_XCROOT)) items.push_back(c);
    }
    bool warned = false;
    for (const auto& it : items) {
        // Items without a level are left out. The message appears once per fill and names the
        // _XCOSOZ of the first such item, however many follow.
        if (!it->_XOLEVEL) {
            if (!warned)
                app::MBOX(app::OYPARENTWINDOW(),
                          app::_T("Die Definition des aktuellen Verkabelungs-System (") + it->_XCOSOZ +
                              app::_T(") wurde geändert.") + "\r\n" +
                              app::_T("Die Daten können nicht vollständig angezeigt werden."),
                          app::_T("Info"), gui::MB_ICONWARNING | gui::MB_TASKMODAL, true);
            warned = true;
            continue;
        }
        if (!classification::OBISLINE(it.get())) continue;
        gui::ListViewItem row;
        row.texts["OXMLINES_LINE"] = it->_XCDESCR;
        row.values["OXMLINES_LINE"] = it;
        row.value = it;
        // The history key is _XCOSOZ plus _XCOZ, while notChosen is compared with _XCOZ alone.
        // Without a record the date stays blank, which MARK takes as not yet output.
        if (table_ && table_->seek(it->_XCOSOZ + it->_XCOZ)) {
            const Date d = Date::stod(table_->getDate("PRDATE"));
            row.texts["OXMLINES_PRDATE"] = d.isEmpty() ? std::string() : dtoc(d);
            row.texts["OXMLINES_PRTIME"] = common::trimSpaces(table_->getString("PRTIME"));
        }
        const bool off = std::find(notChosen.begin(), notChosen.end(), it->_XCOZ) != notChosen.end();
        row.stateImage = off ? 1 : 2;
        lv.addItem(row);
    }
    return true;
}

// Sets every row, overwriting ticks made by hand; KNONE matches no branch and so clears them all.
// The date text in the row decides, not the table, so marks written by PROCESS count only after
// LINES2LV has run again.
bool OXMLINESEXPORT::MARK(gui::ListView& lv, int mode) {
    for (int no = 1; no <= lv.itemCount(); ++no) {
        const bool dated = !lv.text(no, "OXMLINES_PRDATE").empty();
        bool on = false;
        if (mode == KALL)
            on = true;
        else if (mode == KALREADY)
            on = dated;
        else if (mode == KNOTALREADY)
            on = !dated;
        linesSetRowChecked(lv, no, on);
    }
    return true;
}

// Returns whether at least one line was ticked. Trouble with the history does not take a line out
// of the output: only unticked lines enter _XADONTPRINT, which is rebuilt on each call.
bool OXMLINESEXPORT::PROCESS(gui::ListView& lv, const std::string& designation) {
    _XADONTPRINT.clear();
    bool any = false;
    std::string tooLong, notSaved;
    const std::string today = Date::today().dtos();
    for (int no = 1; no <= lv.itemCount(); ++no) {
        const auto line = linesLineOfRow(lv, no);
        if (!line) continue;
        if (!lv.isChecked(no)) {
            _XADONTPRINT.push_back(line->_XCOZ);
            continue;
        }
        any = true;
        if (!table_) continue;
        const std::string oz = line->_XCOSOZ + line->_XCOZ;
        // A key longer than its field would share a record with another
        // line; such a line is left out of the history and named.
        if (cp::utf8Length(oz) > 20) {
            // Characters are counted, not bytes: a prefix of 6 and a key of 15 make 21 and are
            // refused, while 20 characters including one umlaut pass although they take 21 bytes
            // in UTF-8.
            tooLong += "\r\n" + oz;
            continue;
        }
        // A line keeps one record that later outputs overwrite. If there is none yet, a blank one
        // is appended and committed first, then locked and filled below.
        if (!table_->seek(oz) && !(table_->appendBlank() && table_->commit())) {
            notSaved += "\r\n" + oz;
            continue;
        }
        // A record another workstation holds keeps its old mark after No.
        if (!table_->LOCKREC(line->_XCDESCR)) continue;
        // The field PRTIME takes the first 20 characters of a longer designation.
        const bool ok = table_->putString("OZ", oz) && table_->putDate("PRDATE", today) &&
                        table_->putString("PRTIME", designation) && table_->commit();
        table_->unlock();
        if (!ok) notSaved += "\r\n" + oz;
    }
    // The output goes on; the lines whose mark could not be written are named.
    if (!notSaved.empty()) app::NOTSAVED(app::OYPARENTWINDOW(), table_->path() + notSaved);
    if (!tooLong.empty())
        app::MBOX(app::OYPARENTWINDOW(),
                  app::_T("Die Ausgabe dieser Linien kann nicht vermerkt werden, ihr OZ ist länger als 20 Zeichen:") +
                      tooLong,
                  app::_T("Info"), gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
    if (!any) _XLPRINT = false;
    return any;
}

// ---- the filter dialog

OXMLINESWIN::OXMLINESWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oxMLinesWIN", calledByCad) {
    adopt<app::OXLV>("LVLINES");
}

// The history is held by reference and must outlive the dialog. SLENAME is preset with the local
// time, such as 14:05:09, which becomes the designation unless the user types another.
OXMLINESDIALOG::OXMLINESDIALOG(QWidget* owner, bool calledByCad, OXMLINESEXPORT& history,
                               const std::vector<std::string>& notChosen)
    : OXMLINESWIN(owner, calledByCad), history_(history) {
    setClassName("OXMLINESDIALOG");
    setErrorLine(control("ERRMSG"));
    auto& lv = get<app::OXLV>("LVLINES");
    lv.setGridLines(true);
    history_.SETUPLV(lv);
    history_.LINES2LV(lv, notChosen);
    char now[16];
    const std::time_t t = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    std::strftime(now, sizeof now, "%H:%M:%S", &tmv);
    get<gui::Edit>("SLENAME").setCaption(now);
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBALL", gui::Event::Clicked, [this] { PBALL(); });
    on("PBALREADY", gui::Event::Clicked, [this] { PBALREADY(); });
    on("PBNOTALREADY", gui::Event::Clicked, [this] { PBNOTALREADY(); });
    on("PBNONE", gui::Event::Clicked, [this] { PBNONE(); });
}

// Closes with 0 whatever PROCESS returns; the caller finds the outcome in the history object.
void OXMLINESDIALOG::PBOK() {
    history_.PROCESS(get<app::OXLV>("LVLINES"), get<gui::Edit>("SLENAME").caption());
    ENDDIALOG(0);
}

void OXMLINESDIALOG::PBALL() { history_.MARK(get<app::OXLV>("LVLINES"), OXMLINESEXPORT::KALL); }
void OXMLINESDIALOG::PBALREADY() { history_.MARK(get<app::OXLV>("LVLINES"), OXMLINESEXPORT::KALREADY); }
void OXMLINESDIALOG::PBNOTALREADY() { history_.MARK(get<app::OXLV>("LVLINES"), OXMLINESEXPORT::KNOTALREADY); }
void OXMLINESDIALOG::PBNONE() { history_.MARK(get<app::OXLV>("LVLINES"), OXMLINESEXPORT::KNONE); }

}  // namespace tamo::results
