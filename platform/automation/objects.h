#pragma once
// Automation objects of other programs, created by their registered name
// (the office programs' "Application" objects, outside components). The
// client side asks the factory for an object by name; a name that nobody
// registered cannot be created, which is what the caller hears from an
// outside program that is not installed. Tests and our own components
// register their classes here. The GAEB component is built in
// (gaeb90.h); a class registered under its name takes its place.
#include <functional>
#include <memory>
#include <string>

#include "platform/automation/bus.h"

namespace tamo::automation {

// One automation object: properties, methods, and members that are objects
// themselves.
class Dispatch {
public:
    virtual ~Dispatch() = default;
    // A property's value; monostate when the object has no such property.
    virtual Value get(const std::string& property) = 0;
    // Sets a property; false when the object refused it.
    virtual bool put(const std::string& property, const Value& value) = 0;
    // Calls a method; its result, monostate for none.
    virtual Value call(const std::string& method, const Values& args = {}) = 0;
    // A property or method whose value is an object; null when there is none.
    virtual std::shared_ptr<Dispatch> member(const std::string& name, const Values& args = {}) = 0;
};
using DispatchPtr = std::shared_ptr<Dispatch>;
using DispatchCreator = std::function<DispatchPtr()>;

// Registers the creator of the class with that name; an empty creator
// removes the class again.
void registerObjectClass(const std::string& name, DispatchCreator creator);
// A new object of the named class; null ("cannot create") when the name is
// not registered or its creator made nothing.
DispatchPtr createObject(const std::string& name);
// Our own components, answering by their outside names when no class was
// registered in their place (nullptr: none by that name). The component
// code above this file installs it as the library loads.
using OwnComponents = DispatchPtr (*)(const std::string& name);
void setOwnComponents(OwnComponents make);

}  // namespace tamo::automation
