// The import pipeline: the file checked before the unit begins, the steps in
// their order inside it, every way but the last rolled back (the folder byte
// for byte as it was), one outcome for each ending; the reasons a failed
// save gives; lines numbered in one pass.
#include "tender/import/importpipeline.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/zeptimport.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/forklimit.h"
#include "testsupport/mounts.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace gt = tamo::gui::test;
namespace tf = tamo::tender;
using tf::IMPORTOUTCOME;

namespace {

class ImportPipeline : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        gt::reset();
        std::ofstream(in("3__KXLVPOS.DBF"), std::ios::binary) << "old positions";
        std::ofstream(in("KXSET.DBF"), std::ios::binary) << "old settings";
    }
    tf::IMPORTUNITFILES unit() const { return {project.string(), {"KXSET.DBF"}, {"3__"}}; }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : gt::shownBoxes()) out.push_back(b.text);
        return out;
    }
};

// Each step may end the import; what the steps wrote before goes back, and
// the steps after it do not run.
TEST_F(ImportPipeline, EveryEndingButTheLastLeavesTheFolderAsItWas) {
    struct Case {
        const char* name;
        int stopAt;  // 0 check, 1 build, 2 ask, 3 apply, 4 none
        IMPORTOUTCOME stop;
        IMPORTOUTCOME outcome;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {"refused file", 0, IMPORTOUTCOME::Refused, IMPORTOUTCOME::Refused, {"check"}},
        {"refused in build", 1, IMPORTOUTCOME::Refused, IMPORTOUTCOME::Refused, {"check", "build"}},
        {"No", 2, IMPORTOUTCOME::Cancelled, IMPORTOUTCOME::Cancelled, {"check", "build", "ask"}},
        {"write failed", 3, IMPORTOUTCOME::NotSaved, IMPORTOUTCOME::NotSaved, {"check", "build", "ask", "apply"}},
        {"done", 4, IMPORTOUTCOME::Done, IMPORTOUTCOME::Done, {"check", "build", "ask", "apply"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        const auto before = testsupport::folderSnapshot(project);
        std::vector<std::string> ran;
        bool markerDuringCheck = true;
        // Every step inside the unit writes, as reading settings or
        // bringing a table up to date does.
        const auto writes = [&](const char* name, int at) {
            return [&, name, at] {
                ran.push_back(name);
                std::ofstream(in("3__KXLVPOS.DBF"), std::ios::binary | std::ios::app) << name;
                std::ofstream(in("3__NEW.NTX"), std::ios::binary) << name;
                return c.stopAt == at ? c.stop : IMPORTOUTCOME::Done;
            };
        };
        tf::IMPORTSTEPS steps;
        steps.check = [&]() -> std::optional<tf::IMPORTFAULT> {
            ran.push_back("check");
            markerDuringCheck = std::filesystem::exists(app::tableSetMarker(project.string()));
            if (c.stopAt == 0) return tf::IMPORTFAULT{3, "Die Datei ist leer.", {}};
            return std::nullopt;
        };
        steps.build = writes("build", 1);
        steps.ask = writes("ask", 2);
        steps.apply = writes("apply", 3);
        if (c.stopAt == 0) gt::queueAnswer(gui::IDOK);
        app::TableSetChange change;
        EXPECT_EQ(tf::RUNIMPORT(0, in("f.txt"), unit(), change, steps), c.outcome);
        EXPECT_EQ(ran, c.ran);
        EXPECT_FALSE(markerDuringCheck) << "the unit began before the file was checked";
        EXPECT_FALSE(change.active());
        const auto after = testsupport::folderSnapshot(project);
        if (c.outcome == IMPORTOUTCOME::Done) {
            EXPECT_EQ(testsupport::folderChanges(before, after), " 3__KXLVPOS.DBF +3__NEW.NTX");
        } else {
            EXPECT_EQ(testsupport::folderChanges(before, after), "");
        }
        if (c.stopAt == 0)
            EXPECT_EQ(boxTexts(),
                      std::vector<std::string>{"Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" +
                                               in("f.txt") + ", Zeile 3:\r\nDie Datei ist leer."});
        else
            EXPECT_TRUE(gt::shownBoxes().empty());
        std::filesystem::remove(in("3__NEW.NTX"));
        std::ofstream(in("3__KXLVPOS.DBF"), std::ios::binary) << "old positions";
    }
    EXPECT_EQ(tf::importResult01(IMPORTOUTCOME::Done), 0);
    EXPECT_EQ(tf::importResult01(IMPORTOUTCOME::Cancelled), 1);
    EXPECT_EQ(tf::importResult21(IMPORTOUTCOME::Done), 2);
    EXPECT_EQ(tf::importResult21(IMPORTOUTCOME::NotSaved), 1);
}

// The words of a failed save: a read-only project as every importer says
// it, a system reason with the file, else the importer's own text.
TEST_F(ImportPipeline, AFailedSaveSaysWhy) {
    const std::string ro =
        "Das Projekt ist schreibgeschützt und kann nur angesehen werden: /p\r\n"
        "Änderungen werden nicht gespeichert.";
    const struct {
        int error;
        const char* own;
        std::string text;
    } cases[] = {
        {EROFS, "", ro},
        {EACCES, "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.", ro},
        {ENOSPC, "", "Die Daten konnten nicht gespeichert werden:\r\n/p/3__KXLVPOS.DBF: Der Datenträger ist voll."},
        {EMFILE, "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.",
         "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.\r\n/p/3__KXLVPOS.DBF: "
         "Zu viele geöffnete Dateien."},
        {EFBIG, "",
         "Die Daten konnten nicht gespeichert werden:\r\n/p/3__KXLVPOS.DBF: "
         "Die Datei überschreitet die zulässige Dateigröße."},
        {0, "", "Die Daten konnten nicht gespeichert werden:\r\n/p/3__KXLVPOS.DBF"},
        {EINVAL, "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.",
         "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(tf::importNotSavedText("/p", "/p/3__KXLVPOS.DBF", c.own, c.error), c.text);
    }
}

TEST_F(ImportPipeline, LinesAreNumberedInOnePass) {
    const std::string text = "a\r\nbb\n\nccc\r\n\x1a";
    const auto lines = tf::importNumberedLines(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].number, 2);
    EXPECT_EQ(lines[1].text, "bb");
    EXPECT_EQ(lines[3].text, "ccc");
    tf::IMPORTLINECOUNTER counter(text);
    for (std::size_t at : {0u, 3u, 6u, 7u, 8u, 11u}) EXPECT_EQ(counter.lineOf(at), tf::importLineOf(text, at)) << at;
    EXPECT_EQ(counter.lineOf(2), 1);  // an offset before the last counts afresh
}

// The ZEPT import on a project mounted read-only, and on a full disk: the
// same words as every importer, the system's reason with the file, and the
// project as it was. Runs in a child with a mount namespace of its own;
// skipped where none can be made.
class ZeptImportMounts : public ImportPipeline {
protected:
    // The child's box texts, one a line, in `out`; false when the child
    // could not set the mount up.
    // `yes` answers the overwrite question; every other box takes its
    // default answer.
    bool inChild(const std::function<bool()>& mountIt, const std::string& out, bool yes) {
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            if (!testsupport::privateMounts() || !mountIt()) ::_exit(3);
            gt::setFailureHandler([](const std::string&) {});
            if (yes) gt::queueAnswer(gui::IDYES);
            std::int16_t result = -1;
            try {
                result = tamo::tender::filters::IMPORTVTZEPT(0, file, true);
            } catch (...) {
            }
            std::ofstream texts(out, std::ios::binary);
            for (const auto& b : gt::shownBoxes()) texts << b.text << "\n----\n";
            texts.close();
            ::_exit(result == 1 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return false;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the import did not refuse";
        return true;
    }
    void SetUp() override {
        ImportPipeline::SetUp();
        for (const char* name : {"3__KXLVPOS.DBF", "KXSET.DBF"}) std::filesystem::remove(in(name));
        tender::KXCHECKDBS(project.string());
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(tender::CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(tender::CHECKKXMA(maTable()));
        positions({{"010010"}});
        gt::onDialog("ZEPTIMPORTDIALOG", [](gui::Dialog& d) {
            d.get<gui::Button>("RBZEPT").setChecked(true);
            d.press("PBOK");
        });
        file = (work.path() / "offer.zep").string();
        std::string offer = "[Titeldatei:0001K01.ANG\r\n";
        for (int i = 2; i <= 9; ++i) offer += "x\r\n";
        offer += "\"0001\",\"10\",\"03\",\"Drei\"\r\ny\r\n\"#VEPOS#\"\r\n";
        for (int p = 1; p <= 400; ++p) {
            offer += "\"" + std::to_string(p * 10) +
                     "\"\r\n\"0\"\r\nx\r\n\"0\"\r\nx\r\n\"1\"\r\n\"VEP 00000000\"\r\n"
                     "\"00\"\r\n\"Kurz\"\r\n\"zwei\"\r\n";
            for (int i = 0; i < 6; ++i) offer += "x\r\n";
            offer += "\"0\"\r\n\"0\"\r\nx\r\nx\r\nx\r\nx\r\n\"0\"\r\nx\r\n\"0\"\r\n\"#TEXT#\"\r\n\"" +
                     std::string(140, 'L') + "\"\r\n";
        }
        offer += "[TitelEnde]\r\n";
        std::ofstream(file, std::ios::binary) << offer;
    }
    testsupport::TempFolder work{"zeptmount"};
    std::string file;
};

TEST_F(ZeptImportMounts, AReadOnlyProjectSaysSo) {
    const auto before = testsupport::folderSnapshot(project);
    const std::string out = (work.path() / "boxes.txt").string();
    const std::string dir = project.string();
    if (!inChild([&] { return testsupport::mountReadOnly(dir); }, out, false))
        GTEST_SKIP() << "no mount namespace here";
    const std::string texts = fs::readFile(out).value_or("");
    EXPECT_NE(texts.find("Das Projekt ist schreibgeschützt und kann nur angesehen werden:"), std::string::npos)
        << texts;
    EXPECT_EQ(texts.find("Die Daten konnten nicht gespeichert werden"), std::string::npos) << texts;
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
}

TEST_F(ZeptImportMounts, AFullDiskGivesTheSystemsReason) {
    const std::string out = (work.path() / "boxes.txt").string();
    const std::string dir = project.string();
    const std::string copy = (work.path() / "copy").string();
    std::filesystem::copy(project, copy);
    // The project on a file system just larger than its tables: the copies
    // of the unit fit, the new tables do not.
    std::uintmax_t size = 0;
    for (const auto& e : std::filesystem::directory_iterator(project)) size += e.file_size();
    const std::string options = "size=" + std::to_string((size * 2 + 4 * 65536) / 1024) + "k";
    if (!inChild(
            [&] {
                if (!testsupport::mountTmpfs(dir, options)) return false;
                std::filesystem::copy(copy, dir);
                return true;
            },
            out, true))
        GTEST_SKIP() << "no mount namespace here";
    const std::string texts = fs::readFile(out).value_or("");
    EXPECT_NE(texts.find("Der Datenträger ist voll."), std::string::npos) << texts;
}

}  // namespace

// A work folder left by an import that was killed goes with the next import
// on this machine; nothing of a process that still runs, of another kind or
// behind a link is touched.
TEST(ImportWorkFolders, TheNextImportRemovesOnlyTheFoldersOfProcessesThatHaveGone) {
    namespace stdfs = std::filesystem;
    testsupport::TempFolder temp{"workfolders"};
    const pid_t gone = tamo::testsupport::forkWithTimeLimit();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const std::string dead = "tamo-gaebin-" + std::to_string(gone) + "-";
    const std::string own = "tamo-gaebin-" + std::to_string(::getpid()) + "-";
    const stdfs::path target = temp.path() / "kept-target";
    stdfs::create_directories(target);
    std::ofstream(target / "GAEBIN.DAT") << "x";
    struct Case {
        std::string name;
        enum { Folder, File, Link } kind;
        bool removed;
    };
    const std::vector<Case> cases = {
        {dead + "aB3dEf", Case::Folder, true},
        {own + "aB3dEf", Case::Folder, false},
        {"tamo-gaebin-1-aB3dEf", Case::Folder, false},  // a process that runs
        {"tamo-gaebin-aB3dEf", Case::Folder, false},    // a name without a process
        {"tamo-gaebin--aB3dEf", Case::Folder, false},
        {"tamo-gaebin-99999999999-x", Case::Folder, false},
        {"other-" + std::to_string(gone) + "-x", Case::Folder, false},
        {dead + "file", Case::File, false},
        {dead + "link", Case::Link, false},
    };
    for (const Case& c : cases) {
        const stdfs::path p = temp.path() / c.name;
        if (c.kind == Case::Folder) {
            stdfs::create_directories(p / "sub");
            std::ofstream(p / "sub" / "GAEBIN.LOG") << "log";
        } else if (c.kind == Case::File) {
            std::ofstream(p) << "x";
        } else {
            stdfs::create_directory_symlink(target, p);
        }
    }
    tf::removeOrphanedImportWorkFolders(temp.path().string());
    for (const Case& c : cases)
        EXPECT_EQ(stdfs::exists(stdfs::symlink_status(temp.path() / c.name)), !c.removed) << c.name;
    EXPECT_TRUE(stdfs::exists(target / "GAEBIN.DAT"));

    // A new work folder carries this process's id and is removed whole.
    const std::string made = tf::makeImportWorkFolder();
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(stdfs::path(made).filename().string().rfind(own, 0), 0U) << made;
    std::ofstream(stdfs::path(made) / "GAEBIN.DAT") << "x";
    tf::removeImportWorkFolder(made);
    EXPECT_FALSE(stdfs::exists(made));
}
