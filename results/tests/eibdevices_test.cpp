// The building-bus product data: refused while its table cannot be loaded.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/appvalues.h"
#include "app/oydefaults.h"
#include "app/oyinifile.h"
#include "app/oysetup.h"
#include "classification/oyobs.h"
#include "data/tablechecks.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "results/resultlinks.h"
#include "testsupport/testsupport.h"

namespace tamo::results {
namespace {

namespace stdfs = std::filesystem;

class EibSpecs : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        gui::test::setActive(true);
        folder_ = std::make_unique<testsupport::TempFolder>("eibspecs");
        const stdfs::path temp = folder_->path() / "temp";
        stdfs::create_directories(temp);
        ::setenv("TEMP", temp.c_str(), 1);
        master_ = folder_->path() / "data" / "METADATA";
        stdfs::create_directories(master_);
        testsupport::writeAll(temp / "MVLT_STARTUP.INI",
                              "[DE_DIRECTORY_LOCAL]\r\nDATA=" + (folder_->path() / "data").string() + "\r\n");
        oldIni_ = app::iniDirectory();
        app::setIniDirectory(folder_->path().string());
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        setup_->CLICENSE("DE");
        setup_->SETUP();
        app::setAppObject(setup_.get());
        const std::string systems =
            "[OSYSTEMDEF]\r\nHowMany=3\r\n"
            "[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=11\r\nDescr=A\r\n"
            "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=11\r\nDescr=B\r\n"
            "[OSYSTEM3]\r\nOZ=003\r\nLevels=4\r\nOZMask=1111222333444\r\nDescr=EIB\r\n";
        for (const std::string& name :
             {std::string("OXI.INI"), "OXI.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())})
            testsupport::writeAll(master_ / name, systems);
    }
    void TearDown() override {
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        gui::test::reset();
        ::unsetenv("TEMP");
    }

    std::unique_ptr<testsupport::TempFolder> folder_;
    stdfs::path master_;
    std::string oldIni_;
    std::unique_ptr<app::OYSETUP> setup_;
};

TEST_F(EibSpecs, WithoutTheTableTheStatusIsMinusOneAndNothingAsks) {
    OXEIBSPECS specs;
    EXPECT_EQ(specs._XSIRC, -1);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(EibSpecs, TheTableOpensAsTheProductTree) {
    ASSERT_TRUE(data::CHECKKXOBS((master_ / "OXETS2.DBF").string()));
    OXEIBSPECS specs;
    EXPECT_EQ(specs._XSIRC, 0);
    ASSERT_NE(specs._XOEIBOBS, nullptr);
    EXPECT_EQ(specs._XOEIBOBS->IHOWMANY(), 0);
}

}  // namespace
}  // namespace tamo::results
