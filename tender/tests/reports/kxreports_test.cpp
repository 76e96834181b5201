// The tendering report definitions, the report dialog with its option pages
// (headless, on a recording owner over fixture tables) and their pictures.
#include "tender/kxreports.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <QWidget>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/cadhost.h"
#include "classification/ozmaske.h"
#include "common/date.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxtables.h"
#include "tender/reports/kxreportdialog.h"
#include "tender/reports/kxreportpages.h"
#include "tender/revisions/kxrevs.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using namespace tamo::tender::reports;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// The strings are borrowed pointers, so whoever fills a row must keep the text alive until the
// table is written. The defaults let a row stop after the group types.
struct KxRepRow {
    int id, group;
    const char* descr;
    const char* gtypes;
    const char* cols = "";
    const char* autoform = "";
    int pageskip = 0;
    const char* curfields = "";
};

// A report table of these rows, in their order.
void writeKxReportTable(const std::string& file, const std::vector<KxRepRow>& rows) {
    // The field list comes from tenderReportTableLayout(), so the putNumber() and putString()
    // names below have to exist in that layout.
    dbf::Structure s;
    for (const auto& f : tenderReportTableLayout()) s.push_back({f.name, f.type, f.length, f.decimals});
    dbf::Table t;
    // A failed ASSERT here leaves only this helper. The calling test carries on and then works on
    // a missing or partial table.
    ASSERT_TRUE(t.create(file, s));
    for (const auto& r : rows) {
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber("RID", r.id));
        EXPECT_TRUE(t.putNumber("RGROUP", r.group));
        // The blanks put around the description and the file name are deliberate:
        // ReadsEveryFieldOfTheRecords expects both without them, so the loader has to trim.
        EXPECT_TRUE(t.putString("RDESCR", std::string("  ") + r.descr));
        EXPECT_TRUE(t.putString("FNAME", " T.xlsx "));
        EXPECT_TRUE(t.putString("GTYPES", r.gtypes));
        EXPECT_TRUE(t.putNumber("STARTROW", 7));
        EXPECT_TRUE(t.putString("COLS", r.cols));
        EXPECT_TRUE(t.putString("AUTOFORM", r.autoform));
        EXPECT_TRUE(t.putNumber("PAGESKIP", r.pageskip));
        EXPECT_TRUE(t.putString("CURFIELDS", r.curfields));
        EXPECT_TRUE(t.commit());
    }
    t.close();
}

class KxReportDefs : public tender_test::TenderEnv {
protected:
    std::string table() const { return in("KXREPS.DBF"); }
    void sixRecords() {
        // The order 9, 4, 6, 1, 20, 15 is not sorted by id, so an index into _AREPORTS shows table
        // order. The first row carries the awkward column list: field 2 twice, a blank before H
        // and an entry whose key is no number. Id 6 has empty elements in its type list and id 1
        // has no types.
        writeKxReportTable(table(),
                           {
                               {9, 2, "Leistungsverzeichnis", "1,2", "2=B,16=F,21= H,2=C,x=D", "-1", 1, "B5, C5,D5 "},
                               {4, 1, "Zusammenstellung", "1,2"},
                               {6, 2, "Kostenermittlung", ",2,,", "", "", 0},
                               {1, 2, "Aufmaßblätter", ""},
                               {20, 2, "Zeit", "2"},
                               {15, 1, "Soll/Ist", "2"},
                           });
    }
};

}  // namespace

TEST_F(KxReportDefs, ReadsEveryFieldOfTheRecords) {
    sixRecords();
    KXREPORTS reps(table());
    ASSERT_EQ(reps._XSIRC, 0);
    ASSERT_EQ(reps._AREPORTS.size(), 6u);
    // Index 0 is id 9, the first row written, not the lowest id.
    const KXREPORT& lv = *reps._AREPORTS[0];
    EXPECT_EQ(lv._XIRID, 9);
    EXPECT_EQ(lv._XIRGROUP, 2);
    EXPECT_EQ(lv._XCRDESCR, "Leistungsverzeichnis");
    EXPECT_EQ(lv._XCFNAME, "T.xlsx");
    EXPECT_EQ(lv._XISTARTROW, 7);
    EXPECT_EQ(lv._XAGTYPES, (std::vector<long>{1, 2}));
    // AUTOFORM "-1" reads as false here, while the empty field of id 6 below reads as true.
    EXPECT_FALSE(lv._XLAUTOFORM);
    EXPECT_TRUE(lv.LPAGESKIP());
    // Only the last cell loses the blanks that fill the field.
    EXPECT_EQ(lv._XACURFIELDS, (std::vector<std::string>{"B5", " C5", "D5"}));
    const KXREPORT& cost = *reps._AREPORTS[2];
    // The type list ",2,,", with its empty elements dropped, leaves the single type 2. An empty
    // element must not turn into a type 0.
    EXPECT_EQ(cost._XAGTYPES, (std::vector<long>{2}));
    EXPECT_TRUE(cost._XLAUTOFORM);
    EXPECT_FALSE(cost.LPAGESKIP());
    // Index 3 is id 1. Its empty GTYPES gives an empty list, which also keeps it out of the list
    // box for type 2.
    EXPECT_TRUE(reps._AREPORTS[3]->_XAGTYPES.empty());
    EXPECT_TRUE(cost._XACURFIELDS.empty());
}

TEST_F(KxReportDefs, ColumnLookupsFirstEntryWinsAndTrimsTheLetters) {
    sixRecords();
    KXREPORTS reps(table());
    ASSERT_EQ(reps._XSIRC, 0);
    const KXREPORT& lv = *reps._AREPORTS[0];
    // Traced through "2=B,16=F,21= H,2=C,x=D": field 2 gives B because 2=B stands before 2=C, 21
    // gives H without its blank, and the key x counts as 0, so field 0 gives D. Field 3 has no
    // entry and gives an empty string.
    const struct {
        long field;
        const char* col;
    } cases[] = {{2, "B"}, {16, "F"}, {21, "H"}, {0, "D"}, {3, ""}};
    for (const auto& c : cases) EXPECT_EQ(lv.GETCOL(c.field), c.col) << c.field;
    // Field 2 has a letter for GETCOL(), yet these two lookups stay empty: they do not fall back
    // to that entry.
    EXPECT_EQ(lv.GETSCOL(2), "");
    EXPECT_EQ(lv.GETNCOL(2), "");
    // An entry without an equals sign keeps its number and gets an empty column.
    const KXREPORTFIELD noEquals("12");
    EXPECT_EQ(noEquals._XIFIELD, 12);
    EXPECT_EQ(noEquals._XCCOL, "");
}

TEST_F(KxReportDefs, ListBoxHoldsTheGroupsReportsOfTheTypeInTableOrder) {
    sixRecords();
    KXREPORTS reps(table());
    // The dialog is never shown; it only supplies a real combo box to fill.
    gui::Dialog dlg(nullptr, "KXREPORTWIN");
    auto& box = dlg.get<gui::ComboBox>("CBREPORTS");
    // Group 2 with type 2 leaves ids 9, 6 and 20. Id 1 is in the group but has no types, and ids 4
    // and 15 belong to group 1.
    reps.REPS2LISTBOX(2, 2, box);
    ASSERT_EQ(box.itemCount(), 3);
    EXPECT_EQ(box.itemText(1), "Leistungsverzeichnis");
    EXPECT_EQ(box.itemText(2), "Kostenermittlung");
    EXPECT_EQ(box.itemText(3), "Zeit");
    // Item numbers start at 1 and filling the box selects the first item. An empty box reports 0,
    // as the last check of this test shows.
    EXPECT_EQ(box.currentItemNo(), 1);
    // The item value leads back to the report, so the position in the box need not match the one
    // in _AREPORTS. An unknown id and a value that is no number both give a null pointer.
    EXPECT_EQ(reps.fromListValue(box.itemValue(2))->_XIRID, 6);
    EXPECT_EQ(reps.fromListValue("99"), nullptr);
    EXPECT_EQ(reps.fromListValue("x"), nullptr);
    // Filling again replaces the old items: one is left, not four. Id 15 is in group 1 too, but
    // its only type is 2.
    reps.REPS2LISTBOX(1, 1, box);
    ASSERT_EQ(box.itemCount(), 1);
    EXPECT_EQ(box.itemText(1), "Zusammenstellung");
    reps.REPS2LISTBOX(7, 2, box);
    EXPECT_EQ(box.itemCount(), 0);
    EXPECT_EQ(box.currentItemNo(), 0);
}

TEST_F(KxReportDefs, WorkbookNamesCarryTheRevisionNumber) {
    common::setCurrentRevisionNumber(12);
    // The current revision number, two underscores and a name chosen by report id make up the file
    // name. Id 21 gets no extension, and ids without a name, such as 17 and 0, give an empty
    // string without the prefix.
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {9, "12__LV.xls"}, {1, "12__Aufmass_bl.xls"}, {6, "12__AnlageR.xls"}, {21, "12__AP"}, {17, ""}, {0, ""}};
    for (const auto& c : cases) {
        KXREPORT r;
        r._XIRID = c.id;
        EXPECT_EQ(r.XLSFILENAME(), c.name) << c.id;
    }
}

TEST_F(KxReportDefs, ExtraPagesByReportId) {
    // Ids 4, 5, 7 and 8 share the page name AUFMZ. The dialog relies on equal names to keep a page
    // when the user moves between such reports. A null name in this table stands for a report
    // without an extra page.
    const struct {
        int id;
        const char* name;
        const char* caption;
    } cases[] = {{4, "AUFMZ", "Aufmaß-Zusammenstellung"},
                 {5, "AUFMZ", "Aufmaß-Zusammenstellung"},
                 {7, "AUFMZ", "Aufmaß-Zusammenstellung"},
                 {8, "AUFMZ", "Aufmaß-Zusammenstellung"},
                 {6, "ANLR", "Kostenermittlung"},
                 {15, "LVAUFM", "Soll/Ist"},
                 {1, nullptr, nullptr},
                 {9, nullptr, nullptr}};
    for (const auto& c : cases) {
        KXREPORT r;
        r._XIRID = c.id;
        const auto tabs = r.TABS();
        if (!c.name) {
            EXPECT_TRUE(tabs.empty()) << c.id;
            continue;
        }
        ASSERT_EQ(tabs.size(), 1u) << c.id;
        EXPECT_EQ(tabs[0].name, c.name);
        EXPECT_EQ(tabs[0].caption, c.caption);
        // TABS() only describes the page. The pointer stays null here; in the dialog tests the
        // entries of _XATABS carry a page.
        EXPECT_EQ(tabs[0].page, nullptr);
    }
}

TEST_F(KxReportDefs, MissingTableAsksAndGivesUpAfterNo) {
    // The answer has to be queued before the constructor runs, because it is the constructor that
    // opens the table and asks.
    gt::queueAnswer(gui::IDNO);
    KXREPORTS reps(in("NONE.DBF"));
    EXPECT_EQ(reps._XSIRC, -1);
    EXPECT_TRUE(reps._AREPORTS.empty());
    // Exactly one box shows that No ends the attempt; a further try would have asked again.
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

// ---------------------------------------------------------------- dialog

namespace {

// The owner as the editor hands it over: the definitions, the revision list
// and the OZ mask.
class KxRepTestOwner : public KXREPORTOWNER {
public:
    // The null results mean that code reached from these tests has to manage without a parent
    // window, project data, discounts and quantities.
    QWidget* reportOwnerWindow() override { return nullptr; }
    // The owner keeps the definitions; the dialog gets a plain pointer that is good only as long
    // as the owner lives.
    KXREPORTS* OREPORTS() override { return reports.get(); }
    std::shared_ptr<ProjectRevisions> OREVS() override { return revs; }
    std::shared_ptr<KXPROJEKTANGABEN> OPA() override { return nullptr; }
    std::shared_ptr<classification::OZMASKE> OOZMASKE() override { return mask; }
    std::shared_ptr<LVNACHL> ONACHL() override { return nullptr; }
    std::shared_ptr<LV> OLV() override { return nullptr; }
    std::shared_ptr<LVTITEL> OTITEL() override { return nullptr; }
    std::shared_ptr<MASSEN> OMASSEN() override { return nullptr; }
    std::unique_ptr<KXREPORTS> reports;
    std::shared_ptr<ProjectRevisions> revs;
    // With this mask report 10 reaches REPANLR(). MaskWithoutTitleLevelsRunsTheFlatListing swaps
    // in "PPPPI" and gets REPANLR0() instead.
    std::shared_ptr<classification::OZMASKE> mask = std::make_shared<classification::OZMASKE>("1122PPPPI");
};

// One writer call: the writer's name, the report id and the values given.
struct KxRepWriterCall {
    std::string writer;
    int id = 0;
    // Optional values keep "not given" apart from "given as false". Report 1 passes an empty
    // optional, while report 4 passes a real false.
    std::vector<std::optional<bool>> values;
    bool operator==(const KxRepWriterCall&) const = default;
};

// Overrides the writers, so pressing PBOK runs the real checks and the real dispatch but ends in
// an entry in calls instead of a workbook.
class KxRepRecordingDialog : public KXREPORTDIALOG {
public:
    using KXREPORTDIALOG::KXREPORTDIALOG;
    std::vector<KxRepWriterCall> calls;
    void REPAUFMBL(const KXREPORT& r, std::optional<bool> sums) override { calls.push_back({"BL", r._XIRID, {sums}}); }
    void REPAUFMOZ(const KXREPORT& r) override { calls.push_back({"OZ", r._XIRID, {}}); }
    void REPAUFMOB(const KXREPORT& r) override { calls.push_back({"OB", r._XIRID, {}}); }
    // The flag is a plain bool, so its recorded value is always set; the expected entry has to be
    // {false}, not an empty optional.
    void REPAUFMZ(const KXREPORT& r, bool e) override { calls.push_back({"Z", r._XIRID, {e}}); }
    void REPSOLLIST(const KXREPORT& r) override { calls.push_back({"SOLL", r._XIRID, {}}); }
    void REPANLR(const KXREPORT& r, std::optional<bool> a, std::optional<bool> b, std::optional<bool> c) override {
        calls.push_back({"ANLR", r._XIRID, {a, b, c}});
    }
    void REPANLR0(const KXREPORT& r, std::optional<bool> a, std::optional<bool> b, std::optional<bool> c) override {
        calls.push_back({"ANLR0", r._XIRID, {a, b, c}});
    }
};

class KxReportDlg : public KxReportDefs {
protected:
    void SetUp() override {
        KxReportDefs::SetUp();
        app::setApplicationTag("MVLT");
        common::setCurrentRevisionGroupType(2);
        // Has to run before revision(), which opens KXREVS.DBF in the project and appends to it.
        ASSERT_TRUE(KXCHECKDBS(project.string()));
        revision(3, {});
        // The handler captures the fixture, so TearDown() must unregister it before the fixture is
        // gone. It returns pickOutcome as it stands at the time of the call, which lets a test
        // change the answer between two presses.
        app::registerLaterDialog("PICKDMNACHLDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            pickArgs.push_back(args);
            return pickOutcome;
        });
    }
    void TearDown() override {
        app::unregisterLaterDialog("PICKDMNACHLDIALOG");
        common::setCurrentRevisionGroupType(0);
        app::setApplicationTag("");
        KxReportDefs::TearDown();
    }
    // A value that is no date leaves DRDAT untouched. SetUp() uses this so that the first dialog
    // finds no stored print date and offers today.
    void revision(int number, const Value& printDate) {
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(app::OOPEN_DBF(in("KXREVS.DBF"), "", true, db));
        ASSERT_TRUE(db->appendBlank());
        EXPECT_TRUE(db->FIELDPUT("REVID", Value(number)));
        EXPECT_TRUE(db->FIELDPUT("GTYPE", Value(2)));
        EXPECT_TRUE(db->FIELDPUT("DESCR", Value("Aufmaß Keller")));
        EXPECT_TRUE(db->FIELDPUT("AUFM_NR", Value(4)));
        EXPECT_TRUE(db->FIELDPUT("IND", Value("B")));
        EXPECT_TRUE(db->FIELDPUT("UST", Value(19)));
        if (printDate.isDate()) {
            EXPECT_TRUE(db->FIELDPUT("DRDAT", printDate));
        }
        EXPECT_TRUE(db->commit());
    }
    // The table is written first because the KXREPORTS constructor reads it at once. The revision
    // list is opened anew on each call, so a dialog opened later sees what an earlier one stored.
    std::shared_ptr<KxRepTestOwner> makeOwner(const std::vector<KxRepRow>& rows) {
        writeKxReportTable(table(), rows);
        auto o = std::make_shared<KxRepTestOwner>();
        o->reports = std::make_unique<KXREPORTS>(table());
        o->revs = std::make_shared<revisions::KXREVS>(nullptr, in("KXREVS.DBF"), project.string());
        return o;
    }
    // Every id of the dispatch in group 2.
    static std::vector<KxRepRow> allIds() {
        // The rows point into the strings of names(), whose map is static and const. Text built
        // locally in this loop would be gone by the time the table is written.
        std::vector<KxRepRow> rows;
        // Ids 17 to 19 are left out; the others all carry type 2, matching the group type set in
        // SetUp(), so the dialog for group 2 lists them.
        for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21})
            rows.push_back({id, 2, names().at(id).c_str(), "2"});
        return rows;
    }
    static const std::map<int, std::string>& names() {
        static const std::map<int, std::string> n = [] {
            std::map<int, std::string> m;
            for (int id = 1; id <= 21; ++id) m[id] = "Bericht " + std::to_string(id);
            return m;
        }();
        return n;
    }
    std::unique_ptr<KxRepRecordingDialog> open(const std::vector<KxRepRow>& rows, int group = 2,
                                               const std::optional<std::string>& title = std::nullopt) {
        // The owner is stored in the fixture first, so a test can still change its mask or write a
        // rule after the dialog is open.
        owner = makeOwner(rows);
        return std::make_unique<KxRepRecordingDialog>(owner, group, title);
    }
    // Picks the report as the user does.
    static void pick(KXREPORTDIALOG& d, int id) {
        auto& box = d.get<gui::ComboBox>("CBREPORTS");
        ASSERT_TRUE(box.selectText(names().at(id)));
        // Selecting by program sends no event of its own, so without this call the dialog would
        // keep the pages and controls of the previous report.
        box.notify(gui::Event::SelectionChanged);
    }
    static std::vector<std::string> tabNames(KXREPORTDIALOG& d) {
        auto& tabs = d.get<gui::TabControl>("TABOPTIONS");
        std::vector<std::string> out;
        for (int i = 1; i <= tabs.pageCount(); ++i) out.push_back(tabs.pageName(i));
        return out;
    }
    // The at() throws when the current report has no extra page. The reference is good only until
    // a pick replaces or removes that page.
    static app::_OXBASEDIALOG& extra(KXREPORTDIALOG& d) { return d._XATABS.at(0).page->page(); }
    static app::_OXBASEDIALOG& standard(KXREPORTDIALOG& d) { return d._XOSTDOPTIONS->page(); }
    // Gives revision 3 a merge rule over these take-off numbers. It has to run before the AUFMZ
    // page is made, or that page shows an empty list and PBOK stays disabled.
    void writeRule(const std::vector<int>& takeOffs) {
        std::vector<revisions::MergeSource> added;
        added.reserve(takeOffs.size());
        for (int t : takeOffs) added.push_back({t, project.string(), t, "Aufmaß " + std::to_string(t)});
        auto revs = std::dynamic_pointer_cast<revisions::KXREVS>(owner->revs);
        ASSERT_TRUE(revs->WRITERULE(revs->GETREVINDEX(3), added, {}));
    }
    // Opens the table through a fresh KXREVS, so the result is what reached the file and not what
    // the owner's list still holds in memory. An entry with fewer than 19 values gives an empty
    // value, which then fails the caller's isDate() check.
    Value storedPrintDate() {
        revisions::KXREVS revs(nullptr, in("KXREVS.DBF"), project.string());
        const KXREVENTRY e = revs.GETREV(revs.GETREVINDEX(3));
        return e.size() >= 19 ? e[18] : Value();
    }

    std::shared_ptr<KxRepTestOwner> owner;
    std::vector<std::vector<Value>> pickArgs;
    app::DialogOutcome pickOutcome;
};

}  // namespace

TEST_F(KxReportDlg, TitleControlsFollowTheReportId) {
    auto d = open(allIds());
    for (int id : {1, 4, 6, 9, 10, 11, 13, 15}) {
        pick(*d, id);
        // Only the listings 6, 9, 10 and 11 let the user enter a title; the other ids in this loop
        // leave both the label and the box disabled.
        const bool on = id == 6 || id == 9 || id == 10 || id == 11;
        EXPECT_EQ(d->control("CBTITLE")->isEnabled(), on) << id;
        EXPECT_EQ(d->control("FTTITLE")->isEnabled(), on) << id;
    }
}

TEST_F(KxReportDlg, BlankTitleIsRefusedWithTheFocusInTheTitle) {
    auto d = open(allIds());
    d->show();
    pick(*d, 9);
    // Blanks rather than an empty text: the check has to look at the trimmed title.
    d->get<gui::ComboBox>("CBTITLE").setCaption("   ");
    d->press("PBOK");
    EXPECT_EQ(d->control("ERRMSG")->caption(), "Kein Titel angegeben");
    // Offscreen the window may not become the active one, and no control has focus then.
    EXPECT_TRUE(d->control("CBTITLE")->hasFocus() || !d->window()->isActiveWindow());
    EXPECT_TRUE(d->calls.empty());
    // A disabled title box does not stop the report and still gives its text.
    pick(*d, 1);
    // The title still holds only blanks, but report 1 has its title box disabled. The report runs,
    // the earlier message is cleared and the trimmed title is empty.
    d->press("PBOK");
    EXPECT_EQ(d->calls.size(), 1u);
    EXPECT_EQ(d->_XCTITLE, "");
    EXPECT_EQ(d->control("ERRMSG")->caption(), "");
}

TEST_F(KxReportDlg, ExtraPagesAreKeptRemovedAndMadeAnew) {
    auto d = open(allIds());
    EXPECT_EQ(tabNames(*d), (std::vector<std::string>{"STDOPTIONS"}));
    pick(*d, 4);
    ASSERT_EQ(tabNames(*d), (std::vector<std::string>{"STDOPTIONS", "AUFMZ"}));
    auto first = d->_XATABS.at(0).page;
    // The default is RBUSED, so this mark shows whether the page survives the next pick. Ids 4 and
    // 5 share AUFMZ, which keeps the same page object with its choices.
    extra(*d).get<gui::Button>("RBALL").setChecked(true);
    pick(*d, 5);
    EXPECT_EQ(d->_XATABS.at(0).page, first);
    EXPECT_TRUE(extra(*d).get<gui::Button>("RBALL").isChecked());
    pick(*d, 1);
    EXPECT_EQ(tabNames(*d), (std::vector<std::string>{"STDOPTIONS"}));
    EXPECT_TRUE(d->_XATABS.empty());
    // Lets go of the test's own hold on the removed page. The next AUFMZ page must come up with
    // the default again, not with the RBALL set above.
    first.reset();
    pick(*d, 4);
    EXPECT_TRUE(extra(*d).get<gui::Button>("RBUSED").isChecked());
    pick(*d, 6);
    ASSERT_EQ(tabNames(*d), (std::vector<std::string>{"STDOPTIONS", "ANLR"}));
    // Holding this pointer keeps the old page alive, so the new page cannot reuse its address and
    // make the comparison below meaningless.
    const auto anlr = d->_XATABS.at(0).page;
    pick(*d, 15);
    ASSERT_EQ(tabNames(*d), (std::vector<std::string>{"STDOPTIONS", "LVAUFM"}));
    EXPECT_NE(d->_XATABS.at(0).page, anlr);
    // Swapping the extra page must leave the standard page in front.
    EXPECT_EQ(d->get<gui::TabControl>("TABOPTIONS").currentPage(), "STDOPTIONS");
}

// The pages are never shown on their own: they take the edition's language
// when they join the dialog, each once.
TEST_F(KxReportDlg, PagesTakeTheEditionsLanguage) {
    // The base dialog translates for an application object with a CAD link.
    struct Host : app::CadHost {
        using CadHost::CadHost;
        automation::Bus& bus() override { return bus_; }
        bool NOTIFYCAD() override { return true; }
        bool RESCUECADSYSTEM() override { return true; }
        void updateCadWindow() override {}
        void setErrorHandler(std::function<void(const std::exception&)>) override {}
        void dialogClosed(app::_OXBASEDIALOG*) override {}
        automation::Bus bus_;
    } host("MVLT.INI", "NET");
    // The host points the settings at the program's folder, which every test
    // process shares: this run keeps its own.
    app::setIniDirectory(ini.string());
    // Checked before SETUP(), so that the test stops here if the settings do not point at this
    // run's own file.
    ASSERT_EQ(host.CINIFILE(), mainIni().string());
    host.SETUP();
    host._XLTRANSLATE = true;
    app::setAppObject(&host);
    // Puts the category in front of the text. A caption translated twice would carry the prefix
    // twice, and one left out would carry none, so the plain comparisons below catch both.
    app::_OXBASEDIALOG::setTranslator([](const std::string& t, const std::string& cat) { return cat + ":" + t; });
    auto d = open(allIds());
    EXPECT_EQ(standard(*d).control("RBLANGTEXT")->caption(), "RADIOBUTTON:Ausgabe mit Langtext");
    EXPECT_EQ(standard(*d).control("FIXEDTEXT1")->caption(), "FIXEDTEXT:Bearbeiter:");
    pick(*d, 6);
    EXPECT_EQ(extra(*d).control("CBSUMONLY")->caption(), "CHECKBOX:Nur Summen ausgeben");
    // Report 9 has no extra page, so ANLR is removed first and AUFMZ is then made in a dialog that
    // is already translated.
    pick(*d, 9);
    pick(*d, 4);
    EXPECT_EQ(extra(*d).control("RBUSED")->caption(),
              "RADIOBUTTON:Nur LV-Positionen mit aufgemessener Menge ungleich 0");
    // The dialog has to go before the translator is cleared and before host, a local object, stops
    // being the application object.
    d.reset();
    app::_OXBASEDIALOG::setTranslator(nullptr);
    app::setAppObject(setup.get());
}

TEST_F(KxReportDlg, EmptyTakeOffListKeepsExcelDisabled) {
    auto d = open(allIds());
    // SetUp() writes no merge rule, so there is no take-off to choose. Moving on to report 1,
    // which needs none, must enable the button again.
    pick(*d, 4);
    EXPECT_FALSE(d->control("PBOK")->isEnabled());
    pick(*d, 1);
    EXPECT_TRUE(d->control("PBOK")->isEnabled());
}

TEST_F(KxReportDlg, StandardPageChecksByReportId) {
    auto d = open(allIds());
    auto& page = standard(*d);
    const struct {
        int id;
        bool vatOn, discountsOn;
    } cases[] = {{9, true, false}, {6, true, true}, {1, false, false}, {14, true, true}};
    for (const auto& c : cases) {
        pick(*d, c.id);
        EXPECT_EQ(page.control("CBUST")->isEnabled(), c.vatOn) << c.id;
        EXPECT_EQ(page.control("CBNACHL")->isEnabled(), c.discountsOn) << c.id;
        // The discount mark follows the enabled state: report 1 clears it and report 14 sets it
        // again. The VAT mark does not behave this way, as the check after the loop shows.
        EXPECT_EQ(page.get<gui::Button>("CBNACHL").isChecked(), c.discountsOn) << c.id;
    }
    // Id 1: the VAT box is disabled but its check mark still counts.
    EXPECT_TRUE(d->GETTABDATA());
    EXPECT_TRUE(d->_XLUST);
}

TEST_F(KxReportDlg, EditorGroupHidesTheQuantityChoice) {
    auto d = open(allIds());
    auto& page = standard(*d);
    EXPECT_FALSE(page.control("RBALL")->isVisible());
    EXPECT_FALSE(page.control("RBMARKED")->isVisible());
    EXPECT_TRUE(page.control("RADIOBUTTONGROUP1")->isVisible());
    EXPECT_TRUE(d->GETTABDATA());
    // With the choice hidden, reading the pages must give a plain false and not a mark the user
    // cannot see.
    EXPECT_FALSE(d->_XLMARKED);
    // The fixture has no reports for group 1, so this list is empty; the visibility depends on the
    // group given and not on a selected report.
    auto g1 = std::make_unique<KxRepRecordingDialog>(owner, 1);
    EXPECT_TRUE(standard(*g1).control("RBMARKED")->isVisible());
}

TEST_F(KxReportDlg, BidderTitleAndTheTitleList) {
    // The title list is read when the dialog opens, so the file has to be there first. HowMany
    // gives the number of items, here two.
    stdfs::create_directories(app::masterDataDirectory());
    testsupport::writeAll(stdfs::path(app::masterDataDirectory()) / "ZAZA.INI",
                          "[Title]\r\nHowMany=2\r\nItem1=Kostenanschlag\r\nItem2=Schlussrechnung\r\n");
    auto d = open(allIds(), 2, "Angebot Bieter Müller");
    auto& title = d->get<gui::ComboBox>("CBTITLE");
    EXPECT_EQ(title.caption(), "Angebot Bieter Müller");
    ASSERT_EQ(title.itemCount(), 2);
    EXPECT_EQ(title.itemText(2), "Schlussrechnung");
    // A title picked from the list runs the page set-up again.
    pick(*d, 4);
    // The report box now says id 1 while the pages still belong to id 4. The title event below
    // must act on the box as it stands, which removes AUFMZ.
    d->get<gui::ComboBox>("CBREPORTS").setCurrentItemNo(1);  // id 1, no event yet
    ASSERT_EQ(tabNames(*d).size(), 2u);
    title.setCurrentItemNo(2);
    title.notify(gui::Event::SelectionChanged);
    EXPECT_EQ(tabNames(*d), (std::vector<std::string>{"STDOPTIONS"}));
    // The bidder title goes through for a report without title box.
    title.setCaption("Angebot Bieter Müller  ");
    d->press("PBOK");
    EXPECT_EQ(d->_XCTITLE, "Angebot Bieter Müller");
}

TEST_F(KxReportDlg, DispatchByReportId) {
    auto d = open(allIds());
    d->get<gui::ComboBox>("CBTITLE").setCaption("Titel");
    const std::optional<bool> no;
    // Report 16 uses the writer of report 1 with the flag set, and report 12 shares one with
    // report 2. Reports 20 and 21 are pressed as well but have no entry here: they must not reach
    // any of the recorded writers.
    const std::vector<KxRepWriterCall> expected = {
        {"BL", 1, {no}},
        {"OZ", 2, {}},
        {"OB", 3, {}},
        {"Z", 4, {false}},
        {"Z", 5, {false}},
        {"ANLR", 6, {no, no, no}},
        {"Z", 7, {true}},
        {"Z", 8, {true}},
        {"ANLR", 9, {true, no, no}},
        {"ANLR", 10, {true, true, no}},
        {"ANLR", 11, {true, true, no}},
        {"OZ", 12, {}},
        {"SOLL", 13, {}},
        {"ANLR", 14, {true, no, true}},
        {"ANLR", 15, {no, no, no}},
        {"BL", 16, {true}},
    };
    // Without a rule the take-off list would be empty and PBOK disabled for the AUFMZ reports. The
    // title set above is needed for ids 6, 9, 10 and 11.
    writeRule({2});
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21}) {
        pick(*d, id);
        d->press("PBOK");
    }
    EXPECT_EQ(d->calls, expected);
}

TEST_F(KxReportDlg, MaskWithoutTitleLevelsRunsTheFlatListing) {
    auto d = open(allIds());
    // Swapped after the dialog was opened: the mask has to be asked from the owner when the report
    // runs, not kept from the start.
    owner->mask = std::make_shared<classification::OZMASKE>("PPPPI");
    d->get<gui::ComboBox>("CBTITLE").setCaption("Titel");
    pick(*d, 10);
    d->press("PBOK");
    const std::optional<bool> no;
    EXPECT_EQ(d->calls, (std::vector<KxRepWriterCall>{{"ANLR0", 10, {true, true, no}}}));
}

TEST_F(KxReportDlg, DiscountPickLeavesOutTheUnmarkedOnes) {
    auto d = open(allIds());
    d->get<gui::ComboBox>("CBTITLE").setCaption("Titel");
    pick(*d, 6);
    pickOutcome.status = 0;
    pickOutcome.results["_XAFILTER"] = Value(Value::Array{Value(4), Value(9)});
    d->press("PBOK");
    EXPECT_EQ(d->_XADMNACHL, (std::vector<long>{4, 9}));
    ASSERT_EQ(pickArgs.size(), 1u);
    ASSERT_EQ(pickArgs[0].size(), 1u);
    EXPECT_EQ(pickArgs[0][0].objectAs<KXREPORTOWNER>(), owner);
    // The outcome still holds the list 4, 9 from above. A status other than 0 must ignore it and
    // also clear the numbers kept from the previous press.
    for (int status : {2, -1}) {
        pickOutcome.status = static_cast<std::int16_t>(status);
        d->press("PBOK");
        EXPECT_TRUE(d->_XADMNACHL.empty()) << status;
    }
    // Without discounts asked for there is no pick.
    standard(*d).get<gui::Button>("CBNACHL").setChecked(false);
    d->press("PBOK");
    // Three picks for the statuses 0, 2 and -1; the last press added none.
    EXPECT_EQ(pickArgs.size(), 3u);
}

TEST_F(KxReportDlg, TextOperations) {
    auto d = open(allIds());
    // Long text, short text and status. The short text is the default until _XLLANGTEXT is set,
    // and both come back trimmed.
    const KXREPORTPOSTEXT pos{"  Langer Text  ", " Kurz ", "N"};
    EXPECT_EQ(d->REPGETTEXT(pos), "Kurz");
    d->_XLLANGTEXT = true;
    EXPECT_EQ(d->REPGETTEXT(pos), "Langer Text");
    // The status is compared exactly: "N" is marked, while "N " with a trailing blank is not.
    for (const auto& [status, mark] :
         std::vector<std::pair<std::string, std::string>>{{"N", "<N>"}, {"", ""}, {" ", ""}, {"N ", ""}, {"A", ""}})
        EXPECT_EQ(KXREPORTDIALOG::NACHTRAGPRINT({"", "", status}), mark) << status;
}

TEST_F(KxReportDlg, EmptyReportListProducesNothingAndCloses) {
    auto d = open({{9, 1, "Nur Navigator", "1"}});
    EXPECT_EQ(d->get<gui::ComboBox>("CBREPORTS").itemCount(), 0);
    EXPECT_EQ(tabNames(*d), (std::vector<std::string>{"STDOPTIONS"}));
    EXPECT_FALSE(d->control("CBTITLE")->isEnabled());
    EXPECT_FALSE(d->control("PBOK")->isEnabled());
    // Called directly because the disabled button would not pass a press on. The method itself
    // must cope with no report being selected.
    d->PBOK();
    EXPECT_TRUE(d->calls.empty());
    d->press("PBCANCEL");
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->endCode(), 2);
}

// ---------------------------------------------------------------- pages

TEST_F(KxReportDlg, PrintDateTodayThenThePickedDateIsOfferedAgain) {
    {
        auto d = open(allIds());
        const auto shown = standard(*d).get<gui::DatePicker>("SLEPRINTDATE").date();
        ASSERT_TRUE(shown);
        EXPECT_EQ(Date::fromYmd(shown->year, shown->month, shown->day), Date::today());
        standard(*d).get<gui::DatePicker>("SLEPRINTDATE").setDate(gui::DateValue{2025, 3, 3});
        standard(*d).get<gui::Edit>("SLEUSER").setCaption("  Meier  ");
        pick(*d, 1);
        // Pressing PBOK also stores the chosen print date in the revision, which storedPrintDate()
        // reads back below.
        d->press("PBOK");
        EXPECT_EQ(d->_XCUSER, "Meier");
        EXPECT_EQ(d->_XCDATE, dtoc(Date::fromYmd(2025, 3, 3)));
    }
    const Value stored = storedPrintDate();
    ASSERT_TRUE(stored.isDate());
    EXPECT_EQ(stored.date(), Date::fromYmd(2025, 3, 3));
    // open() builds a new owner and revision list, so the date offered now comes from the table
    // and no longer from today.
    auto next = open(allIds());
    EXPECT_EQ(standard(*next).get<gui::DatePicker>("SLEPRINTDATE").date(), (gui::DateValue{2025, 3, 3}));
}

TEST_F(KxReportDlg, EmptyUserFieldGivesEmptyUser) {
    auto d = open(allIds());
    EXPECT_EQ(standard(*d).get<gui::Edit>("SLEUSER").caption(), "MVLT");
    standard(*d).get<gui::Edit>("SLEUSER").setCaption("");
    EXPECT_TRUE(d->GETTABDATA());
    // The cleared field is taken as it is; the preset user does not come back.
    EXPECT_EQ(d->_XCUSER, "");
}

TEST_F(KxReportDlg, TakeOffListSortedAndItsRange) {
    owner = makeOwner(allIds());
    // Given out of order, so the list below shows sorting by number: 2, 3, 5.
    writeRule({5, 2, 3});
    KxRepRecordingDialog d(owner, 2);
    pick(d, 4);
    auto& list = extra(d).get<gui::ListBox>("LBAUFM");
    ASSERT_EQ(list.itemCount(), 3);
    EXPECT_EQ(list.itemValue(1), "2");
    EXPECT_EQ(list.itemValue(2), "3");
    EXPECT_EQ(list.itemValue(3), "5");
    EXPECT_TRUE(d.control("PBOK")->isEnabled());
    EXPECT_TRUE(d.GETTABDATA());
    // Nothing has been picked yet, so the range starts at the first item.
    EXPECT_EQ(d._XIAUFMVON, 2);
    EXPECT_EQ(d._XIAUFMMIN, 2);
    list.setCurrentItemNo(2);
    d.press("PBOK");
    // Picking the second item moves the start to 3. The minimum stays at 2, the lowest in the
    // list, and the end is 5, the highest.
    EXPECT_EQ(d._XIAUFMVON, 3);
    EXPECT_EQ(d._XIAUFMMIN, 2);
    EXPECT_EQ(d._XIAUFMBIS, 5);
    EXPECT_FALSE(d._XLLVALL);
    EXPECT_EQ(d.calls.size(), 1u);
}

TEST_F(KxReportDlg, ListingPageTakesItsChoices) {
    auto d = open(allIds());
    d->get<gui::ComboBox>("CBTITLE").setCaption("Titel");
    pick(*d, 6);
    auto& page = extra(*d);
    EXPECT_FALSE(page.get<gui::Button>("CBSUMONLY").isChecked());
    page.get<gui::Button>("CBSUMONLY").setChecked(true);
    page.get<gui::Button>("RBALL").setChecked(true);
    d->press("PBOK");
    EXPECT_TRUE(d->_XLSUMONLY);
    EXPECT_TRUE(d->_XLLVALL);
}

TEST_F(KxReportDlg, RevisionMissingFromTheListStillReports) {
    // The table holds only revision 3, so number 8 is not found. The report must still run without
    // a message, although there is no entry to keep its print date.
    common::setCurrentRevisionNumber(8);
    auto d = open(allIds());
    d->get<gui::ComboBox>("CBTITLE").setCaption("Titel");
    pick(*d, 6);
    d->press("PBOK");
    EXPECT_EQ(d->calls.size(), 1u);
    EXPECT_EQ(d->control("ERRMSG")->caption(), "");
}

TEST_F(KxReportDlg, Screenshots) {
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "kxreports";
    stdfs::create_directories(dir);
    owner = makeOwner(allIds());
    // Gives the AUFMZ picture a filled take-off list. The pictures are only checked for being
    // written, not compared with anything.
    writeRule({5, 2, 3});
    KxRepRecordingDialog d(owner, 2);
    d.show();
    EXPECT_TRUE(d.savePng((dir / "KXREPORTWIN-std.png").string()));
    auto& tabs = d.get<gui::TabControl>("TABOPTIONS");
    pick(d, 4);
    ASSERT_TRUE(tabs.selectPage("AUFMZ"));
    tabs.syncPages();
    EXPECT_TRUE(d.savePng((dir / "KXREPORTWIN-aufmz.png").string()));
    pick(d, 6);
    ASSERT_TRUE(tabs.selectPage("ANLR"));
    tabs.syncPages();
    EXPECT_TRUE(d.savePng((dir / "KXREPORTWIN-anlr.png").string()));
}

// The dialog as the report commands open it: owner, group, preset title and
// bidder mode from the arguments; without an owner it is not shown.
TEST_F(KxReportDlg, RegisteredDialogTakesItsArguments) {
    owner = makeOwner(allIds());
    installReportDialog();
    // Guards against a handler that never ran, in which case its expectations would pass
    // unnoticed.
    bool seen = false;
    gt::onDialog("KXREPORTDIALOG", [&](gui::Dialog& dlg) {
        auto* d = dynamic_cast<KXREPORTDIALOG*>(&dlg);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->_XLBIETERMODE);
        EXPECT_EQ(d->IREPGROUP(), 2);
        EXPECT_EQ(&d->OWNER(), owner.get());
        EXPECT_EQ(d->get<gui::ComboBox>("CBTITLE").caption(), "Angebot Bieter Firma A");
        seen = true;
        // Ends the dialog so that showLaterDialog() returns; the status 2 checked below is the
        // same code that PBCANCEL gives.
        dlg.pressEscape();
    });
    const auto out = app::showLaterDialog(
        "KXREPORTDIALOG", 0,
        {Value(std::static_pointer_cast<tamo::Object>(owner)), Value(2), Value("Angebot Bieter Firma A"), Value(true)});
    // The number stands where the owner is expected, so the dialog is refused with status -1.
    const auto none = app::showLaterDialog("KXREPORTDIALOG", 0, {Value(2)});
    // Both are removed before the ASSERTs below, which could leave the test early. The handler
    // refers to local variables and must not outlast them.
    gt::removeDialogHandler("KXREPORTDIALOG");
    app::unregisterLaterDialog("KXREPORTDIALOG");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 2);
    EXPECT_TRUE(seen);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, -1);
}
