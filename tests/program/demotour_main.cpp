// demotour <folder> <edition>: lays out the demo installation in <folder>
// (removed first), starts tamocad on a bus of its own under an answer
// script, runs the demo tour (demotour.h) and ends the program with service
// 790. Prints what each step did; the folder keeps the project, the outputs,
// the pictures (pictures/), the documents' read-back with the first page of
// each (documents/) and the program's output (tamocad.out).
// Exit status: 0 every step did what it should, 1 otherwise, 2 bad arguments.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "tests/program/demotour.h"

namespace {

// The layout reports each master table it makes on stdout: not the tour's business.
std::unique_ptr<tamo::harness::Program> quietLayout(const std::string& folder, const std::string& edition) {
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) ::dup2(null, 1);
    auto p = std::make_unique<tamo::harness::Program>("demotour", edition, folder);
    std::fflush(stdout);
    if (saved >= 0) {
        ::dup2(saved, 1);
        ::close(saved);
    }
    if (null >= 0) ::close(null);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[2]) != "DE" && std::string(argv[2]) != "US" && std::string(argv[2]) != "UK") {
        std::fprintf(stderr, "demotour: %s is no edition of the demo: DE, US or UK\n", argv[2]);
        return 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: demotour <folder> DE|US|UK\n");
        return 2;
    }
    const std::string edition = argv[2];
    auto p = quietLayout(argv[1], edition);
    const std::string root = p->layout().root;
    std::cout << "demo tour (edition " << edition << ") in " << root << "\n";
    if (!p->laidOut() || !p->start()) {
        std::cout << "PROBLEM: the program does not come up: " << p->problem() << "\n";
        return 1;
    }
    std::cout << "tamocad runs (pid " << p->pid() << ") on a bus of its own; the CAD side is cadsim's library,\n"
              << "every dialog is answered by the script " << root << "/answers.txt\n";
    const tamo::tour::Result r = tamo::tour::run(*p, std::cout);

    std::cout << "\nThe program still serves: ";
    auto c = p->cad().client().property("cApplicationName");
    const bool serving = c.wait(10000) && !c.isError();
    std::cout << (serving ? "cApplicationName answers" : "PROBLEM: cApplicationName does not answer") << "\n";
    const bool ended = p->end();
    std::cout << (ended ? "Service 790 ended it (exit status 0)." : "PROBLEM: " + p->problem()) << "\n";

    std::size_t pictures = 0, problems = 0;
    for (const auto& s : r.steps) {
        problems += s.problems.size();
        for (const auto& d : s.shown)
            if (!d.picture.empty()) ++pictures;
    }
    std::cout << "\n"
              << r.steps.size() << " steps, " << r.outputs().size() << " tables and exchange files and "
              << r.documents().size() << " documents written (read back; every page as a picture in " << root
              << "/documents), " << pictures << " pictures of dialogs in " << root << "/pictures";
    if (problems) std::cout << ", " << problems << " problems";
    std::cout << "\n";
    // Known faults not mended yet: shown, they do not fail the run.
    if (!r.open.empty()) {
        std::cout << r.open.size() << " faults still open (tests/program/document-faults-open.txt):\n";
        for (const auto& f : r.open) std::cout << "open: " << f << "\n";
    }
    return r.ok() && serving && ended ? 0 : 1;
}
