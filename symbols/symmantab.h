#pragma once
// A property page of the symbol manager and what it asks of the window that
// holds it: the library, tree and symbols the window shows, its current
// item, symbol and library, the other pages, and the CAD jobs the window
// hands over. The pages know the window only through this.
#include <memory>
#include <optional>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsymlib.h"

class QWidget;

namespace tamo::gui {
struct DialogResource;
class ListView;
}  // namespace tamo::gui

namespace tamo::symbols {

class OXSL;
class OXSLSYMS;
class SYMMANTAB;

class SYMMANOWNER {
public:
    virtual ~SYMMANOWNER() = default;

    // The window the pages sit in.
    virtual QWidget* pageParent() const = 0;
    virtual OXSL* OSL() const = 0;
    virtual OYOBSPTR OOBS() const = 0;
    virtual OXSLSYMS* OSYMS() const = 0;
    virtual gui::ListView& OLVSYMS() const = 0;
    virtual OYOBPTR OCURRENTOB() const = 0;
    virtual const std::optional<std::string>& CCURRENTLIB() const = 0;
    virtual OXSLSYMPTR OCURRENTSYM() const = 0;
    virtual SYMMANTAB* OTABGROUP() const = 0;
    virtual SYMMANTAB* OTABLIB() const = 0;

    virtual void CALLCADPICKSYM() = 0;
    virtual void CALLCADPICKTAGSTYLE(int style) = 0;
    virtual void CALLCADIMPORTLAYER() = 0;

    bool _XLNOCALLBACKS = false;
};

// One property page of the window: a child page in the window's tab
// control. The window tells it what to show, when to save and when to
// take input; it reads the window's current item and symbol itself.
class SYMMANTAB : public app::_OXBASEDIALOG {
public:
    SYMMANTAB(SYMMANOWNER& owner, const std::string& resourceName);
    SYMMANTAB(SYMMANOWNER& owner, std::shared_ptr<const gui::DialogResource> resource);

    virtual void DISPLAYDATA() {}
    virtual void BLANKDATA() {}
    // True when something was written.
    virtual bool SAVEDATA() { return false; }
    virtual void ENABLECONTROLS() {}
    virtual void DISABLECONTROLS() {}
    // The library's layer tree changed behind the page's back.
    virtual bool LAYEREDITED(bool edited) { return true; }

    SYMMANOWNER& OWNER() const { return owner_; }

private:
    SYMMANOWNER& owner_;
};

}  // namespace tamo::symbols
