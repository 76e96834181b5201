// The room book's other two forms in the running program: the result
// manager's "Raumbuch ..." with "kumuliert" or "nach Stromkreisen" chosen in
// the room book dialog offers that form's list, which writes its workbook.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/tests/workbook_readback.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

struct RoomBookForm {
    const char* radio;     // in the room book dialog
    const char* entry;     // the output dialog's entry
    const char* workbook;  // in the project folder
};

class ProgramRoomBookForms : public ::testing::TestWithParam<RoomBookForm> {};

TEST_P(ProgramRoomBookForms, ChosenFormWritesItsList) {
    const RoomBookForm& f = GetParam();
    Program p(std::string("roombookform-") + f.radio, "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  show LBREPS\n  set LBREPS \"") + f.entry + "\"\n  press PBOK\n" +
                kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXMRBDIALOG\n"
                "  press PBOBMARKALL\n"
                "  press " +
                f.radio +
                "\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBRB\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    // The form's group offers its one list.
    bool offered = false;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == "OXREPORTSDIALOG" && c.at(2) == "LBREPS") offered = c.at(3) == f.entry;
    EXPECT_TRUE(offered) << dump(p);
    const std::string book = demo + "/" + f.workbook;
    ASSERT_TRUE(stdfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    // The demo's building from the first data row on.
    EXPECT_NE(out.out.find("cell A5|s|"), std::string::npos) << out.out;
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Forms, ProgramRoomBookForms,
                         ::testing::Values(RoomBookForm{"RB29", "Raumbuch kumuliert", "Raumbuch kumuliert.xlsx"},
                                           RoomBookForm{"RB30", "Raumbuch nach Stromkreisen",
                                                        "Raumbuch nach Strkr.xlsx"}),
                         [](const auto& info) { return std::string(info.param.radio); });

}  // namespace
}  // namespace tamo::harness
