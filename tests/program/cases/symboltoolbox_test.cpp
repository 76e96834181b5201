// The symbol positioning toolbox (service 757) in the running program: a
// demo symbol, its type chosen in details mode and "90°" hand the CAD side
// the seven values; the path and two-point dialogs open from their services.
#include <gtest/gtest.h>

#include "platform/profile/profile.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using List = std::vector<std::string>;

TEST(SymbolToolbox, TypeChosenInDetailsAndTurnedToNinety) {
    Program p("symboltoolbox");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The script is set before the program starts. It leaves OXSYMPOSDIALOG through PBUP rather
    // than an OK button, and that press ends the dialog with a "JOB" answer.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXSYMPOSDIALOG\n"
                "  show SLEHEIGHT\n"
                "  press PBDETAILS\n"
                "  show LVTYPES\n"
                "  set LVTYPES EB\n"
                "  press PBUP\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync sync{demo, "in-0001", "IN"};
    // The request has to be written before service 757 is called, and its answer is read only
    // after the call has returned.
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"1", "2.5", "00201010001"}, sync));
    ASSERT_TRUE(p.service(757)) << dump(p);
    const auto a = p.cad().readAnswer();
    // Exactly one entry is expected, so switching to details mode must not open a second dialog.
    EXPECT_EQ(classes(p), (List{"OXSYMPOSDIALOG"})) << dump(p);
    const auto dialogs = p.shown("dialog");
    // Stops the test on an empty list, because dialogs[0] below would then be undefined behaviour.
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].at(2), "Symbol Toolbox") << dump(p);
    EXPECT_EQ(a.status, "JOB") << dump(p);
    // "1" and "2.5" return as the request gave them, "90.0" is the angle of PBUP, and "EB" is the
    // row the script set in LVTYPES.
    EXPECT_EQ(a.parameters, (List{"1", "2.5", "90.0", "001002", "EB", "TYP", "0"})) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The path and the two-point dialogs open from their service numbers; cancelled, each answers "CANCEL".
TEST(SymbolToolbox, PathAndTwoPointOpenFromTheirServices) {
    Program p("symbolpathalign");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // One script serves both service calls. The first dialog is left by its cancel button and the
    // second by escape, so both ways out must answer "CANCEL".
    p.setScript(std::string(kChooseDemo) +
                "dialog OXSYMPATHDIALOG\n"
                "  show SLEOFFSET\n"
                "  press PBCANCEL\n"
                "dialog SYMALIGN2POINTDIALOG\n"
                "  show SLEOFFSET3DY\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const cadsim::ProjectSync sync{p.layout().projects() + "/Demo", "in-0001", "IN"};
    // The order counts: 823 opens the path dialog and 795 the two-point dialog, and the captions
    // below are compared in that sequence.
    for (int service : {823, 795}) {
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"1", "T1"}, sync));
        ASSERT_TRUE(p.service(service)) << service << dump(p);
        const auto a = p.cad().readAnswer();
        EXPECT_EQ(a.status, "CANCEL") << service << dump(p);
        EXPECT_TRUE(a.parameters.empty()) << service << dump(p);
    }
    List captions;
    for (const auto& d : p.shown("dialog")) captions.push_back(d.at(1) + " " + d.at(2));
    // The whole list is compared, so a dialog opened twice or an additional one fails too.
    EXPECT_EQ(captions, (List{"OXSYMPATHDIALOG Symbole aufteilen / Pfad", "SYMALIGN2POINTDIALOG Symbol ausrichten"}))
        << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
