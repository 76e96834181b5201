/*
 * Wraps Qt's image classes in free functions that keep no state between calls. Failure travels as
 * a null image: the converters hand a null input straight back, while saving and copying to the
 * clipboard answer false for one.
 */
#include "platform/image/imageops.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace tamo::image {

QImage captureWindow(QWidget* window) {
    if (window) return window->grab().toImage();
    // The cast gives null both when no application object exists and when it is a console one;
    // asking for a screen needs the GUI kind.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

QImage resized(const QImage& image, int width, int height) {
    if (image.isNull() || width < 1 || height < 1) return image;
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage monochrome(const QImage& image) {
    if (image.isNull()) return image;
    // flatten transparency onto white first, as a window would show it
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const double a = c.alphaF();
                // White shows through by 1 - a: black at alpha 0.25 gives 0 * 0.25 + 0.75 = 0.75,
                // about 191 of 255, which the threshold below turns white.
                flat.setPixelColor(
                    x, y, QColor::fromRgbF(c.redF() * a + (1 - a), c.greenF() * a + (1 - a), c.blueF() * a + (1 - a)));
            }
        rgb = flat;
    }
    QImage grey = rgb.convertToFormat(QImage::Format_Grayscale8);
    QImage mono(grey.size(), QImage::Format_Mono);
    // The loop below writes palette indices, not colours, so index 1 has to be white.
    mono.setColorCount(2);
    mono.setColor(0, qRgb(0, 0, 0));
    mono.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) mono.setPixel(x, y, line[x] >= 128 ? 1 : 0);
    }
    return mono;
}

QImage loadImage(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    // The file's content picks the decoder, so a PNG named .bmp still loads.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

bool saveBitmap(const QImage& image, const std::string& path) {
    if (image.isNull()) return false;
    return image.save(QString::fromStdString(path), "BMP");
}

bool copyToClipboard(const QImage& image) {
    if (image.isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setImage(image);
    return true;
}

}  // namespace tamo::image
