// The GAEB export dialog without a screen: the file name per phase, the
// components box, browsing, the checks of OK, the constructions that fail,
// and OK through writer and conversion with our own GAEB component.
#include "tender/gaeb/gaeboutdlg.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "platform/automation/objects.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/gaeb/oygaeb.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

// Refuses every write with one error entry: the conversion cancels. The
// same class serves as component, as its error list and as the entry.
struct GaebOutRefusingComponent : automation::Dispatch {
    enum class Role { Component, List, Entry };
    explicit GaebOutRefusingComponent(Role r = Role::Component) : role(r) {}
    automation::Value get(const std::string& p) override {
        if (role == Role::List && p == "gCount") return std::int32_t{1};
        if (role == Role::Entry && p == "gType") return std::int32_t{1};
        if (role == Role::Entry && p == "gString") return std::string("abgelehnt");
        return std::int32_t{0};
    }
    bool put(const std::string&, const automation::Value&) override { return false; }
    automation::Value call(const std::string& method, const automation::Values&) override {
        writing = writing || method == "gWrite";
        return {};
    }
    automation::DispatchPtr member(const std::string& name, const automation::Values&) override {
        if (role == Role::List && name == "gSeekIndex") return std::make_shared<GaebOutRefusingComponent>(Role::Entry);
        if (role == Role::Component && name == "gGetError" && writing)
            return std::make_shared<GaebOutRefusingComponent>(Role::List);
        return nullptr;
    }
    Role role;
    bool writing = false;
};

class GaebOutDialogEnv : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        KXCHECKDBS(project.string());
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXMA(maTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        settings("1122PPPPI");
        titles({"01"});
        positions({{.oz = "01  0010", .menge = 2, .ep = 10}});
        quantities({{"01  0010", 2}});
        app::registerLaterDialog("KXFILTERLOGFILEDIALOG", [this](app::WindowHandle, const std::vector<Value>& a) {
            viewer.push_back(a.at(0).text());
            return app::DialogOutcome{};
        });
    }
    void TearDown() override {
        app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG");
        automation::registerObjectClass(kGaebComponent, nullptr);
        RevisionEnv::TearDown();
    }
    void settings(const std::string& ozMask) {
        KXPROJEKTANGABEN stored(in(GETKXSET()));
        stored._XCOZMASKE = ozMask;
        stored._XCCURBASE = stored._XCCURCUR = "EUR";
        ASSERT_TRUE(stored.SAVE2DB(in(GETKXSET())));
    }
    std::unique_ptr<KXGAEBOUTDIALOG> open() { return std::make_unique<KXGAEBOUTDIALOG>(nullptr, false); }
    static std::string file(KXGAEBOUTDIALOG& d) { return d.get<gui::Edit>("SLEFILE").text(); }
    static bool checked(KXGAEBOUTDIALOG& d, const char* name) { return d.get<gui::Button>(name).isChecked(); }
    static bool enabled(KXGAEBOUTDIALOG& d, const char* name) { return d.get<gui::Button>(name).isEnabled(); }
    std::vector<std::string> viewer;
};

TEST_F(GaebOutDialogEnv, OpensOnTheDefaults) {
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    EXPECT_EQ(file(*d), in("GAEB.D81"));
    for (const char* on : {"RBGAEB90", "RBOEM", "RBDA81", "RBPOSAUFM", "CBSA30"}) EXPECT_TRUE(checked(*d, on)) << on;
    for (const char* off : {"RBGAEB2K", "RBANSI", "RBPOSALL", "CBOFFEN"}) EXPECT_FALSE(checked(*d, off)) << off;
    EXPECT_FALSE(enabled(*d, "CBSA30"));
    EXPECT_EQ(d->GETDA(), "81");
}

TEST_F(GaebOutDialogEnv, APhaseClickRewritesTheExtensionAndTheComponentsBoxFollows) {
    auto d = open();
    auto& field = d->get<gui::Edit>("SLEFILE");
    field.setText("/x/angebot.txt");
    const struct {
        const char* press;
        std::string name;
        bool componentsEnabled;
    } steps[] = {
        {"RBDA84", "/x/angebot.D84", true},  {"RBDA82", "/x/angebot.D82", false},   {"RBDA86", "/x/angebot.D86", true},
        {"RBDA83", "/x/angebot.D83", false}, {"RBGAEB2K", "/x/angebot.D83", false},  // the format leaves the name
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.press);
        d->press(s.press);
        EXPECT_EQ(file(*d), s.name);
        EXPECT_EQ(enabled(*d, "CBSA30"), s.componentsEnabled);
        // The check is kept whether the box is enabled or not.
        EXPECT_TRUE(checked(*d, "CBSA30"));
    }
    // A name without folder goes into the project folder.
    field.setText("angebot");
    d->press("RBDA81");
    EXPECT_EQ(file(*d), in("angebot.D81"));
    // An emptied field starts again from the default name.
    field.setText("");
    d->press("RBDA84");
    EXPECT_EQ(file(*d), in("GAEB.D84"));
}

TEST_F(GaebOutDialogEnv, ABrowsedNameKeepsItsExtensionUntilTheNextPhaseClick) {
    auto d = open();
    d->press("RBDA83");
    d->get<gui::Edit>("SLEFILE").setText("/x/alt.D83");
    gt::queueFileAnswer({"/y/mein.gaeb"});
    d->press("PBBROWSE");
    ASSERT_EQ(gt::fileRequests().size(), 1u);
    const gt::FileRequest& r = gt::fileRequests().back();
    EXPECT_EQ(r.kind, "save");
    EXPECT_EQ(r.fileName, "GAEB.D83");
    EXPECT_EQ(r.initialDir, "/x/");
    EXPECT_EQ(r.filters, (std::vector<std::pair<std::string, std::string>>{{"*.D83", "*.D83"}}));
    EXPECT_TRUE(r.createPrompt);
    EXPECT_FALSE(r.overwritePrompt);
    EXPECT_EQ(file(*d), "/y/mein.gaeb");
    d->press("RBGAEB2K");
    EXPECT_EQ(file(*d), "/y/mein.gaeb");
    d->press("RBDA84");
    EXPECT_EQ(file(*d), "/y/mein.D84");
    // A name without folder starts the chooser in the project folder; a
    // cancelled chooser changes nothing.
    d->get<gui::Edit>("SLEFILE").setText("angebot.D84");
    gt::queueFileAnswer({});
    d->press("PBBROWSE");
    EXPECT_EQ(gt::fileRequests().back().initialDir, project.string());
    EXPECT_EQ(file(*d), "angebot.D84");
}

TEST_F(GaebOutDialogEnv, BlanksAreNoFileName) {
    auto d = open();
    d->get<gui::Edit>("SLEFILE").setText("   ");
    d->press("PBOK");
    EXPECT_EQ(d->errorLine()->caption(), "Ungültiger DateiName.");
    EXPECT_FALSE(d->isEnded());
    EXPECT_FALSE(stdfs::exists(in("GAEBOUT.DAT")));
}

TEST_F(GaebOutDialogEnv, ConstructionThatFailsIsNotShown) {
    const struct {
        const char* name;
        std::function<void()> spoil;
        int questions;  // the mask question or the table's retry question, answered No
    } cases[] = {
        {"no mask, No to the question", [&] { settings(""); }, 1},
        {"a mask without title level", [&] { settings("PPPP"); }, 0},
        {"the position table not openable",
         [&] {
             stdfs::remove(posTable());
             stdfs::create_directories(posTable());
         },
         1},
        {"the quantity records not openable",
         [&] {
             stdfs::remove(maTable());
             stdfs::create_directories(maTable());
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        for (int i = 0; i < c.questions; ++i) gt::queueAnswer(gui::IDNO);
        auto d = open();
        EXPECT_EQ(d->_XSIRC, -1);
        EXPECT_EQ(gt::pendingAnswers(), 0);
        settings("1122PPPPI");
    }
}

TEST_F(GaebOutDialogEnv, OkWritesConvertsAndEnds) {
    auto d = open();
    d->press("RBDA83");
    d->press("PBOK");
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->endCode(), 0);
    const auto written = fs::readFile(in("GAEBOUT.DAT"));
    ASSERT_TRUE(written);
    EXPECT_EQ(fs::readFile(in("GAEB.D83")), written);
    EXPECT_NE(fs::readFile(in("GAEBOUT.LOG")).value_or("").find("Export Phase II abgeschlossen."), std::string::npos);
    EXPECT_TRUE(viewer.empty());
}

// A full disk: OK keeps the dialog open, converts nothing and leaves the
// project as it was; the box names the file the disk did not take and why.
// With room again the same OK writes and converts.
TEST_F(GaebOutDialogEnv, AFullDiskKeepsTheDialogOpenAndSaysWhichFileAndWhy) {
    auto d = open();
    d->press("RBDA83");
    const auto files = [&] {
        std::string all;
        for (const auto& e : stdfs::directory_iterator(project))
            all += e.path().filename().string() + "=" + testsupport::readAll(e.path()) + "|";
        return all;
    };
    const std::string before = files();
    fs::failCalls(ENOSPC, 1, -1);
    gt::queueAnswer(gui::IDOK);
    d->press("PBOK");
    fs::clearFault();
    EXPECT_FALSE(d->isEnded());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text,
              "Kann Datei " + in("GAEBOUT.DAT") + " nicht erzeugen.\r\n" + app::writeFailureReason(ENOSPC));
    EXPECT_EQ(d->control("ERRMSG")->caption(), "Kann Datei " + in("GAEB.D83") + " nicht erzeugen");
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(viewer.empty());

    d->press("PBOK");
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(fs::readFile(in("GAEB.D83")), fs::readFile(in("GAEBOUT.DAT")));
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

// Each write of OK (the records, the conversion, its report) fails in turn,
// as a disk that fills there and as one I/O error: the dialog stays open,
// the files before stay whole and the box names the file and why.
TEST_F(GaebOutDialogEnv, EveryWriteOfOkFailsInTurn) {
    ASSERT_TRUE(fs::writeFileAtomic(in("GAEB.D83"), "the export before\r\n"));
    {
        // The tables as an opening leaves them, and the files of a run before.
        auto d = open();
        d->press("RBDA83");
        gt::queueAnswer(gui::IDYES);
        d->press("PBOK");
        ASSERT_TRUE(d->isEnded());
    }
    // The boxes of a failure are answered as OK.
    gt::setFailureHandler([](const std::string&) {});
    const std::string report = testsupport::readAll(in("GAEBOUT.LOG"));
    // A cancelled conversion's report is what the run is to leave: it says
    // why (the viewer shows it).
    const auto cancelledReport = [&](std::map<std::string, std::string>& state) {
        if (auto log = state.find("GAEBOUT.LOG");
            log != state.end() &&
            log->second.find("Datei kann nicht geschrieben werden: " + in("GAEB.D83")) != std::string::npos)
            log->second = report;
    };
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            project.string(), error, onwards,
            [&] {
                const std::size_t shown = gt::shownBoxes().size();
                auto d = open();
                d->press("RBDA83");
                gt::queueAnswer(gui::IDYES);
                d->press("PBOK");
                testsupport::RunAnswer a;
                a.ok = d->isEnded() && d->endCode() == 0;
                // The first box is the question whether to overwrite.
                a.box = testsupport::boxesSince(shown + 1);
                return a;
            },
            cancelledReport);
        testsupport::printFaultLoop("GAEB 90 export dialog", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 6);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

TEST_F(GaebOutDialogEnv, ACancelledConversionKeepsTheDialogOpen) {
    for (const bool gaeb2000 : {true, false}) {
        SCOPED_TRACE(gaeb2000);
        viewer.clear();
        if (!gaeb2000) {
            automation::registerObjectClass(kGaebComponent,
                                            [] { return std::make_shared<GaebOutRefusingComponent>(); });
        }
        auto d = open();
        if (gaeb2000) d->press("RBGAEB2K");  // our component writes GAEB 90 only
        d->press("PBOK");
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(viewer, std::vector<std::string>{in("GAEBOUT.LOG")});
        EXPECT_NE(fs::readFile(in("GAEBOUT.LOG")).value_or("").find("abgebrochen!"), std::string::npos);
    }
}

TEST_F(GaebOutDialogEnv, EveryOkAsksAgainWhenTheFileExists) {
    ASSERT_TRUE(fs::writeFileAtomic(in("GAEB.D81"), "alt"));
    auto d = open();
    gt::queueAnswer(gui::IDNO);
    d->press("PBOK");
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(fs::readFile(in("GAEB.D81")), std::optional<std::string>("alt"));
    gt::queueAnswer(gui::IDYES);
    d->press("PBOK");
    EXPECT_TRUE(d->isEnded());
    std::vector<std::string> questions;
    for (const auto& box : gt::shownBoxes()) questions.push_back(box.text);
    EXPECT_EQ(questions,
              (std::vector<std::string>(2, "Datei " + in("GAEB.D81") + " existiert bereits. Überschreiben ?")));
    EXPECT_NE(fs::readFile(in("GAEB.D81")), std::optional<std::string>("alt"));
}

TEST_F(GaebOutDialogEnv, Screenshot) {
    auto d = open();
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots";
    stdfs::create_directories(dir);
    d->show();
    EXPECT_TRUE(d->savePng((dir / "KXGAEBOutWIN.png").string()));
}

}  // namespace
