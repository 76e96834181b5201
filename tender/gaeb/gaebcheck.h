#pragma once
// The whole GAEB 90 exchange file checked before a reader takes anything
// from it: text lines, every record of a known type, text blocks closed, and
// the end record 99 present with nothing after it but a closed text block
// (a file cut short lacks it).
#include <optional>
#include <string_view>

#include "tender/filters/importcheck.h"

namespace tamo::tender {

std::optional<filters::IMPORTFAULT> GAEBCHECKRECORDS(std::string_view bytes);

}  // namespace tamo::tender
