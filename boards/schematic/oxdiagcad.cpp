/*
 * Builds the drawing command text in memory, one CR LF line per tag or value, and converts it to
 * code page 1252 only when the whole text is written to disk.
 */
#include "boards/schematic/oxdiagcad.h"

#include <charconv>
#include <cmath>

#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::boards::schematic {

void OXDIAGCADFILE::begin(const std::string& tag) {
    text_ += tag;
    text_ += "\r\n";
}

void OXDIAGCADFILE::value(const std::string& text) {
    const std::size_t from = text_.size();
    text_ += text;
    // The scan starts at the text just appended, so the CR LF ends of earlier lines survive.
    for (std::size_t i = from; i < text_.size(); ++i)
        if (text_[i] == '\r' || text_[i] == '\n') text_[i] = ' ';
    text_ += "\r\n";
}

void OXDIAGCADFILE::value(double n) {
    text_ += number(n);
    text_ += "\r\n";
}

void OXDIAGCADFILE::value(const common::OXGPOINT3D& p) {
    text_ += number(p.X());
    text_ += ',';
    text_ += number(p.Y());
    text_ += ',';
    text_ += number(p._XFZ);
    text_ += "\r\n";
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
    // Six fixed decimals guarantee a point, so stripping zeros stops there: 100.000000 becomes
    // "100." and then "100", while -0.0000001 shrinks to "-0" and loses its sign below.
    if (!t.empty() && t.back() == '.') t.pop_back();
    if (t == "-0") t = "0";
    return t;
}

}  // namespace tamo::boards::schematic
