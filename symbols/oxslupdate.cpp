#include "symbols/oxslupdate.h"
#include "symbols/symutil.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/dialogs/pickcollection.h"
#include "app/storage/tableset.h"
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
#include "platform/fs/fault.h"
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

bool OXSLUPDATE::PROCESS(const std::string& setDirectory) {
    if (auto* dm = objects::docManager()) dm->CLOSESL();
    // A set that fails (said by its own box) ends the update: the sets after
    // it wait for the next one.
    for (const auto& set : _XASETS)
        if (!IMPORTLIB(*set, setDirectory)) return false;
    return true;
}

std::string OXSLUPDATE::checkSet(const OXSLUPDATELIB& set, const std::string& setDirectory) {
    const std::string out = common::trimSpaces(set._XCOUTLIB);
    if (std::atoi(out.c_str()) > 0 && !(out.size() == 3 && isDigits(out)))
        return app::_T("Ungültige Zielbibliothek:") + " " + out;
    if (setDirectory.empty() && !staysInside(set._XCPATH))
        return app::_T("Ungültiger Pfad im Update-Satz:") + " " + set._XCPATH;
    return {};
}

namespace {

// The tree of the library that holds the resources of one system; none for
// a system the library keeps no tree of.
OYOBSPTR resourceTree(const OXSL& lib, const std::string& sysOz) {
    if (sysOz == "002") return lib._XOLAYERS;
    if (sysOz == "003") return lib._XOTYPES;
    if (sysOz == "004") return lib._XOAPPS;
    if (sysOz == "005") return lib._XOATTS;
    if (sysOz == "006") return lib._XOSYSTEMLAYERS;
    return {};
}

// One update set's import into the installation's symbol library, step by
// step; a step that answers false has said why and the import stops there.
class LibraryImport {
public:
    LibraryImport(QWidget* owner, OXSLUPDATELIB& set, const std::string& setDirectory)
        : owner_(owner), set_(set), setDirectory_(setDirectory) {}

    // Tells the user which library comes in.
    void announce() const {
        app::MBOX(app::handleOf(owner_),
                  app::_T("Die neue Symbolbilothek:") + "\n\"" + set_._XCDESCR + "\"\n" +
                      app::_T("wird nun importiert."),
                  "Symbol-Update", gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
    }

    // Saves the library tables under the next free backup number. The backup
    // is the way back: an update without it does not run, and a part of one
    // is no backup, so what this run copied goes again.
    bool backUpTables() {
        libDir_ = symbolSettings().masterDataDirectory();
        int n = 1;
        while (fs::fileExists(joinFolder(libDir_, "OXSL.DBF.UPDSAVE" + std::to_string(n)))) ++n;
        std::vector<std::string> made;
        for (const char* f : {"OXSL.DBF", "OXSL.DBT", "OXSLGR.DBF", "OXSLGR.DBT"}) {
            const std::string source = joinFolder(libDir_, f);
            if (!fs::fileExists(source)) continue;
            const std::string backup = source + ".UPDSAVE" + std::to_string(n);
            fs::clearWriteFailure();
            if (!common::COPYFILE32(fs::resolvePath(source).string(), backup, false)) {
                (void)app::NOTSAVED(app::handleOf(owner_), backup);
                for (const auto& file : made) common::DELETE_IF_EXIST(file);
                return false;
            }
            made.push_back(backup);
        }
        return true;
    }

    // Refuses a set whose fields lead astray or whose folder holds no library.
    bool checkSetFolder() {
        if (const std::string problem = OXSLUPDATE::checkSet(set_, setDirectory_); !problem.empty()) {
            errorBox(owner_, problem, "Fehler");
            return false;
        }
        setDir_ = setDirectory_.empty() ? joinFolder(importFolder(), set_._XCPATH) : setDirectory_;
        if (!fs::fileExists(joinFolder(setDir_, "OXSLGR.DBF"))) {
            app::MBOX(app::handleOf(owner_), "Angegebenes Verzeichnis enthält keine tamoCAD-Stammdaten.", "Info",
                      gui::MB_ICONINFORMATION);
            return false;
        }
        return true;
    }

    // Opens the set's symbol table to read and the library's to append to.
    bool openTables() {
        if (!app::OOPEN_DBF(joinFolder(setDir_, "OXSL.DBF"), "", true, source_)) return false;
        if (!app::OOPEN_DBF(joinFolder(libDir_, "OXSL.DBF"), "", false, target_)) {
            app::CLOSEDB(source_.get());
            return false;
        }
        return true;
    }

    // Reads both group trees and finds the set's library in its own.
    bool readTrees() {
        prompt_ = std::make_unique<app::PROMPTDIALOG>(owner_, "Kopiere Daten");
        prompt_->show();
        prompt_->DISPLAY("Prüfe Daten ...");
        systems_ = std::make_unique<classification::OYOSYSTEMS>(joinFolder(libDir_, "OXSL.INI"));
        system_ = systems_->GETOSYSTEMBYINDEX(1);
        if (!system_) {
            closeTables();
            return false;
        }
        libTree_ = std::make_unique<OYOBS>(joinFolder(libDir_, "OXSLGR.DBF"), system_);
        setTree_ = std::make_unique<OYOBS>(joinFolder(setDir_, "OXSLGR.DBF"), system_);
        setLib_ = setTree_->SEEKOB(common::trimSpaces(set_._XCINLIB));
        if (!setLib_) {
            errorBox(owner_, app::_T("Bibliothek nicht im Update-Satz gefunden:") + " " + set_._XCINLIB, "Fehler");
            closeTables();
            return false;
        }
        libOz_ = setLib_->_XCOZ;
        return true;
    }

    // Refuses symbol file names that would lead out of the target folder.
    bool checkSymbolNames() {
        for (source_->goTop(); !source_->eof(); source_->skip(1)) {
            if (source_->getString("OZ").rfind(libOz_, 0) != 0) continue;
            const std::string dwg = source_->getString("DWG", true);
            if (!plainName(dwg)) {
                errorBox(owner_, app::_T("Ungültiger Symbolname im Update-Satz:") + " " + dwg, "Fehler");
                closeTables();
                return false;
            }
        }
        return true;
    }

    // Takes the set's named library number while it is free, or lets the
    // user pick a free one (which brings the set's whole resource trees).
    bool chooseTargetLibrary() {
        if (std::atoi(set_._XCOUTLIB.c_str()) > 0) {
            set_._XCOUTLIB = common::trimSpaces(set_._XCOUTLIB);
            if (libTree_->SEEKOB(set_._XCOUTLIB)) {
                errorBox(owner_, "Bibliothek bereits vorhanden -> Abbruch.", "Info");
                closeTables();
                return false;
            }
        } else {
            std::vector<std::string> free;
            for (int i = 3; i <= 999; ++i)
                if (!libTree_->SEEKOB(common::LEAD0(i, 3))) free.push_back(common::LEAD0(i, 3));
            if (free.empty()) {
                errorBox(owner_, "Keine freie Bibliothek zur Verfügung.", "Fehler");
                closeTables();
                return false;
            }
            app::PICKCOLLECTIONDIALOG pick(owner_, false, free);
            pick.CAPTION(app::_T("Importieren als Bibliothek"));
            pick.SHOW();
            if (pick._XSIRC != 0 || pick._XCITEM.empty()) {
                closeTables();
                return false;
            }
            set_._XCOUTLIB = pick._XCITEM;
            wholeTree_ = true;
        }
        outOz_ = set_._XCOUTLIB;
        return true;
    }

    // The symbol and group tables change as one unit: a run cut off at any
    // call leaves them both as they were.
    bool beginChange() {
        if (change_.begin(libDir_, {"OXSL.DBF", "OXSL.DBT", "OXSL.IX1", "OXSLGR.DBF", "OXSLGR.DBT"}, {"OXSLGRIX"}))
            return true;
        prompt_.reset();
        closeTables();
        return app::NOTSAVED(app::handleOf(owner_), joinFolder(libDir_, "OXSL.DBF"));
    }
    bool commitChange() {
        if (change_.commit()) return true;
        return app::NOTSAVED(app::handleOf(owner_), joinFolder(libDir_, "OXSL.DBF"));
    }

    // Copies the cell library and appends the library's symbols under the
    // target number with their files; the first record not saved stops it.
    bool copySymbols() {
        prompt_->DISPLAY(app::_T("Kopiere Bibliothek:") + " " + setLib_->_XCDESCR + "...", true);
        symDir_ = joinFolder(symbolSettings().symbolFileDirectory(), outOz_);
        std::error_code ec;
        stdfs::create_directories(symDir_, ec);
        if (!copyIn("vltCells.cel")) return false;
        const long inNumber = std::atol(set_._XCINLIB.c_str());
        for (source_->goTop(); !source_->eof(); source_->skip(1)) {
            const std::string oz = source_->getString("OZ", true);
            if (oz.rfind(libOz_, 0) != 0) continue;
            if (!copySymbol(oz, inNumber)) return false;
        }
        return true;
    }

    // Merges the set's library into the group tree and saves it, then
    // closes the tables and drops the library's stale index.
    bool mergeGroupTree() {
        libTree_->_XLNOMACROS = true;
        libTree_->MERGEOBS(*setTree_, libOz_, false, true, outOz_);
        const bool treeSaved = libTree_->SAVE2DB();
        libTree_->_XLNOMACROS = false;
        if (!treeSaved) {
            prompt_.reset();
            closeTables();
            return app::NOTSAVED(app::handleOf(owner_), libTree_->_XCTABLEFILE);
        }
        prompt_.reset();
        closeTables();
        common::DELETE_IF_EXIST(joinFolder(libDir_, "OXSL.IX1"));
        return true;
    }

    // Loads the library afresh for every later user.
    bool reloadLibrary() {
        if (auto* dm = objects::docManager()) dm->GETSLOBJECT();
        lib_ = documentLibrary();
        if (!lib_) {
            // Symbols and groups are in; the resources cannot be merged without
            // the library, so the set stays pending and says why.
            errorBox(owner_, app::_T("Symbolbibliothek kann nicht geladen werden."), "Fehler");
            return false;
        }
        return true;
    }

    // The layers, types, applications, tags and system layers the library
    // uses, each with its system number in front, sorted.
    std::vector<std::string> wantedResources() const {
        std::vector<std::string> wanted;
        const auto lines = memoLines(setLib_->_XUDATA);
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
        if (lib_->_XOOBS)
            for (const auto& item : lib_->_XOOBS->_XAOBLIST)
                if (item->_XCOZ.rfind(outOz_, 0) == 0 && item->_XCOZ != outOz_)
                    for (const auto& line : memoLines(item->_XUDATA)) addOnce(wanted, line);
        if (wholeTree_) addSetResourceTrees(wanted);
        std::sort(wanted.begin(), wanted.end());
        return wanted;
    }

    // The set's items of the wanted resources, each after its top item, with
    // the library's counterpart's text as cargo.
    void chooseResources(const std::vector<std::string>& wanted) {
        currentSys_ = system_->_XCOZ;
        for (const auto& entry : wanted) {
            if (entry.size() <= 3) continue;
            const std::string sysOz = entry.substr(0, 3);
            if (sysOz != currentSys_ || !setSys_) {
                const auto sys = systems_->GETOSYSTEMBYOZ(sysOz);
                if (!sys) continue;
                currentSys_ = sysOz;
                setSys_ = std::make_unique<OYOBS>(joinFolder(setDir_, "OXSLGR.DBF"), sys);
                libSys_ = std::make_unique<OYOBS>(joinFolder(libDir_, "OXSLGR.DBF"), sys);
            }
            auto item = setSys_->SEEKOB(entry.substr(3));
            if (!item) continue;
            const auto sys = systems_->GETOSYSTEMBYOZ(sysOz);
            const int width1 = sys && sys->_XOOZMASK ? sys->_XOOZMASK->levelWidth(1) : 0;
            if (width1 > 0 && static_cast<int>(item->_XCOZ.size()) > width1) {
                const std::string top = item->_XCOZ.substr(0, width1);
                const bool listed = std::any_of(chosen_.begin(), chosen_.end(),
                                                [&](const auto& c) { return c->_XCOZ == top; });
                if (!listed)
                    if (auto parent = setSys_->SEEKOB(top)) choose(parent);
            }
            choose(item);
        }
    }

    // Lets the user (or the built-in) mark the resources to copy.
    void askMerge() { (mergeStep() ? mergeStep() : ResourceMergeStep(openingMarks))(owner_, chosen_); }

    // Copies or overwrites the marked resources in the library's trees.
    void applyResources() {
        for (std::size_t i = 0; i < chosen_.size(); ++i) {
            const auto& item = chosen_[i];
            if (!item->_XUCARGO.isLogical() || !item->_XUCARGO.logical()) continue;
            OYOBSPTR tree = resourceTree(*lib_, chosenSystems_[i]);
            if (!tree) continue;
            item->_XUCARGO = Value();
            if (auto existing = tree->SEEKOB(item->_XCOZ))
                tree->CHANGEOB(*existing, *item);
            else
                tree->INSERTOB(item, false, false);
        }
    }

    // Saves the library's resource trees; the first that fails stops it.
    bool saveResourceTrees() const {
        for (const auto& tree : {lib_->_XOLAYERS, lib_->_XOTYPES, lib_->_XOAPPS, lib_->_XOATTS, lib_->_XOSYSTEMLAYERS})
            if (tree && !tree->SAVE2DB()) return app::NOTSAVED(app::handleOf(owner_), tree->_XCTABLEFILE);
        return true;
    }

    // Marks the set done in its settings file.
    bool markDone() {
        set_._XLDONE = true;
        if (!set_.SAVE2FILE()) return app::NOTSAVED(app::handleOf(owner_), set_._XCFILE);
        return true;
    }

private:
    // Closes the set's and the library's symbol tables.
    void closeTables() {
        app::CLOSEDB(source_.get());
        app::CLOSEDB(target_.get());
    }

    // Copies a file of the set into the target symbol folder when the set has
    // it. A copy that fails (a full disk) stops the import with a box naming
    // the file and why: a library whose symbols lack their files is no update.
    bool copyIn(const std::string& name) {
        const std::string from = joinFolder(setDir_, name);
        if (!fs::fileExists(from)) return true;
        const std::string to = joinFolder(symDir_, name);
        fs::clearWriteFailure();
        if (common::COPYFILE32(fs::resolvePath(from).string(), to, false)) return true;
        prompt_.reset();
        closeTables();
        return app::NOTSAVED(app::handleOf(owner_), to);
    }

    // Appends one symbol of the set under the target number, with its files
    // and its own-library reference moved along; the set stays pending and
    // the tables saved before the import are kept beside them when it fails.
    bool copySymbol(const std::string& oz, long inNumber) {
        const auto record = data::DBF2ARRAY(*source_);
        const std::string newOz = outOz_ + oz.substr(std::min<std::size_t>(3, oz.size()));
        bool ok = target_->appendBlank();
        if (ok) data::ARRAY2DBF(*target_, record);
        ok = ok && target_->putString("OZ", newOz);
        const std::string dwg = source_->getString("DWG", true);
        for (const char* ending : {".DWG", ".SLD", ".BMP", "_16.BMP", "_32.BMP", "_40.BMP"})
            if (!copyIn(dwg + ending)) return false;
        std::string vis = target_->getString("VIS");
        if (vis.size() >= 3 && fs::equalNoCase(vis.substr(0, 3), "SY;") &&
            std::atol(vis.substr(3, 3).c_str()) == inNumber) {
            vis.replace(3, std::min<std::size_t>(3, vis.size() - 3), common::LEAD0(std::atol(outOz_.c_str()), 3));
            ok = ok && target_->putString("VIS", vis);
        }
        if (!(ok && target_->commit())) {
            prompt_.reset();
            const std::string table = target_->path();
            closeTables();
            return app::NOTSAVED(app::handleOf(owner_), table + "\r\n" + newOz);
        }
        return true;
    }

    // Adds the set's whole application, tag and system layer trees.
    void addSetResourceTrees(std::vector<std::string>& wanted) const {
        app::OXDBSERVERPTR tree;
        if (app::OOPEN_DBF(joinFolder(setDir_, "OXSLGR.DBF"), "", true, tree, true)) {
            for (tree->goTop(); !tree->eof(); tree->skip(1)) {
                const std::string oz = tree->getString("OZ", true);
                const std::string sys = oz.substr(0, 3);
                if (sys == "004" || sys == "005" || sys == "006") addOnce(wanted, oz);
            }
            app::CLOSEDB(tree.get());
        }
    }

    // Lists an item for the choice with its counterpart's text as cargo.
    void choose(const classification::OYOBPTR& item) {
        item->_XUCARGO = Value();
        if (auto counterpart = libSys_->SEEKOB(item->_XCOZ)) {
            if (counterpart->_XCDISPLAYSTRING.empty()) counterpart->BUILDDISPLAYSTRING();
            item->_XUCARGO = Value(counterpart->_XCDISPLAYSTRING);
        }
        chosen_.push_back(item);
        chosenSystems_.push_back(currentSys_);
    }

    QWidget* owner_;
    OXSLUPDATELIB& set_;
    const std::string& setDirectory_;
    std::string libDir_, setDir_;
    app::OXDBSERVERPTR source_, target_;
    std::unique_ptr<app::PROMPTDIALOG> prompt_;
    std::unique_ptr<classification::OYOSYSTEMS> systems_;
    classification::OYOSYSTEMPTR system_;
    std::unique_ptr<OYOBS> libTree_, setTree_;
    classification::OYOBPTR setLib_;
    std::string libOz_, outOz_, symDir_;
    bool wholeTree_ = false;
    OXSL* lib_ = nullptr;
    std::vector<classification::OYOBPTR> chosen_;
    std::vector<std::string> chosenSystems_;  // system OZ of each element
    std::string currentSys_;
    std::unique_ptr<OYOBS> setSys_, libSys_;
    app::TableSetChange change_;
};

}  // namespace

bool OXSLUPDATE::IMPORTLIB(OXSLUPDATELIB& set, const std::string& setDirectory) {
    LibraryImport import(_XOOWNER, set, setDirectory);
    import.announce();
    // The backups come before any check; once whole they stay in every outcome.
    if (!import.backUpTables()) return false;
    if (!import.checkSetFolder() || !import.openTables() || !import.readTrees() || !import.checkSymbolNames() ||
        !import.chooseTargetLibrary())
        return false;
    // From here on the import runs to its end.
    if (!import.beginChange() || !import.copySymbols() || !import.mergeGroupTree() || !import.commitChange() ||
        !import.reloadLibrary())
        return false;
    import.chooseResources(import.wantedResources());
    import.askMerge();
    import.applyResources();
    return import.saveResourceTrees() && import.markDone();
}

}  // namespace tamo::symbols
