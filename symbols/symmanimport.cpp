// The symbol manager's library update and its three imports: a library
// from another installation, the release-3 library and the signature files
// of the contour recognition.
#include "symbols/symman.h"

#include <QDialog>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/ui/promptdlg.h"
#include "app/values/oyinifile.h"
#include "classification/osystempick.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"
#include "symbols/convertoldlib.h"
#include "symbols/libraryfilecopies.h"
#include "symbols/oxsl.h"
#include "symbols/oxslresmerge.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"
#include "symbols/symmantabsym.h"

namespace tamo::symbols {

namespace {

namespace stdfs = std::filesystem;
using common::trimSpaces;

constexpr const char* kImportCaPathKey = "OXCA_PATH";

std::string importDefinitionFile() {
    return (stdfs::path(symbolSettings().libraryDataDirectory()) / "OXSL.INI").string();
}

// A file of the folder in whatever letter case it is spelled; empty when none.
std::string importFileIn(const std::string& folder, const std::string& name) {
    std::string exact = (stdfs::path(folder) / name).string();
    std::error_code ec;
    if (stdfs::is_regular_file(exact, ec)) return exact;
    const std::string found = common::firstFileMatch(exact);
    return found.empty() ? std::string() : (stdfs::path(folder) / found).string();
}

// Copies when the source exists; a missing source is skipped. False when
// the copy fails, the failure noted.
bool importCopyIfPresent(LibraryFileCopies& files, const std::string& folder, const std::string& name,
                         const std::string& target) {
    const std::string source = importFileIn(folder, name);
    return source.empty() || files.copy(source, target);
}

bool importIsLibraryOz(const std::string& oz) {
    return oz.size() == 3 && std::all_of(oz.begin(), oz.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The full OZs a library's memo and its groups' memos refer to, without duplicates.
std::vector<std::string> importDependentOzs(const OYOB& library, const OYOBS& tree) {
    std::vector<std::string> out;
    const auto add = [&out](const std::string& oz) {
        if (!oz.empty() && std::find(out.begin(), out.end(), oz) == out.end()) out.push_back(oz);
    };
    const std::vector<std::string> lines = library._XUDATA.isText() ? common::MEMO2ARRAYCRLF(library._XUDATA.text())
                                                                    : std::vector<std::string>{};
    const auto at = [&lines](std::size_t i) { return i < lines.size() ? trimSpaces(lines[i]) : std::string(); };
    for (std::size_t i = 0; i < lines.size();) {
        const std::string line = at(i);
        if (line == "[ATTDEF]") {
            // A tag without a layer has an empty fourth line: no layer to bring along.
            const std::string layer = at(i + 3);
            if (!layer.empty()) add(std::string(OXSL::KLAYEROSOZ) + layer);
            i += 6;
        } else if (line == "[LAYER]") {
            std::size_t j = i + 2;
            for (; j < lines.size() && at(j) != "[ENDLAYER]"; ++j)
                if (!at(j).empty()) add(std::string(OXSL::KLAYEROSOZ) + at(j));
            i = j + 1;
        } else {
            ++i;
        }
    }
    const std::string libOz = trimSpaces(library._XCOZ);
    for (const auto& item : tree._XAOBLIST) {
        const std::string oz = trimSpaces(item->_XCOZ);
        if (oz.size() <= libOz.size() || oz.compare(0, libOz.size(), libOz) != 0) continue;
        if (!item->_XUDATA.isText()) continue;
        for (const auto& l : common::MEMO2ARRAYCRLF(item->_XUDATA.text())) add(trimSpaces(l));
    }
    return out;
}

// The library's counterpart as the resources list shows it; nothing for none.
Value importCounterpart(const OYOBSPTR& current, const std::string& itemOz) {
    const OYOBPTR existing = current ? current->SEEKOB(itemOz) : nullptr;
    if (!existing) return Value();
    existing->BUILDDISPLAYSTRING();
    return Value(existing->_XCDISPLAYSTRING);
}

}  // namespace

// ---- library update

void SYMMANDIALOG::PBUPDATE() {
    if (importFileIn(symbolSettings().masterDataDirectory(), "OXSLGRUP.DBF").empty()) {
        app::MBOX(app::handleOf(window()), "z.Z. sind keine Update-Daten verfügbar", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION);
        return;
    }
    const std::string question = app::_T("Update für Standard-Bilbliothek, System-Layer", "MBOX") + "\r\n" +
                                 app::_T("Attribute und Applikationen durchführen ?", "MBOX");
    if (app::MBOX(app::handleOf(window()), question, app::_T("Anfrage", "MBOX"), gui::MB_YESNO | gui::MB_ICONQUESTION,
                  true) != gui::IDYES)
        return;
    // The pages are built again from the memos afterwards: what they hold goes there first.
    tabLib_->SAVEDATA();
    tabGroup_->SAVEDATA();
    UPDATEDATA();
    DISPLAYDATA(true);
}

bool SYMMANDIALOG::UPDATEDATA() {
    const std::string table = importFileIn(symbolSettings().masterDataDirectory(), "OXSLGRUP.DBF");
    if (table.empty() || !sl_) return false;
    classification::OYOSYSTEMS systems(importDefinitionFile());
    const std::pair<int, OYOBSPTR*> trees[] = {{4, &sl_->_XOAPPS}, {5, &sl_->_XOATTS}, {6, &sl_->_XOSYSTEMLAYERS}};
    for (const auto& [position, target] : trees) {
        const auto system = systems.GETOSYSTEMBYINDEX(position);
        if (!system) return false;
        OYOBS update(table, system, false, true);
        if (update._XSIRC == -1) return false;
        if (update._XAOBLIST.empty() || !*target) continue;
        // An empty macro of a tag is the flag "shown".
        if (position == 5)
            for (const auto& item : update._XAOBLIST)
                if (trimSpaces(item->_XCMACRO).empty()) item->_XCMACRO = "0";
        OYOBS& tree = **target;
        tree.ZAP();
        tree.MERGEOBS(update, {}, false, false);
        if (!tree.SAVE2DB()) return app::NOTSAVED(app::handleOf(window()), tree._XCTABLEFILE);
    }
    return true;
}

// ---- library from another installation

namespace {

// The master data folder of another installation the user chooses; empty
// when the choice is cancelled or is this installation's own, which is said.
std::string chooseOtherMasterData(QWidget* owner) {
    // There is no drive to start from: the chooser starts in the per-user folder.
    std::string from = gui::folderDialog(
        owner, app::_T("Wählen Sie ein tamoCAD-Stammverzeichnis (TYSOFT\\Stammdaten\\DB)", "DIALOG_CAPTION"),
        fs::exchangeFolder().string());
    if (from.empty()) return {};
    if (fs::equalPaths(from, symbolSettings().masterDataDirectory())) {
        app::MBOX(app::handleOf(owner), "Kein Import aus aktueller Datenbank möglich.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION);
        return {};
    }
    return from;
}

// One library of another installation brought into this one, step by step:
// the library picked, its symbols, files and groups copied, then the
// resources it refers to offered.
class OtherLibraryImport {
public:
    OtherLibraryImport(QWidget* owner, std::string from, OYOBS& groups)
        : owner_(owner), me_(app::handleOf(owner)), from_(std::move(from)), groups_(groups) {}

    // Reads the other installation's group tree and lets the user pick one
    // of its libraries; false when the folder holds none (which is said) or
    // the pick is cancelled.
    bool pickLibrary() {
        otherGroups_ = importFileIn(from_, "OXSLGR.DBF");
        if (otherGroups_.empty()) return noMasterData();
        otherTree_.emplace(otherGroups_, groups_._XOOSYSTEM, false, true);
        if (otherTree_->_XSIRC == -1 || otherTree_->_XAOBLIST.empty()) return noMasterData();
        pick_.emplace(owner_, *otherTree_, otherTree_->GETOBBYINDEX(1), std::vector<int>{1}, "",
                      std::vector<std::string>{}, true);
        pick_->SHOW();
        if (pick_->_XSIRC != 0 || !pick_->_XOOB) return false;
        library_ = pick_->_XOOB;
        libOz_ = trimSpaces(library_->_XCOZ);
        // The library number names folders: only three digits are a library.
        if (!importIsLibraryOz(libOz_)) return noMasterData();
        return true;
    }

    // Opens the other installation's symbol table.
    bool openSymbols() {
        std::string otherTable = importFileIn(from_, "OXSL.DBF");
        if (otherTable.empty()) otherTable = (stdfs::path(from_) / "OXSL.DBF").string();
        return app::OOPEN_DBF(otherTable, "", true, otherSymbols_) && otherSymbols_;
    }

    // Copies the library's symbols with their files into the own table and
    // merges its groups; false when this installation has the library
    // already, which is said.
    bool copyLibrary(app::OXDBSERVER& own) {
        app::PROMPTDIALOG prompt(owner_, "Kopiere Daten");
        prompt.show();
        prompt.DISPLAY("Prüfe Daten ...");
        if (groups_.THISOBEXISTS(libOz_)) {
            prompt.hide();
            otherSymbols_->close();
            app::MBOX(me_, "Bibliothek bereits vorhanden -> Abbruch.", "Info", gui::MB_OK | gui::MB_ICONSTOP);
            return false;
        }
        // The whole copy shows one line; there is no count per symbol.
        prompt.DISPLAY(app::_T("Kopiere Bilbliothek: ") + trimSpaces(library_->_XCDESCR) + " ...", true);
        // The symbols, their files and the group tree come whole or not at all.
        const std::string table = own.path();
        const stdfs::path target = stdfs::path(symbolSettings().symbolFileDirectory()) / libOz_;
        std::error_code ec;
        stdfs::create_directories(target, ec);
        app::TableSetChange tables;
        LibraryFileCopies files;
        const auto failed = [&](const std::string& file) {
            prompt.hide();
            otherSymbols_->close();
            return app::NOTSAVED(me_, file);
        };
        if (!tables.begin(fs::folderOf(table), {"OXSLGR.DBF", "OXSLGR.DBT"}, {"OXSLGRIX"}, {&own}))
            return failed(table);
        if (const std::string notCopied = copySymbols(own, files, target); !notCopied.empty()) return failed(notCopied);
        const std::vector<OYOBPTR> before = groups_._XAOBLIST.items();
        groups_.MERGEOBS(*otherTree_, libOz_);
        if (!groups_.SAVE2DB()) {
            groups_._XAOBLIST = before;
            return failed(groups_._XCTABLEFILE);
        }
        if (!tables.commit()) {
            groups_._XAOBLIST = before;
            return failed(table);
        }
        files.keep();
        prompt.hide();
        return true;
    }

    // The resources the library and its groups refer to, found in the other
    // installation, each after its parent, with this installation's
    // counterpart as cargo.
    std::vector<OYOBPTR> resourceCandidates(const std::string& ownGroupTable) {
        std::vector<std::string> ozs = importDependentOzs(*library_, groups_);
        std::sort(ozs.begin(), ozs.end());
        systems_.emplace(importDefinitionFile());
        std::vector<OYOBPTR> candidates;
        for (const auto& fullOz : ozs) {
            if (fullOz.size() <= 3) continue;
            const std::string systemOz = fullOz.substr(0, 3);
            const std::string itemOz = fullOz.substr(3);
            const auto& [theirs, ours] = treesOf(systemOz, ownGroupTable);
            const OYOBPTR item = theirs ? theirs->SEEKOB(itemOz) : nullptr;
            if (!item) continue;
            addParent(candidates, *theirs, ours, itemOz);
            // A parent added before may come along as a reference of its own.
            if (std::any_of(candidates.begin(), candidates.end(),
                            [&](const OYOBPTR& c) { return trimSpaces(c->_XCOBOZ) == fullOz; }))
                continue;
            item->_XUCARGO = importCounterpart(ours, itemOz);
            candidates.push_back(item);
        }
        return candidates;
    }

    // Closes the other installation's symbol table.
    void closeSymbols() { otherSymbols_->close(); }

private:
    // Tells the user the folder holds no master data; false.
    bool noMasterData() const {
        app::MBOX(me_, "Gewähltes Verzeichnis enthält keine tamoCAD-Stammdaten.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION);
        return false;
    }

    // Appends the library's symbols with plain file names to the own table
    // and copies their files into `target` through `files`;
    // the first record or file not written ends the copy. The file that
    // failed, empty when all went in.
    std::string copySymbols(app::OXDBSERVER& own, LibraryFileCopies& files, const stdfs::path& target) {
        const std::string source = (stdfs::path(from_) / ".." / "CAD_ILIB" / libOz_).string();
        const char* endings[] = {".DWG", ".SLD", ".BMP", "_35.BMP", "_40.BMP", "_16.BMP", "_32.BMP"};
        auto& other = *otherSymbols_;
        for (bool more = other.goTop(); more && !other.eof(); more = other.skip()) {
            if (other.deleted()) continue;
            const std::string oz = other.getString("OZ", true);
            if (oz.compare(0, libOz_.size(), libOz_) != 0) continue;
            // The drawing name names files: a record whose name is no plain file name is left out.
            const std::string dwg = other.getString("DWG", true);
            if (!isPlainCellName(dwg)) continue;
            const data::RecordArray record = data::DBF2ARRAY(other);
            if (!own.appendBlank() || !own.LOCKREC(oz) || !data::ARRAY2DBF(own, record) || !own.commit())
                return own.path();
            for (const char* ending : endings)
                if (const stdfs::path to = target / (dwg + ending);
                    !importCopyIfPresent(files, source, dwg + ending, to))
                    return to.string();
        }
        return {};
    }

    // The other installation's tree of a system and this one's, read once;
    // none where the system or its tree cannot be read.
    const std::pair<std::unique_ptr<OYOBS>, OYOBSPTR>& treesOf(const std::string& systemOz,
                                                               const std::string& ownGroupTable) {
        auto found = treesBySystem_.find(systemOz);
        if (found == treesBySystem_.end()) {
            const auto system = systems_->GETOSYSTEMBYOZ(systemOz);
            std::unique_ptr<OYOBS> theirs;
            OYOBSPTR ours;
            if (system) {
                theirs = std::make_unique<OYOBS>(otherGroups_, system, false, true);
                ours = std::make_shared<OYOBS>(ownGroupTable, system, false, true);
                if (theirs->_XSIRC == -1) theirs.reset();
                if (ours->_XSIRC == -1) ours.reset();
            }
            found = treesBySystem_.emplace(systemOz, std::make_pair(std::move(theirs), ours)).first;
        }
        return found->second;
    }

    // Adds the item's parent before it when the item is below its system's
    // top level and the parent is not listed yet.
    static void addParent(std::vector<OYOBPTR>& candidates, const OYOBS& theirs, const OYOBSPTR& ours,
                          const std::string& itemOz) {
        const auto* mask = theirs._XOOSYSTEM ? theirs._XOOSYSTEM->_XOOZMASK.get() : nullptr;
        if (!mask || mask->THISTITELSTUFIG(itemOz) <= 1) return;
        const std::string parentOz = mask->GETTITELOZPARTS(itemOz, 1, 1);
        const OYOBPTR parent = theirs.SEEKOB(parentOz);
        const bool listed = std::any_of(candidates.begin(), candidates.end(),
                                        [&](const OYOBPTR& c) { return trimSpaces(c->_XCOZ) == parentOz; });
        if (parent && !listed) {
            parent->_XUCARGO = importCounterpart(ours, parentOz);
            candidates.push_back(parent);
        }
    }

    QWidget* owner_;
    app::WindowHandle me_;
    std::string from_;
    OYOBS& groups_;
    std::string otherGroups_;
    std::optional<OYOBS> otherTree_;
    std::optional<classification::OSYSTEMPICKDIALOG> pick_;
    OYOBPTR library_;
    std::string libOz_;
    app::OXDBSERVERPTR otherSymbols_;
    std::optional<classification::OYOSYSTEMS> systems_;
    std::map<std::string, std::pair<std::unique_ptr<OYOBS>, OYOBSPTR>> treesBySystem_;
};

// Lets the user choose the resources to copy or overwrite and saves the
// library's trees that took them.
void mergeResources(QWidget* owner, OXSL& sl, std::vector<OYOBPTR>& candidates) {
    OXSLRESMERGEDIALOG merge(owner, false, candidates);
    merge.SHOW();
    const std::pair<const char*, OYOBSPTR*> targets[] = {
        {"002", &sl._XOLAYERS}, {"003", &sl._XOTYPES}, {"004", &sl._XOAPPS}, {"005", &sl._XOATTS}};
    for (const auto& candidate : candidates) {
        if (!candidate->_XUCARGO.isLogical() || !candidate->_XUCARGO.logical()) continue;
        const std::string systemOz = candidate->_XCOBOZ.substr(0, 3);
        for (const auto& [oz, tree] : targets) {
            if (systemOz != oz || !*tree) continue;
            auto copy = std::make_shared<OYOB>((*tree)->_XOOSYSTEM, candidate->_XCOBOZ, candidate->_XCDESCR,
                                               candidate->_XCSHORTCUT, candidate->_XCMACRO, false, candidate->_XUDATA);
            if (const OYOBPTR existing = (*tree)->SEEKOB(trimSpaces(candidate->_XCOZ)))
                (*tree)->CHANGEOB(*existing, *copy);
            else
                (*tree)->INSERTOB(copy, false, false);
        }
    }
    for (OYOBSPTR* tree : {&sl._XOLAYERS, &sl._XOTYPES, &sl._XOAPPS, &sl._XOATTS})
        if (*tree && !(*tree)->SAVE2DB()) app::NOTSAVED(app::handleOf(owner), (*tree)->_XCTABLEFILE);
}

}  // namespace

void SYMMANDIALOG::PBCONVERTR4() {
    if (!sl_ || !syms_ || !syms_->_XODB) return;
    const std::string from = chooseOtherMasterData(window());
    if (from.empty()) return;
    OtherLibraryImport import(window(), from, *oobs_);
    if (!import.pickLibrary() || !import.openSymbols() || !import.copyLibrary(*syms_->_XODB)) return;
    std::vector<OYOBPTR> candidates = import.resourceCandidates(sl_->CGROUPDB());
    if (!candidates.empty()) mergeResources(window(), *sl_, candidates);
    import.closeSymbols();
    fillTree(currentOb_);
    SETCURRENTOB();
}

// ---- release-3 library

void SYMMANDIALOG::PBCONVERT() {
    if (!syms_ || !syms_->_XODB) return;
    const std::string question = app::_T("Importiere Symbolbibliothek aus tamoCAD 3.x", "MBOX") + "\r\n" +
                                 app::_T("Bestehende Symbole werden ggf. überschrieben.", "MBOX") + "\r\n" +
                                 app::_T("Fortfahren ?", "MBOX");
    if (app::MBOX(app::handleOf(window()), question, app::_T("Anfrage", "MBOX"),
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION, true) != gui::IDYES)
        return;
    {
        app::PROMPTDIALOG prompt(window(), "Daten-Konvertierung");
        prompt.show();
        prompt.DISPLAY("Konvertiere Bibliothek aus tamoCAD 3.x");
        CONVERTOLDLIB(window(), *syms_->_XODB);
        prompt.hide();
    }
    DISPLAYDATA();
    SETSELECTED();
    MODECONTROLS();
}

// ---- signature files of the contour recognition

void SYMMANDIALOG::PBIMPORTCA() {
    if (!syms_ || !syms_->_XODB || !currentOb_) return;
    gui::FileDialogOptions options;
    options.caption = app::_T("Signature File", "DIALOG_CAPTION");
    options.filters = {{"*.oxaSIG", "*.oxaSIG"}};
    options.multiSelect = true;
    options.initialDir = defaultText(kImportCaPathKey, "");
    const std::vector<std::string> files = gui::openFileDialog(window(), options);
    if (files.empty()) return;
    symbolSettings().SETDEFAULT(kImportCaPathKey, Value(fs::folderOf(files.front())));
    const std::string table = syms_->_XODB->path();
    for (const auto& file : files) {
        const std::string name = fs::baseNameOf(file);
        const std::string folder = fs::folderOf(file);
        // The new symbol's record and the files copied for it come whole or
        // not at all.
        tabSym_->SAVEDATA();
        app::TableSetChange records;
        if (!records.begin(fs::folderOf(table), {}, {}, {syms_->_XODB.get()})) {
            (void)app::NOTSAVED(app::handleOf(window()), table);
            return;
        }
        const int at = syms_->NEWSYM(currentGroupOz(), GETINSERTINDEX());
        syms_->SYMS2LV(OLVSYMS(), currentGroupOz(), std::max(at, 1));
        SETSELECTED();
        MODECONTROLS();
        // Takes the new record back; a failure is said first, naming the file.
        const auto dropNew = [&](const std::string& notSaved) {
            if (!notSaved.empty()) (void)app::NOTSAVED(app::handleOf(window()), notSaved);
            const int select = std::max(OCURRENTSYMLVITEM() - 1, 1);
            records.rollback();
            syms_->SYMS2LV(OLVSYMS(), currentGroupOz(), select);
            SETSELECTED();
            MODECONTROLS();
        };
        const OXSLSYMPTR sym = at > 0 ? OCURRENTSYM() : nullptr;
        if (!sym) {
            dropNew(table);
            return;
        }
        // A name cut to its field would no longer name the files copied for it.
        const int dwgField = syms_->_XODB->fieldPos("DWG");
        if (dwgField && name.size() > static_cast<std::size_t>(syms_->_XODB->field(dwgField).length)) {
            app::MBOX(app::handleOf(window()),
                      app::_T("Symbol nicht gespeichert, der Wert ist zu lang für das Feld") + " DWG: " + name,
                      app::_T("Symbol"), gui::MB_OK | gui::MB_ICONEXCLAMATION, true);
            dropNew({});
            continue;
        }
        sym->_XCDWG = name;
        std::error_code ec;
        if (stdfs::exists(sym->CDWGFILE(), ec)) {
            const std::string question = app::_T("Symbol: ", "MBOX") + name +
                                         app::_T(" existiert in dieser Bibliothek bereits.", "MBOX") + "\r\n" +
                                         app::_T("Überschreiben ?", "MBOX");
            if (app::MBOX(app::handleOf(window()), question, app::_T("Anfrage", "MBOX"),
                          gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION, true) != gui::IDYES) {
                // The new record goes again; the existing symbol's files and
                // cell stay untouched, so no job goes to the CAD side.
                dropNew({});
                continue;
            }
        }
        const std::pair<std::string, std::string> copies[] = {{name + ".DWG", sym->CDWGFILE()},
                                                              {name + ".SLD", sym->CSLDFILE()},
                                                              {name + "_35.BMP", sym->CBMP35FILE()},
                                                              {name + "_40.BMP", sym->CBMP40FILE()}};
        LibraryFileCopies copied;
        for (const auto& [from, to] : copies)
            if (!importCopyIfPresent(copied, folder, from, to)) {
                dropNew(to);
                return;
            }
        sym->_XCDESCR = name;
        app::OYINIFILE signature(file);
        double* sizes[] = {&sym->_XFSX, &sym->_XFSY, &sym->_XFLX, &sym->_XFLY, &sym->_XFVX, &sym->_XFVY};
        const char* keys[] = {"SX", "SY", "LX", "LY", "VX", "VY"};
        for (int i = 0; i < 6; ++i) *sizes[i] = num::val(trimSpaces(signature.GETSTRINGVALUE("OXSL", keys[i], "0")));
        if (!sym->REFRESH(*syms_->_XODB) || !records.commit()) {
            dropNew(table);
            return;
        }
        copied.keep();
        REFRESHLV();
    }
}

}  // namespace tamo::symbols
