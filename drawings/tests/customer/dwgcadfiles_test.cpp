// The customer drawing manager's files for the CAD side over a project
// folder and a German register of its own: the drawing-name file with its
// [ID] and register keys, the ZUV keys, the LISP variable file and the hand-
// over when the window closes or opens a drawing.
#include "drawings/customer/dwgcadfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/date.h"
#include "data/dbstruct.h"
#include "data/pv.h"
#include "data/tablechecks.h"
#include "drawings/registers/oxzl.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/model/kxprojektangaben.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

namespace {

namespace cfs = std::filesystem;
namespace app = tamo::app;
using tamo::Value;
using tamo::drawings::DrawingEntry;
using tamo::drawings::DrawingGroups;

// The manager window as the writers see it.
struct CadFilesTestManager : tamo::drawings::DrawingManagerState {
    // Lends out the table without giving up ownership; it is null until openList() has run.
    app::OXDBSERVER* ODB() override { return db.get(); }
    tamo::drawings::ZV* OZV() override { return reg; }
    tamo::data::PV* OPV() override { return pv; }
    const DrawingGroups& DWGS() const override { return groups; }
    std::vector<std::string> selectedDrawingIds() override { return selected; }
    bool drawingLaunched() const override { return launched; }
    // There is no project data object in these tests, and one that is offered is dropped. A
    // project number can therefore reach the writers only through the PV object.
    tamo::tender::KXPROJEKTANGABEN* OPA() override { return nullptr; }
    void SETOPA(std::shared_ptr<tamo::tender::KXPROJEKTANGABEN>) override {}

    app::OXDBSERVERPTR db;
    tamo::drawings::ZV* reg = nullptr;
    tamo::data::PV* pv = nullptr;
    DrawingGroups groups;
    std::vector<std::string> selected;
    bool launched = false;
};

// The installation number may be left out: {"IN", 2} is a drawing without one, a case the writers
// treat differently from an unknown number.
struct CadFilesTestRow {
    std::string art;
    int nr = 0;
    std::string dwgnr{};
};

class DwgCadFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        folder_.emplace("dwgcadfiles");
        dir_ = folder_->path();
        for (const char* d : {"temp", "data/METADATA", "bin/AC_LSP", "Projekt"}) cfs::create_directories(dir_ / d);
        ::setenv("TEMP", (dir_ / "temp").c_str(), 1);
        // The expected texts depend on this format: ERST_DATUM is stored as 20240115 and has to
        // appear as 15.01.24.
        tamo::setDateFormat("DD.MM.YY");
        // These two switches are global to the process, so they are set here and do not depend on
        // what an earlier test left.
        tamo::dbf::setDeletedHidden(true);
        app::setZuvEditionSwitch(false);
        useSettings((dir_ / "data").string());
        proj_ = dir_ / "Projekt";
        app::setCurrentProjectDirectory(proj_.string());
        ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(proj_.string()));
        // The tests need the installation number in the list, so the column is ensured before
        // rows() writes to it. An answer of -1 would mean that this failed.
        ASSERT_NE(tamo::data::CHECKDBFSTRUCTURE((proj_ / "PLAN_LIS.DBF").string(), {{"DWGNR", 'C', 30, 0}}), -1);
        reg_ = std::make_unique<tamo::drawings::OXZL>(master());
        ASSERT_NE(reg_->_XSIRC, -1);
    }
    void TearDown() override {
        // Table and register are let go first, because their files lie in the folder that is
        // deleted last. Likewise the global settings pointer is cleared before the settings object
        // is destroyed.
        man_.db.reset();
        reg_.reset();
        app::setZuvEditionSwitch(false);
        app::setAppObject(nullptr);
        setup_.reset();
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        tamo::gui::test::reset();
        folder_.reset();
    }
    // Settings whose data directory is `data` (the master data lie below it).
    void useSettings(const std::string& data) {
        // The assignment below destroys the previous settings object, so the global pointer must
        // not refer to it any longer.
        app::setAppObject(nullptr);
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        // Stops before anything is written if the settings do not point to this test's own folder.
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        EXPECT_TRUE(tamo::profile::writeString(app::OYSETUP::startupFile(), setup_->directorySection(), "DATA", data));
        EXPECT_TRUE(tamo::profile::writeString(app::OYSETUP::startupFile(), setup_->directorySection(), "BIN",
                                               (dir_ / "bin").string()));
        // SETUP() comes after the two entries are written, since it is the step that takes over
        // the DATA and BIN folders.
        setup_->SETUP();
        app::setAppObject(setup_.get());
    }
    std::string master() const { return (dir_ / "data" / "METADATA").string(); }

    // A register number with its title, index, editor and status.
    void registerNumber(tamo::drawings::OXZL& reg, const std::string& number, const std::string& title,
                        const std::string& extNumber = "K-1") {
        tamo::drawings::ZVDATA d;
        d.created = tamo::Date::fromYmd(2024, 4, 1);
        d.docType = "CAD";
        d.number = number;
        d.index = "B";
        d.indexDate = "02.04.24";
        d.indexBy = "mk";
        d.extNumber = extNumber;
        d.extIndex = "c";
        d.extIndexDate = "03.04.24";
        d.title = title;
        d.statusInt = "2";
        tamo::tender::KXPROJEKTANGABEN p;
        // This project number belongs to the register entry. It is not the source of the order
        // number in the written files, which stays empty when the manager has no PV object.
        p._XCPROJEKTNUMMER = "4711";
        ASSERT_TRUE(reg.SAVEDATA(true, &p, d));
    }
    // Appends in the order given, so the first row becomes record 1. The table is a local object
    // and is gone before openList() opens the same file.
    void rows(const std::vector<CadFilesTestRow>& rs) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open((proj_ / "PLAN_LIS.DBF").string(), tamo::dbf::Share::Exclusive));
        for (const auto& r : rs) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", r.art));
            EXPECT_TRUE(t.putNumber("NR", r.nr));
            EXPECT_TRUE(t.putString("DWGNR", r.dwgnr));
            EXPECT_TRUE(t.putDate("ERST_DATUM", "20240115"));
            EXPECT_TRUE(t.commit());
        }
    }
    void openList() { ASSERT_TRUE(app::OOPEN_DBF((proj_ / "PLAN_LIS.DBF").string(), "", true, man_.db)); }
    // Builds a row of ten columns as the window's groups hold them. The id comes first and the
    // installation number last; the middle columns are plain fillers.
    static DrawingEntry entry(const std::string& id, const std::string& file, const std::string& dwgnr = {}) {
        return {Value(id), Value(file), Value(file + ".DWG"), Value(tamo::Date()), Value(" "), Value(" "), Value(" "),
                Value(1),  Value(1),    Value(dwgnr)};
    }
    // Binary mode keeps the CR LF pairs that the expected texts contain. A file that does not
    // exist reads as an empty string.
    static std::string read(const cfs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const cfs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    cfs::path cadFile() const { return proj_ / "PLAN_LIS.CAD"; }
    cfs::path lspFile() const { return dir_ / "bin" / "AC_LSP" / "ZUVSETUP.LSP"; }

    std::optional<tamo::testsupport::TempFolder> folder_;
    cfs::path dir_, proj_;
    std::unique_ptr<app::OYSETUP> setup_;
    std::unique_ptr<tamo::drawings::OXZL> reg_;
    CadFilesTestManager man_;
};

TEST_F(DwgCadFilesTest, IdKeysOfTheFourGroupsAndRegisterKeysOfKnownInstallationNumbers) {
    registerNumber(*reg_, "Z-100", "Grundriss EG");
    // A drawing deleted since: its keys stay.
    write(cadFile(), "[ID]\r\nIN-0009=IN-0009\r\n[IN-0009]\r\nZV_ZNR=Z-9\r\n");
    DrawingGroups g;
    // Four cases in one group: a known number, no number, the mere beginning of a known number,
    // and an unknown number. All four get an [ID] key, but just the first gets a section with
    // register keys.
    g[0] = {entry("IN-0001", "IN-0001", "Z-100"), entry("IN-0002", "IN-0002"), entry("IN-0003", "IN-0003", "Z-1"),
            entry("IN-0004", "IN-0004", "Z-7")};
    // This drawing has the known number too, yet it gets no register section, because it does not
    // stand in the installation group g[0]. Its [ID] key is the file name "Verteiler UG", not the
    // id.
    g[1] = {entry("3P-0002", "Verteiler UG", "Z-100")};
    // A file without an id must leave no key behind. The row also has three columns instead of
    // ten.
    g[4] = {{Value(std::string()), Value("Fremd"), Value("Fremd.DWG")}};
    EXPECT_TRUE(tamo::drawings::DWGMANWRITECADFILE(g, reg_.get()));
    // Z-1 is a beginning of Z-100, not its number: no register keys.
    EXPECT_EQ(read(cadFile()),
              "[ID]\r\nIN-0009=IN-0009\r\nIN-0001=IN-0001\r\nIN-0002=IN-0002\r\nIN-0003=IN-0003\r\n"
              "IN-0004=IN-0004\r\nVerteiler UG=3P-0002\r\n"
              "[IN-0009]\r\nZV_ZNR=Z-9\r\n"
              "[IN-0001]\r\nZV_ZNR=Z-100\r\nZV_BEZ=Grundriss EG\r\nZV_BEARB=mk\r\nZV_DATUM=02.04.24\r\n"
              "ZV_INDEX=B\r\nZV_STATUS=2\r\n");
}

TEST_F(DwgCadFilesTest, WithoutARegisterTheGermanOneOfTheMasterDataServes) {
    registerNumber(*reg_, "Z-100", "Grundriss EG");
    // Closes the fixture's register, so the entry has to come from the files through a register
    // that the writer opens itself.
    reg_.reset();
    DrawingGroups g;
    g[0] = {entry("IN-0001", "IN-0001", "Z-100")};
    EXPECT_TRUE(tamo::drawings::DWGMANWRITECADFILE(g, nullptr));
    EXPECT_NE(read(cadFile()).find("[IN-0001]\r\nZV_ZNR=Z-100\r\nZV_BEZ=Grundriss EG\r\n"), std::string::npos);
}

TEST_F(DwgCadFilesTest, ZuvKeysOfEveryInstallationRow) {
    registerNumber(*reg_, "Z-100", "Grundriss EG");
    tamo::data::PV pv(master());
    // The project number given here is what appears as ZUV_G_AUFTRAG.
    ASSERT_TRUE(pv.NEWPROJECT(1, "/srv/P/", "4711", "Neubau", "G1"));
    // The 3P row has a known number but is no installation drawing, so it gets no section. The
    // three IN rows cover a known, a missing and an unknown number.
    rows({{"IN", 1, "Z-100"}, {"IN", 2}, {"3P", 1, "Z-100"}, {"IN", 3, "Z-7"}});
    openList();
    man_.reg = reg_.get();
    man_.pv = &pv;
    EXPECT_TRUE(tamo::drawings::WRITEZUVDATA(man_));
    // A drawing without a number gets NIL for all eight keys, even for the first date, which its
    // row does have. An unknown number instead keeps the row's date and the project number.
    const std::string nil =
        "ZUV_G_DWG=NIL\r\nZUV_G_INDEX=NIL\r\nZUV_G_IND_DAT=NIL\r\nZUV_G_ERST_DAT=NIL\r\nZUV_G_AUFTRAG=NIL\r\n"
        "ZUV_G_K_NR=NIL\r\nZUV_G_K_NR_INDEX=NIL\r\nZUV_G_K_NR_IND_DAT=NIL\r\n";
    // An unknown number keeps its own value; the register's are blank.
    EXPECT_EQ(read(cadFile()),
              "[IN-0001]\r\nZUV_G_DWG=Z-100\r\nZUV_G_INDEX=B\r\nZUV_G_IND_DAT=02.04.24\r\n"
              "ZUV_G_ERST_DAT=15.01.24\r\nZUV_G_AUFTRAG=4711\r\nZUV_G_K_NR=K-1\r\nZUV_G_K_NR_INDEX=c\r\n"
              "ZUV_G_K_NR_IND_DAT=03.04.24\r\n"
              "[IN-0002]\r\n" +
                  nil +
                  "[IN-0003]\r\nZUV_G_DWG=Z-7\r\nZUV_G_INDEX=\r\nZUV_G_IND_DAT=\r\nZUV_G_ERST_DAT=15.01.24\r\n"
                  "ZUV_G_AUFTRAG=4711\r\nZUV_G_K_NR=\r\nZUV_G_K_NR_INDEX=\r\nZUV_G_K_NR_IND_DAT=\r\n");
}

TEST_F(DwgCadFilesTest, LispFileOfTheOneSelectedDrawing) {
    // The data folder is given in Windows form to show that the file carries it with forward
    // slashes, as D:/DATA/ZUVSYM. The register was opened in SetUp from the earlier folder and
    // stays usable.
    useSettings("D:\\DATA");
    registerNumber(*reg_, "Z-100", "Grundriss EG");
    rows({{"IN", 1, "Z-100"}, {"IN", 2}});
    openList();
    man_.reg = reg_.get();
    man_.selected = {"IN-0001"};
    ASSERT_TRUE(tamo::drawings::WRITEZUVLSP(man_));
    // The drawing has a number but the manager has no PV object, so g_auftrag is an empty string.
    // For the drawing without a number below, the same variable is nil.
    EXPECT_EQ(read(lspFile()),
              "; // ZUVSETUP.LSP \r\n(setq g_sym \"D:/DATA/ZUVSYM\")\r\n(setq g_dwg \"Z-100\")\r\n"
              "(setq g_index \"B\")\r\n(setq g_ind_dat \"02.04.24\")\r\n(setq g_erst_dat \"15.01.24\")\r\n"
              "(setq g_auftrag \"\")\r\n(setq g_k_nr \"K-1\")\r\n(setq g_k_nr_index \"c\")\r\n"
              "(setq g_k_nr_ind_dat \"03.04.24\")\r\n");

    man_.selected = {"IN-0002"};
    // The second write replaces the file as a whole; none of the first drawing's values remain.
    ASSERT_TRUE(tamo::drawings::WRITEZUVLSP(man_));
    EXPECT_EQ(read(lspFile()),
              "; // ZUVSETUP.LSP \r\n(setq g_sym \"D:/DATA/ZUVSYM\")\r\n(setq g_dwg nil)\r\n(setq g_index nil)\r\n"
              "(setq g_ind_dat nil)\r\n(setq g_erst_dat nil)\r\n(setq g_auftrag nil)\r\n(setq g_k_nr nil)\r\n"
              "(setq g_k_nr_index nil)\r\n(setq g_k_nr_ind_dat nil)\r\n");

    // Not exactly one drawing: the file stays as it is.
    for (const auto& sel : {std::vector<std::string>{"IN-0001", "IN-0002"}, std::vector<std::string>{}}) {
        // The known text is put back in each round, so every refused call is checked against a
        // fresh file.
        write(lspFile(), "alt");
        man_.selected = sel;
        EXPECT_FALSE(tamo::drawings::WRITEZUVLSP(man_)) << sel.size();
        EXPECT_EQ(read(lspFile()), "alt");
    }
    // Without settings there is no folder for the file: no success answered.
    man_.selected = {"IN-0001"};
    // The selection is valid again, so the missing settings are the only reason left for the
    // refusal. The settings object itself lives on until TearDown.
    app::setAppObject(nullptr);
    EXPECT_FALSE(tamo::drawings::WRITEZUVLSP(man_));
    EXPECT_EQ(read(lspFile()), "alt");
}

TEST_F(DwgCadFilesTest, LispValuesCannotEndTheirString) {
    // The external number and the project number are the free texts the file carries.
    registerNumber(*reg_, "Z-100", "Plan", "K\"1\\(exit)\"");
    // The number is K"1\(exit)" once the C++ escapes are resolved. Unchanged, its first quote
    // would end the LISP string and the rest would be read as code. Each quote and each backslash
    // must get a backslash in front, which gives K\"1\\(exit)\".
    tamo::data::PV pv(master());
    ASSERT_TRUE(pv.NEWPROJECT(1, "/srv/P/", "47\"11", "Neubau", "G1"));
    rows({{"IN", 1, "Z-100"}});
    openList();
    man_.reg = reg_.get();
    man_.pv = &pv;
    man_.selected = {"IN-0001"};
    ASSERT_TRUE(tamo::drawings::WRITEZUVLSP(man_));
    const std::string text = read(lspFile());
    EXPECT_NE(text.find("(setq g_auftrag \"47\\\"11\")\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("(setq g_k_nr \"K\\\"1\\\\(exit)\\\"\")\r\n"), std::string::npos) << text;

    struct Case {
        const char* in;
        const char* out;
    };
    // Line breaks and tabs become one blank per character, so CR LF turns into two: "a", CR, LF,
    // "b", tab, "c" gives "a  b c". An empty text stays empty, and letters outside ASCII pass
    // through unchanged.
    for (const Case& c : {Case{"a\\b", "a\\\\b"}, Case{"\"", "\\\""}, Case{"a\r\nb\tc", "a  b c"}, Case{"", ""},
                          Case{"Grundriß", "Grundriß"}})
        EXPECT_EQ(tamo::drawings::lispStringContents(c.in), c.out) << c.in;
}

TEST_F(DwgCadFilesTest, TheHandOverWritesUnlessADrawingWasOpened) {
    registerNumber(*reg_, "Z-100", "Grundriss EG");
    rows({{"IN", 1, "Z-100"}});
    openList();
    man_.reg = reg_.get();
    man_.groups[0] = {entry("IN-0001", "IN-0001", "Z-100")};

    // Once a drawing was launched the hand-over counts as done: it answers true and does not even
    // create the file.
    man_.launched = true;
    EXPECT_TRUE(tamo::drawings::NOTIFYCAD(man_));
    EXPECT_FALSE(cfs::exists(cadFile()));

    man_.launched = false;
    EXPECT_TRUE(tamo::drawings::NOTIFYCAD(man_));
    EXPECT_NE(read(cadFile()).find("ZV_ZNR=Z-100"), std::string::npos);
    // With the edition switch off the file has the register keys but no ZUV keys. Switching it on
    // below adds them for the same drawing.
    EXPECT_EQ(read(cadFile()).find("ZUV_G_DWG"), std::string::npos);

    app::setZuvEditionSwitch(true);
    EXPECT_TRUE(tamo::drawings::NOTIFYCAD(man_));
    EXPECT_NE(read(cadFile()).find("ZUV_G_DWG=Z-100"), std::string::npos);
}

// Each write of the hand-over fails in turn, as a full disk and as one I/O
// error: the drawing-name file stays as it was, the hand-over answers FALSE
// and the failure noted names the file and why.
TEST_F(DwgCadFilesTest, EveryWriteOfTheHandOverFailsInTurnAndTheFileStays) {
    registerNumber(*reg_, "Z-100", "Grundriss EG");
    rows({{"IN", 1, "Z-100"}});
    openList();
    man_.reg = reg_.get();
    man_.groups[0] = {entry("IN-0001", "IN-0001", "Z-100")};
    // With the switch on, the hand-over writes both kinds of keys, so the failures reach the
    // writes of both.
    app::setZuvEditionSwitch(true);
    // Gives the file a known content beforehand, so that "unchanged" can be told from "never
    // written".
    write(cadFile(), "[ID]\r\nIN-0009=IN-0009\r\n");
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        // The loop runs the whole hand-over again for each failing call, limited to the project
        // folder. The lambda reports the answer and, on failure, the message for the drawing-name
        // file, so that the loop can judge both.
        const auto counts = tamo::testsupport::faultLoop(proj_.string(), error, onwards, [&] {
            tamo::testsupport::RunAnswer a;
            a.ok = tamo::drawings::NOTIFYCAD(man_);
            if (!a.ok) a.box = tamo::testsupport::notSavedBox(tamo::drawings::cadDrawingFile());
            return a;
        });
        tamo::testsupport::printFaultLoop("customer drawing names", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against a loop that passes because hardly any write was made to fail.
        EXPECT_GE(counts.failedCalls, 3);
        // None of the runs may leave a half-new or empty file, claim success in spite of the
        // failure, or fail without naming the file. One sum checks the four counts together.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

TEST_F(DwgCadFilesTest, TheCadRefreshKeepsRowsOfMissingFiles) {
    registerNumber(*reg_, "Z-100", "Grundriss EG");
    rows({{"IN", 1, "Z-100"}, {"3P", 2}});
    // The refresh gets neither manager nor register and has to open list and register by itself,
    // so the fixture's register is closed first.
    reg_.reset();
    EXPECT_TRUE(tamo::drawings::OXUPDATEPLANLISOLD());
    // Neither row has a drawing file in the project folder, yet both get their [ID] key. The
    // register section is written for the installation drawing with the known number.
    EXPECT_EQ(read(cadFile()),
              "[ID]\r\nIN-0001=IN-0001\r\n3P-0002=3P-0002\r\n[IN-0001]\r\nZV_ZNR=Z-100\r\nZV_BEZ=Grundriss EG\r\n"
              "ZV_BEARB=mk\r\nZV_DATUM=02.04.24\r\nZV_INDEX=B\r\nZV_STATUS=2\r\n");
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open((proj_ / "PLAN_LIS.DBF").string(), tamo::dbf::Share::Shared));
    int kept = 0;
    // Counts the rows that are not marked as deleted. Both rows from above must still be there
    // after the refresh.
    for (t.goTop(); !t.eof(); t.skip(1)) kept += t.deleted() ? 0 : 1;
    EXPECT_EQ(kept, 2);
}

TEST_F(DwgCadFilesTest, SeekingADrawingRowById) {
    // Records 2 and 3 share the number 12 and records 1 and 3 share the type, so a search by one
    // part alone could stop at the wrong row.
    rows({{"IN", 1}, {"SO", 12}, {"IN", 12}});
    openList();
    EXPECT_TRUE(tamo::drawings::seekDrawingRow(*man_.db, "SO-0012"));
    EXPECT_EQ(man_.db->recNo(), 2u);
    EXPECT_TRUE(tamo::drawings::seekDrawingRow(*man_.db, "IN-0012"));
    EXPECT_EQ(man_.db->recNo(), 3u);
    EXPECT_FALSE(tamo::drawings::seekDrawingRow(*man_.db, "3P-0012"));
    // A type without a number matches nothing, although two IN rows exist; the id has to be
    // complete.
    EXPECT_FALSE(tamo::drawings::seekDrawingRow(*man_.db, "IN"));
}

}  // namespace
