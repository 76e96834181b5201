// Drawing services of the real program as the CAD side calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

// Service 731 rewrites the CAD side's drawing-name file from the demo
// project's drawing list.
TEST(ProgramDrawings, DrawingNameFileOfTheDemoProject) {
    // One script serves the whole run: its CADPNDIALOG section picks Demo when chooseProject
    // brings up that dialog, and service 731 then works on the project chosen there.
    Program p("planlis");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string file = p.layout().projects() + "/Demo/PLAN_LIS.CAD";
    // Removing the list first means the text read below can only have been written by the service;
    // a leftover file would otherwise satisfy the checks.
    std::filesystem::remove(file);
    ASSERT_TRUE(p.service(731)) << dump(p);
    const std::string text = tamo::testsupport::readAll(file);
    // rfind with position 0 is a prefix test, so the section header has to be the very first
    // bytes, with a CR LF line end.
    EXPECT_EQ(text.rfind("[ID]\r\n", 0), 0u) << text << dump(p);
    for (const char* name : {"IN-0001", "IN-0002", "SO-0001"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Two calls go through one program run, and their order matters: the refused one comes first,
// while the folder does not exist yet and no dialog has been shown, so both can be checked as
// untouched before the accepted call creates them.
TEST(ProgramDrawings, RegisterServiceSetsUpTheFolderAndRefusesUncheckedCalls) {
    Program p("dgnreg");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript("dialog DGNREGDIALOG\n  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    const std::string folder = p.layout().projects() + "/NEU";

    // A file name with a folder part: refused before any dialog.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"../PLAN.DGN", folder}));
    // The service call itself succeeds even for a refused request; the refusal shows in the
    // answer's status.
    ASSERT_TRUE(p.service(786)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL");
    EXPECT_TRUE(classes(p).empty()) << dump(p);
    EXPECT_FALSE(std::filesystem::exists(folder));

    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"PLAN.DGN", folder}));
    ASSERT_TRUE(p.service(786)) << dump(p);
    // An accepted registration also answers CANCEL, so the status cannot tell it from the refusal
    // above. The dialog shown and the table row are what prove that the drawing was registered.
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL");
    EXPECT_EQ(classes(p), (std::vector<std::string>{"DGNREGDIALOG"})) << dump(p);
    dbf::Table t;
    // The program is still running here, so the table is opened shared, and it is closed again
    // before the program is ended.
    ASSERT_TRUE(t.open(folder + "/PLAN_LIS.DBF", dbf::Share::Shared)) << dump(p);
    t.goTop();
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.getString("ART", true), "IN");
    EXPECT_EQ(t.getString("FNAME", true), "PLAN.DGN");
    t.close();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The CAD side's drawing services: every edition answers them.
class ProgramDrawingsIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramDrawingsIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramDrawingsIn, SetIndexServiceOpensTheNamedDrawingAndWritesItsTitleBlockData) {
    Program p(editionRun("setindex", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
        "box 6 Anfrage\nbox 6 Query\nbox 6 Einrichten\n"
        "dialog DWGXMANSETINDEXDIALOG\n  press PBCLOSE\n");
    p.allowFile("ZV.CAD");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // No dialog may be on record once the project is chosen; the class checks below therefore
    // speak about service 746 alone.
    ASSERT_EQ(classes(p), std::vector<std::string>{}) << dump(p);
    const std::string zv = p.layout().temp() + "/ZV.CAD";

    // Not in the drawing list: answered without the dialog.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"IN-0009.DWG"}));
    ASSERT_TRUE(p.service(746)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL");
    EXPECT_TRUE(classes(p).empty()) << dump(p);
    EXPECT_FALSE(std::filesystem::exists(zv));

    // The name is sent in lower case, while the drawing list writes it as IN-0002: the lookup has
    // to ignore case to reach the dialog.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"in-0002.dwg"}));
    ASSERT_TRUE(p.service(746)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL");
    // CANCEL is the answer here as well, because the script just closes the dialog. The dialog's
    // class and the written ZV.CAD separate this call from the one for the unlisted drawing.
    EXPECT_EQ(classes(p).back(), "DWGXMANSETINDEXDIALOG") << dump(p);
    p.keepPictures();
    const std::string text = tamo::testsupport::readAll(zv);
    EXPECT_NE(text.find(p.dataText("Obergeschoss Installation")), std::string::npos) << text;
    // The ground floor title belongs to the project's other installation drawing, IN-0001. Its
    // absence shows that the data was taken from the named drawing and not from the first one in
    // the list.
    EXPECT_EQ(text.find(p.dataText("Erdgeschoss Installation")), std::string::npos) << text;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramDrawings, TitleBlockServiceWritesTheBlockFileAndRefusesABadBlockName) {
    Program p("cadconf");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
        "box 6 Anfrage\nbox 6 Query\nbox 6 Einrichten\n"
        "dialog DWGXMANCADCONFDIALOG\n  check CBINACTIVE 1\n  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string demoDir = p.layout().projects() + "/Demo";

    // A block name with a folder part must be turned down before any dialog; the block name
    // becomes the file name, as TB gives TB.CLD in the project folder below.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"../TB"}));
    ASSERT_TRUE(p.service(745)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL");
    EXPECT_TRUE(classes(p).empty()) << dump(p);

    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"TB"}));
    ASSERT_TRUE(p.service(745)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL");
    EXPECT_EQ(classes(p).back(), "DWGXMANCADCONFDIALOG") << dump(p);
    p.keepPictures();
    const std::string text = tamo::testsupport::readAll(demoDir + "/TB.CLD");
    EXPECT_NE(text.find("Name=TB"), std::string::npos) << text;
    // The script adds no attribute, hence a count of 0, and it ticks CBINACTIVE, hence no Active=1
    // in the file.
    EXPECT_NE(text.find("HowMany=0"), std::string::npos) << text;
    EXPECT_EQ(text.find("Active=1"), std::string::npos) << text;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// "> CAD" of the CAD side's drawing manager (service 787) with workstation
// locking on, as a user meets it: the drawing chosen first is held in use by
// another program (as a CAD on another workstation holds it), so the lock
// manager names it and offers only to cancel; back in the manager the user
// chooses the other drawing, which the CAD side is handed.
TEST_P(ProgramDrawingsIn, LaunchWithLockingOnRefusesADrawingHeldElsewhere) {
    Program p(editionRun("launchlocks", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart(
        "program/MVLT.INI",
        "no dialog writes [RLTC] IsActive of MVLT.INI: the administrator switches the lock subsystem on "
        "in the file, which the configuration manager does not list");
    const std::string demo = p.layout().projects() + "/Demo";
    // The switch is written before p.start(), so the program finds locking on from its first read
    // of the file.
    ASSERT_TRUE(profile::writeString(p.layout().program() + "/MVLT.INI", "RLTC", "IsActive", "1"));
    p.allowFile("ZV.CAD");
    // The hold lasts as long as this object, which is to the end of the test, so IN-0001 stays in
    // use through both launches. The assertion after it makes sure the hold really took effect.
    const fs::FileInUse held(fs::Path(demo) / "in-0001.dwg", true);
    ASSERT_TRUE(fs::isFileInUse(fs::Path(demo) / "in-0001.dwg"));
    // The DWGXMANDIALOG section spans the lock manager's appearance: its first PBLAUNCH brings up
    // TRANSMANDIALOG, which is answered from its own section with PBCANCEL, and then the manager
    // goes on with IN-0002 and the second PBLAUNCH.
    p.setScript(std::string(kChooseDemo) +
                "dialog DWGXMANDIALOG\n"
                "  set LVDWGS IN-0001\n"
                "  press PBLAUNCH\n"
                "  set LVDWGS IN-0002\n"
                "  press PBLAUNCH\n"
                "dialog TRANSMANDIALOG\n"
                "  show LVRES\n"
                "  show PBOK\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The request names in-0001 as the current drawing, so an answer of in-0002 can only come from
    // the choice made in the manager.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(787)) << dump(p);
    const auto answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    ASSERT_EQ(answer.parameters.size(), 1u) << dump(p);
    EXPECT_EQ(fs::foldCase(std::filesystem::path(answer.parameters[0]).filename().string()), "in-0002") << dump(p);
    std::string resources, ok;
    // A control entry holds the dialog at index 1, the control at 2, its escaped text at 3 and
    // possibly a state at 4. With no state the result stays empty, so an enabled PBOK would fail
    // the comparison with "disabled".
    for (const auto& c : p.shown("control")) {
        if (c.at(1) == "TRANSMANDIALOG" && c.at(2) == "LVRES") resources = unescape(c.at(3));
        if (c.at(1) == "TRANSMANDIALOG" && c.at(2) == "PBOK") ok = c.size() > 4 ? c.at(4) : "";
    }
    EXPECT_NE(fs::foldCase(resources).find("in-0001"), std::string::npos) << resources;
    // Locked by a CAD whose station no lock names.
    EXPECT_NE(resources.find(p.uiText("gesperrt") + ";" + p.uiText("<unbekannt>")), std::string::npos) << resources;
    EXPECT_EQ(ok, "disabled") << dump(p);
    // The lock manager came once, for the held drawing only.
    const auto shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "TRANSMANDIALOG"), 1) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The title block's data-field chooser in the English editions: an attribute
// picked in the drawing, then "Edit ...": the chooser's caption and its data
// fields in English, the field chosen stored in the block file.
class ProgramTitleBlockEnglish : public ::testing::TestWithParam<const char*> {};

// The edit runs in two halves. PBADD ends service 745 with a JOB for the CAD side, and answerJob
// hands back the picked attribute, upon which the dialog is worked through again with the second
// script.
TEST_P(ProgramTitleBlockEnglish, TheDataFieldChooserSpeaksTheEdition) {
    const std::string edition = GetParam();
    Program p("cadconf-" + edition, edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) + "box 6 Query\ndialog DWGXMANCADCONFDIALOG\n  press PBADD\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string demoDir = p.layout().projects() + "/Demo";
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"TB"}));
    ASSERT_TRUE(p.service(745)) << dump(p);
    const auto job = p.cad().readAnswer();
    ASSERT_EQ(job.status, "JOB") << dump(p);
    // The new script has to be in place before answerJob, since the dialogs it answers appear as
    // soon as the job is answered.
    p.setScript(std::string(kChooseDemo) +
                "dialog DWGXMANCADCONFDIALOG\n"
                "  set LVATTS TITLE1\n"
                "  press PBEDIT\n"
                "  show LVATTS\n"
                "  press PBOK\n"
                "dialog PICKARRAYDIALOG\n"
                "  set LBARRAY \"Title 1\"\n"
                "  press PBOK\n");
    auto back = p.cad().answerJob({"TITLE1"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    std::string caption;
    for (const auto& d : p.shown("dialog"))
        if (d.size() > 2 && d.at(1) == "PICKARRAYDIALOG") caption = d.at(2);
    EXPECT_EQ(caption, "Choose data field") << dump(p);
    std::string list;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == "LVATTS") list = unescape(c.at(3));
    // A row joins its columns with a semicolon: the attribute picked in the drawing, then the data
    // field assigned to it.
    EXPECT_EQ(list, "TITLE1;Title 1") << dump(p);
    for (const auto& e : p.shown())
        for (const auto& f : e) EXPECT_EQ(f.find("<<untranslated>>"), std::string::npos) << f;
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const std::string text = tamo::testsupport::readAll(demoDir + "/TB.CLD");
    EXPECT_NE(text.find("TITLE1"), std::string::npos) << text;
    // The dialog shows the field as "Title 1", yet the file must contain TITEL, which is neither
    // that text nor the attribute's name: the stored field does not follow the edition's language.
    EXPECT_NE(text.find("TITEL"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramTitleBlockEnglish, ::testing::Values("US", "UK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace tamo::harness
