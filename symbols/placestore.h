#pragma once
// Reading the placement dialogs' defaults-store values in the form each key
// needs, whatever type the store kept them in.
#include <string>

#include "common/numtext.h"
#include "common/value.h"
#include "symbols/symlinks.h"

namespace tamo::symbols::placestore {

// A number under the key; the default is stored when the key is new.
inline double number(const std::string& key, double def) {
    const Value v = symbolSettings().GETDEFAULT(key, Value(def));
    if (v.isNumber()) return v.number();
    if (v.isLogical()) return v.logical() ? 1 : 0;
    if (v.isText()) return num::val(v.text());
    return def;
}

// A switch under the key: a logical, or a number or text whose value is not 0.
inline bool flag(const std::string& key, bool def) {
    const Value v = symbolSettings().GETDEFAULT(key, Value(def));
    if (v.isLogical()) return v.logical();
    if (v.isNumber()) return v.number() != 0;
    if (v.isText()) return num::val(v.text()) != 0;
    return def;
}

}  // namespace tamo::symbols::placestore
