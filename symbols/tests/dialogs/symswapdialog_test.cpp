// "Symbol ersetzen" through the CAD side's service 766: the stored choices,
// the source symbol's data copied onto the other objects, and the answer.
#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "symbols/dialogs/symswapdialog.h"
#include "symbols/tests/placefixture.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::symbols::testing {
namespace {

using objects::OXI;

// Every object carries the same symbol number. Objects differ only in their handle and in one
// tagged value, so a test can tell whose value ended up on which object.
cadsim::ObjectProperties symSwapObject(const std::string& handle, int tag, const std::string& value) {
    return {{OXI::KPROPOBJECTTYPE, std::string(OXI::KOBJECTTYPESYM)},
            {OXI::KPROPCADHANDLE, handle},
            {OXI::KPROPSYMOZ, "00201010001"},
            {tag, value}};
}

// A test writes its objects to OXIDB.IPC, drives the dialog inside the callback given to swap()
// and then looks for the result in two places: OXICAD.IPC through handedBack() and the drawing's
// own database through storedObjects(). The symbol library is built for each test. The drawing is
// not, because a test that needs the store to fail must run without one.
class SymSwapDialogFixture : public PlaceDialogFixture {
protected:
    void SetUp() override {
        PlaceDialogFixture::SetUp();
        library();
    }
    // The current drawing in a project with its building tree.
    void swapDrawing() {
        drawing();
        // No Builder object is created. buildTrees is called through the class name, and the using
        // declaration is what makes it reachable from here.
        struct Builder : LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildTrees;
        };
        Builder::buildTrees(project() + "/OXOBS.DBF", {{"00101", "Haus", "", "", ""}});
    }
    // The answer of service 766; `work` handles the dialog.
    cadsim::Exchange swap(const std::function<void(gui::Dialog&)>& work) {
        return open("OXSYMSWAPDIALOG", 766, {}, work);
    }
    // Handle and the value of a tag of every object the CAD side got back.
    static std::map<std::string, std::string> handedBack(int tag) {
        std::map<std::string, std::string> out;
        const auto objects = cadsim::CadSim::readObjects("OXICAD.IPC");
        EXPECT_TRUE(objects.has_value());
        if (!objects) return out;
        for (const auto& o : *objects) {
            // Both strings start empty for each object, so an object without the tag is entered
            // with "" and not left out. A missing property and an empty one therefore look the
            // same to the tests.
            std::string handle, value;
            for (const auto& [id, v] : o) {
                if (id == OXI::KPROPCADHANDLE) handle = v;
                if (id == tag) value = v;
            }
            out[handle] = value;
        }
        return out;
    }
    // Handle and the value of a tag of every object in the drawing's database.
    std::map<std::string, std::string> storedObjects(int tag) {
        std::map<std::string, std::string> out;
        EXPECT_TRUE(docs_->_XODOC);
        if (!docs_->_XODOC) return out;
        docs_->_XODOC->ITERATEDB(
            [&](objects::OXIOBJECT& o) {
                // Returning false lets the iteration go on: the tests find two handles here, which
                // a stop after the first object would prevent. Objects of other types are skipped.
                if (o._XCTYPE == OXI::KOBJECTTYPESYM) out[o.GETPROPVALUE(OXI::KPROPCADHANDLE)] = o.GETPROPVALUE(tag);
                return false;
            },
            true, true);
        return out;
    }
    void screenshot(gui::Dialog& d) {
        const std::filesystem::path dir = std::filesystem::path(TAMO_BINARY_DIR) / "screenshots" / "symbols";
        std::filesystem::create_directories(dir);
        d.show();
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), (dir / "oxsymswap.png").string()));
    }
};

TEST_F(SymSwapDialogFixture, ChoicesAreStoredAndShownAgain) {
    swapDrawing();
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {symSwapObject("H1", 3001, "A")}));
    auto a = swap([&](gui::Dialog& d) {
        EXPECT_EQ(d.caption(), "Symbol ersetzen");
        // With nothing stored yet, both boxes come up ticked.
        EXPECT_TRUE(isChecked(d, "CBKEEPROTATION"));
        EXPECT_TRUE(isChecked(d, "CBERASE"));
        screenshot(d);
        click(d, "CBERASE");
        d.press("PBOK");
    });
    EXPECT_EQ(shown_, 1);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_EQ(a.status, "JOB");
    // The first parameter is the rotation choice and the second the erase choice. Only CBERASE was
    // clicked off, hence "1" and "0", the same values the two settings hold afterwards.
    EXPECT_EQ(a.parameters, (Strings{"1", "0"}));
    EXPECT_EQ(stored(kSymSwapKeepRotationKey), "1");
    EXPECT_EQ(stored(kSymSwapEraseKey), "0");

    // Cancel leaves the stored choices even after a change.
    a = swap([&](gui::Dialog& d) {
        // The second opening starts from what the first OK stored, so only the erase box is off.
        // Clicking both boxes makes each differ from its setting before Cancel.
        EXPECT_TRUE(isChecked(d, "CBKEEPROTATION"));
        EXPECT_FALSE(isChecked(d, "CBERASE"));
        click(d, "CBKEEPROTATION");
        click(d, "CBERASE");
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
    EXPECT_EQ(stored(kSymSwapKeepRotationKey), "1");
    EXPECT_EQ(stored(kSymSwapEraseKey), "0");
}

TEST_F(SymSwapDialogFixture, OthersTakeTheSourceSymbolsData) {
    swapDrawing();
    // The last object is the source. H3 gives its 3001 value to H1 and H2, whose own 3002 value
    // does not survive, and H3 itself appears neither in the answer nor in the drawing.
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC",
        {symSwapObject("H1", 3002, "eigen"), symSwapObject("H2", 3002, "eigen"), symSwapObject("H3", 3001, "ROT")}));
    const auto a = swap([](gui::Dialog& d) { d.press("PBOK"); });
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, (Strings{"1", "1"}));
    using Values = std::map<std::string, std::string>;
    EXPECT_EQ(handedBack(3001), (Values{{"H1", "ROT"}, {"H2", "ROT"}}));
    EXPECT_EQ(handedBack(3002), (Values{{"H1", ""}, {"H2", ""}}));
    EXPECT_EQ(storedObjects(3001), (Values{{"H1", "ROT"}, {"H2", "ROT"}}));
}

TEST_F(SymSwapDialogFixture, ASourceAloneOrNoObject) {
    struct Case {
        const char* name;
        std::vector<cadsim::ObjectProperties> objects;
        const char* status;
        Strings parameters;
    } cases[] = {
        {"source only", {symSwapObject("H3", 3001, "ROT")}, "JOB", {"0", "1"}},
        // Without a source symbol there is nothing to swap.
        {"no object", {}, "CANCEL", {}},
    };
    swapDrawing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover object is put into the answer file first. Finding the file empty afterwards
        // then proves that the service rewrote it, even when it answers CANCEL.
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXICAD.IPC", {symSwapObject("OLD", 3001, "x")}));
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", c.objects));
        const auto a = swap([](gui::Dialog& d) {
            // The first round stores "0", so a dialog opened later starts unticked. An
            // unconditional click would tick the box again and spoil the check of the stored key.
            if (isChecked(d, "CBKEEPROTATION")) click(d, "CBKEEPROTATION");
            d.press("PBOK");
        });
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.parameters, c.parameters);
        EXPECT_TRUE(handedBack(3001).empty());
        EXPECT_TRUE(storedObjects(3001).empty());
        EXPECT_EQ(stored(kSymSwapKeepRotationKey), "0");
    }
}

TEST_F(SymSwapDialogFixture, AFailedStoreIsNotAnswered) {
    // No drawing is open: the objects cannot be stored.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC",
                                             {symSwapObject("H1", 3002, "eigen"), symSwapObject("H3", 3001, "ROT")}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXICAD.IPC", {symSwapObject("OLD", 3001, "x")}));
    // The message box opens while PBOK is being pressed, so its answer has to be queued
    // beforehand.
    gui::test::queueAnswer(gui::IDOK);
    const auto a = swap([](gui::Dialog& d) {
        d.press("PBOK");
        // OK leaves the dialog open after the failed store, which is why the callback must still
        // cancel it to let the service finish.
        EXPECT_FALSE(static_cast<app::_OXBASEDIALOG&>(d).isGone());
        d.press("PBCANCEL");
    });
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("Die Daten konnten nicht gespeichert werden"), std::string::npos);
    EXPECT_EQ(a.status, "CANCEL");
    // The leftover object is still there: when storing fails, the answer file is not touched.
    EXPECT_EQ(handedBack(3001), (std::map<std::string, std::string>{{"OLD", "x"}}));
}

}  // namespace
}  // namespace tamo::symbols::testing
