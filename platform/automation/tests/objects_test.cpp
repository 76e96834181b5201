// The factory of automation objects by name.
#include "platform/automation/objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tamo::automation;

struct FactoryProbeObject : Dispatch {
    explicit FactoryProbeObject(std::string n) : name(std::move(n)) {}
    Value get(const std::string&) override { return name; }
    bool put(const std::string&, const Value&) override { return true; }
    Value call(const std::string&, const Values&) override { return {}; }
    DispatchPtr member(const std::string&, const Values&) override { return nullptr; }
    std::string name;
};

TEST(AutomationObjectFactory, OnlyRegisteredNamesCanBeCreated) {
    EXPECT_EQ(createObject("Factory.Probe.1"), nullptr);
    int made = 0;
    registerObjectClass("Factory.Probe.1", [&made] {
        ++made;
        return std::make_shared<FactoryProbeObject>("one");
    });
    // Every creation is a new object.
    const DispatchPtr a = createObject("Factory.Probe.1");
    const DispatchPtr b = createObject("Factory.Probe.1");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(toText(a->get("Name")), "one");
    // Names are exact.
    EXPECT_EQ(createObject("factory.probe.1"), nullptr);
    EXPECT_EQ(createObject("Factory.Probe"), nullptr);

    registerObjectClass("Factory.Probe.1", nullptr);
    EXPECT_EQ(createObject("Factory.Probe.1"), nullptr);
}

TEST(AutomationObjectFactory, ACreatorThatMakesNothingCannotCreate) {
    registerObjectClass("Factory.Probe.Empty", [] { return DispatchPtr(); });
    EXPECT_EQ(createObject("Factory.Probe.Empty"), nullptr);
    registerObjectClass("Factory.Probe.Empty", nullptr);
}

}  // namespace
