#include "platform/gui/controls.h"

#include "platform/gui/dialog.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <map>
#include <string>

namespace tamo::gui {

std::string ListViewItem::text(const std::string& column) const {
    auto it = texts.find(column);
    return it == texts.end() ? std::string() : it->second;
}

const std::any* ListViewItem::columnValue(const std::string& column) const {
    auto it = values.find(column);
    return it == values.end() ? nullptr : &it->second;
}

QIcon composeIcon(ImageList* normal, int image, ImageList* state, int stateImage, ImageList* selectedList = nullptr,
                  int selectedImage = 0);

namespace {

// The next revision of any list: a list's revisions are never another's.
std::uint64_t nextListRevision() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

struct LvRow : QTreeWidgetItem {
    LvRow() : QTreeWidgetItem(QTreeWidgetItem::UserType + 1) {}
    ListViewItem data;
};

// A row of a virtual list: its texts and image come from the list's cell
// source when they are drawn or read.
struct LvVirtualRow : LvRow {
    LvVirtualRow(int rowNo, const ListView::CellSource* cells, ImageList* const* small)
        : no(rowNo), source(cells), images(small) {}
    QVariant data(int column, int role) const override {
        if (source && *source && (role == Qt::DisplayRole || (role == Qt::DecorationRole && column == 0))) {
            const ListView::VirtualCell cell = (*source)(no, column + 1);
            if (role == Qt::DisplayRole) return QString::fromStdString(cell.text);
            return composeIcon(*images, cell.image, nullptr, 0, nullptr, 0);
        }
        return QTreeWidgetItem::data(column, role);
    }
    int no;
    const ListView::CellSource* source;
    ImageList* const* images;
};

// Text form of a column value, shown when the column has no text.
std::string valueText(const std::any& v) {
    if (auto p = std::any_cast<std::string>(&v)) return *p;
    if (auto p = std::any_cast<const char*>(&v)) return *p;
    if (auto p = std::any_cast<int>(&v)) return std::to_string(*p);
    if (auto p = std::any_cast<long>(&v)) return std::to_string(*p);
    if (auto p = std::any_cast<long long>(&v)) return std::to_string(*p);
    if (auto p = std::any_cast<double>(&v)) {
        // std::to_string's six decimals, with a point whatever the locale.
        char buf[400];
        const auto made = std::to_chars(buf, buf + sizeof buf, *p, std::chars_format::fixed, 6);
        std::string s(buf, made.ec == std::errc() ? made.ptr : buf);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    return {};
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

}  // namespace

// An image next to the state image, as the list and tree controls show them.
QIcon composeIcon(ImageList* normal, int image, ImageList* state, int stateImage, ImageList* selectedList,
                  int selectedImage) {
    // Entries that show the same pictures share one icon: composed anew for
    // each, every entry held pixels of its own (a tree of 64k rooms with
    // their marks took 0.6 GB). A picture's cache key names its pixels, so
    // a list let go and another made in its place never meet an icon of the
    // old one; the cache is emptied when it has grown.
    const auto keyOf = [](const ImageList* list, int no) {
        return list && no ? list->image(no).cacheKey() : qint64(0);
    };
    const bool withSelected = selectedList && selectedImage;
    const std::array<qint64, 3> key{keyOf(normal, image), keyOf(state, stateImage),
                                    withSelected ? keyOf(normal, selectedImage) : qint64(-1)};
    // Never destroyed: pictures must not go after the application at exit.
    static auto& composed = *new std::map<std::array<qint64, 3>, QIcon>;
    if (const auto hit = composed.find(key); hit != composed.end()) return hit->second;
    if (composed.size() >= 1024) composed.clear();
    auto build = [&](int img) -> QPixmap {
        QPixmap a = normal && img ? normal->image(img) : QPixmap();
        QPixmap s = state && stateImage ? state->image(stateImage) : QPixmap();
        if (s.isNull()) return a;
        if (a.isNull()) return s;
        QPixmap both(s.width() + a.width(), std::max(s.height(), a.height()));
        both.fill(Qt::transparent);
        QPainter p(&both);
        p.drawPixmap(0, 0, s);
        p.drawPixmap(s.width(), 0, a);
        return both;
    };
    QIcon icon;
    QPixmap n = build(image);
    if (!n.isNull()) icon.addPixmap(n, QIcon::Normal);
    if (withSelected) {
        QPixmap sel = build(selectedImage);
        if (!sel.isNull()) icon.addPixmap(sel, QIcon::Selected);
    }
    composed.emplace(key, icon);
    return icon;
}

struct ListView::Impl {
    QTreeWidget* tw = nullptr;
    std::uint64_t revision = nextListRevision();
    std::vector<ListViewColumn> cols;
    ImageList* small = nullptr;
    ImageList* state = nullptr;
    int quiet = 0;
    bool single = false;
    bool checks = false;
    ListView::CellSource cells;
    int kept = -1;  // the column kept in view, 0-based

    LvRow* row(int no) const {
        if (no < 1 || no > tw->topLevelItemCount()) return nullptr;
        return static_cast<LvRow*>(tw->topLevelItem(no - 1));
    }
    // `row` is the row's place in the list where the caller knows it.
    void apply(LvRow* r, int row = -1) {
        // Our own changes are no user toggles of a box.
        ++quiet;
        // Each cell set below would tell the view of itself, and the model
        // finds an item's row for that by walking the list from the top: a
        // list rewritten row by row cost rows² steps. The row's changes go
        // out as one notice instead.
        QAbstractItemModel* model = r->treeWidget() ? tw->model() : nullptr;
        const bool wasBlocked = model && model->blockSignals(true);
        for (size_t i = 0; i < cols.size(); ++i) {
            std::string t = r->data.text(cols[i].name);
            if (t.empty()) {
                if (auto* v = r->data.columnValue(cols[i].name)) t = trim(valueText(*v));
            }
            r->setText(static_cast<int>(i), QString::fromStdString(t));
            Qt::Alignment align = cols[i].alignment == 1   ? Qt::AlignRight
                                  : cols[i].alignment == 2 ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
            r->setTextAlignment(static_cast<int>(i), align | Qt::AlignVCenter);
            if (r->data.disabled)
                r->setForeground(static_cast<int>(i), QBrush(Qt::gray));
            else
                r->setData(static_cast<int>(i), Qt::ForegroundRole, QVariant());
        }
        if (checks) {
            r->setFlags(r->flags() | Qt::ItemIsUserCheckable);
            r->setCheckState(0, r->data.stateImage == 2 ? Qt::Checked : Qt::Unchecked);
            r->setIcon(0, composeIcon(small, r->data.image, nullptr, 0));
        } else {
            r->setIcon(0, composeIcon(small, r->data.image, state, r->data.stateImage));
        }
        if (model) {
            model->blockSignals(wasBlocked);
            if (!wasBlocked) {
                if (row < 0) row = tw->indexOfTopLevelItem(r);
                const int last = std::max(0, static_cast<int>(cols.size()) - 1);
                if (row >= 0) Q_EMIT model->dataChanged(model->index(row, 0), model->index(row, last));
            }
        }
        --quiet;
    }
    // A column is shown at the width asked for, but never narrower than its
    // caption: widths are counted in characters of the program's font, and
    // a header would cut a caption the column is as wide as. A column asked
    // for with no width stays hidden.
    // Nor narrower than the texts its first rows show: a value cut to
    // "Verbrauc..." is a value the user cannot read (the first rows stand for
    // the rest; a long list is not measured row by row).
    static constexpr int kMeasuredRows = 200;
    int cellWidth(int i, int row) const {
        return tw->sizeHintForIndex(tw->model()->index(row, i)).width() +
               (i == 0 && tw->rootIsDecorated() ? tw->indentation() : 0);
    }
    void showWidth(int i) {
        const ListViewColumn& c = cols[static_cast<size_t>(i)];
        int px = c.width;
        if (px > 0 && !c.caption.empty()) px = std::max(px, tw->header()->sectionSizeHint(i));
        if (px > 0)
            for (int r = 0; r < std::min(tw->topLevelItemCount(), kMeasuredRows); ++r)
                if (!tw->topLevelItem(r)->text(i).isEmpty()) px = std::max(px, cellWidth(i, r));
        tw->setColumnWidth(i, px);
        keepInView();
    }
    // The kept column's right edge inside the visible width: the columns
    // before it give back the room they were asked for beyond their heading
    // and their texts, the widest first; none is cut for it. The list is
    // laid out from its resource before it shows, so its own width counts,
    // less the frame and a vertical scroll bar.
    void keepInView() {
        if (kept < 0 || kept >= static_cast<int>(cols.size())) return;
        QHeaderView* h = tw->header();
        const int room = tw->width() - 2 * tw->frameWidth() -
                         tw->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tw);
        int right = 0;
        for (int i = 0; i <= kept; ++i)
            if (!h->isSectionHidden(i)) right += h->sectionSize(i);
        int over = right - room;
        if (over <= 0) return;
        std::vector<int> spare(static_cast<size_t>(kept), 0);
        for (int i = 0; i < kept; ++i) {
            if (h->isSectionHidden(i) || cols[static_cast<size_t>(i)].width <= 0) continue;
            int need = cols[static_cast<size_t>(i)].caption.empty() ? 0 : h->sectionSizeHint(i);
            for (int r = 0; r < std::min(tw->topLevelItemCount(), kMeasuredRows); ++r)
                if (!tw->topLevelItem(r)->text(i).isEmpty()) need = std::max(need, cellWidth(i, r));
            spare[static_cast<size_t>(i)] = std::max(0, h->sectionSize(i) - need);
        }
        while (over > 0) {
            const auto widest = std::max_element(spare.begin(), spare.end());
            if (widest == spare.end() || *widest == 0) return;
            const int i = static_cast<int>(widest - spare.begin());
            const int give = std::min(over, *widest);
            tw->setColumnWidth(i, h->sectionSize(i) - give);
            *widest -= give;
            over -= give;
        }
    }
    // A row just shown widens the columns its texts do not fit. The caller
    // names the row's place: the list would look for it from the top.
    void fitRow(QTreeWidgetItem* r, int row) {
        if (row < 0 || row >= kMeasuredRows) return;
        for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
            if (cols[static_cast<size_t>(i)].width <= 0 || r->text(i).isEmpty()) continue;
            const int need = cellWidth(i, row);
            if (tw->header()->sectionSize(i) < need) tw->setColumnWidth(i, need);
        }
        keepInView();
    }
    void applyStates(LvRow* r) {
        if (r->data.selected) {
            if (single) tw->clearSelection();
            r->setSelected(true);
        } else if (r->isSelected()) {
            r->setSelected(false);
        }
        if (r->data.focused) tw->setCurrentItem(r, 0, QItemSelectionModel::NoUpdate);
    }
    struct Q {
        Impl* d;
        explicit Q(Impl* i) : d(i) { ++d->quiet; }
        ~Q() { --d->quiet; }
    };
};

ListView::ListView(ControlOwner* owner, const ControlResource& res, QWidget* widget)
    : Control(owner, res, widget), d(std::make_unique<Impl>()) {
    d->tw = static_cast<QTreeWidget*>(widget);
    d->single = res.has("SINGLESEL");
    auto* tw = d->tw;
    QObject::connect(tw, &QTreeWidget::itemSelectionChanged, context(), [this] {
        if (!d->quiet) notify(Event::SelectionChanged);
    });
    QObject::connect(tw, &QTreeWidget::itemDoubleClicked, context(), [this] { notify(Event::DoubleClicked); });
    d->checks = res.has("CHECKBOXES");
    if (res.has("GRIDLINES")) setGridLines(true);
    // A box the user toggled: its state image follows.
    QObject::connect(tw, &QTreeWidget::itemChanged, context(), [this](QTreeWidgetItem* it, int col) {
        if (d->quiet || !d->checks || col != 0 || it->type() != QTreeWidgetItem::UserType + 1) return;
        auto* r = static_cast<LvRow*>(it);
        const int want = it->checkState(0) == Qt::Checked ? 2 : 1;
        if (r->data.stateImage == want) return;
        r->data.stateImage = want;
        notify(Event::Clicked);
    });
    QObject::connect(tw->header(), &QHeaderView::sectionClicked, context(), [this](int i) {
        eventColumn_ = i + 1;
        notify(Event::ColumnClicked);
    });
}

ListView::~ListView() = default;

void ListView::addColumn(const ListViewColumn& col) {
    d->cols.push_back(col);
    int n = static_cast<int>(d->cols.size());
    d->tw->setColumnCount(n);
    auto* h = d->tw->headerItem();
    h->setText(n - 1, QString::fromStdString(col.caption));
    Qt::Alignment align = col.alignment == 1 ? Qt::AlignRight : col.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    h->setTextAlignment(n - 1, align | Qt::AlignVCenter);
    d->showWidth(n - 1);
    for (int i = 0; i < d->tw->topLevelItemCount(); ++i) d->apply(static_cast<LvRow*>(d->tw->topLevelItem(i)), i);
}

bool ListView::keepInView(const std::string& name) {
    const int no = columnNo(name);
    if (!no) return false;
    d->kept = no - 1;
    d->keepInView();
    return true;
}

int ListView::keptColumn() const { return d->kept + 1; }

int ListView::columnCount() const { return static_cast<int>(d->cols.size()); }

const ListViewColumn& ListView::column(int no) const {
    static const ListViewColumn none;
    return no >= 1 && no <= columnCount() ? d->cols[no - 1] : none;
}

int ListView::columnNo(const std::string& name) const {
    for (size_t i = 0; i < d->cols.size(); ++i)
        if (d->cols[i].name == name) return static_cast<int>(i) + 1;
    return 0;
}

bool ListView::setColumnCaption(const std::string& name, const std::string& caption) {
    int no = columnNo(name);
    if (!no) return false;
    d->cols[no - 1].caption = caption;
    d->tw->headerItem()->setText(no - 1, QString::fromStdString(caption));
    d->showWidth(no - 1);
    return true;
}

bool ListView::setColumnWidth(const std::string& name, int px) {
    int no = columnNo(name);
    if (!no) return false;
    d->cols[no - 1].width = px;
    d->showWidth(no - 1);
    return true;
}

bool ListView::removeColumn(const std::string& name) {
    int no = columnNo(name);
    if (!no) return false;
    d->cols.erase(d->cols.begin() + (no - 1));
    // Rebuild header and rows: QTreeWidget cannot drop a middle column.
    d->tw->setColumnCount(std::max(1, columnCount()));
    auto* h = d->tw->headerItem();
    for (int i = 0; i < columnCount(); ++i) {
        h->setText(i, QString::fromStdString(d->cols[i].caption));
        d->showWidth(i);
    }
    for (int i = 0; i < d->tw->topLevelItemCount(); ++i) d->apply(static_cast<LvRow*>(d->tw->topLevelItem(i)), i);
    return true;
}

int ListView::itemCount() const { return d->tw->topLevelItemCount(); }

int ListView::addItem(const ListViewItem& item) { return insertItem(item, 0); }

int ListView::insertItem(const ListViewItem& item, int beforeNo) {
    Impl::Q q(d.get());
    auto* r = new LvRow;
    r->data = item;
    d->apply(r);
    int at = beforeNo >= 1 && beforeNo <= itemCount() ? beforeNo - 1 : itemCount();
    d->tw->insertTopLevelItem(at, r);
    d->fitRow(r, at);
    d->revision = nextListRevision();
    d->applyStates(r);
    r->data.selected = r->data.focused = false;
    return at + 1;
}

std::optional<ListViewItem> ListView::item(int no) const {
    auto* r = d->row(no);
    if (!r) return std::nullopt;
    ListViewItem it = r->data;
    it.selected = r->isSelected();
    it.focused = d->tw->currentItem() == r;
    return it;
}

const ListViewItem* ListView::itemRef(int no) const {
    auto* r = d->row(no);
    return r ? &r->data : nullptr;
}

bool ListView::setItem(int no, const ListViewItem& item) {
    auto* r = d->row(no);
    if (!r) return false;
    Impl::Q q(d.get());
    r->data = item;
    d->revision = nextListRevision();
    d->apply(r, no - 1);
    d->fitRow(r, no - 1);
    d->applyStates(r);
    if (!item.focused && d->tw->currentItem() == r) d->tw->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    r->data.selected = r->data.focused = false;
    return true;
}

std::string ListView::text(int no, const std::string& column) const {
    auto* r = d->row(no);
    int c = columnNo(column);
    return r && c ? r->text(c - 1).toStdString() : std::string();
}

bool ListView::setText(int no, const std::string& column, const std::string& text) {
    auto* r = d->row(no);
    int c = columnNo(column);
    if (!r || !c) return false;
    r->data.texts[column] = text;
    d->revision = nextListRevision();
    d->apply(r, no - 1);
    d->fitRow(r, no - 1);
    return true;
}

bool ListView::deleteItem(int no) {
    auto* r = d->row(no);
    if (!r) return false;
    Impl::Q q(d.get());
    delete r;
    d->revision = nextListRevision();
    return true;
}

void ListView::deleteAll() {
    Impl::Q q(d.get());
    d->tw->clear();
    d->revision = nextListRevision();
}

std::uint64_t ListView::revision() const { return d->revision; }

std::vector<int> ListView::selectedItems() const {
    std::vector<int> out;
    for (int i = 0; i < itemCount(); ++i)
        if (d->tw->topLevelItem(i)->isSelected()) out.push_back(i + 1);
    return out;
}

int ListView::nextSelected(int afterNo) const {
    for (int i = std::max(0, afterNo); i < itemCount(); ++i)
        if (d->tw->topLevelItem(i)->isSelected()) return i + 1;
    return 0;
}

bool ListView::isSelected(int no) const {
    auto* r = d->row(no);
    return r && r->isSelected();
}

bool ListView::selectItem(int no, bool on) {
    auto* r = d->row(no);
    if (!r) return false;
    Impl::Q q(d.get());
    if (on && d->single) d->tw->clearSelection();
    r->setSelected(on);
    if (on) d->tw->setCurrentItem(r, 0, QItemSelectionModel::NoUpdate);
    return true;
}

int ListView::focusedItem() const {
    auto* c = d->tw->currentItem();
    return c ? d->tw->indexOfTopLevelItem(c) + 1 : 0;
}

bool ListView::setFocusedItem(int no) {
    Impl::Q q(d.get());
    if (no == 0) {
        d->tw->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
        return true;
    }
    auto* r = d->row(no);
    if (!r) return false;
    d->tw->setCurrentItem(r, 0, QItemSelectionModel::NoUpdate);
    return true;
}

int ListView::currentItemNo() const { return nextSelected(0); }

void ListView::setCurrentItemNo(int no) {
    deselectAll();
    selectItem(no, true);
    ensureVisible(no);
}

void ListView::deselectAll() {
    Impl::Q q(d.get());
    d->tw->clearSelection();
}

bool ListView::ensureVisible(int no) {
    auto* r = d->row(no);
    if (!r) return false;
    d->tw->scrollToItem(r);
    return true;
}

void ListView::setSingleSelection(bool on) {
    d->single = on;
    d->tw->setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

void ListView::sort(const std::function<int(const ListViewItem&, const ListViewItem&)>& cmp) {
    Impl::Q q(d.get());
    auto* tw = d->tw;
    QTreeWidgetItem* current = tw->currentItem();
    std::vector<LvRow*> rows;
    rows.reserve(itemCount());
    std::vector<char> selected;
    for (int i = 0; i < itemCount(); ++i) {
        auto* r = static_cast<LvRow*>(tw->topLevelItem(i));
        r->data.selected = r->isSelected();
        rows.push_back(r);
    }
    const QList<QTreeWidgetItem*> taken = tw->invisibleRootItem()->takeChildren();
    (void)taken;
    std::stable_sort(rows.begin(), rows.end(), [&](LvRow* a, LvRow* b) { return cmp(a->data, b->data) < 0; });
    QList<QTreeWidgetItem*> list;
    list.reserve(static_cast<int>(rows.size()));
    for (auto* r : rows) list.push_back(r);
    tw->addTopLevelItems(list);
    d->revision = nextListRevision();
    for (auto* r : rows) {
        if (r->data.selected) r->setSelected(true);
        r->data.selected = false;
    }
    if (current) tw->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

void ListView::setSmallImageList(ImageList* list) {
    d->small = list;
    if (list) d->tw->setIconSize(QSize(list->width() + (d->state ? d->state->width() : 0), list->height()));
    for (int i = 0; i < itemCount(); ++i) d->apply(static_cast<LvRow*>(d->tw->topLevelItem(i)), i);
}

void ListView::setStateImageList(ImageList* list) {
    d->state = list;
    int w = (list ? list->width() : 0) + (d->small ? d->small->width() : 0);
    int h = std::max(list ? list->height() : 0, d->small ? d->small->height() : 0);
    if (w) d->tw->setIconSize(QSize(w, h));
    for (int i = 0; i < itemCount(); ++i) d->apply(static_cast<LvRow*>(d->tw->topLevelItem(i)), i);
}

void ListView::setCheckBoxes(bool on) {
    d->checks = on;
    for (int i = 0; i < itemCount(); ++i) {
        auto* r = static_cast<LvRow*>(d->tw->topLevelItem(i));
        if (!on) {
            ++d->quiet;
            r->setData(0, Qt::CheckStateRole, QVariant());
            --d->quiet;
        }
        d->apply(r, i);
    }
}

bool ListView::hasCheckBoxes() const { return d->checks; }

bool ListView::isChecked(int no) const {
    const LvRow* r = d->row(no);
    return r && r->data.stateImage == 2;
}

bool ListView::setCheckedByUser(int no, bool on) {
    LvRow* r = d->row(no);
    if (!r || !d->checks) return false;
    // Through the widget, so the change arrives as the user's would.
    r->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    return true;
}

void ListView::setGridLines(bool on) {
    // Styling the items drops the palette's selection colours, so the
    // selected row names its colours itself (else its text is not drawn).
    d->tw->setStyleSheet(
        on ? QStringLiteral(
                 "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
                 "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }")
           : QString());
}

void ListView::setCellSource(CellSource cells) { d->cells = std::move(cells); }

void ListView::setVirtualRowCount(int rows) {
    Impl::Q q(d.get());
    d->tw->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(std::max(rows, 0));
    for (int no = 1; no <= rows; ++no) {
        auto* r = new LvVirtualRow(no, &d->cells, &d->small);
        for (size_t i = 0; i < d->cols.size(); ++i) {
            const int a = d->cols[i].alignment;
            r->setTextAlignment(static_cast<int>(i), (a == 1   ? Qt::AlignRight
                                                      : a == 2 ? Qt::AlignHCenter
                                                               : Qt::AlignLeft) |
                                                         Qt::AlignVCenter);
        }
        items.append(r);
    }
    d->tw->addTopLevelItems(items);
    for (int i = 0; i < static_cast<int>(d->cols.size()); ++i) d->showWidth(i);
    d->revision = nextListRevision();
}

void ListView::refreshVirtualRows() { d->tw->viewport()->update(); }

}  // namespace tamo::gui
