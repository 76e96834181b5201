/*
 * Lets the user pick an IGL code for the symbol received from the CAD side and returns it as the
 * dialog's result. The constructor loads the project's settings, builds the catalogue on them and
 * fills the list; linking a file or updating runs the same refill afterwards. Settings and
 * catalogue work on one shared ZUVSETTINGS object, so a newly linked path is seen by the catalogue
 * at once. MODECONTROLS must follow each change of the list or the link, since it derives the
 * enabled buttons from both.
 */
#include "editions/zuv/igldialog.h"

#include <QDialog>
#include <QWidget>

#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "drawings/registers/zl.h"
#include "editions/zuv/igl.h"
#include "editions/zuv/iglsettings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::editions::zuv {

namespace {

// A parameter that was not sent, or n = 0, reads as empty.
std::string iglParameter(const app::_OXBASEDIALOG& d, std::size_t n) {
    const auto& p = d.receivedParameters();
    return n >= 1 && n <= p.size() ? common::trimSpaces(common::zebUpper(p[n - 1])) : std::string();
}

}  // namespace

ZUVIGLCODESWIN::ZUVIGLCODESWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "ZUVIGLCODESWIN", calledByCad) {}

ZUVIGLCODESDIALOG::ZUVIGLCODESDIALOG(QWidget* owner, bool calledByCad) : ZUVIGLCODESWIN(owner, calledByCad) {
    setClassName("ZUVIGLCODESDIALOG");
    symbol_ = iglParameter(*this, 1);
    code_ = iglParameter(*this, 2);
    get<gui::Edit>("SLESYM").setText(symbol_);
    setErrorLine(control("ERRMSG"));
    settings_ = std::make_unique<ZUVSETTINGS>(app::currentProjectDirectory());
    // The catalogue converts and builds what is missing for the linked file.
    igl_ = std::make_unique<ZUVIGL>(*settings_, window());
    if (!settings_->_XCIGLFILE.empty()) (void)igl_->CODES2LB(symbol_, get<gui::ListBox>("LBCODES"), code_);
    CLEARERRMSG();
    on("PBLINK", gui::Event::Clicked, [this] { PBLINK(); });
    on("PBUPDATE", gui::Event::Clicked, [this] { PBUPDATE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("LBCODES", gui::Event::DoubleClicked, [this] { LISTBOXCLICK(); });
    MODECONTROLS();
}

ZUVIGLCODESDIALOG::~ZUVIGLCODESDIALOG() = default;

// Update needs only a linked file, so it stays available when the symbol has no codes. OK and the
// list need at least one entry.
void ZUVIGLCODESDIALOG::MODECONTROLS() {
    const bool codes = get<gui::ListBox>("LBCODES").itemCount() > 0;
    control("PBUPDATE")->setEnabled(!settings_->_XCIGLFILE.empty());
    control("PBOK")->setEnabled(codes);
    control("LBCODES")->setEnabled(codes);
}

// The selection is carried over by text, because item numbers may shift: if "B2" was item 2 and a
// new "A2" sorts before it, "B2" is found again as item 3. The text is copied before CODES2LB
// clears the list. A code that is gone falls back to item 1.
void ZUVIGLCODESDIALOG::refill() {
    auto& list = get<gui::ListBox>("LBCODES");
    const int current = list.currentItemNo();
    const std::string currentText = current > 0 ? list.itemText(current) : std::string();
    (void)igl_->CODES2LB(symbol_, list, currentText);
}

void ZUVIGLCODESDIALOG::PBLINK() {
    // A copy: the project may change while the dialog runs.
    const std::string project = app::currentProjectDirectory();  // NOLINT(performance-unnecessary-copy-initialization)
    const std::string linked = settings_->_XCIGLFILE;
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), linked.empty() ? std::string("*.IGL") : linked);
    dlg.CAPTION(app::_T("IGL-Datei verbinden"));
    dlg.SETFILTER({"*.IGL"}, {app::_T("IGL-Dateien (*.IGL)")}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir);
    dlg.INITIALDIRECTORY(linked.empty() ? project : fs::folderOf(linked));
    if (!dlg.SHOW()) return;
    const Value& chosen = dlg.FILENAME();
    const std::string file = chosen.isText() ? chosen.text() : std::string();
    if (file.empty()) return;
    // The settings take the new path only after the INI file is written, so on failure the old
    // link and the list stay valid.
    if (!settings_->SETIGLFILE(project, file)) {
        ERRMSG(app::_T("Datei kann nicht geschrieben werden:") + " " + ZUVSETTINGS::iniFile(project), true);
        return;
    }
    ERRMSG("Aktualisiere IGL-Daten ...");
    // GETDATA builds only what is missing; derived files already lying beside the chosen file are
    // used as they are. PBUPDATE is the way to force a new conversion.
    igl_->GETDATA();
    refill();
    CLEARERRMSG();
    MODECONTROLS();
}

void ZUVIGLCODESDIALOG::PBUPDATE() {
    ERRMSG("Aktualisiere IGL-Daten");
    igl_->UPDATEIGLDATA();
    refill();
    CLEARERRMSG();
    MODECONTROLS();
}

void ZUVIGLCODESDIALOG::PBOK() {
    const auto& list = get<gui::ListBox>("LBCODES");
    const int current = list.currentItemNo();
    // Without a selection the dialog stays open and nothing is set to send.
    if (current < 1) return;
    setStatusToSend(app::kStatusTerminate);
    setResultsToSend({list.itemText(current)});
    ENDDIALOG(0);
}

// Also reached through cancelRequested, so closing by either way sends the cancel status with an
// empty result list.
void ZUVIGLCODESDIALOG::PBCANCEL() {
    setStatusToSend(app::kStatusCancel);
    setResultsToSend({});
    ENDDIALOG(2);
}

// A double click counts as OK only while that button is enabled.
void ZUVIGLCODESDIALOG::LISTBOXCLICK() {
    if (control("PBOK")->isEnabled()) PBOK();
}

namespace {

// The take-off reads the full settings class and keeps the customer register.
class ZuvIglTakeoffLinks : public TakeoffLinks {
public:
    std::unique_ptr<drawings::ZV> makeZl(const std::string&) override { return std::make_unique<drawings::ZL>(); }
    std::unique_ptr<editions::TakeOffSettings> makeZuvSettings(const std::string& folder) override {
        return std::make_unique<ZUVSETTINGS>(folder);
    }
};

}  // namespace

void installZuvIglDialog() {
    cadlink::registerDialogClass("ZUVIGLCODESDIALOG", [](const std::optional<Value>&) {
        return std::make_unique<ZUVIGLCODESDIALOG>(nullptr, true);
    });
    // Static because setTakeoffLinks receives only its address; a local object would be gone after
    // the return.
    static ZuvIglTakeoffLinks links;
    setTakeoffLinks(&links);
}

}  // namespace tamo::editions::zuv
