/*
 * Holds a named picture for RESOURCEIMAGE, lists the known resource names with their kinds, and
 * paints the pictures themselves in code. drawResourceImage is the way into the painting: it
 * answers a few names directly and looks the others up in a table of functions, which build their
 * picture on a Canvas or with a helper shared by similar pictures. Nothing drawn is kept, so each
 * request paints a new image. The name table and the resource list are built once, on first use,
 * and stay unchanged afterwards.
 */
#include "common/resources.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <functional>
#include <map>

#include "platform/gui/controls.h"

namespace tamo::common {

struct RESOURCEIMAGE::Impl {
    QPixmap pm;
};

// The picture is loaded once, here, and the accessors read that pixmap. The load uses the member
// name_ because the parameter has been moved from by then. A failed load leaves a null pixmap,
// which loaded() reports and which has width and height 0.
RESOURCEIMAGE::RESOURCEIMAGE(Kind kind, std::string name) : kind_(kind), name_(std::move(name)), d_(new Impl) {
    d_->pm = gui::loadBitmap(name_);
}
// The object owns d_, which the constructor always allocates, so the accessors use it without a
// null check.
RESOURCEIMAGE::~RESOURCEIMAGE() { delete d_; }
bool RESOURCEIMAGE::loaded() const { return !d_->pm.isNull(); }
int RESOURCEIMAGE::width() const { return d_->pm.width(); }
int RESOURCEIMAGE::height() const { return d_->pm.height(); }
QPixmap RESOURCEIMAGE::pixmap() const { return d_->pm; }
QImage RESOURCEIMAGE::image() const { return d_->pm.toImage(); }

const std::vector<ResourceEntry>& resourceClasses() {
    // The lambda fills the vector once and the static keeps it, so callers may hold on to the
    // returned reference and to its entries.
    static const std::vector<ResourceEntry> list = [] {
        std::vector<ResourceEntry> v;
// Each macro turns one line of the included list into an entry: #N makes the name's text and the
// macro's own name decides the kind. They are undefined again right after the include so that they
// cannot leak into later code.
#define TAMO_BITMAP(N) v.push_back({#N, RESOURCEIMAGE::Kind::Bitmap, true});
#define TAMO_ICON(N) v.push_back({#N, RESOURCEIMAGE::Kind::Icon, true});
#define TAMO_POINTER(N) v.push_back({#N, RESOURCEIMAGE::Kind::Pointer, true});
#include "common/resourcelist.inc"
#undef TAMO_BITMAP
#undef TAMO_ICON
#undef TAMO_POINTER
        // Entries start out with a resource; these four names are then marked as having none. They
        // stay in the list, so a caller has to look at hasResource before expecting a picture.
        for (auto& e : v) {
            const std::string n = e.name;
            if (n == "BICON" || n == "BMPTECHSPEC" || n == "KXSUMMODE" || n == "BE2BMP") e.hasResource = false;
        }
        return v;
    }();
    return list;
}

namespace {

const QColor kGrey(192, 192, 192), kDark(128, 128, 128), kRed(220, 0, 0), kGreen(0, 160, 0), kBlue(0, 0, 200),
    kNavy(0, 0, 128), kCyan(0, 200, 220), kYellow(240, 210, 0), kBrown(140, 80, 20), kTeal(0, 128, 128),
    kOlive(128, 128, 0), kDarkRed(128, 0, 0), kWhite(255, 255, 255), kBlack(0, 0, 0);

// A drawing surface with its painter. img is declared before p so that p is destroyed first: a
// painter must not outlive the image it paints on. The helpers set pen and brush and leave them
// set, so a direct call on p takes over whatever the last helper chose. Antialiasing is off until
// a drawer turns it on.
struct Canvas {
    QImage img;
    QPainter p;
    Canvas(int w, int h, QColor ground) : img(w, h, QImage::Format_ARGB32) {
        // A new QImage has undefined pixels, so the ground is filled in before painting begins; a
        // transparent ground needs this as much as a coloured one.
        img.fill(ground);
        p.begin(&img);
    }
    // Ends the painter before the image is handed out. Call it last: p cannot draw afterwards.
    QImage done() {
        p.end();
        return img;
    }
    // Square caps carry a line half its width past its end points, and mitre joins keep polygon
    // corners sharp. Callers place their thick strokes with that in mind.
    void pen(QColor c, int w = 1) { p.setPen(QPen(c, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)); }
    void line(QColor c, int x1, int y1, int x2, int y2, int w = 1) {
        pen(c, w);
        p.drawLine(x1, y1, x2, y2);
    }
    // Draws w - 1 by h - 1 because a one pixel pen adds a column and a row. rect(c, 1, 1, 14, 5)
    // therefore covers columns 1 to 14 and rows 1 to 5, the same area as fill() with the same
    // numbers. A direct drawRect comes out one larger each way. The brush is cleared so that what
    // lies inside stays visible.
    void rect(QColor c, int x, int y, int w, int h) {
        pen(c);
        p.setBrush(Qt::NoBrush);
        p.drawRect(x, y, w - 1, h - 1);
    }
    void fill(QColor c, int x, int y, int w, int h) { p.fillRect(x, y, w, h, c); }
    // The last point is joined to the first by the painter, so callers do not repeat it. The brush
    // stays on fillC for shapes drawn directly afterwards.
    void poly(QColor fillC, QColor edge, std::initializer_list<QPoint> pts) {
        pen(edge);
        p.setBrush(fillC);
        p.drawPolygon(QPolygon(QList<QPoint>(pts)));
    }
    void text(QColor c, const QString& t, QRect r, int px, bool bold = true) {
        QFont f(QStringLiteral("DejaVu Sans"));
        // The size is in pixels, not points, so the letters keep their proportion to the picture
        // whatever the screen resolution.
        f.setPixelSize(px);
        f.setBold(bold);
        p.setFont(f);
        pen(c);
        p.drawText(r, Qt::AlignCenter, t);
    }
    // Takes a centre and a radius, unlike the direct drawEllipse calls with four numbers, which
    // take a box.
    void dot(QColor c, int cx, int cy, int r) {
        pen(c);
        p.setBrush(c);
        p.drawEllipse(QPoint(cx, cy), r, r);
    }
};

QImage tick(QColor ground, QColor c) {
    Canvas k(16, 16, ground);
    // Both strokes share the point (6, 11), where the square caps close the corner.
    k.line(c, 3, 8, 6, 11, 2);
    k.line(c, 6, 11, 12, 4, 2);
    return k.done();
}
QImage diamond(int s, QColor c, QColor ground = Qt::transparent) {
    Canvas k(s, s, ground);
    // The size s scales the shape: m is the middle and e the margin. For 16 they are 8 and 2,
    // giving corners (8, 2), (13, 8), (8, 13) and (2, 8); for 32 they are 16 and 4. The "- 1"
    // keeps the right and lower corners as far from the edge as the others, counted in pixels.
    const int m = s / 2, e = s / 8;
    k.poly(c, c.darker(140), {{m, e}, {s - 1 - e, m}, {m, s - 1 - e}, {e, m}});
    return k.done();
}
QImage diamondEquals(int s, QColor c) {
    Canvas k(s, s, Qt::transparent);
    const int m = s / 2, e = s / 8;
    k.poly(c, c.darker(140), {{m, e}, {s - 1 - e, m}, {m, s - 1 - e}, {e, m}});
    // Two white bars over the diamond, scaled with it. For s = 64 they start at x 22, are 21 wide
    // and 4 high, and lie at y 26 and 36. For s = 16 they are 5 by 1 at y 7 and 9. The lower limit
    // of 1 keeps them visible at sizes below 16, where s / 16 is 0.
    k.fill(kWhite, m - s / 6, m - s / 10, s / 3, std::max(1, s / 16));
    k.fill(kWhite, m - s / 6, m + s / 16, s / 3, std::max(1, s / 16));
    return k.done();
}
QImage page(QColor ground, QColor paper, bool lines, bool hatched = false) {
    Canvas k(16, 16, ground);
    // The cut between (10, 1) and (13, 4) suggests a turned corner. Text lines and hatching are
    // drawn after the paper, as its fill would cover them.
    k.poly(paper, kBlack, {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}});
    if (lines)
        for (int y = 5; y <= 11; y += 2) k.line(kDark, 5, y, 11, y);
    if (hatched)
        for (int x = 4; x < 13; x += 3) k.line(kCyan.darker(130), x, 13, x + 4, 5);
    return k.done();
}
QImage folder(QColor c, bool open) {
    Canvas k(16, 16, Qt::transparent);
    k.poly(c, c.darker(150), {{1, 4}, {6, 4}, {7, 5}, {14, 5}, {14, 13}, {1, 13}});
    // The lighter front is painted over the closed folder and leaves its tab and upper edge
    // showing, so the two states share one outline.
    if (open) k.poly(c.lighter(120), c.darker(150), {{3, 8}, {15, 8}, {13, 13}, {1, 13}});
    return k.done();
}
// A board with its outgoing lines: the single-line and three-phase drawings.
QImage boardLines(int lines) {
    Canvas k(16, 16, Qt::transparent);
    k.fill(kWhite, 1, 1, 14, 5);
    k.rect(kBlack, 1, 1, 14, 5);
    k.line(kRed, 3, 3, 12, 3);
    // One line stands at x 8 and is 2 wide; three stand at 4, 8 and 12 and are 1 wide. Another
    // count would also start at 4, and from a fourth line on would run off the picture.
    const int first = lines == 1 ? 8 : 4;
    for (int i = 0; i < lines; ++i) {
        const int x = first + i * 4;
        k.line(kBlue, x, 6, x, 14, lines == 1 ? 2 : 1);
    }
    return k.done();
}
QImage bars(std::vector<QColor> colours, QChar letter = {}) {
    Canvas k(16, 16, kWhite);
    const int n = static_cast<int>(colours.size());
    for (int i = 0; i < n; ++i) {
        // Without a letter the bars are 2 high, 4 apart and centred: one lies at y 7, two at 5 and
        // 9, three at 3, 7 and 11. With a letter each bar goes to y 3 to leave room below, so just
        // the last colour would show; callers pass a single one.
        const int y = letter.isNull() ? 8 - n * 2 + i * 4 + 1 : 3;
        k.fill(colours[i], 1, y, 14, 2);
    }
    if (!letter.isNull()) k.text(kBlue, QString(letter), QRect(0, 5, 16, 11), 10);
    return k.done();
}
QImage triangleIcon(QColor c) {
    Canvas k(32, 32, Qt::transparent);
    k.poly(c, c.darker(150), {{8, 6}, {26, 16}, {8, 26}});
    return k.done();
}
// The shapes use fixed coordinates meant for a 32 pixel picture; s sets the canvas size but does
// not scale them. A smaller value would cut the drawing off.
QImage building(int s, bool gear) {
    Canvas k(s, s, Qt::transparent);
    k.p.setRenderHint(QPainter::Antialiasing);
    k.poly(QColor(40, 160, 60), QColor(20, 90, 30), {{2, 30}, {2, 8}, {16, 2}, {16, 30}});
    k.fill(QColor(60, 190, 80), 16, 10, 12, 20);
    for (int y = 12; y < 28; y += 5)
        for (int x = 5; x < 15; x += 5) k.fill(kWhite, x, y, 3, 3);
    if (gear) {
        k.dot(kDark, 24, 24, 7);
        // Eight teeth, one every 45 degrees around (24, 24). Each spans the distances 5 to 9 from
        // the centre, so it overlaps the disc of radius 7 and sticks out by about 2. save and
        // restore undo the turn each time; otherwise the rotations would add up.
        for (int a = 0; a < 8; ++a) {
            k.p.save();
            k.p.translate(24, 24);
            k.p.rotate(a * 45);
            k.p.fillRect(-1, -9, 3, 4, kDark);
            k.p.restore();
        }
        // The hub comes last so that it covers the middle of the disc.
        k.dot(kGrey, 24, 24, 3);
    } else {
        // The brush still holds the green of the house polygon here and has to be changed before
        // the cylinder is drawn. The body goes first, then the two ellipses over its upper and
        // lower edge.
        k.p.setBrush(kGrey);
        k.pen(kDark);
        k.p.drawRect(18, 20, 12, 10);
        k.p.drawEllipse(18, 17, 12, 6);
        k.p.drawEllipse(18, 26, 12, 5);
    }
    return k.done();
}
QImage posArrow(int dir, const QString& label) {
    Canvas k(48, 48, kGrey);
    // The arrow is defined pointing right from the origin, then turned and moved to the middle.
    // With y running downwards a negative angle turns counter-clockwise: for d = 1 the tip (18, 0)
    // becomes (0, -18) and lands at (24, 6), pointing up. 2 points left and 3 down.
    auto arrow = [&](QColor c, int d) {
        k.p.save();
        k.p.translate(24, 24);
        k.p.rotate(-90 * d);
        k.poly(c, c.darker(150), {{-4, -3}, {8, -3}, {8, -8}, {18, 0}, {8, 8}, {8, 3}, {-4, 3}});
        k.p.restore();
    };
    // Other directions first get a dark arrow to the right, which shows where the turn starts
    // from. For direction 0 it would lie exactly under the coloured one.
    if (dir != 0) arrow(kDark, 0);
    arrow(kCyan, dir);
    // Written last because the arrow pointing down reaches y 42, into the label's strip that
    // begins at 34.
    k.text(kRed, label, QRect(0, 34, 48, 14), 11);
    return k.done();
}
QImage logo(int w, int h, QColor ground, QColor ink, const QString& text, int px) {
    Canvas k(w, h, ground);
    // The frame is inset by 4 on each side, while the text is centred in the whole canvas; the
    // caller has to choose px so that the text fits between the frame lines.
    k.rect(ink, 4, 4, w - 8, h - 8);
    k.text(ink, text, QRect(0, 0, w, h), px);
    return k.done();
}
// The banner of the two pick buttons of the room takeover: a room outline
// with its label and the pointer that picks it.
QImage pickBanner() {
    Canvas k(149, 31, QColor(236, 242, 250));
    k.rect(kNavy, 0, 0, 149, 31);
    // The outline stays hollow because the rect() before it cleared the brush. It is drawn
    // directly, as rect() would set the pen back to a width of 1.
    k.pen(kBlue, 2);
    k.p.drawRect(8, 6, 70, 19);
    k.fill(QColor(255, 255, 210), 24, 11, 38, 9);
    k.rect(kDark, 24, 11, 38, 9);
    k.line(kBlack, 28, 15, 57, 15);
    k.p.setRenderHint(QPainter::Antialiasing);
    k.poly(kWhite, kBlack, {{96, 5}, {96, 24}, {101, 19}, {105, 27}, {108, 26}, {104, 18}, {111, 18}});
    k.pen(kRed, 2);
    // Arc angles are sixteenths of a degree, counted counter-clockwise from three o'clock.
    // Starting at 200 with a span of 140 runs to 340 degrees, which is the lower curve of the
    // ellipse.
    k.p.drawArc(88, 0, 18, 12, 200 * 16, 140 * 16);
    k.text(kNavy, QStringLiteral("RP"), QRect(114, 0, 34, 31), 12);
    return k.done();
}
// The learn-by-click button, in no language (the button's tooltip and
// caption carry the words): a pointer clicking on the left, the cross-hair
// it picks with in the middle, and on the right the card the picked
// symbol's values are learnt into.
QImage learnButton() {
    Canvas k(149, 31, QColor(40, 90, 190));
    k.rect(kNavy, 0, 0, 149, 31);
    // Lighter lines one pixel inside the frame, along the top and the left, make the button look
    // raised.
    k.line(QColor(120, 160, 230), 1, 1, 147, 1);
    k.line(QColor(120, 160, 230), 1, 1, 1, 29);
    k.p.setRenderHint(QPainter::Antialiasing);
    k.poly(kWhite, kBlack, {{30, 5}, {30, 24}, {35, 19}, {39, 27}, {42, 26}, {38, 18}, {45, 18}});
    k.pen(kYellow, 2);
    k.p.drawArc(20, 0, 20, 12, 200 * 16, 140 * 16);
    k.pen(kWhite, 1);
    k.p.drawEllipse(QPoint(74, 15), 8, 8);
    k.line(kWhite, 74, 3, 74, 27);
    k.line(kWhite, 62, 15, 86, 15);
    k.dot(kYellow, 74, 15, 2);
    k.line(kWhite, 90, 15, 100, 15, 2);
    // The head starts where the line from x 90 ends, at 100, and its tip at 105 stops short of the
    // card at 109.
    k.poly(kWhite, kWhite, {{100, 11}, {100, 19}, {105, 15}});
    k.fill(QColor(255, 255, 210), 109, 5, 30, 21);
    k.rect(kNavy, 109, 5, 30, 21);
    for (int y : {10, 15, 20}) k.line(kDark, 113, y, 134, y);
    return k.done();
}
QImage badge(bool faded) {
    Canvas k(48, 48, kWhite);
    // Fading changes just the colours. Circle and letters keep their places, so swapping the two
    // badges does not make the picture jump.
    const QColor c = faded ? QColor(200, 200, 210) : QColor(30, 40, 90);
    k.p.setRenderHint(QPainter::Antialiasing);
    k.dot(c, 24, 24, 20);
    k.text(faded ? kGrey : kWhite, QStringLiteral("QT"), QRect(0, 0, 48, 48), 14);
    return k.done();
}
QImage foldedPage(int s, QColor paper) {
    Canvas k(s, s, kWhite);
    // Margin and fold scale with s. For 64 they are 10 and 16: the paper's top edge ends at x 38,
    // the cut runs from (38, 10) to (54, 26), and the flap is the triangle with its third corner
    // at (38, 26). The flap is always white, so on white paper its black edge alone shows the
    // fold.
    const int e = s / 6, f = s / 4;
    k.poly(paper, kBlack, {{e, e}, {s - e - f, e}, {s - e, e + f}, {s - e, s - e}, {e, s - e}});
    k.poly(kWhite, kBlack, {{s - e - f, e}, {s - e - f, e + f}, {s - e, e + f}});
    return k.done();
}
QImage padlock(bool struck) {
    Canvas k(16, 16, kGrey);
    // The shackle reaches down to row 8, but the body filled from row 7 covers its lower end,
    // leaving an open bow on top.
    k.rect(kBlack, 5, 2, 6, 7);
    k.fill(kYellow.darker(110), 3, 7, 10, 7);
    k.rect(kBlack, 3, 7, 10, 7);
    if (struck) k.line(kRed, 1, 14, 14, 1, 2);
    return k.done();
}
QImage magnifier(QColor ground, bool sum) {
    Canvas k(16, 16, ground);
    k.p.setRenderHint(QPainter::Antialiasing);
    k.pen(kBlack, 2);
    // Sets the lens colour for the direct ellipse call. The handle starts at (9, 9), on the rim,
    // so it joins the lens without a gap.
    k.p.setBrush(kCyan.lighter(150));
    k.p.drawEllipse(2, 2, 8, 8);
    k.line(kBlack, 9, 9, 14, 14, 2);
    if (sum) k.text(kRed, QStringLiteral("Σ"), QRect(8, 0, 8, 9), 9);
    return k.done();
}
QImage routeLine(QChar letter) {
    Canvas k(16, 16, kGrey);
    k.line(kBlack, 1, 12, 14, 12);
    k.dot(kBlack, 8, 12, 1);
    k.text(kRed, QString(letter), QRect(2, 0, 12, 11), 10);
    return k.done();
}
// Two overlapping sheets.
void copySheets(Canvas& k) {
    // Draws on the caller's canvas instead of returning an image, so that a caller can add to the
    // sheets. The second sheet is filled before it is framed, which hides the corner of the first
    // one beneath it.
    k.fill(kWhite, 1, 1, 9, 10);
    k.rect(kBlack, 1, 1, 9, 10);
    k.fill(kWhite, 6, 5, 9, 10);
    k.rect(kBlack, 6, 5, 9, 10);
}
// The mark tick, with a small sum sign for "all", struck through for "unmark".
QImage markTick(bool sum, bool struck) {
    QImage i = tick(kGrey, kGreen);
    // An image takes one painter at a time. This second one can open because tick() ended its own
    // before returning the image.
    QPainter p(&i);
    if (sum) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(8);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRect(0, 0, 8, 8), Qt::AlignCenter, QStringLiteral("Σ"));
    }
    if (struck) {
        p.setPen(QPen(kRed, 2));
        p.drawLine(2, 2, 13, 13);
    }
    return i;
}
QImage autoRoute() {
    Canvas k(16, 16, kGrey);
    k.pen(kDark, 2);
    k.p.drawPolyline(QPolygon(QList<QPoint>{{1, 13}, {6, 4}, {10, 11}, {14, 2}}));
    // Marks the two inner bends with squares centred on them: the one for (6, 4) covers columns 5
    // to 7 and rows 3 to 5. The end points stay bare.
    for (auto pt : {QPoint(6, 4), QPoint(10, 11)}) k.fill(kYellow, pt.x() - 1, pt.y() - 1, 3, 3);
    return k.done();
}
QImage sumSign(QColor ground, QColor ink, int s = 16) {
    Canvas k(s, s, ground);
    // The letter height follows the size, 4 pixels less than the picture: 12 for the default of
    // 16.
    k.text(ink, QStringLiteral("Σ"), QRect(0, 0, s, s), s - 4);
    return k.done();
}
QImage roomOutline(QColor c, bool lines) {
    Canvas k(16, 16, kWhite);
    k.rect(c, 2, 2, 12, 12);
    if (lines) {
        k.line(c, 5, 6, 10, 6);
        k.line(c, 5, 9, 10, 9);
    }
    return k.done();
}
QImage floorOutline(QColor edge, QColor area) {
    Canvas k(16, 16, kWhite);
    k.pen(edge);
    // drawPolyline does not close the shape, so the first point is repeated at the end. The
    // outline is an L: full width down to y 8, and just the left part below it.
    k.p.drawPolyline(QPolygon(QList<QPoint>{{1, 1}, {14, 1}, {14, 8}, {8, 8}, {8, 14}, {1, 14}, {1, 1}}));
    // An invalid colour means no area, just the outline. Otherwise every second pixel is set, with
    // rows shifted against each other: row 3 begins at x 3, row 5 at x 4, row 7 at 3 again. Rows
    // above 7 run across to x 12, the lower ones stop before 7, so the dots stay inside the L.
    if (area.isValid())
        for (int y = 3; y < 13; y += 2)
            for (int x = 3 + (y % 4 == 1); x < (y < 7 ? 13 : 7); x += 2) k.img.setPixelColor(x, y, area);
    return k.done();
}
// Saves the small drawings from creating and finishing their own canvas. The callback must not
// call done() itself, as that happens here.
QImage slot(const std::function<void(Canvas&)>& draw) {
    Canvas k(16, 16, kWhite);
    draw(k);
    return k.done();
}

using Drawer = std::function<QImage()>;

// The picture of a symbol without one of its own: a dashed frame with a
// question mark, in three of the 16 standard colours (the file is 4 bits
// per pixel).
QImage noSymbolPicture() {
    // One character per pixel: "n" is navy, "-" dark grey, everything else white. Each string
    // needs its full 40 characters and the array its 40 strings, because the loops below read them
    // without checking a length.
    static const char* const rows[40] = {
        "........................................", "........................................",
        "........................................", "......---...---...---...---...---...-...",
        "........................................", "........................................",
        "...-................................-...", "...-................................-...",
        "...-...........nnnnnnnnnn...........-...", "...............nnnnnnnnnn...............",
        ".............nnnn......nnnn.............", ".............nnnn......nnnn.............",
        "...-.......nnnn..........nnnn.......-...", "...-.......nnnn..........nnnn.......-...",
        "...-.......nnnn..........nnnn.......-...", "...........nnnn..........nnnn...........",
        ".......................nnnn.............", ".......................nnnn.............",
        "...-.................nnnn...........-...", "...-.................nnnn...........-...",
        "...-...............nnnn.............-...", "...................nnnn.................",
        "...................nnnn.................", "...................nnnn.................",
        "...-...............nnnn.............-...", "...-...............nnnn.............-...",
        "...-................................-...", "........................................",
        "...................nnnn.................", "...................nnnn.................",
        "...-...............nnnn.............-...", "...-...............nnnn.............-...",
        "...-................................-...", "........................................",
        "........................................", "........................................",
        "...-..---...---...---...---...---...-...", "........................................",
        "........................................", "........................................",
    };
    QImage img(40, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            img.setPixelColor(x, y, rows[y][x] == 'n' ? kNavy : rows[y][x] == '-' ? kDark : kWhite);
    return img;
}

// Maps a resource name to the function that paints it. Building the map draws nothing; a picture
// is made when its function is called. Names match exactly, including case. If a name is entered
// twice, the map keeps the first entry and drops the second without a word.
const std::map<std::string, Drawer>& drawers() {
    static const std::map<std::string, Drawer> m = {
        {"AICON_TAMOSYSTEM", [] { return building(32, false); }},
        {"ICON_TAMOSYSTEMCHILD", [] { return building(32, true); }},
        {"TAMOCADCUR", [] { return diamondEquals(16, kNavy); }},
        {"OYCHILDCURSOR",
         [] {
             Canvas k(32, 32, Qt::transparent);
             k.poly(kWhite, kBlack, {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}});
             return k.done();
         }},
        {"KXBMPCLOSE",
         [] {
             Canvas k(16, 16, kGrey);
             k.poly(kDark, kBlack, {{1, 5}, {5, 5}, {6, 6}, {12, 6}, {12, 14}, {1, 14}});
             k.pen(kRed, 2);
             // From 0 over 180 degrees, in sixteenths: the upper half of the circle. It ends on
             // the right at (14, 5), where the arrowhead is attached.
             k.p.drawArc(6, 1, 8, 8, 0, 180 * 16);
             k.poly(kRed, kRed, {{12, 5}, {15, 5}, {14, 8}});
             return k.done();
         }},
        {"KXBMPCOPY",
         [] {
             Canvas k(16, 16, kGrey);
             copySheets(k);
             return k.done();
         }},
        {"KXBMPCOPYP",
         [] {
             Canvas k(16, 16, kGrey);
             copySheets(k);
             // Drawn after the sheets and placed over the front one, so the letter stays on white.
             k.text(kRed, QStringLiteral("P"), QRect(5, 4, 11, 12), 10);
             return k.done();
         }},
        {"KXBMPCUT",
         [] {
             Canvas k(16, 16, kGrey);
             k.line(kBlack, 4, 1, 10, 10);
             k.line(kBlack, 11, 1, 5, 10);
             // No brush has been set on this canvas, so the two handles come out as open rings
             // with the ground showing through.
             k.pen(kBlack);
             k.p.drawEllipse(2, 10, 4, 4);
             k.p.drawEllipse(9, 10, 4, 4);
             return k.done();
         }},
        {"KXBMPPASTE",
         [] {
             Canvas k(16, 16, kGrey);
             k.fill(kBrown, 2, 2, 10, 13);
             k.fill(kDark, 5, 1, 4, 3);
             // The sheet is filled after the board and the clip, so that it overlaps the board's
             // lower right part.
             k.fill(kWhite, 7, 6, 8, 9);
             k.rect(kBlack, 7, 6, 8, 9);
             return k.done();
         }},
        {"KXBMPDEL",
         [] {
             Canvas k(16, 16, kGrey);
             k.fill(kBlack, 3, 3, 10, 1);
             k.fill(kBlack, 6, 1, 4, 2);
             k.poly(kDark, kBlack, {{4, 5}, {12, 5}, {11, 14}, {5, 14}});
             for (int x = 6; x <= 10; x += 2) k.line(kBlack, x, 7, x, 12);
             return k.done();
         }},
        {"KXBMPCAD", [] { return magnifier(kGrey, false); }},
        {"KXBMPCADALL", [] { return magnifier(kGrey, true); }},
        {"KXUPDATE", [] { return magnifier(kGrey, false); }},
        {"KXBMPSTRUCT",
         [] {
             Canvas k(16, 16, kGrey);
             // Three rows, at y 3, 7 and 11, each with a square bullet and a line.
             for (int y = 3; y <= 12; y += 4) {
                 k.fill(kBlue, 2, y, 2, 2);
                 k.line(kBlack, 6, y, 13, y);
             }
             return k.done();
         }},
        {"KXBMPPRINT",
         [] {
             Canvas k(16, 16, kGrey);
             k.fill(kWhite, 4, 1, 8, 6);
             k.rect(kBlack, 4, 1, 8, 6);
             k.fill(kDark, 1, 7, 14, 6);
             k.rect(kBlack, 1, 7, 14, 6);
             k.fill(kGreen, 12, 9, 2, 1);
             return k.done();
         }},
        {"KXMARK", [] { return tick(kGrey, kGreen); }},
        {"KXMARKALL", [] { return markTick(true, false); }},
        {"KXMARKG",
         [] {
             QImage i = tick(kGrey, kGreen);
             // tick() has finished painting, so single pixels can be set directly on its image.
             i.setPixelColor(12, 12, kBlack);
             i.setPixelColor(14, 12, kBlack);
             return i;
         }},
        {"KXUNMARK", [] { return markTick(false, true); }},
        {"KXUNMARKALL", [] { return markTick(true, true); }},
        {"KXTIME",
         [] {
             Canvas k(16, 16, kGrey);
             k.pen(kBlack);
             // The white face needs its brush set before the ellipse. The hands come afterwards,
             // as the face would cover them.
             k.p.setBrush(kWhite);
             k.p.drawEllipse(1, 1, 13, 13);
             k.line(kBlack, 7, 7, 7, 3);
             k.line(kBlack, 7, 7, 10, 9);
             return k.done();
         }},
        {"BMPEXCEL",
         [] {
             Canvas k(16, 16, kGrey);
             k.fill(QColor(0, 120, 60), 1, 1, 14, 14);
             k.text(kWhite, QStringLiteral("X"), QRect(1, 1, 14, 14), 11);
             return k.done();
         }},
        {"DWGICON",
         [] {
             // A drawing sheet with a floor-plan outline.
             Canvas k(16, 16, kGrey);
             k.poly(kWhite, kBlack, {{1, 2}, {14, 2}, {14, 13}, {1, 13}});
             k.rect(kBlue, 3, 4, 7, 7);
             k.line(kBlue, 6, 4, 6, 7);
             k.line(kBlue, 9, 8, 12, 8);
             k.line(kBlue, 12, 8, 12, 11);
             return k.done();
         }},
        {"BMPWORD",
         [] {
             Canvas k(16, 16, kGrey);
             k.text(kBlue, QStringLiteral("W"), QRect(0, 0, 16, 16), 13);
             return k.done();
         }},
        {"BMPLOCKED", [] { return padlock(false); }},
        {"BMPUNLOCKED", [] { return padlock(true); }},
        {"BMPTRAUTO1", [] { return autoRoute(); }},
        {"BMPTRAUTO", [] { return autoRoute(); }},
        {"BMPKLCHECK", [] { return routeLine('P'); }},
        {"BMPKLEDIT", [] { return routeLine('E'); }},
        {"BMPKLERROR", [] { return routeLine('F'); }},
        {"POSRIGHT", [] { return posArrow(0, QStringLiteral("0°")); }},
        {"POSUP", [] { return posArrow(1, QStringLiteral("90°")); }},
        {"POSLEFT", [] { return posArrow(2, QStringLiteral("180°")); }},
        {"POSDOWN", [] { return posArrow(3, QStringLiteral("270°")); }},
        {"KXBMPNEW", [] { return page(kGrey, kWhite, false, true); }},
        {"KXBMPNOTES",
         [] {
             Canvas k(16, 16, kGrey);
             k.fill(kBrown, 2, 2, 12, 13);
             k.fill(kWhite, 4, 4, 8, 9);
             for (int x = 4; x < 12; x += 3) k.line(kCyan.darker(130), x, 12, x + 3, 5);
             return k.done();
         }},
        {"KXBMPLT", [] { return page(kGrey, kWhite, true); }},
        {"KXBMPOSD",
         [] {
             Canvas k(16, 16, kGrey);
             k.fill(kBlack, 1, 1, 14, 11);
             k.fill(kBlue, 2, 2, 12, 9);
             k.fill(kDark, 5, 12, 6, 3);
             return k.done();
         }},
        {"KXBMPVB",
         [] {
             Canvas k(16, 16, kGrey);
             k.poly(kRed, kBlack, {{4, 1}, {7, 7}, {1, 7}});
             k.fill(kBlue, 9, 1, 6, 6);
             k.dot(kGreen, 8, 11, 3);
             return k.done();
         }},
        {"KXBMPFMS",
         [] {
             Canvas k(16, 16, kGrey);
             k.text(kBlack, QStringLiteral("f(x)"), QRect(0, 0, 16, 16), 7, false);
             return k.done();
         }},
        {"KXBMPDIGI",
         [] {
             Canvas k(16, 16, kGrey);
             // Starts left of the picture so that the slanted strokes also fill the left corner:
             // the first runs from (-6, 15) to (0, 9). The painter clips whatever lies outside the
             // image.
             for (int x = -6; x < 16; x += 3) k.line(kDark, x, 15, x + 6, 9);
             k.line(kBlack, 4, 11, 13, 2, 2);
             return k.done();
         }},
        {"KXBMPDIGICAD",
         [] {
             Canvas k(16, 16, kGrey);
             k.line(kBlack, 4, 11, 13, 2, 2);
             return k.done();
         }},
        {"KXFONTS",
         [] {
             Canvas k(16, 16, kGrey);
             k.text(kBlack, QStringLiteral("A"), QRect(0, 0, 12, 16), 13);
             k.poly(kRed, kRed, {{11, 14}, {15, 14}, {13, 10}});
             return k.done();
         }},
        {"KXMDUP",
         [] {
             Canvas k(16, 16, kGrey);
             // Set on the painter directly because the pen() helper draws solid lines only. The
             // frame spans 2 to 13 both ways, and the squares below are centred on its corners.
             k.p.setPen(QPen(kBlack, 1, Qt::DotLine));
             k.p.drawRect(2, 2, 11, 11);
             for (auto pt : {QPoint(1, 1), QPoint(12, 1), QPoint(1, 12), QPoint(12, 12)})
                 k.fill(kRed, pt.x(), pt.y(), 3, 3);
             return k.done();
         }},
        {"KXMLOAD",
         [] {
             Canvas k(16, 16, kGrey);
             k.fill(kNavy, 1, 4, 10, 11);
             k.fill(kWhite, 3, 5, 6, 4);
             k.line(kGreen, 9, 9, 15, 3, 2);
             // The head points up and to the right, away from the disk. KXMSAVE uses the same disk
             // with the head turned down and to the left, onto it.
             k.poly(kGreen, kGreen, {{15, 1}, {15, 6}, {11, 1}});
             return k.done();
         }},
        {"KXMSAVE",
         [] {
             Canvas k(16, 16, kGrey);
             k.fill(kNavy, 1, 4, 10, 11);
             k.fill(kWhite, 3, 5, 6, 4);
             k.line(kGreen, 15, 1, 10, 7, 2);
             k.poly(kGreen, kGreen, {{8, 9}, {12, 9}, {8, 5}});
             return k.done();
         }},
        {"BMPARROWDOWN",
         [] {
             Canvas k(16, 16, kGrey);
             k.poly(kRed, kRed.darker(150), {{6, 1}, {10, 1}, {10, 8}, {13, 8}, {8, 14}, {3, 8}, {6, 8}});
             return k.done();
         }},
        {"BMPOXLEGUP",
         [] {
             Canvas k(16, 16, kGrey);
             k.poly(kNavy, kNavy, {{8, 2}, {14, 9}, {10, 9}, {10, 14}, {6, 14}, {6, 9}, {2, 9}});
             return k.done();
         }},
        {"BMPOXLEGDOWN",
         [] {
             Canvas k(16, 16, kGrey);
             k.poly(kNavy, kNavy, {{6, 2}, {10, 2}, {10, 7}, {14, 7}, {8, 14}, {2, 7}, {6, 7}});
             return k.done();
         }},
        {"BMPNAV1", [] { return diamond(16, kBlue, kGrey); }},
        {"BMPSUMM", [] { return sumSign(kCyan, kBlack); }},
        {"BMPVR", [] { return page(kGrey, kWhite, true); }},
        {"KXEMPTY", [] { return QImage(16, 16, QImage::Format_ARGB32).convertToFormat(QImage::Format_ARGB32); }},
        {"KXDO", [] { return tick(kWhite, kGreen); }},
        {"KXCANCEL",
         [] {
             Canvas k(16, 16, kWhite);
             k.line(kRed, 3, 3, 12, 12, 2);
             k.line(kRed, 12, 3, 3, 12, 2);
             return k.done();
         }},
        {"KXNOACTION",
         [] {
             Canvas k(16, 16, kWhite);
             k.fill(kDark, 3, 7, 10, 2);
             return k.done();
         }},
        {"KXEXCL",
         [] {
             Canvas k(16, 16, kWhite);
             k.fill(kRed, 7, 2, 2, 8);
             k.fill(kRed, 7, 12, 2, 2);
             return k.done();
         }},
        {"KXOLMARK", [] { return tick(kWhite, kBlack); }},
        {"KXOLPMARK", [] { return tick(kWhite, QColor(200, 200, 200)); }},
        {"LEDNONE", [] { return QImage(); }},
        {"LEDOK", [] { return diamond(32, kGreen); }},
        {"LEDWARNING", [] { return diamond(32, kYellow); }},
        {"LEDERROR", [] { return diamond(32, kRed); }},
        {"_1LEDG",
         [] {
             Canvas k(32, 32, Qt::transparent);
             k.dot(kGreen, 16, 16, 5);
             return k.done();
         }},
        {"_2LEDG",
         [] {
             Canvas k(32, 32, Qt::transparent);
             // The two lamps sit 6 left and right of the middle at 16, where the picture with one
             // lamp has it; with radius 5 they do not touch.
             k.dot(kGreen, 10, 16, 5);
             k.dot(kGreen, 22, 16, 5);
             return k.done();
         }},
        {"EMPTYICON", [] { return QImage(); }},
        {"NAV1", [] { return diamond(32, kBlue); }},
        {"NAV2", [] { return diamond(32, kRed); }},
        {"FOLDER", [] { return folder(kYellow, false); }},
        {"OPENFOLDER", [] { return folder(kYellow, true); }},
        {"FULLFOLDER", [] { return folder(kCyan, false); }},
        {"EMPTYFOLDER", [] { return folder(kYellow, false); }},
        {"_1PICON", [] { return boardLines(1); }},
        {"_3PICON", [] { return boardLines(3); }},
        // A room plan with a lamp and its wire: the installation drawings.
        {"INICON",
         [] {
             Canvas k(16, 16, Qt::transparent);
             k.fill(kWhite, 1, 1, 14, 14);
             k.rect(kBlack, 1, 1, 14, 14);
             k.line(kBlack, 8, 1, 8, 6);
             k.line(kRed, 4, 11, 11, 11);
             k.line(kRed, 4, 11, 4, 6);
             k.dot(kBlue, 11, 8, 2);
             return k.done();
         }},
        // A sheet with a folded corner and text lines: the other drawings.
        {"SOICON",
         [] {
             Canvas k(16, 16, Qt::transparent);
             k.poly(kWhite, kBlack, {{2, 1}, {10, 1}, {14, 5}, {14, 15}, {2, 15}});
             k.line(kBlack, 10, 1, 10, 5);
             k.line(kBlack, 10, 5, 14, 5);
             for (int y = 8; y <= 12; y += 2) k.line(kBlue, 4, y, 12, y);
             return k.done();
         }},
        {"BMPBUILDING",
         [] {
             Canvas k(16, 16, kWhite);
             k.pen(kBlue);
             // The polyline ends on its first point to close the floor of the house.
             k.p.drawPolyline(QPolygon(QList<QPoint>{{2, 14}, {2, 7}, {8, 2}, {14, 7}, {14, 14}, {2, 14}}));
             return k.done();
         }},
        {"BMPBUILDINGLEVEL", [] { return floorOutline(kBlue, QColor()); }},
        {"BMPBUILDINGAREA", [] { return floorOutline(kBlue, kBlue); }},
        {"BMPBUILDINGAREADEFINED", [] { return floorOutline(kBlue, kRed); }},
        {"BMPBUILDINGROOM", [] { return roomOutline(kBlue, true); }},
        {"BMPBUILDINGROOMDEFINED", [] { return roomOutline(kRed, true); }},
        {"BMPCLIENT", [] { return roomOutline(kBlue, false); }},
        {"BMPCLIENTDEFINED", [] { return roomOutline(kRed, false); }},
        {"BMPCLIENTUSED", [] { return roomOutline(kRed, false); }},
        {"BMPCLIENTGROUP",
         [] {
             Canvas k(16, 16, kWhite);
             // Nine boxes of 4 pixels with steps of 5, so one pixel stays free between them:
             // columns 1 to 4, 6 to 9 and 11 to 14, and the rows likewise.
             for (int y = 1; y < 15; y += 5)
                 for (int x = 1; x < 15; x += 5) k.rect(kBlue, x, y, 4, 4);
             return k.done();
         }},
        {"BMPSCHACHT",
         [] {
             Canvas k(16, 16, kWhite);
             k.line(kBlue, 4, 1, 4, 14);
             k.line(kBlue, 11, 1, 11, 14);
             return k.done();
         }},
        {"BMPTRASSE",
         [] {
             Canvas k(16, 16, kWhite);
             k.line(kBlue, 1, 1, 1, 14);
             k.line(kBlue, 14, 1, 14, 14);
             k.line(kRed, 3, 7, 12, 7);
             // Both heads have their tips on the ends of the red line, so it reads as a width
             // measured between the two walls.
             k.poly(kRed, kRed, {{3, 7}, {6, 4}, {6, 10}});
             k.poly(kRed, kRed, {{12, 7}, {9, 4}, {9, 10}});
             return k.done();
         }},
        {"ICONUV",
         [] {
             Canvas k(32, 32, Qt::transparent);
             k.fill(kWhite, 4, 4, 24, 24);
             k.poly(kNavy, kNavy, {{4, 28}, {28, 4}, {28, 28}});
             // The frame is 25 wide, one more than the white fill, because the triangle's corners
             // lie on 28: the frame then covers 4 to 28 and meets them.
             k.rect(kBlack, 4, 4, 25, 25);
             return k.done();
         }},
        {"ICONSS",
         [] {
             Canvas k(32, 32, Qt::transparent);
             k.fill(kBlue, 8, 3, 4, 26);
             for (int y = 8; y <= 24; y += 8) k.fill(kBlue, 12, y, 14, 2);
             return k.done();
         }},
        // Circuit states: feed-in of busbar 1, a circuit on busbar 1, a
        // coupling from busbar 1 to busbar 2, no busbar kind known.
        {"ICONUVMANSS1EINSP",
         [] {
             Canvas k(32, 32, Qt::transparent);
             k.fill(kNavy, 2, 4, 28, 4);
             k.fill(kRed, 15, 8, 3, 20);
             // The head's tip touches the underside of the bar, whose last row is 7, so the arrow
             // leads into it.
             k.poly(kRed, kRed, {{10, 14}, {16, 8}, {22, 14}});
             return k.done();
         }},
        {"ICONUVMANSS1",
         [] {
             Canvas k(32, 32, Qt::transparent);
             k.fill(kNavy, 2, 4, 28, 4);
             k.fill(kBlack, 15, 8, 2, 12);
             k.fill(kWhite, 10, 20, 12, 9);
             k.rect(kBlack, 10, 20, 12, 9);
             return k.done();
         }},
        {"ICONUVMANSS1SS2",
         [] {
             Canvas k(32, 32, Qt::transparent);
             k.fill(kNavy, 2, 3, 28, 4);
             // Covers rows 7 to 24, exactly the gap between the upper bar ending at 6 and the
             // lower one starting at 25.
             k.fill(kBlack, 15, 7, 2, 18);
             k.fill(kBlue, 8, 25, 22, 4);
             return k.done();
         }},
        {"ICONUVMANSSERROR",
         [] {
             // This picture is 16 pixels wide and high, while the other three of the group are 32;
             // code showing them together has to allow for both sizes.
             Canvas k(16, 16, kGrey);
             k.line(kRed, 3, 3, 12, 12, 2);
             k.line(kRed, 12, 3, 3, 12, 2);
             return k.done();
         }},
        {"BMPLINE", [] { return bars({kRed}); }},
        {"BMPLINE_2P",
         [] {
             return bars({kRed, kRed});
         }},
        {"BMPLINE_3P",
         [] {
             return bars({kRed, kRed, kRed});
         }},
        {"BMPLINE_L1", [] { return bars({kBrown}); }},
        {"BMPLINE_L2", [] { return bars({kBlack}); }},
        {"BMPLINE_L3", [] { return bars({kDark}); }},
        {"BMPLINE_L1L2L3",
         [] {
             return bars({kBrown, kBlack, kDark});
         }},
        {"BMPLINE_Y", [] { return bars({kYellow}); }},
        {"BMPLINE_B", [] { return bars({kBlue}); }},
        {"BMPLINE_RYB",
         [] {
             return bars({kRed, kYellow, kBlue});
         }},
        {"BMPLINE_A", [] { return bars({kRed}, 'A'); }},
        {"BMPLINE_K", [] { return bars({kRed}, 'K'); }},
        {"BMPLINE_L", [] { return bars({kRed}, 'L'); }},
        {"BMPLINE_S", [] { return bars({kRed}, 'S'); }},
        {"PNL_CIRC1", [] { return slot([](Canvas& k) { k.fill(kRed, 4, 7, 8, 2); }); }},
        {"PNL_CIRC11", [] { return slot([](Canvas& k) { k.dot(kBlack, 8, 8, 2); }); }},
        {"PNL_CIRC21", [] { return slot([](Canvas& k) { k.fill(kRed, 0, 14, 16, 2); }); }},
        {"PNL_CIRC22", [] { return slot([](Canvas& k) { k.fill(kRed, 0, 0, 16, 2); }); }},
        {"PNL_CIRC31",
         [] {
             return slot([](Canvas& k) {
                 // The connecting line runs from the dot to the lower edge of the picture.
                 // PNL_CIRC32 runs it through from edge to edge and PNL_CIRC33 from the upper edge
                 // to the dot, so the three join up when placed below one another. The line goes
                 // first so that the dot covers it.
                 k.line(kDark, 8, 8, 8, 15);
                 k.dot(kBlack, 8, 8, 2);
             });
         }},
        {"PNL_CIRC32",
         [] {
             return slot([](Canvas& k) {
                 k.line(kDark, 8, 0, 8, 15);
                 k.dot(kBlack, 8, 8, 2);
             });
         }},
        {"PNL_CIRC33",
         [] {
             return slot([](Canvas& k) {
                 k.line(kDark, 8, 0, 8, 8);
                 k.dot(kBlack, 8, 8, 2);
             });
         }},
        {"LVPOS", [] { return triangleIcon(kGreen); }},
        {"LVUPOS", [] { return triangleIcon(kTeal); }},
        {"LVUB", [] { return triangleIcon(kDarkRed); }},
        {"LVUBUPOS", [] { return triangleIcon(kOlive); }},
        {"LVNACHTRAG",
         [] {
             Canvas k(32, 32, Qt::transparent);
             k.text(kRed, QStringLiteral("N"), QRect(0, 0, 32, 32), 24);
             return k.done();
         }},
        {"KXLVOFFEN",
         [] {
             Canvas k(16, 16, kWhite);
             k.text(kRed, QStringLiteral("0"), QRect(0, 0, 16, 16), 13);
             return k.done();
         }},
        {"BMPKXVR", [] { return page(kGrey, kWhite, true); }},
        {"KXLVEDIT", [] { return page(kWhite, kCyan.lighter(160), false, true); }},
        {"KXLVNEW", [] { return page(kWhite, kWhite, false); }},
        {"KXLVNACHL",
         [] {
             Canvas k(16, 16, kWhite);
             k.text(kBlack, QStringLiteral("%"), QRect(0, 0, 16, 16), 12);
             return k.done();
         }},
        {"KXLVNT",
         [] {
             Canvas k(16, 16, kWhite);
             k.pen(kBlack);
             // Starts at 30 degrees and spans 300, which leaves a gap on the right between 330 and
             // 30. The arrowhead sits at the upper end of that gap.
             k.p.drawArc(2, 3, 11, 10, 30 * 16, 300 * 16);
             k.poly(kRed, kRed, {{11, 1}, {15, 5}, {10, 6}});
             return k.done();
         }},
        {"BMPKXSUMM",
         [] {
             QImage i = sumSign(kCyan, kBlack);
             return i;
         }},
        {"BMPDATA", [] { return badge(false); }},
        {"BMPNODATA", [] { return badge(true); }},
        {"BMPOXSLNOSLD", [] { return noSymbolPicture(); }},
        {"ICONDATA", [] { return foldedPage(64, kCyan); }},
        {"ICONNODATA", [] { return foldedPage(64, kWhite); }},
        {"ICONDATANEW", [] { return diamondEquals(64, kNavy); }},
        {"ICONNODATANEW", [] { return diamondEquals(64, kDark); }},
        {"BMP_EDSA", [] { return logo(340, 125, kWhite, kNavy, QStringLiteral("EDSA"), 48); }},
        {"BMP_LUXOMA", [] { return logo(167, 217, kWhite, QColor(230, 140, 0), QStringLiteral("Luxoma"), 30); }},
        {"BMP_TYSOFT", [] { return logo(496, 308, kWhite, kGreen.darker(130), QStringLiteral("tamoSystem"), 56); }},
        {"BMP_KLA", [] { return pickBanner(); }},
        {"BMP_KL", [] { return learnButton(); }},
    };
    return m;
}

// A square that is fully transparent. The fill is needed because a new image's pixels are
// undefined.
QImage blank(int s) {
    QImage i(s, s, QImage::Format_ARGB32);
    i.fill(Qt::transparent);
    return i;
}

// The standard toolbar strip: 16 x 16 images side by side, numbered from 1.
QImage toolbarStrip() {
    // The strip has a fixed number of places, 1984 pixels in all, and places without a picture
    // below stay plain grey. A number above 124 would draw outside the image and be lost.
    const int n = 124;
    Canvas k(16 * n, 16, kGrey);
    // Numbers start at 1, so number 27 is placed at x 416. Scaling to 16 x 16 keeps a larger
    // picture from running into its neighbour, and transparent parts let the grey ground show.
    auto at = [&](int no, const QImage& img) { k.p.drawImage((no - 1) * 16, 0, img.scaled(16, 16)); };
    // Each picture is fetched by name through drawResourceImage, so the strip follows changes to
    // the single pictures. None of these names may be "TOOLBAR", which would call this function
    // again without end.
    at(1, drawResourceImage("KXBMPSTRUCT"));        // result manager
    at(2, drawResourceImage("FOLDER"));             // project navigator
    at(3, drawResourceImage("KXBMPCLOSE"));         // exit
    at(4, drawResourceImage("KXLVEDIT"));           // project settings
    at(5, drawResourceImage("KXFONTS"));            // translator
    at(6, drawResourceImage("KXEXCL"));             // info
    at(27, drawResourceImage("KXLVNACHL"));         // bill of quantities
    at(100, drawResourceImage("BMPBUILDINGROOM"));  // drawing manager
    at(103, drawResourceImage("KXTIME"));           // maintenance
    at(120, drawResourceImage("KXUPDATE"));         // help
    at(123, drawResourceImage("BMPWORD"));          // support
    return k.done();
}

}  // namespace

// Paints the picture of a name. An unknown name gives a null image, so callers can tell it from a
// picture that is merely empty. The results come as ARGB32 whatever format the drawer used.
QImage drawResourceImage(const std::string& name) {
    if (name == "TOOLBAR") return toolbarStrip();
    // The empty pictures are answered before the table is asked, as real transparent images of 16
    // or 32 pixels. A null image would look like an unknown name and have no size to lay out.
    if (name == "KXEMPTY" || name == "EMPTYICON") return blank(16);
    if (name == "LEDNONE") return blank(32);
    auto it = drawers().find(name);
    if (it == drawers().end()) return {};
    return it->second().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace tamo::common
