/*
 * Implements the routines that the CAD side starts by name. Most read the CAD side's object list
 * with GETDATA, change or store it, write it back through sendObjects and then report a status
 * through answerCad. sendObjects already sends the refusal when it fails, so the && after it
 * prevents a second answer. The registered wrappers drop the bool results, which means the CAD
 * side learns the outcome only from what was written for it.
 */
#include "objects/objectroutines.h"

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/settingslinks.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/projectsync.h"
#include "common/strings.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/messagebox.h"

#include <cmath>

namespace tamo::objects {

using cadlink::cadDocManager;
using cadlink::cadLockManager;
using cadlink::cadProjectData;
using cadlink::cadShell;
using cadlink::cadSymbolLibrary;
using cadlink::CadSymbolLibrary;
using cadlink::cadTakeOver;
using cadlink::CadTakeOver;

namespace {

std::string T(const std::string& text) { return app::settingsLinks().translate(text); }

void infoBox(const std::string& text) {
    gui::messageBox(nullptr, text, "Info", gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
}

void errorBox(const std::string& text) {
    gui::messageBox(nullptr, text, T("Fehler"), gui::MB_ICONERROR | gui::MB_TASKMODAL);
}

std::string prop(const OXIOBJECT& o, int id) { return o.GETPROPVALUE(id); }

// The answer to the CAD side; a failed write is named in an error box.
bool answerCad(const std::string& status, const std::vector<std::string>& parameters = {}) {
    if (app::OXCDPUTPARAMETERS(status, parameters)) return true;
    return app::NOTSAVED(app::OYPARENTWINDOW(), app::exchangeFilePath());
}

// A refusal to the CAD side: the routine answers FALSE whether or not it arrives.
void refuse() { (void)answerCad(app::kStatusCancel); }

// The objects for the CAD side; a failed write is named in an error box and
// answered CANCEL.
bool sendObjects(OXIDATAIPC& list) {
    if (list.PUTDATA()) return true;
    app::NOTSAVED(app::OYPARENTWINDOW(), cadObjectFileName());
    refuse();
    return false;
}

}  // namespace

// --- object lists -----------------------------------------------------------------------------

bool OXOBJECTFILTER(const std::string& application) {
    std::string appName = application;
    // An empty argument means the application code comes from the first parameter of the exchange
    // file; without one the name stays empty and the filter still runs.
    if (appName.empty()) {
        std::string status;
        std::vector<std::string> params;
        app::OXCDGETPARAMETERS(status, params);
        if (!params.empty()) appName = params.front();
    }
    CadSymbolLibrary& sl = cadSymbolLibrary();
    if (!sl.usable()) {
        refuse();
        return false;
    }
    OXIDATAIPC list;
    list.GETDATA();
    // Runs backwards because erase moves the later entries down: removing entry 2 of 5 shifts 3
    // and 4, which are already checked.
    for (int i = list.IHOWMANY() - 1; i >= 0; --i) {
        const auto& o = list._XAOBJECTS[static_cast<std::size_t>(i)];
        // Only symbols and external objects are filtered; objects of other types stay in the list.
        if (o->_XCTYPE != OXI::KOBJECTTYPESYM && o->_XCTYPE != OXI::KOBJECTTYPEEXTOBJ) continue;
        const auto defined = sl.groupAppDefined(prop(*o, OXI::KPROPSYMOZ), appName);
        // A group for which the library gives no answer is treated like one without the
        // application, and its object is dropped.
        if (!defined || !*defined) list._XAOBJECTS.erase(list._XAOBJECTS.begin() + i);
    }
    // The status goes out last, so the CAD side is told to go on only once the object list is
    // written.
    return sendObjects(list) && answerCad(app::kStatusJob);
}

// Clears either the three plant code properties or the 18 address ones (nine texts and nine
// values), first in the list, then in the current database if there is one, and last on the CAD
// side.
bool OXADRDEL(bool plantCode) {
    OXIDATAIPC list;
    list.GETDATA();
    std::vector<PropKey> ids;
    if (plantCode) {
        ids = {OXI::KPROPAOK, OXI::KPROPAOKOZ, OXI::KPROPL3};
    } else {
        for (int n = 1; n <= 9; ++n) ids.push_back(OXI::KPROPADRTEXT(n));
        for (int n = 1; n <= 9; ++n) ids.push_back(OXI::KPROPADR(n));
    }
    list.DELPROPS(ids);
    if (OXIDOC* doc = cadDocManager().current()) {
        bool stored = true;
        // SAVEOBJECT stands before `&& stored` so that one failure does not keep the remaining
        // objects from being saved.
        for (const auto& o : list._XAOBJECTS)
            // Kinds the database keeps no record of have nothing to store.
            if (!OXIDOC::GETRECTYPEBYOBJECT(*o).empty()) stored = doc->SAVEOBJECT(*o) && stored;
        // After a failed save the changed list is not sent, only the refusal.
        if (!stored) {
            app::NOTSAVED(app::OYPARENTWINDOW(), doc->tablePath());
            refuse();
            return false;
        }
    }
    return sendObjects(list) && answerCad(app::kStatusTerminate);
}

// Reads the list and writes it back with no change of its own. Success sends no status; a failed
// write is answered CANCEL by sendObjects.
bool OXSYMUPDATE() {
    OXIDATAIPC list;
    list.GETDATA();
    return sendObjects(list);
}

bool OXDGUPDATE() {
    OXIDATAIPC list;
    list.GETDATA();
    std::vector<std::string> data;
    // The data of all objects is gathered in one vector and travels as the parameters of a single
    // answer.
    for (const auto& o : list._XAOBJECTS) cadSymbolLibrary().ADDDGDATA(*o, data);
    return sendObjects(list) && answerCad(app::kStatusJob, data);
}

// --- rebuild and checks ----------------------------------------------------------------------

bool OXREORG() {
    OXIDOC* doc = cadDocManager().current();
    if (!doc) return true;
    // Read the CAD side's objects before anything is emptied: without a
    // readable file the database stays as it is. An empty file is a drawing
    // without objects and empties it.
    OXIDATAIPC list;
    list.GETDATA();
    if (list.LASTREADSTATE() == IpcReadState::CutOff || list.LASTREADSTATE() == IpcReadState::BadHeader) {
        errorBox(T(list.LASTREADERROR()));
        return false;
    }
    // Any other state that is not Ok ends here with TRUE and leaves the database untouched,
    // without a message.
    if (list.LASTREADSTATE() != IpcReadState::Ok) return true;
    if (!doc->RECREATE()) {
        // The database is closed now: it must not stay the current one.
        const std::string drawing = doc->_XCFILENAME;
        // The name was copied first because the message below needs it after the document has been
        // closed.
        cadDocManager().CLOSEDOC(drawing);
        errorBox(T("Die Objekt-Datenbank der Zeichnung konnte nicht neu aufgebaut werden.") + "\r\n" + drawing);
        return false;
    }
    bool stored = true;
    for (const auto& o : list._XAOBJECTS) stored = doc->SAVEOBJECT(*o) && stored;
    // A failed save also skips the database check and the lock below.
    if (!stored) return app::NOTSAVED(app::OYPARENTWINDOW(), drawingDatabaseName());
    cadShell().CADCHECK_DATABASES();
    if (cadLockManager().active()) cadLockManager().lockDrawingDatabase(*doc, "AutoCAD");
    return true;
}

bool OXCMLINE() {
    OXIDOC* doc = cadDocManager().current();
    // The order matters: the cable engine is tried only when there is a document with settings.
    const bool ok = doc && doc->GETSETTINGSOBJECT() && cadProjectData().cableEngineOpens();
    if (!ok) {
        refuse();
        return false;
    }
    return answerCad(app::kStatusJob);
}

// --- take-over ------------------------------------------------------------------------------

bool DBCADIMPORT() {
    // Takes quantities from the DB-CAD revision over as symbols to insert. Once open() has
    // succeeded, each way out has to call lv.close(), and those inside the record loop
    // dbcad.DESTROY() as well.
    CadTakeOver& lv = cadTakeOver();
    const int rev = lv.revision();
    if (rev < 1) {
        infoBox(T("Kein DB-CAD Bearbeitungsstand gefunden."));
        return false;
    }
    if (!lv.open(rev)) return false;
    std::string status;
    std::vector<std::string> params;
    app::OXCDGETPARAMETERS(status, params);
    const std::string key = common::trimSpaces(params.empty() ? std::string() : params.front());
    const auto records = lv.quantitiesFrom(key);
    if (!records) {
        lv.close();
        refuse();
        return false;
    }
    CadSymbolLibrary& sl = cadSymbolLibrary();
    OXIDOC dbcad(app::currentProjectDirectory() + "/__DBCAD");
    OXIDOC* doc = cadDocManager().current();
    std::vector<std::string> answer;
    for (const auto& q : *records) {
        // The records are expected to start with those of the wanted key; the first one with
        // another key ends the take-over, so later matches would not be seen.
        if (common::trimSpaces(q.oboz1) != key) break;
        const std::string matcode = common::trimSpaces(lv.matcode(q.oz, q.lbub, q.upos));
        // Records without a material code, or whose code the symbol library does not know, are
        // passed over and do not stop the import.
        if (matcode.empty() || !sl.GETSYM(matcode)) continue;
        const std::string oboz2 = common::trimSpaces(q.oboz2);
        OXIOBJECT mspec;
        mspec.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC);
        mspec.SETPROPVALUE(OXI::KPROPSYMOZ, matcode);
        mspec.SETPROPVALUE(OXI::KPROPTYPE, oboz2);
        // The lookup needs only symbol number and type, set above; a hit then fills mspec from the
        // DB-CAD database before it is saved in the current drawing. A database that did not open
        // is simply not searched.
        if (dbcad._XSIRC == 0 && dbcad.SEEKOBJECT(mspec)) {
            mspec.READFROMDB(dbcad);
            if (doc && !doc->SAVEOBJECT(mspec)) {
                dbcad.DESTROY();
                lv.close();
                app::NOTSAVED(app::OYPARENTWINDOW(), drawingDatabaseName());
                refuse();
                return false;
            }
        }
        const auto layer = sl.GETINSLAYER(matcode);
        // Skips only this record's symbols. Its specification was saved above, before the layer
        // was asked for, and stays in the drawing database.
        if (!layer) continue;  // the user cancelled the layer choice
        const auto data = sl.SAVE2RESULTS(matcode, {}, *layer, 0);
        // Only whole pieces count: a quantity of 2.7 gives two copies and 0.9 none. Each copy is
        // the symbol data followed by oboz2, so five data strings and two copies add 2 * (5 + 1) =
        // 12 entries.
        for (int k = 1; k <= static_cast<int>(std::floor(q.menge)); ++k) {
            answer.insert(answer.end(), data.begin(), data.end());
            answer.push_back(oboz2);
        }
    }
    // Both sources are released before answering, so a failed answer leaves neither open.
    dbcad.DESTROY();
    lv.close();
    return answerCad(app::kStatusJob, answer);
}

void installObjectRoutines() {
    using cadlink::registerRoutine;
    using cadlink::TAMOCADCOM;
    registerRoutine("OXOBJECTFILTER", [](TAMOCADCOM&) { OXOBJECTFILTER(); });
    // The argument is part of the registered name: the two entries lead to the same function, one
    // for addresses and one for plant codes.
    registerRoutine("OXADRDEL()", [](TAMOCADCOM&) { OXADRDEL(false); });
    registerRoutine("OXADRDEL(TRUE)", [](TAMOCADCOM&) { OXADRDEL(true); });
    registerRoutine("OXSYMUPDATE", [](TAMOCADCOM&) { OXSYMUPDATE(); });
    registerRoutine("OXDGUPDATE", [](TAMOCADCOM&) { OXDGUPDATE(); });
    registerRoutine("OXREORG", [](TAMOCADCOM&) { OXREORG(); });
    registerRoutine("OXCMLINE", [](TAMOCADCOM&) { OXCMLINE(); });
    registerRoutine("DBCADIMPORT", [](TAMOCADCOM&) { DBCADIMPORT(); });
}

}  // namespace tamo::objects
