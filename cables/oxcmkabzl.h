#pragma once
// The cable evaluations of the result manager: the cable run list (with or
// without links to bill-of-quantities positions) and the riser route list.
// One run is a KABZLRUN over an engine whose cabling structure is set; the
// drawing access is virtual so that a run can be driven without CAD files.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "cables/oxcm.h"
#include "cables/valinks.h"
#include "cables/vgenrecs.h"

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {
class LV;
}  // namespace tamo::tender
namespace tamo::objects {
class OXIOBJECTSETTINGS;
class SymbolLibrary;
}  // namespace tamo::objects

namespace tamo::cables {

class OXCMCABLE;
struct OXCMLINKCABLE;

// One link of a cable type, dimension and installation method to the cable
// position (1) and the conduit position (2) of the bill of quantities.
struct CableLink {
    std::string _XCKABELART, _XCKABELDIM, _XCVA;
    std::string _XCOZ1, _XCLBUB1, _XCUPOS1;
    std::string _XCOZ2, _XCLBUB2, _XCUPOS2;
    // Type, dimension and method of the cable; the positions empty.
    void READFROMCABLEOBJECT(const OXCMCABLE& cable);
};

// The project's cable links ("KABLINK.DBF") with the project's installation
// methods. The result manager's own list replaces the built-in reader.
class KABELLINKLIST {
public:
    virtual ~KABELLINKLIST() = default;
    // 1-based index of the first link with the same trimmed method, type and dimension; 0 for none.
    virtual int SEEKLINK(const CableLink& link) const;
    virtual CableLink GETLINKBYINDEX(int n) const;
    std::vector<CableLink> _XALINKS;
    VASPTR _XOVAS;
};

// What the evaluations use of later subsystems; the built-ins read the link
// table of the project folder directly and know no customer groups.
struct KABZLLINKS {
    std::function<std::shared_ptr<KABELLINKLIST>()> cableLinks;
    // The customer groups named by a line's shortcut.
    std::function<std::vector<std::string>(const std::string& shortcut)> groups;
};
KABZLLINKS& kabzlLinks();
void setKabzlLinks(KABZLLINKS links);
void resetKabzlLinks();

// The built-in link list: the rows of the project's "KABLINK.DBF" (none
// when it cannot be read) and the project's installation methods.
std::shared_ptr<KABELLINKLIST> readKabelLinks(const std::string& folder = {});

class KABZLRUN {
public:
    KABZLRUN(OXCM& engine, OXMCABLEERRORS& oxm);
    virtual ~KABZLRUN() = default;

    struct Args {
        const classification::OZMASKE* mask = nullptr;  // link mode
        tender::LV* lv = nullptr;                       // link mode
        bool linkMode = false;
        bool sectionSplit = false;
        bool complete = true;
        std::vector<std::string> excludedLines;
        bool forceSwAdr = false;
        bool keepSameSymbol = false;
    };
    // The cable run list into the open run-list table; FALSE after a drawing
    // that could not be opened or has no settings object, or after the
    // message of a row that could not be written.
    bool KABZL(app::OXDBSERVER& target, const drawings::OXDWGS& drawings, const Args& args);
    // The riser route list into the open riser route table; FALSE after the
    // message of a row that could not be written.
    bool KABLINKS(app::OXDBSERVER& target);

    // The circuits of the selected boards (first-level items) from the cables
    // of their lines that touch the drawings; the board-line items met are
    // collected with their cargo. FALSE when a drawing cannot be opened, or
    // after the message when the structure without its empty lines cannot be stored.
    bool VGEN(const drawings::OXDWGS& drawings, OXVGRECS& records, const std::vector<classification::OYOBPTR>& boards,
              std::vector<classification::OYOBPTR>& boardLines, bool deleteEmpty);

    OXCM& engine() const { return cm_; }

    // The symbol library of the document manager.
    virtual objects::SymbolLibrary* symbolLibrary();
    // Opening a drawing's object database for the connect pass.
    enum class OPENED { OK, LOCKED, NOSETTINGS };
    virtual OPENED openDrawing(const drawings::OXDWG& dwg, std::shared_ptr<objects::OXIOBJECTSETTINGS>& settings,
                               std::string& dbName);
    virtual void closeDocs();
    // The installation drawings of the project.
    virtual std::shared_ptr<drawings::OXDWGS> inDrawings();

    // Sections of the last cable with raceway segments (code, length,
    // first-time length, raceway names).
    struct SECTION {
        std::string va;
        double length = 0.0, firstTime = 0.0;
        std::string names;
    };

protected:
    // Connects the cables of a line in their drawings; FALSE after the
    // message of a drawing that cannot be evaluated.
    bool connectLine(const std::vector<OXCMCABLEPTR>& cables, const drawings::OXDWGS& in, bool withLevels);
    std::vector<SECTION> sections(OXCMCABLE& cable, bool split);
    // The row writers answer FALSE when a field or row could not be written.
    bool writeCommon(app::OXDBSERVER& t, OXCMCABLE& c, const classification::OYOB& line, bool groups = true);
    bool writeEnd(app::OXDBSERVER& t, OXCMCABLE& c, bool from);
    bool writeTransitions(app::OXDBSERVER& t, OXCMCABLE& c, const classification::OYOB& line);
    // The cumulated row of the cable whose rows begin at record `first`,
    // when they are more than one whole length (pieces on several drawings,
    // riser rows): its total, its raceways, its first start and last end.
    bool writeCumulated(app::OXDBSERVER& t, std::uint32_t first);
    // A row's length, worked out in the drawing's unit. In the US edition's
    // metric lists the row holds it in metres, written once: the length as
    // the field stores it (two decimals), converted; the stored feet are kept
    // for the sums taken over the rows.
    bool putLength(app::OXDBSERVER& t, double length);
    double lengthOf(const app::OXDBSERVER& t) const;
    enum class ROWKIND { SINGLE, SECTION, TRANSITION };
    bool linkRow(app::OXDBSERVER& t, const OXCMCABLE& c, ROWKIND kind, const std::string& va, double firstTime);
    // A row of the list that could not be written ends the run: the message
    // names the table; FALSE.
    bool notWritten(app::OXDBSERVER& t);
    // The first run-list field that the line's name, its board's or its
    // level-2 item's would not fit ("LINENR name"); empty when all fit.
    std::string tooLongFor(app::OXDBSERVER& t, const classification::OYOB& line) const;
    double round(double v) const;
    // Once per run: the cabling system's definition changed since the item
    // was made, so it cannot be placed.
    void warnChangedDefinition(const std::string& systemOz, bool& warned) const;

    OXCM& cm_;
    // Each library symbol the run's cable ends name is built once.
    OXCM::ENDSYMBOLRUN endSymbols_{cm_};
    OXMCABLEERRORS& oxm_;
    Args args_;
    std::shared_ptr<KABELLINKLIST> links_;
    std::set<std::string> counted_;                   // drawing + raceway handle
    bool metric_ = false;                             // the US edition's lists in metres
    std::unordered_map<std::uint32_t, double> feet_;  // a metric row's length in feet, by record
    std::string board_, level2_;
    bool splitUv_ = false;
    int listType_ = 0;
    std::string zoneProp_;
};

}  // namespace tamo::cables
