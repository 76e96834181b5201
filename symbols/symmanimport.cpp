// The symbol manager's library update and its three imports: a library
// from another installation, the release-3 library and the signature files
// of the contour recognition.
#include "symbols/symman.h"

#include <QDialog>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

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
#include "symbols/oxsl.h"
#include "symbols/oxslresmerge.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"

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
    const std::string exact = (stdfs::path(folder) / name).string();
    std::error_code ec;
    if (stdfs::is_regular_file(exact, ec)) return exact;
    const std::string found = common::firstFileMatch(exact);
    return found.empty() ? std::string() : (stdfs::path(folder) / found).string();
}

// Copies when the source exists; a missing source is skipped.
void importCopyIfPresent(const std::string& folder, const std::string& name, const std::string& target) {
    const std::string source = importFileIn(folder, name);
    if (source.empty()) return;
    std::error_code ec;
    stdfs::create_directories(stdfs::path(target).parent_path(), ec);
    stdfs::copy_file(source, target, stdfs::copy_options::overwrite_existing, ec);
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

void SYMMANDIALOG::PBCONVERTR4() {
    if (!sl_ || !syms_ || !syms_->_XODB) return;
    const app::WindowHandle me = app::handleOf(window());
    // There is no drive to start from: the chooser starts in the per-user folder.
    const std::string from = gui::folderDialog(
        window(), app::_T("Wählen Sie ein tamoCAD-Stammverzeichnis (TYSOFT\\Stammdaten\\DB)", "DIALOG_CAPTION"),
        fs::exchangeFolder().string());
    if (from.empty()) return;
    if (fs::equalPaths(from, symbolSettings().masterDataDirectory())) {
        app::MBOX(me, "Kein Import aus aktueller Datenbank möglich.", "Info", gui::MB_OK | gui::MB_ICONINFORMATION);
        return;
    }
    const std::string otherGroups = importFileIn(from, "OXSLGR.DBF");
    const auto noMasterData = [me] {
        app::MBOX(me, "Gewähltes Verzeichnis enthält keine tamoCAD-Stammdaten.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION);
    };
    if (otherGroups.empty()) {
        noMasterData();
        return;
    }
    OYOBS otherTree(otherGroups, oobs_->_XOOSYSTEM, false, true);
    if (otherTree._XSIRC == -1 || otherTree._XAOBLIST.empty()) {
        noMasterData();
        return;
    }
    classification::OSYSTEMPICKDIALOG pick(window(), otherTree, otherTree.GETOBBYINDEX(1), {1}, "", {}, true);
    pick.SHOW();
    if (pick._XSIRC != 0 || !pick._XOOB) return;
    const OYOBPTR library = pick._XOOB;
    const std::string libOz = trimSpaces(library->_XCOZ);
    // The library number names folders: only three digits are a library.
    if (!importIsLibraryOz(libOz)) {
        noMasterData();
        return;
    }
    std::string otherTable = importFileIn(from, "OXSL.DBF");
    if (otherTable.empty()) otherTable = (stdfs::path(from) / "OXSL.DBF").string();
    app::OXDBSERVERPTR otherSymbols;
    if (!app::OOPEN_DBF(otherTable, "", true, otherSymbols) || !otherSymbols) return;

    {
        app::PROMPTDIALOG prompt(window(), "Kopiere Daten");
        prompt.show();
        prompt.DISPLAY("Prüfe Daten ...");
        if (oobs_->THISOBEXISTS(libOz)) {
            prompt.hide();
            otherSymbols->close();
            app::MBOX(me, "Bibliothek bereits vorhanden -> Abbruch.", "Info", gui::MB_OK | gui::MB_ICONSTOP);
            return;
        }
        // The whole copy shows one line; there is no count per symbol.
        prompt.DISPLAY(app::_T("Kopiere Bilbliothek: ") + trimSpaces(library->_XCDESCR) + " ...", true);

        const stdfs::path target = stdfs::path(symbolSettings().symbolFileDirectory()) / libOz;
        const std::string source = (stdfs::path(from) / ".." / "CAD_ILIB" / libOz).string();
        std::error_code ec;
        stdfs::create_directories(target, ec);
        app::OXDBSERVER& own = *syms_->_XODB;
        const char* endings[] = {".DWG", ".SLD", ".BMP", "_35.BMP", "_40.BMP", "_16.BMP", "_32.BMP"};
        for (bool more = otherSymbols->goTop(); more && !otherSymbols->eof(); more = otherSymbols->skip()) {
            if (otherSymbols->deleted()) continue;
            const std::string oz = otherSymbols->getString("OZ", true);
            if (oz.compare(0, libOz.size(), libOz) != 0) continue;
            // The drawing name names files: a record whose name is no plain file name is left out.
            const std::string dwg = otherSymbols->getString("DWG", true);
            if (!isPlainCellName(dwg)) continue;
            const data::RecordArray record = data::DBF2ARRAY(*otherSymbols);
            if (!own.appendBlank()) break;
            if (!own.LOCKREC(oz) || !data::ARRAY2DBF(own, record) || !own.commit()) break;
            for (const char* ending : endings)
                importCopyIfPresent(source, dwg + ending, (target / (dwg + ending)).string());
        }
        oobs_->MERGEOBS(otherTree, libOz);
        const bool saved = oobs_->SAVE2DB();
        prompt.hide();
        if (!saved) app::NOTSAVED(app::handleOf(window()), oobs_->_XCTABLEFILE);
    }

    // The resources the library and its groups refer to, found in the other installation.
    std::vector<std::string> ozs = importDependentOzs(*library, *oobs_);
    std::sort(ozs.begin(), ozs.end());
    classification::OYOSYSTEMS systems(importDefinitionFile());
    std::map<std::string, std::pair<std::unique_ptr<OYOBS>, OYOBSPTR>> treesBySystem;
    std::vector<OYOBPTR> candidates;
    const auto listed = [&candidates](const std::string& itemOz) {
        return std::any_of(candidates.begin(), candidates.end(),
                           [&](const OYOBPTR& c) { return trimSpaces(c->_XCOZ) == itemOz; });
    };
    for (const auto& fullOz : ozs) {
        if (fullOz.size() <= 3) continue;
        const std::string systemOz = fullOz.substr(0, 3);
        const std::string itemOz = fullOz.substr(3);
        auto found = treesBySystem.find(systemOz);
        if (found == treesBySystem.end()) {
            const auto system = systems.GETOSYSTEMBYOZ(systemOz);
            std::unique_ptr<OYOBS> theirs;
            OYOBSPTR ours;
            if (system) {
                theirs = std::make_unique<OYOBS>(otherGroups, system, false, true);
                ours = std::make_shared<OYOBS>(sl_->CGROUPDB(), system, false, true);
                if (theirs->_XSIRC == -1) theirs.reset();
                if (ours->_XSIRC == -1) ours.reset();
            }
            found = treesBySystem.emplace(systemOz, std::make_pair(std::move(theirs), ours)).first;
        }
        const auto& [theirs, ours] = found->second;
        const OYOBPTR item = theirs ? theirs->SEEKOB(itemOz) : nullptr;
        if (!item) continue;
        const auto* mask = theirs->_XOOSYSTEM ? theirs->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
        if (mask && mask->THISTITELSTUFIG(itemOz) > 1) {
            const std::string parentOz = mask->GETTITELOZPARTS(itemOz, 1, 1);
            const OYOBPTR parent = theirs->SEEKOB(parentOz);
            if (parent && !listed(parentOz)) {
                parent->_XUCARGO = importCounterpart(ours, parentOz);
                candidates.push_back(parent);
            }
        }
        // A parent added before may come along as a reference of its own.
        if (std::any_of(candidates.begin(), candidates.end(),
                        [&](const OYOBPTR& c) { return trimSpaces(c->_XCOBOZ) == fullOz; }))
            continue;
        item->_XUCARGO = importCounterpart(ours, itemOz);
        candidates.push_back(item);
    }

    if (!candidates.empty()) {
        OXSLRESMERGEDIALOG merge(window(), false, candidates);
        merge.SHOW();
        const std::pair<const char*, OYOBSPTR*> targets[] = {
            {"002", &sl_->_XOLAYERS}, {"003", &sl_->_XOTYPES}, {"004", &sl_->_XOAPPS}, {"005", &sl_->_XOATTS}};
        for (const auto& candidate : candidates) {
            if (!candidate->_XUCARGO.isLogical() || !candidate->_XUCARGO.logical()) continue;
            const std::string systemOz = candidate->_XCOBOZ.substr(0, 3);
            for (const auto& [oz, tree] : targets) {
                if (systemOz != oz || !*tree) continue;
                auto copy = std::make_shared<OYOB>((*tree)->_XOOSYSTEM, candidate->_XCOBOZ, candidate->_XCDESCR,
                                                   candidate->_XCSHORTCUT, candidate->_XCMACRO, false,
                                                   candidate->_XUDATA);
                if (const OYOBPTR existing = (*tree)->SEEKOB(trimSpaces(candidate->_XCOZ)))
                    (*tree)->CHANGEOB(*existing, *copy);
                else
                    (*tree)->INSERTOB(copy, false, false);
            }
        }
        for (OYOBSPTR* tree : {&sl_->_XOLAYERS, &sl_->_XOTYPES, &sl_->_XOAPPS, &sl_->_XOATTS})
            if (*tree && !(*tree)->SAVE2DB()) app::NOTSAVED(app::handleOf(window()), (*tree)->_XCTABLEFILE);
    }
    otherSymbols->close();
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
    for (const auto& file : files) {
        PBNEW();
        const OXSLSYMPTR sym = OCURRENTSYM();
        if (!sym) continue;
        const std::string name = fs::baseNameOf(file);
        const std::string folder = fs::folderOf(file);
        const auto dropNew = [&] {
            const int select = std::max(OCURRENTSYMLVITEM() - 1, 1);
            syms_->DELETESYMS({std::make_shared<OXSLSYM>(*sym)}, true);
            syms_->SYMS2LV(OLVSYMS(), currentGroupOz(), select);
            SETSELECTED();
            MODECONTROLS();
        };
        // A name cut to its field would no longer name the files copied for it.
        const int dwgField = syms_->_XODB->fieldPos("DWG");
        if (dwgField && name.size() > static_cast<std::size_t>(syms_->_XODB->field(dwgField).length)) {
            app::MBOX(app::handleOf(window()),
                      app::_T("Symbol nicht gespeichert, der Wert ist zu lang für das Feld") + " DWG: " + name,
                      app::_T("Symbol"), gui::MB_OK | gui::MB_ICONEXCLAMATION, true);
            dropNew();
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
                dropNew();
                continue;
            }
        }
        importCopyIfPresent(folder, name + ".DWG", sym->CDWGFILE());
        importCopyIfPresent(folder, name + ".SLD", sym->CSLDFILE());
        importCopyIfPresent(folder, name + "_35.BMP", sym->CBMP35FILE());
        importCopyIfPresent(folder, name + "_40.BMP", sym->CBMP40FILE());
        sym->_XCDESCR = name;
        app::OYINIFILE signature(file);
        double* sizes[] = {&sym->_XFSX, &sym->_XFSY, &sym->_XFLX, &sym->_XFLY, &sym->_XFVX, &sym->_XFVY};
        const char* keys[] = {"SX", "SY", "LX", "LY", "VX", "VY"};
        for (int i = 0; i < 6; ++i) *sizes[i] = num::val(trimSpaces(signature.GETSTRINGVALUE("OXSL", keys[i], "0")));
        sym->REFRESH(*syms_->_XODB);
        REFRESHLV();
    }
}

}  // namespace tamo::symbols
