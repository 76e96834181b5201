// The status and kind choices of the position editor, filled into a real
// combo box of the GUI layer.
#include <QComboBox>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/resource.h"
#include "tender/model/lv.h"
#include "testsupport/testsupport.h"

using namespace tamo;

namespace {

// Wraps a real QComboBox in the GUI layer's ComboBox, so that a test can pass it to a fill
// function and read back the choice a user would get. A test builds its own ChoiceBox, hands
// *c.box to the function and then compares values(), the item texts or the current item.
struct ChoiceBox {
    ChoiceBox() {
        gui::ensureApplication();
        widget = std::make_unique<QComboBox>();
        res.kind = gui::Kind::ComboList;
        res.name = "CBCHOICE";
        box = std::make_unique<gui::ComboBox>(nullptr, res, widget.get());
    }
    // box was built on widget.get(), so it has to go before the widget; the explicit resets keep
    // that order even if the members are rearranged.
    ~ChoiceBox() {
        box.reset();
        widget.reset();
    }
    std::vector<std::string> values() const {
        std::vector<std::string> v;
        // Items are numbered from 1, so the last one is itemCount() itself.
        for (int i = 1; i <= box->itemCount(); ++i) v.push_back(box->itemValue(i));
        return v;
    }
    gui::ControlResource res;
    std::unique_ptr<QComboBox> widget;
    std::unique_ptr<gui::ComboBox> box;
};

}  // namespace

TEST(LvControls, StatusChoiceOffersThreeStates) {
    ChoiceBox c;
    EXPECT_TRUE(tender::INITPSTATUSCONTROL(*c.box));
    EXPECT_EQ(c.values(), (std::vector<std::string>{"A", "O", "N"}));
    EXPECT_EQ(c.box->itemText(3), "Nachtrag");
}

TEST(LvControls, KindChoiceFollowsServiceAndSection) {
    struct Case {
        bool service, contract;
        std::vector<std::string> values;
    };
    for (const Case& k : {Case{false, false, {"H"}}, Case{true, false, {"N", "H"}}, Case{true, true, {"N", "V"}},
                          Case{false, true, {"V"}}}) {
        ChoiceBox c;
        c.box->addItem("alt", "X");  // left from an earlier fill
        EXPECT_TRUE(tender::INITPOSARTCONTROL(*c.box, k.service, k.contract));
        // The comparison is exact: a fill that only appended would leave "X" in front.
        EXPECT_EQ(c.values(), k.values) << k.service << k.contract;
        EXPECT_EQ(c.box->currentItemNo(), 1);
        EXPECT_EQ(c.box->currentValue(), k.values.front());
    }
}
