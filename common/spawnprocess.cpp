#include "common/spawnprocess.h"

#include <cerrno>
#include <thread>
#include <utility>

namespace tamo::common {

SPAWNPROCESS::SPAWNPROCESS(std::string programFile, std::optional<std::string> arguments, std::optional<int> showState,
                           std::string startFolder)
    : _XCPROGRAMFILE(std::move(programFile)),
      _XCARGUMENTS(arguments ? " " + *arguments : std::string()),
      _XSISHOWSTATE(showState.value_or(1)),
      _XCSTARTFOLDER(std::move(startFolder)) {
    if ((_XCPROGRAMFILE + _XCARGUMENTS).find_first_not_of(' ') != std::string::npos) INITIATE();
    std::this_thread::yield();
}

bool SPAWNPROCESS::INITIATE() {
    std::string program;
    std::vector<std::string> args;
    if (_XCPROGRAMFILE.find_first_not_of(' ') == std::string::npos) {
        args = tamo::process::splitCommandLine(_XCARGUMENTS);
        if (!args.empty()) {
            program = args.front();
            args.erase(args.begin());
        }
    } else {
        program = _XCPROGRAMFILE;
        args = tamo::process::splitCommandLine(_XCARGUMENTS);
    }

    tamo::process::Process p;
    int rc = program.empty() ? ENOENT : p.start(program, args, _XCSTARTFOLDER);
    if (rc != 0) {
        DWLASTERRCODE = static_cast<std::uint32_t>(rc);
        return false;
    }
    process_ = std::move(p);
    _XDWPROCESSID = static_cast<std::uint32_t>(process_.pid());
    started_ = true;
    return true;
}

SPAWNPROCESS& SPAWNPROCESS::WAITUNTILFINISHED() {
    process_.wait();
    return *this;
}

bool SPAWNPROCESS::ISSTILLACTIVE() {
    // Without a started process there is nothing that could report an end.
    if (!started_) return true;
    return process_.running();
}

SPAWNPROCESS& SPAWNPROCESS::ENDPROCESS() {
    if (started_ && ISSTILLACTIVE()) {
        process_.terminate();
        std::this_thread::yield();
    }
    return *this;
}

void SPAWNPROCESS::KILLPROCESS() {
    if (started_ && ISSTILLACTIVE()) {
        process_.kill();
        std::this_thread::yield();
    }
}

}  // namespace tamo::common
