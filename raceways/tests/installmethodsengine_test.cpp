// With the program's own wiring the cable engine of a project reads that
// project's installation methods.
#include "app/ui/laterdialog.h"

#include "cables/tests/enginefixture.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "raceways/dialogs/installmethoddialogs.h"
#include "raceways/installmethods.h"

namespace tamo::raceways {
namespace {

// Installing the methods replaces links that the whole process shares. SetUp therefore keeps a
// copy first and TearDown puts it back; otherwise tests that run later in the same program would
// get this wiring.
class MethodsInTheCableEngine : public cables_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        before_ = cables::valinks();
        installInstallationMethods();
    }
    void TearDown() override {
        cables::setValinks(before_);
        app::unregisterLaterDialog("VAPROPDIALOG");
        cadlink::unregisterDialogClass("TR3DDIALOG");
        cadlink::unregisterDialogClass("CSSGEN2DDIALOG");
        EngineTest::TearDown();
    }
    cables::VALINKS before_;
};

TEST_F(MethodsInTheCableEngine, EngineReadsTheProjectsMethods) {
    {
        // The block ends the writer's life before the engine opens the same folder.
        VAS vas(dir_.string(), true);
        vas.ADDVA(std::make_shared<VA>("DE", "Decke", true, 2.8));
        vas.ADDVA(std::make_shared<VA>("UP", "Unterputz"));
        vas.SAVE2DB();
    }
    auto e = engine();
    ASSERT_EQ(e->_XSIRC, 0);
    // The cast tells that the engine got this module's own VAS through the installed links, not
    // some other object behind the same interface.
    ASSERT_NE(dynamic_cast<VAS*>(e->_XOVAS.get()), nullptr);
    // Trimming keeps the check independent of blank padding.
    EXPECT_EQ(common::trimSpaces(e->_XOVAS->GETVADESCR("UP")), "Unterputz");
    const auto de = e->_XOVAS->GETVA("DE");
    ASSERT_NE(de, nullptr);
    EXPECT_TRUE(de->_XLHEIGHT);
    EXPECT_DOUBLE_EQ(de->_XFHEIGHT, 2.8);
}

}  // namespace
}  // namespace tamo::raceways
