/*
 * Shows a project root as a folder tree that loads one level at a time, and turns the selected
 * folder into a result path. The constructor wires the events, while POSTINIT, run from postShow
 * or earlier, fills the tree, so a dialog that was not yet shown has no selection. Selecting an
 * item sets _CCURRENTPATH, on which the buttons and MODECONTROLS work. After a folder was created,
 * renamed or deleted, REINIT throws the tree away and builds it again from _CROOT, opening it down
 * to the wanted path. Item names are full paths ending in "/", and much of the code relies on that
 * slash.
 */
#include "data/projnav.h"

#include <unistd.h>

#include <QDialog>
#include <QPixmap>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "data/killdir.h"
#include "data/oyrltcdlg.h"
#include "data/stationid.h"
#include "data/textutil.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/profile/profile.h"

namespace tamo::data {

namespace stdfs = std::filesystem;

namespace {

// Both dialogs behind the links are reached through projectNavLinks(), which falls back to this
// object while g_links is null.
ProjectNavLinks g_defaultLinks;
ProjectNavLinks* g_links = nullptr;

constexpr const char* kDbFolder = "_mvlt";

// An empty path becomes "/", "/srv/p" becomes "/srv/p/", and a path that already ends in a slash
// stays as it is.
std::string withSlash(std::string p) {
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}
// Strips repeated slashes too, but leaves a lone one: "/srv/p//" gives "/srv/p", while "/" stays
// "/", since the root has no other spelling.
std::string withoutEndSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The comparison ignores case, so "_MVLT" on disk counts as the database folder as well.
bool isDbFolder(const std::string& name) { return fs::equalNoCase(name, kDbFolder); }

// A folder holding a project's drawing list (beside it or in its database
// folder) is a project.
bool holdsProject(const std::string& folder) {
    const std::string f = withSlash(folder);
    return fs::fileExists(fs::resolvePath(f + "PLAN_LIS.DBF").string()) ||
           fs::fileExists(fs::resolvePath(f + kDbFolder + "/PLAN_LIS.DBF").string());
}

// Subfolders as the listing gives them: hidden ones never, names with a dot
// only when dots are allowed.
std::vector<std::string> listDirs(const std::string& dir, bool dotsAllowed) {
    std::vector<std::string> out;
    // With an error code the iterator does not throw: an unreadable folder gives an empty list,
    // and an error on the way ends the walk with the names found so far.
    std::error_code ec;
    for (stdfs::directory_iterator it(fs::resolvePath(dir), ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so that one entry that cannot be examined, such as a broken link, is
        // skipped and does not end the whole listing.
        std::error_code ec2;
        if (!it->is_directory(ec2)) continue;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        if (!dotsAllowed && name.find('.') != std::string::npos) continue;
        out.push_back(name);
    }
    return out;
}

// Mode 1 has no drive letters: the root and the mounted network shares the
// user can reach.
std::vector<std::string> reachableRoots() {
    std::vector<std::string> roots = {"/"};
    // Each line holds device, mount point and file system type as its first three words. If the
    // file cannot be read, "/" remains the sole root.
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    static const char* const kShares[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "davfs", "9p"};
    while (std::getline(mounts, line)) {
        std::istringstream in(line);
        std::string dev, dir, type;
        in >> dev >> dir >> type;
        if (std::find(std::begin(kShares), std::end(kShares), type) == std::end(kShares)) continue;
        // Blanks in mount points come escaped.
        std::string real;
        // A backslash is followed by three octal digits: "/mnt/my\040share" becomes "/mnt/my
        // share", as octal 040 is 32, the blank. The extra step of 3 passes over the digits, the
        // loop's own step over the backslash.
        for (std::size_t i = 0; i < dir.size(); ++i) {
            if (dir[i] == '\\' && i + 3 < dir.size()) {
                real += static_cast<char>(std::stoi(dir.substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else {
                real += dir[i];
            }
        }
        // Reading lists a folder and execute permission enters it. A share lacking either would be
        // a root that cannot be opened.
        if (::access(real.c_str(), R_OK | X_OK) == 0) roots.push_back(withSlash(real));
    }
    return roots;
}

// The old version's tables that describe the items of a folder by their
// numbers: the areas, then the projects.
struct OldTable {
    const char* table;
    const char* number;
    const char* descr;
};
// The order counts: oldDescription takes the first match, so a number found in the areas is not
// looked up in the projects.
constexpr OldTable kOldTables[] = {{"BEREICH.DBF", "NRGW", "BEZGW"}, {"PROJEKT.DBF", "NRPR", "BEZPR"}};

struct OldTableFound {
    // Points into the constant table above, which lives as long as the program, so found entries
    // may be copied and kept.
    const OldTable* old;
    std::string path;
};

// Those of the old tables that the folder holds, in their order.
std::vector<OldTableFound> oldTablesIn(const std::string& folder) {
    std::vector<OldTableFound> found;
    for (const OldTable& o : kOldTables) {
        const std::string table = fs::join(folder, o.table).string();
        if (fs::fileExists(table)) found.push_back({&o, fs::resolvePath(table).string()});
    }
    return found;
}

// " <description>" of the item `name` from the first of the tables that
// lists it; empty when none does or its description is blank.
std::string oldDescription(const std::string& name, const std::vector<OldTableFound>& tables) {
    // Both sides are folded, so the folder "ab1" finds the number "AB1".
    const std::string wanted = fs::foldCase(name);
    for (const OldTableFound& t : tables) {
        app::OXDBSERVERPTR db;
        if (!app::OOPEN_DBF(t.path, "", true, db)) return {};
        db->setOrder(0);
        db->goTop();
        while (!db->eof()) {
            if (fs::foldCase(db->getString(t.old->number, true)) == wanted) {
                std::string descr = trimBlanks(db->getString(t.old->descr, true));
                app::CLOSEDB(db.get());
                // The first matching record settles the answer, even with a blank description. The
                // number "4711" with the description "Neubau" gives " <Neubau>", ready to be put
                // behind the folder name.
                return descr.empty() ? std::string() : " <" + descr + ">";
            }
            // A skip that fails must end the loop, or it would test the same record for ever.
            if (!db->skip(1)) break;
        }
        app::CLOSEDB(db.get());
    }
    return {};
}

QWidget* dialogWindow(const app::_OXBASEDIALOG& dlg) { return dlg.window(); }

app::WindowHandle handleOfDialog(const app::_OXBASEDIALOG& dlg) { return app::handleOf(dialogWindow(dlg)); }

// Null for an unknown item and for one without a folder value, such as the placeholder child. The
// pointer leads into the tree's item, so the path has to be copied before the tree is changed.
const ProjectNavItem* itemValue(const gui::TreeView& tv, const std::string& name) {
    const gui::TreeViewItem* it = tv.itemRef(name);
    return it ? std::any_cast<ProjectNavItem>(&it->value) : nullptr;
}

}  // namespace

// ------------------------------------------------------------ links

ProjectNavLinks::~ProjectNavLinks() = default;

int ProjectNavLinks::VERSIONDIALOG(QWidget* owner, const std::string&) {
    app::NOTIMPLEMENTED(app::handleOf(owner));
    // 2 is also the result of PBCANCEL, so a caller sees the notice as a cancelled dialog.
    return 2;
}

int ProjectNavLinks::ZUVPROJECTDIALOG(PROJECTNAVDIALOG& nav, bool, const std::string&, std::string&) {
    app::NOTIMPLEMENTED(handleOfDialog(nav));
    // PBNEW and PBEDIT go on with result 0 alone, so the untouched newPath is not used.
    return 2;
}

ProjectNavLinks& projectNavLinks() { return g_links ? *g_links : g_defaultLinks; }
// Just the pointer is kept: the object must outlive its use here, or be replaced by nullptr first.
void setProjectNavLinks(ProjectNavLinks* links) { g_links = links; }

// ------------------------------------------------------------ functions

bool databaseSeparation() {
    // Asked afresh at each call, so a changed mapping takes effect at once. Without a mapping the
    // separation counts as off.
    const app::CP* cp = app::pathMapping();
    return cp && cp->_XLACTIVE;
}

std::vector<std::string> GETDIRS(const std::string& dir, bool dotsAllowed) {
    std::vector<std::string> out;
    const bool sep = databaseSeparation();
    for (const std::string& name : listDirs(dir, dotsAllowed))
        if (!(sep && isDbFolder(name))) out.push_back(name);
    // The listing already gives the names as the file system stores them,
    // so "NoRealName" changes nothing here.
    return out;
}

// Decides whether an item gets an expander. The database folder does not count here, whether
// separation is on or off, whereas GETDIRS leaves it out while separation is on.
bool HASDIRS(const std::string& dir, bool dotsAllowed) {
    for (const std::string& name : listDirs(dir, dotsAllowed))
        if (!isDbFolder(name)) return true;
    return false;
}

// Judges the characters alone: an empty name passes, and so do "." and ".." when dots are allowed.
// The name dialog has to refuse those itself.
bool ISVALIDDIRNAME(const std::string& name, bool dotsAllowed) {
    if (!dotsAllowed && name.find('.') != std::string::npos) return false;
    return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

bool PNGETALLOWDOTS() { return profile::getString(mainSettingsFile(), "PN", "AllowDots", kNil) == "1"; }
// The entry is a negative one: real names are on unless it says "1", the other way round from
// AllowDots.
bool PNGETREALNAME() { return profile::getString(mainSettingsFile(), "PN", "NoRealName", kNil) != "1"; }

// ------------------------------------------------------------ navigator

PROJECTNAVWIN::PROJECTNAVWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "PROJECTNAVWIN", calledByCad), ODCTVDIR(adopt<app::OYTREEVIEW>("ODCTVDIR")) {}

PROJECTNAVDIALOG::PROJECTNAVDIALOG(QWidget* owner, const std::string& root, const std::string& defaultPath, int mode,
                                   std::vector<std::string> mustHaveFiles, bool showVersion)
    : PROJECTNAVWIN(owner) {
    setClassName("PROJECTNAVDIALOG");
    _CROOT = withSlash(fs::normalizeSeparators(root));
    _CDEFAULTPATH = fs::normalizeSeparators(defaultPath);
    _SIPNMODE = mode;
    _AMUSTHAVEFILES = std::move(mustHaveFiles);
    _LALLOWDOTS = PNGETALLOWDOTS();
    const app::OYSETUP* setup = app::appObject();
    _XLVERSION = showVersion && !(setup && setup->_XLUK);
    // The project register is opened for this edition alone, so elsewhere _OPV stays null and its
    // users must test it. If it fails to open, the constructor stops before a button is wired, and
    // POSTINIT leaves the tree empty on the same -1.
    if (app::zuvEditionSwitch()) {
        _OPV = std::make_unique<PV>();
        if (_OPV->_XSIRC == -1) {
            _XSIRC = -1;
            return;
        }
    }
    common::OXDIRMAKE(_CROOT);
    control("OCCPBCONFIG")->setTooltip(app::_T("Projekt-Version einstellen", "TOOLTIP"));
    // Picking a plain folder needs neither renaming nor deleting, and without the root button the
    // nested dialog of PBROOT cannot open another one.
    if (_SIPNMODE == 1)
        for (const char* n : {"OCCPBEDIT", "OCCPBDEL", "OCCPBROOT", "ODCBMPDATA", "ODCBMPNODATA"}) control(n)->hide();
    // Mode 3 picks an existing project, so the buttons that would change the folders go away.
    if (_SIPNMODE == 3)
        for (const char* n : {"OCCPBNEW", "OCCPBEDIT", "OCCPBDEL", "OCCPBROOT"}) control(n)->hide();
    for (const char* n : {"ODCFTVERSION", "OCCPBCONFIG", "ODCGBVERSION"}) {
        if (_XLVERSION)
            control(n)->show();
        else
            control(n)->hide();
    }
    ADDNOTRANSLATECONTROL(*control("ODCFTVERSION"));

    on("OCCPBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("OCCPBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("OCCPBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("OCCPBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("OCCPBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("OCCPBROOT", gui::Event::Clicked, [this] { PBROOT(); });
    on("OCCPBCONFIG", gui::Event::Clicked, [this] { PBCONFIG(); });
    on("ODCTVDIR", gui::Event::Expanding, [this] { TREEVIEWITEMEXPANDING(ODCTVDIR.eventItem()); });
    on("ODCTVDIR", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(ODCTVDIR.eventItem()); });
}

PROJECTNAVDIALOG::~PROJECTNAVDIALOG() = default;

// Kept out of the constructor because INITCHILDWIN and NOTIFYCHILDWIN are virtual: called from
// there, they would not reach the overrides of a derived dialog. The flag is set first, so an
// early call by hand makes the later one from postShow do nothing.
void PROJECTNAVDIALOG::POSTINIT() {
    if (initialised_ || _XSIRC == -1) return;
    initialised_ = true;
    REINIT(_CDEFAULTPATH);
    INITCHILDWIN();
    NOTIFYCHILDWIN();
}

void PROJECTNAVDIALOG::postShow() { POSTINIT(); }

void PROJECTNAVDIALOG::addFolderItem(const std::string& parent, const std::string& name, const std::string& text,
                                     const std::string& path, bool expandable) {
    gui::TreeViewItem it;
    it.name = name;
    it.text = text;
    it.value = ProjectNavItem{false, path};
    it.image = 1;
    it.selectedImage = 2;
    ODCTVDIR.addItem(parent, it);
    // The placeholder child gives the folder an expander before its contents are read. Its name,
    // such as "/srv/p/4711/DUMMY", cannot clash with a real subfolder, whose item name would end
    // in "/". UPDATETV removes it.
    if (expandable) {
        gui::TreeViewItem dummy;
        dummy.name = name + "DUMMY";
        ODCTVDIR.addItem(name, dummy);
    }
}

// Drops the tree and the selection and starts over at the top level, so the filled marks are gone
// too and folders are read from disk again when opened. Until SELECTDEFAULT finds a folder, the
// current path stays empty and the buttons that need one do nothing.
void PROJECTNAVDIALOG::REINIT(const std::string& path) {
    images_ = std::make_unique<gui::ImageList>(16, 16);
    images_->add(dialogBitmap(_SIPNMODE == 1 ? "FOLDER" : "NAV1"));
    images_->add(dialogBitmap(_SIPNMODE == 1 ? "OPENFOLDER" : "NAV2"));
    ODCTVDIR.deleteAll();
    // The tree is handed a bare pointer, so images_ has to hold the list for as long as the tree
    // uses it.
    ODCTVDIR.setImageList(images_.get());
    _CCURRENTPATH.clear();
    if (_SIPNMODE == 1) {
        for (const std::string& r : reachableRoots()) addFolderItem("", r, r, r, true);
    } else {
        // Item names are the paths as they are: names differing only in case
        // are different folders here.
        const std::string text = withoutEndSlash(_CROOT) + " <" + app::_T("Projekt-Stammverzeichnis") + ">";
        addFolderItem("", _CROOT, text, _CROOT, true);
    }
    SELECTDEFAULT(path);
}

// Walks from "/" down to the wanted folder, because expanding one level is what loads the items of
// the next. With the root "/srv/p/" and the path "/srv/p/4711", the levels "/" and "/srv" are not
// in the tree and are skipped, "/srv/p/" is opened, and then "/srv/p/4711/" is selected. If the
// last folder is missing, the deepest one found stays selected.
void PROJECTNAVDIALOG::SELECTDEFAULT(const std::string& pathIn) {
    std::string path = withoutEndSlash(fs::normalizeSeparators(pathIn));
    if (!path.empty()) {
        std::vector<std::string> levels = {"/"};
        if (path != "/")
            for (const std::string& l : common::GETPATHPARTS(path)) levels.push_back(l);
        for (const std::string& level : levels) {
            // The folder as the file system spells it.
            const std::string name = withSlash(fs::resolvePath(level).string());
            if (!ODCTVDIR.hasItem(name)) continue;
            ODCTVDIR.expand(name);
            ODCTVDIR.selectItem(name);
            if (const ProjectNavItem* v = itemValue(ODCTVDIR, name)) UPDATEPATH(v->path);
        }
    }
    // Runs for an empty or unknown path as well, so that the buttons fit a dialog without a
    // selection.
    ODCTVDIR.setFocus();
    MODECONTROLS();
}

void PROJECTNAVDIALOG::TREEVIEWITEMEXPANDING(const std::string& itemName) {
    const ProjectNavItem* v = itemValue(ODCTVDIR, itemName);
    if (v && !v->filled) UPDATETV(itemName);
}

// Reads one folder and adds an item for each subfolder. The item must carry a ProjectNavItem,
// since the cast by value throws otherwise; TREEVIEWITEMEXPANDING tests that first.
void PROJECTNAVDIALOG::UPDATETV(const std::string& itemName) {
    gui::WaitCursor wait;
    auto item = ODCTVDIR.item(itemName);
    if (!item) return;
    ProjectNavItem v = std::any_cast<ProjectNavItem>(item->value);
    if (v.filled) return;
    // Marked and stored before the children are added, so an expanding event arriving meanwhile
    // does not fill the folder twice. A folder without subfolders is marked as well.
    v.filled = true;
    item->value = v;
    ODCTVDIR.setItem(itemName, *item);
    const std::vector<std::string> dirs = GETDIRS(v.path, _LALLOWDOTS);
    ODCTVDIR.deleteItem(itemName + "DUMMY");
    // The items of one folder share its old tables: looked for once, not
    // once an item (GETDESCRFROMOLDVERSION item by item).
    std::map<std::string, std::vector<OldTableFound>> oldTables;
    for (const std::string& n : dirs) {
        const std::string p = v.path + n + "/";
        const std::string d = withoutEndSlash(fs::normalizeSeparators(p));
        const std::string name = fs::fileNameOf(d);
        std::string descr;
        // Old numbers are looked up for names of at most five characters, counted as characters
        // and not bytes: "4711" is, "4711 Neubau" is not.
        if (cp::utf8Length(name) <= 5) {
            const std::string q = fs::folderOf(d);
            auto found = oldTables.find(q);
            // An empty result is stored too, so a folder without old tables is not searched again
            // for the next item.
            if (found == oldTables.end()) found = oldTables.emplace(q, oldTablesIn(q)).first;
            descr = oldDescription(name, found->second);
        }
        // The description goes into the text alone. Name and path stay the real folder, since
        // later file operations use them.
        addFolderItem(itemName, p, n + descr, p, HASDIRS(p, _LALLOWDOTS));
    }
    // The file system lists folders in no fixed order.
    ODCTVDIR.sortChildrenByText(itemName);
}

void PROJECTNAVDIALOG::UPDATEPATH(const std::string& path) { _CCURRENTPATH = path; }

// Items without a folder value are ignored, so the last path stays current.
void PROJECTNAVDIALOG::TREEVIEWSELECTIONCHANGED(const std::string& itemName) {
    const ProjectNavItem* v = itemValue(ODCTVDIR, itemName);
    if (!v) return;
    UPDATEPATH(v->path);
    MODECONTROLS();
}

// Sets OK, the delete button and _LHASDATA from the current path, and must run after each change
// of it. In mode 1 there is nothing to decide: _LHASDATA keeps its initial true and PBOK asks no
// question.
void PROJECTNAVDIALOG::MODECONTROLS() {
    if (_SIPNMODE == 1) return;
    // With separation on, the files are looked for one level deeper, for "/srv/p/4711/" in
    // "/srv/p/4711/_mvlt/".
    const std::string f = _CCURRENTPATH + (databaseSeparation() ? std::string(kDbFolder) + "/" : std::string());
    auto* ok = control("OCCPBOK");
    // No selection (a default path outside the root): nothing to hand back.
    ok->setEnabled(!ISROOT() && !_CCURRENTPATH.empty());
    auto present = [&](const std::string& file) { return fs::fileExists(fs::join(f, file)); };
    if (_SIPNMODE == 3) {
        // In mode 3 the whole list must be present, and an empty list counts as present. The root
        // is no pick even if it holds the files.
        bool all = true;
        for (const std::string& file : _AMUSTHAVEFILES) all = all && present(file);
        if (all && !ISROOT()) {
            MODEDATA(true);
            NOTIFYCHILDWIN();
        } else if (all) {
            MODEDATA(false);
            DISABLECHILDWIN();
        } else {
            DISABLECHILDWIN();
            MODEDATA(false);
        }
        return;
    }
    // Here the first file alone decides. Without a list _LHASDATA keeps its last value.
    if (!_AMUSTHAVEFILES.empty()) MODEDATA(present(_AMUSTHAVEFILES.front()));
    const std::string sel = ODCTVDIR.selectedItem();
    // The placeholder counts as a child, so a folder with subfolders cannot be deleted even if it
    // was never opened.
    const bool hasChild = !sel.empty() && !ODCTVDIR.children(sel).empty();
    control("OCCPBDEL")->setEnabled(!hasChild && !ISROOT() && !_CCURRENTPATH.empty());
}

void PROJECTNAVDIALOG::MODEDATA(bool hasData) {
    control("ODCBMPDATA")->hide();
    control("ODCBMPNODATA")->hide();
    _LHASDATA = hasData;
    // Nothing here switches OK on again; MODECONTROLS does that before it calls this. In mode 2 OK
    // stays usable, and PBOK asks whether to set up a database.
    if (_SIPNMODE == 3 && !hasData) control("OCCPBOK")->disable();
}

// The same lookup as in UPDATETV for a single folder, searching for the old tables anew on each
// call.
std::string PROJECTNAVDIALOG::GETDESCRFROMOLDVERSION(const std::string& pathIn) {
    const std::string d = withoutEndSlash(fs::normalizeSeparators(pathIn));
    const std::string n = fs::fileNameOf(d);
    if (cp::utf8Length(n) > 5) return {};
    return oldDescription(n, oldTablesIn(fs::folderOf(d)));
}

void PROJECTNAVDIALOG::PBOK() {
    if (_CCURRENTPATH.empty()) return;
    if (!_LHASDATA) {
        const app::OYSETUP* setup = app::appObject();
        const std::string appName = setup ? setup->CAPPLICATIONNAME() : std::string("tamoCAD");
        if (app::MBOX(handleOfDialog(*this),
                      "Verzeichnis enthält noch keine " + appName + "-Projektdatenbank. Einrichten ?", "Anfrage",
                      gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
            return;
    }
    // The two results differ with separation on: for "/srv/p/4711/" _XCDOCPATH is "/srv/p/4711"
    // and _XCPATH is "/srv/p/4711/_mvlt". Otherwise, and in mode 1, they are the same.
    _XCPATH = withoutEndSlash(_CCURRENTPATH);
    _XCDOCPATH = _XCPATH;
    if (_SIPNMODE != 1 && databaseSeparation()) {
        _XCPATH += std::string("/") + kDbFolder;
        std::error_code ec;
        stdfs::create_directories(_XCPATH, ec);
    }
    // Called with both paths set and the dialog still open, so an override can work with the
    // result.
    POSTACTIONS();
    ENDDIALOG(0);
}

void PROJECTNAVDIALOG::PBCANCEL() { ENDDIALOG(2); }

void PROJECTNAVDIALOG::PBNEW() {
    if (_CCURRENTPATH.empty()) return;
    std::string newPath;
    int rc = 2;
    if (app::zuvEditionSwitch()) {
        rc = projectNavLinks().ZUVPROJECTDIALOG(*this, true, _CCURRENTPATH, newPath);
    } else {
        // A project is never made inside another: with one selected (as the
        // navigator opens on the current project) the new one goes beside it.
        std::string where = _CCURRENTPATH;
        const std::string here = withoutEndSlash(where);
        // The root is exempt: even if it holds a drawing list, new folders go into it. With the
        // project "/srv/p/4711/" selected, the name "4712" gives "/srv/p/4712".
        if (!fs::equalNoCase(here, withoutEndSlash(_CROOT)) && holdsProject(here))
            where = withSlash(fs::folderOf(here));
        PROJECTNAVDIRDIALOG dlg(dialogWindow(*this), _LALLOWDOTS, true, where);
        dlg.SHOW();
        rc = dlg._XSIRC;
        newPath = dlg._XCNEWPATH;
    }
    if (rc == 0) REINIT(newPath);
}

void PROJECTNAVDIALOG::PBEDIT() {
    if (_CCURRENTPATH.empty()) return;
    std::string newPath;
    int rc = 2;
    if (app::zuvEditionSwitch()) {
        rc = projectNavLinks().ZUVPROJECTDIALOG(*this, false, _CCURRENTPATH, newPath);
    } else {
        PROJECTNAVDIRDIALOG dlg(dialogWindow(*this), _LALLOWDOTS, false, _CCURRENTPATH);
        dlg.SHOW();
        rc = dlg._XSIRC;
        newPath = dlg._XCNEWPATH;
    }
    if (rc != 0) return;
    // The tree is built from _CROOT, so a renamed root has to be taken over before REINIT.
    // ISROOT() still compares the old path with the old root here.
    if (ISROOT()) _CROOT = withSlash(newPath);
    REINIT(newPath);
}

void PROJECTNAVDIALOG::PBDEL() {
    if (_CCURRENTPATH.empty() || ISROOT()) return;
    // The second button, No, is the default, so pressing Enter by mistake does not delete. One
    // answer other than Yes ends the whole command.
    const unsigned style = gui::MB_YESNO | gui::MB_ICONSTOP | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL;
    for (const char* q : {"Wollen Sie dieses Projekt wirklich entfernen ?", "Sind Sie sicher ?", "Absolut sicher ?"})
        if (app::MBOX(handleOfDialog(*this), q, "Anfrage", style) != gui::IDYES) return;
    // Fetched and copied while the tree still holds the item, since the parent is to be selected
    // after the rebuild.
    const std::string parentItem = ODCTVDIR.parent(ODCTVDIR.selectedItem());
    const ProjectNavItem* pv = itemValue(ODCTVDIR, parentItem);
    const std::string parentPath = pv ? pv->path : _CROOT;
    // The tree hides the database folder while separation is on, so a project that looks empty
    // there may still have one. It goes first.
    if (databaseSeparation()) {
        const std::string db = _CCURRENTPATH + kDbFolder;
        if (common::ISDIR(db)) KILLDIR(db, true, handleOfDialog(*this), false);
    }
    // The register follows the disk: the entry is removed once the folder is really gone, so a
    // failed deletion leaves both in place.
    const std::string target = withoutEndSlash(_CCURRENTPATH);
    if (!KILLDIR(target, true, handleOfDialog(*this), false) || common::ISDIR(target)) return;
    // Only a listed project can fail to leave the register.
    if (_OPV && _OPV->SEEKPATH(target) && !_OPV->DELETEPROJECT(target)) app::NOTSAVED(handleOfDialog(*this), target);
    REINIT(withoutEndSlash(parentPath));
}

void PROJECTNAVDIALOG::PBROOT() {
    // The same navigator in mode 1, starting at "/" and opened down to the present root. Its
    // choice becomes the new _CROOT, which no other step here saves.
    PROJECTNAVDIALOG nested(dialogWindow(*this), "/", withoutEndSlash(_CROOT), 1, {});
    nested.setCaption(app::_T("Projekt-Stammverzeichnis wählen", "DIALOG_CAPTION"));
    nested.setOwnCaption(true);
    nested.SHOW();
    if (nested._XSIRC != 0) return;
    _CROOT = withSlash(nested._XCPATH.empty() ? std::string("/") : nested._XCPATH);
    REINIT(nested._XCPATH);
}

void PROJECTNAVDIALOG::PBCONFIG() {
    projectNavLinks().VERSIONDIALOG(dialogWindow(*this), withoutEndSlash(_CCURRENTPATH));
    MODEDATA(true);
}

void PROJECTNAVDIALOG::CLEANUP() {
    if (_OPV) {
        // Reset after closing, so a second call finds nothing left to do.
        _OPV->DESTROY();
        _OPV.reset();
    }
}

// Ends with 0 like PBOK but sets no paths: the caller finds the result in _XUCHILDDATA.
void PROJECTNAVDIALOG::RETURNCHILDDATA(std::any data) {
    _XUCHILDDATA = std::move(data);
    ENDDIALOG(0);
}

// ------------------------------------------------------------ name dialog

PROJECTNAVDIRDIALOG::PROJECTNAVDIRDIALOG(QWidget* owner, bool allowDots, bool create, const std::string& pathIn)
    : PROJECTNAVDIRWIN(owner), _LNEW(create), allowDots_(allowDots) {
    setClassName("PROJECTNAVDIRDIALOG");
    const std::string path = withoutEndSlash(fs::normalizeSeparators(pathIn));
    // For "/" both parts stay empty. A new folder "abc" then gets the path "/abc", and renaming is
    // refused because _CPATH is empty.
    if (path == "/") {
        _CBASEPATH.clear();
        _CPATH.clear();
    } else {
        // "/srv/p/4711/" is split into "4711" and "/srv/p". Renaming replaces the first part and
        // keeps the second.
        _CPATH = fs::fileNameOf(path);
        _CBASEPATH = fs::folderOf(path);
    }
    if (create) {
        setCaption(app::_T("Projekt anlegen", "DIALOG_CAPTION"));
    } else {
        setCaption(app::_T("Projekt umbenennen", "DIALOG_CAPTION"));
        get<gui::Edit>("ODCSLEDIR").setText(_CPATH);
    }
    setOwnCaption(true);
    ADDINDIVIDUALCONTROL(*control("ODCFTDIR"));
    setErrorLine(control("ODCERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void PROJECTNAVDIRDIALOG::PBOK() {
    auto& edit = get<gui::Edit>("ODCSLEDIR");
    const std::string name = trimBlanks(edit.text());
    // A refusal leaves the dialog open with the message and the focus in the field, so the user
    // can correct the name.
    auto refuse = [&] {
        ERRMSG("Ungültige Projektbezeichnung.");
        edit.setFocus();
    };
    if (name.empty() || !ISVALIDDIRNAME(name, allowDots_) || name == "." || name == "..") return refuse();
    const std::string selected = _CPATH.empty() ? _CBASEPATH : _CBASEPATH + "/" + _CPATH;
    std::error_code ec;
    if (_LNEW) {
        // Creates one level inside the selected folder. create_directory also answers false
        // without an error when the folder is already there, so its result is tested and not ec.
        const std::string target = selected + "/" + name;
        if (stdfs::exists(fs::resolvePath(target), ec) || !stdfs::create_directory(fs::resolvePath(target), ec))
            return refuse();
        _XCNEWPATH = target;
    } else {
        // An unchanged name ends like a cancel, which spares the navigator a rebuild.
        if (name == _CPATH) {
            ENDDIALOG(2);
            return;
        }
        const std::string target = _CBASEPATH + "/" + name;
        // Never moves onto an existing folder.
        if (_CPATH.empty() || stdfs::exists(fs::resolvePath(target), ec)) return refuse();
        // The source is looked up as the disk spells it, while the target keeps the spelling the
        // user typed.
        stdfs::rename(fs::resolvePath(selected), target, ec);
        if (ec) return refuse();
        _XCNEWPATH = target;
    }
    // The results are filled on success alone, before the dialog ends with 0, the code on which
    // the navigator reads the new path.
    _XCNEWNAME = name;
    ENDDIALOG(0);
}

}  // namespace tamo::data
