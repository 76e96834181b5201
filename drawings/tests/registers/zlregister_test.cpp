// The customer drawing-number register on tables built by the test:
// numbering, display form, saving with its index history, searching, and
// saves that meet another workstation's work.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <any>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "common/date.h"
#include "common/strings.h"
#include "common/value.h"
#include "data/pv.h"
#include "drawings/registers/zl.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "testsupport/killtest.h"
#include "testsupport/sharedkill.h"
#include "testsupport/testsupport.h"

#include <QTreeWidget>

namespace {

namespace sfs = std::filesystem;
namespace dbf = tamo::dbf;
using tamo::drawings::ZL;
using tamo::drawings::ZLDATA;

// The tests fill this by position, so the member order is part of its use: {"A20003", "4711",
// "001", "A", "a"} sets number, order, part, index and external index, and the last two stay
// empty.
struct ZlTestRow {
    std::string dwg, order, part, ind, knrInd{}, knr{}, status{};
};
// One archived index state. It holds the values from before a change, and the type tells which
// index changed: the tests expect 1 for IND alone, 2 for KNR_IND and 3 for both.
struct ZlTestHis {
    int type;
    std::string ind, knrInd;
};

// Gives each test its own folder with a register and a history table. The helpers read the tables
// through handles of their own, so a test compares what is stored and not what an open ZL still
// holds in memory.
class ZlRegisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        tamo::gui::ensureApplication();
        // Several tests assert the exact number of message boxes shown, so each has to start from
        // a reset test driver.
        tamo::gui::test::reset();
        folder_.emplace("zlreg");
        dir_ = folder_->path();
        // Index dates travel as text: data() passes "02.04.24" and a test expects the same text
        // back, which fits this format only.
        tamo::setDateFormat("DD.MM.YY");
        tamo::app::setZuvEditionSwitch(true);
        // The helpers and checks below test deleted() themselves as well, so their results do not
        // hang on this setting.
        dbf::setDeletedHidden(true);
    }
    void TearDown() override {
        // The switch is set outside the fixture object and would otherwise still be on for
        // whatever runs next in this process.
        tamo::app::setZuvEditionSwitch(false);
        folder_.reset();
    }
    std::string dir() const { return dir_.string(); }

    // Creates both tables from the structures ZL itself declares, the history empty. No index
    // files are made here; they come with the first ZL opened on the folder. A failing ASSERT in
    // this helper returns from the helper only, and the calling test goes on.
    void build(const std::vector<ZlTestRow>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.create((dir_ / "ZL.DBF").string(), ZL::registerStructure()));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", r.dwg));
            EXPECT_TRUE(t.putString("ID", "CAD"));
            EXPECT_TRUE(t.putString("AUFTRAG", r.order));
            EXPECT_TRUE(t.putString("TEILBER", r.part));
            EXPECT_TRUE(t.putString("IND", r.ind));
            EXPECT_TRUE(t.putString("KNR_IND", r.knrInd));
            EXPECT_TRUE(t.putString("K_NR", r.knr));
            EXPECT_TRUE(t.putString("STATUSINT", r.status));
            EXPECT_TRUE(t.putString("STATUSEXT", "E"));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        dbf::Table h;
        ASSERT_TRUE(h.create((dir_ / "ZLHIS.DBF").string(), ZL::historyStructure()));
    }
    // The live history rows of a number, in the order written.
    std::vector<ZlTestHis> history(const std::string& dwg) {
        // No index is opened on this handle, so the walk goes by record number, which is the order
        // of appending.
        dbf::Table h;
        EXPECT_TRUE(h.open((dir_ / "ZLHIS.DBF").string(), dbf::Share::Shared));
        std::vector<ZlTestHis> out;
        for (h.goTop(); !h.eof(); h.skip(1))
            if (!h.deleted() && h.getString("DWG", true) == dwg)
                out.push_back(
                    {static_cast<int>(h.getNumber("INDTYPE")), h.getString("IND", true), h.getString("KNR_IND", true)});
        return out;
    }
    // Gives one "IND|KNR_IND|TITEL" text for each live row of the number. An empty result means
    // the number is not registered, and a number stored twice would show as two entries.
    std::vector<std::string> registerRow(const std::string& dwg) {
        dbf::Table t;
        EXPECT_TRUE(t.open((dir_ / "ZL.DBF").string(), dbf::Share::Shared));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip(1))
            if (!t.deleted() && t.getString("DWG", true) == dwg)
                out.push_back(t.getString("IND", true) + "|" + t.getString("KNR_IND", true) + "|" +
                              t.getString("TITEL", true));
        return out;
    }
    // Only the number and the two indexes vary. The fixed title tells a saved row from an
    // untouched one: build() leaves TITEL empty, so "A||" is a row as built and "B||Lageplan" is
    // one that SAVEDATA wrote.
    static ZLDATA data(const std::string& number, const std::string& ind, const std::string& knrInd) {
        ZLDATA d;
        d.created = tamo::Date::fromYmd(2024, 4, 1);
        d.docType = "CAD";
        d.number = number;
        d.index = ind;
        d.indexDate = "02.04.24";
        d.indexBy = "mk";
        d.extIndex = knrInd;
        d.title = "Lageplan";
        d.statusInt = "1";
        return d;
    }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
};

// Stands in the namespace of ZlTestHis so that argument-dependent lookup finds it from inside
// std::vector's comparison. The same holds for PrintTo, which gtest uses to print a mismatch.
bool operator==(const ZlTestHis& a, const ZlTestHis& b) {
    return a.type == b.type && a.ind == b.ind && a.knrInd == b.knrInd;
}
void PrintTo(const ZlTestHis& h, std::ostream* os) { *os << h.type << ":" << h.ind << "/" << h.knrInd; }

// The proposal is the highest running number under the prefix plus one, with at least four digits:
// A20002 leads to A20003. A prefix without numbers, such as B1, starts at 0001.
TEST_F(ZlRegisterTest, NextNumberOfAPrefix) {
    build({{"A20001", "4711", "001", ""}, {"A20002", "4711", "001", ""}, {"A30001", "4711", "001", ""}});
    ZL zl(dir());
    ASSERT_EQ(zl._XSIRC, 0);
    EXPECT_EQ(zl.NEWDWGNR("A2"), "A20003");
    EXPECT_EQ(zl.NEWDWGNR("A3"), "A30002");
    EXPECT_EQ(zl.NEWDWGNR("B1"), "B10001");
    // The lookup has to leave the register on order 1, whichever way it searched.
    EXPECT_EQ(zl.ODB()->order(), 1);
}

TEST_F(ZlRegisterTest, BeyondTenThousandTheHighestRunningNumberCounts) {
    // As text "A210000" sorts before "A29999", so the last key under A2 is still A29999 once
    // A210000 is stored. Taking the successor of that key would propose A210000 a second time; the
    // running numbers have to be compared as numbers.
    build({{"A29998", "4711", "001", ""}, {"A29999", "4711", "001", ""}});
    {
        ZL zl(dir());
        EXPECT_EQ(zl.NEWDWGNR("A2"), "A210000");
        ASSERT_TRUE(zl.SAVEDATA(true, nullptr, data("A210000", "", "")));
    }
    // A newly opened register must reach the answer from the stored rows alone.
    ZL zl(dir());
    EXPECT_EQ(zl.NEWDWGNR("A2"), "A210001");
}

TEST_F(ZlRegisterTest, DisplayFormOfANumber) {
    // The letter, the digit after it and the four-digit running number are set apart by blanks,
    // behind a fixed "1 HDL".
    EXPECT_EQ(ZL::BUILDHDL("A20003"), "1 HDL A 2 0003");
    EXPECT_EQ(ZL::BUILDHDL("A21234"), "1 HDL A 2 1234");
}

TEST_F(ZlRegisterTest, SavingArchivesTheIndexStateBeforeAChange) {
    build({{"A20001", "4711", "001", "A"}, {"A20002", "4711", "001", "10"}, {"A20003", "4711", "001", "A", "a"}});
    ZL zl(dir());
    // The index goes from A to B, so the old state A is archived as type 1. The same save repeated
    // below finds B already stored and adds no second row.
    ASSERT_TRUE(zl.SAVEDATA(false, nullptr, data("A20001", "B", "")));
    EXPECT_EQ(history("A20001"), (std::vector<ZlTestHis>{{1, "A", ""}}));
    ASSERT_TRUE(zl.SAVEDATA(false, nullptr, data("A20001", "B", "")));
    EXPECT_EQ(history("A20001").size(), 1u);
    EXPECT_EQ(registerRow("A20001"), (std::vector<std::string>{"B||Lageplan"}));
    // The stored 10 begins with the new 1: no change.
    ASSERT_TRUE(zl.SAVEDATA(false, nullptr, data("A20002", "1", "")));
    EXPECT_TRUE(history("A20002").empty());
    // Both indexes changed.
    ASSERT_TRUE(zl.SAVEDATA(false, nullptr, data("A20003", "B", "b")));
    EXPECT_EQ(history("A20003"), (std::vector<ZlTestHis>{{3, "A", "a"}}));
    // Emptying the external index archives nothing.
    ASSERT_TRUE(zl.SAVEDATA(false, nullptr, data("A20003", "B", "")));
    // The one row left is the {3, "A", "a"} of the save before: index B is unchanged, and going
    // from "b" to an empty external index does not count as a change to archive.
    EXPECT_EQ(history("A20003").size(), 1u);
}

TEST_F(ZlRegisterTest, ANewNumberTakesTheProjectEntryAndArchivesItsFirstExternalIndex) {
    build({});
    tamo::data::PV pv(dir());
    // data() names no order, part or group. For a new number these come from the current project
    // entry, so 4711, 002 and G1 must turn up in the register row below.
    ASSERT_TRUE(pv.NEWPROJECT(2, "/srv/P/", "4711", "Neubau", "G1", "002", "Haus 2"));
    ZL zl(dir());
    ASSERT_TRUE(zl.SAVEDATA(true, &pv, data("A20001", "A", "x")));
    // The state before the first external index is empty, hence the empty texts. The type is 2 and
    // not 3, although the internal index A is new as well.
    EXPECT_EQ(history("A20001"), (std::vector<ZlTestHis>{{2, "", ""}}));
    ASSERT_TRUE(zl.SEEKDWGNR("A20001"));
    EXPECT_EQ(zl.CINDEX(), "A");
    EXPECT_EQ(zl.CINDDAT(), "02.04.24");
    // data() sets only the internal status; the new row is expected to carry the same "1" as its
    // external status.
    EXPECT_EQ(zl.CSTATUSEXTERN(), "1");
    EXPECT_EQ(zl.ODB()->getString("AUFTRAG", true), "4711");
    EXPECT_EQ(zl.ODB()->getString("TEILBER", true), "002");
    EXPECT_EQ(zl.ODB()->getString("GRUPPE", true), "G1");
    EXPECT_EQ(zl.ODB()->getString("ID", true), "CAD");
    EXPECT_TRUE(zl.ODB()->getLogical("AKTUELL"));
}

TEST_F(ZlRegisterTest, ANumberTooLongOrUnknownIsRefused) {
    build({{"A20001", "4711", "001", "A"}});
    ZL zl(dir());
    // One answer for each refusal below. They are queued beforehand because SAVEDATA shows its box
    // and takes the answer before it returns.
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    // Eleven characters are too many: numbers come back from the register padded to ten, as the
    // search test shows with "A11200    ".
    EXPECT_FALSE(zl.SAVEDATA(true, nullptr, data("A2000100001", "", "")));
    // "A2" is the beginning of the stored A20001, so a lookup that accepted a partial key would
    // overwrite that row. Only the whole number may match.
    EXPECT_FALSE(zl.SAVEDATA(false, nullptr, data("A2", "B", "")));
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 2u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("zu lang"), std::string::npos);
    EXPECT_NE(tamo::gui::test::shownBoxes()[1].text.find("nicht registriert"), std::string::npos);
    EXPECT_EQ(registerRow("A20001"), (std::vector<std::string>{"A||"}));
    EXPECT_TRUE(registerRow("A2000100001").empty());
}

TEST_F(ZlRegisterTest, SearchStepsThroughTheHitsToTheEnd) {
    // "12" occurs in every number here but A11300. Hits are expected by order and part and not by
    // record: 4711 with 001, 002 and XXX, then 4800. The part XXX sorts behind the digits and is
    // left out of the result text, so A11212 shows plain "4711".
    build({{"A31200", "4800", "", "", "", "", ""},
           {"A21201", "4711", "002", ""},
           {"A11200", "4711", "001", ""},
           {"A11300", "4711", "001", ""},
           {"A11212", "4711", "XXX", ""}});
    ZL zl(dir());
    // An empty term finds nothing instead of matching each row.
    EXPECT_EQ(zl.SEEK("", true, true), "Suchbegriff nicht gefunden.");
    EXPECT_EQ(zl.SEEK("99", true, true), "Suchbegriff nicht gefunden.");
    std::vector<std::string> found;
    // True as the second argument starts a new search and false goes on behind the last hit. The
    // loop therefore stores the first hit before it asks for the next, and stops at the first
    // non-empty message.
    ASSERT_EQ(zl.SEEK("12", true, true), "");
    do found.push_back(zl._XSSEEKRESULT + ":" + zl._XCSEEKDWG);
    while (zl.SEEK("12", false, true).empty());
    EXPECT_EQ(found, (std::vector<std::string>{"4711001:A11200    ", "4711002:A21201    ", "4711:A11212    ",
                                               "4800:A31200    "}));
    // The loop has already met the end once. Asking again must give the end message again and not
    // begin anew at the top.
    EXPECT_EQ(zl.SEEK("12", false, true), "Ende des Suchbereichs.");
    EXPECT_EQ(zl.ODB()->order(), 1);
}

// Another workstation stores the proposed number first: the second save is refused.
TEST_F(ZlRegisterTest, ANumberStoredElsewhereMeanwhileIsNotStoredTwice) {
    build({{"A20001", "4711", "001", ""}});
    ZL zl(dir());
    // The proposal reserves nothing. It is A20002 for both workstations until one of them has
    // stored it.
    const std::string number = zl.NEWDWGNR("A2");
    const std::string d = dir();
    // The other side opens a register of its own and reports one letter, 'S' only if its save went
    // through. Waiting for that letter fixes the order: their save is complete before ours starts,
    // while our register has been open since before it.
    tamo::testsupport::HoldingChild other([&] {
        ZL theirs(d);
        return theirs.SAVEDATA(true, nullptr, data(number, "A", "")) ? 'S' : 'x';
    });
    ASSERT_EQ(other.answer(), 'S');
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(zl.SAVEDATA(true, nullptr, data(number, "B", "")));
    other.release();
    // One entry with index A: their row stands, and ours with index B was neither added nor
    // written over it.
    EXPECT_EQ(registerRow(number), (std::vector<std::string>{"A||Lageplan"}));
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("bereits vergeben"), std::string::npos);
}

// A number deleted elsewhere is not saved over its neighbour's row.
TEST_F(ZlRegisterTest, ANumberDeletedElsewhereLeavesTheNextRowAlone) {
    // Two neighbouring rows, so that a lookup of the deleted A20001 that slips on to the next key
    // would land on A20002. The save has to compare the number it found and refuse.
    build({{"A20001", "4711", "001", "A"}, {"A20002", "4711", "001", "A"}});
    ZL zl(dir());
    const std::string d = dir();
    tamo::testsupport::HoldingChild other([&] {
        ZL theirs(d);
        return theirs.DELDWGNR("A20001") ? 'D' : 'x';
    });
    ASSERT_EQ(other.answer(), 'D');
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(zl.SAVEDATA(false, nullptr, data("A20001", "B", "")));
    other.release();
    EXPECT_EQ(registerRow("A20002"), (std::vector<std::string>{"A||"}));
    EXPECT_TRUE(history("A20002").empty());
}

// A declined lock of the register row leaves both tables as they were.
TEST_F(ZlRegisterTest, ADeclinedRowLockWritesNothing) {
    build({{"A20001", "4711", "001", "A"}});
    ZL zl(dir());
    const std::string reg = (dir_ / "ZL.DBF").string();
    {
        // Declared outside the lambda on purpose. A table local to it would be closed when the
        // lambda returns, and the row lock would be gone before our save tries the row.
        dbf::Table held;
        tamo::testsupport::HoldingChild other(
            [&] { return held.open(reg, dbf::Share::Shared) && held.goTo(1) && held.rlock() ? 'L' : 'x'; });
        ASSERT_EQ(other.answer(), 'L');
        // No ends the attempt for the lock, and exactly one box may have been shown by then.
        tamo::gui::test::queueAnswer(tamo::gui::IDNO);
        EXPECT_FALSE(zl.SAVEDATA(false, nullptr, data("A20001", "B", "")));
        other.release();
        ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
        EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("Datensatz 'A20001'"), std::string::npos);
    }
    EXPECT_EQ(registerRow("A20001"), (std::vector<std::string>{"A||"}));
    EXPECT_TRUE(history("A20001").empty());
    // Released, the save goes through.
    EXPECT_TRUE(zl.SAVEDATA(false, nullptr, data("A20001", "B", "")));
    EXPECT_EQ(history("A20001").size(), 1u);
}

// The history row is written, then the register row finds the disk full:
// both tables go back byte for byte, and a register another workstation
// holds open reads the old state.
TEST_F(ZlRegisterTest, ARegisterRowThatCannotBeWrittenTakesItsHistoryRowBack) {
    std::vector<ZlTestRow> rows;
    // Numbers A20001 to A20200. With so many rows the register is larger than the still empty
    // history, which the file size limit below relies on.
    for (int n = 1; n <= 200; ++n) rows.push_back({"A2" + tamo::common::LEAD0(n, 4), "4711", "001", "A"});
    build(rows);
    ZL theirs(dir());
    ZL zl(dir());
    ASSERT_EQ(zl._XSIRC, 0);
    // Taken after both registers are open, since the first opening makes the index files and these
    // would otherwise show up as a difference.
    const auto before = tamo::testsupport::tableSnapshot(dir_);
    // The register, the largest file, cannot grow; the history can.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can handle.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = old;
    // The limit holds for each file the process writes. Set to the register's present size, it
    // stops the row appended to ZL.DBF, while the smaller history can still take its row.
    full.rlim_cur = static_cast<rlim_t>(sfs::file_size(dir_ / "ZL.DBF"));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    // The external index X makes this save write a history row. The result is only kept here and
    // judged after the limit is lifted, because an ASSERT leaving the test in between would leave
    // the whole process limited.
    const bool saved = zl.SAVEDATA(true, nullptr, data("A20201", "A", "X"));
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(saved);
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(tamo::gui::test::shownBoxes()[0].text,
              "Die Daten konnten nicht gespeichert werden:\r\n" + (dir_ / "ZL.DBF").string());
    EXPECT_EQ(tamo::testsupport::snapshotDiff(before, tamo::testsupport::tableSnapshot(dir_)), "");
    EXPECT_EQ(tamo::testsupport::leftoverFiles(dir_), "");
    // This register was open throughout the failed save, so it must not find a key for a row that
    // was taken back.
    EXPECT_FALSE(theirs.SEEKDWGNR("A20201"));
    EXPECT_TRUE(history("A20201").empty());
    // Both workstations go on saving into the tables put back.
    EXPECT_TRUE(zl.SAVEDATA(true, nullptr, data("A20201", "A", "X")));
    EXPECT_TRUE(theirs.SAVEDATA(true, nullptr, data("A20202", "A", "")));
    EXPECT_EQ(registerRow("A20201"), (std::vector<std::string>{"A|X|Lageplan"}));
    EXPECT_EQ(registerRow("A20202"), (std::vector<std::string>{"A||Lageplan"}));
    EXPECT_EQ(history("A20201").size(), 1u);
    EXPECT_TRUE(theirs.SEEKDWGNR("A20201"));
    EXPECT_TRUE(zl.SEEKDWGNR("A20202"));
}

// Killed at any moment, a save leaves register and history wholly as they
// were or wholly saved.
TEST_F(ZlRegisterTest, KilledAtAnyMomentTheRegisterIsWhollyOldOrWhollyNew) {
    std::vector<ZlTestRow> rows;
    for (int n = 1; n <= 200; ++n) rows.push_back({"A2" + tamo::common::LEAD0(n, 4), "4711", "001", "A"});
    build(rows);
    { ZL opened(dir()); }  // its indexes made
    tamo::testsupport::TempFolder work;
    const auto counts = tamo::testsupport::killLoop(
        work.path(),
        [this](const sfs::path& to) {
            // Copies tables and index files into a working folder. The originals are never
            // written, so each run starts from the same state.
            for (const auto& e : sfs::directory_iterator(dir_)) sfs::copy(e.path(), to / e.path().filename());
        },
        [](const sfs::path& to) {
            ZL zl(to.string());
            // A20100 exists with index A. Changing both indexes makes the save write a history row
            // and a register row, so a kill can fall between the two.
            return zl._XSIRC == 0 && zl.SAVEDATA(false, nullptr, data("A20100", "B", "C"));
        });
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Another workstation with register and history open on the engine's own
// handles (record locks only, as the drawing manager writes).
class RegisterWorkstation : public tamo::testsupport::SharedWorkstation {
public:
    // Opens the register with all five indexes and the history with its one, then selects order 1,
    // the drawing number, which write() seeks by. After the first failure the remaining steps are
    // skipped, so ok() has to be asked before any use.
    explicit RegisterWorkstation(const sfs::path& dir) {
        ok_ = zl_.open((dir / "ZL.DBF").string(), dbf::Share::Shared) &&
              his_.open((dir / "ZLHIS.DBF").string(), dbf::Share::Shared) &&
              his_.openIndex((dir / "ZLHIS.NTX").string());
        for (int n = 1; ok_ && n <= 5; ++n) ok_ = zl_.openIndex((dir / ("ZL" + std::to_string(n) + ".NTX")).string());
        ok_ = ok_ && zl_.setOrder(1) && his_.setOrder(1);
    }
    bool ok() const { return ok_; }

    // Deletes one row, changes one, appends one and adds a history row. Returns the failures as
    // text, empty if all went well. Even rounds also write the row of the interrupted save, so
    // that both the shared and the separate case are run.
    std::string write(int round) override {
        std::string failed;
        const auto onRow = [&](const std::string& dwg, const std::function<bool()>& what) {
            // The number is compared after the seek so that a near match is never written. The
            // lock comes before the change and the commit before the unlock, so no other
            // workstation can get at the row in between. The unlock also runs after a failure.
            if (!zl_.seek(dwg) || zl_.getString("DWG", true) != dwg || !zl_.rlock() || !what() || !zl_.commit())
                failed += dwg + ": " + zl_.lastError() + "; ";
            zl_.unlock();
        };
        onRow("A20005", [&] { return zl_.deleteRecord(); });
        onRow("A20007", [&] { return zl_.putString("TITEL", "B " + std::to_string(round)); });
        // The very row the killed save was writing.
        if (round % 2 == 0) onRow("A20100", [&] { return zl_.putString("TITEL", "B wins"); });
        // The number carries the round, for instance B30007 in round 7, so that the check can look
        // for exactly this row.
        if (!(zl_.appendBlank() && zl_.putString("DWG", "B3" + tamo::common::LEAD0(round, 4)) &&
              zl_.putString("TITEL", "neu") && zl_.commit()))
            failed += "append: " + zl_.lastError() + "; ";
        zl_.unlock();
        if (!(his_.appendBlank() && his_.putString("DWG", "A20007") && his_.putNumber("INDTYPE", 2) &&
              his_.putString("KNR_IND", "B") && his_.commit()))
            failed += "history: " + his_.lastError() + "; ";
        his_.unlock();
        return failed;
    }

    // Every key of every index leads to its record, and every live record
    // is found through the number.
    std::string verify(int) override {
        std::string wrong;
        for (int order = 1; order <= 5; ++order)
            if (!zl_.verifyIndex(order)) wrong += "ZL order " + std::to_string(order) + ": " + zl_.lastError() + "; ";
        if (!his_.verifyIndex(1)) wrong += "ZLHIS: " + his_.lastError() + "; ";
        (void)zl_.setOrder(0);
        // The live rows are collected in order 0, by record, so that the list does not depend on
        // the indexes under test. Order 1 is then set again because the seeks go by number.
        std::vector<std::pair<std::string, std::uint32_t>> live;
        for (zl_.goTop(); !zl_.eof(); zl_.skip(1))
            if (!zl_.deleted()) live.emplace_back(zl_.getString("DWG", true), zl_.recNo());
        (void)zl_.setOrder(1);
        // The record number has to agree as well: a key that leads to another record counts as
        // wrong even if the seek succeeds.
        for (const auto& [dwg, recno] : live)
            if (!zl_.seek(dwg) || zl_.recNo() != recno) wrong += "seek " + dwg + "; ";
        // 200 built rows, less the deleted A20005, plus the appended B3 number, make 200 again.
        // The killed save changes an existing row and must not alter the count.
        if (live.size() != 200) wrong += std::to_string(live.size()) + " live rows; ";
        return wrong;
    }

private:
    dbf::Table zl_, his_;
    bool ok_ = false;
};

// Workstation A's save is killed; workstation B, which keeps the register
// open, deletes, changes and adds rows after that; the next opening
// recovers: B's writes all stay, A's save is wholly gone (B's value wins on
// the row both wrote), and B's handles find every key.
TEST_F(ZlRegisterTest, ARecoveryKeepsWhatAnotherWorkstationWroteAfterTheKill) {
    std::vector<ZlTestRow> rows;
    for (int n = 1; n <= 200; ++n) rows.push_back({"A2" + tamo::common::LEAD0(n, 4), "4711", "001", "A"});
    build(rows);
    { ZL opened(dir()); }  // its indexes made
    tamo::testsupport::TempFolder work;
    tamo::testsupport::SharedKillTest t;
    t.prepare = [this](const sfs::path& to) {
        for (const auto& e : sfs::directory_iterator(dir_)) sfs::copy(e.path(), to / e.path().filename());
    };
    t.change = [](const sfs::path& to, const std::function<void()>& ready) {
        ZL zl(to.string());
        // Called when the register is open and just before the save begins, which keeps the
        // opening apart from the part to be interrupted.
        ready();
        return zl._XSIRC == 0 && zl.SAVEDATA(false, nullptr, data("A20100", "B", "C"));
    };
    t.workstation = [](const sfs::path& to) -> std::unique_ptr<tamo::testsupport::SharedWorkstation> {
        auto w = std::make_unique<RegisterWorkstation>(to);
        if (!w->ok()) return nullptr;
        return w;
    };
    // Opening a ZL is what sets off the recovery. The temporary object is closed again at the end
    // of this statement, before the check reads the tables.
    t.open = [](const sfs::path& to) { return ZL(to.string())._XSIRC == 0; };
    // Reads both tables directly and gathers all mismatches in one text, empty if the state is
    // right. The flag cut tells whether the save was interrupted.
    t.check = [](const sfs::path& to, int round, bool cut) {
        std::string wrong;
        dbf::Table zl, his;
        if (!zl.open((to / "ZL.DBF").string(), dbf::Share::Shared) ||
            !his.open((to / "ZLHIS.DBF").string(), dbf::Share::Shared))
            return std::string("cannot open");
        // A list for each number, so that a row stored twice fails the comparisons below. Asking
        // for an absent number gives an empty list, which fails them too.
        std::map<std::string, std::vector<std::string>> reg;
        for (zl.goTop(); !zl.eof(); zl.skip(1))
            if (!zl.deleted())
                reg[zl.getString("DWG", true)].push_back(zl.getString("IND", true) + "|" +
                                                         zl.getString("KNR_IND", true) + "|" +
                                                         zl.getString("TITEL", true));
        std::map<std::string, int> hisRows;
        for (his.goTop(); !his.eof(); his.skip(1))
            if (!his.deleted()) ++hisRows[his.getString("DWG", true)];
        // B's writes.
        if (reg.count("A20005")) wrong += "B's delete undone; ";
        if (reg["A20007"] != std::vector<std::string>{"A||B " + std::to_string(round)}) wrong += "B's change lost; ";
        if (reg["B3" + tamo::common::LEAD0(round, 4)] != std::vector<std::string>{"||neu"}) wrong += "B's row lost; ";
        if (hisRows["A20007"] != 1) wrong += "B's history row lost; ";
        // A's save: wholly gone when cut off, else wholly there or not at all.
        const std::vector<std::string> a = reg["A20100"];
        const int aHis = hisRows["A20100"];
        const bool oldRow = a == std::vector<std::string>{"A||"},
                   newRow = a == std::vector<std::string>{"B|C|Lageplan"};
        // In even rounds B also wrote the title of A20100, so only the text behind the last bar is
        // compared: "A||B wins" gives "B wins". In odd rounds the row is A's alone: after a cut it
        // must be "A||" without history, otherwise old without history or new with one history
        // row. A mixture of the two is wrong in either case.
        if (round % 2 == 0) {
            if (a.size() != 1 || a[0].substr(a[0].rfind('|') + 1) != "B wins") wrong += "B's value on A's row lost; ";
            if (cut && aHis != 0) wrong += "A's history row stayed; ";
        } else if (cut ? !(oldRow && aHis == 0) : !((oldRow && aHis == 0) || (newRow && aHis == 1))) {
            wrong += "A's save: " + (a.empty() ? std::string("-") : a[0]) + " with " + std::to_string(aHis) +
                     " history rows; ";
        }
        // A fresh handle finds every key.
        if (!his.openIndex((to / "ZLHIS.NTX").string()) || !his.verifyIndex(1))
            wrong += "ZLHIS: " + his.lastError() + "; ";
        // The indexes are opened in the order 1 to 5, so file number n is also order n when it is
        // verified.
        for (int n = 1; n <= 5; ++n)
            if (!zl.openIndex((to / ("ZL" + std::to_string(n) + ".NTX")).string()) || !zl.verifyIndex(n))
                wrong += "ZL" + std::to_string(n) + ": " + zl.lastError() + "; ";
        return wrong + tamo::testsupport::leftoverFiles(to);
    };
    const auto counts = tamo::testsupport::sharedKillLoop(work.path(), t, 30);
    EXPECT_EQ(counts.cut, 30);
}

// A list view of its own for the drawing-number list.
struct ZlTestList {
    ZlTestList() {
        res.kind = tamo::gui::Kind::ListView;
        lv = std::make_unique<tamo::gui::ListView>(nullptr, res, widget.get());
    }
    std::vector<std::string> column(const std::string& name) const {
        std::vector<std::string> out;
        // List items are counted from 1, not from 0.
        for (int i = 1; i <= lv->itemCount(); ++i) out.push_back(lv->text(i, name));
        return out;
    }
    // The order of these members matters. The list view works on the widget through a bare
    // pointer, so it is declared last: it is built after the widget and destroyed before it.
    tamo::gui::ControlResource res;
    std::unique_ptr<QTreeWidget> widget = std::make_unique<QTreeWidget>();
    std::unique_ptr<tamo::gui::ListView> lv;
};

class ZlListTest : public ZlRegisterTest {
protected:
    // Order 4711 with parts 001 and 002 (statuses 1, 2, 12, empty), order 4800.
    void buildList() {
        // A20002 is stored before A20001 on purpose: a list in record order would differ from the
        // expected list in number order. A20001 is thus record 2, which a later test uses.
        build({{"A20002", "4711", "001", "B", "", "K-2", "2"},
               {"A20001", "4711", "001", "C", "", "K-1", "1"},
               {"A20003", "4711", "001", "A", "", "K-3", "12"},
               {"A20004", "4711", "002", "A", "", "K-4", ""},
               {"A20005", "4800", "001", "A", "", "K-5", "1"}});
        dbf::Table h;
        // Opened exclusively, so this has to run before a test opens its ZL. The rows give A20001
        // the earlier states A and B, while the register holds its present C.
        ASSERT_TRUE(h.open((dir_ / "ZLHIS.DBF").string(), dbf::Share::Exclusive));
        for (const char* ind : {"A", "B"}) {
            ASSERT_TRUE(h.appendBlank());
            EXPECT_TRUE(h.putString("DWG", "A20001"));
            EXPECT_TRUE(h.putNumber("INDTYPE", 1));
            EXPECT_TRUE(h.putString("IND", ind));
            EXPECT_TRUE(h.commit());
        }
    }
    static tamo::Value key(const std::string& order, const std::string& part) {
        // The order is padded to 15 characters. A longer one must not be passed: the subtraction
        // is unsigned and would wrap to a huge length.
        return tamo::Value(tamo::Value::Array{tamo::Value(order + std::string(15 - order.size(), ' ')),
                                              tamo::Value(part), tamo::Value("Neubau")});
    }
};

TEST_F(ZlListTest, AnOrderListsAllItsPartsAPartOnlyItsOwn) {
    buildList();
    ZL zl(dir());
    ZlTestList l;
    // An empty part lists the whole order: A20004 of part 002 appears, A20005 of order 4800 does
    // not.
    ASSERT_TRUE(zl.ZL2LV(*l.lv, key("4711", ""), true, true, "", false));
    EXPECT_EQ(l.column("ZL_INTERN"),
              (std::vector<std::string>{"1 HDL A 2 0001", "1 HDL A 2 0002", "1 HDL A 2 0003", "1 HDL A 2 0004"}));
    EXPECT_EQ(l.column("ZL_INDEX"), (std::vector<std::string>{"C", "B", "A", "A"}));
    EXPECT_EQ(l.lv->columnCount(), 12);
    EXPECT_EQ(l.lv->column(9).caption, "Geb.");
    EXPECT_EQ(l.lv->column(10).caption, "Gruppe");
    // The third argument decides which number leads: false puts ZL_EXTERN into column 2. The
    // column count stays 12, so refilling the same list must replace the columns and not add to
    // them.
    ASSERT_TRUE(zl.ZL2LV(*l.lv, key("4711", "002"), false, true, "", false));
    EXPECT_EQ(l.column("ZL_EXTERN"), (std::vector<std::string>{"K-4"}));
    EXPECT_EQ(l.lv->column(2).name, "ZL_EXTERN");
    EXPECT_EQ(l.lv->columnCount(), 12);
    EXPECT_EQ(zl.ODB()->order(), 1);
    EXPECT_EQ(zl._XCPZL, "1 HDL");
}

TEST_F(ZlListTest, StatusFilterWords) {
    buildList();
    ZL zl(dir());
    ZlTestList l;
    struct Case {
        std::string filter;
        bool on;
        std::vector<std::string> numbers;
    };
    // Status words are compared whole. "1,2" takes the statuses 1 and 2 but not 12, and ",12,"
    // takes 12 alone. A filter without any word, ",,", lets all three rows through, and with the
    // last argument false the filter is ignored.
    for (const Case& c :
         {Case{",,", true, {"1 HDL A 2 0001", "1 HDL A 2 0002", "1 HDL A 2 0003"}},
          Case{"1,2", true, {"1 HDL A 2 0001", "1 HDL A 2 0002"}}, Case{",12,", true, {"1 HDL A 2 0003"}},
          Case{"1,2", false, {"1 HDL A 2 0001", "1 HDL A 2 0002", "1 HDL A 2 0003"}}}) {
        ASSERT_TRUE(zl.ZL2LV(*l.lv, key("4711", "001"), true, true, c.filter, c.on));
        EXPECT_EQ(l.column("ZL_INTERN"), c.numbers) << c.filter << c.on;
    }
}

TEST_F(ZlListTest, AllIndexesShowTheHistoryAndTheRememberedRowIsSelectedAgain) {
    buildList();
    ZL zl(dir());
    ZlTestList l;
    ASSERT_TRUE(zl.ZL2LV(*l.lv, key("4711", "001"), true, true, "", false));
    EXPECT_EQ(l.lv->selectedItems(), (std::vector<int>{1}));
    // Item 2 is A20002 in this list. The next call adds two history rows above it, so the same
    // drawing must come back as item 4: the number is remembered, not the position.
    l.lv->setCurrentItemNo(2);
    ASSERT_TRUE(zl.ZL2LV(*l.lv, key("4711", "001"), true, false, "", false));
    // The archived states stand before the present one: A and B from the history, then C from the
    // register. Only the first row of a drawing shows its number, which is why two texts are empty
    // below.
    EXPECT_EQ(l.column("ZL_INDEX"), (std::vector<std::string>{"A", "B", "C", "B", "A"}));
    EXPECT_EQ(l.column("ZL_INTERN"),
              (std::vector<std::string>{"1 HDL A 2 0001", "", "", "1 HDL A 2 0002", "1 HDL A 2 0003"}));
    EXPECT_EQ(l.lv->selectedItems(), (std::vector<int>{4}));
    // Item 3 is the present state of A20001, and the first value of its attached entry is the
    // index C.
    const auto* data = l.lv->itemRef(3)->columnValue("ZL_DATA");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::any_cast<tamo::drawings::IndexHistoryEntry>(*data).at(0).text(), "C");
    // A history row selected remembers no number: the first row is taken.
    l.lv->setCurrentItemNo(2);
    ASSERT_TRUE(zl.ZL2LV(*l.lv, key("4711", "001"), true, false, "", false));
    EXPECT_EQ(l.lv->selectedItems(), (std::vector<int>{1}));
}

TEST_F(ZlListTest, TheDrawingListDocumentOfAPartIsNamed) {
    buildList();
    {
        dbf::Table t;
        ASSERT_TRUE(t.open((dir_ / "ZL.DBF").string(), dbf::Share::Exclusive));
        // Record 2 is A20001. The table may be changed directly here because no ZL has been opened
        // yet and so no index files exist.
        ASSERT_TRUE(t.goTo(2));
        ASSERT_TRUE(t.putString("ID", "PZL"));
        ASSERT_TRUE(t.commit());
    }
    ZL zl(dir());
    ZlTestList l;
    ASSERT_TRUE(zl.ZL2LV(*l.lv, key("4711", "001"), true, true, "", false));
    EXPECT_EQ(zl._XCPZL, "1 HDL A 2 0001    ");  // the dialog trims it
    EXPECT_EQ(l.lv->itemCount(), 3);
    ASSERT_TRUE(zl.ZL2LV(*l.lv, key("4711", "002"), true, true, "", false));
    // Part 002 has no such document, so the name found for part 001 must not linger from the call
    // before.
    EXPECT_EQ(zl._XCPZL, "1 HDL");
}

}  // namespace

// The register or its history replaced by a symbolic link to a file outside
// the project: the save refuses with the table's message, naming the file,
// and the outside file stays as it was.
TEST_F(ZlRegisterTest, ARegisterLinkedToAFileOutsideIsNotWrittenThrough) {
    for (const char* linked : {"ZL.DBF", "ZLHIS.DBF"}) {
        SCOPED_TRACE(linked);
        // Creates both tables anew for each pass, so the second one starts with an intact
        // register.
        build({{"A20001", "4711", "001", "A"}});
        tamo::testsupport::TempFolder outside("zlout");
        const sfs::path real = outside.path() / linked;
        sfs::copy_file(dir_ / linked, real);
        sfs::remove(dir_ / linked);
        sfs::create_symlink(real, dir_ / linked);
        const std::string before = tamo::testsupport::readAll(real);
        tamo::gui::test::reset();
        // More answers than one, because the refusal may come while opening or while saving, and
        // the number of boxes is not fixed here.
        for (int i = 0; i < 4; ++i) tamo::gui::test::queueAnswer(tamo::gui::IDNO);
        {
            ZL zl(dir());
            // Either the opening reports an error or the save returns false; both count as
            // refused. SAVEDATA is not called on a register that failed to open.
            EXPECT_FALSE(zl._XSIRC == 0 && zl.SAVEDATA(false, nullptr, data("A20001", "B", "")));
        }
        EXPECT_EQ(tamo::testsupport::readAll(real), before);
        EXPECT_TRUE(sfs::is_symlink(dir_ / linked));
        const auto& boxes = tamo::gui::test::shownBoxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.front().text.find("Kann Datenbank"), std::string::npos) << boxes.front().text;
        EXPECT_NE(boxes.front().text.find("Verknüpfung"), std::string::npos) << boxes.front().text;
        // The message is raised to capitals first, so the case in which it writes the file name
        // does not matter.
        EXPECT_NE(tamo::common::upperAscii(boxes.front().text).find(linked), std::string::npos) << boxes.front().text;
        // The link has to go before the next pass, since build() creates a table under this very
        // name.
        sfs::remove(dir_ / linked);
    }
}
