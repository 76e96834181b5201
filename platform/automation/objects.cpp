#include "platform/automation/objects.h"

#include <map>
#include <mutex>

namespace tamo::automation {

namespace {

struct ObjectClasses {
    std::mutex lock;
    std::map<std::string, DispatchCreator> creators;
};

ObjectClasses& classes() {
    static ObjectClasses c;
    return c;
}

}  // namespace

void registerObjectClass(const std::string& name, DispatchCreator creator) {
    ObjectClasses& c = classes();
    std::lock_guard<std::mutex> guard(c.lock);
    if (creator)
        c.creators[name] = std::move(creator);
    else
        c.creators.erase(name);
}

namespace {
OwnComponents g_ownComponents = nullptr;
}  // namespace

void setOwnComponents(OwnComponents make) { g_ownComponents = make; }

DispatchPtr createObject(const std::string& name) {
    DispatchCreator creator;
    {
        ObjectClasses& c = classes();
        std::lock_guard<std::mutex> guard(c.lock);
        const auto found = c.creators.find(name);
        if (found != c.creators.end()) creator = found->second;
    }
    if (!creator) {
        // Our own components answer under their outside names unless a
        // class was registered in their place.
        return g_ownComponents ? g_ownComponents(name) : nullptr;
    }
    // The creator runs outside the lock: it may create further objects.
    return creator();
}

}  // namespace tamo::automation
