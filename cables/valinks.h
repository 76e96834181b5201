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

#include "common/value.h"

class QWidget;

namespace tamo::gui {
class ListBox;
class ListView;
}  // namespace tamo::gui

namespace tamo::cables {

struct InstallMethod {
    std::string _XCCODE;
    std::string _XCDESCR;
    bool _XLHEIGHT = false;  // the method has a fixed installation height
    double _XFHEIGHT = 0.0;  // that height in metres
};
using VAPTR = std::shared_ptr<InstallMethod>;

class InstallMethodList {
public:
    virtual ~InstallMethodList();
    // The method with that code, or none.
    virtual VAPTR GETVA(std::string_view code) const = 0;
    // The method's description, "ohne Verlegungsart" for an unknown code
    // (in the data language on request).
    virtual std::string GETVADESCR(std::string_view code, bool inDataLanguage = false) const;
    // Every method, in code order.
    virtual std::vector<VAPTR> methods() const { return {}; }
    // 1-based position of the first method whose code, trimmed, equals the
    // code trimmed; 0 when none.
    virtual int SEEKVA(std::string_view code) const;
    // Fills the list: "<ohne Verlegungsart>" with the empty code, then every
    // method (description shown, code as value); selects the method of the
    // code (blanks around either ignored; of two methods of one code the
    // later), else the first entry.
    bool VAS2LB(gui::ListBox& listBox, std::string_view code) const;

    // Editing, listing and storing for the settings page; the built-in
    // empty list refuses every change.
    // The lists that change take the new entry over; this one keeps none.
    virtual bool ADDVA(VAPTR) { return false; }                         // NOLINT(performance-unnecessary-value-param)
    virtual bool EDITVA(const InstallMethod&, VAPTR) { return false; }  // NOLINT(performance-unnecessary-value-param)
    virtual bool DELVA(const InstallMethod&) { return false; }
    virtual bool MERGEVAS(const InstallMethodList&) { return false; }
    virtual bool SETUPLV(gui::ListView&) { return false; }
    virtual bool VAS2LV(gui::ListView&, const Value& = Value()) const { return false; }
    virtual InstallMethodList& SAVE2DB() { return *this; }
    virtual void DESTROY() {}

    std::int16_t _XSIRC = 0;
};
using VASPTR = std::shared_ptr<InstallMethodList>;

// Result of the pick dialog "Verlegeart wählen": status 0 is OK with the
// chosen code in _XCVACODE.
struct VAPICKRESULT {
    std::int16_t _XSIRC = 2;
    std::string _XCVACODE;
};

// What travels through the later-dialog registry to the method dialog: the
// parent that answers the list whose codes must stay unique, and a method.
class VASOWNER : public tamo::Object {
public:
    virtual VASPTR OVAS() const = 0;
};
class VAOBJECT : public tamo::Object {
public:
    explicit VAOBJECT(VAPTR va) : _XOVA(std::move(va)) {}
    VAPTR _XOVA;
};

struct VALINKS {
    // InstallMethodList(folder, keep open).
    std::function<VASPTR(const std::string& folder, bool keepOpen)> openVAS;
    // VAPICKDIALOG(owner, called by CAD, methods, code to preselect), shown.
    std::function<VAPICKRESULT(QWidget* owner, bool calledByCad, const VASPTR& methods, const std::string& code)> pick;
};

VALINKS& valinks();
void setValinks(VALINKS links);
void resetValinks();

}  // namespace tamo::cables
