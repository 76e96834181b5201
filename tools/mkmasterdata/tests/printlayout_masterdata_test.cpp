// The print layout of the bill of quantities is shipped in the master data,
// in the Windows code page of settings files.
#include "platform/office/docx.h"
#include "platform/office/xlsx.h"
#include "tools/mkmasterdata/builder.h"

#include "app/tests/lang_testenv.h"
#include "platform/profile/profile.h"

using namespace lang_test;

namespace {

// Generates the master data afresh from the source tree's resources for each test and checks the
// generated files, not their inputs. One test reads the layout settings through the profile
// reader; the other opens the Word template as a package, then as a document.
class PrintLayoutMasterData : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so nothing is read from a
        // failed build.
        ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", md.string(),
                                            (root / "symbolfiles").string()));
    }
};

}  // namespace

TEST_F(PrintLayoutMasterData, ShippedLayoutOfAnA4Page) {
    const std::string file = (md / "ARIAL11.OYW").string();
    // The fallback "-" differs from every expected value, so a missing key cannot pass.
    EXPECT_EQ(tamo::profile::getString(file, "Config", "LinesPerPage", "-"), "60");
    EXPECT_EQ(tamo::profile::getString(file, "Config", "Sep1Text", "-"), "Übertrag");
    EXPECT_EQ(tamo::profile::getString(file, "Fonts", "HowMany", "-"), "5");
    EXPECT_EQ(tamo::profile::getString(file, "Font1", "Font", "-"), "Arial");
    EXPECT_EQ(tamo::profile::getString(file, "POSDATA", "Item2Type", "-"), "LANGTEXT");
}

TEST_F(PrintLayoutMasterData, ShippedWordTemplateCarriesTheHeaderPlaceholders) {
    tamo::office::Package dotx;
    ASSERT_TRUE(dotx.load((md / "LV_ARIAL11.dotx").string()));
    const std::string* header = dotx.part("word/header1.xml");
    ASSERT_NE(header, nullptr);
    // The enclosing ">" and "<" require each placeholder to be an element's whole text: ">KXXT<"
    // does not match a name split across runs.
    for (const char* placeholder : {"KXXT", "KXXS", "KXXD", "KXXAG", "KXXAN", "KXXPB", "KXXPN", "KXXC"})
        EXPECT_NE(header->find(std::string(">") + placeholder + "<"), std::string::npos) << placeholder;
    tamo::office::WordDocument doc;
    EXPECT_TRUE(doc.fromTemplate((md / "LV_ARIAL11.dotx").string())) << doc.error();
}
