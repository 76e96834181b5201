// Writing the board-and-circuit file for AMTECH ProDesign.
#include "cables/exchange/amtechout.h"

#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>

#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/ukphase.h"
#include "cables/exchange/cmexchangewalk.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/oxkabelstamm.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "symbols/oxvgtypes.h"

namespace tamo::cables {

using objects::OXI;

namespace {

// Every line of the file goes through here as key=value with CR LF, except the block headers and
// the empty lines between blocks.
void amtechKey(std::string& file, const char* key, const std::string& value) {
    file += key;
    file += '=';
    file += value;
    file += "\r\n";
}

std::string amtechText(const std::string& text) { return common::trimSpaces(text); }
std::string amtechWhole(std::int64_t n) { return std::to_string(n); }
std::string amtechDecimal(double v, int decimals) { return common::trimSpaces(num::str(v, 20, decimals)); }

// A property of the end object, trimmed; empty without an object.
std::string amtechProp(const OXCMSYMBOL& end, int id) {
    return end._XOOBJECT ? common::trimSpaces(end._XOOBJECT->GETPROPVALUE(id)) : std::string();
}
// The cast drops any fraction, so a parsed 12.7 becomes 12. Callers treat a result of 0 as "no
// value given".
std::int64_t amtechNumber(const std::string& text) { return static_cast<std::int64_t>(num::val(text)); }

bool amtechIsBoard(const OXCMSYMBOL& end) { return amtechNumber(amtechProp(end, OXI::KPROPUVTYPE)) == OXI::KUVTYPEUV; }

// The board record of a board symbol, added at its first use.
void amtechAddBoard(std::vector<AMTECHBOARD>& boards, const OXCMSYMBOL& end, std::int64_t id,
                    const classification::OYOBS* rooms) {
    // The id alone decides whether a board is already listed. The first symbol met with an id
    // supplies reference, phase, location and ways; a later symbol with the same id changes
    // nothing.
    for (const auto& b : boards)
        if (b._XIID == id) return;
    AMTECHBOARD b;
    b._XIID = id;
    b._XCREF = amtechProp(end, OXI::KPROPCMUV);
    b._XCPHASE = amtechProp(end, OXI::KPROPUVPHASE);
    b._XCLOCATION = end.GETOB3DESCR(rooms);
    b._XIWAYS = amtechNumber(amtechProp(end, OXI::KPROPUVWAYS));
    boards.push_back(std::move(b));
}

// TAKEN has added a circuit, SKIPPED had no cables and lets the export go on. FAILED and NOCHAIN
// both end the export; they differ in that only FAILED sets the engine's _XCSEEKLINE.
enum class AmtechLine { TAKEN, SKIPPED, FAILED, NOCHAIN };

// State shared by all lines of one export: boards and circuits grow from line to line and are
// written at the end. The other members are references, so the walk, voltages, types and cable
// types must outlive the run.
struct AmtechRun {
    CMEXCHANGEWALK& walk;
    const AMTECHVOLTAGES& voltages;
    const symbols::OXVGTYPES& types;
    OXKABELSTAMM& cableTypes;
    std::vector<AMTECHBOARD> boards;
    std::vector<AMTECHCIRCUIT> circuits;

    AmtechLine line(const classification::OYOB& item);
};

// Turns one line into a circuit: checks the start board, takes the phase and way from the line's
// description, adds up the cable lengths, then classifies the far ends and sums their loads. The
// circuit is appended only at the very end. A board may already have been added when a later check
// fails, which does no harm because the caller then writes nothing.
AmtechLine AmtechRun::line(const classification::OYOB& item) {
    OXCM& engine = walk.engine();
    bool noChain = false;
    const auto cables = walk.lineCables(item, noChain);
    if (noChain) return AmtechLine::NOCHAIN;
    if (cables.empty()) return AmtechLine::SKIPPED;
    const OXCMCABLE& first = *cables.front();
    // Names the line of the first cable as the one to look at, whichever cable or end caused the
    // failure.
    const auto fail = [&] {
        engine._XCSEEKLINE = first._XCLINENR;
        return AmtechLine::FAILED;
    };

    // The start board.
    app::UKPHASE phase;
    // Phase and way are not fields of the item; they are parsed out of its description text.
    phase.INITDATA(item._XCDESCR);
    const auto& start = first._XOSYMBOLFROM;
    // The first cable must start at a board, and the description must yield both a phase and a way
    // other than 0; otherwise the circuit could not be assigned to an outgoing way.
    if (!start || !amtechIsBoard(*start) || phase._XCPHASE == app::UKPHASE::KNONE() || amtechNumber(phase._XCWAY) == 0)
        return fail();
    const std::int64_t startId = amtechNumber(amtechProp(*start, OXI::KPROPUVID));
    if (startId == 0) return fail();
    amtechAddBoard(boards, *start, startId, engine._XOESOBS);

    // "No phase" has been refused above, so the last branch stands for whatever phase is left
    // after three-phase, KR and KY.
    AMTECHCIRCUIT c;
    if (phase._XCPHASE == app::UKPHASE::K3())
        c._XCPHASE = "3Phase";
    else if (phase._XCPHASE == app::UKPHASE::KR())
        c._XCPHASE = "L1";
    else if (phase._XCPHASE == app::UKPHASE::KY())
        c._XCPHASE = "L2";
    else
        c._XCPHASE = "L3";
    c._XIWAY = amtechNumber(phase._XCWAY);
    c._XCREF = item._XCDESCR;
    c._XIID = amtechNumber(item._XCOZ);
    c._XIIDFROM = startId;
    // The parallel count and the cable type come from the first cable alone, while the length
    // below is summed over the whole chain. An unknown cable type leaves Type at 0.
    c._XIPARALLEL = first._XSIANZAHL;
    if (const auto type = cableTypes.SEEKKABELARTLITERAL(first._XCKABELART, false))
        c._XITYPE = amtechNumber(common::trimSpaces(type->_XCMATCHCODE));

    // The far ends of the chain, each once.
    std::vector<const OXCMSYMBOL*> ends;
    // Ends are told apart by object name. In a chain A to B, B to C, the symbol B is met twice, as
    // target and as source, but goes into the list once, so its load is not counted double. The
    // pointers stay valid because the cables own the symbols and live until the method returns.
    std::unordered_set<std::string> seen;
    const auto collect = [&](const OXCMCABLE& cable, bool from) {
        const std::string name = CMEXCHANGEWALK::objectName(cable, from);
        if (seen.insert(name).second) ends.push_back((from ? cable._XOSYMBOLFROM : cable._XOSYMBOLTO).get());
    };
    // Two cables of 12.5 and 7.5 give a circuit length of 20. The source of the first cable is not
    // collected, since it is the start board and no far end.
    for (const auto& cable : cables) {
        c._XFLENGTH += cable->_XFLENGTH;
        if (cable.get() != &first) {
            if (!cable->_XOSYMBOLFROM) return fail();
            collect(*cable, true);
        }
        if (!cable->_XOSYMBOLTO) return fail();
        collect(*cable, false);
    }

    // The governing class is the one with the lowest _XSIPRIO among the consumers: with priorities
    // 3, 1 and 1 the second consumer's class is kept. Boards add to the load but never set the
    // class.
    double load = 0.0;
    symbols::OXVGTYPEPTR governing;
    for (const OXCMSYMBOL* end : ends) {
        // A drawing transition only passes the line on.
        if (!amtechProp(*end, OXI::KPROPCMLINK).empty()) continue;
        if (amtechIsBoard(*end)) {
            const std::int64_t id = amtechNumber(amtechProp(*end, OXI::KPROPUVID));
            // A line may feed a single board and nothing else. _XIIDTO is still 0 only while no
            // end has counted, so a second board fails here, and so does a board after a consumer,
            // which has left -1.
            if (c._XIIDTO != 0 || id == 0) return fail();
            amtechAddBoard(boards, *end, id, engine._XOESOBS);
            c._XIIDTO = id;
        } else {
            // The reverse order: a consumer found after a board. Several consumers pass, because
            // each just sets -1 again.
            if (c._XIIDTO >= 1) return fail();
            c._XIIDTO = -1;
            // The device type stored at the symbol comes first; only when it is 0 or empty is the
            // class worked out by the walk.
            int cls = static_cast<int>(amtechNumber(amtechProp(*end, OXI::KPROPINDDEVICETYPE)));
            if (cls == 0) cls = CMEXCHANGEWALK::consumerClass(*end);
            // On equal priority the earlier class stays.
            if (const auto t = types.GETTYPEBYID(cls); t && (!governing || t->_XSIPRIO < governing->_XSIPRIO))
                governing = t;
        }
        load += walk.load(*end);
    }
    // Without a governing class, as on a line that feeds a board, LoadType keeps its 0.
    c._XFLOADRATING = amtechLoadRating(load, phase.IS1P(), voltages);
    if (governing) c._XILOADTYPE = governing->_XICALCCODE;
    circuits.push_back(std::move(c));
    return AmtechLine::TAKEN;
}

// All three values end up as divisors in amtechLoadRating. The test also refuses NaN, since every
// comparison with it is false.
bool amtechVoltagesUsable(const AMTECHVOLTAGES& v) { return v.voltage1P > 0.0 && v.voltage3P > 0.0 && v.cosPhi > 0.0; }

}  // namespace

bool AMTECHBOARD::WRITE2FILE(std::string& file) const {
    file += "[BOARD]\r\n";
    amtechKey(file, "Id", amtechWhole(_XIID));
    amtechKey(file, "Ref", amtechText(_XCREF));
    amtechKey(file, "Ways", amtechWhole(_XIWAYS));
    amtechKey(file, "Phase", amtechText(_XCPHASE));
    amtechKey(file, "Location", amtechText(_XCLOCATION));
    return true;
}

// LoadRef is written as a key with nothing after the equals sign. Length and Size carry one
// decimal, LoadRating two.
bool AMTECHCIRCUIT::WRITE2FILE(std::string& file) const {
    file += "[CIRCUIT]\r\n";
    amtechKey(file, "Id", amtechWhole(_XIID));
    amtechKey(file, "Ref", amtechText(_XCREF));
    amtechKey(file, "IdFrom", amtechWhole(_XIIDFROM));
    amtechKey(file, "IdTo", amtechWhole(_XIIDTO));
    amtechKey(file, "Way", amtechWhole(_XIWAY));
    amtechKey(file, "Phase", amtechText(_XCPHASE));
    amtechKey(file, "Type", amtechWhole(_XITYPE));
    amtechKey(file, "Parallel", amtechWhole(_XIPARALLEL));
    amtechKey(file, "Length", amtechDecimal(_XFLENGTH, 1));
    amtechKey(file, "Size", amtechDecimal(_XFSIZE, 1));
    amtechKey(file, "LoadRef", "");
    amtechKey(file, "LoadType", amtechWhole(_XILOADTYPE));
    amtechKey(file, "LoadRating", amtechDecimal(_XFLOADRATING, 2));
    return true;
}

// The caller must have checked the voltages, as nothing here guards against 0. With the default
// values a single-phase load of 2300 gives 2300 / 230 = 10, and a three-phase load of 10000 gives
// 10000 / (1.732 x 400 x 0.85), about 16.98. The power factor has no part in the single-phase
// case.
double amtechLoadRating(double load, bool singlePhase, const AMTECHVOLTAGES& v) {
    if (singlePhase) return load / v.voltage1P;
    return load / (std::sqrt(3.0) * v.voltage3P * v.cosPhi);
}

CmAnswer AMTECHOUT(QWidget* owner, OXCM& engine, const std::vector<std::string>& selected,
                   const AMTECHVOLTAGES& voltages, const symbols::OXVGTYPES& types, OXKABELSTAMM& cableTypes,
                   CMEXCHANGEDRAWINGS* drawings) {
    const app::WindowHandle handle = owner ? app::handleOf(owner) : app::OYPARENTWINDOW();
    if (!amtechVoltagesUsable(voltages)) {
        app::MBOX(handle,
                  "Ungültige Spannung oder Leistungsfaktor in den Projektvorgaben (1PVoltage, 3PVoltage, 3PCosPhi).",
                  "Fehler", gui::MB_ICONERROR);
        return std::nullopt;
    }
    // Both sides of the comparison are trimmed, so padded OZs still match. The set only answers
    // whether a line is wanted; the order of the circuits follows the structure, and a doubly
    // selected OZ is exported once.
    std::unordered_set<std::string> marked;
    for (const auto& oz : selected) marked.insert(common::trimSpaces(oz));
    CMEXCHANGEDRAWINGS builtIn;
    std::string text;
    {
        // The walk lives only inside this block, so it has ended before the save dialog opens.
        // builtIn is declared outside because the walk may refer to it until then.
        CMEXCHANGEWALK walk(engine, drawings ? *drawings : builtIn);
        AmtechRun run{walk, voltages, types, cableTypes, {}, {}};
        const auto& obs = engine._XOOBS();
        // Items count from 1. Without a structure the loop does not run and the text stays empty.
        for (int i = 1; obs && i <= obs->IHOWMANY(); ++i) {
            const auto item = obs->GETOBBYINDEX(i);
            if (!item || !marked.count(common::trimSpaces(item->_XCOZ)) || !classification::OBISLINE(item.get()))
                continue;
            const AmtechLine outcome = run.line(*item);
            // The walk puts the drawings back on leaving.
            if (outcome == AmtechLine::FAILED || outcome == AmtechLine::NOCHAIN) return false;
        }
        // Boards are complete only after the last line has been processed, so they are gathered
        // first and written ahead of the circuits that refer to their ids.
        for (const auto& b : run.boards) {
            (void)b.WRITE2FILE(text);  // appends to the text, always TRUE
            text += "\r\n";
        }
        for (const auto& c : run.circuits) {
            (void)c.WRITE2FILE(text);  // appends to the text, always TRUE
            text += "\r\n";
        }
    }

    app::OXMFCCUSTOMIZEDOPENDIALOG dlg(handle, kAmtechFile);
    dlg.DLGTYPE(0);
    dlg.CAPTION("Export to AMTECH ProDesign");
    dlg.FILTER("*.TQX|*.TQX|");
    dlg.SETSTYLE(app::kOfnPathMustExist | app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnCreatePrompt |
                 app::kOfnOverwritePrompt);
    dlg.INITIALDIRECTORY(app::currentProjectDirectory());
    // Cancelling counts as success, so the caller does not take it for a line that failed its
    // checks.
    if (!dlg.SHOW() || dlg.FILENAME().empty()) return true;
    const std::string file = dlg.FILENAME();
    // The text is built in UTF-8 and converted to code page 1252 only here.
    if (!fs::writeFileAtomic(file, cp::fromUtf8(text, cp::CodePage::CP1252))) {
        (void)app::FILENOTCREATED(handle, file);
        return std::nullopt;
    }
    return true;
}

// Starts from the current links and replaces just one of them, so the other dialogs already
// installed stay in place.
void installAmtechExchange(std::function<AMTECHVOLTAGES()> voltages) {
    CMDIALOGLINKS links = cmDialogLinks();
    // The voltages are read at each export, not at installation, so changed project defaults take
    // effect. Without a reader the defaults of AMTECHVOLTAGES apply: 230, 400 and 0.85.
    links.AMTECHOUT = [voltages = std::move(voltages)](QWidget* owner, OXCM& engine, const Value& selected) {
        std::vector<std::string> ozs;
        if (selected.isArray())
            for (const auto& v : selected.array()) ozs.push_back(v.textOr());
        const symbols::OXVGTYPES types;
        OXKABELSTAMM cableTypes;
        cableTypes.INIT();
        return AMTECHOUT(owner, engine, ozs, voltages ? voltages() : AMTECHVOLTAGES{}, types, cableTypes);
    };
    setCmDialogLinks(std::move(links));
}

}  // namespace tamo::cables
