// The riser route list "OXL.DBF" as the result manager has the cable engine
// fill it, over cables prepared in memory: one row per riser section, the
// additional cables as copies, the smaller transition OZ on the start side.
#include "cables/tests/enginefixture.h"

#include <map>

#include "cables/oxcmkabzl.h"
#include "cables/oxcmlinks.h"
#include "platform/dbf/dbf.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/oxmcables.h"

using namespace cables_test;
using tamo::cables::KABZLRUN;

namespace {

// Replaces the cable lookup with lists prepared by the test. Only the line number decides, the
// other two arguments are ignored, and a line without an entry gives an empty list and no error.
class RrLineEngine : public OXCM {
public:
    std::vector<OXCMCABLEPTR> CABLE2ARRAY(const std::string&, const std::string& line, bool) override {
        auto it = lines.find(line);
        return it == lines.end() ? std::vector<OXCMCABLEPTR>() : it->second;
    }
    std::map<std::string, std::vector<OXCMCABLEPTR>> lines;
};

// Only IN-0001 is an installation drawing of the project.
class RrRun : public KABZLRUN {
public:
    using KABZLRUN::KABZLRUN;
    // Reports success without opening anything and notes the logical name. The list of names shows
    // afterwards which drawings the run wanted to connect.
    OPENED openDrawing(const tamo::drawings::OXDWG& dwg, std::shared_ptr<tamo::objects::OXIOBJECTSETTINGS>& settings,
                       std::string& dbName) override {
        dbName = dwg._XCMATFILE;
        connected.push_back(dwg._XCLOGICALNAME);
        settings = std::make_shared<tamo::objects::OXIOBJECTSETTINGS>();
        return OPENED::OK;
    }
    void closeDocs() override {}
    std::shared_ptr<tamo::drawings::OXDWGS> inDrawings() override { return in; }
    std::vector<std::string> connected;
    // Starts as an empty list, not as null. run() adds IN-0001 before the engine asks for it.
    std::shared_ptr<tamo::drawings::OXDWGS> in = std::make_shared<tamo::drawings::OXDWGS>();
};

// The columns of OXL.DBF that most tests compare. Rows are built by position in run() and in the
// expectations, so the order of the members matters.
struct RrRow {
    std::string vonoz, vonlevel, vonsch, nachoz, nachlevel, nachsch, art, dim;
    int anzahl;
    bool operator==(const RrRow&) const = default;
};
// Lets a failed comparison print the row's content. It stands in the namespace of RrRow, where
// gtest finds it by argument lookup.
std::ostream& operator<<(std::ostream& os, const RrRow& r) {
    return os << "{" << r.vonoz << "|" << r.vonlevel << "|" << r.vonsch << "|" << r.nachoz << "|" << r.nachlevel << "|"
              << r.nachsch << "|" << r.art << "|" << r.dim << "|" << r.anzahl << "}";
}

// Each test prepares cables with cable(), then run() fills the route table and returns its rows.
// The building has three levels, and the OZ tells the place: 01 is a level, 0101 a riser on it and
// 010101 a transition of that riser.
class RiserRoutes : public EngineTest {
protected:
    void SetUp() override {
        // Suites before may leave TEMP naming their removed folder.
        if (const char* temp = std::getenv("TEMP"); temp && !std::filesystem::exists(temp)) ::unsetenv("TEMP");
        EngineTest::SetUp();
        // 0101 and 0102 are the line numbers that the tests pass to cable(). The name L1 returns
        // in the cable numbers of the table.
        obs = structure({{"01", "UV1"}, {"0101", "L1"}, {"0102", "L2"}});
        engine->_XOOBS(obs);
        engine->_XOLINKS = std::make_shared<tamo::cables::OXCMLINKS>(tree(4, {{"01", "EG"},
                                                                              {"0101", "S1-EG"},
                                                                              {"010101", "T1-EG"},
                                                                              {"02", "OG1"},
                                                                              {"0201", "S1-OG1"},
                                                                              {"020101", "T1-OG1"},
                                                                              {"03", "OG2"},
                                                                              {"0301", "S1-OG2"},
                                                                              {"030101", "T1-OG2"}}),
                                                                     engine->_XOVAS);
    }
    // Files a cable under its line, where the replaced engine looks it up. from and to are the
    // transitions it runs between, as six-digit OZ. The returned pointer is the stored cable
    // itself, so a test can still add to it until run() is called.
    OXCMCABLEPTR cable(const std::string& line, const std::string& from, const std::string& to,
                       const std::string& dwg = "IN-0001") {
        auto c = std::make_shared<OXCMCABLE>(engine, obs);
        c->_XCDWG = dwg;
        c->_XCSYSNR = "005";
        c->_XCLINENR = line;
        c->_XCKNR = "0001";
        c->_XCSORTNR = "0001";
        c->_XCHFROM = "S" + line;
        c->_XCHTO = "T" + line;
        c->_XCKABELART = "NYM";
        c->_XCKABELDIM = "3x1,5";
        c->_XSIANZAHL = 1;
        c->_XCLINKTF = from;
        c->_XCLINKTT = to;
        engine->lines[line].push_back(c);
        return c;
    }
    std::vector<RrRow> run() {
        RrRun r(*engine, oxm);
        // Makes IN-0001 the only installation drawing, so a cable from another drawing can be told
        // apart.
        r.in->ADDDWG(drawing("IN-0001"));
        tamo::app::OXDBSERVERPTR t;
        EXPECT_TRUE(tamo::results::OXMKABLINKS(r, t, dir_.string()));
        // Copied out because the run object ends with this method.
        connected = r.connected;
        std::vector<RrRow> out;
        // The flag true asks for text without its padding, so "EG" can be compared although the
        // field is 20 wide.
        for (t->goTop(); !t->eof(); t->skip())
            out.push_back({t->getString("VONOZ", true), t->getString("VONLEVEL", true), t->getString("VONSCH", true),
                           t->getString("NACHOZ", true), t->getString("NACHLEVEL", true), t->getString("NACHSCH", true),
                           t->getString("KABEL_ART", true), t->getString("KABEL_DIM", true),
                           static_cast<int>(t->getNumber("ANZAHL"))});
        return out;
    }

    std::shared_ptr<RrLineEngine> engine = std::make_shared<RrLineEngine>();
    std::shared_ptr<tamo::classification::OYOBS> obs;
    tamo::results::OXM oxm;
    std::vector<std::string> connected;
};

}  // namespace

TEST_F(RiserRoutes, OneRowPerSectionAndAdditionalCable) {
    // Across two levels, with two additional cables.
    auto c = cable("0101", "010101", "030101");
    // The last two values are the dimension and the number of cables. Going from level 01 to 03
    // crosses two sections, and each gives one main row and two copies: 2 * 3 = 6 rows.
    c->_XAADDCABLE = {{0, "J-Y(St)Y", "2x2x0,8", 1}, {0, "NYY", "5x16", 3}};
    const auto rows = run();
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        // A section fills three rows in sequence, the main cable first. The second section
        // therefore starts at row 3.
        const RrRow& main = rows[section * 3];
        EXPECT_EQ(main.art, "NYM");
        EXPECT_EQ(main.anzahl, 1);
        EXPECT_NE(main.vonlevel, main.nachlevel);
        // The copies keep the section's ends.
        for (std::size_t k = 1; k < 3; ++k) {
            const RrRow& add = rows[section * 3 + k];
            // Ties all six end fields, so a copy that lost or swapped a single one would show.
            EXPECT_EQ(std::tie(add.vonoz, add.vonlevel, add.vonsch, add.nachoz, add.nachlevel, add.nachsch),
                      std::tie(main.vonoz, main.vonlevel, main.vonsch, main.nachoz, main.nachlevel, main.nachsch));
        }
        EXPECT_EQ(rows[section * 3 + 1].art, "J-Y(St)Y");
        EXPECT_EQ(rows[section * 3 + 2].dim, "5x16");
        EXPECT_EQ(rows[section * 3 + 2].anzahl, 3);
    }
    EXPECT_NE(rows[0].vonlevel, rows[3].vonlevel) << "each section with its own levels";
}

TEST_F(RiserRoutes, StartSideIsTheSmallerOz) {
    // Downwards: the section's from-end 020101 sorts after its to-end.
    cable("0101", "020101", "010101");
    // The same in a drawing that is not one of the project's installation drawings.
    cable("0102", "020101", "010101", "IN-0009");
    // The engine's own list of drawings lacks IN-0009 as well, so the second cable belongs to a
    // drawing that neither list knows.
    engine->_XODWGS = std::make_shared<tamo::drawings::OXDWGS>();
    engine->_XODWGS->ADDDWG(drawing("IN-0001"));
    // The ends change places as a whole: level and riser move with their OZ, so EG and S1-EG now
    // stand on the start side.
    const RrRow swapped{"010101", "EG", "S1-EG", "020101", "OG1", "S1-OG1", "NYM", "3x1,5", 1};
    // Both cables give the same row, so the missing connection of IN-0009 costs no entry in the
    // table.
    EXPECT_EQ(run(), (std::vector<RrRow>{swapped, swapped}));
    // Only the installation drawing's cable was connected again.
    EXPECT_EQ(connected, std::vector<std::string>{"IN-0001"});
}

// The lists of report group 7 read the table's fields at these widths.
TEST_F(RiserRoutes, TableHasItsLayoutAndPaddedRows) {
    // Two digits in the count show how the number is aligned in its three places.
    cable("0101", "020101", "010101")->_XAADDCABLE = {{0, "J-Y(St)Y", "2x2x0,8", 12}};
    // run() leaves the finished table on disk. It is opened again here as a plain file, past the
    // server object that the other tests read through.
    ASSERT_EQ(run().size(), 2u);
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open((dir_ / "OXL.DBF").string(), tamo::dbf::Share::Shared));
    std::vector<std::string> layout;
    for (const auto& f : t.structure())
        layout.push_back(f.name + " " + f.type + " " + std::to_string(f.length) + " " + std::to_string(f.decimals));
    EXPECT_EQ(layout, (std::vector<std::string>{"VONOZ C 20 0", "VONLEVEL C 20 0", "VONSCH C 20 0", "VONTR C 20 0",
                                                "NACHOZ C 20 0", "NACHLEVEL C 20 0", "NACHSCH C 20 0", "NACHTR C 20 0",
                                                "KNR C 30 0", "KABEL_ART C 50 0", "KABEL_DIM C 25 0", "ANZAHL N 3 0",
                                                "LAENGE N 9 2"}));
    // resize() fills up with blanks. It would also cut a text longer than the field, so expected
    // values have to fit their width.
    auto pad = [](std::string s, std::size_t n) { return s.resize(n, ' '), s; };
    // Unlike run(), this compares the transition names in VONTR and NACHTR and the cable number
    // KNR too.
    auto row = [&](const std::string& knr, const std::string& art, const std::string& dim, const std::string& n) {
        return pad("010101", 20) + pad("EG", 20) + pad("S1-EG", 20) + pad("T1-EG", 20) + pad("020101", 20) +
               pad("OG1", 20) + pad("S1-OG1", 20) + pad("T1-OG1", 20) + pad(knr, 30) + pad(art, 50) + pad(dim, 25) + n;
    };
    std::vector<std::string> rows;
    for (t.goTop(); !t.eof(); t.skip()) {
        std::string r;
        // Reads the fields with their padding and stops before LAENGE, so the length is not part
        // of the comparison.
        for (int i = 1; i < t.fieldPos("LAENGE"); ++i) r += t.getString(i);
        rows.push_back(r);
    }
    // The cable number joins the line name and the number in three digits: L1 and 0001 become
    // L1-001. The additional cable shares it with its main cable and differs only in type,
    // dimension and count.
    EXPECT_EQ(rows, (std::vector<std::string>{row("L1-001", "NYM", "3x1,5", "  1"),
                                              row("L1-001", "J-Y(St)Y", "2x2x0,8", " 12")}));
}
