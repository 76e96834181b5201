#include "platform/gui/render.h"

#include "platform/fs/fs.h"
#include "platform/gui/application.h"

#include <zlib.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QColorSpace>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace tamo::gui {

namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

void set32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

// Ends the chunk whose length field stands at `start`: its length and CRC.
void closeChunk(std::string& out, std::size_t start) {
    set32(out, start, static_cast<std::uint32_t>(out.size() - start - 8));
    const auto* type = reinterpret_cast<const Bytef*>(out.data() + start + 4);
    put32(out, static_cast<std::uint32_t>(crc32(0, type, static_cast<uInt>(out.size() - start - 4))));
}

std::size_t openChunk(std::string& out, const char* type) {
    const std::size_t start = out.size();
    put32(out, 0);
    out.append(type, 4);
    return start;
}

// The PNG of an 8-bit RGB (RGB32) or RGBA (ARGB32) image. Qt's writer has
// libpng try every row filter on every row and zlib compress at its default
// level; on window pictures (large flat areas) unfiltered rows at level 3
// come out a few percent larger in a quarter of the time. These pictures are
// for tests and reviewers only: level 1 took 0.06 CPU-s where level 3 took
// 0.15 on 34 dialogs of a program run (22 MB of pixels), 7 % larger files.
bool encodePng(const QImage& image, std::string& png) {
    const bool alpha = image.format() == QImage::Format_ARGB32;
    const int w = image.width(), h = image.height();
    const std::size_t channels = alpha ? 4 : 3;
    png.assign("\x89PNG\r\n\x1a\n", 8);
    std::size_t chunk = openChunk(png, "IHDR");
    put32(png, static_cast<std::uint32_t>(w));
    put32(png, static_cast<std::uint32_t>(h));
    png += '\x08';                   // bits per channel
    png += alpha ? '\x06' : '\x02';  // RGBA or RGB
    png.append(3, '\0');             // deflate, adaptive filtering, no interlace
    closeChunk(png, chunk);
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        chunk = openChunk(png, "pHYs");
        put32(png, static_cast<std::uint32_t>(image.dotsPerMeterX()));
        put32(png, static_cast<std::uint32_t>(image.dotsPerMeterY()));
        png += '\x01';  // per metre
        closeChunk(png, chunk);
    }

    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK) return false;
    chunk = openChunk(png, "IDAT");
    std::vector<unsigned char> row(1 + channels * static_cast<std::size_t>(w));  // filter byte 0: none
    unsigned char out[1 << 16];
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
        const auto* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* to = row.data() + 1;
        for (int x = 0; x < w; ++x) {
            const QRgb p = px[x];
            *to++ = static_cast<unsigned char>(qRed(p));
            *to++ = static_cast<unsigned char>(qGreen(p));
            *to++ = static_cast<unsigned char>(qBlue(p));
            if (alpha) *to++ = static_cast<unsigned char>(qAlpha(p));
        }
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out;
            z.avail_out = sizeof out;
            const int r = deflate(&z, flush);
            if (r == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            png.append(reinterpret_cast<const char*>(out), sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    if (!ok) return false;
    closeChunk(png, chunk);
    closeChunk(png, openChunk(png, "IEND"));
    return true;
}

}  // namespace

QImage renderWidget(QWidget* w) {
    if (!w) return {};
    ensureApplication();
    w->ensurePolished();
    return w->grab().toImage();
}

bool saveWidgetPng(QWidget* w, const std::string& path) { return savePng(renderWidget(w), path); }

namespace {

void addText(std::string& out, const QString& text) {
    // Without the mnemonics' marks: the words as the user reads them.
    QString t = text.trimmed();
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (t.isEmpty()) return;
    std::string line = t.toStdString();
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    out += line + "\n";
}

// Every display text of a model: its column and row headings and its items,
// the children of tree items included.
void addModel(std::string& out, const QAbstractItemModel* m, const QModelIndex& parent = {}) {
    if (!m) return;
    const int rows = m->rowCount(parent), cols = m->columnCount(parent);
    if (!parent.isValid())
        for (int c = 0; c < cols; ++c) addText(out, m->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QModelIndex i = m->index(r, c, parent);
            addText(out, m->data(i).toString());
            if (c == 0 && m->hasChildren(i)) addModel(out, m, i);
        }
}

}  // namespace

std::string widgetTexts(QWidget* w) {
    std::string out;
    if (!w) return out;
    addText(out, w->windowTitle());
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w)) continue;
        if (auto* l = qobject_cast<QLabel*>(c))
            addText(out, l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            addText(out, b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            addText(out, g->title());
        else if (auto* d = qobject_cast<QDateTimeEdit*>(c))
            addText(out, d->text());
        else if (auto* e = qobject_cast<QLineEdit*>(c)) {
            if (!qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QDateTimeEdit*>(e->parentWidget()))
                addText(out, e->text());
        } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
            addText(out, cb->currentText());
            addModel(out, cb->model());
        } else if (auto* t = qobject_cast<QTextEdit*>(c))
            addText(out, t->toPlainText());
        else if (auto* pt = qobject_cast<QPlainTextEdit*>(c))
            addText(out, pt->toPlainText());
        else if (auto* tb = qobject_cast<QTabBar*>(c)) {
            for (int i = 0; i < tb->count(); ++i) addText(out, tb->tabText(i));
        } else if (auto* v = qobject_cast<QAbstractItemView*>(c)) {
            if (!qobject_cast<QHeaderView*>(v)) addModel(out, v->model());
        }
    }
    return out;
}

bool saveWidgetTexts(QWidget* w, const std::string& pngPath) {
    std::string path = pngPath;
    if (path.ends_with(".png")) path.resize(path.size() - 4);
    return fs::writeFileAtomic(path + ".txt", widgetTexts(w), false);
}

bool savePng(const QImage& image, const std::string& path) {
    if (image.isNull()) return false;
    // What this writer does not store as Qt does (other pixel formats, text,
    // a colour space, an offset) goes to Qt's writer.
    const QImage::Format f = image.format();
    const bool plain = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
                       f == QImage::Format_ARGB32_Premultiplied;
    if (!plain || !image.textKeys().isEmpty() || image.colorSpace().isValid() || !image.offset().isNull())
        return image.save(QString::fromStdString(path), "PNG");
    std::string png;
    if (!encodePng(f == QImage::Format_ARGB32_Premultiplied ? image.convertToFormat(QImage::Format_ARGB32) : image,
                   png))
        return false;
    // Beside and renamed into place: a failed write leaves no half picture.
    return fs::writeFileAtomic(path, png, false);
}

}  // namespace tamo::gui
