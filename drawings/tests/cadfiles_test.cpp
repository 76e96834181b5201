// The files the CAD side reads: PLAN_LIS.CAD from the drawing list and
// ZV.CAD with the title-block data of single drawings, checked against
// golden files; the quick lookup of a logical name.
#include "drawings/tests/dwg_fixture.h"

#include "app/ui/errorhandler.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "objects/docmanlinks.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

using namespace tamo;
using namespace tamo::drawings;
using dwg_test::DwgTest;
namespace sfs = std::filesystem;

namespace {

// A fixture that cannot be read comes back as "<missing>", while the tests read an absent output
// file as "". The two differ, so a comparison with both files gone still fails.
std::string golden(const std::string& name) {
    return fs::readFile(std::string(TAMO_SOURCE_DIR) + "/drawings/tests/fixtures/" + name).value_or("<missing>");
}

// Answers DWGINFO_REVERSE from its own field and hands back the caller's default for other keys.
// The test changes the field between calls, so one registered object serves both orders.
class ReverseDefault : public objects::DocManLinks {
public:
    Value projectDefault(const std::string& key, const Value& def) override {
        return key == "DWGINFO_REVERSE" ? Value(reverse) : def;
    }
    int reverse = 0;
};

// Nearly every text carries the index letter and the three dates lie in different months (drawn in
// February, indexed in March, checked in April), so a mixed-up field or revision shows in the
// golden file. Revision "b" has neither checker nor check date and covers the blank values.
OXDWGINDEXPTR rev(const std::string& ix, int day) {
    auto e = std::make_shared<OXDWGINDEX>();
    e->_XCINDEX = ix;
    e->_XCSTATUS = "S" + ix;
    e->_XCBY = "by" + ix;
    e->_XDBYDATE = Date::fromYmd(2024, 3, day);
    e->_XCDRAWNBY = "dr" + ix;
    e->_XDDRAWNDATE = Date::fromYmd(2024, 2, day);
    e->_XCCHK = ix == "b" ? "" : "ck" + ix;
    e->_XDCHKDATE = ix == "b" ? Date() : Date::fromYmd(2024, 4, day);
    e->_XCNOTE = "note " + ix;
    return e;
}

// A drawing filled field by field, as the window and the board manager do.
OXDWG drawing(int revisions) {
    OXDWG d;
    d._XCLOGICALNAME = "IN-0007";
    d._XCPHYSICALNAME = "EG Ost";
    d._XCPATH = "/p/Demo";
    d._XCFULLNAMEWITHOUTEXTENSION = "/p/Demo/EG Ost";
    d._XCZVNRI = "4711";
    d._XCZVNRE = "K-12";
    d._XCZVDESCR = "Erdgeschoss";
    d._XCZVDESCR2 = "Ost";
    d._XCZVSIZE = "A1";
    d._XCZVSCALE = "1:50";
    d._XIBLATT = 1;
    d._XIVON = 3;
    const char* names[] = {"a", "b", "c"};
    // Revisions go in oldest first: a on 10 March, b on 11 March, c on 12 March. The name array
    // has three entries, so the argument may be at most 3.
    for (int i = 0; i < revisions; ++i) d.ADDINDEX(rev(names[i], 10 + i));
    // The drawing carries the date of its last revision, the newest one here. The condition
    // matters because back() on an empty list is undefined.
    if (revisions) d._XCDATE = dtoc(d._XAINDEX.back()->_XDBYDATE);
    return d;
}

TEST_F(DwgTest, DrawingNameFileInIndexOrder) {
    // The rows are given out of index order, with IN 2 ahead of IN 1, so a list written in record
    // order would not match the golden file.
    addRows({{"SO", 1, "03"}, {"IN", 2, "01", "Keller"}, {"IN", 1, "01"}, {"1P", 1, "02", "UV 1"}});
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(proj() + "/PLAN_LIS.DBF"));
        t.goTo(2);
        // The table is open for shared use, so the record is locked before its memo is changed and
        // the change is then committed. The enclosing block ends the table's life before the list
        // is written.
        EXPECT_TRUE(t.rlock());
        EXPECT_TRUE(t.putMemo("EXTDWG", "  //srv/plan/Keller.dwg "));
        EXPECT_TRUE(t.commit());
    }
    ASSERT_TRUE(man().WRITECADFILE());
    EXPECT_EQ(fs::readFile(proj() + "/PLAN_LIS.CAD").value_or(""), golden("plan_lis.cad"));
    // Writing runs through the list and leaves the manager's table at its end, not on the row it
    // stood on before.
    EXPECT_TRUE(man().ODB()->eof());
    // The lookup ignores case, so "keller" finds Keller and gives IN-0002. IN 1 has no name of its
    // own and is found under its logical name; an unknown name gives an empty string.
    EXPECT_EQ(GETLOGICALDWGNAMEFAST("keller"), "IN-0002");
    EXPECT_EQ(GETLOGICALDWGNAMEFAST("IN-0001"), "IN-0001");
    EXPECT_EQ(GETLOGICALDWGNAMEFAST("Dach"), "");

    // The same rows give a different golden file once this flag is on, so the list is written a
    // second time.
    man()._XLENABLECHECKINCHECKOUT = true;
    ASSERT_TRUE(man().WRITECADFILE());
    EXPECT_EQ(fs::readFile(proj() + "/PLAN_LIS.CAD").value_or(""), golden("plan_lis_ext.cad"));
}

TEST_F(DwgTest, DrawingNameFileThatCannotBeWrittenStaysAsItWas) {
    addRows({{"IN", 1, "01"}});
    // A directory under the file's name blocks the write whatever rights the test runs with, which
    // permission bits would not do for a superuser.
    sfs::create_directory(proj() + "/PLAN_LIS.CAD");  // in the way
    EXPECT_FALSE(man().WRITECADFILE());
    EXPECT_TRUE(sfs::is_directory(proj() + "/PLAN_LIS.CAD"));
    sfs::remove(proj() + "/PLAN_LIS.CAD");
    // With the obstacle gone there is no name file at all, and the lookup answers with an empty
    // string instead of failing.
    EXPECT_EQ(GETLOGICALDWGNAMEFAST("IN-0001"), "");
}

// The file that cannot be written is named in the error log, with the
// subsystem and routine that wrote it.
TEST_F(DwgTest, DrawingNameFileThatCannotBeWrittenIsLogged) {
    const sfs::path data = dir_ / "data";
    sfs::create_directories(data / "METADATA");
    // A copy: the reference would follow the folder set next.
    const std::string iniBefore = app::iniDirectory();  // NOLINT(performance-unnecessary-copy-initialization)
    // The settings object is built before the INI directory is set, because building it points the
    // settings at the program's folder. In the other order the next lines would write to that
    // shared folder.
    app::OYSETUP setup("MVLT.INI", "LOCAL");
    app::setIniDirectory(dir_.string());
    ASSERT_TRUE(profile::writeString(app::OYSETUP::startupFile(), setup.directorySection(), "DATA", data.string()));
    setup.SETUP();
    app::setAppObject(&setup);
    addRows({{"IN", 1, "01"}});
    sfs::create_directory(proj() + "/PLAN_LIS.CAD");  // in the way
    const bool written = man().WRITECADFILE();
    const std::string log = fs::readFile(app::errorLogPath()).value_or("");
    // The global pointer refers to a local object and must be cleared before that object goes. The
    // INI folder is put back for the tests that follow in the same process.
    app::setAppObject(nullptr);
    app::setIniDirectory(iniBefore);
    EXPECT_FALSE(written);
    EXPECT_NE(log.find("Subsystem  : DWGMAN\r\nFunction   : WRITECADFILE\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Argument   : " + proj() + "/PLAN_LIS.CAD"), std::string::npos) << log;
}

TEST_F(DwgTest, DrawingInformationFile) {
    ReverseDefault links;
    objects::setDocManLinks(&links);
    struct Case {
        int revisions;
        int reverse;
        bool single;
        const char* golden;
    };
    // With a single revision the order makes no difference, so {1, 0, true} and {1, 1, true} share
    // one golden file. The three-revision cases need one file for each order.
    const std::vector<Case> cases = {
        {3, 0, false, "zv_3.cad"},       {3, 1, false, "zv_3_reverse.cad"}, {1, 0, false, "zv_1.cad"},
        {1, 0, true, "zv_1_single.cad"}, {1, 1, true, "zv_1_single.cad"},   {0, 0, true, "zv_0.cad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        links.reverse = c.reverse;
        // Without a file object the manager writes ZV.CAD in the temp folder itself, so each round
        // sees just its own drawing.
        man().WRITEDWGINFO(nullptr, drawing(c.revisions), c.single);
        EXPECT_EQ(fs::readFile(dir_ / "temp/ZV.CAD").value_or(""), golden(c.golden));
    }
    // The links object is local, so it is unregistered before the part that needs no links and
    // before it is destroyed.
    objects::setDocManLinks(nullptr);
    // Without settings the entries stand newest first.
    ASSERT_EQ(app::appObject(), nullptr);
    man().WRITEDWGINFO(nullptr, drawing(3), false);
    EXPECT_EQ(fs::readFile(dir_ / "temp/ZV.CAD").value_or(""), golden("zv_3.cad"));

    // A file object collects several drawings; without one only the last stays.
    {
        app::OYINIFILE ini((dir_ / "temp/ZV.CAD").string());
        // The sections are named after the logical name. Without a name of its own this drawing
        // would share [IN-0007] with the first.
        OXDWG other = drawing(0);
        other._XCLOGICALNAME = "IN-0008";
        man().WRITEDWGINFO(&ini, drawing(0)).WRITEDWGINFO(&ini, other);
    }
    auto text = fs::readFile(dir_ / "temp/ZV.CAD").value_or("");
    EXPECT_NE(text.find("[IN-0007]"), std::string::npos);
    EXPECT_NE(text.find("[IN-0008]"), std::string::npos);
    man().WRITEDWGINFO(nullptr, drawing(0));
    text = fs::readFile(dir_ / "temp/ZV.CAD").value_or("");
    EXPECT_EQ(text.find("[IN-0008]"), std::string::npos);
}

// With the program's settings the order comes from the defaults; a value
// that is no number counts as the default order and is stored so.
TEST_F(DwgTest, DrawingInformationFileOrderFromTheSettings) {
    const sfs::path data = dir_ / "data";
    sfs::create_directories(data / "METADATA");
    const std::string iniBefore = app::iniDirectory();  // NOLINT(performance-unnecessary-copy-initialization)
    app::OYSETUP setup("MVLT.INI", "LOCAL");
    app::setIniDirectory(dir_.string());
    ASSERT_TRUE(profile::writeString(app::OYSETUP::startupFile(), setup.directorySection(), "DATA", data.string()));
    setup.SETUP();
    app::setAppObject(&setup);
    ASSERT_NE(setup._XODEFAULTS, nullptr);
    // The first case stores 1, so the next must really switch back to 0. "ja" and the logical
    // value true are no numbers: both give the default order.
    const std::vector<std::pair<Value, const char*>> cases = {
        {Value(1), "zv_3_reverse.cad"}, {Value(0), "zv_3.cad"}, {Value("ja"), "zv_3.cad"}, {Value(true), "zv_3.cad"}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(expected);
        setup._XODEFAULTS->SETDEFAULT("DWGINFO_REVERSE", stored);
        man().WRITEDWGINFO(nullptr, drawing(3), false);
        EXPECT_EQ(fs::readFile(setup.CTEMP() + "/ZV.CAD").value_or(""), golden(expected));
        // A value that is still no number reads as -1, which is neither 0 nor 1. The check thus
        // proves that "ja" was replaced by 0 in the store and not just treated as 0 while writing.
        EXPECT_EQ(setup._XODEFAULTS->GETDEFAULT("DWGINFO_REVERSE", Value()).numberOr(-1),
                  std::string(expected) == "zv_3.cad" ? 0 : 1);
    }
    app::setAppObject(nullptr);
    app::setIniDirectory(iniBefore);
}

TEST_F(DwgTest, CadFilesOfADrawing) {
    // Creation order, letter case and the alphabet all differ from the expected FLX, DWG, DXF, so
    // none of them can produce that order by accident.
    touch("E01.DWG");
    touch("e01.flx");
    touch("E01.DXF");
    // Starts at a value that is no answer, so a position left unset would show. The result counts
    // from 1: DWG stands second in the list and gives 2, while 0 means that no file was found.
    int pos = -1;
    const auto files = CFGETCADFILES("E01", pos);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].format, "FLX");
    EXPECT_EQ(files[1].format, "DWG");
    EXPECT_EQ(files[2].format, "DXF");
    EXPECT_EQ(files[1].display, "DWG\t" + files[1].date + "\t" + files[1].time);
    EXPECT_EQ(pos, 2);  // the host's ".DWG"
    EXPECT_TRUE(CFGETCADFILES("E02", pos).empty());
    EXPECT_EQ(pos, 0);
}

}  // namespace
