// The clash list: reading a clash-detection report in either language, the
// rows and detail fields of the dialog, and the go-to's display data.
#include "symbols/oxclash.h"
#include "symbols/dialogs/oxclashdialog.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxlv.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "symbols/symlinks.h"
#include "testsupport/testsupport.h"

namespace tamo::symbols {
namespace {

namespace gt = tamo::gui::test;

// One text covers two spellings: the second clash has its keywords in capitals and leaves out
// class and group, so matching in any case and empty fields are both tried. The tolerance and
// entity handle lines have no counterpart in the expected rows and have to be passed over.
const char* kClashEnglish =
    "Clash Report\r\n"
    "Tolerance: 0.01\r\n"
    "..........\r\n"
    "Clash Name: Clash1\r\n"
    "Found: 10:15 01.02.2026\r\n"
    "Item 1\r\n"
    "TAMOCAD OBJECT CLASS: Leuchte\r\n"
    "TAMOCAD OBJECT GROUP: Decke\r\n"
    "TAMOCAD OBJECT DESCRIPTION: Rasterleuchte\r\n"
    "TAMOCAD OBJECT OWNER: IN-0001ABC1\r\n"
    "ENTITY HANDLE: 3F\r\n"
    "Item 2\r\n"
    "TAMOCAD OBJECT CLASS: Kanal\r\n"
    "TAMOCAD OBJECT GROUP: Trasse\r\n"
    "TAMOCAD OBJECT DESCRIPTION: Kabelrinne\r\n"
    "TAMOCAD OBJECT OWNER: IN-0002DEF2\r\n"
    "..........\r\n"
    "CLASH NAME: Clash2\r\n"
    "FOUND: 11:00 01.02.2026\r\n"
    "ITEM 1\r\n"
    "TAMOCAD OBJECT DESCRIPTION: Dose\r\n"
    "TAMOCAD OBJECT OWNER: IN-000177\r\n"
    "ITEM 2\r\n"
    "TAMOCAD OBJECT DESCRIPTION: Rohr\r\n"
    "TAMOCAD OBJECT OWNER: IN-000188\r\n"
    "..........\r\n";

// The same two clashes in the German report; German keywords ahead of the
// total line are not known yet.
const char* kClashGerman =
    "Interferenzbericht\r\n"
    "TAMOCAD BASIS-OBJEKT: VORHER1\r\n"
    "GESAMT INTERFERENZEN: 2\r\n"
    "..........\r\n"
    "INTERFERENZNAME: Clash1\r\n"
    "GEFUNDEN: 10:15 01.02.2026\r\n"
    "ELEMENT 1\r\n"
    "TAMOCAD OBJEKT-KLASSE: Leuchte\r\n"
    "TAMOCAD OBJEKT-GRUPPE: Decke\r\n"
    "TAMOCAD OBJEKT-BESCHREIBUNG: Rasterleuchte\r\n"
    "TAMOCAD BASIS-OBJEKT: IN-0001ABC1\r\n"
    "ELEMENT 2\r\n"
    "TAMOCAD OBJEKT-KLASSE: Kanal\r\n"
    "TAMOCAD OBJEKT-GRUPPE: Trasse\r\n"
    "TAMOCAD OBJEKT-BESCHREIBUNG: Kabelrinne\r\n"
    "TAMOCAD BASIS-OBJEKT: IN-0002DEF2\r\n"
    "..........\r\n"
    "INTERFERENZNAME: Clash2\r\n"
    "GEFUNDEN: 11:00 01.02.2026\r\n"
    "TAMOCAD OBJEKT-BESCHREIBUNG: Dose\r\n"
    "TAMOCAD BASIS-OBJEKT: IN-000177\r\n"
    "ELEMENT 2\r\n"
    "TAMOCAD OBJEKT-BESCHREIBUNG: Rohr\r\n"
    "TAMOCAD BASIS-OBJEKT: IN-000188\r\n"
    "..........\r\n";

// What the go-to handed to the visualisation.
struct ClashVisRecord {
    int created = 0;
    int reinits = 0;
    int sorts = 0;
    std::vector<std::string> shown;  // added text, caption, called-by-CAD
};

// Stands in for the visualisation so that a go-to can be checked without opening a window. It
// notes its calls in a record owned by the test, because the object itself is made by the factory
// out of the test's reach.
class ClashVisFake : public SymbolVisData {
public:
    explicit ClashVisFake(ClashVisRecord& record) : record_(record) {}
    bool REINIT() override {
        ++record_.reinits;
        // The real reset still runs after the count, since SHOW reads the inherited text and a
        // second go-to must not find the block of the first in it.
        return SymbolVisData::REINIT();
    }
    bool SORT() override {
        ++record_.sorts;
        // Answers success without calling the base class, so the test sees that sorting was asked
        // for and nothing more.
        return true;
    }
    void SHOW(QWidget*, bool calledByCad, const std::string& caption) override {
        record_.shown.push_back(added + "|" + caption + "|" + (calledByCad ? "cad" : "main"));
    }

private:
    // Held by reference: the record must outlive the dialog and the clash list. The dialog test
    // therefore declares it ahead of both.
    ClashVisRecord& record_;
};

class ClashListTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gt::reset();
        gt::setActive(true);
        // A new folder for each test, because the reports share the fixed name clash.txt; a second
        // read within one test overwrites the first report.
        tmp_ = std::make_unique<testsupport::TempFolder>("clash");
    }
    void TearDown() override {
        // The factory's lambda refers to a record local to the finished test body, so it has to go
        // before another test can ask for a visualisation.
        setSymbolVisFactory(nullptr);
        gt::reset();
    }
    std::string report(const std::string& text, const std::string& name = "clash.txt") const {
        const auto path = tmp_->path() / name;
        // Binary mode keeps the \r\n of the text as it stands on every platform. The temporary
        // stream closes at the end of the statement, so the report is complete on disk before its
        // path is handed back.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::shared_ptr<OXCLASHES> read(const std::string& text) const {
        auto clashes = std::make_shared<OXCLASHES>();
        clashes->READFROMFILE(report(text));
        return clashes;
    }
    // Flattens each clash into its ten fields with a bar between them: name, time, then class,
    // group, description and owner of the first and of the second object. An empty field leaves
    // its bar, so "|||Dose" after the time means neither class nor group.
    static std::vector<std::string> rows(const std::shared_ptr<OXCLASHES>& c) {
        std::vector<std::string> out;
        for (const auto& x : c->_XACLASHES)
            out.push_back(x->_XCDESCR + "|" + x->_XCDATETIME + "|" + x->_XCOBJECT1_CLASS + "|" + x->_XCOBJECT1_GROUP +
                          "|" + x->_XCOBJECT1_DESCR + "|" + x->_XCOBJECT1_OWNERHANDLE + "|" + x->_XCOBJECT2_CLASS +
                          "|" + x->_XCOBJECT2_GROUP + "|" + x->_XCOBJECT2_DESCR + "|" + x->_XCOBJECT2_OWNERHANDLE);
        return out;
    }
    static std::string field(OXCLASHDIALOG& d, const char* name) { return d.control(name)->caption(); }

    std::unique_ptr<testsupport::TempFolder> tmp_;
};

// One expectation serves both languages. In the German text the second clash has no ELEMENT 1
// line, yet Dose must still land in the first object.
const std::vector<std::string> kClashBothRows = {
    "Clash1|10:15 01.02.2026|Leuchte|Decke|Rasterleuchte|IN-0001ABC1|Kanal|Trasse|Kabelrinne|IN-0002DEF2",
    "Clash2|11:00 01.02.2026|||Dose|IN-000177|||Rohr|IN-000188"};

TEST_F(ClashListTest, EnglishAndGermanReportsGiveTheSameClashes) {
    EXPECT_EQ(rows(read(kClashEnglish)), kClashBothRows);
    // VORHER1 stands ahead of the total line, where the German words must not count yet. If they
    // did, it would come out as an extra clash in front of the two, as Vorab does in the next
    // test.
    const auto german = read(kClashGerman);
    EXPECT_EQ(rows(german), kClashBothRows);
    EXPECT_EQ(german->_XOKEYWORDS.name, "INTERFERENZNAME:");
    // German keywords mean nothing in an English report.
    EXPECT_TRUE(rows(read(std::string(kClashGerman).substr(std::string(kClashGerman).find("..........")))).empty());
    // An empty report and a missing file both leave an empty list; neither is an error the caller
    // has to catch.
    EXPECT_TRUE(read("")->_XACLASHES.empty());
    OXCLASHES missing;
    missing.READFROMFILE((tmp_->path() / "none.txt").string());
    EXPECT_TRUE(missing._XACLASHES.empty());
}

TEST_F(ClashListTest, KeywordsStartInTheFirstColumnInAnyCase) {
    // Each case pairs a report with its rows. In "a|||||IN-0001X||||" the owner follows time,
    // class, group and description, all empty, so it belongs to the first object although no ITEM
    // 1 line was given. In the last case the keyword and its blank take 22 of the 80 characters,
    // which leaves 58 of the 70 letters.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        // Lower case counts.
        {"..........\r\nclash name: a\r\ntamocad object owner: IN-0001X\r\n..........\r\n", {"a|||||IN-0001X||||"}},
        // An indented line is no keyword line: the clash has no object and is dropped.
        {"..........\r\nclash name: a\r\n tamocad object owner: IN-0001X\r\n..........\r\n", {}},
        // Object lines ahead of the first separator fill the second object of a first clash.
        {"TAMOCAD OBJECT DESCRIPTION: Vorab\r\nTAMOCAD OBJECT OWNER: IN-0001V\r\n..........\r\n",
         {"Kollision 1||||||||Vorab|IN-0001V"}},
        // A last clash without a closing separator still counts; one without object does not.
        {"..........\r\nCLASH NAME: offen\r\nTAMOCAD OBJECT OWNER: IN-0001O\r\n", {"offen|||||IN-0001O||||"}},
        {"..........\r\nCLASH NAME: leer\r\n", {}},
        // A value is cut with its line at 80 characters.
        {"..........\r\nTAMOCAD OBJECT OWNER: " + std::string(70, 'H') + "\r\n",
         {"Kollision 1|||||" + std::string(80 - 22, 'H') + "||||"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(rows(read(text)), expected) << text;
}

TEST_F(ClashListTest, UnnamedClashesAreNumbered) {
    const auto c = read(
        "..........\r\nCLASH NAME: A\r\nTAMOCAD OBJECT OWNER: IN-0001A\r\n"
        "..........\r\nTAMOCAD OBJECT OWNER: IN-0001B\r\n..........\r\n");
    ASSERT_EQ(c->_XACLASHES.size(), 2u);
    // The number is the clash's place in the list, not a count of the unnamed ones: this is the
    // first without a name, but the second clash.
    EXPECT_EQ(c->_XACLASHES[1]->_XCDESCR, "Kollision 2");
}

TEST_F(ClashListTest, DisplayBlockNamesDrawingAndHandle) {
    OXCLASH clash;
    clash._XCOBJECT1_OWNERHANDLE = "IN-0001ABC1";
    clash._XCOBJECT2_OWNERHANDLE = "IN-0002";
    // The handle is split after seven characters: IN-0001ABC1 gives the drawing IN-0001 and the
    // handle ABC1. With nothing behind the seventh, as in IN-0002, the handle line stays in the
    // block but is empty.
    EXPECT_EQ(clash.BUILDVISDATA(1), "[HANDLE]\r\nIN-0001\r\noxISym\r\nABC1\r\n[ENDOBJECT]\r\n");
    EXPECT_EQ(clash.BUILDVISDATA(2), "[HANDLE]\r\nIN-0002\r\noxISym\r\n\r\n[ENDOBJECT]\r\n");
    // A number other than 1 is taken as the second object, here 7.
    EXPECT_EQ(clash.BUILDVISDATA(7), clash.BUILDVISDATA(2));
}

TEST_F(ClashListTest, DialogShowsTheSelectedClashAndGoesToItsObjects) {
    ClashVisRecord record;
    setSymbolVisFactory([&record] {
        ++record.created;
        return std::make_shared<ClashVisFake>(record);
    });
    OXCLASHDIALOG d(nullptr, false, read(kClashEnglish));
    auto& lv = d.get<app::OXLV>("LVCLASHES");
    ASSERT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.column(1).caption, "Kollison");
    EXPECT_EQ(lv.text(1, "CLASH_OBJECTS"), "Rasterleuchte, Kabelrinne");
    EXPECT_EQ(lv.text(2, "CLASH_DATETIME"), "11:00 01.02.2026");
    // The dialog opens with the first clash selected, so its fields are filled before a row is
    // touched.
    ASSERT_TRUE(d.selected());
    EXPECT_EQ(field(d, "SLECLASS1"), "Leuchte");
    EXPECT_EQ(field(d, "SLEDESCR2"), "Kabelrinne");
    EXPECT_TRUE(d.control("PBVIS1")->isEnabled());
    std::filesystem::create_directories(std::string(TAMO_BINARY_DIR) + "/screenshots/symbols");
    EXPECT_TRUE(d.savePng(std::string(TAMO_BINARY_DIR) + "/screenshots/symbols/OXCLASHWIN.png"));

    d.PBVIS1();
    lv.setCurrentItemNo(2);
    // Moves the fields and the go-to on to the row just made current; the test passes the list's
    // event on by hand.
    d.DISPATCHLVS("LVCLASHES");
    d.PBVIS2();
    // Both go-tos share one visualisation object, made at the first and initialised again for
    // each.
    EXPECT_EQ(record.created, 1);
    EXPECT_EQ(record.reinits, 2);
    EXPECT_EQ(record.sorts, 2);
    // The second entry comes from the second object of Clash2: IN-000188 splits into IN-0001 and
    // 88. It must hold that block alone, without the one shown before.
    EXPECT_EQ(record.shown,
              (std::vector<std::string>{
                  "[HANDLE]\r\nIN-0001\r\noxISym\r\nABC1\r\n[ENDOBJECT]\r\n|Kollisionsprüfung / Gehe zu|main",
                  "[HANDLE]\r\nIN-0001\r\noxISym\r\n88\r\n[ENDOBJECT]\r\n|Kollisionsprüfung / Gehe zu|main"}));

    // Nothing selected: empty fields, no go-to.
    lv.deselectAll();
    d.DISPATCHLVS("LVCLASHES");
    EXPECT_FALSE(d.selected());
    for (const char* name : {"SLECLASS1", "SLEGROUP1", "SLEDESCR1", "SLECLASS2", "SLEGROUP2", "SLEDESCR2"})
        EXPECT_EQ(field(d, name), "") << name;
    EXPECT_FALSE(d.control("PBVIS1")->isEnabled());
    EXPECT_FALSE(d.control("PBVIS2")->isEnabled());
    d.PBCLOSE();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d.endCode(), 0);
}

TEST_F(ClashListTest, FirstObjectWithoutReferenceStaysEmpty) {
    // The first object has class and group but no owner, so there is nothing to go to; its details
    // are then held back as well, and its button is off while the second object's stays on.
    OXCLASHDIALOG d(
        nullptr, false,
        read("..........\r\nTAMOCAD OBJECT CLASS: Leuchte\r\nTAMOCAD OBJECT GROUP: Decke\r\n"
             "ITEM 2\r\nTAMOCAD OBJECT DESCRIPTION: Rohr\r\nTAMOCAD OBJECT OWNER: IN-0001R\r\n..........\r\n"));
    auto& lv = d.get<app::OXLV>("LVCLASHES");
    ASSERT_EQ(lv.itemCount(), 1);
    // With one object left the description stands alone, without the comma that joins two.
    EXPECT_EQ(lv.text(1, "CLASH_OBJECTS"), "Rohr");
    EXPECT_EQ(field(d, "SLECLASS1"), "");
    EXPECT_EQ(field(d, "SLEGROUP1"), "");
    EXPECT_EQ(field(d, "SLEDESCR2"), "Rohr");
    EXPECT_FALSE(d.control("PBVIS1")->isEnabled());
    EXPECT_TRUE(d.control("PBVIS2")->isEnabled());
}

TEST_F(ClashListTest, GoToWithoutTheVisualisationGivesTheNotice) {
    OXCLASHDIALOG d(nullptr, false, read(kClashEnglish));
    // Queued before the button is pressed, because the notice opens and waits for its answer
    // inside PBVIS1.
    gt::queueAnswer(gui::IDOK);
    d.PBVIS1();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    // The block is put together even though nothing can show it, so the notice replaces the
    // display and not the preparation.
    EXPECT_EQ(d.clashes()._XOVIS->added, "[HANDLE]\r\nIN-0001\r\noxISym\r\nABC1\r\n[ENDOBJECT]\r\n");
}

}  // namespace
}  // namespace tamo::symbols
