// The exchange dialog's import with the program's own symbol library: the
// luminaires read from the room file go into the match dialog; OK there
// answers the CAD side with the job and ends the exchange dialog, a cancelled
// match leaves it open for another try.
#include <fstream>

#include "app/values/exchangefile.h"
#include "lighting/dialux.h"
#include "lighting/tests/lightingfixture.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"

namespace lighting_test {
namespace {

namespace gt = tamo::gui::test;

class DialuxImport : public LightingTest {
protected:
    void SetUp() override {
        LightingTest::SetUp();
        makeBuildingTable();
        // A drawing in millimetres, as the exchange dialog needs one.
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        objects::OXIOBJECT settings;
        settings.SETUPOBJECT(objects::OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(objects::OXI::KPROPSETTINGSSCALE, "1");
        settings.SETPROPVALUE(objects::OXI::KPROPSETTINGSSCALEFACTOR, "1");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
        // "Alpha 4711" is remembered as the two-layer ceiling light.
        DLXMATCHSYM seed({luminaire("Alpha", "4711")}, false);
        seed._XALUMS[0]->_XOSYM = symbol("00201010001");
        ASSERT_TRUE(seed.SAVE2DB());
        // The room file as DIALux saves it: two luminaires of that type.
        std::ofstream(file_, std::ios::binary)
            << "[Version]\r\nProgvers=1.0\r\n[Project]\r\nRoom1=Room1\r\n"
               "[Room1]\r\nName=Raum\r\nNrLums=2\r\n"
               "Lum1=L1\r\nLum1.Pos=1 2 2.75\r\nLum1.Rot=0.0 0.0 90\r\n"
               "Lum2=L1\r\nLum2.Pos=3 2 2.75\r\nLum2.Rot=0.0 0.0 90\r\n"
               "[L1]\r\nManufacturer=Alpha\r\nOrderNr=4711\r\nName=Panel\r\nLoad=40\r\nBox=0.6 0.6 0.1\r\nShape=0\r\n";
    }

    std::unique_ptr<DIALUXDIALOG> open() {
        EXPECT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL",
                                           {"Raum", "3", "0.01", "", "0,0,0", "4000,0,0", "4000,3000,0", "0,3000,0"}));
        auto d = std::make_unique<DIALUXDIALOG>(nullptr, true, 0);
        EXPECT_EQ(d->_XSIRC, 2);
        d->get<gui::Edit>("SLEFILE").setText(file_);
        return d;
    }

    std::string file_ = (dir_ / "Raum.STF").string();
};

TEST_F(DialuxImport, CancelledMatchKeepsTheDialogAndOkEndsItWithTheJob) {
    auto d = open();
    int shown = 0;
    gt::onDialog("DIALUXMATCHSYMDIALOG", [&](gui::Dialog& g) {
        ++shown;
        EXPECT_EQ(g.get<gui::ListView>("LVDLX").itemCount(), 1) << "one row per kind of luminaire";
        g.press("PBCANCEL");
    });
    d->PBIMPORT();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(d->isGone());
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_TRUE(d->resultsToSend().empty());

    gt::onDialog("DIALUXMATCHSYMDIALOG", [&](gui::Dialog& g) {
        ++shown;
        g.press("PBOK");
    });
    d->PBIMPORT();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(d->isGone());
    EXPECT_EQ(d->statusToSend(), "JOB");
    const auto& r = d->resultsToSend();
    EXPECT_EQ(std::count(r.begin(), r.end(), "00201010001"), 2) << "the remembered symbol at both luminaires";
    EXPECT_NE(std::find(r.begin(), r.end(), "1,2,2.8"), r.end());
    EXPECT_NE(std::find(r.begin(), r.end(), "3,2,2.8"), r.end());
}

}  // namespace
}  // namespace lighting_test
