// The room book of the result manager engine: one row of "OXRZ.DBF" per
// counted symbol or external object of the listed drawings, with its room,
// zones, circuit, type data and the floor area of its room. The room book
// dialog completes the rows afterwards.
#include <algorithm>
#include <map>
#include <utility>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "classification/oyobs.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "platform/fs/fs.h"
#include "results/entrydrawing.h"
#include "results/oxkltables.h"
#include "results/oxm.h"

namespace tamo::results {

namespace {

using objects::OXI;

std::string rbResolved(const std::string& path) { return fs::resolvePath(fs::normalizeSeparators(path)).string(); }

// A board's line properties name the lines it feeds, or nothing (the address
// update leaves boards alone); the line that feeds it is the one whose cable
// ends on it. By drawing (upper case) and handle, the line's name as the
// cabling structure holds it. A project without cables has none.
std::map<std::pair<std::string, std::string>, std::string> rbFeeders() {
    std::map<std::pair<std::string, std::string>, std::string> out;
    const std::string cables = app::projectFile("CMDATA.DBF"), lines = app::projectFile("CMSTRUCT.DBF");
    if (!common::FINDFILE(cables) || !common::FINDFILE(lines)) return out;
    std::map<std::string, std::string> names;
    {
        app::OXDBSERVERPTR t;
        if (!app::OOPEN_DBF(lines, "", true, t, true)) return out;
        for (t->goTop(); !t->eof(); t->skip())
            if (!t->deleted())
                names.emplace(common::trimSpaces(t->getString("OZ")), common::trimSpaces(t->getString("DESCR")));
        app::CLOSEDB(t.get());
    }
    app::OXDBSERVERPTR t;
    if (!app::OOPEN_DBF(cables, "", true, t, true)) return out;
    for (t->goTop(); !t->eof(); t->skip()) {
        if (t->deleted()) continue;
        const std::string to = common::trimSpaces(t->getString("HTO"));
        if (to.empty()) continue;
        const auto name = names.find(common::trimSpaces(t->getString("SYSNR")) +
                                     common::trimSpaces(t->getString("LINENR")));
        if (name == names.end() || name->second.empty()) continue;
        // The first cable that ends on a board is its feeder.
        out.emplace(std::pair{common::upperAscii(common::trimSpaces(t->getString("DWG"))), to}, name->second);
    }
    app::CLOSEDB(t.get());
    return out;
}

bool rbBoard(const objects::OXIOBJECT& o) {
    return o.GETUVTYPE() != OXI::KUVTYPENONE || !common::trimSpaces(o.GETPROPVALUE(OXI::KPROPCMUV)).empty();
}

}  // namespace

const dbf::Structure& oxrzLayout() {
    static const dbf::Structure s = {
        {"ACTIVE", 'L', 1, 0},      {"OBOZ", 'C', 20, 0},     {"SYMOZ", 'C', 20, 0},    {"CMLINE", 'C', 40, 0},
        {"SUBTYPE", 'C', 30, 0},    {"OBDESCR1", 'C', 40, 0}, {"OBDESCR2", 'C', 40, 0}, {"ROOMDESCR1", 'C', 40, 0},
        {"ROOMDESCR2", 'C', 40, 0}, {"OB_R", 'C', 20, 0},     {"OB_Z1", 'C', 20, 0},    {"OB_Z2", 'C', 20, 0},
        {"OB_Z3", 'C', 20, 0},      {"OB_Z4", 'C', 20, 0},    {"OB_Z5", 'C', 20, 0},    {"DATA", 'M', 10, 0},
        {"UDA", 'M', 10, 0},        {"CADDWG", 'C', 8, 0},    {"AREA", 'N', 10, 3}};
    return s;
}

bool OXM::RB(const Progress& progress) {
    _XCNOTSAVED.clear();
    // The room book's table and its indexes are made anew as one unit: a run
    // that fails leaves the previous book.
    return RUNEVALUATIONUNIT(_XCNOTSAVED, {"OXRZ.DBF", "OXRZ.DBT", "OXRZ.IX1", "OXRZ.IX2", "OXRZ.IX3"}, {},
                             [&] { return fillRoomBook(progress); });
}

bool OXM::fillRoomBook(const Progress& progress) {
    const std::string ix[] = {app::projectFile("OXRZ.IX1"), app::projectFile("OXRZ.IX2"), app::projectFile("OXRZ.IX3")};
    app::OXDBSERVERPTR t;
    if (!RECREATEINTERMEDIATEDBF(app::projectFile("OXRZ.DBF"), oxrzLayout(), {ix[0], ix[1], ix[2]}, t)) return false;
    roomBookCodes.clear();
    roomBookFeeders = rbFeeders();
    _XCNOTSAVED.clear();
    bool written = true;
    for (const auto& d : _XODWGS.ADWGS()) {
        if (progress) progress(app::_T("Bearbeite Datei") + " " + d->_XCMATFILE + " ...");
        // A drawing that cannot be opened is left out; a row that cannot be written ends the run.
        if (!INFILE2RB(*d, *t) && !_XCNOTSAVED.empty()) {
            written = false;
            break;
        }
    }
    if (progress) progress({});
    if (written && !t->commit()) {
        written = false;
        _XCNOTSAVED = t->path();
    }
    // The indexes are built once every row is in, each from its sorted keys:
    // kept open while the rows go in, each would hold every page it has
    // in memory until the table closes.
    const char* keys[] = {kOxrzKey1, kOxrzKey2, kOxrzKey3};
    for (int i = 0; i < 3 && written; ++i)
        if (!t->createIndex(rbResolved(ix[i]), keys[i])) {
            written = false;
            _XCNOTSAVED = rbResolved(ix[i]);
        }
    app::CLOSEDB(t.get());
    return written;
}

bool OXM::INFILE2RB(const drawings::OXDWG& entry, app::OXDBSERVER& table) {
    std::unique_ptr<objects::OXIDOC> own;
    objects::OXIDOCMANAGER* dm = objects::docManager();
    objects::OXIDOC* doc = openEntryDrawing(entry._XCMATFILE, own);
    if (!doc) return false;
    objects::SymbolLibrary* library = dm ? dm->GETSLOBJECT() : nullptr;
    classification::OYOBS* types = library ? library->types() : nullptr;
    classification::OYOBS* building = dm ? dm->GETESOBS(true) : nullptr;
    // Without a settings record (its box was shown) the areas stay 0.
    const auto settings = doc->GETSETTINGSOBJECT(true, nullptr);
    constexpr int kLines[] = {21, 23, 25, 27, 29, 31, 33, 35, 37, 39};

    auto& db = *doc->_XODB;
    const int oldOrder = db.order();
    db.setOrder(0);
    bool written = true;
    for (db.goTop(); !db.eof(); db.skip()) {
        if (db.deleted() || !db.getLogical("ACTIVE")) continue;
        objects::OXIOBJECT o;
        o.READFROMDB(*doc);
        if (o._XCTYPE != OXI::KOBJECTTYPESYM && o._XCTYPE != OXI::KOBJECTTYPEEXTOBJ) continue;
        if (o.GETPROPVALUE(OXI::KPROPSTATUS) == "1") continue;

        std::string subType, uda;
        const std::string typeOz = o.GETPROPVALUE(OXI::KPROPTYPE);
        if (types && !typeOz.empty())
            if (auto item = types->SEEKOB(typeOz)) {
                subType = item->_XCDESCR;
                uda = item->_XUDATA.textOr();
            }

        std::string symOz = o.GETPROPVALUE(OXI::KPROPSYMOZ);
        std::string kind = o.GETPROPVALUE(OXI::KPROPOBJECTTYPE);
        if (kind.empty()) kind = o._XCTYPE;
        if (kind == OXI::KOBJECTTYPEEXTOBJ && num::val(symOz) == 0) {
            // External objects are numbered by their text, across the run.
            const std::string text = o.GETPROPVALUE(OXI::KPROPSYMTEXT);
            auto it = std::find_if(roomBookCodes.begin(), roomBookCodes.end(),
                                   [&](const auto& p) { return p.first == text; });
            if (it == roomBookCodes.end()) {
                roomBookCodes.emplace_back(text, "V" + common::LEAD0(static_cast<long>(roomBookCodes.size()), 5));
                it = roomBookCodes.end() - 1;
            }
            symOz = it->second;
        }

        double area = 0;
        const std::string room = o.GETPROPVALUE(OXI::KPROPOB3OZ);
        if (building && settings && !room.empty())
            if (auto item = building->SEEKOB(room))
                area = settings->SYSTEMTOMETRIC2(objects::OXREGIONDATA(item->_XUDATA.textOr()).GETREGIONVALUE());

        std::string line;
        if (rbBoard(o)) {
            const auto feeder = roomBookFeeders.find({common::upperAscii(common::trimSpaces(doc->_XCLOGICALNAME)),
                                                      common::trimSpaces(o.GETPROPVALUE(OXI::KPROPCADHANDLE))});
            if (feeder != roomBookFeeders.end()) line = feeder->second;
        } else {
            for (int id : kLines) {
                const std::string v = o.GETPROPVALUE(id);
                if (!common::isEmptyText(v)) {
                    line = v;
                    break;
                }
            }
        }

        bool ok = table.appendBlank() && table.putLogical("ACTIVE", false) && table.putString("SYMOZ", symOz) &&
                  table.putString("SUBTYPE", subType) && table.putString("OB_R", room);
        for (int z = 1; z <= 5 && ok; ++z)
            ok = table.putString("OB_Z" + std::to_string(z), o.GETPROPVALUE(OXI::KPROPZONE(z)));
        ok = ok && table.putMemo("UDA", uda) && table.putNumber("AREA", area) && table.putString("CMLINE", line) &&
             table.putMemo("DATA", o.CPROPS()) && table.putString("CADDWG", doc->_XCLOGICALNAME) && table.commit();
        if (!ok) {
            _XCNOTSAVED = table.path();
            written = false;
            break;
        }
    }
    if (!own) db.setOrder(oldOrder);
    return written;
}

}  // namespace tamo::results
