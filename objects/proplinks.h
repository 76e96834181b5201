#pragma once
// Doors of the property pages to later subsystems. The built-ins say "not
// available" by doing nothing; the subsystem installs the real one at start.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/value.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"

namespace tamo::app {
class _OXBASEDIALOG;
}
namespace tamo::classification {
class OYOBS;
}
namespace tamo::gui {
class Control;
class ListBox;
}  // namespace tamo::gui

namespace tamo::objects {

// A tree the property dialog opens for a tab, with the object that holds it
// (handed on to the explorer as it is).
struct PROPTREE {
    std::shared_ptr<tamo::Object> holder;
    std::shared_ptr<classification::OYOBS> tree;
};

// The tag styles as the label status page lists them.
class PROPTAGSTYLES {
public:
    virtual ~PROPTAGSTYLES();
    // A combo box or list box: "<ohne>" (value 0), then the styles.
    virtual void STYLES2LB(gui::Control& list) const = 0;
    // The position when there is a style there, else 0.
    virtual int CHECKSTYLE(int position) const = 0;
};

// Fills a list with "<ohne Verlegungsart>" and the installation methods and
// selects the method of the code.
using PROPMETHODLIST = std::function<void(gui::ListBox& list, const std::string& code)>;

struct PROPLINKS {
    // Writes the 3D body and hanger records of the objects to "OXIPC.SEQ"
    // for the CAD side; the built-in writes nothing and answers false.
    std::function<bool(const std::vector<OXIOBJECTPTR>& objects)> vis3dNew;
    // Opens the project's riser structure ("CMLINKS.DBF") for the cable link
    // tab; nullopt when it cannot be opened, and so does the built-in.
    std::function<std::optional<PROPTREE>()> openRiserLinks;
    // Opens the building-bus product tree ("OXETS2.DBF") for the bus device
    // tab; nullptr when it cannot be loaded, and so does the built-in.
    std::function<std::shared_ptr<classification::OYOBS>()> openBusProducts;
    // The folder the next device-list import starts in, and its setter; the
    // built-ins know none and keep none.
    std::function<std::string()> busImportPath;
    std::function<void(const std::string&)> setBusImportPath;
    // Imports a device list into that tree, messages in the dialog's error
    // line; the built-in imports nothing and answers false.
    std::function<bool(const std::shared_ptr<classification::OYOBS>&, app::_OXBASEDIALOG&, const std::string&)>
        importBusDevices;
    // Opens the project's installation methods; no filler when there is no
    // list, and the built-in has none.
    std::function<PROPMETHODLIST()> openInstallationMethods;
    // The tag styles; the built-in has none.
    std::function<std::unique_ptr<PROPTAGSTYLES>()> openTagStyles;
};

PROPLINKS& propLinks();
void setPropLinks(PROPLINKS links);
void resetPropLinks();

// Hands the objects to the 3D body writer.
bool OXVIS3DNEW(const std::vector<OXIOBJECTPTR>& objects);
// The links above; an unset one answers as its built-in.
std::optional<PROPTREE> OPENRISERLINKS();
std::shared_ptr<classification::OYOBS> OPENBUSPRODUCTS();
std::string BUSIMPORTPATH();
void SETBUSIMPORTPATH(const std::string& folder);
bool IMPORTBUSDEVICES(const std::shared_ptr<classification::OYOBS>& tree, app::_OXBASEDIALOG& dialog,
                      const std::string& fileName);
PROPMETHODLIST OPENINSTALLATIONMETHODS();
std::unique_ptr<PROPTAGSTYLES> OPENTAGSTYLES();

}  // namespace tamo::objects
