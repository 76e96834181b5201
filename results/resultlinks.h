#pragma once
// The building-bus product data as the property dialogs reach it: the
// product tree over "OXETS2.DBF". This is the plain form the result
// manager's outputs build on; it opens the tree and nothing more.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/value.h"

#include "platform/dbf/dbf.h"

namespace tamo::app {
class OXDBSERVER;
class _OXBASEDIALOG;
}  // namespace tamo::app
namespace tamo::classification {
class OYOBS;
class OYOSYSTEM;
}  // namespace tamo::classification
namespace tamo::gui {
class ListView;
struct ListViewItem;
}  // namespace tamo::gui
namespace tamo::drawings {
class OXDWG;
}
namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::results {

// One device of a bus-device list, and the record form of the flat product table.
class OXEIBSPEC {
public:
    void INIT() {}
    // Writes MAN, MANNAME (only when the name is not empty), PROD, APP and
    // DESCR into the current row; FALSE when a text does not fit its field
    // (nothing is cut) or the row cannot be written.
    [[nodiscard]] bool SAVE2DB(app::OXDBSERVER& table) const;
    void INITFROMDB(app::OXDBSERVER& table);
    // Seeks the symbol text padded to 8 and the reference right-aligned in 6
    // characters; FALSE when that key is missing. Takes the first row of the
    // key whose ID is "OXDAT"; without one TRUE and the record unchanged.
    bool INITFROMREFDB(app::OXDBSERVER& table, const std::string& symbol, long reference);
    // Name (30), number (3), description (30), product (40), application (30).
    std::string CDBSEEKSTRING() const;
    // The number in EIB_MAN (the record as the row's value), name, product,
    // application and description in their columns.
    gui::ListViewItem BUILDLVITEM(const std::shared_ptr<OXEIBSPEC>& self) const;

    std::string _XCMAN;
    std::string _XCMANNAME;
    std::string _XCPROD;
    std::string _XCAPP;
    std::string _XCDESCR;
};

struct OXEIBMANNAME {
    std::string _XCMAN;
    std::string _XCMANNAME;
};

// Manufacturer names by number, for the flat product table.
class OXEIBMANNAMES {
public:
    // A number already listed gets the new name; another is appended.
    void ADDMANNAME(const OXEIBMANNAME& name);
    // Every row with a name adds its pair.
    void INITFROMDB(app::OXDBSERVER& table);
    // Every row whose number is listed gets the listed name; FALSE when one
    // could not be written.
    [[nodiscard]] bool MANNAMES2DB(app::OXDBSERVER& table) const;

    std::vector<OXEIBMANNAME> _XANAMES;
};

class OXEIBSPECS {
public:
    // Opens "OXETS2.DBF" of the building-bus data folder as the item tree of
    // ordering system 3 of "OXI.INI"; _XSIRC -1 when it cannot be loaded.
    OXEIBSPECS();
    // Works on a tree the caller has open already.
    explicit OXEIBSPECS(std::shared_ptr<classification::OYOBS> tree);
    ~OXEIBSPECS();
    void INIT();

    std::int16_t _XSIRC = 0;
    // Levels: manufacturer, product, description, application.
    std::shared_ptr<classification::OYOBS> _XOEIBOBS;

    // The folder of the bus-device lists, in the program settings file
    // ([tamoCAD path] "ETSIMPORT"); the user's home folder while none is
    // stored (there is no drive root to fall back to).
    static std::string GETIMPORTPATH();
    static void SETIMPORTPATH(const std::string& folder);

    // Imports an ETS2 device list: progress and failure in the dialog's error
    // line; the tree saved at the end (its own message when that fails).
    bool IMPORTEDL(app::_OXBASEDIALOG& dialog, const std::string& fileName);
    // One device: the manufacturer by number (four digits), then product,
    // description and application found or added by their texts. FALSE when
    // the number does not fit four digits or an item cannot be added.
    bool ADDEIBSPEC(const OXEIBSPEC& busDevice);

    // The flat product table: MAN C3, MANNAME C30, PROD C40, APP C30, DESCR C30.
    static const dbf::Structure& flatLayout();
    // Creates the flat table when the file does not exist (marked with the
    // OEM code page); FALSE when it cannot be created.
    [[nodiscard]] static bool CHECKDB(const std::string& file);
    static void SETUPLV(gui::ListView& list);
    // Only empties the list.
    void DATA2LV(gui::ListView& list) const;
    void SEEKEIBSPEC() {}
    void DESTROY() {}
};

// The cable text of the output lists: the trimmed type of the first 50
// characters, a blank and the trimmed dimension after them. The output lists
// may install their own; the built-in does just this.
using CableStringFormatter = std::function<std::string(const std::string&)>;
std::string FORMATKABELSTRING(const std::string& text);
// nullptr restores the built-in.
void setCableStringFormatter(CableStringFormatter formatter);

// The product code of an object, in print form when asked; the customer
// adaptations install the rule. Built-in: an empty text.
using ProductCodeReader = std::function<std::string(const objects::OXIOBJECT&, bool print)>;
std::string QYGETPCODEFROMOBJECT(const objects::OXIOBJECT& object, bool print);
// nullptr restores the built-in.
void setProductCodeReader(ProductCodeReader reader);

// Line designations of the RUDURAZ edition: lines of a kind of their own and
// the designation the output lists show. The customer adaptations install
// the rules; the built-ins mark no line and keep every designation.
struct LINEDESCRIPTIONS {
    std::function<bool(const std::string&)> isZk;
    std::function<bool(const std::string&)> isTb;
    std::function<std::string(const std::string&)> translate;
};
bool QYISZKLINEDESCR(const std::string& description);
bool QYISTBLINEDESCR(const std::string& description);
std::string QYTRANSLATELINEDESCR(const std::string& designation);
// Empty members fall back to the built-ins.
void setLineDescriptions(LINEDESCRIPTIONS descriptions);

// ---- doors of the result manager's generators and exchanges. Each built-in
// answers as the subsystem's absence does; the subsystem installs its own.

// The schematic generator.
class SchematicGeneratorDoor {
public:
    // How many leading characters of a line's OZ group lines; 0 or less: none.
    int _XIONELINE = 0;
    std::int16_t _XSIRC = 0;
    // The schematic subsystem's generator of this run, made by the first
    // INITDATA and kept here, so that the analysed model travels with this
    // object to the diagram output dialog. Built-in: none.
    std::shared_ptr<Object> generator;
    // Reads the project's "OXKL.DBF"; false (status -1) with the reasons in
    // the schematic log. Built-in: false.
    bool INITDATA();
};
// The schematic log of this workstation.
class SchematicLogDoor {
public:
    // Built-in: the "not available" notice.
    void LAUNCHDIALOG(std::uintptr_t owner, bool calledByCad);
};
// What the diagram output dialog receives: the generator and the cabling system.
struct OXDIAGOUTARGS : Object {
    std::shared_ptr<SchematicGeneratorDoor> generator;
    std::shared_ptr<classification::OYOSYSTEM> system;
};
struct SchematicDoorLinks {
    std::function<bool(SchematicGeneratorDoor&)> initData;
    std::function<void(std::uintptr_t owner, bool calledByCad)> launchLog;
};
// Empty members fall back to the built-ins.
void setSchematicLinks(SchematicDoorLinks links);

// The panel schedule writer of a format file (*.PSF).
class PanelScheduleDoor {
public:
    explicit PanelScheduleDoor(std::string formatFile) : formatFile_(std::move(formatFile)) {}
    // One sheet per panel; built-in: writes nothing, false.
    // The structure travels as the panel selection hands it over.
    bool GENPSF(const Value& structure, const Value& panels, const std::string& revision, const Value& date);
    const std::string& formatFile() const { return formatFile_; }

private:
    std::string formatFile_;
};
using PanelScheduleWriter =
    std::function<bool(const PanelScheduleDoor&, const Value&, const Value&, const std::string&, const Value&)>;
// nullptr restores the built-in.
void setPanelScheduleWriter(PanelScheduleWriter writer);

// The page export to the EplanDoor exchange file.
class EplanDoor {
public:
    // Status -1 while the interface is not installed.
    explicit EplanDoor(std::string file);
    std::int16_t _XSIRC = 0;
    bool GEN(const std::vector<std::shared_ptr<drawings::OXDWG>>& drawings);
    const std::string& file() const { return file_; }

private:
    std::string file_;
};
struct EPLANLINKS {
    std::function<bool(const std::string& file)> available;
    std::function<bool(const EplanDoor&, const std::vector<std::shared_ptr<drawings::OXDWG>>&)> gen;
};
void setEplanLinks(EPLANLINKS links);

}  // namespace tamo::results
