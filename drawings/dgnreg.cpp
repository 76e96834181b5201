// Service 786: the CAD side registers the design file it has open as a
// drawing of its project folder, setting the folder up when it is new.
#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/cpmap.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/projectsync.h"
#include "classification/oyobs.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "data/cadpn.h"
#include "data/newproject.h"
#include "drawings/dgnreg.h"
#include "drawings/dwghistory.h"
#include "drawings/dwgman.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::drawings {

namespace {

bool hasDotDotPart(const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find_first_of("/\\", start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool dgnRegParametersValid(const std::vector<std::string>& params) {
    if (params.size() < 2) return false;
    const std::string file = common::trimSpaces(params[0]);
    const std::string folder = common::trimSpaces(params[1]);
    if (file.empty() || file == "." || file == ".." || file.find_first_of("/\\") != std::string::npos ||
        !common::ISVALIDFILENAME(file, false))
        return false;
    const std::string norm = fs::normalizeSeparators(folder);
    const bool absolute = !norm.empty() && (norm[0] == '/' || (norm.size() >= 3 && norm[1] == ':' && norm[2] == '/'));
    return absolute && !hasDotDotPart(norm);
}

DGNREGWIN::DGNREGWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "DGNREGWIN", calledByCad) {}

DGNREGDIALOG::DGNREGDIALOG(QWidget* owner, bool calledByCad) : DGNREGWIN(owner, calledByCad) {
    setClassName("DGNREGDIALOG");
    TRANSLATE();
    const auto& params = receivedParameters();
    _XCFILE = params.size() > 0 ? common::trimSpaces(params[0]) : std::string();
    const std::string display = params.size() > 1 ? common::trimSpaces(params[1]) : std::string();
    app::CP* cp = app::pathMapping();
    _XCFOLDER = fs::normalizeSeparators(cp ? cp->DSP2DB(display) : display);
    while (_XCFOLDER.size() > 1 && _XCFOLDER.back() == '/') _XCFOLDER.pop_back();
    auto& mle = get<gui::Edit>("MLEMSG");
    std::string msg = mle.text();
    msg += app::_T("Design File:") + " " + _XCFILE + "\r\n" + app::_T("Pfad:") + " " + _XCFOLDER + "\r\n\r\n";
    if (!common::FINDFILE(_XCFOLDER + "/PLAN_LIS.DBF")) msg += app::_T("Projektdatenbank wird eingerichtet.");
    mle.setText(msg);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void DGNREGDIALOG::PBOK() {
    const bool isNew = !common::FINDFILE(_XCFOLDER + "/PLAN_LIS.DBF");
    if (isNew) common::OXDIRMAKE(_XCFOLDER);
    // The project root stays: a folder without a drive prefix has no root of its own.
    app::OYSETUP* s = app::appObject();
    // The defaults of the project left behind are kept before the new
    // project's are loaded: not written, the dialog stays open.
    if (s && s->_XODEFAULTS && !app::noProjectOpen() && !app::SAVEDEFAULTS(app::handleOf(window()), *s->_XODEFAULTS))
        return;
    app::setCurrentProjectDirectory(_XCFOLDER);
    if (s && s->_XODEFAULTS) s->_XODEFAULTS->LOADFROMFILE();
    data::WRITE_TAMO_PATH(_XCFOLDER);
    cadlink::cadShell().CADCHECK_DATABASES();
    if (isNew) {
        // Each step tells its own failure; the registration goes on.
        (void)data::SETUPNEWPROJECT(_XCFOLDER);
    }
    app::CP* cp = app::pathMapping();
    cadlink::cadShell().PNSETLASTLOGIN("CAD", cp ? cp->DB2DSP(_XCFOLDER) : _XCFOLDER);
    auto tree = drawingGroupTree(1);
    fs::clearWriteFailure();
    auto engine = std::make_shared<DWGMAN>(tree.get());
    const int nr = engine->GETNEXTDWGNO(DWGMAN::KIN);
    if (nr < 0) {
        // A list the disk did not let open (its index not written) is named with the reason.
        if (engine->_XCERRMSG.empty() && fs::lastWriteFailure()) {
            app::NOTSAVED(app::handleOf(window()), _XCFOLDER + "/PLAN_LIS.DBF");
            return;
        }
        app::MBOX(app::handleOf(window()), engine->_XCERRMSG, "Fehler", gui::MB_ICONSTOP | gui::MB_TASKMODAL);
        return;
    }
    OXDWG d;
    d._XINR = nr;
    d._XCOZ = engine->_XCINGROUP;
    d._XCPHYSICALNAME = _XCFILE;
    d._XCLOGICALNAME = logicalDwgName(DWGMAN::KIN, nr);
    d._XCPATH = _XCFOLDER;
    d.deriveNames();
    // A drawing that could not be entered in the list is not registered:
    // the user is told why and the dialog stays for Cancel.
    fs::clearWriteFailure();
    if (!engine->SAVEDWG(d, true)) {
        std::string why = app::_T("Die Zeichnung konnte nicht in die Zeichnungsliste eingetragen werden:") + " " +
                          _XCFILE;
        if (!engine->_XCERRMSG.empty()) why += "\r\n" + engine->_XCERRMSG;
        // The list's file the disk did not take, and why.
        if (fs::lastWriteFailure()) why += "\r\n" + app::notSavedDetail(_XCFOLDER + "/PLAN_LIS.DBF");
        engine->DESTROY();
        app::MBOX(app::handleOf(window()), why, "Fehler", gui::MB_ICONSTOP | gui::MB_TASKMODAL);
        return;
    }
    // Registered; the CAD side's names of the drawings are said when not written.
    fs::clearWriteFailure();
    if (!engine->WRITECADFILE()) app::FILENOTCREATED(app::handleOf(window()), DWGMAN::drawingNameFile());
    engine->DESTROY();
    ENDDIALOG(0);
}

void installDrawingRegistration() {
    cadlink::registerDialogClass("DGNREGDIALOG", [](const std::optional<Value>&) {
        std::string status;
        std::vector<std::string> params;
        app::OXCDGETPARAMETERS(status, params);
        // A file name that is not plain or a folder that is not absolute is refused unseen.
        if (!dgnRegParametersValid(params)) return std::unique_ptr<app::_OXBASEDIALOG>();
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<DGNREGDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::drawings
