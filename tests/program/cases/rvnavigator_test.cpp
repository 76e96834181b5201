// The bill-of-quantities navigator in the running program: the demo's base
// revision gets ordering terms and quantity records; the navigator lists them
// by term, marks a row, remembers the view and the selected record for the
// next opening, and hands a record with drawing data to the CAD
// visualisation.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "tender/model/massen.h"
#include "testsupport/testsupport.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

struct RvNavigatorRecord {
    const char* oz;
    const char* term;  // OBOZ1
    double menge;
    double menge2;
    int inputMode;
    std::string visdata;
};

const std::string kRvNavigatorHandle = "[HANDLE]\r\nIN-0001\r\noxISym\r\n1A\r\n[ENDOBJECT]\r\n";
const std::string kRvNavigatorCable =
    "[CABLE]\r\nIN-0001\r\nK1\r\nW1\r\n17\r\n1\r\n1\r\n2B\r\n1\r\n0,0,0\r\n[ENDOBJECT]\r\n";
const std::string kRvNavigatorOtherCable =
    "[CABLE]\r\nIN-0002\r\nK2\r\nW2\r\n17\r\n1\r\n1\r\n3C\r\n1\r\n0,0,0\r\n[ENDOBJECT]\r\n";

// One ordering system ("Raumbuch") with the terms 01 "Flur" and 02 "Küche"
// in the base revision's term table.
bool rvNavigatorTerms(const std::string& metadata, const std::string& demo) {
    testsupport::writeAll(metadata + "/OYOS.INI",
                          "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\n"
                          "OZMask=11\r\nDescr=Raumbuch\r\n");
    classification::OYOSYSTEMS systems(metadata + "/OYOS.INI");
    auto system = systems.GETOSYSTEMBYINDEX(1);
    if (!system || !data::CHECKKXOBS(demo + "/1__KXOBS.DBF")) return false;
    classification::OYOBS tree(demo + "/1__KXOBS.DBF", system);
    return tree.INSERTOB(std::make_shared<classification::OYOB>(system, "00101", "Flur"), true) &&
           tree.INSERTOB(std::make_shared<classification::OYOB>(system, "00102", "Küche"), true) && tree.SAVE2DB();
}

// Records of the base revision: under 01 one plain, one marked with a
// drawing handle and a comment line; one without term; one under 02 with
// a cable.
bool rvNavigatorRecords(const std::string& demo) {
    // The table's first opening adds the item-OZ fields and the memo; the
    // records go in past its indexes, which its next opening builds again.
    {
        tender::MASSEN first(demo + "/1__KXMA.DBF", demo, 1);
        if (first._XSIRC != 0) return false;
    }
    tender::MASSEN::REMOVEINDEXES(demo, 1);
    dbf::Table t;
    if (!t.open(demo + "/1__KXMA.DBF", dbf::Share::Exclusive)) return false;
    const RvNavigatorRecord rows[] = {{"01  0010", "01", 2, 0, 0, ""},
                                      {"01  0010", "01", 3, 3, 0, kRvNavigatorHandle + kRvNavigatorCable},
                                      {"01  0010", "01", 0, 0, 9, ""},
                                      {"02  0010", "0", 4, 0, 0, ""},
                                      {"01  0020", "02", 5, 0, 0, kRvNavigatorOtherCable}};
    for (const auto& r : rows) {
        if (!t.appendBlank() || !t.putString("OZ", r.oz) || !t.putString("UPOS", "000") ||
            !t.putString("OBOZ1", r.term) || !t.putNumber("MENGE", r.menge) || !t.putNumber("MENGE2", r.menge2) ||
            !t.putNumber("INPUTMODE", r.inputMode))
            return false;
        if (!r.visdata.empty() && !t.putMemo("VISDATA", r.visdata)) return false;
    }
    return t.commit();
}

// MENGE2 of the records of a term with that quantity, as the table holds them.
std::vector<double> rvNavigatorMarks(const std::string& demo, const std::string& term, double menge) {
    std::vector<double> out;
    dbf::Table t;
    if (!t.open(demo + "/1__KXMA.DBF", dbf::Share::Shared)) return {-1};
    for (std::uint32_t no = 1, last = t.lastRec(); no <= last; ++no)
        if (t.goTo(no) && t.getString("OBOZ1", true) == term && t.getNumber("MENGE") == menge)
            out.push_back(t.getNumber("MENGE2"));
    return out;
}

// The log lines of one control, its shown text.
std::vector<std::string> rvNavigatorShown(Program& p, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& line : p.shown("control"))
        if (line.size() > 3 && line[2] == name) out.push_back(line[3]);
    return out;
}

TEST(ProgramRvNavigator, TermsMarkRememberedViewAndVisualisation) {
    Program p("rvnavigator");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(rvNavigatorTerms(p.layout().data() + "/METADATA", demo));
    ASSERT_TRUE(rvNavigatorRecords(demo));
    // First opening: the term "Flur", Mark on its unmarked row, the marked
    // row with drawing data selected, the view switched and closed. Second
    // opening: that view and record, handed to the visualisation.
    p.setScript(std::string(kChooseDemo) +
                "dialog RVNAVDIALOG\n"
                "  show TVOBS\n"
                "  set TVOBS \"<ohne>\"\n"
                "  show LVRECS\n"
                "  set TVOBS Küche\n"
                "  show LVRECS\n"
                "  set TVOBS Flur\n"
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
    EXPECT_EQ(rvNavigatorShown(p, "TVOBS"), (std::vector<std::string>{"<ohne>|Flur|Küche"})) << dump(p);
    // Columns: image, mark, position, quantity, short text (by term) or term
    // (by bill of quantities). The comment line under "Flur" is no row.
    const std::string plain = ";; 1. 0.  10;2.00;", marked = ";X; 1. 0.  10;3.00;";
    EXPECT_EQ(rvNavigatorShown(p, "LVRECS"),
              (std::vector<std::string>{
                  ";; 2. 0.  10;4.00;Schutzkontaktsteckdose 2fach", ";; 1. 0.  20;5.00;Notleuchte mit Piktogramm",
                  plain + "Einbauleuchte LED 1x20W|" + marked + "Einbauleuchte LED 1x20W",
                  ";X; 1. 0.  10;2.00;Einbauleuchte LED 1x20W|" + marked + "Einbauleuchte LED 1x20W",
                  ";X; 1. 0.  10;2.00;Flur|" + marked + "Flur", ";X; 1. 0.  10;2.00;Flur|" + marked + "Flur"}))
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
