// Small text helpers shared by the item-tree files.
#pragma once

#include <string>
#include <string_view>

namespace tamo::classification {

inline bool beginsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

}  // namespace tamo::classification
