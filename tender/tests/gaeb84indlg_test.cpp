// The DA 84 import on a small revision with bidder 2: prices, components,
// title totals and discounts read from an offer file; the answers to the
// question about existing prices; the refusals of the content check; the
// preview and the currency of the file.
#include "tender/gaeb/gaeb84indlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filterlinks.h"
#include "tender/formats/gaeb90records.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvnachl.h"
#include "tender/ozmaskdlg.h"
#include "tender/tests/positions_testenv.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

// The bidder columns of one row: EP, EP1 .. EP4, GB.
struct Gaeb84Prices {
    // Values are given by position, so {7, 7, 0, 0, 0, 7} sets EP, EP1 and GB; left-out trailing
    // ones stay 0.
    double ep = 0, ep1 = 0, ep2 = 0, ep3 = 0, ep4 = 0, gb = 0;
};

// Each test starts from the revision built in SetUp, writes an offer to angebot.D84, runs the
// import through the dialog's own handlers and reads the tables back from disk. Nothing is
// compared in memory, so the helpers below open the DBF files anew on each call.
class Gaeb84ImportEnv : public tender_test::RevisionEnv {
protected:
    // The order matters: the base class supplies the project and its paths, the tables must exist
    // before rows go in, and the bidder's structure calls come before setPrices, which writes
    // EP_2, EP1_2 and GB_2 and expects each write to succeed.
    void SetUp() override {
        RevisionEnv::SetUp();
        KXCHECKDBS(project.string());
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        settings("1122PPPPI");
        titles({"01", "0101", "0102"});
        positions({{.oz = "01010010", .menge = 2}, {.oz = "01010020", .menge = 4}, {.oz = "01020010", .menge = 1}});
        ASSERT_TRUE(bidder->CHECKLVSTRUCTURE(posTable()));
        ASSERT_TRUE(bidder->CHECKLVSTRUCTSTRUCTURE(titleTable()));
        // Prices of an earlier offer: on the position the file leaves out, on
        // its title, and a discount of the bidder on title 0102.
        setPrices("01020010", {7, 7, 0, 0, 0, 7});
        // No offer here yields 99 for a title, so the value tells the outcomes apart: it survives
        // when the user keeps the prices and becomes 0 when they are cleared.
        setTitleTotal("0102", 99);
        {
            // The block ends the lifetime of both objects before a test lets the dialog work on
            // the same files.
            LVTITEL t(titleTable(), mask);
            LVNACHL n(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), mask, t);
            // The bidder has to be set before ADDNACHL, as discounts() lists only rows whose
            // BIETER is 2. The -3 lands in NACHL, not in PROZENT: an untouched revision reads back
            // as "0102||0|-300".
            n._XIBIETER = 2;
            ASSERT_TRUE(n.ADDNACHL(nullptr, "0102", "", true, -3, 0));
        }
        // Stands in for the log viewer: it records the file name, with " OEM" added when the
        // second argument is true, so a test can compare both in one string.
        app::registerLaterDialog("KXFILTERLOGFILEDIALOG", [this](app::WindowHandle, const std::vector<Value>& a) {
            viewer.push_back(a.at(0).text() + (a.at(1).logical() ? " OEM" : ""));
            return app::DialogOutcome{};
        });
        // Accepts the currency question and counts it. A count of 0 after OK means the import
        // stopped before it got to the currency.
        gt::onDialog("CURINDIALOG", [this](gui::Dialog& d) {
            ++currencyAsked;
            d.press("PBOK");
        });
        // List rows count from 1, hence the loop up to and including itemCount(). The texts are
        // collected before the button is pressed, while the dialog is still open.
        gt::onDialog("OZNOGOODDIALOG", [this](gui::Dialog& d) {
            auto& list = d.get<gui::ListBox>("LBNOGOOD");
            for (int i = 1; i <= list.itemCount(); ++i) notFound.push_back(list.itemText(i));
            d.press("PUSHBUTTON1");
        });
    }
    void TearDown() override {
        // The registered handler captures this fixture, so it has to go before the fixture does.
        app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG");
        RevisionEnv::TearDown();
    }
    // Loads the stored settings first and changes just the mask and the two currencies, so that
    // saving writes the other fields back as they were read.
    void settings(const std::string& ozMask, const std::string& base = "EUR") {
        KXPROJEKTANGABEN stored(in(GETKXSET()));
        stored._XCOZMASKE = ozMask;
        stored._XCCURBASE = stored._XCCURCUR = base;
        ASSERT_TRUE(stored.SAVE2DB(in(GETKXSET())));
    }
    // Writes EP, EP1 and GB only; ep2 to ep4 of the argument have no effect. Every row with this
    // OZ gets the prices.
    void setPrices(const std::string& oz, const Gaeb84Prices& p) {
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.getString("OZ", true) != oz) continue;
            EXPECT_TRUE(t.putNumber("EP_2", p.ep));
            EXPECT_TRUE(t.putNumber("EP1_2", p.ep1));
            EXPECT_TRUE(t.putNumber("GB_2", p.gb));
        }
    }
    void setTitleTotal(const std::string& oz, double total) {
        dbf::Table t;
        ASSERT_TRUE(t.open(titleTable(), dbf::Share::Exclusive));
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.getString("OZ", true) == oz) {
                EXPECT_TRUE(t.putNumber("GB_2", total));
            }
        }
    }
    // A table that can't be opened gives an empty map, so the at() calls in the tests throw
    // instead of passing on zeros. With a repeated OZ the last row would win.
    std::map<std::string, Gaeb84Prices> prices() {
        std::map<std::string, Gaeb84Prices> out;
        dbf::Table t;
        if (!t.open(posTable(), dbf::Share::Shared)) return out;
        for (t.goTop(); !t.eof(); t.skip())
            out[t.getString("OZ", true)] = {t.getNumber("EP_2"),  t.getNumber("EP1_2"), t.getNumber("EP2_2"),
                                            t.getNumber("EP3_2"), t.getNumber("EP4_2"), t.getNumber("GB_2")};
        return out;
    }
    // The grand total comes from GBT_2 of the first row, while the map holds GB_2 of each row.
    // With an unopened or empty table `grand` keeps the caller's value, so callers set it to 0
    // first.
    std::map<std::string, double> titleTotals(double* grand = nullptr) {
        std::map<std::string, double> out;
        dbf::Table t;
        if (!t.open(titleTable(), dbf::Share::Shared)) return out;
        t.goTop();
        if (grand && !t.eof()) *grand = t.getNumber("GBT_2");
        for (; !t.eof(); t.skip()) out[t.getString("OZ", true)] = t.getNumber("GB_2");
        return out;
    }
    // The bidder's discounts: "OZ|OZBIS|percent|amount".
    std::vector<std::string> discounts() {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(in("3__KXNACHL.DBF"), dbf::Share::Shared)) return out;
        for (t.goTop(); !t.eof(); t.skip()) {
            // Rows marked as deleted can still be met while skipping through the table, so they
            // are left out here, as are those of other bidders.
            if (t.deleted() || std::lround(t.getNumber("BIETER")) != 2) continue;
            // Both numbers are rounded to whole hundredths so that the strings compare exactly: -5
            // percent gives -500, an amount of -2 gives -200.
            out.push_back(t.getString("OZ", true) + "|" + t.getString("OZBIS", true) + "|" +
                          std::to_string(std::lround(t.getNumber("PROZENT") * 100)) + "|" +
                          std::to_string(std::lround(t.getNumber("NACHL") * 100)));
        }
        return out;
    }
    static std::string gaebOz(const std::string& oz, const OZMASKE& m) { return KXGAEBFORMATOZ(oz, m); }
    // The offer: 22 with components, 23 with 0.95, an unknown position,
    // title total 32 and the end record. `f` scales every amount (DEM).
    std::string offer(const std::string& ozMask = "1122PPPPI", const std::string& currency = "EUR", double f = 1,
                      bool opening = true) {
        long c = 1;
        std::vector<std::string> lines;
        // Without the opening record the rest of the offer stays the same, which isolates the
        // refusal for a missing record 00.
        if (opening) lines.push_back(KXGAEBSA00(c, "84", "L", ozMask, "90"));
        lines.push_back(KXGAEBSA08(c, currency, currency));
        lines.push_back(KXGAEBSA22(c, gaebOz("01010010", mask), 10 * f, 20 * f));
        lines.push_back(KXGAEBSA30(c, 0, 20, 6 * f, 3 * f, 0, 0, pa, 9 * f));
        // The total of 20 is 4 x 5, before the discount. The factor 0.95 comes back as its own
        // discount row of (0.95 - 1) x 100 = -5 percent for this one position.
        lines.push_back(KXGAEBSA23(c, gaebOz("01010020", mask), 5 * f, 20 * f, 0.95));
        lines.push_back(KXGAEBSA30(c, 0, 10, 3 * f, 2 * f, 0, 0, pa, 5 * f));
        // SetUp creates no such position. It ends up in the list of OZs not found, yet its total
        // of 1 is part of the 41 in record 32.
        lines.push_back(KXGAEBSA22(c, gaebOz("01019990", mask), 1 * f, 1 * f));
        // Factor 1 with an amount of -2 makes a discount by amount; in the end record below,
        // factor 0.97 with amount 0 makes one of -3 percent, stored under OZ "0".
        lines.push_back(KXGAEBSA32(c, "0101", 41 * f, 1, -2 * f));
        lines.push_back(KXGAEBSA99(c, 19, 41 * f, 0, 3, 0.97, 0));
        std::string out;
        for (const auto& l : lines) out += l + "\r\n";
        return out;
    }
    // Returns the dialog before OK, so a test can queue its answers first. The blanks around the
    // path check that the dialog accepts a name entered with them.
    std::unique_ptr<KXGAEB84INDIALOG> openWith(const std::string& content) {
        EXPECT_TRUE(fs::writeFileAtomic(in("angebot.D84"), content, false));
        auto d = std::make_unique<KXGAEB84INDIALOG>(nullptr, bidder);
        d->get<gui::Edit>("SLEFILE").setText(" " + in("angebot.D84") + " ");
        d->get<gui::Button>("RBANSI").press();
        return d;
    }
    std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        for (const auto& b : gt::shownBoxes()) out.push_back(b.text);
        return out;
    }

    // The 2 has to match the _2 columns and the BIETER filter used by the helpers above.
    std::shared_ptr<KXBIETERFIELDS> bidder = std::make_shared<KXBIETERFIELDS>(2);
    std::vector<std::string> viewer, notFound;
    int currencyAsked = 0;
};

TEST_F(Gaeb84ImportEnv, NoKeepsWhatTheFileOmitsAndReplacesTheDiscounts) {
    auto d = openWith(offer());
    // The answer must be queued before PBOK(), because the question is asked inside that call.
    gt::queueAnswer(gui::IDNO);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    const auto p = prices();
    // Components 6 and 3 under a unit price of 10: component 1 takes the rest.
    EXPECT_DOUBLE_EQ(p.at("01010010").ep, 10);
    EXPECT_DOUBLE_EQ(p.at("01010010").ep1, 7);
    EXPECT_DOUBLE_EQ(p.at("01010010").ep2, 3);
    EXPECT_DOUBLE_EQ(p.at("01010010").gb, 20);
    EXPECT_DOUBLE_EQ(p.at("01010020").ep, 5);
    EXPECT_DOUBLE_EQ(p.at("01010020").ep1, 3);
    EXPECT_DOUBLE_EQ(p.at("01010020").ep2, 2);
    // The total equals quantity x components: it is the quantity x unit price.
    EXPECT_DOUBLE_EQ(p.at("01010020").gb, 20);
    // The offer has no record for 01020010, so the answer No leaves the 7 from SetUp in place.
    EXPECT_DOUBLE_EQ(p.at("01020010").ep, 7);
    EXPECT_DOUBLE_EQ(p.at("01020010").gb, 7);
    double grand = 0;
    const auto t = titleTotals(&grand);
    // Record 32 equals the totals read (20 + 20 + 1, the unknown position too).
    EXPECT_DOUBLE_EQ(t.at("0101"), 41);
    EXPECT_DOUBLE_EQ(t.at("0102"), 99);
    EXPECT_DOUBLE_EQ(grand, 41);
    // The earlier discount of title 0102 is gone; the file's position range,
    // title and whole-offer discounts are the bidder's now.
    EXPECT_EQ(discounts(), (std::vector<std::string>{"01010020|01010020|-500|0", "0101||0|-200", "0||-300|0"}));
    EXPECT_EQ(notFound, std::vector<std::string>{"ZA 22: " + mask.OZINTERN2EXTERN("01019990")});
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Vorhandene Bieterpreise löschen ?"});
    EXPECT_EQ(currencyAsked, 1);
}

// Yes clears the positions the file leaves out as well: 01020010 drops from 7 to 0. Title 0102 has
// no record 32 and loses its 99, while 0101 takes its 41 from the file.
TEST_F(Gaeb84ImportEnv, YesClearsThePricesAndATitleWithoutItsTotalGetsNone) {
    auto d = openWith(offer());
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    const auto p = prices();
    EXPECT_DOUBLE_EQ(p.at("01020010").ep, 0);
    EXPECT_DOUBLE_EQ(p.at("01020010").ep1, 0);
    EXPECT_DOUBLE_EQ(p.at("01020010").gb, 0);
    EXPECT_DOUBLE_EQ(p.at("01010010").ep, 10);
    const auto t = titleTotals();
    EXPECT_DOUBLE_EQ(t.at("0102"), 0);
    EXPECT_DOUBLE_EQ(t.at("0101"), 41);
}

TEST_F(Gaeb84ImportEnv, ADemFileIntoAEuroBaseIsConverted) {
    // An amount field has two decimals, so 10 x 1.95583 = 19.5583 can't pass through the file
    // whole. The exact 10 and 20 expected below therefore also show that converted values are
    // rounded to cents.
    auto d = openWith(offer("1122PPPPI", "DEM", 1.95583));
    gt::queueAnswer(gui::IDNO);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->incomingCurrency(), "DEM");
    const auto p = prices();
    EXPECT_DOUBLE_EQ(p.at("01010010").ep, 10);
    EXPECT_DOUBLE_EQ(p.at("01010010").gb, 20);
    // The title total equals the totals read: the sum of the converted ones.
    EXPECT_DOUBLE_EQ(titleTotals().at("0101"), 41);
}

// Amounts of a cent in DEM: each converts to 0.01 EUR, their sum of 0.03 DEM
// to 0.02 EUR. A record 32 equal to the sum read stores the sum of the
// converted totals. Record 30 before any price record writes nothing.
TEST_F(Gaeb84ImportEnv, ATitleTotalEqualToTheSumReadKeepsTheConvertedTotals) {
    long c = 1;
    std::string file;
    for (const std::string& l :
         {KXGAEBSA00(c, "84", "L", "1122PPPPI", "90"), KXGAEBSA08(c, "DEM", "DEM"),
          KXGAEBSA30(c, 0, 0, 1, 1, 0, 0, pa, 2), KXGAEBSA22(c, gaebOz("01010010", mask), 0.01, 0.01),
          KXGAEBSA22(c, gaebOz("01010020", mask), 0.01, 0.01), KXGAEBSA23(c, gaebOz("01019990", mask), 0.01, 0.01, 1),
          KXGAEBSA32(c, "0101", 0.03, 1, 0), KXGAEBSA99(c, 19, 0.03, 0, 3, 1, 0)}) {
        file += l + "\r\n";
    }
    auto d = openWith(file);
    // Yes removes the 7s from SetUp, so an EP1 of 1 found afterwards could only come from the
    // stray record 30.
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    double grand = 0;
    EXPECT_DOUBLE_EQ(titleTotals(&grand).at("0101"), 0.03);
    EXPECT_DOUBLE_EQ(grand, 0.03);
    const auto p = prices();
    EXPECT_DOUBLE_EQ(p.at("01010010").gb, 0.01);
    EXPECT_DOUBLE_EQ(p.at("01010010").ep1, 0);
    EXPECT_DOUBLE_EQ(p.at("01020010").ep1, 0);
    EXPECT_EQ(notFound, std::vector<std::string>{"ZA 23: " + mask.OZINTERN2EXTERN("01019990")});
    // The factors are all 1 and the amounts 0, so the file brings no discount, and the earlier one
    // on title 0102 is removed all the same.
    EXPECT_TRUE(discounts().empty());
}

// OK forces the mask check: an empty project refuses another mask too.
TEST_F(Gaeb84ImportEnv, AnotherMaskIsRefusedWhileEveryRevisionIsEmpty) {
    // Recreating both tables drops the rows from SetUp. The mask is then no longer locked, which
    // the assertion confirms before the import is tried.
    for (const std::string& table : {posTable(), titleTable()}) stdfs::remove(table);
    ASSERT_TRUE(CHECKKXLVPOS(posTable()));
    ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
    ASSERT_FALSE(OZMASKEISLOCKED(project.string()));
    auto d = openWith(offer("11PPPP"));
    gt::queueAnswer(gui::IDOK);
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{
                              "Ungültige OZ-Maske: 11PPPP,\r\ndefinierte OZ-Maske für dieses Projekt: 1122PPPPI."});
    // The mask is refused before the currency is asked for.
    EXPECT_EQ(currencyAsked, 0);
}

// A title table that cannot be opened ends OK without a word and makes the
// dialog invalid; nothing is written.
TEST_F(Gaeb84ImportEnv, ATitleTableNotOpenableStopsOk) {
    auto d = openWith(offer());
    // A folder under the table's name makes every open fail. The file has to go first, since its
    // name must be free for the folder.
    stdfs::remove(titleTable());
    stdfs::create_directories(titleTable());
    gt::queueAnswer(gui::IDNO);  // keep the prices
    gt::queueAnswer(gui::IDNO);  // no retry of the table
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(d->_XSIRC, -1);
    // Zero left over proves that both questions were asked: the one about the prices and the one
    // about a retry.
    EXPECT_EQ(gt::pendingAnswers(), 0);
    // The offer has 10 for this position; 0 shows that the import stopped before writing prices,
    // not just before the title totals.
    EXPECT_DOUBLE_EQ(prices().at("01010010").ep, 0);
    EXPECT_EQ(discounts(), std::vector<std::string>{"0102||0|-300"});
}

// A cancelled conversion shows its report; the working copy of an earlier
// import is not read.
TEST_F(Gaeb84ImportEnv, ACancelledConversionReadsNoOlderWorkingCopy) {
    // The older working copy is a complete, valid offer. Were it read, the currency question would
    // appear and 01010010 would get its price of 10.
    ASSERT_TRUE(fs::writeFileAtomic(in("GAEBIN.DAT"), offer(), false));
    auto d = openWith("<?xml version=\"1.0\"?>\r\n<GAEB/>\r\n");
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(viewer, std::vector<std::string>{in("GAEBIN.LOG")});
    EXPECT_EQ(currencyAsked, 0);
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_DOUBLE_EQ(prices().at("01010010").ep, 0);
}

TEST_F(Gaeb84ImportEnv, RefusalsLeaveTheRevisionUntouched) {
    const auto before = prices();
    const struct {
        const char* name;
        std::string content;  // empty: no exchange file
        // Once checking has begun, its progress text stays in the error line after a refusal; only
        // a missing file puts its own message there.
        std::string errorLine;
        std::string box;
        bool currencyCancelled;
    } cases[] = {
        {"no file", "", "Austauschdatei nicht vorhanden.", "", false},
        {"no record 00", offer("1122PPPPI", "EUR", 1, false), "Prüfe Austauschdatei ...",
         "Fehler: Zeilenart 00 Eröffnungssatz Leistungsverzeichnis fehlt.", false},
        {"another mask", offer("11PPPP"), "Prüfe Austauschdatei ...",
         "Ungültige OZ-Maske: 11PPPP,\r\ndefinierte OZ-Maske für dieses Projekt: 1122PPPPI.", false},
        {"currency cancelled", offer(), "Prüfe Austauschdatei ...", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the boxes of the case before, so that boxTexts() holds this case only. It has to
        // come before the handler below is set.
        gt::reset();
        int currencyShown = 0;
        // Takes the place of the accepting handler from SetUp. The counter is new for each case,
        // so 1 is expected only where the import gets as far as the currency.
        gt::onDialog("CURINDIALOG", [&currencyShown](gui::Dialog& dlg) {
            ++currencyShown;
            dlg.press("PBCANCEL");
        });
        std::error_code ec;
        // Removes the file of the case before; the error_code form reports a failure without
        // throwing.
        stdfs::remove(in("angebot.D84"), ec);
        auto d = std::make_unique<KXGAEB84INDIALOG>(nullptr, bidder);
        if (!c.content.empty()) {
            ASSERT_TRUE(fs::writeFileAtomic(in("angebot.D84"), c.content, false));
        }
        d->get<gui::Edit>("SLEFILE").setText(in("angebot.D84"));
        // An answer is queued only where a box is expected.
        if (!c.box.empty()) gt::queueAnswer(gui::IDOK);
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(d->errorLine()->caption(), c.errorLine);
        EXPECT_EQ(boxTexts(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        EXPECT_EQ(prices().size(), before.size());
        EXPECT_DOUBLE_EQ(prices().at("01020010").ep, 7);
        // A refused file must not put its own mask into the project settings.
        EXPECT_EQ(KXPROJEKTANGABEN(in(GETKXSET()))._XCOZMASKE, "1122PPPPI");
        EXPECT_EQ(currencyShown, c.currencyCancelled ? 1 : 0);
    }
}

TEST_F(Gaeb84ImportEnv, PreviewShowsTheWorkingCopyWithTheCharacterSet) {
    auto d = openWith(offer());
    // openWith() has pressed RBANSI, so the first preview comes without the OEM mark; the second
    // one follows the switch to RBOEM.
    d->PBPREVIEW();
    d->get<gui::Button>("RBOEM").press();
    d->PBPREVIEW();
    EXPECT_EQ(viewer, (std::vector<std::string>{in("GAEBIN.DAT"), in("GAEBIN.DAT") + " OEM"}));
    // A file that can't be read counts as empty text and fails the search. "84L" comes from the
    // opening record, so the working copy holds the offer itself.
    EXPECT_NE(fs::readFile(in("GAEBIN.DAT")).value_or("").find("84L"), std::string::npos);
}

// The filters' last folder: where browsing starts and what it remembers.
struct Gaeb84FilterLinksFake : FilterLinks {
    std::string KXFILTERGETLASTPATH() override { return "/daten/gaeb"; }
    void KXFILTERSETLASTPATH(const std::string& folder) override { stored.push_back(folder); }
    // Keeps one entry per call, so a call made after a cancelled choice would show up as a second
    // entry.
    std::vector<std::string> stored;
};

TEST_F(Gaeb84ImportEnv, BrowseStartsInTheFiltersLastFolderAndRemembersTheNewOne) {
    Gaeb84FilterLinksFake links;
    setFilterLinks(&links);
    KXGAEB84INDIALOG d(nullptr, bidder);
    // Sets an error first, so that the empty caption checked below proves that choosing a file
    // clears it.
    d.ERRMSG("Austauschdatei nicht vorhanden.");
    gt::queueFileAnswer({"/y/angebot.D84"});
    d.PBBROWSE();
    // An empty answer stands for a cancelled choice; the path from the first one has to stay in
    // the field.
    gt::queueFileAnswer({});
    d.PBBROWSE();
    // The links object lives on this test's stack. It is unhooked before the first ASSERT, which
    // could leave the test early and keep a dangling pointer registered.
    setFilterLinks(nullptr);
    ASSERT_EQ(gt::fileRequests().size(), 2u);
    const gt::FileRequest& r = gt::fileRequests().front();
    EXPECT_EQ(r.kind, "open");
    EXPECT_EQ(r.caption, "GAEB-Austauschdatei");
    EXPECT_EQ(r.initialDir, "/daten/gaeb");
    EXPECT_EQ(r.filters, (std::vector<std::pair<std::string, std::string>>{{"*.D8?", "*.D8?"}}));
    EXPECT_EQ(d.get<gui::Edit>("SLEFILE").text(), "/y/angebot.D84");
    EXPECT_EQ(d.errorLine()->caption(), "");
    // A cancelled choice remembers nothing.
    EXPECT_EQ(links.stored, std::vector<std::string>{"/y/"});
}

// Checks only that the dialog can be drawn and saved; the picture goes to the build folder and is
// compared with nothing.
TEST_F(Gaeb84ImportEnv, Screenshot) {
    KXGAEB84INDIALOG d(nullptr, bidder);
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots";
    stdfs::create_directories(dir);
    d.show();
    EXPECT_TRUE(d.savePng((dir / "KXGAEB84InWIN.png").string()));
}

}  // namespace
