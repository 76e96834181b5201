// Symbols in a grid (service 810) in the running program of the US edition:
// the offsets and spacings start from the edition's defaults in feet and
// inches, the point pick goes to the CAD side and comes back as a recall,
// and the insertion hands over the grid in decimal feet with the symbol.
#include <gtest/gtest.h>

#include "platform/profile/profile.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using List = std::vector<std::string>;

// What the named controls showed, in the order shown.
List shownTexts(const Program& p, const std::string& control) {
    // A control record holds the name at index 2 and the shown text at index 3. Shorter records
    // are skipped before index 3 is read. An empty text still counts as an entry, so the size of
    // the list tells how often the control was shown.
    List out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == control) out.push_back(c[3]);
    return out;
}

// One Program runs through both halves, and the records behind shown() and classes() pile up over
// the two service calls. The expected lists further down therefore hold the entries of the first
// dialog followed by those of the recalled one.
TEST(PlacementGroups, GridPointPickRecallAndInsertion) {
    Program p("placementgroups", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog SYMGROUPGRIDDIALOG\n"
                "  show SLEFIRSTX\n"
                "  show SLEFIRSTY\n"
                "  show SLEX\n"
                "  show SLEY\n"
                "  press PBPICKOFFSET\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The defaults store belongs to the current project, so this has to follow chooseProject. The
    // symbol number set here is the one expected back in the insertion's parameters.
    auto done = p.cad().client().defaults("SetDefault", {std::string("SYMGROUP_GRID_SYM"), std::string("00201010001")});
    // The call runs asynchronously; its error state says something once the answer is in.
    ASSERT_TRUE(done.wait(5000));
    ASSERT_FALSE(done.isError()) << done.errorText();

    // Both requests carry the same sync, so the recall meets the project and drawing of the first
    // call.
    const cadsim::ProjectSync sync{demo, "in-0001", "IN"};
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, sync));
    ASSERT_TRUE(p.service(810)) << dump(p);
    auto a = p.cad().readAnswer();
    // PBPICKOFFSET closes the dialog with a job for the CAD side; the insertion at the end answers
    // "TERMINATE" instead.
    EXPECT_EQ(a.status, "JOB") << dump(p);
    // Lengths leave as decimal feet with six places: the offsets 2:0 and 2:0, then the spacings
    // 4:0 and 6:0. The tenth value is the height, still zero, and the last one is "1" for the pick
    // where the insertion sends "0".
    EXPECT_EQ(a.parameters,
              (List{"1", "1", "2.000000", "2.000000", "4.000000", "6.000000", "-1", "-1", "0", "0.000000", "1"}))
        << dump(p);

    // The CAD side brings the picked point back; the height is taken over.
    p.setScript(std::string(kChooseDemo) +
                "box 6 \"height over\"\n"
                "dialog SYMGROUPGRIDDIALOG\n"
                "  show SLEFIRSTX\n"
                "  show SLEFIRSTY\n"
                "  show SLEHEIGHT\n"
                "  press PBCAD\n");
    // The recall brings x, y and height in decimal feet after an empty first parameter. The dialog
    // turns them into feet and inches: 3.5 becomes 3:6, 4.25 becomes 4:3 (a quarter foot is three
    // inches) and 8.5 becomes 8:6.
    ASSERT_TRUE(p.cad().writeRequest("CALL_AGAIN", {"", "3.5", "4.25", "8.5"}, sync));
    ASSERT_TRUE(p.service(810)) << dump(p);
    a = p.cad().readAnswer();

    EXPECT_EQ(classes(p), (List{"SYMGROUPGRIDDIALOG", "SYMGROUPGRIDDIALOG"})) << dump(p);
    const auto dialogs = p.shown("dialog");
    // Guards the index below: entry 0 is the first call's dialog, entry 1 the recalled one.
    ASSERT_GT(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[1].at(2), "Symbols in groups / Grid") << dump(p);
    // The first text is the default from the initial call, the second the picked point.
    EXPECT_EQ(shownTexts(p, "SLEFIRSTX"), (List{"2:0", "3:6"})) << dump(p);
    EXPECT_EQ(shownTexts(p, "SLEFIRSTY"), (List{"2:0", "4:3"})) << dump(p);
    // The second script does not show the spacings, so one entry each remains from the first call.
    // That they survived the pick is seen in the insertion's parameters, 4.000000 and 6.000000.
    EXPECT_EQ(shownTexts(p, "SLEX"), (List{"4:0"})) << dump(p);
    EXPECT_EQ(shownTexts(p, "SLEY"), (List{"6:0"})) << dump(p);
    EXPECT_EQ(shownTexts(p, "SLEHEIGHT"), (List{"8:6"})) << dump(p);
    const auto boxes = p.shown("box");
    // One box over both calls: the initial call asked nothing, and the height question came with
    // the recall.
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    EXPECT_NE(boxes[0].at(2).find("Take the height over?"), std::string::npos) << dump(p);

    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    // The US library names the symbol in English; its group keeps the library tree's name.
    EXPECT_EQ(a.parameters, (List{"1",
                                  "1",
                                  "3.500000",
                                  "4.250000",
                                  "4.000000",
                                  "6.000000",
                                  "-1",
                                  "-1",
                                  "0",
                                  "8.500000",
                                  "0",
                                  p.layout().data() + "/SYMLIBS/002/DL1",
                                  "1",
                                  "E-LICHT",
                                  "2",
                                  "1",
                                  "1",
                                  "00201010001",
                                  "0",
                                  "0",
                                  "",
                                  "TYP",
                                  "0",
                                  "Ceiling lights",
                                  "Ceiling light",
                                  "NONE;NONE;NONE",
                                  "",
                                  "0",
                                  "3DSYMBOL",
                                  "NONE",
                                  "",
                                  "",
                                  "",
                                  "",
                                  "Electrical",
                                  "UDAs",
                                  "Lighting/Luminaire/@DESCRIPTION",
                                  "",
                                  "Lighting/Luminaire/@LUM_PRODUCT",
                                  "",
                                  "Lighting/Luminaire/@IES",
                                  "",
                                  "Lighting/Luminaire/@MOUNTING",
                                  "",
                                  "/@Circuits",
                                  "",
                                  "/@Phases",
                                  "",
                                  "/@Demand_Factor",
                                  "",
                                  "/@Demand_Factor_2",
                                  "",
                                  "/@Demand_Factor_2_Threshold",
                                  "",
                                  "/@Additonal_Load",
                                  "",
                                  "/@VoltageCalc",
                                  ""}))
        << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The groups dialogs in both forms and the radius dialog open from their
// service numbers; cancelled, each answers "CANCEL".
TEST(PlacementGroups, GroupsAndRadiusOpenFromTheirServices) {
    Program p("placementgroupsopen", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The blocks are matched by dialog class, and a block serves again when its class reopens: the
    // first one answers both 710 and 711. The radius dialog is left by escape instead of the
    // button, which has to give the same answer.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXAUFTEILDIALOG\n"
                "  show SLEHEIGHT\n"
                "  press PBCANCEL\n"
                "dialog SYMGROUPRADIUSDIALOG\n"
                "  show SLERADIUS\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync sync{p.layout().projects() + "/Demo", "in-0001", "IN"};
    for (int service : {710, 711, 771}) {
        // Written anew for each service, so that a "CANCEL" left by the service before cannot pass
        // for this one's answer.
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"10", "4"}, sync));
        ASSERT_TRUE(p.service(service)) << service << dump(p);
        const auto a = p.cad().readAnswer();
        EXPECT_EQ(a.status, "CANCEL") << service << dump(p);
        EXPECT_TRUE(a.parameters.empty()) << service << dump(p);
    }
    // Services 710 and 711 open the same class, so the title has to be compared as well to tell
    // the two forms apart.
    List captions;
    for (const auto& d : p.shown("dialog")) captions.push_back(d.at(1) + " " + d.at(2));
    EXPECT_EQ(captions, (List{"OXAUFTEILDIALOG Symbols in groups / distribution types",
                              "OXAUFTEILDIALOG Symbols in groups / auxiliary lines",
                              "SYMGROUPRADIUSDIALOG Symbols in groups / Radius"}))
        << dump(p);
    // The second form shows its height field without a text, which still makes an entry; the
    // radius dialog adds none, as its block does not show this control.
    EXPECT_EQ(shownTexts(p, "SLEHEIGHT"), (List{"0:0", ""})) << dump(p);
    EXPECT_EQ(shownTexts(p, "SLERADIUS"), (List{"5:0"})) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
