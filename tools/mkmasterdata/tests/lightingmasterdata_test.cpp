// The master data of the lighting calculation: the demo LiTG tables give the
// worked example of the efficiency method, the exchange settings are copied,
// the remembered DIALux assignment is in the library folder, and table text
// that does not fit is refused.
#include "tools/mkmasterdata/builder.h"

#include <algorithm>

#include "app/tests/lang_testenv.h"
#include "common/numtext.h"
#include "lighting/litg.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"

using namespace lang_test;

namespace {

class LightingMasterData : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        // Passed to build explicitly, so that a test can open library files below a folder it
        // knows.
        symbols_ = root / "symbolfiles";
        ASSERT_TRUE(tamo::masterdata::build(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", md.string(),
                                            symbols_.string()));
    }
    stdfs::path symbols_;
};

TEST_F(LightingMasterData, DemoLitgTablesGiveTheWorkedExample) {
    tamo::lighting::LITGINPUT in;
    in.length = 10, in.width = 5, in.height = 3, in.reflectance = 1, in.colour = 21, in.luminaireType = 1;
    in.count = 10, in.lamps = 2, in.watt = 58;
    double k = 0;
    std::vector<std::string> results;
    ASSERT_TRUE(tamo::lighting::LITGCALC(in, k, results, 1, nullptr, md.string()));
    // The usual room index gives the same figure: 10 x 5 / (2.15 x (10 + 5)) = 1.55, with 2.15
    // being the height of 3 less 0.85.
    EXPECT_EQ(tamo::num::toText(k, 4, 2), "1.55");
    EXPECT_EQ(results, std::vector<std::string>{"349"});

    // The room, colour and luminaire type stay as set above; only the luminaire's own figures are
    // cleared. Mode 2 starts from the target and lists equipments in rows, where mode 1 worked
    // from a given count.
    in.count = in.lamps = in.watt = 0;
    in.target = 300;
    std::vector<tamo::lighting::LITGROW> rows;
    results.clear();
    ASSERT_TRUE(tamo::lighting::LITGCALC(in, k, results, 2, &rows, md.string()));
    ASSERT_FALSE(rows.empty());
    // The last column agrees with the first calculation: 10 luminaires give 349, so 300 takes 10 x
    // 300 / 349 = 8.6.
    EXPECT_EQ(rows[0], (tamo::lighting::LITGROW{"2 x  58 W", "5200", "0.56", "0.75", "8.6"}));

    // Every type the table lists has equipments, and every equipment a flux in
    // every light colour the dialog offers.
    std::vector<std::string> codes;
    // Runs parallel to codes: the first list holds the equipments of the first code.
    std::vector<std::vector<std::string>> equipments;
    ASSERT_TRUE(tamo::lighting::LITGGETBESTUECK(codes, equipments, md.string()));
    EXPECT_EQ(codes.front(), "AF");
    EXPECT_EQ(equipments.front().front(), "2 x  58");
    const auto types = tamo::lighting::LITGVALUELIST("CB3");
    // The input takes the colour as the number in the list's second value, but the luminaire type
    // as its position in CB3 counted from 1, hence types[type - 1] below.
    for (const auto& [shown, colour] : tamo::lighting::LITGVALUELIST("CB2"))
        for (std::size_t type = 1; type <= types.size(); ++type) {
            // A type the dialog offers but the table has no equipment for is passed over, since no
            // flux can be expected for it.
            if (std::find(codes.begin(), codes.end(), types[type - 1].second) == codes.end()) continue;
            in.colour = std::stoi(colour), in.luminaireType = static_cast<int>(type);
            results.clear();
            EXPECT_TRUE(tamo::lighting::LITGCALC(in, k, results, 2, &rows, md.string())) << shown << " " << type;
        }
}

TEST_F(LightingMasterData, ExchangeSettingsAndTheRememberedAssignment) {
    // The default "-" differs from both expected values, so a missing file or key fails the check.
    EXPECT_EQ(tamo::profile::getString((md / "LXI.INI").string(), "IMPORT", "TEXTFORMAT", "-"), "($M0) ($P0) ($D0)");
    EXPECT_EQ(tamo::profile::getString((md / "OXRELUX.INI").string(), "DEFAULTS", "WALL", "-"), "50;A7B5CA;");
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open((symbols_ / "002" / "DLXSYM.DBF").string(), tamo::dbf::Share::Shared));
    ASSERT_EQ(t.lastRec(), 1u);
    ASSERT_TRUE(t.goTo(1));
    EXPECT_EQ(t.getString("MANUFACT", true), "Demo-Licht");
    EXPECT_EQ(t.getString("ORDERNR", true), "DL-258");
    EXPECT_EQ(t.getString("SYMOZ", true), "00201010001");
}

// SetUp has already built the unchanged text successfully, so a refusal here comes from the one
// file a case replaces.
TEST_F(LightingMasterData, TableTextThatDoesNotFitIsRefused) {
    struct Case {
        const char* file;
        const char* text;
    } cases[] = {
        {"litg/l_code.tsv", "1\tAF-zu-lang-fuer-das-Feld\n"},
        {"litg/l_ptr.tsv", "AF\t12\t58\tA\t1\t0.75\n"},
        {"litg/l_ptr.tsv", "AF\tzwei\t58\tA\t1\t0.75\n"},
        {"litg/l_eta.tsv", "A\t1\t0550650\n"},
        {"litg/l_eta.tsv", "A\t1\t055055055055055055055055055055055055055055055\n"},  // one record where ten are read
        {"symbols/dlxsym.tsv", "Demo\tDL\tLeuchte\t00201010001\tzu-langer-untertyp-oz-text\n"},
    };
    const auto src = root / "src";
    // The cases overwrite source files, so they work on a copy and leave the shipped text alone.
    stdfs::copy(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata", src, stdfs::copy_options::recursive);
    for (const auto& c : cases) {
        const std::string before = readAll(src / c.file);
        writeAll(src / c.file, c.text);
        // An expectation, not an assertion: after a failure the loop goes on, and the file is
        // still put back.
        EXPECT_FALSE(tamo::masterdata::build(src.string(), (root / "out").string(), (root / "outsyms").string()))
            << c.file << ": " << c.text;
        // Without this the next case would be refused for the previous case's text, whatever its
        // own did.
        writeAll(src / c.file, before);
    }
}

}  // namespace
