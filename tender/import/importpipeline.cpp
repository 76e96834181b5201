#include "tender/import/importpipeline.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <system_error>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::tender {

namespace {

bool systemReason(int error) {
    return error == ENOSPC || error == EDQUOT || error == EMFILE || error == ENFILE || error == EIO || error == EFBIG;
}

bool readOnlyReason(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The system's reason in the edition's words.
std::string systemReasonText(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return app::_T("Der Datenträger ist voll.", "MBOX");
    case EMFILE:
    case ENFILE: return app::_T("Zu viele geöffnete Dateien.", "MBOX");
    case EFBIG: return app::_T("Die Datei überschreitet die zulässige Dateigröße.", "MBOX");
    default: return app::_T("Ein-/Ausgabefehler.", "MBOX");
    }
}

// The unit could not begin or a write failed: why, as far as the system
// tells it. A folder that takes no new file is read-only for the user even
// where the error of the write was another.
int failureReason(const std::string& folder, int error) {
    if (readOnlyReason(error) || systemReason(error)) return error;
    if (!folder.empty() && ::access(fs::resolvePath(std::string_view(folder)).c_str(), W_OK) != 0 &&
        readOnlyReason(errno))
        return errno;
    return error;
}

// The reason of a failed write: errno where it still tells one, else what
// the file layer noted (later calls, cleaning up, may have set errno anew).
int noteOr(int error) {
    if (readOnlyReason(error) || systemReason(error)) return error;
    const auto note = fs::lastWriteFailure();
    return note && note->error != 0 ? note->error : error;
}

}  // namespace

int importFailureReason(const std::string& folder, int error) { return failureReason(folder, error); }

std::string importSystemReason(int error) { return systemReason(error) ? systemReasonText(error) : std::string(); }

std::string importNotSavedText(const std::string& folder, const std::string& file, const std::string& ownText,
                               int error) {
    if (readOnlyReason(error))
        return app::_T("Das Projekt ist schreibgeschützt und kann nur angesehen werden:") + " " + folder + "\r\n" +
               app::_T("Änderungen werden nicht gespeichert.");
    std::string text = ownText.empty() ? app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX") + "\r\n" + file
                                       : app::_T(ownText, "MBOX");
    if (systemReason(error)) text += (ownText.empty() ? ": " : "\r\n" + file + ": ") + systemReasonText(error);
    return text;
}

IMPORTOUTCOME IMPORTNOTSAVED(app::WindowHandle owner, const std::string& folder, const std::string& file,
                             const std::string& ownText, int error) {
    // errno may have been set anew after the write that failed; the file
    // layer noted that write's reason.
    (void)app::MBOX(owner, importNotSavedText(folder, file, ownText, failureReason(folder, noteOr(error))),
                    app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
    return IMPORTOUTCOME::NotSaved;
}

IMPORTOUTCOME RUNIMPORT(app::WindowHandle owner, const std::string& file, const IMPORTUNITFILES& unit,
                        app::TableSetChange& change, IMPORTSTEPS& steps) {
    if (steps.check) {
        if (const auto fault = steps.check()) {
            if (!fault->reason.empty()) IMPORTREFUSED(owner, file, *fault);
            return IMPORTOUTCOME::Refused;
        }
    }
    errno = 0;
    fs::clearWriteFailure();
    if (!change.active() && !change.begin(unit.folder, unit.files, unit.prefixes, {}, unit.shared)) {
        const int error = noteOr(errno);
        // The copies the unit keeps go into the project folder: it is what
        // could not be written, not the file read.
        return IMPORTNOTSAVED(owner, unit.folder, unit.folder, steps.notSavedText, error);
    }
    // Every way out but the commit puts the folder back as it was.
    const auto step = [&](const std::function<IMPORTOUTCOME()>& run) {
        IMPORTOUTCOME o = run ? run() : IMPORTOUTCOME::Done;
        if (o != IMPORTOUTCOME::Done) change.rollback();
        // A step that stopped on a write the file layer saw fail (an index
        // it builds, a table it creates) without saying so: said here.
        if (o == IMPORTOUTCOME::Refused)
            if (const auto failure = fs::takeWriteFailure(); failure && systemReason(failure->error))
                o = IMPORTNOTSAVED(owner, unit.folder, failure->file, steps.notSavedText, failure->error);
        return o;
    };
    for (const auto* run : {&steps.build, &steps.ask, &steps.apply})
        if (const IMPORTOUTCOME o = step(*run); o != IMPORTOUTCOME::Done) return o;
    if (!change.active()) return IMPORTOUTCOME::Done;  // the apply step committed a unit of its own
    errno = 0;
    if (!change.commit()) {
        const int error = noteOr(errno);
        return IMPORTNOTSAVED(owner, unit.folder, unit.folder, steps.notSavedText, error);
    }
    return IMPORTOUTCOME::Done;
}

std::vector<IMPORTLINE> importNumberedLines(std::string_view bytes) {
    std::vector<IMPORTLINE> lines;
    if (const std::size_t eof = bytes.find('\x1a'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    long number = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({++number, line});
    }
    return lines;
}

IMPORTFAULT importDuplicateOz(long line, const std::string& shownOz) {
    return IMPORTFAULT{line, "Positionsnummer doppelt vergeben:", shownOz};
}

namespace {
constexpr const char* kWorkFolderPrefix = "tamo-gaebin-";

// The process id a work folder's name carries ("tamo-gaebin-<pid>-XXXXXX"),
// or 0 for any other name.
pid_t workFolderOwner(const std::string& name) {
    const std::string prefix = kWorkFolderPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9) return 0;
    pid_t pid = 0;
    for (std::size_t i = prefix.size(); i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}
}  // namespace

void removeOrphanedImportWorkFolders(const std::string& temp) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(temp, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const pid_t pid = workFolderOwner(it->path().filename().string());
        if (pid <= 0 || pid == ::getpid()) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code removed;
        std::filesystem::remove_all(it->path(), removed);
    }
}

std::string makeImportWorkFolder() {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    removeOrphanedImportWorkFolders(temp.string());
    std::string pattern = (temp / (kWorkFolderPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void removeImportWorkFolder(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace tamo::tender
