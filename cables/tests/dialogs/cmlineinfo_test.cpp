// The line information of the cable manager's main page on the window's
// fixture: consumers, length and load of the listed cables against the line's
// limits, and the running totals kept for a line's continuation.
#include "cables/tests/cmwindowfixture.h"

#include "cables/dialogs/oxmerrdialog.h"
#include "cables/oxcmcable.h"
#include "cables/oxcmstdman.h"
#include "platform/gui/testdriver.h"
#include "symbols/oxvgtypes.h"

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMDIALOG;
using tamo::cables::OXCMSYMBOL;

namespace {

// One row of the line information as the list shows it. The figures stay text, so a comparison
// covers the two decimals and an empty limit as well as the value.
struct Row {
    std::string caption, value, max;
    // 1 while the value is within its limit or has none, 2 once it is above it.
    int image;
    // Needed to compare whole vectors of rows, which checks their number and order too.
    bool operator==(const Row&) const = default;
};
// Lets the test framework print readable rows when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{" << r.caption << "|" << r.value << "|" << r.max << "|" << r.image << "}";
}

// Fixture that gives the window a small set of consumer classes and lets a test wire the listed
// cables in memory. Tests change the cable objects and limits, call DISPLAYLINEINFO() and compare
// what rows() reads back from the list.
class CableLineInfo : public CableManager {
protected:
    void SetUp() override {
        CableManager::SetUp();
        tamo::cables::installCableLineInfoCommands();
    }
    void TearDown() override {
        OXCMDIALOG::setCommand("PBLINEINFOREFRESH", nullptr);
        CableManager::TearDown();
    }
    // Hides the base function of the same name, so tests get a window whose class table is already
    // filled with 7 and 8.
    std::unique_ptr<OXCMDIALOG> openOn(const std::string& line) {
        auto d = CableManager::openOn(line);
        // Consumer class 7 is counted by the cable manager, class 8 is not.
        d->_XOCMVGTYPES = std::make_shared<tamo::symbols::OXVGTYPES>();
        for (int id : {7, 8}) {
            auto t = std::make_shared<tamo::symbols::OXVGTYPE>();
            t->_XSIID = static_cast<std::int16_t>(id);
            t->_XLCM = id == 7;
            d->_XOCMVGTYPES->ADDTYPE(t);
        }
        return d;
    }
    static std::vector<std::shared_ptr<OXCMCABLE>> listed(OXCMDIALOG& d) {
        std::vector<std::shared_ptr<OXCMCABLE>> out;
        auto& lv = d.page().get<app::OXLV>("LVC");
        // The returned pointers refer to the cables held by the list items, not to copies, so a
        // change made through them is what the next DISPLAYLINEINFO() counts.
        for (int no = 1; no <= lv.itemCount(); ++no) out.push_back(OXCMDIALOG::cableOf(*lv.itemRef(no)));
        return out;
    }
    // An end: a placed symbol with its library row; props are (id, value) pairs.
    static std::shared_ptr<OXCMSYMBOL> end(const std::string& handle, int vgType, double conVal,
                                           const std::vector<std::pair<int, std::string>>& props = {}) {
        auto s = std::make_shared<OXCMSYMBOL>();
        s->_XCHANDLE = handle;
        s->_XOOBJECT = symbol(handle);
        for (const auto& [id, v] : props) s->_XOOBJECT->SETPROPVALUE(id, v);
        // Class and load come from the library row, while props go onto the placed object. An
        // object's own KPROPCONVAL takes precedence over the load given here.
        s->_XOSYM = std::make_shared<tamo::objects::SymbolRecord>();
        s->_XOSYM->_XSIVGTYPE = static_cast<std::int16_t>(vgType);
        s->_XOSYM->_XFCONVAL = conVal;
        return s;
    }
    // Handle and symbol pointer of an end are set together so that they agree. A null symbol gives
    // an empty handle, meaning that the cable has no end there.
    static void ends(OXCMCABLE& c, const std::shared_ptr<OXCMSYMBOL>& from, const std::shared_ptr<OXCMSYMBOL>& to,
                     double length) {
        c._XCHFROM = from ? from->_XCHANDLE : "";
        c._XOSYMBOLFROM = from;
        c._XCHTO = to ? to->_XCHANDLE : "";
        c._XOSYMBOLTO = to;
        c._XFLENGTH = length;
        c._XSICONNECT = 1;  // resolved: the window's address pass keeps these ends
    }
    static std::vector<Row> rows(OXCMDIALOG& d) {
        std::vector<Row> out;
        auto& lv = d.get<app::OXLV>("LVSYSTEMPROPS");
        for (int no = 1; no <= lv.itemCount(); ++no) {
            const auto* it = lv.itemRef(no);
            out.push_back({it->text("PROPS_PROP"), it->text("PROPS_VAL"), it->text("PROPS_MAX"), it->image});
        }
        return out;
    }
    // Line 0101: a board feeds device D1 (class 7, its own load 200), D1 feeds
    // D2 (class 7, the symbol's 50) through a transition symbol; D1 ends two cables.
    void wireLine(OXCMDIALOG& d) {
        auto cables = listed(d);
        ASSERT_EQ(cables.size(), 2u);
        // D1 is a single object shared by both cables. Its library load of 999 is a decoy: the sum
        // is right only if the object's own 200 is used.
        auto d1 = end("D1", 7, 999, {{OXI::KPROPCONVAL, "200"}});
        // KPROPCMUV marks the symbol as a board, so its class 7 and its load of 500 must not show
        // up in the totals. What remains is 2 consumers, 10 + 5.5 = 15.5 m and 200 + 50 = 250 W.
        ends(*cables[0], end("B", 7, 500, {{OXI::KPROPCMUV, "UV 1"}}), d1, 10);
        ends(*cables[1], d1, end("D2", 7, 50), 5.5);
        d._XOCM->_XCCONVALTYPE = "W";
    }
};

TEST_F(CableLineInfo, EmptyLineShowsZerosWithinTheirLimits) {
    auto d = openOn("0103");
    d->_XOCM->_XIMAXCLIENTS = 3;
    d->_XOCM->_XFMAXLENGTH = 10;
    d->_XOCM->_XFMAXCONVAL = 100;
    d->_XOCM->_XCCONVALTYPE = "W";
    d->DISPLAYLINEINFO();
    EXPECT_EQ(rows(*d), (std::vector<Row>{{"Verbraucher:", "0", "3", 1},
                                          {"Länge [m]:", "0.00", "10.00", 1},
                                          {"Verbrauch W:", "0.00", "100.00", 1}}));
}

// Figures too long for ten places show in full, never as asterisks.
TEST_F(CableLineInfo, LongFiguresShowInFull) {
    auto d = openOn("0103");
    d->_XOCM->_XIMAXCLIENTS = 3;
    d->_XOCM->_XFMAXLENGTH = 123456789.5;
    // Together with its two decimals this takes 14 characters, and the number itself is beyond 32
    // bits.
    d->_XOCM->_XFMAXCONVAL = 98765432100;
    d->_XOCM->_XCCONVALTYPE = "W";
    d->DISPLAYLINEINFO();
    EXPECT_EQ(rows(*d), (std::vector<Row>{{"Verbraucher:", "0", "3", 1},
                                          {"Länge [m]:", "0.00", "123456789.50", 1},
                                          {"Verbrauch W:", "0.00", "98765432100.00", 1}}));
}

TEST_F(CableLineInfo, DeviceOnTwoEndsCountsOnceAndBoardsAddNothing) {
    auto d = openOn("0101");
    wireLine(*d);
    // Limits at, below and without the figures (2 consumers, 15.5 m, 250 W).
    const struct {
        int clients;
        double length, load;
        std::vector<Row> want;
    } cases[] = {
        {0, 0, 0, {{"Verbraucher:", "2", "", 1}, {"Länge [m]:", "15.50", "", 1}, {"Verbrauch W:", "250.00", "", 1}}},
        {2,
         15.5,
         250,
         {{"Verbraucher:", "2", "2", 1}, {"Länge [m]:", "15.50", "15.50", 1}, {"Verbrauch W:", "250.00", "250.00", 1}}},
        {1,
         15,
         249,
         {{"Verbraucher:", "2", "1", 2}, {"Länge [m]:", "15.50", "15.00", 2}, {"Verbrauch W:", "250.00", "249.00", 2}}},
    };
    // A limit of 0 means none: the column stays empty and the image is 1. A value equal to its
    // limit is still within it, so 15.5 of 15.5 gives 1, while 15.5 of 15 gives 2. The cases share
    // one window, so comparing whole lists also shows that each call replaces the old rows.
    for (const auto& c : cases) {
        d->_XOCM->_XIMAXCLIENTS = c.clients;
        d->_XOCM->_XFMAXLENGTH = c.length;
        d->_XOCM->_XFMAXCONVAL = c.load;
        d->DISPLAYLINEINFO();
        EXPECT_EQ(rows(*d), c.want) << c.clients;
    }
}

TEST_F(CableLineInfo, UncountedClassTransitionsAndMissingSymbolsAddNoConsumer) {
    auto d = openOn("0101");
    auto cables = listed(*d);
    auto bare = end("D4", 0, 0, {{OXI::KPROPCONVAL, "30"}});
    // With its library row gone the symbol has no class and cannot count as a consumer, but the
    // load of 30 on the object itself remains.
    bare->_XOSYM.reset();
    // D3 has class 8, which is not counted, yet its load of 40 is added. T carries KPROPCMLINK and
    // is therefore a transition, so its 500 is left out. With the 30 of D4 the load is 70, for 0
    // consumers.
    ends(*cables[0], end("D3", 8, 40), end("T", 7, 500, {{OXI::KPROPCMLINK, "001"}}), 1);
    ends(*cables[1], bare, nullptr, 1);
    d->_XOCM->_XCCONVALTYPE = "W";
    d->DISPLAYLINEINFO();
    const auto r = rows(*d);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].value, "0");
    EXPECT_EQ(r[2].value, "70.00");
}

// What the device list lists on the line is what the dialog counts: a device
// of a class the master data do not define (or of none) counts, and an end a
// stored cable names blank-padded is the one a new cable names trimmed.
TEST_F(CableLineInfo, CountsWhatTheDeviceListListsOnceHoweverItsHandleIsPadded) {
    auto d = openOn("0101");
    auto cables = listed(*d);
    auto light = end("L1", 5, 58);
    // The copy has its own handle but shares the object and library row with the original, so the
    // two differ in nothing but the padding.
    auto padded = std::make_shared<OXCMSYMBOL>(*light);
    padded->_XCHANDLE = "L1                  ";
    // L0 is built twice, as two objects with the same handle, so it can be counted once only by
    // handle and not by pointer. Class 0 is none and class 5 is not in the table, and both devices
    // count: 36 + 58 = 94.
    ends(*cables[0], end("B", 7, 500, {{OXI::KPROPCMUV, "UV 1"}}), end("L0", 0, 36), 2);
    ends(*cables[1], end("L0", 0, 36), light, 3);
    cables[1]->_XCHTO = "L1";
    d->_XOCM->_XCCONVALTYPE = "W";
    d->DISPLAYLINEINFO();
    auto r = rows(*d);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].value, "2");
    EXPECT_EQ(r[2].value, "94.00");
    // The same light again at the far end of the first cable, padded as read from the table.
    ends(*cables[0], end("L0", 0, 36), padded, 2);
    cables[0]->_XCHTO = padded->_XCHANDLE;
    d->DISPLAYLINEINFO();
    r = rows(*d);
    EXPECT_EQ(r[0].value, "2");
    EXPECT_EQ(r[2].value, "94.00");
}

TEST_F(CableLineInfo, PanelSchedulesLeaveOutTheLoadRow) {
    auto d = openOn("0101");
    wireLine(*d);
    // wireLine() has set a load type and loads, so the missing third row is due to this flag
    // alone.
    d->_XLUSPANEL = true;
    d->DISPLAYLINEINFO();
    const auto r = rows(*d);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].caption, "Länge [m]:");
}

TEST_F(CableLineInfo, ContinuationRestartsFromItsPredecessorAndStoresForTheNext) {
    auto d = openOn("0101");
    wireLine(*d);
    auto cables = listed(*d);
    auto before = std::make_shared<OXCMCABLE>();
    before->_XFLINKEDLENGTH = 100;
    before->_XFLINKEDCONVAL = 1000;
    before->_XILINKEDHOWMANY = 5;
    // The predecessor and the link number together make the second cable a continuation, and
    // counting starts again there from the predecessor's totals.
    cables[1]->_XOLINKEDCABLE = before;
    cables[1]->_XCLINKTT = "002";
    d->DISPLAYLINEINFO();
    const auto r = rows(*d);
    ASSERT_EQ(r.size(), 3u);
    // D1 was counted with the first cable already; D2 adds one consumer and 50.
    EXPECT_EQ(r[0].value, "6");
    // The start values 100 m, 1000 W and 5 consumers gain only the second cable's share: 5.5 m and
    // the 50 W of D2. The first cable's 10 m and 200 W are not in the result.
    EXPECT_EQ(r[1].value, "105.50");
    EXPECT_EQ(r[2].value, "1050.00");
    // The totals are also written to the continuing cable itself, so that a further continuation
    // can start from them. Exact comparison works here because 105.5 has an exact binary form.
    EXPECT_EQ(cables[1]->_XFLINKEDLENGTH, 105.5);
    EXPECT_EQ(cables[1]->_XFLINKEDCONVAL, 1050);
    EXPECT_EQ(cables[1]->_XILINKEDHOWMANY, 6);
    // The first cable continues nothing, so no running total is stored with it.
    EXPECT_EQ(cables[0]->_XFLINKEDLENGTH, 0);
}

TEST_F(CableLineInfo, PowerExportOutsideEnglishEditionsTakesTheCableStandards) {
    writeMasterIni("OXSTDMAN.INI",
                   "[3P]\r\nHOWMANY=1\r\nD1=2.5\r\nD1_M1=120\r\nD1_W1=5000\r\nD1_M2=80\r\n"
                   "D1_W2=8000\r\nD1_M3=50\r\nD1_W3=12000\r\n");
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
        // Every record gets the dimension, so it does not matter which cables the line lists. The
        // 2.5 in it is the cross-section given as D1 in the standards above.
        for (t.goTop(); !t.eof(); t.skip()) {
            EXPECT_TRUE(t.putString("KABEL_DIM", "5x2.5"));
            EXPECT_TRUE(t.commit());
        }
    }
    const struct {
        bool powerExport, uk;
        std::string clients, length, load;
    } cases[] = {
        {false, false, "1", "1.00", "1.00"},
        {true, true, "1", "1.00", "1.00"},
        {true, false, "", "120.00", "12000.00"},
    };
    for (const auto& c : cases) {
        auto d = openOn("0101");
        wireLine(*d);
        // The window's own limits are all 1, a value that does not occur among the standards, so
        // each row shows which source was used.
        d->_XOCM->_XIMAXCLIENTS = 1;
        d->_XOCM->_XFMAXLENGTH = 1;
        d->_XOCM->_XFMAXCONVAL = 1;
        d->_XLPOWEREXPORT = c.powerExport;
        // The setup belongs to the fixture and outlasts the window, so each case sets the flag
        // again.
        setup_->_XLUK = c.uk;
        d->DISPLAYLINEINFO();
        const auto r = rows(*d);
        ASSERT_EQ(r.size(), 3u);
        EXPECT_EQ(r[0].max, c.clients) << c.powerExport << c.uk;
        EXPECT_EQ(r[1].max, c.length) << c.powerExport << c.uk;
        EXPECT_EQ(r[2].max, c.load) << c.powerExport << c.uk;
    }
}

TEST_F(CableLineInfo, ErrorListShowsTheRecordsInThreeColumnsWithTheFirstCurrent) {
    auto d = openOn("0101");
    d->_XAKABZLERRORS = {{"Licht", "IN-0001", "Kein Startkabel gefunden."},
                         {"0101-0002", "IN-0001", "Keine Verbindung für Zeichnungsübergang gefunden."},
                         {"0101-0003", "IN-0002", "Kabel in Endlos-Schleife."}};
    // The two functions below hold a reference to the window. It is declared before the error
    // dialog and so is destroyed after it.
    OXCMDIALOG& w = *d;
    // The dialog is handed one function that sets up the columns and one that fills the rows, so
    // the window keeps both its error records and the way they are shown.
    tamo::cables::OXMERRDIALOG errors(
        nullptr, false, [&w](tamo::gui::ListView& lv) { return w.SETUPKABZLERRLV(lv); },
        [&w](tamo::gui::ListView& lv) { return w.KABZLERR2LV(lv); });
    auto& lv = errors.get<app::OXLV>("LVERR");
    ASSERT_EQ(lv.columnCount(), 3);
    EXPECT_EQ(lv.column(1).caption, "Kabel/Linie");
    EXPECT_EQ(lv.column(3).caption, "Hinweis");
    ASSERT_EQ(lv.itemCount(), 3);
    for (int no = 1; no <= 3; ++no) {
        // List items count from 1 and the error records from 0.
        const auto& e = d->_XAKABZLERRORS[static_cast<std::size_t>(no - 1)];
        EXPECT_EQ(lv.text(no, "KABZL_KNR"), e._XCKNR);
        EXPECT_EQ(lv.text(no, "KABZL_DWG"), e._XCDWG);
        EXPECT_EQ(lv.text(no, "KABZL_ERR"), e._XCERR);
    }
    EXPECT_EQ(lv.currentItemNo(), 1);
    const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(dir);
    EXPECT_TRUE(errors.savePng((dir / "OXMERRDIALOG-kabelzug.png").string()));
}

TEST_F(CableLineInfo, RefreshIsTheRegisteredCommand) {
    auto d = openOn("0101");
    wireLine(*d);
    // The list is emptied first, so the three rows found afterwards can only come from the
    // command.
    d->get<app::OXLV>("LVSYSTEMPROPS").deleteAll();
    d->runCommand("PBLINEINFOREFRESH");
    EXPECT_EQ(rows(*d).size(), 3u);
}

}  // namespace

namespace {

TEST_F(CableLineInfo, AddressButtonsStartTheUpdateJobWhoseAnswerSendsNothing) {
    auto d = openOn("0101");
    EXPECT_TRUE(enabled(*d, "PBADR"));
    d->press("PBADR");
    // The result list must not be empty, because front() is read below.
    ASSERT_FALSE(d->resultsToSend().empty());
    EXPECT_EQ(d->statusToSend(), "JOB");
    EXPECT_EQ(d->resultsToSend().front(), "UPDATE");
    // The callback ends the job: the status goes back to "CANCEL" and the results are cleared, so
    // the "UPDATE" is not sent a second time.
    d->PBADRCALLBACK();
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_TRUE(d->resultsToSend().empty());
    // With partial update on, the button needs a line as the current item.
    tree(*d).selectItem("01");
    d->TREEVIEWSELECTIONCHANGED();
    EXPECT_FALSE(enabled(*d, "PBADR"));
}

TEST_F(CableLineInfo, ReorganisingWithTheFilterOnIsRefused) {
    auto d = openOn("0101");
    d->get<gui::Button>("CBFILTER").setChecked(true);
    // The list of shown boxes may already hold some, so the test compares with the count before
    // the call and looks at the last one.
    const auto before = gui::test::shownBoxes().size();
    gui::test::queueAnswer(gui::IDOK);
    d->PBADRREORG();
    ASSERT_EQ(gui::test::shownBoxes().size(), before + 1);
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Diese Funktion ist bei eingeschaltetem Filter nicht ausführbar.");
    // The refusal has to come before the job is started, not just along with a message.
    EXPECT_NE(d->statusToSend(), "JOB");
}

}  // namespace

namespace {

// Lines 0102 and 0103 of this drawing with one cable each between saved
// symbols; the system names property 22 for the address and 21 for the line.
class CableAddressUpdate : public CableManager {
protected:
    void SetUp() override {
        CableManager::SetUp();
        tamo::cables::installCableLineInfoCommands();
        std::string systems = kCmSystems;
        // The keys are inserted just before the second system's heading and so belong to the first
        // system. If that heading were absent, find() would give npos and insert() would throw.
        systems.insert(systems.find("[OSYSTEM2]"),
                       "APPDATACOUNT=3\r\nAPPDATA1KEY=OXCM_ADRPROP\r\nAPPDATA1VAL=22\r\nAPPDATA2KEY=OXCM_LINEPROP\r\n"
                       "APPDATA2VAL=21\r\nAPPDATA3KEY=OXCM_ADRFORMAT\r\nAPPDATA3VAL=A($N2)\r\n");
        writeMasterIni("OXCM.INI", systems);
        // A factory and not a finished library, so each call makes a new one that knows the symbol
        // S1.
        links_.makeLibrary = [] {
            auto lib = std::make_unique<FakeLibrary>();
            lib->symbols["S1"]._XCOZ = "S1";
            return lib;
        };
        // The four symbols must be in the object database before the job runs, since that is where
        // writtenLines() looks them up.
        for (const char* h : {"P1", "P2", "Q1", "Q2"}) ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol(h)));
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (const auto& [line, from, to] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"0102", "P1", "P2"}, {"0103", "Q1", "Q2"}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", "IN-0001"));
            EXPECT_TRUE(t.putString("SYSNR", "001"));
            EXPECT_TRUE(t.putString("LINENR", line));
            EXPECT_TRUE(t.putString("KNR", "0001"));
            EXPECT_TRUE(t.putString("SORTNR", "0001"));
            EXPECT_TRUE(t.putString("HFROM", from));
            EXPECT_TRUE(t.putString("HTO", to));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // Index files made before the two records were added are removed, and only after the table
        // has been closed, so that no outdated index is used.
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
            sfs::remove(sfs::path(project()) / ix);
    }
    void TearDown() override {
        // The commands belong to the class and not to a window, so they are cleared one by one to
        // keep them out of later tests.
        for (const char* b : {"PBLINEINFOREFRESH", "PBADR", "PBADRREORG"}) OXCMDIALOG::setCommand(b, nullptr);
        CableManager::TearDown();
    }
    // The line description each symbol got in the drawing's object database.
    std::vector<std::string> writtenLines() {
        std::vector<std::string> out;
        for (const char* h : {"P1", "P2", "Q1", "Q2"}) {
            auto o = symbol(h);
            // "?" means the symbol is not in the database, while an empty text means it is there
            // but got no line description. The object is read again from the database, because
            // symbol() gives one without the written value.
            out.push_back(dm_._XODOC->SEEKOBJECT(*o) ? (o->READFROMDB(*dm_._XODOC), o->GETPROPVALUE(21)) : "?");
        }
        return out;
    }
};

TEST_F(CableAddressUpdate, PartialUpdateWritesOnlyTheCurrentLine) {
    const struct {
        const char* partial;  // nullptr: the key is missing
        std::vector<std::string> want;
    } cases[] = {
        {nullptr, {"Steckdosen", "Steckdosen", "", ""}},
        {"1", {"Steckdosen", "Steckdosen", "", ""}},
        {"0", {"Steckdosen", "Steckdosen", "Reserve", "Reserve"}},
    };
    // The order of the cases counts: the one without the key has to run before a case writes it,
    // since the project setting stays in place from then on.
    for (const auto& c : cases) {
        for (const char* h : {"P1", "P2", "Q1", "Q2"}) {
            auto o = symbol(h);
            // Saving the plain symbols again wipes the descriptions written by the previous case,
            // which would otherwise hide a line that was not updated.
            ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*o));
        }
        if (c.partial) projectIni("OXCM", "PARTIAL_LABEL_UPDATE", c.partial);
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        // 0102 is the current line in each case, so "Steckdosen" is expected throughout. "Reserve"
        // on Q1 and Q2 appears only with "0", and a missing key acts like "1".
        tree(*d).selectItem("0102");
        d->TREEVIEWSELECTIONCHANGED();
        d->press("PBADR");
        EXPECT_EQ(d->resultsToSend().front(), "UPDATE");
        EXPECT_EQ(writtenLines(), c.want) << (c.partial ? c.partial : "missing");
    }
}

}  // namespace

namespace {

TEST_F(CableLineInfo, TransitionRowOnlyForOneSelectedEndOnATransition) {
    auto d = openOn("0101");
    auto& lvc = d->page().get<app::OXLV>("LVC");
    lvc.deselectAll();
    lvc.selectItem(1, true);
    // The selection handlers are called by hand after each change from code, first for the cable
    // and later for its ends.
    d->SETSELECTEDC();
    // This is the cable held by the list item, so the links set below are seen when its ends are
    // selected.
    auto cable = OXCMDIALOG::cableOf(*lvc.itemRef(1));
    // Only the from end continues through a transition.
    cable->_XCLINKFF = "01";
    cable->_XCLINKFT = "0101";
    auto& lvcl = d->page().get<app::OXLV>("LVCL");
    const struct {
        std::vector<int> ends;
        int rows;
    } cases[] = {{{2}, 0}, {{1, 2}, 0}};
    // Row 2 alone is the end without a transition, and rows 1 and 2 together are more than one
    // end. Neither gives a transition row, and connecting stays off, while PBLINKDEF is available
    // in both cases.
    for (const auto& c : cases) {
        lvcl.deselectAll();
        for (int r : c.ends) lvcl.selectItem(r, true);
        d->SETSELECTEDCL();
        EXPECT_EQ(d->page().get<app::OXLV>("LVLINKS").itemCount(), c.rows) << c.ends.size();
        EXPECT_EQ(enabled(d->page(), "PBLINKCONNECT"), c.rows == 1) << c.ends.size();
        EXPECT_TRUE(enabled(d->page(), "PBLINKDEF"));
    }
}

}  // namespace
