// Resource classes: every class loads an image of its kind and size; names
// match without regard to case. With TAMO_WRITE_BITMAPS=<folder> the test
// run (re)writes the compiled-in images from their drawings.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "common/resources.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"

using namespace tamo;
using common::RESOURCEIMAGE;

namespace {

// Sizes that differ from 16 x 16 bitmaps and 32 x 32 icons.
const std::map<std::string, std::pair<int, int>>& specialSizes() {
    static const std::map<std::string, std::pair<int, int>> m = {
        {"TAMOCADCUR", {16, 16}},   {"OYCHILDCURSOR", {32, 32}}, {"KXEMPTY", {16, 16}},       {"EMPTYICON", {16, 16}},
        {"FOLDER", {16, 16}},       {"OPENFOLDER", {16, 16}},    {"FULLFOLDER", {16, 16}},    {"EMPTYFOLDER", {16, 16}},
        {"_1PICON", {16, 16}},      {"_3PICON", {16, 16}},       {"INICON", {16, 16}},        {"SOICON", {16, 16}},
        {"BMPKXSUMM", {16, 16}},    {"POSRIGHT", {48, 48}},      {"POSUP", {48, 48}},         {"POSLEFT", {48, 48}},
        {"POSDOWN", {48, 48}},      {"BMPDATA", {48, 48}},       {"BMPNODATA", {48, 48}},     {"ICONDATA", {64, 64}},
        {"ICONNODATA", {64, 64}},   {"ICONDATANEW", {64, 64}},   {"ICONNODATANEW", {64, 64}}, {"BMP_EDSA", {340, 125}},
        {"BMP_LUXOMA", {167, 217}}, {"BMP_TYSOFT", {496, 308}},  {"BMPOXSLNOSLD", {40, 40}},  {"BMP_KLA", {149, 31}},
        {"BMP_KL", {149, 31}},
    };
    return m;
}

std::pair<int, int> expectedSize(const common::ResourceEntry& e) {
    auto it = specialSizes().find(e.name);
    if (it != specialSizes().end()) return it->second;
    return e.kind == RESOURCEIMAGE::Kind::Bitmap ? std::pair{16, 16} : std::pair{32, 32};
}

struct Env : ::testing::Environment {
    void SetUp() override {
        gui::ensureApplication();
        const char* dir = std::getenv("TAMO_WRITE_BITMAPS");
        if (!dir || !*dir) return;
        for (const auto& e : common::resourceClasses()) {
            if (!e.hasResource) continue;
            // The 16-colour bitmaps are kept as .bmp files of 4 bits per pixel.
            if (e.name == std::string("BMPOXSLNOSLD")) continue;
            common::drawResourceImage(e.name).save(QString::fromUtf8(dir) + "/" + e.name + ".png");
        }
        common::drawResourceImage("TOOLBAR").save(QString::fromUtf8(dir) + "/TOOLBAR.png");
    }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new Env);

}  // namespace

TEST(ResourceClasses, EveryClassWithAResourceLoadsItsKindAndSize) {
    EXPECT_EQ(common::resourceClasses().size(), 144u);
    for (const auto& e : common::resourceClasses()) {
        SCOPED_TRACE(e.name);
        const QPixmap pm = gui::loadBitmap(e.name);
        if (!e.hasResource) {
            EXPECT_TRUE(pm.isNull());
            continue;
        }
        ASSERT_FALSE(pm.isNull());
        const auto [w, h] = expectedSize(e);
        EXPECT_EQ(pm.width(), w);
        EXPECT_EQ(pm.height(), h);
        // Bitmaps carry their ground and no mask.
        if (e.kind == RESOURCEIMAGE::Kind::Bitmap) {
            EXPECT_EQ(pm.toImage().pixelColor(0, 0).alpha(), 255);
        }
    }
}

TEST(ResourceClasses, ConstructedObjectsHoldTheImage) {
    common::KXBMPCLOSE close;
    EXPECT_EQ(close.kind(), RESOURCEIMAGE::Kind::Bitmap);
    EXPECT_EQ(close.name(), "KXBMPCLOSE");
    EXPECT_TRUE(close.loaded());
    EXPECT_EQ(close.width(), 16);
    EXPECT_EQ(close.image().pixelColor(0, 0), QColor(192, 192, 192));  // button images on grey
    common::KXDO done;
    EXPECT_EQ(done.image().pixelColor(0, 0), QColor(255, 255, 255));  // list images on white
    common::AICON_TAMOSYSTEM icon;
    EXPECT_EQ(icon.kind(), RESOURCEIMAGE::Kind::Icon);
    EXPECT_EQ(icon.width(), 32);
    common::TAMOCADCUR cursor;
    EXPECT_EQ(cursor.kind(), RESOURCEIMAGE::Kind::Pointer);
    EXPECT_EQ(cursor.hotSpotX(), 0);
    common::BE2BMP none;
    EXPECT_FALSE(none.loaded());
}

TEST(ResourceClasses, NamesMatchWithoutRegardToCase) {
    const QImage a = gui::loadBitmap("BMPData").toImage();
    const QImage b = common::BMPDATA().image();
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a, b);
}

TEST(ResourceClasses, LargeIconShownInASmallList) {
    gui::ImageList list(16, 16);
    const int no = list.add(common::NAV1().pixmap());
    EXPECT_EQ(no, 1);
    EXPECT_EQ(list.image(no).width(), 16);
    EXPECT_EQ(list.image(no).height(), 16);
}

// A sheet of every image, scaled to at most 48 pixels, for a reviewer.
TEST(ResourceClasses, ContactSheetForReview) {
    const int cell = 52, cols = 14;
    const auto& all = common::resourceClasses();
    QImage sheet(cols * cell, ((static_cast<int>(all.size()) + cols - 1) / cols) * cell, QImage::Format_ARGB32);
    sheet.fill(QColor(255, 0, 255));
    QPainter p(&sheet);
    int i = 0;
    for (const auto& e : all) {
        const QPixmap pm = gui::loadBitmap(e.name);
        const int x = (i % cols) * cell + 2, y = (i / cols) * cell + 2;
        if (!pm.isNull())
            p.drawPixmap(x, y, pm.width() > 48 || pm.height() > 48 ? pm.scaled(48, 48, Qt::KeepAspectRatio) : pm);
        ++i;
    }
    p.end();
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(sheet.save(QString::fromStdString(dir + "/resources.png")));
}

TEST(ResourceClasses, SymbolPlaceholderIsASixteenColourBitmapMatchingItsDrawing) {
    QImage file(QStringLiteral(":/bitmaps/BMPOXSLNOSLD.bmp"));
    ASSERT_FALSE(file.isNull());
    EXPECT_EQ(file.size(), QSize(40, 40));
    EXPECT_EQ(file.depth(), 8);  // Qt reads 4-bit files as 8-bit indexed
    EXPECT_LE(file.colorCount(), 16);
    common::BMPOXSLNOSLD placeholder;
    EXPECT_TRUE(placeholder.loaded());
    EXPECT_EQ(placeholder.image().convertToFormat(QImage::Format_ARGB32), common::drawResourceImage("BMPOXSLNOSLD"));
}

// The compiled-in images are the ones their drawings make: a drawing changed
// without its file (or the file without its drawing) shows here. Images
// with a letter in them follow the rasteriser of the machine's font and
// are left out.
TEST(ResourceClasses, CompiledInImagesAreTheirDrawings) {
    const std::set<std::string> lettered = {"KXBMPCOPYP", "BMPEXCEL",   "BMPWORD",   "KXBMPFMS",
                                            "KXFONTS",    "LVNACHTRAG", "KXLVOFFEN", "KXLVNACHL"};
    std::vector<std::string> differing;
    for (const auto& e : common::resourceClasses()) {
        if (!e.hasResource || e.name == std::string("BMPOXSLNOSLD") || lettered.count(e.name)) continue;
        const QImage drawn = common::drawResourceImage(e.name);
        if (drawn.isNull()) continue;
        const QImage file = gui::loadBitmap(e.name).toImage().convertToFormat(QImage::Format_ARGB32);
        if (file != drawn) differing.push_back(e.name);
    }
    EXPECT_EQ(differing, std::vector<std::string>{});
}

// The lettered images are left out above; their frames, away from the
// letters, are still those of their drawings.
TEST(ResourceClasses, FramesOfLetteredImagesAreTheirDrawings) {
    const struct {
        const char* name;
        std::vector<QPoint> points;
    } cases[] = {
        {"BMP_KLA", {{0, 0}, {148, 30}, {24, 11}, {61, 19}}},
        {"BMP_EDSA", {{4, 4}, {335, 120}}},
    };
    for (const auto& c : cases) {
        const QImage drawn = common::drawResourceImage(c.name);
        const QImage file = gui::loadBitmap(c.name).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(drawn.isNull()) << c.name;
        ASSERT_EQ(file.size(), drawn.size()) << c.name;
        for (const QPoint& p : c.points)
            EXPECT_EQ(drawn.pixelColor(p).name().toStdString(), file.pixelColor(p).name().toStdString())
                << c.name << " " << p.x() << "," << p.y();
    }
}
