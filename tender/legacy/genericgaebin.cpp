/*
 * Replaces the items and groups of the import database in the master data with those of one GAEB
 * 90 file. After the user agrees, the file goes into a work table in a folder of its own, its
 * lines are read into memory, the opening record is checked and the lines are converted. Only then
 * are both tables written, and a refused file takes the same path with empty content. The prompt,
 * the progress window and the tables follow a fixed order, with each failure closing what was
 * opened.
 */
#include "tender/legacy/genericgaebin.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/progresswin.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"
#include "tender/gaeb90/gaeb90bill.h"
#include "tender/gaeb90/gaeb90in.h"
#include "tender/import/importpipeline.h"
#include "tender/legacy/gaebin.h"
#include "tender/legacy/lvtables.h"

namespace tamo::tender::legacy {

namespace {

// The opening record 00 with a mask the database takes; FALSE, said, when
// it is missing or names another mask.
bool genericGaebOpeningTaken(app::WindowHandle owner, const std::vector<std::string>& lines,
                             app::CALLPROGRESWIN& progress) {
    // Takes the first record 00 wherever it stands in the file; later ones are not looked at.
    const auto opening = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return GETGAEBSA(l) == "00"; });
    if (opening == lines.end()) {
        // Hidden first, so that the progress window does not stand beside or over the message.
        progress.hide();
        app::MBOX(owner, "Fehler: Zeilenart 00 Eröffnungssatz Leistungsverzeichnis fehlt.", "Fehler",
                  gui::MB_ICONERROR);
        return false;
    }
    std::string phase, kind, mask, version;
    (void)GETGAEBSA00(*opening, phase, kind, mask, version);
    const std::string normalised = normalisedGaebMask(mask);
    if (GENERICGAEBSUPPORTEDOZMASKE(normalised)) return true;
    progress.hide();
    app::MBOX(owner, app::_T("Fehler: Nicht unterstützte OZ-Maske ", "MBOX") + normalised, app::_T("Fehler", "MBOX"),
              gui::MB_ICONERROR, true);
    return false;
}

// The items and groups in place of the database's; FALSE when a table
// cannot be written.
bool writeGenericGaeb(const GenericGaebContent& content, app::OXDBSERVERPTR& items, app::OXDBSERVERPTR& groups) {
    const LegacyTable itemLayout = diTable(), groupLayout = digrTable();
    // The result is kept rather than tested at once, so the groups are written even when the items
    // failed; success needs both.
    const bool written = replaceLegacyTable(items, content.items, app::masterDataFile(itemLayout.index),
                                            itemLayout.key);
    return replaceLegacyTable(groups, content.groups, app::masterDataFile(groupLayout.index), groupLayout.key) &&
           written;
}

}  // namespace

const std::vector<std::string>& GENERICGAEBOZMASKEN() {
    static const std::vector<std::string> masks = {"1122PPPPI", "1122PPPP0", "11PPPPI", "11PPPP0", "11PPP0000",
                                                   "1122PPP00", "111233PPP", "12PPP",   "12PP"};
    return masks;
}

// The given mask must be the beginning of a listed one, not the reverse: "1122PPP" passes through
// "1122PPPPI", "12PPPP" matches none. A mask that is empty after trimming begins every entry and
// passes.
bool GENERICGAEBSUPPORTEDOZMASKE(std::string_view mask) {
    const std::string trimmed = common::trimSpaces(mask);
    const auto& masks = GENERICGAEBOZMASKEN();
    return std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return m.starts_with(trimmed); });
}

bool GENERICGAEBINOPENDBFS(app::OXDBSERVERPTR& items, app::OXDBSERVERPTR& groups, app::OXDBSERVERPTR& work,
                           app::PROMPTDIALOG& prompt, const std::string& file, bool oem,
                           const LegacyWorkFolder& folder) {
    prompt.DISPLAY("Öffne Datenbanken ...");
    const LegacyTable itemLayout = diTable(), groupLayout = digrTable();
    if (!openLegacyTable(app::masterDataFile(itemLayout.file), app::masterDataFile(itemLayout.index), itemLayout.key,
                         items))
        return false;
    if (!openLegacyTable(app::masterDataFile(groupLayout.file), app::masterDataFile(groupLayout.index), groupLayout.key,
                         groups)) {
        // The items are open by now and must not stay so, as the tables are held for exclusive
        // use.
        closeLegacyTables({&items});
        return false;
    }
    // Hands over both open tables so that a failed load closes them too; after false the caller
    // has nothing to close.
    return loadLegacyExchangeFile(prompt, file, oem, folder, work, {&items, &groups});
}

bool GENERICGAEBIN(app::WindowHandle owner, const std::string& file, bool oem) {
    const app::WindowHandle main = app::mainWindowHandle();
    // No is the default button, and any answer but Yes ends the import before a table is opened.
    if (app::MBOX(main, "Der Inhalt der Importdatenbank wird gelöscht.\r\nFortfahren ?", "Anfage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2) != gui::IDYES)
        return false;
    // The work table lies outside the project: a refusal or a kill leaves
    // nothing of the file in the project folder.
    const LegacyWorkFolder folder;
    if (folder.path().empty()) {
        (void)tender::IMPORTNOTSAVED(owner, "", std::filesystem::temp_directory_path().string(), "", errno);
        return false;
    }
    // Declared after the work folder and so destroyed before it: on every return the work table is
    // let go before its folder is removed.
    app::OXDBSERVERPTR items, groups, work;
    bool opened = false;
    {
        // The block takes the prompt away before the progress window appears; only the result
        // outlives it.
        app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "davuVEZ");
        prompt.show();
        opened = GENERICGAEBINOPENDBFS(items, groups, work, prompt, file, oem, folder);
    }
    if (!opened) return false;

    app::CALLPROGRESWIN progress(app::ownWidgetOf(owner), app::_T("Konvertiere GAEB-Datei ..."), "");
    progress.show();
    progress.MESSAGE("");
    // Set back so that the count does not go on from an earlier loop.
    app::dbfLoopCounter() = 0;
    const std::vector<std::string> lines = legacyWorkLines(*work);
    // The database holds the last import only: a refused file leaves it empty.
    const bool accepted = genericGaebOpeningTaken(owner, lines, progress);
    const long records = static_cast<long>(lines.size());
    const GenericGaebContent content =
        accepted ? readGenericGaeb(lines, [&] { (void)app::DBFLOOPINCREASE(progress, records, 0, 100); })
                 : GenericGaebContent();
    const bool written = writeGenericGaeb(content, items, groups);
    progress.hide();
    // Runs before any message about writing, so that no table stays open while the box waits for
    // the user.
    closeLegacyTables({&items, &groups, &work});
    // Checked before the verdict on the file: if a refused file's empty content cannot be written
    // either, the user gets this message as well as the refusal.
    if (!written) {
        app::MBOX(owner, "Die Importdatenbank konnte nicht geschrieben werden.", "Fehler", gui::MB_ICONERROR);
        return false;
    }
    return accepted;
}

}  // namespace tamo::tender::legacy
