#pragma once
// The program's report-style list view: 1-based item numbers, a remembered
// selection that survives a refill, translated column captions, a key hook
// for the owner dialog and the list as a fixed-width text table.
//
// Build it on a LISTVIEW control of a dialog resource:
//   auto& lv = dlg.adopt<tamo::app::OXLV>("LVITEMS");
#include "platform/gui/controls.h"

#include <optional>
#include <string>
#include <vector>

namespace tamo::app {

using gui::ListViewItem;

// Offered by a dialog that follows keyboard moves in its lists: called with the
// list's name on every key release.
struct ListKeysOwner {
    virtual ~ListKeysOwner() = default;
    virtual void DISPATCHLVS(const std::string& listName) = 0;
};

// Required of the owner of a list with clipboard and delete shortcuts.
struct ClipboardButtonsOwner {
    virtual ~ClipboardButtonsOwner() = default;
    virtual void PBCOPY() = 0;
    virtual void PBPASTE() = 0;
    virtual void PBCUT() = 0;
    virtual void PBDEL() = 0;
};

// Key codes as the list receives them (Windows values).
inline constexpr int kWmKeyDown = 0x0100;
inline constexpr int kWmKeyUp = 0x0101;
inline constexpr int kWmChar = 0x0102;

class OXLV : public gui::ListView {
public:
    OXLV(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget);

    // Sees every key of the list first; answers true to swallow it.
    virtual bool DISPATCH(gui::KeyEvent& ev);

    std::optional<ListViewItem> GETITEMBYINDEX(int no) const;
    std::vector<ListViewItem> GETITEMS() const;
    std::vector<ListViewItem> GETSELECTEDITEMS() const;
    int CURRENTITEMNO() const;
    void CURRENTITEMNO(int no);
    void SELECTITEM(int no);
    bool DESELECTALL();
    bool ADDCOLUMN(gui::ListViewColumn col, bool noTranslation = false);
    bool PUSHSELECTED();
    bool POPSELECTED();
    std::vector<std::string> CREATEASCIITAB(int separatorAfter = 0) const;

    bool ownerHandlesKeys() const { return ownerHandlesKeys_; }
    const std::vector<int>& rememberedSelection() const { return remembered_; }

private:
    bool ownerHandlesKeys_ = false;
    std::vector<int> remembered_;
};

// A list whose Ctrl+C, Ctrl+V, Ctrl+X and Delete press the owner's clipboard
// and delete buttons. The owner must offer ClipboardButtonsOwner; a key that
// needs it raises tamo::Error otherwise.
class OXLVHK : public OXLV {
public:
    using OXLV::OXLV;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

// Layout of one column while a text table is built.
class OXLVTABCOL {
public:
    explicit OXLVTABCOL(const gui::ListViewColumn& col);
    void SETWIDTH(const std::string& text);
    std::string FORMATSTRING(const std::string& text) const;

    int _XSIWIDTH = 0;
    std::string _XCCAPTION;
    std::string _XSNAMESYM;
    bool _XLRIGHT = false;
};

// Fast insertion: at the 0-based position (-1 = at the end). True unless refused.
bool SDKINSERTITEM(gui::ListView& lv, const ListViewItem& item, int position = -1);
gui::ListView& SDKADDITEM(gui::ListView& lv, const ListViewItem& item);

// Adds a column to any list view with its caption translated as the
// program's own list views translate theirs (none with `noTranslation`).
void addListColumn(gui::ListView& lv, gui::ListViewColumn col, bool noTranslation = false);

// The same for any list view.
std::vector<ListViewItem> GETSELECTEDLVITEMS(const gui::ListView& lv);
std::vector<ListViewItem> GETLVITEMS(const gui::ListView& lv);
bool DESELECTLVITEMS(gui::ListView& lv);
bool SELECTLVITEM(int no, gui::ListView& lv);

// The text table of any list view.
std::vector<std::string> createAsciiTable(const gui::ListView& lv, int separatorAfter = 0);

}  // namespace tamo::app
