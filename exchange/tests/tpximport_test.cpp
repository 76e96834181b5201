// The package import: tasks and data tags, opening a package, the check of
// its master data against a small installation, the record append, the
// whole import sequence with the choice answered by the test, a hostile
// package and a round trip through the export.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/tests/lang_testenv.h"
#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/date.h"
#include "common/numtext.h"
#include "exchange/tpx.h"
#include "exchange/tpxtask.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/model/kxtables.h"
#include "testsupport/faultloop.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

namespace tpximport_test {

using namespace tamo;
namespace xfs = std::filesystem;
using testsupport::outputLines;
using testsupport::readAll;
using testsupport::writeAll;

// --- tasks and data tags -------------------------------------------------------

TEST(TpxImportTaskTest, NewTaskTakesRecordNumbers) {
    // A fresh task starts with no record numbers and status 0, and its list can be filled
    // directly. The last check ties the constant of the task to the function of the same name in
    // TPX, since both sides compare their status values.
    exchange::TPXTASK task;
    EXPECT_TRUE(task._XAADDRECS.empty());
    task._XAADDRECS.push_back(7);
    EXPECT_EQ(task._XAADDRECS, (std::vector<std::int32_t>{7}));
    EXPECT_EQ(task._XSISTATUS, 0);
    EXPECT_EQ(exchange::TPXTASK::KSTATUSCOLLISIONFATAL, exchange::TPX::KSTATUSCOLLISIONFATAL());
}

TEST(TpxImportTaskTest, DataTagDescribesKnownTypesOnly) {
    exchange::TPXDATATAG tag;
    EXPECT_EQ(tag._XSIACTION, exchange::TPXDATATAG::KACTIONOVERWRITE);
    EXPECT_EQ(tag._XAACTIONS, (std::vector<std::int16_t>{exchange::TPXDATATAG::KACTIONOVERWRITE}));
    // The types 0 and 9 lie just outside the known ones and must give an empty text; 1 and 8 are
    // the first and the last type with a name.
    const std::pair<int, std::string> cases[] = {
        {0, ""}, {1, "Gebäude-Manager"}, {3, "Symbol-Bibliothek"}, {8, "Trassen-Modell"}, {9, ""}};
    for (const auto& [type, text] : cases) {
        tag._XSITYPE = static_cast<std::int16_t>(type);
        EXPECT_EQ(tag.GETTYPEDESCR(), text) << type;
    }
}

TEST(TpxImportTaskTest, DataTagItemShowsTheTick) {
    exchange::TPXDATATAG tag;
    tag._XSITYPE = exchange::TPXDATATAG::KTYPECM;
    // The list's state image counts from 1: 1 is the empty box and 2 the ticked one.
    for (const bool ticked : {false, true}) {
        const gui::ListViewItem item = tag.BUILDLVITEM("Kabel", ticked);
        EXPECT_EQ(item.stateImage, ticked ? 2 : 1);
        EXPECT_EQ(item.text("DATA_TAG"), "Kabel-Manager");
        EXPECT_EQ(item.text("DATA_DESCR"), "Kabel");
        const std::any* value = item.columnValue("DATA_TAG");
        ASSERT_NE(value, nullptr);
        // The item carries the address of the tag itself, so the tag has to live at least as long
        // as the item that shows it.
        EXPECT_EQ(std::any_cast<const exchange::TPXDATATAG*>(*value), &tag);
    }
}

// --- fixture -----------------------------------------------------------------

// A table's rows as text per field (numbers as text, memos as text).
using TpxRows = std::vector<std::vector<std::string>>;

const dbf::Structure kTpxAtts = {{"ATTCODE", 'N', 4, 0}, {"ATTDESCR", 'C', 30, 0}};
// The index used in these tests is built over LIB + FNAME, so a record is identified by its
// library and its name; the two texts are not part of the key.
const dbf::Structure kTpxVData = {
    {"LIB", 'C', 2, 0}, {"FNAME", 'C', 40, 0}, {"TEXT1", 'C', 20, 0}, {"TEXT2", 'C', 20, 0}};
// The memo field brings a .DBT file with it, which has to travel with the table. The symbol table
// below has no memo field and therefore no such file.
const dbf::Structure kTpxSlGr = {
    {"OZ", 'C', 20, 0}, {"DESCR", 'C', 30, 0}, {"SHORTCUT", 'C', 10, 0}, {"MACRO", 'C', 10, 0}, {"DATA", 'M', 10, 0}};
const dbf::Structure kTpxSl = {{"OZ", 'C', 20, 0}, {"DESCR", 'C', 30, 0}, {"DWG", 'C', 8, 0},    {"INSMODE", 'N', 1, 0},
                               {"VX", 'N', 6, 2},  {"VY", 'N', 6, 2},     {"CONVAL", 'C', 10, 0}};
const dbf::Structure kTpxEts = {
    {"OZ", 'C', 20, 0}, {"DESCR", 'C', 30, 0}, {"SHORTCUT", 'C', 10, 0}, {"DATA", 'M', 10, 0}};
// The widths matter to a test below: the key of a cable is type and size padded to 50 and 25
// characters.
const dbf::Structure kTpxCable = {{"KABEL_NR", 'N', 5, 0},  {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0},
                                  {"MM", 'N', 6, 3},        {"KG", 'N', 8, 1},         {"KWHJEM", 'N', 8, 3},
                                  {"FILLFACT", 'N', 10, 2}, {"MATCHCODE", 'C', 20, 0}, {"SIZECOND", 'N', 5, 1},
                                  {"SIZEPROT", 'N', 5, 1},  {"DRUM_MAX", 'N', 4, 0}};

// Written to both the installation and the package, so the two ordering systems agree unless a
// test replaces one side.
constexpr const char* kTpxOsystem =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=11222333\r\n";

// Makes a table from rows of text and commits after each record. The assertions in here end this
// helper alone, not the test that calls it, though the failure is still recorded.
void tpxTable(const xfs::path& file, const dbf::Structure& s, const TpxRows& rows) {
    xfs::create_directories(file.parent_path());
    dbf::Table t;
    ASSERT_TRUE(t.create(file.string(), s));
    for (const auto& row : rows) {
        ASSERT_TRUE(t.appendBlank());
        // A row may be shorter than the structure; the fields left over stay blank. The cable
        // rows, for example, give six values for eleven fields.
        for (std::size_t i = 0; i < row.size() && i < s.size(); ++i) {
            if (s[i].type == 'N')
                ASSERT_TRUE(t.putNumber(s[i].name, tamo::num::leadingNumber(row[i])));
            else if (s[i].type == 'M')
                ASSERT_TRUE(t.putMemo(s[i].name, row[i]));
            else
                ASSERT_TRUE(t.putString(s[i].name, row[i]));
        }
        ASSERT_TRUE(t.commit());
    }
}

// A field of every live record, trimmed, in physical order.
std::vector<std::string> tpxColumn(const xfs::path& file, const std::string& field) {
    // When the table cannot be opened, the answer is one row with that message, so the caller's
    // comparison fails and prints the reason. The trimming leaves leading blanks in place: a
    // number field five wide with the value 1 reads as four blanks and a 1.
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(file.string(), dbf::Share::Shared)) return {"cannot open " + file.string()};
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
        if (t.goTo(r) && !t.deleted()) out.push_back(t.getString(field, true));
    return out;
}

// A zip archive with exactly these entry names (written as given).
void tpxZip(const xfs::path& archive, const std::vector<std::pair<std::string, xfs::path>>& entries) {
    // The arguments are the archive and then name and source by turns, which the script walks in
    // steps of two. Handing over a ZipInfo keeps names such as "../x" or "/abs" as they are, where
    // adding a file by path would strip a leading slash. The entries are stored uncompressed with
    // a fixed date.
    std::vector<std::string> args{archive.string()};
    for (const auto& [name, source] : entries) {
        args.push_back(name);
        args.push_back(source.string());
    }
    const auto lines = readback::pythonLines(
        "import zipfile,sys\n"
        "z=zipfile.ZipFile(sys.argv[1],'w')\n"
        "a=sys.argv[2:]\n"
        "[z.writestr(zipfile.ZipInfo(a[i]),open(a[i+1],'rb').read()) for i in range(0,len(a),2)]",
        args);
    ASSERT_TRUE(lines.empty()) << testing::PrintToString(lines);
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> tpxFiles(const xfs::path& folder) {
    std::map<std::string, std::string> out;
    // With an error code a folder that is missing gives an empty map instead of an exception, so a
    // test may look at a library folder that has not been made yet.
    std::error_code ec;
    for (auto it = xfs::recursive_directory_iterator(folder, ec); !ec && it != xfs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) out[it->path().string()] = readAll(it->path());
    return out;
}

// Gives each test a small installation in the master data folder and a stage folder from which
// packages are made. The usual order is stageTables, then changes to single staged tables, then
// pack, OPEN and CHECKDATA; a change made after pack is not in the package.
class TpxImportTest : public lang_test::LangEnv {
protected:
    void SetUp() override {
        // The base comes first because the root folder, the master data folder and the setup used
        // in the following lines are its members.
        LangEnv::SetUp();
        dbf::setDeletedHidden(true);
        project = openProject("PROJ");
        ASSERT_TRUE(setup->_XODEFAULTS->TPXSET(project.string()));
        objects::installDocManager(&docs_);
        stage = root / "stage";
        makeMasterData();
    }
    void TearDown() override {
        // The manager is a member of this fixture, so the global pointer to it is cleared before
        // the fixture is destroyed.
        objects::installDocManager(nullptr);
        LangEnv::TearDown();
    }

    // Some tests call this again inside a loop to get back the original records. Index files are
    // not made here, so a test that appended records and starts over has to remove the index
    // itself.
    void makeMasterData() {
        tpxTable(md / "OXATTS.DBF", kTpxAtts, {{"1", "Länge"}, {"2", "Breite"}});
        tpxTable(md / "OXVDATA.DBF", kTpxVData, {{"1P", "\\SUB\\OLD", "a", "b"}});
        writeAll(md / "OXSL.INI", kTpxOsystem);
        tpxTable(md / "OXSLGR.DBF", kTpxSlGr, {{"001002", "Gruppe", "G", "", "d"}});
        tpxTable(md / "OXSL.DBF", kTpxSl, {{"002001", "Leuchte", "S0", "1", "1.5", "2", "x"}});
        tpxTable(md / "OXETS2.DBF", kTpxEts, {{"E1", "Taster", "T", "m"}});
        tpxTable(md / "CABLE.DBF", kTpxCable, {{"1", "NYM", "3x1,5", "8", "0.1", "0.2"}});
    }

    // The tables a package carries, in the stage folder; each test changes what it needs.
    void stageTables() {
        // Against the master table this gives one of each kind: code 2 has another text and counts
        // as changed, 3 is new, and 1 is equal and is not reported at all. Code 3 lies at record
        // 2, the number the check must hand on.
        tpxTable(stage / "OXATTS.DBF", kTpxAtts, {{"2", "Breite neu"}, {"3", "Höhe"}, {"1", "Länge"}});
        // Two new names and one that the installation has already. The second, "A", has no folder
        // in it: the check counts it as new, but the append refuses it.
        tpxTable(stage / "OXVDATA.DBF", kTpxVData,
                 {{"1P", "\\SUB\\A", "t", "u"}, {"1P", "A", "t", "u"}, {"1P", "\\SUB\\OLD", "a", "b"}});
        writeAll(stage / "OXSL.INI", kTpxOsystem);
        tpxTable(stage / "OXSLGR.DBF", kTpxSlGr,
                 {{"001002", "Gruppe", "G", "", "d"}, {"001002001", "Neu", "", "", ""}});
        tpxTable(stage / "OXSL.DBF", kTpxSl,
                 {{"002001", "Leuchte", "S0", "1", "1.5", "2", "x"}, {"002002", "Dose", "S1", "1", "0", "0", ""}});
        // E1 differs from the installed record in its memo alone, E2 is new, so the bus devices
        // show one changed and one new record.
        tpxTable(stage / "OXETS2.DBF", kTpxEts, {{"E1", "Taster", "T", "anders"}, {"E2", "Melder", "M", ""}});
        // One new cable type in two sizes, both with the number 0. The number cannot be taken
        // over, as the installation gives the type a number of its own.
        tpxTable(stage / "CABLE.DBF", kTpxCable,
                 {{"0", "NYY", "3x2,5", "10", "0.2", "0.3"}, {"0", "NYY", "5x2,5", "12", "0.3", "0.4"}});
        // Symbol S1 comes with bitmaps in two sizes, which the two ways of installing treat
        // differently. The files named A belong to the schematic symbol in folder SUB.
        for (const char* f :
             {"S1.DWG", "S1.SLD", "S1_35.BMP", "S1_40.BMP", "A.DWG", "A.SLD", "PROJECT.DWG", "NOTES.TXT"})
            writeAll(stage / f, std::string("bytes of ") + f);
    }

    // The switches are passed as complete lines with their line ends. The folders written under 1P
    // and 3P are those of the exporting side and need not exist here.
    std::string info(const std::string& flags, const std::string& library = "002") const {
        return "[General]\r\nVersion=1\r\n[Author]\r\nDate=" + dtoc(Date::fromYmd(2026, 3, 4)) +
               "\r\nBy=WS-OUT\r\n[SUBSYSTEMS]\r\n" + flags + "[Data]\r\nILIB=" + library +
               "\r\n1P=/X/AC_1P\r\n3P=/X/AC_3P\r\n";
    }

    // Packs the staged tables into the four nested archives and a package.
    xfs::path pack(const std::string& name, const std::string& flags = "V=1\r\nEIB=1\r\nCABLE=1\r\nILIB=1\r\n",
                   const std::string& library = "002",
                   const std::vector<std::pair<std::string, std::string>>& extraBoardEntries = {}) {
        writeAll(stage / "TPXDATA.INF", info(flags, library));
        writeAll(stage / "TPXDATA.TXT", "Kommentar\r\nZeile 2");
        // The symbol files are stored below the exporting side's folder without its leading slash:
        // "X/AC_1P/SUB/A.DWG" matches the line "1P=/X/AC_1P" of the information file, and what
        // follows that folder is the place below the local one.
        std::vector<std::pair<std::string, xfs::path>> v = {{"OXATTS.DBF", stage / "OXATTS.DBF"},
                                                            {"OXVDATA.DBF", stage / "OXVDATA.DBF"},
                                                            {"X/AC_1P/SUB/A.DWG", stage / "A.DWG"},
                                                            {"X/AC_1P/SUB/A.SLD", stage / "A.SLD"}};
        // Here the entry name and the staged file are given separately, so a test can store a file
        // under a path that does not match where it lies.
        for (const auto& [entry, file] : extraBoardEntries) v.emplace_back(entry, stage / file);
        tpxZip(stage / "V.DTA", v);
        std::vector<std::pair<std::string, xfs::path>> ilib;
        // Files that do not exist are passed over: the symbol table has no memo field, so there is
        // normally no OXSL.DBT to pack.
        for (const char* f : {"OXSL.INI", "OXSLGR.DBF", "OXSLGR.DBT", "OXSL.DBF", "OXSL.DBT", "S1.DWG", "S1.SLD",
                              "S1_35.BMP", "S1_40.BMP"})
            if (xfs::exists(stage / f)) ilib.emplace_back(f, stage / f);
        tpxZip(stage / "ILIB.DTA", ilib);
        tpxZip(stage / "EIB.DTA", {{"OXETS2.DBF", stage / "OXETS2.DBF"}, {"OXETS2.DBT", stage / "OXETS2.DBT"}});
        tpxZip(stage / "CABLE.DTA", {{"CABLE.DBF", stage / "CABLE.DBF"}});
        xfs::path package = root / name;
        // Two plain project files, the information file, the comment and four nested archives, so
        // a complete package has eight entries. The nested archives are always included, even when
        // the flags switch their subsystem off.
        tpxZip(package, {{"PROJECT.DWG", stage / "PROJECT.DWG"},
                         {"NOTES.TXT", stage / "NOTES.TXT"},
                         {"TPXDATA.INF", stage / "TPXDATA.INF"},
                         {"TPXDATA.TXT", stage / "TPXDATA.TXT"},
                         {"EIB.DTA", stage / "EIB.DTA"},
                         {"CABLE.DTA", stage / "CABLE.DTA"},
                         {"ILIB.DTA", stage / "ILIB.DTA"},
                         {"V.DTA", stage / "V.DTA"}});
        return package;
    }

    // The summary as "group/class new changed incompatible".
    static std::vector<std::string> summary(const exchange::TPX& tpx) {
        // Turns each result row into one line, for example "EIB/Produktdaten 1 1 0" for one new,
        // one changed and no incompatible record, which makes order and numbers comparable in one
        // go.
        std::vector<std::string> out;
        for (const auto& row : tpx._XARESULT)
            out.push_back(row.head->_XCSUBSYS + "/" + row.head->_XCCLASS + " " + std::to_string(row.added) + " " +
                          std::to_string(row.changed) + " " + std::to_string(row.incompatible));
        return out;
    }
    static std::vector<std::string> messages(const exchange::TPX& tpx, std::int16_t status) {
        // Goes through the single findings rather than the summary, so the texts come in the order
        // the check found them, which differs from the fixed order of the rows.
        std::vector<std::string> out;
        for (const auto& task : tpx._XATODO)
            if (task->_XSISTATUS == status)
                out.push_back(task->_XCSUBSYS + "/" + task->_XCCLASS + ":" + task->_XCERRMSG);
        return out;
    }

    xfs::path work() const { return temp / "TPX"; }

    xfs::path project, stage;
    objects::OXIDOCMANAGER docs_;
};

// --- opening -----------------------------------------------------------------

TEST_F(TpxImportTest, OpenReadsTheInformation) {
    stageTables();
    // OPEN alone fills in everything checked here; CHECKDATA has not run yet.
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    EXPECT_EQ(tpx.comment(), "Kommentar\r\nZeile 2");
    EXPECT_EQ(tpx.creationDate(), Date::fromYmd(2026, 3, 4));
    EXPECT_EQ(tpx.author(), "WS-OUT");
    EXPECT_EQ(tpx.libraryNumber(), "002");
    EXPECT_EQ(tpx.folder1P(), "/X/AC_1P");
    EXPECT_EQ(tpx.folder3P(), "/X/AC_3P");
    // The parent that the two folders /X/AC_1P and /X/AC_3P have in common.
    EXPECT_EQ(tpx.schematicBase(), "/X");
    EXPECT_TRUE(tpx._XLV && tpx._XLEIB && tpx._XLCABLE && tpx._XLILIB);
    EXPECT_EQ(tpx.files().size(), 8u);
    EXPECT_EQ(tpx.CINFO(), "Exportiert am  : " + dtoc(Date::fromYmd(2026, 3, 4)) +
                               " von: WS-OUT\r\nKommentar      :\r\n----------------\r\nKommentar\r\nZeile 2");
}

TEST_F(TpxImportTest, OpenRefusesFilesWithoutEntries) {
    // An empty file, a text and a name with no file behind it must all end the same way, with OPEN
    // answering false.
    writeAll(root / "EMPTY.TPX", "");
    writeAll(root / "TEXT.TPX", "no zip at all");
    for (const char* name : {"EMPTY.TPX", "TEXT.TPX", "MISSING.TPX"}) {
        exchange::TPX tpx(project.string());
        EXPECT_FALSE(tpx.OPEN((root / name).string())) << name;
    }
}

TEST_F(TpxImportTest, PackageWithoutInformationOpensEmptyAndReadsNothingOfAnEarlierOne) {
    stageTables();
    writeAll(stage / "OTHER.TXT", "x");
    tpxZip(root / "BARE.TPX", {{"OTHER.TXT", stage / "OTHER.TXT"}});
    // An earlier package's files stay where the work folder cannot be emptied.
    exchange::TPX first(project.string());
    ASSERT_TRUE(first.OPEN(pack("P.TPX", "V=0\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n").string()));
    // The subfolder keeps the second OPEN from emptying the work folder, so the first package's
    // information file would still be lying there when the second one has none.
    xfs::create_directories(work() / "KEEP");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN((root / "BARE.TPX").string()));
    EXPECT_EQ(tpx.comment(), "");
    EXPECT_EQ(tpx.author(), "");
    EXPECT_EQ(tpx.libraryNumber(), "");
    // The first package switched its four subsystems off. A package without information has them
    // on, so these values also show that nothing was carried over.
    EXPECT_TRUE(tpx._XLV && tpx._XLEIB && tpx._XLCABLE && tpx._XLILIB);
    EXPECT_FALSE(xfs::exists(work() / "TPXDATA.INF"));
}

// --- check -------------------------------------------------------------------

TEST_F(TpxImportTest, CheckSummarisesInFixedOrder) {
    stageTables();
    // An index left from an interrupted check. Were it used as it is, the records would be
    // searched in nonsense; the check has to make it anew and take it away at the end.
    writeAll(md / "OXATTS.TX1", "stale");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    // Findings arose boards first; the rows stand in their fixed order.
    EXPECT_EQ(summary(tpx),
              (std::vector<std::string>{"Symbolbibliothek/Struktur 1 0 0", "Symbolbibliothek/Symbole 1 0 0",
                                        "Verteiler/Symbole 2 0 0", "Verteiler/Attribute 1 1 0",
                                        "EIB/Produktdaten 1 1 0", "Kabel/Stammdaten 2 0 0"}));
    EXPECT_EQ(messages(tpx, exchange::TPXTASK::KSTATUSCOLLISION),
              (std::vector<std::string>{"Verteiler/Attribute:Breite neu", "EIB/Produktdaten:Taster"}));
    // The new records in the order found (the package table's index order).
    EXPECT_EQ(tpx._XARESULT[3].head->_XAADDRECS, (std::vector<std::int32_t>{2}));
    // Index order and not record order: behind the equal library "1P", the name "A" sorts before
    // "\SUB\A", because the letter A has a lower code than the backslash. Record 2 therefore comes
    // ahead of record 1.
    EXPECT_EQ(tpx._XARESULT[2].head->_XAADDRECS, (std::vector<std::int32_t>{2, 1}));
    // The temporary indexes are gone; the others built by the check stay.
    EXPECT_FALSE(xfs::exists(md / "OXATTS.TX1"));
    EXPECT_FALSE(xfs::exists(md / "CABLE.CIX"));
    for (const char* index : {"OXVDATA.NTX", "OXSLGRIX1.NTX", "OXSL.IX1", "OXETS2IX1.NTX"})
        EXPECT_TRUE(xfs::exists(md / index)) << index;
}

TEST_F(TpxImportTest, CheckCountsAChangedRecordOnceAndExaminesEqualKeys) {
    stageTables();
    // Two package records of one key, one equal and one differing in every
    // compared field; a cable type and size differing in its values.
    tpxTable(stage / "OXATTS.DBF", kTpxAtts, {{"1", "Länge"}, {"1", "Andere"}});
    // The same number with every other field changed: the record must be counted once, not once
    // per differing field.
    tpxTable(stage / "OXSL.DBF", kTpxSl, {{"002001", "Anders", "S9", "2", "9", "9", "y"}});
    // Type and size are those of the installed cable and one value is 9 instead of 8, so this is a
    // change to an existing record and not a new one, although the numbers in front are equal too.
    tpxTable(stage / "CABLE.DBF", kTpxCable, {{"1", "NYM", "3x1,5", "9", "0.1", "0.2"}});
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    // Three characters and 47 blanks fill the 50 of the type, five and 20 fill the 25 of the size.
    // The message holds the key in full width.
    const std::string cableKey = std::string("NYM") + std::string(47, ' ') + "3x1,5" + std::string(20, ' ');
    EXPECT_EQ(messages(tpx, exchange::TPXTASK::KSTATUSCOLLISION),
              (std::vector<std::string>{"Verteiler/Attribute:Andere", "Symbolbibliothek/Symbole:Anders",
                                        "EIB/Produktdaten:Taster", "Kabel/Stammdaten:" + cableKey}));
    EXPECT_EQ(summary(tpx)[1], "Symbolbibliothek/Symbole 0 1 0");
    // Two package records share the code 1. The equal one is passed over and the other is compared
    // as well, which gives one change; stopping at the first of them would report none.
    EXPECT_EQ(summary(tpx)[3], "Verteiler/Attribute 0 1 0");
}

// A package whose table holds the memo in its first column: the memo's text
// is compared, not the place it is stored at.
TEST_F(TpxImportTest, CheckComparesAMemoInTheFirstColumnByItsText) {
    // The same fields as the usual table in another order, so the values of the row below are
    // reordered to match. In a .dbf file a memo column holds just a reference into the memo file,
    // which may differ for equal texts.
    const dbf::Structure memoFirst = {
        {"DATA", 'M', 10, 0}, {"OZ", 'C', 20, 0}, {"DESCR", 'C', 30, 0}, {"SHORTCUT", 'C', 10, 0}};
    // The installed record has the memo "m", so the first case must stay silent and the second
    // must report the device once.
    const struct {
        const char* memo;
        std::vector<std::string> collisions;
    } cases[] = {{"m", {}}, {"anders", {"EIB/Produktdaten:Taster"}}};
    for (const auto& c : cases) {
        stageTables();
        tpxTable(stage / "OXETS2.DBF", memoFirst, {{c.memo, "E1", "Taster", "T"}});
        exchange::TPX tpx(project.string());
        ASSERT_TRUE(tpx.OPEN(pack("P.TPX", "V=0\r\nEIB=1\r\nCABLE=0\r\nILIB=0\r\n").string()));
        ASSERT_TRUE(tpx.CHECKDATA());
        EXPECT_EQ(messages(tpx, exchange::TPXTASK::KSTATUSCOLLISION), c.collisions) << c.memo;
    }
}

TEST_F(TpxImportTest, CheckReportsTheClassificationOzOfAChangedGroup) {
    stageTables();
    // Only the memo differs. The message must name the group by its number, padded from 6
    // characters to the field's width of 20, and not by its description.
    tpxTable(stage / "OXSLGR.DBF", kTpxSlGr, {{"001002", "Gruppe", "G", "", "anders"}});
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX", "V=0\r\nEIB=0\r\nCABLE=0\r\nILIB=1\r\n").string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    EXPECT_EQ(messages(tpx, exchange::TPXTASK::KSTATUSCOLLISION).front(),
              "Symbolbibliothek/Struktur:001002" + std::string(14, ' '));
}

TEST_F(TpxImportTest, CheckFindsADifferentMaskIncompatible) {
    stageTables();
    // The same ordering system with two levels instead of three. The structure then counts as
    // incompatible as a whole, while the symbols are still compared and their one new record is
    // reported.
    writeAll(stage / "OXSL.INI", "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\n");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX", "V=0\r\nEIB=0\r\nCABLE=0\r\nILIB=1\r\n").string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    EXPECT_EQ(summary(tpx),
              (std::vector<std::string>{"Symbolbibliothek/Struktur 0 0 1", "Symbolbibliothek/Symbole 1 0 0"}));
    EXPECT_EQ(messages(tpx, exchange::TPXTASK::KSTATUSCOLLISIONFATAL),
              (std::vector<std::string>{"Symbolbibliothek/Struktur:Datenstruktur inkompatibel."}));
}

TEST_F(TpxImportTest, CheckTreatsAMissingOrderingSystemAsIncompatible) {
    stageTables();
    // Here the installation has no ordering system at all, so there is nothing the package's mask
    // could agree with, and the result is the same as for a different mask.
    writeAll(md / "OXSL.INI", "[OSYSTEMDEF]\r\nHowMany=0\r\n");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX", "V=0\r\nEIB=0\r\nCABLE=0\r\nILIB=1\r\n").string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    EXPECT_EQ(summary(tpx).front(), "Symbolbibliothek/Struktur 0 0 1");
}

TEST_F(TpxImportTest, CheckWithoutGroupsAllowsTheMerge) {
    stageTables();
    exchange::TPX tpx(project.string());
    // With the four switches off the nested archives in the package are not looked at, although
    // pack has put them in.
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX", "V=0\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n").string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    EXPECT_TRUE(tpx._XARESULT.empty());
    gui::ControlResource res;
    res.kind = gui::Kind::ListView;
    QTreeWidget widget;
    // The list control is built by hand around a plain tree widget, so no dialog and no resource
    // is needed. SETUPLV has to run first, as it makes the five columns RESULT2LV fills.
    gui::ListView lv(nullptr, res, &widget);
    EXPECT_TRUE(tpx.SETUPLV(lv));
    EXPECT_EQ(lv.columnCount(), 5);
    EXPECT_TRUE(tpx.RESULT2LV(lv));
    EXPECT_EQ(lv.itemCount(), 0);
    // A check without findings leaves nothing to reconcile, so the merge into the installed master
    // data stays allowed.
    EXPECT_TRUE(tpx._XLCANUSESTANDARD);
}

TEST_F(TpxImportTest, ReconciliationListShowsTheRows) {
    stageTables();
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    gui::ControlResource res;
    res.kind = gui::Kind::ListView;
    QTreeWidget widget;
    gui::ListView lv(nullptr, res, &widget);
    ASSERT_TRUE(tpx.SETUPLV(lv));
    ASSERT_TRUE(tpx.RESULT2LV(lv));
    ASSERT_EQ(lv.itemCount(), 6);
    // Rows are counted from 1, so row 4 is the fourth line of the summary, "Verteiler/Attribute 1
    // 1 0".
    EXPECT_EQ(lv.text(4, "TPX_SUBSYS"), "Verteiler");
    EXPECT_EQ(lv.text(4, "TPX_CLASS"), "Attribute");
    EXPECT_EQ(lv.text(4, "TPX_NEW"), "1");
    EXPECT_EQ(lv.text(4, "TPX_CHANGE"), "1");
    EXPECT_EQ(lv.text(4, "TPX_INCOMPATIBLE"), "0");
    EXPECT_EQ(lv.currentItemNo(), 1);
    // No row of this package is incompatible, yet the merge is not offered, unlike after a check
    // without findings.
    EXPECT_FALSE(tpx._XLCANUSESTANDARD);
}

TEST_F(TpxImportTest, CheckEndsWhenATargetTableCannotBeOpened) {
    stageTables();
    // The bus devices' table, and the symbol library's, checked before them.
    for (const char* table : {"OXETS2.DBF", "OXSL.DBF"}) {
        SCOPED_TRACE(table);
        // Restores the table the pass before removed, so each pass lacks exactly one.
        makeMasterData();
        xfs::remove(md / table);
        exchange::TPX tpx(project.string());
        ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
        // The table layer's retry question is declined.
        gui::test::reset();
        gui::test::queueAnswer(gui::IDCANCEL);
        gui::test::queueAnswer(gui::IDCANCEL);
        // A box without a queued answer would otherwise count as a failure of the test; how often
        // the question comes is not what is examined here.
        gui::test::setFailureHandler([](const std::string&) {});
        EXPECT_FALSE(tpx.CHECKDATA());
        EXPECT_TRUE(tpx._XARESULT.empty());
        // Findings made before the failure stay in the task list, but the summary is empty: it
        // must not look like the result of a complete check.
        EXPECT_FALSE(tpx._XATODO.empty());
    }
}

// --- record append -------------------------------------------------------------

TEST_F(TpxImportTest, EmptyRecordListOpensAndClosesBothTables) {
    stageTables();
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    // ADDDB works on the package's tables in the work folder, and it is the check that unpacks
    // them there. Without this call there would be no source to read.
    ASSERT_TRUE(tpx.CHECKDATA());
    // With an empty list there is nothing to append, once without and once with an index. Both
    // calls must answer true and leave the tables closed.
    EXPECT_TRUE(tpx.ADDDB(md.string(), "OXATTS.DBF", "", "", {}));
    EXPECT_TRUE(tpx.ADDDB(md.string(), "OXVDATA.DBF", "OXVDATA.NTX", "LIB + FNAME", {}));
    EXPECT_EQ(tpxColumn(md / "OXATTS.DBF", "ATTDESCR"), (std::vector<std::string>{"Länge", "Breite"}));
    // Nothing holds the tables any more.
    dbf::Table t;
    // Opening exclusively fails as long as another handle has the table open, so this shows that
    // ADDDB closed it.
    EXPECT_TRUE(t.open((md / "OXVDATA.DBF").string(), dbf::Share::Exclusive));
}

TEST_F(TpxImportTest, SchematicSymbolNeedsAFolderInItsName) {
    stageTables();
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    // Record 1 is "\SUB\A", record 2 "A".
    ASSERT_TRUE(
        tpx.ADDDB(md.string(), "OXVDATA.DBF", "OXVDATA.NTX", "LIB + FNAME", {1, 2}, &exchange::TPX::ADDDBCALLBACK_V));
    // The record without a folder in its name is dropped by the callback and the other one is
    // appended. That is no error: the count checked below stays 0.
    EXPECT_EQ(tpxColumn(md / "OXVDATA.DBF", "FNAME"), (std::vector<std::string>{"\\SUB\\OLD", "\\SUB\\A"}));
    const xfs::path sub = xfs::path(setup->C1P()) / "SUB";
    EXPECT_EQ(readAll(sub / "A.DWG"), "bytes of A.DWG");
    EXPECT_EQ(readAll(sub / "A.SLD"), "bytes of A.SLD");
    EXPECT_EQ(tpx._XIERRORS, 0) << tpx._XCERRMSG;
}

// A table inside a nested archive that would unpack too large ends the
// check with its error: nothing is checked or installed from that package.
TEST_F(TpxImportTest, NestedTableTooLargeUnpackedEndsTheCheck) {
    stageTables();
    (void)pack("P.TPX");
    // The archive is changed after packing: its directory claims a size that the data does not
    // have, so no large file is needed.
    std::string bytes = readAll(stage / "V.DTA");
    // The last occurrence of the name is the one in the central directory, which follows the data.
    // The fixed part of such an entry is 46 bytes long and ends where the name begins; the next
    // line checks its signature.
    const std::size_t central = bytes.rfind("OXVDATA.DBF") - 46;
    ASSERT_EQ(bytes.compare(central, 4, std::string("PK\x01\x02", 4)), 0);
    // The unpacked size is stored at offset 24 with the low byte first, so these four bytes read
    // as 0x7FFFFFFF, or 2147483647 bytes.
    bytes.replace(central + 24, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    writeAll(stage / "V.DTA", bytes);
    // The outer package is put together by hand, since a second call of pack would write V.DTA
    // anew and lose the change.
    std::vector<std::pair<std::string, xfs::path>> entries;
    for (const char* f :
         {"PROJECT.DWG", "NOTES.TXT", "TPXDATA.INF", "TPXDATA.TXT", "EIB.DTA", "CABLE.DTA", "ILIB.DTA", "V.DTA"})
        entries.emplace_back(f, stage / f);
    tpxZip(root / "Q.TPX", entries);
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN((root / "Q.TPX").string()));
    EXPECT_FALSE(tpx.CHECKDATA());
    EXPECT_EQ(tpx._XIERRORS, 1);
    EXPECT_NE(tpx._XCERRMSG.find("Das Archiv ist entpackt zu groß und wird nicht entpackt: OXVDATA.DBF"),
              std::string::npos)
        << tpx._XCERRMSG;
    // The boards are the first group to be checked, so the check ends before it has a single
    // finding.
    EXPECT_TRUE(tpx._XATODO.empty());
}

// A symbol's folder is taken only when every part of it is a plain name.
TEST_F(TpxImportTest, SchematicSymbolFolderWithAnEmptyPartIsRefused) {
    // One ordinary name and four that must be dropped: an empty part in the middle, an empty part
    // at the start, a step upwards and a drive.
    const struct {
        const char* fname;
        bool taken;
    } cases[] = {
        {"\\SUB\\A", true}, {"\\SUB\\\\A", false}, {"\\\\SUB\\A", false}, {"\\SUB\\..\\A", false}, {"\\C:\\A", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fname);
        makeMasterData();
        // The pass before may have appended a record and indexed it. The tables are made anew
        // above, so an index left over would point to records that no longer exist.
        xfs::remove(md / "OXVDATA.NTX");
        stageTables();
        tpxTable(stage / "OXVDATA.DBF", kTpxVData, {{"1P", c.fname, "t", "u"}});
        exchange::TPX tpx(project.string());
        ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
        ASSERT_TRUE(tpx.CHECKDATA()) << tpx._XCERRMSG;
        (void)tpx.ADDDB(md.string(), "OXVDATA.DBF", "OXVDATA.NTX", "LIB + FNAME", {1}, &exchange::TPX::ADDDBCALLBACK_V);
        // The outcome is read from the table and not from the answer of ADDDB, since leaving out a
        // symbol is not treated as a failure.
        EXPECT_EQ(tpxColumn(md / "OXVDATA.DBF", "FNAME"),
                  (c.taken ? std::vector<std::string>{"\\SUB\\OLD", c.fname} : std::vector<std::string>{"\\SUB\\OLD"}));
    }
}

TEST_F(TpxImportTest, StandardInstallationAppendsOnlyNewRecords) {
    stageTables();
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    // Appends the records the check has listed, so CHECKDATA has to come first. Changed records
    // are reported to the user but not written.
    ASSERT_TRUE(tpx.INSTALLSOFT2STANDARD());
    EXPECT_EQ(tpx._XIERRORS, 0) << tpx._XCERRMSG;
    // Changed records stay as they were; new ones are appended.
    EXPECT_EQ(tpxColumn(md / "OXATTS.DBF", "ATTDESCR"), (std::vector<std::string>{"Länge", "Breite", "Höhe"}));
    EXPECT_EQ(tpxColumn(md / "OXETS2.DBF", "OZ"), (std::vector<std::string>{"E1", "E2"}));
    dbf::Table eib;
    ASSERT_TRUE(eib.open((md / "OXETS2.DBF").string(), dbf::Share::Shared));
    ASSERT_TRUE(eib.goTo(1));
    // The package has "anders" as memo for this device; the installed text must survive the merge.
    EXPECT_EQ(eib.getMemo("DATA"), "m");
    EXPECT_EQ(tpxColumn(md / "OXSLGR.DBF", "OZ"), (std::vector<std::string>{"001002", "001002001"}));
    EXPECT_EQ(tpxColumn(md / "OXSL.DBF", "OZ"), (std::vector<std::string>{"002001", "002002"}));
    // The symbol's files land in the package's library; of its bitmaps only the 40-pixel one.
    const xfs::path lib = xfs::path(setup->CILIB()) / "002";
    EXPECT_TRUE(xfs::exists(lib / "S1.DWG"));
    EXPECT_TRUE(xfs::exists(lib / "S1.SLD"));
    EXPECT_TRUE(xfs::exists(lib / "S1_40.BMP"));
    EXPECT_FALSE(xfs::exists(lib / "S1_35.BMP"));
    // A new cable type takes the next free number; its second record adds a second size.
    EXPECT_EQ(tpxColumn(md / "CABLE.DBF", "KABEL_ART"), (std::vector<std::string>{"NYM", "NYY", "NYY"}));
    // The installed type has number 1, so the new type gets 2. Its second size finds the type
    // already there and shares the number; the 0 of the package appears nowhere.
    EXPECT_EQ(tpxColumn(md / "CABLE.DBF", "KABEL_NR"), (std::vector<std::string>{"    1", "    2", "    2"}));
    EXPECT_EQ(tpxColumn(md / "CABLE.DBF", "KABEL_DIM"), (std::vector<std::string>{"3x1,5", "3x2,5", "5x2,5"}));
    // What another reader sees of the appended attribute.
    const auto lines = readback::pythonLines(
        "import sys\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "n=int.from_bytes(d[4:8],'little');h=int.from_bytes(d[8:10],'little')\n"
        "r=int.from_bytes(d[10:12],'little')\n"
        "print(n, d[h+2*r+1:h+2*r+5].decode())",
        {(md / "OXATTS.DBF").string()});
    // Read byte by byte from the file: the record count at 4, the header's length at 8 and the
    // record's length at 10. The third record starts two lengths behind the header, and one byte
    // is skipped for the deletion mark. The code 3 fills four characters, hence the blanks.
    EXPECT_EQ(lines, (std::vector<std::string>{"3    3"}));
}

// --- the import sequence -----------------------------------------------------

class TpxImportRunTest : public TpxImportTest {
protected:
    void SetUp() override {
        TpxImportTest::SetUp();
        stageTables();
        // The drawing decides the wording of the second question, and both files show whether the
        // project folder was emptied.
        for (const char* f : {"OLD.DWG", "OLD.TXT"}) writeAll(project / f, "old");
        // Stands in for the user at the dialog that lists what hinders emptying the folder: it
        // notes the lines in `blocking` and presses the button.
        gui::test::onDialog("KILLDIRERRDIALOG", [this](gui::Dialog& dlg) {
            auto& list = dlg.get<gui::ListBox>("LISTBOX1");
            for (int i = 1; i <= list.itemCount(); ++i) blocking.push_back(list.itemText(i));
            dlg.press("PUSHBUTTON1");
        });
    }
    // Runs the import with `yes` questions answered Yes (the next one No),
    // the given choice and `oks` closing boxes confirmed.
    bool run(exchange::TPX& tpx, int choice, int yes = 2, int oks = 0) {
        // Answers are used in the order queued. With yes = 2 both questions are confirmed, with 1
        // the second is refused, and with 0 the first is, so that no further one is asked.
        for (int i = 0; i < yes; ++i) gui::test::queueAnswer(gui::IDYES);
        if (yes < 2) gui::test::queueAnswer(gui::IDNO);
        for (int i = 0; i < oks; ++i) gui::test::queueAnswer(gui::IDOK);
        return tpx.IMPORTPROJECT([&](exchange::TPX& asked) {
            // Counting the calls tells the tests how far the import came: the choice is asked for
            // only after the questions and a check that went through. In these tests 0 cancels, 1
            // merges into the installed master data and 2 installs beside it.
            ++choices;
            EXPECT_EQ(&asked, &tpx);
            return choice;
        });
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        // The caption without the program's name before it.
        for (const auto& b : gui::test::shownBoxes())
            out.push_back(b.caption.substr(b.caption.rfind(' ') + 1) + ": " + b.text);
        return out;
    }
    // Imports that are not merged get numbered folders of their own below the data folder, each
    // with its tables and symbols.
    std::string importFolder(int n) const { return setup->CDATA() + "/TPX/IMPORT" + std::to_string(n); }

    // Counts over the whole test and is not reset by run, so a test with several runs sees their
    // sum.
    int choices = 0;
    std::vector<std::string> blocking;
};

TEST_F(TpxImportRunTest, RefusedQuestionChangesNothing) {
    for (const int yes : {0, 1}) {
        exchange::TPX tpx(project.string());
        ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
        // Taken after OPEN, because packing and opening write files themselves. From here on a
        // refused question may not change anything below the root.
        const auto before = tpxFiles(root);
        EXPECT_FALSE(run(tpx, 1, yes));
        EXPECT_EQ(choices, 0);
        EXPECT_EQ(tpxFiles(root), before);
    }
    const auto& boxes = gui::test::shownBoxes();
    // Both passes together: the first shows one question and the second shows two, since the boxes
    // are not cleared between them.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Alle Daten auf dem aktuellen Projekt werden gelöscht. Fortfahren ?");
    EXPECT_EQ(boxTexts()[0], "Anfrage: " + boxes[0].text);
    EXPECT_EQ(boxes[0].flags & (gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION),
              gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION);
    EXPECT_EQ(boxes[2].text, "Es befinden sich DWG-Dateien auf diesem Projekt !\r\nSind Sie sicher ?");
}

TEST_F(TpxImportRunTest, SecondQuestionWithoutDrawings) {
    // Without a drawing in the project the second question loses its warning and consists of the
    // plain sentence.
    xfs::remove(project / "OLD.DWG");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    EXPECT_FALSE(run(tpx, 1, 1));
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_EQ(gui::test::shownBoxes()[1].text, "Sind Sie sicher ?");
}

// The second question is put together of translated texts: the box shows
// them as they are, even where an English text is a term of its own.
TEST_F(TpxImportRunTest, TheSecondQuestionIsTranslatedOnce) {
    xfs::remove(project / "OLD.DWG");
    // The English texts are terms with a translation of their own. Translating "Query" once more
    // would give "Database query", so a text that goes through the table twice is recognised at
    // once.
    makeTermTable({{"MBOX", "Anfrage", "Query"},
                   {"MBOX", "Sind Sie sicher ?", "Are you sure?"},
                   {"MBOX", "Query", "Database query"},
                   {"MBOX", "Are you sure?", "Are you quite sure?"}});
    translationOn();
    app::T terms(md.string());
    app::setTranslator(&terms);
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    EXPECT_FALSE(run(tpx, 1, 1));
    // Cleared before the assertions: the translator points to an object of this function, and an
    // assertion that fails returns from it.
    app::setTranslator(nullptr);
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_EQ(gui::test::shownBoxes()[1].text, "Are you sure?");
    EXPECT_TRUE(gui::test::shownBoxes()[1].caption.ends_with(" Query")) << gui::test::shownBoxes()[1].caption;
}

TEST_F(TpxImportRunTest, NoProjectAsksNothing) {
    // With no project open there is no folder to replace, so the import answers false before it
    // asks the first question.
    exchange::TPX tpx(app::kUndefinedProject);
    EXPECT_FALSE(tpx.IMPORTPROJECT([](exchange::TPX&) { return 1; }));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

// Each write of the check (the parts unpacked into the work folder) fails
// in turn with an I/O error: the import stops before the choice with a box
// that says why, or it did without the failed call; never does it go on
// over a part left out. The project stays as it was either way.
TEST_F(TpxImportRunTest, AFailedUnpackingStopsTheImportWithABox) {
    const auto before = tpxFiles(project);
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const std::string reason = app::writeFailureReason(error);
        long stopped = 0, silent = 0, absorbed = 0;
        // The fault moves on by one call per round until a run meets none, which is how the loop
        // ends. The upper limit merely keeps it from running forever.
        for (long n = 1; n < 500; ++n) {
            gui::test::reset();
            gui::test::setActive(true);
            gui::test::setFailureHandler([](const std::string&) {});
            choices = 0;
            exchange::TPX tpx(project.string());
            ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
            // Set after OPEN, so the counting starts with the import itself. Depending on the mode
            // the fault hits one call or every call from the nth on.
            fs::failCalls(error, n, onwards ? -1 : 1);
            // The choice is to cancel, so even a check that got through ends with false and
            // without touching the project.
            EXPECT_FALSE(run(tpx, 0, 2, 1));
            const long injected = fs::faultsInjected();
            fs::clearFault();
            EXPECT_EQ(tpxFiles(project), before) << n;
            if (injected == 0) break;
            // The choice was reached although a call had failed, so the check went on without it.
            // This is counted apart and must never happen, as the sum below demands.
            if (choices == 1) {
                ++absorbed;
                continue;
            }
            const auto& boxes = gui::test::shownBoxes();
            // Two questions and one error box. The slash stands for a path in the text, and the
            // reason must be the one that belongs to the injected error.
            if (boxes.size() == 3 && boxes[2].text.find('/') != std::string::npos &&
                boxes[2].text.find(reason) != std::string::npos) {
                ++stopped;
            } else {
                ++silent;
                ADD_FAILURE() << "at call " << n << ": " << (boxes.size() == 3 ? boxes[2].text : "no box");
            }
        }
        std::printf(
            "project package check (%s): %ld calls failed and stopped with a box, %ld done without, %ld "
            "stopped without a box\n",
            error == EIO ? "EIO" : "ENOSPC", stopped, absorbed, silent);
        // Guards the test itself: were no call to fail, the two zero checks below would pass
        // without having examined anything.
        EXPECT_GT(stopped, 3);
        // Every part the check unpacks is needed: none goes on without it.
        EXPECT_EQ(absorbed, 0);
        EXPECT_EQ(silent, 0);
    }
}

// The files below the folders (the project, the data folder with master
// data, symbol libraries and separate master databases) by path; the units'
// own files are left out.
std::map<std::string, std::string> tpxInstalled(const std::vector<xfs::path>& folders) {
    // The map is keyed by full path, so several folders fit into one. The files are left out by
    // name, as they may differ between runs that end in the same state.
    std::map<std::string, std::string> out;
    for (const xfs::path& top : folders)
        for (const auto& [file, bytes] : tpxFiles(top)) {
            const std::string name = xfs::path(file).filename().string();
            if (!testsupport::faultloop_detail::bookkeeping(name)) out[file] = bytes;
        }
    return out;
}

// The same set of files is required, and each pair is compared by the fault loop's own rule, which
// is told the file's name, instead of by a plain comparison of bytes.
bool tpxSameFiles(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [file, bytes] : a) {
        const auto it = b.find(file);
        if (it == b.end() || !testsupport::faultloop_detail::same(file, bytes, it->second)) return false;
    }
    return true;
}

// The record order of each index of the master data's tables, as the next
// opening finds it: an index whose page write failed is left unfinished and
// rebuilt then, whole, in other bytes.
std::map<std::string, std::vector<std::uint32_t>> tpxIndexOrders(const xfs::path& md) {
    std::map<std::string, std::vector<std::uint32_t>> out;
    for (const auto& [table, index] :
         std::vector<std::pair<const char*, const char*>>{{"OXSLGR.DBF", "OXSLGRIX1.NTX"},
                                                          {"OXSL.DBF", "OXSL.IX1"},
                                                          {"OXVDATA.DBF", "OXVDATA.NTX"},
                                                          {"OXETS2.DBF", "OXETS2IX1.NTX"}}) {
        dbf::Table t;
        // The entry is made before the table is opened, so an index that cannot be used appears
        // with an empty order and differs from a good one instead of being absent.
        auto& order = out[(md / index).string()];
        if (!t.open((md / table).string(), dbf::Share::Shared) || !t.openIndex((md / index).string(), true) ||
            !t.setOrder(1))
            continue;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip()) order.push_back(t.recNo());
    }
    return out;
}

// Puts the files back as they were and takes away files and folders made since.
void tpxPutBack(const std::vector<xfs::path>& folders, const std::map<std::string, std::string>& files) {
    for (const xfs::path& top : folders) {
        // The paths are collected first and removed afterwards, so nothing is deleted under a
        // running iterator. Going backwards meets the contents of a folder before the folder.
        std::vector<xfs::path> found;
        for (auto it = xfs::recursive_directory_iterator(top); it != xfs::recursive_directory_iterator(); ++it)
            found.push_back(it->path());
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            if (xfs::is_directory(*it)) {
                bool kept = false;
                // A folder stays when at least one of the saved files lies below it; a folder that
                // was empty before goes as well, because the map knows only files.
                for (const auto& [file, bytes] : files) kept = kept || file.rfind(it->string() + "/", 0) == 0;
                if (!kept) xfs::remove_all(*it);
            } else if (!files.count(it->string())) {
                xfs::remove(*it);
            }
        }
    }
    // Writes back only what is missing or differs, which spares most of the work in loops that run
    // this many times.
    for (const auto& [file, bytes] : files)
        if (!xfs::exists(file) || readAll(file) != bytes) writeAll(file, bytes);
}

// What a unit cut off left in any folder below the root is undone, as the
// next opening of a table there does.
void tpxRecoverAll(const std::vector<xfs::path>& folders) {
    // The recovery works on one folder at a time, so the folders below are visited one by one.
    for (const xfs::path& top : folders) {
        app::recoverTableSets(top.string());
        for (auto it = xfs::recursive_directory_iterator(top); it != xfs::recursive_directory_iterator(); ++it)
            if (it->is_directory()) app::recoverTableSets(it->path().string());
    }
}

// The whole import through the entry the wizard uses, with the Nth call of
// the file layer failing (a disk full from there on, one I/O error), for
// N = 1, 2, ... until a run meets no fault: the check, the project replaced
// and the master data merged (or installed as a database of its own). A
// run that failed leaves the project and every folder of master data and
// symbols wholly as before, answers false without the closing message and
// shows a box that names the file and the reason.
class TpxImportFaultTest : public TpxImportRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(TpxImportFaultTest, AFailedWriteLeavesEverythingAsItWas) {
    const int choice = GetParam();
    // The project gets settings and a table of its own, so a failed import has more to bring back
    // than the two old files.
    writeAll(project / "TPX.INI", "[TPX]\r\nILIB=\r\n");
    tpxTable(project / "KXSET.DBF", kTpxAtts, {{"1", "alt"}});
    // Packed once for the whole test, so each run imports the same bytes and can be compared with
    // the same reference.
    const xfs::path package = pack("P.TPX");
    const std::vector<xfs::path> folders = {project, root / "data"};
    // One complete import with the given fault; n = 0 means none. It hands back the answer and the
    // texts of the boxes behind the two questions, and ends the test through ASSERT when the
    // package cannot be opened.
    const auto once = [&](int error, long n, bool onwards, bool& ok, std::string& boxes) {
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::setFailureHandler([](const std::string&) {});
        exchange::TPX tpx(project.string());
        ASSERT_TRUE(tpx.OPEN(package.string()));
        // An earlier round's failure may still be remembered, and the box would then name the
        // wrong file or reason.
        fs::clearWriteFailure();
        if (n > 0) fs::failCalls(error, n, onwards ? -1 : 1);
        ok = run(tpx, choice, 2, 2);
        boxes.clear();
        const auto& shown = gui::test::shownBoxes();
        for (std::size_t i = 2; i < shown.size(); ++i) boxes += shown[i].text + "\n";
    };
    bool ok = false;
    std::string boxes;
    // The check builds the master data's indexes before anything changes.
    {
        exchange::TPX first(project.string());
        ASSERT_TRUE(first.OPEN(package.string()));
        EXPECT_FALSE(run(first, 0));
    }
    // The two states each later run is measured against: this one before the import, and the one a
    // run without a fault leaves behind.
    const auto old = tpxInstalled(folders);
    ASSERT_NO_FATAL_FAILURE(once(0, 0, false, ok, boxes));
    ASSERT_TRUE(ok) << boxes;
    tpxRecoverAll(folders);
    const auto fresh = tpxInstalled(folders);
    const auto freshOrders = tpxIndexOrders(md);
    // If the import changed nothing, "as before" and "as after" could not be told apart and the
    // loop below would prove nothing.
    ASSERT_FALSE(tpxSameFiles(old, fresh));
    // Only the bytes of indexes that find the records as after a run with room differ.
    const auto asWithRoom = [&](const std::map<std::string, std::string>& now) {
        // The quick way first: when the files are the same there is no need to open the indexes.
        // Otherwise each differing file has to be an index with the same record order as in the
        // reference run.
        if (tpxSameFiles(now, fresh)) return true;
        if (now.size() != fresh.size()) return false;
        const auto orders = tpxIndexOrders(md);
        for (const auto& [file, bytes] : now)
            if (!fresh.count(file) || (!testsupport::faultloop_detail::same(file, fresh.at(file), bytes) &&
                                       (!orders.count(file) || orders.at(file) != freshOrders.at(file))))
                return false;
        return true;
    };
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const std::string reason = app::writeFailureReason(error);
        testsupport::FaultLoopCounts c;
        long n = 1;
        for (; n < 2000; ++n) {
            tpxPutBack(folders, old);
            // The settings files were replaced underneath the program, so the cached values and
            // the defaults read from them must be loaded again before the next run.
            profile::clearCache();
            (void)setup->_XODEFAULTS->LOADFROMFILE();
            ASSERT_NO_FATAL_FAILURE(once(error, n, onwards, ok, boxes));
            // Read before the fault is cleared. It tells whether the nth call was reached at all,
            // and so whether the loop is finished.
            const long injected = fs::faultsInjected();
            fs::clearFault();
            // A run that failed may have left a unit half done. What counts is the state after the
            // next opening has recovered it, so the comparison has to wait for that.
            tpxRecoverAll(folders);
            const auto now = tpxInstalled(folders);
            if (injected == 0) {
                EXPECT_TRUE(ok) << boxes;
                EXPECT_TRUE(tpxSameFiles(now, fresh)) << n;
                break;
            }
            // Builds the text for a failed check: files that are new or differ, and with a minus
            // sign those that are gone, each without the test's root folder.
            const auto differing = [&](const std::map<std::string, std::string>& from) {
                std::string which;
                for (const auto& [file, bytes] : now)
                    if (!from.count(file) || !testsupport::faultloop_detail::same(file, from.at(file), bytes))
                        which += " " + file.substr(root.string().size());
                for (const auto& [file, bytes] : from)
                    if (!now.count(file)) which += " -" + file.substr(root.string().size());
                return which;
            };
            // An import may answer true despite a failed call, but only if the result is that of a
            // run without a fault. Otherwise the user would be told of a success that did not
            // happen.
            if (ok) {
                if (asWithRoom(now)) {
                    ++c.absorbed;
                } else {
                    ++c.successes;
                    ADD_FAILURE() << "at call " << n
                                  << ": answered as success, not as a run with room:" << differing(fresh);
                }
                continue;
            }
            ++c.failedCalls;
            if (!tpxSameFiles(now, old)) {
                ++c.mixed;
                ADD_FAILURE() << "at call " << n << ": not as before:" << differing(old) << "\n" << boxes;
            }
            // A file without contents that had some before, or did not exist, is reported on its
            // own: it is what a write leaves that got no further than creating the file.
            for (const auto& [file, bytes] : now)
                if (bytes.empty() && !(old.count(file) && old.at(file).empty())) {
                    ++c.empty;
                    ADD_FAILURE() << "at call " << n << ": " << file << " left empty";
                    break;
                }
            if (boxes.find('/') == std::string::npos || boxes.find(reason) == std::string::npos) {
                ++c.unnamed;
                ADD_FAILURE() << "at call " << n << ": the box names no file or not \"" << reason << "\": " << boxes;
            }
            // The word belongs to the closing message of a finished import and may not appear
            // after one that failed.
            EXPECT_EQ(boxes.find("abgeschlossen"), std::string::npos) << n;
        }
        EXPECT_LT(n, 2000) << "the import never ran through";
        testsupport::printFaultLoop(choice == 2 ? "project package import, separate master database"
                                                : "project package import, merged master data",
                                    error, c);
        // Shows that the loop met a good number of failing calls; otherwise the zero checks below
        // would say little.
        EXPECT_GT(c.failedCalls, 20);
        EXPECT_EQ(c.mixed, 0);
        EXPECT_EQ(c.empty, 0);
        EXPECT_EQ(c.successes, 0);
        EXPECT_EQ(c.unnamed, 0);
    }
    // The project folder taking no file at the project check's probe (the
    // calls before it pass): the check says so, and the import fails whole
    // rather than end with the project's tables unchecked.
    bool probed = false;
    for (long n = 1; n < 2000 && !probed; ++n) {
        tpxPutBack(folders, old);
        profile::clearCache();
        (void)setup->_XODEFAULTS->LOADFROMFILE();
        ASSERT_NO_FATAL_FAILURE(once(EROFS, n, false, ok, boxes));
        const long injected = fs::faultsInjected();
        fs::clearFault();
        tpxRecoverAll(folders);
        if (injected == 0) break;
        // Most calls fail somewhere else in the import. The loop goes on until the box carries the
        // message about write protection, which is how the wanted call is recognised.
        if (boxes.find("schreibgeschützt") == std::string::npos) continue;
        probed = true;
        EXPECT_FALSE(ok) << "at call " << n << ": " << boxes;
        EXPECT_TRUE(tpxSameFiles(tpxInstalled(folders), old)) << "at call " << n;
        EXPECT_EQ(boxes.find("abgeschlossen"), std::string::npos) << n;
    }
    EXPECT_TRUE(probed) << "no call reached the project check's probe";
}

// The value is the choice handed to the import: 1 merges the master data, 2 installs them in a
// folder of their own.
INSTANTIATE_TEST_SUITE_P(Choices, TpxImportFaultTest, ::testing::Values(1, 2));

// The import killed at any moment: after the next opening's recovery the
// project is wholly as before or wholly the package's, and so is each folder
// of master data and symbols; never is the project the package's with the
// master data still lacking its records, nor does a table name a symbol file
// its folder does not hold yet.
TEST_F(TpxImportRunTest, KilledAtAnyMomentTheProjectIsWhollyOldOrWhollyNew) {
    writeAll(project / "TPX.INI", "[TPX]\r\nILIB=\r\n");
    tpxTable(project / "KXSET.DBF", kTpxAtts, {{"1", "alt"}});
    const xfs::path package = pack("P.TPX");
    {
        exchange::TPX first(project.string());
        ASSERT_TRUE(first.OPEN(package.string()));
        EXPECT_FALSE(run(first, 0));
    }
    const std::vector<xfs::path> folders = {project, root / "data"};
    // The project, the tables, the symbol library and the schematic symbols.
    const std::vector<xfs::path> parts = {project, md, setup->CILIB(), setup->C1P()};
    // What a cut-off installation left aside goes with the next one.
    const auto installed = [&](const xfs::path& folder) {
        // Files below ".tpxnew" are dropped from the comparison, so a folder that merely has such
        // remains still counts as old or new.
        auto files = tpxInstalled({folder});
        for (auto it = files.begin(); it != files.end();)
            it = it->first.find("/.tpxnew/") != std::string::npos ? files.erase(it) : std::next(it);
        return files;
    };
    const auto oldFiles = tpxInstalled(folders);
    std::vector<std::map<std::string, std::string>> before, after;
    before.reserve(parts.size());
    for (const xfs::path& part : parts) before.push_back(installed(part));
    int projectOld = 0, projectNew = 0, dataAloneNew = 0;
    // The first function is the import that gets killed, the second examines and restores the
    // folders after each round. A round below zero is the run that was left to finish, and it
    // supplies the new state.
    testsupport::killAtRandomMoments(
        [&] {
            gui::test::reset();
            gui::test::setActive(true);
            gui::test::setFailureHandler([](const std::string&) {});
            exchange::TPX tpx(project.string());
            if (tpx.OPEN(package.string())) (void)run(tpx, 1, 2, 2);
        },
        [&](int round) {
            tpxRecoverAll(folders);
            std::vector<std::map<std::string, std::string>> now;
            now.reserve(parts.size());
            for (const xfs::path& part : parts) now.push_back(installed(part));
            if (round < 0) {
                after = now;
                for (std::size_t i = 0; i < parts.size(); ++i) ASSERT_FALSE(tpxSameFiles(before[i], after[i])) << i;
            } else {
                std::vector<bool> isNew;
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    // A part may match both states only if the import changes nothing in it, which
                    // the finished run has ruled out. It counts as new when it matches the later
                    // state alone.
                    const bool o = tpxSameFiles(now[i], before[i]), n = tpxSameFiles(now[i], after[i]);
                    EXPECT_TRUE(o || n) << "round " << round << ": " << parts[i] << " neither old nor new";
                    isNew.push_back(n && !o);
                }
                // These two checks express the order of the takeover: symbol files first, then the
                // tables that name them, and the project last. A kill between two steps may leave
                // the earlier parts new and the later ones old, never the other way round.
                if (isNew[0]) {
                    EXPECT_TRUE(isNew[1] && isNew[2] && isNew[3]) << "round " << round << ": the master data is old";
                }
                if (isNew[1]) {
                    EXPECT_TRUE(isNew[2] && isNew[3]) << "round " << round << ": the symbol files are old";
                }
                projectOld += isNew[0] ? 0 : 1;
                projectNew += isNew[0] ? 1 : 0;
                // The permitted state in between: master data taken over, project still as before.
                // Importing again is possible from there.
                dataAloneNew += !isNew[0] && isNew[1] ? 1 : 0;
            }
            tpxPutBack(folders, oldFiles);
            profile::clearCache();
            (void)setup->_XODEFAULTS->LOADFROMFILE();
        },
        100, 917);
    std::printf(
        "project package import killed 100 times: project %d times as before, %d times the package's; "
        "the master data alone taken over %d times\n",
        projectOld, projectNew, dataAloneNew);
}

TEST_F(TpxImportRunTest, AFailedStagingRefusesTheImportWithTheProjectWhole) {
    const auto before = tpxFiles(project);
    for (long n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::setFailureHandler([](const std::string&) {});
        exchange::TPX tpx(project.string());
        ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
        gui::test::queueAnswer(gui::IDYES);
        gui::test::queueAnswer(gui::IDYES);
        EXPECT_FALSE(tpx.IMPORTPROJECT([&](exchange::TPX&) {
            // The fault is set inside the choice, after the check is done, so the first four calls
            // it can hit belong to the step that unpacks the project beside the old one.
            fs::failCalls(EIO, n, 1);
            return 1;
        }));
        // Makes sure the round really tested something: the nth call must have been reached and
        // must have failed.
        EXPECT_EQ(fs::faultsInjected(), 1);
        fs::clearFault();
        EXPECT_EQ(tpxFiles(project), before);
        const auto& boxes = gui::test::shownBoxes();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_NE(boxes[2].text.find("P.TPX"), std::string::npos) << boxes[2].text;
    }
}

TEST_F(TpxImportRunTest, CancelledChoiceOrFailedCheckEndsWithoutChange) {
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    const auto before = tpxFiles(project);
    EXPECT_FALSE(run(tpx, 0));
    // The check went through and the choice was asked for once; cancelling there leaves the
    // project as it was.
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(tpxFiles(project), before);

    xfs::remove(md / "CABLE.DBF");
    gui::test::setFailureHandler([](const std::string&) {});
    for (int i = 0; i < 4; ++i) gui::test::queueAnswer(gui::IDCANCEL);
    EXPECT_FALSE(run(tpx, 1));
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(tpxFiles(project), before);
}

// The wizard stays open after a cancelled reconciliation: the same package
// checked again offers the same choice.
TEST_F(TpxImportRunTest, ACancelledChoiceCanBeMadeAgain) {
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    // The same object is used for both runs. Findings and files of the first check must not add to
    // those of the second or stand in its way.
    EXPECT_FALSE(run(tpx, 0));
    EXPECT_TRUE(run(tpx, 1, 2, 1)) << tpx._XCERRMSG;
    EXPECT_EQ(choices, 2);
    EXPECT_EQ(readAll(project / "PROJECT.DWG"), "bytes of PROJECT.DWG");
    EXPECT_EQ(boxTexts().back(), "Info: Import Projektdaten abgeschlossen.");
}

TEST_F(TpxImportRunTest, SubfolderInTheProjectBlocksTheImport) {
    // The import empties the project folder of files but does not delete folders in it, so a
    // subfolder makes it stop before the first file is removed.
    xfs::create_directories(project / "DRAWINGS");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    const auto before = tpxFiles(project);
    EXPECT_FALSE(run(tpx, 1));
    EXPECT_EQ(blocking, (std::vector<std::string>{"<DIR>\t\tDRAWINGS"}));
    EXPECT_EQ(tpxFiles(project), before);
    EXPECT_TRUE(xfs::exists(project / "OLD.DWG"));
    EXPECT_TRUE(xfs::exists(project / "OLD.TXT"));
    // The master data must be untouched as well: the attribute of the package would show here had
    // they been merged before the obstacle was noticed.
    EXPECT_EQ(tpxColumn(md / "OXATTS.DBF", "ATTDESCR"), (std::vector<std::string>{"Länge", "Breite"}));
}

TEST_F(TpxImportRunTest, StandardImportReplacesTheProject) {
    writeAll(project / "TPX.INI", "[TPX]\r\nILIB=\r\n");
    // A project table the program holds open is closed before the folder is emptied.
    tpxTable(project / "HELD.DBF", kTpxAtts, {{"1", "x"}});
    app::OXDBSERVERPTR held;
    // Opened through the program's own layer, which knows its open tables and can therefore close
    // this one. The handle held here has to notice it.
    ASSERT_TRUE(app::OOPEN_DBF((project / "HELD.DBF").string(), "", true, held));
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    ASSERT_TRUE(run(tpx, 1, 2, 1));
    EXPECT_FALSE(held->isOpen());
    EXPECT_FALSE(xfs::exists(project / "HELD.DBF"));
    EXPECT_FALSE(xfs::exists(project / "OLD.DWG"));
    EXPECT_FALSE(xfs::exists(project / "OLD.TXT"));
    EXPECT_EQ(readAll(project / "PROJECT.DWG"), "bytes of PROJECT.DWG");
    // The library's archive is removed once its contents are installed, while the archive of the
    // boards stays in the project.
    EXPECT_FALSE(xfs::exists(project / "ILIB.DTA"));
    EXPECT_TRUE(xfs::exists(project / "V.DTA"));
    EXPECT_TRUE(xfs::exists(project / "TPXDATA.INF"));
    // The exchange settings belong to the installation and not to the package, so they survive
    // although the folder around them is emptied.
    EXPECT_EQ(readAll(project / "TPX.INI"), "[TPX]\r\nILIB=\r\n");
    EXPECT_EQ(tpxColumn(md / "OXATTS.DBF", "ATTDESCR"), (std::vector<std::string>{"Länge", "Breite", "Höhe"}));
    EXPECT_EQ(boxTexts().back(), "Info: Import Projektdaten abgeschlossen.");
    EXPECT_EQ(boxTexts().size(), 3u);
}

// Rewrites a package as zip64 writers write one, nested archives included,
// every entry deflated: "stream" as a streaming writer (sizes after the
// data, general flag bit 3), "sized" as a writer that seeks back and, as
// Info-ZIP's zip -fz, leaves 0xFFFFFFFF in the local header's sizes with the
// real ones in its zip64 field. Answers
// the entry count and whether every local header has the form.
std::vector<std::string> rewriteAsZip64(const xfs::path& from, const xfs::path& to, const std::string& form) {
    // The inner function also rewrites nested archives by calling itself. In the "sized" form the
    // bytes 18 to 25 of each local header, its two size fields, are overwritten afterwards. The
    // last step checks every header for the zip64 field, whose mark 01 00 stands directly behind
    // the name.
    return readback::pythonLines(
        "import io,sys,zipfile\n"
        "class Pipe(io.RawIOBase):\n"
        "  def __init__(s,f): s.f=f\n"
        "  def writable(s): return True\n"
        "  def seekable(s): return False\n"
        "  def write(s,b): return s.f.write(b)\n"
        "stream=sys.argv[3]=='stream'\n"
        "def again(src):\n"
        "  i=zipfile.ZipFile(io.BytesIO(src)); b=io.BytesIO()\n"
        "  with zipfile.ZipFile(Pipe(b) if stream else b,'w') as o:\n"
        "    for e in i.infolist():\n"
        "      z=zipfile.ZipInfo(e.filename,e.date_time); z.compress_type=zipfile.ZIP_DEFLATED\n"
        "      d=i.read(e)\n"
        "      if e.filename.endswith('.DTA'): d=again(d)\n"
        "      with o.open(z,'w',force_zip64=True) as w: w.write(d)\n"
        "  r=bytearray(b.getvalue())\n"
        "  if not stream:\n"
        "    for e in zipfile.ZipFile(io.BytesIO(bytes(r))).infolist():\n"
        "      r[e.header_offset+18:e.header_offset+26]=bytes([255])*8\n"
        "  return bytes(r)\n"
        "out=again(open(sys.argv[1],'rb').read())\n"
        "open(sys.argv[2],'wb').write(out)\n"
        "h=zipfile.ZipFile(sys.argv[2]).infolist()\n"
        "def form(e):\n"
        "  l=out[e.header_offset:e.header_offset+30]; n=int.from_bytes(l[26:28],'little')\n"
        "  x=out[e.header_offset+30+n:e.header_offset+32+n]==bytes([1,0])\n"
        "  return x and ((e.flag_bits&8)!=0 if stream else l[18:26]==bytes([255])*8)\n"
        "print(len(h), all(form(e) for e in h))",
        {from.string(), to.string(), form});
}

// A package of a zip64 writer arrives whole, nested archives included.
class TpxZip64ImportTest : public TpxImportRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TpxZip64ImportTest, PackageArrivesWhole) {
    const xfs::path package = root / (std::string(GetParam()) + ".TPX");
    // Confirms that the rewritten package really has the form under test: eight entries, each with
    // the zip64 field and the marks of its form. Otherwise the import below would pass without
    // having met one.
    ASSERT_EQ(rewriteAsZip64(pack("P.TPX"), package, GetParam()), (std::vector<std::string>{"8 True"}));
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(package.string()));
    EXPECT_EQ(tpx.files().size(), 8u);
    EXPECT_EQ(tpx.comment(), "Kommentar\r\nZeile 2");
    ASSERT_TRUE(run(tpx, 1, 2, 1));
    EXPECT_FALSE(xfs::exists(project / "OLD.DWG"));
    EXPECT_EQ(readAll(project / "PROJECT.DWG"), "bytes of PROJECT.DWG");
    EXPECT_EQ(readAll(project / "NOTES.TXT"), "bytes of NOTES.TXT");
    for (const char* f : {"V.DTA", "EIB.DTA", "CABLE.DTA", "TPXDATA.INF", "TPXDATA.TXT"})
        EXPECT_TRUE(xfs::exists(project / f)) << f;
    // The contents are checked as after an ordinary import, including the library's archive, which
    // must have been read before it was removed.
    EXPECT_FALSE(xfs::exists(project / "ILIB.DTA"));
    EXPECT_EQ(tpxColumn(md / "OXATTS.DBF", "ATTDESCR"), (std::vector<std::string>{"Länge", "Breite", "Höhe"}));
    EXPECT_EQ(boxTexts().back(), "Info: Import Projektdaten abgeschlossen.");
    EXPECT_EQ(boxTexts().size(), 3u);
}

// Both ways of writing are needed, because the real sizes stand in different places: behind the
// data in one and in the extra field of the local header in the other.
INSTANTIATE_TEST_SUITE_P(Writers, TpxZip64ImportTest, ::testing::Values("stream", "sized"));

// The central entry of the package's PROJECT.DWG made to claim 2 GiB unpacked.
void claimTwoGiB(const xfs::path& package) {
    std::string bytes = readAll(package);
    // As for the nested table above, the last occurrence of the name lies in the central
    // directory, 46 bytes behind the start of its entry, and the unpacked size is at offset 24
    // there. The assertion ends only this helper, so callers wrap it.
    const std::size_t central = bytes.rfind("PROJECT.DWG") - 46;
    ASSERT_EQ(bytes.compare(central, 4, std::string("PK\x01\x02", 4)), 0);
    bytes.replace(central + 24, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    writeAll(package, bytes);
}

// A package that unpacks beyond the size limits is refused before the
// project is emptied: project and master data stay as they were.
TEST_F(TpxImportRunTest, PackageTooLargeUnpackedIsRefusedBeforeTheProjectIsEmptied) {
    const xfs::path package = pack("P.TPX");
    ASSERT_NO_FATAL_FAILURE(claimTwoGiB(package));
    exchange::TPX tpx(project.string());
    // Opening still succeeds, since the entry with the false size is a project file and not one of
    // those OPEN reads.
    ASSERT_TRUE(tpx.OPEN(package.string()));
    const auto before = tpxFiles(project);
    EXPECT_FALSE(run(tpx, 1, 2, 1));
    // The refusal comes after the choice, when the project's files are to be unpacked, and still
    // before a file of the old project is removed.
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(tpxFiles(project), before);
    EXPECT_EQ(tpxColumn(md / "OXATTS.DBF", "ATTDESCR"), (std::vector<std::string>{"Länge", "Breite"}));
    const auto texts = boxTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2], "Fehler: Das Archiv ist entpackt zu groß und wird nicht entpackt: " + package.string());
    // The folder for the unpacked project must not stay in the work folder after the refusal.
    EXPECT_FALSE(xfs::exists(work() / "PROJECT.STG"));
}

// Installed straight from the package (nothing staged), one that unpacks too
// large is answered as a failure, with its error, and leaves no library behind.
TEST_F(TpxImportRunTest, InstallingATooLargePackageUnstagedFails) {
    const xfs::path package = pack("P.TPX");
    ASSERT_NO_FATAL_FAILURE(claimTwoGiB(package));
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(package.string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    // Called directly, without IMPORTPROJECT and its staging, so the size check has to work in
    // this step too.
    EXPECT_FALSE(tpx.INSTALLPROJECT());
    EXPECT_EQ(tpx._XIERRORS, 1);
    EXPECT_NE(tpx._XCERRMSG.find("Das Archiv ist entpackt zu groß und wird nicht entpackt: " + package.string()),
              std::string::npos)
        << tpx._XCERRMSG;
    EXPECT_FALSE(xfs::exists(project / "ILIB.DTA"));
}

TEST_F(TpxImportRunTest, ProjectWithoutExchangeSettingsGetsNone) {
    // A copy an earlier import left in the work folder does not come back.
    xfs::create_directories(work());
    writeAll(work() / "TPX.INI", "[TPX]\r\nILIB=OTHER\r\n");
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    // Written a second time because OPEN may have emptied the work folder, and this copy is the
    // one the import would find.
    writeAll(work() / "TPX.INI", "[TPX]\r\nILIB=OTHER\r\n");
    ASSERT_TRUE(run(tpx, 1, 2, 1));
    EXPECT_FALSE(xfs::exists(project / "TPX.INI"));
}

// A symbol file that cannot be written ends the import as a failure: the
// box names the file, no closing message, and the project, the master data
// and the library are as they were.
TEST_F(TpxImportRunTest, AFileThatCannotBeWrittenEndsTheImportWithEverythingAsBefore) {
    // A folder stands where a symbol's bitmap goes.
    const xfs::path lib = xfs::path(setup->CILIB()) / "002";
    // Of the symbol's two bitmaps the merge installs this one, so the folder really stands in its
    // way. The other name would not hinder it.
    xfs::create_directories(lib / "S1_40.BMP");
    const xfs::path package = pack("P.TPX");
    {
        // The check builds the master data's indexes: a cancelled run first.
        exchange::TPX first(project.string());
        ASSERT_TRUE(first.OPEN(package.string()));
        EXPECT_FALSE(run(first, 0));
        // Forgets the boxes of the cancelled run, so that the three counted below are those of the
        // second run.
        gui::test::reset();
        gui::test::setActive(true);
    }
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(package.string()));
    // Snapshots of all three places, taken after the first run has built the indexes, which would
    // otherwise show up as a change.
    const auto projectBefore = tpxFiles(project), masterBefore = tpxFiles(md), libraryBefore = tpxFiles(lib);
    EXPECT_FALSE(run(tpx, 1, 2, 1));
    const auto texts = boxTexts();
    ASSERT_EQ(texts.size(), 3u);
    // Position 0 requires the text to start like this: the message with the file's name, then a
    // path in the library folder on the next line. What follows that is left open.
    EXPECT_EQ(texts[2].rfind("Fehler: Fehler beim Kopieren der Datei: S1_40.BMP\r\n" + lib.string() + "/", 0), 0u)
        << texts[2];
    EXPECT_TRUE(tpxFiles(project) == projectBefore);
    EXPECT_TRUE(tpxFiles(md) == masterBefore);
    EXPECT_TRUE(tpxFiles(lib) == libraryBefore);
    EXPECT_TRUE(xfs::is_directory(lib / "S1_40.BMP"));
}

// The error box of an import is put together of translated texts: shown as they are.
TEST_F(TpxImportRunTest, TheErrorBoxIsTranslatedOnce) {
    xfs::create_directories(xfs::path(setup->CILIB()) / "002" / "S1_40.BMP");
    // Here too the translation is a term itself, so a second pass through the table would turn
    // "Error" into "Database error".
    makeTermTable({{"MBOX", "Fehler", "Error"}, {"MBOX", "Error", "Database error"}});
    translationOn();
    app::T terms(md.string());
    app::setTranslator(&terms);
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    const bool ran = run(tpx, 1, 2, 1);
    app::setTranslator(nullptr);
    EXPECT_FALSE(ran);
    const auto& boxes = gui::test::shownBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[2].text.find("S1_40.BMP"), std::string::npos) << boxes[2].text;
    EXPECT_TRUE(boxes[2].caption.ends_with(" Error")) << boxes[2].caption;
}

TEST_F(TpxImportRunTest, RedirectedImportsTakeNewFolders) {
    // The section has nothing to do with the exchange. Entering the import folders in this file
    // must leave it alone.
    writeAll(project / "TPX.INI", "[OTHER]\r\nKEEP=1\r\n");
    // Two imports into the same project: the second must find IMPORT1 taken and leave it as it is.
    for (const int expected : {1, 2}) {
        exchange::TPX tpx(project.string());
        ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
        ASSERT_TRUE(run(tpx, 2, 2, 1));
        EXPECT_EQ(tpx.importName(), "IMPORT" + std::to_string(expected));
        EXPECT_EQ(tpx._XIERRORS, 0) << tpx._XCERRMSG;
    }
    const xfs::path first = importFolder(1);
    for (const char* f :
         {"OXSLGR.DBF", "OXSL.DBF", "OXSL.INI", "OXATTS.DBF", "OXVDATA.DBF", "OXETS2.DBF", "OXETS2.DBT", "CABLE.DBF"})
        EXPECT_TRUE(xfs::exists(first / "DB" / f)) << f;
    // Unlike the merge, an installation of its own takes over the library as packed, including the
    // bitmap of the other size.
    EXPECT_TRUE(xfs::exists(first / "CAD_ILIB" / "002" / "S1_35.BMP"));
    // The library's archive holds tables and symbols together. They are separated on installing,
    // and no table stays behind among the symbols.
    EXPECT_FALSE(xfs::exists(first / "CAD_ILIB" / "002" / "OXSL.DBF"));
    EXPECT_EQ(readAll(first / "AC_1P" / "SUB" / "A.DWG"), "bytes of A.DWG");
    // The master data in use is untouched.
    EXPECT_EQ(tpxColumn(md / "OXATTS.DBF", "ATTDESCR"), (std::vector<std::string>{"Länge", "Breite"}));
    // The project points at the second import for every group.
    profile::clearCache();
    // The four groups all move to the new folder, and the second import replaces the entries of
    // the first. The cache was cleared above so that the file itself is read.
    for (const char* key : {"ILIB", "VERT", "EIB", "CABLE"})
        EXPECT_EQ(profile::getString((project / "TPX.INI").string(), "TPX", key, ""), "IMPORT2") << key;
    EXPECT_EQ(profile::getString((project / "TPX.INI").string(), "OTHER", "KEEP", ""), "1");
    const app::OYDEFAULTS& d = *setup->_XODEFAULTS;
    // The running program must use the new folders at once, without the project being opened
    // again.
    EXPECT_EQ(d.TPXGETILIB_DB(), importFolder(2) + "/DB");
    EXPECT_EQ(d.TPXGETILIB_ILIB(), importFolder(2) + "/CAD_ILIB");
    EXPECT_EQ(d.TPXGETV_DB(), importFolder(2) + "/DB");
    EXPECT_EQ(d.TPXGET_CABLE(), importFolder(2) + "/DB");
}

TEST_F(TpxImportRunTest, HandMadeImportFolderIsSkipped) {
    // An existing folder counts as taken even when it is empty, and nothing may be put into it.
    xfs::create_directories(importFolder(1));
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    ASSERT_TRUE(run(tpx, 2, 2, 1));
    EXPECT_EQ(tpx.importName(), "IMPORT2");
    EXPECT_TRUE(xfs::is_empty(importFolder(1)));
}

// A library number naming a folder below the library folder is refused as
// well: the symbols are not unpacked there.
TEST_F(TpxImportRunTest, ALibraryNumberWithAFolderInItIsRefused) {
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX", "V=1\r\nEIB=1\r\nCABLE=1\r\nILIB=1\r\n", "SUB/002").string()));
    EXPECT_EQ(tpx.libraryNumber(), "SUB/002");
    // The import as a whole succeeds; only the library is left out, with a message in the log. The
    // other tables are installed as usual, as the checks below show.
    ASSERT_TRUE(run(tpx, 2, 2, 2));
    EXPECT_NE(tpx._XCERRMSG.find("Ungültige Bibliotheksnummer: SUB/002"), std::string::npos) << tpx._XCERRMSG;
    ASSERT_EQ(tpx.importName(), "IMPORT1");
    EXPECT_TRUE(xfs::exists(importFolder(1) + "/DB/OXATTS.DBF"));
    EXPECT_FALSE(xfs::exists(importFolder(1) + "/CAD_ILIB/SUB"));
}

// Without a defaults store the redirected import still lands and names its
// folder in the project; there are no defaults to read again.
TEST_F(TpxImportRunTest, RedirectedInstallWithoutADefaultsStoreFinishes) {
    exchange::TPX tpx(project.string());
    ASSERT_TRUE(tpx.OPEN(pack("P.TPX").string()));
    ASSERT_TRUE(tpx.CHECKDATA());
    // Taken out for this one call and put back before the checks, since the fixture and the other
    // helpers rely on it.
    auto store = std::move(setup->_XODEFAULTS);
    const bool done = tpx.INSTALLSOFT2REDIR();
    setup->_XODEFAULTS = std::move(store);
    EXPECT_TRUE(done);
    EXPECT_EQ(tpx.importName(), "IMPORT1");
    profile::clearCache();
    for (const char* key : {"ILIB", "VERT", "EIB", "CABLE"})
        EXPECT_EQ(profile::getString((project / "TPX.INI").string(), "TPX", key, ""), "IMPORT1") << key;
}

TEST_F(TpxImportRunTest, HostilePackageWritesNothingOutside) {
    const xfs::path sentinel = root / "sentinel";
    // A file beside the project and the data folder. The checks compare this folder before and
    // after each run.
    writeAll(sentinel / "KEEP.TXT", "keep");
    // One name that climbs out of the symbol folder and one ordinary name, so it can be seen that
    // the first is dropped without losing the second.
    tpxTable(stage / "OXVDATA.DBF", kTpxVData, {{"1P", "\\..\\..\\x", "t", "u"}, {"1P", "\\SUB\\A", "t", "u"}});
    writeAll(stage / "x.DWG", "hostile");
    // The package's own entries try to leave the project folder.
    for (const int choice : {1, 2}) {
        // This call is made for the stage files it leaves behind. The nested archives, one with
        // entries that climb upwards, and an information file with the library number ".." go into
        // the second package below.
        const xfs::path package = pack("H.TPX", "V=1\r\nEIB=1\r\nCABLE=1\r\nILIB=1\r\n", "..",
                                       {{"X/AC_1P/../../x.DWG", "x.DWG"}, {"../x.DWG", "x.DWG"}});
        // The outer entries step up with a slash, start at the root, and step up with a backslash.
        // They are written exactly like this, together with the regular parts the import needs.
        tpxZip(root / "H2.TPX", {{"../x", stage / "x.DWG"},
                                 {"/abs", stage / "x.DWG"},
                                 {"..\\y", stage / "x.DWG"},
                                 {"TPXDATA.INF", stage / "TPXDATA.INF"},
                                 {"TPXDATA.TXT", stage / "TPXDATA.TXT"},
                                 {"ILIB.DTA", stage / "ILIB.DTA"},
                                 {"EIB.DTA", stage / "EIB.DTA"},
                                 {"CABLE.DTA", stage / "CABLE.DTA"},
                                 {"V.DTA", stage / "V.DTA"}});
        (void)package;
        const auto sentinelBefore = tpxFiles(sentinel);
        exchange::TPX tpx(project.string());
        ASSERT_TRUE(tpx.OPEN((root / "H2.TPX").string()));
        EXPECT_EQ(tpx.libraryNumber(), "..");
        ASSERT_TRUE(run(tpx, choice, 2, 2)) << tpx._XCERRMSG;
        EXPECT_EQ(tpxFiles(sentinel), sentinelBefore);
        EXPECT_NE(tpx._XCERRMSG.find("Ungültige Bibliotheksnummer: .."), std::string::npos) << tpx._XCERRMSG;
        // Every file written lies in the project, the master data or the import folders.
        for (const auto& [file, bytes] : tpxFiles(root)) {
            // Lists the places where files are expected. The root itself is among them because the
            // packages lie there, and the check that follows allows nothing but packages.
            const bool inside = file.rfind(project.string() + "/", 0) == 0 ||
                                file.rfind(setup->CDATA() + "/", 0) == 0 || file.rfind(md.string() + "/", 0) == 0 ||
                                file.rfind(temp.string() + "/", 0) == 0 || file.rfind(ini.string() + "/", 0) == 0 ||
                                file.rfind(stage.string() + "/", 0) == 0 ||
                                file.rfind(sentinel.string() + "/", 0) == 0 || xfs::path(file).parent_path() == root;
            EXPECT_TRUE(inside) << file;
            if (xfs::path(file).parent_path() == root) {
                EXPECT_EQ(xfs::path(file).extension(), ".TPX") << file;
            }
        }
        // These are the places the entries would reach if the steps upwards were followed from the
        // symbol folder or from an import folder.
        EXPECT_FALSE(xfs::exists(xfs::path(setup->CDATA()) / "x.DWG"));
        EXPECT_FALSE(xfs::exists(xfs::path(setup->CDATA()) / "TPX" / "x.DWG"));
        EXPECT_FALSE(xfs::exists(xfs::path(setup->C1P()).parent_path() / "x.DWG"));
        EXPECT_FALSE(xfs::exists("/abs"));
        // The hostile symbol is not appended, the plain one is.
        if (choice == 1) {
            EXPECT_EQ(tpxColumn(md / "OXVDATA.DBF", "FNAME"), (std::vector<std::string>{"\\SUB\\OLD", "\\SUB\\A"}));
            // The library number is refused, so neither symbols nor groups of the library are
            // appended and both tables keep their single record.
            EXPECT_EQ(tpxColumn(md / "OXSL.DBF", "OZ"), (std::vector<std::string>{"002001"}));
            EXPECT_EQ(tpxColumn(md / "OXSLGR.DBF", "OZ"), (std::vector<std::string>{"001002"}));
        }
        gui::test::reset();
        gui::test::setActive(true);
    }
}

// --- round trip ----------------------------------------------------------------

TEST_F(TpxImportRunTest, ExportedProjectArrivesWhole) {
    // The subsystems are switched off, so the round trip is about the project's files and needs no
    // symbols or library tables.
    writeAll(md / "TPX.INI", "[SUBSYSTEMS]\r\nV=0\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n");
    const xfs::path source = openProject("P");
    const char* const files[] = {"A.DWG", "A.MAS", "X.TQF", "KX.INI", "NOTES.TXT"};
    for (const char* f : files) writeAll(source / f, std::string("content of ") + f);
    // The export reads the revisions from this table, so the small project needs a real one rather
    // than a text under its name. Its records are compared at the end.
    ASSERT_TRUE(tender::CHECK_KXREVS((source / "KXREVS.DBF").string()));
    {
        // Files the small project lacks are counted; the package is written all the same.
        exchange::TPX out(source.string());
        (void)out.PREPAREZIP("Rundreise", true);
        // ZIP is called without looking at the error count, which the project's many missing files
        // would raise.
        ASSERT_TRUE(out.ZIP((root / "RT.TPX").string()));
    }
    const xfs::path target = openProject("Q");
    // The defaults still belong to the source project and have to be set to the target before the
    // import uses its folders.
    ASSERT_TRUE(setup->_XODEFAULTS->TPXSET(target.string()));
    exchange::TPX in(target.string());
    ASSERT_TRUE(in.OPEN((root / "RT.TPX").string()));
    EXPECT_EQ(in.comment(), "Rundreise");
    EXPECT_EQ(in.creationDate(), Date::today());
    // Checked only up to the name of the sender, which depends on the machine the test runs on.
    EXPECT_EQ(in.CINFO().rfind("Exportiert am  : " + dtoc(Date::today()) + " von: ", 0), 0u) << in.CINFO();
    ASSERT_TRUE(run(in, 1, 2, 1));
    for (const char* f : files) EXPECT_EQ(readAll(target / f), std::string("content of ") + f) << f;
    // The two tables are compared through their records, since the import's project check may
    // write to the arrived table.
    EXPECT_EQ(tpxColumn(target / "KXREVS.DBF", "REVID"), tpxColumn(source / "KXREVS.DBF", "REVID"));
}

}  // namespace tpximport_test
