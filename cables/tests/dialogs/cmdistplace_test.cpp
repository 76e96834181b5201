// "Verteiler platzieren" with the program's own symbol library, and the
// circuit lines' job file, on the cable manager window's fixture.
#include "cables/tests/cmwindowfixture.h"

#include <fstream>
#include <sstream>

#include "cables/oxcmcable.h"
#include "data/dbstruct.h"
#include "data/stationid.h"
#include "data/tablechecks.h"
#include "objects/oxidataipc.h"
#include "platform/fs/fs.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsymgroup.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/faultloop.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMDIALOG;
using tamo::cables::OXCMSYMBOL;

namespace {

// Lets the fixture below use LibraryTest's symbol library without running it as a test of its own.
// SetUp and TearDown are made public for that, and the empty TestBody is needed because a class
// with a pure virtual function could not be a member.
struct PlaceLibraryBuilder : tamo::symbols::testing::LibraryTest {
    void TestBody() override {}
    using LibraryTest::SetUp;
    using LibraryTest::TearDown;
};

// The layer choice of a group with several layers: its first layer, or cancel.
class PlaceLayers : public tamo::symbols::SymbolDialogLinks {
public:
    // Counts the call before deciding, so a cancelled choice is counted too. The default result
    // stands for no choice and is also returned for a missing group or one without layers.
    tamo::symbols::LayerChoiceResult pickLayer(QWidget*, bool, const tamo::symbols::LayerChoice& choice) override {
        ++asked;
        if (cancel || !choice.group || choice.group->_XALAYERS.empty()) return {};
        return {true, choice.group->_XALAYERS.front(), 1};
    }
    int asked = 0;
    bool cancel = false;
};

// Symbol of the one-layer group "Ohne Tag", and one of a group with two layers.
constexpr const char* kOneLayerSymbol = "00201020001";
constexpr const char* kTwoLayerSymbol = "00201010001";

class DistPlacement : public CableManager {
protected:
    // The base fixture comes first because project(), dm_ and links_ belong to it. Library 002 is
    // made current to match the symbol constants, which begin with 002.
    void SetUp() override {
        CableManager::SetUp();
        builder_.SetUp();
        ASSERT_EQ(tamo::data::CHECKDBFSTRUCTURE(project() + "/CMDATA.DBF", tamo::data::layouts::cmdataWanted()), 1);
        // A second line of the same description as the first.
        structure({{"0010104", "Licht"}});
        links_.makeLibrary = [] {
            return std::unique_ptr<tamo::objects::SymbolLibrary>(
                std::make_unique<tamo::symbols::DocManSymbolLibrary>(std::make_unique<tamo::symbols::OXSL>()));
        };
        ASSERT_TRUE(dm_.SETCURRENTSYMLIBOZ("002"));
        tamo::symbols::setSymbolDialogLinks(&layers_);
        symOz(kOneLayerSymbol);
    }
    void TearDown() override {
        // The links were given the address of layers_, a member of this fixture. It is taken back
        // while the member still lives, or the next user would follow a pointer to a destroyed
        // object.
        tamo::symbols::setSymbolDialogLinks(nullptr);
        builder_.TearDown();
        CableManager::TearDown();
    }
    // Replaces the INI file and then drops the cached profile values; without that, a symbol
    // changed in mid-test could still be read as the earlier one.
    void symOz(const std::string& oz) {
        writeMasterIni("TPI2.INI", "[Settings]\r\nActive=1\r\nSymOZ=" + oz + "\r\n");
        profile::clearCache();
    }
    std::unique_ptr<OXCMDIALOG> openOn(const std::string& item) {
        auto d = open();
        EXPECT_EQ(d->_XSIRC, 2);
        tree(*d).selectItem(item);
        d->TREEVIEWSELECTIONCHANGED();
        return d;
    }
    // What the symbol itself appends as its insertion data on its group's layer.
    std::vector<std::string> insertionData(const std::string& oz) {
        tamo::symbols::OXSL* lib = tamo::symbols::documentLibrary();
        auto sym = lib->_XOSYMS->GETSYM(oz);
        auto group = lib->GETSYMGROUPFROMSYMOZ(oz);
        // GETINSLAYER has to run before _XCINSLAYER and _XCINSCOLOR are read for SAVE2RESULTS. In
        // a group with one layer it does not call pickLayer.
        EXPECT_TRUE(group->GETINSLAYER(nullptr));
        return sym->SAVE2RESULTS(nullptr, group->_XCINSLAYER, group->_XCINSCOLOR);
    }
    // Rows "DWG/LINENR/KNR/HFROM/HTO/KABEL_ART/KABEL_DIM" of the cable table.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted()) continue;
            std::string r;
            for (const char* f : {"DWG", "LINENR", "KNR", "HFROM", "HTO", "KABEL_ART", "KABEL_DIM"})
                r += (r.empty() ? "" : "/") + t.getString(f, true);
            out.push_back(r);
        }
        return out;
    }

    PlaceLibraryBuilder builder_;
    PlaceLayers layers_;
};

TEST_F(DistPlacement, EachDescriptionIsSentOnceWithTheSymbolsInsertionData) {
    auto d = openOn("01");
    ASSERT_TRUE(d->PBDIST());
    EXPECT_EQ(d->statusToSend(), "JOB");
    // Four lines lie below the item, 0101 to 0104, but 0101 and 0104 are both "Licht", so three
    // descriptions go out. The third value is their count, which tells where the symbol's
    // insertion data begins.
    std::vector<std::string> want = {"TPI2", "0", "3", "Licht", "Steckdosen", "Reserve"};
    const auto data = insertionData(kOneLayerSymbol);
    ASSERT_FALSE(data.empty());
    want.insert(want.end(), data.begin(), data.end());
    EXPECT_EQ(d->resultsToSend(), want);
    EXPECT_EQ(layers_.asked, 0);  // the group's only layer
}

TEST_F(DistPlacement, AnItemWithoutDescendantsSendsTheCountZero) {
    auto d = openOn("0102");
    ASSERT_TRUE(d->PBDIST());
    std::vector<std::string> want = {"TPI2", "0", "0"};
    const auto data = insertionData(kOneLayerSymbol);
    want.insert(want.end(), data.begin(), data.end());
    EXPECT_EQ(d->resultsToSend(), want);
}

TEST_F(DistPlacement, ACancelledLayerChoiceSendsNothing) {
    symOz(kTwoLayerSymbol);
    layers_.cancel = true;
    auto d = openOn("01");
    // A group with two layers makes PBDIST ask for one. Cancelling there ends it with false, and
    // no partly filled results remain.
    EXPECT_FALSE(d->PBDIST());
    EXPECT_EQ(layers_.asked, 1);
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_TRUE(d->resultsToSend().empty());
}

TEST_F(DistPlacement, ASymbolTheLibraryLacksIsReported) {
    for (const char* oz : {"-1", "00299999999"}) {
        gui::test::reset();
        gui::test::setActive(true);
        symOz(oz);
        auto d = openOn("01");
        gui::test::queueAnswer(gui::IDOK);
        d->PBDIST();
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u) << oz;
        EXPECT_EQ(gui::test::shownBoxes()[0].text, "Verteiler-Symbol nicht gefunden.");
        EXPECT_EQ(gui::test::shownBoxes()[0].caption.find("Info") != std::string::npos, true);
        EXPECT_EQ(d->statusToSend(), "CANCEL") << oz;
    }
}

TEST_F(DistPlacement, WithoutACurrentItemNothingIsPlaced) {
    auto d = open();
    // System 002 has no items.
    d->get<gui::ComboBox>("CBSYSTEM").setCurrentItemNo(2);
    d->LISTBOXSELECT("CBSYSTEM");
    ASSERT_FALSE(d->_XOOB);
    // True does not mean that a job goes out: with no current item PBDIST ends without a box and
    // the status is CANCEL.
    EXPECT_TRUE(d->PBDIST());
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(DistPlacement, TheAnswerGivesEachLineACableToItsDescriptionsSymbol) {
    const auto before = rows();
    {
        auto d = openOn("01");
        // After "TPI2" and "0" come the count and then each description joined to its handle by a
        // bar. Sent with CANCEL, even a valid pair must leave the table untouched.
        ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS("CANCEL", {"TPI2", "0", "1", "Licht|H1"}));
        d->PBDISTCALLBACK();
        EXPECT_EQ(d->statusToSend(), "CANCEL");
    }
    EXPECT_EQ(rows(), before);

    auto d = openOn("01");
    // "Reserve" got no answer; a handle may itself hold bars.
    ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS("JOB", {"TPI2", "0", "2", "Licht|H1", "Steckdosen|H2|x"}));
    // The text is split at its first bar, so "Steckdosen|H2|x" gives the description "Steckdosen"
    // and the handle "H2|x".
    d->PBDISTCALLBACK();
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    std::vector<std::string> want = before;
    // Numbers go on from the highest of the line over all drawings.
    want.insert(want.end(), {"IN-0001/0101/0003//H1/?/?", "IN-0001/0102/0002//H2|x/?/?", "IN-0001/0103/0001///?/?",
                             "IN-0001/0104/0001//H1/?/?"});
    EXPECT_EQ(rows(), want);
}

// ---- circuit lines -----------------------------------------------------------------------------------

struct End {
    std::string handle;
    // Zero means absent: for uv no board class is set on the drawing object, for vg the end gets
    // no library symbol and _XOSYM stays null.
    int uv = 0, vg = 0;
};

class CircuitLines : public CableManager {
protected:
    void SetUp() override {
        CableManager::SetUp();
        // Class 1 switches, class 2 luminaires, class 3 neither.
        writeMasterIni("OXV.INI",
                       "[UVGEN]\r\nTypes=3\r\nType1_Name=Schalter\r\nType1_Switch=1\r\n"
                       "Type2_Name=Leuchte\r\nType2_Lum=1\r\nType3_Name=Steckdose\r\n");
        profile::clearCache();
    }
    // An end: handle, board class of its drawing object, consumer class (0: no library symbol).
    static std::shared_ptr<OXCMSYMBOL> end(const std::string& handle, int uvType, int vgType) {
        auto s = std::make_shared<OXCMSYMBOL>();
        s->_XCHANDLE = handle;
        s->_XOOBJECT = symbol(handle);
        if (uvType) s->_XOOBJECT->SETPROPVALUE(OXI::KPROPUVTYPE, std::to_string(uvType));
        if (vgType) {
            s->_XOSYM = std::make_shared<tamo::objects::SymbolRecord>();
            s->_XOSYM->_XSIVGTYPE = static_cast<std::int16_t>(vgType);
        }
        return s;
    }
    static std::shared_ptr<OXCMCABLE> cable(const End& from, const End& to) {
        auto c = std::make_shared<OXCMCABLE>();
        c->_XCHFROM = from.handle;
        c->_XCHTO = to.handle;
        c->_XOSYMBOLFROM = end(from.handle, from.uv, from.vg);
        c->_XOSYMBOLTO = end(to.handle, to.uv, to.vg);
        return c;
    }
    static std::string jobFile() {
        // Binary mode keeps the CR LF pairs that the expected texts contain. A missing file gives
        // a text of its own, so an expected "" demands that an empty file was really written.
        std::ifstream in(std::filesystem::path(tamo::data::OXGETTEMP()) / "OXCLINES.CAD", std::ios::binary);
        if (!in) return "(missing)";
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

const End kSwitch{"S1", 0, 1}, kSwitch2{"S2", 0, 1}, kLum{"L1", 0, 2}, kLum2{"L2", 0, 2}, kSocket{"P1", 0, 3},
    kMain{"UV", 1, 0}, kSub{"UV2", 2, 0}, kBare{"X1", 0, 0};

TEST_F(CircuitLines, PairsOfTheCablesGoToTheJobFile) {
    struct Case {
        const char* what;
        // In these cases an entry comes from a switch with a luminaire or socket, from two
        // luminaires, and from a sub-board with a luminaire. The main board, two switches, a
        // socket with a luminaire and an end without any class yield none.
        std::vector<std::pair<End, End>> cables;
        // Three text lines make an entry: 1 for a pair with a switch or 0 for one without, then
        // two handles. A switch goes second whatever the cable's direction, so S1 to L1 and L1 to
        // S1 fall together as 1, L1, S1. Pairs without a switch keep their direction: L1 to L2
        // twice is one entry, but L1 to L2 and L2 to L1 are two.
        std::string file;
    } cases[] = {
        {"switch to luminaire and back", {{kSwitch, kLum}, {kLum, kSwitch}}, "1\r\nL1\r\nS1\r\n"},
        {"two luminaires one way", {{kLum, kLum2}, {kLum, kLum2}}, "0\r\nL1\r\nL2\r\n"},
        {"two luminaires both ways", {{kLum, kLum2}, {kLum2, kLum}}, "0\r\nL1\r\nL2\r\n0\r\nL2\r\nL1\r\n"},
        {"main board", {{kMain, kLum}, {kLum, kMain}}, ""},
        {"sub-board", {{kSub, kLum}, {kLum2, kSub}}, "0\r\nUV2\r\nL1\r\n0\r\nL2\r\nUV2\r\n"},
        {"two switches, socket to luminaire", {{kSwitch, kSwitch2}, {kSocket, kLum}}, ""},
        {"switch to socket", {{kSocket, kSwitch}}, "1\r\nP1\r\nS1\r\n"},
        {"no library symbol", {{kBare, kLum}}, ""},
        {"luminaires first", {{kSwitch, kLum}, {kLum, kLum2}}, "0\r\nL1\r\nL2\r\n1\r\nL1\r\nS1\r\n"},
    };
    for (const auto& c : cases) {
        auto d = open();
        std::vector<std::shared_ptr<OXCMCABLE>> cables;
        for (const auto& [from, to] : c.cables) cables.push_back(cable(from, to));
        // An end missing: the cable is skipped.
        auto open = cable(kLum, kLum2);
        open->_XOSYMBOLTO = nullptr;
        cables.push_back(open);
        // CLINES succeeds without pairs as well. The job still goes out with an empty file, so the
        // entries of the previous case do not remain.
        EXPECT_TRUE(d->CLINES(cables)) << c.what;
        EXPECT_EQ(jobFile(), c.file) << c.what;
        EXPECT_EQ(d->statusToSend(), "JOB") << c.what;
        EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{"CLINES", "0"})) << c.what;
    }
}

// Each write fails in turn, as a disk that fills there and as one I/O
// error: the earlier job file stays byte for byte, no job goes to the CAD
// side, and the box names the file and why.
TEST_F(CircuitLines, EveryWriteOfTheJobFileFailsInTurnAndNoJobGoesOut) {
    const sfs::path temp = tamo::data::OXGETTEMP();
    ASSERT_TRUE(tamo::fs::writeFileAtomic(temp / "OXCLINES.CAD", "0\r\nALT1\r\nALT2\r\n"));
    const std::string before = jobFile();
    auto d = open();
    const std::vector<std::shared_ptr<OXCMCABLE>> cables = {cable(kSwitch, kLum), cable(kLum, kLum2)};
    gui::test::setActive(true);
    gui::test::setFailureHandler([](const std::string&) {});
    std::string wrong;
    // A job file written before the exchange file failed is harmless: no job
    // tells the CAD side to read it. The exchange file is judged by its box.
    const auto withoutExchangeFile = [](std::map<std::string, std::string>& state) { state.erase("OXIPC.DAT"); };
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        const auto counts = tamo::testsupport::faultLoop(
            temp.string(), error, onwards,
            [&] {
                const std::size_t shown = gui::test::shownBoxes().size();
                // The runs share one dialog, and a run that succeeds leaves _XSIRC at
                // KCADCALLBACK. Without the reset a failed run after it would look as if its job
                // had gone out.
                d->_XSIRC = 2;
                tamo::testsupport::RunAnswer a;
                a.ok = d->CLINES(cables);
                a.box = tamo::testsupport::boxesSince(shown);
                const bool handed = d->_XSIRC == OXCMDIALOG::KCADCALLBACK;
                // Three signs have to agree: CLINES returns true exactly when the job was handed
                // over and no box came up.
                if (a.ok != handed || a.ok != a.box.empty()) wrong += "answer, job and box disagree: " + a.box + "\n";
                if (!a.ok && a.box.find("OXCLINES.CAD") != std::string::npos && jobFile() != before)
                    wrong += "the earlier job file changed\n";
                if (a.ok && jobFile() != "0\r\nL1\r\nL2\r\n1\r\nL1\r\nS1\r\n") wrong += "job file " + jobFile() + "\n";
                return a;
            },
            withoutExchangeFile);
        tamo::testsupport::printFaultLoop("circuit lines job file", error, counts);
        EXPECT_EQ(counts.problems, "");
        // A loop that made no write fail could pass the other checks, so at least three failed
        // calls are demanded.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        for (const auto& e : sfs::directory_iterator(temp))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
    EXPECT_EQ(wrong, "");
}

TEST_F(CircuitLines, TheCallbackStoresTheReturnedObjectsOnlyOnJob) {
    auto d = open();
    // CANCEL has to come before JOB: both passes share the project, and once JOB has stored CL1
    // the check for CANCEL would find it.
    for (const char* status : {"CANCEL", "JOB"}) {
        // The object file is written in both passes, so the status alone decides whether CL1 is
        // stored. Either way the dialog ends at CANCEL.
        ASSERT_TRUE(tamo::cadsim::CadSim::writeObjects(
            "OXIDB.IPC", {{{OXI::KPROPOBJECTTYPE, "oxISym"}, {OXI::KPROPCADHANDLE, "CL1"}, {OXI::KPROPSYMOZ, "S1"}}}));
        ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS(status, {}));
        d->PBCLINESCALLBACK();
        EXPECT_EQ(d->statusToSend(), "CANCEL");
        const auto active = activeSymbols();
        const bool stored = std::find(active.begin(), active.end(), "CL1") != active.end();
        EXPECT_EQ(stored, std::string(status) == "JOB") << status;
    }
}

}  // namespace

namespace {

// Symbols in the drawing: S1 a switch, L1 and L2 luminaires; cables between
// them in this drawing (IN-0001) and in another one.
class CircuitLineButtons : public CircuitLines {
protected:
    void SetUp() override {
        CircuitLines::SetUp();
        links_.makeLibrary = [] {
            auto lib = std::make_unique<FakeLibrary>();
            // The last arguments, 1 and 2, are the consumer classes set up in OXV.INI, which make
            // SW a switch and LU a luminaire.
            lib->symbols["SW"] = symbolRecord("SW", "Schalter", 0, 0.0, 1);
            lib->symbols["LU"] = symbolRecord("LU", "Leuchte", 0, 0.0, 2);
            return lib;
        };
        for (const auto& [h, oz] :
             std::vector<std::pair<std::string, std::string>>{{"S1", "SW"}, {"L1", "LU"}, {"L2", "LU"}})
            ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol(h, oz)));
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
        // The third row is the second with its ends swapped, in another drawing. As the two
        // directions count as separate pairs, it would show in the job file if drawings were
        // mixed.
        for (const auto& [dwg, line, knr, from, to] :
             std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string>>{
                 {"IN-0001", "0102", "0002", "S1", "L1"},
                 {"IN-0001", "0103", "0001", "L1", "L2"},
                 {"IN-0002", "0103", "0002", "L2", "L1"}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", dwg));
            EXPECT_TRUE(t.putString("SYSNR", "001"));
            EXPECT_TRUE(t.putString("LINENR", line));
            EXPECT_TRUE(t.putString("KNR", knr));
            EXPECT_TRUE(t.putString("HFROM", from));
            EXPECT_TRUE(t.putString("HTO", to));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // These index files date from before the rows were appended. They are removed once the
        // table is closed, so no index lacking the rows is left to hide them.
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
            sfs::remove(sfs::path(project()) / ix);
    }
};

TEST_F(CircuitLineButtons, UpdateTakesEveryLineOfThisDrawing) {
    auto d = open();
    d->PBUPDATECLINES();
    // The luminaires' cable of the other drawing (L2 to L1) stays out.
    EXPECT_EQ(jobFile(), "0\r\nL1\r\nL2\r\n1\r\nL1\r\nS1\r\n");
    EXPECT_EQ(d->statusToSend(), "JOB");
    EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{"CLINES", "0"}));
}

TEST_F(CircuitLineButtons, CLinesTakesTheListedCables) {
    auto d = openOn("0102");
    ASSERT_EQ(d->page().get<tamo::app::OXLV>("LVC").itemCount(), 1);
    d->PBCLINES();
    EXPECT_EQ(jobFile(), "1\r\nL1\r\nS1\r\n");
    EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{"CLINES", "0"}));
}

}  // namespace
