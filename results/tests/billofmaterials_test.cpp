// The bill of materials: fitting names of raceway connections, quantity
// files, mass files of board schematics through the schematic-data door, the
// object database reader, the table "OXSTKL.DBF" read back on its own, and
// the result manager's "Stückliste ..." button.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/ui/laterdialog.h"

#include <fmt/format.h>
#include "app/tables/oopendbf.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "boards/schematicdata.h"
#include "cables/valinks.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "data/oyrltc.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "raceways/boxlinks.h"
#include "results/oxm.h"
#include "results/oxmdialog.h"
#include "results/oxstkl.h"
#include "results/tests/otherstation.h"
#include "results/tests/oxm_fixture.h"
#include "shell/startup.h"
#include "testsupport/faultloop.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
using objects::OXI;
namespace drv = tamo::gui::test;

namespace {

// ---- fakes

class BomMethods : public cables::InstallMethodList {
public:
    // Knows the single code "E". The export's code "Q" therefore gets nullptr, and its cable row
    // is expected with the design "ohne Verlegungsart" instead of a method's description.
    cables::VAPTR GETVA(std::string_view code) const override {
        if (code != "E") return nullptr;
        auto va = std::make_shared<cables::InstallMethod>();
        va->_XCCODE = "E";
        va->_XCDESCR = "Auf Putz";
        return va;
    }
};

// Answers symbol lookups from a plain map keyed by the full code, "00101" for instance. A code
// that is not in the map gives nullptr, which the drawing fixture uses on purpose with "00199".
// Group and library lookups find nothing.
class BomLibrary : public objects::SymbolLibrary {
public:
    objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolRecordPtr GETSYM(std::string_view oz) override {
        auto it = symbols.find(std::string(oz));
        // Hands out a copy, so a change made to the returned record does not reach the map or a
        // later lookup.
        return it == symbols.end() ? nullptr : std::make_shared<objects::SymbolRecord>(it->second);
    }
    // The raw pointer stays valid only while someone holds `typeTree`; the library and the links
    // object share that ownership.
    classification::OYOBS* types() override { return typeTree.get(); }
    std::string GETLAYER(const classification::OYOB&, const std::vector<classification::OYOBPTR>&) override {
        return {};
    }
    std::map<std::string, objects::SymbolRecord> symbols;
    std::shared_ptr<classification::OYOBS> typeTree;
};

// Builds a new library at each request, with its own copy of the symbol map and a share in the
// type tree. Symbols added here later do not reach a library that was already created, so fill
// both members before the document manager asks for one.
class BomDocLinks : public objects::DocManLinks {
public:
    std::unique_ptr<objects::SymbolLibrary> createSymbolLibrary() override {
        auto lib = std::make_unique<BomLibrary>();
        lib->symbols = symbols;
        lib->typeTree = typeTree;
        return lib;
    }
    std::string masterDataDirectory() override { return master; }
    void trace(const std::string&) override {}
    std::string master;
    std::map<std::string, objects::SymbolRecord> symbols;
    std::shared_ptr<classification::OYOBS> typeTree;
};

// Supplies the attribute definitions and terminal rules for mass files. Attributes 10, 11 and 13
// are material, each with a different `_XSIMATMETHOD`, so one file exercises three ways of
// counting. Attribute 12 is not marked as material, and its value must not show up in the bill.
class BomSchematic : public boards::SCHEMATICDATALINKS {
public:
    // The cable in attribute 20; conductors up to 2.5 take terminal size 4.
    std::shared_ptr<boards::OXVMATKL> makeTerminalRules() override {
        // The one rule spans 0 to 2.5 and names size "4". The test cable "NYM-J 3x1,5" has
        // conductors of 1.5, falls into that span and so gives the expected "Klemme" row with
        // design "4".
        return std::make_shared<boards::OXVMATKL>(
            std::vector<boards::OXVMATKLDIM>{{0, 2.5, boards::OXVMATKL::KTYPESTANDARD, "4"}}, 20, 0, 0);
    }
    std::shared_ptr<boards::OXATTDEFS> makeAttDefs() override {
        boards::OXATTDEF schuetz, klemme, other, terminal;
        schuetz._XSIATTCODE = 10;
        schuetz._XLMATERIAL = true;
        schuetz._XCMATDESCR = "Schütz";
        schuetz._XSIMATMETHOD = 1;
        klemme._XSIATTCODE = 11;
        klemme._XLMATERIAL = true;
        klemme._XCMATDESCR = "Reihenklemme";
        klemme._XSIMATMETHOD = 3;
        other._XSIATTCODE = 12;
        terminal._XSIATTCODE = 13;
        terminal._XLMATERIAL = true;
        terminal._XCMATDESCR = "Klemme";
        terminal._XSIMATMETHOD = 2;
        auto defs = std::make_shared<boards::OXATTDEFS>(
            std::vector<boards::OXATTDEF>{schuetz, klemme, other, terminal});
        // Failure is told by the status of a returned object, not by a null pointer;
        // `MASFILE2STKL` has to look at `_XSIRC` to answer false.
        if (failing) defs->_XSIRC = -1;
        return defs;
    }
    bool failing = false;
};

// The one box has the id 5, matching property 339 of the raceway that `drawingFixture` saves. Any
// other id gives an empty optional.
class BomBoxes : public raceways::OXBOXESLINK {
public:
    std::optional<raceways::BoxEntry> GETBOXBYID(int id) const override {
        if (id != 5) return std::nullopt;
        return raceways::BoxEntry{5, "Geräteeinbaudose"};
    }
};

// A bill-of-materials table in memory with the two columns of the take-off.
class MemoryTable : public boards::STKLTABLE {
public:
    // Uses the shared `stklKey`, so rows in memory merge by the key that function builds and not
    // by a rule of the test's own.
    std::string KEY(const std::string& s, const std::string& m, const std::string& p,
                    const std::string& d) const override {
        return stklKey(s, m, p, d);
    }
    // Remembers the sought key even when nothing matches, because `APPEND` files the new row under
    // it. Seek first, then append; an append without a new seek would store a second row under the
    // same key, and the search keeps the last match.
    bool SEEK(const std::string& key) override {
        cur = -1;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) cur = static_cast<int>(i);
        pending = key;
        return cur >= 0;
    }
    bool FOUND() const override { return cur >= 0; }
    // Makes the new row current, so the field calls that follow write to it. They index `rows`
    // with `cur` unchecked and need a successful `SEEK` or an `APPEND` before them.
    bool APPEND() override {
        rows.emplace_back();
        keys.push_back(pending);
        cur = static_cast<int>(rows.size()) - 1;
        return true;
    }
    // Reading through the map's index operator creates a missing field as empty text. A column
    // that was neither read nor written does not exist, and `at` throws for it.
    std::string GETTEXT(const std::string& f) override { return rows[cur][f]; }
    bool PUTTEXT(const std::string& f, const std::string& v) override {
        rows[cur][f] = v;
        return true;
    }
    double GETNUM(const std::string& f) override { return tamo::num::leadingNumber(rows[cur][f]); }
    bool PUTNUM(const std::string& f, double v) override {
        // Numbers are kept as text with six decimals and read back by `leadingNumber`, so digits
        // beyond the sixth are lost.
        rows[cur][f] = fmt::format("{:f}", v);
        return true;
    }
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> keys;
    std::string pending;
    int cur = -1;
};

// One row of "OXSTKL.DBF" as a plain reader of the file sees it.
struct BomRow {
    std::string sort, material, pcode, ausf;
    double menge = 0;
    // Compares the quantity exactly, without a tolerance. Expected numbers must be what the table
    // gives back after its own rounding to the field's decimals.
    bool operator==(const BomRow&) const = default;
};

// Lets GoogleTest print a row readably when a comparison of row lists fails.
std::ostream& operator<<(std::ostream& os, const BomRow& r) {
    return os << "{" << r.sort << "|" << r.material << "|" << r.pcode << "|" << r.ausf << "|" << r.menge << "}";
}

// The path goes into `_XCMATFILE` for every kind of entry, be it a mass file, a quantity file or
// an object database.
drawings::OXDWG bomEntry(const std::string& kind, const std::string& path) {
    drawings::OXDWG d;
    d._XCID = kind;
    d._XCMATFILE = path;
    return d;
}

// A quantity-file line from its columns.
std::string tqf(const std::string& sort, const std::string& material, const std::string& design,
                const std::string& pcode, const std::string& qty) {
    // Pads but never cuts. The quantity starts at column 104 (4 + 50 + 30 + 20) only while each
    // value fits its width; a longer one shifts everything behind it. Widths count bytes, so
    // "weiß" takes five in UTF-8.
    auto pad = [](std::string s, std::size_t w) { return s.append(w > s.size() ? w - s.size() : 0, ' '); };
    return pad(sort, 4) + pad(material, 50) + pad(design, 30) + pad(pcode, 20) + qty;
}

// Three classification systems whose masks fit the codes used below. With mask 112233, "001010101"
// is system 001 followed by 01, 01 and 01, one pair of digits for each level down to the room.
// With mask 11, "00301" is system 003 and the single type 01.
const char* kBomSystems =
    "[OSYSTEMDEF]\r\nHowMany=3\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31\r\n"
    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=111\r\nDescr=Tags\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=1\r\nOZMask=11\r\nDescr=Typen\r\n";

class Bom : public OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        app::setDbServerEdition(true);
        cables::VALINKS l = cables::valinks();
        // The lambda reads `failingMethods` when it is called, not when it is installed, so a test
        // can switch the failure on and off in the middle. Capturing `this` is the reason
        // `TearDown` must reset the links.
        l.openVAS = [this](const std::string&, bool) -> cables::VASPTR {
            auto v = std::make_shared<BomMethods>();
            if (failingMethods) v->_XSIRC = -1;
            return v;
        };
        cables::setValinks(l);
    }
    void TearDown() override {
        // The manager is only taken down when `drawingFixture` put it in place. Documents are
        // closed while the manager and its links are still installed; the links go last.
        if (dmInstalled) {
            dm.CLOSEDOCS();
            objects::installDocManager(nullptr);
            objects::setDocManLinks(nullptr);
        }
        boards::setSchematicData(nullptr);
        raceways::setBoxesMaker(nullptr);
        cables::resetValinks();
        app::unregisterLaterDialog("OXREPORTSDIALOG");
        // Edition and language flags outlive the fixture object, so a case that stopped halfway
        // must not leave its values to the next test.
        app::setDbServerEdition(true);
        setup->_XLUK = false;
        OxmEnv::TearDown();
        // The environment points into the removed folder: later suites make their own.
        ::unsetenv("TEMP");
    }

    void write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a reader opens it. Binary mode keeps the CRLF line ends exactly as given.
        std::ofstream(proj / name, std::ios::binary) << text;
    }
    // Settings files are read from the release's copy when there is one.
    void writeMaster(const std::string& name, const std::string& text) const {
        std::ofstream(master / name, std::ios::binary) << text;
        std::ofstream(master / (name + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                      std::ios::binary)
            << text;
    }

    // A fresh "OXSTKL.DBF" on its index, for the readers alone.
    void openTable() {
        // The reader refers to `*db`, so it has to go before `db` is replaced by the new table.
        table.reset();
        // A failing ASSERT leaves only this helper; the calling test runs on with `table` still
        // null.
        ASSERT_TRUE(RECREATEINTERMEDIATEDBF(file("OXSTKL.DBF"), stklLayout(), {file("OXSTKL.IX1")}, db));
        ASSERT_TRUE(db->createIndex(file("OXSTKL.IX1"), kStklIndexKey));
        table = std::make_unique<OXSTKLTABLE>(*db);
    }
    // Releases the reader before the database under it. A second call finds both pointers null and
    // does nothing, so `rows` may call it whether or not the test opened a table itself.
    void closeTable() {
        table.reset();
        if (db) app::CLOSEDB(db.get());
        db.reset();
    }
    // Closes the test's own handle and reads the file anew, so only what reached the disk counts.
    // No index is opened here: rows come in the order they were appended, and the expected lists
    // depend on that order.
    std::vector<BomRow> rows() {
        closeTable();
        dbf::Table t;
        EXPECT_TRUE(t.open(file("OXSTKL.DBF"), dbf::Share::Shared));
        std::vector<BomRow> out;
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back({t.getString("SORTNR", true), t.getString("MATERIAL", true), t.getString("PCODE", true),
                           t.getString("AUSF", true), t.getNumber("MENGE")});
        return out;
    }

    // The installation drawing IN-0001 with the document manager, a symbol
    // library with two outlets and a type tree, a building tree with a room
    // of 12.5 m² and the settings lists.
    void drawingFixture() {
        // The settings file has to be on disk before `OYOSYSTEMS` is built from it on the next
        // line.
        writeMaster("OXI.INI", kBomSystems);
        classification::OYOSYSTEMS systems((master / "OXI.INI").string());
        auto typeSystem = systems.GETOSYSTEMBYINDEX(3);
        links.typeTree = std::make_shared<classification::OYOBS>(std::string(), typeSystem, false, true);
        auto item = std::make_shared<classification::OYOB>(typeSystem, "00301", "Schuko", "SK", "");
        // This text is expected again in the UDA memo of the outlet's row, carried there from the
        // type item.
        item->_XUDATA = Value(std::string("U=230"));
        ASSERT_TRUE(links.typeTree->INSERTOB(item, true, false));
        objects::SymbolRecord outlet;
        outlet._XCOZ = "00101";
        outlet._XCDESCR = "Steckdose";
        // The library's own value. Symbol 1A carries 0.5 in property 200, and the row is expected
        // to show 0.5, so the object's value takes precedence.
        outlet._XFCONVAL = 0.2;
        outlet.CBMP40FILE = "/lib/00101.bmp";
        links.symbols["00101"] = outlet;
        // Reuses the record and changes only code and picture. Both outlets keep the description
        // "Steckdose", and the test that merges by description relies on it.
        outlet._XCOZ = "00102";
        outlet.CBMP40FILE = "/lib/00102.bmp";
        links.symbols["00102"] = outlet;
        links.master = master.string();
        // The links with their symbols, types and master folder are complete before the manager
        // that draws on them is installed.
        objects::setDocManLinks(&links);
        objects::installDocManager(&dm);
        dmInstalled = true;

        const std::string obs = file("OXOBS.DBF");
        ASSERT_TRUE(data::CHECKKXOBS(obs));
        {
            // The inner scope ends the exclusive use of the table before any document is opened
            // and wants to read the rooms.
            dbf::Table t;
            ASSERT_TRUE(t.open(obs, dbf::Share::Exclusive));
            // The building needs all three levels, from "00101" down to the room "001010101". Only
            // the room has an outline: 2500 by 5000 millimetres, which makes 2.5 m x 5 m = 12.5
            // m².
            for (const auto& [oz, data] : std::vector<std::pair<std::string, std::string>>{
                     {"00101", ""},
                     {"0010101", ""},
                     {"001010101", "[REGION]\r\n0.00\r\n0,0\r\n2500,0\r\n2500,5000\r\n0,5000\r\n0,0\r\n[ENDREGION]"}}) {
                EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("OZ", oz));
                EXPECT_TRUE(t.putString("DESCR", "Raum"));
                EXPECT_TRUE(t.putMemo("DATA", data));
                EXPECT_TRUE(t.commit());
            }
        }
        // Item 99 makes symbol 00199 count by the area of its room: its row is expected with 12.5
        // and not with 1 piece.
        writeMaster("oxFM.INI", "[QUANTITY_BY_REGION]\r\nHowMany=1\r\nItem1=99\r\n");
        // The first list item names laying type 1. Objects with property 102 set to "1" get
        // "Kabelrinne" in their material; jump 3A has no such property and stays plain
        // "Höhensprung".
        writeMaster("OXVS.INI", "[VSTYPES]\r\nHowMany=1\r\nItem1=Kabelrinne\r\n");
        // Factor on raceway lengths: 4000 millimetres are 4 m, and 4 x 1.5 gives the expected 6.
        write("MVLT.INI", "[OXCM]\r\nFACTORTR=1.5\r\n");

        // Millimetres at 1:1.
        objects::OXIDOC doc(file("IN-0001"));
        ASSERT_EQ(doc._XSIRC, 0);
        save(doc, OXI::KOBJECTTYPESETTINGS, {{OXI::KPROPSETTINGSSCALE, "1"}, {OXI::KPROPSETTINGSSCALEFACTOR, "1"}});
        // 1A and 1B share symbol and type and make one row of 2. 1C would fit that row as well but
        // carries property 55 and is left out. 1D differs by its symbol code and gets a row of its
        // own.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1A"}, {3, "00101"}, {4, "01"}, {200, "0.5"}});
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1B"}, {3, "00101"}, {4, "01"}, {200, "0.7"}});
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1C"}, {3, "00101"}, {4, "01"}, {55, "1"}});
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1D"}, {3, "00102"}, {4, "01"}});
        // The library does not know this symbol. Its room is given as "010101", without the
        // leading 001 of the building system.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1E"}, {3, "00199"}, {8, "010101"}});
        save(doc, OXI::KOBJECTTYPEEXTOBJ, {{2, "2A"}, {400, "Fremdobjekt"}, {4, "01"}});
        // Three jumps for three cases: 3A without a laying type, 3B with type and room R2, 3C with
        // type but no room. 3B and 3C share a row of 2 unless rooms are kept apart.
        save(doc, OXI::KOBJECTTYPEVS2DJUMP, {{2, "3A"}, {8, "R1"}});
        save(doc, OXI::KOBJECTTYPEVS2DJUMP, {{2, "3B"}, {102, "1"}, {8, "R2"}});
        save(doc, OXI::KOBJECTTYPEVS2DJUMP, {{2, "3C"}, {102, "1"}});
        save(doc, OXI::KOBJECTTYPEVS2DCON, {{2, "4A"}, {102, "1"}, {114, "0.2,90;0.2,270"}});
        // The sides of 0.1 and 0.1 add up to 200 millimetres and the height of 0.06 is 60, hence
        // the design "200 / 60". Property 339 names the box that only the English edition lists.
        save(doc, OXI::KOBJECTTYPETR,
             {{2, "5A"}, {102, "1"}, {7, "4000"}, {103, "0.1"}, {104, "0.1"}, {109, "0.06"}, {339, "5"}});
        // Property 431 holds the quantity of a 3D part. Empty counts as 1 here, while the drawing
        // without settings sets "2" and expects 2.
        save(doc, OXI::KOBJECTTYPETR3D, {{2, "6A"}, {341, "Rinne 3D"}, {431, ""}});
        save(doc, OXI::KOBJECTTYPEHANGER, {{2, "7A"}, {341, "Abhänger"}});
        doc.DESTROY();
    }
    // The object type is set up before its properties, and only then are values put in by number.
    // As in `openTable`, a failing ASSERT ends this helper alone.
    static void save(objects::OXIDOC& doc, std::string_view type, const std::map<int, std::string>& props) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(type).SETUPPROPS();
        for (const auto& [id, value] : props) o.SETPROPVALUE(id, value);
        ASSERT_TRUE(doc.SAVEOBJECT(o, true));
    }
    std::vector<BomRow> read(bool symbols, bool laying, bool lumsOnly = false) {
        // A new table for each reading, because quantities of equal keys add up and a second pass
        // would double them.
        openTable();
        OXM oxm;
        // EXPECT instead of ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(
            oxm.INFILE2STKL(bomEntry("IN", file("IN-0001.TDB")), *table, symbols, laying, false, false, lumsOnly));
        return rows();
    }

    // Declared before `table`, so the reader is destroyed before the database it refers to. In the
    // same way `links` outlives `dm`.
    app::OXDBSERVERPTR db;
    std::unique_ptr<OXSTKLTABLE> table;
    BomDocLinks links;
    objects::OXIDOCMANAGER dm;
    bool dmInstalled = false;
    bool failingMethods = false;
};

// ---- connection fittings

TEST(BomConnectionFittings, NamesTheFittingByItsBranches) {
    struct Case {
        const char* words;
        bool read;
        const char* type;
    };
    // Each branch is "width in metres,angle", and 0.2 is named as 200 millimetres. Two equal
    // branches make an angle, a smaller or equal third one at 180 a T-piece, four equal ones at 90
    // a crossing. Unequal main widths (0.3 and 0.2), an odd angle (45) or words give
    // "Anfertigung". Empty parts between semicolons are skipped; if nothing remains, the answer is
    // false.
    const Case cases[] = {
        {"0.2,90;0.2,270", true, "Winkel 90° / 200"},
        {"0.29,90;0.29,270", true, "Winkel 90° / 290"},
        {"0.2,90;0.2,90;0.1,180", true, "T-Stück, 200 / 100"},
        {"0.2,90;0.2,90;0.2,180", true, "T-Stück, 200 / 200"},
        {"0.3,90;0.2,90;0.1,180", true, "Anfertigung"},
        {"0.1,90;;0.1,90;0.1,90;0.1,90;", true, "Kreuzung, 100 / 100"},
        {"0.2,90;0.1,270", true, "Anfertigung"},
        {"0.2,90;0.2,45;0.2,270", true, "Anfertigung"},
        {"Rinne;Kanal", true, "Anfertigung"},
        {";;;", false, "previous"},
        {"", false, "previous"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        OXVSCONMAT m;
        // Marker texts show whether the call touched the fields: after a false answer both must
        // still read "previous".
        m._XCDESCR = "previous";
        m._XCTYPE = "previous";
        objects::OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPEVS2DCON);
        o.SETPROPVALUE(114, c.words);
        EXPECT_EQ(m.READFROMOBJECT(o), c.read);
        EXPECT_EQ(m._XCTYPE, c.type);
        EXPECT_EQ(m._XCDESCR, c.read ? "Formstück" : "previous");
    }
}

// ---- quantity files

TEST_F(Bom, QuantityFileLines) {
    // Columns before the quantity take 104 characters, which the next line checks, because the
    // cases below depend on that offset.
    const std::string line1 = tqf("0007", "Kabelkanal", "", "P-1", "12.5");
    ASSERT_EQ(line1.substr(104), "12.5");
    // Lines with equal sort, material, design and product code add up: 12.5 + 2 = 14.5. In the
    // "Dose" line the 3 and 15 blanks fill columns 104 to 119, so 777 starts beyond the cut and 3
    // + 1.5 = 4.5 remains. Headings and lines without material give no row.
    const std::string lines[] = {
        line1,
        tqf("7", "Kabelkanal", "", "P-1", "2"),                           // the same row: 7 and blanks is 0007
        "Sort Material                       Ausführung",                 // a heading
        tqf("0008", "", "weiß", "P-9", "4"),                              // blank material
        tqf("0009", "Rohr", "M20", "P-3", ""),                            // exactly 104 characters: the row with 0
        tqf("0007", "Kabelkanal", "", "P-2", "1"),                        // another product code: its own row
        tqf("0010", "Dose", "", "", "3" + std::string(15, ' ') + "777"),  // cut at 120 characters
        tqf("0010", "Dose", "", "", "1.5"),
        "",
    };
    ASSERT_EQ(lines[4].size(), 104u);
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    write("A.TQF", text);
    // A file of nothing but blank lines succeeds without adding a row, whereas a missing file
    // answers false.
    write("BLANK.TQF", "\r\n    \r\n\r\n");
    openTable();
    OXM oxm;
    EXPECT_TRUE(oxm.TQF2STKL(bomEntry("TQF", file("A.TQF")), *table));
    EXPECT_TRUE(oxm.TQF2STKL(bomEntry("TQF", file("BLANK.TQF")), *table));
    EXPECT_FALSE(oxm.TQF2STKL(bomEntry("TQF", file("MISSING.TQF")), *table));
    const std::vector<BomRow> want = {
        {"0007", "Kabelkanal", "P-1", "", 14.5},
        {"0009", "Rohr", "P-3", "M20", 0},
        {"0007", "Kabelkanal", "P-2", "", 1},
        {"0010", "Dose", "", "", 4.5},
    };
    EXPECT_EQ(rows(), want);
}

// ---- mass files

TEST_F(Bom, MassFilesThroughTheSchematicData) {
    BomSchematic schematic;
    boards::setSchematicData(&schematic);
    // A record runs from "#" to "**END": symbol name, position and one more line, then pairs of
    // "#code" and value. K1 appears in both records and counts 2. Code 12 is not material, so its
    // X is dropped.
    write("3P-0007.MAS",
          "#\r\nSYM1\r\n10,20\r\nEED\r\n#10\r\nK1\r\n#11\r\n2.5\r\n#12\r\nX\r\n#13\r\n\r\n"
          "#20\r\nNYM-J 3x1,5\r\n**END\r\n"
          "#\r\nSYM2\r\n0,0\r\n\r\n#10\r\nK1\r\n#13\r\n\r\n**END\r\n");
    write("EMPTY.MAS", "");
    openTable();
    OXM oxm;
    EXPECT_TRUE(oxm.MASFILE2STKL(bomEntry("3P", file("3P-0007.MAS")), *table));
    EXPECT_TRUE(oxm.MASFILE2STKL(bomEntry("3P", file("EMPTY.MAS")), *table));
    EXPECT_FALSE(oxm.MASFILE2STKL(bomEntry("3P", file("MISSING.MAS")), *table));
    // Switched on only for the last call. That call must add nothing: "Schütz" stays at 2, though
    // the same file has been offered twice.
    schematic.failing = true;
    EXPECT_FALSE(oxm.MASFILE2STKL(bomEntry("3P", file("3P-0007.MAS")), *table));
    // The second record has no cable: no terminal.
    const std::vector<BomRow> want = {
        {"0004", "Schütz", "", "K1", 2}, {"0004", "Reihenklemme", "", "2.5", 3}, {"0004", "Klemme", "", "4", 1}};
    EXPECT_EQ(rows(), want);
}

// ---- object databases

TEST_F(Bom, ObjectDatabaseRows) {
    drawingFixture();
    struct Case {
        const char* what;
        bool dbServer, uk, lumsOnly;
        std::vector<BomRow> want;
    };
    // Quantities follow from the fixture: 2 outlets of one kind, 12.5 m² of room area, 2 jumps of
    // one laying type, and 4 m x 1.5 = 6 of raceway.
    const BomRow outlets{"0001", "00101", "", "Schuko", 2}, outlet2{"0001", "00102", "", "Schuko", 1},
        region{"0001", "00199", "", "", 12.5}, ext{"0001", "Fremdobjekt", "", "Schuko", 1},
        jump{"0003", "Höhensprung", "", "", 1}, jumps{"0003", "Kabelrinne Höhensprung", "", "", 2},
        fitting{"0003", "Kabelrinne Formstück", "", "Winkel 90° / 200", 1},
        raceway{"0003", "Kabelrinne", "", "200 / 60", 6}, part3d{"0003", "Rinne 3D", "", "", 1},
        hanger{"0004", "Abhänger", "", "", 1}, box{"0003", "Geräteeinbaudose", "", "", 1};
    // The server build lists 3D parts and hangers, the others the 2D raceway. Luminaires only
    // drops the symbol rows but keeps the external object. The English flag adds the box just
    // before its raceway. Order matters, as the lists are compared element by element.
    const Case cases[] = {
        {"server build", true, false, false, {outlets, outlet2, region, ext, jump, jumps, fitting, part3d, hanger}},
        {"2D raceways", false, false, false, {outlets, outlet2, region, ext, jump, jumps, fitting, raceway}},
        {"luminaires only", true, false, true, {ext, jump, jumps, fitting, part3d, hanger}},
        {"English edition", false, true, false, {outlets, outlet2, region, ext, jump, jumps, fitting, box, raceway}},
    };
    raceways::setBoxesMaker([] { return std::make_unique<BomBoxes>(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both flags are global, so every case sets both and none depends on the one before.
        app::setDbServerEdition(c.dbServer);
        setup->_XLUK = c.uk;
        EXPECT_EQ(read(true, true, c.lumsOnly), c.want);
    }
    app::setDbServerEdition(true);
    setup->_XLUK = false;

    // The first symbol describes its row.
    openTable();
    OXM oxm;
    ASSERT_TRUE(oxm.INFILE2STKL(bomEntry("IN", file("IN-0001.TDB")), *table, true, false));
    closeTable();
    dbf::Table t;
    ASSERT_TRUE(t.open(file("OXSTKL.DBF"), dbf::Share::Shared));
    t.goTop();
    EXPECT_EQ(t.getNumber("MENGE"), 2);
    // The value of 1A alone: neither the 0.7 of 1B nor the sum 1.2 may replace it, although 1B
    // raised the quantity to 2.
    EXPECT_DOUBLE_EQ(t.getNumber("CONVAL"), 0.5);
    EXPECT_NE(t.getMemo("OBJ").find("1A"), std::string::npos);
    EXPECT_EQ(t.getMemo("UDA"), "U=230");
    EXPECT_EQ(t.getString("BMP", true), "/lib/00101.bmp");
    EXPECT_EQ(t.getString("TYPESHORT", true), "SK");
    EXPECT_EQ(t.getString("DESCRSYM", true), "Steckdose");
    // Two rows on from the first is the third, symbol 00199. With no library record, its
    // description is made from the code and the picture stays empty.
    t.skip(2);
    EXPECT_EQ(t.getString("DESCRSYM", true), "Symbol 00199");
    EXPECT_EQ(t.getString("BMP", true), "");
}

TEST_F(Bom, SymbolsByDescriptionMergeAndTheSettingIsWrittenBack) {
    drawingFixture();
    const std::string ini = (master / "oxBOQ.INI").string();
    // Even a reading that asks for neither symbols nor laying systems must leave the setting in
    // the file. The checks pass the opposite value as default, so a missing key cannot look like a
    // success.
    read(false, false);
    EXPECT_TRUE(app::OYINIFILE(ini).GETBOOLVALUE("Settings", "SORTBYSYMCODE", false));
    writeMaster("oxBOQ.INI", "[Settings]\r\nSORTBYSYMCODE=0\r\n");
    const auto got = read(true, false);
    ASSERT_FALSE(got.empty());
    // 00101 and 00102 have the same description and type, so 1A, 1B and 1D merge to 3.
    EXPECT_EQ(got.front(), (BomRow{"0001", "Steckdose", "", "Schuko", 3}));
    EXPECT_FALSE(app::OYINIFILE(ini).GETBOOLVALUE("Settings", "SORTBYSYMCODE", true));
}

TEST_F(Bom, BuildingOzKeepsRoomsApartAndRowsCollectHandles) {
    drawingFixture();
    MemoryTable mem;
    OXM oxm;
    // Symbols are off, laying systems on, and the two further flags on. The memory table is used
    // because the test looks at columns that `BomRow` does not carry.
    ASSERT_TRUE(oxm.INFILE2STKL(bomEntry("IN", file("IN-0001.TDB")), mem, false, true, true, true));
    std::map<std::string, std::string> visdataByRoom;
    for (const auto& r : mem.rows)
        if (r.at("MATERIAL") == "Kabelrinne Höhensprung") visdataByRoom[r.at("OBOZ1")] = r.at("VISDATA");
    // The filter leaves out 3A, whose material has no laying type. 3B and 3C, one row of 2
    // elsewhere, must now be two rows, the one without a room under "0".
    ASSERT_EQ(visdataByRoom.size(), 2u);
    EXPECT_EQ(visdataByRoom["R2"], "[HANDLE]\r\n\r\noxIVS2DJump\r\n3B\r\n[ENDOBJECT]\r\n");
    EXPECT_NE(visdataByRoom["0"].find("\r\n3C\r\n"), std::string::npos);
    // With symbols off the external object is gone too, since its row also has the sort number
    // 0001.
    for (const auto& r : mem.rows) EXPECT_NE(r.at("SORTNR"), "0001");
}

TEST_F(Bom, NeitherSymbolsNorLayingSystemsOpensNothing) {
    MemoryTable mem;
    OXM oxm;
    // Succeeds for a file that does not exist, because there is nothing to look for; the next
    // check makes sure the call did not create it either.
    EXPECT_TRUE(oxm.INFILE2STKL(bomEntry("IN", file("IN-0009.TDB")), mem, false, false));
    EXPECT_FALSE(stdfs::exists(proj / "IN-0009.TDB"));
    EXPECT_TRUE(mem.rows.empty());
}

TEST_F(Bom, DrawingWithoutSettingsCountsNoLengthsOrAreas) {
    drawingFixture();
    {
        objects::OXIDOC doc(file("IN-0002"));
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1A"}, {3, "00101"}});
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1E"}, {3, "00199"}, {8, "010101"}});
        save(doc, OXI::KOBJECTTYPETR3D, {{2, "6A"}, {341, "Rinne 3D"}, {431, "2"}});
        doc.DESTROY();
    }
    openTable();
    OXM oxm;
    // Queue the answer before the call, as the box about the missing CAD settings comes up during
    // it.
    drv::queueAnswer(gui::IDOK);
    EXPECT_TRUE(oxm.INFILE2STKL(bomEntry("IN", file("IN-0002.TDB")), *table, true, true));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].text.find("CAD-Voreinstellungen"), std::string::npos);
    // Without a scale the room-area symbol 1E gives no row. Pieces still count: one outlet,
    // without a type because 1A has no property 4 here, and the 3D part with its own quantity 2.
    EXPECT_EQ(rows(), (std::vector<BomRow>{{"0001", "00101", "", "", 1}, {"0003", "Rinne 3D", "", "", 2}}));
}

// ---- the evaluation

class BomRun : public Bom {
protected:
    void SetUp() override {
        Bom::SetUp();
        boards::setSchematicData(&schematic);
        // Each mass file has a different value for attribute 10 (K1, K9, XX), so a row tells which
        // file it came from. The last one is listed with the kind "AR", and XX must not appear in
        // any mode.
        write("3P-0007.MAS", "#\r\nSYM1\r\n0,0\r\n\r\n#10\r\nK1\r\n**END\r\n");
        write("1P-0001.MAS", "#\r\nSYM1\r\n0,0\r\n\r\n#10\r\nK9\r\n**END\r\n");
        write("A.TQF", tqf("0012", "Kanal", "", "", "2") + "\r\n");
        write("OTHER.MAS", "#\r\nSYM1\r\n0,0\r\n\r\n#10\r\nXX\r\n**END\r\n");
        const std::string longA = "Auf Putz" + std::string(22, ' ') + "A";
        // The first two lines share one row. Each length is brought to two decimals before adding,
        // 10.00 + 5.00 = 15.00; rounding the sum 15.008 instead would give 15.01 and fail.
        writeExport({{"NYM-J", "3x1,5", "E", 10.004},
                     {"NYM-J", "3x1,5", "E", 5.004},
                     {"NYM-J", "3x1,5", "Q", 1},
                     {"NYY-J", "5x2,5", "E", 2}});
        oxm._XODWGS.ADDDWG(std::make_shared<drawings::OXDWG>(bomEntry("3P", file("3P-0007.MAS"))));
        oxm._XODWGS.ADDDWG(std::make_shared<drawings::OXDWG>(bomEntry("1P", file("1P-0001.MAS"))));
        oxm._XODWGS.ADDDWG(std::make_shared<drawings::OXDWG>(bomEntry("TQF", file("A.TQF"))));
        oxm._XODWGS.ADDDWG(std::make_shared<drawings::OXDWG>(bomEntry("AR", file("OTHER.MAS"))));
    }
    struct Cable {
        std::string art, dim, va;
        double menge;
    };
    void writeExport(const std::vector<Cable>& cables) {
        // Three decimals keep 10.004 intact in the file, so the rounding under test happens in the
        // evaluation and not while this export is written.
        dbf::Structure s = {
            {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0}, {"VA", 'C', 3, 0}, {"MENGE", 'N', 10, 3}};
        dbf::Table t;
        ASSERT_TRUE(t.create(file("CMEXPORT.DBF"), s));
        for (const auto& c : cables) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("KABEL_ART", c.art));
            EXPECT_TRUE(t.putString("KABEL_DIM", c.dim));
            EXPECT_TRUE(t.putString("VA", c.va));
            EXPECT_TRUE(t.putNumber("MENGE", c.menge));
            EXPECT_TRUE(t.commit());
        }
    }
    BomSchematic schematic;
    OXM oxm;
};

TEST_F(BomRun, RowsByModeReadBackFromTheTable) {
    const BomRow k3p{"0004", "Schütz", "", "K1", 1}, k1p{"0004", "Schütz", "", "K9", 1},
        tqfRow{"0012", "Kanal", "", "", 2};
    const BomRow c1{"0002", "NYM-J 3x1,5", "", "Auf Putz", 15.0},
        c2{"0002", "NYM-J 3x1,5", "", "ohne Verlegungsart", 1}, c3{"0002", "NYY-J 5x2,5", "", "Auf Putz", 2};
    struct Case {
        const char* what;
        bool cables, singleLine, tqfFiles, lums;
        std::vector<BomRow> want;
    };
    // The 3P file is read in every mode, the 1P file only with the single-line flag and the
    // quantity file only with its own flag. Cable rows come before those of the drawings.
    const Case cases[] = {
        {"bill of materials", true, true, true, false, {c1, c2, c3, k3p, k1p, tqfRow}},
        {"luminaires", false, false, false, true, {k3p}},
        {"distributor links", false, true, false, false, {k3p, k1p}},
        {"quantity-file links", false, false, true, false, {k3p, tqfRow}},
    };
    std::vector<std::string> shown;
    const OXM::Progress progress = [&](const std::string& t) { shown.push_back(t); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each run must start from an empty table: if the last one's rows stayed, K1 would count 2
        // from the second case on.
        ASSERT_TRUE(oxm.STKL(progress, true, c.cables, false, c.singleLine, c.tqfFiles, c.lums));
        EXPECT_EQ(rows(), c.want);
    }
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown.front(), "Bearbeite Datei " + file("3P-0007.MAS") + " ...");
    // The closing empty text clears the progress line.
    EXPECT_EQ(shown.back(), "");

    dbf::Table t;
    ASSERT_TRUE(t.open(file("OXSTKL.DBF"), dbf::Share::Shared));
    EXPECT_EQ(t.codePage(), cp::CodePage::CP850);
    EXPECT_EQ(t.field(t.fieldPos("BMP")).length, 512);
    EXPECT_EQ(t.structure().size(), stklLayout().size());
    EXPECT_TRUE(stdfs::exists(proj / "OXSTKL.DBT"));
    EXPECT_TRUE(stdfs::exists(proj / "OXSTKL.IX1"));
}

TEST_F(BomRun, DesignsEqualInTheirFirstThirtyCharactersStayApart) {
    cables::VALINKS l = cables::valinks();
    // Accepts any code and returns descriptions that differ only in their 31st character.
    struct LongMethods : cables::InstallMethodList {
        cables::VAPTR GETVA(std::string_view code) const override {
            auto va = std::make_shared<cables::InstallMethod>();
            va->_XCDESCR = std::string(30, 'V') + std::string(code);
            return va;
        }
    };
    l.openVAS = [](const std::string&, bool) -> cables::VASPTR { return std::make_shared<LongMethods>(); };
    cables::setValinks(l);
    writeExport({{"NYM-J", "3x1,5", "A", 1}, {"NYM-J", "3x1,5", "B", 2}});
    // An empty drawing list leaves the two cable rows alone in the bill. Were they merged, one row
    // of 3 would come out.
    oxm._XODWGS = drawings::OXDWGS();
    // An empty progress function is allowed here.
    ASSERT_TRUE(oxm.STKL({}, true, true, true, true));
    const auto got = rows();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].menge, 1);
    EXPECT_EQ(got[1].menge, 2);
}

TEST_F(BomRun, FailuresLeaveTheTableAsItWas) {
    // The old bill holds just the 3P row; a full run would have more rows, so a replaced table
    // would be noticed.
    ASSERT_TRUE(oxm.STKL({}, true, false, false, false));
    const auto before = rows();
    ASSERT_EQ(before.size(), 1u);

    failingMethods = true;
    EXPECT_FALSE(oxm.STKL({}, true, true, true, true, true));
    EXPECT_EQ(rows(), before);
    failingMethods = false;

    // Another process holds the table: the open's prompt, declined, and FALSE.
    testsupport::HoldingChild other([&] {
        // Static, so the exclusive hold outlasts the lambda and stays until the child process is
        // released.
        static dbf::Table held;
        return held.open(file("OXSTKL.DBF"), dbf::Share::Exclusive) ? 'y' : 'n';
    });
    // Waiting for the child's answer makes sure the hold is in place before the evaluation tries
    // to open the table.
    ASSERT_EQ(other.answer(), 'y');
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(oxm.STKL({}, true, true, true, true, true));
    EXPECT_FALSE(drv::shownBoxes().empty());
    // Release first: reading the rows opens the file shared, which the other process's exclusive
    // hold would refuse.
    other.release();
    EXPECT_EQ(rows(), before);

    // No cable export: FALSE after the prompt.
    stdfs::remove(proj / "CMEXPORT.DBF");
    drv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(oxm.STKL({}, true, true, true, true, true));
}

// Each write of the bill fails in turn, as a disk that fills there and as
// one I/O error: the previous bill stays whole, or the new one is.
TEST_F(BomRun, EveryWriteFailsInTurnAndTheBillIsWhollyOldOrWhollyNew) {
    // Makes the old bill that the failing runs must leave whole.
    ASSERT_TRUE(oxm.STKL({}, true, false, false, false));
    drv::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        const auto counts = tamo::testsupport::faultLoop(proj.string(), error, onwards, [&] {
            // Boxes pile up over the runs, so the count taken here limits the answer to those this
            // run showed.
            const std::size_t shown = drv::shownBoxes().size();
            tamo::testsupport::RunAnswer a;
            a.ok = oxm.STKL({}, true, true, true, true, true);
            a.box = tamo::testsupport::notSavedBox(oxm._XCNOTSAVED) + tamo::testsupport::boxesSince(shown);
            return a;
        });
        tamo::testsupport::printFaultLoop("bill of materials", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards the test itself: if no write were made to fail, the loop would find no problems
        // and prove nothing.
        EXPECT_GT(counts.failedCalls, 5);
    }
}

// ---- the button

class BomButton : public BomRun {
protected:
    void SetUp() override {
        BomRun::SetUp();
        // Created after the base set-up, when the project files are there. The next lines give it
        // the same drawing list as `oxm`.
        dlg = std::make_unique<OXMDIALOG>(nullptr, false);
        ASSERT_NE(dlg->_XSIRC, -1);
        dlg->OM()._XODWGS = oxm._XODWGS;
        // Stands in for the reports dialog and notes what it sees when opened: how often, with
        // which group, and whether the result manager holds its lock at that moment. The lock can
        // only be checked from in here, as it is gone once the button's handler returns.
        app::registerLaterDialog("OXREPORTSDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            ++reports;
            lockedDuringReport = dlg->lockTransaction() != nullptr;
            group = args.empty() ? 0 : static_cast<int>(args[0].numberOr());
            app::DialogOutcome out;
            out.status = reportStatus;
            return out;
        });
    }
    void TearDown() override {
        // The dialog goes before the base class removes the links and the folder it works with.
        dlg.reset();
        BomRun::TearDown();
    }
    std::unique_ptr<OXMDIALOG> dlg;
    int reports = 0, group = 0;
    // 2 stands for a cancelled report and is the default; the luminaire test sets 0 for OK.
    std::int16_t reportStatus = 2;
    bool lockedDuringReport = false;
};

TEST_F(BomButton, NoToTheQuestionBuildsWithoutCables) {
    stdfs::remove(proj / "CMEXPORT.DBF");
    drv::queueAnswer(gui::IDNO);
    dlg->PBSTKL();
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Kabelmassen mit auswerten ?");
    EXPECT_NE(drv::shownBoxes()[0].caption.find("Anfrage"), std::string::npos);
    EXPECT_FALSE(stdfs::exists(proj / "CMEXPORT.DBF"));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(group, 6);
    EXPECT_TRUE(lockedDuringReport);
    EXPECT_EQ(dlg->lockTransaction(), nullptr);
    // K1, K9 and the "Kanal" row of the quantity file; no cable rows, because the question was
    // answered with no.
    EXPECT_EQ(rows().size(), 3u);
    // Cancelled there: the result manager stays.
    EXPECT_EQ(dlg->_XSIRC, 2);
}

TEST_F(BomButton, LuminaireScheduleAsksNothingAndOkClosesTheResultManager) {
    reportStatus = 0;
    dlg->PBLUMSCHEDULE();
    EXPECT_TRUE(drv::shownBoxes().empty());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(dlg->_XSIRC, 0);
    EXPECT_EQ(rows(), (std::vector<BomRow>{{"0004", "Schütz", "", "K1", 1}}));
    // The button is not visible in a dialog created like this, so the test calls its handler
    // directly.
    EXPECT_FALSE(dlg->control("PBLUMSCHEDULE")->isVisible());
}

TEST_F(BomButton, FailingStepsEndSilentlyWithoutALock) {
    // Yes: the cable data cannot be collected in this project.
    drv::queueAnswer(gui::IDYES);
    dlg->PBSTKL();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(dlg->lockTransaction(), nullptr);
    // The evaluation fails.
    failingMethods = true;
    // No answer is queued for this second call; it must end at the failing evaluation without
    // opening the report.
    dlg->PBSTKL(true);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(dlg->lockTransaction(), nullptr);
}

TEST_F(BomButton, RefusedLockEndsSilently) {
    const stdfs::path iniB = twoWorkstations();
    testsupport::writeAll(file("IN-0001.DWG"), "dwg");
    data::OYRLTC a(master.string());
    ASSERT_TRUE(a.LINIT());
    // The program-wide pointer now refers to a local object and must be set back to null before
    // the test ends.
    data::setProgramRltc(&a);
    auto in = std::make_shared<drawings::OXDWG>(bomEntry("IN", file("IN-0001.TDB")));
    in->_XCLOGICALNAME = "IN-0001";
    in->_XCPHYSICALNAME = "IN-0001";
    in->_XCPATH = proj.string();
    in->_XCDWGWITHOUTEXTENSION = file("IN-0001");
    dlg->OM()._XODWGS.ADDDWG(in);

    // A second process takes the drawing with the other workstation's settings, so the lock
    // request here meets a real foreign holder.
    testsupport::HoldingChild other(
        results_test::holdDrawingElsewhere(iniB.string(), master.string(), proj.string(), file("IN-0001")));
    ASSERT_EQ(other.answer(), 'y');
    drv::onDialog("TRANSMANDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    dlg->PBSTKL();
    EXPECT_EQ(drv::shownDialogs(), std::vector<std::string>{"TRANSMANDIALOG"});
    // No box at all means the lock comes before the question about cable quantities; a refused
    // lock must also leave no table behind.
    EXPECT_TRUE(drv::shownBoxes().empty());
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(dlg->lockTransaction(), nullptr);
    EXPECT_FALSE(stdfs::exists(proj / "OXSTKL.DBF"));
    other.release();
    data::setProgramRltc(nullptr);
    // Set through a static call, so the value would otherwise carry over into later tests.
    data::OYRLTC::setLockPatience(3000);
}

}  // namespace

// A symbol picture in a folder the table's code page cannot name ("Łódź")
// is left out and kept for the box; one it can name is stored as it is.
TEST_F(Bom, APicturePathTheTableCannotKeepIsLeftOutAndKept) {
    openTable();
    ASSERT_TRUE(table->APPEND());
    // Code page 850 has no Ł or ź, so the path is refused as a whole, not stored with substitutes.
    EXPECT_FALSE(table->PUTPATH("BMP", "/home/Łódź/sym/a40.bmp"));
    EXPECT_EQ(table->REFUSEDPATH(), "/home/Łódź/sym/a40.bmp");
    EXPECT_EQ(table->REFUSEDCAUSE(), dbf::Cause::NotInCodePage);
    // 605 characters do not fit the 512 of the field. This second refusal has another cause, yet
    // the path and cause told remain those of the first.
    EXPECT_FALSE(table->PUTPATH("BMP", "/" + std::string(600, 'x') + ".bmp"));
    EXPECT_EQ(table->REFUSEDPATH(), "/home/Łódź/sym/a40.bmp");  // the first one is told
    EXPECT_EQ(db->getString("BMP", true), "");
    // A refused path is not a failed write; the field stays empty and the record usable.
    EXPECT_FALSE(table->WRITEFAILED());
    ASSERT_TRUE(table->APPEND());
    // The ö exists in the code page, so this path is stored and must read back unchanged from the
    // second record.
    EXPECT_TRUE(table->PUTPATH("BMP", "/home/Köln/sym/a40.bmp"));
    closeTable();
    dbf::Table t;
    ASSERT_TRUE(t.open(file("OXSTKL.DBF"), dbf::Share::Shared));
    ASSERT_TRUE(t.goTo(2));
    EXPECT_EQ(t.getString("BMP", true), "/home/Köln/sym/a40.bmp");
}
