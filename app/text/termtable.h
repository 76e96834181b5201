#pragma once
// What the two term tables have in common: the interface terms (OXLANG.DBF)
// and the terms of a data language (OYLANG.DBF) both keep the native text
// in TNAT and its translation in TFOR.
#include <cstdint>
#include <string>

#include "app/tables/oopendbf.h"

namespace tamo::app::termtable {

// A text already marked untranslated ("!L!" in front) without any marker.
std::string unmarked(const std::string& text);
// A stored translation "<BLANK>" (any case) stands for an empty text.
bool isBlankMarker(const std::string& foreign);
// Stores TFOR of a record under a record lock; false when it cannot.
bool saveForeign(app::OXDBSERVER& db, std::uint32_t recNo, const std::string& foreign);

}  // namespace tamo::app::termtable
