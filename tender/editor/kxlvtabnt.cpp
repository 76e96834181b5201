/*
 * Lists the open positions of the bill and settles one of them by a supplement chosen in a second
 * dialog. PBNT runs the picker, reads the key of the chosen supplement, moves the quantity records
 * over to it and deletes the open position. Both lists carry the record number in their LV_IMAGE
 * column, which links a row to the table. The editor works on the same table cursor, so PBNT puts
 * it back after its work.
 */
#include "tender/editor/kxlvtabnt.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "classification/ozmaske.h"
#include "tender/editor/lvdialog.h"
#include "tender/model/lv.h"

#include <QDialog>

namespace tamo::tender {

namespace {

constexpr int kNtCharPx = 7;

// Both lists: images and columns; the captions of the status note differ.
std::unique_ptr<gui::ImageList> ntSetupList(gui::ListView& list, const char* noteCaption) {
    // The list receives a plain pointer while the caller gets the ownership. Both dialogs
    // therefore keep the result in a member for as long as the list is in use.
    auto images = std::make_unique<gui::ImageList>(16, 16);
    for (const char* b : {"LVPOS", "LVUPOS", "LVUB", "LVUBUPOS", "LVNACHTRAG", "KXLVOFFEN"}) images->addBitmap(b);
    list.setSmallImageList(images.get());
    list.setGridLines(true);
    list.setSingleSelection(true);
    const struct {
        const char* name;
        int chars;
        const char* caption;
    } cols[] = {{"LV_IMAGE", 2, ""},        {"LV_POSART", 3, ""},       {"LV_OZ", 12, "Position"},
                {"LV_NT", 12, noteCaption}, {"LV_MASSEN", 6, "Massen"}, {"LV_KURZTEXT", 45, "Leistungstext"}};
    for (const auto& c : cols)
        list.addColumn({c.name, *c.caption ? app::_T(c.caption) : std::string(), c.chars * kNtCharPx, 0});
    return images;
}

// Gives 0 for a missing row, a missing column or a value that is not a long. Callers treat 0 as
// "no record".
std::uint32_t ntRecordOf(const gui::ListView& list, int no) {
    const gui::ListViewItem* item = list.itemRef(no);
    if (!item) return 0;
    const std::any* v = item->columnValue("LV_IMAGE");
    if (const auto* l = v ? std::any_cast<long>(v) : nullptr) return static_cast<std::uint32_t>(*l);
    return 0;
}

}  // namespace

KXLVTABNTWIN::KXLVTABNTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZAZATabNTWIN") {}

KXLVTABNTDIALOG::KXLVTABNTDIALOG(LVDIALOG& owner) : KXLVTABNTWIN(owner.gui::Dialog::window()), owner_(owner) {
    setClassName("KXLVTABNTDIALOG");
    images_ = ntSetupList(get<gui::ListView>("LVPOS"), "Hinweis");
    on("PBNT", gui::Event::Clicked, [this] { PBNT(); });
    on("LVPOS", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    MODECONTROLS();
}

LV& KXLVTABNTDIALOG::OLV() { return owner_.OLV(); }

void KXLVTABNTDIALOG::REINIT() {
    auto& list = get<gui::ListView>("LVPOS");
    const std::vector<int> sel = list.selectedItems();
    // The selection is remembered by record number, because row numbers shift when a position has
    // left the list.
    const std::uint32_t rec = sel.size() == 1 ? ntRecordOf(list, sel.front()) : 0;
    OLV().OFFEN2LV(list, rec);
    MODECONTROLS();
}

void KXLVTABNTDIALOG::MODECONTROLS() {
    control("PBNT")->setEnabled(get<gui::ListView>("LVPOS").selectedItems().size() == 1);
}

void KXLVTABNTDIALOG::PBNT() {
    if (!control("PBNT")->isEnabled()) return;
    auto& list = get<gui::ListView>("LVPOS");
    const std::vector<int> sel = list.selectedItems();
    if (sel.size() != 1) return;
    const int no = sel.front();
    const std::uint32_t open = ntRecordOf(list, no);
    PICKNTDIALOG picker(*this);
    picker.SHOW();
    // The picker can close with 0 and still hand over nothing, so the selection is tested as well.
    if (picker.endCode() != 0 || picker._XASELECTED.empty()) return;
    const std::any* v = picker._XASELECTED.front().columnValue("LV_IMAGE");
    const auto* l = v ? std::any_cast<long>(v) : nullptr;
    if (!l || open == 0) return;

    LV& lv = OLV();
    app::OXDBSERVER& db = *lv.ODB();
    const std::uint32_t kept = db.recNo();
    // The supplement is visited first, just to read its key. The cursor then goes to the open
    // position, where it has to stand for CHANGEMASSENOZ, which is given only the new key.
    if (!db.goTo(static_cast<std::uint32_t>(*l))) return;
    const std::string oz = db.getString("OZ"), code = db.getString("LB_UB"), upos = db.getString("UPOS");
    if (!db.goTo(open)) {
        db.goTo(kept);
        return;
    }
    // Trailing blanks are cut off because the title is compared with the key of the tree entry.
    std::string title = owner_.OOZMASKE().EXTRACTTITELFROMOZ(db.getString("OZ"));
    while (!title.empty() && title.back() == ' ') title.pop_back();
    const bool shownTitle = title == owner_.CTITEL();
    lv.CHANGEMASSENOZ(oz, code, upos);
    // The cursor is set again before deleting, so that the open position is removed wherever the
    // change of the quantities has left the cursor.
    db.goTo(open);
    db.DELETEWITHLOCK();
    db.goTo(kept);
    if (shownTitle) owner_.DISPLAYTITEL();
    // The neighbour before the settled row stays selected (the next one for the first).
    if (list.itemCount() > 1) list.setCurrentItemNo(no > 1 ? no - 1 : 2);
    // REINIT takes the record from the row selected just now and looks for it in the new list.
    // After settling row 3 that is the old row 2, after settling row 1 the old row 2 as well.
    REINIT();
}

PICKNTWIN::PICKNTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "PickNTWIN") {}

// The list is filled before the handlers are connected, so MODECONTROLS is called once by hand at
// the end.
PICKNTDIALOG::PICKNTDIALOG(KXLVTABNTDIALOG& owner) : PICKNTWIN(owner.window()) {
    setClassName("PICKNTDIALOG");
    auto& list = get<gui::ListView>("LVPOS");
    images_ = ntSetupList(list, "Nachtrag");
    owner.OLV().NT2LV(list);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { ENDDIALOG(2); });
    on("LVPOS", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    MODECONTROLS();
}

void PICKNTDIALOG::MODECONTROLS() {
    control("PBOK")->setEnabled(get<gui::ListView>("LVPOS").selectedItems().size() == 1);
}

void PICKNTDIALOG::PBOK() {
    if (!control("PBOK")->isEnabled()) return;
    auto& list = get<gui::ListView>("LVPOS");
    // The rows are copied, since the caller reads them after the dialog has closed.
    _XASELECTED.clear();
    for (int no : list.selectedItems())
        if (auto i = list.item(no)) _XASELECTED.push_back(*i);
    ENDDIALOG(0);
}

// ---- the editor's page

namespace {
class SupplementTabPage : public LVNTPAGE {
public:
    explicit SupplementTabPage(LVDIALOG& owner) : tab(owner) {}
    void REINIT() override { tab.REINIT(); }
    gui::Dialog* window() override { return &tab; }
    KXLVTABNTDIALOG tab;
};
}  // namespace

std::unique_ptr<LVNTPAGE> makeSupplementTabPage(LVDIALOG& owner) { return std::make_unique<SupplementTabPage>(owner); }
// A null page or one of another class gives null.
KXLVTABNTDIALOG* supplementTabOf(LVNTPAGE* page) {
    auto* p = dynamic_cast<SupplementTabPage*>(page);
    return p ? &p->tab : nullptr;
}

}  // namespace tamo::tender
