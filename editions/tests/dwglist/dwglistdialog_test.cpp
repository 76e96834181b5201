// The drawing-number list dialog headless over a register of two projects:
// the empty register, the refill triggers, the search across projects, the
// enabling of "-> &CAD", the messages of opening in CAD and the hand-over
// to the output dialog.
#include "editions/dwglist/dwglistdialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "common/date.h"
#include "common/resources.h"
#include "drawings/registers/oxzl.h"
#include "drawings/registers/zl.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "results/output/oxreportsdialog.h"
#include "results/tests/oxm_fixture.h"
#include "tender/model/kxprojektangaben.h"

using namespace tamo;
using namespace tamo::editions;
namespace dldrv = tamo::gui::test;

namespace {

// The tests write their numbers into the register first and build the dialog afterwards, because
// it lists the register as it is constructed. Later changes in the controls then either refill the
// list or leave it alone, and numbers, enabled and boxTexts read the outcome.
class DwgListDialogTest : public oxm_test::OxmEnv {
protected:
    void SetUp() override {
        // The installation points TEMP into its folder, which goes with it:
        // the tests after these get their own TEMP back.
        const char* t = std::getenv("TEMP");
        // An empty oldTemp_ could mean both unset and set to nothing, so the flag keeps the two
        // apart.
        hadTemp_ = t != nullptr;
        if (t) oldTemp_ = t;
        OxmEnv::SetUp();
    }
    void TearDown() override {
        // Registrations last beyond a test, and the one for the output dialog captures local
        // variables of its test. Both names are therefore removed here, whichever test registered
        // them.
        app::unregisterLaterDialog("OXREPORTSDIALOG");
        app::unregisterLaterDialog("DWGLISTDIALOG");
        OxmEnv::TearDown();
        if (hadTemp_)
            ::setenv("TEMP", oldTemp_.c_str(), 1);
        else
            ::unsetenv("TEMP");
    }
    bool hadTemp_ = false;
    std::string oldTemp_;
    // Saves a new number of a project; the file reference names the
    // drawing as the register keeps it.
    void save(const std::string& projectNr, const std::string& number, const std::string& fileRef,
              const std::string& status = "1") {
        // Opens the register for this one number and destroys it at the end, so that it is not
        // held open when the dialog comes to use it.
        drawings::OXZL reg(master.string());
        ASSERT_EQ(reg._XSIRC, 0);
        tender::KXPROJEKTANGABEN p;
        p._XCPROJEKTNUMMER = projectNr;
        p._XCPROJEKTBEZ = "Projekt " + projectNr;
        drawings::ZVDATA d;
        d.created = Date::fromYmd(2024, 4, 1);
        d.docType = "CAD";
        d.number = number;
        d.index = "A";
        d.indexDate = "02.04.24";
        d.indexBy = "mk";
        d.extNumber = "K-" + number;
        d.title = "Plan " + number;
        d.statusInt = status;
        // A usable reference has the form folder|drawing, for example /srv/4712|IN-0001.
        d.fileRef = fileRef;
        ASSERT_TRUE(reg.SAVEDATA(true, &p, d));
        reg.DESTROY();
    }
    // The references of project 4711 go wrong in three ways: empty, without a separator, and well
    // formed but naming IN-0009, which the project database lacks. The fourth number belongs to
    // another project and has status 2.
    void fill() {
        save("4711", "4711-IN-0001", "");
        save("4711", "4711-IN-0002", "kein Verweis");
        save("4711", "4711-IN-0003", (proj / "").string() + "|IN-0009");
        save("4712", "4712-IN-0001", "/srv/4712|IN-0001", "2");
    }
    static std::vector<std::string> numbers(const DWGLISTDIALOG& d) {
        std::vector<std::string> out;
        for (const auto& item : app::GETLVITEMS(d.get<app::OXLV>("LVDWG"))) out.push_back(item.text("ZL_INTERN"));
        return out;
    }
    static bool enabled(const DWGLISTDIALOG& d, const char* name) { return d.control(name)->isEnabled(); }
    // Clears the selection first, so exactly one row is selected, counting from 1. DISPATCHLVS
    // then lets the dialog update its buttons.
    static void pick(DWGLISTDIALOG& d, int row) {
        auto& lv = d.get<app::OXLV>("LVDWG");
        lv.deselectAll();
        (void)lv.selectItem(row);
        d.DISPATCHLVS("LVDWG");
    }
    // Holds all boxes shown so far in their order, so a comparison also finds a box that should
    // not have come.
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        for (const auto& b : dldrv::shownBoxes()) out.push_back(b.text);
        return out;
    }
};

TEST_F(DwgListDialogTest, NotShownWithoutReportDefinitions) {
    oxm_test::stdfs::remove(master / "OXREPS.DBF");
    // Queued ahead, because the question about the missing file comes up while the dialog is being
    // built.
    dldrv::queueAnswer(gui::IDNO);  // no retry
    installDrawingNumberListDialog();
    // An outcome with status -1 means that the dialog was registered and called but refused to
    // open; without a registration the ASSERT below would fail.
    const auto outcome = app::showLaterDialog("DWGLISTDIALOG", 0);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, -1);
    EXPECT_TRUE(dldrv::shownDialogs().empty());
}

TEST_F(DwgListDialogTest, EmptyRegisterTellsSoAndDisablesExcel) {
    // The box already appears in the constructor, so the answer has to be waiting.
    dldrv::queueAnswer(gui::IDOK);
    DWGLISTDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    ASSERT_FALSE(dldrv::shownBoxes().empty());
    EXPECT_EQ(dldrv::shownBoxes().back().text, "In der Zeichnungsdatenbank befinden sich z.Z. keine Einträge.");
    EXPECT_TRUE(dldrv::shownBoxes().back().caption.ends_with(" Info"));
    EXPECT_FALSE(enabled(d, "PBEXCEL"));
    EXPECT_EQ(d.get<app::OXLV>("LVDWG").itemCount(), 0);
}

TEST_F(DwgListDialogTest, ListsTheFirstProjectAndEnablesCadForOneCurrentRow) {
    fill();
    DWGLISTDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(d.CPN(), "4711");
    EXPECT_EQ(d.CPB(), "");
    EXPECT_EQ(d.CPZL(), "");
    EXPECT_TRUE(d.LINTERN());
    // Only the three numbers of 4711 are listed; that of 4712 needs a change of project.
    EXPECT_EQ(numbers(d), (std::vector<std::string>{"4711-IN-0001", "4711-IN-0002", "4711-IN-0003"}));
    pick(d, 2);
    EXPECT_EQ(d.selectedNumber(), "4711-IN-0002");
    EXPECT_TRUE(enabled(d, "PBCAD"));
    EXPECT_TRUE(enabled(d, "PBDEL"));
    // Two rows: no single number.
    (void)d.get<app::OXLV>("LVDWG").selectItem(3);
    d.DISPATCHLVS("LVDWG");
    EXPECT_EQ(d.selectedNumber(), "");
    EXPECT_FALSE(enabled(d, "PBCAD"));
    EXPECT_TRUE(enabled(d, "PBDEL"));
    // All indexes disable both.
    pick(d, 1);
    d.get<gui::RadioButton>("RBINDALL").press();
    // The row is selected again after the switch, so the buttons are disabled by the mode and not
    // by a missing selection.
    pick(d, 1);
    EXPECT_FALSE(enabled(d, "PBCAD"));
    EXPECT_FALSE(enabled(d, "PBDEL"));
}

TEST_F(DwgListDialogTest, StatusFilterRefillsOnTheCheckBoxOnly) {
    fill();
    save("4711", "4711-IN-0004", "", "3");
    DWGLISTDIALOG d(nullptr);
    d.get<gui::Edit>("SLEFILTER").setText("3");
    EXPECT_EQ(numbers(d).size(), 4u);  // a changed text alone refills nothing
    // Switching the filter on refills the list with the text standing in the field: of four
    // numbers only the one with status 3 remains.
    d.get<gui::CheckBox>("CBFILTER").press();
    EXPECT_EQ(numbers(d), (std::vector<std::string>{"4711-IN-0004"}));
    d.get<gui::Edit>("SLEFILTER").setText("1");
    // This button refills too and takes up the changed text: status 1 fits the three numbers of
    // fill.
    d.get<gui::Button>("PBZL").press();
    EXPECT_EQ(numbers(d).size(), 3u);
}

// While the list fills, its window says so.
TEST_F(DwgListDialogTest, FillingTheListIsAnnounced) {
    fill();
    DWGLISTDIALOG d(nullptr);
    auto* tree = qobject_cast<QTreeWidget*>(d.get<app::OXLV>("LVDWG").widget());
    ASSERT_NE(tree, nullptr);
    std::vector<std::string> shown;
    // The notice is visible only during the refill, so the labels are read at the moment the rows
    // come in. After the press it would be too late.
    QObject::connect(tree->model(), &QAbstractItemModel::rowsInserted, [&] {
        for (QLabel* l : d.window()->findChildren<QLabel*>())
            if (l->window() != d.window() && l->isVisible()) shown.push_back(l->text().toStdString());
    });
    d.get<gui::Button>("PBZL").press();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Erzeuge Zeichnungs-Liste ...");
}

TEST_F(DwgListDialogTest, SearchHitInAnotherProjectSelectsItsItemThenItsRow) {
    fill();
    DWGLISTDIALOG d(nullptr);
    // Part of a number is enough. The list stands on 4711 at this point, so the hit forces a
    // change of project and a refill before its row can be selected.
    d.get<gui::Edit>("SLESEEK").setText("4712-IN");
    d.PBSEEK();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(d.CPN(), "4712");
    EXPECT_EQ(numbers(d), (std::vector<std::string>{"4712-IN-0001"}));
    EXPECT_EQ(d.get<app::OXLV>("LVDWG").selectedItems(), (std::vector<int>{1}));
    EXPECT_EQ(d.selectedNumber(), "4712-IN-0001");
    EXPECT_FALSE(d.newSearch());
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Weitersuchen");
    EXPECT_EQ(d.control("ERRMSG")->caption(), "");
    // The next press ends the hits; the mode stays.
    dldrv::queueAnswer(gui::IDOK);
    // The register holds a single hit for this text, so searching on reaches the end.
    d.PBSEEK();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Ende des Suchbereichs."}));
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Weitersuchen");
    // A click on a radio button starts anew.
    d.get<gui::RadioButton>("RBINTERN").press();
    EXPECT_TRUE(d.newSearch());
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Suchen");
    // So does turning to the search field after a hit.
    d.PBSEEK();
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Weitersuchen");
    // Stands in for the user moving into the search field.
    d.control("SLESEEK")->notify(gui::Event::FocusIn);
    EXPECT_TRUE(d.newSearch());
    EXPECT_EQ(d.control("PBSEEK")->caption(), "&Suchen");
}

TEST_F(DwgListDialogTest, SearchWithFilterTellsAboutTheFilterFirst) {
    fill();
    DWGLISTDIALOG d(nullptr);
    d.get<gui::CheckBox>("CBFILTER").press();
    d.get<gui::Edit>("SLESEEK").setText("gibt es nicht");
    // One answer for each box: the warning about the filter comes before the search, the message
    // about no hit after it.
    dldrv::queueAnswer(gui::IDOK);
    dldrv::queueAnswer(gui::IDOK);
    d.PBSEEK();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Filter gesetzt. Ergebnis wird ggf. nicht angezeigt.",
                                                    "Suchbegriff nicht gefunden."}));
    // A search without a hit leaves nothing to continue, so the next press starts anew.
    EXPECT_TRUE(d.newSearch());
}

TEST_F(DwgListDialogTest, OpeningInCadTellsWhatIsMissing) {
    fill();
    struct Case {
        int row;
        std::string message;
    };
    // The drawing of the fourth number is listed, but its CAD file is missing.
    save("4711", "4711-IN-0004", proj.string() + "|IN-0002");
    DWGLISTDIALOG d(nullptr);
    // Each row gets one step further: no reference, one that cannot be split, a drawing unknown to
    // the project, and last a known drawing whose file cannot be loaded.
    for (const Case& c :
         std::vector<Case>{{1, "Keine Information zur DWG-Datei gefunden."},
                           {2, "Ungültige Information zur DWG-Datei."},
                           {3, "DWG-Datei nicht in Projektdatenbank."},
                           {4, "Fehler beim Laden der DWG-Datei: " + proj.string() + "/IN-0002.DWG."}}) {
        SCOPED_TRACE(c.row);
        pick(d, c.row);
        d.PBCAD();
        EXPECT_EQ(d.control("ERRMSG")->caption(), c.message);
    }
    // After the failed attempts the current project is the one of the test.
    EXPECT_EQ(app::currentProjectDirectory(), proj.string());
}

TEST_F(DwgListDialogTest, ExcelOpensTheOutputOfGroup3WithThisDialogAsOwner) {
    struct Call {
        double group = 0;
        const results::OXREPORTSOWNER* owner = nullptr;
    };
    std::vector<Call> calls;
    // Takes the place of the real output dialog and records its two arguments: the group number
    // and an object holding the owner. An object of another type leaves the owner null.
    app::registerLaterDialog("OXREPORTSDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        Call c;
        if (!args.empty()) c.group = args[0].number();
        if (args.size() > 1)
            if (auto o = std::dynamic_pointer_cast<results::OXREPORTSARGS>(args[1].object())) c.owner = o->owner;
        calls.push_back(c);
        return app::DialogOutcome{};
    });
    fill();
    DWGLISTDIALOG d(nullptr);
    EXPECT_TRUE(enabled(d, "PBEXCEL"));
    d.get<gui::Button>("PBEXCEL").press();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].group, 3);
    // The owner is compared through its base type, as it was passed. The check is fatal because
    // the pointer is used next.
    ASSERT_EQ(calls[0].owner, static_cast<const results::OXREPORTSOWNER*>(&d));
    // The output works on the dialog's own list, here the three rows of 4711.
    EXPECT_EQ(calls[0].owner->OLV()->itemCount(), 3);
    EXPECT_EQ(calls[0].owner->OREPORTS(), d.OREPORTS());
}

TEST_F(DwgListDialogTest, WindowAndIconLookAsDesigned) {
    fill();
    DWGLISTDIALOG d(nullptr);
    common::DWGICON icon;
    EXPECT_TRUE(icon.loaded());
    EXPECT_EQ(icon.width(), 16);
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    pick(d, 1);
    d.show();
    EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/dwgListWIN.png"));
    // Enlarged from 16 to 64 pixels for viewing. The result of saving is not checked.
    icon.pixmap().scaled(64, 64).save(QString::fromStdString(dir + "/dwgIcon.png"));
}

TEST_F(DwgListDialogTest, CustomerEditionListsItsRegisterWithHeaderTexts) {
    // The switch applies to the whole program. It is on while the dialog is built and turned off
    // straight after, before a failing check could leave the test.
    app::setZuvEditionSwitch(true);
    {
        dbf::Table t;
        // The table is created directly from the structure in ZL, because save writes through OXZL
        // instead.
        ASSERT_TRUE(t.create((master / "ZL.DBF").string(), drawings::ZL::registerStructure()));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("DWG", "A20001"));
        EXPECT_TRUE(t.putString("ID", "PZL"));  // the part's drawing-list document
        EXPECT_TRUE(t.putString("AUFTRAG", "0815"));
        EXPECT_TRUE(t.putString("TEILBER", "XXX"));  // the whole order
        EXPECT_TRUE(t.putString("STATUSINT", "1"));
        EXPECT_TRUE(t.commit());
        t.close();
        dbf::Table h;
        // The history gets no records, but its table is there when the dialog opens.
        ASSERT_TRUE(h.create((master / "ZLHIS.DBF").string(), drawings::ZL::historyStructure()));
        h.close();
    }
    DWGLISTDIALOG d(nullptr);
    app::setZuvEditionSwitch(false);
    ASSERT_NE(d._XSIRC, -1);
    EXPECT_EQ(d.CPN(), "0815");
    // The drawing A20001 appears here in separate groups, as A 2 0001.
    EXPECT_EQ(d.CPZL(), "1 HDL A 2 0001");  // trimmed
    EXPECT_EQ(numbers(d).size(), 1u);
    const auto& lv = d.get<app::OXLV>("LVDWG");
    std::vector<std::string> headers;
    // Columns count from 1 up to and including columnCount.
    for (int c = 1; c <= lv.columnCount(); ++c) headers.push_back(lv.column(c).caption);
    EXPECT_NE(std::find(headers.begin(), headers.end(), "Geb."), headers.end());
    EXPECT_NE(std::find(headers.begin(), headers.end(), "Gruppe"), headers.end());
}

}  // namespace
