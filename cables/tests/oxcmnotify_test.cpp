// Change notices of the cabling structure applied to the cable table.
#include "cables/tests/enginefixture.h"

#include "app/tables/oopendbf.h"
#include "testsupport/testsupport.h"

using namespace cables_test;
using classification::OYOBNOTIFICATION;

namespace {

class Notices : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rows({{"IN-0001", "005", "0102", "0001", "0001"},
              {"IN-0001", "005", "010203", "0002", "0001"},
              {"IN-0001", "006", "0102", "0001", "0001"},
              {"IN-0002", "005", "0103", "0003", "0001"}});
        e = engine();
        obs = structure({{"01", "UV1"}, {"0102", "HV2"}, {"0103", "HV3"}});
        e->_XOOBS(obs);
    }
    static std::vector<classification::OYOBNOTIFICATIONPTR> batch(
        const std::vector<std::tuple<int, const char*, const char*>>& list) {
        std::vector<classification::OYOBNOTIFICATIONPTR> out;
        for (const auto& [kind, from, to] : list)
            out.push_back(std::make_shared<OYOBNOTIFICATION>(static_cast<std::int16_t>(kind), from, to, "LINENR"));
        return out;
    }
    // "system line" of every row left, in record order.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& r : table()) out.push_back(r.sys + " " + r.line);
        return out;
    }
    std::shared_ptr<OXCM> e;
    std::shared_ptr<classification::OYOBS> obs;
};

}  // namespace

TEST_F(Notices, RenumberingInBothVariants) {
    const std::vector<std::string> renumbered = {"005 0105", "005 010503", "006 0102", "005 0103"};
    e->PROCESSINOTIFICATIONS(batch({{2, "0102", "0105"}}));
    EXPECT_EQ(lines(), renumbered);
    e->PROCESSINOTIFICATIONS(batch({{2, "0105", "0102"}}));
    // Through the structure, as the board transfer runs it: the renumbering variant.
    obs->ADDNOTIFICATIONCLIENT(e);
    obs->ADDNOTIFICATION(std::make_shared<OYOBNOTIFICATION>(2, "0102", "0105", "LINENR"));
    obs->ADDNOTIFICATION(std::make_shared<OYOBNOTIFICATION>(1, "0103", "", "LINENR"));  // not for this variant
    obs->PROCESSNOTIFICATIONS(Value(true));
    EXPECT_EQ(lines(), renumbered);
}

TEST_F(Notices, DuplicatesCopiesAndDeletions) {
    e->PROCESSINOTIFICATIONS(batch({{3, "01", "02"}}));
    EXPECT_EQ(lines(), (std::vector<std::string>{"005 0102", "005 010203", "006 0102", "005 0103", "005 0202",
                                                 "005 020203", "005 0203"}));
    const auto t = table();
    EXPECT_EQ(t[6].dwg, "IN-0002");  // the copy keeps the rest of its row
    EXPECT_EQ(t[6].knr, "0003");

    e->PROCESSINOTIFICATIONS(batch({{4, "0102", "0207"}}));
    EXPECT_EQ(lines().back(), "005 0207");
    EXPECT_EQ(lines().size(), 8u);  // only the row whose line is exactly 0102

    // Renumbered and then deleted in one batch.
    e->PROCESSINOTIFICATIONS(batch({{2, "02", "03"}, {1, "03", ""}}));
    EXPECT_EQ(lines(), (std::vector<std::string>{"005 0102", "005 010203", "006 0102", "005 0103"}));

    // An empty batch leaves the table where it stood.
    e->_XODB->setOrder(2);
    e->_XODB->goTo(2);
    e->PROCESSINOTIFICATIONS({});
    EXPECT_EQ(e->_XODB->order(), 2);
    EXPECT_EQ(e->_XODB->recNo(), 2u);
}

TEST_F(Notices, ARefusedRowKeepsItsLine) {
    e->DESTROY();
    e = engine();  // indexes built before another workstation holds a row
    e->_XOOBS(obs);
    std::unique_ptr<tamo::app::OXDBSERVER> held;
    tamo::testsupport::HoldingChild child([&] {
        held = std::make_unique<tamo::app::OXDBSERVER>();
        if (!held->open(path("CMDATA.DBF"), dbf::Share::Shared)) return 'x';
        held->goTo(2);
        return held->rlock() ? 'L' : 'x';
    });
    ASSERT_EQ(child.answer(), 'L');
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDNO);  // the retry prompt of the held row
    gui::test::queueAnswer(gui::IDOK);  // the report
    e->PROCESSINOTIFICATIONS(batch({{2, "0102", "0105"}}));
    EXPECT_EQ(e->_XAREFUSED, (std::vector<std::string>{"0102030002"}));
    const auto& boxes = gui::test::shownBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("z.Z. gesperrt."), std::string::npos);
    EXPECT_NE(boxes[1].text.find("0102030002"), std::string::npos);
    child.release();
    EXPECT_EQ(lines(), (std::vector<std::string>{"005 0105", "005 010203", "006 0102", "005 0103"}));
}
