/*
 * Supplies the name of this workstation, kept in the main settings file. GETSTATIONID reads it
 * and, if there is no entry, runs a dialog that stores one before the name is read back. Both
 * dialogs share storeStationId, which checks and writes the text, and their PBOK closes them only
 * after it succeeds.
 */
#include "data/stationid.h"

#include <QDialog>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "data/textutil.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::data {

namespace {

QWidget* mainWindowWidget() { return app::ownWidgetOf(app::mainWindowHandle()); }

}  // namespace

std::string OXGETTEMP() { return fs::exchangeFolder().string(); }

std::string mainSettingsFile() {
    if (const app::OYSETUP* setup = app::appObject()) return setup->CINIFILE();
    return app::_INIFILE("MVLT.INI");
}

bool GETSTATIONID(std::string& name) {
    // Passing kNil as the default tells a missing entry apart from a stored name.
    std::string value = profile::getString(mainSettingsFile(), "Login", "STATIONID", kNil, 80);
    if (value == kNil) {
        STATIONIDDIALOG dlg(mainWindowWidget());
        dlg.SHOW();
        // On cancel the caller's `name` stays untouched. After OK the name is read again, since
        // the dialog wrote it to the file.
        if (dlg._XSIRC != 0) return false;
        value = profile::getString(mainSettingsFile(), "Login", "STATIONID", kNil, 80);
    }
    name = value;
    return true;
}

// The width is measured in characters, not bytes: MÜNCHEN 1 has 9 characters but 10 bytes in
// UTF-8. A false result keeps the dialog open so the text can be corrected.
bool storeStationId(app::_OXBASEDIALOG& dlg) {
    auto& edit = dlg.get<gui::Edit>("SLESTATIONID");
    const std::string name = trimBlanks(edit.text());
    if (name.empty()) {
        dlg.ERRMSG("Ungültiger Arbeitsstations-Name.");
        edit.setFocus();
        return false;
    }
    // The lock table records at most this many characters of the holder; a
    // longer name would be cut there and mistaken for another station.
    if (cp::utf8Length(name) > static_cast<std::size_t>(kStationIdWidth)) {
        dlg.ERRMSG("Der Arbeitsstations-Name darf höchstens 20 Zeichen lang sein.");
        edit.setFocus();
        return false;
    }
    if (!profile::writeString(mainSettingsFile(), "LOGIN", "StationID", name))
        return app::NOTSAVED(app::handleOf(dlg.window()), mainSettingsFile());
    return true;
}

STATIONIDDIALOG::STATIONIDDIALOG(QWidget* owner) : STATIONIDWIN(owner) {
    setClassName("STATIONIDDIALOG");
    get<gui::Edit>("SLESTATIONID").setText("CLIENT 1");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
}

void STATIONIDDIALOG::PBOK() {
    if (!storeStationId(*this)) return;
    // Set before the dialog ends, because GETSTATIONID reads _XSIRC once SHOW returns; 0 means
    // stored, while the 2 of PBCANCEL makes it return false.
    _XSIRC = 0;
    ENDDIALOG(0);
}

void STATIONIDDIALOG::PBCANCEL() {
    _XSIRC = 2;
    ENDDIALOG(2);
}

STATIONIDEDITDIALOG::STATIONIDEDITDIALOG(QWidget* owner, bool calledByCad) : STATIONIDEDITWIN(owner, calledByCad) {
    setClassName("STATIONIDEDITDIALOG");
    app::OYINIFILE ini(mainSettingsFile());
    // Starts from the stored name; CLIENT 1 is the fallback.
    get<gui::Edit>("SLESTATIONID").setText(ini.GETSTRINGVALUE("Login", "StationID", "CLIENT 1"));
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void STATIONIDEDITDIALOG::PBOK() {
    if (!storeStationId(*this)) return;
    _XSIRC = 0;
    ENDDIALOG(0);
}

}  // namespace tamo::data
