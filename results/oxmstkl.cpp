// The bill-of-materials evaluation of the result manager engine: the table
// "OXSTKL.DBF", the cable rows of the cable export and the readers of the
// drawing-list entries (object databases, mass files, quantity files).
#include <cmath>
#include <fstream>
#include <optional>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/lengths.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "boards/schematicdata.h"
#include "cables/valinks.h"
#include "classification/oyobs.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxregiondata.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "raceways/boxlinks.h"
#include "results/entrydrawing.h"
#include "results/oxm.h"
#include "results/oxstkl.h"
#include "results/resultlinks.h"
#include "symbols/oxvgtypes.h"

namespace tamo::results {

namespace {

using objects::OXI;

bool stklUk() {
    const app::OYSETUP* s = app::appObject();
    return s && s->_XLUK;
}

// Characters `from` (0-based) to `from + count` of a UTF-8 text; shorter or
// empty where the text ends.
std::string stklColumns(const std::string& text, std::size_t from, std::size_t count) {
    const std::size_t n = cp::utf8Length(text);
    if (from >= n) return {};
    const std::string head = cp::utf8Left(text, from);
    return cp::utf8Left(std::string_view(text).substr(head.size()), count);
}

std::vector<std::string> stklCollection(app::OYINIFILE& ini, const char* section) {
    std::vector<std::string> out;
    for (const auto& v : ini.GETCOLLECTION(section)) out.push_back(v.textOr());
    return out;
}

// A value with a line break would shift the block's lines for its readers.
std::string stklBlockLine(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return value + "\r\n";
}

std::string stklHandleBlock(const std::string& drawing, const objects::OXIOBJECT& o) {
    std::string type = o.GETPROPVALUE(OXI::KPROPOBJECTTYPE);
    if (type.empty()) type = o._XCTYPE;
    return "[HANDLE]\r\n" + stklBlockLine(drawing) + stklBlockLine(type) +
           stklBlockLine(o.GETPROPVALUE(OXI::KPROPCADHANDLE)) + "[ENDOBJECT]\r\n";
}

// What one object of a drawing database adds.
struct StklObjectRow {
    std::string sortNr, material, design, typeShort, descrSym, bmp, uda, obj;
    double quantity = 0;
    double conval = 0;
    bool handles = false;
    std::optional<std::string> box;  // the description of its device box
};

}  // namespace

// ---- the evaluation

bool OXM::STKL(const Progress& progress, bool symbols, bool cables, bool layingSystems, bool singleLine, bool tqf,
               bool luminairesOnly) {
    const std::string& project = app::currentProjectDirectory();
    cables::VASPTR methods = cables::valinks().openVAS ? cables::valinks().openVAS(project, false) : nullptr;
    if (!methods || methods->_XSIRC == -1) return false;

    // The stale index that goes with the table is its own "OXSTKL.IX1".
    const std::string tablePath = app::projectFile("OXSTKL.DBF");
    app::OXDBSERVERPTR t;
    if (!RECREATEINTERMEDIATEDBF(tablePath, stklLayout(), {app::projectFile("OXSTKL.IX1")}, t)) return false;
    if (!t->createIndex(fs::resolvePath(fs::normalizeSeparators(app::projectFile("OXSTKL.IX1"))).string(),
                        kStklIndexKey)) {
        app::CLOSEDB(t.get());
        return false;
    }
    OXSTKLTABLE table(*t);

    if (cables) {
        app::OXDBSERVERPTR exp;
        if (!app::OOPEN_DBF(app::projectFile("CMEXPORT.DBF"), "", true, exp)) {
            app::CLOSEDB(t.get());
            return false;
        }
        for (exp->goTop(); !exp->eof(); exp->skip()) {
            if (exp->deleted()) continue;
            const std::string text = stklPad(app::_L(exp->getString("KABEL_ART", true)), 50) +
                                     exp->getString("KABEL_DIM", true);
            const std::string material = FORMATKABELSTRING(text);
            const std::string design = app::_L(methods->GETVADESCR(exp->getString("VA", true)));
            table.SEEK(stklKey("0002", material, "", design));
            if (!table.FOUND()) {
                table.APPEND();
                table.PUTTEXT("SORTNR", "0002");
                table.PUTTEXT("MATERIAL", material);
                table.PUTTEXT("AUSF", design);
            }
            const double q = exp->getNumber("MENGE");
            table.PUTNUM("MENGE", table.GETNUM("MENGE") + app::roundLength(q));
        }
        app::CLOSEDB(exp.get());
    }

    for (const auto& d : _XODWGS.ADWGS()) {
        if (progress) progress(app::_T("Bearbeite Datei") + " " + d->_XCMATFILE + " ...");
        if (d->_XCID == "IN") {
            INFILE2STKL(*d, table, symbols, layingSystems, false, false, luminairesOnly);
        } else if (d->_XCID == "3P" || (d->_XCID == "1P" && singleLine)) {
            MASFILE2STKL(*d, table);
        } else if (d->_XCID == "TQF" && tqf) {
            TQF2STKL(*d, table);
        }
    }
    if (progress) progress({});
    // The bill is made; the picture whose path the table cannot keep is left
    // out, and the user is told which.
    if (!table.REFUSEDPATH().empty())
        (void)app::PATHNOTSTORED(app::OYPARENTWINDOW(), table.REFUSEDPATH(), table.REFUSEDCAUSE());
    const bool written = !table.WRITEFAILED() && t->commit();
    _XCNOTSAVED = written ? std::string() : t->path();
    app::CLOSEDB(t.get());
    return written;
}

// ---- quantity files

bool OXM::TQF2STKL(const drawings::OXDWG& entry, boards::STKLTABLE& table) {
    std::ifstream in(fs::resolvePath(fs::normalizeSeparators(entry._XCMATFILE)), std::ios::binary);
    if (!in) return false;
    // A line longer than 120 characters is cut; the next one starts after
    // its line end. The quantity is read with "." as the decimal point.
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Files from outside come in the Windows code page.
        if (!cp::isValidUtf8(line)) line = cp::toUtf8(line, cp::CodePage::CP1252);
        line = cp::utf8Left(line, 120);
        const long sort = static_cast<long>(num::val(stklColumns(line, 0, 4)));
        const std::string material = stklColumns(line, 4, 50);
        if (sort <= 0 || common::isEmptyText(material)) continue;
        const std::string design = stklColumns(line, 54, 30);
        const std::string pcode = stklColumns(line, 84, 20);
        const double quantity = num::val(stklColumns(line, 104, 16));
        const std::string sortNr = common::LEAD0(sort, 4);
        table.SEEK(table.KEY(sortNr, material, pcode, design));
        if (!table.FOUND()) {
            table.APPEND();
            table.PUTTEXT("SORTNR", sortNr);
            table.PUTTEXT("MATERIAL", material);
            table.PUTTEXT("AUSF", design);
            table.PUTTEXT("PCODE", pcode);
        }
        table.PUTNUM("MENGE", table.GETNUM("MENGE") + quantity);
    }
    return true;
}

bool OXM::MASFILE2STKL(const drawings::OXDWG& entry, boards::STKLTABLE& table) {
    auto& schematic = boards::schematicData();
    const auto terminals = schematic.makeTerminalRules();
    const auto definitions = schematic.makeAttDefs();
    if (!terminals || !definitions || definitions->_XSIRC != 0) return false;
    boards::OXATTRIBS list(definitions);
    std::ifstream in(fs::resolvePath(fs::normalizeSeparators(entry._XCMATFILE)), std::ios::binary);
    if (!in) return false;
    const boards::OXVSETTINGS settings;
    while (list.READFROMMASFILE(in, settings)) list.WRITE2STKL(table, *terminals, KMATDESCRSIZE);
    return true;
}

// ---- object databases

bool OXM::INFILE2STKL(const drawings::OXDWG& entry, boards::STKLTABLE& table, bool symbols, bool layingSystems,
                      bool handles, bool buildingOz, bool luminairesOnly) {
    app::OYINIFILE boq(app::masterDataFile("oxBOQ.INI"));
    const bool bySymCode = boq.GETBOOLVALUE("Settings", "SORTBYSYMCODE", true);
    // Only shows the setting in the file; the evaluation goes by the value read.
    (void)boq.SETBOOLVALUE("Settings", "SORTBYSYMCODE", bySymCode);
    if (!symbols && !layingSystems) return true;

    app::OYINIFILE fm(app::masterDataFile("oxFM.INI"));
    const std::vector<std::string> byRegion = stklCollection(fm, "QUANTITY_BY_REGION");
    const bool uk = stklUk();
    std::unique_ptr<raceways::OXBOXESLINK> boxes;
    if (uk) boxes = raceways::makeBoxes();

    std::unique_ptr<objects::OXIDOC> own;
    objects::OXIDOCMANAGER* dm = objects::docManager();
    objects::OXIDOC* doc = openEntryDrawing(entry._XCMATFILE, own);
    if (!doc) return false;
    // Without a settings record the conversions give 0.
    const auto settings = doc->GETSETTINGSOBJECT(true, nullptr);
    auto toMetres = [&](double v) { return settings ? settings->SYSTEMTOMETRIC(v) : 0.0; };
    auto toSquareMetres = [&](double v) { return settings ? settings->SYSTEMTOMETRIC2(v) : 0.0; };
    objects::SymbolLibrary* library = dm ? dm->GETSLOBJECT() : nullptr;
    classification::OYOBS* typeTree = library ? library->types() : nullptr;
    classification::OYOBS* buildingTree = nullptr;
    bool buildingTreeFetched = false;

    app::OYINIFILE vs(app::masterDataFile("OXVS.INI"));
    const std::vector<std::string> vsTypes = stklCollection(vs, "VSTYPES");
    app::OYINIFILE mvlt(app::projectFile("MVLT.INI"));
    const double factorTr = num::val(mvlt.GETSTRINGVALUE("OXCM", "FACTORTR", "1.0"));
    OXVSCONMAT conmat;
    std::optional<symbols::OXLUMS> lums;
    if (luminairesOnly) lums.emplace();
    const bool dbServer = app::dbServerEdition();
    const bool usMetric = app::usMetricLists();
    auto vsType = [&](const objects::OXIOBJECT& o) -> std::optional<std::string> {
        const long n = static_cast<long>(num::val(o.GETPROPVALUE(102)));
        if (n >= 1 && n <= static_cast<long>(vsTypes.size())) return vsTypes[static_cast<std::size_t>(n - 1)];
        return std::nullopt;
    };
    auto withType = [&](const objects::OXIOBJECT& o, const std::string& material) {
        const auto type = vsType(o);
        return type ? *type + " " + material : material;
    };

    auto& db = *doc->_XODB;
    const int oldOrder = db.order();
    db.setOrder(0);
    for (db.goTop(); !db.eof(); db.skip()) {
        if (db.deleted() || !db.getLogical("ACTIVE")) continue;
        objects::OXIOBJECT o;
        o.READFROMDB(*doc);
        StklObjectRow r;
        const std::string& type = o._XCTYPE;
        const bool inactive = o.GETPROPVALUE(OXI::KPROPSTATUS) == "1";
        if (!dbServer && type == OXI::KOBJECTTYPETR && layingSystems) {
            r.handles = true;
            if (const auto vt = vsType(o)) {
                r.sortNr = "0003";
                r.material = *vt;
                r.quantity = toMetres(num::val(o.GETPROPVALUE(OXI::KPROPCADLENGTH))) * factorTr;
                const auto mm = [](double m) { return static_cast<long>(std::floor(m * 1000.0 + 1e-6)); };
                r.design = std::to_string(mm(num::val(o.GETPROPVALUE(103)) + num::val(o.GETPROPVALUE(104))));
                const double height = num::val(o.GETPROPVALUE(109));
                if (height > 0) r.design += " / " + std::to_string(mm(height));
            }
            if (boxes)
                if (const auto box = boxes->GETBOXBYID(static_cast<int>(num::val(o.GETPROPVALUE(339)))))
                    r.box = box->descr;
        } else if (type == OXI::KOBJECTTYPEVS2DJUMP && layingSystems) {
            r.handles = true;
            r.sortNr = "0003";
            r.material = withType(o, app::_L(app::_T("Höhensprung")));
            r.quantity = 1;
        } else if (type == OXI::KOBJECTTYPEVS2DCON && layingSystems) {
            r.handles = true;
            if (conmat.READFROMOBJECT(o)) {
                r.sortNr = "0003";
                r.material = withType(o, conmat._XCDESCR);
                r.design = conmat._XCTYPE;
                r.quantity = 1;
            }
        } else if (type == OXI::KOBJECTTYPESYM && symbols && !inactive) {
            r.obj = o.CPROPS();
            if (!lums || lums->CHECKSYM(o)) {
                r.sortNr = "0001";
                const std::string symOz = o.GETPROPVALUE(OXI::KPROPSYMOZ);
                const objects::SymbolRecordPtr sym = library ? library->GETSYM(symOz) : nullptr;
                if (sym) r.bmp = sym->CBMP40FILE;
                const std::string code = symOz.size() > 3 ? symOz.substr(3) : std::string();
                bool areaCounted = false;
                for (const auto& e : byRegion) areaCounted = areaCounted || e.rfind(code, 0) == 0;
                if (!areaCounted) {
                    r.quantity = 1;
                } else {
                    if (!buildingTreeFetched) {
                        buildingTree = dm ? dm->GETESOBS(true) : nullptr;
                        buildingTreeFetched = true;
                    }
                    if (buildingTree)
                        if (auto room = buildingTree->SEEKOB(o.GETPROPVALUE(OXI::KPROPOB3OZ)))
                            r.quantity = toSquareMetres(objects::OXREGIONDATA(room->_XUDATA.textOr()).GETREGIONVALUE());
                }
                const std::string descr = sym ? sym->_XCDESCR : "Symbol " + symOz;
                if (bySymCode) {
                    r.material = symOz;
                    r.descrSym = descr;
                } else {
                    r.material = descr;
                }
                classification::OYOBPTR item;
                const std::string typeOz = o.GETPROPVALUE(OXI::KPROPTYPE);
                if (typeTree && !typeOz.empty()) item = typeTree->SEEKOB(typeOz);
                if (item) {
                    r.design = item->_XCDESCR;
                    r.uda = item->_XUDATA.textOr();
                    r.typeShort = item->_XCSHORTCUT;
                }
                const double load = num::val(o.GETPROPVALUE(200));
                if (load != 0)
                    r.conval = load;
                else if (item && !item->_XCMACRO.empty())
                    r.conval = num::val(item->_XCMACRO);
                else if (sym)
                    r.conval = sym->_XFCONVAL;
                const std::string shortText = o.GETPROPVALUE(400);
                if (!shortText.empty()) r.design = cp::utf8Left(shortText, KMATTYPESIZE);
            }
        } else if (type == OXI::KOBJECTTYPEEXTOBJ && symbols && !inactive) {
            r.sortNr = "0001";
            r.material = o.GETPROPVALUE(400);
            const std::string typeOz = o.GETPROPVALUE(OXI::KPROPTYPE);
            if (typeTree && !typeOz.empty())
                if (auto item = typeTree->SEEKOB(typeOz)) r.design = item->_XCDESCR;
            r.quantity = 1;
        } else if (dbServer && type == OXI::KOBJECTTYPETR3D && layingSystems) {
            r.handles = true;
            r.sortNr = "0003";
            r.material = o.GETPROPVALUE(341);
            double len = app::usUnits().CVIMP2DEC(o.GETPROPVALUE(431));
            if (len > 0 && usMetric) len *= 0.3048;
            r.quantity = len > 0 ? len : 1;
        } else if (dbServer && type == OXI::KOBJECTTYPEHANGER && layingSystems) {
            r.handles = true;
            r.sortNr = "0004";
            r.material = o.GETPROPVALUE(341);
            r.quantity = 1;
        }

        std::string ozTail;
        if (buildingOz) {
            ozTail = o.GETPROPVALUE(OXI::KPROPOB3OZ);
            if (ozTail.empty()) ozTail = "0";
        }
        const std::string handleBlock = handles && r.handles ? stklHandleBlock(doc->_XCLOGICALNAME, o) : std::string();
        auto addRow = [&](const std::string& key, double quantity, const auto& fill) {
            table.SEEK(key + ozTail);
            if (!table.FOUND()) {
                table.APPEND();
                fill();
                if (handles) table.PUTTEXT("VISDATA", "");
                if (buildingOz) table.PUTTEXT("OBOZ1", ozTail);
            }
            if (!handleBlock.empty()) table.PUTTEXT("VISDATA", table.GETTEXT("VISDATA") + handleBlock);
            table.PUTNUM("MENGE", table.GETNUM("MENGE") + quantity);
        };
        if (r.box) {
            addRow(table.KEY("0003", *r.box, "", ""), 1, [&] {
                table.PUTTEXT("SORTNR", "0003");
                table.PUTTEXT("MATERIAL", *r.box);
                table.PUTTEXT("PCODE", "");
                table.PUTTEXT("AUSF", "");
            });
        }
        if (r.quantity == 0) continue;
        if (!uk) {
            r.material = app::_L(r.material);
            r.design = app::_L(r.design);
        }
        addRow(table.KEY(r.sortNr, r.material, "", r.design), r.quantity, [&] {
            table.PUTTEXT("SORTNR", r.sortNr);
            table.PUTTEXT("MATERIAL", r.material);
            table.PUTTEXT("PCODE", "");
            table.PUTTEXT("AUSF", r.design);
            table.PUTTEXT("UDA", r.uda);
            table.PUTTEXT("OBJ", r.obj);
            table.PUTTEXT("TYPESHORT", r.typeShort);
            table.PUTTEXT("DESCRSYM", r.descrSym);
            table.PUTPATH("BMP", r.bmp);
            table.PUTNUM("CONVAL", r.conval);
        });
    }
    if (doc == (dm ? dm->_XODOC : nullptr)) db.setOrder(oldOrder);
    return true;
}

}  // namespace tamo::results
