#pragma once
// The numbering macro catalogue: the numbering expressions "($...)" of the
// designation macros that the macro assistant offers, each with its
// description and up to two numeric parameters with their limits. Built in
// code each time; expanding the expressions is the item trees' work.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamo::app {
class OXLV;
}
namespace tamo::common {
class OYIMAGELIST;
}

namespace tamo::classification {

// One entry: the tag as listed ("($-n)"), the fixed beginning the parameters
// and ")" are appended to, the translated description and parameter labels.
struct OYMACRO {
    std::int16_t _XSIRC = 0;
    std::string _XCTAG;
    std::string _XCBASETAG;
    std::string _XCDESCR;
    std::string _XCINFO;
    bool _XLPAR1 = false;
    std::string _XCPAR1DESCR;
    int _XIPAR1MINTYPE = 0;
    int _XIPAR1MAXTYPE = 0;
    int _XIPAR1MIN = 0;
    int _XIPAR1MAX = 0;
    bool _XLPAR2 = false;
    std::string _XCPAR2DESCR;
    int _XIPAR2MINTYPE = 0;
    int _XIPAR2MAXTYPE = 0;
    int _XIPAR2MIN = 0;
    int _XIPAR2MAX = 0;
};

class OYMACROS {
public:
    // Kinds of a parameter limit: the entry's fixed number, a level (unused,
    // taken as 0), the level of the item whose macro is edited.
    static constexpr int KTYPEFIX = 1;
    static constexpr int KTYPELEVEL = 2;
    static constexpr int KTYPECURRENTLEVEL = 3;

    OYMACROS();
    ~OYMACROS();
    OYMACROS(const OYMACROS&) = delete;
    OYMACROS& operator=(const OYMACROS&) = delete;

    // The six entries, and "($U0)" in the English editions.
    void INITDATA();
    // An empty 0 x 16 image list and the columns MACRO_TAG and MACRO_DESCR.
    void SETUPLV(app::OXLV& list);
    // One row per entry, the entry as the MACRO_TAG column's value; the first selected.
    void MACROS2LV(app::OXLV& list) const;

    const std::vector<std::unique_ptr<OYMACRO>>& entries() const { return entries_; }

    std::int16_t _XSIRC = 0;

private:
    std::vector<std::unique_ptr<OYMACRO>> entries_;
    std::unique_ptr<common::OYIMAGELIST> images_;
};

}  // namespace tamo::classification
