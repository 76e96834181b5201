/*
 * Shows the lines of a picked text in a list, marked at the start, and joins the marked ones into
 * one label. A line's mark is kept only as the picture number of its list item. The marking
 * buttons go through MARK, which rebuilds the preview from those pictures, so a hand edit in the
 * preview lasts only until the next marking.
 */
#include "building/roomlabeldialog.h"

#include <QPixmap>
#include <memory>

#include "common/resources.h"
#include "platform/gui/controls.h"

namespace tamo::building {

namespace {

constexpr int kLabelCharWidth = 6;

}  // namespace

OB3MANMTEXTDIALOG::OB3MANMTEXTDIALOG(QWidget* owner, bool calledByCad, const std::vector<std::string>& texts)
    : OB3MANMTEXTWIN(owner, calledByCad) {
    setClassName("OB3MANMTEXTDIALOG");
    auto& lv = adopt<app::OXLV>("LVLINES");
    lv.ADDCOLUMN({"MTEXT_MARK", "", 2 * kLabelCharWidth + 12, 0});
    lv.ADDCOLUMN({"MTEXT_LINE", "Zeile", 90 * kLabelCharWidth, 0});
    auto& keeper = gui::keptImageLists(lv);
    // The list view is given a plain pointer, so the keeper must hold the images as long as the
    // list draws with them.
    keeper.images = std::make_shared<gui::ImageList>(16, 16);
    // The order matters: the empty picture becomes number 1 and the mark number 2, as KUNMARKED
    // and KMARKED expect.
    keeper.images->add(common::KXEMPTY().pixmap());
    keeper.images->add(common::KXMARK().pixmap());
    lv.setSmallImageList(keeper.images.get());
    for (const auto& t : texts) {
        gui::ListViewItem item;
        item.texts["MTEXT_LINE"] = t;
        item.image = KMARKED;
        lv.addItem(item);
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBMARK", gui::Event::Clicked, [this] { PBMARK(); });
    on("PBUNMARK", gui::Event::Clicked, [this] { PBUNMARK(); });
    on("PBMARKALL", gui::Event::Clicked, [this] { PBMARKALL(); });
    on("PBUNMARKALL", gui::Event::Clicked, [this] { PBUNMARKALL(); });
    on("LVLINES", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVLINES"); });
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
    // Called here directly, so the buttons and the preview are right even for an empty list.
    SETSELECTED();
    MODECONTROLS();
    DISPLAYPREVIEW();
}

app::OXLV& OB3MANMTEXTDIALOG::lines() { return get<app::OXLV>("LVLINES"); }

void OB3MANMTEXTDIALOG::SETSELECTED() { selected_ = lines().selectedItems(); }

void OB3MANMTEXTDIALOG::MODECONTROLS() {
    const bool any = !selected_.empty();
    control("PBMARK")->setEnabled(any);
    control("PBUNMARK")->setEnabled(any);
}

void OB3MANMTEXTDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

void OB3MANMTEXTDIALOG::MARK(const std::vector<int>& items, bool mark) {
    auto& lv = lines();
    for (int no : items) {
        auto item = lv.item(no);
        if (!item) continue;
        item->image = mark ? KMARKED : KUNMARKED;
        lv.setItem(no, *item);
    }
    DISPLAYPREVIEW();
}

void OB3MANMTEXTDIALOG::DISPLAYPREVIEW() {
    auto& lv = lines();
    std::string text;
    for (int no = 1; no <= lv.itemCount(); ++no) {
        const auto* item = lv.itemRef(no);
        if (!item || item->image != KMARKED) continue;
        // The lines Office and 12 give "Office 12"; no blank comes before the first marked line.
        if (!text.empty()) text += ' ';
        text += item->text("MTEXT_LINE");
    }
    get<gui::Edit>("SLEPREVIEW").setCaption(text);
}

void OB3MANMTEXTDIALOG::PBMARK() { MARK(selected_, true); }
void OB3MANMTEXTDIALOG::PBUNMARK() { MARK(selected_, false); }

void OB3MANMTEXTDIALOG::PBMARKALL() {
    std::vector<int> all;
    for (int no = 1; no <= lines().itemCount(); ++no) all.push_back(no);
    MARK(all, true);
}

void OB3MANMTEXTDIALOG::PBUNMARKALL() {
    std::vector<int> all;
    for (int no = 1; no <= lines().itemCount(); ++no) all.push_back(no);
    MARK(all, false);
}

void OB3MANMTEXTDIALOG::PBOK() {
    // Taken from the field, not rebuilt from the marks, so that hand edits count. _XCTEXT is set
    // nowhere else.
    _XCTEXT = get<gui::Edit>("SLEPREVIEW").text();
    ENDDIALOG(0);
}

}  // namespace tamo::building
