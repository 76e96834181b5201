#include "platform/gui/application.h"

#include "platform/gui/fonts.h"

#include <QApplication>

#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaObject>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTranslator>
#include <clocale>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <thread>

// Outside any namespace, as Q_INIT_RESOURCE requires. The resources live in a
// static library, so they must be referenced to be linked in at all.
static void tamoInitGuiResources() { Q_INIT_RESOURCE(tamo_gui_resources); }

namespace tamo::gui {

namespace {

std::function<void()> g_exitRoutine;
bool g_exitRan = false;
bool g_quitRequested = false;
int g_quitCode = 0;
bool g_atexitRegistered = false;
bool g_inLoop = false;

std::thread g_preparing;

void atexitHandler() {
    awaitPreparation();
    try {
        runExitRoutine();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exit routine failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "exit routine failed\n");
    }
}

}  // namespace

void keepNumbersNeutral() {
    // Qt takes the desktop's locale for every category when it starts. Tables,
    // settings files and exchange files write and read their numbers with a
    // decimal point whatever that locale says; the rest of it stays.
    std::setlocale(LC_NUMERIC, "C");
}

bool loadQtTranslations(const std::string& language) {
    ensureApplication();
    static QTranslator* loaded = nullptr;
    if (loaded) {
        QCoreApplication::removeTranslator(loaded);
        delete loaded;
        loaded = nullptr;
    }
    if (language.empty() || language == "en") return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QString::fromStdString(language)), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    loaded = translator.release();
    QCoreApplication::installTranslator(loaded);
    return true;
}

void ensureResources() {
    static bool resourcesDone = false;
    if (!resourcesDone) {
        resourcesDone = true;
        tamoInitGuiResources();
    }
}

QApplication* ensureApplication(int argc, char** argv) {
    ensureResources();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
    static int s_argc = 1;
    static char s_name[] = "tamocad";
    static char* s_argv[] = {s_name, nullptr};
    if (argc > 0 && argv) {
        s_argc = argc;
    }
    auto* app = new QApplication(s_argc, (argc > 0 && argv) ? argv : s_argv);
    keepNumbersNeutral();
    app->setQuitOnLastWindowClosed(false);
    app->setFont(windowsFont("MS Sans Serif", 8));
    QObject::connect(app, &QCoreApplication::aboutToQuit, [] { runExitRoutine(); });
    if (!g_atexitRegistered) {
        g_atexitRegistered = true;
        std::atexit(atexitHandler);
    }
    return app;
}

void prepareFontsAndImages() {
    if (g_preparing.joinable() || !QCoreApplication::instance()) return;
    if (!g_atexitRegistered) {
        g_atexitRegistered = true;
        std::atexit(atexitHandler);
    }
    // The first window measures its text and loads the style's pictures:
    // reading the font configuration is the longest single step of a start.
    // The event loop lets the thread go when it is done, so a request the
    // loop takes first is not held up by it.
    g_preparing = std::thread([] {
        QFontDatabase::families();
        QImageReader::supportedImageFormats();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { awaitPreparation(); }, Qt::QueuedConnection);
    });
}

void awaitPreparation() {
    if (g_preparing.joinable()) g_preparing.join();
}

int runEventLoop() {
    ensureApplication();
    if (!g_quitRequested) {
        g_inLoop = true;
        g_quitCode = QApplication::exec();
        g_inLoop = false;
    }
    awaitPreparation();
    runExitRoutine();
    g_quitRequested = false;
    return g_quitCode;
}

void quitEventLoop(int code) {
    g_quitRequested = true;
    g_quitCode = code;
    // Outside the loop exit() would leave Qt's quit flag set and make every
    // later event loop (modal dialogs) return at once.
    if (g_inLoop) QCoreApplication::exit(code);
}

void setExitRoutine(std::function<void()> routine) {
    g_exitRoutine = std::move(routine);
    g_exitRan = false;
    if (!g_atexitRegistered) {
        g_atexitRegistered = true;
        std::atexit(atexitHandler);
    }
}

bool runExitRoutine() {
    if (g_exitRan || !g_exitRoutine) return false;
    g_exitRan = true;  // before the call: a routine that ends the program must not come back here
    auto routine = g_exitRoutine;
    routine();
    return true;
}

bool exitRoutineHasRun() { return g_exitRan; }

bool isHeadless() {
    if (QGuiApplication::instance()) return QGuiApplication::platformName() == QLatin1String("offscreen");
    const char* p = std::getenv("QT_QPA_PLATFORM");
    return p && std::string(p).rfind("offscreen", 0) == 0;
}

int screenWidth() {
    ensureApplication();
    auto* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int screenHeight() {
    ensureApplication();
    auto* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

void processEvents() {
    ensureApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

WaitCursor::WaitCursor() {
    ensureApplication();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

namespace {
int g_signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int sig) {
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &b, 1);
}
}  // namespace

void endOnTerminationSignals() {
    if (g_signalPipe[0] >= 0) return;
    ensureApplication();
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char b = 0;
        while (::read(g_signalPipe[0], &b, 1) == 1) {
        }
        runExitRoutine();
        quitEventLoop(0);
        // Also ends a modal loop that runs before the main loop (a dialog
        // of the start-up); outside any loop there is nothing to end.
        if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
    });
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

}  // namespace tamo::gui

#include "platform/gui/testhooks.h"
#include "platform/gui/testscript.h"

namespace tamo::gui {

namespace {
std::function<void(std::exception_ptr)> g_errorHandler;
}

void setErrorHandler(std::function<void(std::exception_ptr)> handler) { g_errorHandler = std::move(handler); }

void guarded(const std::function<void()>& fn) {
    // Tests see the exception; a program run, scripted or not, handles it.
    if (test::active() && !test::scripted()) {
        fn();
        return;
    }
    try {
        fn();
    } catch (...) {
        if (g_errorHandler) {
            g_errorHandler(std::current_exception());
            return;
        }
        try {
            throw;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "unhandled error: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "unhandled error\n");
        }
    }
}

}  // namespace tamo::gui
