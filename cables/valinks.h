#pragma once
// Installation methods of the cable routes: the method list, one method and
// the pick dialog. The cable manager reaches them through this link; the
// built-in list is empty and the pick dialog answers "not available" until
// the cable-route subsystem installs its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <vector>

class QWidget;

namespace tamo::gui {
class ListBox;
}

namespace tamo::cables {

struct VA {
    std::string _XCCODE;
    std::string _XCDESCR;
    bool _XLHEIGHT = false;   // the method has a fixed installation height
    double _XFHEIGHT = 0.0;   // that height in metres
};
using VAPTR = std::shared_ptr<VA>;

class VAS {
public:
    virtual ~VAS();
    // The method with that code, or none.
    virtual VAPTR GETVA(std::string_view code) const = 0;
    // The method's description, "ohne Verlegungsart" for an unknown code.
    virtual std::string GETVADESCR(std::string_view code) const;
    // Every method, in code order.
    virtual std::vector<VAPTR> methods() const { return {}; }
    // Fills the list: "<ohne Verlegungsart>" with the empty code, then every
    // method (description shown, code as value); selects the method of the
    // code (blanks around either ignored), else the first entry.
    bool VAS2LB(gui::ListBox& listBox, std::string_view code) const;
    std::int16_t _XSIRC = 0;
};
using VASPTR = std::shared_ptr<VAS>;

// Result of the pick dialog "Verlegeart wählen": status 0 is OK with the
// chosen code in _XCVACODE.
struct VAPICKRESULT {
    std::int16_t _XSIRC = 2;
    std::string _XCVACODE;
};

struct VALINKS {
    // VAS(folder, keep open).
    std::function<VASPTR(const std::string& folder, bool keepOpen)> openVAS;
    // VAPICKDIALOG(owner, called by CAD, methods, code to preselect), shown.
    std::function<VAPICKRESULT(QWidget* owner, bool calledByCad, const VASPTR& methods, const std::string& code)>
        pick;
};

VALINKS& valinks();
void setValinks(VALINKS links);
void resetValinks();

}  // namespace tamo::cables
