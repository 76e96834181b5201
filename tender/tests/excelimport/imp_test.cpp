// The import framework: record status and messages, the error log, the
// configuration lists and the template files.
#include "tender/excelimport/imp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/views_testutil.h"
#include "app/ui/errorhandler.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using tamo::gui::ListViewItem;
using tamo::tender::IMP;
using tamo::tender::IMPFIELD;
using tamo::tender::IMPFIELDPTR;
using tamo::tender::IMPMESSAGES;

namespace {

namespace impfs = std::filesystem;

// An import of five fields; the OZ is compulsory in column A.
class ImpTestImport : public IMP {
public:
    // Each test starts from what this builds: OZ configured in column A, and codes 2, 4, 5 and 6
    // free without a column. Code 3 is left unused, so tests can't take a code for a list
    // position.
    void SETUPFIELDS() override {
        IMP::SETUPFIELDS();
        _XCIMPNAME = "Test-Import";
        // One shared object serves both lists, so a column set through either list is seen through
        // the other. The last argument marks the field as compulsory.
        auto oz = std::make_shared<IMPFIELD>(1, "OZ", "F_OZ", 12, 0, true);
        oz->_XCCOL = "A";
        _XOFREEFIELDS.ADDFIELD(oz);
        _XOFREEFIELDS.ADDFIELD(std::make_shared<IMPFIELD>(2, "Kurztext", "F_KT", 30, 0));
        _XOFREEFIELDS.ADDFIELD(std::make_shared<IMPFIELD>(4, "Menge", "F_MENGE", 10, 1));
        _XOFREEFIELDS.ADDFIELD(std::make_shared<IMPFIELD>(5, "Einheit", "F_EH", 6, 0));
        _XOFREEFIELDS.ADDFIELD(std::make_shared<IMPFIELD>(6, "Kostengruppe mit langem Namen", "F_KG", 10, 0));
        // OZ has to be in the free list first; ADDFIELD then moves it to the configured list,
        // which describe() shows as "1:A".
        ADDFIELD(oz);
    }
};

// Points TEMP at a private folder for each test, because the log is written to IMPLOG.DAT in the
// folder TEMP names. Files made through path() land in the same folder.
class ImpFrameworkTest : public views_test::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        // The value is copied into a string at once, since the pointer from getenv may no longer
        // hold after setenv. An unset TEMP leaves oldTemp_ empty, which differs from a TEMP set to
        // "".
        const char* t = std::getenv("TEMP");
        if (t) oldTemp_ = t;
        folder_.emplace("impfw");
        dir_ = folder_->path().string();
        ::setenv("TEMP", dir_.c_str(), 1);
        imp_.INIT();
    }
    void TearDown() override {
        // TEMP gets its old value back, or is removed if it was not set before, so later tests see
        // the environment unchanged. This happens before the folder object goes, so TEMP never
        // names a folder already given up.
        if (oldTemp_)
            ::setenv("TEMP", oldTemp_->c_str(), 1);
        else
            ::unsetenv("TEMP");
        folder_.reset();
        ViewsTest::TearDown();
    }
    std::string path(const std::string& name) const { return (impfs::path(dir_) / name).string(); }
    void writeText(const std::string& name, const std::string& text) const {
        // Binary mode writes the \r\n in the test texts exactly as given; an existing file of that
        // name is replaced.
        std::ofstream out(path(name), std::ios::binary);
        out << text;
    }
    // "code:column" of a list, in order.
    static std::string describe(const tamo::tender::IMPREC& rec) {
        // A field without a column ends in a bare colon, so "2:B 4:" means code 2 in column B and
        // code 4 with none. An empty list gives "".
        std::string out;
        for (const auto& f : rec._XAFIELDS)
            out += (out.empty() ? "" : " ") + std::to_string(f->_XSICODE) + ":" + f->_XCCOL;
        return out;
    }
    // Looks in the free list first and then in the configured one, so a field is found on either
    // side of ADDFIELD or DELFIELD. The result is null for a code in neither list.
    IMPFIELDPTR field(int code) const {
        auto f = imp_._XOFREEFIELDS.GETFIELDBYCODE(code);
        return f ? f : imp_._XOIMPFIELDS.GETFIELDBYCODE(code);
    }
    // The code must be one that SETUPFIELDS created, because the result of field() is used without
    // a null check. The column is set on the shared object and so goes along when ADDFIELD moves
    // it.
    void configure(int code, const std::string& column) {
        field(code)->_XCCOL = column;
        imp_.ADDFIELD(field(code));
    }

    // Initialised in SetUp, after TEMP has been redirected.
    ImpTestImport imp_;
    std::optional<tamo::testsupport::TempFolder> folder_;
    std::string dir_;
    std::optional<std::string> oldTemp_;
};

// Puts the status number before each text, as in "2|Warnung: ...", so one comparison checks
// status, wording and order. An item without a message list gives an empty vector.
std::vector<std::string> impMessageLines(const ListViewItem& item) {
    std::vector<std::string> out;
    for (const auto& [status, line] : tamo::tender::impMessages(item))
        out.push_back(std::to_string(status) + "|" + line);
    return out;
}

// ---- record status ----------------------------------------------------------------------------------

TEST_F(ImpFrameworkTest, DisplayStatusCases) {
    // The two names test the label width of 20: "Kurztext" has 8 characters and is padded with 12
    // blanks, while the long name has 29 and is cut after "Kostengruppe mit lan".
    const IMPFIELD shortField(2, "Kurztext", "F_KT", 30, 0);
    const IMPFIELD longField(6, "Kostengruppe mit langem Namen", "F_KG", 10, 0);
    // One DISPLAYSTATUS call and its expected return value: raised is true only where the call
    // lifts the record to a higher status. A null field gives the label "Zeileninhalt".
    struct Call {
        int status;
        const IMPFIELD* field;
        std::string message;
        bool raised;
    };
    // The calls run in order on one item; state, statusText and lines describe it after the last
    // call.
    struct Case {
        const char* name;
        std::vector<Call> calls;
        int state;
        std::string statusText;
        std::vector<std::string> lines;
    };
    // In "never lowered" the calls bring 3, 2 and 1. The state stays 3 and the later calls return
    // false, yet the text "B" is still kept as a warning line; the last call has no text and adds
    // none. Even status 1 counts as a raise on a new item.
    const std::vector<Case> cases = {
        {"warning with field",
         {{2, &shortField, "leeres Datenfeld.", true}},
         2,
         "Warnung",
         {"2|Warnung: Kurztext            : leeres Datenfeld."}},
        {"error without field",
         {{3, nullptr, "Unvollständige Daten.", true}},
         3,
         "Fehler",
         {"3|Fehler : Zeileninhalt        : Unvollständige Daten."}},
        {"label cut at 20",
         {{2, &longField, "Wert = 0.", true}},
         2,
         "Warnung",
         {"2|Warnung: Kostengruppe mit lan: Wert = 0."}},
        {"OK with text has no prefix",
         {{1, &shortField, "geprüft", true}},
         1,
         "OK",
         {"1|Kurztext            : geprüft"}},
        {"OK without text keeps no list", {{1, &shortField, "", true}}, 1, "OK", {}},
        {"never lowered",
         {{3, &shortField, "A", true}, {2, &shortField, "B", false}, {1, nullptr, "", false}},
         3,
         "Fehler",
         {"3|Fehler : Kurztext            : A", "2|Warnung: Kurztext            : B"}},
        {"same status twice not raised",
         {{2, nullptr, "x", true}, {2, nullptr, "y", false}},
         2,
         "Warnung",
         {"2|Warnung: Zeileninhalt        : x", "2|Warnung: Zeileninhalt        : y"}},
        {"raised from warning to error", {{2, nullptr, "", true}, {3, nullptr, "", true}}, 3, "Fehler", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new item for each case, since status and messages build up on the item itself.
        ListViewItem item;
        for (const auto& call : c.calls)
            EXPECT_EQ(imp_.DISPLAYSTATUS(call.status, item, call.field, call.message), call.raised);
        EXPECT_EQ(item.stateImage, c.state);
        EXPECT_EQ(item.text(IMP::kStatusColumn), c.statusText);
        EXPECT_EQ(impMessageLines(item), c.lines);
        // The status column holds a value only once a message with text has been recorded; a bare
        // status sets the image and the caption but leaves this null.
        EXPECT_EQ(item.columnValue(IMP::kStatusColumn) != nullptr, !c.lines.empty());
    }
}

// ---- error log ----------------------------------------------------------------------------------------

class ImpLogOwner : public tamo::gui::Dialog {
public:
    ImpLogOwner() : tamo::gui::Dialog(nullptr, "VIEWSTESTWIN") {}
};

// Reads in binary, so the log is compared byte for byte, line ends included.
std::string impGolden(const std::string& name) {
    std::ifstream in(std::string(tamo::testpaths::fixturesDir) + "/excelimport/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Rows cover the pairings of record status and import result. Of the six, rows 3, 5 and 12345 have
// messages that belong in the log; the expected bytes are in the fixture file.
TEST_F(ImpFrameworkTest, LogListsErrorWarningAndFailedRecords) {
    ImpLogOwner dlg;
    auto& lv = dlg.adopt<tamo::gui::ListView>("LVITEMS");
    imp_.SETUPDATALV(lv);
    const IMPFIELD oz(1, "OZ", "F_OZ", 12, 0);
    // The name has 11 characters but takes 13 bytes in UTF-8, so the log also has to deal with a
    // label outside ASCII.
    const IMPFIELD kg(6, "Kostengröße", "F_KG", 10, 0);
    // Builds one row. bareStatus sets a status without text and so without a message list, while
    // msgs attaches texts to the field kg. The return values are dropped because only the
    // resulting log matters here.
    const auto add = [&](const std::string& row, int image, const std::vector<std::pair<int, std::string>>& msgs,
                         int bareStatus = 0) {
        ListViewItem item;
        item.texts[IMP::kRowColumn] = row;
        item.image = image;
        if (bareStatus) (void)imp_.DISPLAYSTATUS(bareStatus, item, nullptr, "");
        for (const auto& [status, text] : msgs) (void)imp_.DISPLAYSTATUS(status, item, &kg, text);
        lv.addItem(item);
    };
    {
        // Built by hand because its two messages belong to different fields, while add() knows
        // only kg. The error comes first, so the warning after it leaves the status at 3.
        ListViewItem item;
        item.texts[IMP::kRowColumn] = "3";
        item.image = IMP::KIMPORTNONE;
        (void)imp_.DISPLAYSTATUS(3, item, &oz, "Ordnungszahl nicht gefunden.");
        (void)imp_.DISPLAYSTATUS(2, item, &kg, "leeres Datenfeld.");
        lv.addItem(item);
    }
    add("4", IMP::KIMPORTOK, {}, 1);                    // OK and imported: left out
    add("5", IMP::KIMPORTERROR, {{1, "übernommen?"}});  // OK but failed: listed, a warning
    add("6", IMP::KIMPORTERROR, {}, 3);                 // no message list: nothing
    add("12345", IMP::KIMPORTNONE, {{2, "Wert = 0."}});
    add("7", IMP::KIMPORTNONE, {{1, "nicht gezählt"}});  // OK, not failed: left out
    ASSERT_TRUE(imp_.CREATELOGFILE(lv));
    EXPECT_EQ(tamo::fs::readFile(path("IMPLOG.DAT")).value_or(""), impGolden("implog_records.dat"));
}

// A list without rows or columns is no failure: the call succeeds and still writes a file.
TEST_F(ImpFrameworkTest, LogOfEmptyList) {
    ImpLogOwner dlg;
    auto& lv = dlg.adopt<tamo::gui::ListView>("LVITEMS");
    ASSERT_TRUE(imp_.CREATELOGFILE(lv));
    EXPECT_EQ(tamo::fs::readFile(path("IMPLOG.DAT")).value_or(""), impGolden("implog_empty.dat"));
}

TEST_F(ImpFrameworkTest, LogThatCannotBeWrittenIsReported) {
    ImpLogOwner dlg;
    auto& lv = dlg.adopt<tamo::gui::ListView>("LVITEMS");
    // A folder takes the log's name, and the entry inside it keeps it from being replaced as an
    // empty folder could be. The write therefore has to fail, whatever rights the test runs with.
    impfs::create_directories(path("IMPLOG.DAT") + "/blocked");
    // The answer must be queued before the call, as the box is shown from inside CREATELOGFILE.
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(imp_.CREATELOGFILE(lv));
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(tamo::gui::test::shownBoxes()[0].text, "Fehler beim Anlegen der Datei:\r\n" + path("IMPLOG.DAT"));
}

// Each write of the log fails in turn, as a disk that fills there and as one
// I/O error: the log before stays whole, nothing is left beside it and the
// box names the file and why.
TEST_F(ImpFrameworkTest, EveryWriteOfTheLogFailsInTurnAndTheLogBeforeStays) {
    ImpLogOwner dlg;
    auto& lv = dlg.adopt<tamo::gui::ListView>("LVITEMS");
    // Known old contents, so that a log which was cut short or replaced can be told from one left
    // alone.
    tamo::testsupport::writeAll(path("IMPLOG.DAT"), "the log before\r\n");
    tamo::gui::test::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        const auto counts = tamo::testsupport::faultLoop(
            impfs::path(path("IMPLOG.DAT")).parent_path().string(), error, onwards, [&] {
                // Boxes pile up over the runs, so the count before the call marks where this run's
                // own boxes begin.
                const std::size_t shown = tamo::gui::test::shownBoxes().size();
                tamo::testsupport::RunAnswer a;
                a.ok = imp_.CREATELOGFILE(lv);
                a.box = tamo::testsupport::boxesSince(shown);
                return a;
            });
        tamo::testsupport::printFaultLoop("import log", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against a loop that passes because hardly any call was made to fail.
        EXPECT_GE(counts.failedCalls, 3);
        // Adding the counts checks four outcomes at once: the sum is 0 only if none of them
        // occurred.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

// No log is written here, so the launch is shown to pass the path on without needing the file.
TEST_F(ImpFrameworkTest, LogOpensInTheTextViewerAsOneArgument) {
    std::vector<std::string> shownPaths;
    tamo::app::setTextViewerStep([&](const std::string& p) {
        shownPaths.push_back(p);
        return true;
    });
    // Drops requests recorded earlier, so the count of exactly one below belongs to this launch.
    tamo::app::clearViewerRequests();
    EXPECT_TRUE(imp_.LAUNCHLOGFILE());
    // The step captures the local shownPaths by reference, so it must be removed before the test
    // returns.
    tamo::app::setTextViewerStep(nullptr);
    EXPECT_EQ(shownPaths, std::vector<std::string>{path("IMPLOG.DAT")});
    ASSERT_EQ(tamo::app::viewerRequests().size(), 1u);
    // Program and path are separate entries, so a path with blanks would still reach the viewer as
    // one argument.
    EXPECT_EQ(tamo::app::viewerRequests()[0], (std::vector<std::string>{"xdg-open", path("IMPLOG.DAT")}));
}

// ---- configuration lists ------------------------------------------------------------------------------

TEST_F(ImpFrameworkTest, DataListViewColumns) {
    ImpLogOwner dlg;
    auto& lv = dlg.adopt<tamo::gui::ListView>("LVITEMS");
    // Must come before SETUPDATALV, which makes its columns from the fields configured at that
    // moment.
    configure(4, "C");
    // A leftover row, to show that the setup empties the list.
    lv.addItem(ListViewItem{});
    imp_.SETUPDATALV(lv);
    EXPECT_EQ(lv.itemCount(), 0);
    // Two fixed columns, status and row number, plus one for each configured field, OZ and Menge.
    // Columns count from 1, and captions join the field name and its sheet column.
    ASSERT_EQ(lv.columnCount(), 4);
    EXPECT_EQ(lv.column(1).name, IMP::kStatusColumn);
    EXPECT_EQ(lv.column(2).name, IMP::kRowColumn);
    EXPECT_EQ(lv.column(2).alignment, 1);
    EXPECT_EQ(lv.column(3).caption, "OZ <A>");
    EXPECT_EQ(lv.column(4).caption, "Menge <C>");
    EXPECT_EQ(lv.column(4).alignment, 1);
    EXPECT_GT(lv.column(3).width, lv.column(2).width);  // 12 characters against 5
}

// Fields 6 and 2 are given back in that order but end up sorted by code among 4 and 5, not
// appended. Each keeps its column, so "2:B" and "6:F" remain in the free list.
TEST_F(ImpFrameworkTest, DelFieldSortsFreeListAndKeepsColumn) {
    configure(6, "F");
    configure(2, "B");
    EXPECT_EQ(describe(imp_._XOFREEFIELDS), "4: 5:");
    imp_.DELFIELD(field(6));
    imp_.DELFIELD(field(2));
    EXPECT_EQ(describe(imp_._XOFREEFIELDS), "2:B 4: 5: 6:F");
    EXPECT_EQ(describe(imp_._XOIMPFIELDS), "1:A");
    // A column already in use is refused. The comparison respects case, so "a" is free although OZ
    // holds "A".
    EXPECT_FALSE(imp_.CHECKCOL("A"));
    EXPECT_TRUE(imp_.CHECKCOL("a"));
}

TEST_F(ImpFrameworkTest, FreeFieldsIntoAListBox) {
    ImpLogOwner dlg;
    auto& lb = dlg.adopt<tamo::gui::ListBox>("LBMULTI");
    // An old entry that the fill has to replace: afterwards only the three free fields 2, 5 and 6
    // are listed.
    lb.addItem("alt");
    configure(4, "C");
    EXPECT_TRUE(imp_.FIELDS2LB(lb));
    ASSERT_EQ(lb.itemCount(), 3);
    EXPECT_EQ(lb.itemText(1), "Kurztext");
    // The item value is the field code as text, not the position: the third entry carries code 6.
    // The first entry is selected after the fill.
    EXPECT_EQ(lb.itemValue(3), "6");
    EXPECT_EQ(lb.selectedItems(), std::vector<int>{1});
}

TEST_F(ImpFrameworkTest, ConfListSelectsTheGivenOrLastRow) {
    ImpLogOwner dlg;
    auto& lv = dlg.adopt<tamo::gui::ListView>("LVITEMS");
    configure(2, "B");
    configure(4, "C");
    imp_.SETUPCONFLV(lv);
    // Rows 1 and 2 are selected as asked; 0 and 9 lie outside the three rows, so the last one is
    // taken. Filling again replaces the rows, which keeps the count at 3.
    for (const auto& [row, selected] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {0, 3}, {9, 3}}) {
        imp_.FIELDS2CONFLV(lv, row);
        EXPECT_EQ(lv.itemCount(), 3);
        EXPECT_EQ(lv.currentItemNo(), selected) << row;
    }
    EXPECT_EQ(lv.text(2, IMP::kConfFieldColumn), "Kurztext");
    EXPECT_EQ(lv.text(3, IMP::kConfColColumn), "C");
}

TEST_F(ImpFrameworkTest, CancelEditRestoresListsColumnsAndRows) {
    configure(2, "B");
    // The state to return to is taken here, so the "B" set just before survives the cancel and
    // everything after it is undone.
    imp_.STARTEDIT();
    configure(4, "C");
    // Changes the shared field object itself. Restoring the lists alone would bring field 2 back
    // with "Q", so the columns have to be restored as well.
    field(2)->_XCCOL = "Q";
    imp_.DELFIELD(field(2));
    imp_._XSISTARTROW = 7;
    imp_.CANCELEDIT();
    EXPECT_EQ(describe(imp_._XOIMPFIELDS), "1:A 2:B");
    EXPECT_EQ(describe(imp_._XOFREEFIELDS), "4: 5: 6:");
    EXPECT_EQ(imp_._XSISTARTROW, 1);
}

// ---- template files -----------------------------------------------------------------------------------

TEST_F(ImpFrameworkTest, TemplateRoundTripKeepsFieldsColumnsAndRows) {
    // Field 5 is configured before 2 so that the file has to keep the configured order; sorting by
    // code would give 2 before 5.
    configure(5, "E");
    configure(2, "B");
    imp_._XSISTARTROW = 3;
    imp_._XSISTOPROW = 40;
    ASSERT_TRUE(imp_.SAVE2IMPFILE(path("vorlage.IMP")));
    // A second import starts with only OZ configured, so what it shows after loading came from the
    // file.
    ImpTestImport other;
    other.INIT();
    ASSERT_TRUE(other.LOADFROMIMPFILE(path("vorlage.IMP")));
    EXPECT_EQ(describe(other._XOIMPFIELDS), "1:A 5:E 2:B");
    EXPECT_EQ(describe(other._XOFREEFIELDS), "4: 6:");
    EXPECT_EQ(other._XSISTARTROW, 3);
    EXPECT_EQ(other._XSISTOPROW, 40);
    const std::string text = tamo::fs::readFile(path("vorlage.IMP")).value_or("");
    // OZ counts too, which makes three entries. They are numbered from 1 by position, so entry 2
    // is field 5 in column E, with the column written before the code.
    EXPECT_NE(text.find("HowMany=3"), std::string::npos);
    EXPECT_LT(text.find("FIELD_2_COL=E"), text.find("FIELD_2_ID=5"));
}

TEST_F(ImpFrameworkTest, TemplateSavedOverAnOldFileHoldsOnlyTheNewEntries) {
    // Entry 9 would survive if saving only updated the keys it needs; the save here has a single
    // entry, OZ.
    writeText("alt.IMP", "[Fields]\r\nHowMany=9\r\nFIELD_9_ID=6\r\nFIELD_9_COL=Z\r\n");
    ASSERT_TRUE(imp_.SAVE2IMPFILE(path("alt.IMP")));
    EXPECT_EQ(tamo::fs::readFile(path("alt.IMP")).value_or("").find("FIELD_9"), std::string::npos);
}

TEST_F(ImpFrameworkTest, ATemplateThatCannotBeWrittenIsNotReportedAsSaved) {
    // A folder that is not empty holds the file name, so the template cannot be put there.
    impfs::create_directories(path("ordner.IMP") + "/voll");
    EXPECT_FALSE(imp_.SAVE2IMPFILE(path("ordner.IMP")));
}

TEST_F(ImpFrameworkTest, RejectedTemplatesLeaveTheConfiguration) {
    // Rows 9 and 99 differ from the 2 and 20 set below, so settings taken over from a rejected
    // file would show.
    const std::string head = "[Settings]\r\nFirstRow=9\r\nLastRow=99\r\n[Fields]\r\n";
    // In "empty column" and "unknown code" the first entry is valid and only the second is bad, so
    // these catch a load that applies entries before it has checked them all.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"HowMany 0", "HowMany=0\r\nFIELD_1_COL=B\r\nFIELD_1_ID=2\r\n"},
        {"no HowMany", "FIELD_1_COL=B\r\nFIELD_1_ID=2\r\n"},
        {"empty column", "HowMany=2\r\nFIELD_1_COL=B\r\nFIELD_1_ID=2\r\nFIELD_2_COL=\r\nFIELD_2_ID=4\r\n"},
        {"code 0", "HowMany=1\r\nFIELD_1_COL=B\r\nFIELD_1_ID=0\r\n"},
        {"unknown code", "HowMany=2\r\nFIELD_1_COL=B\r\nFIELD_1_ID=2\r\nFIELD_2_COL=C\r\nFIELD_2_ID=77\r\n"},
        {"last row too large",
         "[Settings]\r\nFirstRow=9\r\nLastRow=40000\r\n[Fields]\r\nHowMany=1\r\nFIELD_1_COL=B\r\nFIELD_1_ID=2\r\n"},
    };
    configure(4, "D");
    imp_._XSISTARTROW = 2;
    imp_._XSISTOPROW = 20;
    // Copies the pointers, not the fields, so the later comparison is one of identity.
    const auto before = imp_._XOIMPFIELDS._XAFIELDS;
    for (const auto& [name, body] : files) {
        SCOPED_TRACE(name);
        // A body that starts with its own [Settings] is written as it is; the others get the
        // common head. rfind from position 0 tests for the prefix only.
        writeText("bad.IMP", body.rfind("[Settings]", 0) == 0 ? body : head + body);
        EXPECT_FALSE(imp_.LOADFROMIMPFILE(path("bad.IMP")));
        EXPECT_EQ(describe(imp_._XOIMPFIELDS), "1:A 4:D");
        EXPECT_EQ(describe(imp_._XOFREEFIELDS), "2: 5: 6:");
        EXPECT_EQ(imp_._XOIMPFIELDS._XAFIELDS, before);  // the same field objects
        EXPECT_EQ(imp_._XSISTARTROW, 2);
        EXPECT_EQ(imp_._XSISTOPROW, 20);
    }
}

// Entries are taken in file order, a repeated code overwrites the column, and two fields may share
// one. OZ stays configured in front even where the file does not name it, and then keeps column A.
TEST_F(ImpFrameworkTest, TemplateEntriesOrderTwiceAndSharedColumns) {
    const std::string head = "[Settings]\r\nFirstRow=2\r\nLastRow=5\r\n[Fields]\r\n";
    struct Case {
        const char* name;
        std::string body;
        std::string configured;
    };
    const std::vector<Case> cases = {
        {"compulsory stays in front with the file's column",
         "HowMany=2\r\nFIELD_1_COL=D\r\nFIELD_1_ID=4\r\nFIELD_2_COL=Z\r\nFIELD_2_ID=1\r\n", "1:Z 4:D"},
        {"named twice keeps the later column",
         "HowMany=2\r\nFIELD_1_COL=B\r\nFIELD_1_ID=2\r\nFIELD_2_COL=E\r\nFIELD_2_ID=2\r\n", "1:A 2:E"},
        {"two fields on one column", "HowMany=2\r\nFIELD_1_COL=B\r\nFIELD_1_ID=2\r\nFIELD_2_COL=B\r\nFIELD_2_ID=4\r\n",
         "1:A 2:B 4:B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful load changes the configuration, so each case needs an import of its own.
        ImpTestImport fresh;
        fresh.INIT();
        writeText("t.IMP", head + c.body);
        EXPECT_TRUE(fresh.LOADFROMIMPFILE(path("t.IMP")));
        EXPECT_EQ(describe(fresh._XOIMPFIELDS), c.configured);
        EXPECT_EQ(fresh._XSISTARTROW, 2);
        EXPECT_EQ(fresh._XSISTOPROW, 5);
    }
}

}  // namespace
