#include "app/ui/oytreeview.h"

#include <QPoint>
#include <QString>
#include <QTreeWidget>

#include <functional>

#include "platform/gui/dialog.h"

namespace tamo::app {

OYTREEVIEW::OYTREEVIEW(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget)
    : gui::TreeView(owner, res, widget) {
    // The control's pseudo-items stand first in the table.
    handles_ = {{"ROOT", TVI_ROOT}, {"FIRST", TVI_FIRST}, {"LAST", TVI_LAST}, {"SORT", TVI_SORT}};
}

bool OYTREEVIEW::addItem(const std::string& parent, const gui::TreeViewItem& item, const std::string& after) {
    if (!gui::TreeView::addItem(parent, item, after)) return false;
    handles_.emplace_back(item.name, nextHandle_++);
    return true;
}

TreeItemHandle OYTREEVIEW::__GETHANDLEFROMSYMBOL(const std::string& symbol) const {
    for (auto& [sym, h] : handles_)
        if (sym == symbol) return h;
    return kNullHandle;
}

TreeItemHandle OYTREEVIEW::__GETHANDLEFROMSYMBOL(const gui::TreeViewItem& item) const {
    return __GETHANDLEFROMSYMBOL(item.name);
}

std::string OYTREEVIEW::__GETSYMBOLFROMHANDLE(TreeItemHandle handle) const {
    for (auto& [sym, h] : handles_)
        if (h == handle) return sym;
    return {};
}

int OYTREEVIEW::OZSORT(const gui::TreeViewItem& a, const gui::TreeViewItem& b) {
    int c = a.name.compare(b.name);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

OYTREEVIEW& OYTREEVIEW::PUSHVISIBLE() {
    // From the topmost item in the window on, through the end of the tree.
    std::vector<std::string> all = visibleItems();
    size_t top = 0;
    if (auto* tw = qobject_cast<QTreeWidget*>(widget())) {
        if (QTreeWidgetItem* first = tw->itemAt(QPoint(1, 1))) {
            size_t idx = 0;
            bool found = false;
            std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* p) {
                for (int i = 0; i < p->childCount() && !found; ++i) {
                    QTreeWidgetItem* c = p->child(i);
                    if (c->isHidden()) continue;
                    if (c == first) {
                        found = true;
                        return;
                    }
                    ++idx;
                    if (c->isExpanded()) walk(c);
                }
            };
            walk(tw->invisibleRootItem());
            if (found && idx < all.size()) top = idx;
        }
    }
    visible_.assign(all.begin() + static_cast<std::ptrdiff_t>(top), all.end());
    return *this;
}

OYTREEVIEW& OYTREEVIEW::POPVISIBLE() {
    // Symbols that vanished in a refill are simply not found.
    for (auto& sym : visible_) ensureVisible(sym);
    return *this;
}

bool OYTREEVIEW::SORTCHILDRENLITERAL(const std::string& parent) { return app::SORTCHILDRENLITERAL(*this, parent); }

bool SORTCHILDRENLITERAL(gui::TreeView& tv, const std::string& parent) {
    if (!parent.empty() && !tv.hasItem(parent)) return false;
    return tv.sortChildrenByText(parent);
}

void ENUMTV(const gui::TreeView& tv, const std::string& start, bool withFollowingSiblings,
            std::vector<gui::TreeViewItem>& items) {
    items.clear();
    auto append = [&](const std::string& sym) {
        if (auto it = tv.item(sym)) items.push_back(*it);
    };
    std::function<void(const std::string&)> subtree = [&](const std::string& sym) {
        for (const auto& c : tv.children(sym)) {
            append(c);
            subtree(c);
        }
    };
    if (!tv.hasItem(start)) return;
    append(start);
    subtree(start);
    if (withFollowingSiblings) {
        for (std::string s = tv.nextSibling(start); !s.empty(); s = tv.nextSibling(s)) {
            append(s);
            subtree(s);
        }
    }
}

std::string SEEKTV(const gui::TreeView& tv, const std::string& start, const std::string& searchText, bool fourth) {
    QString key = QString::fromStdString(searchText).trimmed().toUpper();
    auto matches = [&](const std::string& sym) { return QString::fromStdString(tv.text(sym)).toUpper().contains(key); };

    struct Entry {
        std::string sym;
        bool childrenTaken;
    };
    std::vector<Entry> stack{{start, false}};
    bool firstPass = true;
    while (!stack.empty()) {
        Entry& top = stack.back();
        if (!fourth && top.sym == start && top.childrenTaken) return {};
        if (!top.childrenTaken) {
            std::string child = tv.firstChild(top.sym);
            if (!child.empty()) {
                if (matches(child)) return child;
                top.childrenTaken = true;
                stack.push_back({child, false});
                firstPass = false;
                continue;
            }
        }
        if (!fourth && firstPass) return {};
        // Next sibling, else one level up: the parent's next sibling.
        std::string candidate = tv.nextSibling(top.sym);
        if (candidate.empty()) {
            std::string parent = tv.parent(top.sym);
            if (!parent.empty()) candidate = tv.nextSibling(parent);
        }
        stack.pop_back();
        if (!candidate.empty()) {
            stack.push_back({candidate, false});
            if (matches(candidate)) return candidate;
        }
        firstPass = false;
    }
    return {};
}

}  // namespace tamo::app
