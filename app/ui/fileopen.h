#pragma once
// The program's own file-open dialogs. Two small classes collect caption,
// folder, filter and flags and make one call into the file-dialog functions
// below, which keep the calling contract of the dialog libraries the callers
// were written for: optional texts as null pointers, a filter text of
// "pattern|description|...||", a result buffer of 10,000 characters and 0
// meaning that a file was chosen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "common/value.h"

namespace tamo::app {

// Style flags the callers use (Windows file-dialog flags).
inline constexpr std::uint32_t kOfnOverwritePrompt = 2;
inline constexpr std::uint32_t kOfnHideReadOnly = 4;
inline constexpr std::uint32_t kOfnNoChangeDir = 8;
inline constexpr std::uint32_t kOfnEnableHook = 32;
inline constexpr std::uint32_t kOfnAllowMultiSelect = 512;
inline constexpr std::uint32_t kOfnPathMustExist = 2048;
inline constexpr std::uint32_t kOfnCreatePrompt = 8192;
inline constexpr std::uint32_t kOfnShareAware = 16384;
inline constexpr std::uint32_t kOfnExplorer = 524288;

// Characters of the result buffer, without its terminating zero.
inline constexpr std::size_t kFileResultChars = 10000;

// The dialog functions. `result` holds kFileResultChars + 1 characters; the
// chosen name is written as zero-terminated text (several names separated
// by ";"). Answer 0 when a file was chosen.
std::uint16_t oxMFCOpenDialog(app::WindowHandle owner, const char* caption, const char* initialDir,
                              const char* initialFile, char* filter, std::uint32_t style, char* result);
// Dialog type 1 opens, 0 saves.
std::uint16_t oxMFCFileOpenDialog(app::WindowHandle owner, std::uint16_t type, const char* caption,
                                  const char* initialDir, const char* initialFile, char* filter, const char* defaultExt,
                                  std::uint32_t style, char* result);

// Replaceable for tests (empty: the functions above).
using OpenDialogFn =
    std::function<std::uint16_t(app::WindowHandle, const char*, const char*, const char*, char*, std::uint32_t, char*)>;
using FileOpenDialogFn = std::function<std::uint16_t(app::WindowHandle, std::uint16_t, const char*, const char*,
                                                     const char*, char*, const char*, std::uint32_t, char*)>;
void setFileDialogFunctions(OpenDialogFn open, FileOpenDialogFn fileOpen);

class OXMFCOPENDIALOG {
public:
    explicit OXMFCOPENDIALOG(app::WindowHandle owner, std::string initialFile = {});

    void CAPTION(const std::string& text) { caption_ = text; }
    void INITIALDIRECTORY(const std::string& dir) { initialDir_ = dir; }
    void SETFILTER(const std::vector<std::string>& patterns, const std::vector<std::string>& descriptions,
                   std::int32_t index);
    void SETSTYLE(std::uint32_t flags, bool on = true);
    bool SHOW();
    // Empty text when nothing was chosen; a list of texts when the answer held ";".
    const Value& FILENAME() const { return fileName_; }
    // The chosen files as a list, in the order the dialog gave them; empty
    // when nothing was chosen.
    std::vector<std::string> FILENAMES() const;

    std::uint32_t STYLE() const { return style_; }
    std::int32_t FILTERINDEX() const { return filterIndex_; }
    // The filter text SHOW hands over.
    std::string FILTERTEXT() const;

private:
    app::WindowHandle owner_;
    std::uint32_t style_ = 0;
    std::string caption_;
    std::vector<std::string> patterns_, descriptions_;
    std::int32_t filterIndex_ = 0;
    std::string initialDir_;
    std::string initialFile_;
    Value fileName_{std::string()};
};

class OXMFCCUSTOMIZEDOPENDIALOG {
public:
    explicit OXMFCCUSTOMIZEDOPENDIALOG(app::WindowHandle owner, std::string initialFile = {});

    void CAPTION(const std::string& text) { caption_ = text; }
    void INITIALDIRECTORY(const std::string& dir) { initialDir_ = dir; }
    void DEFAULTEXTENSION(const std::string& ext) { defaultExt_ = ext; }
    void FILTER(const std::string& filter) { filter_ = filter; }
    void DLGTYPE(std::uint16_t type) { type_ = type; }
    void SETSTYLE(std::uint32_t flags) { style_ |= flags; }
    bool SHOW();
    const std::string& FILENAME() const { return fileName_; }

    std::uint32_t STYLE() const { return style_; }

private:
    app::WindowHandle owner_;
    std::uint32_t style_ = 0;
    std::string caption_;
    std::string filter_ = " ";
    std::string initialDir_;
    std::string initialFile_;
    std::string defaultExt_;
    std::uint16_t type_ = 0;
    std::string fileName_;
};

}  // namespace tamo::app
