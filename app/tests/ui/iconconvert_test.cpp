// The symbol bitmap taken over from a bitmap of its own: a symbol without
// one gets no picture and the call says so.
#include "app/ui/iconconvert.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace tamo;

TEST(IconConvertBmp, OnlyASymbolWithItsBitmapGetsTheLargeOne) {
    gui::ensureApplication();
    gui::test::reset();
    testsupport::TempFolder tmp("iconbmp");
    const auto path = [&](const std::string& name) { return (tmp.path() / name).string(); };
    QImage source(16, 16, QImage::Format_RGB32);
    source.fill(Qt::black);
    ASSERT_TRUE(source.save(QString::fromStdString(path("SYM.BMP")), "BMP"));
    auto dlg = std::make_unique<app::CONVERTICONDIALOG>(nullptr);
    dlg->show();
    EXPECT_TRUE(dlg->CONVERTBMP(path("SYM")));
    EXPECT_EQ(QImage(QString::fromStdString(path("SYM_40.BMP"))).size(), QSize(40, 40));
    // The dialog still shows that symbol: the next one has no bitmap.
    EXPECT_FALSE(dlg->CONVERTBMP(path("NONE")));
    EXPECT_FALSE(std::filesystem::exists(path("NONE_40.BMP")));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}
