#pragma once
// General class for starting an outside program and waiting for it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/process/process.h"

namespace tamo::common {

class SPAWNPROCESS {
public:
    // Starts at once when program file and arguments hold anything but
    // blanks. `arguments` given (even empty) is stored with one blank in
    // front; a missing show state is 1.
    explicit SPAWNPROCESS(std::string programFile = {}, std::optional<std::string> arguments = std::nullopt,
                          std::optional<int> showState = std::nullopt, std::string startFolder = {});

    // With an empty program file the trimmed arguments are the whole command
    // line (its first word names the program); otherwise the program file is
    // started with the arguments' words. Words are split at blanks, double
    // quotes group; no shell is involved.
    bool INITIATE();
    SPAWNPROCESS& WAITUNTILFINISHED();
    // False only once the process is known to have ended.
    bool ISSTILLACTIVE();
    // Asks the process to quit (SIGTERM) without waiting.
    SPAWNPROCESS& ENDPROCESS();
    void KILLPROCESS();

    int HPROCESSHANDLE() const { return process_.pid(); }
    std::uint32_t DWPROCESSID() const { return _XDWPROCESSID; }
    bool SPAWNEDOK() const { return _XDWPROCESSID != 0; }

    std::uint32_t _XDWPROCESSID = 0;
    std::string _XCPROGRAMFILE;
    std::string _XCARGUMENTS;
    std::int32_t _XSISHOWSTATE = 1;
    // errno of a failed start, else 0.
    std::uint32_t DWLASTERRCODE = 0;
    std::string _XCSTARTFOLDER;

private:
    tamo::process::Process process_;
    bool started_ = false;
};

}  // namespace tamo::common
