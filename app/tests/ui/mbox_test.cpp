/*
 * Checks message boxes, window searches and small helpers against a simulated user: a test queues
 * the answer, makes the call and then reads text, caption and flags of the recorded box.
 * Translations come from a term table, which is filled before translation is switched on and the
 * translator object is handed over; without these steps the German texts appear. The noted write
 * failure, the application object and the source of foreign windows are shared state, so tests
 * clear or restore them. Where the CAD side is needed, a window published on a private bus stands
 * for it.
 */
#include "app/ui/mbox.h"

#include "app/tables/oopendbf.h"

#include <QWidget>

#include <cerrno>
#include <optional>

#include "app/tests/lang_testenv.h"
#include "app/ui/apphelpers.h"
#include "app/values/settingslinks.h"
#include "cadlink/tamocadcom.h"
#include "platform/automation/bus.h"
#include "platform/automation/privatebus.h"
#include "platform/automation/window.h"
#include "platform/fs/fault.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"

using namespace tamo::app;
using namespace lang_test;
namespace gt = tamo::gui::test;
namespace gui = tamo::gui;

namespace {

class MessageBox : public LangEnv {
protected:
    // The word "Speichern?" is entered under two categories with different translations, so a
    // result of "Save?" or "Store?" tells under which category a function looked it up.
    void withTranslator() {
        makeTermTable({{"MBOX", "Info", "Information"},
                       {"MBOX", "Anfrage", "Query"},
                       {"MBOX", "Speichern?", "Save?"},
                       {"APP_PROMPT", "Speichern?", "Store?"}});
        translationOn();
        t = std::make_unique<T>();
        setTranslator(t.get());
    }
    std::unique_ptr<T> t;
};

using AppHelpers = MessageBox;

}  // namespace

// A term with an entry is replaced, a worded text without one becomes the marker for untranslated
// texts, and the number 300 passes unchanged. The application name stands before the caption with
// one blank, which stays at the end when the caption is empty. With the last argument true,
// neither text nor caption is looked up.
TEST_F(MessageBox, CaptionAndTranslationRules) {
    withTranslator();
    struct Case {
        std::string text, caption;
        bool untranslated;
        std::string shownText, shownCaption;
    } cases[] = {
        {"Speichern?", "Anfrage", false, "Save?", "MVLT Database Server Query"},  // category MBOX
        {"Speichern?", "Anfrage", true, "Speichern?", "MVLT Database Server Anfrage"},
        {"Neu hier", "Info", false, "<<untranslated>>", "MVLT Database Server Information"},
        {"300", "", false, "300", "MVLT Database Server "},
    };
    for (const auto& c : cases) {
        gt::reset();
        gt::queueAnswer(gui::IDYES);
        EXPECT_EQ(MBOX(0, c.text, c.caption, gui::MB_YESNO | gui::MB_ICONQUESTION, c.untranslated), gui::IDYES);
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text, c.shownText) << c.text;
        EXPECT_EQ(gt::shownBoxes()[0].caption, c.shownCaption) << c.text;
        EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_YESNO | gui::MB_ICONQUESTION);
    }
}

// The read-only notice is put together from translated texts and the folder:
// it is shown as it is, not looked up as a whole a second time.
TEST_F(MessageBox, ReadOnlyFolderNoticeSpeaksTheInterfaceLanguage) {
    // Stored the way the translator looks terms up.
    makeTermTable(
        {{"APP_PROMPT", T::FIXASIAEAST("Der Ordner ist schreibgeschützt, seine Tabellen können nur gelesen werden:"),
          "The folder is read-only; its tables can only be read:"},
         {"APP_PROMPT", T::FIXASIAEAST("Änderungen werden nicht gespeichert."), "Changes are not saved."},
         {"APP_PROMPT", "Info", "Information"}},
        100);
    translationOn();
    t = std::make_unique<T>();
    setTranslator(t.get());
    const stdfs::path folder = root / "readonly-notice";
    // The folder must exist before the expected text is built: canonical resolves links in the
    // path and throws for one that is missing.
    stdfs::create_directories(folder);
    gt::reset();
    gt::queueAnswer(gui::IDOK);
    TELLREADONLY((folder / "OXOBS.DBF").string());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "The folder is read-only; its tables can only be read: " +
                                            stdfs::canonical(folder).string() + "\r\nChanges are not saved.");
    EXPECT_EQ(gt::shownBoxes()[0].caption, "MVLT Database Server Information");
}

TEST_F(MessageBox, PlatformTextsSpeakTheInterfaceLanguage) {
    makeTermTable({{"PUSHBUTTON", "&Ja", "&Yes"},
                   {"PUSHBUTTON", "&Nein", "&No"},
                   {"PUSHBUTTON", "Abbrechen", "Cancel"},
                   {"MBOX", gui::kFileMissingText, "The file does not exist."}});
    // Installed while translation is still off: the same hook gives the German button texts first
    // and the English ones once translation is on, so the setting must be consulted at the time of
    // the request, not at installation.
    installPlatformTextTranslation();
    // German edition: the program's own texts.
    EXPECT_EQ(gui::messageBoxButtons(gui::MB_YESNOCANCEL), (std::vector<std::string>{"&Ja", "&Nein", "Abbrechen"}));
    translationOn();
    T tr;
    setTranslator(&tr);
    EXPECT_EQ(gui::messageBoxButtons(gui::MB_YESNOCANCEL), (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
    EXPECT_EQ(gui::ownText(gui::kFileMissingText, "MBOX"), "The file does not exist.");
    // The translator is a local of this test, so the global pointer to it is dropped before it
    // goes out of scope; the empty function then removes the hook from the platform layer.
    setTranslator(nullptr);
    gui::setTextTranslator({});
}

TEST_F(MessageBox, TranslationOffShowsTextsAsWrittenBehindTheApplicationName) {
    setup->CAPPLICATIONNAME("tamoCAD");
    gt::queueAnswer(gui::IDCANCEL);
    EXPECT_EQ(MBOX(0, "Speichern?", "Frage", gui::MB_OKCANCEL), gui::IDCANCEL);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Speichern?");
    EXPECT_EQ(gt::shownBoxes()[0].caption, "tamoCAD Frage");
}

// The path stands as it is between the two terms, in each language.
TEST_F(MessageBox, AnExchangeFileThatCannotBeOpenedIsNamedInTheInterfaceLanguage) {
    const std::string file = "/home/jürgen/Ausschreibung 2.d83";
    // German has to come first: the English pass switches translation on and nothing in the loop
    // switches it off again.
    for (const bool english : {false, true}) {
        gt::reset();
        if (english) {
            // The first key has no blank at its end, yet the message has one before the path; the
            // second term brings its own blank in German and none in English. The key is spelled
            // with oe, while the German message shows the umlaut.
            makeTermTable({{"MBOX", "Kann Austauschdatei", "Cannot open exchange file"},
                           {"MBOX", " nicht oeffnen.", "."},
                           {"MBOX", "Fehler", "Error"}});
            translationOn();
            t = std::make_unique<T>();
            setTranslator(t.get());
        }
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(EXCHANGEFILENOTOPENED(0, file));
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text, english ? "Cannot open exchange file " + file + "."
                                                    : "Kann Austauschdatei " + file + " nicht öffnen.");
        EXPECT_EQ(gt::shownBoxes()[0].caption, english ? "MVLT Database Server Error" : "MVLT Database Server Fehler");
    }
}

// A failed save names the file whose write failed where it is another than
// the one the step names, and the reason the system gave; the failure is
// reported once.
TEST_F(MessageBox, AFailedSaveNamesTheFileThatFailedAndWhy) {
    const std::string table = "/p/Demo/CMDATA.DBF", memo = "/p/Demo/CMDATA.DBT";
    const struct {
        std::optional<tamo::fs::WriteFailure> noted;
        bool english;
        std::string shown;
    } cases[] = {
        {std::nullopt, false, "Die Daten konnten nicht gespeichert werden:\r\n" + table},
        {tamo::fs::WriteFailure{memo, ENOSPC}, false,
         "Die Daten konnten nicht gespeichert werden:\r\n" + table + "\r\n" + memo + ": Der Datenträger ist voll."},
        {tamo::fs::WriteFailure{table, EIO}, false,
         "Die Daten konnten nicht gespeichert werden:\r\n" + table + ": Ein-/Ausgabefehler."},
        {tamo::fs::WriteFailure{memo, EDQUOT}, false,
         "Die Daten konnten nicht gespeichert werden:\r\n" + table + "\r\n" + memo + ": Der Datenträger ist voll."},
        {tamo::fs::WriteFailure{memo, EACCES}, false,
         "Die Daten konnten nicht gespeichert werden:\r\n" + table + "\r\n" + memo},
        // The term table of the test holds no umlauts.
        {tamo::fs::WriteFailure{memo, EIO}, true,
         "The data could not be saved:\r\n" + table + "\r\n" + memo + ": Input/output error."},
    };
    // A failure of the table itself adds its reason to the table's line, one of the memo file gets
    // a line of its own. ENOSPC and EDQUOT share one sentence; EACCES has none, so just the file
    // name is added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        gt::reset();
        // The English case stands last because translation stays on from here. Sentence, reason
        // and caption are separate terms, since they are looked up one by one.
        if (c.english) {
            makeTermTable({{"MBOX", "Die Daten konnten nicht gespeichert werden:", "The data could not be saved:"},
                           {"MBOX", "Ein-/Ausgabefehler.", "Input/output error."},
                           {"MBOX", "Fehler", "Error"}});
            translationOn();
            t = std::make_unique<T>();
            setTranslator(t.get());
        }
        // The noted failure is shared state: clearing it first keeps the case without one free of
        // a leftover, and the note is set before the call that reads it.
        tamo::fs::clearWriteFailure();
        if (c.noted) tamo::fs::noteWriteFailure(c.noted->file, c.noted->error);
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(NOTSAVED(0, table));
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text, c.shown);
        // NOTSAVED takes the note away when it reports it, so a later message cannot repeat an old
        // reason.
        EXPECT_FALSE(tamo::fs::lastWriteFailure()) << "reported once";
    }
    // A failure of an earlier request of the CAD side is no reason of this one.
    tamo::fs::noteWriteFailure(memo, ENOSPC);
    tamo::dbf::requestBoundary();
    EXPECT_FALSE(tamo::fs::lastWriteFailure());
}

// A file an export cannot write is named in the interface language, with the
// reason the system gave on the next line where it gave one.
TEST_F(MessageBox, AFileThatCannotBeCreatedIsNamedWithTheReason) {
    const std::string file = "/home/jürgen/EXPORT 2.TQX";
    // The reason follows on its own line without a file name, since the sentence already holds the
    // name. EISDIR has no sentence here, so its message equals the one without a note.
    const struct {
        std::optional<tamo::fs::WriteFailure> noted;
        bool english;
        std::string shown;
    } cases[] = {
        {std::nullopt, false, "Kann Datei " + file + " nicht erzeugen."},
        {tamo::fs::WriteFailure{file, ENOSPC}, false,
         "Kann Datei " + file + " nicht erzeugen.\r\nDer Datenträger ist voll."},
        {tamo::fs::WriteFailure{file, EISDIR}, false, "Kann Datei " + file + " nicht erzeugen."},
        {tamo::fs::WriteFailure{file, EIO}, true, "Cannot create file " + file + ".\r\nInput/output error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        gt::reset();
        if (c.english) {
            makeTermTable({{"MBOX", "Kann Datei ", "Cannot create file "},
                           {"MBOX", " nicht erzeugen.", "."},
                           {"MBOX", "Ein-/Ausgabefehler.", "Input/output error."},
                           {"MBOX", "Fehler", "Error"}});
            translationOn();
            t = std::make_unique<T>();
            setTranslator(t.get());
        }
        tamo::fs::clearWriteFailure();
        if (c.noted) tamo::fs::noteWriteFailure(c.noted->file, c.noted->error);
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(FILENOTCREATED(0, file));
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text, c.shown);
        EXPECT_EQ(gt::shownBoxes()[0].caption,
                  c.english ? "MVLT Database Server Error" : "MVLT Database Server Fehler");
        EXPECT_FALSE(tamo::fs::lastWriteFailure()) << "reported once";
    }
}

TEST_F(MessageBox, NotImplementedNotice) {
    gt::queueAnswer(gui::IDOK);
    EXPECT_TRUE(NOTIMPLEMENTED());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Dieser Arbeitsschritt ist noch nicht freigeschaltet.");
    EXPECT_EQ(gt::shownBoxes()[0].caption, "MVLT Database Server Info");
    EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
}

// The link looks a single text up under APP_PROMPT, giving "Store?", while its message box uses
// the category MBOX and shows "Save?" for the same word.
TEST_F(MessageBox, SettingsClassesReachTheTranslatorAndTheMessageBox) {
    withTranslator();
    EXPECT_EQ(settingsLinks().translate("Speichern?"), "Store?");
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(settingsLinks().messageBox("Speichern?", "Info", gui::MB_OK), gui::IDOK);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Save?");
    EXPECT_EQ(gt::shownBoxes()[0].caption, "MVLT Database Server Information");
}

TEST_F(MessageBox, DebugLinesOnlyWhenAskedFor) {
    const char* before = std::getenv("TAMO_TRACE");
    // The value is copied before the loop because setenv and unsetenv may invalidate the pointer
    // that getenv returned; the pointer itself is later just tested for null.
    const std::string saved = before ? before : "";
    // Unset, empty and "0" count as off; "1" lets the line through with a line feed added. The
    // variable changes between calls in one process, so its value must not be cached from the
    // first call.
    for (const auto& [value, shown] :
         std::vector<std::pair<const char*, bool>>{{nullptr, false}, {"", false}, {"0", false}, {"1", true}}) {
        if (value)
            setenv("TAMO_TRACE", value, 1);
        else
            unsetenv("TAMO_TRACE");
        testing::internal::CaptureStderr();
        settingsLinks().debugOutput("SERVICE: 790");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), shown ? "SERVICE: 790\n" : "") << (value ? value : "unset");
    }
    if (before)
        setenv("TAMO_TRACE", saved.c_str(), 1);
    else
        unsetenv("TAMO_TRACE");
}

// The sources are set one after another and stay set, so the steps show which one wins: dialog 22
// goes before main window 11, and the active window 33 goes before the dialog once the in-process
// flag is set as well.
TEST_F(MessageBox, ParentWindowRules) {
    EXPECT_EQ(OYPARENTWINDOW(), 0u);
    setMainWindowHandle(11);
    EXPECT_EQ(OYPARENTWINDOW(), 11u);
    setup->_XPTRDIALOG = 22;
    EXPECT_EQ(OYPARENTWINDOW(), 22u);
    setup->_XLOLEINPROCESS = true;
    setup->_XPTRACTIVEWIN = 33;
    EXPECT_EQ(OYPARENTWINDOW(), 33u);
    // The settings object still holds 22 and 33, but it is reached through the application object;
    // with that gone and the main handle 0, no parent remains.
    setMainWindowHandle(0);
    setAppObject(nullptr);
    EXPECT_EQ(OYPARENTWINDOW(), 0u);
}

TEST_F(MessageBox, OwnerIsOneOfOurWindowsOrNone) {
    QWidget w;
    EXPECT_EQ(ownWidgetOf(handleOf(&w)), &w);
    EXPECT_EQ(ownWidgetOf(4711), nullptr);  // another program's window
    EXPECT_EQ(ownWidgetOf(0), nullptr);
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(MBOX(4711, "x", "y", gui::MB_OK, true), gui::IDOK);
}

TEST_F(MessageBox, CadWindowAsOwnerIsRaisedFirst) {
    tamo::automation::PrivateBus bus(false);
    ASSERT_TRUE(bus.running()) << bus.error();
    auto cadSide = tamo::automation::Bus::connect(bus.address(), "lang-mbox-cad");
    tamo::automation::WindowPublisher w(cadSide, 4712, "AutoCAD 2000", "AfxFrame");
    ASSERT_TRUE(w.publish());
    auto app = std::make_unique<tamo::cadlink::TAMOCADCOM>("MVLT.INI", "NET");
    // Program and CAD side use two connections to the same private bus, so the raise request
    // really travels between them; the window is published before the box asks for it.
    app->setBus(tamo::automation::Bus::connect(bus.address(), "lang-mbox-prog"));
    setAppObject(app.get());
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(MBOX(4712, "x", "y"), gui::IDOK);
    // The request arrives asynchronously, so events are processed until it is recorded, for about
    // 2 seconds at the longest (200 rounds of 10 ms).
    for (int i = 0; i < 200 && w.record().empty(); ++i) {
        tamo::gui::processEvents();
        usleep(10000);
    }
    EXPECT_EQ(w.record(), (std::vector<std::string>{"Raise"}));
    // The fixture's object is put back before the local one is destroyed, so the global pointer
    // does not outlive its target.
    setAppObject(setup.get());
}

TEST_F(AppHelpers, WindowSearchByTitleAndClass) {
    QWidget shell;
    shell.setWindowTitle("tamoCAD R4 - Projekt");
    shell.setProperty("tamoWindowClass", "ShellWindow");
    shell.show();
    QWidget owned(&shell, Qt::Window);
    owned.setWindowTitle("AutoCAD Dialog");
    owned.show();
    setForeignWindowSource([] {
        return std::vector<TopWindow>{{101, "autocad 2000", "AfxFrame", false},
                                      {102, "Brief.doc - Microsoft Word", "OpusApp", false},
                                      {103, "AutoCAD 2000 - [plan.dwg]", "AfxFrame", false},
                                      {104, std::string(300, 'T'), "Long", false}};
    });
    const auto shellHandle = handleOf(&shell);
    const auto ownedHandle = reinterpret_cast<WindowHandle>(&owned);
    EXPECT_EQ(GETWINDOWHANDLEVIATITELANDCLASS("tamoCAD R4", "ShellWindow", true), shellHandle);
    EXPECT_EQ(GETWINDOWHANDLEVIATITELANDCLASS("tamoCAD R4", "shellwindow", true), 0u);
    EXPECT_EQ(GETWINDOWHANDLEVIATITELANDCLASS("tamoCAD R4 - Projekt und mehr", "ShellWindow", false), 0u);
    // Case respected; an owned window is skipped when only top windows count.
    EXPECT_EQ(GETWINDOWHANDLEVIATITEL("AutoCAD", true), 103u);
    // With false the owned dialog counts too and is found before 103, so own windows go ahead of
    // foreign ones here.
    EXPECT_EQ(GETWINDOWHANDLEVIATITEL("AutoCAD", false), ownedHandle);
    EXPECT_EQ(GETWINDOWHANDLEVIATITELPART(" - Microsoft Word", true), 102u);
    EXPECT_EQ(GETWINDOWHANDLEVIATITELSOFT("plan.dwg", true), 103u);
    EXPECT_EQ(GETWINDOWHANDLEVIATITELPART("Excel", false), 0u);
    // Titles are read into 250 bytes.
    EXPECT_EQ(GETWINDOWHANDLEVIATITEL(std::string(249, 'T'), true), 104u);
    // Of the 300 letters 249 remain, as one of the 250 bytes holds no title character; a search
    // for 250 letters is therefore longer than the title and finds nothing.
    EXPECT_EQ(GETWINDOWHANDLEVIATITEL(std::string(250, 'T'), true), 0u);
    setForeignWindowSource(nullptr);
}

TEST_F(AppHelpers, WindowSearchFindsTheCadWindowOnTheBus) {
    tamo::automation::PrivateBus bus(false);
    ASSERT_TRUE(bus.running()) << bus.error();
    auto cad = tamo::automation::Bus::connect(bus.address(), "lang-cad");
    auto prog = tamo::automation::Bus::connect(bus.address(), "lang-prog");
    tamo::automation::WindowPublisher w(cad, 4711, "AutoCAD 2000 - [plan.dwg]", "AfxFrame");
    ASSERT_TRUE(w.publish());
    // The source captures the connection by reference and is asked at search time; it has to be
    // removed before the connection goes out of scope.
    setForeignWindowSource([&prog] { return busWindows(prog); });
    EXPECT_EQ(GETWINDOWHANDLEVIATITELANDCLASS("AutoCAD", "AfxFrame", true), 4711u);
    EXPECT_EQ(GETWINDOWHANDLEVIATITELPART("plan.dwg", true), 4711u);
    setForeignWindowSource(nullptr);
}

TEST_F(AppHelpers, LogicalsAndIntegers) {
    EXPECT_EQ(LOGIC2INT(true), 1);
    EXPECT_EQ(LOGIC2INT(false), 0);
    EXPECT_TRUE(INT2LOGIC(-1));
    EXPECT_TRUE(INT2LOGIC(7));
    EXPECT_FALSE(INT2LOGIC(0));
}

TEST_F(AppHelpers, DocumentDirectoryIsTheProjectDirectory) {
    EXPECT_EQ(GCDOC(), "UNDEFINED");
    const auto p = openProject("Projekt_MVLT");
    EXPECT_EQ(GCDOC(), p.string());
}

TEST_F(AppHelpers, VatDefaultWrittenWhenMissingThenReadBack) {
    // The first call finds no entry, answers 15 and writes it; the next line reads the file with
    // an empty default, so the 15 there can only come from that write.
    EXPECT_EQ(GETUSTDEFAULT(), 15);
    EXPECT_EQ(tamo::profile::getString(md / "DAVUVEZ.INI", "Vater Staat", "USt", ""), "15");
    SETUST(19);
    EXPECT_EQ(GETUSTDEFAULT(), 19);
    SETUST(7.5);
    EXPECT_EQ(GETUSTDEFAULT(), 7.5);
    writeAll(md / "DAVUVEZ.INI", "[Vater Staat]\r\nUSt=viel\r\n");
    // Text that is no number yields 0, not the default of 15, which applies when the entry is
    // missing.
    EXPECT_EQ(GETUSTDEFAULT(), 0);
}

TEST_F(AppHelpers, ModuleLists) {
    writeAll(ini / "MVLT.INI",
             "[tamoCAD Modules]\r\nHowMany=3\r\nModule1=Cable\r\nModule2=lv\r\n"
             "[Kalkumax Modules]\r\nHowMany=1\r\nModule1=Kalk\r\n");
    // The count passes the modules named: the list ends with a message naming file and entry.
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    OXMODULES ox;
    EXPECT_EQ(ox.modules(), (std::vector<std::string>{"CABLE", "LV"}));
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("MVLT.INI: [tamoCAD Modules] Module3"), std::string::npos)
        << tamo::gui::test::shownBoxes()[0].text;
    // The name asked for is trimmed and compared without case. KALK stands in the other section,
    // which the second class reads.
    EXPECT_TRUE(ox.ISMODULEDEFINED("  cable "));
    EXPECT_TRUE(ox.ISMODULEDEFINED("LV"));
    EXPECT_FALSE(ox.ISMODULEDEFINED("KALK"));
    KXMODULES kx;
    EXPECT_TRUE(kx.ISMODULEDEFINED("kalk"));
    writeAll(ini / "MVLT.INI", "[Other]\r\nx=1\r\n");
    OXMODULES none;
    EXPECT_TRUE(none.modules().empty());
    EXPECT_FALSE(none.ISMODULEDEFINED("CABLE"));
}

TEST_F(AppHelpers, ReadOnlyEditShowsBlue) {
    auto res = std::make_shared<tamo::gui::DialogResource>(tamo::gui::parseDialogResource(
        "DIALOG ROTEST 0 0 100 40 \"t\"\nFONT \"MS Sans Serif\" 8\n100 EDIT SLEX \"\" 2 2 60 10\n", "ROTEST.dlg"));
    tamo::gui::Dialog dlg(nullptr, res);
    auto& edit = dlg.get<tamo::gui::Control>("SLEX");
    EXPECT_TRUE(SETREADONLY(edit));
    EXPECT_TRUE(edit.widget()->property("readOnly").toBool());
    // Blue is set as the text colour in the widget's palette, along with the read-only property.
    EXPECT_EQ(edit.widget()->palette().color(QPalette::Text), QColor(0, 0, 255));
}
