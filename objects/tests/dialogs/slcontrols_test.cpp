// The keyboard of the value controls beside an attribute list: which store
// of the owner each key release calls and where it steps.
#include "objects/dialogs/slcontrols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/dialog.h"

namespace {

using namespace tamo;
using namespace tamo::objects;

// Stands in for both kinds of owner at once, so one object can show which of the two stores a
// control picks. Calls are logged in order, which lets a case check that the store comes before
// the step.
class KeyOwner : public gui::Dialog, public SLSAVEOWNER, public SLSKIPOWNER {
public:
    KeyOwner() : gui::Dialog(nullptr, "oxBMUDAWIN") {
        adopt<SLSLE>("SLEVALUE");
        adopt<SLLISTBOX>("LBVALUE");
    }
    bool SAVEUDADATA() override {
        calls.push_back("SAVEUDADATA");
        return stores;
    }
    bool SAVEDATA() override {
        calls.push_back("SAVEDATA");
        return stores;
    }
    bool SKIP(int step, const std::string& controlName) override {
        calls.push_back("SKIP " + std::to_string(step) + " " + controlName);
        return true;
    }
    std::vector<std::string> calls;
    // The answer both stores give; false plays a failed save.
    bool stores = true;
};

// Builds a release, not a press; autoRepeat marks one that comes from a key held down.
gui::KeyEvent keyUp(int key, bool repeat = false) {
    gui::KeyEvent ev;
    ev.type = gui::KeyEvent::KeyUp;
    ev.key = key;
    ev.autoRepeat = repeat;
    return ev;
}

TEST(SlControls, KeysCallTheOwnersStoreOfTheirControlAndStep) {
    gui::ensureApplication();
    using Calls = std::vector<std::string>;
    // Return stores first and steps by 1 only if the store answered true, so a failed save leaves
    // just the store in the log. Next and Prior step by 1 and -1 without storing, and a repeated
    // Return does nothing.
    const struct {
        const char* control;
        int key;
        bool repeat, stores;
        Calls calls;
    } cases[] = {
        {"SLEVALUE", kVkReturn, false, true, {"SAVEUDADATA", "SKIP 1 SLEVALUE"}},
        {"LBVALUE", kVkReturn, false, true, {"SAVEDATA", "SKIP 1 LBVALUE"}},
        {"LBVALUE", kVkReturn, false, false, {"SAVEDATA"}},
        {"SLEVALUE", kVkReturn, false, false, {"SAVEUDADATA"}},
        {"LBVALUE", kVkNext, false, true, {"SKIP 1 LBVALUE"}},
        {"SLEVALUE", kVkPrior, false, true, {"SKIP -1 SLEVALUE"}},
        {"LBVALUE", kVkReturn, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.key));
        // A new owner for each case starts with an empty log.
        KeyOwner owner;
        owner.stores = c.stores;
        owner.control(c.control)->sendKey(keyUp(c.key, c.repeat));
        EXPECT_EQ(owner.calls, c.calls);
    }
}

}  // namespace
