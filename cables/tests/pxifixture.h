/*
 * Builds a small electrical project in memory, so that exchange tests can run without CAD files.
 * SetUp writes a system definition, reads it back, builds the boards and lines from it and hands
 * them to an engine whose cable lookup is a map. A test then adds cables with cable() and ends
 * made by end(), and passes engine, types and docs to the exchange under test. The drawings double
 * records what was opened and reopened, which lets a test check the state left behind.
 */
#pragma once
// Prepared cables and end objects of two boards for the exchanges with the
// calculation programs (no CAD files).
#include "cables/tests/enginefixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boards/oxvgtypes.h"
#include "cables/exchange/cmexchangewalk.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"

namespace cables_test {
using tamo::objects::OXI;

namespace pxi_test {

// A constexpr pointer at namespace scope has internal linkage, so several test sources can include
// this header without a clash at link time.
constexpr const char* kPxiCircuitsSystems =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nLevels=3\r\nOZMask=112233\r\nDescr=Strom\r\n"
    "LEVEL1ClassID=20\r\nLEVEL2ClassID=25\r\nLEVEL3ClassID=22\r\n";

// Answers from lines alone and ignores the other two arguments. An unknown line gives an empty
// result, the same as a line without cables.
class PxiExchangeEngine : public OXCM {
public:
    std::vector<OXCMCABLEPTR> CABLE2ARRAY(const std::string&, const std::string& line, bool) override {
        auto it = lines.find(line);
        return it == lines.end() ? std::vector<OXCMCABLEPTR>() : it->second;
    }
    std::map<std::string, std::vector<OXCMCABLEPTR>> lines;
};

// Besides the open drawing it keeps each reopen call in order, so a test can check how often and
// with which name a drawing was brought back.
class PxiExchangeDrawings : public tamo::cables::CMEXCHANGEDRAWINGS {
public:
    std::string openDrawing() override { return open; }
    bool enter(OXCM& engine, const std::shared_ptr<tamo::drawings::OXDWG>& dwg) override {
        open = dwg->_XCLOGICALNAME;
        engine._XODWG = dwg;
        engine._XOSETTINGS = std::make_shared<tamo::objects::OXIOBJECTSETTINGS>();
        return true;
    }
    // The ends come ready from cable(), so there is nothing to look up; a nullptr end remains one.
    void connect(OXCMCABLE&) override {}
    void closeDocs() override { open.clear(); }
    void reopen(OXCM&, const std::string& drawing) override {
        reopened.push_back(drawing);
        open = drawing;
    }
    tamo::objects::SymbolLibrary* library() override { return nullptr; }
    std::string open;
    std::vector<std::string> reopened;
};

}  // namespace pxi_test

// A board 01 with a busbar and three lines, a board 02 with one line, the
// consumer classes 1 (priority 3, factor 0.5), 2 (1, 0.8) and 3 (1, 0.9).
class PxiExchangeFixture : public EngineTest {
protected:
    using boards_type = tamo::boards::OXVGTYPEPTR;
    // The base SetUp runs first because the directory and helpers used below belong to it.
    void SetUp() override {
        EngineTest::SetUp();
        // The stream is a temporary and is closed when the statement ends, before the next line
        // reads the file.
        std::ofstream(dir_ / "PXISYS.INI", std::ios::binary) << pxi_test::kPxiCircuitsSystems;
        systems = std::make_unique<classification::OYOSYSTEMS>(path("PXISYS.INI"));
        auto system = systems->GETOSYSTEMBYINDEX(1);
        obs = std::make_shared<classification::OYOBS>(std::string(), system, false, true);
        for (const auto& i : std::vector<Item>{{"01", "UV 1", "UV1"},
                                               {"0101", "Schiene", "SS"},
                                               {"010101", "Licht"},
                                               {"010102", "Dosen"},
                                               {"010103", "Leer"},
                                               {"02", "UV 2", "UV2"},
                                               {"0201", "Schiene", "SS"},
                                               {"020101", "Keller"}}) {
            auto ob = std::make_shared<classification::OYOB>(system, system->_XCOZ + i.oz, i.descr, i.shortcut);
            EXPECT_TRUE(obs->INSERTOB(ob, true, false)) << i.oz;
        }
        engine->_XOOBS(obs);
        // The engine gets only a bare pointer to the room tree. The member rooms has to own it,
        // since a local would be gone when SetUp returns.
        rooms = tree(2, {{"01", "Flur"}});
        engine->_XOESOBS = rooms.get();
        engine->_XODWGS = std::make_shared<tamo::drawings::OXDWGS>();
        engine->_XODWGS->ADDDWG(drawing("EG 01"));
        docs.open = "/proj/before";
        types.ADDTYPE(type(1, 3, 0.5));
        types.ADDTYPE(type(2, 1, 0.8));
        types.ADDTYPE(type(3, 1, 0.9));
        // Factors start switched off, so 400 + 600 stays 1000 until a test turns factor 1 on; with
        // class 2 deciding it would then be 800.
        types._XLFACTOR1 = types._XLFACTOR2 = types._XLFACTOR3 = false;
    }
    // Sets factor 1 only; a test that uses factor 2 or 3 has to fill those in itself.
    static boards_type type(int id, int prio, double f1) {
        auto t = std::make_shared<tamo::boards::OXVGTYPE>();
        t->_XSIID = static_cast<std::int16_t>(id);
        t->_XSIPRIO = static_cast<std::int16_t>(prio);
        t->_XFFACTOR1 = f1;
        return t;
    }
    // An end object with these properties and a library symbol of that
    // connected value and class.
    tamo::cables::OXCMSYMBOLPTR end(const std::map<int, std::string>& props, double libraryLoad = 0.0, int cls = 0) {
        // Each call makes a new object and a new record, so two ends share nothing unless a test
        // passes the same pointer twice.
        auto s = std::make_shared<tamo::cables::OXCMSYMBOL>();
        s->_XOOBJECT = std::make_shared<tamo::objects::OXIOBJECT>();
        s->_XOOBJECT->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        for (const auto& [id, v] : props) s->_XOOBJECT->SETPROPVALUE(id, v);
        s->_XOSYM = std::make_shared<tamo::objects::SymbolRecord>();
        s->_XOSYM->_XFCONVAL = libraryLoad;
        s->_XOSYM->_XSIVGTYPE = static_cast<std::int16_t>(cls);
        return s;
    }
    // The number knr also serves as the sort number. The cable goes to the end of its line's list,
    // and the returned pointer is the same cable, so a test can still change fields after adding
    // it.
    OXCMCABLEPTR cable(const std::string& line, const std::string& knr, const std::string& hfrom,
                       const std::string& hto, tamo::cables::OXCMSYMBOLPTR from, tamo::cables::OXCMSYMBOLPTR to,
                       double length, const std::string& dim = "12-3C") {
        auto c = std::make_shared<OXCMCABLE>(engine, obs);
        c->_XCDWG = "EG 01";
        c->_XCSYSNR = "005";
        c->_XCLINENR = line;
        c->_XCKNR = knr;
        c->_XCSORTNR = knr;
        c->_XCHFROM = hfrom;
        c->_XCHTO = hto;
        c->_XCKABELART = "THHN";
        c->_XCKABELDIM = dim;
        c->_XSIANZAHL = 2;
        c->_XFLENGTH = length;
        c->_XOSYMBOLFROM = std::move(from);
        c->_XOSYMBOLTO = std::move(to);
        engine->lines[line].push_back(c);
        return c;
    }
    std::shared_ptr<pxi_test::PxiExchangeEngine> engine = std::make_shared<pxi_test::PxiExchangeEngine>();
    std::unique_ptr<classification::OYOSYSTEMS> systems;
    // Both are empty until SetUp has run: obs holds boards and lines, rooms the separate room
    // tree.
    std::shared_ptr<classification::OYOBS> obs, rooms;
    tamo::boards::OXVGTYPES types;
    pxi_test::PxiExchangeDrawings docs;
};

}  // namespace cables_test
