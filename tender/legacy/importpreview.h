#pragma once
// The preview both legacy file-import dialogs share: the chosen file loaded
// into a one-field work table of the project folder, its first 100 lines
// shown, the work files removed again.
#include <string>

#include "app/ui/oxbasedialog.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"

namespace tamo::tender::legacy {

struct PreviewFiles {
    std::string copyName;   // the copy of the chosen file
    std::string tableName;  // the work table
    dbf::FieldDef field;    // its one field; longer lines are cut
    cp::CodePage tablePage = cp::CodePage::CP850;
    cp::CodePage filePage = cp::CodePage::CP850;  // the character set the file is read in
};

inline constexpr int kPreviewLines = 100;

// True when the file can be opened for reading.
bool canReadFile(const std::string& path);

// Loads `path` through the work files (in the current project folder) and
// puts its first 100 lines, trailing blanks removed and each ended by CR LF,
// into the multi-line edit `editName`; the label `labelName` then reads
// "Vorschau [<path>]:". False when the work table could not be written (the
// preview is then left as it was).
bool showPreview(app::_OXBASEDIALOG& dlg, const std::string& path, const PreviewFiles& files,
                 const std::string& editName, const std::string& labelName);

}  // namespace tamo::tender::legacy
