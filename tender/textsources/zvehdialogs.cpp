#include "tender/textsources/zvehdialogs.h"

#include "app/inputcheck.h"
#include "platform/gui/controls.h"

namespace tamo::tender {

ZVEHOPTIONDIALOG::ZVEHOPTIONDIALOG(QWidget* owner) : ZVEHOPTIONWIN(owner) {
    setClassName("ZVEHOPTIONDIALOG");
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    auto& cur = get<gui::ComboBox>("CBCUR");
    cur.clear();
    for (const char* c : {"DEM", "EUR"}) cur.addItem(c, c);
    cur.selectValue(options._XCCUR);
    control("SLEBASEVAL")->setCaption(app::OXSTR(options._XFBASEVAL, 2));
    control("SLEFACTMAT")->setCaption(app::OXSTR(options._XFFACTMAT, 2));
    control("SLEFACTTIME")->setCaption(app::OXSTR(options._XFFACTTIME, 2));
    get<gui::CheckBox>("CBTEXTWITHDATA").setChecked(options._XLTEXTWITHDATA);
    on("PBOK", gui::Event::Clicked, [this] { (void)PBOK(); });
}

bool ZVEHOPTIONDIALOG::CHECKINPUT() {
    const struct {
        const char* field;
        double maximum;
        const char* message;
    } checks[] = {{"SLEBASEVAL", 9999.99, "Ungültiger Wert für Stundenlohn (0,01 - 9999,99)."},
                  {"SLEFACTMAT", 99.99, "Ungültiger Wert für Faktor (0,01 - 99,99)."},
                  {"SLEFACTTIME", 99.99, "Ungültiger Wert für Faktor (0,01 - 99,99)."}};
    for (const auto& c : checks) {
        if (!app::CHECK_REAL_INPUT(control(c.field)->caption(), 0.01, c.maximum, false, false)) {
            ERRMSG(c.message);
            control(c.field)->setFocus();
            return false;
        }
    }
    CLEARERRMSG();
    return true;
}

bool ZVEHOPTIONDIALOG::PBOK() {
    if (!CHECKINPUT()) return false;
    auto& cur = get<gui::ComboBox>("CBCUR");
    if (cur.currentItemNo() > 0) options._XCCUR = cur.currentValue();
    options._XFBASEVAL = app::OXVAL(control("SLEBASEVAL")->caption());
    options._XFFACTMAT = app::OXVAL(control("SLEFACTMAT")->caption());
    options._XFFACTTIME = app::OXVAL(control("SLEFACTTIME")->caption());
    options._XLTEXTWITHDATA = get<gui::CheckBox>("CBTEXTWITHDATA").isChecked();
    options.SAVE2DEFAULTS();
    ENDDIALOG(0);
    return true;
}

}  // namespace tamo::tender
