// The configuration manager: which copy of a managed settings file the
// project uses, the backups its actions leave, the check of a file's ordering
// systems against the stored items, the error log and the dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/errorhandler.h"
#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/config/configman.h"
#include "classification/config/configmandlg.h"
#include "data/projnav.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace cfgman_test {

namespace sfs = std::filesystem;
using tamo::classification::OXCFGMANINIFILE;
using tamo::classification::OXCONFIGMAN;

// One ordering system as it stands in a definition file; fixedItems become its DATAOZ lines.
struct CfgSystem {
    std::string oz, mask, descr;
    std::vector<std::string> fixedItems;
};

// Writes the sections numbered from 1 and takes HowMany from the size of the list. {"001", "1122",
// "Raum", {"0101"}} as the first system gives [OSYSTEM1] with OZ=001, OZMask=1122, Descr=Raum and
// DATAOZ1=0101. The fixed items carry no system number, unlike the OZs in the item tables.
std::string cfgSystemsText(const std::vector<CfgSystem>& systems) {
    std::string text = "[OSYSTEMDEF]\r\nHowMany=" + std::to_string(systems.size()) + "\r\n";
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const auto& s = systems[i];
        text += "[OSYSTEM" + std::to_string(i + 1) + "]\r\nOZ=" + s.oz + "\r\nOZMask=" + s.mask +
                "\r\nDescr=" + s.descr + "\r\n";
        for (std::size_t k = 0; k < s.fixedItems.size(); ++k)
            text += "DATAOZ" + std::to_string(k + 1) + "=" + s.fixedItems[k] + "\r\n";
    }
    return text;
}

// Builds a small installation in a temporary folder: master data, two projects and settings of its
// own. SetUp replaces program-wide state (TEMP, the directories, the application object, the
// dialog steps), so whatever is added there needs its counterpart in TearDown.
class CfgManTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        folder_.emplace("cfgman");
        dir_ = folder_->path();
        sfs::create_directories(dir_ / "data" / "METADATA");
        sfs::create_directories(dir_ / "projects" / "P1");
        sfs::create_directories(dir_ / "projects" / "P2");
        sfs::create_directories(dir_ / "ini");
        // The value is copied because the pointer from getenv may not survive the setenv below. An
        // empty optional means TEMP was not set at all, which TearDown must tell apart from an
        // empty value.
        const char* temp = std::getenv("TEMP");
        oldTemp_ = temp ? std::optional<std::string>(temp) : std::nullopt;
        setenv("TEMP", dir_.c_str(), 1);
        // The startup file lies in the folder TEMP now names and leads DATA into the temporary
        // folder. It is written before the setup object is made.
        write((dir_ / "MVLT_STARTUP.INI").string(),
              "[DE_DIRECTORY_LOCAL]\r\nDATA=" + (dir_ / "data").string() + "\r\n");
        // Both directories are saved before the setup object exists, because creating it changes
        // the settings directory.
        oldIni_ = tamo::app::iniDirectory();
        oldPrefs_ = tamo::app::userPrefDirectory();
        write((dir_ / "ini" / "MVLT.INI").string(),
              "[DE_DIRECTORY_LOCAL]\r\nPROJECTS=" + (dir_ / "projects").string() + "\r\n");
        setup_ = std::make_unique<tamo::app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        tamo::app::setIniDirectory((dir_ / "ini").string());
        // Stops here if the settings file is not the one in the temporary folder; otherwise the
        // steps below would work with settings shared by other test processes. After a fatal
        // failure in SetUp the test body is skipped, but TearDown still runs.
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "ini" / "MVLT.INI").string());
        setup_->CLICENSE("DE");
        setup_->SETUP();
        ASSERT_TRUE(setup_->CVARIVO((dir_ / "projects").string()));
        tamo::app::setAppObject(setup_.get());
        oldProject_ = tamo::app::currentProjectDirectory();
        tamo::app::setCurrentProjectDirectory(project());
        // Release 4.3 is the default for the tests. Those that need another one call version again
        // before they create the engine.
        version("4.3");
        tamo::app::clearViewerRequests();
        // The step does nothing and reports success, so no outside viewer is started. The requests
        // can still be read through viewerRequests.
        tamo::app::setTextViewerStep([](const std::string&) { return true; });
        // Stands in for the log file dialog and notes the file it was asked to show and the
        // character set. A second argument that is no logical value counts as true and is noted as
        // "oem".
        tamo::app::registerLaterDialog(
            "KXFILTERLOGFILEDIALOG", [this](tamo::app::WindowHandle, const std::vector<tamo::Value>& args) {
                logCalls_.push_back({args.at(0).textOr(), args.at(1).logicalOr(true) ? "oem" : "ansi"});
                return tamo::app::DialogOutcome{0, {}};
            });
    }
    void TearDown() override {
        tamo::app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG");
        // One test registers this dialog. Removing it here also covers a test that ends early on a
        // failed ASSERT.
        tamo::app::unregisterLaterDialog("INIEDITORDIALOG");
        tamo::app::setTextViewerStep(nullptr);
        tamo::app::setCurrentProjectDirectory(oldProject_);
        // The application object is cleared before setup_ is destroyed, so the program does not
        // keep a pointer to a dead object.
        tamo::app::setAppObject(nullptr);
        setup_.reset();
        tamo::app::setIniDirectory(oldIni_);
        tamo::app::setUserPrefDirectory(oldPrefs_);
        if (oldTemp_)
            setenv("TEMP", oldTemp_->c_str(), 1);
        else
            unsetenv("TEMP");
        tamo::gui::test::reset();
        folder_.reset();
    }

    std::string master() const { return tamo::app::masterDataDirectory(); }
    std::string project() const { return (dir_ / "projects" / "P1").string(); }
    std::string other() const { return (dir_ / "projects" / "P2").string(); }
    std::string inMaster(const std::string& name) const { return master() + "/" + name; }
    std::string inProject(const std::string& name) const { return project() + "/" + name; }
    // Replaces the project's whole MVLT.INI, so nothing but the version stands in it afterwards.
    void version(const std::string& v) const { write(inProject("MVLT.INI"), "[Version]\r\nVersion=" + v + "\r\n"); }
    // Binary mode keeps the \r\n line ends as written. The stream is a temporary that closes at
    // the end of the statement, so the text is on disk before the next step reads it. The folder
    // must exist already.
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file. Where the
    // difference matters, ask sfs::exists as well.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // "CFGMAN.INI": the listed files (name, description) and their check tables.
    struct Listed {
        std::string name, descr;
        std::vector<std::string> tables = {};  // "INDEX;TABLE;CP"
    };
    // Builds the list in two passes: first the names and descriptions, then one section for the
    // check tables of each file that has some. {"OXCM.INI", "Kabel", {"0;ITEMS.DBF;1"}} as first
    // file gives ITEM1=OXCM.INI and ITEM1DESCR=Kabel, then [ITEM1] with HOWMANY=1, CHECK1_INDEX=0,
    // CHECK1_TABLE=ITEMS.DBF and CHECK1_CP=1.
    void listFile(const std::vector<Listed>& files) const {
        std::string text = "[INIFILES]\r\nHOWMANY=" + std::to_string(files.size()) + "\r\n";
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            text += "ITEM" + n + "=" + files[i].name + "\r\nITEM" + n + "DESCR=" + files[i].descr + "\r\n";
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            // A file without tables gets no section, but the numbering goes on, so the section of
            // the third file is still [ITEM3].
            if (files[i].tables.empty()) continue;
            text += "[ITEM" + std::to_string(i + 1) + "]\r\nHOWMANY=" + std::to_string(files[i].tables.size()) + "\r\n";
            for (std::size_t t = 0; t < files[i].tables.size(); ++t) {
                // The text is cut at the semicolons; a part that is not given stays empty and is
                // written as an empty value.
                std::stringstream parts(files[i].tables[t]);
                std::string index, table, cp;
                std::getline(parts, index, ';');
                std::getline(parts, table, ';');
                std::getline(parts, cp, ';');
                const std::string k = "CHECK" + std::to_string(t + 1) + "_";
                text += k + "INDEX=" + index + "\r\n" + k + "TABLE=" + table + "\r\n" + k + "CP=" + cp + "\r\n";
            }
        }
        write(inMaster("CFGMAN.INI"), text);
    }
    // An item table with the full OZs given.
    static void table(const std::string& path, const std::vector<std::string>& ozs) {
        tamo::dbf::Table t;
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // with a table that is missing or incomplete. The OZs are given with the system number in
        // front and may have up to 20 characters.
        ASSERT_TRUE(t.create(path, {{"OZ", 'C', 20, 0}, {"DESCR", 'C', 20, 0}}));
        for (const auto& oz : ozs) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("OZ", oz));
            ASSERT_TRUE(t.commit());
        }
        // Closed here so that the engine's open does not meet a handle of the test itself.
        t.close();
    }
    // Finds a file by the name it was resolved to, for example "OXCM.INI.R4.3" and not the listed
    // "OXCM.INI". Returns null when no entry has that name, so callers check the result first.
    std::shared_ptr<OXCFGMANINIFILE> listed(OXCONFIGMAN& engine, const std::string& fileName) const {
        for (const auto& f : engine._XAOXINIFILES)
            if (f->_XCFILENAME == fileName) return f;
        return nullptr;
    }
    // Tries the numbers 1 to 9 one by one and does not stop at a gap, so a lone .sa2 is found too.
    // sfs::exists follows links, so a link that leads nowhere is not counted as a backup.
    std::vector<std::string> backups(const std::string& path) const {
        std::vector<std::string> out;
        for (int n = 1; n < 10; ++n)
            if (sfs::exists(path + ".sa" + std::to_string(n))) out.push_back(".sa" + std::to_string(n));
        return out;
    }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
    std::optional<std::string> oldTemp_;
    std::string oldIni_, oldPrefs_, oldProject_;
    std::unique_ptr<tamo::app::OYSETUP> setup_;
    std::vector<std::pair<std::string, std::string>> logCalls_;
};

// ---- which copy a listed file resolves to ----------------------------------------------------------

struct CfgPathCase {
    const char* what;
    const char* version;
    const char* listedName;
    std::vector<std::string> masterFiles, projectFiles;
    const char* where;  // "master", "project"
    // The name the engine looks for, given even when the file is missing. In that case where is
    // "master" and location is KLOCATIONNONE.
    const char* resolvedName;
    int location;
};

TEST_F(CfgManTest, ListedFilesResolveByVersionAndProjectCopy) {
    const std::vector<CfgPathCase> cases = {
        {"4.3 release file",
         "4.3",
         "OXCM.INI",
         {"OXCM.INI", "OXCM.INI.R4.3"},
         {},
         "master",
         "OXCM.INI.R4.3",
         OXCONFIGMAN::KLOCATIONGLOBAL},
        {"4.3 release file missing",
         "4.3",
         "OXCM.INI",
         {"OXCM.INI"},
         {},
         "master",
         "OXCM.INI.R4.3",
         OXCONFIGMAN::KLOCATIONNONE},
        {"4.3 project copy",
         "4.3",
         "OXCM.INI",
         {"OXCM.INI.R4.3"},
         {"OXCM.INI.R4.3"},
         "project",
         "OXCM.INI.R4.3",
         OXCONFIGMAN::KLOCATIONPROJECT},
        {"4.21 is not 4.2",
         "4.21",
         "OXV.INI",
         {"OXV.INI.R4.2", "OXV.INI.R4.21"},
         {},
         "master",
         "OXV.INI.R4.21",
         OXCONFIGMAN::KLOCATIONGLOBAL},
        {"4.5 release file",
         "4.5",
         "OXI.INI",
         {"OXI.INI", "OXI.INI.R4.5"},
         {},
         "master",
         "OXI.INI.R4.5",
         OXCONFIGMAN::KLOCATIONGLOBAL},
        {"4.6 has no release",
         "4.6",
         "OXCM.INI",
         {"OXCM.INI", "OXCM.INI.R4.3"},
         {},
         "master",
         "OXCM.INI",
         OXCONFIGMAN::KLOCATIONGLOBAL},
        {"OYOS.INI whatever the version",
         "4.3",
         "OYOS.INI",
         {"OYOS.INI"},
         {},
         "master",
         "OYOS.INI",
         OXCONFIGMAN::KLOCATIONGLOBAL},
        {"OYOS.INI project copy",
         "4.5",
         "OYOS.INI",
         {"OYOS.INI"},
         {"OYOS.INI"},
         "project",
         "OYOS.INI",
         OXCONFIGMAN::KLOCATIONPROJECT},
        {"name containing OXI.INI: project copy",
         "4.3",
         "MYOXI.INI",
         {"MYOXI.INI"},
         {"OXI.INI.R4.3"},
         "project",
         "OXI.INI.R4.3",
         OXCONFIGMAN::KLOCATIONPROJECT},
        {"name containing OXI.INI: release file",
         "4.3",
         "MYOXI.INI",
         {"MYOXI.INI"},
         {},
         "master",
         "MYOXI.INI.R4.3",
         OXCONFIGMAN::KLOCATIONNONE},
        {"name outside the managed ones",
         "4.3",
         "OTHER.INI",
         {"OTHER.INI"},
         {"OTHER.INI"},
         "master",
         "OTHER.INI",
         OXCONFIGMAN::KLOCATIONGLOBAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left behind, since a leftover release file or project copy
        // would change the result. MVLT.INI stays because it holds the project's version.
        // CFGMAN.INI is not spared, so listFile has to come after this loop.
        for (const auto& d : {master(), project()})
            for (const auto& e : sfs::directory_iterator(d))
                if (e.path().filename() != "MVLT.INI") sfs::remove(e.path());
        version(c.version);
        listFile({{c.listedName, "Subsystem"}});
        // The blanks around the master note are deliberate: the comment is expected as "master",
        // without them.
        for (const auto& f : c.masterFiles) write(inMaster(f), "[DESCRIPTION]\r\nNOTE= master \r\n");
        for (const auto& f : c.projectFiles) write(inProject(f), "[DESCRIPTION]\r\nNOTE=project\r\n");
        // A new engine for each case, so no list from the previous version or folder contents is
        // carried over.
        OXCONFIGMAN engine(0);
        ASSERT_TRUE(engine.GETINIFILEDATA());
        ASSERT_EQ(engine._XAOXINIFILES.size(), 1u);
        const auto& file = *engine._XAOXINIFILES[0];
        const std::string folder = std::string(c.where) == "master" ? master() : project();
        // The full path is checked for missing files too: it names the place where the file was
        // expected.
        EXPECT_EQ(file.CFILE(), folder + "/" + c.resolvedName);
        EXPECT_EQ(file._XCFILENAME, c.resolvedName);
        EXPECT_EQ(file._XILOCATION, c.location);
        if (c.location == OXCONFIGMAN::KLOCATIONNONE) {
            EXPECT_EQ(file._XCCOMMENT, "Datei nicht vorhanden.");
            EXPECT_EQ(file._XCFILENAMEKEY, "");
        } else {
            EXPECT_EQ(file._XCCOMMENT, c.location == OXCONFIGMAN::KLOCATIONGLOBAL ? "master" : "project");
            // The key keeps the listed name even where the file found is called something else:
            // MYOXI.INI is resolved to OXI.INI.R4.3 in the project, and its key is still
            // MYOXI.INI.
            EXPECT_EQ(file._XCFILENAMEKEY, c.listedName);
        }
    }
}

TEST_F(CfgManTest, ExactFileIgnoresProjectCopyAndRelease) {
    // An empty file is enough to count as a project copy. The master file is not written at all,
    // so the exact path below does not depend on the file being there.
    write(inProject("OXCM.INI.R4.3"), "");
    const OXCFGMANINIFILE exact(inMaster("OXCM.INI"), false, false);
    EXPECT_EQ(exact.CFILE(), inMaster("OXCM.INI"));
    const OXCFGMANINIFILE resolved(inMaster("OXCM.INI"));
    EXPECT_EQ(resolved.CFILE(), inProject("OXCM.INI.R4.3"));
}

TEST_F(CfgManTest, ListIsSortedBySubsystem) {
    // Listed in the order V, K, A, so that a list left unsorted would fail.
    listFile({{"OXV.INI", "Verteiler"}, {"OXCM.INI", "Kabel"}, {"OYOS.INI", "Anlagen"}});
    OXCONFIGMAN engine(0);
    ASSERT_TRUE(engine.GETINIFILEDATA());
    ASSERT_EQ(engine._XAOXINIFILES.size(), 3u);
    EXPECT_EQ(engine._XAOXINIFILES[0]->_XCSUBSYS, "Anlagen");
    EXPECT_EQ(engine._XAOXINIFILES[1]->_XCSUBSYS, "Kabel");
    EXPECT_EQ(engine._XAOXINIFILES[2]->_XCSUBSYS, "Verteiler");
}

// ---- backups and switches ---------------------------------------------------------------------------

TEST_F(CfgManTest, BackupsTakeTheFirstFreeNumber) {
    const std::string file = inProject("OYOS.INI");
    write(file, "one");
    OXCONFIGMAN engine(0);
    EXPECT_EQ(engine.SAVEFILE(file), file + ".sa1");
    // The first backup is kept and the next number taken; an existing backup is not overwritten.
    EXPECT_EQ(engine.SAVEFILE(file), file + ".sa2");
    EXPECT_EQ(read(file + ".sa1"), "one");
    // With .sa1 gone and .sa2 still there, the next backup takes .sa1 again and not .sa3. The
    // number therefore does not tell which backup is the newest.
    sfs::remove(file + ".sa1");
    EXPECT_EQ(engine.SAVEFILE(file), file + ".sa1");
    EXPECT_EQ(backups(file), (std::vector<std::string>{".sa1", ".sa2"}));
    // A missing file has nothing to back up.
    EXPECT_EQ(engine.SAVEFILE(inProject("NONE.INI")), "");
}

TEST_F(CfgManTest, SwitchToGlobalKeepsTheProjectCopyOnlyAsBackup) {
    listFile({{"OYOS.INI", "Anlagen"}});
    write(inMaster("OYOS.INI"), "[DESCRIPTION]\r\nNOTE=global\r\n");
    write(inProject("OYOS.INI"), "[DESCRIPTION]\r\nNOTE=project\r\n");
    OXCONFIGMAN engine(0);
    ASSERT_TRUE(engine.GETINIFILEDATA());
    ASSERT_EQ(engine._XAOXINIFILES[0]->_XILOCATION, OXCONFIGMAN::KLOCATIONPROJECT);
    // Answers are queued before the call, because the box is answered from the queue while
    // SETINITOGLOBAL runs.
    tamo::gui::test::queueAnswer(tamo::gui::IDYES);
    EXPECT_TRUE(engine.SETINITOGLOBAL(*engine._XAOXINIFILES[0]));
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(tamo::gui::test::shownBoxes()[0].text, "Globale INI-Datei auf Projekt aktivieren ?");
    // The second button is the default, so pressing Enter without reading does not give up the
    // project copy.
    EXPECT_TRUE(tamo::gui::test::shownBoxes()[0].flags & tamo::gui::MB_DEFBUTTON2);
    EXPECT_FALSE(sfs::exists(inProject("OYOS.INI")));
    EXPECT_EQ(read(inProject("OYOS.INI.sa1")), "[DESCRIPTION]\r\nNOTE=project\r\n");
    // The list is read again so that the file is resolved anew. With the project copy gone, the
    // same entry now leads to the master file and its note.
    ASSERT_TRUE(engine.GETINIFILEDATA());
    EXPECT_EQ(engine._XAOXINIFILES[0]->_XILOCATION, OXCONFIGMAN::KLOCATIONGLOBAL);
    EXPECT_EQ(engine._XAOXINIFILES[0]->_XCCOMMENT, "global");
}

TEST_F(CfgManTest, SwitchAnsweredNoChangesNothing) {
    listFile({{"OYOS.INI", "Anlagen"}});
    write(inMaster("OYOS.INI"), "g");
    write(inProject("OYOS.INI"), "p");
    OXCONFIGMAN engine(0);
    ASSERT_TRUE(engine.GETINIFILEDATA());
    // The answer No ends the switch before the backup, so neither the file nor its folder changes.
    tamo::gui::test::queueAnswer(tamo::gui::IDNO);
    EXPECT_FALSE(engine.SETINITOGLOBAL(*engine._XAOXINIFILES[0]));
    EXPECT_EQ(read(inProject("OYOS.INI")), "p");
    EXPECT_TRUE(backups(inProject("OYOS.INI")).empty());
}

// A backup that cannot be written (its name is a link into a missing
// folder) stops the switch: the project copy stays as it was.
TEST_F(CfgManTest, FailedBackupStopsTheSwitchToGlobal) {
    listFile({{"OYOS.INI", "Anlagen"}});
    write(inMaster("OYOS.INI"), "g");
    write(inProject("OYOS.INI"), "p");
    // The link leads into a folder that does not exist: a look for the file finds nothing, but
    // writing through the link fails. That makes the backup fail without changing any access
    // rights.
    sfs::create_symlink(dir_ / "missing" / "x", inProject("OYOS.INI.sa1"));
    OXCONFIGMAN engine(0);
    ASSERT_TRUE(engine.GETINIFILEDATA());
    tamo::gui::test::queueAnswer(tamo::gui::IDYES);
    // The second answer closes the error box that follows the question. That box must name the
    // file that could not be backed up.
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(engine.SETINITOGLOBAL(*engine._XAOXINIFILES[0]));
    EXPECT_EQ(read(inProject("OYOS.INI")), "p");
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 2u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[1].text.find(inProject("OYOS.INI")), std::string::npos);
}

TEST_F(CfgManTest, CopyIntoProjectAndFromAnotherProject) {
    listFile({{"OXCM.INI", "Kabel"}});
    // Only the 4.3 file is written, since that is the name the listed OXCM.INI resolves to under
    // the default version.
    write(inMaster("OXCM.INI.R4.3"), "global");
    OXCONFIGMAN engine(0);
    ASSERT_TRUE(engine.GETINIFILEDATA());
    tamo::gui::test::queueAnswer(tamo::gui::IDYES);
    EXPECT_TRUE(engine.SETINITOPROJECT(*engine._XAOXINIFILES[0]));
    EXPECT_EQ(read(inProject("OXCM.INI.R4.3")), "global");
    // The other project's copy replaces the project's, which is backed up first.
    write(other() + "/OXCM.INI.R4.3", "other");
    // No answer is queued for this copy. The file replaced here is the one SETINITOPROJECT has
    // just written, so the backup below must read "global".
    EXPECT_TRUE(engine.COPYINIFROMPROJECT(other() + "/OXCM.INI.R4.3"));
    EXPECT_EQ(read(inProject("OXCM.INI.R4.3")), "other");
    EXPECT_EQ(read(inProject("OXCM.INI.R4.3.sa1")), "global");
}

// A copy that cannot be written is no success: a folder stands where the
// project's file goes, and it is neither replaced nor reported as copied.
TEST_F(CfgManTest, FailedCopyFromAnotherProjectIsReported) {
    listFile({{"OXCM.INI", "Kabel"}});
    write(inMaster("OXCM.INI.R4.3"), "global");
    write(other() + "/OXCM.INI.R4.3", "other");
    sfs::create_directories(inProject("OXCM.INI.R4.3"));
    OXCONFIGMAN engine(0);
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    // Called without GETINIFILEDATA: the copy does not rely on the list having been loaded before.
    EXPECT_FALSE(engine.COPYINIFROMPROJECT(other() + "/OXCM.INI.R4.3"));
    EXPECT_TRUE(sfs::is_directory(inProject("OXCM.INI.R4.3")));
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find(inProject("OXCM.INI.R4.3")), std::string::npos);
}

// The other project's file is checked against the systems the project uses;
// its messages have no subsystem behind the head.
TEST_F(CfgManTest, CopyFromAnotherProjectIsCheckedFirst) {
    listFile({{"OYOS.INI", "Anlagen", {"0;ITEMS.DBF;1"}}});
    // The masks differ for system 001, two levels in the master file against three in the other
    // project. The stored item 00101 belongs to that system, so the difference counts and the copy
    // is refused.
    write(inMaster("OYOS.INI"), cfgSystemsText({{"001", "1122", "Raum", {}}}));
    write(other() + "/OYOS.INI", cfgSystemsText({{"001", "112233", "Raum", {}}}));
    table(inProject("ITEMS.DBF"), {"00101"});
    OXCONFIGMAN engine(0);
    EXPECT_FALSE(engine.COPYINIFROMPROJECT(other() + "/OYOS.INI"));
    ASSERT_FALSE(engine._XAMESSAGES.empty());
    EXPECT_EQ(engine._XAMESSAGES[0],
              "Subsystem: \r\n\r\nFehler beim Vergleich der Ordnungssysteme der INI-Dateien\r\n");
    EXPECT_FALSE(sfs::exists(inProject("OYOS.INI")));
    // The refusal has opened the error log once.
    EXPECT_EQ(logCalls_.size(), 1u);
}

// ---- the check of the stored items -----------------------------------------------------------------

struct CfgCheckCase {
    const char* what;
    std::vector<CfgSystem> systems;
    // "0" checks the systems of the file together, while a number limits the check to that one
    // system. In the case for table 2 both systems lack a top-level item, and only 002 is
    // reported.
    std::string index;  // CHECK1_INDEX
    std::vector<std::string> ozs;
    // The expected error lines in order; an empty list means that the check must pass.
    std::vector<std::string> errors;
};

// The level of an item follows from the length of its OZ. With system number 001 and mask 112233,
// 00101 is level 1, 0010101 level 2 and 001010101 level 3. An item may go one level deeper than
// the one before it or back up to a higher level. From 00101 straight to 001010101 skips a level,
// and the six characters of 001010 fit none.
TEST_F(CfgManTest, StoredItemsMustFitTheMask) {
    const CfgSystem room{"001", "112233", "Raum", {}};
    // Fixed items make a system count as used once the table has any record: the fixed 0101 is
    // level 2 and has no level 1 above it, so system 001 fails although the one record belongs to
    // 002. With an empty table the same fixed item raises nothing. An index that names no system,
    // here 7, checks nothing and passes.
    const std::vector<CfgCheckCase> cases = {
        {"levels 1 2 3 2 1 2", {room}, "0", {"00101", "0010101", "001010101", "0010102", "00102", "0010201"}, {}},
        {"level skipped",
         {room},
         "0",
         {"00101", "001010101"},
         {"Fehler Ordnungssystem Raum (OZ-ID 001): Struktur nicht korrekt"}},
        {"no top-level item",
         {room},
         "0",
         {"0010101", "0010102", "00102"},
         {"Fehler Ordnungssystem Raum (OZ-ID 001): Root Element fehlt"}},
        {"OZ length of no level",
         {room},
         "0",
         {"00101", "001010"},
         {"Fehler Ordnungssystem Raum (OZ-ID 001): Struktur nicht korrekt"}},
        {"empty table, fixed items not counted", {{"001", "112233", "Raum", {"0101"}}}, "0", {}, {}},
        {"fixed items count with records",
         {{"001", "112233", "Raum", {"0101"}}, {"002", "11", "Zone", {}}},
         "0",
         {"00201"},
         {"Fehler Ordnungssystem Raum (OZ-ID 001): Root Element fehlt"}},
        {"table for system 2 only",
         {{"001", "1122", "Raum", {}}, {"002", "1122", "Zone", {}}},
         "2",
         {"0010101", "0020101"},
         {"Fehler Ordnungssystem Zone (OZ-ID 002): Root Element fehlt"}},
        {"mask without levels",
         {{"001", "", "Leer", {}}},
         "0",
         {"00101"},
         {"Fehler Ordnungssystem Leer (OZ-ID 001): Root Element fehlt"}},
        {"system number naming no system", {room}, "7", {"0010101"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table and its index go together, since an index left over from the last case would
        // describe records that are no longer there.
        sfs::remove(inProject("ITEMS.DBF"));
        sfs::remove(inProject("ITEMSIX1.NTX"));
        listFile({{"OYOS.INI", "Anlagen", {c.index + ";ITEMS.DBF;1"}}});
        write(inMaster("OYOS.INI"), cfgSystemsText(c.systems));
        table(inProject("ITEMS.DBF"), c.ozs);
        OXCONFIGMAN engine(0);
        ASSERT_TRUE(engine.GETINIFILEDATA());
        auto& file = *engine._XAOXINIFILES[0];
        EXPECT_EQ(engine.CHECKINIFILE(file), c.errors.empty());
        EXPECT_EQ(engine._OXDATACHECK._XAERRORS, c.errors);
        // The status is kept under the resolved file name, which for OYOS.INI is the listed one.
        EXPECT_EQ(engine.GETCHECKSTATUS(file._XCFILENAME),
                  c.errors.empty() ? OXCONFIGMAN::KCHECKOK : OXCONFIGMAN::KCHECKERROR);
        if (!c.errors.empty()) {
            // The messages are one head, which names the subsystem, followed by one entry for each
            // error.
            ASSERT_EQ(engine._XAMESSAGES.size(), 1 + c.errors.size());
            EXPECT_EQ(engine._XAMESSAGES[0],
                      "Subsystem: Anlagen\r\n\r\nFehler beim Vergleich Ordnungssystem INI gegen Datenbank\r\n");
        }
    }
}

// Switching back to the global file compares the systems the stored items use.
TEST_F(CfgManTest, ComparisonFindsMissingSystemsAndOtherMasks) {
    // System 001 has another mask in the master file and 002 is not there at all; both are used by
    // the stored items 00101 and 00201. 003 is missing too, but no item uses it, so it must not be
    // reported.
    listFile({{"OYOS.INI", "Anlagen", {"0;ITEMS.DBF;1"}}});
    write(inMaster("OYOS.INI"), cfgSystemsText({{"001", "1122", "Raum", {}}}));
    write(
        inProject("OYOS.INI"),
        cfgSystemsText({{"001", "112233", "Raum", {}}, {"002", "11", "Zone", {}}, {"003", "11", "Nur Referenz", {}}}));
    table(inProject("ITEMS.DBF"), {"00101", "00201"});
    OXCONFIGMAN engine(0);
    ASSERT_TRUE(engine.GETINIFILEDATA());
    tamo::gui::test::queueAnswer(tamo::gui::IDYES);
    EXPECT_FALSE(engine.SETINITOGLOBAL(*engine._XAOXINIFILES[0]));
    EXPECT_EQ(engine._XAMESSAGES,
              (std::vector<std::string>{
                  "Subsystem: Anlagen\r\n\r\nFehler beim Vergleich der Ordnungssysteme der INI-Dateien\r\n",
                  "Fehler Ordnungssystem Raum (OZ-ID 001): OZ-Maske ungleich\r\n",
                  "Fehler Ordnungssystem Zone (OZ-ID 002) nicht vorhanden\r\n"}));
    EXPECT_TRUE(sfs::exists(inProject("OYOS.INI")));
    // No backup was made either, which shows that the comparison comes before any change to the
    // files.
    EXPECT_TRUE(backups(inProject("OYOS.INI")).empty());
    ASSERT_EQ(logCalls_.size(), 1u);
    EXPECT_EQ(logCalls_[0], (std::pair<std::string, std::string>{inProject("CFGMAN.ERR"), "ansi"}));
    // The error log: its head, an empty line, each message followed by an empty line.
    EXPECT_EQ(read(inProject("CFGMAN.ERR")),
              "Beim \xDC"
              "berpr\xFC"
              "fen der Datenstrukturen sind Fehler aufgetreten:\r\n\r\n"
              "Subsystem: Anlagen\r\n\r\nFehler beim Vergleich der Ordnungssysteme der INI-Dateien\r\n\r\n"
              "Fehler Ordnungssystem Raum (OZ-ID 001): OZ-Maske ungleich\r\n\r\n"
              "Fehler Ordnungssystem Zone (OZ-ID 002) nicht vorhanden\r\n\r\n");
}

// The counterpart to the comparison above: system 003 is missing from the master file again, but
// here the systems in use agree, so the switch goes through.
TEST_F(CfgManTest, ReferenceOnlySystemNoTableUsesPasses) {
    listFile({{"OYOS.INI", "Anlagen", {"0;ITEMS.DBF;1"}}});
    write(inMaster("OYOS.INI"), cfgSystemsText({{"001", "1122", "Raum", {}}}));
    write(inProject("OYOS.INI"), cfgSystemsText({{"001", "1122", "Raum", {}}, {"003", "11", "Nur Referenz", {}}}));
    table(inProject("ITEMS.DBF"), {"00101"});
    OXCONFIGMAN engine(0);
    ASSERT_TRUE(engine.GETINIFILEDATA());
    tamo::gui::test::queueAnswer(tamo::gui::IDYES);
    EXPECT_TRUE(engine.SETINITOGLOBAL(*engine._XAOXINIFILES[0]));
    EXPECT_TRUE(engine._XAMESSAGES.empty());
}

// A check table another process holds exclusively: the retry prompt, then the
// error line and the check fails.
TEST_F(CfgManTest, LockedCheckTableEndsTheCheck) {
    listFile({{"OYOS.INI", "Anlagen", {"0;ITEMS.DBF;1"}}});
    write(inMaster("OYOS.INI"), cfgSystemsText({{"001", "1122", "Raum", {}}}));
    table(inProject("ITEMS.DBF"), {"00101"});
    const std::string path = inProject("ITEMS.DBF");
    // Static, so the table stays open after the lambda has returned and the lock lasts while the
    // holder is there. The lambda also needs no capture for it.
    static tamo::dbf::Table held;
    tamo::testsupport::HoldingChild holder(
        [&path] { return held.open(path, tamo::dbf::Share::Exclusive) ? 'y' : 'n'; });
    // The engine may not start before the holder has confirmed its lock; otherwise it could open
    // the table first and the test would pass or fail by chance.
    ASSERT_EQ(holder.answer(), 'y');
    // The table's index is missing: the open waits for the holder to build
    // it, which it never does; a moment of that wait is enough here.
    struct ShortWait {
        // The initializer sets the short wait and keeps the former one in the same step. The
        // destructor puts it back even when an ASSERT leaves the test early, so later tests wait
        // as usual.
        std::chrono::milliseconds before = tamo::app::setIndexBuildWait(std::chrono::milliseconds(100));
        ~ShortWait() { tamo::app::setIndexBuildWait(before); }
    } shortWait;
    OXCONFIGMAN engine(0);
    ASSERT_TRUE(engine.GETINIFILEDATA());
    // Four times No, so that the retry question is declined even if it comes up more than once.
    for (int i = 0; i < 4; ++i) tamo::gui::test::queueAnswer(tamo::gui::IDNO);
    EXPECT_FALSE(engine.CHECKINIFILE(*engine._XAOXINIFILES[0]));
    ASSERT_FALSE(tamo::gui::test::shownBoxes().empty());
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("Wiederholen"), std::string::npos);
    EXPECT_EQ(engine._OXDATACHECK._XAERRORS,
              (std::vector<std::string>{"Datenbank " + path + " kann nicht geöffnet werden"}));
}

// A check table that cannot be opened ends the comparison at the first
// system that asks for it: one question, one error line.
TEST_F(CfgManTest, ACheckTableThatCannotBeOpenedEndsTheComparison) {
    listFile({{"OYOS.INI", "Anlagen", {"0;ITEMS.DBF;1"}}});
    write(inMaster("OYOS.INI"), cfgSystemsText({{"001", "1122", "Raum", {}}}));
    write(inProject("OYOS.INI"), cfgSystemsText({{"001", "112233", "Raum", {}}, {"002", "11", "Zone", {}}}));
    const std::string path = inProject("ITEMS.DBF");
    // The file is there but its contents are not a table, so the open fails without a lock being
    // involved.
    write(path, "this is no table");
    OXCONFIGMAN engine(0);
    ASSERT_TRUE(engine.GETINIFILEDATA());
    tamo::gui::test::queueAnswer(tamo::gui::IDYES);
    // More answers are queued than the one question expected. A second question would therefore be
    // answered as well and show up in the count below.
    for (int i = 0; i < 4; ++i) tamo::gui::test::queueAnswer(tamo::gui::IDNO);
    EXPECT_FALSE(engine.SETINITOGLOBAL(*engine._XAOXINIFILES[0]));
    EXPECT_EQ(engine._OXDATACHECK._XSIRC, -1);
    // System 001 has different masks as well, yet no line about them appears: the comparison has
    // ended before that.
    EXPECT_EQ(engine._OXDATACHECK._XAERRORS,
              (std::vector<std::string>{"Datenbank " + path + " kann nicht geöffnet werden"}));
    const auto& boxes = tamo::gui::test::shownBoxes();
    EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                            [](const auto& b) { return b.text.find("Wiederholen") != std::string::npos; }),
              1);
    // The project's file stays.
    EXPECT_TRUE(sfs::exists(inProject("OYOS.INI")));
}

// A 4.21 project copy is checked with the tables of its listed name; a 4.3
// one is not found in the list and passes unexamined.
TEST_F(CfgManTest, ReleaseCopiesAndTheirCheckTables) {
    listFile({{"OXCM.INI", "Kabel", {"0;ITEMS.DBF;1"}}});
    // 0010101 is level 2 without a level 1 above it, so this table fails whenever it is really
    // examined. That tells a check that ran apart from one that had no tables.
    table(inProject("ITEMS.DBF"), {"0010101"});
    const std::string bad = cfgSystemsText({{"001", "1122", "Raum", {}}});
    for (const char* v : {"4.21", "4.3"}) {
        SCOPED_TRACE(v);
        version(v);
        const std::string name = std::string("OXCM.INI.R") + v;
        write(inProject(name), bad);
        OXCONFIGMAN engine(0);
        ASSERT_TRUE(engine.GETINIFILEDATA());
        // The entry is found under the release name in both rounds, so the difference lies in the
        // check tables and not in the list.
        auto file = listed(engine, name);
        ASSERT_TRUE(file);
        EXPECT_EQ(engine.CHECKINIFILE(*file), std::string(v) == "4.3");
        // One table to check for 4.21 and none for 4.3, which is why the 4.3 copy passes with the
        // same faulty item.
        EXPECT_EQ(engine._OXDATACHECK.IANZDBSTOCHECK(), std::string(v) == "4.3" ? 0 : 1);
    }
}

// ---- the dialogs -------------------------------------------------------------------------------------

class CfgManDialogTest : public CfgManTest {
protected:
    // Returns the state of the eight buttons as one map, so a comparison also fails on a button
    // that the test was not aimed at.
    static std::map<std::string, bool> enabled(tamo::classification::CONFIGMANDIALOG& d) {
        std::map<std::string, bool> out;
        for (const char* n :
             {"PBCANCEL", "PBGLOBAL", "PBPROJEKT", "PBCOPY", "PBCHECK", "PBREFRESH", "PBVERSION", "PBEDIT"})
            out[n] = d.control(n)->isEnabled();
        return out;
    }
    // Reads a column from top to bottom; the rows of the list count from 1.
    static std::vector<std::string> column(tamo::classification::CONFIGMANDIALOG& d, const std::string& name) {
        std::vector<std::string> out;
        for (int i = 1; i <= d.lv().itemCount(); ++i) out.push_back(d.lv().text(i, name));
        return out;
    }
    // Saves a picture of the dialog in the build folder for people to look at. It is not compared
    // with anything.
    static void shot(tamo::gui::Dialog& d, const std::string& name) {
        const sfs::path shots = sfs::path(TAMO_BINARY_DIR) / "screenshots" / "classification";
        sfs::create_directories(shots);
        d.savePng((shots / name).string());
    }
    // Three rows: Anlagen (project copy), Kabel (global), Verteiler (missing).
    void threeFiles() {
        // The stored items 00101 and 001010101 do not fit the mask 1122, whose levels give five
        // and seven characters, so a check of OYOS.INI fails. OXCM.INI has no check table, and for
        // OXV.INI no file is written. Tests that need a passing check replace ITEMS.DBF.
        listFile({{"OYOS.INI", "Anlagen", {"0;ITEMS.DBF;1"}}, {"OXCM.INI", "Kabel"}, {"OXV.INI", "Verteiler"}});
        write(inMaster("OYOS.INI"), cfgSystemsText({{"001", "1122", "Raum", {}}}));
        write(inProject("OYOS.INI"),
              cfgSystemsText({{"001", "1122", "Raum", {}}}) + "[DESCRIPTION]\r\nNOTE=Stand 3\r\n");
        write(inMaster("OXCM.INI.R4.3"), "[DESCRIPTION]\r\nNOTE=Kabel 1\r\n");
        table(inProject("ITEMS.DBF"), {"00101", "001010101"});
    }
};

TEST_F(CfgManDialogTest, OpensOnTheFirstRowAndEnablesByLocation) {
    threeFiles();
    tamo::classification::CONFIGMANDIALOG d(nullptr);
    EXPECT_EQ(d.lv().CURRENTITEMNO(), 1);
    EXPECT_EQ(column(d, "COL_INIFILE_SUBSYS"), (std::vector<std::string>{"Anlagen", "Kabel", "Verteiler"}));
    EXPECT_EQ(column(d, "COL_INIFILE_NAME"), (std::vector<std::string>{"OYOS.INI", "OXCM.INI.R4.3", "OXV.INI.R4.3"}));
    EXPECT_EQ(column(d, "COL_INIFILE_DESCR"),
              (std::vector<std::string>{"Stand 3", "Kabel 1", "Datei nicht vorhanden."}));
    EXPECT_EQ(column(d, "COL_INIFILE_STATUS"), (std::vector<std::string>{"Projekt", "Global", "Fehlt"}));
    // Nothing has been checked on opening, so the status is a dash in each row.
    EXPECT_EQ(column(d, "COL_INIFILE_CHECKSTATUS"), (std::vector<std::string>{"-", "-", "-"}));
    shot(d, "CONFIGMANDIALOG.png");
    using E = std::map<std::string, bool>;
    // The first row is a project copy: it can be given up for the global file, but there is
    // nothing to copy into the project.
    EXPECT_EQ(enabled(d), (E{{"PBCANCEL", true},
                             {"PBGLOBAL", true},
                             {"PBPROJEKT", false},
                             {"PBCOPY", true},
                             {"PBCHECK", true},
                             {"PBREFRESH", true},
                             {"PBVERSION", true},
                             {"PBEDIT", true}}));
    d.lv().CURRENTITEMNO(2);
    // The test reports the change of row itself, so that the buttons are set for the new row.
    d.DISPATCHLVS("LVINIFILES");
    EXPECT_EQ(enabled(d), (E{{"PBCANCEL", true},
                             {"PBGLOBAL", false},
                             {"PBPROJEKT", true},
                             {"PBCOPY", true},
                             {"PBCHECK", true},
                             {"PBREFRESH", true},
                             {"PBVERSION", true},
                             {"PBEDIT", true}}));
    d.lv().CURRENTITEMNO(3);
    d.DISPATCHLVS("LVINIFILES");
    // For a missing file there is nothing to switch, copy, check or edit; closing and refreshing
    // do not depend on a row.
    EXPECT_EQ(enabled(d), (E{{"PBCANCEL", true},
                             {"PBGLOBAL", false},
                             {"PBPROJEKT", false},
                             {"PBCOPY", false},
                             {"PBCHECK", false},
                             {"PBREFRESH", true},
                             {"PBVERSION", false},
                             {"PBEDIT", false}}));
}

TEST_F(CfgManDialogTest, EmptyListEnablesOnlyCloseAndRefresh) {
    listFile({});
    tamo::classification::CONFIGMANDIALOG d(nullptr);
    EXPECT_EQ(d.lv().itemCount(), 0);
    // 0 means that no row is current, since rows count from 1.
    EXPECT_EQ(d.lv().CURRENTITEMNO(), 0);
    using E = std::map<std::string, bool>;
    EXPECT_EQ(enabled(d), (E{{"PBCANCEL", true},
                             {"PBGLOBAL", false},
                             {"PBPROJEKT", false},
                             {"PBCOPY", false},
                             {"PBCHECK", false},
                             {"PBREFRESH", true},
                             {"PBVERSION", false},
                             {"PBEDIT", false}}));
}

TEST_F(CfgManDialogTest, CheckExaminesEveryPresentFile) {
    threeFiles();
    tamo::classification::CONFIGMANDIALOG d(nullptr);
    // The second row is chosen to show that the check does not stop at the current row, and that
    // this row is still current afterwards.
    d.lv().CURRENTITEMNO(2);
    d.DISPATCHLVS("LVINIFILES");
    d.PBCHECK();
    // Kabel has no check tables and passes, and the missing file keeps its dash.
    EXPECT_EQ(column(d, "COL_INIFILE_CHECKSTATUS"), (std::vector<std::string>{"Fehler", "OK", "-"}));
    EXPECT_EQ(d.lv().CURRENTITEMNO(), 2);
    // One log for the whole run, not one for each file.
    ASSERT_EQ(logCalls_.size(), 1u);
    EXPECT_NE(read(inProject("CFGMAN.ERR")).find("Struktur nicht korrekt"), std::string::npos);
}

TEST_F(CfgManDialogTest, CopyingFromTheCurrentProjectDoesNothing) {
    threeFiles();
    tamo::classification::CONFIGMANDIALOG d(nullptr);
    std::vector<std::string> navigatorArgs;
    // The handler plays the user: it runs when the project navigator opens, notes how it was
    // called and picks the current project.
    tamo::gui::test::onDialog("PROJECTNAVDIALOG", [&](tamo::gui::Dialog& dlg) {
        auto& nav = dynamic_cast<tamo::data::PROJECTNAVDIALOG&>(dlg);
        navigatorArgs = {nav.CROOT(), std::to_string(nav.mode())};
        nav._XCPATH = project();
        (void)nav.endDialog(0);
    });
    // The revision changes when the list is rebuilt, so an equal number afterwards shows that the
    // dialog left it alone.
    const auto before = d.lv().revision();
    d.PBCOPY();
    EXPECT_EQ(navigatorArgs, (std::vector<std::string>{(dir_ / "projects").string() + "/", "3"}));
    EXPECT_EQ(d.lv().revision(), before);
    EXPECT_TRUE(backups(inProject("OYOS.INI")).empty());
}

TEST_F(CfgManDialogTest, EditWithoutDescriptionBacksUpTwiceAndOpensTheEditor) {
    threeFiles();
    tamo::classification::CONFIGMANDIALOG d(nullptr);
    d.PBEDIT();
    // There is no OYOS.INI.MTD in the master data here, so the file goes to the outside editor.
    // Two backups are expected on this path, against one with the INI editor.
    EXPECT_EQ(backups(inProject("OYOS.INI")), (std::vector<std::string>{".sa1", ".sa2"}));
    ASSERT_EQ(tamo::app::viewerRequests().size(), 1u);
    EXPECT_EQ(tamo::app::viewerRequests()[0], (std::vector<std::string>{"xdg-open", inProject("OYOS.INI")}));
}

// With a description file the INI editor opens; while it is not there the
// notice stands in and the backup is copied back.
TEST_F(CfgManDialogTest, EditorThatDidNotRunRestoresTheFile) {
    threeFiles();
    // The description file may be empty; that it exists decides which editor opens.
    write(inMaster("OYOS.INI.MTD"), "");
    tamo::classification::CONFIGMANDIALOG d(nullptr);
    std::vector<std::string> editorArgs;
    tamo::app::registerLaterDialog("INIEDITORDIALOG",
                                   [&](tamo::app::WindowHandle, const std::vector<tamo::Value>& args) {
                                       editorArgs = {args.at(1).textOr(), args.at(2).textOr()};
                                       write(inProject("OYOS.INI"), "changed");
                                       return tamo::app::DialogOutcome{2, {}};
                                   });
    const std::string before = read(inProject("OYOS.INI"));
    d.PBEDIT();
    EXPECT_EQ(editorArgs, (std::vector<std::string>{inProject("OYOS.INI"), "OYOS.INI"}));
    EXPECT_EQ(read(inProject("OYOS.INI")), before);
    EXPECT_EQ(backups(inProject("OYOS.INI")), (std::vector<std::string>{".sa1"}));
    EXPECT_TRUE(tamo::app::viewerRequests().empty());
}

TEST_F(CfgManDialogTest, VersionDialogWritesOnOkOnly) {
    threeFiles();
    tamo::classification::CONFIGMANDIALOG d(nullptr);
    tamo::gui::test::onDialog("CFGMANVERSIONDIALOG", [&](tamo::gui::Dialog& dlg) {
        EXPECT_EQ(dlg.get<tamo::gui::Edit>("EVERSIONSINFO").text(), "Stand 3");
        EXPECT_EQ(dlg.control("ERRMSG")->caption(), "");
        shot(dlg, "CFGMANVERSIONDIALOG.png");
        dlg.get<tamo::gui::Edit>("EVERSIONSINFO").setText("Stand 4");
        // The new text is entered and then cancelled, so the file must stay the same byte for
        // byte.
        dlg.get<tamo::gui::Button>("PBCANCEL").press();
    });
    const std::string before = read(inProject("OYOS.INI"));
    d.PBVERSION();
    EXPECT_EQ(read(inProject("OYOS.INI")), before);
    // A new handler for the second opening of the same dialog; this time blanks are entered and
    // confirmed.
    tamo::gui::test::onDialog("CFGMANVERSIONDIALOG", [&](tamo::gui::Dialog& dlg) {
        dlg.get<tamo::gui::Edit>("EVERSIONSINFO").setText("  ");
        dlg.get<tamo::gui::Button>("PBOK").press();
    });
    d.PBVERSION();
    EXPECT_EQ(tamo::gui::test::shownDialogs(),
              (std::vector<std::string>{"CFGMANVERSIONDIALOG", "CFGMANVERSIONDIALOG"}));
    // The blanks come back as an empty description, while the NOTE entry itself stays in the file.
    EXPECT_EQ(column(d, "COL_INIFILE_DESCR")[0], "");
    EXPECT_NE(read(inProject("OYOS.INI")).find("NOTE="), std::string::npos);
}

TEST_F(CfgManDialogTest, CopyingFromAnotherProjectTakesItsFile) {
    threeFiles();
    // Items that fit the mask: the check lets the copy through.
    sfs::remove(inProject("ITEMS.DBF"));
    // The index is removed with the table, as it belongs to the old records. The new items are
    // level 1 and level 2 of the mask 1122.
    sfs::remove(inProject("ITEMSIX1.NTX"));
    table(inProject("ITEMS.DBF"), {"00101", "0010101"});
    write(other() + "/OYOS.INI", cfgSystemsText({{"001", "1122", "Raum", {}}}) + "[DESCRIPTION]\r\nNOTE=Stand 9\r\n");
    tamo::classification::CONFIGMANDIALOG d(nullptr);
    tamo::gui::test::onDialog("PROJECTNAVDIALOG", [&](tamo::gui::Dialog& dlg) {
        auto& nav = dynamic_cast<tamo::data::PROJECTNAVDIALOG&>(dlg);
        nav._XCPATH = other();
        (void)nav.endDialog(0);
    });
    d.PBCOPY();
    // The new note in the first row shows that the dialog has read the list again after the copy.
    EXPECT_EQ(column(d, "COL_INIFILE_DESCR")[0], "Stand 9");
    EXPECT_EQ(backups(inProject("OYOS.INI")), (std::vector<std::string>{".sa1"}));
}

// Without a project there is no project copy to switch, make or replace;
// checking and editing work on the master data's files.
TEST_F(CfgManDialogTest, WithoutProjectOnlyCheckAndEditWork) {
    listFile({{"OYOS.INI", "Anlagen"}});
    write(inMaster("OYOS.INI"), "[DESCRIPTION]\r\nNOTE=Stand 1\r\n");
    // Set after the files are written and before the dialog opens, because the dialog reads the
    // list while it is being created. TearDown puts the former project back.
    tamo::app::setCurrentProjectDirectory(tamo::app::kUndefinedProject);
    tamo::classification::CONFIGMANDIALOG d(nullptr);
    EXPECT_EQ(column(d, "COL_INIFILE_NAME"), (std::vector<std::string>{"OYOS.INI"}));
    using E = std::map<std::string, bool>;
    // The file is a global one, for which PBPROJEKT would normally be enabled; without a project
    // it is not.
    EXPECT_EQ(enabled(d), (E{{"PBCANCEL", true},
                             {"PBGLOBAL", false},
                             {"PBPROJEKT", false},
                             {"PBCOPY", false},
                             {"PBCHECK", true},
                             {"PBREFRESH", true},
                             {"PBVERSION", true},
                             {"PBEDIT", true}}));
    d.PBCHECK();
    // No check table is listed for the file, so the check passes without opening one.
    EXPECT_EQ(column(d, "COL_INIFILE_CHECKSTATUS"), (std::vector<std::string>{"OK"}));
}

// Without a backup the editor is not opened: the file could not be restored.
TEST_F(CfgManDialogTest, EditWithoutBackupOpensNothing) {
    threeFiles();
    // The same dangling link as in the test of the switch: the name .sa1 looks free, but writing
    // to it fails.
    sfs::create_symlink(dir_ / "missing" / "x", inProject("OYOS.INI.sa1"));
    tamo::classification::CONFIGMANDIALOG d(nullptr);
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    d.PBEDIT();
    EXPECT_TRUE(tamo::app::viewerRequests().empty());
    // The one box is the error about the backup, and it names the file that was to be edited.
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find(inProject("OYOS.INI")), std::string::npos);
}

}  // namespace cfgman_test
