#pragma once
// The record kinds of a drawing's object database: the letter that the
// records of each object type carry in RECID.
#include <string>
#include <string_view>

#include "objects/oxiobject.h"

namespace tamo::objects::rectype {

inline constexpr std::string_view KRECIDSYM = "S";
inline constexpr std::string_view KRECIDTR = "T";
inline constexpr std::string_view KRECIDSETTINGS = "V";
inline constexpr std::string_view KRECIDMSPEC = "M";
inline constexpr std::string_view KRECIDVS2DCON = "C";
inline constexpr std::string_view KRECIDVS2DJUMP = "J";
inline constexpr std::string_view KRECIDEXTOBJ = "X";
inline constexpr std::string_view KRECIDHANGER = "H";
inline constexpr std::string_view KRECIDTR3D = "R";

// The letter of the object's kind; empty for kinds the database keeps no
// record of.
std::string ofObject(const OXIOBJECT& object);
// The object type of a letter; empty for an unknown one.
std::string objectTypeOf(std::string_view letter);

}  // namespace tamo::objects::rectype
