#pragma once
// The whole GAEB 90 exchange file checked before a reader takes anything
// from it: text lines, every record of a known type, text blocks closed,
// nothing after an end record 99 but text blocks, and the bill ended by 99 or
// by the end 33 of its last lot (a file cut at a line end lacks both).
#include <optional>
#include <string_view>

#include "tender/import/importcheck.h"

namespace tamo::tender {

std::optional<tender::IMPORTFAULT> GAEBCHECKRECORDS(std::string_view bytes);

}  // namespace tamo::tender
