/*
 * Works out a device's connected load from the first source that has one, then finds its consumer
 * class and, if asked, multiplies by that class's factors. The shorter overload loads the
 * installed classes and passes them to the full one.
 */
#include "objects/getload.h"

#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"

namespace tamo::objects {

double GETLOAD(const OXIOBJECT& object, SymbolLibrary* library, const SymbolRecord* symbol,
               const ConsumerClasses& classes, const ConsumerClass*& consumerClass, bool applyFactors) {
    double load = 0.0;
    const std::string own = object.GETPROPVALUE(OXI::KPROPCONVAL);
    // Only a blank entry falls through to the type and the symbol; an entered "0" counts as a load
    // of 0.
    if (!common::trimSpaces(own).empty()) {
        load = num::val(own);
    } else {
        const std::string type = object.GETPROPVALUE(OXI::KPROPTYPE);
        classification::OYOBPTR item;
        if (library && library->types() && !type.empty()) item = library->types()->SEEKOB(type);
        if (item && !common::trimSpaces(item->_XCMACRO).empty())
            load = num::val(item->_XCMACRO);
        else if (symbol)
            load = symbol->_XFCONVAL;
    }
    int id = static_cast<int>(num::val(object.GETPROPVALUE(OXI::KPROPINDDEVICETYPE)));
    // 0 stands for no class on the object, so the symbol's class is taken.
    if (id == 0 && symbol) id = symbol->_XSIVGTYPE;
    consumerClass = classes.GETTYPEBYID(id);
    if (applyFactors && consumerClass) {
        // With load 10, factors 0.5, 0.8 and 0.9, and the second switched off, the result is 10 *
        // 0.5 * 0.9 = 4.5.
        if (classes._XLFACTOR1) load *= consumerClass->_XFFACTOR1;
        if (classes._XLFACTOR2) load *= consumerClass->_XFFACTOR2;
        if (classes._XLFACTOR3) load *= consumerClass->_XFFACTOR3;
    }
    return load;
}

namespace {
ConsumerClassesLoader& consumerClassesSlot() {
    static ConsumerClassesLoader loader;
    return loader;
}
}  // namespace

void setConsumerClassesLoader(ConsumerClassesLoader loader) { consumerClassesSlot() = std::move(loader); }

ConsumerClasses loadConsumerClasses() { return consumerClassesSlot() ? consumerClassesSlot()() : ConsumerClasses{}; }

double GETLOAD(const OXIOBJECT& object, SymbolLibrary* library, const SymbolRecord* symbol,
               const ConsumerClass*& consumerClass, bool applyFactors) {
    // The caller gets a pointer into the classes, so they must outlive the call.
    thread_local ConsumerClasses classes;
    // Each call on the same thread overwrites the set, so a consumerClass pointer from an earlier
    // call must not be kept.
    classes = loadConsumerClasses();
    return GETLOAD(object, library, symbol, classes, consumerClass, applyFactors);
}

}  // namespace tamo::objects
