/*
 * Loads the chosen text file into a temporary work table, puts its first 100 lines into an edit
 * control and deletes the work files again, whether or not the loading worked.
 */
#include "tender/legacy/importpreview.h"

#include <filesystem>
#include <fstream>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "tender/gaeb90/gaeb90in.h"

namespace tamo::tender::legacy {

// A missing path or a directory gives false; the error code keeps the file test from throwing.
bool canReadFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

bool showPreview(app::_OXBASEDIALOG& dlg, const std::string& path, const PreviewFiles& files,
                 const std::string& editName, const std::string& labelName) {
    const std::filesystem::path dir = app::currentProjectDirectory();
    app::OXDBSERVERPTR work;
    const bool loaded = LOADLINESTABLE(path, dir.string(), files.copyName, files.tableName, files.field,
                                       files.tablePage, files.filePage, work);
    std::string text;
    if (loaded) {
        dlg.ERRMSG("Lese ersten 100 Zeilen ...");
        for (int n = 0; n < kPreviewLines && !work->eof(); ++n, work->skip())
            text += common::rtrimSpaces(work->getString(1)) + "\r\n";
        // The table is closed before its file is removed below, as Windows normally refuses to
        // delete an open file.
        app::CLOSEDB(work.get());
    }
    std::error_code ec;
    std::filesystem::remove(dir / files.tableName, ec);
    std::filesystem::remove(dir / files.copyName, ec);
    // The controls are written only from here on, so a failed load keeps the old preview.
    if (!loaded) return false;
    dlg.get<gui::Edit>(editName).setText(text);
    dlg.get<gui::FixedText>(labelName).setCaption(app::_T("Vorschau [", "FIXEDTEXT") + path + "]:");
    dlg.CLEARERRMSG();
    return true;
}

}  // namespace tamo::tender::legacy
