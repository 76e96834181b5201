// Cable drums over the rows of a cable run list: first fit, cables longer
// than a drum, the extra length and dimensions the master data lacks.
#include "cables/tests/enginefixture.h"

#include <map>

#include "app/values/oyinifile.h"
#include "cables/oxcabledrums.h"
#include "results/oxkltables.h"

using namespace cables_test;
using tamo::cables::OXCABLEDRUMS;

namespace {

// One row of the run list. A cable may have several rows under the same number: those with kum
// false are its sections, the one with kum true carries its total length. The lines of addkab name
// additional cables, and the same lines of addkabAnz give their counts.
struct KlRow {
    std::string knr;
    double length;
    bool kum = true;
    std::string type = "NYM", dim = "3x1,5";
    int count = 1;
    std::string addkab{}, addkabAnz{};
};

// Pads the type to 50 characters and adds a blank, so the dimension starts at the 52nd: "NYM" gets
// 47 blanks and then the separator. The type may have at most 50 characters, because the pad count
// is unsigned and would wrap round.
std::string drumCableText(const std::string& type, const std::string& dim) {
    return type + std::string(50 - type.size(), ' ') + " " + dim;
}

}  // namespace

// Runs the allocation against a real run list table, while the drum sizes come from the map sizes
// instead of the cable catalogue.
class DrumTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The lookup reads sizes when it is called, so a test can still change an entry after the
        // set-up. It holds this fixture's address and therefore has to be reset in TearDown.
        tamo::cables::setCableDrumData({[this](const std::string& type, const std::string& dim) {
            const auto it = sizes.find(type + "|" + dim);
            // No entry and an entry of 0 are two cases: the first puts a cable among the unknown
            // ones, the second gives it a drum on which nothing fits.
            return it == sizes.end() ? std::optional<double>() : std::optional<double>(it->second);
        }});
        ASSERT_TRUE(tamo::results::CREATEOXKL(kl, dir_.string()));
    }
    void TearDown() override {
        // The table is let go before the base class clears up the folder it lies in.
        kl.reset();
        tamo::cables::resetCableDrumData();
        EngineTest::TearDown();
    }
    void write(const std::vector<KlRow>& rows) {
        for (const auto& r : rows) {
            ASSERT_TRUE(kl->appendBlank());
            EXPECT_TRUE(kl->putString("KNR", r.knr));
            EXPECT_TRUE(kl->putString("KABELT", drumCableText(r.type, r.dim)));
            EXPECT_TRUE(kl->putLogical("KUM", r.kum));
            EXPECT_TRUE(kl->putNumber("LAENGE", r.length));
            EXPECT_TRUE(kl->putNumber("ANZAHL", r.count));
            EXPECT_TRUE(kl->putMemo("ADDKAB", r.addkab));
            EXPECT_TRUE(kl->putMemo("ADDKAB_ANZ", r.addkabAnz));
            EXPECT_TRUE(kl->putString("DIST", "UV1"));
            ASSERT_TRUE(kl->commit());
        }
    }
    // ADDCABLEREC may itself move the table on to the last row of a cable, so the skip of the loop
    // then lands on the next cable.
    OXCABLEDRUMS allocate() {
        OXCABLEDRUMS drums;
        for (kl->goTop(); !kl->eof(); kl->skip()) EXPECT_TRUE(drums.ADDCABLEREC(*kl));
        return drums;
    }
    std::map<std::string, double> sizes{{"NYM|3x1,5", 500.0}, {"NYM|5x2,5", 0.0}};
    tamo::app::OXDBSERVERPTR kl;
};

TEST_F(DrumTest, FirstFitOpensASecondDrumOnlyWhenNoOpenDrumHasRoom) {
    // K1 and K2 make 400. K3 would bring that to 550 and opens a second drum. K4 goes back to the
    // first one, 400 + 99 = 499, although the second has room too.
    write({{"K1", 200}, {"K2", 200}, {"K3", 150}, {"K4", 99}});
    auto drums = allocate();
    ASSERT_EQ(drums.IDRUMS(), 2);
    EXPECT_DOUBLE_EQ(drums.GETDRUMBYINDEX(1)->FLENGTH(), 499.0);  // K1, K2, then K4 fills the first drum
    EXPECT_EQ(drums.GETDRUMBYINDEX(1)->ICABLES(), 3);
    EXPECT_EQ(drums.GETDRUMBYINDEX(1)->GETCABLEBYINDEX(3)->_XCCABLENO, "K4");
    EXPECT_DOUBLE_EQ(drums.GETDRUMBYINDEX(2)->FLENGTH(), 150.0);
    EXPECT_DOUBLE_EQ(drums.GETDRUMBYINDEX(2)->FMAXLENGTH(), 500.0);
    EXPECT_EQ(drums.IBADCABLES(), 0);
    // Drums and cables count from 1; index 0 and an index past the end give a null pointer.
    EXPECT_EQ(drums.GETDRUMBYINDEX(0), nullptr);
    EXPECT_EQ(drums.GETDRUMBYINDEX(3), nullptr);
    EXPECT_EQ(drums.GETDRUMBYINDEX(1)->GETCABLEBYINDEX(4), nullptr);
}

TEST_F(DrumTest, ACableLongerThanADrumOverflowsAndLeavesItsDrumEmpty) {
    // K1 opens a drum of 500 that it cannot fit on, so the drum stays empty and K1 is listed as
    // bad, still pointing to that drum. K9 has a known dimension of size 0 and ends the same way
    // on the second drum.
    write({{"K1", 600}, {"K2", 100}, {"K9", 10, true, "NYM", "5x2,5"}});
    auto drums = allocate();
    ASSERT_EQ(drums.IDRUMS(), 2);
    ASSERT_EQ(drums.IBADCABLES(), 2);
    auto bad = drums.GETBADCABLEBYINDEX(1);
    EXPECT_EQ(bad->_XCCABLENO, "K1");
    EXPECT_EQ(bad->_XODRUM, drums.GETDRUMBYINDEX(1));
    // The empty drum takes the next cable of its text.
    EXPECT_EQ(drums.GETDRUMBYINDEX(1)->ICABLES(), 1);
    EXPECT_DOUBLE_EQ(drums.GETDRUMBYINDEX(1)->FLENGTH(), 100.0);
    // Without a maximum length every cable overflows.
    EXPECT_EQ(drums.GETBADCABLEBYINDEX(2)->_XCCABLENO, "K9");
    EXPECT_EQ(drums.GETDRUMBYINDEX(2)->ICABLES(), 0);
    EXPECT_EQ(drums.GETBADCABLEBYINDEX(3), nullptr);
}

TEST_F(DrumTest, ExtraLengthFromTheSettingsAndWrittenBackWhenMissing) {
    // Without an extra length the two cables make 490 and share one drum. With 5 added to each
    // they make 250 + 250 = 500, and a drum has to stay below its maximum, so the second cable
    // needs a drum of its own.
    write({{"K1", 245}, {"K2", 245}});
    {
        auto drums = allocate();
        EXPECT_DOUBLE_EQ(drums._XFADDLENGTH, 0.0);
        EXPECT_EQ(drums.IDRUMS(), 1);
    }
    // The first allocation found no such setting, took 0 and wrote it into the file.
    EXPECT_EQ(app::OYINIFILE("oxCDrum.INI").GETSTRINGVALUE("Settings", "AddLengthToCable"), "0");
    app::OYINIFILE("oxCDrum.INI").SETNUMVALUE("Settings", "AddLengthToCable", 5);
    auto drums = allocate();
    EXPECT_DOUBLE_EQ(drums._XFADDLENGTH, 5.0);
    // 250 left after the first: exactly the second cable's length is not room enough.
    ASSERT_EQ(drums.IDRUMS(), 2);
    // The extra is part of the stored cable length, 245 + 5, and not just of the comparison.
    EXPECT_DOUBLE_EQ(drums.GETDRUMBYINDEX(1)->GETCABLEBYINDEX(1)->_XFLENGTH, 250.0);
}

TEST_F(DrumTest, UnknownDimensionIsOnNoDrumAndListedApart) {
    // NYY 4x16 is missing from sizes, so K1 opens no drum and is not counted as bad either. The
    // single drum is the one K2 opened before it proved too long.
    write({{"K1", 50, true, "NYY", "4x16"}, {"K2", 600}});
    auto drums = allocate();
    ASSERT_EQ(drums._XAUNKNOWNCABLES.size(), 1u);
    EXPECT_EQ(drums._XAUNKNOWNCABLES[0]->_XCCABLENO, "K1");
    EXPECT_EQ(drums.IBADCABLES(), 1);
    EXPECT_EQ(drums.GETBADCABLEBYINDEX(1)->_XCCABLENO, "K2");
    EXPECT_EQ(drums.IDRUMS(), 1);
    gui::test::setActive(true);
    // The answer is queued before the report is made, so that its message box does not wait for a
    // user.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_EQ(drums.REPORTUNKNOWNCABLES(), 1);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("\r\nK1  NYY 4x16"), std::string::npos);
    // With nothing to report no box appears, which is why the count of shown boxes stays at 1.
    EXPECT_EQ(OXCABLEDRUMS().REPORTUNKNOWNCABLES(), 0);
    EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
}

// In an English data language without a term for the type the run list
// marks it untranslated: the drum is the master data's for the type itself.
TEST_F(DrumTest, ATypeMarkedUntranslatedTakesItsOwnDrum) {
    // The size is found under plain NYM, as the map has no entry with the mark. The drums
    // themselves are kept apart by the full text, so K2 does not join K1 although 110 would fit.
    write({{"K1", 50, true, "!L!NYM"}, {"K2", 60}});
    auto drums = allocate();
    EXPECT_TRUE(drums._XAUNKNOWNCABLES.empty());
    ASSERT_EQ(drums.IDRUMS(), 2);
    EXPECT_DOUBLE_EQ(drums.GETDRUMBYINDEX(1)->FMAXLENGTH(), 500.0);
    EXPECT_EQ(drums.GETDRUMBYINDEX(1)->GETCABLEBYINDEX(1)->_XCCABLENO, "K1");
}

TEST_F(DrumTest, OneCableOverItsRowsWithParallelAndAdditionalCables) {
    // Two additional texts, matched line by line with the counts "1" and "2": one NYM 5x2,5 and
    // two NYY 4x16.
    const std::string add = drumCableText("NYM", "5x2,5") + "\r\n" + drumCableText("NYY", "4x16") + "\r\n";
    write({{"K1", 30, false, "NYM", "3x1,5", 2, add, "1\r\n2\r\n"},
           {"K1", 20, false, "NYM", "3x1,5", 2, add, "1\r\n2\r\n"},
           {"K1", 50, true, "NYM", "3x1,5", 2, add, "1\r\n2\r\n"},
           {"K2", 7}});
    // Replaces the size 0 from the fixture, with which the additional NYM cable would overflow
    // instead of lying on its drum.
    sizes["NYM|5x2,5"] = 1000.0;
    OXCABLEDRUMS drums;
    kl->goTop();
    ASSERT_TRUE(drums.ADDCABLEREC(*kl));
    // A single call has used up all three rows of K1, so the skip further down reaches K2.
    EXPECT_EQ(kl->recNo(), 3u);  // on the cable's last row
    // Main and parallel cable on the drum of its text, one additional NYM, two NYY unknown.
    ASSERT_EQ(drums.IDRUMS(), 2);
    EXPECT_EQ(drums.GETDRUMBYINDEX(1)->ICABLES(), 2);
    // The total row's 50 counts once for the main and once for the parallel cable; adding the
    // sections of 30 and 20 would double it.
    EXPECT_DOUBLE_EQ(drums.GETDRUMBYINDEX(1)->FLENGTH(), 100.0);  // section rows not counted
    EXPECT_EQ(drums.GETDRUMBYINDEX(2)->CCABLEDIM(), drumCableText("NYM", "5x2,5"));
    EXPECT_EQ(drums.GETDRUMBYINDEX(2)->GETCABLEBYINDEX(1)->_XCDIST, "UV1");
    // The list has one entry for each cable, not one for each dimension.
    EXPECT_EQ(drums._XAUNKNOWNCABLES.size(), 2u);
    kl->skip();
    ASSERT_TRUE(drums.ADDCABLEREC(*kl));
    EXPECT_EQ(drums.GETDRUMBYINDEX(1)->ICABLES(), 3);
}

TEST(CableText, TypeAndDimensionOfACableText) {
    // Five characters and 45 blanks fill the type's 50 places. The trailing blanks show that the
    // dimension comes back trimmed; a text too short to hold one gives an empty string.
    const std::string text = std::string("NYM-J") + std::string(45, ' ') + " 3x1,5  ";
    EXPECT_EQ(tamo::cables::GETKABELSTRINGNAME(text), "NYM-J");
    EXPECT_EQ(tamo::cables::GETKABELSTRINGDIM(text), "3x1,5");
    EXPECT_EQ(tamo::cables::GETKABELSTRINGDIM("short"), "");
}

TEST_F(DrumTest, EndCodesFromTheStoredDrawingObjects) {
    // Builds the stored form of a symbol's properties, as the run list keeps it for both ends of a
    // cable.
    auto props = [](const std::map<int, std::string>& values) {
        tamo::objects::OXIOBJECT o;
        o.SETUPOBJECT(tamo::objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
        for (const auto& [id, v] : values) o.SETPROPVALUE(id, v);
        return o.CPROPS();
    };
    using tamo::objects::OXI;
    write({{"K1", 10}});
    kl->goTop();
    // Both ends carry a board designation and a plant code, so the result shows which one is
    // chosen. The first end has a board class of 2 and takes the designation, trimmed of its
    // blanks; the second has no class and takes the plant code.
    EXPECT_TRUE(
        kl->putMemo("VONOBJ", props({{OXI::KPROPUVTYPE, "2"}, {OXI::KPROPCMUV, " UV-2 "}, {OXI::KPROPAOK, "=X"}})));
    EXPECT_TRUE(kl->putMemo("NACHOBJ", props({{OXI::KPROPCMUV, "UV-9"}, {OXI::KPROPAOK, "=A1+R12"}})));
    ASSERT_TRUE(kl->commit());
    auto drums = allocate();
    ASSERT_EQ(drums.IDRUMS(), 1);
    const auto cable = drums.GETDRUMBYINDEX(1)->GETCABLEBYINDEX(1);
    EXPECT_EQ(cable->_XCFROMLOCCODE, "UV-2");   // a sub-board: its designation
    EXPECT_EQ(cable->_XCTOLOCCODE, "=A1+R12");  // no board class: plant and location
}
