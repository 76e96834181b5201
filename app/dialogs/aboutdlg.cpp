/*
 * Fills the about box from the application object and lets the user change the version stored for
 * a project directory. The about box is complete once its constructor has run; without an
 * application object its values stay empty. The version dialog reads the stored version first and
 * keeps it in _CVEROLD, so that PBOK can tell a real change from a plain confirmation. Both end
 * through ENDDIALOG.
 */
#include "app/dialogs/aboutdlg.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "platform/gui/messagebox.h"

#include <QDialog>

namespace tamo::app {

namespace {
constexpr gui::Colour kWhiteText = 0xFFFFFF;
constexpr gui::Colour kBand = 0x004080;
}  // namespace

OYABOUTDIALOG::OYABOUTDIALOG(QWidget* owner) : OYABOUTWIN(owner) {
    setClassName("OYABOUTDIALOG");
    const app::OYSETUP* s = app::appObject();
    setCaption(s ? s->CAPPLICATIONNAME() : std::string());
    struct Line {
        const char* control;
        std::string value;
    };
    const Line lines[] = {
        {"FTVERSION", s ? s->CBUILDINFO() : std::string()}, {"FTENV", s ? s->CENV() : std::string()},
        {"FTINI", s ? s->CINIFILE() : std::string()},       {"FTBIN", s ? s->CBIN() : std::string()},
        {"FTDATA", s ? s->CDATA() : std::string()},
    };
    for (const auto& l : lines) {
        auto& ft = get<gui::FixedText>(l.control);
        ft.setColours(kWhiteText, kBand);
        // The control's own caption serves as the label: it is translated first and the value
        // appended afterwards, so paths and build details never become part of the text looked up.
        ft.setCaption(app::_T(ft.caption(), "FIXEDTEXT") + " " + l.value);
    }
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
}

void OYABOUTDIALOG::PUSHBUTTON1() { ENDDIALOG(0); }

bool OYABOUTDIALOG::ENDDIALOG(int result) { return endDialog(result); }

VERSIONDIALOG::VERSIONDIALOG(QWidget* owner, bool calledByCad, const std::string& projectDir)
    : VERSIONWIN(owner, calledByCad) {
    setClassName("VERSIONDIALOG");
    _CPATH = projectDir;
    _CVEROLD = app::OYDEFAULTS::GETVERSIONSTRING(_CPATH);
    // A version not listed here, an empty one included, preselects RB43. PBOK then yields "4.3",
    // which differs from _CVEROLD, so even an untouched selection asks for confirmation.
    const char* button = _CVEROLD == "4.1"    ? "RB41"
                         : _CVEROLD == "4.2"  ? "RB42"
                         : _CVEROLD == "4.21" ? "RB421"
                                              : "RB43";
    if (auto* g = radioGroup("RADIOBUTTONGROUP1")) g->check(button);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void VERSIONDIALOG::PBOK() {
    auto* g = radioGroup("RADIOBUTTONGROUP1");
    const std::string pressed = g ? g->checkedName() : std::string();
    const std::string chosen = pressed == "RB41"    ? "4.1"
                               : pressed == "RB42"  ? "4.2"
                               : pressed == "RB421" ? "4.21"
                                                    : "4.3";
    // Going from "4.2" to RB43 needs two Yes answers, and any other answer leaves the dialog open
    // with nothing written. An unchanged version skips both questions but is still stored.
    if (chosen != _CVEROLD) {
        const std::uint32_t style = gui::MB_YESNO | gui::MB_ICONSTOP | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL;
        const auto owner = app::handleOf(window());
        if (app::MBOX(owner,
                      "Wollen Sie die Projekt-Version wirklich ändern ?\r\nDas Ändern der Version bei bestehenden "
                      "Daten kann zu Software-Fehlern führen.",
                      "Anfrage", style) != gui::IDYES)
            return;
        if (app::MBOX(owner, "Sind Sie sicher ?", "Anfrage", style) != gui::IDYES) return;
    }
    app::OYDEFAULTS::SETVERSION(_CPATH, chosen);
    ENDDIALOG(0);
}

}  // namespace tamo::app
