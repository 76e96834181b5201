// The ZVEH catalogue table and its import dialog: creating and upgrading the
// table, the import replacing every code the file holds, the preview and the
// messages of the dialog.
#include "tender/legacy/zvehin.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "data/dbstruct.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

std::string zvehDialogPng(const std::string& name) {
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacy";
    stdfs::create_directories(dir);
    return (dir / name).string();
}

class ZvehImportEnv : public tender_test::TenderEnv {
protected:
    std::string zvehFile(const std::string& name, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& l : lines) bytes += cp::fromUtf8(l, cp::CodePage::CP850) + "\r\n";
        const stdfs::path p = root / "in" / name;
        testsupport::writeAll(p, bytes);
        return p.string();
    }
    // CODE|FELD per record in physical order, as dbfread reads them; records
    // marked deleted follow with "deleted ".
    std::vector<std::string> catalogue() {
        const auto r = readback::python(
            "import sys, dbfread\n"
            "t = dbfread.DBF(sys.argv[1])\n"
            "for rec in t:\n"
            "  print(rec['CODE'] + '|' + rec['FELD'])\n"
            "for rec in t.deleted:\n"
            "  print('deleted ' + rec['CODE'] + '|' + rec['FELD'])\n",
            {(master / "ZVEH2.DBF").string()});
        EXPECT_EQ(r.status, 0) << r.out;
        return readback::lines(r.out, "");
    }
    // Runs the import of one file in a fresh dialog; the error line after it.
    std::string import(const std::string& file) {
        ZVEHINDIALOG dlg(nullptr);
        dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(file);
        dlg.PUSHBUTTON3();
        return dlg.errorLine()->isVisible() ? dlg.errorLine()->caption() : std::string();
    }
    bool workFilesLeft() { return stdfs::exists(project / "ZVIMP.ASC") || stdfs::exists(project / "ZVPRV.TMP"); }
};

TEST_F(ZvehImportEnv, TableCreatedOemWithIndexAndShortText) {
    ASSERT_TRUE(CHECK_ZVEH2());
    EXPECT_EQ(tender_test::readStructures({(master / "ZVEH2.DBF").string()}),
              (std::vector<std::string>{"FELD C45.0, CODE C8.0, KURZTEXT C40.0 | cp850"}));
    EXPECT_TRUE(stdfs::exists(master / "ZVEH2.NTX"));
    // An existing table is kept; an older one gets the short-text field.
    dbf::Table old;
    ASSERT_TRUE(old.create((master / "ZVEH2.DBF").string(), {{"FELD", 'C', 45, 0}, {"CODE", 'C', 8, 0}},
                           dbf::Share::Exclusive, dbf::CodePage::CP850));
    ASSERT_TRUE(old.appendBlank());
    ASSERT_TRUE(old.putString("FELD", "P12345678 alt"));
    ASSERT_TRUE(old.putString("CODE", "12345678"));
    ASSERT_TRUE(old.commit());
    old.close();
    ASSERT_TRUE(CHECK_ZVEH2());
    EXPECT_EQ(tender_test::readStructures({(master / "ZVEH2.DBF").string()}),
              (std::vector<std::string>{"FELD C45.0, CODE C8.0, KURZTEXT C40.0 | cp850"}));
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"12345678|P12345678 alt"}));
}

TEST_F(ZvehImportEnv, ImportCases) {
    const std::string longLine = "P11111111" + std::string(40, 'x') + "ENDE";
    struct Case {
        const char* name;
        std::vector<std::string> before;  // files imported first
        std::vector<std::string> file;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> base = {"VKopf", "P11111111 0001250", "TErster Text", "P22222222", "TZweiter"};
    const std::vector<Case> cases = {
        {"first import",
         {},
         base,
         {"11111111|P11111111 0001250", "11111111|TErster Text", "22222222|P22222222", "22222222|TZweiter"}},
        {"second import of the same file keeps one copy",
         {"base"},
         base,
         {"11111111|P11111111 0001250", "11111111|TErster Text", "22222222|P22222222", "22222222|TZweiter"}},
        {"only V lines change nothing",
         {"base"},
         {"VKopf", "v zwei"},
         {"11111111|P11111111 0001250", "11111111|TErster Text", "22222222|P22222222", "22222222|TZweiter"}},
        {"lines of other kinds change nothing",
         {"base"},
         {"X1", "", "  P33333333", "9"},
         {"11111111|P11111111 0001250", "11111111|TErster Text", "22222222|P22222222", "22222222|TZweiter"}},
        {"a code twice keeps its last occurrence",
         {},
         {"P33333333 eins", "Ta", "P33333333 zwei", "Tb"},
         {"33333333|P33333333 zwei", "33333333|Tb"}},
        {"replacing one code keeps the others",
         {"base"},
         {"P22222222 neu", "TNeu"},
         {"11111111|P11111111 0001250", "11111111|TErster Text", "22222222|P22222222 neu", "22222222|TNeu"}},
        {"cut at 45, texts before the first position, lower case",
         {},
         {"vKopf", "TVorweg", longLine, "tklein", "p44444444", "tvier"},
         {"|TVorweg", "11111111|" + longLine.substr(0, 45), "11111111|tklein", "44444444|p44444444", "44444444|tvier"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stdfs::remove(master / "ZVEH2.DBF");
        stdfs::remove(master / "ZVEH2.NTX");
        for (const auto& b : c.before) {
            (void)b;
            ASSERT_EQ(import(zvehFile("base.txt", base)), "");
        }
        const std::uintmax_t sizeBefore = stdfs::exists(master / "ZVEH2.DBF") ? stdfs::file_size(master / "ZVEH2.DBF")
                                                                              : 0;
        ASSERT_EQ(import(zvehFile("z.txt", c.file)), "");
        EXPECT_EQ(catalogue(), c.expected);
        if (std::string(c.name).find("change nothing") != std::string::npos) {
            EXPECT_EQ(stdfs::file_size(master / "ZVEH2.DBF"), sizeBefore);
        }
        EXPECT_FALSE(workFilesLeft());
    }
}

// The catalogue on a file system that holds it but not the thousands of
// records a file adds: the box names the table, the dialog's line is
// cleared and the work files go. Runs in a child with a mount namespace of
// its own; skipped where none can be made.
TEST_F(ZvehImportEnv, ACatalogueThatCannotBeWrittenIsNamed) {
    ASSERT_EQ(import(zvehFile("base.txt", {"P11111111", "Ta"})), "");
    std::vector<std::string> many;
    many.reserve(20000);
    for (int n = 0; n < 20000; ++n) many.push_back("P" + std::to_string(20000000 + n) + " Leuchte");
    const std::string file = zvehFile("many.txt", many);
    const testsupport::TempFolder work("zvehfull");
    const std::string out = (work.path() / "result.txt").string();
    const std::string copy = (work.path() / "copy").string();
    const std::string dir = master.string();
    stdfs::copy(master, copy, stdfs::copy_options::recursive);
    std::uintmax_t size = 0;
    for (const auto& e : stdfs::recursive_directory_iterator(master))
        if (e.is_regular_file()) size += (e.file_size() + 4095) / 4096 * 4096;
    const std::string options = "size=" + std::to_string((size + 64 * 1024) / 1024) + "k";
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(3);
        stdfs::copy(copy, dir, stdfs::copy_options::recursive);
        gt::setFailureHandler([](const std::string&) {});
        gt::reset();
        gt::queueAnswer(gui::IDOK);
        std::string line = "(thrown)";
        try {
            line = import(file);
        } catch (...) {
        }
        std::ofstream texts(out, std::ios::binary);
        for (const auto& b : gt::shownBoxes()) texts << b.text << "\n----\n";
        texts << "line: " << line << "\nwork files left: " << workFilesLeft();
        texts.close();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(fs::readFile(out).value_or(""),
              "Die Datei konnte nicht geschrieben werden:\r\n" + dir + "/ZVEH2.DBF\n----\nline: \nwork files left: 0");
}

TEST_F(ZvehImportEnv, CatalogueReadBackOemWithUmlauts) {
    ASSERT_EQ(import(zvehFile("u.txt", {"P55555555", "TKühlgerät"})), "");
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"55555555|P55555555", "55555555|TKühlgerät"}));
}

TEST_F(ZvehImportEnv, MissingIndexRebuiltFirst) {
    ASSERT_EQ(import(zvehFile("a.txt", {"P11111111", "Ta"})), "");
    stdfs::remove(master / "ZVEH2.NTX");
    ASSERT_EQ(import(zvehFile("b.txt", {"P11111111 neu"})), "");
    EXPECT_EQ(catalogue(), (std::vector<std::string>{"11111111|P11111111 neu"}));
    EXPECT_TRUE(stdfs::exists(master / "ZVEH2.NTX"));
}

// The catalogue's index built on a disk that fills up, and with one I/O
// error, from each call on: where it cannot be built, a box names it and
// the reason (the dialog would only clear its line).
TEST_F(ZvehImportEnv, AnIndexThatCannotBeBuiltIsSaid) {
    ASSERT_EQ(import(zvehFile("a.txt", {"P11111111", "Ta"})), "");
    const std::string file = zvehFile("b.txt", {"P11111111 neu"});
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0, indexBoxes = 0;
        for (long n = 1; n < 2000; ++n) {
            stdfs::remove(master / "ZVEH2.NTX");
            gt::reset();
            gt::setActive(true);
            gt::setFailureHandler([](const std::string&) {});
            gt::queueAnswer(gui::IDYES);
            fs::clearWriteFailure();
            fs::failCalls(error, n, onwards ? -1 : 1);
            try {
                (void)import(file);
            } catch (const tamo::Error&) {
            }
            const long injected = fs::faultsInjected();
            fs::clearFault();
            if (injected == 0) break;
            ++failed;
            const std::string boxes = testsupport::boxesSince(0);
            if (boxes.find((master / "ZVEH2.NTX").string()) != std::string::npos) {
                ++indexBoxes;
                EXPECT_NE(boxes.find(reason), std::string::npos) << "call " << n << ": " << boxes;
            }
        }
        EXPECT_GT(failed, 5);
        EXPECT_GT(indexBoxes, 0) << "no run said the index it could not build";
    }
}

TEST_F(ZvehImportEnv, MessagesOfTheDialog) {
    EXPECT_EQ(import(""), "Keine ZVEH-Textdatei angegeben.");
    EXPECT_EQ(import("   "), "Keine ZVEH-Textdatei angegeben.");
    EXPECT_EQ(import((root / "fehlt.txt").string()), "Kann ZVEH-Textdatei nicht öffnen.");
    ZVEHINDIALOG dlg(nullptr);
    dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText((root / "fehlt.txt").string());
    dlg.PUSHBUTTON2();
    EXPECT_EQ(dlg.errorLine()->caption(), "Kann ZVEH-Textdatei nicht öffnen.");
    EXPECT_FALSE(workFilesLeft());
}

TEST_F(ZvehImportEnv, PreviewShowsFirstHundredLinesConverted) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 120; ++i) lines.push_back("T Zeile " + std::to_string(i) + " Größe   ");
    const std::string file = zvehFile("lang.txt", lines);
    ZVEHINDIALOG dlg(nullptr);
    EXPECT_EQ(dlg.caption(), "ZVEH-Daten einlesen");
    EXPECT_EQ(dlg._XSIRC, 2);
    EXPECT_FALSE(dlg.errorLine()->isVisible());
    dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(" " + file + " ");
    dlg.PUSHBUTTON2();
    std::string expected;
    for (int i = 1; i <= 100; ++i) expected += "T Zeile " + std::to_string(i) + " Größe\r\n";
    EXPECT_EQ(dlg.get<gui::Edit>("THEMULTILINEEDIT1").text(), expected);
    EXPECT_EQ(dlg.get<gui::FixedText>("FTPREVIEW").caption(), "Vorschau [" + file + "]:");
    EXPECT_FALSE(dlg.errorLine()->isVisible());
    EXPECT_FALSE(workFilesLeft());
    dlg.show();
    EXPECT_TRUE(dlg.savePng(zvehDialogPng("ZVEHINDIALOG.png")));

    const std::string shortFile = zvehFile("kurz.txt", {"P1", "T2"});
    dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(shortFile);
    dlg.PUSHBUTTON2();
    EXPECT_EQ(dlg.get<gui::Edit>("THEMULTILINEEDIT1").text(), "P1\r\nT2\r\n");
}

TEST_F(ZvehImportEnv, EndClosesWithZero) {
    gt::onDialog("ZVEHINDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON4"); });
    ZVEHINDIALOG dlg(nullptr);
    EXPECT_EQ(dlg.execModal(), 0);
    EXPECT_EQ(dlg._XSIRC, 0);
}

}  // namespace
