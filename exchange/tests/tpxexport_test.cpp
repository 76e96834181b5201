// The package export: a small project with its master data packed with
// every option setting, read back with python's zipfile and configparser,
// and the failures the export reports.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/tests/lang_testenv.h"
#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/date.h"
#include "exchange/tests/tpx_testenv.h"
#include "exchange/tpx.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "tender/model/kxtables.h"
#include "testsupport/testsupport.h"

namespace tpxexport_test {

using namespace tamo;
namespace xfs = std::filesystem;
using testsupport::outputLines;
using testsupport::readAll;
using testsupport::writeAll;

using tpx_test::kTpxRevisionTables;

// What python reads from a package: its entries in order, the information
// file's sections and keys, the comment and the entries of the nested archives.
struct TpxPackageView {
    // Kept in the order python's namelist gives, which is the order the package was written in, so
    // the tests can compare the whole vector and notice a moved entry as well as a missing one.
    std::vector<std::string> entries;
    std::vector<std::string> sections;
    // Filled from both parts of the information file's structure: the section, a dot and the key
    // with its case kept, for example "SUBSYSTEMS.EIB" or "Data.1P".
    std::map<std::string, std::string> keys;  // "Section.Key" -> value
    // Holds python's repr of the text, so a comment of abc arrives as 'abc' with its quotes, and
    // line ends arrive escaped on one line.
    std::string comment;
    // The key is the name of a ".DTA" entry, the value the names inside it in order. An archive
    // that is present but empty prints no line and gets no key, so nested.at() throws for it just
    // as for one that is absent.
    std::map<std::string, std::vector<std::string>> nested;
    // Each output line untouched, printed when the entry list differs from the expected one.
    std::vector<std::string> raw;
};

// One python run prints the whole package as lines with a two-character tag, and the loop below
// sorts them into the view by that tag. A line with an unknown tag ends up in raw alone, where a
// failed comparison shows it.
TpxPackageView tpxReadPackage(const std::string& package) {
    // The parser settings matter to the checks: strict refuses a section or key written twice,
    // interpolation is off so a percent sign is plain text, and optionxform=str stops the keys
    // from being turned to lower case, without which keys such as "General.Version" would not be
    // found.
    const auto lines = readback::pythonLines(
        "import zipfile,configparser,sys,io\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "for n in z.namelist(): print('E:'+n)\n"
        "c=configparser.ConfigParser(interpolation=None,strict=True)\nc.optionxform=str\n"
        "c.read_string(z.read('TPXDATA.INF').decode('cp1252'))\n"
        "print('S:'+','.join(c.sections()))\n"
        "[print('K:'+s+'.'+k+'='+v) for s in c.sections() for k,v in c[s].items()]\n"
        "print('T:'+repr(z.read('TPXDATA.TXT').decode('cp1252')))\n"
        "[print('D:'+n+':'+m) for n in z.namelist() if n.endswith('.DTA') "
        "for m in zipfile.ZipFile(io.BytesIO(z.read(n))).namelist()]",
        {package});
    TpxPackageView v;
    for (const std::string& line : lines) {
        v.raw.push_back(line);
        // rfind with start position 0 can match at the very beginning and nowhere else, so this is
        // a prefix test.
        if (line.rfind("E:", 0) == 0) {
            v.entries.push_back(line.substr(2));
        } else if (line.rfind("S:", 0) == 0) {
            // Cuts the names at the commas: "General,Author,SUBSYSTEMS,Data" gives "General" at
            // position 7, erases eight characters and goes on with the rest. The last name has no
            // comma after it and is pushed behind the loop; a file without sections gives one
            // empty name.
            std::string rest = line.substr(2);
            for (std::size_t at; (at = rest.find(',')) != std::string::npos; rest.erase(0, at + 1))
                v.sections.push_back(rest.substr(0, at));
            v.sections.push_back(rest);
        } else if (line.rfind("K:", 0) == 0) {
            // The first equals sign parts key and value, so a value may hold further ones. For
            // "K:SUBSYSTEMS.V=1" it stands at 14, the key is the 12 characters from 2 on, and the
            // value is "1".
            const std::size_t eq = line.find('=');
            v.keys[line.substr(2, eq - 2)] = line.substr(eq + 1);
        } else if (line.rfind("T:", 0) == 0) {
            v.comment = line.substr(2);
        } else if (line.rfind("D:", 0) == 0) {
            // The search starts behind the tag's own colon. "D:V.DTA:OXATTS.DBF" has the next one
            // at 7, giving the archive "V.DTA" and the member "OXATTS.DBF"; a later colon stays
            // part of the member name.
            const std::size_t colon = line.find(':', 2);
            v.nested[line.substr(2, colon - 2)].push_back(line.substr(colon + 1));
        }
    }
    return v;
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> tpxSnapshot(const xfs::path& folder) {
    // The keys are full paths, so two snapshots of one folder compare equal only when no file was
    // added, removed or altered. Folders themselves are not recorded, and a folder that does not
    // exist makes the iterator throw.
    std::map<std::string, std::string> out;
    for (const auto& e : xfs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out[e.path().string()] = readAll(e.path());
    return out;
}

// Adds the export's paths and the expected entry list to the project environment. The tests change
// files of the project or the master data first, then run the export on them and look at the
// package, at the work folder, or at the error text and count the TPX object keeps.
class TpxExportTest : public tpx_test::TpxProjectEnv {
protected:
    // The option file lies with the master data, not in the project. A test that does not call
    // this runs with each subsystem switched on, unless its environment has such a file already.
    void options(const std::string& text) { writeAll(md / "TPX.INI", text); }
    std::string package() const { return (root / "OUT" / "EXPORT.TPX").string(); }
    // The folder in which the export gathers its copies before packing. It stays after ZIP, which
    // lets the tests read single copies there without opening the package.
    xfs::path work() const { return temp / "TPX"; }

    // Prepares and, when that went without error, writes the package.
    bool exportProject(exchange::TPX& tpx, const std::string& comment = "", bool allFiles = false) {
        xfs::create_directories(root / "OUT");
        // Both conditions are needed: PREPAREZIP answers true even when a mandatory file was
        // missing and merely counted, and no package may be written then.
        if (!tpx.PREPAREZIP(comment, allFiles) || tpx._XIERRORS != 0) return false;
        return tpx.ZIP(package());
    }

    // The project entries in the order of the groups.
    static std::vector<std::string> projectEntries(bool boards) {
        // The order is part of what is tested. Drawing A comes with its database, memo and .MAS
        // file directly behind it, while drawing B has none of these and stands alone; the drawing
        // list follows the last drawing.
        std::vector<std::string> e = {
            "A.DWG",         "A.TDB",         "A.DBT",        "A.MAS",           "B.DWG",        "PLAN_LIS.DBF",
            "PLAN_LIS.DBT",  "DWGMAN.DBF",    "DWGMAN.DBT",   "DWGMAN.INI.R4.3", "KXSET.DBF",    "KXSET.DBT",
            "CMDATA.DBF",    "CMDATA.DBT",    "CMSTRUCT.DBF", "CMSTRUCT.DBT",    "CMLINKS.DBF",  "CMLINKS.DBT",
            "OXCM.INI.R4.3", "OXVS.INI.R4.3", "OXOBS.DBF",    "OXOBS.DBT",       "OXI.INI.R4.3", "OYOS.INI",
            "ADR.DBF",       "ADR.DBT",       "AOK.DBF",      "AOK.DBT",         "OXADR.INI",    "OXAOK.INI",
            "AUTOADR.INI",   "AUTOAOK.INI"};
        // The distribution board tables belong to option V and stand between the address files and
        // OXDIAG.INI, so the list cannot simply be extended at its end.
        if (boards)
            e.insert(e.end(), {"UVDATA1P.DBF", "UVDATA1P.DBT", "UVSTRUCT1P.DBF", "UVSTRUCT1P.DBT", "UVDATA3P.DBF",
                               "UVDATA3P.DBT", "UVSTRUCT3P.DBF", "UVSTRUCT3P.DBT", "OXV.INI.R4.3"});
        e.insert(e.end(), {"OXDIAG.INI", "KABLINK.DBF", "X.TQF", "KXTDATA.DBF", "KXTDATA.DBT", "KXTSTRUCT.DBF",
                           "KXTSTRUCT.DBT", "KXREVS.DBF", "KXREVS.DBT"});
        // The project has the revisions 1 and 2, and the tables of the first come complete before
        // those of the second. The names are made by the tender module's own function, so this
        // list follows its naming.
        for (int rev : {1, 2})
            for (const char* t : kTpxRevisionTables) e.push_back(tender::KXDBNAME(rev, t));
        e.insert(e.end(), {"MVLT.INI", "KX.INI"});
        return e;
    }
};

// --- the option table --------------------------------------------------------

struct TpxExportOptionCase {
    const char* name;
    const char* ini;  // nullptr: no option file
    bool v, eib, cable, ilib;
};

// Together the rows fix how a value is read: a missing file, a missing key, an empty value and "1"
// switch a subsystem on, whereas "0" and also "yes" switch it off. The last row leaves CABLE and
// ILIB out, so both are expected on.
const TpxExportOptionCase kTpxExportOptionCases[] = {
    {"AllOn", nullptr, true, true, true, true},
    {"AllOff", "[SUBSYSTEMS]\r\nV=0\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n", false, false, false, false},
    {"EmptyVIsOn", "[SUBSYSTEMS]\r\nV=\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n", true, false, false, false},
    {"MissingVIsOn", "[SUBSYSTEMS]\r\nEIB=0\r\nCABLE=1\r\nILIB=0\r\n", true, false, true, false},
    {"ZeroIsOff", "[SUBSYSTEMS]\r\nV=0\r\n", false, true, true, true},
    {"YesIsOff", "[SUBSYSTEMS]\r\nV=yes\r\nEIB=1\r\n", false, true, true, true},
};

// Joins the export fixture with the option row, so the test body can use the project helpers and
// GetParam() side by side.
class TpxExportOptionsTest : public TpxExportTest, public ::testing::WithParamInterface<TpxExportOptionCase> {};

TEST_P(TpxExportOptionsTest, PackageHoldsWhatTheOptionsSelect) {
    const TpxExportOptionCase& c = GetParam();
    if (c.ini) options(c.ini);
    // Taken before the export object exists and compared at the very end, so a write to the master
    // data at any stage between would be seen.
    const auto masterBefore = tpxSnapshot(root / "data");
    exchange::TPX tpx(project.string());
    // The blanks behind "abc" are there to be cut off: the comment read back below must be 'abc'
    // without them.
    ASSERT_TRUE(exportProject(tpx, "abc   ")) << tpx._XCERRMSG;
    EXPECT_EQ(tpx._XCERRMSG, "");

    const TpxPackageView p = tpxReadPackage(package());
    std::vector<std::string> expected = projectEntries(c.v);
    // The information file and the comment follow the project's files, and the nested archives
    // come last with V at the end, although the export deals with V before the other subsystems.
    expected.insert(expected.end(), {"TPXDATA.INF", "TPXDATA.TXT"});
    if (c.eib) expected.push_back("EIB.DTA");
    if (c.cable) expected.push_back("CABLE.DTA");
    if (c.ilib) expected.push_back("ILIB.DTA");
    if (c.v) expected.push_back("V.DTA");
    EXPECT_EQ(p.entries, expected) << testing::PrintToString(p.raw);

    EXPECT_EQ(p.sections, (std::vector<std::string>{"General", "Author", "SUBSYSTEMS", "Data"}));
    EXPECT_EQ(p.keys.at("General.Version"), "1");
    EXPECT_EQ(p.keys.at("Author.Date"), dtoc(Date::today()));
    EXPECT_EQ(p.keys.at("Author.By"), "WS-TPX");
    EXPECT_EQ(p.keys.at("Author.Version"), "4.3 Build 17");
    EXPECT_EQ(p.keys.at("SUBSYSTEMS.V"), c.v ? "1" : "0");
    EXPECT_EQ(p.keys.at("SUBSYSTEMS.EIB"), c.eib ? "1" : "0");
    EXPECT_EQ(p.keys.at("SUBSYSTEMS.CABLE"), c.cable ? "1" : "0");
    EXPECT_EQ(p.keys.at("SUBSYSTEMS.ILIB"), c.ilib ? "1" : "0");
    // The library number is written only when the library is packed. With ILIB off the key is
    // still present, with an empty value.
    EXPECT_EQ(p.keys.at("Data.ILIB"), c.ilib ? "002" : "");
    EXPECT_EQ(p.keys.at("Data.1P"), setup->C1P());
    EXPECT_EQ(p.keys.at("Data.3P"), setup->C3P());
    EXPECT_EQ(p.comment, "'abc'");

    if (c.eib) {
        EXPECT_EQ(p.nested.at("EIB.DTA"), (std::vector<std::string>{"OXETS2.DBF", "OXETS2.DBT"}));
    }
    if (c.cable) {
        EXPECT_EQ(p.nested.at("CABLE.DTA"), (std::vector<std::string>{"CABLE.DBF"}));
    }
    if (c.ilib) {
        EXPECT_EQ(p.nested.at("ILIB.DTA"),
                  (std::vector<std::string>{"OXSL.INI", "OXSLGR.DBF", "OXSLGR.DBT", "OXSL.DBF", "OXSL.DBT", "S.DWG",
                                            "S.SLD", "S.BMP", "Y.DBF", "Z.DBT"}));
    }
    if (c.v) {
        const auto& v = p.nested.at("V.DTA");
        // Stops here when one of the two tables is missing, since the accesses by index and the
        // range starting at the third entry need them.
        ASSERT_GE(v.size(), 2u);
        EXPECT_EQ(v[0], "OXATTS.DBF");
        EXPECT_EQ(v[1], "OXVDATA.DBF");
        // The symbol files keep their folders, without the leading "/".
        const auto stored = [](const std::string& path) { return path.substr(1); };
        // Compared as sets, so the order in which the symbol folders are walked does not matter.
        // The two tables before them do have a fixed place.
        EXPECT_EQ(std::set<std::string>(v.begin() + 2, v.end()),
                  (std::set<std::string>{stored(setup->C1P() + "/S1.DWG"), stored(setup->C1P() + "/SUB/S2.DWG"),
                                         stored(setup->C3P() + "/T1.DWG")}));
    }
    EXPECT_EQ(tpxSnapshot(root / "data"), masterBefore) << "the master data is never changed";
    // The library's work copies are gone; the nested archives stay.
    EXPECT_FALSE(xfs::exists(work() / "OXSL.DBF"));
    // One comparison covers both directions: with ILIB on the archive must still lie in the work
    // folder, with ILIB off it must never have been made.
    EXPECT_EQ(xfs::exists(work() / "ILIB.DTA"), c.ilib);
}

INSTANTIATE_TEST_SUITE_P(Cases, TpxExportOptionsTest, ::testing::ValuesIn(kTpxExportOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- contents ----------------------------------------------------------------

TEST_F(TpxExportTest, LibraryTablesAreReducedToTheCurrentLibrary) {
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx)) << tpx._XCERRMSG;
    EXPECT_EQ(tpx.libraryNumber(), "002");
    const xfs::path out = root / "ILIB";
    // The nested archive is unpacked to a real folder because the tables are opened below as
    // files, with OXSL.DBF needing its memo file beside it. The script prints nothing, so any line
    // that comes back is an error text.
    const auto lines = readback::pythonLines(
        "import zipfile,io,sys\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "zipfile.ZipFile(io.BytesIO(z.read('ILIB.DTA'))).extractall(sys.argv[2])",
        {package(), out.string()});
    ASSERT_TRUE(lines.empty()) << testing::PrintToString(lines);
    // Groups: every group outside "001", and below "001" only those of library 002.
    EXPECT_EQ(ozsOf(out / "OXSLGR.DBF"), (std::vector<std::string>{"001002", "001002001", "002", "003001"}));
    EXPECT_EQ(ozsOf(out / "OXSL.DBF"), (std::vector<std::string>{"002001", "002002"}));
    // Packed: no deleted records are left behind.
    dbf::Table t;
    ASSERT_TRUE(t.open((out / "OXSL.DBF").string(), dbf::Share::Shared));
    // The record count includes records marked as deleted. Two here, together with the two numbers
    // listed above, shows that the removed records are physically gone.
    EXPECT_EQ(t.lastRec(), 2u);
    EXPECT_EQ(t.getMemo("NOTE"), "note 002001");
}

TEST_F(TpxExportTest, AllFilesAddsTheRestOnce) {
    // With V off the board tables are no group of their own, yet the switch for further files
    // picks them up as ordinary project files. They therefore appear in the list below although
    // projectEntries(false) lacks them.
    options("[SUBSYSTEMS]\r\nV=0\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx, "", true)) << tpx._XCERRMSG;
    std::vector<std::string> expected = projectEntries(false);
    // Drawings of other formats and further files come as plain files; no
    // hidden file, no subfolder, nothing twice.
    expected.insert(expected.end(), {"A.DGN", "NOTES.TXT", "UVDATA1P.DBF", "UVDATA1P.DBT", "UVDATA3P.DBF",
                                     "UVDATA3P.DBT", "UVSTRUCT1P.DBF", "UVSTRUCT1P.DBT", "UVSTRUCT3P.DBF",
                                     "UVSTRUCT3P.DBT", "TPXDATA.INF", "TPXDATA.TXT"});
    EXPECT_EQ(tpxReadPackage(package()).entries, expected);
}

TEST_F(TpxExportTest, ProjectFilesNamedLikeThePackagesOwnEntriesDoNotReplaceThem) {
    options("[SUBSYSTEMS]\r\nV=0\r\nEIB=0\r\nCABLE=1\r\nILIB=0\r\n");
    // The number 99 makes a mix-up visible: the package must still report version 1. The false
    // CABLE.DTA is no zip at all, so taking it would break reading the nested archives.
    writeAll(project / "TPXDATA.INF", "[General]\r\nVersion=99\r\n");
    writeAll(project / "CABLE.DTA", "not an archive");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx, "", true)) << tpx._XCERRMSG;
    const TpxPackageView p = tpxReadPackage(package());
    EXPECT_EQ(p.keys.at("General.Version"), "1");
    EXPECT_EQ(p.nested.at("CABLE.DTA"), (std::vector<std::string>{"CABLE.DBF"}));
    EXPECT_EQ(std::count(p.entries.begin(), p.entries.end(), "TPXDATA.INF"), 1);
}

TEST_F(TpxExportTest, SettingsFileIsTakenInItsProjectCopy) {
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx)) << tpx._XCERRMSG;
    // The file carries the suffix ".R4.3" because it was taken from the project's copy, and its
    // text is that copy's. OYOS.INI in the next line has no such suffix.
    EXPECT_EQ(readAll(work() / "OXI.INI.R4.3"), "[Project]\r\nCopy=1\r\n");
    EXPECT_EQ(readAll(work() / "OYOS.INI"), "bytes of OYOS.INI");
}

TEST_F(TpxExportTest, CommentKeepsLeadingBlanksAndLineEnds) {
    exchange::TPX tpx(project.string());
    // Blanks at the very end of the text are cut, but cutting stops at the line end: the two
    // blanks behind "zweite" stay because a line end follows them.
    ASSERT_TRUE(tpx.PREPAREZIP("  erste\r\nzweite  \r\n  "));
    EXPECT_EQ(readAll(work() / "TPXDATA.TXT"), "  erste\r\nzweite  \r\n");
    // A second object over the same work folder: an empty comment must not leave the text of the
    // first one in place.
    exchange::TPX empty(project.string());
    ASSERT_TRUE(empty.PREPAREZIP(""));
    EXPECT_EQ(readAll(work() / "TPXDATA.TXT"), "");
}

TEST_F(TpxExportTest, ProgressTextsArriveInOrder) {
    // Declared before the export object because the callback holds a reference to it and may be
    // called as long as that object works.
    std::vector<std::string> shown;
    exchange::TPX tpx(project.string(), [&](const std::string& t) { shown.push_back(t); });
    ASSERT_TRUE(exportProject(tpx)) << tpx._XCERRMSG;
    // This is the order of the work, not of the package: subsystems first, then drawings and
    // master data. The library reports twice, once for exporting and once for compressing.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Exportiere Subsystem 'Verteiler' ...", "Exportiere Subsystem 'EIB' ...",
                         "Exportiere Subsystem 'Kabel' ...", "Exportiere Subsystem 'Symbolbibliothek' ...",
                         "Komprimiere Subsystem 'Symbolbibliothek' ...", "Exportiere Zeichnungen ...",
                         "Exportiere Stammdaten ...", "Komprimiere TPX-Datei ..."}));
}

// --- failures ----------------------------------------------------------------

TEST_F(TpxExportTest, DrawingDatabaseWithoutMemoFileFails) {
    // The database A.TDB stays while its memo file goes. That half pair ends the preparation with
    // false, unlike the test below, where both files are gone and the drawing is packed without an
    // error.
    xfs::remove(project / "A.DBT");
    exchange::TPX tpx(project.string());
    EXPECT_FALSE(tpx.PREPAREZIP(""));
    EXPECT_EQ(tpx._XCERRMSG, "Datei nicht gefunden: A.DBT\r\n");
    EXPECT_EQ(tpx._XIERRORS, 1);
}

TEST_F(TpxExportTest, DrawingWithoutDatabaseIsPackedAlone) {
    xfs::remove(project / "A.TDB");
    xfs::remove(project / "A.DBT");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx)) << tpx._XCERRMSG;
    const auto entries = tpxReadPackage(package()).entries;
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 3),
              (std::vector<std::string>{"A.DWG", "A.MAS", "B.DWG"}));
}

TEST_F(TpxExportTest, MissingMandatoryFileIsCountedAndTheExportGoesOn) {
    // The counterpart to the missing memo file: a missing mandatory file is counted and named, but
    // PREPAREZIP goes on through the later groups and answers true. The caller has to look at
    // _XIERRORS before packing.
    xfs::remove(project / "KXSET.DBF");
    exchange::TPX tpx(project.string());
    EXPECT_TRUE(tpx.PREPAREZIP(""));
    EXPECT_EQ(tpx._XCERRMSG, "Fehler beim Kopieren der Datei: KXSET.DBF\r\n");
    EXPECT_EQ(tpx._XIERRORS, 1);
    EXPECT_TRUE(xfs::exists(work() / "TPXDATA.INF")) << "the later groups ran";
}

// A library table that is missing cannot be reduced to the current library:
// the preparation ends there, with the file named, and writes no information file.
TEST_F(TpxExportTest, MissingLibraryTableEndsThePreparation) {
    for (const char* table : {"OXSLGR.DBF", "OXSL.DBF"}) {
        SCOPED_TRACE(table);
        // Builds the tables anew for each pass, since the pass before removed one of them and
        // would otherwise decide the result of this one.
        makeMasterData();
        xfs::remove(md / table);
        exchange::TPX tpx(project.string());
        gui::test::queueAnswer(gui::IDNO);  // the table layer's "Wiederholen ?"
        EXPECT_FALSE(tpx.PREPAREZIP(""));
        EXPECT_EQ(tpx._XCERRMSG, std::string("Fehler beim Kopieren der Datei: ") + table + "\r\n");
        // The queued answer has been used up, so the question about trying again was really asked.
        EXPECT_EQ(gui::test::pendingAnswers(), 0);
        EXPECT_FALSE(xfs::exists(work() / "TPXDATA.INF"));
        EXPECT_FALSE(xfs::exists(work() / "ILIB.DTA"));
    }
}

TEST_F(TpxExportTest, MissingSettingsFileIsNamedAsAsked) {
    xfs::remove(md / "OXDIAG.INI");
    exchange::TPX tpx(project.string());
    EXPECT_TRUE(tpx.PREPAREZIP(""));
    EXPECT_EQ(tpx._XCERRMSG, "Fehler beim Kopieren der Datei: OXDIAG.INI\r\n");
}

TEST_F(TpxExportTest, OptionalFileIsTakenWhenPresent) {
    // Neither file belongs to the standard project. The revision table is given without its memo
    // file, and the missing half of an optional pair must not count as an error.
    put(project / "ITYPES.DBF");
    put(project / "1__KXBIETER.DBF");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.PREPAREZIP(""));
    const auto& files = tpx.files();
    // files() holds full paths, so the name is looked for as its copy in the work folder.
    const auto listed = [&](const char* name) {
        return std::find(files.begin(), files.end(), (work() / name).string()) != files.end();
    };
    EXPECT_TRUE(listed("ITYPES.DBF"));
    EXPECT_TRUE(listed("1__KXBIETER.DBF"));
    EXPECT_FALSE(listed("1__KXBIETER.DBT"));
    EXPECT_EQ(tpx._XIERRORS, 0);
}

TEST_F(TpxExportTest, EmptyRevisionListAddsOnlyTheTenderFiles) {
    // The tender tables and KXREVS itself belong to the project even when it has no revision. What
    // must disappear are the tables per revision, recognised below by the two underscores in their
    // names.
    revisions({});
    options("[SUBSYSTEMS]\r\nV=0\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx)) << tpx._XCERRMSG;
    const auto entries = tpxReadPackage(package()).entries;
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const std::string& e) { return e.find("__") != std::string::npos; }),
              0);
    // Looks at seven entries in a row: with no revision, MVLT.INI must follow KXREVS.DBT directly,
    // where the revision tables stand in the normal list.
    const auto at = std::find(entries.begin(), entries.end(), "KXTDATA.DBF");
    ASSERT_LE(at + 7, entries.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 7),
              (std::vector<std::string>{"KXTDATA.DBF", "KXTDATA.DBT", "KXTSTRUCT.DBF", "KXTSTRUCT.DBT", "KXREVS.DBF",
                                        "KXREVS.DBT", "MVLT.INI"}));
}

TEST_F(TpxExportTest, ProjectWithoutDrawingsStillCarriesTheDrawingList) {
    for (const char* f : {"A.DWG", "A.TDB", "A.DBT", "A.MAS", "B.DWG"}) xfs::remove(project / f);
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx)) << tpx._XCERRMSG;
    const auto entries = tpxReadPackage(package()).entries;
    ASSERT_GE(entries.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(entries.begin(), entries.begin() + 5),
        (std::vector<std::string>{"PLAN_LIS.DBF", "PLAN_LIS.DBT", "DWGMAN.DBF", "DWGMAN.DBT", "DWGMAN.INI.R4.3"}));
}

// A work folder that could not be emptied keeps the archives of an earlier
// export: each subsystem's archive is made anew, never added to.
TEST_F(TpxExportTest, ArchivesLeftFromAnEarlierExportTakeNoOldEntries) {
    // The file in a subfolder is what keeps the work folder from being emptied, so the archives
    // made in the next lines are still there when the export starts.
    writeAll(work() / "KEEP" / "inside", "x");
    const char* const archives[] = {"V.DTA", "EIB.DTA", "CABLE.DTA", "ILIB.DTA"};
    // Real archives with one old entry. Something that is no zip could not be added to, and the
    // entry STALE.TXT is what would show an archive that was continued.
    for (const char* name : archives)
        (void)readback::pythonLines("import zipfile,sys\nzipfile.ZipFile(sys.argv[1],'w').writestr('STALE.TXT','old')",
                                    {(work() / name).string()});
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx)) << tpx._XCERRMSG;
    const TpxPackageView p = tpxReadPackage(package());
    for (const char* name : archives) {
        SCOPED_TRACE(name);
        ASSERT_EQ(p.nested.count(name), 1u);
        const auto& entries = p.nested.at(name);
        EXPECT_EQ(std::find(entries.begin(), entries.end(), "STALE.TXT"), entries.end());
        EXPECT_FALSE(entries.empty());
    }
}

// A work folder an earlier run could not empty (it holds a subfolder) keeps
// its old copies: the new export copies over them.
TEST_F(TpxExportTest, OldCopiesInAWorkFolderThatStayedAreReplaced) {
    options("[SUBSYSTEMS]\r\nV=0\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n");
    // The subfolder again keeps the work folder from being emptied; without it the old copy of
    // B.DWG would be gone before the copying and nothing would be replaced.
    writeAll(work() / "SUB" / "inside", "x");
    writeAll(work() / "B.DWG", "old copy");
    writeAll(project / "B.DWG", "current drawing");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx)) << tpx._XCERRMSG;
    EXPECT_EQ(tpx._XIERRORS, 0) << tpx._XCERRMSG;
    const auto lines = readback::pythonLines(
        "import zipfile,sys\nprint(zipfile.ZipFile(sys.argv[1]).read('B.DWG').decode())", {package()});
    EXPECT_EQ(lines, std::vector<std::string>{"current drawing"});
}

// A symbol file that cannot be copied into the work folder is left out of
// the library's archive without an error: the package is made all the same.
TEST_F(TpxExportTest, SymbolFileThatCannotBeCopiedIsLeftOutQuietly) {
    options("[SUBSYSTEMS]\r\nV=0\r\nEIB=0\r\nCABLE=0\r\nILIB=1\r\n");
    writeAll(work() / "S.SLD" / "inside", "x");  // a folder where its copy goes
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx)) << tpx._XCERRMSG;
    EXPECT_EQ(tpx._XCERRMSG, "");
    EXPECT_EQ(tpx._XIERRORS, 0);
    // The full list of the library's archive without S.SLD. The drawing and the bitmap of the same
    // symbol are still there, so the one failed copy does not take its companions along.
    EXPECT_EQ(tpxReadPackage(package()).nested.at("ILIB.DTA"),
              (std::vector<std::string>{"OXSL.INI", "OXSLGR.DBF", "OXSLGR.DBT", "OXSL.DBF", "OXSL.DBT", "S.DWG",
                                        "S.BMP", "Y.DBF", "Z.DBT"}));
}

TEST_F(TpxExportTest, FailedLibraryArchiveIsCounted) {
    // A folder where the library's archive goes: it cannot be written, and
    // the work folder (which now holds a subfolder) is not emptied.
    writeAll(work() / "ILIB.DTA" / "inside", "x");
    exchange::TPX tpx(project.string());
    EXPECT_TRUE(tpx.PREPAREZIP(""));
    // For the library a failed archive is counted and the preparation still answers true, whereas
    // a failed EIB archive, tested below, ends it with false.
    EXPECT_EQ(tpx._XCERRMSG, "Datei kann nicht geschrieben werden: ILIB.DTA\r\n");
    EXPECT_EQ(tpx._XIERRORS, 1);
    // An archive that was not written must not stay in the list either, because the list is what
    // ZIP packs.
    const auto& files = tpx.files();
    EXPECT_EQ(std::find(files.begin(), files.end(), (work() / "ILIB.DTA").string()), files.end());
}

// A nested archive that cannot be made ends the preparation, and the log
// says why: its sources, read where they lie, named when they are missing,
// and the archive named when it cannot be written.
TEST_F(TpxExportTest, FailedNestedArchiveIsNamed) {
    options("[SUBSYSTEMS]\r\nV=0\r\nEIB=1\r\nCABLE=0\r\nILIB=0\r\n");
    {
        SCOPED_TRACE("sources missing");
        xfs::remove(md / "OXETS2.DBF");
        xfs::remove(md / "OXETS2.DBT");
        exchange::TPX tpx(project.string());
        EXPECT_FALSE(tpx.PREPAREZIP(""));
        // Both missing sources are reported before the archive that could not be made from them:
        // two messages for the sources and one for the archive make the count of 3.
        EXPECT_EQ(tpx._XCERRMSG, "Datei nicht gefunden: " + (md / "OXETS2.DBF").string() +
                                     "\r\nDatei nicht gefunden: " + (md / "OXETS2.DBT").string() +
                                     "\r\nDatei kann nicht geschrieben werden: EIB.DTA\r\n");
        EXPECT_EQ(tpx._XIERRORS, 3);
    }
    {
        SCOPED_TRACE("one source missing");
        put(md / "OXETS2.DBF");
        exchange::TPX tpx(project.string());
        (void)tpx.PREPAREZIP("");
        // Position 0 means the log begins with the missing memo file, so the table that was put
        // back is not reported ahead of it.
        EXPECT_EQ(tpx._XCERRMSG.find("Datei nicht gefunden: " + (md / "OXETS2.DBT").string() + "\r\n"), 0u)
            << tpx._XCERRMSG;
        EXPECT_GT(tpx._XIERRORS, 0);
    }
}

TEST_F(TpxExportTest, FailedInformationFileIsCounted) {
    // A folder with a file in it occupies the name of the information file, so writing that file
    // must fail while the rest of the preparation finds its files.
    writeAll(work() / "TPXDATA.INF" / "inside", "x");
    exchange::TPX tpx(project.string());
    EXPECT_FALSE(tpx.PREPAREZIP(""));
    EXPECT_EQ(tpx._XCERRMSG, "Datei kann nicht geschrieben werden: TPXDATA.INF\r\n");
    EXPECT_EQ(tpx._XIERRORS, 1);
}

TEST_F(TpxExportTest, WorkFolderThatIsALinkIsNotFollowed) {
    const xfs::path victim = root / "victim";
    writeAll(victim / "keep.txt", "keep");
    // The work folder's name leads to another folder. Emptying it through the link would delete
    // keep.txt, and copying through it would fill the other folder, which is why its entries are
    // counted below.
    xfs::create_directory_symlink(victim, work());
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(exportProject(tpx)) << tpx._XCERRMSG;
    EXPECT_EQ(readAll(victim / "keep.txt"), "keep");
    EXPECT_EQ(std::distance(xfs::directory_iterator(victim), xfs::directory_iterator()), 1);
    EXPECT_FALSE(xfs::is_symlink(work()));
    EXPECT_TRUE(xfs::exists(work() / "TPXDATA.INF"));
}

TEST_F(TpxExportTest, FileWhereTheWorkFolderGoesIsReported) {
    // A plain file holds the work folder's name. The export must not delete it to make room; it
    // ends with one counted error and the file unchanged.
    writeAll(work(), "not a folder");
    exchange::TPX tpx(project.string());
    EXPECT_FALSE(tpx.PREPAREZIP(""));
    EXPECT_EQ(tpx._XCERRMSG, "Verzeichnis kann nicht angelegt werden: " + work().string() + "\r\n");
    EXPECT_EQ(tpx._XIERRORS, 1);
    EXPECT_EQ(readAll(work()), "not a folder");
}

TEST_F(TpxExportTest, SecondExportStartsClean) {
    xfs::remove(project / "KXSET.DBF");
    // Left over from earlier work and part of no group. Here nothing prevents emptying the work
    // folder, so it must be gone after the exports.
    put(work() / "STALE.DBF");
    exchange::TPX first(project.string());
    EXPECT_FALSE(exportProject(first));
    EXPECT_EQ(first._XIERRORS, 1);
    EXPECT_FALSE(xfs::exists(package())) << "no package with a counted error";
    put(project / "KXSET.DBF");
    exchange::TPX second(project.string());
    ASSERT_TRUE(exportProject(second)) << second._XCERRMSG;
    EXPECT_EQ(second._XCERRMSG, "");
    EXPECT_FALSE(xfs::exists(work() / "STALE.DBF"));
}

TEST_F(TpxExportTest, UnwrittenPackageKeepsTheEarlierOne) {
    xfs::create_directories(root / "OUT");
    // Stands for a package of an earlier export under the same name, which a failed ZIP must leave
    // untouched.
    writeAll(package(), "earlier package");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.PREPAREZIP(""));
    tpx.RESETFILES();  // nothing to pack: the archive step refuses
    EXPECT_FALSE(tpx.ZIP(package()));
    EXPECT_EQ(readAll(package()), "earlier package");
    EXPECT_FALSE(xfs::exists(package() + ".part"));
}

// The archive is packed, but the package's name is held by a folder that
// cannot be replaced: no package, and the packed archive does not stay behind.
TEST_F(TpxExportTest, PackageThatCannotTakeItsNameIsNotWritten) {
    // A file can be replaced by renaming another over it, a folder with contents cannot, so the
    // last step of ZIP is the one that fails here.
    xfs::create_directories(xfs::path(package()) / "inside");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.PREPAREZIP(""));
    EXPECT_FALSE(tpx.ZIP(package()));
    EXPECT_TRUE(xfs::is_directory(xfs::path(package()) / "inside"));
    EXPECT_FALSE(xfs::exists(package() + ".part"));
}

TEST_F(TpxExportTest, LogHoldsTheErrorTextAndReplacesAnEarlierOne) {
    // Longer than the new log, so a writer that did not cut the file to its new length would leave
    // the end of this text behind.
    writeAll(project / "TPXOUT.LOG", "earlier log with more text than the new one\r\n");
    xfs::remove(project / "KXSET.DBF");
    // Two files are missing, but the log names only this one: the drawings are handled before the
    // group with KXSET.DBF, and a missing memo file ends the preparation there.
    xfs::remove(project / "A.DBT");
    exchange::TPX tpx(project.string());
    EXPECT_FALSE(tpx.PREPAREZIP(""));
    ASSERT_TRUE(tpx.writeLog());
    EXPECT_EQ(readAll(project / "TPXOUT.LOG"), "Datei nicht gefunden: A.DBT\r\n");
    // A path with umlauts goes in the Windows code page the log viewer reads.
    tpx._XCERRMSG = "Datei nicht gefunden: /J\u00fcrgen's Ordner/A.DBT\r\n";
    ASSERT_TRUE(tpx.writeLog());
    EXPECT_EQ(readAll(project / "TPXOUT.LOG"),
              "Datei nicht gefunden: /J\xfc"
              "rgen's Ordner/A.DBT\r\n");
    // A folder where the log goes: the write is reported as failed.
    xfs::remove(project / "TPXOUT.LOG");
    // The log file had to be removed in the line above first, since a folder cannot be made where
    // a file of that name lies.
    writeAll(project / "TPXOUT.LOG" / "inside", "x");
    EXPECT_FALSE(tpx.writeLog());
}

TEST_F(TpxExportTest, DeleteFilesLeavesMasterDataAlone) {
    exchange::TPX tpx(project.string());
    // In this call the table is entered in the list at its place in the master data, without a
    // copy in the work folder, as the list below shows.
    EXPECT_TRUE(tpx.COPYFILEDB2IMP("CABLE.DBF", true, md.string(), true));
    // PREPAREZIP is not called in this test, so the folder that receives the copy of KX.INI has to
    // be made by hand.
    xfs::create_directories(work());
    EXPECT_TRUE(tpx.COPYFILECP2IMP("KX.INI"));
    EXPECT_EQ(tpx.files(), (std::vector<std::string>{(md / "CABLE.DBF").string(), (work() / "KX.INI").string()}));
    // The list holds a master data path and a work folder path side by side. Deleting has to tell
    // them apart and may remove only the copy.
    tpx.DELETEFILES();
    EXPECT_TRUE(xfs::exists(md / "CABLE.DBF"));
    EXPECT_FALSE(xfs::exists(work() / "KX.INI"));
}

}  // namespace tpxexport_test
