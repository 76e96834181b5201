#pragma once
// An import that read its whole file and found nothing in it to take over
// says so, instead of ending as if it had imported.
#include <string>
#include <utility>
#include <vector>

#include "app/ui/mbox.h"

namespace tamo::tender::filters {

// "Die Datei wurde gelesen, es wurde keine Position übernommen." with the
// file and, when given, why (German, translated when shown).
void IMPORTTOOKNOTHING(app::WindowHandle owner, const std::string& file, const std::string& reason = {});

// The lines of a file an import read but could not take, each with its
// number and why (in the edition's words), in one box under `head`
// (what the import did), with the log that holds them all.
void IMPORTLINESNOTTAKEN(app::WindowHandle owner, const std::string& head,
                         const std::vector<std::pair<long, std::string>>& lines, const std::string& logName);

}  // namespace tamo::tender::filters
