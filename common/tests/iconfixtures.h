#pragma once
// Picture files for the image control tests: slides, enhanced metafiles and
// bitmaps, written into a temporary folder.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/values/settingslinks.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace iconfix {

// The base of the picture tests: a fresh GUI state, debug output kept quiet
// and an empty folder named after the test (dir_).
class PictureTest : public ::testing::Test {
protected:
    explicit PictureTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        tamo::app::setSettingsLinks(&quiet_);
        folder_.emplace(prefix_);
        dir_ = folder_->path();
    }
    void TearDown() override {
        tamo::app::setSettingsLinks(nullptr);
        tamo::gui::test::reset();
        folder_.reset();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;

private:
    std::optional<tamo::testsupport::TempFolder> folder_;
    class QuietLinks : public tamo::app::SettingsLinks {
    public:
        void debugOutput(const std::string&) override {}
    };

    std::string prefix_;
    QuietLinks quiet_;
};

struct Vec {
    int x1, y1, x2, y2;
};

inline void put16(std::string& b, unsigned v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A level-2 slide of plain vector records (coordinates 0..32767).
inline std::string slideBytes(const std::vector<Vec>& vectors, int level = 2) {
    std::string b("AutoCAD Slide\r\n\x1a", 16);
    b += '\0';
    b += 'V';
    b += static_cast<char>(level);
    put16(b, 1000);    // width
    put16(b, 800);     // height
    put32(b, 12500);   // aspect ratio x 10 000 000
    put16(b, 2);       // hardware fill
    put16(b, 0x1234);  // byte order test
    for (const Vec& v : vectors) {
        put16(b, v.x1);
        put16(b, v.y1);
        put16(b, v.x2);
        put16(b, v.y2);
    }
    put16(b, 0xFC00);
    return b;
}

inline void writeSlide(const std::string& path, const std::vector<Vec>& vectors) {
    writeBytes(path, slideBytes(vectors));
}

// An enhanced metafile with the device bounds (0,0)-(w,h) that fills them
// with a black rectangle.
inline std::string emfBytes(int w, int h) {
    std::string recs;
    put32(recs, 37);  // select object: the stock black brush
    put32(recs, 12);
    put32(recs, 0x80000004u);
    put32(recs, 43);  // rectangle
    put32(recs, 24);
    put32(recs, 0);
    put32(recs, 0);
    put32(recs, static_cast<std::uint32_t>(w));
    put32(recs, static_cast<std::uint32_t>(h));
    put32(recs, 14);  // end of file
    put32(recs, 20);
    put32(recs, 0);
    put32(recs, 16);
    put32(recs, 20);

    std::string b;
    put32(b, 1);
    put32(b, 88);
    for (int v : {0, 0, w, h}) put32(b, static_cast<std::uint32_t>(v));            // bounds
    for (int v : {0, 0, w * 26, h * 26}) put32(b, static_cast<std::uint32_t>(v));  // frame, 0.01 mm
    put32(b, 0x464D4520u);
    put32(b, 0x10000);
    put32(b, static_cast<std::uint32_t>(88 + recs.size()));
    put32(b, 4);
    put16(b, 1);
    put16(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 1024);
    put32(b, 768);
    put32(b, 270);
    put32(b, 203);
    return b + recs;
}

inline void writeBitmap(const std::string& path, QColor colour, int w = 20, int h = 20) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    img.save(QString::fromStdString(path), "BMP");
}

inline bool isBlack(const QImage& img, int x, int y) { return img.pixelColor(x, y) == QColor(0, 0, 0); }
inline bool isWhite(const QImage& img, int x, int y) { return img.pixelColor(x, y) == QColor(255, 255, 255); }

inline bool allColour(const QImage& img, QColor c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != c) return false;
    return true;
}

inline int countColour(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c) ++n;
    return n;
}

}  // namespace iconfix
