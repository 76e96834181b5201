/*
 * Opens, hands out and closes the tables a bill-of-quantities browser works on, and keeps window
 * positions in an INI file. A table is opened into a local handle and moved into its member once
 * it is ready, so the getters give null for a table that was not opened. The opening steps are
 * separate calls whose false result the caller has to act on. CLEANUP releases whatever they left
 * open and also runs from the destructor.
 */
#include "tender/legacy/lvbrowsertables.h"

#include <filesystem>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "platform/gui/dialog.h"
#include "platform/profile/profile.h"
#include "tender/legacy/lvtables.h"
#include "tender/legacy/stlbinhalt.h"
#include "tender/textsources/stlb.h"

namespace tamo::tender::legacy {

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kBrowserPluginsSection = "LVBROWSER_PLUGINS";

// Without an application object the directory part is empty and the bare name comes back, which is
// then relative to the working directory.
std::string browserMasterFile(const std::string& name) {
    app::OYSETUP* s = app::appObject();
    return (stdfs::path(s ? s->CSOFT2() : std::string()) / name).string();
}

std::string browserProfileFile(const std::string& name) {
    app::OYSETUP* s = app::appObject();
    return (stdfs::path(s ? s->CPROF() : std::string()) / name).string();
}

std::string browserSettingsFile() { return browserMasterFile("DAVUVEZ.INI"); }

// Opens the table exclusively and rebuilds its index, which becomes the
// active order.
bool openRebuilt(const std::string& table, const std::string& index, const std::string& key, app::OXDBSERVERPTR& out) {
    // The table reaches the caller's handle only after its index was built; on a failure `out`
    // keeps what it held before.
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", false, db)) return false;
    if (!db->createIndex(index, key)) {
        (void)app::CLOSEDB(db.get());
        // Said, not left as a browser whose controls are off without a word.
        return app::FILENOTCREATED(app::OYPARENTWINDOW(), index);
    }
    out = std::move(db);
    return true;
}

void closeTable(app::OXDBSERVERPTR& t) {
    if (!t) return;
    (void)app::CLOSEDB(t.get());
    t.reset();
}

}  // namespace

// One call writes the four values; window 7, for example, gets the keys X7, Y7, XO7 and YO7 that
// RESTOREAPPWINWINDOWPOS asks for.
bool SAVEAPPWINWINDOWPOS(int window, LvBrowserPoint origin, LvBrowserPoint ownerOrigin) {
    const std::string n = std::to_string(window);
    return profile::writeStrings(browserSettingsFile(),
                                 {{kBrowserPluginsSection, "X" + n, std::to_string(origin.x)},
                                  {kBrowserPluginsSection, "Y" + n, std::to_string(origin.y)},
                                  {kBrowserPluginsSection, "XO" + n, std::to_string(ownerOrigin.x)},
                                  {kBrowserPluginsSection, "YO" + n, std::to_string(ownerOrigin.y)}});
}

std::optional<LvBrowserPoint> RESTOREAPPWINWINDOWPOS(int window) {
    const std::string n = std::to_string(window);
    std::string values[4];
    const char* prefixes[4] = {"X", "Y", "XO", "YO"};
    for (int i = 0; i < 4; ++i) {
        // The default text stands for a missing key, so a stored 0 still counts as a position.
        values[i] = profile::getString(browserSettingsFile(), kBrowserPluginsSection, prefixes[i] + n, "TAMO_NIL", 41);
        if (values[i] == "TAMO_NIL") return std::nullopt;
    }
    // The owner's origin must be there, but the window goes to its own.
    return LvBrowserPoint{static_cast<int>(app::OXVAL(values[0])), static_cast<int>(app::OXVAL(values[1]))};
}

bool LvBrowserTables::openAvacalc() {
    return openRebuilt(browserMasterFile("AVACALC.DBF"), browserMasterFile("AVACALC.NTX"), "MATCODE + dtoc(EDIT_DATE)",
                       avacalc_);
}

bool LvBrowserTables::openPositions() {
    const LegacyTable lv = lvTable();
    const stdfs::path dir = app::currentProjectDirectory();
    return openRebuilt((dir / lv.file).string(), (dir / lv.index).string(), lv.key, lv_);
}

bool LvBrowserTables::openContents() {
    const std::string table = browserMasterFile("STLB_INH.DBF");
    const std::string index = browserMasterFile("STLB_INH.NTX");
    // An existing index is used as it is and the table is opened shared; a missing one leads to
    // the exclusive rebuild below.
    if (stdfs::exists(index)) {
        app::OXDBSERVERPTR db;
        if (!app::OOPEN_DBF(table, index, true, db)) return false;
        contents_ = std::move(db);
        return true;
    }
    app::OXDBSERVERPTR own;
    if (!openRebuilt(table, index, kStlbInhaltKey, own)) return false;
    // The exclusive handle has to go before the table can be opened again for sharing.
    closeTable(own);
    // Only the reopening failed: the browser goes on without the contents.
    app::OXDBSERVERPTR db;
    if (app::OOPEN_DBF(table, index, true, db)) contents_ = std::move(db);
    return true;
}

void LvBrowserTables::openBooks() { books_ = OPENLBS(); }

bool LvBrowserTables::INITZVEH() {
    app::OXDBSERVERPTR db;
    if (!app::OPENDBSHARED(browserMasterFile("MSP_ZVEH.DBF"), {{browserMasterFile("MSP_ZVEH.NTX"), "BLOCK_SERI"}},
                           false, db))
        return false;
    mspZveh_ = std::move(db);
    const bool installed = ZVEHINSTALLED();
    if (installed) {
        if (!app::OPENDBSHARED(browserMasterFile("ZVEH2.DBF"), {{browserMasterFile("ZVEH2.NTX"), "CODE"}}, false, db))
            return false;
        zveh_ = std::move(db);
        (void)SCANMSP_ZVEH(inhalt_, *mspZveh_);
    }
    if (!app::OPENDBSHARED(browserProfileFile("OXMAT.DBF"), {{browserProfileFile("OXMAT.NTX"), "MATCODE"}}, true, db))
        return false;
    oxmat_ = std::move(db);
    // OXMATGR is needed just for its group list: it is scanned into inhaltOxmat_ and closed at
    // once, so it has no member.
    if (!app::OPENDBSHARED(browserProfileFile("OXMATGR.DBF"),
                           {{browserProfileFile("OXMATGR.NTX"), "BLOCK_SERI + ZU_SERIE"}}, true, db)) {
        closeTable(mspZveh_);
        closeTable(zveh_);
        return false;
    }
    (void)SCANMSP_ZVEH(inhaltOxmat_, *db);
    closeTable(db);
    return true;
}

// May run more than once: handles are reset, the book list is emptied and the flags are lowered,
// so a later call, such as the destructor's, finds nothing left to close.
void LvBrowserTables::CLEANUP() {
    closeTable(lv_);
    closeTable(contents_);
    closeTable(avacalc_);
    (void)CLOSEDBFS(books_);
    // CLOSEDBFS closes the books but keeps their entries, so the list is emptied here before a
    // closed table can be reached through LBS().
    books_.clear();
    closeTable(mspZveh_);
    closeTable(zveh_);
    closeTable(oxmat_);
    // Only windows whose flag is set are ended.
    if (APPWIN1OPEN && APPWIN1) {
        (void)APPWIN1->endDialog(0);
        APPWIN1OPEN = false;
    }
    if (APPWIN2OPEN && APPWIN2) {
        (void)APPWIN2->endDialog(0);
        APPWIN2OPEN = false;
    }
}

}  // namespace tamo::tender::legacy
