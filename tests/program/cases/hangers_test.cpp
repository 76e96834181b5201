// Hangers in the running program. Raceway hangers: the CAD side selects two
// routes of the demo drawing and calls service 780; the dialog offers the
// demo hanger catalogue and the demo project's standard heights with the
// ceiling, and OK hands both routes back with the same hanger and bracket.
// Symbol hangers (777): two symbols hung at the ceiling. Hangers in a row
// (779): the rule and the hanger chosen through the raceway hanger dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "objects/oxi.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

std::string hangerCaseValue(const cadsim::ObjectProperties& o, int tag) {
    for (const auto& [t, value] : o)
        if (t == tag) return value;
    return "<none>";
}

// The hanger services are the CAD side's; the cases type heights in metres,
// as the German and UK editions show them, and in feet and inches in the US
// edition, which stores decimal feet.
class ProgramHangersIn : public ::testing::TestWithParam<std::string> {};
// Runs each TEST_P of this class once per edition and uses the edition as the suffix of the test
// name, for example Service780EquipsBothRoutes/US.
INSTANTIATE_TEST_SUITE_P(Editions, ProgramHangersIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

// Two routes go out in OXIDB.IPC, the dialog is worked by the script, and the result is read from
// three places: the answer, the objects in OXICAD.IPC and the sequential answer for the 3D export.
// The project's defaults file is checked last.
TEST_P(ProgramHangersIn, Service780EquipsBothRoutes) {
    Program p(editionRun("hangers", GetParam()), GetParam());
    // Selects both the typed height and the expected stored one: "8:0" comes back as 8.000000
    // decimal feet, "2.4" as 2.4 metres.
    const bool us = GetParam() == "US";
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.allowFile("OXIPC.SEQ");
    // List entries and labels go through dataText and uiText because they differ between the
    // editions, and through scriptWord because they may hold blanks. The hanger is set before the
    // bracket list is shown, and LBHANGER and LBSTDHEIGHTS are shown before anything is chosen.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXHANGERCSSDIALOG\n"
                "  show LBHANGER\n"
                "  show LBSTDHEIGHTS\n"
                "  set LBHANGER " +
                scriptWord(p.dataText("Deckenstiel 41x41")) +
                "\n"
                "  set LBSTDHEIGHTS " +
                scriptWord(p.dataText("Kabeltrasse")) +
                "\n"
                "  show LBBRACKET1\n"
                "  set LBBRACKET1 " +
                scriptWord(p.dataText("Ausleger 300")) +
                "\n"
                "  set LBALIGNMENT1 " +
                scriptWord(p.uiText("Rechts")) +
                "\n"
                "  show FTHEIGHT\n"
                "  show FTHEIGHT1\n"
                "  show SLEHEIGHT\n"
                "  set SLEHEIGHT1 " +
                std::string(us ? "8:0" : "2.4") +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The level height is saved into the drawing settings before the service runs. An empty string
    // from saveThroughCad means success; the assertion prints any other text.
    ASSERT_EQ(saveThroughCad(p, {demoDrawingSettings({{objects::OXI::KPROPSETTINGS3DLEVELHEIGHT, "3.2"}})}), "")
        << dump(p);
    // The routes differ on purpose: the second has other values under 103 and 104 and already
    // carries a 411 entry. Both must still come back with the same hanger, so the old
    // "4;0;0;0;1;3" has to be replaced.
    const std::vector<cadsim::ObjectProperties> routes = {
        {{1, "oxITr"}, {2, "2B0"}, {102, "1"}, {432, "0001"}, {103, "0.15"}, {104, "0.15"}},
        {{1, "oxITr"}, {2, "2B1"}, {102, "1"}, {432, "0001"}, {103, "0.05"}, {104, "0.05"}, {411, "4;0;0;0;1;3"}}};
    // The objects and the request must both be in place before service 780 is called, as the
    // service works on them.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", routes));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(780)) << dump(p);
    const auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    // The answer itself carries only the status; the changed routes come back through OXICAD.IPC.
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"OXHANGERCSSDIALOG"})) << dump(p);
    std::map<std::string, std::string> shown;
    // Keyed by control name alone, which is enough because one dialog is opened here. Texts are
    // unescaped so that they compare with the plain names below.
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    const std::string none = p.uiText("<ohne>");
    // A list is logged as one text with its entries joined by "|", so this comparison checks the
    // content and the order together.
    EXPECT_EQ(shown["LBHANGER"], none + "|" + p.dataText("Deckenstiel 41x41") + "|" + p.dataText("Pendelabhängung"))
        << dump(p);
    EXPECT_EQ(shown["LBSTDHEIGHTS"], p.dataText("Brüstung") + "|" + p.dataText("Schalter") + "|" +
                                         p.dataText("Steckdose Flur") + "|" + p.dataText("Kabeltrasse") + "|" +
                                         p.dataText("Decke"))
        << dump(p);
    EXPECT_EQ(shown["LBBRACKET1"], none + "|" + p.dataText("Ausleger 300") + "|" + p.dataText("Konsole 200"))
        << dump(p);
    // The labels name the unit the heights are typed in.
    const std::string height = p.uiText(us ? "Höhe [ft:in]:" : "Höhe [m]:");
    EXPECT_EQ(shown["FTHEIGHT"], height) << dump(p);
    EXPECT_EQ(shown["FTHEIGHT1"], height) << dump(p);

    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    ASSERT_EQ(handed->size(), 2u) << dump(p);
    for (const auto& o : *handed) {
        // The last two fields hold the height. With 2 before it the last field is the code of a
        // standard height, here 004 for "Kabeltrasse"; with 1, as in 412 below, it is the typed
        // height itself.
        EXPECT_EQ(hangerCaseValue(o, 411), "3;0;0.000;0.000;2;004") << dump(p);
        EXPECT_EQ(hangerCaseValue(o, 412), us ? "5;2;0.020;0.000;1;8.000000" : "5;2;0.020;0.000;1;2.4") << dump(p);
        EXPECT_EQ(hangerCaseValue(o, 413), "") << dump(p);
    }
    // The routes come back in the order they were sent, the second still under its own handle.
    EXPECT_EQ(hangerCaseValue((*handed)[1], 2), "2B1");
    // OK also hands the 3D export its hanger records.
    const auto job = cad.readSequentialAnswer();
    ASSERT_GE(job.size(), 3u) << dump(p);
    EXPECT_EQ(job[0], "JOB");
    EXPECT_EQ(job[2], "HANGER");
    EXPECT_EQ(job[3], "2B0");
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The linked height is the project's default for the next time.
    const std::string defaults = tamo::testsupport::readAll(demo + "/OXDEFAULTS.INI");
    // The key is looked up first and "=004" only in the 60 characters from there, so the same code
    // under a distant key cannot satisfy the check. The assertion guards substr, which throws when
    // it is given npos.
    const auto at = defaults.find("HANGERCSS_HEIGHT");
    ASSERT_NE(at, std::string::npos) << defaults;
    EXPECT_NE(defaults.substr(at, 60).find("=004\r\n"), std::string::npos) << defaults.substr(at, 60);
}

// The same path as service 780 but with symbols, in the default edition only. Just the first of
// the hanger slots is filled, and the others must come back empty.
TEST(ProgramHangers, Service777HangsBothSymbolsAtTheCeiling) {
    Program p("symhangers");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.allowFile("OXIPC.SEQ");
    // LBHANGER1 is shown before it is set, so the log holds the whole list offered. RBSTDHEIGHT is
    // checked before a standard height is chosen from LBSTDHEIGHTS. SLEOFFSETX2 is shown without a
    // hanger in the second slot.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXHANGERSYMDIALOG\n"
                "  show LBHANGER1\n"
                "  set LBHANGER1 \"Gewindestange M10\"\n"
                "  set LBALIGNMENT1 Start\n"
                "  set SLEOFFSETX1 0.2\n"
                "  check RBSTDHEIGHT 1\n"
                "  set LBSTDHEIGHTS Decke\n"
                "  show SLEOFFSETX2\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(saveThroughCad(p, {demoDrawingSettings({{objects::OXI::KPROPSETTINGS3DLEVELHEIGHT, "3.2"}})}), "")
        << dump(p);
    // The second symbol arrives with a hanger under 412. OK must clear it, because only slot 1 is
    // set in the dialog.
    const std::vector<cadsim::ObjectProperties> symbols = {{{1, "oxISym"}, {2, "3C0"}},
                                                           {{1, "oxISym"}, {2, "3C1"}, {412, "2;2;0;0;1;2.5"}}};
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", symbols));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(777)) << dump(p);
    const auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_TRUE(a.parameters.empty()) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"OXHANGERSYMDIALOG"})) << dump(p);
    // Keeps the whole record and not just the text, since the state "disabled" follows the text as
    // a further field.
    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c;
    // Exactly four fields means that no state follows the text, so the list was not logged as
    // disabled.
    ASSERT_EQ(shown["LBHANGER1"].size(), 4u) << dump(p);
    EXPECT_EQ(unescape(shown["LBHANGER1"][3]),
              "<ohne>|Gewindestange M8|Seilabhängung|Gewindestange M10|Kettenabhängung")
        << dump(p);
    // An empty slot keeps its distances disabled.
    EXPECT_EQ(shown["SLEOFFSETX2"].back(), "disabled") << dump(p);

    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    ASSERT_EQ(handed->size(), 2u) << dump(p);
    for (const auto& o : *handed) {
        // The typed offset 0.2 is the third field, written with three decimals as 0.200. The
        // ending "2;000" is a standard height again, with 000 as the code of "Decke" where the
        // routes had 004 for "Kabeltrasse".
        EXPECT_EQ(hangerCaseValue(o, 411), "8;1;0.200;0.000;2;000") << dump(p);
        for (int id : {412, 413, 414}) EXPECT_EQ(hangerCaseValue(o, id), "") << id << dump(p);
    }
    EXPECT_EQ(hangerCaseValue((*handed)[1], 2), "3C1");
    // The 3D export runs after OK; symbols without a library symbol bring no record.
    EXPECT_EQ(cad.readSequentialAnswer(), (std::vector<std::string>{"JOB", "0"})) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// No objects are sent here. The rule comes back in the answer's parameters, while the hanger comes
// back in OXICAD.IPC as one reference object.
TEST_P(ProgramHangersIn, Service779SendsTheRuleAndTheChosenHanger) {
    Program p(editionRun("lineup", GetParam()), GetParam());
    const bool us = GetParam() == "US";
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXICAD.IPC");
    p.allowFile("OXIPC.SEQ");
    // PBSPECHANGERS opens OXHANGERCSSDIALOG, whose part stands further down. PBOK is shown before
    // that press to log it while it is still off, and SLEOFFSET90 after it, when the chosen hanger
    // has supplied its offset. The typed start distance is the first parameter of the answer:
    // "1:0" becomes 1.000000, "0.3" stays 0.3.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXHANGERREFLINEUPDIALOG\n"
                "  show PBOK\n"
                "  show FIXEDTEXT1\n"
                "  show FIXEDTEXT4\n"
                "  set SLEOFFSETSTART " +
                std::string(us ? "1:0" : "0.3") +
                "\n"
                "  press PBSPECHANGERS\n"
                "  show SLEOFFSET90\n"
                "  check CBEND 0\n"
                "  press PBOK\n"
                "dialog OXHANGERCSSDIALOG\n"
                "  set LBHANGER " +
                scriptWord(p.dataText("Deckenstiel 41x41")) +
                "\n"
                "  set LBSTDHEIGHTS " +
                scriptWord(p.dataText("Kabeltrasse")) +
                "\n"
                "  set LBBRACKET1 " +
                scriptWord(p.dataText("Konsole 200")) +
                "\n"
                "  show FTHEIGHT1\n"
                "  set SLEHEIGHT1 " +
                std::string(us ? "8:0" : "2.4") +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(saveThroughCad(p, {demoDrawingSettings({{objects::OXI::KPROPSETTINGS3DLEVELHEIGHT, "3.2"}})}), "")
        << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(779)) << dump(p);
    const auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    // The hanger's mounting offset of 0.050 m stands in the US edition as
    // 0.164 ft, 1 31/32 inch.
    EXPECT_EQ(a.parameters,
              us ? (std::vector<std::string>{"1.000000", "0.000000", "1.000000", "0.164062", "1", "1", "0", "1"})
                 : (std::vector<std::string>{"0.3", "0.000", "1.000", "0.050", "1", "1", "0", "1"}))
        << dump(p);
    // The order matters: the raceway hanger dialog is opened from the line-up dialog, so it is
    // listed second.
    EXPECT_EQ(classes(p), (std::vector<std::string>{"OXHANGERREFLINEUPDIALOG", "OXHANGERCSSDIALOG"})) << dump(p);
    std::map<std::string, std::vector<std::string>> shown;
    // Two dialogs log into this map under control names alone. That works because the script shows
    // no control name in both of them.
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c;
    // OK waits for the rule or the hanger.
    EXPECT_EQ(shown["PBOK"].back(), "disabled") << dump(p);
    // operator[] creates an empty record for a control that was not logged, so the size is
    // asserted before field 3 is read.
    ASSERT_GE(shown["SLEOFFSET90"].size(), 4u) << dump(p);
    // 0.050 m is 1.9685 inch, which in 32nds is 63/32, or 1 31/32. Divided by 12 this is 0.1640625
    // ft, the 0.164062 of the answer; 0.050 m converted directly would give 0.164042.
    EXPECT_EQ(shown["SLEOFFSET90"][3], us ? "0:1 31/32" : "0.050") << dump(p);
    ASSERT_GE(shown["FIXEDTEXT1"].size(), 4u) << dump(p);
    EXPECT_EQ(unescape(shown["FIXEDTEXT1"][3]), p.uiText(us ? "Abstand erste Abhängung vom Startpunkt  [ft:in]:"
                                                            : "Abstand erste Abhängung vom Startpunkt  [m]:"))
        << dump(p);
    ASSERT_GE(shown["FIXEDTEXT4"].size(), 4u) << dump(p);
    EXPECT_EQ(unescape(shown["FIXEDTEXT4"][3]), p.uiText(us ? "Versatz (90°) [ft:in]:" : "Versatz (90°) [m]:"))
        << dump(p);

    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    // One object stands for the whole row, however many hangers the rule produces.
    ASSERT_EQ(handed->size(), 1u) << dump(p);
    const auto& ref = (*handed)[0];
    EXPECT_EQ(hangerCaseValue(ref, 1), "oxIHangerRef") << dump(p);
    // The reference has no handle yet: tag 2 is handed over, but empty.
    EXPECT_EQ(hangerCaseValue(ref, 2), "") << dump(p);
    EXPECT_EQ(hangerCaseValue(ref, 411), "3;0;0.000;0.000;2;004") << dump(p);
    // Compared with service 780, the other bracket changes the first field from 5 to 7. No
    // alignment is set here, and the second field is 1 instead of 2.
    EXPECT_EQ(hangerCaseValue(ref, 412), us ? "7;1;0.020;0.000;1;8.000000" : "7;1;0.020;0.000;1;2.4") << dump(p);
    // OK also hands the 3D export the hanger records of the reference.
    const auto job = cad.readSequentialAnswer();
    ASSERT_GE(job.size(), 3u) << dump(p);
    EXPECT_EQ(job[0], "JOB");
    EXPECT_EQ(job[2], "HANGER");
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
