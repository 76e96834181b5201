#pragma once
// Small helpers the building dialogs share.
#include <string>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/value.h"

namespace tamo::building::util {

// The program's defaults store; none before the settings object exists.
inline app::OYDEFAULTS* defaultsStore() {
    auto* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

// A stored default as text, whatever form it was stored in.
inline std::string defaultText(const std::string& key, const std::string& def) {
    auto* store = defaultsStore();
    if (!store) return def;
    const Value v = store->GETDEFAULT(key, Value(def));
    if (v.isText()) return v.text();
    if (v.isNumber()) return common::trimSpaces(num::toText(v.number(), 0));
    if (v.isLogical()) return v.logical() ? "1" : "0";
    return def;
}

}  // namespace tamo::building::util
