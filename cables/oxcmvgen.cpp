// Circuits of distribution boards generated from the cables of their lines.
#include <algorithm>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cables/cmtable.h"
#include "cables/oxcmcable.h"
#include "cables/oxcmkabzl.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

using objects::OXI;

// Null when there is no document manager; VGEN then does without the loads kept at the library's
// types.
objects::SymbolLibrary* KABZLRUN::symbolLibrary() {
    auto* manager = objects::docManager();
    return manager ? manager->GETSLOBJECT() : nullptr;
}

// Walks the structure once and adds a record for the lines under the given boards, while the board
// lines met on the way are collected in boardLines. A line with cables counts only if one of them
// lies in the given drawings; a line without cables becomes a spare or is deleted, whatever the
// drawings. No structure or no number mask means nothing to generate and still returns true.
bool KABZLRUN::VGEN(const drawings::OXDWGS& drawings, OXVGRECS& records,
                    const std::vector<classification::OYOBPTR>& boards,
                    std::vector<classification::OYOBPTR>& boardLines, bool deleteEmpty) {
    objects::SymbolLibrary* library = symbolLibrary();
    // "OXV.INI" of the master data (or the project's copy), as the board settings read it.
    const app::OYSETUP* setup = app::appObject();
    const bool noEmptyOb3 = app::OYINIFILE(fs::join(setup ? setup->CSOFT2() : std::string(), "OXV.INI").string())
                                .GETBOOLVALUE("UVGEN", "NoEmptyOB3", false);
    oxm_._XAKABELERRORS.clear();
    // Both links are optional: without them the class table is empty and spare circuits carry an
    // empty text.
    const auto types = vgenLinks().types ? vgenLinks().types() : std::make_shared<ConsumerClassTable>();
    const std::string reserve = vgenLinks().reserveText ? vgenLinks().reserveText() : std::string();
    const auto& obs = cm_._XOOBS();
    if (!obs) return true;
    const classification::OZMASKE* mask = obs->_XOOSYSTEM ? obs->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
    if (!mask) return true;
    const auto in = cm_._XODWGS ? cm_._XODWGS : std::make_shared<drawings::OXDWGS>();
    std::vector<classification::OYOBPTR> emptyLines;
    bool warned = false;

    // Gives the 1-based position of the item's parent in boardLines: 2 if the parent is the second
    // board line noted. The result is 0 for an item at level 2 or above, which has no board line
    // over it, and for a parent not noted. Only board lines met earlier in the walk can be found,
    // so a parent has to precede its lines in the structure.
    auto boardLinePos = [&](const std::string& oz) {
        if (mask->THISTITELSTUFIG(oz) <= 2) return 0;
        const std::string parent = mask->DECREASETITELLEVEL(oz);
        for (std::size_t i = 0; i < boardLines.size(); ++i)
            if (boardLines[i]->_XCOZ == parent) return static_cast<int>(i) + 1;
        return 0;
    };

    for (int i = 1; i <= obs->IHOWMANY(); ++i) {
        auto item = obs->GETOBBYINDEX(i);
        if (!item) continue;
        // The first part of the number identifies the board; items under boards not asked for are
        // left out.
        const std::string boardOz = mask->GETTITELOZPARTS(item->_XCOZ, 1, 1);
        if (std::none_of(boards.begin(), boards.end(), [&](const auto& b) { return b && b->_XCOZ == boardOz; }))
            continue;
        if (!item->_XOLEVEL) {
            // The definition changed since the item was made: it cannot be placed.
            warnChangedDefinition(item->_XCOSOZ, warned);
            continue;
        }
        auto board = obs->SEEKOB(boardOz);
        const bool isLine = classification::OBISLINE(item.get());
        const int level = mask->THISTITELSTUFIG(item->_XCOZ);
        if (item->_XOLEVEL->GETCLASSID() == classification::OYOSYSTEM::KCLASSIDUVLINE && !isLine &&
            std::none_of(boardLines.begin(), boardLines.end(),
                         [&](const auto& b) { return b->_XCOZ == item->_XCOZ; })) {
            // The item carries four values for later use: its number from level 2 down, the same
            // for its parent, its own last part and an empty text. For an item at level 3 these
            // cover levels 2 to 3, level 2 and level 3. At level 2 the parent is the board itself,
            // so the second value stays empty.
            const std::string fromTwo = mask->GETTITELOZPARTS(item->_XCOZ, 2, level);
            const std::string parent = mask->DECREASETITELLEVEL(item->_XCOZ);
            item->_XUCARGO = Value(
                Value::Array{Value(mask->TITELOZINTERN2EXTERN(fromTwo)),
                             Value(level > 2 ? mask->TITELOZINTERN2EXTERN(mask->GETTITELOZPARTS(parent, 2, level - 1))
                                             : std::string()),
                             Value(mask->GETTITELOZPARTS(item->_XCOZ, level, level)), Value(std::string())});
            boardLines.push_back(item);
        }
        if (!isLine) continue;

        const int circuit = static_cast<int>(num::val(mask->GETTITELOZPARTS(item->_XCOZ, level, level)));
        const auto loaded = cm_.CABLE2ARRAY(item->_XCOSOZ, item->_XCOZ, true);
        if (loaded.empty()) {
            // Empty lines are only noted here. Deleting them at once would change the structure
            // while the loop still counts through it by index.
            if (deleteEmpty) {
                emptyLines.push_back(item);
                continue;
            }
            auto spare = std::make_shared<OXVGREC>(types, board, item, "", "", circuit, item->_XCOZ);
            spare->ADDOB3(reserve);
            spare->_XISS = boardLinePos(item->_XCOZ);
            records.ADDREC(spare);
            continue;
        }
        bool touched = false;
        for (const auto& d : drawings.ADWGS())
            for (const auto& c : loaded)
                if (fs::equalNoCase(common::trimSpaces(c->_XCDWG), common::trimSpaces(d->_XCLOGICALNAME)))
                    touched = true;
        if (!touched) continue;
        if (!connectLine(loaded, *in, false)) return false;
        // Errors found while sorting are collected per line and handed on even when the sort
        // returns no cables and the line yields no record.
        OXMKABZLERRORSINK sink;
        const auto cables = cm_.SORTCABLE(loaded, item->_XCDESCR, &sink);
        for (const auto& e : sink._XAKABZLERRORS) oxm_._XAKABZLERRORS.push_back(std::make_shared<OXMKABZLERROR>(e));
        if (cables.empty()) continue;

        // End symbols in chain order, each once, with the cable that reached it first.
        std::vector<std::pair<OXCMSYMBOLPTR, OXCMCABLEPTR>> ends;
        // Drawing and handle together identify a symbol, since a handle is unique only within its
        // drawing. For cables A to B and B to C the list becomes A, B, C, with B reached by the
        // first cable and C by the second.
        std::vector<std::string> keys;
        for (const auto& c : cables)
            for (bool from : {true, false}) {
                const auto& sym = from ? c->_XOSYMBOLFROM : c->_XOSYMBOLTO;
                if (!sym) continue;
                const std::string key = c->_XCDWG + (from ? c->_XCHFROM : c->_XCHTO);
                if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
                keys.push_back(key);
                ends.emplace_back(sym, c);
            }

        // Cable type and dimension of the circuit are those of the first cable in the chain,
        // whatever the later ones are.
        auto rec = std::make_shared<OXVGREC>(types, board, item, cables.front()->_XCKABELART,
                                             cables.front()->GETDIMENSION(), circuit, item->_XCOZ);
        rec->_XISS = boardLinePos(item->_XCOZ);
        // Starts at the second end: the first is where the chain begins and counts as no consumer.
        // A chain with a single end still gives a record, with no load.
        for (std::size_t k = 1; k < ends.size(); ++k) {
            const auto& [sym, via] = ends[k];
            auto* object = sym->_XOOBJECT.get();
            auto prop = [object](int id) { return object ? object->GETPROPVALUE(id) : std::string(); };
            const int subLine = std::max(1, static_cast<int>(num::val(prop(OXI::KPROPECCMSUBLINE))));
            double load = num::val(prop(OXI::KPROPCONVAL));
            // The load is taken from the object, then from its type, then from the symbol. Zero at
            // the object counts as not given, but a type whose _XCMACRO is not blank decides even
            // when its value is 0, and the symbol is not asked then.
            if (load == 0.0) {
                classification::OYOBPTR type;
                if (library && library->types())
                    type = library->types()->SEEKOB(common::trimSpaces(prop(OXI::KPROPTYPE)));
                if (type && !common::trimSpaces(type->_XCMACRO).empty())
                    load = num::val(type->_XCMACRO);
                else if (sym->_XOSYM)
                    load = sym->_XOSYM->_XFCONVAL;
            }
            rec->_XFWATT += load;
            // A symbol with a link is a transition to another drawing: it is neither listed nor
            // given a cable here. Its load has been added already, so the order of these two steps
            // matters.
            if (!common::trimSpaces(prop(OXI::KPROPCMLINK)).empty()) continue;
            // A sub-line beyond the record's ten adds its load only.
            rec->ADDACABLE(subLine, *via);
            rec->ADDOB3(sym->GETOB3DESCR(cm_._XOESOBS), subLine, noEmptyOb3);
            if (sym->_XOSYM) rec->SETTYPE(sym->_XOSYM->_XSIVGTYPE, subLine);
        }
        records.ADDREC(rec);
    }
    closeDocs();
    // Runs after the walk, from the last noted line back to the first. If storing fails, the lines
    // are already gone from the structure in memory.
    if (!emptyLines.empty()) {
        for (auto it = emptyLines.rbegin(); it != emptyLines.rend(); ++it) obs->DELETEOB((*it)->_XCOZ);
        // A structure without a table (held in memory only) has nothing to store.
        if (!obs->_XCTABLEFILE.empty() && !obs->SAVE2DB())
            return app::NOTSAVED(app::OYPARENTWINDOW(), obs->_XCTABLEFILE);
    }
    return true;
}

}  // namespace tamo::cables
