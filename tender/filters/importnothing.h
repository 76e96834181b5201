#pragma once
// An import that read its whole file and found nothing in it to take over
// says so, instead of ending as if it had imported.
#include <string>

#include "app/ui/mbox.h"

namespace tamo::tender::filters {

// "Die Datei wurde gelesen, es wurde keine Position übernommen." with the
// file and, when given, why (German, translated when shown).
void IMPORTTOOKNOTHING(app::WindowHandle owner, const std::string& file, const std::string& reason = {});

}  // namespace tamo::tender::filters
