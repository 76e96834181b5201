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

TEST(ProgramRvNavigator, TermsMarkRememberedViewAndVisualisation) {
    Program p("rvnavigator");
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
                "  set TVOBS \"<ohne>\"\n"
                "  show LVRECS\n"
                "  set TVOBS Erdgeschoss\n"
                "  show LVRECS\n"
                "  set TVOBS Untergeschoss\n"
                "  show LVRECS\n"
                "  set LVRECS 2.00\n"
                "  press PBMARK\n"
                "  show LVRECS\n"
                "  set LVRECS 3.00\n"
                "  set CBVIEW Leistungsverzeichnis\n"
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
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().command("RVNAVEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().command("RVNAVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"CADPNDIALOG", "RVNAVDIALOG", "RVNAVDIALOG", "RVVISDIALOG"}))
        << dump(p);
    EXPECT_EQ(rvNavigatorShown(p, "TVOBS"), (std::vector<std::string>{"<ohne>|Untergeschoss|Erdgeschoss|Obergeschoss"}))
        << dump(p);
    // Columns: image, mark, position, quantity, short text (by term) or term
    // (by bill of quantities). The comment line under "Untergeschoss" is no row.
    const std::string plain = ";; 1. 0.  10;2.00;", marked = ";X; 1. 0.  10;3.00;";
    EXPECT_EQ(rvNavigatorShown(p, "LVRECS"),
              (std::vector<std::string>{
                  ";; 2. 0.  10;4.00;Schutzkontaktsteckdose 2fach", ";; 1. 0.  20;5.00;Notleuchte mit Piktogramm",
                  plain + "Einbauleuchte LED 1x20W|" + marked + "Einbauleuchte LED 1x20W",
                  ";X; 1. 0.  10;2.00;Einbauleuchte LED 1x20W|" + marked + "Einbauleuchte LED 1x20W",
                  ";X; 1. 0.  10;2.00;Untergeschoss|" + marked + "Untergeschoss",
                  ";X; 1. 0.  10;2.00;Untergeschoss|" + marked + "Untergeschoss"}))
        << dump(p);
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
    EXPECT_EQ(rvNavigatorShown(p, "LVDATA"), (std::vector<std::string>{";Symbol;1|;Kabel/Rohr W1;1"})) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // Mark set MENGE2 to the quantity; the record marked before stays so.
    EXPECT_EQ(rvNavigatorMarks(demo, "01", 2), (std::vector<double>{2}));
    EXPECT_EQ(rvNavigatorMarks(demo, "01", 3), (std::vector<double>{3}));
    EXPECT_EQ(rvNavigatorMarks(demo, "0", 4), (std::vector<double>{0}));
}

}  // namespace
}  // namespace tamo::harness
