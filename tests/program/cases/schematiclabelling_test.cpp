// Labelling a schematic symbol and defining its text elements in the running
// program: "Schaltbild beschriften" with the automatic values, then
// "Textstelle / Datenfeld definieren" and "Attribut definieren".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/automation/bus.h"
#include "platform/fs/fs.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// The terminal scheme set to 1 as the user sets it: the configuration
// manager (the RUDURAZ edition's menu) copies the schematic settings into the project and hands that copy
// to the desktop's editor, where the user changes the scheme.
void projectSettingsWithScheme1(Program& p) {
    const std::string script = p.script();
    p.setScript(
        "box 6 kopieren\n"
        "dialog CONFIGMANDIALOG\n"
        "  set LVINIFILES Verteiler-Manager\n"
        "  press PBPROJEKT\n"
        "  set LVINIFILES Verteiler-Manager\n"
        "  press PBEDIT\n"
        "  press PBCANCEL\n");
    ASSERT_TRUE(menuCommand(p, "CFGMANEVENT")) << dump(p);
    ASSERT_TRUE(automation::processEventsUntil([&] { return !p.opened().empty(); }, 5000)) << dump(p);
    std::string file = p.opened();
    while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) file.pop_back();
    ASSERT_EQ(stdfs::path(file).parent_path(), stdfs::path(p.layout().projects() + "/Demo")) << file;
    std::string text = testsupport::readAll(file);
    const auto at = text.find("\nKLEMMENBEZ=");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at + 1, text.find_first_of("\r\n", at + 1) - at - 1, "KLEMMENBEZ=1");
    ASSERT_TRUE(fs::writeFileAtomic(file, text, false)) << file;
    p.setScript(script);
    p.shownFromHere();
}

TEST(ProgramSchematicLabelling, LabelAndDefineForTheCadSide) {
    Program p("schematiclabelling", "RUDURAZ");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog OXVATTEDITDIALOG\n"
                "  set SLESTRKR 3\n"
                "  set SLESS SV1\n"
                "  press PBAUTO\n"
                "  show SLESTRKR\n"
                "  press PBOK\n"
                "dialog OXVATTDEFDIALOG\n"
                "  show SLEHEIGHT\n"
                "  press PBOK\n"
                "dialog OXVATTDEFEDITDIALOG\n"
                "  show LBATTDEFS\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_NO_FATAL_FAILURE(projectSettingsWithScheme1(p));

    // 520: the rules fill terminal and identifier from circuit 3 on L1.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"LS1", "|L1|3|SV1|", "1000", "", "1008", "", "1070", ""}));
    ASSERT_TRUE(p.service(520)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"|L1|3|SV1|", "1000", "3", "1008", "3L1", "1070", "3F1"}))
        << dump(p);

    // 523: the first definition with the first opening's placement.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(523)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"2.5", "L", "0", "1000", "1", "Stromkreis"})) << dump(p);

    // 524 on a data field lists only data fields; Cancel answers "CANCEL".
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"1082"}));
    ASSERT_TRUE(p.service(524)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    std::string list;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(1) == "OXVATTDEFEDITDIALOG" && c.at(2) == "LBATTDEFS") list = unescape(c.at(3));
    EXPECT_NE(list.find("Blatt vorher"), std::string::npos) << dump(p);
    EXPECT_EQ(list.find("Stromkreis"), std::string::npos) << dump(p);

    // A building item for the target: "Auswahl ..." opens the item chooser on
    // the demo building at the item the value names.
    p.setScript(
        std::string("dialog OXVATTEDITDIALOG\n"
                    "  press PBEDIT\n"
                    "  press PBOK\n"
                    "dialog OXVATTEDITINPUTDIALOG\n"
                    "  press PBBROWSE\n"
                    "  show SLEVAL\n"
                    "  press PBOK\n"
                    "dialog OSYSTEMPICKDIALOG\n"
                    "  show TVOSYSTEM\n"
                    "  set TVOSYSTEM 010203\n"
                    "  press PBOK\n"));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"LS1", "|L1|3|SV1|", "1001", "Büro 1"}));
    ASSERT_TRUE(p.service(520)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"|L1|3|SV1|", "1001", "Büro 2"})) << dump(p);
    std::string tree, value;
    for (const auto& c : p.shown("control")) {
        if (c.size() < 4) continue;
        if (c.at(1) == "OSYSTEMPICKDIALOG" && c.at(2) == "TVOSYSTEM") tree = unescape(c.at(3));
        if (c.at(1) == "OXVATTEDITINPUTDIALOG" && c.at(2) == "SLEVAL") value = unescape(c.at(3));
    }
    // Opened at "Büro 1": only its floor is expanded.
    // A room with a short name shows it after its description.
    EXPECT_EQ(tree, "Bürohaus|Untergeschoss|Erdgeschoss|Eingangshalle | Halle|Büro 1 | Büro|Büro 2 | Büro|Obergeschoss")
        << dump(p);
    EXPECT_EQ(value, "Büro 2") << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
