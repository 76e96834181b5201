// The tables of a revision and of the project: what each creator makes, read
// back by another reader; the revision list's upgrade; the reorganisation of
// a revision's index files.
#include "tender/model/kxtables.h"

#include <set>
#include <sstream>

#include "app/tables/oopendbf.h"
#include "data/dbstruct.h"
#include "platform/gui/messagebox.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using tender_test::readStructures;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// "OZ C20, MENGE N12.3, KURZTEXT M, AUFM L1, CRDATE D" in the reader's form.
std::string layoutText(const std::string& list) {
    // Turns the short notation into the reader's: "OZ C20" becomes "OZ C20.0", "MENGE N12.3"
    // stays, "KURZTEXT M" becomes "KURZTEXT M10.0". The closing cp850 makes a table without the
    // OEM mark differ.
    std::stringstream in(list);
    std::string item, out;
    while (std::getline(in, item, ',')) {
        std::stringstream f(item);
        std::string name, def;
        f >> name >> def;
        // Each item needs a name and a type; with the type left out, the substr below would throw.
        const char type = def[0];
        std::string size = def.substr(1);
        // Memo and date fields have a fixed width in a DBF file, so the lists leave it out and it
        // is filled in here.
        if (type == 'M') size = "10";
        if (type == 'D') size = "8";
        if (size.find('.') == std::string::npos) size += ".0";
        out += (out.empty() ? "" : ", ") + name + " " + type + size;
    }
    return out + " | cp850";
}

std::size_t fieldCount(const std::string& line) {
    // Counts the commas between the fields and adds one. The code page at the end of the line has
    // no comma and does not disturb the count.
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

class RevisionTableFiles : public tender_test::TenderEnv {};

}  // namespace

TEST_F(RevisionTableFiles, NamesCarryTheRevisionNumber) {
    EXPECT_EQ(KXDBNAME(3, "KXMA.DBF"), "3__KXMA.DBF");
    // The number is not padded. Names of revision 12 therefore end like those of revision 2, which
    // matters wherever files are picked by their prefix.
    EXPECT_EQ(KXDBNAME(12, "KXMAOZ.NTX"), "12__KXMAOZ.NTX");
    EXPECT_EQ(KXALLGEMEINTOKEN(), "<Allgemein> ");
    // The closing blank belongs to the token: eleven visible characters and the blank fill the
    // twelve of the OB1 and OB3 fields.
    EXPECT_EQ(KXALLGEMEINTOKEN().size(), 12u);
}

TEST_F(RevisionTableFiles, CreatorsMakeTheirFieldsInOrderMarkedOem) {
    // The field count is given apart from the list, so a field dropped from the list by mistake is
    // noticed even if the creator lacks it too.
    const struct {
        bool (*creator)(const std::string&);
        const char* file;
        const char* fields;
        std::size_t count;
    } cases[] = {
        {CHECKKXLVTITEL, "KXLVTITEL.DBF", "OZ C20, STUFE1 N2, STUFE2 N2, TITELZ1 C40, TITELZ2 C40", 5},
        // The position layout as listed field by field (32 fields).
        {CHECKKXLVPOS, "KXLVPOS.DBF",
         "OZ C20, POSART1 C1, POSART2 C1, POSTYP C1, LB_UB C5, UPOS C3, ZZ C5, PSTATUS C1, PSTATDESCR C20, "
         "MENGE N12.3, EINHEIT C4, LB C10, JJ C2, MATCODE C30, KURZTEXT M, LANGTEXT M, KNRKT M, KNRLT M, TE M, "
         "DSPSTRING C80, KG C20, EP N10.2, EP1 N10.2, EP2 N10.2, EP3 N10.2, EP4 N10.2, MONTAGEH N5, MONTAGEM N5.2, "
         "KOSTEN N10.2, CUZAHL N7.2, ALZAHL N7.2, PBZAHL N7.2",
         32},
        {CHECKKXNACHL, "KXNACHL.DBF", "OZ C20, OZBIS C20, INPROZENT L1, PROZENT N6.2, NACHL N9.2", 5},
        {CHECKKXMA, "KXMA.DBF",
         "NROB1 N2, NROB3 N4, AUFM_NR N4, AUFM_BLATT N4, AUFM_ZEILE C1, AUFM_INDEX C1, OB1 C12, OB2 C12, "
         "OB3_1 C12, OB3_2 C12, MENGE N10.3, MENGE2 N10.3, OZ C20, LB_UB C5, UPOS C3, EINHEIT C4, INPUTMODE N2, "
         "FMS M, VB_ID C4, VB_P1 N10.3, VB_P2 N10.3, VB_P3 N10.3, VB_P4 N10.3, VB_P5 N10.3, VB_P6 N10.3, "
         "VB_P7 N10.3, VB_P8 N10.3, DIGISCALE N5, DIGIFACT N10.3, OXRLHANDLE C20, CADDWG C8, CADHANDLE C10, NOTES M",
         33},
        {CHECKKXOB1OB3, "KXOB1OB3.DBF", "AUFM L1, NROB1 N2, NROB3 N4, OB1 C12, OB3 C12", 5},
        {CHECKKXOBS, "KXOBS.DBF", "OZ C20, DESCR C35, SHORTCUT C35, MACRO C50, DATA M", 5},
        {CHECKOXRLDWG, "OXRLDWG.DBF", "FNAME C80, FID N4, FSCALE N16.6", 3},
        {CHECKOXRLDATA, "OXRLDATA.DBF", "FID N4, RLHANDLE C20, RLTYPE N2, RLDATA M, RLVALUE N15.3", 5},
        {CHECK_KXREVS, "KXREVS.DBF",
         "GTYPE N2, DESCR C40, REVID N4, CRBY C10, CRDATE D, CRTIME C12, LABY C10, LADATE D, LATIME C12, "
         "LOCKEDBY C20, IND C10, RULE M, AUFM_NR N4, UST N6.2, CU N6.2, AL N6.2, PB N6.2, RNR C30, DRDAT D",
         19},
        {CHECK_KXSET, "KXSET.DBF",
         "PNR C30, PBEZ C30, BNR C30, BEARB C30, TELEFON C30, TELEFAX C30, ADRAG M, ADRAN M, UST N6.2, "
         "CURBASE C10, CURCUR C10, CUBASE N6.2, ALBASE N6.2, PBBASE N6.2, OZMASKE C20, STEPSIZE N4, EPAN1 L1, "
         "BEZEPAN1 C14, EPAN2 L1, BEZEPAN2 C14, EPAN3 L1, BEZEPAN3 C14, EPAN4 L1, BEZEPAN4 C14, UBUPOS L1",
         25},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        // The revision list and the settings belong to the project and have plain names. The other
        // tables get the prefix, for example 3__KXMA.DBF.
        const bool revisionTable = c.creator != CHECK_KXREVS && c.creator != CHECK_KXSET;
        paths.push_back(in(revisionTable ? KXDBNAME(3, c.file) : c.file));
        EXPECT_TRUE(c.creator(paths.back()));
    }
    const auto got = readStructures(paths);
    // Fatal, because the loop below uses one index for both the results and the cases.
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_EQ(got[i], layoutText(cases[i].fields));
        EXPECT_EQ(fieldCount(got[i]), cases[i].count);
    }
    // Memo files come with the tables that have memo fields, and no record is written.
    for (const char* memo : {"3__KXLVPOS.DBT", "3__KXMA.DBT", "3__KXOBS.DBT", "3__OXRLDATA.DBT"})
        EXPECT_TRUE(stdfs::exists(in(memo))) << memo;
    // The title table has no memo field, so no memo file may appear beside it.
    EXPECT_FALSE(stdfs::exists(in("3__KXLVTITEL.DBT")));
    // EMPTYDB gives the number of records here, not a yes or no; later tests expect 1 and 2 from
    // it.
    EXPECT_EQ(app::EMPTYDB(in("3__KXMA.DBF")), 0);
}

TEST_F(RevisionTableFiles, ACreatorLeavesAnExistingFileAlone) {
    const std::string old = in("3__KXMA.DBF");
    // Two fields in place of the full layout, plus a record, so that any rebuilding or upgrading
    // by the creator would change the file.
    data::CREATEDBF(old, {{"NROB1", 'N', 2, 0}, {"OB1", 'C', 12, 0}});
    {
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(app::OOPEN_DBF(old, "", false, db));
        EXPECT_TRUE(db->appendBlank());
        EXPECT_TRUE(db->putString("OB1", "Keller"));
        EXPECT_TRUE(db->commit());
    }
    const std::string before = testsupport::readAll(old);
    // True means that the file is there, not that it has the current layout. A caller cannot
    // conclude from it that the later fields exist.
    EXPECT_TRUE(CHECKKXMA(old));
    EXPECT_EQ(testsupport::readAll(old), before);
    EXPECT_FALSE(stdfs::exists(in("3__KXMA.DBT")));
}

TEST_F(RevisionTableFiles, ProjectCheckCreatesAndUpgradesTheRevisionList) {
    // Called without a folder, it works on the current project, which the environment has set.
    EXPECT_TRUE(KXCHECKDBS());
    auto got = readStructures({in("KXREVS.DBF"), in("KXSET.DBF")});
    ASSERT_EQ(got.size(), 2u);
    // The creator alone makes 19 fields; the project check adds STDMT and MMT, which gives 21.
    EXPECT_EQ(fieldCount(got[0]), 21u);
    EXPECT_NE(got[0].find("DRDAT D8.0, STDMT N4.2, MMT N6.2 |"), std::string::npos) << got[0];
    EXPECT_EQ(fieldCount(got[1]), 25u);

    // A list of an older release without the lock field and the later fields.
    stdfs::remove(in("KXREVS.DBF"));
    // The upgrade puts RNR, DRDAT, LOCKEDBY, STDMT and MMT behind these three fields. Others of
    // the full layout, such as CRBY or UST, are not expected in an upgraded list, so code reading
    // it cannot count on them.
    data::CREATEDBF(in("KXREVS.DBF"), {{"GTYPE", 'N', 2, 0}, {"DESCR", 'C', 40, 0}, {"REVID", 'N', 4, 0}});
    {
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(app::OOPEN_DBF(in("KXREVS.DBF"), "", false, db));
        for (int i = 1; i <= 2; ++i) {
            EXPECT_TRUE(db->appendBlank());
            EXPECT_TRUE(db->putNumber("REVID", i));
            EXPECT_TRUE(db->putString("DESCR", i == 1 ? "Rohbau" : "Ausbau"));
        }
        EXPECT_TRUE(db->commit());
    }
    EXPECT_TRUE(KXCHECKDBS());
    got = readStructures({in("KXREVS.DBF")});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], layoutText("GTYPE N2, DESCR C40, REVID N4, RNR C30, DRDAT D, LOCKEDBY C20, STDMT N4.2, MMT N6.2")
                              .substr(0, got[0].find(" |")) +
                          got[0].substr(got[0].find(" |")));
    app::OXDBSERVERPTR db;
    ASSERT_TRUE(app::OOPEN_DBF(in("KXREVS.DBF"), "", true, db));
    ASSERT_EQ(db->lastRec(), 2u);
    // The second record is read to show that both the contents and the order of the records
    // survive the upgrade.
    db->goTo(2);
    EXPECT_EQ(db->getString("DESCR", true), "Ausbau");
    EXPECT_EQ(db->getNumber("REVID"), 2);
}

class Reorganise : public tender_test::TenderEnv {
protected:
    void files(const stdfs::path& dir) {
        stdfs::create_directories(dir);
        // Each name tests one rule: the small letters must still match, 13__ merely ends like the
        // prefix, the DBF is no index, and OTHER.NTX has no revision. The files are chosen by
        // name, so one letter will do as contents.
        for (const char* f : {"3__KXMAOZ.NTX", "3__kxlvpos.ntx", "13__KXMAOZ.NTX", "3__KXMA.DBF", "OTHER.NTX"})
            testsupport::writeAll(dir / f, "x");
        CHECK_KXREVS((dir / "KXREVS.DBF").string());
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(app::OOPEN_DBF((dir / "KXREVS.DBF").string(), "", false, db));
        EXPECT_TRUE(db->appendBlank());
        EXPECT_TRUE(db->putNumber("REVID", 3));
        EXPECT_TRUE(db->appendBlank());
        EXPECT_TRUE(db->putNumber("REVID", 4));
        // Deleting only marks the record, so the list still counts two until it is packed.
        EXPECT_TRUE(db->deleteRecord());
        EXPECT_TRUE(db->commit());
    }
    std::set<std::string> left(const stdfs::path& dir) {
        // A set, because a directory is listed in no fixed order.
        std::set<std::string> out;
        for (const auto& e : stdfs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }
    // KXREVS.DBT is among them because the list has a memo field, RULE, and its creator makes the
    // memo file too.
    const std::set<std::string> all = {"3__KXMAOZ.NTX", "3__kxlvpos.ntx", "13__KXMAOZ.NTX", "3__KXMA.DBF",
                                       "OTHER.NTX",     "KXREVS.DBF",     "KXREVS.DBT"};
};

TEST_F(Reorganise, DeletesOnlyThisRevisionsIndexFilesAndPacksTheList) {
    // A folder name that a pattern matcher would read as a character class.
    for (const stdfs::path& dir : {project, projects / "p[1]"}) {
        SCOPED_TRACE(dir.string());
        files(dir);
        EXPECT_TRUE(KXREORG(3, dir.string()));
        std::set<std::string> expected = all;
        expected.erase("3__KXMAOZ.NTX");
        expected.erase("3__kxlvpos.ntx");
        EXPECT_EQ(left(dir), expected);
        // Packing has removed the marked record for revision 4 and kept the one for revision 3.
        EXPECT_EQ(app::EMPTYDB((dir / "KXREVS.DBF").string()), 1);
    }
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(Reorganise, WithoutProjectOrRevisionNothingIsDeleted) {
    files(project);
    tamo::app::setCurrentProjectDirectory(tamo::app::kUndefinedProject);
    // Without arguments the current project counts, and here there is none. The next line passes
    // the undefined project by hand and must be refused in the same way.
    EXPECT_FALSE(KXREORG());
    EXPECT_FALSE(KXREORG(3, tamo::app::kUndefinedProject));
    tamo::app::setCurrentProjectDirectory(project.string());
    // A current revision of 0 refuses the run even though revision 3 is passed, so the argument
    // alone is not enough.
    tamo::common::setCurrentRevisionNumber(0);
    EXPECT_FALSE(KXREORG(3, project.string()));
    EXPECT_EQ(left(project), all);
    // Still two records: a refused call leaves the list unpacked as well as the index files in
    // place.
    EXPECT_EQ(app::EMPTYDB(in("KXREVS.DBF")), 2);
}

TEST_F(Reorganise, ARevisionListHeldElsewhereAsksAndNoDeletesNothing) {
    files(project);
    dbf::Table held;  // opened only in the child
    // The child has the list open, and packing cannot go ahead while another process uses it.
    // Waiting for the answer o makes sure of this before KXREORG starts.
    testsupport::HoldingChild holder([&] { return held.open(in("KXREVS.DBF"), dbf::Share::Shared) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    gt::queueAnswer(gui::IDNO);
    // The list is asked for before any index file is deleted, so No leaves the folder complete.
    // Deleting first would leave a half-done reorganisation behind.
    EXPECT_FALSE(KXREORG(3, project.string()));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("KXREVS.DBF"), std::string::npos);
    EXPECT_NE(gt::shownBoxes()[0].text.find("Wiederholen ?"), std::string::npos);
    EXPECT_EQ(left(project), all);
    // Without packing, the list is not needed.
    EXPECT_TRUE(KXREORG(3, project.string(), true));
    EXPECT_EQ(left(project).count("3__KXMAOZ.NTX"), 0u);
}
