#pragma once
// What the distribution boards take from the schematic data: phases and
// schematic settings, attribute definitions, attribute lists and the value
// history, the symbol master data, the automatic attribute methods with
// their context, the symbol chooser and the attribute tab page.
//
// The data classes themselves are in oxattribs.h. The makers below are the
// door: the built-in knows no attribute definition (every code gets the
// placeholder), no terminal size and no symbol master data, the value history
// keeps nothing, only the cross-reference rule runs, the chooser and the
// attribute editor are "not available" and the tab page only lists the
// attributes. Start-up installs SCHEMATICDATA (schematicsetup.h), which
// reads the master data;
// tests install fakes through the same door.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "boards/oxattribs.h"
#include "boards/oxattvals.h"
#include "boards/oxautoatt.h"
#include "boards/oxvdata.h"

class QWidget;

namespace tamo::gui {
class ComboBox;
class Dialog;
}  // namespace tamo::gui

namespace tamo::boards {

// ---- attributes

// Codes with fixed roles in the board schematics.
namespace attcode {
inline constexpr int KCIRCUIT = 1000;
inline constexpr int KTARGET1 = 1001;
inline constexpr int KCONTROLTERMINAL = 1014;
inline constexpr int KCABLETYPE = 1015;
inline constexpr int KCABLEDIM = 1016;
inline constexpr int KTARGETBUSBAR = 1079;
inline constexpr int KBUSBAR1 = 1080;
inline constexpr int KBUSBAR2 = 1081;
inline constexpr int KPAGEBEFORE = 1082;
inline constexpr int KPAGEAFTER = 1083;
inline constexpr int KPAGE = 1132;
inline constexpr int KLASTPAGE = 1133;
inline constexpr int KDETAIL = 1280;
}  // namespace attcode

// ---- dialogs

// The attribute tab page over its owner's attribute list.
class OXVATTEDITTABDIALOG {
public:
    virtual ~OXVATTEDITTABDIALOG() = default;
    virtual gui::Dialog& page() = 0;
    virtual void INITLV() = 0;
    virtual void REFRESHLV() = 0;
    virtual void EDITATTS() = 0;
    virtual void DISABLECONTROLS() = 0;
    virtual void ENABLECONTROLS() = 0;
};

// What the page's detail-symbol input asks of its host: the library, its
// folder, and the last detail chosen (read and written). A host without it
// offers no choice for detail attributes.
class OXVATTEDITDETAILHOST {
public:
    virtual ~OXVATTEDITDETAILHOST() = default;
    virtual const std::string& CLIB() const = 0;
    virtual const std::string& CLIBPATH() const = 0;
    virtual std::string& lastDetail() = 0;
};

struct SymbolChoice {
    std::int16_t status = -1;  // -1 could not open, 0 OK, else cancelled
    std::string symbol;        // _XCSYMBOL: path without extension
};

// ---- the door

class SCHEMATICDATALINKS {
public:
    virtual ~SCHEMATICDATALINKS() = default;
    virtual std::shared_ptr<OXVDATA> makeSymbolData(const std::string& mode);
    virtual std::shared_ptr<OXATTDEFS> makeAttDefs();
    virtual std::shared_ptr<OXATTVALS> makeAttVals();
    virtual std::shared_ptr<OXVMATKL> makeTerminalRules();
    // "Schaltbild einfügen".
    virtual SymbolChoice OXVINSDIALOG(QWidget* owner, bool calledByCad, const std::string& startPath,
                                      const std::string& mode);
    virtual std::unique_ptr<OXVATTEDITTABDIALOG> makeAttEditTab(QWidget* parent, AUTOATTCLIENT& owner, bool calledByCad,
                                                                bool showAll);
    // The other automatic methods by class name; none when not available.
    virtual std::unique_ptr<OXAUTOATTMETHOD> makeAutoAttMethod(const std::string& className, AUTOATTCLIENT& client);
};

SCHEMATICDATALINKS& schematicData();
// Not owned; null puts the built-in back.
void setSchematicData(SCHEMATICDATALINKS* links);

}  // namespace tamo::boards
