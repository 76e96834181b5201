// The panel interchange file "MVLT.PXI": compared with golden files and
// read back by an independent INI reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "app/tests/workbook_readback.h"
#include "boards/tests/uspanel_fixture.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace {

using namespace uspanel_test;

// Tests here run in one order: a panel and its circuits are set up, `calculated` saves the edited
// slots and calculates the reopened panel, then PXIOUT writes the file the assertions read.
class PanelFile : public PanelEnv {
protected:
    std::string pxi() const { return proj + "/MVLT.PXI"; }

    // An unreadable fixture yields "<missing>", while the tests read a missing output as "". The
    // two can't compare equal, so a lost golden file fails the test.
    static std::string golden(const std::string& name) {
        return tamo::fs::readFile(std::string(TAMO_SOURCE_DIR) + "/boards/tests/fixtures/" + name)
            .value_or("<missing>");
    }

    // Sections and keys as Python's configparser reads them: "[section]"
    // lines and "key=value" lines in file order.
    std::vector<std::string> readBack() const { return readback::configparserLines(pxi()); }

    // Returns the lines below the header without the header itself, so index 0 is the first key.
    // An absent section and a section without keys both come back empty.
    static std::vector<std::string> sectionOf(const std::vector<std::string>& lines, const std::string& name) {
        std::vector<std::string> out;
        bool in = false;
        for (const auto& l : lines) {
            // The header is compared as a whole line, so asking for "Circuit_1" doesn't also
            // collect "[Circuit_10]".
            if (!l.empty() && l.front() == '[') {
                in = l == "[" + name + "]";
                continue;
            }
            if (in) out.push_back(l);
        }
        return out;
    }

    // The circuit is changed through the returned pointer after `circuit` made it. The cable name
    // is fixed because none of the expected keys shows it; CableType= comes from `type`.
    PXICIRCUITPTR cabled(const std::string& id, double load, double length, const std::string& type,
                         const std::string& size, int parallel) {
        auto c = circuit("01", id, load);
        c->_XFLENGTH = length;
        c->_XCCABLENAME = "THHN";
        c->_XCCABLETYPE = type;
        c->_XCCABLEDIM = size;
        c->_XICABLEPARALLEL = parallel;
        return c;
    }

    // Reads, lays out and calculates P1 the way the cable manager does.
    std::unique_ptr<USPANEL> calculated(const std::function<void(USPANEL&)>& edit) {
        auto p = open("01");
        edit(*p);
        // EXPECT and not ASSERT, since gtest's fatal assertions can't be used in a function that
        // returns a value.
        EXPECT_TRUE(p->SAVE2OB());
        // A second panel object is opened so that the tests see what survived saving, not what the
        // edited object still held in memory.
        auto fresh = open("01");
        EXPECT_TRUE(fresh->CALC(true));
        return fresh;
    }
};

TEST_F(PanelFile, AThreePoleOneCircuitBreakerGivesOneSectionWithTheWholeLoad) {
    addPanel("01", "LP-1", {{"Circuits", "12"}, {"VoltageCalc", "480"}});
    cabled("01001", 900, 25.5, "3x12 AWG", "12", 1);
    const auto p = calculated([](USPANEL& p) {
        auto t = breaker(3, "30A");
        // The two texts and their flags are set together; they come out as Name=Pump and
        // Descr=Motor 5 hp.
        t._XLCIRCUITNAME = t._XLCIRCUITLOAD = true;
        t._XCCIRCNAME = "Pump";
        t._XCCIRCLOAD = "Motor 5 hp";
        p.UPDATESLOTS({1}, t);
    });
    ASSERT_TRUE(p->PXIOUT());
    EXPECT_EQ(tamo::fs::readFile(pxi()).value_or(""), golden("MVLT_3POLE.PXI"));
    const auto lines = readBack();
    EXPECT_EQ(sectionOf(lines, "General"), (std::vector<std::string>{"Version=4.0", "IssuedBy=CAD", "Metric=0"}));
    EXPECT_EQ(sectionOf(lines, "DISTRIBUTION"),
              (std::vector<std::string>{"ID=00501", "Descr=LP-1", "Voltage=480", "Circuits=1"}));
    // Circuit "01001" of panel "01" appears as 00501001, that is with the same "005" in front as
    // the panel's own ID, 00501.
    EXPECT_EQ(sectionOf(lines, "Circuit_1"),
              (std::vector<std::string>{"No=1", "Name=Pump", "Descr=Motor 5 hp", "ID=00501001", "Poles=3",
                                        "Breaker=30A", "Load=900.00", "Length=25.50", "CableType=3x12 AWG",
                                        "CableSize=12", "Parallel=1", "Cables=0"}));
    EXPECT_TRUE(sectionOf(lines, "Circuit_2").empty());
}

TEST_F(PanelFile, AThreeCircuitBreakerGivesASectionPerSlotWithTheFirstSlotsBreaker) {
    addPanel("01", "LP-2", {{"Circuits", "12"}});
    // In the ids used here the digit after the panel number is 0 for an odd slot and 1 for an even
    // one: slot 2 is "01102", slot 7 is "01007".
    cabled("01102", 100, 10, "2x12", "12", 1);
    cabled("01104", 200, 20, "2x10", "10", 2);
    cabled("01106", 300, 30, "2x8", "8", 1);
    // A negative pole count means separate circuits: -3 at slot 2 gives one-pole circuits in slots
    // 2, 4 and 6, where 3 would give a single three-pole circuit.
    const auto p = calculated([](USPANEL& p) { p.UPDATESLOTS({2}, breaker(-3, "20A")); });
    ASSERT_TRUE(p->PXIOUT());
    EXPECT_EQ(tamo::fs::readFile(pxi()).value_or(""), golden("MVLT_3CIRCUITS.PXI"));
    const auto lines = readBack();
    EXPECT_EQ(sectionOf(lines, "DISTRIBUTION"),
              (std::vector<std::string>{"ID=00501", "Descr=LP-2", "Voltage=", "Circuits=3"}));
    const char* slotNo[] = {"No=2", "No=4", "No=6"};
    const char* load[] = {"Load=100.00", "Load=200.00", "Load=300.00"};
    for (int i = 0; i < 3; ++i) {
        const auto s = sectionOf(lines, "Circuit_" + std::to_string(i + 1));
        // Stops before the fixed indexes below are used. They rely on the key order of the file: 0
        // is No, 4 Poles, 5 Breaker and 6 Load.
        ASSERT_EQ(s.size(), 12u) << i;
        EXPECT_EQ(s[0], slotNo[i]);
        EXPECT_EQ(s[4], "Poles=1");
        EXPECT_EQ(s[5], "Breaker=20A");
        EXPECT_EQ(s[6], load[i]);
    }
}

TEST_F(PanelFile, SectionsAreNumberedWithoutGapsAndAFileOfASmallerPanelLeavesNoStaleSection) {
    addPanel("01", "LP-3", {{"Circuits", "42"}});
    cabled("01007", 10, 1, "", "", 1);
    cabled("01140", 20, 1, "", "", 1);
    cabled("01041", 30, 1, "", "", 1);
    auto p = calculated([](USPANEL& p) { p.UPDATESLOTS({7, 40, 41}, breaker(1)); });
    ASSERT_TRUE(p->PXIOUT());
    auto lines = readBack();
    // The section number counts the circuits written, and the slot number is found in No=, so
    // slots 7, 40 and 41 become sections 1, 2 and 3.
    EXPECT_EQ(sectionOf(lines, "Circuit_1")[0], "No=7");
    EXPECT_EQ(sectionOf(lines, "Circuit_2")[0], "No=40");
    EXPECT_EQ(sectionOf(lines, "Circuit_3")[0], "No=41");

    // Clearing the circuits doesn't touch the saved slots, so the next edit also has to put
    // breaker(0) into 7, 40 and 41.
    circuits["01"].clear();
    cabled("01001", 5, 1, "", "", 1);
    p = calculated([](USPANEL& p) {
        p.UPDATESLOTS({7, 40, 41}, breaker(0));
        p.UPDATESLOTS({1}, breaker(1));
    });
    ASSERT_TRUE(p->PXIOUT());
    lines = readBack();
    EXPECT_EQ(sectionOf(lines, "DISTRIBUTION").back(), "Circuits=1");
    EXPECT_EQ(sectionOf(lines, "Circuit_1")[0], "No=1");
    EXPECT_TRUE(sectionOf(lines, "Circuit_2").empty());
    // `sectionOf` can't tell a missing section from an empty one, so the header line itself is
    // counted.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[Circuit_3]"), 0);
}

TEST_F(PanelFile, CircuitsTheEngineDidNotFindAreLeftOutAndLargeLoadsKeepTheirDigits) {
    addPanel("01", "LP-4", {{"Circuits", "6"}});
    cabled("01003", 12345678.9, 1, "", "", 1);
    // Slots 1 and 3 both get a breaker but only 01003 exists as a circuit, which leaves one
    // section, for slot 3.
    const auto p = calculated([](USPANEL& p) { p.UPDATESLOTS({1, 3}, breaker(1)); });
    ASSERT_TRUE(p->PXIOUT());
    const auto lines = readBack();
    EXPECT_EQ(sectionOf(lines, "DISTRIBUTION").back(), "Circuits=1");
    EXPECT_EQ(sectionOf(lines, "Circuit_1")[0], "No=3");
    EXPECT_EQ(sectionOf(lines, "Circuit_1")[6], "Load=12345678.90");
}

TEST_F(PanelFile, APanelWithoutCircuitsWritesCircuitsZero) {
    addPanel("01", "LP-5", {{"Circuits", "6"}});
    const auto p = calculated([](USPANEL&) {});
    ASSERT_TRUE(p->PXIOUT());
    const auto lines = readBack();
    EXPECT_EQ(sectionOf(lines, "DISTRIBUTION").back(), "Circuits=0");
    EXPECT_TRUE(sectionOf(lines, "Circuit_1").empty());
}

TEST_F(PanelFile, AFileThatCannotBeReplacedIsReportedAndNotTakenForWritten) {
    addPanel("01", "LP-6", {{"Circuits", "6"}});
    // A folder where the file goes: it can be neither deleted nor written.
    stdfs::create_directories(pxi());
    // The inner folder keeps the outer one from being empty, because a plain remove would succeed
    // on an empty folder.
    stdfs::create_directories(pxi() + "/inside");
    tamo::gui::test::reset();
    tamo::gui::test::setActive(true);
    // Queued before PXIOUT is called, as the message box comes up inside that call.
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    const auto p = calculated([](USPANEL&) {});
    EXPECT_FALSE(p->PXIOUT());
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("MVLT.PXI"), std::string::npos);
}

}  // namespace
