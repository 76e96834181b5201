#pragma once
// The drawing command file "OXDIAG.CAD" that the CAD side reads to draw a
// schematic: blocks of a tag line, value lines and "[ENDOBJECT]", CR LF
// line ends, Windows code page 1252, "." as decimal separator.
#include <string>

#include "common/geometry.h"

namespace tamo::boards::schematic {

class OXDIAGCADFILE {
public:
    // A block: its tag line; then value lines; then end() closes it.
    void begin(const std::string& tag);
    // One value, one line: a line break inside a value becomes a blank.
    void value(const std::string& text);
    void value(double number);
    void value(const common::OXGPOINT3D& point);
    void end();

    // Writes the collected blocks to `path` (a temporary name renamed into
    // place); FALSE when that fails, with no partial file left.
    [[nodiscard]] bool write(const std::string& path) const;
    // The collected text (UTF-8, before the code page conversion).
    const std::string& text() const { return text_; }

    // A number as the file writes it: at most six decimals, trailing zeros dropped.
    static std::string number(double value);

private:
    std::string text_;
};

}  // namespace tamo::boards::schematic
