#include "boards/schematic/oxdiagcad.h"

#include <charconv>
#include <cmath>

#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::boards::schematic {

void OXDIAGCADFILE::begin(const std::string& tag) { text_ += tag + "\r\n"; }

void OXDIAGCADFILE::value(const std::string& text) {
    std::string line = text;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    text_ += line + "\r\n";
}

void OXDIAGCADFILE::value(double n) { value(number(n)); }

void OXDIAGCADFILE::value(const common::OXGPOINT3D& p) {
    value(number(p.X()) + "," + number(p.Y()) + "," + number(p._XFZ));
}

void OXDIAGCADFILE::end() { text_ += "[ENDOBJECT]\r\n"; }

bool OXDIAGCADFILE::write(const std::string& path) const {
    return fs::writeFileAtomic(path, cp::fromUtf8(text_, cp::CodePage::CP1252));
}

std::string OXDIAGCADFILE::number(double value) {
    if (!std::isfinite(value)) return "0";
    // to_chars: the desktop's locale never changes the decimal point.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    std::string t(buf, r.ptr);
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    if (t == "-0") t = "0";
    return t;
}

}  // namespace tamo::boards::schematic
