// Matching the power-calculation answer with the project and taking it over.
#include "cables/exchange/tpiin.h"

#include <algorithm>
#include <unordered_set>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "cables/exchange/cmexchangewalk.h"
#include "cables/exchange/tpi.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

// Every "1C" of the dimension made "3C".
std::string tpiThreeCore(std::string dim) {
    // The search goes on behind the pair just changed, so each place is visited once: "1C10+1C6"
    // becomes "3C10+3C6".
    for (auto at = dim.find("1C"); at != std::string::npos; at = dim.find("1C", at + 2)) dim[at] = '3';
    return dim;
}

void tpiEmptyAnswer(QWidget* owner, bool us) {
    const auto handle = app::handleOf(owner);
    const unsigned style = gui::MB_ICONERROR | gui::MB_TASKMODAL;
    if (us)
        app::MBOX(handle,
                  "The result file EDSA.PXI is empty. Please check the version of the EDSA PXI interface installed.",
                  "Error", style, true);
    else
        app::MBOX(handle, "Die Ergebnisdatei TAMOPOWER.TPI ist leer.", "Fehler", style);
}

}  // namespace

bool TPIREADANSWER(QWidget* owner, OXCM& engine, CMEXCHANGEDRAWINGS* drawings) {
    const bool us = app::isUsEdition();
    auto tpi = std::make_shared<TPI>();
    tpi->READFROMTPIFILE(fs::join(app::currentProjectDirectory(), us ? kTpiUsAnswerFile : kTpiAnswerFile).string());
    // Tested before the engine's lists are cleared, so an empty answer leaves the result of an
    // earlier read in place.
    if (tpi->_XOCIRCUITS->IHOWMANY() == 0) {
        tpiEmptyAnswer(owner, us);
        return false;
    }
    CMEXCHANGEDRAWINGS builtIn;
    CMEXCHANGEWALK walk(engine, drawings ? *drawings : builtIn);
    engine._XATPIDATA.clear();
    engine._XATPISTRKR.clear();
    // The answer cables point to their circuits without owning them. The engine keeps the model
    // here so that the circuits live as long as the rows that refer to them.
    engine._XOTPI = tpi;
    std::unordered_set<std::string> descriptions;
    std::unordered_set<std::string> taken;  // line number + cable number of the answered cables
    forEachDefinedLine(engine._XOOBS(), [&](const classification::OYOBPTR& item) {
        // The project's lines lead the matching, not the circuits of the file: a circuit whose OZ
        // fits no defined line gives no row.
        const auto circuit = tpi->_XOCIRCUITS->GETCIRCUITBYOZ(item->_XCOSOZ + item->_XCOZ);
        if (!circuit) return;
        bool noChain = false;
        const auto chain = walk.lineCables(*item, noChain, false);
        if (chain.empty()) return;
        // A circuit with both type and dimension answers for the whole line; otherwise each cable
        // is looked up by its number. This is decided before the US branch below overwrites the
        // two fields.
        const bool circuitLevel = !circuit->_XCTYPE.empty() && !circuit->_XCDIMENSION.empty();
        if (circuitLevel) circuit->_XCDESCR = item->_XCDESCR;
        // Circuits sharing a description get one row, which fits the review dialog, where the
        // cables are picked by description. The description therefore has to be final before this
        // test.
        if (descriptions.insert(circuit->_XCDESCR).second) engine._XATPISTRKR.push_back(circuit);
        if (us) {
            // The sizing program answers the wire size under "CableType".
            circuit->_XCDIMENSION = circuit->_XCTYPE;
            // Overwrites the wire size, so it has to come after the copy into the dimension.
            circuit->_XCTYPE = common::rtrimSpaces(chain.front()->_XCKABELART);  // without the field's padding
        }
        for (const auto& cable : chain) {
            const std::string key = cable->_XCLINENR + cable->_XCKNR;
            // A cable lying on several lines is answered once, by the first line that matches it.
            if (taken.count(key)) continue;
            TPICABLEPTR answer;
            if (circuitLevel) {
                answer = std::make_shared<TPICABLE>();
                answer->_XCNO = cable->_XCKNR;
                answer->_XOCIRCUIT = circuit.get();
                answer->_XCDESCR = cable->BUILDNAME();
                // A missing count is taken from the project's cable and kept on the circuit, so
                // the cables after it use the same count.
                if (us && circuit->_XSIPARALLEL == 0) circuit->_XSIPARALLEL = cable->_XSIANZAHL;
                answer->_XCTYPE = circuit->_XCTYPE;
                answer->_XCDIMENSION = circuit->_XCDIMENSION;
                // A three-core type with a single-core size gets its size adjusted, "1C10" to
                // "3C10". The circuit keeps its own text.
                if (us && common::upperAscii(answer->_XCTYPE).find("3C") != std::string::npos &&
                    common::upperAscii(answer->_XCDIMENSION).find("1C") != std::string::npos)
                    answer->_XCDIMENSION = tpiThreeCore(answer->_XCDIMENSION);
                answer->_XSIPARALLEL = std::max<std::int16_t>(circuit->_XSIPARALLEL, 1);
            } else {
                answer = circuit->_XOCABLES->GETCABLEBYNO(cable->_XCKNR);
                // Not entered in `taken`, so a later line can still answer this cable.
                if (!answer) continue;
                answer->_XOCIRCUIT = circuit.get();
            }
            answer->_XUCARGO = false;
            taken.insert(key);
            engine._XATPIDATA.emplace_back(cable, answer);
        }
    });
    return true;
}

void TPIMARKITEMS(OXCM& engine, const std::string& circuitOz, bool mark) {
    for (auto& [cable, answer] : engine._XATPIDATA)
        if (answer->_XOCIRCUIT && answer->_XOCIRCUIT->_XCOZ == circuitOz) answer->_XUCARGO = mark;
}

bool SAVETPIDATA(OXCM& engine) {
    bool written = true;
    auto* db = engine._XODB.get();
    for (auto& [cable, answer] : engine._XATPIDATA) {
        if (!answer->_XUCARGO) continue;
        // The cable object takes the values before the table is touched, and also when no table is
        // open.
        cable->_XCKABELART = answer->_XCTYPE;
        cable->_XCKABELDIM = answer->_XCDIMENSION;
        cable->_XSIANZAHL = answer->_XSIPARALLEL;
        if (!db) continue;
        const std::string key = cable->_XCSYSNR + cable->_XCLINENR + cable->_XCKNR;
        db->setOrder(2);
        // Records with the same key follow each other in this order, so the walk ends at the first
        // different key. The `continue` statements still reach skip().
        for (bool found = db->seek(key); found && !db->eof(); db->skip()) {
            if (db->getString("SYSNR") + db->getString("LINENR") + db->getString("KNR") != key) break;
            if (db->deleted()) continue;
            // A record whose lock the user gives up keeps its values.
            if (!db->LOCKREC(cable->BUILDNAME())) continue;
            // A type or dimension longer than its field is refused, never cut.
            const bool ok = db->PUTFITTING({{"KABEL_ART", Value(answer->_XCTYPE)},
                                            {"KABEL_DIM", Value(answer->_XCDIMENSION)},
                                            {"ANZAHL", Value(static_cast<double>(answer->_XSIPARALLEL))}}) &&
                            db->commit();
            // One failure is kept to the end, but the remaining records are still tried.
            written = ok && written;
        }
        db->unlock();
    }
    if (db) db->setOrder(1);
    // `written` can turn false only with an open table, so _XODB is not null here.
    if (!written) (void)app::NOTSAVED(app::OYPARENTWINDOW(), engine._XODB->path());
    return written;
}

}  // namespace tamo::cables
