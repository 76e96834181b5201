/*
 * SetUp writes the three INI texts, builds an empty object tree over the first cabling system and
 * installs a callback in the panel links that answers circuit queries from the fixture's own
 * members. A test adds panels and circuits, then calls open, which reads one panel from the tree
 * and lays it out. The callback notes its arguments before it looks at failing, so refused queries
 * are recorded too. It captures the fixture, so TearDown must take it out of the links before the
 * fixture goes away.
 */
#pragma once
// A cabling system with panels and their circuits in memory, the panel
// attribute set in "UDA.INI", the panel settings and a fake of the cable
// engine's circuit collection that records what it is asked for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/tests/lang_testenv.h"
#include "app/values/appvalues.h"
#include "boards/panels/panellinks.h"
#include "boards/panels/uspanel.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "platform/profile/profile.h"

namespace uspanel_test {

namespace stdfs = std::filesystem;
using tamo::boards::PXICIRCUIT;
using tamo::boards::PXICIRCUITPTR;
using tamo::boards::USPANEL;
using tamo::boards::USPANELSLOT;

// Set1UDAs refers to the AttN numbers above it, so a ninth attribute needs HowMany raised and its
// number added to the set.
inline const char* kPanelAttributes =
    "[UDA]\r\nHowMany=8\r\n"
    "Att1Name=Circuits\r\nAtt1Type=C\r\nAtt1Len=10\r\nAtt1Class=CLASS_VAL\r\nAtt1AllowEmpty=1\r\n"
    "Att2Name=Phases\r\nAtt2Type=C\r\nAtt2Len=10\r\nAtt2Class=CLASS_VAL\r\nAtt2AllowEmpty=1\r\n"
    "Att3Name=Demand Factor\r\nAtt3Type=C\r\nAtt3Len=10\r\nAtt3Class=CLASS_VAL\r\nAtt3AllowEmpty=1\r\n"
    "Att4Name=Demand Factor 2\r\nAtt4Type=C\r\nAtt4Len=10\r\nAtt4Class=CLASS_VAL\r\nAtt4AllowEmpty=1\r\n"
    "Att5Name=Demand Factor 2 Threshold\r\nAtt5Type=C\r\nAtt5Len=10\r\nAtt5Class=CLASS_VAL\r\nAtt5AllowEmpty=1\r\n"
    "Att6Name=Additonal Load\r\nAtt6Type=C\r\nAtt6Len=10\r\nAtt6Class=CLASS_VAL\r\nAtt6AllowEmpty=1\r\n"
    "Att7Name=VoltageCalc\r\nAtt7Type=C\r\nAtt7Len=10\r\nAtt7Class=CLASS_VAL\r\nAtt7AllowEmpty=1\r\n"
    "Att8Name=Panel Name\r\nAtt8Type=C\r\nAtt8Len=40\r\nAtt8Class=CLASS_VAL\r\nAtt8AllowEmpty=1\r\n"
    "[UDA_SET]\r\nHowMany=1\r\nSet1Name=Panel\r\nSet1UDAs=1,2,3,4,5,6,7,8\r\n";

// "Panel Name" has to stay spelled as Att8Name in kPanelAttributes, since the settings refer to
// the attribute by its name.
inline const char* kPanelSettings =
    "[Settings]\r\nUDA_PanelDescr=Panel Name\r\nOnlineCalc=1\r\n"
    "[Load_Types]\r\nHowMany=2\r\nItem1=1\r\nItem2=05\r\n"
    "[Circuit_Types]\r\nHowMany=2\r\nItem1=Lighting\r\nItem2=Receptacle\r\n"
    "[Breaker_Panel]\r\nHowMany=2\r\nItem1=20A\r\nItem2=30A\r\n";

// Level 2 holds three digits: the right-hand US slots are numbered from 101.
inline const char* kPanelSystem =
    "[OSYSTEMDEF]\r\nHowMany=2\r\n"
    "[OSYSTEM1]\r\nOZ=005\r\nLevels=2\r\nOZMask=11222\r\nDescr=Power\r\n"
    "LEVEL1Descr=Panel\r\nLEVEL2Descr=Circuit\r\n"
    "[OSYSTEM2]\r\nOZ=006\r\nLevels=2\r\nOZMask=1122\r\nDescr=Narrow\r\n"
    "LEVEL1Descr=Panel\r\nLEVEL2Descr=Circuit\r\n";

using Attributes = std::vector<std::pair<std::string, std::string>>;

// The data memo text of an object with these attribute pairs.
inline std::string attributeData(const Attributes& atts) {
    // Writing goes through _XAATTRIBS, while storedAttributes reads the pairs back from
    // _XAINTATTRIBS.
    tamo::objects::UDAS list;
    for (const auto& [name, value] : atts) list._XAATTRIBS.push_back(std::make_shared<tamo::objects::UDA>(name, value));
    tamo::objects::OXIOBJECT o;
    EXPECT_TRUE(list.SAVE2OBJECT(o));
    return o.CPROPS();
}

// The attribute pairs of a data memo, in stored order.
inline Attributes storedAttributes(const tamo::classification::OYOB& item) {
    // Goes through a fresh object, so the result reflects the item's stored memo and not a list a
    // test still holds.
    tamo::objects::OXIOBJECT o;
    o.READFROMOBJECTDATA(item._XUDATA.textOr());
    tamo::objects::UDAS list;
    list.READFROMOBJECT(o);
    Attributes out;
    for (const auto& a : list._XAINTATTRIBS) out.emplace_back(a->_XCNAME, a->_XCVALUE);
    return out;
}

inline std::string storedValue(const tamo::classification::OYOB& item, const std::string& name) {
    for (const auto& [n, v] : storedAttributes(item))
        if (n == name) return v;
    // A marker instead of an empty string, so that an absent attribute can be told from one stored
    // empty.
    return "<missing>";
}

class PanelEnv : public lang_test::LangEnv {
protected:
    // The base class goes first because md and root are used right after it. The INI files must
    // exist before the cache is cleared and the systems are read.
    void SetUp() override {
        LangEnv::SetUp();
        proj = (root / "projects" / "P1").string();
        stdfs::create_directories(proj);
        tamo::app::setCurrentProjectDirectory(proj);
        lang_test::writeAll(md / "UDA.INI", kPanelAttributes);
        lang_test::writeAll(md / "UDAPANEL.INI", kPanelSettings);
        lang_test::writeAll(md / "PANELSYS.INI", kPanelSystem);
        tamo::profile::clearCache();
        systems = std::make_unique<tamo::classification::OYOSYSTEMS>((md / "PANELSYS.INI").string());
        // Index 1 is the system with OZ 005, the prefix addPanel puts before its numbers; its mask
        // 11222 gives two digits to the panel and three to the circuit.
        tree = std::make_unique<tamo::classification::OYOBS>("", systems->GETOSYSTEMBYINDEX(1));
        edition(true, true);
        tamo::boards::PANELLINKS links;
        links.PXICIRCUITS = [this](tamo::cables::OXCM* engine, const std::string& oz,
                                   tamo::boards::PXICIRCUITCOLLECTION& into) {
            asked.push_back(oz);
            askedEngine.push_back(engine);
            // A panel listed in failing gets false with the collection untouched, but its number
            // is already in asked.
            if (failing.count(oz)) return false;
            // The circuits are handed over as shared pointers, so a later change to a circuit is
            // seen by the model as well. A panel without circuits yields an empty, successful
            // answer.
            for (const auto& c : circuits[oz]) into._XACIRCUITS.push_back(c);
            into._XOOBJECT = std::make_shared<tamo::objects::OXIOBJECT>();
            // With an empty boardRoom the property is not set at all, rather than set to an empty
            // text.
            if (!boardRoom.empty()) into._XOOBJECT->SETPROPVALUE(tamo::objects::OXI::KPROPOB3OZ, boardRoom);
            return true;
        };
        tamo::boards::setPanelLinks(links);
    }
    void TearDown() override {
        // Runs before the base TearDown, while the members used by the callback are still alive.
        tamo::boards::resetPanelLinks();
        LangEnv::TearDown();
    }

    // The flags are independent and SetUp turns both on; a test for one edition calls this again.
    void edition(bool uk, bool us) {
        setup->_XLUK = uk;
        setup->_XLUS = us;
    }

    // Takes the number without the system prefix: "01" is stored as "00501", and open finds it
    // again by "01".
    tamo::classification::OYOBPTR addPanel(const std::string& oz, const std::string& descr, const Attributes& atts) {
        auto item = std::make_shared<tamo::classification::OYOB>(tree->_XOOSYSTEM, "005" + oz, descr, descr + "-S", "",
                                                                 false, tamo::Value(attributeData(atts)));
        EXPECT_TRUE(tree->INSERTOB(item));
        return item;
    }

    // A circuit of the engine's collection for a panel.
    PXICIRCUITPTR circuit(const std::string& panel, const std::string& id, double load, int classId = -1,
                          const std::string& board = {}) {
        auto c = std::make_shared<PXICIRCUIT>();
        c->_XCID = id;
        c->_XFLOAD = load;
        // A negative id leaves the circuit without a type object, which differs from a type whose
        // id is 0.
        if (classId >= 0) {
            c->_XOTYPE = std::make_shared<tamo::boards::OXVGTYPE>();
            c->_XOTYPE->_XSIID = static_cast<std::int16_t>(classId);
        }
        c->_XCBOARDID = board;
        circuits[panel].push_back(c);
        return c;
    }

    // A panel model read and laid out from the tree.
    std::unique_ptr<USPANEL> open(const std::string& oz) {
        // The panel must be in the tree by now. If it is not, the test is marked as failed and an
        // unread model is returned, so the caller has no null pointer to follow.
        auto p = std::make_unique<USPANEL>(nullptr);
        auto item = tree->SEEKOB(oz);
        EXPECT_NE(item, nullptr) << oz;
        if (!item) return p;
        EXPECT_TRUE(p->READFROMOB(item, *tree));
        EXPECT_TRUE(p->SETUPPANEL(true));
        return p;
    }

    static USPANELSLOT breaker(int type, const std::string& text = "20A") {
        USPANELSLOT t;
        t._XLBREAKERTYPE = true;
        t._XIBREAKERTYPE = type;
        t._XCBREAKER = text;
        return t;
    }

    std::string proj;
    // Declared before tree, so it is destroyed after the tree built on one of its systems.
    std::unique_ptr<tamo::classification::OYOSYSTEMS> systems;
    std::unique_ptr<tamo::classification::OYOBS> tree;
    // The key must equal the number the panel model asks with; circuits keep the order in which
    // they were added.
    std::map<std::string, std::vector<PXICIRCUITPTR>> circuits;
    std::set<std::string> failing;
    // The room OZ of the board symbol the collection answers, none when empty.
    std::string boardRoom;
    // Grows in step with askedEngine: entry i of both belongs to the same query.
    std::vector<std::string> asked;
    std::vector<tamo::cables::OXCM*> askedEngine;
};

}  // namespace uspanel_test
