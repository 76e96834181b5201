// The network-calculation result converter: calculations by subfolder name,
// the counter, nodes and branches numbered per feeding node, the records
// outside node sections, the failing calculations and the line OZ written
// back into each branch record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "exchange/tpi2cv.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

namespace tpi2cv_test {

using namespace tamo;
namespace tfs = std::filesystem;

// One record of a calculation table.
struct CalcRecord {
    // The kind decides which numbers count: "S" is a node with its number in node, "Z" a branch
    // running from one node number to another. The anlage text names the calculation, and two
    // different texts in one table make it a multiple one.
    std::string anlage, kind;
    long node = 0, from = 0, to = 0;
    std::string ident{};
};

// Every test runs the converter on real tables below one temporary folder. The converter finds
// them through process-wide settings, so SetUp() redirects these and TearDown() puts the three
// saved folders back.
class Tpi2cvTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        gui::test::setActive(true);
        tmp_ = std::make_unique<testsupport::TempFolder>("tpi2cv");
        dir_ = tmp_->path();
        tfs::create_directories(dir_ / "temp");
        ::setenv("TEMP", (dir_ / "temp").c_str(), 1);
        // Read before the setup object is built, since building it already changes the settings
        // folder.
        oldIni_ = app::iniDirectory();
        oldProject_ = app::currentProjectDirectory();
        oldUser_ = app::userPrefDirectory();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        // Stops here if the settings file is not the one in this run's folder, before anything is
        // written to it.
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        // The data folder has to be entered before SETUP() runs, and CSOFT2() is asked for only
        // after that.
        ASSERT_TRUE(profile::writeString((dir_ / "temp/MVLT_STARTUP.INI").string(), setup_->directorySection(), "DATA",
                                         (dir_ / "data").string()));
        setup_->SETUP();
        app::setAppObject(setup_.get());
        tfs::create_directories(setup_->CSOFT2());
        // Needs the CSOFT2() folder made just above: an ofstream creates no folders and would fail
        // without a word.
        systems("112233");
        tfs::create_directories(dir_ / "project");
        app::setCurrentProjectDirectory((dir_ / "project").string());
        app::setUserPrefDirectory((dir_ / "user").string());
        root_ = dir_ / "calc";
        tfs::create_directories(root_);
        // Stored with its closing slash, and importRoot() is expected to return exactly this text.
        ASSERT_TRUE(profile::writeString(setup_->CINIFILE(), "tamoCAD path", "TPI2CV", root_.string() + "/"));
    }
    void TearDown() override {
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setCurrentProjectDirectory(oldProject_);
        app::setUserPrefDirectory(oldUser_);
        gui::test::reset();
        ::unsetenv("TEMP");
    }
    // Each mask character is the level its place in the OZ belongs to. "112233" gives two digits
    // to each of three levels, as in 010203, while "11223" leaves one digit for the third. A
    // second call overwrites both files, so a test can change the mask before it builds a
    // converter.
    void systems(const std::string& mask) const {
        for (const std::string name : {"OXCM.INI", "OXCM.INI.R4.3"})
            std::ofstream(tfs::path(setup_->CSOFT2()) / name, std::ios::binary)
                << "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=010\r\nLevels=3\r\nOZMask=" << mask
                << "\r\nDescr=Netz\r\nLEVEL1ClassID=20\r\nLEVEL2ClassID=25\r\nLEVEL3ClassID=22\r\n";
    }
    // A calculation table in that subfolder of the import root.
    std::string calc(const std::string& folder, const std::vector<CalcRecord>& records) const {
        tfs::create_directories(root_ / folder);
        std::string path = (root_ / folder / "OXINSU.DBF").string();
        dbf::Table t;
        // The table starts without a CADLINK field, which the converter has to add itself. The
        // checks are EXPECT because ASSERT does not compile in a function that returns a value.
        EXPECT_TRUE(t.create(path, {{"ANLAGE", 'C', 20, 0},
                                    {"SATZART", 'C', 1, 0},
                                    {"KNOT_SITZ", 'N', 6, 0},
                                    {"IDENT", 'C', 20, 0},
                                    {"KNOT_VON", 'N', 6, 0},
                                    {"KNOT_BIS", 'N', 6, 0}}));
        for (const auto& r : records) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ANLAGE", r.anlage));
            EXPECT_TRUE(t.putString("SATZART", r.kind));
            EXPECT_TRUE(t.putNumber("KNOT_SITZ", static_cast<double>(r.node)));
            EXPECT_TRUE(t.putString("IDENT", r.ident));
            EXPECT_TRUE(t.putNumber("KNOT_VON", static_cast<double>(r.from)));
            EXPECT_TRUE(t.putNumber("KNOT_BIS", static_cast<double>(r.to)));
            EXPECT_TRUE(t.commit());
        }
        return path;
    }
    // The stored tree: "OZ descr|shortcut|data" per item.
    std::vector<std::string> stored() const {
        // Reads the tree back from the project's table through the first ordering system,
        // independently of the converter object. In the expected texts the data part is 1 for
        // calculations and feeding nodes and 0 for branch lines, and only calculations carry a
        // shortcut, the name of their subfolder.
        classification::OYOSYSTEMS s(app::masterDataFile("OXCM.INI"));
        classification::OYOBS tree(app::projectFile("TPI2STR.DBF"), s.GETOSYSTEMBYINDEX(1));
        std::vector<std::string> out;
        // Items count from 1, so the upper bound is included.
        for (int i = 1; i <= tree.IHOWMANY(); ++i) {
            const auto ob = tree.GETOBBYINDEX(i);
            out.push_back(ob->_XCOZ + " " + common::trimSpaces(ob->_XCDESCR) + "|" +
                          common::trimSpaces(ob->_XCSHORTCUT) + "|" + common::trimSpaces(ob->_XUDATA.textOr()));
        }
        return out;
    }
    // CADLINK of every record of a table.
    static std::vector<std::string> links(const std::string& path) {
        dbf::Table t;
        std::vector<std::string> out;
        EXPECT_TRUE(t.open(path));
        // Gives one entry per record in table order, empty ones too, so the position in the result
        // matches the position in the list given to calc().
        for (bool at = t.goTop(); at && !t.eof(); at = t.skip())
            out.push_back(common::trimSpaces(t.getString("CADLINK")));
        return out;
    }
    static CalcRecord node(const char* anlage, long n, const char* ident) { return {anlage, "S", n, 0, 0, ident}; }
    // Leaves ident at its default: branch lines are expected under the identifier of their target
    // node.
    static CalcRecord branch(const char* anlage, long from, long to) { return {anlage, "Z", 0, from, to}; }
    // The list of shown boxes grows through the whole test. The caller passes the count taken
    // before a run to get only the boxes of that run, or 0 when there is just one run.
    std::vector<std::string> boxes(std::size_t from) const {
        std::vector<std::string> out;
        const auto& all = gui::test::shownBoxes();
        for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i].text);
        return out;
    }

    std::unique_ptr<testsupport::TempFolder> tmp_;
    tfs::path dir_, root_;
    std::string oldIni_, oldProject_, oldUser_;
    std::unique_ptr<app::OYSETUP> setup_;
};

TEST_F(Tpi2cvTest, SubfoldersInNameOrderNumberTheCalculations) {
    // Created as B2, A1, C3 on purpose: the numbers 01 to 03 must follow the folder names, not the
    // order of creation.
    for (const char* f : {"B2", "A1", "C3"}) calc(f, {node((std::string("Netz ") + f).c_str(), 1, "Trafo")});
    {
        exchange::TPI2CV cv;
        ASSERT_EQ(cv._XSIRC, 0);
        EXPECT_TRUE(cv.IMPORTFILES());
    }
    EXPECT_EQ(stored(), (std::vector<std::string>{"01 Netz A1|A1|1", "02 Netz B2|B2|1", "03 Netz C3|C3|1"}));

    // B2 with two calculations is left out and C3 takes its number.
    calc("B2", {node("Netz B2", 1, "Trafo"), node("Andere", 2, "X")});
    const std::size_t before = gui::test::shownBoxes().size();
    // The box comes up inside IMPORTFILES(), so its answer has to be waiting before the call.
    gui::test::queueAnswer(gui::IDOK);
    {
        exchange::TPI2CV cv;
        // A calculation that is left out does not make the run fail; the same holds for the tests
        // with an unknown node and with a number too large.
        EXPECT_TRUE(cv.IMPORTFILES());
    }
    EXPECT_EQ(boxes(before), std::vector<std::string>{"Mehrere Berechnungen: " + (root_ / "B2/OXINSU.DBF").string()});
    EXPECT_EQ(stored(), (std::vector<std::string>{"01 Netz A1|A1|1", "02 Netz C3|C3|1"}));
}

// The progress window stands while the calculations are read: a box shown
// on the way finds it open with the table being read.
TEST_F(Tpi2cvTest, ProgressWindowShowsTheTableBeingRead) {
    calc("A1", {node("Netz A1", 1, "Trafo"), node("Andere", 2, "X")});
    std::vector<std::string> progress;
    // No answer is queued in this test, and the handler looks at the windows while the box is
    // being dealt with. It holds progress by reference, so it must not run after the test body has
    // ended.
    gui::test::setFailureHandler([&](const std::string&) {
        // The top-level widgets can include other windows, so only visible ones that belong to a
        // PROMPTDIALOG are taken.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<app::PROMPTDIALOG*>(gui::Dialog::fromWindow(w)); p && w->isVisible())
                progress.push_back(p->messageLine());
    });
    {
        exchange::TPI2CV cv;
        EXPECT_TRUE(cv.IMPORTFILES());
    }
    EXPECT_EQ(boxes(0), std::vector<std::string>{"Mehrere Berechnungen: " + (root_ / "A1/OXINSU.DBF").string()});
    // Exactly one entry is expected: table 1 of 1, with its full path.
    EXPECT_EQ(progress, std::vector<std::string>{"1/1  > " + (root_ / "A1/OXINSU.DBF").string()});
}

TEST_F(Tpi2cvTest, FeedingNodesAndTheirBranches) {
    const std::string path = calc("A1", {node("N", 10, "Trafo"), node("N", 20, "UV 1"), node("N", 30, "UV 2"),
                                         node("N", 40, "UV 3"), branch("N", 10, 20), branch("N", 10, 30),
                                         branch("N", 20, 40)});
    {
        exchange::TPI2CV cv;
        EXPECT_TRUE(cv.IMPORTFILES());
    }
    EXPECT_EQ(stored(), (std::vector<std::string>{"01 N|A1|1", "0101 Trafo||1", "010101 UV 1||0", "010102 UV 2||0",
                                                  "0102 UV 1||1", "010201 UV 3||0"}));
    // The line OZ of each branch in its record, the field added to the table.
    EXPECT_EQ(links(path), (std::vector<std::string>{"", "", "", "", "010101", "010102", "010201"}));
}

TEST_F(Tpi2cvTest, BranchesOutsideNodeSectionsAreNotTaken) {
    // The first branch stands before any node and is passed over. The branch from 1 to 2 follows
    // nodes and counts. The "A" record closes the section, so the branch from 2 to 1 is passed
    // over until node 3 opens a new one. Only the fourth and the eighth record therefore get a
    // link.
    const std::string path = calc("A1", {branch("N", 1, 2),
                                         node("N", 1, "Eins"),
                                         node("N", 2, "Zwei"),
                                         branch("N", 1, 2),
                                         {"N", "A"},
                                         branch("N", 2, 1),
                                         node("N", 3, "Drei"),
                                         branch("N", 2, 3)});
    {
        exchange::TPI2CV cv;
        EXPECT_TRUE(cv.IMPORTFILES());
    }
    EXPECT_EQ(stored(), (std::vector<std::string>{"01 N|A1|1", "0101 Eins||1", "010101 Zwei||0", "0102 Zwei||1",
                                                  "010201 Drei||0"}));
    EXPECT_EQ(links(path), (std::vector<std::string>{"", "", "", "010101", "", "", "", "010201"}));
}

TEST_F(Tpi2cvTest, DoubledNodeKeepsItsFirstIdentifier) {
    calc("A1",
         {node("N", 1, "Erster"), node("N", 1, "Zweiter"), node("N", 2, "Ziel"), branch("N", 1, 2), branch("N", 2, 1)});
    exchange::TPI2CV cv;
    EXPECT_TRUE(cv.IMPORTFILES());
    // The first text holds in both roles of node 1, as feeding node in 0101 and as target of a
    // branch in 010201.
    EXPECT_EQ(stored(), (std::vector<std::string>{"01 N|A1|1", "0101 Erster||1", "010101 Ziel||0", "0102 Ziel||1",
                                                  "010201 Erster||0"}));
}

TEST_F(Tpi2cvTest, UnknownNodeLeavesTheCalculationOut) {
    // Node 99 has no record in the table, so the branch cannot be given a target.
    const std::string bad = calc("A1", {node("N", 1, "Eins"), branch("N", 1, 99)});
    calc("B2", {node("M", 1, "Eins")});
    const std::size_t before = gui::test::shownBoxes().size();
    gui::test::queueAnswer(gui::IDOK);
    {
        exchange::TPI2CV cv;
        EXPECT_TRUE(cv.IMPORTFILES());
    }
    EXPECT_EQ(boxes(before), std::vector<std::string>{"Ungültiger Knoten: 99"});
    // The calculation left out uses up no number: B2 becomes 01. It leaves nothing in the tree
    // either, not even its own top item.
    EXPECT_EQ(stored(), (std::vector<std::string>{"01 M|B2|1"}));
    EXPECT_EQ(links(bad), (std::vector<std::string>{"", ""}));
}

TEST_F(Tpi2cvTest, NumberBeyondTheMaskLeavesTheWholeCalculationOut) {
    // One digit for the branches: the tenth branch of node 1 does not fit.
    systems("11223");
    std::vector<CalcRecord> records{node("N", 1, "Eins")};
    for (long n = 2; n <= 11; ++n) records.push_back(node("N", n, "Ziel"));
    // Ten branches leave node 1, to the targets 2 to 11. The first nine would fit into the single
    // digit.
    for (long n = 2; n <= 11; ++n) records.push_back(branch("N", 1, n));
    const std::string bad = calc("A1", records);
    calc("B2", {node("M", 1, "Eins"), node("M", 2, "Zwei"), branch("M", 1, 2)});
    const std::size_t before = gui::test::shownBoxes().size();
    gui::test::queueAnswer(gui::IDOK);
    {
        exchange::TPI2CV cv;
        EXPECT_TRUE(cv.IMPORTFILES());
    }
    // The number in the message is calculation 1, feeding node 1, branch 10.
    EXPECT_EQ(boxes(before), std::vector<std::string>{"Ungültige Ordnungszahl: 1.1.10"});
    // With this mask a branch line has five digits, 01011, where the usual mask gives 010101.
    EXPECT_EQ(stored(), (std::vector<std::string>{"01 M|B2|1", "0101 Eins||1", "01011 Zwei||0"}));
    // The nine branches that fit get no link either, so a calculation is taken whole or not at
    // all.
    for (const auto& l : links(bad)) EXPECT_EQ(l, "");
}

TEST_F(Tpi2cvTest, TargetIsEmptiedAtEveryRunAndTablesWithoutBranchesGiveTheCalculationOnly) {
    calc("A1", {node("N", 1, "Eins")});
    {
        exchange::TPI2CV cv;
        EXPECT_TRUE(cv.IMPORTFILES());
    }
    // With its folder gone, A1 can show up after the second run only if the old tree was kept.
    tfs::remove_all(root_ / "A1");
    calc("Z9", {node("Z", 1, "Eins"), node("Z", 2, "Zwei")});
    {
        exchange::TPI2CV cv;
        EXPECT_TRUE(cv.IMPORTFILES());
    }
    // Z9 has two nodes but no branch, so neither node becomes a feeding node and just the
    // calculation is stored.
    EXPECT_EQ(stored(), (std::vector<std::string>{"01 Z|Z9|1"}));
}

// Without an ordering system there is no tree to fill: neither the whole run
// nor a single table passes as converted, and the table gets no link field.
TEST_F(Tpi2cvTest, ConverterWithoutOrderingSystemConvertsNothing) {
    const std::string path = calc("A1", {node("N", 1, "Eins"), node("N", 2, "Zwei"), branch("N", 1, 2)});
    // Has to come before the converter is built, because its state is already -1 right after
    // construction.
    for (const std::string name : {"OXCM.INI", "OXCM.INI.R4.3"})
        std::ofstream(tfs::path(setup_->CSOFT2()) / name, std::ios::binary) << "[OSYSTEMDEF]\r\nHowMany=0\r\n";
    exchange::TPI2CV cv;
    ASSERT_EQ(cv._XSIRC, -1);
    EXPECT_FALSE(cv.IMPORTFILE(path, "A1"));
    EXPECT_FALSE(cv.IMPORTFILES());
    dbf::Table t;
    ASSERT_TRUE(t.open(path));
    // Field positions count from 1, so 0 means that the table has no such field.
    EXPECT_EQ(t.fieldPos("CADLINK"), 0);
}

TEST_F(Tpi2cvTest, RootFolderIsTheStoredOneOrThePerUserFolder) {
    EXPECT_EQ(exchange::TPI2CV::importRoot(), root_.string() + "/");
    // Removes the key altogether, which is what brings in the per-user folder as fallback.
    ASSERT_TRUE(profile::deleteKey(setup_->CINIFILE(), "tamoCAD path", "TPI2CV"));
    EXPECT_EQ(exchange::TPI2CV::importRoot(), app::userPrefDirectory());
}

}  // namespace tpi2cv_test
