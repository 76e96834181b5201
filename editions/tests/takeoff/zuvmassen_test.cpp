// The quantity take-off: sort keys, grouping and summing of the CAD transfer
// files, the IGL lookup, the error list, the symbol names from the CAD menu
// file and the register and settings built-ins.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "data/dbstruct.h"
#include "drawings/oxdwgs.h"
#include "drawings/tests/dwg_fixture.h"
#include "editions/takeoff/takeofflinks.h"
#include "editions/takeoff/zuvmassen.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::editions;

namespace {

namespace zsfs = std::filesystem;

// One line of a CAD transfer file in its fixed columns.
struct ZuvObject {
    // The last three have initializers, so a test can name only block, id and coding and leave the
    // rest blank.
    std::string block, id, coding, length{}, width{}, wert2{};
};

// Cuts a text that is too long and fills a short one with blanks, so no field can shift the
// columns behind it. Widths count bytes, so an umlaut in a multi-byte encoding takes more than one
// column.
std::string zuvPad(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

std::string zuvLine(const ZuvObject& o) {
    // The widths put the block in columns 1-14, the id in 15-22, the coding in 23-33, the length
    // in 34-43, the width in 44-53 and wert2 in 64-73. The room fills 87-116, so a full line has
    // 116 columns.
    return zuvPad(o.block, 14) + zuvPad(o.id, 8) + zuvPad(o.coding, 11) + zuvPad(o.length, 10) + zuvPad(o.width, 10) +
           zuvPad("", 10) + zuvPad(o.wert2, 10) + zuvPad("", 10) + zuvPad("", 3) + zuvPad("Raum 1", 30);
}

// One IGL record: columns 16-17 the record kind, from 31 the text (or the
// block in 31-40 and the coding in 41-52 of an entry's head).
std::string zuvIglRecord(const std::string& kind, const std::string& text) {
    return zuvPad("", 15) + zuvPad(kind, 2) + zuvPad("", 13) + text;
}
// Kind 00 opens an entry, and the records after it belong to that entry until the next head or the
// end of the table.
std::string zuvIglHead(const std::string& block, const std::string& coding) {
    return zuvIglRecord("00", zuvPad(block, 10) + coding);
}

// All fields are trimmed text, so a quantity has to match with its two decimals, as in "2.00". The
// defaulted comparison lets EXPECT_EQ compare whole lists.
struct ZuvResultRow {
    std::string sortKey, block, id, coding, menge, unit, shortText, maker, type;
    bool operator==(const ZuvResultRow&) const = default;
};

class ZuvTakeoffTest : public dwg_test::DwgTest {
protected:
    void writeTransfer(const std::string& drawing, const std::vector<ZuvObject>& objects) {
        // Binary mode keeps the line ends exactly as the CR and LF written here.
        std::ofstream out(proj() + "/" + drawing + ".TXT", std::ios::binary);
        for (const auto& o : objects) out << zuvLine(o) << "\r\n";
    }
    void writeIgl(const std::vector<std::string>& records) {
        // IGL.DAT only has to exist. The records go into IGLCAD.TMP, the name the settings derive
        // from it by replacing the extension with CAD.TMP.
        std::ofstream(proj() + "/IGL.DAT") << "x";
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the engine reads it.
        std::ofstream(proj() + "/OXZUV.INI") << "[IGL]\r\nPath=" << proj() << "/IGL.DAT\r\n";
        dbf::Table t;
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(t.create(proj() + "/IGLCAD.TMP", {{"SATZ", 'C', 100, 0}}, dbf::Share::Exclusive));
        for (const auto& r : records) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString(1, r));
            EXPECT_TRUE(t.commit());
        }
    }
    // The material list in the order of its index.
    std::vector<ZuvResultRow> results() {
        std::vector<ZuvResultRow> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(proj() + "/OXZUVMK.DBF", dbf::Share::Shared));
        // The index has to be open before goTop, or the rows would come in the order they were
        // written and the sort order would not be tested.
        EXPECT_TRUE(t.openIndex(proj() + "/OXZUVMK.NTX"));
        for (t.goTop(); !t.eof(); t.skip(1))
            out.push_back({t.getString("SORTKEY", true), t.getString("BLOCK", true), t.getString("ID", true),
                           t.getString("CODIERUNG", true), t.getString("MENGE", true), t.getString("EINHEIT", true),
                           t.getString("KURZTEXT", true), t.getString("FABRIKAT", true), t.getString("TYP", true)});
        return out;
    }
    // Flattens each error to sort key, block, coding, message and number of objects, so a whole
    // list can be compared at once. The list counts from 1, and index 0 gives a null pointer.
    static std::vector<std::string> errors(const ZUVMASSEN& m) {
        std::vector<std::string> out;
        for (int i = 1; i <= m._XOERRORS.IHOWMANY(); ++i) {
            const auto* e = m._XOERRORS.GETERRORBYINDEX(i);
            out.push_back(e->_XCSORTKEY + "|" + e->_XCBLOCK + "|" + e->_XCCODIERUNG + "|" + e->_XCERROR + "|" +
                          std::to_string(e->_XIANZAHL));
        }
        return out;
    }
    std::string menuFile() const { return proj() + "/OX4R2K.MNU"; }
    int workRecords() {
        dbf::Table t;
        // Opened shared because a test calls this while its engine object still exists.
        EXPECT_TRUE(t.open(proj() + "/OXZUVM.DBF", dbf::Share::Shared));
        return static_cast<int>(t.lastRec());
    }
};

TEST(ZuvTakeoffSortKey, BuildsTheKeyOfABlockName) {
    // The key is the first three letters, the number filled to three digits, what follows a plus
    // sign, and the last character unless it is a digit. SAL5+2 gives SAL, 005 and 2. SAL7+B gives
    // SAL, 007 and B, then B again as the last character. A name without a number gets 000, so
    // PRITSCHE becomes PRI000E.
    const std::pair<const char*, const char*> cases[] = {
        {"SAV60", "SAV060"},   {"SAL5+2", "SAL0052"},   {"SAL12+3", "SAL0123"},
        {"SAL12A", "SAL012A"}, {"PRITSCHE", "PRI000E"}, {"SAL7+B", "SAL007BB"},
        {"SA", "SA000A"},      {"KANAL", "KAN000L"},    {" SAL2 ", "SAL002"},
        {"", "000"},
    };
    for (const auto& [block, key] : cases) EXPECT_EQ(ZUVMASSEN::BUILDSORTKEY(block), key) << block;
}

TEST(ZuvTakeoffErrors, MergesPerSortKeyAndCodingAndSorts) {
    ZUVMASSENERRORS list;
    // The two uncoded SAL10 errors merge into one with 1 + 3 = 4 objects. The one with coding X1
    // stays apart and sorts behind them, as an empty coding comes first.
    list.ADDERROR({"Dose", "SAL10", "", 1, "Keine Kodierung", "SAL010"});
    list.ADDERROR({"Dose", "SAL2", "", 2, "Keine Kodierung", "SAL002"});
    list.ADDERROR({"Dose", "SAL10", "", 3, "Keine Kodierung", "SAL010"});
    list.ADDERROR({"Dose", "SAL10", "X1", 1, "Keine IGL-Daten", "SAL010"});
    list.SORT();
    ASSERT_EQ(list.IHOWMANY(), 3);
    // SAL2 was added after SAL10 but comes first, because the list sorts by SAL002 and SAL010 and
    // not by the block names.
    EXPECT_EQ(list.GETERRORBYINDEX(1)->_XCBLOCK, "SAL2");
    EXPECT_EQ(list.GETERRORBYINDEX(2)->_XIANZAHL, 4);
    EXPECT_EQ(list.GETERRORBYINDEX(3)->_XCCODIERUNG, "X1");
    EXPECT_EQ(list.GETERRORBYINDEX(0), nullptr);
    EXPECT_EQ(list.GETERRORBYINDEX(4), nullptr);
}

TEST(ZuvTakeoffLinksBuiltin, RegisterNumberDisplayAndSettings) {
    // Without the customer register installed the register has no tables.
    const auto zl = takeoffLinks().makeZl("");
    ASSERT_NE(zl, nullptr);
    EXPECT_FALSE(zl->SEEKDWGNR("AB1234"));

    const testsupport::TempFolder folder("zuvset");
    const zsfs::path& dir = folder.path();
    EXPECT_EQ(TakeOffSettings(dir.string()).CIGLFILEDBF(), "");  // no settings file
    std::ofstream(dir / "OXZUV.INI") << "[IGL]\r\nPath=" << (dir / "KUNDE.IGL").string() << "\r\n";
    EXPECT_EQ(TakeOffSettings(dir.string()).CIGLFILEDBF(), "");  // the IGL file is missing
    std::ofstream(dir / "KUNDE.IGL") << "x";
    // Only KUNDE.IGL has to exist for this answer; KUNDECAD.TMP is never created here. Each check
    // makes a new settings object, so each one sees the files as they are at that moment.
    EXPECT_EQ(TakeOffSettings(dir.string()).CIGLFILEDBF(), (dir / "KUNDECAD.TMP").string());
}

TEST_F(ZuvTakeoffTest, GroupsCountsSumsAndLooksUpTheIglTable) {
    addRows({{"IN", 1, "01"}, {"IN", 2, "01"}, {"IN", 3, "01"}});
    {
        // The block ends the life of marks before the engine is made, so the engine finds the
        // marks in the drawing list and not in this object.
        drawings::OXDWGS marks;
        ASSERT_TRUE(marks.TAGMAT({"IN-0001", "IN-0002"}));
    }
    // SAL12_3 is listed as SAL12+3 and counts once per drawing, giving 2.00 St, since the INAKTIV
    // one is left out. The PRITSCHE objects share coding T1 and width 60, so they form the one
    // group SAV60 whatever their block names, and their lengths add up: 2.5 + 3 + 4.25 = 9.75 m.
    writeTransfer("IN-0001", {{"SAL12_3", "DOSE", "C1"},
                              {"TR_1", "PRITSCHE", "T1", "2.5", "60"},
                              {"TR_2", "PRITSCHE", "T1", "3", "60"},
                              {"TR_3", "KANAL", "K1", "1.5", "40"},
                              {"SAL12_3", "DOSE", "C1", "", "", "INAKTIV"},
                              {"SAL10", "DOSE", ""},
                              {"SAL10", "DOSE", ""},
                              {"SAL2", "DOSE", ""}});
    writeTransfer("IN-0002", {{"SAL12_3", "DOSE", "C1"}, {"TR_4", "PRITSCHE", "T1", "4.25", "60"}});
    writeTransfer("IN-0003", {{"SAL99", "DOSE", "C9"}});  // not marked
    // Records 81 and 82 give manufacturer and type, but an 81 too early in its entry is passed
    // over, so SAL12+3 gets Spelsberg and not the text of its third record. KANAL is there only
    // with coding K9, so the object coded K1 finds no entry.
    writeIgl({zuvIglHead("SAV60", "T1"), zuvIglRecord("01", "Kabelpritsche 60"), zuvIglRecord("02", ""),
              zuvIglRecord("03", ""), zuvIglRecord("81", "Niedax"), zuvIglRecord("82", "RKSU 60"),
              zuvIglHead("SAL12+3", "C1"), zuvIglRecord("01", "Abzweigdose"), zuvIglRecord("81", "zu früh"),
              zuvIglRecord("02", ""), zuvIglRecord("03", ""), zuvIglRecord("81", "Spelsberg"),
              zuvIglRecord("82", "Abox 040"), zuvIglHead("KANAL", "K9"), zuvIglRecord("01", "ohne Hersteller")});
    // Only lines below the ICON heading name symbols, and the block is matched without regard to
    // case. SAL10 is therefore described as "Dose 10" and not by the line under MENU.
    std::ofstream(menuFile()) << "***MENU\r\n[SAL10,falsch]\r\n***ICON\r\n[sal10,Dose 10]\r\n[TR_3,Kanal]\r\n";

    ZUVMASSEN m(menuFile());
    ASSERT_EQ(m._XSIRC, 0);
    // IN-0003 has a transfer file but no mark, so its SAL99 may appear neither in the material
    // list nor among the errors.
    EXPECT_EQ(m.drawingList().IHOWMANY(), 2);
    ASSERT_TRUE(m.GETCADDATA()) << m._XCERRMSG;
    EXPECT_EQ(m._XSIRC, 0);
    EXPECT_EQ(results(), (std::vector<ZuvResultRow>{
                             {"SAL0123", "SAL12+3", "DOSE", "C1", "2.00", "St", "Abzweigdose", "Spelsberg", "Abox 040"},
                             {"SAV060", "SAV60", "SAV", "T1", "9.75", "m", "Kabelpritsche 60", "Niedax", "RKSU 60"},
                         }));
    // The inactive object is neither counted nor reported; uncoded objects
    // merge per block, SAL2 before SAL10.
    EXPECT_EQ(errors(m),
              (std::vector<std::string>{"KAN000L|KANAL|K1|Keine IGL-Daten|1", "SAL002|SAL2||Keine Kodierung|1",
                                        "SAL010|SAL10||Keine Kodierung|2"}));
    EXPECT_EQ(m._XOERRORS.GETERRORBYINDEX(3)->_XCDESCR, "Dose 10");
    // Both tables are left closed for the output that reads them.
    dbf::Table held;
    // The exclusive open is made while m still exists, so the engine has to give up the table at
    // the end of GETCADDATA and not only when it is destroyed.
    EXPECT_TRUE(held.open(proj() + "/OXZUVMK.DBF", dbf::Share::Exclusive));
}

TEST_F(ZuvTakeoffTest, AnEntryWithoutManufacturerBeforeTheTableEndGetsNone) {
    addRows({{"IN", 1, "01"}});
    {
        drawings::OXDWGS marks;
        ASSERT_TRUE(marks.TAGMAT({"IN-0001"}));
    }
    writeTransfer("IN-0001", {{"KL", "DOSE", "K1"}});
    // The entry ends before its fourth record, and its 81 stands third. The group is still listed
    // with its short text, only without manufacturer and type.
    writeIgl({zuvIglHead("KL", "K1"), zuvIglRecord("01", "Klemme"), zuvIglRecord("81", "vor dem vierten")});
    ZUVMASSEN m(menuFile());
    ASSERT_TRUE(m.GETCADDATA());
    EXPECT_EQ(results(), (std::vector<ZuvResultRow>{{"KL000L", "KL", "DOSE", "K1", "1.00", "St", "Klemme", "", ""}}));
}

TEST_F(ZuvTakeoffTest, WithoutIglTableEveryGroupIsAnError) {
    addRows({{"IN", 1, "01"}});
    {
        drawings::OXDWGS marks;
        ASSERT_TRUE(marks.TAGMAT({"IN-0001"}));
    }
    // No IGL settings are written here, so the lookup has no table. The errors count objects and
    // not lengths: the two SAL5 give 2, while the PRITSCHE of length 2 gives 1.
    writeTransfer("IN-0001", {{"SAL5", "DOSE", "C1"}, {"SAL5", "DOSE", "C1"}, {"TR_1", "PRITSCHE", "T1", "2"}});
    ZUVMASSEN m(menuFile());
    ASSERT_TRUE(m.GETCADDATA());
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(errors(m),
              (std::vector<std::string>{"SAL005|SAL5|C1|Keine IGL-Daten|2", "SAV060|SAV60|T1|Keine IGL-Daten|1"}));
}

// Each call of the file layer fails in turn, as a disk that fills there and
// as one I/O error: the take-off lists its material, or fails with its
// message; an index it could not build is named with the reason.
TEST_F(ZuvTakeoffTest, AFailingDiskEndsInTheListOrInTheMessage) {
    addRows({{"IN", 1, "01"}});
    {
        drawings::OXDWGS marks;
        ASSERT_TRUE(marks.TAGMAT({"IN-0001"}));
    }
    writeTransfer("IN-0001", {{"KL", "DOSE", "K1"}, {"KL", "DOSE", "K1"}});
    writeIgl({zuvIglHead("KL", "K1"), zuvIglRecord("01", "Klemme")});
    const std::vector<ZuvResultRow> listed{{"KL000L", "KL", "DOSE", "K1", "2.00", "St", "Klemme", "", ""}};
    // The empty handler drops what the test driver would report, since an injected error may lead
    // to prompts for which no answer is queued.
    gui::test::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0, indexes = 0;
        // The nth call of the file layer fails in the nth run. The loop ends at the first run that
        // finishes with no fault injected, as by then each call has had its turn; 2000 is only a
        // stop.
        for (long n = 1; n < 2000; ++n) {
            // Made before the fault is armed, so n counts the calls from GETCADDATA on and the
            // constructor is not tested here.
            ZUVMASSEN m(menuFile());
            ASSERT_EQ(m._XSIRC, 0);
            // Drops the failure recorded by the run before, which could otherwise supply the
            // reason for this run's message.
            fs::clearWriteFailure();
            // The last argument is how many calls fail: -1 for all from the nth on, like a full
            // disk, and 1 for a single error.
            fs::failCalls(error, n, onwards ? -1 : 1);
            bool ok = false;
            std::string said;
            // A failure may come back as false with a message or as an exception; both end up in
            // said and are judged alike.
            try {
                ok = m.GETCADDATA();
                said = m._XCERRMSG;
            } catch (const tamo::Error& e) {
                said = e.description();
            }
            // The count is taken before the fault is cleared, and the fault is cleared before
            // results() reads the table, since that read would otherwise be hit as well.
            const long injected = fs::faultsInjected();
            fs::clearFault();
            if (injected == 0) {
                EXPECT_TRUE(ok) << said;
                EXPECT_EQ(results(), listed);
                break;
            }
            ++failed;
            // A run may get past a fault, but then the list has to be complete; a short list with
            // a success answer fails here.
            if (ok) {
                EXPECT_EQ(results(), listed) << "call " << n;
                continue;
            }
            EXPECT_FALSE(said.empty()) << "call " << n << " failed without a word";
            if (said.find(".NTX") != std::string::npos) {
                ++indexes;
                EXPECT_NE(said.find(reason), std::string::npos) << said;
            }
        }
        // Keeps the loop from passing without testing anything, as it would if the faults did not
        // reach the take-off.
        EXPECT_GT(failed, 5);
        EXPECT_GT(indexes, 0) << "no run named an index it could not build";
    }
}

TEST_F(ZuvTakeoffTest, AMissingTransferFileStopsTheTakeoffAndEmptiesTheWorkTable) {
    addRows({{"IN", 1, "01"}, {"IN", 2, "01"}});
    {
        drawings::OXDWGS marks;
        ASSERT_TRUE(marks.TAGMAT({"IN-0001", "IN-0002"}));
    }
    writeTransfer("IN-0001", {{"SAL5", "DOSE", "C1"}});
    ZUVMASSEN m(menuFile());
    // IN-0001 is complete and only the second drawing lacks its file. The work table must still
    // end up empty, so that no partial take-off is left behind.
    EXPECT_FALSE(m.GETCADDATA());
    EXPECT_EQ(m._XSIRC, -1);
    EXPECT_EQ(m._XCERRMSG, "CAD-Übergabedatei " + proj() + "/IN-0002.TXT nicht gefunden.");
    EXPECT_EQ(workRecords(), 0);
    // The file there, the next run succeeds and says so.
    writeTransfer("IN-0002", {{"SAL5", "DOSE", "C1"}});
    // The same engine object runs again, so the status and the message of the failed run have to
    // be reset by GETCADDATA itself.
    ASSERT_TRUE(m.GETCADDATA()) << m._XCERRMSG;
    EXPECT_EQ(m._XSIRC, 0);
    EXPECT_EQ(m._XCERRMSG, "");
}

TEST_F(ZuvTakeoffTest, NoMarkedDrawingGivesEmptyLists) {
    addRows({{"IN", 1, "01"}});
    // The transfer file is there, but its drawing carries no mark. Had it been read, SAL5 would
    // turn up as an error for want of IGL data.
    writeTransfer("IN-0001", {{"SAL5", "DOSE", "C1"}});
    ZUVMASSEN m(menuFile());
    EXPECT_EQ(m.drawingList().IHOWMANY(), 0);
    ASSERT_TRUE(m.GETCADDATA());
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(m._XOERRORS.IHOWMANY(), 0);
}

TEST_F(ZuvTakeoffTest, MarksDrawingsByFileName) {
    addRows({{"IN", 1, "01"}, {"IN", 2, "01", "Keller"}, {"SO", 1, "03"}});
    ZUVMASSEN m(menuFile());
    // Folder, extension and case are ignored, so in-0001.dwg finds IN-0001 and keller.DWG the
    // drawing named Keller. The unknown name fremd is skipped without making the call fail.
    ASSERT_TRUE(m.TAGDWGS({"/x/y/in-0001.dwg", proj() + "/keller.DWG", "/x/SO-0001.dwg", "/x/fremd.dwg"}));
    EXPECT_EQ(m.drawingList().IHOWMANY(), 0);  // until read again
    ASSERT_TRUE(m.GETDWGS());
    ASSERT_EQ(m.drawingList().IHOWMANY(), 2);  // kind "IN" only
    // With true the call takes marks away: IN-0001 drops out and Keller remains.
    ASSERT_TRUE(m.TAGDWGS({"IN-0001.DWG"}, true));
    ASSERT_TRUE(m.GETDWGS());
    ASSERT_EQ(m.drawingList().IHOWMANY(), 1);
    EXPECT_EQ(m.drawingList().GETDWGBYINDEX(1)->_XCPHYSICALNAME, "Keller");
}

TEST_F(ZuvTakeoffTest, MaterialListReadsBackWithAnotherReader) {
    addRows({{"IN", 1, "01"}});
    {
        drawings::OXDWGS marks;
        ASSERT_TRUE(marks.TAGMAT({"IN-0001"}));
    }
    writeTransfer("IN-0001", {{"SAL5", "DOSE", "C1"}});
    // The umlaut and the sharp s are the point of this text: dbfread picks the character set from
    // the table header, so they read back correctly only if the header fits the bytes written.
    writeIgl({zuvIglHead("SAL5", "C1"), zuvIglRecord("01", "Schalter für Außen")});
    ZUVMASSEN m(menuFile());
    ASSERT_TRUE(m.GETCADDATA());
    const std::string out = readback::python(
                                "import sys, dbfread\n"
                                "for r in dbfread.DBF(sys.argv[1]):\n"
                                "  print('|'.join(r[k].strip() for k in ('SORTKEY', 'BLOCK', 'MENGE', "
                                "'EINHEIT', 'KURZTEXT')))\n",
                                {proj() + "/OXZUVMK.DBF"})
                                .out;
    EXPECT_EQ(out, "SAL005|SAL5|1.00|St|Schalter für Außen\n");
}

TEST_F(ZuvTakeoffTest, SymbolNamesFromTheMenuFile) {
    // The heading counts in lower case too, and of two lines for SAL1 the first one wins. A line
    // without brackets, one whose bracket is not closed and one with its comma before the bracket
    // give no name.
    std::ofstream(menuFile()) << "***MENU\r\n[SAL1,vorher]\r\n***icon\r\n[sal1, Dose]\r\nohne Klammern\r\n"
                                 "[X,Y\r\n[SAL1,zweite]\r\nA,B[C]\r\n[TR_1,Pritsche]\r\n";
    ZUVSYMBOLNAMES names(proj(), menuFile());
    ASSERT_EQ(names._XSIRC, 0);
    // The key is trimmed and its case ignored, but the name keeps the blank that follows the
    // comma.
    EXPECT_EQ(names.GETNAME(" sal1 "), " Dose");
    EXPECT_EQ(names.GETNAME("TR_1"), "Pritsche");
    EXPECT_EQ(names.GETNAME("A"), "A");  // the comma before the bracket names nothing
    EXPECT_EQ(names.GETNAME("X"), "X");
    EXPECT_TRUE(zsfs::exists(proj() + "/ZUVSYM.TMP"));  // the scratch table stays

    // A menu file that does not exist is no error; GETNAME then answers with the block name it was
    // given.
    ZUVSYMBOLNAMES none(proj(), proj() + "/FEHLT.MNU");
    EXPECT_EQ(none._XSIRC, 0);
    EXPECT_EQ(none.GETNAME("SAL1"), "SAL1");
}

TEST_F(ZuvTakeoffTest, UnreadableSymbolNamesFailTheEngine) {
    zsfs::create_directories(proj() + "/ZUVSYM.TMP");  // a folder where the scratch table goes
    ZUVMASSEN m(menuFile());
    EXPECT_EQ(m._XSIRC, -1);
}

}  // namespace

namespace {

// Held open by the child process until it is released.
dbf::Table g_zuvHeldTable;

// A table another workstation holds open is not replaced under it: the
// engine gives up after the retry prompt and the table keeps its rows.
TEST_F(ZuvTakeoffTest, TablesHeldElsewhereAreNotReplaced) {
    addRows({{"IN", 1, "01"}});
    {
        drawings::OXDWGS marks;
        ASSERT_TRUE(marks.TAGMAT({"IN-0001"}));
    }
    writeTransfer("IN-0001", {{"SAL5", "DOSE", "C1"}});
    {
        // The inner block ends this engine before the other process takes the table, so that the
        // child's hold is the only one the second engine meets.
        ZUVMASSEN first(menuFile());
        ASSERT_TRUE(first.GETCADDATA());
    }
    ASSERT_EQ(workRecords(), 1);
    const std::string work = proj() + "/OXZUVM.DBF";
    // The child opens the table through the global because a local of the lambda would be closed
    // on return, and the hold would be lost before the test relies on it.
    testsupport::HoldingChild other([&] { return g_zuvHeldTable.open(work, dbf::Share::Shared) ? 'y' : 'n'; });
    ASSERT_EQ(other.answer(), 'y');
    // Queued before the engine is made, because the retry prompt comes up inside its constructor.
    gui::test::queueAnswer(gui::IDNO);  // no retry
    ZUVMASSEN second(menuFile());
    EXPECT_EQ(second._XSIRC, -1);
    EXPECT_EQ(second._XCERRMSG, "Kann Datei " + work + " nicht öffnen.");
    other.release();
    // The one row of the first run is still there, so the refused open did not empty the table.
    EXPECT_EQ(workRecords(), 1);
}

}  // namespace
