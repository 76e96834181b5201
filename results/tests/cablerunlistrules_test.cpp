// What the cable engine's fill leaves in "OXKL.DBF" for the result manager,
// read back with the plain table reader: runs per installation method with
// vertical parts between, the line filter, conduit lengths counted once per
// raceway segment of a drawing, and the US-metric conversion.
#include "cables/tests/enginefixture.h"

#include <map>

#include "app/values/appvalues.h"
#include "cables/oxcmkabzl.h"
#include "classification/ozmaske.h"
#include "platform/dbf/dbf.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"

using namespace cables_test;
using tamo::cables::KABZLRUN;
using tamo::cables::OXCMTR;

namespace {

// Stands in for the installation method list with three fixed codes. An unknown code, the empty
// one included, gives a null pointer.
class CrlMethods : public tamo::cables::InstallMethodList {
public:
    tamo::cables::VAPTR GETVA(std::string_view code) const override {
        static const std::map<std::string, std::string> names{
            {"A", "Aufputz"}, {"E", "Kabeltrasse"}, {"V", "Steigetrasse"}};
        const auto it = names.find(std::string(code));
        if (it == names.end()) return nullptr;
        // Each call builds a new object, so a change made to one returned method does not reach a
        // later lookup.
        auto va = std::make_shared<tamo::cables::InstallMethod>();
        va->_XCCODE = it->first;
        va->_XCDESCR = it->second;
        return va;
    }
};

// Hands out the cables that the fixture's cable() has stored under a line number. It ignores the
// other two arguments, and a line without cables gives an empty vector.
class CrlLineEngine : public OXCM {
public:
    std::vector<OXCMCABLEPTR> CABLE2ARRAY(const std::string&, const std::string& line, bool) override {
        auto it = lines.find(line);
        return it == lines.end() ? std::vector<OXCMCABLEPTR>() : it->second;
    }
    std::map<std::string, std::vector<OXCMCABLEPTR>> lines;
};

// No CAD files: the cables keep the routes they were given.
class CrlRun : public KABZLRUN {
public:
    using KABZLRUN::KABZLRUN;
    void closeDocs() override {}
    std::shared_ptr<tamo::drawings::OXDWGS> inDrawings() override { return std::make_shared<tamo::drawings::OXDWGS>(); }
};

// The length covers the whole segment, vertical end included: 5.0 with a vertical end of 1.5 is
// expected in the table as 3.5 along the raceway and 1.5 of riser. The vertical method code "V" is
// set only when there is such a part.
std::shared_ptr<OXCMTR> crlSegment(const std::string& handle, const std::string& va, double length,
                                   const std::string& name, double verticalEnd = 0.0) {
    auto r = std::make_shared<OXCMTR>();
    r->_XCHANDLE = handle;
    r->_XCVA = va;
    r->lengthProjectUnit = length;
    r->_XCNAME = name;
    r->_XFLENGTHV2 = verticalEnd;
    r->_XCVAV = verticalEnd > 0 ? "V" : "";
    return r;
}

// The defaulted comparison tests the doubles exactly, so expected lengths should be values that
// binary floating point holds exactly, such as 3.5 or 1.5. Converted lengths need a tolerance
// instead.
struct CrlRow {
    std::string line, knr, va;
    double laenge, rohrl;
    bool kum;
    bool operator==(const CrlRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CrlRow.
void PrintTo(const CrlRow& r, std::ostream* os) {
    *os << "{" << r.line << " " << r.knr << " " << r.va << " " << r.laenge << " " << r.rohrl << (r.kum ? " KUM" : "")
        << "}";
}

}  // namespace

class CableRunListRules : public EngineTest {
protected:
    void SetUp() override {
        // A project test before may have left TEMP naming its removed folder.
        if (const char* t = std::getenv("TEMP"); t && !std::filesystem::is_directory(t)) ::unsetenv("TEMP");
        EngineTest::SetUp();
        // Cables are filed under the number, but the table rows carry the text: a cable of line
        // "0101" is read back as "HV1".
        obs = structure({{"01", "UV1"}, {"0101", "HV1"}, {"0102", "HV2"}});
        engine->_XOVAS = std::make_shared<CrlMethods>();
        engine->_XOOBS(obs);
        engine->_XCDWG = "IN-0001";
        // The second drawing is there for the conduit test, which puts one of its cables in
        // IN-0002.
        evaluated.ADDDWG(drawing("IN-0001")).ADDDWG(drawing("IN-0002"));
    }
    // The link functions and the metric switch outlive a test. Resetting them here works even when
    // a failed ASSERT has left the test early.
    void TearDown() override {
        tamo::cables::resetKabzlLinks();
        app::setUsMetricSwitch(false);
        EngineTest::TearDown();
    }
    // Registers the cable with the engine and returns the same shared object, so a test can still
    // set its route or length afterwards. Calls for one line append, and the cables keep that
    // order.
    OXCMCABLEPTR cable(const std::string& line, const std::string& knr, const std::string& hfrom,
                       const std::string& hto, const std::string& dwg = "IN-0001") {
        auto c = std::make_shared<OXCMCABLE>(engine, obs);
        c->_XCDWG = dwg;
        c->_XCSYSNR = "005";
        c->_XCLINENR = line;
        c->_XCKNR = knr;
        c->_XCSORTNR = knr;
        c->_XCHFROM = hfrom;
        c->_XCHTO = hto;
        c->_XCKABELART = "NYM";
        c->_XCKABELDIM = "3x1,5";
        c->_XSIANZAHL = 1;
        c->_XCVA = "A";
        engine->lines[line].push_back(c);
        return c;
    }
    // The table as a second reader sees it once the run has closed it.
    std::vector<CrlRow> run(const KABZLRUN::Args& args = {}) {
        tamo::app::OXDBSERVERPTR kl;
        EXPECT_TRUE(tamo::results::CREATEOXKL(kl, dir_.string()));
        // EXPECT does not stop the function, so this keeps the null table from being dereferenced
        // below.
        if (!kl) return {};
        CrlRun r(*engine, oxm);
        EXPECT_TRUE(r.KABZL(*kl, evaluated, args));
        tamo::app::CLOSEDB(kl.get());
        kl.reset();
        std::vector<CrlRow> out;
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open(path("OXKL.DBF"), tamo::dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted())
                out.push_back({t.getString("LINENR", true), t.getString("KID", true).substr(3), t.getString("VA", true),
                               t.getNumber("LAENGE"), t.getNumber("ROHRL"), t.getLogical("KUM")});
        return out;
    }

    std::shared_ptr<CrlLineEngine> engine = std::make_shared<CrlLineEngine>();
    std::shared_ptr<tamo::classification::OYOBS> obs;
    tamo::drawings::OXDWGS evaluated;
    tamo::results::OXM oxm;
};

// Neighbouring segments of one method are joined: 5.0 + 3.0 gives one row of 8.0. With a vertical
// end of 1.5 on the first segment the riser interrupts the run, giving 3.5, 1.5 and 3.0. The
// closing "*" row marked KUM holds the total, 8.0 in both cases.
TEST_F(CableRunListRules, RunsFollowTheMethodsWithVerticalPartsBetween) {
    struct Case {
        const char* what;
        double vertical;
        std::vector<CrlRow> want;
    };
    const Case cases[] = {
        {"one method", 0.0, {{"HV1", "0101001", "Kabeltrasse", 8.0, 0, false}, {"HV1", "0101001", "*", 8.0, 0, true}}},
        {"a vertical part between",
         1.5,
         {{"HV1", "0101001", "Kabeltrasse", 3.5, 0, false},
          {"HV1", "0101001", "Steigetrasse", 1.5, 0, false},
          {"HV1", "0101001", "Kabeltrasse", 3.0, 0, false},
          {"HV1", "0101001", "*", 8.0, 0, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the second case would also see the cable of the first, because cable() only
        // appends.
        engine->lines.clear();
        auto k = cable("0101", "001", "S", "T");
        k->_XATROBJECTS = {crlSegment("H1", "E", 5.0, "R1", c.vertical), crlSegment("H2", "E", 3.0, "R2")};
        EXPECT_EQ(run(), c.want);
    }
}

// The filter takes line numbers while the rows show line texts. The cables have a length but no
// route and give one row each, so comparing the line column is enough.
TEST_F(CableRunListRules, LinesInTheFilterGiveNoRows) {
    cable("0101", "001", "S", "T")->_XFLENGTH = 2.0;
    cable("0102", "001", "S", "T")->_XFLENGTH = 3.0;
    struct Case {
        std::vector<std::string> filter;
        std::vector<std::string> lines;
    };
    for (const auto& c : {Case{{}, {"HV1", "HV2"}}, Case{{"0101"}, {"HV2"}}, Case{{"0101", "0102"}, {}}}) {
        SCOPED_TRACE(c.filter.size());
        KABZLRUN::Args args;
        args.excludedLines = c.filter;
        std::vector<std::string> lines;
        for (const auto& r : run(args)) lines.push_back(r.line);
        EXPECT_EQ(lines, c.lines);
    }
}

// Raceway handles are unique within one drawing only: a segment counts once
// per drawing, whichever drawing the engine connected last.
TEST_F(CableRunListRules, ConduitLengthCountsEachSegmentOncePerDrawing) {
    const tamo::classification::OZMASKE mask{std::string_view("1122PPPP")};
    // The link applies through cable type, dimension and method code: "NYM", "3x1,5" and "E" match
    // what cable() sets and what the segments below carry.
    auto links = std::make_shared<tamo::cables::KABELLINKLIST>();
    links->_XOVAS = engine->_XOVAS;
    links->_XALINKS = {{"NYM", "3x1,5", "E", "01020003", "", "0", "01020004", "", "000"}};
    // The lambda holds its own shared pointer, so the list lives until TearDown resets the links.
    tamo::cables::setKabzlLinks({[links] { return links; }, {}});
    const std::string positions = path("3__KXLVPOS.DBF");
    ASSERT_TRUE(tamo::tender::CHECKKXLVPOS(positions));
    {
        // The block ends the exclusive use of the positions table before LV opens the same file
        // with the new index.
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(positions, tamo::dbf::Share::Exclusive));
        ASSERT_TRUE(t.createIndex(path("3__KXLVPOS.NTX"), tamo::tender::LV::keyExpression()));
    }
    tamo::classification::OZMASKE lvMask{std::string_view("11.22.3333")};
    tamo::tender::KXPROJEKTANGABEN pa;
    tamo::tender::LV lv(positions, path("3__KXLVPOS.NTX"), lvMask, pa, true, true);
    ASSERT_EQ(lv._XSIRC, 0);

    // All three segments have the handle H1. Cables 001 and 003 share the one in IN-0001, so its
    // 4.0 counts for 001 and 003 gets 0. Cable 002 runs in IN-0002, where H1 is another segment,
    // and gets its own 6.0.
    cable("0101", "001", "S", "T")->_XATROBJECTS = {crlSegment("H1", "E", 4.0, "R1")};
    cable("0101", "002", "T", "U", "IN-0002")->_XATROBJECTS = {crlSegment("H1", "E", 6.0, "R9")};
    cable("0101", "003", "U", "W")->_XATROBJECTS = {crlSegment("H1", "E", 4.0, "R1")};
    KABZLRUN::Args args;
    args.linkMode = true;
    args.mask = &mask;
    args.lv = &lv;
    // In link mode no "*" total rows are expected, only the method rows.
    const std::vector<CrlRow> metres = {{"HV1", "0101001", "Kabeltrasse", 4.0, 4.0, false},
                                        {"HV1", "0101002", "Kabeltrasse", 6.0, 6.0, false},
                                        {"HV1", "0101003", "Kabeltrasse", 4.0, 0.0, false}};
    EXPECT_EQ(run(args), metres);
    EXPECT_TRUE(oxm._XAKABELERRORS.empty());

    // US metric: the lengths are converted, the conduit lengths are not.
    setup_->_XLUS = true;
    app::setUsMetricSwitch(true);
    // The conduit lengths must come out as 4, 6 and 0 again, so the record of counted segments may
    // not carry over from the run before.
    const auto us = run(args);
    // An ASSERT, because the loop indexes metres with the same i.
    ASSERT_EQ(us.size(), 3u);
    for (std::size_t i = 0; i < us.size(); ++i) {
        // 4.0 becomes 1.2192 and 6.0 becomes 1.8288. The tolerance lets a stored value rounded to
        // two decimals pass, such as 1.22 or 1.83.
        EXPECT_NEAR(us[i].laenge, metres[i].laenge * 0.3048, 0.005) << i;
        EXPECT_DOUBLE_EQ(us[i].rohrl, metres[i].rohrl) << i;
    }
}
