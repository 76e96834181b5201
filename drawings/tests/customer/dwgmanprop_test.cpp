// The customer drawing manager's properties dialog: the groups offered by
// group, SO tab and edition, the caption and fields of a drawing and of
// another drawing file, the checks of OK with their messages and focus,
// and the results.
#include "drawings/customer/dwgmanprop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace {

namespace pfs = std::filesystem;
namespace app = tamo::app;
namespace gui = tamo::gui;
using tamo::drawings::DrawingPropertiesItem;
using tamo::drawings::DWGMANPROPDIALOG;

class DwgManPropTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        folder_.emplace("dwgmanprop");
        dir_ = folder_->path();
        pfs::create_directories(dir_ / "temp");
        ::setenv("TEMP", (dir_ / "temp").c_str(), 1);
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        // Reads the settings after the folder was changed above; the other way round it would take
        // them from the shared folder.
        setup_->SETUP();
        app::setAppObject(setup_.get());
        app::setCurrentProjectDirectory(dir_.string());
        // The file of the drawing under test. It makes the name IN-0001 a taken one, which the
        // dialog must accept for this drawing alone.
        std::ofstream(dir_ / "IN-0001.DWG") << "x";
    }
    void TearDown() override {
        // The application keeps a bare pointer to the setup object, so it is cleared before the
        // object is destroyed.
        app::setAppObject(nullptr);
        setup_.reset();
        app::setCurrentProjectDirectory(app::kUndefinedProject);
        gui::test::reset();
        folder_.reset();
    }
    // In order: id, file name, sheet 2 of 5.
    static DrawingPropertiesItem drawing() { return {"IN-0001", "IN-0001", "2", "5"}; }
    static std::vector<std::string> offered(DWGMANPROPDIALOG& d) {
        auto& cb = d.get<gui::ComboBox>("CBGROUP");
        std::vector<std::string> out;
        for (int i = 1; i <= cb.itemCount(); ++i) out.push_back(cb.itemValue(i));
        return out;
    }

    std::optional<tamo::testsupport::TempFolder> folder_;
    pfs::path dir_;
    std::unique_ptr<app::OYSETUP> setup_;
};

TEST_F(DwgManPropTest, GroupsOfferedByGroupSoTabAndEdition) {
    struct Case {
        const char* edition;
        int group;
        bool showSo;
        std::vector<std::string> offered;
    };
    // A drawing of groups 1 to 4 may stay in its group or go to the other files, group 5. From
    // group 5 it may go to each group of the edition, to 4 only with the SO tab. VELSK-ST has no
    // groups 2 and 3, so a drawing of group 2 is offered nothing but 5.
    const Case cases[] = {
        {"DE", 1, false, {"1", "5"}},
        {"DE", 2, false, {"2", "5"}},
        {"DE", 4, false, {"4", "5"}},
        {"DE", 5, false, {"1", "2", "3", "5"}},
        {"DE", 5, true, {"1", "2", "3", "4", "5"}},
        {"VELSK-ST", 2, false, {"5"}},
        {"VELSK-ST", 5, true, {"1", "4", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + std::to_string(c.group) + (c.showSo ? " SO" : ""));
        // The edition has to be set before the dialog is built, because the list of groups is
        // filled there.
        setup_->CLICENSE(c.edition);
        DWGMANPROPDIALOG d(nullptr, drawing(), c.group, c.showSo);
        EXPECT_EQ(offered(d), c.offered);
        // The drawing's own group is chosen; a group no longer offered leaves the first.
        const std::string current = d.get<gui::ComboBox>("CBGROUP").currentValue();
        // Example: VELSK-ST with group 2 offers just "5", so the second branch expects "5". In the
        // other cases the drawing's own group is in the list and is expected as the choice.
        EXPECT_EQ(current, c.offered.size() > 1 || c.group == 5 ? std::to_string(c.group) : c.offered.front());
    }
}

TEST_F(DwgManPropTest, AnotherDrawingFileHasNoSheetData) {
    // An item with an empty id is a file without a row in the drawing list. It has no sheet
    // numbers, so those fields are off and OK returns 0 for both.
    DWGMANPROPDIALOG d(nullptr, {"Fremd", "", "", ""}, 5, true);
    EXPECT_EQ(d.caption(), "Zeichnungs-Eigenschaften <Fremd>");
    for (const char* c : {"SLEBLATT", "SLEVON", "FTBLATT", "FTVON"}) EXPECT_FALSE(d.control(c)->isEnabled()) << c;
    EXPECT_EQ(d.get<gui::Edit>("SLEFNAME").text(), "Fremd");
    d.get<gui::ComboBox>("CBGROUP").selectValue("4");
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XCFNAME, "Fremd");
    EXPECT_EQ(d._XSIGROUP, 4);
    EXPECT_EQ(d._XSIBLATT, 0);
    EXPECT_EQ(d._XSIVON, 0);
}

TEST_F(DwgManPropTest, ADrawingShowsItsIdAndSheets) {
    DWGMANPROPDIALOG d(nullptr, drawing(), 1, false);
    EXPECT_EQ(d.caption(), "Zeichnungs-Eigenschaften <IN-0001>");
    EXPECT_EQ(d.get<gui::Edit>("SLEBLATT").text(), "2");
    EXPECT_EQ(d.get<gui::Edit>("SLEVON").text(), "5");
    EXPECT_TRUE(d.control("SLEBLATT")->isEnabled());
    d.show();
    // Without an active window no control has the focus, and the check of the name field would
    // fail.
    QApplication::setActiveWindow(d.window());
    EXPECT_TRUE(d.get<gui::Edit>("SLEFNAME").hasFocus());
    const pfs::path shots = pfs::path(TAMO_BINARY_DIR) / "screenshots" / "drawings";
    pfs::create_directories(shots);
    EXPECT_TRUE(d.savePng((shots / "DWGMANPROPWIN.png").string()));
    // The blanks around the name must be gone in the result. The emptied second sheet field is not
    // an error but counts as 0, while the untouched first one keeps its 2.
    d.get<gui::Edit>("SLEFNAME").setText("  Erdgeschoss ");
    d.get<gui::Edit>("SLEVON").setText("");
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XCFNAME, "Erdgeschoss");
    EXPECT_EQ(d._XSIGROUP, 1);
    EXPECT_EQ(d._XSIBLATT, 2);
    EXPECT_EQ(d._XSIVON, 0);
}

TEST_F(DwgManPropTest, OkRefusesBadInputWithItsMessageAndFocus) {
    struct Case {
        const char* name;
        const char* sheet;
        const char* of;
        const char* message;
        const char* focus;
    };
    // Each case has one bad value, so the message and the focus can be tied to it. 1000 lies just
    // above the range, x is no number, -1 lies below. A name of blanks counts as empty, and
    // separators, colons and the parent folder are refused.
    const Case cases[] = {
        {"IN-0001", "1000", "1", "Ungültiger Wert für Blatt (0-999).", "SLEBLATT"},
        {"IN-0001", "x", "1", "Ungültiger Wert für Blatt (0-999).", "SLEBLATT"},
        {"IN-0001", "1", "-1", "Ungültiger Wert für Von (0-999).", "SLEVON"},
        {"", "1", "1", "Ungültiger Zeichnungsname.", "SLEFNAME"},
        {"   ", "1", "1", "Ungültiger Zeichnungsname.", "SLEFNAME"},
        {"a/b", "1", "1", "Ungültiger Zeichnungsname.", "SLEFNAME"},
        {"a:b", "1", "1", "Ungültiger Zeichnungsname.", "SLEFNAME"},
        {"..", "1", "1", "Ungültiger Zeichnungsname.", "SLEFNAME"},
        // Only the case differs, and the file lies there under the old name.
        {"in-0001", "1", "1", "Dieser Zeichnungsname ist bereits vergeben.", "SLEFNAME"},
    };
    // The extension is in lower case and the name is later typed in capitals, so the search has to
    // ignore case in both.
    std::ofstream(dir_ / "Keller.dwg") << "x";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.sheet + "|" + c.of);
        // A refused dialog stays open; the next case starts with a new one and therefore without
        // the old message.
        DWGMANPROPDIALOG d(nullptr, drawing(), 1, false);
        d.get<gui::Edit>("SLEFNAME").setText(c.name);
        d.get<gui::Edit>("SLEBLATT").setText(c.sheet);
        d.get<gui::Edit>("SLEVON").setText(c.of);
        d.show();
        QApplication::setActiveWindow(d.window());
        d.PBOK();
        EXPECT_FALSE(d.isGone());
        EXPECT_EQ(d.control("ERRMSG")->caption(), c.message);
        EXPECT_TRUE(d.control(c.focus)->hasFocus());
    }
    // Another existing file, whatever its case.
    DWGMANPROPDIALOG d(nullptr, drawing(), 1, false);
    d.get<gui::Edit>("SLEFNAME").setText("KELLER");
    d.PBOK();
    EXPECT_EQ(d.control("ERRMSG")->caption(), "Dieser Zeichnungsname ist bereits vergeben.");
    // The unchanged name passes.
    d.get<gui::Edit>("SLEFNAME").setText("IN-0001");
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
}

TEST_F(DwgManPropTest, CancelEndsWithTwo) {
    DWGMANPROPDIALOG d(nullptr, drawing(), 1, false);
    d.press("PBCANCEL");
    // Cancel gives 2 and leaves the name empty, although the field shows one.
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_TRUE(d._XCFNAME.empty());
}

}  // namespace
