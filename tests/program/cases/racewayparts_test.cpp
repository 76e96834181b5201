// The raceway part properties of the running program: the CAD side selects
// the demo drawing's two routes and calls service 798; the dialog offers the
// demo catalogue, opens the routing preferences and writes another size of
// a compatible type into both routes, or refuses a type the catalogue does
// not allow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Each test starts one program under the harness, with a simulated CAD side next to it. Every call
// of the service follows the same path: a script with the user's answers is set, the selected
// routes are written to "OXIDB.IPC", the request is written, and the service runs. The answer's
// status then tells whether the routes came back in "OXICAD.IPC" or the dialog was cancelled.
// Calls in one test share the project and the log of what was shown, so later checks have to allow
// for earlier calls. The drawing's table is parsed for its records after the program has ended.
const char* kPartsChooseDemo =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "dialog OXSLPICKLAYERDIALOG\n"
    "  press PBOK\n";

// Reads in binary mode, so line ends stay as stored: the tests compare whole tables byte by byte
// and search for "\r\n". A file that cannot be opened gives an empty string, not an error.
std::string partsFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The raceway type, product and half widths of the drawing's route records,
// by handle; "-" for a property a record lacks.
std::map<std::string, std::string> partsRecords(const std::string& table) {
    std::map<std::string, std::string> out;
    dbf::Table t;
    // The single entry has an empty handle, so the callers' check for "2B0" fails instead of
    // passing on an unread table.
    if (!t.open(table, dbf::Share::Shared)) return {{"", "(cannot open)"}};
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (t.getString("RECID", true) != "T") continue;
        // The added line break lets a property on the memo's first line be found by the same
        // search as the others, and ties each tag to the start of a line, so the same digits
        // inside a value do not match.
        const std::string data = "\n" + t.getMemo("DATA");
        std::string four;
        for (const char* tag : {"0102", "0432", "0103", "0104"}) {
            const auto at = data.find("\n" + std::string(tag) + "|");
            std::string value = "-";
            if (at != std::string::npos) {
                // Skips the line break, the four digits of the tag and the bar: in "\n0102|1\r\n"
                // the match is at 0 and the value "1" starts at 6.
                const auto from = at + 6;
                const auto end = data.find_first_of("\r\n", from);
                // The last property may end with the memo instead of a line break; its value then
                // runs to the end.
                value = data.substr(from, end == std::string::npos ? std::string::npos : end - from);
            }
            four += (four.empty() ? "" : ";") + value;
        }
        out[t.getString("SEEK1", true)] = four;
    }
    return out;
}

// Gives an object from the exchange file the same form and order as partsRecords gives a stored
// record, so one expected string serves both. Tags are numbers here, 102 for the table's "0102".
// If a tag occurs twice, the last value counts.
std::string partsFour(const cadsim::ObjectProperties& o) {
    std::string out;
    for (int tag : {102, 432, 103, 104}) {
        std::string value = "-";
        for (const auto& [t, v] : o)
            if (t == tag) value = v;
        out += (out.empty() ? "" : ";") + value;
    }
    return out;
}

// A service of the CAD side, in the editions whose demos draw in metres as
// the selected routes' sizes are given (the US demo draws in feet).
class ProgramRacewayPartsIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRacewayPartsIn, ::testing::Values("DE", "UK"),
                         [](const auto& info) { return info.param; });

// Two calls on one program: the first is accepted and changes both routes, the second is refused
// and must leave the result of the first untouched.
TEST_P(ProgramRacewayPartsIn, Service798ChangesTheSizeOfTheSelectedRoutes) {
    Program p(editionRun("racewayparts", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    // The preferences dialog opens from within the first one, yet its answers stand in a block of
    // their own, under its class name. Catalogue names go through dataText because they differ by
    // edition; the sizes "RKS 60 x ..." read the same in both.
    p.setScript(std::string(kPartsChooseDemo) +
                "dialog RWPROPSDIALOG\n"
                "  show CBSYSTEMS\n"
                "  show CBPRODUCTS\n"
                "  show CBVARIANTS\n"
                "  press PBPREF\n"
                "  set CBVARIANTS \"RKS 60 x 200\"\n"
                "  press PBOK\n"
                "dialog RWPREFDIALOG\n"
                "  show LVPREF\n"
                "  set LVPREF " +
                scriptWord(p.dataText("Gitterrinnen mit Steigbögen")) +
                "\n"
                "  check LVPREF 1\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    // The two routes start with different widths, and neither has the half width of 0.1 that the
    // chosen size gives, so a route left unchanged cannot pass.
    const std::vector<cadsim::ObjectProperties> routes = {
        {{1, "oxITr"}, {2, "2B0"}, {102, "1"}, {432, "0001"}, {103, "0.15"}, {104, "0.15"}},
        {{1, "oxITr"}, {2, "2B1"}, {102, "1"}, {432, "0001"}, {103, "0.05"}, {104, "0.05"}}};
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", routes));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"1"}, drawing));
    ASSERT_TRUE(p.service(798)) << dump(p);
    const auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"RWPROPSDIALOG", "RWPREFDIALOG"})) << dump(p);
    std::map<std::string, std::string> shown;
    // A control shown more than once keeps its last text, and an entry without a text counts as
    // empty.
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    EXPECT_EQ(shown["CBSYSTEMS"],
              p.uiText("<ohne>") + "|" + p.dataText("Kabelrinnen") + "|" + p.dataText("Kabelkanäle"))
        << dump(p);
    EXPECT_EQ(shown["CBPRODUCTS"], p.dataText("Kabelrinne RKS 60") + "|" + p.dataText("Gitterrinne GR 35")) << dump(p);
    EXPECT_EQ(shown["CBVARIANTS"], "RKS 60 x 100|RKS 60 x 200|RKS 60 x 300") << dump(p);
    EXPECT_EQ(shown["LVPREF"],
              p.dataText("Kabelrinnen mit Steigbögen") + "|" + p.dataText("Gitterrinnen mit Steigbögen"))
        << dump(p);

    // Half of the 200 mm width in metres, for each side, written with five decimals.
    const std::string golden = "1;0001;0.10000;0.10000";
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    ASSERT_EQ(handed->size(), 2u) << dump(p);
    EXPECT_EQ(partsFour((*handed)[0]), golden);
    EXPECT_EQ(partsFour((*handed)[1]), golden);

    // A grid tray has no group: the trunking of the other type is refused,
    // the dialog stays open and is cancelled; nothing is written.
    stdfs::remove(p.layout().temp() + "/OXICAD.IPC");
    // Taken after the accepted change, so the later comparison shows that the refused call wrote
    // nothing at all to the table.
    const std::string tdb = partsFile(demo + "/in-0001.TDB");
    p.setScript(std::string(kPartsChooseDemo) +
                "dialog RWPROPSDIALOG\n"
                "  set CBPRODUCTS " +
                scriptWord(p.dataText("Kabelrinne RKS 60")) +
                "\n"
                "  press PBOK\n"
                "  press PBCANCEL\n"
                "box 1 " +
                scriptWord(p.uiText("Nicht unterstuetzte Typumwandlung.")) + "\n");
    // The first call has already stored 2B0 as type 1, but the selection says type 2. The refusal
    // expected here rests on the old type coming from the selection and not from the database.
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxITr"}, {2, "2B0"}, {102, "2"}, {432, "0002"}, {103, "0.1"}, {104, "0.1"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"0"}, drawing));
    ASSERT_TRUE(p.service(798)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    const auto boxes = p.shown("box");
    // The log covers the whole run, so a count of one also shows that the accepted call raised no
    // box.
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    EXPECT_NE(boxes[0].at(2).find(p.uiText("Nicht unterstuetzte Typumwandlung.")), std::string::npos) << dump(p);
    EXPECT_FALSE(stdfs::exists(p.layout().temp() + "/OXICAD.IPC"));
    EXPECT_EQ(partsFile(demo + "/in-0001.TDB"), tdb);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // Both routes stored with the new size.
    const auto records = partsRecords(demo + "/in-0001.TDB");
    ASSERT_EQ(records.count("2B0"), 1u);
    EXPECT_EQ(records.at("2B0"), golden);
    EXPECT_EQ(records.at("2B1"), golden);
    // The preference ticked is the project's: its number, stored as text.
    const std::string defaults = partsFile(demo + "/OXDEFAULTS.INI");
    const auto at = defaults.find("RWPREF_ACTIVE");
    ASSERT_NE(at, std::string::npos) << defaults;
    // The cut keeps the two searches near this key, so that a matching value further down the file
    // does not satisfy them.
    const std::string entry = defaults.substr(at, 60);
    EXPECT_NE(entry.find("=STRING"), std::string::npos) << entry;
    EXPECT_NE(entry.find("=2\r\n"), std::string::npos) << entry;
}

// The type-change test case by case, on the demo catalogue: the cable
// tray's group (type 1) lists both trays, the trunking's (type 3) only
// itself, the grid tray (type 2) has none.
TEST(ProgramRacewayParts, Service798TestsTypeChangesAgainstTheCatalogueGroups) {
    Program p("racewaypartgroups");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};

    // One call of the service: the old properties of the first route, what the user does and the
    // outcome.
    struct Case {
        const char* why;
        cadsim::ObjectProperties first;
        std::string actions;  // in the dialog, before OK
        std::string written;  // empty: refused
    };
    using Props = cadsim::ObjectProperties;
    // The group asked is that of the old type: type 1 may become type 2, as the last row shows,
    // while type 2 may not even change its own width. Widths are halved as before, so "BRK 60 x
    // 110" gives 0.05500. The rows run in order on one database, and the final check expects the
    // last accepted one.
    const std::vector<Case> cases = {
        {"the same size again needs no test", Props{{102, "1"}, {432, "0001"}, {103, "0.15"}, {104, "0.15"}}, "",
         "1;0001;0.15000;0.15000"},
        {"another width of a type its group lists", Props{{102, "1"}, {432, "0001"}, {103, "0.15"}, {104, "0.15"}},
         "  set CBVARIANTS \"RKS 60 x 100\"\n", "1;0001;0.05000;0.05000"},
        {"another type its group leaves out", Props{{102, "3"}, {432, "0003"}, {103, "0.03"}, {104, "0.03"}},
         "  set CBSYSTEMS Kabelrinnen\n", ""},
        {"another width of a type whose group lists only itself",
         Props{{102, "3"}, {432, "0003"}, {103, "0.03"}, {104, "0.03"}}, "  set CBVARIANTS \"BRK 60 x 110\"\n",
         "3;0003;0.05500;0.05500"},
        {"another width of a type without a group", Props{{102, "2"}, {432, "0002"}, {103, "0.05"}, {104, "0.05"}},
         "  set CBVARIANTS \"GR 35 x 200\"\n", ""},
        {"old type 0 takes a new system's first product and size", Props{{102, "0"}}, "  set CBSYSTEMS Kabelrinnen\n",
         "1;0001;0.05000;0.05000"},
        {"no group for the old type", Props{{102, "5"}, {103, "0.1"}, {104, "0.1"}}, "  set CBSYSTEMS Kabelrinnen\n",
         ""},
        {"a new product's first size", Props{{102, "1"}, {432, "0001"}, {103, "0.05"}, {104, "0.05"}},
         "  set CBPRODUCTS \"Gitterrinne GR 35\"\n", "2;0002;0.05000;0.05000"},
    };
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    std::string last;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A file left by the row before would make a refused row look as if it had handed routes
        // over.
        stdfs::remove(p.layout().temp() + "/OXICAD.IPC");
        const std::size_t boxesBefore = p.shown("box").size();
        std::string script = std::string(kPartsChooseDemo) + "dialog RWPROPSDIALOG\n" + c.actions + "  press PBOK\n";
        // A refusal leaves the dialog open behind its box, so the script needs a cancel to end the
        // call; after an accepted OK there is nothing left to press.
        if (c.written.empty()) script += "  press PBCANCEL\nbox 1 Typumwandlung\n";
        p.setScript(script);
        cadsim::ObjectProperties first = {{1, "oxITr"}, {2, "2B0"}};
        first.insert(first.end(), c.first.begin(), c.first.end());
        // Only the first route decides. The second is of type 1 in each row, whose group lacks the
        // trunking, and still the change within type 3 is accepted for both. Its widths 9 and 1
        // match no expected result, so they must have been overwritten.
        ASSERT_TRUE(cadsim::CadSim::writeObjects(
            "OXIDB.IPC", {first, {{1, "oxITr"}, {2, "2B1"}, {102, "1"}, {432, "0001"}, {103, "9"}, {104, "1"}}}));
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"1"}, drawing));
        ASSERT_TRUE(p.service(798)) << dump(p);
        const auto a = cad.readAnswer();
        const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
        if (c.written.empty()) {
            EXPECT_EQ(a.status, "CANCEL") << dump(p);
            const auto boxes = p.shown("box");
            ASSERT_EQ(boxes.size(), boxesBefore + 1) << dump(p);
            EXPECT_NE(boxes.back().at(2).find("Nicht unterstuetzte Typumwandlung."), std::string::npos) << dump(p);
            EXPECT_FALSE(handed.has_value());
            // Leaves the last accepted value as it was, and skips the checks that read the routes
            // handed back.
            continue;
        }
        EXPECT_EQ(a.status, "JOB") << dump(p);
        EXPECT_EQ(p.shown("box").size(), boxesBefore) << dump(p);
        ASSERT_TRUE(handed.has_value()) << dump(p);
        ASSERT_EQ(handed->size(), 2u) << dump(p);
        EXPECT_EQ(partsFour((*handed)[0]), c.written);
        EXPECT_EQ(partsFour((*handed)[1]), c.written);
        last = c.written;
    }
    // Checked once after the loop, as the log still holds the entries of all the rows.
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // The database holds the last accepted change on both routes.
    const auto records = partsRecords(demo + "/in-0001.TDB");
    ASSERT_EQ(records.count("2B0"), 1u);
    EXPECT_EQ(records.at("2B0"), last);
    EXPECT_EQ(records.at("2B1"), last);
}

}  // namespace
}  // namespace tamo::harness
