// Installation methods and the route view dialogs in the running program:
// the demo project's methods, the 3D route profile (service 515) and the 2D
// generation mode of raceway systems (service 764) opened by the CAD side.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Put before each script of the service cases below. It adds an answer to the layer pick dialog,
// so that dialog cannot hold up the run.
const std::string kMethodsChooseDemo = std::string(kChooseDemo) +
                                       "dialog OXSLPICKLAYERDIALOG\n"
                                       "  press PBOK\n";

// Reads the table as laid out, without starting the program, so a failure here points to the demo
// data and not to a dialog.
TEST(ProgramInstallationMethods, DemoProjectHasThreeMethods) {
    Program p("installationmethods-demo");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    dbf::Table t;
    ASSERT_TRUE(t.open(p.layout().projects() + "/Demo/ITYPES.DBF", dbf::Share::Shared));
    std::vector<std::string> codes;
    // Collects the codes in the order the table is walked, so the comparison fixes that order as
    // well as the content.
    for (t.goTop(); !t.eof(); t.skip()) codes.push_back(t.getString("VACODE", true));
    EXPECT_EQ(codes, (std::vector<std::string>{"AP", "UP", "DE"}));
}

// The riser links' installation method: a raceway item's advanced button
// opens the pick dialog on the demo project's methods and takes the code
// and description picked. The riser structure is the cable manager's (the
// CAD side opens it on a drawing).
class ProgramInstallationMethodsIn : public ::testing::TestWithParam<std::string> {};
// Runs the riser case once per edition, with the edition as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Editions, ProgramInstallationMethodsIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

// The script creates items, opens one for editing and picks a method through its advanced button.
// The case then reads the code and the description from the edit dialog's two fields, which are
// shown after the pick.
TEST_P(ProgramInstallationMethodsIn, RiserLinksPickTheMethodOfARaceway) {
    Program p(editionRun("riserlinksmethod", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The pick list shows each description in its field's 35 characters.
    const auto method = [&p](const std::string& german) {
        // Pads with blanks up to 35: a text of 13 characters gets 22. The size test is needed
        // because 35 - size() is unsigned and would wrap to a huge count for a longer text.
        std::string text = p.dataText(german);
        return text + std::string(text.size() < 35 ? 35 - text.size() : 0, ' ');
    };
    const std::string ceiling = method("Deckenmontage");
    // PBNEW is pressed three times before PBEDIT. PBADVANCED comes before the two "show" lines, so
    // they log what the pick dialog has filled in. The pick uses the padded text, the same form in
    // which the list shows its entries.
    p.setScript(std::string("dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n") +
                "box 6 Query\nbox 6 Einrichten\nbox 6 Anfrage\nbox 1\ndialog DWGXMANDIALOG\n  escape\n" +
                cablecase::ccManagerScript(p, cablecase::CcExplorer::Risers) +
                "dialog OSYSTEMDIALOG\n  press PBNEW\n  press PBNEW\n  press PBNEW\n  press PBEDIT\n  escape\n"
                "dialog OBNEWDIALOG\n  set SLEDESCR " +
                std::string(GetParam() == "DE" ? "Eins" : "One") +
                "\n  press PBOK\n"
                "dialog OBEDITDIALOG\n  press PBADVANCED\n  show SLEMACRO\n  show SLESHORTCUT\n  press PBOK\n"
                "dialog VAPICKDIALOG\n  show LBVAS\n  set LBVAS " +
                scriptWord(ceiling) + "\n  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cablecase::ccOpenCableManager(p)) << dump(p);
    const auto shownClasses = classes(p);
    // Counts the one dialog that matters instead of comparing the whole list, since the way to it
    // opens several others.
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "VAPICKDIALOG"), 1) << dump(p);
    std::map<std::string, std::string> shown;
    // A later record of the same control replaces the earlier one, so the map holds the last text
    // shown.
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    // The entry for no method comes first and is not padded. The ceiling method stands second,
    // although its code DE is the last one in the table.
    EXPECT_EQ(shown["LBVAS"], "<" + p.uiText("ohne Verlegungsart") + ">|" + method("Aufputz") + "|" + ceiling + "|" +
                                  method("Unterputz"))
        << dump(p);
    // The code keeps its trailing blank: the field shows three characters for the two-letter code.
    EXPECT_EQ(shown["SLEMACRO"], "DE ") << dump(p);
    EXPECT_EQ(shown["SLESHORTCUT"], ceiling) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Service 515: the first opening answers the stored defaults; what OK
// answered opens the next time; Abbruch answers "CANCEL".
TEST(ProgramInstallationMethods, Service515AnswersTheRouteProfile) {
    // Four openings in one run of the program: defaults, changed values, stored values, cancel.
    // Their order matters, because the third expects what the second has stored.
    Program p("routeprofile");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(kMethodsChooseDemo +
                "dialog TR3DDIALOG\n"
                "  show SLEWIDTH\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // A new request is written before each service call, and the answer is read after it.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(515)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"0.400", "0.100", "R", "C", "B"})) << dump(p);

    // The width is answered as typed, even "abc". The second value is not touched and must stay
    // 0.100, while the three buttons change R, C, B into U, L, T.
    p.setScript(kMethodsChooseDemo +
                "dialog TR3DDIALOG\n"
                "  set SLEWIDTH abc\n"
                "  check RBU 1\n"
                "  check RBLEFT 1\n"
                "  check RBTOP 1\n"
                "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(515)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    const std::vector<std::string> typed = {"abc", "0.100", "U", "L", "T"};
    EXPECT_EQ(a.parameters, typed) << dump(p);

    // Opened again on what was stored.
    p.setScript(kMethodsChooseDemo +
                "dialog TR3DDIALOG\n"
                "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(515)) << dump(p);
    a = cad.readAnswer();
    // Nothing was set in this round, so getting the typed values back instead of 0.400, R, C, B
    // proves that they were stored.
    EXPECT_EQ(a.parameters, typed) << dump(p);

    p.setScript(kMethodsChooseDemo +
                "dialog TR3DDIALOG\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(515)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    // Cancel sends no values along, so the CAD side has only the status to go by.
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Service 764: the first opening of the German edition answers mode 1; a
// mode chosen is answered and opens the next time.
TEST(ProgramInstallationMethods, Service764AnswersTheGenerationMode) {
    // Three openings in one run: the default, a chosen mode, and the dialog confirmed again
    // without a change.
    Program p("generationmode");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(kMethodsChooseDemo +
                "dialog CSSGEN2DDIALOG\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(764)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"1"})) << dump(p);

    // Choosing RB2DSIMPLEBMP is answered as mode 4. It has to differ from the default 1, or the
    // last round could not tell a stored mode from the default.
    p.setScript(kMethodsChooseDemo +
                "dialog CSSGEN2DDIALOG\n"
                "  check RB2DSIMPLEBMP 1\n"
                "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(764)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"4"})) << dump(p);

    p.setScript(kMethodsChooseDemo +
                "dialog CSSGEN2DDIALOG\n"
                "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(764)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    // Still 4 after a plain OK, so the dialog opened on the stored mode and did not fall back to
    // 1.
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"4"})) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
