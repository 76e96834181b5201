#pragma once
// The format check of the legacy imports: what the opening record and the
// record kinds of the loaded work table say (tender/gaeb90/gaeb90in.h), told
// to the user, who may accept the 1985 rules and the kinds passed over.
#include <string>
#include <string_view>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/windowhandle.h"

namespace tamo::tender::legacy {

// Checks the loaded work table before an import: an opening record of the
// expected phase, a mask of the legacy import, the 1990 rules (or the
// user's consent to the 1985 rules: `rules1990` then FALSE) and the kinds
// the import passes over, which the user may accept. On success `mask`
// holds the normalised mask. The table is left at its end.
[[nodiscard]] bool CHECKGAEBFORMAT(app::WindowHandle owner, app::OXDBSERVER& table, std::string_view expectedPhase,
                                   const std::vector<std::string>& fullList,
                                   const std::vector<std::string>& acceptedList, std::string& mask, bool& rules1990);

}  // namespace tamo::tender::legacy
