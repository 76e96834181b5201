// The room book: the evaluation into "OXRZ.DBF" over two object databases,
// the room book dialog with its marks, terms and modes, and the result
// manager's room book, energy analysis, ASHRAE, device list and riser route
// buttons with the chooser and report dialogs faked.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/ui/laterdialog.h"

#include "app/tables/oopendbf.h"
#include "app/ui/fileopen.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/oxmdialog.h"
#include "results/oxmrbdialog.h"
#include "results/resultlinks.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
using objects::OXI;
namespace rbdrv = tamo::gui::test;

namespace {

// Stands in for the symbol library with every symbol lookup answering null, so the evaluation gets
// nothing from symbol records. Only the tree of types has content, which is where the expected
// "Schuko" and the memo "U=230" come from.
class RbLibrary : public objects::SymbolLibrary {
public:
    objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolRecordPtr GETSYM(std::string_view) override { return nullptr; }
    // Hands out a bare pointer; the shared pointer below keeps the tree alive, and the answer is
    // null while no tree is set.
    classification::OYOBS* types() override { return typeTree.get(); }
    std::string GETLAYER(const classification::OYOB&, const std::vector<classification::OYOBPTR>&) override {
        return {};
    }
    std::shared_ptr<classification::OYOBS> typeTree;
};

// Gives the object layer a symbol library and a master data directory. SetUp fills both fields
// before installing it, since the code under test may ask for them at any time afterwards.
class RbDocLinks : public objects::DocManLinks {
public:
    std::unique_ptr<objects::SymbolLibrary> createSymbolLibrary() override {
        auto lib = std::make_unique<RbLibrary>();
        // Each library shares the one tree instead of copying it, so a type inserted by SetUp is
        // seen by whichever library is created later.
        lib->typeTree = typeTree;
        return lib;
    }
    std::string masterDataDirectory() override { return master; }
    void trace(const std::string&) override {}
    std::string master;
    std::shared_ptr<classification::OYOBS> typeTree;
};

// Logical names of the two drawings.
class RbDrawingNames : public objects::IDrawingListLink {
public:
    std::string logicalNameForDb(const std::string& dbFile) override {
        // A path without "IN-0002" counts as the first drawing, so a test that adds a third
        // database has to extend this mapping. The result is what ends up in CADDWG.
        return dbFile.find("IN-0002") != std::string::npos ? "IN-0002" : "IN-0001";
    }
};

// Building 01 with two storeys, a room of 12.5 m² and a fire zone 02.
const char* kRbSystems =
    "[OSYSTEMDEF]\r\nHowMany=3\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31\r\n"
    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n"
    "DATAOZ1=Z\r\nDATADESCR1=Zonen\r\nDATAOZ2=Z1\r\nDATADESCR2=Brandabschnitt\r\n"
    "APPDATACOUNT=1\r\nAPPDATA1KEY=ZONE_OZ\r\nAPPDATA1VAL=Z\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=111\r\nDescr=Tags\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=1\r\nOZMask=11\r\nDescr=Typen\r\n";

// One record of the object structure. The number is written without its system prefix; SetUp puts
// "001" in front, so "0101" is stored as "0010101".
struct RbItem {
    const char* oz;
    const char* descr;
    const char* shortcut;
    const char* data;
};
// The length of a number gives its level: two digits for the building, four for a storey, six for
// a room. Raum 1 carries the only outline, 2500 by 5000 drawing units. At one unit per millimetre
// that is 12,500,000 mm², the 12.5 m² expected in AREA; the rooms without an outline have no area
// to report.
const RbItem kRbBuilding[] = {
    {"01", "Bürohaus", "BH", ""},
    {"0101", "Erdgeschoss", "EG", ""},
    {"010101", "Raum 1", "R1", "[REGION]\r\n0.00\r\n0,0\r\n2500,0\r\n2500,5000\r\n0,5000\r\n0,0\r\n[ENDREGION]"},
    {"010102", "Raum 2", "R2", ""},
    {"0102", "Obergeschoss", "OG", ""},
    {"010201", "Raum 3", "R3", ""},
    {"02", "Brandabschnitt A", "BA", ""},
};

// Input for writeBook: the room goes to OB_R and the zone to OB_Z1. An empty string means the row
// has no term of that kind.
struct RbBookRow {
    std::string room, zone;
};

// The columns of the room book that the tests compare. Equality covers each field, the area
// included, and compares it exactly; that works because 12.5 and 0 have exact binary forms and fit
// the three decimals of the column.
struct RbRow {
    bool active = false;
    std::string oboz{}, symoz{}, cmline{}, subtype{}, obDescr1{}, roomDescr1{}, room{}, caddwg{};
    double area = 0;
    bool operator==(const RbRow&) const = default;
};
// Lets a failed comparison print the row's fields instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const RbRow& r) {
    return os << "{" << r.active << "|" << r.oboz << "|" << r.symoz << "|" << r.cmline << "|" << r.subtype << "|"
              << r.obDescr1 << "|" << r.roomDescr1 << "|" << r.room << "|" << r.caddwg << "|" << r.area << "}";
}

// Fixture shared by the evaluation, dialog and button tests. It owns the fakes it installs
// globally, so the pointers set in SetUp must be cleared in TearDown before these members are
// destroyed.
class RoomBook : public OxmEnv {
protected:
    void SetUp() override {
        // The base environment comes first because the steps below write into its master and
        // project directories.
        OxmEnv::SetUp();
        rbdrv::reset();
        rbdrv::setActive(true);
        // Defaults live in the application object and outlast a test; a mode or system stored by
        // an earlier test would change which button or entry is preselected.
        clearDefaults();
        writeMaster("OXI.INI", kRbSystems);
        classification::OYOSYSTEMS systems((master / "OXI.INI").string());
        // Index 3 is the section OSYSTEM3 with the number 003, whose two-digit mask fits the
        // types.
        auto typeSystem = systems.GETOSYSTEMBYINDEX(3);
        links.typeTree = std::make_shared<classification::OYOBS>(std::string(), typeSystem, false, true);
        // The full number is the system 003 followed by 01. A symbol whose property 4 is "01"
        // resolves to this entry, which gives the row its SUBTYPE "Schuko".
        auto type = std::make_shared<classification::OYOB>(typeSystem, "00301", "Schuko", "SK", "");
        // This text is expected again in the UDA memo of the room book row.
        type->_XUDATA = Value(std::string("U=230"));
        ASSERT_TRUE(links.typeTree->INSERTOB(type, true, false));
        links.master = master.string();
        objects::setDocManLinks(&links);
        objects::installDocManager(&dm);
        objects::setDrawingListLink(&names);

        // The check creates the structure table in the new project, so it has to run before the
        // table is opened.
        ASSERT_TRUE(data::CHECKKXOBS(file("OXOBS.DBF")));
        dbf::Table t;
        ASSERT_TRUE(t.open(file("OXOBS.DBF"), dbf::Share::Exclusive));
        for (const auto& i : kRbBuilding) {
            EXPECT_TRUE(t.appendBlank());
            // Builds the complete key from system and position, for example "001" and "010201" to
            // "001010201". The room book itself works with the part after the system.
            EXPECT_TRUE(t.putString("OZ", std::string("001") + i.oz));
            EXPECT_TRUE(t.putString("DESCR", i.descr));
            EXPECT_TRUE(t.putString("SHORTCUT", i.shortcut));
            EXPECT_TRUE(t.putMemo("DATA", i.data));
            EXPECT_TRUE(t.commit());
        }
    }
    // Undoes SetUp in reverse dependency: documents are closed while the manager is still
    // installed, and only then are the global pointers to the fixture's members removed.
    void TearDown() override {
        dm.CLOSEDOCS();
        objects::installDocManager(nullptr);
        objects::setDrawingListLink(nullptr);
        objects::setDocManLinks(nullptr);
        // Dialogs are unregistered here and not only in the tests, because their callbacks refer
        // to locals or members that no longer exist after the test, even when an assertion has
        // ended it early.
        app::unregisterLaterDialog("OXREPORTSDIALOG");
        app::unregisterLaterDialog("OSYSTEMPICKSYSTEMDIALOG");
        clearDefaults();
        rbdrv::reset();
        OxmEnv::TearDown();
    }
    static app::OYDEFAULTS& store() { return *app::appObject()->_XODEFAULTS; }
    // An empty Value counts as nothing stored, so the dialogs fall back to their own choice.
    static void clearDefaults() {
        store().SETDEFAULT("RB_MODE", Value());
        store().SETDEFAULT("OXKABZL_OSYSTEM", Value());
    }
    // Writes the same text under the plain name and under the name with the release suffix, so a
    // reader finds it whichever of the two it asks for. Both streams are temporaries and are
    // closed at the end of their statements, before the profile cache is dropped; otherwise a test
    // that replaces an INI file could still be served the old content.
    void writeMaster(const std::string& name, const std::string& text) const {
        std::ofstream(master / name, std::ios::binary) << text;
        std::ofstream(master / (name + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                      std::ios::binary)
            << text;
        profile::clearCache();
    }
    // Stores one object from property numbers and texts. The map allows each number once. An
    // ASSERT in here leaves only this helper, so the calling test goes on after recording the
    // failure.
    static void save(objects::OXIDOC& doc, std::string_view type, const std::map<int, std::string>& props) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(type).SETUPPROPS();
        for (const auto& [id, value] : props) o.SETPROPVALUE(id, value);
        ASSERT_TRUE(doc.SAVEOBJECT(o, true));
    }
    // IN-0001 (millimetres at 1:1) and IN-0002 without a settings record.
    void drawings() {
        {
            objects::OXIDOC doc(file("IN-0001"));
            ASSERT_EQ(doc._XSIRC, 0);
            save(doc, OXI::KOBJECTTYPESETTINGS, {{OXI::KPROPSETTINGSSCALE, "1"}, {OXI::KPROPSETTINGSSCALEFACTOR, "1"}});
            // Properties 21 and 23 are empty and blank, so the line name is taken from 29 and
            // CMLINE becomes "UV1-5". Property 8 is the room and 344 the zone of the row.
            save(doc, OXI::KOBJECTTYPESYM,
                 {{2, "1A"}, {3, "00101"}, {4, "01"}, {8, "010101"}, {21, ""}, {23, "  "}, {29, "UV1-5"}, {344, "02"}});
            // Property 92 makes this a board. No cable feeds it, so CMLINE stays empty although
            // property 21 names "UV1-1".
            save(doc, OXI::KOBJECTTYPESYM, {{2, "1B"}, {3, "00109"}, {8, "010102"}, {21, "UV1-1"}, {92, "1"}});
            // With property 55 set the symbol is left out of the room book; the expected rows hold
            // nothing for it.
            save(doc, OXI::KOBJECTTYPESYM, {{2, "1C"}, {3, "00101"}, {8, "010101"}, {55, "1"}});
            // Objects without a symbol number get one made up from their name in property 370,
            // counted in order of appearance: Kasten becomes V00000, Pult V00001 and, in the
            // second drawing, Schrank V00002.
            save(doc, OXI::KOBJECTTYPEEXTOBJ, {{2, "2A"}, {370, "Kasten"}, {8, "0102"}});
            // The number "0" counts as none, so a made-up number is assigned here too.
            save(doc, OXI::KOBJECTTYPEEXTOBJ, {{2, "2B"}, {3, "0"}, {370, "Pult"}});
            // A real number is kept, so this row shows "123" and uses up no made-up one.
            save(doc, OXI::KOBJECTTYPEEXTOBJ, {{2, "2C"}, {3, "123"}, {370, "Tafel"}});
            // An object type that the room book does not list, although it has a room.
            save(doc, OXI::KOBJECTTYPETR, {{2, "3A"}, {8, "010101"}});
            save(doc, OXI::KOBJECTTYPESYM, {{2, "1D"}, {3, "00101"}, {8, "010201"}});
            // An inactive record.
            doc._XODB->setOrder(0);
            // Order 0 is the order of the records in the file, so the bottom record is the symbol
            // saved last, 1D. Saving anything after it would deactivate the wrong object.
            doc._XODB->goBottom();
            ASSERT_TRUE(doc._XODB->LOCKREC());
            EXPECT_TRUE(doc._XODB->putLogical("ACTIVE", false));
            EXPECT_TRUE(doc._XODB->commit());
            // Closes the database so that the evaluation can open it by itself.
            doc.DESTROY();
        }
        objects::OXIDOC doc(file("IN-0002"));
        ASSERT_EQ(doc._XSIRC, 0);
        // The name Kasten already got V00000 in the first drawing. The same number is expected
        // here, which shows that the numbering runs across all drawings of a run.
        save(doc, OXI::KOBJECTTYPEEXTOBJ, {{2, "2D"}, {370, "Kasten"}, {8, "010101"}});
        save(doc, OXI::KOBJECTTYPEEXTOBJ, {{2, "2E"}, {370, "Schrank"}});
        doc.DESTROY();
    }
    // Reads the table back from disk in record order, as no index is opened. Field padding is cut
    // off so that the values can be compared with plain literals.
    std::vector<RbRow> rows() {
        std::vector<RbRow> out;
        dbf::Table t;
        // A table that cannot be opened yields one marker row instead of an empty list, so that a
        // test expecting an empty book does not pass by mistake.
        if (!t.open(file("OXRZ.DBF"), dbf::Share::Shared)) return {{false, "<not readable>"}};
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back({t.getLogical("ACTIVE"), t.getString("OBOZ", true), t.getString("SYMOZ", true),
                           t.getString("CMLINE", true), t.getString("SUBTYPE", true), t.getString("OBDESCR1", true),
                           t.getString("ROOMDESCR1", true), t.getString("OB_R", true), t.getString("CADDWG", true),
                           t.getNumber("AREA")});
        return out;
    }
    // A room book as the evaluation leaves it, with its indexes.
    void writeBook(const std::vector<RbBookRow>& book) {
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(RECREATEINTERMEDIATEDBF(file("OXRZ.DBF"), oxrzLayout(), {}, t));
        for (const auto& r : book) {
            EXPECT_TRUE(t->appendBlank());
            EXPECT_TRUE(t->putString("OB_R", r.room));
            EXPECT_TRUE(t->putString("OB_Z1", r.zone));
            EXPECT_TRUE(t->putString("SYMOZ", "00101"));
            EXPECT_TRUE(t->commit());
        }
        ASSERT_TRUE(t->createIndex(file("OXRZ.IX1"), kOxrzKey1));
        ASSERT_TRUE(t->createIndex(file("OXRZ.IX2"), kOxrzKey2));
        app::CLOSEDB(t.get());
    }
    // Flattens the tree into "number=mark" entries from the first root downwards. A mark is 0 for
    // unmarked, 1 for marked and 2 for partly marked, so "01=2" is a building of which only some
    // parts are chosen. An empty tree gives an empty list.
    static std::vector<std::string> tree(const gui::TreeView& tv) {
        std::vector<gui::TreeViewItem> items;
        if (!tv.firstChild("").empty()) app::ENUMTV(tv, tv.firstChild(""), true, items);
        std::vector<std::string> out;
        out.reserve(items.size());
        for (const auto& i : items) out.push_back(i.name + "=" + std::to_string(OXMRBDIALOG::markOf(tv, i.name)));
        return out;
    }
    static void mark(OXMRBDIALOG& d, const std::string& name, bool on = true) {
        // The mark buttons work on the selected item, so the selection has to come first.
        d.get<app::OYTREEVIEW>("TVOBS").selectItem(name);
        if (on)
            d.PBOBMARK();
        else
            d.PBOBUNMARK();
    }
    // Rows with the same room overwrite each other and the last one wins, so this suits only books
    // in which each room occurs once.
    std::map<std::string, RbRow> byRoom() {
        std::map<std::string, RbRow> out;
        for (const auto& r : rows()) out[r.room] = r;
        return out;
    }

    RbDocLinks links;
    RbDrawingNames names;
    // Declared after the two fakes, so it is destroyed before them.
    objects::OXIDOCMANAGER dm;
};

}  // namespace

// ---- the evaluation

TEST_F(RoomBook, EvaluationRowsOfTwoDrawings) {
    drawings();
    // The first drawing is the open one.
    ASSERT_TRUE(dm.OPENDOC(file("IN-0001")));
    objects::OXIDOC* current = dm._XODOC;
    OXM m;
    std::vector<std::string> files = {file("IN-0001.TDB"), file("IN-0002.TDB")};
    ASSERT_TRUE(m.FILES2DWGS(files));
    std::vector<std::string> progress;
    // The box is modal, so its answer must be queued before the run that shows it.
    rbdrv::queueAnswer(gui::IDOK);  // the missing settings record of IN-0002
    // The callback collects one text for each drawing and a final empty one, with which the
    // evaluation clears the progress line.
    ASSERT_TRUE(m.RB([&](const std::string& t) { progress.push_back(t); }));
    // Seven rows are left of ten objects: 1C is excluded by property 55, 3A by its type and 1D
    // because it is inactive. ACTIVE and OBOZ are still unset at this stage, as no term has been
    // chosen yet.
    const std::vector<RbRow> want = {
        {false, "", "00101", "UV1-5", "Schuko", "", "", "010101", "IN-0001", 12.5},
        {false, "", "00109", "", "", "", "", "010102", "IN-0001", 0},
        {false, "", "V00000", "", "", "", "", "0102", "IN-0001", 0},
        {false, "", "V00001", "", "", "", "", "", "IN-0001", 0},
        {false, "", "123", "", "", "", "", "", "IN-0001", 0},
        // No settings record in IN-0002: no area.
        {false, "", "V00000", "", "", "", "", "010101", "IN-0002", 0},
        {false, "", "V00002", "", "", "", "", "", "IN-0002", 0},
    };
    EXPECT_EQ(rows(), want);
    // A single box also shows that IN-0001, which has its settings, raised no complaint.
    ASSERT_EQ(rbdrv::shownBoxes().size(), 1u);
    EXPECT_NE(rbdrv::shownBoxes()[0].text.find("Kann CAD-Voreinstellungen nicht finden."), std::string::npos);
    EXPECT_EQ(progress, (std::vector<std::string>{"Bearbeite Datei " + files[0] + " ...",
                                                  "Bearbeite Datei " + files[1] + " ...", ""}));
    // The open database stays open and current.
    EXPECT_EQ(dm._XODOC, current);
    // The evaluation reads the same file the user has open, so it must not close or replace that
    // document.
    ASSERT_TRUE(current->_XODB);
    EXPECT_TRUE(current->_XODB->isOpen());
    for (const char* ix : {"OXRZ.IX1", "OXRZ.IX2", "OXRZ.IX3"}) EXPECT_TRUE(stdfs::exists(proj / ix)) << ix;
    {
        // Built once the rows are in: each index is whole and holds every row.
        dbf::Table ix;
        // A fresh handle reads what is on disk and not what the evaluation may still hold in
        // memory.
        ASSERT_TRUE(ix.open(file("OXRZ.DBF"), dbf::Share::Shared));
        for (const char* name : {"OXRZ.IX1", "OXRZ.IX2", "OXRZ.IX3"})
            ASSERT_TRUE(ix.openIndex(file(name))) << name << ": " << ix.lastError();
        // Orders are numbered from 1 in the sequence in which the indexes were opened above.
        for (int order = 1; order <= 3; ++order) EXPECT_TRUE(ix.verifyIndex(order)) << order << ": " << ix.lastError();
    }

    {
        // The book's header as other programs read it: name, type, width and decimals.
        const std::string bytes = testsupport::readAll(proj / "OXRZ.DBF");
        std::string raw;
        // Field descriptors of a DBF file start at byte 32, take 32 bytes each and end with 0x0D.
        // The name is zero-terminated at the start, the type stands at offset 11, the width at 16
        // and the decimals at 17. The last column thus reads AREA, N, 10 and 3, joined to
        // "AREAN10.3 ".
        for (std::size_t at = 32; at + 32 <= bytes.size() && bytes[at] != '\x0d'; at += 32)
            raw += std::string(bytes.c_str() + at) + bytes[at + 11] +
                   std::to_string(static_cast<unsigned char>(bytes[at + 16])) + "." +
                   std::to_string(static_cast<unsigned char>(bytes[at + 17])) + " ";
        EXPECT_EQ(raw,
                  "ACTIVEL1.0 OBOZC20.0 SYMOZC20.0 CMLINEC40.0 SUBTYPEC30.0 OBDESCR1C40.0 OBDESCR2C40.0 "
                  "ROOMDESCR1C40.0 ROOMDESCR2C40.0 OB_RC20.0 OB_Z1C20.0 OB_Z2C20.0 OB_Z3C20.0 OB_Z4C20.0 OB_Z5C20.0 "
                  "DATAM10.0 UDAM10.0 CADDWGC8.0 AREAN10.3 ");
    }

    // The room book's type and property data.
    dbf::Table t;
    ASSERT_TRUE(t.open(file("OXRZ.DBF"), dbf::Share::Shared));
    t.goTop();
    // The first record is symbol 1A, whose type carries this text.
    EXPECT_EQ(t.getMemo("UDA"), "U=230");
    EXPECT_EQ(t.getString("OB_Z1", true), "02");
    // The DATA memo keeps the object's properties one to a line, with the number padded to four
    // digits, so property 344 with the value 02 becomes "0344|02".
    EXPECT_NE(t.getMemo("DATA").find("0344|02\r\n"), std::string::npos);

    // An empty drawing list: an empty table.
    t.close();
    OXM none;
    // A run without drawings still succeeds and replaces the seven rows of the previous run. The
    // progress callback may be left out.
    ASSERT_TRUE(none.RB());
    EXPECT_TRUE(rows().empty());
}

// A board's line is the feeder whose cable ends on it, also across a riser
// (its last cable in the other drawing); a board no cable feeds has none,
// whatever its line properties say. A device keeps its own line property.
TEST_F(RoomBook, BoardsTakeTheLineThatFeedsThem) {
    // Creates the cabling structure table, which has to exist before its records can be appended.
    ASSERT_TRUE(data::CHECKKXOBS(file("CMSTRUCT.DBF")));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(file("CMSTRUCT.DBF"), dbf::Share::Exclusive));
        for (const auto& [oz, descr] :
             std::vector<std::pair<std::string, std::string>>{{"01001", "UV-EG"},
                                                              {"0100101", "Licht EG"},
                                                              {"0100102", "Zuleitung UV-EG.1"},
                                                              {"0100103", "Zuleitung UV-OG"},
                                                              {"0100104", ""}}) {
            // The key is the system followed by the line number used in the cable table: SYSNR
            // "010" and LINENR "0102" lead to "0100102" and so to the name "Zuleitung UV-EG.1".
            EXPECT_TRUE(t.appendBlank() && t.putString("OZ", oz) && t.putString("DESCR", descr) && t.commit());
        }
    }
    ASSERT_TRUE(data::CHECKCMDATA(file("CMDATA.DBF")));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(file("CMDATA.DBF"), dbf::Share::Exclusive));
        const struct {
            const char *dwg, *line, *from, *to;
            bool deleted = false;
        } cables[] = {{"IN-0001", "0101", "MAIN", "LAMP"},
                      {"IN-0001", "0102", "MAIN", "SUB"},
                      {"IN-0001", "0103", "MAIN", "T1"},
                      {"IN-0002", "0103", "T2", "UPPER"},
                      // A cable that went away, one of a line without a name.
                      {"IN-0001", "0101", "MAIN", "LOOSE", true},
                      {"IN-0001", "0104", "MAIN", "NAMELESS"}};
        for (const auto& c : cables) {
            EXPECT_TRUE(t.appendBlank() && t.putString("DWG", c.dwg) && t.putString("SYSNR", "010") &&
                        t.putString("LINENR", c.line) && t.putString("HFROM", c.from) && t.putString("HTO", c.to) &&
                        t.commit());
            // The record is written first and then only marked as deleted, so it is still in the
            // file and the evaluation has to skip it.
            if (c.deleted) {
                EXPECT_TRUE(t.deleteRecord() && t.commit());
            }
        }
    }
    {
        objects::OXIDOC doc(file("IN-0001"));
        ASSERT_EQ(doc._XSIRC, 0);
        save(doc, OXI::KOBJECTTYPESETTINGS, {{OXI::KPROPSETTINGSSCALE, "1"}, {OXI::KPROPSETTINGSSCALEFACTOR, "1"}});
        // The main board's line property names a line it feeds.
        save(doc, OXI::KOBJECTTYPESYM,
             {{2, "MAIN"}, {3, "00101"}, {8, "M"}, {50, "01001"}, {92, "1"}, {21, "Licht EG"}});
        // SUB has no line property at all; its expected line can come only from the cable that
        // ends on it.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "SUB"}, {3, "00101"}, {8, "S"}, {92, "2"}});
        // Property 92 is missing, so this is a device and its own property 21 counts.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "LAMP"}, {3, "00101"}, {8, "L"}, {21, "Licht EG"}});
        // The only cable that leads here is the deleted one, so the line stays empty.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "LOOSE"}, {3, "00101"}, {8, "X"}, {92, "2"}});
        save(doc, OXI::KOBJECTTYPESYM, {{2, "NAMELESS"}, {3, "00101"}, {8, "N"}, {92, "2"}});
        // The transition the riser leaves from is no board.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "T1"}, {3, "00101"}, {8, "T"}, {52, "010101"}});
        doc.DESTROY();
    }
    {
        objects::OXIDOC doc(file("IN-0002"));
        ASSERT_EQ(doc._XSIRC, 0);
        save(doc, OXI::KOBJECTTYPESETTINGS, {{OXI::KPROPSETTINGSSCALE, "1"}, {OXI::KPROPSETTINGSSCALEFACTOR, "1"}});
        // A board of the cabling system without a board class, fed over the riser.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "UPPER"}, {3, "00101"}, {8, "U"}, {50, "01002"}});
        doc.DESTROY();
    }
    OXM m;
    std::vector<std::string> files = {file("IN-0001.TDB"), file("IN-0002.TDB")};
    ASSERT_TRUE(m.FILES2DWGS(files));
    ASSERT_TRUE(m.RB());
    std::map<std::string, std::string> lines;
    // Every symbol has a one-letter room of its own, so the room identifies the row.
    for (const auto& r : rows()) lines[r.room] = r.cmline;
    EXPECT_EQ(lines, (std::map<std::string, std::string>{{"M", ""},
                                                         {"S", "Zuleitung UV-EG.1"},
                                                         {"L", "Licht EG"},
                                                         {"X", ""},
                                                         {"N", ""},
                                                         {"T", ""},
                                                         {"U", "Zuleitung UV-OG"}}));
}

// An index that cannot be written fails the run and is named.
TEST_F(RoomBook, AnIndexThatCannotBeWrittenFailsTheRun) {
    drawings();
    OXM m;
    std::vector<std::string> files = {file("IN-0001.TDB")};
    ASSERT_TRUE(m.FILES2DWGS(files));
    // A directory of that name keeps the index file from being created, while the table and the
    // first index can still be written. The run must name exactly this file.
    stdfs::create_directory(proj / "OXRZ.IX2");
    EXPECT_FALSE(m.RB());
    EXPECT_EQ(stdfs::path(m._XCNOTSAVED).filename(), "OXRZ.IX2");
}

// Each write of the room book fails in turn: the previous book (a drawing
// fewer) stays whole with its indexes, or the new one is.
TEST_F(RoomBook, EveryWriteFailsInTurnAndTheBookIsWhollyOldOrWhollyNew) {
    drawings();
    OXM m;
    std::vector<std::string> one = {file("IN-0001.TDB")}, two = {file("IN-0001.TDB"), file("IN-0002.TDB")};
    ASSERT_TRUE(m.FILES2DWGS(one));
    rbdrv::setFailureHandler([](const std::string&) {});
    // This run lays down the old book from one drawing. The list is then switched to two drawings,
    // so that old and new content differ and a mixture of both would show up.
    ASSERT_TRUE(m.RB());
    ASSERT_TRUE(m.FILES2DWGS(two));
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        const auto counts = tamo::testsupport::faultLoop(proj.string(), error, onwards, [&] {
            // Counts the boxes shown so far, so that the answer below contains only those of this
            // one run.
            const std::size_t shown = rbdrv::shownBoxes().size();
            tamo::testsupport::RunAnswer a;
            a.ok = m.RB();
            // Joins the file reported as not saved with the boxes shown meanwhile, so the loop can
            // compare what the user is told with the state of the files.
            a.box = tamo::testsupport::notSavedBox(m._XCNOTSAVED) + tamo::testsupport::boxesSince(shown);
            return a;
        });
        tamo::testsupport::printFaultLoop("room book", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against a loop that injects nothing: fewer than six failed calls would mean that
        // the faults did not reach the writes.
        EXPECT_GT(counts.failedCalls, 5);
    }
}

TEST_F(RoomBook, DrawingThatCannotBeOpenedAddsNothing) {
    OXM m;
    drawings::OXDWG missing;
    missing._XCID = "IN";
    // The directory does not exist, so opening the database fails whatever the file is called.
    missing._XCMATFILE = (proj / "nowhere" / "IN-0009.TDB").string();
    app::OXDBSERVERPTR t;
    ASSERT_TRUE(RECREATEINTERMEDIATEDBF(file("OXRZ.DBF"), oxrzLayout(), {}, t));
    // Declines the prompt that the failed opening brings up. Without the "no" the attempt could be
    // repeated.
    rbdrv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(m.INFILE2RB(missing, *t));
    // The table is passed in already created, so it must come back without a half-filled record.
    EXPECT_EQ(t->lastRec(), 0u);
}

// ---- the dialog

TEST_F(RoomBook, RowsWithoutTermShowOnlyOhne) {
    // An empty room and one of blanks both count as no term and share the single node "0".
    writeBook({{"", ""}, {"  ", ""}});
    OXMRBDIALOG d(nullptr);
    ASSERT_EQ(d._XSIRC, 2);
    auto& tv = d.get<app::OYTREEVIEW>("TVOBS");
    EXPECT_EQ(tree(tv), std::vector<std::string>{"0=0"});
    EXPECT_EQ(tv.text("0"), "<ohne>");
    d.PBOBMARKALL();
    d.PBOK();
    EXPECT_EQ(d.endCode(), 0);
    d.CLEANUP();
    for (const auto& r : rows()) {
        EXPECT_TRUE(r.active);
        // The save writes the node's number, so rows without a term carry "0" and no longer an
        // empty OBOZ.
        EXPECT_EQ(r.oboz, "0");
        EXPECT_EQ(r.obDescr1, "<ohne>");
        EXPECT_EQ(r.roomDescr1, "<ohne>");
    }
}

TEST_F(RoomBook, EmptyBookDisablesMarksAndOk) {
    writeBook({});
    OXMRBDIALOG d(nullptr);
    // With no rows there is not even a node for missing terms.
    EXPECT_EQ(d.get<app::OYTREEVIEW>("TVOBS").count(), 0);
    for (const char* b : {"PBOBMARK", "PBOBUNMARK", "PBOBMARKALL", "PBOBUNMARKALL", "PBOK"})
        EXPECT_FALSE(d.control(b)->isEnabled()) << b;
    EXPECT_TRUE(d.control("PBCANCEL")->isEnabled());
    // Missing table: the dialog is not to be shown.
    d.CLEANUP();
    // The first dialog has been cleaned up before this, as it would otherwise still hold the table
    // that is removed here.
    stdfs::remove(proj / "OXRZ.DBF");
    // Declines the prompt for the missing table, after which the constructor reports -1.
    rbdrv::queueAnswer(gui::IDNO);
    OXMRBDIALOG gone(nullptr);
    EXPECT_EQ(gone._XSIRC, -1);
}

TEST_F(RoomBook, MarksOfRoomsAndStoreys) {
    // The book has a row on the storey 0101 itself. The building 01 and the storey 0102 have none
    // and come into the tree only as ancestors of their rooms.
    writeBook({{"010101", ""}, {"010102", ""}, {"0101", ""}, {"010201", ""}, {"", ""}});
    OXMRBDIALOG d(nullptr);
    auto& tv = d.get<app::OYTREEVIEW>("TVOBS");
    // Only the terms of the book and their ancestors, "<ohne>" first.
    EXPECT_EQ(tree(tv),
              (std::vector<std::string>{"0=0", "01=0", "0101=0", "010101=0", "010102=0", "0102=0", "010201=0"}));
    // One of two rooms is marked, so the storey and the building above it turn to 2, while the
    // other storey stays at 0.
    mark(d, "010101");
    EXPECT_EQ(tree(tv),
              (std::vector<std::string>{"0=0", "01=2", "0101=2", "010101=1", "010102=0", "0102=0", "010201=0"}));
    // A partly marked storey activates a row of the storey itself. The third
    // index, keyed on the OBOZ the save writes, does not stay stale: it goes.
    {
        dbf::Table ix;
        ASSERT_TRUE(ix.open(file("OXRZ.DBF"), dbf::Share::Shared));
        ASSERT_TRUE(ix.createIndex(file("OXRZ.IX3"), kOxrzKey3));
    }
    // Saves without pressing OK, so the dialog stays open and marking can go on below.
    ASSERT_TRUE(d.SAVERESULT());
    EXPECT_FALSE(stdfs::exists(proj / "OXRZ.IX3"));
    auto r = byRoom();
    EXPECT_TRUE(r["010101"].active);
    EXPECT_EQ(r["010101"].obDescr1, "Raum 1");
    EXPECT_EQ(r["010101"].roomDescr1, "Raum 1");
    // The storey's own row is saved as active with mark 2 as well, not only with mark 1.
    EXPECT_TRUE(r["0101"].active);
    EXPECT_EQ(r["0101"].obDescr1, "Erdgeschoss");
    EXPECT_FALSE(r["010102"].active);
    EXPECT_FALSE(r["010201"].active);
    EXPECT_FALSE(r[""].active);

    // The last room of the storey marks the storey; the building stays partly marked.
    mark(d, "010102");
    EXPECT_EQ(tree(tv),
              (std::vector<std::string>{"0=0", "01=2", "0101=1", "010101=1", "010102=1", "0102=0", "010201=0"}));
    // Unmarking the building unmarks all below it.
    mark(d, "01", false);
    EXPECT_EQ(tree(tv),
              (std::vector<std::string>{"0=0", "01=0", "0101=0", "010101=0", "010102=0", "0102=0", "010201=0"}));
    // Nothing marked: the box, the dialog stays, the rows as they were.
    rbdrv::queueAnswer(gui::IDOK);
    d.PBOK();
    ASSERT_EQ(rbdrv::shownBoxes().size(), 1u);
    EXPECT_EQ(rbdrv::shownBoxes()[0].text, "Keine Räume / Zonen selektiert.");
    EXPECT_NE(rbdrv::shownBoxes()[0].caption.find("Info"), std::string::npos);
    EXPECT_NE(d.endCode(), 0);
    d.CLEANUP();
    // The refused OK wrote nothing, so the row is still active from the earlier save although its
    // mark has been removed since.
    EXPECT_TRUE(byRoom()["010101"].active);
}

// A row another workstation holds: the retry prompt names the row (its room
// and record number); declined, the save answers FALSE and has written no
// row, not even those before the held one. Free again, the same save stores.
TEST_F(RoomBook, RowHeldElsewhereStopsTheSaveBeforeAnyRowIsWritten) {
    writeBook({{"010101", ""}, {"010102", ""}, {"010201", ""}});
    const std::vector<RbRow> before = rows();
    // The lock must belong to someone else, so another process takes it. The table there is static
    // because it has to stay open after the callback returns; a local one would be closed and the
    // lock lost before the dialog tries to save.
    testsupport::HoldingChild other([&] {
        static dbf::Table held;
        // Record 2 is the middle row, so a save that wrote as it went along would already have
        // changed record 1.
        return held.open(file("OXRZ.DBF"), dbf::Share::Shared) && held.goTo(2) && held.rlock() ? 'L' : 'x';
    });
    ASSERT_EQ(other.answer(), 'L');
    {
        OXMRBDIALOG d(nullptr);
        d.PBOBMARKALL();
        rbdrv::queueAnswer(gui::IDNO);
        // Declining the retry has to make the save fail as a whole.
        EXPECT_FALSE(d.SAVERESULT());
        ASSERT_EQ(rbdrv::shownBoxes().size(), 1u);
        const std::string text = rbdrv::shownBoxes()[0].text;
        EXPECT_NE(text.find("Datensatz '010102 (2)' z.Z. gesperrt"), std::string::npos) << text;
        EXPECT_NE(text.find("OXRZ.DBF"), std::string::npos) << text;
        // OK keeps the dialog open.
        rbdrv::queueAnswer(gui::IDNO);
        d.PBOK();
        EXPECT_NE(d.endCode(), 0);
        d.CLEANUP();
    }
    // The comparison covers all rows, so it also catches a change to the row before the locked
    // one.
    EXPECT_EQ(rows(), before);
    other.release();

    OXMRBDIALOG d(nullptr);
    d.PBOBMARKALL();
    EXPECT_TRUE(d.SAVERESULT());
    d.CLEANUP();
    // Still the two boxes from the blocked attempts: the save after the release asked nothing.
    EXPECT_EQ(rbdrv::shownBoxes().size(), 2u);
    for (const auto& r : rows()) {
        EXPECT_TRUE(r.active) << r;
        EXPECT_EQ(r.oboz, r.room);
    }
}

TEST_F(RoomBook, ZoneTermKeepsTheRoomDescriptions) {
    // One row has a zone and the other none, so both a real node and "<ohne>" appear when the zone
    // is chosen.
    writeBook({{"010101", "02"}, {"010201", ""}});
    OXMRBDIALOG d(nullptr);
    auto& cb = d.get<gui::ComboBox>("CBTYPE");
    // Rooms come first, then the zone kind described in OXI.INI as Z1.
    ASSERT_EQ(cb.itemCount(), 2);
    EXPECT_EQ(cb.itemText(1), "Räume");
    EXPECT_EQ(cb.itemText(2), "Brandabschnitt");
    cb.setCurrentItemNo(2);
    // Setting the entry by code is followed by a direct call of the handler, which rebuilds the
    // tree for the chosen kind of term.
    d.LISTBOXSELECT();
    auto& tv = d.get<app::OYTREEVIEW>("TVOBS");
    EXPECT_EQ(tree(tv), (std::vector<std::string>{"0=0", "02=0"}));
    mark(d, "02");
    ASSERT_TRUE(d.SAVERESULT());
    d.CLEANUP();
    auto r = byRoom();
    EXPECT_TRUE(r["010101"].active);
    // OBOZ and OBDESCR1 follow the chosen term, here the zone. ROOMDESCR1 still comes from the
    // room, so a report grouped by zone can name the room too.
    EXPECT_EQ(r["010101"].oboz, "02");
    EXPECT_EQ(r["010101"].obDescr1, "Brandabschnitt A");
    EXPECT_EQ(r["010101"].roomDescr1, "Raum 1");
    EXPECT_FALSE(r["010201"].active);
}

TEST_F(RoomBook, ModesAndTheStoredMode) {
    writeBook({{"010101", ""}});
    struct Case {
        const char* what;
        std::optional<Value> stored;
        const char* pressed;
    };
    // Only 28, 29 and 30 have a button. A value outside that range, such as 31, or one that is no
    // number falls back to 28, while a number stored as text is accepted.
    const Case cases[] = {
        {"nothing stored", std::nullopt, "RB28"}, {"30", Value(30), "RB30"},
        {"29 as text", Value("29"), "RB29"},      {"31", Value(31), "RB28"},
        {"not a number", Value("x"), "RB28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the value of the previous round, so that the case without a stored mode really
        // starts without one.
        store().SETDEFAULT("RB_MODE", Value());
        if (c.stored) store().SETDEFAULT("RB_MODE", *c.stored);
        OXMRBDIALOG d(nullptr);
        for (const char* rb : {"RB28", "RB29", "RB30"})
            EXPECT_EQ(d.get<gui::RadioButton>(rb).isChecked(), std::string(rb) == c.pressed) << rb;
    }
    // OK stores the chosen mode.
    {
        OXMRBDIALOG d(nullptr);
        d.get<gui::RadioButton>("RB30").press();
        // Something has to be marked, as OK is refused otherwise and no mode would be stored.
        d.PBOBMARKALL();
        d.PBOK();
        EXPECT_EQ(d._XIMODE, 30);
        EXPECT_EQ(store().GETDEFAULT("RB_MODE", Value(0)).numberOr(0), 30);
    }
    // Cumulated only: 29, the other two disabled, the stored mode untouched.
    OXMRBDIALOG d(nullptr, false, true);
    EXPECT_TRUE(d.get<gui::RadioButton>("RB29").isChecked());
    EXPECT_FALSE(d.control("RB28")->isEnabled());
    EXPECT_FALSE(d.control("RB30")->isEnabled());
    d.PBOBMARKALL();
    d.PBOK();
    EXPECT_EQ(d._XIMODE, 29);
    EXPECT_EQ(store().GETDEFAULT("RB_MODE", Value(0)).numberOr(0), 30);
}

TEST_F(RoomBook, DialogPicture) {
    writeBook({{"010101", "02"}, {"010102", ""}, {"010201", ""}, {"", ""}});
    OXMRBDIALOG d(nullptr);
    // Both ancestors are opened so that the marked room and the partly marked nodes above it are
    // visible in the picture.
    d.get<app::OYTREEVIEW>("TVOBS").expand("01");
    d.get<app::OYTREEVIEW>("TVOBS").expand("0101");
    mark(d, "010101");
    const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/OXMRBDIALOG.png";
    stdfs::create_directories(stdfs::path(png).parent_path());
    EXPECT_TRUE(d.savePng(png));
}

// ---- the buttons of the result manager

namespace {

// Replaces the evaluations with records of their calls, so the tests see which ran, in which order
// and whether the drawing lock was held. Setting answer to false plays a failed evaluation.
class RbRecordingDialog : public OXMDIALOG {
public:
    using OXMDIALOG::OXMDIALOG;
    std::vector<std::string> calls;
    bool answer = true;
    std::shared_ptr<classification::OYOBS> structure;

protected:
    bool runGl() override {
        calls.push_back(std::string("GL") + (lockTransaction() ? " locked" : ""));
        return answer;
    }
    bool runKablinks(std::shared_ptr<classification::OYOBS> s) override {
        structure = s;
        calls.push_back(std::string("KABLINKS") + (lockTransaction() ? " locked" : ""));
        return answer;
    }
    bool runRb() override {
        calls.push_back(std::string("RB") + (lockTransaction() ? " locked" : ""));
        // The room book alone goes on to the real evaluation, since its dialog needs the table.
        // With answer false the real one is not reached and the table is not touched.
        return answer && OXMDIALOG::runRb();
    }
    // Succeeds regardless of answer, so that in the device list test only the second step can
    // fail.
    bool runKabzl(std::shared_ptr<classification::OYOBS>, bool, bool, bool, const std::vector<std::string>&, bool,
                  bool) override {
        calls.push_back("KABZL");
        return true;
    }
};

// Adds a result manager with one drawing listed and the report dialog faked.
class RoomBookButtons : public RoomBook {
protected:
    void SetUp() override {
        RoomBook::SetUp();
        drawings();
        dialog = std::make_unique<RbRecordingDialog>(nullptr, false);
        std::vector<std::string> files = {file("IN-0001.TDB")};
        // The order matters: the drawings are loaded, shown in the list, taken over as the
        // selection, and only then are the buttons set according to it.
        dialog->OM().FILES2DWGS(files);
        dialog->OM().DWGS2LV(dialog->get<app::OXLV>("LVDWGS"), 1);
        dialog->SETSELECTED();
        dialog->MODECONTROLS();
        // The cabling structures, empty.
        {
            dbf::Table t;
            // An empty structure is enough for the tests that need no cabling; the others append
            // their records to it.
            ASSERT_TRUE(t.create(file("CMSTRUCT.DBF"), {{"OZ", 'C', 23, 0}, {"DESCR", 'C', 60, 0}}));
        }
        // Records the report group passed as the first argument, or -1 if there is none. The
        // answer is read at the time of the call, so a test can change it between two button
        // presses.
        app::registerLaterDialog("OXREPORTSDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            groups.push_back(args.empty() ? -1 : static_cast<int>(args[0].numberOr(-1)));
            return app::DialogOutcome{reportAnswer, {}};
        });
    }
    void TearDown() override {
        // The dialog goes first, while the environment and the installed links it works with still
        // exist.
        dialog.reset();
        RoomBook::TearDown();
    }
    std::unique_ptr<RbRecordingDialog> dialog;
    std::vector<int> groups;
    // Stands for a cancelled report dialog unless a test sets it to 0 for OK.
    std::int16_t reportAnswer = 2;
};

}  // namespace

TEST_F(RoomBookButtons, RoomBookHoldsTheLockForTheEvaluationOnly) {
    for (const char* b : {"PBRB", "PBEA", "PBGL", "PBLINKS"}) EXPECT_TRUE(dialog->control(b)->isEnabled()) << b;
    bool lockedInDialog = true;
    rbdrv::onDialog("OXMRBDIALOG", [&](gui::Dialog& d) {
        // Asks for the lock while the room book dialog is on screen. It has to be released by
        // then, or other users would be kept waiting while somebody ponders the marks.
        lockedInDialog = dialog->lockTransaction() != nullptr;
        d.get<gui::RadioButton>("RB30").press();
        d.press("PBOBMARKALL");
        d.press("PBOK");
    });
    dialog->PBRB();
    EXPECT_EQ(dialog->calls, std::vector<std::string>{"RB locked"});
    EXPECT_FALSE(lockedInDialog);
    // The mode chosen in the dialog is passed on as the report group, here 30.
    EXPECT_EQ(groups, std::vector<int>{30});
    EXPECT_EQ(dialog->endCode(), 0) << "closed whatever the report dialog answered";
    EXPECT_TRUE(rows().front().active);

    // A cancelled room book dialog opens no report.
    dialog = std::make_unique<RbRecordingDialog>(nullptr, false);
    groups.clear();
    rbdrv::onDialog("OXMRBDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    dialog->PBRB();
    EXPECT_TRUE(groups.empty());
    EXPECT_NE(dialog->endCode(), 0);

    // A failed evaluation: no dialog, the lock released.
    dialog->answer = false;
    // The reset forgets the dialogs shown so far, which the check below relies on, and the
    // scripted answers with them. The driver then has to be activated again.
    rbdrv::reset();
    rbdrv::setActive(true);
    dialog->PBRB();
    EXPECT_TRUE(rbdrv::shownDialogs().empty());
    EXPECT_EQ(dialog->lockTransaction(), nullptr);
}

TEST_F(RoomBookButtons, EnergyAnalysisAndAshraeStayOpen) {
    struct Case {
        const char* button;
        int group;
    };
    for (const auto& c : {Case{"PBEA", 44}, Case{"PBASHRAE", 52}}) {
        SCOPED_TRACE(c.button);
        groups.clear();
        // Even a report closed with OK leaves the result manager open here, unlike the room book
        // button.
        reportAnswer = 0;
        bool cumulated = false;
        rbdrv::onDialog("OXMRBDIALOG", [&](gui::Dialog& d) {
            // The dialog opened from these buttons must come up in its cumulated form, with 28
            // disabled and 29 checked.
            cumulated = !d.control("RB28")->isEnabled() && d.get<gui::RadioButton>("RB29").isChecked();
            d.press("PBOBMARKALL");
            d.press("PBOK");
        });
        if (std::string(c.button) == "PBEA")
            dialog->PBEA();
        else
            dialog->PBASHRAE();
        EXPECT_TRUE(cumulated);
        EXPECT_EQ(groups, std::vector<int>{c.group});
        EXPECT_NE(dialog->endCode(), 0);
    }
}

TEST_F(RoomBookButtons, BenchmarkOpensItsGroupWithoutEvaluating) {
    reportAnswer = 0;
    dialog->PBASHRAEBM();
    EXPECT_EQ(groups, std::vector<int>{53});
    EXPECT_TRUE(dialog->calls.empty());
    // The missing table proves that no room book was evaluated, not even one outside the recorded
    // calls.
    EXPECT_FALSE(stdfs::exists(proj / "OXRZ.DBF"));
    EXPECT_EQ(dialog->lockTransaction(), nullptr);
    EXPECT_NE(dialog->endCode(), 0);
}

TEST_F(RoomBookButtons, DeviceListAfterTheRunListWithoutItsReport) {
    // A cancelled options dialog builds neither list.
    rbdrv::onDialog("OXMKABZLDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    dialog->PBGL();
    EXPECT_TRUE(dialog->calls.empty());
    EXPECT_TRUE(groups.empty());
    EXPECT_FALSE(stdfs::exists(proj / "OXKL.DBF"));

    // A failed device list clears the progress text.
    rbdrv::onDialog("OXMKABZLDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    // Replaces the cabling systems with one of two levels. The records below fit its mask: 005 and
    // 01 form the distributor, a further 01 the line.
    writeMaster("OXCM.INI",
                "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nDescr=Bus\r\nLevels=2\r\n"
                "OZMask=1122\r\nLEVEL1Descr=Verteiler\r\nLEVEL2Descr=Linie\r\nLEVEL1ClassID=20\r\n"
                "LEVEL2ClassID=22\r\n");
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(file("CMSTRUCT.DBF"), dbf::Share::Exclusive));
        for (const char* oz : {"00501", "0050101"}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", "UV 1"));
            EXPECT_TRUE(t.commit());
        }
    }
    // The run list still succeeds, so the failure comes from the device list that follows it.
    dialog->answer = false;
    dialog->PBGL();
    EXPECT_EQ(dialog->calls, (std::vector<std::string>{"KABZL", "GL"}));
    EXPECT_EQ(dialog->control("ERRMSG")->caption(), "");
    EXPECT_TRUE(groups.empty());

    // Success: group 9 only (no run list report), then closed.
    dialog->answer = true;
    dialog->calls.clear();
    dialog->PBGL();
    EXPECT_EQ(dialog->calls, (std::vector<std::string>{"KABZL", "GL"}));
    // The run list is only a preliminary step here; its own report, group 1, must not appear.
    EXPECT_EQ(groups, std::vector<int>{9});
    EXPECT_EQ(dialog->endCode(), 0);
}

TEST_F(RoomBookButtons, RiserRoutesRememberTheChosenSystem) {
    writeMaster("OXCM.INI",
                "[OSYSTEMDEF]\r\nHowMany=2\r\n[OSYSTEM1]\r\nOZ=005\r\nDescr=Bus\r\nLevels=1\r\n"
                "OZMask=11\r\n[OSYSTEM2]\r\nOZ=001\r\nDescr=Starkstrom\r\nLevels=1\r\nOZMask=11\r\n");
    std::vector<int> presets;
    std::vector<std::string> captions;
    // The position of the system in the INI file, not its number: choice 2 is the section
    // OSYSTEM2, whose number is 001.
    int choice = 2;
    std::int16_t pickerAnswer = 0;
    app::registerLaterDialog("OSYSTEMPICKSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        // The second argument is the preselected system and the third the caption. A call with
        // fewer arguments throws and so fails the test.
        presets.push_back(static_cast<int>(args.at(1).numberOr(-1)));
        captions.push_back(args.at(2).textOr());
        app::DialogOutcome out{pickerAnswer, {}};
        // The result is filled in only for OK, so a caller that uses it after a cancel would find
        // nothing.
        if (pickerAnswer == 0) out.results["_XSIOSYSTEM"] = Value(choice);
        return out;
    });
    // Cancelled: nothing runs, nothing stored.
    pickerAnswer = 2;
    dialog->PBLINKS();
    EXPECT_TRUE(dialog->calls.empty());
    // System 2 chosen: stored as text, its structure evaluated, group 7.
    pickerAnswer = 0;
    dialog->PBLINKS();
    // Both calls preselect 1, the fallback. The second one shows that the cancelled choice before
    // it was not stored.
    EXPECT_EQ(presets, (std::vector<int>{1, 1}));
    EXPECT_EQ(captions.back(), "System wählen");
    EXPECT_EQ(store().GETDEFAULT("OXKABZL_OSYSTEM", Value()).textOr(), "2");
    // The entry has no " locked", so the riser routes are evaluated without holding the drawing
    // lock.
    EXPECT_EQ(dialog->calls, std::vector<std::string>{"KABLINKS"});
    ASSERT_TRUE(dialog->structure && dialog->structure->_XOOSYSTEM);
    EXPECT_EQ(dialog->structure->_XOOSYSTEM->_XCOZ, "001");
    EXPECT_EQ(groups, std::vector<int>{7});
    EXPECT_NE(dialog->endCode(), 0) << "report cancelled: stays open";
    // The next run preselects the stored system; a failed run keeps its text.
    dialog->answer = false;
    dialog->PBLINKS();
    EXPECT_EQ(presets.back(), 2);
    // Unlike the failed device list, which clears this line, the text stays after a failed run.
    EXPECT_EQ(dialog->control("ERRMSG")->caption(), "Auswertung Steigetrassen ...");
    EXPECT_EQ(groups.size(), 1u);
    // Report OK closes the result manager.
    dialog->answer = true;
    reportAnswer = 0;
    dialog->PBLINKS();
    EXPECT_EQ(dialog->endCode(), 0);
}

TEST_F(RoomBookButtons, RiserRoutesWithoutCableEngine) {
    // No cable table in the project: no engine, the old list untouched.
    { std::ofstream(proj / "OXL.DBF") << "old"; }
    OXM m;
    EXPECT_FALSE(m.KABLINKS(nullptr, nullptr));
    std::ifstream in(proj / "OXL.DBF");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "old");
}

// Across the outputs: which close the result manager after their report
// dialog, and whether the drawing lock is still held while it shows.
TEST_F(RoomBookButtons, OutputsCloseOrStayOpenAndReleaseTheLockBeforeTheirReport) {
    writeMaster("OXCM.INI",
                "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nDescr=Bus\r\nLevels=2\r\n"
                "OZMask=1122\r\nLEVEL1Descr=Verteiler\r\nLEVEL2Descr=Linie\r\nLEVEL1ClassID=20\r\n"
                "LEVEL2ClassID=22\r\n");
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(file("CMSTRUCT.DBF"), dbf::Share::Exclusive));
        for (const char* oz : {"00501", "0050101"}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", "UV 1"));
            EXPECT_TRUE(t.commit());
        }
    }
    bool lockedInReport = false;
    // Registered again under the same name so that this version also notes whether the lock is
    // held while the report is shown.
    app::registerLaterDialog("OXREPORTSDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        groups.push_back(args.empty() ? -1 : static_cast<int>(args[0].numberOr(-1)));
        lockedInReport = dialog->lockTransaction() != nullptr;
        return app::DialogOutcome{reportAnswer, {}};
    });
    app::registerLaterDialog("OSYSTEMPICKSYSTEMDIALOG", [](app::WindowHandle, const std::vector<Value>&) {
        return app::DialogOutcome{0, {{"_XSIOSYSTEM", Value(1)}}};
    });
    // Starts as true, so the check further down fails if the panel dialog never opens.
    bool lockedInPanels = true;
    app::registerLaterDialog("PANELSELECTDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
        lockedInPanels = dialog->lockTransaction() != nullptr;
        return app::DialogOutcome{0, {}};
    });
    app::registerLaterDialog("PANELPRINTOPTIONSDIALOG", [](app::WindowHandle, const std::vector<Value>&) {
        return app::DialogOutcome{0, {}};
    });
    const std::string format = (master / "X.PSF").string();
    app::setFileDialogFunctions(
        [&](app::WindowHandle, const char*, const char*, const char*, char*, std::uint32_t, char* result) {
            // The caller provides the buffer, so the path is cut off at 256 bytes including the
            // terminator.
            std::snprintf(result, 256, "%s", format.c_str());
            return std::uint16_t{0};
        },
        nullptr);
    int schedules = 0;
    // Counts the schedules instead of writing them and reports success.
    setPanelScheduleWriter([&](const PanelScheduleDoor&, const Value&, const Value&, const std::string&, const Value&) {
        ++schedules;
        return true;
    });
    rbdrv::onDialog("OXMKABZLDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    rbdrv::onDialog("OXMRBDIALOG", [](gui::Dialog& d) {
        d.press("PBOBMARKALL");
        d.press("PBOK");
    });

    // One button press with the answer the report gives and what should follow from it: closed or
    // open, which evaluations ran and which group was requested.
    struct Case {
        const char* button;
        std::int16_t report;  // answer of the report dialog
        bool closed;
        std::vector<std::string> evaluations;
        int group;  // 0: no report dialog
    };
    // The value -2 means that a report is expected but its group is not compared. PBRB and PBGL
    // close although the report is cancelled, PBEA and both PBASHRAE buttons stay open although it
    // is confirmed, and PBKABZL and PBLINKS follow its answer.
    const Case cases[] = {
        {"PBKABZL", 0, true, {"KABZL"}, 1},    {"PBKABZL", 2, false, {"KABZL"}, 1},
        {"PBLINKS", 0, true, {"KABLINKS"}, 7}, {"PBLINKS", 2, false, {"KABLINKS"}, 7},
        {"PBRB", 2, true, {"RB locked"}, -2},  {"PBGL", 2, true, {"KABZL", "GL"}, 9},
        {"PBEA", 0, false, {"RB locked"}, 44}, {"PBASHRAE", 0, false, {"RB locked"}, 52},
        {"PBASHRAEBM", 0, false, {}, 53},      {"PBGL_BSF", 0, true, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " report " + std::to_string(c.report));
        // A new dialog for each case, because the end code and the recorded calls of the previous
        // one would spoil the result.
        dialog = std::make_unique<RbRecordingDialog>(nullptr, false);
        std::vector<std::string> files = {file("IN-0001.TDB")};
        dialog->OM().FILES2DWGS(files);
        dialog->OM().DWGS2LV(dialog->get<app::OXLV>("LVDWGS"), 1);
        dialog->SETSELECTED();
        dialog->MODECONTROLS();
        groups.clear();
        schedules = 0;
        reportAnswer = c.report;
        // Preset to the unwanted value, so that the check passes only if the report dialog was
        // really opened and cleared it.
        lockedInReport = true;
        dialog->press(c.button);
        EXPECT_EQ(dialog->calls, c.evaluations);
        if (c.group == 0) {
            EXPECT_TRUE(groups.empty());
            EXPECT_EQ(schedules, 1);
            EXPECT_FALSE(lockedInPanels);
        } else {
            ASSERT_EQ(groups.size(), 1u);
            // The room book's group is its mode.
            if (c.group > 0) {
                EXPECT_EQ(groups[0], c.group);
            }
            EXPECT_FALSE(lockedInReport);
        }
        // An end code of 0 stands for closed; any other value means the result manager is still
        // open.
        EXPECT_EQ(dialog->endCode() == 0, c.closed);
        EXPECT_EQ(dialog->lockTransaction(), nullptr);
    }
    // The callbacks set above refer to locals of this test, so they have to be removed before it
    // returns.
    app::setFileDialogFunctions(nullptr, nullptr);
    setPanelScheduleWriter(nullptr);
    for (const char* n : {"OSYSTEMPICKSYSTEMDIALOG", "PANELSELECTDIALOG", "PANELPRINTOPTIONSDIALOG"})
        app::unregisterLaterDialog(n);
}
