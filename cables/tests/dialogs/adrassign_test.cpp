// The address manager's four actions: assignment of items to clicked
// symbols, removal, transfer into the symbols and highlighting.
#include "cables/tests/adrfixture.h"

namespace adrassign_test {

using namespace adr_test;

namespace drv = tamo::gui::test;
using Strings = std::vector<std::string>;

TEST_F(AddressManager, PicksGoToTheSelectedItemAndItsFollowingSiblings) {
    // Each symbol is offered with its handle and the address it carries. An address is 050
    // followed by the item's OZ, so item 010103 becomes 050010103.
    offer({{"S1", ""}, {"S2", ""}});
    auto d = openKind("OXADR");
    select(*d, "010103");
    d->PBPICK();
    EXPECT_EQ(d->resultsToSend(), (Strings{"PICK", "0", "ADRSYM"}));
    // The third click has no target: ignored without a test ("ZZ" is unknown).
    const std::size_t before = boxes();
    // The first handle goes to the selected item 010103, the second to its next sibling 010104.
    // There the siblings end, so ZZ is dropped before anybody asks whether it is a known symbol.
    picked(*d, {"S1", "S2", "ZZ"});
    EXPECT_EQ(boxes(), before);
    EXPECT_EQ(d->holderOf("010103"), "S1");
    EXPECT_EQ(d->holderOf("010104"), "S2");
    EXPECT_EQ(prop(*d, "S1", kAdr), "050010103");
    EXPECT_EQ(prop(*d, "S2", kAdr), "050010104");
    EXPECT_EQ(image(*d, "010104"), tamo::classification::itemimage::CLIENTUSED);
    // No sibling follows the last target: it stays selected.
    EXPECT_EQ(d->tv().selectedItem(), "010104");
    EXPECT_TRUE(d->_XLCHANGED);

    // S2 is moved here from 010104. The target 010101 does have a following sibling, so this time
    // the selection moves on to 010102, ready for the next pick.
    select(*d, "010101");
    picked(*d, {"S2"});
    EXPECT_EQ(d->tv().selectedItem(), "010102");
}

TEST_F(AddressManager, PickingACarrierFreesItsItemAndTheTargetsCarrierLosesIt) {
    // Two carriers and one free symbol. The pick has to settle both sides: the item S1 came from
    // and the symbol that held the target.
    offer({{"S1", "050010101"}, {"S2", "050010102"}, {"S3", ""}});
    auto d = openKind("OXADR");
    // S1 carried 0101 01: that item becomes free, S2 (carrier of the target) loses its address.
    select(*d, "010102");
    picked(*d, {"S1"});
    EXPECT_EQ(d->holderOf("010101"), "");
    EXPECT_EQ(image(*d, "010101"), tamo::classification::itemimage::CLIENT);
    EXPECT_EQ(d->holderOf("010102"), "S1");
    EXPECT_EQ(prop(*d, "S1", kAdr), "050010102");
    // The address is taken off S2 as a property, not just emptied. S3 was not involved and still
    // has its empty one.
    EXPECT_FALSE(hasProp(*d, "S2", kAdr));
    EXPECT_EQ(prop(*d, "S3", kAdr), "");
}

TEST_F(AddressManager, AnUnknownClickChangesNothing) {
    offer({{"S1", "050010101"}, {"S2", "050010103"}});
    auto d = openKind("OXADR");
    select(*d, "010101");
    const std::size_t before = boxes();
    drv::queueAnswer(gui::IDOK);
    // S2 is a valid click and comes first, yet it must not be assigned either: the whole pick is
    // checked before anything is changed.
    picked(*d, {"S2", "XX"});
    ASSERT_EQ(boxes(), before + 1);
    EXPECT_EQ(lastBox(), "Gepicktes Symbol gehört nicht zu gewählten Symbolen.");
    EXPECT_EQ(lastBoxKind(), BoxKind("Fehler", gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL));
    EXPECT_EQ(prop(*d, "S1", kAdr), "050010101");
    EXPECT_EQ(prop(*d, "S2", kAdr), "050010103");
    EXPECT_EQ(d->holderOf("010101"), "S1");
    EXPECT_EQ(d->holderOf("010103"), "S2");
    EXPECT_FALSE(d->_XLCHANGED);
    // A pick cancelled in CAD changes nothing either.
    picked(*d, {"S2"}, "CANCEL");
    EXPECT_EQ(d->holderOf("010101"), "S1");
    EXPECT_FALSE(d->_XLCHANGED);
}

TEST_F(AddressManager, RemovalAsksAndFreesTheItem) {
    offer({{"S1", "050010101"}});
    auto d = openKind("OXADR");
    select(*d, "010101");
    // Answers are queued before the press, because the box is answered while the press is still
    // running. No is also the default button, so a hasty Enter keeps the assignment.
    drv::queueAnswer(gui::IDNO);
    d->press("PBDEL");
    EXPECT_EQ(lastBox(), "Wollen Sie diese Zuordnung wirklich aufheben ?");
    EXPECT_EQ(lastBoxKind(),
              BoxKind("Anfrage", gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL));
    EXPECT_EQ(d->holderOf("010101"), "S1");
    EXPECT_FALSE(d->_XLCHANGED);
    drv::queueAnswer(gui::IDYES);
    d->press("PBDEL");
    EXPECT_EQ(d->holderOf("010101"), "");
    EXPECT_FALSE(hasProp(*d, "S1", kAdr));
    EXPECT_TRUE(d->_XLCHANGED);
    // The item has no carrier any more, so there is nothing left to remove or to show.
    EXPECT_FALSE(enabled(*d, "PBDEL"));
    EXPECT_FALSE(enabled(*d, "PBVIS"));
}

TEST_F(AddressManager, TransferWritesTextIndexAndMarkerOrRemovesAllFour) {
    // The same stale values on every symbol, so that each result shows whether the transfer wrote
    // a property, left it alone or took it off.
    const std::vector<std::pair<int, std::string>> old = {{kText, "alt"}, {kIndex, "9"}, {OXI::KPROPL3, ""}};
    offer({{"S1", "050010101", old},    // shortcut 12
           {"S2", "050010102", old},    // shortcut -12
           {"S3", "050010103", old},    // shortcut A1
           {"S4", "050019999", old},    // an item no longer in the tree
           {"S5", "", old},             // no address
           {"S6", "050010104", old}});  // no shortcut
    auto d = openKind("OXADR");
    d->press("PBUPDATE");
    struct Case {
        std::string handle, text, index, marker;
        bool kept;
    };
    // A whole number as shortcut, negative ones included, goes into the index and sets the marker
    // X. With A1 or no shortcut the old index 9 stays and the marker is empty. Without a valid
    // item address, text, index and marker go together.
    for (const auto& c : std::vector<Case>{{"S1", "Tn 1", "12", "X", true},
                                           {"S2", "Tn 2", "-12", "X", true},
                                           {"S3", "Tn 3", "9", "", true},
                                           {"S4", "", "", "", false},
                                           {"S5", "", "", "", false},
                                           {"S6", "Tn 4", "9", "", true}}) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(hasProp(*d, c.handle, kAdr), c.kept);
        EXPECT_EQ(hasProp(*d, c.handle, kText), c.kept);
        EXPECT_EQ(hasProp(*d, c.handle, kIndex), c.kept);
        EXPECT_EQ(hasProp(*d, c.handle, OXI::KPROPL3), c.kept);
        if (!c.kept) continue;
        EXPECT_EQ(prop(*d, c.handle, kText), c.text);
        EXPECT_EQ(prop(*d, c.handle, kIndex), c.index);
        EXPECT_EQ(prop(*d, c.handle, OXI::KPROPL3), c.marker);
    }
    // Every object is written for the CAD side and the job "UPDATE" starts.
    auto written = CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written.has_value());
    // The two symbols that lost their properties are among the six: the CAD side has to hear of
    // removals as well.
    EXPECT_EQ(written->size(), 6u);
    EXPECT_EQ(d->statusToSend(), "JOB");
    EXPECT_EQ(d->resultsToSend(), (Strings{"UPDATE", "0"}));
    EXPECT_FALSE(d->_XLCHANGED);
}

TEST_F(AddressManager, TransferWithoutChangeStillStoresAndWritesEveryObject) {
    offer({{"S1", "050010101"}, {"S2", ""}});
    auto d = openKind("OXADR");
    // Nothing was assigned before this, so _XLCHANGED gives no reason to write. The transfer has
    // to do its work all the same, since texts in the tree may differ from those in the symbols.
    d->PBUPDATE();
    auto written = CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->size(), 2u);
    EXPECT_EQ(d->resultsToSend(), (Strings{"UPDATE", "0"}));
    // The drawing database holds the transferred text.
    bool found = false;
    dm_._XODOC->ITERATEDB(
        [&](OXIOBJECT& o) {
            // The result is assigned for S1 alone, so the order in which the objects come does not
            // matter.
            if (o.GETPROPVALUE(OXI::KPROPCADHANDLE) == "S1") found = o.GETPROPVALUE(kText) == "Tn 1";
            return false;
        },
        true, true);
    EXPECT_TRUE(found);
}

TEST_F(AddressManager, TransferLeavesSymbolsOutsideTheFilterUntouched) {
    // S1 belongs to area 02 and has an old text, S2 belongs to area 01. With the filter on 01 a
    // transfer may reach S2 and nothing else.
    offer({{"S1", "050020101", {{kText, "alt"}}}, {"S2", "050010101"}});
    auto d = openKind("OXADR");
    tamo::cables::OBFILTER f;
    f.SETOSYSTEM(d->_XOOSYSTEM);
    f._XAOZS = {"01"};
    // The dialog gets the filter by way of its file, so it has to be saved before the checkbox is
    // clicked.
    f.SAVE2FILE();
    d->get<gui::Button>("CBFILTER").setChecked(true);
    d->BUTTONCLICK("CBFILTER");
    d->PBUPDATE();
    EXPECT_EQ(prop(*d, "S1", kAdr), "050020101");
    EXPECT_EQ(prop(*d, "S1", kText), "alt");
    EXPECT_EQ(prop(*d, "S2", kText), "Tn 1");
}

TEST_F(AddressManager, HighlightSendsTheCarriersBelowTheItemOnce) {
    offer({{"S1", "050010101"}, {"S2", "050010103"}, {"S3", "050020101"}});
    auto d = openKind("OXADR");
    select(*d, "01");
    d->get<gui::Button>("CBZOOM").setChecked(false);
    d->press("PBVIS");
    // After the job name and a 0 come the zoom flag, the number of handles and the handles. S3 is
    // missing because its item lies under 02.
    EXPECT_EQ(d->resultsToSend(), (Strings{"VIS", "0", "0", "2", "S1", "S2"}));

    select(*d, "010103");
    d->get<gui::Button>("CBZOOM").setChecked(true);
    d->PBVIS();
    EXPECT_EQ(d->resultsToSend(), (Strings{"VIS", "0", "1", "1", "S2"}));

    // A consumer without carrier: nothing to show.
    ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS("JOB", {}));
    // The earlier highlight job is answered and its callback run before the next item is tried.
    d->PBVISCALLBACK();
    select(*d, "010102");
    const std::size_t before = boxes();
    drv::queueAnswer(gui::IDOK);
    d->PBVIS();
    ASSERT_EQ(boxes(), before + 1);
    EXPECT_EQ(lastBox(), "Keine geeigneten Objekte für Visualisierung selektiert.");
    EXPECT_EQ(lastBoxKind(), BoxKind("Info", gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL));
}

TEST_F(AddressManager, OneSymbolClickedTwiceHoldsBothTargetsAndIsHighlightedOnce) {
    offer({{"S1", ""}, {"S2", "050020101"}});
    auto d = openKind("OXADR");
    select(*d, "010101");
    // The first click goes to 010101, the second to its sibling 010102. The symbol has room for
    // one address, so the later one stays in it.
    picked(*d, {"S1", "S1"});
    // Both targets record the symbol; it carries the address of the later one.
    EXPECT_EQ(d->holderOf("010101"), "S1");
    EXPECT_EQ(d->holderOf("010102"), "S1");
    EXPECT_EQ(prop(*d, "S1", kAdr), "050010102");
    EXPECT_EQ(d->tv().selectedItem(), "010103");

    select(*d, "01");
    d->get<gui::Button>("CBZOOM").setChecked(true);
    d->PBVIS();
    // Two items under 01 name S1, but the count is 1: handles are collected without repetition.
    EXPECT_EQ(d->resultsToSend(), (Strings{"VIS", "0", "1", "1", "S1"}));
    // The other area sends only its own carrier.
    select(*d, "02");
    d->PBVIS();
    EXPECT_EQ(d->resultsToSend(), (Strings{"VIS", "0", "1", "1", "S2"}));
}

}  // namespace adrassign_test
