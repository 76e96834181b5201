/*
 * Answers with the text set for tests if there is one, an empty one included, and otherwise with
 * the text on Qt's clipboard.
 */
#include "platform/gui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tamo::gui {

namespace {
std::optional<std::string>& clipboardOverride() {
    static std::optional<std::string> text;
    return text;
}
}  // namespace

std::string clipboardText() {
    if (clipboardOverride()) return *clipboardOverride();
    // Qt's clipboard needs a QGuiApplication; without one the answer is empty.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return {};
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return {};
    return data->text().toStdString();
}

void setClipboardTextForTest(std::optional<std::string> text) { clipboardOverride() = std::move(text); }

}  // namespace tamo::gui
