// The export wizard on the demo project as shipped, in the German and the English
// editions: every file the package must carry that the installation lacks is
// named in the log the wizard shows, the wizard stays open and no package is
// written. The English installations carry no building-bus data, so its step
// names the tables it could not find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::string exportDemoShown(const Program& p, const std::string& dialog, const std::string& control) {
    std::string text;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == dialog && c.at(2) == control) text = unescape(c.at(3));
    return text;
}

struct ExportDemoCase {
    const char* edition;
    std::vector<std::string> named;  // lines the log holds
};

TEST(ProgramExportDemo, PackageOfTheShippedDemoNamesWhatIsMissingAndIsNotWritten) {
    const std::vector<ExportDemoCase> cases = {
        {"DE",
         {"Fehler beim Kopieren der Datei: OXAOK.INI", "Fehler beim Kopieren der Datei: OXDIAG.INI",
          "Fehler beim Kopieren der Datei: KXTDATA.DBF"}},
        {"US", {"File not found: ", "/METADATA/OXETS2.DBF", "The file cannot be written: EIB.DTA"}},
        {"UK", {"File not found: ", "/METADATA/OXETS2.DBF", "The file cannot be written: EIB.DTA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        Program p(std::string("exportdemo") + c.edition, c.edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const std::string demo = p.layout().projects() + "/Demo";
        const std::string package = p.layout().root + "/DEMO.TPX";
        p.allowFile("TPX");
        p.allowFile("TPXOUT.LOG");
        p.setScript(std::string(kChooseDemo) +
                    "dialog TPXOUTDIALOG\n"
                    "  press PBNEXT\n"
                    "  set SLEEXPORT " +
                    p.layout().root +
                    "/DEMO\n"
                    "  press PBNEXT\n"
                    "  show ERRMSG\n"
                    "  press PBCANCEL\n"
                    "dialog KXFILTERLOGFILEDIALOG\n"
                    "  show MLELOGFILE\n"
                    "  press PBOK\n");
        ASSERT_TRUE(p.start()) << p.problem();
        ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
        ASSERT_TRUE(p.cad().command("EXPORTEVENT")) << dump(p);
        const std::string log = exportDemoShown(p, "KXFILTERLOGFILEDIALOG", "MLELOGFILE");
        for (const std::string& line : c.named) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        EXPECT_EQ(cp::toUtf8(fs::readFile(demo + "/TPXOUT.LOG").value_or(""), cp::CodePage::CP1252), log);
        // Nothing is written and nothing tells of a package.
        EXPECT_FALSE(fs::fileExists(package)) << dump(p);
        EXPECT_FALSE(fs::fileExists(package + ".part")) << dump(p);
        for (const auto& b : p.shown("box")) EXPECT_EQ(b.at(2).find("DEMO.TPX"), std::string::npos) << dump(p);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness
