#include "app/ui/oxlv.h"

#include "app/text/translator.h"
#include "common/error.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/dialog.h"

#include <algorithm>

namespace tamo::app {

namespace {

std::string translateColumn(const std::string& caption) { return _T(caption, "LISTVIEW_COLUMN"); }

}  // namespace

// ---------------------------------------------------------------- OXLV

OXLV::OXLV(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget) : gui::ListView(owner, res, widget) {
    ownerHandlesKeys_ = ownerOffers<ListKeysOwner>() != nullptr;
    setKeyFilter([this](gui::KeyEvent& ev) { return DISPATCH(ev); });
}

bool OXLV::DISPATCH(gui::KeyEvent& ev) {
    if (ev.type == gui::KeyEvent::KeyUp && ownerHandlesKeys_) {
        if (auto* o = ownerOffers<ListKeysOwner>()) o->DISPATCHLVS(name());
    }
    return false;
}

std::optional<ListViewItem> OXLV::GETITEMBYINDEX(int no) const { return item(no); }

std::vector<ListViewItem> OXLV::GETITEMS() const { return GETLVITEMS(*this); }

std::vector<ListViewItem> OXLV::GETSELECTEDITEMS() const { return GETSELECTEDLVITEMS(*this); }

int OXLV::CURRENTITEMNO() const { return nextSelected(0); }

void OXLV::CURRENTITEMNO(int no) {
    DESELECTALL();
    SELECTITEM(no);
}

void OXLV::SELECTITEM(int no) { SELECTLVITEM(no, *this); }

bool OXLV::DESELECTALL() {
    // Cleared items no longer count as selected, so asking again after the
    // same position reaches every selected one. A focused item that is not
    // selected keeps its focus.
    const int focus = focusedItem();
    for (int i = 0; i < itemCount(); ++i) {
        int no = nextSelected(i);
        if (no == 0) break;
        selectItem(no, false);
        if (focus == no) setFocusedItem(0);
    }
    return true;
}

bool OXLV::ADDCOLUMN(gui::ListViewColumn col, bool noTranslation) {
    if (!noTranslation) col.caption = translateColumn(col.caption);
    addColumn(col);
    return true;
}

void addListColumn(gui::ListView& lv, gui::ListViewColumn col, bool noTranslation) {
    if (auto* oxlv = dynamic_cast<OXLV*>(&lv)) {
        oxlv->ADDCOLUMN(std::move(col), noTranslation);
        return;
    }
    if (!noTranslation && !col.caption.empty()) col.caption = translateColumn(col.caption);
    lv.addColumn(col);
}

bool OXLV::PUSHSELECTED() {
    remembered_ = selectedItems();
    return true;
}

bool OXLV::POPSELECTED() {
    DESELECTALL();
    for (int no : remembered_) SELECTITEM(no);
    return true;
}

std::vector<std::string> OXLV::CREATEASCIITAB(int separatorAfter) const {
    return createAsciiTable(*this, separatorAfter);
}

// ---------------------------------------------------------------- OXLVHK

namespace {

ClipboardButtonsOwner& clipboardOwner(const gui::Control& c, const char* op) {
    auto* o = c.ownerOffers<ClipboardButtonsOwner>();
    if (!o) throw Error(std::string("Unbekannte Methode ") + op, "GUI", op);
    return *o;
}

}  // namespace

bool OXLVHK::DISPATCH(gui::KeyEvent& ev) {
    if (ev.type == gui::KeyEvent::Char) {
        switch (ev.ch) {
        case 3: clipboardOwner(*this, "PBCOPY").PBCOPY(); break;
        case 22: clipboardOwner(*this, "PBPASTE").PBPASTE(); break;
        case 24: clipboardOwner(*this, "PBCUT").PBCUT(); break;
        default: break;
        }
    } else if (ev.type == gui::KeyEvent::KeyUp && ev.key == 46) {
        clipboardOwner(*this, "PBDEL").PBDEL();
    }
    return OXLV::DISPATCH(ev);
}

// ---------------------------------------------------------------- text table

OXLVTABCOL::OXLVTABCOL(const gui::ListViewColumn& col)
    : _XCCAPTION(col.caption), _XSNAMESYM(col.name), _XLRIGHT(col.alignment == 1) {
    SETWIDTH(_XCCAPTION);
}

void OXLVTABCOL::SETWIDTH(const std::string& text) {
    int len = static_cast<int>(cp::utf8Length(common::trimSpaces(text)));
    _XSIWIDTH = std::max(_XSIWIDTH, len);
}

std::string OXLVTABCOL::FORMATSTRING(const std::string& text) const {
    int len = static_cast<int>(cp::utf8Length(text));
    if (len >= _XSIWIDTH) return cp::utf8Left(text, static_cast<size_t>(_XSIWIDTH));
    std::string pad(static_cast<size_t>(_XSIWIDTH - len), ' ');
    return _XLRIGHT ? pad + text : text + pad;
}

std::vector<std::string> createAsciiTable(const gui::ListView& lv, int separatorAfter) {
    std::vector<OXLVTABCOL> cols;
    for (int c = 1; c <= lv.columnCount(); ++c) cols.emplace_back(lv.column(c));
    const int n = lv.itemCount();
    for (int i = 1; i <= n; ++i)
        for (auto& col : cols) col.SETWIDTH(lv.text(i, col._XSNAMESYM));

    std::string dashes;
    for (auto& col : cols) dashes += std::string(static_cast<size_t>(col._XSIWIDTH), '-') + ' ';

    std::vector<std::string> lines;
    std::string header;
    for (auto& col : cols) header += col.FORMATSTRING(col._XCCAPTION) + ' ';
    lines.push_back(header);
    lines.push_back(dashes);
    for (int i = 1; i <= n; ++i) {
        std::string line;
        for (auto& col : cols) line += col.FORMATSTRING(lv.text(i, col._XSNAMESYM)) + ' ';
        lines.push_back(line);
        if (i == separatorAfter) lines.push_back(dashes);
    }
    return lines;
}

// ---------------------------------------------------------------- free functions

bool SDKINSERTITEM(gui::ListView& lv, const ListViewItem& item, int position) {
    // The list view keeps values per column and shows a value's text where an
    // item has no text of its own.
    int count = lv.itemCount();
    int before = position < 0 || position >= count ? 0 : position + 1;
    return lv.insertItem(item, before) > 0;
}

gui::ListView& SDKADDITEM(gui::ListView& lv, const ListViewItem& item) {
    SDKINSERTITEM(lv, item);
    return lv;
}

std::vector<ListViewItem> GETSELECTEDLVITEMS(const gui::ListView& lv) {
    std::vector<ListViewItem> out;
    for (int no = lv.nextSelected(0); no != 0; no = lv.nextSelected(no))
        if (auto it = lv.item(no)) out.push_back(*it);
    return out;
}

std::vector<ListViewItem> GETLVITEMS(const gui::ListView& lv) {
    std::vector<ListViewItem> out;
    for (int no = 1; no <= lv.itemCount(); ++no)
        if (auto it = lv.item(no)) out.push_back(*it);
    return out;
}

bool DESELECTLVITEMS(gui::ListView& lv) {
    for (int no = 1; no <= lv.itemCount(); ++no) lv.selectItem(no, false);
    lv.setFocusedItem(0);
    return true;
}

bool SELECTLVITEM(int no, gui::ListView& lv) {
    if (no <= 0 || no > lv.itemCount()) return false;
    lv.selectItem(no, true);
    lv.setFocusedItem(no);
    lv.ensureVisible(no);
    return true;
}

}  // namespace tamo::app
