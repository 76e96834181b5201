// The translation editor under the test driver: stepping through a work list,
// storing what is typed, OK merging into the translation table file, Cancel
// leaving it alone.
#include "langdlg/oxucdlg.h"

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace tamo;
using tamo::oxuc::CoxucDlg;
using tamo::testsupport::readAll;
using tamo::testsupport::TempFolder;
using tamo::testsupport::writeAll;

namespace {

// Builds the expected bytes by hand, the mark FF FE and then each code unit low byte first, so the
// tests do not lean on the writer they check. The F of File, 0x0046, becomes 46 00.
std::string oxucDlgLe(const std::u16string& text) {
    std::string out("\xFF\xFE", 2);
    for (char16_t u : text) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

// Gives each test a folder of its own with a work list and a table. File is looked up and found.
// Edit is looked up too, but the table holds an empty translation for it, and View carries the
// number 0 and is not looked up, so two entries start untranslated. Help stands in the table
// alone, to show that a merge keeps entries the work list does not name.
class OxucDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        gui::test::setActive(true);
        // Three entries: the first translated in the table, the others not.
        writeAll(work(), "File\r\n1\r\nEdit\r\n1\r\nView\r\n0\r\n");
        writeAll(table(), oxucDlgLe(u"File\r\nDatei\r\nEdit\r\n\r\nHelp\r\nHilfe\r\n"));
    }
    void TearDown() override { gui::test::reset(); }

    std::string work() const { return dir_.file("work.txt"); }
    std::string table() const { return dir_.file("table.txt"); }

    // Runs the dialog with the handler as its user; answers the end code.
    int run(const std::string& workPath, const std::function<void(CoxucDlg&)>& user) {
        CoxucDlg dlg(nullptr, workPath, table());
        // The handler holds user by reference. That holds because DoModal() runs it and returns
        // before run() does.
        gui::test::onDialog("CoxucDlg", [&](gui::Dialog& d) { user(static_cast<CoxucDlg&>(d)); });
        return dlg.DoModal();
    }

    static std::string field(CoxucDlg& d, const char* name) { return d.get<gui::Edit>(name).text(); }
    static void type(CoxucDlg& d, const std::string& text) { d.get<gui::Edit>("EDTRANSLATION").setText(text); }
    // Joins the four fields with bars so that one comparison checks the whole state. "View||3 /
    // 3|untranslated: 2" is an entry with an empty translation.
    static std::string shown(CoxucDlg& d) {
        return field(d, "EDSOURCE") + "|" + field(d, "EDTRANSLATION") + "|" + field(d, "EDPOSITION") + "|" +
               field(d, "EDUNTRANSLATED");
    }

    // As a member it is constructed before SetUp(), which already writes through work() and
    // table().
    TempFolder dir_{"oxucdlg"};
};

}  // namespace

TEST_F(OxucDialogTest, OpensOnTheFirstOfThreeEntries) {
    std::vector<std::string> seen;
    EXPECT_EQ(run(work(),
                  [&](CoxucDlg& d) {
                      // The state is taken while the dialog is alive and compared after the run.
                      // Had the handler not been called, the list would be empty and the
                      // comparison would fail.
                      seen.push_back(shown(d));
                      EXPECT_EQ(d.caption(), "tamoCAD Double Byte Language Support");
                      EXPECT_TRUE(d.get<gui::Edit>("EDSOURCE").isReadOnly());
                      EXPECT_EQ(d.get<gui::Edit>("EDTRANSLATION").maxLength(), 120);
                      // The picture for review.
                      const std::string shots = std::string(TAMO_BINARY_DIR) + "/screenshots";
                      QDir().mkpath(QString::fromStdString(shots));
                      d.window()->show();
                      EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), shots + "/CoxucDlg.png"));
                      d.press("PBCANCEL");
                  }),
              2);
    EXPECT_EQ(seen, std::vector<std::string>{"File|Datei|1 / 3|untranslated: 2"});
}

// The editor opens centred on its owner's window, or on the screen without one.
TEST_F(OxucDialogTest, OpensCentredOnItsOwnerOrTheScreen) {
    // The owner covers x 150 to 1049 and y 120 to 819, so its centre rounds down to (599, 469).
    QWidget owner;
    owner.setGeometry(150, 120, 900, 700);
    for (QWidget* parent : {&owner, static_cast<QWidget*>(nullptr)}) {
        const QRect area = parent ? owner.frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
        CoxucDlg dlg(parent, work(), table());
        ASSERT_TRUE(dlg.OnInitDialog());
        const QRect placed(dlg.window()->pos(), dlg.window()->size());
        // Halving an odd width or height can lose a pixel on either axis, hence a tolerance of 2
        // over both together.
        EXPECT_LE((placed.center() - area.center()).manhattanLength(), 2)
            << (parent ? "owner" : "screen") << " at " << area.center().x() << "," << area.center().y()
            << ", dialog centre " << placed.center().x() << "," << placed.center().y();
    }
}

TEST_F(OxucDialogTest, EndsOfTheListOnlyStore) {
    std::vector<std::string> seen;
    run(work(), [&](CoxucDlg& d) {
        // File already had a translation, so replacing Datei leaves the count at 2. Giving View
        // its first translation further down takes it to 1.
        type(d, "Ablage");
        d.press("PBPREVIOUS");  // on the first: stored, stays
        seen.push_back(shown(d));
        d.press("PBLAST");
        seen.push_back(shown(d));
        type(d, "Ansicht");
        d.press("PBNEXT");  // on the last: stored, stays
        seen.push_back(shown(d));
        d.press("PBFIRST");
        seen.push_back(shown(d));
        d.press("PBNEXT");
        seen.push_back(shown(d));
        d.press("PBPREVIOUS");
        seen.push_back(shown(d));
        d.press("PBCANCEL");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"File|Ablage|1 / 3|untranslated: 2", "View||3 / 3|untranslated: 2",
                                              "View|Ansicht|3 / 3|untranslated: 1", "File|Ablage|1 / 3|untranslated: 1",
                                              "Edit||2 / 3|untranslated: 1", "File|Ablage|1 / 3|untranslated: 1"}));
}

TEST_F(OxucDialogTest, EnterStoresAndMovesOnAndOkWritesTheTable) {
    std::vector<std::string> seen;
    EXPECT_EQ(run(work(),
                  [&](CoxucDlg& d) {
                      d.window()->show();
                      d.press("PBNEXT");
                      type(d, "Bearbeiten");
                      // A real key event goes to the edit itself, because Enter in that field is
                      // what is tested. sendEvent() delivers it before returning, so the next line
                      // already sees View, the third entry.
                      QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                      QApplication::sendEvent(d.control("EDTRANSLATION")->widget(), &ret);
                      seen.push_back(shown(d));
                      d.press("PBOK");
                  }),
              1);
    EXPECT_EQ(seen, std::vector<std::string>{"View||3 / 3|untranslated: 1"});
    // Replaced in place, the new source appended; UTF-16 with the mark.
    EXPECT_EQ(readAll(table()), oxucDlgLe(u"File\r\nDatei\r\nEdit\r\nBearbeiten\r\nHelp\r\nHilfe\r\nView\r\n\r\n"));
}

TEST_F(OxucDialogTest, CancelLeavesTheTableByteIdentical) {
    writeAll(table(), std::string("File\nDatei\nEdit\n\n"));  // no mark, LF: any rewrite would show
    const std::string before = readAll(table());
    EXPECT_EQ(run(work(),
                  [&](CoxucDlg& d) {
                      type(d, "Ablage");
                      // Moving on stores Ablage in the dialog's table, so Cancel has to drop an
                      // edit already stored and not just one being typed.
                      d.press("PBNEXT");
                      d.press("PBCANCEL");
                  }),
              2);
    EXPECT_EQ(readAll(table()), before);
}

TEST_F(OxucDialogTest, MissingWorkListOpensEmptyAndOkRewritesTheTableUnchanged) {
    // The length is given because the text contains zero bytes, at the first of which the
    // constructor would otherwise stop: 5 and 6 characters of two bytes make 22.
    writeAll(table(), std::string("F\0i\0l\0e\0\n\0D\0a\0t\0e\0i\0\n\0", 22));  // no mark, LF
    std::vector<std::string> seen;
    EXPECT_EQ(run(dir_.file("missing.txt"),
                  [&](CoxucDlg& d) {
                      seen.push_back(shown(d));
                      d.press("PBNEXT");
                      seen.push_back(shown(d));
                      d.press("PBLAST");
                      seen.push_back(shown(d));
                      d.press("PBPREVIOUS");
                      seen.push_back(shown(d));
                      d.press("PBOK");
                  }),
              1);
    // With no entries the position is not held inside the list. It starts at 1, Next makes it 2,
    // Last sets it to the count, 0, and Previous makes it -1, while the text fields stay empty.
    EXPECT_EQ(seen, (std::vector<std::string>{"||1 / 0|untranslated: 0", "||2 / 0|untranslated: 0",
                                              "||0 / 0|untranslated: 0", "||-1 / 0|untranslated: 0"}));
    // The pair is the same, but its form is not: the file now has the mark and CR LF.
    EXPECT_EQ(readAll(table()), oxucDlgLe(u"File\r\nDatei\r\n"));
}

TEST_F(OxucDialogTest, UnwritableTableKeepsTheDialogOpen) {
    // SetUp() has written a file under this name, and it must go before a folder can take its
    // place.
    std::filesystem::remove(table());
    std::filesystem::create_directories(table());  // a folder stands where the file goes
    // Queued before the run because the message box comes up inside the press of PBOK.
    gui::test::queueAnswer(gui::IDOK);
    bool openAfterOk = false;
    EXPECT_EQ(run(work(),
                  [&](CoxucDlg& d) {
                      type(d, "Ablage");
                      d.press("PBOK");
                      openAfterOk = !d.isEnded();
                      // The typed translation is still there to be saved elsewhere.
                      EXPECT_EQ(d.table().GetTranslation(1), u"Ablage");
                      // The failed OK left the dialog running, so Cancel has to end it, and the
                      // end code is 2.
                      d.press("PBCANCEL");
                  }),
              2);
    EXPECT_TRUE(openAfterOk);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "The translation table " + table() + " cannot be written.");
    EXPECT_EQ(gui::test::shownBoxes()[0].caption, "tamoCAD Double Byte Language Support");
}
