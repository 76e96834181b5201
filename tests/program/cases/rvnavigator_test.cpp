// The bill-of-quantities navigator in the running program: the demo's base
// revision gets ordering terms and quantity records; the navigator lists them
// by term, marks a row, remembers the view and the selected record for the
// next opening, and hands a record with drawing data to the CAD
// visualisation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tender/model/massen.h"
#include "tests/program/cases/rvnavcases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using rvnavcase::rvNavigatorMarks;
using rvnavcase::rvNavigatorRecords;
using rvnavcase::rvNavigatorShown;

// The navigator is on the German and the UK menu (the US menu has none).
class ProgramRvNavigator : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRvNavigator, ::testing::Values("DE", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramRvNavigator, TermsMarkRememberedViewAndVisualisation) {
    Program p(editionRun("rvnavigator", GetParam()), GetParam());
    // The English demo's revision has the building's items as its ordering
    // terms (01 the building, 0102 the ground floor), the German one the
    // storeys (01 the basement, 02 the ground floor).
    const bool english = p.edition() != "DE";
    const std::string none = p.uiText("<ohne>");
    const std::string first = english ? "Office building" : "Untergeschoss";
    // The German term 02 with its record; the English demo has no term 02.
    const std::string second = english ? "" : "  set TVOBS Erdgeschoss\n  show LVRECS\n";
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/1__KXMA.DBF", rvnavcase::kRvNavigatorRecordsReason);
    p.allowWrittenBeforeStart("projects/Demo/1__KXMA.DBT", rvnavcase::kRvNavigatorRecordsReason);
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(rvNavigatorRecords(demo));
    // First opening: the term "Untergeschoss", Mark on its unmarked row, the marked
    // row with drawing data selected, the view switched and closed. Second
    // opening: that view and record, handed to the visualisation.
    p.setScript(std::string(kChooseDemo) +
                "dialog RVNAVDIALOG\n"
                "  show TVOBS\n"
                "  set TVOBS " +
                scriptWord(none) +
                "\n"
                "  show LVRECS\n" +
                second + "  set TVOBS " + scriptWord(first) +
                "\n"
                "  show LVRECS\n"
                "  set LVRECS 2.00\n"
                "  press PBMARK\n"
                "  show LVRECS\n"
                "  set LVRECS 3.00\n"
                "  set CBVIEW " +
                scriptWord(p.uiText("Leistungsverzeichnis")) +
                "\n"
                "  show LVRECS\n"
                "  press PBEND\n"
                "  next\n"
                "  show TVTITEL\n"
                "  show LVRECS\n"
                "  press PBVIS\n"
                "  press PBEND\n"
                "dialog RVVISDIALOG\n"
                "  show LVDWGS\n"
                "  set LVDWGS IN-0001\n"
                "  show LVDATA\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("RVNAVEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().command("RVNAVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"RVNAVDIALOG", "RVNAVDIALOG", "RVVISDIALOG"})) << dump(p);
    EXPECT_EQ(rvNavigatorShown(p, "TVOBS"),
              (std::vector<std::string>{none + "|" +
                                        (english ? "Office building" : "Untergeschoss|Erdgeschoss|Obergeschoss")}))
        << dump(p);
    // Columns: image, mark, position, quantity, short text (by term) or term
    // (by bill of quantities). The comment line under the first term is no
    // row; by bill of quantities the English demo's own take-off records
    // follow, one light in an office and one in the meeting room.
    const std::string light = p.dataText("Einbauleuchte LED 1x20W");
    const std::string plain = ";; 1. 0.  10;2.00;", marked = ";X; 1. 0.  10;3.00;";
    const std::string byBill = ";X; 1. 0.  10;2.00;" + first + "|" + marked + first +
                               (english ? "|;; 1. 0.  10;1.00;Office 1|;; 1. 0.  10;1.00;Meeting room" : "");
    std::vector<std::string> rows{";; 2. 0.  10;4.00;" + p.dataText("Schutzkontaktsteckdose 2fach")};
    if (!english) rows.push_back(";; 1. 0.  20;5.00;Notleuchte mit Piktogramm");
    for (const std::string& r :
         {plain + light + "|" + marked + light, ";X; 1. 0.  10;2.00;" + light + "|" + marked + light, byBill, byBill})
        rows.push_back(r);
    EXPECT_EQ(rvNavigatorShown(p, "LVRECS"), rows) << dump(p);
    // The second opening shows the title tree of the view by bill of
    // quantities, neither hidden nor disabled.
    std::vector<std::vector<std::string>> titles;
    for (const auto& line : p.shown("control"))
        if (line.size() > 2 && line[2] == "TVTITEL") titles.push_back(line);
    ASSERT_EQ(titles.size(), 1u) << dump(p);
    EXPECT_EQ(titles[0].size(), 4u) << dump(p);
    // "> CAD" was enabled: one row with drawing data selected, the record
    // selected at closing. Its drawing and both of its data sets; the other
    // record's cable in IN-0002 is not among them.
    EXPECT_EQ(rvNavigatorShown(p, "LVDWGS"), (std::vector<std::string>{"IN-0001;IN-0001;"})) << dump(p);
    EXPECT_EQ(rvNavigatorShown(p, "LVDATA"),
              (std::vector<std::string>{";" + p.uiText("Symbol") + ";1|;" +
                                        std::string(english ? "Cable/conduit" : "Kabel/Rohr") + " W1;1"}))
        << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // Mark set MENGE2 to the quantity; the record marked before stays so.
    EXPECT_EQ(rvNavigatorMarks(demo, "01", 2), (std::vector<double>{2}));
    EXPECT_EQ(rvNavigatorMarks(demo, "01", 3), (std::vector<double>{3}));
    EXPECT_EQ(rvNavigatorMarks(demo, "0", 4), (std::vector<double>{0}));
}

}  // namespace
}  // namespace tamo::harness
