#include "converter/core/luxomaconnection.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "converter/core/fileops.h"
#include "converter/core/scregistry.h"
#include "platform/fs/fs.h"
#include "platform/registry/registry.h"

namespace vlt {

namespace {

constexpr const char* kLuxomaKey = "Software\\Brightmoor\\Luxoma\\2.0";

bool userReadsGerman() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return std::string(v).rfind("de", 0) == 0;
    return false;
}

}  // namespace

cMain::cMain(Wait wait) : wait_(std::move(wait)) {
    if (!wait_) wait_ = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

// No drive letters here: the per-user home folder stands for "c:\".
std::string cMain::DefaultInstallFolder() {
    const char* home = std::getenv("HOME");
    std::string folder = home && *home ? home : "";
    if (folder.empty())
        if (const passwd* pw = ::getpwuid(::geteuid())) folder = pw->pw_dir;
    return folder + "/Program Files/Luxoma 2.0";
}

std::string cMain::GetLuxomaExePath() {
    sclass_Registry reg;
    reg.RegKeyPrefix = kLuxomaKey;
    const RegVariant v = reg.RegSettingGet("", "", "", "InstallPath", DefaultInstallFolder());
    std::string folder;
    if (const auto* s = std::get_if<std::string>(&v))
        folder = *s;
    else if (const auto* n = std::get_if<std::int32_t>(&v))
        folder = std::to_string(*n);
    else if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&v))
        folder.assign(b->begin(), b->end());
    else
        folder = DefaultInstallFolder();
    // The folder is a path of this system: its bytes as they are stored (the
    // missing-Luxoma text says to write them so, and the lighting side reads
    // them so), not a text in the Windows code page as the other settings.
    tamo::registry::RegValue raw;
    if (tamo::registry::queryValue(tamo::registry::HKEY_LOCAL_MACHINE, kLuxomaKey, "InstallPath", raw) == 0 &&
        raw.type == tamo::registry::REG_SZ)
        folder = raw.data.substr(0, raw.data.find('\0'));
    if (folder.empty()) return {};
    return AddBackslash(folder) + "Program\\LuxomaMain.exe";
}

namespace {

// The two lines of the store file that set the installation folder: the key,
// then the value as its type, name and bytes in hex (the text and its end).
std::string installPathLines(const std::string& folder) {
    static const char* hex = "0123456789abcdef";
    std::string bytes;
    for (unsigned char c : folder + '\0') {
        bytes += hex[c >> 4];
        bytes += hex[c & 15];
    }
    return "K 80000002 " + std::string(kLuxomaKey) + "\r\nV 1 InstallPath " + bytes;
}

}  // namespace

std::string cMain::MissingLuxomaText(const std::string& exe) {
    const std::string looked = exe.empty() ? std::string()
                                           : tamo::fs::resolvePath(tamo::fs::normalizeSeparators(exe)).string();
    const std::string store = tamo::registry::storePath().string();
    const std::string setting = std::string("HKEY_LOCAL_MACHINE\\") + kLuxomaKey + ", InstallPath";
    // The folder in the lines is an example: the default one.
    const std::string lines = installPathLines(DefaultInstallFolder());
    if (userReadsGerman())
        return "Das Lichtplanungsprogramm Luxoma ist nicht installiert: " +
               (looked.empty() ? std::string("kein Installationsordner eingestellt") : looked + " fehlt") +
               ".\r\nSein Ordner steht in der Einstellung " + setting + "; ohne sie wird " + DefaultInstallFolder() +
               " gesucht.\r\nDie Einstellung sind diese zwei Zeilen der Datei " + store +
               " (der Ordner als Bytes in Hex mit 00 am Ende: printf '%s' ORDNER | od -An -tx1), hier für " +
               DefaultInstallFolder() + ":\r\n" + lines;
    return "The lighting program Luxoma is not installed: " +
           (looked.empty() ? std::string("no installation folder is set") : looked + " is missing") +
           ".\r\nIts folder is the setting " + setting + "; without it " + DefaultInstallFolder() +
           " is looked in.\r\nThe setting is these two lines of the file " + store +
           " (the folder as bytes in hex, ending in 00: printf '%s' FOLDER | od -An -tx1), here for " +
           DefaultInstallFolder() + ":\r\n" + lines;
}

std::vector<std::uint8_t> cMain::TextToBytes(const std::string& text, int length) {
    if (length < 0) length = static_cast<int>(text.size());
    if (length == 0) return {32};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(length), 32);
    for (std::size_t i = 0; i < text.size() && i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(text[i]);
    return out;
}

std::unique_ptr<scFileMapping> cMain::Connect(bool keepOpen) {
    auto block = std::make_unique<scFileMapping>();
    // A block whose creator has ended is left over from a Luxoma that is gone.
    auto opened = [&] { return block->OpenFileMapping(kBlockName, false) && block->CreatorAlive(); };
    if (!opened()) {
        block->CloseFileMapping();
        const std::string exe = GetLuxomaExePath();
        if (!FileExists(exe)) throw VLTError{2, "Lunit", MissingLuxomaText(exe)};
        // Started with an argument list, no shell; the converter does not wait for it.
        luxoma_ = tamo::process::Process();
        const int rc = luxoma_.start(tamo::fs::resolvePath(tamo::fs::normalizeSeparators(exe)).string(), {"/t"});
        if (rc != 0) throw VLTError{rc, "Lunit", std::string("Luxoma could not be started.\r\n") + exe};
        bool open = false;
        for (int attempt = 1; attempt <= 10 && !open; ++attempt) {
            wait_(3000);
            open = opened();
        }
        if (!open) {
            block->CloseFileMapping();
            throw VLTError{kConnectTimeout, "Lunit", "Unable to connect to file mapping - operation timed out."};
        }
    }
    if (keepOpen) return block;
    block->CloseFileMapping();
    return nullptr;
}

bool cMain::SendCommand(std::int32_t code, const std::string& text, bool slowPolling) {
    std::unique_ptr<scFileMapping> block = Connect(true);
    block->WriteLong(code, 0);
    block->WriteLong(1, 4);
    if (!text.empty()) block->WriteString(text, 8);
    std::int32_t status = 1;
    while (status == 1) {
        wait_(slowPolling ? 1000 : 100);
        status = block->ReadLong(4);
        // Luxoma gone while the command is pending: nobody will end it.
        if (status == 1 && !block->CreatorAlive()) {
            status = block->ReadLong(4);
            if (status == 1) status = 0;
        }
    }
    block->CloseFileMapping();
    return status == 2;
}

bool cMain::ImportVLT(const std::string& path) { return SendCommand(kImport, path, true); }

bool cMain::OpenLuxoma() {
    try {
        Connect(false);
        return true;
    } catch (const VLTError& e) {
        lastError_ = "Error " + std::to_string(e.number) + " Source: " + e.source + "\r\n" + e.description;
    } catch (const std::exception& e) {
        lastError_ = std::string("Error 0 Source: LuxomaVLT\r\n") + e.what();
    }
    return false;
}

bool cMain::CloseLuxoma() { return SendCommand(kClose, "", false); }

}  // namespace vlt
