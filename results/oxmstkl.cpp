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

    _XCNOTSAVED.clear();
    // The bill's table, memo and index are made anew as one unit: a run that
    // fails leaves the previous bill.
    const auto fill = [&]() -> bool {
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
        // The index pages cached by the handle go out before it closes.
        const bool written = !table.WRITEFAILED() && t->commit() && t->flush();
        _XCNOTSAVED = written ? std::string() : t->path();
        app::CLOSEDB(t.get());
        return written;
    };
    return RUNEVALUATIONUNIT(_XCNOTSAVED, {"OXSTKL.DBF", "OXSTKL.DBT", "OXSTKL.IX1"}, {}, fill);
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

namespace {

// The rows one drawing's object database adds to a bill, step by step: the
// settings, trees and tables the rows are made from read once, then each
// active object turned into its row and added.
class StklObjectEvaluation {
public:
    StklObjectEvaluation(boards::STKLTABLE& table, bool symbols, bool layingSystems, bool handles, bool buildingOz,
                         bool luminairesOnly)
        : table_(table),
          symbols_(symbols),
          layingSystems_(layingSystems),
          handles_(handles),
          buildingOz_(buildingOz),
          luminairesOnly_(luminairesOnly) {}

    // Reads whether symbols are listed by their code or by their text.
    void readSortSetting() {
        app::OYINIFILE boq(app::masterDataFile("oxBOQ.INI"));
        bySymCode_ = boq.GETBOOLVALUE("Settings", "SORTBYSYMCODE", true);
        // Only shows the setting in the file; the evaluation goes by the value read.
        (void)boq.SETBOOLVALUE("Settings", "SORTBYSYMCODE", bySymCode_);
    }

    // Opens the entry's drawing and reads what its rows are made from; false
    // when the drawing cannot be opened.
    bool openDrawing(const std::string& file) {
        app::OYINIFILE fm(app::masterDataFile("oxFM.INI"));
        byRegion_ = stklCollection(fm, "QUANTITY_BY_REGION");
        uk_ = stklUk();
        if (uk_) boxes_ = raceways::makeBoxes();

        dm_ = objects::docManager();
        doc_ = openEntryDrawing(file, own_);
        if (!doc_) return false;
        // Without a settings record the conversions give 0.
        settings_ = doc_->GETSETTINGSOBJECT(true, nullptr);
        library_ = dm_ ? dm_->GETSLOBJECT() : nullptr;
        typeTree_ = library_ ? library_->types() : nullptr;

        app::OYINIFILE vs(app::masterDataFile("OXVS.INI"));
        vsTypes_ = stklCollection(vs, "VSTYPES");
        app::OYINIFILE mvlt(app::projectFile("MVLT.INI"));
        factorTr_ = num::val(mvlt.GETSTRINGVALUE("OXCM", "FACTORTR", "1.0"));
        if (luminairesOnly_) lums_.emplace();
        dbServer_ = app::dbServerEdition();
        usMetric_ = app::usMetricLists();
        return true;
    }

    // Adds the rows of every active object, in the order they were drawn.
    void addObjects() {
        auto& db = *doc_->_XODB;
        const int oldOrder = db.order();
        db.setOrder(0);
        for (db.goTop(); !db.eof(); db.skip()) {
            if (db.deleted() || !db.getLogical("ACTIVE")) continue;
            objects::OXIOBJECT o;
            o.READFROMDB(*doc_);
            StklObjectRow r = objectRow(o);
            addRows(o, r);
        }
        if (doc_ == (dm_ ? dm_->_XODOC : nullptr)) db.setOrder(oldOrder);
    }

private:
    // The drawing's lengths and areas in metres and square metres.
    double toMetres(double v) const { return settings_ ? settings_->SYSTEMTOMETRIC(v) : 0.0; }
    double toSquareMetres(double v) const { return settings_ ? settings_->SYSTEMTOMETRIC2(v) : 0.0; }

    // The raceway type the object names by its number, if the list has it.
    std::optional<std::string> vsType(const objects::OXIOBJECT& o) const {
        const long n = static_cast<long>(num::val(o.GETPROPVALUE(102)));
        if (n >= 1 && n <= static_cast<long>(vsTypes_.size())) return vsTypes_[static_cast<std::size_t>(n - 1)];
        return std::nullopt;
    }
    // The material with the object's raceway type in front, if it names one.
    std::string withType(const objects::OXIOBJECT& o, const std::string& material) const {
        const auto type = vsType(o);
        return type ? *type + " " + material : material;
    }

    // What one object adds, by its kind and the parts of the bill asked for;
    // an empty row for an object the bill leaves out.
    StklObjectRow objectRow(const objects::OXIOBJECT& o) {
        StklObjectRow r;
        const std::string& type = o._XCTYPE;
        const bool inactive = o.GETPROPVALUE(OXI::KPROPSTATUS) == "1";
        if (!dbServer_ && type == OXI::KOBJECTTYPETR && layingSystems_) {
            racewayRow(o, r);
        } else if (type == OXI::KOBJECTTYPEVS2DJUMP && layingSystems_) {
            r.handles = true;
            r.sortNr = "0003";
            r.material = withType(o, app::_L(app::_T("Höhensprung")));
            r.quantity = 1;
        } else if (type == OXI::KOBJECTTYPEVS2DCON && layingSystems_) {
            r.handles = true;
            if (conmat_.READFROMOBJECT(o)) {
                r.sortNr = "0003";
                r.material = withType(o, conmat_._XCDESCR);
                r.design = conmat_._XCTYPE;
                r.quantity = 1;
            }
        } else if (type == OXI::KOBJECTTYPESYM && symbols_ && !inactive) {
            r.obj = o.CPROPS();
            if (!lums_ || lums_->CHECKSYM(o)) symbolRow(o, r);
        } else if (type == OXI::KOBJECTTYPEEXTOBJ && symbols_ && !inactive) {
            r.sortNr = "0001";
            r.material = o.GETPROPVALUE(400);
            const std::string typeOz = o.GETPROPVALUE(OXI::KPROPTYPE);
            if (typeTree_ && !typeOz.empty())
                if (auto item = typeTree_->SEEKOB(typeOz)) r.design = item->_XCDESCR;
            r.quantity = 1;
        } else if (dbServer_ && type == OXI::KOBJECTTYPETR3D && layingSystems_) {
            r.handles = true;
            r.sortNr = "0003";
            r.material = o.GETPROPVALUE(341);
            double len = app::usUnits().CVIMP2DEC(o.GETPROPVALUE(431));
            if (len > 0 && usMetric_) len *= 0.3048;
            r.quantity = len > 0 ? len : 1;
        } else if (dbServer_ && type == OXI::KOBJECTTYPEHANGER && layingSystems_) {
            r.handles = true;
            r.sortNr = "0004";
            r.material = o.GETPROPVALUE(341);
            r.quantity = 1;
        }
        return r;
    }

    // A 2D raceway: its length in metres under its type with width and
    // height in millimetres, and its device box.
    void racewayRow(const objects::OXIOBJECT& o, StklObjectRow& r) const {
        r.handles = true;
        if (const auto vt = vsType(o)) {
            r.sortNr = "0003";
            r.material = *vt;
            r.quantity = toMetres(num::val(o.GETPROPVALUE(OXI::KPROPCADLENGTH))) * factorTr_;
            const auto mm = [](double m) { return static_cast<long>(std::floor(m * 1000.0 + 1e-6)); };
            r.design = std::to_string(mm(num::val(o.GETPROPVALUE(103)) + num::val(o.GETPROPVALUE(104))));
            const double height = num::val(o.GETPROPVALUE(109));
            if (height > 0) r.design += " / " + std::to_string(mm(height));
        }
        if (boxes_)
            if (const auto box = boxes_->GETBOXBYID(static_cast<int>(num::val(o.GETPROPVALUE(339)))))
                r.box = box->descr;
    }

    // A symbol: counted once or by its room's area, under its code or text,
    // with its type's text and its connected value.
    void symbolRow(const objects::OXIOBJECT& o, StklObjectRow& r) {
        r.sortNr = "0001";
        const std::string symOz = o.GETPROPVALUE(OXI::KPROPSYMOZ);
        const objects::SymbolRecordPtr sym = library_ ? library_->GETSYM(symOz) : nullptr;
        if (sym) r.bmp = sym->CBMP40FILE;
        const std::string code = symOz.size() > 3 ? symOz.substr(3) : std::string();
        r.quantity = symbolQuantity(o, code);
        const std::string descr = sym ? sym->_XCDESCR : "Symbol " + symOz;
        if (bySymCode_) {
            r.material = symOz;
            r.descrSym = descr;
        } else {
            r.material = descr;
        }
        classification::OYOBPTR item;
        const std::string typeOz = o.GETPROPVALUE(OXI::KPROPTYPE);
        if (typeTree_ && !typeOz.empty()) item = typeTree_->SEEKOB(typeOz);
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
        if (!shortText.empty()) r.design = cp::utf8Left(shortText, OXM::KMATTYPESIZE);
    }

    // One for a symbol counted by piece; the area of its room in square
    // metres for one counted by region (0 without the room).
    double symbolQuantity(const objects::OXIOBJECT& o, const std::string& code) {
        bool areaCounted = false;
        for (const auto& e : byRegion_) areaCounted = areaCounted || e.rfind(code, 0) == 0;
        if (!areaCounted) return 1;
        if (!buildingTreeFetched_) {
            buildingTree_ = dm_ ? dm_->GETESOBS(true) : nullptr;
            buildingTreeFetched_ = true;
        }
        if (buildingTree_)
            if (auto room = buildingTree_->SEEKOB(o.GETPROPVALUE(OXI::KPROPOB3OZ)))
                return toSquareMetres(objects::OXREGIONDATA(room->_XUDATA.textOr()).GETREGIONVALUE());
        return 0;
    }

    // Adds the object's device box and its own row (when it counts) to the
    // bill, by building where asked and with the object's handle.
    void addRows(const objects::OXIOBJECT& o, StklObjectRow& r) {
        std::string ozTail;
        if (buildingOz_) {
            ozTail = o.GETPROPVALUE(OXI::KPROPOB3OZ);
            if (ozTail.empty()) ozTail = "0";
        }
        const std::string handleBlock = handles_ && r.handles ? stklHandleBlock(doc_->_XCLOGICALNAME, o)
                                                              : std::string();
        if (r.box) {
            addRow(table_.KEY("0003", *r.box, "", ""), ozTail, handleBlock, 1, [&] {
                table_.PUTTEXT("SORTNR", "0003");
                table_.PUTTEXT("MATERIAL", *r.box);
                table_.PUTTEXT("PCODE", "");
                table_.PUTTEXT("AUSF", "");
            });
        }
        if (r.quantity == 0) return;
        if (!uk_) {
            r.material = app::_L(r.material);
            r.design = app::_L(r.design);
        }
        addRow(table_.KEY(r.sortNr, r.material, "", r.design), ozTail, handleBlock, r.quantity, [&] {
            table_.PUTTEXT("SORTNR", r.sortNr);
            table_.PUTTEXT("MATERIAL", r.material);
            table_.PUTTEXT("PCODE", "");
            table_.PUTTEXT("AUSF", r.design);
            table_.PUTTEXT("UDA", r.uda);
            table_.PUTTEXT("OBJ", r.obj);
            table_.PUTTEXT("TYPESHORT", r.typeShort);
            table_.PUTTEXT("DESCRSYM", r.descrSym);
            table_.PUTPATH("BMP", r.bmp);
            table_.PUTNUM("CONVAL", r.conval);
        });
    }

    // Adds the quantity to the row of the key, which a new row gets filled
    // for first; the handle block goes with it.
    template <class Fill>
    void addRow(const std::string& key, const std::string& ozTail, const std::string& handleBlock, double quantity,
                const Fill& fill) {
        table_.SEEK(key + ozTail);
        if (!table_.FOUND()) {
            table_.APPEND();
            fill();
            if (handles_) table_.PUTTEXT("VISDATA", "");
            if (buildingOz_) table_.PUTTEXT("OBOZ1", ozTail);
        }
        if (!handleBlock.empty()) table_.PUTTEXT("VISDATA", table_.GETTEXT("VISDATA") + handleBlock);
        table_.PUTNUM("MENGE", table_.GETNUM("MENGE") + quantity);
    }

    boards::STKLTABLE& table_;
    const bool symbols_, layingSystems_, handles_, buildingOz_, luminairesOnly_;
    bool bySymCode_ = true;
    std::vector<std::string> byRegion_;
    bool uk_ = false;
    std::unique_ptr<raceways::OXBOXESLINK> boxes_;
    std::unique_ptr<objects::OXIDOC> own_;
    objects::OXIDOCMANAGER* dm_ = nullptr;
    objects::OXIDOC* doc_ = nullptr;
    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings_;
    objects::SymbolLibrary* library_ = nullptr;
    classification::OYOBS* typeTree_ = nullptr;
    classification::OYOBS* buildingTree_ = nullptr;
    bool buildingTreeFetched_ = false;
    std::vector<std::string> vsTypes_;
    double factorTr_ = 1.0;
    OXVSCONMAT conmat_;
    std::optional<symbols::OXLUMS> lums_;
    bool dbServer_ = false;
    bool usMetric_ = false;
};

}  // namespace

bool OXM::INFILE2STKL(const drawings::OXDWG& entry, boards::STKLTABLE& table, bool symbols, bool layingSystems,
                      bool handles, bool buildingOz, bool luminairesOnly) {
    StklObjectEvaluation evaluation(table, symbols, layingSystems, handles, buildingOz, luminairesOnly);
    evaluation.readSortSetting();
    if (!symbols && !layingSystems) return true;
    if (!evaluation.openDrawing(entry._XCMATFILE)) return false;
    evaluation.addObjects();
    return true;
}

}  // namespace tamo::results
