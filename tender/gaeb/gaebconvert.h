#pragma once
// The conversion step of the GAEB dialogs. Every exchange file passes the
// GAEB component: an import turns the chosen file into the GAEB 90 working
// copy "GAEBIN.DAT" of the project folder, an export turns the writer's
// "GAEBOUT.DAT" into the file the user named. The report replaces
// "GAEBIN.LOG" or "GAEBOUT.LOG"; a cancelled conversion shows it in the log
// viewer and answers FALSE. Warnings alone are logged, not shown.
#include <string>

#include "app/ui/mbox.h"

namespace tamo::tender {

// TRUE when the working copy may be read.
bool convertGaebImport(app::WindowHandle owner, const std::string& projectFolder, const std::string& exchangeFile);
// TRUE when the exchange file is complete; `gaeb2000` for "GAEB 2000".
bool convertGaebExport(app::WindowHandle owner, const std::string& projectFolder, const std::string& exchangeFile,
                       bool gaeb2000);

}  // namespace tamo::tender
