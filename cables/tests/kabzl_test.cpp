// The cable run list and the riser route list of a cabling system, driven
// over prepared cables (no CAD files): row kinds, lengths, transitions,
// links to positions and the drawings that cannot be evaluated.
#include "cables/tests/enginefixture.h"

#include <map>

#include "app/values/appvalues.h"
#include "cables/oxcmkabzl.h"
#include "cables/oxcmlinks.h"
#include "classification/ozmaske.h"
#include "objects/docmanlinks.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/oxmcables.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"

using namespace cables_test;
using tamo::cables::KABZLRUN;
using tamo::cables::OXCMTR;
using tamo::objects::OXI;

namespace {

// Stands in for the installation method table with four fixed codes. The map is static, so it is
// built once; a code outside it, such as the "B" used in the link mode test, takes the not-found
// path.
class KabzlMethods : public tamo::cables::InstallMethodList {
public:
    tamo::cables::VAPTR GETVA(std::string_view code) const override {
        static const std::map<std::string, std::string> names{
            {"A", "Aufputz"}, {"E", "Kabeltrasse"}, {"E1", "Steigetrasse"}, {"E2", "Steigeschacht"}};
        const auto it = names.find(std::string(code));
        // Null is the answer for an unknown code, and the run turns it into the text "ohne
        // Verlegungsart", which the link mode test checks.
        if (it == names.end()) return nullptr;
        auto va = std::make_shared<tamo::cables::InstallMethod>();
        va->_XCCODE = it->first;
        va->_XCDESCR = it->second;
        return va;
    }
};

// An engine whose lines' cables are prepared in memory.
class LineEngine : public OXCM {
public:
    // The line's internal number alone selects the cables; the other two arguments are ignored. A
    // line without an entry yields an empty list, which is how the tests present a line without
    // cables.
    std::vector<OXCMCABLEPTR> CABLE2ARRAY(const std::string&, const std::string& line, bool) override {
        auto it = lines.find(line);
        return it == lines.end() ? std::vector<OXCMCABLEPTR>() : it->second;
    }
    std::map<std::string, std::vector<OXCMCABLEPTR>> lines;
};

// A run whose installation drawings and drawing databases are given.
class KabzlRun : public KABZLRUN {
public:
    using KABZLRUN::KABZLRUN;
    // The name is handed out and the opening is logged before the answer is looked at, so a
    // refused drawing still has its database name for the message. The settings object is made on
    // OK alone; for the other answers the caller's pointer stays as it was.
    OPENED openDrawing(const tamo::drawings::OXDWG& dwg, std::shared_ptr<tamo::objects::OXIOBJECTSETTINGS>& settings,
                       std::string& dbName) override {
        dbName = dwg._XCMATFILE;
        opened.push_back(dwg._XCLOGICALNAME);
        if (answer == OPENED::OK) settings = std::make_shared<tamo::objects::OXIOBJECTSETTINGS>();
        return answer;
    }
    void closeDocs() override { ++closed; }
    // The list starts empty. Tests whose outcome depends on the opening answer fill it, or
    // engine->_XODWGS, first.
    std::shared_ptr<tamo::drawings::OXDWGS> inDrawings() override { return in; }
    // The answer may be changed between two calls on the same run object, which lets one test go
    // through several opening results in turn.
    OPENED answer = OPENED::OK;
    std::vector<std::string> opened;
    int closed = 0;
    std::shared_ptr<tamo::drawings::OXDWGS> in = std::make_shared<tamo::drawings::OXDWGS>();
};

// One row of the run list, copied out of the table so that several rows can be compared at once.
// rowsOf fills it by position: most members are strings, so a changed order here would still
// compile there and mix up the columns.
struct KlOut {
    bool kum, bold;
    double laenge;
    std::string va, tr, knr, oz, rohroz;
    double rohrl;
    std::string vonadr, nachadr, dwg, linedescr, rohr;
};

// Builds one raceway piece of a cable. The handle is the raceway's identity: a second cable over
// the same handles gets no conduit length in link mode. No object is attached, so a test that
// needs plan coordinates has to add one, as the direction split test does.
std::shared_ptr<tamo::cables::OXCMTR> kabzlSegment(const std::string& handle, const std::string& va, double length,
                                                   const std::string& name) {
    auto r = std::make_shared<OXCMTR>();
    r->_XCHANDLE = handle;
    r->_XCVA = va;
    r->lengthProjectUnit = length;
    r->_XCNAME = name;
    return r;
}

}  // namespace

// Holds what a run works on: a board UV1 with the lines HV1 and HV2, the engine that serves their
// cables, the set of evaluated drawings, the error collector and the two empty result tables.
// Tests add cables through cable() or example(), start a run and read the table back with
// rowsOf().
class Kabzl : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The setting belongs to the table library and not to the fixture, so TearDown has to put
        // it back or it would carry over into other tests.
        tamo::dbf::setDeletedHidden(true);
        // Two digits per level: "01" is the board, "0101" and "0102" are its lines. The optional
        // third text is the line's description, which comes back in LINEDESCR.
        obs = structure({{"01", "UV1"}, {"0101", "HV1", "Licht"}, {"0102", "HV2"}});
        engine->_XOVAS = std::make_shared<KabzlMethods>();
        engine->_XOOBS(obs);
        engine->_XCDWG = "IN-0001";
        // IN-0001 is the one drawing evaluated by default. A cable moved to IN-0002 therefore
        // drops out of the list until a test adds that drawing here.
        evaluated.ADDDWG(drawing("IN-0001"));
        // A failed creation ends SetUp with a fatal failure, and the test body is then not run, so
        // kl and oxl can be dereferenced there without a check.
        ASSERT_TRUE(tamo::results::CREATEOXKL(kl, dir_.string()));
        ASSERT_TRUE(tamo::results::CREATEOXL(oxl, dir_.string()));
    }
    void TearDown() override {
        // The tables lie in the test directory, so they are released before the base fixture takes
        // its turn at the end of this method.
        kl.reset();
        oxl.reset();
        // Link mode tests install callbacks that are kept outside the fixture; left in place they
        // would feed one test's links to the next.
        tamo::cables::resetKabzlLinks();
        tamo::dbf::setDeletedHidden(false);
        // Done here as well because a failed assertion can leave a test before it turns the switch
        // off itself.
        app::setUsMetricSwitch(false);
        EngineTest::TearDown();
    }
    // Puts a cable on a line and returns the very object the engine will hand out, so fields set
    // afterwards still reach the run. Cables of a line join into a chain when one starts at the
    // handle where another ends. The sort number "0001" marks the start cable, without which a
    // line gives no rows.
    OXCMCABLEPTR cable(const std::string& line, const std::string& knr, const std::string& sortnr,
                       const std::string& hfrom, const std::string& hto) {
        // The structure is passed in at this moment. A test that replaces obs has to do so, and
        // tell the engine, before it makes its cables.
        auto c = std::make_shared<OXCMCABLE>(engine, obs);
        c->_XCDWG = "IN-0001";
        c->_XCSYSNR = "005";
        c->_XCLINENR = line;
        c->_XCKNR = knr;
        c->_XCSORTNR = sortnr;
        c->_XCHFROM = hfrom;
        c->_XCHTO = hto;
        c->_XCKABELART = "NYM";
        c->_XCKABELDIM = "3x1,5";
        c->_XSIANZAHL = 1;
        c->_XCVA = "A";
        engine->lines[line].push_back(c);
        return c;
    }
    // The worked example: own method A, free start 1.234, R1 (E, 5.0), R2 (E, 3.004), free end 0.5.
    OXCMCABLEPTR example(const std::string& knr = "0001", const std::string& sortnr = "0001") {
        // Both end handles contain the cable number, so two examples with different numbers are
        // not connected unless a test sets the start of one to the end of the other.
        auto c = cable("0101", knr, sortnr, "S" + knr, "D" + knr);
        c->_XFLENGTHP1 = 1.234;
        c->_XFLENGTHP2 = 0.5;
        c->_XATROBJECTS = {kabzlSegment("H1", "E", 5.0, "R1"), kabzlSegment("H2", "E", 3.004, "R2")};
        return c;
    }
    std::vector<KlOut> rowsOf() {
        std::vector<KlOut> out;
        // Reading leaves the table behind its last record. Tests that look at a field directly
        // afterwards move with goTop() or goTo() first.
        for (kl->goTop(); !kl->eof(); kl->skip())
            out.push_back({kl->getLogical("KUM"), kl->getLogical("BOLD"), kl->getNumber("LAENGE"),
                           kl->getString("VA", true), kl->getMemo("TR"), kl->getString("KNR", true),
                           kl->getString("OZ", true), kl->getString("ROHROZ", true), kl->getNumber("ROHRL"),
                           kl->getString("VONADR", true), kl->getString("NACHADR", true), kl->getString("DWG", true),
                           kl->getString("LINEDESCR", true), kl->getString("ROHR", true)});
        return out;
    }
    // The table is not emptied here. Tests that run twice call kl->zap() in between when the first
    // run wrote rows, so that rowsOf shows the second run alone.
    bool kabzl(KabzlRun& run, const KABZLRUN::Args& args = {}) { return run.KABZL(*kl, evaluated, args); }
    // A cable of 6 m on its drawing (10 m, 4 of them counted elsewhere) that
    // goes on up the riser from the ground floor to the second upper floor.
    void riserCable() {
        auto c = cable("0101", "0001", "0001", "S", "T");
        // The row shows the difference of the two lengths: 10.004 - 4.0 = 6.004, written as 6.0.
        c->_XFLENGTH = 10.004;
        c->_XFLENGTHV = 4.0;
        // From the raceway on the ground floor to the one on the second upper floor. The way
        // passes the storeys 01 and 02, so its length is 3.0 + 3.5 = 6.5.
        c->_XCLINKTF = "010101";
        c->_XCLINKTT = "030101";
        engine->_XOLINKS = risers();
    }
    // A riser through four storeys. The number's length gives the kind of entry: two digits a
    // storey with its height, four a shaft, six a raceway with its method code. A section between
    // two storeys counts the height of the lower one, so EG to OG1 is 3.0 by method E1, and the
    // sections above it run by E2.
    std::shared_ptr<tamo::cables::OXCMLINKS> risers() {
        return std::make_shared<tamo::cables::OXCMLINKS>(tree(4, {{"01", "EG", "3.0"},
                                                                  {"0101", "S1-EG"},
                                                                  {"010101", "T1-EG", "", "E1"},
                                                                  {"02", "OG1", "3.5"},
                                                                  {"0201", "S1-OG1"},
                                                                  {"020101", "T1-OG1", "", "E2"},
                                                                  {"03", "OG2", "4.0"},
                                                                  {"0301", "S1-OG2"},
                                                                  {"030101", "T1-OG2", "", "E2"},
                                                                  {"04", "OG3", "4.0"},
                                                                  {"0401", "S1-OG3"},
                                                                  {"040101", "T1-OG3", "", "E2"}}),
                                                         engine->_XOVAS);
    }

    // Shared, because the cables made in cable() are constructed with it.
    std::shared_ptr<LineEngine> engine = std::make_shared<LineEngine>();
    std::shared_ptr<classification::OYOBS> obs;
    tamo::drawings::OXDWGS evaluated;
    // Collects the messages of the runs. A test that loops over several cases clears
    // _XAKABZLERRORS itself between them.
    tamo::results::OXM oxm;
    tamo::app::OXDBSERVERPTR kl, oxl;
};

TEST_F(Kabzl, WorkedExampleGivesThreeSectionsAndTheirSummary) {
    example();
    KabzlRun run(*engine, oxm);
    ASSERT_TRUE(kabzl(run));
    const auto r = rowsOf();
    // Three sections and the cumulated row. The two raceways share method E and follow each other,
    // so they make one section and not two.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_DOUBLE_EQ(r[0].laenge, 1.23);
    EXPECT_EQ(r[0].va, "Aufputz");
    EXPECT_FALSE(r[0].kum);
    // 5.0 + 3.004 = 8.004, rounded to two decimals.
    EXPECT_DOUBLE_EQ(r[1].laenge, 8.00);
    EXPECT_EQ(r[1].va, "Kabeltrasse");
    // Every raceway name is closed by its own line break, the last one included.
    EXPECT_EQ(r[1].tr, "R1\r\nR2\r\n");
    EXPECT_DOUBLE_EQ(r[2].laenge, 0.50);
    EXPECT_EQ(r[2].va, "Aufputz");
    EXPECT_TRUE(r[3].kum);
    EXPECT_TRUE(r[3].bold);
    // The total adds the rounded sections: 1.23 + 8.00 + 0.50 = 9.73. Rounding the exact sum
    // instead, 1.234 + 8.004 + 0.5 = 9.738, would give 9.74.
    EXPECT_DOUBLE_EQ(r[3].laenge, 9.73);
    EXPECT_EQ(r[3].va, "*");
    EXPECT_EQ(r[3].tr, "R1\r\nR2\r\n");
    // The common fields are on every row.
    kl->goTop();
    EXPECT_EQ(kl->getString("DIST", true), "UV1");
    EXPECT_EQ(kl->getString("LINENR", true), "HV1");
    EXPECT_EQ(kl->getString("LINEDESCR", true), "Licht");
    // Type and dimension share one field, with the type filled up to 51 characters: 3 for "NYM"
    // and 48 blanks. The dimension therefore begins at a fixed place.
    EXPECT_EQ(kl->getString("KABELT", true), "NYM" + std::string(48, ' ') + "3x1,5");
    EXPECT_EQ(r[3].dwg, "IN-0001");
    EXPECT_EQ(run.closed, 1);
    EXPECT_TRUE(oxm._XAKABZLERRORS.empty());
}

// Every name the structure accepts (35 characters) reaches the run list whole;
// one longer than its run-list field is never cut there: its line stays out
// of the list and is named in the incompleteness list; the others go on.
TEST_F(Kabzl, LineOrBoardNameLongerThanItsFieldLeavesTheLineOut) {
    struct Case {
        std::string board, line, field;  // field: the one named, empty when all fit
    };
    // Exactly 35 characters, the longest name that still fits; the next case adds one character to
    // go over the limit. The name with umlauts further down is 35 characters but more bytes in
    // UTF-8, so the limit has to be counted in characters.
    const std::string line35 = "Beleuchtung Erdgeschoss Flur 1.2 L1";
    const std::string board35 = "Unterverteilung Erdgeschoss Nord 1a";
    for (const Case& k :
         {Case{"UV1", "Beleuchtung EG 1.2 L1", ""}, Case{"UV1", line35, ""}, Case{"UV1", line35 + "3", "LINENR"},
          Case{"UV1", "Beleuchtung Büro Erdgeschoss 1.2 Lä", ""},  // 35 characters, two not ASCII
          Case{board35, "HV1", ""}, Case{board35 + "1", "HV1", "DIST"}}) {
        SCOPED_TRACE(k.board + " / " + k.line);
        obs = structure({{"01", k.board}, {"0101", k.line, "Licht"}, {"0102", "HV2"}});
        engine->_XOOBS(obs);
        engine->lines.clear();
        oxm._XAKABZLERRORS.clear();
        // Each case needs an empty table, empty lines and an empty error list, because the fixture
        // is set up once for the whole loop.
        ASSERT_TRUE(tamo::results::CREATEOXKL(kl, dir_.string()));
        example();
        // A second line with one plain cable shows whether the run goes on after a line that was
        // left out.
        cable("0102", "0001", "0001", "S2", "T2")->_XFLENGTH = 2.0;
        KabzlRun run(*engine, oxm);
        ASSERT_TRUE(kabzl(run));
        std::vector<std::string> lines;
        for (kl->goTop(); !kl->eof(); kl->skip()) lines.push_back(kl->getString("LINENR", true));
        if (k.field.empty()) {
            EXPECT_EQ(lines.front(), k.line);
            // Four rows of the example on the first line and one row of the cable on the second.
            EXPECT_EQ(lines.size(), 5u);
            EXPECT_TRUE(oxm._XAKABZLERRORS.empty());
            continue;
        }
        // Only the other line's row, and only where the board fits.
        EXPECT_EQ(lines, k.field == "LINENR" ? std::vector<std::string>{"HV2"} : std::vector<std::string>{});
        // At least one and not exactly one: a board name that is too long concerns both of its
        // lines, while a long line name concerns that line alone.
        ASSERT_GE(oxm._XAKABZLERRORS.size(), 1u);
        // For an error about a whole line, _XCKNR holds the line's name and not a cable number.
        EXPECT_EQ(oxm._XAKABZLERRORS[0]->_XCKNR, k.line);
        // The message has to contain the field name, a blank and the full name, so the reader sees
        // what to shorten.
        EXPECT_NE(oxm._XAKABZLERRORS[0]->_XCERR.find(k.field + " " + (k.field == "DIST" ? k.board : k.line)),
                  std::string::npos)
            << oxm._XAKABZLERRORS[0]->_XCERR;
    }
}

TEST_F(Kabzl, SingleRowThenItsTransitionRow) {
    riserCable();
    KabzlRun run(*engine, oxm);
    ASSERT_TRUE(kabzl(run));
    const auto r = rowsOf();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].laenge, 6.0);
    EXPECT_TRUE(r[0].kum);
    EXPECT_FALSE(r[0].bold) << "reset before the transition row";
    EXPECT_DOUBLE_EQ(r[1].laenge, 6.5);  // 3.0 + 3.5, one row without link mode
    EXPECT_TRUE(r[1].kum);
    EXPECT_FALSE(r[1].bold);
    EXPECT_EQ(r[1].vonadr, "EG");
    EXPECT_EQ(r[1].nachadr, "OG2");
    EXPECT_EQ(r[1].va, "Steigetrasse");
    EXPECT_EQ(r[1].knr, r[0].knr);
    EXPECT_EQ(r[1].dwg, "");
    EXPECT_EQ(r[1].linedescr, "");
    // rowsOf has moved the table to its end. Record 2 is the riser row, whose ends are storeys and
    // which shows dashes for the software address.
    kl->goTo(2);
    EXPECT_EQ(kl->getString("VONSWADR", true), "-----");
    // The cumulated row carries the whole length, the riser included, but
    // is no whole length of its own beside the pieces.
    EXPECT_EQ(r[2].va, "*");
    // 6.0 on the drawing and 6.5 in the riser.
    EXPECT_DOUBLE_EQ(r[2].laenge, 12.5);
    EXPECT_FALSE(r[2].kum);
    EXPECT_TRUE(r[2].bold);
    EXPECT_EQ(r[2].knr, r[0].knr);
    EXPECT_EQ(r[2].dwg, "IN-0001") << "a copy of the last piece on a drawing, not of the riser row";
}

TEST_F(Kabzl, SameSymbolCableIsSkippedUnlessKept) {
    auto c = cable("0101", "0001", "0001", "S", "S");
    c->_XFLENGTH = 3.0;
    auto object = std::make_shared<tamo::objects::OXIOBJECT>();
    object->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
    object->SETPROPVALUE(OXI::KPROPCADHANDLE, "1A");
    // Two separate end symbols share one object and so one CAD handle. Equal start and end handles
    // of the cable are not enough to have it skipped: in the link mode test, cables from "Y" to
    // "Y" without symbols do get their rows.
    for (auto* end : {&c->_XOSYMBOLFROM, &c->_XOSYMBOLTO}) {
        *end = std::make_shared<tamo::cables::OXCMSYMBOL>();
        (*end)->_XOOBJECT = object;
    }
    KabzlRun run(*engine, oxm);
    ASSERT_TRUE(kabzl(run));
    EXPECT_TRUE(rowsOf().empty());
    KABZLRUN::Args keep;
    keep.keepSameSymbol = true;
    // No zap() is needed before this second run, since the first one has just been shown to write
    // nothing.
    ASSERT_TRUE(kabzl(run, keep));
    ASSERT_EQ(rowsOf().size(), 1u);
}

TEST_F(Kabzl, UsMetricConvertsEveryLengthOnce) {
    example();
    // The setting and the switch are both on for the conversion. The second run below turns off
    // just the switch and gets metres unchanged, so the setting alone does not convert.
    setup_->_XLUS = true;
    app::setUsMetricSwitch(true);
    KabzlRun run(*engine, oxm);
    ASSERT_TRUE(kabzl(run));
    const auto r = rowsOf();
    ASSERT_EQ(r.size(), 4u);
    // Each row as its length in feet (two decimals) comes to in metres: 1.23,
    // 8.00 and 0.50 ft; the summary is its total in feet converted, 9.73 ft,
    // not the sum of the converted rows (2.96).
    EXPECT_DOUBLE_EQ(r[0].laenge, 0.37);
    EXPECT_DOUBLE_EQ(r[1].laenge, 2.44);
    EXPECT_DOUBLE_EQ(r[2].laenge, 0.15);
    EXPECT_DOUBLE_EQ(r[3].laenge, 2.97);
    // Another region keeps metres.
    EXPECT_TRUE(kl->zap());
    app::setUsMetricSwitch(false);
    KabzlRun again(*engine, oxm);
    ASSERT_TRUE(kabzl(again));
    EXPECT_DOUBLE_EQ(rowsOf()[3].laenge, 9.73);
}

// The riser's row adds up its pieces and the cumulated row the cable's rows
// in feet; each row is written in metres once.
TEST_F(Kabzl, UsMetricRiserRowsAddUpInFeet) {
    riserCable();
    setup_->_XLUS = true;
    app::setUsMetricSwitch(true);
    KabzlRun run(*engine, oxm);
    ASSERT_TRUE(kabzl(run));
    // The rows are already written by now, so turning the switch off cannot change what is read.
    app::setUsMetricSwitch(false);
    const auto r = rowsOf();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].laenge, 1.83);  // 6.0 ft
    EXPECT_DOUBLE_EQ(r[1].laenge, 1.98);  // 3.0 + 3.5 ft
    // 12.5 x 0.3048 = 3.81. Here the sum of the converted rows, 1.83 + 1.98, comes to the same
    // number; the test above, with 2.97 against 2.96, is the one that tells the two ways apart.
    EXPECT_DOUBLE_EQ(r[2].laenge, 3.81);  // 12.5 ft
}

TEST_F(Kabzl, LinesWithoutCablesOnTheEvaluatedDrawingsOrStartCableGiveNoRows) {
    auto elsewhere = cable("0101", "0001", "0001", "S", "T");
    // The line's one cable lies on a drawing that is not evaluated. That is no error and leaves no
    // message, unlike the line below, whose cable has the sort number "0002" and so no start.
    elsewhere->_XCDWG = "IN-0002";
    cable("0102", "0001", "0002", "S", "T");  // no start cable
    KabzlRun run(*engine, oxm);
    ASSERT_TRUE(kabzl(run));
    EXPECT_TRUE(rowsOf().empty());
    ASSERT_EQ(oxm._XAKABZLERRORS.size(), 1u);
    // The message names the line, HV2, and there is none for HV1.
    EXPECT_EQ(oxm._XAKABZLERRORS[0]->_XCKNR, "HV2");
}

TEST_F(Kabzl, LinkModeFindsPositionsAndCollectsOneErrorPerCombination) {
    const tamo::classification::OZMASKE mask{std::string_view("1122PPPP")};
    auto links = std::make_shared<tamo::cables::KABELLINKLIST>();
    links->_XOVAS = engine->_XOVAS;
    // Type, dimension and method are what a cable section is matched by. Then follow the cable's
    // position in three parts and, likewise in three parts, the position of the conduit.
    tamo::cables::CableLink nym{"NYM", "3x1,5", "E", "01020003", "LB", "7", "01020004", "", "000"};
    // The position table with the conduit position.
    const std::string positions = path("3__KXLVPOS.DBF");
    ASSERT_TRUE(tamo::tender::CHECKKXLVPOS(positions));
    {
        // The block ends the exclusive use of the table before LV opens the same file. The index
        // has to be created in here too, since LV is given its path.
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(positions, tamo::dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", "01020004"));
        EXPECT_TRUE(t.putString("UPOS", "000"));
        EXPECT_TRUE(t.putString("DSPSTRING", "Rohr M20"));
        ASSERT_TRUE(t.commit());
        ASSERT_TRUE(t.createIndex(path("3__KXLVPOS.NTX"), tamo::tender::LV::keyExpression()));
    }
    tamo::classification::OZMASKE lvMask{std::string_view("11.22.3333")};
    tamo::tender::KXPROJEKTANGABEN pa;
    tamo::tender::LV lv(positions, path("3__KXLVPOS.NTX"), lvMask, pa, true, true);
    ASSERT_EQ(lv._XSIRC, 0);
    // Method A has a position for the cable and none for a conduit, so the free ends get an OZ
    // while ROHROZ stays empty.
    tamo::cables::CableLink free{"NYM", "3x1,5", "A", "01020005", "", "0", "", "", ""};
    links->_XALINKS = {nym, free};
    // The callbacks hold the link list by shared pointer, so it stays alive until TearDown removes
    // them. The second callback supplies the texts of the GROUPS field.
    tamo::cables::setKabzlLinks({[links] { return links; },
                                 [](const std::string&) {
                                     return std::vector<std::string>{"G1", "G2"};
                                 }});
    example("0001", "0001");
    // The same raceways again: no conduit length the second time.
    auto second = example("0002", "0002");
    // Starts where the first example ends, so the two form one chain. The raceway handles H1 and
    // H2 are the same in both, which is what holds back the second conduit.
    second->_XCHFROM = "D0001";
    // Unlinked: a 5x2,5 twice with one method, once with another.
    for (const char* va : {"A", "A", "B"}) {
        // The size is read before cable() adds to the list, so the numbers become 0001, 0002 and
        // 0003.
        auto c = cable("0102", std::string("000") + std::to_string(engine->lines["0102"].size() + 1),
                       std::string("000") + std::to_string(engine->lines["0102"].size() + 1), "X", "Y");
        // The size now includes the new cable. The first one runs from X to Y and the later ones
        // start at Y, so all three hang together behind the start cable.
        c->_XCHFROM = engine->lines["0102"].size() > 1 ? "Y" : "X";
        c->_XCKABELDIM = "5x2,5";
        c->_XCVA = va;
        c->_XFLENGTH = 2.0;
    }
    oxm._XAKABELERRORS.push_back(std::make_shared<tamo::results::OXMKABELERROR>());  // emptied at the start
    KabzlRun run(*engine, oxm);
    KABZLRUN::Args args;
    args.linkMode = true;
    args.mask = &mask;
    args.lv = &lv;
    ASSERT_TRUE(kabzl(run, args));
    const auto r = rowsOf();
    // Two cables of three sections each (no summary rows), three single rows.
    ASSERT_EQ(r.size(), 9u);
    const std::string free1 = mask.OZINTERN2DSP("01020005", "", "0");
    const std::string cable1 = mask.OZINTERN2DSP("01020003", "LB", "7");
    // The third part of the position is filled up to three digits: "7" is shown as "007".
    EXPECT_NE(cable1.find(", LB, 007"), std::string::npos) << cable1;
    EXPECT_EQ(r[0].oz, free1);
    EXPECT_EQ(r[1].oz, cable1);
    EXPECT_EQ(r[1].rohroz, mask.OZINTERN2DSP("01020004", "", "000"));
    // The conduit is as long as the raceway section it belongs to: 5.0 + 3.004, rounded.
    EXPECT_DOUBLE_EQ(r[1].rohrl, 8.0);
    // The text comes from the position record 01020004 written above, found through args.lv.
    EXPECT_EQ(r[1].rohr, "Rohr M20");
    EXPECT_EQ(r[2].oz, free1);
    EXPECT_EQ(r[2].rohroz, "");
    // BOLD marks the cumulated rows, and link mode writes none.
    for (const auto& row : r) EXPECT_FALSE(row.bold);
    // The second cable: the position, but no conduit on raceways counted before.
    EXPECT_EQ(r[4].oz, cable1);
    EXPECT_EQ(r[4].rohroz, "");
    EXPECT_DOUBLE_EQ(r[4].rohrl, 0.0);
    EXPECT_EQ(r[4].rohr, "");
    // Not found: the rows are written with empty OZ; one error per type, dimension and method.
    EXPECT_EQ(r[6].oz, "");
    EXPECT_DOUBLE_EQ(r[6].laenge, 2.0);
    // Three unlinked cables, two messages: both cables with method A fall together, the one with
    // "B" stands by itself.
    ASSERT_EQ(oxm._XAKABELERRORS.size(), 2u);
    EXPECT_EQ(oxm._XAKABELERRORS[0]->_XCKABELDIM, "5x2,5");
    EXPECT_EQ(oxm._XAKABELERRORS[0]->_XCVA, "Aufputz");
    EXPECT_EQ(oxm._XAKABELERRORS[0]->_XCERR, "keine LV-Verknüpfung");
    // The method table does not know "B", so the message carries this text in place of a
    // description.
    EXPECT_EQ(oxm._XAKABELERRORS[1]->_XCVA, "ohne Verlegungsart");
    kl->goTop();
    EXPECT_EQ(kl->getMemo("GROUPS"), "G1\r\nG2\r\n");
}

TEST_F(Kabzl, LinkModeTransitionRowsPerMethod) {
    auto c = cable("0101", "0001", "0001", "S", "T");
    c->_XFLENGTH = 1.0;
    c->_XCLINKTF = "010101";
    c->_XCLINKTT = "040101";
    engine->_XOLINKS = risers();
    auto links = std::make_shared<tamo::cables::KABELLINKLIST>();
    // The one link covers method E2. The cable's own method A and the riser's E1 find nothing and
    // keep an empty OZ.
    links->_XALINKS = {{"NYM", "3x1,5", "E2", "0105", "", "", "0106", "", ""}};
    // The group callback is left empty here, and the run has to manage without it.
    tamo::cables::setKabzlLinks({[links] { return links; }, {}});
    KabzlRun run(*engine, oxm);
    KABZLRUN::Args args;
    args.linkMode = true;
    ASSERT_TRUE(kabzl(run, args));
    const auto r = rowsOf();
    // Single row, then E1 (3.0) and E2 (3.5 + 4.0) as two transition rows.
    ASSERT_EQ(r.size(), 3u);
    // The riser runs from EG to OG3. Its lowest section is the one with method E1, at the height
    // of EG.
    EXPECT_DOUBLE_EQ(r[1].laenge, 3.0);
    EXPECT_EQ(r[1].oz, "");
    EXPECT_DOUBLE_EQ(r[2].laenge, 7.5);
    // No mask is passed in this test, so the position appears in its internal form.
    EXPECT_EQ(r[2].oz, "0105");
    // The link does name a conduit position, 0106, so the empty field comes from the kind of row
    // and not from a lack of data.
    EXPECT_EQ(r[2].rohroz, "") << "no conduit on transition rows";
    // A row's addresses bound the stretch of its own method, here OG1 to OG3, and not the whole
    // riser.
    EXPECT_EQ(r[2].vonadr, "OG1");
    EXPECT_EQ(r[2].nachadr, "OG3");
}

TEST_F(Kabzl, DrawingWithoutSettingsRecordStopsTheRun) {
    example();
    KabzlRun run(*engine, oxm);
    run.in->ADDDWG(drawing("IN-0001"));
    // With the test mode on, boxes are recorded instead of shown, and one answer is queued ahead
    // for the box each refused run brings up.
    gui::test::setActive(true);
    run.answer = KABZLRUN::OPENED::NOSETTINGS;
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(kabzl(run));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Objektdatenbank \r\n" + run.in->ADWGS()[0]->_XCMATFILE + "\r\nmuss reorganisiert werden.");
    EXPECT_TRUE(rowsOf().empty());
    EXPECT_EQ(run.closed, 0) << "the documents stay open";

    // A drawing another workstation holds: its message, the documents closed, FALSE.
    run.answer = KABZLRUN::OPENED::LOCKED;
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(kabzl(run));
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_NE(gui::test::shownBoxes()[1].text.find("wird z.Z. bearbeitet und kann daher nicht ausgewertet werden."),
              std::string::npos);
    // Still the count of this one run object: the first refusal added nothing and this one adds 1.
    EXPECT_EQ(run.closed, 1);
    EXPECT_TRUE(rowsOf().empty());

    // A settings record: connected in its drawing, the level recorded.
    run.answer = KABZLRUN::OPENED::OK;
    EXPECT_TRUE(kabzl(run));
    // The level is recorded once the drawing opens with its settings; the same run object and
    // cable as in the two refused attempts are used.
    EXPECT_EQ(engine->_XAREFERENCEDLEVELS.size(), 1u);
}

TEST_F(Kabzl, RiserRoutesThreeSectionsWithTwoAdditionalCablesGiveNineRows) {
    auto c = cable("0101", "0001", "0001", "S", "T");
    // The cable runs downwards, from OG3 to EG, to show that the sides are ordered by their
    // numbers and not by the cable's direction.
    c->_XCLINKTF = "040101";
    c->_XCLINKTT = "010101";
    c->_XSIANZAHL = 2;
    // Two further cables on the same way, with the counts 1 and 3. Three sections times three
    // cables make the nine rows; the main cable keeps its own count of 2.
    c->_XAADDCABLE = {{0, "J-Y(St)Y", "2x2x0,8", 1}, {0, "NYY", "5x16", 3}};
    engine->_XOLINKS = risers();
    cable("0102", "0001", "0001", "S", "T");  // no transition: no rows
    KabzlRun run(*engine, oxm);
    ASSERT_TRUE(run.KABLINKS(*oxl));
    std::vector<std::vector<std::string>> r;
    for (oxl->goTop(); !oxl->eof(); oxl->skip())
        r.push_back({oxl->getString("KABEL_ART", true), oxl->getString("KABEL_DIM", true),
                     cmTrimForTest(oxl->getString("ANZAHL")), oxl->getString("VONLEVEL", true),
                     oxl->getString("NACHLEVEL", true), oxl->getString("VONOZ", true), oxl->getString("KNR", true),
                     oxl->getString("NACHOZ", true)});
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0][0], "NYM");
    EXPECT_EQ(r[0][2], "2");
    EXPECT_EQ(r[1][0], "J-Y(St)Y");
    EXPECT_EQ(r[2][1], "5x16");
    EXPECT_EQ(r[2][2], "3");
    for (int i = 0; i < 3; ++i) {
        // Each section record and its two copies name the same sides, the lower OZ first.
        EXPECT_EQ(r[i * 3][3], r[i * 3 + 1][3]);
        EXPECT_EQ(r[i * 3][4], r[i * 3 + 2][4]);
        EXPECT_EQ(r[i * 3][6], r[i * 3 + 2][6]);
    }
    // The numbers have the same width, so comparing them as text gives their order in the
    // structure.
    for (const auto& row : r) EXPECT_LE(row[5], row[7]);
    // Down from OG3: the to-side has the lower OZ and comes first.
    EXPECT_EQ(r[0][3], "OG2");
    EXPECT_EQ(r[0][4], "OG3");
    EXPECT_EQ(r[8][3], "EG");
    // Each section whole: both sides with storey, shaft and raceway, and
    // its length, positive however the cable runs.
    std::vector<std::string> sections;
    for (oxl->goTop(); !oxl->eof(); oxl->skip())
        if (oxl->getString("KABEL_ART", true) == "NYM") {
            std::string line;
            for (const char* f : {"VONOZ", "VONLEVEL", "VONSCH", "VONTR", "NACHOZ", "NACHLEVEL", "NACHSCH", "NACHTR"})
                line += oxl->getString(f, true) + "|";
            sections.push_back(line + cmTrimForTest(oxl->getString("LAENGE")));
        }
    // Each climbs its lower storey's height.
    EXPECT_EQ(sections, (std::vector<std::string>{"030101|OG2|S1-OG2|T1-OG2|040101|OG3|S1-OG3|T1-OG3|4.00",
                                                  "020101|OG1|S1-OG1|T1-OG1|030101|OG2|S1-OG2|T1-OG2|3.50",
                                                  "010101|EG|S1-EG|T1-EG|020101|OG1|S1-OG1|T1-OG1|3.00"}));
}

// Both transition ends are needed: a cable with one of them set gives no rows.
TEST_F(Kabzl, RiserRoutesNeedBothTransitionLinks) {
    struct Case {
        const char* no;
        const char* hfrom;
        const char* hto;
        const char* from;
        const char* to;
    };
    // One chain of three cables on the line.
    std::vector<std::string> full;
    for (const Case& k : {Case{"0001", "S", "A", "040101", ""}, Case{"0002", "A", "B", "", "010101"},
                          Case{"0003", "B", "T", "040101", "010101"}}) {
        auto c = cable("0101", k.no, k.no, k.hfrom, k.hto);
        c->_XCLINKTF = k.from;
        c->_XCLINKTT = k.to;
        // Just the third cable has both links. It covers three sections, so its name is expected
        // three times and the names of the other two not at all.
        if (*k.from && *k.to) full.assign(3, c->BUILDNAME());
    }
    engine->_XOLINKS = risers();
    KabzlRun run(*engine, oxm);
    ASSERT_TRUE(run.KABLINKS(*oxl));
    std::vector<std::string> knr;
    for (oxl->goTop(); !oxl->eof(); oxl->skip()) knr.push_back(oxl->getString("KNR", true));
    EXPECT_EQ(knr, full);
}

// ---- board generation

namespace {

// A symbol library that knows nothing except a tree of device types, which a test may set. Lookups
// of symbols and groups give null, so a load can come from the device, from its type or from the
// library record the end symbol already carries.
class VgenLibrary : public tamo::objects::SymbolLibrary {
public:
    tamo::objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    tamo::objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    tamo::objects::SymbolRecordPtr GETSYM(std::string_view) override { return nullptr; }
    tamo::classification::OYOBS* types() override { return typesTree.get(); }
    std::string GETLAYER(const tamo::classification::OYOB&,
                         const std::vector<tamo::classification::OYOBPTR>&) override {
        return {};
    }
    std::shared_ptr<tamo::classification::OYOBS> typesTree;
};

class VgenRun : public KabzlRun {
public:
    using KabzlRun::KabzlRun;
    // Points into the run object itself, so the library lives exactly as long as the run that uses
    // it.
    tamo::objects::SymbolLibrary* symbolLibrary() override { return &library; }
    VgenLibrary library;
};

}  // namespace

// Extends the run list fixture with rooms, consumer classes and a selected board. The circuits of
// a run are collected in records, one for a line with cables and one spare for a line without,
// unless such lines are to be deleted.
class Vgen : public Kabzl {
protected:
    void SetUp() override {
        Kabzl::SetUp();
        rooms = tree(2, {{"01", "Flur"}, {"02", "Büro"}});
        // The engine gets a plain pointer. The tree is kept in a member so that it outlives the
        // runs of the test.
        engine->_XOESOBS = rooms.get();
        auto types = std::make_shared<tamo::cables::ConsumerClassTable>();
        // Class number, priority and name. The greater priority wins where devices of different
        // classes share a sub-line, so class 2 beats class 1.
        types->_XATYPES = {{1, 1, "Licht"}, {2, 5, "Steckdose"}};
        // The second callback gives the text that a spare circuit shows in place of a room.
        tamo::cables::setVgenLinks({[types] { return types; }, [] { return std::string("Reserve"); }});
        selected = {obs->SEEKOB("01")};
    }
    void TearDown() override {
        tamo::cables::resetVgenLinks();
        Kabzl::TearDown();
    }
    // An end symbol with those properties and a library symbol of that load and class.
    tamo::cables::OXCMSYMBOLPTR end(const std::map<int, std::string>& props, double libraryLoad = 0.0,
                                    int consumerClass = 0) {
        // The properties sit on the object of the drawing, while load and class sit on the library
        // record. A load of 0.0 there means that the library contributes none.
        auto s = std::make_shared<tamo::cables::OXCMSYMBOL>();
        s->_XOOBJECT = std::make_shared<tamo::objects::OXIOBJECT>();
        s->_XOOBJECT->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        for (const auto& [id, v] : props) s->_XOOBJECT->SETPROPVALUE(id, v);
        s->_XOSYM = std::make_shared<tamo::objects::SymbolRecord>();
        s->_XOSYM->_XFCONVAL = libraryLoad;
        s->_XOSYM->_XSIVGTYPE = static_cast<std::int16_t>(consumerClass);
        return s;
    }
    std::shared_ptr<classification::OYOBS> rooms;
    std::vector<classification::OYOBPTR> selected, boardLines;
    tamo::cables::OXVGRECS records;
};

TEST_F(Vgen, SpareCircuitForALineWithoutCablesOrItsDeletion) {
    cable("0101", "0001", "0001", "S", "D");
    VgenRun run(*engine, oxm);
    ASSERT_TRUE(run.VGEN(evaluated, records, selected, boardLines, false));
    ASSERT_EQ(records.IHOWMANY(), 2);
    const auto& spare = *records._XARECS[1];
    // The circuit number follows the line's place on the board, and a line without cables takes
    // its number too.
    EXPECT_EQ(spare._XICIRCUIT, 2);
    EXPECT_EQ(spare._XCKABELART, "");
    EXPECT_EQ(spare._XASUBLINES[0]._XAOB3, std::vector<std::string>{"Reserve"});
    EXPECT_EQ(spare._XOBOARD, obs->SEEKOB("01"));

    // Marked for deletion: no circuit, and the line leaves the structure.
    tamo::cables::OXVGRECS again;
    // The last argument asks for lines without cables to be deleted. This changes obs itself, so
    // the check with the spare circuit has to come first.
    ASSERT_TRUE(run.VGEN(evaluated, again, selected, boardLines, true));
    ASSERT_EQ(again.IHOWMANY(), 1);
    EXPECT_EQ(obs->SEEKOB("0102"), nullptr);
    EXPECT_NE(obs->SEEKOB("0101"), nullptr);
}

TEST_F(Vgen, LoadsRoomsAndClassesOfTheChain) {
    // Board -> D1 (sub-line 2, own load) -> D2 (sub-line 2, type load) -> D3 (library load) -> transition.
    auto c1 = cable("0101", "0001", "0001", "S", "D1");
    auto c2 = cable("0101", "0002", "0002", "D1", "D2");
    auto c3 = cable("0101", "0003", "0003", "D2", "D3");
    auto c4 = cable("0101", "0004", "0004", "D3", "T");
    c2->_XCKABELDIM = "5x2,5";
    const auto d1 = end(
        {{OXI::KPROPCONVAL, "100"}, {OXI::KPROPECCMSUBLINE, "2"}, {OXI::KPROPOB3OZ, "01"}, {OXI::KPROPTYPE, "07"}}, 0.0,
        1);
    // An own load of "0" counts as not given, so the 60 of type "07" applies.
    const auto d2 = end(
        {{OXI::KPROPCONVAL, "0"}, {OXI::KPROPECCMSUBLINE, "2"}, {OXI::KPROPOB3OZ, "01"}, {OXI::KPROPTYPE, "07"}}, 0.0,
        2);
    const auto d3 = end({{OXI::KPROPTYPE, "08"}, {OXI::KPROPOB3OZ, "02"}}, 40.0, 1);
    const auto t = end({{OXI::KPROPCMLINK, "T1"}, {OXI::KPROPCONVAL, "5"}}, 0.0, 2);
    // The symbol with a board property is the board itself; its 999 must not appear in the total.
    c1->_XOSYMBOLFROM = end({{OXI::KPROPCMUV, "UV1"}, {OXI::KPROPCONVAL, "999"}});
    c1->_XOSYMBOLTO = d1;
    c2->_XOSYMBOLFROM = d1;  // reached again: counted once
    c2->_XOSYMBOLTO = d2;
    c3->_XOSYMBOLFROM = d2;
    c3->_XOSYMBOLTO = d3;
    c4->_XOSYMBOLFROM = d3;
    c4->_XOSYMBOLTO = t;
    VgenRun run(*engine, oxm);
    run.library.typesTree = tree(2, {{"07", "Leuchte", "", "60"}, {"08", "Dose"}});
    ASSERT_TRUE(run.VGEN(evaluated, records, selected, boardLines, false));
    ASSERT_EQ(records.IHOWMANY(), 2);
    const auto& r = *records._XARECS[0];
    EXPECT_EQ(r._XICIRCUIT, 1);
    EXPECT_EQ(r._XCKABELART, "NYM");
    EXPECT_EQ(r._XCKABELDIM, "3x1,5");
    EXPECT_DOUBLE_EQ(r._XFWATT, 100 + 60 + 40 + 5);  // own, type item, library symbol, transition
    // Sub-line 2: the first cable reaching each device, the room once, the class of greater priority.
    EXPECT_EQ(r._XASUBLINES[1]._XCKABELDIM, "3x1,5");
    EXPECT_EQ(r._XASUBLINES[1]._XAOB3, std::vector<std::string>{"Flur"});
    EXPECT_EQ(r._XASUBLINES[1]._XSIVGTYPE, 2);
    EXPECT_EQ(r._XASUBLINES[0]._XAOB3, std::vector<std::string>{"Büro"});
    EXPECT_EQ(r._XASUBLINES[0]._XCKABELDIM, "3x1,5");
    // The transition also sits on the chain with class 2, which has the greater priority, but it
    // adds just its load of 5. The class stays that of D3.
    EXPECT_EQ(r._XASUBLINES[0]._XSIVGTYPE, 1);
    EXPECT_TRUE(oxm._XAKABZLERRORS.empty());
    // The rooms as the board generation asks for them: none before the
    // first or after the last.
    struct Room {
        int subLine, index;
        const char* text;
    } rooms[] = {{1, 1, "Büro"}, {2, 1, "Flur"}, {1, 0, ""}, {1, 2, ""}, {2, -1, ""}, {2, 2, ""}};
    // Index and sub-line both count from 1. The spare text is passed in each time and is not given
    // back here, because these sub-lines have rooms.
    for (const auto& c : rooms)
        EXPECT_EQ(r.GETAOB3(c.subLine, c.index, "Reserve"), c.text) << c.subLine << "/" << c.index;
}

TEST_F(Vgen, LockedDrawingStopsWithItsMessage) {
    cable("0101", "0001", "0001", "S", "D");
    cable("0102", "0001", "0001", "S", "D");
    // The board generation takes its drawings from the engine's list; the run's own list stays
    // empty in this test.
    engine->_XODWGS = std::make_shared<tamo::drawings::OXDWGS>();
    engine->_XODWGS->ADDDWG(drawing("IN-0001"));
    VgenRun run(*engine, oxm);
    run.answer = KABZLRUN::OPENED::LOCKED;
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(run.VGEN(evaluated, records, selected, boardLines, true));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Die Zeichnung \r\nIN-0001\r\nwird z.Z. bearbeitet und kann daher nicht "
              "ausgewertet werden.");
    EXPECT_EQ(run.closed, 1);
    // The run stops without a record, although both lines have cables.
    EXPECT_EQ(records.IHOWMANY(), 0);
}

// ---- the result manager's calls

TEST_F(Kabzl, ResultManagerCreatesTheTablesAndKeepsTheLevelsSorted) {
    example();
    auto second = cable("0102", "0001", "0001", "S", "T");
    second->_XCDWG = "IN-0002";
    second->_XFLENGTH = 4.0;
    evaluated.ADDDWG(drawing("IN-0002"));
    KabzlRun run(*engine, oxm);
    // Added in reverse order, so that the expected order of the openings and of the levels cannot
    // simply come from this list.
    run.in->ADDDWG(drawing("IN-0002")).ADDDWG(drawing("IN-0001"));
    // Left from an earlier run: the tables are created anew.
    EXPECT_TRUE(kl->appendBlank());
    EXPECT_TRUE(kl->commit());
    // The old table has to be released before its files are created anew in the same directory.
    kl.reset();
    tamo::app::OXDBSERVERPTR table;
    ASSERT_TRUE(tamo::results::OXMKABZL(oxm, run, evaluated, {}, table, dir_.string()));
    ASSERT_TRUE(table);
    // Both cables connected in their drawings (here without CAD files), the old row gone.
    EXPECT_EQ(run.opened, (std::vector<std::string>{"IN-0001", "IN-0002"}));
    table->goTop();
    // The blank record left above would come first and have an empty cable number.
    EXPECT_FALSE(cmTrimForTest(table->getString("KNR")).empty());
    // The levels are optional in the result object, so their presence is checked before they are
    // read.
    ASSERT_TRUE(oxm._XAREFERENCEDLEVELS.has_value());
    ASSERT_EQ(oxm._XAREFERENCEDLEVELS->size(), 2u);
    EXPECT_EQ((*oxm._XAREFERENCEDLEVELS)[0][0], "IN-0001");
    EXPECT_EQ((*oxm._XAREFERENCEDLEVELS)[1][0], "IN-0002");
    table.reset();

    // The riser routes: a drawing another workstation holds stops them too.
    oxl.reset();
    second->_XCLINKTF = "010101";
    second->_XCLINKTT = "020101";
    engine->_XOLINKS = risers();
    // The riser routes look up their drawings in the engine's list, so it is given the same
    // drawings as the run list.
    engine->_XODWGS = run.in;
    ASSERT_TRUE(tamo::results::OXMKABLINKS(run, table, dir_.string()));
    // Just the second cable has transition links, and from EG to OG1 it passes one section.
    EXPECT_EQ(table->lastRec(), 1u);
    table.reset();
    run.answer = KABZLRUN::OPENED::LOCKED;
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(tamo::results::OXMKABLINKS(run, table, dir_.string()));
    // The table is handed back even when the run is refused, and it is then empty.
    EXPECT_EQ(table->lastRec(), 0u);
    EXPECT_FALSE(gui::test::shownBoxes().empty());
}

TEST_F(Kabzl, EndFieldsSoftwareAddressAndDeviceType) {
    // Names property 83 as the one that holds the software address, which is why the symbols below
    // set that number.
    cabling({{"OXCM_SWADRPROP", "83"}, {"OXCM_LISTTYPE", "1"}});
    obs = structure({{"01", "UV1"}, {"0101", "HV1"}});
    engine->_XOOBS(obs);
    // The engine keeps a plain pointer to this local tree, so it has to stay in scope for both
    // runs.
    auto rooms = tree(2, {{"01", "Flur"}});
    engine->_XOESOBS = rooms.get();
    auto c = cable("0101", "0001", "0001", "S", "D");
    c->_XFLENGTH = 2.0;
    auto symbol = [](const std::map<int, std::string>& props, const std::string& descr, int vgType) {
        auto s = std::make_shared<tamo::cables::OXCMSYMBOL>();
        s->_XOOBJECT = std::make_shared<tamo::objects::OXIOBJECT>();
        s->_XOOBJECT->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        for (const auto& [id, v] : props) s->_XOOBJECT->SETPROPVALUE(id, v);
        s->_XOSYM = std::make_shared<tamo::objects::SymbolRecord>();
        s->_XOSYM->_XCDESCR = descr;
        s->_XOSYM->_XSIVGTYPE = static_cast<std::int16_t>(vgType);
        return s;
    };
    // The board property marks this end as the board. Its address is still set, to show that it is
    // held back on purpose and not missing.
    c->_XOSYMBOLFROM = symbol({{OXI::KPROPCADHANDLE, "1A"}, {OXI::KPROPCMUV, "UV1"}, {83, "1.1.1"}}, "Verteiler", 0);
    c->_XOSYMBOLTO = symbol(
        {{OXI::KPROPCADHANDLE, "2B"}, {OXI::KPROPOB3OZ, "01"}, {83, "2.2.2"}, {OXI::KPROPINDDEVICETYPE, "0"}},
        "Steckdose", 4);
    KabzlRun run(*engine, oxm);
    ASSERT_TRUE(kabzl(run));
    kl->goTop();
    EXPECT_EQ(kl->getString("VONSWADR", true), "-----") << "a board shows no software address";
    EXPECT_EQ(kl->getString("NACHSWADR", true), "2.2.2");
    EXPECT_EQ(kl->getString("VONSYM", true), "Verteiler") << "no type description: not extended";
    EXPECT_EQ(kl->getString("NACHORT", true), "Flur");
    EXPECT_EQ(kl->getString("NACHADR", true), c->_XOSYMBOLTO->_XCADR) << "as the address adjustment left it";
    // The device type property is "0", so the class 4 of the library symbol is used.
    EXPECT_DOUBLE_EQ(kl->getNumber("NACHTYPE"), 4.0);
    EXPECT_NE(kl->getMemo("NACHOBJ").find("2B"), std::string::npos);

    // With the force flag the board's own value is read.
    EXPECT_TRUE(kl->zap());
    KABZLRUN::Args force;
    force.forceSwAdr = true;
    ASSERT_TRUE(kabzl(run, force));
    kl->goTop();
    EXPECT_EQ(kl->getString("VONSWADR", true), "1.1.1");
}

TEST_F(Kabzl, IncompleteListKeepsToTheEvaluatedDrawings) {
    // Chain: 0001 on IN-0001 -> 0002 on IN-0002 -> 0003 on IN-0001, each continuing through a transition.
    auto a = cable("0101", "0001", "0001", "S", "T");
    auto b = cable("0101", "0002", "0002", "T", "U");
    auto d = cable("0101", "0003", "0003", "U", "V");
    b->_XCDWG = "IN-0002";
    // All three cables get the same riser section, EG to OG1, which is 3.0 long.
    for (auto& c : {a, b, d}) {
        c->_XFLENGTH = 1.0;
        c->_XCLINKTF = "010101";
        c->_XCLINKTT = "020101";
    }
    engine->_XOLINKS = risers();
    KabzlRun run(*engine, oxm);
    KABZLRUN::Args part;
    part.complete = false;
    ASSERT_TRUE(kabzl(run, part));
    std::vector<std::pair<std::string, double>> got;
    for (const auto& r : rowsOf()) got.emplace_back(r.knr, r.laenge);
    // 0001 gets its row but no transition (the next cable lies elsewhere); 0002 none; 0003 is the last.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_DOUBLE_EQ(got[0].second, 1.0);
    EXPECT_DOUBLE_EQ(got[1].second, 1.0);
    // Complete: every cable with its transition row and its cumulated row.
    EXPECT_TRUE(kl->zap());
    ASSERT_TRUE(kabzl(run));
    const auto all = rowsOf();
    // Three rows for each of the three cables: 1.0 on the drawing, 3.0 in the riser and 4.0
    // together. The second cable counts too, although IN-0002 is not among the evaluated drawings.
    ASSERT_EQ(all.size(), 9u);
    // Starts at the first cumulated row and steps by three, so i - 2 and i - 1 are the pieces that
    // belong to it.
    for (std::size_t i = 2; i < all.size(); i += 3) {
        EXPECT_EQ(all[i].va, "*") << i;
        EXPECT_EQ(all[i].knr, all[i - 2].knr) << i;
        EXPECT_DOUBLE_EQ(all[i].laenge, all[i - 2].laenge + all[i - 1].laenge) << i;
    }
}

TEST_F(Kabzl, SectionSplitByDirectionInPlan) {
    // A raceway of length 2.0 whose two ends are given as "x,y,z" texts. The length is set by hand
    // and does not follow from the coordinates; these serve for the direction alone.
    auto placed = [](const std::string& handle, const std::string& from, const std::string& to) {
        auto r = kabzlSegment(handle, "E", 2.0, handle);
        r->_XOOBJECT = std::make_shared<tamo::objects::OXIOBJECT>();
        r->_XOOBJECT->SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
        r->_XOOBJECT->SETPROPVALUE(OXI::KPROPCADCOORD1, from);
        r->_XOOBJECT->SETPROPVALUE(OXI::KPROPCADCOORD2, to);
        return r;
    };
    auto c = cable("0101", "0001", "0001", "S", "D");
    // East, then back west (same line: no split), then north (split).
    c->_XATROBJECTS = {placed("H1", "0,0,0", "10,0,0"), placed("H2", "10,0,0", "0,0,0"),
                       placed("H3", "0,0,0", "0,10,0")};
    KabzlRun run(*engine, oxm);
    KABZLRUN::Args split;
    split.sectionSplit = true;
    ASSERT_TRUE(kabzl(run, split));
    auto r = rowsOf();
    // Two sections and the cumulated row. H1 and H2 lie on the same line in opposite directions
    // and stay together with 2.0 + 2.0 = 4.0.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].laenge, 4.0);
    EXPECT_EQ(r[0].tr, "H1\r\nH2\r\n");
    EXPECT_DOUBLE_EQ(r[1].laenge, 2.0);
    EXPECT_TRUE(kl->zap());
    ASSERT_TRUE(kabzl(run));
    // Without the split the three raceways share one method and form a single section, followed by
    // the cumulated row.
    EXPECT_EQ(rowsOf().size(), 2u);
}

TEST_F(Vgen, SubLineBeyondTheRecordAddsItsLoadOnly) {
    auto c1 = cable("0101", "0001", "0001", "S", "D1");
    c1->_XOSYMBOLFROM = end({{OXI::KPROPCMUV, "UV1"}});
    c1->_XOSYMBOLTO = end({{OXI::KPROPCONVAL, "30"}, {OXI::KPROPECCMSUBLINE, "12"}, {OXI::KPROPOB3OZ, "01"}}, 0.0, 2);
    VgenRun run(*engine, oxm);
    ASSERT_TRUE(run.VGEN(evaluated, records, selected, boardLines, true));
    // The line without cables was to be deleted, so it leaves no spare circuit beside this record.
    ASSERT_EQ(records.IHOWMANY(), 1);
    const auto& r = *records._XARECS[0];
    EXPECT_DOUBLE_EQ(r._XFWATT, 30.0);
    for (const auto& s : r._XASUBLINES) {
        EXPECT_TRUE(s._XAOB3.empty());
        EXPECT_TRUE(s._XCKABELART.empty());
        EXPECT_EQ(s._XSIVGTYPE, 0);
    }
}

TEST(CircuitRecord, ClassesByPriorityAndRoomsOnce) {
    auto types = std::make_shared<tamo::cables::ConsumerClassTable>();
    types->_XATYPES = {{1, 3, "Licht"}, {2, 5, "Steckdose"}};
    tamo::cables::OXVGREC r(types, nullptr, nullptr, "NYM", "5x2,5", 3, "0103");
    // Five wires in "5x2,5" make the circuit three-phase; "3x1,5" at the end of the test does not.
    EXPECT_TRUE(r.GET3P());
    EXPECT_TRUE(r.SETTYPE(2));
    EXPECT_FALSE(r.SETTYPE(1));  // lower priority: kept
    EXPECT_EQ(r._XASUBLINES[0]._XSIVGTYPE, 2);
    EXPECT_FALSE(r.SETTYPE(9));  // unknown: ignored
    EXPECT_EQ(r._XASUBLINES[0]._XSIVGTYPE, 2);
    // Sub-lines start at 1, so 0 is refused, just as 11 is for a room in the next call.
    EXPECT_FALSE(r.SETTYPE(1, 0));
    EXPECT_FALSE(r.ADDOB3("Flur", 11));
    EXPECT_TRUE(r.ADDOB3("Flur", 3));
    // A room that is already there counts as success and is not entered a second time.
    EXPECT_TRUE(r.ADDOB3("Flur", 3));
    // With the third argument set, an empty text is refused. Without it, as in the second call
    // below, the empty text is entered like a room of its own.
    EXPECT_FALSE(r.ADDOB3("", 3, true));
    EXPECT_EQ(r._XASUBLINES[2]._XAOB3, std::vector<std::string>{"Flur"});
    EXPECT_TRUE(r.ADDOB3("", 3));
    EXPECT_EQ(r._XASUBLINES[2]._XAOB3.size(), 2u);
    tamo::cables::OXVGREC single(types, nullptr, nullptr, "NYM", "3x1,5", 1, "0101");
    EXPECT_FALSE(single.GET3P());
}

TEST_F(Kabzl, ChangedSystemDefinitionIsToldOncePerRun) {
    example();
    auto other = cable("0102", "0001", "0001", "S", "T");
    other->_XFLENGTH = 1.0;
    // Both lines lose their level, so the condition occurs twice in the run, but a single answer
    // is queued and one box is expected.
    obs->SEEKOB("0101")->_XOLEVEL = nullptr;
    obs->SEEKOB("0102")->_XOLEVEL = nullptr;
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDOK);
    KabzlRun run(*engine, oxm);
    // A changed definition does not make the run fail. It returns true and leaves the table empty,
    // and the message is the sign of what happened.
    ASSERT_TRUE(kabzl(run));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Die Definition des aktuellen Verkabelungs-System (005) wurde geändert."
              "\r\nDie Daten können nicht vollständig angezeigt werden.");
    EXPECT_TRUE(rowsOf().empty());
}
