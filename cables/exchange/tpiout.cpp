// Writing the power-calculation request.
#include "cables/exchange/tpiout.h"

#include <unordered_set>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "cables/exchange/cmexchangewalk.h"
#include "cables/exchange/tpi.h"
#include "cables/exchange/tpiindialog.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"

namespace tamo::cables {

namespace {

// Loads in kilowatts with exactly two decimals.
std::string tpiLoadText(double kw) { return common::trimSpaces(num::str(kw, 30, 2)); }

// Lengths in the plain number-to-text form, without fixed decimals.
std::string tpiLengthText(double metres) { return app::OYINIFILE::numberText(metres); }

// The writer's keys with their failures counted once.
class TpiRequestWriter {
public:
    // Keeps only a reference, so the key writer must outlive this object; TPILINEOUT declares it
    // first for that reason.
    explicit TpiRequestWriter(TPIKEYWRITER& keys) : keys_(keys) {}
    void put(const std::string& section, const std::string& key, const std::string& value) {
        keys_.put(section, key, value);
    }
    void flush() { (void)keys_.flush(); }  // the outcome is taken from ok() at the end
    bool ok() const { return keys_.ok(); }

private:
    TPIKEYWRITER& keys_;
};

// An end without a drawing object gives an empty text, the same as a blank property, so the
// callers need just one test for "not set".
std::string tpiProp(const OXCMSYMBOL& end, int id) {
    return end._XOOBJECT ? common::trimSpaces(end._XOOBJECT->GETPROPVALUE(id)) : std::string();
}

// WRITTEN uses up a circuit number and SKIPPED leaves it for the next line; NOCHAIN and OPENEND
// both end the whole request with FALSE.
enum class TpiLine { WRITTEN, SKIPPED, NOCHAIN, OPENEND };

// Writes one line as section "Circuit_n". Nothing is put before the NOCHAIN and SKIPPED returns,
// so the caller can give the same n to the next line; OPENEND comes later and leaves a partly
// written section behind.
TpiLine tpiWriteLine(CMEXCHANGEWALK& walk, const classification::OYOBS& obs, const classification::OZMASKE& mask,
                     const classification::OYOB& line, int n, TpiRequestWriter& w) {
    OXCM& engine = walk.engine();
    bool noChain = false;
    const auto cables = walk.lineCables(line, noChain);
    // Tested before the empty list, so that a broken chain that yields no cables is not taken for
    // a line without cables.
    if (noChain) return TpiLine::NOCHAIN;
    if (cables.empty()) return TpiLine::SKIPPED;

    const std::string& oz = line._XCOZ;
    const std::string& sys = line._XCOSOZ;
    const int levels = mask.THISTITELSTUFIG(oz);
    // The levels between the first and the last count as busbar levels: 4 levels give 2 with the
    // pairs SS1 and SS2, 3 give 1, and 2 give 0 without a pair. With 5 levels SS_LEVEL is 3, but
    // still only two pairs follow.
    const int ssLevel = levels - 2;
    // Looks up the item that the first `level` parts of the OZ name. It may be missing, hence the
    // tests before its description or shortcut is read.
    const auto item = [&](int level) { return obs.SEEKOB(mask.GETTITELOZPARTS(oz, 1, level)); };
    const auto distribution = item(1);
    const std::string s = "Circuit_" + std::to_string(n);
    w.put(s, "OZ", sys + oz);
    w.put(s, "Descr", line._XCDESCR);
    // Only the line's own part of the OZ, turned into a whole number, so a part "007" is written
    // as 7.
    w.put(s, "No",
          std::to_string(
              static_cast<long long>(num::val(mask.GETTITELOZPARTS(oz, line.levelNumber(), line.levelNumber())))));
    w.put(s, "Distribution_OZ", sys + mask.GETTITELOZPARTS(oz, 1, 1));
    w.put(s, "Distribution_Descr", distribution ? distribution->_XCDESCR : std::string());
    w.put(s, "SS_LEVEL", std::to_string(ssLevel));
    // A line deeper than four levels keeps its level count; its busbar pairs
    // name the level-2 and level-3 items as for two busbar levels.
    for (int b = 1; b <= 2 && b <= ssLevel; ++b) {
        const auto bar = item(b + 1);
        const std::string key = "SS" + std::to_string(b);
        w.put(s, key + "_OZ", sys + mask.GETTITELOZPARTS(oz, 1, b + 1));
        w.put(s, key + "_Descr", bar ? bar->_XCSHORTCUT : std::string());
    }
    w.put(s, "Cables", std::to_string(cables.size()));
    // Length and Load start at 0 and are put again once the totals are known; an open end leaves
    // them at 0.
    w.put(s, "Length", "0");
    w.put(s, "Load", "0");

    double length = 0.0;
    std::vector<OXCMSYMBOL*> ends;
    std::vector<std::string> names;
    // Neighbouring cables share an end, so each object name is taken once: cables A-B and B-C give
    // the objects A, B and C, and the load of B enters the total once.
    std::unordered_set<std::string> seen;
    int k = 0;
    for (const auto& c : cables) {
        const std::string key = "Cable_" + std::to_string(++k);
        w.put(s, key + "_No", c->_XCKNR);
        w.put(s, key + "_Descr", c->BUILDNAME());
        w.put(s, key + "_Type", c->_XCKABELART);
        w.put(s, key + "_Dimension", c->_XCKABELDIM);
        w.put(s, key + "_Parallel", std::to_string(c->_XSIANZAHL));
        w.put(s, key + "_Length", tpiLengthText(c->_XFLENGTH));
        // The length counts once per cable, whatever its parallel number: 10 m laid three times
        // adds 10.
        length += c->_XFLENGTH;
        for (const bool from : {true, false}) {
            const auto& end = from ? c->_XOSYMBOLFROM : c->_XOSYMBOLTO;
            if (!end) {
                // Tells the caller which line has the open end; it must be set before the return,
                // as the result itself carries no line.
                engine._XCSEEKLINE = c->_XCLINENR;
                return TpiLine::OPENEND;
            }
            const std::string name = CMEXCHANGEWALK::objectName(*c, from);
            w.put(s, key + (from ? "_From" : "_To"), name);
            if (seen.insert(name).second) {
                names.push_back(name);
                // The plain pointers stay usable because `cables` holds the symbols until the
                // function returns. `names` and `ends` grow together, so one index serves both.
                ends.push_back(end.get());
            }
        }
    }
    double load = 0.0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const OXCMSYMBOL& end = *ends[i];
        // A load of 1500 becomes 1.50 in the file. The total adds the unrounded values, so it can
        // differ from the sum of the printed ones: two ends of 4 each print 0.00, their total
        // 0.01.
        const double kw = walk.load(end) / 1000.0;
        load += kw;
        const std::string key = "Object_" + names[i];
        const std::string board = tpiProp(end, objects::OXI::KPROPCMUV);
        const std::string type = std::to_string(CMEXCHANGEWALK::consumerClass(end));
        w.put(s, key + "_Location", end.GETOB3DESCR(engine._XOESOBS));
        w.put(s, key + "_Load", tpiLoadText(kw));
        w.put(s, key + "_Type", type);
        w.put(s, key + "_Distribution", board.empty() ? "0" : "1");
        // The board's name is written only with "_Distribution" at 1; a reader must expect the key
        // to be missing otherwise.
        if (!board.empty()) w.put(s, key + "_UVName", board);
        w.put(s, key + "_RoutingObject", tpiProp(end, objects::OXI::KPROPCMLINK).empty() ? "0" : "1");
        w.put(s, key + "_VGType", type);
    }
    w.put(s, "Load", tpiLoadText(load));
    w.put(s, "Length", tpiLengthText(length));
    return TpiLine::WRITTEN;
}

}  // namespace

// Puts "HowMany" as 0 first and replaces it only after the last line went through, so a request
// that broke off announces no circuits. While `result` is empty the walk goes on; FALSE stops it.
CmAnswer TPILINEOUT(OXCM& engine, const std::string& rootOz, const std::vector<std::string>& leftOut,
                    CMEXCHANGEDRAWINGS* drawings) {
    const std::string path = fs::join(app::currentProjectDirectory(), kTpiRequestFile).string();
    // When the old request cannot be removed, the run ends here before any key is written.
    if (!removeTpiFile(path)) {
        (void)app::NOTSAVED(app::OYPARENTWINDOW(), path);
        return std::nullopt;
    }
    TPIKEYWRITER keys(path);
    TpiRequestWriter w(keys);
    CMEXCHANGEDRAWINGS builtIn;
    std::optional<bool> result;
    {
        // The walk refers to the drawings given or to `builtIn`, which is declared outside the
        // block so that it outlives the walk.
        CMEXCHANGEWALK walk(engine, drawings ? *drawings : builtIn);
        w.put("General", "Version", "2.0");
        w.put("Circuits", "HowMany", "0");
        int n = 0;
        const auto& obs = engine._XOOBS();
        // Without a structure, system or mask the loop does not run, and the request is completed
        // with no circuits.
        const classification::OZMASKE* mask = obs && obs->_XOOSYSTEM ? obs->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
        const std::unordered_set<std::string> skipped(leftOut.begin(), leftOut.end());
        for (int i = 1; mask && i <= obs->IHOWMANY() && !result; ++i) {
            const auto item = obs->GETOBBYINDEX(i);
            // The OZ is compared as text from its start; an empty `rootOz` therefore lets every
            // line through.
            if (!item || skipped.count(item->_XCOZ) || !classification::OBISLINE(item.get()) ||
                item->_XCOZ.compare(0, rootOz.size(), rootOz) != 0)
                continue;
            // n counts the circuits written so far, so n + 1 is the next free number and the
            // sections stay without gaps when lines are skipped.
            switch (tpiWriteLine(walk, *obs, *mask, *item, n + 1, w)) {
            case TpiLine::WRITTEN: ++n; break;
            case TpiLine::SKIPPED: break;
            case TpiLine::NOCHAIN:
            case TpiLine::OPENEND: result = false; break;
            }
            // Circuits reach the file in batches; a broken one up to its failure.
            if (result || (n > 0 && n % kTpiFlushCircuits == 0))
                (void)w.flush();  // the outcome is taken from ok() below
        }
        // Still empty means that no line failed; only then does the real count go in, after the
        // last circuit.
        if (!result) {
            w.put("Circuits", "HowMany", std::to_string(n));
            result = true;
        }
        (void)w.flush();  // the outcome is taken from ok() below
    }
    // A failed write outranks the result of the walk: even a FALSE for a broken chain becomes no
    // answer, after the message.
    if (!w.ok()) {
        (void)app::NOTSAVED(app::OYPARENTWINDOW(), path);
        return std::nullopt;
    }
    return result;
}

void installTpiExchange() {
    // Works on a copy of the links in place and changes just two of them, so that those set by
    // other installers are kept.
    CMDIALOGLINKS links = cmDialogLinks();
    links.TPILINEOUT = [](QWidget*, OXCM& engine, const std::string& rootOz, const std::vector<std::string>& leftOut) {
        return TPILINEOUT(engine, rootOz, leftOut);
    };
    links.TPILINEIN = [](QWidget* owner, OXCM& engine) { return TPILINEIN(owner, engine); };
    setCmDialogLinks(std::move(links));
}

}  // namespace tamo::cables
