/*
 * Gives a document manager test a temporary folder on disk and fakes that answer from memory for
 * the symbol library and the program's settings. SetUp writes the settings, makes PROJ1 the
 * current project and installs links_ and then dm_; TearDown undoes this in the opposite
 * direction. A library reaches the manager through links_ only if the test has set makeLibrary, so
 * that has to happen before the manager first asks for one. The fakes also count or keep some of
 * the requests, which lets a test check how often something was loaded or read.
 */
#pragma once
// A project folder with a master-data folder, a fake symbol library and the
// document manager installed, for the document manager's tests.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxregiondata.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace docman_test {

namespace sfs = std::filesystem;
using namespace tamo;
using namespace tamo::objects;
using classification::OYOB;
using classification::OYOBPTR;
using classification::OYOBS;

// Sets five fields only; the others keep what SymbolRecord's constructor gives them.
inline SymbolRecord symbolRecord(const std::string& oz, const std::string& descr, int tagStyle = 0, double load = 0.0,
                                 std::int16_t consumerClass = 0) {
    SymbolRecord r;
    r._XCOZ = oz;
    r._XCDESCR = descr;
    r._XITAGSTYLE = tagStyle;
    r._XFCONVAL = load;
    r._XSIVGTYPE = consumerClass;
    return r;
}

// Answers tag lookups from a map the test fills and counts the reads, so a test can tell a fresh
// read from a reused record.
class FakeLibRecord : public SymbolLibraryRecord {
public:
    bool READFROMOB() override {
        ++reads;
        return true;
    }
    // The code must match a key exactly; an unknown one gives null.
    OYOBPTR SEEKATT(std::string_view code) override {
        auto it = tags.find(std::string(code));
        return it == tags.end() ? nullptr : it->second;
    }
    std::map<std::string, OYOBPTR> tags;
    int reads = 0;
};

class FakeLibrary : public SymbolLibrary {
public:
    // The second argument has no effect here; an unknown symbol gives null.
    SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view oz, bool) override {
        auto it = groups.find(std::string(oz));
        return it == groups.end() ? nullptr : it->second;
    }
    // The code is ignored and the same record is returned each time. The first call reports no
    // cache hit; later ones report a hit only if useCache is true. A call with useCache false
    // still sets cached, so the next call with true is a hit.
    SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool useCache) override {
        _XLLIBCACHEHIT = useCache && cached;
        cached = true;
        return record;
    }
    // Returns a copy, so a caller that changes the record does not alter the map. An empty code
    // gives null even if the map should hold an empty key.
    SymbolRecordPtr GETSYM(std::string_view oz) override {
        auto it = symbols.find(std::string(oz));
        if (oz.empty() || it == symbols.end()) return nullptr;
        return std::make_shared<SymbolRecord>(it->second);
    }
    // The library keeps ownership; the pointer is null until a test sets typeTree and is valid
    // only as long as the library lives.
    OYOBS* types() override { return typeTree.get(); }
    // Puts the tag's code into the layer name, so a tag with code 071 gives 007LAYER071 and a test
    // can see which tag was passed.
    std::string GETLAYER(const OYOB& tag, const std::vector<OYOBPTR>&) override { return "007LAYER" + tag._XCOZ; }
    // Appends one row with a single cell, the symbol code; rows already there stay.
    bool ADDDGDATA(const OXIOBJECT& object, std::vector<std::vector<std::string>>& rows) override {
        rows.push_back({object.GETPROPVALUE(OXI::KPROPSYMOZ)});
        return true;
    }

    std::map<std::string, SymbolGroupPtr> groups;  // by symbol OZ
    std::map<std::string, SymbolRecord> symbols;
    std::shared_ptr<FakeLibRecord> record = std::make_shared<FakeLibRecord>();
    std::unique_ptr<OYOBS> typeTree;
    bool cached = false;
};

class FakeLinks : public DocManLinks {
public:
    // The call is counted even when makeLibrary is empty and null is returned, so libraryLoads
    // counts attempts and not successes.
    std::unique_ptr<SymbolLibrary> createSymbolLibrary() override {
        ++libraryLoads;
        return makeLibrary ? makeLibrary() : nullptr;
    }
    bool ukEdition() override { return uk; }
    // A key missing from the map yields the caller's own default.
    Value projectDefault(const std::string& key, const Value& def) override {
        auto it = defaults.find(key);
        return it == defaults.end() ? def : it->second;
    }
    void trace(const std::string& line) override { traces.push_back(line); }
    std::string masterDataDirectory() override { return master; }
    std::string mainSettingsFile() override { return master + "/MVLT.INI"; }
    std::string projectSettingsFile() override { return app::currentProjectDirectory() + "/MVLT.INI"; }
    bool localSettingsFolderActive() override { return false; }
    std::optional<std::string> managedWorkspaceSymLib() override { return managed; }

    std::function<std::unique_ptr<SymbolLibrary>()> makeLibrary;
    int libraryLoads = 0;
    bool uk = false;
    std::map<std::string, Value> defaults;
    std::vector<std::string> traces;
    std::string master;
    std::optional<std::string> managed;
};

// Ordering systems: 1 building, 2 tags, 3 symbol types, 4 transitions.
inline const char* kDefinition =
    "[OSYSTEMDEF]\r\nHowMany=4\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31\r\n"
    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=111\r\nDescr=Tags\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=1\r\nOZMask=111\r\nDescr=Typen\r\n"
    "[OSYSTEM4]\r\nOZ=004\r\nLevels=1\r\nOZMask=11\r\nDescr=Uebergaenge\r\n";

// A 10 by 10 outline whose first corner is repeated as the last point to close it.
inline const char* kSquare = "[REGION]\r\n0.00\r\n0,0\r\n10,0\r\n10,10\r\n0,10\r\n0,0\r\n[ENDREGION]";

class DocManTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        gui::test::setActive(true);
        classification::setOzLead0(false);
        dbf::setDeletedHidden(true);
        tmp_ = std::make_unique<testsupport::TempFolder>("docman");
        dir_ = tmp_->path();
        ::setenv("TEMP", dir_.c_str(), 1);
        sfs::create_directories(dir_ / "master");
        sfs::create_directories(dir_ / "PROJ1");
        // Read before the project is switched, since TearDown restores this value.
        oldProject_ = app::currentProjectDirectory();
        app::setCurrentProjectDirectory(project());
        writeMasterIni("OXI.INI", kDefinition);
        // The master path must be in place before the links are installed, as the settings paths
        // are built from it.
        links_.master = (dir_ / "master").string();
        // Only the address of a fixture member is passed, so TearDown has to clear it before the
        // fixture goes.
        setDocManLinks(&links_);
        installDocManager(&dm_);
        // The trees' outline test, as at start-up.
        objects::installItemRegionTest();
        // Reads the OXI.INI written above, so it cannot move ahead of writeMasterIni.
        systems_ = std::make_unique<classification::OYOSYSTEMS>(links_.master + "/OXI.INI");
    }
    void TearDown() override {
        // Documents are closed first, while the manager, the links and the project folder are
        // still in place.
        dm_.CLOSEDOCS();
        installDocManager(nullptr);
        setDocManLinks(nullptr);
        app::setCurrentProjectDirectory(oldProject_);
        classification::resetOzLead0();
        gui::test::reset();
        ::unsetenv("TEMP");
    }

    // Release-dependent settings files are read under the project's release suffix.
    void writeMasterIni(const std::string& name, const std::string& text) const {
        // Binary mode keeps the \r\n of the text as given. The same text goes to the plain and the
        // suffixed name, so a reader of either finds it.
        std::ofstream(dir_ / "master" / name, std::ios::binary) << text;
        std::ofstream(dir_ / "master" / (name + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                      std::ios::binary)
            << text;
    }
    std::string project() const { return (dir_ / "PROJ1").string(); }
    std::string drawing(const std::string& name) const { return project() + "/" + name; }
    // n counts from 1, like the OSYSTEM sections.
    classification::OYOSYSTEMPTR system(int n) const { return systems_->GETOSYSTEMBYINDEX(n); }

    // The project's building table with a house, a storey and two rooms.
    void makeBuildingTable() {
        const std::string file = project() + "/OXOBS.DBF";
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        // Each level adds two digits to its parent's code: 00101 is the house, 0010101 its storey,
        // 001010101 and 001010102 the rooms. Only the rooms have outlines; they span x 0 to 10 and
        // 20 to 30, so no point lies in both.
        const std::vector<std::array<std::string, 3>> recs = {
            {"00101", "Haus", ""},
            {"0010101", "EG", ""},
            {"001010101", "Raum 1", kSquare},
            {"001010102", "Raum 2", "[REGION]\r\n0.00\r\n20,0\r\n30,0\r\n30,10\r\n20,10\r\n20,0\r\n[ENDREGION]"},
        };
        for (const auto& r : recs) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r[0]));
            EXPECT_TRUE(t.putString("DESCR", r[1]));
            EXPECT_TRUE(t.putMemo("DATA", r[2]));
            EXPECT_TRUE(t.commit());
        }
        // Ends the exclusive use, so that the code under test can open the table.
        t.close();
    }

    static OXIOBJECTPTR symbol(const std::string& handle, const std::string& symOz = "S1",
                               const std::string& type = "") {
        auto o = std::make_shared<OXIOBJECT>();
        o->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        o->SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        o->SETPROPVALUE(OXI::KPROPSYMOZ, symOz);
        // Without a type the property is not set at all, rather than set to an empty text.
        if (!type.empty()) o->SETPROPVALUE(OXI::KPROPTYPE, type);
        return o;
    }

    // Handles of the active symbol records of the current drawing.
    std::vector<std::string> activeSymbols() {
        std::vector<std::string> out;
        OXIDOC* db = dm_._XODOC;
        if (!db) return out;
        // The walk changes the order and position of the document's own table and does not restore
        // them, so a test must not rely on its earlier record afterwards.
        db->_XODB->setOrder(0);
        for (db->_XODB->goTop(); !db->_XODB->eof(); db->_XODB->skip()) {
            if (!db->_XODB->getLogical("ACTIVE") || db->_XODB->getString("RECID", true) != "S") continue;
            OXIOBJECT o;
            o.READFROMDB(*db);
            out.push_back(o.GETPROPVALUE(OXI::KPROPCADHANDLE));
        }
        return out;
    }

    // Members are destroyed from the bottom up: systems_ and dm_ go before links_, and the
    // temporary folder goes last.
    std::unique_ptr<testsupport::TempFolder> tmp_;
    sfs::path dir_;
    std::string oldProject_;
    FakeLinks links_;
    OXIDOCMANAGER dm_;
    std::unique_ptr<classification::OYOSYSTEMS> systems_;
};

}  // namespace docman_test
