// The OZ-mask question of the running program in the English edition: a
// project with a bill of quantities but no project data asks for the mask
// when the BoQ editor or the position picker opens; Yes, then Cancel in the
// project data dialog, ends the question: it is asked once, and neither the
// editor nor the picker opens without a mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kQuestion = "Item number mask undefined. Enter the project data?";

std::size_t questions(const Program& p) {
    std::size_t n = 0;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 && unescape(b.at(2)) == kQuestion) ++n;
    return n;
}

std::size_t shownCount(const Program& p, const std::string& cls) {
    const auto all = classes(p);
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), cls));
}

// A second project with the demo's bill of quantities whose project data
// (the settings tables of either edition) were never entered.
bool projectWithoutSettings(const demo::Layout& layout, const std::string& name) {
    if (!demo::addProject(layout, name)) return false;
    std::error_code ec;
    const stdfs::path from = layout.projects() + "/Demo", to = layout.projects() + "/" + name;
    for (const auto& f : stdfs::directory_iterator(from, ec)) {
        const std::string file = f.path().filename().string();
        if (file.starts_with("KXSET.") || file.starts_with("PROJECT.")) continue;
        stdfs::copy(f.path(), to / file, stdfs::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    return !ec && !stdfs::exists(to / "PROJECT.DBF");
}

TEST(ProgramOzMaskQuestion, CancelledProjectDataEndTheQuestionInTheEnglishEdition) {
    Program p("ozmaskquestion", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    ASSERT_TRUE(projectWithoutSettings(p.layout(), "Neubau"));
    p.allowWrittenBeforeStart("projects/Neubau/*",
                              "a bill of quantities with items in a project whose project data were never "
                              "entered: the revision manager, the editor and the imports ask for the project data "
                              "before a revision gets items, so only a bill copied in from another project's folder "
                              "leaves it so");
    p.setScript(std::string("dialog CADPNDIALOG\n"
                            "  set ODCTVDIR Neubau\n"
                            "  press OCCPBOK\n"
                            "box 6 ") +
                kQuestion +
                "\n"
                "box 1\n"
                "dialog KXSETDIALOG\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject("Neubau")) << dump(p);
    ASSERT_EQ(questions(p), 0u) << dump(p);

    // The BoQ editor: one question, one project data dialog, no editor.
    ASSERT_TRUE(p.cad().command("OXLVEVENT")) << dump(p);
    EXPECT_EQ(questions(p), 1u) << dump(p);
    EXPECT_EQ(shownCount(p, "KXSETDIALOG"), 1u) << dump(p);
    EXPECT_EQ(shownCount(p, "LVDIALOG"), 0u) << dump(p);

    // The position picker (service 802): the same.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(802)) << dump(p);
    EXPECT_EQ(questions(p), 2u) << dump(p);
    EXPECT_EQ(shownCount(p, "KXSETDIALOG"), 2u) << dump(p);
    EXPECT_EQ(shownCount(p, "KXLVPICKDIALOG"), 0u) << dump(p);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// A MORVEN file whose mask the program cannot read, imported in the UK
// edition: the mask question says in English why it refuses a mask, and
// the import refuses a mask other than the project's with the English box;
// the bill stays as it was.
TEST(ProgramOzMaskQuestion, ARefusedMaskOfAMorvenImportIsToldInEnglish) {
    Program p("ozmaskquestion-morven", "UK");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string file = p.layout().projects() + "/FOREIGN.DAT";
    p.allowWrittenBeforeStart("projects/FOREIGN.DAT", "an exchange file the user received");
    {
        std::ifstream in(std::string(TAMO_SOURCE_DIR) + "/tender/tests/fixtures/morven_demo.dat", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find("021122PPPPIUUU");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 14, "02QQQQQQQQQQQQ");
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"Read MORVEN costing file\"\n"
                "  set SLEFILE " +
                scriptWord(file) +
                "\n"
                "  press PBOK\n"
                "dialog OZMASKEDIALOG\n"
                "  show ERRMSG\n"
                "  set SLEOZMASKE 11XX\n"
                "  press PBOK\n"
                "  show ERRMSG\n"
                "  set SLEOZMASKE 11PPPI\n"
                "  press PBOK\n"
                "box 1 MORVEN\n"
                "box 1 mask\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string before = testsupport::readAll(demo + "/1__KXLVPOS.DBF");
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(p.cad().command("LVIMPORTEVENT")) << dump(p);
    std::vector<std::string> lines;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == "ERRMSG") lines.push_back(unescape(c.at(3)));
    // The file's mask refused as the dialog opens, the typed one on OK.
    EXPECT_EQ(lines, (std::vector<std::string>{"Invalid item number mask.", "Invalid item number mask."})) << dump(p);
    const auto boxes = p.shown("box");
    ASSERT_FALSE(boxes.empty()) << dump(p);
    EXPECT_EQ(unescape(boxes.back().at(2)),
              "Invalid item number mask: 11PPPI,\r\nItem number mask defined for this project: 1122PPPPI.")
        << dump(p);
    EXPECT_EQ(boxes.back().at(1).find("Fehler"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_EQ(testsupport::readAll(demo + "/1__KXLVPOS.DBF"), before);
}

}  // namespace
}  // namespace tamo::harness
