// The ZVEH catalogue dialog (openings, lists, OK, the three searches) on a
// small catalogue and material catalogue, and the catalogue's option dialog:
// the shown options, the bounds of the three numbers and what OK and
// "Abbruch" store.
#include "tender/textsources/zvehdialogs.h"

#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/value.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"
#include "tender/tests/zveh_testenv.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;

namespace {

// ---- catalogue dialog

class ZvehCatalogueDialog : public tender_test::TenderEnv {
protected:
    // Source, search text and the permission for material are kept outside the dialog objects and
    // outlive them. They are set here and again in TearDown, so that a test depends neither on its
    // predecessor nor on the order of the run.
    void SetUp() override {
        TenderEnv::SetUp();
        gui::ensureApplication();
        ZVEHDIALOG::setRememberedSource(ZVEHDIALOG::kSourceZveh);
        ZVEHDIALOG::setRememberedSeekText("");
        setZvehAllowStammpos(true);
        const std::string zveh = (master / "ZVEH2.DBF").string();
        {
            // The block ends the life of t before the same file is opened shared below.
            dbf::Table t;
            ASSERT_TRUE(t.create(zveh, {{"CODE", 'C', 8, 0}, {"FELD", 'C', 45, 0}, {"KURZTEXT", 'C', 40, 0}}));
            // One item of the catalogue spans several records with the same CODE. The first letter
            // of FELD tells what a record is: "P" carries time and price, "T" a line of long text.
            // An ASSERT that fails here leaves the lambda, not SetUp.
            auto rec = [&t](const std::string& code, const std::string& feld, const std::string& kurz) {
                ASSERT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("CODE", code));
                EXPECT_TRUE(t.putString("FELD", feld));
                EXPECT_TRUE(t.putString("KURZTEXT", kurz));
            };
            // The digits after the code read as 0001250 and 00012345 with two decimals each, which
            // is the time 12.50 and the price 123.45 that ItemTextsAndOk expects.
            rec("01.01001",
                "P01.01001 0001250000123"
                "45",
                "Mantelleitung 3x1,5");
            rec("01.01001", "Tverlegt auf Putz", "");
            // A record with another letter between two "T" records: its text must not appear, and
            // it must not cut off the line that follows it.
            rec("01.01001", "Xnicht gezeigt", "");
            rec("01.01001", "Tmit Schellen", "");
            rec("01.01002",
                "P01.01002 0000300000010"
                "00",
                "Mantelleitung 5x1,5");
            rec("01.02001",
                "P01.02001 0001000000020"
                "00",
                "Erdkabel NYY");
            rec("02.01001",
                "P02.01001 0000500000005"
                "00",
                "Wippschalter");
        }
        ASSERT_TRUE(app::OPENDBSHARED(zveh, {{(master / "ZVEH2.NTX").string(), "CODE"}}, false, zvehDb));
        const std::string mat = (master / "OXMAT.DBF").string();
        // A material code is stored without separators: 01024711 is group 0102 and number 4711.
        // The dialog lists it as 4711 and takes and returns it as E0102.4711.
        zveh_test::writeMaterialTable(
            mat, {{"01024711", "m", "Mantel", "leitung", "Lang und breit"}, {"0102K1", "St", "Kasten", "", ""}});
        ASSERT_TRUE(app::OPENDBSHARED(mat, {{(master / "OXMAT.NTX").string(), "MATCODE"}}, false, matDb));
        // A series has a name, a key and its subgroups, each with the first and last code it
        // covers. "Leer" covers 01.03001 to 01.03999, where the table has no record, and serves as
        // the empty subgroup.
        zvehGroups = {{"Leitungen und Kabel",
                       "01  ",
                       {{"Mantelleitung", "01.01001", "01.01999"},
                        {"Erdkabel", "01.02001", "01.02999"},
                        {"Leer", "01.03001", "01.03999"}}},
                      {"Schalter", "02  ", {{"Wippschalter", "02.01001", "02.01999"}}}};
        // For material, both ends of the range are the same group key, filled with blanks to eight
        // characters.
        matGroups = {{"Kabel", "01  ", {{"Kabel NYM", "0102    ", "0102    "}}}};
    }
    void TearDown() override {
        setZvehAllowStammpos(true);
        ZVEHDIALOG::setRememberedSource(ZVEHDIALOG::kSourceZveh);
        ZVEHDIALOG::setRememberedSeekText("");
        // Both tables lie in the environment's directory, so they are released before the base
        // class takes that environment down.
        zvehDb.reset();
        matDb.reset();
        gt::reset();
        TenderEnv::TearDown();
    }
    static std::string zvehSel(ZVEHDIALOG& d, const char* lb) {
        const auto& l = d.get<gui::ListBox>(lb);
        return l.currentItemNo() > 0 ? l.itemText(l.currentItemNo()) : "<none>";
    }
    static void zvehSelect(ZVEHDIALOG& d, const char* lb, int no) {
        d.get<gui::ListBox>(lb).setCurrentItemNo(no);
        // The handler is called with the name of the list after the entry is set, because it
        // refills the dependent lists from the current entry.
        d.LISTBOXSELECT(lb);
    }
    // Starts a search with the mode and text given. To continue one, the tests call PBSEEK alone;
    // to begin again after a search, they call MODESEEK(false) first.
    static void zvehSeek(ZVEHDIALOG& d, int mode, const std::string& text) {
        auto& cb = d.get<gui::ComboBox>("CBSEEK");
        cb.selectValue(std::to_string(mode));
        d.control("SLESEEK")->setCaption(text);
        d.PBSEEK();
    }
    app::OXDBSERVERPTR zvehDb, matDb;
    ZVEHGROUPLIST zvehGroups, matGroups;
};

TEST_F(ZvehCatalogueDialog, Openings) {
    // A row gives the call and the expected state. Source 2 is the catalogue and 4 the material.
    // The remembered source counts for an empty code; otherwise the code decides, so 01.02001
    // opens the catalogue although material was remembered. If the source wanted is not available,
    // the other one is used: without a catalogue X0102.K1 opens on material, and without material
    // groups a remembered 4 turns into 2.
    struct Case {
        const char* what;
        std::string code;
        int remembered;
        bool allowMaterial, catalogue, materialGroups;
        int source;
        const char *series, *subgroup, *item;
        bool zvehOn, materialOn, editOn, zvehControls;
    } cases[] = {
        {"empty code, remembered catalogue", "", 2, true, true, true, 2, "Leitungen und Kabel", "Mantelleitung",
         "01.01001\t\tMantelleitung 3x1,5", true, true, false, true},
        {"empty code, remembered material", "", 4, true, true, true, 4, "Kabel", "Kabel NYM", "4711\tMantel leitung",
         true, true, true, false},
        {"existing catalogue code", "01.02001", 4, true, true, true, 2, "Leitungen und Kabel", "Erdkabel",
         "01.02001\t\tErdkabel NYY", true, true, false, true},
        {"from the unit-price button", "", 4, false, true, true, 2, "Leitungen und Kabel", "Mantelleitung",
         "01.01001\t\tMantelleitung 3x1,5", true, false, false, true},
        {"catalogue absent", "X0102.K1", 2, true, false, true, 4, "Kabel", "Kabel NYM", "K1\tKasten ", false, true,
         true, false},
        {"empty material groups", "", 4, true, true, false, 2, "Leitungen und Kabel", "Mantelleitung",
         "01.01001\t\tMantelleitung 3x1,5", true, false, false, true},
        {"code not found", "02.09999", 2, true, true, true, 2, "Leitungen und Kabel", "Mantelleitung",
         "01.01001\t\tMantelleitung 3x1,5", true, true, false, true},
        {"material code", "E0102.4711", 2, true, true, true, 4, "Kabel", "Kabel NYM", "4711\tMantel leitung", true,
         true, true, false},
    };
    const ZVEHGROUPLIST none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZVEHDIALOG::setRememberedSource(c.remembered);
        setZvehAllowStammpos(c.allowMaterial);
        // The material table is passed in each case; the permission or an empty group list is what
        // makes the material source unavailable.
        ZVEHDIALOG d(nullptr, zvehGroups, c.catalogue ? zvehDb.get() : nullptr, c.code,
                     c.materialGroups ? matGroups : none, matDb.get());
        // Set back as soon as the dialog exists. The expectations below still hold for the case
        // without permission, so the dialog has taken the value over while being constructed.
        setZvehAllowStammpos(true);
        EXPECT_EQ(d.source(), c.source);
        EXPECT_EQ(zvehSel(d, "THELISTBOX1"), c.series);
        EXPECT_EQ(zvehSel(d, "THELISTBOX2"), c.subgroup);
        EXPECT_EQ(zvehSel(d, "THELISTBOX3"), c.item);
        EXPECT_EQ(d.control("THERADIOBUTTON1")->isEnabled(), c.zvehOn);
        EXPECT_EQ(d.control("THERADIOBUTTON2")->isEnabled(), c.materialOn);
        EXPECT_EQ(d.control("PUSHBUTTON3")->isEnabled(), c.editOn);
        // The radio buttons are reached through the CheckBox class. Source 2 belongs to the first
        // button and 4 to the second.
        EXPECT_EQ(d.get<gui::CheckBox>(c.source == 2 ? "THERADIOBUTTON1" : "THERADIOBUTTON2").isChecked(), true);
        for (const char* z : {"FTMATERIAL", "SLEMATERIAL", "FTMIN", "SLEMIN", "PBSETTINGS"})
            EXPECT_EQ(d.control(z)->isVisible(), c.zvehControls) << z;
        // Price, time and settings exist just for the catalogue; THESINGLELINEEDIT2 takes their
        // place for material, hence the opposite expectation below.
        EXPECT_EQ(d.control("THESINGLELINEEDIT2")->isVisible(), !c.zvehControls);
        EXPECT_EQ(d.control("PBSEEK")->caption(), "&Suchen");
        EXPECT_EQ(d.get<gui::ComboBox>("CBSEEK").currentText(), "Code");
    }
}

TEST_F(ZvehCatalogueDialog, ItemTextsAndOk) {
    struct Case {
        std::string code;
        const char *kurz1, *lang, *result;
    } cases[] = {
        {"01.01001", "Mantelleitung 3x1,5", "verlegt auf Putz", "01.01001"},
        {"E0102.4711", "Mantel", "Lang und breit", "E0102.4711"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The handler runs inside SHOW(). It has to press a button at the end, otherwise the modal
        // dialog would not return.
        gt::onDialog("ZVEHDIALOG", [&](gui::Dialog& shown) {
            auto& d = dynamic_cast<ZVEHDIALOG&>(shown);
            EXPECT_EQ(d.control("THESINGLELINEEDIT1")->caption(), c.kurz1);
            EXPECT_NE(d.control("THEMULTILINEEDIT1")->caption().find(c.lang), std::string::npos);
            // The search text is changed without searching, to show that OK stores it for the next
            // dialog as well.
            d.control("SLESEEK")->setCaption("gemerkt");
            d.press("PUSHBUTTON1");
        });
        ZVEHDIALOG d(nullptr, zvehGroups, zvehDb.get(), c.code, matGroups, matDb.get());
        d.SHOW();
        EXPECT_EQ(d._XSIRC, 0);
        // The code comes back in the form in which it was given: E0102.4711 keeps its letter and
        // point, although the table stores 01024711.
        EXPECT_EQ(d.CZVEHCODE, c.result);
        EXPECT_EQ(d.CZVEHKURZ1, c.kurz1);
        // OK also stores the source in use, 4 for the code beginning with "E" and 2 for the other.
        EXPECT_EQ(ZVEHDIALOG::rememberedSource(), c.code[0] == 'E' ? 4 : 2);
        EXPECT_EQ(ZVEHDIALOG::rememberedSeekText(), "gemerkt");
    }
    // Time and price with two decimals; the long text only from "T" lines.
    ZVEHDIALOG d(nullptr, zvehGroups, zvehDb.get(), "01.01001", matGroups, matDb.get());
    EXPECT_EQ(d.control("SLEMIN")->caption(), "12.50");
    EXPECT_EQ(d.control("SLEMATERIAL")->caption(), "123.45");
    EXPECT_EQ(d.control("THEMULTILINEEDIT1")->caption().find("nicht gezeigt"), std::string::npos);
    EXPECT_NE(d.control("THEMULTILINEEDIT1")->caption().find("mit Schellen"), std::string::npos);
    // A subgroup without items: no line, no texts, OK disabled.
    zvehSelect(d, "THELISTBOX2", 3);
    EXPECT_EQ(d.get<gui::ListBox>("THELISTBOX3").itemCount(), 0);
    EXPECT_FALSE(d.control("PUSHBUTTON1")->isEnabled());
    EXPECT_EQ(d.control("THESINGLELINEEDIT1")->caption(), "");
    EXPECT_EQ(d.control("SLEMIN")->caption(), "");
    // The search does nothing without a selected line.
    zvehSeek(d, ZVEHDIALOG::KSEEKINCODE, "01");
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Suchen");
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(ZvehCatalogueDialog, CancelRemembersTheSearchText) {
    for (const char* how : {"PUSHBUTTON2", "escape"}) {
        SCOPED_TRACE(how);
        gt::onDialog("ZVEHDIALOG", [&](gui::Dialog& d) {
            // The name of the way out doubles as the search text, so each pass looks for a value
            // the other pass cannot have left behind.
            d.control("SLESEEK")->setCaption(how);
            if (std::string(how) == "escape")
                d.pressEscape();
            else
                d.press(how);
        });
        ZVEHDIALOG d(nullptr, zvehGroups, zvehDb.get(), "", matGroups, matDb.get());
        d.SHOW();
        // Anything but 0 is accepted here, since what matters is that neither way counts as OK.
        EXPECT_NE(d._XSIRC, 0);
        EXPECT_EQ(d.CZVEHCODE, "");
        EXPECT_EQ(ZVEHDIALOG::rememberedSeekText(), how);
        // A second dialog shows that the text is not just stored but also put back into the search
        // field on opening.
        ZVEHDIALOG next(nullptr, zvehGroups, zvehDb.get(), "", matGroups, matDb.get());
        EXPECT_EQ(next.control("SLESEEK")->caption(), how);
    }
}

TEST_F(ZvehCatalogueDialog, Searches) {
    ZVEHDIALOG d(nullptr, zvehGroups, zvehDb.get(), "", matGroups, matDb.get());
    // An empty text does nothing.
    zvehSeek(d, ZVEHDIALOG::KSEEKINCODE, "  ");
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Suchen");
    // "Code" from the start, then continued past the rest of the current code.
    zvehSeek(d, ZVEHDIALOG::KSEEKINCODE, "01.0");
    EXPECT_EQ(zvehSel(d, "THELISTBOX3"), "01.01001\t\tMantelleitung 3x1,5");
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Weitersuchen");
    // 01.01001 has four records with the same code. Continuing has to leave them all behind,
    // otherwise the same item would be found again.
    d.PBSEEK();
    EXPECT_EQ(zvehSel(d, "THELISTBOX3"), "01.01002\t\tMantelleitung 5x1,5");
    // The next hit, 01.02001, lies in another subgroup, so the search must move the selection in
    // the second list as well as in the third.
    d.PBSEEK();
    EXPECT_EQ(zvehSel(d, "THELISTBOX2"), "Erdkabel");
    EXPECT_EQ(zvehSel(d, "THELISTBOX3"), "01.02001\t\tErdkabel NYY");
    // "in Position" finds long-text lines too.
    d.MODESEEK(false);
    // The text stands in a "T" record of 01.01001, written "Schellen", so the comparison ignores
    // case. The selection was on 01.02001, after the hit, which shows that a new search does not
    // start from the current item.
    zvehSeek(d, ZVEHDIALOG::KSEEKINPOS, "schellen");
    EXPECT_EQ(zvehSel(d, "THELISTBOX3"), "01.01001\t\tMantelleitung 3x1,5");
    // "in Gliederung": the series description selects its first subgroup and
    // is not reported again when continuing.
    d.MODESEEK(false);
    zvehSeek(d, ZVEHDIALOG::KSEEKINSTRUCTURE, "kabel");
    EXPECT_EQ(zvehSel(d, "THELISTBOX1"), "Leitungen und Kabel");
    EXPECT_EQ(zvehSel(d, "THELISTBOX2"), "Mantelleitung");
    // "Mantelleitung" does not contain the text, so the next hit after the series is the subgroup
    // "Erdkabel".
    d.PBSEEK();
    EXPECT_EQ(zvehSel(d, "THELISTBOX2"), "Erdkabel");
    EXPECT_EQ(zvehSel(d, "THELISTBOX3"), "01.02001\t\tErdkabel NYY");
    // No later series or subgroup contains "kabel", so a message follows, and its answer must be
    // waiting before the call.
    gt::queueAnswer(gui::IDOK);
    d.PBSEEK();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Suchtext nicht gefunden.");
    // An unsuccessful search leaves the selection alone and stays in the continuing mode until the
    // search field is entered again.
    EXPECT_EQ(zvehSel(d, "THELISTBOX2"), "Erdkabel");
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Weitersuchen");
    d.EDITFOCUSCHANGE("SLESEEK");
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Suchen");
}

TEST_F(ZvehCatalogueDialog, MaterialSearchJoinsTheShortTexts) {
    // The material table holds the short texts "Mantel" and "leitung" in two fields. The search
    // joins them without a blank, the list shows them with one, so "mantelleitung" is found and
    // the text as displayed is not.
    ZVEHDIALOG d(nullptr, zvehGroups, zvehDb.get(), "E0102.K1", matGroups, matDb.get());
    struct Case {
        const char* text;
        bool found;
    } cases[] = {{"mantelleitung", true}, {"mantel leitung", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the boxes recorded by the previous case, so that the count below refers to this
        // case alone; the driver is then switched on again.
        gt::reset();
        gt::setActive(true);
        // An answer is queued just for the case that brings up the message, so none is left over
        // for the next one.
        if (!c.found) gt::queueAnswer(gui::IDOK);
        // Both cases start from K1. The first one ends on 4711, and without this step the second
        // could not show that a failed search keeps its place.
        d.INIT_LB3(std::string("K1"));
        d.MODESEEK(false);
        zvehSeek(d, ZVEHDIALOG::KSEEKINPOS, c.text);
        EXPECT_EQ(zvehSel(d, "THELISTBOX3"), c.found ? "4711\tMantel leitung" : "K1\tKasten ");
        EXPECT_EQ(gt::shownBoxes().size(), c.found ? 0u : 1u);
    }
    // Switching the source starts the lists and the search afresh.
    d.get<gui::CheckBox>("THERADIOBUTTON1").press();
    EXPECT_EQ(d.source(), ZVEHDIALOG::kSourceZveh);
    EXPECT_EQ(zvehSel(d, "THELISTBOX3"), "01.01001\t\tMantelleitung 3x1,5");
    EXPECT_FALSE(d.control("THESINGLELINEEDIT2")->isVisible());
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Suchen");
}

TEST_F(ZvehCatalogueDialog, ScreenshotsOfBothSources) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    // One code of each form is enough, since the leading "E" selects the material source and also
    // the name of the picture.
    for (const std::string code : {"01.01001", "E0102.4711"}) {
        ZVEHDIALOG d(nullptr, zvehGroups, zvehDb.get(), code, matGroups, matDb.get());
        EXPECT_TRUE(d.savePng(dir + "/ZVEHWin_" + (code[0] == 'E' ? "material" : "zveh") + ".png"));
    }
}

// ---- options

class ZvehOptionDialog : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        gui::ensureApplication();
    }
    // The test driver is reset first, so that queued answers and handlers do not reach the next
    // test.
    void TearDown() override {
        gt::reset();
        TenderEnv::TearDown();
    }
    Value zvehStored(const char* tag) { return setup->_XODEFAULTS->GETDEFAULT(tag, Value("<none>")); }
};

TEST_F(ZvehOptionDialog, ShowsTheStoredOptions) {
    // _XFFACTTIME is left as it is and must appear as 1.00; the options set below all differ from
    // their initial values, so the dialog cannot pass by showing those.
    ZVEHOPTIONS o;
    o._XCCUR = "DEM";
    o._XFBASEVAL = 42.5;
    o._XFFACTMAT = 1.25;
    o._XLTEXTWITHDATA = false;
    // Has to happen before the dialog is constructed, since the checks below read what the
    // constructor has loaded.
    o.SAVE2DEFAULTS();
    ZVEHOPTIONDIALOG d(nullptr);
    EXPECT_EQ(d.get<gui::ComboBox>("CBCUR").currentValue(), "DEM");
    EXPECT_EQ(d.control("SLEBASEVAL")->caption(), "42.50");
    EXPECT_EQ(d.control("SLEFACTMAT")->caption(), "1.25");
    EXPECT_EQ(d.control("SLEFACTTIME")->caption(), "1.00");
    EXPECT_FALSE(d.get<gui::CheckBox>("CBTEXTWITHDATA").isChecked());
    EXPECT_EQ(d.control("ERRMSG")->caption(), "");
    EXPECT_EQ(d.resource().w, 250);
    EXPECT_EQ(d.resource().h, 96);
    // Shown after the check for an empty message, just so that the picture contains the error
    // line.
    d.ERRMSG("Ungültiger Wert für Stundenlohn (0,01 - 9999,99).");
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(d.savePng(dir + "/ZVEHOptionWIN.png"));
}

TEST_F(ZvehOptionDialog, CheckInputBounds) {
    const char* wage = "Ungültiger Wert für Stundenlohn (0,01 - 9999,99).";
    const char* factor = "Ungültiger Wert für Faktor (0,01 - 99,99).";
    // The bounds themselves are accepted, as 0.01 and 9999.99 show, and an empty or unreadable
    // text counts as wrong. The fields are checked in the order wage, material, time, and the
    // first error ends the check: with 0, 100 and 100 the message is about the wage alone. Input
    // uses a decimal point, while the messages use a comma.
    struct Case {
        const char *base, *mat, *time;
        const char* error;  // "" = accepted
        const char* focus;
    } cases[] = {
        {"0", "1", "1", wage, "SLEBASEVAL"},
        {"10000", "1", "1", wage, "SLEBASEVAL"},
        {"", "1", "1", wage, "SLEBASEVAL"},
        {"abc", "1", "1", wage, "SLEBASEVAL"},
        {"0.01", "1", "1", "", ""},
        {"9999.99", "99.99", "0.01", "", ""},
        {"30", "100", "1", factor, "SLEFACTMAT"},
        {"30", "0", "1", factor, "SLEFACTMAT"},
        {"30", "1", "100", factor, "SLEFACTTIME"},
        {"30", "1", "", factor, "SLEFACTTIME"},
        {"0", "100", "100", wage, "SLEBASEVAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + "/" + c.mat + "/" + c.time);
        // Shown, so that the focus can move.
        gt::onDialog("ZVEHOPTIONDIALOG", [&](gui::Dialog& shown) {
            auto& d = dynamic_cast<ZVEHOPTIONDIALOG&>(shown);
            // Qt gives the keyboard focus to a widget of the active window, so without this line
            // hasFocus() below could stay false.
            QApplication::setActiveWindow(d.window());
            d.control("SLEBASEVAL")->setCaption(c.base);
            d.control("SLEFACTMAT")->setCaption(c.mat);
            d.control("SLEFACTTIME")->setCaption(c.time);
            EXPECT_EQ(d.CHECKINPUT(), std::string(c.error).empty());
            EXPECT_EQ(d.control("ERRMSG")->caption(), c.error);
            // Accepted rows name no field, because without an error the focus has no reason to
            // move.
            if (*c.focus) {
                EXPECT_TRUE(d.control(c.focus)->hasFocus());
            }
            // Cancel closes the dialog even with wrong input in the fields, so SHOW() returns for
            // each row.
            d.press("PBCANCEL");
        });
        ZVEHOPTIONDIALOG d(nullptr);
        d.SHOW();
    }
}

TEST_F(ZvehOptionDialog, OkSavesTheFiveOptionsCancelNone) {
    // Cancel must come first: it is checked against the initial values, which the pass with OK
    // overwrites.
    for (const char* button : {"PBCANCEL", "PBOK"}) {
        SCOPED_TRACE(button);
        gt::onDialog("ZVEHOPTIONDIALOG", [&](gui::Dialog& d) {
            // All five inputs are changed in both passes, so the initial values found after Cancel
            // prove that nothing was stored.
            d.get<gui::ComboBox>("CBCUR").selectValue("DEM");
            d.control("SLEBASEVAL")->setCaption("45.5");
            d.control("SLEFACTMAT")->setCaption("1.1");
            d.control("SLEFACTTIME")->setCaption("2");
            d.get<gui::CheckBox>("CBTEXTWITHDATA").setChecked(false);
            d.press(button);
        });
        ZVEHOPTIONDIALOG d(nullptr);
        d.SHOW();
        const bool ok = std::string(button) == "PBOK";
        // Cancel reports 2 here, OK 0.
        EXPECT_EQ(d._XSIRC, ok ? 0 : 2);
        EXPECT_EQ(zvehStored("ZVEH_CUR").textOr(""), ok ? "DEM" : "EUR");
        EXPECT_DOUBLE_EQ(zvehStored("ZVEH_BASEVAL").numberOr(0), ok ? 45.5 : 30.09);
        EXPECT_DOUBLE_EQ(zvehStored("ZVEH_FACTMAT").numberOr(0), ok ? 1.1 : 1.0);
        EXPECT_DOUBLE_EQ(zvehStored("ZVEH_FACTTIME").numberOr(0), ok ? 2.0 : 1.0);
        // The switch is stored as a number, 0 for off. The fallback is -1 so that a missing value
        // cannot pass for a stored 0.
        EXPECT_DOUBLE_EQ(zvehStored("ZVEH_TEXTWITHDATA").numberOr(-1), ok ? 0.0 : 1.0);
    }
}

TEST_F(ZvehOptionDialog, WrongInputKeepsTheDialogOpen) {
    std::string error;
    // Starts as true, so the test also fails if the handler does not run at all.
    bool ended = true;
    gt::onDialog("ZVEHOPTIONDIALOG", [&](gui::Dialog& d) {
        // 100 is just above the upper bound of 99.99, and the other fields keep their valid
        // initial values, so this field alone causes the refusal.
        d.control("SLEFACTMAT")->setCaption("100");
        d.press("PBOK");
        error = d.control("ERRMSG")->caption();
        ended = d.isEnded();
        // Still needed after OK: the refused input left the dialog open, and SHOW() would
        // otherwise not return.
        d.press("PBCANCEL");
    });
    ZVEHOPTIONDIALOG d(nullptr);
    d.SHOW();
    EXPECT_EQ(error, "Ungültiger Wert für Faktor (0,01 - 99,99).");
    EXPECT_FALSE(ended);
    // Neither the refused OK nor the Cancel after it has stored the 100.
    EXPECT_DOUBLE_EQ(zvehStored("ZVEH_FACTMAT").numberOr(0), 1.0);
}

}  // namespace
