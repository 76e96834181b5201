// A line of the schematic wrapping over the column limit: a ring closing at
// the end of a row, and an object that does not fit a continuation row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/values/oyinifile.h"
#include "boards/tests/schematic_fixture.h"

namespace schematic_test {
namespace {

using tamo::objects::OXI;

sch::OXDIAGOBJECTPTR wrapObj(const std::string& handle, int subLines = 0) {
    auto o = std::make_shared<sch::OXDIAGOBJECT>();
    o->READFROMOBJECTDATA(objectMemo(handle, "00201010001"), "DWG1");
    // Sub-lines stacked on the object make it that much wider.
    for (int i = 1; i <= subLines; ++i) {
        auto sub = std::make_shared<sch::OXDIAGOBJECT>();
        sub->READFROMOBJECTDATA(objectMemo(handle + "s" + std::to_string(i), "00201010001"), "DWG1");
        o->ADDCONNECTION(std::make_shared<sch::OXDIAGCABLE>("S" + std::to_string(i), "NYM"), sub);
    }
    return o;
}

// The root point "UV1" at level 1 with one line; cable i reaches object i and is named "K<i>".
class SchematicWrap : public SchematicEnv {
protected:
    void SetUp() override {
        SchematicEnv::SetUp();
        g = generator();
        g->log = std::make_unique<sch::OXDIAGLOG>(true);
        g->uvs = std::make_unique<sch::OXDIAGUVS>();
        rootObj = wrapObj("R1");
        rootObj->setCargo(2, "UV1");
        ASSERT_TRUE(g->uvs->ADDUV(rootObj->GETUNIQUEHANDLE(), rootObj));
        root = g->uvs->GETUV(rootObj->GETUNIQUEHANDLE());
        root->_XILEVEL = 1;
    }
    sch::OXDIAGLINEPTR addLine(const std::vector<sch::OXDIAGOBJECTPTR>& chain, bool ring = false) {
        auto line = std::make_shared<sch::OXDIAGLINE>(1, "L1", "Text1", root->_XCHANDLE);
        line->_XCOZ = "01";
        line->_XLLOOP = ring;
        for (const auto& o : chain) {
            line->_XACABLES.push_back(
                std::make_shared<sch::OXDIAGCABLE>("K" + std::to_string(line->_XACABLES.size() + 1), "NYM"));
            line->_XAOBJECTS.push_back(o);
        }
        root->ADDLINE(line);
        return line;
    }
    std::string symAt(int row, int col) const {
        const auto f = g->fieldAt(row, col);
        return f && f->_XOSYM ? f->_XOSYM->GETPROPVALUE(OXI::KPROPCADHANDLE) : std::string("-");
    }
    // The log's entries as "message@object handle".
    std::string logged() const {
        tamo::app::OYINIFILE ini(logFile());
        std::string out;
        for (int i = 1; i <= ini.GETINTVALUE("Errors", "HowMany", 0); ++i) {
            const std::string p = "Error_" + std::to_string(i) + "_";
            out += (i > 1 ? ";" : "") + ini.GETSTRINGVALUE("Errors", p + "Msg") + "@" +
                   ini.GETSTRINGVALUE("Errors", p + "Object_1_HANDLE");
        }
        return out;
    }

    std::unique_ptr<sch::OXDIAG> g;
    sch::OXDIAGOBJECTPTR rootObj;
    sch::OXDIAGUVPTR root;
};

// Two objects a row: the ring's way back to the point would start the next
// row, so the row ends the ring and its first cell carries the return cable.
TEST_F(SchematicWrap, ARingClosingAtTheRowsEndCarriesItsReturnCableOnTheRowsFirstCell) {
    addLine({wrapObj("A"), wrapObj("B"), rootObj}, true);
    ASSERT_TRUE(g->PREPAREGEN(10, rootObj, 2)) << g->_XCERRMSG;
    EXPECT_EQ(symAt(1, 2) + symAt(1, 3), "AB");
    EXPECT_EQ(symAt(2, 2), "-");
    const auto first = g->fieldAt(1, 2);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->_XOCABLEBACK);
    EXPECT_EQ(first->_XOCABLEBACK->_XCKNR, "K2");
    EXPECT_TRUE(g->fieldAt(1, 3)->_XLVERTLOOP);
}

// An object too wide for a continuation row stops the placement; the log
// names the object after it, the object itself when it ends the line.
TEST_F(SchematicWrap, AnObjectTooWideForTheNextRowIsLogged) {
    struct Case {
        const char* name;
        std::vector<sch::OXDIAGOBJECTPTR> chain;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"inside the line", {wrapObj("F1"), wrapObj("F2", 6), wrapObj("F3")}, "@F3"},
        {"at the line's end", {wrapObj("F1"), wrapObj("F2", 6)}, "@F2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stdfs::remove(logFile());
        root->_XALINES.clear();
        addLine(c.chain);
        g->log = std::make_unique<sch::OXDIAGLOG>(true);
        EXPECT_FALSE(g->PREPAREGEN(10, rootObj, 2));
        EXPECT_EQ(g->_XCERRMSG, "Gewählte Blattgrösse nicht ausreichend.");
        EXPECT_EQ(logged(), "Gewählte Blattgrösse nicht ausreichend." + c.logged);
    }
}

}  // namespace
}  // namespace schematic_test
