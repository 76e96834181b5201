/*
 * Writes small metafiles of each kind, loads them through ReadEnhMetaFile and checks the frame
 * size, the kind and the drawing, or the message box shown on failure. The fixture's load keeps
 * the returned handle and TearDown releases it, so a test uses the picture without freeing it.
 * Message boxes go through a test driver that supplies the answer and records text, caption and
 * flags.
 */
#include "ox_c2.h"

#include "platform/gui/messagebox.h"
#include "platform/image/metafile.h"
#include "platform/image/tests/metafile_writer.h"
#include "supportlib/tests/support.h"

#include <QImage>

namespace {

using tamo::image::Metafile;
using tamo::image::testing::EmfWriter;
using tamo::image::testing::WmfWriter;
using tamo::image::testing::writeFile;
namespace driver = tamo::gui::test;

class ReadMetafileTest : public oxtest::LibraryTest {
protected:
    // Loads the file, answering any box with OK; keeps the result for the test.
    Metafile* load(const std::string& file) {
        // Queued before the call because a box would be raised and answered inside it.
        driver::queueAnswer(tamo::gui::IDOK);
        // Overwrites the previous handle without releasing it, so a test that loads a second
        // picture must delete the first itself.
        handle_ = ReadEnhMetaFile(file.c_str(), nullptr);
        return reinterpret_cast<Metafile*>(handle_);
    }
    void TearDown() override {
        // After a failed load the handle is null, which the delete accepts.
        oxDeleteEnhMetaFile(handle_);
        LibraryTest::TearDown();
    }
    void expectOneBox(const std::string& text, const std::string& caption) {
        // Must be an ASSERT, since the lines below index the first box.
        ASSERT_EQ(driver::shownBoxes().size(), 1u);
        EXPECT_EQ(driver::shownBoxes()[0].text, text);
        EXPECT_EQ(driver::shownBoxes()[0].caption, caption);
        // Only the low four bits are compared; other flag bits do not matter here.
        EXPECT_EQ(driver::shownBoxes()[0].flags & 0xF, tamo::gui::MB_OK);
    }
    OXHENHMETAFILE handle_ = nullptr;
};

TEST_F(ReadMetafileTest, PlaceableMetafileGetsItsExtentFromTheHeader) {
    const std::string file = path("symbol.wmf");
    // At 1440 units per inch the box is 1 by 0.5 inch, hence 2540 by 1270. The line at y = 360 of
    // 720 falls on row 25 of the 50 rendered below.
    writeFile(file, WmfWriter().moveTo(0, 360).lineTo(1440, 360).eof().placeable(0, 0, 1440, 720, 1440));
    Metafile* mf = load(file);
    ASSERT_NE(mf, nullptr);
    EXPECT_TRUE(driver::shownBoxes().empty());
    EXPECT_EQ(mf->frameSize(), QSize(2540, 1270));
    // the line across the middle of the picture
    const QImage img = mf->render(QSize(100, 50));
    EXPECT_LT(qGray(img.pixel(50, 25)), 128);
    EXPECT_GT(qGray(img.pixel(50, 5)), 128);
}

TEST_F(ReadMetafileTest, PlaceableExtentUsesIntegerArithmetic) {
    const std::string file = path("odd.wmf");
    // Edges away from zero show that the extent is a difference: 900 - (-100) and 1050 - 50 are
    // both 1000 units, one inch at this scale.
    writeFile(file, WmfWriter().eof().placeable(-100, 50, 900, 1050, 1000));
    Metafile* mf = load(file);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(mf->frameSize(), QSize(2540, 2540));
    writeFile(file, WmfWriter().eof().placeable(0, 0, 7, 3, 96));
    oxDeleteEnhMetaFile(handle_);
    mf = load(file);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(mf->frameSize(), QSize(185, 79));  // 7*2540/96, 3*2540/96
}

TEST_F(ReadMetafileTest, TextFileIsNotAValidMetafile) {
    const std::string file = path("readme.txt");
    writeFile(file, "This is a text file, not a picture.\n");
    EXPECT_EQ(load(file), nullptr);
    // When the file is not recognised, the caption is its name; conversion errors carry a fixed
    // caption instead.
    expectOneBox("Not a Valid Metafile", file);
}

TEST_F(ReadMetafileTest, MissingFileCannotBeOpened) {
    const std::string file = path("missing.wmf");
    EXPECT_EQ(load(file), nullptr);
    expectOneBox("Error Opening File", file);
}

TEST_F(ReadMetafileTest, EnhancedMetafileIsTakenAsItIs) {
    const std::string file = path("x.emf");
    writeFile(file, EmfWriter(99, 49, 2646, 1323).polyline16({{0, 25}, {99, 25}}).eof().bytes());
    Metafile* mf = load(file);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(mf->kind(), Metafile::Kind::Enhanced);
    // The size comes from the file's own frame; neither the default extent nor the placeable
    // arithmetic is applied.
    EXPECT_EQ(mf->frameSize(), QSize(2646, 1323));
    EXPECT_TRUE(driver::shownBoxes().empty());
}

TEST_F(ReadMetafileTest, OldStyleMetafileGetsTheFixedExtent) {
    const std::string file = path("x.wmf");
    writeFile(file, WmfWriter().windowExt(100, 100).moveTo(0, 0).lineTo(100, 100).eof().bytes());
    Metafile* mf = load(file);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(mf->kind(), Metafile::Kind::Windows);
    // This is kDefaultExtent in both directions; the window extent of 100 in the file does not
    // change it.
    EXPECT_EQ(mf->frameSize(), QSize(1000, 1000));
    // Only the lineTo counts as drawing, not the window extent or the move.
    EXPECT_EQ(mf->drawingCount(), 1);
}

TEST_F(ReadMetafileTest, DamagedContentsFailTheConversion) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    };
    std::string cut = WmfWriter().windowExt(10, 10).lineTo(5, 5).eof().bytes();
    // Drops the last 8 bytes, so the file breaks off before its proper end.
    cut.resize(cut.size() - 8);
    // Each entry passes the earlier checks and fails at a later one. The cut placeable file keeps
    // its 22 header bytes and 8 more, so the header is read and the conversion behind it fails.
    const Case cases[] = {
        {"noend.wmf", WmfWriter().windowExt(10, 10).lineTo(5, 5).bytes(), "Failed to Create MetaFile from Bits"},
        {"cut.wmf", cut, "Failed to Create MetaFile from Bits"},
        {"nosize.wmf", WmfWriter().eof().bytes(0), "Failed to Get MetaFile Bits Size"},
        {"badplaceable.wmf", WmfWriter().eof().placeable(0, 0, 10, 10, 1440).substr(0, 30),
         "Failed to Create MetaFile from Bits"},
        // no units per inch: the picture would have no size
        {"noinch.wmf", WmfWriter().eof().placeable(0, 0, 10, 10, 0), "Failed to Create MetaFile from Bits"},
    };
    for (const auto& c : cases) {
        // Forgets the boxes of the previous case, as expectOneBox wants exactly one.
        driver::reset();
        const std::string file = path(c.name);
        writeFile(file, c.bytes);
        EXPECT_EQ(load(file), nullptr) << c.name;
        expectOneBox(c.text, "Error Reading MetaFile");
    }
}

}  // namespace
