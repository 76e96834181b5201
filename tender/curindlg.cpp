/*
 * Lets the user choose between DEM and EUR in three lists and hands back the choice of CBCURIN in
 * _XCCUR. The constructor fills the lists and preselects them from the project data and the
 * incoming text. PBOK checks CBCURIN, writes the other two lists into the project data and saves
 * it if saveOnOk_ is set. Without project data only _XCCUR is set.
 */
#include "tender/curindlg.h"

#include <algorithm>

#include <QDialog>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::tender {

namespace {

constexpr const char* kCurrencies[] = {"DEM", "EUR"};

// Must accept the same codes as kCurrencies, or an item on offer would be refused in PBOK.
bool isKnownCurrency(const std::string& c) { return c == "DEM" || c == "EUR"; }

}  // namespace

CURINDIALOG::CURINDIALOG(QWidget* owner, bool calledByCad, KXPROJEKTANGABEN* projectData, const std::string& incoming)
    : CURINWIN(owner, calledByCad), pa_(projectData) {
    setClassName("CURINDIALOG");
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    for (const char* name : {"CBCURBASE", "CBCURCUR", "CBCURIN"}) {
        auto& cb = get<gui::ComboBox>(name);
        cb.clear();
        for (const char* c : kCurrencies) cb.addItem(c, c);
    }
    if (pa_) {
        get<gui::ComboBox>("CBCURBASE").selectValue(pa_->_XCCURBASE);
        get<gui::ComboBox>("CBCURCUR").selectValue(pa_->_XCCURCUR);
    }
    // Trimming and upper case let " dm " select DEM; a text with neither currency selects nothing
    // here.
    const std::string in = common::upperAscii(common::trimSpaces(incoming));
    auto& cbIn = get<gui::ComboBox>("CBCURIN");
    // "DM" also covers "DEM"; a text naming both ends on EUR.
    if (in.find("DM") != std::string::npos || in.find("DEM") != std::string::npos) cbIn.selectValue("DEM");
    if (in.find("EUR") != std::string::npos) cbIn.selectValue("EUR");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void CURINDIALOG::PBOK() {
    auto& cbIn = get<gui::ComboBox>("CBCURIN");
    // No selection gives an empty string, which the check below refuses.
    const std::string in = cbIn.currentItemNo() > 0 ? cbIn.currentValue() : std::string();
    if (!isKnownCurrency(in)) {
        ERRMSG("Ungültige Währung (DEM/EUR).");
        cbIn.setFocus();
        return;
    }
    CLEARERRMSG();
    _XCCUR = in;
    if (pa_) {
        // A list without selection (the stored currency is neither DEM nor
        // EUR) keeps the stored value.
        auto& base = get<gui::ComboBox>("CBCURBASE");
        auto& cur = get<gui::ComboBox>("CBCURCUR");
        if (base.currentItemNo() > 0) pa_->_XCCURBASE = base.currentValue();
        if (cur.currentItemNo() > 0) pa_->_XCCURCUR = cur.currentValue();
        // A settings table that did not take the currencies keeps the dialog open.
        const std::string file = fs::join(app::currentProjectDirectory(), GETKXSET()).string();
        // When the save fails, _XCCUR and pa_ already hold the new values; only the closing is
        // held back.
        if (saveOnOk_ && !pa_->SAVE2DB(file)) {
            app::NOTSAVED(app::handleOf(window()), file);
            return;
        }
    }
    ENDDIALOG(0);
}

}  // namespace tamo::tender
