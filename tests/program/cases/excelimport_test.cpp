// The Excel import of a bill of quantities in the running program: the main
// window's command on the demo project, three fields configured, a workbook
// read, its rows taken over into the base revision, the error log shown and
// the editor opened on the import's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The workbook's texts as its maker, German or English, wrote them.
struct Workbook {
    const char* outdoor;
    const char* column;
    const char* cable;
    const char* piece;
};
Workbook workbookIn(const std::string& edition) {
    if (edition == "DE") return {"Außenanlagen", "Mastleuchte", "Erdkabel", "St"};
    return {"Outdoor works", "Column luminaire", "Buried cable", "pc"};
}

// The Excel import is a command of the German and UK menus (the US menu lacks LVEXCELIMPORTEVENT).
class ProgramExcelImportIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramExcelImportIn, ::testing::Values("DE", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramExcelImportIn, PositionsFromAWorkbookIntoTheBaseRevision) {
    Program p(editionRun("excelimport", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string book = p.layout().home() + "/Leistungen.xlsx";
    const Workbook w = workbookIn(GetParam());
    const auto written = readback::python(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "o, c, k, s = sys.argv[2:6]\n"
        "for row in [['3', o, None, None], ['3.1.10', c, 6, s], "
        "['3.1.20', k, 120.5, 'm'], ['3.1.30', None, 2, s]]: ws.append(row)\n"
        "wb.save(sys.argv[1])\n",
        {book, w.outdoor, w.column, w.cable, w.piece});
    ASSERT_EQ(written.status, 0) << written.out;
    // The demo's own positions (five).
    const auto demoRows = readback::python("import sys, dbfread\nprint(len(list(dbfread.DBF(sys.argv[1]))))\n",
                                           {demo + "/1__KXLVPOS.DBF"});
    ASSERT_EQ(demoRows.status, 0) << demoRows.out;
    const std::size_t demoPositions = std::stoul(demoRows.out);
    EXPECT_EQ(demoPositions, 5u);
    p.allowFile("IMPLOG.DAT");
    // The question's line comes first: the project's own questions answer
    // by the English caption "Query", which the question has as well.
    p.setScript("box 7 " + scriptWord(p.uiText("Bestehende LV-Datei löschen ?")) + "\n" + kChooseDemo +
                "dialog EXCELIMPORTDIALOG\n"
                "  press PBCONF\n"
                "  press PBGETDATA\n"
                "  show LVDATA\n"
                "  show PBIMPORT\n"
                "  press PBIMPORT\n"
                "  press PBLOG\n"
                "  press PBLV\n"
                "  press PBCLOSE\n"
                "dialog XLIMPCONFDIALOG\n"
                "  press PBADD\n"
                "  press PBADD\n"
                "  press PBADD\n"
                "  show LVCONF\n"
                "  press PBOK\n"
                "dialog XLIMPNEWDIALOG\n"
                "  set LBFIELDS " +
                scriptWord(p.uiText("Kurztext")) +
                "\n"
                "  set SLECOL B\n"
                "  press PBOK\n"
                "  next\n"
                "  set LBFIELDS " +
                scriptWord(p.uiText("Menge")) +
                "\n"
                "  set SLECOL C\n"
                "  press PBOK\n"
                "  next\n"
                "  set LBFIELDS " +
                scriptWord(p.uiText("Einheit")) +
                "\n"
                "  set SLECOL D\n"
                "  press PBOK\n"
                "file " +
                book +
                "\n"
                "dialog CURINDIALOG\n"
                "  set CBCURIN EUR\n"
                "  press PBOK\n"
                "box 7 " +
                scriptWord(p.uiText("Bestehende LV-Datei löschen ?")) +
                "\n"
                "dialog LVDIALOG\n"
                "  show TVTITEL\n"
                "  show LVPOS\n"
                "  press PBEND\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("LVEXCELIMPORTEVENT")) << dump(p);
    const auto cls = classes(p);
    for (const char* c : {"EXCELIMPORTDIALOG", "XLIMPCONFDIALOG", "XLIMPNEWDIALOG", "LVDIALOG"})
        EXPECT_NE(std::find(cls.begin(), cls.end(), c), cls.end()) << c << dump(p);
    // The UK edition takes the workbook's prices in pounds without asking.
    EXPECT_EQ(std::count(cls.begin(), cls.end(), "CURINDIALOG"), GetParam() == "DE" ? 1 : 0) << dump(p);
    std::string configured, data, tree;
    for (const auto& c : p.shown("control")) {
        if (c.size() < 4) continue;
        if (c.at(2) == "LVCONF") configured = c.at(3);
        if (c.at(2) == "LVDATA") data = c.at(3);
        if (c.at(2) == "TVTITEL") tree = c.at(3);
    }
    EXPECT_EQ(configured, p.uiText("OZ") + ";A|" + p.uiText("Kurztext") + ";B|" + p.uiText("Menge") + ";C|" +
                              p.uiText("Einheit") + ";D")
        << dump(p);
    EXPECT_NE(data.find(w.column), std::string::npos) << dump(p);
    EXPECT_NE(data.find(p.uiText("Warnung")), std::string::npos) << dump(p);
    EXPECT_NE(tree.find(w.outdoor), std::string::npos) << dump(p);
    // The question was asked and answered No.
    bool asked = false;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 && b.at(2).find(p.uiText("Bestehende LV-Datei löschen ?")) != std::string::npos) asked = true;
    EXPECT_TRUE(asked) << dump(p);
    // The workbook's file dialog was the one answered.
    const auto files = p.shown("file");
    ASSERT_FALSE(files.empty()) << dump(p);
    EXPECT_EQ(unescape(files.back().back()), book) << dump(p);

    // The positions in the base revision's table: the demo's own and the
    // two rows without warnings; the warning row stays out.
    const auto rows = readback::python(
        "import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1]):\n"
        "  print('pos', r['OZ'], r['KURZTEXT'], r['MENGE'], r['EINHEIT'], sep='|')\n"
        "for r in dbfread.DBF(sys.argv[2]):\n"
        "  print('title', r['OZ'], r['TITELZ1'], sep='|')\n",
        {demo + "/1__KXLVPOS.DBF", demo + "/1__KXLVTITEL.DBF"});
    ASSERT_EQ(rows.status, 0) << rows.out;
    const auto positions = readback::lines(rows.out, "pos|");
    EXPECT_EQ(positions.size(), demoPositions + 2) << rows.out;
    const std::string column = std::string("pos|03010010|") + w.column + "|6.0|" + w.piece;
    EXPECT_NE(std::find(positions.begin(), positions.end(), column), positions.end()) << rows.out;
    const std::string cable = std::string("pos|03010020|") + w.cable + "|120.5|m";
    EXPECT_NE(std::find(positions.begin(), positions.end(), cable), positions.end()) << rows.out;
    const auto titles = readback::lines(rows.out, "title|");
    const std::string outdoor = std::string("title|03|") + w.outdoor;
    EXPECT_NE(std::find(titles.begin(), titles.end(), outdoor), titles.end()) << rows.out;
    EXPECT_NE(std::find(titles.begin(), titles.end(), "title|0301|"), titles.end()) << rows.out;

    // The error log names the warning row and went to the desktop's opener.
    const std::string log = p.layout().temp() + "/IMPLOG.DAT";
    EXPECT_TRUE(std::filesystem::exists(log)) << dump(p);
    for (int i = 0; i < 500 && p.opened().find("IMPLOG.DAT") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(p.opened().find("IMPLOG.DAT"), std::string::npos) << p.opened() << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// A workbook that names a position twice (the bill copied in twice over):
// the import refuses it whole with the words of the GAEB import, asks
// nothing more, and the base revision's bill stays as it was.
TEST_P(ProgramExcelImportIn, AWorkbookNamingAPositionTwiceIsRefusedAndTheBillStays) {
    Program p(editionRun("excelimporttwice", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string book = p.layout().home() + "/Zweimal.xlsx";
    const Workbook w = workbookIn(GetParam());
    const auto written = readback::python(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "for _ in range(2):\n"
        "  for row in [['3.1.10', sys.argv[2], 6], ['3.1.20', sys.argv[3], 120.5]]: ws.append(row)\n"
        "wb.save(sys.argv[1])\n",
        {book, w.column, w.cable});
    ASSERT_EQ(written.status, 0) << written.out;
    // The base revision's positions, titles and quantity records (opening
    // the import window brings a table's layout up to date: new fields are
    // no change of the bill).
    const auto bytes = [&] {
        const auto r = readback::python(
            "import sys, dbfread\n"
            "for t, fields in zip(sys.argv[1:], [('OZ', 'KURZTEXT', 'MENGE', 'EINHEIT', 'EP'), ('OZ', 'TITELZ1'),\n"
            "                                    ('OZ', 'MENGE')]):\n"
            "  for rec in dbfread.DBF(t): print(t, [rec[f] for f in fields])\n",
            {demo + "/1__KXLVPOS.DBF", demo + "/1__KXLVTITEL.DBF", demo + "/1__KXMA.DBF"});
        EXPECT_EQ(r.status, 0) << r.out;
        return r.out;
    };
    const auto before = bytes();
    p.setScript(std::string(kChooseDemo) +
                "dialog EXCELIMPORTDIALOG\n"
                "  press PBCONF\n"
                "  press PBGETDATA\n"
                "  press PBIMPORT\n"
                "  press PBCLOSE\n"
                "dialog XLIMPCONFDIALOG\n"
                "  press PBADD\n"
                "  press PBADD\n"
                "  press PBOK\n"
                "dialog XLIMPNEWDIALOG\n"
                "  set LBFIELDS " +
                scriptWord(p.uiText("Kurztext")) +
                "\n"
                "  set SLECOL B\n"
                "  press PBOK\n"
                "  next\n"
                "  set LBFIELDS " +
                scriptWord(p.uiText("Menge")) +
                "\n"
                "  set SLECOL C\n"
                "  press PBOK\n"
                "file " +
                book +
                "\n"
                "dialog CURINDIALOG\n"
                "  set CBCURIN EUR\n"
                "  press PBOK\n"
                "box 1 " +
                scriptWord(p.uiText("Positionsnummer doppelt vergeben:")) + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("LVEXCELIMPORTEVENT")) << dump(p);
    const std::string refusal = GetParam() == "DE" ? "nichts wurde geändert" : "nothing was changed";
    bool refused = false, asked = false;
    for (const auto& b : p.shown("box")) {
        if (b.size() < 3) continue;
        if (b.at(2).find(p.uiText("Positionsnummer doppelt vergeben:")) != std::string::npos &&
            b.at(2).find(refusal) != std::string::npos)
            refused = true;
        if (b.at(2).find(p.uiText("Bestehende LV-Datei löschen ?")) != std::string::npos) asked = true;
    }
    EXPECT_TRUE(refused) << dump(p);
    EXPECT_FALSE(asked) << "a refused workbook asks nothing more" << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_EQ(bytes(), before) << "the base revision's bill changed";
}

}  // namespace
}  // namespace tamo::harness
