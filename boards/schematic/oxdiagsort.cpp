#include "boards/schematic/oxdiagsort.h"

#include <algorithm>

namespace tamo::boards::schematic {

OXDIAGSORTLINE& OXDIAGSORTLINE::INIT(const OXDIAGUVPTR& uv, const OXDIAGLINEPTR& line, int row, int column) {
    _XOUV = uv;
    _XOLINE = line;
    _XIROW = row;
    _XICOL = column;
    _XCOZ = line ? line->_XCOZ : std::string();
    _XCLINE = line ? line->_XCDESCR : std::string();
    if (!line) {
        _XCDESCR.clear();
    } else if (line->_XLDETAILLINE) {
        _XCDESCR = "Stich / Detail";
    } else if (line->_XCDESCR.rfind("ZK", 0) == 0) {
        _XCDESCR = "Zusatzkabel";
    } else {
        _XCDESCR = line->_XCTEXT;
    }
    _XCZONE = line ? line->GETZONE() : std::string();
    _XCZONEOZ = line ? line->GETZONEOZ() : std::string();
    _XCUV = line ? line->_XCUV : std::string();
    return *this;
}

OXDIAGSORT& OXDIAGSORT::INIT() {
    lines.clear();
    uvs.clear();
    return *this;
}

OXDIAGSORT& OXDIAGSORT::ADDLINE(const OXDIAGSORTLINEPTR& line) {
    if (!line) return *this;
    lines.push_back(line);
    if (line->_XOUV && std::none_of(uvs.begin(), uvs.end(), [&](const OXDIAGUVPTR& uv) {
            return uv->_XCHANDLE == line->_XOUV->_XCHANDLE;
        }))
        uvs.push_back(line->_XOUV);
    return *this;
}

namespace {

template <class Key>
void sortLinesBy(std::vector<OXDIAGSORTLINEPTR>& lines, Key key) {
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const OXDIAGSORTLINEPTR& a, const OXDIAGSORTLINEPTR& b) { return key(*a) < key(*b); });
}

}  // namespace

OXDIAGSORT& OXDIAGSORT::SORTLINE() {
    sortLinesBy(lines, [](const OXDIAGSORTLINE& l) { return l._XCOZ; });
    return *this;
}

OXDIAGSORT& OXDIAGSORT::SORTDESCR() {
    sortLinesBy(lines, [](const OXDIAGSORTLINE& l) { return l._XCDESCR; });
    return *this;
}

OXDIAGSORT& OXDIAGSORT::SORTZONE() {
    sortLinesBy(lines, [](const OXDIAGSORTLINE& l) { return l._XCZONEOZ + l._XCOZ; });
    return *this;
}

std::vector<OXDIAGSORTLINEPTR> OXDIAGSORT::linesOf(const OXDIAGUV& uv) const {
    std::vector<OXDIAGSORTLINEPTR> out;
    for (const auto& l : lines)
        if (l->_XOUV && l->_XOUV->_XCOZ == uv._XCOZ) out.push_back(l);
    return out;
}

}  // namespace tamo::boards::schematic
