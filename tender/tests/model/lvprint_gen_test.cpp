// The page model of a revision: position blocks, the page-break rule, the
// walk over clauses and titles, sums and the summary, golden dumps.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tables/oopendbf.h"
#include "app/values/oyinifile.h"
#include "classification/ozmaske.h"
#include "cmake/testpaths.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/print/lvp.h"
#include "tender/print/oywp.h"
#include "tender/tests/lvprint_testenv.h"

using namespace tamo::tender;
using lvprint_test::LvpRow;

namespace {

// The revision of the golden dumps: two title levels, opening and closing
// clauses, base and alternative positions, contingencies, a supplement, a
// lead description with sub-descriptions, a note text, a sub-position and
// a title and a range discount.
class LvPrintGen : public lvprint_test::LvPrintEnv {
protected:
    // Fills the tables, opens the model and adds the two discounts. The sums expected later come
    // from these rows: title 01 has 2 * 50 = 100 of its own, 0101 has 125 + 60 + 40 + 60 = 285, 02
    // has 500, together 885. The alternative 01010030, the sub-position 01020030 and title 0102
    // add nothing. Changing a quantity or price here changes the golden files and several tests
    // below.
    void fixtureRevision() {
        titleRows({{"01", "Rohbau", ""},
                   {"0101", "Erdarbeiten", "Aushub und Verfüllung"},
                   {"0102", "Mauerarbeiten", ""},
                   {"02", "Elektro", ""}});
        // The numbers are in internal form: V1 leads the opening clauses and V2 the closing ones,
        // and blanks fill an unused title level, so "01  0010" lies directly under title 01.
        rows({{.oz = "V1000010", .posart1 = "V", .lang = "Vorbemerkung A\r\nZweite Zeile"},
              {.oz = "V1000020", .posart1 = "V", .lang = "Vorbemerkung B"},
              {.oz = "01  0010",
               .menge = 2,
               .ep = 50,
               .kurz = "Baustelle einrichten",
               .lang = "Baustelle einrichten\r\nund räumen"},
              {.oz = "01010010",
               .menge = 12.5,
               .ep = 10,
               .kurz = "Aushub\r\nBoden",
               .lang = "Boden ausheben\r\nKlasse 3-5",
               .matcode = "012345678",
               .jj = "96",
               .knrkt = "100",
               .knrlt = "001\r\n002",
               .einheit = "m3"},
              {.oz = "01010020", .posart1 = "G", .menge = 3, .ep = 20, .kurz = "Grundposition", .zz = "00010"},
              {.oz = "01010030", .posart1 = "A", .menge = 3, .ep = 25, .kurz = "Wahlposition", .zz = "00011"},
              {.oz = "01010040",
               .posart2 = "M",
               .menge = 1,
               .ep = 40,
               .kurz = "Bedarf mit GB",
               .pstatus = "N",
               .pstatdescr = "NT 1"},
              {.oz = "01010050",
               .menge = 4,
               .ep = 15,
               .kurz = "Eigener Text",
               .lang = "Eigener Text\r\nzweite Zeile",
               .matcode = "912345678",
               .jj = "01",
               .knrlt = "A1\r\nA2",
               .einheit = "m"},
              {.oz = "01020010", .lbub = "LB", .menge = 10, .lang = "Mauerwerk"},
              {.oz = "01020010", .lbub = "UB 01", .menge = 4, .ep = 30, .lang = "Wand 24 cm"},
              {.oz = "01020010", .lbub = "UB 02", .menge = 6, .ep = 35, .lang = "Wand 36 cm"},
              {.oz = "01020020", .posart1 = "H", .lang = "Hinweis: Maße am Bau nehmen"},
              {.oz = "01020030", .menge = 9, .ep = 9, .kurz = "Unterposition", .upos = "001"},
              {.oz = "02  0010", .menge = 5, .ep = 100, .kurz = "Leitung verlegen", .matcode = "10.20.30"},
              {.oz = "V2000010", .posart1 = "V", .lang = "Schlussbemerkung"}});
        // Contingencies count with their total, which brings the 40.00 of 01010040 into the sum of
        // title 0101.
        pa._XLBEDARFMITGB = true;
        open();
        // 3 % off title 0101 and 10 % off its first two positions. Both go in after open(),
        // through the opened discount table.
        EXPECT_TRUE(nachl->ADDNACHL(nullptr, "0101", "", false, 0, -3));
        EXPECT_TRUE(nachl->ADDNACHL(nullptr, "01010010 ", "01010020 ", false, 0, -10));
    }
    // Generates with the options set by `options`.
    std::string generate(const std::function<void(LVP&)>& options = {}, const std::string& layout = {}) {
        job_ = job(layout);
        // The options have to be in place before SETMATCODES and GEN, which work on the finished
        // set.
        if (options) options(*job_);
        job_->SETMATCODES();
        EXPECT_TRUE(job_->GEN());
        return dump(*job_);
    }
    // The job of the last generate(), kept so that a test can look at its sums, page count and
    // line layouts afterwards.
    std::unique_ptr<LVP> job_;
};

}  // namespace

namespace {

// The golden dump of a variant: compared with the file of that name; with
// LVPRINT_GOLDEN_WRITE set the file is written instead.
void lvprintGolden(const std::string& name, const std::string& dumped) {
    const std::string file = std::string(TAMO_FIXTURES_DIR) + "/lvprint/" + name + ".txt";
    // In this mode the function returns without comparing anything, so a passing run proves
    // nothing; the new files need a look and a second run without the variable.
    if (std::getenv("LVPRINT_GOLDEN_WRITE")) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // Written and read as binary, so that line ends are compared as they are.
        std::ofstream(file, std::ios::binary) << dumped;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(dumped, expected.str()) << name;
}

}  // namespace

TEST_F(LvPrintGen, GoldenDumpsOfTheFixtureRevision) {
    fixtureRevision();
    struct Variant {
        const char* name;
        std::function<void(LVP&)> options;
    };
    auto priced = [](LVP& j) {
        j._XLOPTIONPREISE = true;
        j._XLOPTIONNACHL = true;
    };
    const Variant variants[] = {
        {"long", priced},
        {"short", [&](LVP& j) { priced(j), j._XSIOPTIONLANG = LVP::KKURZ; }},
        {"shortlong", [&](LVP& j) { priced(j), j._XSIOPTIONLANG = LVP::KKURZLANG; }},
        {"dataatend",
         [&](LVP& j) {
             priced(j);
             j._XLOPTIONPOSDATAATEND = true;
             j._XLOPTIONPRINTFREECODE = false;
         }},
        {"noprices", [](LVP& j) { j._XLOPTIONNACHL = true; }},
        {"range",
         [&](LVP& j) {
             priced(j);
             // Each bound has its own switch beside its text, and both are needed for a closed
             // range.
             j._XLOPTIONFROMOZ = j._XLOPTIONTOOZ = true;
             j._XCOPTIONFROMOZ = "01.01";
             j._XCOPTIONTOOZ = "01.02";
         }},
    };
    for (const Variant& v : variants) {
        // Each print starts from the table as the last one left it.
        lvprintGolden(v.name, generate(v.options));
        EXPECT_TRUE(owner.messages.size() > 0);
    }
}

TEST_F(LvPrintGen, RefusedLayouts) {
    fixtureRevision();
    struct Case {
        std::string linesPerPage;
        // Pairs of old and new text, applied to the layout file before it is loaded.
        std::vector<std::pair<std::string, std::string>> replace;
        std::string message;
    };
    const Case cases[] = {
        {"", {}, "Fehlerhafte Format-Datei: Config, LinesPerPage"},
        {"2", {}, "Fehlerhafte Format-Datei: Config, LinesPerPage"},
        {"4", {}, "Fehlerhafte Format-Datei: Config, LinesPerPage"},
        {"60",
         {{"[POSDATA_MATCODE]\nDescr=Code einer Position\nItems=1\nItem1Type=LANGTEXT",
           "[POSDATA_MATCODE]\nDescr=Code einer Position\nItems=1\nItem1Type=TEXT"}},
         "Fehlerhafte Format-Datei: POSDATA_MATCODE, LANGTEXT"},
        {"60",
         {{"[Fonts]\nHowMany=5", "[Fonts]\nHowMany=2"},
          {"[TITEL_HEADER]\nDescr=Titelzeile\nItems=2\nItem1Type=OZ\nItem1Font=5",
           "[TITEL_HEADER]\nDescr=Titelzeile\nItems=2\nItem1Type=OZ\nItem1Font=9"}},
         "Fehlerhafte Format-Datei: TITEL_HEADER, Item1"},
        {"60", {{"Item1Tab=7", "Item1Tab=8"}}, "Fehlerhafte Format-Datei: POSDATA_SEP1, Item1"},
    };
    for (const Case& c : cases) {
        owner.messages.clear();
        auto j = job(layoutFile(c.linesPerPage, c.replace));
        EXPECT_FALSE(j->GEN()) << c.message;
        // A refused layout leaves no half-built print behind, and the owner gets exactly one
        // message.
        EXPECT_TRUE(j->_XAOBJECTS.empty());
        ASSERT_EQ(owner.messages.size(), 1u);
        EXPECT_EQ(owner.messages[0], c.message);
    }
    // Five lines a page are the fewest on which a long block moves on.
    auto j = job(layoutFile("5"));
    EXPECT_TRUE(j->GEN());
}

namespace {

// The page-break rule on blocks of numbered lines after the set-up of an
// empty revision with the page length P.
class LvPrintBreak : public lvprint_test::LvPrintEnv {
protected:
    void SetUp() override {
        LvPrintEnv::SetUp();
        open();
    }
    LVP& prepared(int p) {
        // The layout gets one line more than p: a page holds p lines of content, and the closing
        // separator still fits below them.
        job_ = job(layoutFile(std::to_string(p + 1)));
        // GEN on the empty revision is run for its set-up, which prepares the separator and spacer
        // lines; what it printed is dropped next.
        EXPECT_TRUE(job_->GEN());
        job_->_XAOBJECTS.clear();
        // Counting from 0, _XIPAGE then tells how many page breaks the block caused.
        job_->_XIPAGE = 0;
        return *job_;
    }
    static OYWPOBJECT numbered(int lines, int locked, int keep) {
        OYWPOBJECT block;
        for (int i = 1; i <= lines; ++i) {
            auto line = std::make_shared<OYWPLINE>();
            line->_XCID = "VR";
            line->_XAITEMS.push_back({"LANGTEXT", 0, 1, std::to_string(i)});
            block.ADDLINE(line);
        }
        // The first locked lines must not be torn apart; keep is the number of the line from which
        // the rest of the block stays together, with 0 for none.
        block._XILOCKEDLINES = locked;
        block._XIDONTSEP = static_cast<std::int16_t>(keep);
        return block;
    }
    // "1 2 s1 ^s2 3 _": numbers, separators, the spacer; "^" a page break.
    static std::string shape(const OYWPOBJECT& block) {
        std::string out;
        for (const auto& line : block._XALINES) {
            if (!out.empty()) out += " ";
            if (line->_XLPAGEBREAK) out += "^";
            if (line->_XCID == LVP::KSPACER)
                out += "_";
            else if (line->_XCID == LVP::KPOSDATA_SEP1)
                out += "s1";
            else if (line->_XCID == LVP::KPOSDATA_SEP2)
                out += "s2";
            else
                out += line->GETDATA(LVP::KLANGTEXT);
        }
        return out;
    }
    std::unique_ptr<LVP> job_;
};

}  // namespace

TEST_F(LvPrintBreak, PlacesBlocksOnPages) {
    struct Case {
        const char* what;
        // p is the page length and used the number of lines already taken on the page.
        int p, used, lines, locked, keep;
        // result is the fill of the last page after the block, pages the number of breaks.
        int result, pages;
        const char* shape;
    };
    // Two cases traced: 10 lines used, 3 of the block and 1 spacer give 14. With 57 used, the 3
    // lines end the page at 60, and the spacer is left out as there is no room for it.
    const Case cases[] = {
        {"ends the page exactly", 60, 57, 3, 1, 0, 60, 0, "1 2 3"},
        {"after a full page", 60, 60, 2, 1, 0, 3, 1, "^1 2 _"},
        {"fits with its spacer", 60, 10, 3, 1, 0, 14, 0, "1 2 3 _"},
        {"second line on the next page, two locked", 60, 59, 2, 2, 0, 4, 1, "1 s1 ^s2 2 _"},
        {"first line on the next page", 60, 60, 2, 2, 0, 3, 1, "^1 2 _"},
        {"clause breaking after line 4", 60, 56, 10, 6, 0, 11, 1, "^1 2 3 4 5 6 7 8 9 10 _"},
        {"keep line", 60, 57, 8, 2, 3, 9, 1, "1 2 s1 ^s2 3 4 5 6 7 8 _"},
        {"over several pages", 10, 0, 25, 0, 0, 4, 3,
         "1 2 3 4 5 6 7 8 9 10 s1 ^s2 11 12 13 14 15 16 17 s1 ^s2 18 19 20 21 22 23 24 s1 ^s2 25 _"},
        {"kept rest longer than a page", 10, 0, 12, 0, 2, 5, 1, "1 2 3 4 5 6 7 8 9 10 s1 ^s2 11 12 _"},
    };
    for (const Case& c : cases) {
        LVP& j = prepared(c.p);
        // CHECKPAGEBREAK works on the block itself, adding separators and the spacer and marking
        // breaks, so each case needs a new one.
        OYWPOBJECT block = numbered(c.lines, c.locked, c.keep);
        EXPECT_EQ(j.CHECKPAGEBREAK(block, c.used), c.result) << c.what;
        EXPECT_EQ(j._XIPAGE, c.pages) << c.what;
        EXPECT_EQ(shape(block), c.shape) << c.what;
    }
    // A spacer inside the block where the break falls is dropped.
    LVP& j = prepared(10);
    EXPECT_EQ(j._XCSEP1TEXT, "Übertrag");
    EXPECT_EQ(j._XOLINESEP2->GETDATA(LVP::KLANGTEXT), "Übertrag");
    // The second separator opens the new page and so carries the break; the first one closes the
    // old page.
    EXPECT_TRUE(j._XOLINESEP2->_XLPAGEBREAK);
    EXPECT_FALSE(j._XOLINESEP1->_XLPAGEBREAK);
    OYWPOBJECT block = numbered(3, 0, 0);
    block._XALINES.insert(block._XALINES.begin() + 1, j._XOLINESPACER);
    EXPECT_EQ(j.CHECKPAGEBREAK(block, 9), 5);
    EXPECT_EQ(shape(block), "1 s1 ^s2 2 3 _");
}

namespace {

// One position's block, generated after the set-up of a print with the
// options.
class LvPrintPos : public LvPrintGen {
protected:
    std::vector<std::string> block(const std::string& oz, const std::string& lbub,
                                   const std::function<void(LVP&)>& options = {}) {
        // A whole print is generated first, because GENPOS needs the job's layout lines and
        // options ready. After that only the one position is built again, into last.
        generate(options);
        // GENPOS works on the current record, so the seek has to come right before it; "000" means
        // the position itself and not a sub-position.
        EXPECT_TRUE(lv->SEEKPOS(oz, lbub, "000")) << oz;
        tamo::app::OYINIFILE layout(job_->_XCOPTIONOYWFILE);
        last = OYWPOBJECT();
        job_->GENPOS(layout, last, lv->ODB()->getNumber("MENGE"));
        std::vector<std::string> out;
        for (const auto& line : last._XALINES) out.push_back(lineText(*line));
        return out;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // The block of the last call, for checks that the line texts cannot show: fonts, locked lines
    // and the kept rest.
    OYWPOBJECT last;
};

using LvpLines = std::vector<std::string>;

// Switches off the standard, DBD and free codes, so that code numbers do not get in the way of the
// compared lines.
auto lvpNoCodes = [](LVP& j) {
    j._XLOPTIONPRINTSTLB = j._XLOPTIONPRINTDBD = false;
    j._XLOPTIONPRINTFREECODE = false;
};

}  // namespace

TEST_F(LvPrintPos, AlternativeWithAndWithoutPrices) {
    fixtureRevision();
    for (bool prices : {true, false}) {
        const LvpLines lines = block("01010030", "", [prices](LVP& j) { j._XLOPTIONPREISE = prices; });
        ASSERT_GE(lines.size(), 3u);
        // The two key numbers are those of the alternative and of its base position 01010020.
        EXPECT_EQ(lines[0], " POSART KNR=*** LANGTEXT=Wahlposition ZZ 00011 zu ZZ 00010");
        EXPECT_EQ(lines[1], " SPACER");
        // Only the unit price depends on the option, turning into dots without prices. The total
        // is replaced by a note in both cases, since an alternative does not count.
        EXPECT_EQ(lines[2], std::string(" POSDATA OZ= 1. 1.  30 MENGE1=3 EINHEIT=St EP=") +
                                (prices ? "25.00" : "..........") + " GB=nur Einh-Preis");
    }
}

TEST_F(LvPrintPos, SupplementContingencyNotesInOrder) {
    fixtureRevision();
    const LvpLines lines = block("01010040", "");
    ASSERT_GE(lines.size(), 3u);
    // The supplement comes before the contingency and takes its "NT 1" from the status
    // description; one spacer then closes the notes.
    EXPECT_EQ(lines[0], " POSART KNR=*** LANGTEXT=Nachtragsposition NT 1");
    EXPECT_EQ(lines[1], " POSART KNR=*** LANGTEXT=Bedarfsposition mit GB");
    EXPECT_EQ(lines[2], " SPACER");
}

TEST_F(LvPrintPos, CodesByKindAndFreeCodes) {
    fixtureRevision();
    // The year 96 goes in front, and the code 012345678 is split after its third digit.
    EXPECT_TRUE(has(block("01010010", ""), "POSDATA_MATCODE LANGTEXT=StL-Nr 96 012/345678"));
    // No kind chosen: free codes print every code, also an empty one.
    auto freeOnly = [](LVP& j) {
        j._XLOPTIONPRINTSTLB = j._XLOPTIONPRINTDBD = false;
        j._XLOPTIONPRINTFREECODE = true;
    };
    EXPECT_TRUE(has(block("02  0010", "", freeOnly), "POSDATA_MATCODE LANGTEXT=ZVEH 10.20.30"));
    EXPECT_TRUE(has(block("01010010", "", freeOnly), "StL-Nr 96 012/345678"));
    // 01010020 has no code, so the search is for the line itself and not for a text.
    EXPECT_TRUE(has(block("01010020", "", freeOnly), " POSDATA_MATCODE"));
    // Neither: no code line.
    EXPECT_FALSE(has(block("01010010", "", lvpNoCodes), "POSDATA_MATCODE"));
    // ZVEH chosen alone.
    EXPECT_TRUE(has(block("02  0010", "",
                          [](LVP& j) {
                              lvpNoCodes(j);
                              j._XLOPTIONPRINTZVEH = true;
                          }),
                    "LANGTEXT=ZVEH 10.20.30"));
}

TEST_F(LvPrintPos, DataAtEndJoinsTheFirstTextLineUnlessItHasAKey) {
    fixtureRevision();
    auto atEnd = [](LVP& j) {
        lvpNoCodes(j);
        j._XLOPTIONPOSDATAATEND = true;
    };
    const LvpLines lines = block("01  0010", "", atEnd);
    EXPECT_EQ(lines,
              (LvpLines{" POSDATA OZ= 1. 0.  10 LANGTEXT=Baustelle einrichten", " POSDATA_LANGTEXT LANGTEXT=und räumen",
                        " SPACER", " POSDATA MENGE1=2 EINHEIT=St EP=.......... GB=.............."}));
    // The joined text takes the font of the text lines.
    EXPECT_EQ(last._XALINES[0]->SEEKITEM(LVP::KLANGTEXT)->_XIFONT,
              job_->_XOLINEPOSDATALANGTEXT.SEEKITEM(LVP::KLANGTEXT)->_XIFONT);
    // The two layouts really use different fonts; were they equal, the check above would pass
    // without the font being taken over.
    EXPECT_NE(job_->_XOLINEPOSDATA.SEEKITEM(LVP::KLANGTEXT)->_XIFONT,
              job_->_XOLINEPOSDATALANGTEXT.SEEKITEM(LVP::KLANGTEXT)->_XIFONT);
    EXPECT_EQ(last._XIDONTSEP, 2);
    // A standard text book position shows its key numbers: the first text
    // line keeps its own line.
    const LvpLines keyed = block("01010010", "", atEnd);
    ASSERT_GE(keyed.size(), 2u);
    EXPECT_EQ(keyed[0], " POSDATA OZ= 1. 1.  10");
    // The first key number stands before the text in brackets. The data line has no such place,
    // which is why the text cannot join it here.
    EXPECT_EQ(keyed[1], " POSDATA_LANGTEXT KNR=(001) LANGTEXT=Boden ausheben");
}

TEST_F(LvPrintPos, ShortAndLongTextWithAnEmptyLineBetween) {
    fixtureRevision();
    const LvpLines lines = block("01  0010", "", [](LVP& j) {
        lvpNoCodes(j);
        j._XSIOPTIONLANG = LVP::KKURZLANG;
    });
    // The short text comes first; the text line without content is the gap before the long text,
    // which repeats the same words.
    EXPECT_EQ(lines,
              (LvpLines{" POSDATA OZ= 1. 0.  10 MENGE1=2 EINHEIT=St EP=.......... GB=..............", " SPACER",
                        " POSDATA_LANGTEXT LANGTEXT=Baustelle einrichten", " POSDATA_LANGTEXT",
                        " POSDATA_LANGTEXT LANGTEXT=Baustelle einrichten", " POSDATA_LANGTEXT LANGTEXT=und räumen"}));
}

TEST_F(LvPrintPos, SubDescriptions) {
    fixtureRevision();
    const LvpLines second = block("01020010", "UB 02", lvpNoCodes);
    // The number comes from "UB 02", and the text stands on a POSDATA_MATCODE line although the
    // codes are switched off.
    EXPECT_EQ(second, (LvpLines{" POSDATA_UB KNR=02 MENGE1=6 EINHEIT=St", " POSDATA_MATCODE LANGTEXT=Wand 36 cm"}));
    // With the data at the end only the group's last sub-description gets
    // the data line, with the lead description's quantity.
    auto atEnd = [](LVP& j) {
        lvpNoCodes(j);
        j._XLOPTIONPOSDATAATEND = true;
        j._XLOPTIONPREISE = true;
    };
    // The blanks around POSDATA matter: without them the search would also find the POSDATA_UB
    // line.
    EXPECT_FALSE(has(block("01020010", "UB 01", atEnd), " POSDATA "));
    EXPECT_FALSE(has(block("01020010", "LB", atEnd), "MENGE1"));
    const LvpLines last2 = block("01020010", "UB 02", atEnd);
    ASSERT_FALSE(last2.empty());
    // The quantity 10 is that of the lead description, not the 6 of UB 02, while the price of
    // 35.00 is the sub-description's own.
    EXPECT_EQ(last2.back(), " POSDATA MENGE1=10 EINHEIT=St EP=35.00 GB=0.00");
}

TEST_F(LvPrintPos, LockedLines) {
    fixtureRevision();
    // The note text has no lines before its text: its first 6 are locked.
    EXPECT_TRUE(lv->SEEKPOS("01020020", "", "000"));
    // Eight lines are more than the six that can be locked. The memo has to be changed before
    // block(), which generates from the table.
    EXPECT_TRUE(lv->ODB()->putMemo("LANGTEXT", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8"));
    EXPECT_TRUE(lv->ODB()->commit());
    EXPECT_EQ(block("01020020", "", lvpNoCodes).size(), 8u);
    EXPECT_EQ(last._XILOCKEDLINES, 6);
    // A short one is locked whole.
    block("01  0010", "", [](LVP& j) {
        lvpNoCodes(j);
        j._XSIOPTIONLANG = LVP::KKURZ;
    });
    // Short text only: the whole block has three lines, so all of it is locked.
    EXPECT_EQ(last.ILINES(), 3);
    EXPECT_EQ(last._XILOCKEDLINES, 3);
    // Else the lines before the text and two text lines.
    EXPECT_EQ(block("01010010", "").size(), 5u);
    // Three lines before the text and two of text happen to make up the complete block.
    EXPECT_EQ(last._XILOCKEDLINES, 5);
}

namespace {

class LvPrintBidder : public LvPrintPos {
protected:
    void SetUp() override {
        LvPrintPos::SetUp();
        KXBIETERFIELDS fields(1);
        // Adds the fields of bidder 1 to the position table before the test writes rows and opens
        // it; their names end in the bidder's number, as in EP_1.
        ASSERT_TRUE(fields.CHECKLVSTRUCTURE(posTable()));
    }
};

}  // namespace

TEST_F(LvPrintBidder, OmittedPositionShowsItsReasonAndNoShares) {
    fixtureRevision();
    EXPECT_TRUE(lv->SEEKPOS("01010010", "", "000"));
    // The position is marked as left out and given a reason, which the print has to show in place
    // of the price.
    EXPECT_TRUE(lv->ODB()->FIELDPUT("SKIP_1", tamo::Value(true)));
    EXPECT_TRUE(lv->ODB()->FIELDPUT("SKIPD_1", tamo::Value(std::string("entfällt"))));
    EXPECT_TRUE(lv->SEEKPOS("01010020", "", "000"));
    // The second position is priced: 20.00 a unit, of which 8.00 is the first share, and 3 * 20 =
    // 60.00 in total.
    EXPECT_TRUE(lv->ODB()->FIELDPUT("EP_1", tamo::Value(20.0)));
    EXPECT_TRUE(lv->ODB()->FIELDPUT("EP1_1", tamo::Value(8.0)));
    EXPECT_TRUE(lv->ODB()->FIELDPUT("GB_1", tamo::Value(60.0)));
    EXPECT_TRUE(lv->ODB()->commit());
    // From here on the model reads the bidder's fields, so it has to be set before block()
    // generates.
    lv->_XOBIETERFIELDS = std::make_shared<KXBIETERFIELDS>(1);
    // Switches on the first price share and gives it the name that is printed beside it.
    pa._XLEPAN1 = true;
    pa._XCBEZEPAN1 = "Lohn";
    auto bidder = [](LVP& j) {
        lvpNoCodes(j);
        j._XLOPTIONPREISE = true;
        j._XLBIETERMODE = true;
    };
    const LvpLines omitted = block("01010010", "", bidder);
    ASSERT_FALSE(omitted.empty());
    // The quantity 12.5 is split at the decimal point into 12 and ",50". The reason takes the
    // price's place, and no total follows.
    EXPECT_EQ(omitted[0], " POSDATA OZ= 1. 1.  10 MENGE1=12 MENGE2=,50 EINHEIT=m3 EP=entfällt");
    EXPECT_FALSE(has(omitted, "POSDATA_EPS"));
    const LvpLines priced = block("01010020", "", bidder);
    EXPECT_TRUE(has(priced, "EP=20.00 GB=60.00"));
    EXPECT_TRUE(has(priced, " POSDATA_EPS EPTEXT=Lohn EP=8.00"));
}

namespace {

// Lines of the dump that contain the text.
std::vector<std::string> lvpGrep(const std::string& dumped, const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(dumped);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

// Leaves the summary out, since it repeats titles and sums and would change the counts below.
auto lvpNoSummary = [](LVP& j) { j._XLOPTIONPRINTSUM = false; };

}  // namespace

TEST_F(LvPrintGen, WithoutTitleLevelsOnlyPositionsAndClauses) {
    // Four places for the number and one more, with no title places in front, hence zero title
    // levels.
    tamo::classification::OZMASKE flat{std::string_view("PPPPI")};
    ASSERT_EQ(flat.STUFIG(), 0);
    rows({{.oz = "0010", .menge = 1, .ep = 5, .lang = "Erste"},
          {.oz = "0020", .menge = 2, .ep = 5, .lang = "Zweite"},
          {.oz = "V1000010", .posart1 = "V", .lang = "Vorbemerkung"},
          {.oz = "V2000010", .posart1 = "V", .lang = "Schlussbemerkung"}});
    open(&flat);
    const std::string d = generate(lvpNoSummary);
    // Only the clauses open a section here; the two positions print without a heading of their
    // own.
    EXPECT_EQ(lvpGrep(d, "=="),
              (std::vector<std::string>{"== HEADER_VR 1 p1 Vorbemerkungen", "== HEADER_VR 2 p2 Schlussbemerkungen"}));
    EXPECT_TRUE(lvpGrep(d, "TITEL_HEADER").empty());
    EXPECT_TRUE(lvpGrep(d, "SUM_").empty());
    EXPECT_EQ(lvpGrep(d, " POSDATA OZ=").size(), 2u);
    EXPECT_EQ(lvpGrep(d, "LANGTEXT=Vorbemerkung").size(), 1u);
    EXPECT_EQ(lvpGrep(d, "LANGTEXT=Schlussbemerkung").size(), 1u);
    EXPECT_EQ(job_->_XIPAGES, 2);
}

TEST_F(LvPrintGen, TitleRange) {
    titleRows({{"01", "Eins", ""}, {"02", "Zwei", ""}, {"0201", "Zwei-Eins", ""}, {"0202", "Zwei-Zwei", ""}});
    rows({{.oz = "01  0010", .menge = 1},
          {.oz = "02  0010", .menge = 1},
          {.oz = "02010010", .menge = 1},
          {.oz = "02020010", .menge = 1}});
    open();
    // The upper bound takes title 02 itself with its own position and leaves out its sub-titles
    // 0201 and 0202.
    const std::string to = generate([](LVP& j) {
        lvpNoSummary(j);
        j._XLOPTIONTOOZ = true;
        j._XCOPTIONTOOZ = "02";
    });
    EXPECT_EQ(lvpGrep(to, "TITEL_HEADER"),
              (std::vector<std::string>{" TITEL_HEADER OZ= 1 LANGTEXT=Eins", " TITEL_HEADER OZ= 2 LANGTEXT=Zwei"}));
    EXPECT_EQ(lvpGrep(to, " POSDATA OZ=").size(), 2u);
    // As lower bound the same title lets everything behind it through, sub-titles included, which
    // gives three positions instead of two.
    const std::string from = generate([](LVP& j) {
        lvpNoSummary(j);
        j._XLOPTIONFROMOZ = true;
        j._XCOPTIONFROMOZ = "02";
    });
    EXPECT_EQ(lvpGrep(from, "TITEL_HEADER"), (std::vector<std::string>{" TITEL_HEADER OZ= 2 LANGTEXT=Zwei",
                                                                       " TITEL_HEADER OZ= 2. 1 LANGTEXT=Zwei-Eins",
                                                                       " TITEL_HEADER OZ= 2. 2 LANGTEXT=Zwei-Zwei"}));
    EXPECT_EQ(lvpGrep(from, " POSDATA OZ=").size(), 3u);
}

TEST_F(LvPrintGen, ParentWithoutPositionsSharesTheSectionOfItsFirstChild) {
    titleRows({{"01", "Rohbau", ""}, {"0101", "Erdarbeiten", ""}, {"0102", "Mauerarbeiten", ""}});
    rows({{.oz = "01010010", .menge = 1}, {.oz = "01020010", .menge = 1}});
    open();
    const std::string d = generate(lvpNoSummary);
    // Title 01 gets no section of its own, so the first one already bears the name of its
    // sub-title.
    EXPECT_EQ(lvpGrep(d, "=="), (std::vector<std::string>{"== HEADER_TITEL 1 p1 1. 1 Erdarbeiten",
                                                          "== HEADER_TITEL 2 p2 1. 2 Mauerarbeiten"}));
    // Both headings stand in the first section.
    const auto at = d.find("== HEADER_TITEL 2");
    // The dump is cut off before the second section, so a heading found here must belong to the
    // first.
    EXPECT_NE(d.substr(0, at).find("TITEL_HEADER OZ= 1 LANGTEXT=Rohbau"), std::string::npos);
    EXPECT_NE(d.substr(0, at).find("TITEL_HEADER OZ= 1. 1 LANGTEXT=Erdarbeiten"), std::string::npos);
    // The progress text names each title.
    EXPECT_EQ(owner.messages.front(), ">> Druckaufbereitung >> " + titel->BUILDTITELSTRING(titel->ATITEL()[0], "  "));
}

TEST_F(LvPrintGen, SubPositionsPrintOnlyAsNotes) {
    titleRows({{"01", "Eins", ""}});
    // Only the main position counts, 2 * 10 = 20. The sub-position's 5 * 100 would show at once in
    // the sum, and the note is printed although it is a sub-position too.
    rows({{.oz = "01  0010", .menge = 2, .ep = 10, .lang = "Haupt"},
          {.oz = "01  0010", .menge = 5, .ep = 100, .lang = "Unter", .upos = "001"},
          {.oz = "01  0010", .posart1 = "H", .lang = "Hinweis zur Unterposition", .upos = "002"}});
    open();
    const std::string d = generate([](LVP& j) { j._XLOPTIONPREISE = true; });
    EXPECT_EQ(lvpGrep(d, " POSDATA OZ=").size(), 1u);
    EXPECT_TRUE(lvpGrep(d, "LANGTEXT=Unter").empty());
    EXPECT_EQ(lvpGrep(d, "LANGTEXT=Hinweis zur Unterposition").size(), 1u);
    // The title's sum block and its summary line.
    EXPECT_EQ(lvpGrep(d, "LANGTEXT=Eins GB=20.00").size(), 2u);
}

TEST_F(LvPrintGen, QuantityRecordsDropPositionsThatSumToNothing) {
    titleRows({{"01", "Eins", ""}});
    rows({{.oz = "01  0010", .menge = 7, .ep = 10, .lang = "Null"},
          {.oz = "01  0020", .menge = 7, .ep = 10, .lang = "Voll"}});
    // The records replace the quantity 7 of the rows: 2 - 2 = 0 for the first position and 3 + 1.5
    // = 4.5 for the second.
    quantities({{"01  0010", 2}, {"01  0010", -2}, {"01  0020", 3}, {"01  0020", 1.5}});
    open();
    MASSEN records(maTable(), project.string(), 3);
    ASSERT_EQ(records._XSIRC, 0);
    // Puts the table on a record that is not the first, so that the checks at the end can tell
    // whether the print restores position and order.
    ASSERT_TRUE(records.ODB()->goTo(2));
    const int order = records.ODB()->order();
    for (bool all : {false, true}) {
        // Built by hand instead of through job(), because the quantity records have to be passed
        // in; options and layout must then be set here as well.
        job_ = std::make_unique<LVP>(&owner, pa, *titel, *lv, *nachl, &records);
        job_->LOADOPTIONS();
        job_->_XCOPTIONOYWFILE = layoutFile();
        job_->_XLOPTIONPREISE = true;
        job_->_XLOPTIONMASSEN = true;
        // With this option the position that sums to nothing is printed all the same.
        job_->_XLOPTIONALL = all;
        ASSERT_TRUE(job_->GEN());
        const std::string d = dump(*job_);
        EXPECT_EQ(lvpGrep(d, "LANGTEXT=Null").size(), all ? 1u : 0u);
        // 4.5 prints as 4 and ",50", and 4.5 * 10 gives the 45.00.
        EXPECT_EQ(lvpGrep(d, " POSDATA OZ= 1. 0.  20 MENGE1=4 MENGE2=,50 EINHEIT=St EP=10.00 GB=45.00").size(), 1u);
        // Once in the title's sum block and once in the summary.
        EXPECT_EQ(lvpGrep(d, "LANGTEXT=Eins GB=45.00").size(), 2u);
        EXPECT_EQ(records.ODB()->order(), order);
        EXPECT_EQ(records.ODB()->recNo(), 2u);
    }
}

TEST_F(LvPrintGen, OpeningClausesAskedButNone) {
    titleRows({{"01", "Eins", ""}});
    rows({{.oz = "01  0010", .menge = 1}});
    open();
    const std::string d = generate(lvpNoSummary);
    // Without clauses there is no empty section in front: the title is section 1 on page 1.
    EXPECT_EQ(lvpGrep(d, "=="), (std::vector<std::string>{"== HEADER_TITEL 1 p1 1 Eins"}));
}

TEST_F(LvPrintGen, SumsOfTheFixtureRevision) {
    fixtureRevision();
    const std::string d = generate([](LVP& j) {
        j._XLOPTIONPREISE = true;
        j._XLOPTIONNACHL = true;
    });
    // Title 01 has a position of its own and sub-titles: its block shows its
    // own total, the bill's total holds all.
    EXPECT_EQ(lvpGrep(d, " SUM_TEXT LANGTEXT=Rohbau GB=100.00").size(), 2u);
    // 100 + 285 + 500, the sum before the discounts come off.
    EXPECT_EQ(lvpGrep(d, " SUM_ZUS LANGTEXT=Summe ohne Umsatzsteuer GB=885.00").size(), 1u);
    // A title summing 0 is not collected and shows 0.
    EXPECT_EQ(job_->_XOTITELSUMMEN.SEEKSUMME("0102"), 0);
    // Twice again, in the sum block and in the summary: the title is listed even though it has no
    // amount.
    EXPECT_EQ(lvpGrep(d, "LANGTEXT=Mauerarbeiten GB=0.00").size(), 2u);
    // The range discount gives one line per position, in order.
    EXPECT_EQ(
        lvpGrep(d, "Positions-Nachlaß"),
        (std::vector<std::string>{" SUM_ZUS OZ= 1. 1.  10 LANGTEXT=Positions-Nachlaß 10.00% auf 125.00 EUR GB=-12.50",
                                  " SUM_ZUS OZ= 1. 1.  20 LANGTEXT=Positions-Nachlaß 10.00% auf 60.00 EUR GB=-6.00"}));
    // Without prices the sums show the layout's text, the discounts their amounts.
    const std::string plain = generate([](LVP& j) { j._XLOPTIONNACHL = true; });
    // Both totals, before and after the discounts, turn into dots.
    EXPECT_EQ(lvpGrep(plain, "Summe ohne Umsatzsteuer GB=..............").size(), 2u);
    EXPECT_EQ(lvpGrep(plain, "GB=-12.50").size(), 1u);
    EXPECT_TRUE(lvpGrep(plain, "GB=885.00").empty());
}

TEST_F(LvPrintGen, TitleDiscountNeedsPositionsOfItsOwn) {
    titleRows({{"01", "Eins", ""}, {"0101", "Eins-Eins", ""}});
    // The only position lies in the sub-title, worth 10 * 10 = 100; title 01 has none of its own.
    rows({{.oz = "01010010", .menge = 10, .ep = 10}});
    open();
    EXPECT_TRUE(nachl->ADDNACHL(nullptr, "01", "", false, 0, -5));
    EXPECT_TRUE(nachl->ADDNACHL(nullptr, "0101", "", false, 0, -3));
    const std::string d = generate([](LVP& j) {
        j._XLOPTIONPREISE = true;
        j._XLOPTIONNACHL = true;
    });
    EXPECT_EQ(lvpGrep(d, "Nachlaß"),
              (std::vector<std::string>{" SUM_ZUS OZ= 1. 1 LANGTEXT=Titel-Nachlaß 3.00% auf 100.00 EUR GB=-3.00"}));
    // 100 - 3 = 97. Had the 5 % of title 01 been applied as well, the sum would be 92.15.
    EXPECT_EQ(lvpGrep(d, "Summe ohne Umsatzsteuer GB=97.00").size(), 1u);
}

TEST_F(LvPrintGen, OneTitleLevelSummaryDiscountsAndTax) {
    // Two places for the single title level, so the position numbers are two characters shorter
    // than in the other tests.
    tamo::classification::OZMASKE oneLevel{std::string_view("11PPPPI")};
    ASSERT_EQ(oneLevel.STUFIG(), 1);
    titleRows({{"01", "Eins", ""}, {"02", "Zwei", ""}});
    // 10 * 60 = 600 and 4 * 100 = 400, which gives the 1000 that the tax below is reckoned on.
    rows({{.oz = "010010", .menge = 10, .ep = 60}, {.oz = "020010", .menge = 4, .ep = 100}});
    open(&oneLevel);
    const std::string d = generate([](LVP& j) {
        j._XLOPTIONPREISE = true;
        j._XLOPTIONNACHL = true;
    });
    // Looks at the summary alone, as the title headings and their page breaks also occur in the
    // part before it.
    const std::string summary = d.substr(d.find("== HEADER_SUM"));
    EXPECT_TRUE(lvpGrep(summary, "TITEL_HEADER").empty());
    EXPECT_TRUE(lvpGrep(summary, "^").empty());
    EXPECT_EQ(lvpGrep(summary, "SUM_ZUS OZ="), (std::vector<std::string>{" SUM_ZUS OZ= 1 LANGTEXT=Eins GB=600.00",
                                                                         " SUM_ZUS OZ= 2 LANGTEXT=Zwei GB=400.00"}));
    // Discounts on and none to print: the total twice.
    EXPECT_EQ(lvpGrep(summary, "Summe ohne Umsatzsteuer GB=1000.00").size(), 2u);
    // 19 % of 1000 is 190, and 1000 + 190 gives the 1190 of the last line.
    EXPECT_EQ(lvpGrep(summary, "zzgl. 19.00 % Umsatzsteuer GB=190.00").size(), 1u);
    EXPECT_EQ(lvpGrep(summary, " SUM_TEXT LANGTEXT=Summe einschl. Umsatzsteuer GB=1190.00").size(), 1u);

    // Without the current revision in the owner's list: no tax lines.
    owner.revs->AREVS.clear();
    const std::string untaxed = generate([](LVP& j) { j._XLOPTIONPREISE = true; });
    EXPECT_TRUE(lvpGrep(untaxed, "Umsatzsteuer GB=190.00").empty());
    EXPECT_TRUE(lvpGrep(untaxed, "einschl.").empty());
    EXPECT_EQ(lvpGrep(untaxed, "Summe ohne Umsatzsteuer GB=1000.00").size(), 1u);
}

TEST_F(LvPrintGen, BidderTotalIsTheStatedSum) {
    titleRows({{"01", "Eins", ""}, {"02", "Zwei", ""}});
    rows({{.oz = "01  0010", .menge = 10, .ep = 60}, {.oz = "02  0010", .menge = 4, .ep = 100}});
    open();
    // The stated sums differ on purpose from the computed 600 and 400, and 777 also differs from
    // 500 + 300, so each figure in the print shows where it was taken from. "0" stands for the
    // whole bill.
    lv->STOREBIETERTITELSUMME("01", 500).STOREBIETERTITELSUMME("02", 300).STOREBIETERTITELSUMME("0", 777);
    const std::string d = generate([](LVP& j) {
        j._XLOPTIONPREISE = true;
        j._XLOPTIONUST = false;
        j._XLBIETERMODE = true;
    });
    EXPECT_EQ(lvpGrep(d, "LANGTEXT=Eins GB=500.00").size(), 2u);
    EXPECT_EQ(lvpGrep(d, "LANGTEXT=Zwei GB=300.00").size(), 2u);
    EXPECT_EQ(lvpGrep(d, "Summe ohne Umsatzsteuer GB=777.00").size(), 1u);
}
