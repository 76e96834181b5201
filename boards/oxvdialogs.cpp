/*
 * Lets the user browse a symbol library's folders and DWG files, pick a symbol with its phase, and
 * edit or delete its stored record. Selecting a folder sets folder_, refills the list and, through
 * the virtual DISPLAYDATA, shows the preview and loads symdata_, which the buttons then work on.
 * The library must be opened before the tree is built, since the tree's root comes from oxvdata_.
 * The master data dialog writes the fields back when the selection leaves a symbol, so the old
 * record must be stored before the next one is loaded. The last symbol and phase outlive the
 * insert dialog in one shared object.
 */
#include "boards/oxvdialogs.h"

#include <QDialog>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/ui/laterdialog.h"

#include "app/ui/mbox.h"
#include "app/values/oysetup.h"
#include "boards/oxattribs.h"
#include "boards/schematicdata.h"
#include "boards/schematiclinks.h"
#include "cadlink/dispatchtable.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "data/oyrltcdlg.h"
#include "data/projnav.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

// An empty path becomes "/". The trailing slash matters because tree keys and subfolder paths are
// built by plain appending.
std::string dlgWithSlash(std::string p) {
    p = fs::normalizeSeparators(p);
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

// Strips repeated trailing slashes but leaves a lone "/" standing, so a root path does not become
// an empty one.
std::string dlgWithoutSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The extensions come from the setup; the fixed ones serve while there is no application object.
std::string dlgExtension(bool slide) {
    const app::OYSETUP* s = app::appObject();
    if (!s) return slide ? ".SLD" : ".DWG";
    return slide ? s->CSLDEXTENSION() : s->CCADEXTENSION();
}

std::string numberText(int n) { return std::to_string(n); }

SCHEMATICLINKS& builtInLinks() {
    static SCHEMATICLINKS links;
    return links;
}
// Not owned: an object set here must stay alive until it is replaced. Null brings the built-in one
// back.
SCHEMATICLINKS* g_schematicLinks = nullptr;

// Held by pointer so that resetInsDefault can drop the object and the next insDefault call builds
// a new one.
std::unique_ptr<OXVINSDEFAULT>& insDefaultSlot() {
    static std::unique_ptr<OXVINSDEFAULT> slot;
    return slot;
}

}  // namespace

std::string SCHEMATICLINKS::GETDISKFILENAME(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}
SCHEMATICLINKS& schematicLinks() { return g_schematicLinks ? *g_schematicLinks : builtInLinks(); }
void setSchematicLinks(SCHEMATICLINKS* links) { g_schematicLinks = links; }

// ---- folder tree --------------------------------------------------------------------------------

OXDIRTV::OXDIRTV(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget)
    : OYTREEVIEW(owner, res, widget) {}
OXDIRTV::~OXDIRTV() = default;

// Returns a copy, so changing it does not alter the tree; UPDATETV writes its change back with
// setItem. An unknown item or a value of another type gives nothing.
std::optional<OXDIRTV::Folder> OXDIRTV::folderOf(const std::string& item) const {
    const gui::TreeViewItem* it = itemRef(item);
    if (!it) return std::nullopt;
    if (const auto* f = std::any_cast<Folder>(&it->value)) return *f;
    return std::nullopt;
}

void OXDIRTV::addFolder(const std::string& parent, const std::string& path, const std::string& text) {
    gui::TreeViewItem it;
    // The upper-cased full path is the item's key, which lets SELECTDEFAULT find a folder whatever
    // the case of the path it is given.
    it.name = symbolKeyUpper(path);
    it.text = text;
    it.value = Folder{false, path};
    it.image = 1;
    it.selectedImage = 2;
    addItem(parent, it);
}

void OXDIRTV::REINIT(const std::string& libraryFolder, const std::string& select) {
    deleteAll();
    images_ = std::make_unique<gui::ImageList>(16, 16);
    images_->add(data::dialogBitmap("NAV1"));
    images_->add(data::dialogBitmap("NAV2"));
    setImageList(images_.get());
    _XCROOT = dlgWithSlash(libraryFolder);
    addFolder("", _XCROOT, _XCROOT);
    // The placeholder gives the root a child, so that it can be expanded before its folders are
    // read. UPDATETV removes it by the name built here, the item's key plus "DUMMY".
    gui::TreeViewItem dummy;
    dummy.name = symbolKeyUpper(_XCROOT) + "DUMMY";
    dummy.text = "DUMMY";
    dummy.value = Folder{false, "Dummy"};
    addItem(symbolKeyUpper(_XCROOT), dummy);
    SELECTDEFAULT(select);
}

// Reads one level of subfolders and puts them in the placeholder's place. Under the key "C:/SYM/"
// the placeholder is "C:/SYM/DUMMY", while a real folder of that name gets "C:/SYM/DUMMY/", so the
// two keys stay apart.
void OXDIRTV::UPDATETV(const std::string& item) {
    auto it = this->item(item);
    if (!it) return;
    auto* f = std::any_cast<Folder>(&it->value);
    if (!f || f->expanded || f->path == "DUMMY" || f->path == "Dummy") return;
    gui::WaitCursor wait;
    // The flag is written back before the disk is read, so a further call for this item stops at
    // the check above instead of adding the folders twice.
    f->expanded = true;
    const std::string path = f->path;
    setItem(item, *it);
    ++reads_;
    const std::vector<std::string> dirs = data::GETDIRS(path, true);
    deleteItem(item + "DUMMY");
    for (const std::string& name : dirs) {
        const std::string sub = path + name + "/";
        addFolder(item, sub, name);
        // One level of looking ahead: a folder with subfolders gets a placeholder and can be
        // expanded, but its own children are not read until then.
        if (data::HASDIRS(sub, true)) {
            gui::TreeViewItem dummy;
            dummy.name = symbolKeyUpper(sub) + "DUMMY";
            dummy.text = name;
            dummy.value = Folder{false, "DUMMY"};
            addItem(symbolKeyUpper(sub), dummy);
        }
    }
    sortChildrenByText(item);
}

void OXDIRTV::SELECTDEFAULT(const std::string& pathIn) {
    const std::string root = symbolKeyUpper(_XCROOT);
    // No folder to select: the root, expanded.
    if (common::trimSpaces(pathIn).empty()) {
        UPDATETV(root);
        expand(root);
        selectItem(root);
        return;
    }
    // Works from the outermost level down. A child has an item only after its parent was read, so
    // UPDATETV must come first in each round. Levels without an item, such as those above the
    // library root, are skipped, and the selection rests on the deepest level found.
    for (const std::string& level : common::GETPATHPARTS(dlgWithoutSlash(fs::normalizeSeparators(pathIn)))) {
        const std::string name = symbolKeyUpper(level);
        if (!hasItem(name)) continue;
        UPDATETV(name);
        expand(name);
        selectItem(name);
    }
}

// ---- last choices -------------------------------------------------------------------------------

std::string OXVINSDEFAULT::GETLASTSYMBOL(const std::string& lib) const {
    if (lib == "3P") return last3P;
    if (lib == "1P") return last1P;
    return {};
}

bool OXVINSDEFAULT::SETLASTSYMBOL(const std::string& lib, const std::string& path) {
    if (lib == "3P") last3P = path;
    if (lib == "1P") last1P = path;
    return true;
}

// Without `poles` the earlier pole count stays, and with it the decision in GETNEXTPHASE whether
// the phase moves on.
bool OXVINSDEFAULT::SETLASTPHASE(std::optional<int> poles, const std::string& phase) {
    if (poles) lastPoles = static_cast<std::int16_t>(*poles);
    lastPhase = phase;
    return true;
}

// After a one-pole symbol on "L2" this gives "L3", and after "L3" it wraps to "L1". With lastPoles
// 3, or 0 as at the start, it gives "L1". One pole with some other phase text gives an empty
// string, and the insert dialog then leaves its phase buttons as they are.
std::string OXVINSDEFAULT::GETNEXTPHASE() const {
    if (lastPoles != 1) return "L1";
    if (lastPhase == "L1") return "L2";
    if (lastPhase == "L2") return "L3";
    if (lastPhase == "L3") return "L1";
    return {};
}

// The reference is valid until resetInsDefault destroys the object, so callers should fetch it
// anew rather than keep it.
OXVINSDEFAULT& insDefault() {
    auto& slot = insDefaultSlot();
    if (!slot) slot = std::make_unique<OXVINSDEFAULT>();
    return *slot;
}
void resetInsDefault() { insDefaultSlot().reset(); }

// ---- browsing -----------------------------------------------------------------------------------

OXVBROWSEDIALOG::OXVBROWSEDIALOG(QWidget* owner, const std::string& resource, bool calledByCad)
    : _OXBASEDIALOG(owner, resource, calledByCad),
      TVDIR(adopt<OXDIRTV>("TVDIR")),
      LBSYM(get<gui::ListBox>("LBSYM")),
      SLIDE(adopt<common::OXICON>("SLIDE")) {
    // The handlers are connected here once, but the selection handler is virtual, so the derived
    // dialogs' versions run.
    on("TVDIR", gui::Event::Expanding, [this] { TREEVIEWITEMEXPANDING(TVDIR.eventItem()); });
    on("TVDIR", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(TVDIR.eventItem()); });
}

OXVBROWSEDIALOG::~OXVBROWSEDIALOG() = default;

// Must succeed before initialSelection is of use. On false the derived constructors return at
// once, before they connect their own handlers.
bool OXVBROWSEDIALOG::openLibrary(const std::string& lib) {
    lib_ = lib;
    oxvdata_ = schematicData().makeSymbolData(lib);
    // A library other than "1P" and "3P" has no folder to browse.
    if (!oxvdata_ || oxvdata_->_XSIRC != 0 || common::trimSpaces(oxvdata_->_XCLIBPATH).empty()) {
        _XSIRC = -1;
        return false;
    }
    const OXVSETTINGS settings;
    SLIDE.SCALE(settings._XFSLIDEFACTOR);
    SLIDE.OFFSETY(settings._XISLIDEOFFSET);
    return true;
}

void OXVBROWSEDIALOG::TREEVIEWITEMEXPANDING(const std::string& item) {
    const auto f = TVDIR.folderOf(item);
    if (f && !f->expanded) TVDIR.UPDATETV(item);
}

void OXVBROWSEDIALOG::TREEVIEWSELECTIONCHANGED(const std::string& item) {
    const auto f = TVDIR.folderOf(item);
    if (!f || f->path == "DUMMY" || f->path == "Dummy") return;
    // symbolPathOf puts its own slash between folder and name, so the trailing one is dropped:
    // "C:/SYM/MOTOR/" is kept as "C:/SYM/MOTOR".
    folder_ = dlgWithoutSlash(f->path);
    DISPLAYDATA();
}

void OXVBROWSEDIALOG::DISPLAYDATA() { fillList(); }

// Item numbers start at 1; 0 or less means that nothing is selected.
std::string OXVBROWSEDIALOG::currentItem() const {
    const int no = LBSYM.currentItemNo();
    return no > 0 ? LBSYM.itemText(no) : std::string();
}

void OXVBROWSEDIALOG::fillList() {
    LBSYM.clear();
    if (folder_.empty()) return;
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(fs::resolvePath(folder_), ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string file = e.path().filename().string();
        // "*.DWG" without regard to case.
        if (file.size() <= 4 || !fs::equalNoCase(file.substr(file.size() - 4), ".DWG")) continue;
        const std::string disk = schematicLinks().GETDISKFILENAME(e.path().string());
        names.push_back(common::FILENAMEWITHOUTEXTENSION(disk));
    }
    // Names that differ only in case compare equal when folded, so the plain comparison settles
    // their order and the list comes out the same whatever order the disk delivers.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string fa = fs::foldCase(a), fb = fs::foldCase(b);
        return fa != fb ? fa < fb : a < b;
    });
    for (const auto& n : names) LBSYM.addItem(n);
    if (LBSYM.itemCount() > 0) LBSYM.setCurrentItemNo(1);
}

// The existence of the slide file is not checked here; the path returned is the one that was asked
// for.
std::string OXVBROWSEDIALOG::showPreview() {
    const std::string item = currentItem();
    if (item.empty()) {
        SLIDE.BLANK();
        return {};
    }
    const std::string file = symbolPathOf(item) + dlgExtension(true);
    SLIDE.SETIMAGE(file);
    SLIDE.DISPLAYIMAGE();
    return file;
}

bool OXVBROWSEDIALOG::initialSelection(const std::string& symbolPath) {
    std::string folder, name;
    if (!common::trimSpaces(symbolPath).empty()) {
        std::string drive, dir, file, ext;
        // The symbol path has no extension. One is appended before the split so that a dot within
        // the name, as in "K1.5", is not taken for the start of an extension.
        common::OXSPLITPATH(fs::normalizeSeparators(symbolPath) + dlgExtension(false), drive, dir, file, ext);
        folder = dlgWithoutSlash(drive + dir);
        name = symbolKeyUpper(file);
    }
    // Cleared first, so that a tree without a selection does not leave the previous folder's
    // symbols standing.
    folder_.clear();
    LBSYM.clear();
    TVDIR.REINIT(oxvdata_ ? oxvdata_->_XCLIBPATH : std::string(), folder);
    // Selecting in code tells nobody: the folder's list is filled here.
    if (!TVDIR.selectedItem().empty()) TREEVIEWSELECTIONCHANGED(TVDIR.selectedItem());
    if (name.empty()) return false;
    for (int i = 1; i <= LBSYM.itemCount(); ++i) {
        if (symbolKeyUpper(LBSYM.itemText(i)) == name) {
            LBSYM.setCurrentItemNo(i);
            return true;
        }
    }
    // The folder may still have been found: its list is then filled and the first symbol selected,
    // and only the wanted name is missing.
    return false;
}

// ---- insert dialog ------------------------------------------------------------------------------

OXVINSDIALOG::OXVINSDIALOG(QWidget* owner, bool calledByCad, const std::string& initialPath, const std::string& lib)
    : OXVBROWSEDIALOG(owner, "OXVINSWIN", calledByCad) {
    setClassName("OXVINSDIALOG");
    std::string initial = initialPath;
    std::string library = lib;
    // The CAD side sends the library and, optionally, the last phase. The constructor's own `lib`
    // and `initialPath` are then not used; the starting symbol is the last one chosen in that
    // library.
    if (calledByCad) {
        const auto& p = receivedParameters();
        library = p.empty() ? std::string() : p[0];
        if (p.size() > 1 && !p[1].empty()) insDefault().SETLASTPHASE(std::nullopt, p[1]);
        initial = insDefault().GETLASTSYMBOL(library);
    }
    if (!openLibrary(library)) return;
    // Stands until PBOK sets 0, so the caller can tell a chosen symbol from a dialog that was left
    // without one.
    _XSIRC = 2;
    if (!calledByCad) {
        control("RBGROUPPHASE")->setCaption("");
        for (const char* n : {"RBL1", "RBL2", "RBL3"}) control(n)->hide();
    }
    on("LBSYM", gui::Event::SelectionChanged, [this] { DISPLAYSLIDE(); });
    on("LBSYM", gui::Event::DoubleClicked, [this] { PBOK(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    MODECONTROLS();
    // The initial selection.
    if (initialSelection(initial)) DISPLAYSLIDE();
    // Needed again here because the initial selection is made in code and may have changed whether
    // a symbol is selected.
    MODECONTROLS();
}

// The base call refills the list first; MODECONTROLS then reads the new selection from it.
void OXVINSDIALOG::TREEVIEWSELECTIONCHANGED(const std::string& item) {
    OXVBROWSEDIALOG::TREEVIEWSELECTIONCHANGED(item);
    MODECONTROLS();
}

void OXVINSDIALOG::DISPLAYDATA() {
    fillList();
    DISPLAYSLIDE();
}

// Keeps symdata_ in step with the selected symbol, which PBOK relies on. Since the phase buttons
// apply to one-pole symbols, they are disabled for other pole counts and when there is no record.
void OXVINSDIALOG::DISPLAYSLIDE() {
    const std::string item = currentItem();
    auto& l1 = get<gui::Button>("RBL1");
    auto& l2 = get<gui::Button>("RBL2");
    auto& l3 = get<gui::Button>("RBL3");
    if (item.empty()) {
        for (auto* b : {&l1, &l2, &l3}) b->setEnabled(false);
        symdata_.reset();
        SLIDE.BLANK();
        return;
    }
    // Looked up without lookupOnly, so selecting a symbol that has no record yet creates one with
    // the defaults.
    symdata_ = oxvdata_ ? oxvdata_->GETSYMBOLDATA(symbolPathOf(item)) : nullptr;
    showPreview();
    if (symdata_ && symdata_->_XSIPOLE == 1) {
        for (auto* b : {&l1, &l2, &l3}) b->setEnabled(true);
        const std::string next = insDefault().GETNEXTPHASE();
        if (next == "L1" || next == "L2" || next == "L3") {
            l1.setChecked(next == "L1");
            l2.setChecked(next == "L2");
            l3.setChecked(next == "L3");
        }
    } else {
        for (auto* b : {&l1, &l2, &l3}) b->setEnabled(false);
    }
}

void OXVINSDIALOG::MODECONTROLS() { control("PBOK")->setEnabled(LBSYM.currentItemNo() > 0); }

void OXVINSDIALOG::PBOK() {
    const std::string item = currentItem();
    // Without a record (one that could not be created) there is nothing to hand on.
    if (item.empty() || !symdata_) return;
    const std::string path = symbolPathOf(item);
    if (!LCALLEDBYCAD()) {
        _XCSYMBOL = path;
        _XCSYMNAME = item;
    }
    // For one pole the phase is cut from the name of the checked button: "RBL2" without its first
    // two characters is "L2". With no button checked it stays empty. Other pole counts take all
    // three phases.
    std::string phase = "L1L2L3";
    if (symdata_->_XSIPOLE == 1) {
        phase.clear();
        for (const char* n : {"RBL1", "RBL2", "RBL3"})
            if (get<gui::Button>(n).isChecked()) phase = std::string(n).substr(2);
    }
    // Remembered for the next insertion: a one-pole symbol placed on "L1" makes the next one-pole
    // symbol start with "L2".
    insDefault().SETLASTPHASE(symdata_->_XSIPOLE, phase);
    insDefault().SETLASTSYMBOL(lib_, path);
    OXVEED key;
    key._XCPHASE = phase;
    key._XISTRKRNR = -1;
    if (LCALLEDBYCAD()) {
        // The results are read by position, so their order is part of the agreement with the CAD
        // side: path, busbar kind, poles, phase, distance to L1, cyclic flag and tag.
        setStatusToSend("JOB");
        setResultsToSend({path, numberText(symdata_->_XSISS), numberText(symdata_->_XSIPOLE), phase,
                          numberText(symdata_->_XSIGEOMDISTL1), symdata_->_XLCYCLE ? "1" : "0", key.CTAG()});
    }
    _XSIRC = 0;
    ENDDIALOG(0);
}

// The pointer can be null here when the library could not be opened.
void OXVINSDIALOG::CLEANUP() {
    if (oxvdata_) oxvdata_->DESTROY();
}

// ---- master data dialog -------------------------------------------------------------------------

OXVDEFDIALOG::OXVDEFDIALOG(QWidget* owner, bool calledByCad, const std::string& lib)
    : OXVBROWSEDIALOG(owner, "OXVDEFWIN", calledByCad) {
    setClassName("OXVDEFDIALOG");
    std::string library = lib;
    const auto& p = receivedParameters();
    if (calledByCad) library = p.empty() ? std::string() : p[0];
    if (!openLibrary(library)) return;
    if (calledByCad) {
        // What the CAD side reports is stored before the dialog shows it.
        oxvdata_->STORECADPARAMETERS(p);
        // The second parameter is the path of the symbol just reported, so the dialog opens on it.
        symbolPath_ = p.size() > 1 ? p[1] : std::string();
    }
    _XSIRC = 2;
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("LBSYM", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    // The lists must be filled before the first DISPLAYSYMBOL, which selects their entries by
    // value.
    OXVDATA::INITSSLB(get<gui::ComboBox>("CBSS"));
    OXVDATA::INITPOLELB(get<gui::ComboBox>("CBPOLE"));
    OXVDATA::INITLEITERLB(get<gui::ComboBox>("CBLEITER"));
    enableData(false);
    if (initialSelection(symbolPath_)) DISPLAYSYMBOL();
}

void OXVDEFDIALOG::enableData(bool on) {
    for (const char* n : {"CBSS", "CBPOLE", "CBLEITER", "SLESIZE", "SLEDISTL1", "CBCYCLE"}) control(n)->setEnabled(on);
}

// The placeholder check is repeated before the base call so that such an item does not trigger
// storing. The old symbol is stored while the fields still show it, then released so that its
// record is not written again with the next symbol's values.
void OXVDEFDIALOG::TREEVIEWSELECTIONCHANGED(const std::string& item) {
    const auto f = TVDIR.folderOf(item);
    if (!f || f->path == "DUMMY" || f->path == "Dummy") return;
    STOREDATA();
    symdata_.reset();
    OXVBROWSEDIALOG::TREEVIEWSELECTIONCHANGED(item);
}

void OXVDEFDIALOG::DISPLAYDATA() {
    fillList();
    DISPLAYSYMBOL();
}

// When this runs the list already stands on the new symbol, while the fields and symdata_ still
// belong to the previous one. Loading first would lose the edits.
void OXVDEFDIALOG::LISTBOXSELECT() {
    STOREDATA();
    DISPLAYSYMBOL();
}

void OXVDEFDIALOG::DISPLAYSLIDE() {
    const std::string item = currentItem();
    if (item.empty()) {
        SLIDE.BLANK();
        return;
    }
    const app::OYSETUP* s = app::appObject();
    if (s && s->LDEBUGMSG())
        app::MBOX(app::handleOf(window()), "SLD: " + symbolPathOf(item) + dlgExtension(true), "Info", gui::MB_OK, true);
    showPreview();
}

// Without a record the fields are disabled and keep their old contents; STOREDATA ignores them
// because symdata_ is null.
bool OXVDEFDIALOG::DISPLAYSYMBOL() {
    DISPLAYSLIDE();
    const std::string item = currentItem();
    symdata_ = item.empty() || !oxvdata_ ? nullptr : oxvdata_->GETSYMBOLDATA(symbolPathOf(item));
    if (!symdata_) {
        enableData(false);
        return false;
    }
    enableData(true);
    get<gui::ComboBox>("CBSS").selectValue(numberText(symdata_->_XSISS));
    get<gui::ComboBox>("CBPOLE").selectValue(numberText(symdata_->_XSIPOLE));
    get<gui::ComboBox>("CBLEITER").selectValue(numberText(symdata_->_XSILEITER));
    get<gui::Edit>("SLESIZE").setText(numberText(symdata_->_XSIGEOMSIZE));
    get<gui::Edit>("SLEDISTL1").setText(numberText(symdata_->_XSIGEOMDISTL1));
    get<gui::Button>("CBCYCLE").setChecked(symdata_->_XLCYCLE);
    return true;
}

// Copies the fields into symdata_ and writes that record. It does not look at the list selection,
// which may already have moved on.
bool OXVDEFDIALOG::STOREDATA() {
    if (!symdata_ || !oxvdata_) return false;
    auto value = [&](const char* combo) {
        return static_cast<std::int16_t>(num::val(get<gui::ComboBox>(combo).currentValue()));
    };
    // A text that is not a number is stored as 0.
    auto number = [&](const char* edit) {
        const double v = num::val(common::trimSpaces(get<gui::Edit>(edit).text()));
        // The limits keep the text within six characters, the width of both table columns:
        // "1234567" is stored as 999999. Decimals are cut off, so 12.7 becomes 12.
        return std::isfinite(v) ? static_cast<int>(std::clamp(v, -99999.0, 999999.0)) : 0;
    };
    symdata_->_XSISS = value("CBSS");
    symdata_->_XSIPOLE = value("CBPOLE");
    symdata_->_XSILEITER = value("CBLEITER");
    symdata_->_XSIGEOMSIZE = number("SLESIZE");
    symdata_->_XSIGEOMDISTL1 = number("SLEDISTL1");
    symdata_->_XLCYCLE = get<gui::Button>("CBCYCLE").isChecked();
    return oxvdata_->STORESYMBOLDATA(*symdata_);
}

// Stores nothing itself; the symbol last shown is written by CLEANUP.
void OXVDEFDIALOG::PBOK() { ENDDIALOG(0); }

void OXVDEFDIALOG::PBDEL() {
    const int no = LBSYM.currentItemNo();
    if (no <= 0 || !symdata_) return;
    if (app::MBOX(app::handleOf(window()), "Wollen Sie dieses Symbol wirklich löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2) != gui::IDYES)
        return;
    // The record goes first. If that fails, the drawing and slide files stay, and the symbol
    // remains in the list.
    if (!oxvdata_->DELETESYMBOLDATA(*symdata_)) {
        app::MBOX(app::handleOf(window()), "Fehler beim Löschen des Symbols", "Info", gui::MB_OK | gui::MB_ICONERROR);
        return;
    }
    // The record is gone: leaving the symbol must not store it again.
    symdata_.reset();
    // The files go by these two extensions, whatever the CAD host's are.
    const std::string base = symbolPathOf(LBSYM.itemText(no));
    common::DELETE_IF_EXIST(base + ".SLD");
    common::DELETE_IF_EXIST(base + ".DWG");
    LBSYM.deleteItem(no);
    // Moves to the symbol above: after deleting item 3, item 2 is selected; after deleting item 1,
    // the one that moved up into its place.
    if (LBSYM.itemCount() > 0) LBSYM.setCurrentItemNo(std::max(1, no - 1));
    DISPLAYSYMBOL();
}

// The order matters: the last edits need the table that DESTROY gives up, and the fields they are
// read from must still exist.
void OXVDEFDIALOG::CLEANUP() {
    STOREDATA();
    if (oxvdata_) oxvdata_->DESTROY();
}

// ---- registration -------------------------------------------------------------------------------

void installSchematicDialogs() {
    // For the CAD side the dialogs are made without owner or library, as their constructors take
    // the library from the received parameters.
    cadlink::registerDialogClass("OXVINSDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXVINSDIALOG>(nullptr, true, "", ""));
    });
    cadlink::registerDialogClass("OXVDEFDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXVDEFDIALOG>(nullptr, true, ""));
    });
    app::registerLaterDialog("OXVDEFDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // No argument means "1P", and so does a text other than "3P", which the next line turns
        // into "1P".
        const std::string lib = args.empty() ? std::string("1P") : args.front().textOr();
        OXVDEFDIALOG dlg(app::ownWidgetOf(owner), false, lib == "3P" ? "3P" : "1P");
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::boards
