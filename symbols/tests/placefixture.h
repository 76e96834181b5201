/*
 * Runs a placement dialog from request to answer for a test, with the CAD side simulated. SetUp
 * builds the folders and installs the process-wide hooks, but no symbol library and no drawing is
 * open yet: a test calls library() and drawing() itself and then open(). open() registers the
 * test's work for a dialog class, writes the request, calls the service and reads back the
 * exchange. The work runs inside the service call, so it has to end the dialog or the call does
 * not come back. The hooks hold plain pointers to docs_ and settings_, which TearDown takes out
 * again before docs_ goes.
 */
#pragma once
// What the placement dialog tests share: a private bus with the CAD
// simulator, the program's dispatch table with this folder's dialogs, the
// placement library (current library "002" with the preview layer, a
// group with two types and a group without layers), a drawing with its
// settings record, and opening a service as the CAD side does.
#include <unistd.h>
#include <QDialog>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "classification/oyobs.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "symbols/docmanlibrary.h"
#include "symbols/placedialog.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::symbols::testing {

class PlaceDialogFixture : public testsupport::InstalledProgramCadTest {
protected:
    using Strings = std::vector<std::string>;

    static std::string placeFixtureFile(const std::string& name) {
        return std::string(TAMO_SOURCE_DIR) + "/symbols/tests/fixtures/placement/" + name;
    }

    void SetUp() override {
        // The program folder: its server resources hold the slides.
        ASSERT_NO_FATAL_FAILURE(install("symdlg", {"data/SYMLIBS", "prog/SERVERAPP/RES"}, {{"BIN", "prog"}}));
        // The slides land flat in the RES folder under their bare file names. copy_file without
        // options throws when the target exists, so none of them may already be there.
        for (const auto& f : std::filesystem::directory_iterator(std::string(TAMO_SOURCE_DIR) + "/resources/slides"))
            std::filesystem::copy_file(f.path(), dir_ / "prog/SERVERAPP/RES" / f.path().filename());
        settings_.master = master();
        settings_.symbols = (dir_ / "data/SYMLIBS").string();
        // The hook keeps the address of a member of this fixture, so it has to be cleared in
        // TearDown before the fixture object goes.
        setSymbolSettings(&settings_);
        for (const char* f : {"OXHEIGHT.INI", "OXI.INI", "BM_UDA.INI"})
            std::filesystem::copy_file(placeFixtureFile(f), master() + "/" + f);
        // The same definition is needed a second time under a name that carries the release suffix
        // of the running version string, so the suffix is computed and not written out.
        std::filesystem::copy_file(placeFixtureFile("OXI.INI"),
                                   master() + "/OXI.INI" +
                                       app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING()));
        // An ASSERT inside a called function leaves just that function. The wrapper makes SetUp
        // stop as well, so nothing below runs without a started CAD side.
        ASSERT_NO_FATAL_FAILURE(startCad());
        cadlink::registerCadRoutines();
        installSymbolDialogs();
        installPlacementDialogs();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        symbols::installDocumentSymbolLibrary();
        objects::installDocManager(docs_.get());
    }
    // googletest calls this also after a SetUp that failed half way, so each step has to cope with
    // something that was not set up; docs_ may still be null here.
    void TearDown() override {
        app::unregisterLaterDialog("OXSLPICKDIALOG");
        // The global pointer goes before docs_.reset(). In the other order it would point to a
        // destroyed manager for a moment.
        objects::installDocManager(nullptr);
        objects::setSymbolLibraryFactory(nullptr);
        docs_.reset();
        setSymbolDialogLinks(nullptr);
        setSymbolSettings(nullptr);
        uninstall();
    }

    std::string iniFile() const { return ole_->CINIFILE(); }

    // Builds the standard library, then replaces its group table by one with the rows of extra.tsv
    // mixed in. Without previewLayer both halves of the preview layer are left out: the row 006003
    // and the [LAYER] entry in 001002.
    void library(bool previewLayer = true) {
        // TestBody is pure virtual in a googletest fixture, so an empty one is needed to create an
        // object at all. The object serves for its helpers alone: googletest does not drive it and
        // its SetUp does not run.
        struct Builder : LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildLibrary;
            using LibraryTest::buildTrees;
        } builder;
        builder.buildLibrary(master());
        auto rows = fixtureRows("oxslgr.tsv");
        std::ifstream extra(placeFixtureFile("extra.tsv"));
        for (std::string line; std::getline(extra, line);) {
            if (line.empty() || line[0] == '#') continue;
            Strings f;
            std::stringstream ss(line);
            for (std::string part; std::getline(ss, part, '\t');) {
                // The file writes a line break as the two characters backslash and n. Each becomes
                // CR LF; the replacement holds no backslash, so the loop comes to an end.
                for (std::size_t at; (at = part.find("\\n")) != std::string::npos;) part.replace(at, 2, "\r\n");
                f.push_back(part);
            }
            // getline yields no field after a trailing tab, so short rows are filled up with empty
            // texts: "a, tab, tab, b" gives three fields and thirteen empty ones. It also makes
            // f[0] valid in the next test.
            f.resize(16);
            if (previewLayer || f[0] != "006003") rows.push_back(f);
        }
        for (auto& r : rows)
            if (r[0] == "001002" && previewLayer) r[4] += "[LAYER]\r\n003\r\n001003\r\n[ENDLAYER]\r\n";
        // Plain text order puts a parent before its children, since a number that is a prefix of
        // another sorts first: 001, 001002, 001003.
        std::sort(rows.begin(), rows.end());
        std::filesystem::remove(master() + "/OXSLGR.DBF");
        // The index belongs to the table just removed. Left in place it would describe records of
        // the old row set beside the new table.
        std::filesystem::remove(classification::itemIndexFile(master() + "/OXSLGR.DBF"));
        builder.buildTrees(master() + "/OXSLGR.DBF", rows);
        // Comes last, so that the manager takes up the library with the finished group table.
        ASSERT_TRUE(docs_->SETCURRENTSYMLIBOZ("002"));
    }

    // The current drawing, with its settings record unless told otherwise.
    void drawing(bool withSettings = true) {
        // _XODOC, used for saving the settings record below, is the drawing opened here. With
        // withSettings false the drawing stays open but has no settings record.
        ASSERT_TRUE(docs_->OPENDOC(project() + "/in-0001"));
        if (!withSettings) return;
        objects::OXIOBJECT s;
        s.SETUPOBJECT(objects::OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        s.SETPROPVALUE(objects::OXI::KPROPSETTINGSSCALE, "1");
        s.SETPROPVALUE(objects::OXI::KPROPSETTINGSSCALEFACTOR, "1");
        s.SETPROPVALUE(objects::OXI::KPROPSETTINGS3DLEVELHEIGHT, "3");
        ASSERT_TRUE(docs_->_XODOC->SAVEOBJECT(s));
    }

    // Opens the service with the request; `work` answers the dialog of that class.
    cadsim::Exchange open(const std::string& dialogClass, int service, const Strings& params,
                          const std::function<void(gui::Dialog&)>& work, const std::string& status = "CALL_INITIAL") {
        // Counted anew for each call, so a test can tell a dialog that was refused (0) from one
        // that was shown.
        shown_ = 0;
        // The handler stays registered after open() returns, so work is copied into it and not
        // held by reference.
        gui::test::onDialog(dialogClass, [this, work](gui::Dialog& d) {
            ++shown_;
            work(d);
        });
        // The request has to be in the exchange file before the service starts, because the dialog
        // takes its parameters from there.
        sim_->writeRequest(status, params);
        auto c = sim_->service(service);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // The answer is therefore read also after a failed call.
        EXPECT_TRUE(c.wait(10000)) << "service " << service;
        EXPECT_FALSE(c.isError()) << c.errorText();
        return sim_->readAnswer();
    }

    // Gives "-" for a key that was not stored at all. The lookup by count does not add the key, as
    // operator[] on the map would.
    std::string stored(const std::string& key) { return settings_.defaults.count(key) ? defaultText(key, "?") : "-"; }

    static std::string text(gui::Dialog& d, const std::string& name) { return d.control(name)->caption(); }
    static bool enabled(gui::Dialog& d, const std::string& name) { return d.control(name)->isEnabled(); }
    static bool isChecked(gui::Dialog& d, const std::string& name) { return d.get<gui::Button>(name).isChecked(); }
    static void set(gui::Dialog& d, const std::string& name, const std::string& value) {
        d.get<gui::Edit>(name).setText(value);
    }
    // A click on a radio button or check box as the user gives it.
    static void click(gui::Dialog& d, const std::string& name) { d.press(name); }
    // head is taken by value, so the caller's list stays as it is. Serves to put a dialog's own
    // values in front of lampData().
    static Strings joined(Strings head, const Strings& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }
    // The lamp's insertion, 3D and attribute data on a layer.
    Strings lampData(const std::string& layer, const std::string& colour) const {
        const std::string cell = (dir_ / "data/SYMLIBS/002/LAMP1").string();
        // The receiver goes by position, so empty texts must stay in place. Layer, colour and
        // symbol number are at 2, 3 and 6 here; behind six values of a dialog they move to 8, 9
        // and 12.
        return {cell,
                "1",
                layer,
                colour,
                "1.5",
                "0.8",
                "00201010001",
                "0",
                "0",
                "",
                "TYP",
                "0007E-LICHT-TXT",
                "Deckenleuchten",
                "Deckenleuchte",
                "NONE;NONE;NONE",
                "2.40",
                "2",
                "3DSYMBOL",
                "NONE",
                "",
                "",
                "",
                "",
                "Electrical",
                "UDAs",
                "Lighting/Luminaire/@LUM_PRODUCT",
                "",
                "Lighting/Extra/@IES",
                "",
                "Lighting/Luminaire/@Circuit_ID",
                "",
                "/@LUM_PRODUCT",
                ""};
    }
    // The layer choice of a group with two layers answers with its first.
    void chooseFirstLayer(bool confirm = true) {
        // List items count from 1. With confirm false the item is selected as well, but the choice
        // is then cancelled. The handler stays in force until another one is registered for the
        // same class.
        gui::test::onDialog("OXSLPICKLAYERDIALOG", [confirm](gui::Dialog& d) {
            d.get<gui::ListBox>("LBLAYER").setCurrentItemNo(1);
            d.press(confirm ? "PBOK" : "PBCANCEL");
        });
    }
    void savePng(gui::Dialog& d, const std::string& name) {
        const std::filesystem::path png = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
        std::filesystem::create_directories(png);
        d.show();
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), (png / (name + ".png")).string()));
    }

    // The fixture owns the manager; installDocManager gets the bare pointer.
    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
    FakeSettings settings_;
    int shown_ = 0;
};

}  // namespace tamo::symbols::testing
