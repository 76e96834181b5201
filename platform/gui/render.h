#pragma once
// Renders a window or dialog to an image or PNG file, for tests and reviewers.
#include <string>

class QWidget;
class QImage;

namespace tamo::gui {

QImage renderWidget(QWidget* w);
bool saveWidgetPng(QWidget* w, const std::string& path);

} // namespace tamo::gui
