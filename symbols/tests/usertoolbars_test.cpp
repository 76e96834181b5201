// User toolboxes in "TB.INI", the IFC class list and the part families.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/values/oyinifile.h"
#include "common/tests/iconfixtures.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/profile/profile.h"
#include "symbols/oxifcclasses.h"
#include "symbols/oxparts.h"
#include "symbols/oxslsyms.h"
#include "symbols/oxtoolbar.h"
#include "symbols/tests/symfixture.h"
#include "testsupport/testsupport.h"

namespace tamo::symbols::testing {

namespace {

// Offers three known symbols and a folder for TB.INI. Tests write the file as text or save it from
// one list, then check the keys or read it with another list.
class UserToolbarTest : public SymbolTest {
protected:
    void SetUp() override {
        SymbolTest::SetUp();
        makeTable({{"00201010001", "Schalter", "SW1", ""},
                   {"00201010002", "Leuchte", "LAMP1", ""},
                   {"00201010003", "Dose", "OUT1", ""}});
        syms_ = open();
        std::filesystem::create_directories(settings_.symbols + "/002");
    }
    std::string tbFile() const { return settings_.symbols + "/002/TB.INI"; }
    void write(const std::string& text) { testsupport::writeAll(tbFile(), text); }
    std::string key(const std::string& section, const std::string& k) {
        return profile::getString(tbFile(), section, k, "<none>");
    }
    // Hands out a raw pointer to syms_, so the list must not outlive the fixture's symbols. The
    // new list is empty until READFROMINIFILE or ADDTB fills it, and station gives the key prefix,
    // as in "WS1_Visible".
    OXTOOLBARS toolbars(const std::string& station = "WS1") { return OXTOOLBARS("002", station, syms_.get()); }
    // Keeps the bitmap conversion out of tests that are not about it.
    void touchBitmaps() {
        for (const char* name : {"SW1", "LAMP1", "OUT1"}) touch("002", std::string(name) + "_35.BMP");
    }

    std::unique_ptr<OXSLSYMS> syms_;
};

std::vector<std::string> toolbarOzs(const OXTOOLBAR& tb) {
    std::vector<std::string> out;
    for (const auto& s : tb._XASYMS) out.push_back(s->_XCOZ);
    return out;
}

}  // namespace

// A deleted toolbox keeps its place in the array and its number: three are read, the next free
// number is 4, yet the list view gets two rows. Row and array index differ from then on, so row 2
// belongs to _XATOOLBARS[2].
TEST_F(UserToolbarTest, DeletedToolboxIsReadButNotListed) {
    write(
        "[ToolBars]\r\nHowMany=3\r\n[ToolBar_1]\r\nDescr=Eins\r\n[ToolBar_2]\r\nDescr=Zwei\r\nDeleted=1\r\n"
        "[ToolBar_3]\r\nDescr=Drei\r\nWS1_Visible=1\r\n");
    auto tbs = toolbars();
    ASSERT_TRUE(tbs.READFROMINIFILE());
    ASSERT_EQ(tbs.IHOWMANY(), 3);
    EXPECT_TRUE(tbs._XATOOLBARS[1]->_XLDELETED);
    EXPECT_EQ(tbs.GETNEXTTBID(), 4);
    gui::Dialog dlg(nullptr, "GUITESTWIN");
    auto& lv = dlg.get<gui::ListView>("LVITEMS");
    tbs.SETUPLV(lv);
    ASSERT_EQ(lv.columnCount(), 2);
    EXPECT_EQ(lv.column(1).name, kToolbarDescrColumn);
    EXPECT_EQ(lv.column(2).name, kToolbarIdColumn);
    EXPECT_EQ(lv.column(2).alignment, 1);
    ASSERT_TRUE(tbs.TBS2LV(lv));
    ASSERT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.text(1, kToolbarDescrColumn), "Eins");
    EXPECT_EQ(lv.text(2, kToolbarIdColumn), "00200003");
    // State image 1 stands for hidden and 2 for visible on this station: only "Drei" has
    // WS1_Visible=1.
    EXPECT_EQ(lv.itemRef(1)->stateImage, 1);
    EXPECT_EQ(lv.itemRef(2)->stateImage, 2);
    EXPECT_EQ(lv.currentItemNo(), 1);
    const auto* value = lv.itemRef(2)->columnValue(kToolbarIdColumn);
    ASSERT_TRUE(value);
    EXPECT_EQ(std::any_cast<OXTOOLBARPTR>(*value), tbs._XATOOLBARS[2]);
}

TEST_F(UserToolbarTest, ListPositionPicksTheCurrentItem) {
    auto tbs = toolbars();
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(tbs.ADDTB(std::make_shared<OXTOOLBAR>(i, "T" + std::to_string(i))));
    gui::Dialog dlg(nullptr, "GUITESTWIN");
    auto& lv = dlg.get<gui::ListView>("LVITEMS");
    tbs.SETUPLV(lv);
    // Positions count from 1. One outside the two toolboxes, 0 or 3, leaves no row current but is
    // no failure.
    const struct { int position, current; } cases[] = {{1, 1}, {2, 2}, {3, 0}, {0, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(tbs.TBS2LV(lv, c.position));
        EXPECT_EQ(lv.currentItemNo(), c.current) << c.position;
    }
}

// The limit of 14 counts places, not different symbols, so one symbol can fill them all. The
// fifteenth is refused without changing the count.
TEST_F(UserToolbarTest, FifteenthSymbolIsRefused) {
    OXTOOLBAR tb(1, "Voll");
    auto sym = syms_->GETSYM("00201010001");
    for (int i = 0; i < OXTOOLBAR::KMAXSYMS; ++i) EXPECT_TRUE(tb.ADDSYM(sym));
    EXPECT_FALSE(tb.ADDSYM(syms_->GETSYM("00201010002")));
    EXPECT_EQ(tb.IHOWMANY(), 14);
    EXPECT_EQ(tb.GETSYMBYINDEX(14), sym);
    EXPECT_TRUE(tb.CHANGESYM(3, syms_->GETSYM("00201010003")));
    EXPECT_EQ(tb.GETSYMBYINDEX(3)->_XCOZ, "00201010003");
    EXPECT_EQ(tb.GETSYMBYINDEX(2), sym);
    EXPECT_TRUE(tb.DELSYM());
    EXPECT_EQ(tb.IHOWMANY(), 13);
}

// A save does not clear the keys of removed symbols, so Sym_5_OZ stays in the file. The count in
// Syms alone ends the toolbox: five symbols less two calls of DELSYM, which takes the last one,
// gives 3.
TEST_F(UserToolbarTest, ShorterToolboxReadsBackShorter) {
    touchBitmaps();
    auto tbs = toolbars();
    auto tb = std::make_shared<OXTOOLBAR>(1, "Steckdosen");
    for (const char* oz : {"00201010001", "00201010002", "00201010003", "00201010001", "00201010002"})
        ASSERT_TRUE(tb->ADDSYM(syms_->GETSYM(oz)));
    ASSERT_TRUE(tbs.ADDTB(tb));
    ASSERT_TRUE(tbs.SAVE2INIFILE(nullptr));
    EXPECT_TRUE(tb->DELSYM());
    EXPECT_TRUE(tb->DELSYM());
    ASSERT_TRUE(tbs.SAVE2INIFILE(nullptr));
    EXPECT_EQ(key("Toolbar_1", "Syms"), "3");
    EXPECT_EQ(key("Toolbar_1", "Sym_5_OZ"), "00201010002");  // left as it was
    auto back = toolbars();
    ASSERT_TRUE(back.READFROMINIFILE());
    ASSERT_EQ(back.IHOWMANY(), 1);
    EXPECT_EQ(toolbarOzs(*back._XATOOLBARS[0]),
              (std::vector<std::string>{"00201010001", "00201010002", "00201010003"}));
}

TEST_F(UserToolbarTest, SaveWritesTheToolboxKeys) {
    touchBitmaps();
    auto tbs = toolbars();
    for (int i = 1; i <= 12; ++i) ASSERT_TRUE(tbs.ADDTB(std::make_shared<OXTOOLBAR>(i, "T" + std::to_string(i))));
    auto& twelfth = *tbs._XATOOLBARS[11];
    twelfth._XLVISIBLE = true;
    ASSERT_TRUE(twelfth.ADDSYM(syms_->GETSYM("00201010002")));
    ASSERT_TRUE(tbs.SAVE2INIFILE(nullptr));
    // Section lookup ignores case, so only the raw text can show which spelling was written.
    const std::string text = testsupport::readAll(tbFile());
    EXPECT_NE(text.find("[Toolbar_12]"), std::string::npos);  // the writer's spelling
    // The bitmap path is relative and starts with the symbol folder. A flag that is off is written
    // as "0" rather than left out, as the last row shows for toolbox 1.
    const struct {
        const char *section, *key, *value;
    } cases[] = {{"ToolBars", "HowMany", "12"},
                 {"Toolbar_12", "ID", "00200012"},
                 {"Toolbar_12", "Descr", "T12"},
                 {"Toolbar_12", "WS1_Visible", "1"},
                 {"Toolbar_12", "Deleted", "0"},
                 {"Toolbar_12", "Syms", "1"},
                 {"Toolbar_12", "Sym_1_OZ", "00201010002"},
                 {"Toolbar_12", "Sym_1_DESCR", "Leuchte"},
                 {"Toolbar_12", "Sym_1_BMP", "002\\LAMP1_35.BMP"},
                 {"Toolbar_1", "WS1_Visible", "0"}};
    for (const auto& c : cases) EXPECT_EQ(key(c.section, c.key), c.value) << c.section << " " << c.key;
}

// Visibility is kept per station under its own key in one shared section. A save from WS2 must
// leave WS1_Visible alone, or the other station would lose its setting.
TEST_F(UserToolbarTest, OtherStationsVisibilitySurvives) {
    write("[ToolBars]\r\nHowMany=1\r\n[ToolBar_1]\r\nDescr=Eins\r\nWS1_Visible=1\r\nWS2_Visible=0\r\n");
    auto ws2 = toolbars("WS2");
    ASSERT_TRUE(ws2.READFROMINIFILE());
    EXPECT_FALSE(ws2._XATOOLBARS[0]->_XLVISIBLE);
    ws2._XATOOLBARS[0]->_XLVISIBLE = true;
    ASSERT_TRUE(ws2.SAVE2INIFILE(nullptr));
    EXPECT_EQ(key("Toolbar_1", "WS1_Visible"), "1");
    EXPECT_EQ(key("Toolbar_1", "WS2_Visible"), "1");
    auto ws1 = toolbars("WS1");
    ASSERT_TRUE(ws1.READFROMINIFILE());
    EXPECT_TRUE(ws1._XATOOLBARS[0]->_XLVISIBLE);
}

// Syms counts the entries in the file, not those that survive: of three, the second is unknown to
// syms_, and the third takes place 2 without a gap.
TEST_F(UserToolbarTest, UnknownSymbolIsDroppedAndTheNextMovesUp) {
    write(
        "[ToolBars]\r\nHowMany=1\r\n[Toolbar_1]\r\nSyms=3\r\nSym_1_OZ=00201010001\r\n"
        "Sym_2_OZ=00299999999\r\nSym_3_OZ=00201010003\r\n");
    auto tbs = toolbars();
    ASSERT_TRUE(tbs.READFROMINIFILE());
    EXPECT_EQ(toolbarOzs(*tbs._XATOOLBARS[0]), (std::vector<std::string>{"00201010001", "00201010003"}));
}

// No file is a valid start: the read succeeds, finds nothing, and the first number is 1. A toolbox
// that HowMany counts but that has no section is still created, hidden, not deleted and without
// symbols.
TEST_F(UserToolbarTest, MissingFileOrSectionReadsEmpty) {
    auto none = toolbars();
    ASSERT_TRUE(none.READFROMINIFILE());
    EXPECT_EQ(none.IHOWMANY(), 0);
    EXPECT_EQ(none.GETNEXTTBID(), 1);
    write("[ToolBars]\r\nHowMany=1\r\n");
    auto bare = toolbars();
    ASSERT_TRUE(bare.READFROMINIFILE());
    ASSERT_EQ(bare.IHOWMANY(), 1);
    const OXTOOLBAR& tb = *bare._XATOOLBARS[0];
    EXPECT_EQ(tb._XCDESCR, "");
    EXPECT_FALSE(tb._XLVISIBLE);
    EXPECT_FALSE(tb._XLDELETED);
    EXPECT_EQ(tb.IHOWMANY(), 0);
}

// Both counts may exceed what the file holds, and reading must stay bounded by the file. It has
// five lines here, so five is an ample upper limit for toolboxes, and the one symbol present is
// still found.
TEST_F(UserToolbarTest, HugeCountsReadOnlyWhatTheFileHolds) {
    write("[ToolBars]\r\nHowMany=2000000000\r\n[ToolBar_1]\r\nSyms=2000000000\r\nSym_1_OZ=00201010001\r\n");
    auto tbs = toolbars();
    ASSERT_TRUE(tbs.READFROMINIFILE());
    EXPECT_LE(tbs.IHOWMANY(), 5);
    ASSERT_GE(tbs.IHOWMANY(), 1);
    EXPECT_EQ(toolbarOzs(*tbs._XATOOLBARS[0]), std::vector<std::string>{"00201010001"});
}

// LAMP1 has a slide but no small bitmap, so the save makes both sizes from it: 40 x 40 for _40 and
// 32 x 32 for _35, whose suffix is not its size in pixels. SW1 already has its _35 file and gets
// nothing new.
TEST_F(UserToolbarTest, MissingSmallBitmapIsRenderedFromTheSlide) {
    iconfix::writeSlide(settings_.symbols + "/002/LAMP1.SLD", {{0, 0, 100, 0}, {100, 0, 100, 100}, {0, 0, 100, 100}});
    touch("002", "SW1_35.BMP");
    auto tbs = toolbars();
    auto tb = std::make_shared<OXTOOLBAR>(1, "Licht");
    ASSERT_TRUE(tb->ADDSYM(syms_->GETSYM("00201010001")));
    ASSERT_TRUE(tb->ADDSYM(syms_->GETSYM("00201010002")));
    ASSERT_TRUE(tbs.ADDTB(tb));
    ASSERT_TRUE(tbs.SAVE2INIFILE(nullptr));
    const QImage big(QString::fromStdString(settings_.symbols + "/002/LAMP1_40.BMP"));
    const QImage small(QString::fromStdString(settings_.symbols + "/002/LAMP1_35.BMP"));
    EXPECT_EQ(big.size(), QSize(40, 40));
    EXPECT_EQ(small.size(), QSize(32, 32));
    EXPECT_FALSE(exists("002", "SW1_40.BMP"));  // had its bitmap: left alone
}

TEST_F(UserToolbarTest, UnwritableFileIsReportedAsFailure) {
    std::filesystem::create_directories(tbFile());  // a folder where the file goes
    auto tbs = toolbars();
    ASSERT_TRUE(tbs.ADDTB(std::make_shared<OXTOOLBAR>(1, "Eins")));
    EXPECT_FALSE(tbs.SAVE2INIFILE(nullptr));
}

// The IFC classes and part families of the master data.
class IfcPartListTest : public SymbolTest {
protected:
    std::string ifcFile() const { return settings_.master + "/OXIFC.INI"; }
    std::string partsFile() const { return settings_.master + "/OXPARTS.INI"; }
    // Numbers the keys from 1 and writes HowMany to match: the second pair becomes Family_2 and
    // Part_2. Tests for missing keys or wrong counts write their text themselves.
    void parts(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string text = "[Parts]\r\nHowMany=" + std::to_string(entries.size()) + "\r\n";
        for (std::size_t i = 0; i < entries.size(); ++i)
            text += "Family_" + std::to_string(i + 1) + "=" + entries[i].first + "\r\nPart_" + std::to_string(i + 1) +
                    "=" + entries[i].second + "\r\n";
        testsupport::writeAll(partsFile(), text);
    }
    static std::vector<std::string> families(const OXPARTS& p) {
        std::vector<std::string> out;
        for (const auto& f : p._XAFAMILIES) out.push_back(f.first);
        return out;
    }
};

// HowMany decides how many classes there are, so the missing CLASS2 becomes an empty class with ID
// 2. Looking it up gives empty texts; the defaults come only for positions outside the list, here
// 0 and 3.
TEST_F(IfcPartListTest, MissingClassKeysGiveEmptyClasses) {
    testsupport::writeAll(ifcFile(), "[CLASSES]\r\nHowMany=2\r\nCLASS1=IfcLamp\r\nCLASS1_DGCatalogType=Lighting\r\n");
    OXIFCCLASSES list;
    ASSERT_EQ(list._XACLASSES.size(), 2u);
    EXPECT_EQ(list._XACLASSES[1]._XIID, 2);
    const struct {
        int position;
        const char *tag, *type;
    } cases[] = {{1, "IfcLamp", "Lighting"},
                 {2, "", ""},
                 {3, "IfcDistributionElement", "Electrical"},
                 {0, "IfcDistributionElement", "Electrical"}};
    for (const auto& c : cases) {
        EXPECT_EQ(list.GETTAGBYINDEX(c.position), c.tag) << c.position;
        EXPECT_EQ(list.GETDGCATALOGTYPEBYINDEX(c.position), c.type) << c.position;
    }
}

TEST_F(IfcPartListTest, WithoutClassesTheDefaultClassStands) {
    // The empty text stands for no file at all, because nothing is written in that round. The
    // second round has a file with a negative count; both must end with just the default class
    // under ID 1.
    for (const char* text : {"", "[CLASSES]\r\nHowMany=-3\r\n"}) {
        if (*text) testsupport::writeAll(ifcFile(), text);
        OXIFCCLASSES list;
        ASSERT_EQ(list._XACLASSES.size(), 1u) << text;
        EXPECT_EQ(list._XACLASSES[0]._XCTAG, OXIFCCLASSES::KTAGDEFAULT);
        EXPECT_EQ(list._XACLASSES[0]._XCDGCATALOGTYPE, OXIFCCLASSES::KDGCATALOGTYPEDEFAULT);
        EXPECT_EQ(list._XACLASSES[0]._XIID, 1);
    }
}

// The bounds follow the lines written: three for the classes, and four for the parts plus the
// built-in none entry. The real part must still be found behind "<ohne>", at position 2.
TEST_F(IfcPartListTest, HugeCountsReadOnlyWhatTheFileHolds) {
    testsupport::writeAll(ifcFile(), "[CLASSES]\r\nHowMany=2000000000\r\nCLASS1=IfcLamp\r\n");
    EXPECT_LE(OXIFCCLASSES()._XACLASSES.size(), 3u);
    testsupport::writeAll(partsFile(), "[Parts]\r\nHowMany=2000000000\r\nFamily_1=Lampen\r\nPart_1=L1\r\n");
    OXPARTS p;
    std::size_t entries = 0;
    for (const auto& f : p._XAFAMILIES) entries += f.second.size();
    EXPECT_LE(entries, 5u);
    EXPECT_EQ(p.partsOf(2).front(), "L1");
}

// A second fill must not add the classes again: two items, not four, and the first stays current.
TEST_F(IfcPartListTest, ClassesFillTheListOnce) {
    testsupport::writeAll(ifcFile(), "[CLASSES]\r\nHowMany=2\r\nCLASS1=IfcLamp\r\nCLASS2=IfcOutlet\r\n");
    OXIFCCLASSES list;
    gui::Dialog dlg(nullptr, "GUITESTWIN");
    auto& cb = dlg.get<gui::ComboBox>("CBFREE");
    list.CLASSES2LB(cb);
    list.CLASSES2LB(cb);
    ASSERT_EQ(cb.itemCount(), 2);
    EXPECT_EQ(cb.itemText(2), "IfcOutlet");
    EXPECT_EQ(cb.currentItemNo(), 1);
}

// Families keep the order of first appearance after the built-in one, and case matters: L1 and L2
// meet under "Lampen" while "lampen" stands alone. An empty name is a family too, here position 5;
// position 6 lies past the end and gives no parts.
TEST_F(IfcPartListTest, EntriesGroupByExactFamilyName) {
    parts({{"Lampen", "L1"}, {"Schalter", "S1"}, {"Lampen", "L2"}, {"lampen", "l3"}, {"", "X"}});
    OXPARTS p;
    EXPECT_EQ(families(p), (std::vector<std::string>{"<ohne>", "Lampen", "Schalter", "lampen", ""}));
    EXPECT_EQ(p.partsOf(1), std::vector<std::string>{"<ohne>"});
    EXPECT_EQ(p.partsOf(2), (std::vector<std::string>{"L1", "L2"}));
    EXPECT_EQ(p.partsOf(3), std::vector<std::string>{"S1"});
    EXPECT_EQ(p.partsOf(5), std::vector<std::string>{"X"});
    EXPECT_TRUE(p.partsOf(6).empty());
}

// No second "<ohne>" family appears: its entries are appended behind the built-in part.
TEST_F(IfcPartListTest, AnEntryOfTheNoneFamilyJoinsTheFirst) {
    parts({{"<ohne>", "N1"}, {"Lampen", "L1"}});
    OXPARTS p;
    EXPECT_EQ(families(p), (std::vector<std::string>{"<ohne>", "Lampen"}));
    EXPECT_EQ(p.partsOf(1), (std::vector<std::string>{"<ohne>", "N1"}));
}

TEST_F(IfcPartListTest, MissingPartKeysGiveEmptyEntries) {
    testsupport::writeAll(partsFile(), "[Parts]\r\nHowMany=2\r\nFamily_1=Lampen\r\nPart_1=L1\r\n");
    OXPARTS p;
    EXPECT_EQ(families(p), (std::vector<std::string>{"<ohne>", "Lampen", ""}));
    EXPECT_EQ(p.partsOf(3), std::vector<std::string>{""});
}

// Unlike the class list, this one grows with each fill: two families added twice make four items,
// and item 4 is "Lampen" again.
TEST_F(IfcPartListTest, FamiliesFillTheListEachTime) {
    parts({{"Lampen", "L1"}});
    OXPARTS p;
    gui::Dialog dlg(nullptr, "GUITESTWIN");
    auto& cb = dlg.get<gui::ComboBox>("CBFREE");
    p.FAMILIES2LB(cb);
    p.FAMILIES2LB(cb);
    ASSERT_EQ(cb.itemCount(), 4);
    EXPECT_EQ(cb.itemText(4), "Lampen");
    EXPECT_EQ(cb.currentItemNo(), 1);
}

// The constructor writes the file when it is absent, with HowMany=0, so merely creating an OXPARTS
// changes the master data folder.
TEST_F(IfcPartListTest, MissingPartFileIsCreatedWithNoEntries) {
    OXPARTS p;
    EXPECT_EQ(families(p), std::vector<std::string>{"<ohne>"});
    EXPECT_EQ(profile::getString(partsFile(), "Parts", "HowMany", "<none>"), "0");
}

}  // namespace tamo::symbols::testing
