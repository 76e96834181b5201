/*
 * Clears a folder in two passes over its top level. killDirBlockingEntries first collects the
 * entries that forbid the removal, and a single one makes KILLDIR stop before anything is deleted;
 * only an empty answer lets the second pass unlink the files and remove the folder.
 * KILLDIRERRDIALOG shows the blocking list to the user.
 */
#include "data/killdir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::data {

namespace {
namespace stdfs = std::filesystem;
}

std::vector<std::string> killDirBlockingEntries(const std::string& directory) {
    std::vector<std::string> blocking;
    std::error_code ec;
    const auto dir = fs::resolvePath(fs::normalizeSeparators(directory));
    for (stdfs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct stat st {};
        // lstat looks at the link itself, so a link to a folder does not count as a folder; an
        // entry that cannot be examined is left out.
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        // The first match names the entry: a folder ".cache" is listed as <DIR>, not <HIDDEN>.
        if (S_ISDIR(st.st_mode))
            blocking.push_back("<DIR>\t\t" + name);
        else if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            blocking.push_back("<SYSTEM>\t" + name);  // devices, pipes, sockets
        else if (name.front() == '.')
            blocking.push_back("<HIDDEN>\t" + name);
    }
    std::sort(blocking.begin(), blocking.end());
    return blocking;
}

bool KILLDIR(const std::string& directory, bool showErrors, app::WindowHandle owner, bool keepDirectory) {
    const auto dir = fs::resolvePath(fs::normalizeSeparators(directory));
    const std::vector<std::string> blocking = killDirBlockingEntries(directory);
    if (!blocking.empty()) {
        if (showErrors) {
            KILLDIRERRDIALOG dlg(app::ownWidgetOf(owner), blocking);
            dlg.SHOW();
        }
        return false;
    }
    std::error_code ec;
    // The paths are collected first, as deleting during the iteration may make it miss entries.
    std::vector<stdfs::path> files;
    for (stdfs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) files.push_back(it->path());
    // A link is removed itself; what it points to is never touched.
    for (const auto& f : files) ::unlink(f.c_str());
    if (keepDirectory) return true;
    // rmdir takes only an empty folder, so a file that unlink could not delete shows up here as
    // the failure.
    if (::rmdir(dir.c_str()) != 0) {
        if (showErrors)
            app::MBOX(0, "Fehler beim Entfernen des Verzeichnisses,", "Fehler", gui::MB_OK | gui::MB_ICONERROR);
        return false;
    }
    return true;
}

KILLDIRERRDIALOG::KILLDIRERRDIALOG(QWidget* owner, const std::vector<std::string>& entries) : KILLDIRERRWIN(owner) {
    setClassName("KILLDIRERRDIALOG");
    auto& list = get<gui::ListBox>("LISTBOX1");
    for (const auto& e : entries) list.addItem(e);
    if (!entries.empty()) list.setCurrentItemNo(1);
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
}

void KILLDIRERRDIALOG::PUSHBUTTON1() { ENDDIALOG(0); }

}  // namespace tamo::data
