// The DIALux room file: the room and its luminaires out, the planned
// luminaires back.
#include <gtest/gtest.h>

#include "app/values/oydefaults.h"
#include "lighting/dialuxstf.h"
#include "lighting/tests/exchangefixture.h"
#include "platform/profile/profile.h"
#include "testsupport/faultloop.h"

namespace exchange_test {

using namespace tamo::lighting;

// Takes the DIALux room file through export and import and compares the file's text, single keys
// and the luminaires read back. Export moves the outline so that it starts at the origin and
// stores the shift in the defaults under the room's name; import looks it up by that name and
// subtracts it. Room and luminaires can be written in two calls, or DIALUXEXPORTLUMS can collect
// its entries in a list that DIALUXEXPORT then writes together with the room. The tests with
// failing disks use the second way and expect the old file to survive whole.
class StfTest : public ExchangeTest {
protected:
    std::string stf() const { return path("Buero.STF"); }
    std::string key(const std::string& section, const std::string& name) const {
        // The fallback text tells a missing key from one that is present but empty.
        return profile::getString(stf(), section, name, "(none)");
    }
    void storeShift(const std::string& room, double x, double y) {
        // Plays the part of an earlier export: the keys have the form under which DIALUXEXPORT
        // leaves its shift, as the new-file test checks.
        setup_->_XODEFAULTS->SETDEFAULT("DLX_" + room + "_OFFSET_X", Value(x));
        setup_->_XODEFAULTS->SETDEFAULT("DLX_" + room + "_OFFSET_Y", Value(y));
    }
};

TEST_F(StfTest, NewFileHoldsRoomAndLuminairesInOrder) {
    OUTLINE normalised;
    double shiftX = 0, shiftY = 0;
    // The shift is the smallest coordinate with its sign turned: x from -2 gives 2, y from -1
    // gives 1. The corner 4, 3.5 becomes 6, 4.5, which is Point3 in the file.
    ASSERT_TRUE(DIALUXNORMPOINTS({{-2, -1}, {4, -1}, {4, 3.5}, {-2, 3.5}}, normalised, shiftX, shiftY));
    EXPECT_EQ(shiftX, 2);
    EXPECT_EQ(shiftY, 1);
    // What the outline held before is replaced.
    OUTLINE reused = {{9, 9}};
    ASSERT_TRUE(DIALUXNORMPOINTS({{-2, -1}, {4, -1}, {4, 3.5}, {-2, 3.5}}, reused, shiftX, shiftY));
    EXPECT_EQ(reused, normalised);
    const auto points = POINTS2STRING(normalised);
    ASSERT_TRUE(DIALUXEXPORT(stf(), "Buero 1", points, shiftX, shiftY, "2.8", false));

    OXIDATAIPC objects;
    // The shift applies to x and y only: 1.5, 0.25 becomes 3.5 1.25, while the height 2.5 stays.
    objects.ADDOBJECT(luminaireSymbol("1.5,0.25,2.5", "30", "PANEL"));
    // Not a luminaire, so it is left out and must not use up a number: Lum1 to Lum3 run without a
    // gap.
    objects.ADDOBJECT(route("1,1,3"));
    objects.ADDOBJECT(luminaireSymbol("0.125,0,2.6", "", ""));
    // An empty position counts as 0, 0, 0 and lands on the shift itself, "2 1 0". An empty
    // rotation, as in the symbol before, leaves the third place of Lum2.Rot blank after the space.
    objects.ADDOBJECT(luminaireSymbol("", "90", ""));
    ASSERT_TRUE(DIALUXEXPORTLUMS(stf(), objects, shiftX, shiftY));

    EXPECT_EQ(readText(stf()),
              "[Version]\r\nSTFF=1.00\r\nProgname=tamoCAD\r\nProgvers=4.3 Build 17\r\nSimple=1\r\nCoords=0\r\n"
              "[Project]\r\nName=PROJ1\r\nNrRooms=1\r\nRoom1=Room1\r\n"
              "[Room1]\r\nName=Buero 1\r\nNrPoints=4\r\nPoint1=0 0\r\nPoint2=6 0\r\nPoint3=6 4.5\r\nPoint4=0 4.5\r\n"
              "Height=2.8\r\n"
              "Lum1=LUMINAIRE.L1\r\nLum1.Pos=3.5 1.25 2.5\r\nLum1.Rot=0.0 0.0 30\r\n"
              "Lum2=LUMINAIRE.L1\r\nLum2.Pos=2.125 1 2.6\r\nLum2.Rot=0.0 0.0 \r\n"
              "Lum3=LUMINAIRE.L1\r\nLum3.Pos=2 1 0\r\nLum3.Rot=0.0 0.0 90\r\n"
              "NrLums=3\r\n");
    // Kept under the room's name, so that a later import can undo the shift.
    EXPECT_EQ(setup_->_XODEFAULTS->GETDEFAULT("DLX_Buero 1_OFFSET_X", Value()).numberOr(-1), 2);
    EXPECT_EQ(setup_->_XODEFAULTS->GETDEFAULT("DLX_Buero 1_OFFSET_Y", Value()).numberOr(-1), 1);
}

TEST_F(StfTest, NumberTexts) {
    // Six decimals at most, with trailing zeros cut: 0.1234567 rounds to 0.123457 and 1.0000004 to
    // 1. A negative value that rounds to nothing must lose its sign too, giving "0" and not "-0".
    for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{{135, "135"},
                                                                                 {2.5, "2.5"},
                                                                                 {-0.25, "-0.25"},
                                                                                 {1.0000004, "1"},
                                                                                 {0.1234567, "0.123457"},
                                                                                 {-0.0000001, "0"}})
        EXPECT_EQ(stfNumber(value), text) << value;
}

TEST_F(StfTest, ExportWithoutLuminairesWritesNrLumsZero) {
    // There is no file yet; the call creates it and writes the count for an empty list as well.
    ASSERT_TRUE(DIALUXEXPORTLUMS(stf(), OXIDATAIPC(), 0, 0));
    EXPECT_EQ(key("Room1", "NrLums"), "0");
}

// A file DIALux has written back: the rewrite reads it first, which leaves
// only the z rotations in it, and keeps the height set there.
TEST_F(StfTest, RewriteKeepsHeightUnlessForced) {
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force);
        // Written anew in each pass, since the export changes the file. The section names are in
        // capitals, while the checks ask for "Room1": sections are found regardless of case.
        writeText(stf(),
                  "[VERSION]\r\nProgvers=3.0\r\n[PROJECT]\r\nRoom1=Room1\r\n[ROOM1]\r\nName=Alt\r\nHeight=3.1\r\n"
                  "Lum1=L1\r\nLum1.Pos=1 1 2\r\nLum1.Rot=180.0 0.0 135.0\r\n"
                  "[L1]\r\nManufacturer=M\r\nOrderNr=O\r\nName=N\r\nLoad=1\r\nBox=0.1 0.1 0.1\r\nShape=0\r\n");
        ASSERT_TRUE(DIALUXEXPORT(stf(), "Buero", {"0 0", "1 0", "1 1"}, 0, 0, "2.8", force));
        EXPECT_EQ(key("Room1", "Height"), force ? "2.8" : "3.1");
        EXPECT_EQ(key("Room1", "Name"), "Buero");
        EXPECT_EQ(key("Room1", "NrPoints"), "3");
        // The x turn of 180 is dropped and 135.0 takes the short number form, although this export
        // was given no luminaires.
        EXPECT_EQ(key("Room1", "Lum1.Rot"), "0.0 0.0 135");
    }
}

// Two luminaires of type L1 and one of type L2, as DIALux writes them.
std::string plannedRoom(const std::string& progvers, const std::string& nrLums = {}) {
    // The room's section is named "Raum A", so the reader has to follow Room1 in [Project] to find
    // it.
    std::string text = "[Version]\r\nProgvers=" + progvers +
                       "\r\n[Project]\r\nRoom1=Raum A\r\n[Raum A]\r\nName=Buero\r\n"
                       "Lum1=L1\r\nLum1.Pos=3.5 2 2.8\r\nLum1.Rot=180.0 0.0 135.0\r\n"
                       "Lum2=L2\r\nLum2.Pos=1 1 2.5\r\nLum2.Rot=0.0 0.0 90\r\n"
                       "Lum3=L1\r\nLum3.Pos=4 4 2.8\r\nLum3.Rot=0 0 0\r\n";
    // Has to come before the type sections are added, while the room's section is still the last
    // one; later the key would land in [L2].
    if (!nrLums.empty()) text += "NrLums=" + nrLums + "\r\n";
    // The literals are split after \xB7 because a hex escape takes in all hex digits that follow,
    // and the "A" or "4" would become part of it. L2 has no description and a box of two numbers
    // on purpose.
    return text +
           "[L1]\r\nManufacturer=Leuchte\xB7"
           "A\r\nOrderNr=123\xB7"
           "4\r\nName=Panel\r\nDescription=Panel \xB7 600\r\nLoad=36\r\nBox=0.6 1.2 0.1\r\nShape=0\r\n"
           "[L2]\r\nManufacturer=Lumen\r\nOrderNr=D1\r\nName=Down\r\nLoad=18.5\r\nBox=0.2 0.2\r\nShape=1\r\n";
}

TEST_F(StfTest, ImportGivesLuminairesInOutlineCoordinates) {
    // The room is found under the name given to the import, so the shift must be stored before
    // that call. With 1 and 0.5 the position 3.5, 2 becomes 2.5, 1.5.
    storeShift("Buero", 1, 0.5);
    writeText(stf(), plannedRoom("3.0"));
    std::vector<DIALUXSYMPTR> lums;
    ASSERT_TRUE(DIALUXIMPORT(stf(), lums, "Buero"));
    ASSERT_EQ(lums.size(), 3u);

    const auto& a = *lums[0];
    EXPECT_DOUBLE_EQ(a._XOPOINT.X(), 2.5);
    EXPECT_DOUBLE_EQ(a._XOPOINT.Y(), 1.5);
    // Half the luminaire's depth is added to the height: 2.8 + 0.1 / 2 = 2.85. The second
    // luminaire takes over the depth 0.1, so its 2.5 becomes 2.55.
    EXPECT_DOUBLE_EQ(a._XOPOINT.Z(), 2.85);
    // The z angle less 90 degrees: 135 gives 45, 90 gives 0 and 0 gives -90. The x turn of 180
    // plays no part.
    EXPECT_DOUBLE_EQ(a._XFROTATION, 45);
    // The middle dot is taken out and nothing put in its place, so the long description keeps both
    // blanks around it.
    EXPECT_EQ(a._XCMAN, "LeuchteA");
    EXPECT_EQ(a._XCORDERNR, "1234");
    EXPECT_EQ(a._XCNAME, "Panel");
    // The short description is the Name key; the long one comes from Description.
    EXPECT_EQ(a._XCDESCR, "Panel");
    EXPECT_EQ(a._XCLONGDESCR, "Panel  600");
    EXPECT_DOUBLE_EQ(a._XFLOAD, 36);
    EXPECT_DOUBLE_EQ(a._XFWIDTH, 0.6);
    EXPECT_DOUBLE_EQ(a._XFLENGTH, 1.2);
    EXPECT_DOUBLE_EQ(a._XFDEPTH, 0.1);
    EXPECT_EQ(a._XISHAPE, 0);

    // A box that is not three numbers keeps the sizes of the luminaire before.
    const auto& b = *lums[1];
    // Without a Description the name serves as the long text.
    EXPECT_EQ(b._XCLONGDESCR, "Down");
    EXPECT_DOUBLE_EQ(b._XFLOAD, 18.5);
    EXPECT_DOUBLE_EQ(b._XFWIDTH, 0.6);
    EXPECT_DOUBLE_EQ(b._XFLENGTH, 1.2);
    EXPECT_DOUBLE_EQ(b._XFDEPTH, 0.1);
    EXPECT_DOUBLE_EQ(b._XOPOINT.Z(), 2.55);
    EXPECT_DOUBLE_EQ(b._XFROTATION, 0);
    EXPECT_EQ(b._XISHAPE, 1);

    EXPECT_DOUBLE_EQ(lums[2]->_XFROTATION, -90);
    // Only the rotation about z is written back.
    EXPECT_EQ(profile::getString(stf(), "Raum A", "Lum1.Rot", ""), "0.0 0.0 135");
    // The file keeps the z angle as DIALux counts it. The 90 degrees come off only in the
    // luminaires handed back, so a second import gives the same angles.
    EXPECT_EQ(profile::getString(stf(), "Raum A", "Lum2.Rot", ""), "0.0 0.0 90");
    EXPECT_EQ(profile::getString(stf(), "Raum A", "Lum3.Rot", ""), "0.0 0.0 0");
}

TEST_F(StfTest, ImportCountsLuminairesByVersion) {
    struct Case {
        const char* progvers;
        const char* nrLums;
        bool ok;
        std::size_t count;
    };
    // From version 2 the Lum keys are counted and NrLums is ignored: "2" with NrLums=1 still gives
    // 3. Version 1.0 relies on NrLums: none or 0 fails, 2 reads the first two, and 4 fails because
    // there is no Lum4. For the empty version both ways give 3.
    for (const Case& c :
         {Case{"3.0", "", true, 3}, Case{"2", "1", true, 3}, Case{"1.0", "", false, 0}, Case{"1.0", "2", true, 2},
          Case{"1.0", "0", false, 0}, Case{"1.0", "4", false, 0}, Case{"", "3", true, 3}}) {
        SCOPED_TRACE(std::string(c.progvers) + "/" + c.nrLums);
        writeText(stf(), plannedRoom(c.progvers, c.nrLums));
        std::vector<DIALUXSYMPTR> lums;
        EXPECT_EQ(DIALUXIMPORT(stf(), lums, "Buero"), c.ok);
        // What the list holds after a failure is left open.
        if (c.ok) {
            EXPECT_EQ(lums.size(), c.count);
        }
    }
}

TEST_F(StfTest, ImportFailsOnAMissingRequiredKey) {
    struct Case {
        const char* line;
        bool ok;
    };
    // Most of these lines belong to the second luminaire or its type, so one incomplete luminaire
    // fails the whole import although the first is sound. Box must be present, even though its two
    // numbers are accepted as they are. Only the description may be missing.
    for (const Case& c :
         {Case{"Manufacturer=Lumen", false}, Case{"OrderNr=D1", false}, Case{"Name=Down", false},
          Case{"Load=18.5", false}, Case{"Box=0.2 0.2", false}, Case{"Shape=1", false}, Case{"Lum2.Pos=1 1 2.5", false},
          Case{"Lum2.Rot=0.0 0.0 90", false}, Case{"Lum1=L1", false}, Case{"Description=Panel \xB7 600", true}}) {
        SCOPED_TRACE(c.line);
        std::string text = plannedRoom("3.0");
        // Searching with the line break ties the match to the end of a line, and erasing two
        // characters more takes the break away with it.
        const auto at = text.find(std::string(c.line) + "\r\n");
        ASSERT_NE(at, std::string::npos);
        text.erase(at, std::string(c.line).size() + 2);
        writeText(stf(), text);
        std::vector<DIALUXSYMPTR> lums;
        EXPECT_EQ(DIALUXIMPORT(stf(), lums, "Buero"), c.ok);
    }
    std::vector<DIALUXSYMPTR> none;
    // A room without luminaires is a failed import, not an empty success; so is a file that does
    // not exist.
    writeText(stf(), "[Version]\r\nProgvers=3.0\r\n[Room1]\r\nName=Leer\r\n");
    EXPECT_FALSE(DIALUXIMPORT(stf(), none, "Leer"));
    EXPECT_FALSE(DIALUXIMPORT(path("missing.STF"), none, "Leer"));
}

TEST_F(StfTest, TextHelpers) {
    // The nines show that a text with too few numbers leaves all three sizes alone. DIALUXIMPORT
    // depends on this when a short box keeps the sizes of the luminaire before.
    double w = 9, l = 9, d = 9;
    EXPECT_FALSE(STR2BOX("0.6 1.2", w, l, d));
    EXPECT_EQ(w, 9);
    // Leading and doubled blanks do not count as empty numbers.
    EXPECT_TRUE(STR2BOX(" 0.6  1.2 0.1", w, l, d));
    EXPECT_EQ(std::vector<double>({w, l, d}), std::vector<double>({0.6, 1.2, 0.1}));
    const auto p = STR2POINT("3.5 2 2.8");
    EXPECT_EQ(std::vector<double>({p.X(), p.Y(), p.Z()}), std::vector<double>({3.5, 2, 2.8}));
    EXPECT_DOUBLE_EQ(STR2ZROT("180.0 0.0 135.0"), 45);
    // Here the middle dot is the two bytes of UTF-8, and both must go; one left over would make
    // the text invalid.
    EXPECT_EQ(DIALUXFIXCHAR("Leuchte\xC2\xB7"
                            "A\xC2\xB7"),
              "LeuchteA");
    // Other characters beyond ASCII stay, so the function does not simply strip high bytes.
    EXPECT_EQ(DIALUXFIXCHAR("Stra\xC3\x9F"
                            "e"),
              "Stra\xC3\x9F"
              "e");
}

// Each write of an update of a DIALux file fails in turn, as a disk that
// fills there and as one I/O error: the file stays as it was (never the room
// new and its luminaires old), nothing is left beside it, the export answers
// a failure and the box its dialog shows names the file and why.
// A file that holds luminaires already: their rotations are rewritten in the
// same one write as the room, so a write failing at any call leaves the file
// wholly as it was, never with the rotations turned and the room old.
TEST_F(StfTest, AnUpdateTurnsTheRotationsInItsOneWrite) {
    // A folder of its own, so that anything found beside the room file comes from the write under
    // test.
    const xfs::path folder = path("stf");
    xfs::create_directories(folder);
    const std::string file = (folder / "Buero.STF").string();
    // With Progvers=1 the reader goes by NrLums, which has to agree with the three luminaires
    // added below. Three rotations to rewrite would show up as several writes if they were not
    // gathered.
    std::string text = "[Version]\r\nProgvers=1\r\n[Room1]\r\nName=Alt\r\nNrLums=3\r\n";
    for (const char* n : {"1", "2", "3"})
        text += std::string("Lum") + n + "=L1\r\nLum" + n + ".Pos=1 1 2\r\nLum" + n + ".Rot=180.0 0.0 135.0\r\n";
    text += "[L1]\r\nManufacturer=M\r\nOrderNr=O\r\nName=N\r\nLoad=1\r\nBox=0.1 0.1 0.1\r\nShape=0\r\n";
    writeText(file, text);
    OXIDATAIPC objects;
    objects.ADDOBJECT(luminaireSymbol("1.5,0.25,2.5", "30", "PANEL"));
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(folder.string(), error, onwards, [&] {
            // New in each run, since the call fills it. Given this list, DIALUXEXPORTLUMS leaves
            // the writing of its entries to DIALUXEXPORT, so the order is fixed: luminaires first,
            // then the room with the list.
            std::vector<profile::Entry> lums;
            const bool ok = DIALUXEXPORTLUMS(file, objects, 1, 2, &lums) &&
                            DIALUXEXPORT(file, "Buero 1", {"0 0", "6 0", "6 4.5"}, 1, 2, "2.8", false, lums);
            return testsupport::RunAnswer{ok, ok ? std::string() : testsupport::notSavedBox(file)};
        });
        testsupport::printFaultLoop("DIALux update over luminaires", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Makes sure the loop really had calls to fail; without this, a run that met no fault
        // would pass unnoticed.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
    std::vector<profile::Entry> lums;
    // The same two calls without faults. The loop has left the file as it was, so the old
    // rotations are still there to be turned.
    ASSERT_TRUE(DIALUXEXPORTLUMS(file, objects, 1, 2, &lums));
    ASSERT_TRUE(DIALUXEXPORT(file, "Buero 1", {"0 0", "6 0", "6 4.5"}, 1, 2, "2.8", false, lums));
    // One luminaire was exported, so Lum3 is an old entry: it stays, with its rotation rewritten.
    // Lum1 instead takes the new object's 30 degrees.
    EXPECT_EQ(profile::getString(file, "Room1", "Lum3.Rot", ""), "0.0 0.0 135");
    EXPECT_EQ(profile::getString(file, "Room1", "Lum1.Rot", ""), "0.0 0.0 30");
}

// The reader's rewrite on a failing disk: all rotations in one replacement,
// the file as it was when it fails, and the answer false with `notSaved` set.
TEST_F(StfTest, TheRotationRewriteFailsWhole) {
    const xfs::path folder = path("stf");
    xfs::create_directories(folder);
    const std::string file = (folder / "Buero.STF").string();
    writeText(file,
              "[Version]\r\nProgvers=1\r\n[Room1]\r\nNrLums=2\r\nLum1=L1\r\nLum1.Pos=1 1 2\r\n"
              "Lum1.Rot=180.0 0.0 135.0\r\nLum2=L1\r\nLum2.Pos=2 1 2\r\nLum2.Rot=0 0 90\r\n"
              "[L1]\r\nManufacturer=M\r\nOrderNr=O\r\nName=N\r\nLoad=1\r\nBox=0.1 0.1 0.1\r\nShape=0\r\n");
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(folder.string(), error, onwards, [&] {
            std::vector<DIALUXSYMPTR> lums;
            // Starts as true, so the import has to clear it when it succeeds. The room itself is
            // readable, which leaves the write as the one reason to fail, and the flag must be the
            // opposite of the answer.
            bool notSaved = true;
            const bool ok = DIALUXIMPORT(file, lums, "Buero", &notSaved);
            EXPECT_EQ(notSaved, !ok);
            // The luminaires are read before the rewrite, so the list is full even when the file
            // could not be saved.
            EXPECT_EQ(lums.size(), 2u);
            return testsupport::RunAnswer{ok, ok ? std::string() : testsupport::notSavedBox(file)};
        });
        testsupport::printFaultLoop("DIALux rotation rewrite", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

TEST_F(StfTest, EveryWriteOfAnUpdateFailsInTurnAndTheFileBeforeStays) {
    const xfs::path folder = path("stf");
    xfs::create_directories(folder);
    const std::string file = (folder / "Buero.STF").string();
    // The height differs from the 2.8 passed in, and the extra section is one the export does not
    // write; both show whether an update keeps what it does not own.
    writeText(file,
              "[Version]\r\nProgvers=1\r\n[Room1]\r\nName=Alt\r\nHeight=3.1\r\nNrLums=0\r\n"
              "[LUMINAIRE.L9]\r\nName=Eigene Leuchte\r\n");
    OXIDATAIPC objects;
    objects.ADDOBJECT(luminaireSymbol("1.5,0.25,2.5", "30", "PANEL"));
    objects.ADDOBJECT(luminaireSymbol("0.125,0,2.6", "", ""));
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(folder.string(), error, onwards, [&] {
            std::vector<profile::Entry> lums;
            const bool ok = DIALUXEXPORTLUMS(file, objects, 1, 2, &lums) &&
                            DIALUXEXPORT(file, "Buero 1", {"0 0", "6 0", "6 4.5"}, 1, 2, "2.8", false, lums);
            return testsupport::RunAnswer{ok, ok ? std::string() : testsupport::notSavedBox(file)};
        });
        testsupport::printFaultLoop("DIALux update", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        // The new content is prepared in a temporary file beside the old one, and a failed
        // replacement has to clear it away.
        for (const auto& e : xfs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
    // With room: the user's own section and the height set in DIALux stay.
    std::vector<profile::Entry> lums;
    ASSERT_TRUE(DIALUXEXPORTLUMS(file, objects, 1, 2, &lums));
    ASSERT_TRUE(DIALUXEXPORT(file, "Buero 1", {"0 0", "6 0", "6 4.5"}, 1, 2, "2.8", false, lums));
    EXPECT_NE(readText(file).find("[LUMINAIRE.L9]\r\nName=Eigene Leuchte"), std::string::npos) << readText(file);
    EXPECT_EQ(profile::getString(file, "Room1", "Height", ""), "3.1");
    // The count follows the exported list, from 0 in the old file to 2.
    EXPECT_EQ(profile::getString(file, "Room1", "NrLums", ""), "2");
}

}  // namespace exchange_test
