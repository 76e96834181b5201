#include "cadlink/cadroutines.h"

#include "app/appvalues.h"
#include "app/mbox.h"
#include "app/settingslinks.h"
#include "cables/oxcm.h"
#include "cadlink/dispatchtable.h"
#include "app/exchangefile.h"
#include "cadlink/projectsync.h"
#include "cadlink/tamocadcom.h"
#include "app/usunits.h"
#include "app/oopendbf.h"
#include "data/reorg.h"
#include "data/tablechecks.h"
#include "drawings/oxdwgs.h"
#include "drawings/drawinglinks.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "symbols/docmanlibrary.h"

#include <cmath>

namespace tamo::cadlink {

using objects::OXI;
using objects::OXIDATAIPC;
using objects::OXIDOC;
using objects::OXIOBJECT;

CadSymbolLibrary::~CadSymbolLibrary() = default;
CadBuildingStructure::~CadBuildingStructure() = default;
CadProjectData::~CadProjectData() = default;
bool CadProjectData::reorganiseDrawingList() { return drawings::reorganiseDrawingList(); }
bool CadProjectData::writeCadDrawingFile(bool zuv) { return !zuv && drawings::writeCadDrawingFile(); }

bool CadProjectData::cableEngineOpens() {
    OXIDOC* doc = cadDocManager().current();
    if (!doc) return false;
    drawings::OXDWGS installation;
    if (!installation.READFROMDB({"IN"}) || !installation.SEEKDWG(doc->_XCDBNAME)) return false;
    auto engine = cables::OXCM::INIT();
    const bool ok = engine->_XSIRC != -1;
    engine->DESTROY();
    return ok;
}
CadTakeOver::~CadTakeOver() = default;

int CadTakeOver::revision() {
    const std::string v = profile::getString(app::currentProjectDirectory() + "/MVLT.INI", "LVLINK", "DBCAD_LV", "TAMO_NIL");
    if (v == "TAMO_NIL") return 0;
    return static_cast<int>(std::atof(v.c_str()));
}

namespace {

CadSymbolLibrary* g_symbols = nullptr;
CadBuildingStructure* g_building = nullptr;
CadProjectData* g_project = nullptr;
CadTakeOver* g_takeOver = nullptr;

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
    bool open() {
        if (engine_) return engine_->_XSIRC != -1;
        engine_ = cables::OXCM::INIT({}, nullptr, nullptr, nullptr, nullptr, nullptr, true);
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
        const std::string key = padRight(d, 8) + padRight(oldHandle, 20);
        std::vector<std::uint32_t> recs;
        if (db.seek(key)) {
            for (; !db.eof(); db.skip()) {
                if (trimmed(db.getString("DWG")) != trimmed(d) || trimmed(db.getString(field)) != oldHandle) break;
                recs.push_back(db.recNo());
                if (firstOnly) break;
            }
        }
        for (auto r : recs) {
            db.goTo(r);
            if (!db.LOCKREC()) continue;
            db.putString(field, newHandle);
            db.commit();
        }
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
    std::shared_ptr<cables::OXCM> engine_;
};

std::string prop(const OXIOBJECT& o, int id) { return o.GETPROPVALUE(id); }

}  // namespace

CadSymbolLibrary& cadSymbolLibrary() { return g_symbols ? *g_symbols : symbols::cadLibrary(); }
void setCadSymbolLibrary(CadSymbolLibrary* l) { g_symbols = l; }
CadBuildingStructure& cadBuildingStructure() {
    static CadBuildingStructure builtIn;
    return g_building ? *g_building : builtIn;
}
void setCadBuildingStructure(CadBuildingStructure* b) { g_building = b; }
CadProjectData& cadProjectData() {
    static CadProjectData builtIn;
    return g_project ? *g_project : builtIn;
}
void setCadProjectData(CadProjectData* p) { g_project = p; }
CadTakeOver& cadTakeOver() {
    static CadTakeOver builtIn;
    return g_takeOver ? *g_takeOver : builtIn;
}
void setCadTakeOver(CadTakeOver* t) { g_takeOver = t; }

// --- object notifications and object lists -------------------------------------------

bool OXNTFY() {
    OXIDOC* doc = cadDocManager().current();
    if (!doc) return false;
    const std::string dwg = doc->_XCLOGICALNAME;
    OXIDATAIPC list;
    list.GETDATA();
    RoutineCables cables;
    for (const auto& obj : list._XAOBJECTS) {
        const std::string code = prop(*obj, OXI::KPROPNTFYREASON);
        const bool route = obj->_XCTYPE == OXI::KOBJECTTYPETR;
        if (code == OXI::KNTFYHANDLECHANGED) {
            const std::string previous = prop(*obj, OXI::KPROPNTFYDATA1);
            OXIOBJECT probe;
            probe.SETUPOBJECT(obj->_XCTYPE);
            probe.SETPROPVALUE(OXI::KPROPCADHANDLE, previous);
            if (!doc->SEEKOBJECT(probe)) continue;
            obj->DELPROP(OXI::KPROPNTFYREASON);
            obj->DELPROP(OXI::KPROPNTFYDATA1);
            doc->SAVEOBJECT(*obj, false, true);
            if (route) {
                const std::string handle = prop(*obj, OXI::KPROPCADHANDLE);
                cables.replaceHandle(3, "HFROM", dwg, previous, handle, true);
                cables.replaceHandle(4, "HTO", dwg, previous, handle, true);
                cables.release();
            }
        } else if (code == OXI::KNTFYDELETE) {
            if (doc->SEEKOBJECT(*obj)) {
                cadDocManager().RESETROUTINGOBJECT();
                doc->_XODB->DELETEWITHLOCK();
                doc->_XODB->unlock();
            }
        } else if (code == OXI::KNTFYUPDATE || code == OXI::KNTFYAPPEND) {
            const std::string handle = prop(*obj, OXI::KPROPCADHANDLE);
            if (code == OXI::KNTFYUPDATE && route) {
                const std::string original = prop(*obj, OXI::KPROPCADORIGINALHANDLE);
                // A copy of a route made in the drawing runs where its original runs.
                if (handle != original && !doc->SEEKOBJECT(*obj)) {
                    cables.DUPTR(dwg, original, handle);
                    cables.release();
                }
            }
            obj->SETPROPVALUE(OXI::KPROPCADORIGINALHANDLE, handle);
            obj->DELPROP(OXI::KPROPNTFYREASON);
            doc->SAVEOBJECTFAST(*obj);
        }
    }
    return true;
}

bool OXSWAPSYM() {
    OXIDOC* doc = cadDocManager().current();
    const std::string dwg = doc ? doc->_XCLOGICALNAME : std::string();
    OXIDATAIPC in, out;
    in.GETDATA(false, true);
    RoutineCables cables;
    for (int i = 0; i + 1 < in.IHOWMANY(); i += 2) {
        const auto& oldObj = in._XAOBJECTS[static_cast<std::size_t>(i)];
        const auto& newObj = in._XAOBJECTS[static_cast<std::size_t>(i + 1)];
        // The application's data of the old symbol goes over to its replacement.
        for (const auto& p : oldObj->_XAPROPS) {
            const int id = static_cast<int>(std::lround(std::atof(p->_XCTAG.c_str())));
            if (id <= 0 || OXIOBJECT::ISBASEPROP(id) || id == OXI::KPROPSYMOZ || id == OXI::KPROPCADORIGINALHANDLE)
                continue;
            newObj->SETPROPVALUE(p->_XCTAG, p->_XCVALUE);
        }
        out.ADDOBJECT(newObj);
        const std::string oldHandle = prop(*oldObj, OXI::KPROPCADHANDLE), newHandle = prop(*newObj, OXI::KPROPCADHANDLE);
        cables.replaceHandle(3, "HFROM", dwg, oldHandle, newHandle, false);
        cables.replaceHandle(4, "HTO", dwg, oldHandle, newHandle, false);
        cables.release();
    }
    if (doc)
        for (const auto& o : out._XAOBJECTS) doc->SAVEOBJECT(*o);
    out.PUTDATA();
    app::OXCDPUTPARAMETERS(app::kStatusJob, {});
    return true;
}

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
    std::vector<objects::PropKey> ids;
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

// --- rebuild and repair ---------------------------------------------------------------------

bool OXREORG() {
    OXIDOC* doc = cadDocManager().current();
    if (!doc) return true;
    // Read the CAD side's objects before anything is emptied: without a
    // readable file the database stays as it is. An empty file is a drawing
    // without objects and empties it.
    OXIDATAIPC list;
    list.GETDATA();
    if (list.LASTREADSTATE() == objects::IpcReadState::CutOff) {
        errorBox(T(list.LASTREADERROR()));
        return false;
    }
    if (list.LASTREADSTATE() != objects::IpcReadState::Ok) return true;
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

bool DGNREORG() {
    // Says so only when the drawing list was reorganised.
    if (!cadProjectData().reorganiseDrawingList()) return true;
    infoBox(T("Zeichnungs-Datenbank reorganisiert."));
    return true;
}

bool OXUPDATEPLANLIS() { return cadProjectData().writeCadDrawingFile(app::zuvEditionSwitch()); }

bool OXCMLINE() {
    OXIDOC* doc = cadDocManager().current();
    const bool ok = doc && doc->GETSETTINGSOBJECT() && cadProjectData().cableEngineOpens();
    app::OXCDPUTPARAMETERS(ok ? app::kStatusJob : app::kStatusCancel, {});
    return ok;
}

bool OXCMADR() { return true; }

// --- rooms and layers -------------------------------------------------------------------------

bool OXRPVIS(bool levelMode) {
    if (!cadBuildingStructure().writeRoomPolygons(levelMode)) {
        app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
        return false;
    }
    app::OXCDPUTPARAMETERS(app::kStatusJob, {});
    return true;
}

bool OXOB3REORG() {
    const bool ok = cadBuildingStructure().writeRoomPolygonsRecomputed();
    app::OXCDPUTPARAMETERS(ok ? app::kStatusJob : app::kStatusCancel, {});
    return true;
}

bool OXRPSAVE() {
    CadBuildingStructure& bs = cadBuildingStructure();
    const auto bytes = fs::readFile(fs::resolvePath(fs::exchangeFolder() / "OXRP.RP"));
    if (bytes) {
        std::vector<std::string> lines = cp::splitLines(cp::toUtf8(*bytes, cp::CodePage::CP1252));
        for (std::string& line : lines) {
            // Lines are read up to 80 characters.
            if (cp::utf8Length(line) > 80) line = cp::utf8Left(line, 80);
            const auto b = line.find_first_not_of(" \t");
            line = b == std::string::npos ? std::string() : line.substr(b, line.find_last_not_of(" \t") - b + 1);
        }
        std::size_t i = 0;
        const auto next = [&]() -> std::string { return i < lines.size() ? lines[i++] : std::string(); };
        while (i < lines.size()) {
            next();  // [OBJECT]
            const std::string oz = next();
            const std::string name = next();
            next();  // one line
            next();  // [REGION]
            std::string region;
            bool first = true;
            while (i < lines.size()) {
                const std::string l = next();
                if (l == "[ENDREGION]") break;
                region += (first ? "" : "\r\n") + l;
                first = false;
            }
            next();  // [ENDOBJECT]
            std::string item;
            if (!oz.empty())
                item = bs.SEEKOB(oz);
            else if (!name.empty())
                item = bs.SEEKLITERALSOFT(name);
            if (!item.empty()) bs.SETREGION(item, region);
        }
    }
    bs.SAVE2DB();
    return true;
}

bool OXRPANALYZE() {
    cadBuildingStructure().analysePickedLines();
    return true;
}

bool OXLAYER(bool pick) {
    std::string status;
    std::vector<std::string> params;
    app::OXCDGETPARAMETERS(status, params);
    CadSymbolLibrary& sl = cadSymbolLibrary();
    if (params.empty() || !sl.usable()) {
        app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
        return false;
    }
    const std::string name = params.front();
    if (!sl.hasSystemLayer(name)) {
        gui::messageBox(nullptr, T("Layer nicht konfiguriert:") + " " + name, "Info",
                        gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        app::OXCDPUTPARAMETERS(app::kStatusTerminate, {name, sl.defaultLayerColor()});
        return false;
    }
    sl.GETLAYER(name, pick);
    return true;
}

// --- insertion --------------------------------------------------------------------------------

bool OXBLOCKIMPORT() {
    CadSymbolLibrary& sl = cadSymbolLibrary();
    const std::string lib = sl.currentLibraryOz();
    const auto bytes = fs::readFile(fs::resolvePath(fs::exchangeFolder() / "OXIMPORT.DB"));
    const std::string text = bytes ? cp::toUtf8(*bytes, cp::CodePage::CP1252) : std::string();
    std::string out;
    for (std::string block : cp::splitLines(text)) {
        if (cp::utf8Length(block) > 80) block = cp::utf8Left(block, 80);
        std::string oz, group, descr;
        oz = sl.SEEKDWG(lib, block);
        if (!oz.empty()) {
            if (auto s = sl.GETSYM(oz)) {
                group = s->groupDescr;
                descr = s->descr;
            }
        }
        out += block + "\r\n" + oz + "\r\n" + group + "\r\n" + descr + "\r\n\r\n";
    }
    fs::writeFileAtomic(fs::exchangeFolder() / "OXIMPORT.CAD", cp::fromUtf8(out, cp::CodePage::CP1252));
    return true;
}

std::string CMDLINE_GETPARAMETER(const std::string& line, const std::string& key) {
    const auto at = line.find(key);
    if (at == std::string::npos) return {};
    const std::size_t start = at + key.size();
    std::size_t end = line.size();
    if (start < line.size()) {
        const auto eq = line.find('=', start + 1);
        if (eq != std::string::npos) {
            const auto blank = line.rfind(' ', eq);
            end = (blank == std::string::npos || blank < start) ? start : blank;
        }
    }
    std::string v = start < end ? line.substr(start, end - start) : std::string();
    const auto b = v.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : v.substr(b, v.find_last_not_of(' ') - b + 1);
}

bool OXTBINS(TAMOCADCOM& app) {
    std::string status;
    std::vector<std::string> params;
    app::OXCDGETPARAMETERS(status, params);
    const std::string line = params.empty() ? std::string() : params.front();
    const auto value = [&line](const char* upper, const char* lower) {
        std::string v = CMDLINE_GETPARAMETER(line, upper);
        return v.empty() ? CMDLINE_GETPARAMETER(line, lower) : v;
    };
    const std::string symbol = value("S=", "s="), height = value("H=", "h="), type0 = value("T=", "t="),
                      rValue = value("R=", "r=");
    const std::string type = type0.empty() ? "0" : type0;

    CadSymbolLibrary& sl = cadSymbolLibrary();
    if (!sl.GETSYM(symbol)) {
        infoBox(T("Symbol nicht verfügbar.\r\nKonfigurieren Sie den Werkzeugkasten ggf. neu."));
        app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
        return false;
    }
    // A layer pick closing meanwhile must not hand control back.
    app._XLLOCKNTFYCAD = true;
    const auto layer = sl.GETINSLAYER(symbol);
    if (!layer) {
        app._XLLOCKNTFYCAD = false;
        app::OXCDPUTPARAMETERS(app::kStatusCancel, {});
        return false;
    }
    const double h = app::usUnits().CVIMP2DEC(height);
    std::vector<std::string> data = sl.SAVE2RESULTS(symbol, type, *layer, h);
    // A cancelled size dialog leaves nothing to insert.
    if (data.empty()) {
        app._XLLOCKNTFYCAD = false;
        return false;
    }
    sl.SAVEVIS2RESULTS(symbol, data);
    data.push_back(rValue.empty() ? "NONE" : rValue);
    sl.SAVEUDAS2RESULTS(symbol, type, data);
    app._XLLOCKNTFYCAD = false;
    if (data.empty()) return false;
    app::OXCDPUTPARAMETERS(app::kStatusJob, data);
    return true;
}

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

bool OXCSSGEN() {
    cadProjectData().generateFittings();
    return true;
}

// --- test dialog ----------------------------------------------------------------------------

R5TESTDIALOG::R5TESTDIALOG(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "R5TestWin", calledByCad) {
    setClassName("R5TESTDIALOG");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBDRAWLINE", gui::Event::Clicked, [this] { PBDRAWLINE(); });
}

void R5TESTDIALOG::PBOK() {
    setStatusToSend(app::kStatusTerminate);
    ENDDIALOG(0);
}

void R5TESTDIALOG::addResult(const std::string& text) {
    if (auto* c = control("MERESULT")) c->setCaption(c->caption() + text);
}

std::string R5TESTDIALOG::result() const {
    auto* c = control("MERESULT");
    return c ? c->caption() : std::string();
}

void R5TESTDIALOG::PBDRAWLINE() {
    addResult("LINE COMMAND STARTED.\r\n");
    STARTCADJOB([this] { lineDrawn(); }, "Draw Line", "LINE", {}, false);
}

void R5TESTDIALOG::lineDrawn() {
    GETPARAMETERS();
    if (receivedStatus() == app::kStatusJob) {
        const auto& p = receivedParameters();
        addResult(trimmed(p.empty() ? std::string() : p.front()) + " PICKED.\r\n");
    }
    setStatusToSend(app::kStatusCancel);
}

// --- registration -----------------------------------------------------------------------------

void registerCadRoutines() {
    registerRoutine("OXNTFY", [](TAMOCADCOM&) { OXNTFY(); });
    registerRoutine("OXSWAPSYM", [](TAMOCADCOM&) { OXSWAPSYM(); });
    registerRoutine("OXOBJECTFILTER", [](TAMOCADCOM&) { OXOBJECTFILTER(); });
    registerRoutine("OXADRDEL()", [](TAMOCADCOM&) { OXADRDEL(false); });
    registerRoutine("OXADRDEL(TRUE)", [](TAMOCADCOM&) { OXADRDEL(true); });
    registerRoutine("OXSYMUPDATE", [](TAMOCADCOM&) { OXSYMUPDATE(); });
    registerRoutine("OXDGUPDATE", [](TAMOCADCOM&) { OXDGUPDATE(); });
    registerRoutine("OXREORG", [](TAMOCADCOM&) { OXREORG(); });
    registerRoutine("OXCMREORG", [](TAMOCADCOM&) { data::OXCMREORG(); });
    registerRoutine("DGNREORG", [](TAMOCADCOM&) { DGNREORG(); });
    registerRoutine("OXUPDATEPLANLIS", [](TAMOCADCOM&) { OXUPDATEPLANLIS(); });
    registerRoutine("OXCMLINE", [](TAMOCADCOM&) { OXCMLINE(); });
    registerRoutine("OXCMADR", [](TAMOCADCOM&) { OXCMADR(); });
    registerRoutine("OXRPVIS(TRUE)", [](TAMOCADCOM&) { OXRPVIS(true); });
    registerRoutine("OXRPVIS(FALSE)", [](TAMOCADCOM&) { OXRPVIS(false); });
    registerRoutine("OXOB3REORG", [](TAMOCADCOM&) { OXOB3REORG(); });
    registerRoutine("OXRPSAVE", [](TAMOCADCOM&) { OXRPSAVE(); });
    registerRoutine("OXRPANALYZE", [](TAMOCADCOM&) { OXRPANALYZE(); });
    registerRoutine("OXLAYER(TRUE)", [](TAMOCADCOM&) { OXLAYER(true); });
    registerRoutine("OXLAYER(FALSE)", [](TAMOCADCOM&) { OXLAYER(false); });
    registerRoutine("OXBLOCKIMPORT", [](TAMOCADCOM&) { OXBLOCKIMPORT(); });
    registerRoutine("OXTBINS", [](TAMOCADCOM& a) { OXTBINS(a); });
    registerRoutine("DBCADIMPORT", [](TAMOCADCOM&) { DBCADIMPORT(); });
    registerRoutine("OXCSSGEN", [](TAMOCADCOM&) { OXCSSGEN(); });
    registerRoutine("SEEKREGION", [](TAMOCADCOM&) { cadDocManager().SEEKREGION(); });
    registerDialogClass("R5TESTDIALOG", [](const std::optional<Value>&) {
        return std::make_unique<R5TESTDIALOG>(nullptr, true);
    });
    registerDialogClass("DBREORGDIALOG", [](const std::optional<Value>& mode) {
        return std::make_unique<data::DBREORGDIALOG>(nullptr, true, mode && mode->isText() ? mode->text() : "");
    });
}

void installCadLink(TAMOCADCOM& app) {
    installDispatchTable(app);
    registerCadRoutines();
    installProjectSync(app);
}

}  // namespace tamo::cadlink
