/*
 * Calls the image functions with a real widget and with picture files written by the test, then
 * reads the resulting bitmap or the clipboard back through Qt. The failure tests look at the
 * result and also at what is left behind: no target file, and a clipboard that still holds its old
 * contents.
 */
#include "ox_c2.h"

#include "supportlib/tests/nomemory.h"
#include "supportlib/tests/support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <fstream>

namespace {

class ImagingTest : public oxtest::LibraryTest {};

TEST_F(ImagingTest, RegistrationAnswersOne) {
    EXPECT_EQ(LLRegisterApp(), 1);
    EXPECT_EQ(LLUnRegisterApp(), 1);
}

TEST_F(ImagingTest, WindowCaptureGivesASmallMonochromeBitmap) {
    QWidget w;
    w.resize(200, 100);
    // Filling the whole window with black makes the expected pixel independent of how the capture
    // is scaled.
    w.setAutoFillBackground(true);
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, Qt::black);
    w.setPalette(pal);
    const std::string file = path("sym.bmp");
    EXPECT_EQ(LLSaveScreenImage(&w, file.c_str(), 32, 24), 1);
    QImage img(QString::fromStdString(file), "BMP");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(32, 24));
    EXPECT_EQ(img.depth(), 1);
    EXPECT_EQ(qGray(img.pixel(16, 12)), 0);
}

TEST_F(ImagingTest, MonochromeCopyOfAnImageFile) {
    QImage src(20, 10, QImage::Format_RGB32);
    // The two colours lie near the ends of the grey scale, so the outcome does not hang on an
    // exact threshold: qGray gives 233 for the background and 16 for row 5, which must become 255
    // and 0.
    src.fill(QColor(230, 230, 250));
    for (int x = 0; x < 20; ++x) src.setPixel(x, 5, qRgb(20, 0, 60));
    const std::string in = path("in.png"), out = path("out.bmp");
    ASSERT_TRUE(src.save(QString::fromStdString(in)));
    EXPECT_EQ(LLImage2BMPMono(in.c_str(), out.c_str()), 1);
    QImage img(QString::fromStdString(out), "BMP");
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(20, 10));
    EXPECT_EQ(img.depth(), 1);
    EXPECT_EQ(qGray(img.pixel(3, 5)), 0);
    EXPECT_EQ(qGray(img.pixel(3, 2)), 255);
}

// A copy that cannot be written, or made without memory, is no copy.
TEST_F(ImagingTest, AMonochromeCopyThatFailsAnswersZero) {
    QImage src(6, 4, QImage::Format_RGB32);
    src.fill(Qt::red);
    const std::string in = path("in.png");
    ASSERT_TRUE(src.save(QString::fromStdString(in)));
    // The source loads, but the target's folder was never created, so the 0 comes from the failed
    // save.
    EXPECT_EQ(LLImage2BMPMono(in.c_str(), path("no folder/out.bmp").c_str()), 0);
    const std::string out = path("out.bmp");
    // 99 is neither of the function's results, so a call that did not assign it would show.
    int16_t rc = 99;
    {
        oxtest::NoMemory none;
        rc = LLImage2BMPMono(in.c_str(), out.c_str());
    }
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ImagingTest, MissingSourceWritesNothing) {
    const std::string out = path("out.bmp");
    EXPECT_EQ(LLImage2BMPMono(path("missing.png").c_str(), out.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    // This source exists but cannot be decoded, unlike the missing one above; both must fail
    // before the target is created.
    std::ofstream(path("text.png")) << "not a picture";
    EXPECT_EQ(LLImage2BMPMono(path("text.png").c_str(), out.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(LLImage2ClipBoard(nullptr, path("missing.png").c_str()), 0);
}

TEST_F(ImagingTest, ImageFileToClipboard) {
    QImage src(6, 4, QImage::Format_RGB32);
    src.fill(Qt::red);
    const std::string in = path("clip.png");
    ASSERT_TRUE(src.save(QString::fromStdString(in)));
    // A null window will do, since the copy makes no use of it.
    EXPECT_EQ(LLImage2ClipBoard(nullptr, in.c_str()), 1);
    const QImage got = QGuiApplication::clipboard()->image();
    EXPECT_EQ(got.size(), QSize(6, 4));
}

// Memory running out while the picture is read: a failure, and the clipboard
// keeps what it held.
TEST_F(ImagingTest, ClipboardCopyWithoutMemoryAnswersZero) {
    QImage src(6, 4, QImage::Format_RGB32);
    src.fill(Qt::red);
    const std::string in = path("a picture with a long name.png");
    ASSERT_TRUE(src.save(QString::fromStdString(in)));
    // Puts known text on the clipboard first, so that both clearing it and replacing it with a
    // picture would be noticed.
    QGuiApplication::clipboard()->setText("kept");
    int16_t rc = 99;
    {
        oxtest::NoMemory none;
        rc = LLImage2ClipBoard(nullptr, in.c_str());
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "kept");
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

}  // namespace
