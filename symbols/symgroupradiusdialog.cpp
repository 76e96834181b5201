/*
 * Lets the user place a group of symbols by height, radius and angle, starting from what the CAD
 * side sent and from defaults stored under SYMGROUP_RADIUS_ keys. The constructor keeps the
 * received width and depth, and CADVALUES later turns them into counts with the radius then in the
 * field. PBCAD ties the steps together: it checks the input, hands the values over, stores them as
 * the next defaults and ends the dialog.
 */
#include <QDialog>

#include <cmath>

#include "app/values/inputcheck.h"
#include "app/values/usunits.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "symbols/groupdialogs.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

std::string radiusKey(const char* field) { return std::string("SYMGROUP_RADIUS_") + field; }

}  // namespace

SYMGROUPRADIUSDIALOG::SYMGROUPRADIUSDIALOG(QWidget* owner, bool calledByCad)
    : OXGROUPPLACEDIALOG(owner, "SymGroupRadiusWIN", calledByCad, PlacementForm{}) {
    setClassName("SYMGROUPRADIUSDIALOG");
    if (!OPENFRAME()) return;
    ADDNOTRANSLATECONTROL(*control("SLEDESCR"));

    // A width or depth the CAD side did not send reads as 0: no columns or rows.
    width_ = num::val(PAR(1));
    depth_ = num::val(PAR(2));

    auto& height = get<gui::Edit>("SLEHEIGHT");
    const std::string stored = defaultText(radiusKey("HEIGHT"), "0.0");
    if (receivedStatus() != "CALL_INITIAL") {
        // The picked height is kept at once; a recall without it keeps the
        // stored height and stores nothing.
        const std::string picked = common::trimSpaces(PAR(3));
        height.setText(lengthShown(picked.empty() ? stored : picked));
        // The default is taken from the field after it was filled, not from the raw parameter, so
        // it passes through the same two conversions as a typed height.
        if (!picked.empty()) symbolSettings().SETDEFAULT(radiusKey("HEIGHT"), Value(lengthStored(height.text())));
    } else {
        // On the first call a known room height goes before the stored one, but it is not written
        // to the defaults here.
        const std::string room = GETROOMHEIGHT(true);
        height.setText(lengthShown(room.empty() ? stored : room));
    }
    get<gui::Edit>("SLERADIUS").setText(lengthShown(defaultText(radiusKey("RADIUS"), "5.0")));
    setAngle(defaultText(radiusKey("ANGLE"), "0"));

    startSymbolFromStore(radiusKey("SYM"), radiusKey("TYPEOZ"));
    FINISHINIT();
}

// Counts the circles of the given radius, set side by side, that cover an extent, with a started
// one counted in full. Extent 12 with radius 2.5 has spacing 5 and quotient 2.4, so 2 + 1 = 3;
// extent 10 gives exactly 2.
int SYMGROUPRADIUSDIALOG::coverCount(double extent, double radius) {
    const double spacing = 2.0 * radius;
    // Written as a negated comparison so that NaN as well as zero or a negative radius ends here,
    // before the division.
    if (!(spacing > 0)) return 0;
    const double quotient = extent / spacing;
    const double whole = std::trunc(quotient);
    return static_cast<int>(whole) + (quotient > whole ? 1 : 0);
}

bool SYMGROUPRADIUSDIALOG::CHECKINPUT() {
    auto refuse = [this](const char* field, const char* message) {
        ERRMSG(message);
        get<gui::Edit>(field).setFocus();
        return false;
    };
    if (!app::CHECK_REAL_INPUT(fieldText("SLEHEIGHT"), -99.999, 99.999, true, true))
        return refuse("SLEHEIGHT", "Ungültiger Wert für Höhe (-99.999 - 99.999).");
    // An empty radius reads as 0 and fails the range.
    if (!app::CHECK_REAL_INPUT(fieldText("SLERADIUS"), 0.05, 999.999, true, true))
        return refuse("SLERADIUS", "Ungültiger Wert für Radius (0.05 - 999.999).");
    return true;
}

std::vector<std::string> SYMGROUPRADIUSDIALOG::CADVALUES() {
    const double radius = app::usUnits().VAL(fieldText("SLERADIUS"));
    // "1" and the two "6" are the CAD side's fixed layout codes.
    return {"1",
            std::to_string(coverCount(width_, radius)),
            std::to_string(coverCount(depth_, radius)),
            "6",
            "6",
            lengthStored(common::trimSpaces(fieldText("SLERADIUS"))),
            angleText(),
            lengthStored(common::trimSpaces(fieldText("SLEHEIGHT")))};
}

// Refused input returns at once: nothing is sent or stored and the dialog stays open with the
// focus in the refused field.
void SYMGROUPRADIUSDIALOG::PBCAD() {
    if (!CHECKINPUT()) return;
    CAD(false);
    SAVESETTINGS();
    setStatusToSend("TERMINATE");
    ENDDIALOG(0);
}

void SYMGROUPRADIUSDIALOG::SAVESETTINGS(bool, bool) {
    auto& store = symbolSettings();
    storeSymbol(radiusKey("SYM"), radiusKey("TYPEOZ"));
    store.SETDEFAULT(radiusKey("ANGLE"), Value(angleText()));
    store.SETDEFAULT(radiusKey("HEIGHT"), Value(lengthStored(fieldText("SLEHEIGHT"))));
    store.SETDEFAULT(radiusKey("RADIUS"), Value(lengthStored(fieldText("SLERADIUS"))));
}

}  // namespace tamo::symbols
