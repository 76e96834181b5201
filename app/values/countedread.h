#pragma once
// Counted lists of a settings file: the count the file states under a key,
// checked against the file (app/values/countcheck.h) before a reader
// believes it.
#include <string_view>

#include "app/values/countcheck.h"
#include "app/values/oyinifile.h"

namespace tamo::app {

// Reads the count `key` of `section` in `ini` and answers how many entries
// the reader takes (CHECKCOUNT). When the list ends short of the count, a
// message names the file and the missing entry; `incomplete` is its first
// line (translated; kListIncomplete when empty).
int COUNTEDENTRIES(OYINIFILE& ini, std::string_view section, std::string_view key, const COUNTEDENTRYOF& entry,
                   std::string_view incomplete = {});

}  // namespace tamo::app
