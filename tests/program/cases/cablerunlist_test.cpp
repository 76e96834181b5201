// The cable run list in the running program: the result manager's
// "Kabelzugliste ..." on the demo project opens the options dialog, writes
// OXKL.DBF for the demo line's cable and then opens the output dialog,
// which is cancelled here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/cases/runlistcases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

TEST(ProgramCableRunList, ResultManagerButtonWritesTheRunList) {
    Program p("cablerunlist", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  press PBCANCEL\n") + kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXMKABZLDIALOG\n"
                "  show LBSYSTEMS\n"
                "  show LBDIST\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBKABZL\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, runListItems()), "") << dump(p);
    ASSERT_EQ(runListDrawing(p), "") << dump(p);
    runListCable(demo);
    stdfs::remove(demo + "/DEFAULT.OXM");
    const std::size_t from = p.cad().windowRecord().size();
    ASSERT_TRUE(p.service(785)) << dump(p);

    // The options dialog came first, with the demo's system and distributor.
    const auto dialogs = p.shown("dialog");
    const auto options = std::find_if(dialogs.begin(), dialogs.end(),
                                      [](const auto& d) { return d.at(1) == "OXMKABZLDIALOG"; });
    ASSERT_NE(options, dialogs.end()) << dump(p);
    bool systemShown = false, distShown = false;
    for (const auto& c : p.shown("control")) {
        if (c.at(2) == "LBSYSTEMS" && c.at(3).find("Installationsbus") != std::string::npos) systemShown = true;
        if (c.at(2) == "LBDIST" && c.at(3).find("UV Erdgeschoss") != std::string::npos) distShown = true;
    }
    EXPECT_TRUE(systemShown) << dump(p);
    EXPECT_TRUE(distShown) << dump(p);

    // Then the output dialog, cancelled; the result manager stays open.
    const std::vector<std::string> shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OXREPORTSDIALOG"), 1) << dump(p);
    bool listed = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LVDWGS" && c.at(3).find("IN-0001") != std::string::npos) listed = true;
    EXPECT_TRUE(listed) << dump(p);
    const auto& r = p.cad().windowRecord();
    EXPECT_EQ(std::find(r.begin() + static_cast<long>(from), r.end(), "Disable"), r.end()) << dump(p);

    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/OXKL.DBF", dbf::Share::Shared)) << dump(p);
    EXPECT_EQ(t.fieldCount(), 36);
    std::vector<std::string> rows;
    for (t.goTop(); !t.eof(); t.skip())
        rows.push_back(t.getString("DIST", true) + "|" + t.getString("LINENR", true) + "|" + t.getString("KNR", true) +
                       "|" + t.getString("KABEL", true) + "|" + t.getString("DWG", true) + "|" +
                       (t.getLogical("KUM") ? "KUM" : "-"));
    // A cable without raceways: its one row carries its whole length; the
    // type is padded to 50 characters before the dimension.
    const std::string kabel = "J-Y(St)Y" + std::string(42, ' ') + " 2x2x0,8";
    EXPECT_EQ(rows, std::vector<std::string>{"UV Erdgeschoss|Linie 1|Linie 1-001|" + kabel + "|IN-0001|KUM"})
        << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The same run answered with the cable run list of the shipped report
// table: "Kabelzugliste.xlsx" holds the line's cable and, on its second
// sheet, the length per cable type.
TEST(ProgramCableRunList, ReportDialogWritesTheRunListWorkbook) {
    Program p("cablerunlistbook", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    stdfs::remove(demo + "/Kabelzugliste.xlsx");
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  show LBREPS\n  set LBREPS Kabelzugliste\n  press PBOK\n") +
                kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXMKABZLDIALOG\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBKABZL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, runListItems()), "") << dump(p);
    ASSERT_EQ(runListDrawing(p), "") << dump(p);
    runListCable(demo);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    const std::string book = demo + "/Kabelzugliste.xlsx";
    ASSERT_TRUE(stdfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    const auto headers = readback::lines(out.out, "header ");
    ASSERT_EQ(headers.size(), 2u) << out.out;
    for (const auto& h : headers) EXPECT_EQ(h.find("$PB$"), std::string::npos) << h;
    // Board, line and cable from the first data row on, the cable text
    // without the padding, on the type sheet too.
    EXPECT_NE(out.out.find("cell A5|s|UV Erdgeschoss|@|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell B5|s|Linie 1|@|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell C5|s|Linie 1-001|@|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell D5|s|J-Y(St)Y 2x2x0,8|@|"), std::string::npos) << out.out;
    const auto sheet2 = out.out.find("sheet Kabeltypen");
    ASSERT_NE(sheet2, std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell A5|s|J-Y(St)Y 2x2x0,8|", sheet2), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell B5|n|", sheet2), std::string::npos) << out.out;
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The demo drawing rebuilt by a CAD that has not set it up, without its
// settings record: the fill stops with the drawing's message, and no report
// dialog follows.
TEST(ProgramCableRunList, DrawingWithoutSettingsStopsTheRunList) {
    Program p("cablerunlistnosettings", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("box 1 reorganisiert\ndialog OXREPORTSDIALOG\n  press PBCANCEL\n") + kChooseDemo + "file " +
                demo +
                "/IN-0001.TDB\n"
                "dialog OXMKABZLDIALOG\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBKABZL\n"
                "  show ERRMSG\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, runListItems()), "") << dump(p);
    // The user reorganises the drawing in a CAD that has not set it up: the
    // objects it hands over carry no settings record.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(718)) << dump(p);
    stdfs::remove(stdfs::path(p.layout().temp()) / "OXIDB.IPC");
    runListCable(demo);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    bool message = false, notice = false;
    for (const auto& b : p.shown("box")) {
        if (b.at(2).find("Objektdatenbank") == 0 && b.at(2).find("muss reorganisiert werden.") != std::string::npos)
            message = true;
        if (b.at(2).find("noch nicht freigeschaltet") != std::string::npos) notice = true;
    }
    EXPECT_TRUE(message) << dump(p);
    EXPECT_FALSE(notice) << dump(p);
    bool progress = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "ERRMSG" && c.at(3).find("Erstelle Kabelzugliste ...") != std::string::npos) progress = true;
    EXPECT_TRUE(progress) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
