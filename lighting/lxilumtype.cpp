/*
 * Turns one luminaire type of an interchange answer into values the program can work with.
 * READFROMFILE fills texts, sizes and outline points from the numbered keys of a section;
 * GETLUXOMADETAILS builds on them and so has to run second. It copies the photometric file named
 * in _XCIESFILE into IESFOLDER under the name from iesKeepName, reads that copy and replaces
 * descriptions and sizes with what it finds there. Where the photometry gives no size, the outline
 * points and fixed defaults fill the gap.
 */
#include "lighting/lxilumtype.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

namespace tamo::lighting {

namespace {

// Just the line is raised to capitals, so the keyword has to be passed in capitals.
bool startsWithNoCase(std::string_view line, std::string_view keyword) {
    return line.size() >= keyword.size() && common::upperAscii(line.substr(0, keyword.size())) == keyword;
}

// The text of a keyword line from the given character on, trimmed.
std::string keywordText(const std::string& line, std::size_t fromChar) {
    // fromChar counts from 1: for "[LAMP]", six characters long, 7 is the first one behind the
    // keyword. The length check keeps substr from throwing on a shorter line.
    return line.size() < fromChar ? std::string() : common::trimSpaces(std::string_view(line).substr(fromChar - 1));
}

// Lets "TILT = NONE" compare equal to "TILT=NONE".
std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (!common::isBlankChar(c)) out += c;
    return out;
}

// Appends the "[MORE]" lines that follow line i, each after the two
// characters backslash and n; i is left at the last line of the block.
void appendMoreLines(const common::StringArray& lines, std::size_t& i, std::string& text) {
    // The next line is looked at before i moves, so the first line that is no continuation is left
    // to the caller's loop, whose own ++i reaches it.
    while (i + 1 < lines.size()) {
        const std::string next = common::trimSpaces(lines[i + 1]);
        if (!startsWithNoCase(next, "[MORE]")) break;
        text += "\\n" + keywordText(next, 7);
        ++i;
    }
}

}  // namespace

std::string IESFOLDER() {
    const app::OXDSETUP* ws = app::workspaceSetup();
    if (ws && ws->_XLACTIVE) return ws->_XCMVLT_MWS_IES;
    return objects::docManLinks().masterDataDirectory() + "/IES";
}

std::string iesKeepName(std::string_view iesPath) {
    // Both separators count: the answer may come from a Windows program, and
    // a name that still leads out of the IES folder is not taken.
    const std::string name = fs::fileNameOf(iesPath);
    if (name.empty() || name == "." || name == "..") return {};
    // "lum\spot.ies" comes back as "spot"; GETLUXOMADETAILS adds ".IES" itself.
    return fs::baseNameOf(name);
}

bool LXILUMTYPE::READFROMFILE(app::OYINIFILE& file, int n, std::string_view section) {
    // For n = 2 the keys read "LUMTYPE2ID", "LUMTYPE2POLY_1_POINTS" (the point count of the first
    // polyline) and "LUMTYPE2POLY_1_3" (its third point).
    const std::string prefix = "LUMTYPE" + std::to_string(n);
    auto text = [&](const char* key) { return file.GETSTRINGVALUE(section, prefix + key); };
    auto number = [&](const char* key) { return file.GETFLOATVALUE(section, prefix + key); };
    _XCTAG = text("ID");
    _XCMANUFACTURER = text("MANUFACTURER");
    _XCPRODUCTCODE = text("PRODUCTCODE");
    _XCPRODUCTDESCR = text("PRODUCTDESCR");
    _XCLAMPDESCR = text("LAMPDESCR");
    _XCMOUNTINGTYPE = text("MOUNTINGTYPE");
    _XIGEOMTYPE = file.GETINTVALUE(section, prefix + "GEOMTYPE");
    _XFDIMENSION1 = number("DIMENSION1");
    _XFDIMENSION2 = number("DIMENSION2");
    _XFDIMENSION3 = number("DIMENSION3");
    _XFLOAD = number("LOAD");
    _XFLIGHTFACTOR = number("LIGHTFACTOR");
    _XCIESFILE = text("IESFILE");

    // Without this an object read a second time would keep the outlines of the type before. The
    // points stay as text; GETLUXOMADETAILS parses them when it needs a height.
    _XAPOLY.clear();
    const std::string name(section);
    const int polys = app::COUNTEDENTRIES(file, section, prefix + "POLYLINES", [&](int k) {
        return app::COUNTEDENTRY{name, prefix + "POLY_" + std::to_string(k) + "_POINTS"};
    });
    for (int k = 1; k <= polys; ++k) {
        const std::string poly = prefix + "POLY_" + std::to_string(k) + "_";
        auto& points = _XAPOLY.emplace_back();
        const int count = app::COUNTEDENTRIES(file, section, poly + "POINTS", [&](int m) {
            return app::COUNTEDENTRY{name, poly + std::to_string(m)};
        });
        for (int m = 1; m <= count; ++m) points.push_back(file.GETSTRINGVALUE(section, poly + std::to_string(m)));
    }
    return true;
}

bool LXILUMTYPE::GETLUXOMADETAILS() {
    const std::string base = iesKeepName(_XCIESFILE);
    _XCID = base;
    // Marks that no opening size has been found yet; it is replaced before the method returns.
    _XIGEOMTYPE = -1;

    common::StringArray lines;
    bool keptWhole = true;
    if (!base.empty()) {
        const std::filesystem::path kept = std::filesystem::path(IESFOLDER()) / (base + ".IES");
        std::error_code ec;
        const auto source = fs::resolvePath(std::filesystem::path(fs::normalizeSeparators(_XCIESFILE)));
        // Only a copy just made is read: an older copy of that name describes
        // another file. The copy is written aside and renamed over the kept
        // one, so a copy that fails (a full disk) leaves the kept file whole.
        if (std::filesystem::is_regular_file(source, ec)) {
            // When the answer already names the kept file, there is nothing to copy and it is read
            // as it is. A missing source never gets here, so it leaves keptWhole true and counts
            // as no failure.
            if (!std::filesystem::equivalent(source, kept, ec)) {
                fs::clearWriteFailure();
                keptWhole = common::COPYFILE32(source.string(), kept.string(), false);
            }
            if (keptWhole) lines = common::FILE2ARRAY(kept.string(), 65535);
        }
    }

    bool tiltFound = false;
    std::size_t photometric = 0;
    if (!lines.empty() && common::upperAscii(lines[0]).find("IESNA") != std::string::npos) {
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string line = common::trimSpaces(lines[i]);
            if (startsWithNoCase(line, "[LUMINAIRE]")) {
                _XCPRODUCTDESCR = keywordText(line, 12);
                appendMoreLines(lines, i, _XCPRODUCTDESCR);
                _XCPRODUCTDESCR += "\\n";
            } else if (startsWithNoCase(line, "[LAMP]")) {
                _XCLAMPDESCR = keywordText(line, 7);
                appendMoreLines(lines, i, _XCLAMPDESCR);
            } else if (startsWithNoCase(line, "TILT")) {
                // The tilt line ends the keyword part. Found at index 8 with NONE, it puts the
                // photometric line at 9; with other tilt data, at 13.
                tiltFound = true;
                // Tilt data other than NONE are taken as four lines.
                photometric = common::upperAscii(withoutBlanks(line)) == "TILT=NONE" ? i + 1 : i + 5;
                break;
            }
        }
    }

    if (tiltFound && photometric < lines.size()) {
        const auto parts = common::GETSTRWORDS(lines[photometric]);
        // In an IES file these ten numbers end with width, length and height of the luminous
        // opening, here parts 7, 8 and 9. A line with another count is not taken apart.
        if (parts.size() == 10) {
            const double w = num::val(parts[7]);
            // A negative width stands for a round opening: -0.6 gives type 1 with both dimensions
            // 0.6. A width of 0 leaves the type at -1, so the defaults below apply.
            if (w != 0) {
                if (w < 0) {
                    _XIGEOMTYPE = 1;
                    _XFDIMENSION1 = _XFDIMENSION2 = std::fabs(w);
                } else {
                    _XIGEOMTYPE = 0;
                    _XFDIMENSION1 = w;
                    _XFDIMENSION2 = num::val(parts[8]);
                }
                _XFDIMENSION3 = std::fabs(num::val(parts[9]));
            }
        }
    }

    // Without a height from the photometry or the answer, the highest Z of the outline points is
    // taken.
    if (_XFDIMENSION3 <= 0) {
        for (const auto& poly : _XAPOLY)
            for (const auto& text : poly) {
                common::OXGPOINT3D p;
                p.FROMSTRING(text);
                _XFDIMENSION3 = std::max(_XFDIMENSION3, p.Z());
            }
    }
    // No opening was found: a rectangle with all three sizes 1 then also replaces sizes read from
    // the answer and a height taken from the outlines.
    if (_XIGEOMTYPE == -1) {
        _XIGEOMTYPE = 0;
        _XFDIMENSION1 = _XFDIMENSION2 = _XFDIMENSION3 = 1;
    }
    if (_XFDIMENSION3 <= 0) _XFDIMENSION3 = 0.5;
    return keptWhole;
}

}  // namespace tamo::lighting
