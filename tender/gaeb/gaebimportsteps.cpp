/*
 * Holds the steps the import dialogs share as free functions that keep no state between calls:
 * settings, mask and folders belong to the caller and are passed in. Set-up fills the settings and
 * the mask, browsing and the file check settle the exchange file's name, and preview and content
 * check read the converted copy, so the conversion has to run before them. The content check
 * changes the caller's mask and settings as it goes, and a caller that stays open after a refusal
 * has to put the old ones back.
 */
#include "tender/gaeb/gaebimportsteps.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"
#include "tender/curindlg.h"
#include "tender/filterlinks.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"

namespace tamo::tender {

bool gaebImportSetUp(app::_OXBASEDIALOG& dlg, const std::string& settingsFile, std::unique_ptr<KXPROJEKTANGABEN>& pa,
                     std::unique_ptr<classification::OZMASKE>& mask) {
    if (auto* line = dynamic_cast<gui::FixedText*>(dlg.control("ERRMSG"))) line->setErrorLineStyle();
    dlg.setErrorLine(dlg.control("ERRMSG"));
    dlg.CLEARERRMSG();
    dlg.radioGroup("RADIOBUTTONGROUP1")->check("RBOEM");
    // A project without a mask is asked about as the editor asks ("OZ-Maske
    // undefinert. Projektangaben vornehmen ?"); No or a cancelled settings
    // dialog opens nothing.
    const std::shared_ptr<KXPROJEKTANGABEN> settings = KXGETPA(nullptr, settingsFile);
    if (!settings) return false;
    // The dialog gets its own copy, because the content check later writes the file's mask into
    // it. When the settings are missing, neither output is touched; when only the mask is invalid,
    // both are already filled although the answer is FALSE.
    pa = std::make_unique<KXPROJEKTANGABEN>(*settings);
    mask = std::make_unique<classification::OZMASKE>(pa->_XCOZMASKE);
    return mask->_XSIRC == 0;
}

std::string gaebImportWorkingCopy(const std::string& projectDir) { return fs::join(projectDir, "GAEBIN.DAT").string(); }

std::string gaebImportWorkFolder(const std::string& projectDir) {
    // An empty name means that no folder could be made. The fallback makes both folder names
    // equal, and that equality is what the removal and the keeping step test.
    std::string folder = tender::makeImportWorkFolder();
    return folder.empty() ? projectDir : folder;
}

void gaebImportRemoveWorkFolder(const std::string& workDir, const std::string& projectDir) {
    // The names are compared as text, so both have to be passed just as they were when the work
    // folder was chosen.
    if (workDir != projectDir) tender::removeImportWorkFolder(workDir);
}

// A file the conversion did not leave is skipped, not treated as an error. After FALSE the first
// file may already be replaced in the project folder, so the caller has to undo the unit.
bool gaebImportKeepWorkingCopy(app::TableSetChange& change, const std::string& workDir, const std::string& projectDir) {
    // Without a folder of its own the conversion has already written into the project folder, and
    // there is nothing to copy.
    if (workDir == projectDir) return true;
    std::vector<std::string> names;
    for (const char* name : {"GAEBIN.DAT", "GAEBIN.LOG"})
        if (fs::fileExists(fs::join(workDir, name).string())) names.emplace_back(name);
    // The names join the unit before the first byte is written, so that the unit covers both
    // files.
    if (!change.extend(names)) return false;
    for (const std::string& name : names) {
        const std::optional<std::string> bytes = fs::readFile(fs::join(workDir, name).string());
        if (!bytes || !fs::writeFileAtomic(fs::join(projectDir, name).string(), *bytes)) return false;
    }
    return true;
}

// The folder is the one the conversion wrote to, which for the content check is the work folder.
// The message names the exchange file because that is the name the user chose.
std::optional<std::string> gaebImportReadWorkingCopy(app::_OXBASEDIALOG& dlg, const std::string& projectDir,
                                                     const std::string& exchangeFile) {
    std::optional<std::string> bytes = fs::readFile(gaebImportWorkingCopy(projectDir));
    if (!bytes) {
        (void)app::EXCHANGEFILENOTOPENED(app::handleOf(dlg.window()), exchangeFile);
    }
    return bytes;
}

void gaebImportBrowse(app::_OXBASEDIALOG& dlg) {
    gui::FileDialogOptions opt;
    opt.caption = app::_OXBASEDIALOG::translateText("GAEB-Austauschdatei", "DIALOG_CAPTION");
    opt.filters = {{"*.D8?", "*.D8?"}};
    opt.initialDir = filterLinks().KXFILTERGETLASTPATH();
    const std::vector<std::string> chosen = gui::openFileDialog(app::ownWidgetOf(app::mainWindowHandle()), opt);
    // Cancelling leaves the file field, the error line and the remembered folder as they were.
    if (chosen.empty()) return;
    dlg.get<gui::Edit>("SLEFILE").setText(chosen.front());
    dlg.CLEARERRMSG();
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(chosen.front(), drive, dir, name, ext);
    filterLinks().KXFILTERSETLASTPATH(drive + dir);
}

// On failure `exchangeFile` keeps its earlier value, so only the answer tells whether it belongs
// to the field's present text.
bool gaebImportCheckFile(app::_OXBASEDIALOG& dlg, std::string& exchangeFile) {
    const std::string name = common::trimSpaces(dlg.get<gui::Edit>("SLEFILE").text());
    if (!name.empty() && common::FINDFILE(name)) {
        dlg.CLEARERRMSG();
        exchangeFile = name;
        return true;
    }
    dlg.ERRMSG("Austauschdatei nicht vorhanden.");
    dlg.get<gui::Edit>("SLEFILE").setFocus();
    return false;
}

void gaebImportPreview(app::_OXBASEDIALOG& dlg, const std::string& projectDir) {
    KXFILTERLOGFILEDIALOG(app::handleOf(dlg.window()), gaebImportWorkingCopy(projectDir),
                          dlg.get<gui::Button>("RBOEM").isChecked());
}

namespace {

// The last opening record before the first currency record, and that one.
struct GaebOpeningRecords {
    std::optional<std::string> opening, currency;
};
// Lines of types 00 (A), 00 (B), 08, 00 (C) give B and the 08 line, since reading stops there and
// C is never seen. Without an 08 line the whole text is read and the last 00 line counts.
GaebOpeningRecords gaebOpeningRecords(const std::string& bytes) {
    GaebOpeningRecords out;
    GaebLineReader reader(bytes, false);
    while (auto line = reader.next()) {
        const std::string type = GETKXGAEBSA(*line);
        if (type == "00") out.opening = *line;
        if (type == "08") {
            out.currency = *line;
            break;
        }
    }
    return out;
}

// The opening record's mask, valid and (in a locked project) the project's
// own; FALSE after the error box.
bool gaebImportMaskTaken(app::WindowHandle me, const std::string& opening, bool locked, const KXPROJEKTANGABEN& pa,
                         std::unique_ptr<classification::OZMASKE>& mask) {
    std::string phase, kind, maskText, version;
    (void)GETKXGAEBSA00(opening, phase, kind, maskText, version);
    // The mask's column is padded with blanks; the messages name the mask.
    maskText = common::trimSpaces(maskText);
    // The caller's mask is replaced before it is tested, so it no longer matches the settings
    // after a refusal.
    mask = std::make_unique<classification::OZMASKE>(maskText);
    if (mask->_XSIRC != 0) {
        app::MBOX(me, classification::OZMASKREFUSAL(maskText) + ".", app::_T("Fehler", "MBOX"),
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    // `pa` still holds the project's mask here; the content check overwrites it only after the
    // currency dialog.
    if (locked && mask->COZMASKE() != pa._XCOZMASKE) {
        app::MBOX(me, classification::OZMASKREFUSAL(maskText, pa._XCOZMASKE) + ".", app::_T("Fehler", "MBOX"),
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    return true;
}

}  // namespace

bool gaebImportCheckContent(app::_OXBASEDIALOG& dlg, const std::string& workDir, const std::string& exchangeFile,
                            bool locked, KXPROJEKTANGABEN& pa, std::unique_ptr<classification::OZMASKE>& mask,
                            std::string& incoming, const std::string& settingsFile) {
    const app::WindowHandle me = app::handleOf(dlg.window());
    dlg.ERRMSG("Prüfe Austauschdatei ...");
    const std::optional<std::string> bytes = gaebImportReadWorkingCopy(dlg, workDir, exchangeFile);
    if (!bytes) return false;
    const GaebOpeningRecords records = gaebOpeningRecords(*bytes);
    if (!records.opening) {
        app::MBOX(me, "Fehler: Zeilenart 00 Eröffnungssatz Leistungsverzeichnis fehlt.", "Fehler", gui::MB_ICONERROR);
        return false;
    }
    if (!gaebImportMaskTaken(me, *records.opening, locked, pa, mask)) return false;
    std::string code;
    // Without a currency record the code stays empty and the currency dialog gets no preset from
    // the file.
    if (records.currency) (void)GETKXGAEBSA08(*records.currency, code);
    CURINDIALOG cur(dlg.window(), false, &pa, code);
    // An empty settings file means that the caller saves the settings itself, and the currency
    // dialog is told so before it is shown.
    if (settingsFile.empty()) cur.saveWithImport();
    cur.SHOW();
    if (cur._XSIRC != 0) return false;
    incoming = cur._XCCUR;
    // The mask goes into the settings before they are saved, so the stored settings carry it. If
    // saving fails, `pa` in memory has already changed.
    pa._XCOZMASKE = mask->COZMASKE();
    if (!settingsFile.empty() && !pa.SAVE2DB(settingsFile)) {
        app::MBOX(me, "Die Projektangaben konnten nicht gespeichert werden.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return false;
    }
    return true;
}

}  // namespace tamo::tender
