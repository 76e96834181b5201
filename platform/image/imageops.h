#pragma once
// Window capture and the few image conversions the program needs: resize,
// reduction to two colours, bitmap files and the clipboard.
#include <QImage>

#include <string>

class QWidget;

namespace tamo::image {

// What the window shows, at its own size; a null window takes the primary
// screen. A null image when there is nothing to capture.
QImage captureWindow(QWidget* window);

// Scaled to exactly width by height (no aspect kept); sizes below 1 keep the
// image's own size.
QImage resized(const QImage& image, int width, int height);

// Black and white, each pixel by a threshold at half brightness: line
// drawings stay crisp where dithering would speckle them.
QImage monochrome(const QImage& image);

// Any format Qt reads; a null image when the file cannot be loaded.
QImage loadImage(const std::string& path);

// Writes a Windows bitmap file (.BMP) whatever the extension says.
bool saveBitmap(const QImage& image, const std::string& path);

// Puts the image on the clipboard; false when there is no GUI to hold it.
bool copyToClipboard(const QImage& image);

}  // namespace tamo::image
