// The print options dialog of the Word print, its quantity choice and the
// choice of the fixed-amount discounts, driven through their controls.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "cmake/testpaths.h"
#include "common/date.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lvnachl.h"
#include "tender/print/lvp.h"
#include "tender/print/lvpdialog.h"
#include "tender/reports/kxreportdialog.h"
#include "tender/tests/lvprint_testenv.h"
#include "testsupport/testsupport.h"

namespace {

namespace lvpdt = tamo::gui::test;
namespace lvpdfs = std::filesystem;
using tamo::Value;
using tamo::tender::LVP;
using tamo::tender::LVPDIALOG;
using tamo::tender::LVPMASSENDIALOG;
using tamo::tender::PICKDMNACHLDIALOG;

// Opens the print options dialog, the quantity choice and the discount choice on a small tender
// and drives them by control name. LVPDIALOG fills its controls from the stored defaults, checks
// them on PBOK and then writes them to the store and into the LVP job, so the tests look in three
// places: the controls, the store and the job. The store is shared by the dialogs of one test,
// which is how a later dialog sees what an earlier one accepted. Answers to message boxes, file
// dialogs and inner dialogs must be set up before the button is pressed.
class LvpDialogTest : public lvprint_test::LvPrintEnv {
protected:
    void SetUp() override {
        LvPrintEnv::SetUp();
        lvpdt::reset();
        master = tamo::app::masterDataDirectory();
        lvpdfs::create_directories(master);
        // The dialog proposes these two files as template and layout and refuses missing ones, so
        // they must exist for PBOK to succeed; their content does not matter.
        touch(master + "/LV_ARIAL11.dotx");
        touch(master + "/ARIAL11.OYW");
        titleRows({{"01", "Rohbau", ""}, {"0101", "Mauerwerk", ""}, {"02", "Ausbau", ""}});
        open();
    }
    void TearDown() override {
        lvpdt::reset();
        // Removed after each test, since the first-use test relies on there being no title list in
        // the master folder.
        lvpdfs::remove(master + "/ZAZA.INI");
        LvPrintEnv::TearDown();
    }
    static void touch(const std::string& file, const std::string& text = "x") { std::ofstream(file) << text; }
    tamo::app::OYDEFAULTS& store() { return *setup->_XODEFAULTS; }
    // Two different fallbacks tell the failures apart: "-" means that nothing is stored under the
    // key, "#" that the value is not a text. An empty stored text comes back as "".
    std::string stored(const char* key) { return store().GETDEFAULT(key, Value("-")).textOr("#"); }
    // In the same way -1 stands for a missing entry and -2 for a value that is not a number.
    double storedNumber(const char* key) { return store().GETDEFAULT(key, Value(-1.0)).numberOr(-2); }
    // A fresh job each time, so options that a second dialog shows come from the store and not
    // from the job before.
    std::unique_ptr<LVP> newJob() { return std::make_unique<LVP>(&owner, pa, *titel, *lv, *nachl); }
    std::string edit(LVPDIALOG& d, const char* name) { return d.get<tamo::gui::Edit>(name).caption(); }
    void setEdit(LVPDIALOG& d, const char* name, const std::string& text) {
        d.get<tamo::gui::Edit>(name).setCaption(text);
    }
    // Takes the general dialog type, because the quantity choice is checked with it too.
    bool box(tamo::gui::Dialog& d, const char* name) { return d.get<tamo::gui::Button>(name).isChecked(); }
    bool enabled(tamo::gui::Dialog& d, const char* name) { return d.control(name)->isEnabled(); }
    std::string errorLine(LVPDIALOG& d) { return d.errorLine()->caption(); }

    std::string master;
};

TEST_F(LvpDialogTest, FirstUseShowsTheDefaultsAndAnEmptyTitleIsAccepted) {
    auto job = newJob();
    LVPDIALOG d(nullptr, false, *job);
    // No "ZAZA.INI": no title to offer.
    EXPECT_EQ(d.get<tamo::gui::ComboBox>("CBTITLE").itemCount(), 0);
    EXPECT_EQ(d.get<tamo::gui::ComboBox>("CBTITLE").caption(), "");
    EXPECT_TRUE(box(d, "RBLANG"));
    EXPECT_FALSE(box(d, "RBKURZ"));
    EXPECT_EQ(edit(d, "SLESTARTPAGE"), "1");
    const tamo::Date today = tamo::Date::today();
    EXPECT_EQ(d.get<tamo::gui::DatePicker>("SLEDATE").date(),
              (tamo::gui::DateValue{today.year(), today.month(), today.day()}));
    for (const char* on : {"CBSTLB", "CBDBD", "CBFREECODE", "CBVR1", "CBVR2", "CBSUM", "CBUST"})
        EXPECT_TRUE(box(d, on)) << on;
    for (const char* off :
         {"CBPREISE", "CBPOSDATAATEND", "CBNACHL", "CBSTLBUSER", "CBZVEH", "CBOXMAT", "CBOZFROM", "CBOZTO"})
        EXPECT_FALSE(box(d, off)) << off;
    // The box can be ticked, but its field and picker stay disabled until it is.
    EXPECT_TRUE(enabled(d, "CBOZFROM"));
    EXPECT_FALSE(enabled(d, "SLEFROMOZ"));
    EXPECT_FALSE(enabled(d, "PBTOOZ"));
    EXPECT_EQ(edit(d, "SLECOVER"), "");
    EXPECT_EQ(edit(d, "SLEDOT"), master + "/LV_ARIAL11.dotx");
    EXPECT_EQ(edit(d, "SLEOYW"), master + "/ARIAL11.OYW");
    EXPECT_EQ(edit(d, "SLEOUT"), in("LV.docx"));
    // The editor's job prints no quantity records.
    EXPECT_FALSE(enabled(d, "PBMASSEN"));
    EXPECT_EQ(errorLine(d), "");

    d.PBOK();
    // _XSIRC is how a dialog tells its end: 0 after an accepted OK, 2 after Cancel, and not 0
    // while a refused OK leaves it open.
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(job->_XCOPTIONTITLE, "");
    // The job gets the date as text, although the control holds year, month and day.
    EXPECT_EQ(job->_XCOPTIONPRINTDATE, tamo::dtoc(today));
    EXPECT_FALSE(job->_XLOPTIONALL);
    EXPECT_FALSE(job->_XLOPTIONMARKED);
    // The expected "" shows that the empty title was really stored; a missing entry would read
    // "-".
    EXPECT_EQ(stored("LVP_OPTION_TITLE"), "");
    EXPECT_EQ(stored("LVP_OPTION_OUTFILE"), in("LV.docx"));
    EXPECT_EQ(storedNumber("LVP_OPTION_LANG"), LVP::KLANG);
}

TEST_F(LvpDialogTest, TitleComesFromTheCallerTheStoreOrTheList) {
    touch(master + "/ZAZA.INI", "[Title]\r\nHowMany=2\r\nItem1=Leistungsverzeichnis\r\nItem2=Angebot\r\n");
    {
        auto job = newJob();
        LVPDIALOG d(nullptr, false, *job);
        EXPECT_EQ(d.get<tamo::gui::ComboBox>("CBTITLE").itemCount(), 2);
        // With neither a passed nor a stored title, the first entry of the list is shown.
        EXPECT_EQ(d.get<tamo::gui::ComboBox>("CBTITLE").caption(), "Leistungsverzeichnis");
    }
    {
        // A passed title is shown though the list lacks it, and stored on OK.
        auto job = newJob();
        LVPDIALOG d(nullptr, false, *job, std::string("Angebot Bieter Firma A"));
        EXPECT_EQ(d.get<tamo::gui::ComboBox>("CBTITLE").caption(), "Angebot Bieter Firma A");
        d.PBOK();
        EXPECT_EQ(stored("LVP_OPTION_TITLE"), "Angebot Bieter Firma A");
    }
    auto job = newJob();
    LVPDIALOG d(nullptr, false, *job);
    // The stored title now wins over the first list entry, although the list does not contain it.
    EXPECT_EQ(d.get<tamo::gui::ComboBox>("CBTITLE").caption(), "Angebot Bieter Firma A");
}

TEST_F(LvpDialogTest, StartPageIsAWholeNumberFromOneTo9999) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Covers both ends of the range from each side: 9999 passes, 0 and 10000 do not. Blanks around
    // the number are allowed, a letter after it is not.
    for (const Case& c : {Case{" 12 ", true}, Case{"9999", true}, Case{"0", false}, Case{"10000", false},
                          Case{"-3", false}, Case{"1a", false}, Case{"", false}}) {
        auto job = newJob();
        LVPDIALOG d(nullptr, false, *job);
        // Shown and active, so that the focus can move.
        d.show();
        QApplication::setActiveWindow(d.window());
        setEdit(d, "SLESTARTPAGE", c.text);
        d.PBOK();
        if (c.ok) {
            EXPECT_EQ(d._XSIRC, 0) << c.text;
            // std::stoi skips the leading blank and stops at the one behind, so " 12 " is compared
            // as 12.
            EXPECT_EQ(storedNumber("LVP_OPTION_STARTPAGE"), std::stoi(c.text));
            // An accepted dialog has no error line or focus left to check.
            continue;
        }
        EXPECT_NE(d._XSIRC, 0) << c.text;
        EXPECT_EQ(errorLine(d), "Ungültige Startseite (1-9999).") << c.text;
        // The user is taken back to the field that has to be corrected.
        EXPECT_TRUE(d.control("SLESTARTPAGE")->hasFocus()) << c.text;
    }
}

TEST_F(LvpDialogTest, CheckedTitleLimitsMustBeTitlesOfTheMask) {
    for (const char* limit : {"FROM", "TO"}) {
        // Gives CBOZFROM with SLEFROMOZ and CBOZTO with SLETOOZ, so both limits go through the
        // same steps.
        const std::string boxName = std::string("CBOZ") + limit;
        const std::string field = std::string("SLE") + limit + "OZ";
        auto job = newJob();
        LVPDIALOG d(nullptr, false, *job);
        d.get<tamo::gui::Button>(boxName).press();
        EXPECT_TRUE(enabled(d, field.c_str()));
        d.show();
        QApplication::setActiveWindow(d.window());
        // "7x" is not a title number of the mask, so OK must be refused while the box is ticked.
        setEdit(d, field.c_str(), "7x");
        d.PBOK();
        EXPECT_TRUE(d.control(field)->hasFocus()) << limit;
        EXPECT_NE(d._XSIRC, 0) << limit;
        EXPECT_EQ(errorLine(d), "Ungültige Titel-Ordnungszahl.") << limit;
        // A range whose ends are in the wrong order is not checked.
        setEdit(d, "SLEFROMOZ", "2");
        // The same dialog is used on: after a refused OK the corrected values are accepted, here
        // from 2 to 1.
        setEdit(d, "SLETOOZ", "1");
        d.PBOK();
        EXPECT_EQ(d._XSIRC, 0) << limit;
    }
    EXPECT_EQ(stored("LVP_OPTION_FROMOZ"), "2");
    EXPECT_EQ(stored("LVP_OPTION_TOOZ"), "1");
    // Both flags are set although a pass ticks one box: the second dialog opens with the From
    // limit that the first one stored.
    EXPECT_EQ(storedNumber("LVP_OPTION_USEFROMOZ"), 1);
    EXPECT_EQ(storedNumber("LVP_OPTION_USETOOZ"), 1);
}

TEST_F(LvpDialogTest, UncheckingALimitKeepsItsTextAndTheSummaryKeepsTheTaxState) {
    // Stored before the dialog is made, because it fills its controls when it is constructed.
    EXPECT_TRUE(store().SETDEFAULT("LVP_OPTION_USEFROMOZ", Value(1.0)));
    EXPECT_TRUE(store().SETDEFAULT("LVP_OPTION_FROMOZ", Value("1")));
    auto job = newJob();
    LVPDIALOG d(nullptr, false, *job);
    EXPECT_TRUE(box(d, "CBOZFROM"));
    EXPECT_EQ(edit(d, "SLEFROMOZ"), "1");
    EXPECT_TRUE(enabled(d, "PBFROMOZ"));
    d.get<tamo::gui::Button>("CBOZFROM").press();
    EXPECT_FALSE(enabled(d, "SLEFROMOZ"));
    EXPECT_FALSE(enabled(d, "PBFROMOZ"));
    // Unticking switches the field off but leaves its text, so ticking again brings the old limit
    // back.
    EXPECT_EQ(edit(d, "SLEFROMOZ"), "1");
    d.get<tamo::gui::Button>("CBSUM").press();
    EXPECT_FALSE(enabled(d, "CBUST"));
    // The tax box is disabled with the summary and keeps its tick; the flag is stored as 1 below
    // even though no sum is printed.
    EXPECT_TRUE(box(d, "CBUST"));
    d.PBOK();
    EXPECT_EQ(storedNumber("LVP_OPTION_USEFROMOZ"), 0);
    // Flag and text are stored separately: the limit is off, its number is kept.
    EXPECT_EQ(stored("LVP_OPTION_FROMOZ"), "1");
    EXPECT_EQ(storedNumber("LVP_OPTION_PRINTSUM"), 0);
    EXPECT_EQ(storedNumber("LVP_OPTION_UST"), 1);
}

TEST_F(LvpDialogTest, AMaskWithoutTitleLevelsStoresNoTitleRange) {
    // Both limits are stored as set, so that the test can see them being cleared and not just
    // being absent.
    EXPECT_TRUE(store().SETDEFAULT("LVP_OPTION_USEFROMOZ", Value(1.0)));
    EXPECT_TRUE(store().SETDEFAULT("LVP_OPTION_FROMOZ", Value("1")));
    EXPECT_TRUE(store().SETDEFAULT("LVP_OPTION_USETOOZ", Value(1.0)));
    EXPECT_TRUE(store().SETDEFAULT("LVP_OPTION_TOOZ", Value("2")));
    tamo::classification::OZMASKE flat{std::string_view("PPPPI")};
    // The objects built on the mask of SetUp are let go before open makes new ones on the flat
    // mask. The job must be made after that, since it is given the new ones.
    nachl.reset();
    titel.reset();
    lv.reset();
    open(&flat);
    auto job = newJob();
    LVPDIALOG d(nullptr, false, *job);
    for (const char* name : {"CBOZFROM", "CBOZTO", "SLEFROMOZ", "SLETOOZ", "PBFROMOZ", "PBTOOZ"})
        EXPECT_FALSE(enabled(d, name)) << name;
    // The stored flag would tick the box; without title levels it is ignored.
    EXPECT_FALSE(box(d, "CBOZFROM"));
    EXPECT_EQ(edit(d, "SLEFROMOZ"), "");
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(storedNumber("LVP_OPTION_USEFROMOZ"), 0);
    EXPECT_EQ(storedNumber("LVP_OPTION_USETOOZ"), 0);
    // Here the text is cleared along with the flag, unlike a limit that is merely unticked, which
    // keeps its number.
    EXPECT_EQ(stored("LVP_OPTION_FROMOZ"), "");
    EXPECT_EQ(stored("LVP_OPTION_TOOZ"), "");
}

TEST_F(LvpDialogTest, MissingFilesAreNamedInTheErrorLine) {
    struct Case {
        const char* field;
        std::string value;
        const char* message;
    };
    // One field is spoiled per case; the others keep their valid defaults, so the message can come
    // from that field alone.
    for (const Case& c : {Case{"SLEOUT", "", "Ausgabedatei nicht angegeben."},
                          Case{"SLECOVER", in("fehlt.docx"), "*.docx-Datei nicht gefunden."},
                          Case{"SLEDOT", in("fehlt.dotx"), "*.dotx-Datei nicht gefunden."},
                          Case{"SLEOYW", in("fehlt.OYW"), "*.OYW-Datei nicht gefunden."}}) {
        auto job = newJob();
        LVPDIALOG d(nullptr, false, *job);
        // A valid value that differs from the default. Had a refused OK stored anything, 7 would
        // be found at the end and not 1.
        setEdit(d, "SLESTARTPAGE", "7");
        setEdit(d, c.field, c.value);
        EXPECT_FALSE(d.CHECKINPUT()) << c.field;
        EXPECT_EQ(errorLine(d), c.message) << c.field;
        d.PBOK();
        EXPECT_NE(d._XSIRC, 0);
    }
    EXPECT_EQ(storedNumber("LVP_OPTION_STARTPAGE"), 1);
}

TEST_F(LvpDialogTest, FileChoicesOfferTheirFiltersAndKeepTheFieldWhenCancelled) {
    auto job = newJob();
    LVPDIALOG d(nullptr, false, *job);
    struct Case {
        const char* button;
        const char* field;
        const char* pattern;
        const char* caption;
    };
    for (const Case& c : {Case{"PBDOT", "SLEDOT", "*.dotx", "Winword-Vorlagendatei"},
                          Case{"PBOYW", "SLEOYW", "*.OYW", "tamoSystem Formatdatei"},
                          Case{"PBCOVER", "SLECOVER", "*.docx", "Winword-Deckblatt (*.docx)"}}) {
        const std::string before = edit(d, c.field);
        // An empty answer stands for a cancelled file dialog.
        lvpdt::queueFileAnswer({});
        d.get<tamo::gui::Button>(c.button).press();
        ASSERT_FALSE(lvpdt::fileRequests().empty());
        const auto& req = lvpdt::fileRequests().back();
        EXPECT_EQ(req.kind, "open") << c.button;
        EXPECT_EQ(req.caption, c.caption);
        EXPECT_EQ(req.initialDir, master);
        // The pattern serves as its own label in the filter list.
        EXPECT_EQ(req.filters, (std::vector<std::pair<std::string, std::string>>{{c.pattern, c.pattern}}));
        EXPECT_EQ(edit(d, c.field), before) << c.button;
        lvpdt::queueFileAnswer({in("gewaehlt")});
        d.get<tamo::gui::Button>(c.button).press();
        // The chosen name is taken over as it is, without a check that the file exists; that comes
        // with CHECKINPUT.
        EXPECT_EQ(edit(d, c.field), in("gewaehlt")) << c.button;
    }

    // The output: a folder alone proposes "*.docx" in the project folder.
    struct SaveCall {
        // Starts at 9 so that the 0 expected later must have come from a real call.
        std::uint16_t type = 9;
        std::string initialDir, initialFile, filter;
        std::uint32_t style = 0;
    } call;
    std::string answer;
    // Replaces the save dialog. It records what it was called with, treating null texts as empty,
    // and returns 1 for Cancel while answer is empty; otherwise it copies answer into the result
    // buffer within its size and returns 0.
    tamo::app::setFileDialogFunctions({},
                                      [&](tamo::app::WindowHandle, std::uint16_t type, const char*, const char* dir,
                                          const char* file, char* filter, const char*, std::uint32_t style,
                                          char* result) -> std::uint16_t {
                                          call = {type, dir ? dir : "", file ? file : "", filter ? filter : "", style};
                                          if (answer.empty()) return 1;
                                          std::snprintf(result, tamo::app::kFileResultChars, "%s", answer.c_str());
                                          return 0;
                                      });
    setEdit(d, "SLEOUT", in("sub") + "/");
    d.get<tamo::gui::Button>("PBOUT").press();
    EXPECT_EQ(call.type, 0);
    EXPECT_EQ(call.initialFile, in("*.docx"));
    EXPECT_EQ(call.initialDir, in("sub") + "/");
    // The expected text has 14 characters and 15 are taken, so anything after the last "|" would
    // fail the comparison.
    EXPECT_EQ(call.filter.substr(0, 15), "*.docx|*.docx|");
    // Path must exist, no read-only box, folder kept, create and overwrite prompts.
    EXPECT_EQ(call.style, 2048u | 4u | 8u | 8192u | 2u);
    // Cancelled, as answer is still empty: the field keeps the folder.
    EXPECT_EQ(edit(d, "SLEOUT"), in("sub") + "/");
    // The chosen name's own name is proposed next time, from its folder.
    answer = in("Angebot.docx");
    d.get<tamo::gui::Button>("PBOUT").press();
    EXPECT_EQ(edit(d, "SLEOUT"), in("Angebot.docx"));
    answer.clear();
    d.get<tamo::gui::Button>("PBOUT").press();
    // The full name is proposed as the file and its folder, with the closing slash, as the place
    // to start.
    EXPECT_EQ(call.initialFile, in("Angebot.docx"));
    EXPECT_EQ(call.initialDir, project.string() + "/");
    // The function refers to local variables of this test, so it has to be taken out before they
    // are gone.
    tamo::app::setFileDialogFunctions({}, {});
    // The template and layout chosen above do not exist.
    EXPECT_FALSE(d.CHECKINPUT());
}

TEST_F(LvpDialogTest, AnExistingOutputIsReplacedOnlyAfterYesAndWhenItCanBe) {
    const std::string out = in("LV.docx");
    // The old content "alt" is what the later checks look for to see that the dialog itself does
    // not touch the file.
    touch(out, "alt");
    {
        auto job = newJob();
        LVPDIALOG d(nullptr, false, *job);
        // Stored only on OK.
        setEdit(d, "SLESTARTPAGE", "7");
        lvpdt::queueAnswer(tamo::gui::IDNO);
        d.PBOK();
        EXPECT_NE(d._XSIRC, 0);
        ASSERT_EQ(lvpdt::shownBoxes().size(), 1u);
        EXPECT_EQ(lvpdt::shownBoxes()[0].text, "Diese Datei besteht bereits. Überschreiben ?");
        EXPECT_NE(lvpdt::shownBoxes()[0].caption.find("Anfrage"), std::string::npos);
        // No is the default button, so pressing Enter without reading does not replace the file.
        EXPECT_EQ(lvpdt::shownBoxes()[0].flags & tamo::gui::MB_DEFBUTTON2, tamo::gui::MB_DEFBUTTON2);
        EXPECT_EQ(storedNumber("LVP_OPTION_STARTPAGE"), 1);
        EXPECT_EQ(*tamo::fs::readFile(out), "alt");

        // Held by another program: refused, nothing stored.
        tamo::testsupport::HoldingChild holder([&] {
            // Static, so that the hold lasts after this function has returned and until the child
            // is released.
            static tamo::fs::FileInUse held;
            held = tamo::fs::FileInUse(out, true);
            return held.held() ? 'H' : 'x';
        });
        // If the file were not really held, the refusal below would have another cause.
        ASSERT_EQ(holder.answer(), 'H');
        lvpdt::queueAnswer(tamo::gui::IDYES);
        // Yes is answered this time and OK still fails: agreeing to replace the file does not help
        // while it cannot be written.
        d.PBOK();
        EXPECT_NE(d._XSIRC, 0);
        EXPECT_EQ(errorLine(d), "Ausgabedatei kann nicht geschrieben werden, ggf. schliessen.");
        EXPECT_EQ(storedNumber("LVP_OPTION_STARTPAGE"), 1);
        holder.release();

        // A folder where the file would go cannot be replaced either.
        const std::string folder = in("Ordner.docx");
        lvpdfs::create_directories(folder);
        // The same dialog goes on with another output name, so the start page 7 is still waiting
        // to be stored.
        setEdit(d, "SLEOUT", folder);
        lvpdt::queueAnswer(tamo::gui::IDYES);
        d.PBOK();
        EXPECT_EQ(errorLine(d), "Ausgabedatei kann nicht geschrieben werden, ggf. schliessen.");
        // The attempt must not remove the folder to make room for the file.
        EXPECT_TRUE(lvpdfs::is_directory(folder));
        EXPECT_EQ(storedNumber("LVP_OPTION_STARTPAGE"), 1);
    }
    // A new dialog with the child gone: the same file is now accepted after Yes.
    auto job = newJob();
    LVPDIALOG d(nullptr, false, *job);
    lvpdt::queueAnswer(tamo::gui::IDYES);
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    // The print replaces it; until then it stays.
    EXPECT_EQ(*tamo::fs::readFile(out), "alt");
    EXPECT_EQ(stored("LVP_OPTION_OUTFILE"), out);
}

TEST_F(LvpDialogTest, CancelLeavesTheStoredOptions) {
    auto job = newJob();
    LVPDIALOG d(nullptr, false, *job);
    setEdit(d, "SLESTARTPAGE", "5");
    d.get<tamo::gui::Button>("CBPREISE").press();
    d.PBCANCEL();
    EXPECT_EQ(d._XSIRC, 2);
    // The store holds what the opening loaded, the first-use values.
    EXPECT_EQ(storedNumber("LVP_OPTION_STARTPAGE"), 1);
    // The tick set above is neither in the store nor in the job, so both would print without
    // prices as before.
    EXPECT_EQ(storedNumber("LVP_OPTION_PREISE"), 0);
    EXPECT_FALSE(job->_XLOPTIONPREISE);
}

TEST_F(LvpDialogTest, TitlePickerPresetsTheFieldsTitleAndWritesTheChoice) {
    auto job = newJob();
    LVPDIALOG d(nullptr, false, *job);
    d.get<tamo::gui::Button>("CBOZFROM").press();
    setEdit(d, "SLEFROMOZ", "1");
    std::string preset;
    // The handler must be in place before the button is pressed, since the picker runs and closes
    // within that press.
    lvpdt::onDialog("LVSTRUKTPICKDIALOG", [&](tamo::gui::Dialog& pick) {
        auto& tree = pick.get<tamo::gui::TreeView>("TVTITEL");
        preset = tree.selectedItem();
        EXPECT_TRUE(tree.selectItem("0101"));
        pick.press("PBOK");
    });
    d.get<tamo::gui::Button>("PBFROMOZ").press();
    // The field shows the title number in its outer form, "1", and the picker's tree uses the
    // inner one, "01". The preset therefore proves that the number was converted.
    EXPECT_EQ(preset, "01");
    // On the way back the chosen "0101" is converted by the mask into the form the field shows.
    EXPECT_EQ(edit(d, "SLEFROMOZ"), mask.TITELOZINTERN2EXTERN("0101"));
    // Cancelled: the field stays.
    lvpdt::onDialog("LVSTRUKTPICKDIALOG", [&](tamo::gui::Dialog& pick) { pick.press("PBCANCEL"); });
    d.get<tamo::gui::Button>("PBFROMOZ").press();
    EXPECT_EQ(edit(d, "SLEFROMOZ"), mask.TITELOZINTERN2EXTERN("0101"));
}

TEST_F(LvpDialogTest, QuantityChoiceGoesIntoTheJobOnOk) {
    auto job = newJob();
    // Set before the dialog is made, as the button for the quantity choice is enabled by this
    // option; the first test shows it disabled without it.
    job->_XLOPTIONMASSEN = true;
    LVPDIALOG d(nullptr, false, *job);
    EXPECT_TRUE(enabled(d, "PBMASSEN"));
    lvpdt::onDialog("LVPMASSENDIALOG", [&](tamo::gui::Dialog& m) {
        EXPECT_TRUE(box(m, "RBALL"));
        EXPECT_TRUE(box(m, "RBUSEDPOS"));
        m.get<tamo::gui::Button>("RBMARKED").press();
        m.get<tamo::gui::Button>("RBALLPOS").press();
        m.press("PBOK");
    });
    d.get<tamo::gui::Button>("PBMASSEN").press();
    // The inner OK changes members of the options dialog first. The job gets them when that dialog
    // is accepted too.
    EXPECT_TRUE(d._XLMASSENMARKED);
    EXPECT_TRUE(d._XLMASSENALL);
    // Cancelled: both stay.
    lvpdt::onDialog("LVPMASSENDIALOG", [&](tamo::gui::Dialog& m) {
        EXPECT_TRUE(box(m, "RBMARKED"));
        EXPECT_TRUE(box(m, "RBALLPOS"));
        m.get<tamo::gui::Button>("RBALL").press();
        m.press("PBCANCEL");
    });
    d.get<tamo::gui::Button>("PBMASSEN").press();
    // RBALL was pressed before Cancel, so a choice taken over at once would have cleared this
    // flag.
    EXPECT_TRUE(d._XLMASSENMARKED);
    d.PBOK();
    EXPECT_TRUE(job->_XLOPTIONMARKED);
    EXPECT_TRUE(job->_XLOPTIONALL);
}

TEST(LvpMassenDialogTest, OpensOnTheCallersChoice) {
    lvpdt::reset();
    LVPMASSENDIALOG d(nullptr, false, false, false);
    // The two flags belong to two separate pairs: _XLMARKED chooses between RBALL and RBMARKED,
    // _XLALL between RBUSEDPOS and RBALLPOS. RBALL is thus ticked while _XLALL is false.
    EXPECT_TRUE(d.get<tamo::gui::Button>("RBALL").isChecked());
    EXPECT_FALSE(d.get<tamo::gui::Button>("RBMARKED").isChecked());
    EXPECT_TRUE(d.get<tamo::gui::Button>("RBUSEDPOS").isChecked());
    EXPECT_FALSE(d.get<tamo::gui::Button>("RBALLPOS").isChecked());
    d.PBOK();
    EXPECT_FALSE(d._XLMARKED);
    EXPECT_FALSE(d._XLALL);
}

// ---- discount choice

class PickDmNachlTest : public lvprint_test::LvPrintEnv {
protected:
    void SetUp() override {
        LvPrintEnv::SetUp();
        lvpdt::reset();
        titleRows({{"01", "Rohbau", ""}, {"02", "Ausbau", ""}});
        open();
    }
    void TearDown() override {
        lvpdt::reset();
        LvPrintEnv::TearDown();
    }
    // Adds a discount of the given bidder; its record number.
    std::uint32_t discount(std::int32_t bidder, const std::string& oz, bool fixed, double value) {
        // The bidder is switched for the new record and set back to 0 afterwards, because the
        // dialog lists the discounts of the current bidder.
        nachl->_XIBIETER = bidder;
        // The value goes into one of two arguments, the fixed amount or the other kind, and the
        // unused one is 0.
        EXPECT_TRUE(nachl->ADDNACHL(nullptr, oz, "", fixed, fixed ? value : 0, fixed ? 0 : value));
        nachl->_XIBIETER = 0;
        // Right after adding, the table stands on the new record, so this is its number.
        return nachl->ODB()->recNo();
    }
    // The order of the filter entries is not part of what the tests check.
    static std::vector<std::uint32_t> sorted(std::vector<std::uint32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(PickDmNachlTest, WithoutFixedDiscountsOfTheBidderNothingIsShown) {
    // Each discount misses one condition: the first is of bidder 0 but not fixed, the second is
    // fixed but belongs to bidder 1.
    discount(0, "01", false, -3);
    discount(1, "02", true, -50);
    PICKDMNACHLDIALOG d(nullptr, false, *nachl, pa);
    EXPECT_EQ(d._XSIRC, -1);
    // No filter at all means that there was nothing to choose, which differs from an empty filter
    // that leaves nothing out.
    EXPECT_FALSE(d._XAFILTER.has_value());
}

TEST_F(PickDmNachlTest, UntickedRowsAreFilteredOut) {
    const std::uint32_t a = discount(0, "01", true, -50);
    discount(0, "01", false, -3);
    const std::uint32_t b = discount(0, "02", true, -20);
    discount(1, "02", true, -70);
    PICKDMNACHLDIALOG d(nullptr, false, *nachl, pa);
    // The status is that of Cancel until OK is pressed, so closing the dialog another way counts
    // as cancelled.
    ASSERT_EQ(d._XSIRC, 2);
    ASSERT_TRUE(d._XAFILTER.has_value());
    EXPECT_TRUE(d._XAFILTER->empty());
    auto& list = d.get<tamo::gui::ListView>("LVNACHL");
    // Two of the four discounts are listed; the one that is not fixed and the one of bidder 1 are
    // missing.
    ASSERT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.column(3).caption, "Wert [EUR]");
    EXPECT_EQ(list.currentItemNo(), 1);
    EXPECT_FALSE(list.isChecked(1));
    EXPECT_EQ(list.itemRef(1)->stateImage, 1);

    d.SAVEMARKED();
    // The filter holds the record numbers of the rows without a tick, so with nothing ticked both
    // are left out.
    EXPECT_EQ(sorted(*d._XAFILTER), sorted({a, b}));
    d.PBMARKALL();
    d.SAVEMARKED();
    EXPECT_TRUE(d._XAFILTER->empty());
    d.PBUNMARKALL();
    ASSERT_TRUE(list.setCheckedByUser(2, true));
    d.SAVEMARKED();
    // One entry, as SAVEMARKED builds the filter anew and does not add to the one before.
    ASSERT_EQ(d._XAFILTER->size(), 1u);
    const std::uint32_t unticked = d._XAFILTER->front();
    // Either record is accepted, because the test does not depend on the order of the rows.
    EXPECT_TRUE(unticked == a || unticked == b);
    d.PBUNMARKALL();
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    // PBOK saves the ticks itself; no separate SAVEMARKED is needed before it.
    EXPECT_EQ(sorted(*d._XAFILTER), sorted({a, b}));
}

TEST_F(PickDmNachlTest, TheSpaceKeyTogglesTheCurrentRow) {
    discount(0, "01", true, -50);
    PICKDMNACHLDIALOG d(nullptr, false, *nachl, pa);
    d.show();
    auto& list = d.get<tamo::gui::ListView>("LVNACHL");
    auto* tree = static_cast<QTreeWidget*>(list.widget());
    tree->setFocus();
    // The key acts on the current row, so one has to be set first.
    tree->setCurrentItem(tree->topLevelItem(0));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(tree, &press);
    QApplication::sendEvent(tree, &release);
    EXPECT_TRUE(list.isChecked(1));
    // The state image follows the tick: 1 is an empty box and 2 a ticked one.
    EXPECT_EQ(list.itemRef(1)->stateImage, 2);
}

// What the registered choice gets from the report dialog and the editor.
class LvpPickSource : public tamo::tender::reports::KXREPORTOWNER {
public:
    LvpPickSource(std::shared_ptr<tamo::tender::LVNACHL> n, std::shared_ptr<tamo::tender::KXPROJEKTANGABEN> p)
        : nachl_(std::move(n)), pa_(std::move(p)) {}
    // Just the settings and the discounts are answered below; the other calls give null, so the
    // choice has to manage with these two.
    QWidget* reportOwnerWindow() override { return nullptr; }
    tamo::tender::reports::KXREPORTS* OREPORTS() override { return nullptr; }
    std::shared_ptr<tamo::tender::ProjectRevisions> OREVS() override { return nullptr; }
    std::shared_ptr<tamo::tender::KXPROJEKTANGABEN> OPA() override { return pa_; }
    std::shared_ptr<tamo::classification::OZMASKE> OOZMASKE() override { return nullptr; }
    std::shared_ptr<tamo::tender::LVNACHL> ONACHL() override { return nachl_; }
    std::shared_ptr<tamo::tender::LV> OLV() override { return nullptr; }
    std::shared_ptr<tamo::tender::LVTITEL> OTITEL() override { return nullptr; }
    std::shared_ptr<tamo::tender::MASSEN> OMASSEN() override { return nullptr; }

private:
    std::shared_ptr<tamo::tender::LVNACHL> nachl_;
    std::shared_ptr<tamo::tender::KXPROJEKTANGABEN> pa_;
};

TEST_F(PickDmNachlTest, RegisteredChoiceAnswersItsFilter) {
    tamo::tender::installWordPrintDialogs();
    // The fixture goes on owning the discounts. The empty deleter keeps the shared pointer from
    // destroying them a second time.
    auto shared = std::shared_ptr<tamo::tender::LVNACHL>(nachl.get(), [](tamo::tender::LVNACHL*) {});
    auto settings = std::make_shared<tamo::tender::KXPROJEKTANGABEN>(pa);
    const Value source(std::static_pointer_cast<tamo::Object>(std::make_shared<LvpPickSource>(shared, settings)));
    auto none = tamo::app::showLaterDialog("PICKDMNACHLDIALOG", 0, {source});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, -1);
    // With nothing to choose there is no filter entry in the results, and the next line checks
    // that no dialog came up.
    EXPECT_EQ(none->results.count("_XAFILTER"), 0u);
    EXPECT_TRUE(lvpdt::shownDialogs().empty());

    const std::uint32_t rec = discount(0, "01", true, -50);
    // OK without a tick, so the one discount must appear in the filter.
    lvpdt::onDialog("PICKDMNACHLDIALOG", [](tamo::gui::Dialog& d) { d.press("PBOK"); });
    auto picked = tamo::app::showLaterDialog("PICKDMNACHLDIALOG", 0, {source});
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->status, 0);
    ASSERT_TRUE(picked->results.at("_XAFILTER").isArray());
    ASSERT_EQ(picked->results.at("_XAFILTER").array().size(), 1u);
    EXPECT_EQ(picked->results.at("_XAFILTER").array()[0].numberOr(0), rec);

    lvpdt::onDialog("PICKDMNACHLDIALOG", [](tamo::gui::Dialog& d) { d.press("PBCANCEL"); });
    auto cancelled = tamo::app::showLaterDialog("PICKDMNACHLDIALOG", 0, {source});
    ASSERT_TRUE(cancelled);
    // After Cancel the entry is there but empty: no discount is filtered out.
    EXPECT_EQ(cancelled->status, 2);
    EXPECT_TRUE(cancelled->results.at("_XAFILTER").array().empty());
    // The registration outlasts the test, so both dialogs are taken out again and later tests do
    // not find them.
    tamo::app::unregisterLaterDialog("PICKDMNACHLDIALOG");
    tamo::app::unregisterLaterDialog("LVPDIALOG");
}

TEST_F(PickDmNachlTest, Screenshots) {
    discount(0, "01", true, -50);
    discount(0, "02", true, -20);
    const lvpdfs::path dir = lvpdfs::path(TAMO_BINARY_DIR) / "screenshots" / "lvprint";
    lvpdfs::create_directories(dir);
    {
        PICKDMNACHLDIALOG d(nullptr, false, *nachl, pa);
        // One of the two rows is ticked, so the picture shows both states of the box.
        EXPECT_TRUE(d.get<tamo::gui::ListView>("LVNACHL").setCheckedByUser(1, true));
        d.show();
        EXPECT_TRUE(d.savePng((dir / "PICKDMNACHLWIN.png").string()));
    }
    {
        LVPMASSENDIALOG d(nullptr, false, false, false);
        d.show();
        EXPECT_TRUE(d.savePng((dir / "LVPMASSENWIN.png").string()));
    }
    auto job = std::make_unique<LVP>(&owner, pa, *titel, *lv, *nachl);
    LVPDIALOG d(nullptr, false, *job, std::string("Leistungsverzeichnis"));
    d.show();
    EXPECT_TRUE(d.savePng((dir / "LVPWIN.png").string()));
}

}  // namespace
