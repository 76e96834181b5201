/*
 * Carries changes reported by the CAD side into the drawing database and the cable records. OXNTFY
 * handles changed, deleted, updated and new objects; OXSWAPSYM replaces symbols and sends the
 * replacements back. Both read their objects from the exchange data, save them through the current
 * document and use RoutineCables to correct the handles in the cables. That helper opens the cable
 * engine on first use and keeps its record locks until release(), which therefore follows each
 * group of changes.
 */
#include "cables/cableroutines.h"

#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "cables/oxcm.h"
#include "cables/oxtrans.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/projectsync.h"
#include "common/strings.h"
#include "drawings/customer/dwgcadfiles.h"
#include "drawings/drawinglinks.h"
#include "drawings/oxdwgs.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"

#include <cmath>
#include "common/numtext.h"

namespace tamo::cables {

using cadlink::cadDocManager;
using objects::OXI;
using objects::OXIDATAIPC;
using objects::OXIDOC;
using objects::OXIOBJECT;

namespace {

// Pads by characters, not bytes, because an umlaut takes two bytes in UTF-8 and would make the key
// too short. Longer text is returned uncut.
std::string padRight(const std::string& s, std::size_t n) {
    std::string r = s;
    const std::size_t len = cp::utf8Length(r);
    if (len < n) r.append(n - len, ' ');
    return r;
}

// The drawing name as the 8 characters of the table's DWG field hold it.
std::string dwgField(const std::string& dwg) { return cp::utf8Left(dwg, 8); }

// The project's cable engine, opened for table access only when a routine
// first needs it and destroyed with the routine.
class RoutineCables {
public:
    // An engine that failed to open is kept, so later calls return false without trying again.
    bool open() {
        if (engine_) return engine_->_XSIRC != -1;
        engine_ = OXCM::INIT({}, nullptr, nullptr, nullptr, nullptr, nullptr, true);
        return engine_->_XSIRC != -1;
    }
    ~RoutineCables() {
        if (engine_) engine_->DESTROY();
    }
    // Every record (or the first only) whose drawing and handle field match
    // gets the new handle; the locks stay until release().
    void replaceHandle(int order, const char* field, const std::string& dwg, const std::string& oldHandle,
                       const std::string& newHandle, bool firstOnly) {
        if (!open()) return;
        auto& db = *engine_->_XODB;
        db.setOrder(order);
        const std::string d = dwgField(dwg);
        // The key joins both fields at full width: "OG01" gets four blanks and the handle "2A"
        // eighteen, so that a short handle does not match the start of a longer one.
        const std::string key = padRight(d, 8) + padRight(oldHandle, 20);
        // The record numbers are collected before anything is written. Changing the handle moves a
        // record within the order being walked, and the walk would then lose its place.
        std::vector<std::uint32_t> recs;
        if (db.seek(key)) {
            for (; !db.eof(); db.skip()) {
                // Equal keys lie next to each other in this order, so the first record that
                // differs ends the search.
                if (common::trimSpaces(db.getString("DWG")) != common::trimSpaces(d) ||
                    common::trimSpaces(db.getString(field)) != oldHandle)
                    break;
                recs.push_back(db.recNo());
                if (firstOnly) break;
            }
        }
        for (auto r : recs) {
            db.goTo(r);
            if (!db.LOCKREC()) continue;
            if (!db.putString(field, newHandle) || !db.commit())
                app::NOTSAVED(app::OYPARENTWINDOW(),
                              db.path() + ": " + common::trimSpaces(db.getString("LINENR")) + db.getString("KNR"));
        }
        // Back to order 1, so that later work on the table does not run in a handle order.
        db.setOrder(1);
    }
    // Inserts the new route handle after the original in TR of every cable of the drawing.
    void DUPTR(const std::string& dwg, const std::string& oldHandle, const std::string& newHandle) {
        if (open()) engine_->DUPTR(dwgField(dwg), oldHandle, newHandle);
    }
    void release() {
        if (engine_ && engine_->_XODB) engine_->_XODB->unlock();
    }

private:
    std::shared_ptr<OXCM> engine_;
};

std::string prop(const OXIOBJECT& o, int id) { return o.GETPROPVALUE(id); }

}  // namespace

bool CableProjectData::reorganiseDrawingList() { return drawings::reorganiseDrawingList(); }
// The ZUV edition keeps the customer drawing manager's form of the file.
bool CableProjectData::writeCadDrawingFile(bool zuv) {
    return zuv ? drawings::OXUPDATEPLANLISOLD() : drawings::writeCadDrawingFile();
}

bool CableProjectData::cableEngineOpens() {
    OXIDOC* doc = cadDocManager().current();
    if (!doc) return false;
    drawings::OXDWGS installation;
    // A drawing missing from the "IN" list gives false before the engine is opened.
    if (!installation.READFROMDB({"IN"}) || !installation.SEEKDWG(doc->_XCDBNAME)) return false;
    auto engine = OXCM::INIT();
    const bool ok = engine->_XSIRC != -1;
    engine->DESTROY();
    return ok;
}

// --- object notifications ---------------------------------------------------------------------

bool OXNTFY() {
    OXIDOC* doc = cadDocManager().current();
    if (!doc) return false;
    const std::string dwg = doc->_XCLOGICALNAME;
    OXIDATAIPC list;
    list.GETDATA();
    RoutineCables cables;
    bool stored = true;
    for (const auto& obj : list._XAOBJECTS) {
        const std::string code = prop(*obj, OXI::KPROPNTFYREASON);
        const bool route = obj->_XCTYPE == OXI::KOBJECTTYPETR;
        if (code == OXI::KNTFYHANDLECHANGED) {
            const std::string previous = prop(*obj, OXI::KPROPNTFYDATA1);
            // The object already carries its new handle, so the stored record has to be looked up
            // under the previous one. If the drawing does not know that handle, the notification
            // is passed over.
            OXIOBJECT probe;
            probe.SETUPOBJECT(obj->_XCTYPE);
            probe.SETPROPVALUE(OXI::KPROPCADHANDLE, previous);
            if (!doc->SEEKOBJECT(probe)) continue;
            // The notification data is removed before saving, so that it does not end up in the
            // stored object.
            obj->DELPROP(OXI::KPROPNTFYREASON);
            obj->DELPROP(OXI::KPROPNTFYDATA1);
            // The save stands before "&& stored" on purpose: the other way round, one failure
            // would skip the saves of all later objects. The user gets a single message at the
            // end.
            stored = doc->SAVEOBJECT(*obj, false, true) && stored;
            if (route) {
                const std::string handle = prop(*obj, OXI::KPROPCADHANDLE);
                cables.replaceHandle(3, "HFROM", dwg, previous, handle, true);
                cables.replaceHandle(4, "HTO", dwg, previous, handle, true);
                cables.release();
            }
        } else if (code == OXI::KNTFYDELETE) {
            if (doc->SEEKOBJECT(*obj)) {
                cadDocManager().RESETROUTINGOBJECT();
                // Deletes the record the table stands on, so it relies on the successful
                // SEEKOBJECT just before.
                doc->_XODB->DELETEWITHLOCK();
                doc->_XODB->unlock();
            }
        } else if (code == OXI::KNTFYUPDATE || code == OXI::KNTFYAPPEND) {
            const std::string handle = prop(*obj, OXI::KPROPCADHANDLE);
            if (code == OXI::KNTFYUPDATE && route) {
                // An original handle that differs from the object's own marks a copy. It counts as
                // new only while it is not yet stored, so this test has to run before the save
                // below.
                const std::string original = prop(*obj, OXI::KPROPCADORIGINALHANDLE);
                // A copy of a route made in the drawing runs where its original runs.
                if (handle != original && !doc->SEEKOBJECT(*obj)) {
                    cables.DUPTR(dwg, original, handle);
                    cables.release();
                }
            }
            // From now on the object is its own original, so its next update is not taken for a
            // fresh copy.
            obj->SETPROPVALUE(OXI::KPROPCADORIGINALHANDLE, handle);
            obj->DELPROP(OXI::KPROPNTFYREASON);
            stored = doc->SAVEOBJECTFAST(*obj) && stored;
        }
    }
    if (!stored) return app::NOTSAVED(app::OYPARENTWINDOW(), objects::drawingDatabaseName());
    return true;
}

// The objects arrive in pairs, the old symbol followed by its replacement; a last one without a
// partner is ignored. Without an open document nothing is saved, but the replacements are still
// sent back.
bool OXSWAPSYM() {
    OXIDOC* doc = cadDocManager().current();
    const std::string dwg = doc ? doc->_XCLOGICALNAME : std::string();
    OXIDATAIPC in, out;
    in.GETDATA(false, true);
    RoutineCables cables;
    for (int i = 0; i + 1 < in.IHOWMANY(); i += 2) {
        const auto& oldObj = in._XAOBJECTS[static_cast<std::size_t>(i)];
        const auto& newObj = in._XAOBJECTS[static_cast<std::size_t>(i) + 1];
        // The application's data of the old symbol goes over to its replacement.
        for (const auto& p : oldObj->_XAPROPS) {
            const int id = static_cast<int>(std::lround(num::leadingNumber(p->_XCTAG)));
            // Tags without a positive number are passed over. So are the base properties, the
            // symbol number and the original handle, which belong to the new symbol itself.
            if (id <= 0 || OXIOBJECT::ISBASEPROP(id) || id == OXI::KPROPSYMOZ || id == OXI::KPROPCADORIGINALHANDLE)
                continue;
            newObj->SETPROPVALUE(p->_XCTAG, p->_XCVALUE);
        }
        out.ADDOBJECT(newObj);
        const std::string oldHandle = prop(*oldObj, OXI::KPROPCADHANDLE),
                          newHandle = prop(*newObj, OXI::KPROPCADHANDLE);
        // All matching records are changed here, since several cables can start or end at the same
        // symbol.
        cables.replaceHandle(3, "HFROM", dwg, oldHandle, newHandle, false);
        cables.replaceHandle(4, "HTO", dwg, oldHandle, newHandle, false);
        cables.release();
    }
    bool stored = true;
    if (doc)
        for (const auto& o : out._XAOBJECTS) stored = doc->SAVEOBJECT(*o) && stored;
    if (!stored) {
        app::NOTSAVED(app::OYPARENTWINDOW(), objects::drawingDatabaseName());
        // Failing either way: the CAD side is told to drop the swap.
        (void)app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
        return false;
    }
    // The CAD side reads the replacements only after JOB.
    const bool sent = out.PUTDATA();
    // The CAD side gets a status in either case; the result is true only if both the data and the
    // status were written.
    return app::OXCDPUTPARAMETERS(sent ? app::kStatusJob : app::kStatusCancel, {}) && sent;
}

void installCableRoutines() {
    using cadlink::registerRoutine;
    using cadlink::TAMOCADCOM;
    // Static because cadlink is given just a pointer, which has to stay valid after this function
    // returns.
    static CableProjectData projectData;
    cadlink::setCadProjectData(&projectData);
    registerRoutine("OXNTFY", [](TAMOCADCOM&) { OXNTFY(); });
    registerRoutine("OXSWAPSYM", [](TAMOCADCOM&) { OXSWAPSYM(); });
    installHandleTranslation();
}

}  // namespace tamo::cables
