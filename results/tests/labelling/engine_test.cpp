// The labelling engine: loading from the cable run list with the search for
// each object's distribution point, loading from the drawing's object table
// with the result table, numbering in the scopes of the methods, and the
// label macros.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>

#include "app/tests/workbook_readback.h"
#include "app/values/exchangefile.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/labelling/autoadr.h"
#include "results/oxkltables.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
using objects::OXI;
namespace drv = tamo::gui::test;

namespace {

// One end of a cable: CAD handle, symbol number and further properties.
struct End {
    std::string handle, symbol;
    // Properties keyed by number, each becoming one more line of the object text. The tests lean
    // on 401 = "1" for a fixed label, 73 for the label and 74 for the reserved number.
    std::map<int, std::string> props{};
};

// One row of the cable run list. A passage row has no ends and no drawing.
struct Row {
    std::string dwg, line;
    std::optional<End> from, to;
    // False marks a section row. The loader skips it, so a cable in two sections with a total row
    // still counts as one pair of ends.
    bool kum = true;
    std::string va{};
};

// Builds the object text stored in an end's memo field. U1 gives the three lines "0001|oxISym",
// "0002|U1" and "0003|00100"; further properties follow in ascending number, because the map is
// ordered.
std::string objectData(const End& e) {
    std::string text = "0001|oxISym\r\n0002|" + e.handle + "\r\n0003|" + e.symbol + "\r\n";
    for (const auto& [id, value] : e.props) text += OXI::CVTAG(id) + "|" + value + "\r\n";
    return text;
}

// One rule of the rules file of system 3.
struct Rule {
    // Scope of the running count: 1 counts through the whole run, 2 per distribution point, 3 per
    // line, 4 per value of property 301, 5 within the current drawing; 0 assigns no number.
    int method = 1;
    std::vector<std::string> syms;
    // A start value of 0 counts as 1. It matters for runs over the cable list; a drawing-database
    // run continues after the stored rows instead.
    long start = 1;
    std::string macro = "($N)";
    // With dist the rule's objects can be the distribution point of what lies downstream. With
    // unique the upstream search passes over objects of the same kind, so boxes in a row share the
    // board in front of them.
    bool dist = false, unique = false;
};

// Writes the rules in the layout the engine reads: a count, then numbered keys. Rules and symbols
// count from 1, so the first rule for symbol 00200 yields "RULE1_Syms=1" and "RULE1_Sym1=00200".
// The counts come from the vector sizes and cannot disagree with the entries.
std::string rulesText(const std::vector<Rule>& rules, const std::string& indexProp = "0074") {
    std::string t = "[SUBSYSTEM]\r\nAdrIndexProp=" + indexProp +
                    "\r\n[OSYSTEM3]\r\nRules=" + std::to_string(rules.size()) + "\r\n";
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const auto& r = rules[i];
        const std::string p = "RULE" + std::to_string(i + 1) + "_";
        t += p + "Descr=Regel\r\n" + p + "Method=" + std::to_string(r.method) + "\r\n" + p +
             "StartVal=" + std::to_string(r.start) + "\r\n" + p + "Macro=" + r.macro + "\r\n" + p +
             "Dist=" + (r.dist ? "1" : "0") + "\r\n" + p + "Unique=" + (r.unique ? "1" : "0") + "\r\n" + p +
             "Syms=" + std::to_string(r.syms.size()) + "\r\n";
        for (std::size_t j = 0; j < r.syms.size(); ++j)
            t += p + "Sym" + std::to_string(j + 1) + "=" + r.syms[j] + "\r\n";
    }
    return t;
}

// Gives the engine the drawing name for a database file. That name is the front part of the unique
// handles, so it decides what the expectations below have to spell.
class Names : public objects::IDrawingListLink {
public:
    std::string logicalNameForDb(const std::string& dbFile) override {
        // A path without "IN-0002" counts as IN-0001, which is also the drawing openDrawing()
        // opens.
        return dbFile.find("IN-0002") != std::string::npos ? "IN-0002" : "IN-0001";
    }
};

// Symbols: 00100 boards, 00200 boxes, 00300 devices, 00900 a joint no rule covers.
const End U1{"U1", "00100"}, U2{"U2", "00100"}, A{"A", "00200"}, B{"B", "00200"}, C{"C", "00200"}, J{"J", "00900"},
    D{"D", "00300"}, E{"E", "00300"}, F{"F", "00300"};

// Board U1 feeds A, B and C in a row on line 0101 (B to C in two sections
// with its total row), the line goes on in drawing 2 through the joint J to
// the box D; U1 also feeds F on line 0103; U2 feeds E and also F.
std::vector<Row> projectCables() {
    // Row order matters to the tests: objects are listed at their first appearance and the first
    // of two feeding cables wins. F is reached from U1 on 0103 before U2 on 0202, so its line is
    // 0103 and its distribution point is U1.
    return {
        {"IN-0001", "0101", U1, A},
        {"IN-0001", "0101", A, B},
        {"IN-0001", "0101", B, C, false, "E"},
        {"IN-0001", "0101", B, C, false, "U"},
        {"IN-0001", "0101", B, C, true, "*"},
        {"", "0101", std::nullopt, std::nullopt},
        {"IN-0002", "0101", J, D},
        {"IN-0001", "0103", U1, F},
        {"IN-0001", "0201", U2, E},
        {"IN-0001", "0202", U2, F},
    };
}

class LabellingEngine : public OxmEnv {
protected:
    // Switches message boxes to the test driver, so a test queues the answers beforehand and reads
    // the shown boxes afterwards. The empty rule list gives each test a rules file with Rules=0
    // until it writes its own.
    void SetUp() override {
        OxmEnv::SetUp();
        drv::reset();
        drv::setActive(true);
        objects::setDrawingListLink(&names);
        setRules({});
    }
    // The engine goes first because it was built on raw pointers to the document and the building
    // tree. The link is taken back while the names member still exists, since only its address was
    // registered.
    void TearDown() override {
        engine.reset();
        doc.reset();
        objects::setDrawingListLink(nullptr);
        drv::reset();
        OxmEnv::TearDown();
    }

    void setRules(const std::vector<Rule>& rules, const std::string& indexProp = "0074") {
        testsupport::writeAll(master / "AUTOADR.INI", rulesText(rules, indexProp));
        // The rules file changes several times within one test; the cache is emptied so that the
        // next engine reads the new text.
        profile::clearCache();
    }
    // Tests call this repeatedly and expect just the rows of the latest call. The ASSERT macros
    // here, as in the other helpers, leave the helper and not the calling test.
    void writeCables(const std::vector<Row>& rows) {
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(CREATEOXKL(t, proj.string()));
        for (const auto& r : rows) {
            ASSERT_TRUE(t->appendBlank());
            EXPECT_TRUE(t->putLogical("KUM", r.kum));
            EXPECT_TRUE(t->putString("DWG", r.dwg));
            EXPECT_TRUE(t->putString("LINEOZ", r.line));
            EXPECT_TRUE(t->putString("VA", r.va));
            // An absent end leaves its memo unwritten, which together with the empty drawing name
            // makes the passage row.
            if (r.from) {
                EXPECT_TRUE(t->putMemo("VONOBJ", objectData(*r.from)));
            }
            if (r.to) {
                EXPECT_TRUE(t->putMemo("NACHOBJ", objectData(*r.to)));
            }
            ASSERT_TRUE(t->commit());
        }
        app::CLOSEDB(t.get());
    }
    // The current drawing with its settings record (G1 to G3).
    void openDrawing(bool withSettings = true) {
        doc = std::make_unique<objects::OXIDOC>(file("IN-0001"));
        ASSERT_EQ(doc->_XSIRC, 0);
        // Without this record the engine reports an error and has no rules, so tests of that case
        // pass false.
        if (withSettings)
            save(
                OXI::KOBJECTTYPESETTINGS,
                {{OXI::KPROPSETTINGSG1, "G-eins"}, {OXI::KPROPSETTINGSG2, "G-zwei"}, {OXI::KPROPSETTINGSG3, "G-drei"}});
    }
    // Stores one object record in the open drawing. The type and its property set are set up
    // before the values are assigned.
    void save(std::string_view type, const std::map<int, std::string>& props, bool active = true) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(type).SETUPPROPS();
        for (const auto& [id, value] : props) o.SETPROPVALUE(id, value);
        ASSERT_TRUE(doc->SAVEOBJECT(o, true));
        if (!active) {
            // The record just saved is looked up as the physically last one. Order 0 means record
            // order; under an index goBottom would land on the highest key, which may be another
            // object.
            doc->_XODB->setOrder(0);
            doc->_XODB->goBottom();
            // A shared table takes field changes only on a locked record, so the lock comes before
            // the put.
            ASSERT_TRUE(doc->_XODB->LOCKREC());
            EXPECT_TRUE(doc->_XODB->putLogical("ACTIVE", false));
            EXPECT_TRUE(doc->_XODB->commit());
        }
    }
    // Builds a fresh engine for system 3 with address property 0073, loads it and, unless gen is
    // false, numbers it. It uses EXPECT because ASSERT cannot return from a function with a
    // result, so it fits only runs that are meant to load.
    AUTOADR& run(bool dbMode, classification::OYOBS* structure = nullptr, bool gen = true) {
        if (!doc) openDrawing();
        // The assignment destroys the previous engine before INITDATA runs on the new one. That
        // releases a result table the old engine may still hold.
        engine = std::make_unique<AUTOADR>(3, doc.get(), "0073", structure, false, nullptr,
                                           AUTOADR::Sources{"", building.get()});
        EXPECT_EQ(engine->_XSIRC, 0);
        EXPECT_TRUE(engine->INITDATA(dbMode));
        // Tests of the loading alone stop here, with the list filled but no numbers or labels
        // assigned.
        if (gen) engine->GEN();
        return *engine;
    }
    // Finds an object by drawing name plus CAD handle, for instance "IN-0001" and "U1" as
    // "IN-0001U1". The pointer belongs to the engine's list and ends with the engine.
    objects::OXIOBJECT* object(const std::string& uniqueHandle) const {
        for (const auto& o : engine->objectList())
            if (labelInfo(*o)->_XCUNIQUEHANDLE == uniqueHandle) return o.get();
        return nullptr;
    }
    AUTOADROBJECTINFO& info(const std::string& uniqueHandle) const {
        auto* o = object(uniqueHandle);
        // Throwing makes a wrong handle fail the test with its name in the message, where a null
        // pointer would crash the whole test program.
        if (!o) throw std::runtime_error("not listed: " + uniqueHandle);
        return *labelInfo(*o);
    }
    // A distribution point is returned by its unique handle and "-" stands for none, so whole
    // parent maps can be compared as strings.
    std::string parentOf(const std::string& uniqueHandle) const {
        auto* p = info(uniqueHandle)._XOPARENT;
        return p ? labelInfo(*p)->_XCUNIQUEHANDLE : "-";
    }
    // Keeps the order of the engine's list, which is itself part of what the tests check.
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (const auto& o : engine->objectList()) out.push_back(labelInfo(*o)->_XCUNIQUEHANDLE);
        return out;
    }
    // "handle=number" of every listed object.
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (const auto& o : engine->objectList()) {
            const auto i = labelInfo(*o);
            // Besides running numbers this shows 0 for an object that got no number and -1 for one
            // whose label is fixed.
            out.push_back(i->_XCUNIQUEHANDLE + "=" + std::to_string(i->_XIADR));
        }
        return out;
    }
    // Fills the result table with earlier labels. CHECKLABELDB makes the table but not its index,
    // a state the index tests rely on.
    void writeLabelRows(const std::vector<std::pair<std::string, std::string>>& rows) {
        ASSERT_TRUE(CHECKLABELDB(proj.string()));
        dbf::Table t;
        // Exclusive opening fails while an engine holds the table, so an engine that has loaded in
        // drawing-database mode must be dropped before this is called.
        ASSERT_TRUE(t.open(oxlabelTable(proj.string()), dbf::Share::Exclusive));
        for (const auto& [rule, index] : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("LRULE", rule));
            EXPECT_TRUE(t.putString("LINDEX", index));
            EXPECT_TRUE(t.putString("LSTATUS", "1"));
            ASSERT_TRUE(t.commit());
        }
        t.close();
    }

    Names names;
    std::unique_ptr<objects::OXIDOC> doc;
    std::unique_ptr<AUTOADR> engine;
    // Declared last and therefore destroyed first, although the engine points to it. TearDown
    // resets the engine before the members go.
    std::unique_ptr<classification::OYOBS> building;
};

}  // namespace

// ---- loading from the cable run list

TEST_F(LabellingEngine, CableRunListGivesEachObjectOnceWithItsFirstLine) {
    // Boards and boxes are distribution points, boxes also unique, devices neither. Symbol 00900
    // is left out on purpose for the joint.
    setRules({{1, {"00100"}, 1, "", true}, {2, {"00200"}, 1, "", true, true}, {3, {"00300"}}});
    writeCables(projectCables());
    run(false, nullptr, false);
    // The joint is no rule's symbol and is not listed; the section rows are skipped.
    EXPECT_EQ(listed(), (std::vector<std::string>{"IN-0001U1", "IN-0001A", "IN-0001B", "IN-0001C", "IN-0002D",
                                                  "IN-0001F", "IN-0001U2", "IN-0001E"}));
    EXPECT_EQ(info("IN-0001U1")._XCLINEOZ, "0101");
    EXPECT_EQ(info("IN-0001F")._XCLINEOZ, "0103");
    EXPECT_EQ(info("IN-0002D")._XCDWG, "IN-0002");
    EXPECT_TRUE(info("IN-0001A")._XLDIST);
    EXPECT_TRUE(info("IN-0001A")._XLUNIQUE);
    EXPECT_FALSE(info("IN-0001E")._XLDIST);
    // The passage pair was closed by the joint; no pair is left open.
    for (const auto& p : engine->chainPairs()) EXPECT_TRUE(p.downstream);
}

// Searches upstream from each object to the nearest one whose rule has the distribution flag. From
// C the way leads over B and A to U1: with unique the two boxes are passed over as the same kind,
// without it B is taken at once.
TEST_F(LabellingEngine, DistributionPointsAlongTheChains) {
    struct Case {
        const char* name;
        bool unique;
        std::map<std::string, std::string> parents;
    };
    const Case cases[] = {
        {"unique: boxes of one kind share the board",
         true,
         {{"IN-0001U1", "-"},
          {"IN-0001A", "IN-0001U1"},
          {"IN-0001B", "IN-0001U1"},
          {"IN-0001C", "IN-0001U1"},
          // across the passage into drawing 2, through the joint no rule covers
          {"IN-0002D", "IN-0001C"},
          // downstream of two cables: the first in table order
          {"IN-0001F", "IN-0001U1"},
          {"IN-0001U2", "-"},
          {"IN-0001E", "IN-0001U2"}}},
        {"without unique: each box the next one's parent",
         false,
         {{"IN-0001U1", "-"},
          {"IN-0001A", "IN-0001U1"},
          {"IN-0001B", "IN-0001A"},
          {"IN-0001C", "IN-0001B"},
          {"IN-0002D", "IN-0001C"},
          {"IN-0001F", "IN-0001U1"},
          {"IN-0001U2", "-"},
          {"IN-0001E", "IN-0001U2"}}},
    };
    // The table is written once and serves both cases; only the rules differ, so a changed parent
    // comes from the unique flag alone.
    writeCables(projectCables());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRules({{1, {"00100"}, 1, "", true}, {2, {"00200"}, 1, "", true, c.unique}, {3, {"00300"}}});
        run(false, nullptr, false);
        std::map<std::string, std::string> parents;
        for (const auto& h : listed()) parents[h] = parentOf(h);
        EXPECT_EQ(parents, c.parents);
    }
}

TEST_F(LabellingEngine, ClosedChainEndsWithoutParent) {
    const End P{"P", "00300"}, Q{"Q", "00300"};
    // P and Q feed each other and are of one kind. With unique neither accepts the other, so the
    // search comes back to its start and has to end there without a parent instead of circling.
    setRules({{3, {"00300"}, 1, "", true, true}});
    writeCables({{"IN-0001", "0301", P, Q}, {"IN-0001", "0301", Q, P}});
    run(false, nullptr, false);
    EXPECT_EQ(parentOf("IN-0001P"), "-");
    EXPECT_EQ(parentOf("IN-0001Q"), "-");
}

TEST_F(LabellingEngine, RunListThatDoesNotOpenLoadsNothing) {
    setRules({{1, {"00100"}}});
    // No run list has been written, so the table is absent when INITDATA looks for it. The engine
    // is built by hand because run() expects the load to succeed.
    openDrawing();
    AUTOADR e(3, doc.get(), "0073", nullptr, false, nullptr, {});
    drv::queueAnswer(7);  // no retry
    EXPECT_FALSE(e.INITDATA(false));
    EXPECT_TRUE(e.objectList().empty());
    // Exactly one box: declining the retry ends the attempts.
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
}

TEST_F(LabellingEngine, WithoutSettingsRecordTheEngineHasNoRules) {
    setRules({{1, {"00100"}}});
    // The cables exist and contain boards, so the empty list at the end comes from the missing
    // rules and not from missing data.
    writeCables(projectCables());
    openDrawing(false);
    // Queued before the engine is built, since the constructor already shows the box.
    drv::queueAnswer(1);
    AUTOADR e(3, doc.get(), "0073", nullptr, false, nullptr, {});
    EXPECT_EQ(e._XSIRC, -1);
    EXPECT_TRUE(e.rules().empty());
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].text.find("Kann CAD-Voreinstellungen nicht finden."), std::string::npos);
    // Loading still succeeds after the failed setup; with no rules there is nothing to list and
    // GEN has nothing to number.
    ASSERT_TRUE(e.INITDATA(false));
    e.GEN();
    EXPECT_TRUE(e.objectList().empty());
}

TEST_F(LabellingEngine, RulesOfTheOtherKindComeFromItsOwnFile) {
    setRules({{1, {"00100"}}});
    // The count alone makes two rules, even though no RULE entries follow it.
    testsupport::writeAll(master / "AUTOAOK.INI", "[SUBSYSTEM]\r\nAdrIndexProp=0082\r\n[OSYSTEM3]\r\nRules=2\r\n");
    openDrawing();
    AUTOADR adr(3, doc.get(), "0073", nullptr, false, nullptr, {});
    // The fifth argument selects the rules file: false reads AUTOADR.INI, true reads AUTOAOK.INI.
    // The index property comes from the same file, hence 0074 against 0082.
    AUTOADR aok(3, doc.get(), "0082", nullptr, true, nullptr, {});
    EXPECT_EQ(adr.rules().size(), 1u);
    EXPECT_EQ(adr.indexProperty(), "0074");
    EXPECT_EQ(aok.rules().size(), 2u);
    EXPECT_EQ(aok.indexProperty(), "0082");
    // The file has no section for system 4, which yields an empty rule list.
    AUTOADR other(4, doc.get(), "0073", nullptr, false, nullptr, {});
    EXPECT_TRUE(other.rules().empty());
}

// ---- loading from the drawing's object table

TEST_F(LabellingEngine, DrawingDatabaseTakesActiveSymbolsAndExternalObjects) {
    setRules({{1, {"00200"}}});
    openDrawing();
    // Saved in scrambled order to show the sorting. Of these records 1B falls out as fixed, 1C for
    // its empty symbol, 1E as inactive and 3A for its type; 1A, 1D and 2A remain. The value "0" in
    // property 401 counts as not fixed.
    save(OXI::KOBJECTTYPEEXTOBJ, {{2, "2A"}, {3, "00300"}});
    save(OXI::KOBJECTTYPESYM, {{2, "1B"}, {3, "00200"}, {401, "1"}});
    save(OXI::KOBJECTTYPESYM, {{2, "1A"}, {3, "00200"}, {401, "0"}});
    save(OXI::KOBJECTTYPESYM, {{2, "1C"}, {3, ""}});
    save(OXI::KOBJECTTYPESYM, {{2, "1D"}, {3, "00999"}});
    save(OXI::KOBJECTTYPESYM, {{2, "1E"}, {3, "00200"}}, false);
    save(OXI::KOBJECTTYPETR, {{2, "3A"}, {3, "00200"}});
    run(true);
    // Symbols before external objects, each kind in the order of its handles;
    // a symbol no rule covers is listed but not numbered.
    EXPECT_EQ(numbers(), (std::vector<std::string>{"IN-00011A=1", "IN-00011D=0", "IN-00012A=0"}));
    // There are no cables to follow in this mode, so no distribution point is found.
    EXPECT_EQ(parentOf("IN-00011A"), "-");
}

TEST_F(LabellingEngine, ResultTableIsCreatedAsOemTableWithItsIndex) {
    setRules({{1, {"00200"}}});
    run(true);
    const std::string table = oxlabelTable(proj.string());
    ASSERT_TRUE(stdfs::exists(table));
    EXPECT_TRUE(stdfs::exists(oxlabelIndex(proj.string())));
    // Reads the table with an independent DBF reader, so an error shared by the program's own
    // writing and reading code cannot hide.
    const std::string out = readback::python(
                                "import sys, dbfread\n"
                                "t = dbfread.DBF(sys.argv[1])\n"
                                "print(t.header.language_driver, ' '.join('%s:%s%d' % (f.name, f.type, "
                                "f.length) for f in t.fields))",
                                {table})
                                .out;
    // The widths set the limits tested further down: three places for the rule number, five for
    // the running number and thirty for the label.
    EXPECT_EQ(out, std::to_string(dbf::languageByte(dbf::CodePage::CP850)) +
                       " LRULE:C3 LINDEX:C5 LSTATUS:C1 LVALUE:C30 CADDWG:C8 CADHANDLE:C10 OZ_SYM:C20\n");
    // The program's own switch is left as it was.
    EXPECT_TRUE(dbf::ansi());
}

TEST_F(LabellingEngine, MissingIndexIsRebuiltAndTheTableClosesWithTheEngine) {
    setRules({{1, {"00200"}}});
    // The highest number stands in the middle on purpose. Continuing from the last record would
    // give 8; the expected 13 shows that the greatest stored number, 12, is used.
    writeLabelRows({{"001", "00003"}, {"001", "00012"}, {"001", "00007"}});
    ASSERT_FALSE(stdfs::exists(oxlabelIndex(proj.string())));
    openDrawing();
    save(OXI::KOBJECTTYPESYM, {{2, "1A"}, {3, "00200"}});
    run(true);
    EXPECT_TRUE(stdfs::exists(oxlabelIndex(proj.string())));
    EXPECT_EQ(numbers(), (std::vector<std::string>{"IN-00011A=13"}));
    dbf::Table t;
    // The exclusive opening must fail while the engine lives, and the same call must succeed once
    // it is gone.
    EXPECT_FALSE(t.open(oxlabelTable(proj.string()), dbf::Share::Exclusive));
    // Dropped without DESTROY, as a failed run is.
    engine.reset();
    EXPECT_TRUE(t.open(oxlabelTable(proj.string()), dbf::Share::Exclusive));
}

// Rebuilding the missing index packs nothing: a row deleted in the table
// keeps its place, so every other row keeps its record number.
TEST_F(LabellingEngine, RebuildingTheMissingIndexKeepsDeletedRows) {
    setRules({{1, {"00200"}}});
    writeLabelRows({{"001", "00003"}, {"001", "00012"}});
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(oxlabelTable(proj.string()), dbf::Share::Exclusive));
        // Deleting only marks the record, and the record has to be locked first. The chain stops
        // at the first step that fails.
        ASSERT_TRUE(t.goTo(1) && t.rlock() && t.deleteRecord() && t.commit());
    }
    ASSERT_FALSE(stdfs::exists(oxlabelIndex(proj.string())));
    openDrawing();
    save(OXI::KOBJECTTYPESYM, {{2, "1A"}, {3, "00200"}});
    run(true);
    EXPECT_TRUE(stdfs::exists(oxlabelIndex(proj.string())));
    engine.reset();
    dbf::Table t;
    ASSERT_TRUE(t.open(oxlabelTable(proj.string()), dbf::Share::Shared));
    // Addressed by record number: had the rebuild packed the table, record 1 would now hold 00012
    // and goTo(2) would find nothing.
    ASSERT_TRUE(t.goTo(1));
    EXPECT_TRUE(t.deleted());
    EXPECT_EQ(t.getString("LINDEX", true), "00003");
    ASSERT_TRUE(t.goTo(2));
    EXPECT_EQ(t.getString("LINDEX", true), "00012");
}

TEST_F(LabellingEngine, ResultTableThatCannotBeMadeFailsTheLoad) {
    setRules({{1, {"00200"}}});
    openDrawing();
    save(OXI::KOBJECTTYPESYM, {{2, "1A"}, {3, "00200"}});
    // A folder stands where the table goes.
    stdfs::create_directories(oxlabelTable(proj.string()));
    // Built directly, as run() would report the intended failure of INITDATA as an error.
    engine = std::make_unique<AUTOADR>(3, doc.get(), "0073", nullptr, false, nullptr, AUTOADR::Sources{});
    for (int i = 0; i < 3; ++i) drv::queueAnswer(7);
    EXPECT_FALSE(engine->INITDATA(true));
    EXPECT_TRUE(engine->objectList().empty());
}

// ---- numbering

namespace {

// One run over a chain of cables, or (with records) over the drawing's object
// table with the stored result rows; the numbers of all listed objects and
// the labels of some.
struct NumberingCase {
    const char* name;
    std::vector<Rule> rules;
    std::vector<Row> cables;
    // One entry per listed object in list order, so an object that is missing or listed too often
    // fails the case as well.
    std::vector<std::string> expected;
    std::map<std::string, std::string> labels{};
    // The rule each of these objects records as the one that numbered it.
    std::map<std::string, long> numberedBy{};
    // A case with records runs in drawing-database mode and ignores its cables.
    std::vector<End> records{};
    // Pairs of rule number and running number already in the result table before the run.
    std::vector<std::pair<std::string, std::string>> stored{};
};

// A box whose label is fixed: it keeps "K-06" and blocks number 6 for the others.
const End Fix6{"X", "00200", {{401, "1"}, {74, "6"}, {73, "K-06"}}};
// Property 301 sorts these into groups: M1 and M3 share "Nord", M2 stands alone, and M4 has no
// value and counts in a group of its own. Bx has the same handle as B but a second symbol, so that
// two rules can cover it.
const End M1{"M1", "00300", {{301, "Nord"}}}, M2{"M2", "00300", {{301, "Süd"}}}, M3{"M3", "00300", {{301, "Nord"}}},
    M4{"M4", "00300"}, Bx{"B", "00201"};

}  // namespace

// Each scope is checked by its numbers. In the L1 case with start 3, M1 and M3 share "Nord" and
// get 3 and 4, while M2 and M4 each begin at 3. In the fixed-label case with start 5, A gets 5, X
// holds 6, and B and C move on to 7 and 8.
TEST_F(LabellingEngine, NumberingInTheScopes) {
    // Gives the branch case its distribution points: D, E and M1 hang on U1 and count 1, 2, 3, F
    // starts again at 1 under U2, and M4 behind the joint has no board and counts from 1 among the
    // rest.
    const Rule boards{1, {"00100"}, 1, "", true};
    // Rules run in file order. In the case with two rules for B, rule 1 gives A, B and C the
    // numbers 1, 2, 3, then rule 2 renumbers B to 1 and number 2 stays a gap. In the
    // drawing-database case rule 1 continues from 12 to 13 and 14, while rule 2 has no stored rows
    // and begins at 1 despite its start value 5.
    const NumberingCase cases[] = {
        {"start 5",
         {boards, {1, {"00200"}, 5}},
         {{"IN-0001", "1", U1, A}, {"IN-0001", "1", A, B}, {"IN-0001", "1", B, C}},
         {"IN-0001U1=1", "IN-0001A=5", "IN-0001B=6", "IN-0001C=7"}},
        {"start 0 counts as 1",
         {boards, {1, {"00200"}, 0}},
         {{"IN-0001", "1", U1, A}, {"IN-0001", "1", A, B}},
         {"IN-0001U1=1", "IN-0001A=1", "IN-0001B=2"}},
        {"a fixed label reserves its number and keeps its label",
         {boards, {1, {"00200"}, 5, "N($N)"}},
         {{"IN-0001", "1", U1, A}, {"IN-0001", "1", A, Fix6}, {"IN-0001", "1", Fix6, B}, {"IN-0001", "1", B, C}},
         {"IN-0001U1=1", "IN-0001A=5", "IN-0001X=-1", "IN-0001B=7", "IN-0001C=8"},
         {{"IN-0001X", "K-06"}, {"IN-0001B", "N7"}}},
        {"line scope, objects without line together",
         {{3, {"00300"}, 1}},
         {{"IN-0001", "L1", U1, M1},
          {"IN-0001", "L2", U1, M2},
          {"IN-0001", "L1", M1, M3},
          {"IN-0001", "", U2, M4},
          {"IN-0001", "", U2, E}},
         {"IN-0001M1=1", "IN-0001M2=1", "IN-0001M3=2", "IN-0001M4=1", "IN-0001E=2"}},
        {"L1 scope",
         {{4, {"00300"}, 3}},
         {{"IN-0001", "L1", U1, M1}, {"IN-0001", "L1", M1, M2}, {"IN-0001", "L1", M2, M3}, {"IN-0001", "L1", M3, M4}},
         {"IN-0001M1=3", "IN-0001M2=3", "IN-0001M3=4", "IN-0001M4=3"}},
        {"branch scope per distribution point, NONE for the rest",
         {boards, {2, {"00300"}, 1}},
         {{"IN-0001", "1", U1, D},
          {"IN-0001", "1", D, E},
          {"IN-0001", "2", U2, F},
          {"IN-0001", "1", E, M1},
          {"IN-0001", "3", J, M4}},
         {"IN-0001U1=1", "IN-0001D=1", "IN-0001E=2", "IN-0001U2=2", "IN-0001F=1", "IN-0001M1=3", "IN-0001M4=1"}},
        {"drawing scope counts the current drawing only",
         {{5, {"00200"}, 1}},
         {{"IN-0002", "1", U1, A}, {"IN-0001", "1", U1, B}, {"IN-0001", "1", B, C}},
         {"IN-0002A=0", "IN-0001B=1", "IN-0001C=2"}},
        {"method 0 numbers nothing",
         {{0, {"00200"}, 4, "M($N)"}},
         {{"IN-0001", "1", U1, A}},
         {"IN-0001A=0"},
         {{"IN-0001A", "M0"}}},
        {"the later rule's number and label win",
         // Rule 1 covers A, B and C (B through a second symbol), rule 2 only B.
         {{1, {"00200", "00201"}, 1, "R1-($N)"}, {1, {"00201"}, 1, "R2-($N)"}},
         {{"IN-0001", "1", U1, A}, {"IN-0001", "1", A, Bx}, {"IN-0001", "1", Bx, C}},
         {"IN-0001A=1", "IN-0001B=1", "IN-0001C=3"},
         {{"IN-0001A", "R1-1"}, {"IN-0001B", "R2-1"}, {"IN-0001C", "R1-3"}},
         {{"IN-0001A", 1}, {"IN-0001B", 2}, {"IN-0001C", 1}}},
        {"drawing database: after the stored rows; methods 2 and 3 number nothing",
         {{1, {"00200"}, 5}, {1, {"00300"}, 5}, {2, {"00400"}, 1}, {3, {"00500"}, 1, "N($N)"}},
         {},
         {"IN-00011A=13", "IN-00011B=1", "IN-00011C=14", "IN-00011D=0", "IN-00011E=0"},
         {{"IN-00011E", "N0"}},
         {{"IN-00011A", 1}, {"IN-00011B", 2}, {"IN-00011E", 0}},
         {{"1A", "00200"}, {"1B", "00300"}, {"1C", "00200"}, {"1D", "00400"}, {"1E", "00500"}},
         {{"001", "00003"}, {"001", "00012"}, {"003", "00002"}, {"010", "00099"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRules(c.rules);
        const bool dbMode = !c.records.empty();
        if (dbMode) {
            // The engine is dropped before the document it points to, and both before the files
            // are deleted, because an engine may still hold the result table.
            engine.reset();
            doc.reset();
            std::error_code ec;
            // Rows or an index left from an earlier case would shift the numbers. The error code
            // overload keeps a file that does not exist from throwing.
            stdfs::remove(oxlabelTable(proj.string()), ec);
            stdfs::remove(oxlabelIndex(proj.string()), ec);
            writeLabelRows(c.stored);
            openDrawing();
            for (const auto& r : c.records) save(OXI::KOBJECTTYPESYM, {{2, r.handle}, {3, r.symbol}});
        } else {
            writeCables(c.cables);
        }
        run(dbMode);
        EXPECT_EQ(numbers(), c.expected);
        for (const auto& [handle, label] : c.labels) EXPECT_EQ(info(handle)._XCADR, label) << handle;
        // Rules count from 1 here; 0 means that no rule numbered the object, as with 1E under
        // method 3.
        for (const auto& [handle, rule] : c.numberedBy) EXPECT_EQ(info(handle)._XIRULE, rule) << handle;
    }
}

// ---- labels

namespace {

struct MacroCase {
    const char* name;
    std::string macro;
    // The tested object is the only one its rule covers, so this start value is also its number.
    long start = 1;
    int method = 1;
    std::string expected;
    // The board's label is fixed with this index value (nullopt: not fixed).
    std::optional<std::string> boardIndex = std::nullopt;
    // False runs the engine without a structure tree; the line macros then expand to nothing.
    bool structure = true;
    // The macro labels the board (no distribution point) instead of the box.
    bool onBoard = false;
};

}  // namespace

// Runs one macro per case on a box fed by one board. An unclosed expression uses up five
// characters: of "($N2XYZ" the part "($N2X" becomes 07 and "YZ" stays as text. Padding never
// shortens, so 1234 in three places remains 1234.
TEST_F(LabellingEngine, LabelMacros) {
    // In the line macros the digit selects a level of 010203: level 1 is item 01, level 2 is 0102,
    // and 0 is the line's own item with shortcut K3. A digit beyond the available values, as in
    // ($G4) or ($P4), leaves an empty text.
    const MacroCase cases[] = {
        {"padded number", "E-($N3)", 7, 1, "E-007"},
        {"plain number", "($N)", 7, 1, "7"},
        {"plain number with 0", "($N0)", 7, 1, "7"},
        {"a longer number is not cut", "($N3)", 1234, 1, "1234"},
        {"a repeated expression", "($N3)/($N3)", 7, 1, "007/007"},
        {"unknown type and parameter out of range vanish", "a($X1)b($L4)c($n2)", 7, 1, "abc"},
        {"an unclosed expression takes five characters", "E-($N2XYZ", 7, 1, "E-07YZ"},
        {"parent number and label", "($V3) ($A0)", 7, 1, "001 UV1"},
        {"parent and own local variables", "($P1)/($L1)/($L2)/($P4)", 7, 1, "Nord/Ost/Eins/"},
        {"global variables", "($G1)-($G3)-($G4)", 7, 1, "G-eins-G-drei-"},
        {"board designation", "($U1)", 7, 1, "UV 1"},
        {"line items", "($S1)|($D1)|($M1)|($S0)|($D2)", 7, 1, "V1|Verteiler 1|=V1|K3|Abgang"},
        {"no structure tree", "[($S1)|($D1)|($M1)]", 7, 1, "[||]", std::nullopt, false},
        {"room and zones", "($R0)/($Z2)/($Z1)/($Z6)", 7, 0, "Raum 1/Brandabschnitt A//"},
        {"method 0 with the room", "($R0)-($N)", 7, 0, "Raum 1-0"},
        {"without parent", "($A0)-($N2)", 1, 1, "-01", std::nullopt, true, true},
        {"fixed parent: its reserved number", "($V2)|($A0)", 7, 1, "04|K-UV", "4"},
        {"fixed parent without reserved number", "($V2)|($A0)", 7, 1, "|K-UV", ""},
    };
    // Building 01 with room 010101; zone 02.
    {
        // Both systems use the mask 112233, two digits for each of three levels. So 010101 lies
        // below 0101, which lies below 01.
        testsupport::writeAll(master / "SYS.INI",
                              "[OSYSTEMDEF]\r\nHowMany=2\r\n"
                              "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\n"
                              "[OSYSTEM2]\r\nOZ=016\r\nLevels=3\r\nOZMask=112233\r\n");
        profile::clearCache();
    }
    classification::OYOSYSTEMS systems((master / "SYS.INI").string());
    auto bsys = systems.GETOSYSTEMBYINDEX(1);
    auto csys = systems.GETOSYSTEMBYINDEX(2);
    // Both systems are used to build the trees below, so the test stops here if SYS.INI did not
    // yield them.
    ASSERT_TRUE(bsys && csys);
    building = std::make_unique<classification::OYOBS>(std::string(), bsys, false, true);
    for (const auto& [oz, descr] : std::vector<std::pair<std::string, std::string>>{
             {"01", "Bürohaus"}, {"0101", "Erdgeschoss"}, {"010101", "Raum 1"}, {"02", "Brandabschnitt A"}})
        ASSERT_TRUE(building->INSERTOB(std::make_shared<classification::OYOB>(bsys, "001" + oz, descr), true, false));
    classification::OYOBS structure(std::string(), csys, false, true);
    struct Item {
        const char* oz;
        const char* descr;
        const char* shortcut;
        const char* macro;
    };
    // The first shortcut "V1;X1;X2" holds several entries, and the expected ($S1) is just "V1",
    // the part before the first semicolon.
    for (const Item& i : {Item{"01", "Verteiler 1", "V1;X1;X2", "=V1"}, Item{"0102", "Abgang", "A2", "=A2"},
                          Item{"010203", "Kreis 3", "K3", "=K3"}})
        ASSERT_TRUE(structure.INSERTOB(
            std::make_shared<classification::OYOB>(csys, std::string("016") + i.oz, i.descr, i.shortcut, i.macro), true,
            false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the next line may add the fixed label's properties and
        // they must not carry over.
        End board{"U1", "00100", {{50, "UV 1"}, {301, "Nord"}}};
        // With index "4" the macro ($V2) shows the reserved number as 04; with an empty index it
        // shows nothing, not 00. The label "K-UV" is used in both cases.
        if (c.boardIndex) board.props.insert({{401, "1"}, {74, *c.boardIndex}, {73, "K-UV"}});
        // Property 8 names the room and 345 the zone 02, both present in the building tree.
        // Property 344 names zone 09, which the tree lacks, so ($Z1) comes out empty.
        const End box{
            "A", "00200", {{50, "UV 1"}, {301, "Ost"}, {302, "Eins"}, {8, "010101"}, {345, "02"}, {344, "09"}}};
        writeCables({{"IN-0001", "010203", board, box}});
        // For a case on the board the tested rule replaces the board rule and takes over its
        // distribution flag; the board then has no parent, and ($A0) is empty.
        const Rule tested{c.method, {c.onBoard ? "00100" : "00200"}, c.start, c.macro, c.onBoard};
        if (c.onBoard)
            setRules({tested});
        else
            setRules({{1, {"00100"}, 1, "UV($N)", true}, tested});
        run(false, c.structure ? &structure : nullptr);
        EXPECT_EQ(info(c.onBoard ? "IN-0001U1" : "IN-0001A")._XCADR, c.expected);
    }
}

TEST_F(LabellingEngine, OnlyObjectsOfTheCurrentDrawingGetLabels) {
    // Objects of the other drawing take part in the count but get no label. A, B and C get 1, 2
    // and 3, so C reads "UV1.3" and the gap belongs to B in drawing 2. A is no distribution point,
    // so C's parent is U1.
    setRules({{1, {"00100"}, 1, "UV($N)", true}, {1, {"00200"}, 1, "($A0).($N)"}});
    writeCables({{"IN-0001", "1", U1, A}, {"IN-0002", "1", U2, B}, {"IN-0001", "1", A, C}});
    run(false);
    EXPECT_EQ(info("IN-0001A")._XCADR, "UV1.1");
    EXPECT_EQ(info("IN-0002B")._XIADR, 2);
    EXPECT_EQ(info("IN-0002B")._XCADR, "");
    EXPECT_EQ(info("IN-0002U2")._XCADR, "");
    EXPECT_EQ(info("IN-0001C")._XCADR, "UV1.3");
}

// ---- write-back, result rows and the batch run

namespace {

struct LabelRowSeen {
    std::string rule, index, status, value, dwg, handle, symbol;
    // Compares all seven fields, so one expectation checks a whole row.
    bool operator==(const LabelRowSeen&) const = default;
};

std::vector<LabelRowSeen> labelRowsOf(const std::string& table) {
    std::vector<LabelRowSeen> out;
    dbf::Table t;
    // A table that cannot be opened gives the same empty result as a table without rows.
    if (!t.open(table, dbf::Share::Shared)) return out;
    // No index is selected here, so the rows come in record order and new labels stand after the
    // stored ones.
    for (t.goTop(); !t.eof(); t.skip()) {
        out.push_back({t.getString("LRULE", true), t.getString("LINDEX", true), t.getString("LSTATUS", true),
                       t.getString("LVALUE", true), t.getString("CADDWG", true), t.getString("CADHANDLE", true),
                       t.getString("OZ_SYM", true)});
    }
    return out;
}

}  // namespace

class LabellingWriteBack : public LabellingEngine {
protected:
    std::string cadFile() const { return (temp / objects::OXIDATAIPC::FILE_CAD).string(); }
    std::string cadText() const { return stdfs::exists(cadFile()) ? testsupport::readAll(cadFile()) : "<none>"; }
    std::vector<LabelRowSeen> labelRows() const { return labelRowsOf(oxlabelTable(proj.string())); }
    // A property of the record of this CAD handle in the drawing's object table, "-" for no record.
    std::string stored(const std::string& handle, int prop) const {
        // Uses the fixture's open document if there is one and otherwise opens the drawing for
        // this one lookup, as after a batch run.
        std::unique_ptr<objects::OXIDOC> own;
        if (!doc) own = std::make_unique<objects::OXIDOC>(file("IN-0001"));
        objects::OXIDOC& d = doc ? *doc : *own;
        auto& db = *d._XODB;
        for (db.goTop(); !db.eof(); db.skip()) {
            objects::OXIOBJECTRAW o;
            o.READFROMDB(d);
            // The stored handle is trimmed before the comparison, and the first matching record
            // decides.
            if (common::trimSpaces(o.GETPROPVALUE(OXI::KPROPCADHANDLE)) == handle) return o.GETPROPVALUE(prop);
        }
        return "-";
    }
    // Opens the drawing on first use, with its settings record, then adds one symbol record per
    // handle.
    void symbols(const std::vector<std::string>& handles, const std::string& symbol = "00200") {
        if (!doc) openDrawing();
        for (const auto& h : handles) save(OXI::KOBJECTTYPESYM, {{2, h}, {3, symbol}});
    }
};

TEST_F(LabellingWriteBack, DrawingDatabaseRunContinuesAfterTheStoredRows) {
    setRules({{1, {"00200"}, 1, "L-($N3)"}});
    // The highest stored number is 12, so the three symbols get 13, 14 and 15 and the table grows
    // from two rows to five.
    writeLabelRows({{"001", "00003"}, {"001", "00012"}});
    symbols({"1A", "1B", "1C"});
    run(true);
    ASSERT_TRUE(engine->WRITERESULTS());
    const auto rows = labelRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2], (LabelRowSeen{"001", "00013", "1", "L-013", "IN-0001", "1A", "00200"}));
    EXPECT_EQ(rows[3].index, "00014");
    EXPECT_EQ(rows[4], (LabelRowSeen{"001", "00015", "1", "L-015", "IN-0001", "1C", "00200"}));
    for (const char* h : {"1A", "1B", "1C"}) EXPECT_EQ(stored(h, OXI::KPROPLABELSTATUS), "1") << h;
    EXPECT_EQ(stored("1B", 73), "L-014");
    const std::string cad = cadText();
    EXPECT_NE(cad.find("L-013"), std::string::npos);
    EXPECT_NE(cad.find("L-015"), std::string::npos);
    // The written labels are fixed: a second run takes none of them.
    engine.reset();
    run(true);
    EXPECT_TRUE(listed().empty());
    ASSERT_TRUE(engine->WRITERESULTS());
    EXPECT_EQ(labelRows().size(), 5u);
}

TEST_F(LabellingWriteBack, IndexPropertyWithoutLeadingZeros) {
    setRules({{1, {"00200"}, 1, "L-($N3)"}});
    writeLabelRows({{"001", "00006"}});
    symbols({"1A"});
    run(true);
    ASSERT_TRUE(engine->WRITERESULTS());
    // The same number has two forms: "7" in the object's property, "00007" in the row, filled to
    // the five places of the field.
    EXPECT_EQ(stored("1A", 74), "7");
    ASSERT_EQ(labelRows().size(), 2u);
    EXPECT_EQ(labelRows()[1].index, "00007");
}

TEST_F(LabellingWriteBack, NoCoveredSymbolWritesNothingAndSucceeds) {
    setRules({{1, {"00300"}, 1, "L-($N3)"}});
    symbols({"1A", "1B"});
    run(true);
    // Uncovered symbols are listed but get no number, so there is nothing to write. The run still
    // succeeds and leaves an empty CAD file, not a missing one.
    ASSERT_TRUE(engine->WRITERESULTS());
    EXPECT_TRUE(labelRows().empty());
    EXPECT_EQ(cadText(), "");
    EXPECT_EQ(stored("1A", OXI::KPROPLABELSTATUS), "");
}

TEST_F(LabellingWriteBack, LongLabelWholeInTheObjectCutInTheRow) {
    const std::string text32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // The label has 32 letters and digits plus "001", 35 characters in all. The object keeps them
    // whole; the row holds the first 30 and so loses the number.
    setRules({{1, {"00200"}, 1, text32 + "($N3)"}});
    symbols({"1A"});
    run(true);
    ASSERT_TRUE(engine->WRITERESULTS());
    EXPECT_EQ(stored("1A", 73), text32 + "001");
    ASSERT_EQ(labelRows().size(), 1u);
    EXPECT_EQ(labelRows()[0].value, text32.substr(0, 30));
}

TEST_F(LabellingWriteBack, WithoutAddressPropertyNothingIsWritten) {
    setRules({{1, {"00200"}, 1, "L-($N3)"}});
    symbols({"1A"});
    // The empty third argument is the missing address property. INITDATA and GEN work without it,
    // and WRITERESULTS is the step that refuses, with no error text.
    engine = std::make_unique<AUTOADR>(3, doc.get(), "", nullptr, false, nullptr, AUTOADR::Sources{});
    ASSERT_TRUE(engine->INITDATA(true));
    engine->GEN();
    EXPECT_FALSE(engine->WRITERESULTS());
    EXPECT_EQ(engine->WRITEERROR(), "");
    EXPECT_TRUE(labelRows().empty());
    EXPECT_EQ(cadText(), "<none>");
}

TEST_F(LabellingWriteBack, CableRunRunWritesOnlyTheCurrentDrawing) {
    setRules({{1, {"00200"}, 1, "L-($N3)"}});
    const End K{"K", "00200"};
    const End Q{"Q", "00200"};
    // A and B in the current drawing, C and K in drawing 2, Q in drawing 3.
    writeCables({{"IN-0001", "1", A, B}, {"IN-0002", "1", C, K}, {"IN-0003", "1", Q, D}});
    run(false);
    ASSERT_TRUE(engine->WRITERESULTS());
    const std::string cad = cadText();
    EXPECT_NE(cad.find("L-001"), std::string::npos);
    EXPECT_NE(cad.find("L-002"), std::string::npos);
    EXPECT_EQ(cad.find("L-003"), std::string::npos);
    EXPECT_EQ(cad.find("L-005"), std::string::npos);
    // A had no record in this drawing before the run, so writing the result has to create one. For
    // C and Q no record may appear.
    EXPECT_EQ(stored("A", 73), "L-001");
    EXPECT_EQ(stored("C", 73), "-");
    EXPECT_EQ(stored("Q", 73), "-");
    // No result rows and no label status outside the drawing-database mode.
    EXPECT_TRUE(labelRows().empty());
    EXPECT_EQ(stored("A", OXI::KPROPLABELSTATUS), "");
}

// A number the result table cannot hold is refused before anything is
// written; a cable-run run keeps no rows and labels such a number.
TEST_F(LabellingWriteBack, NumberAbove99999RefusedInTheDrawingDatabaseMode) {
    setRules({{1, {"00200"}, 1, "L-($N)"}});
    // 1A would get 99999, which still fits, and 1B 100000, which does not. One number over the
    // limit refuses the whole run, so 1A stays unlabelled too.
    writeLabelRows({{"001", "99998"}});
    symbols({"1A", "1B"});
    run(true);
    EXPECT_FALSE(engine->WRITERESULTS());
    EXPECT_EQ(engine->WRITEERROR(), "Laufende Nummer zu groß (max. 99999).");
    EXPECT_EQ(labelRows().size(), 1u);
    EXPECT_EQ(stored("1A", 73), "");
    EXPECT_EQ(stored("1A", OXI::KPROPLABELSTATUS), "");
    EXPECT_EQ(cadText(), "<none>");

    engine.reset();
    // In a run over the cable list the start value applies, so a single rule reaches six digits at
    // once.
    setRules({{1, {"00200"}, 100000, "L-($N)"}});
    writeCables({{"IN-0001", "1", A, B}});
    run(false);
    ASSERT_TRUE(engine->WRITERESULTS());
    EXPECT_EQ(stored("A", 73), "L-100000");
    EXPECT_EQ(stored("A", 74), "100000");
}

// The result table holds rule numbers up to 999: the 999th rule's labels
// are written under it, the 1000th rule's refused before anything is written.
TEST_F(LabellingWriteBack, RuleNumberAbove999RefusedInTheDrawingDatabaseMode) {
    symbols({"1A"});
    // The refused run comes first because it leaves 1A untouched. In the other order 1A would
    // already have a fixed label and the second run would not list it.
    for (const int rules : {1000, 999}) {
        SCOPED_TRACE(rules);
        engine.reset();
        // The fillers cover a symbol the drawing does not contain, so just the last rule finds an
        // object and its position is the number written to the row.
        std::vector<Rule> list(static_cast<std::size_t>(rules), Rule{1, {"00900"}, 1, "J-($N)"});
        list.back() = Rule{1, {"00200"}, 1, "L-($N)"};
        setRules(list);
        run(true);
        const bool ok = engine->WRITERESULTS();
        EXPECT_EQ(ok, rules == 999);
        if (ok) {
            ASSERT_EQ(labelRows().size(), 1u);
            EXPECT_EQ(labelRows()[0].rule, "999");
            EXPECT_EQ(stored("1A", 73), "L-1");
        } else {
            EXPECT_EQ(engine->WRITEERROR(), "Regelnummer zu groß (max. 999).");
            EXPECT_TRUE(labelRows().empty());
            EXPECT_EQ(stored("1A", 73), "");
        }
    }
}

// Two workstations never continue from the same stored number: the run
// holds the result table until its rows are written.
TEST_F(LabellingWriteBack, SecondRunMeetsTheLockAndLoadsNothing) {
    setRules({{1, {"00200"}, 1, "L-($N3)"}});
    symbols({"1A"});
    // A first run has made the table and its index.
    run(true, nullptr, false);
    // The dropped engine gives up the result table, so that the child below can lock it.
    engine.reset();
    static dbf::Table held;
    const std::string table = oxlabelTable(proj.string());
    {
        // The child answers 'L' when it has opened and locked the table and 'x' when either step
        // failed.
        testsupport::HoldingChild child([&] { return held.open(table) && held.flock() ? 'L' : 'x'; });
        ASSERT_EQ(child.answer(), 'L');
        engine = std::make_unique<AUTOADR>(3, doc.get(), "0073", nullptr, false, nullptr, AUTOADR::Sources{});
        // Declines the retry; the engine then gives up the load while the child still holds the
        // lock.
        drv::queueAnswer(gui::IDNO);
        EXPECT_FALSE(engine->INITDATA(true));
        ASSERT_EQ(drv::shownBoxes().size(), 1u);
        EXPECT_NE(drv::shownBoxes()[0].text.find("z.Z. gesperrt."), std::string::npos) << drv::shownBoxes()[0].text;
        EXPECT_TRUE(engine->objectList().empty());
    }
    // While this run holds the table, another one cannot take it.
    ASSERT_TRUE(engine->INITDATA(true));
    testsupport::HoldingChild other([&] { return held.open(table) && held.flock() ? 'L' : 'x'; });
    EXPECT_EQ(other.answer(), 'x');
    other.release();
    engine->GEN();
    // Writing the rows ends the hold on the table: the next child gets the lock although the
    // engine still exists.
    ASSERT_TRUE(engine->WRITERESULTS());
    testsupport::HoldingChild after([&] { return held.open(table) && held.flock() ? 'L' : 'x'; });
    EXPECT_EQ(after.answer(), 'L');
}

// ---- the batch run of the CAD side

class LabellingBatch : public LabellingWriteBack {
protected:
    // The manager is taken out of its global place before it is destroyed, so that no pointer to a
    // dead object remains, and the base fixture cleans up last.
    void TearDown() override {
        objects::installDocManager(nullptr);
        manager.reset();
        LabellingWriteBack::TearDown();
    }
    // The rules of system 16 and the current drawing in the document manager.
    void prepare(bool withSettings = true) {
        // The project's library is "001": its symbols begin so.
        std::string rules = rulesText({{1, {"00100"}, 1, "L-($N3)"}});
        // The section name "[OSYSTEM3]" is ten characters long, so the replacement covers exactly
        // the name and its brackets.
        rules.replace(rules.find("[OSYSTEM3]"), 10, "[OSYSTEM16]");
        testsupport::writeAll(master / "AUTOADR.INI", rules);
        profile::clearCache();
        openDrawing(withSettings);
        save(OXI::KOBJECTTYPESYM, {{2, "1A"}, {3, "00100"}});
        // The fixture's own document is closed before the manager opens the same drawing. With doc
        // empty, stored() later opens the drawing itself.
        doc.reset();
        manager = std::make_unique<objects::OXIDOCMANAGER>();
        ASSERT_TRUE(manager->OPENDOC(file("IN-0001")));
        // OXAUTOADRBATCH takes no arguments; it finds the current drawing through the installed
        // manager.
        objects::installDocManager(manager.get());
    }
    // Reads back the status word left for the CAD side; the parameters that come with it are not
    // needed here.
    std::string status() const {
        std::string s;
        std::vector<std::string> p;
        app::OXCDGETPARAMETERS(s, p);
        return s;
    }
    std::unique_ptr<objects::OXIDOCMANAGER> manager;
};

TEST_F(LabellingBatch, LabelsIntoAddressTextThreeAndTerminates) {
    prepare();
    EXPECT_TRUE(OXAUTOADRBATCH());
    EXPECT_TRUE(drv::shownBoxes().empty());
    EXPECT_EQ(status(), "TERMINATE");
    EXPECT_NE(cadText().find("0073|L-001"), std::string::npos) << cadText();
    // Closes the manager's documents before stored() opens the drawing anew, so the label is read
    // from the table and not from an object in memory.
    manager->CLOSEDOCS();
    EXPECT_EQ(stored("1A", 73), "L-001");
    EXPECT_EQ(labelRows().size(), 1u);
}

TEST_F(LabellingBatch, ResultTableThatCannotBeOpenedLeavesCancel) {
    prepare();
    // The folder in the table's place makes loading fail, so the run answers CANCEL and leaves no
    // CAD file.
    stdfs::create_directories(oxlabelTable(proj.string()));
    for (int i = 0; i < 3; ++i) drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(OXAUTOADRBATCH());
    EXPECT_EQ(status(), "CANCEL");
    EXPECT_EQ(cadText(), "<none>");
}

// The CAD side reads this answer: a drawing without its settings record is
// reported, labels nothing and still answers as a successful run.
TEST_F(LabellingBatch, DrawingWithoutSettingsRecordLabelsNothingAndTerminates) {
    prepare(false);
    drv::queueAnswer(gui::IDOK);
    // The return value and the status both report success although a box was shown, and the CAD
    // file exists but is empty.
    EXPECT_TRUE(OXAUTOADRBATCH());
    ASSERT_GE(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].text.find("Kann CAD-Voreinstellungen nicht finden."), std::string::npos);
    EXPECT_EQ(status(), "TERMINATE");
    EXPECT_EQ(cadText(), "");
}
