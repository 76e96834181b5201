// The completeness manager and the property list in the running program,
// opened by the CAD side's services 723 and 719.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Each test plays the CAD side against a started program. It sets a dialog script, starts the
// program, writes the selected objects to OXIDB.IPC and a CALL_INITIAL request, and then calls the
// service. The script has to be in place before that call, because the dialogs run from it while
// the service is handled. The results come back by three ways that are checked separately: the
// answer's status and parameters, the logged "show" records, which completenessControls turns into
// a map, and for service 723 the objects in OXICAD.IPC.
const char* kCompletenessChooseDemo =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "dialog OXSLPICKLAYERDIALOG\n"
    "  press PBOK\n";

// Maps a control's name (field 2) to its unescaped text (field 3). When a control is shown more
// than once the last text wins, so this can't tell an earlier state from a later one. A record
// without a text field gives an empty string.
std::map<std::string, std::string> completenessControls(const Program& p) {
    std::map<std::string, std::string> out;
    for (const auto& c : p.shown("control")) out[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    return out;
}

// Service 723: the plant-code item over a selection of four, the row of the
// missing codes chosen and marked; the CAD side gets the one object.
TEST(Completeness, Service723ChecksTheSelectionAndHandsTheIncompleteObjectOver) {
    Program p("checkman");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart(
        "data/METADATA/OXAOK.INI",
        "no dialog defines a plant code system: OXAOK.INI's [OSYSTEMDEF] and its APPDATA keys are the "
        "administrator's edit of the file, which the configuration manager does not list");
    // Binary mode keeps the "\r\n" line ends exactly as written. The stream is a temporary, so the
    // file is flushed and closed at the end of this statement, well before start(). The 82 in
    // APPDATA1VAL is the tag under which H2 carries its plant code "=A1+B1" below.
    std::ofstream(p.layout().data() + "/METADATA/OXAOK.INI", std::ios::binary)
        << "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=111\r\nDescr=AKZ\r\n"
           "APPDATACOUNT=1\r\nAPPDATA1KEY=ADR_TEXTPROP\r\nAPPDATA1VAL=82\r\n";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    // Both "show" lines come after PBCHECK, so they log the check's result, and before PBOK, which
    // ends the dialog. Setting LVPROPS to the plant-code row decides which objects are handed
    // over.
    p.setScript(std::string(kCompletenessChooseDemo) +
                "dialog CHECKMANDIALOG\n"
                "  set CBCHECKS \"Anlagen- und Ortskennzeichnung\"\n"
                "  press PBCHECK\n"
                "  show ERRMSG\n"
                "  show LVPROPS\n"
                "  set LVPROPS \"Anlagen- und Ortskennzeichnung\"\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // H1 and H2 differ in tag 82, which H2 alone carries, so H1 is the object the plant-code row
    // has to count. Two of the four are expected to be checked, which leaves room for objects that
    // are selected but not checked.
    ASSERT_TRUE(
        cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "H1"}, {3, "00201010001"}},
                                                   {{1, "oxISym"}, {2, "H2"}, {3, "00201010002"}, {82, "=A1+B1"}},
                                                   {{1, "oxITr"}, {2, "T1"}},
                                                   {{1, "oxISym"}, {2, "H3"}, {3, "00209990001"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(723)) << dump(p);

    const auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    // The "1" isn't the number of objects handed over: the next test expects the same parameter
    // with two objects in OXICAD.IPC.
    EXPECT_EQ(a.parameters, std::vector<std::string>{"1"}) << dump(p);
    const auto controls = completenessControls(p);
    // The map is const, so operator[] isn't available. A control that was never shown becomes an
    // empty string here and fails the comparison with a dump instead of throwing from at().
    EXPECT_EQ(controls.count("ERRMSG") ? controls.at("ERRMSG") : "", "4 gewählt, 2 geprüft, 2 Unvollständigkeiten")
        << dump(p);
    const std::string rows = controls.count("LVPROPS") ? controls.at("LVPROPS") : "";
    EXPECT_NE(rows.find("Symbol-Nr;1"), std::string::npos) << rows << dump(p);
    EXPECT_NE(rows.find("Anlagen- und Ortskennzeichnung;1"), std::string::npos) << rows << dump(p);

    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    // This has to stop the test on a wrong count, because front() below is undefined on an empty
    // list.
    ASSERT_EQ(handed->size(), 1u) << dump(p);
    std::string handle;
    // Tag 2 holds the CAD handle. If the object has none, handle stays empty and the comparison
    // with "H1" fails.
    for (const auto& [tag, value] : handed->front())
        if (tag == 2) handle = value;
    EXPECT_EQ(handle, "H1") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// "Vis" hands the CAD side a job with the zoom flag and the objects to show;
// a callback other than "KILL" leaves the dialog usable, and "Markieren"
// then ends it.
TEST(Completeness, Service723VisJobAndCallbackKeepTheDialogUsable) {
    Program p("checkmanvis");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart(
        "data/METADATA/OXAOK.INI",
        "no dialog defines a plant code system: OXAOK.INI's [OSYSTEMDEF] and its APPDATA keys are the "
        "administrator's edit of the file, which the configuration manager does not list");
    std::ofstream(p.layout().data() + "/METADATA/OXAOK.INI", std::ios::binary)
        << "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=111\r\nDescr=AKZ\r\n"
           "APPDATACOUNT=1\r\nAPPDATA1KEY=ADR_TEXTPROP\r\nAPPDATA1VAL=82\r\n";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    // No row of LVPROPS is set before PBVIS, and both objects below lack tag 82, so both are
    // expected in OXICAD.IPC.
    p.setScript(std::string(kCompletenessChooseDemo) +
                "dialog CHECKMANDIALOG\n"
                "  set CBCHECKS \"Anlagen- und Ortskennzeichnung\"\n"
                "  press PBCHECK\n"
                "  press PBVIS\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISym"}, {2, "H1"}, {3, "00201010001"}}, {{1, "oxISym"}, {2, "H2"}, {3, "00201010002"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(723)) << dump(p);
    // Not const, as the same variable takes the second answer after the callback.
    auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"VIS", "0", "1"})) << dump(p);
    auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    EXPECT_EQ(handed->size(), 2u) << dump(p);

    // The CAD side has shown them and calls back: the dialog is back with its result.
    std::filesystem::remove(p.layout().temp() + "/OXICAD.IPC");
    // The new script has no PBCHECK, so the ERRMSG it shows has to be the result kept from before
    // the job. It must be set before answerJob, which brings the dialog back.
    p.setScript(std::string(kCompletenessChooseDemo) +
                "dialog CHECKMANDIALOG\n"
                "  show ERRMSG\n"
                "  press PBOK\n");
    auto back = p.cad().answerJob({}, "CALL_AGAIN");
    // The answer is read only after the callback has finished; read earlier, it could still be the
    // "JOB" from the first call.
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_EQ(a.parameters, std::vector<std::string>{"1"}) << dump(p);
    const auto controls = completenessControls(p);
    EXPECT_EQ(controls.count("ERRMSG") ? controls.at("ERRMSG") : "", "2 gewählt, 2 geprüft, 2 Unvollständigkeiten")
        << dump(p);
    handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    EXPECT_EQ(handed->size(), 2u) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Service 719 without a drawing database: the object as sent on the left,
// "Objekt nicht in Datenbank." on the right, the answer "CANCEL".
TEST(Completeness, Service719ShowsTheActiveObjectAndAnswersCancel) {
    Program p("oxprops");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowFile("OXIDB.IPC");
    // No project is chosen in this test, so the script starts directly with the property dialog.
    p.setScript(
        "dialog OXPROPSDIALOG\n"
        "  show LVPROPSDWG\n"
        "  show LVPROPSDB\n"
        "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "H1"}, {3, "00201010001"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(719)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    // CANCEL carries no parameters, unlike the TERMINATE answers of service 723.
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    // Not const here, so operator[] yields an empty string for a control that wasn't shown, and
    // the searches below then fail cleanly.
    auto controls = completenessControls(p);
    // The row begins with the tag padded to four digits: tag 2 with the value H1 reads
    // "0002;CAD-Handle;H1".
    EXPECT_NE(controls["LVPROPSDWG"].find("0002;CAD-Handle;H1"), std::string::npos) << dump(p);
    EXPECT_NE(controls["LVPROPSDB"].find("Objekt nicht in Datenbank."), std::string::npos) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
