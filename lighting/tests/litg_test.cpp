// The efficiency-method calculation on small synthetic tables: the worked
// example, the choice of utilisation rows by room index, the reflectance
// column, the proposal limit, the lookup failures and the print lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <QDialog>
#include <QPixmap>
#include <filesystem>

#include "app/ui/laterdialog.h"
#include "app/values/exchangefile.h"
#include "common/numtext.h"
#include "lighting/dlxcfg.h"
#include "lighting/lightinglinks.h"
#include "lighting/litg.h"
#include "lighting/litgdialog.h"
#include "platform/gui/controls.h"

#include "lighting/tests/exchangefixture.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace exchange_test {

using namespace tamo::lighting;
namespace gt = tamo::gui::test;

// Fixture for the LiTG calculation: it builds a small set of dBASE tables in the test's own folder
// and runs LITGCALC on them. The expected figures in the tests follow from the numbers in
// writeTables, so a change there moves results far from it, such as the 349 lux that three tests
// expect.
class LitgTest : public ExchangeTest {
protected:
    void SetUp() override {
        // The base must come first: it provides dir_, from which the user folder and the table
        // folder below are made.
        ExchangeTest::SetUp();
        gt::reset();
        // Program paths go into a user settings file of the test's own.
        oldUser_ = app::userPrefDirectory();
        xfs::create_directories(dir_ / "user");
        app::setUserPrefDirectory((dir_ / "user").string());
        gt::setActive(true);
        tables_ = path("litg");
        xfs::create_directories(tables_);
        writeTables();
    }
    // Undoes SetUp in reverse order. The user settings folder is a process-wide value, so it is
    // put back before the base class finishes.
    void TearDown() override {
        app::setUserPrefDirectory(oldUser_);
        gt::reset();
        ExchangeTest::TearDown();
    }

    // Creates one table and fills it from text. Cell i of a row goes to field i + 1, since field
    // numbers start at 1, and num::val converts the cells of numeric fields. A row may be shorter
    // than the structure but must not be longer, because s[i] is read for each cell.
    void table(const std::string& name, const dbf::Structure& s, const std::vector<std::vector<std::string>>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.create(tables_ + "/" + name, s));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            for (std::size_t i = 0; i < r.size(); ++i) {
                if (s[i].type == 'N')
                    ASSERT_TRUE(t.putNumber(static_cast<int>(i + 1), num::val(r[i])));
                else
                    ASSERT_TRUE(t.putString(static_cast<int>(i + 1), r[i]));
            }
            ASSERT_TRUE(t.commit());
        }
    }
    // Type 1 "AF": the worked example's 2 x 58 W; type 3 "AFRE": seven
    // equipments; type 14 "HF": a wattage without flux after one with.
    // Utilisation record i (1 to 10) holds i*10+5 percent for every
    // reflectance but the fifteenth, which holds 500+i.
    void writeTables() {
        // The number links a luminaire type to its short code, and the code links to the
        // equipments in L_PTR. Type 9 is left out on purpose; a failure case relies on it.
        table("L_CODE.DBF", {{"L_NR", 'N', 2, 0}, {"L_KURZ", 'C', 10, 0}}, {{"1", "AF"}, {"3", "AFRE"}, {"14", "HF"}});
        const dbf::Structure ptr = {{"L_KURZ", 'C', 10, 0}, {"N_LAMP", 'N', 1, 0}, {"WATT", 'N', 3, 0},
                                    {"L_TYP", 'C', 4, 0},   {"D_P", 'C', 2, 0},    {"ETA_LB", 'N', 4, 2}};
        std::vector<std::vector<std::string>> rows = {{"AF", "2", "58", "A", "1", "0.75"},
                                                      {"AF", "1", "36", "A", "1", "0.80"}};
        // The lamp counts run 2, 3, 1, 2, 3, 1, 2, each with 36 W, a wattage that has a flux
        // below. So the limit of six proposals is what cuts the list, not a failed lookup.
        for (int i = 1; i <= 7; ++i) rows.push_back({"AFRE", std::to_string(i % 3 + 1), "36", "A", "1", "0.70"});
        rows.push_back({"HF", "1", "58", "A", "1", "0.60"});
        rows.push_back({"HF", "1", "70", "A", "1", "0.60"});
        table("L_PTR.DBF", ptr, rows);
        // Flux per lamp by colour and wattage. 70 W is missing, so the second HF equipment fails
        // after the first has already given a row.
        table("L_LUMEN.DBF", {{"FARBE", 'C', 2, 0}, {"WATT", 'N', 3, 0}, {"LUMEN", 'N', 6, 0}},
              {{"21", "58", "2600"}, {"21", "36", "3350"}});
        table("L_FARB.DBF", {{"NR_LAMP", 'C', 2, 0}}, {{"21"}, {"31"}});
        std::vector<std::vector<std::string>> refl;
        for (int n = 1; n <= 15; ++n) refl.push_back({std::to_string(n)});
        table("L_REFL.DBF", {{"NR_REFL", 'N', 2, 0}}, refl);
        std::vector<std::vector<std::string>> eta;
        for (int i = 1; i <= 10; ++i) {
            std::string etaR;
            // Builds 15 values of three digits without separators, 45 characters as the field is
            // wide. Record 1 becomes fourteen times 015 followed by 501, record 10 fourteen times
            // 105 followed by 510.
            for (int n = 1; n <= 14; ++n) etaR += num::toText(i * 10 + 5, 3, 0);
            etaR += std::to_string(500 + i);
            // toText pads with blanks on the left; they become zeros so that each value fills its
            // three places with digits.
            for (char& c : etaR)
                if (c == ' ') c = '0';
            eta.push_back({"A", "1", etaR});
        }
        // A key sorting before "A1" stored after it: the lookup goes by key.
        eta.push_back({"0", "1", std::string(45, '9')});
        table("L_ETA.DBF", {{"L_ART", 'C', 4, 0}, {"D_P", 'C', 2, 0}, {"ETA_R", 'C', 45, 0}}, eta);
    }

    // Runs the calculation on the fixture's tables. Mode 1 gives the illuminance reached by a
    // given number of luminaires, mode 2 the proposals for a target value. The room index is left
    // in k_, the printable lines in results_ and the single columns in rows_.
    bool calc(const LITGINPUT& in, int mode) {
        results_.clear();
        return LITGCALC(in, k_, results_, mode, &rows_, tables_);
    }
    // Room of 10 x 5 x 3 m. The room index is area / (height above 0.85 m x (length + width)): 50
    // / (2.15 x 15) = 1.55. Count, lamps, wattage and target are left for the test to set, as they
    // depend on the mode.
    static LITGINPUT example() {
        LITGINPUT in;
        in.length = 10, in.width = 5, in.height = 3, in.reflectance = 5, in.colour = 21, in.luminaireType = 1;
        return in;
    }

    std::string tables_;
    std::string oldUser_;
    double k_ = 0;
    std::vector<std::string> results_;
    std::vector<LITGROW> rows_;
};

TEST_F(LitgTest, WorkedExampleActualAndTarget) {
    LITGINPUT in = example();
    in.count = 10, in.lamps = 2, in.watt = 58;
    ASSERT_TRUE(calc(in, 1));
    EXPECT_EQ(num::toText(k_, 4, 2), "1.55");
    // Ten luminaires give 349.488 lux, which is cut to 349.
    EXPECT_EQ(results_, std::vector<std::string>{"349"});
    // One luminaire gives 34.9488 lux: the fraction is cut off, not rounded.
    in.count = 1;
    ASSERT_TRUE(calc(in, 1));
    EXPECT_EQ(results_, std::vector<std::string>{"34"});

    in = example();
    in.target = 300;
    ASSERT_TRUE(calc(in, 2));
    ASSERT_EQ(rows_.size(), 2u);
    // The flux is 2 x 2600 = 5200. The utilisation 0.56 lies between 0.55 of the fifth record and
    // 0.65 of the sixth. One luminaire gives 34.9488 lux, so 300 lux need 300 / 34.9488 = 8.58,
    // shown as 8.6: unlike the lux value, the number is rounded and keeps a decimal.
    EXPECT_EQ(rows_[0], (LITGROW{"2 x  58 W", "5200", "0.56", "0.75", "8.6"}));
    ASSERT_EQ(results_.size(), 2u);
    EXPECT_EQ(results_[0], "2 x  58 W                 5200     0.56      0.75            8.6");
    // The print line has fixed columns, so its length is checked apart from its text.
    EXPECT_EQ(results_[0].size(), 64u);
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(LitgTest, UtilisationRowByRoomIndex) {
    // A square room of side a at height 1.85 has k = a / 2.
    struct Case {
        // With height 1.85 the height above 0.85 is 1, so k = a x a / (2 x a) = a / 2. Side 1.2
        // gives k = 0.6 and the first record, 1.6 gives 0.8 and the second, 10 gives 5 and the
        // tenth. Side 12 gives 6, beyond the last record, and keeps the tenth record's 1.05.
        double side, suspension;
        const char* eta;
    } cases[] = {{1.2, 0, "0.15"}, {10, 0, "1.05"}, {1.6, 0, "0.25"}, {12, 0, "1.05"}, {1.2, 2, "0.15"}};
    for (const auto& c : cases) {
        LITGINPUT in = example();
        in.length = in.width = c.side, in.height = 1.85, in.suspension = c.suspension, in.target = 100;
        ASSERT_TRUE(calc(in, 2)) << c.side;
        EXPECT_EQ(rows_.at(0)[2], c.eta) << c.side << " k " << k_;
    }
    LITGINPUT in = example();
    // Reflectance 15 picks the last three of the 45 characters. In the first record they are 501,
    // read as percent and so shown as 5.01; a column shifted by one place would show up here.
    in.length = in.width = 1.2, in.height = 1.85, in.reflectance = 15, in.target = 100;
    ASSERT_TRUE(calc(in, 2));
    EXPECT_EQ(rows_.at(0)[2], "5.01");
}

// A luminaire with utilisation values for the two smallest room indices
// only: a room index beyond them has no upper value to interpolate to.
TEST_F(LitgTest, RoomIndexBeyondTheStoredRowsHasNoUtilisation) {
    // Replaces the ten records with two. The old file is removed first so that table() creates it
    // anew.
    xfs::remove(tables_ + "/L_ETA.DBF");
    std::string r1, r2;
    for (int n = 0; n < 15; ++n) r1 += "015", r2 += "025";
    table("L_ETA.DBF", {{"L_ART", 'C', 4, 0}, {"D_P", 'C', 2, 0}, {"ETA_R", 'C', 45, 0}},
          {{"A", "1", r1}, {"A", "1", r2}});
    struct Case {
        double side;      // k = side / 2
        // Side 1.4 gives k = 0.7, halfway between 0.6 and 0.8, hence 0.20 between 0.15 and 0.25.
        // Side 1.8 gives 0.9, which lies past the second record and would need a third.
        const char* eta;  // nullptr: not found
    } cases[] = {{1.2, "0.15"}, {1.4, "0.20"}, {1.8, nullptr}, {12, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        // Starts each case with an empty list of boxes, so the counts below belong to this case
        // alone.
        gt::reset();
        gt::setActive(true);
        LITGINPUT in = example();
        in.length = in.width = c.side, in.height = 1.85, in.target = 100;
        if (c.eta) {
            ASSERT_TRUE(calc(in, 2));
            EXPECT_EQ(rows_.at(0)[2], c.eta);
            EXPECT_TRUE(gt::shownBoxes().empty());
        } else {
            // The answer must be queued before the call, because the box is shown and answered
            // while the calculation runs.
            gt::queueAnswer(gui::IDOK);
            EXPECT_FALSE(calc(in, 2));
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            EXPECT_EQ(gt::shownBoxes()[0].text, "Wirkungsgrad nicht gefunden.");
            // The cases before this one left rows in rows_, so an empty vector shows that LITGCALC
            // clears it even when it fails.
            EXPECT_TRUE(rows_.empty());
        }
    }
}

TEST_F(LitgTest, AtMostSixProposals) {
    LITGINPUT in = example();
    // Type 3 has seven equipments that can be calculated; the seventh is dropped without an error.
    in.luminaireType = 3, in.target = 500;
    ASSERT_TRUE(calc(in, 2));
    EXPECT_EQ(rows_.size(), 6u);
    EXPECT_EQ(results_.size(), 6u);
}

TEST_F(LitgTest, FailuresShowTheirBoxAndAnswerFalse) {
    struct Case {
        const char* message;
        int mode, type, lamps, colour, reflectance;
        double height;
        // One input is spoilt per case: no AF equipment has 3 lamps, type 9 has no code, colour 11
        // is not in L_FARB, reflectance 16 follows the last of 15, and height 0.85 leaves a height
        // of 0 to divide by. HF keeps one row, because its 58 W equipment is finished before the
        // 70 W one fails.
        std::size_t rowsLeft;
    } cases[] = {
        {"Stammdaten für Leuchte nicht gefunden", 1, 1, 3, 21, 5, 3, 0},
        {"Leuchtenart nicht gefunden.", 2, 9, 0, 21, 5, 3, 0},
        {"Lichtfarbe nicht gefunden.", 2, 1, 0, 11, 5, 3, 0},
        {"Reflexionsgrad nicht gefunden.", 2, 1, 0, 21, 16, 3, 0},
        {"Lumen nicht gefunden.", 2, 14, 0, 21, 5, 3, 1},
        {"Berechnung nicht möglich (Division durch 0).", 2, 1, 0, 21, 5, 0.85, 0},
    };
    for (const auto& c : cases) {
        gt::reset();
        gt::setActive(true);
        LITGINPUT in = example();
        in.luminaireType = c.type, in.lamps = c.lamps, in.watt = 58, in.count = 10, in.target = 300;
        in.colour = c.colour, in.reflectance = c.reflectance, in.height = c.height;
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(calc(in, c.mode)) << c.message;
        ASSERT_EQ(gt::shownBoxes().size(), 1u) << c.message;
        EXPECT_EQ(gt::shownBoxes()[0].text, c.message);
        EXPECT_EQ(gt::shownBoxes()[0].caption.find("Fehler") != std::string::npos, true);
        EXPECT_EQ(rows_.size(), c.rowsLeft) << c.message;
    }
    // A missing table: the data services' retry question; declined, FALSE
    // without a box of the calculation's own.
    gt::reset();
    gt::setActive(true);
    xfs::remove(tables_ + "/L_ETA.DBF");
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(calc(example(), 2));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("L_ETA.DBF"), std::string::npos) << gt::shownBoxes()[0].text;
    EXPECT_NE(gt::shownBoxes()[0].text.find("Wiederholen"), std::string::npos) << gt::shownBoxes()[0].text;
}

// A table held exclusively by another workstation (a process of its own)
// asks the retry question; declined, the calculation gives up; once the
// other has let go it runs.
TEST_F(LitgTest, TableHeldElsewhereAsksTheRetryQuestion) {
    const std::string eta = tables_ + "/L_ETA.DBF";
    {
        // The child's table is static so that it stays open after the function has returned; a
        // local one would end with the call. The inner block bounds the lock: the child goes at
        // its closing brace, before the second calculation.
        tamo::testsupport::HoldingChild other([eta] {
            static dbf::Table t;
            return t.open(eta, dbf::Share::Exclusive) ? 'y' : 'n';
        });
        // Waits for the child's answer, so the calculation starts only once the table is really
        // held.
        ASSERT_EQ(other.answer(), 'y');
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(gui::IDNO);
        EXPECT_FALSE(calc(example(), 2));
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_NE(gt::shownBoxes()[0].text.find("Wiederholen"), std::string::npos) << gt::shownBoxes()[0].text;
    }
    gt::reset();
    gt::setActive(true);
    LITGINPUT in = example();
    in.count = 10, in.lamps = 2, in.watt = 58;
    EXPECT_TRUE(calc(in, 1));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(LitgTest, NoIndexFilesAreLeftInSharedFolders) {
    LITGINPUT in = example();
    in.target = 300;
    ASSERT_TRUE(calc(in, 2));
    // Looks for names that begin with LEU in the table folder, the project folder and the test
    // folder, without descending into subfolders.
    for (const auto& folder : {xfs::path(tables_), xfs::path(project()), dir_})
        for (const auto& e : xfs::directory_iterator(folder))
            EXPECT_NE(e.path().filename().string().rfind("LEU", 0), 0u) << e.path();
}

TEST_F(LitgTest, EquipmentListsAndValueLists) {
    std::vector<std::string> codes;
    std::vector<std::vector<std::string>> equipments;
    // The two vectors run in parallel: equipments[i] belongs to codes[i]. The wattage is padded to
    // three places, which explains the two blanks in the expected texts.
    ASSERT_TRUE(LITGGETBESTUECK(codes, equipments, tables_));
    EXPECT_EQ(codes, (std::vector<std::string>{"AF", "AFRE", "HF"}));
    EXPECT_EQ(equipments[0], (std::vector<std::string>{"2 x  58", "1 x  36"}));
    EXPECT_EQ(equipments[1].size(), 7u);
    gt::queueAnswer(gui::IDNO);  // the retry question for the missing table
    EXPECT_FALSE(LITGGETBESTUECK(codes, equipments, path("fehlt")));
    EXPECT_EQ(LITGVALUELIST("CB1").size(), 15u);
    EXPECT_EQ(LITGVALUELIST("CB2").front().second, "21");
    // Each entry is a pair whose second part is the text compared here. An unknown name gives an
    // empty list rather than an error.
    EXPECT_EQ(LITGVALUELIST("CB3")[1].second, "AF IP65");
    EXPECT_TRUE(LITGVALUELIST("CB9").empty());
}

// The dialog on the same tables, for a room of 10 x 5 handed over by the CAD side.
class LitgDialogTest : public LitgTest {
protected:
    // The parameters must be handed over before the dialog is created, since the constructor fills
    // the fields from them. EXPECT is used because an ASSERT can't stand in a function that
    // returns a value.
    std::unique_ptr<LITGDIALOG> open() {
        EXPECT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"10", "5", "Büro"}));
        return std::make_unique<LITGDIALOG>(nullptr, true, tables_);
    }
    static std::string text(LITGDIALOG& d, const char* name) { return d.control(name)->caption(); }
    static void set(LITGDIALOG& d, const char* name, const std::string& t) { d.control(name)->setCaption(t); }
};

TEST_F(LitgDialogTest, CalculationsFromTheInputs) {
    auto d = open();
    // _XSIRC tells the caller how the dialog stands: 2 after opening, 0 after closing with PB7 and
    // -1 when it could not be shown.
    ASSERT_EQ(d->_XSIRC, 2);
    EXPECT_EQ(d->caption(), "Beleuchtungsberechnung LiTG  [Raum: Büro]");
    EXPECT_EQ(text(*d, "SLE1"), "10.0");
    EXPECT_EQ(text(*d, "SLE3"), "0.0");
    EXPECT_FALSE(d->control("PBDLX")->isVisible());
    EXPECT_FALSE(d->control("PBDLXCFG")->isVisible());
    // The height is still 0.0, so both calculations stop at the same check and report in the
    // ERRMSG field instead of a message box.
    EXPECT_FALSE(d->PB1());
    EXPECT_EQ(text(*d, "ERRMSG"), "Ungültiger Wert für Raumhöhe [m].");
    EXPECT_FALSE(d->PB3());
    EXPECT_EQ(text(*d, "ERRMSG"), "Ungültiger Wert für Raumhöhe [m].");

    set(*d, "SLE3", "3");
    set(*d, "SLE4", "");
    // Reflectance 5 and ten luminaires, together with the preselected AF type and its 2 x 58 W,
    // repeat the worked example, hence the same 349 and 1.55.
    d->get<gui::ComboBox>("CB1").setCurrentItemNo(5);
    // The number of luminaires must be given, from 1 to 999.
    for (const char* count : {"", "0", "1000"}) {
        set(*d, "SLE5", count);
        EXPECT_FALSE(d->PB1()) << count;
        EXPECT_EQ(text(*d, "ERRMSG"), "Ungültiger Wert für Anzahl Leuchten.") << count;
    }
    set(*d, "SLE5", "10");
    ASSERT_EQ(d->get<gui::ComboBox>("CB4").currentText(), "2 x  58");
    EXPECT_TRUE(d->PB1());
    EXPECT_EQ(text(*d, "ISTWERT"), "349");
    EXPECT_EQ(text(*d, "INDEXK"), "1.55");
    EXPECT_TRUE(d->control("PB2")->isEnabled());
    set(*d, "SLE7", "300");
    EXPECT_TRUE(d->PB3());
    auto& lv = d->get<gui::ListView>("LVSOLL");
    // The list shows both AF equipments, and _XAPROPOSALS keeps the same number of proposals. Item
    // numbers start at 1, so itemRef(1) is the 2 x 58 W row.
    ASSERT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.itemRef(1)->texts.at("LITG_ANZAHL"), "8.6");
    EXPECT_EQ(d->_XAPROPOSALS.size(), 2u);
    const std::string shots = std::string(TAMO_BINARY_DIR) + "/screenshots";
    xfs::create_directories(shots);
    EXPECT_TRUE(tamo::gui::savePng(d->window()->grab().toImage(), shots + "/LiTGWin.png"));

    set(*d, "SLE7", "10000");
    EXPECT_FALSE(d->PB3());
    EXPECT_EQ(text(*d, "ERRMSG"), "Ungültiger Wert für Soll-Wert [lx].");
    set(*d, "SLE7", "9999");
    EXPECT_TRUE(d->PB3());

    // A field checked alone on leaving it keeps the focus where the user put
    // it; the full check puts it on the failing field.
    set(*d, "SLE2", "abc");
    d->control("SLE5")->setFocus();
    EXPECT_FALSE(d->CHECKINPUT(2));
    EXPECT_EQ(text(*d, "ERRMSG"), "Ungültiger Wert für Raumbreite [m].");
    EXPECT_EQ(d->window()->focusWidget(), d->control("SLE5")->widget());
    EXPECT_FALSE(d->PB3());
    EXPECT_EQ(d->window()->focusWidget(), d->control("SLE2")->widget());
    set(*d, "SLE2", "3");
    // A valid entry is also rewritten in the field's own format, here 3 as 3.0.
    EXPECT_TRUE(d->CHECKINPUT(2));
    EXPECT_EQ(text(*d, "SLE2"), "3.0");
    // The full check starts with the room's length.
    set(*d, "SLE1", "0.05");
    EXPECT_FALSE(d->PB1());
    EXPECT_EQ(text(*d, "ERRMSG"), "Ungültiger Wert für Raumlänge [m].");
    EXPECT_EQ(d->window()->focusWidget(), d->control("SLE1")->widget());
}

// The US edition hands over and keeps decimal feet: the room of 10 x 5 metres
// with a height of 3 metres gives the metric results, shown and typed as
// feet-inch text, or as metres with the metric switch.
TEST_F(LitgDialogTest, UsEditionLengthsFollowTheEditionsUnits) {
    struct Case {
        bool usMetric;
        // 10 m are 32.8084 ft: 0.8084 ft are 9.70 inches, shown as 9 45/64. The typed 9:10 1/8 is
        // 9 + 10.125 / 12 = 9.84375 ft or 3.0004 m, close enough to 3 m for the same 349 and 1.55.
        // Typed as metres, 3 / 0.3048 gives 9.842520 ft.
        const char *length, *heightLabel, *height, *heightShown, *remembered, *badHeight;
    };
    for (const Case& c :
         {Case{false, "32:9 45/64", "Raumhöhe [ft:in]:", "9:10 1/8", "9:10 1/8", "9.843750",
               "Ungültiger Wert für Raumhöhe [ft:in]."},
          Case{true, "10.000", "Raumhöhe [m]:", "3", "3.000", "9.842520", "Ungültiger Wert für Raumhöhe [m]."}}) {
        SCOPED_TRACE(c.usMetric ? "US metric" : "US imperial");
        // Clears the height that the round before has stored; otherwise the dialog would open with
        // a valid height and the first PB1 would not fail.
        setup_->_XODEFAULTS->SETDEFAULT("LITG_HEIGHT", Value(std::string("0.0")));
        // The edition and the metric switch are set before the dialog is created, because its
        // labels and field texts are checked straight after opening.
        setup_->_XLUS = true;
        app::setUsMetricSwitch(c.usMetric);
        EXPECT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"32.8084", "16.4042", "Büro"}));
        auto d = std::make_unique<LITGDIALOG>(nullptr, true, tables_);
        EXPECT_EQ(text(*d, "SLE1"), c.length);
        EXPECT_EQ(text(*d, "FT3"), c.heightLabel);
        EXPECT_FALSE(d->PB1());
        EXPECT_EQ(text(*d, "ERRMSG"), c.badHeight);
        set(*d, "SLE3", c.height);
        EXPECT_TRUE(d->CHECKINPUT(3));
        EXPECT_EQ(text(*d, "SLE3"), c.heightShown);
        set(*d, "SLE4", "");
        d->get<gui::ComboBox>("CB1").setCurrentItemNo(5);
        set(*d, "SLE5", "10");
        EXPECT_TRUE(d->PB1());
        EXPECT_EQ(text(*d, "ISTWERT"), "349");
        EXPECT_EQ(text(*d, "INDEXK"), "1.55");
        if (!c.usMetric) {
            const std::string shots = std::string(TAMO_BINARY_DIR) + "/screenshots";
            xfs::create_directories(shots);
            EXPECT_TRUE(tamo::gui::savePng(d->window()->grab().toImage(), shots + "/LiTGWin-US.png"));
        }
        // Kept as decimal feet, shown again as it was.
        d->CLEANUP();
        EXPECT_EQ(setup_->_XODEFAULTS->GETDEFAULT("LITG_HEIGHT", Value(std::string())).textOr(), c.remembered);
        EXPECT_EQ(text(*std::make_unique<LITGDIALOG>(nullptr, true, tables_), "SLE3"), c.heightShown);
        // The switch is set through a free function and not on setup_, so a new setup object would
        // not reset it; it is put back here for the tests that follow.
        app::setUsMetricSwitch(false);
        setup_->_XLUS = false;
    }
}

TEST_F(LitgDialogTest, EquipmentFollowsTheLuminaireTypeAndInputsAreRemembered) {
    auto d = open();
    auto& type = d->get<gui::ComboBox>("CB3");
    auto& equipment = d->get<gui::ComboBox>("CB4");
    type.setCurrentItemNo(3);
    // Refills the equipment list from the chosen type and selects the first entry. Type 4 has no
    // code in L_CODE, so its list ends up empty.
    d->FILLBESTUECK();
    EXPECT_EQ(equipment.itemCount(), 7);
    EXPECT_EQ(equipment.currentItemNo(), 1);
    type.setCurrentItemNo(4);
    d->FILLBESTUECK();
    EXPECT_EQ(equipment.itemCount(), 0);

    type.setCurrentItemNo(3);
    d->FILLBESTUECK();
    // Entry 3 exists for AFRE with its seven equipments but not for the preselected AF with two.
    // To restore it, the new dialog needs the remembered type's list before it selects the
    // equipment.
    equipment.setCurrentItemNo(3);
    set(*d, "SLE3", "2.8");
    set(*d, "SLE7", "500");
    d->CLEANUP();
    auto again = open();
    EXPECT_EQ(text(*again, "SLE3"), "2.8");
    EXPECT_EQ(text(*again, "SLE7"), "500");
    EXPECT_EQ(again->get<gui::ComboBox>("CB3").currentItemNo(), 3);
    EXPECT_EQ(again->get<gui::ComboBox>("CB4").currentItemNo(), 3);
}

TEST_F(LitgDialogTest, PrintsOnlyAfterASuccessfulCalculation) {
    std::vector<LEUPRINTARGS> printed;
    // Stands in for the office output and keeps what it is given. The function refers to the local
    // vector, so it is taken out again before the test ends.
    setLeuPrint([&](const LEUPRINTARGS& a) {
        printed.push_back(a);
        return true;
    });
    auto d = open();
    // The height is still 0.0, so the calculation fails and nothing goes to the printer.
    d->PB2();
    EXPECT_TRUE(printed.empty());
    set(*d, "SLE3", "3");
    d->get<gui::ComboBox>("CB1").setCurrentItemNo(5);
    set(*d, "SLE5", "10");
    // PB1 was not pressed before: PB2 calculates by itself and then prints. PB4 does the same for
    // the proposals with the target value.
    d->PB2();
    set(*d, "SLE7", "300");
    d->PB4();
    setLeuPrint(nullptr);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].kind, 1);
    EXPECT_EQ(printed[0].actual, "349");
    EXPECT_EQ(printed[0].room, "Büro");
    EXPECT_EQ(printed[1].kind, 2);
    EXPECT_EQ(printed[1].proposals.size(), 2u);
    d->PB7();
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_EQ(d->_XSIRC, 0) << "what the CAD side reads of the closed dialog";

    // Without the office output the print gives the not-available notice and FALSE.
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(LEUPRINT(LEUPRINTARGS{}));
    // The single box is the notice from LEUPRINT; the failed calculation at the start opened none.
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

TEST_F(LitgDialogTest, WithoutTheEquipmentTableNotShown) {
    xfs::remove(tables_ + "/L_PTR.DBF");
    gt::queueAnswer(gui::IDNO);  // the retry question
    // The constructor still returns an object when the table is missing and the retry is declined,
    // so a caller has to look at _XSIRC before showing the dialog.
    EXPECT_EQ(open()->_XSIRC, -1);
}

TEST_F(LitgDialogTest, HiddenDialuxExportWritesTheRoomAndStartsTheProgram) {
    const std::string script = path("dlx.sh");
    // The script stands in for the external program and writes its own path and its arguments, one
    // per line. It writes to dlx.tmp and then renames the file, so the loop below can't find
    // dlx.args half written.
    writeText(script, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" + path("dlx.tmp") + "\"\nmv \"" + path("dlx.tmp") +
                          "\" \"" + path("dlx.args") + "\"\n");
    xfs::permissions(script, xfs::perms::owner_all);
    ASSERT_TRUE(SETDIALUXPATH(script, false));
    auto d = open();
    set(*d, "SLE3", "3.0");
    gt::queueFileAnswer({path("raum.STF")});
    d->PBDLX();
    const std::string stf = readText(path("raum.STF"));
    // The four corners of the 10 x 5 room, starting from the origin.
    for (const char* corner : {"0.0 0.0", "10.0 0.0", "10.0 5.0", "0.0 5.0"})
        EXPECT_NE(stf.find(corner), std::string::npos) << corner << stf;
    EXPECT_NE(stf.find("Height=3.0"), std::string::npos) << stf;
    // The program runs on its own after PBDLX returns, so the test polls for up to 200 x 20 ms = 4
    // seconds and stops as soon as the file exists.
    for (int i = 0; i < 200 && !xfs::exists(path("dlx.args")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(readText(path("dlx.args")), script + "\n" + path("raum.STF") + "\n");
    SETDIALUXPATH("", false);
}

// The hidden "DIALux einrichten" stores the DIALux path and enables "DIALux aufrufen".
TEST_F(LitgDialogTest, HiddenDialuxSetupEnablesTheCall) {
    // Without a stored path the button must start disabled, so the path is cleared before the
    // dialog is created.
    SETDIALUXPATH("", false);
    auto d = open();
    EXPECT_FALSE(d->control("PBDLX")->isEnabled());
    // The handler has to be registered before PBDLXCFG opens the dialog; it then types the path
    // and presses the button in the user's place.
    gt::onDialog("DLXCFGDIALOG", [](gui::Dialog& g) {
        g.get<gui::Edit>("SLEPATH").setText("/opt/dialux");
        g.press("PUSHBUTTON1");
    });
    d->PBDLXCFG();
    EXPECT_EQ(GETDIALUXPATH(false), "/opt/dialux");
    EXPECT_TRUE(d->control("PBDLX")->isEnabled());
    SETDIALUXPATH("", false);
}

// "Auswahl ..." takes the height chosen in the heights dialog, only on OK;
// the text system and page setup go to their later dialogs.
TEST_F(LitgDialogTest, HeightChoiceAndThePrintSetupDialogs) {
    std::vector<std::vector<Value>> asked;
    int answer = 0;
    // Returns 2.75 whatever the status is, so the status alone decides whether the dialog takes
    // the height: 2 leaves 3.0 in the field, 0 replaces it.
    app::registerLaterDialog("OXHEIGHTDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        asked.push_back(args);
        app::DialogOutcome out;
        out.status = static_cast<std::int16_t>(answer);
        out.results["_XCHEIGHT"] = Value(std::string("2.75"));
        return out;
    });
    std::vector<std::string> opened;
    for (const char* name : {"TEXTSYSDIALOG", "PRINTSETUPDIALOG"})
        app::registerLaterDialog(name, [&, name](app::WindowHandle, const std::vector<Value>&) {
            opened.push_back(name);
            return app::DialogOutcome{};
        });
    openDrawing("0");
    auto d = open();
    ASSERT_TRUE(d->control("PBLEVEL")->isEnabled());
    set(*d, "SLE3", "3.0");
    answer = 2;
    d->PBLEVEL();
    EXPECT_EQ(text(*d, "SLE3"), "3.0");
    answer = 0;
    d->PBLEVEL();
    EXPECT_EQ(text(*d, "SLE3"), "2.75");
    ASSERT_EQ(asked.size(), 2u);
    // The current text of the height field is handed to the heights dialog as its first argument.
    EXPECT_EQ(asked[0].at(0).textOr(), "3.0");
    d->PB5();
    d->PB6();
    EXPECT_EQ(opened, (std::vector<std::string>{"TEXTSYSDIALOG", "PRINTSETUPDIALOG"}));
    // The registered functions refer to local variables of this test and must be removed before
    // those end.
    for (const char* name : {"OXHEIGHTDIALOG", "TEXTSYSDIALOG", "PRINTSETUPDIALOG"}) app::unregisterLaterDialog(name);
}

}  // namespace exchange_test
