#include "objects/objectroutines.h"

#include "app/appvalues.h"
#include "app/exchangefile.h"
#include "app/settingslinks.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/projectsync.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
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

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string prop(const OXIOBJECT& o, int id) { return o.GETPROPVALUE(id); }

}  // namespace

// --- object lists -----------------------------------------------------------------------------

bool OXOBJECTFILTER(const std::string& application) {
    std::string appName = application;
    if (appName.empty()) {
        std::string status;
        std::vector<std::string> params;
        app::OXCDGETPARAMETERS(status, params);
        if (!params.empty()) appName = params.front();
    }
    CadSymbolLibrary& sl = cadSymbolLibrary();
    if (!sl.usable()) {
        app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
        return false;
    }
    OXIDATAIPC list;
    list.GETDATA();
    for (int i = list.IHOWMANY() - 1; i >= 0; --i) {
        const auto& o = list._XAOBJECTS[static_cast<std::size_t>(i)];
        if (o->_XCTYPE != OXI::KOBJECTTYPESYM && o->_XCTYPE != OXI::KOBJECTTYPEEXTOBJ) continue;
        const auto defined = sl.groupAppDefined(prop(*o, OXI::KPROPSYMOZ), appName);
        if (!defined || !*defined) list._XAOBJECTS.erase(list._XAOBJECTS.begin() + i);
    }
    list.PUTDATA();
    app::OXCDPUTPARAMETERS(app::kStatusJob, {});
    return true;
}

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
    if (OXIDOC* doc = cadDocManager().current())
        for (const auto& o : list._XAOBJECTS) doc->SAVEOBJECT(*o);
    list.PUTDATA();
    app::OXCDPUTPARAMETERS(app::kStatusTerminate, {});
    return true;
}

bool OXSYMUPDATE() {
    OXIDATAIPC list;
    list.GETDATA();
    list.PUTDATA();
    return true;
}

bool OXDGUPDATE() {
    OXIDATAIPC list;
    list.GETDATA();
    std::vector<std::string> data;
    for (const auto& o : list._XAOBJECTS) cadSymbolLibrary().ADDDGDATA(*o, data);
    list.PUTDATA();
    app::OXCDPUTPARAMETERS(app::kStatusJob, data);
    return true;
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
    if (list.LASTREADSTATE() == IpcReadState::CutOff) {
        errorBox(T(list.LASTREADERROR()));
        return false;
    }
    if (list.LASTREADSTATE() != IpcReadState::Ok) return true;
    if (!doc->RECREATE()) {
        // The database is closed now: it must not stay the current one.
        const std::string drawing = doc->_XCFILENAME;
        cadDocManager().CLOSEDOC(drawing);
        errorBox(T("Die Objekt-Datenbank der Zeichnung konnte nicht neu aufgebaut werden.") + "\r\n" + drawing);
        return false;
    }
    for (const auto& o : list._XAOBJECTS) doc->SAVEOBJECT(*o);
    cadShell().CADCHECK_DATABASES();
    if (cadLockManager().active()) cadLockManager().lockDrawingDatabase(*doc, "AutoCAD");
    return true;
}


bool OXCMLINE() {
    OXIDOC* doc = cadDocManager().current();
    const bool ok = doc && doc->GETSETTINGSOBJECT() && cadProjectData().cableEngineOpens();
    app::OXCDPUTPARAMETERS(ok ? app::kStatusJob : app::kStatusCancel, {});
    return ok;
}


// --- take-over ------------------------------------------------------------------------------

bool DBCADIMPORT() {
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
    const std::string key = trimmed(params.empty() ? std::string() : params.front());
    const auto records = lv.quantitiesFrom(key);
    if (!records) {
        lv.close();
        app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
        return false;
    }
    CadSymbolLibrary& sl = cadSymbolLibrary();
    OXIDOC dbcad(app::currentProjectDirectory() + "/__DBCAD");
    OXIDOC* doc = cadDocManager().current();
    std::vector<std::string> answer;
    for (const auto& q : *records) {
        if (trimmed(q.oboz1) != key) break;
        const std::string matcode = trimmed(lv.matcode(q.oz, q.lbub, q.upos));
        if (matcode.empty() || !sl.GETSYM(matcode)) continue;
        const std::string oboz2 = trimmed(q.oboz2);
        OXIOBJECT mspec;
        mspec.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC);
        mspec.SETPROPVALUE(OXI::KPROPSYMOZ, matcode);
        mspec.SETPROPVALUE(OXI::KPROPTYPE, oboz2);
        if (dbcad._XSIRC == 0 && dbcad.SEEKOBJECT(mspec)) {
            mspec.READFROMDB(dbcad);
            if (doc) doc->SAVEOBJECT(mspec);
        }
        const auto layer = sl.GETINSLAYER(matcode);
        if (!layer) continue;  // the user cancelled the layer choice
        const auto data = sl.SAVE2RESULTS(matcode, {}, *layer, 0);
        for (int k = 1; k <= static_cast<int>(std::floor(q.menge)); ++k) {
            answer.insert(answer.end(), data.begin(), data.end());
            answer.push_back(oboz2);
        }
    }
    dbcad.DESTROY();
    lv.close();
    app::OXCDPUTPARAMETERS(app::kStatusJob, answer);
    return true;
}


void installObjectRoutines() {
    using cadlink::registerRoutine;
    using cadlink::TAMOCADCOM;
    registerRoutine("OXOBJECTFILTER", [](TAMOCADCOM&) { OXOBJECTFILTER(); });
    registerRoutine("OXADRDEL()", [](TAMOCADCOM&) { OXADRDEL(false); });
    registerRoutine("OXADRDEL(TRUE)", [](TAMOCADCOM&) { OXADRDEL(true); });
    registerRoutine("OXSYMUPDATE", [](TAMOCADCOM&) { OXSYMUPDATE(); });
    registerRoutine("OXDGUPDATE", [](TAMOCADCOM&) { OXDGUPDATE(); });
    registerRoutine("OXREORG", [](TAMOCADCOM&) { OXREORG(); });
    registerRoutine("OXCMLINE", [](TAMOCADCOM&) { OXCMLINE(); });
    registerRoutine("DBCADIMPORT", [](TAMOCADCOM&) { DBCADIMPORT(); });
}

}  // namespace tamo::objects
