/*
 * Edits one room takeover configuration, held in cla_, and answers the CAD side with it. Picking
 * and loading change cla_ first, then DISPLAYDATA copies it to the page and MODECONTROLS sets the
 * buttons from the page, so these two run in that order. Ticks take the opposite way: they stay in
 * the lists until SAVEDATA brings them back, which saving and OK do before writing. Picks run as
 * CAD jobs whose answers arrive in the callbacks.
 */
#include "building/cladialog.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"

#include <QDialog>

namespace tamo::building {

namespace {

gui::FileDialogOptions claFileOptions(const std::string& caption) {
    gui::FileDialogOptions o;
    o.caption = app::_T(caption);
    o.fileName = app::_T("Konfiguration1.CLA");
    o.filters = {{"*.CLA", "*.CLA"}};
    // Both file dialogs start in the project directory, where defaultFile also lies.
    o.initialDir = app::currentProjectDirectory();
    return o;
}

// Ticks of a property list back into its properties, row by row.
void claTakeTicks(const gui::ListView& lv, std::vector<ACADPROP>& props, bool allUsed) {
    for (std::size_t i = 0; i < props.size(); ++i) {
        // Rows count from 1 and the vector from 0, so property 0 is row 1. A property without a
        // row counts as unticked unless allUsed is set.
        const int row = static_cast<int>(i) + 1;
        props[i]._XUCARGO = allUsed || (row <= lv.itemCount() && lv.isChecked(row));
    }
}

}  // namespace

// Worked out anew on each call from the current project directory. The constructor reads the file
// that PBOK writes, so an accepted configuration is offered again in the same project.
std::string CLADIALOG::defaultFile() { return fs::join(app::currentProjectDirectory(), "DEFAULT.CLA").string(); }

CLADIALOG::CLADIALOG(QWidget* owner, bool calledByCad) : CLAWIN(owner, calledByCad) {
    setClassName("CLADIALOG");
    // The caption carries the file name, so it is translated here once.
    setOwnCaption(true);
    caption_ = app::_T("Automatische Raumerkennung");
    setErrorLine(control("ERRMSG"));
    // The columns have to exist before DISPLAYDATA fills the rows.
    cla_.SETUPLV(get<gui::ListView>("LVRPPROPS"));
    cla_.SETUPLV(get<gui::ListView>("LVRTPROPS"));
    // The result is not checked: without stored types both stay undefined, and MODECONTROLS then
    // disables OK and save.
    cla_.READFROMFILE(defaultFile());
    DISPLAYDATA();
    MODECONTROLS();
    CLEARERRMSG();
    on("PBPICKRP", gui::Event::Clicked, [this] { PBPICKRP(); });
    on("PBPICKRT", gui::Event::Clicked, [this] { PBPICKRT(); });
    on("PBLOAD", gui::Event::Clicked, [this] { PBLOAD(); });
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void CLADIALOG::DISPLAYDATA() {
    setCaption(caption_ + " <" + cla_._XCDESCR + ">");
    get<gui::Edit>("SLERPTYPE").setCaption(cla_._XCRPTYPE);
    cla_.RPPROPS2LV(get<gui::ListView>("LVRPPROPS"));
    get<gui::Edit>("SLERTTYPE").setCaption(cla_._XCRTTYPE);
    cla_.RTPROPS2LV(get<gui::ListView>("LVRTPROPS"));
}

// Compares the texts on the page and not cla_, so it gives a stale answer when called before
// DISPLAYDATA. One undefined type is enough to disable both buttons.
void CLADIALOG::MODECONTROLS() {
    const std::string undefined = CLA::KUNDEFINED();
    const bool defined = get<gui::Edit>("SLERPTYPE").text() != undefined &&
                         get<gui::Edit>("SLERTTYPE").text() != undefined;
    get<gui::Button>("PBOK").setEnabled(defined);
    get<gui::Button>("PBSAVE").setEnabled(defined);
}

// Refuses nothing at present; it just clears the error line. PBSAVE and PBOK still honour a false
// result, so a check added here takes effect in both.
bool CLADIALOG::CHECKINPUT() {
    CLEARERRMSG();
    return true;
}

// Has to run before SAVE2FILE or DATA2PARAMETERS, which read the ticks from cla_ and not from the
// lists.
void CLADIALOG::SAVEDATA() {
    claTakeTicks(get<gui::ListView>("LVRPPROPS"), cla_._XARPPROPS, false);
    // A block label uses every property, ticked or not.
    claTakeTicks(get<gui::ListView>("LVRTPROPS"), cla_._XARTPROPS, get<gui::Edit>("SLERTTYPE").text() == "INSERT");
}

void CLADIALOG::PBPICKRP() {
    STARTCADJOB([this] { PBPICKRPCALLBACK(); }, "", "PICKRP", {});
}

void CLADIALOG::PBPICKRPCALLBACK() {
    // Puts the pending answer back to CANCEL without results; it stands until PBOK sets TERMINATE.
    setStatusToSend("CANCEL");
    setResultsToSend({});
    GETPARAMETERS();
    // With another status the picked data are not taken over, and configuration and page stay as
    // they were.
    if (receivedStatus() != "JOB") return;
    const auto& p = receivedParameters();
    // The answer is read by position, object type first and layer second; a missing entry becomes
    // an empty text.
    cla_._XCRPTYPE = p.size() > 0 ? p[0] : std::string();
    ACADPROP layer;
    layer.INIT(8, p.size() > 1 ? p[1] : std::string());
    layer._XUCARGO = true;
    // A pick replaces the whole list, so properties loaded from a file are dropped in favour of
    // the ticked layer.
    cla_._XARPPROPS = {layer};
    DISPLAYDATA();
    MODECONTROLS();
}

void CLADIALOG::PBPICKRT() {
    STARTCADJOB([this] { PBPICKRTCALLBACK(); }, "", "PICKRT", {});
}

void CLADIALOG::PBPICKRTCALLBACK() {
    setStatusToSend("CANCEL");
    setResultsToSend({});
    GETPARAMETERS();
    if (receivedStatus() != "JOB") return;
    const auto& p = receivedParameters();
    cla_._XCRTTYPE = p.size() > 0 ? p[0] : std::string();
    ACADPROP layer, height;
    layer.INIT(8, p.size() > 1 ? p[1] : std::string());
    layer._XUCARGO = true;
    // The third entry of the answer is the text height, group code 40.
    height.INIT(40, p.size() > 2 ? p[2] : std::string());
    height._XUCARGO = true;
    // Layer before height matters, because DATA2PARAMETERS sends the label properties in vector
    // order.
    cla_._XARTPROPS = {layer, height};
    DISPLAYDATA();
    MODECONTROLS();
}

void CLADIALOG::PBLOAD() {
    auto o = claFileOptions("Konfiguration für Raumübernahme laden");
    // A name without a file is accepted too.
    o.fileMustExist = false;
    const auto files = gui::openFileDialog(window(), o);
    if (files.empty()) return;
    cla_.READFROMFILE(files.front());
    DISPLAYDATA();
    MODECONTROLS();
}

void CLADIALOG::PBSAVE() {
    if (!CHECKINPUT()) return;
    // The ticks are taken over before the file dialog opens, so they stay in cla_ even when the
    // user cancels it.
    SAVEDATA();
    auto o = claFileOptions("Konfiguration für Raumübernahme speichern");
    o.overwritePrompt = true;
    o.createPrompt = true;
    const std::string file = gui::saveFileDialog(window(), o);
    if (file.empty()) return;
    // Saving leaves _XCDESCR alone, so the caption keeps naming the file last read.
    if (!cla_.SAVE2FILE(file)) app::NOTSAVED(app::handleOf(window()), file);
}

void CLADIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    SAVEDATA();
    // The CAD side is answered only with the configuration stored; else the
    // dialog stays open.
    if (!cla_.SAVE2FILE(defaultFile())) {
        app::NOTSAVED(app::handleOf(window()), defaultFile());
        return;
    }
    setStatusToSend("TERMINATE");
    // Status and results are set before ENDDIALOG, and the results come from the cla_ that was
    // just stored.
    setResultsToSend(cla_.DATA2PARAMETERS());
    ENDDIALOG(0);
}

}  // namespace tamo::building
