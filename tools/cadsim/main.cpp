// cadsim: plays the CAD add-in against a running program on the session bus.
//   cadsim service 708 --par MODE           write OXIPC.DAT, call oxOLEService, print the answer
//   cadsim service 704 --project DIR --drawing in-0001
//                                           the same in the project and drawing the CAD side has open
//   cadsim service 815 --objects sel.txt    the same with the selected objects written to OXIDB.IPC
//   cadsim dispatch 716                     the same through IPCDispatch
//   cadsim command PROJEKTWAHLEVENT         a main-window command by name
//   cadsim rescue | notify                  RescueCADSystem / NotifyCAD
//   cadsim property CADReCall               read a property
//   cadsim window --seconds 60              only publish the CAD window and print what reaches it
// Options: --par V (repeatable), --status S (default "CALL_INITIAL"), --window ID,
// --title T, --project DIR, --drawing FILE, --drawing-group G (default IN), --objects FILE,
// --job-objects FILE, --on-job callback|cancel|stop (default stop; callback also answers a
// height pick with a canned height), --job-answer V (repeatable),
// --dde SERVICE:TOPIC (repeatable: serve that DDE conversation and print its commands).
// The object files are text: one object per block of TAG=value lines (kUsage below).
// Exit status: 0 done, 1 no bus or a failed call, 2 bad command line or input,
// 3 the program wrote no answer (but for a service that left the CAD window alone).
#include "tools/cadsim/cadsim.h"

#include "platform/gui/application.h"

#include "platform/fs/fs.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace tamo;

namespace {

const char* kUsage =
    "usage: cadsim service|dispatch <n> [--par V]... [--status S] [--window ID] [--title T]\n"
    "              [--project DIR [--drawing FILE [--drawing-group G]]]\n"
    "              [--objects FILE] [--job-objects FILE]\n"
    "              [--on-job callback|cancel|stop] [--job-answer V]...\n"
    "       cadsim command <name>\n"
    "       cadsim rescue | notify | property <name> | window [--seconds N]\n"
    "       any of them: [--dde SERVICE:TOPIC]...\n"
    "service, dispatch  write the request to OXIPC.DAT, call the service, print the answer;\n"
    "                   \"no answer\" (exit 3) when the program wrote none; a service that\n"
    "                   leaves the CAD window enabled (785, the result manager) answers\n"
    "                   nothing: \"STATUS=(none)\" and exit 0; so do 995 and 996, which store\n"
    "                   the objects of OXIDB.IPC in the drawing (a drawing the project has\n"
    "                   not registered: STATUS=CANCEL, nothing stored).\n"
    "--project DIR      the project the CAD side works in ([PROJECT_SYNC] PATH=DIR);\n"
    "--drawing FILE     its open drawing, relative to DIR (FILE=FILE);\n"
    "--drawing-group G  the drawing's group (ID=G, default IN: the program opens the\n"
    "                   drawing database only for IN).\n"
    "--objects FILE     write the objects of FILE to OXIDB.IPC (the CAD selection the program\n"
    "                   reads) before the call; --job-objects FILE: to OXIJOB.IPC (objects\n"
    "                   handed over with a job). FILE is text: one object per block, one\n"
    "                   TAG=value line per property with a 4-digit tag, the type (0001) first,\n"
    "                   a blank line between objects, '#' begins a comment line; an empty\n"
    "                   FILE is an empty selection. Example:\n"
    "                       0001=oxISym\n"
    "                       0002=1A0\n"
    "                       0003=00201010001\n"
    "\n"
    "                       0001=oxITr\n"
    "                       0002=2B0\n"
    "--on-job           callback: answer a job with --job-answer values (service 5555; a\n"
    "                   height pick gets a canned height); cancel: service 776; stop: print it.\n"
    "command <name>     run a main-window command by name (e.g. PROJEKTWAHLEVENT): at a display\n"
    "                   its dialogs open in the program for you to answer; under an answer\n"
    "                   script (TAMO_GUI_SCRIPT) the script answers them and cadsim waits.\n"
    "The services and the main-window commands, one line each: tamocad --list-services and\n"
    "tamocad --help (both read from the program's own tables).\n"
    "Exit status: 0 done, 1 no bus or a failed call, 2 bad command line or file, 3 no answer.\n"
    "Talks to the program on the session bus ($DBUS_SESSION_BUS_ADDRESS) through the exchange\n"
    "folder ($TEMP, else $TMP): use the same values as the running program.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// A bad command line or input file: one line, status 2.
int refuse(const std::string& why) {
    std::fprintf(stderr, "cadsim: %s (cadsim --help shows the usage)\n", why.c_str());
    return 2;
}

// The program and the simulator meet in the exchange folder; one without the
// start-up file is most likely not the folder the program reads.
void warnWithoutStartupFile() {
    const std::string folder = cadsim::CadSim::exchangeFolder();
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(folder) / "MVLT_STARTUP.INI", ec)) return;
    std::fprintf(stderr,
                 "cadsim: warning: no MVLT_STARTUP.INI in the exchange folder %s; the program most likely uses "
                 "another one (set TEMP as for the program)\n",
                 folder.c_str());
}

void printAnswer(const cadsim::CadSim& sim) {
    const auto a = sim.readAnswer();
    std::printf("STATUS=%s\nPARCOUNT=%zu\n", a.present ? a.status.c_str() : "(none)", a.parameters.size());
    for (std::size_t i = 0; i < a.parameters.size(); ++i) std::printf("PAR%zu=%s\n", i + 1, a.parameters[i].c_str());
}

void printWindow(const cadsim::CadSim& sim, std::size_t& shown) {
    const auto& r = sim.windowRecord();
    for (; shown < r.size(); ++shown) std::printf("window: %s\n", r[shown].c_str());
    static std::size_t ddeShown = 0;
    const auto dde = sim.ddeCommands();
    for (; ddeShown < dde.size(); ++ddeShown) std::printf("dde: %s\n", dde[ddeShown].c_str());
}

bool finish(automation::Call& c) {
    c.wait();
    if (c.isError()) {
        const std::string name = c.errorName();
        // Nothing owns the program's name: say so, not in the bus's words.
        if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner")
            std::fputs(
                "cadsim: tamocad is not running on this bus (nothing serves MVLT.OLE on "
                "$DBUS_SESSION_BUS_ADDRESS)\n",
                stderr);
        else
            std::fprintf(stderr, "cadsim: %s: %s\n", name.c_str(), c.errorText().c_str());
        return false;
    }
    return true;
}

// The objects of a text file for an object exchange file; the message of a
// refusal in `error`.
std::optional<std::vector<cadsim::ObjectProperties>> readObjectText(const std::string& file, std::string& error) {
    const auto text = fs::readFile(file);
    if (!text) {
        error = "cannot read the object file " + file;
        return std::nullopt;
    }
    const auto parsed = cadsim::parseObjectText(*text);
    if (!parsed.error.empty()) {
        error = file + " " + parsed.error;
        return std::nullopt;
    }
    return parsed.objects;
}

// Says the program did not answer the call: status 3.
int noAnswer() {
    std::fputs("cadsim: no answer: the program wrote none to OXIPC.DAT\n", stderr);
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    if (args.empty()) return usage();
    QCoreApplication app(argc, argv);
    // The exchange files keep a decimal point whatever the desktop's locale.
    tamo::gui::keepNumbersNeutral();
    const std::string cmd = args[0];
    const bool callsService = cmd == "service" || cmd == "dispatch";
    if (!callsService && cmd != "command" && cmd != "rescue" && cmd != "notify" && cmd != "property" && cmd != "window")
        return refuse("unknown verb " + cmd);
    std::vector<std::string> pars, jobAnswer;
    std::string status = "CALL_INITIAL", onJob = "stop", title = "Norvane MVLT QT - Zeichnung1.dwg";
    std::uint32_t windowId = cadsim::CadSim::kDefaultWindow;
    int number = 0, seconds = 60;
    std::string name;  // of the property or the command
    bool haveNumber = false;
    std::optional<std::string> project, drawing, drawingGroup, objectFile, jobObjectFile;
    std::vector<std::string> ddeServices;
    // Every text that goes into the exchange file, by the option that gave it.
    std::vector<std::pair<std::string, std::string>> lineValues;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool missing = false;
        auto next = [&]() -> std::string {
            if (i + 1 < args.size()) return args[++i];
            missing = true;
            return {};
        };
        auto line = [&](std::string v) {
            lineValues.emplace_back(a, v);
            return v;
        };
        const bool serviceOption = a == "--par" || a == "--status" || a == "--project" || a == "--drawing" ||
                                   a == "--drawing-group" || a == "--objects" || a == "--job-objects" ||
                                   a == "--on-job" || a == "--job-answer";
        if (serviceOption && !callsService) return refuse(a + " goes with service or dispatch");
        if (a == "--par")
            pars.push_back(line(next()));
        else if (a == "--status")
            status = line(next());
        else if (a == "--window")
            windowId = static_cast<std::uint32_t>(std::strtoul(next().c_str(), nullptr, 10));
        else if (a == "--title")
            title = next();
        else if (a == "--project")
            project = line(next());
        else if (a == "--drawing")
            drawing = line(next());
        else if (a == "--drawing-group")
            drawingGroup = line(next());
        else if (a == "--objects")
            objectFile = next();
        else if (a == "--job-objects")
            jobObjectFile = next();
        else if (a == "--on-job")
            onJob = next();
        else if (a == "--job-answer")
            jobAnswer.push_back(line(next()));
        else if (a == "--seconds")
            seconds = std::atoi(next().c_str());
        else if (a == "--dde")
            ddeServices.push_back(next());
        else if (a.rfind("--", 0) == 0)
            return refuse("unknown option " + a);
        else if (i == 1 && callsService) {
            char* end = nullptr;
            const long n = std::strtol(a.c_str(), &end, 10);
            if (a.empty() || *end != '\0' || n < INT32_MIN || n > INT32_MAX)
                return refuse("service number expected, found " + a);
            number = static_cast<int>(n);
            haveNumber = true;
        } else if (i == 1 && (cmd == "property" || cmd == "command")) {
            name = a;
        } else {
            return refuse("unexpected argument " + a);
        }
        if (missing) return refuse(a + " needs a value");
    }
    if (callsService && !haveNumber) return refuse(cmd + " needs a service number");
    if ((cmd == "property" || cmd == "command") && name.empty()) return refuse(cmd + " needs a name");
    if (onJob != "callback" && onJob != "cancel" && onJob != "stop")
        return refuse("--on-job takes callback, cancel or stop, not " + onJob);

    // The CAD side's project and drawing: the folder as the program reaches
    // it from anywhere, the drawing relative to it.
    std::optional<cadsim::ProjectSync> sync;
    if ((drawing || drawingGroup) && !project) return refuse("--drawing and --drawing-group need --project");
    if (drawingGroup && !drawing) return refuse("--drawing-group needs --drawing");
    if (project) {
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::absolute(*project, ec).lexically_normal();
        sync = cadsim::ProjectSync{dir.string(), drawing.value_or(""), drawing ? drawingGroup.value_or("IN") : ""};
        if (sync->path.size() > 1 && sync->path.back() == '/') sync->path.pop_back();
        if (drawing && std::filesystem::path(*drawing).is_absolute())
            return refuse("--drawing names the drawing relative to the project folder, not " + *drawing);
        lineValues.emplace_back("--project", sync->path);
    }
    for (const auto& [option, value] : lineValues)
        if (!cadsim::fitsIniLine(value))
            return refuse(option + " " + value + ": a line break or a text that is not UTF-8");
    std::vector<std::pair<std::string, std::vector<cadsim::ObjectProperties>>> objectFiles;
    for (const auto& [file, target] : {std::pair{objectFile, "OXIDB.IPC"}, std::pair{jobObjectFile, "OXIJOB.IPC"}}) {
        if (!file) continue;
        std::string error;
        auto objects = readObjectText(*file, error);
        if (!objects) return refuse(error);
        objectFiles.emplace_back(target, std::move(*objects));
    }

    warnWithoutStartupFile();
    auto bus = automation::Bus::session();
    if (!bus.connected()) {
        std::fprintf(stderr, "cadsim: no session bus: %s\n", bus.lastError().c_str());
        return 1;
    }
    cadsim::CadSim sim(bus, windowId, title);
    if (!sim.start()) {
        std::fprintf(stderr, "cadsim: cannot publish the CAD window %u\n", windowId);
        return 1;
    }
    for (const auto& st : ddeServices) {
        const auto colon = st.find(':');
        if (colon == std::string::npos || !sim.serveDde(st.substr(0, colon), st.substr(colon + 1))) {
            std::fprintf(stderr, "cadsim: cannot serve DDE %s\n", st.c_str());
            return 1;
        }
    }
    std::size_t shown = 0;

    if (cmd == "window") {
        automation::processEventsUntil(
            [&] {
                printWindow(sim, shown);
                std::fflush(stdout);
                return false;
            },
            seconds * 1000);
        return 0;
    }
    if (cmd == "property") {
        auto c = sim.client().property(name);
        if (!finish(c)) return 1;
        std::printf("%s=%s\n", name.c_str(), automation::toText(c.result()).c_str());
        return 0;
    }
    if (cmd == "command") {
        const auto r = sim.runCommand(name, -1);
        automation::processEventsUntil([] { return false; }, 100);
        printWindow(sim, shown);
        using O = cadsim::CadSim::CommandOutcome;
        switch (r.outcome) {
        case O::Done: std::printf("command %s: done\n", name.c_str()); return 0;
        case O::Started:
            std::printf("command %s: started; its dialogs are open in the program for you to answer\n", name.c_str());
            return 0;
        case O::Unknown:
            std::fprintf(stderr, "cadsim: the program has no main-window command %s\n", name.c_str());
            return 2;
        case O::NoDriver:
            std::fputs("cadsim: what serves MVLT.OLE on this bus takes no commands by name (no tamocad driver)\n",
                       stderr);
            return 1;
        case O::NoProgram:
            std::fputs(
                "cadsim: tamocad is not running on this bus (nothing serves MVLT.OLE on "
                "$DBUS_SESSION_BUS_ADDRESS)\n",
                stderr);
            return 1;
        case O::NoAnswer: std::fprintf(stderr, "cadsim: command %s: %s\n", name.c_str(), r.detail.c_str()); return 1;
        }
        return 1;
    }
    if (cmd == "notify") {
        // NotifyCAD only hands control back to the CAD window: no answer to read.
        auto c = sim.client().NotifyCAD();
        if (!finish(c)) return 1;
        automation::processEventsUntil([] { return false; }, 200);
        printWindow(sim, shown);
        return 0;
    }
    if (cmd == "rescue") {
        sim.markExchange();
        auto c = sim.client().RescueCADSystem();
        if (!finish(c)) return 1;
        automation::processEventsUntil([] { return false; }, 200);
        printWindow(sim, shown);
        if (!sim.answered()) return noAnswer();
        printAnswer(sim);
        return 0;
    }

    for (const auto& [target, objects] : objectFiles)
        if (!cadsim::CadSim::writeObjects(target, objects)) {
            std::fprintf(stderr, "cadsim: cannot write %s in %s\n", target.c_str(),
                         cadsim::CadSim::exchangeFolder().c_str());
            return 1;
        }
    auto request = [&](const std::string& st, const std::vector<std::string>& values,
                       const std::optional<cadsim::ProjectSync>& s = std::nullopt) {
        if (sim.writeRequest(st, values, s)) return true;
        std::fprintf(stderr, "cadsim: cannot write OXIPC.DAT in %s\n", cadsim::CadSim::exchangeFolder().c_str());
        return false;
    };
    if (!request(status, pars, sync)) return 1;
    const std::size_t before = sim.windowRecord().size();
    auto c = cmd == "service" ? sim.service(number) : sim.client().IPCDispatch(number);
    if (!finish(c)) return 1;
    for (bool first = true;; first = false) {
        automation::processEventsUntil([] { return false; }, 100);
        printWindow(sim, shown);
        // A service that neither took the CAD window nor handed it back (the
        // result manager's) leaves the CAD side free and answers nothing.
        if (!sim.answered() && first && sim.windowRecord().size() == before) {
            std::printf(
                "STATUS=(none): service %d answers nothing through OXIPC.DAT; the CAD window stayed "
                "enabled\n",
                number);
            return 0;
        }
        // The CAD side's objects stored (995, 996): the program hands the
        // window back and writes no answer; a refusal writes its CANCEL.
        if (!sim.answered() && first && (number == 995 || number == 996)) {
            std::printf("STATUS=(none): service %d stored the objects and answers nothing through OXIPC.DAT\n", number);
            return 0;
        }
        if (!sim.answered()) return noAnswer();
        printAnswer(sim);
        const auto a = sim.readAnswer();
        if (a.status == "JOB" && a.parameters == std::vector<std::string>{"PICK_HEIGHT"} && onJob != "stop") {
            std::printf("-- height %s taken from the drawing\n", cadsim::CadSim::kCannedHeight);
            // The same service again with the height, as answerHeightPick does.
            if (!request("CALL_AGAIN", {cadsim::CadSim::kCannedHeight})) return 1;
            auto again = sim.service(number);
            if (!finish(again)) return 1;
            continue;
        }
        if (a.status != "JOB" || a.parameters.size() < 2 || a.parameters[1] != "0" || onJob == "stop") break;
        automation::Call next;
        if (onJob == "cancel") {
            sim.markExchange();
            next = sim.cancelJob();
        } else {
            // The job's answer and the call back, as answerJob does.
            if (!request("JOB", jobAnswer)) return 1;
            next = sim.service(5555);
        }
        std::printf("-- job %s answered with %s\n", a.parameters[0].c_str(), onJob == "cancel" ? "776" : "5555");
        if (!finish(next)) return 1;
        if (onJob == "cancel") onJob = "stop";
    }
    return 0;
}
