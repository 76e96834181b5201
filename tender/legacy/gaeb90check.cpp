/*
 * Checks a loaded exchange table in two stages, the opening record first and then the record
 * kinds, and stops at the first refusal. Each refusal of the opening record is told to the user
 * here, so the caller has only the returned false to act on. The user is asked at two points,
 * about the 1985 rules and about the kinds passed over, and the import goes on only with consent.
 */
#include "tender/legacy/gaeb90check.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/progresswin.h"
#include "platform/gui/messagebox.h"
#include "tender/gaeb90/gaeb90in.h"
#include "tender/legacy/gaebsadlg.h"

namespace tamo::tender::legacy {

namespace {

// The opening record 00 as READGAEBOPENING finds it, told to the user: the
// phase expected, a mask of the list, the rules of 1990 or, asked, those of
// 1985. The table stands on it after.
bool gaebOpeningTaken(app::WindowHandle owner, app::OXDBSERVER& table, std::string_view expectedPhase,
                      std::string& mask, bool& rules1990) {
    // Kept in locals, so the caller's mask is written only once the opening record is accepted.
    std::string phase, normalised;
    switch (READGAEBOPENING(table, expectedPhase, phase, normalised)) {
    case GaebOpening::Missing:
        app::MBOX(owner, "Fehler: Zeilenart 00 Eröffnungssatz Leistungsverzeichnis fehlt.", "Fehler",
                  gui::MB_ICONERROR);
        return false;
    case GaebOpening::OtherPhase:
        // The system's own box: no owner, no translation.
        gui::messageBox(nullptr,
                        "Fehler: Erwartete Dateikennung für Austauschphase: " + std::string(expectedPhase) +
                            "\r\nTatsächliche Kennung: " + phase,
                        "davuVEZ Fehler", gui::MB_ICONERROR);
        return false;
    case GaebOpening::UnknownMask:
        app::MBOX(owner, app::_T("Fehler: Nicht unterstützte OZ-Maske ", "MBOX") + normalised,
                  app::_T("Fehler", "MBOX"), gui::MB_ICONERROR, true);
        return false;
    case GaebOpening::Rules1985:
        // Any answer but Yes refuses the file. This is the one place that changes rules1990: the
        // 1990 case leaves it alone, so the caller must have set it to true.
        if (app::MBOX(owner,
                      app::_T("Datensatz entspricht nicht den Regelungen 1990.", "MBOX") + "\r\n" +
                          app::_T("Soll nach den Regelungen 85 fortgefahren werden ?", "MBOX"),
                      app::_T("Anfrage", "MBOX"), gui::MB_YESNO | gui::MB_ICONQUESTION, true) != gui::IDYES)
            return false;
        rules1990 = false;
        break;
    case GaebOpening::Rules1990: break;
    }
    mask = normalised;
    return true;
}

}  // namespace

bool CHECKGAEBFORMAT(app::WindowHandle owner, app::OXDBSERVER& table, std::string_view expectedPhase,
                     const std::vector<std::string>& fullList, const std::vector<std::string>& acceptedList,
                     std::string& mask, bool& rules1990) {
    rules1990 = true;
    // The counter is shared between loops, so it is reset before DBFLOOPINCREASE moves the bar for
    // this table.
    app::dbfLoopCounter() = 0;
    app::CALLPROGRESWIN progress(app::ownWidgetOf(owner), app::_T("Überprüfe Austauschdatei GAEB ..."), "");
    progress.show();
    progress.MESSAGE("");
    if (!gaebOpeningTaken(owner, table, expectedPhase, mask, rules1990)) return false;
    const std::vector<std::string> passedOver = GAEBPASSEDOVERKINDS(
        table, fullList, acceptedList, [&] { (void)app::DBFLOOPINCREASE(progress, table, 0, 100); });
    // Set directly, so the bar ends full whatever the counter reached; the window is hidden before
    // the dialog may open.
    progress.PERCENT(100);
    progress.hide();
    if (passedOver.empty()) return true;
    GAEBSANOTSUPPORTEDDIALOG dlg(app::ownWidgetOf(owner), passedOver);
    (void)dlg.execModal();
    // Only 0 counts as acceptance. mask, and perhaps rules1990, are already set by now, so a
    // caller has to go by the return value.
    return dlg.IRC == 0;
}

}  // namespace tamo::tender::legacy
