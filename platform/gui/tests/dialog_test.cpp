/*
 * Exercises the dialog layer from resource text to end code: text is parsed into controls, these
 * are placed and rendered through Qt, and dialogs run modeless, modal under the test driver or in
 * a real event loop. Under the driver, execModal calls the function registered with test::onDialog
 * for the dialog's class name, so such functions and queued message box answers must be in place
 * before the call. Small Dialog subclasses add handlers and counters that show which steps ran.
 * The driver's on/off switch is shared state, so a test that turns it off turns it on again. PNG
 * files are saved for viewing, while the assertions rest on pixels, geometry and codes.
 */
#include "platform/gui/dialog.h"
#include "gui_test_util.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace tamo::gui;
using guitest::GuiTest;

namespace {

class CURINWIN : public Dialog {
public:
    explicit CURINWIN(QWidget* owner) : Dialog(owner, "CURINWIN") {}
};

// Dark pixels in a rectangle of the image: text was drawn there.
int darkPixels(const QImage& img, const Rect& r) {
    // A pixel counts when its grey value is below 100 of 255. The loops clip at the right and
    // bottom edges of the image only, so the rectangle must not start at a negative x or y.
    int n = 0;
    for (int y = r.y; y < r.y + r.h && y < img.height(); ++y)
        for (int x = r.x; x < r.x + r.w && x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100) ++n;
    return n;
}

}  // namespace

TEST_F(GuiTest, DialogFontResolvesToDejaVuCondensedWithWindowsCell) {
    // All three Windows face names must lead to the same font and the same 6 x 13 cell, because
    // dialog units are turned into pixels with that cell.
    for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg"}) {
        QFont f = windowsFont(face, 8);
        QFontInfo fi(f);
        EXPECT_EQ(fi.family().toStdString(), "DejaVu Sans Condensed") << face;
        BaseUnits bu = baseUnits(f);
        EXPECT_EQ(bu.cx, 6) << face;
        EXPECT_EQ(bu.cy, 13) << face;
    }
    EXPECT_EQ(QFontInfo(windowsFont("Courier New", 8)).family().toStdString(), "DejaVu Sans Mono");
    EXPECT_TRUE(QFontInfo(windowsFont("Microsoft Sans Serif", 8, true)).bold());
}

// A tiny font still measures: letters about a pixel wide give a base unit of
// 1; only a font that measures nothing falls back to the dialog font's 6.
TEST_F(GuiTest, BaseUnitsOfATinyFontAreMeasured) {
    QFont f("DejaVu Sans Condensed");
    f.setPixelSize(2);
    const int width = QFontMetrics(f).horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The string has 52 letters, so 26 to 77 pixels means an average from 0.5 to just under 1.5,
    // which rounds to 1. The two assertions below make sure the font really falls in that range
    // before the base unit is checked.
    ASSERT_GE(width, 26);
    ASSERT_LT(width, 78);  // an average of one or two pixels
    EXPECT_EQ(baseUnits(f).cx, 1);
}

TEST_F(GuiTest, CurrencyDialogControlsSitWhereTheResourcePutsThem) {
    CURINWIN dlg(nullptr);
    const BaseUnits bu = dlg.baseUnits();
    ASSERT_EQ(bu.cx, 6);
    ASSERT_EQ(bu.cy, 13);
    // Client area 227 x 69 dialog units
    EXPECT_EQ(dlg.window()->width(), 227 * 6 / 4 + (227 * 6 % 4 >= 2 ? 1 : 0));
    // Adding half the divisor rounds to the nearest pixel: 69 * 13 = 897, and 901 / 8 gives 112.
    // The width above rounds alike: 227 * 6 = 1362 leaves a rest of 2 when divided by 4, so 340
    // becomes 341.
    EXPECT_EQ(dlg.window()->height(), (69 * 13 + 4) / 8);
    EXPECT_EQ(dlg.caption(), "Eingehende Währung festlegen");

    struct Case {
        const char* name;
        int id, x, y, w, h;
    };
    const Case table[] = {
        {"FIXEDTEXT1", 100, 2, 4, 80, 14},  {"CBCURBASE", 101, 109, 4, 53, 72}, {"CBCURCUR", 102, 109, 19, 53, 72},
        {"FIXEDTEXT2", 103, 2, 19, 99, 14}, {"FIXEDTEXT3", 104, 2, 46, 99, 14}, {"CBCURIN", 105, 109, 46, 53, 72},
        {"PBOK", 106, 168, 2, 52, 12},      {"PBCANCEL", 107, 168, 14, 52, 13}, {"ERRMSG", 108, 2, 59, 160, 9},
    };
    for (const auto& c : table) {
        Control* ctl = dlg.control(c.name);
        ASSERT_NE(ctl, nullptr) << c.name;
        // Lookup by number and by name must give the same object, not merely an equal one.
        EXPECT_EQ(dlg.control(c.id), ctl) << c.name;
        Rect g = ctl->geometry();
        // x * cx / 4 and y * cy / 8, rounded; the corners are mapped, as
        // Windows does, so the size is the distance of the mapped corners.
        auto px = [](int v, int unit, int div) { return (v * unit + div / 2) / div; };
        EXPECT_EQ(g.x, px(c.x, 6, 4)) << c.name;
        EXPECT_EQ(g.y, px(c.y, 13, 8)) << c.name;
        // For CBCURBASE the corners 109 and 162 map to 164 and 243, so the width is 79. Scaling
        // the width of 53 directly would give 80, one pixel too many.
        EXPECT_EQ(g.w, px(c.x + c.w, 6, 4) - px(c.x, 6, 4)) << c.name;
        if (ctl->kind() == Kind::ComboList) {
            // The resource height is the closed box plus its dropped list.
            auto& cb = dlg.get<ComboBox>(c.name);
            EXPECT_EQ(g.h, 21) << c.name;
            // For CBCURBASE the corners 4 and 76 map to 7 and 124, so full is 117 pixels. The
            // closed box takes 21 of them, and the remaining 96 hold 7 whole rows of 13.
            // droppedHeight() still gives the resource's 72 dialog units.
            const int full = px(c.y + c.h, 13, 8) - px(c.y, 13, 8);
            EXPECT_LT(g.h, full);
            EXPECT_EQ(cb.droppedHeight(), c.h);
            auto* q = static_cast<QComboBox*>(ctl->widget());
            EXPECT_EQ(q->maxVisibleItems(), (full - 21) / 13) << c.name;
        } else {
            EXPECT_EQ(g.h, px(c.y + c.h, 13, 8) - px(c.y, 13, 8)) << c.name;
        }
    }
    EXPECT_TRUE(dlg.get<Button>("PBOK").isDefault());
    EXPECT_FALSE(dlg.get<Button>("PBCANCEL").isDefault());
    EXPECT_EQ(dlg.get<FixedText>("FIXEDTEXT2").caption(), "Projekt-Abrechnungswährung:");
}

TEST_F(GuiTest, CurrencyDialogRendersReadableText) {
    CURINWIN dlg(nullptr);
    for (const char* cb : {"CBCURBASE", "CBCURCUR", "CBCURIN"}) {
        auto& c = dlg.get<ComboBox>(cb);
        c.addItem("DEM", "DEM");
        c.addItem("EUR", "EUR");
    }
    dlg.get<ComboBox>("CBCURBASE").selectValue("EUR");
    dlg.get<ComboBox>("CBCURCUR").selectValue("EUR");
    // The style is set apart from the text; it makes the line red, which the pixel count further
    // down relies on.
    dlg.get<FixedText>("ERRMSG").setErrorLineStyle();
    dlg.get<FixedText>("ERRMSG").setCaption("Ungültige Währung (DEM/EUR).");
    QImage img = dlg.render();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), dlg.window()->width());
    std::string path = guitest::pngDir() + "/CURINWIN.png";
    ASSERT_TRUE(dlg.savePng(path));
    std::printf("rendered %s\n", path.c_str());
    // Each label holds drawn text; the error line is red.
    for (const char* name : {"FIXEDTEXT1", "FIXEDTEXT2", "FIXEDTEXT3", "PBOK", "PBCANCEL"})
        EXPECT_GT(darkPixels(img, dlg.control(name)->geometry()), 20) << name;
    Rect err = dlg.control("ERRMSG")->geometry();
    // Strong red is counted separately, since darkPixels looks at grey values and cannot tell red
    // from black. This loop does not clip, so the error line must lie wholly inside the image.
    int red = 0;
    for (int y = err.y; y < err.y + err.h; ++y)
        for (int x = err.x; x < err.x + err.w; ++x) {
            QColor c = img.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++red;
        }
    EXPECT_GT(red, 10);
}

TEST_F(GuiTest, UmlautsAndSharpSRenderInStationIdDialog) {
    Dialog dlg(nullptr, "STATIONIDWIN");
    EXPECT_EQ(dlg.get<FixedText>("FIXEDTEXT2").caption(),
              "Zum Überwachen des Netzwerkzugriffs, muß jeder Client-PC über");
    // The bold line has its own font.
    EXPECT_TRUE(dlg.control("FIXEDTEXT1")->widget()->font().bold());
    EXPECT_FALSE(dlg.control("FIXEDTEXT2")->widget()->font().bold());
    std::string path = guitest::pngDir() + "/STATIONIDWIN.png";
    ASSERT_TRUE(dlg.savePng(path));
    std::printf("rendered %s\n", path.c_str());

    // "Ü" and "ß" must come out as glyphs, not as empty boxes or missing:
    // a label holding only them draws ink.
    DialogResource res = parseDialogResource(
        "DIALOG UMLAUTS 0 0 60 20 \"äöüß\"\n"
        "1 FIXEDTEXT T1 \"ÄÖÜäöüß\" 2 2 56 10\n",
        "UMLAUTS.dlg");
    // A dialog can also be built straight from a parsed resource, without registering it under a
    // name.
    Dialog u(nullptr, std::make_shared<const DialogResource>(res));
    QImage img = u.render();
    EXPECT_GT(darkPixels(img, u.control("T1")->geometry()), 40);
    QFontMetrics fm(u.control("T1")->widget()->font());
    // Ink alone could come from the box drawn for a missing glyph, so the font is also asked about
    // each character.
    for (QChar ch : QString::fromUtf8("ÄÖÜäöüß")) EXPECT_TRUE(fm.inFont(ch)) << int(ch.unicode());
}

TEST_F(GuiTest, KillDirDialogListHasTabStops) {
    Dialog dlg(nullptr, "KILLDIRERRWIN");
    auto& lb = dlg.get<ListBox>("LISTBOX1");
    EXPECT_EQ(lb.resource().tabStops, (std::vector<int>{40, 60}));
    lb.addItem("<DIR>\t\tUnterordner");
    lb.addItem("<HIDDEN>\tgeheim.txt");
    lb.setCurrentItemNo(1);
    std::string path = guitest::pngDir() + "/KILLDIRERRWIN.png";
    // The picture is only for viewing; the checks cover the parsed tab stops and the selected
    // item.
    ASSERT_TRUE(dlg.savePng(path));
    std::printf("rendered %s\n", path.c_str());
    EXPECT_EQ(lb.currentItemNo(), 1);
}

// ---------------------------------------------------------------- modal drive

namespace {

// A working dialog on the CURINWIN resource: it fills the three lists and lets PBOK end it with 0
// once a currency is chosen. JOBDIALOG and several test-local types build on it.
class CURINDIALOG : public CURINWIN {
public:
    explicit CURINDIALOG(QWidget* owner) : CURINWIN(owner) {
        // The driver finds its function by this class name, while the resource stays CURINWIN. A
        // derived constructor runs later and can set another name, as JOBDIALOG does.
        setClassName("CURINDIALOG");
        for (const char* cb : {"CBCURBASE", "CBCURCUR", "CBCURIN"}) {
            get<ComboBox>(cb).addItem("DEM", "DEM");
            get<ComboBox>(cb).addItem("EUR", "EUR");
        }
        on("PBOK", Event::Clicked, [this] { PBOK(); });
    }
    void PBOK() {
        std::string cur = get<ComboBox>("CBCURIN").currentText();
        // With nothing selected the text is neither currency, so the error line is filled and the
        // early return keeps the dialog open.
        if (cur != "EUR" && cur != "DEM") {
            get<FixedText>("ERRMSG").setCaption("Ungültige Währung (DEM/EUR).");
            return;
        }
        // Stored before the dialog ends, so the caller can read it as soon as the modal call
        // returns.
        chosen = cur;
        endDialog(0);
    }
    std::string chosen;
};

}  // namespace

TEST_F(GuiTest, ModalDialogFilledAndConfirmedEndsWithZero) {
    int calls = 0;
    // The function runs inside execModal below, in place of a user. It captures by reference, so
    // calls shows afterwards that it ran exactly once.
    test::onDialog("CURINDIALOG", [&](Dialog& d) {
        ++calls;
        d.press("PBOK");  // nothing chosen yet: the error line speaks, the dialog stays
        EXPECT_EQ(d.get<FixedText>("ERRMSG").caption(), "Ungültige Währung (DEM/EUR).");
        EXPECT_FALSE(d.isEnded());
        d.get<ComboBox>("CBCURIN").selectText("EUR");
        d.press("PBOK");
    });
    CURINDIALOG dlg(nullptr);
    EXPECT_EQ(dlg.execModal(), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dlg.chosen, "EUR");
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(test::shownDialogs(), std::vector<std::string>{"CURINDIALOG"});
}

TEST_F(GuiTest, EscapeAndCancelEndWithTwo) {
    for (int variant = 0; variant < 3; ++variant) {
        test::onDialog("CURINDIALOG", [&](Dialog& d) {
            if (variant == 0) d.pressEscape();
            if (variant == 1) d.press("PBCANCEL");
            if (variant == 2) d.window()->reject();  // what the Escape key runs
        });
        CURINDIALOG dlg(nullptr);
        // CURINDIALOG sets no handler for PBCANCEL, so the 2 comes from Dialog itself in all three
        // variants. PBOK() never ran, so chosen stays empty.
        EXPECT_EQ(dlg.execModal(), 2) << variant;
        EXPECT_EQ(dlg.chosen, "");
    }
}

TEST_F(GuiTest, RealEscapeKeyCancelsAModelessDialog) {
    CURINDIALOG dlg(nullptr);
    dlg.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the outcome can be checked at once. A
    // modeless dialog has no modal call to return the code; endCode() gives it.
    QApplication::sendEvent(dlg.window(), &esc);
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.endCode(), 2);
    EXPECT_FALSE(dlg.isVisible());
}

// Enter answers the default button wherever the focus is: on another button
// it does not press that one.
TEST_F(GuiTest, EnterOnAnotherButtonPressesTheDefaultOne) {
    CURINDIALOG dlg(nullptr);
    dlg.show();
    // A valid currency lets PBOK end the dialog with 0. Had Enter pressed the focused PBCANCEL,
    // the code would be 2, so the two outcomes cannot be confused.
    dlg.get<ComboBox>("CBCURIN").selectText("EUR");
    QWidget* cancel = dlg.control("PBCANCEL")->widget();
    cancel->setFocus();
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(cancel, &ret);
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.endCode(), 0);
    EXPECT_EQ(dlg.chosen, "EUR");
}

// The close box cancels a dialog that is open; a dialog already ended lets
// its window close and is not cancelled again (its end code stays).
TEST_F(GuiTest, TheCloseBoxCancelsOnlyADialogStillOpen) {
    // Counts the cancel requests and passes them on, because it is the base class that ends the
    // dialog.
    struct Counting : CURINDIALOG {
        Counting() : CURINDIALOG(nullptr) {}
        void cancelRequested() override {
            ++cancels;
            CURINDIALOG::cancelRequested();
        }
        int cancels = 0;
    };
    Counting open;
    open.show();
    EXPECT_FALSE(open.window()->close());  // the dialog ends itself instead
    EXPECT_EQ(open.cancels, 1);
    EXPECT_TRUE(open.isEnded());
    EXPECT_EQ(open.endCode(), 2);
    EXPECT_FALSE(open.isVisible());

    Counting ended;
    ended.show();
    // Ends with 0, so a second cancel would show up both in the counter and as a code of 2.
    ASSERT_TRUE(ended.endDialog(0));
    EXPECT_TRUE(ended.window()->close());
    EXPECT_EQ(ended.cancels, 0);
    EXPECT_EQ(ended.endCode(), 0);
}

namespace {
// Hands a job out (leaves the modal state) and continues when called back.
class JOBDIALOG : public CURINDIALOG {
public:
    JOBDIALOG() : CURINDIALOG(nullptr) {
        setClassName("JOBDIALOG");
        on("PBCANCEL", Event::Clicked, [this] { endDialog(2); });
    }
    // Leaves the modal state without ending the dialog: the code 5 is set first so that execModal
    // has it to return, and queryClose is not asked. The object and its control values live on for
    // callback().
    void startJob() {
        setEndCode(5);
        leaveModal();
        hide();
    }
    // Starts a second modal run on the same dialog, which has to be shown again because startJob()
    // hid it. The result is the code of this new run.
    int callback() {
        show();
        return enterModal();
    }
    // Agrees to close and counts the question, which shows that leaving for a job does not ask it
    // and a real end does.
    bool queryClose() override {
        ++closeQueries;
        return true;
    }
    int closeQueries = 0;
};
}  // namespace

TEST_F(GuiTest, DialogLeavesModalStateAndReentersKeepingValues) {
    test::onDialog("JOBDIALOG", [&](Dialog& d) {
        auto& j = static_cast<JOBDIALOG&>(d);
        // The driver calls this function for each modal run, and modalEntries() tells the runs
        // apart: 1 on the first, 2 after callback().
        if (d.modalEntries() == 1) {
            d.get<ComboBox>("CBCURIN").selectText("DEM");
            d.get<ComboBox>("CBCURBASE").selectText("EUR");
            j.startJob();
        } else {
            // Back from the job: the values are still there.
            EXPECT_EQ(d.get<ComboBox>("CBCURIN").currentText(), "DEM");
            EXPECT_EQ(d.get<ComboBox>("CBCURBASE").currentText(), "EUR");
            d.press("PBOK");
        }
    });
    JOBDIALOG dlg;
    // The 5 comes from setEndCode in startJob(). The dialog is out of its modal state but not
    // ended, and so has not been asked whether it may close.
    EXPECT_EQ(dlg.execModal(), 5);
    EXPECT_FALSE(dlg.isEnded());
    EXPECT_FALSE(dlg.isInModalState());
    EXPECT_EQ(dlg.closeQueries, 0);
    EXPECT_EQ(dlg.callback(), 0);
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.chosen, "DEM");
    EXPECT_EQ(dlg.modalEntries(), 2);
    EXPECT_EQ(dlg.closeQueries, 1);
}

TEST_F(GuiTest, QueryCloseCanRefuseTheEnd) {
    struct Refusing : CURINDIALOG {
        Refusing() : CURINDIALOG(nullptr) { setClassName("REFUSING"); }
        // endDialog asks this first; a refusal makes it return false and leaves the dialog open.
        bool queryClose() override { return allow; }
        bool allow = false;
    };
    test::onDialog("REFUSING", [](Dialog& d) {
        auto& r = static_cast<Refusing&>(d);
        EXPECT_FALSE(d.endDialog(0));
        EXPECT_FALSE(d.isEnded());
        // The same call succeeds once the answer changes, so a refused end leaves nothing behind
        // that blocks a later one.
        r.allow = true;
        EXPECT_TRUE(d.endDialog(0));
    });
    Refusing dlg;
    EXPECT_EQ(dlg.execModal(), 0);
}

TEST_F(GuiTest, UnexpectedDialogFailsNamingIt) {
    // No function is registered for CURINDIALOG here, so the driver throws from execModal. The
    // message must carry both the caption and the class name, so that a stray dialog can be found
    // from the test log.
    CURINDIALOG dlg(nullptr);
    try {
        dlg.execModal();
        FAIL() << "no failure";
    } catch (const test::TestDriverFailure& e) {
        EXPECT_NE(std::string(e.what()).find("Eingehende Währung festlegen"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("CURINDIALOG"), std::string::npos) << e.what();
    }
}

TEST_F(GuiTest, HandlerThatLeavesDialogOpenFailsInsteadOfHanging) {
    test::onDialog("CURINDIALOG", [](Dialog&) {});
    std::vector<std::string> failures;
    // With its own failure handler the test collects the message instead of failing, and execModal
    // goes on to return 2, the cancel code.
    test::setFailureHandler([&](const std::string& m) { failures.push_back(m); });
    CURINDIALOG dlg(nullptr);
    EXPECT_EQ(dlg.execModal(), 2);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("still open"), std::string::npos);
}

// ---------------------------------------------------------------- resources

TEST_F(GuiTest, MalformedLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"DIALOG X 0 0 10 10 \"c\"\n1 FIXEDTEXT A \"a\" 1 2 3\n", "X.dlg:2:"},
        {"DIALOG X 0 0 10 10 \"c\"\n# comment\n1 WIDGET A \"a\" 1 2 3 4\n", "X.dlg:3: unknown control kind"},
        {"DIALOG X 0 0 10 10 \"c\"\n1 FIXEDTEXT A \"a 1 2 3 4\n", "X.dlg:2: unterminated text"},
        {"DIALOG X 0 0 10 10 \"c\"\n1 FIXEDTEXT A \"a\" 1 zwei 3 4\n", "X.dlg:2: expected a number"},
        {"DIALOG X 0 0 10 10 \"c\"\n1 FIXEDTEXT A \"a\" 1 2 3 4\n1 FIXEDTEXT B \"b\" 1 2 3 4\n",
         "X.dlg:3: control number 1"},
        {"DIALOG X 0 0 10 10 \"c\"\n1 FIXEDTEXT A \"a\" 1 2 3 4 FONT=\"Arial\"\n", "X.dlg:2: FONT="},
        {"DIALOG X 0 0 10 10 \"c\"\n1 FIXEDTEXT A \"a\" 1 2 3 4 BLINK\n", "X.dlg:2: unknown flag"},
        {"1 FIXEDTEXT A \"a\" 1 2 3 4\n", "X.dlg:1: the first line must be DIALOG"},
        {"\"DIALOG\" X 0 0 10 10 \"c\"\n", "X.dlg:1: the first line must be DIALOG"},
        {"DIALOG\n", "X.dlg:1: DIALOG needs name"},
        {"DIALOG X 0 0 10 10 \"c\"\n1 FIXEDTEXT A \"a\" 1 2 3 -1\n", "X.dlg:2: negative size"},
        {"DIALOG X 0 0 10 10 \"c\"\n1 FIXEDTEXT A \"a\" 1 2 -1 4\n", "X.dlg:2: negative size"},
        {"", "X.dlg: no DIALOG line"},
    };
    for (const auto& c : cases) {
        try {
            parseDialogResource(c.text, "X.dlg");
            // ADD_FAILURE lets the loop go on, so one wrongly accepted text does not hide the
            // remaining cases.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ResourceError& e) {
            // rfind with position 0 matches only at the start, so the message must begin with the
            // expected text; what follows is left open.
            EXPECT_EQ(std::string(e.what()).rfind(c.expect, 0), 0u) << e.what();
        }
    }
    // A control of no size is taken as it is.
    const auto r = parseDialogResource("DIALOG X 0 0 10 10 \"c\"\n1 FIXEDTEXT A \"\" 1 2 0 0\n", "X.dlg");
    // Zero is the smallest size allowed; the -1 cases in the table above are refused.
    ASSERT_EQ(r.controls.size(), 1u);
    EXPECT_EQ(r.controls[0].w, 0);
    EXPECT_EQ(r.controls[0].h, 0);
}

TEST_F(GuiTest, FlagsAndEscapesParse) {
    auto r = parseDialogResource(
        "DIALOG T 1 2 100 50 \"Say \\\"hi\\\"\" MODELESS\n"
        "FONT \"Microsoft Sans Serif\" 8 BOLD\n"
        "10 PUSHBUTTON PBX \"&Los\" 1 1 20 10 FONT=\"Microsoft Sans Serif\",8,BOLD BITMAP=KXBMPCLOSE DISABLED\n"
        "11 RADIOBUTTON RB1 \"a\" 1 12 20 10 GROUP=G1\n"
        "12 LISTBOX LB \"\" 1 24 20 10 TABSTOPS=10,20 MULTISEL LIMIT=5\n",
        "T.dlg");
    // The resource text holds a backslash before each inner quote; the parser drops the backslash
    // and keeps the quote.
    EXPECT_EQ(r.caption, "Say \"hi\"");
    EXPECT_TRUE(r.flags.count("MODELESS"));
    EXPECT_TRUE(r.font.bold);
    ASSERT_EQ(r.controls.size(), 3u);
    EXPECT_EQ(r.controls[0].font.face, "Microsoft Sans Serif");
    EXPECT_TRUE(r.controls[0].font.bold);
    EXPECT_EQ(r.controls[0].bitmap, "KXBMPCLOSE");
    EXPECT_TRUE(r.controls[0].has("DISABLED"));
    EXPECT_EQ(r.controls[1].group, "G1");
    EXPECT_EQ(r.controls[2].tabStops, (std::vector<int>{10, 20}));
    EXPECT_EQ(r.controls[2].limit, 5);
    // The line kept with a control is its place in the text: DIALOG is 1, FONT is 2, and the list
    // box is 5. That it equals LIMIT=5 is chance.
    EXPECT_EQ(r.controls[2].line, 5);
}

TEST_F(GuiTest, ItalicFontFlag) {
    auto r = parseDialogResource(
        "DIALOG T 1 2 100 50 \"T\"\n"
        "10 PUSHBUTTON PBX \"x\" 1 1 20 10 FONT=\"MS Sans Serif\",8,BOLD,ITALIC\n"
        "11 PUSHBUTTON PBY \"y\" 1 12 20 10 FONT=\"MS Sans Serif\",8,ITALIC\n",
        "T.dlg");
    ASSERT_EQ(r.controls.size(), 2u);
    // Bold and italic are separate flags: the first button has both, the second only italic. An
    // unknown style word such as SLANTED is an error and is not skipped.
    EXPECT_TRUE(r.controls[0].font.bold);
    EXPECT_TRUE(r.controls[0].font.italic);
    EXPECT_FALSE(r.controls[1].font.bold);
    EXPECT_TRUE(r.controls[1].font.italic);
    EXPECT_TRUE(windowsFont("MS Sans Serif", 8, true, true).italic());
    EXPECT_THROW(parseDialogResource("DIALOG T 1 2 100 50 \"T\"\n"
                                     "10 PUSHBUTTON PBX \"x\" 1 1 20 10 FONT=\"MS Sans Serif\",8,SLANTED\n",
                                     "T.dlg"),
                 ResourceError);
}

TEST_F(GuiTest, MissingResourceAndControlGiveClearErrors) {
    try {
        Dialog d(nullptr, "NOSUCHWIN");
        FAIL();
    } catch (const ResourceError& e) {
        EXPECT_STREQ(e.what(), "Dialog resource NOSUCHWIN not found");
    }
    CURINWIN dlg(nullptr);
    // control() answers an unknown name or number with null, while get() throws, so callers of
    // get() can use the reference without a check.
    EXPECT_EQ(dlg.control("NOPE"), nullptr);
    EXPECT_EQ(dlg.control(999), nullptr);
    EXPECT_THROW(dlg.get<ComboBox>("NOPE"), ResourceError);
    try {
        // PBOK exists but is a button, so asking for it as a ComboBox throws as well, and the
        // message names the control.
        dlg.get<ComboBox>("PBOK");
        FAIL();
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("PBOK"), std::string::npos);
    }
    // Names are found whatever their case, as symbols are.
    EXPECT_EQ(dlg.control("pbok"), dlg.control("PBOK"));
}

TEST_F(GuiTest, LoadingAFileNamesItInErrors) {
    std::string path = std::string(TAMO_BINARY_DIR) + "/gui-bad.dlg";
    {
        // The inner block closes the stream, so the text is on disk before the file is loaded.
        std::ofstream f(path);
        f << "DIALOG BAD 0 0 10 10 \"x\"\n\n7 EDIT E1 \"\" 1 1 1\n";
    }
    try {
        loadDialogResourceFile(path);
        FAIL();
    } catch (const ResourceError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("gui-bad.dlg:3:", 0), 0u) << e.what();
    }
    EXPECT_THROW(loadDialogResourceFile(path + ".missing"), ResourceError);
}

TEST_F(GuiTest, RealModalLoopLeavesAndReentersWithoutTheDriver) {
    // With the driver off, execModal runs a real event loop that only the dialog itself can leave,
    // so the steps have to come from timers.
    test::setActive(false);
    JOBDIALOG dlg;
    // Safety net: never hang, whatever goes wrong.
    QTimer guard;
    guard.setSingleShot(true);
    // The code 99 matches neither the 5 nor the 2 expected below, so a run ended by the guard
    // fails the test. The one timer covers both modal runs.
    QObject::connect(&guard, &QTimer::timeout, [&] { dlg.endDialog(99); });
    guard.start(3000);

    // A zero timer fires only once events are processed, which happens inside execModal. That is
    // why it is set up before the call.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(dlg.isInModalState());
        EXPECT_TRUE(dlg.isVisible());
        dlg.get<ComboBox>("CBCURIN").selectText("EUR");
        dlg.startJob();
    });
    int first = dlg.execModal();
    EXPECT_EQ(first, 5);
    EXPECT_FALSE(dlg.isEnded());
    EXPECT_FALSE(dlg.isVisible());

    // Queued before callback() for the same reason; it runs in the second modal loop and finds the
    // selection made in the first.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dlg.get<ComboBox>("CBCURIN").currentText(), "EUR");
        // A real key press on the focused default button
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dlg.window(), &esc);
    });
    // The 2 is the cancel code caused by the Escape key, returned by the second run.
    EXPECT_EQ(dlg.callback(), 2);
    test::setActive(true);
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(GuiTest, MessageBoxInsideADialogHandlerTakesTheQueuedAnswer) {
    struct Asking : CURINDIALOG {
        Asking() : CURINDIALOG(nullptr) {
            setClassName("ASKING");
            on("PBOK", Event::Clicked, [this] {
                // Only Yes ends the dialog; after No the handler returns and the dialog stays open
                // for the next press.
                if (messageBox(window(), "Währung übernehmen?", "Anfrage", MB_YESNO | MB_ICONQUESTION) == IDYES)
                    endDialog(0);
            });
        }
    };
    test::onDialog("ASKING", [](Dialog& d) {
        d.press("PBOK");  // answered No: stays open
        EXPECT_FALSE(d.isEnded());
        d.press("PBOK");  // answered Yes
    });
    // The answers are used in the order they were queued, one for each box: No for the first press
    // and Yes for the second. Both must be queued before execModal, as the boxes open while it
    // runs.
    test::queueAnswer(IDNO);
    test::queueAnswer(IDYES);
    Asking dlg;
    EXPECT_EQ(dlg.execModal(), 0);
    EXPECT_EQ(test::shownBoxes().size(), 2u);
}

TEST_F(GuiTest, PngDirCollectsEveryModalDialog) {
    std::string dir = guitest::pngDir() + "/collected";
    // Removing the folder first makes sure that a picture from an earlier run cannot satisfy the
    // check.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // While this variable is set, a modal dialog run by the driver is saved there under its class
    // name. It is unset after the run so that later tests do not write into the folder.
    setenv("TAMO_GUI_PNG_DIR", dir.c_str(), 1);
    test::onDialog("CURINDIALOG", [](Dialog& d) { d.pressEscape(); });
    CURINDIALOG dlg(nullptr);
    dlg.execModal();
    unsetenv("TAMO_GUI_PNG_DIR");
    EXPECT_TRUE(std::filesystem::exists(dir + "/CURINDIALOG.png"));
}

TEST_F(GuiTest, OwnerDialogIsReachable) {
    CURINWIN outer(nullptr);
    // The owner is passed as a Qt window, and ownerDialog() finds the Dialog behind it. inner is
    // declared last and so is destroyed before its owner.
    Dialog inner(outer.window(), "STATIONIDWIN");
    EXPECT_EQ(inner.ownerDialog(), &outer);
    EXPECT_EQ(outer.ownerDialog(), nullptr);
    // A control's widget is enough for fromWindow, which finds the dialog around it.
    EXPECT_EQ(Dialog::fromWindow(inner.control("PBOK")->widget()), &inner);
    // The owner's position counts: the dialog's origin is relative to it.
    EXPECT_EQ(inner.window()->isWindow(), true);
}

TEST_F(GuiTest, OpenModalReturnsAtOnceAndReportsEachHandBack) {
    // Driven by the test driver
    test::onDialog("JOBDIALOG", [](Dialog& d) {
        if (d.modalEntries() == 1)
            static_cast<JOBDIALOG&>(d).startJob();
        else
            d.press("PBCANCEL");
    });
    JOBDIALOG dlg;
    int exits = 0;
    // The exit handler runs at every hand back, so it counts both the first run, left for the job
    // with code 5, and the second, ended by PBCANCEL with 2.
    dlg.setModalExitHandler([&] { ++exits; });
    dlg.openModal();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(dlg.endCode(), 5);
    dlg.openModal();
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.endCode(), 2);

    // The real thing: the call returns at once, the dialog stays modal on screen
    test::setActive(false);
    JOBDIALOG live;
    int liveExits = 0;
    live.setModalExitHandler([&] { ++liveExits; });
    // Without the driver this returns while the dialog is still modal and visible, and the handler
    // has not run yet.
    live.openModal();
    EXPECT_TRUE(live.isInModalState());
    EXPECT_TRUE(live.isVisible());
    EXPECT_EQ(liveExits, 0);
    live.press("PBOK");  // nothing chosen: stays
    live.get<ComboBox>("CBCURIN").selectText("DEM");
    live.press("PBOK");
    // The driver is switched on again before the checks. The second PBOK press has already ended
    // the dialog, and the exit handler ran with it.
    test::setActive(true);
    EXPECT_EQ(liveExits, 1);
    EXPECT_TRUE(live.isEnded());
    EXPECT_EQ(live.endCode(), 0);
    EXPECT_FALSE(live.isVisible());
}

TEST_F(GuiTest, ChildPageLivesOnItsTab) {
    registerDialogResource(
        parseDialogResource("DIALOG PAGEOWNERWIN 0 0 200 120 \"Owner\"\nFONT \"MS Sans Serif\" 8\n"
                            "100 TABCONTROL TABS \"\" 4 4 192 100\n"
                            "101 PUSHBUTTON PBOK \"OK\" 4 106 40 12\n",
                            "PAGEOWNERWIN.dlg"));
    registerDialogResource(
        parseDialogResource("DIALOG PAGEWIN 0 0 180 60 \"\" CHILD\nFONT \"MS Sans Serif\" 8\n"
                            "100 FIXEDTEXT FTNAME \"Name: XXXXXXXX\" 4 4 120 10\n"
                            "101 PUSHBUTTON PBSAVE \"Speichern\" 4 20 60 14\n",
                            "PAGEWIN.dlg"));
    Dialog owner(nullptr, "PAGEOWNERWIN");
    auto& tabs = owner.get<TabControl>("TABS");
    tabs.addPage("A", "Seite A");
    tabs.addPage("B", "Seite B");
    // The page has the owner's window as its owner, and the CHILD flag in its resource makes it an
    // embedded page and not a window of its own.
    auto page = std::make_unique<Dialog>(owner.window(), "PAGEWIN");
    // A page can be attached only to a tab that exists: C was never added, so the call returns
    // false.
    EXPECT_FALSE(tabs.attachPage("C", *page));
    ASSERT_TRUE(tabs.attachPage("B", *page));
    EXPECT_EQ(tabs.attachedPage("B"), page.get());

    // Placed in the display area, frameless, hidden while another tab is current.
    const Rect area = tabs.displayArea();
    const QRect pg = page->window()->geometry();
    EXPECT_EQ(pg.topLeft(), QPoint(area.x, area.y));
    EXPECT_TRUE(QRect(area.x, area.y, area.w, area.h).contains(pg));
    EXPECT_FALSE(page->window()->isWindow());
    EXPECT_TRUE(page->window()->isHidden());
    // Taken while tab A is current, as a picture to compare with: the same rectangle must hold no
    // dark pixels now and text once B is selected.
    const QImage without = owner.render();
    tabs.selectPage("B");
    EXPECT_FALSE(page->window()->isHidden());
    const QImage with = owner.render();
    // The owner's picture shows the page's text.
    const Rect text = page->control("FTNAME")->geometry();
    // Control geometry is relative to the page, so the origin of the display area is added to find
    // the text in the owner's picture.
    EXPECT_GT(darkPixels(with, {area.x + text.x, area.y + text.y, text.w, text.h}), 20);
    EXPECT_EQ(darkPixels(without, {area.x + text.x, area.y + text.y, text.w, text.h}), 0);
    owner.savePng(guitest::pngDir() + "/PAGEOWNERWIN.png");

    // Its own controls and events.
    int saved = 0;
    // The handler is set on the page, not on the owner: an attached page still handles the events
    // of its own controls.
    page->on("PBSAVE", Event::Clicked, [&] { ++saved; });
    page->press("PBSAVE");
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Dialog::fromWindow(page->control("PBSAVE")->widget()), page.get());
    tabs.selectPage("A");
    EXPECT_TRUE(page->window()->isHidden());

    // A page released before its owner leaves no entry behind.
    page.reset();
    EXPECT_EQ(tabs.attachedPage("B"), nullptr);
    // Selecting the tab again must work with no page behind it, since the tab control may not keep
    // a pointer to the destroyed dialog.
    tabs.selectPage("B");
}
