/*
 * Sets up a hanger dialog test and gives it helpers to feed the dialog and read back what it did.
 * SetUp copies the INI files before the CAD simulator starts, then installs the document manager,
 * the defaults and the body writer hook; these lead back into the fixture, so TearDown withdraws
 * them before the members go. A test typically opens a drawing, writes the CAD selection to
 * OXIDB.IPC and calls open(), which runs service 780 while the test's callback works the dialog.
 * Results come back through OXICAD.IPC, the drawing's database or the recorded handles.
 */
#pragma once
// What the hanger tests share: a private bus with the CAD simulator and the
// program's dispatch table with the hanger dialog, the fixture catalogue and
// heights definition in the master data, a project with its standard heights,
// a drawing with (or without) its settings record, a defaults store in
// memory, a recording 3D body writer and a fake explorer.
#include <gtest/gtest.h>
#include <unistd.h>
#include <QDialog>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "classification/obitemdialog.h"
#include "classification/osystemlater.h"
#include "classification/oyob.h"
#include "data/tablechecks.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/proplinks.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "raceways/dialogs/hangerdialogs.h"
#include "raceways/dialogs/oxhangercssdialog.h"
#include "raceways/racewaydefaults.h"
#include "raceways/tests/rwprogramfixture.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::raceways::hangertest {

namespace stdfs = std::filesystem;

// An item dialog of the explorer with plain fields.
struct HangerItemField : classification::OBDIALOGFIELD {
    std::string value;
    bool focused = false;
    std::string text() const override { return value; }
    void setText(const std::string& t) override { value = t; }
    // Stays true whatever enable() is told, so a test cannot see from this field whether it was
    // switched off.
    bool enabled() const override { return true; }
    void enable(bool) override {}
    void setFocus() override { focused = true; }
};
// The accessors returning references hand out members, so a test reads there what was written
// through the interface. The two returning pointers give null: this dialog lacks those fields.
struct HangerItemDialog : classification::OBNEWDIALOG {
    HangerItemField descr, shortcut, macro, textLabel, shortcutLabel, macroLabel;
    std::string error;
    int ISTUFIG() const override { return 1; }
    classification::OBDIALOGFIELD& ODCSLEDESCR() override { return descr; }
    classification::OBDIALOGFIELD& ODCSLESHORTCUT() override { return shortcut; }
    classification::OBDIALOGFIELD& ODCSLEMACRO() override { return macro; }
    classification::OBDIALOGFIELD& ODCCBTEXT() override { return textLabel; }
    classification::OBDIALOGFIELD& ODCCBSHORTCUT() override { return shortcutLabel; }
    classification::OBDIALOGFIELD& ODCCBMACRO() override { return macroLabel; }
    classification::OBDIALOGFIELD* ODCSLEHOWMANY() override { return nullptr; }
    classification::OBDIALOGFIELD* ODCSLESTEPSIZE() override { return nullptr; }
    // Overwrites, so only the latest message is kept.
    void ERRMSG(const std::string& t) override { error = t; }
};

struct HeightRow {
    std::string oz, descr, shortcut;
};

class HangerFixture : public testsupport::InstalledProgramCadTest {
protected:
    using Strings = std::vector<std::string>;
    using Props = cadsim::ObjectProperties;

    static std::string hangerFixture(const std::string& name) {
        return std::string(TAMO_SOURCE_DIR) + "/raceways/tests/fixtures/hangers/" + name;
    }

    void SetUp() override {
        // A fatal failure inside a called function only leaves that function; the wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(install("hangers"));
        // Without options copy_file throws when the target exists or the source is missing, so a
        // bad master folder shows up here and not later in a dialog.
        for (const char* f : {"OXHANGER.INI", "OXHEIGHT.INI", "OXI.INI"})
            stdfs::copy_file(hangerFixture(f), master() + "/" + f);
        ASSERT_NO_FATAL_FAILURE(startCad());
        cadlink::registerCadRoutines();
        installHangerDialogs();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        objects::installDocManager(docs_.get());
        setRacewayDefaults(&defaults_);
        objects::PROPLINKS links;
        // Adds one entry per call, even for an empty list, so the size of vis3d_ counts calls and
        // not bodies. It captures the fixture, which is why TearDown must reset the links.
        links.vis3dNew = [this](const std::vector<objects::OXIOBJECTPTR>& list) {
            std::vector<std::string> handles;
            handles.reserve(list.size());
            for (const auto& o : list) handles.push_back(o->GETPROPVALUE(objects::OXI::KPROPCADHANDLE));
            vis3d_.push_back(handles);
            return true;
        };
        objects::setPropLinks(links);
    }
    // GoogleTest also runs this after a SetUp that failed, so docs_ may still be empty, which
    // reset() accepts. The manager's pointer is withdrawn before the manager is destroyed.
    void TearDown() override {
        app::unregisterLaterDialog("OSYSTEMDIALOG");
        objects::resetPropLinks();
        setRacewayDefaults(nullptr);
        objects::installDocManager(nullptr);
        docs_.reset();
        uninstall();
        profile::clearCache();
    }

    std::string catalogue() const { return master() + "/OXHANGER.INI"; }

    // The current drawing, with its settings record (level height 3) unless told otherwise.
    void drawing(bool withSettings = true) {
        ASSERT_TRUE(docs_->OPENDOC(project() + "/in-0001"));
        // The document is open and current at this point, only without a settings record.
        if (!withSettings) return;
        objects::OXIOBJECT s;
        s.SETUPOBJECT(objects::OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        s.SETPROPVALUE(objects::OXI::KPROPSETTINGSSCALE, "1");
        s.SETPROPVALUE(objects::OXI::KPROPSETTINGSSCALEFACTOR, "1");
        s.SETPROPVALUE(objects::OXI::KPROPSETTINGS3DLEVELHEIGHT, "3");
        // A failed assertion here returns from drawing() only; the calling test carries on unless
        // it checks for fatal failures.
        ASSERT_TRUE(docs_->_XODOC->SAVEOBJECT(s));
    }

    // The project's standard heights ("OXHEIGHT.DBF"); item OZs without the system prefix.
    void heights(const std::vector<HeightRow>& rows) {
        const std::string file = project() + "/OXHEIGHT.DBF";
        // A second call in one test replaces the heights. The index goes too, since it would
        // describe the records of the old table; removing a file that is not there is no error.
        stdfs::remove(file);
        stdfs::remove(classification::itemIndexFile(file));
        dbf::Table t;
        ASSERT_TRUE(t.create(file, data::layouts::itemTable()));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            // Row "002" is stored as OZ "001002".
            EXPECT_TRUE(t.putString("OZ", "001" + r.oz));
            EXPECT_TRUE(t.putString("DESCR", r.descr));
            EXPECT_TRUE(t.putString("SHORTCUT", r.shortcut));
            ASSERT_TRUE(t.commit());
        }
        ASSERT_TRUE(t.createIndex(classification::itemIndexFile(file), "OZ"));
        t.close();
    }
    void standardHeights() {
        heights({{"001", "Brüstung", "1.05"}, {"002", "Schalter", "1.4"}, {"003", "Trasse", "2.6"}});
    }

    // The CAD side's selection of raceways.
    static Props raceway(const std::string& handle, const Props& more = {}) {
        // `more` is appended, not merged: passing id 102 again leaves two entries, with "7" first.
        Props p{{1, "oxITr"}, {2, handle}, {102, "7"}};
        p.insert(p.end(), more.begin(), more.end());
        return p;
    }
    void selection(const std::vector<Props>& objects) {
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
        // Drops the answer of an earlier run, so handedBack() cannot mistake it for the result of
        // the next one.
        stdfs::remove(dir_ / "temp/OXICAD.IPC");
    }
    // The objects handed back, as handle -> 411..417.
    static std::vector<Strings> handedBack() {
        std::vector<Strings> out;
        const auto objects = cadsim::CadSim::readObjects("OXICAD.IPC");
        // An answer that cannot be read gives the same empty list as one without objects.
        if (!objects) return out;
        for (const auto& o : *objects) {
            // Index 0 is the handle and 411..417 go to 1..7, so id 413 lands at 3. A property the
            // object lacks stays an empty string.
            Strings slotTexts(8);
            for (const auto& [id, value] : o) {
                if (id == 2) slotTexts[0] = value;
                if (id >= 411 && id <= 417) slotTexts[id - 410] = value;
            }
            out.push_back(slotTexts);
        }
        return out;
    }
    // 411..417 of a raceway stored in the drawing's database; empty when it is not there.
    Strings storedSlots(const std::string& handle) {
        Strings out;
        docs_->_XODOC->ITERATEDB(
            [&](objects::OXIOBJECT& o) {
                // False moves on to the next object. It is returned after a match too, so of two
                // records with one handle the last visited wins.
                if (o.GETPROPVALUE(objects::OXI::KPROPCADHANDLE) != handle) return false;
                // Seven entries mean the raceway was found, even if all its texts are empty. Here
                // index 0 is 411, one lower than in handedBack().
                out.assign(7, "");
                for (int k = 0; k < 7; ++k) out[k] = o.GETPROPVALUE(411 + k);
                return false;
            },
            true, true);
        return out;
    }

    // Opens service 780 as the CAD side does; `work` answers the dialog.
    cadsim::Exchange open(const std::function<void(OXHANGERCSSDIALOG&)>& work) {
        // Reset on each call, so a test can check that this very call showed the dialog once.
        shown_ = 0;
        gui::test::onDialog("OXHANGERCSSDIALOG", [this, work](gui::Dialog& d) {
            ++shown_;
            // The reference cast throws if the dialog registered under this name is of another
            // class.
            work(dynamic_cast<OXHANGERCSSDIALOG&>(d));
        });
        sim_->writeRequest("CALL_INITIAL", {});
        auto c = sim_->service(780);
        // EXPECT because GoogleTest's fatal assertions need a function returning void, and this
        // one returns the answer.
        EXPECT_TRUE(c.wait(10000));
        EXPECT_FALSE(c.isError()) << c.errorText();
        return sim_->readAnswer();
    }

    // The explorer as a fake: `work` gets the request the dialog handed in.
    void explorer(const std::function<int(classification::OSYSTEMREQUEST&)>& work) {
        app::registerLaterDialog("OSYSTEMDIALOG", [this, work](app::WindowHandle, const std::vector<Value>& args) {
            ++explorerCalls_;
            app::DialogOutcome out;
            auto request = args.empty() ? nullptr : args[0].objectAs<classification::OSYSTEMREQUEST>();
            // A call without arguments, or with something other than a request, gives -1 and never
            // reaches `work`; it is still counted.
            out.status = request ? work(*request) : -1;
            return out;
        });
    }

    static std::string items(gui::Dialog& d, const std::string& name) {
        auto& c = d.get<gui::ComboBox>(name);
        std::string out;
        // Items are numbered from 1; two items A and B give "A|B".
        for (int n = 1; n <= c.itemCount(); ++n) out += (n > 1 ? "|" : "") + c.itemText(n);
        return out;
    }
    static std::string selected(gui::Dialog& d, const std::string& name) {
        return d.get<gui::ComboBox>(name).currentText();
    }
    static void pick(gui::Dialog& d, const std::string& name, const std::string& text) {
        auto& c = d.get<gui::ComboBox>(name);
        const int at = c.findText(text);
        ASSERT_GT(at, 0) << name << ": " << text;
        // The selection is set before the event is sent, so the dialog's handler already finds the
        // new item.
        c.setCurrentItemNo(at);
        d.controlEvent(c, gui::Event::SelectionChanged);
    }
    static void set(gui::Dialog& d, const std::string& name, const std::string& text) {
        // Unlike pick(), sends no event of its own.
        d.get<gui::Edit>(name).setText(text);
    }
    static void savePng(gui::Dialog& d, const std::string& name) {
        const stdfs::path png = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
        // Does nothing when the folder exists; a picture of the same name is overwritten.
        stdfs::create_directories(png);
        d.show();
        EXPECT_TRUE(d.window()->grab().save(QString::fromStdString((png / (name + ".png")).string())));
    }

    // Owned here; installDocManager() is handed only the raw pointer.
    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
    raceway_test::RwMemoryDefaults defaults_{true};
    std::vector<std::vector<std::string>> vis3d_;
    // Counts over the whole test, while shown_ starts again with each open().
    int explorerCalls_ = 0;
    int shown_ = 0;
};

}  // namespace tamo::raceways::hangertest
