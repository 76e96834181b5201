/*
 * Translates between the type word of a drawing object and its record letter in both directions,
 * using one constant table that either lookup scans from the top.
 */
#include "objects/oxirectypes.h"

#include "objects/oxi.h"

namespace tamo::objects::rectype {

namespace {

struct RecType {
    std::string_view letter;
    std::string_view type;
};
// Letters and types must each stay unique, as the first matching row wins.
constexpr RecType kRecTypes[] = {
    {KRECIDSYM, OXI::KOBJECTTYPESYM},           {KRECIDTR, OXI::KOBJECTTYPETR},
    {KRECIDSETTINGS, OXI::KOBJECTTYPESETTINGS}, {KRECIDMSPEC, OXI::KOBJECTTYPEMSPEC},
    {KRECIDVS2DCON, OXI::KOBJECTTYPEVS2DCON},   {KRECIDVS2DJUMP, OXI::KOBJECTTYPEVS2DJUMP},
    {KRECIDEXTOBJ, OXI::KOBJECTTYPEEXTOBJ},     {KRECIDHANGER, OXI::KOBJECTTYPEHANGER},
    {KRECIDTR3D, OXI::KOBJECTTYPETR3D},
};

}  // namespace

std::string ofObject(const OXIOBJECT& object) {
    for (const auto& rt : kRecTypes)
        if (object._XCTYPE == rt.type) return std::string(rt.letter);
    return {};
}

// The comparison is exact: "S" finds its type, "s" gives an empty text.
std::string objectTypeOf(std::string_view letter) {
    for (const auto& rt : kRecTypes)
        if (letter == rt.letter) return std::string(rt.type);
    return {};
}

}  // namespace tamo::objects::rectype
