/*
 * Reads enhanced and old-style Windows metafiles and replays their records as painter calls into a
 * QPicture, which can then be drawn at other sizes. readEnhanced and readWindows check the header,
 * walk the records and feed one MetafileBuilder, which holds the drawing state and the object
 * table and paints into the Metafile. Enhanced records pass through a world and page transform to
 * device units, while old-style ones stay in logical units. In both cases source_ is the rectangle
 * that play stretches onto its target. A file whose end record is not reached gives a null
 * pointer.
 */
#include "platform/image/metafile.h"

#include "platform/codepage/codepage.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace tamo::image {

namespace {

// Little-endian reads that never leave the buffer: out of range reads give 0.
struct Bytes {
    std::string_view b;
    std::uint8_t u8(std::size_t at) const { return at < b.size() ? static_cast<std::uint8_t>(b[at]) : 0; }
    // Each byte is checked by itself, so a read that straddles the end keeps the bytes that exist
    // and takes 0 for the rest.
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(u8(at) | (u8(at + 1) << 8)); }
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const { return u16(at) | (static_cast<std::uint32_t>(u16(at + 2)) << 16); }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    // The bits are copied with memcpy, as a pointer cast would break the aliasing rules. NaN and
    // infinity become 0 so that they cannot spread through a transform.
    float f32(std::size_t at) const {
        const std::uint32_t v = u32(at);
        float f;
        std::memcpy(&f, &v, sizeof f);
        return std::isfinite(f) ? f : 0.0f;
    }
    // Subtracts instead of adding, because at + n could wrap round for a huge n. In a buffer of
    // 100 bytes, has(96, 4) holds and has(96, 8) fails, since only 4 bytes remain.
    bool has(std::size_t at, std::size_t n) const { return at <= b.size() && n <= b.size() - at; }
};

// Red sits in the lowest byte: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF. The top byte
// is ignored.
QColor colorRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// One entry of the object table. Only the member that type names has meaning; an entry of type
// None just occupies its slot, and selecting it changes no tool.
struct GdiObject {
    enum Type { None, Pen, Brush, Font } type = None;
    QPen pen;
    QBrush brush;
    QFont font;
};

Qt::PenStyle penStyle(std::uint32_t style) {
    switch (style & 0xF) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// The style word packs three choices: dashes in the low four bits, the line end in 0xF00 and the
// join in 0xF000. For example 0x2201 gives a dashed pen with flat caps and mitred joins.
QPen makePen(std::uint32_t style, double width, std::uint32_t color) {
    QPen pen(colorRef(color));
    pen.setStyle(penStyle(style));
    pen.setWidthF(width > 0 ? width : 0.0);  // 0 draws one device pixel
    const std::uint32_t end = style & 0xF00, join = style & 0xF000;
    pen.setCapStyle(end == 0x100 ? Qt::SquareCap : end == 0x200 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
    return pen;
}

QBrush makeBrush(std::uint32_t style, std::uint32_t color, std::uint32_t hatch) {
    switch (style) {
    case 1: return QBrush(Qt::NoBrush);
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // The index is checked before the table is read; a hatch number of 6 or more becomes a
        // solid fill of the same colour.
        return QBrush(colorRef(color), hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    case 0: return QBrush(colorRef(color));
    default: return QBrush(Qt::gray);  // pattern brushes: their bitmap is not kept
    }
}

QFont makeFont(double height, int weight, bool italic, bool underline, bool strike, const QString& face) {
    QFont font(face.isEmpty() ? QStringLiteral("DejaVu Sans") : face);
    // The sign of the height is dropped, so -16 and 16 both give 16 pixels. A height that rounds
    // to 0 takes 12, because Qt accepts only pixel sizes above 0.
    const int px = static_cast<int>(std::lround(std::fabs(height)));
    font.setPixelSize(px > 0 ? px : 12);
    // A weight of 0 leaves Qt's default; others are held to the range 1 to 1000 that QFont takes.
    if (weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strike);
    return font;
}

// Angle in degrees of p as seen from the centre of the box, counter-clockwise from three o'clock
// as Qt counts it. Picture y grows downwards, hence the minus sign: a point straight above the
// centre gives 90, not -90.
double angleOf(const QRectF& box, QPointF p) {
    const QPointF c = box.center();
    return std::atan2(-(p.y() - c.y()), p.x() - c.x()) * 180.0 / M_PI;
}

}  // namespace

// Turns records into painter calls, keeping the device context state.
class MetafileBuilder {
public:
    // The painter opens on the picture at once, so these defaults are recorded as well. enhanced_
    // is still false here and apply sets no transform; readEnhanced switches it on and calls apply
    // again.
    explicit MetafileBuilder(Metafile& mf) : mf_(mf), painter_(&mf.picture_) {
        state_.pen = QPen(Qt::black, 0);
        state_.brush = QBrush(Qt::white);
        state_.font = makeFont(12, 400, false, false, false, {});
        apply();
    }

    // All that save and restore carry, the current position and the mapping included. The painter
    // holds its own copies of pen, brush, font and transform, so a change to one of those needs
    // apply. Position, text colour, alignment and fill rule are read from here at the moment of
    // drawing.
    struct State {
        QPen pen;
        QBrush brush;
        QFont font;
        QColor textColor = Qt::black;
        QColor bkColor = Qt::white;
        bool opaque = true;
        Qt::FillRule fill = Qt::OddEvenFill;
        std::uint32_t textAlign = 0;
        QPointF pos;
        // enhanced only: world transform and page mapping
        QTransform world;
        int mapMode = 1;
        QPointF winOrg, vpOrg;
        QSizeF winExt{1, 1}, vpExt{1, 1};
    };

    State state_;
    std::vector<State> stack_;
    // Slot number to tool. A map, because enhanced records name their own slots and may leave
    // gaps.
    std::map<std::uint32_t, GdiObject> objects_;
    // Pixels per millimetre, used by mapping modes 2 to 6 only. This value stays when the header
    // gives no sizes above zero.
    QSizeF pixelsPerMm_{3.78, 3.78};
    bool enhanced_ = false;

    // Ends the recording. It has to run before the picture is played, as the painter is still
    // writing into it until then.
    void finish() { painter_.end(); }

    void apply() {
        painter_.setPen(state_.pen);
        painter_.setBrush(state_.brush);
        painter_.setFont(state_.font);
        // Qt applies the left factor first: a point goes through the world transform and then from
        // page to device units.
        if (enhanced_) painter_.setTransform(state_.world * pageTransform());
    }

    // Builds the page-to-device step from the mapping mode. Modes 7 and 8 scale by the ratio of
    // viewport to window extents, modes 2 to 6 use fixed physical units, and the rest map one unit
    // to one pixel.
    QTransform pageTransform() const {
        double sx = 1, sy = 1;
        const auto& s = state_;
        switch (s.mapMode) {
        case 7:
        case 8:
            // A window extent of 0 would divide by zero, so that axis keeps scale 1.
            sx = s.winExt.width() ? s.vpExt.width() / s.winExt.width() : 1;
            sy = s.winExt.height() ? s.vpExt.height() / s.winExt.height() : 1;
            if (s.mapMode == 7) {  // isotropic: the smaller scale both ways
                // The signs survive so that a flipped axis stays flipped: a window of 200 by 100
                // on a viewport of 100 by -100 gives 0.5 and -1, which becomes 0.5 and -0.5.
                const double m = std::min(std::fabs(sx), std::fabs(sy));
                sx = std::copysign(m, sx);
                sy = std::copysign(m, sy);
            }
            break;
        // From here to mode 6, sx is the length of one unit in millimetres; the block after the
        // switch turns it into pixels.
        case 2: sx = 0.1; break;
        case 3: sx = 0.01; break;
        case 4: sx = 0.254; break;
        case 5: sx = 0.0254; break;
        case 6: sx = 25.4 / 1440; break;
        default: break;
        }
        if (s.mapMode >= 2 && s.mapMode <= 6) {
            // sy is worked out first, while sx still means millimetres. It is negative because y
            // grows upwards in these modes. In mode 2 at 3.78 pixels per millimetre, one unit
            // becomes 0.378 pixels across and -0.378 down.
            sy = -sx * pixelsPerMm_.height();
            sx *= pixelsPerMm_.width();
        }
        // Moves the window origin to zero, scales, then moves to the viewport origin. With window
        // origin 10, scale 2 and viewport origin 5, x = 30 lands at (30 - 10) * 2 + 5 = 45.
        return QTransform::fromTranslate(-s.winOrg.x(), -s.winOrg.y()) * QTransform::fromScale(sx, sy) *
               QTransform::fromTranslate(s.vpOrg.x(), s.vpOrg.y());
    }

    void save() { stack_.push_back(state_); }
    // With three saved states, -1 takes back the third and keeps two, while 1 takes back the first
    // and keeps none. A value of 0, or one that reaches past the stack, changes nothing.
    void restore(int relative) {
        // a negative value counts back from the top; a positive one names a level
        std::size_t keep;
        if (relative < 0) {
            // Widened first: the lowest int has no negation as an int.
            const std::size_t back = static_cast<std::size_t>(-static_cast<std::int64_t>(relative));
            if (back > stack_.size()) return;
            keep = stack_.size() - back;
        } else {
            if (relative < 1 || static_cast<std::size_t>(relative) > stack_.size()) return;
            keep = static_cast<std::size_t>(relative) - 1;
        }
        // Copied out before the resize, which destroys this entry and those above it.
        state_ = stack_[keep];
        stack_.resize(keep);
        apply();
    }

    // Puts the object into the slot the record names, replacing one that is already there.
    void create(std::uint32_t slot, GdiObject obj) { objects_[slot] = std::move(obj); }
    // Old-style metafiles put a new object into the lowest free slot.
    void createNext(GdiObject obj) {
        // With slots 0, 1 and 2 filled and 1 then removed, the next object lands in 1. Old-style
        // records do not say which slot they fill, so later selections depend on this order being
        // kept exactly.
        std::uint32_t slot = 0;
        while (objects_.count(slot)) ++slot;
        objects_[slot] = std::move(obj);
    }
    // The state holds copies of its tools, so one that is deleted while selected goes on drawing
    // until another is selected.
    void remove(std::uint32_t slot) { objects_.erase(slot); }
    void select(std::uint32_t slot) {
        // The top bit marks a built-in tool: 0x80000005 picks stock object 5, the empty brush.
        // Old-style slots are 16 bits wide and so never get here with that bit set.
        if (slot & 0x80000000u) {
            selectStock(slot & 0x7FFFFFFFu);
        } else {
            auto it = objects_.find(slot);
            // An unknown slot leaves the current tools as they are.
            if (it == objects_.end()) return;
            const GdiObject& o = it->second;
            if (o.type == GdiObject::Pen)
                state_.pen = o.pen;
            else if (o.type == GdiObject::Brush)
                state_.brush = o.brush;
            else if (o.type == GdiObject::Font)
                state_.font = o.font;
        }
        apply();
    }
    // Changes the state only; select calls apply afterwards. Pens of width 0 stay one device pixel
    // wide at whatever scale the picture is drawn.
    void selectStock(std::uint32_t index) {
        switch (index) {
        case 0: state_.brush = QBrush(Qt::white); break;
        case 1: state_.brush = QBrush(QColor(0xC0, 0xC0, 0xC0)); break;
        case 2: state_.brush = QBrush(QColor(0x80, 0x80, 0x80)); break;
        case 3: state_.brush = QBrush(QColor(0x40, 0x40, 0x40)); break;
        case 4: state_.brush = QBrush(Qt::black); break;
        case 5: state_.brush = QBrush(Qt::NoBrush); break;
        case 6: state_.pen = QPen(Qt::white, 0); break;
        case 7: state_.pen = QPen(Qt::black, 0); break;
        case 8: state_.pen = QPen(Qt::NoPen); break;
        default: break;
        }
    }

    // Counts what was handed to the painter. Polylines, polygons and texts that are turned away as
    // too short or empty return before this call.
    void drawn() { ++mf_.drawings_; }

    void polyline(const QPolygonF& p) {
        if (p.size() < 2) return;
        painter_.drawPolyline(p);
        drawn();
    }
    void polygon(const QPolygonF& p) {
        if (p.isEmpty()) return;
        painter_.drawPolygon(p, state_.fill);
        drawn();
    }
    // All outlines go into one path so that the fill rule works across them: under the odd-even
    // rule a square inside a square becomes a hole. Drawn one by one, the inner one would be
    // filled.
    void polyPolygon(const std::vector<QPolygonF>& polys) {
        QPainterPath path;
        path.setFillRule(state_.fill);
        for (const auto& p : polys) {
            if (p.isEmpty()) continue;
            path.addPolygon(p);
            path.closeSubpath();
        }
        painter_.drawPath(path);
        drawn();
    }
    // Curves take three points each: two controls and an end. The start is either the current
    // position or the list's own first point.
    void bezier(const QPolygonF& p, bool fromCurrent) {
        QPainterPath path;
        int i = 0;
        if (fromCurrent) {
            path.moveTo(state_.pos);
        } else {
            if (p.isEmpty()) return;
            path.moveTo(p[0]);
            i = 1;
        }
        // Seven points with their own start make two curves, from indices 1 and 4. One or two
        // points left over at the end are dropped.
        for (; i + 2 < p.size(); i += 3) path.cubicTo(p[i], p[i + 1], p[i + 2]);
        // Only stroked, since drawing the path normally would also fill the open curve with the
        // current brush.
        painter_.strokePath(path, state_.pen);
        // The current position moves only if at least one curve was added.
        if (fromCurrent && !path.isEmpty()) state_.pos = path.currentPosition();
        drawn();
    }
    void lineTo(QPointF p) {
        painter_.drawLine(state_.pos, p);
        state_.pos = p;
        drawn();
    }
    void rect(const QRectF& r) {
        painter_.drawRect(r.normalized());
        drawn();
    }
    void roundRect(const QRectF& r, double w, double h) {
        painter_.drawRoundedRect(r.normalized(), std::fabs(w) / 2, std::fabs(h) / 2);
        drawn();
    }
    void ellipse(const QRectF& r) {
        painter_.drawEllipse(r.normalized());
        drawn();
    }
    // kind: 0 arc, 1 chord, 2 pie; counter-clockwise from start to end
    void arc(const QRectF& box, QPointF start, QPointF end, int kind) {
        const QRectF r = box.normalized();
        const double a0 = angleOf(r, start);
        // The span is brought above 0 to run counter-clockwise: from 90 to 0 degrees gives -90,
        // then 270. Equal start and end angles give a full turn of 360.
        double span = angleOf(r, end) - a0;
        while (span <= 0) span += 360;
        // Qt counts arcs in sixteenths of a degree, so 90 degrees is passed as 1440.
        const int qa = static_cast<int>(std::lround(a0 * 16)), qs = static_cast<int>(std::lround(span * 16));
        if (kind == 0)
            painter_.drawArc(r, qa, qs);
        else if (kind == 1)
            painter_.drawChord(r, qa, qs);
        else
            painter_.drawPie(r, qa, qs);
        drawn();
    }
    void pixel(QPointF p, QColor c) {
        // The pen is borrowed for one point; save and restore keep the painter's pen in step with
        // state_.
        painter_.save();
        painter_.setPen(QPen(c, 0));
        painter_.drawPoint(p);
        painter_.restore();
        drawn();
    }
    void text(QPointF p, const QString& s) {
        if (s.isEmpty()) return;
        painter_.save();
        painter_.setPen(state_.textColor);
        const std::uint32_t a = state_.textAlign;
        // Both bits of 6 mean centred, so that test has to come before the one for right, which
        // looks at bit 2 alone. An alignment of 14 is thus centred, with its bottom edge on the
        // point.
        const int h = (a & 6) == 6 ? Qt::AlignHCenter : (a & 2) ? Qt::AlignRight : Qt::AlignLeft;
        if ((a & 24) == 24) {  // baseline
            // drawText with a point puts the baseline at its y and starts at its x, so right and
            // centred text is shifted by its measured width. A width of 40 at x = 100 starts at 60
            // or 80.
            QFontMetricsF fm(state_.font);
            double w = fm.horizontalAdvance(s);
            double x = h == Qt::AlignHCenter ? p.x() - w / 2 : h == Qt::AlignRight ? p.x() - w : p.x();
            painter_.drawText(QPointF(x, p.y()), s);
        } else {
            // Qt aligns text inside a rectangle, so one far larger than the text is laid with the
            // wanted edge, or its middle, on the reference point. Right-aligned text at x = 100
            // gets a box that ends at 100.
            const double big = 1e6;
            const double x = h == Qt::AlignLeft ? p.x() : h == Qt::AlignRight ? p.x() - big : p.x() - big / 2;
            const bool bottom = a & 8;
            QRectF box(x, bottom ? p.y() - big : p.y(), big, big);
            painter_.drawText(box, h | (bottom ? Qt::AlignBottom : Qt::AlignTop), s);
        }
        painter_.restore();
        drawn();
    }

    Metafile& mf_;
    QPainter painter_;
};

// Draws the picture so that source_ fills the target exactly, stretching each axis by itself. With
// a source 100 wide from x = 10 and a target 50 wide from 0, x = 60 lands at 25. An empty source
// draws nothing, as its scale would divide by zero.
void Metafile::play(QPainter& painter, const QRectF& target) const {
    if (source_.width() == 0 || source_.height() == 0) return;
    painter.save();
    const QTransform map = QTransform::fromTranslate(-source_.x(), -source_.y()) *
                           QTransform::fromScale(target.width() / source_.width(), target.height() / source_.height()) *
                           QTransform::fromTranslate(target.x(), target.y());
    // Combined with the transform already set, so the target is in the caller's own coordinates.
    painter.setTransform(map, true);
    painter.drawPicture(0, 0, picture_);
    painter.restore();
}

QImage Metafile::render(QSize size) const {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    play(p, QRectF(0, 0, size.width(), size.height()));
    p.end();
    return img;
}

// An empty file gives an empty string; nullopt is kept for a file that cannot be opened or read.
std::optional<std::string> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // In blocks: byte by byte through a stream iterator is slow unoptimised.
    std::string data;
    // The last, short block makes read fail yet still counts its bytes, hence the second test in
    // the loop. A file of 100000 bytes comes as 65536 and then 34464.
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) data.append(block, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return data;
}

// ------------------------------------------------------------ enhanced

namespace {

constexpr std::uint32_t kEmfSignature = 0x464D4520u;  // " EMF"

QPolygonF points32(const Bytes& r, std::size_t at, std::uint32_t count) {
    QPolygonF p;
    // A list that does not fit in the record comes back empty instead of cut off. The test also
    // stands before reserve, so a wild count cannot ask for a huge allocation.
    if (!r.has(at, static_cast<std::size_t>(count) * 8)) return p;
    p.reserve(static_cast<int>(count));
    for (std::uint32_t i = 0; i < count; ++i) p << QPointF(r.i32(at + i * 8), r.i32(at + i * 8 + 4));
    return p;
}
QPolygonF points16(const Bytes& r, std::size_t at, std::uint32_t count) {
    QPolygonF p;
    if (!r.has(at, static_cast<std::size_t>(count) * 4)) return p;
    p.reserve(static_cast<int>(count));
    for (std::uint32_t i = 0; i < count; ++i) p << QPointF(r.i16(at + i * 4), r.i16(at + i * 4 + 2));
    return p;
}
QRectF box32(const Bytes& r, std::size_t at) {
    // The corners are kept in the order given, so width or height may be negative; the drawing
    // methods normalise the box.
    return QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12)));
}

// Polygons, lines and curves of one point list, with 32- or 16-bit points;
// a line from the current position moves it to the list's last point.
void drawEnhancedPoints(MetafileBuilder& b, std::uint32_t type, const Bytes& r) {
    auto& s = b.state_;
    switch (type) {
    case 2: b.bezier(points32(r, 28, r.u32(24)), false); break;
    case 85: b.bezier(points16(r, 28, r.u32(24)), false); break;
    case 5: b.bezier(points32(r, 28, r.u32(24)), true); break;
    case 88: b.bezier(points16(r, 28, r.u32(24)), true); break;
    case 3: b.polygon(points32(r, 28, r.u32(24))); break;
    case 86: b.polygon(points16(r, 28, r.u32(24))); break;
    case 4: b.polyline(points32(r, 28, r.u32(24))); break;
    case 87: b.polyline(points16(r, 28, r.u32(24))); break;
    default: {  // 6, 89
        QPolygonF p = type == 6 ? points32(r, 28, r.u32(24)) : points16(r, 28, r.u32(24));
        if (p.isEmpty()) break;
        // The current position becomes the first point: from (0,0), a list of (10,0) and (10,10)
        // draws three points and leaves the position at (10,10).
        p.prepend(s.pos);
        b.polyline(p);
        s.pos = p.last();
        break;
    }
    }
}

// Several polygons or lines of one record; counts beyond the record's total
// end the list.
void drawEnhancedPolyPoints(MetafileBuilder& b, std::uint32_t type, const Bytes& r) {
    const std::uint32_t n = r.u32(24), total = r.u32(28);
    const bool wide = type == 7 || type == 8;
    if (!r.has(32, static_cast<std::size_t>(n) * 4)) return;
    // The points of all parts follow the table of counts. With two parts of 3 and 4 wide points
    // they begin at 32 + 8 = 40, and the second part at 40 + 24 = 64.
    std::size_t at = 32 + static_cast<std::size_t>(n) * 4;
    std::uint64_t sum = 0;
    std::vector<QPolygonF> polys;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t c = r.u32(32 + i * 4);
        // Summed in 64 bits, so that large counts cannot wrap round and slip under the total.
        sum += c;
        if (sum > total) break;
        polys.push_back(wide ? points32(r, at, c) : points16(r, at, c));
        at += static_cast<std::size_t>(c) * (wide ? 8 : 4);
    }
    if (type == 8 || type == 91)
        b.polyPolygon(polys);
    else
        for (const auto& p : polys) b.polyline(p);
}

// The page mapping and the world transform; each change maps the drawing anew.
void setEnhancedMapping(MetafileBuilder& b, std::uint32_t type, const Bytes& r) {
    auto& s = b.state_;
    switch (type) {
    case 9: s.winExt = QSizeF(r.i32(8), r.i32(12)); break;
    case 10: s.winOrg = QPointF(r.i32(8), r.i32(12)); break;
    case 11: s.vpExt = QSizeF(r.i32(8), r.i32(12)); break;
    case 12: s.vpOrg = QPointF(r.i32(8), r.i32(12)); break;
    case 17: s.mapMode = r.i32(8); break;
    case 35: s.world = QTransform(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28)); break;
    default: {  // 36
        const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
        switch (r.u32(32)) {
        case 1: s.world = QTransform(); break;
        // The new transform acts before the old one here and after it in the next case. With an
        // old scale of 2 and a new shift of 10, x = 1 becomes (1 + 10) * 2 = 22 here, but 1 * 2 +
        // 10 = 12 there.
        case 2: s.world = x * s.world; break;
        case 3: s.world = s.world * x; break;
        case 4: s.world = x; break;
        default: break;
        }
        break;
    }
    }
    b.apply();
}

// Pens, brushes and fonts made, selected and deleted.
void handleEnhancedObject(MetafileBuilder& b, std::uint32_t type, const Bytes& r) {
    switch (type) {
    case 37: b.select(r.u32(8)); break;
    case 38: {
        GdiObject o{GdiObject::Pen, makePen(r.u32(12), r.i32(16), r.u32(24)), {}, {}};
        b.create(r.u32(8), o);
        break;
    }
    case 95: {
        const std::uint32_t style = r.u32(28);
        const bool geometric = style & 0x10000;
        // Only a geometric pen has a width in logical units; others get 0 and draw one device
        // pixel.
        GdiObject o{GdiObject::Pen, makePen(style, geometric ? r.u32(32) : 0, r.u32(40)), {}, {}};
        if (r.u32(36) == 1) o.pen.setStyle(Qt::NoPen);  // null brush: nothing drawn
        b.create(r.u32(8), o);
        break;
    }
    case 39: {
        GdiObject o{GdiObject::Brush, {}, makeBrush(r.u32(12), r.u32(16), r.u32(20)), {}};
        b.create(r.u32(8), o);
        break;
    }
    case 40: b.remove(r.u32(8)); break;
    default: {  // 82
        QString face;
        // The name ends at a zero character or after 32 characters, whichever comes first.
        for (std::size_t i = 0; i < 32 && r.has(40 + i * 2, 2); ++i) {
            const std::uint16_t ch = r.u16(40 + i * 2);
            if (!ch) break;
            face.append(QChar(ch));
        }
        GdiObject o{GdiObject::Font, {}, {}, makeFont(r.i32(12), r.i32(28), r.u8(32), r.u8(33), r.u8(34), face)};
        b.create(r.u32(8), o);
        break;
    }
    }
}

// A text of 16-bit characters at its reference point.
void drawEnhancedText(MetafileBuilder& b, const Bytes& r) {
    const std::uint32_t n = r.u32(44), off = r.u32(48);
    // The text's offset counts from the start of the record, its 8 header bytes included, which is
    // why r begins at the header.
    if (!r.has(off, static_cast<std::size_t>(n) * 2)) return;
    QString text;
    for (std::uint32_t i = 0; i < n; ++i) text.append(QChar(r.u16(off + i * 2)));
    b.text(QPointF(r.i32(36), r.i32(40)), text);
}

// Plays one record; false at the end-of-file record. Records this reader
// does not know are passed over.
bool playEnhancedRecord(MetafileBuilder& b, std::uint32_t type, const Bytes& r) {
    // Cases that set only colours, alignment, fill rule or position skip apply, because the
    // painter holds no copy of them.
    auto& s = b.state_;
    switch (type) {
    case 2:
    case 85:
    case 5:
    case 88:
    case 3:
    case 86:
    case 4:
    case 87:
    case 6:
    case 89: drawEnhancedPoints(b, type, r); break;
    case 7:
    case 8:
    case 90:
    case 91: drawEnhancedPolyPoints(b, type, r); break;
    case 9:
    case 10:
    case 11:
    case 12:
    case 17:
    case 35:
    case 36: setEnhancedMapping(b, type, r); break;
    case 14: return false;
    case 15: b.pixel(QPointF(r.i32(8), r.i32(12)), colorRef(r.u32(16))); break;
    case 18: s.opaque = r.u32(8) == 2; break;
    case 19: s.fill = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
    case 22: s.textAlign = r.u32(8); break;
    case 24: s.textColor = colorRef(r.u32(8)); break;
    case 25: s.bkColor = colorRef(r.u32(8)); break;
    case 27: s.pos = QPointF(r.i32(8), r.i32(12)); break;
    case 33: b.save(); break;
    case 34: b.restore(r.i32(8)); break;
    case 37:
    case 38:
    case 95:
    case 39:
    case 40:
    case 82: handleEnhancedObject(b, type, r); break;
    case 42: b.ellipse(box32(r, 8)); break;
    case 43: b.rect(box32(r, 8)); break;
    case 44: b.roundRect(box32(r, 8), r.i32(24), r.i32(28)); break;
    case 45:
    case 46:
    // The three types are consecutive, so the difference is the kind that arc expects: 45 an arc,
    // 46 a chord, 47 a pie.
    case 47: b.arc(box32(r, 8), QPointF(r.i32(24), r.i32(28)), QPointF(r.i32(32), r.i32(36)), type - 45); break;
    case 54: b.lineTo(QPointF(r.i32(8), r.i32(12))); break;
    case 84: drawEnhancedText(b, r); break;
    default: break;
    }
    return true;
}

// Plays the records from `pos` on; true when the end-of-file record was
// reached, false when the records were cut short or damaged before it.
bool playEnhancedRecords(MetafileBuilder& b, std::string_view bytes, std::size_t pos) {
    const Bytes f{bytes};
    while (f.has(pos, 8)) {
        const std::uint32_t type = f.u32(pos), size = f.u32(pos + 4);
        // The size includes the 8 header bytes. A smaller one, 0 above all, would stop pos from
        // moving past the record and could loop for ever.
        if (size < 8 || size % 4 || !f.has(pos, size)) break;
        // Each record sees only its own bytes, so a wrong count inside it cannot read into the
        // next one.
        if (!playEnhancedRecord(b, type, Bytes{bytes.substr(pos, size)})) return true;
        pos += size;
    }
    return false;
}

}  // namespace

std::unique_ptr<Metafile> readEnhanced(std::string_view bytes) {
    const Bytes f{bytes};
    // The 88 bytes cover each header field read below; a longer header is allowed, and its extra
    // bytes are skipped by starting at headerSize.
    if (!f.has(0, 88) || f.u32(0) != 1 || f.u32(40) != kEmfSignature) return nullptr;
    const std::uint32_t headerSize = f.u32(4);
    if (headerSize < 88 || headerSize > bytes.size() || headerSize % 4) return nullptr;

    auto mf = std::make_unique<Metafile>();
    mf->kind_ = Metafile::Kind::Enhanced;
    const QRectF bounds = box32(f, 8);
    const QRectF frame = box32(f, 24);
    // The frame's sides span up to 2^32; a size that no int holds marks a damaged header.
    constexpr double kIntLimit = 2147483647.0;
    if (std::fabs(frame.width()) > kIntLimit || std::fabs(frame.height()) > kIntLimit) return nullptr;
    mf->frame_ = QSize(static_cast<int>(frame.width()), static_cast<int>(frame.height()));
    // device bounds are inclusive
    mf->source_ = QRectF(bounds.x(), bounds.y(), bounds.width() + 1, bounds.height() + 1);

    MetafileBuilder b(*mf);
    // Has to be set before the apply below, which then records the first transform.
    b.enhanced_ = true;
    const double devX = f.i32(72), devY = f.i32(76), mmX = f.i32(80), mmY = f.i32(84);
    // A device of 1920 pixels over 508 millimetres gives about 3.78 pixels per millimetre. The
    // default stays unless all four sizes are above zero.
    if (devX > 0 && devY > 0 && mmX > 0 && mmY > 0) b.pixelsPerMm_ = QSizeF(devX / mmX, devY / mmY);
    b.apply();

    const bool sawEof = playEnhancedRecords(b, bytes, headerSize);
    // Comes before both returns, so the picture is complete when the caller receives it.
    b.finish();
    if (!sawEof) return nullptr;  // cut short or damaged
    return mf;
}

// ------------------------------------------------------------ old-style

bool looksLikeWindowsMetafile(std::string_view bytes) {
    const Bytes f{bytes};
    if (!f.has(0, 18)) return false;
    // The header length is given in 16-bit words; 9 words are the 18 bytes after which readWindows
    // starts its records.
    const std::uint16_t type = f.u16(0), headerWords = f.u16(2), version = f.u16(4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

std::uint32_t windowsMetafileSize(std::string_view bytes) {
    const Bytes f{bytes};
    // Doubled in 64 bits: 0x80000000 words would wrap to 0 in 32 bits, but is capped at 0xFFFFFFFF
    // here.
    const std::uint64_t words = f.u32(6);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(words * 2, 0xFFFFFFFFu));
}

namespace {

QString ansiText(const Bytes& r, std::size_t at, std::size_t n) {
    // Text that runs past the record comes back empty, and the builder then draws nothing for it.
    if (!r.has(at, n)) return {};
    return QString::fromStdString(cp::toUtf8(r.b.substr(at, n), cp::CodePage::CP1252));
}

QPolygonF points16w(const Bytes& r, std::size_t at, std::size_t count) {
    QPolygonF p;
    if (!r.has(at, count * 4)) return p;
    // Point lists store x before y, unlike the single points of old-style records, which store y
    // first.
    for (std::size_t i = 0; i < count; ++i) p << QPointF(r.i16(at + i * 4), r.i16(at + i * 4 + 2));
    return p;
}

// Old-style rectangles come as bottom, right, top, left.
QRectF box16(const Bytes& r, std::size_t at) {
    return QRectF(QPointF(r.i16(at + 6), r.i16(at + 4)), QPointF(r.i16(at + 2), r.i16(at)));
}

}  // namespace

// Old-style records are drawn in logical units without a transform; the window origin and extent
// only decide source_ at the end.
std::unique_ptr<Metafile> readWindows(std::string_view bytes, QSize frame, const QRectF* fallbackSource) {
    if (!looksLikeWindowsMetafile(bytes)) return nullptr;
    const Bytes f{bytes};
    auto mf = std::make_unique<Metafile>();
    mf->kind_ = Metafile::Kind::Windows;
    mf->frame_ = frame;

    MetafileBuilder b(*mf);
    std::optional<QPointF> winOrg;
    std::optional<QSizeF> winExt;
    // Union of the boxes of lines and shapes, for files that name no window. Texts and single
    // pixels do not widen it.
    QRectF drawnBox;

    bool sawEof = false;
    std::size_t pos = 18;
    while (f.has(pos, 6)) {
        // Record sizes count 16-bit words and include the 6-byte header: 5 words are 10 bytes, of
        // which 4 are parameters. The check for less than 6 also keeps size - 6 below from
        // wrapping round.
        const std::uint64_t size = static_cast<std::uint64_t>(f.u32(pos)) * 2;
        const std::uint16_t fn = f.u16(pos + 4);
        if (size < 6 || !f.has(pos, size)) break;
        if (fn == 0) {
            sawEof = true;
            break;
        }
        const Bytes r{bytes.substr(pos + 6, size - 6)};  // the parameters
        auto& s = b.state_;
        auto note = [&](const QRectF& box) { drawnBox = drawnBox.isNull() ? box : drawnBox.united(box); };
        switch (fn) {
        case 0x0201: s.bkColor = colorRef(r.u32(0)); break;
        case 0x0102: s.opaque = r.u16(0) == 2; break;
        case 0x0106: s.fill = r.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
        case 0x0209: s.textColor = colorRef(r.u32(0)); break;
        case 0x012E: s.textAlign = r.u16(0); break;
        case 0x020B: winOrg = QPointF(r.i16(2), r.i16(0)); break;
        case 0x020C: winExt = QSizeF(r.i16(2), r.i16(0)); break;
        case 0x0214: s.pos = QPointF(r.i16(2), r.i16(0)); break;
        case 0x0213: {
            const QPointF p(r.i16(2), r.i16(0));
            // Noted before lineTo, which moves s.pos to the end of the line.
            note(QRectF(s.pos, p).normalized());
            b.lineTo(p);
            break;
        }
        case 0x0324:
        case 0x0325: {
            const QPolygonF p = points16w(r, 2, r.u16(0));
            note(p.boundingRect());
            if (fn == 0x0324)
                b.polygon(p);
            else
                b.polyline(p);
            break;
        }
        case 0x0538: {
            const std::size_t n = r.u16(0);
            // The points start after the table of counts: two polygons of 4 points each have
            // theirs at 6 and 22.
            std::size_t at = 2 + n * 2;
            std::vector<QPolygonF> polys;
            for (std::size_t i = 0; i < n && r.has(2 + i * 2, 2); ++i) {
                const std::size_t c = r.u16(2 + i * 2);
                polys.push_back(points16w(r, at, c));
                note(polys.back().boundingRect());
                at += c * 4;
            }
            b.polyPolygon(polys);
            break;
        }
        case 0x041B:
            note(box16(r, 0).normalized());
            b.rect(box16(r, 0));
            break;
        case 0x0418:
            note(box16(r, 0).normalized());
            b.ellipse(box16(r, 0));
            break;
        case 0x061C:
            note(box16(r, 4).normalized());
            // The corner height and width come first in this record, so the box starts at byte 4.
            b.roundRect(box16(r, 4), r.i16(2), r.i16(0));
            break;
        case 0x0817:
        case 0x0830:
        case 0x081A: {
            const QRectF box = box16(r, 8);
            note(box.normalized());
            // Parameters run backwards: the end point at 0, the start point at 4, then the box at
            // 8, each with y before x.
            b.arc(box, QPointF(r.i16(6), r.i16(4)), QPointF(r.i16(2), r.i16(0)),
                  fn == 0x0817   ? 0
                  : fn == 0x0830 ? 1
                                 : 2);
            break;
        }
        case 0x041F: b.pixel(QPointF(r.i16(6), r.i16(4)), colorRef(r.u32(0))); break;
        case 0x0521: {
            // The text is padded to an even length and its position follows. With n = 5 the text
            // fills 2 to 6, y is at 8 and x at 10.
            const std::size_t n = r.u16(0), padded = (n + 1) & ~std::size_t(1);
            b.text(QPointF(r.i16(2 + padded + 2), r.i16(2 + padded)), ansiText(r, 2, n));
            break;
        }
        case 0x0A32: {
            const std::size_t n = r.u16(4), options = r.u16(6);
            // Either of the two option bits means that a rectangle of 8 bytes stands before the
            // text, which then starts at 16 instead of 8.
            const std::size_t at = 8 + ((options & 6) ? 8 : 0);
            b.text(QPointF(r.i16(2), r.i16(0)), ansiText(r, at, n));
            break;
        }
        case 0x001E: b.save(); break;
        case 0x0127: b.restore(r.i16(0)); break;
        // The width is a pair of 16-bit values of which the first is used, so the colour starts at
        // byte 6.
        case 0x02FA: b.createNext({GdiObject::Pen, makePen(r.u16(0), r.i16(2), r.u32(6)), {}, {}}); break;
        case 0x02FC: b.createNext({GdiObject::Brush, {}, makeBrush(r.u16(0), r.u32(2), r.u16(6)), {}}); break;
        case 0x02FB: {
            std::string face;
            for (std::size_t i = 18; i < 50 && r.has(i, 1) && r.u8(i); ++i) face += static_cast<char>(r.u8(i));
            b.createNext({GdiObject::Font,
                          {},
                          {},
                          makeFont(r.i16(0), r.i16(8), r.u8(10), r.u8(11), r.u8(12),
                                   QString::fromStdString(cp::toUtf8(face, cp::CodePage::CP1252)))});
            break;
        }
        // objects we do not draw still take their slot
        case 0x00F7:
        case 0x01F9:
        case 0x0142:
        case 0x06FF: b.createNext({}); break;
        case 0x012D: b.select(r.u16(0)); break;
        case 0x01F0: b.remove(r.u16(0)); break;
        default: break;
        }
        pos += size;
    }
    b.finish();
    if (!sawEof) return nullptr;
    // A window given by the records wins over the caller's rectangle, which wins over the box of
    // what was drawn. If only the extent is known, say 200 by 100, the source starts at (0,0).
    if (winOrg || winExt) {
        const QPointF o = winOrg.value_or(QPointF(0, 0));
        const QSizeF e = winExt.value_or(fallbackSource ? fallbackSource->size() : drawnBox.size());
        mf->source_ = QRectF(o, e);
    } else if (fallbackSource) {
        mf->source_ = *fallbackSource;
    } else {
        mf->source_ = drawnBox;
    }
    return mf;
}

// Reads only the 22 bytes in front of the metafile. readWindows looks for its own header at byte
// 0, so it has to be given what follows them. unitsPerInch is passed on as stored and may be 0, so
// test it before dividing.
std::optional<PlaceableHeader> readPlaceableHeader(std::string_view bytes) {
    const Bytes f{bytes};
    if (!f.has(0, 22) || f.u32(0) != PlaceableHeader::kKey) return std::nullopt;
    PlaceableHeader h;
    h.left = f.i16(6);
    h.top = f.i16(8);
    h.right = f.i16(10);
    h.bottom = f.i16(12);
    h.unitsPerInch = f.u16(14);
    return h;
}

}  // namespace tamo::image
