#include "converter/core/mcommon.h"

#include <charconv>
#include <exception>
#include <memory>
#include <optional>

#include "converter/core/fileops.h"
#include "converter/core/luxomatovlt.h"
#include "converter/core/lxicomserver.h"
#include "converter/core/vlttoluxoma.h"

namespace vlt {

namespace {

constexpr const char* kCaption = "LuxomaVLT";
constexpr const char* kCrLf = "\r\n";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isQuote(char c) { return c == '"' || c == '\''; }

VLTError mainError(const std::string& description) { return VLTError{kCheckError, kErrorSource, description}; }

// The text form of a single-precision number: its shortest round-trip form.
std::string singleText(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string ParseCommandLine(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '-') return {};
    if (!text.empty() && isQuote(text.front())) text.remove_prefix(1);
    if (!text.empty() && isQuote(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string MainErrorText(const VLTError& e, int step) {
    return "Error " + std::to_string(e.number) + ": " + e.description + kCrLf + "mCommon.Main() Line " +
           std::to_string(step);
}

int Main(std::string_view commandLine, const VLTBox& box, cMain::Wait wait) {
    int step = 10;
    std::optional<VLTError> pending;
    std::unique_ptr<LXICOMSERVER> server;
    std::unique_ptr<cMain> command;
    try {
        step = 20;
        const std::string input = ParseCommandLine(commandLine);
        step = 30;
        if (!FileExists(input)) {
            step = 40;
            throw mainError(std::string("VLT export file not found.") + kCrLf + input);
        }
        step = 60;
        server = std::make_unique<LXICOMSERVER>();
        step = 70;
        if (!server->ReadFromFile(input)) {
            step = 90;
            throw mainError(std::string("VLT.ReadFromFile() failed.") + kCrLf + input);
        }
        step = 110;
        if (!server->getInitialized()) {
            step = 130;
            throw mainError("VLT.getInitialized() failed.");
        }
        step = 150;
        const float version = static_cast<float>(server->getVersion());
        step = 160;
        if (3.2f > version) {
            step = 170;
            throw mainError("File version failure. Expected 3.2 or greater, was " + singleText(version));
        }
        step = 190;
        const std::string xmlPath = ChangeExtension(input, "lvx");
        step = 210;
        cVLTtoLuxoma().ConvertFile(xmlPath, *server);
        step = 230;
        command = std::make_unique<cMain>(wait);
        step = 240;
        if (!command->ImportVLT(xmlPath)) {
            step = 250;
            throw mainError(std::string("command.ImportVLT() failed.") + kCrLf + xmlPath);
        }
        step = 270;
        if (FileExists(xmlPath)) {
            step = 300;
            if (!server->Reset()) {
                step = 320;
                throw mainError("VLT.Reset() failed.");
            }
            step = 350;
            // A failed back conversion would answer with emptied rooms, which
            // the import would take for rooms without luminaires: no answer.
            if (!cLuxomatoVLT(box).ConvertFile(xmlPath, *server)) throw mainError("cLuxomatoVLT.ConvertFile() failed.");
            step = 370;
            // A path without folder answers in the current folder.
            const std::size_t sep = input.find_last_of("/\\");
            const std::string folder = sep == std::string::npos ? std::string() : input.substr(0, sep + 1);
            const std::string answer = folder + "CAD-IMPORT.LXI";
            step = 380;
            if (!server->writeToFile(answer)) {
                step = 400;
                throw mainError(std::string("VLT.writeToFile() failed.") + kCrLf + answer);
            }
        }
    } catch (const VLTError& e) {
        pending = e;
    } catch (const std::exception& e) {
        pending = VLTError{kCheckError, kErrorSource, e.what()};
    }
    if (pending && box) box(kCaption, MainErrorText(*pending, step));
    if (server) server->Reset();
    return pending ? 1 : 0;
}

}  // namespace vlt
