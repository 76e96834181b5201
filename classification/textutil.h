// Small text helpers shared by the item-tree files.
#pragma once

#include "common/strings.h"

#include <string>
#include <string_view>

namespace tamo::classification {

inline std::string trimmed(std::string_view text) { return common::trimSpaces(text); }

inline bool beginsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

}  // namespace tamo::classification
