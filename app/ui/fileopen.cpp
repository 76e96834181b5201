/*
 * Turns the settings held by a dialog object into one call of a C-style function, shows the GUI
 * layer's dialog and brings the choice back through a character buffer. SHOW prepares the buffer
 * and calls either a replacement set by setFileDialogFunctions or the built-in function, which
 * converts its arguments with options, opens the dialog and lets answer fill the buffer. SHOW then
 * copies the text into fileName_, so settings have to be made before SHOW and the name read after
 * it. The replacements are shared by the whole program; the remaining state belongs to each dialog
 * object.
 */
#include "app/ui/fileopen.h"

#include <cstring>

#include "common/strings.h"
#include "platform/gui/filedialog.h"

namespace tamo::app {

namespace {

// A function-local static is created on first use, so a replacement can be set even while other
// globals are still being initialised.
OpenDialogFn& openFn() {
    static OpenDialogFn f;
    return f;
}
FileOpenDialogFn& fileOpenFn() {
    static FileOpenDialogFn f;
    return f;
}

// Optional texts arrive as null pointers, from which a std::string must not be built; from here on
// null and empty mean the same.
std::string textOf(const char* s) { return s ? std::string(s) : std::string(); }

// "pattern|description|pattern|description||" -> (description, pattern) pairs.
std::vector<std::pair<std::string, std::string>> parseFilter(const char* filter) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string text = textOf(filter);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // With "*.txt|Text|*.*|All||" the parts are "*.txt", "Text", "*.*", "All" and two empty ones,
    // so the third pair has an empty pattern and ends the loop. A last part without a partner is
    // skipped; empty text therefore gives no filters.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string pattern = common::trimSpaces(parts[i]);
        if (pattern.empty()) break;
        std::string descr = common::trimSpaces(parts[i + 1]);
        out.emplace_back(descr.empty() ? pattern : descr, pattern);
    }
    return out;
}

// Writes the answer into the caller's buffer; a name that does not fit is
// refused rather than cut into another name.
std::uint16_t answer(const std::vector<std::string>& paths, char* result) {
    // 1 stands for nothing chosen, 2 for a text that is too long; either way the buffer stays as
    // the caller prepared it.
    if (paths.empty() || !result) return 1;
    std::string joined;
    for (const auto& p : paths) {
        if (!joined.empty()) joined += ';';
        joined += p;
    }
    // The limit excludes the terminating zero: 10,000 characters still pass, and the copy then
    // writes 10,001 bytes, exactly what SHOW allocates.
    if (joined.size() > kFileResultChars) return 2;
    std::memcpy(result, joined.c_str(), joined.size() + 1);
    return 0;
}

gui::FileDialogOptions options(const char* caption, const char* initialDir, const char* initialFile, const char* filter,
                               std::uint32_t style) {
    gui::FileDialogOptions opt;
    opt.caption = textOf(caption);
    opt.initialDir = textOf(initialDir);
    const std::string name = textOf(initialFile);
    // A pattern as initial name only narrows the list; the filter does that.
    if (name.find_first_of("*?") == std::string::npos) opt.fileName = name;
    opt.filters = parseFilter(filter);
    // These two style bits reach the dialog options: style 514 (512 + 2) sets both, while a bit
    // such as 4 changes nothing here.
    opt.multiSelect = (style & kOfnAllowMultiSelect) != 0;
    opt.overwritePrompt = (style & kOfnOverwritePrompt) != 0;
    return opt;
}

}  // namespace

std::uint16_t oxMFCOpenDialog(app::WindowHandle owner, const char* caption, const char* initialDir,
                              const char* initialFile, char* filter, std::uint32_t style, char* result) {
    const auto opt = options(caption, initialDir, initialFile, filter, style);
    return answer(gui::openFileDialog(app::ownWidgetOf(owner), opt), result);
}

std::uint16_t oxMFCFileOpenDialog(app::WindowHandle owner, std::uint16_t type, const char* caption,
                                  const char* initialDir, const char* initialFile, char* filter, const char* defaultExt,
                                  std::uint32_t style, char* result) {
    auto opt = options(caption, initialDir, initialFile, filter, style);
    opt.defaultExt = textOf(defaultExt);
    // Every type other than 0 opens. An empty path from the save dialog becomes an empty list, so
    // that answer returns 1 instead of reporting an empty name as chosen.
    if (type == 0) {
        const std::string path = gui::saveFileDialog(app::ownWidgetOf(owner), opt);
        return answer(path.empty() ? std::vector<std::string>{} : std::vector<std::string>{path}, result);
    }
    return answer(gui::openFileDialog(app::ownWidgetOf(owner), opt), result);
}

void setFileDialogFunctions(OpenDialogFn open, FileOpenDialogFn fileOpen) {
    openFn() = std::move(open);
    fileOpenFn() = std::move(fileOpen);
}

// ---- OXMFCOPENDIALOG

OXMFCOPENDIALOG::OXMFCOPENDIALOG(app::WindowHandle owner, std::string initialFile)
    : owner_(owner), initialFile_(std::move(initialFile)) {}

void OXMFCOPENDIALOG::SETFILTER(const std::vector<std::string>& patterns, const std::vector<std::string>& descriptions,
                                std::int32_t index) {
    patterns_ = patterns;
    descriptions_ = descriptions;
    filterIndex_ = index;
}

void OXMFCOPENDIALOG::SETSTYLE(std::uint32_t flags, bool on) {
    if (on)
        style_ |= flags;
    else
        style_ &= ~flags;
}

// Pairs the two lists by position and stops at the shorter one, dropping any surplus entry.
// "*.txt" with "Text" gives "*.txt|Text||"; the extra bar produces the empty pattern at which
// parseFilter stops.
std::string OXMFCOPENDIALOG::FILTERTEXT() const {
    std::string text;
    for (std::size_t i = 0; i < patterns_.size() && i < descriptions_.size(); ++i)
        text += patterns_[i] + "|" + descriptions_[i] + "|";
    if (!text.empty()) text += "|";
    return text;
}

std::vector<std::string> OXMFCOPENDIALOG::FILENAMES() const {
    std::vector<std::string> files;
    if (fileName_.isArray()) {
        for (const auto& v : fileName_.array())
            if (v.isText() && !v.text().empty()) files.push_back(v.text());
    } else if (fileName_.isText() && !fileName_.text().empty()) {
        files.push_back(fileName_.text());
    }
    return files;
}

bool OXMFCOPENDIALOG::SHOW() {
    // The zero in the last place keeps the buffer terminated even if a replacement function fills
    // it without ending its text.
    std::vector<char> result(kFileResultChars + 1, ' ');
    result[kFileResultChars] = '\0';
    std::string filterText = FILTERTEXT();
    std::vector<char> filter(filterText.begin(), filterText.end());
    filter.push_back('\0');
    // Cleared before the call, so that after a cancelled dialog FILENAME does not still give the
    // choice of an earlier SHOW.
    fileName_ = Value(std::string());
    const char* caption = caption_.empty() ? nullptr : caption_.c_str();
    const char* dir = initialDir_.empty() ? nullptr : initialDir_.c_str();
    const std::uint16_t rc =
        openFn() ? openFn()(owner_, caption, dir, initialFile_.c_str(), filter.data(), style_, result.data())
                 : oxMFCOpenDialog(owner_, caption, dir, initialFile_.c_str(), filter.data(), style_, result.data());
    if (rc != 0) return false;
    const std::string chosen(result.data(), strnlen(result.data(), result.size()));
    // The separator decides the type of the value: "a.txt" is stored as text, "a.txt;b.txt" as an
    // array of two texts. FILENAMES hides this difference from callers.
    if (chosen.find(';') != std::string::npos) {
        Value::Array parts;
        for (const auto& p : common::GETSTRWORDSDELIMITER(chosen, ';')) parts.emplace_back(p);
        fileName_ = Value(std::move(parts));
    } else {
        fileName_ = Value(chosen);
    }
    return true;
}

// ---- OXMFCCUSTOMIZEDOPENDIALOG

OXMFCCUSTOMIZEDOPENDIALOG::OXMFCCUSTOMIZEDOPENDIALOG(app::WindowHandle owner, std::string initialFile)
    : owner_(owner), initialFile_(std::move(initialFile)) {}

// type_ starts at 0, so this saves unless DLGTYPE has set another value. The answer stays one text
// here, even when it holds several names joined by ";".
bool OXMFCCUSTOMIZEDOPENDIALOG::SHOW() {
    std::vector<char> result(kFileResultChars + 1, ' ');
    result[kFileResultChars] = '\0';
    std::vector<char> filter(filter_.begin(), filter_.end());
    filter.push_back('\0');
    const char* caption = caption_.empty() ? nullptr : caption_.c_str();
    const char* dir = initialDir_.empty() ? nullptr : initialDir_.c_str();
    const char* ext = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
    fileName_.clear();
    const std::uint16_t rc = fileOpenFn() ? fileOpenFn()(owner_, type_, caption, dir, initialFile_.c_str(),
                                                         filter.data(), ext, style_, result.data())
                                          : oxMFCFileOpenDialog(owner_, type_, caption, dir, initialFile_.c_str(),
                                                                filter.data(), ext, style_, result.data());
    if (rc != 0) return false;
    fileName_.assign(result.data(), strnlen(result.data(), result.size()));
    return true;
}

}  // namespace tamo::app
