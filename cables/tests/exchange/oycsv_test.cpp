// The sectioned CSV reader: headers and sections, empty fields, line ends,
// values by tag and records filled by hand.
#include "cables/tests/enginefixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "cables/exchange/oycsv.h"
#include "data/stationid.h"
#include "testsupport/testsupport.h"

using namespace cables_test;
using tamo::cables::OYCSV;
using tamo::cables::OYCSVREC;

namespace {

// Each pair gives the start of a header line and the record kind it opens. The first header begins
// with a blank, which is part of the match; the rest of a header line adds further tags.
const std::vector<tamo::cables::OYCSVTAGPAIR> kOyCsvPairs = {{" DB NO,DIST BOARD", "DISTBOARD"}, {"WAY NO", "CIRCUIT"}};

// The kind is compared with _XCRECID, and the value with what GETVALUE returns for the tag.
struct OyCsvExpected {
    std::string kind, tag, value;
};

}  // namespace

class OyCsvReader : public EngineTest {
protected:
    // Writes the bytes unchanged and reads them with a reader that already holds a record. A
    // READFILE that did not clear the list would give one record too many in every count below.
    std::vector<tamo::cables::OYCSVRECPTR> read(const std::string& bytes) {
        std::ofstream(dir_ / "in.csv", std::ios::binary) << bytes;
        OYCSV reader;
        reader._XARECS.push_back(std::make_shared<OYCSVREC>());  // a former read's record
        EXPECT_TRUE(reader.READFILE(path("in.csv"), kOyCsvPairs));
        return reader._XARECS;
    }
};

// Each case gives a file, the number of records expected and a few look-ups. A look-up that
// expects an empty value covers an empty field, a missing piece or a tag spelled differently.
TEST_F(OyCsvReader, ValuesByTagAcrossSections) {
    struct Case {
        const char* what;
        std::string file;
        std::size_t records;
        std::vector<std::pair<std::size_t, OyCsvExpected>> values;  // record index and what it holds
    } cases[] = {
        {"a lower-case header matches but keeps lower-case tags",
         " db no,dist board\r\n1,UV 1\r\n",
         1,
         {{0, {"DISTBOARD", "DIST BOARD", ""}}, {0, {"DISTBOARD", "dist board", "UV 1"}}}},
        {"the tag keeps its leading blank, values are trimmed",
         " DB NO,DIST BOARD\r\n  7 ,  UV 1  \r\n",
         1,
         {{0, {"DISTBOARD", " DB NO", "7"}},
          {0, {"DISTBOARD", "DB NO", ""}},
          {0, {"DISTBOARD", "DIST BOARD", "UV 1"}}}},
        {"fewer pieces than tags give empty values beyond them",
         "WAY NO,CABLE REF,PHASE\r\n5\r\n",
         1,
         {{0, {"CIRCUIT", "WAY NO", "5"}}, {0, {"CIRCUIT", "PHASE", ""}}}},
        {"an empty field keeps the later values under their tags",
         "WAY NO,CABLE REF,PHASE\r\n5,,R\r\n",
         1,
         {{0, {"CIRCUIT", "CABLE REF", ""}}, {0, {"CIRCUIT", "PHASE", "R"}}}},
        {"a leading comma gives an empty first value",
         "WAY NO,CABLE REF,PHASE\r\n,C1,R,\r\n",
         1,
         {{0, {"CIRCUIT", "WAY NO", ""}}, {0, {"CIRCUIT", "CABLE REF", "C1"}}, {0, {"CIRCUIT", "PHASE", "R"}}}},
        {"double quotes are ordinary characters and a comma between them cuts",
         "WAY NO,CABLE REF,PHASE\r\n\"5,6\",Y\r\n",
         1,
         {{0, {"CIRCUIT", "WAY NO", "\"5"}}, {0, {"CIRCUIT", "CABLE REF", "6\""}}, {0, {"CIRCUIT", "PHASE", "Y"}}}},
        {"lines before the first header and blank lines are dropped",
         "1,lost\r\n   \r\n\r\n DB NO,DIST BOARD\r\n1,UV 1\r\nWAY NO,PHASE\r\n2,B\r\n",
         2,
         {{0, {"DISTBOARD", "DIST BOARD", "UV 1"}}, {1, {"CIRCUIT", "PHASE", "B"}}}},
        {"a line of 300 characters is read whole",
         "WAY NO,CABLE REF\r\n1," + std::string(300, 'x') + ",tail\r\n",
         1,
         {{0, {"CIRCUIT", "CABLE REF", std::string(300, 'x')}}}},
        {"cp1252 text reaches the record as UTF-8",
         " DB NO,DIST BOARD\r\n1,K\xfc"
         "che\r\n",
         1,
         {{0, {"DISTBOARD", "DIST BOARD", "Küche"}}}},
        {"an empty file", "", 0, {}},
        {"record lines only", "1,2,3\r\n4,5\r\n", 0, {}},
    };
    for (const auto& c : cases) {
        const auto recs = read(c.file);
        // Stops the test on a wrong count, because the look-ups below index into the records.
        ASSERT_EQ(recs.size(), c.records) << c.what;
        for (const auto& [n, e] : c.values) {
            EXPECT_EQ(recs[n]->_XCRECID, e.kind) << c.what;
            EXPECT_EQ(recs[n]->GETVALUE(e.tag), e.value) << c.what << " / " << e.tag;
        }
    }
}

// All four pieces are kept in _XAVALUES, but only two tags exist. GETVALUE searches the tags, so
// the third and fourth pieces cannot be asked for, and the text of a value is not taken for a tag.
TEST_F(OyCsvReader, MorePiecesThanTagsStayUnreachable) {
    const auto recs = read("WAY NO,PHASE\r\n1,R,extra,more\r\n");
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0]->_XAVALUES, (std::vector<std::string>{"1", "R", "extra", "more"}));
    EXPECT_EQ(recs[0]->_XATAGS, (std::vector<std::string>{"WAY NO", "PHASE"}));
    EXPECT_EQ(recs[0]->GETVALUE("extra"), "");
}

TEST_F(OyCsvReader, LineFeedFileReadsLikeItsCrLfCopyAndTheCopyLiesInTheExchangeFolder) {
    // Two headers and three record lines, so three records are expected. The last line has two
    // commas and gives three pieces, "4" and two empty ones, under only two tags.
    const std::string lf = " DB NO,DIST BOARD\n1,UV 1\nWAY NO,PHASE\n3,R\n4,,\n";
    std::string crlf;
    // Puts a carriage return before every line feed, which is the form the working copy must have.
    for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const auto fromLf = read(lf);
    EXPECT_EQ(tamo::cables::OYCSV::copyPath(), (sfs::path(tamo::data::OXGETTEMP()) / "CSVIN.DAT").string());
    // Checked before the second read, which writes its own copy to the same path.
    EXPECT_EQ(tamo::testsupport::readAll(tamo::cables::OYCSV::copyPath()), crlf);
    const auto fromCrLf = read(crlf);
    ASSERT_EQ(fromLf.size(), 3u);
    ASSERT_EQ(fromCrLf.size(), fromLf.size());
    for (std::size_t i = 0; i < fromLf.size(); ++i) {
        EXPECT_EQ(fromLf[i]->_XATAGS, fromCrLf[i]->_XATAGS) << i;
        EXPECT_EQ(fromLf[i]->_XAVALUES, fromCrLf[i]->_XAVALUES) << i;
        EXPECT_EQ(fromLf[i]->_XCRECID, fromCrLf[i]->_XCRECID) << i;
    }
    EXPECT_EQ(fromLf[2]->_XAVALUES, (std::vector<std::string>{"4", "", ""}));
}

TEST_F(OyCsvReader, MissingFileAndUnwritableCopyGiveNoRecordsNotAnOlderCopy) {
    // A good read first, so that a former copy lies in the exchange folder when the failing reads
    // follow.
    EXPECT_TRUE(read("WAY NO\r\n1\r\n").size() == 1);
    OYCSV reader;
    // READFILE returns true for a missing file as well; the empty list is the only sign that
    // nothing was read.
    EXPECT_TRUE(reader.READFILE(path("missing.csv"), kOyCsvPairs));
    EXPECT_TRUE(reader._XARECS.empty());
    // A folder standing where the copy goes: the former copy is not read.
    std::ofstream(dir_ / "again.csv", std::ios::binary) << "WAY NO\r\n2\r\n";
    // The copy is removed and a folder of the same name made, so the path can no longer be opened
    // for writing as a file.
    sfs::remove(OYCSV::copyPath());
    sfs::create_directories(OYCSV::copyPath());
    // CVLF reports the failed copy with false, while READFILE below still returns true and leaves
    // its list empty.
    EXPECT_FALSE(OYCSV::CVLF(path("again.csv")));
    EXPECT_TRUE(reader.READFILE(path("again.csv"), kOyCsvPairs));
    EXPECT_TRUE(reader._XARECS.empty());
}

// "LENGTH" is also the beginning of "LENGTH TO FIRST FITTING". A match on the beginning would
// overwrite "3.00"; a match on the whole tag appends "9.50" as a second entry and then replaces it
// with "10.00".
TEST(OyCsvRecord, SetValueReplacesOrAppendsWholeTags) {
    OYCSVREC rec;
    rec.SETVALUE("LENGTH TO FIRST FITTING", "3.00");
    rec.SETVALUE("LENGTH", "9.50");
    rec.SETVALUE("LENGTH", "10.00");
    EXPECT_EQ(rec._XATAGS, (std::vector<std::string>{"LENGTH TO FIRST FITTING", "LENGTH"}));
    EXPECT_EQ(rec._XAVALUES, (std::vector<std::string>{"3.00", "10.00"}));
    EXPECT_EQ(rec.GETVALUE("LENGTH TO FIRST FITTING"), "3.00");
    // Tags of a record are compared with their case, whereas header lines are recognised without
    // it.
    EXPECT_EQ(rec.GETVALUE("length"), "");
    EXPECT_EQ(rec._XCRECID, "");
    EXPECT_FALSE(rec._XUCARGO.has_value());
}
