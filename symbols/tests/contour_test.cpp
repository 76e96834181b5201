// Contour recognition: signatures, the recognition job with its list, job
// data, answer and job file, the layer rules; the dialog of service 755
// driven through the CAD simulator with its pick and recognition jobs; the
// global variables dialog of service 741.
#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "app/values/exchangefile.h"
#include "classification/obitemdialog.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "symbols/dialogs/oxcadialog.h"
#include "symbols/dialogs/varglobaldialog.h"
#include "symbols/oxca.h"
#include "symbols/symutil.h"
#include "symbols/tests/itemdialogfake.h"
#include "symbols/tests/placefixture.h"

namespace tamo::symbols::testing {
namespace {

namespace cfs = std::filesystem;
using classification::OBDIALOGFIELD;

// Reads the bytes unchanged, without line end conversion. A file that cannot be opened gives an
// empty text, so a comparison with real content also proves that the file is there.
std::string contourRead(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Starts at the first layer level with every field holding "?", so a field
// the rules leave alone shows.
struct ContourItemDialog : ItemDialogFake {
    ContourItemDialog() {
        level = 1;
        for (auto* f : {&descr, &shortcut, &macro, &textBox, &shortcutBox, &macroBox, &howMany, &step}) f->value = "?";
    }
};

// Shared by the engine tests, the tests of dialog 755 and, through GlobalVariables, those of
// service 741. The suites named ContourEngine and ContourDialog are aliases of this class, so a
// change of SetUp reaches both.
class ContourFixture : public PlaceDialogFixture {
protected:
    // The base setup comes first because master() and the folders under dir_ are used here.
    // OXCA.INI is needed for the layers: without it the layer buttons only report the file as not
    // found.
    void SetUp() override {
        PlaceDialogFixture::SetUp();
        cfs::copy_file(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata/OXCA.INI", master() + "/OXCA.INI");
        cfs::create_directories(sigDir());
    }
    // The registered callbacks capture local variables of the tests by reference, so they must not
    // outlive the test. Both names are taken out whether or not the test registered them.
    void TearDown() override {
        app::unregisterLaterDialog("OSYSTEMDIALOG");
        app::unregisterLaterDialog("SYMMANDIALOG");
        PlaceDialogFixture::TearDown();
    }
    std::string sigDir() const { return (dir_ / "sigs").string(); }
    std::string sig(const std::string& name) const { return sigDir() + "/" + name + ".oxaSIG"; }
    // A slide of the program's resources, as the CAD side writes one.
    static cfs::path contourSlide() {
        // Takes whichever slide the folder lists first, as the order of a directory listing is
        // unspecified; tests may rely on getting a slide, not on its picture. If there is none,
        // the empty path makes copy_file throw.
        for (const auto& f : cfs::directory_iterator(std::string(TAMO_SOURCE_DIR) + "/resources/slides"))
            if (common::upperAscii(f.path().extension().string()) == ".SLD") return f.path();
        return {};
    }
    // The dialog loads this job when it opens and writes it again when it closes, so tests put
    // their list here before opening and read the result from it afterwards.
    std::string defaultJob() const { return project() + "/DEFAULT.oxaJOB"; }
    // A layer of the project's layer table; its OZ.
    std::string addLayer(const std::string& name, const std::string& colour) {
        // The layer goes through a short-lived job into the project's table on disk, where jobs
        // and dialogs made afterwards find it. The OZ is returned because signatures refer to
        // their layer by it, not by the name.
        OXCA job;
        std::string oz = job._XOLAYER->INSERTLITERAL("", name, 1, colour);
        EXPECT_FALSE(oz.empty());
        EXPECT_TRUE(job._XOLAYER->SAVE2DB());
        return oz;
    }
    // The job file of the signatures Sig1.. of the list, with their layers.
    void writeJob(const std::string& file, const Strings& layers, double tol = 0) {
        // Entry i of layers belongs to signature i+1: {red, ""} gives Sig1 the red layer and
        // leaves Sig2 without one. All three tolerances get the same value. The signature files
        // need not exist, since ADDSIG works on the path.
        OXCA job;
        job._XFTOLOBJECT = job._XFTOLDISTANCE = job._XFTOLANGLE = tol;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            ASSERT_TRUE(job.ADDSIG(sig("Sig" + std::to_string(i + 1))));
            job._XASIGS.back()->_XCLAYER = layers[i];
        }
        ASSERT_TRUE(job.SAVE2OXAFILE(file));
    }
    static Strings contourColumn(gui::ListView& lv, const std::string& column) {
        Strings out;
        for (int row = 1; row <= lv.itemCount(); ++row) out.push_back(lv.text(row, column));
        return out;
    }
    static Strings names(const OXCA& job) {
        Strings out;
        for (const auto& s : job._XASIGS) out.push_back(s->_XCNAME);
        return out;
    }
    // Selecting rows in code is followed by DISPATCHLVS, which runs the page's selection handling;
    // the button states read by rowButtons are up to date only after that.
    static void selectContourRows(OXCATABCADIALOG& page, const std::vector<int>& rows) {
        page.list().DESELECTALL();
        for (int r : rows) page.list().SELECTITEM(r);
        page.DISPATCHLVS("LVSIG");
    }
    // Enabled states of "Up", "Down", "Entfernen", "Layer zuweisen ...".
    static std::vector<bool> rowButtons(OXCATABCADIALOG& page) {
        std::vector<bool> out;
        for (const char* b : {"PBUP", "PBDOWN", "PBDEL", "PBLAYERSET"}) out.push_back(enabled(page, b));
        return out;
    }
    void contourScreenshot(gui::Dialog& d, const std::string& name) {
        const cfs::path dir = cfs::path(TAMO_BINARY_DIR) / "screenshots" / "symbols";
        cfs::create_directories(dir);
        d.show();
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), (dir / (name + ".png")).string()));
    }
};

// ---- engine

using ContourEngine = ContourFixture;

TEST_F(ContourEngine, SignatureFromItsPathAndNoSecondOfTheSameFile) {
    // All these names come from the path text alone. The tag is the whole path in upper case,
    // which fits the lookup below, where case makes no difference; the bitmap is the path without
    // its extension plus _40.BMP.
    OXCASIG door(sigDir() + "/Door.oxaSIG");
    EXPECT_EQ(door._XCNAME, "Door");
    EXPECT_EQ(door._XCTAG, common::upperAscii(sigDir()) + "/DOOR.OXASIG");
    EXPECT_EQ(door._XCBMP, sigDir() + "/Door_40.BMP");
    EXPECT_EQ(door._XCSIGFILE, sigDir() + "/Door.oxaSIG");
    OXCASIG root("/sigs/Door.oxaSIG");
    EXPECT_EQ(root._XCTAG, "/SIGS/DOOR.OXASIG");
    EXPECT_EQ(root._XCBMP, "/sigs/Door_40.BMP");

    OXCA job;
    ASSERT_TRUE(job.ADDSIG("/sigs/Door.oxaSIG"));
    ASSERT_TRUE(job.ADDSIG("/sigs/Window.oxaSIG"));
    // Case and outer blanks do not make another file: all three spellings match the first
    // signature. SEEKSIG returns a position counted from one, which leaves 0 for not found, and
    // ADDSIG refuses the duplicate and leaves the list as it was.
    for (const char* same : {"/sigs/Door.oxaSIG", "  /SIGS/door.OXASIG ", "/sigs/DOOR.oxasig"}) {
        EXPECT_EQ(job.SEEKSIG(same), 1) << same;
        EXPECT_FALSE(job.ADDSIG(same)) << same;
    }
    EXPECT_EQ(names(job), (Strings{"Door", "Window"}));
    EXPECT_EQ(job.SEEKSIG("/sigs/Wall.oxaSIG"), 0);
}

TEST_F(ContourEngine, LayersInTheListAndTheJobData) {
    const std::string red = addLayer("E-ROT", "1");
    // This layer is deleted again below while signature C still refers to it. Such a signature
    // counts as one without a layer, shown as "Von Signatur" and sent as BYSIGNATURE with -1, the
    // same as B, which never had one.
    const std::string gone = addLayer("E-ALT", "9");
    OXCATABCAWIN page(nullptr);
    auto& lv = page.get<app::OXLV>("LVSIG");
    OXCA job;
    job.SETUPLV(lv);
    EXPECT_EQ(lv.columnCount(), 5);
    job._XFTOLOBJECT = 5;
    job._XFTOLDISTANCE = 10;
    job._XFTOLANGLE = 2;
    for (const char* n : {"A", "B", "C"}) ASSERT_TRUE(job.ADDSIG(sig(n)));
    job._XASIGS[0]->_XCLAYER = red;
    job._XASIGS[2]->_XCLAYER = gone;
    ASSERT_NE(job._XOLAYER->DELETEOB(gone), nullptr);

    job.SIG2LV(lv);
    EXPECT_EQ(contourColumn(lv, OXCA::kColDescr), (Strings{"A", "B", "C"}));
    EXPECT_EQ(contourColumn(lv, OXCA::kColLayer), (Strings{"E-ROT", "Von Signatur", "Von Signatur"}));
    EXPECT_EQ(contourColumn(lv, OXCA::kColCand), (Strings{"0", "0", "0"}));
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{3});
    EXPECT_EQ(OXCA::sigOfRow(lv, 2), job._XASIGS[1]);

    // The data starts with the three tolerances in eight decimals, then has three values a
    // signature: path without extension, layer name, colour. Three signatures make 3 + 9 = 12
    // values, and after one is dropped 3 + 6 = 9 remain.
    const Strings data = job.SIG2IPCDATA();
    EXPECT_EQ(data, (Strings{"5.00000000", "10.00000000", "2.00000000", sigDir() + "/A", "E-ROT", "1", sigDir() + "/B",
                             "BYSIGNATURE", "-1", sigDir() + "/C", "BYSIGNATURE", "-1"}));
    job._XASIGS.pop_back();
    EXPECT_EQ(job.SIG2IPCDATA().size(), 3u + 6u);
}

TEST_F(ContourEngine, AnswerSetsCandidatesAndHits) {
    struct Case {
        Strings answer;
        std::vector<int> counts;  // candidates and hits of the first, then the second
    };
    // Values come in pairs, in the order of the signature list. Values past the last signature are
    // ignored, like the two 9s in the second case; a text that is no number counts 0, like "x" in
    // the last.
    const Case cases[] = {
        {{"3", "1", "0", "0"}, {3, 1, 0, 0}},
        {{"3", "1", "7", "2", "9", "9"}, {3, 1, 7, 2}},
        // Fewer than two values a signature: the missing ones count 0.
        {{"3"}, {3, 0, 0, 0}},
        {{"x", "4"}, {0, 4, 0, 0}},
    };
    for (const auto& c : cases) {
        OXCA job;
        ASSERT_TRUE(job.ADDSIG(sig("A")));
        ASSERT_TRUE(job.ADDSIG(sig("B")));
        // The old count 5 shows that a missing value resets the field to 0 instead of leaving it.
        job._XASIGS[1]->_XICAND = 5;
        job.SETRESULTS(c.answer);
        EXPECT_EQ((std::vector<int>{job._XASIGS[0]->_XICAND, job._XASIGS[0]->_XIHITS, job._XASIGS[1]->_XICAND,
                                    job._XASIGS[1]->_XIHITS}),
                  c.counts)
            << c.answer.size();
    }
}

TEST_F(ContourEngine, MovingAndDeletingSelectedRows) {
    OXCATABCAWIN page(nullptr);
    auto& lv = page.get<app::OXLV>("LVSIG");
    // Each call makes a new job with signatures named 1 to n and refills the same list. In job =
    // fill(4) the new rows are in place before the assignment destroys the previous job.
    const auto fill = [&](int n) {
        auto job = std::make_unique<OXCA>();
        job->SETUPLV(lv);
        for (int i = 1; i <= n; ++i) EXPECT_TRUE(job->ADDSIG(sig(std::to_string(i))));
        job->SIG2LV(lv);
        return job;
    };
    auto job = fill(4);
    job->UPSIGS({2, 3}, lv);
    EXPECT_EQ(names(*job), (Strings{"2", "3", "1", "4"}));
    EXPECT_EQ(lv.selectedItems(), (std::vector<int>{1, 2}));
    job = fill(4);
    // Moving down has to start with the lowest row. Taking 3 past 4 and then 2 past 4 gives 1 4 2
    // 3; going from the top, row 2 and then row 3 would carry the same signature twice and give 1
    // 3 4 2.
    job->DOWNSIGS({2, 3}, lv);
    EXPECT_EQ(names(*job), (Strings{"1", "4", "2", "3"}));
    EXPECT_EQ(lv.selectedItems(), (std::vector<int>{3, 4}));

    job = fill(5);
    // The rows are numbers of the list before the deletion, so removing 2 must not shift what 3
    // means: signature 4 stays. Afterwards row 1 is selected, even when row 1 itself was deleted,
    // so that a further press has a row to work on.
    job->DELSIGS(lv, {2, 3});
    EXPECT_EQ(names(*job), (Strings{"1", "4", "5"}));
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
    job->DELSIGS(lv, {1});
    EXPECT_EQ(names(*job), (Strings{"4", "5"}));
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
}

TEST_F(ContourEngine, JobFileSavedAndLoaded) {
    const std::string red = addLayer("E-ROT", "1");
    OXCA job;
    job._XFTOLOBJECT = 5;
    job._XFTOLDISTANCE = 12.5;
    job._XFTOLANGLE = 2;
    for (const char* n : {"A", "B", "C", "D"}) ASSERT_TRUE(job.ADDSIG(sig(n)));
    for (int i : {0, 1, 3}) job._XASIGS[static_cast<std::size_t>(i)]->_XCLAYER = red;
    job._XASIGS[0]->_XIHITS = job._XASIGS[0]->_XICAND = 4;
    const std::string file = sigDir() + "/four.oxaJOB";
    ASSERT_TRUE(job.SAVE2OXAFILE(file));
    EXPECT_EQ(profile::getString(file, "DATA", "HowMany", ""), "4");
    EXPECT_EQ(profile::getString(file, "DATA", "Signature2", ""), sig("B"));
    // The default "-" tells an empty entry from a missing one: the signature without a layer has a
    // Layer3 line that is empty.
    EXPECT_EQ(profile::getString(file, "DATA", "Layer3", "-"), "");
    EXPECT_EQ(profile::getString(file, "TOLERANCE", "Distance", ""), "12.50000000");

    OXCA back;
    back.LOADFROMOXAFILE(file);
    EXPECT_EQ(names(back), (Strings{"A", "B", "C", "D"}));
    EXPECT_EQ(back.SIG2IPCDATA(), job.SIG2IPCDATA());
    for (const auto& s : back._XASIGS) EXPECT_EQ(s->_XIHITS + s->_XICAND, 0);
    EXPECT_EQ(back._XASIGS[2]->_XCLAYER, "");

    // Loading replaces everything the job held. A file that does not exist therefore gives an
    // empty list and tolerances of 0, not the X and the 3 set before.
    OXCA none;
    ASSERT_TRUE(none.ADDSIG(sig("X")));
    none._XFTOLANGLE = 3;
    none.LOADFROMOXAFILE(sigDir() + "/missing.oxaJOB");
    EXPECT_TRUE(none._XASIGS.empty());
    EXPECT_EQ(none.SIG2IPCDATA(), (Strings{"0.00000000", "0.00000000", "0.00000000"}));
}

TEST_F(ContourEngine, ProjectWithoutLayerTableGetsAnEmptyOne) {
    // Making the job is enough: with OXCA.INI in place it opens the project's layer table and
    // creates CALAYER.DBF when there is none.
    OXCA job;
    ASSERT_NE(job._XOLAYER, nullptr);
    EXPECT_EQ(job._XOLAYER->IHOWMANY(), 0);
    EXPECT_TRUE(cfs::exists(project() + "/CALAYER.DBF"));
}

TEST_F(ContourEngine, LayerItemRules) {
    struct Case {
        int level;
        std::string name, colour;
        bool passes;
        std::string error, focus;
    };
    // Only level 1 is checked: levels 0 and 2 pass even with an empty name or colour 999. At level
    // 1 the name is tested first, so the blank name with 256 reports the name; then the colour
    // must be a number from 0 to 255, and both an empty one and "rot" fail. The field at fault
    // gets the focus.
    const Case cases[] = {
        {1, "E-ROT", "256", false, "Ungültiger Farb-Code (0-255).", "shortcut"},
        {1, "E-ROT", "7", true, "", ""},
        {1, "E-ROT", "", false, "Ungültiger Farb-Code (0-255).", "shortcut"},
        {1, "E-ROT", "rot", false, "Ungültiger Farb-Code (0-255).", "shortcut"},
        {1, "  ", "256", false, "Kein Layername angegeben.", "descr"},
        {0, "", "", true, "", ""},
        {2, "", "999", true, "", ""},
    };
    for (const auto& c : cases) {
        ContourItemDialog d;
        d.level = c.level;
        d.descr.value = c.name;
        d.shortcut.value = c.colour;
        EXPECT_EQ(OXCA::CHECKLAYERDIALOG(d), c.passes) << c.name << "/" << c.colour;
        EXPECT_EQ(d.error, c.error) << c.name << "/" << c.colour;
        EXPECT_EQ(d.descr.focused, c.focus == "descr");
        EXPECT_EQ(d.shortcut.focused, c.focus == "shortcut");
    }

    ContourItemDialog layer;
    EXPECT_TRUE(OXCA::MODELAYERDIALOG(layer));
    EXPECT_EQ(layer.howMany.value, "1");
    EXPECT_FALSE(layer.howMany.on);
    EXPECT_EQ(layer.step.value, "1");
    EXPECT_FALSE(layer.step.on);
    EXPECT_EQ(layer.textBox.value, "Layer-Name:");
    EXPECT_EQ(layer.shortcutBox.value, "Layer-Farbe:");
    EXPECT_TRUE(layer.textBox.on && layer.shortcutBox.on && layer.descr.on && layer.shortcut.on);

    ContourItemDialog deeper;
    deeper.level = 2;
    deeper.isNew = false;
    EXPECT_TRUE(OXCA::MODELAYERDIALOG(deeper));
    EXPECT_EQ(deeper.textBox.value, "");
    EXPECT_EQ(deeper.shortcutBox.value, "");
    EXPECT_FALSE(deeper.textBox.on || deeper.shortcutBox.on || deeper.shortcut.on);
    EXPECT_TRUE(deeper.descr.on);
    // The "?" of the constructor is still there, so the rules do not write the count for this
    // deeper, existing item.
    EXPECT_EQ(deeper.howMany.value, "?");
}

// ---- dialog of service 755

using ContourDialog = ContourFixture;

// Opens on the analysis page with the project's job; a pick hides the
// dialog, its answer shows the slide and allows saving the signature.
TEST_F(ContourDialog, PickShowsTheSlideAndSavingCopiesTheFileSet) {
    const std::string red = addLayer("E-ROT", "1");
    writeJob(defaultJob(), {red, ""}, 1.5);
    const std::string temp = (dir_ / "temp").string();
    // An older slide of another signature lies where the new set goes.
    std::ofstream(sigDir() + "/Door.SLD") << "old";
    int step = 0;
    OXCADIALOG* dialog = nullptr;
    // The handler runs at every showing of the one dialog: at the first opening, after the
    // answered pick and after the cancelled pick. step tells which showing it is, and each
    // expected branch ends with the press that hides or closes the dialog.
    gui::test::onDialog("OXCADIALOG", [&](gui::Dialog& d) {
        auto& dlg = static_cast<OXCADIALOG&>(d);
        dialog = &dlg;
        ++step;
        // The status is back at CANCEL whenever the dialog appears, although the pick before had
        // sent JOB.
        EXPECT_EQ(dlg.statusToSend(), "CANCEL") << step;
        switch (step) {
        case 1: {
            EXPECT_EQ(d.get<gui::TabControl>("TABMODULES").currentPage(), "TABCA");
            EXPECT_EQ(d.window()->windowTitle().toStdString(), "<<tamoCAD CA 1.1>>");
            auto& lv = dlg.analysisPage().list();
            EXPECT_EQ(contourColumn(lv, OXCA::kColDescr), (Strings{"Sig1", "Sig2"}));
            EXPECT_EQ(contourColumn(lv, OXCA::kColLayer), (Strings{"E-ROT", "Von Signatur"}));
            EXPECT_EQ(text(dlg.analysisPage(), "SLETOLANGLE"), "1.50000000");
            EXPECT_FALSE(enabled(dlg.signaturePage(), "PBSIGSAVE"));
            d.get<gui::TabControl>("TABMODULES").selectPage("TABSIG");
            dlg.signaturePage().press("PBPICKSIG");
            break;
        }
        case 2:
            EXPECT_TRUE(dlg.picked());
            EXPECT_TRUE(enabled(dlg.signaturePage(), "PBSIGSAVE"));
            EXPECT_EQ(dlg.signaturePage().icon()._XCSLDFILE, temp + "/OXSL.SLD");
            contourScreenshot(d, "oxcadialog_signature");
            dlg.signaturePage().press("PBPICKSIG");
            break;
        case 3: {
            // Cancelled in the drawing: the pick of before stays.
            EXPECT_TRUE(enabled(dlg.signaturePage(), "PBSIGSAVE"));
            gui::test::queueFileAnswer({sig("Door")});
            dlg.signaturePage().press("PBSIGSAVE");
            ASSERT_FALSE(gui::test::fileRequests().empty());
            const auto& req = gui::test::fileRequests().back();
            EXPECT_EQ(req.kind, "save");
            EXPECT_EQ(req.fileName, "Sig.oxaSIG");
            EXPECT_EQ(req.initialDir, project());
            EXPECT_TRUE(req.overwritePrompt);
            d.get<gui::TabControl>("TABMODULES").selectPage("TABCA");
            contourScreenshot(d, "oxcadialog_analysis");
            d.press("PBCLOSE");
            break;
        }
        default: ADD_FAILURE() << "shown again";
        }
    });
    sim_->writeRequest("CALL_INITIAL", {});
    auto c = sim_->service(755);
    ASSERT_TRUE(c.wait(10000));
    auto a = sim_->readAnswer();
    // The service ends while the dialog lives on hidden: the answer JOB hands the pick to the CAD
    // side, and answerJob later brings the same dialog back.
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, (Strings{"PICKSIG", "0"}));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());

    // The CAD side learnt the signature: its file, slide and drawing; no new slide.
    std::ofstream(project() + "/TEMP.SIG") << "signature";
    // The test plays the CAD side and leaves the files of a pick where the dialog looks. They must
    // be there before answerJob, since that call shows the dialog with the slide.
    std::ofstream(temp + "/OXSL.DWG") << "drawing";
    cfs::copy_file(contourSlide(), temp + "/OXSL.SLD");
    auto cb = sim_->answerJob({});
    ASSERT_TRUE(cb.wait(10000));
    a = sim_->readAnswer();
    EXPECT_EQ(a.parameters, (Strings{"PICKSIG", "0"}));
    cfs::remove(temp + "/OXSL.SLD");
    cb = sim_->answerJob({}, "CANCEL");
    ASSERT_TRUE(cb.wait(10000));
    EXPECT_EQ(step, 3);
    a = sim_->readAnswer();
    EXPECT_EQ(a.status, "TERMINATE");
    EXPECT_TRUE(a.parameters.empty());

    EXPECT_EQ(contourRead(sig("Door")), "signature");
    EXPECT_EQ(contourRead(sigDir() + "/Door.DWG"), "drawing");
    // The older Door.SLD is removed though no new one replaces it; left there, it would show
    // another signature's picture beside the new file.
    EXPECT_FALSE(cfs::exists(sigDir() + "/Door.SLD"));
    EXPECT_EQ(stored("OXCA_SIGFILE"), "Door.oxaSIG");
    EXPECT_EQ(stored("OXCA_PATH"), sigDir());
    // The job of the project as it was, tolerances included.
    EXPECT_EQ(profile::getString(defaultJob(), "DATA", "HowMany", ""), "2");
    EXPECT_EQ(profile::getString(defaultJob(), "TOLERANCE", "Angle", ""), "1.50000000");
    EXPECT_EQ(profile::getString(defaultJob(), "DATA", "Layer1", ""), red);
}

TEST_F(ContourDialog, SavedSignatureGetsItsIconsFromTheNewSlide) {
    const std::string temp = (dir_ / "temp").string();
    int step = 0;
    gui::test::onDialog("OXCADIALOG", [&](gui::Dialog& d) {
        auto& dlg = static_cast<OXCADIALOG&>(d);
        if (++step == 1) {
            dlg.signaturePage().press("PBPICKSIG");
            return;
        }
        // The extension typed here differs from .oxaSIG. The signature is saved under exactly that
        // name, while slide and bitmaps use the stem Door, and the remembered name gets the usual
        // extension.
        gui::test::queueFileAnswer({sigDir() + "/Door.xyz"});
        dlg.signaturePage().press("PBSIGSAVE");
        d.press("PBCLOSE");
    });
    sim_->writeRequest("CALL_INITIAL", {});
    ASSERT_TRUE(sim_->service(755).wait(10000));
    std::ofstream(project() + "/TEMP.SIG") << "signature";
    cfs::copy_file(contourSlide(), temp + "/OXSL.SLD");
    ASSERT_TRUE(sim_->answerJob({}).wait(10000));
    EXPECT_EQ(sim_->readAnswer().status, "TERMINATE");
    // The name as typed for the signature file; the set beside it by its name.
    EXPECT_EQ(contourRead(sigDir() + "/Door.xyz"), "signature");
    EXPECT_TRUE(cfs::exists(sigDir() + "/Door.SLD"));
    EXPECT_TRUE(cfs::exists(sigDir() + "/Door_40.BMP"));
    EXPECT_TRUE(cfs::exists(sigDir() + "/Door_35.BMP"));
    EXPECT_FALSE(cfs::exists(sigDir() + "/Door.DWG"));
    EXPECT_EQ(stored("OXCA_SIGFILE"), "Door.oxaSIG");
}

TEST_F(ContourDialog, RecognitionOfAtMost500Signatures) {
    // 501 signatures are refused with a message and the dialog stays open, so the handler has to
    // close it; 500 is the highest count that is sent, and there PBGO itself ends the showing.
    for (int count : {501, 500}) {
        SCOPED_TRACE(count);
        writeJob(defaultJob(), Strings(static_cast<std::size_t>(count)));
        const auto a = open("OXCADIALOG", 755, {}, [&](gui::Dialog& d) {
            auto& dlg = static_cast<OXCADIALOG&>(d);
            if (count == 501) gui::test::queueAnswer(gui::IDOK);
            dlg.analysisPage().press("PBGO");
            if (count == 501) {
                ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
                EXPECT_EQ(gui::test::shownBoxes()[0].text, "Maximal 500 Signaturen möglich.");
                EXPECT_NE(gui::test::shownBoxes()[0].caption.find("Info"), std::string::npos);
                EXPECT_EQ(dlg.statusToSend(), "CANCEL");
                d.press("PBCLOSE");
            }
        });
        if (count == 501) {
            EXPECT_EQ(a.status, "TERMINATE");
            continue;
        }
        EXPECT_EQ(a.status, "JOB");
        // Two leading values, three option flags, three tolerances and three values for each of
        // the 500 signatures: 2 + 3 + 3 + 1500 = 1508.
        ASSERT_EQ(a.parameters.size(), 2u + 3u + 3u + 3u * 500u);
        EXPECT_EQ(Strings(a.parameters.begin(), a.parameters.begin() + 8),
                  (Strings{"CA", "0", "0", "0", "0", "0.00000000", "0.00000000", "0.00000000"}));
        EXPECT_EQ(Strings(a.parameters.end() - 3, a.parameters.end()),
                  (Strings{sigDir() + "/Sig500", "BYSIGNATURE", "-1"}));
        ASSERT_TRUE(sim_->cancelJob().wait(10000));
    }
}

TEST_F(ContourDialog, AnswerFillsTheCountsAndOptionsGoWithTheJob) {
    const std::string red = addLayer("E-ROT", "1");
    writeJob(defaultJob(), {red, ""});
    int step = 0;
    gui::test::onDialog("OXCADIALOG", [&](gui::Dialog& d) {
        auto& dlg = static_cast<OXCADIALOG&>(d);
        auto& page = dlg.analysisPage();
        ++step;
        if (step == 1) {
            EXPECT_TRUE(isChecked(page, "RBCONVERT"));
            click(page, "CBDELORIGINAL");
            click(page, "CBAREA");
            EXPECT_TRUE(enabled(page, "CBDELORIGINAL"));
            page.get<gui::Button>("RBCONVERT").setChecked(false);
            page.get<gui::Button>("RBSHOW").setChecked(true);
            click(page, "RBSHOW");
            // With RBSHOW the box for deleting the originals is greyed but keeps its tick. It
            // still goes out as 1 in the job below, and it is usable again once RBCONVERT is
            // chosen.
            EXPECT_FALSE(enabled(page, "CBDELORIGINAL"));
            EXPECT_TRUE(isChecked(page, "CBDELORIGINAL"));
            set(page, "SLETOLOBJECT", "-5");
            set(page, "SLETOLDIST", "abc");
            set(page, "SLETOLANGLE", " 2,5");
            // Starting the job reads the tolerance fields and writes the values back: -5 becomes
            // 5, "abc" becomes 0, and " 2,5" becomes 2, as the number ends at the comma.
            page.press("PBGO");
            EXPECT_EQ(text(page, "SLETOLOBJECT"), "5.00000000");
            EXPECT_EQ(text(page, "SLETOLDIST"), "0.00000000");
            EXPECT_EQ(text(page, "SLETOLANGLE"), "2.00000000");
            return;
        }
        auto& lv = page.list();
        if (step == 2) {
            EXPECT_EQ(contourColumn(lv, OXCA::kColCand), (Strings{"3", "0"}));
            EXPECT_EQ(contourColumn(lv, OXCA::kColHits), (Strings{"1", "0"}));
            page.press("PBGO");
            return;
        }
        // A recognition cancelled in the drawing leaves the counts.
        EXPECT_EQ(contourColumn(lv, OXCA::kColCand), (Strings{"3", "0"}));
        page.get<gui::Button>("RBSHOW").setChecked(false);
        page.get<gui::Button>("RBCONVERT").setChecked(true);
        click(page, "RBCONVERT");
        EXPECT_TRUE(enabled(page, "CBDELORIGINAL"));
        d.pressEscape();
    });
    sim_->writeRequest("CALL_INITIAL", {});
    ASSERT_TRUE(sim_->service(755).wait(10000));
    auto a = sim_->readAnswer();
    EXPECT_EQ(a.parameters, (Strings{"CA", "0", "1", "1", "1", "5.00000000", "0.00000000", "2.00000000",
                                     sigDir() + "/Sig1", "E-ROT", "1", sigDir() + "/Sig2", "BYSIGNATURE", "-1"}));
    ASSERT_TRUE(sim_->answerJob({"3", "1", "0", "0"}).wait(10000));
    EXPECT_EQ(sim_->readAnswer().parameters[0], "CA");
    // The values 8 come with a CANCEL and must not reach the list: the third showing still has 3
    // and 0.
    ASSERT_TRUE(sim_->answerJob({"8", "8", "8", "8"}, "CANCEL").wait(10000));
    EXPECT_EQ(step, 3);
    EXPECT_EQ(sim_->readAnswer().status, "TERMINATE");
    EXPECT_EQ(stored("OXCA_DELORIGINAL"), "1");
    EXPECT_EQ(stored("OXCA_AREA"), "1");
    EXPECT_EQ(stored("OXCA_SHOWONLY"), "0");
    EXPECT_EQ(profile::getString(defaultJob(), "TOLERANCE", "Object", ""), "5.00000000");

    // Reopened: the same list and options, the counts 0.
    open("OXCADIALOG", 755, {}, [&](gui::Dialog& d) {
        auto& page = static_cast<OXCADIALOG&>(d).analysisPage();
        EXPECT_EQ(contourColumn(page.list(), OXCA::kColLayer), (Strings{"E-ROT", "Von Signatur"}));
        EXPECT_EQ(contourColumn(page.list(), OXCA::kColCand), (Strings{"0", "0"}));
        EXPECT_TRUE(isChecked(page, "CBDELORIGINAL") && isChecked(page, "CBAREA") && isChecked(page, "RBCONVERT"));
        EXPECT_EQ(text(page, "SLETOLOBJECT"), "5.00000000");
        d.press("PBCLOSE");
    });
}

TEST_F(ContourDialog, RowButtonsFollowTheSelection) {
    writeJob(defaultJob(), Strings(3));
    open("OXCADIALOG", 755, {}, [&](gui::Dialog& d) {
        auto& page = static_cast<OXCADIALOG&>(d).analysisPage();
        // Up, Down, Entfernen, Layer zuweisen.
        const std::pair<std::vector<int>, std::vector<bool>> cases[] = {
            {{1}, {false, true, true, true}},     {{3}, {true, false, true, true}},   {{2}, {true, true, true, true}},
            {{1, 3}, {false, false, true, true}}, {{}, {false, false, false, false}},
        };
        for (const auto& [rows, buttons] : cases) {
            selectContourRows(page, rows);
            EXPECT_EQ(rowButtons(page), buttons) << rows.size();
        }
        selectContourRows(page, {2, 3});
        // After each press the buttons are set anew from the moved selection. Up turns Sig1 Sig2
        // Sig3 into Sig2 Sig3 Sig1 with rows 1 and 2 selected; Down brings back the old order with
        // rows 2 and 3.
        page.press("PBUP");
        EXPECT_EQ(names(page.OCA()), (Strings{"Sig2", "Sig3", "Sig1"}));
        EXPECT_EQ(page.selectedRows(), (std::vector<int>{1, 2}));
        EXPECT_EQ(rowButtons(page), (std::vector<bool>{false, true, true, true}));
        page.press("PBDOWN");
        EXPECT_EQ(names(page.OCA()), (Strings{"Sig1", "Sig2", "Sig3"}));
        EXPECT_EQ(rowButtons(page), (std::vector<bool>{true, false, true, true}));
        page.press("PBDEL");
        EXPECT_EQ(names(page.OCA()), (Strings{"Sig1"}));
        EXPECT_EQ(page.selectedRows(), std::vector<int>{1});
        EXPECT_EQ(rowButtons(page), (std::vector<bool>{false, false, true, true}));
        d.press("PBCLOSE");
    });
    EXPECT_EQ(profile::getString(defaultJob(), "DATA", "HowMany", ""), "1");
}

TEST_F(ContourDialog, AddingSavingAndLoadingJobs) {
    writeJob(defaultJob(), Strings(1));
    cfs::create_directories(dir_ / "JOBS");
    const std::string jobs = (dir_ / "JOBS").string();
    writeJob(jobs + "/other.oxaJOB", Strings(2), 4);
    open("OXCADIALOG", 755, {}, [&](gui::Dialog& d) {
        auto& page = static_cast<OXCADIALOG&>(d).analysisPage();
        // Three files are chosen, but Sig1 is already listed and the upper-case path is Door
        // again, so only one is added, at the end and selected.
        gui::test::queueFileAnswer({sig("Sig1"), sig("Door"), common::upperAscii(sig("door"))});
        page.press("PBADD");
        EXPECT_EQ(names(page.OCA()), (Strings{"Sig1", "Door"}));
        EXPECT_EQ(page.list().selectedItems(), std::vector<int>{2});
        EXPECT_EQ(gui::test::fileRequests().back().caption, "Signature File");
        EXPECT_EQ(gui::test::fileRequests().back().initialDir, project());
        EXPECT_EQ(stored("OXCA_PATH"), sigDir());
        gui::test::queueFileAnswer({});
        page.press("PBADD");
        EXPECT_EQ(page.OCA()._XASIGS.size(), 2u);

        set(page, "SLETOLANGLE", "-7");
        gui::test::queueFileAnswer({jobs + "/test.txt"});
        // Saving takes over the tolerance fields first, so the -7 just typed goes into the file as
        // 7. The typed test.txt is saved as test.oxaJOB, unlike a signature, which keeps the typed
        // extension.
        page.press("PBSAVE");
        EXPECT_EQ(gui::test::fileRequests().back().fileName, "JOB.oxaJOB");
        // The folder remembered by PBADD is offered here; the first file dialog had started in the
        // project folder, as no path was stored then.
        EXPECT_EQ(gui::test::fileRequests().back().initialDir, sigDir());
        EXPECT_EQ(gui::test::fileRequests().back().caption, "Contour Analysis Job File");
        EXPECT_EQ(stored("OXCA_JOBFILE"), "test.oxaJOB");
        EXPECT_EQ(stored("OXCA_PATH"), jobs);

        gui::test::queueFileAnswer({jobs + "/other.oxaJOB"});
        page.press("PBLOAD");
        // Loading replaces both the list and the tolerance fields. From here on the page holds the
        // loaded job, and that is what closing writes to the project's job.
        EXPECT_EQ(names(page.OCA()), (Strings{"Sig1", "Sig2"}));
        EXPECT_EQ(text(page, "SLETOLOBJECT"), "4.00000000");
        d.press("PBCLOSE");
    });
    EXPECT_FALSE(cfs::exists(dir_ / "JOBS/test.txt"));
    const std::string saved = jobs + "/test.oxaJOB";
    EXPECT_EQ(profile::getString(saved, "DATA", "Signature2", ""), sig("Door"));
    EXPECT_EQ(profile::getString(saved, "TOLERANCE", "Angle", ""), "7.00000000");
    EXPECT_EQ(profile::getString(defaultJob(), "DATA", "HowMany", ""), "2");
}

TEST_F(ContourDialog, LayersAssignedAndTheExplorersEditsKeptOnlyAfterOk) {
    const std::string red = addLayer("E-ROT", "1");
    const std::string blue = addLayer("E-BLAU", "5");
    writeJob(defaultJob(), {red, "", ""});
    struct ExplorerCall {
        std::size_t args = 0;
        bool tree = false, mode = false, check = false, start = false;
    };
    std::vector<ExplorerCall> calls;
    std::int16_t explorerStatus = 2;
    // Plays the layer explorer: it edits the tree it is handed and returns a status.
    // explorerStatus is captured by reference, so the test can switch from cancelled (2) to OK (0)
    // between two presses.
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        ExplorerCall call;
        call.args = args.size();
        auto request = args.empty() ? nullptr : args[0].objectAs<classification::OSYSTEMREQUEST>();
        if (request) {
            call.tree = request->TREE() != nullptr;
            call.mode = static_cast<bool>(request->client.mode);
            call.check = static_cast<bool>(request->client.check);
            call.start = request->start != nullptr;
            // The user renames the red layer.
            if (auto item = request->TREE()->SEEKOB(red)) item->_XCDESCR = "E-NEU";
        }
        calls.push_back(call);
        app::DialogOutcome out;
        out.status = explorerStatus;
        return out;
    });
    int picks = 0;
    // The handler counts the picks and answers by number: first E-BLAU, then "<ohne>", which takes
    // the layer away, then cancel. Item 1 is "<ohne>", so the two layers of the table start at
    // item 2.
    gui::test::onDialog("OSYSTEMPICKLEVELDIALOG", [&](gui::Dialog& d) {
        ++picks;
        EXPECT_EQ(d.window()->windowTitle().toStdString(), "Layer wählen");
        auto& lb = d.get<gui::ListBox>("LBOBS");
        ASSERT_EQ(lb.itemCount(), 3);
        EXPECT_EQ(lb.itemText(1), "<ohne>");
        EXPECT_EQ(lb.itemText(3), "E-BLAU");
        if (picks == 3) {
            d.press("PBCANCEL");
            return;
        }
        lb.setCurrentItemNo(picks == 1 ? 3 : 1);
        d.press("PBOK");
    });
    open("OXCADIALOG", 755, {}, [&](gui::Dialog& d) {
        auto& page = static_cast<OXCADIALOG&>(d).analysisPage();
        auto& lv = page.list();
        selectContourRows(page, {2, 3});
        page.press("PBLAYERSET");
        EXPECT_EQ(contourColumn(lv, OXCA::kColLayer), (Strings{"E-ROT", "E-BLAU", "E-BLAU"}));
        EXPECT_EQ(lv.selectedItems(), (std::vector<int>{2, 3}));
        selectContourRows(page, {1, 2});
        page.press("PBLAYERSET");
        EXPECT_EQ(contourColumn(lv, OXCA::kColLayer), (Strings{"Von Signatur", "Von Signatur", "E-BLAU"}));
        EXPECT_EQ(page.OCA()._XASIGS[0]->_XCLAYER, "");
        page.press("PBLAYERSET");
        EXPECT_EQ(contourColumn(lv, OXCA::kColLayer), (Strings{"Von Signatur", "Von Signatur", "E-BLAU"}));

        // Back to red, then the explorer: cancelled, its rename goes.
        page.OCA()._XASIGS[0]->_XCLAYER = red;
        // The first layer was set directly in the job, so the list shows it only after the
        // explorer has returned and the rows are filled again. The name is still E-ROT: a
        // cancelled explorer leaves the job's layers without the rename, though the callback
        // changed the tree it got.
        page.press("PBLAYERDEF");
        EXPECT_EQ(contourColumn(lv, OXCA::kColLayer), (Strings{"E-ROT", "Von Signatur", "E-BLAU"}));
        EXPECT_EQ(lv.selectedItems(), (std::vector<int>{1, 2}));
        explorerStatus = 0;
        page.press("PBLAYERDEF");
        EXPECT_EQ(page.OCA().layerOf(*page.OCA()._XASIGS[0])->_XCDESCR, "E-NEU");
        d.press("PBCLOSE");
    });
    EXPECT_EQ(picks, 3);
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& c : calls) {
        EXPECT_EQ(c.args, 1u);
        EXPECT_TRUE(c.tree && c.mode && c.check);
        EXPECT_FALSE(c.start);
    }
    // The file holds the OZ of a layer, so the rename to E-NEU does not touch Layer1. Layer3 still
    // has blue from the first pick.
    EXPECT_EQ(profile::getString(defaultJob(), "DATA", "Layer3", ""), blue);
    EXPECT_EQ(profile::getString(defaultJob(), "DATA", "Layer1", ""), red);
}

TEST_F(ContourDialog, WebLinkAndSymbolManager) {
    std::vector<Value> managerArgs;
    app::registerLaterDialog("SYMMANDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        managerArgs = args;
        return app::DialogOutcome{};
    });
    open("OXCADIALOG", 755, {}, [&](gui::Dialog& d) {
        EXPECT_EQ(text(d, "PBLINK"), "");
        gui::test::queueAnswer(gui::IDOK);
        d.press("PBLINK");
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(gui::test::shownBoxes()[0].text, "URL nicht konfiguriert.");
        EXPECT_NE(gui::test::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
        static_cast<OXCADIALOG&>(d).analysisPage().press("PBSYMMAN");
        d.press("PBCLOSE");
    });
    ASSERT_EQ(managerArgs.size(), 1u);
    EXPECT_TRUE(managerArgs[0].isLogical() && !managerArgs[0].logical());

    // The entry is found by its tag: of the two, CA is on the second, so the first address must
    // not be taken.
    ASSERT_TRUE(profile::writeStrings(master() + "/oyWeb.INI", {{"URL", "HowMany", "2"},
                                                                {"URL", "URL1", "https://a.example/x"},
                                                                {"URL", "URL1Tag", "HOME"},
                                                                {"URL", "URL2", "https://a.example/ca"},
                                                                {"URL", "URL2Tag", "CA"}}));
    open("OXCADIALOG", 755, {}, [&](gui::Dialog& d) {
        EXPECT_EQ(text(d, "PBLINK"), "https://a.example/ca");
        d.press("PBCLOSE");
    });
}

TEST_F(ContourDialog, PickCancelledInTheDrawingLeavesNothingToSave) {
    int step = 0;
    gui::test::onDialog("OXCADIALOG", [&](gui::Dialog& d) {
        auto& dlg = static_cast<OXCADIALOG&>(d);
        if (++step == 1) {
            dlg.signaturePage().press("PBPICKSIG");
            return;
        }
        EXPECT_FALSE(dlg.picked());
        EXPECT_FALSE(enabled(dlg.signaturePage(), "PBSIGSAVE"));
        EXPECT_EQ(dlg.signaturePage().icon()._XCSLDFILE, "");
        d.press("PBCLOSE");
    });
    // A slide left over from earlier lies in the temp folder. The cancelled pick must not take it
    // for its own result, so the icon stays empty and saving stays off.
    std::ofstream((dir_ / "temp/OXSL.SLD").string()) << "x";
    sim_->writeRequest("CALL_INITIAL", {});
    ASSERT_TRUE(sim_->service(755).wait(10000));
    ASSERT_TRUE(sim_->answerJob({}, "CANCEL").wait(10000));
    EXPECT_EQ(step, 2);
    EXPECT_EQ(sim_->readAnswer().status, "TERMINATE");
}

TEST_F(ContourDialog, WithoutLayerDefinitionTheLayerButtonsOnlyTellSo) {
    cfs::remove(master() + "/OXCA.INI");
    // The job refers to a layer while there is no definition for the layers. The list falls back
    // to "Von Signatur", but the OZ 001 itself must survive both button presses and the save on
    // closing.
    writeJob(defaultJob(), {"001"});
    open("OXCADIALOG", 755, {}, [&](gui::Dialog& d) {
        auto& page = static_cast<OXCADIALOG&>(d).analysisPage();
        EXPECT_EQ(contourColumn(page.list(), OXCA::kColLayer), (Strings{"Von Signatur"}));
        gui::test::queueAnswer(gui::IDOK);
        gui::test::queueAnswer(gui::IDOK);
        page.press("PBLAYERSET");
        page.press("PBLAYERDEF");
        ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
        EXPECT_EQ(gui::test::shownBoxes()[0].text, "Datei nicht gefunden: OXCA.INI");
        EXPECT_EQ(page.OCA()._XASIGS[0]->_XCLAYER, "001");
        d.press("PBCLOSE");
    });
    EXPECT_EQ(profile::getString(defaultJob(), "DATA", "Layer1", ""), "001");
}

TEST_F(ContourDialog, ClosingThatCannotWriteTheJobSaysSo) {
    writeJob(defaultJob(), Strings(2));
    // Saving goes through a file beside the job with .new added to its name. A folder of that name
    // with something in it takes the place, so the save fails.
    cfs::create_directories(defaultJob() + ".new/x");
    gui::test::queueAnswer(gui::IDOK);
    const auto a = open("OXCADIALOG", 755, {}, [](gui::Dialog& d) { d.press("PBCLOSE"); });
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("DEFAULT.oxaJOB"), std::string::npos)
        << gui::test::shownBoxes()[0].text;
    // The dialog still closes in the normal way after the message, and the failed save leaves the
    // old job whole with its two signatures.
    EXPECT_EQ(a.status, "TERMINATE");
    EXPECT_EQ(profile::getString(defaultJob(), "DATA", "HowMany", ""), "2");
}

// ---- global variables, service 741

class GlobalVariables : public ContourFixture {
protected:
    static cadsim::ObjectProperties settingsObject(const std::vector<std::pair<int, std::string>>& values) {
        // The drawing's settings record has no handle of its own.
        cadsim::ObjectProperties o = {{1, std::string(objects::OXI::KOBJECTTYPESETTINGS)}};
        o.insert(o.end(), values.begin(), values.end());
        return o;
    }
    static std::string property(const cadsim::ObjectProperties& o, int tag) {
        for (const auto& [t, v] : o)
            if (t == tag) return v;
        return "<none>";
    }
    std::string oxicad() const { return (dir_ / "temp/OXICAD.IPC").string(); }
};

TEST_F(GlobalVariables, OkStoresTheValuesInTheDrawingAndHandsThemBack) {
    drawing();
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {settingsObject({{1031, "alt"}, {1032, "zwei"}})}));
    const auto a = open("VARGLOBALDIALOG", 741, {}, [&](gui::Dialog& d) {
        EXPECT_EQ(text(d, "SLEG1"), "alt");
        EXPECT_EQ(text(d, "SLEG2"), "zwei");
        EXPECT_EQ(text(d, "SLEG3"), "");
        set(d, "SLEG1", "  Haus A  ");
        set(d, "SLEG2", "");
        set(d, "SLEG3", "3. OG ");
        contourScreenshot(d, "varglobaldialog");
        d.press("PBOK");
    });
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(a.status, "TERMINATE");
    EXPECT_TRUE(a.parameters.empty());
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value());
    ASSERT_EQ(handed->size(), 1u);
    // Trailing blanks are cut and leading ones stay, so "  Haus A  " becomes "  Haus A". The
    // emptied second value is handed over as an empty text rather than left out.
    EXPECT_EQ(property(handed->front(), 1031), "  Haus A");
    EXPECT_EQ(property(handed->front(), 1032), "");
    EXPECT_EQ(property(handed->front(), 1033), "3. OG");
    const auto settings = docs_->_XODOC->GETSETTINGSOBJECT();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GETPROPVALUE(objects::OXI::KPROPSETTINGSG1), "  Haus A");
    EXPECT_EQ(settings->GETPROPVALUE(objects::OXI::KPROPSETTINGSG3), "3. OG");
}

TEST_F(GlobalVariables, CancelLeavesDrawingAndExchangeFile) {
    drawing();
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {settingsObject({{1031, "alt"}})}));
    // The file gets a content of its own, so that a write by the service would show.
    std::ofstream(oxicad()) << "before";
    const auto a = open("VARGLOBALDIALOG", 741, {}, [&](gui::Dialog& d) {
        set(d, "SLEG1", "neu");
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_EQ(contourRead(oxicad()), "before");
    const auto settings = docs_->_XODOC->GETSETTINGSOBJECT();
    ASSERT_NE(settings, nullptr);
    // The old value "alt" from the request fills the dialog only; without OK it is not put into
    // the document's settings either.
    EXPECT_EQ(settings->GETPROPVALUE(objects::OXI::KPROPSETTINGSG1), "");
}

TEST_F(GlobalVariables, RequestWithoutObjectShowsNoDialog) {
    drawing();
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {}));
    // The handler would press OK if a dialog came up; shown_ at 0 proves that the service stopped
    // on the empty object list before that.
    const auto a = open("VARGLOBALDIALOG", 741, {}, [](gui::Dialog& d) { d.press("PBOK"); });
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_FALSE(cfs::exists(oxicad()));
}

}  // namespace
}  // namespace tamo::symbols::testing
