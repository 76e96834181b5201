// The customer drawing manager's drawing files in the running program: in
// the ZUV edition the CAD side's refresh (service 731) writes the drawing-
// name file from the group lists, with the register keys of a registered
// installation drawing, and keeps rows whose drawing file is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramCustomerDrawings, CadRefreshInTheZuvEditionWritesGroupsAndRegisterKeys) {
    Program p("customerplanlis", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    {
        // IN-0001 carries the number the demo register holds; IN-0003 has no file.
        dbf::Table list;
        ASSERT_TRUE(list.open(demo + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        for (list.goTop(); !list.eof(); list.skip(1))
            if (list.getString("ART", true) == "IN" && list.getNumber("NR") == 1) {
                ASSERT_TRUE(list.putString("DWGNR", "1001-IN-0001"));
                ASSERT_TRUE(list.commit());
            }
        ASSERT_TRUE(list.appendBlank());
        ASSERT_TRUE(list.putString("ART", "IN"));
        ASSERT_TRUE(list.putNumber("NR", 3));
        ASSERT_TRUE(list.commit());
    }
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    const std::string file = demo + "/PLAN_LIS.CAD";
    std::filesystem::remove(file);
    ASSERT_TRUE(p.service(731)) << dump(p);

    const auto bytes = fs::readFile(file);
    ASSERT_TRUE(bytes) << dump(p);
    const std::string& text = *bytes;
    for (const char* key : {"IN-0001=IN-0001\r\n", "IN-0002=IN-0002\r\n", "SO-0001=SO-0001\r\n",
                            "3P-0001=3P-0001\r\n", "IN-0003=IN-0003\r\n"})
        EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
    EXPECT_NE(text.find("[IN-0001]\r\nZV_ZNR=1001-IN-0001\r\nZV_BEZ=Erdgeschoss Installation\r\nZV_BEARB=mk\r\n"
                        "ZV_DATUM=10.05.24\r\nZV_INDEX=B\r\nZV_STATUS=2\r\n"),
              std::string::npos)
        << text;
    // The row of the missing drawing file stays.
    dbf::Table list;
    ASSERT_TRUE(list.open(demo + "/PLAN_LIS.DBF", dbf::Share::Shared));
    bool kept = false;
    for (list.goTop(); !list.eof(); list.skip(1))
        kept = kept || (!list.deleted() && list.getString("ART", true) == "IN" && list.getNumber("NR") == 3);
    EXPECT_TRUE(kept);
    list.close();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
