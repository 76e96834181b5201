#include "platform/gui/render.h"
#include "gui_test_util.h"
#include "testsupport/testsupport.h"

#include <QColorSpace>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace tamo::gui;
using guitest::GuiTest;

namespace {

namespace stdfs = std::filesystem;

// Flat areas as a window has, a ramp, and noise (no filter or match finds
// much in it: many blocks of compressed output).
QImage pictureSample(int w, int h, QImage::Format format) {
    QImage img(w, h, QImage::Format_ARGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>(seed >> 16);
            QRgb p = x < w / 3 ? qRgba(240, 240, 240, 255)
                     : x < 2 * w / 3
                         ? qRgba(x & 0xff, y & 0xff, (x + y) & 0xff, (x * 7) & 0xff)
                         : qRgba(noise & 0xff, (noise >> 4) & 0xff, (noise >> 8) & 0xff, (noise >> 3) & 0xff);
            img.setPixel(x, y, p);
        }
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(2835);
    return img.convertToFormat(format);
}

std::string fileBytes(const std::string& path) { return tamo::testsupport::readAll(path); }

struct PictureFolder {
    stdfs::path dir = stdfs::path(::testing::TempDir()) / ("render-" + std::to_string(::getpid()));
    PictureFolder() { stdfs::create_directories(dir); }
    ~PictureFolder() {
        std::error_code ec;
        stdfs::remove_all(dir, ec);
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
};

}  // namespace

// What the picture files hold is what Qt's own writer stores: the same
// pixels, pixel format and resolution once read back.
TEST_F(GuiTest, SavedPngReadsBackAsQtsOwnWriterStoresIt) {
    struct Case {
        QImage::Format format;
        int w, h;
    } cases[] = {
        {QImage::Format_RGB32, 97, 61},
        {QImage::Format_ARGB32, 97, 61},
        {QImage::Format_ARGB32_Premultiplied, 97, 61},
        {QImage::Format_RGB32, 330, 250},  // more output than one block
        {QImage::Format_RGB32, 1, 1},
        {QImage::Format_RGB888, 40, 30},  // the formats below go to Qt's writer
        {QImage::Format_Grayscale8, 40, 30},
        {QImage::Format_Indexed8, 40, 30},
        {QImage::Format_RGBA64, 40, 30},
    };
    PictureFolder f;
    for (const auto& c : cases) {
        const QImage img = pictureSample(c.w, c.h, c.format);
        const std::string ours = f.file("ours.png"), qts = f.file("qt.png");
        ASSERT_TRUE(savePng(img, ours)) << c.format;
        ASSERT_TRUE(img.save(QString::fromStdString(qts), "PNG")) << c.format;
        EXPECT_EQ(fileBytes(ours).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        const QImage back(QString::fromStdString(ours)), want(QString::fromStdString(qts));
        ASSERT_FALSE(back.isNull()) << c.format;
        EXPECT_EQ(back.format(), want.format()) << c.format;
        EXPECT_TRUE(back == want) << c.format << " " << c.w << "x" << c.h;
        EXPECT_EQ(back.dotsPerMeterX(), 3780) << c.format;
        EXPECT_EQ(back.dotsPerMeterY(), 2835) << c.format;
    }
}

// A window's picture is mostly flat areas: every program run writes dozens
// of them, so they are stored compressed, not as their raw pixels.
TEST_F(GuiTest, SavedPngOfFlatAreasIsCompressed) {
    PictureFolder f;
    QImage flat(400, 300, QImage::Format_RGB32);
    flat.fill(qRgb(240, 240, 240));
    ASSERT_TRUE(savePng(flat, f.file("flat.png")));
    const std::size_t raw = 400u * 300u * 3u;
    EXPECT_LT(fileBytes(f.file("flat.png")).size(), raw / 20);
    EXPECT_TRUE(QImage(QString::fromStdString(f.file("flat.png"))) == flat);
}

// Text and a colour space are kept as Qt's writer keeps them.
TEST_F(GuiTest, SavedPngKeepsTextAndColourSpace) {
    PictureFolder f;
    QImage text = pictureSample(20, 10, QImage::Format_RGB32);
    text.setText("Title", "Projekt Übersicht");
    ASSERT_TRUE(savePng(text, f.file("text.png")));
    EXPECT_EQ(QImage(QString::fromStdString(f.file("text.png"))).text("Title"), "Projekt Übersicht");

    QImage srgb = pictureSample(20, 10, QImage::Format_RGB32);
    srgb.setColorSpace(QColorSpace::SRgb);
    ASSERT_TRUE(savePng(srgb, f.file("srgb.png")));
    EXPECT_EQ(QImage(QString::fromStdString(f.file("srgb.png"))).colorSpace(), QColorSpace(QColorSpace::SRgb));
}

TEST_F(GuiTest, SavedPngOfAWidgetIsItsRendering) {
    PictureFolder f;
    QLabel label("Leitungen 3 × 1,5 mm²");
    label.resize(180, 40);
    const std::string path = f.file("label.png");
    ASSERT_TRUE(saveWidgetPng(&label, path));
    const QImage shown = renderWidget(&label);
    EXPECT_TRUE(QImage(QString::fromStdString(path)) == shown.convertToFormat(QImage::Format_RGB32) ||
                QImage(QString::fromStdString(path)) == shown.convertToFormat(QImage::Format_ARGB32));
}

// The words beside a picture: one text a line, without the mnemonics' marks,
// its own line breaks and tabs as spaces, hidden controls and empty texts left out.
TEST_F(GuiTest, WidgetTextsAreTheWordsAUserReads) {
    QWidget w;
    w.setWindowTitle("Kabel && Leitung");
    auto* name = new QLabel("&Name:", &w);
    auto* two = new QLabel("Zeile 1\r\nZeile 2\tEnde", &w);
    auto* hidden = new QLabel("Verborgen", &w);
    hidden->hide();
    new QLabel("  ", &w);
    new QPushButton("&Übernehmen", &w);
    (void)name;
    (void)two;
    EXPECT_EQ(widgetTexts(&w), "Kabel & Leitung\nName:\nZeile 1  Zeile 2 Ende\nÜbernehmen\n");
    EXPECT_EQ(widgetTexts(nullptr), "");
}

TEST_F(GuiTest, SavePngRefusesAnEmptyImageAndAnUnwritablePath) {
    PictureFolder f;
    EXPECT_FALSE(savePng(QImage(), f.file("empty.png")));
    EXPECT_FALSE(stdfs::exists(f.file("empty.png")));
    EXPECT_FALSE(savePng(pictureSample(4, 4, QImage::Format_RGB32), f.file("missing/folder.png")));
    EXPECT_FALSE(saveWidgetPng(nullptr, f.file("none.png")));
}

// Every program run writes dozens of pictures: writing one gives back the
// compressor's memory (some hundred kilobytes), so a long run does not grow.
TEST_F(GuiTest, SavingPicturesGivesBackTheirMemory) {
    PictureFolder f;
    const QImage img = pictureSample(8, 8, QImage::Format_RGB32);
    ASSERT_TRUE(savePng(img, f.file("warm.png")));
    const std::size_t before = ::mallinfo2().uordblks;
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(savePng(img, f.file("again.png")));
    const std::size_t after = ::mallinfo2().uordblks;
    EXPECT_LT(after, before + 1024 * 1024) << before << " -> " << after;
}
