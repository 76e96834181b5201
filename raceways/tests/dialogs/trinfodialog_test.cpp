// "Trassen-Info": the tabs per raceway class, the lists, the tray and trunk
// pages with their inputs, colours and saved defaults, the list handed to
// the CAD side, and the cross-section drawing.
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTabWidget>
#include <QTextItem>

#include "raceways/tests/routeinfofixture.h"

namespace routeinfo_test {
namespace {

using Strings = std::vector<std::string>;
// Plain RRGGBB values without an alpha byte, matching what textColour() is compared with: blue for
// a reserve of zero or more, red for a negative one.
constexpr unsigned kBlue = 0x0000FF, kRed = 0xFF0000;

// Adds the dialog to the RouteInfo fixture. The tests write a selection and stored defaults first,
// then build the dialog and read the result back through its controls.
class RouteInfoDialog : public RouteInfo {
protected:
    // left and right are the two half widths in metres, so the defaults 0.15 + 0.15 make the 300
    // mm tray that many expected numbers below rest on. The selection has to be written before the
    // constructor runs, because the dialog picks its pages and does its first evaluation while it
    // is built.
    std::unique_ptr<rw::TRINFODIALOG> open(const std::string& type = "7", const std::string& left = "0.15",
                                           const std::string& right = "0.15") {
        selectRoute("2B0", type, left, right);
        return std::make_unique<rw::TRINFODIALOG>(nullptr, false);
    }
    // Internal page names in tab order. The tab control counts its pages from 1, unlike the Qt
    // widget used in captions().
    static Strings pages(rw::TRINFODIALOG& d) {
        auto& tabs = d.get<gui::TabControl>("TABINFO");
        Strings out;
        for (int n = 1; n <= tabs.pageCount(); ++n) out.push_back(tabs.pageName(n));
        return out;
    }
    // Reads the visible titles from the Qt widget behind the tab control, where the index starts
    // at 0. The cast relies on that widget being a QTabWidget.
    static Strings captions(rw::TRINFODIALOG& d) {
        auto* tw = static_cast<QTabWidget*>(d.get<gui::TabControl>("TABINFO").widget());
        Strings out;
        for (int n = 0; n < tw->count(); ++n) out.push_back(tw->tabText(n).toStdString());
        return out;
    }
    // Leaves the dialog shown and the given page selected, so callers use it after their own
    // checks. The directory is created first because QPixmap::save() does not create one and would
    // return false.
    static void savePng(rw::TRINFODIALOG& d, const std::string& page, const std::string& name) {
        const sfs::path png = sfs::path(TAMO_BINARY_DIR) / "gui-png";
        sfs::create_directories(png);
        auto& tabs = d.get<gui::TabControl>("TABINFO");
        tabs.selectPage(page);
        tabs.syncPages();
        d.show();
        EXPECT_TRUE(d.window()->grab().save(QString::fromStdString((png / (name + ".png")).string())));
    }
    // Asks with count() because operator[] on the map would insert the key being looked for and so
    // make the next check find it.
    bool anyPageKey() const {
        for (const char* k : {"TRINFO_GRAPH_LAYER", "TRINFO_GRAPH_SPACED", "TRINFO_GRAPH_SPARE"})
            if (defaults_.values.count(k)) return true;
        return false;
    }
};

// Type 7 brings the tray page and type 21 the trunk page, both under the name GRAPH. Types 31 and
// 99 get no third tab, and then both page pointers are null.
TEST_F(RouteInfoDialog, TabsFollowTheRacewayClass) {
    struct Case {
        std::string type, left, right;
        Strings tabs;
        bool tray, trunk;
    };
    routeCables({{.tr = "2B0"}});
    for (const Case& c : std::vector<Case>{{"7", "0.15", "0.15", {"KUM", "DETAILS", "GRAPH"}, true, false},
                                           {"21", "0.03", "0.03", {"KUM", "DETAILS", "GRAPH"}, false, true},
                                           {"31", "0.01", "0.01", {"KUM", "DETAILS"}, false, false},
                                           {"99", "0.15", "0.15", {"KUM", "DETAILS"}, false, false}}) {
        SCOPED_TRACE(c.type);
        auto d = open(c.type, c.left, c.right);
        // 2 is the state of a dialog that has opened. PBCLOSE() turns it into 0, and a dialog
        // without a selection has -1.
        EXPECT_EQ(d->_XSIRC, 2);
        EXPECT_EQ(d->statusToSend(), "TERMINATE");
        EXPECT_EQ(pages(*d), c.tabs);
        Strings shown = {"Durchmesser, Gewicht, Brandlast", "Kabel-Liste"};
        // The third title is expected exactly where the third page name is, so names and titles
        // cannot drift apart.
        if (c.tabs.size() == 3) shown.push_back("Verlegesystem");
        EXPECT_EQ(captions(*d), shown);
        EXPECT_EQ(d->window()->windowTitle().toStdString(), "Trassen-Info");
        auto& tabs = d->get<gui::TabControl>("TABINFO");
        EXPECT_EQ(tabs.currentPage(), "KUM");
        EXPECT_EQ(d->trayPage() != nullptr, c.tray);
        EXPECT_EQ(d->trunkPage() != nullptr, c.trunk);
        // GRAPH is looked up just for the classes that have it. The check proves that the page
        // attached to the tab is the same object that trayPage() returns.
        if (c.tray) {
            EXPECT_EQ(tabs.attachedPage("GRAPH"), d->trayPage());
        }
        if (c.trunk) {
            EXPECT_EQ(tabs.attachedPage("GRAPH"), d->trunkPage());
        }
        EXPECT_EQ(d->listPage()->list().itemCount(), 1);
        EXPECT_FALSE(d->get<gui::Button>("PBCAD").isVisible());
    }
}

TEST_F(RouteInfoDialog, TheRoutesVariantComesFromItsWidthAndType) {
    struct Case {
        std::string type, left, right;
        int index;
    };
    for (const Case& c : std::vector<Case>{{"7", "0.15", "0.15", 1},
                                           {"7", "0.2", "0.2", 2},
                                           {"7", "0.5", "0.5", 3},
                                           {"7", "0.25", "0.25", 0},
                                           {"21", "0.055", "0.055", 2},
                                           {"99", "0.15", "0.15", 0}}) {
        auto d = open(c.type, c.left, c.right);
        ASSERT_TRUE(d->_XORWVARIANT);
        EXPECT_EQ(d->_XORWVARIANT->_XIINDEX, c.index) << c.type << " " << c.left;
    }
}

TEST_F(RouteInfoDialog, NoCablesEmptyListTotalRowAndNoListForCad) {
    // The cable runs through 2B1 while open() selects 2B0, so the project has cable data but none
    // for this route.
    routeCables({{.tr = "2B1"}});
    auto d = open();
    EXPECT_EQ(d->listPage()->list().itemCount(), 0);
    EXPECT_EQ(column(d->summaryPage()->list(), "KABEL_ART"), (Strings{"Gesamt:"}));
    EXPECT_EQ(column(d->summaryPage()->list(), "KABEL_ANZAHL"), (Strings{"0"}));
    EXPECT_FALSE(d->get<gui::Button>("PBCAD").isEnabled());
    // Nothing lies on the tray: nothing to fill.
    EXPECT_EQ(text(*d->trayPage(), "SLEWIDTH"), "0");
    // With no cable the whole system width is reserve: 300 - 0.
    EXPECT_EQ(text(*d->trayPage(), "SLESPAREMMCALC"), "300");
}

// A missing file differs from a route without cables: here even the total row is absent, though
// the columns are still set up, and no message box appears.
TEST_F(RouteInfoDialog, AProjectWithoutCableTableOrDrawingListShowsEmptyLists) {
    for (const char* missing : {"CMDATA.DBF", "PLAN_LIS.DBF"}) {
        SCOPED_TRACE(missing);
        routeCables({{.tr = "2B0"}});
        sfs::remove(sfs::path(project()) / missing);
        auto d = open();
        EXPECT_EQ(d->listPage()->list().itemCount(), 0);
        EXPECT_EQ(d->summaryPage()->list().itemCount(), 0);
        EXPECT_GT(d->summaryPage()->list().columnCount(), 0);
        EXPECT_TRUE(gui::test::shownBoxes().empty());
        // The tray page is not initialised: "Aktualisieren" cannot evaluate.
        EXPECT_FALSE(d->trayPage()->PBUPDATE());
        EXPECT_EQ(text(*d->trayPage(), "ERRMSG"), "Keine Berechnung möglich.");
        EXPECT_EQ(text(*d->trayPage(), "SLEWIDTH"), "");
        // Prepares the project for the next round, since one of its two files was removed above.
        // The ASSERTs end the test here rather than let the next round run on a half prepared
        // project.
        ASSERT_TRUE(data::CHECKCMDATA(project() + "/CMDATA.DBF"));
        ASSERT_GE(data::CHECKDBFSTRUCTURE(project() + "/CMDATA.DBF", data::layouts::cmdataWanted()), 0);
        drawingList({{"EG01", 1}});
    }
}

// One cable of 25.4 mm, with no stored defaults, so the page starts with one layer, 25 % reserve
// and no spacing.
TEST_F(RouteInfoDialog, TrayPageFirstOpening) {
    routeCables({{.tr = "2B0", .type = "NYY-J", .dim = "5x16"}});
    auto d = open();
    auto& tray = *d->trayPage();
    EXPECT_EQ(text(tray, "SLEWIDTHTRAY"), "300");
    EXPECT_EQ(text(tray, "SLELAYER"), "1");
    EXPECT_EQ(text(tray, "SLESPARE"), "25.0");
    EXPECT_FALSE(tray.get<gui::Button>("CBSPACED").isChecked());
    const Strings results = {text(tray, "SLEWIDTHSPARE"), text(tray, "SLESPAREMM"),     text(tray, "SLESPAREPERCENT"),
                             text(tray, "SLEWIDTH"),      text(tray, "SLESPAREMMCALC"), text(tray, "SLESPARECALC")};
    // Millimetres are cut, not rounded: 25.4 shows as 25, and with 25 % reserve 31.75 shows as 31.
    // The reserves follow from the 300 mm: 300 - 31 = 269 or 89.67 %, and 300 - 25 = 275 or 91.67
    // %.
    EXPECT_EQ(results, (Strings{"31", "269", "89.67", "25", "275", "91.67"}));
    EXPECT_EQ(text(tray, "ERRMSG"), "");
    EXPECT_EQ(column(tray.list(), "KABEL_NR"), (Strings{"1"}));
    EXPECT_EQ(column(tray.list(), "KABEL_DIAMETER"), (Strings{"25.4"}));
    EXPECT_EQ(textColour(tray, "SLESPAREMM"), kBlue);
    EXPECT_EQ(textColour(tray, "ERRMSG"), 0xFFFF00u);
    // The pictures come last because savePng() switches the page.
    savePng(*d, "GRAPH", "TRInfoTray");
    savePng(*d, "KUM", "TRInfoKum");
    savePng(*d, "DETAILS", "TRInfoDetails");
}

TEST_F(RouteInfoDialog, StoredDefaultsPresetTheTrayPage) {
    // Layers and reserve are stored as text, the spacing flag as a number. The reserve is shown as
    // it was stored, "10", not reformatted like the preset "25.0".
    defaults_.values = {
        {"TRINFO_GRAPH_LAYER", Value("2")}, {"TRINFO_GRAPH_SPACED", Value(1.0)}, {"TRINFO_GRAPH_SPARE", Value("10")}};
    routeCables({{.tr = "2B0", .count = 4}});
    auto d = open();
    auto& tray = *d->trayPage();
    EXPECT_EQ(text(tray, "SLELAYER"), "2");
    EXPECT_TRUE(tray.get<gui::Button>("CBSPACED").isChecked());
    EXPECT_EQ(text(tray, "SLESPARE"), "10");
    // 4 cables of 10 mm spaced: 70; two layers: 35, with 10 %: 38.
    EXPECT_EQ(text(tray, "SLEWIDTH"), "35");
    EXPECT_EQ(text(tray, "SLEWIDTHSPARE"), "38");
}

// Values just outside the limits, plus an empty reserve. A refused input must stop both the
// evaluation and the saving, and the earlier results must remain on the page.
TEST_F(RouteInfoDialog, TrayInputsAreRefusedWithTheirMessages) {
    routeCables({{.tr = "2B0"}});
    auto d = open();
    auto& tray = *d->trayPage();
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{{"SLELAYER", "0", "Ungültiger Wert für Lagen (1-10)."},
                                           {"SLELAYER", "11", "Ungültiger Wert für Lagen (1-10)."},
                                           {"SLESPARE", "1000.5", "Ungültiger Wert für Reserve (0.0 - 1000.0)."},
                                           {"SLESPARE", "", "Ungültiger Wert für Reserve (0.0 - 1000.0)."},
                                           {"SLEWIDTHTRAY", "801", "Ungültiger Wert für Breite (1-800)."},
                                           {"SLEWIDTHTRAY", "0", "Ungültiger Wert für Breite (1-800)."}}) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        // The old value is put back at the end of the round so that the next case has a single bad
        // field. Otherwise the message could come from the field before.
        const std::string before = text(tray, c.field);
        set(tray, c.field, c.value);
        EXPECT_FALSE(tray.PBUPDATE());
        EXPECT_EQ(text(tray, "ERRMSG"), c.message);
        EXPECT_EQ(text(tray, "SLEWIDTH"), "10");  // left as it was
        EXPECT_FALSE(tray.SAVESETTINGS());
        set(tray, c.field, before);
    }
    // Looked at after six refused SAVESETTINGS() calls: a failed save must not leave even one of
    // the three keys behind.
    EXPECT_FALSE(anyPageKey());
    // With the fields restored the evaluation succeeds again, which also has to clear the last
    // message.
    EXPECT_TRUE(tray.PBUPDATE());
    EXPECT_EQ(text(tray, "ERRMSG"), "");
}

// The limit of 800 mm applies to input, not to the route's own width. Opening evaluates 1000 mm
// and gives 1000 - 10 = 990, but the update button checks the same number as input and refuses it.
TEST_F(RouteInfoDialog, AOneMetreRouteIsEvaluatedButNotAcceptedAsInput) {
    routeCables({{.tr = "2B0"}});
    auto d = open("7", "0.5", "0.5");
    auto& tray = *d->trayPage();
    EXPECT_EQ(text(tray, "SLEWIDTHTRAY"), "1000");
    EXPECT_EQ(text(tray, "SLESPAREMMCALC"), "990");
    tray.get<gui::Button>("PBUPDATE").notify(gui::Event::Clicked);
    EXPECT_EQ(text(tray, "ERRMSG"), "Ungültiger Wert für Breite (1-800).");
    // Closing works although the page holds a refused width: nothing is stored, and the dialog
    // still ends with 0.
    d->PBCLOSE();
    EXPECT_FALSE(anyPageKey());
    EXPECT_EQ(d->_XSIRC, 0);
    EXPECT_EQ(d->statusToSend(), "TERMINATE");
}

// Two reserves are coloured separately: one against the required width of 95 mm, one against the
// actual 76 mm. At width 50 they are 50 - 95 = -45 and 50 - 76 = -26, so both are red.
TEST_F(RouteInfoDialog, NegativeReservesAreRedUntilTheWidthSuffices) {
    routeCables({{.tr = "2B0", .type = "NYY-J", .dim = "5x16", .count = 3}});
    auto d = open();
    auto& tray = *d->trayPage();
    // 76.2 mm of cables: actual 76, required with 25 % 95.
    set(tray, "SLEWIDTHTRAY", "50");
    ASSERT_TRUE(tray.PBUPDATE());
    EXPECT_EQ(text(tray, "SLESPAREMM"), "-45");
    EXPECT_EQ(text(tray, "SLESPAREMMCALC"), "-26");
    for (const char* f : {"SLESPAREMM", "SLESPAREPERCENT", "SLESPAREMMCALC", "SLESPARECALC"})
        EXPECT_EQ(textColour(tray, f), kRed) << f;
    set(tray, "SLEWIDTHTRAY", "76");
    ASSERT_TRUE(tray.PBUPDATE());
    // Zero counts as enough: at 76 mm the actual reserve is 0 and blue, while the required one is
    // 76 - 95 = -19 and stays red. At 95 mm that one reaches 0 and turns blue too.
    EXPECT_EQ(text(tray, "SLESPAREMMCALC"), "0");
    EXPECT_EQ(textColour(tray, "SLESPAREMMCALC"), kBlue);
    EXPECT_EQ(textColour(tray, "SLESPARECALC"), kBlue);
    EXPECT_EQ(textColour(tray, "SLESPAREMM"), kRed);
    set(tray, "SLEWIDTHTRAY", "95");
    ASSERT_TRUE(tray.PBUPDATE());
    EXPECT_EQ(textColour(tray, "SLESPAREMM"), kBlue);
    EXPECT_EQ(textColour(tray, "SLESPAREPERCENT"), kBlue);
}

// The width field stays empty here. That tells a calculation that did not take place from the "0"
// shown for a route without cables.
TEST_F(RouteInfoDialog, TrayDataFailuresShowTheirMessageWithoutCalculation) {
    routeCables({{.tr = "2B0", .type = "XYZ", .dim = "1x1"}});
    auto d = open();
    EXPECT_EQ(text(*d->trayPage(), "ERRMSG"), "Unvollständige Kabeldaten.Keine Berechnung möglich.");
    EXPECT_EQ(text(*d->trayPage(), "SLEWIDTH"), "");
}

// The blocks share defaults_ and depend on their order: the first must leave no key behind, the
// second writes them, and the trunk page in the third starts from the reserve saved by the second.
TEST_F(RouteInfoDialog, EndSavesThePageSettingsEscapeDoesNot) {
    routeCables({{.tr = "2B0"}});
    {
        auto d = open();
        set(*d->trayPage(), "SLELAYER", "3");
        d->trayPage()->get<gui::Button>("CBSPACED").setChecked(true);
        d->PBCANCEL();
        EXPECT_TRUE(d->cancelled());
        EXPECT_EQ(d->statusToSend(), "TERMINATE");
        // This has to be checked before the next block, which writes these keys.
        EXPECT_FALSE(anyPageKey());
    }
    {
        auto d = open();
        set(*d->trayPage(), "SLELAYER", "3");
        set(*d->trayPage(), "SLESPARE", "12.5");
        d->trayPage()->get<gui::Button>("CBSPACED").setChecked(true);
        // The click takes the path of a real button press, whereas PBCANCEL() above is called
        // directly.
        d->get<gui::Button>("PBCLOSE").notify(gui::Event::Clicked);
        EXPECT_EQ(d->_XSIRC, 0);
        EXPECT_EQ(d->statusToSend(), "TERMINATE");
        EXPECT_EQ(defaults_.values["TRINFO_GRAPH_LAYER"].textOr(""), "3");
        EXPECT_EQ(defaults_.values["TRINFO_GRAPH_SPACED"].numberOr(0), 1.0);
        EXPECT_EQ(defaults_.values["TRINFO_GRAPH_SPARE"].textOr(""), "12.5");
    }
    {
        // The trunk page shares the reserve key.
        auto d = open("21", "0.03", "0.03");
        EXPECT_EQ(text(*d->trunkPage(), "SLESPAREINPUT"), "12.5");
        set(*d->trunkPage(), "SLESPAREINPUT", "30");
        d->PBCLOSE();
        EXPECT_EQ(defaults_.values["TRINFO_GRAPH_SPARE"].textOr(""), "30");
        // A fresh dialog reads the 30 just saved. Its invalid "abc" is refused on closing, so the
        // message appears and the stored 30 survives.
        auto again = open("21", "0.03", "0.03");
        set(*again->trunkPage(), "SLESPAREINPUT", "abc");
        again->PBCLOSE();
        EXPECT_EQ(text(*again->trunkPage(), "ERRMSG"), "Ungültiger Wert für Reserve (0.0 - 1000.0).");
        EXPECT_EQ(defaults_.values["TRINFO_GRAPH_SPARE"].textOr(""), "30");
    }
}

// The trunk page compares fill factors where the tray page compares widths. Its fields are
// recalculated when another size is chosen.
TEST_F(RouteInfoDialog, TrunkPageRecalculatesOnAnotherSize) {
    routeCables({{.tr = "2B0", .count = 3}});
    auto d = open("21", "0.03", "0.03");
    auto& trunk = *d->trunkPage();
    auto& sizes = trunk.get<gui::ComboBox>("CBDIM");
    EXPECT_EQ(sizes.itemCount(), 3);
    EXPECT_EQ(sizes.currentText(), "Kanal 40 x 60");
    // Reads the fields anew at each call, so the same lambda serves before and after the change of
    // size.
    const auto results = [&] {
        return Strings{text(trunk, "SLEFILLFACTTRUNK"),   text(trunk, "SLEFILLFACT"),     text(trunk, "SLESPARE"),
                       text(trunk, "SLESPAREPERCENT"),    text(trunk, "SLEFILLFACTCALC"), text(trunk, "SLESPARECALC"),
                       text(trunk, "SLESPARECALCPERCENT")};
    };
    // Capacity 40; three cables at 10 make 30, and with 25 % reserve 37.5. That leaves 40 - 37.5 =
    // 2.5 or 6.25 % of the capacity, and without the reserve 40 - 30 = 10 or 25 %.
    EXPECT_EQ(results(), (Strings{"40.00", "37.50", "2.50", "6.25", "30.00", "10.00", "25.00"}));
    EXPECT_EQ(textColour(trunk, "SLESPARE"), kBlue);
    sizes.setCurrentItemNo(2);
    // The test hands the selection event to the page itself; this call is what the recalculation
    // is expected from.
    trunk.controlEvent(sizes, gui::Event::SelectionChanged);
    // The cables' side is unchanged, just the capacity falls to 20: 20 - 37.5 = -17.5 or -87.5 %,
    // and 20 - 30 = -10 or -50 %.
    EXPECT_EQ(results(), (Strings{"20.00", "37.50", "-17.50", "-87.50", "30.00", "-10.00", "-50.00"}));
    EXPECT_EQ(textColour(trunk, "SLESPARE"), kRed);
    EXPECT_EQ(textColour(trunk, "SLESPARECALCPERCENT"), kRed);
    // A size without capacity: no evaluation, the results stay.
    sizes.setCurrentItemNo(3);
    trunk.controlEvent(sizes, gui::Event::SelectionChanged);
    EXPECT_EQ(text(trunk, "ERRMSG"), "Ungültige Dimension.Keine Berechnung möglich.");
    EXPECT_EQ(text(trunk, "SLESPARE"), "-17.50");
    savePng(*d, "GRAPH", "TRInfoTrunk");
}

// 55 + 55 mm is the 110 mm size, found at position 2 in the variant test above. The box must open
// on that entry rather than on the first.
TEST_F(RouteInfoDialog, TrunkPagePreselectsTheVariantsPosition) {
    routeCables({{.tr = "2B0"}});
    auto d = open("21", "0.055", "0.055");
    EXPECT_EQ(d->trunkPage()->get<gui::ComboBox>("CBDIM").currentText(), "Kanal 60 x 110");
}

// 1000 mm matches no trunking size, so the first evaluation fails with empty results, and a
// further update fails as well because no valid size is chosen.
TEST_F(RouteInfoDialog, AMissingTrunkingSizeIsAnInvalidDimension) {
    routeCables({{.tr = "2B0"}});
    auto d = open("21", "0.5", "0.5");
    auto& trunk = *d->trunkPage();
    EXPECT_EQ(text(trunk, "ERRMSG"), "Ungültige Dimension.Keine Berechnung möglich.");
    EXPECT_EQ(text(trunk, "SLEFILLFACTCALC"), "");
    EXPECT_FALSE(trunk.PBUPDATE());
}

// The message to the CAD side is a flat list: the kind "TEXT", a "0", then the table line by line
// with caption, separator and rows. The page in front decides which list is sent.
TEST_F(RouteInfoDialog, TheShownListGoesToCadAsATextTable) {
    routeCables({{.knr = "1", .tr = "2B0", .count = 2, .sort = "1"},
                 {.knr = "2", .tr = "2B0", .type = "NYY-J", .dim = "5x16", .sort = "2"}});
    auto d = open();
    d->get<gui::Button>("PBCAD").notify(gui::Event::Clicked);
    const Strings sent = d->resultsToSend();
    // Two leading entries, caption, separator, two rows, second separator and total make 8. ASSERT
    // is needed because the checks below index up to 7.
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(d->statusToSend(), "JOB");
    EXPECT_EQ(sent[0], "TEXT");
    EXPECT_EQ(sent[1], "0");
    // rfind(text, 0) == 0 is a prefix test: it looks at position 0 and nowhere else, so column
    // widths and the rest of the row do not matter.
    EXPECT_EQ(sent[2].rfind("Kabel", 0), 0u) << sent[2];
    EXPECT_EQ(sent[3].find_first_not_of("- "), std::string::npos) << sent[3];
    EXPECT_EQ(sent[4].rfind("NYM-J", 0), 0u) << sent[4];
    EXPECT_EQ(sent[5].rfind("NYY-J", 0), 0u) << sent[5];
    EXPECT_EQ(sent[6], sent[3]);
    EXPECT_EQ(sent[7].rfind("Gesamt:", 0), 0u) << sent[7];
    // The status stays "JOB" until the CAD side has called back; after that the dialog asks to be
    // ended.
    d->PBCADCALLBACK();
    EXPECT_EQ(d->statusToSend(), "TERMINATE");

    // The cable list: the separator goes before its last row.
    auto list = open();
    list->get<gui::TabControl>("TABINFO").selectPage("DETAILS");
    list->PBCAD();
    const Strings rows = list->resultsToSend();
    // One entry fewer than above: two leading entries, caption, separator, first cable, separator,
    // second cable. This list has no total row, so the second separator stands between the two
    // cables.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_NE(rows[4].find("Licht-001"), std::string::npos) << rows[4];
    EXPECT_EQ(rows[5], rows[3]);
}

TEST_F(RouteInfoDialog, TheTrayPageHasNoListForCad) {
    routeCables({{.tr = "2B0"}});
    auto d = open();
    d->get<gui::TabControl>("TABINFO").selectPage("GRAPH");
    // The answer must be queued before PBCAD(), which opens a message box here and needs a reply
    // to go on.
    gui::test::queueAnswer(1);
    d->PBCAD();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(d->statusToSend(), "JOB");
    EXPECT_TRUE(d->resultsToSend().empty());
}

TEST_F(RouteInfoDialog, UsEditionInchesWithoutFireLoad) {
    // The edition flag is set before the dialog is built, since columns, captions and units are
    // laid out from it at opening.
    setup_->_XLUS = true;
    routeCables({{.tr = "2B0", .count = 3}});
    // Widths are the stored numbers: 6 + 6 inches.
    auto d = open("7", "6", "6");
    auto& kum = d->summaryPage()->list();
    // columnNo() gives 0 for a column that does not exist, as columns count from 1. This is how
    // the missing fire load is proved.
    EXPECT_EQ(kum.columnNo("KABEL_KWHJEM"), 0);
    EXPECT_EQ(kum.column(kum.columnNo("KABEL_MM")).caption, "[sq inch]");
    // The same sum stands twice, once in the row of the one cable type and once in the total row.
    EXPECT_EQ(column(kum, "KABEL_MM"), (Strings{"300.000", "300.000"}));
    auto& tray = *d->trayPage();
    EXPECT_EQ(text(tray, "FTWIDTHTRAY"), "Systembreite [inch]:");
    EXPECT_EQ(text(tray, "FTSPAREMMCALC"), "Reserve [inch]:");
    EXPECT_EQ(text(tray, "SLEWIDTHTRAY"), "12");
    // 30 across 12: all in inches with their fractions.
    EXPECT_EQ(text(tray, "SLEWIDTH"), "30.000");
    EXPECT_EQ(text(tray, "SLESPAREMMCALC"), "-18.000");
    EXPECT_EQ(column(tray.list(), "KABEL_DIAMETER"), (Strings{"10.000"}));
    EXPECT_EQ(tray.list().columnNo("KABEL_FILLFACT"), 0);
    setup_->_XLUS = false;
}

// The fill factor column belongs to the tray page's list alone; the cable list must not gain it.
TEST_F(RouteInfoDialog, UkEditionShowsTheFillFactor) {
    setup_->_XLUK = true;
    routeCables({{.tr = "2B0"}});
    auto d = open();
    EXPECT_EQ(column(d->trayPage()->list(), "KABEL_FILLFACT"), (Strings{"10.00"}));
    EXPECT_EQ(d->listPage()->list().columnNo("KABEL_FILLFACT"), 0);
    setup_->_XLUK = false;
}

TEST_F(RouteInfoDialog, ZeroWidthOrCapacityIsNotEvaluated) {
    routeCables({{.tr = "2B0"}});
    // Less than half a millimetre: a system width of 0.
    auto narrow = open("7", "0.0001", "0.0001");
    EXPECT_EQ(text(*narrow->trayPage(), "ERRMSG"), "Ungültige Trassenbreite.Keine Berechnung möglich.");
    EXPECT_EQ(text(*narrow->trayPage(), "SLEWIDTH"), "");
    // No trunking sizes at all.
    sfs::remove(dir_ / "master" / "OXTRUNKING.INI");
    // Files whose names merely begin with OXTRUNKING.INI go as well, so that no companion of the
    // table is left beside it.
    for (const auto& f : sfs::directory_iterator(dir_ / "master"))
        if (f.path().filename().string().rfind("OXTRUNKING.INI", 0) == 0) sfs::remove(f.path());
    auto trunk = open("21", "0.03", "0.03");
    // An empty size box ends in the same message as a size that is not found, and the result
    // fields stay empty.
    EXPECT_EQ(trunk->trunkPage()->get<gui::ComboBox>("CBDIM").itemCount(), 0);
    EXPECT_EQ(text(*trunk->trunkPage(), "ERRMSG"), "Ungültige Dimension.Keine Berechnung möglich.");
    EXPECT_EQ(text(*trunk->trunkPage(), "SLEFILLFACTCALC"), "");
}

// The dialog is built directly because open() would write a selection first. With an empty object
// list it reports -1 and asks to be ended at once.
TEST_F(RouteInfoDialog, NothingSelectedIsNotShown) {
    ASSERT_TRUE(tamo::cadsim::CadSim::writeObjects("OXIDB.IPC", {}));
    rw::TRINFODIALOG d(nullptr, false);
    EXPECT_EQ(d._XSIRC, -1);
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
}

// ---- the cross-section --------------------------------------------------------------------------

struct Drawn {
    // The size matches the 606 x 200 passed to DRAW, so pixel positions can be worked out from the
    // tray's measurements.
    QImage image{606, 200, QImage::Format_RGB32};
    std::vector<std::string> messages;
};

// Paints a tray over a background of an unlikely colour, so that any pixel DRAW leaves untouched
// can be counted afterwards. gap is in metres: 0.01 puts 10 mm between cables.
Drawn drawTray(const rw::TRTRAY& tray, double gap = 0.0) {
    Drawn out;
    out.image.fill(qRgb(1, 2, 3));
    QPainter p(&out.image);
    tray.DRAW(p, 606, 200, 1, gap, [&](const std::string& m) { out.messages.push_back(m); });
    return out;
}

// Counts exact matches in a half-open box, x1 and y1 excluded; the box must lie inside the image.
// The alpha byte is masked out, so antialiased edge pixels are what may be missed, not opaque
// ones.
int countColour(const QImage& img, QRgb colour, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) ++n;
    return n;
}

TEST_F(RouteInfo, CrossSectionStandsTheCablesOnTheFloor) {
    routeCables({{.knr = "1", .tr = "2B0", .type = "NYY-J", .dim = "5x16", .count = 3}});
    rw::OXTRINFO info;
    info.INIT();
    const OXIOBJECT r = route("2B0");
    info.GETDATA(r);
    auto variant = std::make_shared<rw::RWPRODUCTVARIANT>();
    // The height is in millimetres, whereas the route's half widths and the gap are in metres.
    variant->_XFHEIGHT = 60;  // the catalogue's millimetres
    rw::TRTRAY tray;
    tray.INIT(&info, &r, variant);
    const Drawn d = drawTray(tray, 0.01);
    d.image.save(QString::fromStdString((sfs::path(TAMO_BINARY_DIR) / "gui-png" / "TRTrayDraw.png").string()));
    // A single empty message means no error: DRAW reports it first, and an overflow would follow
    // as a second one.
    EXPECT_EQ(d.messages, (Strings{""}));
    // The picture is white but for the outline, label and circles; nothing red.
    EXPECT_EQ(countColour(d.image, qRgb(1, 2, 3), 0, 606, 0, 200), 0);
    EXPECT_EQ(countColour(d.image, qRgb(255, 0, 0), 0, 606, 0, 200), 0);
    // E = 360 logical units over 606 pixels; the tray's left edge at 36, floor at 23 of 120 up.
    const int x0 = 36 * 606 / 360, floorY = static_cast<int>((120.0 - 23) * 200 / 120);
    int dark = 0;
    for (int y = floorY - 40; y < floorY; ++y) dark += qGray(d.image.pixel(x0, y)) < 128;
    EXPECT_GT(dark, 20) << "left side";
    // Three circles of 25 mm with gaps of 10 mm, standing on the floor up to x0 + 95 mm.
    const int end = (36 + 95) * 606 / 360;
    int circles = 0;
    for (int y = floorY - 45; y < floorY - 2; ++y)
        for (int x = x0 + 2; x < end; ++x) circles += qGray(d.image.pixel(x, y)) < 160;
    EXPECT_GT(circles, 100);
    // Nothing beyond the last circle but the label's and the right side's column.
    int beyond = 0;
    // The rows stay within 30 pixels above the floor, far below the label near the tray's top, and
    // the columns end short of the right side. What is dark in this box could only be a cable too
    // many.
    for (int y = floorY - 30; y < floorY - 2; ++y)
        for (int x = end + 4; x < (36 + 300) * 606 / 360 - 4; ++x) beyond += qGray(d.image.pixel(x, y)) < 160;
    EXPECT_EQ(beyond, 0);
}

// What DRAW hands the painter, in pixels of a 606 x 200 area: the texts at
// their points, the circles' boxes and the lines with their pen colour.
class TrDrawRecorder : public QPaintDevice {
public:
    // at is where the text's baseline starts, as Qt hands it over, not the corner of its box.
    struct Text {
        std::string text;
        QPointF at;
    };
    struct Line {
        QLineF line;
        QRgb colour;
    };
    std::vector<Text> texts;
    std::vector<QRectF> circles;
    std::vector<Line> lines;

    // Qt asks for the engine through a const method but wants a pointer it can change, hence the
    // mutable member.
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // QPainter takes the size and resolution of the drawing area from here, so the numbers must
    // match those passed to DRAW.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return 606;
        case PdmHeight: return 200;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this value by the same scale factor to get the pixel ratio, so it comes out
        // as 1. The plain default of 1 would yield a tiny fraction instead.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    // Stores primitives instead of painting them. Claiming all features keeps QPainter from
    // replacing ellipses and lines by emulated paths, which this engine does not record. No
    // transformation is applied here.
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TrDrawRecorder& owner) : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& s) override {
            // Lines arrive without a colour, so the pen is remembered from the last state change.
            // The flag is tested first because the state's pen is meant to be read just when it is
            // marked as changed.
            if (s.state() & DirtyPen) pen_ = s.pen().color().rgb();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& t) override {
            owner_.texts.push_back({t.text().toStdString(), p});
        }
        void drawEllipse(const QRectF& r) override { owner_.circles.push_back(r.normalized()); }
        // Integer lines come here too, since the base class converts them to floating point first;
        // the same holds for ellipses.
        void drawLines(const QLineF* l, int n) override {
            for (int i = 0; i < n; ++i) owner_.lines.push_back({l[i], pen_});
        }
        // Rectangles are dropped on purpose of the counts below: a filled background must not show
        // up among the recorded lines.
        void drawRects(const QRectF*, int) override {}
        Type type() const override { return QPaintEngine::User; }

    private:
        TrDrawRecorder& owner_;
        QRgb pen_ = 0;
    };
    mutable Engine engine_{*this};
};

// Checks the exact geometry that the pixel test above can only estimate, by recording the calls
// instead of their picture.
TEST_F(RouteInfo, CrossSectionLabelsTheTrayAndNumbersItsCables) {
    // 300 x 60 mm, three cables of 25 mm (25.4 cut) with gaps of 10 mm.
    routeCables({{.knr = "1", .tr = "2B0", .type = "NYY-J", .dim = "5x16", .count = 3}});
    rw::OXTRINFO info;
    info.INIT();
    const OXIOBJECT r = route("2B0");
    info.GETDATA(r);
    auto variant = std::make_shared<rw::RWPRODUCTVARIANT>();
    variant->_XFHEIGHT = 60;  // the catalogue's millimetres
    rw::TRTRAY tray;
    tray.INIT(&info, &r, variant);
    ASSERT_EQ(tray._XSIRC, 0) << tray._XCERRMSG;
    TrDrawRecorder rec;
    std::vector<std::string> messages;
    {
        // The inner block ends the painter before the recorder is read.
        QPainter p(&rec);
        tray.DRAW(p, 606, 200, 1, 0.01, [&](const std::string& m) { messages.push_back(m); });
    }
    EXPECT_EQ(messages, (Strings{""}));
    // E = 360 logical millimetres across 606 pixels, 120 up over 200 pixels.
    const auto px = [](double x) { return x * 606 / 360; };
    const auto py = [](double y) { return (120 - y) * 200 / 120; };
    const double x0 = 36, y0 = 23;
    Strings texts;
    for (const auto& t : rec.texts) texts.push_back(t.text);
    // The order matters for the indices below: the label comes first, so the number of circle k is
    // texts[k + 1].
    ASSERT_EQ(texts, (Strings{"300 x 60", "1", "2", "3"}));
    // The label starts 5 mm right of the left side, level with its top.
    EXPECT_NEAR(rec.texts[0].at.x(), px(x0 + 5), 1.0);
    EXPECT_LT(std::abs(rec.texts[0].at.y() - py(y0 + 60)), 20.0);
    // The circles stand on the floor side by side, 10 mm apart; each number sits under its circle.
    ASSERT_EQ(rec.circles.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // A cable takes 25 mm plus the 10 mm gap, so the left edges lie at 36, 71 and 106.
        const double left = x0 + 35.0 * static_cast<double>(k);
        EXPECT_NEAR(rec.circles[k].left(), px(left), 0.01);
        EXPECT_NEAR(rec.circles[k].right(), px(left + 25), 0.01);
        EXPECT_NEAR(rec.circles[k].bottom(), py(y0), 0.01);
        EXPECT_NEAR(rec.circles[k].top(), py(y0 + 25), 0.01);
        // The number starts near the circle's centre; the tolerance of 8 pixels leaves room for
        // the width of the digit, which depends on the font.
        EXPECT_NEAR(rec.texts[k + 1].at.x(), px(left + 12), 8.0);
        EXPECT_GT(rec.texts[k + 1].at.y(), py(y0));
    }
    // The outline: left side, floor and right side, in black; nothing red.
    ASSERT_EQ(rec.lines.size(), 3u);
    for (const auto& l : rec.lines) EXPECT_EQ(l.colour & 0xFFFFFFu, 0u);
    // Recorded in the order left, floor, right: the floor spans 300 mm, which is 505 pixels, and
    // the right side stands at its end.
    EXPECT_NEAR(rec.lines[1].line.x2() - rec.lines[1].line.x1(), px(300) - px(0), 0.01);
    EXPECT_NEAR(rec.lines[2].line.p1().x(), px(x0 + 300), 0.01);
}

// An overflow ends the current cable record but not the drawing: the next record is still tried in
// the space that is left. The comparison allows a cable to end exactly at the edge.
TEST_F(RouteInfo, CrossSectionStopsAtTheEdgeAndCrossesThePictureOut) {
    // Nine cables of 25 mm (25.4 cut), then one of 10 mm, unspaced.
    routeCables(
        {{.knr = "1", .tr = "2B0", .type = "NYY-J", .dim = "5x16", .count = 9}, {.knr = "2", .tr = "2B0", .count = 1}});
    rw::OXTRINFO info;
    info.INIT();
    info.GETDATA(route("2B0"));
    struct Case {
        const char* half;  // each side of the route, metres
        std::size_t circles;
        // Two diagonals per record that overflows, so 4 means both records did.
        int redLines;
    };
    // 190 mm: seven fit (175), the eighth stops the record, the 10 mm cable of the next still fits.
    // 200 mm: eight fill it exactly, which still fits; the ninth and the 10 mm cable do not.
    for (const Case& c : std::vector<Case>{{"0.095", 8, 2}, {"0.1", 8, 4}}) {
        SCOPED_TRACE(c.half);
        const OXIOBJECT r = route("2B0", "7", c.half, c.half);
        rw::TRTRAY tray;
        // No variant is passed: the tray must initialise without one, taking its width from the
        // route.
        tray.INIT(&info, &r, nullptr);
        ASSERT_EQ(tray._XSIRC, 0) << tray._XCERRMSG;
        TrDrawRecorder rec;
        std::vector<std::string> messages;
        {
            QPainter p(&rec);
            tray.DRAW(p, 606, 200, 1, 0.0, [&](const std::string& m) { messages.push_back(m); });
        }
        EXPECT_EQ(rec.circles.size(), c.circles);
        // Numbers run on across records and count drawn cables, so the last one equals the number
        // of circles.
        EXPECT_EQ(rec.texts.back().text, std::to_string(c.circles));
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[0], "");
        EXPECT_EQ(messages.back(), "Maximale Breite überschritten.");
        int red = 0;
        for (const auto& l : rec.lines)
            if ((l.colour & 0xFFFFFFu) == 0xFF0000u) {
                ++red;
                // Corner to corner of the whole picture.
                EXPECT_NEAR(std::abs(l.line.dx()), 606, 0.01);
                EXPECT_NEAR(std::abs(l.line.dy()), 200, 0.01);
            }
        EXPECT_EQ(red, c.redLines);
    }
}

// A tray of a millimetre and a half spans one logical unit of the picture:
// it is still drawn, and the cable that does not fit is reported.
TEST_F(RouteInfo, TheNarrowestTrayIsStillDrawnAndItsOverflowReported) {
    routeCables({{.knr = "1", .tr = "2B0", .type = "NYY-J", .dim = "5x16", .count = 1}});
    rw::OXTRINFO info;
    info.INIT();
    info.GETDATA(route("2B0"));
    // The cables were fetched for the route of normal width; this second object with the same name
    // supplies the width, 0.75 + 0.75 mm.
    const OXIOBJECT r = route("2B0", "7", "0.00075", "0.00075");
    rw::TRTRAY tray;
    tray.INIT(&info, &r, nullptr);
    ASSERT_EQ(tray._XSIRC, 0) << tray._XCERRMSG;
    const Drawn d = drawTray(tray);
    EXPECT_EQ(d.messages, (Strings{"", "Maximale Breite überschritten."}));
    EXPECT_EQ(countColour(d.image, qRgb(1, 2, 3), 0, 606, 0, 200), 0) << "the picture was not painted";
}

// Twenty cables of 25 mm need 500 mm and the tray has 200. Eight fit; the ninth ends the record.
TEST_F(RouteInfo, CrossSectionOverflowIsCrossedOut) {
    routeCables({{.knr = "1", .tr = "2B0", .type = "NYY-J", .dim = "5x16", .count = 20}});
    rw::OXTRINFO info;
    info.INIT();
    const OXIOBJECT r = route("2B0", "7", "0.1", "0.1");
    info.GETDATA(r);
    auto variant = std::make_shared<rw::RWPRODUCTVARIANT>();
    variant->_XFHEIGHT = 60;  // the catalogue's millimetres
    rw::TRTRAY tray;
    tray.INIT(&info, &r, variant);
    const Drawn d = drawTray(tray);
    d.image.save(QString::fromStdString((sfs::path(TAMO_BINARY_DIR) / "gui-png" / "TRTrayOverflow.png").string()));
    // One empty message and one overflow: the twelve cables after the ninth belong to the same
    // record and are not reported again.
    ASSERT_EQ(d.messages.size(), 2u);
    EXPECT_EQ(d.messages[1], "Maximale Breite überschritten.");
    // The diagonals cross in the middle of the picture.
    int red = 0;
    // A box of 10 x 10 pixels around the centre at 303, 100. The colour limits are loose so that
    // blended edge pixels of the red lines count as well.
    for (int y = 95; y < 105; ++y)
        for (int x = 298; x < 308; ++x) {
            const QRgb p = d.image.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 120;
        }
    EXPECT_GT(red, 0);
}

}  // namespace
}  // namespace routeinfo_test
