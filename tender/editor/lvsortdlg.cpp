#include "tender/editor/lvsortdlg.h"

#include <charconv>

#include "app/text/translator.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "tender/editor/lvowner.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender {

namespace {

std::string lvsortName(const char* base, int n) { return base + std::to_string(n); }

// A whole number from 1 to max; anything else (also empty) is none.
bool lvsortValue(const std::string& text, long long max, long long& out) {
    const std::string t = common::trimSpaces(text);
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size() && out >= 1 && out <= max;
}

}  // namespace

LVSORTDIALOG::LVSORTDIALOG(LVEDITOROWNER& editor, const KXPROJEKTANGABEN& pa)
    : LVSORTWIN(editor.ownerWindow()), editor_(editor), sort_(editor.OOZMASKE()) {
    setClassName("LVSORTDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    const int levels = editor_.OOZMASKE().STUFIG();
    for (int n = 1; n <= 4; ++n) {
        if (levels < n) {
            for (const char* c : {"CBLEVEL", "SLESTART", "SLESTEP"}) control(lvsortName(c, n))->hide();
        } else {
            get<gui::Edit>(lvsortName("SLESTART", n)).setText("1");
            get<gui::Edit>(lvsortName("SLESTEP", n)).setText("1");
        }
    }
    const std::string step = std::to_string(pa._XSILVSTEPSIZE);
    get<gui::Edit>("SLESTART5").setText(step);
    get<gui::Edit>("SLESTEP5").setText(step);
    for (int n = 1; n <= 5; ++n) {
        const std::string name = lvsortName("CBLEVEL", n);
        on(name, gui::Event::Clicked, [this, name] { BUTTONCLICK(name); });
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    MODECONTROLS();
}

void LVSORTDIALOG::MODECONTROLS() {
    bool any = false;
    for (int n = 1; n <= 5; ++n) {
        const bool on = get<gui::CheckBox>(lvsortName("CBLEVEL", n)).isChecked();
        any = any || on;
        control(lvsortName("SLESTART", n))->setEnabled(on);
        control(lvsortName("SLESTEP", n))->setEnabled(on);
    }
    control("PBOK")->setEnabled(any);
}

void LVSORTDIALOG::BUTTONCLICK(const std::string& name) {
    if (name.rfind("CBLE", 0) == 0) MODECONTROLS();
}

bool LVSORTDIALOG::CHECKINPUT() {
    const classification::OZMASKE& mask = editor_.OOZMASKE();
    for (int n = 1; n <= 5; ++n) {
        if (!control(lvsortName("CBLEVEL", n))->isVisible()) continue;
        if (!get<gui::CheckBox>(lvsortName("CBLEVEL", n)).isChecked()) continue;
        const long long max = n == 5 ? mask.GETMAXPOSVAL() : mask.GETMAXTITELLEVELVAL(n);
        long long v = 0;
        auto& start = get<gui::Edit>(lvsortName("SLESTART", n));
        if (!lvsortValue(start.text(), max, v)) {
            ERRMSG(app::_T("Ungültiger Startwert (1-") + std::to_string(max) + ").", true);
            start.setFocus();
            return false;
        }
        auto& step = get<gui::Edit>(lvsortName("SLESTEP", n));
        if (!lvsortValue(step.text(), max, v)) {
            ERRMSG(app::_T("Ungültige Schrittweite (1-") + std::to_string(max) + ").", true);
            step.setFocus();
            return false;
        }
    }
    CLEARERRMSG();
    return true;
}

void LVSORTDIALOG::PBOK() {
    if (!control("PBOK")->isEnabled() || !CHECKINPUT()) return;
    for (int n = 1; n <= 5; ++n) {
        const bool on = control(lvsortName("CBLEVEL", n))->isVisible() &&
                        get<gui::CheckBox>(lvsortName("CBLEVEL", n)).isChecked();
        sort_.level(n) = on;
        long long v = 0;
        sort_.start(n) = on && lvsortValue(get<gui::Edit>(lvsortName("SLESTART", n)).text(), 32767, v)
                             ? static_cast<std::int16_t>(v)
                             : 0;
        sort_.step(n) = on && lvsortValue(get<gui::Edit>(lvsortName("SLESTEP", n)).text(), 32767, v)
                            ? static_cast<std::int16_t>(v)
                            : 0;
    }
    LVTITEL& titles = editor_.OTITEL();
    LV& positions = editor_.OLV();
    ERRMSG(app::_T("Prüfe Titelstruktur ..."), true);
    if (!titles.REORDER(sort_)) {
        ERRMSG(sort_._XCERRMSG, true);
        return;
    }
    if (sort_._XLLEVEL5) {
        ERRMSG(app::_T("Prüfe Positionen ..."), true);
        for (const TITEL& t : titles.ATITEL())
            if (!positions.REORDERTITEL(t.OZ, sort_, true)) {
                ERRMSG(sort_._XCERRMSG, true);
                return;
            }
    }
    ERRMSG(app::_T("Ändere Titelstruktur ..."), true);
    if (!titles.REORDER(sort_, &positions, &editor_.ONACHL())) {
        ERRMSG(sort_._XCERRMSG, true);
        return;
    }
    if (sort_._XLLEVEL5) {
        ERRMSG(app::_T("Ändere Positionen ..."), true);
        for (const TITEL& t : titles.ATITEL())
            if (!positions.REORDERTITEL(t.OZ, sort_, false)) {
                ERRMSG(sort_._XCERRMSG, true);
                return;
            }
    }
    ENDDIALOG(0);
}

}  // namespace tamo::tender
