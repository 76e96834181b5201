// The two property frames of the CAD side: the object property dialog
// (service 708) with a recording tab, and the single-property dialog
// (service 724) with the route, line and status pages. The CAD side is
// played by cadsim on a private bus.
#include <QDialog>
#include <QImage>
#include <QTabWidget>

#include <filesystem>
#include <fstream>

#include "app/ui/laterdialog.h"
#include "cables/cableproplinks.h"
#include "cables/oxcmlinks.h"
#include "cables/valinks.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "objects/dialogs/oxprop.h"
#include "objects/dialogs/oxproppages.h"
#include "objects/dialogs/oxproppages2.h"
#include "objects/proplinks.h"
#include "results/resultlinks.h"
#include "results/resultproplinks.h"
#include "symbols/symproptabs.h"

#include "classification/obitemdialog.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/resource.h"
#include "platform/profile/profile.h"
#include "testsupport/programcad.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;

namespace {

namespace gt = gui::test;
using OxpropObjects = std::vector<cadsim::ObjectProperties>;
using OxpropList = std::vector<std::string>;

// Values for property 1 of an exchange object, which holds the object type. The lists below use
// number 2 for the CAD handle, 3 for the symbol and 4 for the symbol type, so {1, kOxpropSym}, {2,
// "A1"}, {3, "S1"}, {4, "T1"} is a symbol object S1/T1 with handle A1.
const std::string kOxpropSym(OXI::KOBJECTTYPESYM);
const std::string kOxpropRoute(OXI::KOBJECTTYPETR);

// A fake symbol library that also carries the application items, from which the object property
// dialog takes its title. The library owns the list and applications() lends a raw pointer to it,
// so the pointer is valid only as long as the library lives. It is null until makeLibrary() has
// filled apps.
class OxpropLibrary : public FakeLibrary {
public:
    OYOBS* applications() override { return apps.get(); }
    std::unique_ptr<OYOBS> apps;
};

// What the recording tab was asked, and what it answers.
struct OxpropTabLog {
    // One text per call in the order of arrival, with the current entry where the call has one.
    // The tests compare whole lists, so a call added to the frame or moved within it shows up as a
    // failure.
    OxpropList calls;
    // The return value of SAVEDATA. False makes the frame refuse OK: it stays open and SAVEALL is
    // not reached.
    bool saveAnswer = true;
    OxpropList results;
    std::string edit;  // a property value the tab sets on every entry before OK
};
// Global because the frame creates the tab through a factory and the tests read the log after the
// service call has returned. SetUp resets it, so nothing carries over from one test to the next.
OxpropTabLog g_oxpropLog;

// Names the frame's current entry as symbol/type, for example "S1/T1". The type comes from the
// object in the entry's cargo and stays empty without one; "-" means that no entry is current, as
// on the first SAVEDATA of a new frame.
std::string oxpropEntryName(const OXPROPDIALOG& d) {
    SymbolRecordPtr e = d.OCURRENTSYM();
    return e ? e->_XCOZ + "/" + (e->_XUCARGO ? e->_XUCARGO->GETPROPVALUE(OXI::KPROPTYPE) : "") : "-";
}

// Stands in for the real tab of an application code and logs what the frame asks of it. SetUp
// registers it for each code of propTabCodes(), so the tests of service 708 see the frame's own
// behaviour without the logic of a real page.
class OxpropRecordingTab : public OXPROPTAB {
public:
    explicit OxpropRecordingTab(OXPROPDIALOG& owner) : OXPROPTAB(owner, "OXPROPTESTTABWIN") {}
    // The log takes the entry that is current at the moment of the call. That is how the tests see
    // the order on a row change: from row 1 to row 2 it must read "SAVEDATA S1/T1" and then
    // "DISPLAYDATA S2/T1".
    bool SAVEDATA() override {
        g_oxpropLog.calls.push_back("SAVEDATA " + oxpropEntryName(owner()));
        return g_oxpropLog.saveAnswer;
    }
    void DISPLAYDATA() override { g_oxpropLog.calls.push_back("DISPLAYDATA " + oxpropEntryName(owner())); }
    void BLANKDATA() override { g_oxpropLog.calls.push_back("BLANKDATA"); }
    // Does the storing that a real tab does on OK. The cable link first goes from the symbol
    // entries to the objects they stand for, then the objects go to the drawing database and to
    // the CAD side. With the first step left out, a value set on an entry would not reach its
    // objects.
    bool SAVEALL() override {
        g_oxpropLog.calls.push_back("SAVEALL");
        OXIDATAIPC& data = owner().ODATA();
        data.STORESYMPROPS({OXI::KPROPCMLINK});
        EXPECT_TRUE(data.SAVE2DB());
        EXPECT_TRUE(data.PUTDATA());
        return true;
    }
    // The frame sends these texts as the parameters of its JOB answer; an empty list gives an
    // answer without parameters.
    OxpropList ARESULTS() const override { return g_oxpropLog.results; }
    void CLEANUP() override { g_oxpropLog.calls.push_back("CLEANUP"); }
};

// Registers a small child window for the recording tab from resource text. The name must be the
// one the tab's constructor passes to OXPROPTAB, because the window is looked up by it.
void oxpropTestTabResource() {
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG OXPROPTESTTABWIN 0 0 286 270 \"\" CHILD\n"
                                 "FONT \"MS Sans Serif\" 8\n"
                                 "100 FIXEDTEXT FTTEST \"Seite\" 8 8 100 8\n",
                                 "OXPROPTESTTABWIN.dlg"));
}

// Runs the program against the simulated CAD side with drawing EG01 open. A test writes a request,
// puts a handler on the dialog it expects, calls the service and then looks at the answer, the
// answer file and the drawing database. The members noLibrary, libraryStatus and apps shape the
// library that makeLibrary() builds.
class PropFrames : public testsupport::ProgramCadTest<DocManTest> {
protected:
    // The order matters: the master data must be on disk before readSettings(), and the recording
    // tabs are registered after the install calls, so that they are in place for their codes
    // whatever those calls registered. The drawing is opened last, when the links and tables it
    // may need exist.
    void SetUp() override {
        DocManTest::SetUp();
        oxpropTestTabResource();
        g_oxpropLog = OxpropTabLog{};
        ASSERT_NO_FATAL_FAILURE(startProgram("prop"));
        // The installation's master data: the ordering systems of the transitions.
        sfs::create_directories(dir_ / "METADATA");
        // The definition is written under the plain name and under the name with the release
        // suffix, so both names lead to the same ordering systems.
        for (const std::string& name :
             {std::string("OXI.INI"), "OXI.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())})
            std::ofstream(dir_ / "METADATA" / name, std::ios::binary) << kDefinition;
        readSettings(dir_, dir_);
        ASSERT_TRUE(data::CHECKKXOBS(project() + "/CMLINKS.DBF"));
        ASSERT_NO_FATAL_FAILURE(startCad({.windowKnown = true}));
        installPropertyDialogs();
        symbols::installSymbolPropertyPages();
        cables::installCablePropertyLinks();
        results::installResultPropertyLinks();
        // The lambda reads the fixture's members each time a library is made, not once here. A
        // test that changes noLibrary, libraryStatus or apps therefore calls dm_.RESETSL()
        // afterwards to have the change take effect.
        links_.makeLibrary = [this] { return makeLibrary(); };
        for (const auto& code : propTabCodes())
            registerPropTab(code, [](OXPROPDIALOG& d) { return std::make_unique<OxpropRecordingTab>(d); });
        makeBuildingTable();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    }
    // The tabs, property links and cable links are held outside the fixture and would otherwise
    // reach into the next test. They are taken back while the program still runs; the base fixture
    // goes last.
    void TearDown() override {
        for (const auto& code : propTabCodes()) unregisterPropTab(code);
        resetPropLinks();
        cables::resetValinks();
        stopProgram();
        DocManTest::TearDown();
    }

    // Builds a new library from the fixture's members. Two failures can be played: noLibrary gives
    // no library, and a libraryStatus of -1 gives a library that exists but reports that it could
    // not be opened.
    std::unique_ptr<SymbolLibrary> makeLibrary() {
        if (noLibrary) return nullptr;
        auto lib = std::make_unique<OxpropLibrary>();
        lib->_XSIRC = libraryStatus;
        lib->symbols["S1"] = symbolRecord("S1", "Leuchte");
        lib->symbols["S2"] = symbolRecord("S2", "Schalter");
        // Each symbol gets a group of its own, named "G" plus the symbol: S1 belongs to GS1 and S2
        // to GS2. The tests can thus tell from the group which entry the frame has made current.
        for (const char* oz : {"S1", "S2"}) {
            auto g = std::make_shared<SymbolGroup>();
            g->_XCOZ = std::string("G") + oz;
            lib->groups[oz] = g;
        }
        lib->apps = std::make_unique<OYOBS>("", system(2));
        // The items belong to ordering system 2, so their full code is "002" plus the application
        // code: "023" is stored as "002023". The description becomes the text in the angle
        // brackets of the dialog title.
        for (const auto& [code, descr] : apps)
            lib->apps->_XAOBLIST.push_back(std::make_shared<OYOB>(system(2), "002" + code, descr));
        return lib;
    }

    // Three symbol objects of two symbol/type pairs.
    static OxpropObjects threeSymbols() {
        // A1 and A3 are both S1/T1, A2 is S2/T1. The dialog therefore lists two entries for three
        // objects, and a value set on the first entry ends up in A1 and A3.
        return {{{1, kOxpropSym}, {2, "A1"}, {3, "S1"}, {4, "T1"}},
                {{1, kOxpropSym}, {2, "A2"}, {3, "S2"}, {4, "T1"}},
                {{1, kOxpropSym}, {2, "A3"}, {3, "S1"}, {4, "T1"}}};
    }

    // Writes both halves of a request: the parameter with the application code, and the selected
    // objects in OXIDB.IPC. The assertions return only from this helper, so after a failure here
    // the test itself goes on.
    void request708(const std::string& code, const OxpropObjects& objects = threeSymbols()) {
        ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", {code}));
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
    }
    // Blocks until the service has answered or the time limit is reached. Dialogs opened meanwhile
    // are worked by the handlers, so these must be set before the call.
    bool call(int service) { return sim_->serviceAndWait(service, 10000); }
    std::string exchange(const char* name) const { return (dir_ / name).string(); }
    // OXICAD.IPC carries the objects back to the CAD side. A cancelled or refused dialog must not
    // leave one.
    bool answerFileExists() const { return sfs::exists(dir_ / "OXICAD.IPC"); }

    // Records of the drawing database with the property, as handle=value.
    OxpropList stored(int id) {
        // Walks the whole table from the top and moves its record position on the way, so the
        // result follows the order of the records.
        OxpropList out;
        OXIDOC* db = dm_._XODOC;
        for (db->_XODB->goTop(); !db->_XODB->eof(); db->_XODB->skip()) {
            OXIOBJECT o;
            o.READFROMDB(*db);
            // Asks whether the property is there, not whether it has a value. A property stored
            // empty gives "A2=", while an object without it gives no line at all; several tests
            // depend on that difference.
            if (o.SEEKPROP(OXI::CVTAG(id)) != 0)
                out.push_back(o.GETPROPVALUE(OXI::KPROPCADHANDLE) + "=" + o.GETPROPVALUE(id));
        }
        return out;
    }

    // Writes the window as a picture into the build folder for people to look at. The test checks
    // only that the file could be written, not what it shows.
    void savePicture(gui::Dialog& d, const std::string& name) {
        const sfs::path png = sfs::path(TAMO_BINARY_DIR) / "gui-png";
        sfs::create_directories(png);
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), (png / name).string()));
    }

    bool noLibrary = false;
    std::int16_t libraryStatus = 0;
    // The positions count: the refusal cases take out "001" as the first and "021" as the third
    // item by iterator. A new item belongs at the end, and the copy of this list in that test must
    // be kept in step.
    std::vector<std::pair<std::string, std::string>> apps = {
        {"001", "Ausführungsart"}, {"003", "Materialspezifikation"}, {"021", "UV-Bezeichnung"},
        {"022", "EIB-Gerät"},      {"023", "Zeichnungsübergang"},    {"031", "Symbol"}};
};

// ---- service 708 ---------------------------------------------------------------------------------

TEST_F(PropFrames, ObjectPropertiesFollowTheSelectionAndAnswerJob) {
    // Follows one dialog from opening to OK: the order of tab calls on mouse, keyboard and empty
    // selection, the locked buttons, and then what reaches the database and the CAD side.
    request708("023");
    // The expectations sit in a callback that runs only if the dialog opens. Without this flag a
    // dialog that never appeared would leave them unchecked.
    bool seen = false;
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        seen = true;
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        EXPECT_EQ(d.caption(), "Objekt-Eigenschaft <Zeichnungsübergang>");
        EXPECT_EQ(d.TABPROP.pageCount(), 1);
        EXPECT_EQ(d.TABPROP.currentPage(), "PROP");
        EXPECT_EQ(static_cast<QTabWidget*>(d.TABPROP.widget())->tabText(0).toStdString(), "Zeichnungsübergang");
        EXPECT_EQ(d.TABPROP.attachedPage("PROP"), d.tab());
        ASSERT_EQ(d.LVSYM.itemCount(), 2);
        EXPECT_EQ(d.LVSYM.currentItemNo(), 1);
        EXPECT_EQ(oxpropEntryName(d), "S1/T1");
        EXPECT_NE(d.OCMLINKS(), nullptr);
        ASSERT_NE(d.OCURRENTSYMGROUP(), nullptr);
        EXPECT_EQ(d.OCURRENTSYMGROUP()->_XCOZ, "GS1");
        // Opening already goes through the save-then-show sequence. No entry is current yet, hence
        // "SAVEDATA -", and then row 1 is shown.
        EXPECT_EQ(g_oxpropLog.calls, (OxpropList{"SAVEDATA -", "DISPLAYDATA S1/T1"}));
        savePicture(d, "oxPropWIN.png");

        // A click on row 2: the list's own handling first, then the frame.
        g_oxpropLog.calls.clear();
        // Setting the row alone does not make the frame act; the mouse event does. Both are needed
        // to play a click.
        d.LVSYM.setCurrentItemNo(2);
        d.LVSYM.notify(gui::Event::MouseDown);
        EXPECT_EQ(g_oxpropLog.calls, (OxpropList{"SAVEDATA S1/T1", "DISPLAYDATA S2/T1"}));
        EXPECT_EQ(d.OCURRENTSYMGROUP()->_XCOZ, "GS2");

        // The arrow key up, then down again: each move saves before it shows.
        d.LVSYM.setFocus();
        g_oxpropLog.calls.clear();
        // Key 38 is the up arrow and 40 the down arrow. Press and release are both sent as a real
        // key stroke would send them. The test fixes the first save and the entry shown, but
        // leaves open how many calls lie between.
        d.LVSYM.sendKey({gui::KeyEvent::KeyDown, 38});
        d.LVSYM.sendKey({gui::KeyEvent::KeyUp, 38});
        EXPECT_EQ(d.LVSYM.currentItemNo(), 1);
        ASSERT_FALSE(g_oxpropLog.calls.empty());
        EXPECT_EQ(g_oxpropLog.calls.front(), "SAVEDATA S2/T1");
        EXPECT_EQ(g_oxpropLog.calls.back(), "DISPLAYDATA S1/T1");
        g_oxpropLog.calls.clear();
        d.LVSYM.sendKey({gui::KeyEvent::KeyDown, 40});
        d.LVSYM.sendKey({gui::KeyEvent::KeyUp, 40});
        EXPECT_EQ(d.LVSYM.currentItemNo(), 2);
        ASSERT_FALSE(g_oxpropLog.calls.empty());
        EXPECT_EQ(g_oxpropLog.calls.front(), "SAVEDATA S1/T1");
        const auto shown = std::find_if(g_oxpropLog.calls.begin(), g_oxpropLog.calls.end(),
                                        [](const std::string& c) { return c.rfind("DISPLAYDATA", 0) == 0; });
        ASSERT_NE(shown, g_oxpropLog.calls.end());
        EXPECT_EQ(*shown, "DISPLAYDATA S2/T1");

        // A click that leaves no row blanks the tab.
        g_oxpropLog.calls.clear();
        // The entry that was current is still saved although no row follows it; only then is the
        // tab blanked, so an edit is not lost by clicking beside the rows.
        d.LVSYM.deselectAll();
        d.LVSYM.notify(gui::Event::MouseDown);
        EXPECT_EQ(g_oxpropLog.calls, (OxpropList{"SAVEDATA S2/T1", "BLANKDATA"}));

        // Whatever the tab does, copy and paste stay disabled.
        d.ENABLEOK();
        d.DISABLEOK();
        EXPECT_FALSE(d.get<gui::Button>("PBOK").isEnabled());
        d.ENABLEOK();
        EXPECT_FALSE(d.get<gui::Button>("PBCOPY").isEnabled());
        EXPECT_FALSE(d.get<gui::Button>("PBPASTE").isEnabled());
        EXPECT_EQ(d.get<gui::Button>("PBCOPY").caption(), "&Kopieren");
        EXPECT_EQ(d.get<gui::Button>("PBPASTE").caption(), "&Einfügen");

        // Row 1 is made current again because the empty selection above left none. The OK below is
        // then expected to save S1/T1 first.
        d.LVSYM.setCurrentItemNo(1);
        d.LVSYM.notify(gui::Event::MouseDown);
        EXPECT_EQ(d.ASYMS().size(), 2u);
        // Sets the link on both symbol entries at once, not on the current one alone. That is why
        // all three objects carry 00401 in the database afterwards.
        EXPECT_TRUE(d.SETPROPGLOBAL(OXI::KPROPCMLINK, "00401"));
        // Emptied so that the list compared after the call holds the OK path alone: save the
        // current entry, store everything, release the tab.
        g_oxpropLog.calls.clear();
        d.press("PBOK");
    });
    ASSERT_TRUE(call(708));
    ASSERT_TRUE(seen);
    EXPECT_EQ(g_oxpropLog.calls, (OxpropList{"SAVEDATA S1/T1", "SAVEALL", "CLEANUP"}));
    const auto a = sim_->readAnswer();
    EXPECT_EQ(a.status, "JOB");
    EXPECT_TRUE(a.parameters.empty());
    EXPECT_EQ(stored(OXI::KPROPCMLINK), (OxpropList{"A1=00401", "A2=00401", "A3=00401"}));
    // The CAD window is locked while the dialog is open and must be usable again when the service
    // has answered.
    EXPECT_TRUE(sim_->window().enabled());
}

TEST_F(PropFrames, ResultsOfTheTypeTabAndARefusedSaveKeepTheDialogOpen) {
    request708("001");
    g_oxpropLog.results = {"DG", "A1", "Typ"};
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        EXPECT_EQ(dlg.caption(), "Objekt-Eigenschaft <Ausführungsart>");
        // The first OK meets a tab that refuses to save, so the frame must stop before SAVEALL and
        // stay open. The second OK in the same dialog succeeds, which shows that a refusal leaves
        // it usable.
        g_oxpropLog.saveAnswer = false;
        dlg.press("PBOK");
        EXPECT_FALSE(dlg.isEnded());
        EXPECT_EQ(std::count(g_oxpropLog.calls.begin(), g_oxpropLog.calls.end(), "SAVEALL"), 0);
        g_oxpropLog.saveAnswer = true;
        dlg.press("PBOK");
        EXPECT_TRUE(dlg.isEnded());
    });
    ASSERT_TRUE(call(708));
    const auto a = sim_->readAnswer();
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, g_oxpropLog.results);
}

TEST_F(PropFrames, CancelStoresNothing) {
    request708("023");
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        // A value is set on the entries before cancelling. Without it an empty database afterwards
        // would prove nothing.
        d.SETPROPGLOBAL(OXI::KPROPCMLINK, "00401");
        d.press("PBCANCEL");
    });
    ASSERT_TRUE(call(708));
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    EXPECT_EQ(std::count(g_oxpropLog.calls.begin(), g_oxpropLog.calls.end(), "SAVEALL"), 0);
    EXPECT_FALSE(answerFileExists());
    EXPECT_TRUE(stored(OXI::KPROPCMLINK).empty());
}

TEST_F(PropFrames, JobCancelCleansUpTheOpenFrame) {
    request708("023");
    // The frame stays open: the handler leaves its modal state without ending it.
    gt::onDialog("OXPROPDIALOG", [](gui::Dialog& d) { d.leaveModal(); });
    auto open = sim_->service(708);
    // The request cannot finish while the frame is open, so the result of this wait is not looked
    // at; it only gives the frame time to appear. The log is emptied next, so that the calls made
    // on opening don't count.
    open.wait(2000);
    g_oxpropLog.calls.clear();
    auto cancel = sim_->cancelJob();
    ASSERT_TRUE(cancel.wait(10000));
    // The cancelled job releases the tab exactly once and neither saves nor stores.
    EXPECT_EQ(g_oxpropLog.calls, OxpropList{"CLEANUP"});
    EXPECT_EQ(std::count(g_oxpropLog.calls.begin(), g_oxpropLog.calls.end(), "SAVEALL"), 0);
    EXPECT_FALSE(answerFileExists());
}

TEST_F(PropFrames, AnEmptySelectionOpensBlank) {
    // With no objects there is no entry to select. The frame still opens, runs its first save with
    // "-" and blanks the tab instead of showing an entry.
    request708("023", {});
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        EXPECT_EQ(d.LVSYM.itemCount(), 0);
        EXPECT_EQ(g_oxpropLog.calls, (OxpropList{"SAVEDATA -", "BLANKDATA"}));
        d.press("PBCANCEL");
    });
    ASSERT_TRUE(call(708));
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
}

TEST_F(PropFrames, SymbolTextAndSymbolReplacementItems) {
    // "027" needs no item of its own.
    request708("027");
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        EXPECT_EQ(d.caption(), "Objekt-Eigenschaft <Individueller Text>");
        // The library of this fixture has no item "027", so the frame brings its own with the
        // title for individual text instead of refusing the request.
        EXPECT_EQ(d.applicationItem()->_XCOZ, "027");
        d.press("PBCANCEL");
    });
    ASSERT_TRUE(call(708));
    EXPECT_EQ(gt::shownDialogs(), OxpropList{"OXPROPDIALOG"});

    // "031" borrows item "001" under its own title; the item keeps its own.
    request708("031");
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXPROPDIALOG&>(dlg);
        EXPECT_EQ(d.caption(), "Objekt-Eigenschaft <Symbole ersetzen>");
        EXPECT_EQ(static_cast<QTabWidget*>(d.TABPROP.widget())->tabText(0).toStdString(), "Symbole ersetzen");
        // Symbol replacement works on material entries.
        ASSERT_FALSE(d.ASYMS().empty());
        // The request holds symbol objects, yet for "031" the entries carry objects of the
        // material type. With another code the same request keeps its symbol objects.
        EXPECT_EQ(d.ASYMS().front()->_XUCARGO->_XCTYPE, OXI::KOBJECTTYPEMSPEC);
        g_oxpropLog.results = {"R1"};
        d.press("PBOK");
    });
    ASSERT_TRUE(call(708));
    EXPECT_EQ(sim_->readAnswer().parameters, OxpropList{"R1"});
    // The same application item is asked for again under its own code. Had "031" written its title
    // into the item, the caption here would read "Symbole ersetzen".
    request708("001");
    gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
        EXPECT_EQ(dlg.caption(), "Objekt-Eigenschaft <Ausführungsart>");
        dlg.press("PBCANCEL");
    });
    ASSERT_TRUE(call(708));
}

// A refused frame shows no window; the box says why, and the CAD side is
// answered with a cancel instead of waiting on its own request.
TEST_F(PropFrames, RefusalsSayWhyAndAnswerTheCadSide) {
    struct Case {
        const char* what;
        std::string code;
        std::function<void()> arrange;
        const char* why;
    };
    const char* const kNoLibrary = "Die Symbolbibliothek kann nicht geöffnet werden.";
    const char* const kNoObjects = "Die Objekte der CAD-Seite können nicht gelesen werden.";
    // Each case breaks one thing and names the one message expected for it. The first two differ
    // inside but look the same to the user: no library at all, and a library that reports status
    // -1.
    const std::vector<Case> cases = {
        {"no symbol library", "023", [this] { noLibrary = true; }, kNoLibrary},
        {"library status", "023", [this] { libraryStatus = -1; }, kNoLibrary},
        {"no application item", "021", [this] { apps.erase(apps.begin() + 2); },
         "Die Symbolbibliothek kennt diese Applikation nicht: \"021\""},
        {"031 without item 001", "031", [this] { apps.erase(apps.begin()); },
         "Die Symbolbibliothek kennt diese Applikation nicht: \"031\""},
        {"022 without product data", "022", [] {}, "Die Produktdaten der Bus-Geräte können nicht geöffnet werden."},
        {"023 without cable links", "023",
         [] {
             // Copies the links in force and replaces only the opening of the list of installation
             // methods. The list it gives exists but reports status -1, which the frame must treat
             // like one that can't be opened.
             cables::VALINKS v = cables::valinks();
             v.openVAS = [](const std::string&, bool) {
                 struct Broken : cables::InstallMethodList {
                     cables::VAPTR GETVA(std::string_view) const override { return nullptr; }
                 };
                 auto b = std::make_shared<Broken>();
                 b->_XSIRC = -1;
                 return cables::VASPTR(b);
             };
             cables::setValinks(v);
         },
         "Die Zeichnungsübergänge des Projekts können nicht geöffnet werden."},
        {"code without tab class", "021", [] { unregisterPropTab("021"); },
         "Für diese Applikation gibt es keine Eigenschaftsseite: \"021\" (UV-Bezeichnung)"},
        {"code of no tab", "024",
         [this] {
             // The item is added to the library, so the request passes the check for a known
             // application and fails only at the search for a tab. The case of "021" before it
             // fails at the same place, but because its tab was taken out.
             apps.push_back({"024", "Präfix"});
         },
         "Für diese Applikation gibt es keine Eigenschaftsseite: \"024\" (Präfix)"},
        {"missing exchange file", "023", [this] { sfs::remove(dir_ / "OXIDB.IPC"); }, kNoObjects},
        {"cut-off exchange file", "023",
         [this] { std::ofstream(dir_ / "OXIDB.IPC", std::ios::binary) << "[OBJECT]\r\n0001|oxISym\r\n"; }, kNoObjects},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the full state, because the one before may have changed the
        // library, the links or the registered tab. The iterators in the cases also count on the
        // complete list of applications.
        noLibrary = false;
        libraryStatus = 0;
        apps = {{"001", "Ausführungsart"}, {"003", "Materialspezifikation"}, {"021", "UV-Bezeichnung"},
                {"022", "EIB-Gerät"},      {"023", "Zeichnungsübergang"},    {"031", "Symbol"}};
        registerPropTab("021", [](OXPROPDIALOG& d) { return std::make_unique<OxpropRecordingTab>(d); });
        cables::resetValinks();
        dm_.RESETSL();
        gt::reset();
        gt::setActive(true);
        request708(c.code);
        // Runs after the request has been written, since two cases delete or overwrite its
        // exchange file. The reset that follows makes the library be built anew with what the case
        // has changed.
        c.arrange();
        dm_.RESETSL();
        // Answers the message box in advance; otherwise the service call would wait for a user.
        gt::queueAnswer(gui::IDOK);
        ASSERT_TRUE(call(708));
        EXPECT_TRUE(gt::shownDialogs().empty());
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text, c.why);
        const auto a = sim_->readAnswer();
        EXPECT_EQ(a.status, "CANCEL");
        EXPECT_TRUE(a.parameters.empty());
        EXPECT_TRUE(sim_->window().enabled());
        EXPECT_FALSE(answerFileExists());
    }
}

TEST_F(PropFrames, ACallerInTheProgramHandsCodeAndObjects) {
    // No exchange file: the passed list is used as it is.
    sfs::remove(dir_ / "OXIDB.IPC");
    // Held as a shared pointer because the dialog works on this very list and not on a copy. What
    // it changes is visible to the caller, which the comparison of the addresses below confirms.
    auto data = std::make_shared<OXIDATAIPC>();
    data->ADDOBJECT(symbol("B1", "S2", "T1")).ADDOBJECT(symbol("B2", "S1", "T1"));
    // The second argument is false here and true in the tests that let the dialog read a request
    // from the exchange files.
    OXPROPDIALOG d(nullptr, false, std::string("023"), data);
    ASSERT_NE(d._XSIRC, -1);
    EXPECT_TRUE(d._XLDBCAD);
    EXPECT_EQ(&d.ODATA(), data.get());
    ASSERT_EQ(d.ASYMS().size(), 2u);
    // B1 with S2 was added first, but S1 leads the entries, so the order is not that of the
    // objects.
    EXPECT_EQ(d.ASYMS()[0]->_XCOZ, "S1");  // entries in list order
    EXPECT_TRUE(d.SETPROPGLOBAL(OXI::KPROPCMLINK, "00402"));
    for (const auto& e : d.ASYMS()) EXPECT_EQ(e->_XUCARGO->GETPROPVALUE(OXI::KPROPCMLINK), "00402");

    // REFRESH follows the selection without asking the tab to save or show.
    g_oxpropLog.calls.clear();
    // Row 2 becomes current without an event, and REFRESH only moves the frame's current entry
    // along. When no row is left, it does call the tab, to blank it.
    d.LVSYM.setCurrentItemNo(2);
    d.REFRESH();
    EXPECT_EQ(oxpropEntryName(d), "S2/T1");
    EXPECT_TRUE(g_oxpropLog.calls.empty());
    d.LVSYM.deselectAll();
    d.REFRESH();
    EXPECT_EQ(g_oxpropLog.calls, OxpropList{"BLANKDATA"});
}

// ---- service 724 ---------------------------------------------------------------------------------

OxpropObjects oxpropTwoRoutes() {
    // The two routes start with different names. The page can show only one, that of the first,
    // and after OK both must have the same name.
    return {{{1, kOxpropRoute}, {2, "R1"}, {100, "Trasse A"}, {102, "1"}},
            {{1, kOxpropRoute}, {2, "R2"}, {100, "Trasse B"}, {102, "1"}}};
}

TEST_F(PropFrames, RouteNameOnEveryRoute) {
    // The property number arrives as text, and leading zeros don't matter: "100" and "0100" must
    // open the same page.
    for (const std::string id : {"100", "0100"}) {
        SCOPED_TRACE(id);
        // Takes away the answer file of the pass before, so that the check below can't read an old
        // one.
        sfs::remove(dir_ / "OXICAD.IPC");
        ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", {"Trassen-Name", id}));
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", oxpropTwoRoutes()));
        gt::onDialog("OXPROPGLOBALDIALOG", [&](gui::Dialog& dlg) {
            auto& d = dynamic_cast<OXPROPGLOBALDIALOG&>(dlg);
            EXPECT_EQ(d.TABPROP.pageCount(), 1);
            EXPECT_EQ(d.TABPROP.pageName(1), "PROP");
            EXPECT_EQ(static_cast<QTabWidget*>(d.TABPROP.widget())->tabText(0).toStdString(), "Trassen-Name");
            // The title is parameter 1 as received, not translated.
            auto* page = d.page();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->className(), "OXPROPGLOBALTABTRNAMEDIALOG");
            auto& sle = page->get<gui::Edit>("SLETRNAME");
            EXPECT_EQ(sle.text(), "Trasse A");
            // Blanks on both sides show how the input is trimmed: trailing ones go, leading ones
            // stay, so "  K1  " is stored as "  K1".
            sle.setText("  K1  ");
            if (id == "100") savePicture(d, "oxPropGlobalWIN.png");
            d.press("PBOK");
        });
        ASSERT_TRUE(call(724));
        const auto a = sim_->readAnswer();
        EXPECT_EQ(a.status, "JOB");
        EXPECT_TRUE(a.parameters.empty());
        EXPECT_EQ(stored(OXI::KPROPTRNAME), (OxpropList{"R1=  K1", "R2=  K1"}));
        auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
        ASSERT_TRUE(written.has_value());
        ASSERT_EQ(written->size(), 2u);
        for (const auto& o : *written)
            EXPECT_NE(std::find(o.begin(), o.end(), std::pair<int, std::string>{100, "  K1"}), o.end());
    }
    // "Löschen" and OK: an empty name on both, the answer file as kept.
    ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", {"Trassen-Name", "100"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", oxpropTwoRoutes()));
    gt::onDialog("OXPROPGLOBALDIALOG", [&](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXPROPGLOBALDIALOG&>(dlg);
        d.page()->press("PBDEL");
        EXPECT_EQ(d.page()->get<gui::Edit>("SLETRNAME").text(), "");
        d.press("PBOK");
    });
    ASSERT_TRUE(call(724));
    EXPECT_EQ(sim_->readAnswer().status, "JOB");
    // Deleting stores an empty name and keeps the property. Were it removed, the two objects would
    // not appear in this list.
    EXPECT_EQ(stored(OXI::KPROPTRNAME), (OxpropList{"R1=", "R2="}));
    // The answer file is compared byte for byte with the kept one, so order, separators and line
    // ends count too. The check for an empty text catches a fixture that can't be read, which
    // might otherwise equal an empty answer.
    const std::string want = tamo::testsupport::readAll(sfs::path(TAMO_FIXTURES_DIR) / "OXICAD_ROUTENAME.IPC");
    const std::string got = tamo::testsupport::readAll(dir_ / "OXICAD.IPC");
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(got, want);
}

TEST_F(PropFrames, SinglePropertyRefusals) {
    struct Case {
        const char* what;
        OxpropList parameters;
        OxpropObjects objects;
    } cases[] = {
        {"no page for 999", {"T", "999"}, oxpropTwoRoutes()},
        {"no digits", {"T", "abc"}, oxpropTwoRoutes()},
        {"one parameter", {"T"}, oxpropTwoRoutes()},
        {"no objects", {"T", "100"}, {}},
        {"a listed ID whose page is not registered", {"T", "393"}, oxpropTwoRoutes()},
    };
    // Needed only by the last case, where the number is known but its page is gone. The other
    // cases fail at the number, the count of parameters or the objects.
    unregisterPropPage(OXI::KPROPRADIUS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gt::reset();
        gt::setActive(true);
        ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", c.parameters));
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", c.objects));
        ASSERT_TRUE(call(724));
        EXPECT_TRUE(gt::shownDialogs().empty());
        const auto a = sim_->readAnswer();
        // Unlike service 708, a refused request of service 724 is left as it was: the status is
        // still CALL_INITIAL, the parameters are unchanged, and no dialog appears.
        EXPECT_EQ(a.status, "CALL_INITIAL");
        EXPECT_EQ(a.parameters, c.parameters);
        EXPECT_TRUE(sim_->window().enabled());
    }
    EXPECT_FALSE(answerFileExists());
    EXPECT_TRUE(stored(OXI::KPROPTRNAME).empty());
}

// ---- the pages, one OK each ----------------------------------------------------------------------

class PropPages : public PropFrames {
protected:
    // Builds the single-property dialog for one property on the objects.
    std::unique_ptr<OXPROPGLOBALDIALOG> open(int id, const OxpropObjects& objects) {
        // Writes the request and builds the dialog directly, without the service, so a test can
        // press OK and still look at the dialog afterwards. These are expectations and not
        // assertions because the function returns a value; callers use page() at once and rely on
        // it being there.
        EXPECT_TRUE(sim_->writeRequest("CALL_INITIAL", {"Seite", std::to_string(id)}));
        EXPECT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
        auto d = std::make_unique<OXPROPGLOBALDIALOG>(nullptr, true);
        EXPECT_NE(d->_XSIRC, -1);
        EXPECT_NE(d->page(), nullptr);
        return d;
    }
    // The values of the property in the answer file, per object.
    static OxpropList answered(int id) {
        OxpropList out;
        auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
        if (!written) return out;
        for (const auto& o : *written) {
            std::string v = "<none>";
            for (const auto& [tag, value] : o)
                if (tag == id) v = value;
            out.push_back(v);
        }
        return out;
    }
    static OxpropObjects symbolWith(int id, const std::string& value) {
        cadsim::ObjectProperties o = {{1, kOxpropSym}, {2, "A1"}, {3, "S1"}};
        if (value != "<none>") o.push_back({id, value});
        return {o, {{1, kOxpropSym}, {2, "A2"}, {3, "S1"}, {id, "9"}}};
    }
};

TEST_F(PropPages, SubLineInput) {
    struct Case {
        // Accepted input is trimmed and written back as a plain number from 0 to 10: "07" becomes
        // "7", " 10 " becomes "10" and an empty field "0". Input beyond the range, with a sign, a
        // letter or a blank inside is refused.
        const char* typed;
        const char* stored;  // nullptr: refused
    } cases[] = {{"07", "7"},     {"", "0"},      {" 10 ", "10"},   {"0", "0"},    {"11", nullptr},
                 {"-3", nullptr}, {"A", nullptr}, {"1 0", nullptr}, {"-", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The refused cases check that no answer file exists, so one left by an accepted case must
        // go first.
        sfs::remove(dir_ / "OXICAD.IPC");
        auto d = open(OXI::KPROPOXCMSUBLINE, symbolWith(OXI::KPROPOXCMSUBLINE, "3"));
        auto& sle = d->page()->get<gui::Edit>("SLESUBLINE");
        EXPECT_EQ(sle.text(), "3");
        sle.setText(c.typed);
        d->PBOK();
        if (c.stored) {
            EXPECT_TRUE(d->isEnded());
            EXPECT_EQ(d->statusToSend(), "JOB");
            EXPECT_EQ(answered(OXI::KPROPOXCMSUBLINE), (OxpropList{c.stored, c.stored}));
            continue;
        }
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(d->get<gui::FixedText>("ERRMSG").caption(), "Ungültiger Wert für Sub-Linien-Index (0-10).");
        savePicture(*d, "OXPROPGLOBALTABSUBLINEWIN.png");
        EXPECT_TRUE(d->get<gui::FixedText>("ERRMSG").isVisible());
        EXPECT_FALSE(answerFileExists());
        // Corrected, the second OK stores and answers.
        sle.setText("5");
        d->PBOK();
        EXPECT_TRUE(d->isEnded());
        EXPECT_EQ(d->statusToSend(), "JOB");
        EXPECT_EQ(answered(OXI::KPROPOXCMSUBLINE), (OxpropList{"5", "5"}));
    }
}

TEST_F(PropPages, ExternalReferenceKeepsLeadingBlanks) {
    auto d = open(OXI::KPROPCMEXTREF, symbolWith(OXI::KPROPCMEXTREF, "X-1"));
    auto& sle = d->page()->get<gui::Edit>("SLEEXTREF");
    EXPECT_EQ(sle.text(), "X-1");
    // Only the blanks at the end are dropped: " V 2  " is stored as " V 2" in both objects,
    // although the second held "9".
    sle.setText(" V 2  ");
    d->PBOK();
    EXPECT_EQ(answered(OXI::KPROPCMEXTREF), (OxpropList{" V 2", " V 2"}));
}

class OxpropMethods : public cables::InstallMethodList {
public:
    // Finds a method by its exact code and gives null for an unknown one, such as the "E9" used
    // below.
    cables::VAPTR GETVA(std::string_view code) const override {
        for (const auto& m : all)
            if (m->_XCCODE == code) return m;
        return nullptr;
    }
    std::vector<cables::VAPTR> methods() const override { return all; }
    // The order gives the rows of the list boxes. Row 1 is "<ohne Verlegungsart>", so E1 stands in
    // row 2 and E2 in row 3.
    std::vector<cables::VAPTR> all = {
        std::make_shared<cables::InstallMethod>(cables::InstallMethod{"E1", "Unterputz"}),
        std::make_shared<cables::InstallMethod>(cables::InstallMethod{"E2", "Kabelkanal"})};
};

TEST_F(PropPages, InstallationMethods) {
    // Starts from a copy so that the other links stay as they are. The fixture's TearDown puts the
    // original ones back.
    cables::VALINKS v = cables::valinks();
    v.openVAS = [](const std::string&, bool) { return cables::VASPTR(std::make_shared<OxpropMethods>()); };
    cables::setValinks(v);
    struct Case {
        const char* va;
        const char* vav;
        // The rows expected to be selected. "E2" gives row 3, and " E1 " gives row 2 because its
        // blanks don't count. The unknown "E9" and an empty value both fall back to row 1, the
        // entry without a method.
        int shown1, shown2;
    } cases[] = {{"E2", " E1 ", 3, 2}, {"E9", "", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.va);
        OxpropObjects routes = {{{1, kOxpropRoute}, {2, "R1"}, {101, c.va}, {107, c.vav}},
                                {{1, kOxpropRoute}, {2, "R2"}, {101, "E1"}}};
        auto d = open(OXI::KPROPVA, routes);
        auto& lb1 = d->page()->get<gui::ListBox>("LBVA");
        auto& lb2 = d->page()->get<gui::ListBox>("LBVA2");
        ASSERT_EQ(lb1.itemCount(), 3);
        EXPECT_EQ(lb1.itemText(1), "<ohne Verlegungsart>");
        EXPECT_EQ(lb1.itemValue(1), "");
        EXPECT_EQ(lb1.itemText(3), "Kabelkanal");
        EXPECT_EQ(lb1.currentItemNo(), c.shown1);
        savePicture(*d, "OXPROPGLOBALTABTRVAWIN.png");
        EXPECT_EQ(lb2.currentItemNo(), c.shown2);
        d->PBOK();
        // OK without a choice writes what the page shows to both routes. For "E9" this means that
        // the unknown code is replaced by an empty value, and the E1 of the second route is
        // overwritten as well.
        EXPECT_EQ(answered(OXI::KPROPVA), (OxpropList{lb1.itemValue(c.shown1), lb1.itemValue(c.shown1)}));
        EXPECT_EQ(answered(OXI::KPROPTRVAV), (OxpropList{lb2.itemValue(c.shown2), lb2.itemValue(c.shown2)}));
    }
}

TEST_F(PropPages, ChoicePages) {
    struct Case {
        int id;
        const char* storedBefore;  // "<none>": the first object lacks it
        const char* shown;         // "": no entry
        const char* choose;        // nullptr: leave as shown
        // What OK stores follows from the entry shown, not from the value read. A line freeze of
        // "4" is shown as "Fixiert" and comes back as "1"; an empty or absent value comes back as
        // the "0" of its default entry.
        const char* stored;        // in both objects after OK
    } cases[] = {
        {OXI::KPROPSTATUS, "<none>", "Aktiv", nullptr, "0"},
        {OXI::KPROPSTATUS, "1", "InAktiv", "Aktiv", "0"},
        {OXI::KPROPCLINEFREEZE, "", "Auto", nullptr, "0"},
        {OXI::KPROPCLINEFREEZE, "4", "Fixiert", nullptr, "1"},
        {OXI::KPROPTRTEXTFREEZE, "2", "Position und Inhalt fixieren", "Nicht fixieren", "0"},
        {OXI::KPROPTRTEXTFREEZE, "1", "Position fixieren", nullptr, "1"},
        {OXI::KPROPTRTEXTFREEZE, "", "Nicht fixieren", nullptr, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.storedBefore);
        auto d = open(c.id, symbolWith(c.id, c.storedBefore));
        auto& cb = d->page()->get<gui::ComboBox>("CBSTATUS");
        EXPECT_EQ(cb.currentText(), c.shown);
        savePicture(*d, d->page()->resourceName() + ".png");
        if (c.choose) {
            EXPECT_TRUE(cb.selectText(c.choose));
        }
        d->PBOK();
        EXPECT_TRUE(d->isEnded());
        EXPECT_EQ(answered(c.id), (OxpropList{c.stored, c.stored}));
    }
}

TEST_F(PropPages, AnUnknownTextFreezeIsKeptUnlessChosen) {
    // The value 5 matches no entry, so the box has no selection. OK then changes nothing: the
    // objects keep their own 5 and 9, where a known value would have been written to both.
    auto d = open(OXI::KPROPTRTEXTFREEZE, symbolWith(OXI::KPROPTRTEXTFREEZE, "5"));
    EXPECT_EQ(d->page()->get<gui::ComboBox>("CBSTATUS").currentItemNo(), 0);
    d->PBOK();
    EXPECT_EQ(d->statusToSend(), "JOB");
    EXPECT_EQ(answered(OXI::KPROPTRTEXTFREEZE), (OxpropList{"5", "9"}));
}

TEST_F(PropPages, CallStatusAndCleanUpReachThePage) {
    auto d = open(OXI::KPROPTRNAME, oxpropTwoRoutes());
    EXPECT_EQ(d->CCALLSTATUS(), "CALL_INITIAL");
    d->DISABLEOK();
    EXPECT_FALSE(d->get<gui::Button>("PBOK").isEnabled());
}

TEST(PropIds, LeadingDigits) {
    // The number ends at the first character that is not a digit, so "101x" is 101. Without a
    // leading digit the result is 0, and so it is when the number is too large; 0 therefore stands
    // for no usable number.
    EXPECT_EQ(leadingNumber("100"), 100);
    EXPECT_EQ(leadingNumber("0100"), 100);
    EXPECT_EQ(leadingNumber("101x"), 101);
    EXPECT_EQ(leadingNumber("abc"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("99999999999999999999"), 0);
}

// ---- sub-addresses, cable links and bus devices ----------------------------------------------------

// Ordering systems of the master data with the bus-device tree (3) and the
// riser structure (4); OXSL.INI with the sub-address system (7).
const char* kPages2Definition =
    "[OSYSTEMDEF]\r\nHowMany=4\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=111\r\nDescr=Tags\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=4\r\nOZMask=1111223344\r\nDescr=EIB\r\n"
    "[OSYSTEM4]\r\nOZ=004\r\nLevels=3\r\nOZMask=112233\r\nDescr=Uebergaenge\r\n";
// Systems 1 to 6 only fill the places before number 7, the one the sub-addresses use. Its mask
// "11" gives a single level of two characters, which fits the codes "01", "02" and so on that
// eaItems() writes.
const char* kPages2SlDefinition =
    "[OSYSTEMDEF]\r\nHowMany=7\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=11\r\nDescr=A\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=11\r\nDescr=B\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=1\r\nOZMask=11\r\nDescr=C\r\n"
    "[OSYSTEM4]\r\nOZ=004\r\nLevels=1\r\nOZMask=11\r\nDescr=D\r\n"
    "[OSYSTEM5]\r\nOZ=005\r\nLevels=1\r\nOZMask=11\r\nDescr=E\r\n"
    "[OSYSTEM6]\r\nOZ=006\r\nLevels=1\r\nOZMask=11\r\nDescr=F\r\n"
    "[OSYSTEM7]\r\nOZ=007\r\nLevels=1\r\nOZMask=11\r\nDescr=Unteradressen\r\n";

// One control of the fake item dialog.
class Pages2Field : public classification::OBDIALOGFIELD {
public:
    std::string text() const override { return text_; }
    void setText(const std::string& t) override { text_ = t; }
    bool enabled() const override { return on_; }
    void enable(bool on) override { on_ = on; }
    void setFocus() override {}
    std::string text_;
    bool on_ = true;
};
// Plays the explorer's item dialog without a window. Each control is a field in memory, so a test
// can call the client's callback and then see which controls it switched off and which label it
// set.
class Pages2ItemDialog : public classification::OBEDITDIALOG {
public:
    int ISTUFIG() const override { return 1; }
    classification::OBDIALOGFIELD& ODCSLEDESCR() override { return descr; }
    classification::OBDIALOGFIELD& ODCSLESHORTCUT() override { return shortcut; }
    classification::OBDIALOGFIELD& ODCSLEMACRO() override { return macro; }
    classification::OBDIALOGFIELD& ODCCBTEXT() override { return cbText; }
    classification::OBDIALOGFIELD& ODCCBSHORTCUT() override { return cbShortcut; }
    classification::OBDIALOGFIELD& ODCCBMACRO() override { return cbMacro; }
    classification::OBDIALOGFIELD* ODCSLEOZ() override { return &oz; }
    classification::OBDIALOGFIELD* OCCPBTEST() override { return &test; }
    void ERRMSG(const std::string&) override {}
    Pages2Field descr, shortcut, macro, cbText, cbShortcut, cbMacro, oz, test;
};

// A click on an entry: the selection and its event.
void pages2Pick(gui::TreeView& tv, const std::string& name) {
    tv.selectItem(name);
    tv.notify(gui::Event::SelectionChanged);
}

int pages2LevelOf(const OYOB& item) { return item.levelNumber(); }

// Runs the real pages for sub-addresses, cable links and bus devices in place of the recording
// tabs. It brings its own ordering systems, a small riser structure and a library whose symbol S1
// has the inputs and outputs held in ea.
class SubsystemPages : public PropPages {
protected:
    // The base registered the recording tabs, so they are taken out before the real ones come in.
    // The base also wrote its definition under the same file names; opening the files again
    // empties and replaces them. The library is reset last, when the new source for it is set.
    void SetUp() override {
        PropPages::SetUp();
        for (const auto& code : propTabCodes()) unregisterPropTab(code);
        registerSubsystemPropertyPages();
        std::ofstream(dir_ / "METADATA" / "OXI.INI", std::ios::binary) << kPages2Definition;
        std::ofstream(dir_ / "METADATA" /
                          ("OXI.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                      std::ios::binary)
            << kPages2Definition;
        writeMasterIni("OXI.INI", kPages2Definition);
        for (const std::string& name :
             {std::string("OXSL.INI"), "OXSL.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())})
            std::ofstream(dir_ / "METADATA" / name, std::ios::binary) << kPages2SlDefinition;
        // The riser structure: a storey with a shaft and two raceways.
        ASSERT_TRUE(data::CHECKKXOBS(project() + "/CMLINKS.DBF"));
        {
            // The block ends the life of the table objects before a page opens the same table. The
            // full codes begin with the system's "004": "004010101" is storey 01, shaft 01,
            // raceway 01, and the pages show it as "010101".
            classification::OYOSYSTEMS systems((dir_ / "METADATA" / "OXI.INI").string());
            OYOBS links(project() + "/CMLINKS.DBF", systems.GETOSYSTEMBYINDEX(4));
            for (auto [oz, descr] : std::vector<std::pair<std::string, std::string>>{
                     {"00401", "EG"}, {"0040101", "Schacht 1"}, {"004010101", "Trasse A"}, {"004010102", "Trasse B"}})
                links.INSERTOB(std::make_shared<OYOB>(systems.GETOSYSTEMBYINDEX(4), oz, descr));
            ASSERT_TRUE(links.SAVE2DB());
        }
        ASSERT_TRUE(data::CHECKKXOBS((dir_ / "METADATA" / "OXETS2.DBF").string()));
        // Takes the base's library and gives S1 the text in ea at the time it is made. A test that
        // changes ea must call dm_.RESETSL(). noLibrary must stay false here, because the library
        // is used at once.
        links_.makeLibrary = [this] {
            auto lib = makeLibrary();
            auto* l = static_cast<OxpropLibrary*>(lib.get());
            l->symbols["S1"]._XCEA = ea;
            return lib;
        };
        dm_.RESETSL();
    }
    void TearDown() override {
        // The registered dialogs capture local variables of a test by reference, so they must not
        // outlive it.
        app::unregisterLaterDialog("OSYSTEMDIALOG");
        PropPages::TearDown();
    }
    // Writes n entries of four lines each: a two-digit code, a description and two empty lines.
    // Entry 1 is "01", "E/A 1" and the two empty ones; the zero in front is set up to 9.
    static std::string eaItems(int n) {
        std::string out;
        for (int i = 1; i <= n; ++i) {
            const std::string oz = (i < 10 ? "0" : "") + std::to_string(i);
            out += oz + "\r\nE/A " + std::to_string(i) + "\r\n\r\n\r\n";
        }
        return out;
    }
    // The property values of the first answered object in the range, as id=value.
    static OxpropList answeredRange(int from, int to, std::size_t object = 0) {
        OxpropList out;
        auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
        // An object number beyond the file gives an empty list, just like a file that can't be
        // read.
        if (!written || written->size() <= object) return out;
        for (const auto& [tag, value] : (*written)[object])
            if (tag >= from && tag <= to) out.push_back(std::to_string(tag) + "=" + value);
        return out;
    }
    std::string ea = eaItems(3);
};

TEST_F(SubsystemPages, TwelveSubAddressesStoreTheFirstTen) {
    ea = eaItems(12);
    dm_.RESETSL();
    auto d = open(OXI::KPROPSUBADR1, {{{1, kOxpropSym}, {2, "A1"}, {3, "S1"}}});
    auto* page = dynamic_cast<OXPROPGLOBALTABSUBADRDIALOG*>(d->page());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->tree()->IHOWMANY(), 12);
    EXPECT_EQ(page->ODCTVEA.count(), 13);  // the root entry and all twelve
    EXPECT_TRUE(page->get<gui::Button>("PBSTRUCT").isEnabled());
    // Sets the targets directly in the page's tree, as a user would do in the explorer.
    for (int n = 1; n <= 12; ++n) page->tree()->GETOBBYINDEX(n)->_XCSHORTCUT = "Z" + std::to_string(n);
    savePicture(*page, "oxPropGlobalTabsubAdrWIN.png");
    d->PBOK();
    const OxpropList subs = answeredRange(201, 264);
    // The tree shows all twelve, but only ten are stored, each as code, "|" and target. The last
    // is "210=10|Z10"; addresses 11 and 12 are not written.
    ASSERT_EQ(subs.size(), 10u);
    EXPECT_EQ(subs.front(), "201=01|Z1");
    EXPECT_EQ(subs.back(), "210=10|Z10");
    // Every address has three attributes in a row: target, name and 0. Address n starts at 5124 +
    // 3 * (n - 1), so the tenth takes 5151 to 5153, and ten addresses make 30 values.
    const OxpropList attrs = answeredRange(5124, 5200);
    ASSERT_EQ(attrs.size(), 30u);
    EXPECT_EQ(attrs[0], "5124=Z1");
    EXPECT_EQ(attrs[1], "5125=OX_SUBADR1");
    EXPECT_EQ(attrs[2], "5126=0");
    EXPECT_EQ(attrs[29], "5153=0");
    EXPECT_EQ(attrs[28], "5152=OX_SUBADR10");
}

TEST_F(SubsystemPages, ThreeSubAddressesReplaceWhatWasStored) {
    // A target with "|", a stale 204 and a second object that stays as it is.
    auto d = open(
        OXI::KPROPSUBADR1,
        {{{1, kOxpropSym}, {2, "A1"}, {3, "S1"}, {201, "01|a|b"}, {202, "99|weg"}, {204, "04|alt"}, {5140, "alt"}},
         {{1, kOxpropSym}, {2, "A2"}, {3, "S1"}, {201, "01|x"}}});
    auto* page = dynamic_cast<OXPROPGLOBALTABSUBADRDIALOG*>(d->page());
    ASSERT_NE(page, nullptr);
    const auto items = page->tree();
    // Only the target may change in the explorer.
    for (const auto& item : items->_XAOBLIST) {
        EXPECT_TRUE(item->_XLREADONLY);
        EXPECT_TRUE(item->_XLREADONLYALLOWEDIT);
        EXPECT_FALSE(item->_XLREADONLYALLOWCOPY);
    }
    // The stored text is split at the first "|" only: "01|a|b" is address 01 with the target
    // "a|b".
    EXPECT_EQ(items->GETOBBYINDEX(1)->_XCSHORTCUT, "a|b");
    EXPECT_EQ(items->GETOBBYINDEX(2)->_XCSHORTCUT, "");  // "99" is no sub-address of the symbol
    items->GETOBBYINDEX(2)->_XCSHORTCUT = "Licht";
    d->PBOK();
    // The whole range is written anew from the symbol's three addresses. The stale 204 and the old
    // attribute 5140 disappear, 99 gives way to address 02, and an address without a target is
    // still stored, as "03|".
    EXPECT_EQ(answeredRange(201, 264), (OxpropList{"201=01|a|b", "202=02|Licht", "203=03|"}));
    EXPECT_EQ(answeredRange(5124, 5200),
              (OxpropList{"5124=a|b", "5125=OX_SUBADR1", "5126=0", "5127=Licht", "5128=OX_SUBADR2", "5129=0",
                          "5130=", "5131=OX_SUBADR3", "5132=0"}));
    // Only the first object changed; both were written.
    EXPECT_EQ(answeredRange(201, 264, 1), OxpropList{"201=01|x"});
    EXPECT_TRUE(answeredRange(5124, 5200, 1).empty());
    EXPECT_EQ(stored(OXI::KPROPSUBADR1), (OxpropList{"A1=01|a|b", "A2=01|x"}));
}

TEST_F(SubsystemPages, SubAddressesThroughTheExplorer) {
    std::vector<Value> args;
    // The registered dialog calls whatever this holds at the time, so each press of the button
    // below can play another user.
    std::function<app::DialogOutcome()> explorer;
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& a) {
        args = a;
        return explorer();
    });
    auto d = open(OXI::KPROPSUBADR1, {{{1, kOxpropSym}, {2, "A1"}, {3, "S1"}, {202, "02|Alt"}}});
    auto* page = dynamic_cast<OXPROPGLOBALTABSUBADRDIALOG*>(d->page());
    ASSERT_NE(page, nullptr);

    // Cancelled after editing: the object's targets come back.
    explorer = [&] {
        // The first argument is the client, which shares the page's own tree. Changes made in the
        // explorer therefore show in the page at once, and a cancel has to undo them.
        auto client = args.at(0).objectAs<OXSUBADREXPLORERCLIENT>();
        EXPECT_EQ(client->_XOOBS, page->tree());
        Pages2ItemDialog item;
        // The callback locks the item dialog except for the short text, which serves here as the
        // target of the sub-address.
        EXPECT_TRUE(client->callbacks.INVOKEMODEMETHOD(item));
        EXPECT_FALSE(item.descr.enabled());
        EXPECT_FALSE(item.macro.enabled());
        EXPECT_FALSE(item.oz.enabled());
        EXPECT_FALSE(item.test.enabled());
        EXPECT_TRUE(item.shortcut.enabled());
        EXPECT_EQ(item.cbShortcut.text(), "Unteradresse / Ziel:");
        client->_XOOBS->GETOBBYINDEX(2)->_XCSHORTCUT = "Neu";
        // A result of 2 stands for a cancelled explorer and 0 for OK. After the cancel the page
        // must show "Alt" again, read from property 202 of the object.
        return app::DialogOutcome{2, {}};
    };
    page->press("PBSTRUCT");
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(args[5].text(), "DISABLENEW");
    EXPECT_EQ(page->tree()->GETOBBYINDEX(2)->_XCSHORTCUT, "Alt");

    // OK: the targets go into the object at once, the third entry selected.
    explorer = [&] {
        args.at(0).objectAs<OXSUBADREXPLORERCLIENT>()->_XOOBS->GETOBBYINDEX(3)->_XCSHORTCUT = "Z3";
        // The code returned as "_XOOB" is the entry that was current in the explorer, and the page
        // selects it in its own tree.
        return app::DialogOutcome{0, {{"_XOOB", Value("03")}}};
    };
    page->ODCTVEA.selectItem("02");
    page->press("PBSTRUCT");
    // The second argument tells the explorer where to start: the code of the entry selected in the
    // page.
    EXPECT_EQ(args[1].text(), "02");
    EXPECT_EQ(page->ODCTVEA.selectedItem(), "03");
    // The target is in the object in memory as soon as the explorer closes. It gets no further
    // until the dialog itself is confirmed, which the cancel below shows.
    EXPECT_EQ(d->ODATA().GETOBJECTBYINDEX(1)->GETPROPVALUE(203), "03|Z3");
    // Dialog cancelled: nothing reaches the drawing or the CAD side.
    d->PBCANCEL();
    EXPECT_FALSE(answerFileExists());
    EXPECT_TRUE(stored(OXI::KPROPSUBADR1).empty());
}

TEST_F(SubsystemPages, SubAddressPageLockedWithoutSymbolOrItems) {
    // Two reasons why a symbol can't have sub-addresses: S9 is not in the library, and S1 has no
    // inputs or outputs when ea is empty. Both lock the explorer and the dialog's OK, so nothing
    // can be stored.
    struct Case {
        const char* symbol;
        std::string ea;
        const char* message;
    } cases[] = {{"S9", eaItems(3), "Symbol nicht in aktueller Bibliothek."},
                 {"S1", "", "Symbol ist nicht für Unteradressen (E/A) konfiguriert. -> Symbol-Manager"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ea = c.ea;
        dm_.RESETSL();
        auto d = open(OXI::KPROPSUBADR1, {{{1, kOxpropSym}, {2, "A1"}, {3, c.symbol}}});
        auto* page = d->page();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->get<gui::FixedText>("ERRMSG").caption(), c.message);
        EXPECT_FALSE(page->get<gui::Button>("PBSTRUCT").isEnabled());
        EXPECT_FALSE(d->get<gui::Button>("PBOK").isEnabled());
    }
}

TEST_F(SubsystemPages, CableLinkPerSymbolEntry) {
    // A1 and A3 form one entry but differ in property 52, the cable link. The entry takes its
    // values from the first object, so the link of A3 is not shown and is overwritten on OK.
    request708("023", {{{1, kOxpropSym}, {2, "A1"}, {3, "S1"}, {4, "T1"}},
                       {{1, kOxpropSym}, {2, "A2"}, {3, "S2"}, {4, "T1"}, {52, "010102"}},
                       {{1, kOxpropSym}, {2, "A3"}, {3, "S1"}, {4, "T1"}, {52, "010102"}}});
    OXPROPDIALOG d(nullptr, true);
    ASSERT_NE(d._XSIRC, -1);
    auto* tab = dynamic_cast<OXPROPTABCMLINKDIALOG*>(d.tab());
    ASSERT_NE(tab, nullptr);
    // The first entry (S1, from A1) has no link.
    EXPECT_EQ(tab->ODCTVLINKS.selectedItem(), "0");
    EXPECT_EQ(tab->ODCTVLINKS.text("0"), "<ohne>");
    EXPECT_EQ(tab->GETLINK(), "");
    pages2Pick(tab->ODCTVLINKS, "010101");
    EXPECT_EQ(tab->GETLINK(), "010101");
    savePicture(d, "OXPROPTABCMLINKWIN.png");
    // To the second entry: it shows its own link; a storey gives no link.
    d.LVSYM.setCurrentItemNo(2);
    d.LVSYM.notify(gui::Event::MouseDown);
    EXPECT_EQ(tab->ODCTVLINKS.selectedItem(), "010102");
    // "01" is the storey, not a raceway. Choosing it empties the link of the second entry, and so
    // A2 loses its 010102 on OK.
    pages2Pick(tab->ODCTVLINKS, "01");
    EXPECT_EQ(tab->GETLINK(), "");
    d.LVSYM.setCurrentItemNo(1);
    d.LVSYM.notify(gui::Event::MouseDown);
    EXPECT_EQ(tab->ODCTVLINKS.selectedItem(), "010101");
    d.PBOK();
    // The first entry's choice has survived the change to row 2 and back and goes to both of its
    // objects, A1 and A3.
    EXPECT_EQ(stored(OXI::KPROPCMLINK), (OxpropList{"A1=010101", "A2=", "A3=010101"}));
    // The answer carries the raceway's display text in 50.
    const OxpropList uv = answered(OXI::KPROPCMUV);
    ASSERT_EQ(uv.size(), 3u);
    EXPECT_NE(uv[0], "<none>");
    EXPECT_NE(uv[0].find("Trasse A"), std::string::npos) << uv[0];
}

TEST_F(SubsystemPages, CableLinkExplorerAndUnknownLink) {
    std::function<app::DialogOutcome(const std::vector<Value>&)> explorer;
    app::registerLaterDialog("OSYSTEMDIALOG",
                             [&](app::WindowHandle, const std::vector<Value>& a) { return explorer(a); });
    // A stored link the tree does not have stays until the user chooses.
    request708("023", {{{1, kOxpropSym}, {2, "A1"}, {3, "S1"}, {4, "T1"}, {52, "0199"}}});
    OXPROPDIALOG d(nullptr, true);
    auto* tab = dynamic_cast<OXPROPTABCMLINKDIALOG*>(d.tab());
    ASSERT_NE(tab, nullptr);
    // With no entry for "0199" the tree has no selection, not even "<ohne>". The page can thus
    // tell an unknown link from one that was removed.
    EXPECT_EQ(tab->ODCTVLINKS.selectedItem(), "");

    // Cancelled: the structure is read again, the view stays.
    explorer = [&](const std::vector<Value>& a) {
        EXPECT_EQ(a.at(2).text(), "MODECMLINKDIALOG");
        auto links = a.at(0).objectAs<cables::OXCMLINKS>();
        // Adds a storey to the structure that the page itself uses and then cancels. Unless the
        // page reads the structure again, "02" would stay in the tree.
        links->_XOOBS->INSERTOB(std::make_shared<OYOB>(links->_XOOBS->_XOOSYSTEM, "00402", "OG"));
        return app::DialogOutcome{2, {}};
    };
    const int before = tab->ODCTVLINKS.count();
    tab->press("PBLINKDEF");
    EXPECT_EQ(tab->ODCTVLINKS.count(), before);
    EXPECT_FALSE(tab->links().tree->SEEKOB("02"));
    // OK on an item: the explorer's current item is selected and is the link.
    explorer = [&](const std::vector<Value>&) { return app::DialogOutcome{0, {{"_XOOB", Value("010101")}}}; };
    tab->press("PBLINKDEF");
    EXPECT_EQ(tab->ODCTVLINKS.selectedItem(), "010101");
    EXPECT_EQ(tab->GETLINK(), "010101");
    // OK without current item: "<ohne>".
    explorer = [&](const std::vector<Value>&) { return app::DialogOutcome{0, {}}; };
    tab->press("PBLINKDEF");
    EXPECT_EQ(tab->ODCTVLINKS.selectedItem(), "0");
    EXPECT_EQ(tab->GETLINK(), "");
    d.PBOK();
    EXPECT_EQ(stored(OXI::KPROPCMLINK), OxpropList{"A1="});
}

TEST_F(SubsystemPages, BusDeviceImportRenameDeleteCopyPaste) {
    // An ETS2 list: header lines, three devices of two makers, a trailing tab and a short line.
    const sfs::path edl = dir_ / "import" / "GERAETE.EDL";
    sfs::create_directories(edl.parent_path());
    // The fields are separated by tabs: number, product, maker, application and text. The makers
    // "83" and "0083" are the same one and get the code "0083". The last line has too few fields
    // and gives no device.
    std::ofstream(edl, std::ios::binary) << "ETS2 Export\r\nNr\tProdukt\tHersteller\tApplikation\tText\r\n"
                                         << "1.1.1\tSchalter 2f\t83\tSchalten\tTaster\r\n"
                                         << "1.1.2\tSchalter 2f\t0083\tDimmen\tTaster\t\r\n"
                                         << "1.1.3\tAktor\t2\tSchalten\tAktor 4f\r\n"
                                         << "1.1.4\tKurz\t2\r\n";
    request708("022", threeSymbols());
    OXPROPDIALOG d(nullptr, true);
    ASSERT_NE(d._XSIRC, -1);
    auto* tab = dynamic_cast<OXPROPTABEIBSPECDIALOG*>(d.tab());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->ODCTVEIBSPECS.count(), 1);  // "<ohne>"
    EXPECT_FALSE(tab->get<gui::Button>("PBPASTE").isEnabled());
    EXPECT_FALSE(tab->get<gui::Button>("PBMAN").isEnabled());
    EXPECT_FALSE(tab->get<gui::Button>("PBDEL").isEnabled());

    // The file dialog cancelled: no change.
    gt::queueFileAnswer({});
    tab->press("PBIMPORT");
    ASSERT_EQ(gt::fileRequests().size(), 1u);
    // No folder stored yet: the user's home folder, as the result manager's import has it.
    EXPECT_EQ(gt::fileRequests()[0].initialDir, results::OXEIBSPECS::GETIMPORTPATH());
    EXPECT_NE(gt::fileRequests()[0].initialDir, "C:\\");
    ASSERT_FALSE(gt::fileRequests()[0].filters.empty());
    EXPECT_EQ(gt::fileRequests()[0].filters[0].second, "*.EDL");
    // Imported: two makers, the tree refilled, the folder stored.
    gt::queueFileAnswer({edl.string()});
    tab->press("PBIMPORT");
    EXPECT_EQ(results::OXEIBSPECS::GETIMPORTPATH(), edl.parent_path().string() + "/");
    auto tree = d.OEIBSPECS();
    ASSERT_TRUE(tree->SEEKOB("0083"));
    ASSERT_TRUE(tree->SEEKOB("0002"));
    // Makers, products, descriptions, applications; the trailing tab gives
    // the dimmer an empty description of its own.
    EXPECT_EQ(tree->IHOWMANY(), 2 + 2 + 3 + 3);
    EXPECT_EQ(tab->ODCTVEIBSPECS.count(), 1 + 10);
    // The dimmer is found by its text because its code is given on import. The entry just before
    // it in the tree is its parent, the description that the trailing tab left empty.
    const OYOBPTR dimmer = tree->SEEKLITERAL("Dimmen");
    ASSERT_TRUE(dimmer);
    EXPECT_EQ(tree->GETOBBYINDEX(tree->GETOBINDEX(dimmer->_XCOZ) - 1)->_XCDESCR, "");
    EXPECT_EQ(pages2LevelOf(*dimmer), 4);

    // Copy the application on entry 1, paste on entry 2.
    pages2Pick(tab->ODCTVEIBSPECS, dimmer->_XCOZ);
    // Any imported entry can be deleted, but only a maker can be renamed, so on an application the
    // button for that stays locked.
    EXPECT_TRUE(tab->get<gui::Button>("PBDEL").isEnabled());
    EXPECT_FALSE(tab->get<gui::Button>("PBMAN").isEnabled());
    tab->press("PBCOPY");
    EXPECT_TRUE(tab->get<gui::Button>("PBPASTE").isEnabled());
    d.LVSYM.setCurrentItemNo(2);
    d.LVSYM.notify(gui::Event::MouseDown);
    // The second entry has no device, so the tree goes back to "<ohne>". The copied application is
    // kept across the change of rows and can be pasted here.
    EXPECT_EQ(tab->ODCTVEIBSPECS.selectedItem(), "0");
    tab->press("PBPASTE");
    EXPECT_EQ(tab->GETEIBSPEC(), dimmer->_XCOZ);
    savePicture(d, "OXPROPTABEIBSPECWIN.png");

    // Rename maker 0083 to an empty text.
    pages2Pick(tab->ODCTVEIBSPECS, "0083");
    EXPECT_TRUE(tab->get<gui::Button>("PBMAN").isEnabled());
    gt::onDialog("OXPROPTABEIBSPECMANDIALOG", [&](gui::Dialog& m) {
        // The name shown is "83" as read from the file, although the code has four digits. Two
        // blanks are trimmed to an empty name, which is allowed.
        EXPECT_EQ(m.get<gui::Edit>("SLEMAN").text(), "83");
        savePicture(m, "OXPROPTABEIBSPECMANWIN.png");
        m.get<gui::Edit>("SLEMAN").setText("  ");
        m.press("PBOK");
    });
    tab->press("PBMAN");
    EXPECT_EQ(tree->SEEKOB("0083")->_XCDESCR, "");
    // Delete maker 0083 with its sub-tree: No keeps it, Yes removes it.
    gt::queueAnswer(gui::IDNO);
    tab->press("PBDEL");
    EXPECT_TRUE(tree->SEEKOB("0083"));
    gt::queueAnswer(gui::IDYES);
    tab->press("PBDEL");
    ASSERT_FALSE(gt::shownBoxes().empty());
    EXPECT_EQ(gt::shownBoxes().back().text, "Wollen Sie diese Daten wirklich löschen ?");
    EXPECT_FALSE(tree->SEEKOB("0083"));
    // Of the ten entries the maker 2 remains with one product, one description and one
    // application. The selection moves to the last of these.
    EXPECT_EQ(tree->IHOWMANY(), 4);
    EXPECT_EQ(tab->selectedItem()->_XCOZ, tree->GETOBBYINDEX(4)->_XCOZ);
    // Stored in the table at once.
    EXPECT_EQ(OYOBS(tree->_XCTABLEFILE, tree->_XOOSYSTEM).IHOWMANY(), 4);
    // The last maker: only "<ohne>" stays.
    pages2Pick(tab->ODCTVEIBSPECS, "0002");
    gt::queueAnswer(gui::IDYES);
    tab->press("PBDEL");
    EXPECT_EQ(tab->ODCTVEIBSPECS.count(), 1);
    EXPECT_EQ(tab->ODCTVEIBSPECS.selectedItem(), "0");

    // Paste of an application deleted since changes nothing.
    tab->press("PBPASTE");
    EXPECT_EQ(tab->ODCTVEIBSPECS.selectedItem(), "0");
    // Entry 1 keeps the application deleted since; entry 2 stores none.
    d.PBOK();
    EXPECT_EQ(stored(OXI::KPROPEIBSPEC), (OxpropList{"A1=" + dimmer->_XCOZ, "A2=", "A3=" + dimmer->_XCOZ}));
}

TEST_F(SubsystemPages, BusDeviceListThatCannotBeOpened) {
    request708("022", threeSymbols());
    OXPROPDIALOG d(nullptr, true);
    auto* tab = dynamic_cast<OXPROPTABEIBSPECDIALOG*>(d.tab());
    ASSERT_NE(tab, nullptr);
    const std::string missing = (dir_ / "FEHLT.EDL").string();
    gt::queueFileAnswer({missing});
    tab->press("PBIMPORT");
    // The message names the file, and the tree is left as it was, with the root entry alone.
    EXPECT_EQ(tab->get<gui::FixedText>("ERRMSG").caption(), "Kann Datei " + missing + " nicht öffnen.");
    EXPECT_EQ(tab->ODCTVEIBSPECS.count(), 1);
    // A line longer than 255 characters stays one line, in cp1252.
    const std::string longText(300, 'x');
    const sfs::path edl = dir_ / "LANG.EDL";
    // The byte e4 is "ä" in cp1252, and the "t" after it ends the hex escape, since it is not a
    // hex digit. The tree must give back "Gerät", and the 300 characters of the text must arrive
    // uncut.
    std::ofstream(edl, std::ios::binary) << "1.1.1\tGer\xe4t\t7\tSchalten\t" << longText << "\r\n";
    gt::queueFileAnswer({edl.string()});
    tab->press("PBIMPORT");
    const auto& tree = d.OEIBSPECS();
    // One device makes four entries, one on each level: maker, product, description and
    // application.
    ASSERT_EQ(tree->IHOWMANY(), 4);
    EXPECT_EQ(tree->GETOBBYINDEX(1)->_XCOZ, "0007");
    EXPECT_EQ(tree->GETOBBYINDEX(2)->_XCDESCR, "Gerät");
    EXPECT_EQ(tree->GETOBBYINDEX(3)->_XCDESCR, longText);
    // An import that works takes away the message of the one that failed before.
    EXPECT_EQ(tab->get<gui::FixedText>("ERRMSG").caption(), "");
}

// ---- 3D body and clearances ------------------------------------------------------------------------

class BodyPage : public SubsystemPages {
protected:
    void SetUp() override {
        SubsystemPages::SetUp();
        // Starts from default links and sets only the 3D one. It notes the handles it is given and
        // reports success, so a test can check which objects would be drawn anew.
        PROPLINKS l;
        l.vis3dNew = [this](const std::vector<OXIOBJECTPTR>& objects) {
            for (const auto& o : objects) handedTo3d.push_back(o->GETPROPVALUE(OXI::KPROPCADHANDLE));
            return true;
        };
        setPropLinks(l);
    }
    void TearDown() override {
        resetPropLinks();
        app::unregisterLaterDialog("OXSLPICKDIALOG");
        SubsystemPages::TearDown();
    }
    static OxpropObjects bodyObjects(std::vector<std::pair<int, std::string>> props) {
        // The first object holds what the test passes. The second always has a body entry of its
        // own (95), a clearance (441) and the 3D elevation (496), so it shows whether OK
        // overwrites the other objects.
        cadsim::ObjectProperties o = {{1, kOxpropSym}, {2, "A1"}, {3, "S1"}};
        o.insert(o.end(), props.begin(), props.end());
        return {o, {{1, kOxpropSym}, {2, "A2"}, {3, "S1"}, {95, "NO"}, {441, "1;0;0;0;1;1;1"}, {496, "3D"}}};
    }
    static void chooseType(OXPROPGLOBALTAB& page, const char* type) {
        auto& cb = page.get<gui::ComboBox>("CBTYPE");
        // Setting the value is not enough: the page adapts its fields, labels and faces when the
        // event arrives.
        cb.selectValue(type);
        cb.notify(gui::Event::SelectionChanged);
    }
    static void tick(OXPROPGLOBALTAB& page, const char* box, bool on) {
        page.get<gui::Button>(box).setChecked(on);
        page.get<gui::Button>(box).notify(gui::Event::Clicked);
    }
    static bool enabled(OXPROPGLOBALTAB& page, const char* name) { return page.control(name)->isEnabled(); }
    OxpropList handedTo3d;
};

TEST_F(BodyPage, WithoutBodyTheLibrarySymbolsBodyIsKept) {
    // The first object has no body entry, so the page shows the library's own. It also has a
    // second clearance without a first, which does not count as a local definition, and "3d" in
    // small letters, which does not tick the elevation.
    auto d = open(OXI::KPROP3DSYMVIS, bodyObjects({{442, "1;0;0;0;2;2;2"}, {496, "3d"}}));
    auto* page = d->page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->get<gui::ComboBox>("CBTYPE").currentValue(), "LI");
    EXPECT_EQ(page->get<gui::ComboBox>("CBTYPE").currentText(), "<Symbol-Manager>");
    // 441 empty, 442 set: no local definition.
    EXPECT_FALSE(page->get<gui::Button>("CBCLEARLOCAL").isChecked());
    EXPECT_FALSE(enabled(*page, "CBCLEAR2"));
    EXPECT_FALSE(page->get<gui::Button>("CB2DELEVATION").isChecked());
    for (const char* f : {"SLEX", "SLEY", "SLEZ", "CBINSMODE", "CBBOUNDINGBOX", "PBSYM"})
        EXPECT_FALSE(enabled(*page, f)) << f;
    savePicture(*d, "OXPROPGLOBALTAB3DVISWIN.png");
    d->PBOK();
    // OK empties the properties in both objects, so the second loses its "NO", its clearance and
    // its elevation too. Both are still handed to the 3D view.
    EXPECT_EQ(answered(OXI::KPROP3DSYMVIS), (OxpropList{"", ""}));
    EXPECT_EQ(answered(OXI::KPROPCLEARANCE2), (OxpropList{"", ""}));
    EXPECT_EQ(answered(OXI::KPROPELEVATION), (OxpropList{"", ""}));
    EXPECT_EQ(handedTo3d, (OxpropList{"A1", "A2"}));
}

TEST_F(BodyPage, SizeAndDeltaChecks) {
    struct Case {
        const char* field;
        const char* typed;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"SLEX", "0.001", nullptr},
        {"SLEX", "99.999", nullptr},
        {"SLEX", "0", "Ungüliger Wert (0.001 - 99.999)"},
        {"SLEZ", "", "Ungüliger Wert (0.001 - 99.999)"},
        {"SLEZ", "100", "Ungüliger Wert (0.001 - 99.999)"},
        {"SLEC1DELTAX", "-99.999", nullptr},
        {"SLEC1DELTAY", "", nullptr},
        {"SLEC1DELTAZ", "-100", "Ungüliger Wert (-99.999 - 99.999)"},
        {"SLEC1SIZEX1", "", "Ungüliger Wert (0.001 - 99.999)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.typed);
        sfs::remove(dir_ / "OXICAD.IPC");
        // Both clearances are set so that their fields are open for input; with a locked field a
        // case would not test what a user can type.
        auto d = open(OXI::KPROP3DSYMVIS, bodyObjects({{95, "CU;1.000;2.000;3.000;1;0.000;0.000;0"},
                                                       {441, "1;0;0;0;1;1;1"},
                                                       {442, "1;0;0;0;1;1;1"}}));
        auto* page = d->page();
        ASSERT_TRUE(enabled(*page, "SLEC1SIZEX1"));
        page->get<gui::Edit>(c.field).setText(c.typed);
        d->PBOK();
        if (c.message) {
            EXPECT_FALSE(d->isEnded());
            EXPECT_EQ(page->get<gui::FixedText>("ERRMSG").caption(), c.message);
            EXPECT_FALSE(answerFileExists());
        } else {
            EXPECT_TRUE(d->isEnded());
            ASSERT_EQ(answered(OXI::KPROPCLEARANCE1).size(), 2u);
            if (std::string(c.field) == "SLEC1DELTAY") {
                // The empty delta comes back as 0, so the text equals the one that was read.
                EXPECT_EQ(answered(OXI::KPROPCLEARANCE1)[0], "1;0;0;0;1;1;1");
            }
        }
    }
}

TEST_F(BodyPage, TypesFacesAndFromSymbol) {
    auto d = open(OXI::KPROP3DSYMVIS,
                  bodyObjects({{95, "CU;12.345;2.000;3.000;5;0.500;0.250;0"}, {441, "1;0;0;0;1;1;1"}, {496, "3D"}}));
    auto* page = d->page();
    auto& faces = page->get<gui::ComboBox>("CBINSMODE");
    EXPECT_EQ(page->get<gui::Edit>("SLEX").text(), "12.345");
    EXPECT_EQ(faces.itemCount(), 6);
    EXPECT_EQ(faces.currentValue(), "5");
    EXPECT_TRUE(page->get<gui::Button>("CB2DELEVATION").isChecked());
    EXPECT_TRUE(page->get<gui::Button>("CBCLEARLOCAL").isChecked());
    // "Von Symbol" on a cuboid: X and Y off, Z on.
    tick(*page, "CBBOUNDINGBOX", true);
    EXPECT_FALSE(enabled(*page, "SLEX"));
    EXPECT_FALSE(enabled(*page, "SLEY"));
    EXPECT_TRUE(enabled(*page, "SLEZ"));
    EXPECT_EQ(faces.currentValue(), "1");
    // On a cylinder only the diameter; two faces, the first selected.
    chooseType(*page, "CY");
    EXPECT_EQ(page->get<gui::FixedText>("FTX").caption(), "2r [m]:");
    EXPECT_FALSE(enabled(*page, "SLEX"));
    EXPECT_FALSE(enabled(*page, "SLEY"));
    EXPECT_TRUE(enabled(*page, "SLEZ"));
    EXPECT_EQ(faces.itemCount(), 2);
    EXPECT_EQ(faces.currentValue(), "1");
    chooseType(*page, "CU");
    // Unticked again, the typed sizes are used as before; 12.345 has come through the change to a
    // cylinder and back.
    tick(*page, "CBBOUNDINGBOX", false);
    faces.selectValue("4");
    // Unticking the local definition clears both boxes.
    tick(*page, "CBCLEARLOCAL", false);
    EXPECT_FALSE(page->get<gui::Button>("CBCLEAR1").isChecked());
    EXPECT_FALSE(enabled(*page, "CBCLEAR1"));
    EXPECT_FALSE(enabled(*page, "SLEC1DELTAX"));
    d->PBOK();
    // The insertion point is written back as read; 12.345 stays whole.
    EXPECT_EQ(answered(OXI::KPROP3DSYMVIS)[0], "CU;12.345;2.000;3.000;4;0.500;0.250;0");
    EXPECT_EQ(answered(OXI::KPROP3DSYMVIS)[1], "CU;12.345;2.000;3.000;4;0.500;0.250;0");
    EXPECT_EQ(answered(OXI::KPROPCLEARANCE1), (OxpropList{"", ""}));
    EXPECT_EQ(answered(OXI::KPROPCLEARANCE2), (OxpropList{"", ""}));
    EXPECT_EQ(answered(OXI::KPROPELEVATION), (OxpropList{"3D", "3D"}));
}

TEST_F(BodyPage, SymbolBodyThroughTheChooser) {
    int shown = 0;
    // The handler returns what this holds at the time of the press, so the test changes it to play
    // a cancel or a choice.
    app::DialogOutcome answer{2, {}};
    app::registerLaterDialog("OXSLPICKDIALOG", [&](app::WindowHandle, const std::vector<Value>& a) {
        ++shown;
        EXPECT_EQ(a.size(), 5u);
        return answer;
    });
    auto d = open(OXI::KPROP3DSYMVIS, bodyObjects({{95, "CU;1.000;2.000;3.000;3;0.000;0.000;1"}}));
    auto* page = dynamic_cast<symbols::OXPROPGLOBALTAB3DVISDIALOG*>(d->page());
    ASSERT_NE(page, nullptr);
    chooseType(*page, "SY");
    EXPECT_TRUE(enabled(*page, "PBSYM"));
    // With the symbol type chosen but no symbol, OK refuses and stays open. It does not open the
    // chooser itself, as the count of two for the two presses below shows.
    d->PBOK();
    EXPECT_EQ(page->get<gui::FixedText>("ERRMSG").caption(), "Es wurde keine Symbol gewählt.");
    EXPECT_FALSE(d->isEnded());
    answer = {0, {{"_XCOZ", Value("S2")}}};
    page->press("PBSYM");
    EXPECT_EQ(page->symbolOz(), "S2");
    // A cancelled chooser keeps the symbol.
    answer = {2, {}};
    page->press("PBSYM");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(page->symbolOz(), "S2");
    d->PBOK();
    // A symbol body is stored with its type and the symbol's code alone, without sizes or a face.
    EXPECT_EQ(answered(OXI::KPROP3DSYMVIS), (OxpropList{"SY;S2", "SY;S2"}));
}

TEST_F(BodyPage, FeetAndInchesInTheUsEdition) {
    // The switch must stay on until OK has read the field, because the text is converted back
    // there. It is set back before the assertion, whose early return would otherwise skip it.
    ole_->_XLUS = true;
    auto d = open(OXI::KPROP3DSYMVIS, bodyObjects({{95, "CU;10.000;2.000;3.000;1;0.000;0.000;0"}}));
    auto* page = d->page();
    // Feet and inches as the converter writes them.
    EXPECT_EQ(page->get<gui::Edit>("SLEX").text(), "10:0");
    // Five feet and six inches are 5 + 6/12 = 5.5, and this is stored as "5.500". The exchange
    // text keeps decimal feet while the page shows feet and inches.
    page->get<gui::Edit>("SLEX").setText("5:6");
    d->PBOK();
    ole_->_XLUS = false;
    ASSERT_TRUE(d->isEnded()) << page->get<gui::FixedText>("ERRMSG").caption();
    EXPECT_EQ(answered(OXI::KPROP3DSYMVIS)[0], "CU;5.500;2.000;3.000;1;0.000;0.000;0");
}

}  // namespace
