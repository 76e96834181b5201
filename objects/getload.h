#pragma once
// The connected load of a placed device: entered on the object, from its
// symbol type, or the library symbol's own value; with its consumer class.
#include <functional>

#include "objects/docmanlinks.h"
#include "objects/oxiobject.h"

namespace tamo::objects {

// `consumerClass` receives the object's class (nullptr for none); with
// applyFactors the class's factors that the project switches on are applied.
double GETLOAD(const OXIOBJECT& object, SymbolLibrary* library, const SymbolRecord* symbol,
               const ConsumerClasses& classes, const ConsumerClass*& consumerClass, bool applyFactors);

// The consumer classes of the installation; the built-in knows none, the
// board subsystem installs the classes of "OXV.INI" at start-up.
using ConsumerClassesLoader = std::function<ConsumerClasses()>;
void setConsumerClassesLoader(ConsumerClassesLoader loader);  // empty: the built-in
ConsumerClasses loadConsumerClasses();

// The same with the installed classes.
double GETLOAD(const OXIOBJECT& object, SymbolLibrary* library, const SymbolRecord* symbol,
               const ConsumerClass*& consumerClass, bool applyFactors);

}  // namespace tamo::objects
