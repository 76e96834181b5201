// Service 804: the target of the 3D export. The defaults keep the last
// folder and format per project; they change only on a successful OK.
#include "drawings/mvltexport.h"

#include <QDialog>

#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"

namespace tamo::drawings {

namespace {

// Holds a number: 1 for DWG, 0 for DGN. PBOK writes it and the dialog constructor reads it back.
constexpr const char* kMvltFormatDefault = "MVLT3DEXPORT_FORMAT_DWG";
constexpr const char* kMvltPathDefault = "MVLT3DEXPORT_PATH";
constexpr const char* kMvltInvalidName = "Ungueltiger Dateiname";

// The store stays owned by the application object; the result is null when there is no application
// object, so callers test it first.
app::OYDEFAULTS* mvltDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

// A stored default, else `def`; reading leaves the store as it is, so
// the defaults change only on a successful OK.
Value mvltDefault(const char* tag, const Value& def) {
    const app::OYDEFAULTS* d = mvltDefaults();
    // Positions count from 1 and 0 means not found, so a missing store and a missing tag both end
    // in `def`.
    const int pos = d ? d->SEEKDEFAULT(tag) : 0;
    return pos > 0 ? d->entries()[static_cast<std::size_t>(pos - 1)]._XUVALUE : def;
}

}  // namespace

MVLTEXPORTWIN::MVLTEXPORTWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "MVLTEXPORTWIN", calledByCad) {
    setCaption("3D Export");
    (void)ADDNOTRANSLATECONTROL(*control("RBDGN"));
    (void)ADDNOTRANSLATECONTROL(*control("RBDWG"));
}

MVLTEXPORTDIALOG::MVLTEXPORTDIALOG(QWidget* owner, bool calledByCad) : MVLTEXPORTWIN(owner, calledByCad) {
    setClassName("MVLTEXPORTDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    // With nothing stored the 1 preselects DWG. A value held as text is parsed to a number first,
    // and anything but 0 counts as DWG.
    const Value format = mvltDefault(kMvltFormatDefault, Value(1));
    const double dwgFormat = format.isText() ? num::val(format.text()) : format.numberOr(1);
    radioGroup("RADIOBUTTONGROUP1")->check(dwgFormat != 0 ? "RBDWG" : "RBDGN");
    // The caller sends the drawing name first and its folder second; either may be missing and is
    // then empty.
    const auto& params = receivedParameters();
    const std::string name = params.size() > 0 ? params[0] : std::string();
    // Received paths are native here; a "\" in them is a separator. A folder
    // without its closing separator gets one, so the source still compares.
    std::string folder = fs::normalizeSeparators(params.size() > 1 ? params[1] : std::string());
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // Kept for the comparison in PBOK: folder "C:/prj" and name "A1" give "C:/prj/A1.DGN".
    source_ = folder + name + ".DGN";
    app::CP* cp = app::pathMapping();
    const std::string project = app::currentProjectDirectory();
    // Only the fallback, the project directory, goes through the path mapping; a stored folder is
    // shown as it was saved.
    const Value path = mvltDefault(kMvltPathDefault, Value(cp ? cp->DB2DSP(project) : project));
    get<gui::Edit>("SLEFILE").setText(path.textOr() + "/" + name + extension());
    // Set up front so that leaving the dialog by any way other than a successful PBOK reports a
    // cancel.
    setStatusToSend(app::kStatusCancel);
    for (const char* rb : {"RBDGN", "RBDWG"}) on(rb, gui::Event::Clicked, [this, rb] { BUTTONCLICK(rb); });
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool MVLTEXPORTDIALOG::dwg() const { return radioGroup("RADIOBUTTONGROUP1")->checkedName() == "RBDWG"; }

void MVLTEXPORTDIALOG::BUTTONCLICK(const std::string& control) {
    const std::string ext = control == "RBDWG" ? ".DWG" : ".DGN";
    auto& sle = get<gui::Edit>("SLEFILE");
    const common::OXFILE f(common::trimSpaces(sle.text()));
    // An extension that already matches leaves the user's text untouched, without rebuilding the
    // path from its parts.
    if (f._XCEXT == ext) return;
    sle.setText(f.CPATH() + "/" + f._XCFILE + ext);
}

void MVLTEXPORTDIALOG::PBBROWSE() {
    const std::string ext = extension();
    const common::OXFILE f(common::trimSpaces(get<gui::Edit>("SLEFILE").text()));
    gui::FileDialogOptions opt;
    opt.fileName = f._XCFILE;
    opt.initialDir = f.CPATH();
    opt.fileMustExist = false;
    opt.createPrompt = true;
    opt.overwritePrompt = true;
    std::string chosen = gui::saveFileDialog(window(), opt);
    // An empty result means nothing was chosen, and the field keeps its text.
    if (chosen.empty()) return;
    // Compared in upper case, so a chosen "a1.dwg" does not get a second extension.
    if (common::upperAscii(chosen).find(ext) == std::string::npos) chosen += ext;
    get<gui::Edit>("SLEFILE").setText(chosen);
}

void MVLTEXPORTDIALOG::PBOK() {
    auto& sle = get<gui::Edit>("SLEFILE");
    std::string target = common::trimSpaces(sle.text());
    if (!common::ISVALIDFILENAME(target, true)) {
        ERRMSG(kMvltInvalidName);
        return;
    }
    const std::string ext = extension();
    // The extension is appended, not exchanged: with DWG checked, "A1" becomes "A1.DWG" and
    // "A1.DGN" becomes "A1.DGN.DWG". The name has changed by then, hence the second check below.
    if (common::OXFILE(target)._XCEXT != ext) {
        target += ext;
        sle.setText(sle.text() + ext);
    }
    if (!common::VALID_FILENAME(target)) {
        ERRMSG(kMvltInvalidName);
        return;
    }
    // Extensions are left out and case is ignored, so source "C:/prj/A1.DGN" also refuses
    // "C:/prj/a1.DWG".
    if (common::upperAscii(common::FILENAMEWITHOUTEXTENSION(source_)) ==
        common::upperAscii(common::FILENAMEWITHOUTEXTENSION(target))) {
        ERRMSG("Exportdatei ist gleich Ausgangsdatei.");
        return;
    }
    CLEARERRMSG();
    const common::OXFILE f(target);
    // Reached only after every check has passed; a refused name returns earlier and leaves both
    // defaults alone.
    if (app::OYDEFAULTS* defaults = mvltDefaults()) {
        defaults->SETDEFAULT(kMvltPathDefault, Value(f.CPATH()));
        defaults->SETDEFAULT(kMvltFormatDefault, Value(dwg() ? 1 : 0));
    }
    // The target goes back without its extension; the second result tells the receiver whether it
    // is DWG.
    setResultsToSend({f.CFULLNAMEWITHOUTEXTENSION(), app::OXCDLOGIC2STR(dwg())});
    // Replaces the cancel status from the constructor, before the dialog ends.
    setStatusToSend(app::kStatusTerminate);
    ENDDIALOG(0);
}

// Must run before the CAD side asks for this class by name; each request then builds a new dialog
// without an owner, marked as called by CAD.
void installMvltExport() {
    cadlink::registerDialogClass("MVLTEXPORTDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<MVLTEXPORTDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::drawings
