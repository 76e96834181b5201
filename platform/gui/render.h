#pragma once
// Renders a window or dialog to an image or PNG file, for tests and reviewers.
#include <string>

class QWidget;
class QImage;

namespace tamo::gui {

QImage renderWidget(QWidget* w);
bool saveWidgetPng(QWidget* w, const std::string& path);
// Writes the image as a PNG file: the pixels Qt's own writer would store, at
// a fraction of its time (a run writes a picture of every window it shows).
// False when the image is empty or the file cannot be written.
[[nodiscard]] bool savePng(const QImage& image, const std::string& path);
// The texts a user reads in the window, one a line: its title, labels,
// buttons, group and tab titles, edit and date fields, every item and column
// heading of its lists and drop-down lists. Taken beside each picture, so a
// run's pictures can be checked for their words.
std::string widgetTexts(QWidget* w);
// widgetTexts() beside the picture `pngPath` (".png" becomes ".txt").
bool saveWidgetTexts(QWidget* w, const std::string& pngPath);

}  // namespace tamo::gui
