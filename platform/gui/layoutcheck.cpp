/*
 * Measures the widgets of a built dialog against the room they have and returns the misfits as
 * findings. checkLayout runs one Checker over the controls for texts and bounds, then compares the
 * controls in pairs, and last appends what untranslatedTexts gathers with a Checker and a list of
 * its own; the findings come out in that order. A Checker holds only references to the dialog and
 * the list, so both must outlive it, and its methods report through add(). Sizes are asked of each
 * widget's style and font, so the results depend on those in force.
 */
#include "platform/gui/layoutcheck.h"

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <string>

namespace tamo::gui {

namespace {

// The text as drawn: "&" marks the mnemonic and is not shown, "&&" shows one.
QString withoutMnemonic(const QString& s) {
    // "&Save && E&xit" becomes "Save & Exit". The second "&" of a pair is stepped over, else it
    // would be taken for a mnemonic mark in turn; a single "&" at the very end is dropped.
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

// Callers put the dimension in front: "width " + needs(62, 51) reads "width needs 62 px, has 51
// px".
std::string needs(int need, int has, const char* what = "px") {
    return "needs " + std::to_string(need) + " " + what + ", has " + std::to_string(has) + " " + what;
}

// The part of a bitmap that shows: neither transparent nor of the colour of
// its top-left pixel (the face colour the button bitmaps are drawn on).
QRect visiblePart(const QImage& img) {
    if (img.isNull()) return {};
    const QRgb face = img.pixel(0, 0);
    // The bounds start inside out, so the first visible pixel sets all four. If none is found,
    // right stays -1 and the result is a null rectangle.
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qAlpha(px) == 0 || px == face) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // Both corners belong to the rectangle: left 3 and right 10 make a width of 8.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// How far two frame lines may lie into each other and still read as one edge.
constexpr int kSharedEdge = 2;

// Pairs of two frames are judged by their lines in overlaps(), and a frame paired with another
// kind of control is passed over there.
bool isFrame(Kind k) { return k == Kind::GroupBox || k == Kind::TabControl; }

// The geometry the control takes in the dialog (a combo box: its closed box).
QRect placeOf(const Control& c) { return c.widget()->geometry(); }

// Where a frame draws its lines: a group box below the middle of its title line.
QRect frameOf(const Control& c) {
    // A frame that is no group box, such as a tab control, counts with its whole geometry.
    auto* g = qobject_cast<QGroupBox*>(c.widget());
    if (!g) return placeOf(c);
    g->ensurePolished();
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.rect = g->rect();
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.lineWidth = 1;
    const QRect frame = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, g);
    // The style answers in the group box's own coordinates. Moving the result by the box's
    // position makes it comparable with placeOf() and with the frames of other controls.
    return frame.translated(g->pos()).intersected(g->geometry());
}

class Checker {
public:
    Checker(const Dialog& d, std::vector<LayoutFinding>& out) : d_(d), out_(out) {}

    void add(LayoutFinding::What what, const std::string& control, const QString& text, std::string detail) {
        out_.push_back({what, d_.resourceName(), control, text.toStdString(), std::move(detail)});
    }

    void label(const Control& c, QLabel* l) {
        // A label showing a picture, or nothing, has no text to measure.
        if (!l->pixmap().isNull() || l->text().isEmpty()) return;
        // QLabel treats "&" as a mnemonic mark only when it has a buddy; without one the character
        // is drawn and must be counted in the width.
        const QString text = l->buddy() ? withoutMnemonic(l->text()) : l->text();
        const QRect area = l->contentsRect();
        // With word wrap the text is broken at the width of the area, so a long text mostly grows
        // in height; the width is then exceeded only by a piece that cannot be broken. Width is
        // tested first, and a label gets at most one finding.
        const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect br = QFontMetrics(l->font()).boundingRect(area, flags, text);
        if (br.width() > area.width())
            add(LayoutFinding::What::Text, c.name(), text, "width " + needs(br.width(), area.width()));
        else if (br.height() > area.height())
            add(LayoutFinding::What::Text, c.name(), text, "height " + needs(br.height(), area.height()));
    }

    void pushButton(const Control& c, QPushButton* b) {
        if (b->property(kBitmapOnlyProperty).toBool()) {
            // A bitmap button shows its bitmap alone, centred inside its
            // border: what counts is the part of the bitmap that is drawn.
            if (b->icon().isNull()) return;
            const QImage img = b->icon().pixmap(b->iconSize()).toImage();
            const QRect area = b->rect().adjusted(1, 1, -1, -1);
            // A bitmap larger than the area gets an origin outside it, which is fine while the
            // visible part fits. In a 22x22 button the area is 20x20 at 1,1, and a 24x24 bitmap
            // lands at -1,-1. If its visible part runs from 4,4 to 19,19, it is drawn from 3,3 to
            // 18,18 and nothing is reported.
            const QRect at = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, img.size(), area);
            const QRect drawn = visiblePart(img).translated(at.topLeft());
            if (!area.contains(drawn))
                add(LayoutFinding::What::Text, c.name(), QString::fromStdString("bitmap " + c.resource().bitmap),
                    "needs " + std::to_string(drawn.width()) + "x" + std::to_string(drawn.height()) + " px, has " +
                        std::to_string(area.width()) + "x" + std::to_string(area.height()) + " px");
            return;
        }
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.rect = b->rect();
        opt.text = b->text();
        if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        // A bitmap drawn beside the text takes its width and a gap.
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        // The style's contents area does not leave out the icon, so its room is added to what the
        // text needs: an icon 16 px wide adds 20.
        buttonText(c, b, opt, QStyle::SE_PushButtonContents, icon);
    }

    // Check boxes and radio buttons differ only in the style element that gives the area for their
    // label. That area already leaves out the indicator, so nothing is added to the text's width.
    void toggle(const Control& c, QAbstractButton* b, QStyle::SubElement contents) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.rect = b->rect();
        opt.text = b->text();
        opt.iconSize = b->iconSize();
        buttonText(c, b, opt, contents);
    }

    // Shared by push buttons and toggles. The option must be filled in for the same widget, as the
    // style works out the contents area from it; besides is the width in pixels that something
    // next to the text takes up.
    void buttonText(const Control& c, QAbstractButton* b, const QStyleOptionButton& opt, QStyle::SubElement contents,
                    int besides = 0) {
        if (b->text().isEmpty()) return;
        const QString text = withoutMnemonic(b->text());
        const QRect area = b->style()->subElementRect(contents, &opt, b);
        const QFontMetrics fm(b->font());
        const int need = fm.horizontalAdvance(text) + besides;
        // The label may start left of the contents (check boxes put the
        // text after their box): what counts is where it ends.
        const int room = std::min(area.right() + 1, b->width()) - std::max(area.left(), 0);
        // The height is compared with the whole button, not with the contents area, and only when
        // the width fits.
        if (need > room)
            add(LayoutFinding::What::Text, c.name(), text, "width " + needs(need, room));
        else if (fm.height() > b->height())
            add(LayoutFinding::What::Text, c.name(), text, "height " + needs(fm.height(), b->height()));
    }

    void groupBox(const Control& c, QGroupBox* g) {
        if (g->title().isEmpty()) return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.rect = g->rect();
        opt.text = g->title();
        // The alignment decides where the style puts the title, and the room is counted from
        // there. frameOf() asks for the frame alone and does without it.
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.lineWidth = 1;
        const QRect lab = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QString text = withoutMnemonic(g->title());
        const int need = QFontMetrics(g->font()).horizontalAdvance(text);
        // Only the left edge of the label's rectangle is used; the title may run to the right edge
        // of the box. A box 120 px wide with its label at 9 has 111 px.
        const int room = g->width() - std::max(lab.left(), 0);
        if (need > room) add(LayoutFinding::What::Text, c.name(), text, "width " + needs(need, room));
    }

    void headers(const Control& c, QTreeWidget* t) {
        if (t->isHeaderHidden()) return;
        QHeaderView* h = t->header();
        for (int i = 0; i < h->count(); ++i) {
            // A column of no width is meant to be unseen, so its cut text is no finding; cells()
            // passes over the same columns.
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
            const QString text = t->headerItem()->text(i);
            if (text.isEmpty()) continue;
            // The size hint holds the header's margins besides the text, so it is more than the
            // text's bare width.
            const int need = h->sectionSizeHint(i);
            if (h->sectionSize(i) < need)
                add(LayoutFinding::What::Header, c.name(), text,
                    "column " + std::to_string(i + 1) + " " + needs(need, h->sectionSize(i)));
        }
        // A column the list keeps in view that ends past its visible width.
        const auto* lv = dynamic_cast<const ListView*>(&c);
        // keptColumn() counts from 1 and gives 0 when no column is kept in view.
        const int kept = lv ? lv->keptColumn() : 0;
        if (kept < 1 || kept > h->count()) return;
        // Adds up the visible columns to the right edge of the kept one. Widths of 100, 80 and 60
        // with column 3 kept end at 240 px; a viewport of 220 px makes that a finding.
        int right = 0;
        for (int i = 0; i < kept; ++i)
            if (!h->isSectionHidden(i)) right += h->sectionSize(i);
        const int room = t->viewport()->width();
        if (right > room)
            add(LayoutFinding::What::Header, c.name(), t->headerItem()->text(kept - 1),
                "column " + std::to_string(kept) + " out of sight: ends at " + std::to_string(right) +
                    " px, the list shows " + std::to_string(room) + " px");
    }

    // The texts the program filled into the rows: a column narrower than one
    // of them shows it cut ("Verbrauc..."). The first rows are enough: a
    // column is set up for all its rows alike.
    void cells(const Control& c, QTreeWidget* t) {
        // The same number as kMeasuredRows in ListView::Impl, which widens columns only for the
        // texts of those rows. A larger number here would report rows the list does not make room
        // for.
        constexpr int kRows = 200;
        QHeaderView* h = t->header();
        const int rows = std::min(t->topLevelItemCount(), kRows);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
            const int has = h->sectionSize(i);
            for (int r = 0; r < rows; ++r) {
                QTreeWidgetItem* item = t->topLevelItem(r);
                // In a virtual list text() goes through the row's data() to the cell source, so
                // the texts are fetched for this check.
                if (item->text(i).isEmpty()) continue;
                int need = t->sizeHintForIndex(t->model()->index(r, i)).width();
                // The item's size hint leaves out the indentation of the first column, which takes
                // room from the text when the root is decorated. ListView's cellWidth() adds it in
                // the same way.
                if (i == 0 && t->rootIsDecorated()) need += t->indentation();
                if (need > has) {
                    add(LayoutFinding::What::Cell, c.name(), item->text(i),
                        "column " + std::to_string(i + 1) + " row " + std::to_string(r + 1) + " " + needs(need, has));
                    break;  // one finding a column
                }
            }
        }
    }

    // A single-line edit showing a value wider than its box shows it cut.
    void value(const Control& c, QLineEdit* e) {
        // In the other echo modes the edit does not simply show its text, so the text's width says
        // nothing about what is cut.
        if (e->text().isEmpty() || e->echoMode() != QLineEdit::Normal) return;
        const QMargins m = e->textMargins();
        // The frame and the edit's own inner margin take a few pixels each side.
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        // An edit 100 px wide with a frame of 2 and no text margins has 100 - 4 - 4 = 92 px for
        // its value.
        const int has = e->width() - 2 * frame - 4 - m.left() - m.right();
        const int need = QFontMetrics(e->font()).horizontalAdvance(e->text());
        if (need > has) add(LayoutFinding::What::Value, c.name(), e->text(), "width " + needs(need, has));
    }

    void control(const Control& c) {
        QWidget* w = c.widget();
        // Polishing lets the style and any style sheet set the widget's final font and metrics. Qt
        // would otherwise do it only on showing, and the sizes measured before could differ.
        w->ensurePolished();
        // Widgets that match none of these types, such as combo boxes and trees that are no list
        // views, get only the test against the dialog's bounds below.
        if (auto* l = qobject_cast<QLabel*>(w))
            label(c, l);
        else if (auto* pb = qobject_cast<QPushButton*>(w))
            pushButton(c, pb);
        else if (auto* cb = qobject_cast<QCheckBox*>(w))
            toggle(c, cb, QStyle::SE_CheckBoxContents);
        else if (auto* rb = qobject_cast<QRadioButton*>(w))
            toggle(c, rb, QStyle::SE_RadioButtonContents);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            groupBox(c, g);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            value(c, e);
        else if (auto* t = qobject_cast<QTreeWidget*>(w); t && c.kind() == Kind::ListView) {
            headers(c, t);
            cells(c, t);
        }

        const QRect place = placeOf(c);
        // geometry() is relative to the parent widget and rect() starts at 0,0, so the two compare
        // directly for controls whose parent is the dialog's window.
        const QRect dialog = d_.window()->rect();
        if (!place.isEmpty() && !dialog.contains(place))
            add(LayoutFinding::What::Outside, c.name(), QString::fromStdString(c.caption()),
                "at " + std::to_string(place.x()) + "," + std::to_string(place.y()) + " size " +
                    std::to_string(place.width()) + "x" + std::to_string(place.height()) + " in a dialog of " +
                    std::to_string(dialog.width()) + "x" + std::to_string(dialog.height()));
    }

    void overlaps() {
        const auto& cs = d_.controls();
        for (size_t i = 0; i < cs.size(); ++i) {
            const Control& a = *cs[i];
            // Hidden by the resource or by the program: shown in place of another.
            if (a.resource().has("HIDDEN") || a.widget()->isHidden()) continue;
            const QRect ra = placeOf(a);
            if (ra.isEmpty()) continue;
            // Starting after i takes each pair once and never compares a control with itself.
            for (size_t j = i + 1; j < cs.size(); ++j) {
                const Control& b = *cs[j];
                // isHidden() and not !isVisible(): in a dialog that has not been shown no child is
                // visible, while isHidden() is true only of those that were hidden themselves.
                if (b.resource().has("HIDDEN") || b.widget()->isHidden()) continue;
                const QRect rb = placeOf(b);
                if (rb.isEmpty() || !ra.intersects(rb)) continue;
                const bool fa = isFrame(a.kind()), fb = isFrame(b.kind());
                if (fa != fb) continue;  // a frame around (or beside) a control
                QRect both = ra.intersected(rb);
                if (fa) {
                    // Two frames overlap only when one cuts across the other's lines.
                    const QRect la = frameOf(a), lb = frameOf(b);
                    // A frame wholly inside another is ordinary nesting; only frames that cross
                    // are left after this line.
                    if (!la.intersects(lb) || la.contains(lb) || lb.contains(la)) continue;
                    // From here the overlap is that of the drawn frames, without the title area
                    // above a group box's line. Two frames of 200x60 at 0,0 and 0,58 share 200x2
                    // px and pass as one edge; with the second at 0,57 they share 3 rows and are
                    // reported.
                    both = la.intersected(lb);
                    // Frames stacked on one another may share an edge line.
                    if (std::min(both.width(), both.height()) <= kSharedEdge) continue;
                }
                add(LayoutFinding::What::Overlap, a.name() + " / " + b.name(),
                    QString::fromStdString(a.caption() + " / " + b.caption()),
                    "overlap " + std::to_string(both.width()) + "x" + std::to_string(both.height()) + " px at " +
                        std::to_string(both.x()) + "," + std::to_string(both.y()));
            }
        }
    }

    // Every text the control shows: where one holds the translator's mark,
    // a finding names the first such text.
    void untranslated(const Control& c) {
        QWidget* w = c.widget();
        const QString mark = QString::fromLatin1(kUntranslatedMark);
        QStringList texts;
        // The texts are taken raw, with their "&" marks, as only the presence of the mark matters.
        // All buttons, check boxes and radio buttons go through their common base class.
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            texts << g->title();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            texts << e->text();
        else if (auto* te = qobject_cast<QPlainTextEdit*>(w))
            texts << te->toPlainText();
        else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < cb->count(); ++i) texts << cb->itemText(i);
            // An editable combo box can show a text that is not among its items.
            texts << cb->currentText();
        } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < lw->count(); ++i) texts << lw->item(i)->text();
        } else if (auto* t = qobject_cast<QTreeWidget*>(w)) {
            if (!t->isHeaderHidden())
                for (int i = 0; i < t->columnCount(); ++i) texts << t->headerItem()->text(i);
            constexpr int kItems = 2000;
            int seen = 0;
            // The iterator visits child items too, not just the top level. The cap bounds the work
            // on a large tree, so a mark past the first 2000 items goes unreported.
            for (QTreeWidgetItemIterator it(t); *it && seen < kItems; ++it, ++seen)
                for (int i = 0; i < t->columnCount(); ++i) texts << (*it)->text(i);
        }
        // Stands outside the chain above because a tab control's names are held by the tab bars
        // beneath its widget.
        if (c.kind() == Kind::TabControl)
            for (auto* bar : w->findChildren<QTabBar*>())
                for (int i = 0; i < bar->count(); ++i) texts << bar->tabText(i);
        for (const auto& m : c.contextMenu()) texts << QString::fromStdString(m.caption);
        for (const QString& t : texts)
            if (t.contains(mark)) {
                // Returning here keeps it to one finding a control; which text is named follows
                // from the order of collecting, with context-menu captions last.
                add(LayoutFinding::What::Untranslated, c.name(), t, "no term for the text");
                return;
            }
    }

    // No control stands behind the caption, so the resource name fills the control field as well.
    void caption() {
        const QString t = d_.window()->windowTitle();
        if (t.contains(QString::fromLatin1(kUntranslatedMark)))
            add(LayoutFinding::What::Untranslated, d_.resourceName(), t, "no term for the dialog's caption");
    }

private:
    const Dialog& d_;
    std::vector<LayoutFinding>& out_;
};

}  // namespace

const char* layoutWhatName(LayoutFinding::What what) {
    // Without a default label, compilers can warn when an enumerator is added and has no name
    // here; the "?" is left for values outside the enumeration.
    switch (what) {
    case LayoutFinding::What::Text: return "text";
    case LayoutFinding::What::Header: return "header";
    case LayoutFinding::What::Cell: return "cell";
    case LayoutFinding::What::Value: return "value";
    case LayoutFinding::What::Outside: return "outside";
    case LayoutFinding::What::Overlap: return "overlap";
    case LayoutFinding::What::Untranslated: return "untranslated";
    }
    return "?";
}

std::string describe(const LayoutFinding& f) {
    return f.resource + " " + f.control + " " + layoutWhatName(f.what) + " \"" + f.text + "\": " + f.detail;
}

std::vector<LayoutFinding> checkLayout(const Dialog& dialog, bool shownOnly) {
    std::vector<LayoutFinding> out;
    Checker ch(dialog, out);
    for (const auto& c : dialog.controls())
        if (!shownOnly || !c->widget()->isHidden()) ch.control(*c);
    // Controls hidden by the resource or the program are passed over here whatever shownOnly says;
    // the flag affects only the checks of single controls.
    ch.overlaps();
    for (auto& f : untranslatedTexts(dialog, shownOnly)) out.push_back(std::move(f));
    return out;
}

std::vector<LayoutFinding> untranslatedTexts(const Dialog& dialog, bool shownOnly) {
    std::vector<LayoutFinding> out;
    Checker ch(dialog, out);
    // The caption belongs to the dialog itself, so it is checked whatever shownOnly says and its
    // finding comes first.
    ch.caption();
    for (const auto& c : dialog.controls())
        if (!shownOnly || !c->widget()->isHidden()) ch.untranslated(*c);
    return out;
}

}  // namespace tamo::gui
