/*
 * Keeps a tree of named items in a QTreeWidget and turns the widget's signals into the control's
 * events. Items are addressed by name: a map leads from each name to its node, and the node holds
 * the item's data, from which text, icon and font are drawn. Adding, deleting and sorting must
 * keep map and widget in step. Changes that the owner should not hear of run under a shared quiet
 * counter that the expansion and selection handlers check.
 */
#include "platform/gui/controls.h"

#include "platform/gui/dialog.h"

#include <QTreeWidget>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tamo::gui {

QIcon composeIcon(ImageList* normal, int image, ImageList* state, int stateImage, ImageList* selectedList,
                  int selectedImage);

namespace {
// The type number marks nodes that carry data; it is checked before a cast wherever the item may
// be null or the invisible root.
struct TvNode : QTreeWidgetItem {
    TvNode() : QTreeWidgetItem(QTreeWidgetItem::UserType + 2) {}
    TreeViewItem data;
};
}  // namespace

struct TreeView::Impl {
    QTreeWidget* tw = nullptr;
    // Each key equals the data.name of its node. The widget owns the nodes, so an entry has to go
    // before its node is deleted.
    std::unordered_map<std::string, TvNode*> byName;
    // Both lists are bare pointers read again at every apply, so a list must outlive its use here.
    ImageList* images = nullptr;
    ImageList* state = nullptr;
    int quiet = 0;

    TvNode* node(const std::string& name) const {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    }
    // An empty name means the top level, an unknown one gives null. The two cannot clash, as
    // addItem refuses empty names.
    QTreeWidgetItem* container(const std::string& name) const {
        if (name.empty()) return tw->invisibleRootItem();
        return node(name);
    }
    void apply(TvNode* n) {
        n->setText(0, QString::fromStdString(n->data.text));
        // A selected image of 0 counts as none, and the normal image is then shown for the
        // selected state too.
        n->setIcon(0, composeIcon(images, n->data.image, state, n->data.stateImage, images,
                                  n->data.selectedImage ? n->data.selectedImage : n->data.image));
        QFont f = n->font(0);
        if (f.bold() != n->data.bold) {
            f.setBold(n->data.bold);
            n->setFont(0, f);
        }
        // With hasChildren set the expander shows even on a childless node, so the user can open
        // it and the owner can fill it on Expanding. Otherwise it shows only once there are
        // children.
        n->setChildIndicatorPolicy(n->data.hasChildren ? QTreeWidgetItem::ShowIndicator
                                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
    // Drops the names of the whole subtree, children first. It reads the names from the nodes and
    // so has to run before they are deleted.
    void forget(QTreeWidgetItem* it) {
        for (int i = 0; i < it->childCount(); ++i) forget(it->child(i));
        if (it->type() == QTreeWidgetItem::UserType + 2) byName.erase(static_cast<TvNode*>(it)->data.name);
    }
    void collectExpanded(QTreeWidgetItem* it, std::unordered_set<QTreeWidgetItem*>& out) {
        for (int i = 0; i < it->childCount(); ++i) {
            auto* c = it->child(i);
            if (c->isExpanded()) out.insert(c);
            collectExpanded(c, out);
        }
    }
    // Silences the owner for a scope. It counts instead of setting a flag, so with two nested
    // scopes the inner end goes from 2 to 1 and the tree stays quiet.
    struct Q {
        Impl* d;
        explicit Q(Impl* i) : d(i) { ++d->quiet; }
        ~Q() { --d->quiet; }
    };
};

TreeView::TreeView(ControlOwner* owner, const ControlResource& res, QWidget* widget)
    : Control(owner, res, widget), d(std::make_unique<Impl>()) {
    // The cast is unchecked: the widget handed in must be a QTreeWidget.
    d->tw = static_cast<QTreeWidget*>(widget);
    auto* tw = d->tw;
    QObject::connect(tw, &QTreeWidget::itemExpanded, context(), [this](QTreeWidgetItem* it) {
        if (d->quiet || it->type() != QTreeWidgetItem::UserType + 2) return;
        // Set before notify, so that a handler asking for the event's item gets this one.
        eventItem_ = static_cast<TvNode*>(it)->data.name;
        notify(Event::Expanding);
    });
    QObject::connect(tw, &QTreeWidget::itemSelectionChanged, context(), [this] {
        if (d->quiet) return;
        eventItem_ = selectedItem();
        notify(Event::SelectionChanged);
    });
    QObject::connect(tw, &QTreeWidget::itemDoubleClicked, context(), [this](QTreeWidgetItem* it) {
        eventItem_ = it && it->type() == QTreeWidgetItem::UserType + 2 ? static_cast<TvNode*>(it)->data.name
                                                                       : std::string();
        notify(Event::DoubleClicked);
    });
}

TreeView::~TreeView() = default;

bool TreeView::addItem(const std::string& parent, const TreeViewItem& item, const std::string& after) {
    if (item.name.empty() || d->node(item.name)) return false;
    QTreeWidgetItem* p = d->container(parent);
    if (!p) return false;
    int at = p->childCount();
    if (!after.empty()) {
        TvNode* a = d->node(after);
        // Qt reports a null parent for top-level items, not the invisible root, hence the special
        // case. An unknown sibling, or one under another parent, refuses the insertion.
        if (!a || a->parent() != (parent.empty() ? nullptr : p)) return false;
        // Directly behind the sibling: after the first of three children, index 0, the new item
        // goes to 1.
        at = p->indexOfChild(a) + 1;
    }
    Impl::Q q(d.get());
    auto* n = new TvNode;
    n->data = item;
    d->apply(n);
    p->insertChild(at, n);
    d->byName[item.name] = n;
    return true;
}

bool TreeView::hasItem(const std::string& name) const { return d->node(name) != nullptr; }

std::optional<TreeViewItem> TreeView::item(const std::string& name) const {
    auto* n = d->node(name);
    if (!n) return std::nullopt;
    return n->data;
}

// Points into the node itself: later changes to the item show through it, and it dangles once the
// item is deleted.
const TreeViewItem* TreeView::itemRef(const std::string& name) const {
    auto* n = d->node(name);
    return n ? &n->data : nullptr;
}

bool TreeView::setItem(const std::string& name, const TreeViewItem& item) {
    auto* n = d->node(name);
    if (!n) return false;
    n->data = item;
    // The item keeps the name it is filed under, whatever name the new data brings; otherwise
    // forget would erase the wrong entry.
    n->data.name = name;
    d->apply(n);
    return true;
}

std::string TreeView::text(const std::string& name) const {
    auto* n = d->node(name);
    return n ? n->data.text : std::string();
}

bool TreeView::setText(const std::string& name, const std::string& text) {
    auto* n = d->node(name);
    if (!n) return false;
    n->data.text = text;
    n->setText(0, QString::fromStdString(text));
    return true;
}

bool TreeView::deleteItem(const std::string& name) {
    auto* n = d->node(name);
    if (!n) return false;
    // Deleting a selected node can change the selection, which is not reported.
    Impl::Q q(d.get());
    d->forget(n);
    delete n;
    return true;
}

void TreeView::deleteAll() {
    Impl::Q q(d.get());
    d->byName.clear();
    d->tw->clear();
}

// Counts items at every depth, whether shown or under a closed parent.
int TreeView::count() const { return static_cast<int>(d->byName.size()); }

static std::string nameOf(QTreeWidgetItem* it) {
    return it && it->type() == QTreeWidgetItem::UserType + 2 ? static_cast<TvNode*>(it)->data.name : std::string();
}

// Empty for a top-level item as well as for an unknown name.
std::string TreeView::parent(const std::string& name) const {
    auto* n = d->node(name);
    return n ? nameOf(n->parent()) : std::string();
}

std::vector<std::string> TreeView::children(const std::string& name) const {
    std::vector<std::string> out;
    QTreeWidgetItem* p = d->container(name);
    if (!p) return out;
    for (int i = 0; i < p->childCount(); ++i) out.push_back(nameOf(p->child(i)));
    return out;
}

std::string TreeView::firstChild(const std::string& name) const {
    QTreeWidgetItem* p = d->container(name);
    return p && p->childCount() ? nameOf(p->child(0)) : std::string();
}

// Gives top-level items a parent to be indexed in, since Qt's parent() is null for them.
static QTreeWidgetItem* parentOrRoot(QTreeWidget* tw, QTreeWidgetItem* it) {
    return it->parent() ? it->parent() : tw->invisibleRootItem();
}

std::string TreeView::nextSibling(const std::string& name) const {
    auto* n = d->node(name);
    if (!n) return {};
    auto* p = parentOrRoot(d->tw, n);
    int i = p->indexOfChild(n);
    return i + 1 < p->childCount() ? nameOf(p->child(i + 1)) : std::string();
}

std::string TreeView::previousSibling(const std::string& name) const {
    auto* n = d->node(name);
    if (!n) return {};
    auto* p = parentOrRoot(d->tw, n);
    int i = p->indexOfChild(n);
    return i > 0 ? nameOf(p->child(i - 1)) : std::string();
}

bool TreeView::expand(const std::string& name, bool on) {
    auto* n = d->node(name);
    if (!n) return false;
    // Expanding from code tells the owner as the user's click does, so that
    // children filled on demand appear.
    n->setExpanded(on);
    return true;
}

bool TreeView::isExpanded(const std::string& name) const {
    auto* n = d->node(name);
    return n && n->isExpanded();
}

// Selecting from code is not reported to the owner. An empty name clears both the selection and
// the current item.
bool TreeView::selectItem(const std::string& name) {
    Impl::Q q(d.get());
    if (name.empty()) {
        d->tw->clearSelection();
        d->tw->setCurrentItem(nullptr);
        return true;
    }
    auto* n = d->node(name);
    if (!n) return false;
    d->tw->setCurrentItem(n);
    n->setSelected(true);
    return true;
}

std::string TreeView::selectedItem() const {
    auto sel = d->tw->selectedItems();
    return sel.isEmpty() ? std::string() : nameOf(sel.front());
}

bool TreeView::ensureVisible(const std::string& name) {
    auto* n = d->node(name);
    if (!n) return false;
    // Not quiet: the owner hears Expanding for each closed ancestor, from the innermost outwards.
    for (auto* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
    d->tw->scrollToItem(n);
    return true;
}

// Lists items depth first, descending only into expanded ones; the scroll position plays no part.
// With a open over b, and c closed over d, the result is a, b, c.
std::vector<std::string> TreeView::visibleItems() const {
    std::vector<std::string> out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* p) {
        for (int i = 0; i < p->childCount(); ++i) {
            auto* c = p->child(i);
            if (c->isHidden()) continue;
            out.push_back(nameOf(c));
            if (c->isExpanded()) walk(c);
        }
    };
    walk(d->tw->invisibleRootItem());
    return out;
}

bool TreeView::sortChildren(const std::string& parent,
                            const std::function<int(const TreeViewItem&, const TreeViewItem&)>& cmp) {
    QTreeWidgetItem* p = d->container(parent);
    if (!p) return false;
    Impl::Q q(d.get());
    std::unordered_set<QTreeWidgetItem*> expanded;
    // Taking the children out of the widget loses expansion and selection at all depths below, so
    // both are noted first. The pointers stay valid because takeChildren deletes nothing.
    d->collectExpanded(p, expanded);
    std::string selected = selectedItem();
    QList<QTreeWidgetItem*> kids = p->takeChildren();
    // Items that compare equal keep their order.
    std::stable_sort(kids.begin(), kids.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return cmp(static_cast<TvNode*>(a)->data, static_cast<TvNode*>(b)->data) < 0;
    });
    p->addChildren(kids);
    // Only possible once the nodes are back in the widget; the quiet scope keeps this from looking
    // like the user opening them.
    for (auto* it : expanded) it->setExpanded(true);
    if (!selected.empty()) {
        if (auto* n = d->node(selected)) {
            d->tw->setCurrentItem(n);
            n->setSelected(true);
        }
    }
    return true;
}

bool TreeView::sortChildrenByText(const std::string& parent) {
    return sortChildren(parent, [](const TreeViewItem& a, const TreeViewItem& b) {
        int c = QString::fromStdString(a.text).compare(QString::fromStdString(b.text), Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    });
}

void TreeView::setImageList(ImageList* list) {
    d->images = list;
    if (list) d->tw->setIconSize(QSize(list->width() + (d->state ? d->state->width() : 0), list->height()));
    for (auto& [name, n] : d->byName) d->apply(n);
}

void TreeView::setStateImageList(ImageList* list) {
    d->state = list;
    // State and normal image share one icon side by side: widths add up, the larger height counts.
    // A 12x12 state list with 16x16 images gives 28x16. With neither list the size stays as it
    // was.
    int w = (list ? list->width() : 0) + (d->images ? d->images->width() : 0);
    int h = std::max(list ? list->height() : 0, d->images ? d->images->height() : 0);
    if (w) d->tw->setIconSize(QSize(w, h));
    for (auto& [name, n] : d->byName) d->apply(n);
}

}  // namespace tamo::gui
