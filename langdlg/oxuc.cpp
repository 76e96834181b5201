// The library's C interface. Nothing escapes it: each export catches
// everything and answers its documented value.
#include "langdlg/oxuc.h"

#include "langdlg/oxucdlg.h"
#include "langdlg/oxuctable.h"
#include "langdlg/peversion.h"
#include "platform/gui/application.h"
#include "platform/gui/testscript.h"

#include <QApplication>
#include <QWidget>

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The caller names R, so the body's result and the failure value share one type. A throw unwinds
// the body's locals before onFailure is returned, so clean-up kept in destructors still runs.
template <typename R, typename F>
R guarded(R onFailure, F&& body) noexcept {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        return onFailure;
    }
}

// The system may deliver fewer bytes than asked: if 10 of 16 arrive, the next call asks for 6 at
// out + 10. A signal only repeats the call; any other error gives false, with out perhaps partly
// filled.
bool randomBytes(unsigned char* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::getrandom(out + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<std::size_t>(r);
    }
    return true;
}

}  // namespace

extern "C" int32_t launchDialog(OXUC_HWND owner, const char* workListPath, const char* tablePath) {
    return guarded<int32_t>(0, [&]() -> int32_t {
        // A host without a QApplication gets one for the call; one that runs a
        // core application only cannot show a dialog.
        const bool ownApplication = QCoreApplication::instance() == nullptr;
        if (!ownApplication && !qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
        QApplication* app = tamo::gui::ensureApplication();
        if (!app) return 0;
        // Declared before the dialog and therefore destroyed after it, also on a throw. For a
        // host's own application the pointer is null and the delete does nothing.
        struct EndApplication {
            QApplication* app;
            ~EndApplication() { delete app; }
        } end{ownApplication ? app : nullptr};
        // A run driven by an answer script (TAMO_GUI_SCRIPT) is answered by it,
        // as the program is.
        if (!tamo::gui::test::scripted() && std::getenv("TAMO_GUI_SCRIPT")) (void)tamo::gui::test::programMode();
        QWidget* parent = owner ? QWidget::find(static_cast<WId>(owner)) : nullptr;
        // The owner may be a child widget; the dialog is attached to its top-level window.
        if (parent) parent = parent->window();
        tamo::oxuc::CoxucDlg dlg(parent, workListPath ? workListPath : "", tablePath ? tablePath : "");
        (void)dlg.DoModal();
        // The dialog's result is dropped, and 0 is the failure value as well, so callers cannot
        // tell the outcomes apart.
        return 0;
    });
}

extern "C" int32_t getStringTable(const char* tablePath, const char* exportPath) {
    return guarded<int32_t>(-1, [&]() -> int32_t {
        const std::string table = tablePath ? tablePath : "";
        tamo::oxuc::CoxucTable t(tamo::oxuc::kTableCapacity, table, table);
        // An unreadable table is exported empty.
        (void)t.Load(1);
        if (!t.ExportEscaped(exportPath ? exportPath : "")) return -1;
        // An empty table gives 0, which keeps it distinct from the -1 of a failed export.
        return t.count();
    });
}

// The buffer must hold 39 bytes: 32 hex digits, four hyphens, two braces and the terminator. The
// result is 0 in every case; when no random bytes can be had, an empty string in the buffer shows
// it.
extern "C" int32_t oxGetGUID(char* buffer) {
    return guarded<int32_t>(0, [&]() -> int32_t {
        if (!buffer) return 0;
        unsigned char b[16];
        if (!randomBytes(b, sizeof b)) {
            buffer[0] = '\0';
            return 0;
        }
        // Only the upper four bits are replaced: 0xA7 becomes 0x47.
        b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
        b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // variant 10xx
        char text[39];
        std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0],
                      b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        std::memcpy(buffer, text, sizeof text);
        return 0;
    });
}

// The four outputs are written together once the version has been read; on -1 they keep their
// former values.
extern "C" int32_t oxGetAppVersion(const char* fileName, uint16_t* major, uint16_t* minor, uint16_t* build,
                                   uint16_t* revision) {
    return guarded<int32_t>(-1, [&]() -> int32_t {
        if (!fileName || !major || !minor || !build || !revision) return -1;
        const auto v = tamo::oxuc::peFileVersionOfFile(fileName);
        if (!v) return -1;
        *major = v->major;
        *minor = v->minor;
        *build = v->build;
        *revision = v->revision;
        return 0;
    });
}
