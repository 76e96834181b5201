// The navigator's global marking and assembly times in the running program:
// on the demo's base revision, its positions' assembly times entered in the
// bill-of-quantities editor, the user marks the records of one ordering
// term and one title, then looks at the assembly times of all and of the
// marked quantities; closing keeps the dialog's choice for the revision.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/rvnavcases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The unit assembly times a user enters in the bill-of-quantities editor:
// 01 0010 45 min, 01 0020 1 h, 02 0010 15 min, each taken over; the demo's
// titles and positions in the run's data language.
std::string rvNavTimeUnitTimes(const Program& p) {
    const auto word = [&](const std::string& german) { return scriptWord(p.dataText(german)); };
    return "dialog LVDIALOG\n"
           "  set TVTITEL " +
           scriptWord(" 1  " + p.dataText("Beleuchtung")) + "\n  set LVPOS " + word("Einbauleuchte LED 1x20W") +
           "\n"
           "  set SLEMONTAGEM 45\n"
           "  press PBSAVE\n"
           "  set LVPOS " +
           word("Notleuchte mit Piktogramm") +
           "\n"
           "  set SLEMONTAGEH 1\n"
           "  press PBSAVE\n"
           "  set TVTITEL " +
           scriptWord(" 2  " + p.dataText("Steckdosen und Schalter")) + "\n  set LVPOS " +
           word("Schutzkontaktsteckdose 2fach") +
           "\n"
           "  set SLEMONTAGEM 15\n"
           "  press PBSAVE\n"
           "  press PBEND\n";
}

// The project's stored defaults of the assembly times.
std::map<std::string, std::string> rvNavTimeDefaults(const std::string& demo) {
    std::map<std::string, std::string> out;
    const std::string file = demo + "/OXDEFAULTS.INI";
    const int n = profile::getInt(file, "General", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        const std::string key = profile::getString(file, "Defaults", "DEFKEY" + k, "");
        if (key.rfind("KXT_", 0) == 0) out[key] = profile::getString(file, "Defaults", "DEFVAL" + k, "");
    }
    return out;
}

// The navigator is on the German and the UK menu (the US menu has none).
class ProgramRvNavMarkTime : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRvNavMarkTime, ::testing::Values("DE", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramRvNavMarkTime, MarkGlobalThenAssemblyTimes) {
    Program p(editionRun("rvnavmarktime", GetParam()), GetParam());
    // The English demo's revision has the building's items as its ordering
    // terms (01 the building), the German one the storeys (01 the basement).
    const bool english = p.edition() != "DE";
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/1__KXMA.DBF", rvnavcase::kRvNavigatorRecordsReason);
    p.allowWrittenBeforeStart("projects/Demo/1__KXMA.DBT", rvnavcase::kRvNavigatorRecordsReason);
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(rvnavcase::rvNavigatorRecords(demo));
    // "MarkGlobal": the term "Untergeschoss", the title "Beleuchtung", "Markierung
    // setzen". "Zeit": all quantities, then the marked ones, "Schliessen".
    p.setScript(std::string(kChooseDemo) +
                "dialog RVNAVDIALOG\n"
                "  press PBMARKGLOBAL\n"
                "  press PBTIME\n"
                "  press PBEND\n"
                "dialog RVNAVMARKDIALOG\n"
                "  show TVOBS\n"
                "  show TVTITEL\n"
                "  set TVOBS " +
                scriptWord(english ? "Office building" : "Untergeschoss") +
                "\n"
                "  press PBOBMARK\n"
                "  set TVTITEL " +
                scriptWord(" 1  " + p.dataText("Beleuchtung")) +
                "\n"
                "  press PBLVGRMARK\n"
                "  show LVPOS\n"
                "  press PBMARK\n"
                "dialog RVNAVTIMEDIALOG\n"
                "  show SLESTDMT\n"
                "  show SLEMMT\n"
                "  show SLEHOURS\n"
                "  show SLEMINUTES\n"
                "  check RBMARKED 1\n"
                "  show SLEHOURS\n"
                "  show SLEMINUTES\n"
                "  show SLEMT\n"
                "  press PBCANCEL\n" +
                rvNavTimeUnitTimes(p));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("OXLVEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().command("RVNAVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"LVDIALOG", "RVNAVDIALOG", "RVNAVMARKDIALOG", "RVNAVTIMEDIALOG"}))
        << dump(p);
    EXPECT_EQ(rvnavcase::rvNavigatorShown(p, "TVOBS"),
              (std::vector<std::string>{p.uiText("<ohne>") + "|" +
                                        (english ? "Office building" : "Untergeschoss|Erdgeschoss|Obergeschoss")}))
        << dump(p);
    EXPECT_EQ(rvnavcase::rvNavigatorShown(p, "TVTITEL"),
              (std::vector<std::string>{" 1  " + p.dataText("Beleuchtung") + "| 2  " +
                                        p.dataText("Steckdosen und Schalter")}))
        << dump(p);
    // All: 2 x 45 + 3 x 45 + 4 x 15 + 5 x 60 = 585 minutes (the comment
    // line adds nothing), in the English demo 90 more for its two take-off
    // records of one recessed light each; marked afterwards: 2 x 45 + 3 x 45 = 225.
    EXPECT_EQ(rvnavcase::rvNavigatorShown(p, "SLEHOURS"), (std::vector<std::string>{english ? "11" : "9", "3"}))
        << dump(p);
    EXPECT_EQ(rvnavcase::rvNavigatorShown(p, "SLEMINUTES"), (std::vector<std::string>{english ? "15" : "45", "45"}))
        << dump(p);
    // 4 started hours / 8 hours a day / 5 workers.
    EXPECT_EQ(rvnavcase::rvNavigatorShown(p, "SLEMT"), (std::vector<std::string>{"0.10"})) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // Term 01 with positions of title 01 carry their quantity; the record
    // without term and the one of term 02 stay unmarked.
    EXPECT_EQ(rvnavcase::rvNavigatorMarks(demo, "01", 2), (std::vector<double>{2}));
    EXPECT_EQ(rvnavcase::rvNavigatorMarks(demo, "01", 3), (std::vector<double>{3}));
    EXPECT_EQ(rvnavcase::rvNavigatorMarks(demo, "0", 4), (std::vector<double>{0}));
    EXPECT_EQ(rvnavcase::rvNavigatorMarks(demo, "02", 5), (std::vector<double>{0}));
    const auto stored = rvNavTimeDefaults(demo);
    EXPECT_EQ(stored, (std::map<std::string, std::string>{
                          {"KXT_1_MARKED", "1"}, {"KXT_1_STDMT", "8.00"}, {"KXT_1_MMT", "5.00"}}));
}

}  // namespace
}  // namespace tamo::harness
