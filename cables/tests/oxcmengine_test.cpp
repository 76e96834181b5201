// The cable engine on a project's cable table: construction and settings,
// storing and seeking rows, raceway handles and cable numbers.
#include "cables/tests/enginefixture.h"

#include <algorithm>

#include "app/tables/oopendbf.h"
#include "app/values/oyinifile.h"
#include "common/strings.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace cables_test;

namespace {

OXCMCABLE cableOf(const std::shared_ptr<OXCM>& e, std::string line, std::string knr, std::string sortnr = {}) {
    OXCMCABLE c(e);
    c._XCSYSNR = "005";
    c._XCLINENR = std::move(line);
    c._XCKNR = std::move(knr);
    c._XCSORTNR = std::move(sortnr);
    return c;
}

}  // namespace

TEST_F(EngineTest, DefaultsWithoutSettingsAndIndexesRebuilt) {
    auto e = engine();
    EXPECT_DOUBLE_EQ(e->_XFFACTORAUTO, 1.0);
    EXPECT_DOUBLE_EQ(e->_XFFACTORTR, 1.0);
    EXPECT_FALSE(e->_XLORTHO);
    EXPECT_FALSE(e->_XLSWADR);
    EXPECT_FALSE(e->_XL3DCONNECT);
    EXPECT_EQ(profile::getString(path("MVLT.INI"), "OXCM", "3DConnect", "<none>"), "0");
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
        EXPECT_TRUE(sfs::exists(dir_ / ix)) << ix;
    EXPECT_EQ(e->_XODB->indexExpression(1), "DWG + SYSNR + LINENR + KNR");
    EXPECT_EQ(e->_XODB->indexExpression(4), "DWG + HTO");
    e->DESTROY();

    // An index file gone: the next engine builds it again and finds the rows through it.
    rows({{"IN-0001", "005", "0101", "0001", "0001", "S1", "S2"}});
    for (const auto& [key, value] : {std::pair{"FACTORAUTO", "1.5"}, {"ORTHO", "1"}, {"3DCONNECT", "1"}})
        EXPECT_TRUE(profile::writeString(path("MVLT.INI"), "OXCM", key, value));
    auto again = engine();
    EXPECT_TRUE(sfs::exists(dir_ / "CMDATA.IX2"));
    EXPECT_DOUBLE_EQ(again->_XFFACTORAUTO, 1.5);
    EXPECT_TRUE(again->_XLORTHO);
    EXPECT_TRUE(again->_XL3DCONNECT);
    EXPECT_EQ(profile::getString(path("MVLT.INI"), "OXCM", "3DConnect", "<none>"), "1");
    EXPECT_TRUE(again->SEEKOBJECT("S2"));
    EXPECT_EQ(again->_XCSEEKLINE, std::string("0101") + std::string(16, ' '));
}

TEST_F(EngineTest, ConstructionFailsWithoutTableOrTransitions) {
    sfs::remove(dir_ / "CMDATA.DBF");
    auto e = OXCM::INIT({}, nullptr, nullptr, tamo::cables::valinks().openVAS(dir_.string(), true));
    EXPECT_EQ(e->_XSIRC, -1);
    EXPECT_FALSE(sfs::exists(dir_ / "CMDATA.DBF"));  // the engine creates no table
    ASSERT_TRUE(tamo::data::CHECKCMDATA(path("CMDATA.DBF")));
    sfs::remove(sfs::path(setup_->CSOFT2()) / "OXI.INI.R4.3");
    sfs::remove(sfs::path(setup_->CSOFT2()) / "OXI.INI");
    EXPECT_EQ(OXCM::INIT({}, nullptr, nullptr, tamo::cables::valinks().openVAS(dir_.string(), true))->_XSIRC, -1);
}

TEST_F(EngineTest, StoreAndSeekWithDuplicateKeys) {
    auto e = engine();
    // New: appended; again: the same row.
    auto a = cableOf(e, "0101", "0001", "0001");
    a._XCHFROM = "H1";
    a._XCDWG = "IN-0002";  // the engine writes its own drawing
    ASSERT_TRUE(e->STORECABLE(a));
    a._XCHTO = "H2";
    ASSERT_TRUE(e->STORECABLE(a));
    auto t = table();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].dwg, "IN-0001");
    EXPECT_EQ(t[0].hto, "H2");

    // Two rows share drawing, system, line and number; the sort number tells them apart.
    e->DESTROY();
    rows({{"IN-0001", "005", "0101", "0001", "0002", "H3"}});
    e = engine();
    // Cables as read from the table (the two rows of number 0001).
    auto read = e->CABLE2ARRAY("005", "0101");
    ASSERT_EQ(read.size(), 2u);
    OXCMCABLE second = *read[1];
    ASSERT_EQ(second._XCSORTNR, "0002");
    second._XCHTO = "X2";
    ASSERT_TRUE(e->STORECABLE(second));
    OXCMCABLE blank = *read[0];
    blank._XCSORTNR.clear();
    blank._XCHTO = "X1";
    ASSERT_TRUE(e->STORECABLE(blank));
    t = table();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].hto, "X1");
    EXPECT_EQ(t[1].hto, "X2");
    EXPECT_TRUE(e->SEEKCABLE(second));
    EXPECT_EQ(e->_XODB->getString("SORTNR"), "0002");
    EXPECT_TRUE(e->SEEKCABLE(cableOf(e, "0101", "0001", "0009")));
    EXPECT_EQ(e->_XODB->getString("HTO", true), "X1");
    EXPECT_FALSE(e->SEEKCABLE(cableOf(e, "0101", "0002")));

    // A continuation takes the number and name of the cable it continues.
    auto linked = std::make_shared<OXCMCABLE>(cableOf(e, "0101", "0001", "0001"));
    linked->_XCKNAME = "Fest";
    auto cont = cableOf(e, "0101", "0044", "0003");
    cont._XOLINKEDCABLE = linked;
    ASSERT_TRUE(e->STORECABLE(cont));
    EXPECT_EQ(cont._XCKNR, "0001");
    EXPECT_EQ(table().back().knr, "0001");

    // Deleting: the row with the preferred sort number goes.
    EXPECT_TRUE(e->DELETECABLE(second));
    EXPECT_FALSE(e->DELETECABLE(cableOf(e, "0102", "0001")));
    EXPECT_EQ(table().size(), 2u);
}

TEST_F(EngineTest, TooLongValuesAreRefusedNotCut) {
    auto e = engine();
    gui::test::setActive(true);
    auto c = cableOf(e, "010101010101010101010", "0001");  // 21 characters
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(e->STORECABLE(c));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("LINENR"), std::string::npos);
    EXPECT_TRUE(table().empty());
}

TEST_F(EngineTest, PerDrawingOperationsNeedACurrentDrawing) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "S1", "S2"}});
    auto e = OXCM::INIT({}, std::make_shared<drawings::OXDWGS>(), nullptr,
                        tamo::cables::valinks().openVAS(dir_.string(), true));
    ASSERT_EQ(e->_XSIRC, 0);
    auto c = cableOf(e, "0101", "0001", "0001");
    EXPECT_FALSE(e->SEEKCABLE(c));
    EXPECT_FALSE(e->STORECABLE(c));
    EXPECT_FALSE(e->DELETECABLE(c));
    EXPECT_FALSE(e->SEEKOBJECT("S1"));
    EXPECT_EQ(table().size(), 1u);
}

TEST_F(EngineTest, DuplicatedRacewayHandle) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "", "", "", "", "", "", "A1\r\nB2\r\n"},
          {"IN-0001", "005", "0101", "0002", "0002", "", "", "", "", "", "", "B2\r\n"},
          {"IN-0002", "005", "0101", "0003", "0001", "", "", "", "", "", "", "A1\r\n"}});
    auto e = OXCM::INIT({}, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    ASSERT_EQ(e->_XSIRC, 0);
    EXPECT_TRUE(e->DUPTR("IN-0001", "A1", "C3"));
    e->_XODB->unlock();
    const auto t = table();
    EXPECT_EQ(t[0].tr, "A1\r\nC3\r\nB2\r\n");
    EXPECT_EQ(t[1].tr, "B2\r\n");
    EXPECT_EQ(t[2].tr, "A1\r\n");
}

TEST_F(EngineTest, RefusedLockInDuplicationChangesNothing) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "", "", "", "", "", "", "A1\r\n"}});
    auto e = OXCM::INIT({}, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    ASSERT_EQ(e->_XSIRC, 0);
    std::unique_ptr<tamo::app::OXDBSERVER> held;
    tamo::testsupport::HoldingChild child([&] {
        held = std::make_unique<tamo::app::OXDBSERVER>();
        if (!held->open(path("CMDATA.DBF"), dbf::Share::Shared)) return 'x';
        held->goTop();
        return held->rlock() ? 'L' : 'x';
    });
    ASSERT_EQ(child.answer(), 'L');
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(e->DUPTR("IN-0001", "A1", "C3"));
    EXPECT_EQ(e->_XAREFUSED.size(), 1u);
    e->DESTROY();
    child.release();
    EXPECT_EQ(table()[0].tr, "A1\r\n");
}

TEST_F(EngineTest, NextNumberAndNumberTexts) {
    rows({{"IN-0001", "005", "0101", "0003", "0001"},
          {"IN-0002", "005", "0101", "0007", "0001"},
          {"IN-0001", "005", "01010", "0042", "0001"},
          {"IN-0001", "005", "0102", "abc", "0001"}});
    auto e = engine();
    EXPECT_EQ(e->GETNEXTKABELNR("005", "0101"), "0008");
    EXPECT_EQ(e->GETNEXTKABELNR("005", "0103"), "0001");
    EXPECT_EQ(e->GETNEXTKABELNR("005", "0102"), "0001");
    EXPECT_EQ(e->_XODB->order(), 1);
    EXPECT_EQ(OXCM::BUILDKNR("HV1", "0007"), "HV1-007");
    EXPECT_EQ(OXCM::BUILDKNR("A", "0000"), "A-000");
    EXPECT_EQ(OXCM::BUILDKNR("HV1", "1234"), "HV1-1234");

    auto first = e->GETFIRSTCABLE("005", "0101");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->_XCKNR, "0003");
    EXPECT_FALSE(e->GETFIRSTCABLE("005", "0109"));

    OXCMCABLE source = cableOf(e, "0101", "0003");
    source._XCKABELART = "NYM";
    source._XSIANZAHL = 3;
    auto copy = e->CLONECABLE(source);
    EXPECT_EQ(copy->_XCKNR, "0008");
    EXPECT_EQ(copy->_XCKABELART, "NYM");
    EXPECT_EQ(copy->_XSIANZAHL, 0);
    EXPECT_EQ(e->CLONECABLE(source, true)->_XSIANZAHL, 3);
}

TEST_F(EngineTest, TwoWorkstationsNumberNewCablesApart) {
    auto a = engine("IN-0001");
    auto b = engine("IN-0002");
    // Both give out the same next number before either stores.
    auto ca = cableOf(a, "0101", a->GETNEXTKABELNR("005", "0101"), "0001");
    auto cb = cableOf(b, "0101", b->GETNEXTKABELNR("005", "0101"), "0001");
    ASSERT_EQ(ca._XCKNR, cb._XCKNR);
    ASSERT_TRUE(a->STORECABLE(ca));
    ASSERT_TRUE(b->STORECABLE(cb));
    EXPECT_EQ(ca._XCKNR, "0001");
    EXPECT_EQ(cb._XCKNR, "0002");
    // The same in one drawing, where the second row would otherwise overwrite the first.
    auto c1 = cableOf(a, "0102", a->GETNEXTKABELNR("005", "0102"), "0001");
    auto c2 = cableOf(b, "0102", b->GETNEXTKABELNR("005", "0102"), "0002");
    b->_XODWG = a->_XODWG;
    ASSERT_TRUE(a->STORECABLE(c1));
    ASSERT_TRUE(b->STORECABLE(c2));
    const auto t = table();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[2].knr, "0001");
    EXPECT_EQ(t[3].knr, "0002");
    // A continuation keeps the number it continues.
    auto cont = cableOf(b, "0102", "0001", "0003");
    cont._XCLINKFF = "T1";
    ASSERT_TRUE(b->STORECABLE(cont));
    EXPECT_EQ(cont._XCKNR, "0001");
}

TEST_F(EngineTest, CablesAtASymbolAndLineMembership) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "S1", "S2"},
          {"IN-0001", "005", "0101", "0002", "0002", "S2", "S3"},
          {"IN-0001", "005", "0102", "0001", "0001", "S22", "S2"},
          {"IN-0002", "005", "0101", "0003", "0001", "S2", "S9"}});
    auto e = engine();
    const auto at = e->GETCONNECTEDCABLES("S2");
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0]->_XCKNR, "0002");
    EXPECT_TRUE(at[0]->_XUCARGO);
    EXPECT_FALSE(at[1]->_XUCARGO);
    EXPECT_FALSE(at[2]->_XUCARGO);
    EXPECT_EQ(e->_XODB->order(), 1);

    // The symbol ending one cable and beginning the next is found at the first of them.
    EXPECT_TRUE(e->SEEKOBJECT(" S2 "));
    EXPECT_EQ(cmTrimForTest(e->_XCSEEKLINE), "0101");
    EXPECT_FALSE(e->SEEKOBJECT("S9"));

    tamo::objects::OXIOBJECT o;
    o.SETUPOBJECT(tamo::objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
    o.SETPROPVALUE(tamo::objects::OXI::KPROPCADHANDLE, "S3");
    o.SETPROPVALUE(tamo::objects::OXI::KPROPCMLINE1, "old");
    EXPECT_TRUE(e->SETLINEPROP(o));
    EXPECT_EQ(o.GETPROPVALUE(tamo::objects::OXI::KPROPCMOSYSTEM1), "005");
    EXPECT_EQ(cmTrimForTest(o.GETPROPVALUE(tamo::objects::OXI::KPROPCMLINE1)), "0101");
    // A handle that only begins another one is no match.
    o.SETPROPVALUE(tamo::objects::OXI::KPROPCADHANDLE, "S");
    EXPECT_TRUE(e->SETLINEPROP(o));
    EXPECT_EQ(o.GETPROPVALUE(tamo::objects::OXI::KPROPCMLINE1), "");
}

TEST_F(EngineTest, RefusedLockInDeletionKeepsTheRow) {
    rows({{"IN-0001", "005", "0101", "0001", "0001"}});
    auto e = engine();
    std::unique_ptr<tamo::app::OXDBSERVER> held;
    tamo::testsupport::HoldingChild child([&] {
        held = std::make_unique<tamo::app::OXDBSERVER>();
        if (!held->open(path("CMDATA.DBF"), dbf::Share::Shared)) return 'x';
        held->goTop();
        return held->rlock() ? 'L' : 'x';
    });
    ASSERT_EQ(child.answer(), 'L');
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(e->DELETECABLE(cableOf(e, "0101", "0001", "0001")));
    EXPECT_EQ(e->_XAREFUSED, (std::vector<std::string>{"01010001"}));
    child.release();
    EXPECT_EQ(table().size(), 1u);
}

TEST_F(EngineTest, RegionOfASymbol) {
    std::ofstream(dir_ / "BUILDING.INI", std::ios::binary)
        << "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\n"
           "LEVEL1ClassID=30\r\nLEVEL2ClassID=32\r\nLEVEL3ClassID=33\r\n";
    classification::OYOSYSTEMS systems(path("BUILDING.INI"));
    auto system = systems.GETOSYSTEMBYINDEX(1);
    classification::OYOBS building(std::string(), system, false, true);
    for (const auto& [oz, descr, shortcut] :
         {std::tuple{"01", "Haus", "H"}, std::tuple{"0101", "Zone Nord", "ZN"}, std::tuple{"010101", "Büro", "B"}})
        ASSERT_TRUE(building.INSERTOB(
            std::make_shared<classification::OYOB>(system, std::string("001") + oz, descr, shortcut), true, false));
    auto e = engine();
    e->_XOESOBS = &building;
    tamo::objects::OXIOBJECT o;
    o.SETUPOBJECT(tamo::objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
    EXPECT_FALSE(e->SETREGION(o));  // no room
    o.SETPROPVALUE(tamo::objects::OXI::KPROPOB3OZ, "010101");
    ASSERT_TRUE(e->SETREGION(o));
    EXPECT_EQ(o.GETPROPVALUE(tamo::objects::OXI::KPROPREGION), "Zone Nord");
    EXPECT_EQ(o.GETPROPVALUE(tamo::objects::OXI::KPROPREGION2), "ZN");
    EXPECT_EQ(o.GETPROPVALUE(tamo::objects::OXI::KPROPREGIONOZ), "0101");
    // A room directly below the building: its parent is no area.
    tamo::objects::OXIOBJECT p;
    p.SETUPOBJECT(tamo::objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
    p.SETPROPVALUE(tamo::objects::OXI::KPROPOB3OZ, "0101");
    EXPECT_FALSE(e->SETREGION(p));
    EXPECT_EQ(p.GETPROPVALUE(tamo::objects::OXI::KPROPREGION), "");
    // The zone named by a property of its own.
    p.SETPROPVALUE(95, "01");
    ASSERT_TRUE(e->SETREGION(p, "95"));
    EXPECT_EQ(p.GETPROPVALUE(tamo::objects::OXI::KPROPREGION), "Haus");
    EXPECT_FALSE(e->SETREGION(p, "96"));
}

TEST_F(EngineTest, TwoProcessesNumberNewCablesApart) {
    auto mine = engine("IN-0001");
    auto ours = cableOf(mine, "0101", mine->GETNEXTKABELNR("005", "0101"), "0001");
    ASSERT_EQ(ours._XCKNR, "0001");
    // Another workstation gives out the same number and stores its cable first.
    tamo::testsupport::HoldingChild other([&] {
        auto list = std::make_shared<drawings::OXDWGS>();
        list->ADDDWG(drawing("IN-0002"));
        auto e = OXCM::INIT({}, list, list->SEEKDWGLOGICAL("IN-0002"),
                            tamo::cables::valinks().openVAS(dir_.string(), true));
        if (e->_XSIRC != 0) return 'x';
        auto theirs = cableOf(e, "0101", e->GETNEXTKABELNR("005", "0101"), "0001");
        const bool ok = theirs._XCKNR == "0001" && e->STORECABLE(theirs);
        e->DESTROY();
        return ok ? 'S' : 'x';
    });
    ASSERT_EQ(other.answer(), 'S');
    other.release();
    ASSERT_TRUE(mine->STORECABLE(ours));
    EXPECT_EQ(ours._XCKNR, "0002");
    const auto t = table();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].dwg + " " + t[0].knr, "IN-0002 0001");
    EXPECT_EQ(t[1].dwg + " " + t[1].knr, "IN-0001 0002");
}

// Another workstation holds the table (a new cable needs all of it) or the
// cable's own row: the retry question names what is held, and after "no" the
// store fails with the table as it was.
TEST_F(EngineTest, AStoreUnderARefusedLockFailsAndNamesWhatIsHeld) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "H1"}});
    struct Case {
        const char* name;
        bool stored;
        bool wholeTable;    // the other workstation locks the table, not the row
        std::string named;  // in the question
    };
    for (const Case& k : {Case{"new", false, false, "CMDATA.DBF:\r\nz.Z. gesperrt."},
                          Case{"stored", true, false, "Datensatz '01010001' z.Z. gesperrt."},
                          Case{"stored, table held", true, true, "CMDATA.DBF:\r\nz.Z. gesperrt."}}) {
        gui::test::reset();
        auto e = engine();
        OXCMCABLE c = k.stored ? *e->CABLE2ARRAY("005", "0101").at(0) : cableOf(e, "0101", "0002", "0002");
        c._XCHTO = "X";
        std::unique_ptr<tamo::app::OXDBSERVER> held;
        tamo::testsupport::HoldingChild child([&] {
            held = std::make_unique<tamo::app::OXDBSERVER>();
            if (!held->open(path("CMDATA.DBF"), dbf::Share::Shared)) return 'x';
            held->goTo(1);
            return (k.wholeTable ? held->flock() : held->rlock()) ? 'L' : 'x';
        });
        ASSERT_EQ(child.answer(), 'L') << k.name;
        gui::test::setActive(true);
        gui::test::queueAnswer(gui::IDYES);  // still held on the retry
        gui::test::queueAnswer(gui::IDNO);
        EXPECT_FALSE(e->STORECABLE(c)) << k.name;
        const auto& boxes = gui::test::shownBoxes();
        ASSERT_EQ(boxes.size(), 2u) << k.name;
        for (const auto& box : boxes) {
            EXPECT_NE(box.text.find(k.named), std::string::npos) << k.name << ": " << box.text;
            EXPECT_NE(box.text.find("Wiederholen ?"), std::string::npos) << k.name;
            if (k.wholeTable) {
                EXPECT_EQ(box.text.find("Datensatz"), std::string::npos) << k.name << ": " << box.text;
            }
        }
        child.release();
        const auto t = table();
        ASSERT_EQ(t.size(), 1u) << k.name;
        EXPECT_EQ(t[0].hto, "") << k.name;
        e->DESTROY();
    }
}

TEST_F(EngineTest, AValueTheTableCannotTakeFailsTheStore) {
    rows({{"IN-0001", "005", "0101", "0001", "0001"}});
    auto e = engine();
    OXCMCABLE c = *e->CABLE2ARRAY("005", "0101").at(0);
    c._XFLENGTHP = 1e9;  // MENGE holds 10 characters with 2 decimals
    EXPECT_FALSE(e->STORECABLE(c));
    c._XFLENGTHP = 12.5;
    EXPECT_TRUE(e->STORECABLE(c));
}

// Sort numbers for a list whose first cable another workstation holds: the
// others are numbered, the answer is no success.
TEST_F(EngineTest, SortNumbersWithARefusedRowAreNoSuccess) {
    rows({{"IN-0001", "005", "0101", "0001", "0009"}, {"IN-0001", "005", "0101", "0002", "0008"}});
    auto e = engine();
    auto listed = e->CABLE2ARRAY("005", "0101");
    ASSERT_EQ(listed.size(), 2u);
    std::unique_ptr<tamo::app::OXDBSERVER> held;
    tamo::testsupport::HoldingChild child([&] {
        held = std::make_unique<tamo::app::OXDBSERVER>();
        if (!held->open(path("CMDATA.DBF"), dbf::Share::Shared)) return 'x';
        held->goTo(1);
        return held->rlock() ? 'L' : 'x';
    });
    ASSERT_EQ(child.answer(), 'L');
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDNO);  // the retry question of the held row
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a->_XCKNR < b->_XCKNR; });
    EXPECT_FALSE(e->STORESORTNR(listed));
    child.release();
    const auto t = table();
    EXPECT_EQ(t[0].sortnr, "0009");  // held: as it was
    EXPECT_EQ(t[1].sortnr, "0002");
}

namespace {

using namespace cables_test;

// A cable read from the table and stored again before it is measured (a
// continuation linked to the cable it continues stores itself at once) keeps
// its stored length: the store writes the free part back.
TEST_F(EngineTest, ACableStoredAgainBeforeItIsMeasuredKeepsItsLength) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "S1", "S2"}});
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path("CMDATA.DBF")));
        ASSERT_TRUE(t.goTo(1));
        ASSERT_TRUE(t.putNumber("MENGE", 12.5));
        ASSERT_TRUE(t.commit());
    }
    auto e = engine();
    auto read = e->CABLE2ARRAY("005", "0101");
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(e->STORECABLE(*read[0]));
    dbf::Table t;
    ASSERT_TRUE(t.open(path("CMDATA.DBF")));
    ASSERT_TRUE(t.goTo(1));
    EXPECT_DOUBLE_EQ(t.getNumber("MENGE"), 12.5);
}

}  // namespace

// Every refresh writes each stored cable's whole row again: rows whose texts
// did not change take no new memo blocks, so ten refreshes leave the memo
// file as one left it. A text that changes is written and read back.
TEST_F(EngineTest, RefreshesOfUnchangedCablesLeaveTheMemoFileAsItWas) {
    auto e = engine();
    std::vector<OXCMCABLE> cables;
    for (int i = 1; i <= 6; ++i) {
        auto c = cableOf(e, "0101", "000" + std::to_string(i), "0001");
        c._XCHFROM = "S" + std::to_string(i);
        for (int h = 0; h < 40 * i; ++h) c._XATRHANDLES.push_back(std::to_string(0x5F0 + h));
        c._XAADDCABLE.push_back({0, "NYM-J", "3x1,5", static_cast<std::int16_t>(i)});
        c._XALINKEDADR = {1.5, std::nullopt, 2.0 * i};
        cables.push_back(c);
    }
    const auto refresh = [&] {
        for (auto& c : cables) ASSERT_TRUE(e->STORECABLE(c));
    };
    refresh();
    const auto dbt = dir_ / "CMDATA.DBT";
    refresh();
    const auto afterOne = sfs::file_size(dbt);
    for (int round = 0; round < 10; ++round) refresh();
    EXPECT_EQ(sfs::file_size(dbt), afterOne) << "unchanged rows took new memo blocks";
    auto rowsNow = table();
    ASSERT_EQ(rowsNow.size(), cables.size());
    for (std::size_t i = 0; i < cables.size(); ++i)
        EXPECT_EQ(rowsNow[i].tr, tamo::common::ARRAY2MEMO(cables[i]._XATRHANDLES)) << i;

    // One raceway more on the third cable: its texts are written, the others stay.
    cables[2]._XATRHANDLES.push_back("7A0");
    refresh();
    EXPECT_GT(sfs::file_size(dbt), afterOne);
    rowsNow = table();
    ASSERT_EQ(rowsNow.size(), cables.size());
    EXPECT_EQ(rowsNow[2].tr, tamo::common::ARRAY2MEMO(cables[2]._XATRHANDLES));
    ASSERT_TRUE(e->SEEKCABLE(cables[2]));
    EXPECT_EQ(e->_XODB->getMemo("ZUSKAB"), "[BEGINCABLE]\r\nNYM-J\r\n3x1,5\r\n3\r\n[END]\r\n");
}

// The cables of the last line read hold the engine: closed, it goes with them.
TEST_F(EngineTest, AClosedEngineIsNotKeptByTheCablesOfItsLastLine) {
    rows({{"IN-0001", "005", "0101", "0001", "0001", "S1", "S2"}});
    std::weak_ptr<OXCM> gone;
    {
        auto list = std::make_shared<drawings::OXDWGS>();
        list->ADDDWG(drawing("IN-0001"));
        auto e = OXCM::INIT({}, list, list->SEEKDWGLOGICAL("IN-0001"),
                            tamo::cables::valinks().openVAS(dir_.string(), true));
        ASSERT_EQ(e->_XSIRC, 0);
        ASSERT_EQ(e->CABLE2ARRAY("005", "0101").size(), 1u);
        gone = e;
        e->DESTROY();
    }
    EXPECT_TRUE(gone.expired());
}
