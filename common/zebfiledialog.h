#pragma once
// Open and save dialogs with a caller-set title, start folder, filter list,
// style flags, template and button and label texts. A dialog fills the
// classic open-file record for each showing and routes the hook messages of
// the dialog to its own operations.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/value.h"
#include "common/zebevent.h"

namespace tamo::gui {
class Dialog;
}

namespace tamo::common {

inline constexpr uint32_t OFN_READONLY = 0x1;
inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr uint32_t OFN_SHOWHELP = 0x10;
inline constexpr uint32_t OFN_ENABLEHOOK = 0x20;
inline constexpr uint32_t OFN_ENABLETEMPLATE = 0x40;
inline constexpr uint32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr uint32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr uint32_t OFN_CREATEPROMPT = 0x2000;
inline constexpr uint32_t OFN_EXPLORER = 0x80000;

inline constexpr uint32_t CDM_SETCONTROLTEXT = WM_USER + 104;
inline constexpr int32_t CDN_INITDONE = -601;
inline constexpr int32_t CDN_HELP = -605;

inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t DS_3DLOOK = 0x4;
inline constexpr uint32_t DS_CONTROL = 0x400;

// The open-file record (76 bytes). Address fields hold 1 when the text they
// stand for is present (the texts travel in the dialog), 0 when not.
struct ZEBOPENFILENAME {
    uint32_t lStructSize = 0;        // 0
    uint32_t hwndOwner = 0;          // 4
    uint32_t hInstance = 0;          // 8
    uint32_t lpstrFilter = 0;        // 12
    uint32_t lpstrCustomFilter = 0;  // 16
    uint32_t nMaxCustFilter = 0;     // 20
    uint32_t nFilterIndex = 0;       // 24
    uint32_t lpstrFile = 0;          // 28
    uint32_t nMaxFile = 0;           // 32
    uint32_t lpstrFileTitle = 0;     // 36
    uint32_t nMaxFileTitle = 0;      // 40
    uint32_t lpstrInitialDir = 0;    // 44
    uint32_t lpstrTitle = 0;         // 48
    uint32_t Flags = 0;              // 52
    uint16_t nFileOffset = 0;        // 56
    uint16_t nFileExtension = 0;     // 58
    uint32_t lpstrDefExt = 0;        // 60
    uint32_t lCustData = 0;          // 64
    uint32_t lpfnHook = 0;           // 68
    uint32_t lpTemplateName = 0;     // 72
};
static_assert(sizeof(ZEBOPENFILENAME) == 76);

// A custom dialog template: the module that holds it and its name or number.
struct ZEBRESOURCEID {
    uint32_t HANDLE = 1;
    Value ID;  // text or number
};

// The hook dialog as the routing sees it: its style bits and the control
// texts sent to its parent, the common dialog.
struct ZEBHOOKWINDOW {
    uint32_t style = 0;
    std::vector<uint32_t> styleCalls;                       // each ZEBSETWINDOWSTYLE
    std::vector<std::pair<int, std::string>> controlTexts;  // CDM_SETCONTROLTEXT to the parent
};

std::vector<char> ZEBARRAY2PSZ(const std::vector<std::string>& texts);  // empty for an empty list
uint32_t ZEBMAKEINTRESOURCE(double number);                             // above 65535: range error
uint32_t ZEBSETWINDOWSTYLE(ZEBHOOKWINDOW& window, uint32_t bits);

// The replaceable texts and the control each belongs to.
struct ZEBFILEDIALOGTEXTS {
    std::string OKTEXT, CANCELTEXT, COMBODRIVETEXT, LISTBOXTEXT, EDITTEXT, COMBOFILTERSTEXT, HELPTEXT, CHECKTEXT;
    // Sends the non-empty texts in their fixed order.
    void send(ZEBHOOKWINDOW& hook, bool withCheck) const;
};

class ZEBSTANDARDFILEDIALOG {
public:
    explicit ZEBSTANDARDFILEDIALOG(tamo::gui::Dialog* owner = nullptr, const std::string& initialFileName = "*.*");
    virtual ~ZEBSTANDARDFILEDIALOG();

    std::string CAPTION;
    std::optional<ZEBRESOURCEID> RESOURCEDLG;

    ZEBSTANDARDFILEDIALOG& SETSTYLE(uint32_t flags, bool on = true);
    uint32_t STYLE() const { return flags_; }
    // Patterns and descriptions: two texts, or two lists of equal length.
    // Anything else keeps the filter list; the index is taken in every case.
    ZEBSTANDARDFILEDIALOG& SETFILTER(const Value& patterns, const Value& descriptions, uint16_t index = 1);
    const std::vector<std::string>& FILTERLIST() const { return filters_; }
    uint16_t FILTERINDEX() const { return filterIndex_; }
    std::string INITIALDIRECTORY() const { return initialDir_; }
    std::string INITIALDIRECTORY(const Value& dir);  // texts only
    // NIL without names, the text with one, a list (folder first) with several.
    Value FILENAME() const;

    virtual bool SHOW();  // nothing at this level

    bool FILLSTRUCT();
    void FREESTRUCT();
    // While shown: the record and the texts its address fields stand for.
    const ZEBOPENFILENAME* RECORD() const { return record_.get(); }
    const std::vector<char>& FILTERBLOCK() const { return filterBlock_; }
    const std::vector<char>& FILEBUFFER() const { return fileBuffer_; }
    static ZEBSTANDARDFILEDIALOG* shownDialog();

    bool ZEBDISPATCH(const ZEBEVENT& event, ZEBHOOKWINDOW& hook);
    virtual long INITDLG(const ZEBEVENT& event, ZEBHOOKWINDOW& hook);
    virtual void ENDINITDLG(const ZEBEVENT&, ZEBHOOKWINDOW&) {}
    virtual std::optional<long> HELP() { return std::nullopt; }
    virtual std::optional<long> DISPATCH(const ZEBEVENT&, ZEBHOOKWINDOW&) { return std::nullopt; }
    virtual void DESTROY(const ZEBEVENT&, ZEBHOOKWINDOW&) {}

protected:
    // Shows the common dialog for the filled record; true when a name was confirmed.
    bool runCommonDialog(bool save);

    tamo::gui::Dialog* owner_;
    uint32_t ownerHandle_ = 0;
    std::string initialName_;
    std::vector<std::string> selected_;
    std::vector<std::string> filters_;
    uint16_t filterIndex_ = 0;
    uint32_t flags_ = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_SHOWHELP;
    std::string initialDir_;
    std::unique_ptr<ZEBOPENFILENAME> record_;
    std::vector<char> filterBlock_;
    std::vector<char> fileBuffer_;
    ZEBHOOKWINDOW lastHook_;

public:
    // The hook dialog of the last showing (for what it was sent).
    const ZEBHOOKWINDOW& lastHook() const { return lastHook_; }
};

class ZEBOPENDIALOG : public ZEBSTANDARDFILEDIALOG, public ZEBFILEDIALOGTEXTS {
public:
    using ZEBSTANDARDFILEDIALOG::ZEBSTANDARDFILEDIALOG;
    bool SHOW() override;
    long INITDLG(const ZEBEVENT& event, ZEBHOOKWINDOW& hook) override;
};

class ZEBSAVEDIALOG : public ZEBSTANDARDFILEDIALOG, public ZEBFILEDIALOGTEXTS {
public:
    explicit ZEBSAVEDIALOG(tamo::gui::Dialog* owner = nullptr, const std::string& initialFileName = "*.*");
    bool SHOW() override;
    long INITDLG(const ZEBEVENT& event, ZEBHOOKWINDOW& hook) override;
};

// The GUI library's own open and save-as dialogs with the replaceable texts.
class ZEBOPENDIALOGEX : public ZEBFILEDIALOGTEXTS {
public:
    long DISPATCH(const ZEBEVENT& event, ZEBHOOKWINDOW& hook) const;
};
class ZEBSAVEASDIALOGEX : public ZEBFILEDIALOGTEXTS {
public:
    long DISPATCH(const ZEBEVENT& event, ZEBHOOKWINDOW& hook) const;
};

}  // namespace tamo::common
