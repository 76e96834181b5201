// The conversion of the old library into library 002: group codes, insert
// modes, running numbers, the copied files and their bitmaps.
#include <QImage>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "common/tests/iconfixtures.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "symbols/convertoldlib.h"
#include "symbols/tests/libfixture.h"

namespace tamo::symbols::testing {
namespace {

namespace stdfs = std::filesystem;

struct Old {
    std::string symbol, id, insmode, descr;
    bool slide = true;
};

class ConvertOldLib : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        app::setIniDirectory(folder_.path());
        in_ = folder_.file("OLD/IN");
        sld_ = folder_.file("OLD/SLD");
        stdfs::create_directories(in_);
        stdfs::create_directories(sld_);
        EXPECT_TRUE(profile::writeString(folder_.file("OXF.INI"), "tamoCAD path", "IN", in_));
        EXPECT_TRUE(profile::writeString(folder_.file("OXF.INI"), "tamoCAD path", "IN_SLD", sld_));
    }

    // Builds the old library in two places: the table ICONS.DBF goes into the slide folder, and
    // the drawings go into the folder of key IN. A failed ASSERT leaves only this helper, so the
    // calling test still runs on.
    void oldLibrary(const std::vector<Old>& recs) {
        dbf::Table t;
        ASSERT_TRUE(
            t.create(sld_ + "/ICONS.DBF",
                     {{"SYMBOL", 'C', 6, 0}, {"ID", 'C', 4, 0}, {"INSMODE", 'C', 2, 0}, {"DESCR", 'C', 40, 0}}));
        for (const auto& r : recs) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("SYMBOL", r.symbol));
            EXPECT_TRUE(t.putString("ID", r.id));
            EXPECT_TRUE(t.putString("INSMODE", r.insmode));
            EXPECT_TRUE(t.putString("DESCR", r.descr));
            ASSERT_TRUE(t.commit());
            // File names follow oldSymbolName and not the raw SYMBOL text: "7" becomes I007, while
            // "1234" becomes I1234.
            const std::string name = oldSymbolName(r.symbol);
            testsupport::writeAll(in_ + "/" + name + ".DWG", "dwg " + name);
            if (r.slide)
                iconfix::writeSlide(sld_ + "/" + name + ".SLD", {{0, 0, 100, 0}, {100, 0, 100, 100}, {0, 0, 100, 100}});
        }
        t.close();
    }

    // OZ, DWG, INSMODE of every record, in record order.
    std::vector<std::vector<std::string>> run(bool expected = true) {
        app::OXDBSERVERPTR t;
        EXPECT_TRUE(app::OOPEN_DBF(table(), "", false, t));
        // Without a table there is nothing to convert; the empty list then fails the caller's size
        // check.
        if (!t) return {};
        EXPECT_EQ(CONVERTOLDLIB(nullptr, *t), expected);
        std::vector<std::vector<std::string>> out;
        // The fourth column joins SX and VY, so "11" stands for "1" in both fields.
        for (t->goTop(); !t->eof(); t->skip(1))
            out.push_back({t->getString("OZ", true), t->getString("DWG", true), t->getString("INSMODE", true),
                           t->getString("SX", true) + t->getString("VY", true)});
        return out;
    }

    std::string in_, sld_;
};

// Traces: ID "v" gives group 0101 and "FS" gives 0105, while "ZZ", the blank ID and " s1 " all
// land in 0114 and take its numbers 0001, 0002 and 0003 in record order. INSMODE "X" becomes 3,
// "V" or "v" becomes 2 and a blank becomes 1.
TEST_F(ConvertOldLib, CodeTableGivesGroupsModesNumbersAndBitmaps) {
    oldLibrary({{"7", "v", "X", "Leuchte"},
                {"8", "ZZ", "V", "Fremd 1"},
                {"9", "FS", "", "Schalter"},
                {"10", "S1", "", "Sonder", false},  // no slide: passed over, no number used
                {"11", "", "", "Fremd 2"},
                {"1234", " s1 ", "v", "Sonder 2"}});
    const auto recs = run();
    // Library 004 stays; the old 002 symbols are gone.
    const std::vector<std::vector<std::string>> expected = {
        {"00401010001"},  // the record of library 004 stays
        {"00201010001", "I007", "3", "11"},
        {"00201140001", "I008", "2", "11"},
        {"00201050001", "I009", "1", "11"},
        {"00201140002", "I011", "1", "11"},
        {"00201140003", "I1234", "2", "11"},
    };
    // The sizes must agree before the loop below indexes both lists.
    ASSERT_EQ(recs.size(), expected.size());
    // Starts at 1 because expected[0] holds only the OZ while a read record has four columns; that
    // OZ is compared on its own below.
    for (std::size_t i = 1; i < recs.size(); ++i) EXPECT_EQ(recs[i], expected[i]) << i;
    EXPECT_EQ(recs[0][0], "00401010001");
    for (const char* name : {"I007", "I008", "I009", "I011", "I1234"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(exists("002", std::string(name) + ".DWG"));
        EXPECT_TRUE(exists("002", std::string(name) + ".SLD"));
        // An image that cannot be loaded has size 0 x 0, so the size checks also catch a missing
        // bitmap. The suffix is not always the edge length: _40 is 40 pixels, but _35 is 32.
        const QImage big(QString::fromStdString(settings_.symbols + "/002/" + name + "_40.BMP"));
        const QImage small(QString::fromStdString(settings_.symbols + "/002/" + name + "_35.BMP"));
        EXPECT_EQ(big.size(), QSize(40, 40));
        EXPECT_EQ(small.size(), QSize(32, 32));
    }
    // I010.DWG was present in the old folder, so its absence here shows that a missing slide also
    // stops the copying of the drawing.
    EXPECT_FALSE(exists("002", "I010.DWG"));
    // A second run gives the same records: the numbers start again.
    EXPECT_EQ(run(), recs);
}

TEST_F(ConvertOldLib, MissingFolderSettingStopsBeforeAnyChange) {
    oldLibrary({{"7", "V", "", "Leuchte"}});
    // Blanks one key at a time. The end of each pass writes the folder back, so the second pass
    // fails because of IN_SLD alone.
    for (const char* key : {"IN", "IN_SLD"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(profile::writeString(folder_.file("OXF.INI"), "tamoCAD path", key, ""));
        gui::test::reset();
        gui::test::setActive(true);
        // The answer has to be queued before the run, since the message box comes up during the
        // conversion.
        gui::test::queueAnswer(gui::IDOK);
        const auto before = run(false);
        // A conversion that went through would leave two records here, the one of library 004 and
        // the single new symbol.
        EXPECT_EQ(before.size(), 6u);  // library 002 still there
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        // The quotes belong to the search text: 'IN' with its closing quote does not match inside
        // 'IN_SLD'.
        EXPECT_NE(gui::test::shownBoxes()[0].text.find(std::string("'") + key + "'"), std::string::npos);
        EXPECT_TRUE(
            profile::writeString(folder_.file("OXF.INI"), "tamoCAD path", key, key == std::string("IN") ? in_ : sld_));
    }
}

}  // namespace
}  // namespace tamo::symbols::testing
