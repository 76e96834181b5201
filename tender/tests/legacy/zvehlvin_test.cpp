// ZVEH tender texts into the material catalogue: group rows, material codes
// and texts as an outside reader (dbfread) reads them back, the question
// before a main group is replaced, and texts without a row before them.
#include "tender/legacy/zvehlvin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/values/oysetup.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"
#include "tender/tests/zveh_testenv.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Builds small ZVEH files line by line, runs them through ZVEHLVIN and compares the rows that end
// up in OXMATGR.DBF and OXMAT.DBF of the profile folder. SetUp writes both tables empty, so a
// question about an existing group comes up just for groups a test has put there itself. Most
// tests hand their lines to import and then read the tables back through groups and materials.
// Answers to message boxes must be queued before the call that shows them. The last test calls
// ZVEHLVIN directly, because its input must lie outside the project folder it watches.
class LegacyZvehTextImport : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        tender_test::TenderEnv::SetUp();
        gt::reset();
        profile = setup->CPROF();
        stdfs::create_directories(profile);
        zveh_test::writeGroupTable((profile / "OXMATGR.DBF").string(), {});
        zveh_test::writeMaterialTable((profile / "OXMAT.DBF").string(), {});
    }
    bool import(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        const stdfs::path path = project / "ZVEH.D81";
        // Binary mode keeps the CR LF pairs as built. The unnamed stream is closed at the end of
        // this statement, so the file is complete before ZVEHLVIN opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return ZVEHLVIN(0, 100, path.string(), false);
    }
    std::vector<std::string> groups() {
        // The fields are joined by "|" in this order: "allg|01||01 Kabel" has 01 in ZU_SERIE and
        // an empty VON_CODE.
        return tender_test::dbfreadRows(profile / "OXMATGR.DBF", {"BLOCK_SERI", "ZU_SERIE", "VON_CODE", "BEZEICHNG"});
    }
    std::vector<std::string> materials() {
        return tender_test::dbfreadRows(profile / "OXMAT.DBF",
                                        {"MATCODE", "EINHEIT", "KURZTEXT1", "KURZTEXT2", "LANGTEXT"});
    }
    static std::vector<std::string> group(const std::string& g, const std::string& name) {
        return {tender_test::columnLine("11", {{3, g}}), tender_test::columnLine("12", {{3, name}})};
    }
    stdfs::path profile;
};

const std::string kZvehOpening = tender_test::columnLine("00", {{11, "81"}, {63, "1122PPP00"}, {72, "90"}});

TEST_F(LegacyZvehTextImport, GroupsSubgroupAndMaterial) {
    ASSERT_TRUE(import({
        kZvehOpening,
        tender_test::columnLine("11", {{3, "01"}}),
        tender_test::columnLine("12", {{3, "Kabel"}}),
        tender_test::columnLine("12", {{3, "zweiter Titeltext"}}),
        tender_test::columnLine("11", {{3, "0102"}}),
        tender_test::columnLine("12", {{3, "Mantelleitungen"}}),
        tender_test::columnLine("21", {{3, "010200500"}, {12, "NN "}, {35, "m"}}),
        tender_test::columnLine("25", {{3, "NYM-J 3x1,5   "}}),
        tender_test::columnLine("25", {{3, "im Rohr"}}),
        tender_test::columnLine("25", {{3, "dritte Zeile"}}),
        tender_test::columnLine("26", {{3, "01"}, {6, "Lang eins   "}}),
        tender_test::columnLine("26", {{3, "01"}, {6, "Lang zwei"}}),
        tender_test::columnLine("99"),
    }));
    EXPECT_EQ(groups(), (std::vector<std::string>{"allg|01||01 Kabel", "01||0102|02 Mantelleitungen"}));
    EXPECT_EQ(materials(), (std::vector<std::string>{"01020005|m|NYM-J 3x1,5|im Rohr|Lang eins/Lang zwei/"}));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(LegacyZvehTextImport, ReadingAgainAsksOncePerMainGroup) {
    std::vector<std::string> lines = {kZvehOpening};
    for (const std::string g : {"01", "03"}) {
        for (const auto& l : group(g, "Gruppe " + g)) lines.push_back(l);
        lines.push_back(tender_test::columnLine("11", {{3, g + "01"}}));
        lines.push_back(tender_test::columnLine("21", {{3, g + "0100100"}, {35, "St"}}));
    }
    ASSERT_TRUE(import(lines));
    const auto first = groups();
    // Two main groups with one subgroup each make four rows.
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(materials().size(), 2u);

    // One answer per main group is enough: the subgroups 0101 and 0301 exist as well but raise no
    // question of their own.
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);
    ASSERT_TRUE(import(lines));
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Die Materialgruppe 01 besteht bereits.\r\nÜberschreiben ?");
    EXPECT_EQ(gt::shownBoxes()[1].text, "Die Materialgruppe 03 besteht bereits.\r\nÜberschreiben ?");
    EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2);
    // Equal rows, not doubled ones: the old rows of a confirmed group go before the new ones are
    // added.
    EXPECT_EQ(groups(), first);
    EXPECT_EQ(materials(), (std::vector<std::string>{"01010001|St|||", "03010001|St|||"}));

    // No ends the import: group 01 read anew stays, group 03 as it was.
    gt::reset();
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDNO);
    lines[2] = tender_test::columnLine("12", {{3, "Neu"}});
    EXPECT_FALSE(import(lines));
    EXPECT_EQ(gt::shownBoxes().size(), 2u);
    // Group 03 now comes first, since the rows of 01 were removed and written again behind it.
    EXPECT_EQ(groups(),
              (std::vector<std::string>{"allg|03||03 Gruppe 03", "03||0301|", "allg|01||01 Neu", "01||0101|"}));
    EXPECT_EQ(materials().size(), 2u);
}

TEST_F(LegacyZvehTextImport, TextsBeforeTheFirstRowArePassedOver) {
    // Both tables hold a row beforehand, so a text written to whatever record is current would
    // show up as a change to "09 Alt" or "alt".
    zveh_test::writeGroupTable((profile / "OXMATGR.DBF").string(), {{"allg", "09 Alt", "09", "", ""}});
    zveh_test::writeMaterialTable((profile / "OXMAT.DBF").string(), {{"09010001", "St", "alt", "", ""}});
    ASSERT_TRUE(import({kZvehOpening, tender_test::columnLine("12", {{3, "Fremd"}}),
                        tender_test::columnLine("25", {{3, "Fremd"}}),
                        tender_test::columnLine("26", {{3, "01"}, {6, "Fremd"}}), tender_test::columnLine("99")}));
    EXPECT_EQ(groups(), (std::vector<std::string>{"allg|09||09 Alt"}));
    EXPECT_EQ(materials(), (std::vector<std::string>{"09010001|St|alt||"}));
}

TEST_F(LegacyZvehTextImport, ShortTextTooLongForItsFieldIsRefusedNotCut) {
    gt::queueAnswer(gui::IDOK);
    // The short text has 36 characters, more than its field takes.
    EXPECT_FALSE(import({kZvehOpening, tender_test::columnLine("11", {{3, "01"}}),
                         tender_test::columnLine("21", {{3, "010000100"}}),
                         tender_test::columnLine("25", {{3, std::string(36, 'k')}}), tender_test::columnLine("99")}));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Die Materialtabellen konnten nicht vollständig geschrieben werden.");
    // The mask 0xF0 picks the icon bits out of the flags, so the buttons of the box do not matter
    // here.
    EXPECT_EQ(gt::shownBoxes()[0].flags & 0xF0, gui::MB_ICONERROR);
    // The material row was added before its text was refused and stays, with its code and empty
    // fields.
    EXPECT_EQ(materials(), (std::vector<std::string>{"01000001||||"}));
}

// The file's work table lies outside the project: a hostile file, a
// refused one and a whole one leave the project folder byte for byte as it
// was, and so does an import killed at any moment.
TEST_F(LegacyZvehTextImport, TheProjectFolderStaysAsItWas) {
    testsupport::TempFolder outside{"zvehlv"};
    std::string whole;
    for (const std::string& l :
         {kZvehOpening, tender_test::columnLine("11", {{3, "01"}}), tender_test::columnLine("12", {{3, "Leitungen"}}),
          tender_test::columnLine("21", {{3, "010000100"}, {35, "m"}}), tender_test::columnLine("25", {{3, "Kabel"}}),
          tender_test::columnLine("99")})
        whole += l + "\r\n";
    // Gives the project folder a file of its own, so that a change to existing content would be
    // noticed and not just an added file.
    testsupport::writeAll(project / "KXSET.DBF", "settings of the project");
    const std::string path = (outside.path() / "ZVEH.D81").string();
    std::vector<testsupport::HostileFile> files = testsupport::hostileVariants(whole, 100);
    files.push_back({"whole", whole});
    files.push_back({"too long a short text", kZvehOpening + "\r\n" + tender_test::columnLine("11", {{3, "01"}}) +
                                                  "\r\n" + tender_test::columnLine("21", {{3, "010000100"}}) + "\r\n" +
                                                  tender_test::columnLine("25", {{3, std::string(36, 'k')}}) + "\r\n"});
    for (const testsupport::HostileFile& f : files) {
        SCOPED_TRACE(f.name);
        gt::reset();
        gt::setFailureHandler([](const std::string&) {});
        // Emptied in each pass, since a group left by the variant before would bring up the
        // question.
        zveh_test::writeGroupTable((profile / "OXMATGR.DBF").string(), {});
        zveh_test::writeMaterialTable((profile / "OXMAT.DBF").string(), {});
        testsupport::writeAll(path, f.bytes);
        // Taken after the tables are set up and directly before the import. The whole file adds
        // rows to the profile's tables, so the comparison needs the profile folder to lie outside
        // the project.
        const auto before = testsupport::folderSnapshot(project);
        const bool taken = ZVEHLVIN(0, 100, path, false);
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        // For the other variants either answer is accepted; what counts there is the unchanged
        // folder.
        if (f.name == "whole") {
            EXPECT_TRUE(taken);
            EXPECT_EQ(materials(), (std::vector<std::string>{"01000001|m|Kabel||"}));
        }
    }
    gt::reset();

    // The loop ended with the file whose short text is too long, so the whole one has to be
    // written again.
    testsupport::writeAll(path, whole);
    const auto before = testsupport::folderSnapshot(project);
    // The first function is the work that gets killed, the second checks the folder after a round
    // against the snapshot taken above.
    testsupport::killAtRandomMoments(
        [&] {
            gt::setFailureHandler([](const std::string&) {});
            // Each round reads the file into empty tables (no question asked).
            zveh_test::writeGroupTable((profile / "OXMATGR.DBF").string(), {});
            zveh_test::writeMaterialTable((profile / "OXMAT.DBF").string(), {});
            (void)ZVEHLVIN(0, 100, path, false);
        },
        [&](int round) {
            EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "")
                << "round " << round;
        });
}

}  // namespace
