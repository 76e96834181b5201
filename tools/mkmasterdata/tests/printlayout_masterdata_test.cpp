// The print layout of the bill of quantities is shipped in the master data,
// in the Windows code page of settings files.
#include "tools/mkmasterdata/builder.h"

#include "app/tests/lang_testenv.h"
#include "platform/profile/profile.h"

using namespace lang_test;

namespace {

class PrintLayoutMasterData : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", md.string(),
                                            (root / "symbolfiles").string()));
    }
};

}  // namespace

TEST_F(PrintLayoutMasterData, ShippedLayoutOfAnA4Page) {
    const std::string file = (md / "ARIAL11.OYW").string();
    EXPECT_EQ(tamo::profile::getString(file, "Config", "LinesPerPage", "-"), "60");
    EXPECT_EQ(tamo::profile::getString(file, "Config", "Sep1Text", "-"), "Übertrag");
    EXPECT_EQ(tamo::profile::getString(file, "Fonts", "HowMany", "-"), "5");
    EXPECT_EQ(tamo::profile::getString(file, "Font1", "Font", "-"), "Arial");
    EXPECT_EQ(tamo::profile::getString(file, "POSDATA", "Item2Type", "-"), "LANGTEXT");
}
