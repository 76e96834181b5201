// The generic GAEB 90 import into the import database: the masks it takes,
// groups and items as an outside reader (dbfread) reads them back, and the
// database after a No and after a refused file.
#include "tender/legacy/genericgaebin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "common/value.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/legacy/lvtables.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Cases built on this fixture write a GAEB file, run GENERICGAEBIN over it with queued answers to
// its boxes, and then read DI.DBF and DIGR.DBF in the master folder through dbfread, so the
// import's own table code does not check itself.
class LegacyGenericGaebImport : public tender_test::TenderEnv {
protected:
    // The base class goes first because master comes from it. The driver is reset so that counts
    // of shown boxes start at zero, and the import database has to exist before a test appends to
    // it or imports into it.
    void SetUp() override {
        tender_test::TenderEnv::SetUp();
        gt::reset();
        ASSERT_TRUE(createImportDatabase(master.string()));
    }
    // Writes the lines with CR LF to IN.X81 in the project folder and queues one answer for the
    // question about clearing the database. The stream is a temporary, so the file is flushed and
    // closed before the import opens it. A case that raises a second box has to queue its answers
    // itself.
    bool import(const std::vector<std::string>& lines, int answer = gui::IDYES) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        const stdfs::path path = project / "IN.X81";
        std::ofstream(path, std::ios::binary) << bytes;
        gt::queueAnswer(answer);
        return GENERICGAEBIN(0, path.string(), false);
    }
    // A row comes back as its field values joined with "|", in the order asked for; "/" stands
    // where the stored text has a line end.
    std::vector<std::string> items(const std::vector<std::string>& fields) {
        return tender_test::dbfreadRows(master / "DI.DBF", fields);
    }
    std::vector<std::string> groups() {
        return tender_test::dbfreadRows(master / "DIGR.DBF", {"GROZ", "TITELZ1", "TITELZ2"});
    }
    // Puts a record in the table that a later import either keeps or clears. The ASSERTs leave
    // this helper but not the calling test. The table is committed and closed here so that the
    // import and dbfread find the record on disk.
    void addItem(const std::string& code) {
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(app::OOPEN_DBF((master / "DI.DBF").string(), "", false, t, true));
        ASSERT_TRUE(t->appendBlank());
        ASSERT_TRUE(t->PUTFITTING({{"MATCODE", code}}));
        ASSERT_TRUE(t->commit());
        app::CLOSEDB(t.get());
    }
    // The mask field runs from position 63 up to the "90" at 72, so it holds nine characters:
    // "1122PPPP0" fills it exactly.
    static std::string opening(const std::string& mask) {
        return tender_test::columnLine("00", {{11, "84"}, {63, mask}, {72, "90"}});
    }
};

TEST(LegacyGenericGaebMasks, MasksTheImportKnows) {
    struct Case {
        const char* mask;
        // Blank masks count as known, whether empty or made of spaces. A known mask with one more
        // character behind it, as in "11PPPPIX", is refused.
        bool known;
    } cases[] = {{"11PPP", true},     {"1122PPPP", true},  {"", true},         {"  ", true},     {"12PP", true},
                 {"111233PPP", true}, {"1122PPPPI", true}, {"111PPPP", false}, {"PPPPI", false}, {"11PPPPIX", false}};
    for (const Case& c : cases) EXPECT_EQ(GENERICGAEBSUPPORTEDOZMASKE(c.mask), c.known) << c.mask;
    // Fails when a mask is added or dropped, even one that none of the cases above names.
    EXPECT_EQ(GENERICGAEBOZMASKEN().size(), 9u);
}

TEST_F(LegacyGenericGaebImport, GroupsAndItemsOfTheFile) {
    // Blanks at the end of the first text and at the start of the second show that neither side is
    // trimmed.
    const std::string kurz1 = "Kurztext eins  ", kurz2 = "  zwei";
    // With mask 1122PPPP the number "01 20010" splits into 01, " 2" and 0010; the blank is filled
    // with 0, which gives item 01020010 in group 0102. The texts after the "NNh" record and after
    // record 20 belong to no item and must not end up at a neighbour.
    ASSERT_TRUE(import({
        tender_test::columnLine("T0"),
        opening("1122PPPP0"),
        tender_test::columnLine("11", {{3, "01"}}),
        tender_test::columnLine("12", {{3, "Beleuchtung"}}),
        tender_test::columnLine("12", {{3, "Innen"}}),
        tender_test::columnLine("12", {{3, "dritte"}}),
        tender_test::columnLine("11", {{3, "0102"}}),
        tender_test::columnLine("21", {{3, "01 20010"}, {12, "NN "}, {35, "St"}}),
        tender_test::columnLine("22", {{13, "0000001250"}}),
        tender_test::columnLine("25", {{3, kurz1}}),
        tender_test::columnLine("25", {{3, kurz2}}),
        tender_test::columnLine("26", {{3, "01"}, {6, " Lang eins"}}),
        tender_test::columnLine("21", {{3, "01020020"}, {12, "NNh"}}),  // a text: no item
        tender_test::columnLine("25", {{3, "Hinweis"}}),
        tender_test::columnLine("26", {{3, "01"}, {6, "Hinweis lang"}}),
        tender_test::columnLine("20"),
        tender_test::columnLine("26", {{3, "01"}, {6, "Notiz"}}),
        tender_test::columnLine("21", {{3, "01020030"}, {12, "NN "}, {35, "m"}}),
        tender_test::columnLine("23", {{13, "0000000099"}}),
        tender_test::columnLine("99"),
    }));
    // The third title line of group 01 is dropped because a group has two title fields. Group 0102
    // has no title lines and still gets its row.
    EXPECT_EQ(groups(), (std::vector<std::string>{"01|Beleuchtung|Innen", "0102||"}));
    // Prices carry two implied decimals: 0000001250 in record 22 becomes 12.5 and 0000000099 in
    // record 23 becomes 0.99.
    EXPECT_EQ(items({"GROZ", "MATCODE", "EINHEIT", "EP"}),
              (std::vector<std::string>{"0102|01020010|St|12.5", "0102|01020030|m|0.99"}));
    // Text lines kept whole: 70 and 55 characters, each with CR LF.
    const auto texts = items({"KURZTEXT", "LANGTEXT"});
    ASSERT_EQ(texts.size(), 2u);
    // The first short text has 15 characters and gets 55 blanks to reach 70, the second has 6 and
    // gets 64. The long text has 10 and gets 45 to reach 55.
    EXPECT_EQ(texts[0], kurz1 + std::string(70 - kurz1.size(), ' ') + "/" + kurz2 +
                            std::string(70 - kurz2.size(), ' ') + "/| Lang eins" + std::string(45, ' ') + "/");
    // Item 01020030 has no text records of its own, so both fields stay empty; "Hinweis" or
    // "Notiz" here would mean that a skipped text had leaked.
    EXPECT_EQ(texts[1], "|");
    EXPECT_TRUE(gt::shownBoxes().size() == 1u && gt::shownBoxes()[0].caption.find("Anfage") != std::string::npos);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Der Inhalt der Importdatenbank wird gelöscht.\r\nFortfahren ?");
    // The second button is No, so pressing Enter without reading keeps the database.
    EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2);
}

// The database's indexes built on a disk that fills up, and with one I/O
// error, from each call on: where one cannot be built, a box names it and
// the reason (the import would end without a word).
TEST_F(LegacyGenericGaebImport, AnIndexThatCannotBeBuiltIsSaid) {
    const std::vector<std::string> lines{opening("11PPP0000"), tender_test::columnLine("21", {{3, "0110"}}),
                                         tender_test::columnLine("99")};
    // The test judges by the boxes alone, so reports of the driver are swallowed. The handler is
    // set again after the reset in the loop.
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long indexBoxes = 0;
        // Run n makes the nth file call fail, so the fault moves through the whole import one call
        // at a time. The bound of 2000 just ends the loop should the runs not run out of faults.
        for (long n = 1; n < 2000; ++n) {
            gt::reset();
            gt::setActive(true);
            gt::setFailureHandler([](const std::string&) {});
            fs::clearWriteFailure();
            std::string bytes;
            for (const std::string& l : lines) bytes += l + "\r\n";
            std::ofstream(project / "IN.X81", std::ios::binary) << bytes;
            gt::queueAnswer(gui::IDYES);
            // Armed after the input file is written, so that the file is complete. A count of -1
            // keeps failing from call n on, like a full disk; 1 fails that single call.
            fs::failCalls(error, n, onwards ? -1 : 1);
            try {
                (void)GENERICGAEBIN(0, (project / "IN.X81").string(), false);
            } catch (const tamo::Error&) {
            }
            const long injected = fs::faultsInjected();
            fs::clearFault();
            // No fault was hit, so the import needs fewer than n calls and every one of them has
            // been tried.
            if (injected == 0) break;
            const std::string boxes = testsupport::boxesSince(0);
            // The fault struck something other than the two indexes, or no box named one; such a
            // run says nothing about this rule.
            if (boxes.find((master / "DI.NTX").string()) == std::string::npos &&
                boxes.find((master / "DIGR.NTX").string()) == std::string::npos)
                continue;
            ++indexBoxes;
            EXPECT_NE(boxes.find(reason), std::string::npos) << "call " << n << ": " << boxes;
        }
        // Without this the test would pass even if no run ever reached the check of the reason.
        EXPECT_GT(indexBoxes, 0) << "no run said the index it could not build";
    }
}

TEST_F(LegacyGenericGaebImport, MaskFieldsAccepted) {
    // The field may be filled up with zeros behind the mask, be blank, or be zeros throughout.
    for (const char* mask : {"11PPP0000", "1122PPPP0", "         ", "000000000"}) {
        gt::reset();
        EXPECT_TRUE(
            import({opening(mask), tender_test::columnLine("21", {{3, "0110"}}), tender_test::columnLine("99")}))
            << mask;
        // One row in each round also shows that the import clears the table first: appending would
        // leave four by the last mask.
        EXPECT_EQ(items({"MATCODE"}), (std::vector<std::string>{"0110"})) << mask;
    }
}

TEST_F(LegacyGenericGaebImport, NoKeepsTheDatabase) {
    addItem("ALT");
    // The answer No makes the import return false with the old record still in place.
    EXPECT_FALSE(import({opening("11PPPPI00"), tender_test::columnLine("21", {{3, "0110"}})}, gui::IDNO));
    EXPECT_EQ(items({"MATCODE"}), (std::vector<std::string>{"ALT"}));
}

TEST_F(LegacyGenericGaebImport, RefusedFileLeavesTheDatabaseEmpty) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* message;
    } cases[] = {
        {"no opening record",
         {tender_test::columnLine("21", {{3, "0110"}})},
         "Fehler: Zeilenart 00 Eröffnungssatz Leistungsverzeichnis fehlt."},
        {"unknown mask",
         {opening("111PPPP00"), tender_test::columnLine("21", {{3, "0110"}})},
         "Fehler: Nicht unterstützte OZ-Maske 111PPPP"},
    };
    for (const Case& c : cases) {
        gt::reset();
        // Added again for each case, because the case before has emptied the table.
        addItem("ALT");
        // Yes goes to the question about clearing, OK to the error box that follows it.
        gt::queueAnswer(gui::IDYES);
        gt::queueAnswer(gui::IDOK);
        std::string bytes;
        for (const std::string& l : c.lines) bytes += l + "\r\n";
        std::ofstream(project / "IN.X81", std::ios::binary) << bytes;
        EXPECT_FALSE(GENERICGAEBIN(0, (project / "IN.X81").string(), false)) << c.name;
        ASSERT_EQ(gt::shownBoxes().size(), 2u) << c.name;
        // The message names the mask without its filling zeros: "111PPPP00" in the file is
        // reported as 111PPPP.
        EXPECT_EQ(gt::shownBoxes()[1].text, c.message) << c.name;
        // The old record is gone although the file was refused, because the clearing comes before
        // the refusal.
        EXPECT_EQ(items({"MATCODE"}), std::vector<std::string>{}) << c.name;
        EXPECT_EQ(groups(), std::vector<std::string>{}) << c.name;
    }
}

// The file's work table lies outside the project: a hostile file, a
// refused one and a whole one leave the project folder byte for byte as it
// was, and so does an import killed at any moment.
TEST_F(LegacyGenericGaebImport, TheProjectFolderStaysAsItWas) {
    testsupport::TempFolder outside{"genericgaeb"};
    std::string whole;
    for (const std::string& l : {opening("1122PPPP0"), tender_test::columnLine("11", {{3, "01"}}),
                                 tender_test::columnLine("21", {{3, "01 20010"}, {12, "NN "}, {35, "St"}}),
                                 tender_test::columnLine("25", {{3, "Kurztext"}}), tender_test::columnLine("99")})
        whole += l + "\r\n";
    // A file that is no real table: if the import opened, replaced or removed a KXSET.DBF in the
    // project folder, the snapshots would differ.
    testsupport::writeAll(project / "KXSET.DBF", "settings of the project");
    const std::string path = (outside.path() / "IN.X81").string();
    std::vector<testsupport::HostileFile> files = testsupport::hostileVariants(whole, 100);
    files.push_back({"whole", whole});
    files.push_back({"unknown mask", opening("111PPPP00") + "\r\n"});
    for (const testsupport::HostileFile& f : files) {
        SCOPED_TRACE(f.name);
        gt::reset();
        gt::setFailureHandler([](const std::string&) {});
        testsupport::writeAll(path, f.bytes);
        const auto before = testsupport::folderSnapshot(project);
        gt::queueAnswer(gui::IDYES);
        const bool taken = GENERICGAEBIN(0, path, false);
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        // A damaged variant may be taken or refused, so its result is not checked. The whole file
        // has to import, which shows that the unchanged folder does not come from an import that
        // did nothing.
        if (f.name == "whole") {
            EXPECT_TRUE(taken);
            EXPECT_EQ(items({"MATCODE"}), (std::vector<std::string>{"01020010"}));
        }
    }
    gt::reset();

    testsupport::writeAll(path, whole);
    // Taken once for all rounds, so something left behind by one killed import is still seen in
    // the later ones.
    const auto before = testsupport::folderSnapshot(project);
    testsupport::killAtRandomMoments(
        [&] {
            gt::setFailureHandler([](const std::string&) {});
            gt::queueAnswer(gui::IDYES);
            (void)GENERICGAEBIN(0, path, false);
        },
        [&](int round) {
            EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "")
                << "round " << round;
        });
}

}  // namespace
