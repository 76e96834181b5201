#include "platform/gui/render.h"

#include "platform/gui/application.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace tamo::gui {

QImage renderWidget(QWidget* w)
{
    if (!w) return {};
    ensureApplication();
    w->ensurePolished();
    return w->grab().toImage();
}

bool saveWidgetPng(QWidget* w, const std::string& path)
{
    QImage img = renderWidget(w);
    return !img.isNull() && img.save(QString::fromStdString(path), "PNG");
}

} // namespace tamo::gui
