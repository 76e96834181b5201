// The room manager's opening on a building table whose index is missing: the
// index is built; where it cannot be (a full disk, an I/O error) the box names
// the file and why, the tables stay as they were, and an opening with room
// shows the rooms.
#include "building/roommanager.h"

#include <cerrno>
#include <utility>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/oysetup.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "objects/tests/docman_fixture.h"
#include "platform/fs/fault.h"
#include "testsupport/faultloop.h"

namespace tamo::building {
namespace {

using namespace docman_test;
namespace gt = tamo::gui::test;

class RoomManagerTest : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        app::setUserPrefDirectory(dir_.string());
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The settings of this run stay in its own folder.
        app::setIniDirectory(dir_.string());
        setup_->SETUP();
        app::setAppObject(setup_.get());
        makeBuildingTable();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        objects::OXIOBJECT settings;
        settings.SETUPOBJECT(objects::OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(objects::OXI::KPROPSETTINGSOB3LINKOZ, "01");
        settings.SETPROPVALUE(objects::OXI::KPROPSETTINGSOB3AUTO, "1");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
        sfs::remove(index());
        dm_.RESETESOBS();
    }
    void TearDown() override {
        fs::clearFault();
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldPrefs_);
        DocManTest::TearDown();
    }
    std::string index() const { return project() + "/OXOBSIX1.NTX"; }
    static std::vector<std::string> shown(BMDIALOG& d) {
        std::vector<std::string> out;
        for (const char* oz : {"01", "0101", "010101", "010102"})
            if (d.tv().hasItem(oz)) out.push_back(oz);
        return out;
    }

    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_, oldPrefs_;
};

const std::vector<std::string> kRooms = {"01", "0101", "010101", "010102"};

TEST_F(RoomManagerTest, AMissingIndexIsBuilt) {
    BMDIALOG d(nullptr, false);
    EXPECT_NE(d._XSIRC, -1);
    EXPECT_EQ(shown(d), kRooms);
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_GT(sfs::file_size(index()), 0u);
}

// Every button says what it does when the pointer rests on it.
TEST_F(RoomManagerTest, EveryButtonHasItsTooltip) {
    BMDIALOG d(nullptr, false);
    const std::pair<const char*, const char*> tips[] = {
        {"PBCADREGION", "Raumpolygon in CAD Punkt punktweise erfassen"},
        {"PBSTRUCT", "Gebäudestruktur anlegen, editieren"},
        {"PBVIS", "Raumpolygon in CAD anzeigen"},
        {"PBDEL", "Raumpolygon für selektierten Raum löschen"},
        {"PBCLOSE", "Dialog schliessen"},
    };
    for (const auto& [name, tip] : tips) {
        EXPECT_FALSE(d.control(name)->tooltip().empty()) << name;
        EXPECT_EQ(d.control(name)->tooltip(), app::_T(tip)) << name;
    }
}

// Each call of the build failing in turn: no room manager with an empty tree,
// a box naming the file and why, the tables as they were (the index still
// missing, none of 0 bytes), and the next opening with room shows the rooms.
TEST_F(RoomManagerTest, AnIndexThatCannotBeBuiltIsSaidWithTheTablesAsTheyWere) {
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(project(), error, onwards, [&] {
            gt::reset();
            gt::setFailureHandler([](const std::string&) {});
            gt::queueAnswer(gui::IDOK);
            // As the first opening after the project's: the tree is read.
            dm_.RESETESOBS();
            BMDIALOG d(nullptr, false);
            const bool opened = d._XSIRC != -1;
            const std::string box = testsupport::boxesSince(0);
            // Either the rooms or no dialog, never an empty tree.
            EXPECT_EQ(shown(d), opened ? kRooms : std::vector<std::string>{}) << box;
            EXPECT_EQ(opened, box.empty()) << box;
            return testsupport::RunAnswer{opened, box};
        });
        testsupport::printFaultLoop("room manager's index", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 1);
        EXPECT_EQ(counts.mixed, 0);
        EXPECT_EQ(counts.empty, 0);
        EXPECT_EQ(counts.successes, 0);
        EXPECT_EQ(counts.unnamed, 0);
    }
}

TEST_F(RoomManagerTest, TheBoxNamesTheIndexAndTheFullDisk) {
    fs::failCalls(ENOSPC, 1, -1);
    // An earlier step read the tree on the full disk and said nothing: the
    // room manager reads it anew and says why.
    ASSERT_NE(dm_.GETESOBS(), nullptr);
    EXPECT_EQ(dm_.GETESOBS()->_XSIRC, -1);
    gt::queueAnswer(gui::IDOK);
    {
        BMDIALOG d(nullptr, false);
        EXPECT_EQ(d._XSIRC, -1);
    }
    fs::clearFault();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text,
              "Kann Datei " + index() + " nicht erzeugen.\r\n" + app::writeFailureReason(ENOSPC));
    EXPECT_FALSE(sfs::exists(index()));
    // Nor is the failed tree kept for the other steps.
    ASSERT_NE(dm_.GETESOBS(), nullptr);
    EXPECT_EQ(dm_.GETESOBS()->_XSIRC, 0);
    dm_.RESETESOBS();
    // With room again the rooms show: the failed tree was not kept.
    BMDIALOG d(nullptr, false);
    EXPECT_EQ(shown(d), kRooms);
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

}  // namespace
}  // namespace tamo::building
