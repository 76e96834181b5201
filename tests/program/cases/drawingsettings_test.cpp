// The drawing settings (service 703) and the object-database settings
// (service 735) in the running program of the US edition, for the demo
// project's first drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Runs one program session in which a scripted user confirms two settings dialogs, then compares
// what each left behind. The drawing settings go in through OXIDB.IPC, come back through
// OXICAD.IPC and are read once more from the drawing's database; the switches of the second dialog
// are read from the user's INI file. Each service call follows the same order: write the request,
// run the service, read the answer. The database and the INI file are read only after the program
// has ended.
std::string settingsCaseValue(const std::vector<std::pair<int, std::string>>& object, int tag) {
    for (const auto& [t, value] : object)
        if (t == tag) return value;
    // A missing tag gives a text that none of the expected values equals, so it can't pass for an
    // empty value. With duplicate tags the first one wins.
    return "<none>";
}

// The user settings file the program wrote below the preference folder.
std::string settingsCaseUserFile(const std::string& home) {
    // With the error code, a folder that can't be opened yields no entries instead of an
    // exception, and the caller gets an empty path.
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home, ec)) {
        std::string name = e.path().filename().string();
        // The name is compared in upper case, so mvlt.ini matches too. The cast matters because
        // toupper is undefined for negative char values.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (e.is_regular_file() && name == "MVLT.INI") return e.path().string();
    }
    return {};
}

TEST(DrawingSettings, Services703And735AnswerTheCadSide) {
    Program p("drawingsettings", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    // One script serves the whole session, with a block for each dialog class. The show steps
    // stand before the set steps, so the log holds the height as it was handed in, 10:0, not the
    // 9:6 typed afterwards.
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "dialog OXISETTINGSDIALOG\n"
        "  show TABDEF\n"
        "  show LBLIB\n"
        "  show SLE3DLEVELHEIGHT\n"
        "  set TABDEF DWG3D\n"
        "  set SLE3DLEVELHEIGHT 9:6\n"
        "  set TABDEF SYM\n"
        "  press PBSYMMAN\n"
        "  press PBOK\n"
        "dialog SYMMANDIALOG\n"
        "  escape\n"
        "dialog OXOTSETTINGSDIALOG\n"
        "  check RBOFFLINE 1\n"
        "  check RBOB3AUTO 1\n"
        "  check CBSTREAMMODE 0\n"
        "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto open = cad.client().OpenDWG(demo + "/in-0001.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    ASSERT_TRUE(open.result() == automation::Value(true)) << dump(p);

    // 703: the settings object of a drawing with its scale set; the ceiling changed to 9'6".
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISettings"}, {1000, "100"}, {1003, "0.1"}, {1004, "01"}, {1020, "10.000000"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(703)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    std::map<std::string, std::string> shown;
    // A control logged more than once keeps its last text; an entry without a text field counts as
    // empty.
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    EXPECT_EQ(shown["TABDEF"], "SYM|OB3|DWG3D") << dump(p);
    EXPECT_EQ(shown["SLE3DLEVELHEIGHT"], "10:0") << dump(p);
    EXPECT_FALSE(shown["LBLIB"].empty()) << dump(p);
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed && handed->size() == 1u) << dump(p);
    // Feet and inches become decimal feet: 9:6 is 9 + 6/12 = 9.500000.
    EXPECT_EQ(settingsCaseValue(handed->front(), 1020), "9.500000") << dump(p);
    // The script never touches the scale, yet 100 and 0.1 went in and 50 and 0.05000 are expected
    // back.
    EXPECT_EQ(settingsCaseValue(handed->front(), 1000), "50") << dump(p);
    EXPECT_EQ(settingsCaseValue(handed->front(), 1003), "0.05000") << dump(p);
    EXPECT_EQ(settingsCaseValue(handed->front(), 1004), "01") << dump(p);

    // 735: the switches written to the user settings file, "JOB" without parameters.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(735)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    // The symbol library button opened the symbol manager over the dialog.
    const auto dialogs = classes(p);
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "SYMMANDIALOG"), dialogs.end()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The drawing database holds what OK stored.
    objects::OXIDOC doc(demo + "/in-0001");
    ASSERT_EQ(doc._XSIRC, 0);
    const auto stored = doc.GETSETTINGSOBJECT();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GETPROPVALUE(objects::OXI::KPROPSETTINGS3DLEVELHEIGHT), "9.500000");
    EXPECT_EQ(stored->GETPROPVALUE(objects::OXI::KPROPSETTINGSSCALE), "50");
    EXPECT_EQ(stored->GETPROPVALUE(objects::OXI::KPROPSETTINGSSCALEFACTOR), "0.05000");
    doc.DESTROY();

    const std::string user = settingsCaseUserFile(p.layout().home());
    ASSERT_FALSE(user.empty());
    // The default "?" makes a missing key fail the comparison.
    EXPECT_EQ(profile::getString(user, "MVLT Settings", "NoDBNotify", "?"), "1");
    EXPECT_EQ(profile::getString(user, "MVLT Settings", "OB3OnSave", "?"), "1");
    // No script step names this switch, unlike the other three.
    EXPECT_EQ(profile::getString(user, "MVLT Settings", "DBReorgOnSave", "?"), "1");
    EXPECT_EQ(profile::getString(user, "MVLT Settings", "StreamMode", "?"), "0");
}

}  // namespace
}  // namespace tamo::harness
