// The files of a generation run: "CSSGEN.DB", the command file from which
// the CAD side builds the generated parts, and the optional debug script
// of plain CAD commands showing the same parts.
//
// Numbers are written as the shortest plain decimal text that reads back to
// the value; the integers (variables, the flip angle, counts) carry no
// decimals.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/settingslinks.h"
#include "app/values/usunits.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

namespace {

common::OXGPOINT3D resultPoint(const std::string& text) { return routePoint(text); }

// The point 1000 away from `point` in plan towards `degrees`, at its height.
std::string resultAxisPoint(const std::string& point, double degrees) {
    // Together with the start point the result spans a rotation axis. For 10,20,5 and 0 degrees it
    // is 1010,20,5; the height is kept, so the axis is level.
    const common::OXGPOINT3D p = resultPoint(point);
    const double a = common::OXGRAD(degrees);
    return common::OXGPOINT3D(p._XFX + 1000 * std::cos(a), p._XFY + 1000 * std::sin(a), p._XFZ).ASSTRING();
}

// The cell name: after the last separator, up to the last ".".
std::string resultCellName(const std::string& drawing) {
    std::string name = common::trimSpaces(drawing);
    // The folder goes first, so that a dot in a folder name is not taken for the start of the
    // extension. "lib.v1\T90.a.dwg" becomes "T90.a", and a name without a dot stays whole.
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

// Without the blanks at either end.
std::string_view resultTrimmed(std::string_view text) {
    // Only the space character counts as blank here, so tabs stay. The result is a view into the
    // caller's text and is valid only as long as that text lives.
    const std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

// An engine without folders writes to the exchange folder, never to
// whatever the working directory is.
std::string resultJoin(const std::string& folder, const std::string& name) {
    if (folder.empty()) return (fs::exchangeFolder() / name).string();
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace

// ---- the writer

OXTROPFILE::~OXTROPFILE() {
    // A writer that goes out of scope while still open is finished like any other, including the
    // rename to the final name. After CLOSEFILE file_ is null and nothing happens here.
    if (file_) CLOSEFILE();
}

// Lines go to a ".tmp" neighbour that only its owner may read or write. The target name is not
// touched before CLOSEFILE, so a reader never meets a half-written file under it.
OXTROPFILE& OXTROPFILE::INIT(const std::string& path) {
    _XCFILE = path;
    temp_ = path + ".tmp";
    failed_ = false;
    buffer_.clear();
    // Never through a link someone placed under the temporary name.
    const int fd = fs::injectedFault(path)
                       ? -1
                       : ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) fs::noteWriteFailure(_XCFILE, errno);
    file_ = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    // Until fdopen succeeds nobody else owns the descriptor, so it is closed here. Afterwards
    // fclose in CLOSEFILE closes it along with the stream.
    if (!file_ && fd >= 0) ::close(fd);
    if (!file_) failed_ = true;
    return *this;
}

// Each line writer asks this first. Without an open file the failure is remembered, so CLOSEFILE
// answers false even when the caller ignored the results of the single lines.
bool OXTROPFILE::startLine() {
    if (file_) return true;
    failed_ = true;
    return false;
}

void OXTROPFILE::endLine(std::size_t from) {
    // Plain ASCII is the same in the code page: most lines go as they are.
    const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(from);
    // Only the part from `from` on is converted. What lies before it is already in the code page
    // and would be garbled by a second conversion. The text can shrink on the way: an "ü" has two
    // bytes in UTF-8 and one in CP1252, hence the cut and the new append.
    if (!std::all_of(begin, buffer_.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        const std::string converted = cp::fromUtf8(std::string_view(buffer_).substr(from), cp::CodePage::CP1252);
        buffer_.resize(from);
        buffer_ += converted;
    }
    buffer_ += "\r\n";
    // The file gets the lines in blocks, not one call a line.
    constexpr std::size_t kBlock = 256 * 1024;
    // A failed write stays in failed_: CLOSEFILE answers it and keeps the old file.
    if (buffer_.size() >= kBlock) (void)flush();
}

// The answer covers the whole run so far: after one failed write it stays false. The buffer is
// emptied even then, so a long run on a full disk does not pile up text in memory.
bool OXTROPFILE::flush() {
    if (!file_) return false;
    if (!buffer_.empty() &&
        (fs::injectedFault(::fileno(file_)) || std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()))
        failedWith(errno);
    buffer_.clear();
    return !failed_;
}

void OXTROPFILE::failedWith(int error) {
    // Only the first error is noted, since later ones are often just its consequences.
    if (!failed_) fs::noteWriteFailure(_XCFILE, error);
    failed_ = true;
}

// Writes the text as it is, without trimming. An empty text gives a bare line end, which
// CREATESCRIPT_II needs as an Enter.
bool OXTROPFILE::writeLine(std::string_view text) {
    if (!startLine()) return false;
    const std::size_t from = buffer_.size();
    buffer_.append(text);
    endLine(from);
    return true;
}

OXTROPFILE& OXTROPFILE::WRITESTARTSECTION() {
    writeLine("[BEGIN]");
    return *this;
}

OXTROPFILE& OXTROPFILE::WRITEENDSECTION() {
    writeLine("[END]");
    return *this;
}

bool OXTROPFILE::WRITECOMMANDLINE(std::string_view command) {
    if (!startLine()) return true;
    const std::size_t from = buffer_.size();
    buffer_.append("COMMAND=");
    buffer_.append(resultTrimmed(command));
    endLine(from);
    return true;
}

// Blanks at either end of key and value are dropped, those inside stay. An empty value still
// writes its line, as "CUT=" would, so a block keeps the same keys for every part. The answer is
// true even without an open file; the failure shows in CLOSEFILE.
bool OXTROPFILE::WRITEPROPLINE(std::string_view key, std::string_view value) {
    if (!startLine()) return true;
    const std::size_t from = buffer_.size();
    buffer_.append(resultTrimmed(key));
    buffer_ += '=';
    buffer_.append(resultTrimmed(value));
    endLine(from);
    return true;
}

// For "1" this gives the four lines [BEGIN], COMMAND=STORE, VAR=1 and [END]. The blocks that
// follow name the entity by this variable.
OXTROPFILE& OXTROPFILE::STOREENTITY(const std::string& variable) {
    WRITESTARTSECTION();
    WRITECOMMANDLINE("STORE");
    WRITEPROPLINE("VAR", variable);
    WRITEENDSECTION();
    return *this;
}

// The steps build on each other: the own buffer goes to the stream, the stream to the system, the
// file is closed, and only then does it get its final name. An error in any step prevents the
// rename.
bool OXTROPFILE::CLOSEFILE() {
    if (file_) {
        (void)flush();  // failed_ holds the answer
        // fwrite may only have filled the stream's own buffer, so a full disk can first show up in
        // fflush or fclose. That is why both answers are checked.
        if ((!failed_ && fs::injectedFault(::fileno(file_))) || std::fflush(file_) != 0) failedWith(errno);
        if (std::fclose(file_) != 0) failedWith(errno);
        // Null marks the file as closed, so the destructor does not close it a second time.
        file_ = nullptr;
    }
    std::error_code ec;
    // The temporary name differs from the target only by its ending, so both lie in the same
    // folder and the rename replaces an earlier file in one step.
    if (!failed_) {
        if (fs::injectedFault(_XCFILE))
            ec.assign(errno, std::generic_category());
        else
            std::filesystem::rename(temp_, _XCFILE, ec);
        if (ec) failedWith(ec.value());
    }
    if (failed_) {
        // The CAD side must not build parts of an earlier run.
        std::filesystem::remove(temp_, ec);
        std::filesystem::remove(_XCFILE, ec);
    }
    return !failed_;
}

// ---- the engine

std::string OXTRDBGEN::resultFile() const { return resultJoin(folders_.temp, "CSSGEN.DB"); }

// The per-user exchange folder stands in for the fixed drive of the script,
// so no other user can plant the script a user later runs.
std::string OXTRDBGEN::debugScriptFile() const { return resultJoin(folders_.temp, "IN-0001.scr"); }

// Writes the blocks of each part in the order in which they have to be carried out: insert, store,
// tilt, flip, cut, tag. An empty result list still gives a file, an empty one, which takes the
// place of the last run's.
bool OXTRDBGEN::CREATESCRIPT_III() {
    OXTROPFILE out;
    out.INIT(resultFile());
    for (const OXTRDEVICEPTR& part : _XARESULT) {
        if (!part) continue;
        const OXTRDEVICE& d = *part;
        const std::string drawing = common::trimSpaces(d._XCDRAWING);
        if (drawing.empty()) continue;
        // The comparison ignores case and outer blanks, so " Unknown" counts too. Such a device is
        // written only when the SHOWUNKNOWN rule allows it.
        if (common::upperAscii(drawing) == "UNKNOWN" && !SHOWUNKNOWNS(d)) continue;
        // Drops carrier segments too short to build: a length of 0.008 is left out, 0.0083 is
        // kept. Other classes have no lower limit.
        if (d._XCIFCCLASS == "IfcCableCarrierSegmentType" && d._XFLENGTH < 0.0083) continue;

        const std::string insert = d.CINSERTPOINTWITHOFFSET();
        const std::string angle = num::shortestText(d._XFINSERTANGLE);
        const std::string slope = num::shortestText(d._XFSLOPE);
        // Part and cutter share this block, and with it the insertion angle and the continue
        // point, so the cutter is lined up with the part it cuts.
        auto insertBlock = [&](const std::string& cell, const std::string& at) {
            out.WRITESTARTSECTION();
            out.WRITECOMMANDLINE("INSERT");
            out.WRITEPROPLINE("FILENAME", cell);
            out.WRITEPROPLINE("FACTOR", "1");
            out.WRITEPROPLINE("INSERTPOINT", at);
            out.WRITEPROPLINE("INSERTANGLE", angle);
            out.WRITEPROPLINE("CONTINUEPOINT", d._XCCONTINUEPOINT);
            out.WRITEENDSECTION();
        };
        // Describes a turn of the stored entity by the angle `by` around the level axis that
        // starts at `at` and runs in `direction`. Tilting and flipping differ only in these
        // arguments.
        auto slopeBlock = [&](const std::string& var, const std::string& at, double direction, const std::string& by) {
            out.WRITESTARTSECTION();
            out.WRITECOMMANDLINE("SLOPE");
            out.WRITEPROPLINE("VAR", var);
            out.WRITEPROPLINE("AXIS_POINT1", at);
            out.WRITEPROPLINE("AXIS_POINT2", resultAxisPoint(at, direction));
            out.WRITEPROPLINE("ANGLE", by);
            out.WRITEENDSECTION();
        };
        auto explodeBlock = [&](const std::string& var) {
            out.WRITESTARTSECTION();
            out.WRITECOMMANDLINE("EXPLODE");
            out.WRITEPROPLINE("VAR", var);
            out.WRITEENDSECTION();
        };

        insertBlock(resultCellName(drawing), insert);
        // The variables "1" for the part and "2" for its cutter are used again for each device, so
        // everything that refers to a part must be written before the next one is inserted.
        out.STOREENTITY("1");
        // The tilt axis lies square to the part: a part inserted at 30 degrees is tilted around an
        // axis towards 120. A sum above 360 does no harm, since only its sine and cosine are used.
        if (d._XFSLOPE != 0) slopeBlock("1", insert, d._XFINSERTANGLE + 90, slope);
        // The flip is a half turn around the part's own direction. Its axis starts at the plain
        // insertion point, not at the one with the offset that the insert and the tilt use.
        if (d._XLFLIP) slopeBlock("1", resultPoint(d._XCINSPOINT).ASSTRING(), d._XFINSERTANGLE, "180");
        if (!d._XCCUTPOINT.empty()) {
            // The part is exploded before the cutter is inserted and the cutter after its own
            // tilt, so that the cut works on the contents of both and not on block references.
            explodeBlock("1");
            insertBlock("CUTTER", d._XCCUTPOINT);
            out.STOREENTITY("2");
            // The cutter gets the same tilt as the part but around the cut point, which keeps it
            // at the same angle to a sloped part as to a level one.
            if (d._XFSLOPE != 0) slopeBlock("2", d._XCCUTPOINT, d._XFINSERTANGLE + 90, slope);
            explodeBlock("2");
            out.WRITESTARTSECTION();
            out.WRITECOMMANDLINE("CUT");
            out.WRITEPROPLINE("VAR1", "1");
            out.WRITEPROPLINE("VAR2", "2");
            out.WRITEENDSECTION();
        }

        // The tag comes last, when variable "1" stands for the finished part, and carries the data
        // that the drawing itself does not hold.
        out.WRITESTARTSECTION();
        out.WRITECOMMANDLINE("TAG");
        out.WRITEPROPLINE("VAR", "1");
        out.WRITEPROPLINE("PARTID", d._XCPARTID);
        out.WRITEPROPLINE("PCODE", d._XCPRODUCTCODE);
        out.WRITEPROPLINE("GROUP", app::_T("Verlegesysteme"));
        out.WRITEPROPLINE("DESCR", d._XCDESCR);
        out.WRITEPROPLINE("IFCCLASS", d._XCIFCCLASS);
        out.WRITEPROPLINE("OWNERHANDLE", d._XCHANDLE);
        // Length and quantity go through SIZE first; the length is then also turned into the text
        // form of STR2IMP, while the quantity stays a plain number.
        out.WRITEPROPLINE("LENGTH", app::usUnits().STR2IMP(num::shortestText(SIZE(d._XFLENGTH))));
        out.WRITEPROPLINE("QUANTITY", num::shortestText(SIZE(d._XFQUANTITY)));
        out.WRITEPROPLINE("2DFILENAME", d._XC2DDRAWING);
        out.WRITEPROPLINE("2DINSERTPOINT", d._XC2DINSERTPOINT);
        out.WRITEPROPLINE("2DINSERTANGLE", num::shortestText(d._XF2DINSERTANGLE));
        out.WRITEPROPLINE("2DFACTOR", "1");
        out.WRITEPROPLINE("2DSTRAIGHT", d._XL2DSTRAIGHT ? "1" : "0");
        out.WRITEPROPLINE("2DPOINT1", d._XC2DPOINT1);
        out.WRITEPROPLINE("2DPOINT2", d._XC2DPOINT2);
        out.WRITEPROPLINE("2DWIDTH", num::shortestText(d._XF2DWIDTH));
        out.WRITEPROPLINE("TYPE", BUILDTYPESTRING(d._XITYPE));
        out.WRITEPROPLINE("MODEL", BUILDMODELSTRING(d._XIMODELIN));
        out.WRITEPROPLINE("TAG", d._XCIDSTRING);
        out.WRITEPROPLINE("DEVICE", d._XCDEVICEIN);
        out.WRITEPROPLINE("OFFSET1", num::shortestText(d._XFOFFSET1IN));
        out.WRITEPROPLINE("OFFSET2", num::shortestText(d._XFOFFSET2IN));
        out.WRITEPROPLINE("HEIGHT", num::shortestText(d._XFHEIGHT));
        // The count stands before the lines themselves and equals the highest INFOLINE number
        // below. Without info lines it is 0 and no INFOLINE key follows.
        out.WRITEPROPLINE("INFOLINES", std::to_string(d._XAINFOLINES.size()));
        int j = 0;
        for (const auto& info : d._XAINFOLINES) {
            // Numbering starts at 1: the first line writes INFOLINE_1_P1, INFOLINE_1_P2 and so on,
            // the second INFOLINE_2_P1.
            const std::string key = "INFOLINE_" + std::to_string(++j);
            const OXTRINFOLINE& l = *info;
            out.WRITEPROPLINE(key + "_P1", l._XOLINE._XOP1.ASSTRING());
            out.WRITEPROPLINE(key + "_P2", l._XOLINE._XOP2.ASSTRING());
            out.WRITEPROPLINE(key + "_TYPE", BUILDTYPESTRING(l._XITYPE));
            out.WRITEPROPLINE(key + "_MODEL", BUILDMODELSTRING(l._XIMODEL));
            out.WRITEPROPLINE(key + "_OFFSET1", num::shortestText(l._XFOFFSET1));
            out.WRITEPROPLINE(key + "_OFFSET2", num::shortestText(l._XFOFFSET2));
            out.WRITEPROPLINE(key + "_TAG", d._XCIDSTRING);
        }
        out.WRITEENDSECTION();
    }
    // The results of the single writes are not looked at above; this one answer stands for all of
    // them.
    if (out.CLOSEFILE()) return true;
    app::settingsLinks().debugOutput("CSSGEN.DB: could not be written to " + resultFile());
    // The CAD side builds nothing of this run: the user is told which file
    // and why.
    (void)app::FILENOTCREATED(app::OYPARENTWINDOW(), resultFile());
    return false;
}

// Produces what a user would type, so the order of the entries and each empty one count: one too
// many or too few shifts all the answers after it to the wrong prompt.
bool OXTRDBGEN::CREATESCRIPT_II() {
    OXTROPFILE out;
    out.INIT(debugScriptFile());
    // Each line answers one prompt; an empty line is an Enter.
    std::vector<std::string> lines = {"layer", "SE", "0", "", "_purge", "bl", "*", "n", "osmode", "0"};
    const std::string scale = num::shortestText(FSCALEFACTOR());
    auto cell = [&](const std::string& name) { return folders_.cableSupport + "\\" + name; };
    // Turns the entity drawn last around an axis through two points; the empty entry ends the
    // selection. It must therefore follow the insert directly, before anything else becomes the
    // last entity.
    auto turn = [&](const std::string& at, double direction, const std::string& by) {
        for (const std::string& s : {std::string("_rotate3d"), std::string("(entlast)"), std::string(),
                                     std::string("2P"), at, resultAxisPoint(at, direction), by})
            lines.push_back(s);
    };
    for (const OXTRDEVICEPTR& part : _XARESULT) {
        if (!part) continue;
        const OXTRDEVICE& d = *part;
        const std::string drawing = common::trimSpaces(d._XCDRAWING);
        const bool flat = d._XICADTYPE == OXTRDEVICE::KTYPE2DEDGE;
        // A flat edge is drawn from its computed outline and needs no drawing name; any other
        // device without one is skipped.
        if (drawing.empty() && !flat) continue;
        if (common::upperAscii(drawing) == "UNKNOWN" && !SHOWUNKNOWNS(d)) continue;
        if (flat) {
            OXTR2DTRAY outline;
            outline.BUILDFROMDEVICEOBJECT(d, FSCALEFACTOR());
            // Each of the two outline sides is a line command of its own, closed by an empty
            // entry, because the command would otherwise go on asking for the next point.
            for (const std::string& s :
                 {std::string("_line"), outline._XOLINE1FROM.ASSTRING(), outline._XOLINE1TO.ASSTRING(), std::string(),
                  std::string("_line"), outline._XOLINE2FROM.ASSTRING(), outline._XOLINE2TO.ASSTRING(), std::string()})
                lines.push_back(s);
            continue;
        }
        const std::string insert = d.CINSERTPOINTWITHOFFSET();
        const std::string angle = num::shortestText(d._XFINSERTANGLE);
        const std::string slope = num::shortestText(d._XFSLOPE);
        // A 2D run inserts the 2D drawing of the part, a 3D run the full one. The skip tests above
        // look at the 3D name in both cases.
        for (const std::string& s : {std::string("_insert"), cell(_XL2D ? d._XC2DDRAWING : d._XCDRAWING),
                                     std::string("F"), scale, insert, angle})
            lines.push_back(s);
        if (d._XFSLOPE != 0) turn(insert, d._XFINSERTANGLE + 90, slope);
        if (d._XLFLIP) turn(resultPoint(d._XCINSPOINT).ASSTRING(), d._XFINSERTANGLE, "180");
        // Only solids can be subtracted from one another, so a 2D run leaves the cut out.
        if (!d._XCCUTPOINT.empty() && !_XL2D) {
            // C1 keeps hold of the exploded part. Once the cutter is inserted, (entlast) means the
            // cutter, and the subtraction below could no longer reach the part without it.
            for (const std::string& s :
                 {std::string("_explode"), std::string("(entlast)"), std::string("(setq C1 (entlast))"),
                  std::string("_insert"), cell("cutter"), std::string("F"), scale, d._XCCUTPOINT, angle})
                lines.push_back(s);
            if (d._XFSLOPE != 0) turn(d._XCCUTPOINT, d._XFINSERTANGLE + 90, slope);
            for (const std::string& s : {std::string("_explode"), std::string("(entlast)"), std::string("_subtract"),
                                         std::string("!C1"), std::string(), std::string("(entlast)"), std::string()})
                lines.push_back(s);
        }
        for (const auto& info : d._XAINFOLINES)
            for (const std::string& s :
                 {std::string("_line"), info->_XOLINE._XOP1.ASSTRING(), info->_XOLINE._XOP2.ASSTRING(), std::string()})
                lines.push_back(s);
        // Marks the continue point with a small circle of radius 0.3, to make it visible in the
        // drawing.
        if (!d._XCCONTINUEPOINT.empty())
            for (const std::string& s : {std::string("_circle"), d._XCCONTINUEPOINT, std::string("0.3")})
                lines.push_back(s);
    }
    for (const std::string& s : lines) out.writeLine(s);
    if (out.CLOSEFILE()) return true;
    // A missing debug script is only logged and does not make the run fail, unlike the command
    // file in CREATESCRIPT_III.
    app::settingsLinks().debugOutput("debug script: could not be written to " + debugScriptFile());
    return true;
}

}  // namespace tamo::raceways
