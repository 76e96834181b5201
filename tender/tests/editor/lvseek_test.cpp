// The search engines over a fixture revision: the notes search goes on after
// each hit and starts again after the end, the quantity-record search looks
// at the record's position and leaves the position table where it was, the
// history takes a text once, and one upper-case rule holds for all engines.
#include "tender/editor/lvseek.h"

#include "app/tables/oopendbf.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/positions_testenv.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;

namespace {

using SeekTexts = std::vector<std::string>;

// A dialog with nothing but the search field and the message field.
class SeekHost : public gui::Dialog {
public:
    SeekHost() : Dialog(nullptr, resource()) {}
    gui::ComboBox& combo() { return get<gui::ComboBox>("CBSEEK"); }
    gui::Control& message() { return *control("SEEKMSG"); }

private:
    static std::shared_ptr<const gui::DialogResource> resource() {
        return std::make_shared<const gui::DialogResource>(
            gui::parseDialogResource("DIALOG SEEKHOST 0 0 200 40 \"Suche\"\n"
                                     "100 COMBOBOX CBSEEK \"\" 2 2 120 60\n"
                                     "101 FIXEDTEXT SEEKMSG \"\" 2 20 120 10\n",
                                     "SEEKHOST.dlg"));
    }
};

class Seek : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        gui::ensureApplication();
    }
    // A table with the memo NOTES, one record per text.
    std::unique_ptr<app::OXDBSERVER> notes(const SeekTexts& texts) {
        auto db = std::make_unique<app::OXDBSERVER>();
        EXPECT_TRUE(db->create(in("NOTES.DBF"), {{"NAME", 'C', 10, 0}, {"NOTES", 'M', 10, 0}}));
        for (const auto& t : texts) {
            EXPECT_TRUE(db->appendBlank());
            EXPECT_TRUE(db->putMemo("NOTES", t));
        }
        db->goTop();
        return db;
    }
    // Texts of the positions 10, 20, 30 ... under title 0101: {MATCODE, KURZTEXT, LANGTEXT}.
    void positionTexts(const std::vector<SeekTexts>& texts) {
        std::vector<tender_test::PosRow> rows;
        for (std::size_t i = 0; i < texts.size(); ++i) rows.push_back({ozOf(i + 1)});
        positions(rows);
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ASSERT_TRUE(t.goTo(static_cast<std::uint32_t>(i + 1)));
            EXPECT_TRUE(t.putString("MATCODE", texts[i][0]));
            EXPECT_TRUE(t.putMemo("KURZTEXT", texts[i][1]));
            EXPECT_TRUE(t.putMemo("LANGTEXT", texts[i][2]));
        }
    }
    static std::string ozOf(std::size_t n) { return "0101" + common::LEAD0(static_cast<long long>(n * 10), 4) + " "; }
    // Runs one search with the text in the combo box; the record found, 0 for none.
    static std::uint32_t seek(OYSEEK& engine, SeekHost& host, app::OXDBSERVER& db, const std::string& text) {
        host.combo().setCaption(text);
        const bool found = engine.SEEK();
        // The dialog moves its table to the hit.
        if (found) db.goTo(engine._XIREC);
        return found ? engine._XIREC : 0;
    }
    static SeekTexts items(gui::ComboBox& c) {
        SeekTexts out;
        for (int i = 1; i <= c.itemCount(); ++i) out.push_back(c.itemText(i));
        return out;
    }
    static SeekTexts boxTexts() {
        SeekTexts out;
        for (const auto& b : gt::shownBoxes()) out.push_back(b.text);
        return out;
    }
};

TEST_F(Seek, NotesSearchGoesOnThenStartsAgain) {
    auto db = notes({"keine", "Kabel NYM", "Leitung", "KABELKANAL", "ein kabel mehr"});
    SeekHost host;
    NOTESSEEK engine(*db, &host.combo(), &host.message());
    EXPECT_FALSE(host.message().isVisible());
    EXPECT_EQ(seek(engine, host, *db, "kabel"), 2u);
    EXPECT_TRUE(host.message().isVisible());
    EXPECT_EQ(host.message().caption(), "Suche ...");
    engine.CLEARMSG();
    EXPECT_FALSE(host.message().isVisible());
    EXPECT_EQ(seek(engine, host, *db, "kabel"), 4u);
    EXPECT_EQ(seek(engine, host, *db, " kabel "), 5u);
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(seek(engine, host, *db, "kabel"), 0u);
    EXPECT_EQ(boxTexts(), (SeekTexts{"Ende des Suchbereiches."}));
    EXPECT_EQ(db->recNo(), 5u);  // the table stays where the dialog left it
    EXPECT_EQ(seek(engine, host, *db, "kabel"), 2u);
}

TEST_F(Seek, NoMatchReportsTheEndEachTime) {
    auto db = notes({"eins", "zwei"});
    SeekHost host;
    NOTESSEEK engine(*db, &host.combo(), &host.message());
    for (int i = 0; i < 3; ++i) gt::queueAnswer(gui::IDOK);
    // The repeat searches after the current row and forgets the text; the
    // third request is a new search from the top.
    const std::string kept[] = {"drei", "", "drei"};
    for (const std::string& k : kept) {
        EXPECT_EQ(seek(engine, host, *db, "drei"), 0u);
        EXPECT_EQ(engine.lastText(), k);
    }
    EXPECT_EQ(boxTexts().size(), 3u);
}

TEST_F(Seek, EmptyTextIsRefusedAndForgetsTheLastOne) {
    auto db = notes({"Kabel", "Kabel"});
    SeekHost host;
    NOTESSEEK engine(*db, &host.combo(), &host.message());
    EXPECT_EQ(seek(engine, host, *db, "Kabel"), 1u);
    engine.CLEARMSG();
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(seek(engine, host, *db, "   "), 0u);
    ASSERT_EQ(boxTexts(), (SeekTexts{"Es wurde kein Suchtext angegeben."}));
    EXPECT_NE(gt::shownBoxes()[0].flags & gui::MB_TASKMODAL, 0u);
    EXPECT_FALSE(host.message().isVisible());
    // The same text as before the empty one is a new search again.
    EXPECT_EQ(seek(engine, host, *db, "Kabel"), 1u);
}

TEST_F(Seek, HistoryTakesATextOnceAndComesBack) {
    auto db = notes({"Kabel", "Rohr"});
    SeekHost host;
    NOTESSEEK engine(*db, &host.combo(), &host.message());
    EXPECT_EQ(seek(engine, host, *db, "Kabel"), 1u);
    EXPECT_EQ(seek(engine, host, *db, "KABEL"), 1u);
    EXPECT_EQ(seek(engine, host, *db, "rohr"), 2u);
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(seek(engine, host, *db, "Dose"), 0u);
    EXPECT_EQ(engine.history(), (SeekTexts{"Kabel", "rohr"}));
    EXPECT_EQ(items(host.combo()), (SeekTexts{"Kabel", "rohr"}));
    host.combo().clear();
    host.combo().setCaption("Rohr");
    engine.REINIT();
    EXPECT_EQ(items(host.combo()), (SeekTexts{"Kabel", "rohr"}));
    EXPECT_EQ(host.combo().currentText(), "Rohr");
}

TEST_F(Seek, QuantityRecordsByTheirPositionsText) {
    positionTexts({{"", "Leuchte", "Deckenleuchte"},
                   {"", "Schalter", "Serienschalter mit KABELanschluss"},
                   {"", "Dose", "Abzweigdose"}});
    quantities({{ozOf(3), 1}, {"0101099 ", 2}, {ozOf(2), 3}, {ozOf(1), 4}});
    auto lv = openLv();
    lv->ODB()->goTo(3);
    app::OXDBSERVER& ma = *lv->OMASSEN()->ODB();
    ASSERT_TRUE(ma.setOrder(0));
    ma.goTop();
    SeekHost host;
    KXMASEEK engine(ma, &host.combo(), &host.message(), *lv);
    EXPECT_EQ(seek(engine, host, ma, "kabel"), 3u);
    EXPECT_EQ(lv->ODB()->recNo(), 3u);
    EXPECT_EQ(seek(engine, host, ma, "leuchte"), 4u);
    EXPECT_EQ(lv->ODB()->recNo(), 3u);
    // The record without a position never matches, not even on an empty position text.
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(seek(engine, host, ma, "0101099"), 0u);
}

TEST_F(Seek, PositionSearchByTextLooksAtCodeShortAndLongText) {
    positionTexts({{"", "Leuchte", ""}, {"KAB-12", "Dose", ""}, {"", "", "Kabelkanal"}});
    auto lv = openLv();
    app::OXDBSERVER& db = *lv->ODB();
    db.goTop();
    SeekHost host;
    LVSEEK engine(db, &host.combo(), &host.message());
    EXPECT_EQ(seek(engine, host, db, "kab"), 2u);
    EXPECT_EQ(seek(engine, host, db, "kab"), 3u);
    engine._XLOZ = true;
    engine._XCOZ = "01010030";
    EXPECT_EQ(seek(engine, host, db, "1.1.30"), 3u);
}

TEST(SeekUpper, OneRuleForAllEngines) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"kabel", "KABEL"}, {"grüße", "GRÜßE"},     {"Straße", "STRAßE"}, {"äöüéàçñ", "ÄÖÜÉÀÇÑ"},
        {"œšžÿ", "ŒŠŽŸ"},   {"1,5 mm²", "1,5 MM²"}, {"÷", "÷"},
    };
    for (const auto& c : cases) EXPECT_EQ(seekUpper(c.in), c.out) << c.in;
}

TEST_F(Seek, SharpSIsNotDoubleS) {
    auto db = notes({"Grüsse", "GRÜßE"});
    SeekHost host;
    NOTESSEEK engine(*db, &host.combo(), &host.message());
    EXPECT_EQ(seek(engine, host, *db, "grüße"), 2u);
}

}  // namespace
