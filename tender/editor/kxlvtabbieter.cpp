#include "tender/editor/kxlvtabbieter.h"

#include <cmath>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/inputcheck.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "tender/editor/editordefaults.h"
#include "tender/editor/lvdialog.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"

namespace tamo::tender {

namespace {

constexpr const char* kBidShares[] = {"SLEEP1", "SLEEP2", "SLEEP3", "SLEEP4"};
constexpr const char* kBidShareLabels[] = {"FTEP1", "FTEP2", "FTEP3", "FTEP4"};

// The largest total GB_n (N12.2) holds. A computed unit price, at most four
// checked shares, always fits EP_n.
constexpr double kBidMaxTotal = 999999999.99;

// Amounts rounded to cents differ when they are a cent or more apart; half a
// cent keeps the binary rest of the subtraction out.
bool bidDiffers(double d) { return std::abs(d) >= 0.005; }

}  // namespace

KXLVTABBIETERWIN::KXLVTABBIETERWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZAZATabBieterWIN") {
    for (const char* n : {"SLEEP1", "SLEEP2", "SLEEP3", "SLEEP4", "SLEEP", "SLEGB", "SLETITELCALC", "SLETITEL"})
        adopt<app::KXNUMERICSLE>(n);
    adopt<app::KXALPHANUMERICSLE>("SLESKIP");
    for (const char* n : {"MLEKURZTEXT", "MLELANGTEXT", "SLETITELCALC"}) control(n)->setColours(0x000080, 0xFFFFE0);
    control("SLEMSG")->setColours(0xFF0000);
}

KXLVTABBIETERDIALOG::KXLVTABBIETERDIALOG(LVDIALOG& owner)
    : KXLVTABBIETERWIN(owner.gui::Dialog::window()), owner_(owner) {
    setClassName("KXLVTABBIETERDIALOG");
    for (const char* n : kBidShareLabels) ADDNOTRANSLATECONTROL(*control(n));
    for (const char* n : {"FTEP", "FTGB"}) ADDNOTRANSLATECONTROL(*control(n));
    if (editordefaults::get("KXAP_TYPE_CALC", Value(1)).numberOr(1) == 1) {
        get<gui::RadioButton>("RBCALC").setChecked(true);
    } else {
        get<gui::RadioButton>("RBCALC").setChecked(false);
        get<gui::RadioButton>("RBTYPE").setChecked(true);
    }
    for (const char* n : {"CBSKIP", "RBCALC", "RBTYPE"}) on(n, gui::Event::Clicked, [this] { MODESKIP(); });
    on("PBEQUAL", gui::Event::Clicked, [this] { PBEQUAL(); });
}

bool KXLVTABBIETERDIALOG::OCCRBCALC() const { return get<gui::RadioButton>("RBCALC").isChecked(); }

std::string KXLVTABBIETERDIALOG::box(const char* name) const { return get<gui::Edit>(name).text(); }
void KXLVTABBIETERDIALOG::setBox(const char* name, const std::string& text) { get<gui::Edit>(name).setText(text); }
double KXLVTABBIETERDIALOG::number(const char* name) const { return app::OXVAL(common::trimSpaces(box(name))); }
bool KXLVTABBIETERDIALOG::onePosition() const { return owner_.get<gui::ListView>("LVPOS").selectedItems().size() == 1; }

void KXLVTABBIETERDIALOG::SETUPCONTROLS() {
    list_.clear();
    for (const char* n : {"SLEEP", "FTEP", "FTGB", "FTKURZTEXT", "FTLANGTEXT"}) list_.push_back(control(n));
    const KXPROJEKTANGABEN& pa = owner_.OPA();
    const std::string cur = " [" + pa._XCCURBASE + "]:";
    control("FTEP")->setCaption("EP" + cur);
    control("FTGB")->setCaption("GB" + cur);
    const bool on[] = {pa._XLEPAN1, pa._XLEPAN2, pa._XLEPAN3, pa._XLEPAN4};
    const std::string names[] = {pa._XCBEZEPAN1, pa._XCBEZEPAN2, pa._XCBEZEPAN3, pa._XCBEZEPAN4};
    for (int k = 0; k < 4; ++k) {
        if (on[k]) {
            control(kBidShareLabels[k])->setCaption(names[k] + cur);
            list_.push_back(control(kBidShares[k]));
            list_.push_back(control(kBidShareLabels[k]));
        } else {
            control(kBidShares[k])->disable();
            control(kBidShareLabels[k])->disable();
        }
    }
}

void KXLVTABBIETERDIALOG::ENABLECONTROLS() {
    for (gui::Control* c : list_) c->enable();
}

void KXLVTABBIETERDIALOG::DISABLECONTROLS() {
    for (gui::Control* c : list_) c->disable();
    control("SLEGB")->disable();
    BLANKDATA();
}

void KXLVTABBIETERDIALOG::BLANKDATA() {
    for (const char* n : {"MLEKURZTEXT", "MLELANGTEXT", "SLEEP1", "SLEEP2", "SLEEP3", "SLEEP4", "SLEEP", "SLEGB"})
        setBox(n, "");
}

void KXLVTABBIETERDIALOG::DISPLAYDATA() {
    const auto fields = owner_.OBIETERFIELDS();
    LV& lv = owner_.OLV();
    app::OXDBSERVER& db = *lv.ODB();
    if (!fields || !db.goTo(owner_.ILVREC())) return;
    setBox("MLEKURZTEXT", db.FIELDGET("KURZTEXT").textOr());
    setBox("MLELANGTEXT", db.FIELDGET("LANGTEXT").textOr());
    const std::string* shareCols[] = {&fields->_XCEP1, &fields->_XCEP2, &fields->_XCEP3, &fields->_XCEP4};
    for (int k = 0; k < 4; ++k) {
        const double v = db.FIELDGET(*shareCols[k]).numberOr(0);
        setBox(kBidShares[k], v == 0 || !control(kBidShares[k])->isEnabled() ? "" : lv.FORMATEINHEITSPREIS(v));
    }
    const double ep = db.FIELDGET(fields->_XCEP).numberOr(0);
    const double gb = db.FIELDGET(fields->_XCGB).numberOr(0);
    setBox("SLEEP", ep == 0 ? "" : lv.FORMATEINHEITSPREIS(ep));
    setBox("SLEGB", gb == 0 ? "" : lv.FORMATGESAMTBETRAG(gb));
    control("SLEGB")->setEnabled(POSHASGB(db));
    get<gui::CheckBox>("CBSKIP").setChecked(db.FIELDGET(fields->_XCSKIP).logicalOr(false));
    setBox("SLESKIP", common::trimSpaces(db.FIELDGET(fields->_XCSKIPDESCR).textOr()));
    MODESKIP();
    owner_.CLEARERRMSG();
    DISPLAYMSG();
}

void KXLVTABBIETERDIALOG::MODESKIP() {
    if (get<gui::CheckBox>("CBSKIP").isChecked()) {
        control("SLESKIP")->enable();
        for (const char* n : {"SLEEP", "SLEEP1", "SLEEP2", "SLEEP3", "SLEEP4", "SLEGB"}) setBox(n, "");
    } else {
        control("SLESKIP")->disable();
    }
}

bool KXLVTABBIETERDIALOG::fail(const std::string& message, const char* focus) {
    owner_.ERRMSG(message);
    control(focus)->setFocus();
    return false;
}

bool KXLVTABBIETERDIALOG::CHECKINPUT() {
    for (const char* n : kBidShares)
        if (!app::CHECK_REAL_INPUT(box(n), 0, 999999.99, true, false))
            return fail("Ungüliger Wert für Einheitspreisanteil (0 - 999999.99).", n);
    if (!app::CHECK_REAL_INPUT(box("SLEEP"), 0, 999999.99, true, false))
        return fail("Ungüliger Wert für Einheitspreis (0 - 999999.99).", "SLEEP");
    if (!app::CHECK_REAL_INPUT(box("SLEGB"), 0, 9999999.99, true, false))
        return fail("Ungüliger Wert für Gesamtbetrag (0 - 9999999.99).", "SLEGB");
    return true;
}

bool KXLVTABBIETERDIALOG::CALC() {
    if (get<gui::RadioButton>("RBTYPE").isChecked()) {
        DISPLAYMSG();
        return true;
    }
    LV& lv = owner_.OLV();
    double sum = 0;
    for (const char* n : kBidShares)
        if (control(n)->isEnabled()) sum += number(n);
    if (sum > 0)
        setBox("SLEEP", lv.FORMATEINHEITSPREIS(sum));
    else
        sum = number("SLEEP");
    if (control("SLEGB")->isEnabled())
        setBox("SLEGB", lv.FORMATGESAMTBETRAG(common::OYROUND(sum * lv.ODB()->getNumber("MENGE"), 2)));
    DISPLAYMSG();
    return true;
}

bool KXLVTABBIETERDIALOG::DATA2DB() {
    const auto fields = owner_.OBIETERFIELDS();
    app::OXDBSERVER& db = *owner_.OLV().ODB();
    const bool skip = get<gui::CheckBox>("CBSKIP").isChecked();
    bool ok = db.FIELDPUT(fields->_XCEP, Value(number("SLEEP")));
    ok = db.FIELDPUT(fields->_XCGB, Value(number("SLEGB"))) && ok;
    ok = db.FIELDPUT(fields->_XCEP1, Value(number("SLEEP1"))) && ok;
    ok = db.FIELDPUT(fields->_XCEP2, Value(number("SLEEP2"))) && ok;
    ok = db.FIELDPUT(fields->_XCEP3, Value(number("SLEEP3"))) && ok;
    ok = db.FIELDPUT(fields->_XCEP4, Value(number("SLEEP4"))) && ok;
    ok = db.FIELDPUT(fields->_XCSKIP, Value(skip)) && ok;
    // The column keeps the first 20 of the characters typed.
    ok = db.FIELDPUT(fields->_XCSKIPDESCR, Value(skip ? common::trimSpaces(box("SLESKIP")) : std::string())) && ok;
    ok = db.commit() && ok;
    // A position that was not written is named, and the dialog stays on it.
    if (!ok) return app::NOTSAVED(app::handleOf(window()), owner_.OOZMASKE().OZINTERN2EXTERN(owner_.COZ()));
    SAVETITELSUMME();
    return true;
}

// In compute mode the total comes from the shares after the checks: a
// total its column cannot hold is refused before anything is written, so
// no unit price is stored beside an old total.
bool KXLVTABBIETERDIALOG::SAVEDATA() {
    if (!onePosition() || !owner_.OBIETERFIELDS()) return false;
    LV& lv = owner_.OLV();
    if (!lv.SEEKPOS(owner_.COZ(), owner_.CLBUB(), owner_.CUPOS())) return false;
    if (!CHECKINPUT()) return false;
    CALC();
    if (number("SLEGB") > kBidMaxTotal) return fail("Ungüliger Wert für Gesamtbetrag (0 - 9999999.99).", "SLEGB");
    if (!DATA2DB()) return false;
    owner_.CHANGEPOS(false);
    CALCTITEL();
    DISPLAYMSG();
    return true;
}

void KXLVTABBIETERDIALOG::CALCTITEL() {
    LV& lv = owner_.OLV();
    const std::string title = owner_.CTITEL();
    calcSum_ = lv.GETTITELSUMME(title);
    statedSum_ = lv.GETBIETERTITELSUMME(title);
    setBox("SLETITELCALC", lv.FORMATGESAMTBETRAG(calcSum_));
    setBox("SLETITEL", lv.FORMATGESAMTBETRAG(statedSum_));
}

void KXLVTABBIETERDIALOG::SAVETITELSUMME() {
    statedSum_ = number("SLETITEL");
    owner_.OLV().STOREBIETERTITELSUMME(owner_.CTITEL(), statedSum_);
}

// Return or "=" in position mode while no or several positions are selected
// act as in title mode: the stated sum is stored, no position is written.
void KXLVTABBIETERDIALOG::PBEQUAL() {
    setBox("SLETITEL", box("SLETITELCALC"));
    if (posMode_ && onePosition())
        SAVEDATA();
    else
        SAVETITELSUMME();
    DISPLAYMSG();
}

void KXLVTABBIETERDIALOG::SLERETURNKEYPRESSED(gui::Control*) {
    if (posMode_ && onePosition()) {
        if (SAVEDATA()) {
            owner_.SKIP(1);
            SETEDITFOCUS();
        }
        return;
    }
    SAVETITELSUMME();
    DISPLAYMSG();
}

void KXLVTABBIETERDIALOG::SKIP(int step, gui::Control*) { owner_.SKIP(step); }

void KXLVTABBIETERDIALOG::SETEDITFOCUS() {
    for (const char* n : kBidShares)
        if (control(n)->isEnabled()) {
            control(n)->setFocus();
            return;
        }
    control("SLEEP")->setFocus();
}

void KXLVTABBIETERDIALOG::DISPLAYMSG() {
    std::vector<std::string> items;
    const double title = KXROUNDPREIS(statedSum_) - KXROUNDPREIS(calcSum_);
    if (bidDiffers(title)) items.push_back("Titel = " + app::OXSTR(title, 2));
    MARKTV(bidDiffers(title));
    if (posMode_) {
        bool anyShare = false;
        double shares = 0;
        for (const char* n : kBidShares)
            if (control(n)->isEnabled()) {
                anyShare = true;
                shares += number(n);
            }
        const double ep = number("SLEEP");
        if (anyShare) {
            const double d = KXROUNDPREIS(ep) - KXROUNDPREIS(shares);
            if (bidDiffers(d)) items.push_back("EP = " + app::OXSTR(d, 2));
        }
        if (control("SLEGB")->isEnabled()) {
            const double menge = owner_.OLV().ODB()->getNumber("MENGE");
            const double d = number("SLEGB") - common::OYROUND(ep * menge, 2);
            if (std::abs(d) >= 0.01 - 1e-9) items.push_back("GB = " + app::OXSTR(d, 2));
        }
    }
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) line += (i ? ", " : "") + items[i];
    setBox("SLEMSG", line);
}

void KXLVTABBIETERDIALOG::MARKTV(bool deviation) {
    auto& tv = owner_.get<gui::TreeView>("TVTITEL");
    const std::string sel = tv.selectedItem();
    auto item = sel.empty() ? std::nullopt : tv.item(sel);
    if (!item) return;
    item->image = deviation ? 4 : 1;
    item->selectedImage = deviation ? 4 : 2;
    tv.setItem(sel, *item);
}

// ---- the editor's page

namespace {
class BidderTabPage : public LVTABPAGE {
public:
    explicit BidderTabPage(LVDIALOG& owner) : tab(owner) {}
    void LLPOS(bool on) override { tab.LLPOS(on); }
    void SETUPCONTROLS() override { tab.SETUPCONTROLS(); }
    void ENABLECONTROLS() override { tab.ENABLECONTROLS(); }
    void DISABLECONTROLS() override { tab.DISABLECONTROLS(); }
    void BLANKDATA() override { tab.BLANKDATA(); }
    void DISPLAYDATA() override { tab.DISPLAYDATA(); }
    void CALCTITEL() override { tab.CALCTITEL(); }
    void DISPLAYMSG() override { tab.DISPLAYMSG(); }
    bool calcOptionPressed() const override { return tab.OCCRBCALC(); }
    bool positionFieldEnabled() const override { return false; }
    gui::Dialog* window() override { return &tab; }
    KXLVTABBIETERDIALOG tab;
};
}  // namespace

std::unique_ptr<LVTABPAGE> makeBidderTabPage(LVDIALOG& owner) { return std::make_unique<BidderTabPage>(owner); }
KXLVTABBIETERDIALOG* bidderTabOf(LVTABPAGE* page) {
    auto* p = dynamic_cast<BidderTabPage*>(page);
    return p ? &p->tab : nullptr;
}

}  // namespace tamo::tender
