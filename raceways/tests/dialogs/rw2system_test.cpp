// The raceway engine 2.0 dimension dialogs headless: the system file in the
// private exchange folder, a definition file whose "RW2" template is
// swapped per test, the CAD side's parameters written to the exchange file
// and the stored part values in a memory store.
#include <map>

#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "objects/dialogs/slcontrols.h"
#include "objects/uda.h"
#include "raceways/dialogs/rw2system.h"
#include "raceways/racewaydefaults.h"
#include "raceways/tests/rwfixture.h"
#include "raceways/tests/rwprogramfixture.h"
#include "testsupport/faultloop.h"

namespace tamo::raceways {
namespace {

using raceway_test::RacewayEnv;
namespace stdfs = std::filesystem;
using Params = std::vector<std::string>;

// The template most tests start from: text of up to 20 characters with empty input allowed, so a
// cleared value passes. A test that needs other rules calls templateWith before it opens a dialog,
// because the constructor is given the definition file.
const char* const kRw2Text = "Att1Type=C\nAtt1Len=20\nAtt1Class=CLASS_VAL\nAtt1AllowEmpty=1\n";

// A test first writes its input, which is the definition file plus either RWSYSTEMS.INI or the
// part parameters. It then opens a dialog, drives it through its controls and reads the outcome
// from the file, from the status and results to send, or from store_. Input written after a dialog
// is open belongs to the next dialog.
class Rw2Dialogs : public raceway_test::RwDialogEnv {
protected:
    void SetUp() override {
        RacewayEnv::SetUp();
        setRacewayDefaults(&store_);
        dialog();  // the application object of the GUI
        // Comes after the base set-up because templateWith writes below folder_, which has to
        // exist by then.
        templateWith(kRw2Text);
    }
    void TearDown() override {
        // The program holds a plain pointer to store_, a member of this fixture. It is taken back
        // here because the fixture is destroyed after each test and the pointer would then dangle.
        setRacewayDefaults(nullptr);
        RacewayEnv::TearDown();
    }
    // The "RW2" list: one template of these keys, and a second definition
    // that is never used.
    void templateWith(const std::string& keys) {
        // The keys are pasted between Att1Name and Att2Name, so they must carry the Att1 prefix
        // and end with a line break, or Att2Name would stick to the last value. COLLECTION_CAP
        // gives a template of that type its two list entries.
        testsupport::writeAll(uda(), "[RW2]\nHowMany=2\nAtt1Name=DIM\n" + keys +
                                         "Att2Name=OTHER\nAtt2Type=M\nAtt2Class=CLASS_VAL\n"
                                         "[COLLECTION_CAP]\nHowMany=2\nItem1=flach\nItem2=gewoelbt\n");
    }
    std::string uda() const { return (folder_->path() / "UDA.INI").string(); }
    std::string systems() const { return (temp_ / "RWSYSTEMS.INI").string(); }

    std::unique_ptr<RW2SYSTEMDIALOG> openSystem() { return std::make_unique<RW2SYSTEMDIALOG>(nullptr, true, uda()); }
    std::unique_ptr<RW2PARTDIALOG> openPart(const std::string& status, const Params& params) {
        // The part dialog gets no parameters through its constructor. They travel through the
        // exchange file, so they have to be written before the dialog is made.
        EXPECT_TRUE(app::OXCDPUTPARAMETERS(status, params));
        return std::make_unique<RW2PARTDIALOG>(nullptr, true, uda());
    }

    // Rows as "name=value", joined by "|".
    static std::string rows(RW2SYSTEMDIALOG& d) {
        auto& lv = d.get<app::OXLV>("LVATTS");
        std::string out;
        // List rows count from 1 up to and including itemCount. Two rows give "A=10|B=20", and an
        // empty list gives an empty string.
        for (int n = 1; n <= lv.itemCount(); ++n)
            out += (n > 1 ? "|" : "") + lv.text(n, "ATTRIB_NAME") + "=" + lv.text(n, "ATTRIB_VALUE");
        return out;
    }
    static int row(RW2SYSTEMDIALOG& d) { return d.get<app::OXLV>("LVATTS").currentItemNo(); }
    static void key(gui::Dialog& d, const std::string& control, int code) {
        gui::KeyEvent down;
        down.key = code;
        d.control(control)->sendKey(down);
        gui::KeyEvent up = down;
        // The release is a copy of the press with only the type changed, so the control gets a
        // full keystroke with the same key code in both halves.
        up.type = gui::KeyEvent::KeyUp;
        d.control(control)->sendKey(up);
    }
    // Replaces the whole text of the single-line field and presses Enter in it. The value goes to
    // the row selected at that moment, so call select first to reach another row.
    static void enter(RW2SYSTEMDIALOG& d, const std::string& value) {
        d.get<gui::Edit>("SLEVALUE").setText(value);
        key(d, "SLEVALUE", objects::kVkReturn);
    }
    static void select(RW2SYSTEMDIALOG& d, int no) {
        d.get<app::OXLV>("LVATTS").CURRENTITEMNO(no);
        // The dialog's own selection handler is called directly after the row is set, so that the
        // prompt and the value field follow the new row.
        d.DISPATCHLVS("LVATTS");
    }
    std::string written(const std::string& key) {
        const std::string file = testsupport::readAll(systems());
        const std::string line = "\n" + key + "=";
        const auto at = file.find(line);
        if (at == std::string::npos) return "<none>";
        const auto end = file.find_first_of("\r\n", at + line.size());
        // For "\nWidth=250\r\n" this cuts out "250". If the value ends the file without a line
        // break, end is npos, the length becomes huge and substr stops at the end of the text.
        return file.substr(at + line.size(), end - at - line.size());
    }

    // Lives as long as one test, so values stored by one part dialog are there for the next one in
    // the same test, while every test begins with an empty store.
    raceway_test::RwMemoryDefaults store_;
};

// ---- system dimensions

TEST_F(Rw2Dialogs, SystemFileWithOnlyAWidth) {
    testsupport::writeAll(systems(), "[100]\r\nWidth=300\r\n");
    auto d = openSystem();
    ASSERT_NE(d->_XSIRC, -1);
    EXPECT_EQ(d->caption(), "MVLT Raceway Engine 2.0 / User defined systems");
    // The definition file holds just one template for these rows; their number comes from KEYS,
    // not from HowMany.
    ASSERT_EQ(d->get<app::OXLV>("LVATTS").itemCount(), 20);
    std::string expected = "Width=300";
    // Starts at 1 because key 0, Width, is the one the file holds. The other nineteen are absent
    // from it and must show -1.
    for (std::size_t k = 1; k < RW2SYSTEMDIALOG::KEYS().size(); ++k)
        expected += "|" + RW2SYSTEMDIALOG::KEYS()[k] + "=-1";
    EXPECT_EQ(rows(*d), expected);
    EXPECT_EQ(row(*d), 1);
    EXPECT_EQ(text(*d, "FTPROMPT"), "Width:");
    EXPECT_TRUE(visible(*d, "SLEVALUE"));
    EXPECT_EQ(text(*d, "SLEVALUE"), "300");
    EXPECT_FALSE(visible(*d, "LBVALUE"));
    EXPECT_FALSE(visible(*d, "MLEVALUE"));
    EXPECT_EQ(text(*d, "ERRMSG"), "");
    png(*d, "RW2SYSTEMWIN");

    // Enter stores and moves on; OK writes all twenty keys in order.
    enter(*d, " 250 ");
    EXPECT_EQ(row(*d), 2);
    d->press("PBOK");
    EXPECT_EQ(d->statusToSend(), "TERMINATE");
    EXPECT_EQ(d->_XSIRC, 0);
    std::string file = testsupport::readAll(systems());
    std::size_t at = 0;
    for (const std::string& k : RW2SYSTEMDIALOG::KEYS()) {
        const auto next = file.find("\n" + k + "=", at);
        ASSERT_NE(next, std::string::npos) << k;
        // Each search begins behind the previous hit, so a key written out of order is not found
        // and fails the test. The step of one passes the line break just matched.
        at = next + 1;
    }
    // The blanks typed around 250 have been dropped on the way to the file.
    EXPECT_EQ(written("Width"), "250");
    EXPECT_EQ(written("PartLengthStraight"), "-1");
}

TEST_F(Rw2Dialogs, PreviewAnswersJobAndAbbruchWritesNothing) {
    {
        auto d = openSystem();
        d->press("PBCANCEL");
        EXPECT_EQ(d->statusToSend(), "CANCEL");
        EXPECT_FALSE(stdfs::exists(systems()));
    }
    auto d = openSystem();
    d->press("PBPREVIEW");
    EXPECT_EQ(d->statusToSend(), "JOB");
    // Preview saves like OK does. There was no system file before, so a value nobody touched is
    // written as -1.
    EXPECT_EQ(written("Height"), "-1");
}

TEST_F(Rw2Dialogs, AClearedValueShowsADashAndIsWrittenEmpty) {
    auto d = openSystem();
    select(*d, 3);
    enter(*d, "");
    // The dash is for display only. Row 3 is CapStyle, and the file gets the key with nothing
    // behind the equals sign.
    EXPECT_EQ(d->get<app::OXLV>("LVATTS").text(3, "ATTRIB_VALUE"), "-");
    d->PBOK();
    EXPECT_EQ(written("CapStyle"), "");
}

// Each call of the file layer fails in turn as OK writes the values, as a
// full disk and as one I/O error: the dialog ends only with every value
// written; otherwise it stays, the file keeps the values before and a box
// names it and why.
TEST_F(Rw2Dialogs, ValuesTheDiskDoesNotTakeKeepTheFileAndAreSaid) {
    const std::string old = "[100]\r\nWidth=300\r\n";
    long failed = 0;
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 100; ++n) {
            // Restored in every round, because a run that succeeded leaves 250 behind and the
            // comparison with the old text would mean nothing.
            testsupport::writeAll(systems(), old);
            auto d = openSystem();
            select(*d, 1);
            enter(*d, "250");
            select(*d, 3);
            enter(*d, "");
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                // Armed only now, so that the calls made while opening the dialog and entering
                // values are not counted and the faults fall into PBOK alone.
                arm();
                d->PBOK();
                return d->isEnded();
            });
            const std::string at = "at call " + std::to_string(n) + ": ";
            const std::string now = testsupport::readAll(systems());
            if (run.ok && (written("Width") != "250" || written("CapStyle") != ""))
                wrong += at + "ended with the file " + now + "\n";
            if (!run.ok && now != old) wrong += at + "the file changed as OK failed: " + now + "\n";
            if (!run.faulted) break;
            // A failed call may be one the save can do without. If the dialog ended and the check
            // above found both values in the file, there is nothing to report in a box.
            if (run.ok) continue;
            ++failed;
            if (run.said.find(systems()) == std::string::npos ||
                run.said.find(app::writeFailureReason(error)) == std::string::npos)
                wrong += at + "the box names no file or reason: " + run.said + "\n";
        }
    // Guards against a loop that proves nothing: without at least two runs that kept the dialog
    // open, the checks on the box text would hardly have been used.
    EXPECT_GT(failed, 1);
    EXPECT_EQ(wrong, "");
}

TEST_F(Rw2Dialogs, AValueTypedWithoutEnterIsNotWritten) {
    auto d = openSystem();
    d->get<gui::Edit>("SLEVALUE").setText("999");
    d->PBOK();
    // OK writes the values held by the rows, not the text in the field. The 999 never reached its
    // row, so Width is still the -1 it opened with.
    EXPECT_EQ(written("Width"), "-1");
}

// The save button stores the typed value in its row as Enter does; OK writes it.
TEST_F(Rw2Dialogs, TheSaveButtonStoresTheTypedValue) {
    auto d = openSystem();
    d->get<gui::Edit>("SLEVALUE").setText("275");
    d->press("PBSAVE");
    EXPECT_EQ(d->get<app::OXLV>("LVATTS").text(1, "ATTRIB_VALUE"), "275");
    d->press("PBOK");
    EXPECT_EQ(written("Width"), "275");
}

TEST_F(Rw2Dialogs, MemoTemplateStoresLinesAsBackslashN) {
    templateWith("Att1Type=M\nAtt1Class=CLASS_VAL\nAtt1AllowEmpty=1\n");
    auto d = openSystem();
    EXPECT_TRUE(visible(*d, "MLEVALUE"));
    EXPECT_FALSE(visible(*d, "SLEVALUE"));
    d->get<gui::Edit>("MLEVALUE").setText("a\r\nb");
    ASSERT_TRUE(d->PBSAVE());
    // Each line gets its own ending, the last one too, so two lines give two endings. The size of
    // 6 shows that an ending is stored as two characters, a backslash and an n, and not as a real
    // line break.
    EXPECT_EQ(d->_XOSELATTRIB->_XCVALUE, "a\\nb\\n");
    EXPECT_EQ(d->_XOSELATTRIB->_XCVALUE.size(), 6u);
    // Leaving the row and coming back reloads the field from the stored value, which has to turn
    // the stored endings back into real line breaks.
    select(*d, 2);
    select(*d, 1);
    const std::string shown = d->get<gui::Edit>("MLEVALUE").text();
    EXPECT_NE(shown.find('a'), std::string::npos);
    EXPECT_NE(shown.find('\n'), std::string::npos);
    EXPECT_NE(shown.find('b'), std::string::npos);
    EXPECT_EQ(shown.find("\\n"), std::string::npos);
}

TEST_F(Rw2Dialogs, TemplateRulesApplyToEveryRow) {
    {
        SCOPED_TRACE("a class the attribute lists hide");
        templateWith("Att1Type=C\nAtt1Len=20\nAtt1Class=CLASS_HIDDEN\n");
        auto d = openSystem();
        EXPECT_EQ(d->get<app::OXLV>("LVATTS").itemCount(), 20);
    }
    {
        SCOPED_TRACE("read-only");
        templateWith("Att1Type=C\nAtt1Len=20\nAtt1Class=CLASS_VAL\nAtt1ReadOnly=1\n");
        auto d = openSystem();
        select(*d, 5);
        EXPECT_EQ(text(*d, "FTPROMPT"), "Offset:");
        EXPECT_EQ(text(*d, "SLEVALUE"), "-1");
        EXPECT_FALSE(d->control("SLEVALUE")->isEnabled());
    }
    {
        SCOPED_TRACE("input method");
        templateWith("Att1Type=C\nAtt1Len=20\nAtt1Class=CLASS_VAL\nAtt1InputMode=PICK\n");
        auto d = openSystem();
        enter(*d, "123");
        EXPECT_EQ(row(*d), 2);
        // With an input mode set, Enter moves to the next row but drops the typed 123. The first
        // row, index 0 in the array, keeps its -1.
        EXPECT_EQ(d->_XOATTRIBS->_XAATTRIBS[0]->_XCVALUE, "-1");
    }
    {
        SCOPED_TRACE("value list");
        templateWith("Att1Type=COLLECTION_CAP\nAtt1Class=CLASS_VAL\nAtt1AllowEmpty=1\n");
        testsupport::writeAll(systems(), "[100]\r\nWidth=gewoelbt\r\n");
        auto d = openSystem();
        EXPECT_TRUE(visible(*d, "LBVALUE"));
        EXPECT_FALSE(visible(*d, "SLEVALUE"));
        auto& lb = d->get<gui::ListBox>("LBVALUE");
        // The value from the file has to be the selected entry as the dialog opens; Enter then
        // stores whichever entry is selected, here "flach".
        EXPECT_EQ(lb.itemText(lb.currentItemNo()), "gewoelbt");
        lb.setCurrentItemNo(lb.findText("flach"));
        key(*d, "LBVALUE", objects::kVkReturn);
        EXPECT_EQ(row(*d), 2);
        EXPECT_EQ(d->_XOATTRIBS->_XAATTRIBS[0]->_XCVALUE, "flach");
    }
}

TEST_F(Rw2Dialogs, AnInvalidValueKeepsItsMessageAndTheSelection) {
    templateWith("Att1Type=C\nAtt1Len=3\nAtt1Class=CLASS_VAL\n");
    auto d = openSystem();
    select(*d, 4);
    enter(*d, "");
    EXPECT_EQ(text(*d, "ERRMSG"), "Leereingabe nicht erlaubt.");
    EXPECT_EQ(row(*d), 4);
    // Rows count from 1 and the array from 0, so row 4 is index 3. The refused input has not
    // replaced the old value.
    EXPECT_EQ(d->_XOATTRIBS->_XAATTRIBS[3]->_XCVALUE, "-1");
    // Save finds the first row its rule refuses: every value of four characters.
    enter(*d, "12");
    EXPECT_EQ(row(*d), 5);
    // Height has five characters where the template allows three. It is loaded all the same and
    // refused only on saving, which moves the selection from row 5 back to row 2.
    testsupport::writeAll(systems(), "[100]\r\nWidth=1\r\nHeight=12345\r\n");
    auto again = openSystem();
    select(*again, 5);
    EXPECT_FALSE(again->PBSAVE());
    EXPECT_EQ(row(*again), 2);
    EXPECT_NE(text(*again, "ERRMSG"), "");
    EXPECT_EQ(text(*again, "FTPROMPT"), "Height:");
}

TEST_F(Rw2Dialogs, PagingStopsAtTheEnds) {
    auto d = openSystem();
    key(*d, "SLEVALUE", objects::kVkPrior);
    EXPECT_EQ(row(*d), 1);
    key(*d, "SLEVALUE", objects::kVkNext);
    EXPECT_EQ(row(*d), 2);
    select(*d, 20);
    key(*d, "SLEVALUE", objects::kVkNext);
    EXPECT_EQ(row(*d), 20);
    // SKIP reports whether it could move: false on the last row with a step of 1, true for the
    // step back to row 19.
    EXPECT_FALSE(d->SKIP(1));
    EXPECT_TRUE(d->SKIP(-1));
    EXPECT_EQ(row(*d), 19);
}

TEST_F(Rw2Dialogs, NoSelectionDisablesSave) {
    auto d = openSystem();
    d->get<app::OXLV>("LVATTS").deselectAll();
    d->DISPATCHLVS("LVATTS");
    EXPECT_EQ(text(*d, "FTPROMPT"), "keine Selektion");
    EXPECT_FALSE(d->control("PBSAVE")->isEnabled());
    for (const char* c : {"SLEVALUE", "LBVALUE", "MLEVALUE"}) EXPECT_FALSE(visible(*d, c)) << c;
    // With no row selected there is no target for a value, and a direct call has to fail just as
    // the disabled button suggests.
    EXPECT_FALSE(d->SAVEUDADATA());
}

TEST_F(Rw2Dialogs, MissingTemplateIsNotShown) {
    // Two ways to have no template: the section is absent, or it is there with a count of 0. Both
    // dialogs must report -1 for each.
    for (const char* file : {"[OTHER]\nHowMany=1\nAtt1Name=X\n", "[RW2]\nHowMany=0\n"}) {
        testsupport::writeAll(uda(), file);
        EXPECT_EQ(openSystem()->_XSIRC, -1);
        EXPECT_EQ(openPart("CALL_INITIAL", {"Teil", "1", "A", "10"})->_XSIRC, -1);
    }
}

// ---- part dimensions

TEST_F(Rw2Dialogs, PartValuesComeBackAndAreStoredByPosition) {
    {
        // The parameters are the caption, the number of parts and then name and value in turn. The
        // answer carries the values alone, in row order.
        auto d = openPart("CALL_INITIAL", {"Bogen 2.0", "2", "A", "10", "B", "20"});
        EXPECT_EQ(d->caption(), "Bogen 2.0");
        EXPECT_EQ(rows(*d), "A=10|B=20");
        select(*d, 2);
        enter(*d, "25");
        d->press("PBOK");
        EXPECT_EQ(d->statusToSend(), "TERMINATE");
        EXPECT_EQ(d->resultsToSend(), (Params{"10", "25"}));
        EXPECT_EQ(store_.values["RW2PART_V1"].textOr(""), "10");
        EXPECT_EQ(store_.values["RW2PART_V2"].textOr(""), "25");
        EXPECT_FALSE(stdfs::exists(systems()));
    }
    {
        auto d = openPart("JOB", {"Bogen 2.0", "2", "A", "1", "B", "2"});
        // On a JOB call the stored 10 and 25 win over the 1 and 2 that were sent.
        EXPECT_EQ(rows(*d), "A=10|B=25");
    }
    {
        auto d = openPart("JOB", {"Bogen 2.0", "2", "B", "1", "A", "2"});
        // The store is keyed by position and not by name: with the names swapped, B now gets the
        // 10 that was entered for A.
        EXPECT_EQ(rows(*d), "B=10|A=25");
        select(*d, 1);
        enter(*d, "77");
        d->press("PBCANCEL");
        EXPECT_EQ(d->statusToSend(), "CANCEL");
        EXPECT_TRUE(d->resultsToSend().empty());
        // The 77 went into the row but not into the store, since cancelling saves nothing.
        EXPECT_EQ(store_.values["RW2PART_V1"].textOr(""), "10");
    }
    {
        auto d = openPart("JOB", {"Bogen 2.0", "3", "A", "x", "B", "y", "C"});
        // The third part has neither a sent nor a stored value and falls back to -1.
        EXPECT_EQ(rows(*d), "A=10|B=25|C=-1");
        d->press("PBPREVIEW");
        EXPECT_EQ(d->statusToSend(), "JOB");
        EXPECT_EQ(d->resultsToSend(), (Params{"10", "25", "-1"}));
    }
}

TEST_F(Rw2Dialogs, PartCountIsLimitedToTheNamesSent) {
    struct Case {
        const char* count;
        Params more;
        const char* rows;
    };
    // The number of rows is the smaller of the count and the names sent: a count of 5 with two
    // pairs gives two rows, and a billion with one pair gives one. A count of zero, below zero or
    // not a number gives none. A last name without its value shows -1.
    const Case cases[] = {
        {"0", {"A", "1"}, ""},
        {"x", {"A", "1"}, ""},
        {"-3", {"A", "1"}, ""},
        {"5", {"A", "1", "B", "2"}, "A=1|B=2"},
        {"1000000000", {"A", "1"}, "A=1"},
        {"2", {"A", "1", "B"}, "A=1|B=-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Params p = {"Teil", c.count};
        p.insert(p.end(), c.more.begin(), c.more.end());
        auto d = openPart("CALL_INITIAL", p);
        EXPECT_EQ(rows(*d), c.rows);
        if (std::string(c.rows).empty()) {
            EXPECT_EQ(text(*d, "FTPROMPT"), "keine Selektion");
            EXPECT_FALSE(d->control("PBSAVE")->isEnabled());
            // An empty list is no error: OK still ends the dialog with TERMINATE and an empty
            // answer.
            d->press("PBOK");
            EXPECT_EQ(d->statusToSend(), "TERMINATE");
            EXPECT_TRUE(d->resultsToSend().empty());
        }
    }
}

}  // namespace
}  // namespace tamo::raceways
