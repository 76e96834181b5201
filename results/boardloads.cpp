/*
 * Works out the connected load of devices and boards from the project's run list. read turns the
 * list's line ends into circuits_, keyed by line item, and load answers from an entered value, the
 * circuits or the type and symbol data. readSpares has to come before read, because spares are
 * left out while the circuits are collected.
 */
#include "results/boardloads.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"

namespace tamo::results {

using objects::OXI;

// Either pointer may be null; ownLoad then passes over that source.
BoardLoads::BoardLoads(objects::SymbolLibrary* library, classification::OYOBS* types)
    : library_(library), types_(types) {}

void BoardLoads::readSpares() {
    const app::OYSETUP* s = app::appObject();
    app::OYINIFILE ini(fs::join(s ? s->CSOFT2() : std::string(), "OXDIAG.INI").string());
    for (const auto& v : ini.GETCOLLECTION("SPARE")) spare_.push_back(v.textOr());
}

bool BoardLoads::isBoard(const objects::OXIOBJECT& o) {
    return !common::trimSpaces(o.GETPROPVALUE(OXI::KPROPCMUV)).empty() &&
           common::trimSpaces(o.GETPROPVALUE(OXI::KPROPCMLINK)).empty();
}

// Drops the first three characters, so 001AB becomes AB. The rest must have the form of LINEOZ,
// since circuitLoad compares the two.
std::string BoardLoads::boardItem(const objects::OXIOBJECT& o) {
    constexpr std::size_t kSystemDigits = 3;
    const std::string item = common::trimSpaces(o.GETPROPVALUE(OXI::KPROPCMUV));
    return item.size() > kSystemDigits ? item.substr(kSystemDigits) : std::string();
}

bool BoardLoads::isSpare(const objects::OXIOBJECT& o) const {
    const std::string symOz = o.GETPROPVALUE(OXI::KPROPSYMOZ);
    const std::string libraryPart = symOz.size() > 3 ? symOz.substr(3) : std::string();
    return std::find(spare_.begin(), spare_.end(), libraryPart) != spare_.end();
}

double BoardLoads::ownLoad(const objects::OXIOBJECT& o) const {
    // An entered 0 counts as not entered and the search goes on.
    if (const double own = num::val(o.GETPROPVALUE(OXI::KPROPCONVAL)); own != 0) return own;
    const std::string typeOz = o.GETPROPVALUE(OXI::KPROPTYPE);
    // A filled macro ends the search even if it reads as 0, so the symbol's value is used only
    // when the type gives none.
    if (types_ && !typeOz.empty())
        if (const auto type = types_->SEEKOB(typeOz); type && !type->_XCMACRO.empty()) return num::val(type->_XCMACRO);
    const objects::SymbolRecordPtr sym = library_ ? library_->GETSYM(o.GETPROPVALUE(OXI::KPROPSYMOZ)) : nullptr;
    return sym ? sym->_XFCONVAL : 0.0;
}

double BoardLoads::load(const objects::OXIOBJECT& o) const {
    double conval = num::val(o.GETPROPVALUE(OXI::KPROPCONVAL));
    // A value entered on the board wins over the sum of its circuits; if that sum is 0 too,
    // ownLoad decides.
    if (conval == 0 && isBoard(o)) conval = circuitLoad(boardItem(o));
    return conval != 0 ? conval : ownLoad(o);
}

void BoardLoads::read(app::OXDBSERVER& kl) {
    // A device met in several rows of one line counts once, but again on another line. The set
    // lasts for one call while circuits_ is only added to, so reading the same list twice would
    // double the loads.
    std::set<std::string> seen;
    for (kl.goTop(); !kl.eof(); kl.skip()) {
        if (kl.deleted() || !kl.getLogical("KUM")) continue;
        const std::string lineOz = common::trimSpaces(kl.getString("LINEOZ"));
        for (const char* end : {"VON", "NACH"}) {
            const std::string e = end;
            objects::OXIOBJECT o;
            o.READFROMOBJECTDATA(kl.getMemo(e + "OBJ"), kl.getString("DWG", true));
            CircuitEnd c;
            // An end without a software address is no device of the line
            // (its board, a drawing transition), but the board a feeder feeds.
            if (common::trimSpaces(kl.getString(e + "SWADR")) == "-----") {
                if (!(e == "NACH" && isBoard(o))) continue;
                c.fedBoard = boardItem(o);
                c.load = num::val(o.GETPROPVALUE(OXI::KPROPCONVAL));
            } else {
                if (isSpare(o)) continue;
                c.load = ownLoad(o);
            }
            if (seen.insert(lineOz + "|" + o.GETUNIQUEHANDLE()).second) circuits_.emplace(lineOz, std::move(c));
        }
    }
}

void BoardLoads::readProjectRunList() {
    const std::string table = app::projectFile("OXKL.DBF");
    // With the error code overload a failed check does not throw and counts as no run list.
    std::error_code ec;
    // No run list yet: the boards carry what was entered for them.
    if (!std::filesystem::exists(fs::resolvePath(fs::normalizeSeparators(table)), ec)) return;
    app::OXDBSERVERPTR kl;
    if (!app::OOPEN_DBF(table, "", true, kl)) return;
    read(*kl);
    app::CLOSEDB(kl.get());
}

double BoardLoads::circuitLoad(const std::string& board) const { return circuitLoad(board, {}); }

// A board already on the way down (boards feeding each other in a ring)
// counts no more.
double BoardLoads::circuitLoad(const std::string& board, std::vector<std::string> path) const {
    // The path is passed by value, so each branch has its own: a ring ends here, while a board
    // reached over two separate feeders counts for both.
    if (board.empty() || std::find(path.begin(), path.end(), board) != path.end()) return 0;
    path.push_back(board);
    double sum = 0;
    // The board's lines follow each other in the order of their items.
    for (auto it = circuits_.upper_bound(board); it != circuits_.end() && it->first.rfind(board, 0) == 0; ++it) {
        const CircuitEnd& c = it->second;
        if (c.fedBoard.empty())
            sum += c.load;
        else
            sum += c.load != 0 ? c.load : circuitLoad(c.fedBoard, path);
    }
    return sum;
}

}  // namespace tamo::results
