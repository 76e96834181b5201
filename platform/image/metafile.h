#pragma once
// Windows metafiles (enhanced, old-style and placeable) read into a picture
// that can be drawn with QPainter. Our own reader covers the records that line
// drawings use: lines, polylines, polygons, rectangles, ellipses, arcs, text,
// pens, brushes and fonts, the mapping records and the DC stack. Records of
// other kinds are skipped.
#include <QPicture>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QPainter;
class QImage;

namespace tamo::image {

// The 22-byte header in front of a placeable metafile.
struct PlaceableHeader {
    static constexpr std::uint32_t kKey = 0x9AC6CDD7u;
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint16_t unitsPerInch = 0;
};

class Metafile;
std::unique_ptr<Metafile> readEnhanced(std::string_view bytes);
std::unique_ptr<Metafile> readWindows(std::string_view bytes, QSize frame, const QRectF* fallbackSource);

class Metafile {
public:
    enum class Kind { Enhanced, Windows };

    Kind kind() const { return kind_; }
    // The picture size in hundredths of a millimetre.
    QSize frameSize() const { return frame_; }
    void setFrameSize(QSize frame) { frame_ = frame; }
    // The rectangle of record coordinates that fills the picture: origin and
    // extent, so a negative extent means that axis runs the other way.
    QRectF source() const { return source_; }
    // Number of drawing records taken into the picture.
    int drawingCount() const { return drawings_; }
    const QPicture& picture() const { return picture_; }

    // Draws the picture scaled into `target`.
    void play(QPainter& painter, const QRectF& target) const;
    // The picture on a white image of the given size.
    QImage render(QSize size) const;

private:
    friend class MetafileBuilder;
    friend std::unique_ptr<Metafile> readEnhanced(std::string_view bytes);
    friend std::unique_ptr<Metafile> readWindows(std::string_view bytes, QSize frame, const QRectF* fallbackSource);
    Kind kind_ = Kind::Enhanced;
    QSize frame_;
    QRectF source_;
    int drawings_ = 0;
    QPicture picture_;
};

// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> readFileBytes(const std::string& path);

// An enhanced metafile: nullptr when the bytes are not one or are damaged.
std::unique_ptr<Metafile> readEnhanced(std::string_view bytes);

// True when the bytes begin with an old-style metafile header.
bool looksLikeWindowsMetafile(std::string_view bytes);
// The size in bytes that an old-style header claims for its metafile.
std::uint32_t windowsMetafileSize(std::string_view bytes);
// An old-style metafile drawn with the given picture size (0.01 mm);
// nullptr when the records are damaged.
std::unique_ptr<Metafile> readWindows(std::string_view bytes, QSize frame, const QRectF* fallbackSource = nullptr);

// The header of a placeable metafile; nullopt without the key.
std::optional<PlaceableHeader> readPlaceableHeader(std::string_view bytes);

}  // namespace tamo::image
