/*
 * Wraps small window operations over Qt widgets and the dialog layer's controls; null windows and
 * null list entries are tolerated.
 */
#include "common/winhelpers.h"

#include "platform/gui/dialog.h"

#include <QDialog>
#include <QWidget>

namespace tamo::common {

bool SETTOOLTIP(gui::Control& control, const std::string& text) {
    control.setTooltip(text);
    return true;
}

std::vector<gui::Control*> GETALLCONTROLS(const gui::Dialog& window) {
    std::vector<gui::Control*> out;
    QWidget* w = window.window();
    if (!w) return out;
    // Qt lists direct children only, and raising or lowering a child changes this order.
    for (QObject* child : w->children()) {
        auto* cw = qobject_cast<QWidget*>(child);
        if (!cw || qobject_cast<QDialog*>(cw)) continue;
        for (auto& c : window.controls()) {
            // Matching by widget pointer drops children that belong to no control.
            if (c->widget() == cw) {
                out.push_back(c.get());
                break;
            }
        }
    }
    return out;
}

bool LTVBALWAYSONTOP(int mode, QWidget* window) {
    if (!window) return true;
    const bool on = mode == 1;
    // Returning early when the flag is already right spares the window a needless hide and show.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return true;
    // Changing the flags hides a window; keep it where it was and as it was.
    const bool wasVisible = window->isVisible();
    const QRect geo = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window->setGeometry(geo);
    // A window that was hidden before the change stays hidden.
    if (wasVisible) window->show();
    return true;
}

bool HIDECONTROLGROUP(const std::vector<gui::Control*>& controls, bool hide) {
    for (auto* c : controls) {
        if (!c) continue;
        if (hide)
            c->hide();
        else
            c->show();
    }
    return true;
}

}  // namespace tamo::common
