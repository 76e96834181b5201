// The members of the controls that turn to the dialog owning them (its
// events, its dialog units) or host dialogs as tab pages. They need the whole
// dialog, so they stand above it; the rest of the controls (controls.cpp)
// stand below it.
#include "platform/gui/controls.h"
#include "platform/gui/testhooks.h"
#include "platform/gui/testscript.h"

#include "platform/gui/application.h"
#include "platform/gui/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTextOption>

namespace tamo::gui {

namespace {

// Draws item texts with the list box's tab stops.
class TabDelegate : public QStyledItemDelegate {
public:
    // The stops are pixel positions counted from the left edge of the text; setTabStops converts
    // them from dialog units first.
    TabDelegate(QObject* parent, QList<qreal> stops) : QStyledItemDelegate(parent), stops_(std::move(stops)) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The text is taken out of the option so that the style paints only background, selection
        // and icon; the text is then drawn below with the tab stops, which the style's own drawing
        // would not apply.
        QString text = opt.text;
        opt.text.clear();
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w).adjusted(2, 0, -2, 0);
        QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
        to.setTabArray(stops_);
        to.setWrapMode(QTextOption::NoWrap);
        // The view hands the same painter to one item after another, so pen and font are put back
        // afterwards.
        p->save();
        p->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(opt.font);
        p->drawText(r, text, to);
        p->restore();
    }

private:
    QList<qreal> stops_;
};

// As Quiet in controls.cpp: the control's own changes send no events meanwhile.
struct QuietTabs {
    QObject* o;
    // The flag is a plain bool, not a counter: with two guards on one object, the first to go
    // would end the quiet for both. The methods below therefore hold one each and don't call one
    // another while holding it.
    explicit QuietTabs(QObject* obj) : o(obj) { o->setProperty("tamoQuiet", true); }
    ~QuietTabs() { o->setProperty("tamoQuiet", false); }
};

}  // namespace

// ---------------------------------------------------------------- Control

void Control::notify(Event ev) {
    // Widgets can still emit signals while their dialog is torn down; such events are dropped
    // instead of reaching a half-destroyed owner.
    if (!owner_ || owner_->isDying()) return;
    guarded([&] { owner_->controlEvent(*this, ev); });
}

// ---------------------------------------------------------------- ListBox

void ListBox::setTabStops(const std::vector<int>& dlu) {
    BaseUnits bu = owner() ? owner()->baseUnits() : BaseUnits{};
    QList<qreal> stops;
    for (int d : dlu) stops.push_back(dluToPxX(d, bu));
    auto* l = static_cast<QListWidget*>(widget());
    auto* old = l->itemDelegate();
    l->setItemDelegate(new TabDelegate(l, stops));
    // setItemDelegate takes no ownership, so the previous delegate is disposed of here, but only
    // when the list is its parent. deleteLater keeps it alive until control is back in the event
    // loop.
    if (old && old->parent() == l) old->deleteLater();
}

// ---------------------------------------------------------------- TabControl

TabControl::TabControl(Dialog* owner, const ControlResource& res, QWidget* widget) : Control(owner, res, widget) {
    auto* tw = static_cast<QTabWidget*>(widget);
    QObject::connect(tw, &QTabWidget::currentChanged, context(), [this, tw] {
        // Pages are switched even while the control is quiet; the flag holds back only the event
        // and the picture. notify comes before pageShown so that the handler can fill the page
        // before its picture is taken.
        syncPages();
        if (tw->property("tamoQuiet").toBool()) return;
        notify(Event::SelectionChanged);
        pageShown();
    });
}

void TabControl::pageShown() const {
    // The picture of the window with the page, once its owner filled it.
    Dialog* top = Dialog::fromWindow(widget()->window());
    if (top && top->isOnScreen() && !currentPage().empty()) {
        top->savePicture(currentPage());
        test::recordLayout(*top);
    }
}

// The page is not owned: attached_ keeps a bare pointer, and the dialog's window becomes a sibling
// of the tab widget lying over its display area. The name must already have been added with
// addPage.
bool TabControl::attachPage(const std::string& name, Dialog& page) {
    if (!pageNo(name)) return false;
    QWidget* pw = page.window();
    QWidget* host = widget()->parentWidget();
    // Qt::Widget turns the dialog's top-level window into a plain child. setParent also hides it,
    // and syncPages below shows it again if its tab is the current one.
    if (pw->parentWidget() != host) pw->setParent(host, Qt::Widget);
    // The page keeps its own size, at the top left of the display area.
    const Rect r = displayArea();
    pw->move(r.x, r.y);
    pw->raise();
    attached_[name] = &page;
    // A page that goes before its owner leaves no dangling entry.
    QObject::connect(pw, &QObject::destroyed, context(), [this, name, &page] {
        // Only the address is compared, because the dialog may already be partly destroyed. If
        // another dialog has since been attached under this name, the entry belongs to that one
        // and stays.
        auto it = attached_.find(name);
        if (it != attached_.end() && it->second == &page) attached_.erase(it);
    });
    syncPages();
    return true;
}

Dialog* TabControl::attachedPage(const std::string& name) const {
    auto it = attached_.find(name);
    return it == attached_.end() ? nullptr : it->second;
}

// Brings every attached window in line with the current tab: at most the page of that name is
// visible, and none while the tab control itself is hidden. Anything that changes tabs, names_ or
// attached_ has to end with this call.
void TabControl::syncPages() {
    const std::string cur = currentPage();
    for (auto& [name, page] : attached_) {
        if (page->isDying()) continue;
        const bool shown = name == cur && isVisible();
        page->window()->setVisible(shown);
        if (shown) test::record({"page", page->className(), page->resourceName()});
    }
}

void TabControl::setImageList(ImageList* list) {
    images_ = list;
    // setPageImage writes back to the key being visited, which inserts nothing and so leaves the
    // iteration valid. A null list clears the icons but keeps the numbers for a later list.
    for (const auto& [name, image] : pageImages_) (void)setPageImage(name, image);
}

bool TabControl::setPageImage(const std::string& name, int image) {
    const int no = pageNo(name);
    if (!no) return false;
    // The number is remembered even when no icon can be shown for it. Images count from 1: with a
    // list of 3, both 0 and 4 give an empty icon.
    pageImages_[name] = image;
    QIcon icon;
    if (images_ && image >= 1 && image <= images_->count()) icon = QIcon(images_->image(image));
    static_cast<QTabWidget*>(widget())->setTabIcon(no - 1, icon);
    return true;
}

int TabControl::pageImage(const std::string& name) const {
    auto it = pageImages_.find(name);
    return it == pageImages_.end() ? 0 : it->second;
}

int TabControl::addPage(const std::string& name, const std::string& caption) {
    auto* tw = static_cast<QTabWidget*>(widget());
    QuietTabs q(tw);
    // The tab's own widget is an empty placeholder; what the user sees there is the attached
    // window above it.
    auto* page = new QWidget;
    page->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Adding the first tab makes Qt select it and emit currentChanged at once, before its name is
    // in names_. currentPage() is empty at that moment, and the guard keeps the event from going
    // out.
    tw->addTab(page, QString::fromStdString(caption));
    // A hidden tab widget lays its bar out only when shown: until then the
    // bar keeps the width of the tabs it had and would cut the new caption.
    if (!tw->isVisible()) {
        const QSize hint = tw->tabBar()->sizeHint();
        tw->tabBar()->resize(std::min(hint.width(), tw->width()), hint.height());
    }
    // names_ runs parallel to the Qt tabs: names_[i] belongs to tab index i, and page numbers are
    // i + 1. The returned number is that of the new page.
    names_.push_back(name);
    return static_cast<int>(names_.size());
}

int TabControl::pageCount() const { return static_cast<int>(names_.size()); }

std::string TabControl::pageName(int no) const { return no >= 1 && no <= pageCount() ? names_[no - 1] : std::string(); }

int TabControl::pageNo(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

bool TabControl::selectPage(const std::string& name) {
    int no = pageNo(name);
    if (!no) return false;
    auto* tw = static_cast<QTabWidget*>(widget());
    QuietTabs q(tw);
    const bool change = tw->currentIndex() != no - 1;
    tw->setCurrentIndex(no - 1);
    // Needed even when the index stays the same, as no signal comes then, yet the control may have
    // become visible since the last sync.
    syncPages();
    // The signal handler stops at the quiet flag, so the picture is taken here, and only for a
    // real change.
    if (change) pageShown();
    return true;
}

// Without tabs Qt's index is -1, which becomes page number 0 and thus an empty name.
std::string TabControl::currentPage() const { return pageName(static_cast<QTabWidget*>(widget())->currentIndex() + 1); }

bool TabControl::setPageCaption(const std::string& name, const std::string& caption) {
    int no = pageNo(name);
    if (!no) return false;
    static_cast<QTabWidget*>(widget())->setTabText(no - 1, QString::fromStdString(caption));
    return true;
}

bool TabControl::removePage(const std::string& name) {
    int no = pageNo(name);
    if (!no) return false;
    auto* tw = static_cast<QTabWidget*>(widget());
    QuietTabs q(tw);
    QWidget* page = tw->widget(no - 1);
    // Qt may report a new current tab from inside this call, while names_ still holds the old
    // name. With A, B, C and B removed, index 1 is already C but names_[1] is still B; the
    // syncPages at the end corrects that.
    tw->removeTab(no - 1);
    delete page;
    names_.erase(names_.begin() + (no - 1));
    // Once out of attached_ the window is no longer reached by syncPages, so it must be hidden
    // here. The dialog itself lives on with its owner.
    if (Dialog* p = attachedPage(name)) p->window()->hide();
    attached_.erase(name);
    pageImages_.erase(name);
    syncPages();
    return true;
}

Rect TabControl::displayArea() const {
    auto* tw = static_cast<QTabWidget*>(widget());
    int th = tw->tabBar()->sizeHint().height();
    QRect r = tw->geometry();
    // The result is in the coordinates of the tab widget's parent, which is also the parent
    // attachPage gives the pages. A tab widget at 10,20 sized 300 by 200 with a bar 25 high yields
    // 12,47 sized 296 by 171.
    return {r.x() + 2, r.y() + th + 2, r.width() - 4, r.height() - th - 4};
}

}  // namespace tamo::gui
