// The type tab of the object property dialog, opened by the CAD side
// (cadsim on a private bus) through service 708: what one entry's objects
// carry never shows on, or goes to, the objects of the next entry.
#include <filesystem>
#include <fstream>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/tamocadole.h"
#include "objects/dialogs/oxprop.h"
#include "objects/oxidocmanager.h"
#include "objects/proplinks.h"
#include "platform/profile/profile.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsymswap.h"
#include "symbols/symproptabs.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/programcad.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::symbols {
namespace {

namespace stdfs = std::filesystem;
namespace gt = gui::test;
using objects::OXI;
using objects::OXPROPDIALOG;

const std::string kLamp = "00201010001";     // Deckenleuchte, types 001001 (AB) and 001002 (EB)
const std::string kPendant = "00201010004";  // same group

class TypeTab : public testsupport::InstalledProgramCadTest {
protected:
    void SetUp() override {
        // A fatal failure inside a helper ends that helper and not SetUp; the wrapper stops here
        // instead of building on a half installed program.
        ASSERT_NO_FATAL_FAILURE(install("typetab", {"data/SYMLIBS"}));
        settings_.master = (dir_ / "data/METADATA").string();
        settings_.symbols = (dir_ / "data/SYMLIBS").string();
        // Hands out a pointer to a member of this fixture, which TearDown takes back before the
        // member is gone.
        setSymbolSettings(&settings_);
        // Borrows the library fixture's two build helpers: the using lines make them public, and
        // the empty TestBody makes the class one that can be created. Its own SetUp does not run,
        // so the files go just where this test says.
        struct Builder : testing::LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildLibrary;
            using LibraryTest::buildTrees;
        } builder;
        builder.buildLibrary(settings_.master);
        // Row 0010020101 is the group 0020101 of both symbols behind the tree's prefix 001. Its
        // last field is replaced by one layer reference and two type references, 001001 and 001002
        // behind the prefix 003.
        auto rows = testing::fixtureRows("oxslgr.tsv");
        for (auto& r : rows)
            if (r[0] == "0010020101") r[4] = "002001001\r\n003001001\r\n003001002\r\n";
        builder.buildTrees(settings_.master + "/OXSLGR.DBF", rows);
        // The note keeps no default: what an object does not carry is empty.
        const stdfs::path fixtures = stdfs::path(TAMO_SOURCE_DIR) / "objects/tests/fixtures/proptabs";
        std::string udas = testsupport::readAll(fixtures / "UDA.INI");
        const std::string noteLine = "Att3AllowEmpty=1\n";
        // Without this check a changed fixture would make replace throw on npos; here it fails
        // with a plain message.
        ASSERT_NE(udas.find(noteLine), std::string::npos);
        udas.replace(udas.find(noteLine), noteLine.size(), noteLine + "Att3NoDefault=1\n");
        // The definition files are laid down under their plain name and under the name with the
        // release suffix, so whichever of the two is read carries the contents this test needs.
        const std::string suffix = app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING());
        for (const std::string& name : {std::string("UDA.INI"), "UDA.INI" + suffix})
            testsupport::writeAll(stdfs::path(settings_.master) / name, udas);
        for (const std::string& name : {std::string("OXCM.INI"), "OXCM.INI" + suffix})
            stdfs::copy_file(fixtures / "OXCM.INI", stdfs::path(settings_.master) / name,
                             stdfs::copy_options::overwrite_existing);
        ASSERT_NO_FATAL_FAILURE(startCad({.windowKnown = true}));
        objects::installPropertyDialogs();
        installSymbolPropertyPages();
        installDocumentSymbolLibrary();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        // The global pointer does not own the manager; docs_ does. The library is made current
        // before the document is opened.
        objects::installDocManager(docs_.get());
        ASSERT_TRUE(docs_->SETCURRENTSYMLIBOZ("002"));
        ASSERT_TRUE(docs_->OPENDOC((dir_ / "proj/EG01").string()));
    }
    void TearDown() override {
        // Taken back before the manager is destroyed, so that the global pointer does not outlast
        // the object it points to.
        objects::installDocManager(nullptr);
        docs_.reset();
        objects::setSymbolLibraryFactory(nullptr);
        objects::setVisFolderSource(nullptr);
        objects::resetPropLinks();
        for (const char* name : {"OXSLPICKDIALOG", "PANELLINKDIALOG", "OSYSTEMDIALOG"})
            app::unregisterLaterDialog(name);
        setSymbolSettings(nullptr);
        uninstall();
    }

    // An attribute's value in the answer file's object of that handle ("<none>" without it).
    static std::string writtenAttribute(const std::string& handle, const std::string& name) {
        const auto objects = cadsim::CadSim::readObjects("OXICAD.IPC");
        if (!objects) return "<no answer>";
        for (const auto& o : *objects) {
            // The handle may come anywhere among the pairs, so the value is collected first and
            // the object judged once all its pairs are read.
            bool mine = false;
            std::string value = "<none>";
            for (std::size_t i = 0; i < o.size(); ++i) {
                if (o[i].first == 2) mine = o[i].second == handle;
                // An attribute takes two neighbouring entries, its name under an odd code from
                // 3001 and its value in the entry behind: 3003 NOTE, then 3004 with the text. The
                // length check covers a name that ends the object. If a name occurs twice, the
                // later value counts.
                if (o[i].first >= 3001 && o[i].first < 4500 && o[i].first % 2 == 1 && o[i].second == name &&
                    i + 1 < o.size())
                    value = o[i + 1].second;
            }
            if (mine) return value;
        }
        return "<no object>";
    }

    testing::FakeSettings settings_;
    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
};

TEST_F(TypeTab, NextEntryDoesNotTakeTheValuesOfTheOneBefore) {
    // A1 carries type, set and note; A5 has its symbol number and nothing more. A note that turns
    // up on A5 can therefore only have come from A1.
    const std::vector<cadsim::ObjectProperties> objects = {
        {{1, std::string(OXI::KOBJECTTYPESYM)},
         {2, "A1"},
         {3, kLamp},
         {4, "001001"},
         {3001, "INT_UDASET"},
         {3002, "Lighting"},
         {3003, "NOTE"},
         {3004, "a\\nb"}},
        {{1, std::string(OXI::KOBJECTTYPESYM)}, {2, "A5"}, {3, kPendant}}};
    ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", {"001"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
    // The checks sit in a handler that runs when the dialog opens. If it never opened they would
    // be skipped in silence, so this flag is tested afterwards.
    bool seen = false;
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        seen = true;
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        auto& tab = dynamic_cast<OXPROPTABTYPEDIALOG&>(*d.tab());
        auto& atts = tab.get<gui::ListView>("LVATTS");
        // Looks the row up afresh by its shown name on each call, since the list may be filled
        // anew when the entry changes. Rows count from 1, so 0 means not found.
        const auto noteRow = [&] {
            for (int no = 1; no <= atts.itemCount(); ++no)
                if (atts.text(no, "ATTRIB_NAME") == "Notiz") return no;
            return 0;
        };
        ASSERT_NE(noteRow(), 0);
        EXPECT_EQ(atts.text(noteRow(), "ATTRIB_VALUE"), "a\\nb");
        // The pendant: the set shown before stays chosen, the note is its own, empty.
        d.LVSYM.setCurrentItemNo(2);
        // Reports the newly current entry to the dialog as a mouse click would, which brings the
        // tab to the second object.
        d.LVSYM.notify(gui::Event::MouseDown);
        EXPECT_EQ(tab.get<gui::ComboBox>("LBSETS").currentText(), "Lighting");
        ASSERT_NE(noteRow(), 0);
        // An empty value shows as "-". No default fills it, because SetUp added Att3NoDefault to
        // the note's definition.
        EXPECT_EQ(atts.text(noteRow(), "ATTRIB_VALUE"), "-");
        d.press("PBOK");
    });
    // Request and object files must be written and the handler registered by now: the dialog opens
    // and is closed again while this call waits.
    ASSERT_TRUE(sim_->serviceAndWait(708, 10000));
    EXPECT_TRUE(seen);
    EXPECT_EQ(writtenAttribute("A1", "NOTE"), "a\\nb");
    // The text shown for an empty value is the list's affair; what counts here is that A1's note
    // is not written to A5.
    EXPECT_NE(writtenAttribute("A5", "NOTE"), "a\\nb");
}

// In a managed workspace the tab shows without a word and offers no changes to the structure.
TEST_F(TypeTab, ManagedWorkspaceDisablesTheStructureQuietly) {
    app::OXDSETUP ws((dir_ / "ws.ini").string());
    ws._XLACTIVE = true;
    app::setWorkspaceSetup(&ws);
    const std::vector<cadsim::ObjectProperties> objects = {
        {{1, std::string(OXI::KOBJECTTYPESYM)}, {2, "A1"}, {3, kLamp}, {4, "001001"}}};
    ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", {"001"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
    bool seen = false;
    // Starts at a value that fails the final check, so a dialog that never opened cannot pass for
    // one without boxes.
    std::size_t boxes = 99;
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        seen = true;
        // Counted on entry, before the test presses anything, so it covers the boxes shown while
        // dialog and tab were opening.
        boxes = gt::shownBoxes().size();
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        auto& tab = dynamic_cast<OXPROPTABTYPEDIALOG&>(*d.tab());
        EXPECT_FALSE(tab.control("PBSTRUCT")->isEnabled());
        EXPECT_FALSE(tab.control("PBADD")->isEnabled());
        d.press("PBCANCEL");
    });
    // The result is kept and checked after the workspace is taken back. An ASSERT around the call
    // itself would leave the test on failure with the global pointer still on the local ws.
    const bool served = sim_->serviceAndWait(708, 10000);
    app::setWorkspaceSetup(nullptr);
    ASSERT_TRUE(served);
    EXPECT_TRUE(seen);
    EXPECT_EQ(boxes, 0u);
}

// A value typed on the tab goes out with the object of its entry.
TEST_F(TypeTab, ValueTypedOnTheTabIsWrittenToItsObject) {
    const std::vector<cadsim::ObjectProperties> objects = {{{1, std::string(OXI::KOBJECTTYPESYM)},
                                                            {2, "A1"},
                                                            {3, kLamp},
                                                            {4, "001001"},
                                                            {3001, "INT_UDASET"},
                                                            {3002, "Lighting"},
                                                            {3003, "NOTE"},
                                                            {3004, "alt"}}};
    ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", {"001"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        auto& tab = dynamic_cast<OXPROPTABTYPEDIALOG&>(*d.tab());
        auto& atts = tab.get<app::OXLV>("LVATTS");
        int note = 0;
        for (int no = 1; no <= atts.itemCount(); ++no)
            if (atts.text(no, "ATTRIB_NAME") == "Notiz") note = no;
        ASSERT_NE(note, 0);
        // The order matters: the row is made current, its attribute is taken over as the selected
        // one, and then the input field that fits its kind is brought up.
        atts.CURRENTITEMNO(note);
        tab.SETSELECTEDATT();
        tab.SETINPUTMODE();
        ASSERT_TRUE(tab.control("MLEVALUE")->isVisible());  // the note is a memo
        tab.get<gui::Edit>("MLEVALUE").setText("neu");
        // PBSAVE brings the typed text into the list; the answer file gets it when PBOK closes the
        // dialog.
        tab.press("PBSAVE");
        // a memo value ends with its line break
        EXPECT_EQ(atts.text(note, "ATTRIB_VALUE"), "neu\\n");
        d.press("PBOK");
    });
    ASSERT_TRUE(sim_->serviceAndWait(708, 10000));
    EXPECT_EQ(writtenAttribute("A1", "NOTE"), "neu\\n");
}

// Saving the tab checks every value, not only the one typed: a count the
// CAD side brought out of its range keeps the tab open on that row.
TEST_F(TypeTab, SaveStopsAtAValueOutOfItsRange) {
    const std::vector<cadsim::ObjectProperties> objects = {{{1, std::string(OXI::KOBJECTTYPESYM)},
                                                            {2, "A1"},
                                                            {3, kLamp},
                                                            {4, "001001"},
                                                            {3001, "INT_UDASET"},
                                                            {3002, "Lighting"},
                                                            {3003, "COUNT"},
                                                            {3004, "500"}}};
    ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", {"001"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
    // The starting values all fail the checks at the end: saved is true, and current differs from
    // countRow, so a handler that never ran is noticed.
    bool saved = true;
    int countRow = 0, current = -1;
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        auto& tab = dynamic_cast<OXPROPTABTYPEDIALOG&>(*d.tab());
        auto& atts = tab.get<app::OXLV>("LVATTS");
        for (int no = 1; no <= atts.itemCount(); ++no)
            if (atts.text(no, "ATTRIB_NAME") == "Anzahl") countRow = no;
        // Editing begins on the first row and the value there is left alone. Ending on the count's
        // row then shows that the save itself went to the value 500.
        atts.CURRENTITEMNO(1);
        tab.SETSELECTEDATT();
        tab.SETINPUTMODE();
        // Called directly, not pressed, because the test needs its answer.
        saved = tab.PBSAVE();
        current = atts.currentItemNo();
        d.press("PBCANCEL");
    });
    ASSERT_TRUE(sim_->serviceAndWait(708, 10000));
    EXPECT_FALSE(saved);
    ASSERT_NE(countRow, 0);
    EXPECT_EQ(current, countRow);
}

}  // namespace
}  // namespace tamo::symbols
