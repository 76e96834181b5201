#pragma once
// The distribution manager "Verteiler-Manager" of one schematic mode ("1P"
// or "3P"): board and busbar tree, circuit list, the details of the one
// selected circuit with its symbols, busbar link and attributes, the
// implicit save, the cross references and the dynamic links.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "boards/boardstructure.h"
#include "boards/schematicdata.h"
#include "boards/uvdata.h"
#include "cadlink/acadlink.h"
#include "classification/obitemdialog.h"
#include "classification/oyobs.h"

namespace tamo::drawings {
class OXDWG;
}

namespace tamo::boards {

class UVMANWIN : public app::_OXBASEDIALOG {
public:
    UVMANWIN(QWidget* owner, bool calledByCad);
};

// One page of a board while the cross references are computed.
class UVMANPAGELINK {
public:
    UVMANPAGELINK(std::string from, std::string to, std::string page, std::uint32_t recno)
        : _XCPAGEFROM(std::move(from)), _XCPAGETO(std::move(to)), _XCPAGE(std::move(page)), _XIRECNO(recno) {}
    [[nodiscard]] bool SAVE2DB(app::OXDBSERVER& table) const;
    std::string _XCPAGEFROM, _XCPAGETO, _XCPAGE;
    std::uint32_t _XIRECNO = 0;
};

class UVMANDIALOG : public UVMANWIN,
                    public AUTOATTCLIENT,
                    public OXVATTEDITDETAILHOST,
                    public app::ClipboardButtonsOwner {
public:
    static constexpr int KMAXAVSYM = 9;

    UVMANDIALOG(QWidget* owner, bool calledByCad, const std::string& mode);
    ~UVMANDIALOG() override;

    // Properties.
    OXATTRIBS* OATTRIBS() override { return attribs_.get(); }
    OXATTVALS* OATTVALS() override { return attvals_.get(); }
    OXATTDEFS* OATTDEFS() const { return attdefs_.get(); }
    OXVSETTINGS* OOXVSETTINGS() override { return settings_.get(); }
    const std::string& CLIB() const override { return mode_; }
    const std::string& CLIBPATH() const override { return libPath_; }
    std::string& lastDetail() override { return _XCLASTDETAIL; }
    std::string _XCLASTDETAIL;

    // State for the command handlers of the window.
    classification::OYOBS* structure() const { return obs_.get(); }
    UVDATA* circuits() const { return uvdata_.get(); }
    OXVDATA* symbolData() const { return oxvdata_.get(); }
    const std::string& currentStructOz() const { return structOz_; }
    classification::OYOBPTR currentStructItem() const { return structItem_; }
    const std::string& currentDataOz() const { return dataOz_; }
    const std::vector<gui::ListViewItem>& selectedCircuits() const { return selected_; }
    std::vector<data::RecordArray>& clipboard() { return clipboard_; }
    const std::string& symbolName() const { return symbolName_; }
    const std::string& busbarLink() const { return busbarLink_; }
    const std::string& symbol1() const { return sym1_; }
    const std::vector<std::string>& furtherSymbols() const { return avsym_; }
    int furtherSymbolIndex() const { return avsymIndex_; }
    bool pageInsertion() const { return pageInsert_; }
    const std::string& lastPage() const { return lastPage_; }
    OXVATTEDITTABDIALOG* attributePage() const { return attPage_.get(); }
    bool treeRefill = false;

    // The window.
    void SETCURRENTSTRUCTOZ();
    void SETCURRENTDATAOZ();
    void DISPLAYDATA();
    void MODECONTROLS();
    bool CHECKINPUT();
    void SAVE2DB(int itemNo = 0, bool storeHistory = false);
    bool PBSAVE(int itemNo = 0, bool storeHistory = true);
    bool SAVEREC();
    bool GOTOREC(const std::string& structOz, const std::string& circuitOz, bool display = true);
    void DISPATCHLVS(const std::string& listName) override;
    void TOOLTIPINIT();
    void TREEVIEWSELECTIONCHANGED();
    void PBCLOSE();

    // Symbols, previews, busbar link and attributes.
    void DISPLAYSLIDE();
    void DISPLAYATTRIBS();
    bool MODEVSYM();
    std::optional<std::string> GETAVSYM() const;
    bool PBVSYMPLUS();
    bool PBVSYMMINUS();
    void PBBROWSEVSYM();
    void PBPICKSYM1();
    void PBPICKSYM2();
    void PBDELVSYM1();
    void PBDELVSYM2();
    void PBPICKSS1SS2();
    void PBEDIT();

    // Cross references and dynamic links.
    bool GENLINKS();
    // Without an OZ: the busbar link of the circuit table's current record.
    std::string DYNAMICLINK(std::optional<std::string> oz = std::nullopt);
    std::optional<bool> DYNAMICLINKDESCR(const std::string& oz, OXATTRIBS& list);

    // Schematic output: preparation and page layout, the job file, the
    // drawing-list entries of the pages and the start in the CAD host.
    bool PBGEN();
    void PBCAD();
    // Writes GENJOB.TQX; the page drawings' paths and the page base name come back.
    bool WRITEJOBFILE(std::vector<std::string>& pagePaths, std::string& base);
    // FALSE only when the mode's drawing numbers do not reach for the new pages.
    bool WRITEPLANLIS(const std::string& base);
    // The board's name for its page drawings: description or OZ, "_", mode.
    std::string PAGEBASENAME() const;
    // The drawing entry the last WRITEPLANLIS handed over for the lock.
    const std::shared_ptr<drawings::OXDWG>& keptDrawing() const { return kept_; }

    // Page insertion and the labelling of front page, frame and title block.
    void PBPAGEINSERT();
    void PBPAGESETUP();

    // List keys and buttons of the list commands.
    void PBCOPY() override { runCommand("PBCOPY"); }
    void PBPASTE() override { runCommand("PBPASTE"); }
    void PBCUT() override { runCommand("PBCUT"); }
    void PBDEL() override { runCommand("PBDEL"); }

    // Automatic attributes: the displayed circuit's values.
    std::string AUTOATTGETSTRKRNR() override;
    std::string AUTOATTGETPHASE() override;
    std::string AUTOATTGETLEISTUNG() override;
    std::string AUTOATTGETLEISTUNGINST() override;
    std::string AUTOATTGETSS() override;
    int AUTOATTGETLEITER() override;
    void AUTOATTERRMSG(const std::string& text) override { ERRMSG(text, true); }
    void AUTOATTCLEARERRMSG() override { CLEARERRMSG(); }

    // Circuit list commands: new, clipboard, delete and the circuit numbers.
    void CMDNEW();
    void CMDCOPY();
    void CMDCUT();
    void CMDPASTE();
    void CMDDEL(bool noQuestion = false);
    void PBSTRKRPLUS();
    void PBSTRKRMINUS();
    void PBSTRKRSORT();
    // "Automatische Beschriftung" and its dispatcher for one method.
    void PBAUTO();
    bool INVOKEAUTOMETHOD(OXAUTOATTMETHOD* method);
    // "Konfigurieren ...".
    void PBCFG();
    // "> Kabel-Manager": the reconciliation with the cable manager.
    void PBBACK();
    // "Kopieren ...": a board of this or another project as a new or replaced board.
    void PBCOPYPROJECT();
    // "OB1/OB3": the explorer on the boards and busbars, then the circuits follow.
    void PBSTRUCT();

    // The buttons whose work lies elsewhere, by control name; without a
    // handler a button says the step is not available.
    using Command = std::function<void(UVMANDIALOG&)>;
    static void setCommand(const std::string& buttonName, Command command);

private:
    // The steps of preparing a board's page layout (PBGEN) and the state they share.
    struct PagePrep;
    // The steps of writing a board's job file (WRITEJOBFILE) and the state they share.
    struct JobFile;

    void runCommand(const std::string& buttonName);
    void renumberSelected(const std::function<int(int index, int number)>& next);
    void fillStructureTree();
    int listItemOf(const std::string& circuitOz) const;
    CircuitValues displayedValues() const;
    std::string chooseSymbol(const std::string& startPath);
    void setPreviewDrawing(const std::string& file);

    std::string mode_ = "3P";
    std::string libPath_;
    std::shared_ptr<OXVDATA> oxvdata_;
    std::unique_ptr<OXVSETTINGS> settings_;
    std::shared_ptr<OXATTVALS> attvals_;
    std::shared_ptr<OXATTDEFS> attdefs_;
    std::unique_ptr<OXATTRIBS> attribs_;
    std::unique_ptr<OXVATTEDITTABDIALOG> attPage_;
    classification::OYOSYSTEMPTR system_;
    std::shared_ptr<classification::OYOBS> obs_;
    std::shared_ptr<UVDATA> uvdata_;

    std::string structOz_;
    classification::OYOBPTR structItem_;
    std::vector<gui::ListViewItem> selected_;
    std::vector<int> selectedNos_;
    std::string dataOz_;
    std::string symbolName_;
    OXVSYMBOLDATAPTR symdata_;
    std::string busbarLink_;
    std::string sym1_;
    std::vector<std::string> avsym_;
    int avsymIndex_ = 0;
    bool pageInsert_ = false;
    std::string lastSymbol_, lastSym1_;
    std::vector<std::string> lastAvsym_;
    std::vector<data::RecordArray> clipboard_;
    std::string lastPage_;
    bool saveRefused_ = false;
    std::shared_ptr<drawings::OXDWG> kept_;
};

// Registers the window as the main window's "UVMANDIALOG" and gives the cable
// manager's explorer the board terms for its item dialogs.
void installDistributionManager();
// The handlers of the schematic-output buttons.
void installSchematicOutput();
// The handlers of the list commands, automatic labelling and configuration.
void installWindowCommands();

// The start of the schematic generation in the CAD host.
// AutoCAD's start script lines for the generation.
std::vector<std::string> schematicStartLines(int acadVersion, bool lightEdition);
// The generation command AutoCAD receives by DDE.
std::string vgenAcadCommand(int acadVersion);
// Prepares VGEN, hands over the page drawings and starts the generation;
// FALSE when AutoCAD is running and the CAD-side module cannot be loaded, and,
// after a box to `owner` naming the file and why, when the exchange file or
// the start script could not be written.
bool startSchematicGeneration(const std::string& mode, const std::vector<std::string>& pagePaths, std::uintptr_t owner);
// Sends the generation command; `name` is the mode or "SO".
bool START_VGEN(cadlink::CadNotice* notice, const std::string& name);

}  // namespace tamo::boards
