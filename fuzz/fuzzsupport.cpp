#include "fuzz/fuzzsupport.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include <unistd.h>

#include <QGuiApplication>

#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"

namespace tamo::fuzz {

namespace {

std::filesystem::path& made() {
    static std::filesystem::path path;
    return path;
}

// Whether the target lets message boxes answer by themselves.
bool& answering() {
    static bool on = false;
    return on;
}

void answerSilently() {
    gui::test::reset();
    gui::test::setActive(true);
    gui::test::setFailureHandler([](const std::string&) {});
}

bool& acceptedFlag() {
    static bool on = false;
    return on;
}

void removeScratch() {
    std::error_code ec;
    if (!made().empty()) std::filesystem::remove_all(made(), ec);
}

}  // namespace

const std::filesystem::path& scratch() {
    if (made().empty()) {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "tamofuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        made() = pattern;
        std::atexit(removeScratch);
    }
    return made();
}

std::filesystem::path keep() { return folder("keep"); }

std::filesystem::path folder(std::string_view name) {
    std::filesystem::path dir = scratch() / std::filesystem::path(std::string(name));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string put(std::string_view name, std::string_view bytes) {
    const std::filesystem::path file = scratch() / std::filesystem::path(std::string(name));
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

void clear() {
    // What an input leaves in memory goes with it: the parsed settings files
    // of the scratch folder and the boxes shown. Held on to, it would count as
    // a leak candidate and cost a leak scan after every input.
    profile::clearCache();
    if (answering()) answerSilently();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec))
        if (entry.path().filename() != "keep") std::filesystem::remove_all(entry.path(), ec);
}

std::pair<std::string_view, std::string_view> split(std::string_view input, std::string_view mark) {
    const std::size_t at = input.find(mark);
    if (at == std::string_view::npos) return {input, {}};
    return {input.substr(0, at), input.substr(at + mark.size())};
}

void accepted() { acceptedFlag() = true; }

bool takeAccepted() { return std::exchange(acceptedFlag(), false); }

void answerBoxes() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    answering() = true;
    answerSilently();
}

void needGuiApplication() {
    if (QGuiApplication::instance()) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Without a runtime folder the toolkit makes one below the temporary folder.
    ::setenv("XDG_RUNTIME_DIR", scratch().c_str(), 0);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    gui::keepNumbersNeutral();  // as the program pins them
}

}  // namespace tamo::fuzz
