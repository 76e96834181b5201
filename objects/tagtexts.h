#pragma once
// Tag texts of symbol objects: the tag slots (three properties per tag code
// from 5001 on) and the export of every symbol of a drawing with fresh tags.
#include <string>
#include <string_view>
#include <vector>

namespace tamo::objects {

class OXIDOC;

// The marker of a user tag the user left unchanged.
inline constexpr const char* kTagNil = "TAMO_NIL";

// The base ID of a tag code's slot, 0 for a code without one.
int tagSlotBase(std::string_view code);
// The tag code whose slot holds the ID (any of base, base+1, base+2), empty for none.
std::string tagCodeOfId(int id);

// Writes every symbol (with the flag also every external object) of the
// drawing database with fresh tag texts to "OXICAD.IPC" and answers the
// data-group rows of their symbols. The table keeps its order and record.
std::vector<std::vector<std::string>> SYMS2IPC(OXIDOC& db, bool withExternalObjects = false);

}  // namespace tamo::objects
