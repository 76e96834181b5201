/*
 * Keeps the placed lines of the distribution points in a model and lets the user reorder them in a
 * dialog, one point at a time. ADDLINE collects the sort lines and their points, which UVS2LB and
 * DATA2LV carry into the list box and the list view. Moves by button change the view alone, while
 * a column click sorts the model and refills the view. SAVEORDER parks the shown order as line OZs
 * in the point's _XUCARGO, and PBOK hands the parked orders to REORDERLINES.
 */
#include "boards/schematic/oxdiagsort.h"

#include <algorithm>
#include <any>
#include <tuple>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"

namespace tamo::boards::schematic {

OXDIAGSORTLINE& OXDIAGSORTLINE::INIT(const OXDIAGUVPTR& uv, const OXDIAGLINEPTR& line, int row, int column) {
    _XOUV = uv;
    _XOLINE = line;
    _XIROW = row;
    _XICOL = column;
    _XCOZ = line ? line->_XCOZ : std::string();
    _XCLINE = line ? line->_XCDESCR : std::string();
    // The detail mark is tested ahead of the name, so a detail line called "ZK1" still gets the
    // "Stich / Detail" text. rfind with start 0 accepts "ZK" at the very beginning only. Without a
    // line the texts stay empty.
    if (!line) {
        _XCDESCR.clear();
    } else if (line->_XLDETAILLINE) {
        _XCDESCR = app::_T("Stich / Detail");
    } else if (line->_XCDESCR.rfind("ZK", 0) == 0) {
        _XCDESCR = app::_T("Zusatzkabel");
    } else {
        _XCDESCR = line->_XCTEXT;
    }
    if (line) {
        std::tie(_XCZONE, _XCZONEOZ) = line->zones();
    } else {
        _XCZONE.clear();
        _XCZONEOZ.clear();
    }
    _XCUV = line ? line->_XCUV : std::string();
    return *this;
}

OXDIAGSORT& OXDIAGSORT::INIT() {
    lines.clear();
    uvs.clear();
    uvHandles_.clear();
    return *this;
}

OXDIAGSORT& OXDIAGSORT::ADDLINE(const OXDIAGSORTLINEPTR& line) {
    if (!line) return *this;
    lines.push_back(line);
    if (!line->_XOUV) return *this;
    // The points' handles as a set beside the list, made anew should the
    // list have been changed from outside: one look-up per line, not a walk
    // over every point.
    if (uvHandles_.size() != uvs.size()) {
        uvHandles_.clear();
        for (const auto& uv : uvs) uvHandles_.insert(uv->_XCHANDLE);
    }
    // insert reports false for a handle already known: ten lines of one point add the point once,
    // and uvs keeps the order in which the points first appear.
    if (uvHandles_.insert(line->_XOUV->_XCHANDLE).second) uvs.push_back(line->_XOUV);
    return *this;
}

namespace {

template <class Key>
void sortLinesBy(std::vector<OXDIAGSORTLINEPTR>& lines, Key key) {
    // Stable, so lines with equal keys keep the order they had: after SORTLINE, SORTDESCR leaves
    // lines of the same description in OZ order. Keys compare as text, which puts "10" before "9".
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const OXDIAGSORTLINEPTR& a, const OXDIAGSORTLINEPTR& b) { return key(*a) < key(*b); });
}

}  // namespace

OXDIAGSORT& OXDIAGSORT::SORTLINE() {
    sortLinesBy(lines, [](const OXDIAGSORTLINE& l) { return l._XCOZ; });
    return *this;
}

OXDIAGSORT& OXDIAGSORT::SORTDESCR() {
    sortLinesBy(lines, [](const OXDIAGSORTLINE& l) { return l._XCDESCR; });
    return *this;
}

OXDIAGSORT& OXDIAGSORT::SORTZONE() {
    sortLinesBy(lines, [](const OXDIAGSORTLINE& l) { return l._XCZONEOZ + l._XCOZ; });
    return *this;
}

std::vector<OXDIAGSORTLINEPTR> OXDIAGSORT::linesOf(const OXDIAGUV& uv) const {
    std::vector<OXDIAGSORTLINEPTR> out;
    for (const auto& l : lines)
        if (l->_XOUV && l->_XOUV->_XCOZ == uv._XCOZ) out.push_back(l);
    return out;
}

}  // namespace tamo::boards::schematic

// ---- list filling and the line-order dialog

namespace tamo::boards::schematic {

namespace {

constexpr int kSortCharWidth = 4;  // dialog units of one character
const char* const kSortLb = "LBUVS";
const char* const kSortLv = "LVSORT";

}  // namespace

OXDIAGSORT::OXDIAGSORT() = default;
OXDIAGSORT::~OXDIAGSORT() = default;

OXDIAGUVPTR OXDIAGSORT::uvOf(const std::string& handle) const {
    for (const auto& uv : uvs)
        if (uv->_XCHANDLE == handle) return uv;
    return nullptr;
}

bool OXDIAGSORT::UVS2LB(gui::ListBox& list) {
    list.clear();
    for (const auto& uv : uvs) {
        // An order left pending by an earlier dialog would otherwise be applied by PBOK, even for
        // a point not shown this time.
        uv->_XUCARGO = Value();
        list.addItem(uv->_XCUVNAME, uv->_XCHANDLE);
    }
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
    return true;
}

bool OXDIAGSORT::SETUPLV(gui::ListView& listView) {
    // The model owns the images and the list view gets a bare pointer, so this object has to live
    // as long as the view draws with them.
    images_ = std::make_unique<gui::ImageList>(16, 16);
    images_->addBitmap("KXEMPTY");
    images_->addBitmap("KXEXCL");
    listView.setSmallImageList(images_.get());
    const gui::ListViewColumn cols[] = {
        {"DIAGSORT_ICON", "", 2 * kSortCharWidth, 0},
        {"DIAGSORT_LINE", "Linie", 15 * kSortCharWidth, 0},
        {"DIAGSORT_DESCR", "Beschreibung", 15 * kSortCharWidth, 0},
        {"DIAGSORT_ZONE", "Zone", 15 * kSortCharWidth, 0},
    };
    for (const auto& c : cols) app::addListColumn(listView, c);
    return true;
}

OXDIAGSORTLINEPTR sortLineOfItem(const gui::ListViewItem& item) {
    if (const std::any* v = item.columnValue("DIAGSORT_LINE"))
        if (const auto* line = std::any_cast<OXDIAGSORTLINEPTR>(v)) return *line;
    return nullptr;
}

bool OXDIAGSORT::DATA2LV(gui::ListView& listView, const OXDIAGUVPTR& uv, bool keep) {
    // Read before deleteAll, which takes the items and with them the selection away. The OZs are
    // kept instead of the item numbers, because after a sort the same line may stand at another
    // number.
    std::vector<std::string> remembered;
    if (keep)
        for (int no : listView.selectedItems())
            if (const gui::ListViewItem* item = listView.itemRef(no))
                if (const auto line = sortLineOfItem(*item)) remembered.push_back(line->_XCOZ);
    listView.deleteAll();
    if (!uv) return false;
    int focusAt = 0;
    for (const auto& line : lines) {
        if (!line->_XOUV || line->_XOUV->_XCOZ != uv->_XCOZ) continue;
        gui::ListViewItem item;
        item.texts["DIAGSORT_LINE"] = line->_XCLINE;
        item.texts["DIAGSORT_DESCR"] = line->_XCDESCR;
        item.texts["DIAGSORT_ZONE"] = line->_XCZONE;
        item.values["DIAGSORT_LINE"] = line;
        item.image = line->_XOLINE && line->_XOLINE->_XLSORTCHECKED ? 0 : 2;
        bool select = false;
        if (keep)
            for (const auto& oz : remembered)
                if (oz.compare(0, line->_XCOZ.size(), line->_XCOZ) == 0) select = true;
        const int no = listView.addItem(item);
        if (select) {
            listView.selectItem(no);
            if (focusAt == 0) {
                focusAt = no;
                listView.setFocusedItem(no);
            }
        }
    }
    if (keep) {
        if (focusAt > 0) listView.ensureVisible(focusAt);
    } else if (listView.itemCount() > 0) {
        listView.setCurrentItemNo(1);
    }
    return true;
}

OXDIAGSORTDIALOG::OXDIAGSORTDIALOG(QWidget* owner, bool calledByCad, OXDIAGSORTPTR& sort)
    : OXDIAGSORTWIN(owner, calledByCad), sort_(sort) {
    setClassName("OXDIAGSORTDIALOG");
    // sort is the caller's own pointer: setting it along with sort_ leaves the new, still empty
    // model with the caller after the dialog is gone.
    if (!sort_) sort_ = sort = std::make_shared<OXDIAGSORT>();
    auto& lv = adopt<app::OXLV>(kSortLv);
    lv.setGridLines(true);
    on("PBUP", gui::Event::Clicked, [this] { PBUP(); });
    on("PBDOWN", gui::Event::Clicked, [this] { PBDOWN(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on(kSortLb, gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on(kSortLv, gui::Event::ColumnClicked, [this] { LISTVIEWCOLUMNCLICK(get<app::OXLV>(kSortLv).eventColumn()); });
    sort_->SETUPLV(lv);
    // UVS2LB makes the first point current and SETUV reads that choice, so the list box must be
    // filled before SETUV, and the point set before DISPLAYUV.
    sort_->UVS2LB(get<gui::ListBox>(kSortLb));
    SETUV();
    DISPLAYUV();
}

void OXDIAGSORTDIALOG::SETUV() {
    auto& lb = get<gui::ListBox>(kSortLb);
    const int no = lb.currentItemNo();
    uv_ = no > 0 ? sort_->uvOf(lb.itemValue(no)) : nullptr;
}

void OXDIAGSORTDIALOG::DISPLAYUV() {
    (void)sort_->DATA2LV(get<app::OXLV>(kSortLv), uv_);
    SETSELECTED();
    MODECONTROLS();
}

void OXDIAGSORTDIALOG::SETSELECTED() { selected_ = get<app::OXLV>(kSortLv).selectedItems(); }

void OXDIAGSORTDIALOG::MODECONTROLS() {
    const int count = get<app::OXLV>(kSortLv).itemCount();
    const bool any = !selected_.empty();
    // The test of any comes first because front() and back() need a non-empty vector. Both buttons
    // rely on ascending item numbers: with 2 and 4 of 4 selected, up is enabled and down is not.
    control("PBUP")->setEnabled(any && selected_.front() != 1);
    control("PBDOWN")->setEnabled(any && selected_.back() != count);
}

void OXDIAGSORTDIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName != kSortLv) return;
    SETSELECTED();
    MODECONTROLS();
}

void OXDIAGSORTDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    _OXBASEDIALOG::controlEvent(c, ev);
    if (c.name() == kSortLv && ev == gui::Event::SelectionChanged) DISPATCHLVS(c.name());
}

void OXDIAGSORTDIALOG::PBDOWN() {
    auto& lv = get<app::OXLV>(kSortLv);
    // From the last item back, so that a move does not disturb those still to come: 3 goes to 4,
    // then 2 to 3. Walked forward, item 2 would land on 3 and be picked up again as item 3.
    for (auto it = selected_.rbegin(); it != selected_.rend(); ++it) {
        const int no = *it;
        if (no >= lv.itemCount()) continue;
        auto item = lv.item(no);
        if (!item) continue;
        (void)lv.deleteItem(no);
        lv.insertItem(*item, no + 1);
        lv.selectItem(no + 1);
    }
    SETSELECTED();
    MODECONTROLS();
}

void OXDIAGSORTDIALOG::PBUP() {
    auto& lv = get<app::OXLV>(kSortLv);
    // Ascending here, the mirror of PBDOWN: items 3 and 4 become 2 and 3 with their order kept.
    for (const int no : selected_) {
        if (no <= 1) continue;
        auto item = lv.item(no);
        if (!item) continue;
        (void)lv.deleteItem(no);
        lv.insertItem(*item, no - 1);
        lv.selectItem(no - 1);
    }
    SETSELECTED();
    MODECONTROLS();
}

void OXDIAGSORTDIALOG::LISTVIEWCOLUMNCLICK(int columnNo) {
    auto& lv = get<app::OXLV>(kSortLv);
    if (columnNo < 1 || columnNo > lv.columnCount()) return;
    const std::string name = lv.column(columnNo).name;
    // The sort works on the lines of all points, and the refill then replaces moves made by
    // button, which stand in the view alone. A click on the icon column does neither.
    if (name == "DIAGSORT_LINE") {
        sort_->SORTLINE();
    } else if (name == "DIAGSORT_ZONE") {
        sort_->SORTZONE();
    } else if (name == "DIAGSORT_DESCR") {
        sort_->SORTDESCR();
    } else {
        return;
    }
    (void)sort_->DATA2LV(lv, uv_, true);
    SETSELECTED();
    MODECONTROLS();
}

// With no point in the list there is nothing shown to keep.
void OXDIAGSORTDIALOG::LISTBOXSELECT() {
    // uv_ still names the point whose lines are shown, so its order is saved before SETUV moves on
    // to the new choice.
    if (uv_) SAVEORDER();
    SETUV();
    DISPLAYUV();
}

void OXDIAGSORTDIALOG::SAVEORDER() {
    if (!uv_) return;
    Value::Array order;
    for (const auto& item : get<app::OXLV>(kSortLv).GETITEMS())
        if (const auto line = sortLineOfItem(item)) order.emplace_back(line->_XCOZ);
    uv_->_XUCARGO = Value(std::move(order));
}

// With no point in the list "OK" applies nothing.
void OXDIAGSORTDIALOG::PBOK() {
    // The point on show has not been left through LISTBOXSELECT, so its final order is parked
    // here. A point never shown has no array in _XUCARGO and is passed over below.
    SAVEORDER();
    auto& lb = get<gui::ListBox>(kSortLb);
    for (int i = 1; i <= lb.itemCount(); ++i) {
        const OXDIAGUVPTR uv = sort_->uvOf(lb.itemValue(i));
        if (!uv || !uv->_XUCARGO.isArray()) continue;
        std::vector<std::string> order;
        for (const Value& v : uv->_XUCARGO.array()) order.push_back(v.textOr());
        (void)uv->REORDERLINES(order);
    }
    ENDDIALOG(0);
}

}  // namespace tamo::boards::schematic
