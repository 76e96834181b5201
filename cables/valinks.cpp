/*
 * Finds installation methods by their trimmed code, fills a list box with them and keeps the
 * functions that open a method list or show the pick dialog. Those functions sit in one shared
 * slot; until setValinks replaces them, opening yields an empty list and picking returns status 2.
 */
#include "cables/valinks.h"

#include <utility>

#include "app/text/translator.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

InstallMethodList::~InstallMethodList() = default;

std::string InstallMethodList::GETVADESCR(std::string_view code, bool) const {
    if (auto va = GETVA(code)) return va->_XCDESCR;
    return "ohne Verlegungsart";
}

int InstallMethodList::SEEKVA(std::string_view code) const {
    const std::string wanted = common::trimSpaces(code);
    int no = 0;
    for (const auto& va : methods()) {
        // Null entries are counted too, so the result minus one is always an index into methods().
        ++no;
        if (va && common::trimSpaces(va->_XCCODE) == wanted) return no;
    }
    return 0;
}

bool InstallMethodList::VAS2LB(gui::ListBox& listBox, std::string_view code) const {
    listBox.clear();
    listBox.addItem("<" + app::_T("ohne Verlegungsart") + ">", "");
    const std::string wanted = common::trimSpaces(code);
    int selection = 1;
    for (const auto& va : methods()) {
        if (!va) continue;
        // The number comes from the list box: null entries are skipped and the first item has no
        // method, so positions differ from SEEKVA's.
        const int no = listBox.addItem(va->_XCDESCR, va->_XCCODE);
        // Of two methods of one code the later is selected.
        if (!wanted.empty() && common::trimSpaces(va->_XCCODE) == wanted) selection = no;
    }
    listBox.setCurrentItemNo(selection);
    return true;
}

namespace {

// Without the cable-route subsystem there are no methods: an empty list.
class EMPTYVAS : public InstallMethodList {
public:
    VAPTR GETVA(std::string_view) const override { return nullptr; }
};

VALINKS builtIn() {
    VALINKS l;
    l.openVAS = [](const std::string&, bool) -> VASPTR { return std::make_shared<EMPTYVAS>(); };
    l.pick = [](QWidget*, bool, const VASPTR&, const std::string&) { return VAPICKRESULT{}; };
    return l;
}

VALINKS& slot() {
    // Built on first use; references from valinks() stay valid when the links are replaced.
    static VALINKS links = builtIn();
    return links;
}

}  // namespace

VALINKS& valinks() { return slot(); }
void setValinks(VALINKS links) { slot() = std::move(links); }
void resetValinks() { slot() = builtIn(); }

}  // namespace tamo::cables
