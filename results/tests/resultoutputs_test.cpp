// The result manager's panel schedules and exchange buttons with their
// later dialogs faked: what each answers, what it writes and whether the
// window stays open.
#include <gtest/gtest.h>

#include <QDialog>

#include <cstring>

#include "app/ui/laterdialog.h"

#include "app/ui/fileopen.h"
#include "app/ui/oxlv.h"
#include "app/values/oydefaults.h"
#include "cables/vgenrecs.h"
#include "classification/oyob.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "results/oxm.h"
#include "results/oxmdialog.h"
#include "results/resultlinks.h"
#include "results/tests/oxm_fixture.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
namespace rodrv = tamo::gui::test;

namespace {

// What the faked writer was handed, kept for comparison. The members are filled by position, and
// their order differs from the writer's parameters: the revision comes second here but fourth
// there.
struct PsfCall {
    std::string format, revision;
    Value structure, panels, date;
};

// Drives the real result dialog while its surroundings are replaced: the writer only records its
// calls, file dialogs answer from answerFiles(), and the later dialogs are registered by the
// tests. These replacements are set through free functions and not on the dialog, so TearDown has
// to take them back before the next test.
class ResultOutputs : public OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        rodrv::reset();
        rodrv::setActive(true);
        dialog = std::make_unique<OXMDIALOG>(nullptr, false);
        std::vector<std::string> files = {file("IN-0001.TDB")};
        // Brings one drawing into the dialog and selects it. The steps build on one another: the
        // file becomes a drawing, the drawing a list entry, the selection is taken from the list,
        // and the controls are set last. The EPLAN test relies on exactly this one drawing.
        dialog->OM().FILES2DWGS(files);
        dialog->OM().DWGS2LV(dialog->get<app::OXLV>("LVDWGS"), 1);
        dialog->SETSELECTED();
        dialog->MODECONTROLS();
        // Answers true as a successful writer would, without creating a file. The function holds
        // this fixture, so it must be removed before the fixture ends.
        setPanelScheduleWriter(
            [this](const PanelScheduleDoor& w, const Value& s, const Value& p, const std::string& r, const Value& d) {
                psf.push_back({w.formatFile(), r, s, p, d});
                return true;
            });
    }
    void TearDown() override {
        // The dialog goes first, while the functions it may call are still in place. Passing null
        // or empty values then restores the built-in behaviour for the following tests.
        dialog.reset();
        setPanelScheduleWriter(nullptr);
        setEplanLinks({});
        app::setFileDialogFunctions(nullptr, nullptr);
        for (const char* n : {"PANELSELECTDIALOG", "PANELPRINTOPTIONSDIALOG"}) app::unregisterLaterDialog(n);
        rodrv::reset();
        OxmEnv::TearDown();
    }
    // The chosen file of the next file dialog; empty: cancelled.
    void answerFiles(const std::string& chosen) {
        // Follows the convention of the file dialogs: 0 means a file was chosen and its path
        // stands in result, 1 means cancelled and result is left alone.
        auto answer = [this, chosen](char* result) -> std::uint16_t {
            ++fileDialogs;
            if (chosen.empty()) return 1;
            std::strcpy(result, chosen.c_str());
            return 0;
        };
        // The two dialog functions have different parameters but share one answer. The tests thus
        // see the count, folder and filter no matter which of the two is called. A null folder is
        // recorded as empty text.
        app::setFileDialogFunctions(
            [this, answer](app::WindowHandle, const char*, const char* dir, const char*, char* filter, std::uint32_t,
                           char* result) {
                lastDir = dir ? dir : "";
                lastFilter = filter;
                return answer(result);
            },
            [this, answer](app::WindowHandle, std::uint16_t, const char*, const char* dir, const char*, char* filter,
                           const char*, std::uint32_t, char* result) {
                lastDir = dir ? dir : "";
                lastFilter = filter;
                return answer(result);
            });
    }
    std::unique_ptr<OXMDIALOG> dialog;
    std::vector<PsfCall> psf;
    int fileDialogs = 0;
    std::string lastDir, lastFilter;
};

}  // namespace

// The chain is panel selection, print options, format file, writer. A case breaks it at one link,
// and the links behind must not be reached. A cancelled file dialog is the odd one: the method
// answers true, yet nothing is written and the window stays open.
TEST_F(ResultOutputs, PanelSchedulesFollowTheirDialogs) {
    struct Case {
        const char* what;
        std::int16_t selection, options;
        std::string format;  // empty: the file dialog cancelled
        bool answer, written, closed;
    };
    const Case cases[] = {
        {"selection cancelled", 2, 0, "X.PSF", false, false, false},
        {"selection not available", -1, 0, "X.PSF", false, false, false},
        {"options cancelled", 0, 2, "X.PSF", false, false, false},
        {"no format file", 0, 0, "", true, false, false},
        {"written", 0, 0, "X.PSF", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window per case, because the end code and the topmost flag of the previous one
        // would carry over.
        dialog = std::make_unique<OXMDIALOG>(nullptr, false);
        // As its showing leaves it.
        dialog->setTopmost(true);
        ASSERT_TRUE(dialog->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        psf.clear();
        fileDialogs = 0;
        const std::string format = c.format.empty() ? std::string() : (master / c.format).string();
        answerFiles(format);
        // Any object stands for the panel structure.
        auto panels = std::make_shared<OXDIAGOUTARGS>();
        // Stands in for the selection dialog: its return code comes from the case, 0 being a
        // confirmed choice, and the chosen panels and their structure travel as named fields.
        // Registering again in the next round replaces the function, which refers to this round's
        // variables.
        app::registerLaterDialog("PANELSELECTDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
            return app::DialogOutcome{
                c.selection, {{"_XAPANELS", Value(Value::Array{Value("UV1"), Value("UV3")})}, {"OOBS", Value(panels)}}};
        });
        app::registerLaterDialog("PANELPRINTOPTIONSDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
            return app::DialogOutcome{c.options,
                                      {{"_XCREVISION", Value("B")}, {"_XDDATE", Value(Date::fromYmd(2026, 3, 4))}}};
        });
        EXPECT_EQ(dialog->PBGL_BSF(), c.answer);
        // The format file is asked for only after both dialogs were confirmed.
        EXPECT_EQ(fileDialogs, c.selection == 0 && c.options == 0 ? 1 : 0);
        ASSERT_EQ(psf.size(), c.written ? 1u : 0u);
        // An end code of 0 means that the window has closed, any other value that it is still
        // open.
        EXPECT_EQ(dialog->endCode() == 0, c.closed);
        // Topmost until the schedules go out.
        EXPECT_EQ(dialog->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint), !c.written);
        if (!c.written) continue;
        EXPECT_EQ(lastDir, master.string());
        EXPECT_EQ(lastFilter, "*.PSF|PSF Datei||");
        EXPECT_EQ(psf[0].format, format);
        EXPECT_EQ(psf[0].revision, "B");
        EXPECT_EQ(psf[0].date, Value(Date::fromYmd(2026, 3, 4)));
        // Compares the object itself and not its content, so the structure has to arrive without
        // being copied or rebuilt.
        EXPECT_EQ(psf[0].structure.objectAs<OXDIAGOUTARGS>(), panels);
        EXPECT_EQ(psf[0].panels, Value(Value::Array{Value("UV1"), Value("UV3")}));
    }
}

// With null set as the writer the built-in one is used. It answers false, and no file may appear
// in the project folder.
TEST_F(ResultOutputs, PanelScheduleWriterBuiltInWritesNothing) {
    setPanelScheduleWriter(nullptr);
    PanelScheduleDoor writer((master / "X.PSF").string());
    EXPECT_FALSE(writer.GENPSF(Value(), Value(Value::Array{}), "A", Value()));
    EXPECT_FALSE(stdfs::exists(proj / "Panel_Schedule.XLS"));
}

TEST_F(ResultOutputs, EplanStoresTheFolderBeforeItsCheck) {
    app::OYDEFAULTS* store = setup->_XODEFAULTS.get();
    ASSERT_NE(store, nullptr);
    const stdfs::path out = proj / "exchange";
    stdfs::create_directories(out);
    struct Case {
        const char* what;
        bool installed;
        std::string box;
        int exported;
    };
    const Case cases[] = {
        {"not installed", false, "EPLAN-Schnittstelle nicht installiert.", 0},
        {"installed", true, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rodrv::reset();
        rodrv::setActive(true);
        // The stored folder is emptied for each case. Otherwise the second case would start in the
        // folder that the first one stored, and the check for the project folder would fail.
        store->SETDEFAULT("EPLAN_EXPORT_PATH", Value(std::string()));
        int exported = 0;
        std::size_t drawings = 0;
        // Left empty, the links stand for an interface that is not installed.
        EPLANLINKS links;
        if (c.installed) {
            links.available = [](const std::string&) { return true; };
            // Checks the chosen file and counts the drawings passed on, which has to be the one
            // selected in SetUp.
            links.gen = [&](const EplanDoor& e, const std::vector<drawings::OXDWGPTR>& d) {
                EXPECT_EQ(e.file(), (out / "tamoCAD.EXF").string());
                drawings = d.size();
                ++exported;
                return true;
            };
        }
        setEplanLinks(links);
        answerFiles((out / "tamoCAD.EXF").string());
        if (!c.box.empty()) rodrv::queueAnswer(gui::IDOK);
        dialog->PBEPLAN();
        // First run: the project folder.
        EXPECT_EQ(stdfs::path(lastDir), proj);
        // Holds for both cases: the folder is stored even when the message about the missing
        // interface follows. Only the folder is kept, without the file name.
        EXPECT_EQ(store->GETDEFAULT("EPLAN_EXPORT_PATH", Value()).textOr(), out.string());
        EXPECT_EQ(rodrv::shownBoxes().size(), c.box.empty() ? 0u : 1u);
        if (!c.box.empty() && !rodrv::shownBoxes().empty()) {
            EXPECT_EQ(rodrv::shownBoxes()[0].text, c.box);
        }
        EXPECT_EQ(exported, c.exported);
        if (c.installed) {
            EXPECT_EQ(drawings, 1u);
        }
        EXPECT_NE(dialog->endCode(), 0);
    }
    // A cancelled choice keeps the stored folder.
    answerFiles("");
    dialog->PBEPLAN();
    // The dialog now starts in the folder stored by the last case, and cancelling leaves that
    // entry as it was.
    EXPECT_EQ(lastDir, out.string());
    EXPECT_EQ(store->GETDEFAULT("EPLAN_EXPORT_PATH", Value()).textOr(), out.string());
}

// Without an implementation behind them the doors still give definite answers: INITDATA() is false
// with a return code of -1, the log shows one box, and the export is false. The box needs its
// queued answer.
TEST_F(ResultOutputs, SchematicDoorsAnswerAsTheirAbsence) {
    SchematicGeneratorDoor diag;
    EXPECT_FALSE(diag.INITDATA());
    EXPECT_EQ(diag._XSIRC, -1);
    rodrv::queueAnswer(gui::IDOK);
    SchematicLogDoor().LAUNCHDIALOG(0, false);
    EXPECT_EQ(rodrv::shownBoxes().size(), 1u);
    EXPECT_FALSE(EplanDoor("x.EXF").GEN({}));
}

TEST_F(ResultOutputs, GenerationButtonsOpenTheGenerationWithTheirMode) {
    std::vector<std::string> modes;
    app::WindowHandle owner = 0;
    app::registerLaterDialog("UVMANGENDIALOG", [&](app::WindowHandle o, const std::vector<Value>& args) {
        owner = o;
        // The first argument carries the mode, the only difference between the two buttons.
        modes.push_back(args.empty() ? std::string() : args[0].textOr());
        return app::DialogOutcome{0, {}};
    });
    dialog->get<gui::Button>("PBVERT1P").press();
    dialog->get<gui::Button>("PBVERT3P").press();
    // TearDown does not remove this name, and the function refers to local variables of this test.
    // It is therefore unregistered here.
    app::unregisterLaterDialog("UVMANGENDIALOG");
    EXPECT_EQ(modes, (std::vector<std::string>{"1P", "3P"}));
    // The generation runs over this window.
    EXPECT_EQ(owner, app::handleOf(dialog->window()));
    EXPECT_NE(dialog->endCode(), 0);
}

TEST_F(ResultOutputs, GenerationWithoutCableEngineChangesNothing) {
    // An error entry from an earlier run is planted first. If the generation cleared the list
    // before noticing that it cannot run, the count would drop to 0.
    dialog->OM()._XAKABZLERRORS.push_back(std::make_shared<OXMKABZLERROR>());
    cables::OXVGRECS records;
    std::vector<classification::OYOBPTR> busbars;
    EXPECT_FALSE(dialog->OM().VGEN(dialog->window(), nullptr, records, {}, busbars, false));
    EXPECT_EQ(dialog->OM()._XAKABZLERRORS.size(), 1u);
    EXPECT_TRUE(busbars.empty());
}
