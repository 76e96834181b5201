// The export wizard on the demo project as shipped, in every edition (the
// German one is RUDURAZ, whose menu holds the wizard): the package is written and carries the project's files with the settings and
// the master-data archives of the edition. The English editions keep no
// building-bus data, so their packages leave it out and say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/fs/fs.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The entry names of a zip archive and the text of one of its entries, as
// python's zipfile reads them.
std::vector<std::string> exportDemoEntries(const std::string& archive) {
    return readback::pythonLines(
        "import zipfile,sys\n"
        "[print(n) for n in zipfile.ZipFile(sys.argv[1]).namelist()]",
        {archive});
}

std::vector<std::string> exportDemoEntryLines(const std::string& archive, const std::string& entry) {
    return readback::pythonLines(
        "import zipfile,sys\n"
        "[print(l.rstrip('\\r')) for l in zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode('cp1252')"
        ".split('\\n')]",
        {archive, entry});
}

bool exportDemoHas(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct ExportDemoCase {
    const char* edition;
    bool bus;  // the package carries the building-bus data
};

TEST(ProgramExportDemo, PackageOfTheShippedDemoIsWrittenInEveryEdition) {
    const std::vector<ExportDemoCase> cases = {{"RUDURAZ", true}, {"US", false}, {"UK", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        Program p(std::string("exportdemo") + c.edition, c.edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const std::string demo = p.layout().projects() + "/Demo";
        const std::string package = p.layout().root + "/DEMO.TPX";
        p.allowFile("TPX");
        p.setScript(std::string(kChooseDemo) +
                    "dialog TPXOUTDIALOG\n"
                    "  press PBNEXT\n"
                    "  set SLEEXPORT " +
                    scriptWord(p.layout().root + "/DEMO") +
                    "\n"
                    "  set MLEDESCR \"Demo as shipped\"\n"
                    "  press PBNEXT\n");
        ASSERT_TRUE(p.start()) << p.problem();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        ASSERT_TRUE(menuCommand(p, "EXPORTEVENT")) << dump(p);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        ASSERT_TRUE(fs::fileExists(package)) << dump(p) << fs::readFile(demo + "/TPXOUT.LOG").value_or("");
        EXPECT_FALSE(fs::fileExists(demo + "/TPXOUT.LOG"));
        EXPECT_FALSE(fs::fileExists(package + ".part"));

        const auto entries = exportDemoEntries(package);
        for (const char* name : {"TPXDATA.INF", "TPXDATA.TXT", "KXREVS.DBF", "KXTDATA.DBF", "KXTDATA.DBT",
                                 "KXTSTRUCT.DBF", "KXTSTRUCT.DBT", "OXAOK.INI", "AUTOADR.INI", "AUTOAOK.INI",
                                 "OXDIAG.INI", "KXSET.DBF", "V.DTA", "CABLE.DTA", "ILIB.DTA"})
            EXPECT_TRUE(exportDemoHas(entries, name)) << name << testing::PrintToString(entries);
        EXPECT_EQ(exportDemoHas(entries, "EIB.DTA"), c.bus) << testing::PrintToString(entries);
        const auto info = exportDemoEntryLines(package, "TPXDATA.INF");
        EXPECT_TRUE(exportDemoHas(info, c.bus ? "EIB=1" : "EIB=0")) << testing::PrintToString(info);
        EXPECT_TRUE(exportDemoHas(info, "V=1")) << testing::PrintToString(info);
        EXPECT_EQ(exportDemoEntryLines(package, "TPXDATA.TXT"), std::vector<std::string>{"Demo as shipped"});
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness
