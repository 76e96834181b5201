/*
 * Tests the message boxes, file dialogs, shell window, menu resources and event loop of the GUI
 * layer. Most of the box and file dialog tests queue their answers first, make the calls and then
 * read what the test driver recorded. Two tests switch the driver off to run Qt's own dialogs;
 * there a zero timer, set before the blocking call, fires inside the dialog's event loop and
 * closes it. Process-wide state such as the driver switch, environment, locale, translations and
 * exit routine is put back by the test that changed it, because the tests share one process.
 */
#include "gui_test_util.h"
#include "platform/gui/application.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/shellwindow.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tamo::gui;
using guitest::GuiTest;

// ---------------------------------------------------------------- message boxes

TEST_F(GuiTest, YesNoBoxAnsweredNoReturnsNo) {
    // The answer has to wait in the queue before the box is asked for, since the driver takes it
    // during the call and treats an empty queue as a failure.
    test::queueAnswer(IDNO);
    int a = messageBox(nullptr, "Soll die Datei gelöscht werden?", "Anfrage",
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(a, IDNO);
    ASSERT_EQ(test::shownBoxes().size(), 1u);
    EXPECT_EQ(test::shownBoxes()[0].text, "Soll die Datei gelöscht werden?");
    EXPECT_EQ(test::shownBoxes()[0].caption, "Anfrage");
    EXPECT_EQ(test::shownBoxes()[0].answer, IDNO);
    // Zero left over shows that one box uses up exactly one answer.
    EXPECT_EQ(test::pendingAnswers(), 0);
}

// Queues seven answers at once and then asks seven boxes. A box that took no answer or two would
// shift the ones after it: had the first box taken two, the second would get IDCANCEL where
// IDRETRY is expected.
TEST_F(GuiTest, AnswersComeInQueueOrderForEveryKind) {
    struct Case {
        unsigned flags;
        int answer;
        const char* caption;
    };
    // Each answer belongs to a button its box has, because the driver refuses an answer the box
    // does not offer.
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, IDOK, "Info"},
        {MB_RETRYCANCEL | MB_ICONEXCLAMATION, IDRETRY, "Warnung"},
        {MB_RETRYCANCEL, IDCANCEL, "Fehler"},
        {MB_YESNO | MB_SYSTEMMODAL | MB_TOPMOST, IDYES, "Anfrage"},
        {MB_OKCANCEL, IDCANCEL, "Info"},
        {MB_YESNOCANCEL, IDCANCEL, "Anfrage"},
        {MB_ABORTRETRYIGNORE, IDIGNORE, "Fehler"},
    };
    for (const auto& c : cases) test::queueAnswer(c.answer);
    for (const auto& c : cases) EXPECT_EQ(messageBox(nullptr, "Text", c.caption, c.flags), c.answer) << c.caption;
    EXPECT_EQ(test::shownBoxes().size(), std::size(cases));
}

// A box is as wide as its longest line up to the screen's width; a longer
// line wraps (a path at its separators) and the box grows in height.
TEST_F(GuiTest, BoxGrowsToItsLongestLineUpToTheScreenAndWrapsLongerOnes) {
    const std::string dir = guitest::pngDir() + "/fitted-boxes";
    // Emptied first because the test later counts the PNG files here; pictures left by an earlier
    // run would make more than three.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Sends the box pictures to this test's own folder. The variable is set only around the three
    // calls, so pictures of other tests do not mix in.
    setenv("TAMO_GUI_PNG_DIR", dir.c_str(), 1);
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    // Measured in the font Qt gives to message boxes; widths taken in another font could not be
    // compared with the box pictures.
    const QFontMetrics fm(QApplication::font("QMessageBox"));
    std::string path = "/home/planer/projekte";
    // Adds folders until the path is at least three screens wide: on a screen of 800 pixels it
    // stops at 2400 or more. The line below has to pass two thirds of the screen, 533 pixels
    // there.
    while (fm.horizontalAdvance(QString::fromStdString(path)) < screenWidth * 3)
        path += "/unterordner_mit_langem_namen";
    // A line somewhat wider than Qt's own box allows (half the screen).
    std::string wide = "Die Projektdatenbank ist schreibgeschützt:";
    while (fm.horizontalAdvance(QString::fromStdString(wide)) < screenWidth * 2 / 3) wide += " weiter";
    // One text per case: far below the limit, between half and full width, and a two-line text
    // whose second line must wrap.
    const std::string texts[] = {"Kurz.", wide, "Die Datei kann nicht geschrieben werden:\r\n" + path + "/LV.docx"};
    for (int i = 0; i < 3; ++i) test::queueAnswer(IDOK);
    for (const auto& t : texts) messageBox(nullptr, t, "Info", MB_OK | MB_ICONINFORMATION);
    // Unset before the first ASSERT, which leaves the function when it fails and would let the
    // variable reach later tests.
    unsetenv("TAMO_GUI_PNG_DIR");
    ASSERT_EQ(test::shownBoxes().size(), 3u);
    // Numbered per process: the three pictures of the folder are this test's, in order.
    std::vector<QImage> boxes;
    // A directory iterator gives files in no set order, so they are collected and sorted before
    // the pictures are matched to the texts.
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".png") files.push_back(e.path());
    // Skips the five characters before the number in the file name and compares as numbers;
    // compared as text, 10 would come before 9.
    const auto number = [](const std::filesystem::path& f) { return std::stoi(f.stem().string().substr(5)); };
    std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) { return number(a) < number(b); });
    boxes.reserve(files.size());
    for (const auto& f : files) boxes.emplace_back(QString::fromStdString(f.string()));
    // An ASSERT, since the indexes 0 to 2 below need three pictures.
    ASSERT_EQ(boxes.size(), 3u);
    const QImage& small = boxes[0];
    const QImage& wider = boxes[1];
    const QImage& wrapped = boxes[2];
    EXPECT_LT(small.width(), screenWidth / 2);
    // Wider than the bare text means the line was left whole, with room for the margins beside it.
    EXPECT_GT(wider.width(), fm.horizontalAdvance(QString::fromStdString(wide)));
    EXPECT_LE(wider.width(), screenWidth);
    EXPECT_LE(wrapped.width(), screenWidth);
    // A wrapped box still uses the width there is: on a screen of 800 pixels it must be wider than
    // 600 and at most 800.
    EXPECT_GT(wrapped.width(), screenWidth * 3 / 4);
    // Three screen widths of path need at least three more lines.
    EXPECT_GT(wrapped.height(), wider.height() + 2 * fm.height());
}

// Catches the exception by hand because the message matters too: whoever reads a failed run must
// find the box's text and caption in it.
TEST_F(GuiTest, UnexpectedBoxFailsNamingItsText) {
    try {
        // Nothing is queued, so the default failure handler throws and the call does not return.
        messageBox(nullptr, "Die Tabelle ist gesperrt.", "Fehler", MB_OK | MB_ICONHAND);
        FAIL() << "no failure";
    } catch (const test::TestDriverFailure& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("Die Tabelle ist gesperrt."), std::string::npos) << m;
        EXPECT_NE(m.find("Fehler"), std::string::npos) << m;
    }
    // An answer the box does not offer is a test error too.
    test::queueAnswer(IDYES);
    // The queue is not empty here; the failure comes from IDYES not being a button of an MB_OK
    // box.
    EXPECT_THROW(messageBox(nullptr, "Weiter?", "Info", MB_OK), test::TestDriverFailure);
}

// A failure handler that returns instead of throwing still lets the box come back with an answer:
// one report is made and the Yes/No box gives IDNO.
TEST_F(GuiTest, FailureHandlerSeesUnexpectedBoxAndNothingBlocks) {
    std::vector<std::string> failures;
    test::setFailureHandler([&](const std::string& m) { failures.push_back(m); });
    EXPECT_EQ(messageBox(nullptr, "Fortfahren?", "Anfrage", MB_YESNO), IDNO);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Fortfahren?"), std::string::npos);
}

// With the driver off, messageBox runs a real event loop and returns only when a button is
// pressed, so the key press has to be arranged before the call.
TEST_F(GuiTest, RealMessageBoxRunsWhenTheDriverIsOff) {
    test::setActive(false);
    // Press the default button (No) as soon as the box is up.
    QTimer::singleShot(0, [] {
        // The caller gets no pointer to the box, so it is looked up among the top-level widgets by
        // its class name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("QMessageBox")) {
                std::string path = guitest::pngDir() + "/messagebox.png";
                saveWidgetPng(w, path);
                std::printf("rendered %s\n", path.c_str());
                // Return presses the default button. MB_DEFBUTTON2 makes that No, so the expected
                // answer also shows that the flag reached the Qt box.
                QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(w, &ret);
            }
    });
    int a = messageBox(nullptr, "Soll die Änderung übernommen werden?", "Anfrage",
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    // Switched on again before the check, so that later boxes answer from the queue and do not
    // wait for a user.
    test::setActive(true);
    EXPECT_EQ(a, IDNO);
}

// ---------------------------------------------------------------- file dialogs

TEST_F(GuiTest, FileDialogsAnswerFromTheQueueAndRecordTheRequest) {
    // Four answers for the four calls below, taken in this order whatever the kind of dialog; the
    // empty list is the cancelled one.
    test::queueFileAnswer({"/tmp/a.dbf", "/tmp/b.dbf"});
    test::queueFileAnswer({});
    test::queueFileAnswer({"/tmp/neu.xlsx"});
    test::queueFileAnswer({"/tmp/ordner"});
    FileDialogOptions o;
    o.caption = "Tabellen öffnen";
    o.filters = {{"Tabellen", "*.dbf"}, {"Alle Dateien", "*.*"}};
    o.initialDir = "/tmp";
    o.multiSelect = true;
    // With multiSelect both queued paths come back, in the order they were queued.
    EXPECT_EQ(openFileDialog(nullptr, o), (std::vector<std::string>{"/tmp/a.dbf", "/tmp/b.dbf"}));
    EXPECT_TRUE(openFileDialog(nullptr, o).empty());  // cancelled
    FileDialogOptions s;
    s.caption = "Speichern unter";
    s.fileName = "neu.xlsx";
    EXPECT_EQ(saveFileDialog(nullptr, s), "/tmp/neu.xlsx");
    EXPECT_EQ(folderDialog(nullptr, "Ordner wählen", "/tmp"), "/tmp/ordner");
    ASSERT_EQ(test::fileRequests().size(), 4u);
    EXPECT_EQ(test::fileRequests()[0].kind, "open");
    EXPECT_EQ(test::fileRequests()[0].filters.size(), 2u);
    EXPECT_EQ(test::fileRequests()[2].fileName, "neu.xlsx");
    // The prompts asked for travel with the request.
    EXPECT_TRUE(test::fileRequests()[2].overwritePrompt);
    // The options in s set neither prompt, so this is what a save dialog asks for by default: a
    // question before overwriting, none before creating.
    EXPECT_FALSE(test::fileRequests()[2].createPrompt);
    EXPECT_EQ(test::fileRequests()[3].kind, "folder");
    // The fifth call finds the queue empty and fails like an unexpected box.
    EXPECT_THROW(saveFileDialog(nullptr, s), test::TestDriverFailure);
}

// ---------------------------------------------------------------- shell window

TEST_F(GuiTest, ShellWindowMenuToolbarAcceleratorsAndStatusBar) {
    ShellWindow sw("tamoCAD R4 - Test");
    EXPECT_EQ(sw.window()->objectName().toStdString(), "ShellWindow");
    // Menu, toolbar and accelerators come from the resources of one name and meet in the item ids,
    // so one id reaches the entry in each of them.
    sw.setMenu("TESTMENU");
    sw.setToolbar(toolbarResource("TESTMENU"));
    sw.setAccelerators(acceleratorResource("TESTMENU"));
    EXPECT_EQ(sw.itemIds(), (std::vector<int>{100, 101, 102, 110, 111, 199}));
    EXPECT_TRUE(sw.hasItem(101));
    EXPECT_TRUE(sw.hasItem(102));
    EXPECT_FALSE(sw.hasItem(4711));
    // The menu text keeps its mnemonic sign and, after the tab, the key name; lookups by text have
    // to spell both.
    EXPECT_EQ(sw.itemText(101), "Ö&ffnen...\tSTRG+O");
    EXPECT_TRUE(sw.isItemEnabled(101));
    EXPECT_FALSE(sw.isItemEnabled(102));  // GRAYED
    EXPECT_TRUE(sw.isItemChecked(111));
    // What a user can reach on the window: a grayed item too, no other.
    EXPECT_TRUE(sw.offersItemFor("OPENEVENT"));
    EXPECT_TRUE(sw.offersItemFor("SAVEEVENT"));
    EXPECT_FALSE(sw.offersItemFor("PRINTEVENT"));
    EXPECT_FALSE(sw.offersItemFor(""));

    std::vector<std::string> ran;
    // Handlers are bound by event name or by id. Item 101 carries OPENEVENT, so triggering it by
    // id runs the handler bound by name.
    sw.on("OPENEVENT", [&] { ran.push_back("open"); });
    sw.on(199, [&] { ran.push_back("end"); });
    sw.trigger(101);
    sw.trigger(102);  // disabled: nothing
    sw.trigger(199);
    // Two entries from three triggers: the disabled item 102 left nothing behind.
    EXPECT_EQ(ran, (std::vector<std::string>{"open", "end"}));

    EXPECT_TRUE(sw.enableItem(102));
    EXPECT_TRUE(sw.isItemEnabled(102));
    EXPECT_TRUE(sw.disableItem(101));
    EXPECT_FALSE(sw.isItemEnabled(101));
    // Only checked items show a mark; the others no empty box.
    auto menuAction = [&](const char* text) -> QAction* {
        // The parent check keeps to actions owned by a menu, so another action with the same text
        // is not taken by mistake. Without a match the result is null, hence the ASSERT before the
        // pointers are used.
        for (QAction* a : sw.window()->findChildren<QAction*>())
            if (a->text() == QString::fromUtf8(text) && qobject_cast<QMenu*>(a->parent())) return a;
        return nullptr;
    };
    QAction* open = menuAction("Ö&ffnen...\tSTRG+O");
    QAction* bar = menuAction("&Statusleiste");
    ASSERT_TRUE(open && bar);
    EXPECT_FALSE(open->isCheckable());
    EXPECT_TRUE(bar->isCheckable() && bar->isChecked());
    // Unchecking takes the checkable state away as well; a checkable action without its mark would
    // show an empty box in the menu.
    EXPECT_TRUE(sw.checkItem(111, false));
    EXPECT_FALSE(sw.isItemChecked(111));
    EXPECT_FALSE(bar->isCheckable());
    EXPECT_TRUE(sw.checkItem(101));
    EXPECT_TRUE(open->isCheckable() && open->isChecked());
    EXPECT_TRUE(sw.checkItem(101, false));
    // An unknown id is answered with false, not with an exception.
    EXPECT_FALSE(sw.enableItem(4711));

    sw.setStatusText("Bereit");
    EXPECT_EQ(sw.statusText(), "Bereit");
    sw.setStatusText("Projekt X", 1);
    EXPECT_EQ(sw.statusText(1), "Projekt X");
    sw.showClock(true);
    // Only the length is checked, since the time shown differs from run to run.
    EXPECT_EQ(sw.clockText().size(), 8u);
    // A fixed size makes the picture comparable between runs.
    sw.window()->resize(400, 200);
    std::string path = guitest::pngDir() + "/shellwindow.png";
    EXPECT_TRUE(saveWidgetPng(sw.window(), path));
    std::printf("rendered %s\n", path.c_str());
}

// Keys pressed and the toolbar read as a user meets them.
TEST_F(GuiTest, ShellWindowKeysAndToolbarState) {
    ShellWindow sw("tamoCAD R4 - Test");
    sw.setMenu("TESTMENU");
    sw.setToolbar(toolbarResource("TESTMENU"));
    sw.setAccelerators(acceleratorResource("TESTMENU"));
    int opened = 0;
    sw.on("OPENEVENT", [&] { ++opened; });
    EXPECT_TRUE(sw.pressKey("Ctrl+O"));
    // The German key name means the same key as Ctrl, so the handler has run twice by now.
    EXPECT_TRUE(sw.pressKey("STRG+O"));
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(sw.pressKey("F1"));  // no such key in the table
    EXPECT_TRUE(sw.disableItem(101));
    EXPECT_TRUE(sw.pressKey("Ctrl+O"));  // the key exists, its item is disabled
    // pressKey tells whether the key is in the table, not whether something ran; the unchanged
    // count shows that the disabled item stayed silent.
    EXPECT_EQ(opened, 2);

    const auto bar = sw.toolbarState();
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[0].id, 101);
    EXPECT_FALSE(bar[0].enabled);
    // The tooltip is plain text, without the mnemonic, the dots and the key name that the menu
    // text of the same item carries.
    EXPECT_EQ(bar[0].tooltip, "Öffnen");
    // An entry with id 0 keeps its place between the buttons, so positions in this list are not a
    // count of the items.
    EXPECT_EQ(bar[1].id, 0);
    EXPECT_EQ(bar[2].id, 102);
    EXPECT_EQ(bar[2].tooltip, "Speichern");
    EXPECT_TRUE(ShellWindow("Leer").toolbarState().empty());
}

TEST_F(GuiTest, ShellWindowOpensAtALargeShareOfTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ShellWindow sw("tamoCAD R4 - Test");
    sw.setMenu("TESTMENU");
    sw.show();
    EXPECT_GE(sw.window()->width(), screen.width() / 2);
    EXPECT_GE(sw.window()->height(), screen.height() / 2);
    EXPECT_TRUE(screen.contains(sw.window()->geometry()));
    // In the middle of the screen, not in a corner of it.
    const QPoint off = sw.window()->frameGeometry().center() - screen.center();
    // Horizontal and vertical distance added together; a few pixels are allowed for the window
    // frame and for rounding.
    EXPECT_LE(off.manhattanLength(), 8) << off.x() << "," << off.y();
    sw.hide();
    // A size the program chose stays.
    ShellWindow sized("tamoCAD R4 - Test");
    // Resized before show, as show picks the large default only for a window whose size nobody has
    // set.
    sized.window()->resize(300, 200);
    sized.show();
    EXPECT_EQ(sized.window()->size(), QSize(300, 200));
    sized.hide();
}

TEST_F(GuiTest, MenuResourceErrorsNameFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"MENU M\nITEM x \"a\"\nEND\n", "m.menu:2:"},
        {"MENU M\nPOPUP 1 \"a\"\nITEM 2 \"b\"\nEND\n", "m.menu:4: missing END"},
        {"MENU M\nFOO 1 \"a\"\nEND\n", "m.menu:2: expected ITEM"},
        {"ACCELERATORS A\nCtrl+O 1\nEND\n", "m.menu:2:"},
    };
    for (auto& [text, expect] : cases) {
        try {
            parseMenuResource(text, "m.menu");
            // ADD_FAILURE goes on with the next case, where FAIL would leave the test.
            ADD_FAILURE() << text;
        } catch (const ResourceError& e) {
            // rfind from position 0 finds the text only at the very start, so this checks that the
            // message begins with file and line.
            EXPECT_EQ(std::string(e.what()).rfind(expect, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(menuResource("NOSUCHMENU"), ResourceError);
}

// ---------------------------------------------------------------- application

TEST_F(GuiTest, ApplicationDoesNotQuitOnLastWindowClosed) {
    // Closing the last window must not end the program; the loop ends through quitEventLoop.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    EXPECT_TRUE(isHeadless());
    EXPECT_TRUE(test::active());
}

TEST_F(GuiTest, ExitRoutineRunsExactlyOnceWhateverEndsTheLoop) {
    int runs = 0;
    setExitRoutine([&] { ++runs; });
    // The timer can fire only once the loop runs, so this quit comes from inside the loop, and its
    // code 3 becomes the loop's result.
    QTimer::singleShot(0, [] { quitEventLoop(3); });
    EXPECT_EQ(runEventLoop(), 3);
    EXPECT_EQ(runs, 1);
    // runEventLoop has already run the routine, so asking again reports false and the counter
    // stays at 1.
    EXPECT_FALSE(runExitRoutine());
    EXPECT_TRUE(exitRoutineHasRun());
    EXPECT_EQ(runs, 1);

    // A quit asked for before the loop starts still ends it at once.
    int runs2 = 0;
    // Setting a routine arms it anew, although the one before it has run.
    setExitRoutine([&] { ++runs2; });
    // Qt ignores an exit asked for before its loop starts, so the request has to be remembered
    // until runEventLoop is called.
    quitEventLoop(0);
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_EQ(runs2, 1);
    // Takes the routine out, since it holds references to this test's local counters.
    setExitRoutine(nullptr);
}

TEST_F(GuiTest, WaitCursorIsRestored) {
    {
        WaitCursor wc;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // The end of the block destroyed the WaitCursor, which took its cursor off Qt's stack again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GuiTest, RealFileDialogsRunWhenTheDriverIsOff) {
    test::setActive(false);
    std::string dir = guitest::pngDir();
    std::string target = dir + "/gewählt.txt";
    // Call it before the dialog opens: the timer waits for the dialog's own loop. The path is
    // captured by value because the function has long returned when the timer fires.
    auto acceptWith = [](const std::string& path) {
        QTimer::singleShot(0, [path] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) {
                    fd->selectFile(QString::fromStdString(path));
                    // accept is a protected slot of QFileDialog, so it is called by name through
                    // Qt's meta-object.
                    QMetaObject::invokeMethod(fd, "accept");
                }
        });
    };
    FileDialogOptions s;
    s.caption = "Speichern unter";
    s.initialDir = dir;
    // Without this, a file left by an earlier run would bring up the overwrite question, and
    // nothing here would answer it.
    s.overwritePrompt = false;
    s.filters = {{"Texte", "*.txt"}};
    acceptWith(target);
    EXPECT_EQ(saveFileDialog(nullptr, s), target);

    { std::ofstream(target) << "x"; }
    // An open dialog accepts only an existing file. The block above closes its stream at once, so
    // the file is on disk by now.
    FileDialogOptions o;
    o.initialDir = dir;
    // The single-shot timer is used up after one dialog, so the second one needs its own.
    acceptWith(target);
    auto got = openFileDialog(nullptr, o);
    test::setActive(true);
    EXPECT_EQ(got, std::vector<std::string>{target});
}

// Qt's file dialog in the German edition: its own texts in German, its
// columns wide enough for a file's size and date.
TEST_F(GuiTest, FileDialogSpeaksGermanAndShowsItsColumnsWhole) {
    const std::string dir = guitest::pngDir() + "/filedialog-de";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    { std::ofstream(dir + "/in-0001.TDB") << std::string(271000, 'x'); }
    { std::ofstream(dir + "/Zeichnungsliste mit langem Namen.xlsx") << "x"; }
    // Loaded before the dialog is built, so that its labels are created in German.
    ASSERT_TRUE(loadQtTranslations("de")) << "qt6-translations-l10n is not installed";
    {
        QFileDialog dlg;
        FileDialogOptions o;
        o.caption = "Zeichnungen hinzufügen";
        o.initialDir = dir;
        o.filters = {{"tamoCAD-Massendatei", "*.TDB;*.MAS;*.TQF"}, {"Alle Dateien", "*.*"}};
        // Filters count from 1 here: 2 is the one for all files, which lists the .xlsx file beside
        // the .TDB file.
        o.filterIndex = 2;
        // Sets the dialog up without running it, so the test can look at its parts while it stays
        // open.
        prepareFileDialog(dlg, o);
        dlg.show();
        // Qt reads the folder in another thread. About half a second of processed events (50 times
        // 10 ms) lets the rows arrive and the columns settle.
        for (int i = 0; i < 50; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        // These object names belong to Qt's own widget dialog; a native dialog of the desktop
        // would have no such children.
        auto* lookIn = dlg.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text().toStdString(), "Suchen in:");
        auto* name = dlg.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        ASSERT_NE(name, nullptr);
        // The mnemonic sign is removed, because its place in the word is up to the translation.
        EXPECT_EQ(name->text().remove(QLatin1Char('&')).toStdString(), "Dateiname:");
        auto* box = dlg.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(box, nullptr);
        std::vector<std::string> buttons;
        for (auto* b : box->buttons()) buttons.push_back(b->text().remove(QLatin1Char('&')).toStdString());
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Öffnen"), buttons.end());
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Abbrechen"), buttons.end());
        // Every column but the name's as wide as its widest text.
        auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        // Without rows the loops below would check nothing and still pass.
        ASSERT_GE(tree->model()->rowCount(tree->rootIndex()), 2);
        for (int c = 1; c < tree->header()->count(); ++c)
            for (int r = 0; r < tree->model()->rowCount(tree->rootIndex()); ++r) {
                const QString text = tree->model()->index(r, c, tree->rootIndex()).data().toString();
                // Strictly greater, since a column exactly as wide as its text leaves no room for
                // the cell's margins.
                EXPECT_GT(tree->header()->sectionSize(c), tree->fontMetrics().horizontalAdvance(text))
                    << "column " << c << ": " << text.toStdString();
            }
        // Names as they are on disk.
        bool listed = false;
        for (int r = 0; r < tree->model()->rowCount(tree->rootIndex()); ++r)
            listed = listed || tree->model()->index(r, 0, tree->rootIndex()).data().toString() == "in-0001.TDB";
        EXPECT_TRUE(listed);
        EXPECT_TRUE(saveWidgetPng(&dlg, guitest::pngDir() + "/filedialog-de.png"));
    }
    // Translations hold for the whole application, so English is put back for the tests that
    // follow. The dialog is already gone at the end of the block above.
    EXPECT_TRUE(loadQtTranslations("en"));
    std::filesystem::remove_all(dir);
}

TEST(NumberLocale, NumbersStayNeutralUnderADecimalCommaDesktop) {
    // A null argument only asks for the locale. The answer is copied because a later setlocale
    // call may overwrite the buffer it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 12.5);  // locale on purpose
    ASSERT_STREQ(text, "12,50");                     // the desktop's form, as Qt would leave it
    tamo::gui::keepNumbersNeutral();
    std::snprintf(text, sizeof text, "%.2f", 12.5);  // locale on purpose
    EXPECT_STREQ(text, "12.50");
    // Reading follows the same setting as printing: under the decimal comma strtod would stop at
    // the point and return 12.
    EXPECT_DOUBLE_EQ(std::strtod("12.50", nullptr), 12.5);  // locale on purpose
    // Only numbers: the character set stays the desktop's.
    EXPECT_NE(std::string(std::setlocale(LC_CTYPE, nullptr)).find("de_DE"), std::string::npos);
    // The locale belongs to the whole process, so leaving it changed would reach every later test.
    std::setlocale(LC_ALL, before.c_str());
}
