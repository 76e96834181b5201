#include "tests/program/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/magic.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <QCoreApplication>

#include "common/strings.h"
#include "platform/automation/bus.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/layoutcheck.h"
#include "testsupport/scratch/memoryfs.h"
#include "tools/mkmasterdata/builder.h"

extern char** environ;

namespace tamo::harness {

namespace stdfs = std::filesystem;

namespace {

// Cases that build windows in the test process need a platform too: without
// a display they go offscreen, as the program does, instead of aborting
// midway and leaving their run folders behind.
const bool g_headless = [] {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Where the runs' folders go. Each case lays out a few hundred files and
// removes them again; on a disk file system creating and deleting that many
// inodes costs more than the case's own work, so a memory file system is
// taken when there is one with room to spare (TAMO_PROGRAM_TMPDIR names
// another folder, made when missing: a folder named as a user's may be, with
// blanks, quotes and letters beyond Latin-1; TMPDIR is the fallback).
std::string scratchRoot() {
    static const std::string root = [] {
        std::string own = envOr("TAMO_PROGRAM_TMPDIR", "");
        if (!own.empty()) {
            std::error_code ec;
            stdfs::create_directories(own, ec);
            return own;
        }
        if (testsupport::roomyMemoryFolder("/dev/shm")) return std::string("/dev/shm");
        return envOr("TMPDIR", "/tmp");
    }();
    return root;
}

// A folder of this process in the scratch folder, removed when it ends: the
// master data each edition's layouts copy (built once), and the program
// file with the files the layout takes from beside it, copied once when the
// scratch folder is on another file system than the build, so that each
// run's layout links the program instead of copying it. An installed tree's
// libraries stay where they are, linked from beside the copy as they lie
// beside the installed program.
class ProcessScratch {
public:
    explicit ProcessScratch(const std::string& programFile) : file_(programFile) {
        std::string made = (stdfs::path(scratchRoot()) / "tp-XXXXXX").string();
        if (::mkdtemp(made.data()) == nullptr) return;
        dir_ = made;
        demo::cacheMasterData(dir_ + "/masterdata");
        struct stat from {
        }, to{};
        if (::stat(programFile.c_str(), &from) != 0 || ::stat(dir_.c_str(), &to) != 0 || from.st_dev == to.st_dev)
            return;
        const stdfs::path built = stdfs::path(programFile).parent_path();
        const stdfs::path bin = stdfs::path(dir_) / "bin";
        std::error_code ec;
        for (const char* beside : {"langdlg/liboxuc.so", "liboxuc.so", "converter/LuxomaVLT", "LuxomaVLT"}) {
            if (!stdfs::is_regular_file(built / beside, ec)) continue;
            stdfs::create_directories((bin / beside).parent_path(), ec);
            if (!ec) stdfs::copy_file(built / beside, bin / beside, ec);
            if (ec) return;
        }
        if (stdfs::is_directory(built.parent_path() / "lib", ec)) {
            stdfs::create_directory_symlink(stdfs::absolute(built.parent_path() / "lib", ec), stdfs::path(dir_) / "lib",
                                            ec);
            if (ec) return;
        }
        stdfs::create_directories(bin, ec);
        const stdfs::path copy = bin / stdfs::path(programFile).filename();
        if (!ec) stdfs::copy_file(programFile, copy, ec);
        if (!ec) file_ = copy.string();
    }
    ~ProcessScratch() {
        demo::cacheMasterData("");
        std::error_code ec;
        if (!dir_.empty()) stdfs::remove_all(dir_, ec);
    }
    ProcessScratch(const ProcessScratch&) = delete;
    ProcessScratch& operator=(const ProcessScratch&) = delete;
    // The program file the layouts link: the copy, or the program file itself.
    const std::string& programFile() const { return file_; }

    // Lays out the demo under `root`: from the second run of an edition on, a
    // copy of this process's layout of it, made then (a process of one run
    // lays out once); without a scratch folder, or where that layout cannot
    // be made, each run its own.
    bool layOut(const std::string& root, const std::string& masterData, const std::string& edition,
                std::string& error) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (dir_.empty() || !demo::layoutCopies(edition) || ++runs_[edition] == 1)
            return demo::layOut(root, file_, masterData, error, edition);
        auto it = made_.find(edition);
        if (it == made_.end()) {
            const std::string made = dir_ + "/layouts/" + edition;
            std::string why;
            it = made_.emplace(edition, demo::layOut(made, file_, masterData, why, edition) ? made : "").first;
        }
        if (!it->second.empty()) {
            // An earlier run's copy, handed back: only what that run changed is copied again.
            demo::CopyStamps stamps;
            auto& spares = spares_[edition];
            if (!spares.empty()) {
                std::error_code ec;
                stdfs::rename(spares.back().first, root, ec);
                if (!ec) stamps = std::move(spares.back().second);
                stdfs::remove_all(spares.back().first, ec);
                spares.pop_back();
            }
            bool copied = demo::copyLayout(it->second, root, masterData, error, edition, &stamps);
            if (!copied && !stamps.empty()) {
                // What an earlier run left there cannot be taken out (a folder
                // it made unwritable): it goes aside, gone with this process.
                std::error_code ec;
                stdfs::rename(root, dir_ + "/spare-" + std::to_string(++handedBack_) + "-left", ec);
                stamps.clear();
                error.clear();
                copied = demo::copyLayout(it->second, root, masterData, error, edition, &stamps);
            }
            if (copied) {
                lent_[root] = {edition, std::move(stamps)};
                return true;
            }
        }
        error.clear();
        return demo::layOut(root, file_, masterData, error, edition);
    }

    // A run is over: its copy is kept for the next run of its edition, which
    // copies again only what this one changed. False for a layout this
    // process did not copy (the caller removes it).
    bool handBack(const std::string& root) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = lent_.find(root);
        if (it == lent_.end()) return false;
        auto [edition, stamps] = std::move(it->second);
        lent_.erase(it);
        // As many as the runs of one case side by side; the rest go.
        auto& spares = spares_[edition];
        if (spares.size() >= 4) return false;
        const std::string spare = dir_ + "/spare-" + std::to_string(++handedBack_);
        std::error_code ec;
        stdfs::rename(root, spare, ec);
        if (ec) return false;
        spares.emplace_back(spare, std::move(stamps));
        return true;
    }

private:
    std::string file_;
    std::string dir_;
    std::mutex mutex_;
    std::map<std::string, std::string> made_;  // edition: its layout, empty where it failed
    std::map<std::string, int> runs_;          // edition: the runs laid out
    // Copies a run holds (root: edition and the copy's stamps), and those
    // handed back (edition: folder and stamps).
    std::map<std::string, std::pair<std::string, demo::CopyStamps>> lent_;
    std::map<std::string, std::vector<std::pair<std::string, demo::CopyStamps>>> spares_;
    int handedBack_ = 0;
};

ProcessScratch& processScratch(const std::string& programFile) {
    static ProcessScratch scratch(programFile);
    return scratch;
}

// "pid (name) state" of every live process in the group, from /proc.
// Kills a process group of ours; never 0 or -1, which would mean this
// process's own group or every process there is.
void killGroup(pid_t group) {
    if (group > 1) ::kill(-group, SIGKILL);
}

std::string groupMembers(pid_t group) {
    std::string out;
    std::error_code ec;
    for (const auto& e : stdfs::directory_iterator("/proc", ec)) {
        const std::string stat = readText(e.path().string() + "/stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state;
        long ppid = 0, pgrp = 0;
        rest >> state >> ppid >> pgrp;
        if (pgrp == group && state != "Z") out += " " + stat.substr(0, close + 1) + " " + state;
    }
    return out;
}

// CPU time a process has used, in milliseconds: all its threads, ended
// ones included (the process's CPU clock).
double cpuMsOf(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

demo::Sources demoSources() { return demo::sources(TAMO_PROGRAM_FILE, TAMO_MASTERDATA_SOURCE); }

NewProject newProject(const Program& p, const std::string& name) {
    NewProject n;
    n.name = name;
    const std::string root = p.layout().projects();
    n.folder = root + "/" + name;
    // The root's label in the navigator, in the edition's language.
    const bool english = p.edition() == "US" || p.edition() == "UK";
    const std::string label = english ? "Project root folder" : "Projekt-Stammverzeichnis";
    n.script =
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR " +
        scriptWord(root + " <" + label + ">") +
        "\n"
        "  press OCCPBNEW\n"
        "  press OCCPBOK\n"
        "dialog PROJECTNAVDIRDIALOG\n"
        "  set ODCSLEDIR " +
        scriptWord(name) +
        "\n"
        "  press PBOK\n" +
        // Whether to set it up; what the new project leaves to the user, its
        // installation methods. A box line answers every box whose text or
        // caption holds its word, for the whole run: so the questions' own
        // words, never a caption ("Anfrage") that every later question has.
        (english ? "box 6 \"Set one up?\"\nbox 1 \"installation methods\"\n"
                 : "box 6 Einrichten\nbox 1 Verlegearten\n");
    return n;
}

bool NewProject::make(Program& p) const {
    if (!p.menuChoosesProject()) {
        // The CAD user saves a drawing in a new folder and works there: the
        // switch sets the folder up as a project.
        std::error_code ec;
        stdfs::create_directories(folder, ec);
        if (ec) return false;
    }
    if (!p.chooseProject(folder)) return false;
    return std::filesystem::exists(folder + "/PLAN_LIS.DBF");
}

std::string unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            const char n = field[i + 1];
            if (n == 't' || n == 'n' || n == 'r') {
                out += n == 't' ? '\t' : n == 'n' ? '\n' : '\r';
                ++i;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

namespace {

// The files of the installation, the master data and the projects below a
// layout's root, relative to it, with their size and change time.
std::map<std::string, std::pair<std::uintmax_t, long long>> layoutFiles(const std::string& root) {
    std::map<std::string, std::pair<std::uintmax_t, long long>> out;
    for (const char* part : {"program", "data", "projects"}) {
        std::error_code ec;
        const stdfs::path top = stdfs::path(root) / part;
        for (auto it = stdfs::recursive_directory_iterator(top, ec); !ec && it != stdfs::recursive_directory_iterator();
             it.increment(ec)) {
            struct stat st {};
            if (::lstat(it->path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
            const long long changed = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
            out[it->path().lexically_relative(root).string()] = {static_cast<std::uintmax_t>(st.st_size), changed};
        }
    }
    return out;
}

// Files added, changed or removed between two looks.
std::vector<std::string> changedFiles(const std::map<std::string, std::pair<std::uintmax_t, long long>>& before,
                                      const std::map<std::string, std::pair<std::uintmax_t, long long>>& after) {
    std::vector<std::string> out;
    for (const auto& [file, stamp] : after) {
        const auto it = before.find(file);
        if (it == before.end() || it->second != stamp) out.push_back(file);
    }
    for (const auto& [file, stamp] : before)
        if (!after.count(file)) out.push_back(file);
    return out;
}

}  // namespace

namespace {

// Bus daemons of this test process that no run holds: a run takes one that
// is as a fresh daemon is (nobody on it) instead of starting its own. A
// forked child that ends through exit() leaves its parent's daemons alone.
class BusPool {
public:
    ~BusPool() {
        const std::lock_guard lock(mutex_);
        if (::getpid() != owner_)
            for (auto& b : free_) (void)b.release();
    }
    std::unique_ptr<automation::PrivateBus> take() {
        const std::lock_guard lock(mutex_);
        if (free_.empty() || ::getpid() != owner_) return nullptr;
        auto b = std::move(free_.back());
        free_.pop_back();
        return b;
    }
    void give(std::unique_ptr<automation::PrivateBus> b) {
        if (!b || !b->running()) return;
        const std::lock_guard lock(mutex_);
        if (::getpid() == owner_ && free_.size() < 4) free_.push_back(std::move(b));
    }

private:
    std::mutex mutex_;
    pid_t owner_ = ::getpid();
    std::vector<std::unique_ptr<automation::PrivateBus>> free_;
};

BusPool& busPool() {
    static BusPool pool;
    return pool;
}

// Nobody on the bus but the daemon and `probe` itself.
bool emptyBus(automation::Bus& probe) {
    if (!probe.connected()) return false;
    for (const std::string& n : probe.names())
        if (n != "org.freedesktop.DBus" && n != probe.uniqueName()) return false;
    return true;
}

}  // namespace

std::string Program::writtenBeforeReason(const std::string& file) const {
    if (const auto it = writtenBefore_.find(file); it != writtenBefore_.end()) return it->second;
    // "projects/Demo/in-0001.*": every file whose path begins so.
    for (const auto& [key, reason] : writtenBefore_)
        if (!key.empty() && key.back() == '*' && file.compare(0, key.size() - 1, key, 0, key.size() - 1) == 0)
            return reason;
    return "-";
}

void Program::recordWrittenBefore(const std::vector<std::string>& files) const {
    if (files.empty()) return;
    // One line a file: the run, the file and the case's reason ("-" for none).
    std::error_code ec;
    stdfs::create_directories(censusFolder(), ec);
    std::ofstream out(censusFolder() + "/written-before-start.txt", std::ios::app);
    for (const auto& file : files) {
        out << name_ << "\t" << file << "\t" << writtenBeforeReason(file) << "\n";
    }
}

Program::Program(const std::string& name, const std::string& edition) : Program(name, edition, std::string()) {}

Program::Program(const std::string& name, const std::string& edition, const std::string& root)
    : name_(name), edition_(edition), keep_(!root.empty()) {
    // The bus calls run the event loop of this process.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char arg0[] = "test_program";
        static char* argv[] = {arg0, nullptr};
        static QCoreApplication app(argc, argv);
        // Qt took the desktop's locale; this process writes and reads the
        // program's files too, with a decimal point as the program does.
        gui::keepNumbersNeutral();
    }
    std::string made = (stdfs::path(scratchRoot()) / "tp-XXXXXX").string();
    if (keep_) {
        std::error_code ec;
        layout_.root = stdfs::absolute(root, ec).lexically_normal().string();
        if (layout_.root.size() > 1 && layout_.root.back() == '/') layout_.root.pop_back();
    } else if (::mkdtemp(made.data()) != nullptr) {
        runDir_ = made;
        layout_.root = made + "/" + name;
    } else {
        layout_.root =
            (stdfs::path(scratchRoot()) / ("tamo-program-" + std::to_string(::getpid()) + "-" + name)).string();
    }
    std::string error;
    const demo::Sources from = demoSources();
    laidOut_ = processScratch(from.programFile).layOut(layout_.root, from.masterData, edition, error);
    if (!laidOut_) problem_ = error;
    // The desktop's opener, recorded: nothing outside the run is opened.
    if (laidOut_) {
        stdfs::create_directories(layout_.root + "/bin");
        const std::string opener = layout_.root + "/bin/xdg-open";
        // The record's path comes beside the opener, never inside the script's text.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/../opened.txt\"\n";
        stdfs::permissions(opener, stdfs::perms::owner_all);
    }
    if (laidOut_) laidOutFiles_ = layoutFiles(layout_.root);
    script_ = layout_.root + "/answers.txt";
    // The project path for the CAD side, the exchange file and the dialog positions stay.
    allowed_ = {"TAMOPATH.DAT", "OXIPC.DAT", "MVLT.GUI"};
}

Program::~Program() {
    stop();
    recordCensus();
    cad_.reset();
    busPool().give(std::move(bus_));
    std::error_code ec;
    if (keep_) return;
    if (laidOut_) (void)processScratch(demoSources().programFile).handBack(layout_.root);
    stdfs::remove_all(runDir_.empty() ? layout_.root : runDir_, ec);
}

void Program::setScript(const std::string& text) {
    scriptText_ = text;
    // Written beside and renamed, so the program never reads half a script.
    const std::string tmp = script_ + ".new";
    std::ofstream(tmp, std::ios::binary | std::ios::trunc) << text;
    stdfs::rename(tmp, script_);
}

bool Program::start(bool withScript) {
    if (!laidOut_) return false;
    if (!startedOnce_) {
        startedOnce_ = true;
        // What the case wrote into the user's world before the program ran,
        // for the census's list of them.
        recordWrittenBefore(changedFiles(laidOutFiles_, layoutFiles(layout_.root)));
    }
    // A second run of the same layout: the CAD side of the first goes first.
    cad_.reset();
    busPool().give(std::move(bus_));
    bus_ = busPool().take();
    if (!bus_) bus_ = std::make_unique<automation::PrivateBus>(false);
    if (!bus_->running()) {
        problem_ = "no private bus: " + bus_->error();
        return false;
    }
    // The CAD side finds the exchange folder as the program does.
    ::setenv("TEMP", layout_.temp().c_str(), 1);
    // Shared blocks (the lighting program's command block) are named per run,
    // so cases running side by side in other processes never meet in one.
    // The program gets the name in its environment too: without it every
    // run's converter would join whichever stand-in of the user's is up. The
    // run folder's name keeps a reused process id from meeting a stand-in
    // that an ended run left for its last seconds.
    static int runNumber = 0;
    std::string shmNamespace = "prog" + std::to_string(::getpid()) + "n" + std::to_string(++runNumber);
    if (!runDir_.empty()) shmNamespace += "-" + stdfs::path(runDir_).filename().string();
    ::setenv("TAMO_SHM_NAMESPACE", shmNamespace.c_str(), 1);
    auto bus = automation::Bus::connect(bus_->address(), "cadsim-" + name_);
    // A reused daemon where a connection of a run before lingers: a fresh one.
    if (!emptyBus(bus)) {
        bus.disconnect();
        bus_ = std::make_unique<automation::PrivateBus>(false);
        if (!bus_->running()) {
            problem_ = "no private bus: " + bus_->error();
            return false;
        }
        bus = automation::Bus::connect(bus_->address(), "cadsim-" + name_);
    }
    cad_ = cadTitle_.empty() ? std::make_unique<cadsim::CadSim>(bus)
                             : std::make_unique<cadsim::CadSim>(bus, cadsim::CadSim::kDefaultWindow, cadTitle_);
    if (!cad_->start()) {
        problem_ = "cannot publish the CAD window";
        return false;
    }
    if (withScript && !stdfs::exists(script_)) setScript("");
    // The caller's picture folder when it names one (a folder per case in it,
    // kept after the run), else one in the run's folder, gone with it.
    const char* callerPng = std::getenv("TAMO_GUI_PNG_DIR");
    pngDir_ = callerPng && *callerPng ? (stdfs::path(callerPng) / name_).string() : layout_.root + "/png";
    std::error_code pngError;
    stdfs::create_directories(pngDir_, pngError);
    before_ = exchangeFiles();

    // The program runs under the desktop's locale a user has: the one the
    // case asks for, else the caller's (a German desktop when the suite runs
    // under one), else C.UTF-8. LC_ALL set by the caller would override it
    // for the program too, as on a desktop.
    const auto programLocale = [&] {
        if (!locale_.empty()) return locale_;
        const std::string lang = envOr("LANG", "");
        const std::string caller = envOr("LC_ALL", lang.c_str());
        return caller.empty() || caller == "C" || caller == "POSIX" ? std::string("C.UTF-8") : caller;
    };
    std::vector<std::string> env = {
        "PATH=" + layout_.root + "/bin:" + envOr("PATH", "/usr/bin:/bin"),
        "HOME=" + layout_.home(),
        "XDG_CONFIG_HOME=" + layout_.home() + "/.config",
        "XDG_RUNTIME_DIR=" + layout_.runtime(),
        "TEMP=" + layout_.temp(),
        "LANG=" + programLocale(),
        display_.empty() ? std::string("QT_QPA_PLATFORM=offscreen") : "DISPLAY=" + display_,
        "DBUS_SESSION_BUS_ADDRESS=" + bus_->address(),
        "TAMO_GUI_PNG_DIR=" + pngDir_,
        "TAMO_SHM_NAMESPACE=" + shmNamespace,
    };
    if (withScript) env.push_back("TAMO_GUI_SCRIPT=" + script_);
    if (!fault_.empty()) env.push_back("TAMO_FAULT=" + fault_);
    // A wrapper (below) is found on the harness's own PATH.
    if (!envOr("TAMO_PROGRAM_WRAP", "").empty()) env.push_back("PATH=" + envOr("PATH", "/usr/bin:/bin"));
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = layout_.programFile();
    // TAMO_PROGRAM_WRAP puts a command before the program (words split at
    // blanks), so that a start can be profiled: "perf record -o F --".
    std::vector<std::string> words;
    {
        std::istringstream wrap(envOr("TAMO_PROGRAM_WRAP", ""));
        for (std::string w; wrap >> w;) words.push_back(w);
    }
    words.push_back(program);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string out = layout_.root + "/tamocad.out";

    const pid_t harness = ::getpid();
    const auto started = std::chrono::steady_clock::now();
    pid_ = ::fork();
    if (pid_ == 0) {
        // A process group of its own, so that nothing it starts can outlive the
        // check, and no program outlives a harness that was killed.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != harness) ::_exit(125);
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        if (::chdir(layout_.program().c_str()) != 0) ::_exit(126);
        if (words.size() > 1) ::execvpe(argv[0], argv.data(), envp.data());
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid_ < 0) {
        pid_ = 0;  // never a negative id: stop() would take it for a group
        problem_ = "cannot fork";
        return false;
    }
    ::setpgid(pid_, pid_);

    // Up when the automation server answers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!running()) {
            problem_ = "tamocad ended at start: " + errorOutput();
            return false;
        }
        auto c = cad_->client().property("cApplicationName");
        if (c.wait(200) && !c.isError()) {
            startMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            startCpuMs_ = cpuMsOf(pid_);
            return true;
        }
        // Asked often, so that the start-up benchmark's figure is the program's, not the wait's.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    problem_ = "tamocad does not answer on the bus";
    return false;
}

std::string Program::busAddress() const { return bus_ ? bus_->address() : std::string(); }

bool Program::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        problem_ += WIFSIGNALED(status) ? "tamocad died of signal " + std::to_string(WTERMSIG(status)) + "; " : "";
        pid_ = -pid_;  // ended; the group id stays known for the check
        lastStatus_ = status;
        return false;
    }
    return r == 0;
}

bool Program::serveDde(const std::string& service, const std::string& topic) {
    if (!bus_ || !cad_) return false;
    // The DDE endpoint joins the bus its process names; name the run's bus for it.
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = before ? before : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().c_str(), 1);
    const bool ok = cad_->serveDde(service, topic);
    if (before)
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    return ok;
}

bool Program::service(int number, int timeoutMs) {
    auto c = cad_->client().oxOLEService(static_cast<std::int32_t>(cad_->windowId()), number);
    return c.wait(timeoutMs) && !c.isError();
}

bool Program::menuChoosesProject() const {
    // The edition keys are compared as they stand: one in other letters is no customer key.
    return edition_ == "ZUV" || edition_ == "VELSK-ST" || edition_ == "RUDURAZ";
}

bool Program::chooseProject(const std::string& project) {
    if (menuChoosesProject()) return cad_->command("PROJEKTWAHLEVENT");
    const std::string folder = !project.empty() && project.front() == '/' ? project
                                                                          : layout_.projects() + "/" + project;
    return cad_->writeRequest("", {}, cadsim::ProjectSync{folder, "", ""}) && service(769);
}

namespace {

bool englishEdition(const std::string& edition) { return edition == "US" || edition == "UK"; }

// The interface terms of the master data's source (oxlang.tsv): each German
// text with the English of its first line.
std::map<std::string, std::string> readInterfaceTerms() {
    std::map<std::string, std::string> out;
    std::ifstream in(stdfs::path(TAMO_MASTERDATA_SOURCE) / "oxlang.tsv", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string x; std::getline(ss, x, '\t');) f.push_back(x);
        if (f.size() > 2) out.emplace(f[1], f[2]);
    }
    return out;
}

std::string termOf(const std::map<std::string, std::string>& terms, const std::string& german, const char* table) {
    const auto it = terms.find(german);
    if (it != terms.end()) return it->second;
    // A case that asks for a term the table lacks looks for German on an
    // English screen, and its answer script says where.
    std::fprintf(stderr, "no English term for \"%s\" in %s\n", german.c_str(), table);
    return german;
}

}  // namespace

std::string Program::dataText(const std::string& german) const {
    if (!englishEdition(edition_)) return german;
    static const std::map<std::string, std::string> terms =
        masterdata::englishDataTerms(TAMO_MASTERDATA_SOURCE).value_or(std::map<std::string, std::string>());
    return termOf(terms, german, "ENGLISH/oylang.tsv");
}

std::string Program::uiText(const std::string& german) const {
    if (!englishEdition(edition_)) return german;
    static const std::map<std::string, std::string> terms = readInterfaceTerms();
    return termOf(terms, german, "oxlang.tsv");
}

std::string editionRun(const std::string& name, const std::string& edition) {
    return edition == "DE" ? name : name + "-" + edition;
}

std::string scriptWord(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::unique_ptr<Program> programOn(bool onDisk, const std::string& name, const std::string& diskFolder) {
    return onDisk ? std::make_unique<Program>(name, "DE", diskFolder) : std::make_unique<Program>(name);
}

std::string diskFolder(const std::string& name) {
    return (stdfs::current_path() / (name + "-disk-" + std::to_string(::getpid()))).string();
}

bool onMemoryFileSystem(const std::string& dir) {
    struct statfs fs {};
    return ::statfs(dir.c_str(), &fs) == 0 && static_cast<unsigned long>(fs.f_type) == TMPFS_MAGIC;
}

std::string readBytes(const std::string& path) { return fs::readFile(path).value_or(std::string()); }

std::string censusFolder() { return (stdfs::path(TAMO_BINARY_DIR) / "program-census").string(); }
std::string sourceDialogFolder() { return (stdfs::path(TAMO_MASTERDATA_SOURCE).parent_path() / "dialogs").string(); }
std::string englishCensusFolder() { return censusFolder() + "/english"; }
std::string sourceEnglishOpenList() { return TAMO_ENGLISH_OPEN_LIST; }
std::string sourceGermanRunsOnlyList() { return TAMO_GERMAN_RUNS_ONLY_LIST; }
std::string sourceCommandsOutsideMenusList() { return TAMO_COMMANDS_OUTSIDE_MENUS_LIST; }
std::string sourceReportTable() { return (stdfs::path(TAMO_MASTERDATA_SOURCE) / "oxreps.tsv").string(); }

void Program::recordCensus() const {
    std::set<std::string> seen;
    const auto all = allShown();
    for (const auto& f : all) {
        if (f.size() > 3 && (f[0] == "dialog" || f[0] == "window-shown")) seen.insert("dialog " + f[3]);
        if (f.size() > 2 && f[0] == "page") seen.insert("dialog " + f[2]);
        if (f.size() > 1 && f[0] == "report") seen.insert("report " + f[1]);
        // A command given by name that the edition's menu does not offer.
        if (f.size() > 2 && f[0] == "command" && f[2] == "outside")
            seen.insert("command-outside " + edition_ + ":" + f[1]);
    }
    // A run of an English edition notes its dialogs once more, so that the
    // census can name the dialogs only German runs open.
    const bool english = edition_ == "US" || edition_ == "UK";
    std::error_code ec;
    if (!seen.empty()) {
        stdfs::create_directories(censusFolder(), ec);
        std::ofstream out(stdfs::path(censusFolder()) / (name_ + ".txt"), std::ios::app);
        for (const auto& s : seen) {
            out << s << "\n";
            if (english && s.rfind("dialog ", 0) == 0) out << "english-" << s << "\n";
        }
    }
    if (!english || !startedOnce_ || !outOfEnglishCensus_.empty()) return;
    // Every run of an English edition leaves a file, with or without
    // findings: the census tells so a run that showed nothing German.
    stdfs::create_directories(englishCensusFolder(), ec);
    std::ofstream out(stdfs::path(englishCensusFolder()) / (name_ + ".tsv"), std::ios::app);
    const auto field = [](std::string t) {
        for (char& c : t)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        return t;
    };
    for (const auto& f : englishScreenFindings(pngDir_, all))
        out << edition_ << "\t" << field(f.where) << "\t" << field(f.what) << "\t" << field(f.text) << "\n";
}

std::vector<std::vector<std::string>> Program::shown() const {
    auto all = allShown();
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(shownFrom_, all.size())));
    return all;
}

void Program::shownFromHere() { shownFrom_ = allShown().size(); }

std::vector<std::vector<std::string>> Program::allShown() const {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(readText(script_ + ".log"));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t pos = 0;
        while (true) {
            auto tab = line.find('\t', pos);
            fields.push_back(unescape(line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos)));
            if (tab == std::string::npos) break;
            pos = tab + 1;
        }
        out.push_back(fields);
    }
    return out;
}

std::vector<std::vector<std::string>> Program::shown(const std::string& kind) const {
    std::vector<std::vector<std::string>> out;
    for (auto& f : shown())
        if (!f.empty() && f[0] == kind) out.push_back(f);
    return out;
}

std::string Program::errorOutput() const { return readText(layout_.root + "/tamocad.out"); }
std::string Program::opened() const { return readText(layout_.root + "/opened.txt"); }

std::set<std::string> Program::exchangeFiles() const {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : stdfs::directory_iterator(layout_.temp(), ec)) names.insert(e.path().filename().string());
    return names;
}

bool Program::end(int timeoutMs) {
    if (!running()) {
        problem_ += "tamocad was not running at the end; ";
        return false;
    }
    cad_->endProgram().wait(timeoutMs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    bool ok = true;
    if (pid_ > 0) {
        problem_ += "tamocad did not end after service 790; ";
        ok = false;
    } else if (!WIFEXITED(lastStatus_) || WEXITSTATUS(lastStatus_) != 0) {
        problem_ += "tamocad ended with status " + std::to_string(lastStatus_) + "; ";
        ok = false;
    }
    // Nothing it started may still run.
    const pid_t group = pid_ > 0 ? pid_ : -pid_;
    // A child may take a moment to finish; a zombie waiting for its new
    // parent to reap it runs no more.
    std::string members = groupMembers(group);
    for (int i = 0; i < 100 && !members.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        members = groupMembers(group);
    }
    if (!members.empty()) {
        problem_ += "processes of tamocad still run:" + members + "; ";
        killGroup(group);
        ok = false;
    }
    for (const auto& f : exchangeFiles())
        if (!before_.count(f) && !allowed_.count(f)) {
            problem_ += "left in the exchange folder: " + f + "; ";
            ok = false;
        }
    for (const auto& f : layoutFindings()) {
        problem_ += "shown cut or misplaced: " + f + "; ";
        ok = false;
    }
    stop();
    return ok;
}

std::vector<std::string> Program::layoutFindings() const {
    // resource, control, what, edition ("DE", "EN" or "*")
    static const std::vector<std::vector<std::string>> known = [] {
        std::vector<std::vector<std::string>> out;
        std::ifstream in(TAMO_LAYOUT_KNOWN_LIST);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> f;
            std::istringstream cols(line);
            for (std::string col; std::getline(cols, col, '\t');) f.push_back(col);
            if (f.size() >= 4) out.push_back(f);
        }
        return out;
    }();
    const std::string ed = edition_ == "DE" ? "DE" : "EN";
    std::vector<std::string> out;
    for (const auto& l : allShown()) {
        if (l.empty() || l[0] != "layout") continue;
        if (l.size() < 6) {
            out.push_back("a layout line of too few fields");
            continue;
        }
        bool listed = false;
        for (const auto& k : known)
            listed = listed || (k[0] == l[2] && k[1] == l[3] && k[2] == l[4] && (k[3] == "*" || k[3] == ed));
        // A file path in an edit depends on where the program is installed:
        // no width fits every folder, and the edit scrolls to its end.
        const std::string finding = unescape(l[5]);
        if (l[4] == "value" && finding.find(" value \"/") != std::string::npos) continue;
        if (!listed) out.push_back(finding);
    }
    return out;
}

void Program::stop() {
    if (pid_ > 0) {
        killGroup(pid_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -pid_;
    }
    if (pid_ < 0) {
        killGroup(-pid_);  // the rest of its group, if any
        pid_ = 0;
    }
}

std::vector<std::string> Program::keepPictures() const {
    std::vector<std::string> kept;
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "program";
    std::error_code ec;
    stdfs::create_directories(dir, ec);
    for (const auto& e : stdfs::directory_iterator(pngDir_.empty() ? layout_.root + "/png" : pngDir_, ec)) {
        if (e.path().extension() != ".png") continue;  // the texts beside them stay
        const stdfs::path to = dir / (name_ + "-" + e.path().filename().string());
        stdfs::copy_file(e.path(), to, stdfs::copy_options::overwrite_existing, ec);
        if (!ec) kept.push_back(to.string());
    }
    return kept;
}

std::vector<std::string> tableRecords(const std::string& table, const std::vector<std::string>& fields, bool trim) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return {"<cannot open " + table + ">"};
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        if (!t.goTo(r) || t.deleted()) continue;
        std::string line;
        for (const auto& f : fields) {
            if (!line.empty()) line += "|";
            if (t.field(t.fieldPos(f)).type == 'M')
                line += t.getMemo(f);
            else
                line += trim ? common::trimSpaces(t.getString(f, true)) : t.getString(f, true);
        }
        out.push_back(line);
    }
    return out;
}

namespace {

// Words of letters (the German ones included), as the census compares them.
std::vector<std::string> lettersWords(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    auto flush = [&] {
        if (w.size() >= 4) out.push_back(w);
        w.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isalpha(c)) {
            w += static_cast<char>(c);
        } else if (c == 0xC3 && i + 1 < text.size()) {
            // ä ö ü Ä Ö Ü ß in UTF-8
            const auto n = static_cast<unsigned char>(text[i + 1]);
            if (n == 0xA4 || n == 0xB6 || n == 0xBC || n == 0x84 || n == 0x96 || n == 0x9C || n == 0x9F) {
                w += text.substr(i, 2);
                ++i;
            } else {
                flush();
            }
        } else {
            flush();
        }
    }
    flush();
    return out;
}

std::string lowerWord(std::string w) {
    for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return w;
}

// A key whose value a user reads as a description.
bool describingKey(const std::string& key) {
    const std::string k = common::upperAscii(key);
    if (k.find("DESCR") != std::string::npos || k.find("DSPNAME") != std::string::npos) return true;
    // The raceway system types and their sub-types: ItemN, ItemNSubtypeM.
    if (!k.starts_with("ITEM")) return false;
    std::string rest = k.substr(4);
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) rest.erase(0, 1);
    if (rest.starts_with("SUBTYPE")) rest.erase(0, 7);
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) rest.erase(0, 1);
    return rest.empty() && k.size() > 4;
}

// Words of the German texts that an English screen shows rightly, and why.
const std::map<std::string, std::string> kNotGerman = {
    {"VGEN", "the schematic output's form \"VGEN_A3\" (DWGMAN.INI), a name of the program's own"},
};

std::set<std::string> buildGermanWords() {
    const stdfs::path src = TAMO_MASTERDATA_SOURCE;
    std::set<std::string> german, english;
    auto table = [&](const stdfs::path& file, std::size_t de, std::size_t en) {
        std::ifstream in(file, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> f;
            std::stringstream ss(line);
            for (std::string x; std::getline(ss, x, '\t');) f.push_back(x);
            if (f.size() <= std::max(de, en)) continue;
            for (const auto& w : lettersWords(f[de])) german.insert(w);
            for (const auto& w : lettersWords(f[en])) english.insert(lowerWord(w));
        }
    };
    table(src / "oxlang.tsv", 1, 2);
    table(src / "ENGLISH" / "oylang.tsv", 0, 1);
    std::error_code ec;
    for (const auto& e : stdfs::directory_iterator(src, ec)) {
        const std::string ext = common::upperAscii(e.path().extension().string());
        // The US panel schedules' settings are the English editions' own.
        if (!e.is_regular_file() || (ext != ".INI" && ext != ".MTD") ||
            common::upperAscii(e.path().filename().string()) == "UDAPANEL.INI")
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            if (line.empty() || line[0] == ';' || eq == std::string::npos || !describingKey(line.substr(0, eq)))
                continue;
            for (const auto& w : lettersWords(line.substr(eq + 1))) german.insert(w);
        }
    }
    // The dialog resources' texts: the German edition shows them as they
    // stand, so a text the translator passes by shows them on an English screen.
    for (const auto& e : stdfs::directory_iterator(src.parent_path() / "dialogs", ec)) {
        // The English editions' own dialogs (the US panels, the UK error box) are English.
        const std::string stem = e.path().stem().string();
        if (e.path().extension() != ".dlg" || stem.starts_with("US") || stem.ends_with("_UK")) continue;
        std::ifstream in(e.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("FONT") || line.starts_with("#")) continue;
            // The quoted texts of the line; a font's name stands after "FONT=".
            for (auto q = line.find('"'); q != std::string::npos; q = line.find('"', q)) {
                const auto end = line.find('"', q + 1);
                if (end == std::string::npos) break;
                if (q < 5 || line.compare(q - 5, 5, "FONT=") != 0)
                    for (const auto& w : lettersWords(line.substr(q + 1, end - q - 1))) german.insert(w);
                q = end + 1;
            }
        }
    }
    // A word an English text has too, in the singular or the plural, is no
    // German one ("Module" heads an English column; "modules" is a term's).
    const auto inEnglish = [&english](const std::string& lower) {
        return english.count(lower) || english.count(lower + "s") ||
               (lower.size() > 1 && lower.back() == 's' && english.count(lower.substr(0, lower.size() - 1)));
    };
    // The names of the settings files and tables ("OXCM" of OXCM.INI), which
    // the configuration manager lists as they are.
    std::set<std::string> fileNames;
    for (const auto& e : stdfs::directory_iterator(src, ec)) {
        std::string name = e.path().filename().string();
        name = name.substr(0, name.find('.'));
        for (const auto& w : lettersWords(name)) fileNames.insert(w);
    }
    std::set<std::string> out;
    for (const auto& w : german)
        if (!inEnglish(lowerWord(w)) && !kNotGerman.count(w) && !fileNames.count(w)) out.insert(w);
    return out;
}

}  // namespace

const std::set<std::string>& germanEditionWords() {
    static const std::set<std::string> words = buildGermanWords();
    return words;
}

std::vector<std::string> germanWordsIn(const std::string& text) {
    // The folder the runs are laid out in is named by the user (a German
    // user's "Ordner"): its name in a path shown is no word of the edition.
    std::string own = text;
    const std::string& root = scratchRoot();
    for (auto at = own.find(root); !root.empty() && at != std::string::npos; at = own.find(root, at))
        own.erase(at, root.size());
    std::vector<std::string> out;
    for (const auto& w : lettersWords(own))
        if (germanEditionWords().count(w) && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
    return out;
}

std::vector<ScreenFinding> englishScreenFindings(const std::string& pictureDir,
                                                 const std::vector<std::vector<std::string>>& shown) {
    std::vector<ScreenFinding> out;
    std::set<std::pair<std::string, std::string>> seen;
    const auto look = [&](const std::string& where, const std::string& text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> found = germanWordsIn(line);
            if (line.find(gui::kUntranslatedMark) != std::string::npos)
                found.insert(found.begin(), gui::kUntranslatedMark);
            for (const auto& w : found)
                if (seen.insert({where, w}).second) out.push_back({where, w, line});
        }
    };
    std::vector<stdfs::path> files;
    std::error_code ec;
    for (const auto& e : stdfs::directory_iterator(pictureDir, ec))
        if (e.path().extension() == ".txt" && !e.path().filename().string().starts_with("MBOX-"))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // A dialog's picture holds its caption, controls, lists and pages; a box's
    // picture holds no more than its log line.
    for (const auto& f : files) look(f.stem().string(), readText(f.string()));
    for (const auto& f : shown) {
        if (f.size() > 2 && f[0] == "box") look("box", f[1] + "\n" + f[2]);
        if (f.size() > 2 && (f[0] == "dialog" || f[0] == "window-shown")) look(f[1], f[2]);
        if (f.size() > 5 && f[0] == "layout" && f[4] == "untranslated")
            look(f[1] + " " + f[2], std::string(gui::kUntranslatedMark) + " " + f[3] + ": " + f[5]);
    }
    return out;
}

std::vector<std::string> germanInPictures(const std::string& dir) {
    std::vector<std::string> out;
    std::vector<stdfs::path> files;
    std::error_code ec;
    for (const auto& e : stdfs::directory_iterator(dir, ec))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto words = germanWordsIn(text.str());
        if (words.empty()) continue;
        std::string line = f.filename().string() + ":";
        for (const auto& w : words) line += " " + w;
        out.push_back(line);
    }
    return out;
}

}  // namespace tamo::harness
