// The cable page's clipboard: Copy, Cut and Paste between lines, and the
// duplication whose end symbols the CAD side copies.
#include "cables/tests/cmnamingfixture.h"

#include <utility>

#include "app/storage/tableset.h"
#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "platform/fs/fault.h"
#include "tools/cadsim/cadsim.h"

using namespace cmnaming_test;
using tamo::cadsim::CadSim;

namespace {

class CableClipboard : public CableNaming {
protected:
    void SetUp() override {
        CableNaming::SetUp();
        // Line A (0201): four chained cables; line B (0202): three here and
        // number 0007 in the other drawing.
        rows({nrow("0201", "0001", "0001", "A1", "A2"), nrow("0201", "0002", "0002", "A2", "A3"),
              nrow("0201", "0003", "0003", "A3", "A4"), nrow("0201", "0004", "0004", "A4", "A5"),
              nrow("0202", "0001", "0001", "B1", "B2"), nrow("0202", "0002", "0002", "B2", "B3"),
              nrow("0202", "0003", "0003", "B3", "B4"), nrow("0202", "0007", "0001", "F1", "F2", "IN-0002")});
    }
    // The stored cables of a line in this drawing as "number:from-to", by sort number.
    std::vector<std::string> here(const std::string& line) {
        std::vector<std::string> out;
        for (const auto& r : stored(line))
            if (r.dwg == "IN-0001") out.push_back(r.knr + ":" + r.from + "-" + r.to);
        return out;
    }
    // Every stored cable of the line here has its row as sort number.
    void sortNumbersFollowRows(OXCMDIALOG& d, const std::string& line) {
        std::vector<std::string> order;
        for (const auto& n : listedNumbers(d)) order.push_back(n);
        std::vector<std::string> sorted;
        for (const auto& r : stored(line))
            if (r.dwg == "IN-0001") {
                EXPECT_EQ(r.sortnr, tamo::common::LEAD0(static_cast<long long>(sorted.size()) + 1, 4)) << r.knr;
                sorted.push_back(r.knr);
            }
        EXPECT_EQ(sorted, order);
    }
};

TEST_F(CableClipboard, PasteGoesWhereThePasteIndexSaysWithTheLinesNextNumbers) {
    struct Case {
        const char* what;
        const char* target;
        std::vector<int> selected;
        bool before;
        std::vector<std::string> numbers;  // the target line's rows afterwards
        int current;
    };
    const std::vector<Case> cases = {
        {"after row 2", "0202", {2}, false, {"0001", "0002", "0008", "0009", "0010", "0003"}, 5},
        {"before row 2", "0202", {2}, true, {"0001", "0008", "0009", "0010", "0002", "0003"}, 4},
        {"empty line", "0204", {}, false, {"0001", "0002", "0003"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases.front()) {
            TearDown();
            SetUp();
        }
        auto d = openOn("0201");
        select(*d, {1, 2, 3});
        EXPECT_FALSE(enabled(d->page(), "PBCPASTE"));
        d->page().press("PBCCOPY");
        EXPECT_EQ(d->_XACCLIP.size(), 3u);
        EXPECT_EQ(d->_XIDUPLICATES, 0);
        choose(*d, c.target);
        EXPECT_TRUE(enabled(d->page(), "PBCPASTE"));
        select(*d, c.selected);
        d->page().get<gui::Button>("CBINSERTBEFORE").setChecked(c.before);
        d->page().press("PBCPASTE");
        EXPECT_EQ(listedNumbers(*d), c.numbers);
        EXPECT_EQ(lvc(*d).selectedItems(), std::vector<int>{c.current});
        sortNumbersFollowRows(*d, c.target);
        // The new cables run between the copied cables' ends.
        ASSERT_EQ(d->_XAPASTED.size(), 3u);
        EXPECT_EQ(tamo::common::trimSpaces(d->_XAPASTED[0]->_XCHFROM), "A1");
        EXPECT_EQ(tamo::common::trimSpaces(d->_XAPASTED[2]->_XCHTO), "A4");
        EXPECT_EQ(d->_XAPASTED[2]->_XUCARGO, c.current);
        // The copied line keeps its cables.
        EXPECT_EQ(here("0201").size(), 4u);
    }
}

TEST_F(CableClipboard, EveryPasteDrawsNewNumbers) {
    auto d = openOn("0201");
    select(*d, {1, 2});
    d->PBCCOPY();
    choose(*d, "0202");
    select(*d, {});
    d->PBCPASTE();
    d->PBCPASTE();
    EXPECT_EQ(listedNumbers(*d), (std::vector<std::string>{"0001", "0002", "0003", "0008", "0009", "0010", "0011"}));
    EXPECT_EQ(here("0202").size(), 7u);
}

TEST_F(CableClipboard, CutAndPasteMovesTheCablesWithTheirValuesButNoFixedDesignation) {
    // Cable 0002 of line A: another type, a method, two parallel cables, an
    // extra cable, two raceways and a fixed designation.
    OXCMCABLE extras;
    extras._XAADDCABLE.push_back({0, "NYY-J", "5x2,5", 3});
    // Its raceways are in the drawing: a raceway the drawing lacks is dropped on connection.
    for (const char* h : {"R1", "R2"}) {
        OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, h);
        o.SETPROPVALUE(OXI::KPROPCADCOORD1, "0,0,0");
        o.SETPROPVALUE(OXI::KPROPCADCOORD2, "1000,0,0");
        o.SETPROPVALUE(OXI::KPROPCADLENGTH, "1000");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(o));
    }
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (t.goTop(); !t.eof(); t.skip())
            if (t.getString("LINENR", true) == "0201" && t.getString("KNR", true) == "0002") {
                EXPECT_TRUE(t.putString("KABEL_ART", "NYY-J"));
                EXPECT_TRUE(t.putString("KABEL_DIM", "3x2,5"));
                EXPECT_TRUE(t.putString("VA", "K"));
                EXPECT_TRUE(t.putNumber("ANZAHL", 2));
                EXPECT_TRUE(t.putMemo("ZUSKAB", extras.ADDCABLE2MEMO()));
                EXPECT_TRUE(t.putMemo("TR", "R1\r\nR2\r\n"));
                EXPECT_TRUE(t.putString("KNAME", "FEST"));
                EXPECT_TRUE(t.commit());
            }
    }
    auto d = openOn("0201");
    select(*d, {2, 3});
    // No deletion question; the reconnection of rows 1 and 4 is still offered.
    gui::test::queueAnswer(gui::IDNO);
    const std::size_t boxes = gui::test::shownBoxes().size();
    d->page().press("PBCCUT");
    ASSERT_EQ(gui::test::shownBoxes().size(), boxes + 1);
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Verbindung wieder herstellen ?");
    EXPECT_EQ(here("0201"), (std::vector<std::string>{"0001:A1-A2", "0004:A4-A5"}));
    EXPECT_EQ(d->_XACCLIP.size(), 2u);

    choose(*d, "0202");
    select(*d, {3});
    d->PBCPASTE();
    const auto b = stored("0202");
    ASSERT_EQ(b.size(), 6u);
    const NRow& moved = b[3];
    EXPECT_EQ(moved.knr, "0008");
    EXPECT_EQ(moved.sortnr, "0004");
    EXPECT_EQ(moved.from + "-" + moved.to, "A2-A3");
    EXPECT_EQ(moved.art, "NYY-J");
    EXPECT_EQ(moved.dim, "3x2,5");
    EXPECT_EQ(moved.va, "K");
    EXPECT_EQ(moved.anzahl, 2);
    EXPECT_EQ(moved.extras, extras.ADDCABLE2MEMO());
    EXPECT_EQ(moved.tr, (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(moved.kname, "");
    EXPECT_EQ(b[4].knr + ":" + b[4].from + "-" + b[4].to, "0009:A3-A4");
    EXPECT_EQ(lvc(*d).text(4, "KABEL_KNR"), "W2-008/1-2");
}

// ---- duplication ------------------------------------------------------------------------------------

class CableDuplicate : public CableClipboard {
protected:
    void SetUp() override {
        CableClipboard::SetUp();
        links_.makeLibrary = [] {
            auto lib = std::make_unique<FakeLibrary>();
            lib->symbols["S1"]._XCOZ = "S1";
            return lib;
        };
        // Line 0203: a board UV feeds D1 and D2 (a star), D2 feeds the
        // transition T1, and D3 feeds D4.
        auto board = symbol("UV");
        board->SETPROPVALUE(OXI::KPROPUVTYPE, "1");
        auto transition = symbol("T1");
        transition->SETPROPVALUE(OXI::KPROPCMLINK, "0201");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*board));
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*transition));
        for (const char* h : {"D1", "D2", "D3", "D4"}) ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol(h)));
        rows({nrow("0203", "0001", "0001", "D1", "UV"), nrow("0203", "0002", "0002", "D1", "D2"),
              nrow("0203", "0003", "0003", "D2", "T1"), nrow("0203", "0004", "0004", "D3", "D4")});
    }
    // The objects the program handed the CAD side: source handle (cargo) per object.
    static std::vector<std::string> sentCargo() {
        std::vector<std::string> out;
        const auto objects = CadSim::readObjects("OXICAD.IPC");
        if (!objects) return out;
        for (const auto& o : *objects)
            for (const auto& [tag, value] : o)
                if (tag == OXI::KPROPCARGO) out.push_back(value);
        return out;
    }
    // The CAD side's answer: one copy per source handle.
    static void answer(OXCMDIALOG& d, const std::string& status,
                       const std::vector<std::pair<std::string, std::string>>& copies) {
        std::vector<tamo::cadsim::ObjectProperties> objects;
        objects.reserve(copies.size());
        for (const auto& [source, copy] : copies)
            objects.push_back({{OXI::KPROPOBJECTTYPE, "oxISym"},
                               {OXI::KPROPCADHANDLE, copy},
                               {OXI::KPROPSYMOZ, "S1"},
                               {OXI::KPROPCARGO, source}});
        ASSERT_TRUE(CadSim::writeObjects("OXIDB.IPC", objects));
        ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS(status, {}));
        d.PBCDUPLICATECALLBACK();
    }
    std::vector<std::string> spansHere(const std::string& line) {
        std::vector<std::string> out;
        for (const auto& r : stored(line))
            if (r.dwg == "IN-0001") out.push_back(r.from + "-" + r.to);
        return out;
    }
};

TEST_F(CableDuplicate, SharedEndsAreSentOnceAndBoardsAndTransitionsStay) {
    auto d = openOn("0203");
    select(*d, {1, 2, 3});
    d->PBCCOPY();
    select(*d, {4});
    std::remove(tamo::objects::OXIDATAIPC::exchangeFile("OXICAD.IPC").c_str());
    d->PBCDUPLICATE();
    // D1 starts two pasted cables; UV is a board and T1 a transition.
    EXPECT_EQ(sentCargo(), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_EQ(d->statusToSend(), "JOB");
    EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{"COPY", "0", "0"}));
    answer(*d, "JOB", {{"D1", "C1"}, {"D2", "C2"}});
    EXPECT_EQ(d->_XIDUPLICATES, 1);
    EXPECT_EQ(spansHere("0203"),
              (std::vector<std::string>{"D1-UV", "D1-D2", "D2-T1", "D3-D4", "C1-UV", "C1-C2", "C2-T1"}));
    EXPECT_EQ(listedNumbers(*d), (std::vector<std::string>{"0001", "0002", "0003", "0004", "0005", "0006", "0007"}));
    // The copies are in the drawing's database: the rewired ends are found.
    const auto pasted = OXCMDIALOG::cableOf(*lvc(*d).itemRef(6));
    ASSERT_TRUE(pasted->_XOSYMBOLFROM);
    EXPECT_EQ(pasted->_XOSYMBOLFROM->_XCHANDLE, "C1");
    ASSERT_TRUE(pasted->_XOSYMBOLTO);
    EXPECT_EQ(pasted->_XOSYMBOLTO->_XCHANDLE, "C2");

    // The next duplication sends the counter 1; a Copy sets it back to 0.
    d->PBCDUPLICATE();
    EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{"COPY", "0", "1"}));
    select(*d, {1});
    d->PBCCOPY();
    d->PBCDUPLICATE();
    EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{"COPY", "0", "0"}));
}

TEST_F(CableDuplicate, AnAnswerOtherThanJobChangesNothing) {
    auto d = openOn("0203");
    select(*d, {2});
    d->PBCCOPY();
    select(*d, {4});
    d->PBCDUPLICATE();
    const auto before = spansHere("0203");
    answer(*d, "CANCEL", {{"D1", "C1"}, {"D2", "C2"}});
    EXPECT_EQ(d->_XIDUPLICATES, 0);
    EXPECT_EQ(spansHere("0203"), before);
    EXPECT_EQ(before.back(), "D1-D2");
    // A copy of no pasted end rewires nothing.
    answer(*d, "JOB", {{"D9", "C9"}});
    EXPECT_EQ(d->_XIDUPLICATES, 1);
    EXPECT_EQ(spansHere("0203"), before);
}

TEST_F(CableDuplicate, NoLineToPasteIntoSendsNoJobForAnEarlierPaste) {
    auto d = openOn("0203");
    select(*d, {2});
    d->PBCCOPY();
    select(*d, {4});
    d->PBCDUPLICATE();
    answer(*d, "JOB", {{"D1", "C1"}, {"D2", "C2"}});
    const auto before = spansHere("0203");
    ASSERT_EQ(before.back(), "C1-C2");
    // The board is shown: nothing is pasted, nothing is sent and an answer rewires no row.
    choose(*d, "02");
    d->setStatusToSend("CANCEL");
    d->PBCDUPLICATE();
    EXPECT_TRUE(d->_XAPASTED.empty());
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    answer(*d, "JOB", {{"C1", "E1"}, {"C2", "E2"}});
    EXPECT_EQ(spansHere("0203"), before);
}

TEST_F(CableDuplicate, OnlyBoardAndTransitionEndsSendsNoJob) {
    auto d = openOn("0203");
    select(*d, {3});
    d->PBCCOPY();
    // D2 is copied, T1 not: one object.
    d->PBCDUPLICATE();
    EXPECT_EQ(sentCargo(), std::vector<std::string>{"D2"});
    // A cable from the board to the transition: nothing to copy, no job.
    {
        auto cable = d->_XACCLIP.front();
        cable->_XCHFROM = "UV";
    }
    d->setStatusToSend("CANCEL");
    d->PBCDUPLICATE();
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    const auto spans = spansHere("0203");
    ASSERT_EQ(spans.size(), 6u);
    EXPECT_EQ(spans[4], "UV-T1");
}

}  // namespace

namespace {

// The CAD side's copies are taken into the pasted cables together: each call
// of the file layer fails in turn from there on (a disk that fills up), and
// the pasted cables are either all wired to the copies or all as pasted, in
// the table and in the list; rewiring that did not happen is said with the
// cable table's name and why.
TEST_F(CableDuplicate, RewiringOnAFullDiskTakesEveryCopyOrNone) {
    const std::vector<std::string> pasted = {"D1-UV", "D1-D2", "D2-T1", "D3-D4", "D1-UV", "D1-D2", "D2-T1"};
    const std::vector<std::string> rewired = {"D1-UV", "D1-D2", "D2-T1", "D3-D4", "C1-UV", "C1-C2", "C2-T1"};
    gui::test::setFailureHandler([](const std::string&) {});
    long cableFailures = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("at call " + std::to_string(n));
        if (n > 1) {
            TearDown();
            SetUp();
            gui::test::setFailureHandler([](const std::string&) {});
        }
        auto d = openOn("0203");
        select(*d, {1, 2, 3});
        d->PBCCOPY();
        select(*d, {4});
        d->PBCDUPLICATE();
        ASSERT_EQ(spansHere("0203"), pasted);
        std::vector<tamo::cadsim::ObjectProperties> objects;
        for (const auto& [source, copy] : {std::pair{"D1", "C1"}, std::pair{"D2", "C2"}})
            objects.push_back({{OXI::KPROPOBJECTTYPE, "oxISym"},
                               {OXI::KPROPCADHANDLE, copy},
                               {OXI::KPROPSYMOZ, "S1"},
                               {OXI::KPROPCARGO, source}});
        ASSERT_TRUE(CadSim::writeObjects("OXIDB.IPC", objects));
        ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS("JOB", {}));
        const std::size_t shown = gui::test::shownBoxes().size();
        tamo::fs::failCalls(ENOSPC, n, -1);
        d->PBCDUPLICATECALLBACK();
        const long injected = tamo::fs::faultsInjected();
        tamo::fs::clearFault();
        bool cableBox = false;
        for (std::size_t i = shown; i < gui::test::shownBoxes().size(); ++i)
            cableBox = cableBox || gui::test::shownBoxes()[i].text.find(project() + "/CMDATA.DBF") != std::string::npos;
        tamo::app::recoverTableSets(project());
        const auto spans = spansHere("0203");
        EXPECT_EQ(spans, cableBox ? pasted : rewired);
        std::vector<std::string> listed;
        for (int row = 1; row <= lvc(*d).itemCount(); ++row) {
            const auto c = OXCMDIALOG::cableOf(*lvc(*d).itemRef(row));
            listed.push_back(tamo::common::trimSpaces(c->_XCHFROM) + "-" + tamo::common::trimSpaces(c->_XCHTO));
        }
        EXPECT_EQ(listed, spans);
        if (cableBox) {
            ++cableFailures;
            EXPECT_NE(gui::test::shownBoxes().back().text.find(tamo::app::writeFailureReason(ENOSPC)),
                      std::string::npos);
        }
        if (injected == 0) break;
    }
    EXPECT_GT(cableFailures, 3);
}

}  // namespace
