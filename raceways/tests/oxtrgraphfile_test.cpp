// The route graph file read once: every answer is the settings reader's on
// the same file, and the reading holds its version while another process
// rewrites, cuts or deletes the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/values/oyinifile.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "platform/profile/profile.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/oxtrgraphfile.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using raceways::RouteGraphFile;

namespace {

// The last key of the first section, h7_p1, repeats H7_P1 in another case with another value. The
// query for H7_P1 therefore shows which of the two the index answers with, and it must be the one
// the settings reader picks.
std::string manyKeys() {
    // More keys than a section that is walked: the keys get an index.
    std::string s = "[Fittings]\r\n";
    for (int k = 1; k <= 40; ++k) s += "H" + std::to_string(k) + "_P1=" + std::to_string(k) + ",0,0\r\n";
    return s + "h7_p1=second\r\n[B]\r\nK=b\r\n";
}

// No expected values are written down here: each query is put to the settings reader and to the
// graph on each text, and the two must agree. Many pairs name something the text lacks, so the
// fallback to "dflt" is compared as well.
TEST(RouteGraphFile, AnswersAsTheSettingsReader) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Some literals are split after \xdf because a hex escape takes in every hex digit that
    // follows, and the "e" would become part of it. CUT holds 510 y, then \xe4 and z, 512 bytes in
    // all, so the length limit falls right by a letter that is one byte in the file and two in
    // UTF-8.
    const std::vector<Case> cases = {
        {"case and blanks", "[Edge_1]\r\n  from =  1,2,3  \r\nTo=4,5,6\r\n\tTAG\t=\tT 1\t\r\n"},
        {"first section and first key", "[A]\r\nK=1\r\nK=2\r\n[a]\r\nK=3\r\nL=4\r\n[B]\r\nK=b\r\n"},
        {"quotes", "[A]\r\nQ=\"x y\"\r\nR='z'\r\nS=\"unpaired\r\nT=\"\r\nU=\"a'\r\n"},
        {"comments and stray lines",
         "K0=before\r\n;[A]\r\n[A]\r\n; K=comment\r\nNOEQUALS\r\n=no name\r\nK=1\r\nL=\r\n"},
        {"line ends", "[A]\nK=1\r\nL=2\n\n[B]\rK=3\r\nM=4"},
        {"code page",
         "[A]\r\nTAG=Stra\xdf"
         "e\r\n[\xc4RGER]\r\nK=\xe4\r\n"},
        {"longer than the buffer",
         "[A]\r\nLONG=" + std::string(600, 'x') + "\r\nCUT=" + std::string(510, 'y') + "\xe4z\r\nK=after\r\n"},
        {"many keys", manyKeys()},
        {"section headers", "[ A ]\r\nK=1\r\n[B\r\nK=2\r\n[C]x\r\nK=3\r\n[]\r\nK=4\r\n"},
        // Names that share a start, and names whose fold is not letter by letter.
        {"folds",
         "[A]\r\nKEY=1\r\nKEYS=2\r\nKK=3\r\nSTRA\xdf"
         "E=4\r\nK\xc4=5\r\n"},
        {"empty", ""},
    };
    // Names are asked for in UTF-8 while the file holds single bytes: \xc3\x84 here has to find
    // \xc4 there. \xe2\x84\xaa is the Kelvin sign, whose lower case is a plain k, so it is tried
    // against KK. KE and KEYSS are one letter shorter or longer than real keys.
    const std::pair<const char*, const char*> queries[] = {
        {"EDGE_1", "FROM"},
        {"edge_1", "to"},
        {"Edge_1", "tag"},
        {"A", "K"},
        {"a", "k"},
        {"A", "L"},
        {"A", "M"},
        {"A", "Q"},
        {"A", "R"},
        {"A", "S"},
        {"A", "T"},
        {"A", "U"},
        {"A", "NOEQUALS"},
        {"A", "; K"},
        {"A", ""},
        {"A", "K0"},
        {"", "K0"},
        {"A", "TAG"},
        {"\xc3\x84RGER", "K"},
        {"\xc3\xa4rger", "k"},
        {"A", "LONG"},
        {"A", "key"},
        {"A", "KEYSS"},
        {"A", "KE"},
        {"A", "K\xe2\x84\xaa"},
        {"A",
         "stra\xc3\x9f"
         "e"},
        {"A", "STRASSE"},
        {"A", "k\xc3\xa4"},
        {"A", "K\xc3\x84X"},
        {"A", "CUT"},
        {"FITTINGS", "H7_P1"},
        {"fittings", "h40_p1"},
        {"Fittings", "H41_P1"},
        {"B", "K"},
        {"B", "M"},
        {"C", "K"},
        {"", "K"},
        {"Missing", "K"},
    };
    const testsupport::TempFolder dir("graphfile");
    const std::string file = dir.file("CSSGEN.CAD");
    for (const Case& c : cases) {
        testsupport::writeAll(file, c.text);
        // The path stays the same from case to case, so anything cached for it must go before the
        // snapshot is taken, or the graph could be compared with the text of the case before.
        profile::clearCache();
        const profile::Snapshot settings(file);
        const RouteGraphFile graph(file);
        for (const auto& [section, key] : queries) {
            // text() is given no size, so it has to cut a long value by itself just where the
            // reader does with 512. LONG, with its 600 letters, depends on this.
            EXPECT_EQ(graph.text(section, key, "dflt"), settings.getString(section, key, "dflt", 512))
                << c.name << ": [" << section << "] " << key;
            EXPECT_EQ(graph.hasKey(section, key), settings.hasKey(section, key))
                << c.name << ": [" << section << "] " << key;
            EXPECT_EQ(graph.hasSection(section), settings.hasSection(section)) << c.name << ": [" << section << "]";
        }
        // The same rules on bytes already read.
        EXPECT_EQ(RouteGraphFile::fromBytes(c.text).text("A", "K", "dflt"), graph.text("A", "K", "dflt")) << c.name;
    }
}

TEST(RouteGraphFile, NumbersAsTheSettingsFileClassConvertsThem) {
    const testsupport::TempFolder dir("graphfile");
    const std::string file = dir.file("CSSGEN.CAD");
    // BIG and LOW do not fit a 32-bit integer, and LEAD has digits followed by letters. Each key
    // goes through both conversions, so Angle is also read as an integer.
    testsupport::writeAll(file,
                          "[GENERAL]\r\nGENMODE= 2 \r\nAngle=45.5\r\nBIG=99999999999\r\nLOW=-99999999999\r\n"
                          "WORD=abc\r\nEMPTY=\r\nLEAD=12abc\r\n");
    profile::clearCache();
    app::OYINIFILE settings(file);
    const RouteGraphFile graph(file);
    // The defaults 7 and 1.5 are not values in the file and are not zero, so falling back to the
    // default can be told from converting to 0.
    for (const char* key : {"GENMODE", "Angle", "BIG", "LOW", "WORD", "EMPTY", "LEAD", "MISSING"}) {
        EXPECT_EQ(graph.integer("GENERAL", key, 7), settings.GETINTVALUE("GENERAL", key, 7)) << key;
        EXPECT_DOUBLE_EQ(graph.number("GENERAL", key, 1.5), settings.GETFLOATVALUE("GENERAL", key, 1.5)) << key;
    }
}

TEST(RouteGraphFile, AMissingFileOrAFolderReadsAsEmpty) {
    const testsupport::TempFolder dir("graphfile");
    // The two paths fail at different points: the missing file cannot be opened, while a folder
    // can be opened for reading on Linux but fails when it is read.
    for (const std::string& file : {dir.file("NONE.CAD"), dir.path().string()}) {
        const RouteGraphFile graph(file);
        EXPECT_FALSE(graph.hasSection("EDGES")) << file;
        EXPECT_EQ(graph.integer("EDGES", "HOWMANY", 3), 3) << file;
    }
}

// The end of the file ends the reading whatever errno a call before left:
// an interrupted read is tried again, the end is not.
TEST(RouteGraphFile, TheEndOfTheFileEndsTheReadingWhateverErrnoWasLeft) {
    const testsupport::TempFolder dir("graphfile");
    const std::string file = dir.file("CSSGEN.CAD");
    testsupport::writeAll(file, "[EDGES]\r\nHowMany=2\r\n");
    // The reading runs in a child with a time limit, so that a loop that never ends fails this
    // test instead of hanging the whole run.
    const pid_t child = tamo::testsupport::forkWithTimeLimit(20);
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A read that returns 0 at the end of the file leaves errno as it was, so a loop that
        // looked at errno there would see this EINTR and try again for ever.
        errno = EINTR;
        const RouteGraphFile graph(file);
        ::_exit(graph.integer("EDGES", "HOWMANY", 0) == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tamo::testsupport::childEnd(status);
}

TEST(RouteGraphFile, KeepsTheVersionItReadWhileAnotherProcessRewritesCutsOrDeletesTheFile) {
    const testsupport::TempFolder dir("graphfile");
    const std::string file = dir.file("CSSGEN.CAD");
    const std::string graphText = "[EDGES]\r\nHowMany=2\r\n[EDGE_1]\r\nINDEX=1\r\n[EDGE_2]\r\nINDEX=2\r\n";
    testsupport::writeAll(file, graphText);
    const RouteGraphFile held(file);
    enum class Change { Rewrite, Cut, Delete };
    for (const Change change : {Change::Rewrite, Change::Cut, Change::Delete}) {
        // Each round starts from the full text again, since the round before has changed or cut
        // the file.
        testsupport::writeAll(file, graphText);
        const pid_t child = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (change == Change::Delete) ::_exit(::unlink(file.c_str()) == 0 ? 0 : 1);
            // The first 25 bytes are "[EDGES]" and "HowMany=2" with their line ends, 9 + 11 = 20,
            // and then "[EDGE". HowMany survives, but the header of EDGE_1 is left incomplete.
            if (change == Change::Cut) ::_exit(::truncate(file.c_str(), 25) == 0 ? 0 : 1);
            testsupport::writeAll(file, "[EDGES]\r\nHowMany=1\r\n[EDGE_1]\r\nINDEX=9\r\n");
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(held.integer("EDGES", "HOWMANY", 0), 2);
        // EDGE_2 is in none of the three changed files, so this 2 can only come from what was read
        // before the loop.
        EXPECT_EQ(held.integer("EDGE_2", "INDEX", 0), 2);
        const RouteGraphFile now(file);
        // After the deletion the file is missing, and the 0 is the default passed in.
        EXPECT_EQ(now.integer("EDGES", "HOWMANY", 0), change == Change::Rewrite ? 1 : change == Change::Cut ? 2 : 0);
        EXPECT_EQ(now.hasSection("EDGE_1"), change == Change::Rewrite);
        EXPECT_EQ(now.integer("EDGE_1", "INDEX", 0), change == Change::Rewrite ? 9 : 0);
    }
}

}  // namespace

namespace {

// The generator's point reading gives what the point class reads, to the bit.
TEST(RoutePoint, ReadsAsThePointClassReadsItsText) {
    const char* texts[] = {"1,2,3", "1.5,-2.25,1e3", ",,5", "1,,2",  "7",        "1,2", "1,2,3,4", " 1 , 2 ,3 ",
                           "",      "   ",           ",",   "x,2,y", "0x10,2,3", "\t,1"};
    for (const char* text : texts) {
        // A new point for each text keeps a coordinate of the previous text from showing up in
        // this one.
        common::OXGPOINT3D expected;
        expected.FROMSTRING(text);
        const common::OXGPOINT3D got = raceways::routePoint(text);
        // The bits are compared because == takes 0.0 and -0.0 as equal and a NaN as different from
        // itself.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got._XFX), std::bit_cast<std::uint64_t>(expected._XFX))
            << '"' << text << '"';
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got._XFY), std::bit_cast<std::uint64_t>(expected._XFY))
            << '"' << text << '"';
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got._XFZ), std::bit_cast<std::uint64_t>(expected._XFZ))
            << '"' << text << '"';
    }
}

}  // namespace
