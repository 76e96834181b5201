// Writing the power interface file of the wire-sizing exchange.
#include "cables/exchange/pxiout.h"

#include <unordered_set>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "cables/exchange/cmexchangewalk.h"
#include "cables/exchange/tpi.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/value.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "symbols/oxvgtypes.h"

namespace tamo::cables {

namespace {

// Voltage, rating and loads with exactly two decimals.
std::string pxiDecimalText(double v) { return common::trimSpaces(num::str(v, 10, 2)); }

// SKIPPED uses up no circuit number and the export goes on; FAILED ends the export.
enum class PxiLine { WRITTEN, SKIPPED, FAILED };

// Writes one line as section "Circuit_n". Lengths and load are put as 0 first and put again with
// their totals once all cables have been walked, so a line that fails midway never gets its
// totals.
PxiLine pxiWriteLine(CMEXCHANGEWALK& walk, const classification::OYOB& line, const std::string& boardId, int n,
                     const symbols::OXVGTYPES& types, TPIKEYWRITER& w) {
    OXCM& engine = walk.engine();
    bool noChain = false;
    const auto cables = walk.lineCables(line, noChain);
    // Tested before the empty list, because a line without a chain also comes back empty and would
    // otherwise be skipped instead of failing.
    if (noChain) return PxiLine::FAILED;
    if (cables.empty()) return PxiLine::SKIPPED;

    const std::string s = "Circuit_" + std::to_string(n);
    const OXCMCABLE& first = *cables.front();
    w.put(s, "ID", line._XCOSOZ + line._XCOZ);
    w.put(s, "Descr", line._XCDESCR);
    w.put(s, "No", std::to_string(n));
    w.put(s, "Cables", "1");
    w.put(s, "Length", "0");
    w.put(s, "Load", "0");
    w.put(s, "Cable_1_No", first._XCKNR);
    w.put(s, "Cable_1_Descr", first.BUILDNAME());
    w.put(s, "Cable_1_Type", first._XCKABELDIM);
    w.put(s, "Cable_1_Dimension", first.GETUSWIRESIZE());
    w.put(s, "Cable_1_Parallel", std::to_string(first._XSIANZAHL));
    w.put(s, "Cable_1_Length", "0");

    double length = 0.0;
    std::vector<const OXCMSYMBOL*> ends;
    std::vector<std::string> names;
    // Neighbouring cables share an end object. For a chain A-B, B-C the names become A, B, C, and
    // the load of B is counted once.
    std::unordered_set<std::string> seen;
    for (const auto& c : cables) {
        length += c->_XFLENGTH;
        for (const bool from : {true, false}) {
            const auto& end = from ? c->_XOSYMBOLFROM : c->_XOSYMBOLTO;
            if (!end) {
                // Leaves the number of the cable with the open end in the engine, so the caller
                // can find the place that stopped the export.
                engine._XCSEEKLINE = c->_XCLINENR;
                return PxiLine::FAILED;
            }
            const std::string name = CMEXCHANGEWALK::objectName(*c, from);
            if (c.get() == &first) w.put(s, from ? "Cable_1_From" : "Cable_1_To", name);
            if (seen.insert(name).second) {
                names.push_back(name);
                ends.push_back(end.get());
            }
        }
        // A first cable whose ends are one object has no circuit to size.
        if (c.get() == &first && names.size() < 2) {
            engine._XCSEEKLINE = c->_XCLINENR;
            return PxiLine::FAILED;
        }
    }

    double load = 0.0;
    int cls = 0;
    for (const auto* end : ends) {
        // Watts become kilowatts: ends of 1500 and 500 give 2.0. The first cable's from end is
        // included in the sum.
        load += walk.load(*end) / 1000.0;
        const int own = CMEXCHANGEWALK::consumerClass(*end);
        const auto ownType = types.GETTYPEBYID(own);
        const auto circuitType = types.GETTYPEBYID(cls);
        // On equal priority the earlier class stays.
        if (cls == 0 || (ownType && circuitType && ownType->_XSIPRIO < circuitType->_XSIPRIO)) cls = own;
    }
    // The factors multiply: a load of 2.0 with active factors 0.8 and 0.5 ends as 0.8. Without a
    // type entry for the class the load stays as summed.
    if (const auto t = types.GETTYPEBYID(cls)) {
        // A factor counts only when it is switched on and meant for the calculation.
        if (types._XLFACTOR1 && types._XLFACTOR1CALC) load *= t->_XFFACTOR1;
        if (types._XLFACTOR2 && types._XLFACTOR2CALC) load *= t->_XFFACTOR2;
        if (types._XLFACTOR3 && types._XLFACTOR3CALC) load *= t->_XFFACTOR3;
    }
    // The first cable put its from and to ends at places 0 and 1, and the check in the loop above
    // made sure both exist. The whole circuit's load is written at the to end, with 0 at the from
    // end.
    for (std::size_t i = 0; i < 2; ++i) {
        const OXCMSYMBOL& end = *ends[i];
        const std::string key = "Object_" + names[i];
        const std::string board = end._XOOBJECT ? end._XOOBJECT->GETPROPVALUE(objects::OXI::KPROPCMUV) : "";
        const bool distribution = !common::trimSpaces(board).empty();
        w.put(s, key + "_Location", end.GETOB3DESCR(engine._XOESOBS));
        w.put(s, key + "_Load", i == 0 ? "0" : pxiDecimalText(load));
        w.put(s, key + "_Type", std::to_string(CMEXCHANGEWALK::consumerClass(end)));
        w.put(s, key + "_Distribution", distribution ? "1" : "0");
        // The from end gets the ID of the board being exported, not the text of its own property;
        // the to end gets its property text.
        if (distribution) w.put(s, key + "_ID", i == 0 ? boardId : board);
    }
    w.put(s, "Cable_1_Length", app::OYINIFILE::numberText(length));
    w.put(s, "Load", pxiDecimalText(load));
    w.put(s, "Length", app::OYINIFILE::numberText(length));
    return PxiLine::WRITTEN;
}

}  // namespace

// Empty when the file could not be removed or written, FALSE when a line failed, TRUE otherwise,
// even if no line matched and the file holds no circuits.
CmAnswer PXIOUT(OXCM& engine, const std::string& boardOz, const std::vector<std::string>& selected,
                const classification::OYOB& board, double voltage, double rating, const symbols::OXVGTYPES& types,
                CMEXCHANGEDRAWINGS* drawings) {
    const std::string path = fs::join(app::currentProjectDirectory(), kPxiFile).string();
    if (!removeTpiFile(path)) {
        (void)app::NOTSAVED(app::OYPARENTWINDOW(), path);
        return std::nullopt;
    }
    TPIKEYWRITER w(path);
    CMEXCHANGEDRAWINGS builtIn;
    bool result = true;
    {
        // The inner block ends the walk before the outcome is judged, so the drawings are restored
        // before a message can appear. The built-in drawings object is declared outside because
        // the walk's destructor still uses it.
        CMEXCHANGEWALK walk(engine, drawings ? *drawings : builtIn);
        const std::string boardId = board._XCOSOZ + board._XCOZ;
        w.put("General", "Version", "3.0");
        w.put("General", "IssuedBy", "CAD");
        w.put("General", "Metric", "0");
        w.put("DISTRIBUTION", "ID", boardId);
        w.put("DISTRIBUTION", "Descr", board._XCDESCR);
        w.put("DISTRIBUTION", "Voltage", pxiDecimalText(voltage));
        w.put("DISTRIBUTION", "Rating", pxiDecimalText(rating));
        w.put("DISTRIBUTION", "Circuits", "0");
        const std::unordered_set<std::string> marked(selected.begin(), selected.end());
        int n = 0;
        const auto& obs = engine._XOOBS();
        // The index starts at 1 and includes IHOWMANY; a failed line ends the loop through result.
        for (int i = 1; obs && i <= obs->IHOWMANY() && result; ++i) {
            const auto item = obs->GETOBBYINDEX(i);
            // An item must be marked, be a line and have a number beginning with the board's:
            // board "A1" takes "A1.3" but not "B1.3".
            if (!item || !marked.count(item->_XCOZ) || !classification::OBISLINE(item.get()) ||
                item->_XCOZ.compare(0, boardOz.size(), boardOz) != 0)
                continue;
            // The number is offered as n + 1 but kept only for a written line. If the second of
            // three lines has no cables, the others become Circuit_1 and Circuit_2 without a gap.
            switch (pxiWriteLine(walk, *item, boardId, n + 1, types, w)) {
            case PxiLine::WRITTEN: ++n; break;
            case PxiLine::SKIPPED: break;
            case PxiLine::FAILED: result = false; break;
            }
            if (n > 0 && n % kTpiFlushCircuits == 0) (void)w.flush();  // the outcome is taken from ok() below
        }
        // After a failed line this is left out, so the count stays at the 0 put at the start.
        if (result) w.put("DISTRIBUTION", "Circuits", std::to_string(n));
        (void)w.flush();  // the outcome is taken from ok() below
    }
    // Asked before result is returned, so a write error takes precedence over a failed line.
    if (!w.ok()) {
        (void)app::NOTSAVED(app::OYPARENTWINDOW(), path);
        return std::nullopt;
    }
    return result;
}

// Starts from the links already set and replaces one entry, so the others stay plugged in.
void installPxiExchange() {
    CMDIALOGLINKS links = cmDialogLinks();
    links.PXIOUT = [](QWidget*, OXCM& engine, const std::string& itemOz, const Value& selected,
                      const classification::OYOB& item, double voltage, double rating) {
        std::vector<std::string> ozs;
        // A selection that is not an array leaves the list empty, and the export then writes no
        // circuits.
        if (selected.isArray())
            for (const auto& v : selected.array()) ozs.push_back(v.textOr());
        // Built anew for each export and kept alive until PXIOUT, which takes it by reference, has
        // returned.
        const symbols::OXVGTYPES types;
        return PXIOUT(engine, itemOz, ozs, item, voltage, rating, types);
    };
    setCmDialogLinks(std::move(links));
}

}  // namespace tamo::cables
