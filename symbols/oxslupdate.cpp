#include "symbols/oxslupdate.h"
#include "symbols/symutil.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/dialogs/pickcollection.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/date.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "symbols/oxsl.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

using util::joinFolder;

namespace stdfs = std::filesystem;
using classification::OYOBS;

constexpr const char* kSection = "LIB";

bool isDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A name that stays in the folder it is joined to.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// A relative path without a step up.
bool staysInside(const std::string& path) {
    const std::string p = fs::normalizeSeparators(path);
    if (!p.empty() && p[0] == '/') return false;
    for (const auto& part : stdfs::path(p))
        if (part == "..") return false;
    return true;
}

// Below the installation's symbol-library folder, which the symbol folder
// setting may redirect elsewhere.
std::string importFolder() {
    const auto* setup = app::appObject();
    const std::string root = setup ? setup->CILIB() : symbolSettings().symbolFileDirectory();
    return joinFolder(root, "Import");
}

void errorBox(QWidget* owner, const std::string& text, const std::string& caption) {
    app::MBOX(app::handleOf(owner), text, caption, gui::MB_ICONERROR | gui::MB_TASKMODAL);
}

ResourceMergeStep& mergeStep() {
    static ResourceMergeStep step;
    return step;
}

void openingMarks(QWidget*, std::vector<classification::OYOBPTR>& items) {
    for (auto& item : items) item->_XUCARGO = Value(item->_XUCARGO.isNil());
}

std::vector<std::string> memoLines(const Value& data) {
    std::vector<std::string> out;
    const std::string text = data.isText() ? data.text() : std::string();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        out.push_back(common::trimSpaces(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

void addOnce(std::vector<std::string>& list, const std::string& entry) {
    if (!entry.empty() && std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

}  // namespace

void setResourceMergeStep(ResourceMergeStep step) { mergeStep() = std::move(step); }

bool OXSLUPDATELIB::READFROMFILE(const std::string& path) {
    _XCFILE = path;
    _XCDESCR = profile::getString(path, kSection, "Descr", "");
    _XCPATH = profile::getString(path, kSection, "Path", "");
    _XCINLIB = profile::getString(path, kSection, "InLIB", "");
    _XCOUTLIB = profile::getString(path, kSection, "OutLib", "");
    const std::string done = profile::getString(path, kSection, "Done", "");
    _XLDONE = done.empty() || done == "1";
    return true;
}

bool OXSLUPDATELIB::SAVE2FILE() {
    char now[16];
    const std::time_t t = std::time(nullptr);
    std::strftime(now, sizeof now, "%H:%M:%S", std::localtime(&t));
    return profile::writeString(_XCFILE, kSection, "Done", _XLDONE ? "1" : "0") &&
           profile::writeString(_XCFILE, kSection, "Import_Date", dtoc(Date::today())) &&
           profile::writeString(_XCFILE, kSection, "Import_Time", now);
}

void OXSLUPDATE::SETFILE(const std::string& path) {
    auto set = std::make_shared<OXSLUPDATELIB>();
    set->READFROMFILE(path);
    _XASETS = {set};
}

void OXSLUPDATE::CHECKFILES() {
    _XASETS.clear();
    std::error_code ec;
    for (const auto& entry : stdfs::directory_iterator(fs::resolvePath(importFolder()), ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !fs::equalNoCase(fs::extensionOf(name), ".UPD")) continue;
        auto set = std::make_shared<OXSLUPDATELIB>();
        set->READFROMFILE(joinFolder(importFolder(), name));
        if (!set->_XLDONE) _XASETS.push_back(set);
    }
}

void OXSLUPDATE::PROCESS(const std::string& setDirectory) {
    if (auto* dm = objects::docManager()) dm->CLOSESL();
    for (const auto& set : _XASETS) IMPORTLIB(*set, setDirectory);
}

std::string OXSLUPDATE::checkSet(const OXSLUPDATELIB& set, const std::string& setDirectory) {
    const std::string out = common::trimSpaces(set._XCOUTLIB);
    if (std::atoi(out.c_str()) > 0 && !(out.size() == 3 && isDigits(out)))
        return app::_T("Ungültige Zielbibliothek:") + " " + out;
    if (setDirectory.empty() && !staysInside(set._XCPATH))
        return app::_T("Ungültiger Pfad im Update-Satz:") + " " + set._XCPATH;
    return {};
}

bool OXSLUPDATE::IMPORTLIB(OXSLUPDATELIB& set, const std::string& setDirectory) {
    QWidget* owner = _XOOWNER;
    app::MBOX(app::handleOf(owner),
              app::_T("Die neue Symbolbilothek:") + "\n\"" + set._XCDESCR + "\"\n" + app::_T("wird nun importiert."),
              "Symbol-Update", gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);

    // The backups come before any check and stay in every outcome.
    const std::string libDir = symbolSettings().masterDataDirectory();
    int n = 1;
    while (fs::fileExists(joinFolder(libDir, "OXSL.DBF.UPDSAVE" + std::to_string(n)))) ++n;
    for (const char* f : {"OXSL.DBF", "OXSL.DBT", "OXSLGR.DBF", "OXSLGR.DBT"}) {
        const std::string source = joinFolder(libDir, f);
        if (fs::fileExists(source))
            common::COPYFILE32(fs::resolvePath(source).string(), source + ".UPDSAVE" + std::to_string(n), false);
    }

    if (const std::string problem = checkSet(set, setDirectory); !problem.empty()) {
        errorBox(owner, problem, "Fehler");
        return false;
    }
    const std::string setDir = setDirectory.empty() ? joinFolder(importFolder(), set._XCPATH) : setDirectory;
    if (!fs::fileExists(joinFolder(setDir, "OXSLGR.DBF"))) {
        app::MBOX(app::handleOf(owner), "Angegebenes Verzeichnis enthält keine tamoCAD-Stammdaten.", "Info",
                  gui::MB_ICONINFORMATION);
        return false;
    }

    app::OXDBSERVERPTR source, target;
    if (!app::OOPEN_DBF(joinFolder(setDir, "OXSL.DBF"), "", true, source)) return false;
    if (!app::OOPEN_DBF(joinFolder(libDir, "OXSL.DBF"), "", false, target)) {
        app::CLOSEDB(source.get());
        return false;
    }
    auto closeTables = [&] {
        app::CLOSEDB(source.get());
        app::CLOSEDB(target.get());
    };

    auto prompt = std::make_unique<app::PROMPTDIALOG>(owner, "Kopiere Daten");
    prompt->show();
    prompt->DISPLAY("Prüfe Daten ...");
    classification::OYOSYSTEMS systems(joinFolder(libDir, "OXSL.INI"));
    const auto system = systems.GETOSYSTEMBYINDEX(1);
    if (!system) {
        closeTables();
        return false;
    }
    auto libTree = std::make_unique<OYOBS>(joinFolder(libDir, "OXSLGR.DBF"), system);
    OYOBS setTree(joinFolder(setDir, "OXSLGR.DBF"), system);
    const auto setLib = setTree.SEEKOB(common::trimSpaces(set._XCINLIB));
    if (!setLib) {
        errorBox(owner, app::_T("Bibliothek nicht im Update-Satz gefunden:") + " " + set._XCINLIB, "Fehler");
        closeTables();
        return false;
    }
    const std::string libOz = setLib->_XCOZ;
    // The symbol file names become paths below the target folder.
    for (source->goTop(); !source->eof(); source->skip(1)) {
        if (source->getString("OZ").rfind(libOz, 0) != 0) continue;
        const std::string dwg = source->getString("DWG", true);
        if (!plainName(dwg)) {
            errorBox(owner, app::_T("Ungültiger Symbolname im Update-Satz:") + " " + dwg, "Fehler");
            closeTables();
            return false;
        }
    }

    bool wholeTree = false;
    if (std::atoi(set._XCOUTLIB.c_str()) > 0) {
        set._XCOUTLIB = common::trimSpaces(set._XCOUTLIB);
        if (libTree->SEEKOB(set._XCOUTLIB)) {
            errorBox(owner, "Bibliothek bereits vorhanden -> Abbruch.", "Info");
            closeTables();
            return false;
        }
    } else {
        std::vector<std::string> free;
        for (int i = 3; i <= 999; ++i)
            if (!libTree->SEEKOB(common::LEAD0(i, 3))) free.push_back(common::LEAD0(i, 3));
        if (free.empty()) {
            errorBox(owner, "Keine freie Bibliothek zur Verfügung.", "Fehler");
            closeTables();
            return false;
        }
        app::PICKCOLLECTIONDIALOG pick(owner, false, free);
        pick.CAPTION(app::_T("Importieren als Bibliothek"));
        pick.SHOW();
        if (pick._XSIRC != 0 || pick._XCITEM.empty()) {
            closeTables();
            return false;
        }
        set._XCOUTLIB = pick._XCITEM;
        wholeTree = true;
    }
    const std::string outOz = set._XCOUTLIB;

    // From here on the import runs to its end.
    prompt->DISPLAY(app::_T("Kopiere Bibliothek:") + " " + setLib->_XCDESCR + "...", true);
    const std::string symDir = joinFolder(symbolSettings().symbolFileDirectory(), outOz);
    std::error_code ec;
    stdfs::create_directories(symDir, ec);
    auto copyIn = [&](const std::string& name) {
        const std::string from = joinFolder(setDir, name);
        if (fs::fileExists(from)) common::COPYFILE32(fs::resolvePath(from).string(), joinFolder(symDir, name), false);
    };
    copyIn("vltCells.cel");
    const long inNumber = std::atol(set._XCINLIB.c_str());
    for (source->goTop(); !source->eof(); source->skip(1)) {
        const std::string oz = source->getString("OZ", true);
        if (oz.rfind(libOz, 0) != 0) continue;
        const auto record = data::DBF2ARRAY(*source);
        const std::string newOz = outOz + oz.substr(std::min<std::size_t>(3, oz.size()));
        bool ok = target->appendBlank();
        if (ok) data::ARRAY2DBF(*target, record);
        ok = ok && target->putString("OZ", newOz);
        const std::string dwg = source->getString("DWG", true);
        for (const char* ending : {".DWG", ".SLD", ".BMP", "_16.BMP", "_32.BMP", "_40.BMP"}) copyIn(dwg + ending);
        std::string vis = target->getString("VIS");
        if (vis.size() >= 3 && fs::equalNoCase(vis.substr(0, 3), "SY;") &&
            std::atol(vis.substr(3, 3).c_str()) == inNumber) {
            vis.replace(3, std::min<std::size_t>(3, vis.size() - 3), common::LEAD0(std::atol(outOz.c_str()), 3));
            ok = ok && target->putString("VIS", vis);
        }
        // The set stays pending; the tables saved before the import are kept beside them.
        if (!(ok && target->commit())) {
            prompt.reset();
            const std::string table = target->path();
            closeTables();
            return app::NOTSAVED(app::handleOf(owner), table + "\r\n" + newOz);
        }
    }

    libTree->_XLNOMACROS = true;
    libTree->MERGEOBS(setTree, libOz, false, true, outOz);
    const bool treeSaved = libTree->SAVE2DB();
    libTree->_XLNOMACROS = false;
    if (!treeSaved) {
        prompt.reset();
        closeTables();
        return app::NOTSAVED(app::handleOf(owner), libTree->_XCTABLEFILE);
    }
    prompt.reset();
    closeTables();
    common::DELETE_IF_EXIST(joinFolder(libDir, "OXSL.IX1"));

    // The library is loaded afresh for every later user.
    if (auto* dm = objects::docManager()) dm->GETSLOBJECT();
    OXSL* lib = documentLibrary();
    if (!lib) {
        // Symbols and groups are in; the resources cannot be merged without
        // the library, so the set stays pending and says why.
        errorBox(owner, app::_T("Symbolbibliothek kann nicht geladen werden."), "Fehler");
        return false;
    }

    // The layers, types, applications, tags and system layers the library uses.
    std::vector<std::string> wanted;
    const auto lines = memoLines(setLib->_XUDATA);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "[ATTDEF]") {
            if (i + 3 < lines.size()) addOnce(wanted, "002" + lines[i + 3]);
            i += 5;
        } else if (lines[i] == "[LAYER]") {
            std::size_t j = i + 2;
            for (; j < lines.size() && lines[j] != "[ENDLAYER]"; ++j) addOnce(wanted, "002" + lines[j]);
            i = j;
        }
    }
    if (lib->_XOOBS)
        for (const auto& item : lib->_XOOBS->_XAOBLIST)
            if (item->_XCOZ.rfind(outOz, 0) == 0 && item->_XCOZ != outOz)
                for (const auto& line : memoLines(item->_XUDATA)) addOnce(wanted, line);
    if (wholeTree) {
        app::OXDBSERVERPTR tree;
        if (app::OOPEN_DBF(joinFolder(setDir, "OXSLGR.DBF"), "", true, tree, true)) {
            for (tree->goTop(); !tree->eof(); tree->skip(1)) {
                const std::string oz = tree->getString("OZ", true);
                const std::string sys = oz.substr(0, 3);
                if (sys == "004" || sys == "005" || sys == "006") addOnce(wanted, oz);
            }
            app::CLOSEDB(tree.get());
        }
    }
    std::sort(wanted.begin(), wanted.end());

    std::vector<classification::OYOBPTR> chosen;
    std::vector<std::string> chosenSystems;  // system OZ of each element
    std::string currentSys = system->_XCOZ;
    std::unique_ptr<OYOBS> setSys, libSys;
    auto append = [&](const classification::OYOBPTR& item) {
        item->_XUCARGO = Value();
        if (auto counterpart = libSys->SEEKOB(item->_XCOZ)) {
            if (counterpart->_XCDISPLAYSTRING.empty()) counterpart->BUILDDISPLAYSTRING();
            item->_XUCARGO = Value(counterpart->_XCDISPLAYSTRING);
        }
        chosen.push_back(item);
        chosenSystems.push_back(currentSys);
    };
    for (const auto& entry : wanted) {
        if (entry.size() <= 3) continue;
        const std::string sysOz = entry.substr(0, 3);
        if (sysOz != currentSys || !setSys) {
            const auto sys = systems.GETOSYSTEMBYOZ(sysOz);
            if (!sys) continue;
            currentSys = sysOz;
            setSys = std::make_unique<OYOBS>(joinFolder(setDir, "OXSLGR.DBF"), sys);
            libSys = std::make_unique<OYOBS>(joinFolder(libDir, "OXSLGR.DBF"), sys);
        }
        auto item = setSys->SEEKOB(entry.substr(3));
        if (!item) continue;
        const auto sys = systems.GETOSYSTEMBYOZ(sysOz);
        const int width1 = sys && sys->_XOOZMASK ? sys->_XOOZMASK->levelWidth(1) : 0;
        if (width1 > 0 && static_cast<int>(item->_XCOZ.size()) > width1) {
            const std::string top = item->_XCOZ.substr(0, width1);
            const bool listed = std::any_of(chosen.begin(), chosen.end(),
                                            [&](const auto& c) { return c->_XCOZ == top; });
            if (!listed)
                if (auto parent = setSys->SEEKOB(top)) append(parent);
        }
        append(item);
    }

    (mergeStep() ? mergeStep() : ResourceMergeStep(openingMarks))(owner, chosen);

    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const auto& item = chosen[i];
        if (!item->_XUCARGO.isLogical() || !item->_XUCARGO.logical()) continue;
        OYOBSPTR tree;
        const std::string& sysOz = chosenSystems[i];
        if (sysOz == "002")
            tree = lib->_XOLAYERS;
        else if (sysOz == "003")
            tree = lib->_XOTYPES;
        else if (sysOz == "004")
            tree = lib->_XOAPPS;
        else if (sysOz == "005")
            tree = lib->_XOATTS;
        else if (sysOz == "006")
            tree = lib->_XOSYSTEMLAYERS;
        if (!tree) continue;
        item->_XUCARGO = Value();
        if (auto existing = tree->SEEKOB(item->_XCOZ))
            tree->CHANGEOB(*existing, *item);
        else
            tree->INSERTOB(item, false, false);
    }
    for (const auto& tree : {lib->_XOLAYERS, lib->_XOTYPES, lib->_XOAPPS, lib->_XOATTS, lib->_XOSYSTEMLAYERS})
        if (tree && !tree->SAVE2DB()) return app::NOTSAVED(app::handleOf(owner), tree->_XCTABLEFILE);

    set._XLDONE = true;
    if (!set.SAVE2FILE()) return app::NOTSAVED(app::handleOf(owner), set._XCFILE);
    return true;
}

}  // namespace tamo::symbols
