/*
 * Builds up the state a detector dialog reads when it is constructed and puts the process-wide
 * parts back afterwards. SetUp prepares the symbol library first, then the application object, the
 * building structure, the room table and an open drawing with its settings. A test then stores
 * defaults, writes a request and constructs its dialog, in that order. The application object, the
 * two directories and the later-dialog registrations are global, so TearDown has to undo them
 * before the next test.
 */
#pragma once
// Shared fixture of the detector dialog tests: a project with a room of the
// building structure, a drawing with settings and the program's own symbol
// library built from the symbol fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/ui/laterdialog.h"

#include <fmt/format.h>
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "building/buildingstructure.h"
#include "common/geometry.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxslsym.h"
#include "symbols/symlinks.h"
#include "symbols/tests/libfixture.h"

namespace tamo::building::fdtest {

using namespace docman_test;
namespace gt = tamo::gui::test;

// Binary mode keeps the CR LF pairs, so a caller can compare with "CANCEL\r\n" exactly. A file
// that cannot be opened gives an empty string.
inline std::string fddText(const sfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Turns a gtest fixture into an ordinary member: the empty TestBody makes the class concrete, and
// the using declarations make SetUp and TearDown callable from the fixture that owns it.
struct FddLibraryBuilder : symbols::testing::LibraryTest {
    void TestBody() override {}
    using LibraryTest::SetUp;
    using LibraryTest::TearDown;
    // The library with the preview's tamoCAD layer "E__VORANSICHT" (colour 1).
    void addPreviewLayer() {
        auto rows = symbols::testing::fixtureRows("oxslgr.tsv");
        rows.push_back({"006003", "Vorschau", "E__VORANSICHT", "1", ""});
        buildTrees(settings_.master + "/OXSLGR.DBF", rows);
    }
};

class FireDetectorDialogTest : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        builder_.SetUp();
        // Read before OYSETUP is constructed, because that moves the ini directory and TearDown
        // would otherwise restore the wrong one.
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        app::setUserPrefDirectory(dir_.string());
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        setup_->SETUP();
        app::setAppObject(setup_.get());
        // Each call builds a new library and passes its ownership to the caller.
        links_.makeLibrary = [] {
            return std::unique_ptr<SymbolLibrary>(
                std::make_unique<symbols::DocManSymbolLibrary>(std::make_unique<symbols::OXSL>()));
        };
        installBuildingStructure();
        symbols::installSymbolDialogs();
        writeMasterIni("BM_UDA.INI",
                       "[UDA]\r\nHowMany=1\r\nAtt1Name=Room_Height\r\nAtt1Default=2.50\r\n"
                       "[UDA_SET]\r\nHowMany=1\r\nSet1Name=ROOM\r\nSet1UDAs=1\r\n");
        makeRoom("3.00");
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        // Goes into the document OPENDOC has just opened. With scale 1 and factor 1 a drawing unit
        // counts as a millimetre.
        OXIOBJECT settings;
        settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "1");
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    }
    // The application object is unregistered before setup_ is destroyed, so the global pointer
    // does not outlive it. The later dialogs go too, because tests register handlers that hold
    // references to their own locals.
    void TearDown() override {
        app::unregisterLaterDialog("OXSLPICKDIALOG");
        app::unregisterLaterDialog("OXHEIGHTDIALOG");
        uninstallBuildingStructure();
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldPrefs_);
        builder_.TearDown();
        DocManTest::TearDown();
    }

    // Writes two rooms: 001010102 with height 0.00 and no outline, then 001010101 with a closed
    // outline of 2500 by 8000. An empty height leaves the second room without a [UDA] block, which
    // differs from the first one's explicit 0.00.
    void makeRoom(const std::string& height = "") {
        const std::string file = project() + "/OXOBS.DBF";
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", "001010102"));
        EXPECT_TRUE(t.putString("DESCR", "Ohne Hoehe"));
        EXPECT_TRUE(t.putMemo("DATA", "[UDA]\r\n3001|Room_Height\r\n3002|0.00\r\n[END_UDA]"));
        EXPECT_TRUE(t.commit());
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", "001010101"));
        EXPECT_TRUE(t.putString("DESCR", "Flur"));
        std::string data = "[REGION]\r\n0.00\r\n0,0\r\n2500,0\r\n2500,8000\r\n0,8000\r\n0,0\r\n[ENDREGION]";
        if (!height.empty()) data += "\r\n[UDA]\r\n3001|Room_Height\r\n3002|" + height + "\r\n[END_UDA]";
        EXPECT_TRUE(t.putMemo("DATA", data));
        EXPECT_TRUE(t.commit());
        t.close();
    }

    // A request for a room of x by y metres (outline in millimetres).
    void request(const std::string& status, double x, double y, const std::string& oz = "010101") {
        std::vector<std::string> p = {fmt::format("{:f}", x), fmt::format("{:f}", y), oz};
        const double w = x * 1000, h = y * 1000;
        // The corners stay open here; NFPACALC's GETRPFROMPARAMETERS adds the closing point.
        for (auto [px, py] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}})
            p.push_back(common::OXGPOINT3D(px, py).ASSTRING());
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(status, p));
    }

    void store(const std::string& key, const Value& v) { setup_->_XODEFAULTS->SETDEFAULT(key, v); }
    std::string text(gui::Dialog& d, const std::string& name) { return d.get<gui::Edit>(name).text(); }
    bool on(gui::Dialog& d, const std::string& name) { return d.get<gui::Button>(name).isChecked(); }

    // "Auswahl ..." opens the heights list (a recording fake) on the height
    // field's text and takes the height chosen; a cancelled list leaves the field.
    void checkHeightsButton(gui::Dialog& d) {
        std::vector<std::vector<std::string>> calls;  // the arguments' texts
        // Captured by reference, so setting it to 2 below turns the next press into a cancel
        // without a new registration.
        std::int16_t status = 0;
        app::registerLaterDialog("OXHEIGHTDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
            calls.emplace_back();
            for (const Value& a : args) calls.back().push_back(a.textOr("<not text>"));
            app::DialogOutcome out;
            out.status = status;
            // Returned for the cancelled list too, so the 1.00 that stays proves that the dialog
            // looks at the status.
            out.results["_XCHEIGHT"] = Value(std::string("2.80"));
            return out;
        });
        d.get<gui::Edit>("SLEHEIGHT").setCaption("2.75");
        d.press("PBLEVEL");
        EXPECT_EQ(text(d, "SLEHEIGHT"), "2.80");
        status = 2;
        d.get<gui::Edit>("SLEHEIGHT").setCaption("1.00");
        d.press("PBLEVEL");
        EXPECT_EQ(text(d, "SLEHEIGHT"), "1.00");
        app::unregisterLaterDialog("OXHEIGHTDIALOG");
        EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"2.75"}, {"1.00"}}));
    }

    FddLibraryBuilder builder_;
    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_, oldPrefs_;
};

}  // namespace tamo::building::fdtest
