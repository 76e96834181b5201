// Cable pulling cards from the cable run list: one sheet per cable filled
// from the card form's format file; lengths, start and end fields, raceways
// and transitions, sheet names, the diameter from the cable master data, the
// sheet limit and the empty list. Workbooks are read back with openpyxl.
#include <gtest/gtest.h>
#include <cstdio>

#include <QDialog>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "cables/oxkabelstamm.h"
#include "common/date.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "results/output/oxcpc.h"
#include "results/output/oxreportsdialog.h"
#include "results/oxkltables.h"
#include "results/tests/output/reportsowner_fixture.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;

namespace {

namespace cpcdrv = tamo::gui::test;

// The tests fill this with positional braces, so the order of the fields matters: {"3", "K3",
// 45.2, "*"} sets laenge and va. A new field belongs at the end, or the existing rows would shift
// their values without a compile error in many cases.
struct CpcRow {
    std::string kid, knr;
    double laenge = 10;
    std::string va{}, tr{}, nachobj{};
    std::string von = "V", nach = "N";
    // "NYM-J" and 45 blanks make the 50 characters of the cable type; one more blank separates the
    // dimension, which starts at offset 51.
    std::string kabel = "NYM-J" + std::string(45, ' ') + " 3x1,5";
    std::string vonobj{};
};

// The form's cells: start fields in column B, end fields in D, raceways from
// A16 down, transitions from C16 down. D4 (the end's software address) has
// no key and keeps the form's text, as does A15 for cables with raceways.
std::string cpcFormat(bool diameter) {
    std::string f =
        "[FIELDS]\r\nPROJECT_TITLE=B1\r\nCREATION_DATE=D1\r\nCABLE_NUMBER=B2\r\nADR_FROM=B3\r\nSWADR_FROM=B4\r\n"
        "SYMBOL_FROM=B5\r\nCIRCUIT_NUMBER=B6\r\nAREA_FROM=B7\r\nCAD_CABLE_LENGTH=B8\r\nCABLE_TYPE=B9\r\n"
        "CABLE_TYPE_NAME=B10\r\nCABLE_TYPE_DIM=B11\r\nTARGET_ADR=D3\r\nTARGET_SYMBOL=D5\r\nAREA_TO=D7\r\n"
        "NO_TRAY=A15\r\nINFO_TEXT_NO_TRAY=Keine Trasse\r\n";
    if (diameter) f += "CABLE_TYPE_DIAMETER=B12\r\n";
    // k = 1 gives the cells A16 and C16, k = 100 gives A115 and C115. The form thus has room for a
    // hundred raceways and a hundred transitions, a limit that one of the tests exceeds by one.
    for (int k = 1; k <= 100; ++k) {
        f += "CT" + common::LEAD0(k, 3) + "=A" + std::to_string(15 + k) + "\r\n";
        f += "TP" + common::LEAD0(k, 3) + "=C" + std::to_string(15 + k) + "\r\n";
    }
    return f;
}

std::string cpcCable(const std::string& type, const std::string& dim) {
    std::string text = type;
    // Pads a short type and would also cut one longer than 50 characters, so the dimension starts
    // at the same offset for whatever type is passed.
    text.resize(50, ' ');
    return text + " " + dim;
}

class PullingCardsEnv : public oxm_test::OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        // This setting is not part of the fixture and outlasts it, which is why TearDown switches
        // it on again.
        app::setWorkbookOpening(false);
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Karte")));
        // The three texts of the form serve as markers: A1 shows that a sheet comes from the form,
        // D4 that a cell without a key is left alone, A15 whether the info text replaced the
        // form's own.
        ASSERT_TRUE(wb.setCell("A", 1, "Kabelzugkarte"));
        ASSERT_TRUE(wb.setCell("D", 4, "Vorlage"));
        ASSERT_TRUE(wb.setCell("A", 15, "Trassen:"));
        ASSERT_TRUE(wb.save((master / "KZK.xlsx").string()));
        // Without a diameter cell the cable master data (not there in this
        // installation) are not asked for.
        writeFormat(false);
    }
    void TearDown() override {
        app::setWorkbookOpening(true);
        OxmEnv::TearDown();
    }

    // Overwrites the format file. Tests that switch the diameter cell do so before they construct
    // the OXCPC that is to use it.
    void writeFormat(bool diameter) { testsupport::writeAll(master / "KZK.CPC", cpcFormat(diameter)); }
    // Path without extension: the form "KZK.xlsx" and the format file "KZK.CPC" share it.
    std::string base() const { return (master / "KZK").string(); }

    // Writes the rows in the order given, which the tests rely on for first and last record. A
    // failed ASSERT in here leaves this function but not the calling test, which then goes on with
    // an incomplete table.
    void writeCards(const std::vector<CpcRow>& rows) {
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(CREATEOXKL(db, proj.string()));
        for (const auto& r : rows) {
            ASSERT_TRUE(db->appendBlank());
            EXPECT_TRUE(db->putString("KID", r.kid));
            EXPECT_TRUE(db->putString("KNR", r.knr));
            EXPECT_TRUE(db->putString("LINENR", "L-" + r.kid));
            EXPECT_TRUE(db->putString("KABEL", r.kabel));
            EXPECT_TRUE(db->putNumber("LAENGE", r.laenge));
            EXPECT_TRUE(db->putString("VA", r.va));
            EXPECT_TRUE(db->putMemo("TR", r.tr));
            EXPECT_TRUE(db->putMemo("NACHOBJ", r.nachobj));
            EXPECT_TRUE(db->putMemo("VONOBJ", r.vonobj));
            // Both ends get their fields from one short name: von = "Anfang" becomes "Anfang-adr",
            // "Anfang-sw", "Anfang-ort" and "Anfang-sym".
            for (const char* side : {"VON", "NACH"}) {
                const std::string& v = std::string(side) == "VON" ? r.von : r.nach;
                // An empty name leaves the address really empty instead of "-adr"; the other three
                // fields still get their bare suffix. The test with two drawings needs this for
                // transitions without an address.
                EXPECT_TRUE(db->putString(std::string(side) + "ADR", v.empty() ? v : v + "-adr"));
                EXPECT_TRUE(db->putString(std::string(side) + "SWADR", v + "-sw"));
                EXPECT_TRUE(db->putString(std::string(side) + "ORT", v + "-ort"));
                EXPECT_TRUE(db->putString(std::string(side) + "SYM", v + "-sym"));
            }
            EXPECT_TRUE(db->commit());
        }
        // Closed before the cards are generated, so that they come from the table on disk and not
        // through this handle.
        EXPECT_TRUE(app::CLOSEDB(db.get()));
    }

    // Generates and prints the cards of the table into "CPC.XLS".
    bool print(OXCPC& cpc) {
        // PRINT is not reached when GEN fails, so a false from here can come from either step.
        if (!cpc.GEN()) return false;
        return cpc.PRINT(app::projectFile("CPC.XLS"));
    }

    // Sheet name -> cell -> value, in sheet order.
    struct Sheets {
        // The names are kept apart from the map because the map sorts its keys, which would put
        // "CPC10_K10" before "CPC2_K2".
        std::vector<std::string> names;
        std::map<std::string, std::map<std::string, std::string>> cells;
    };
    Sheets readBack() {
        Sheets s;
        // PRINT is given "CPC.XLS", but the workbook it writes is found under the extension
        // "xlsx".
        const auto out = readback::openpyxl((proj / "CPC.xlsx").string());
        EXPECT_EQ(out.status, 0) << out.out;
        std::string sheet;
        // Cell lines carry no sheet name and belong to the last "sheet" line before them. A sheet
        // without any cell line appears in names but has no entry in cells, where at() would
        // throw.
        for (const auto& line : readback::lines(out.out, "")) {
            if (line.rfind("sheet ", 0) == 0) {
                sheet = line.substr(6);
                s.names.push_back(sheet);
            }
            if (line.rfind("cell ", 0) != 0) continue;
            const auto bar1 = line.find('|');
            const auto bar2 = line.find('|', bar1 + 1);
            const auto bar3 = line.find('|', bar2 + 1);
            // Takes the reference up to the first bar and the value between the second and third:
            // "cell B8|x|13|y" stores "13" under "B8". A bar inside a value would cut it short.
            s.cells[sheet][line.substr(5, bar1 - 5)] = line.substr(bar2 + 1, bar3 - bar2 - 1);
        }
        return s;
    }
};

TEST_F(PullingCardsEnv, LengthOfOneRecordRoundsUpSeveralRecordsTakeTheTotalRow) {
    writeCards({{"1", "K1", 12.01},
                {"2", "K2", 12.00},
                {"3", "K3", 20},
                {"3", "K3", 25.2},
                {"3", "K3", 45.2, "*"},
                {"4", "K4", 30},
                {"4", "K4", 40}});
    OXCPC cpc(base());
    ASSERT_TRUE(print(cpc));
    const auto got = readBack();
    ASSERT_EQ(got.names, (std::vector<std::string>{"CPC1_K1", "CPC2_K2", "CPC3_K3", "CPC4_K4"}));
    // 12.01 is rounded up to 13 while 12.00 stays 12. K3 takes its "*" row, 45.2 giving 46, and
    // does not add the sections to it. K4 has two records but no "*" row, so its length is 0 and
    // not 70.
    const struct {
        const char* sheet;
        const char* length;
    } cases[] = {{"CPC1_K1", "13"}, {"CPC2_K2", "12"}, {"CPC3_K3", "46"}, {"CPC4_K4", "0"}};
    for (const auto& c : cases) {
        // A copy, because got is const and operator[] is not available on a const map. On the copy
        // a missing cell reads as an empty string, so the comparison fails instead of throwing.
        auto cells = got.cells.at(c.sheet);
        EXPECT_EQ(cells["B8"], c.length) << c.sheet;
        // Every sheet is a copy of the untouched form.
        EXPECT_EQ(cells["A1"], "Kabelzugkarte") << c.sheet;
        // The date is a date cell, read back as such.
        const Date today = Date::today();
        char iso[16];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", today.year(), today.month(), today.day());
        // The first ten characters are the date; a time of day read back after it is left out of
        // the comparison.
        EXPECT_EQ(cells["D1"].substr(0, 10), iso) << c.sheet;
    }
}

TEST_F(PullingCardsEnv, LayingTypeOnSectionRowsDoesNotCountAsTheCumulatedRow) {
    // The cable manager writes the laying type into every section row; only
    // the "*" row carries the cable's length.
    writeCards({{"1", "K1", 7.3, "AP"},
                {"1", "K1", 4.1, "UP"},
                {"1", "K1", 11.4, "*"},
                {"2", "K2", 5.0, "AP"},
                {"2", "K2", 6.0, "UP"},
                {"3", "K3", 4.2, "AP"}});
    OXCPC cpc(base());
    ASSERT_TRUE(print(cpc));
    const auto got = readBack();
    ASSERT_EQ(got.names, (std::vector<std::string>{"CPC1_K1", "CPC2_K2", "CPC3_K3"}));
    // K1 takes the 11.4 of its "*" row and gives 12. K2 has two sections and no such row, hence 0.
    // K3 is a single record, so its own 4.2 counts and gives 5 although a laying type is set.
    const struct {
        const char* sheet;
        const char* length;
    } cases[] = {{"CPC1_K1", "12"}, {"CPC2_K2", "0"}, {"CPC3_K3", "5"}};
    for (const auto& c : cases) EXPECT_EQ(got.cells.at(c.sheet).at("B8"), c.length) << c.sheet;
}

TEST_F(PullingCardsEnv, ACableOnTwoDrawingsTakesItsCumulatedRowAndBothTransitions) {
    // Pieces on two drawings with their own sum rows, the riser between and
    // the cumulated row after them.
    const std::string t1 = "0002|1T0\r\n0052|010101\r\n", t3 = "0002|3T0\r\n0052|020101\r\n";
    const std::string board = "0002|1C0\r\n0050|01001\r\n";
    CpcRow first{"9", "K9", 1.5, "Aufputz", "R1\r\n", board};
    // With no end name the end address stays empty, so the transition linked in nachobj has to
    // show its own name in the card.
    first.nach = "";
    first.nachobj = t1;
    // The sum row repeats the raceway and the transition link of its piece; neither may appear
    // twice on the card.
    CpcRow firstSum = first;
    firstSum.laenge = 1.5;
    firstSum.va = "*";
    CpcRow riser{"9", "K9", 3.0, "Steigetrasse", "", ""};
    riser.von = "EG";
    riser.nach = "OG";
    CpcRow second{"9", "K9", 2.0, "*", "R2\r\n", board};
    second.von = "";
    // Here the transition hangs on the start of the piece, so the start object's link has to be
    // looked at as well as the end object's.
    second.vonobj = t3;
    CpcRow total{"9", "K9", 6.5, "*", "R1\r\nSchacht\r\nR2\r\n", board};
    // The order is part of the case: three rows carry "*", with 1.5, 2.0 and 6.5, and the
    // cumulated one comes last.
    writeCards({first, firstSum, riser, second, total});
    OXCPC cpc(base());
    ASSERT_TRUE(print(cpc));
    auto cells = readBack().cells.at("CPC1_K9");
    EXPECT_EQ(cells["B8"], "7") << "the cumulated row's 6.50, not the sum rows' 10.00";
    EXPECT_EQ(cells["A16"], "R1");
    // The cumulated row names "Schacht" before "R2", but the second drawing's row comes earlier
    // and has already brought "R2" in.
    EXPECT_EQ(cells["A17"], "R2");
    EXPECT_EQ(cells["A18"], "Schacht") << "each raceway once, in the order first met";
    // A transition without an address goes by its own name.
    EXPECT_EQ(cells["C16"], "1T0");
    EXPECT_EQ(cells["C17"], "3T0");
    EXPECT_EQ(cells["C18"], "");
}

TEST_F(PullingCardsEnv, StartFieldsFromTheFirstRecordEndFieldsFromTheLast) {
    const std::string kabel = cpcCable("NYY", "3x2,5");
    // Both records share the KID "7" and so form one card, while number, ends and cable differ. A
    // field taken from the wrong record would therefore show.
    writeCards({{"7", "K7", 5, "", "", "", "Anfang", "Mitte", kabel},
                {"7", "K7-zweiter", 5, "", "", "", "Mitte", "Ende", cpcCable("NYM", "1x1")}});
    OXCPC cpc(base());
    ASSERT_TRUE(print(cpc));
    auto cells = readBack().cells.at("CPC1_K7");
    EXPECT_EQ(cells["B2"], "K7");
    EXPECT_EQ(cells["B3"], "Anfang-adr");
    EXPECT_EQ(cells["B4"], "Anfang-sw");
    EXPECT_EQ(cells["B5"], "Anfang-sym");
    EXPECT_EQ(cells["B6"], "L-7");
    EXPECT_EQ(cells["B7"], "Anfang-ort");
    EXPECT_EQ(cells["D3"], "Ende-adr");
    EXPECT_EQ(cells["D5"], "Ende-sym");
    EXPECT_EQ(cells["D7"], "Ende-ort");
    // The padding between type and dimension shrinks to one blank in the combined cell; the two
    // cells below get the parts separately.
    EXPECT_EQ(cells["B9"], "NYY 3x2,5");
    EXPECT_EQ(cells["B10"], "NYY");
    EXPECT_EQ(cells["B11"], "3x2,5");
    // No key for the end's software address: the form's text stays.
    EXPECT_EQ(cells["D4"], "Vorlage");
    ASSERT_EQ(cpc.cards().size(), 1u);
    // The card holds the value even though the format file gives it no cell, so its absence from
    // the sheet is due to the format alone.
    EXPECT_EQ(cpc.cards()[0]->_XCTARGETSWADR, "Ende-sw");
}

TEST_F(PullingCardsEnv, RacewaysOnceAtTheirFirstPlaceTransitionsFromTheEndObjectLink) {
    // Raceways arrive as T1, T2, then T2, T3, then T1, and "T3" counts without a closing line
    // break. Two records link the same transition and give one cell; the middle one has no "0052"
    // line, and its end "Ende" is not listed.
    writeCards({{"1", "K1", 5, "", "T1\r\nT2\r\n", "0052|UEB-1\r\n", "A", "Ueb1"},
                {"1", "K1", 5, "", "T2\r\nT3", "0002|X\r\n", "B", "Ende"},
                {"1", "K1", 5, "", "T1", "0052|UEB-1\r\n", "C", "Ueb1"},
                {"2", "K2", 5, "", "", "", "A", "B"}});
    OXCPC cpc(base());
    ASSERT_TRUE(print(cpc));
    auto got = readBack();
    auto& first = got.cells.at("CPC1_K1");
    EXPECT_EQ(first["A16"], "T1");
    EXPECT_EQ(first["A17"], "T2");
    EXPECT_EQ(first["A18"], "T3");
    // count() is used because operator[] would create the missing cell and could not tell it from
    // an empty one.
    EXPECT_EQ(first.count("A19"), 0u);
    // A card with raceways leaves the form's cell for the info text.
    EXPECT_EQ(first["A15"], "Trassen:");
    EXPECT_EQ(first["C16"], "Ueb1-adr");
    EXPECT_EQ(first.count("C17"), 0u);
    // Without raceways: the info text, and no raceway cell.
    auto& second = got.cells.at("CPC2_K2");
    EXPECT_EQ(second["A15"], "Keine Trasse");
    EXPECT_EQ(second.count("A16"), 0u);
    EXPECT_EQ(second.count("C16"), 0u);

    // Each card is fitted to what it holds.
    office::Package package;
    // The read-back delivers values only, so the workbook is opened again here to get at the
    // column widths.
    ASSERT_TRUE(package.load((proj / "CPC.xlsx").string())) << package.error();
    office::Workbook wb;
    ASSERT_TRUE(wb.open(std::move(package)));
    const struct {
        const char* sheet;
        const char* column;
        std::string text;
    } widths[] = {{"CPC1_K1", "C", "Ueb1-adr"}, {"CPC2_K2", "A", "Keine Trasse"}};
    for (const auto& w : widths) {
        ASSERT_TRUE(wb.selectSheet(std::string(w.sheet)));
        // Tested for being set before it is dereferenced: a column without a width of its own
        // would otherwise end in an invalid access.
        const auto width = wb.columnWidth(w.column);
        ASSERT_TRUE(width) << w.sheet;
        // At least one width unit per character: 8 for "Ueb1-adr", 12 for "Keine Trasse".
        EXPECT_GE(*width, w.text.size()) << w.sheet;
    }
}

TEST_F(PullingCardsEnv, OnlyTheFirstHundredRacewaysAreWritten) {
    std::string tr;
    // One raceway more than the form has cells for.
    for (int i = 1; i <= 101; ++i) tr += "R" + std::to_string(i) + "\r\n";
    writeCards({{"1", "K1", 5, "", tr}});
    OXCPC cpc(base());
    ASSERT_TRUE(print(cpc));
    // The card itself keeps the surplus raceway; the limit takes effect on writing.
    ASSERT_EQ(cpc.cards()[0]->_XARW.size(), 101u);
    auto cells = readBack().cells.at("CPC1_K1");
    EXPECT_EQ(cells["A16"], "R1");
    EXPECT_EQ(cells["A115"], "R100");
    // Looks through the whole sheet, so the surplus raceway cannot have slipped into some other
    // cell either.
    for (const auto& [ref, value] : cells) EXPECT_NE(value, "R101") << ref;
}

TEST_F(PullingCardsEnv, HyphenBecomesAnUnderscoreOnlyOnTheFirstSheet) {
    // The same cable number under two KIDs gives two sheets, kept apart by the running number. The
    // slash becomes an underscore on both, the hyphen on the first alone.
    writeCards({{"1", "A-1/2"}, {"2", "A-1/2"}});
    OXCPC cpc(base());
    ASSERT_TRUE(print(cpc));
    EXPECT_EQ(readBack().names, (std::vector<std::string>{"CPC1_A_1_2", "CPC2_A-1_2"}));
}

TEST_F(PullingCardsEnv, DiameterFromTheMasterDataOnlyWhenItHasACell) {
    {
        // The table is opened exclusively, so it lives in an inner scope that ends before the
        // cards look up a diameter.
        dbf::Table t;
        ASSERT_TRUE(t.create(cables::OXKABELSTAMM::defaultTablePath(),
                             {{"KABEL_NR", 'N', 5, 0},
                              {"KABEL_ART", 'C', 50, 0},
                              {"KABEL_DIM", 'C', 25, 0},
                              {"MM", 'N', 6, 3},
                              {"KG", 'N', 8, 1},
                              {"KWHJEM", 'N', 8, 3},
                              {"FILLFACT", 'N', 10, 2},
                              {"MATCHCODE", 'C', 20, 0},
                              {"SIZECOND", 'N', 5, 1},
                              {"SIZEPROT", 'N', 5, 1},
                              {"DRUM_MAX", 'N', 4, 0}},
                             dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber("KABEL_NR", 1));
        EXPECT_TRUE(t.putString("KABEL_ART", "NYM-J"));
        EXPECT_TRUE(t.putString("KABEL_DIM", "3x1,5"));
        EXPECT_TRUE(t.putNumber("MM", 8.25));
        EXPECT_TRUE(t.commit());
    }
    writeFormat(true);
    // The second cable matches the master record in type only, the third in dimension only; a
    // diameter needs both to match.
    writeCards({{"1", "K1", 5, "", "", "", "A", "B", cpcCable("NYM-J", "3x1,5")},
                {"2", "K2", 5, "", "", "", "A", "B", cpcCable("NYM-J", "5x16")},
                {"3", "K3", 5, "", "", "", "A", "B", cpcCable("XYZ", "3x1,5")}});
    OXCPC with(base());
    ASSERT_TRUE(print(with));
    ASSERT_NE(with.cableMasterData(), nullptr);
    auto got = readBack();
    // 8.25 is shown with one decimal and rounded up to 8.3.
    EXPECT_EQ(got.cells.at("CPC1_K1")["B12"], "8.3");
    // Unknown dimension or type: the cell stays empty.
    EXPECT_EQ(got.cells.at("CPC2_K2").count("B12"), 0u);
    EXPECT_EQ(got.cells.at("CPC3_K3").count("B12"), 0u);

    // Without the cell the master data are not read, even where they are.
    writeFormat(false);
    OXCPC without(base());
    ASSERT_TRUE(print(without));
    // The master table still exists at this point, so the null pointer shows that it was not
    // loaded, not that it was not found.
    EXPECT_EQ(without.cableMasterData(), nullptr);
    EXPECT_EQ(without.cards()[0]->_XCCABLETYPEDIAMETER, "");
    EXPECT_EQ(readBack().cells.at("CPC1_K1").count("B12"), 0u);

    // The US master data give the diameter in inches: shown with three
    // decimals, as the cable data dialog shows it.
    setup->_XLUS = true;
    writeFormat(true);
    OXCPC us(base());
    ASSERT_TRUE(print(us));
    EXPECT_EQ(us.cards()[0]->_XCCABLETYPEDIAMETER, "8.250");
    // The card carries the text "8.250", while the cell reads back without the trailing zero.
    EXPECT_EQ(readBack().cells.at("CPC1_K1")["B12"], "8.25");
}

TEST_F(PullingCardsEnv, MoreCablesThanSheetsWriteTheFirstAndSaySo) {
    std::vector<CpcRow> rows;
    // 255 cables, one more than the sheets that get written.
    for (int i = 1; i <= 255; ++i) rows.push_back({std::to_string(i), "K" + std::to_string(i)});
    writeCards(rows);
    // The answer has to be queued before the cards are printed, because the message box comes up
    // during that call.
    cpcdrv::queueAnswer(gui::IDOK);
    OXCPC cpc(base());
    // Reaching the limit is no failure: the message is shown and the result is still true.
    ASSERT_TRUE(print(cpc));
    ASSERT_EQ(cpcdrv::shownBoxes().size(), 1u);
    EXPECT_EQ(cpcdrv::shownBoxes()[0].text, "Es wurden nur die ersten 254 Kabelzugkarten ausgegeben.");
    const auto got = readBack();
    ASSERT_EQ(got.names.size(), 254u);
    EXPECT_EQ(got.names.back(), "CPC254_K254");
    // The last sheet is filled and not just created.
    EXPECT_EQ(got.cells.at("CPC254_K254").at("B2"), "K254");
}

// The cards only read the run list: another workstation that has it open
// keeps nobody from printing them.
TEST_F(PullingCardsEnv, ARunListAnotherStationHasOpenIsRead) {
    writeCards({{"1", "K1", 12}});
    testsupport::HoldingChild other([&] {
        // Static, so the table stays open after the lambda has returned its answer; a local one
        // would be closed again before the cards are printed.
        static dbf::Table held;
        return held.open((proj / "OXKL.DBF").string(), dbf::Share::Shared) ? 'y' : 'n';
    });
    ASSERT_EQ(other.answer(), 'y');
    // Counted beforehand, so that only a box raised by the printing itself fails the test.
    const std::size_t shown = cpcdrv::shownBoxes().size();
    OXCPC cpc(base());
    EXPECT_TRUE(print(cpc));
    EXPECT_EQ(cpcdrv::shownBoxes().size(), shown);
    // Released after printing, so the table was held open the whole time the cards were read.
    other.release();
    EXPECT_EQ(readBack().names, (std::vector<std::string>{"CPC1_K1"}));
}

TEST_F(PullingCardsEnv, MissingRunListGivesFalseAfterThePrompt) {
    OXCPC cpc(base());
    // No table was written here, so GEN prompts and is answered with No. PRINT after a failed GEN
    // also gives false and leaves no workbook behind.
    cpcdrv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(cpc.GEN());
    EXPECT_FALSE(cpc.PRINT(app::projectFile("CPC.XLS")));
    EXPECT_FALSE(oxm_test::stdfs::exists(proj / "CPC.xlsx"));
}

// ---- started from the output dialog

class PullingCardsDialogEnv : public PullingCardsEnv {
protected:
    void SetUp() override {
        PullingCardsEnv::SetUp();
        // Needs the master folder, which the base class sets up first; TearDown drops the owner
        // before the base class cleans up.
        owner = std::make_unique<test::ListWriterOwner>((master / "OXREPS.DBF").string());
    }
    void TearDown() override {
        owner.reset();
        PullingCardsEnv::TearDown();
    }
    std::unique_ptr<test::ListWriterOwner> owner;
};

TEST_F(PullingCardsDialogEnv, FormatFileIsAskedForInTheMasterDataFolder) {
    // Ties the list number 45 to the writer name whose method is called directly below.
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(45).writer, "REPCPC");
    writeCards({{"1", "K1"}});
    // An older workbook is put in place to show that a cancelled file selection leaves it
    // untouched.
    testsupport::writeAll(proj / "CPC.xlsx", "old");
    OXREPORTSDIALOG dlg(*owner, 1);
    // An empty answer stands for a cancelled file dialog.
    cpcdrv::queueFileAnswer({});
    EXPECT_FALSE(dlg.REPCPC());
    ASSERT_EQ(cpcdrv::fileRequests().size(), 1u);
    const auto& req = cpcdrv::fileRequests()[0];
    EXPECT_EQ(req.kind, "open");
    EXPECT_EQ(req.caption, "Formatdatei waehlen");
    // Compared as paths, not as strings, so that a doubled separator does not count as a
    // difference.
    EXPECT_EQ(oxm_test::stdfs::path(req.initialDir), oxm_test::stdfs::path(app::masterDataDirectory()));
    ASSERT_FALSE(req.filters.empty());
    EXPECT_EQ(req.filters[0].first, "Kabelzugkarte");
    EXPECT_EQ(req.filters[0].second, "*.CPC");
    EXPECT_EQ(testsupport::readAll(proj / "CPC.xlsx"), "old");

    // The same dialog object is used again after the cancel, and the old workbook is now replaced
    // by a readable one.
    cpcdrv::queueFileAnswer({(master / "KZK.CPC").string()});
    EXPECT_TRUE(dlg.REPCPC());
    EXPECT_EQ(readBack().names, std::vector<std::string>{"CPC1_K1"});
}

TEST_F(PullingCardsDialogEnv, EmptyRunListWritesNoWorkbookAndSaysSo) {
    // Creates the table without records. Unlike a missing run list, this gets as far as the
    // message about having no cables.
    writeCards({});
    OXREPORTSDIALOG dlg(*owner, 1);
    // The file selection comes first and the message box after it, so both answers are queued
    // before the call.
    cpcdrv::queueFileAnswer({(master / "KZK.CPC").string()});
    cpcdrv::queueAnswer(gui::IDOK);
    EXPECT_FALSE(dlg.REPCPC());
    ASSERT_EQ(cpcdrv::shownBoxes().size(), 1u);
    EXPECT_EQ(cpcdrv::shownBoxes()[0].text, "Keine Kabel in der Kabelzugliste.");
    EXPECT_FALSE(oxm_test::stdfs::exists(proj / "CPC.xlsx"));
}

}  // namespace
