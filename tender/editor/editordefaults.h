#pragma once
// The project's defaults store as the editor dialogs use it: reads give the
// default when no store is set up.
#include <string>

#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/value.h"

namespace tamo::tender::editordefaults {

inline Value get(const std::string& tag, const Value& def) {
    app::OYSETUP* s = app::appObject();
    return s && s->_XODEFAULTS ? s->_XODEFAULTS->GETDEFAULT(tag, def) : def;
}
inline void set(const std::string& tag, const Value& value) {
    app::OYSETUP* s = app::appObject();
    if (s && s->_XODEFAULTS) s->_XODEFAULTS->SETDEFAULT(tag, value);
}

}  // namespace tamo::tender::editordefaults
