// Output primitives of the drawing command file: one block each, the page
// definitions of the field matrix and the page scale.
#include <string>

#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "boards/schematic/oxdiag.h"
#include "classification/oyosystem.h"
#include "common/strings.h"

namespace tamo::boards::schematic {

using common::OXGPOINT3D;

namespace {

// The project's drawing folder in its display form.
std::string drawingFolder() {
    // Without a path mapping the project directory is returned unchanged.
    const std::string project = app::currentProjectDirectory();
    const app::CP* cp = app::pathMapping();
    return cp ? cp->DB2DSP(project) : project;
}

std::string protoFolder() {
    const app::OYSETUP* setup = app::appObject();
    return setup ? setup->CPROTO() : std::string();
}

}  // namespace

void OXDIAG::PSPACEOUT(OXDIAGCADFILE& file) const {
    file.begin("[PSPACE]");
    file.value(_XLPSPACE ? "1" : "0");
    file.end();
}

void OXDIAG::LAYEROUT(OXDIAGCADFILE& file, const std::string& layer) const {
    file.begin("[LAYER]");
    file.value(layer);
    file.end();
}

// The points come in by value, so the shift by dx and dy stays local and a caller can reuse its
// own points.
bool OXDIAG::LINEOUT(OXDIAGCADFILE& file, OXGPOINT3D a, OXGPOINT3D b, double dx, double dy) const {
    a._XFX += dx;
    a._XFY += dy;
    b._XFX += dx;
    b._XFY += dy;
    file.begin("[LINE]");
    file.value(a);
    file.value(b);
    file.end();
    return true;
}

// Blank text writes no block and gives false. A height of 0 stands for the standard text size from
// FSIZETEXT.
bool OXDIAG::TEXTOUT(OXDIAGCADFILE& file, OXGPOINT3D at, const std::string& text, double height, int number,
                     bool rightAligned, double dx, double dy) const {
    if (common::trimSpaces(text).empty()) return false;
    at._XFX += dx;
    at._XFY += dy;
    file.begin(rightAligned ? "[RTEXT]" : "[TEXT]");
    file.value(at);
    file.value(text);
    file.value(height == 0 ? FSIZETEXT() : height);
    file.value(std::to_string(number));
    file.end();
    return true;
}

bool OXDIAG::INSERTOUT(OXDIAGCADFILE& file, const OXGPOINT3D& at, const std::string& block, const std::string& text1,
                       const std::string& text2) const {
    file.begin("[INSERT]");
    file.value(at);
    file.value(block);
    file.value(text1);
    file.value(text2);
    file.end();
    return true;
}

// frameName counts only in wiring mode with frame off; otherwise the standard frame name is
// written. A size of 0 stands for symSym.
bool OXDIAG::SYMOUT(OXDIAGCADFILE& file, const OXGPOINT3D& at, const std::string& symbolFile, double size, bool frame,
                    const std::string& frameName) const {
    file.begin("[FITINSERT]");
    file.value(at);
    file.value(symbolFile);
    file.value(size == 0 ? symSym : size);
    file.value(!_XLWIRING || frame ? std::string("OXDIAGSYMBOLFRAME") : frameName);
    file.end();
    return true;
}

bool OXDIAG::WRITEPAGE(OXDIAGCADFILE& file, const std::string& sheetName, int firstRow, int lastRow) const {
    const double h = FSIZEROW();
    file.begin("[PAGE]");
    file.value(protoFolder() + "/" + _XCTEMPLATE);
    file.value(drawingFolder() + "/" + sheetName);
    file.value(sheetName);
    file.value(std::to_string(firstRow));
    file.value(std::to_string(lastRow));
    // Rows run downwards, so y falls by h per row: with h = 20 and firstRow = 11 the page's top
    // edge lies at y = -200, and the template offset is added to that.
    file.value(OXGPOINT3D(_XFTEMPLATEOFFSETX, -(firstRow - 1) * h + _XFTEMPLATEOFFSETY, 0));
    // This point and the next are opposite corners of the page area with a margin. With h = 20 and
    // rows 11 to 20, y runs from -190 down to -410, while row 20 itself ends at -400.
    file.value(OXGPOINT3D(-10, -(firstRow - 1) * h + 10, 0));
    file.value(OXGPOINT3D((_XIMAXCOLS + 1) * FSIZECOL(), -(lastRow + 1) * h + 10, 0));
    file.end();
    return true;
}

// MAKEVALIDFILENAME gets the joined text, so the system's description and the point name are both
// covered. Without a root point that part is empty.
std::string OXDIAG::sheetBaseName(const classification::OYOSYSTEM& system) const {
    return app::MAKEVALIDFILENAME("Diag_" + system._XCDESCR + "_" + (rootUv ? rootUv->_XCUVNAME : std::string()));
}

// A page ends one row before a separator and the next one starts one row after it. With
// _XASKIPLINES = {10, 20} and 32 matrix rows, v becomes 10 and 21, and the pages take rows 1-9,
// 11-20 and 22-32. The entries must ascend. Without entries a single page takes the whole matrix.
bool OXDIAG::WRITEPAGES(OXDIAGCADFILE& file, const classification::OYOSYSTEM& system) const {
    const std::string base = sheetBaseName(system);
    int page = 1, first = 1;
    for (std::size_t j = 0; j < _XASKIPLINES.size(); ++j) {
        // The separator row in the matrix, counting the separators before it.
        const int v = _XASKIPLINES[j] + static_cast<int>(j);
        (void)WRITEPAGE(file, base + "_" + common::LEAD0(page, 4), first, v - 1);
        ++page;
        first = v + 1;
    }
    (void)WRITEPAGE(file, base + "_" + common::LEAD0(page, 4), first, static_cast<int>(fieldMatrix.size()));
    return true;
}

bool OXDIAG::CREATESCALA(OXDIAGCADFILE& file) const {
    if (!_XLSCALA) return false;
    // A frame around the page area, column letters one text height above
    // it, row numbers one text height left of it.
    const double w = FSIZECOL(), h = FSIZEROW(), t = FSIZETEXT();
    const double right = _XIMAXCOLS * w, bottom = -_XIMAXROWS * h;
    LAYEROUT(file, _XCLAYERVERT);
    (void)LINEOUT(file, {0, 0}, {right, 0});
    (void)LINEOUT(file, {right, 0}, {right, bottom});
    (void)LINEOUT(file, {right, bottom}, {0, bottom});
    (void)LINEOUT(file, {0, bottom}, {0, 0});
    // c - 0.5 is the middle of a column: with w = 40, column 3 gets x = 100. Rows work the same
    // way, with y negative.
    for (int c = 1; c <= _XIMAXCOLS; ++c) (void)TEXTOUT(file, {(c - 0.5) * w, t}, GETQUADRANTX(c), t);
    for (int r = 1; r <= _XIMAXROWS; ++r) (void)TEXTOUT(file, {-t, -(r - 0.5) * h}, GETQUADRANTY(r), t, 0, true);
    return true;
}

}  // namespace tamo::boards::schematic
