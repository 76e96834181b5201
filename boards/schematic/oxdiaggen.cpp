// The drawing command file of a generation, field by field, and the hand-over
// of the registered pages to the CAD side.
#include <string>
#include <vector>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "boards/schematic/oxdiag.h"
#include "classification/oyosystem.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "drawings/cadkeyin.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxslsyms.h"

namespace tamo::boards::schematic {

using common::OXGPOINT3D;

namespace {

std::string libraryDrawingFile(const std::string& symbolOz) {
    objects::OXIDOCMANAGER* dm = objects::docManager();
    auto* library = dm ? dynamic_cast<symbols::DocManSymbolLibrary*>(dm->GETSLOBJECT()) : nullptr;
    if (!library || !library->library()._XOSYMS) return {};
    auto sym = library->library()._XOSYMS->GETSYM(symbolOz);
    return sym ? sym->CDWGFILE() : std::string();
}

std::string projectDrawingFolder() {
    const std::string& project = app::currentProjectDirectory();
    const app::CP* cp = app::pathMapping();
    return cp ? cp->DB2DSP(project) : project;
}

}  // namespace

int OXDIAG::GENSUBLINE(OXDIAGCADFILE& file, const OXGPOINT3D& feed, OXGPOINT3D& e, int m, int n,
                       const OXDIAGCABLE& cable) {
    const bool add = !cable._XAADDCABLES.empty();
    if (add && m == 1) ++n;
    e._XFX += symSym / 4;
    OXGPOINT3D p = feed;
    p._XFX = feed._XFX + (m - 1) * sublineOffsetX;
    OXGPOINT3D q = e;
    q._XFX = p._XFX;
    q._XFY = e._XFY - (FSIZETEXT() + m * sublineOffsetY) - n * (FSIZETEXT() + distCableTextY);
    LAYEROUT(file, _XCLAYERKABEL);
    (void)LINEOUT(file, p, q);
    (void)LINEOUT(file, q, {e._XFX, q._XFY});
    (void)LINEOUT(file, {e._XFX, q._XFY}, e);
    const OXGPOINT3D t(e._XFX + sublineOffsetX, e._XFY - (FSIZETEXT() + sublineOffsetY));
    const bool write = _XSICABLETEXTMODE == KCABLETEXTALWAYS ||
                       (_XSICABLETEXTMODE == KCABLETEXTONCHANGE && cable._XCCABLETYPE != previousCableType);
    if (write) {
        (void)TEXTOUT(file, t, cable._XCCABLETYPE);
        if (add) (void)TEXTOUT(file, t, cable._XAADDCABLES.front(), 0, 0, false, 0, -(FSIZETEXT() + sublineOffsetY));
    }
    return n;
}

// One generation's state, shared by its steps: the command file being
// written, the blocks and sizes it draws with and the last zone it marked.
struct OXDIAG::GenRun {
    GenRun(OXDIAG& generator, int subDiagramDepth) : d(generator), depth(subDiagramDepth) {}

    OXDIAG& d;
    const int depth;
    std::string linkLeft, linkRight, startZone;
    bool zoneAlways = true;
    bool cumulated = false;
    double w = 0, h = 0, t = 0, s = 0;
    const app::OYSETUP* setup = nullptr;
    std::string path;
    OXDIAGCADFILE file;
    std::string lastZone;

    void logText(const std::string& text) const {
        if (d.log) (void)d.log->WRITELOG(text);
    }

    // The blocks, the zone option and the sizes the drawing is made with.
    void readSettings() {
        const app::OXDSETUP* ws = app::workspaceSetup();
        const std::string blocks = ws ? ws->_XCMVLT_MWS_WIRING : std::string();
        linkLeft = blocks + "/LINKLEFTC";
        linkRight = blocks + "/LINKRIGHTC";
        startZone = blocks + "/STARTZONE";
        if (d._XLWIRING) {
            app::OYSETUP* defaults = app::appObject();
            if (defaults && defaults->_XODEFAULTS)
                zoneAlways = defaults->_XODEFAULTS->GETDEFAULT("Wiring_Zone_Always", Value(1.0)).numberOr(1) != 0;
        }
        cumulated = d._XLCUM || d._XLCUMZONE;
        w = d.FSIZECOL();
        h = d.FSIZEROW();
        t = d.FSIZETEXT();
        s = d.symSym;
    }

    // The command file's place in the temporary folder and its opening commands.
    void startFile() {
        setup = app::appObject();
        path = (setup ? setup->CTEMP() : std::string(".")) + "/OXDIAG.CAD";
        d.PSPACEOUT(file);
        (void)d.CREATESCALA(file);
    }

    std::string symbolFile(const std::string& oz) const {
        return d.symbolFileSource ? d.symbolFileSource(oz) : libraryDrawingFile(oz);
    }

    // Writes what is there so far, for a generation that stops early.
    bool writeFile() {
        if (file.write(path)) return true;
        d._XCERRMSG = app::_T("Datei kann nicht erstellt werden:") + " " + path;
        logText(d._XCERRMSG);
        return false;
    }

    // Draws every field of the matrix row by row; FALSE when a symbol is missing from the library.
    bool drawFields() {
        for (std::size_t ri = 0; ri < d.fieldMatrix.size(); ++ri) {
            const auto& row = d.fieldMatrix[ri];
            if (row.empty()) continue;
            const double r = static_cast<double>(ri + 1);
            d.previousCableType = "-1";
            for (std::size_t ci = 0; ci < row.size(); ++ci) {
                const auto& f = row[ci];
                if (!f) continue;
                if (!drawField(*f, r, static_cast<double>(ci + 1))) return false;
            }
        }
        return true;
    }

    // One field: its cable, symbol, rings, point name, symbol and frame, and line designation.
    bool drawField(OXDIAGFIELD& f, double r, double c) {
        const double yc = -r * h + h / 2;
        // a. A field for a protective conductor draws neither symbol nor cable.
        if (f._XLPFK) {
            f._XOSYM.reset();
            f._XOCABLE.reset();
        }
        // b. Cable.
        if (!d._XLWIRING && f._XOCABLE && !f._XLSTARTLOOP && !f.ISUV()) drawCable(f, c, yc);
        // c. Symbol.
        if (f._XOSYM && !f._XLSTARTLOOP && !drawSymbol(*f._XOSYM, c, yc)) return false;
        // d. Rings.
        if (!d._XLWIRING) drawRings(f, c, yc);
        // e. Distribution point name.
        if (!f._XCUVNAME.empty()) {
            d.LAYEROUT(file, d._XCLAYERVERTTEXT);
            (void)d.TEXTOUT(file, {(c - 1) * w + t, -(r - 1) * h + t * 0.5}, f._XCUVNAME, d.sizeHeaderText);
        }
        // f. Distribution point symbol; one missing from the library is left to the undrawn check.
        if (f._XOUVSYM) drawPointSymbol(*f._XOUVSYM, r, c);
        // g. Distribution point frame.
        drawFrame(f, r, c);
        // h. Line designation.
        if (!f._XCLINE.empty()) drawLineDesignation(f, c, yc);
        return true;
    }

    // The cable of a field with its page links and texts, and the texts of its return cable.
    void drawCable(const OXDIAGFIELD& f, double c, double yc) {
        d.LAYEROUT(file, d._XCLAYERKABEL);
        const double o = f._XOSYM ? s : 0;
        OXGPOINT3D a((c - 1) * w, yc), b(c * w - o, yc);
        if (f._XLVERTGET) a._XFX += d.distCableTextX / 2;
        if (!f._XCPAGELINKTO.empty()) {
            b._XFX -= w * 0.5;
            (void)d.INSERTOUT(file, {b._XFX - 6.5, b._XFY + 9}, linkRight, f._XCPAGELINKTO);
            (void)d.TEXTOUT(file, b, f._XCPAGELINKTO, t, 0, false, -4.25, 8.5);
        }
        if (!f._XCPAGELINKFROM.empty()) {
            (void)d.INSERTOUT(file, {a._XFX + 7, a._XFY + 9}, linkLeft, f._XCPAGELINKFROM);
            (void)d.TEXTOUT(file, a, f._XCPAGELINKFROM, t, 0, true, 4.5, 8.5);
        }
        (void)d.LINEOUT(file, a, b);
        if (!f._XLNOCABLETEXT && !cumulated) {
            d.LAYEROUT(file, d._XCLAYERKABELTEXT);
            drawCableTexts(*f._XOCABLE, {(c - 1) * w, yc});
        }
        if (f._XOCABLEBACK && !cumulated) {
            // The return cable's texts belong on the cable text layer
            // also when the forward cable has none.
            if (f._XLNOCABLETEXT) d.LAYEROUT(file, d._XCLAYERKABELTEXT);
            drawCableTexts(*f._XOCABLEBACK, {(c - 1) * w, yc - s});
        }
    }

    // A cable's type (and its first added cable) as the text mode asks, and its number when chosen.
    void drawCableTexts(const OXDIAGCABLE& cable, const OXGPOINT3D& at) {
        const bool write = d._XSICABLETEXTMODE == KCABLETEXTALWAYS ||
                           (d._XSICABLETEXTMODE == KCABLETEXTONCHANGE && cable._XCCABLETYPE != d.previousCableType);
        if (write) {
            if (!cable._XAADDCABLES.empty()) {
                (void)d.TEXTOUT(file, {at._XFX + d.distCableTextX, at._XFY + 2 * d.distCableTextY + t},
                                cable._XCCABLETYPE, t);
                (void)d.TEXTOUT(file, {at._XFX + d.distCableTextX, at._XFY + d.distCableTextY},
                                cable._XAADDCABLES.front(), t);
            } else {
                (void)d.TEXTOUT(file, {at._XFX + d.distCableTextX, at._XFY + d.distCableTextY}, cable._XCCABLETYPE, t);
            }
        }
        d.previousCableType = cable._XCCABLETYPE;
        if (d._XLCABLENO)
            (void)d.TEXTOUT(file, {at._XFX + d.distCableTextX, at._XFY - d.distCableTextY - t}, cable._XCKNR, t);
    }

    // An object's symbol with its zone, texts and sub-diagram; FALSE (and the file written so far)
    // when the symbol is not in the library.
    bool drawSymbol(const OXDIAGOBJECT& obj, double c, double yc) {
        const std::string dwg = symbolFile(obj.GETPROPVALUE(objects::OXI::KPROPSYMOZ));
        if (dwg.empty()) {
            d._XCERRMSG = app::_T("Symbol nicht in Bibliothek:");
            if (d.log) (void)d.log->WRITELOG(d._XCERRMSG, &obj);
            (void)writeFile();
            return false;
        }
        d.LAYEROUT(file, d._XCLAYERGER);
        const OXGPOINT3D p(c * w - s, yc);
        (void)d.SYMOUT(file, p, dwg, s);
        d.checkListCount(obj.GETUNIQUEHANDLE());
        if (d._XLZONES && !d._XLCUM) drawZone(obj, p);
        drawSymbolTexts(obj, p);
        // Sub-diagram below the symbol.
        if (!d._XLWIRING) drawSubDiagram(obj, p);
        return true;
    }

    // The zone mark at a symbol whose zone differs from the last one marked (or that starts a line).
    void drawZone(const OXDIAGOBJECT& obj, const OXGPOINT3D& p) {
        const std::string z = obj.cargo(7) + obj.cargo(8);
        if (z.empty() || (z == lastZone && !(obj._XLFIRSTINLINE && zoneAlways))) return;
        (void)d.INSERTOUT(file, p, startZone, obj.cargo(7), obj.cargo(8));
        lastZone = z;
        (void)d.TEXTOUT(file, p, obj.cargo(7), t, 0, false, -12, 12);
        (void)d.TEXTOUT(file, p, obj.cargo(8), t, 0, false, -12, 12 - 1.5 * t);
    }

    // The label texts beside a symbol, or the count and description of a cumulated one.
    void drawSymbolTexts(const OXDIAGOBJECT& obj, const OXGPOINT3D& p) {
        d.LAYEROUT(file, d._XCLAYERGERTEXT);
        OXGPOINT3D q(p._XFX + s + t + d.symTextOffsetX, p._XFY + s / 2 + t * 0.5);
        if (cumulated) {
            (void)d.TEXTOUT(file, q, std::to_string(obj._XIHOWMANY) + " X " + obj.cargo(4), t);
            return;
        }
        for (int line : {d._XSITEXT1, d._XSITEXT2, d._XSITEXT3, d._XSITEXT4}) {
            if (line != KATTRIBNONE) (void)d.TEXTOUT(file, q, obj.cargo(line), t);
            q._XFY += 1.5 * t;
        }
    }

    // The levels of an object's sub-diagram, as deep as the generation goes.
    void drawSubDiagram(const OXDIAGOBJECT& obj, const OXGPOINT3D& p) {
        const int levels = std::min<int>(obj._XSIMAXY, depth - 1);
        for (int k = 1; k <= levels; ++k) drawSubLevel(obj, p, k);
    }

    // One level of a sub-diagram: each sub-line's first object with its feed line.
    void drawSubLevel(const OXDIAGOBJECT& obj, const OXGPOINT3D& p, int k) {
        OXGPOINT3D rr(p._XFX, p._XFY + 3 * s * k);
        int m = 1, n = 0;
        std::string lastFeed = "-1";
        const auto& cells = obj._XASUBDIAGMATRIX.size() >= static_cast<std::size_t>(k)
                                ? obj._XASUBDIAGMATRIX[static_cast<std::size_t>(k - 1)]
                                : std::vector<OXDIAGLINEPTR>{};
        for (int j = 1; j <= obj._XSIMAXX; ++j) {
            if (j > 1) rr._XFX += 4 * s;
            const OXDIAGLINEPTR line = static_cast<std::size_t>(j) <= cells.size()
                                           ? cells[static_cast<std::size_t>(j - 1)]
                                           : nullptr;
            if (!line || line->_XAOBJECTS.empty()) continue;
            drawSubLine(*line, p, rr, m, n, lastFeed);
        }
    }

    // A sub-line's symbol at rr with its texts, fed from the symbol (first level) or from its
    // drawn root; m and n count the feeds and cable texts of the level.
    void drawSubLine(const OXDIAGLINE& line, const OXGPOINT3D& p, const OXGPOINT3D& rr, int& m, int& n,
                     std::string& lastFeed) {
        const auto& sub = line._XAOBJECTS.front();
        const std::string subDwg = symbolFile(sub->GETPROPVALUE(objects::OXI::KPROPSYMOZ));
        if (subDwg.empty()) return;
        d.LAYEROUT(file, d._XCLAYERGER);
        (void)d.SYMOUT(file, rr, subDwg, s);
        d.checkListCount(sub->GETUNIQUEHANDLE());
        OXGPOINT3D sq(rr._XFX + s + t, rr._XFY - s / 2);
        d.LAYEROUT(file, d._XCLAYERGERTEXT);
        for (int l : {d._XSITEXT1, d._XSITEXT2, d._XSITEXT3, d._XSITEXT4})
            if (l != KATTRIBNONE && d.TEXTOUT(file, sq, sub->cargo(l), t)) sq._XFY += 1.5 * t;
        sub->_XOPOINT = rr;
        sub->drawn = true;
        OXGPOINT3D feed;
        if (sub->_XSILEVEL == 1) {
            feed = OXGPOINT3D(p._XFX, p._XFY + s / 2);
        } else {
            const OXDIAGOBJECT* root = line._XOROOTOBJECT;
            if (!root || !root->drawn) return;
            feed = OXGPOINT3D(root->_XOPOINT._XFX, root->_XOPOINT._XFY + s * 0.5);
            if (root->GETUNIQUEHANDLE() != lastFeed) {
                m = 1;
                lastFeed = root->GETUNIQUEHANDLE();
            }
        }
        OXGPOINT3D e(rr._XFX, rr._XFY - s / 2);
        static const OXDIAGCABLE noCable("", "");
        n = d.GENSUBLINE(file, feed, e, m, n, line._XACABLES.empty() ? noCable : *line._XACABLES.front());
        ++m;
    }

    // The ring figures and loop lines of a field.
    void drawRings(const OXDIAGFIELD& f, double c, double yc) {
        if (f._XLSTARTLOOP) {
            drawRingFigure({(c - 1) * w, yc});
            return;
        }
        if (f._XLVERTLOOP) drawRingFigure({c * w, yc});
        if (!f._XLLOOP) return;
        const int v = f._XIVERTCONNECT;
        if (v > 0) {
            const OXGPOINT3D p((c - 1) * w + d.distCableTextX / 2, yc - s);
            d.LAYEROUT(file, d._XCLAYERKABEL);
            (void)d.LINEOUT(file, p, {c * w, p._XFY});
            (void)d.LINEOUT(file, p, {p._XFX, p._XFY - (v * h - s)});
        } else {
            d.LAYEROUT(file, d._XCLAYERKABEL);
            (void)d.LINEOUT(file, {(c - 1) * w, yc - s}, {c * w, yc - s});
        }
    }

    // The bend of a ring's cable at a.
    void drawRingFigure(const OXGPOINT3D& a) {
        const OXGPOINT3D b(a._XFX + s / 2, a._XFY), cc(b._XFX, b._XFY - s), dd(cc._XFX - s, cc._XFY);
        d.LAYEROUT(file, d._XCLAYERKABEL);
        (void)d.LINEOUT(file, a, b);
        (void)d.LINEOUT(file, cc, b);
        (void)d.LINEOUT(file, cc, dd);
    }

    // A distribution point's framed symbol, left out of a wiring plan and when not in the library.
    void drawPointSymbol(const OXDIAGOBJECT& point, double r, double c) {
        const std::string dwg = symbolFile(point.GETPROPVALUE(objects::OXI::KPROPSYMOZ));
        if (dwg.empty() || d._XLWIRING) return;
        d.LAYEROUT(file, d._XCLAYERGER);
        (void)d.SYMOUT(file, {(c - 1) * w + t, -(r - 1) * h - 1.5 * s}, dwg, 1.5 * s, true);
        d.checkListCount(point.GETUNIQUEHANDLE());
    }

    // The parts of a distribution point's frame the field carries.
    void drawFrame(const OXDIAGFIELD& f, double r, double c) {
        if (f._XLUVFRAMESTART) drawFrameLine({(c - 1) * w, -(r - 1) * h}, {c * w, -(r - 1) * h});
        if (f._XLUVFRAMEEND) drawFrameLine({(c - 1) * w, -r * h}, {c * w, -r * h});
        if (f._XLUVFRAME) {
            drawFrameLine({(c - 1) * w, -(r - 1) * h}, {(c - 1) * w, -r * h});
            drawFrameLine({c * w, -(r - 1) * h}, {c * w, -r * h});
        }
    }

    void drawFrameLine(const OXGPOINT3D& a, const OXGPOINT3D& b) {
        d.LAYEROUT(file, d._XCLAYERVERT);
        (void)d.LINEOUT(file, a, b);
    }

    // The line's number, with its text, right-aligned before the field's end (not in a wiring plan).
    void drawLineDesignation(const OXDIAGFIELD& f, double c, double yc) {
        d.LAYEROUT(file, d._XCLAYERVERTTEXT);
        if (d._XLWIRING) return;
        const std::string text = f._XCLINETEXT.empty()
                                     ? common::trimSpaces(f._XCLINE)
                                     : common::trimSpaces(f._XCLINETEXT) + " / " + common::trimSpaces(f._XCLINE);
        (void)d.TEXTOUT(file, {c * w - t, yc}, text, t, 0, true);
    }

    // TRUE when every symbol of the check list was drawn; each one that was not goes to the log.
    bool allSymbolsDrawn() const {
        bool undrawn = false;
        for (auto it = d.symbolCheckList.rbegin(); it != d.symbolCheckList.rend(); ++it) {
            if (it->second != 0) continue;
            undrawn = true;
            const std::string& handle = it->first;
            if (d.log)
                (void)d.log->WRITELOG(app::_T("Nicht verarbeitetes Symbol."), handle.substr(0, 8),
                                      handle.size() > 8 ? handle.substr(8) : std::string());
        }
        return !undrawn;
    }

    // Copies the prototype drawing into the project and calls the CAD side to draw the pages.
    void handOver(const std::string& prototype) const {
        const std::string ext = setup ? setup->CCADEXTENSION() : std::string(".DWG");
        const std::string folder = projectDrawingFolder();
        const std::string source = (setup ? setup->CPROTO() : std::string()) + "/" + prototype + ext;
        const std::string target = d._XLPSPACE && !d.sheetNames.empty() ? folder + "/" + d.sheetNames.front() + ".DWG"
                                                                        : folder + "/VGEN" + ext;
        (void)common::COPYFILE32(source, target, false);
        (void)drawings::V8DDE(folder + "/VGEN", true, {"vltDiag"});
    }
};

bool OXDIAG::GEN(const classification::OYOSYSTEM& system, int depth, QWidget* owner, const std::string& prototype) {
    if (!_XLWIRING) (void)SLCALCPAGES();
    GenRun run(*this, depth);
    run.readSettings();
    run.startFile();
    if (!run.drawFields()) return false;
    if (!_XLPSPACE) (void)WRITEPAGES(run.file, system);
    if (!run.writeFile()) return false;
    if (!run.cumulated && !run.allSymbolsDrawn()) return false;
    const std::string root = rootUv ? rootUv->_XCUVNAME : std::string();
    if (!REGFILE(owner, system, "Diag_" + system._XCDESCR + "_" + root, root)) return false;
    run.handOver(prototype);
    return true;
}

}  // namespace tamo::boards::schematic
