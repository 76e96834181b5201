// The cable-management settings in the running program: the CAD side's
// services 511 (settings) and 512 (installation methods), and the master
// data alone from the main window of an edition that has the menu item.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Shared head of the scripts in this file: the steps that choose the demo, then an OK for the
// layer dialog. Each test appends its own dialog blocks to it.
const std::string kSettingsChooseDemo = std::string(kChooseDemo) +
                                        "dialog OXSLPICKLAYERDIALOG\n"
                                        "  press PBOK\n";

// Key=value lines of one section, read straight from the file.
std::map<std::string, std::string> iniSection(const std::string& file, const std::string& section) {
    // Binary mode leaves the line ends untouched on every platform, so the carriage return is
    // taken off by hand below. A file that cannot be opened gives an empty map, which is why
    // callers ask count() before at().
    std::ifstream in(file, std::ios::binary);
    std::map<std::string, std::string> out;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // Each bracketed line switches the flag anew, so a section ends where the next one
            // begins. The name must match exactly, case included, while keys are folded to upper
            // case.
            inside = line == "[" + section + "]";
            continue;
        }
        const auto eq = line.find('=');
        // The split is at the first equals sign and nothing is trimmed: "FactorTr=2.5" is stored
        // as FACTORTR with "2.5", and a value may itself contain "=". A repeated key keeps its
        // last value.
        if (inside && eq != std::string::npos) {
            std::string key = line.substr(0, eq);
            std::transform(key.begin(), key.end(), key.begin(), ::toupper);
            out[key] = line.substr(eq + 1);
        }
    }
    return out;
}

// Keyed by the control name alone, without its dialog: a control shown twice keeps the later text,
// and equal names in two dialogs would overwrite each other. A record without a text field counts
// as empty.
std::map<std::string, std::string> shownControls(const Program& p) {
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    return shown;
}

// Services 511 and 512 are the CAD side's: every edition answers them.
class ProgramCableSettingsIn : public ::testing::TestWithParam<std::string> {};
// The edition becomes the suffix of the test name, so a value added here may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Editions, ProgramCableSettingsIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

// Runs both services in one program session, each with its own script and its own CALL_INITIAL
// request, and checks the result in the project's files rather than in the dialogs alone.
TEST_P(ProgramCableSettingsIn, Services511And512SaveTheSettingsAndTheMethods) {
    Program p(editionRun("cablesettings", GetParam()), GetParam());
    // The method as its user names it.
    const std::string trunking = GetParam() == "DE" ? "Kabelkanal" : "Trunking";
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(kSettingsChooseDemo +
                "dialog KMSETTINGSDIALOG\n"
                "  show TABSETTINGS\n"
                "  set SLEFACTORTR 2.5\n"
                "  check CBORTHO 1\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(511)) << dump(p);
    auto a = cad.readAnswer();
    // CANCEL is expected although the script presses PBOK, so the status says nothing about
    // saving; the values read from MVLT.INI do.
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    EXPECT_EQ(shownControls(p)["TABSETTINGS"], "TABDEF|TABKABEL") << dump(p);
    const auto oxcm = iniSection(p.layout().projects() + "/Demo/MVLT.INI", "OXCM");
    EXPECT_EQ(oxcm.count("FACTORTR") ? oxcm.at("FACTORTR") : "", "2.5") << dump(p);
    EXPECT_EQ(oxcm.count("ORTHO") ? oxcm.at("ORTHO") : "", "1") << dump(p);
    // The script does not touch this factor; it must stand at its 1.0 beside the two changed
    // values.
    EXPECT_EQ(oxcm.count("FACTORAUTO") ? oxcm.at("FACTORAUTO") : "", "1.0") << dump(p);

    // 512: a method added through the method dialog, OK.
    p.setScript(kSettingsChooseDemo +
                "dialog KMSETTINGSDIALOG\n"
                "  show TABSETTINGS\n"
                "  press PBNEW\n"
                "  press PBOK\n"
                "dialog VAPROPDIALOG\n"
                "  set SLECODE KA\n"
                "  set SLEDESCR " +
                trunking +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(512)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    const auto captions = p.shown("dialog");
    // The caption is looked up from its German text, because this test runs in three editions.
    const std::string caption = p.uiText("Voreinstellungen Trassenmodell");
    const auto settings = std::count_if(captions.begin(), captions.end(), [&caption](const auto& d) {
        return d.at(1) == "KMSETTINGSDIALOG" && d.size() > 2 && d.at(2) == caption;
    });
    EXPECT_EQ(settings, 1) << dump(p);
    dbf::Table t;
    // Opened shared because the program is still running at this point.
    ASSERT_TRUE(t.open(p.layout().projects() + "/Demo/ITYPES.DBF", dbf::Share::Shared));
    std::vector<std::string> rows;
    // Deleted records stay in a dBASE table until it is packed, so they are skipped. The new
    // method reads "KA/Kabelkanal" in the DE edition and "KA/Trunking" in the others.
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted()) rows.push_back(t.getString("VACODE", true) + "/" + t.getString(2, true));
    t.close();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "KA/" + trunking), rows.end()) << dump(p);
    // The new method and three others: a lost row or one stored twice changes the count.
    EXPECT_EQ(rows.size(), 4u) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The edition with the master-data menu item: the item is there and its
// command shows the one tab "Kabel-Stammdaten".
TEST(ProgramCableSettings, MasterDataMenuItemOfTheRudurazEdition) {
    Program p("cablesettings-masterdata", "RUDURAZ");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(kSettingsChooseDemo +
                "dialog KMSETTINGSDIALOG\n"
                "  show TABSETTINGS\n"
                "  show LVKABELART\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const auto items = cad.menu();
    // The text is compared whole, including the ampersand that marks the access key.
    const auto item = std::find_if(items.begin(), items.end(),
                                   [](const auto& m) { return m.text == "&Kabel-Stammdaten"; });
    ASSERT_NE(item, items.end()) << dump(p);
    EXPECT_TRUE(item->enabled);
    // Reached through the main window's command, so no service request is written first.
    ASSERT_TRUE(cad.command("KABELSTAMMEVENT")) << dump(p);
    const auto shown = shownControls(p);
    // Services 511 and 512 are expected to show "TABDEF|TABKABEL"; here the master data tab must
    // stand alone.
    EXPECT_EQ(shown.count("TABSETTINGS") ? shown.at("TABSETTINGS") : "", "TABKABEL") << dump(p);
    const auto dialogs = p.shown("dialog");
    const auto it = std::find_if(dialogs.begin(), dialogs.end(),
                                 [](const auto& d) { return d.at(1) == "KMSETTINGSDIALOG"; });
    ASSERT_NE(it, dialogs.end()) << dump(p);
    EXPECT_EQ(it->size() > 2 ? it->at(2) : "", "Kabel-Stammdaten") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The US edition's cable data in its own units: the dimensions of
// J-Y(St)Y in inches and pounds per thousand feet, in the list and in the
// dimension's dialog (the cable master data page of the CAD side's
// settings, service 511).
TEST(ProgramCableSettings, UsCableDataAreInInchesAndPoundsPerThousandFeet) {
    Program p("cablesettings-us", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The order matters: the cable type is selected before its dimensions are listed, and 4x2x0,8
    // before PBDIMEDIT, so that the dialog opens on that row.
    p.setScript(kSettingsChooseDemo +
                "dialog KMSETTINGSDIALOG\n"
                "  set TABSETTINGS TABKABEL\n"
                "  set LVKABELART J-Y(St)Y\n"
                "  headers LVKABELDIM\n"
                "  show LVKABELDIM\n"
                "  set LVKABELDIM 4x2x0,8\n"
                "  press PBDIMEDIT\n"
                "  escape\n"
                "dialog OXKABELDIMPROPDIALOG\n"
                "  show FTMM\n"
                "  show SLEMM\n"
                "  show FTKG\n"
                "  show SLEKG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(511)) << dump(p);
    // Closed with Escape: the CAD side hears it was cancelled.
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    std::string headers;
    for (const auto& h : p.shown("headers"))
        if (h.at(2) == "LVKABELDIM") headers = h.at(3);
    EXPECT_EQ(headers, "Size;Diameter [inch];Weight [lbs/Mft]") << dump(p);
    const auto shown = shownControls(p);
    // 5 mm and 6 mm across, 40 and 60 kg/km.
    const std::string rows = shown.count("LVKABELDIM") ? shown.at("LVKABELDIM") : "";
    // 5 / 25.4 = 0.197 inch; 40 kg/km times 0.672 is 26.9, shown as 27 pounds per thousand feet.
    EXPECT_NE(rows.find("2x2x0,8;0.197;27"), std::string::npos) << rows << dump(p);
    // 6 / 25.4 = 0.236 inch; 60 times 0.672 is 40.3, shown as 40.
    EXPECT_NE(rows.find("4x2x0,8;0.236;40"), std::string::npos) << rows << dump(p);
    EXPECT_EQ(shown.count("FTMM") ? shown.at("FTMM") : "", "Diameter [inch]:") << dump(p);
    // The dialog must repeat the figures of the selected list row, converted and rounded the same
    // way.
    EXPECT_EQ(shown.count("SLEMM") ? shown.at("SLEMM") : "", "0.236") << dump(p);
    EXPECT_EQ(shown.count("FTKG") ? shown.at("FTKG") : "", "Weight [lbs/Mft]:") << dump(p);
    EXPECT_EQ(shown.count("SLEKG") ? shown.at("SLEKG") : "", "40") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
