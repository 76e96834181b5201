#pragma once
// What the fuzz targets share: a scratch folder of their own for the files a
// reader needs, emptied after every input and removed when the process ends.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace tamo::fuzz {

// The process's scratch folder, made on first use below the temporary folder
// ($TMPDIR) and removed at exit.
const std::filesystem::path& scratch();

// A folder below the scratch folder, made when missing.
std::filesystem::path folder(std::string_view name);

// A folder below the scratch folder that clear() leaves alone: what a target
// makes once (a table, settings) and copies for each input.
std::filesystem::path keep();

// Writes the bytes to `name` below the scratch folder (folders made as
// needed) and answers its full path.
std::string put(std::string_view name, std::string_view bytes);
inline std::string put(std::string_view name, const std::uint8_t* data, std::size_t size) {
    return put(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Removes everything below the scratch folder but keep(), and forgets what
// the input left in memory (parsed settings files, boxes shown).
void clear();

// Clears the scratch folder and what the input left in memory when an input
// is done, however the target leaves.
struct Run {
    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() { clear(); }
};

// Splits an input at the first occurrence of `mark`: the part before it and
// the part after it (everything and nothing without the mark). Lets one input
// carry two files.
std::pair<std::string_view, std::string_view> split(std::string_view input, std::string_view mark);

// Marks the input being read as one the reader took whole (opened, read to
// its end, nothing refused). A corpus names its sound seeds ok-*: the replay
// fails when one of them goes unmarked, so a target that stops reaching its
// reader shows.
void accepted();

// Whether the input just read was marked, and forgets it for the next.
bool takeAccepted();

// Message boxes answer by themselves (offscreen, through the test driver)
// and forget what they showed: call once per input of a target whose reader
// may tell the user about a bad file.
void answerBoxes();

// Creates the toolkit's application object (offscreen unless a platform is
// set) for readers that draw; once per process.
void needGuiApplication();

}  // namespace tamo::fuzz
