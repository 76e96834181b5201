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

bool OXDIAG::GEN(const classification::OYOSYSTEM& system, int depth, QWidget* owner, const std::string& prototype) {
    auto logText = [this](const std::string& text) {
        if (log) (void)log->WRITELOG(text);
    };
    if (!_XLWIRING) (void)SLCALCPAGES();
    const app::OXDSETUP* ws = app::workspaceSetup();
    const std::string blocks = ws ? ws->_XCMVLT_MWS_WIRING : std::string();
    const std::string linkLeft = blocks + "/LINKLEFTC", linkRight = blocks + "/LINKRIGHTC";
    const std::string startZone = blocks + "/STARTZONE";
    bool zoneAlways = true;
    if (_XLWIRING) {
        app::OYSETUP* setup = app::appObject();
        if (setup && setup->_XODEFAULTS)
            zoneAlways = setup->_XODEFAULTS->GETDEFAULT("Wiring_Zone_Always", Value(1.0)).numberOr(1) != 0;
    }
    auto symbolFile = [this](const std::string& oz) {
        return symbolFileSource ? symbolFileSource(oz) : libraryDrawingFile(oz);
    };
    const bool cumulated = _XLCUM || _XLCUMZONE;
    const double w = FSIZECOL(), h = FSIZEROW(), t = FSIZETEXT(), s = symSym;

    const app::OYSETUP* setup = app::appObject();
    const std::string path = (setup ? setup->CTEMP() : std::string(".")) + "/OXDIAG.CAD";
    OXDIAGCADFILE file;
    PSPACEOUT(file);
    (void)CREATESCALA(file);
    // Writes what is there so far, for a generation that stops early.
    auto writeFile = [&]() {
        if (file.write(path)) return true;
        _XCERRMSG = app::_T("Datei kann nicht erstellt werden:") + " " + path;
        logText(_XCERRMSG);
        return false;
    };

    std::string lastZone;
    for (std::size_t ri = 0; ri < fieldMatrix.size(); ++ri) {
        const auto& row = fieldMatrix[ri];
        if (row.empty()) continue;
        const double r = static_cast<double>(ri + 1);
        previousCableType = "-1";
        for (std::size_t ci = 0; ci < row.size(); ++ci) {
            const auto& f = row[ci];
            if (!f) continue;
            const double c = static_cast<double>(ci + 1);
            const double yc = -r * h + h / 2;
            // a. A field for a protective conductor draws neither symbol nor cable.
            if (f->_XLPFK) {
                f->_XOSYM.reset();
                f->_XOCABLE.reset();
            }
            // b. Cable.
            if (!_XLWIRING && f->_XOCABLE && !f->_XLSTARTLOOP && !f->ISUV()) {
                LAYEROUT(file, _XCLAYERKABEL);
                const double o = f->_XOSYM ? s : 0;
                OXGPOINT3D a((c - 1) * w, yc), b(c * w - o, yc);
                if (f->_XLVERTGET) a._XFX += distCableTextX / 2;
                if (!f->_XCPAGELINKTO.empty()) {
                    b._XFX -= w * 0.5;
                    (void)INSERTOUT(file, {b._XFX - 6.5, b._XFY + 9}, linkRight, f->_XCPAGELINKTO);
                    (void)TEXTOUT(file, b, f->_XCPAGELINKTO, t, 0, false, -4.25, 8.5);
                }
                if (!f->_XCPAGELINKFROM.empty()) {
                    (void)INSERTOUT(file, {a._XFX + 7, a._XFY + 9}, linkLeft, f->_XCPAGELINKFROM);
                    (void)TEXTOUT(file, a, f->_XCPAGELINKFROM, t, 0, true, 4.5, 8.5);
                }
                (void)LINEOUT(file, a, b);
                auto cableTexts = [&](const OXDIAGCABLE& cable, const OXGPOINT3D& at) {
                    const bool write = _XSICABLETEXTMODE == KCABLETEXTALWAYS ||
                                       (_XSICABLETEXTMODE == KCABLETEXTONCHANGE &&
                                        cable._XCCABLETYPE != previousCableType);
                    if (write) {
                        if (!cable._XAADDCABLES.empty()) {
                            (void)TEXTOUT(file, {at._XFX + distCableTextX, at._XFY + 2 * distCableTextY + t},
                                          cable._XCCABLETYPE, t);
                            (void)TEXTOUT(file, {at._XFX + distCableTextX, at._XFY + distCableTextY},
                                          cable._XAADDCABLES.front(), t);
                        } else {
                            (void)TEXTOUT(file, {at._XFX + distCableTextX, at._XFY + distCableTextY},
                                          cable._XCCABLETYPE, t);
                        }
                    }
                    previousCableType = cable._XCCABLETYPE;
                    if (_XLCABLENO)
                        (void)TEXTOUT(file, {at._XFX + distCableTextX, at._XFY - distCableTextY - t}, cable._XCKNR, t);
                };
                if (!f->_XLNOCABLETEXT && !cumulated) {
                    LAYEROUT(file, _XCLAYERKABELTEXT);
                    cableTexts(*f->_XOCABLE, {(c - 1) * w, yc});
                }
                if (f->_XOCABLEBACK && !cumulated) {
                    // The return cable's texts belong on the cable text layer
                    // also when the forward cable has none.
                    if (f->_XLNOCABLETEXT) LAYEROUT(file, _XCLAYERKABELTEXT);
                    cableTexts(*f->_XOCABLEBACK, {(c - 1) * w, yc - s});
                }
            }
            // c. Symbol.
            if (f->_XOSYM && !f->_XLSTARTLOOP) {
                const auto& obj = *f->_XOSYM;
                const std::string dwg = symbolFile(obj.GETPROPVALUE(objects::OXI::KPROPSYMOZ));
                if (dwg.empty()) {
                    _XCERRMSG = app::_T("Symbol nicht in Bibliothek:");
                    if (log) (void)log->WRITELOG(_XCERRMSG, &obj);
                    (void)writeFile();
                    return false;
                }
                LAYEROUT(file, _XCLAYERGER);
                const OXGPOINT3D p(c * w - s, yc);
                (void)SYMOUT(file, p, dwg, s);
                checkListCount(obj.GETUNIQUEHANDLE());
                if (_XLZONES && !_XLCUM) {
                    const std::string z = obj.cargo(7) + obj.cargo(8);
                    if (!z.empty() && (z != lastZone || (obj._XLFIRSTINLINE && zoneAlways))) {
                        (void)INSERTOUT(file, p, startZone, obj.cargo(7), obj.cargo(8));
                        lastZone = z;
                        (void)TEXTOUT(file, p, obj.cargo(7), t, 0, false, -12, 12);
                        (void)TEXTOUT(file, p, obj.cargo(8), t, 0, false, -12, 12 - 1.5 * t);
                    }
                }
                LAYEROUT(file, _XCLAYERGERTEXT);
                OXGPOINT3D q(p._XFX + s + t + symTextOffsetX, p._XFY + s / 2 + t * 0.5);
                if (cumulated) {
                    (void)TEXTOUT(file, q, std::to_string(obj._XIHOWMANY) + " X " + obj.cargo(4), t);
                } else {
                    for (int line : {_XSITEXT1, _XSITEXT2, _XSITEXT3, _XSITEXT4}) {
                        if (line != KATTRIBNONE) (void)TEXTOUT(file, q, obj.cargo(line), t);
                        q._XFY += 1.5 * t;
                    }
                }
                // Sub-diagram below the symbol.
                if (!_XLWIRING) {
                    const int levels = std::min<int>(obj._XSIMAXY, depth - 1);
                    for (int k = 1; k <= levels; ++k) {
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
                            const auto& sub = line->_XAOBJECTS.front();
                            const std::string subDwg = symbolFile(sub->GETPROPVALUE(objects::OXI::KPROPSYMOZ));
                            if (subDwg.empty()) continue;
                            LAYEROUT(file, _XCLAYERGER);
                            (void)SYMOUT(file, rr, subDwg, s);
                            checkListCount(sub->GETUNIQUEHANDLE());
                            OXGPOINT3D sq(rr._XFX + s + t, rr._XFY - s / 2);
                            LAYEROUT(file, _XCLAYERGERTEXT);
                            for (int l : {_XSITEXT1, _XSITEXT2, _XSITEXT3, _XSITEXT4})
                                if (l != KATTRIBNONE && TEXTOUT(file, sq, sub->cargo(l), t)) sq._XFY += 1.5 * t;
                            sub->_XOPOINT = rr;
                            sub->drawn = true;
                            OXGPOINT3D feed;
                            if (sub->_XSILEVEL == 1) {
                                feed = OXGPOINT3D(p._XFX, p._XFY + s / 2);
                            } else {
                                const OXDIAGOBJECT* root = line->_XOROOTOBJECT;
                                if (!root || !root->drawn) continue;
                                feed = OXGPOINT3D(root->_XOPOINT._XFX, root->_XOPOINT._XFY + s * 0.5);
                                if (root->GETUNIQUEHANDLE() != lastFeed) {
                                    m = 1;
                                    lastFeed = root->GETUNIQUEHANDLE();
                                }
                            }
                            OXGPOINT3D e(rr._XFX, rr._XFY - s / 2);
                            static const OXDIAGCABLE noCable("", "");
                            n = GENSUBLINE(file, feed, e, m, n,
                                           line->_XACABLES.empty() ? noCable : *line->_XACABLES.front());
                            ++m;
                        }
                    }
                }
            }
            // d. Rings.
            if (!_XLWIRING) {
                auto ringFigure = [&](const OXGPOINT3D& a) {
                    const OXGPOINT3D b(a._XFX + s / 2, a._XFY), cc(b._XFX, b._XFY - s), d(cc._XFX - s, cc._XFY);
                    LAYEROUT(file, _XCLAYERKABEL);
                    (void)LINEOUT(file, a, b);
                    (void)LINEOUT(file, cc, b);
                    (void)LINEOUT(file, cc, d);
                };
                if (f->_XLSTARTLOOP) {
                    ringFigure({(c - 1) * w, yc});
                } else {
                    if (f->_XLVERTLOOP) ringFigure({c * w, yc});
                    if (f->_XLLOOP) {
                        const int v = f->_XIVERTCONNECT;
                        if (v > 0) {
                            const OXGPOINT3D p((c - 1) * w + distCableTextX / 2, yc - s);
                            LAYEROUT(file, _XCLAYERKABEL);
                            (void)LINEOUT(file, p, {c * w, p._XFY});
                            (void)LINEOUT(file, p, {p._XFX, p._XFY - (v * h - s)});
                        } else {
                            LAYEROUT(file, _XCLAYERKABEL);
                            (void)LINEOUT(file, {(c - 1) * w, yc - s}, {c * w, yc - s});
                        }
                    }
                }
            }
            // e. Distribution point name.
            if (!f->_XCUVNAME.empty()) {
                LAYEROUT(file, _XCLAYERVERTTEXT);
                (void)TEXTOUT(file, {(c - 1) * w + t, -(r - 1) * h + t * 0.5}, f->_XCUVNAME, sizeHeaderText);
            }
            // f. Distribution point symbol; one missing from the library is left to the undrawn check.
            if (f->_XOUVSYM) {
                const std::string dwg = symbolFile(f->_XOUVSYM->GETPROPVALUE(objects::OXI::KPROPSYMOZ));
                if (!dwg.empty() && !_XLWIRING) {
                    LAYEROUT(file, _XCLAYERGER);
                    (void)SYMOUT(file, {(c - 1) * w + t, -(r - 1) * h - 1.5 * s}, dwg, 1.5 * s, true);
                    checkListCount(f->_XOUVSYM->GETUNIQUEHANDLE());
                }
            }
            // g. Distribution point frame.
            auto frameLine = [&](OXGPOINT3D a, OXGPOINT3D b) {
                LAYEROUT(file, _XCLAYERVERT);
                (void)LINEOUT(file, a, b);
            };
            if (f->_XLUVFRAMESTART) frameLine({(c - 1) * w, -(r - 1) * h}, {c * w, -(r - 1) * h});
            if (f->_XLUVFRAMEEND) frameLine({(c - 1) * w, -r * h}, {c * w, -r * h});
            if (f->_XLUVFRAME) {
                frameLine({(c - 1) * w, -(r - 1) * h}, {(c - 1) * w, -r * h});
                frameLine({c * w, -(r - 1) * h}, {c * w, -r * h});
            }
            // h. Line designation.
            if (!f->_XCLINE.empty()) {
                LAYEROUT(file, _XCLAYERVERTTEXT);
                if (!_XLWIRING) {
                    const std::string text = f->_XCLINETEXT.empty() ? common::trimSpaces(f->_XCLINE)
                                                                    : common::trimSpaces(f->_XCLINETEXT) + " / " +
                                                                          common::trimSpaces(f->_XCLINE);
                    (void)TEXTOUT(file, {c * w - t, yc}, text, t, 0, true);
                }
            }
        }
    }
    if (!_XLPSPACE) (void)WRITEPAGES(file, system);
    if (!writeFile()) return false;

    if (!cumulated) {
        bool undrawn = false;
        for (auto it = symbolCheckList.rbegin(); it != symbolCheckList.rend(); ++it) {
            if (it->second != 0) continue;
            undrawn = true;
            const std::string& handle = it->first;
            if (log)
                (void)log->WRITELOG(app::_T("Nicht verarbeitetes Symbol."), handle.substr(0, 8),
                                    handle.size() > 8 ? handle.substr(8) : std::string());
        }
        if (undrawn) return false;
    }
    const std::string root = rootUv ? rootUv->_XCUVNAME : std::string();
    if (!REGFILE(owner, system, "Diag_" + system._XCDESCR + "_" + root, root)) return false;

    const std::string ext = setup ? setup->CCADEXTENSION() : std::string(".DWG");
    const std::string folder = projectDrawingFolder();
    const std::string source = (setup ? setup->CPROTO() : std::string()) + "/" + prototype + ext;
    const std::string target = _XLPSPACE && !sheetNames.empty() ? folder + "/" + sheetNames.front() + ".DWG"
                                                                : folder + "/VGEN" + ext;
    (void)common::COPYFILE32(source, target, false);
    (void)drawings::V8DDE(folder + "/VGEN", true, {"vltDiag"});
    return true;
}

}  // namespace tamo::boards::schematic
