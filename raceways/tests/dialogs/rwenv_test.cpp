// Raceway clash envelopes (service 806): the edition's defaults and units,
// the input check, the answer, and the ".RWENV" files.
#include "raceways/dialogs/rwenv.h"

#include <QApplication>
#include <QDialog>
#include <filesystem>

#include "app/ui/mbox.h"
#include "app/values/oyinifile.h"
#include "common/numtext.h"
#include "raceways/tests/circuitingfixture.h"
#include "testsupport/faultloop.h"

namespace tamo::raceways {
namespace {

using raceway_test::CadFormTest;
using Strings = std::vector<std::string>;

// Each test opens RWENVDIALOG, types into its three fields and calls the button handlers directly.
// It then compares the shown texts, the status and results to send, the stored defaults and the
// files on disk. File dialogs take their answers from a queue, so an answer has to be queued
// before PBSAVE or PBLOAD runs.
class ClashEnvelope : public CadFormTest {
protected:
    // Width, height, offset: the same order as resultsToSend, so one literal list can check both.
    static Strings fields(gui::Dialog& d) { return {text(d, "SLEWIDTH"), text(d, "SLEHEIGHT"), text(d, "SLEOFFSET")}; }
    std::string file(const std::string& name) const { return (folder_->path() / name).string(); }
};

TEST_F(ClashEnvelope, FreshMetricProject) {
    auto d = open<RWENVDIALOG>();
    EXPECT_EQ(fields(*d), (Strings{"0.75", "0.5", "0.0"}));
    EXPECT_EQ(error(*d), "");
    png(*d, "RWENVDIALOG");
    d->PBOK();
    ASSERT_TRUE(d->isEnded());
    EXPECT_EQ(d->statusToSend(), "JOB");
    EXPECT_EQ(d->resultsToSend(), (Strings{"0.75", "0.5", "0.0"}));
    EXPECT_EQ(stored("RWENV_WIDTH"), "0.75");
    // The offset is stored as the text shown, "0.0", not shortened to "0".
    EXPECT_EQ(stored("RWENV_OFFSET"), "0.0");
}

// The US edition shows feet and inches and stores and sends decimal feet.
TEST_F(ClashEnvelope, UsProjectShowsFeetAndInchesAndSendsDecimalFeet) {
    // The edition has to be set before the dialog opens, because the feet defaults are expected in
    // the fields at once.
    setup_->_XLUS = true;
    auto d = open<RWENVDIALOG>();
    EXPECT_EQ(fields(*d), (Strings{"2:0", "1:0", "0:0"}));
    set(*d, "SLEWIDTH", "2:6");
    d->PBOK();
    ASSERT_TRUE(d->isEnded()) << error(*d);
    ASSERT_EQ(d->resultsToSend().size(), 3u);
    // 2:6 is 2 + 6/12 = 2.5 feet. Comparing the number leaves the count of decimals in the sent
    // text open.
    EXPECT_EQ(num::val(d->resultsToSend()[0]), 2.5);
    EXPECT_EQ(num::val(d->resultsToSend()[1]), 1.0);
    EXPECT_EQ(stored("RWENV_WIDTH"), d->resultsToSend()[0]);
    // Shown again in feet and inches on the next opening.
    auto again = open<RWENVDIALOG>();
    EXPECT_EQ(text(*again, "SLEWIDTH"), "2:6");
}

TEST_F(ClashEnvelope, CheckInputRanges) {
    struct Case {
        const char* field;
        const char* value;
        bool passes;
    };
    // The limits themselves pass: width runs from 0.01 to 10.0 and the offset from -10.0 to 10.0,
    // so the offset may be negative. An empty field is refused and does not count as 0.
    const Case cases[] = {
        {"SLEWIDTH", "0.01", true},    {"SLEWIDTH", "10.0", true},   {"SLEWIDTH", "0.009", false},
        {"SLEWIDTH", "10.01", false},  {"SLEWIDTH", "", false},      {"SLEHEIGHT", "0.009", false},
        {"SLEHEIGHT", "10.0", true},   {"SLEOFFSET", "-10.0", true}, {"SLEOFFSET", "-10.01", false},
        {"SLEOFFSET", "10.01", false}, {"SLEOFFSET", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        // A new dialog per case leaves the other two fields at their valid defaults, so the
        // outcome depends on the one changed field.
        auto d = open<RWENVDIALOG>();
        set(*d, c.field, c.value);
        // Qt gives keyboard focus within the active window, so the dialog is shown and activated
        // first. Otherwise the hasFocus check below could fail although the right field was
        // chosen.
        d->show();
        QApplication::setActiveWindow(d->window());
        EXPECT_EQ(d->CHECKINPUT(), c.passes);
        EXPECT_EQ(error(*d), c.passes ? "" : "Ungueltiger Wert.");
        if (!c.passes) {
            EXPECT_TRUE(d->control(c.field)->hasFocus());
        }
        // OK has to come to the same verdict as CHECKINPUT, and a refused value must not reach the
        // defaults.
        d->PBOK();
        EXPECT_EQ(d->isEnded(), c.passes);
        if (!c.passes) {
            EXPECT_TRUE(defaults_.written.empty());
        }
        // A case that passes leaves its values in the defaults. Without clearing them the next
        // dialog would open with, say, width 10.0 in place of 0.75, and the check for nothing
        // written would fail in the next refused case.
        defaults_.written.clear();
        defaults_.values.clear();
    }
}

TEST_F(ClashEnvelope, SaveChangeLoadRestores) {
    auto d = open<RWENVDIALOG>();
    set(*d, "SLEWIDTH", " 1.2 ");
    set(*d, "SLEHEIGHT", "0.8");
    set(*d, "SLEOFFSET", "-0.5");
    gui::test::queueFileAnswer({file("Trasse.RWENV")});
    d->PBSAVE();
    ASSERT_EQ(gui::test::fileRequests().size(), 1u);
    const auto& save = gui::test::fileRequests()[0];
    EXPECT_EQ(save.kind, "save");
    EXPECT_EQ(save.caption, "Kollisonsparamater speichern");
    EXPECT_EQ(save.fileName, "Benutzerdefiniert.RWENV");
    EXPECT_EQ(save.initialDir, master_.string());
    EXPECT_EQ(save.filters, (std::vector<std::pair<std::string, std::string>>{{"*.RWENV", "*.RWENV"}}));
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_FALSE(save.createPrompt);
    // The blanks typed around " 1.2 " do not reach the file.
    EXPECT_EQ(app::OYINIFILE(file("Trasse.RWENV")).GETSTRINGVALUE("ENVELOPE", "WIDTH"), "1.2");

    set(*d, "SLEWIDTH", "3");
    set(*d, "SLEOFFSET", "2");
    gui::test::queueFileAnswer({file("Trasse.RWENV")});
    d->PBLOAD();
    // The list of requests grows over the test, so the load is the second entry.
    ASSERT_EQ(gui::test::fileRequests().size(), 2u);
    const auto& load = gui::test::fileRequests()[1];
    EXPECT_EQ(load.kind, "open");
    EXPECT_EQ(load.caption, "Kollisonsparamater laden");
    EXPECT_EQ(load.fileName, "*.RWENV");
    EXPECT_EQ(load.initialDir, master_.string());
    // The 3 and the 2 typed after saving are replaced by the values from the file.
    EXPECT_EQ(fields(*d), (Strings{"1.2", "0.8", "-0.5"}));
    // Nothing stored before OK, and the dialog stays open.
    EXPECT_TRUE(defaults_.written.empty());
    EXPECT_FALSE(d->isEnded());
}

// Each call of the file layer fails in turn as an envelope is saved over an
// older one, as a full disk and as one I/O error: the file is the old one or
// the new one whole, its other sections kept, and a failure is said with the
// file and why.
TEST_F(ClashEnvelope, ASaveTheDiskDoesNotTakeKeepsTheOldFileAndIsSaid) {
    const std::string saved = file("Trasse.RWENV");
    // The old values 1, 1, 0 differ from the new 2, 0.8, -0.5, so a mixed file can be told from
    // both. The NOTE section shows whether foreign content survives.
    const std::string old = "[NOTE]\r\nBy=Planer\r\n[ENVELOPE]\r\nWIDTH=1\r\nHEIGHT=1\r\nOFFSET=0\r\n";
    long failed = 0;
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 100; ++n) {
            // The pass before may have replaced the file, so each pass starts by writing the old
            // one again.
            testsupport::writeAll(saved, old);
            auto d = open<RWENVDIALOG>();
            set(*d, "SLEWIDTH", "2");
            set(*d, "SLEHEIGHT", "0.8");
            set(*d, "SLEOFFSET", "-0.5");
            // The dialog is opened and filled before arm() is called, so the failing call belongs
            // to PBSAVE and not to the preparation. A save counts as successful when no message
            // box was shown.
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                gui::test::queueFileAnswer({saved});
                arm();
                d->PBSAVE();
                return gui::test::shownBoxes().empty();
            });
            const std::string now = testsupport::readAll(saved);
            app::OYINIFILE ini(saved);
            const bool whole = ini.GETSTRINGVALUE("ENVELOPE", "WIDTH") == "2" &&
                               ini.GETSTRINGVALUE("ENVELOPE", "HEIGHT") == "0.8" &&
                               ini.GETSTRINGVALUE("ENVELOPE", "OFFSET") == "-0.5" &&
                               ini.GETSTRINGVALUE("NOTE", "By") == "Planer";
            const std::string at = "at call " + std::to_string(n) + ": ";
            // A save without a box must have left the complete new file. After a box the file may
            // be old or new, but nothing between.
            if (run.ok && !whole) wrong += at + "saved without a box but the file is " + now + "\n";
            if (!run.ok && now != old && !whole) wrong += at + "the file is neither old nor new: " + now + "\n";
            // No fault was hit, so n has passed the last file call of the save and this error mode
            // is done.
            if (!run.faulted) break;
            // A failed call that the save got over without a message needs no text to check.
            if (run.ok) continue;
            ++failed;
            if (run.said.find(saved) == std::string::npos ||
                run.said.find(app::writeFailureReason(error)) == std::string::npos)
                wrong += at + "the box names no file or reason: " + run.said + "\n";
        }
    // Guards against a loop in which no fault ever took effect: wrong would then be empty and the
    // test would pass without having checked anything.
    EXPECT_GT(failed, 1);
    EXPECT_EQ(wrong, "");
}

TEST_F(ClashEnvelope, SavedInvalidTextLoadsAndIsRefusedOnOk) {
    auto d = open<RWENVDIALOG>();
    set(*d, "SLEHEIGHT", "hoch");
    gui::test::queueFileAnswer({file("Falsch.RWENV")});
    // Saving does no range check: "hoch" goes into the file and the error line stays empty.
    d->PBSAVE();
    EXPECT_EQ(d->isEnded(), false);
    EXPECT_EQ(error(*d), "");
    // A second dialog is used so that "hoch" can only have come from the file.
    auto other = open<RWENVDIALOG>();
    gui::test::queueFileAnswer({file("Falsch.RWENV")});
    other->PBLOAD();
    EXPECT_EQ(text(*other, "SLEHEIGHT"), "hoch");
    other->PBOK();
    EXPECT_FALSE(other->isEnded());
    EXPECT_EQ(error(*other), "Ungueltiger Wert.");
    EXPECT_TRUE(defaults_.written.empty());
}

TEST_F(ClashEnvelope, FileWithoutTheSectionLoadsZeros) {
    // The WIDTH=5 stands in another section and must not be taken for the envelope's width.
    testsupport::writeAll(file("Fremd.RWENV"), "[OTHER]\r\nWIDTH=5\r\n");
    auto d = open<RWENVDIALOG>();
    gui::test::queueFileAnswer({file("Fremd.RWENV")});
    d->PBLOAD();
    EXPECT_EQ(fields(*d), (Strings{"0", "0", "0"}));
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    // Width and height 0 lie below the minimum of 0.01, so zeros from a foreign file cannot be
    // confirmed with OK.
    EXPECT_EQ(error(*d), "Ungueltiger Wert.");
}

TEST_F(ClashEnvelope, MissingKeysLoadAsZeroAndOtherKeysStay) {
    // Here the section exists but lacks the three keys; each is read as 0.
    testsupport::writeAll(file("Alt.RWENV"), "[OTHER]\r\nA=1\r\n[ENVELOPE]\r\nNOTE=mine\r\n");
    auto d = open<RWENVDIALOG>();
    gui::test::queueFileAnswer({file("Alt.RWENV")});
    d->PBLOAD();
    EXPECT_EQ(fields(*d), (Strings{"0", "0", "0"}));
    d->PBOK();
    EXPECT_FALSE(d->isEnded());

    set(*d, "SLEWIDTH", "1");
    set(*d, "SLEHEIGHT", "2");
    set(*d, "SLEOFFSET", "3");
    gui::test::queueFileAnswer({file("Alt.RWENV")});
    d->PBSAVE();
    // The save changes its own three keys within the existing file. The other section and the
    // unknown key NOTE in the same section have to remain.
    app::OYINIFILE saved(file("Alt.RWENV"));
    EXPECT_EQ(saved.GETSTRINGVALUE("OTHER", "A"), "1");
    EXPECT_EQ(saved.GETSTRINGVALUE("ENVELOPE", "NOTE"), "mine");
    EXPECT_EQ(saved.GETSTRINGVALUE("ENVELOPE", "HEIGHT"), "2");
}

TEST_F(ClashEnvelope, CancelledFileDialogsChangeNothing) {
    auto d = open<RWENVDIALOG>();
    // An empty answer stands for a cancelled file dialog.
    gui::test::queueFileAnswer({});
    d->PBSAVE();
    gui::test::queueFileAnswer({});
    d->PBLOAD();
    EXPECT_EQ(fields(*d), (Strings{"0.75", "0.5", "0.0"}));
    // The file dialogs start in this folder, so a cancelled save that still wrote its suggested
    // file name there would show here.
    EXPECT_TRUE(std::filesystem::is_empty(master_));
}

TEST_F(ClashEnvelope, CancelStoresNoDefault) {
    auto d = open<RWENVDIALOG>();
    set(*d, "SLEWIDTH", "1");
    d->PBCANCEL();
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_TRUE(d->resultsToSend().empty());
    EXPECT_TRUE(defaults_.written.empty());
}

}  // namespace
}  // namespace tamo::raceways
