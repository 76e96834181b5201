#pragma once
// The cable manager window "Kabel-Manager": the cabling systems, the tree of
// boards and lines of the chosen system and, on its cable page, the cables
// of the chosen line. The window owns one cable engine for the current
// drawing while it is open. The page's cable list and the ends of the
// selected cable are filled here; the segment, transition and line
// information lists are cleared until they come. The page's buttons run what
// is registered under the button's name (installCableListCommands and later
// commands), nothing else.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "app/ui/oxlv.h"
#include "cables/cmdialoglinks.h"
#include "cables/dialogs/cablelistrows.h"
#include "cables/oxmkabzlerror.h"

namespace tamo::app {
class TableSetChange;
}

namespace tamo::classification {
class OYOB;
class OYOBS;
class OYOSYSTEM;
}  // namespace tamo::classification

namespace tamo::drawings {
class OXDWGS;
class OXDWG;
}  // namespace tamo::drawings

namespace tamo::objects {
class OXIOBJECT;
class OXIOBJECTSETTINGS;
class SymbolLibrary;
}  // namespace tamo::objects

namespace tamo::symbols {
class OXVGTYPES;
}

namespace tamo::cables {

class OXCM;
class OXKABELSTAMM;
class OBFILTER;
class OXCMSTDMAN;
class ConsumerClassTable;
class InstallMethodList;
class OXCMCABLE;
class OXCMTRGEN;
class OXCMVIS;

// Layout of the window.
class OXCMXWIN : public app::_OXBASEDIALOG {
public:
    OXCMXWIN(QWidget* owner, bool calledByCad);
};

// Layout of the cable page.
class CMXTABCMWIN : public app::_OXBASEDIALOG {
public:
    explicit CMXTABCMWIN(QWidget* owner);
};

class OXCMDIALOG;

// The cable page: a child of the window in its tab control. Its buttons run
// the window's methods of the same name; a mouse press or a key release in
// one of its lists reaches DISPATCHLVS.
class CMXTABCMDIALOG : public CMXTABCMWIN, public app::ListKeysOwner {
public:
    explicit CMXTABCMDIALOG(OXCMDIALOG& window);
    void SETTOOLTIPS();
    void DISPATCHLVS(const std::string& listName) override;

private:
    OXCMDIALOG& window_;
};

class OXCMDIALOG : public OXCMXWIN {
public:
    static constexpr int KACTIONADD = 1;
    static constexpr int KACTIONREMOVE = 2;
    static constexpr int KACTIONEDIT = 3;
    static constexpr int KACTIONUPDATE = 4;

    // Timer id of the one-shot timer after a "KILL" answer.
    static constexpr int kKillTimer = 1;

    OXCMDIALOG(QWidget* owner, bool calledByCad);
    ~OXCMDIALOG() override;

    // ---- accessors
    OXKABELSTAMM* OKABELSTAMM() const { return kabelstamm_; }
    const std::shared_ptr<InstallMethodList>& OVAS() const { return vas_; }
    app::OXLV& ODCLVC() const;
    CMXTABCMDIALOG& page() const { return *_XOPAGE; }
    const std::shared_ptr<OXCM>& engine() const { return _XOCM; }
    const std::shared_ptr<classification::OYOBS>& structure() const { return _XOOBS; }

    // ---- life
    void INITVIEW();
    void TIMER();
    void PBCLOSE();
    void CLEANUP() override;
    void SETUPNOTIFICATIONS();
    // Registers the one-shot timer that closes the window after a "KILL"
    // answer (the highlight callback calls it).
    void REGISTERTIMER(int milliseconds = 1000);

    // ---- layout and enabling
    void SETTOOLTIPS();
    void MODECONTROLS();
    void DISABLEFEATURES();

    // ---- system, tree and line
    void SETUPOSYSTEM();
    bool SETCURRENTOB();
    void SETLINE();
    void UPDATELINEMARKER();
    void PBSTRUCT();
    void TREEVIEWSELECTIONCHANGED();
    void LISTBOXSELECT(const std::string& control);
    void BUTTONCLICK(const std::string& control);

    // ---- the cable list of the line: TRUE when the current item is a line.
    bool DISPLAYC(int cablePosition = 0, bool noLineInfo = false);
    void SETSELECTEDC();
    // Rows that stay ahead of an insertion (0: at the top).
    int GETPASTEINDEX(const std::vector<gui::ListViewItem>& selected, bool before, const gui::ListView& listView) const;
    void PBCNEW();
    void PBCEDIT();
    void PBCDEL(bool noQuestion = false, bool offerReconnection = true);

    // ---- clipboard and duplication of cables (oxcmclipboard.cpp); fixed
    // designations and locks (oxcmcname.cpp); renumbering (oxcmautoname.cpp)
    void PBCCOPY();
    void PBCCUT();
    void PBCPASTE();
    void PBCDUPLICATE();
    void PBCDUPLICATECALLBACK();
    void PBCNAME();
    void PBCLOCK();
    void PBCUNLOCK();
    void SYSTEMLOCK(bool lock);
    void PBSYSTEMSORT();

    // ---- the ends of the selected cable
    void DISPLAYCL(bool adjustAddresses = true);
    void SETSELECTEDCL();
    void PBCLFROM();
    void PBCLTO();
    void PBCLLINE();
    void PBCLINSERT();
    void PBCLFROMCALLBACK();
    void PBCLTOCALLBACK();
    void PBCLLINECALLBACK();
    void PBCLINSERTCALLBACK();
    bool ISGOODCLIENT(const std::string& handle) const;
    void PBCLDEL();
    bool CHECKRECON(const OXCMCABLE& cable, int row, bool startEnd) const;
    bool RECON(OXCMCABLE& cable, int row, bool linkedFrom, bool linkedTo);
    // trRow -1: the current row of the segment list.
    void UPDATECONNECTION(OXCMCABLE& cable, int trRow = -1);
    bool CHECKCONNECTED(const std::vector<gui::ListViewItem>& rows);

    // The cable a row of the cable list carries, and its 1-based position
    // in the cable list (0 when it is no longer there).
    static std::shared_ptr<OXCMCABLE> cableOf(const gui::ListViewItem& row);
    int ITEMINDEX(const gui::ListViewItem& row) const;
    // How often CHECKCONNECTED showed the hourglass.
    int hourglasses() const { return hourglasses_; }

    // ---- lists filled by the segments, line info and transitions; until
    // those come they clear their lists.
    void SETSELECTEDTR();
    void DISPLAYLINEINFO();
    void PBLINEINFOREFRESH();
    // ---- addresses of the cable ends
    void ADJUSTCLADR();
    void PBADR();
    void PBADRREORG();
    void PBADRCALLBACK();
    // The error list dialog's two steps over _XAKABZLERRORS.
    bool SETUPKABZLERRLV(gui::ListView& listView) const;
    bool KABZLERR2LV(gui::ListView& listView) const;
    void MODELINKS();
    void DISPLAYLINKS();
    // ---- drawing transitions of the current drawing
    bool SCANLINKS();
    void PBLINKDEF();
    void PBLINKCONNECT();
    void PBLINKAUTO();
    void PBLINKVIS();

    // ---- the segments of the selected cable, highlighting and go-to in the
    // drawing, routing between two picked raceways and segment generation
    void DISPLAYTR();
    void PBTRPICK();
    void PBTRPICKCALLBACK();
    void PBTRCOPY();
    void PBTRCUT();
    void PBTRPASTE();
    void PBTRDEL();
    void PBTRVIS();
    void PBCVIS();
    void PBCLVIS();
    void PBSYSTEMVIS();
    void VISCALLBACK();
    void PBGOTO();
    void PBGOTOCALLBACK();
    void PBTRROUTING();
    void PBTRROUTINGCALLBACK();
    void PBCTRGEN();
    void PBCTRGENCALLBACK();
    void PBTRGEN();
    void PBTRGENCALLBACK();
    std::shared_ptr<OXCMTRGEN> _XOTRGEN;

    // ---- exchange with other programs and panel packages (oxcmexchange.cpp);
    // board placement and circuit lines (oxcmdistplace.cpp)
    void PBCOPY();
    void PBPOWEROUT();
    void PBPOWERIN();
    void PBCSV();
    // The CSV manager on this window's cables; a taken-over size refreshes them.
    void PBCSVMAN();
    // FALSE: the panel's circuits could not be collected (an open cable
    // end); nothing: the file could not be written, which was told.
    std::optional<bool> PXIOUT();
    void PBPANEL();
    void PBEXPORT();
    void PBEXPORTCALLBACK();
    void PBIMPORT();
    void PBIMPORTCALLBACK();
    // The board of the current item (the item of its first title level).
    std::shared_ptr<classification::OYOB> CURRENTBOARD() const;
    // Selects the engine's _XCSEEKLINE in the tree and reports the open end.
    void SHOWOPENEND();
    bool PBDIST();
    void PBDISTCALLBACK();
    void PBCLINES();
    void PBUPDATECLINES();
    // FALSE, after its box, when the job file cannot be written or the job
    // not handed to the CAD side.
    [[nodiscard]] bool CLINES(const std::vector<std::shared_ptr<OXCMCABLE>>& cables);
    void PBCLINESCALLBACK();
    // Refills the tree from the structure with the item selected.
    void REFILLTREE(const std::shared_ptr<classification::OYOB>& select) { fillTree(false, select); }

    // ---- commands other features register: each runs what is registered under
    // the button's name.
    using Command = std::function<void(OXCMDIALOG&)>;
    static void setCommand(const std::string& buttonName, Command command);
    void runCommand(const std::string& buttonName);
    // Buttons the window and the page route to runCommand.
    static const std::vector<std::string>& commandButtons();

    // ---- window state
    std::unique_ptr<CMXTABCMDIALOG> _XOPAGE;
    std::shared_ptr<OXCM> _XOCM;
    std::shared_ptr<classification::OYOSYSTEM> _XOOSYSTEM;
    std::shared_ptr<classification::OYOBS> _XOOBS;
    std::shared_ptr<classification::OYOB> _XOOB;
    bool _XLLINE = false;
    // The selected rows of LVC, LVCL and LVTR, in list order.
    std::vector<gui::ListViewItem> _XASELC;
    std::vector<gui::ListViewItem> _XASELCL;
    std::vector<gui::ListViewItem> _XASELTR;
    std::vector<std::shared_ptr<OXCMCABLE>> _XACCLIP;
    std::vector<std::string> _XATRCLIP;
    std::vector<std::shared_ptr<OXCMCABLE>> _XAPASTED;
    int _XIDUPLICATES = 0;
    std::vector<OXMKABZLERROR> _XAKABZLERRORS;
    // The transition symbols of the drawing, sorted by their riser OZ; read
    // once per window (unset until the first scan).
    std::optional<std::vector<std::shared_ptr<objects::OXIOBJECT>>> _XALINKS;
    std::unique_ptr<OBFILTER> _XOFILTER;
    std::shared_ptr<ConsumerClassTable> _XOVGTYPES;
    OXPANELEXPORTPTR _XOPANELEXPORT;
    std::vector<std::string> _XAOSYSTEMOZS;
    bool _XLPARTIALLABELUPDATE = true;
    bool _XLPOWEREXPORT = false;
    bool _XLUSPANEL = false;
    bool _XLPXI2 = false;
    bool _XLINITDONE = false;
    // Obtained by the line information on first need, kept with the window.
    objects::SymbolLibrary* _XOSL = nullptr;
    std::shared_ptr<OXCMSTDMAN> _XOSTDMAN;
    std::shared_ptr<symbols::OXVGTYPES> _XOCMVGTYPES;

    // The systems of the combo, in combo order.
    const std::vector<std::shared_ptr<classification::OYOSYSTEM>>& systems() const { return systems_; }
    // How often the window asked to close (the timer path may ask twice).
    int closeRequests() const { return closeRequests_; }

private:
    bool init();
    void timer(int id) override;
    void fillTree(bool keepVisible, const std::shared_ptr<classification::OYOB>& select);
    void markLines();
    std::shared_ptr<classification::OYOBS> makeStructure(bool readFilter);
    void showSelection();
    void perf(const char* phase, bool start);

    OXKABELSTAMM* kabelstamm_ = nullptr;
    std::shared_ptr<InstallMethodList> vas_;
    std::shared_ptr<drawings::OXDWGS> dwgs_;
    std::shared_ptr<drawings::OXDWG> dwg_;
    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings_;
    std::unique_ptr<classification::OYOBS> emptyBuilding_;
    std::vector<std::shared_ptr<classification::OYOSYSTEM>> systems_;
    bool closing_ = false;
    bool filling_ = false;
    int closeRequests_ = 0;
    int hourglasses_ = 0;

    // Cable list and ends.
    mutable CableListRows rows_;
    void startPick(void (OXCMDIALOG::*callback)());
    std::vector<std::string> pickedRun() const;
    std::shared_ptr<OXCMCABLE> cableAt(int row) const;
    void refreshRow(int row, const std::shared_ptr<OXCMCABLE>& cable);
    void insertRow(int after, const std::shared_ptr<OXCMCABLE>& cable);
    bool finishRun(int current, app::TableSetChange& step);
    void showConnection(OXCMCABLE& cable, int trRow);
    bool deleteSelectedCables();
    void storeSelectedNames(const std::function<std::string(const OXCMCABLE&)>& nameOf);
    void afterDeletion(int pasteIndex, bool offerReconnection);

    // A step of the cable list that writes several rows of the cable table
    // (cables, their ends, the sort numbers the row order gives) changes
    // them together: a write that fails undoes the step whole, the list
    // shows its rows as they were with the rows selected before, and the box
    // names the file and why. Each answers false after its box.
    bool beginCableStep(app::TableSetChange& step);
    bool failCableStep(app::TableSetChange& step, const std::string& what);
    bool endCableStep(app::TableSetChange& step);
    // The list's order as sort numbers; false only when a write failed (a
    // row held elsewhere keeps its number, the user was asked).
    bool storeSortNumbers();
    std::string tableText() const;
    // The rows as the step found them: each cable and a copy of its values.
    std::vector<std::pair<std::shared_ptr<OXCMCABLE>, std::shared_ptr<OXCMCABLE>>> stepRows_;
    std::vector<int> stepSelection_;

    // Segments.
    int trPasteIndex(bool before) const;
    bool startVis(const OXCMVIS& vis);
    void takeGenerated(const std::vector<gui::ListViewItem>& rows);
};

// Registers the window for the CAD side (service 506).
void installCableManager();
// Registers the cable list's and the cable ends' commands of the cable page.
void installCableListCommands();
// Registers the segment, highlight, go-to, routing and generation commands.
void installCableSegmentCommands();
// Registers the line information's "Refresh" and the two address buttons.
void installCableLineInfoCommands();
// Registers the cable page's four transition buttons.
void installCableTransitionCommands();
// Registers the exchange commands, the board placement and the circuit lines.
void installCableExchangeCommands();

// A cable that could not be stored stops the step and says which cable.
void cmNotStored(const OXCM& engine, const OXCMCABLE& cable);
// The table and the cable, as that box names them.
std::string cmStoredText(const OXCM& engine, const OXCMCABLE& cable);

}  // namespace tamo::cables
