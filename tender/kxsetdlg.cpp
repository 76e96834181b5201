/*
 * Edits the project settings held in one KXPROJEKTANGABEN object, on a project page and, unless
 * only that one is wanted, a second page for the bill of quantities. The constructor loads the
 * object from the current project directory, POSTINIT builds the pages and REINIT copies the
 * values into the controls. PBOK goes the other way: it checks the input, copies the controls into
 * the object and saves it. PBCOPY replaces the object with another project's settings and runs
 * REINIT again, leaving the saving to PBOK. In project-only mode lv_ is null, so code for the
 * second page has to test lv_ or projectOnly_ first.
 */
#include "tender/kxsetdlg.h"

#include <QDialog>
#include <cstdlib>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "classification/ozmaske.h"
#include "data/projnav.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender {

namespace {

// Cuts blanks, tabs and line breaks at both ends only, so the breaks inside a text of several
// lines stay. Text of nothing else gives an empty string, which the input checks rely on.
std::string kxsetTrim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Without a setup object this is false, and CHECKINPUT then checks the OZ mask.
bool kxsetUkMode() {
    const app::OYSETUP* setup = app::appObject();
    return setup && setup->_XLUK;
}

// Ties a control to its member, so that REINIT and PBOK walk the same rows and can't differ in
// what they load and store.
struct KxsetProjectField {
    const char* edit;
    std::string KXPROJEKTANGABEN::*text;
};
// The eleven texts of the page "Projekt".
const KxsetProjectField kKxsetProjectFields[] = {
    {"SLENL", &KXPROJEKTANGABEN::_XCNL},
    {"SLEABT", &KXPROJEKTANGABEN::_XCABT},
    {"SLEPROJEKTNUMMER", &KXPROJEKTANGABEN::_XCPROJEKTNUMMER},
    {"SLEPROJEKTBEZ", &KXPROJEKTANGABEN::_XCPROJEKTBEZ},
    {"SLEBESTELLNR", &KXPROJEKTANGABEN::_XCBESTELLNR},
    {"SLEBESTELLDATUM", &KXPROJEKTANGABEN::_XCBESTELLDATUM},
    {"MLEADRESSEAUFTRAGGEBER", &KXPROJEKTANGABEN::_XCADRESSEAUFTRAGGEBER},
    {"MLEADRESSEAUFTRAGNEHMER", &KXPROJEKTANGABEN::_XCADRESSEAUFTRAGNEHMER},
    {"SLEBEARBEITER", &KXPROJEKTANGABEN::_XCBEARBEITER},
    {"SLETELEFON", &KXPROJEKTANGABEN::_XCTELEFON},
    {"SLETELEFAX", &KXPROJEKTANGABEN::_XCTELEFAX},
};
// The print flags in the order of CBPRINT1 ... CBPRINT11.
bool KXPROJEKTANGABEN::*const kKxsetPrintFlags[11] = {
    &KXPROJEKTANGABEN::_XLPRINTNL,
    &KXPROJEKTANGABEN::_XLPRINTABT,
    &KXPROJEKTANGABEN::_XLPRINTPROJEKTNUMMER,
    &KXPROJEKTANGABEN::_XLPRINTPROJEKTBEZ,
    &KXPROJEKTANGABEN::_XLPRINTBESTELLNR,
    &KXPROJEKTANGABEN::_XLPRINTBESTELLDATUM,
    &KXPROJEKTANGABEN::_XLPRINTBEARBEITER,
    &KXPROJEKTANGABEN::_XLPRINTTELEFON,
    &KXPROJEKTANGABEN::_XLPRINTTELEFAX,
    &KXPROJEKTANGABEN::_XLPRINTADRESSEAUFTRAGGEBER,
    &KXPROJEKTANGABEN::_XLPRINTADRESSEAUFTRAGNEHMER,
};
// One price share: its check box, the edit for its name, and the two members that hold them.
struct KxsetShare {
    const char* check;
    const char* name;
    bool KXPROJEKTANGABEN::*flag;
    std::string KXPROJEKTANGABEN::*text;
};
// The order of the rows counts: CHECKINPUT looks for gaps from the first row to the last.
const KxsetShare kKxsetShares[4] = {
    {"CBEPAN1", "SLEBEZEPAN1", &KXPROJEKTANGABEN::_XLEPAN1, &KXPROJEKTANGABEN::_XCBEZEPAN1},
    {"CBEPAN2", "SLEBEZEPAN2", &KXPROJEKTANGABEN::_XLEPAN2, &KXPROJEKTANGABEN::_XCBEZEPAN2},
    {"CBEPAN3", "SLEBEZEPAN3", &KXPROJEKTANGABEN::_XLEPAN3, &KXPROJEKTANGABEN::_XCBEZEPAN3},
    {"CBEPAN4", "SLEBEZEPAN4", &KXPROJEKTANGABEN::_XLEPAN4, &KXPROJEKTANGABEN::_XCBEZEPAN4},
};

// Turns the index into kKxsetPrintFlags, from 0, into the control name, from 1: 0 gives
// "CBPRINT1", 10 gives "CBPRINT11".
std::string kxsetPrintBox(int i) { return "CBPRINT" + std::to_string(i + 1); }

}  // namespace

// ---- pages

KXPAPROJEKTDIALOG::KXPAPROJEKTDIALOG(QWidget* owner) : KXPAPROJEKTWIN(owner) { setClassName("KXPAPROJEKTDIALOG"); }

KXPALVDIALOG::KXPALVDIALOG(QWidget* owner) : KXPALVWIN(owner) {
    setClassName("KXPALVDIALOG");
    on("PBOZMASKE", gui::Event::Clicked, [this] { PBOZMASKE(); });
    on("PBOZMASKEHELP", gui::Event::Clicked, [this] { PBOZMASKEHELP(); });
    for (const auto& s : kKxsetShares) on(s.check, gui::Event::Clicked, [this] { BUTTONCLICK(); });
}

// Lets a share's name be edited only while its box is ticked. It works out all four anew, so one
// handler serves every box, and REINIT calls it after setting the boxes.
void KXPALVDIALOG::MODECONTROLS() {
    for (const auto& s : kKxsetShares) control(s.name)->setEnabled(get<gui::CheckBox>(s.check).isChecked());
}

void KXPALVDIALOG::BUTTONCLICK() { MODECONTROLS(); }

// The edit and both buttons are switched together, as each of them can change the mask.
void KXPALVDIALOG::MODEOZMASKE() {
    const bool open = !OZMASKEISLOCKED(app::currentProjectDirectory());
    for (const char* name : {"SLEOZMASKE", "PBOZMASKE", "PBOZMASKEHELP"}) control(name)->setEnabled(open);
}

void KXPALVDIALOG::PBOZMASKE() {
    auto& edit = get<gui::Edit>("SLEOZMASKE");
    GETOZMASKEDIALOG dlg(window(), kxsetTrim(edit.text()));
    // -1 before SHOW means there is no dialog to show. After it, only 0 takes over the mask; any
    // other result leaves the edit as it was.
    if (dlg._XSIRC == -1) return;
    dlg.SHOW();
    if (dlg._XSIRC == 0) edit.setText(dlg._XCOZMASKE);
}

void KXPALVDIALOG::PBOZMASKEHELP() {
    OZMASKEHELPDIALOG dlg(window());
    if (dlg._XSIRC == -1) return;
    dlg.SHOW();
    if (dlg._XSIRC == 0) get<gui::Edit>("SLEOZMASKE").setText(dlg._XCOZMASKE);
}

// ---- the dialog

KXSETDIALOG::KXSETDIALOG(QWidget* owner, bool projectOnly, bool calledByCad)
    : KXSETWIN(owner, calledByCad), projectOnly_(projectOnly) {
    setClassName("KXSETDIALOG");
    opa_ = std::make_shared<KXPROJEKTANGABEN>(settingsFile());
    // Leaves before any page or handler exists, so a caller has to test _XSIRC before it calls
    // SHOW.
    if (opa_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCOPY", gui::Event::Clicked, [this] { PBCOPY(); });
    // Comes last because it ends in REINIT, which reads the loaded opa_.
    POSTINIT();
}

KXSETDIALOG::~KXSETDIALOG() = default;

std::string KXSETDIALOG::settingsFile() const { return fs::join(app::currentProjectDirectory(), GETKXSET()).string(); }

void KXSETDIALOG::POSTINIT() {
    project_ = std::make_unique<KXPAPROJEKTDIALOG>(window());
    project_->TRANSLATE();
    if (!projectOnly_) {
        lv_ = std::make_unique<KXPALVDIALOG>(window());
        lv_->TRANSLATE();
    }
    auto& tabs = get<gui::TabControl>("TABPA");
    tabs.addPage("PROJEKT", app::_T("Projekt"));
    tabs.attachPage("PROJEKT", *project_);
    if (lv_) {
        tabs.addPage("LV", app::_T("Leistungsverzeichnis"));
        tabs.attachPage("LV", *lv_);
    }
    tabs.selectPage("PROJEKT");
    REINIT();
}

void KXSETDIALOG::REINIT() {
    const KXPROJEKTANGABEN& pa = *opa_;
    for (const auto& f : kKxsetProjectFields) project_->control(f.edit)->setCaption(pa.*f.text);
    for (int i = 0; i < 11; ++i) project_->get<gui::CheckBox>(kxsetPrintBox(i)).setChecked(pa.*kKxsetPrintFlags[i]);
    if (!lv_) return;
    lv_->get<gui::Edit>("SLEOZMASKE").setText(pa._XCOZMASKE);
    // A step of 0 is shown as 1; the table keeps what OK stores.
    if (opa_->_XSILVSTEPSIZE == 0) opa_->_XSILVSTEPSIZE = 1;
    // pa is a reference to *opa_, so it already has the 1 set just above.
    lv_->get<gui::Edit>("SLELVSTEPSIZE").setText(pa.CLVSTEPSIZE());
    for (const auto& s : kKxsetShares) {
        lv_->get<gui::CheckBox>(s.check).setChecked(pa.*s.flag);
        lv_->get<gui::Edit>(s.name).setText(pa.*s.text);
    }
    lv_->get<gui::CheckBox>("CBBEDARFMITGB").setChecked(pa._XLBEDARFMITGB);
    lv_->MODECONTROLS();
    lv_->MODEOZMASKE();
}

void KXSETDIALOG::selectLvPage() {
    if (lv_) get<gui::TabControl>("TABPA").selectPage("LV");
}

// Needs the second page, so PBOK calls it only when projectOnly_ is false. The shares must be
// ticked from the first on without a gap: with boxes 1 and 3 ticked, box 2 sets gap and box 3 is
// refused. No tick at all passes.
bool KXSETDIALOG::CHECKINPUT() {
    bool gap = false;
    for (const auto& s : kKxsetShares) {
        const bool on = lv_->get<gui::CheckBox>(s.check).isChecked();
        if (on && gap) {
            selectLvPage();
            ERRMSG("Ungültige Kombination für Einheitspreisanteile.");
            return false;
        }
        if (!on) gap = true;
    }
    for (const auto& s : kKxsetShares) {
        // Only a ticked share needs a name; an unticked one may stay blank.
        if (lv_->get<gui::CheckBox>(s.check).isChecked() && kxsetTrim(lv_->get<gui::Edit>(s.name).text()).empty()) {
            selectLvPage();
            lv_->control(s.name)->setFocus();
            ERRMSG("Ungültiger Wert für Einheitspreisanteil.");
            return false;
        }
    }
    // In UK mode the mask isn't checked or rewritten, so PBOK stores it as typed, apart from the
    // trimming.
    if (!kxsetUkMode() && !CHECKOZMASKE()) return false;
    return true;
}

bool KXSETDIALOG::CHECKOZMASKE() {
    auto& edit = lv_->get<gui::Edit>("SLEOZMASKE");
    std::string text = kxsetTrim(edit.text());
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can have for letters such as umlauts.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    classification::OZMASKE mask(text);
    // Empty text is refused whatever the mask object says about it, and the general message stands
    // in when that object has none of its own.
    if (text.empty() || mask._XSIRC == -1) {
        selectLvPage();
        edit.setFocus();
        ERRMSG(mask._XCERRMSG.empty() ? std::string("Ungültiger Wert für OZ-Maske (z.B. 1122PPPPI (REB)).")
                                      : mask._XCERRMSG);
        return false;
    }
    // Puts the mask's own form back into the edit. PBOK reads the edit after this check, so that
    // form is what gets saved.
    edit.setText(mask.COZMASKE());
    CLEARERRMSG();
    return true;
}

void KXSETDIALOG::PBOK() {
    if (!projectOnly_ && !CHECKINPUT()) return;
    KXPROJEKTANGABEN& pa = *opa_;
    for (const auto& f : kKxsetProjectFields) pa.*f.text = kxsetTrim(project_->control(f.edit)->caption());
    for (int i = 0; i < 11; ++i) pa.*kKxsetPrintFlags[i] = project_->get<gui::CheckBox>(kxsetPrintBox(i)).isChecked();
    // In project-only mode the members of the second page keep the values they had in opa_, and
    // SAVE2DB is told of the mode.
    if (!projectOnly_) {
        pa._XCOZMASKE = kxsetTrim(lv_->get<gui::Edit>("SLEOZMASKE").text());
        pa._XSILVSTEPSIZE = static_cast<std::int16_t>(
            std::atoi(kxsetTrim(lv_->get<gui::Edit>("SLELVSTEPSIZE").text()).c_str()));
        for (const auto& s : kKxsetShares) {
            pa.*s.flag = lv_->get<gui::CheckBox>(s.check).isChecked();
            pa.*s.text = kxsetTrim(lv_->get<gui::Edit>(s.name).text());
        }
        pa._XLBEDARFMITGB = lv_->get<gui::CheckBox>("CBBEDARFMITGB").isChecked();
    }
    // A failed save leaves the dialog open: the table services have asked already.
    if (!pa.SAVE2DB(settingsFile(), projectOnly_)) return;
    // The result is published only after the save succeeded, and the status is set before
    // ENDDIALOG because it is sent when the dialog closes.
    _XOPA = opa_;
    _XSIRC = 0;
    setStatusToSend(app::kStatusTerminate);
    ENDDIALOG(0);
}

void KXSETDIALOG::PBCOPY() {
    const app::OYSETUP* setup = app::appObject();
    const std::string root = (setup ? setup->CVARIVO() : std::string()) + "/";
    std::string chosen;
    {
        // The block ends the navigator's life before the other settings are loaded; chosen is
        // declared outside so that the path outlives it.
        data::PROJECTNAVDIALOG nav(window(), root, app::currentProjectDirectory(), 3, {GETKXSET()});
        if (nav._XSIRC == -1) return;
        nav.SHOW();
        if (nav._XSIRC != 0) return;
        chosen = nav._XCPATH;
    }
    // Loaded into an object of its own, so that a failure leaves opa_ and the controls untouched.
    auto other = std::make_shared<KXPROJEKTANGABEN>(fs::join(chosen, GETKXSET()).string());
    if (other->_XSIRC != 0) return;
    // A locked mask and the price shares stay this project's own.
    if (!projectOnly_ && OZMASKEISLOCKED(app::currentProjectDirectory())) {
        other->_XCOZMASKE = opa_->_XCOZMASKE;
        for (const auto& s : kKxsetShares) {
            (*other).*s.flag = (*opa_).*s.flag;
            (*other).*s.text = (*opa_).*s.text;
        }
    }
    // From here the object holds the other project's values, but settingsFile() still names the
    // current project, so PBOK saves the copy there. REINIT overwrites whatever was typed before.
    opa_ = std::move(other);
    REINIT();
}

// Hides the box only in UK mode and when the second page exists. PBOK still reads the hidden box,
// so its loaded value is kept.
bool KXSETDIALOG::NOKXSTUFF() {
    if (kxsetUkMode() && lv_) lv_->control("CBBEDARFMITGB")->hide();
    return true;
}

// Sets _XOPA whether or not OK was pressed, so a filled _XOPA is no sign that the values were
// saved.
void KXSETDIALOG::CLEANUP() { _XOPA = opa_; }

// ---- start-up registration

void installSettingsDialog() {
    // Service 791 hands (no owner, TRUE, translation flag): the TRUE asks for
    // the project page only; the translation flag is not used. The status
    // goes back through the exchange file when the dialog closes.
    cadlink::registerDialogClass("KXSETDIALOG", [](const std::optional<Value>&) {
        // Made as the derived type and moved into a base pointer, since the lambda's return type
        // is taken from its return statement.
        auto dlg = std::make_unique<KXSETDIALOG>(nullptr, true, true);
        return std::unique_ptr<app::_OXBASEDIALOG>(std::move(dlg));
    });
    // Arguments of the later-dialog call: project-only flag, then "NOKXSTUFF" when wanted.
    app::registerLaterDialog("KXSETDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        // A missing first argument, or one that isn't logical, opens both pages.
        const bool projectOnly = !args.empty() && args[0].isLogical() && args[0].logical();
        KXSETDIALOG dlg(app::ownWidgetOf(owner), projectOnly);
        if (dlg._XSIRC == -1) {
            out.status = -1;
            return out;
        }
        // Starts at 1 because the first argument is the project-only flag. It has to run before
        // SHOW, so that the box is hidden when the dialog appears.
        for (std::size_t i = 1; i < args.size(); ++i)
            if (args[i].isText() && args[i].text() == "NOKXSTUFF") dlg.NOKXSTUFF();
        dlg.SHOW();
        // The caller gets 0 when PBOK has saved, 2 when the dialog ended otherwise, and -1 from
        // above when it couldn't be set up.
        out.status = dlg._XSIRC == 0 ? 0 : 2;
        return out;
    });
}

}  // namespace tamo::tender
