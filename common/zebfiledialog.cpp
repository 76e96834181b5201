/*
 * Shows open and save dialogs around a classic open-file record. SHOW runs FILLSTRUCT,
 * runCommonDialog and FREESTRUCT in that order: the first prepares the record and a file buffer,
 * the second plays the hook messages, asks the GUI layer for paths and packs them into the buffer,
 * and the third unpacks the buffer into the names FILENAME returns. Settings such as filters,
 * flags and start folder stay in the object between showings, while the record and its buffers are
 * rebuilt each time.
 */
#include "common/zebfiledialog.h"

#include <QDialog>

#include <algorithm>
#include <cstring>
#include <map>

#include "common/error.h"
#include "common/zebinifile.h"
#include "platform/fs/fs.h"
#include "platform/gui/dialog.h"
#include "platform/gui/filedialog.h"

namespace tamo::common {

namespace {
constexpr std::size_t kZebFileBuffer = 261;  // 260 characters and the zero
// The dialog between its FILLSTRUCT and FREESTRUCT, not owned. There is one slot, so a second
// dialog filled meanwhile takes the place of the first.
ZEBSTANDARDFILEDIALOG* zebShownFileDialog = nullptr;

// A single text counts as a list of one. A value that is neither text nor array gives an empty
// list.
std::vector<std::string> zebTextsOf(const Value& v) {
    if (v.isText()) return {v.text()};
    std::vector<std::string> out;
    if (v.isArray())
        for (const auto& e : v.array()) out.push_back(e.textOr());
    return out;
}
}  // namespace

// Each text ends in a zero and one more zero ends the list: {"ab", "c"} becomes a b 0 c 0 0, six
// bytes. An empty list yields no bytes at all, which FILLSTRUCT reads as no filter.
std::vector<char> ZEBARRAY2PSZ(const std::vector<std::string>& texts) {
    std::vector<char> block;
    if (texts.empty()) return block;
    for (const auto& t : texts) {
        block.insert(block.end(), t.begin(), t.end());
        block.push_back('\0');
    }
    block.push_back('\0');
    return block;
}

// A resource number must fit 16 bits. A fraction is dropped, so 101.9 gives 101.
uint32_t ZEBMAKEINTRESOURCE(double number) {
    if (number < 0 || number > 65535) throw tamo::Error("Resource number out of range", "ZEB", "ZEBMAKEINTRESOURCE", 0);
    return static_cast<uint32_t>(number);
}

// Only adds bits and never clears any. The call is recorded even when the bits were already set.
uint32_t ZEBSETWINDOWSTYLE(ZEBHOOKWINDOW& window, uint32_t bits) {
    window.style |= bits;
    window.styleCalls.push_back(bits);
    return window.style;
}

// The order of the table is the order of sending. An empty text is skipped, so that control keeps
// its own label.
void ZEBFILEDIALOGTEXTS::send(ZEBHOOKWINDOW& hook, bool withCheck) const {
    const std::pair<int, const std::string*> fields[] = {
        {1, &OKTEXT},      {2, &CANCELTEXT},          {1091, &COMBODRIVETEXT}, {1088, &LISTBOXTEXT},
        {1090, &EDITTEXT}, {1089, &COMBOFILTERSTEXT}, {1038, &HELPTEXT},       {1040, &CHECKTEXT},
    };
    for (const auto& [id, text] : fields) {
        if (id == 1040 && !withCheck) continue;
        if (!text->empty()) hook.controlTexts.emplace_back(id, *text);
    }
}

// The owner is kept as a plain pointer and used again when the dialog is shown, so it must live
// until then.
ZEBSTANDARDFILEDIALOG::ZEBSTANDARDFILEDIALOG(tamo::gui::Dialog* owner, const std::string& initialFileName)
    : owner_(owner), ownerHandle_(zebWindowHandle(owner)), initialName_(initialFileName) {}

ZEBSTANDARDFILEDIALOG::~ZEBSTANDARDFILEDIALOG() {
    // Keeps shownDialog() from returning a destroyed object when FREESTRUCT was not reached, for
    // example after an exception during the showing.
    if (zebShownFileDialog == this) zebShownFileDialog = nullptr;
}

ZEBSTANDARDFILEDIALOG& ZEBSTANDARDFILEDIALOG::SETSTYLE(uint32_t flags, bool on) {
    // Switching off clears just the given bits: from the default 0x80030, SETSTYLE(OFN_SHOWHELP,
    // false) leaves 0x80020.
    flags_ = on ? (flags_ | flags) : (flags_ & ~flags);
    return *this;
}

ZEBSTANDARDFILEDIALOG& ZEBSTANDARDFILEDIALOG::SETFILTER(const Value& patterns, const Value& descriptions,
                                                        uint16_t index) {
    std::vector<std::string> pats, descs;
    if ((patterns.isText() && descriptions.isText()) || (patterns.isArray() && descriptions.isArray())) {
        pats = zebTextsOf(patterns);
        descs = zebTextsOf(descriptions);
    }
    // The list alternates description and pattern, the reverse of the argument order: pattern
    // "*.txt" with description "Text" is stored as "Text", "*.txt". runCommonDialog and the filter
    // block both depend on these pairs.
    if (!pats.empty() && pats.size() == descs.size()) {
        filters_.clear();
        for (std::size_t i = 0; i < pats.size(); ++i) {
            filters_.push_back(descs[i]);
            filters_.push_back(pats[i]);
        }
    }
    filterIndex_ = index;
    return *this;
}

std::string ZEBSTANDARDFILEDIALOG::INITIALDIRECTORY(const Value& dir) {
    if (dir.isText()) initialDir_ = dir.text();
    return initialDir_;
}

Value ZEBSTANDARDFILEDIALOG::FILENAME() const {
    if (selected_.empty()) return Value();
    if (selected_.size() == 1) return Value(selected_.front());
    Value::Array a;
    for (const auto& s : selected_) a.push_back(Value(s));
    return Value(std::move(a));
}

bool ZEBSTANDARDFILEDIALOG::SHOW() { return false; }

ZEBSTANDARDFILEDIALOG* ZEBSTANDARDFILEDIALOG::shownDialog() { return zebShownFileDialog; }

bool ZEBSTANDARDFILEDIALOG::FILLSTRUCT() {
    record_ = std::make_unique<ZEBOPENFILENAME>();
    ZEBOPENFILENAME& r = *record_;
    r.lStructSize = sizeof(ZEBOPENFILENAME);
    r.hwndOwner = ownerHandle_;
    filterBlock_ = ZEBARRAY2PSZ(filters_);
    r.lpstrFilter = filterBlock_.empty() ? 0 : 1;
    r.nFilterIndex = filterIndex_;
    fileBuffer_.assign(kZebFileBuffer, '\0');
    // A longer initial name is cut to what the buffer holds.
    std::memcpy(fileBuffer_.data(), initialName_.data(), std::min(initialName_.size(), kZebFileBuffer - 1));
    r.lpstrFile = 1;
    r.nMaxFile = kZebFileBuffer - 1;
    r.lpstrInitialDir = initialDir_.empty() ? 0 : 1;
    r.lpstrTitle = CAPTION.empty() ? 0 : 1;
    r.Flags = flags_;
    r.lpfnHook = 1;
    // A template named by text is marked with 1 like the other address fields, while a numbered
    // one carries the number itself.
    if (RESOURCEDLG) {
        r.Flags |= OFN_ENABLETEMPLATE;
        r.hInstance = RESOURCEDLG->HANDLE;
        if (RESOURCEDLG->ID.isText())
            r.lpTemplateName = 1;
        else if (RESOURCEDLG->ID.isNumber())
            r.lpTemplateName = ZEBMAKEINTRESOURCE(RESOURCEDLG->ID.number());
    }
    // Set last, so a range error from ZEBMAKEINTRESOURCE leaves the shown dialog as it was.
    zebShownFileDialog = this;
    return true;
}

// Ends the showing: pointers obtained from RECORD() are invalid afterwards. A second call finds
// the buffer empty and keeps the names already taken.
void ZEBSTANDARDFILEDIALOG::FREESTRUCT() {
    if (zebShownFileDialog == this) zebShownFileDialog = nullptr;
    if (!fileBuffer_.empty()) {
        // Two more zeros guarantee a list end inside the buffer even when the names fill it
        // completely.
        fileBuffer_.push_back('\0');
        fileBuffer_.push_back('\0');
        selected_ = ZEBGETSTRINGARRAYINPSZ(fileBuffer_.data());
    }
    record_.reset();
    fileBuffer_.clear();
    filterBlock_.clear();
}

// The init handlers run before the general DISPATCH, and DESTROY runs after it. The answer is true
// for a non-zero DISPATCH result; for the help notification a value from HELP replaces it, so
// DISPATCH 1 and HELP 0 give false. Handlers returning nullopt leave the answer alone.
bool ZEBSTANDARDFILEDIALOG::ZEBDISPATCH(const ZEBEVENT& ev, ZEBHOOKWINDOW& hook) {
    if (ev.message == WM_INITDIALOG) INITDLG(ev, hook);
    if (ev.message == WM_NOTIFY && ev.notifyCode == CDN_INITDONE) ENDINITDLG(ev, hook);
    bool answer = false;
    if (auto n = DISPATCH(ev, hook)) answer = *n != 0;
    if (ev.message == WM_NOTIFY && ev.notifyCode == CDN_HELP)
        if (auto n = HELP()) answer = *n != 0;
    if (ev.message == WM_DESTROY) DESTROY(ev, hook);
    return answer;
}

long ZEBSTANDARDFILEDIALOG::INITDLG(const ZEBEVENT&, ZEBHOOKWINDOW& hook) {
    // Five separate calls, so styleCalls gets one entry per style bit. Overrides must call this
    // version to keep them.
    for (uint32_t bits : {WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS, DS_3DLOOK, DS_CONTROL}) ZEBSETWINDOWSTYLE(hook, bits);
    return 0;
}

bool ZEBSTANDARDFILEDIALOG::runCommonDialog(bool save) {
    // The hook sees the messages of the dialog's life; the texts it sends
    // stay with the hook window, as the dialog layer shows its own labels.
    lastHook_ = ZEBHOOKWINDOW();
    ZEBDISPATCH({WM_INITDIALOG, 0, 0, 0}, lastHook_);
    ZEBDISPATCH({WM_NOTIFY, 0, 0, CDN_INITDONE}, lastHook_);

    tamo::gui::FileDialogOptions o;
    o.caption = CAPTION;
    // Writing the test as i + 1 < size avoids a subtraction that would wrap around for an empty
    // list.
    for (std::size_t i = 0; i + 1 < filters_.size(); i += 2) o.filters.emplace_back(filters_[i], filters_[i + 1]);
    // Filters count from 1; 0, the value before SETFILTER, selects the first.
    o.filterIndex = filterIndex_ == 0 ? 1 : filterIndex_;
    o.initialDir = initialDir_;
    o.fileName = std::string(fileBuffer_.data());
    o.multiSelect = (flags_ & OFN_ALLOWMULTISELECT) != 0;
    o.overwritePrompt = (flags_ & OFN_OVERWRITEPROMPT) != 0;
    o.createPrompt = (flags_ & OFN_CREATEPROMPT) != 0;
    o.fileMustExist = (flags_ & OFN_FILEMUSTEXIST) != 0;
    QWidget* parent = owner_ ? owner_->window() : nullptr;
    std::vector<std::string> paths;
    if (save) {
        const std::string p = tamo::gui::saveFileDialog(parent, o);
        if (!p.empty()) paths.push_back(p);
    } else {
        paths = tamo::gui::openFileDialog(parent, o);
    }
    // Sent before the result is examined, so the DESTROY handler also runs when the user cancels.
    ZEBDISPATCH({WM_DESTROY, 0, 0, 0}, lastHook_);
    if (paths.empty()) return false;

    // The buffer takes one full path, or the folder and then each name.
    std::vector<std::string> parts;
    if (paths.size() == 1) {
        parts = paths;
    } else {
        // The folder comes from the first path alone, which presumes that all chosen files share
        // it: /d/a and /d/b become "/d", "a", "b".
        parts.push_back(tamo::fs::folderOf(paths.front()));
        for (const auto& p : paths) parts.push_back(tamo::fs::fileNameOf(p));
    }
    const std::vector<char> block = ZEBARRAY2PSZ(parts);
    // The closing zeros count too: a single path of 259 bytes makes a block of 261 and fits, one
    // of 260 does not. The check comes before the buffer is overwritten.
    if (block.size() > kZebFileBuffer) return false;  // too small a buffer: the call fails
    fileBuffer_.assign(kZebFileBuffer, '\0');
    std::copy(block.begin(), block.end(), fileBuffer_.begin());
    return true;
}

bool ZEBOPENDIALOG::SHOW() {
    if (!FILLSTRUCT()) return false;
    // The answer is held while FREESTRUCT takes the record down, which happens after a cancel as
    // well.
    const bool ok = runCommonDialog(false);
    FREESTRUCT();
    return ok;
}

long ZEBOPENDIALOG::INITDLG(const ZEBEVENT& event, ZEBHOOKWINDOW& hook) {
    // The base call comes first, so the style bits are set before the texts are sent.
    ZEBSTANDARDFILEDIALOG::INITDLG(event, hook);
    if (event.message == WM_INITDIALOG) send(hook, true);
    return 0;
}

ZEBSAVEDIALOG::ZEBSAVEDIALOG(tamo::gui::Dialog* owner, const std::string& initialFileName)
    : ZEBSTANDARDFILEDIALOG(owner, initialFileName) {
    // Added to the default flags, giving 0x80034; a caller can still take it off with SETSTYLE.
    SETSTYLE(OFN_HIDEREADONLY, true);
}

bool ZEBSAVEDIALOG::SHOW() {
    if (!FILLSTRUCT()) return false;
    const bool ok = runCommonDialog(true);
    FREESTRUCT();
    return ok;
}

long ZEBSAVEDIALOG::INITDLG(const ZEBEVENT& event, ZEBHOOKWINDOW& hook) {
    ZEBSTANDARDFILEDIALOG::INITDLG(event, hook);
    // The save dialog leaves out CHECKTEXT, even when it is set.
    if (event.message == WM_INITDIALOG) send(hook, false);
    return 0;
}

// Does not go through the record or ZEBDISPATCH: the caller passes each message in, and only
// WM_INITDIALOG has an effect. The result is 0 for every message.
long ZEBOPENDIALOGEX::DISPATCH(const ZEBEVENT& event, ZEBHOOKWINDOW& hook) const {
    if (event.message == WM_INITDIALOG) send(hook, true);
    return 0;
}

long ZEBSAVEASDIALOGEX::DISPATCH(const ZEBEVENT& event, ZEBHOOKWINDOW& hook) const {
    if (event.message == WM_INITDIALOG) send(hook, false);
    return 0;
}

}  // namespace tamo::common
