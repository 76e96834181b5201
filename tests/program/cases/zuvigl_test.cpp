// The customer edition's CAD services in the running program: the IGL code
// dialog (601) on the demo project linked to an IGL file whose derived
// tables are there, its code chosen and sent back, and the AFL list (602)
// of a two-line "AFLMASS.TXT", whose "Abbruch" gives the CAD window control
// back, as an unreadable exchange file does without changing the table;
// and its "> Excel" on the installation as shipped, which writes the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace zsfs = std::filesystem;

// The last text a "show" line logged for a control of a dialog.
std::string zuvShown(const Program& p, const std::string& dialog, const std::string& control) {
    std::string text;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == dialog && c.at(2) == control) text = unescape(c.at(3));
    return text;
}

// An IGL file with the converter's output and the code table built from it
// (SAL1 with two codes, DOSE with one), as the user received them.
bool zuvIglFiles(const std::string& folder) {
    zsfs::create_directories(folder);
    if (!fs::writeFileAtomic(folder + "/KUNDE.IGL", "IGL\r\n") ||
        !fs::writeFileAtomic(folder + "/KUNDECAD.TXT", "converted\r\n"))
        return false;
    dbf::Table codes;
    if (!codes.create(folder + "/KUNDECAD.DBF", {{"CADSYM", 'C', 18, 0}, {"IGLCODE", 'C', 11, 0}},
                      dbf::Share::Exclusive, dbf::CodePage::CP850))
        return false;
    for (const auto& [symbol, code] :
         std::vector<std::pair<std::string, std::string>>{{"SAL1", "B2"}, {"DOSE", "D1"}, {"SAL1", "A1"}}) {
        if (!codes.appendBlank() || !codes.putString("CADSYM", symbol) || !codes.putString("IGLCODE", code) ||
            !codes.commit())
            return false;
    }
    if (!codes.createIndex(folder + "/KUNDECAD.NTX", "CADSYM + IGLCODE")) return false;
    codes.close();
    return true;
}

TEST(ProgramZuvServices, IglCodeChosenAndAflListCancelledGiveTheCadSideItsAnswers) {
    Program p("zuvservices", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/IGL/KUNDE.IGL", "an exchange file the user received");
    p.allowWrittenBeforeStart("projects/IGL/KUNDECAD.DBF", "a customer's exchange files the user received");
    p.allowWrittenBeforeStart("projects/IGL/KUNDECAD.NTX", "a customer's exchange files the user received");
    p.allowWrittenBeforeStart("projects/IGL/KUNDECAD.TXT", "a customer's exchange files the user received");
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string igl = p.layout().projects() + "/IGL";
    ASSERT_TRUE(zuvIglFiles(igl));
    // "Verbinden ..." links the file to the project; its codes come up.
    p.setScript(
        "dialog ZUVIGLCODESDIALOG\n"
        "  show SLESYM\n"
        "  press PBLINK\n"
        "  show LBCODES\n"
        "  set LBCODES B2\n"
        "  press PBOK\n"
        "file " +
        scriptWord(igl + "/KUNDE.IGL") +
        "\n"
        "dialog ZUVAFLDIALOG\n"
        "  show FTPROMPT\n"
        "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();

    // 601: the symbol as the CAD side sends it, its codes in code order, the
    // chosen one sent back.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {" sal1 ", ""}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(601)) << dump(p);
    const auto chosen = cad.readAnswer();
    EXPECT_EQ(chosen.status, "TERMINATE") << dump(p);
    EXPECT_EQ(chosen.parameters, std::vector<std::string>{"B2"}) << dump(p);
    EXPECT_EQ(zuvShown(p, "ZUVIGLCODESDIALOG", "SLESYM"), "SAL1") << dump(p);
    EXPECT_EQ(zuvShown(p, "ZUVIGLCODESDIALOG", "LBCODES"), "A1|B2") << dump(p);
    // The project keeps the link.
    EXPECT_EQ(profile::getString(demo + "/OXZUV.INI", "IGL", "Path", ""), igl + "/KUNDE.IGL");

    // 602: two AFL symbols found; "Abbruch" hands the CAD window control back.
    const std::string line1 = "P1        " + std::string(19, ' ') + "1" + std::string(19, ' ') + "2";
    const std::string line2 = "P2        " + std::string(19, ' ') + "3" + std::string(19, ' ') + "4";
    ASSERT_TRUE(fs::writeFileAtomic(demo + "/AFLMASS.TXT", line1 + "\r\n" + line2 + "\r\n"));
    const std::size_t from = cad.windowRecord().size();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"Z-1", "A", "01.02.24", "E-1", "B", "01.02.24"},
                                 cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(602)) << dump(p);
    EXPECT_EQ(zuvShown(p, "ZUVAFLDIALOG", "FTPROMPT"), "2 AFL-Symbole ermittelt.") << dump(p);
    ASSERT_TRUE(cad.waitForWindowCall("Raise", from)) << dump(p);
    EXPECT_TRUE(zsfs::exists(demo + "/AFLMASS.NTX"));
    const auto rows = tableRecords(demo + "/AFLMASS.DBF", {"PITNR", "DWGINT", "DWGEXT"}, true);
    EXPECT_EQ(rows, (std::vector<std::string>{"P1|Z-1|E-1", "P2|Z-1|E-1"})) << dump(p);

    // An exchange file without a status: the table stays, no dialog comes and
    // the CAD window gets control back.
    const auto table = fs::readFile(demo + "/AFLMASS.DBF");
    const std::size_t dialogs = p.shown("dialog").size();
    const std::size_t again = cad.windowRecord().size();
    ASSERT_TRUE(cad.writeRawRequest("[OXIPC]\r\n"));
    ASSERT_TRUE(p.service(602)) << dump(p);
    ASSERT_TRUE(cad.waitForWindowCall("Raise", again)) << dump(p);
    EXPECT_EQ(p.shown("dialog").size(), dialogs) << dump(p);
    EXPECT_EQ(fs::readFile(demo + "/AFLMASS.DBF"), table);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_FALSE(p.keepPictures().empty());
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// "> Excel" on the shipped master data: the output list offers the AFL list
// and writes every symbol of the table, ordered by its coordinates, with the
// drawing data the CAD side sent.
TEST(ProgramZuvServices, AflListIsWrittenFromTheShippedReportDefinitions) {
    Program p("zuvaflexcel", "ZUV");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(
        "dialog ZUVAFLDIALOG\n"
        "  show FTPROMPT\n"
        "  press PBEXCEL\n"
        "dialog OXREPORTSDIALOG\n"
        "  show LBREPS\n"
        "  set LBREPS AFL-Liste\n"
        "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    // The CAD side writes the symbols it collected, then calls the service;
    // the second symbol lies left of the first.
    const std::string line1 = "P1        " + std::string(16, ' ') + "5.00" + std::string(16, ' ') + "2.00" +
                              "AX1       SYS-A     ";
    const std::string line2 = "P2        " + std::string(16, ' ') + "3.00" + std::string(16, ' ') + "4.00";
    ASSERT_TRUE(fs::writeFileAtomic(demo + "/AFLMASS.TXT", line1 + "\r\n" + line2 + "\r\n"));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"Z-1", "A", "01.02.24", "E-1", "B", "03.04.24"},
                                 cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(602)) << dump(p);
    EXPECT_EQ(zuvShown(p, "ZUVAFLDIALOG", "FTPROMPT"), "2 AFL-Symbole ermittelt.") << dump(p);
    EXPECT_EQ(zuvShown(p, "OXREPORTSDIALOG", "LBREPS"), "AFL-Liste") << dump(p);

    const std::string book = demo + "/AFL.xlsx";
    ASSERT_TRUE(zsfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    for (const char* cell :
         {"cell A3|s|PIT-Nr.|", "cell T3|s|Datum extern|", "cell A5|s|P2|", "cell B5|n|3|", "cell C5|n|4|",
          "cell A6|s|P1|", "cell B6|n|5|", "cell D6|s|AX1|", "cell E6|s|SYS-A|", "cell O5|s|Z-1|", "cell P5|s|A|",
          "cell R6|s|E-1|", "cell S6|s|B|", "cell Q5|s|01.02.24|", "cell T6|s|03.04.24|"})
        EXPECT_NE(out.out.find(cell), std::string::npos) << cell << "\n" << out.out;
    EXPECT_EQ(out.out.find("cell A7|"), std::string::npos) << out.out;
    bool told = false;
    for (const auto& b : p.shown("box")) told = told || b.at(2) == "Das Dokument wurde geschrieben:\r\n" + book;
    EXPECT_TRUE(told) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
