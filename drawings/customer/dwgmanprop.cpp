#include "drawings/customer/dwgmanprop.h"

#include <cstdlib>

#include "app/text/translator.h"
#include "app/ui/apphelpers.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "drawings/customer/dwggroups.h"
#include "drawings/drawutil.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::drawings {

DWGMANPROPWIN::DWGMANPROPWIN(QWidget* owner) : _OXBASEDIALOG(owner, "DWGMANPROPWIN") {}

DWGMANPROPDIALOG::DWGMANPROPDIALOG(QWidget* owner, const DrawingPropertiesItem& item, int group, bool showSo)
    : DWGMANPROPWIN(owner), group_(group), fileName_(item.fileName) {
    setClassName("DWGMANPROPDIALOG");
    // Translated before the caption gets the drawing's name.
    TRANSLATE();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();

    // A drawing stays in its group or becomes another drawing file; another
    // drawing file may go to any group offered. The edition without
    // distribution-board pages offers neither of their groups.
    const app::OYSETUP* s = app::appObject();
    const bool boards = !s || s->CLICENSE() != app::OYSETUP::KVELSK_ST;
    auto& groups = get<gui::ComboBox>("CBGROUP");
    auto offer = [&](int g, const char* text) { groups.addItem(app::_T(text), std::to_string(g)); };
    if (group == 1 || group == 5) offer(1, "Installationspläne");
    if (boards && (group == 2 || group == 5)) offer(2, "Verteilerpläne allpolig");
    if (boards && (group == 3 || group == 5)) offer(3, "Verteilerpläne einpolig");
    if (group == 4 || (group == 5 && showSo)) offer(4, "sonstige Pläne");
    offer(5, "andere Zeichnungsdateien");
    if (!groups.selectValue(std::to_string(group))) groups.setCurrentItemNo(1);

    auto& name = get<gui::Edit>("SLEFNAME");
    name.setText(item.fileName);
    if (group == 5) {
        setCaption(caption() + " <" + item.fileName + ">");
        for (const char* c : {"SLEBLATT", "SLEVON", "FTBLATT", "FTVON"}) control(c)->disable();
    } else {
        setCaption(caption() + " <" + item.id + ">");
        get<gui::Edit>("SLEBLATT").setText(item.sheet);
        get<gui::Edit>("SLEVON").setText(item.of);
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    name.setFocus();
}

void DWGMANPROPDIALOG::PBOK() {
    auto& sheet = get<gui::Edit>("SLEBLATT");
    auto& of = get<gui::Edit>("SLEVON");
    auto& name = get<gui::Edit>("SLEFNAME");
    auto refuse = [this](gui::Edit& field, const char* text) {
        ERRMSG(text);
        field.setFocus();
    };
    // The input check passes "-5" by its absolute value; a negative count is no sheet number.
    auto count = [](const gui::Edit& e) {
        const std::string t = common::trimSpaces(e.text());
        return app::CHECK_INTEGER_INPUT(t, 0, 999, true) && t.find('-') == std::string::npos;
    };
    if (!count(sheet)) return refuse(sheet, "Ungültiger Wert für Blatt (0-999).");
    if (!count(of)) return refuse(of, "Ungültiger Wert für Von (0-999).");
    const std::string typed = common::trimSpaces(name.text());
    // "." and ".." name no file of the drawing folder either.
    if (typed.empty() || !isPlainFileName(typed)) return refuse(name, "Ungültiger Zeichnungsname.");
    // A change of case alone counts: the file lies there under the old name.
    if (typed != fileName_ && fs::fileExists(fs::Path(customerDrawingFolder()) / (typed + util::cadExtension())))
        return refuse(name, "Dieser Zeichnungsname ist bereits vergeben.");
    CLEARERRMSG();
    _XCFNAME = typed;
    _XSIBLATT = std::atoi(common::trimSpaces(sheet.text()).c_str());
    _XSIVON = std::atoi(common::trimSpaces(of.text()).c_str());
    _XSIGROUP = std::atoi(get<gui::ComboBox>("CBGROUP").currentValue().c_str());
    ENDDIALOG(0);
}

}  // namespace tamo::drawings
