/*
 * Asks for the revision and date of the panel schedules and hands both back by name through the
 * later-dialog registry. The constructor fills the revision from the defaults store and the date
 * with today. OK copies the inputs into public members, stores the revision under the same tag and
 * ends with 0. Results are added for that status alone.
 */
#include "boards/panels/panelprintoptions.h"

#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "platform/gui/controls.h"

namespace tamo::boards {

namespace {

// The tag is looked up in upper case.
constexpr const char* kRevisionTag = "PANELPRINTREVISION";

app::OYDEFAULTS* printOptionDefaults() {
    // Without an application object there is no store: the dialog then starts with an empty
    // revision and OK stores nothing.
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

std::string revisionTrimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Inner blanks stay: " B 2 " becomes "B 2", and a text of blanks alone becomes empty above.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

PANELPRINTOPTIONSWIN::PANELPRINTOPTIONSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "PanelPrintOptionsWIN") {}

PANELPRINTOPTIONSDIALOG::PANELPRINTOPTIONSDIALOG(QWidget* owner, bool calledByCad) : PANELPRINTOPTIONSWIN(owner) {
    setClassName("PANELPRINTOPTIONSDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    app::OYDEFAULTS* d = printOptionDefaults();
    get<gui::Edit>("SLEREVISION").setText(d ? d->GETDEFAULT(kRevisionTag, Value("")).textOr() : std::string());
    const Date today = Date::today();
    get<gui::DatePicker>("DATESTART").setDate(gui::DateValue{today.year(), today.month(), today.day()});
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
}

void PANELPRINTOPTIONSDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    _XCREVISION = revisionTrimmed(get<gui::Edit>("SLEREVISION").text());
    const auto picked = get<gui::DatePicker>("DATESTART").date();
    // A picker without a date falls back to today, so the result is a date either way.
    _XDDATE = picked ? Date::fromYmd(picked->year, picked->month, picked->day) : Date::today();
    if (app::OYDEFAULTS* d = printOptionDefaults()) d->SETDEFAULT(kRevisionTag, Value(_XCREVISION));
    ENDDIALOG(0);
}

void installPanelPrintOptions() {
    app::registerLaterDialog("PANELPRINTOPTIONSDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        PANELPRINTOPTIONSDIALOG d(app::ownWidgetOf(owner), false);
        app::DialogOutcome out = app::showWindowOutcome(d);
        if (out.status == 0) {
            out.results["_XCREVISION"] = Value(d._XCREVISION);
            out.results["_XDDATE"] = Value(d._XDDATE);
        }
        return out;
    });
}

}  // namespace tamo::boards
