// The rows placement dialogs (services 722 and 721) and the standard heights
// list, driven as the CAD side drives them: the simulator writes the request
// and calls the service, the dialogs answer in the exchange file.
#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/ui/oxlv.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "classification/obitemdialog.h"
#include "classification/osystemdialog.h"
#include "common/strings.h"
#include "data/projnav.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "symbols/dialogs/oxreihedialog.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxheightdialog.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

#include <QDialog>

namespace tamo::symbols::testing {
namespace {

namespace stdfs = std::filesystem;
namespace gt = gui::test;
using objects::OXI;
using List = std::vector<std::string>;

std::string placementFixture(const std::string& name) {
    return std::string(TAMO_SOURCE_DIR) + "/symbols/tests/fixtures/placement/" + name;
}

// One row for heights(). oz is the number without the leading 001 of the tree, and shortcut
// carries the height as text, in the form it is stored in.
struct Height {
    std::string oz, shortcut, descr;
};

class Placement : public testsupport::InstalledProgramCadTest {
protected:
    void SetUp() override {
        // The folder "other" plays the second project from which the heights are copied in one of
        // the tests below.
        ASSERT_NO_FATAL_FAILURE(install("symplace", {"data/SYMLIBS", "other"}));
        settings_.master = master();
        settings_.symbols = (dir_ / "data/SYMLIBS").string();
        // From here on the dialogs read and write their stored defaults in settings_, which is how
        // tests preset values and look at what a dialog has saved.
        setSymbolSettings(&settings_);
        for (const char* f : {"OXHEIGHT.INI", "OXI.INI", "BM_UDA.INI"})
            stdfs::copy_file(placementFixture(f), master() + "/" + f);
        // The building tree's definition is read in its release's form.
        stdfs::copy_file(placementFixture("OXI.INI"),
                         master() + "/OXI.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING()));
        ASSERT_NO_FATAL_FAILURE(startCad());
        cadlink::registerCadRoutines();
        installSymbolDialogs();
        installPlacementDialogs();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        symbols::installDocumentSymbolLibrary();
        objects::installDocManager(docs_.get());
    }
    void TearDown() override {
        // A test may have registered this dialog with a lambda that refers to its local variables.
        // They are gone by now, so the registration must not outlive the test.
        app::unregisterLaterDialog("OXSLPICKDIALOG");
        // The hook is cleared while the manager still exists; docs_.reset() below may then destroy
        // it.
        objects::installDocManager(nullptr);
        objects::setSymbolLibraryFactory(nullptr);
        docs_.reset();
        setSymbolDialogLinks(nullptr);
        setSymbolSettings(nullptr);
        uninstall();
    }

    // The library fixture with the preview layer (or without), a group
    // without layers and a symbol in it; library "002" is current.
    void library(bool previewLayer = true) {
        // Gives access to the table builders of LibraryTest without running that fixture: the
        // object is made by hand, so its SetUp is not called.
        struct Builder : LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildLibrary;
            using LibraryTest::buildTrees;
        } builder;
        builder.buildLibrary(master());
        auto rows = fixtureRows("oxslgr.tsv");
        std::ifstream extra(placementFixture("extra.tsv"));
        for (std::string line; std::getline(extra, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> f;
            std::stringstream ss(line);
            for (std::string part; std::getline(ss, part, '\t');) {
                // Turns the written backslash and n into a real CR LF, as the memo sections such
                // as [LAYER] need one entry a line.
                for (std::size_t at; (at = part.find("\\n")) != std::string::npos;) part.replace(at, 2, "\r\n");
                f.push_back(part);
            }
            f.resize(16);
            // 006003 is the row of the preview layer. It has to be missing together with the
            // [LAYER] entry added to 001002 below, so that no reference to a row that is not there
            // remains.
            if (previewLayer || f[0] != "006003") rows.push_back(f);
        }
        for (auto& r : rows)
            if (r[0] == "001002" && previewLayer) r[4] += "[LAYER]\r\n003\r\n001003\r\n[ENDLAYER]\r\n";
        std::sort(rows.begin(), rows.end());
        stdfs::remove(master() + "/OXSLGR.DBF");
        // Removed with the table, since an index built for the earlier rows would not fit the new
        // ones.
        stdfs::remove(classification::itemIndexFile(master() + "/OXSLGR.DBF"));
        builder.buildTrees(master() + "/OXSLGR.DBF", rows);
        app::OXDBSERVER t;
        // The extra symbol is written after the group table is rebuilt and before the library is
        // made current, so the manager finds symbol and group together.
        ASSERT_TRUE(t.open(master() + "/OXSL.DBF", dbf::Share::Exclusive));
        OXSLSYM s("00201030001", nullptr);
        s._XCDESCR = "Ohne Layer";
        s._XCDWG = "FREE";
        s._XSIINSMODE = 1;
        // The blank record must exist first: SAVE2DB fills the record the table stands on, and
        // commit writes it out. The table is closed again before the manager opens the library.
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(s.SAVE2DB(t));
        ASSERT_TRUE(t.commit());
        t.close();
        ASSERT_TRUE(docs_->SETCURRENTSYMLIBOZ("002"));
    }

    // The current drawing, with its settings record unless told otherwise.
    void drawing(bool withSettings = true, const std::string& levelHeight = "3") {
        ASSERT_TRUE(docs_->OPENDOC(project() + "/in-0001"));
        if (!withSettings) return;
        objects::OXIOBJECT s;
        s.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        s.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, "01");
        s.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "1");
        s.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
        // The height is passed on as text and not as a number. The ceiling row of the heights list
        // is expected to give back exactly this text, for instance 2.85.
        s.SETPROPVALUE(OXI::KPROPSETTINGS3DLEVELHEIGHT, levelHeight);
        ASSERT_TRUE(docs_->_XODOC->SAVEOBJECT(s));
    }

    // Writes the rows as items of tree 001: {"002", "1.050", "Schalter"} becomes number 001002
    // with description Schalter and shortcut 1.050. An empty list makes a table without heights.
    static void heights(const std::string& dir, const std::vector<Height>& rows) {
        std::vector<std::vector<std::string>> items;
        items.reserve(rows.size());
        for (const auto& h : rows) items.push_back({"001" + h.oz, h.descr, h.shortcut, "", ""});
        struct Builder : LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildTrees;
        };
        Builder::buildTrees(dir + "/OXHEIGHT.DBF", items);
    }
    // The heights table as it is on disk: OZ, height, description.
    static std::vector<List> heightsOnDisk(const std::string& dir) {
        dbf::Table t;
        std::vector<List> out;
        // Opened shared because tests read the table while a heights dialog is still alive. A
        // table that cannot be opened gives an empty list.
        if (!t.open(dir + "/OXHEIGHT.DBF", dbf::Share::Shared, std::nullopt, true)) return out;
        // Goes by record number, from 1 up to and including lastRec, and so also meets deleted
        // records; these are skipped. The sort afterwards makes the result independent of the
        // order in which the rows were written.
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            t.goTo(r);
            if (t.deleted()) continue;
            out.push_back({t.getString("OZ", true), t.getString("SHORTCUT", true), t.getString("DESCR", true)});
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // A void function of its own so that ASSERT can be used: a call that did not finish is not
    // asked for its error state. open() goes on to read the answer in either case.
    void call(int service) {
        auto c = sim_->service(service);
        ASSERT_TRUE(c.wait(10000)) << "service " << service;
        ASSERT_FALSE(c.isError()) << c.errorText();
    }
    // Opens the service with the request; the handler works the dialog.
    cadsim::Exchange open(int service, const List& params, const std::function<void(OXROWSDIALOG&)>& work,
                          const std::string& status = "CALL_INITIAL") {
        // 722 is the centred row; every other number is taken as the row by length, for which the
        // tests use 721.
        const char* cls = service == 722 ? "OXREIHEDIALOG" : "OXREIHELAENGEDIALOG";
        shown_ = 0;
        // work is copied because the handler remains registered after open() has returned. The
        // other thing it uses is the fixture itself, which lives as long as the test.
        gt::onDialog(cls, [&, work](gui::Dialog& d) {
            ++shown_;
            // The cast to a reference throws if the dialog shown under this class name is not a
            // rows dialog, so work never gets a wrong object.
            work(dynamic_cast<OXROWSDIALOG&>(d));
        });
        sim_->writeRequest(status, params);
        call(service);
        return sim_->readAnswer();
    }
    static std::string text(gui::Dialog& d, const std::string& name) { return d.control(name)->caption(); }
    static bool enabled(gui::Dialog& d, const std::string& name) { return d.control(name)->isEnabled(); }
    static bool isChecked(gui::Dialog& d, const std::string& name) { return d.get<gui::Button>(name).isChecked(); }
    static void set(gui::Dialog& d, const std::string& name, const std::string& value) {
        d.get<gui::Edit>(name).setText(value);
    }
    // A press toggles the box, so it is pressed only when its state differs. Pressing also lets
    // the dialog react, for example by enabling the field that belongs to the box.
    static void check(gui::Dialog& d, const std::string& name, bool on) {
        if (isChecked(d, name) != on) d.press(name);
    }
    // The layer choice of a group with two layers answers with its first.
    void pickFirstLayer(bool confirm = true) {
        gt::onDialog("OXSLPICKLAYERDIALOG", [confirm](gui::Dialog& d) {
            d.get<gui::ListBox>("LBLAYER").setCurrentItemNo(1);
            d.press(confirm ? "PBOK" : "PBCANCEL");
        });
    }
    std::string cell(const std::string& name) const { return (dir_ / "data/SYMLIBS/002" / name).string(); }
    void savePng(gui::Dialog& d, const std::string& name) {
        const stdfs::path png = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
        stdfs::create_directories(png);
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), (png / (name + ".png")).string()));
    }

    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
    FakeSettings settings_;
    int shown_ = 0;
};

// ---- rows

TEST_F(Placement, FirstOpeningOfTheRowsDialogAndItsHandOver) {
    library();
    drawing();
    // The group of this symbol has two layers, so PBOK asks for one before it hands over. The
    // handler has to be registered before the dialog opens.
    pickFirstLayer();
    const auto a = open(722, {"00201010001"}, [&](OXROWSDIALOG& d) {
        EXPECT_EQ(d.caption(), "Symbole in Reihe / zentriert");
        EXPECT_EQ(text(d, "SLEANZAHL"), "0");
        EXPECT_FALSE(enabled(d, "SLEANZAHL"));
        EXPECT_FALSE(enabled(d, "FTANZAHL"));
        EXPECT_TRUE(isChecked(d, "CBMAX"));
        EXPECT_EQ(text(d, "SLEGAP"), "0");
        EXPECT_FALSE(enabled(d, "SLEGAP"));
        EXPECT_TRUE(isChecked(d, "CBNOGAP"));
        EXPECT_EQ(text(d, "SLEHEIGHT"), "0.0");
        EXPECT_TRUE(isChecked(d, "RBANGLE0"));
        EXPECT_EQ(text(d, "SLEDESCR"), "Deckenleuchte");
        EXPECT_EQ(text(d, "ERRMSG"), "");
        savePng(d, "oxReiheWIN");
        d.press("PBOK");
    });
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(a.status, "TERMINATE");
    // The first six values are the dialog's own, among them the CBMAX flag at 1, the count at 2,
    // the gap at 4 and the height at 5. The symbol's insertion data follows from 6 on: the layer
    // picked is at 8, its colour at 9 and the symbol number at 12. The tests below use these
    // positions.
    EXPECT_EQ(a.parameters, (List{"0",
                                  "1",
                                  "0",
                                  "1",
                                  "0",
                                  "0.0",
                                  cell("LAMP1"),
                                  "1",
                                  "E-LICHT-SYM",
                                  "2",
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
                                  ""}));
    // PBOK stores the input for the next opening under OXREIHE_. The row by length uses
    // OXREIHELAENGE_, so the two dialogs do not share their values.
    EXPECT_EQ(settings_.defaults["OXREIHE_SYM"].textOr(), "00201010001");
    EXPECT_EQ(settings_.defaults["OXREIHE_MAX"].textOr(), "1");
}

TEST_F(Placement, RowsInputChecks) {
    library();
    drawing();
    struct Case {
        std::string count, gap, height;  // empty count/gap: box left checked
        std::string message;             // empty: handed over
        const char* focus;
    } cases[] = {
        {"0", "", "0.0", "Ungültiger Wert für Anzahl (1-300).", "SLEANZAHL"},
        {"301", "", "0.0", "Ungültiger Wert für Anzahl (1-300).", "SLEANZAHL"},
        {"300", "", "0.0", "", nullptr},
        {"", "0", "0.0", "Ungültiger Wert für Unterbruch (0.01 - 99.99).", "SLEGAP"},
        {"", "0.01", "0.0", "", nullptr},
        {"", "99.99", "0.0", "", nullptr},
        {"", "", "100", "Ungültiger Wert für Höhe (-99.999 - 99.999).", "SLEHEIGHT"},
        {"", "", "", "", nullptr},
    };
    for (const auto& c : cases) {
        // A hand-over stores what was entered. Without the clearing, the case with 300 would leave
        // CBMAX off for the next case, which counts on finding it checked.
        settings_.defaults.clear();
        bool stayed = false;
        // No layer choice is prepared here: this symbol gets its layer E-LICHT-SYM without a
        // question.
        const auto a = open(722, {"00201020001"}, [&](OXROWSDIALOG& d) {
            // The box goes off first, since it is what keeps the count field disabled. The gap
            // below works in the same way with CBNOGAP.
            if (!c.count.empty()) {
                check(d, "CBMAX", false);
                set(d, "SLEANZAHL", c.count);
            }
            if (!c.gap.empty()) {
                check(d, "CBNOGAP", false);
                set(d, "SLEGAP", c.gap);
            }
            set(d, "SLEHEIGHT", c.height);
            d.show();
            d.press("PBOK");
            // After a hand-over the dialog has ended, so there is nothing left to check or to
            // cancel in it.
            if (c.message.empty()) return;
            // Taken before PBCANCEL, which ends the dialog in any case, and looked at after the
            // call. It stays false also when the handler was not run at all.
            stayed = !d.isEnded();
            EXPECT_EQ(text(d, "ERRMSG"), c.message);
            EXPECT_EQ(d.window()->focusWidget(), d.control(c.focus)->widget()) << c.message;
            d.press("PBCANCEL");
        });
        if (!c.message.empty()) {
            EXPECT_TRUE(stayed) << c.message;
            EXPECT_EQ(a.status, "CANCEL");
            continue;
        }
        ASSERT_EQ(a.status, "TERMINATE") << c.count << c.gap << c.height;
        ASSERT_GE(a.parameters.size(), 9u);
        // An empty count means CBMAX was left checked: flag 1 and count 0 are sent. With 300
        // entered, flag 0 and count 300 are sent. The gap shows the same way, as 0 while its box
        // is checked.
        EXPECT_EQ(a.parameters[1], c.count.empty() ? "1" : "0");
        EXPECT_EQ(a.parameters[2], c.count.empty() ? "0" : c.count);
        EXPECT_EQ(a.parameters[4], c.gap.empty() ? "0" : c.gap);
        EXPECT_EQ(a.parameters[5], c.height);  // an empty height is sent empty
        EXPECT_EQ(a.parameters[8], "E-LICHT-SYM");
    }
}

// 90 and 180 press their own buttons. 45 is none of the four angles and ends at RBANGLE270, the
// button for the rest, so a stored value that makes no sense still leaves one button pressed.
TEST_F(Placement, StoredAngleOutsideTheFourPressesTwoSeventy) {
    library();
    drawing();
    for (const auto& [stored, button] : std::vector<std::pair<std::string, std::string>>{
             {"90", "RBANGLE90"}, {"180", "RBANGLE180"}, {"45", "RBANGLE270"}}) {
        settings_.defaults["OXREIHE_ANGLE"] = Value(stored);
        // button and stored are structured bindings. The init captures copy them, which works also
        // where the language does not let a lambda capture a binding directly.
        open(722, {"00201020001"}, [&, button = button, stored = stored](OXROWSDIALOG& d) {
            EXPECT_TRUE(isChecked(d, button)) << stored;
            d.press("PBCANCEL");
        });
    }
}

// Picking a height takes two calls of the service. PBHEIGHT ends the dialog with the job
// PICK_HEIGHT after storing all input; the second call comes with the picked height and has to
// show the rest as it was left. A height that is not valid is refused before the job is sent.
TEST_F(Placement, PickHeightAndTheRecall) {
    library();
    drawing();
    auto a = open(722, {"00201020001"}, [&](OXROWSDIALOG& d) {
        set(d, "SLEHEIGHT", "abc");
        d.press("PBHEIGHT");
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(text(d, "ERRMSG"), "Ungültiger Wert für Höhe (-99.999 - 99.999).");
        set(d, "SLEHEIGHT", "1.2");
        check(d, "CBMAX", false);
        set(d, "SLEANZAHL", "7");
        check(d, "CBNOGAP", false);
        set(d, "SLEGAP", "0.5");
        // setChecked sets the state directly, not by a click, so the test itself also releases
        // RBANGLE0, the button that is checked on opening.
        d.get<gui::Button>("RBANGLE180").setChecked(true);
        d.get<gui::Button>("RBANGLE0").setChecked(false);
        d.press("PBHEIGHT");
    });
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, List{"PICK_HEIGHT"});
    // The CAD side opens the service again with the picked height.
    a = open(
        722, {"00201020001", "", "2.75"},
        [&](OXROWSDIALOG& d) {
            // The third parameter wins over the stored height 1.2. Count, gap and angle have no
            // parameter here and come from what PBHEIGHT stored.
            EXPECT_EQ(text(d, "SLEHEIGHT"), "2.75");
            EXPECT_EQ(text(d, "SLEANZAHL"), "7");
            EXPECT_FALSE(isChecked(d, "CBMAX"));
            EXPECT_TRUE(enabled(d, "SLEANZAHL"));
            EXPECT_EQ(text(d, "SLEGAP"), "0.5");
            EXPECT_FALSE(isChecked(d, "CBNOGAP"));
            EXPECT_TRUE(isChecked(d, "RBANGLE180"));
            d.press("PBCANCEL");
        },
        "CALL_AGAIN");
    EXPECT_EQ(a.status, "CANCEL");
    // A recall without the height keeps the stored one.
    open(
        722, {"00201020001"},
        [&](OXROWSDIALOG& d) {
            // 1.2 is the height stored by PBHEIGHT. The recall in between showed 2.75 but was
            // cancelled, so it has not replaced the stored value.
            EXPECT_EQ(text(d, "SLEHEIGHT"), "1.2");
            d.press("PBCANCEL");
        },
        "CALL_AGAIN");
}

// Goes through the sources of the layer in order of rank: the fourth and fifth parameter first,
// then the layer of the symbol chooser, then the layers of the symbol's group. The chooser's
// symbol is taken over even when its layer is beaten.
TEST_F(Placement, LayersOfTheHandOver) {
    library();
    drawing();
    // What the chooser returns: status 0 with a symbol and its layer. Further down it is replaced
    // by status 2 without results, the cancelled chooser.
    app::DialogOutcome chooser{
        0, {{"_XCOZ", Value("00201010001")}, {"CLAYER", Value("CHOSEN")}, {"CLAYERCOLOR", Value("5")}}};
    int chosen = 0;
    // chooser and chosen are held by reference, so a later change of chooser acts on the next
    // press of PBSYM without registering again.
    app::registerLaterDialog("OXSLPICKDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        ++chosen;
        EXPECT_EQ(args.size(), 3u);
        EXPECT_EQ(args[1].textOr(), "004");
        return chooser;
    });
    // Five parameters: PAR4 and PAR5 beat the chooser's layer.
    auto a = open(722, {"00201020001", "", "", "PARLAYER", "3"}, [&](OXROWSDIALOG& d) {
        d.press("PBSYM");
        // The description is already that of the chosen symbol 00201010001, before anything is
        // handed over; the dialog was opened with 00201020001.
        EXPECT_EQ(text(d, "SLEDESCR"), "Deckenleuchte");
        d.press("PBOK");
    });
    ASSERT_EQ(a.status, "TERMINATE");
    EXPECT_EQ(a.parameters[8], "PARLAYER");
    EXPECT_EQ(a.parameters[9], "3");
    EXPECT_EQ(a.parameters[12], "00201010001");
    // Without them the chooser's layer holds; no layer choice is asked.
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog&) { ADD_FAILURE() << "layer choice"; });
    a = open(722, {"00201020001"}, [&](OXROWSDIALOG& d) {
        d.press("PBSYM");
        d.press("PBOK");
    });
    EXPECT_EQ(a.parameters[8], "CHOSEN");
    EXPECT_EQ(a.parameters[9], "5");
    // A cancelled chooser keeps the symbol.
    chooser = {2, {}};
    a = open(722, {"00201020001"}, [&](OXROWSDIALOG& d) {
        d.press("PBSYM");
        EXPECT_EQ(text(d, "SLEDESCR"), "Ohne Tag");
        d.press("PBOK");
    });
    // One chooser for each of the three openings in which PBSYM was pressed, the cancelled one
    // included.
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(a.parameters[12], "00201020001");
    // A cancelled layer choice keeps the dialog open.
    pickFirstLayer(false);
    a = open(722, {"00201010001"}, [&](OXROWSDIALOG& d) {
        d.press("PBOK");
        EXPECT_FALSE(d.isEnded());
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    // A group without layers hands over an empty layer.
    a = open(722, {"00201030001"}, [&](OXROWSDIALOG& d) { d.press("PBOK"); });
    // The symbol was added by library() to the group without layers. The missing layer does not
    // stop the hand-over; its place in the list stays, with an empty text.
    ASSERT_EQ(a.status, "TERMINATE");
    EXPECT_EQ(a.parameters[8], "");
}

// The preview sends the same kind of list as PBOK but as a JOB, with layer and colour replaced at
// 8 and 9. PBOK on this symbol gives E-LICHT-SYM, the preview E-LICHT-2. The colour is handed on
// as it is stored, even when it is no number, as "abc" shows.
TEST_F(Placement, PreviewOnItsSystemLayer) {
    library();
    drawing();
    auto a = open(722, {"00201020001"}, [&](OXROWSDIALOG& d) { d.press("PBPREVIEW"); });
    ASSERT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters[8], "E-LICHT-2");
    EXPECT_EQ(a.parameters[9], "abc");
}

TEST_F(Placement, MissingPreviewLayerKeepsTheDialogOpen) {
    library(false);
    drawing();
    // The message about the missing layer waits for an answer, so it has to be queued before the
    // preview is pressed.
    gt::queueAnswer(gui::IDOK);
    const auto a = open(722, {"00201020001"}, [&](OXROWSDIALOG& d) {
        d.press("PBPREVIEW");
        EXPECT_FALSE(d.isEnded());
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "tamoCAD-Layer nicht konfiguriert: E__VORANSICHT");
}

// Without a size there is no insertion data. PBOK then sets CANCEL as the status to send but does
// not close the dialog, so the user can try again. The empty parameter list shows that no partly
// filled data was left behind.
TEST_F(Placement, EmptyInsertionDataAnswersCancelAndStaysOpen) {
    library();
    drawing();
    // A symbol sized by the user: its size dialog cancelled.
    gt::onDialog("OXSLDIMDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    // This symbol comes from the group with two layers, so both the layer choice and the size
    // dialog need a handler.
    pickFirstLayer();
    const auto a = open(722, {"00201010002"}, [&](OXROWSDIALOG& d) {
        d.press("PBOK");
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(d.statusToSend(), "CANCEL");
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
}

// The subtype is stored for each symbol under its own number. 001001 is found and adds its short
// text AB after a bar; an empty type and the unknown 009009 leave the plain description, without
// the bar.
TEST_F(Placement, DescriptionShowsTheTypeShortTextOnlyWhenThereIsOne) {
    library();
    drawing();
    for (const auto& [type, shown] : std::vector<std::pair<std::string, std::string>>{
             {"001001", "Deckenleuchte | AB"}, {"", "Deckenleuchte"}, {"009009", "Deckenleuchte"}}) {
        settings_.defaults["SYMPOS_SUBTYPE_00201010001"] = Value(type);
        open(722, {"00201010001"}, [&, shown = shown, type = type](OXROWSDIALOG& d) {
            EXPECT_EQ(text(d, "SLEDESCR"), shown) << type;
            d.press("PBCANCEL");
        });
    }
    // Without PAR1 or with an unknown symbol: no symbol, nothing to hand over.
    for (const List& params : {List{}, List{"00209990001"}}) {
        open(722, params, [&](OXROWSDIALOG& d) {
            EXPECT_EQ(text(d, "SLEDESCR"), "");
            // With no symbol there is nothing to insert, so both ways of handing over are locked
            // and PBCANCEL is the way out.
            EXPECT_FALSE(enabled(d, "PBOK"));
            EXPECT_FALSE(enabled(d, "PBPREVIEW"));
            d.press("PBCANCEL");
        });
    }
}

// ---- rows by length

TEST_F(Placement, RowsByLength) {
    library();
    drawing();
    // The length is checked only while CBLAENGE is on: 0 is refused then, but accepted and sent in
    // the last case, where the box is off. 9999.99 is the largest length that passes.
    struct Case {
        bool lengthOn;
        std::string length, message;
    } cases[] = {
        {true, "0", "Ungültiger Wert(0.01,9999.99)"},
        {true, "10000", "Ungültiger Wert(0.01,9999.99)"},
        {true, "9999.99", ""},
        {false, "0", ""},
    };
    for (const auto& c : cases) {
        const auto a = open(721, {"00201020001"}, [&](OXROWSDIALOG& d) {
            EXPECT_EQ(d.caption(), "Symbole in Reihe / fester Startpunkt");
            // Expected in each case, so the state stored by the case before must not come through;
            // the loop sets it back at its end.
            EXPECT_TRUE(isChecked(d, "CBLAENGE"));
            EXPECT_TRUE(enabled(d, "SLELAENGE"));
            check(d, "CBLAENGE", c.lengthOn);
            EXPECT_EQ(enabled(d, "SLELAENGE"), c.lengthOn);
            set(d, "SLELAENGE", c.length);
            d.show();
            d.press("PBOK");
            if (c.message.empty()) return;
            EXPECT_FALSE(d.isEnded());
            EXPECT_EQ(text(d, "ERRMSG"), c.message);
            EXPECT_EQ(d.window()->focusWidget(), d.control("SLELAENGE")->widget());
            savePng(d, "oxReiheWIN_1");
            d.press("PBCANCEL");
        });
        if (!c.message.empty()) continue;
        ASSERT_EQ(a.status, "TERMINATE") << c.length;
        // Same arrangement as in the centred row, with the length in place of the count: the flag
        // of CBLAENGE at 1, the length at 2, then the values for gap and height.
        EXPECT_EQ(List(a.parameters.begin(), a.parameters.begin() + 6),
                  (List{"0", c.lengthOn ? "1" : "0", c.length, "1", "0", "0.0"}));
        // The next opening starts as this one ended.
        settings_.defaults["OXREIHELAENGE_MAX"] = Value("1");
    }
    // The last case had the box off. Its length 0 was stored all the same, in place of the 9999.99
    // of the case before.
    EXPECT_EQ(settings_.defaults["OXREIHELAENGE_LAENGE"].textOr(), "0");
}

// The size dialog's labels name the unit its sizes are shown in.
TEST_F(Placement, SizeDialogLabelsNameTheEditionsUnit) {
    library();
    drawing();
    for (const bool us : {false, true}) {
        SCOPED_TRACE(us);
        ole_->_XLUS = us;
        std::string labels;
        // Registered anew in each pass, because labels is a new variable each time and the handler
        // writes to it by reference.
        gt::onDialog("OXSLDIMDIALOG", [&](gui::Dialog& d) {
            labels = d.get<gui::Control>("FIXEDTEXT1").caption() + "|" + d.get<gui::Control>("FIXEDTEXT2").caption();
            d.press("PBCANCEL");
        });
        pickFirstLayer();
        // PBOK leads through the layer choice to the size dialog, which is cancelled there. The
        // rows dialog is still open after that and needs its own PBCANCEL.
        open(722, {"00201010002"}, [&](OXROWSDIALOG& d) {
            d.press("PBOK");
            d.press("PBCANCEL");
        });
        EXPECT_EQ(labels, us ? "Laenge [ft:in]:|Breite [ft:in]:" : "Laenge [m]:|Breite [m]:");
    }
    ole_->_XLUS = false;
}

// 4:6 means 4 feet 6 inches, that is 4 + 6/12 = 4.5. The decimal value is what is sent and stored,
// and the next opening turns 4.500000 back into 4:6. Input and display use feet and inches, the
// exchange file and the defaults do not.
TEST_F(Placement, FeetAndInchLengthsUnderTheUsConvention) {
    library();
    drawing();
    ole_->_XLUS = true;
    auto a = open(721, {"00201020001"}, [&](OXROWSDIALOG& d) {
        set(d, "SLELAENGE", "4:6");
        set(d, "SLEHEIGHT", "8:0");
        d.press("PBOK");
    });
    ASSERT_EQ(a.status, "TERMINATE");
    ASSERT_GE(a.parameters.size(), 6u);
    EXPECT_EQ(a.parameters[2], "4.500000");
    EXPECT_EQ(a.parameters[5], "8.000000");
    EXPECT_EQ(settings_.defaults["OXREIHELAENGE_LAENGE"].textOr(), "4.500000");
    open(721, {"00201020001"}, [&](OXROWSDIALOG& d) {
        EXPECT_EQ(text(d, "SLELAENGE"), "4:6");
        EXPECT_EQ(text(d, "SLEHEIGHT"), "8:0");
        d.press("PBCANCEL");
    });
    ole_->_XLUS = false;
}

// ---- the frame

TEST_F(Placement, RefusedWithoutLibraryOrSettingsRecord) {
    // First pass: no library has been set up and no drawing opened. Second pass: the library
    // exists, but the drawing has no settings record. In both the dialog must not appear, and the
    // CAD side must still get an answer.
    for (bool withLibrary : {false, true}) {
        SCOPED_TRACE(withLibrary);
        if (withLibrary) {
            library();
            docs_->RESETSL();
            drawing(false);
        }
        // The drawing database's own message, else the CAD link's.
        gt::queueAnswer(gui::IDOK);
        // Boxes and window calls add up over both passes, so each pass notes where it begins and
        // looks at what came after.
        const std::size_t boxes = gt::shownBoxes().size();
        const std::size_t from = sim_->windowRecord().size();
        const auto a = open(722, {"00201020001"}, [](OXROWSDIALOG& d) { d.press("PBCANCEL"); });
        EXPECT_EQ(shown_, 0);
        ASSERT_EQ(gt::shownBoxes().size(), boxes + 1);
        if (!withLibrary)
            EXPECT_EQ(gt::shownBoxes().back().text,
                      "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.");
        // The CAD side gets its cancel.
        EXPECT_EQ(a.status, "CANCEL");
        EXPECT_TRUE(a.parameters.empty());
        ASSERT_TRUE(sim_->waitForWindowCall("Enable", from));
        const auto& r = sim_->windowRecord();
        // Searched from the end for the last of the two calls. An Enable somewhere in between
        // would not do: the CAD window must be left enabled, or the user could not go on working
        // there.
        const auto last = std::find_if(r.rbegin(), r.rend(),
                                       [](const std::string& s) { return s == "Enable" || s == "Disable"; });
        ASSERT_NE(last, r.rend());
        EXPECT_EQ(*last, "Enable");
    }
}

TEST_F(Placement, RoomHeightSentByTheCadSide) {
    library();
    drawing();
    // Builds the attribute block of a room: the entry with the name Room_Height, followed by the
    // one with the value.
    auto data = [](const std::string& h) { return "[UDA]\r\n3001|Room_Height\r\n3002|" + h + "\r\n[END_UDA]\r\n"; };
    struct Builder : LibraryTest {
        void TestBody() override {}
        using LibraryTest::buildTrees;
    };
    // The CAD side sends the room without the leading 001, so 0101 stands for 0010101, Raum A. The
    // other two rooms carry 0 and x, neither of which counts as a height.
    Builder::buildTrees(project() + "/OXOBS.DBF", {{"00101", "Haus", "", "", ""},
                                                   {"0010101", "Raum A", "", "", data("2.5")},
                                                   {"0010102", "Raum B", "", "", data("0")},
                                                   {"0010103", "Raum C", "", "", data("x")}});
    // The flag selects which parameters are read. Without it the first must be INIT and the second
    // is the room; with it the room is the fourth, and a fifth of 1 switches the height off while
    // 0 does not. A room at the wrong place or one that is not in the table gives an empty text.
    struct Case {
        List params;
        bool radius;
        std::string height;
    } cases[] = {
        {{"INIT", "0101"}, false, "2.5"},
        {{"INIT", " 0102 "}, false, ""},
        {{"INIT", "0103"}, false, ""},
        {{"INIT", "0199"}, false, ""},
        {{"AGAIN", "0101"}, false, ""},
        {{"INIT"}, false, ""},
        {{"", "", "", "0101"}, true, "2.5"},
        {{"", "", "", "0101", "1"}, true, ""},
        {{"", "", "", "0101", "0"}, true, "2.5"},
        {{"", "", "0101"}, true, ""},
    };
    for (const auto& c : cases) {
        sim_->writeRequest("CALL_INITIAL", c.params);
        // Made directly and not through the service, so the request has to be written before each
        // dialog is created.
        OXREIHEDIALOG d(nullptr, true);
        ASSERT_NE(d._XSIRC, -1);
        EXPECT_EQ(d.GETROOMHEIGHT(c.radius), c.height) << ::testing::PrintToString(c.params) << c.radius;
    }
}

// A placement dialog of the frame's CAD form, on the rows layout.
class CadFormDialog : public OXPLACEDIALOG {
public:
    // The order matters: nothing more is set up if the frame cannot be opened, and the start
    // symbol is set before FINISHINIT completes the dialog.
    CadFormDialog() : OXPLACEDIALOG(nullptr, "oxReiheWIN", true, PlacementForm{}) {
        if (!OPENFRAME()) return;
        SETSTARTSYMBOL(PAR(1), false);
        FINISHINIT();
    }
    // Two values take the places 0 and 1 of the results, so the layer, the third value of the
    // insertion data, comes at 4. In the rows dialog with its six values it is at 8.
    std::vector<std::string> CADVALUES() override { return {"v1", "v2"}; }
    // Counts the calls in place of storing anything, so a test can see that saving happens once
    // for each hand-over.
    void SAVESETTINGS(bool, bool) override { ++saved; }
    int saved = 0;
};

// Unlike the rows dialog, this form ends even when the layer choice is cancelled: it sends CANCEL
// with no results. The settings are saved in that case too.
TEST_F(Placement, CadFormHandsOverAndEndsAlsoWithoutLayer) {
    library();
    drawing();
    struct Case {
        std::string symbol;
        bool layerConfirmed, preview;
        std::string status;
        // 0 means that no results are expected. It cannot be a real place, since the values of
        // CADVALUES come first.
        std::size_t layerAt;
        std::string layer;
    } cases[] = {
        {"00201010001", true, false, "TERMINATE", 4, "E-LICHT-SYM"},
        {"00201010001", false, false, "CANCEL", 0, ""},
        {"00201020001", true, true, "JOB", 4, "E-LICHT-2"},
    };
    for (const auto& c : cases) {
        pickFirstLayer(c.layerConfirmed);
        sim_->writeRequest("CALL_INITIAL", {c.symbol});
        CadFormDialog d;
        ASSERT_NE(d._XSIRC, -1);
        c.preview ? d.PBCADPREVIEW() : d.PBCAD();
        EXPECT_TRUE(d.isEnded()) << c.status;
        EXPECT_EQ(d.saved, 1);
        EXPECT_EQ(d.statusToSend(), c.status);
        if (c.layerAt == 0) {
            EXPECT_TRUE(d.resultsToSend().empty());
            continue;
        }
        ASSERT_GT(d.resultsToSend().size(), c.layerAt);
        EXPECT_EQ(d.resultsToSend()[0], "v1");
        EXPECT_EQ(d.resultsToSend()[c.layerAt], c.layer);
    }
}

// Both methods number the buttons from 1 in the order of the list, so RBANGLE180 gives 3. They
// differ when none is checked: GETSYMMODE gives -1, GETROOMMODE gives 4, the same as for the last
// button.
TEST_F(Placement, RadioGroupNumbers) {
    library();
    drawing();
    sim_->writeRequest("CALL_INITIAL", {"00201010001"});
    CadFormDialog d;
    const std::vector<std::string> group{"RBANGLE0", "RBANGLE90", "RBANGLE180", "RBANGLE270"};
    // Opening the dialog checks one of the angles, so all are released first to reach the state
    // with none checked.
    for (const auto& b : group) d.get<gui::Button>(b).setChecked(false);
    EXPECT_EQ(d.GETSYMMODE(group), -1);
    EXPECT_EQ(d.GETROOMMODE(group), 4);
    d.get<gui::Button>("RBANGLE180").setChecked(true);
    EXPECT_EQ(d.GETSYMMODE(group), 3);
    EXPECT_EQ(d.GETROOMMODE(group), 3);
    d.get<gui::Button>("RBANGLE180").setChecked(false);
    d.get<gui::Button>("RBANGLE270").setChecked(true);
    EXPECT_EQ(d.GETSYMMODE(group), 4);
    EXPECT_EQ(d.GETROOMMODE(group), 4);
}

// ---- the standard heights list

class HeightsList : public Placement {
protected:
    // The base comes first, as it creates the project folder the table is written to. No drawing
    // is opened here; a test that wants the ceiling row from the settings record calls drawing()
    // itself.
    void SetUp() override {
        Placement::SetUp();
        heights(project(), {{"001", "0.3", "Steckdose"}, {"002", "1.050", "Schalter"}, {"003", "2.2", "Leuchte"}});
    }
    // The list's rows as shown: number, height, description.
    static std::vector<List> rows(OXHEIGHTDIALOG& d) {
        auto& lv = d.get<app::OXLV>("LVHEIGHT");
        std::vector<List> out;
        // Rows count from 1. The number is trimmed, so the expected lists can give it without
        // padding.
        for (int i = 1; i <= lv.itemCount(); ++i)
            out.push_back(
                {common::trimSpaces(lv.text(i, "OYOBS_OZ")), lv.text(i, "OYOBS_SHORTCUT"), lv.text(i, "OYOBS_DESCR")});
        return out;
    }
    // Gives 0 when no row is selected, which cannot be mistaken for a row.
    static int selected(OXHEIGHTDIALOG& d) { return d.selectedRows().empty() ? 0 : d.selectedRows().front(); }
};

// The caller's height is compared as a number and not as text: 1.05 finds the row with 1.050 and
// 2.20 the one with 2.2. An empty height, one that is not in the list or one that is no number
// selects the first row.
TEST_F(HeightsList, FirstSelectionByTheCallersHeight) {
    drawing();
    struct Case {
        std::string height;
        int row;
    } cases[] = {{"1.05", 2}, {"2.20", 3}, {"", 1}, {"7", 1}, {"abc", 1}};
    for (const auto& c : cases) {
        OXHEIGHTDIALOG d(nullptr, false, c.height);
        EXPECT_EQ(selected(d), c.row) << c.height;
    }
    OXHEIGHTDIALOG d(nullptr, false, "1.05");
    // The three stored rows keep their height text, while the ceiling row made from the drawing's
    // level height 3 is shown with four decimals. It follows the stored rows and has Setup in
    // place of a number.
    EXPECT_EQ(rows(d), (std::vector<List>{{"1", "0.3", "Steckdose"},
                                          {"2", "1.050", "Schalter"},
                                          {"3", "2.2", "Leuchte"},
                                          {"Setup", "3.0000", "Decke"}}));
    d.window()->show();
    savePng(d, "OXHEIGHTWIN");
}

TEST_F(HeightsList, FeetAndInchesUnderTheUsConvention) {
    ole_->_XLUS = true;
    // The table holds decimal feet, so 4.5 is the row shown as 4:6.
    heights(project(), {{"001", "4.0", "Vier"}, {"002", "4.5", "Viereinhalb"}});
    // 4:6 reads as 4 by its plain value: it must not select 4:0.
    OXHEIGHTDIALOG d(nullptr, false, "4:6");
    EXPECT_EQ(rows(d), (std::vector<List>{{"1", "4:0", "Vier"}, {"2", "4:6", "Viereinhalb"}}));
    EXPECT_EQ(selected(d), 2);
    d.press("PBOK");
    EXPECT_EQ(d.endCode(), 0);
    // Under this convention the caller gets the height as feet and inches, not the stored 4.5.
    EXPECT_EQ(d._XCHEIGHT, "4:6");
    ole_->_XLUS = false;
}

// The ceiling row shows 2.8500, but choosing it returns 2.85, the text of the settings record. The
// display format must not get into the result.
TEST_F(HeightsList, CeilingRowReturnsTheStoredText) {
    drawing(true, "2.85");
    OXHEIGHTDIALOG d(nullptr, false, "");
    ASSERT_EQ(rows(d).size(), 4u);
    EXPECT_EQ(rows(d)[3], (List{"Setup", "2.8500", "Decke"}));
    d.get<app::OXLV>("LVHEIGHT").setCurrentItemNo(4);
    d.DISPATCHLVS("LVHEIGHT");
    d.press("PBOK");
    EXPECT_EQ(d._XCHEIGHT, "2.85");
}

TEST_F(HeightsList, EmptyListWithoutSettingsOffersNothing) {
    heights(project(), {});
    OXHEIGHTDIALOG d(nullptr, false, "1.05");
    EXPECT_TRUE(rows(d).empty());
    EXPECT_FALSE(d.control("PBOK")->isEnabled());
    // The disabled PBOK does not keep a double click away, so the handler itself has to do nothing
    // when there is no row to take.
    d.LISTVIEWMOUSEBUTTONDOUBLECLICK();
    EXPECT_FALSE(d.isEnded());
    // A project without the table: an empty list as well.
    stdfs::remove(project() + "/OXHEIGHT.DBF");
    OXHEIGHTDIALOG absent(nullptr, false, "");
    EXPECT_TRUE(rows(absent).empty());
}

// The row is the one selected by the caller's height; the double click ends the dialog with it
// just as PBOK would.
TEST_F(HeightsList, DoubleClickTakesTheRow) {
    OXHEIGHTDIALOG d(nullptr, false, "2.2");
    d.LISTVIEWMOUSEBUTTONDOUBLECLICK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d._XCHEIGHT, "2.2");
}

TEST_F(HeightsList, ExplorerItemRules) {
    // A field that lives in memory, so the callbacks can be tested without an explorer window. It
    // keeps its text and remembers whether it was given the focus.
    struct Field : classification::OBDIALOGFIELD {
        std::string value;
        bool focused = false;
        std::string text() const override { return value; }
        void setText(const std::string& t) override { value = t; }
        bool enabled() const override { return true; }
        void enable(bool) override {}
        void setFocus() override { focused = true; }
    };
    struct ItemDialog : classification::OBEDITDIALOG {
        Field descr, shortcut, macro, textLabel, shortcutLabel, macroLabel;
        std::string error;
        int ISTUFIG() const override { return 1; }
        classification::OBDIALOGFIELD& ODCSLEDESCR() override { return descr; }
        classification::OBDIALOGFIELD& ODCSLESHORTCUT() override { return shortcut; }
        classification::OBDIALOGFIELD& ODCSLEMACRO() override { return macro; }
        classification::OBDIALOGFIELD& ODCCBTEXT() override { return textLabel; }
        classification::OBDIALOGFIELD& ODCCBSHORTCUT() override { return shortcutLabel; }
        classification::OBDIALOGFIELD& ODCCBMACRO() override { return macroLabel; }
        void ERRMSG(const std::string& t) override { error = t; }
    };
    OXHEIGHTDIALOG d(nullptr, false, "");
    ItemDialog item;
    // The heights list reuses the general item dialog, whose shortcut field holds the height here;
    // this call gives the field its fitting label.
    EXPECT_TRUE(d.OSYSTEMCALLBACKMODE(item));
    EXPECT_EQ(item.shortcutLabel.value, "Höhe [m]:");
    // The limits are wider than in the rows dialog, 999.999 in place of 99.999 either way. An
    // empty height is refused here, while the rows dialog hands it over.
    for (const auto& [value, ok] : std::vector<std::pair<std::string, bool>>{
             {"1000", false}, {"-1000", false}, {"", false}, {"-999.999", true}, {"999.999", true}, {"2.5", true}}) {
        // A fresh item for each case, so that neither the message nor the focus of the one before
        // can decide the result.
        item = ItemDialog{};
        item.shortcut.value = value;
        EXPECT_EQ(d.OSYSTEMCALLBACKCHECK(item), ok) << value;
        EXPECT_EQ(item.error, ok ? "" : "Ungültiger Wert für Höhe (-999.999 - 999.999)") << value;
        EXPECT_EQ(item.shortcut.focused, !ok) << value;
    }
}

TEST_F(HeightsList, CancelledExplorerKeepsTheStoredHeights) {
    OXHEIGHTDIALOG d(nullptr, false, "1.05");
    int opened = 0;
    gt::onDialog("OSYSTEMDIALOG", [&](gui::Dialog& e) {
        ++opened;
        // The explorer finds its items by 002, without the 001 that stands before it in the table.
        // The edit changes its objects in memory, and the cancel must keep it from the list, the
        // result and the file alike; all three are checked below.
        auto& explorer = dynamic_cast<classification::OSYSTEMDIALOG&>(e);
        // An edit in memory, then Cancel.
        explorer.OOBS().SEEKOB("002")->_XCSHORTCUT = "9.99";
        explorer.PBCANCEL();
    });
    d.press("PBSTRUCT");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rows(d)[1], (List{"2", "1.050", "Schalter"}));
    EXPECT_EQ(selected(d), 2);
    d.press("PBOK");
    EXPECT_EQ(d._XCHEIGHT, "1.050");
    EXPECT_EQ(heightsOnDisk(project())[1], (List{"001002", "1.050", "Schalter"}));
}

TEST_F(HeightsList, ExplorerOkShowsItsCurrentItem) {
    OXHEIGHTDIALOG d(nullptr, false, "");
    gt::onDialog("OSYSTEMDIALOG", [&](gui::Dialog& e) {
        auto& explorer = dynamic_cast<classification::OSYSTEMDIALOG&>(e);
        explorer.PBOK();
        // Set after PBOK, so that 003 is the item the heights list finds when the explorer
        // returns, whatever PBOK did to it. The list then selects the row of that item.
        explorer._XOOB = explorer.OOBS().SEEKOB("003");
    });
    d.press("PBSTRUCT");
    EXPECT_EQ(selected(d), 3);
}

// Copying goes by number: 001 and 002 exist and keep their own height and description, 003 to 005
// are added. The result is in the table on disk at once, without PBOK in the heights list. A
// cancelled project choice, end code 2, changes nothing.
TEST_F(HeightsList, CopyFromAnotherProjectAddsTheMissingNumbers) {
    const std::string other = (dir_ / "other").string();
    heights(project(), {{"001", "0.3", "Eigene 1"}, {"002", "1.1", "Eigene 2"}});
    heights(other, {{"001", "9.1", "Fremd 1"},
                    {"002", "9.2", "Fremd 2"},
                    {"003", "0.5", "Fremd 3"},
                    {"004", "0.6", "Fremd 4"},
                    {"005", "0.7", "Fremd 5"}});
    OXHEIGHTDIALOG d(nullptr, false, "");
    gt::onDialog("PROJECTNAVDIALOG", [](gui::Dialog& n) { dynamic_cast<data::PROJECTNAVDIALOG&>(n).ENDDIALOG(2); });
    d.press("PBCOPYPROJECT");
    EXPECT_EQ(rows(d).size(), 2u);
    gt::onDialog("PROJECTNAVDIALOG", [&](gui::Dialog& n) {
        auto& nav = dynamic_cast<data::PROJECTNAVDIALOG&>(n);
        // The path has to be set before the dialog ends, because the copying reads it from the
        // dialog once that has ended with 0.
        nav._XCPATH = other;
        nav.ENDDIALOG(0);
    });
    d.press("PBCOPYPROJECT");
    const std::vector<List> expected{{"001001", "0.3", "Eigene 1"},
                                     {"001002", "1.1", "Eigene 2"},
                                     {"001003", "0.5", "Fremd 3"},
                                     {"001004", "0.6", "Fremd 4"},
                                     {"001005", "0.7", "Fremd 5"}};
    EXPECT_EQ(heightsOnDisk(project()), expected);
    EXPECT_EQ(rows(d).size(), 5u);
}

TEST_F(HeightsList, ThroughTheFramesHeightsButtonAndByName) {
    library();
    drawing();
    gt::onDialog("OXHEIGHTDIALOG", [](gui::Dialog& h) {
        auto& lv = h.get<app::OXLV>("LVHEIGHT");
        // The rows dialog passes its height 0.0, which no row has, so the first row is selected.
        EXPECT_EQ(lv.currentItemNo(), 1);
        lv.setCurrentItemNo(3);
        h.press("PBOK");
    });
    const auto a = open(722, {"00201020001"}, [&](OXROWSDIALOG& d) {
        // Called directly and not by a press, because the return value tells whether a height was
        // taken; the second opening expects false after a cancel.
        EXPECT_TRUE(d.PBLEVEL());
        EXPECT_EQ(text(d, "SLEHEIGHT"), "2.2");
        d.press("PBOK");
    });
    ASSERT_GE(a.parameters.size(), 6u);
    EXPECT_EQ(a.parameters[5], "2.2");
    // Cancelled, the height stays.
    gt::onDialog("OXHEIGHTDIALOG", [](gui::Dialog& h) { h.press("PBCANCEL"); });
    open(722, {"00201020001"}, [&](OXROWSDIALOG& d) {
        EXPECT_FALSE(d.PBLEVEL());
        // 2.2 was stored by the hand-over of the opening before, so the field starts with it and
        // the cancelled list must leave it there.
        EXPECT_EQ(text(d, "SLEHEIGHT"), "2.2");
        d.press("PBCANCEL");
    });
    // Other subsystems open it by name.
    gt::onDialog("OXHEIGHTDIALOG", [](gui::Dialog& h) { h.press("PBOK"); });
    // The caller's height goes in as the one argument and picks the row. The result comes back
    // under the name _XCHEIGHT as the stored text: 1.05 goes in and 1.050 comes out.
    const auto outcome = app::showLaterDialog("OXHEIGHTDIALOG", 0, {Value("1.05")});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, 0);
    EXPECT_EQ(outcome->results.at("_XCHEIGHT").textOr(), "1.050");
}

}  // namespace
}  // namespace tamo::symbols::testing
