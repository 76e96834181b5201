// The drawing chooser beside the project navigator for copying a drawing
// from another project: the current project's drawings of the group, the
// root emptying the list, the order of the identifiers, closing through
// either close box, the row handed back, and another project's drawing
// list left exactly as it was.
#include "drawings/customer/pncopydwg.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/strings.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

namespace {

namespace cfs = std::filesystem;
namespace gui = tamo::gui;
using tamo::drawings::PNCOPYDWGCHILDDIALOG;
using tamo::drawings::PNCOPYDWGDIALOG;

// One record for fill(). The trailing defaults keep the lists short: {"IN", 1} alone gives an
// empty INHALT, IST 1, VON 1 and a drawing file on disk.
struct CopyDwgRow {
    std::string art;
    int nr = 0;
    std::string inhalt{};
    int ist = 1;
    int von = 1;
    bool withFile = true;
};

// Drives the navigator and its drawing list without a user: a test seeds records with fill(),
// builds the pair with open(), then presses buttons or calls click() and reads the list through
// nav->child().
class CopyDwgChooser : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // fill() opens PLAN_LIS.DBF and does not create it, so the list has to be in place before
        // a test body runs.
        ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(project.string()));
    }
    void TearDown() override {
        // Left alone, the dialogs would live until the fixture is destroyed, after the base has
        // already torn down its environment.
        nav.reset();
        TenderEnv::TearDown();
    }
    // Takes the folder as a parameter so that it can seed another project too. A failed ASSERT
    // leaves just this helper, not the test that called it.
    static void fill(const cfs::path& dir, const std::vector<CopyDwgRow>& rs) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open((dir / "PLAN_LIS.DBF").string(), tamo::dbf::Share::Exclusive));
        for (const auto& r : rs) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", r.art));
            EXPECT_TRUE(t.putNumber("NR", r.nr));
            EXPECT_TRUE(t.putString("INHALT", r.inhalt));
            EXPECT_TRUE(t.putNumber("IST", r.ist));
            EXPECT_TRUE(t.putNumber("VON", r.von));
            EXPECT_TRUE(t.commit());
            // A record {"IN", 2} gets IN-0002.DWG beside the table. With withFile false the record
            // stands without its file, and the chooser is expected to leave it out.
            if (r.withFile)
                std::ofstream(dir / (r.art + "-" + tamo::common::LEAD0(r.nr, 4) + ".DWG"), std::ios::binary)
                    << "AC1015";
        }
    }
    // Both folders go in with a closing slash, the form click() needs as well. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    PNCOPYDWGCHILDDIALOG& open(int group = 1) {
        nav = std::make_unique<PNCOPYDWGDIALOG>(nullptr, projects.string() + "/", project.string() + "/", group);
        nav->POSTINIT();
        EXPECT_NE(nav->child(), nullptr);
        return *nav->child();
    }
    gui::ListBox& list() { return nav->child()->get<gui::ListBox>("LBDWG"); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (int i = 1; i <= list().itemCount(); ++i) out.push_back(list().itemText(i));
        return out;
    }
    bool okEnabled() { return nav->child()->control("PBOK")->isEnabled(); }
    // Selects the tree entry and then calls the handler directly, so that the list is refilled
    // before the next check.
    void click(const std::string& item) {
        nav->ODCTVDIR.selectItem(item);
        nav->TREEVIEWSELECTIONCHANGED(item);
    }
    static std::string bytes(const cfs::path& p) { return tamo::testsupport::readAll(p); }

    std::unique_ptr<PNCOPYDWGDIALOG> nav;
};

}  // namespace

TEST_F(CopyDwgChooser, OpensOnTheCurrentProjectInIdentifierOrderAndTheRootEmptiesIt) {
    // Of the four records two survive: 3P belongs to another group and IN 3 has no file. IN 10 is
    // stored before IN 2, so a list in record order would fail.
    fill(project, {{"IN", 10, "Dach"}, {"IN", 2, "Erdgeschoss"}, {"3P", 1, "Verteiler"}, {"IN", 3, "", 1, 1, false}});
    PNCOPYDWGCHILDDIALOG& c = open();
    EXPECT_FALSE(nav->control("OCCPBOK")->isVisible());
    EXPECT_FALSE(nav->control("OCCPBCANCEL")->isVisible());
    EXPECT_EQ(texts(), (std::vector<std::string>{"IN-0002\tIN-0002.DWG <Erdgeschoss>", "IN-0010\tIN-0010.DWG <Dach>"}));
    EXPECT_EQ(list().currentItemNo(), 1);
    EXPECT_TRUE(okEnabled());
    {
        // The navigator with the drawing list to its right, as on screen.
        const QPixmap left = nav->window()->grab();
        const QPixmap right = c.window()->grab();
        // As wide as both windows together and as high as the taller one; the white fill covers
        // the strip beside the shorter window.
        QPixmap both(left.width() + right.width(), std::max(left.height(), right.height()));
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(left.width(), 0, right);
        // Painting has to end before the pixmap is saved, and the painter would otherwise stay
        // active to the end of the block.
        painter.end();
        const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
        QDir().mkpath(dir);
        both.save(dir + "/PNCOPYDWGCHILDWIN.png");
    }
    // The root is no project: the list and OK go dead while Abbruch stays usable, and going back
    // to the project must bring both entries back.
    click(projects.string() + "/");
    EXPECT_EQ(list().itemCount(), 0);
    EXPECT_FALSE(okEnabled());
    EXPECT_FALSE(list().isEnabled());
    EXPECT_TRUE(c.control("PBCANCEL")->isEnabled());
    click(project.string() + "/");
    EXPECT_EQ(list().itemCount(), 2);
    EXPECT_TRUE(okEnabled());
}

TEST_F(CopyDwgChooser, AGroupWithoutDrawingsGivesAnEmptyDisabledList) {
    // IN drawings show up under group 1, so group 2 finds nothing although the table holds a
    // record and its file exists.
    fill(project, {{"IN", 1}});
    open(2);
    EXPECT_EQ(list().itemCount(), 0);
    EXPECT_FALSE(okEnabled());
}

TEST_F(CopyDwgChooser, TheLastGroupListsItsDrawings) {
    fill(project, {{"IN", 1, "Keller"}, {"SO", 7, "Sonder"}});
    open(4);
    EXPECT_EQ(texts(), (std::vector<std::string>{"SO-0007\tSO-0007.DWG <Sonder>"}));
    EXPECT_TRUE(okEnabled());
}

TEST_F(CopyDwgChooser, OkHandsBackTheRowAndTheProjectFolder) {
    // IST 2 and VON 3 differ from each other and from the default 1, so swapped or unread columns
    // would show in row[7] and row[8].
    fill(project, {{"IN", 2, "Erdgeschoss", 2, 3}, {"IN", 4, "OG"}});
    PNCOPYDWGCHILDDIALOG& c = open();
    list().setCurrentItemNo(1);
    c.PBOK();
    EXPECT_TRUE(c.isEnded());
    ASSERT_TRUE(nav->isEnded());
    EXPECT_EQ(nav->_XSIRC, 0);
    // open() passed the folder with a closing slash; it comes back without one.
    EXPECT_EQ(nav->_XCDOCPATH, project.string());
    const auto& row = nav->chosenRow();
    ASSERT_EQ(row.size(), 10u);
    EXPECT_EQ(row[1].textOr(), "IN-0002");
    EXPECT_EQ(row[2].textOr(), "IN-0002.DWG <Erdgeschoss>");
    EXPECT_EQ(row[7].numberOr(0), 2);
    EXPECT_EQ(row[8].numberOr(0), 3);
}

TEST_F(CopyDwgChooser, OnlyTheDrawingListsButtonsOrCloseBoxEndIt) {
    fill(project, {{"IN", 1}});
    PNCOPYDWGCHILDDIALOG& c = open();
    // The navigator's own close box does nothing.
    nav->cancelRequested();
    EXPECT_FALSE(nav->isEnded());
    // The drawing list's close box ends both as Abbruch.
    c.cancelRequested();
    EXPECT_TRUE(c.isEnded());
    EXPECT_TRUE(nav->isEnded());
    // Result 2 tells closing from OK, which gives 0, and the row stays empty so that a caller
    // cannot copy by mistake.
    EXPECT_EQ(nav->_XSIRC, 2);
    EXPECT_TRUE(nav->chosenRow().empty());
}

TEST_F(CopyDwgChooser, AnotherProjectsDrawingListIsOnlyRead) {
    const cfs::path other = projects / "4712";
    cfs::create_directories(other);
    {
        tamo::dbf::Table t;
        // Built by hand with few columns instead of through CHECK_PLAN_LIS, so a chooser that
        // brought the table's structure up to date would change the bytes compared below.
        ASSERT_TRUE(t.create((other / "PLAN_LIS.DBF").string(),
                             {{"ART", 'C', 2},
                              {"NR", 'N', 4},
                              {"INHALT", 'C', 60},
                              {"ERST_DATUM", 'D', 8},
                              {"IST", 'N', 3},
                              {"VON", 'N', 3}},
                             tamo::dbf::Share::Exclusive));
    }
    fill(other, {{"IN", 1, "da"}, {"IN", 2, "fehlt", 1, 1, false}, {"IN", 3, "auch da"}});
    // Taken after fill() and before the navigator exists, so that a write by the chooser is the
    // one thing that can make a difference.
    const std::string before = bytes(other / "PLAN_LIS.DBF");
    open();
    click(other.string() + "/");
    EXPECT_EQ(texts(), (std::vector<std::string>{"IN-0001\tIN-0001.DWG <da>", "IN-0003\tIN-0003.DWG <auch da>"}));
    EXPECT_EQ(bytes(other / "PLAN_LIS.DBF"), before);
    EXPECT_FALSE(cfs::exists(other / "PLAN_LIS.DBT"));
}
