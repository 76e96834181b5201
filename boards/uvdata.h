#pragma once
// The circuit table of one schematic mode ("UVDATA1P.DBF"/"UVDATA3P.DBF"):
// circuit OZs, inserting with renumbering, saving one circuit, record images
// for copy, cut and paste, deleting, the circuit list of the distribution
// manager and the follow-up of changes in the board structure.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/tables/oopendbf.h"
#include "classification/oyobs.h"
#include "data/dbstruct.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::gui {
class ListView;
struct ListViewItem;
class ImageList;
}  // namespace tamo::gui

namespace tamo::boards {

class OXVDATA;

// A circuit record for a message: the table and the circuit OZ.
std::string circuitRecordText(const app::OXDBSERVER& table, const std::string& circuitOz);

// The values SAVEREC writes into one circuit.
struct CircuitValues {
    int number = 0;                           // STRKRNR
    std::string symbol;                       // FNAME
    std::string phase;                        // PHASE
    double power = 0;                         // KW
    double factor = 0;                        // GLF
    bool pageBreak = false;                   // FF
    int gap = 0;                              // GAP
    std::string attributes;                   // ATTVALS
    std::string busbarLink;                   // OBOZ3
    std::string symbol1;                      // SYM1
    std::vector<std::string> furtherSymbols;  // SYM2, then AVSYM
    bool pageInsert = false;                  // PAGEINSERT
};

// DATA2LV's selection: none (the last row), a circuit OZ, a row number.
using CircuitSelection = std::variant<std::monostate, std::string, int>;

class UVDATA : public classification::OYOBNOTIFICATIONCLIENT {
public:
    // Image numbers of the circuit list.
    static constexpr int KIMAGEEINSP = 1, KIMAGESS1 = 2, KIMAGESS1SS2 = 3, KIMAGEERROR = 4, KIMAGEPAGE = 5;

    // Folder empty: the current project directory.
    UVDATA(const classification::OZMASKE* mask, OXVDATA* symbolData, std::string mode, std::string symbolFolder,
           const std::string& folder = {});
    ~UVDATA() override;

    bool OPENDBS(const std::string& folder);
    void DESTROY();
    app::OXDBSERVER* _XODB() const { return db_.get(); }
    const classification::OZMASKE* OOZMASK() const { return mask_; }
    const std::string& CLIB() const { return mode_; }
    const std::string& CLIBPATH() const { return folder_; }

    // OZs.
    std::string FORMATSTRUCTOZ(const std::string& structOz) const;
    std::string BUILDOZ(const std::string& structOz, int position) const;
    std::string EXTRACTSTRUCTFROMOZ(const std::string& circuitOz) const;
    static std::string EXTRACTPAGEFROMOBOZ3(const std::string& pageOz);
    bool SEEKOZ(const std::string& oz);
    int titleWidth() const;

    // Editing.
    std::string INSREC(std::string& structOz, const std::string& currentOz, bool insertBefore);
    // The OZs of the new circuits; empty, with nothing renumbered, when a
    // record to renumber could not be locked.
    std::vector<std::string> INSERTRECORDS(const std::string& currentOz, std::string& structOz, int count,
                                           bool insertBefore);
    bool SAVEREC(const std::string& circuitOz, const CircuitValues& values);
    std::vector<data::RecordArray> GETCLIPBOARDDATA(const std::vector<std::string>& ozs, bool copy = false);
    bool PASTERECORDS(const std::vector<std::string>& newOzs, const std::vector<data::RecordArray>& images);
    bool DELETERECORDS(const std::vector<std::string>& ozs);
    bool ADJUSTPHASE(const std::string& lastPhase, int poles);
    std::string SEEKBLATT(std::string& structOz, const std::string& pageToNote = {});

    // The circuit list.
    bool SETUPLV(gui::ListView& lv);
    gui::ListViewItem BUILDLVITEM(const gui::ListViewItem* item = nullptr);
    bool DATA2LV(std::string& structOz, gui::ListView& lv, const CircuitSelection& selection = {});
    bool REFRESHLVITEM(gui::ListView& lv, int itemNo);
    std::vector<std::string> GETOZSFROMLVITEMS(const std::vector<gui::ListViewItem>& items) const;
    double BUILDLEISTUNGSUMMEFROMLVITEMS(const std::vector<gui::ListViewItem>& items) const;

    // Structure notices.
    void PROCESSOBNOTIFICATIONS(const std::vector<classification::OYOBNOTIFICATIONPTR>& notices,
                                const Value& argument) override;
    // Circuit OZs a refused lock left on an old structure OZ in the last
    // notice run.
    const std::vector<std::string>& unchangedCircuits() const { return unchanged_; }

    // Run for every record DATA2LV lists (the window's dynamic link).
    void setDynamicLinkHook(std::function<void()> hook) { dynamicLink_ = std::move(hook); }

    std::int16_t _XSIRC = 0;

private:
    bool belongsTo(const std::string& paddedStructOz) const;
    std::string field(const char* name) const;

    const classification::OZMASKE* mask_;
    OXVDATA* symbols_;
    std::string mode_, folder_;
    app::OXDBSERVERPTR db_;
    std::unique_ptr<gui::ImageList> images_;
    std::function<void()> dynamicLink_;
    std::vector<std::string> unchanged_;
};

}  // namespace tamo::boards
