// The tendering report dialog of the running program: the bill-of-quantities
// editor's "&Druckausgabe" opens it with the demo's editor reports; picking
// the cost calculation shows its page, the bill of quantities takes a title
// and a print date, and ">> Excel" stores that date with the base revision.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::vector<std::vector<std::string>> tenderReportControl(const Program& p, const std::string& name) {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == name) out.push_back(c);
    return out;
}

TEST(ProgramTenderReports, EditorPrintStoresThePrintDate) {
    Program p("tenderreports", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  press PBPRINT\n"
                "  press PBEND\n"
                "dialog KXREPORTDIALOG\n"
                "  show CBREPORTS\n"
                "  set CBREPORTS Kostenermittlung\n"
                "  show TABOPTIONS\n"
                "  set CBREPORTS Leistungsverzeichnis\n"
                "  show TABOPTIONS\n"
                "  set CBTITLE Angebot Neubau\n"
                "  set SLEPRINTDATE 03.03.2026\n"
                "  press PBOK\n"
                "  show ERRMSG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    const auto cls = classes(p);
    EXPECT_NE(std::find(cls.begin(), cls.end(), "KXREPORTDIALOG"), cls.end()) << dump(p);
    const auto reports = tenderReportControl(p, "CBREPORTS");
    ASSERT_EQ(reports.size(), 1u) << dump(p);
    EXPECT_NE(reports[0].at(3).find("Kostenermittlung"), std::string::npos) << dump(p);
    EXPECT_NE(reports[0].at(3).find("Leistungsverzeichnis"), std::string::npos) << dump(p);
    const auto tabs = tenderReportControl(p, "TABOPTIONS");
    ASSERT_EQ(tabs.size(), 2u) << dump(p);
    EXPECT_EQ(tabs[0].at(3), "STDOPTIONS|ANLR") << dump(p);
    EXPECT_EQ(tabs[1].at(3), "STDOPTIONS") << dump(p);
    // The base revision keeps the print date of the report.
    dbf::Table revs;
    ASSERT_TRUE(revs.open(p.layout().projects() + "/Demo/KXREVS.DBF"));
    std::string printDate;
    for (revs.goTop(); !revs.eof(); revs.skip(1))
        if (static_cast<int>(revs.getNumber("REVID")) == 1) printDate = revs.getString("DRDAT");
    EXPECT_EQ(printDate, "20260303") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
