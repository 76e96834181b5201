// The AMTECH ProDesign file: board blocks in order of first use, circuit
// blocks with phase, way, type, length, governing class and load current,
// the failing lines, the save dialog and the files that cannot be made.
#include "cables/tests/pxifixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "app/ui/fileopen.h"
#include "cables/exchange/amtechout.h"
#include "cables/oxkabelstamm.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace cables_test;

namespace {

// What the exporter passed to the save dialog at its latest call, with the number of calls. Null
// texts are kept as empty ones.
struct AmtechSaveCall {
    int calls = 0;
    // Starts at a value the exporter is not expected to pass, so that the check for 0 proves the
    // field was written.
    std::uint16_t type = 9;
    std::string caption, dir, file, filter;
    std::uint32_t style = 0;
};

}  // namespace

// Runs the export with the save dialog replaced by a function that records its arguments and
// answers from a member. The device classes, cable types and voltages are set so that the figures
// in the file can be worked out by hand.
class AmtechOutTest : public PxiExchangeFixture {
protected:
    void SetUp() override {
        PxiExchangeFixture::SetUp();
        // Classes 1, 2 and 3 get codes 11, 12 and 13. The code is what the file shows as LoadType,
        // so LoadType=12 tells that class 2 governed.
        types.GETTYPEBYID(1)->_XICALCCODE = 11;
        types.GETTYPEBYID(2)->_XICALCCODE = 12;
        types.GETTYPEBYID(3)->_XICALCCODE = 13;
        auto thhn = std::make_shared<tamo::cables::OXKABELART>();
        thhn->_XIKABEL_NR = 1;
        thhn->_XCKABEL_ART = "THHN";
        // The blanks around the number are deliberate: the file must show Type=17. NYM below gets
        // no match code and leads to Type=0.
        thhn->_XCMATCHCODE = " 17 ";
        cableTypes.ADDKABEL(thhn);
        auto plain = std::make_shared<tamo::cables::OXKABELART>();
        plain->_XIKABEL_NR = 2;
        plain->_XCKABEL_ART = "NYM";
        cableTypes.ADDKABEL(plain);
        answer = path("EXPORT.TQX");
        // The function holds a pointer to this fixture, which is why TearDown takes it out again.
        tamo::app::setFileDialogFunctions({},
                                          [this](tamo::app::WindowHandle, std::uint16_t type, const char* caption,
                                                 const char* dir, const char* file, char* filter, const char*,
                                                 std::uint32_t style, char* result) -> std::uint16_t {
                                              ++save.calls;
                                              save.type = type;
                                              save.caption = caption ? caption : "";
                                              save.dir = dir ? dir : "";
                                              save.file = file ? file : "";
                                              save.filter = filter ? filter : "";
                                              save.style = style;
                                              // An empty answer plays the user who cancels, which
                                              // the dialog reports as 1; a chosen file is reported
                                              // as 0.
                                              if (answer.empty()) return 1;
                                              // The copy is bounded by the size of the caller's
                                              // buffer and is terminated in any case.
                                              std::snprintf(result, tamo::app::kFileResultChars, "%s", answer.c_str());
                                              return 0;
                                          });
    }
    void TearDown() override {
        tamo::app::setFileDialogFunctions({}, {});
        PxiExchangeFixture::TearDown();
    }
    // The three answers differ: true when the export is done or the user cancelled, false when a
    // line cannot be exported, and no value when a message box reported the reason.
    tamo::cables::CmAnswer exportTo(const std::vector<std::string>& selected) {
        return tamo::cables::AMTECHOUT(nullptr, *engine, selected, voltages, types, cableTypes, &docs);
    }
    // The number must exist in the structure, as the result of the seek is used directly. For a
    // line the text matters: its closing digits give the way and the suffix the phase.
    void describe(const std::string& oz, const std::string& descr) { obs->SEEKOB(oz)->_XCDESCR = descr; }
    // A board symbol of that ID.
    tamo::cables::OXCMSYMBOLPTR board(const std::string& id, const std::string& ref, const std::string& ways,
                                      const std::string& phase, const std::string& room = "",
                                      const std::string& load = "") {
        // The values reappear in the board block, the room as its description: room 01 becomes
        // Location=Flur. The load counts when the board is the far end of a line.
        return end({{OXI::KPROPUVTYPE, "1"},
                    {OXI::KPROPUVID, id},
                    {OXI::KPROPCMUV, ref},
                    {OXI::KPROPUVWAYS, ways},
                    {OXI::KPROPUVPHASE, phase},
                    {OXI::KPROPOB3OZ, room},
                    {OXI::KPROPCONVAL, load}});
    }
    std::string fileText() const { return tamo::testsupport::readAll(dir_ / "EXPORT.TQX"); }
    // The key lines of the circuit blocks, "key=value" joined by ";".
    std::string circuitKeys(const std::vector<std::string>& keys) const {
        // Returns the matches in the order of the file, not in that of the keys, so the expected
        // texts have to follow the file.
        std::string out, text = fileText(), block;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t eol = text.find("\r\n", pos);
            // A last line without a line end is still read.
            if (eol == std::string::npos) eol = text.size();
            const std::string line = text.substr(pos, eol - pos);
            pos = eol + 2;
            if (line.rfind('[', 0) == 0) block = line;
            if (block != "[CIRCUIT]") continue;
            // The equals sign belongs to the comparison and the match must begin the line, so "Id"
            // does not catch "IdFrom=" and "Type" does not catch "LoadType=".
            for (const auto& k : keys)
                if (line.rfind(k + "=", 0) == 0) out += (out.empty() ? "" : ";") + line;
        }
        return out;
    }
    // Board 7 -> consumer on the line; the line described as given.
    void oneConsumerLine(const std::string& descr, const std::string& load = "4000") {
        describe("010101", descr);
        // The smallest line that can be exported: one cable of length 10 numbered 0001, from board
        // 7 to a consumer. Its line has to be cleared before this is called again in the same
        // test.
        cable("010101", "0001", "B7", "A1", board("7", "DB1", "12", "TPN"), end({{OXI::KPROPCONVAL, load}}), 10);
    }

    tamo::cables::OXKABELSTAMM cableTypes{path("NOCABLE.DBF")};
    tamo::cables::AMTECHVOLTAGES voltages;
    AmtechSaveCall save;
    std::string answer;
};

constexpr const char* kAmtechGolden =
    "[BOARD]\r\nId=7\r\nRef=DB1\r\nWays=12\r\nPhase=TPN\r\nLocation=Flur\r\n\r\n"
    "[BOARD]\r\nId=9\r\nRef=DB2\r\nWays=6\r\nPhase=SP\r\nLocation=\r\n\r\n"
    "[CIRCUIT]\r\nId=10101\r\nRef=Lights 1RYB\r\nIdFrom=7\r\nIdTo=-1\r\nWay=1\r\nPhase=3Phase\r\nType=17\r\n"
    "Parallel=2\r\nLength=30.5\r\nSize=0.0\r\nLoadRef=\r\nLoadType=12\r\nLoadRating=6.79\r\n\r\n"
    "[CIRCUIT]\r\nId=10102\r\nRef=Sub 2R\r\nIdFrom=7\r\nIdTo=9\r\nWay=2\r\nPhase=L1\r\nType=0\r\n"
    "Parallel=2\r\nLength=5.0\r\nSize=0.0\r\nLoadRef=\r\nLoadType=0\r\nLoadRating=17.39\r\n\r\n"
    "[CIRCUIT]\r\nId=20101\r\nRef=Cellar 3L1\r\nIdFrom=9\r\nIdTo=-1\r\nWay=3\r\nPhase=L1\r\nType=17\r\n"
    "Parallel=2\r\nLength=1.0\r\nSize=0.0\r\nLoadRef=\r\nLoadType=0\r\nLoadRating=2.00\r\n\r\n";

TEST_F(AmtechOutTest, BoardsAtFirstUseAndCircuitsAgainstGoldenFile) {
    describe("010101", "Lights 1RYB");
    describe("010102", "Sub 2R");
    describe("020101", "Cellar 3L1");
    const auto b7 = board("7", "DB1", "12", "TPN", "01");
    // Board 9 is met first as the far end of 010102 and then as the start of 020101. It is written
    // once, at its first use, after board 7.
    const auto b9 = board("9", "DB2", "6", "SP", "", "4000");
    // Class 2 (priority 1) by the object, then class 1 (priority 3) by the library: 2 governs.
    cable("010101", "0001", "B7", "A1", b7, end({{OXI::KPROPCONVAL, "4000"}, {OXI::KPROPINDDEVICETYPE, "2"}}), 10.5);
    cable("010101", "0002", "A1", "A2", end({}), end({}, 0.0, 1), 20);
    auto sub = cable("010102", "0001", "B7", "B9", b7, b9, 5);
    // The one cable of a type without match code, hence Type=0 in the second circuit block.
    sub->_XCKABELART = "NYM";
    cable("020101", "0001", "B9", "C1", b9, end({}, 460.0), 1);
    // The blanks around 010102 do no harm, and 010103, which has no cables, is passed over without
    // failing the export.
    ASSERT_EQ(exportTo({"010101", " 010102 ", "010103", "020101"}), std::optional<bool>(true));
    EXPECT_EQ(fileText(), kAmtechGolden);
    // The document that was open before the export is open again afterwards, and it was reopened a
    // single time.
    EXPECT_EQ(docs.open, "/proj/before");
    EXPECT_EQ(docs.reopened, std::vector<std::string>{"/proj/before"});
    // The save dialog as the user meets it.
    EXPECT_EQ(save.calls, 1);
    EXPECT_EQ(save.type, 0);
    EXPECT_EQ(save.caption, "Export to AMTECH ProDesign");
    EXPECT_EQ(save.file, "EXPORT.TQX");
    // Only the first twelve characters are compared, which is the entry for the export's own file
    // type.
    EXPECT_EQ(save.filter.substr(0, 12), "*.TQX|*.TQX|");
    EXPECT_EQ(save.dir, dir_.string());
    EXPECT_EQ(save.style, 2048u | 4u | 8u | 8192u | 2u);
}

TEST_F(AmtechOutTest, PhaseSuffixGivesPhaseAndCurrent) {
    struct Case {
        const char* descr;
        const char* phase;
        const char* rating;
    };
    // Three-phase: 4000 / (sqrt 3 x 400 x 0.85); single-phase: 4000 / 230.
    for (const Case& k : std::vector<Case>{{"A 1RYB", "3Phase", "6.79"},
                                           {"A 1L1L2L3", "3Phase", "6.79"},
                                           {"A 1L1,2,3", "3Phase", "6.79"},
                                           {"A 1R", "L1", "17.39"},
                                           {"A 1L1", "L1", "17.39"},
                                           {"A 1Y", "L2", "17.39"},
                                           {"A 1L3", "L3", "17.39"}}) {
        SCOPED_TRACE(k.descr);
        // Without this each turn would add another cable 0001 to the same line. The file itself is
        // written anew by each export.
        engine->lines.clear();
        oneConsumerLine(k.descr);
        ASSERT_EQ(exportTo({"010101"}), std::optional<bool>(true));
        // Phase comes before LoadRating in a circuit block, so the expected text keeps that order.
        EXPECT_EQ(circuitKeys({"Phase", "LoadRating"}), std::string("Phase=") + k.phase + ";LoadRating=" + k.rating);
    }
}

TEST_F(AmtechOutTest, LoadRatingFormula) {
    // Single-phase voltage, three-phase voltage, power factor. The power factor enters the
    // three-phase figure alone, as the two expectations below show.
    const tamo::cables::AMTECHVOLTAGES v{230, 400, 0.85};
    EXPECT_NEAR(tamo::cables::amtechLoadRating(4000, false, v), 4000 / (std::sqrt(3.0) * 400 * 0.85), 1e-9);
    EXPECT_NEAR(tamo::cables::amtechLoadRating(4000, true, v), 4000.0 / 230, 1e-9);
}

TEST_F(AmtechOutTest, FailingLineEndsTheExportWithItsLine) {
    struct Case {
        const char* name;
        std::function<void()> build;
    };
    // An end with a load but none of the board properties, so it can serve as a consumer and, at
    // the start of a line, as something that is no board.
    const auto consumer = [this] { return end({{OXI::KPROPCONVAL, "100"}}); };
    // Each case builds the whole line, description included, because descriptions last from one
    // turn to the next. Apart from the first two cases the text is a good one, so that the failure
    // comes from the cables.
    const std::vector<Case> cases{
        {"no phase suffix", [&] { oneConsumerLine("Lights 1"); }},
        {"no digits", [&] { oneConsumerLine("Lights RYB"); }},
        {"start not a board",
         [&] {
             describe("010101", "A 1R");
             cable("010101", "0001", "X", "A1", consumer(), consumer(), 1);
         }},
        {"start board id 0",
         [&] {
             describe("010101", "A 1R");
             cable("010101", "0001", "X", "A1", board("0", "DB", "1", "SP"), consumer(), 1);
         }},
        {"board then consumer",
         [&] {
             describe("010101", "A 1R");
             // The line reaches board 9 and then goes on to a consumer. A line may end at a board
             // or at consumers but not at both, and the next case has the same mixture in the
             // other order.
             cable("010101", "0001", "B7", "B9", board("7", "DB1", "1", "SP"), board("9", "DB2", "1", "SP"), 1);
             cable("010101", "0002", "B9", "C1", end({}), consumer(), 1);
         }},
        {"consumer then board",
         [&] {
             describe("010101", "A 1R");
             cable("010101", "0001", "B7", "C1", board("7", "DB1", "1", "SP"), consumer(), 1);
             cable("010101", "0002", "C1", "B9", end({}), board("9", "DB2", "1", "SP"), 1);
         }},
        {"two boards",
         [&] {
             describe("010101", "A 1R");
             // Two boards beyond the start are refused as well, since a circuit block has room for
             // one IdTo.
             cable("010101", "0001", "B7", "B8", board("7", "DB1", "1", "SP"), board("8", "DB8", "1", "SP"), 1);
             cable("010101", "0002", "B8", "B9", end({}), board("9", "DB2", "1", "SP"), 1);
         }},
        {"far board id 0",
         [&] {
             describe("010101", "A 1R");
             cable("010101", "0001", "B7", "B0", board("7", "DB1", "1", "SP"), board("0", "DB0", "1", "SP"), 1);
         }},
        {"open far end",
         [&] {
             describe("010101", "A 1R");
             // The null end stands for a cable whose far side is not connected.
             cable("010101", "0001", "B7", "C1", board("7", "DB1", "1", "SP"), nullptr, 1);
         }},
        {"later cable without start",
         [&] {
             describe("010101", "A 1R");
             cable("010101", "0001", "B7", "C1", board("7", "DB1", "1", "SP"), consumer(), 1);
             cable("010101", "0002", "C1", "C2", nullptr, consumer(), 1);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine->lines.clear();
        // Removed before each turn, so that the check below speaks of this case alone.
        std::filesystem::remove(dir_ / "EXPORT.TQX");
        k.build();
        // A marker that has to be replaced: the exporter leaves the number of the failing line
        // here for its caller to show.
        engine->_XCSEEKLINE = "before";
        save.calls = 0;
        EXPECT_EQ(exportTo({"010101"}), std::optional<bool>(false));
        EXPECT_EQ(engine->_XCSEEKLINE, "010101");
        // Lines are checked before the user is asked for a file name, so a failing line costs no
        // dialog.
        EXPECT_EQ(save.calls, 0);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "EXPORT.TQX"));
        EXPECT_EQ(docs.open, "/proj/before");
    }
}

TEST_F(AmtechOutTest, EarlierGoodLineIsDroppedWhenALaterOneFails) {
    // This line alone could be exported. The second one has an open far end, and because nothing
    // is written until all lines are collected, no file with the first line is left behind.
    oneConsumerLine("A 1R");
    describe("010102", "B 2R");
    cable("010102", "0001", "B7", "C1", board("7", "DB1", "1", "SP"), nullptr, 1);
    EXPECT_EQ(exportTo({"010101", "010102"}), std::optional<bool>(false));
    EXPECT_EQ(engine->_XCSEEKLINE, "010102");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "EXPORT.TQX"));
}

TEST_F(AmtechOutTest, CablesWithoutChainFailWithoutNamingTheLine) {
    describe("010101", "A 1R");
    // No cable numbered 1: no start cable.
    cable("010101", "0002", "B7", "Q", board("7", "DB1", "1", "SP"), end({}), 1);
    cable("010101", "0003", "Q", "R", end({}), end({}), 1);
    // The marker must survive here: the answer is false as for other failing lines, but no line is
    // named.
    engine->_XCSEEKLINE = "before";
    EXPECT_EQ(exportTo({"010101"}), std::optional<bool>(false));
    EXPECT_EQ(engine->_XCSEEKLINE, "before");
    EXPECT_EQ(save.calls, 0);
}

TEST_F(AmtechOutTest, OnlyTransitionFarEndsLeaveTargetLoadAndClassZero) {
    describe("010101", "A 1R");
    // The far end carries a load of 999 and class 2 as well, to show that neither is counted at a
    // transition. IdTo is then 0, unlike the -1 of a line that ends at a consumer.
    cable("010101", "0001", "B7", "T1", board("7", "DB1", "1", "SP"),
          end({{OXI::KPROPCMLINK, "EG 02"}, {OXI::KPROPCONVAL, "999"}}, 0.0, 2), 3);
    ASSERT_EQ(exportTo({"010101"}), std::optional<bool>(true));
    EXPECT_EQ(circuitKeys({"IdTo", "LoadType", "LoadRating"}), "IdTo=0;LoadType=0;LoadRating=0.00");
}

TEST_F(AmtechOutTest, SmallestPriorityGovernsAndTheEarlierStaysOnEqual) {
    describe("010101", "A 1R");
    // Classes 1 (priority 3), 2 (1), 3 (1) in chain order: class 2 governs.
    cable("010101", "0001", "B7", "C1", board("7", "DB1", "1", "SP"), end({{OXI::KPROPINDDEVICETYPE, "1"}}), 1);
    cable("010101", "0002", "C1", "C2", end({}), end({}, 0.0, 2), 1);
    // Class 3 has the same priority as class 2 but comes later in the chain, so it does not take
    // over; if it did, LoadType would be 13.
    cable("010101", "0003", "C2", "C3", end({}), end({{OXI::KPROPINDDEVICETYPE, "3"}}), 1);
    // An unknown class is passed over.
    cable("010101", "0004", "C3", "C4", end({}), end({{OXI::KPROPINDDEVICETYPE, "44"}}), 1);
    ASSERT_EQ(exportTo({"010101"}), std::optional<bool>(true));
    // Four cables of length 1 give 4.0: the cable with the unknown class 44 is passed over for the
    // class but still counts for the length.
    EXPECT_EQ(circuitKeys({"LoadType", "Length"}), "Length=4.0;LoadType=12");
}

TEST_F(AmtechOutTest, TypeWithoutNumericMatchCodeIsZero) {
    for (const char* code : {"", "AB"}) {
        SCOPED_TRACE(code);
        // Changes the THHN entry in place, which the cables of this fixture use; letters lead to
        // the same 0 as an empty code.
        cableTypes.SEEKKABELARTLITERAL("THHN", false)->_XCMATCHCODE = code;
        engine->lines.clear();
        oneConsumerLine("A 1R");
        ASSERT_EQ(exportTo({"010101"}), std::optional<bool>(true));
        EXPECT_EQ(circuitKeys({"Type", "Size", "LoadRef"}), "Type=0;Size=0.0;LoadRef=");
    }
}

TEST_F(AmtechOutTest, NoLineGivesFileWithoutBlocks) {
    oneConsumerLine("A 1R");
    // An empty selection is a finished export: the dialog's file is created with no content,
    // although the project has a line.
    ASSERT_EQ(exportTo({}), std::optional<bool>(true));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "EXPORT.TQX"));
    EXPECT_EQ(fileText(), "");
    // Boards and busbars are no lines.
    ASSERT_EQ(exportTo({"01", "0101"}), std::optional<bool>(true));
    EXPECT_EQ(fileText(), "");
}

TEST_F(AmtechOutTest, CancelledSaveDialogIsDoneWithoutFile) {
    oneConsumerLine("A 1R");
    // Makes the replaced dialog answer as if it were cancelled. The export counts as done, so the
    // caller has no failure to report.
    answer.clear();
    EXPECT_EQ(exportTo({"010101"}), std::optional<bool>(true));
    EXPECT_EQ(save.calls, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "EXPORT.TQX"));
    EXPECT_EQ(docs.open, "/proj/before");
}

TEST_F(AmtechOutTest, UnusableVoltageStopsBeforeCollecting) {
    struct Case {
        double u1, u3, cosPhi;
    };
    // One unusable value per turn, namely zero, negative and zero again, each of the three in its
    // own turn while the other two are good.
    for (const Case& k : std::vector<Case>{{0, 400, 0.85}, {230, -400, 0.85}, {230, 400, 0}}) {
        SCOPED_TRACE(fmt::format("{:f}", k.u1) + "/" + fmt::format("{:f}", k.u3) + "/" + fmt::format("{:f}", k.cosPhi));
        engine->lines.clear();
        oneConsumerLine("A 1R");
        voltages = {k.u1, k.u3, k.cosPhi};
        engine->_XCSEEKLINE = "before";
        // Counted beforehand, since boxes shown earlier stay in the list; the check below then
        // proves that exactly one was added.
        const std::size_t boxes = tamo::gui::test::shownBoxes().size();
        // The box needs an answer waiting for it, as nobody is there to press a button.
        tamo::gui::test::queueAnswer(tamo::gui::IDOK);
        EXPECT_EQ(exportTo({"010101"}), std::nullopt);
        ASSERT_EQ(tamo::gui::test::shownBoxes().size(), boxes + 1);
        EXPECT_EQ(tamo::gui::test::shownBoxes().back().text,
                  "Ungültige Spannung oder Leistungsfaktor in den Projektvorgaben (1PVoltage, 3PVoltage, 3PCosPhi).");
        // Compares the last six characters of the caption. Raising the size to at least 6 first
        // keeps the unsigned subtraction from wrapping: a caption of 10 characters is read from 4,
        // one of 3 from 0.
        EXPECT_EQ(tamo::gui::test::shownBoxes().back().caption.substr(
                      std::max<std::size_t>(6, tamo::gui::test::shownBoxes().back().caption.size()) - 6),
                  "Fehler");
        EXPECT_EQ(engine->_XCSEEKLINE, "before");
        EXPECT_EQ(save.calls, 0);
        // Nothing was reopened, because the values are checked before the export touches any
        // drawing.
        EXPECT_TRUE(docs.reopened.empty());
    }
}

TEST_F(AmtechOutTest, FileThatCannotBeCreatedIsReported) {
    oneConsumerLine("A 1R");
    // A folder stands where the file goes.
    std::filesystem::create_directories(dir_ / "EXPORT.TQX");
    // Here the trouble lies with the file and not with a line, so the marker must stay and the
    // answer is no value instead of false.
    engine->_XCSEEKLINE = "before";
    const std::size_t boxes = tamo::gui::test::shownBoxes().size();
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    EXPECT_EQ(exportTo({"010101"}), std::nullopt);
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), boxes + 1);
    EXPECT_EQ(tamo::gui::test::shownBoxes().back().text, "Kann Datei " + answer + " nicht erzeugen.");
    EXPECT_EQ(tamo::gui::test::shownBoxes().back().caption.substr(
                  std::max<std::size_t>(6, tamo::gui::test::shownBoxes().back().caption.size()) - 6),
              "Fehler");
    EXPECT_EQ(engine->_XCSEEKLINE, "before");
    // The failed attempt must leave the folder as it was.
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "EXPORT.TQX"));
}

TEST_F(AmtechOutTest, InstalledLinkTakesTheChoosersOzListAndTheProjectVoltages) {
    oneConsumerLine("A 1R");
    describe("010102", "B 2R");
    cable("010102", "0001", "B7", "C1", board("7", "DB1", "1", "SP"), end({{OXI::KPROPCONVAL, "1000"}}), 1);
    int asked = 0;
    // The voltages are fetched through this function when the export runs. It refers to the local
    // counter, so the links have to be reset before the test ends.
    tamo::cables::installAmtechExchange([&asked] {
        ++asked;
        // 200 V instead of the fixture's 230 shows where the value came from: 1000 / 200 = 5.00,
        // while 230 would give 4.35.
        return tamo::cables::AMTECHVOLTAGES{200, 400, 0.85};
    });
    // The installation has no cable table: the retry prompt is declined.
    tamo::gui::test::queueAnswer(tamo::gui::IDNO);
    EXPECT_EQ(tamo::cables::cmDialogLinks().AMTECHOUT(nullptr, *engine, Value(Value::Array{Value("010102")})),
              std::optional<bool>(true));
    tamo::cables::resetCmDialogLinks();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(circuitKeys({"Id", "LoadRating"}), "Id=10102;LoadRating=5.00");
}
