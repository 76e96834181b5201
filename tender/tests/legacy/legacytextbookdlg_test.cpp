// The own-book editor, the new-book dialog and the publisher import dialog:
// opening states, loading, the question before the editor is overwritten,
// saving bound to the loaded book, new books, the hand-over to the text
// system (a stub program records its argument) and the import's checks,
// preview and conversion.
#include "tender/legacy/textbookdlg.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/oysetup.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/output/textbooktextsys.h"
#include "results/tests/textsys_fixture.h"
#include "tender/legacy/textbook.h"
#include "tender/legacy/textbooklinks.h"
#include "tender/tests/tender_testenv.h"
#include "tender/textsources/stlb.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// The dialogs here work on books named LBnnn.DBF in the CSOFT2 folder. Tests prepare books with
// book(), press buttons or call their handlers, and check the stored records with bookLines(),
// apart from what the editor shows.
class LegacyTextBookDlgEnv : public textsys_test::TextSysEnv {
protected:
    void SetUp() override {
        TextSysEnv::SetUp();
        gt::reset();
        // Asked for after the base class has set up, as the folder comes from the application
        // object; it may not exist yet.
        dir = app::appObject()->CSOFT2();
        stdfs::create_directories(dir);
    }
    void TearDown() override {
        // Unhooks the text system before the base class tears down, so that a test that installs
        // it leaves nothing for the next one.
        setTextBookLinks(nullptr);
        TextSysEnv::TearDown();
    }
    std::string mfile(const std::string& name) const { return (stdfs::path(dir) / name).string(); }
    // Creates the table if needed, then replaces its lines. The ASSERTs end this helper alone, so
    // a failure here is reported while the test goes on.
    void book(const std::string& number, const common::StringArray& lines) {
        ASSERT_TRUE(CHECK_LB(mfile("LB" + number + ".DBF")));
        ASSERT_TRUE(WRITELBLINES(number, lines, true));
    }
    // Reads the book as one text and splits it at CR LF. A blank record stays as an entry of
    // blanks, and an empty book gives an empty list. EXPECT is used because ASSERT cannot leave a
    // function that returns a value.
    common::StringArray bookLines(const std::string& number) {
        std::string text;
        EXPECT_EQ(READLBTEXT(number, 1000000, text, true), LbRead::Ok);
        common::StringArray out;
        for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
            out.push_back(text.substr(from, end - from));
        return out;
    }
    static std::string png(const std::string& name) {
        const stdfs::path d = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacytextbook";
        stdfs::create_directories(d);
        return (d / (name + ".png")).string();
    }
    // A hidden error line counts as no error, whatever caption it still has.
    static std::string errorLine(gui::Dialog& d) {
        return d.control("ERRMSG")->isVisible() ? d.control("ERRMSG")->caption() : std::string();
    }
    std::string dir;
};

// A book line with a code and a long text (37 columns before the text).
std::string legacyDlgLine(const std::string& code, const std::string& text) {
    // The text starts in column 38. The code must have at most 37 characters, since the difference
    // is unsigned and would wrap round.
    return code + std::string(37 - code.size(), ' ') + text;
}

}  // namespace

TEST_F(LegacyTextBookDlgEnv, EditorWithoutOwnBooksOffersOnlyNewAndClose) {
    EIGENESTLBTEXTEDIALOG dlg(nullptr);
    EXPECT_EQ(dlg.caption(), "Eigene Texte in StLB-Systematik");
    EXPECT_EQ(dlg.get<gui::Edit>("THESINGLELINEEDIT1").text(), kLbRuler);
    EXPECT_EQ(dlg.get<gui::Edit>("THESINGLELINEEDIT2").text(), kLbHeader);
    EXPECT_EQ(dlg.get<gui::Edit>("THEMULTILINEEDIT1").maxLength(), 64000);
    // Without a book there is nothing to load, save or choose.
    for (const char* name : {"PB2", "PB3", "PB5", "PB6", "THECOMBOBOX1"})
        EXPECT_FALSE(dlg.control(name)->isEnabled()) << name;
    for (const char* name : {"PB1", "PB8"}) EXPECT_TRUE(dlg.control(name)->isEnabled()) << name;
    // This test installs no text system, so the controls for the hand-over are hidden and not
    // merely disabled.
    for (const char* name : {"THEGROUPBOX2", "PB4", "PB5", "PB6", "PB7"})
        EXPECT_FALSE(dlg.control(name)->isVisible()) << name;
    EXPECT_EQ(errorLine(dlg), "");
    // Called directly with no book in the list, loading fails without leaving an error line.
    EXPECT_FALSE(dlg.LOADLB(false));
}

TEST_F(LegacyTextBookDlgEnv, EditorLoadsAsksAndSavesIntoTheLoadedBook) {
    book("901", {legacyDlgLine("1", "Kabel"), legacyDlgLine("", "verlegen")});
    book("905", {});
    EIGENESTLBTEXTEDIALOG dlg(nullptr);
    auto& cb = dlg.get<gui::ComboBox>("THECOMBOBOX1");
    // List positions count from 1, and the first book is selected at the start without being
    // loaded.
    ASSERT_EQ(cb.itemCount(), 2);
    EXPECT_EQ(cb.itemText(1), "901");
    EXPECT_EQ(cb.currentItemNo(), 1);
    // Saving is off until a book is loaded, because the save goes to the loaded number.
    EXPECT_FALSE(dlg.control("PB3")->isEnabled());
    EXPECT_TRUE(dlg.control("PB2")->isEnabled());

    ASSERT_TRUE(dlg.LOADLB(false));
    auto& editor = dlg.get<gui::Edit>("THEMULTILINEEDIT1");
    EXPECT_EQ(editor.text(), legacyDlgLine("1", "Kabel") + "\r\n" + legacyDlgLine("", "verlegen") + "\r\n");
    EXPECT_EQ(dlg.caption(), "Eigene Texte in StLB-Systematik, Leistungsbereich 901");
    EXPECT_TRUE(dlg.control("PB3")->isEnabled());
    // Filling the editor from a book does not count as a change; otherwise the next load would ask
    // for no reason.
    EXPECT_FALSE(dlg.editorModified());
    dlg.show();
    EXPECT_TRUE(dlg.savePng(png("EIGENESTLBTEXTEWIN")));

    // Typed text; then another number is chosen: the save stays on 901.
    editor.setText(legacyDlgLine("2", "Dose") + "\r\n");
    EXPECT_TRUE(dlg.editorModified());
    // The selection moves to 905 while 901 stays loaded. If the save followed the selection, the
    // text of 901 would overwrite another book.
    cb.setCurrentItemNo(2);
    dlg.LISTBOXSELECT();
    EXPECT_EQ(dlg.caption(), "Eigene Texte in StLB-Systematik, Leistungsbereich 901");
    EXPECT_TRUE(dlg.control("PB3")->isEnabled());
    dlg.press("PB3");
    EXPECT_FALSE(dlg.editorModified());
    // The save replaces the whole book: the two old lines are gone, not followed by the new one.
    EXPECT_EQ(bookLines("901"), common::StringArray{legacyDlgLine("2", "Dose")});
    EXPECT_TRUE(bookLines("905").empty());

    // A trailing empty line is a blank record; the text after the last line
    // end is a line only when it holds something.
    editor.setText(legacyDlgLine("3", "Rohr") + "\r\n\r\n");
    dlg.PB3();
    EXPECT_EQ(bookLines("901"), (common::StringArray{legacyDlgLine("3", "Rohr"), std::string(37, ' ')}));
    // Here the last line has no line end but holds text, so it counts as a record.
    editor.setText(legacyDlgLine("2", "Dose") + "\r\n" + legacyDlgLine("4", "Ende"));
    dlg.PB3();
    EXPECT_EQ(bookLines("901"), (common::StringArray{legacyDlgLine("2", "Dose"), legacyDlgLine("4", "Ende")}));

    // Changed text and "Laden": No keeps the editor.
    editor.setText("geändert");
    gt::queueAnswer(gui::IDNO);
    // 905 is selected and the editor is changed, so the load asks first. No leaves text, loaded
    // number and caption on 901.
    EXPECT_FALSE(dlg.LOADLB(false));
    // A count of one also shows that the three saves before raised no box.
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Wollen Sie wirklich alle Änderungen im\r\ninternen Editor verlieren ?");
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Anfrage"), std::string::npos);
    EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2);
    EXPECT_EQ(editor.text(), "geändert");
    EXPECT_EQ(dlg.loadedNumber(), "901");
    EXPECT_EQ(dlg.caption(), "Eigene Texte in StLB-Systematik, Leistungsbereich 901");

    // Yes loads the empty book 905.
    gt::queueAnswer(gui::IDYES);
    ASSERT_TRUE(dlg.LOADLB(false));
    EXPECT_EQ(editor.text(), "");
    EXPECT_EQ(dlg.loadedNumber(), "905");
    EXPECT_EQ(dlg.caption(), "Eigene Texte in StLB-Systematik, Leistungsbereich 905");
    // Loaded and saved unchanged, a book keeps its records: no blank one added.
    dlg.PB3();
    EXPECT_TRUE(bookLines("905").empty());

    // "Schliessen" ends at once, without asking.
    editor.setText("x");
    dlg.PB8();
    EXPECT_TRUE(dlg.isEnded());
    // The two boxes are those of the loads above, so closing with changed text raised none.
    EXPECT_EQ(gt::shownBoxes().size(), 2u);
}

TEST_F(LegacyTextBookDlgEnv, SaveOfABookHeldElsewhereKeepsItAndTheEditor) {
    book("902", {legacyDlgLine("1", "alt")});
    EIGENESTLBTEXTEDIALOG dlg(nullptr);
    ASSERT_TRUE(dlg.LOADLB(false));
    dlg.get<gui::Edit>("THEMULTILINEEDIT1").setText(legacyDlgLine("1", "neu"));
    // Read before the other side takes hold of the table, for the byte comparison at the end.
    const std::string before = testsupport::readAll(mfile("LB902.DBF"));
    static app::OXDBSERVER held;
    const std::string path = mfile("LB902.DBF");
    // The child opens the table exclusively and answers 'y' when it has it. The test must wait for
    // that answer, or the save might come first and succeed.
    testsupport::HoldingChild child([&] { return held.open(path, dbf::Share::Exclusive) ? 'y' : 'n'; });
    ASSERT_EQ(child.answer(), 'y');
    // The retry prompt of the open is declined; then the not-saved notice.
    gt::queueAnswer(gui::IDNO);
    gt::queueAnswer(gui::IDOK);
    dlg.PB3();
    // No answer left over proves that both boxes came up.
    EXPECT_EQ(gt::pendingAnswers(), 0);
    // Loading it again: the changes may go, but the open is declined; the
    // editor keeps its text and its save.
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(dlg.LOADLB(false));
    EXPECT_EQ(gt::pendingAnswers(), 0);
    // Released before the file is read back for comparison.
    child.release();
    EXPECT_EQ(testsupport::readAll(mfile("LB902.DBF")), before);
    EXPECT_TRUE(dlg.editorModified());
    EXPECT_EQ(dlg.get<gui::Edit>("THEMULTILINEEDIT1").text(), legacyDlgLine("1", "neu"));
    // Still bound to 902, so a later save can go through.
    EXPECT_EQ(dlg.loadedNumber(), "902");
}

TEST_F(LegacyTextBookDlgEnv, ABookTooLargeForTheEditorIsRefused) {
    // A line has 37 + 55 characters plus CR LF, 94 bytes. 700 of them make 65800, just over the
    // editor's limit of 64000.
    common::StringArray lines(700, legacyDlgLine("1", std::string(55, 'x')));
    book("906", lines);
    EIGENESTLBTEXTEDIALOG dlg(nullptr);
    EXPECT_FALSE(dlg.LOADLB(false));
    EXPECT_EQ(errorLine(dlg), "Leistungsbuch ist zu groß für tamoCAD-Editor.");
    // Loading the same book again would fail the same way, so the button stays off until something
    // is chosen in the list.
    EXPECT_FALSE(dlg.control("PB2")->isEnabled());
    EXPECT_FALSE(dlg.control("PB3")->isEnabled());
    // The refusal comes before the editor is filled; a text cut at the limit would lose the rest
    // of the book when saved.
    EXPECT_EQ(dlg.get<gui::Edit>("THEMULTILINEEDIT1").text(), "");
    EXPECT_EQ(dlg.caption(), "Eigene Texte in StLB-Systematik");
    // Choosing in the list offers "Laden" again.
    dlg.LISTBOXSELECT();
    EXPECT_TRUE(dlg.control("PB2")->isEnabled());
    EXPECT_EQ(errorLine(dlg), "");
}

TEST_F(LegacyTextBookDlgEnv, NewBookDialogOffersTheFreeNumbers) {
    ASSERT_TRUE(CHECK_LB(mfile("LB900.DBF")));
    ASSERT_TRUE(CHECK_LB(mfile("LB902.DBF")));
    {
        NEUESLBDIALOG dlg(nullptr);
        const auto& lb = dlg.get<gui::ListBox>("THELISTBOX1");
        // Numbers 900 to 999 make 100, less the two that exist. The list closes up over the gap:
        // position 2 is LB903.
        ASSERT_EQ(lb.itemCount(), 98);
        EXPECT_EQ(lb.itemText(1), "LB901");
        EXPECT_EQ(lb.itemText(2), "LB903");
        EXPECT_EQ(lb.itemText(98), "LB999");
        EXPECT_EQ(lb.currentItemNo(), 1);
        // The result starts as 2, the value for cancelled, so a dialog closed without a choice
        // creates nothing; accepting sets it to 0.
        EXPECT_EQ(dlg._XSIRC, 2);
        dlg.show();
        EXPECT_TRUE(dlg.savePng(png("NEUESLBWIN")));
        dlg.get<gui::ListBox>("THELISTBOX1").setCurrentItemNo(2);
        dlg.PUSHBUTTON1();
        EXPECT_EQ(dlg._XSIRC, 0);
        // The number comes back without the "LB" of the list entry.
        EXPECT_EQ(dlg.CLB, "903");
    }
    {
        NEUESLBDIALOG dlg(nullptr);
        dlg.PUSHBUTTON2();
        EXPECT_EQ(dlg._XSIRC, 2);
    }
    // Goes over 900 and 902 again: the call also succeeds for a book that exists.
    for (int n = 900; n <= 999; ++n) ASSERT_TRUE(CHECK_LB(mfile("LB" + std::to_string(n) + ".DBF")));
    NEUESLBDIALOG full(nullptr);
    // With no number free, cancelling is the one way out.
    EXPECT_EQ(full.get<gui::ListBox>("THELISTBOX1").itemCount(), 0);
    EXPECT_FALSE(full.control("THELISTBOX1")->isEnabled());
    EXPECT_FALSE(full.control("PUSHBUTTON1")->isEnabled());
    EXPECT_TRUE(full.control("PUSHBUTTON2")->isEnabled());
}

TEST_F(LegacyTextBookDlgEnv, NewCreatesSelectsAndLoadsTheBook) {
    book("901", {legacyDlgLine("1", "Kabel")});
    EIGENESTLBTEXTEDIALOG dlg(nullptr);
    std::string offered;
    // The handler runs while PB1 waits in the new-book dialog. It finds the entry by its text,
    // because positions depend on which numbers are taken.
    gt::onDialog("NEUESLBDIALOG", [&](gui::Dialog& d) {
        auto& lb = d.get<gui::ListBox>("THELISTBOX1");
        offered = lb.itemText(1);
        lb.setCurrentItemNo(lb.findText("LB904"));
        d.press("PUSHBUTTON1");
    });
    dlg.press("PB1");
    // 900 is free here, so it comes first; 901 would be missing from the list.
    EXPECT_EQ(offered, "LB900");
    // Pins the layout and code page of a newly created book, since other code reads these tables
    // by field name and width.
    EXPECT_EQ(tender_test::readStructures({mfile("LB904.DBF")}),
              std::vector<std::string>{"T1 C3.0, T2 C2.0, T3 C2.0, T4 C2.0, T5 C2.0, AE C4.0, TEXT C55.0, KNR C3.0, "
                                       "KURZTEXT C19.0, VOR N5.0, RUECK N5.0, LFDNR N7.0 | cp850"});
    // The new book is both selected and loaded, so typing and saving can start at once.
    EXPECT_EQ(dlg.selectedNumber(), "904");
    EXPECT_EQ(dlg.loadedNumber(), "904");
    EXPECT_EQ(dlg.caption(), "Eigene Texte in StLB-Systematik, Leistungsbereich 904");
    EXPECT_TRUE(dlg.control("PB3")->isEnabled());

    // Cancelled: nothing new.
    gt::onDialog("NEUESLBDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON2"); });
    EXPECT_FALSE(dlg.NEWLB());
    // Still 901 and 904 after the cancelled dialog.
    EXPECT_EQ(dlg.get<gui::ComboBox>("THECOMBOBOX1").itemCount(), 2);
}

TEST_F(LegacyTextBookDlgEnv, BookGoesToTheTextSystemAndComesBack) {
    book("907", {legacyDlgLine("1", "Größe")});
    book("908", {});
    results::installTextBookTextSystem();
    const std::string record = (bin / "args.txt").string();
    // A stub stands in for the text system and writes its arguments to a file, which shows what
    // was started and with which path.
    setIni("Textsystem", "EXEC", recordingProgram("editor", record));
    EIGENESTLBTEXTEDIALOG dlg(nullptr);
    // Reading back is off as long as the selected book has no exchange file.
    EXPECT_FALSE(dlg.control("PB6")->isEnabled());

    gt::queueAnswer(gui::IDOK);
    ASSERT_TRUE(dlg.LOADLBTOTEXTSYS());
    const std::string txt = mfile("LB907.TXT");
    // The ruler is put in as the first line, and the text is converted to code page 1252 although
    // the table is kept in 850; "ö" and "ß" would show a missing conversion.
    EXPECT_EQ(testsupport::readAll(txt), std::string(kLbRuler) + "\r\n" +
                                             cp::fromUtf8(legacyDlgLine("1", "Größe"), cp::CodePage::CP1252) + "\r\n");
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text,
              "Das Leistungsbuch wird nun als Datei\r\n" + txt +
                  " in Ihr Textsystem geladen.\r\n\r\nEvtl. ist es notwendig das Seitenformat etwas\r\nbreiter zu "
                  "wählen als bei sonstigen Dokumenten.\r\nAls 1. Zeile wurde eine Art 'Lineal' eingefügt, daß\r\n"
                  "Ihnen hilft, die richtigen Spalten einzuhalten. Dieses\r\nkann innerhalb des Dokuments beliebig "
                  "kopiert werden,\r\nes wird beim Speichern in die Datenbank automatisch \r\nwieder entfernt.\r\n"
                  "Die Datei  m u s s  unter dem selben Namen als ASCII-Datei\r\ngespeichert werden.");
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Info"), std::string::npos);
    EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_OK | gui::MB_ICONINFORMATION);
    EXPECT_EQ(recorded(record), textsys_test::Lines{txt});
    EXPECT_TRUE(dlg.control("PB6")->isEnabled());
    // The hand-over does not load the book into the editor, so there is nothing for the save
    // button to write.
    EXPECT_FALSE(dlg.control("PB3")->isEnabled());

    // Edited and read back.
    testsupport::writeAll(txt, std::string(kLbRuler) + "\r\n" + legacyDlgLine("2", "neu") + "\r\n\r\n");
    dlg.PB6();
    EXPECT_EQ(errorLine(dlg), "");
    // The ruler is taken out on the way back and the empty line becomes a blank record.
    EXPECT_EQ(bookLines("907"), (common::StringArray{legacyDlgLine("2", "neu"), std::string(37, ' ')}));
    EXPECT_TRUE(stdfs::exists(txt));

    // Book 908 has no exchange file.
    dlg.get<gui::ComboBox>("THECOMBOBOX1").setCurrentItemNo(2);
    dlg.LISTBOXSELECT();
    EXPECT_FALSE(dlg.control("PB6")->isEnabled());
    // The handler is called although its button is disabled, so it has to check for the file
    // itself.
    dlg.PB6();
    EXPECT_EQ(errorLine(dlg), "Kann Austauschdatei nicht öffnen.");
    // An exchange file that cannot be created: a folder stands in its place.
    stdfs::create_directories(mfile("LB908.TXT"));
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(dlg.LOADLBTOTEXTSYS());
    EXPECT_EQ(errorLine(dlg), "Kann Austauschdatei nicht öffnen.");
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(gt::shownBoxes()[1].text, "Kann Datei " + mfile("LB908.TXT") + " nicht erzeugen.");
    // Still the one start from the first hand-over: the program must not be called with a file
    // that could not be written.
    EXPECT_EQ(recorded(record).size(), 1u);
}

// A full disk: the exchange file before stays whole and the text system is
// not started; the save keeps the book, its index and its backup, and the
// editor its text. Each box names the file and why.
TEST_F(LegacyTextBookDlgEnv, AFullDiskKeepsTheFilesAndSaysWhichAndWhy) {
    book("907", {legacyDlgLine("1", "alt")});
    // Written a second time so that the save goes over a book that already has its line, before
    // the backup is compared.
    book("907", {legacyDlgLine("1", "alt")});
    results::installTextBookTextSystem();
    const std::string record = (bin / "args.txt").string();
    setIni("Textsystem", "EXEC", recordingProgram("editor", record));
    const std::string txt = mfile("LB907.TXT");
    testsupport::writeAll(txt, "vorher\r\n");
    // Joins the contents of table, index, backup and exchange file, so one comparison shows a
    // change in any of the four.
    const auto files = [&] {
        std::string all;
        for (const char* name : {"LB907.DBF", "T1907.NTX", "LB907.BAK", "LB907.TXT"})
            all += testsupport::readAll(mfile(name)) + "|";
        return all;
    };
    const std::string before = files();
    EIGENESTLBTEXTEDIALOG dlg(nullptr);
    const std::string full = app::writeFailureReason(ENOSPC);
    // Searching a box for an empty reason would succeed every time and make the checks below
    // worthless.
    ASSERT_FALSE(full.empty());

    // Fails from the first file call on until it is cleared, as a full disk would.
    fs::failCalls(ENOSPC, 1, -1);
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(dlg.LOADLBTOTEXTSYS());
    fs::clearFault();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Kann Datei " + txt + " nicht erzeugen.\r\n" + full);
    // The stub writes this file when it starts, so its absence shows that it was not run.
    EXPECT_FALSE(stdfs::exists(record));
    EXPECT_EQ(files(), before);

    // Loaded with the fault cleared; the fault is armed again just for the save.
    ASSERT_TRUE(dlg.LOADLB(false));
    dlg.get<gui::Edit>("THEMULTILINEEDIT1").setText(legacyDlgLine("1", "neu"));
    fs::failCalls(ENOSPC, 1, -1);
    gt::queueAnswer(gui::IDOK);
    dlg.PB3();
    fs::clearFault();
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    const std::string box = gt::shownBoxes()[1].text;
    // Compared without an extension, because the box may name the table or another file of the
    // book.
    EXPECT_NE(box.find(mfile("LB907")), std::string::npos) << box;
    EXPECT_NE(box.find(full), std::string::npos) << box;
    EXPECT_EQ(files(), before);
    // The text still counts as changed, so the user can save again or is asked before losing it.
    EXPECT_TRUE(dlg.editorModified());

    // With room again the save goes through.
    dlg.PB3();
    EXPECT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(bookLines("907"), common::StringArray{legacyDlgLine("1", "neu")});
}

TEST_F(LegacyTextBookDlgEnv, ImportChecksPreviewsAndConverts) {
    LBINDIALOG dlg(nullptr);
    EXPECT_EQ(dlg.caption(), "Übernahme von StLB-Texten GAEB");
    EXPECT_EQ(dlg.get<gui::Edit>("THESINGLELINEEDIT4").text(), kLbHeader);
    EXPECT_EQ(dlg.get<gui::Edit>("THESINGLELINEEDIT3").text(), kLbRuler);
    EXPECT_TRUE(dlg.get<gui::Button>("THERADIOBUTTON1").isChecked());
    EXPECT_EQ(errorLine(dlg), "");

    struct Case {
        const char* file;
        const char* number;
        int mode;
        bool ok;
        const char* message;
    };
    // Mode 3 checks the number and wants three digits, so "61" fails there but passes in mode 2.
    // The file needs a name but is not opened here, as x.txt does not exist.
    const Case cases[] = {
        {"", "061", 2, false, "Keine StLB-Textdatei angegeben."},
        {"x.txt", "61", 3, false, "Ungültige Nummer für Leistungsbereich."},
        {"x.txt", "61", 2, true, ""},
        {"x.txt", "901", 3, true, ""},
    };
    for (const Case& c : cases) {
        dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(c.file);
        dlg.get<gui::Edit>("THESINGLELINEEDIT2").setText(c.number);
        EXPECT_EQ(dlg.CHECKINPUT(c.mode), c.ok) << c.file << " " << c.number;
        // One dialog runs through the cases, so an empty message also means that the error of the
        // case before has been taken away.
        EXPECT_EQ(errorLine(dlg), c.message) << c.file << " " << c.number;
    }

    const std::string src = (proj / "lb063.txt").string();
    // Written in code page 850 with blanks at the end; the preview shows the "Ö" converted and the
    // blanks gone.
    testsupport::writeAll(src, cp::fromUtf8("   001        St  Öl", cp::CodePage::CP850) + "   \r\n");
    dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(src);
    dlg.get<gui::Edit>("THESINGLELINEEDIT2").setText("063");
    dlg.press("PUSHBUTTON2");
    EXPECT_EQ(dlg.get<gui::Edit>("THEMULTILINEEDIT1").text(), "   001        St  Öl\r\n");
    EXPECT_EQ(dlg.control("FTPREVIEW")->caption(), "Vorschau [" + src + "]:");
    dlg.show();
    EXPECT_TRUE(dlg.savePng(png("LBInWin")));

    // A new number converts without asking; the missing switch becomes "1".
    dlg.press("PUSHBUTTON3");
    // The converted book did not exist, so there was nothing to ask about.
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_TRUE(stdfs::exists(mfile("T1063.NTX")));
    EXPECT_EQ(profile::getString(mfile("DAVUVEZ.INI"), "FORMATE", "BEUTH105NewVersion", ""), "1");
    // The three blanks in front are dropped. The 15 columns of the code part, "001", eight blanks
    // and "St  ", are kept, and 22 blanks move the text to column 38.
    EXPECT_EQ(bookLines("063"), common::StringArray{"001        St  " + std::string(22, ' ') + "Öl"});

    // An existing book asks; No leaves it.
    const std::string before = testsupport::readAll(mfile("LB063.DBF"));
    // Different content, so that a conversion in spite of the No would change the table.
    testsupport::writeAll(src, "   002\r\n");
    gt::queueAnswer(gui::IDNO);
    dlg.press("PUSHBUTTON3");
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text,
              "Die StLB-Datenbank für den Leistungsbereich 063 existiert bereits.\r\n"
              "Wollen Sie die Datenbank wirklich überschreiben ?");
    EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2);
    EXPECT_EQ(testsupport::readAll(mfile("LB063.DBF")), before);

    // An unreadable file.
    dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText((proj / "fehlt.txt").string());
    dlg.press("PUSHBUTTON2");
    EXPECT_EQ(errorLine(dlg), "Kann StLB-Textdatei nicht öffnen.");
    dlg.press("PUSHBUTTON4");
    EXPECT_TRUE(dlg.isEnded());
}

TEST_F(LegacyTextBookDlgEnv, NewBookForTheTextSystemAndItsSettings) {
    results::installTextBookTextSystem();
    const std::string record = (bin / "args.txt").string();
    setIni("Textsystem", "EXEC", recordingProgram("editor", record));
    EIGENESTLBTEXTEDIALOG dlg(nullptr);
    // Accepts the entry selected at the start, which is LB900 as no book exists yet.
    gt::onDialog("NEUESLBDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON1"); });
    gt::queueAnswer(gui::IDOK);
    dlg.PB4();
    // The new book is empty: the file holds the ruler only.
    EXPECT_EQ(testsupport::readAll(mfile("LB900.TXT")), std::string(kLbRuler) + "\r\n");
    EXPECT_EQ(recorded(record), textsys_test::Lines{mfile("LB900.TXT")});
    EXPECT_TRUE(dlg.control("PB6")->isEnabled());
    // The book went to the text system and not into the editor, so the caption names no number.
    EXPECT_EQ(dlg.caption(), "Eigene Texte in StLB-Systematik");

    // "Textsystem konfigurieren" opens the settings dialog with this owner.
    std::vector<app::WindowHandle> owners;
    // Stands in for the settings dialog and notes the owner it is opened with.
    app::registerLaterDialog("TEXTSYSDIALOG", [&](app::WindowHandle owner, const std::vector<Value>&) {
        owners.push_back(owner);
        return app::DialogOutcome{};
    });
    dlg.PB7();
    // The stub refers to the local list, so it has to be taken out before the test ends.
    app::unregisterLaterDialog("TEXTSYSDIALOG");
    // One entry: the dialog was opened once, owned by this window.
    EXPECT_EQ(owners, std::vector<app::WindowHandle>{app::handleOf(dlg.window())});
}
