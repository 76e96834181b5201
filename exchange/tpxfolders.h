#pragma once
// The master-data folders a package is taken from and merged into: the
// exchange folders of the current project's defaults store.
#include <string>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"

namespace tamo::exchange {

inline const app::OYDEFAULTS* tpxDefaults() {
    const app::OYSETUP* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

// One of the folders of the defaults store; empty without one.
template <class Getter>
std::string tpxFolder(Getter get) {
    const app::OYDEFAULTS* d = tpxDefaults();
    return d ? (d->*get)() : std::string();
}

}  // namespace tamo::exchange
