// The customer edition's IGL settings and code catalogue: the settings file
// and the derived file names, the converter run through a fake program (its
// arguments, working folder, cancel, the IGL file in use), the tables built
// from a converter output and the code list of a symbol.
#include "editions/zuv/igl.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QTimer>

#include "app/ui/promptdlg.h"
#include "editions/tests/zuvigl_fixture.h"
#include "editions/zuv/iglsettings.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace zuvigl_test;

namespace {

// Three states of the link are read in turn: no entry, an entry whose file is missing, and an
// entry whose file exists. The derived names come from the link by dropping the extension and
// adding "CAD", so an empty link leaves the bare relative name "CAD.TMP".
TEST_F(ZuvIglTest, SettingsWithoutAUsableLinkGiveEmptyPathsAndTheBareTableName) {
    izuv::ZUVSETTINGS none(proj.string());
    EXPECT_EQ(none._XCIGLFILE, "");
    EXPECT_EQ(none._XCIGLCADFILE, "");
    EXPECT_EQ(none.CIGLFILEDBF(), "CAD.TMP");

    // A link to a file that is missing is stored unchanged, and the next
    // reading ignores it.
    izuv::ZUVSETTINGS s(proj.string());
    // Storing does not ask whether the file exists. It sets the fields along with the entry:
    // /igl/ANLAGE.IGL gives the base /igl/ANLAGECAD, to which the table name adds ".TMP".
    ASSERT_TRUE(s.SETIGLFILE(proj.string(), "/igl/ANLAGE.IGL"));
    EXPECT_EQ(s._XCIGLFILE, "/igl/ANLAGE.IGL");
    EXPECT_EQ(s._XCIGLCADFILE, "/igl/ANLAGECAD");
    EXPECT_EQ(s.CIGLFILEDBF(), "/igl/ANLAGECAD.TMP");
    EXPECT_EQ(profile::getString(proj / "OXZUV.INI", "IGL", "Path", ""), "/igl/ANLAGE.IGL");
    // The same object is read again, so this also shows that INIT clears values left from the
    // earlier call.
    s.INIT(proj.string());
    EXPECT_EQ(s._XCIGLFILE, "");
    EXPECT_EQ(s._XCIGLCADFILE, "");
    EXPECT_EQ(s.CIGLFILEDBF(), "CAD.TMP");

    // An existing file is taken, in the Windows form too.
    testsupport::writeAll(igl / "ANLAGE.IGL", "IGL");
    // The entry is spelled in lower case while the file on disk is ANLAGE.IGL. The path taken has
    // the spelling of the disk, and the derived names follow it.
    ASSERT_TRUE(profile::writeString(proj / "OXZUV.INI", "IGL", "Path",
                                     fs::normalizeSeparators((igl / "anlage.igl").string())));
    izuv::ZUVSETTINGS found(proj.string());
    EXPECT_EQ(found._XCIGLFILE, (igl / "ANLAGE.IGL").string());
    EXPECT_EQ(found._XCIGLCADFILE, (igl / "ANLAGECAD").string());
    EXPECT_EQ(found.CIGLFILEDBF(), (igl / "ANLAGECAD.TMP").string());
}

// No link in the settings links no file, whatever the working folder holds.
TEST_F(ZuvIglTest, NoLinkTakesNoFileOfTheWorkingFolder) {
    // The working folder belongs to the whole process, so it is put back before the results are
    // compared.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(igl);
    testsupport::writeAll(igl / "TAMO_NIL", "IGL");
    // Read while the settings file has no entry; "blank" below is read after an empty entry was
    // written. Both must come out as no link.
    izuv::ZUVSETTINGS none(proj.string());
    ASSERT_TRUE(profile::writeString(proj / "OXZUV.INI", "IGL", "Path", ""));
    izuv::ZUVSETTINGS blank(proj.string());
    std::filesystem::current_path(cwd);
    EXPECT_EQ(none._XCIGLFILE, "");
    EXPECT_EQ(blank._XCIGLFILE, "");
}

TEST_F(ZuvIglTest, SettingsFileThatCannotBeWrittenLeavesTheLinkAsItWas) {
    // A folder of that name makes the write fail whatever rights the test runs with, which a
    // read-only file would not do for an administrator.
    isfs::create_directories(proj / "OXZUV.INI");  // a folder where the file goes
    izuv::ZUVSETTINGS s(proj.string());
    EXPECT_FALSE(s.SETIGLFILE(proj.string(), "/igl/ANLAGE.IGL"));
    // The fields must not run ahead of the file: a link that was not stored is not in force in
    // memory either.
    EXPECT_EQ(s._XCIGLFILE, "");
    EXPECT_EQ(s._XCIGLCADFILE, "");
}

TEST_F(ZuvIglTest, ConverterRunsInTheIglFolderWithItsArgumentsAndReplacesTheOutput) {
    writeConverter("rarazi32.exe");
    // The fake converter delivers this text as its output, so the comparison with ANLAGECAD.TXT
    // below proves that the old output was replaced.
    writeOutput({iglRecord("ZG", "001", "", "SAL1", "G1")}, root / "fixture.txt");
    auto s = link();
    // The output has to be in place before the catalogue is constructed, or the run counted below
    // could not be told from one started by the constructor.
    testsupport::writeAll(igl / "ANLAGECAD.TXT", "old output\r\n");
    const auto cwd = isfs::current_path();
    izuv::ZUVIGL catalogue(*s, nullptr);  // the output exists: nothing converted yet
    EXPECT_FALSE(isfs::exists(root / "args.txt"));

    ASSERT_TRUE(catalogue.CONVERTIGL());
    // The log holds the working folder first and then the arguments. Both file names are without a
    // folder because the program runs in the IGL folder, and the suffix in brackets hangs on the
    // output name without a blank.
    EXPECT_EQ(converterLog(), (std::vector<std::string>{igl.string(), "ANLAGE.IGL", "ANLAGECAD.TXT[U:100]"}));
    // Running the converter in the IGL folder must not leave this process there, since other
    // relative paths depend on the working folder.
    EXPECT_EQ(isfs::current_path(), cwd);
    EXPECT_EQ(fs::readFile(igl / "ANLAGECAD.TXT"), fs::readFile(root / "fixture.txt"));
    EXPECT_EQ(catalogue.waitingPrompt(), nullptr);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(ZuvIglTest, ConverterFoundWithOrWithoutExtensionInAnyCase) {
    for (const char* name : {"RARAZI32", "Rarazi32.EXE"}) {
        // The folder is emptied in each pass so that the name under test is the only candidate.
        // The result has to carry the spelling found on disk.
        isfs::remove_all(bin);
        isfs::create_directories(bin);
        writeConverter(name);
        EXPECT_EQ(izuv::findIglConverter(bin.string()), (bin / name).string()) << name;
    }
    isfs::remove_all(bin);
    isfs::create_directories(bin / "RARAZI32");  // a folder is no program
    EXPECT_EQ(izuv::findIglConverter(bin.string()), "");
}

TEST_F(ZuvIglTest, MissingConverterIsToldAndChangesNothing) {
    auto s = link();
    testsupport::writeAll(igl / "ANLAGECAD.TXT", "old output\r\n");
    izuv::ZUVIGL catalogue(*s, nullptr);
    // Answers are queued before the call, because the box is shown and answered inside CONVERTIGL.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(catalogue.CONVERTIGL());
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("RARAZI32"), std::string::npos);
    // The old output survives, so a missing converter has to be noticed before the output is
    // touched. A cancelled run is different: there the output is gone afterwards.
    EXPECT_EQ(fs::readFile(igl / "ANLAGECAD.TXT"), std::optional<std::string>("old output\r\n"));
}

// CONVERTIGL does not return until the converter ends or is cancelled, so the press has to come
// from a timer that fires while the call is waiting.
TEST_F(ZuvIglTest, ConverterThatNeverEndsIsCancelledFromThePromptWindow) {
    writeConverter("RARAZI32", true);
    auto s = link();
    testsupport::writeAll(igl / "ANLAGECAD.TXT", "x");
    izuv::ZUVIGL catalogue(*s, nullptr);
    std::string promptLine;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        app::PROMPTDIALOG* prompt = catalogue.waitingPrompt();
        // The timer may fire before the prompt is up; the next tick, 20 ms later, tries again.
        if (!prompt) return;
        // The line is copied before Cancel is pressed, as the prompt cannot be counted on
        // afterwards.
        promptLine = prompt->messageLine();
        prompt->get<gui::Button>("PBCANCEL").press();
        press.stop();
    });
    press.start(20);
    EXPECT_FALSE(catalogue.CONVERTIGL());
    EXPECT_EQ(promptLine, "Konvertiere IGL-Datei ...");
    // The converter was started (its log written) and has been ended.
    EXPECT_EQ(converterLog().size(), 3u);
    // After a cancel neither the old output nor a partial one remains. A text left here would be
    // taken as finished output by the next catalogue constructed.
    EXPECT_FALSE(isfs::exists(igl / "ANLAGECAD.TXT"));
}

TEST_F(ZuvIglTest, IglFileInUseIsToldAndNoFileChanges) {
    writeConverter("RARAZI32");
    auto s = link();
    testsupport::writeAll(igl / "ANLAGECAD.TXT", "old output\r\n");
    const std::string file = (igl / "ANLAGE.IGL").string();
    // Static, so that the hold outlasts the lambda that takes it; a local object would end as soon
    // as the lambda returned.
    static std::unique_ptr<fs::FileInUse> heldByChild;
    testsupport::HoldingChild holder([&] {
        heldByChild = std::make_unique<fs::FileInUse>(file, true);
        return heldByChild->held() ? 'y' : 'n';
    });
    // Waiting for the answer makes sure the file is held before the conversion starts. Without it
    // the outcome would depend on timing.
    ASSERT_EQ(holder.answer(), 'y');
    izuv::ZUVIGL catalogue(*s, nullptr);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(catalogue.CONVERTIGL());
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "IGL-Datei " + file + " wird zur Zeit bearbeitet.");
    EXPECT_NE(gui::test::shownBoxes()[0].caption.find("Info"), std::string::npos);
    EXPECT_TRUE(gui::test::shownBoxes()[0].flags & gui::MB_ICONINFORMATION);
    // No log means the converter was never started: the check for a file in use comes before the
    // run.
    EXPECT_FALSE(isfs::exists(root / "args.txt"));
    EXPECT_EQ(fs::readFile(igl / "ANLAGECAD.TXT"), std::optional<std::string>("old output\r\n"));
    EXPECT_EQ(fs::readFile(file), std::optional<std::string>("IGL\r\n"));
}

TEST_F(ZuvIglTest, TablesFromTheConverterOutput) {
    auto s = link();
    // The four groups out of order; a skipped record in either case; ZG's
    // list ends at "99", ZK's at the first record without "001" although no
    // "99" comes; group "ZX" is not read. The converter writes DOS text.
    writeOutput({iglRecord("ZV", "001", "", "SAL1", "V1"), iglRecord("ZV", "001", "99", "", ""),
                 iglRecord("ZL", "001", "", "LEUCHTE", "L2"), iglRecord("ZL", "001", "", "LEUCHTE", "L1"),
                 iglRecord("ZL", "001", "99", "", ""), iglRecord("ZG", "001", "", "SAL1", "G2"),
                 iglRecord("ZG", "001", "", "SAL1", "GX", 'x'), iglRecord("ZG", "001", "", "SAL1", "GY", 'X'),
                 iglRecord("ZG", "001", "", "DOSE", "Gö1"), iglRecord("ZG", "001", "99", "", ""),
                 iglRecord("ZK", "001", "", "SAL1", "K1"), iglRecord("ZK", "002", "", "SAL1", "K2"),
                 iglRecord("ZX", "001", "", "SAL1", "X1")},
                igl / "ANLAGECAD.TXT");
    izuv::ZUVIGL catalogue(*s, nullptr);  // the output exists: the tables are built from it
    ASSERT_TRUE(isfs::exists(igl / "ANLAGECAD.DBF"));
    // Rows come group by group in the order ZG, ZK, ZL, ZV, whatever the order in the text, and
    // within a group in text order, hence L2 before L1. GX and GY are skipped without ending the
    // ZG list, while K2 with "002" ends that of ZK.
    EXPECT_EQ(iglDbfRead((igl / "ANLAGECAD.DBF").string(), "CADSYM,IGLCODE"),
              "cp850\nSAL1|G2\nDOSE|Gö1\nSAL1|K1\nLEUCHTE|L2\nLEUCHTE|L1\nSAL1|V1\n");
    const std::string raw = iglDbfRead((igl / "ANLAGECAD.TMP").string(), "SATZ");
    EXPECT_EQ(raw.substr(0, 6), "cp850\n");
    // The raw table keeps all 13 records, skipped ones, end marks and ZX included; the heading
    // line makes 14. The choice of records is made only for the code table.
    EXPECT_EQ(std::count(raw.begin(), raw.end(), '\n'), 14);
    // The index orders by symbol and code.
    dbf::Table codes;
    ASSERT_TRUE(codes.open((igl / "ANLAGECAD.DBF").string()));
    ASSERT_TRUE(codes.openIndex((igl / "ANLAGECAD.NTX").string()));
    std::vector<std::string> ordered;
    for (codes.goTop(); !codes.eof(); codes.skip(1))
        ordered.push_back(codes.getString("CADSYM", true) + "|" + codes.getString("IGLCODE", true));
    // Symbol comes before code: DOSE with its one code leads, then L1 before L2, although the rows
    // were stored the other way round.
    EXPECT_EQ(ordered,
              (std::vector<std::string>{"DOSE|Gö1", "LEUCHTE|L1", "LEUCHTE|L2", "SAL1|G2", "SAL1|K1", "SAL1|V1"}));
    // Closed before the rebuild, which replaces the very files this table has open.
    codes.close();

    // A rebuild replaces the code table.
    writeOutput({iglRecord("ZV", "001", "", "SAL1", "V1")}, igl / "ANLAGECAD.TXT");
    ASSERT_TRUE(catalogue.CREATEDBF());
    EXPECT_EQ(iglDbfRead((igl / "ANLAGECAD.DBF").string(), "CADSYM,IGLCODE"), "cp850\nSAL1|V1\n");
}

// Each call of the file layer fails in turn, as a disk that fills there and
// as one I/O error: the code table is built with its index, or a box names
// the index and the reason and the code table goes, to be built anew.
TEST_F(ZuvIglTest, ACodeIndexThatCannotBeBuiltIsSaidAndTheTableGoes) {
    auto s = link();
    writeOutput({iglRecord("ZG", "001", "", "SAL1", "G2"), iglRecord("ZG", "001", "", "DOSE", "G1")},
                igl / "ANLAGECAD.TXT");
    izuv::ZUVIGL catalogue(*s, nullptr);
    // Yields the codes in index order, or an empty text when table or index cannot be opened. The
    // rows were stored as G2, G1, so "G1 G2 " can only come from a working index (DOSE before
    // SAL1).
    const auto ordered = [&] {
        dbf::Table codes;
        std::string out;
        if (!codes.open((igl / "ANLAGECAD.DBF").string()) || !codes.openIndex((igl / "ANLAGECAD.NTX").string()))
            return out;
        for (codes.goTop(); !codes.eof(); codes.skip(1)) out += codes.getString("IGLCODE", true) + " ";
        return out;
    };
    ASSERT_EQ(ordered(), "G1 G2 ");
    gui::test::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0, indexBoxes = 0;
        // Call n is the one that fails, and n rises until a build ends without reaching it. If a
        // build made 40 calls, n = 41 would inject nothing and end the loop; 2000 is only a stop.
        for (long n = 1; n < 2000; ++n) {
            gui::test::reset();
            gui::test::setActive(true);
            // Set again in each round because it follows the reset of the test driver's state.
            gui::test::setFailureHandler([](const std::string&) {});
            // A failure remembered from the round before could otherwise supply the reason named
            // in this round's box.
            fs::clearWriteFailure();
            // A count of -1 keeps the fault on from call n onwards, like a full disk; 1 fails that
            // single call.
            fs::failCalls(error, n, onwards ? -1 : 1);
            bool ok = false;
            try {
                ok = catalogue.CREATEDBF();
            } catch (const tamo::Error&) {
            }
            // The count is read before the fault is cleared, and the fault is cleared before the
            // checks, which use the file layer themselves.
            const long injected = fs::faultsInjected();
            fs::clearFault();
            if (injected == 0) {
                EXPECT_TRUE(ok);
                EXPECT_EQ(ordered(), "G1 G2 ");
                break;
            }
            ++failed;
            // A build may succeed although a call failed, but then the index has to be complete
            // and in order.
            if (ok) {
                EXPECT_EQ(ordered(), "G1 G2 ") << "call " << n;
                continue;
            }
            const std::string boxes = testsupport::boxesSince(0);
            // Faults that strike before the index is built give another message or none; only
            // rounds whose box names the index are checked further.
            if (boxes.find("ANLAGECAD.NTX") == std::string::npos) continue;
            ++indexBoxes;
            EXPECT_NE(boxes.find((igl / "ANLAGECAD.NTX").string()), std::string::npos) << boxes;
            EXPECT_NE(boxes.find(reason), std::string::npos) << boxes;
            // Table and index go together. A table left without its index would look finished to a
            // check that only asks whether the file exists.
            EXPECT_FALSE(isfs::exists(igl / "ANLAGECAD.DBF")) << "call " << n;
            EXPECT_FALSE(isfs::exists(igl / "ANLAGECAD.NTX")) << "call " << n;
        }
        // Guards against a loop that passes without testing anything, for instance because no
        // fault ever reached the build.
        EXPECT_GT(failed, 5);
        EXPECT_GT(indexBoxes, 0) << "no run said the index it could not build";
    }
}

// Three of the four groups are missing and add nothing. The "99" record ends the list without
// being added, even though it carries a symbol and a code (L9), and L8 behind it is no longer
// read.
TEST_F(ZuvIglTest, OnlyTheGroupFoundAddsItsListUpToItsEnd) {
    auto s = link();
    writeOutput({iglRecord("ZL", "001", "", "LEUCHTE", "L2"), iglRecord("ZL", "001", "", "LEUCHTE", "L1"),
                 iglRecord("ZL", "001", "99", "LEUCHTE", "L9"), iglRecord("ZL", "001", "", "LEUCHTE", "L8")},
                igl / "ANLAGECAD.TXT");
    izuv::ZUVIGL catalogue(*s, nullptr);
    EXPECT_EQ(iglDbfRead((igl / "ANLAGECAD.DBF").string(), "CADSYM,IGLCODE"), "cp850\nLEUCHTE|L2\nLEUCHTE|L1\n");
}

// Adds a catalogue with ready tables and the dialog that holds the list box. SAL1 has codes from
// two groups, and SAL10 begins with the same letters, so a search by prefix alone would show up.
class ZuvIglListTest : public ZuvIglTest {
protected:
    void SetUp() override {
        ZuvIglTest::SetUp();
        settings = link();
        writeOutput({iglRecord("ZG", "001", "", "SAL1", "G2"), iglRecord("ZG", "001", "", "SAL10", "A1"),
                     iglRecord("ZG", "001", "", "SAL1", "A7"), iglRecord("ZG", "001", "99", "", ""),
                     iglRecord("ZK", "001", "", "SAL1", "C3")},
                    igl / "ANLAGECAD.TXT");
        // The output was written just before, so the constructor builds the tables without any
        // converter.
        catalogue = std::make_unique<izuv::ZUVIGL>(*settings, nullptr);
        dialog = std::make_unique<gui::Dialog>(nullptr, "ZUVIGLCODESWIN");
    }
    gui::ListBox& list() { return dialog->get<gui::ListBox>("LBCODES"); }
    std::vector<std::string> items() {
        std::vector<std::string> out;
        // List entries are numbered from 1, as are the selections in the tests.
        for (int i = 1; i <= list().itemCount(); ++i) out.push_back(list().itemText(i));
        return out;
    }
    // Declared before the catalogue built from it, and so destroyed after it.
    std::unique_ptr<izuv::ZUVSETTINGS> settings;
    std::unique_ptr<izuv::ZUVIGL> catalogue;
    std::unique_ptr<gui::Dialog> dialog;
};

TEST_F(ZuvIglListTest, CodesOfTheSymbolInCodeOrderWithTheCurrentOneSelected) {
    struct Case {
        const char* symbol;
        const char* current;
        std::vector<std::string> items;
        int selected;
    };
    // SAL1 gets G2 and A7 from ZG and C3 from ZK, sorted to A7, C3, G2; the A1 of SAL10 must not
    // appear. "G2" is then entry 3, while an empty or unknown current code selects entry 1.
    const Case cases[] = {
        {"SAL1", "", {"A7", "C3", "G2"}, 1},
        {"SAL1", "G2", {"A7", "C3", "G2"}, 3},
        {"SAL1", "C3   ", {"A7", "C3", "G2"}, 2},  // equal but for trailing blanks
        {"SAL1", "ZZ", {"A7", "C3", "G2"}, 1},
        {"SAL10", "A1", {"A1"}, 1},
        {"DOSE", "", {}, 0},  // no codes: the list stays empty
    };
    for (const auto& c : cases) {
        // An entry from before shows that the list is emptied first, also for a symbol without
        // codes.
        list().addItem("stale");
        // Finding no codes still counts as success; false is left for a table that cannot be
        // opened.
        EXPECT_TRUE(catalogue->CODES2LB(c.symbol, list(), c.current)) << c.symbol;
        EXPECT_EQ(items(), c.items) << c.symbol << "/" << c.current;
        EXPECT_EQ(list().currentItemNo(), c.selected) << c.symbol << "/" << c.current;
    }
}

// Another workstation reading the code table does not keep this one from it.
TEST_F(ZuvIglListTest, CodesAreListedWhileAnotherWorkstationReadsTheTable) {
    dbf::Table other;
    ASSERT_TRUE(other.open((igl / "ANLAGECAD.DBF").string(), dbf::Share::Shared));
    // The answer only keeps the test from hanging on a prompt; the last check still demands that
    // none was shown.
    gui::test::queueAnswer(gui::IDNO);  // a retry prompt, should one come, declined
    EXPECT_TRUE(catalogue->CODES2LB("SAL1", list(), "C3"));
    EXPECT_EQ(items(), (std::vector<std::string>{"A7", "C3", "G2"}));
    EXPECT_EQ(list().currentItemNo(), 2);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(ZuvIglListTest, CodeTableThatCannotBeOpenedLeavesTheListEmpty) {
    // Removed after the catalogue was built, so the listing has to cope with a table that has
    // vanished since.
    isfs::remove(igl / "ANLAGECAD.DBF");
    list().addItem("stale");
    gui::test::queueAnswer(gui::IDNO);  // the retry prompt declined
    EXPECT_FALSE(catalogue->CODES2LB("SAL1", list(), ""));
    // The old entry is gone even though the call failed: codes of another symbol must not stay on
    // offer.
    EXPECT_EQ(list().itemCount(), 0);
}

}  // namespace
