// cadsim: plays the CAD add-in against a running program on the session bus.
//   cadsim service 708 --par MODE           write OXIPC.DAT, call oxOLEService, print the answer
//   cadsim dispatch 716                     the same through IPCDispatch
//   cadsim rescue | notify                  RescueCADSystem / NotifyCAD
//   cadsim property CADReCall               read a property
//   cadsim window --seconds 60              only publish the CAD window and print what reaches it
// Options: --par V (repeatable), --status S (default "CALL_INITIAL"), --window ID,
// --title T, --on-job callback|cancel|stop (default stop; callback also answers a height pick
// with a canned height), --job-answer V (repeatable),
// --dde SERVICE:TOPIC (repeatable: serve that DDE conversation and print its commands).
#include "tools/cadsim/cadsim.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace tamo;

namespace {

const char* kUsage =
    "usage: cadsim service|dispatch <n> [--par V]... [--status S] [--window ID] [--title T]\n"
    "              [--on-job callback|cancel|stop] [--job-answer V]...\n"
    "       cadsim rescue | notify | property <name> | window [--seconds N]\n"
    "       any of them: [--dde SERVICE:TOPIC]...\n"
    "Talks to the program on the session bus ($DBUS_SESSION_BUS_ADDRESS) through the exchange\n"
    "folder ($TEMP, else $TMP): use the same values as the running program.\n";

int usage() {
    std::fputs(kUsage, stderr);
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
        std::fprintf(stderr, "cadsim: %s: %s\n", c.errorName().c_str(), c.errorText().c_str());
        return false;
    }
    return true;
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
    const std::string cmd = args[0];
    std::vector<std::string> pars, jobAnswer;
    std::string status = "CALL_INITIAL", onJob = "stop", title = "Norvane MVLT QT - Zeichnung1.dwg";
    std::uint32_t windowId = cadsim::CadSim::kDefaultWindow;
    int number = 0, seconds = 60;
    std::string propertyName;
    std::vector<std::string> ddeServices;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : std::string(); };
        if (a == "--par") pars.push_back(next());
        else if (a == "--status") status = next();
        else if (a == "--window") windowId = static_cast<std::uint32_t>(std::strtoul(next().c_str(), nullptr, 10));
        else if (a == "--title") title = next();
        else if (a == "--on-job") onJob = next();
        else if (a == "--job-answer") jobAnswer.push_back(next());
        else if (a == "--seconds") seconds = std::atoi(next().c_str());
        else if (a == "--dde") ddeServices.push_back(next());
        else if (i == 1 && (cmd == "service" || cmd == "dispatch")) number = std::atoi(a.c_str());
        else if (i == 1 && cmd == "property") propertyName = a;
        else return usage();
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
        auto c = sim.client().property(propertyName);
        if (!finish(c)) return 1;
        std::printf("%s=%s\n", propertyName.c_str(), automation::toText(c.result()).c_str());
        return 0;
    }
    if (cmd == "rescue" || cmd == "notify") {
        auto c = cmd == "rescue" ? sim.client().RescueCADSystem() : sim.client().NotifyCAD();
        if (!finish(c)) return 1;
        automation::processEventsUntil([] { return false; }, 200);
        printWindow(sim, shown);
        printAnswer(sim);
        return 0;
    }
    if (cmd != "service" && cmd != "dispatch") return usage();

    sim.writeRequest(status, pars);
    auto c = cmd == "service" ? sim.service(number) : sim.client().IPCDispatch(number);
    if (!finish(c)) return 1;
    for (;;) {
        automation::processEventsUntil([] { return false; }, 100);
        printWindow(sim, shown);
        printAnswer(sim);
        const auto a = sim.readAnswer();
        if (a.status == "JOB" && a.parameters == std::vector<std::string>{"PICK_HEIGHT"} && onJob != "stop") {
            std::printf("-- height %s taken from the drawing\n", cadsim::CadSim::kCannedHeight);
            auto again = sim.answerHeightPick(number);
            if (!finish(again)) return 1;
            continue;
        }
        if (a.status != "JOB" || a.parameters.size() < 2 || a.parameters[1] != "0" || onJob == "stop") break;
        auto next = onJob == "cancel" ? sim.cancelJob() : sim.answerJob(jobAnswer);
        std::printf("-- job %s answered with %s\n", a.parameters[0].c_str(), onJob == "cancel" ? "776" : "5555");
        if (!finish(next)) return 1;
        if (onJob == "cancel") onJob = "stop";
    }
    return 0;
}
