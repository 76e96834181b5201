// The DA 84 import on a small revision with bidder 2: prices, components,
// title totals and discounts read from an offer file; the answers to the
// question about existing prices; the refusals of the content check; the
// preview and the currency of the file.
#include "tender/gaeb/gaeb84indlg.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "tender/gaeb90/gaeb90records.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvnachl.h"
#include "tender/ozmaskdlg.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/forklimit.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"
#include "testsupport/mounts.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

// The bidder columns of one row: EP, EP1 .. EP4, GB.
struct Gaeb84Prices {
    double ep = 0, ep1 = 0, ep2 = 0, ep3 = 0, ep4 = 0, gb = 0;
};

class Gaeb84ImportEnv : public tender_test::RevisionEnv {
protected:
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
        setTitleTotal("0102", 99);
        {
            LVTITEL t(titleTable(), mask);
            LVNACHL n(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), mask, t);
            n._XIBIETER = 2;
            ASSERT_TRUE(n.ADDNACHL(nullptr, "0102", "", true, -3, 0));
        }
        app::registerLaterDialog("KXFILTERLOGFILEDIALOG", [this](app::WindowHandle, const std::vector<Value>& a) {
            viewer.push_back(a.at(0).text() + (a.at(1).logical() ? " OEM" : ""));
            return app::DialogOutcome{};
        });
        answerDialogs();
    }
    // The currency dialog answered OK, the list of OZs not found noted.
    void answerDialogs() {
        gt::onDialog("CURINDIALOG", [this](gui::Dialog& d) {
            ++currencyAsked;
            d.press("PBOK");
        });
        gt::onDialog("OZNOGOODDIALOG", [this](gui::Dialog& d) {
            auto& list = d.get<gui::ListBox>("LBNOGOOD");
            for (int i = 1; i <= list.itemCount(); ++i) notFound.push_back(list.itemText(i));
            d.press("PUSHBUTTON1");
        });
    }
    void TearDown() override {
        app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG");
        RevisionEnv::TearDown();
    }
    void settings(const std::string& ozMask, const std::string& base = "EUR") {
        KXPROJEKTANGABEN stored(in(GETKXSET()));
        stored._XCOZMASKE = ozMask;
        stored._XCCURBASE = stored._XCCURCUR = base;
        ASSERT_TRUE(stored.SAVE2DB(in(GETKXSET())));
    }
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
    std::map<std::string, Gaeb84Prices> prices() {
        std::map<std::string, Gaeb84Prices> out;
        dbf::Table t;
        if (!t.open(posTable(), dbf::Share::Shared)) return out;
        for (t.goTop(); !t.eof(); t.skip())
            out[t.getString("OZ", true)] = {t.getNumber("EP_2"),  t.getNumber("EP1_2"), t.getNumber("EP2_2"),
                                            t.getNumber("EP3_2"), t.getNumber("EP4_2"), t.getNumber("GB_2")};
        return out;
    }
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
            if (t.deleted() || std::lround(t.getNumber("BIETER")) != 2) continue;
            out.push_back(t.getString("OZ", true) + "|" + t.getString("OZBIS", true) + "|" +
                          std::to_string(std::lround(t.getNumber("PROZENT") * 100)) + "|" +
                          std::to_string(std::lround(t.getNumber("NACHL") * 100)));
        }
        return out;
    }
    static std::string gaebOz(const std::string& oz, const classification::OZMASKE& m) { return KXGAEBFORMATOZ(oz, m); }
    // The offer: 22 with components, 23 with 0.95, an unknown position,
    // title total 32 and the end record. `f` scales every amount (DEM).
    std::string offer(const std::string& ozMask = "1122PPPPI", const std::string& currency = "EUR", double f = 1,
                      bool opening = true) {
        long c = 1;
        std::vector<std::string> lines;
        if (opening) lines.push_back(KXGAEBSA00(c, "84", "L", ozMask, "90"));
        lines.push_back(KXGAEBSA08(c, currency, currency));
        lines.push_back(KXGAEBSA22(c, gaebOz("01010010", mask), 10 * f, 20 * f));
        lines.push_back(KXGAEBSA30(c, 0, 20, 6 * f, 3 * f, 0, 0, pa, 9 * f));
        lines.push_back(KXGAEBSA23(c, gaebOz("01010020", mask), 5 * f, 20 * f, 0.95));
        lines.push_back(KXGAEBSA30(c, 0, 10, 3 * f, 2 * f, 0, 0, pa, 5 * f));
        lines.push_back(KXGAEBSA22(c, gaebOz("01019990", mask), 1 * f, 1 * f));
        lines.push_back(KXGAEBSA32(c, "0101", 41 * f, 1, -2 * f));
        lines.push_back(KXGAEBSA99(c, 19, 41 * f, 0, 3, 0.97, 0));
        std::string out;
        for (const auto& l : lines) out += l + "\r\n";
        return out;
    }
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

    std::shared_ptr<KXBIETERFIELDS> bidder = std::make_shared<KXBIETERFIELDS>(2);
    std::vector<std::string> viewer, notFound;
    int currencyAsked = 0;
};

TEST_F(Gaeb84ImportEnv, NoKeepsWhatTheFileOmitsAndReplacesTheDiscounts) {
    auto d = openWith(offer());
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
    EXPECT_TRUE(discounts().empty());
}

// OK forces the mask check: an empty project refuses another mask too.
TEST_F(Gaeb84ImportEnv, AnotherMaskIsRefusedWhileEveryRevisionIsEmpty) {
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
    EXPECT_EQ(currencyAsked, 0);
}

// A title table that cannot be opened ends OK without a word and makes the
// dialog invalid; nothing is written.
TEST_F(Gaeb84ImportEnv, ATitleTableNotOpenableStopsOk) {
    auto d = openWith(offer());
    stdfs::remove(titleTable());
    stdfs::create_directories(titleTable());
    gt::queueAnswer(gui::IDNO);  // keep the prices
    gt::queueAnswer(gui::IDNO);  // no retry of the table
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(d->_XSIRC, -1);
    EXPECT_EQ(gt::pendingAnswers(), 0);
    EXPECT_DOUBLE_EQ(prices().at("01010010").ep, 0);
    EXPECT_EQ(discounts(), std::vector<std::string>{"0102||0|-300"});
}

// A cancelled conversion shows its report; the working copy of an earlier
// import is not read.
TEST_F(Gaeb84ImportEnv, ACancelledConversionReadsNoOlderWorkingCopy) {
    ASSERT_TRUE(fs::writeFileAtomic(in("GAEBIN.DAT"), offer(), false));
    auto d = openWith("<?xml version=\"1.0\"?>\r\n<GAEB/>\r\n");
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(viewer, std::vector<std::string>{(stdfs::path(d->workingCopy()).parent_path() / "GAEBIN.LOG").string()});
    EXPECT_FALSE(stdfs::exists(in("GAEBIN.LOG")));
    EXPECT_EQ(currencyAsked, 0);
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_DOUBLE_EQ(prices().at("01010010").ep, 0);
}

TEST_F(Gaeb84ImportEnv, RefusalsLeaveTheRevisionUntouched) {
    const auto before = prices();
    const struct {
        const char* name;
        std::string content;  // empty: no exchange file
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
        gt::reset();
        int currencyShown = 0;
        gt::onDialog("CURINDIALOG", [&currencyShown](gui::Dialog& dlg) {
            ++currencyShown;
            dlg.press("PBCANCEL");
        });
        std::error_code ec;
        stdfs::remove(in("angebot.D84"), ec);
        auto d = std::make_unique<KXGAEB84INDIALOG>(nullptr, bidder);
        if (!c.content.empty()) {
            ASSERT_TRUE(fs::writeFileAtomic(in("angebot.D84"), c.content, false));
        }
        d->get<gui::Edit>("SLEFILE").setText(in("angebot.D84"));
        if (!c.box.empty()) gt::queueAnswer(gui::IDOK);
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(d->errorLine()->caption(), c.errorLine);
        EXPECT_EQ(boxTexts(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        EXPECT_EQ(prices().size(), before.size());
        EXPECT_DOUBLE_EQ(prices().at("01020010").ep, 7);
        EXPECT_EQ(KXPROJEKTANGABEN(in(GETKXSET()))._XCOZMASKE, "1122PPPPI");
        EXPECT_EQ(currencyShown, c.currencyCancelled ? 1 : 0);
    }
}

TEST_F(Gaeb84ImportEnv, PreviewShowsTheWorkingCopyWithTheCharacterSet) {
    auto d = openWith(offer());
    d->PBPREVIEW();
    d->get<gui::Button>("RBOEM").press();
    d->PBPREVIEW();
    // The working copy lies in the dialog's own folder, not in the project.
    EXPECT_EQ(viewer, (std::vector<std::string>{d->workingCopy(), d->workingCopy() + " OEM"}));
    EXPECT_NE(fs::readFile(d->workingCopy()).value_or("").find("84L"), std::string::npos);
    EXPECT_FALSE(stdfs::exists(in("GAEBIN.DAT")));
}

// The filters' last folder: where browsing starts and what it remembers.
struct Gaeb84FilterLinksFake : FilterLinks {
    std::string KXFILTERGETLASTPATH() override { return "/daten/gaeb"; }
    void KXFILTERSETLASTPATH(const std::string& folder) override { stored.push_back(folder); }
    std::vector<std::string> stored;
};

TEST_F(Gaeb84ImportEnv, BrowseStartsInTheFiltersLastFolderAndRemembersTheNewOne) {
    Gaeb84FilterLinksFake links;
    setFilterLinks(&links);
    KXGAEB84INDIALOG d(nullptr, bidder);
    d.ERRMSG("Austauschdatei nicht vorhanden.");
    gt::queueFileAnswer({"/y/angebot.D84"});
    d.PBBROWSE();
    gt::queueFileAnswer({});
    d.PBBROWSE();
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

TEST_F(Gaeb84ImportEnv, Screenshot) {
    KXGAEB84INDIALOG d(nullptr, bidder);
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots";
    stdfs::create_directories(dir);
    d.show();
    EXPECT_TRUE(d.savePng((dir / "KXGAEB84InWIN.png").string()));
}

// Hostile offers through OK: each refused whole with its message (or by the
// conversion, which shows its report), the dialog open and the project
// folder byte for byte as it was; the whole offer is then taken, its
// working copy kept in the project with the prices.
TEST_F(Gaeb84ImportEnv, HostileOffersThroughOkLeaveTheFolderAsItWas) {
    const std::string whole = offer();
    const std::string body = whole.substr(0, whole.rfind("99"));
    const std::string file = in("angebot.D84");
    struct Case {
        std::string name, bytes, reason;
        bool afterCurrency = false;  // refused once the amounts are known in the base currency
    };
    std::vector<Case> cases;
    // The conversion refuses what is no GAEB 90 file at all and shows its
    // report ("report"); the check refuses what the conversion passes.
    const std::string reasons[] = {"report", "report", "report", "report", "report", "report", "report"};
    std::size_t n = 0;
    for (const auto& v : testsupport::hostileVariants(whole, 3 * 82 + 30))
        cases.push_back({v.name, v.bytes, reasons[n++]});
    // One price record and the end record with these amounts.
    const auto priced = [this](double unit, double total) {
        long k = 1;
        std::string out;
        for (const std::string& l :
             {KXGAEBSA00(k, "84", "L", "1122PPPPI", "90"), KXGAEBSA08(k, "EUR", "EUR"),
              KXGAEBSA22(k, gaebOz("01010010", mask), unit, total), KXGAEBSA99(k, 19, total, 0, 1, 1, 0)})
            out += l + "\r\n";
        return out;
    };
    std::string fourMb;
    while (fourMb.size() < (4u << 20)) fourMb += whole;
    long c = 20;
    const std::string twice = body + KXGAEBSA22(c, gaebOz("01010010", mask), 3, 6) + "\r\n" + whole.substr(body.size());
    cases.insert(
        cases.end(),
        {
            {"cut at a line end", body, "Die Datei ist unvollständig: sie endet nicht mit dem Satz 33 oder 99."},
            {"the file twice", whole + whole, "Zeile 10:\r\nNach dem Schlusssatz 99 folgt ein weiterer Satz."},
            {"4 MB", fourMb, "Zeile 10:\r\nNach dem Schlusssatz 99 folgt ein weiterer Satz."},
            {"overlong line", body + std::string(5000, '2') + "\r\n" + whole.substr(body.size()), "report"},
            {"a position priced twice", twice,
             "Zeile 9:\r\nPositionsnummer doppelt vergeben: " + mask.OZINTERN2EXTERN("01010010")},
            {"a huge unit price", priced(99999999.99, 20), "Zeile 3:\r\nWert zu groß für das Feld EP_2: 99999999.99",
             true},
            {"a total of 2000000000", priced(10, 2000000000),
             "Zeile 3:\r\nWert zu groß für das Feld GB_2: 2000000000.00", true},
        });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        gt::reset();
        answerDialogs();
        viewer.clear();
        currencyAsked = 0;
        auto d = openWith(k.bytes);
        const auto before = testsupport::folderSnapshot(project);
        gt::queueAnswer(gui::IDOK);
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(d->outcome(), tender::IMPORTOUTCOME::Refused);
        if (k.reason == "report") {
            EXPECT_TRUE(gt::shownBoxes().empty());
            EXPECT_EQ(viewer,
                      std::vector<std::string>{(stdfs::path(d->workingCopy()).parent_path() / "GAEBIN.LOG").string()});
        } else {
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            EXPECT_EQ(boxTexts()[0].rfind("Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + file, 0), 0u)
                << boxTexts()[0];
            EXPECT_NE(boxTexts()[0].find(k.reason), std::string::npos) << boxTexts()[0];
            // Refused before anything is asked but the currency.
            EXPECT_EQ(currencyAsked, k.afterCurrency ? 1 : 0);
        }
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    }
    // The largest amounts the bidder's columns hold are taken whole.
    gt::reset();
    answerDialogs();
    {
        auto d = openWith(priced(9999999.99, 999999999.99));
        gt::queueAnswer(gui::IDNO);
        d->PBOK();
        EXPECT_TRUE(d->isEnded());
        EXPECT_DOUBLE_EQ(prices().at("01010010").ep, 9999999.99);
        EXPECT_DOUBLE_EQ(prices().at("01010010").gb, 999999999.99);
        double grand = 0;
        (void)titleTotals(&grand);
        EXPECT_DOUBLE_EQ(grand, 999999999.99);
    }
    // The whole offer: taken, its working copy and report in the project.
    gt::reset();
    answerDialogs();
    notFound.clear();
    auto d = openWith(whole);
    gt::queueAnswer(gui::IDYES);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->outcome(), tender::IMPORTOUTCOME::Done);
    EXPECT_DOUBLE_EQ(prices().at("01010010").ep, 10);
    EXPECT_EQ(fs::readFile(in("GAEBIN.DAT")), fs::readFile(d->workingCopy()));
    EXPECT_TRUE(stdfs::exists(in("GAEBIN.LOG")));
}

// An offer none of whose prices belongs to a position of the bill takes
// nothing: the list of those OZs, then the box that says so, and the
// project folder as it was (Yes cleared no prices).
TEST_F(Gaeb84ImportEnv, AnOfferThatPricesNoPositionOfTheBillTakesNothing) {
    long c = 1;
    std::string file;
    for (const std::string& l : {KXGAEBSA00(c, "84", "L", "1122PPPPI", "90"), KXGAEBSA08(c, "EUR", "EUR"),
                                 KXGAEBSA22(c, gaebOz("01019990", mask), 1, 1), KXGAEBSA32(c, "0101", 1, 0.9, 0),
                                 KXGAEBSA99(c, 19, 1, 0, 3, 0.9, 0)})
        file += l + "\r\n";
    auto d = openWith(file);
    const auto before = testsupport::folderSnapshot(project);
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDOK);
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(notFound, std::vector<std::string>{"ZA 22: " + mask.OZINTERN2EXTERN("01019990")});
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Vorhandene Bieterpreise löschen ?",
                                                    "Die Datei wurde gelesen, es wurde keine Position übernommen.\r\n" +
                                                        in("angebot.D84")}));
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    EXPECT_DOUBLE_EQ(prices().at("01020010").ep, 7);
}

// Killed at any moment, the prices, title totals, discounts and settings
// are wholly as they were or wholly imported, and nothing of the import is
// left behind.
TEST_F(Gaeb84ImportEnv, KilledAtAnyMomentThePricesAreWhollyOldOrWhollyNew) {
    ASSERT_TRUE(fs::writeFileAtomic(in("angebot.D84"), offer("1122PPPPI", "DEM", 1.95583), false));
    testsupport::TempFolder work;
    // The working copy counts with the tables: absent when old, the offer's
    // when new (the folder snapshotted is the one prepared last).
    stdfs::path last;
    const auto withWorkingCopy = [&last](std::map<std::string, std::string>& state) {
        if (const auto bytes = fs::readFile((last / "GAEBIN.DAT").string())) state["GAEBIN.DAT"] = *bytes;
    };
    const auto counts = testsupport::killLoop(
        work.path(),
        [this, &last](const stdfs::path& dir) {
            stdfs::copy(project, dir);
            last = dir;
        },
        [this](const stdfs::path& dir) {
            auto d = std::make_unique<KXGAEB84INDIALOG>(nullptr, bidder);
            d->get<gui::Edit>("SLEFILE").setText((dir / "angebot.D84").string());
            d->get<gui::Button>("RBANSI").press();
            gt::queueAnswer(gui::IDYES);
            d->PBOK();
            return d->isEnded();
        },
        30, 841, {}, withWorkingCopy, {"GAEBIN.DAT.TMP", "GAEBIN.LOG.TMP"});
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Each write of the import of an offer (its prices cleared first) fails in
// turn, as a disk that fills there and as one I/O error: the prices, title
// totals, discounts and settings stay wholly as they were or are wholly
// imported, and the box names the file and why.
TEST_F(Gaeb84ImportEnv, EveryWriteFailsInTurnAndThePricesAreWhollyOldOrWhollyNew) {
    ASSERT_TRUE(fs::writeFileAtomic(in("angebot.D84"), offer("1122PPPPI", "DEM", 1.95583), false));
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(project.string(), error, onwards, [&] {
            auto d = std::make_unique<KXGAEB84INDIALOG>(nullptr, bidder);
            d->get<gui::Edit>("SLEFILE").setText(in("angebot.D84"));
            d->get<gui::Button>("RBANSI").press();
            gt::queueAnswer(gui::IDYES);
            const std::size_t shown = gt::shownBoxes().size();
            d->PBOK();
            testsupport::RunAnswer a;
            a.ok = d->isEnded() && d->endCode() == 0;
            a.box = testsupport::boxesSince(shown);
            return a;
        });
        testsupport::printFaultLoop("GAEB offer import", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GT(counts.failedCalls, 5);
    }
}

// The offer on a project mounted read-only, and on a full disk: the words
// every importer uses, and the project as it was. Runs in a child with a
// mount namespace of its own; skipped where none can be made.
class Gaeb84ImportMounts : public Gaeb84ImportEnv {
protected:
    // The child's box texts in `out`; false when the child could not set the
    // mount up.
    bool inChild(const std::function<bool()>& mountIt, const std::string& out) {
        const std::string content = offer();
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            if (!testsupport::privateMounts() || !mountIt()) ::_exit(3);
            gt::setFailureHandler([](const std::string&) {});
            tender::IMPORTOUTCOME o = tender::IMPORTOUTCOME::Done;
            try {
                auto d = std::make_unique<KXGAEB84INDIALOG>(nullptr, bidder);
                d->get<gui::Edit>("SLEFILE").setText(file);
                d->get<gui::Button>("RBANSI").press();
                gt::queueAnswer(gui::IDYES);
                d->PBOK();
                o = d->outcome();
            } catch (...) {
            }
            std::ofstream texts(out, std::ios::binary);
            for (const auto& b : gt::shownBoxes()) texts << b.text << "\n----\n";
            texts.close();
            ::_exit(o == tender::IMPORTOUTCOME::NotSaved ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return false;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the import was not refused as not saved";
        return true;
    }
    void SetUp() override {
        Gaeb84ImportEnv::SetUp();
        file = (work.path() / "angebot.D84").string();
        ASSERT_TRUE(fs::writeFileAtomic(file, offer(), false));
    }
    testsupport::TempFolder work{"gaeb84mount"};
    std::string file;
};

TEST_F(Gaeb84ImportMounts, AReadOnlyProjectSaysSo) {
    const auto before = testsupport::folderSnapshot(project);
    const std::string out = (work.path() / "boxes.txt").string();
    const std::string dir = project.string();
    if (!inChild([&] { return testsupport::mountReadOnly(dir); }, out)) GTEST_SKIP() << "no mount namespace here";
    const std::string texts = fs::readFile(out).value_or("");
    EXPECT_NE(texts.find("Das Projekt ist schreibgeschützt und kann nur angesehen werden: " + dir), std::string::npos)
        << texts;
    EXPECT_EQ(texts.find("Bieterpreise konnten nicht"), std::string::npos) << texts;
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
}

TEST_F(Gaeb84ImportMounts, AFullDiskGivesTheSystemsReason) {
    const std::string out = (work.path() / "boxes.txt").string();
    const std::string dir = project.string();
    const std::string copy = (work.path() / "copy").string();
    stdfs::copy(project, copy);
    // The project on a file system hardly larger than its tables.
    std::uintmax_t size = 0;
    for (const auto& e : stdfs::directory_iterator(project)) size += (e.file_size() + 4095) / 4096 * 4096;
    const std::string options = "size=" + std::to_string((size + 2 * 4096) / 1024) + "k";
    if (!inChild(
            [&] {
                if (!testsupport::mountTmpfs(dir, options)) return false;
                stdfs::copy(copy, dir);
                return true;
            },
            out))
        GTEST_SKIP() << "no mount namespace here";
    const std::string texts = fs::readFile(out).value_or("");
    EXPECT_NE(texts.find("Der Datenträger ist voll."), std::string::npos) << texts;
}

}  // namespace
