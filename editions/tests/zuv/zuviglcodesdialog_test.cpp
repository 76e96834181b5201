// The IGL code dialog as service 601 opens it: the symbol and current code
// of the CAD side, OK, double click and Cancel with what goes back, the
// buttons without a link, linking an IGL file and updating its tables.
#include "editions/zuv/igldialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "editions/tests/zuvigl_fixture.h"
#include "editions/zuv/iglsettings.h"
#include "platform/gui/controls.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"

using namespace tamo;
using namespace zuvigl_test;

namespace {

// Plays the CAD side of the dialog. deriveTables stores the link and leaves finished tables, open
// passes the symbol and code and constructs the dialog, and answer reads back what the dialog
// returned.
class ZuvIglDialogTest : public ZuvIglTest {
protected:
    void SetUp() override {
        ZuvIglTest::SetUp();
        // The dialog is given no folder, so it has to find the settings file through the current
        // project directory.
        app::setCurrentProjectDirectory(proj.string());
    }
    // The derived files of an IGL file as the converter and the tables left
    // them: ABC with three codes, DOSE with one.
    void deriveTables(const std::string& name, const std::vector<std::string>& abcCodes) {
        // Each call overwrites the one link entry, so after several calls the file named last is
        // the linked one. The tables of the earlier files stay on disk.
        testsupport::writeAll(igl / (name + ".IGL"), "IGL\r\n");
        std::vector<std::string> records;
        records.reserve(abcCodes.size());
        for (const auto& code : abcCodes) records.push_back(iglRecord("ZG", "001", "", "ABC", code));
        records.push_back(iglRecord("ZG", "001", "", "DOSE", "D1"));
        writeOutput(records, igl / (name + "CAD.TXT"));
        izuv::ZUVSETTINGS s(proj.string());
        ASSERT_TRUE(s.SETIGLFILE(proj.string(), (igl / (name + ".IGL")).string()));
        // Constructing the catalogue builds the tables from the output written above; the object
        // itself is not needed afterwards.
        izuv::ZUVIGL built(s, nullptr);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(isfs::exists(igl / (name + "CAD.DBF")));
    }
    std::unique_ptr<izuv::ZUVIGLCODESDIALOG> open(const std::string& symbol, const std::string& code) {
        // The parameters have to be in the exchange before the dialog is constructed, because it
        // fills its symbol and list from them.
        EXPECT_TRUE(app::OXCDPUTPARAMETERS(app::kStatusCallInitial, {symbol, code}));
        return std::make_unique<izuv::ZUVIGLCODESDIALOG>(nullptr, true);
    }
    static std::vector<std::string> items(const izuv::ZUVIGLCODESDIALOG& d) {
        std::vector<std::string> out;
        const auto& l = d.get<gui::ListBox>("LBCODES");
        for (int i = 1; i <= l.itemCount(); ++i) out.push_back(l.itemText(i));
        return out;
    }
    static int current(const izuv::ZUVIGLCODESDIALOG& d) { return d.get<gui::ListBox>("LBCODES").currentItemNo(); }
    static bool enabled(const izuv::ZUVIGLCODESDIALOG& d, const char* name) { return d.control(name)->isEnabled(); }
    static std::pair<std::string, std::vector<std::string>> answer() {
        std::string status;
        std::vector<std::string> p;
        (void)app::OXCDGETPARAMETERS(status, p);
        return {status, p};
    }
};

TEST_F(ZuvIglDialogTest, SymbolUpperCasedAndTrimmedAndTheCurrentCodeChosen) {
    deriveTables("ANLAGE", {"C2", "A1", "B3"});
    struct Case {
        const char* symbol;
        const char* code;
        int selected;
    };
    // The list is sorted to A1, B3, C2, so " b3 " has to be trimmed and upper-cased to select
    // entry 2. An empty or unknown code selects entry 1.
    for (const Case& c : {Case{" abc ", "", 1}, Case{"abc", " b3 ", 2}, Case{"ABC", "ZZ", 1}}) {
        auto d = open(c.symbol, c.code);
        EXPECT_EQ(d->symbol(), "ABC");
        EXPECT_EQ(d->get<gui::Edit>("SLESYM").text(), "ABC");
        EXPECT_EQ(items(*d), (std::vector<std::string>{"A1", "B3", "C2"}));
        EXPECT_EQ(current(*d), c.selected) << c.symbol << "/" << c.code;
        EXPECT_TRUE(enabled(*d, "PBOK"));
        EXPECT_TRUE(enabled(*d, "LBCODES"));
        EXPECT_TRUE(enabled(*d, "PBUPDATE"));
        EXPECT_EQ(d->control("ERRMSG")->caption(), "");
    }
}

TEST_F(ZuvIglDialogTest, OkAndDoubleClickSendTheOneCode) {
    deriveTables("ANLAGE", {"C2", "A1", "B3"});
    auto d = open("abc", "");
    // Entry 2 of the sorted list is B3; in the order of the records it would have been A1.
    d->get<gui::ListBox>("LBCODES").setCurrentItemNo(2);
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->endCode(), 0);
    EXPECT_EQ(answer(), std::make_pair(std::string("TERMINATE"), std::vector<std::string>{"B3"}));

    auto twice = open("abc", "");
    twice->get<gui::ListBox>("LBCODES").setCurrentItemNo(3);
    // Only the event is sent, without a call of PBOK, so the double click has to end the dialog
    // and send the code by itself.
    twice->get<gui::ListBox>("LBCODES").notify(gui::Event::DoubleClicked);
    EXPECT_EQ(twice->endCode(), 0);
    EXPECT_EQ(answer(), std::make_pair(std::string("TERMINATE"), std::vector<std::string>{"C2"}));

    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    auto shown = open(" abc ", "b3");
    shown->show();
    // The picture is only checked for having been saved; what it shows is not compared.
    EXPECT_TRUE(tamo::gui::savePng(shown->window()->grab().toImage(), dir + "/ZUVIGLCODESWIN.png"));
}

TEST_F(ZuvIglDialogTest, WithoutALinkOnlyLinkingAndCancelWork) {
    auto d = open("ABC", "");
    EXPECT_TRUE(items(*d).empty());
    EXPECT_FALSE(enabled(*d, "PBOK"));
    EXPECT_FALSE(enabled(*d, "LBCODES"));
    EXPECT_FALSE(enabled(*d, "PBUPDATE"));
    EXPECT_TRUE(enabled(*d, "PBLINK"));
    EXPECT_TRUE(enabled(*d, "PBCANCEL"));
    // Linking is cancelled in the file dialog: nothing changes.
    gui::test::queueFileAnswer({});
    d->PBLINK();
    ASSERT_EQ(gui::test::fileRequests().size(), 1u);
    const auto& req = gui::test::fileRequests()[0];
    EXPECT_EQ(req.kind, "open");
    EXPECT_EQ(req.caption, "IGL-Datei verbinden");
    // Without a link the file dialog starts in the project folder. Paths are compared rather than
    // texts, so a different spelling of separators does not matter.
    EXPECT_EQ(isfs::path(req.initialDir), proj);
    ASSERT_EQ(req.filters.size(), 1u);
    EXPECT_EQ(req.filters[0].first, "IGL-Dateien (*.IGL)");
    EXPECT_EQ(req.filters[0].second, "*.IGL");
    // Cancelling must not even create the settings file.
    EXPECT_FALSE(isfs::exists(proj / "OXZUV.INI"));
    EXPECT_FALSE(enabled(*d, "PBUPDATE"));
}

TEST_F(ZuvIglDialogTest, LinkingShowsTheExistingTablesAndOnlyUpdateRebuildsThem) {
    // NEU is derived first and ANLAGE last, so the dialog opens with ANLAGE linked while the
    // tables of NEU are ready to be shown.
    deriveTables("NEU", {"N2", "N1"});
    deriveTables("ANLAGE", {"A1"});
    auto d = open("ABC", "");
    EXPECT_EQ(items(*d), std::vector<std::string>{"A1"});
    // The new file's derived tables exist: they are shown, nothing converted.
    writeConverter("RARAZI32");
    // U1 occurs in neither file's tables, so once it is listed it can only have come from the
    // converter run.
    writeOutput({iglRecord("ZV", "001", "", "ABC", "U1")}, root / "fixture.txt");
    gui::test::queueFileAnswer({(igl / "NEU.IGL").string()});
    d->PBLINK();
    ASSERT_EQ(gui::test::fileRequests().size(), 1u);
    // The linked file's folder, the file preset.
    EXPECT_EQ(isfs::path(gui::test::fileRequests()[0].initialDir), igl);
    EXPECT_EQ(gui::test::fileRequests()[0].fileName, (igl / "ANLAGE.IGL").string());
    EXPECT_EQ(items(*d), (std::vector<std::string>{"N1", "N2"}));
    EXPECT_FALSE(isfs::exists(root / "args.txt"));
    EXPECT_EQ(profile::getString(proj / "OXZUV.INI", "IGL", "Path", ""), (igl / "NEU.IGL").string());
    EXPECT_EQ(d->control("ERRMSG")->caption(), "");

    d->PBUPDATE();
    EXPECT_EQ(converterLog(), (std::vector<std::string>{igl.string(), "NEU.IGL", "NEUCAD.TXT[U:100]"}));
    // N1 and N2 are gone: the update replaced the output, rebuilt the table and filled the list
    // again.
    EXPECT_EQ(items(*d), std::vector<std::string>{"U1"});
    EXPECT_TRUE(enabled(*d, "PBOK"));

    // Cancel sends nothing back; the link stays.
    d->PBCANCEL();
    // Cancel ends with code 2, where OK ends with 0, and the answer carries no parameters.
    EXPECT_EQ(d->endCode(), 2);
    EXPECT_EQ(answer(), std::make_pair(std::string("CANCEL"), std::vector<std::string>{}));
    EXPECT_EQ(profile::getString(proj / "OXZUV.INI", "IGL", "Path", ""), (igl / "NEU.IGL").string());
}

// The code chosen before another file is linked stays chosen where the new
// list has it, even when it was the first one.
TEST_F(ZuvIglDialogTest, LinkingAnotherFileKeepsTheChosenCode) {
    deriveTables("NEU", {"A0", "A1"});
    deriveTables("ANLAGE", {"A1", "A2"});
    auto d = open("ABC", "");
    ASSERT_EQ(items(*d), (std::vector<std::string>{"A1", "A2"}));
    // A1 is chosen here only because it is the first entry. In the new list it stands second, so
    // keeping the position instead of the code would select A0.
    ASSERT_EQ(current(*d), 1);
    gui::test::queueFileAnswer({(igl / "NEU.IGL").string()});
    d->PBLINK();
    EXPECT_EQ(items(*d), (std::vector<std::string>{"A0", "A1"}));
    EXPECT_EQ(current(*d), 2);
}

TEST_F(ZuvIglDialogTest, LinkThatCannotBeStoredIsToldAndNothingChanges) {
    deriveTables("NEU", {"N1"});
    // deriveTables has just stored a link in this file, so it must go before a folder can take its
    // name. The dialog then opens without a link.
    isfs::remove(proj / "OXZUV.INI");
    isfs::create_directories(proj / "OXZUV.INI");  // a folder where the file goes
    auto d = open("ABC", "");
    gui::test::queueFileAnswer({(igl / "NEU.IGL").string()});
    d->PBLINK();
    EXPECT_NE(d->control("ERRMSG")->caption().find("OXZUV.INI"), std::string::npos);
    // Tables for NEU exist, so codes would appear here if the dialog took over the link despite
    // the failed write.
    EXPECT_TRUE(items(*d).empty());
    EXPECT_FALSE(enabled(*d, "PBUPDATE"));
}

TEST_F(ZuvIglDialogTest, ServiceClassIsRegistered) {
    // The registration holds for the whole process, so it is taken back at the end to keep it from
    // reaching later tests.
    izuv::installZuvIglDialog();
    EXPECT_TRUE(cadlink::dialogClassRegistered("ZUVIGLCODESDIALOG"));
    cadlink::unregisterDialogClass("ZUVIGLCODESDIALOG");
    editions::setTakeoffLinks(nullptr);
}

}  // namespace
