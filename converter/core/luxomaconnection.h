#pragma once
// The converter's side of the command block of the lighting program Luxoma:
// find the installation, start Luxoma when its block is not there, write a
// command and wait until Luxoma reports its end.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "converter/core/scfilemapping.h"
#include "platform/process/process.h"

namespace vlt {

class cMain {
public:
    static constexpr const char* kBlockName = "LuxomaTest";
    static constexpr std::int32_t kImport = 5;
    static constexpr std::int32_t kClose = 4;
    static constexpr std::int32_t kConnectTimeout = -2147221504 + 500;

    // Every wait goes through `wait` (milliseconds), so tests can run the
    // connection's 30 seconds quickly.
    using Wait = std::function<void(int milliseconds)>;
    explicit cMain(Wait wait = {});

    bool ImportVLT(const std::string& path);
    // Connects without keeping the block; errors go to LastError.
    bool OpenLuxoma();
    bool CloseLuxoma();
    const std::string& LastError() const { return lastError_; }

    bool SendCommand(std::int32_t code, const std::string& text, bool slowPolling);
    std::unique_ptr<scFileMapping> Connect(bool keepOpen);
    std::string GetLuxomaExePath();
    static std::vector<std::uint8_t> TextToBytes(const std::string& text, int length);
    // The installation folder when the registry has none.
    static std::string DefaultInstallFolder();
    // Why Luxoma cannot be started from `exe`: the program, the file looked
    // for and the setting that names its folder, in the user's language
    // (German when LC_ALL, LC_MESSAGES or LANG says so, English otherwise).
    static std::string MissingLuxomaText(const std::string& exe);

private:
    Wait wait_;
    std::string lastError_;
    tamo::process::Process luxoma_;
};

}  // namespace vlt
