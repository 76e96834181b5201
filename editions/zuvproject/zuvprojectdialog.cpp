/*
 * Checks the typed names, makes or renames the folders on disk and then brings the project
 * register into line with them. PBOK runs CHECKINPUT and then one of four paths, chosen by _LNEW
 * and the check box CBZFX; a path returning false leaves the dialog open with its error line.
 * _SILEVEL (1 project, 2 building, 3 area, 0 without a scheme) decides which fields are open,
 * checked and written. The register has a current entry that the seeks move, so values are read
 * right after a seek. An entry that could not be saved is reported, but the folder work stays.
 */
#include "editions/zuvproject/zuvprojectdialog.h"

#include <QDialog>

#include <filesystem>
#include <system_error>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "data/projnav.h"
#include "data/pv.h"
#include "data/textutil.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::editions {

namespace stdfs = std::filesystem;

namespace {

// The trade folders of a building, in the order they are made: area code
// and area description.
struct ZuvTradeFolder {
    const char* code;
    const char* descr;
};
// CHECKINPUT takes index 3 as the entry with the longest description (45 characters). Whoever adds
// a longer text or changes the order must adjust that index, or the path length check measures the
// wrong folder.
constexpr ZuvTradeFolder kZuvTradeFolders[] = {
    {"01", "MS-NS, Erdung, Blitzschutz"},
    {"02", "Installation"},
    {"03", "Kommunikation"},
    {"04", "Kraftinstallation, Haustechnik mit Verteilung"},
    {"05", "Bauentwuerfe, Kabelwege"},
    {"06", "allg Projektfestlegungen"},
    {"07", ""},
    {"08", ""},
    {"09", ""},
    {"10", ""},
};

// The register keeps descriptions and paths in fields of this width; a
// longer text would be cut and the entry no longer found under its folder.
constexpr std::size_t kZuvDescrWidth = 50;
constexpr std::size_t kZuvPathWidth = 255;

constexpr const char* kZuvBadFolder = "Ungültiger Name für Verzeichnis.";
constexpr const char* kZuvTooLong = "Der Eintrag ist zu lang für das Feld.";

std::string zuvJoin(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Makes a new folder; FALSE when it exists already or cannot be made.
bool zuvMakeFolder(const std::string& path) {
    // The error_code forms report failures as a value instead of throwing. create_directory makes
    // one level only, so the parent must exist: newStructured goes from project to building to
    // trade folder for that reason.
    std::error_code ec;
    const auto real = fs::resolvePath(path);
    if (stdfs::exists(real, ec)) return false;
    return stdfs::create_directory(real, ec) && !ec;
}

// Never moves onto an existing folder.
bool zuvRenameFolder(const std::string& from, const std::string& to) {
    // The test comes first because a rename can replace an existing empty directory on some
    // platforms instead of failing.
    std::error_code ec;
    if (stdfs::exists(fs::resolvePath(to), ec)) return false;
    stdfs::rename(fs::resolvePath(from), fs::resolvePath(to), ec);
    return !ec;
}

// A text of exactly the width still passes. size() would not do here, as it counts bytes and an
// umlaut takes two in UTF-8.
bool zuvTooLong(const std::string& text, std::size_t width) { return cp::utf8Length(text) > width; }

// The navigator as the project dialog's owner.
class ZuvNavigatorOwner : public ZuvProjectOwner {
public:
    explicit ZuvNavigatorOwner(data::PROJECTNAVDIALOG& nav) : nav_(nav) {}
    data::PV* OPV() const override { return nav_.OPV(); }
    std::string CROOT() const override { return nav_.CROOT(); }
    bool ALLOWDOTS() const override { return nav_.ALLOWDOTS(); }
    bool ISROOT() const override { return nav_.ISROOT(); }
    QWidget* ownerWindow() const override { return nav_.window(); }

private:
    // Only a reference: the navigator must outlive this object.
    data::PROJECTNAVDIALOG& nav_;
};

}  // namespace

// ------------------------------------------------------------ project dialog

ZUVPROJECTDIALOG::ZUVPROJECTDIALOG(const ZuvProjectOwner& owner, bool create, const std::string& selected)
    : ZUVPROJECTWIN(owner.ownerWindow()), _LNEW(create), owner_(owner) {
    setClassName("ZUVPROJECTDIALOG");
    std::string current = fs::normalizeSeparators(selected);
    // Without the closing slash the last part of the path is the folder's name, and this form is
    // the one used for SEEKPATH. A lone "/" becomes empty here and is restored by the next step.
    if (!current.empty() && current.back() == '/') current.pop_back();
    if (current.empty()) current = "/";
    _CCURRENTPATH = current;
    // "/data/P1/G1" gives the name "G1" and the base "/data/P1"; "/P1" has its slash at 0 and
    // gives "P1" and "/". Renaming later joins the base with the new name.
    const auto slash = current.find_last_of('/');
    if (current == "/" || slash == std::string::npos) {
        // The file system root has no name and no parent.
        _CBASEPATH = current;
        _CPATH.clear();
    } else {
        _CPATH = current.substr(slash + 1);
        _CBASEPATH = slash == 0 ? std::string("/") : current.substr(0, slash);
    }
    setOwnCaption(true);
    on("CBZFX", gui::Event::Clicked, [this] { MODECONTROLS(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSTATUS", gui::Event::Clicked, [this] { PBSTATUS(); });
    on("PBLINKNEW", gui::Event::Clicked, [this] { PBLINKNEW(); });
    REINIT();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
}

// Trimmed at every read, so the checks and the folder names work on the same text.
std::string ZUVPROJECTDIALOG::text(const char* field) const { return data::trimBlanks(get<gui::Edit>(field).text()); }

// The check box and not _SILEVEL chooses the branch. When editing it is closed to the user and
// follows the register's level; for a new project the user may switch it.
bool ZUVPROJECTDIALOG::structured() const { return get<gui::CheckBox>("CBZFX").isChecked(); }

// The result is false in every case, so a check can report and leave in one statement.
bool ZUVPROJECTDIALOG::refuse(const std::string& message, const char* field) {
    ERRMSG(message);
    control(field)->setFocus();
    return false;
}

// Runs from the constructor and again after a re-link, when the same folder may have gained a
// register entry and thereby another level.
void ZUVPROJECTDIALOG::REINIT() {
    auto& zfx = get<gui::CheckBox>("CBZFX");
    auto& dir = get<gui::Edit>("SLEDIR");
    if (_LNEW) {
        setCaption(app::_T("<ZUV> Projekt anlegen", "DIALOG_CAPTION"));
        // Level 2 opens and checks the building fields; the project fields follow from _LNEW. The
        // area fields stay closed, since the areas of a new building come from kZuvTradeFolders.
        _SILEVEL = 2;
        zfx.setChecked(true);
        zfx.setEnabled(true);
    } else {
        setCaption(app::_T("<ZUV> Projekt editieren", "DIALOG_CAPTION"));
        dir.setText(_CPATH);
        // Closed only for the moment: MODECONTROLS at the end opens the field again when the
        // folder is a plain one.
        dir.setEnabled(false);
        zfx.setEnabled(false);
        data::PV* pv = owner_.OPV();
        // The seek makes the folder's entry the current one, and the getters below read from that
        // entry. They must not be called when the seek fails.
        if (pv && pv->SEEKPATH(_CCURRENTPATH)) {
            _SILEVEL = pv->ILEVEL();
            zfx.setChecked(_SILEVEL > 0);
            get<gui::Edit>("SLEPNR").setText(pv->CPNR());
            get<gui::Edit>("SLEPDESCR").setText(pv->CPDESCR());
            get<gui::Edit>("SLEGROUP").setText(pv->CGROUP());
            get<gui::Edit>("SLEGEB").setText(pv->CGEB());
            get<gui::Edit>("SLEGEBDESCR").setText(pv->CGEBDESCR());
            get<gui::Edit>("SLEBER").setText(pv->CBER());
            get<gui::Edit>("SLEBERDESCR").setText(pv->CBERDESCR());
        } else {
            // Without a register or an entry the folder counts as plain: it can be renamed by
            // SLEDIR or linked to an entry by PBLINKNEW.
            _SILEVEL = 0;
            zfx.setChecked(false);
        }
    }
    MODECONTROLS();
}

void ZUVPROJECTDIALOG::MODECONTROLS() {
    auto enable = [this](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names) control(n)->setEnabled(on);
    };
    if (structured()) {
        enable({"PBLINKNEW", "FTDIR", "SLEDIR"}, false);
        enable({"PBSTATUS"}, true);
        // A level 1 edit opens number and description but not the group; CHANGEPROJECT then gets
        // the group that REINIT or PBSTATUS put into the closed field.
        enable({"FTPNR", "SLEPNR", "FTPDESCR", "SLEPDESCR"}, _SILEVEL == 1 || _LNEW);
        enable({"FTGROUP", "SLEGROUP"}, _LNEW);
        enable({"FTGEB", "SLEGEB", "FTGEBDESCR", "SLEGEBDESCR"}, _SILEVEL == 2);
        enable({"FTBER", "SLEBER", "FTBERDESCR", "SLEBERDESCR"}, _SILEVEL == 3);
    } else {
        enable({"PBLINKNEW", "FTDIR", "SLEDIR"}, true);
        enable({"PBSTATUS", "FTPNR", "SLEPNR", "FTPDESCR", "SLEPDESCR", "FTGROUP", "SLEGROUP", "FTGEB", "SLEGEB",
                "FTGEBDESCR", "SLEGEBDESCR", "FTBER", "SLEBER", "FTBERDESCR", "SLEBERDESCR"},
               false);
    }
}

// Stops at the first refusal and touches neither disk nor register, so PBOK can rely on it before
// any folder is made. For a new structured project both the project block (by _LNEW) and the
// building block (by level 2) run.
bool ZUVPROJECTDIALOG::CHECKINPUT() {
    const bool dots = owner_.ALLOWDOTS();
    auto valid = [dots](const std::string& name) { return data::ISVALIDDIRNAME(name, dots); };
    if (!structured()) {
        const std::string name = text("SLEDIR");
        if (name.empty() || !valid(name)) return refuse(kZuvBadFolder, "SLEDIR");
        return true;
    }
    if (_SILEVEL == 1 || _LNEW) {
        if (text("SLEPNR").empty()) return refuse("Kein Name für Projekt angegeben.", "SLEPNR");
        if (!valid(text("SLEPNR")))
            return refuse("Ungültiger Name für Projekt (.\\/:*?\"<>| nicht zulässig).", "SLEPNR");
        if (!valid(text("SLEPDESCR")))
            return refuse("Ungültiger Name für Bez. Projekt (.\\/:*?\"<>| nicht zulässig).", "SLEPDESCR");
        if (text("SLEGROUP").empty()) return refuse("Keine Plaungsgruppe angegeben.", "SLEGROUP");
        // The group is no part of a path: the register's own check of its field.
        if (const data::PV* pv = owner_.OPV()) {
            // REFUSAL gives a cause instead of a ready text; Cause::None means that the register
            // accepts the group.
            const dbf::Cause why = pv->REFUSAL("PGROUP", text("SLEGROUP"));
            if (why != dbf::Cause::None) {
                ERRMSG(app::causeText(why), true);
                control("SLEGROUP")->setFocus();
                return false;
            }
        }
        if (zuvTooLong(text("SLEPDESCR"), kZuvDescrWidth)) return refuse(kZuvTooLong, "SLEPDESCR");
    }
    if (_SILEVEL == 2) {
        if (text("SLEGEB").empty()) return refuse("Kein Name für Gebäude angegeben.", "SLEGEB");
        if (!valid(text("SLEGEB")))
            return refuse("Ungültiger Name für Gebäude (.\\/:*?\"<>| nicht zulässig).", "SLEGEB");
        if (!valid(text("SLEGEBDESCR")))
            return refuse("Ungültiger Name für Bez. Gebäude (.\\/:*?\"<>| nicht zulässig).", "SLEGEBDESCR");
        if (zuvTooLong(text("SLEGEBDESCR"), kZuvDescrWidth)) return refuse(kZuvTooLong, "SLEGEBDESCR");
    }
    if (_SILEVEL == 3) {
        if (text("SLEBER").empty()) return refuse("Kein Name für Bereich angegeben.", "SLEBER");
        if (!valid(text("SLEBER")))
            return refuse("Ungültiger Name für Bereich (.\\/:*?\"<>| nicht zulässig).", "SLEBER");
        if (!valid(text("SLEBERDESCR")))
            return refuse("Ungültiger Name für Bez. Bereich (.\\/:*?\"<>| nicht zulässig).", "SLEBERDESCR");
        if (zuvTooLong(text("SLEBERDESCR"), kZuvDescrWidth)) return refuse(kZuvTooLong, "SLEBERDESCR");
    }
    if (_LNEW) {
        // The deepest register path of a new project: its longest trade folder.
        const std::string deepest = owner_.CROOT() + data::PV::FOLDERNAME(text("SLEPNR"), text("SLEPDESCR")) + "/" +
                                    data::PV::FOLDERNAME(text("SLEGEB"), text("SLEGEBDESCR")) + "/" +
                                    data::PV::FOLDERNAME(kZuvTradeFolders[3].code, kZuvTradeFolders[3].descr);
        // CROOT() brings its own closing "/", so none is added after it. All codes have two
        // characters and the other descriptions are shorter, so this one path covers the other
        // entries of the project. A path of 255 characters passes, one of 256 is refused before
        // anything is made.
        if (zuvTooLong(deepest, kZuvPathWidth)) return refuse(kZuvTooLong, "SLEGEBDESCR");
    }
    return true;
}

// Ends with 0 after a change and with 2 when the plain name was left alone. After a refusal it
// does not end at all, so the user can correct the field and press OK again.
void ZUVPROJECTDIALOG::PBOK() {
    const std::string name = text("SLEDIR");
    if (!CHECKINPUT()) return;
    bool done = false;
    if (_LNEW) {
        done = structured() ? newStructured() : newPlain(name);
    } else if (!structured()) {
        // An unchanged name changes nothing: the dialog ends as cancelled.
        if (name == _CPATH) {
            ENDDIALOG(2);
            return;
        }
        done = editPlain(name);
    } else {
        done = editStructured();
    }
    if (done) ENDDIALOG(0);
}

// A new folder goes into the selected folder (_CCURRENTPATH), while renaming works beside it in
// _CBASEPATH. An existing folder of that name is refused, and the register gets no entry.
bool ZUVPROJECTDIALOG::newPlain(const std::string& name) {
    const std::string target = zuvJoin(_CCURRENTPATH, name);
    if (!zuvMakeFolder(target)) return refuse(kZuvBadFolder, "SLEDIR");
    _XCNEWPATH = target;
    _XCNEWNAME = name;
    return true;
}

bool ZUVPROJECTDIALOG::newStructured() {
    // A registered number brings its description, group and folder along,
    // so a further building goes into the existing project folder.
    PBSTATUS();
    data::PV* pv = owner_.OPV();
    const std::string root = owner_.CROOT();
    // Read only after PBSTATUS, which may have replaced description and group. Read earlier, a
    // registered number with a differently typed description would lead to a second project
    // folder.
    const std::string nr = text("SLEPNR"), descr = text("SLEPDESCR"), group = text("SLEGROUP");
    const std::string geb = text("SLEGEB"), gebDescr = text("SLEGEBDESCR");
    const std::string project = zuvJoin(root, data::PV::FOLDERNAME(nr, descr));
    // The project folder may exist already.
    (void)zuvMakeFolder(project);
    // The project folder, not the building, is the path openZuvProjectDialog hands back for
    // selection.
    _XCNEWPATH = project;
    // Collects the outcome of all register calls. Without a register it starts as false, so the
    // folders are still made and the missing entries are reported.
    bool saved = pv != nullptr;
    // A project registered before (a further building, or a second OK after
    // a building that could not be made) keeps its one project entry.
    if (pv && !pv->SEEKPATH(project)) saved = pv->NEWPROJECT(1, root, nr, descr, group) && saved;
    const std::string building = zuvJoin(project, data::PV::FOLDERNAME(geb, gebDescr));
    // Unlike the project folder the building must be new. The project folder and its entry stay
    // after the refusal; a second OK finds both and goes on with the corrected building.
    if (!zuvMakeFolder(building)) {
        if (!saved) data::PVNOTSAVED(app::handleOf(window()), pv, project);
        return refuse(kZuvBadFolder, "SLEGEB");
    }
    // The call stands left of "&& saved" so that it runs even when an earlier entry failed; turned
    // round, the first failure would suppress the later entries.
    if (pv) saved = pv->NEWPROJECT(2, root, nr, descr, group, geb, gebDescr) && saved;
    for (const ZuvTradeFolder& t : kZuvTradeFolders) {
        (void)zuvMakeFolder(zuvJoin(building, data::PV::FOLDERNAME(t.code, t.descr)));
        if (pv) saved = pv->NEWPROJECT(3, root, nr, descr, group, geb, gebDescr, t.code, t.descr) && saved;
    }
    (void)zuvMakeFolder(zuvJoin(building, "XRefs"));
    (void)zuvMakeFolder(zuvJoin(building, "Blocks"));
    if (!saved) data::PVNOTSAVED(app::handleOf(window()), pv, building);
    _XCNEWNAME = text("SLEDIR");
    return true;
}

bool ZUVPROJECTDIALOG::editPlain(const std::string& name) {
    // An empty name means the file system root, which cannot be renamed.
    if (_CPATH.empty()) return refuse(kZuvBadFolder, "SLEDIR");
    const std::string target = zuvJoin(_CBASEPATH, name);
    if (!zuvRenameFolder(_CCURRENTPATH, target)) return refuse(kZuvBadFolder, "SLEDIR");
    _XCNEWPATH = target;
    _XCNEWNAME = name;
    data::PV* pv = owner_.OPV();
    // Renaming the project root itself moves everything registered below it, so the register gets
    // the new root, with the closing "/" that CROOT() promises. If that fails, the folder keeps
    // its new name and the user is told.
    if (owner_.ISROOT() && pv && !pv->CHANGEROOT(target + "/")) data::PVNOTSAVED(app::handleOf(window()), pv, target);
    return true;
}

// The folder name is composed from the two fields of the level and compared with the old one.
// Rename and register are separate steps: a refused rename ends here with the register unchanged.
bool ZUVPROJECTDIALOG::editStructured() {
    std::string composed;
    const char* focus = "SLEPNR";
    if (_SILEVEL == 1) {
        composed = data::PV::FOLDERNAME(text("SLEPNR"), text("SLEPDESCR"));
    } else if (_SILEVEL == 2) {
        composed = data::PV::FOLDERNAME(text("SLEGEB"), text("SLEGEBDESCR"));
        focus = "SLEGEB";
    } else {
        composed = data::PV::FOLDERNAME(text("SLEBER"), text("SLEBERDESCR"));
        focus = "SLEBER";
    }
    // An equal name skips the rename: zuvRenameFolder refuses an existing target, and that target
    // would be the folder itself. The register is written all the same.
    const std::string target = zuvJoin(_CBASEPATH, composed);
    if (composed != _CPATH && (_CPATH.empty() || !zuvRenameFolder(_CCURRENTPATH, target)))
        return refuse(kZuvBadFolder, focus);
    // The disk already has the new name, but the entry still carries the old path, so the seek
    // goes by _CCURRENTPATH and not by target.
    data::PV* pv = owner_.OPV();
    const std::string root = owner_.CROOT();
    // Positioned afresh: the project status may have moved the register.
    bool saved = pv && pv->SEEKPATH(_CCURRENTPATH);
    if (saved && _SILEVEL == 1)
        saved = pv->CHANGEPROJECT(root, text("SLEPNR"), text("SLEPDESCR"), text("SLEGROUP"));
    else if (saved && _SILEVEL == 2)
        saved = pv->CHANGEGEB(root, text("SLEGEB"), text("SLEGEBDESCR"));
    else if (saved)
        saved = pv->CHANGEBER(root, text("SLEBER"), text("SLEBERDESCR"));
    // Also reached when the folder has no entry or there is no register. The rename is not taken
    // back, and the dialog still ends with the new path.
    if (!saved) data::PVNOTSAVED(app::handleOf(window()), pv, target);
    _XCNEWPATH = target;
    _XCNEWNAME = composed;
    return true;
}

// Fills the fields from the register. Besides the button, newStructured calls it and goes on
// whatever the outcome; an unknown number leaves the typed fields as they are.
void ZUVPROJECTDIALOG::PBSTATUS() {
    const std::string nr = text("SLEPNR");
    if (nr.empty()) {
        refuse("Keine Projektnummer angegeben.", "SLEPNR");
        return;
    }
    // For "12" the seek may stand on "123"; the comparison with CPNR() then refuses it, so a
    // foreign project's description is not taken over.
    data::PV* pv = owner_.OPV();
    // The register's seek also finds a longer number beginning alike.
    if (!pv || !pv->SEEKPNR(nr) || pv->CPNR() != nr) {
        refuse("Keine Projektdaten.", "SLEPNR");
        return;
    }
    CLEARERRMSG();
    get<gui::Edit>("SLEPDESCR").setText(pv->CPDESCR());
    get<gui::Edit>("SLEGROUP").setText(pv->CGROUP());
    // SLEDIR is closed in structured mode, but newStructured takes its text as _XCNEWNAME.
    get<gui::Edit>("SLEDIR").setText(pv->CDIR());
}

// Gives the chosen entry the path of the selected folder, for instance after the folder was
// renamed outside the program. When editing, REINIT then finds the entry under _CCURRENTPATH and
// shows its level and fields.
void ZUVPROJECTDIALOG::PBLINKNEW() {
    data::PV* pv = owner_.OPV();
    if (!pv) return;
    ZUVPROJECTLINKNEWDIALOG dlg(window(), *pv);
    dlg.SHOW();
    if (dlg._XSIRC != 0) return;
    if (!pv->CHANGEPATH(dlg._XCPATH, _CCURRENTPATH)) data::PVNOTSAVED(app::handleOf(window()), pv, dlg._XCPATH);
    REINIT();
}

// ------------------------------------------------------------ re-link dialog

ZUVPROJECTLINKNEWDIALOG::ZUVPROJECTLINKNEWDIALOG(QWidget* owner, data::PV& reg) : ZUVPROJECTLINKNEWWIN(owner) {
    setClassName("ZUVPROJECTLINKNEWDIALOG");
    // The register is used only during construction and no reference is kept; OK takes the path
    // from the list's text.
    reg.PATHS2LB(get<gui::ListBox>("LBPATH"));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void ZUVPROJECTLINKNEWDIALOG::PBOK() {
    const auto& list = get<gui::ListBox>("LBPATH");
    // Nothing chosen: nothing to re-link.
    if (list.currentItemNo() < 1) return;
    _XCPATH = list.itemText(list.currentItemNo());
    ENDDIALOG(0);
}

// The owner is declared before the dialog, which keeps a reference to it and must be destroyed
// first. newPath is written only for result 0, so the caller's value survives a cancel.
int openZuvProjectDialog(data::PROJECTNAVDIALOG& nav, bool create, const std::string& selected, std::string& newPath) {
    const ZuvNavigatorOwner owner(nav);
    ZUVPROJECTDIALOG dlg(owner, create, selected);
    dlg.SHOW();
    if (dlg._XSIRC == 0) newPath = dlg._XCNEWPATH;
    return dlg._XSIRC;
}

}  // namespace tamo::editions
