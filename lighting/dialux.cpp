/*
 * Runs the dialog that hands a room outline and its luminaires from the CAD side to a lighting
 * file and reads luminaires back from one. The constructor's mode sets two flags, relux_ and lxi_,
 * which pick STF, ASC or LXI files; mode 2 sets both, so code that tells all three apart tests
 * lxi_ first. The constructor also takes over outline, height, origin and settings, on which
 * export and import work later. Export writes the file and, except for LXI, starts the program.
 * Import passes the luminaires to a matching dialog, whose accepted results end this one.
 */
#include "lighting/dialux.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "cadlink/cadroutines.h"
#include "cadlink/dispatchtable.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "lighting/dialuxstf.h"
#include "lighting/dlxmatch.h"
#include "lighting/oxdlx.h"
#include "lighting/relux.h"
#include "objects/objectroutines.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"

namespace tamo::lighting {

namespace {

// The application code of the lighting exchange in the symbol groups.
constexpr const char* KAPPDIALUX = "005";

// Either kind of slash at the end of dir counts as a separator, so "a/" and "b" give "a/b" and not
// "a//b". An empty dir gives the bare name, not a path from the root.
std::string dlgJoin(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    const char last = dir.back();
    return last == '/' || last == '\\' ? dir + name : dir + "/" + name;
}

void dlgReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text. A replacement that contains the searched text
    // would otherwise be found again without end.
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

// Null as long as there is no application setup. Reading then falls back to the caller's value,
// and storing does nothing.
app::OYDEFAULTS* dlgDefaults() {
    auto* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

std::string dlgDefaultText(const std::string& tag, const std::string& def) {
    auto* d = dlgDefaults();
    if (!d) return def;
    const Value v = d->GETDEFAULT(tag, Value(def));
    if (v.isText()) return v.text();
    // A default kept as a number comes back as text without decimals, 1 as "1", so callers can
    // treat both kinds alike. A value of another kind gives def.
    if (v.isNumber()) return num::toText(v.number(), 0);
    return def;
}

void dlgSetDefault(const std::string& tag, const std::string& value) {
    if (auto* d = dlgDefaults()) d->SETDEFAULT(tag, Value(value));
}

bool dlgFileExists(const std::string& file) {
    std::error_code ec;
    // The overload with an error code answers false on a failure where the other would throw. A
    // folder of that name is not a file and gives false too.
    return std::filesystem::is_regular_file(fs::resolvePath(file), ec);
}

std::string dlgFolderOf(const std::string& file) {
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(file, drive, dir, name, ext);
    // Separators at the end are taken off, but one character is kept: "/rooms/" becomes "/rooms",
    // while the root "/" stays.
    std::string folder = drive + dir;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

std::string dlgHeightText(double height) { return common::trimSpaces(num::str(height, 10, 2)); }

}  // namespace

// Adds the offset times the factor to each point. With the first point as offset and -1 as factor
// that point lands on the origin: 3 + 3 * -1 is 0.
OUTLINE TRANSFORMPOINTS(const OUTLINE& points, const std::array<double, 2>& offset, double factor) {
    OUTLINE out;
    out.reserve(points.size());
    for (const auto& p : points) out.push_back({p[0] + offset[0] * factor, p[1] + offset[1] * factor});
    return out;
}

// Takes the parameters apart by position: 0 is the room name, 1 the height, 2 the room key, and
// the points start at 4. Number 3 is not read. Missing ones give an empty text or 0, and with four
// or fewer the outline stays empty.
bool DIALUX(const std::vector<std::string>& params, const objects::OXIOBJECTSETTINGS& settings, OUTLINE& outline,
            std::string& roomName, double& height, bool shift, double& originX, double& originY, std::string& roomKey) {
    roomName = params.size() > 0 ? params[0] : std::string();
    height = params.size() > 1 ? num::val(params[1]) : 0.0;
    roomKey = params.size() > 2 ? params[2] : std::string();
    outline.clear();
    // The two points are compared as text, so the repeat is dropped where both are written alike.
    // Asking for more than five parameters keeps a single point, which is both first and last,
    // from being compared with itself and dropped.
    std::size_t last = params.size();
    // A closed outline repeats its first point at the end.
    if (last > 5 && params[last - 1] == params[4]) --last;
    for (std::size_t i = 4; i < last; ++i) {
        common::OXGPOINT3D p;
        p.FROMSTRING(params[i]);
        outline.push_back({settings.SYSTEMTOMETRIC(p.X()), settings.SYSTEMTOMETRIC(p.Y())});
    }
    originX = originY = 0.0;
    if (shift && !outline.empty()) {
        // The origin is noted after the conversion to metric and before the shift, so it is in
        // metres like the outline and still tells where the room lay. Without a shift both values
        // stay 0.
        originX = outline.front()[0];
        originY = outline.front()[1];
        outline = TRANSFORMPOINTS(outline, outline.front(), -1);
    }
    return true;
}

DIALUXDIALOG::DIALUXDIALOG(QWidget* owner, bool calledByCad, int mode) : DIALUXWIN(owner, calledByCad) {
    setClassName("DIALUXDIALOG");
    // Mode 1 sets relux_ alone and mode 2 both flags. Any other number leaves both off, which is
    // the STF mode.
    relux_ = mode == 1 || mode == 2;
    lxi_ = mode == 2;
    setErrorLine(control("ERRMSG"));

    // The filter leaves the luminaire symbols of the lighting exchange in the
    // CAD side's object file; without a usable library the list stays empty.
    _XOOBJECTS = std::make_unique<objects::OXIDATAIPC>();
    if (objects::OXOBJECTFILTER(KAPPDIALUX)) {
        // The filter hands its result to the CAD side only; the list keeps
        // what it kept by the same rule.
        _XOOBJECTS->GETDATA();
        auto& all = _XOOBJECTS->_XAOBJECTS;
        cadlink::CadSymbolLibrary& library = cadlink::cadSymbolLibrary();
        // True removes the object. Objects of other types stay, while a symbol whose group gives
        // no answer goes just like one whose group lacks the application code.
        std::erase_if(all, [&](const objects::OXIOBJECTPTR& o) {
            if (o->_XCTYPE != objects::OXI::KOBJECTTYPESYM && o->_XCTYPE != objects::OXI::KOBJECTTYPEEXTOBJ)
                return false;
            const auto defined = library.groupAppDefined(o->GETPROPVALUE(objects::OXI::KPROPSYMOZ), KAPPDIALUX);
            return !defined || !*defined;
        });
    }

    get<gui::BitmapControl>("BMPLOGO").hide();
    // Translated first, so the program's name survives the translation.
    TRANSLATE();
    if (relux_) {
        const std::string with = lxi_ ? "GPX" : "RELUX";
        const std::string ext = lxi_ ? "LXI" : "ASC";
        std::string text = caption();
        dlgReplaceAll(text, "DIALux", with);
        setCaption(text);
        for (const char* name : {"FTFILE", "PBDLXCFG", "PBEXPORT", "PBIMPORT", "PBLAUNCH"}) {
            gui::Control& c = *control(name);
            text = c.caption();
            dlgReplaceAll(text, "DIALux", with);
            // These two captions name the file type as well as the program, so STF becomes ASC or
            // LXI in them.
            if (std::string(name) == "FTFILE" || std::string(name) == "PBLAUNCH") dlgReplaceAll(text, "STF", ext);
            c.setCaption(text);
        }
    }
    if (lxi_) {
        control("PBLAUNCH")->hide();
        control("PBDLXCFG")->hide();
    }
    // The status names the program path the mode reads; the interchange-file
    // mode reads that of RELUX too.
    if (relux_) {
        gui::Control& status = *control("FTPROGRAM");
        std::string text = status.caption();
        dlgReplaceAll(text, "DIALux", "RELUX");
        dlgReplaceAll(text, "DIALUX", "RELUX");
        status.setCaption(text);
    }

    auto* dm = objects::docManager();
    if (dm && dm->_XODOC) _XOSETTINGS = dm->_XODOC->GETSETTINGSOBJECT(true, window());
    if (!_XOSETTINGS) {
        // Without settings the points cannot be converted to metric. The constructor stops here
        // with -1, before the fields are filled or a button is connected, so a caller has to look
        // at _XSIRC before showing the dialog.
        _XSIRC = -1;
        return;
    }
    std::string roomName;
    // Only the STF mode asks for the shift. In the other two the outline keeps its position, the
    // origin stays 0, and export and import work from the first point or the normalised outline.
    DIALUX(receivedParameters(), *_XOSETTINGS, _XAOUTLINE, roomName, _XFHEIGHT, !relux_, _XFORIGINX, _XFORIGINY,
           _XCROOMKEY);
    _XCROOMFILENAME = app::MAKEVALIDFILENAME(roomName);

    if (relux_) {
        // The choice is stored under the room key, so each room comes back with its own.
        // PBEXPORT() writes it in the ASC mode.
        const bool outdoor = num::val(dlgDefaultText("LIGHTCALCMODE_" + _XCROOMKEY, "0")) == 1;
        get<gui::RadioButton>(outdoor ? "RBCALCEXTERNAL" : "RBCALCINTERNAL").setChecked(true);
    } else {
        get<gui::RadioButton>("RBCALCINTERNAL").setChecked(true);
        control("RBCALCEXTERNAL")->disable();
    }
    get<gui::CheckBox>("CBINDROOMNAME").setChecked(num::val(dlgDefaultText("LIGHTCALC_INDROOMNAME", "0")) != 0);
    // Has to stand between its neighbours: it reads the check box set just before, and it fills
    // the file field whose file decides below between a new calculation and a recalculation.
    DISPLAYROOMNAME();
    if (relux_) {
        get<gui::RadioButton>(dlgFileExists(fileText()) ? "RBRECALC" : "RBCALCNEW").setChecked(true);
    } else {
        get<gui::RadioButton>("RBCALCNEW").setChecked(true);
        control("RBRECALC")->disable();
    }
    MODECONTROLS();
    CLEARERRMSG();

    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBEXPORT", gui::Event::Clicked, [this] { PBEXPORT(); });
    on("PBIMPORT", gui::Event::Clicked, [this] { PBIMPORT(); });
    on("PBLAUNCH", gui::Event::Clicked, [this] { PBLAUNCH(); });
    on("PBDLXCFG", gui::Event::Clicked, [this] { PBDLXCFG(); });
    on("PBSTAMM", gui::Event::Clicked, [this] { PBSTAMM(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("CBINDROOMNAME", gui::Event::Clicked, [this] { DISPLAYROOMNAME(); });
}

DIALUXDIALOG::~DIALUXDIALOG() = default;

QWidget* DIALUXDIALOG::ownerWindow() const { return window(); }

// Trimmed, so a field with nothing but blanks counts as empty in CHECKFILE().
std::string DIALUXDIALOG::fileText() const { return common::trimSpaces(get<gui::Edit>("SLEFILE").text()); }

bool DIALUXDIALOG::checked(const char* name) const { return get<gui::Button>(name).isChecked(); }

bool DIALUXDIALOG::CHECKFILE() {
    if (!fileText().empty()) return true;
    ERRMSG("Es wurde kein Dateiname angegeben.");
    control("SLEFILE")->setFocus();
    return false;
}

void DIALUXDIALOG::MODECONTROLS() {
    // The interchange-file mode starts no program, yet it asks for the RELUX
    // path as the RELUX mode does (its configuration button is hidden).
    const bool program = !GETDIALUXPATH(relux_).empty();
    // Without a program path even export and import are off, and the status line shows instead.
    // This runs again after each action that may have changed the path.
    for (const char* name : {"PBEXPORT", "PBIMPORT", "PBBROWSE", "PBLAUNCH"}) control(name)->setEnabled(program);
    // Without a program the status says which one is to be set up.
    if (program)
        control("FTPROGRAM")->hide();
    else
        control("FTPROGRAM")->show();
    // Has to follow the loop, which would switch the button on again. An outline of fewer than two
    // points is not offered for export.
    if (program && _XAOUTLINE.size() < 2) control("PBEXPORT")->disable();
}

// Keeps the folder of the current file under the tag from which DISPLAYROOMNAME() takes its
// folder, so the next room starts there.
void DIALUXDIALOG::SAVEEXPORTDIR() { dlgSetDefault(pathTag(), dlgFolderOf(fileText())); }

void DIALUXDIALOG::DISPLAYROOMNAME() {
    std::string name = _XCROOMFILENAME;
    // The key keeps rooms of the same name apart: Hall with the key 12 becomes Hall_12 plus the
    // extension. A room without a name gets the next free export name below, and the key is not
    // used.
    if (checked("CBINDROOMNAME")) name += "_" + _XCROOMKEY;
    const std::string folder = dlgDefaultText(pathTag(), app::currentProjectDirectory());
    auto& edit = get<gui::Edit>("SLEFILE");
    if (_XCROOMFILENAME.empty()) {
        OXDLX dlx;
        dlx._XLRELUX = relux_;
        dlx._XLLXI = lxi_;
        dlx._XCEXPORTDIR = folder;
        edit.setText(dlgJoin(folder, dlx.GETNEXTEXPORTFILE()));
    } else {
        OXDLX dlx;
        dlx._XLRELUX = relux_;
        dlx._XLLXI = lxi_;
        edit.setText(dlgJoin(folder, name + dlx.EXTENSION()));
    }
}

void DIALUXDIALOG::POINTSMETRIC2IMPERIAL() {
    // Saved before the early return, so that the restoring call also works for an empty outline.
    _XASAVEDOUTLINE = _XAOUTLINE;
    if (_XAOUTLINE.empty()) return;
    const app::USUNITS us;
    const auto first = _XAOUTLINE.front();
    for (std::size_t i = 1; i < _XAOUTLINE.size(); ++i)
        for (int k = 0; k < 2; ++k) _XAOUTLINE[i][k] = first[k] + us.FEET2METERS(_XAOUTLINE[i][k] - first[k]);
}

// Takes back the saved copy and does not calculate backwards, so no rounding stays in the outline.
// It must follow a call of POINTSMETRIC2IMPERIAL(), or the outline is replaced by an older copy or
// an empty one.
void DIALUXDIALOG::POINTSIMPERIAL2METRIC() { _XAOUTLINE = _XASAVEDOUTLINE; }

void DIALUXDIALOG::PBBROWSE() {
    OXDLX dlx;
    dlx._XLRELUX = relux_;
    dlx._XLLXI = lxi_;
    dlx.SETEXPORTDEFAULTFILE(fileText());
    gui::FileDialogOptions opt;
    if (lxi_) {
        opt.caption = app::_T("LXI Datei angeben");
        opt.filters = {{app::_T("Lichtplanungs-Austauschdateien (LXI)"), "*.LXI"}};
    } else if (relux_) {
        opt.caption = app::_T("RELUX-Projektdatei angeben");
        opt.filters = {{app::_T("RELUX-Projektdateien (ASC)"), "*.ASC"}};
    } else {
        opt.caption = app::_T("DIALux-Projektdatei angeben");
        opt.filters = {{app::_T("DIALux-Projektdateien (STF)"), "*.STF"}};
    }
    opt.initialDir = dlx._XCEXPORTDIR;
    opt.fileName = dlx._XCEXPORTFILENAME;
    // The same field serves export and import, so choosing a name asks nothing. PBEXPORT() puts
    // the question about overwriting itself, and PBIMPORT() checks that the file exists.
    opt.overwritePrompt = false;
    opt.createPrompt = false;
    opt.fileMustExist = false;
    const std::string chosen = gui::saveFileDialog(window(), opt);
    // An empty answer means no file was chosen, and the field keeps its text.
    if (chosen.empty()) return;
    get<gui::Edit>("SLEFILE").setText(chosen);
    MODECONTROLS();
    CLEARERRMSG();
}

void DIALUXDIALOG::PBEXPORT() {
    const std::string file = fileText();
    if (!CHECKFILE()) return;
    const bool recalc = checked("RBRECALC");
    const bool exists = dlgFileExists(file);
    // A new calculation asks before it overwrites, with No as the default button. A recalculation
    // is the reverse case and needs the file to exist.
    if (!recalc && exists) {
        const auto answer = app::MBOX(app::OYPARENTWINDOW(), "Berechnungsdatei existiert bereits. Überschreiben ?",
                                      "Anfrage",
                                      gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL);
        if (answer != gui::IDYES) return;
    }
    if (recalc && !exists) {
        app::MBOX(app::OYPARENTWINDOW(), "Kann Berechnungsdatei nicht finden.", "Fehler", gui::MB_ICONERROR);
        return;
    }
    {
        const auto resolved = fs::resolvePath(file);
        // Tries the file before anything is stored or calculated. A recalculation opens it for
        // reading, which leaves its contents alone. A new calculation creates it or empties the
        // one whose overwriting was just confirmed. Each stream closes at the end of its branch,
        // before a writer opens the file.
        bool ok;
        if (recalc) {
            std::ifstream in(resolved, std::ios::binary);
            ok = in.good();
        } else {
            std::ofstream out(resolved, std::ios::binary | std::ios::trunc);
            ok = out.good();
        }
        if (!ok) {
            ERRMSG("Ungüliger Dateiname.");
            control("SLEFILE")->setFocus();
            return;
        }
    }
    // Stored only after the file could be opened, so a mistyped folder is not remembered.
    SAVEEXPORTDIR();
    if (lxi_) {
        OUTLINE norm;
        double sx = 0, sy = 0;
        DIALUXNORMPOINTS(_XAOUTLINE, norm, sx, sy);
        LXI lxi;
        if (!lxi.WRITEFILE(file, _XCROOMFILENAME, norm, _XFHEIGHT, *_XOOBJECTS, sx, sy)) {
            app::NOTSAVED(app::handleOf(window()), file);
            MODECONTROLS();
            return;
        }
        app::MBOX(app::OYPARENTWINDOW(), "The LXI file has been created\r\nand can now be imported into Glowplan.",
                  "Info", gui::MB_ICONINFORMATION, true);
        setStatusToSend("CANCEL");
    } else if (relux_) {
        const bool outdoor = checked("RBCALCEXTERNAL");
        dlgSetDefault("LIGHTCALCMODE_" + _XCROOMKEY, outdoor ? "1" : "0");
        RELUX relux;
        relux._XLEXTERNAL = outdoor;
        relux.INIT(file);
        const bool us = app::isUsEdition();
        double height = _XFHEIGHT;
        if (us) {
            POINTSMETRIC2IMPERIAL();
            // The height goes through the same conversion as the outline, which keeps the
            // proportions of the room.
            height = app::USUNITS().FEET2METERS(height);
        }
        relux.SETGEOM(POINTS2STRING(_XAOUTLINE, ";"), dlgHeightText(height));
        // The conversion leaves the first point alone, so the luminaires get the same reference
        // point with or without it.
        const double x0 = _XAOUTLINE.empty() ? 0.0 : _XAOUTLINE.front()[0];
        const double y0 = _XAOUTLINE.empty() ? 0.0 : _XAOUTLINE.front()[1];
        relux.SETLUMS(*_XOOBJECTS, _XOSETTINGS.get(), x0, y0);
        const bool written = relux.WRITEFILE();
        // Comes before the check of the result, so that the return after a failed write also
        // leaves the metric outline behind.
        if (us) POINTSIMPERIAL2METRIC();
        if (!written) {
            app::NOTSAVED(app::handleOf(window()), file);
            MODECONTROLS();
            return;
        }
    } else {
        OUTLINE norm;
        double sx = 0, sy = 0;
        DIALUXNORMPOINTS(_XAOUTLINE, norm, sx, sy);
        // The room and its luminaires go into the file in one write.
        std::vector<profile::Entry> lums;
        // The outline was moved by the origin in the constructor, and sx and sy are taken from
        // that moved outline, so the origin comes off too: sx 2 and origin 100 give -98. The order
        // matters, as lums is filled by the first call and used by the second, which is skipped if
        // the first fails.
        if (!DIALUXEXPORTLUMS(file, *_XOOBJECTS, sx - _XFORIGINX, sy - _XFORIGINY, &lums) ||
            !DIALUXEXPORT(file, _XCROOMFILENAME, POINTS2STRING(norm, " "), sx, sy, dlgHeightText(_XFHEIGHT), false,
                          lums)) {
            app::NOTSAVED(app::handleOf(window()), file);
            MODECONTROLS();
            return;
        }
    }
    if (!lxi_) LAUNCHDIALUX(file, relux_);
    MODECONTROLS();
}

void DIALUXDIALOG::PBIMPORT() {
    const std::string file = fileText();
    if (!CHECKFILE()) return;
    if (!dlgFileExists(file)) {
        ERRMSG(app::_T("Datei") + " " + file + " " + app::_T("nicht gefunden."), true);
        control("SLEFILE")->setFocus();
        return;
    }
    SAVEEXPORTDIR();
    std::vector<DIALUXSYMPTR> luminaires;
    // Stays NONE for ASC and LXI files. The STF branch alone reads a value from the file.
    std::string isolines = "NONE";
    if (lxi_) {
        OUTLINE norm;
        double sx = 0, sy = 0;
        // The same normalising as on export, of the same outline, gives the same sx and sy for
        // reading the positions back.
        DIALUXNORMPOINTS(_XAOUTLINE, norm, sx, sy);
        LXI lxi;
        lxi.READFILE(file, sx, sy, false);
        luminaires = lxi._XALUM;
    } else if (relux_) {
        RELUX relux;
        relux._XLEXTERNAL = checked("RBCALCEXTERNAL");
        relux.INIT(file);
        const double x0 = _XAOUTLINE.empty() ? 0.0 : _XAOUTLINE.front()[0];
        const double y0 = _XAOUTLINE.empty() ? 0.0 : _XAOUTLINE.front()[1];
        if (!relux.GETLUM(x0, y0)) {
            ERRMSG("Fehler beim Importieren der Leuchtendaten.");
            return;
        }
        luminaires = relux._XALUM;
    } else {
        bool notSaved = false;
        // Two failures are told apart: notSaved means the file could not be written back and
        // brings the message for that, otherwise the luminaire data could not be read and the
        // error line says so.
        if (!DIALUXIMPORT(file, luminaires, _XCROOMFILENAME, &notSaved)) {
            if (notSaved)
                (void)app::NOTSAVED(app::handleOf(window()), file);
            else
                ERRMSG("Fehler beim Importieren der Leuchtendaten.");
            return;
        }
        app::OYINIFILE ini(file);
        isolines = ini.GETSTRINGVALUE("Room1", "IsoLines", "NONE");
    }
    CLEARERRMSG();
    // The list is moved into the matching dialog and must not be used here afterwards.
    DIALUXMATCHSYMDIALOG match(this, false, std::move(luminaires), isolines);
    if (match._XSIRC == -1) return;
    match.SHOW();
    // Results are handed over only when the matching ended with 0. After anything else this dialog
    // stays open and the import can be tried again.
    if (match._XSIRC == 0) {
        setStatusToSend("JOB");
        setResultsToSend(match._XARESULTS);
        ENDDIALOG(0);
    }
}

void DIALUXDIALOG::PBLAUNCH() {
    const std::string file = fileText();
    if (!CHECKFILE()) return;
    if (!dlgFileExists(file)) {
        ERRMSG("Datei " + file + " nicht gefunden.");
        control("SLEFILE")->setFocus();
        return;
    }
    std::vector<DIALUXSYMPTR> ignored;
    // The reader rewrites the rotation entries of the luminaires in the file;
    // DIALux is not started on a file that could not be brought up to date.
    bool notSaved = false;
    if (!relux_) DIALUXIMPORT(file, ignored, _XCROOMFILENAME, &notSaved);
    if (notSaved) {
        (void)app::NOTSAVED(app::handleOf(window()), file);
        MODECONTROLS();
        return;
    }
    LAUNCHDIALUX(file, relux_);
    if (!relux_) {
        // The list is emptied because the program may have changed the file, which is now read a
        // second time. notSaved is still false here, since true has already led to a return.
        ignored.clear();
        DIALUXIMPORT(file, ignored, _XCROOMFILENAME, &notSaved);
        if (notSaved) (void)app::NOTSAVED(app::handleOf(window()), file);
    }
    MODECONTROLS();
}

void DIALUXDIALOG::PBDLXCFG() {
    DLXCFGDIALOG cfg(window(), this);
    cfg.SHOW();
    // The program path may have been set in that dialog, and the buttons depend on it.
    MODECONTROLS();
}

void DIALUXDIALOG::PBSTAMM() {
    DIALUXMATCHDIALOG table(window(), DLXMATCHGETDATA());
    table.SHOW();
    // The table works on its own data, and edits are written back only if it ended with 0.
    if (table.IRC == 0) DLXMATCHSAVEDATA(table.AMATCH);
}

void DIALUXDIALOG::PBCANCEL() {
    const std::string file = dlgJoin(app::currentProjectDirectory(), "DIALUX.CAD");
    // Written aside: the CAD side never reads half a note. One that cannot
    // be written is said; the dialog is closed all the same.
    fs::clearWriteFailure();
    if (!fs::writeFileAtomic(fs::resolvePath(file), "ERROR\r\nCANCELED BY USER\r\n"))
        (void)app::FILENOTCREATED(app::handleOf(window()), file);
    // Called last and also after a failed note, because this is what closes the dialog.
    app::_OXBASEDIALOG::PBCANCEL();
}

// Closing the window goes through QUERYCLOSE() first, while the cancel button calls PBCANCEL()
// directly.
void DIALUXDIALOG::cancelRequested() {
    if (QUERYCLOSE(true)) PBCANCEL();
}

// The constructor reads this value back, so the box keeps its state for the next room.
void DIALUXDIALOG::CLEANUP() { dlgSetDefault("LIGHTCALC_INDROOMNAME", checked("CBINDROOMNAME") ? "1" : "0"); }

void installLightingDialogs() {
    cadlink::registerDialogClass("DIALUXDIALOG", [](const std::optional<Value>& arg) {
        // A missing argument or one that is not a number gives mode 0, the STF mode.
        const int mode = arg && arg->isNumber() ? static_cast<int>(arg->number()) : 0;
        return std::make_unique<DIALUXDIALOG>(nullptr, true, mode);
    });
}

}  // namespace tamo::lighting
