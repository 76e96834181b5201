#pragma once
// The ZEPT import: a ZEPT offer file builds the bill of quantities of the
// current revision (titles, positions with their sub-positions, prices and
// texts) and, on request, one quantity record per main position.
#include <cstdint>
#include <string>

#include "app/ui/mbox.h"
#include "tender/import/importcheck.h"

namespace tamo::tender::filters {

// The whole file checked before anything is changed: text without NUL bytes,
// at least one title block, each title record with its four values, each
// title block closed and each position block whole with its numbers in
// range; a file that names its end ("[EOFAngebot]") must reach its "[INI]"
// line. nullopt when the file may be taken.
std::optional<IMPORTFAULT> ZEPTCHECKFILE(const std::string& bytes);

// 0 after a complete run, 1 when it stopped; a stop leaves the revision and
// the project's settings as they were.
std::int16_t IMPORTVTZEPT(app::WindowHandle owner, const std::string& file, bool takeQuantities);

// Takes a priced offer file back into the existing positions: their
// sub-positions are replaced by the file's, their prices updated; the
// positions the bill does not hold are listed. FALSE after a complete run,
// TRUE when it stopped (the revision then as it was).
bool REIMPORTVTZEPT(app::WindowHandle owner, const std::string& file, bool takeQuantities);

// Installs filters 10 and 11 in the launcher.
void installZeptImportFilter();

}  // namespace tamo::tender::filters
