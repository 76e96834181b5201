// The value pages of the single-property dialog: prefixes and suffixes,
// connected load, info vector, local variables, label status and radius.
// Each page is built by the frame from the CAD side's call files; results
// are read back from the drawing's object database and the answer file.
#include <QDialog>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <fstream>

#include "app/ui/laterdialog.h"

#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "objects/dialogs/oxprop.h"
#include "objects/dialogs/oxpropvaluepages.h"
#include "objects/getload.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "symbols/symproptabs.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;

namespace {

namespace gt = gui::test;
using VpObjects = std::vector<cadsim::ObjectProperties>;
using VpList = std::vector<std::string>;

// Tag 1 carries the object type in the call files. These two texts mark an object as a symbol or
// as a text element.
const std::string kVpSym(OXI::KOBJECTTYPESYM);
const std::string kVpText(OXI::KOBJECTTYPEATTRIB);

class VpLibrary : public FakeLibrary {};

// A test calls open() to get a dialog, changes controls on its page, presses OK through PBOK(),
// and compares two results: answered() for the file sent back and stored() for the records in the
// drawing. The drawing and the defaults live as long as the fixture, so dialogs opened one after
// another in a test see what the earlier ones left behind.
class ValuePages : public testsupport::ProgramCadTest<DocManTest> {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        // A fatal failure inside a helper returns from that helper alone. The macro passes it on,
        // so SetUp stops here instead of working with a program that did not start.
        ASSERT_NO_FATAL_FAILURE(startProgram("vp"));
        sfs::create_directories(dir_ / "METADATA");
        // The same definition is written under the plain name and under the name with the release
        // suffix of the running version. Both files must exist before readSettings() below.
        for (const std::string& name :
             {std::string("OXI.INI"), "OXI.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())})
            std::ofstream(dir_ / "METADATA" / name, std::ios::binary) << kDefinition;
        readSettings(dir_, dir_);
        ASSERT_NO_FATAL_FAILURE(startCad({.windowKnown = true}));
        installPropertyDialogs();
        symbols::installSymbolPropertyPages();
        // The lambda builds a fresh library on every call, so no symbol record is shared between
        // two links.
        links_.makeLibrary = [this] { return makeLibrary(); };
        // The loader returns a copy of the member as it is at the time of the call. A test can
        // therefore change `classes` at any point, even with a dialog open, and the next load sees
        // the change.
        setConsumerClassesLoader([this] { return classes; });
        makeBuildingTable();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    }
    void TearDown() override {
        // The installed loader holds a pointer to this fixture, so it is replaced by an empty one
        // before the fixture is destroyed.
        setConsumerClassesLoader({});
        resetPropLinks();
        // One test registers this dialog with a lambda that refers to its own local variables. The
        // entry has to go before another test can call it; for the other tests there is nothing
        // registered under the name.
        app::unregisterLaterDialog("OXVGDIALOG");
        stopProgram();
        DocManTest::TearDown();
    }

    std::unique_ptr<SymbolLibrary> makeLibrary() {
        auto lib = std::make_unique<VpLibrary>();
        // S1 has a load of 2.25 and consumer class 2. The information rows fall back to these when
        // neither the object nor its type gives a value.
        lib->symbols["S1"] = symbolRecord("S1", "Leuchte", 0, 2.25, 2);
        lib->typeTree = std::make_unique<OYOBS>("", system(3));
        // The keys are the three-digit system followed by the type, so an object with "T01" in tag
        // 4 finds "003T01" and its load 1.5. The blank macro of "003T02" counts as no load, and
        // the symbol's 2.25 is taken instead.
        for (const auto& [oz, macro] :
             std::vector<std::pair<std::string, std::string>>{{"003T01", "1.5"}, {"003T02", " "}}) {
            auto item = std::make_shared<OYOB>(system(3), oz, "Typ");
            item->_XCMACRO = macro;
            lib->typeTree->_XAOBLIST.push_back(item);
        }
        return lib;
    }

    // The frame for one property on the objects, as the CAD side calls it.
    std::unique_ptr<OXPROPGLOBALDIALOG> open(int id, const VpObjects& objects,
                                             const std::string& status = "CALL_INITIAL") {
        // The answer of an earlier dialog is removed first. Otherwise answerFileExists() and
        // answered() would report an old result for a dialog that was refused or cancelled.
        sfs::remove(dir_ / "OXICAD.IPC");
        // Request and objects have to be on disk before the frame is constructed, because it reads
        // them while it builds its page.
        EXPECT_TRUE(sim_->writeRequest(status, {"Seite", std::to_string(id)}));
        EXPECT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
        auto d = std::make_unique<OXPROPGLOBALDIALOG>(nullptr, true);
        // The fatal ASSERT macros need a function that returns void, so these are EXPECT checks. A
        // caller still gets the dialog after a failure and must check page() itself if it has to
        // stop.
        EXPECT_NE(d->_XSIRC, -1);
        EXPECT_NE(d->page(), nullptr);
        return d;
    }
    // The values of the property in the answer file, per object.
    static VpList answered(int id) {
        VpList out;
        auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
        if (!written) return out;
        for (const auto& o : *written) {
            std::string v = "<none>";
            // There is no break, so if a tag occurred twice the last value would be reported.
            for (const auto& [tag, value] : o)
                if (tag == id) v = value;
            out.push_back(v);
        }
        return out;
    }
    // The tags of one answered object in order.
    static std::vector<int> answeredTags(std::size_t object) {
        // The index counts from 0. An empty result stands for a missing file as well as for an
        // index past the last object.
        std::vector<int> out;
        auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
        if (!written || written->size() <= object) return out;
        for (const auto& p : (*written)[object]) out.push_back(p.first);
        return out;
    }
    // Records of the drawing database with the property, as handle=value.
    VpList stored(int id) {
        VpList out;
        OXIDOC* db = dm_._XODOC;
        // The walk moves the database's own record position and leaves it at the end.
        for (db->_XODB->goTop(); !db->_XODB->eof(); db->_XODB->skip()) {
            OXIOBJECT o;
            o.READFROMDB(*db);
            // A record that has the property with an empty value is listed as "A1=", while a
            // record without the property is left out.
            if (o.SEEKPROP(OXI::CVTAG(id)) != 0)
                out.push_back(o.GETPROPVALUE(OXI::KPROPCADHANDLE) + "=" + o.GETPROPVALUE(id));
        }
        return out;
    }
    bool answerFileExists() const { return sfs::exists(dir_ / "OXICAD.IPC"); }
    // Returns an empty text while the message line is hidden, so a comparison with "" means that
    // no error is being shown.
    static std::string errorLine(OXPROPGLOBALDIALOG& d) {
        auto& line = d.get<gui::FixedText>("ERRMSG");
        return line.isVisible() ? line.caption() : std::string();
    }
    // The pictures go into the build directory, not the test's own directory, so they remain after
    // the run. An existing picture of the same name is replaced.
    void savePicture(gui::Dialog& d, const std::string& name) {
        const sfs::path png = sfs::path(TAMO_BINARY_DIR) / "gui-png";
        sfs::create_directories(png);
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), (png / name).string()));
    }
    // Sets the text without sending an event, unlike tick() below.
    static void typeInto(OXPROPGLOBALTAB& page, const char* name, const std::string& text) {
        page.get<gui::Edit>(name).setText(text);
    }
    // The state is set before the event is sent, because the page's handler has to find the new
    // state when it enables or disables the fields that depend on the box.
    static void tick(OXPROPGLOBALTAB& page, const char* box, bool on) {
        page.get<gui::CheckBox>(box).setChecked(on);
        page.get<gui::CheckBox>(box).notify(gui::Event::Clicked);
    }
    // The control that has the focus in its window (the window itself need not be active).
    static bool focused(OXPROPGLOBALTAB& page, const char* name) {
        QWidget* w = page.control(name)->widget();
        return w->window()->focusWidget() == w;
    }
    static bool ticked(OXPROPGLOBALTAB& page, const char* box) { return page.get<gui::CheckBox>(box).isChecked(); }
    app::OYDEFAULTS& defaults() { return *app::appObject()->_XODEFAULTS; }
    std::string defaultOf(const std::string& key) {
        const Value v = defaults().GETDEFAULT(key, Value("<none>"));
        return v.isText() ? v.text() : app::OYINIFILE::numberText(v.number());
    }

    // Source of the installed loader. It stays default-constructed unless a test or a derived
    // fixture fills it.
    ConsumerClasses classes;
};

TEST_F(ValuePages, EachPropertyReachesItsPage) {
    const struct {
        int id;
        const char* page;
    } cases[] = {{53, "OXPROPGLOBALTABPREFIXSUFFIXDIALOG"}, {330, "OXPROPGLOBALTABZDIALOG"},
                 {334, "OXPROPGLOBALTABOZDIALOG"},          {200, "OXPROPGLOBALTABCONVALDIALOG"},
                 {320, "OXPROPGLOBALTABVISWDIALOG"},        {301, "OXPROPGLOBALTABVARLOCALDIALOG"},
                 {401, "OXPROPGLOBALTABLABELSTATUSDIALOG"}, {393, "OXPROPGLOBALTABRADIUSDIALOG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto d = open(c.id, {{{1, kVpSym}, {2, "A1"}, {3, "S1"}}});
        // open() merely records a missing page, so the test has to stop here before the pointer is
        // used.
        ASSERT_NE(d->page(), nullptr);
        EXPECT_EQ(d->page()->className(), c.page);
        savePicture(*d, d->page()->resourceName() + ".png");
    }
}

// ---- prefix and suffix ----------------------------------------------------------------------------

TEST_F(ValuePages, PrefixAndSuffixGoToEveryObjectAsTyped) {
    // The tags of prefix, suffix and on/off switch, with the check box that belongs to the switch.
    // For the circuit page 0 and nullptr say that it has neither switch nor box.
    const struct {
        int prefix, suffix, onOff;  // onOff 0: the circuit page
        const char* box;
    } pages[] = {{53, 54, 0, nullptr}, {330, 331, 332, "CBZLABEL"}, {334, 335, 336, "CBOZLABEL"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.prefix);
        // Different prefixes: the first object's are shown, all receive the shown ones.
        auto d = open(p.prefix, {{{1, kVpSym}, {2, "A1"}, {p.prefix, "P1"}, {p.suffix, "S1"}},
                                 {{1, kVpSym}, {2, "A2"}, {p.prefix, "P2"}}});
        auto& page = *d->page();
        EXPECT_EQ(page.get<gui::Edit>("SLEPREFIX").text(), "P1");
        EXPECT_EQ(page.get<gui::Edit>("SLESUFFIX").text(), "S1");
        // Neither object carries the switch, yet the box is ticked: an absent switch counts as on.
        if (p.box) {
            EXPECT_TRUE(ticked(page, p.box));
        }
        // Blanks at both ends are typed on purpose. These pages must not trim, unlike the number
        // fields of the other pages.
        typeInto(page, "SLEPREFIX", "  Pos.: ");
        d->PBOK();
        EXPECT_TRUE(d->isEnded());
        EXPECT_EQ(d->statusToSend(), "JOB");
        EXPECT_EQ(answered(p.prefix), (VpList{"  Pos.: ", "  Pos.: "}));
        // The database's property lines drop trailing blanks when read; the answer file keeps them.
        EXPECT_EQ(stored(p.prefix), (VpList{"A1=  Pos.:", "A2=  Pos.:"}));
        // The second object came without a suffix and receives the one shown from the first.
        EXPECT_EQ(answered(p.suffix), (VpList{"S1", "S1"}));
        // The circuit page writes no switch; the others append switch, prefix, suffix in order.
        if (!p.onOff) {
            // Index 1 is the second object, which came with a prefix but no suffix. The prefix is
            // replaced in place and the suffix is appended.
            EXPECT_EQ(answeredTags(1), (std::vector<int>{1, 2, 53, 54}));
        } else {
            EXPECT_EQ(answered(p.onOff), (VpList{"1", "1"}));
            // The prefix keeps its old position and the missing tags follow, switch before suffix.
            // For the first of these pages this gives 1, 2, 330, 332, 331.
            EXPECT_EQ(answeredTags(1), (std::vector<int>{1, 2, p.prefix, p.onOff, p.suffix}));
            // With none of the three tags present, the full appending order becomes visible: 332,
            // 330, 331 after the handle.
            auto fresh = open(p.prefix, {{{1, kVpSym}, {2, "A3"}}});
            fresh->PBOK();
            EXPECT_EQ(answeredTags(0), (std::vector<int>{1, 2, p.onOff, p.prefix, p.suffix}));
        }
    }
}

TEST_F(ValuePages, LabelSwitchAndDeleteButtons) {
    // A missing, empty or "2" switch is shown as on and written back as "1"; "0" is shown as off
    // and stays "0".
    const struct {
        int id, onOff;
        const char* box;
        const char* storedSwitch;  // "<none>": absent
        bool shown;
        const char* kept;
    } cases[] = {{330, 332, "CBZLABEL", "<none>", true, "1"},
                 {330, 332, "CBZLABEL", "", true, "1"},
                 {330, 332, "CBZLABEL", "2", true, "1"},
                 {334, 336, "CBOZLABEL", "0", false, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.storedSwitch);
        // The suffix tag directly follows the prefix tag on both pages, 331 after 330 and 335
        // after 334, so c.id + 1 is enough here and in the checks below.
        cadsim::ObjectProperties o = {{1, kVpSym}, {2, "A1"}, {c.id, "Pre"}, {c.id + 1, "Suf"}};
        if (std::string(c.storedSwitch) != "<none>") o.push_back({c.onOff, c.storedSwitch});
        // The second object has its switch on, but the first object decides what is shown. In the
        // last row its "0" therefore replaces the second object's "1".
        auto d = open(c.id, {o, {{1, kVpSym}, {2, "A2"}, {c.onOff, "1"}}});
        EXPECT_EQ(ticked(*d->page(), c.box), c.shown);
        // "Löschen" empties the field only; OK keeps the property with an empty value.
        d->page()->press("PBDELPREFIX");
        d->page()->press("PBDELSUFFIX");
        EXPECT_EQ(d->page()->get<gui::Edit>("SLEPREFIX").text(), "");
        // The delete buttons have been pressed but there is no answer file yet, so the list is
        // empty rather than holding two entries.
        EXPECT_EQ(answered(c.id), VpList{});
        d->PBOK();
        EXPECT_EQ(answered(c.onOff), (VpList{c.kept, c.kept}));
        EXPECT_EQ(answered(c.id), (VpList{"", ""}));
        EXPECT_EQ(answered(c.id + 1), (VpList{"", ""}));
        EXPECT_EQ(stored(c.id), (VpList{"A1=", "A2="}));
    }
}

// ---- connected load -------------------------------------------------------------------------------

class ConnectedLoad : public ValuePages {
protected:
    // The classes are filled after the base SetUp has installed the loader, which works because
    // the loader reads the member when it is called. Factors 1 and 3 are switched on and factor 2
    // is not, so "Reserve" never shows up as a row and its value is left out of the effective
    // load.
    void SetUp() override {
        ValuePages::SetUp();
        classes._XLFACTOR1 = true;
        classes._XLFACTOR3 = true;
        classes._XCFACTOR1 = "Gleichzeitigkeit";
        classes._XCFACTOR2 = "Reserve";
        classes._XCFACTOR3 = "Auslastung";
        classes.classes = {{1, 0.8, 0.5, 0.9, "Beleuchtung"}, {2, 1.0, 1.0, 1.0, "Steckdosen"}};
    }
    // Joins the three columns of each row with "|". List rows count from 1, and a separating blank
    // row comes out as "||".
    static VpList rows(OXPROPGLOBALTAB& page) {
        VpList out;
        auto& lv = page.get<gui::ListView>("LVINFO");
        for (int i = 1; i <= lv.itemCount(); ++i)
            out.push_back(lv.text(i, "INFO_SETTING") + "|" + lv.text(i, "INFO_DEFINITION") + "|" +
                          lv.text(i, "INFO_VALUE"));
        return out;
    }
    // Entry 1 is "<ohne>", so with the classes numbered from 1 as here, class n is entry n + 1.
    static gui::ListBox& list(OXPROPGLOBALTAB& page) { return page.get<gui::ListBox>("CBTYPE"); }
    // The second object always has load 7 and class 2. If a page showed these, or left them in
    // place after OK, the tests would notice.
    static VpObjects twoSymbols(std::vector<std::pair<int, std::string>> first) {
        cadsim::ObjectProperties o = {{1, kVpSym}, {2, "A1"}, {3, "S1"}};
        o.insert(o.end(), first.begin(), first.end());
        return {o, {{1, kVpSym}, {2, "A2"}, {3, "S1"}, {200, "7"}, {436, "2"}}};
    }
};

TEST_F(ConnectedLoad, TypedLoadAndClassAreStoredOnEveryObject) {
    // A zero in any notation and an empty field are both stored as an empty value, not as "0".
    // Blanks around a number are removed, and 9999999.999 is the highest load accepted.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"0", ""}, {"0.000", ""}, {"", ""}, {"12.5", "12.5"}, {" 9999999.999 ", "9999999.999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto d = open(200, twoSymbols({{200, "3"}, {436, "1"}}));
        EXPECT_EQ(d->page()->get<gui::Edit>("SLECONVAL").text(), "3");
        EXPECT_EQ(list(*d->page()).currentItemNo(), 2);
        typeInto(*d->page(), "SLECONVAL", c.typed);
        // The first entry is stored as class "0" on both objects, which replaces the second
        // object's class 2.
        list(*d->page()).setCurrentItemNo(1);  // "<ohne>"
        d->PBOK();
        EXPECT_TRUE(d->isEnded());
        EXPECT_EQ(answered(200), (VpList{c.stored, c.stored}));
        EXPECT_EQ(answered(436), (VpList{"0", "0"}));
        EXPECT_EQ(stored(200), (VpList{std::string("A1=") + c.stored, std::string("A2=") + c.stored}));
    }
}

TEST_F(ConnectedLoad, RefusedLoadsKeepTheDialogOpen) {
    // One value below the range, one just above it and one that is no number. All three lead to
    // the same message.
    for (const char* typed : {"-1", "10000000", "abc"}) {
        SCOPED_TRACE(typed);
        auto d = open(200, twoSymbols({}));
        typeInto(*d->page(), "SLECONVAL", typed);
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(errorLine(*d), "Ungültiger Wert für Leistung (0.0-9999999.999).");
        EXPECT_FALSE(answerFileExists());
        // The second object came with load 7 in the call file, yet the drawing holds no load:
        // objects reach the database with an accepted OK, not when the dialog opens.
        EXPECT_TRUE(stored(200).empty());
    }
}

// Class 5 would be entry 6 of a list with three entries, so "<ohne>" is selected. Pressing OK then
// writes "0" and the stored class 5 is lost, even though the user changed nothing.
TEST_F(ConnectedLoad, AClassBeyondTheListShowsNone) {
    auto d = open(200, twoSymbols({{436, "5"}}));
    auto& lb = list(*d->page());
    ASSERT_EQ(lb.itemCount(), 3);
    EXPECT_EQ(lb.itemText(1), "<ohne>");
    EXPECT_EQ(lb.currentItemNo(), 1);
    d->PBOK();
    EXPECT_EQ(answered(436), (VpList{"0", "0"}));
}

TEST_F(ConnectedLoad, InformationRowsFollowTheLoadsSource) {
    // The load comes from the object itself if it has one, else from the macro of its type, else
    // from the symbol. The effective value is the load times the active factors: 2.25 * 0.8 * 0.9
    // = 1.620 and 100 * 0.8 * 0.9 = 72.000. Without a class the two factor rows are missing and
    // the list has five rows instead of seven.
    const struct {
        const char* what;
        std::vector<std::pair<int, std::string>> props;
        VpList want;
    } cases[] = {
        {"type macro",
         {{4, "T01"}},
         {"Verbraucherklasse|Symbol-Manager|Steckdosen", "Anschlusswert|Ausfuehrungsart|1.500", "||",
          "Gleichzeitigkeit|Verbraucherklasse|1.000", "Auslastung|Verbraucherklasse|1.000", "||",
          "Effektiver Wert||1.500"}},
        {"empty macro: the symbol's load",
         {{4, "T02"}, {436, "1"}},
         {"Verbraucherklasse|individuell|Beleuchtung", "Anschlusswert|Symbol-Manager|2.250", "||",
          "Gleichzeitigkeit|Verbraucherklasse|0.800", "Auslastung|Verbraucherklasse|0.900", "||",
          "Effektiver Wert||1.620"}},
        {"individual load and class",
         {{200, "100"}, {436, "1"}},
         {"Verbraucherklasse|individuell|Beleuchtung", "Anschlusswert|individuell|100.000", "||",
          "Gleichzeitigkeit|Verbraucherklasse|0.800", "Auslastung|Verbraucherklasse|0.900", "||",
          "Effektiver Wert||72.000"}},
        {"unknown symbol, no class",
         {{3, "S9"}},
         {"Verbraucherklasse|Symbol-Manager|<ohne>", "Anschlusswert||", "||", "||", "Effektiver Wert||0.000"}},
        {"a load of a million and more in full",
         {{200, "1234567.5"}},
         {"Verbraucherklasse|Symbol-Manager|Steckdosen", "Anschlusswert|individuell|1234567.500", "||",
          "Gleichzeitigkeit|Verbraucherklasse|1.000", "Auslastung|Verbraucherklasse|1.000", "||",
          "Effektiver Wert||1234567.500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cadsim::ObjectProperties o = {{1, kVpSym}, {2, "A1"}, {3, "S1"}};
        // A property of the case replaces the one with the same tag and is appended otherwise. The
        // "S9" case needs this, since the object would carry tag 3 twice if it were simply added.
        for (const auto& p : c.props) {
            bool replaced = false;
            for (auto& q : o)
                if (q.first == p.first) q.second = p.second, replaced = true;
            if (!replaced) o.push_back(p);
        }
        auto d = open(200, {o});
        EXPECT_EQ(rows(*d->page()), c.want);
    }
}

TEST_F(ConnectedLoad, TheListFollowsUpdateAndTheClassChoiceOnly) {
    auto d = open(200, twoSymbols({{200, "100"}, {436, "1"}}));
    auto& page = *d->page();
    savePicture(*d, "oxPropGlobalTabConValWIN.png");
    // Typing alone leaves the list as it was, so the effective value is still the one for a load
    // of 100. After the update button it is 12.5 * 0.8 * 0.9 = 9.000.
    typeInto(page, "SLECONVAL", "12.5");
    EXPECT_EQ(rows(page).back(), "Effektiver Wert||72.000");
    page.press("PBUPDATE");
    EXPECT_EQ(rows(page)[1], "Anschlusswert|individuell|12.500");
    EXPECT_EQ(rows(page).back(), "Effektiver Wert||9.000");
    // Entry 3 is class 2, whose factors are all 1, so the effective value equals the load. The
    // event is sent by hand to make the page react to the new selection, and no update button is
    // needed.
    list(page).setCurrentItemNo(3);
    list(page).notify(gui::Event::SelectionChanged);
    EXPECT_EQ(rows(page)[0], "Verbraucherklasse|individuell|Steckdosen");
    EXPECT_EQ(rows(page).back(), "Effektiver Wert||12.500");
}

TEST_F(ConnectedLoad, TheConsumerClassDialogReloadsOnOkOnly) {
    int answer = 0;
    std::vector<double> selections;
    // Stands in for the consumer class dialog and refers to the test's local variables. Status 0
    // means OK and adds a third class; any other status empties the classes, so a page that
    // wrongly reloaded after a cancel would be left with "<ohne>" alone.
    app::registerLaterDialog("OXVGDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        // -1 would show that the page passed no argument.
        selections.push_back(args.empty() ? -1 : args.front().number());
        app::DialogOutcome out;
        out.status = answer;
        if (answer == 0)
            classes.classes.push_back({3, 1.0, 1.0, 1.0, "Motoren"});
        else
            classes.classes.clear();  // a cancelled dialog changed nothing that counts
        return out;
    });
    auto d = open(200, twoSymbols({{200, "5"}, {436, "2"}}));
    auto& page = *d->page();
    typeInto(page, "SLECONVAL", "42");
    list(page).setCurrentItemNo(1);
    answer = 2;
    page.press("PBTYPES");
    // The classes are empty at this moment, so three entries prove that the page kept its list.
    EXPECT_EQ(list(page).itemCount(), 3);
    EXPECT_EQ(list(page).currentItemNo(), 1);
    // The cancelled call has emptied the classes, so they are set up again before the OK call adds
    // "Motoren".
    classes.classes = {{1, 0.8, 0.5, 0.9, "Beleuchtung"}, {2, 1.0, 1.0, 1.0, "Steckdosen"}};
    answer = 0;
    page.press("PBTYPES");
    // Both calls pass 1, the number of the selected entry "<ohne>".
    EXPECT_EQ(selections, (std::vector<double>{1, 1}));
    ASSERT_EQ(list(page).itemCount(), 4);
    EXPECT_EQ(list(page).itemText(4), "Motoren");
    // The typed load stays; the selection goes back to the stored class.
    EXPECT_EQ(page.get<gui::Edit>("SLECONVAL").text(), "42");
    // "<ohne>" had been selected before the button was pressed, but the reload selects by the
    // stored class 2, which is entry 3. Its typed neighbour, the load, is kept.
    EXPECT_EQ(list(page).currentItemNo(), 3);
    // The reload also rebuilds the rows and takes the typed 42 instead of the stored 5.
    EXPECT_EQ(rows(page)[1], "Anschlusswert|individuell|42.000");
}

// ---- info vector ----------------------------------------------------------------------------------

TEST_F(ValuePages, InfoVectorClassAndHeights) {
    // Tag 320 is the class, 321 the base height and 322 the height. An absent class is shown as
    // "Wand" and written as "0". For a class outside the list each object keeps its own value,
    // here 7 and 9. An empty height is accepted and stored empty, and blanks around a number are
    // removed.
    const struct {
        const char* storedClass;  // "<none>": absent
        const char* shown;        // "": no entry
        const char* deltaZ;
        const char* z;
        const char* message;  // nullptr: accepted
        const char* focus;
        VpList cls, deltaZStored, zStored;
    } cases[] = {
        {"<none>", "Wand", " 2.5 ", "3", nullptr, nullptr, {"0", "0"}, {"2.5", "2.5"}, {"3", "3"}},
        {"2", "Fenster", "999.99", "0", nullptr, nullptr, {"2", "2"}, {"999.99", "999.99"}, {"0", "0"}},
        {"3", "Durchbruch", "", "", nullptr, nullptr, {"3", "3"}, {"", ""}, {"", ""}},
        // A class other than 0 to 3 selects nothing and stays as it was.
        {"7", "", "1", "1", nullptr, nullptr, {"7", "9"}, {"1", "1"}, {"1", "1"}},
        {"1", "Tür", "1000", "1", "Ungültiger Wert Basishöhe (0.0-999.99).", "SLEDELTAZ", {}, {}, {}},
        {"1", "Tür", "1", "-0.5", "Ungültiger Wert Höhe (0.0-999.99).", "SLEZ", {}, {}, {}},
        {"1", "Tür", "x", "-1", "Ungültiger Wert Basishöhe (0.0-999.99).", "SLEDELTAZ", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.storedClass) + " " + c.deltaZ + " " + c.z);
        // The stored base height has blanks around it, and the field must show it without them.
        cadsim::ObjectProperties o = {{1, kVpSym}, {2, "A1"}, {321, " 1.25 "}};
        if (std::string(c.storedClass) != "<none>") o.push_back({320, c.storedClass});
        auto d = open(320, {o, {{1, kVpSym}, {2, "A2"}, {320, "9"}}});
        auto& page = *d->page();
        EXPECT_EQ(page.get<gui::ComboBox>("CBTYPE").currentText(), c.shown);
        EXPECT_EQ(page.get<gui::Edit>("SLEDELTAZ").text(), "1.25");
        typeInto(page, "SLEDELTAZ", c.deltaZ);
        typeInto(page, "SLEZ", c.z);
        // Accepted cases earlier in the table have already put records into the drawing, so a
        // refused case is compared with the state before OK and not with an empty list.
        const VpList before = stored(320);
        d->PBOK();
        if (c.message) {
            EXPECT_FALSE(d->isEnded());
            // In the last case both heights are wrong and the message is about the base height, so
            // that field is checked first.
            EXPECT_EQ(errorLine(*d), c.message);
            EXPECT_TRUE(focused(page, c.focus));
            EXPECT_FALSE(answerFileExists());
            EXPECT_EQ(stored(320), before);
            continue;
        }
        EXPECT_TRUE(d->isEnded());
        EXPECT_EQ(answered(320), c.cls);
        EXPECT_EQ(answered(321), c.deltaZStored);
        EXPECT_EQ(answered(322), c.zStored);
    }
}

// ---- local variables -------------------------------------------------------------------------------

class LocalVariables : public ValuePages {
protected:
    // Writes the defaults directly. A page opened afterwards finds them as if an earlier dialog
    // had stored them.
    void remember(const std::map<std::string, std::string>& values) {
        for (const auto& [k, v] : values) defaults().SETDEFAULT(k, Value(v));
    }
    // The second object alone has a value in 303, so a test can see whether the third variable was
    // overwritten or left alone.
    static VpObjects threeSymbols(std::vector<std::pair<int, std::string>> first = {}) {
        cadsim::ObjectProperties o = {{1, kVpSym}, {2, "A1"}};
        o.insert(o.end(), first.begin(), first.end());
        return {o, {{1, kVpSym}, {2, "A2"}, {303, "alt"}}, {{1, kVpSym}, {2, "A3"}}};
    }
};

TEST_F(LocalVariables, CallStatusDecidesMacroUseAndCounter) {
    // The initial call leaves the macros off and the value empty. "CALL_AGAIN" switches on the
    // remembered macros and advances the counter by the step, 5 + 2 = 7. Any other status also
    // uses the macros but keeps the counter at 5.
    const struct {
        const char* status;
        bool macroOn;
        const char* counter;
        const char* value;
    } cases[] = {{"CALL_INITIAL", false, "5", ""}, {"CALL_AGAIN", true, "7", "7"}, {"CALL_OTHER", true, "5", "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The defaults are set again for every case, because OK in the "CALL_AGAIN" case stores
        // the advanced counter 7 and the next case expects to start from 5.
        remember({{"LOCALVAR_USEM1", "1"},
                  {"LOCALVAR_M1", "($N0)"},
                  {"LOCALVAR_C1", "5"},
                  {"LOCALVAR_S1", "2"},
                  {"LOCALVAR_USEM3", "1"},
                  {"LOCALVAR_C3", "1"},
                  {"LOCALVAR_S3", "1"}});
        auto d = open(301, threeSymbols(), c.status);
        auto& page = *d->page();
        EXPECT_TRUE(ticked(page, "CBL1"));
        EXPECT_EQ(ticked(page, "CBM1"), c.macroOn);
        EXPECT_EQ(ticked(page, "CBM3"), c.macroOn);
        EXPECT_EQ(page.control("SLEM1")->isEnabled(), c.macroOn);
        EXPECT_EQ(page.get<gui::Edit>("SLEC1").text(), c.counter);
        EXPECT_EQ(page.get<gui::Edit>("SLEL1").text(), c.value);
        if (std::string(c.status) == "CALL_AGAIN") {
            savePicture(*d, "OXPROPGLOBALTABVARLOCALWIN.png");
            d->PBOK();
            EXPECT_TRUE(d->isEnded());
            // OK stores the counter that was used, not the next one. The step is added when the
            // page opens again, so each stored number has really been given out.
            EXPECT_EQ(defaultOf("LOCALVAR_C1"), "7");
            EXPECT_EQ(defaultOf("LOCALVAR_C3"), "2");
            // All three objects get the same 7: the counter advances from call to call, not from
            // object to object.
            EXPECT_EQ(answered(301), (VpList{"7", "7", "7"}));
            EXPECT_EQ(stored(301), (VpList{"A1=7", "A2=7", "A3=7"}));
        }
    }
}

TEST_F(LocalVariables, PaddedCounterAndTheFirstObjectsValue) {
    // The macro is trimmed, ($N3) pads the counter to three digits and ($X1) yields nothing here,
    // so 6 + 1 gives "Nr-007/".
    remember({{"LOCALVAR_USEM1", "1"},
              {"LOCALVAR_M1", " Nr-($N3)/($X1) "},
              {"LOCALVAR_C1", "6"},
              {"LOCALVAR_S1", "1"},
              {"LOCALVAR_USEM2", "1"},
              {"LOCALVAR_C2", "1"},
              {"LOCALVAR_S2", "1"}});
    auto d = open(301, threeSymbols({{302, "Flur"}}), "CALL_AGAIN");
    auto& page = *d->page();
    EXPECT_EQ(page.get<gui::Edit>("SLEL1").text(), "Nr-007/");
    // The first object's L2 wins over the macro.
    EXPECT_EQ(page.get<gui::Edit>("SLEL2").text(), "Flur");
    // Macro 2 was remembered as on, but a value on the first object switches it off and disables
    // its counter. OK then stores this state, which is why the default reads "0" below.
    EXPECT_FALSE(ticked(page, "CBM2"));
    EXPECT_FALSE(page.control("SLEC2")->isEnabled());
    // L3 unticked: its property stays as it was on every object.
    tick(page, "CBL3", false);
    EXPECT_FALSE(page.control("SLEL3")->isEnabled());
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(defaultOf("LOCALVAR_USEM2"), "0");
    EXPECT_EQ(defaultOf("LOCALVAR_M1"), "Nr-($N3)/($X1)");
    EXPECT_EQ(answered(301), (VpList{"Nr-007/", "Nr-007/", "Nr-007/"}));
    EXPECT_EQ(answered(302), (VpList{"Flur", "Flur", "Flur"}));
    // The second object keeps "alt" and the others still have no tag 303. An empty value here
    // would mean that the unticked variable had been written after all.
    EXPECT_EQ(answered(303), (VpList{"<none>", "alt", "<none>"}));
}

// The second object came with "alt" in 303. Since the variable is ticked, its empty field
// overwrites that value; unticking is the way to keep it.
TEST_F(LocalVariables, ATickedVariableWithoutValueWritesAnEmptyValue) {
    auto d = open(301, threeSymbols());
    d->PBOK();
    EXPECT_EQ(answered(303), (VpList{"", "", ""}));
    EXPECT_EQ(stored(303), (VpList{"A1=", "A2=", "A3="}));
}

TEST_F(LocalVariables, MacroCounterAndStepChecks) {
    // The counter may be 1 to 999999 and the step 1 to 100000, both limits included. In the
    // accepted case the sum of the two lies beyond the counter's limit, which does not matter
    // because the step is not added on OK.
    const struct {
        const char* macro;
        const char* counter;
        const char* step;
        const char* message;  // nullptr: accepted
        const char* focus;
    } cases[] = {
        {"  ", "1", "1", "Ungültiger Wert für Makro.", "SLEM2"},
        {"($N0)", "0", "1", "Ungültiger Wert für Zähler (1-999999).", "SLEC2"},
        {"($N0)", "1000000", "1", "Ungültiger Wert für Zähler (1-999999).", "SLEC2"},
        {"($N0)", "", "1", "Ungültiger Wert für Zähler (1-999999).", "SLEC2"},
        {"($N0)", "-5", "1", "Ungültiger Wert für Zähler (1-999999).", "SLEC2"},
        {"($N0)", "1", "0", "Ungültiger Wert für Zähler (1-100000).", "SLES2"},
        {"($N0)", "1", "100001", "Ungültiger Wert für Zähler (1-100000).", "SLES2"},
        {"($N0)", "1", "-2", "Ungültiger Wert für Zähler (1-100000).", "SLES2"},
        {"($N0)", "999999", "100000", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.macro) + "/" + c.counter + "/" + c.step);
        // Known defaults are set for every case, so that a refused OK can be shown to have stored
        // neither the counter nor the step.
        remember({{"LOCALVAR_C2", "3"}, {"LOCALVAR_S2", "4"}});
        auto d = open(301, threeSymbols());
        auto& page = *d->page();
        tick(page, "CBM2", true);
        typeInto(page, "SLEM2", c.macro);
        typeInto(page, "SLEC2", c.counter);
        typeInto(page, "SLES2", c.step);
        // An unticked macro is never checked.
        typeInto(page, "SLEC1", "0");
        // Macro 1 is off while its counter holds an invalid 0. The messages below are all about
        // macro 2, and the last case is accepted in spite of that 0.
        d->PBOK();
        if (!c.message) {
            EXPECT_TRUE(d->isEnded());
            // The value is made from the counter as typed, without the step.
            EXPECT_EQ(answered(302), (VpList{"999999", "999999", "999999"}));
            EXPECT_EQ(defaultOf("LOCALVAR_S2"), "100000");
            continue;
        }
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(errorLine(*d), c.message);
        EXPECT_TRUE(focused(page, c.focus));
        EXPECT_FALSE(answerFileExists());
        EXPECT_EQ(defaultOf("LOCALVAR_C2"), "3");
        EXPECT_EQ(defaultOf("LOCALVAR_S2"), "4");
        // "Makro testen ..." refuses the same way.
        d->CLEARERRMSG();
        page.press("PBT2");
        EXPECT_EQ(errorLine(*d), c.message);
    }
}

TEST_F(LocalVariables, TestingTheMacroShowsTheValueOnlyForATickedVariable) {
    auto d = open(301, threeSymbols());
    auto& page = *d->page();
    tick(page, "CBM1", true);
    typeInto(page, "SLEC1", "12");
    // With the variable unticked the test still runs its checks, but a good macro leaves both the
    // value field and the message line empty.
    tick(page, "CBL1", false);
    page.press("PBT1");
    EXPECT_EQ(page.get<gui::Edit>("SLEL1").text(), "");
    EXPECT_EQ(errorLine(*d), "");
    // The macro is checked even though its variable is unticked, so an empty one is refused.
    typeInto(page, "SLEM1", "");
    page.press("PBT1");
    EXPECT_EQ(errorLine(*d), "Ungültiger Wert für Makro.");
    typeInto(page, "SLEM1", "K($N2)");
    tick(page, "CBL1", true);
    page.press("PBT1");
    // A successful test also takes away the message of the refused one before it.
    EXPECT_EQ(errorLine(*d), "");
    EXPECT_EQ(page.get<gui::Edit>("SLEL1").text(), "K12");
}

TEST_F(LocalVariables, CancelStoresNoDefault) {
    // The status makes the page advance the counter to 5 + 2 = 7, but in its field only. The
    // stored 5 has to survive the cancel, or a number would be skipped.
    remember({{"LOCALVAR_USEM1", "0"}, {"LOCALVAR_M1", "A($N0)"}, {"LOCALVAR_C1", "5"}, {"LOCALVAR_S1", "2"}});
    auto d = open(301, threeSymbols(), "CALL_AGAIN");
    EXPECT_EQ(d->page()->get<gui::Edit>("SLEC1").text(), "7");
    tick(*d->page(), "CBM1", true);
    typeInto(*d->page(), "SLEM1", "B($N0)");
    d->pressEscape();
    // The dialog is destroyed before the defaults are read, so anything stored while closing would
    // be noticed too.
    d.reset();
    EXPECT_EQ(defaultOf("LOCALVAR_USEM1"), "0");
    EXPECT_EQ(defaultOf("LOCALVAR_M1"), "A($N0)");
    EXPECT_EQ(defaultOf("LOCALVAR_C1"), "5");
    EXPECT_EQ(defaultOf("LOCALVAR_S1"), "2");
    // The key was never set, so 0 means that it is still absent and the page has not stored its
    // own starting text.
    EXPECT_EQ(defaults().SEEKDEFAULT("LOCALVAR_M2"), 0);
    EXPECT_FALSE(answerFileExists());
}

// ---- label status ----------------------------------------------------------------------------------

class LabelStatus : public ValuePages {
protected:
    void SetUp() override {
        ValuePages::SetUp();
        // The directory is known once the base SetUp has started the program. The unnamed stream
        // closes at the end of the statement, so the file is complete before a page reads it. Its
        // two styles are numbered 1 and 2.
        std::ofstream(sfs::path(app::appObject()->CSOFT2()) / "OXTAGS.INI", std::ios::binary)
            << "[TAGSTYLES]\r\nHowMany=2\r\n[Style1]\r\nName=Normal\r\n[Style2]\r\nName=Klein\r\n";
    }
    // The tags 401, 408 and 498 belong to symbols and are shown in CBSTATUS, CBSTATUS2 and
    // CBTAGSTYLE. Text elements use 349 and CBSTATUS3 instead.
    static cadsim::ObjectProperties symbol(const char* handle, const char* s401, const char* s408, const char* s498) {
        return {{1, kVpSym}, {2, handle}, {401, s401}, {408, s408}, {498, s498}};
    }
    static cadsim::ObjectProperties text(const char* handle, const char* s349) {
        return {{1, kVpText}, {2, handle}, {349, s349}};
    }
    static std::string shown(OXPROPGLOBALTAB& page, const char* list) {
        return page.get<gui::ComboBox>(list).currentText();
    }
    static bool enabled(OXPROPGLOBALTAB& page, const char* list) { return page.control(list)->isEnabled(); }
};

TEST_F(LabelStatus, SymbolsShowTheLastVisitedSymbolAndTextsTheirOwnList) {
    // Symbols, a text element and a route are mixed. The style shown below, "Klein", is number 2,
    // which symbol B alone carries.
    auto d = open(401, {symbol("A", "0", "1", "1"),
                        symbol("B", "2", "0", "2"),
                        text("C", "1"),
                        symbol("D", "0", "0", "0"),
                        {{1, std::string("oxITr")}, {2, "E"}, {349, "1"}}});
    auto& page = *d->page();
    EXPECT_EQ(shown(page, "CBSTATUS"), "Fix");
    EXPECT_EQ(shown(page, "CBSTATUS2"), "Auto");
    EXPECT_EQ(shown(page, "CBTAGSTYLE"), "Klein");
    EXPECT_EQ(shown(page, "CBSTATUS3"), "Fixe Position");
    for (const char* list : {"CBSTATUS", "CBSTATUS2", "CBSTATUS3", "CBTAGSTYLE"})
        EXPECT_TRUE(enabled(page, list)) << list;
    savePicture(*d, "OXPROPGLOBALTABLABELSTATUSWIN.png");
    // Two lists are changed and two are left alone. On OK the untouched lists are written to every
    // symbol as well: "Fix" becomes "1" in 401 although no symbol came with a 1, and "Klein"
    // becomes "2" in 498.
    page.get<gui::ComboBox>("CBSTATUS2").selectText("Fix");
    page.get<gui::ComboBox>("CBSTATUS3").selectText("Auto");
    d->PBOK();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->statusToSend(), "JOB");
    EXPECT_EQ(answered(401), (VpList{"1", "1", "<none>", "1", "<none>"}));
    EXPECT_EQ(answered(408), (VpList{"1", "1", "<none>", "1", "<none>"}));
    EXPECT_EQ(answered(498), (VpList{"2", "2", "<none>", "2", "<none>"}));
    // A route counts as another object for the display but is not written.
    EXPECT_EQ(answered(349), (VpList{"<none>", "<none>", "0", "<none>", "1"}));
    EXPECT_EQ(stored(401), (VpList{"A=1", "B=1", "D=1"}));
}

TEST_F(LabelStatus, OnlySymbolsOrOnlyTexts) {
    // Style 5 lies beyond the two styles of the file, so "<ohne>" is shown and OK writes "0" in
    // its place. An empty 349 on a text element is likewise written as "0".
    const struct {
        const char* what;
        VpObjects objects;
        bool symbolLists, textList;
        const char* style;
        VpList s401, s498, s349;
    } cases[] = {
        {"only symbols, a style beyond the file",
         {symbol("A", "", "", "5"), symbol("B", "1", "", "")},
         true,
         false,
         "<ohne>",
         {"1", "1"},
         {"0", "0"},
         {"<none>", "<none>"}},
        {"only text elements",
         {text("C", "0"), text("F", "")},
         false,
         true,
         "<ohne>",
         {"<none>", "<none>"},
         {"<none>", "<none>"},
         {"0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = open(401, c.objects);
        auto& page = *d->page();
        EXPECT_EQ(enabled(page, "CBSTATUS"), c.symbolLists);
        EXPECT_EQ(enabled(page, "CBSTATUS2"), c.symbolLists);
        EXPECT_EQ(enabled(page, "CBSTATUS3"), c.textList);
        EXPECT_TRUE(enabled(page, "CBTAGSTYLE"));
        EXPECT_EQ(shown(page, "CBTAGSTYLE"), c.style);
        // The style list stays enabled for text elements, but a choice made there has no effect on
        // them: 498 is still absent after OK.
        if (!c.symbolLists) page.get<gui::ComboBox>("CBTAGSTYLE").selectText("Normal");
        d->PBOK();
        EXPECT_EQ(answered(401), c.s401);
        EXPECT_EQ(answered(498), c.s498);
        EXPECT_EQ(answered(349), c.s349);
    }
}

// ---- radius ----------------------------------------------------------------------------------------

TEST_F(ValuePages, RadiusRange) {
    // Both limits are accepted, 0.05 and 999.999, and blanks around the number are removed. An
    // empty field is refused here, whereas the connected load and the heights accept one.
    const struct {
        const char* typed;
        const char* stored;  // nullptr: refused
    } cases[] = {{"0.05", "0.05"}, {" 999.999 ", "999.999"}, {"2", "2"}, {"0.049", nullptr}, {"1000", nullptr},
                 {"", nullptr},    {"abc", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The second object has no radius and receives the typed one together with the first.
        auto d = open(393, {{{1, kVpSym}, {2, "A1"}, {393, "1.5"}}, {{1, kVpSym}, {2, "A2"}}});
        auto& sle = d->page()->get<gui::Edit>("SLERADIUS");
        EXPECT_EQ(sle.text(), "1.5");
        sle.setText(c.typed);
        // The accepted cases at the top of the table leave records in the drawing, so a refused
        // case has to be compared with this snapshot.
        const VpList before = stored(393);
        d->PBOK();
        if (c.stored) {
            EXPECT_TRUE(d->isEnded());
            EXPECT_EQ(answered(393), (VpList{c.stored, c.stored}));
            EXPECT_EQ(stored(393), (VpList{std::string("A1=") + c.stored, std::string("A2=") + c.stored}));
            continue;
        }
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(errorLine(*d), "Ungültiger Wert für Radius (0.05-999.999).");
        // The refused text stays in the field for the user to correct.
        EXPECT_EQ(sle.text(), c.typed);
        EXPECT_FALSE(answerFileExists());
        EXPECT_EQ(stored(393), before);
    }
}

}  // namespace
