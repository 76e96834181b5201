#pragma once
// The steps the GAEB import dialogs share: choosing the exchange file,
// checking that it exists, previewing the working copy and the content check
// of the working copy "GAEBIN.DAT" (opening record, OZ mask, currency). The
// dialogs carry a file field "SLEFILE", the character-set button "RBOEM" and
// the base dialog's error line.
#include <memory>
#include <optional>
#include <string>

#include "app/storage/tableset.h"
#include "app/ui/oxbasedialog.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;

// Readies an import dialog: the error line, "OEM-Ascii (DOS)" chosen, and
// the project settings read from `settingsFile` with their OZ mask. FALSE
// when either cannot be read (the dialog is then not to be shown).
bool gaebImportSetUp(app::_OXBASEDIALOG& dlg, const std::string& settingsFile, std::unique_ptr<KXPROJEKTANGABEN>& pa,
                     std::unique_ptr<classification::OZMASKE>& mask);

// The working copy of the project folder.
std::string gaebImportWorkingCopy(const std::string& projectDir);

// A folder of the dialog's own, outside the project, for the conversion's
// working copy and report; the project folder when none can be made (the
// import then writes there as before).
std::string gaebImportWorkFolder(const std::string& projectDir);
// Removes that folder unless it is the project folder.
void gaebImportRemoveWorkFolder(const std::string& workDir, const std::string& projectDir);

// The working copy and the conversion's report go from the work folder into
// the project folder inside the unit `change`, with what the import writes.
[[nodiscard]] bool gaebImportKeepWorkingCopy(app::TableSetChange& change, const std::string& workDir,
                                             const std::string& projectDir);

// The working copy read for the dialog; when it cannot be read, the message
// "Kann Austauschdatei <exchange file> nicht öffnen." and nothing.
std::optional<std::string> gaebImportReadWorkingCopy(app::_OXBASEDIALOG& dlg, const std::string& projectDir,
                                                     const std::string& exchangeFile);

// The file dialog on "*.D8?", starting in the filters' last folder; a chosen
// file goes into the file field and its folder becomes the last folder.
void gaebImportBrowse(app::_OXBASEDIALOG& dlg);

// TRUE (error line cleared, `exchangeFile` the field's trimmed text) when
// the file exists; otherwise "Austauschdatei nicht vorhanden." and the focus
// in the file field.
bool gaebImportCheckFile(app::_OXBASEDIALOG& dlg, std::string& exchangeFile);

// The working copy in the log viewer, in the character set chosen.
void gaebImportPreview(app::_OXBASEDIALOG& dlg, const std::string& projectDir);

// The content check: the last opening record before the first currency
// record gives the OZ mask, which becomes `mask` even when it is then
// refused (invalid, or another than the project's while `locked`); the
// currency dialog is preset from the currency record; after its OK the
// incoming currency is kept and `pa` takes the file's mask; it is saved to
// `settingsFile` unless that is empty (a caller that saves it with the
// revision in one unit). The working copy is read from `workDir`.
// FALSE after the message of the refusal, or silently when the currency
// dialog was cancelled.
bool gaebImportCheckContent(app::_OXBASEDIALOG& dlg, const std::string& workDir, const std::string& exchangeFile,
                            bool locked, KXPROJEKTANGABEN& pa, std::unique_ptr<classification::OZMASKE>& mask,
                            std::string& incoming, const std::string& settingsFile);

}  // namespace tamo::tender
