/*
 * Lets the user pick a schematic root and label settings, starting from the values stored for the
 * same cabling system. Construction fills the lists before selecting stored entries in them;
 * confirming writes the choices both to the stored defaults and into the generator, which the
 * dialog holds by reference and which must outlive it.
 */
#include "boards/schematic/oxdiagdialog.h"

#include <cstdint>
#include <utility>

#include "boards/schematic/oxdiag.h"
#include "boards/schematic/oxdiagoutdialog.h"
#include "classification/obsviews.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "platform/gui/controls.h"

namespace tamo::boards::schematic {

namespace {

// The position in this table ties a combo box to its "_Text" key and its generator option, so the
// order must match the targets in PBOK. The number applies while nothing is stored.
constexpr std::pair<const char*, int> kOverviewTexts[] = {{"CBTEXT1", OXDIAG::KATTRIBDESCR},
                                                          {"CBTEXT2", OXDIAG::KATTRIBOB},
                                                          {"CBTEXT3", OXDIAG::KATTRIBNONE},
                                                          {"CBTEXT4", OXDIAG::KATTRIBNONE}};

}  // namespace

OXDIAGDIALOG::OXDIAGDIALOG(QWidget* owner, bool /*calledByCad*/, OXDIAG& diag, classification::OYOBS& structure)
    : OXDIAGWIN(owner), diag_(diag), tree_(structure) {
    setClassName("OXDIAGDIALOG");
    prefix_ = "oxDiag_" + (tree_._XOOSYSTEM ? tree_._XOOSYSTEM->_XCOZ : std::string());
    for (const auto& [name, def] : kOverviewTexts) (void)diag_.ATTRIBS2LB(get<gui::ComboBox>(name));

    auto& list = get<gui::ListBox>("LBOBS");
    const std::string stored = diagDefaultText(prefix_ + "_UV", "");
    // A stored item that is no longer in the tree gives null and, like no stored item, falls back
    // to level 1.
    const classification::OYOBPTR item = stored.empty() ? nullptr : tree_.SEEKOB(stored);
    if (item)
        (void)classification::LEVEL2LB(tree_, list, item);
    else
        (void)classification::LEVEL2LB(tree_, list, 1);

    for (int i = 0; i < 4; ++i) {
        const auto& [name, def] = kOverviewTexts[i];
        const int constant = static_cast<int>(diagDefault(prefix_ + "_Text" + std::to_string(i + 1), def));
        (void)get<gui::ComboBox>(name).selectValue(std::to_string(constant));
    }
    get<gui::Button>("CBCABLENO").setChecked(diagDefault(prefix_ + "_CableNo", 1) != 0);
    control("PBOK")->setEnabled(list.itemCount() > 0);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OXDIAGDIALOG::PBOK() {
    const auto& list = get<gui::ListBox>("LBOBS");
    const int no = list.currentItemNo();
    // Item numbers start at 1; with nothing selected an empty root is stored, and the next opening
    // shows level 1 again.
    _XCOB = no > 0 ? list.itemValue(no) : std::string();
    std::int16_t* const targets[] = {&diag_._XSITEXT1, &diag_._XSITEXT2, &diag_._XSITEXT3, &diag_._XSITEXT4};
    setDiagDefault(prefix_ + "_UV", Value(_XCOB));
    for (int i = 0; i < 4; ++i) {
        // Combo values are the constants as text: "4" in the first box becomes 4 in both "_Text1"
        // and _XSITEXT1.
        const auto constant = static_cast<std::int16_t>(
            num::val(get<gui::ComboBox>(kOverviewTexts[i].first).currentValue()));
        setDiagDefault(prefix_ + "_Text" + std::to_string(i + 1), Value(constant));
        *targets[i] = constant;
    }
    diag_._XLCABLENO = get<gui::Button>("CBCABLENO").isChecked();
    setDiagDefault(prefix_ + "_CableNo", Value(diag_._XLCABLENO ? 1 : 0));
    ENDDIALOG(0);
}

}  // namespace tamo::boards::schematic
