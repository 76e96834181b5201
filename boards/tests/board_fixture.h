/*
 * Builds a small project on disk and puts fakes in place of the schematic data, so board tests run
 * against real tables without a symbol library or dialogs. BoardEnv creates the folder, settings,
 * structure and circuit table, then registers its FakeSchematicData as the global schematic data
 * and takes it back at the end. Code under test asks that object for symbols, definitions, history
 * and automatic methods. The fakes record what was asked or stored, and tests read those lists
 * afterwards. The free write functions fill the master data's tables for tests that use the real
 * classes instead, and need the application object set up first.
 */
#pragma once
// A project with a board structure of the "1P" mode and its circuit table,
// the schematic settings in the master data, and a fake of the schematic
// data (symbols with busbar kinds and attribute codes).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/lang_testenv.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "boards/schematicdata.h"
#include "boards/uvdata.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"

namespace board_test {

namespace stdfs = std::filesystem;

// Boards have three characters, busbars two, sub-busbars two.
inline const char* kOxvIni =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nDescr=Verteilungen\r\nLevels=3\r\nOZMask=1112233\r\n"
    "LEVEL1Descr=Verteilung\r\nLEVEL2Descr=Sammelschiene\r\nLEVEL3Descr=Untersammelschiene\r\n"
    "[Symbols]\r\nSymComponents=Komponenten\r\n"
    "[Links]\r\nPagePrefix=Blatt\r\nDynamic=0\r\n"
    "[UVMan]\r\nSLIDEFACTOR=1\r\n";

// The length of oz gives the level according to OZMask 1112233: 001 is a board, 00101 a busbar on
// it, 0010101 a sub-busbar. The leading number of the system is left out here and added by
// makeStructure.
struct Item {
    std::string oz, descr, shortcut{};
};
inline const std::vector<Item> kItems = {{"001", "UV 1", "UV1"},
                                         {"00101", "SS 1", "S1"},
                                         {"0010101", "SS 1.1", "S11"},
                                         {"00102", "SS 2", "S2"},
                                         {"002", "UV 2", "UV2"}};

// One record for addCircuits. structOz and pos together form OBOZ1, while number is the circuit
// number in STRKRNR and is independent of the position.
struct Circuit {
    std::string structOz;
    int pos = 1;
    int number = 1;
    std::string fname{};
    std::string phase{"L1"};
    double kw = 0, glf = 1;
    std::string oboz2{}, oboz3{};
    bool page = false;
    int lineNo = 0;
    std::string lineOz{};
    std::string attvals{};
};

// Symbols of the fake: busbar kind, poles, attribute codes.
struct FakeSymbol {
    std::int16_t kind;
    std::int16_t poles;
    std::vector<int> codes;
    int size = 0;    // width in millimetres
    int distL1 = 0;  // distance to the L1 phase symbol
};

class FakeSymbolData : public tamo::boards::OXVDATA {
public:
    FakeSymbolData(std::string mode, std::map<std::string, FakeSymbol> symbols)
        : OXVDATA(std::move(mode)), symbols_(std::move(symbols)) {}
    tamo::boards::OXVSYMBOLDATAPTR GETSYMBOLDATA(const std::string& path, bool) override {
        // The path is noted before the search, so requests for unknown symbols appear in the list
        // too.
        asked.push_back(path);
        for (const auto& [name, s] : symbols_) {
            // A symbol matches if the path ends with its name, so tests need not know the library
            // folder. The length check comes first because the unsigned subtraction would wrap for
            // a path shorter than the name.
            if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) continue;
            // Each request gets a new object, so a caller that changes the data does not change
            // what the next request returns.
            auto d = std::make_shared<tamo::boards::OXVSYMBOLDATA>();
            d->_XSISS = s.kind;
            d->_XSIPOLE = s.poles;
            d->_XAATTCODES = s.codes;
            d->_XSIGEOMSIZE = s.size;
            d->_XSIGEOMDISTL1 = s.distL1;
            return d;
        }
        return nullptr;
    }
    std::vector<std::string> asked;

private:
    std::map<std::string, FakeSymbol> symbols_;
};

class FakeHistory : public tamo::boards::OXATTVALS {
public:
    bool STOREATTRIB(const tamo::boards::OXATTRIB& a) override {
        // An empty value is refused as in the real history, and the refusal leaves no trace in the
        // list. Accepted values are kept as tag=value, in the order of the calls, and duplicates
        // are kept as well.
        if (a._XCVALUE.empty()) return false;
        stored.push_back(a._XCTAG + "=" + a._XCVALUE);
        return true;
    }
    std::vector<std::string> stored;
};

// The defaults method: every empty attribute takes the stored default of its tag.
class FakeDefaults : public tamo::boards::OXAUTOATTMETHOD {
public:
    // The client and the map are held by reference and have to outlive the method. Defaults a test
    // adds to the map later are still seen by INVOKE.
    FakeDefaults(tamo::boards::AUTOATTCLIENT& client, const std::map<std::string, std::string>& values)
        : client_(client), values_(values) {
        _XLINVOKE = true;
    }
    bool INVOKE() override {
        auto* list = client_.OATTRIBS();
        if (!list) return false;
        for (const auto& a : list->list())
            if (a->_XCVALUE.empty())
                if (auto it = values_.find(a->_XCTAG); it != values_.end()) a->_XCVALUE = it->second;
        return true;
    }

private:
    tamo::boards::AUTOATTCLIENT& client_;
    const std::map<std::string, std::string>& values_;
};

// A definition shown in the lists; `automatic` for the automatic methods,
// `history` for the value history.
inline tamo::boards::OXATTDEF attDef(int code, const std::string& descr, bool automatic, bool history) {
    // The input method and the overwrite flag are not set here. A test that needs them sets them
    // on the result, as histDef does.
    tamo::boards::OXATTDEF d;
    d._XSIATTCODE = code;
    d._XCATTDESCR = descr;
    d._XLVISIBLE = true;
    d._XLINTERDSP = automatic;
    d._XLINPDEF = history;
    return d;
}

// "OXATTS.DBF" in the board database folder.
struct DefRow {
    int code;
    std::string descr;
    bool visible = true, interdsp = true, gendsp = false, material = false;
    std::string matdescr{};
    int matmethod = 0;
};

inline void writeAttDefs(const std::vector<DefRow>& rows) {
    const std::string dir = tamo::app::appObject()->_XODEFAULTS->TPXGETV_DB();
    // The ASSERT macros return from this function only, and they need a void function. The calling
    // test goes on unless it checks for a fatal failure itself.
    ASSERT_FALSE(dir.empty());
    tamo::dbf::Table t;
    ASSERT_TRUE(t.create(dir + "/OXATTS.DBF", tamo::boards::attDefsLayout(), tamo::dbf::Share::Exclusive));
    for (const auto& r : rows) {
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber("ATTCODE", r.code));
        EXPECT_TRUE(t.putString("ATTDESCR", r.descr));
        EXPECT_TRUE(t.putLogical("VISIBLE", r.visible));
        EXPECT_TRUE(t.putLogical("INTERDSP", r.interdsp));
        EXPECT_TRUE(t.putLogical("GENDSP", r.gendsp));
        EXPECT_TRUE(t.putLogical("MATERIAL", r.material));
        EXPECT_TRUE(t.putString("MATDESCR", r.matdescr));
        EXPECT_TRUE(t.putNumber("MATMETHOD", r.matmethod));
    }
    ASSERT_TRUE(t.commit());
}

// "OXVDATA.DBF" in the board database folder with these symbols of one
// library, written through the master data's own access.
inline void writeSymbolData(const std::string& lib, const std::map<std::string, FakeSymbol>& symbols) {
    const std::string dir = tamo::app::appObject()->_XODEFAULTS->TPXGETV_DB();
    ASSERT_FALSE(dir.empty());
    const std::string table = dir + "/OXVDATA.DBF";
    // The table is created just once, so several calls for different libraries add to the same
    // table.
    if (!tamo::fs::fileExists(table)) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create(table, tamo::boards::OXVDATA::layout(), tamo::dbf::Share::Exclusive));
        // The table was opened exclusively and has to be closed before OXVDATA opens it by itself.
        t.close();
    }
    tamo::boards::OXVDATA data(lib);
    data.INIT(lib);
    ASSERT_EQ(data._XSIRC, 0);
    for (const auto& [name, s] : symbols) {
        // The order is fixed: the keyword, the full path, size, distance, then any number of
        // attribute codes. For size 18, distance 0 and code 1000 the list ends in 18, 0, 1000.
        std::vector<std::string> p = {"SYMDATA", data._XCLIBPATH + name, std::to_string(s.size),
                                      std::to_string(s.distL1)};
        for (int code : s.codes) p.push_back(std::to_string(code));
        ASSERT_TRUE(data.STORECADPARAMETERS(p));
        // The parameter list has no place for busbar kind and poles, so the symbol just stored is
        // read back, completed and stored a second time.
        auto sym = data.GETSYMBOLDATA(data._XCLIBPATH + name);
        ASSERT_NE(sym, nullptr);
        sym->_XSISS = s.kind;
        sym->_XSIPOLE = s.poles;
        ASSERT_TRUE(data.STORESYMBOLDATA(*sym));
    }
}

class FakeSchematicData : public tamo::boards::SCHEMATICDATALINKS {
public:
    std::unique_ptr<tamo::boards::OXAUTOATTMETHOD> makeAutoAttMethod(const std::string& className,
                                                                     tamo::boards::AUTOATTCLIENT& client) override {
        // The name is noted for every request, including those passed on to the base class. Only
        // the defaults method is replaced; the other rules are the real ones.
        methods.push_back(className);
        if (className == "OXAUTOATTMETHODDEFAULTS") return std::make_unique<FakeDefaults>(client, defaults);
        return SCHEMATICDATALINKS::makeAutoAttMethod(className, client);
    }
    std::map<std::string, std::string> defaults;
    std::vector<std::string> methods;
    std::shared_ptr<tamo::boards::OXVDATA> makeSymbolData(const std::string& mode) override {
        // The symbol map is copied into the new object. A test has to change symbols or
        // symbolStatus before the code under test asks for the data.
        auto d = std::make_shared<FakeSymbolData>(mode, symbols);
        d->_XSIRC = symbolStatus;
        return d;
    }
    std::shared_ptr<tamo::boards::OXATTDEFS> makeAttDefs() override {
        std::vector<tamo::boards::OXATTDEF> defs = {
            attDef(1000, "Stromkreis", false, true), attDef(1001, "Ziel", false, true),
            attDef(1079, "Ziel-SS", true, false),    attDef(1080, "SS", true, false),
            attDef(1082, "Blatt vor", true, false),  attDef(1083, "Blatt nach", true, false)};
        return std::make_shared<tamo::boards::OXATTDEFS>(defs);
    }
    // The same history is handed out each time, so a test can read everything stored through it
    // from the member of the fixture.
    std::shared_ptr<tamo::boards::OXATTVALS> makeAttVals() override { return history; }
    // No dialog opens: the prepared choice is returned at once, and the start path is noted so a
    // test can check what would have been preselected.
    tamo::boards::SymbolChoice OXVINSDIALOG(QWidget*, bool, const std::string& start, const std::string&) override {
        starts.push_back(start);
        return choice;
    }

    std::map<std::string, FakeSymbol> symbols = {
        {"\\Abgang\\LS1", {tamo::boards::OXVDATA::KSS1, 1, {1000, 1001}}},
        {"\\Abgang\\LS3", {tamo::boards::OXVDATA::KSS1, 3, {1000, 1001}}},
        {"\\Einspeisung\\E1", {tamo::boards::OXVDATA::KSS1EINSP, 3, {1000}}},
        {"\\Kopplung\\K1", {tamo::boards::OXVDATA::KSS1_2, 3, {1000, 1001, 1079, 1080, 1082, 1083}}}};
    std::int16_t symbolStatus = 0;
    std::shared_ptr<FakeHistory> history = std::make_shared<FakeHistory>();
    tamo::boards::SymbolChoice choice;
    std::vector<std::string> starts;
};

class BoardEnv : public lang_test::LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        proj = (root / "projects" / "P1").string();
        stdfs::create_directories(proj);
        oldProject_ = tamo::app::currentProjectDirectory();
        tamo::app::setCurrentProjectDirectory(proj);
        tamo::dbf::setDeletedHidden(true);
        writeOxvIni(kOxvIni);
        makeStructure(kItems);
        tamo::data::CREATEDBF(proj + "/UVDATA1P.DBF", tamo::data::layouts::circuitTable());
        // The global pointer refers to a member of this fixture. TearDown therefore has to reset
        // it before the fixture goes away.
        tamo::boards::setSchematicData(&fake);
    }
    void TearDown() override {
        // The fake is taken back first and the former project directory restored, then the base
        // class cleans up, so nothing of this test is seen by the next one.
        tamo::boards::setSchematicData(nullptr);
        tamo::app::setCurrentProjectDirectory(oldProject_);
        LangEnv::TearDown();
    }

    void writeOxvIni(const std::string& text) {
        // The same text goes under both file names, so it does not matter which of the two the
        // code under test reads.
        for (const char* n : {"OXV.INI", "OXV.INI.R4.3"}) lang_test::writeAll(md / n, text);
    }

    void makeStructure(const std::vector<Item>& items, const std::string& mode = "1P") {
        const std::string file = proj + "/UVSTRUCT" + mode + ".DBF";
        std::error_code ec;
        // The old file goes first, so a second call replaces the structure rather than adding to
        // it. The error code keeps a missing file from throwing. CHECKKXOBS then provides the
        // empty table that is opened below.
        stdfs::remove(file, ec);
        ASSERT_TRUE(tamo::data::CHECKKXOBS(file));
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(file, tamo::dbf::Share::Exclusive));
        for (const auto& i : items) {
            EXPECT_TRUE(t.appendBlank());
            // The 001 in front is the OZ of the board system in the INI text, so board 001 is
            // stored as 001001.
            EXPECT_TRUE(t.putString("OZ", "001" + i.oz));
            EXPECT_TRUE(t.putString("DESCR", i.descr));
            EXPECT_TRUE(t.putString("SHORTCUT", i.shortcut));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }

    static std::string circuitOz(const std::string& structOz, int pos) {
        std::string s = structOz;
        // The structure part is padded with blanks to seven characters and the position with zeros
        // to four: 00101 and 3 give 00101, two blanks and 0003. The position may have at most four
        // digits, as the count of zeros is unsigned.
        s.resize(7, ' ');
        std::string p = std::to_string(pos);
        return s + std::string(4 - p.size(), '0') + p;
    }

    void addCircuits(const std::vector<Circuit>& rows) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/UVDATA1P.DBF", tamo::dbf::Share::Exclusive));
        for (const auto& c : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OBOZ1", circuitOz(c.structOz, c.pos)));
            EXPECT_TRUE(t.putString("OBOZ2", c.oboz2));
            EXPECT_TRUE(t.putString("OBOZ3", c.oboz3));
            EXPECT_TRUE(t.putNumber("STRKRNR", c.number));
            EXPECT_TRUE(t.putNumber("STRKRNRI", c.lineNo));
            EXPECT_TRUE(t.putString("OZI", c.lineOz));
            EXPECT_TRUE(t.putString("FNAME", c.fname));
            EXPECT_TRUE(t.putString("PHASE", c.phase));
            EXPECT_TRUE(t.putNumber("KW", c.kw));
            EXPECT_TRUE(t.putNumber("GLF", c.glf));
            EXPECT_TRUE(t.putLogical("PAGEINSERT", c.page));
            EXPECT_TRUE(t.putMemo("ATTVALS", c.attvals));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // The records were appended with no index open, so index files left from before would not
        // contain them. They are removed after the table is closed, and removing a missing file
        // does no harm.
        for (const char* ix : {"/UVDATA1P.IX1", "/UVDATA1P.IX2"}) stdfs::remove(proj + ix);
    }

    // "OBOZ1 trimmed|STRKRNR|OBOZ2" of every visible record, in record order.
    std::vector<std::string> records(const std::string& fields = "OBOZ1,STRKRNR,OBOZ2") {
        std::vector<std::string> names;
        // Splits the names at the commas. For the default text the names start at 0, 6 and 14; the
        // last one runs to the end at 19, which sets at to 20 and ends the loop.
        for (std::size_t at = 0; at <= fields.size();) {
            std::size_t c = fields.find(',', at);
            if (c == std::string::npos) c = fields.size();
            names.push_back(fields.substr(at, c - at));
            at = c + 1;
        }
        std::vector<std::string> out;
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open(proj + "/UVDATA1P.DBF", tamo::dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1)) {
            std::string row;
            for (const auto& n : names) {
                // The bar is added once the row has text, so an empty first field leaves no bar in
                // front: an empty OBOZ1 with number 3 starts the row with 3.
                if (!row.empty()) row += "|";
                const auto& f = t.field(t.fieldPos(n));
                // The field type picks the reader, so any column can be asked for by name. Numbers
                // lose their decimals: a KW of 2.5 shows as 2.
                if (f.type == 'M')
                    row += t.getMemo(n);
                else if (f.type == 'N')
                    row += std::to_string(static_cast<long long>(t.getNumber(n)));
                else if (f.type == 'L')
                    row += t.getLogical(n) ? "T" : "F";
                else
                    row += t.getString(n, true);
            }
            out.push_back(row);
        }
        return out;
    }

    tamo::classification::OYOSYSTEMPTR boardSystem() {
        tamo::classification::OYOSYSTEMS systems((md / "OXV.INI").string());
        // The index counts from 1 and matches the section OSYSTEM1, the one system in the INI
        // text. The file is read anew on each call, so a text written by the test before it
        // counts.
        return systems.GETOSYSTEMBYINDEX(1);
    }

    std::string proj;
    FakeSchematicData fake;
    std::string oldProject_;
};

}  // namespace board_test
