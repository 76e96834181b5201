/*
 * Checks the dialog that turns slides, bitmaps and metafiles into small bitmaps. The tests write
 * source pictures into a temporary folder, call a conversion and load the results back to look at
 * size and colour. Dialog and folder are new for each test, so a picture the dialog still holds
 * matters only within one test. Enlarged copies and a picture of the dialog go to a build folder
 * that outlives the tests.
 */
#include "app/ui/iconconvert.h"

#include "app/values/appvalues.h"
#include "app/values/settingslinks.h"
#include "common/tests/iconfixtures.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"

#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tamo;
using app::CONVERTICONDIALOG;
using iconfix::Vec;

namespace {

class IconConvertTest : public iconfix::PictureTest {
protected:
    IconConvertTest() : PictureTest("tamo-iconconv") {}

    // The base goes first: it creates the GUI application, which must exist before a dialog is
    // made and shown.
    void SetUp() override {
        PictureTest::SetUp();
        dlg_ = std::make_unique<CONVERTICONDIALOG>(nullptr);
        dlg_->show();
    }
    // Runs in the opposite order, so the dialog is gone before the base resets the GUI state and
    // removes the folder.
    void TearDown() override {
        dlg_.reset();
        PictureTest::TearDown();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
    // A missing or unreadable file gives a null image, which stays null through the conversion, so
    // isNull still tells. One fixed format lets the pixels of different files be compared alike.
    static QImage load(const std::string& p) {
        return QImage(QString::fromStdString(p)).convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<CONVERTICONDIALOG> dlg_;
};

// A closed square with a cross: plenty of black in a 40 x 40 picture.
const std::vector<Vec> kSymbol = {{0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 100},
                                  {0, 100, 0, 0}, {0, 0, 100, 100},   {0, 100, 100, 0}};

}  // namespace

TEST_F(IconConvertTest, SlideBecomes40And32PixelBitmaps) {
    iconfix::writeSlide(path("SYM.SLD"), kSymbol);
    EXPECT_TRUE(dlg_->CONVERTIMAGE(path("SYM")));
    const QImage big = load(path("SYM_40.BMP"));
    const QImage small = load(path("SYM_35.BMP"));
    ASSERT_FALSE(big.isNull());
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(big.size(), QSize(40, 40));
    EXPECT_EQ(small.size(), QSize(32, 32));  // "_35" in the name only
    // These are lower limits and not exact counts, as scaling decides which of the 1600 pixels the
    // lines fall on; an all-white or all-black picture still fails.
    EXPECT_GT(iconfix::countColour(big, Qt::black), 40);
    EXPECT_GT(iconfix::countColour(small, Qt::black), 30);
    EXPECT_GT(iconfix::countColour(big, Qt::white), 400);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    // enlarged copies for a reviewer's eye
    const std::filesystem::path png = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(png);
    big.scaled(160, 160).save(QString::fromStdString((png / "icon_40.png").string()));
    small.scaled(128, 128).save(QString::fromStdString((png / "icon_35.png").string()));
}

TEST_F(IconConvertTest, MissingSlideTakesTheBitmap) {
    for (const char* source : {"SYM.BMP", "SYM_40.BMP"}) {
        SCOPED_TRACE(source);
        // Without emptying the folder, SYM.BMP from the first pass would still be there in the
        // second, and SYM_40.BMP would not be tested as the only source.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        iconfix::writeBitmap(path(source), Qt::black, 10, 10);
        EXPECT_TRUE(dlg_->CONVERTIMAGE(path("SYM")));
        EXPECT_TRUE(iconfix::allColour(load(path("SYM_40.BMP")), Qt::black));
        EXPECT_TRUE(iconfix::allColour(load(path("SYM_35.BMP")), Qt::black));
        EXPECT_EQ(load(path("SYM_35.BMP")).size(), QSize(32, 32));
    }
}

TEST_F(IconConvertTest, MissingSourceWritesNothingAndAnswersFalse) {
    // the reused dialog still shows the previous symbol
    iconfix::writeSlide(path("A.SLD"), kSymbol);
    // A must succeed first so that the dialog holds a picture; the calls for B must then not save
    // that picture under B's name.
    ASSERT_TRUE(dlg_->CONVERTIMAGE(path("A")));
    EXPECT_FALSE(dlg_->CONVERTIMAGE(path("B")));
    EXPECT_FALSE(exists("B_40.BMP"));
    EXPECT_FALSE(exists("B_35.BMP"));
    EXPECT_FALSE(dlg_->CONVERTBMP(path("B")));
    EXPECT_FALSE(exists("B_40.BMP"));
    EXPECT_FALSE(dlg_->convertMetafile(path("B.WMF"), path("IB.BMP")));
    EXPECT_FALSE(exists("IB.BMP"));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(IconConvertTest, ConvertBmpWritesOnlyTheLargeBitmap) {
    iconfix::writeBitmap(path("SYM.BMP"), Qt::black, 16, 16);
    EXPECT_TRUE(dlg_->CONVERTBMP(path("SYM")));
    const QImage big = load(path("SYM_40.BMP"));
    EXPECT_EQ(big.size(), QSize(40, 40));
    EXPECT_TRUE(iconfix::allColour(big, Qt::black));
    EXPECT_FALSE(exists("SYM_35.BMP"));
}

TEST_F(IconConvertTest, MetafileBecomesAToolbarBitmap) {
    iconfix::writeBytes(path("IDOSE.WMF"), iconfix::emfBytes(100, 100));
    EXPECT_TRUE(dlg_->convertMetafile(path("IDOSE.WMF"), path("tb-IDOSE.BMP")));
    const QImage img = load(path("tb-IDOSE.BMP"));
    EXPECT_EQ(img.size(), QSize(40, 40));
    // The metafile fills its whole bounds with black, so the centre of the 40 x 40 result must be
    // black.
    EXPECT_TRUE(iconfix::isBlack(img, 20, 20));
}

TEST_F(IconConvertTest, ConvertWmfWithoutSettingsAnswersFalse) {
    app::setAppObject(nullptr);
    EXPECT_FALSE(dlg_->CONVERTWMF("DOSE"));
}

TEST_F(IconConvertTest, LayoutAsTheResourceSays) {
    EXPECT_EQ(dlg_->className(), "CONVERTICONDIALOG");
    EXPECT_EQ(dlg_->caption(), "Bitmap erstellen ...");
    EXPECT_EQ(dlg_->WMFICON1.id(), 100);
    EXPECT_EQ(dlg_->WMFICON2.id(), 101);
    iconfix::writeSlide(path("SYM.SLD"), kSymbol);
    // Converting first puts the symbol into the dialog, so the saved picture shows it in place.
    dlg_->CONVERTIMAGE(path("SYM"));
    const std::filesystem::path png = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(png);
    EXPECT_TRUE(dlg_->savePng((png / "CONVERTICONDIALOG.png").string()));
}
