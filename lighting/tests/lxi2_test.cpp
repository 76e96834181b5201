// The program's side of the Luxoma round trip: the version-3.2 request of
// several rooms, the answer read back, the kept schedule and the erase list.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <thread>

#include <fmt/format.h>
#include "app/values/oyinifile.h"
#include "lighting/lxi.h"
#include "lighting/lxi2.h"
#include "lighting/tests/exchangefixture.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/registry/registry.h"
#include "testsupport/testsupport.h"

namespace exchange_test {

using common::OXGPOINT3D;
using lighting::LXI2;
using lighting::LXI2ROOM;

// Takes LXI2 through both directions of the Luxoma exchange, and through the installation check
// and converter start around it. Rooms go in with SETOBS and existing luminaires with
// ADDEXISTINGLUM, WRITEFILE makes the request, and READFILE turns an answer into the records in
// _XALUM. Where positions matter, one LXI2 has to serve both directions, because it holds the
// offsets that the reading takes off again. The tests write the answers themselves, so no
// converter has to run. Request, answer, schedule and erase list have fixed names, so a later
// write replaces an earlier one.
class Lxi2Test : public ExchangeTest {
protected:
    static LXI2ROOM room(const std::string& description, const std::string& shortcut, std::vector<OXGPOINT3D> outline) {
        LXI2ROOM r;
        r.description = description;
        r.shortcut = shortcut;
        r.outline = std::move(outline);
        return r;
    }
    std::string ies(const std::string& name) const { return master() + "/IES/" + name; }
    // An answer of one room and one type "T1" with the given luminaire lines.
    std::string answerFile(const std::string& lums, int count) {
        // The type gives 0.6 x 1.2 but names no photometric file. The count goes into Lums as it
        // is and has to match the lines in lums, since a larger one ends the reading with a
        // message at the first missing entry.
        std::string file = path("CAD-IMPORT.LXI");
        writeText(file,
                  "[General]\r\nVersion=0.90\r\nRooms=1\r\n[ROOM]\r\nNAME=R\r\nLumTypes=1\r\nLumType1ID=T1\r\n"
                  "LumType1GeomType=0\r\nLumType1Dimension1=0.6\r\nLumType1Dimension2=1.2\r\nLums=" +
                      std::to_string(count) + "\r\n" + lums);
        return file;
    }
};

TEST_F(Lxi2Test, RoomsAreShiftedToZeroAndLuminairesBack) {
    LXI2 lxi;
    // The smallest coordinates of the two rooms together are X = -3 and Y = -2, both from the
    // first room, so the offsets that bring the set to zero are 3 and 2.
    lxi.SETOBS({room("Office", "O1", {{-3, -2, 0}, {2, -2, 0}, {2, 4, 0}}),
                room("Store", "", {{5, -1, 0}, {7, -1, 0}, {7, 1, 0}, {5, -1, 0}})});
    ASSERT_TRUE(lxi.NORMOBS());
    EXPECT_EQ(lxi._XFOFFSETX, 3);
    EXPECT_EQ(lxi._XFOFFSETY, 2);
    ASSERT_EQ(lxi._XAOBS[0].outline.size(), 4u);  // closed
    EXPECT_EQ(lxi._XAOBS[0].outline.front().X(), 0);
    // The point appended to close the outline repeats the first one, so its Y is -2 + 2 = 0.
    EXPECT_EQ(lxi._XAOBS[0].outline.back().Y(), 0);
    EXPECT_EQ(lxi._XAOBS[1].outline.size(), 4u);  // already closed

    // The position is given in the drawing's coordinates even though NORMOBS has already shifted
    // the rooms; the shift shows in the written request.
    ASSERT_TRUE(lxi.ADDEXISTINGLUM(0, "1A", {-1, -1, 2.8}, 0, "", ""));
    // Rooms are addressed from 0, so with two rooms the index 2 is one past the end and the call
    // returns false.
    EXPECT_FALSE(lxi.ADDEXISTINGLUM(2, "9Z", {1, 1, 2.8}, 0, "", ""));  // no such room
    const std::string request = path("CAD-EXPORT.LXI");
    ASSERT_TRUE(lxi.WRITEFILE(request, 3.0, 0.5));
    app::OYINIFILE in(request);
    EXPECT_EQ(in.GETSTRINGVALUE("General", "Version"), "3.2");
    EXPECT_EQ(in.GETINTVALUE("General", "Rooms"), 2);
    // The first room's section carries no number; the second is ROOM2. A shortcut is joined to the
    // description with a bar.
    EXPECT_EQ(in.GETSTRINGVALUE("ROOM", "Name"), "Office|O1");
    EXPECT_EQ(in.GETSTRINGVALUE("ROOM2", "Name"), "Store");  // no shortcut: the description alone
    // The request counts angles from another axis: it holds the heading minus 90, so a heading of
    // 0 becomes -90. Reading adds the 90 again.
    EXPECT_EQ(in.GETFLOATVALUE("ROOM", "Lum1Rot3Angle"), -90);
    EXPECT_EQ(in.GETSTRINGVALUE("ROOM", "Lum1ID"), "LUMTYPE_1");
    // With neither schedule nor index given, the luminaire still gets a numbered type, and the ID
    // of that type is LXI_NIL.
    EXPECT_EQ(in.GETSTRINGVALUE("ROOM", "Lumtype1ID"), "LXI_NIL");
    OXGPOINT3D at;
    ASSERT_TRUE(at.FROMSTRING(in.GETSTRINGVALUE("ROOM", "Lum1Coordinate")));
    // The shift gives -1 + 3 = 2 and -1 + 2 = 1; the last argument of WRITEFILE is taken off the
    // height, 2.8 - 0.5 = 2.3.
    EXPECT_NEAR(at.X(), 2, 1e-9);
    EXPECT_NEAR(at.Y(), 1, 1e-9);
    EXPECT_NEAR(at.Z(), 2.3, 1e-9);

    // The answer's positions come back in the drawing's coordinates.
    ASSERT_TRUE(
        lxi.READFILE(answerFile("LUM1ID=T1\r\nLUM1Coordinate=2,1,2.3\r\nLum1Rotations=1\r\n"
                                "Lum1Rot1Axis=2\r\nLum1Rot1Angle=-90\r\n",
                                1)));
    ASSERT_EQ(lxi._XALUM.size(), 1u);
    // The offsets kept from NORMOBS are subtracted: 2 - 3 = -1 and 1 - 2 = -1. A fresh LXI2 would
    // not know them.
    EXPECT_NEAR(lxi._XALUM[0]->_XOPOINT.X(), -1, 1e-9);
    EXPECT_NEAR(lxi._XALUM[0]->_XOPOINT.Y(), -1, 1e-9);
    EXPECT_EQ(lxi._XALUM[0]->_XFROTATION, 0);
    // The answer was written without offsets, so finding them here shows that READFILE adds them
    // to the answer file itself.
    app::OYINIFILE answer(path("CAD-IMPORT.LXI"));
    EXPECT_EQ(answer.GETFLOATVALUE("General", "OffsetX"), 3);
    EXPECT_EQ(answer.GETFLOATVALUE("General", "OffsetY"), 2);
}

// The converter answers a turn about Z as rotations about Y, Z and X; for
// half the circle Y = X = 180 and Z = 180 - angle. The heading of the whole
// set comes back, as does a single turn about Z.
TEST_F(Lxi2Test, HeadingsComeBackUnchanged) {
    LXI2 lxi;
    std::string lums;
    const double headings[] = {0, 90, 135, 225, 270, 315};
    int n = 0;
    for (double h : headings) {
        const double phi = h - 90;  // as the request writes it
        // A direction in the half circle with negative cosine takes the form with the two half
        // turns. For heading 225, phi is 135 and Z becomes 45: the X axis turns to (0.71, 0.71),
        // the half turn about Y mirrors it to (-0.71, 0.71), which is 135 again, and 135 + 90 =
        // 225. The half turn about X leaves the X axis where it is.
        const bool back = std::cos(phi * M_PI / 180) < 0;
        const double y = back ? 180 : 0, z = back ? 180 - phi : phi, x = back ? 180 : 0;
        const std::string k = "LUM" + std::to_string(++n);
        lums += k + "ID=T1\r\n" + k + "Rotations=3\r\n" + k + "Rot1Axis=1\r\n" + k +
                "Rot1Angle=" + fmt::format("{:f}", y) + "\r\n" + k + "Rot2Axis=2\r\n" + k +
                "Rot2Angle=" + fmt::format("{:f}", z) + "\r\n" + k + "Rot3Axis=0\r\n" + k +
                "Rot3Angle=" + fmt::format("{:f}", x) + "\r\n";
    }
    // The same six headings follow as single turns, numbered on from 7 because n runs through both
    // loops.
    for (double h : headings) {
        const std::string k = "LUM" + std::to_string(++n);
        lums += k + "ID=T1\r\n" + k + "Rotations=1\r\n" + k + "Rot1Axis=2\r\n" + k +
                "Rot1Angle=" + fmt::format("{:f}", h - 90) + "\r\n";
    }
    ASSERT_TRUE(lxi.READFILE(answerFile(lums, n)));
    ASSERT_EQ(lxi._XALUM.size(), 12u);
    // Entries 0 to 5 and 6 to 11 must give the same six headings, hence i % 6. The last one has to
    // come back as 315 and not as the equal angle -45. The tolerance leaves room for angles
    // written with six decimals.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(lxi._XALUM[i]->_XFROTATION, headings[i % 6], 1e-3) << i;
}

// A luminaire tilted about Y and then turned about Z heads where its X axis
// points in the plan.
TEST_F(Lxi2Test, TiltedLuminaireHeadsAlongItsAxisInThePlan) {
    LXI2 lxi;
    // The order of the two turns matters: the later one acts in the frame already tilted by the
    // earlier. The turn of 60 gives (0.5, 0.866) and the tilt shortens X to 0.433, so the plan
    // angle is 63.435. Turning about the fixed vertical after the tilt would give 60 and a heading
    // of 150.
    const std::string lums =
        "LUM1ID=T1\r\nLUM1Rotations=2\r\nLUM1Rot1Axis=1\r\nLUM1Rot1Angle=30\r\n"
        "LUM1Rot2Axis=2\r\nLUM1Rot2Angle=60\r\n";
    ASSERT_TRUE(lxi.READFILE(answerFile(lums, 1)));
    ASSERT_EQ(lxi._XALUM.size(), 1u);
    // atan2(sin 60, cos 60 * cos 30) + 90
    EXPECT_NEAR(lxi._XALUM[0]->_XFROTATION, 153.435, 1e-3);
}

// A type without photometry is a unit cube; the records hold its sizes
// divided by 2.54 outside the US edition only, the size texts as they came.
TEST_F(Lxi2Test, SizesAreDividedInchWiseOutsideTheUsEditionOnly) {
    for (const bool us : {false, true}) {
        SCOPED_TRACE(us ? "US" : "DE");
        setup_->_XLUS = us;
        LXI2 lxi;
        // The answer's own 0.6 x 1.2 does not reach the record, because the type names no
        // photometric file and the default size of 1 replaces it.
        ASSERT_TRUE(lxi.READFILE(answerFile("LUM1ID=T1\r\nLUM1Coordinate=0,0,0\r\n", 1)));
        ASSERT_EQ(lxi._XALUM.size(), 1u);
        const auto& lum = *lxi._XALUM[0];
        // Outside the US edition 1 / 2.54 is about 0.3937. The length and width texts are not
        // divided and read 1.00 in both editions.
        const double size = us ? 1 : 1 / 2.54;
        EXPECT_NEAR(lum._XFLENGTH, size, 1e-9);
        EXPECT_NEAR(lum._XFWIDTH, size, 1e-9);
        EXPECT_NEAR(lum._XFDEPTH, size, 1e-9);
        EXPECT_EQ(lum._XCLENGTH, "1.00");
        EXPECT_EQ(lum._XCWIDTH, "1.00");
    }
    // The last pass leaves the US edition switched on, so the setting is put back.
    setup_->_XLUS = false;
}

TEST_F(Lxi2Test, TypesBySchedulesAndAPlainScheduleNameOnly) {
    writeText(ies("SCHED1.vsc"), "schedule");
    // Seen from the IES folder, "../x" leads to this existing file. The schedule is therefore
    // turned down for its name and not because the file is missing.
    writeText(master() + "/x.vsc", "outside the IES folder");
    LXI2 lxi;
    lxi.SETOBS({room("R", "", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}})});
    const struct {
        const char* lumsched;
        const char* index;
        const char* type;
    } cases[] = {
        {"SCHED1", "7", "LUMTYPE_1"}, {"SCHED1", "7", "LUMTYPE_1"}, {"", "", "LUMTYPE_2"},
        {"", "", "LUMTYPE_2"},        {"../x", "3", "LUMTYPE_2"},   {"MISSING", "4", "LUMTYPE_2"},
    };
    // Luminaires with the same usable schedule and index share a type. An empty, refused or
    // missing schedule counts as none, and its index is ignored: "../x" with 3 and "MISSING" with
    // 4 both land in the type of the luminaires without a schedule.
    for (const auto& c : cases) ASSERT_TRUE(lxi.ADDEXISTINGLUM(0, "H", {1, 1, 0}, 90, c.lumsched, c.index));
    ASSERT_TRUE(lxi.WRITEFILE(path("CAD-EXPORT.LXI"), 3.0));
    const auto& r = lxi._XAOBS[0];
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(r.lums[i]->_XCCALCLUMTYPE, cases[i].type) << i;
    ASSERT_EQ(r.types.size(), 2u);
    EXPECT_EQ(r.types[0]._XCID, "7");
    // The schedule is handed over as a copy in the exchange folder, with MVLT_ in front of its
    // name; the type holds the full path of that copy.
    EXPECT_EQ(r.types[0]._XCSCHEDULE, (fs::exchangeFolder() / "MVLT_SCHED1.vsc").string());
    EXPECT_EQ(readText(r.types[0]._XCSCHEDULE), "schedule");
    EXPECT_EQ(r.types[1]._XCID, "LXI_NIL");
    EXPECT_EQ(r.types[1]._XCSCHEDULE, "");
    EXPECT_FALSE(xfs::exists(fs::exchangeFolder() / "MVLT_../x.vsc"));
    // A backslash counts as a folder separator here too, whatever the platform; the empty result
    // means that no schedule is passed on.
    EXPECT_EQ(lighting::lxiRequestSchedule("..\\x"), "");
}

TEST_F(Lxi2Test, ScheduleIsKeptUnderABracedGuidAndTheEraseList) {
    writeText((fs::exchangeFolder() / "SCHEDULE.VSC").string(), "answer schedule");
    xfs::create_directories(ies(""));
    LXI2 lxi;
    ASSERT_TRUE(lxi.SAVESCHEDULE());
    // The pattern wants upper case digits and the marks of a random GUID: a 4 at the start of the
    // third group and 8, 9, A or B at the start of the fourth.
    EXPECT_TRUE(std::regex_match(
        lxi._XCSCHEDULE, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})")))
        << lxi._XCSCHEDULE;
    EXPECT_EQ(readText(ies(lxi._XCSCHEDULE + ".VSC")), "answer schedule");
    LXI2 other;
    // Saving again from the same answer schedule draws a new GUID, so the copy of an earlier
    // import is not overwritten.
    EXPECT_TRUE(other.SAVESCHEDULE());
    EXPECT_NE(other._XCSCHEDULE, lxi._XCSCHEDULE);

    const std::string erase = (fs::exchangeFolder() / "OXOBJECTSYNC.DAT").string();
    lxi._XAHANDLES = {"1A", "2B"};
    ASSERT_TRUE(lxi.GETDELETED(true));
    app::OYINIFILE kept(erase);
    EXPECT_EQ(kept.GETINTVALUE("ERASE", "HowMany"), 2);
    EXPECT_EQ(kept.GETSTRINGVALUE("ERASE", "Item2"), "2B");
    // The handles are filled in again so that the count of 0 below can only come from the false
    // argument and not from an empty list.
    lxi._XAHANDLES = {"1A", "2B"};
    ASSERT_TRUE(lxi.GETDELETED(false));
    app::OYINIFILE none(erase);
    // The default of -1 separates a written 0 from a missing entry. Item1 has to be gone as well,
    // or handles of the previous list would linger in the file.
    EXPECT_EQ(none.GETINTVALUE("ERASE", "HowMany", -1), 0);
    EXPECT_EQ(none.GETSTRINGVALUE("ERASE", "Item1"), "");
}

// A link planted under the copy's name in the exchange folder, by another
// user or leading out of the folder, is not followed: no copy is named and
// the file it leads to stays as it was.
TEST_F(Lxi2Test, ALinkPlantedUnderTheScheduleCopyIsNotFollowed) {
    writeText(ies("SCHED1.vsc"), "schedule");
    tamo::testsupport::TempFolder outside("lxiout");
    const std::string victim = (outside.path() / "victim.txt").string();
    writeText(victim, "not yours");
    const auto copy = fs::exchangeFolder() / "MVLT_SCHED1.vsc";
    // create_symlink fails when the name is taken, so a copy left from an earlier run has to go
    // first.
    xfs::remove(copy);
    xfs::create_symlink(victim, copy);
    EXPECT_EQ(lighting::lxiRequestSchedule("SCHED1"), "");
    EXPECT_EQ(readText(victim), "not yours");
    // Removes the link itself, not the file it leads to, so the shared exchange folder is left
    // without it.
    xfs::remove(copy);
}

}  // namespace exchange_test

namespace exchange_test {

namespace {
// A program standing in for an outside one: writes its arguments to a file.
void argumentRecorder(const std::string& program, const std::string& record) {
    xfs::create_directories(xfs::path(program).parent_path());
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before it is made executable and started. It prints one argument per line, which lets a test
    // see how many were passed.
    std::ofstream(program) << ("#!/bin/sh\nprintf '%s\\n' \"$@\" > " + testsupport::shellWord(record) + "\n");
    xfs::permissions(program, xfs::perms::owner_all);
}
}  // namespace

// Gives each test its own registry store and puts a folder with a recording xdg-open at the front
// of PATH, so that opening a web page ends in opened.txt and starts no browser. Both are settings
// of the whole process, which is why TearDown has to put them back.
class Lxi2InstallTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        registry::setStorePath(dir_ / "registry.txt");
        // getenv gives null for an unset variable, which a string must not be built from. The
        // value is copied because setenv may invalidate the pointer.
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        argumentRecorder(path("bin/xdg-open"), path("opened.txt"));
        ::setenv("PATH", (path("bin") + ":" + oldPath_).c_str(), 1);
        gui::test::reset();
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        registry::setStorePath({});
        gui::test::reset();
        ExchangeTest::TearDown();
    }
    // Waits for the started stand-in's record.
    std::string recorded(const std::string& name) const {
        // The program runs on its own, so its record appears some time after the call. The wait
        // ends after about 200 x 10 ms = 2 seconds if nothing comes.
        for (int i = 0; i < 200 && !xfs::exists(path(name)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The shell creates the record when it opens the redirection, before printf has written to
        // it; the short pause covers that gap.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return readText(path(name));
    }
    std::string oldPath_;
};

TEST_F(Lxi2InstallTest, NotInstalledAsksAndOpensTheDownloadPage) {
    app::OYINIFILE(setup_->CINIFILE()).SETSTRINGVALUE("LUXOMA", "DOWNLOADURL", "https://luxoma.example/get");
    LXI2 lxi;
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(lxi.CHECKLUXOMA());
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find(
                  "Unable to find the required version of Luxoma Pro.\r\nRegistry key not found\r\n"
                  "You can download the software from this location:\r\nhttps://luxoma.example/get\r\n"
                  "Do you want to go to this web-page now ?"),
              std::string::npos)
        << gui::test::shownBoxes()[0].text;
    EXPECT_FALSE(xfs::exists(fs::exchangeFolder() / "oxWeb.URL"));

    // A key without program: Yes writes the shortcut and opens the address.
    const char* key = "Software\\Brightmoor\\Luxoma\\Programs";
    registry::createKey(registry::HKEY_LOCAL_MACHINE, key, "");
    const std::string install = path("Luxoma");
    // REG_SZ data includes its terminating zero, so it is added here; the message below has to
    // show the path without it.
    registry::setValue(registry::HKEY_LOCAL_MACHINE, key, "InstallPath", registry::REG_SZ, install + '\0');
    gui::test::queueAnswer(gui::IDYES);
    // Yes opens the page but installs nothing, so the check still returns false.
    EXPECT_FALSE(lxi.CHECKLUXOMA());
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_NE(gui::test::shownBoxes()[1].text.find("Executable " + install + "\\Program\\LuxomaMain.exe not found"),
              std::string::npos);
    EXPECT_EQ(app::OYINIFILE((fs::exchangeFolder() / "oxWeb.URL").string()).GETSTRINGVALUE("InternetShortCut", "URL"),
              "https://luxoma.example/get");
    EXPECT_EQ(recorded("opened.txt"), "https://luxoma.example/get\n");

    // Installed: no question.
    writeText(install + "/Program/LuxomaMain.exe", "");
    EXPECT_TRUE(lxi.CHECKLUXOMA());
    // The list of boxes grows through the whole test; a count still at 2 shows that the third
    // check asked nothing.
    EXPECT_EQ(gui::test::shownBoxes().size(), 2u);
}

TEST_F(Lxi2InstallTest, ConverterStartRemovesTheEarlierAnswer) {
    // The server binaries below a program folder of this test.
    app::OYINIFILE(app::OYSETUP::startupFile()).SETSTRINGVALUE(setup_->directorySection(), "BIN", path("prog"));
    // The BIN entry was changed in the startup file, so the setup has to read it again before
    // CBIN25 gives the new folder.
    setup_->SETUP();
    const std::string bin = setup_->CBIN25();
    // rfind with position 0 tests for a prefix. The test stops here if the folder lies elsewhere,
    // before the next line could write its script over a program outside the test's folder.
    ASSERT_EQ(bin.rfind(dir_.string(), 0), 0u) << bin;
    argumentRecorder(bin + "/LUXOMAVLT", path("converter.txt"));
    const std::string request = (fs::exchangeFolder() / "CAD-EXPORT.LXI").string();
    writeText((fs::exchangeFolder() / "CAD-IMPORT.LXI").string(), "stale answer");
    LXI2 lxi;
    ASSERT_TRUE(lxi.STARTCONVERTER(request));
    // The recording script writes no answer of its own, so a missing file means that the old one
    // was deleted. Otherwise a failed conversion would leave the old answer to be read as the new
    // one.
    EXPECT_FALSE(xfs::exists(fs::exchangeFolder() / "CAD-IMPORT.LXI"));
    EXPECT_EQ(recorded("converter.txt"), request + "\n");
}

// The counts of an answer (rooms, types, luminaires; one room or several)
// end at the first missing entry with a message naming file and entry; a
// huge count in a few bytes ends at once.
TEST_F(Lxi2Test, CountsBeyondTheEntriesEndTheListWithAMessage) {
    struct Case {
        const char* name;
        std::string text;
        bool several;  // read as the answer of several rooms
        std::size_t lums;
        const char* missing;
    };
    const std::string type = "LumTypes=1\r\nLumType1ID=T1\r\nLumType1GeomType=0\r\n";
    // The expected counts show that entries before the gap are kept and those after it are not
    // looked for: with LUM1ID and LUM3ID present, reading stops at LUM2ID and gives one luminaire.
    // The two cases about types have no Lums entry and so give none.
    const std::vector<Case> cases = {
        {"rooms", "[General]\r\nRooms=2000000000\r\n[ROOM]\r\n" + type + "Lums=1\r\nLUM1ID=T1\r\n", true, 1, "[ROOM2]"},
        {"luminaires", "[General]\r\nRooms=1\r\n[ROOM]\r\n" + type + "Lums=100000\r\nLUM1ID=T1\r\n", true, 1,
         "[ROOM] LUM2ID"},
        {"types", "[General]\r\nRooms=1\r\n[ROOM]\r\nLumTypes=2000000000\r\nLumType1ID=T1\r\n", true, 0,
         "[ROOM] LUMTYPE2ID"},
        {"one room, luminaires", "[ROOM]\r\n" + type + "Lums=100000\r\nLUM1ID=T1\r\nLUM3ID=T1\r\n", false, 1,
         "[ROOM] LUM2ID"},
        {"one room, types", "[ROOM]\r\nLumTypes=2000000000\r\nLUM1ID=T1\r\n", false, 0, "[ROOM] LUMTYPE1ID"},
    };
    for (const Case& c : cases) {
        const std::string file = path("CAD-IMPORT.LXI");
        writeText(file, c.text);
        // The boxes of the previous case are cleared so that the count of one below belongs to
        // this case alone.
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::queueAnswer(gui::IDOK);
        std::size_t read = 0;
        if (c.several) {
            LXI2 lxi;
            // A list cut short is still a successful read; only the message box tells of the gap.
            ASSERT_TRUE(lxi.READFILE(file)) << c.name;
            read = lxi._XALUM.size();
        } else {
            lighting::LXI lxi;
            ASSERT_TRUE(lxi.READFILE(file, 0, 0)) << c.name;
            read = lxi._XALUM.size();
        }
        EXPECT_EQ(read, c.lums) << c.name;
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u) << c.name;
        EXPECT_NE(gui::test::shownBoxes()[0].text.find(file + ": " + c.missing), std::string::npos)
            << c.name << ": " << gui::test::shownBoxes()[0].text;
    }
}

}  // namespace exchange_test
