// The detector demand dialog on a room of the building structure, with the
// program's own symbol library built from the symbol fixtures.
#include "building/firedetectordialog.h"

#include "building/tests/firedetectorfixture.h"

#include <QDialog>

namespace tamo::building {
namespace {

using namespace fdtest;

TEST_F(FireDetectorDialogTest, OpensOnTheRequest) {
    request("CALL_INITIAL", 2.5, 8);
    // Stored mode 1 comes back as RBSMALL. The width of 2.5 permits it, whereas the width of 4 in
    // the next test leaves that button disabled.
    store("VDSB_CALCMODE", Value(1.0));
    VDSBDIALOG dlg(nullptr, true);
    // A value of -1 in _XSIRC means that the dialog could not be set up, so the test stops here
    // before it reads any field.
    ASSERT_NE(dlg._XSIRC, -1);
    EXPECT_TRUE(on(dlg, "RBSMALL"));
    EXPECT_EQ(text(dlg, "SLEX"), "2.50");
    EXPECT_EQ(text(dlg, "SLEY"), "8.00");
    // The answer file exists as soon as the constructor is done and already holds CANCEL, before
    // the user has done anything.
    EXPECT_EQ(fddText(sfs::path(project()) / "VDSB.CAD"), "CANCEL\r\n");
    EXPECT_EQ(dlg.statusToSend(), "CANCEL");
    // Answer scripts and the remembered window position know it by this name.
    EXPECT_EQ(dlg.className(), "VDSBDIALOG");
    const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/VDSBDIALOG.png";
    // The picture's directory is made first, so that saving does not depend on an earlier run
    // having created it.
    sfs::create_directories(sfs::path(png).parent_path());
    EXPECT_TRUE(dlg.savePng(png));
}

TEST_F(FireDetectorDialogTest, MethodChoiceOnWideRoomsAndRepeatedCalls) {
    request("CALL_INITIAL", 4, 8);
    store("VDSB_CALCMODE", Value(3.0));
    VDSBDIALOG wide(nullptr, true);
    EXPECT_TRUE(on(wide, "RBSQUARE"));
    EXPECT_FALSE(wide.get<gui::Button>("RBSMALL").isEnabled());

    request("CALL_AGAIN", 2.5, 8);
    store("VDSB_CALCMODE", Value(2.0));
    // Mode 2 selects RBOPTIMIZE, and a repeated call reads the stored mode just as the first call
    // does.
    VDSBDIALOG again(nullptr, true);
    EXPECT_TRUE(on(again, "RBOPTIMIZE"));
}

TEST_F(FireDetectorDialogTest, HeightCheck) {
    // No height is stored here, and this room number does not bring the 3.00 that the fixture's
    // usual room supplies, so the field starts at 0.0.
    request("CALL_INITIAL", 2.5, 8, "010199");
    VDSBDIALOG dlg(nullptr, true);
    // The default height computes nothing and shows nothing.
    EXPECT_EQ(text(dlg, "SLEHEIGHT"), "0.0");
    EXPECT_EQ(text(dlg, "SLERESULT"), "");
    EXPECT_EQ(dlg.get<gui::Control>("ERRMSG").caption(), "");
    struct Case {
        const char* input;
        bool ok;
    } cases[] = {{"0.01", true}, {"9999.99", true}, {"0.005", false}, {"10000", false}, {"", false}};
    // Both limits are themselves accepted: 0.01 and 9999.99 pass, 0.005 and 10000 fall just
    // outside, and an empty field is refused too. The good inputs come first, so the message seen
    // for 0.005 cannot be left over from an earlier refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        dlg.get<gui::Edit>("SLEHEIGHT").setCaption(c.input);
        EXPECT_EQ(dlg.CHECKINPUT(3), c.ok);
        if (!c.ok) {
            EXPECT_NE(dlg.get<gui::Control>("ERRMSG").caption().find("Ungültiger Wert für Höhe"), std::string::npos);
        }
    }
    dlg.get<gui::Edit>("SLEHEIGHT").setCaption("3");
    ASSERT_TRUE(dlg.CHECKINPUT(3));
    // A passed check also writes the value back with two decimals, so 3 becomes 3.00.
    EXPECT_EQ(text(dlg, "SLEHEIGHT"), "3.00");
}

TEST_F(FireDetectorDialogTest, CorridorRuleAndHeatDetector) {
    request("CALL_INITIAL", 2.5, 8);
    store("VDSB_HEIGHT", Value(3.0));
    // Mode 3 raises the demand: the same room at height 3.00 gives 1 detector without it and 2
    // with it.
    store("VDSB_BETRIEB", Value(std::string("3")));
    VDSBDIALOG dlg(nullptr, true);
    ASSERT_TRUE(dlg.PBCALC());
    // Under the corridor rule the area and reduction fields stay empty, and the distance is
    // measured from detector to detector.
    EXPECT_EQ(text(dlg, "SLEMELDERAREAMAX"), "");
    EXPECT_EQ(text(dlg, "SLEREDUCE"), "");
    EXPECT_EQ(dlg.get<gui::Control>("FTDIST").caption(), "Maximaler Abstand Melder zu Melder [m]:");
    EXPECT_EQ(text(dlg, "SLERESULT"), "2");  // 1 x (1 + 1) with extinguishing control
    EXPECT_FALSE(dlg.get<gui::Control>("FTLOESCH").isVisible());
    // Without a symbol preview and OK stay disabled.
    EXPECT_FALSE(dlg.get<gui::Button>("PBOK").isEnabled());
    auto& kinds = dlg.get<gui::ComboBox>("LBMELDER");
    kinds.setCurrentItemNo(2);
    // Item 2 cannot keep the stored mode 3: MODEMELDER puts the mode back to normal, disables
    // RBMODELOESCH and shows FTLOESCH, which was hidden until now.
    dlg.MODEMELDER();
    EXPECT_TRUE(on(dlg, "RBMODENORMAL"));
    EXPECT_TRUE(on(dlg, "RBEDV_NONE"));
    EXPECT_FALSE(dlg.get<gui::Button>("RBMODELOESCH").isEnabled());
    EXPECT_TRUE(dlg.get<gui::Control>("FTLOESCH").isVisible());
    // Leaving the corridor rule changes what the distance means, so the label must change with it.
    dlg.get<gui::Button>("RBSQUARE").press();
    EXPECT_EQ(dlg.get<gui::Control>("FTDIST").caption(), "Maximaler Abstand beliebiger Raumpunkt zu Melder [m]:");
}

TEST_F(FireDetectorDialogTest, SymbolChoiceAndOkHandOff) {
    request("CALL_INITIAL", 2.5, 8);
    store("VDSB_HEIGHT", Value(3.0));
    store("VDSB_SYM", Value(std::string("00201010001")));
    store("VDSB_SYM_TYPEOZ", Value(std::string("001001")));
    VDSBDIALOG dlg(nullptr, true);
    ASSERT_TRUE(dlg.symbol());
    // The description, then the short text of the symbol's type.
    EXPECT_EQ(text(dlg, "SLEDESCR"), "Deckenleuchte | AB");
    EXPECT_TRUE(dlg.get<gui::Button>("PBOK").isEnabled());
    // The chooser cancelled: the type is stored all the same.
    app::registerLaterDialog("OXSLPICKDIALOG", [](app::WindowHandle, const std::vector<Value>& args) {
        EXPECT_EQ(args.at(1).text(), "020");
        return app::DialogOutcome{};
    });
    dlg.PBSYM();
    EXPECT_EQ(setup_->_XODEFAULTS->GETDEFAULT("SYMPOS_SUBTYPE_00201010001", Value()).text(), "001001");
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) {
        // Item 1 is the layer that must turn up in the results below as E-LICHT-SYM with colour 2.
        d.get<gui::ListBox>("LBLAYER").setCurrentItemNo(1);
        d.press("PBOK");
    });
    dlg.press("PBOK");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "TERMINATE");
    const auto& r = dlg.resultsToSend();
    // The size is checked with a stopping assertion because an iterator past the end of a shorter
    // list would be undefined.
    ASSERT_GT(r.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 8),
              (std::vector<std::string>{"1", "1", "1", "2", "2", "0", "1", "3.00"}));
    // Pressing OK does not rewrite the answer file. It still holds the CANCEL from opening, while
    // the new status and results are held by the dialog.
    EXPECT_EQ(fddText(sfs::path(project()) / "VDSB.CAD"), "CANCEL\r\n");
    // The symbol after the points: its drawing, insertion mode, then the
    // layer chosen for its group with that layer's colour.
    ASSERT_GT(r.size(), 12u);
    // Index 8, the drawing, is not compared; the range covers indexes 9 to 11.
    EXPECT_EQ(std::vector<std::string>(r.begin() + 9, r.begin() + 12),
              (std::vector<std::string>{"1", "E-LICHT-SYM", "2"}));
}

TEST_F(FireDetectorDialogTest, HeightListRecalculates) {
    request("CALL_INITIAL", 2.5, 8);
    VDSBDIALOG dlg(nullptr, true);
    checkHeightsButton(dlg);
    EXPECT_EQ(text(dlg, "SLERESULT"), "1");
}

TEST_F(FireDetectorDialogTest, NoSymbolLibraryIsNotShown) {
    // The factory returns null, and the dialog must report this through _XSIRC instead of failing
    // in its constructor.
    links_.makeLibrary = [] { return std::unique_ptr<SymbolLibrary>(); };
    dm_.CLOSEDOCS();
    request("CALL_INITIAL", 2.5, 8);
    VDSBDIALOG dlg(nullptr, true);
    EXPECT_EQ(dlg._XSIRC, -1);
}

TEST_F(FireDetectorDialogTest, RoomHeightFromTheRoomAttributes) {
    store("VDSB_HEIGHT", Value(2.2));
    request("CALL_INITIAL", 2.5, 8);
    VDSBDIALOG dlg(nullptr, true);
    // The room's own height wins over the stored default of 2.2, and the result is there without a
    // call to PBCALC.
    EXPECT_EQ(text(dlg, "SLEHEIGHT"), "3.00");
    EXPECT_EQ(text(dlg, "SLERESULT"), "1");
    // A height of 0.00 and a request without room number take the default
    // (the opening above stored the room's height as the default).
    store("VDSB_HEIGHT", Value(2.2));
    request("CALL_INITIAL", 2.5, 8, "010102");
    VDSBDIALOG zero(nullptr, true);
    EXPECT_EQ(text(zero, "SLEHEIGHT"), "2.20");
    store("VDSB_HEIGHT", Value(2.2));
    // The parameters are put directly, so that the list ends after the two sizes and holds no room
    // number. GETROOMHEIGHT then gives an empty text.
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"2.5", "8"}));
    VDSBDIALOG two(nullptr, true);
    EXPECT_EQ(two.GETROOMHEIGHT(), "");
    EXPECT_EQ(text(two, "SLEHEIGHT"), "2.20");
}

TEST_F(FireDetectorDialogTest, PointFormHandOffAndRoomSizeQuestion) {
    store("VDSB_SYM", Value(std::string("00201010001")));
    store("VDSB_CALCMODE", Value(1.0));
    request("CALL_INITIAL", 4, 8);
    VDSBDIALOG dlg(nullptr, true);
    ASSERT_FALSE(text(dlg, "SLERESULT").empty());
    // This is a copy, so whatever OK does to the engine later cannot change the expected values.
    const auto points = dlg.engine()._XARESULTS;
    ASSERT_GE(points.size(), 5u);
    EXPECT_EQ(points[0], "0");
    // Four leading values come first, and the one at index 3 counts those that follow: a count of
    // 4 means 8 values in all.
    EXPECT_EQ(points.size(), 4 + std::stoul(points[3]));
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) {
        d.get<gui::ListBox>("LBLAYER").setCurrentItemNo(1);
        d.press("PBOK");
    });
    dlg.press("PBOK");
    EXPECT_EQ(dlg.statusToSend(), "TERMINATE");
    const auto& r = dlg.resultsToSend();
    ASSERT_GT(r.size(), points.size());
    // The points must lead the hand-off unchanged. The larger size checked above shows that more
    // data follows them.
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + static_cast<long>(points.size())), points);

    // A corridor question for a wide room answered No keeps the results.
    request("CALL_AGAIN", 4, 8);
    VDSBDIALOG again(nullptr, true);
    const std::string before = text(again, "SLERESULT");
    ASSERT_FALSE(before.empty());
    again.get<gui::Button>("RBSMALL").setChecked(true);
    // The answer must be queued before CALC, because the question comes up while CALC runs.
    gt::queueAnswer(gui::IDNO);
    again.CALC();
    EXPECT_EQ(text(again, "SLERESULT"), before);
}

TEST_F(FireDetectorDialogTest, CancelledLayerChoiceAnswersCancel) {
    store("VDSB_SYM", Value(std::string("00201010001")));
    store("VDSB_HEIGHT", Value(3.0));
    request("CALL_INITIAL", 2.5, 8);
    VDSBDIALOG dlg(nullptr, true);
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    dlg.press("PBOK");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "CANCEL");
    // A cancelled layer choice hands over no partial result, yet the stored symbol stays as it
    // was.
    EXPECT_TRUE(dlg.resultsToSend().empty());
    EXPECT_EQ(setup_->_XODEFAULTS->GETDEFAULT("VDSB_SYM", Value()).text(), "00201010001");
}

// The preview places the symbols on the preview's layer and answers "JOB".
TEST_F(FireDetectorDialogTest, PreviewAnswersAJobOnThePreviewLayer) {
    // The layer has to exist before the preview is asked for; the next test shows the refusal
    // without it.
    builder_.addPreviewLayer();
    store("VDSB_SYM", Value(std::string("00201010001")));
    store("VDSB_CALCMODE", Value(1.0));
    request("CALL_INITIAL", 4, 8);
    VDSBDIALOG dlg(nullptr, true);
    const auto points = dlg.engine()._XARESULTS;
    ASSERT_GE(points.size(), 5u);
    dlg.press("PBCADPREVIEW");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(dlg.statusToSend(), "JOB");
    const auto& r = dlg.resultsToSend();
    ASSERT_GT(r.size(), points.size());
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + static_cast<long>(points.size())), points);
    // The whole list is searched because the layer's position shifts with the number of points.
    EXPECT_NE(std::find(r.begin(), r.end(), "E__VORANSICHT"), r.end());
}

TEST_F(FireDetectorDialogTest, PreviewWithoutPreviewLayerAnswersCancel) {
    store("VDSB_SYM", Value(std::string("00201010001")));
    store("VDSB_HEIGHT", Value(3.0));
    request("CALL_INITIAL", 2.5, 8, "010199");
    VDSBDIALOG dlg(nullptr, true);
    // This choice differs from the defaults, so finding 2 under VDSB_BETRIEB at the end proves
    // that the settings were saved before the preview gave up.
    dlg.get<gui::Button>("RBMODE22").press();
    gt::queueAnswer(gui::IDOK);
    dlg.press("PBCADPREVIEW");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "CANCEL");
    EXPECT_TRUE(dlg.resultsToSend().empty());
    // Calling back() on an empty list is undefined, so the test stops here if no message was
    // shown.
    ASSERT_FALSE(gt::shownBoxes().empty());
    EXPECT_EQ(gt::shownBoxes().back().text, "tamoCAD-Layer nicht konfiguriert: E__VORANSICHT");
    // The settings were saved all the same.
    EXPECT_EQ(setup_->_XODEFAULTS->GETDEFAULT("VDSB_BETRIEB", Value()).text(), "2");
}

TEST_F(FireDetectorDialogTest, ChosenSymbolEnablesTheHandOff) {
    store("VDSB_HEIGHT", Value(3.0));
    request("CALL_INITIAL", 2.5, 8, "010199");
    VDSBDIALOG dlg(nullptr, true);
    EXPECT_FALSE(dlg.symbol());
    EXPECT_FALSE(dlg.get<gui::Button>("PBCADPREVIEW").isEnabled());
    app::registerLaterDialog("OXSLPICKDIALOG", [](app::WindowHandle, const std::vector<Value>&) {
        app::DialogOutcome out;
        // Status 0 together with a code in _XCOZ counts as a choice, while the default outcome
        // used in the earlier test counts as cancelled.
        out.status = 0;
        out.results["_XCOZ"] = Value(std::string("00201010002"));
        return out;
    });
    dlg.PBSYM();
    ASSERT_TRUE(dlg.symbol());
    EXPECT_EQ(text(dlg, "SLEDESCR"), "Lichtband");
    EXPECT_TRUE(dlg.get<gui::Button>("PBCADPREVIEW").isEnabled());
    EXPECT_TRUE(dlg.get<gui::Button>("PBOK").isEnabled());
}

TEST_F(FireDetectorDialogTest, NoDrawingSettingsIsNotShown) {
    dm_.CLOSEDOCS();
    ASSERT_TRUE(dm_.OPENDOC(drawing("OG01")));
    request("CALL_INITIAL", 2.5, 8);
    // The answer is queued before construction because the dialog gives up inside its constructor.
    gt::queueAnswer(gui::IDOK);
    VDSBDIALOG dlg(nullptr, true);
    EXPECT_EQ(dlg._XSIRC, -1);
}

TEST_F(FireDetectorDialogTest, StoredDetectorOutsideTheListSelectsTheFirst) {
    for (const char* stored : {"0", "5", "3"}) {
        SCOPED_TRACE(stored);
        store("VDSB_MELDER", Value(std::string(stored)));
        request("CALL_INITIAL", 2.5, 8);
        VDSBDIALOG dlg(nullptr, true);
        // The stored numbers 0 and 5 lie outside the list and fall back to item 1, while 3 is
        // kept. Item numbers start at 1.
        EXPECT_EQ(dlg.get<gui::ComboBox>("LBMELDER").currentItemNo(), std::string(stored) == "3" ? 3 : 1);
    }
}

}  // namespace
}  // namespace tamo::building
