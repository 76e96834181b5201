/*
 * Shows four correction switches of the owner's schematic settings and writes them back on OK. The
 * constructor copies the settings into the check boxes, and PBOK copies them back and stores them,
 * closing only if that worked.
 */
#include "boards/uvmancfg.h"

#include <QDialog>

#include "app/ui/mbox.h"
#include "boards/uvman.h"
#include "platform/gui/controls.h"

namespace tamo::boards {

UVMANCFGWIN::UVMANCFGWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "UVManCFGWin", calledByCad) {}

UVMANCFGDIALOG::UVMANCFGDIALOG(UVMANDIALOG& owner, bool calledByCad)
    : UVMANCFGWIN(owner.window(), calledByCad), owner_(owner) {
    setClassName("UVMANCFGDIALOG");
    // The owner may have no settings; the boxes then keep their initial state and PBOK just closes
    // the dialog.
    if (const OXVSETTINGS* s = owner_.OOXVSETTINGS()) {
        get<gui::Button>("CBADJUSTPHASE").setChecked(s->_XLADJUSTPHASE);
        get<gui::Button>("CBADJUSTBMKZ").setChecked(s->_XLADJUSTBMKZ);
        get<gui::Button>("CBADJUSTKLEMMEN").setChecked(s->_XLADJUSTKLEMMEN);
        get<gui::Button>("CBADJUSTSKLEMMEN").setChecked(s->_XLADJUSTSKLEMMEN);
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
}

void UVMANCFGDIALOG::PBOK() {
    if (OXVSETTINGS* s = owner_.OOXVSETTINGS()) {
        // The order here is that of the restore below: phase, KLEMMEN, SKLEMMEN, BMKZ. A new
        // switch needs the same index in both places.
        const bool before[] = {s->_XLADJUSTPHASE, s->_XLADJUSTKLEMMEN, s->_XLADJUSTSKLEMMEN, s->_XLADJUSTBMKZ};
        s->_XLADJUSTPHASE = get<gui::Button>("CBADJUSTPHASE").isChecked();
        s->_XLADJUSTKLEMMEN = get<gui::Button>("CBADJUSTKLEMMEN").isChecked();
        s->_XLADJUSTSKLEMMEN = get<gui::Button>("CBADJUSTSKLEMMEN").isChecked();
        s->_XLADJUSTBMKZ = get<gui::Button>("CBADJUSTBMKZ").isChecked();
        if (!s->MAKEPERSISTENT()) {
            // The settings in use stay those stored.
            s->_XLADJUSTPHASE = before[0];
            s->_XLADJUSTKLEMMEN = before[1];
            s->_XLADJUSTSKLEMMEN = before[2];
            s->_XLADJUSTBMKZ = before[3];
            app::NOTSAVED(app::handleOf(window()), s->file());
            // Leaves the dialog open with the user's ticks, so OK can be tried again.
            return;
        }
    }
    ENDDIALOG(0);
}

}  // namespace tamo::boards
