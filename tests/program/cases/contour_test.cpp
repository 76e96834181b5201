// Contour recognition (service 755) and the global variables (service 741)
// in the running program on the demo project: the CAD side learns a
// signature, the user saves it and starts a recognition the CAD side
// answers; the drawing's settings object gets its three values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The tests act as the CAD side in a dialogue of several rounds: write a request, call the
// service, read the answer, and, when it is a JOB, do that job's work on disk and reply with
// answerJob. Before each new round the dialog script is replaced, since the program runs its
// dialogs from it while the call is handled. State passes between rounds through the demo project
// folder, the exchange folder and the IPC files, so the order of the steps matters. The helpers
// return a plain default for something missing, such as an empty string for a file that can't be
// read, so that the comparison fails with its own message.
std::string contourCaseRead(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keeps one text per control, the last one shown. Where a test needs an earlier text as well, or
// the enabled state in field 4, it walks the records itself.
std::map<std::string, std::string> contourCaseShown(const Program& p) {
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    return shown;
}

std::string contourCaseValue(const std::vector<std::pair<int, std::string>>& object, int tag) {
    for (const auto& [t, value] : object)
        if (t == tag) return value;
    return "<none>";
}

// What the CAD side leaves once the user picked a signature's elements: the
// signature in the project, its slide and drawing in the exchange folder.
void cadSideLearntSignature(const std::string& demo, const std::string& temp) {
    // The stream is a temporary and closes at the end of the statement, so the content is on disk
    // before the program is called back.
    std::ofstream(demo + "/TEMP.SIG") << "learnt signature";
    // copy_file without options throws if the target exists, so this helper can run just once per
    // exchange folder unless OXSL.SLD is removed in between.
    std::filesystem::copy_file(std::string(TAMO_SOURCE_DIR) + "/resources/slides/CONLINES3.SLD", temp + "/OXSL.SLD");
    std::ofstream(temp + "/OXSL.DWG") << "picked elements";
}

// Runs three rounds in one program. Service 755 ends in the PICKSIG job, the first callback saves
// the signature and ends in the CA job, and the second callback shows the recognition's result and
// terminates.
TEST(ContourRecognition, Service755LearnsSavesAndRecognisesASignature) {
    Program p("contour");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string temp = p.layout().temp();
    // These are the two files that cadSideLearntSignature puts into the exchange folder.
    p.allowFile("OXSL.SLD");
    p.allowFile("OXSL.DWG");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCADIALOG\n"
                "  show TABMODULES\n"
                "  show PBLINK\n"
                "  set TABMODULES TABSIG\n"
                "  show PBSIGSAVE\n"
                "  press PBPICKSIG\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(755)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"PICKSIG", "0"})) << dump(p);
    auto shown = contourCaseShown(p);
    EXPECT_EQ(shown["TABMODULES"], "TABSIG|TABCA") << dump(p);
    EXPECT_EQ(shown["PBLINK"], "https://www.tamocad.example/kontur-analyse") << dump(p);
    // Nothing picked yet: nothing to save.
    bool saveDisabled = false;
    // The enabled state is field 4 of the record, which contourCaseShown drops. If the control
    // wasn't shown or the field is missing, saveDisabled stays false and the test fails.
    for (const auto& c : p.shown("control"))
        if (c.size() > 4 && c[2] == "PBSIGSAVE") saveDisabled = c[4] == "disabled";
    EXPECT_TRUE(saveDisabled) << dump(p);

    // The CAD side learnt the picked elements: the signature in the project,
    // its slide and drawing in the exchange folder.
    cadSideLearntSignature(demo, temp);
    // The path is given twice because two steps ask for a file: PBSIGSAVE for where to save, then
    // PBADD for which signature to add. PBGO comes last and starts the recognition with the
    // tolerance set just before it.
    p.setScript(std::string(kChooseDemo) + "file " + demo + "/Door.oxaSIG\n" + "file " + demo + "/Door.oxaSIG\n" +
                "dialog OXCADIALOG\n"
                "  set TABMODULES TABSIG\n"
                "  press PBSIGSAVE\n"
                "  set TABMODULES TABCA\n"
                "  press PBADD\n"
                "  set SLETOLOBJECT 5\n"
                "  press PBGO\n");
    auto back = cad.answerJob({});
    // The callback runs until the dialog closes again; the answer file is read only after that, so
    // it can't be the earlier PICKSIG job.
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    // The tolerance typed as 5 arrives as "5.00000000", with eight decimals. The signature is
    // named by its path without the ".oxaSIG" extension, while the job file checked at the end
    // keeps the extension.
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"CA", "0", "0", "0", "0", "5.00000000", "0.00000000",
                                                      "0.00000000", demo + "/Door", "BYSIGNATURE", "-1"}))
        << dump(p);

    // The recognition found two candidates, one of them a hit. The user
    // defines the project's first contour layer and gives it to the signature.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCADIALOG\n"
                "  show LVSIG\n"
                "  press PBLAYERDEF\n"
                "  set LVSIG Door\n"
                "  press PBLAYERSET\n"
                "  show LVSIG\n"
                "  press PBCLOSE\n"
                "dialog OSYSTEMDIALOG\n"
                "  press PBNEW\n"
                "  press PBOK\n"
                "dialog OBNEWDIALOG\n"
                "  set SLEDESCR Türen\n"
                "  set SLESHORTCUT 3\n"
                "  press PBOK\n"
                "dialog OSYSTEMPICKLEVELDIALOG\n"
                "  show LBOBS\n"
                "  set LBOBS Türen\n"
                "  press PBOK\n");
    // The two numbers come back as the last two columns of the signature's row: {"2", "1"} gives
    // "Door;Von Signatur;2;1".
    back = cad.answerJob({"2", "1"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    // LVSIG is shown twice, before and after the layer is set, so both texts are collected in
    // order; contourCaseShown would keep just the second.
    std::vector<std::string> lists;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == "LVSIG") lists.push_back(unescape(c[3]));
    ASSERT_EQ(lists.size(), 2u) << dump(p);
    // The second column names the layer. It reads "Von Signatur" until PBLAYERSET and "Türen"
    // afterwards, while the two counts stay the same.
    EXPECT_NE(lists[0].find("Door;Von Signatur;2;1"), std::string::npos) << lists[0] << dump(p);
    // The layer chooser: no layer first, then the one just defined; the chosen one is the signature's now.
    EXPECT_EQ(contourCaseShown(p)["LBOBS"], "<ohne>|Türen") << dump(p);
    EXPECT_NE(lists[1].find("Door;Türen;2;1"), std::string::npos) << lists[1] << dump(p);

    // The contents show where the saved files come from: Door.oxaSIG has the text written to
    // TEMP.SIG, and Door.DWG the text written to OXSL.DWG.
    EXPECT_EQ(contourCaseRead(demo + "/Door.oxaSIG"), "learnt signature");
    EXPECT_EQ(contourCaseRead(demo + "/Door.DWG"), "picked elements");
    EXPECT_TRUE(std::filesystem::exists(demo + "/Door.SLD"));
    EXPECT_TRUE(std::filesystem::exists(demo + "/Door_40.BMP"));
    EXPECT_TRUE(std::filesystem::exists(demo + "/Door_35.BMP"));
    // The recognition's settings are kept in the project's default job file: one signature with
    // its full path, and the object tolerance in the same form as in the CA job.
    const std::string job = demo + "/DEFAULT.oxaJOB";
    EXPECT_EQ(profile::getString(job, "DATA", "HowMany", ""), "1");
    EXPECT_EQ(profile::getString(job, "DATA", "Signature1", ""), demo + "/Door.oxaSIG");
    EXPECT_EQ(profile::getString(job, "TOLERANCE", "Object", ""), "5.00000000");
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The values as the user types them, with the blanks the dialog keeps before and trims after.
struct GlobalValues {
    // Has leading blanks but no trailing ones, as this is also the expected stored value. The
    // script appends two blanks when typing it, so "  Bau 1  " has to come back as "  Bau 1".
    const char* building;
    // Typed into SLEG3 with one trailing blank and expected without it under tag 1033.
    const char* wing;
    // Typed in the second run, which is cancelled, so it must not turn up in the drawing.
    const char* other;
    // Sent as tag 1031 before the first run and expected in SLEG1 when the dialog opens.
    const char* previous;
};
GlobalValues globalValuesIn(const std::string& edition) {
    // Any edition other than "DE" gets the English values, which here means UK and US.
    if (edition == "DE") return {"  Bau 1", "Ost", "anders", "alt"};
    return {"  Block 1", "East", "other", "old"};
}

// The global variables are a service of the CAD side, which every edition serves.
class ContourVarGlobalIn : public ::testing::TestWithParam<std::string> {};
// The parameter itself becomes the test name's suffix, so a new edition's name has to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Editions, ContourVarGlobalIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ContourVarGlobalIn, Service741StoresTheGlobalVariablesOfTheDemoDrawing) {
    Program p(editionRun("varglobal", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const GlobalValues v = globalValuesIn(GetParam());
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    // SLEG1 is shown before it is set, so the log holds the value the dialog opened with. The
    // second field is left alone, which is why tag 1032 is expected to be empty.
    p.setScript(std::string(kChooseDemo) +
                "dialog VARGLOBALDIALOG\n"
                "  show SLEG1\n"
                "  set SLEG1 " +
                scriptWord(std::string(v.building) + "  ") +
                "\n"
                "  set SLEG3 " +
                scriptWord(std::string(v.wing) + " ") +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The drawing is opened on the CAD side before service 741 runs. The wait only says that the
    // call has finished; the result has to be checked for true as well.
    auto open = cad.client().OpenDWG(demo + "/in-0001.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    ASSERT_TRUE(open.result() == automation::Value(true)) << dump(p);

    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}, {1000, "100"}, {1031, v.previous}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(741)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_EQ(contourCaseShown(p)["SLEG1"], v.previous) << dump(p);
    auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    // Covers both an unreadable file and a wrong count, so front() below is valid.
    ASSERT_TRUE(handed && handed->size() == 1u) << dump(p);
    EXPECT_EQ(contourCaseValue(handed->front(), 1031), v.building) << dump(p);
    EXPECT_EQ(contourCaseValue(handed->front(), 1032), "") << dump(p);
    EXPECT_EQ(contourCaseValue(handed->front(), 1033), v.wing) << dump(p);

    // "Abbruch": the drawing and the handed objects stay as they are.
    p.setScript(std::string(kChooseDemo) +
                "dialog VARGLOBALDIALOG\n"
                "  set SLEG1 " +
                scriptWord(v.other) +
                "\n"
                "  press PBCANCEL\n");
    // The second run starts from the value the first run stored, so the cancelled dialog opens on
    // the current state.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}, {1031, v.building}}}));
    // Taken before the second call, so that equal bytes afterwards show the cancelled dialog left
    // the file untouched. The file is known to exist, as readObjects has just read it.
    const std::string before = contourCaseRead(p.layout().temp() + "/OXICAD.IPC");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(741)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    EXPECT_EQ(contourCaseRead(p.layout().temp() + "/OXICAD.IPC"), before) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The drawing is read directly from disk after the program has ended, which checks what was
    // really stored and not just what was handed over. OXIDOC takes the path without ".dwg",
    // unlike OpenDWG above.
    objects::OXIDOC doc(demo + "/in-0001");
    ASSERT_EQ(doc._XSIRC, 0);
    const auto stored = doc.GETSETTINGSOBJECT();
    // Stops here if the drawing has no settings object, before the pointer is used.
    ASSERT_NE(stored, nullptr);
    // Still the first run's value, so this also proves that the cancelled "anders" or "other"
    // never reached the drawing.
    EXPECT_EQ(stored->GETPROPVALUE(objects::OXI::KPROPSETTINGSG1), v.building);
    EXPECT_EQ(stored->GETPROPVALUE(objects::OXI::KPROPSETTINGSG3), v.wing);
}

// The layer chooser of an English edition: a signature added from the
// project, a layer defined and given to it; no German word on the way.
TEST(ContourRecognition, TheLayerOfASignatureInTheEnglishEdition) {
    Program p("contour-uk", "UK");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string temp = p.layout().temp();
    p.allowFile("OXSL.SLD");
    p.allowFile("OXSL.DWG");
    // The signature learnt first: the elements picked on the CAD side.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCADIALOG\n"
                "  set TABMODULES TABSIG\n"
                "  press PBPICKSIG\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(755)) << dump(p);
    // An assertion and not an expectation: without the PICKSIG job there is nothing for the
    // callback below to answer.
    ASSERT_EQ(cad.readAnswer().parameters, (std::vector<std::string>{"PICKSIG", "0"})) << dump(p);
    cadSideLearntSignature(demo, temp);
    // Saved as "Door", then added to the recognition's signatures.
    p.setScript(std::string(kChooseDemo) + "file " + demo + "/Door.oxaSIG\n" + "file " + demo + "/Door.oxaSIG\n" +
                "dialog OXCADIALOG\n"
                "  set TABMODULES TABSIG\n"
                "  press PBSIGSAVE\n"
                "  set TABMODULES TABCA\n"
                "  press PBADD\n"
                "  press PBLAYERDEF\n"
                "  set LVSIG Door\n"
                "  press PBLAYERSET\n"
                "  show LVSIG\n"
                "  press PBCLOSE\n"
                "dialog OSYSTEMDIALOG\n"
                "  press PBNEW\n"
                "  press PBOK\n"
                "dialog OBNEWDIALOG\n"
                "  set SLEDESCR Doors\n"
                "  set SLESHORTCUT 3\n"
                "  press PBOK\n"
                "dialog OSYSTEMPICKLEVELDIALOG\n"
                "  show LBOBS\n"
                "  set LBOBS Doors\n"
                "  press PBOK\n");
    // One callback is enough here. The script never presses PBGO, so no recognition job comes in
    // between and PBCLOSE leads straight to TERMINATE.
    auto back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    EXPECT_EQ(contourCaseRead(demo + "/Door.oxaSIG"), "learnt signature") << dump(p);
    const auto shown = contourCaseShown(p);
    EXPECT_EQ(shown.count("LBOBS") ? shown.at("LBOBS") : "", "<none>|Doors") << dump(p);
    // If LVSIG was never shown, the expression yields npos and the check fails, the same as when
    // the row lacks the layer "Doors".
    EXPECT_NE(shown.count("LVSIG") ? shown.at("LVSIG").find(";Doors;") : std::string::npos, std::string::npos)
        << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    // Compared with an empty list instead of testing empty(), so a failure prints the entries that
    // were found.
    EXPECT_EQ(germanInPictures(p.pictureDir()), std::vector<std::string>{});
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
