/*
 * Adds selection, measuring and styling helpers to the gui controls. GETTEXTWIDTH is the base of
 * the list box measuring: lbWidestText takes the maximum over the items and LBHSENABLE sets it as
 * scroll extent. The multi-line edit is sized by trial, filling it with sample text and changing
 * its width until shownLines reports the wrap point. The image list wrapper shares its list with
 * whoever else holds the pointer.
 */
#include "app/ui/controlhelpers.h"

#include "platform/gui/application.h"
#include "platform/gui/dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace tamo::app {

// ---------------------------------------------------------------- MULTILB

std::vector<int> MULTILB::MULTIGETSELECTED() const { return GETMULTISELECTED(*this); }

// No selection and several selected items both give an empty result, so a caller cannot tell the
// two apart here.
std::optional<std::string> MULTILB::MULTIVALUE() const {
    auto sel = selectedItems();
    if (sel.size() != 1) return std::nullopt;
    return itemValue(sel.front());
}

// The selection is cleared before the range check, so a number such as 0 or one past the last item
// leaves nothing selected.
void MULTILB::MULTICURRENTITEMNO(int no) {
    deselectAll();
    if (no < 1 || no > itemCount()) return;
    selectItem(no, true);
    setCaret(no);
}

// Unlike an out-of-range number, a text that no item has leaves the present selection untouched.
void MULTILB::MULTICURRENTITEM(const std::string& text) {
    for (int no = 1; no <= itemCount(); ++no) {
        if (itemText(no) == text) {
            MULTICURRENTITEMNO(no);
            return;
        }
    }
}

void MULTILB::MULTICURSOR(int no) { setCaret(no); }

// ---------------------------------------------------------------- list box functions

std::vector<int> GETMULTISELECTED(const gui::ListBox& lb) {
    if (lb.selectedCount() == 0) return {};
    return lb.selectedItems();
}

// Item numbers start at 1, so 0 from findValue means not found and the default position is used
// instead.
bool LBSELECTITEM(gui::ListBox& lb, const std::string& value, int defaultPosition) {
    int no = lb.findValue(value);
    lb.setCurrentItemNo(no ? no : defaultPosition);
    return true;
}

unsigned short lbWidestText(QWidget* window, const gui::ListBox& lb) {
    unsigned short width = 0;
    for (int no = 1; no <= lb.itemCount(); ++no)
        width = std::max<unsigned short>(width, static_cast<unsigned short>(GETTEXTWIDTH(window, lb.itemText(no))));
    return width;
}

// Without a window the list box's own font is measured.
bool LBHSENABLE(QWidget* window, gui::ListBox& lb) {
    lb.setHorizontalExtent(lbWidestText(window ? window : lb.widget(), lb));
    return true;
}

int GETTEXTWIDTH(QWidget* window, const std::string& text) {
    // Measured with the terminating null, as the extent call sees it.
    QString s = QString::fromStdString(text);
    s.append(QChar(0));
    QFont f = window ? window->font() : QApplication::font();
    return QFontMetrics(f).horizontalAdvance(s);
}

namespace {

// Lines the edit shows at its current width. A hidden edit gets its resize
// only when shown, so its lines are laid out here the way the edit lays them out.
int shownLines(gui::Edit& edit) {
    // Any other widget counts as a single line.
    auto* te = qobject_cast<QPlainTextEdit*>(edit.widget());
    if (!te) return 1;
    if (te->isVisible()) return edit.lineCount();
    const qreal margin = te->document()->documentMargin();
    // Only a scroll bar that is always on takes width away here; one shown as needed is not
    // deducted.
    const int scroll = te->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
                           ? te->verticalScrollBar()->sizeHint().width()
                           : 0;
    // Frame and document margin count on both sides: a 200 pixel edit with frame 1, margin 4 and
    // no scroll bar leaves 200 - 2 - 0 - 8 = 190 for text.
    const qreal width = te->width() - 2 * te->frameWidth() - scroll - 2 * margin;
    QTextOption opt = te->document()->defaultTextOption();
    opt.setWrapMode(te->wordWrapMode());
    int lines = 0;
    for (QTextBlock b = te->document()->begin(); b.isValid(); b = b.next()) {
        QTextLayout layout(b.text(), te->font());
        layout.setTextOption(opt);
        layout.beginLayout();
        int n = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++n;
        }
        layout.endLayout();
        // An empty paragraph still occupies one line in the edit.
        lines += std::max(n, 1);
    }
    return lines;
}

}  // namespace

// Finds the narrowest width at which the sample text stays on one line; the height is kept. The
// edit's own text is replaced during the measuring and must be put back afterwards.
bool SETMULTILINEEDITRIGHTMARGIN(gui::Edit& edit, int chars) {
    // Narrowing needs a text that can wrap; below one character we size for one.
    chars = std::max(chars, 1);
    const std::string saved = edit.text();
    QWidget* w = edit.widget();
    const int avg = QFontMetrics(w->font()).averageCharWidth();
    edit.setText(std::string(static_cast<size_t>(chars), 'A'));
    gui::Rect r = edit.geometry();
    // Only a first estimate: 20 characters at an average of 7 pixels start at 140. The loops below
    // correct it pixel by pixel, since the sample letter need not have the average width.
    r.w = chars * avg;
    edit.setGeometry(r);
    if (shownLines(edit) > 1) {
        while (shownLines(edit) > 1) {
            ++r.w;
            edit.setGeometry(r);
        }
    } else {
        // Shrinks until the text wraps, then goes back one pixel. The lower bound ends the loop
        // for a text that never wraps, such as a single character.
        while (r.w > 1 && shownLines(edit) == 1) {
            --r.w;
            edit.setGeometry(r);
        }
        ++r.w;
        edit.setGeometry(r);
    }
    shownLines(edit);
    edit.setText(saved);
    return true;
}

bool isLargeScreenWidth(int width) { return width > 1000; }

bool OYLARGESCREEN() { return isLargeScreenWidth(gui::screenWidth()); }

// ---------------------------------------------------------------- buttons

void applyProgramButtonStyle(gui::Button& b) {
    // A button whose widget is not a QPushButton is left as it is.
    if (auto* pb = qobject_cast<QPushButton*>(b.widget())) {
        pb->setFlat(true);
        pb->setStyleSheet(QStringLiteral("text-align: left;"));
    }
}

OXSTDBUTTON::OXSTDBUTTON(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget)
    : gui::Button(owner, res, widget) {
    applyProgramButtonStyle(*this);
}

// ---------------------------------------------------------------- OXIMAGELIST

OXIMAGELIST::OXIMAGELIST(int initialCount, int width, int height, const QPixmap* first)
    : list_(std::make_shared<gui::ImageList>(width, height)) {
    (void)initialCount;  // the list grows as needed
    if (first) list_->add(*first);
}

// A null list is replaced by an empty one of 16 x 16, since list() dereferences the pointer
// unchecked. Otherwise the list is shared, and images added here also appear for its other
// holders.
OXIMAGELIST::OXIMAGELIST(std::shared_ptr<gui::ImageList> existing, const QPixmap* first) : list_(std::move(existing)) {
    if (!list_) list_ = std::make_shared<gui::ImageList>(16, 16);
    if (first) list_->add(*first);
}

int OXIMAGELIST::ADDBMP(const std::string& file) { return list_->addFile(file); }

// Only the last file decides the result: if it is refused the result is 0, although earlier files
// may have been added.
int OXIMAGELIST::ADDBMPS(const std::vector<std::string>& files) {
    int last = 0;
    for (auto& f : files) last = ADDBMP(f);
    return last;
}

}  // namespace tamo::app
