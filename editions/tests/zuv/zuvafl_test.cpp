// The AFL list of service 602: the table built from "AFLMASS.TXT" with the
// drawing data of the parameters, its coordinate order, the dialog's count,
// the hand-over to the output dialog, and what happens when the exchange
// file, a parameter or the report definitions fail.
#include "editions/zuv/afl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <fmt/format.h>
#include "app/tests/workbook_readback.h"
#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/date.h"
#include "data/pv.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "results/output/oxreportsdialog.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/faultloop.h"

using namespace tamo;
namespace azuv = tamo::editions::zuv;

namespace {

// One line of the text file: the fields up to BLOCK in their columns.
std::string aflLine(const std::string& pit, double x, double y, const std::string& block = "AFL1") {
    // Pit number, X and Y take 10, 20 and 20 columns, the ten fields of rest take 100 and the
    // block 8, which makes the 158 columns the line is filled to.
    const std::string coords = fmt::format("{:20.2f}{:20.2f}", x, y);
    std::string line = pit;
    // Fills a short pit number to its ten columns and would cut a longer one, so X starts in
    // column 11 either way.
    line.resize(10, ' ');
    line += coords;
    std::string rest =
        "COD1      SYS       GEB1      STR1      GER1      Z1        GEB2      STR2      GER2      Z2        ";
    line += rest;
    line += block;
    line.resize(158, ' ');
    return line;
}

// What the output dialog was handed.
struct AflOutputCall {
    // Tells a dialog that was not opened from one opened on an empty table; both leave pits empty.
    int calls = 0;
    double group = 0;
    std::vector<std::string> pits;
    std::string cpb, cpn;
    bool reports = false;
};

class ZuvAflTest : public oxm_test::OxmEnv {
protected:
    void SetUp() override {
        // The environment points TEMP at its own folder, which it removes.
        const char* temp = std::getenv("TEMP");
        // Copied into a string, because the pointer from getenv need not stay valid once the
        // environment is changed. The optional keeps an unset TEMP apart from an empty one.
        oldTemp_ = temp ? std::optional<std::string>(temp) : std::nullopt;
        OxmEnv::SetUp();
        // The drawing dates in the parameters are written day first. The format is global, so
        // TearDown sets it back.
        setDateFormat("DD.MM.YY");
        app::registerLaterDialog("OXREPORTSDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            ++output.calls;
            output.group = args.at(0).numberOr(-1);
            // The owner is read during the call and the results are copied out, as the tests look
            // at them after the dialog has gone. The walk follows the order of the table as handed
            // over, so pits shows its sorting.
            auto* owner = dynamic_cast<results::OXREPORTSARGS*>(args.at(1).object().get())->owner;
            for (owner->ODB()->goTop(); !owner->ODB()->eof(); owner->ODB()->skip())
                output.pits.push_back(owner->ODB()->getString("PITNR", true));
            output.cpb = owner->CPB();
            output.cpn = owner->CPN();
            output.reports = owner->OREPORTS() != nullptr;
            return app::DialogOutcome{0, {}};
        });
    }
    void TearDown() override {
        app::unregisterLaterDialog("OXREPORTSDIALOG");
        gui::test::removeDialogHandler("ZUVAFLDIALOG");
        setDateFormat("MM/DD/YY");
        // The base class finishes with its own TEMP folder first; only then does the variable get
        // its old value back.
        OxmEnv::TearDown();
        if (oldTemp_)
            ::setenv("TEMP", oldTemp_->c_str(), 1);
        else
            ::unsetenv("TEMP");
    }
    void writeText(const std::vector<std::string>& lines) {
        std::string t;
        for (const auto& l : lines) t += l + "\r\n";
        testsupport::writeAll(proj / "AFLMASS.TXT", t);
    }
    // The dialog answered by a button; its prompt line kept.
    void answerWith(const char* button) {
        // The handler stays in place, so it also answers a second run in the same test. The prompt
        // is read before the button is pressed, while the dialog is still open.
        gui::test::onDialog("ZUVAFLDIALOG", [this, button](gui::Dialog& d) {
            prompt = d.control("FTPROMPT")->caption();
            d.get<gui::Button>(button).press();
        });
    }
    bool run(const std::vector<std::string>& parameters) {
        // The routine takes no arguments and reads its parameters from the exchange file, so they
        // have to be written first.
        EXPECT_TRUE(app::OXCDPUTPARAMETERS(app::kStatusCallInitial, parameters));
        return azuv::OXZUVAFLMASS();
    }
    std::string dbfread(const std::string& fields) const {
        // Reads the table with a separate library, so a mistake in writing is not hidden by the
        // same mistake in reading. The first line lists the fields with type, length and decimals;
        // the records follow with the fields asked for, where an empty number or date prints as
        // None.
        return readback::python(
                   "import sys, dbfread\n"
                   "t = dbfread.DBF(sys.argv[1])\n"
                   "print(','.join(f.name + ':' + f.type + str(f.length) + '.' + str(f.decimal_count) "
                   "for f in t.fields))\n"
                   "for r in t:\n"
                   "  print('|'.join(str(r[k]).rstrip() for k in sys.argv[2].split(',')))\n",
                   {file("AFLMASS.DBF"), fields})
            .out;
    }

    AflOutputCall output;
    std::string prompt;

private:
    std::optional<std::string> oldTemp_;
};

TEST_F(ZuvAflTest, TableOfTheTextFileWithTheDrawingDataInEveryRecord) {
    // Ends after the pit number, so its other columns are missing and not just blank.
    std::string shortLine = "P2";
    shortLine.resize(10, ' ');
    writeText({aflLine("P1", 12.5, -3.25), shortLine});
    answerWith("PBCANCEL");
    // Number, index and date of the internal drawing come first, then those of the external one.
    // 31.02. is no date, so DATEXT stays empty while the run goes on.
    ASSERT_TRUE(run({"Z-4711", "B", "15.01.24", "EXT-9", "c", "31.02.24"}));
    EXPECT_EQ(prompt, "2 AFL-Symbole ermittelt.");
    // Cancelling leaves the table built but opens no output dialog.
    EXPECT_EQ(output.calls, 0);
    const std::string out = dbfread("PITNR,X,Y,CODIERUNG,ZAEHLNR2,BLOCK,DWGINT,INDINT,DATINT,DWGEXT,INDEXT,DATEXT");
    const std::string header =
        "PITNR:C10.0,X:N20.2,Y:N20.2,CODIERUNG:C10.0,SYSTEM:C10.0,GEB_RW1:C10.0,STRKR1:C10.0,GER1:C10.0,"
        "ZAEHLNR1:C10.0,GEB_RW2:C10.0,STRKR2:C10.0,GER2:C10.0,ZAEHLNR2:C10.0,BLOCK:C8.0,DWGINT:C30.0,INDINT:C2.0,"
        "DATINT:D8.0,DWGEXT:C30.0,INDEXT:C2.0,DATEXT:D8.0\n";
    // The short line leaves its coordinates empty; an invalid date stays empty.
    EXPECT_EQ(out, header +
                       "P1|12.5|-3.25|COD1|Z2|AFL1|Z-4711|B|2024-01-15|EXT-9|c|None\n"
                       "P2|None|None||||Z-4711|B|2024-01-15|EXT-9|c|None\n");
    EXPECT_TRUE(fs::fileExists(file("AFLMASS.NTX")));
}

TEST_F(ZuvAflTest, EqualXOrderedByYAndASecondCallReplacesEverything) {
    // B has the smallest X and comes first. A and C share X = 5, so their Y of 2 and 9 decides,
    // and the result differs from the order in the file.
    writeText({aflLine("C", 5, 9), aflLine("A", 5, 2), aflLine("B", 1, 7)});
    answerWith("PBEXCEL");
    ASSERT_TRUE(run({"Z1", "", "", "", "", ""}));
    EXPECT_EQ(output.calls, 1);
    EXPECT_EQ(output.group, 5);
    EXPECT_EQ(output.pits, (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_TRUE(output.reports);
    // Not the customer edition: no project data.
    EXPECT_EQ(output.cpb, "");
    EXPECT_EQ(output.cpn, "");

    writeText({aflLine("D", 1, 1)});
    // Clears the pits of the first run, since the handler only appends to them.
    output = {};
    // A single parameter is enough; the missing ones do not stop the run. The old three rows must
    // be gone, not just joined by the new one.
    ASSERT_TRUE(run({"Z2"}));
    EXPECT_EQ(output.pits, std::vector<std::string>{"D"});
    const std::string records = dbfread("PITNR,DWGINT");
    EXPECT_EQ(records.substr(records.find('\n') + 1), "D|Z2\n");
}

// Each call of the file layer fails in turn, as a disk that fills there and
// as one I/O error: the symbols are listed in their order, or a box names
// the file (the index among them) and the reason, and no list is given.
TEST_F(ZuvAflTest, AFailingDiskEndsInTheOrderedListOrInABox) {
    writeText({aflLine("C", 5, 9), aflLine("A", 5, 2), aflLine("B", 1, 7)});
    gui::test::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0, indexBoxes = 0;
        for (long n = 1; n < 2000; ++n) {
            // Clears the boxes of the run before, so that boxesSince(0) returns only those of this
            // one. The driver is then switched on and given its handlers again.
            gui::test::reset();
            gui::test::setActive(true);
            gui::test::setFailureHandler([](const std::string&) {});
            answerWith("PBEXCEL");
            output = {};
            fs::clearWriteFailure();
            // Written before the fault is armed, so that n counts only calls made by the routine
            // itself.
            EXPECT_TRUE(app::OXCDPUTPARAMETERS(app::kStatusCallInitial, {"Z1"}));
            fs::failCalls(error, n, onwards ? -1 : 1);
            bool ok = false;
            std::string box;
            try {
                ok = azuv::OXZUVAFLMASS();
            } catch (const tamo::Error& e) {
                box = e.description();
            }
            // Taken before clearFault, and the fault is cleared before anything further is
            // checked, so it cannot reach beyond the routine.
            const long injected = fs::faultsInjected();
            fs::clearFault();
            // The reason may arrive as an exception or as a message box, so both texts are joined
            // and searched together.
            box += testsupport::boxesSince(0);
            if (injected == 0) {
                EXPECT_TRUE(ok) << box;
                EXPECT_EQ(output.pits, (std::vector<std::string>{"B", "A", "C"}));
                break;
            }
            ++failed;
            if (ok) {
                EXPECT_EQ(output.pits, (std::vector<std::string>{"B", "A", "C"})) << "call " << n;
                continue;
            }
            // A failed run must not hand a list to the output dialog, not even an incomplete one.
            EXPECT_EQ(output.calls, 0) << "call " << n;
            // The slash stands for a path in the message: the user has to learn which file failed
            // as well as why.
            EXPECT_TRUE(box.find('/') != std::string::npos && box.find(reason) != std::string::npos)
                << "call " << n << " failed without naming the file and the reason: " << box;
            if (box.find("AFLMASS.NTX") != std::string::npos) ++indexBoxes;
        }
        EXPECT_GT(failed, 5);
        // Shows that the faults also reached the building of the index and were reported under its
        // own name.
        EXPECT_GT(indexBoxes, 0) << "no run said the index it could not build";
    }
}

TEST_F(ZuvAflTest, EmptyTextFileGivesAnEmptyTableAndZeroSymbols) {
    // The file exists with no bytes in it, which counts as zero symbols and not as an error.
    writeText({});
    answerWith("PBCANCEL");
    ASSERT_TRUE(run({"Z1"}));
    EXPECT_EQ(prompt, "0 AFL-Symbole ermittelt.");
    EXPECT_TRUE(fs::fileExists(file("AFLMASS.NTX")));
    dbf::Table t;
    ASSERT_TRUE(t.open(file("AFLMASS.DBF")));
    EXPECT_EQ(t.lastRec(), 0u);
}

TEST_F(ZuvAflTest, CustomerEditionNamesTheProjectOfTheRegister) {
    app::setZuvEditionSwitch(true);
    {
        // The block ends pv before the routine looks the project up in the register.
        data::PV pv;
        ASSERT_EQ(pv._XSIRC, 0);
        ASSERT_TRUE(pv.NEWPROJECT(1, projects.string() + "/", "1001", "Bürohaus", "EL"));
    }
    // Number and name joined by a blank match the project entered above, which is how the folder
    // leads back to its register entry.
    const auto dir = projects / "1001 Bürohaus";
    oxm_test::stdfs::create_directories(dir);
    app::setCurrentProjectDirectory(dir.string());
    // Written by hand because writeText puts its file into the folder of the fixture, while the
    // current project is now another one.
    testsupport::writeAll(dir / "AFLMASS.TXT", aflLine("P1", 1, 1) + "\r\n");
    answerWith("PBEXCEL");
    ASSERT_TRUE(run({"Z1"}));
    EXPECT_EQ(output.cpb, "Bürohaus");
    EXPECT_EQ(output.cpn, "1001");
}

TEST_F(ZuvAflTest, UnreadableExchangeFileOrTooLongNumberChangesNothing) {
    writeText({aflLine("OLD", 1, 1)});
    answerWith("PBCANCEL");
    ASSERT_TRUE(run({"Z1"}));
    const auto before = fs::readFile(file("AFLMASS.DBF"));
    // The new text differs from the one already read in, so a table rebuilt in spite of the
    // failure would show in the byte comparison.
    writeText({aflLine("NEW", 1, 1)});

    oxm_test::stdfs::remove(app::exchangeFilePath());
    // Called directly, because run() would write the missing exchange file again.
    EXPECT_FALSE(azuv::OXZUVAFLMASS());
    EXPECT_EQ(fs::readFile(file("AFLMASS.DBF")), before);

    gui::test::queueAnswer(gui::IDOK);
    // DWGINT holds 30 characters, so 31 are one too many. The number is refused with a box and not
    // cut.
    EXPECT_FALSE(run({std::string(31, '9')}));
    // One box in all, so the missing exchange file before it ended the routine without a message.
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("DWGINT"), std::string::npos);
    EXPECT_EQ(fs::readFile(file("AFLMASS.DBF")), before);
}

TEST_F(ZuvAflTest, ReportDefinitionsThatCannotBeLoadedShowNoDialog) {
    oxm_test::stdfs::remove(master / "OXREPS.DBF");
    writeText({aflLine("P1", 1, 1)});
    gui::test::queueAnswer(gui::IDNO);  // the retry prompt declined
    // The routine still answers true: the table is built before the dialog is tried, and a dialog
    // that cannot open does not undo it.
    ASSERT_TRUE(run({"Z1"}));
    EXPECT_TRUE(gui::test::shownDialogs().empty());
    dbf::Table t;
    ASSERT_TRUE(t.open(file("AFLMASS.DBF")));
    EXPECT_EQ(t.lastRec(), 1u);
}

TEST_F(ZuvAflTest, DialogLooksAsDesignedAndTheRoutineIsRegistered) {
    writeText({aflLine("P1", 1, 1), aflLine("P2", 2, 2)});
    app::OXDBSERVERPTR db;
    // Replaces the usual answer, because the window can be grabbed and its flags read only while
    // the dialog is open. The button press at the end closes it again.
    gui::test::onDialog("ZUVAFLDIALOG", [](gui::Dialog& d) {
        const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
        QDir().mkpath(QString::fromStdString(dir));
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/ZUVAFLWIN.png"));
        EXPECT_TRUE(d.window()->windowFlags() & Qt::WindowStaysOnTopHint);
        d.get<gui::Button>("PBCANCEL").press();
    });
    ASSERT_TRUE(run({"Z1"}));
    azuv::installZuvAfl();
    EXPECT_TRUE(cadlink::routineRegistered("OXZUVAFLMASS"));
    // The registration is global, so it is taken back and does not reach the tests that follow.
    cadlink::unregisterRoutine("OXZUVAFLMASS");
}

}  // namespace
