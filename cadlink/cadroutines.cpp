/*
 * Turns CAD requests into calls on replaceable links (symbol library, building structure, project
 * data) and their results into answers. Input comes from the parameter list read with
 * OXCDGETPARAMETERS or from a text file in the exchange folder, and answers leave as a status with
 * parameters or as a file. While a link pointer is null, a static built-in object stands in, so
 * the routines can run before a subsystem installs its own. installCadLink is the entry point; the
 * lambdas of registerCadRoutines drop each TRUE or FALSE, so an outcome the CAD side needs must be
 * written by the routine or its link.
 */
#include "cadlink/cadroutines.h"

#include <filesystem>
#include <system_error>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/settingslinks.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/projectsync.h"
#include "cadlink/tamocadcom.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/reorg.h"
#include "data/stationid.h"
#include "data/tablechecks.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"

namespace tamo::cadlink {

CadSymbolLibrary::~CadSymbolLibrary() = default;
CadBuildingStructure::~CadBuildingStructure() = default;
CadProjectData::~CadProjectData() = default;
CadTakeOver::~CadTakeOver() = default;

// The default text passed to the lookup marks a missing entry, which gives 0. The path is built on
// each call, so the answer follows a change of the current project. A fraction in the number is
// cut off by the cast.
int CadTakeOver::revision() {
    const std::string v = profile::getString(app::currentProjectDirectory() + "/MVLT.INI", "LVLINK", "DBCAD_LV",
                                             "TAMO_NIL");
    if (v == "TAMO_NIL") return 0;
    return static_cast<int>(num::leadingNumber(v));
}

namespace {

// Null means that the built-in object is in use. The pointers are not owned: nothing here deletes
// them, so an installed object must stay alive until its setter is called with another one or with
// nullptr.
CadSymbolLibrary* g_symbols = nullptr;
CadBuildingStructure* g_building = nullptr;
CadProjectData* g_project = nullptr;
CadTakeOver* g_takeOver = nullptr;

std::string T(const std::string& text) { return app::settingsLinks().translate(text); }

void infoBox(const std::string& text) {
    gui::messageBox(nullptr, text, "Info", gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
}

}  // namespace

// The choice is made on each call. A caller that keeps the reference across setCadSymbolLibrary
// goes on using the former library.
CadSymbolLibrary& cadSymbolLibrary() {
    static CadSymbolLibrary builtIn;
    return g_symbols ? *g_symbols : builtIn;
}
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

// --- drawing list ----------------------------------------------------------------------------

bool DGNREORG() {
    // Says so only when the drawing list was reorganised.
    if (!cadProjectData().reorganiseDrawingList()) return true;
    // Reached only after a successful reorganisation; a failed one has returned above without a
    // message, and the answer is TRUE both ways.
    infoBox(T("Zeichnungs-Datenbank reorganisiert."));
    return true;
}

bool OXUPDATEPLANLIS() { return cadProjectData().writeCadDrawingFile(app::zuvEditionSwitch()); }

// Does nothing, but has to exist and be registered: the dispatch then finds a target for service
// 717 and hands control back instead of answering that the service is unknown.
bool OXCMADR() { return true; }

// --- rooms and layers -------------------------------------------------------------------------

bool OXRPVIS(bool levelMode) {
    if (!cadBuildingStructure().writeRoomPolygons(levelMode)) {
        (void)app::OXCDPUTPARAMETERS(app::kStatusCancel, {});  // the answer is FALSE either way
        return false;
    }
    // From here the answer is whether the status could be handed over, not whether the polygons
    // were written; that was settled above.
    return app::OXCDPUTPARAMETERS(app::kStatusJob, {});
}

bool OXOB3REORG() {
    const bool ok = cadBuildingStructure().writeRoomPolygonsRecomputed();
    // Unlike in OXRPVIS, a failed recomputation does not force FALSE: the CAD side gets the cancel
    // status, and the caller gets the result of putting it.
    return app::OXCDPUTPARAMETERS(ok ? app::kStatusJob : app::kStatusCancel, {});
}

// Takes the regions of the exchange file over into the building items, then saves. Without the
// file the loop is skipped, but SAVE2DB still runs and gives the answer.
bool OXRPSAVE() {
    CadBuildingStructure& bs = cadBuildingStructure();
    const auto bytes = fs::readFile(fs::resolvePath(fs::exchangeFolder() / "OXRP.RP"));
    if (bytes) {
        // Converted to UTF-8 before anything is measured, so that the 80 below counts characters
        // and an umlaut counts as one.
        std::vector<std::string> lines = cp::splitLines(cp::toUtf8(*bytes, cp::CodePage::CP1252));
        for (std::string& line : lines) {
            // Lines are read up to 80 characters.
            if (cp::utf8Length(line) > 80) line = cp::utf8Left(line, 80);
            // Trimming follows the cut, so leading blanks use up part of the 80: a line of 3
            // blanks and 80 letters keeps 77 letters.
            const auto b = line.find_first_not_of(" \t");
            line = b == std::string::npos ? std::string() : line.substr(b, line.find_last_not_of(" \t") - b + 1);
        }
        std::size_t i = 0;
        // Past the last line this gives an empty string, so a record that breaks off reads as
        // empty fields and does not run over the end of the list.
        const auto next = [&]() -> std::string { return i < lines.size() ? lines[i++] : std::string(); };
        while (i < lines.size()) {
            // Records are read by position: the marker lines, apart from [ENDREGION], are skipped
            // without a comparison. A record must therefore have exactly this sequence of lines,
            // or the following ones are read out of step.
            next();  // [OBJECT]
            const std::string oz = next();
            const std::string name = next();
            next();  // one line
            next();  // [REGION]
            std::string region;
            bool first = true;
            // The region runs to [ENDREGION], or to the end of the file when that marker is
            // absent. The lines a and b become a, CR LF, b, with no line break at the end.
            while (i < lines.size()) {
                const std::string l = next();
                if (l == "[ENDREGION]") break;
                region += (first ? "" : "\r\n") + l;
                // A flag is used rather than a test for an empty region, because the first line
                // may itself be empty and must still be followed by a separator.
                first = false;
            }
            next();  // [ENDOBJECT]
            // The name is tried only when the record has no OZ; an OZ that is not found does not
            // fall back to it. A record without a matching item is passed over and the rest still
            // go in.
            std::string item;
            if (!oz.empty())
                item = bs.SEEKOB(oz);
            else if (!name.empty())
                item = bs.SEEKLITERALSOFT(name);
            if (!item.empty()) bs.SETREGION(item, region);
        }
    }
    // A failed save is no success.
    return bs.SAVE2DB();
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
    // The test for an empty list also protects the front() below.
    if (params.empty() || !sl.usable()) {
        (void)app::OXCDPUTPARAMETERS(app::kStatusCancel, {});  // the answer is FALSE either way
        return false;
    }
    const std::string name = params.front();
    if (!sl.hasSystemLayer(name)) {
        gui::messageBox(nullptr, T("Layer nicht konfiguriert:") + " " + name, "Info",
                        gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        (void)app::OXCDPUTPARAMETERS(app::kStatusTerminate, {name, sl.defaultLayerColor()});  // FALSE either way
        return false;
    }
    // No status is put on this path, because the library writes the answer itself.
    sl.GETLAYER(name, pick);
    return true;
}

// --- insertion --------------------------------------------------------------------------------

bool OXBLOCKIMPORT() {
    // Answers each block name with five lines: block, OZ, group, description and an empty one. A
    // block that is not found keeps its place with empty fields, so the answers stay in the order
    // of the request.
    CadSymbolLibrary& sl = cadSymbolLibrary();
    const std::string lib = sl.currentLibraryOz();
    const auto bytes = fs::readFile(fs::resolvePath(fs::exchangeFolder() / "OXIMPORT.DB"));
    const std::string text = bytes ? cp::toUtf8(*bytes, cp::CodePage::CP1252) : std::string();
    std::string out;
    for (std::string block : cp::splitLines(text)) {
        // The shortened name is both the one searched for and the one echoed in the answer.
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
    const fs::Path answer = fs::exchangeFolder() / "OXIMPORT.CAD";
    // Cleared first, so that a failure recorded by an earlier write is not taken for one of this
    // write.
    fs::clearWriteFailure();
    if (!fs::writeFileAtomic(answer, cp::fromUtf8(out, cp::CodePage::CP1252))) {
        // The answer of an earlier call must not be taken for this one's.
        std::error_code ec;
        // The overload with an error code does not throw, and a file that is not there is no error
        // for it.
        std::filesystem::remove(fs::resolvePath(answer), ec);
        (void)app::FILENOTCREATED(app::OYPARENTWINDOW(), answer.string());
    }
    return true;
}

// Cuts the value that follows a key out of a line such as S=12.3 H=2 m T=1. For H= the value
// starts at index 9, the next equals sign is at 14 and the last blank before it at 12, so the
// result is "2 m": values may contain blanks. The last key's value runs to the end of the line. An
// absent key and an empty value both give an empty string.
std::string CMDLINE_GETPARAMETER(const std::string& line, const std::string& key) {
    const auto at = line.find(key);
    if (at == std::string::npos) return {};
    const std::size_t start = at + key.size();
    std::size_t end = line.size();
    if (start < line.size()) {
        const auto eq = line.find('=', start + 1);
        if (eq != std::string::npos) {
            const auto blank = line.rfind(' ', eq);
            // Without a blank between the value's start and the next equals sign there is no place
            // to cut, and the value counts as empty.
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
    // The lower-case key is also tried when the upper-case one is present with an empty value.
    const auto value = [&line](const char* upper, const char* lower) {
        std::string v = CMDLINE_GETPARAMETER(line, upper);
        return v.empty() ? CMDLINE_GETPARAMETER(line, lower) : v;
    };
    const std::string symbol = value("S=", "s="), height = value("H=", "h="), type0 = value("T=", "t="),
                      rValue = value("R=", "r=");
    const std::string type = type0.empty() ? "0" : type0;

    CadSymbolLibrary& sl = cadSymbolLibrary();
    // Only the existence of the symbol is checked here; its data is fetched by the calls below.
    if (!sl.GETSYM(symbol)) {
        infoBox(T("Symbol nicht verfügbar.\r\nKonfigurieren Sie den Werkzeugkasten ggf. neu."));
        (void)app::OXCDPUTPARAMETERS(app::kStatusCancel, {});  // the answer is FALSE either way
        return false;
    }
    // A layer pick closing meanwhile must not hand control back.
    app._XLLOCKNTFYCAD = true;
    // The lock is on from here, so each return below has to clear it first.
    const auto layer = sl.GETINSLAYER(symbol);
    if (!layer) {
        app._XLLOCKNTFYCAD = false;
        (void)app::OXCDPUTPARAMETERS(app::kStatusCancel, {});  // the answer is FALSE either way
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
    // The slot is filled even without a value, so the attribute data appended next does not move
    // up by one.
    data.push_back(rValue.empty() ? "NONE" : rValue);
    sl.SAVEUDAS2RESULTS(symbol, type, data);
    app._XLLOCKNTFYCAD = false;
    // An entry was pushed just before, so an empty list can only mean that SAVEUDAS2RESULTS
    // cleared it.
    if (data.empty()) return false;
    return app::OXCDPUTPARAMETERS(app::kStatusJob, data);
}

bool OXCSSGEN() {
    cadProjectData().generateFittings();
    return true;
}

// --- test dialog ----------------------------------------------------------------------------

R5TESTDIALOG::R5TESTDIALOG(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "R5TestWin", calledByCad) {
    // The same name as in registerCadRoutines and in the table row of service 775.
    setClassName("R5TESTDIALOG");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBDRAWLINE", gui::Event::Clicked, [this] { PBDRAWLINE(); });
}

void R5TESTDIALOG::PBOK() {
    // Set before ENDDIALOG, so that the status is in place when the dialog closes.
    setStatusToSend(app::kStatusTerminate);
    ENDDIALOG(0);
}

void R5TESTDIALOG::addResult(const std::string& text) {
    // The caption serves as the log, and new text goes to its end. Without the control the text is
    // dropped.
    if (auto* c = control("MERESULT")) c->setCaption(c->caption() + text);
}

std::string R5TESTDIALOG::result() const {
    auto* c = control("MERESULT");
    return c ? c->caption() : std::string();
}

void R5TESTDIALOG::PBDRAWLINE() {
    addResult("LINE COMMAND STARTED.\r\n");
    // lineDrawn is passed as the callback that takes up the result of the job.
    STARTCADJOB([this] { lineDrawn(); }, "Draw Line", "LINE", {}, false);
}

void R5TESTDIALOG::lineDrawn() {
    // Must come first: the status and the parameters tested below are the ones it fetches.
    GETPARAMETERS();
    if (receivedStatus() == app::kStatusJob) {
        const auto& p = receivedParameters();
        addResult(common::trimSpaces(p.empty() ? std::string() : p.front()) + " PICKED.\r\n");
    }
    // Goes back to cancel after each job, whatever its status was; only PBOK changes it to
    // terminate.
    setStatusToSend(app::kStatusCancel);
}

// --- registration -----------------------------------------------------------------------------

void registerCadRoutines() {
    // The names are plain lookup keys and must equal the targets in the dispatch table character
    // for character. The text in brackets is part of the key and is not parsed, so each fixed
    // argument needs an entry of its own.
    registerRoutine("OXCMREORG", [](TAMOCADCOM&) { data::OXCMREORG(); });
    registerRoutine("DGNREORG", [](TAMOCADCOM&) { DGNREORG(); });
    registerRoutine("OXUPDATEPLANLIS", [](TAMOCADCOM&) { OXUPDATEPLANLIS(); });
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
    registerRoutine("OXCSSGEN", [](TAMOCADCOM&) { OXCSSGEN(); });
    registerRoutine("SEEKREGION", [](TAMOCADCOM&) { cadDocManager().SEEKREGION(); });
    registerDialogClass("R5TESTDIALOG",
                        [](const std::optional<Value>&) { return std::make_unique<R5TESTDIALOG>(nullptr, true); });
    // The mode comes from the table row: service 799 passes PROJEKT and service 800 passes STAMM.
    // An absent or non-text argument becomes an empty string.
    registerDialogClass("DBREORGDIALOG", [](const std::optional<Value>& mode) {
        return std::make_unique<data::DBREORGDIALOG>(nullptr, true, mode && mode->isText() ? mode->text() : "");
    });
    registerDialogClass("STATIONIDEDITDIALOG", [](const std::optional<Value>&) {
        return std::make_unique<data::STATIONIDEDITDIALOG>(nullptr, true);
    });
}

void installCadLink(TAMOCADCOM& app) {
    // The table may go in before the routines, because a row looks up its target only when a
    // service arrives.
    installDispatchTable(app);
    registerCadRoutines();
    installProjectSync(app);
}

}  // namespace tamo::cadlink
