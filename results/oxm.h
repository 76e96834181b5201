#pragma once
// The result manager engine: the drawing list an evaluation reads (project
// drawings and quantity files), its list view and ".OXM" file, and the five
// incompleteness lists the evaluations fill.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "cables/oxmkabzlerror.h"
#include "drawings/oxdwgs.h"

namespace tamo::gui {
class ListView;
}
namespace tamo::boards {
class STKLTABLE;
}
namespace tamo::classification {
class OZMASKE;
class OYOBS;
class OYOB;
}  // namespace tamo::classification
namespace tamo::cables {
class OXVGRECS;
}
namespace tamo::tender {
class LV;
class MASSEN;
}  // namespace tamo::tender
class QWidget;

namespace tamo::results {

class OXVIRTUALDB;
class OXEIBSPECS;
class OXMVSLINKS;
class OXMVERTLINKS;

// ---- incompleteness records

// The cable evaluations' records live with the cable engine that makes them;
// the engine and its list views name them as their own.
using cables::OXMKABELERROR;
using cables::OXMKABZLERROR;

class OXMEIBERROR {
public:
    std::string _XCSYM;
    std::string _XCADR;
    std::string _XCEIBSPEC;
    std::string _XCORT;
    std::int16_t _XSIRC = 0;
};

class OXMVERTERROR {
public:
    explicit OXMVERTERROR(std::string descr = {}, std::string type = {}, std::string note = {})
        : _XCDESCR(std::move(descr)), _XCTYPE(std::move(type)), _XCERR(std::move(note)) {}
    virtual ~OXMVERTERROR() = default;
    std::string _XCDESCR;
    std::string _XCTYPE;
    std::string _XCOZ;
    std::string _XCERR;
    std::int16_t _XSIRC = 0;
};

class OXMVSERROR : public OXMVERTERROR {
public:
    using OXMVERTERROR::OXMVERTERROR;
};

// ---- the engine

class OXM : public cables::OXMCABLEERRORS {
public:
    static constexpr int KMATDESCRSIZE = 128;
    static constexpr int KMATTYPESIZE = 80;

    OXM();

    std::int16_t _XSIRC = 0;
    drawings::OXDWGS _XODWGS;
    // _XAKABZLERRORS and _XAKABELERRORS come with the base.
    std::vector<std::shared_ptr<OXMEIBERROR>> _XAEIBERRORS;
    std::vector<std::shared_ptr<OXMVERTERROR>> _XAVERTERRORS;
    std::vector<std::shared_ptr<OXMVSERROR>> _XAVSERRORS;
    // The levels of the last cable run list, sorted by their first element;
    // unset before the first one.
    std::optional<std::vector<std::vector<std::string>>> _XAREFERENCEDLEVELS;
    // (external object text, generated code) pairs of the room book run.
    std::vector<std::pair<std::string, std::string>> roomBookCodes;
    // The line that feeds each board of the room book run: the line of the
    // cable that ends on it, by drawing (upper case) and handle.
    std::map<std::pair<std::string, std::string>, std::string> roomBookFeeders;
    // The table whose write failed in the last evaluation that answered
    // FALSE (empty: none), for the dialog to name.
    std::string _XCNOTSAVED;

    // Drawing list.
    bool SETUPDWGLV(gui::ListView& lv);
    bool DWGS2LV(gui::ListView& lv, int itemNo = 1);
    // Sorts `files` in place (byte order) and adds what belongs to the
    // project; FALSE when a drawing list could not be opened (the entries
    // added until then stay).
    bool FILES2DWGS(std::vector<std::string>& files);
    // The drawing list into `path`, put in place whole; FALSE (the old file
    // as it was) when it cannot be written.
    [[nodiscard]] bool WRITEOXMFILE(const std::string& path);
    bool LOADOXMFILE(const std::string& path);

    // Incompleteness list views: columns, then rows (first row current).
    bool SETUPKABZLERRLV(gui::ListView& lv);
    bool KABZLERR2LV(gui::ListView& lv);
    bool SETUPKABELERRLV(gui::ListView& lv);
    bool KABELERR2LV(gui::ListView& lv);
    bool SETUPEIBERRLV(gui::ListView& lv);
    bool EIBERR2LV(gui::ListView& lv);
    bool SETUPVERTERRLV(gui::ListView& lv);
    bool VERTERR2LV(gui::ListView& lv);
    bool SETUPVSERRLV(gui::ListView& lv);
    bool VSERR2LV(gui::ListView& lv);

    // The project's cable export "CMEXPORT.DBF", from every cable or only
    // those of the drawing list, with or without highlight data; with the
    // cables' refreshed data as one unit. FALSE, with both as before, when
    // a write fails (_XCNOTSAVED names the file).
    bool GETCABLEDATA(bool allDrawings = false, bool highlight = false);

    // ---- cable run list

    // Builds "OXKL.DBF" of the project folder for the cabling structure (the
    // item tree of one system, loaded below the chosen distributors); with
    // positions against the position table of the current revision. The
    // line filter holds line OZs to leave out. The list and what the run
    // stores in the cable table change as one unit. FALSE, with both as
    // before, when the settings, the mask, the position table, the cable
    // engine or the table fail, or the fill stops (_XCNOTSAVED names the
    // file where a write failed and no box has said so yet).
    bool KABZL(QWidget* owner, std::shared_ptr<classification::OYOBS> structure, bool positions, bool directionSplit,
               bool floorSpanning, const std::vector<std::string>& lineFilter, bool softwareAddress = false,
               bool sameEnds = false);

    // ---- board generation

    // The cable engine's generation over this drawing list for the board
    // generation dialog; FALSE when the cable engine does not open or the
    // generation fails. Empties the run list incompleteness list first.
    bool VGEN(QWidget* owner, std::shared_ptr<classification::OYOBS> structure, cables::OXVGRECS& records,
              const std::vector<std::shared_ptr<classification::OYOB>>& chosen,
              std::vector<std::shared_ptr<classification::OYOB>>& busbars, bool deleteEmpty);

    // ---- bill of materials

    // Progress for the caller's error line: a text to show, empty to clear.
    using Progress = std::function<void(const std::string&)>;
    // Builds "OXSTKL.DBF" of the project folder from the drawing list (and
    // the cable export with cables) as one unit; FALSE, with the bill of the
    // run before, when the installation methods, the table or the cable
    // export could not be opened, or a row could not be written
    // (_XCNOTSAVED names the table then).
    bool STKL(const Progress& progress, bool symbols, bool cables, bool layingSystems, bool singleLine,
              bool tqf = false, bool luminairesOnly = false);
    // The readers of the drawing-list entries; each adds to `table` and
    // answers FALSE when its file (or what it needs) could not be opened.
    bool INFILE2STKL(const drawings::OXDWG& entry, boards::STKLTABLE& table, bool symbols, bool layingSystems,
                     bool handles = false, bool buildingOz = false, bool luminairesOnly = false);
    bool MASFILE2STKL(const drawings::OXDWG& entry, boards::STKLTABLE& table);
    bool TQF2STKL(const drawings::OXDWG& entry, boards::STKLTABLE& table);

    // ---- building-bus export

    // Writes the bus devices of the drawing list into `file` (one line of
    // nine TAB-separated fields each, CR LF, no header), replacing it, and
    // lists the devices left out in _XAEIBERRORS. FALSE when the product
    // data cannot be loaded (no file then) or the file cannot be written
    // (a box says so, owned by `owner`).
    bool EXPORTEDL(const Progress& progress, const std::string& file, std::uintptr_t owner = 0);
    // Appends the lines of one drawing to `lines`; FALSE when its object
    // database cannot be opened.
    bool INFILE2EDL(const drawings::OXDWG& entry, std::string& lines, const OXEIBSPECS& specs);

    // ---- device list

    // Builds "GL.DBF" (one row per addressed device of a line) and
    // "GLS.DBF" (the devices of a line summed per symbol text and product
    // code) from the project's "OXKL.DBF", and "OXSTKLUV.DBF" (the same
    // devices by board), the three as one unit. FALSE, with the lists of the
    // run before, when one of the tables could not be opened or a row could
    // not be written (_XCNOTSAVED names the table).
    bool GL();

    // ---- riser routes

    // Builds "OXL.DBF" for the cabling structure of one system through the
    // cable engine, with the cables' connections stored as one unit: FALSE
    // (the tables as before) when the engine or the new table cannot be
    // opened or a write fails (_XCNOTSAVED names the table where no box has
    // said so yet).
    bool KABLINKS(QWidget* owner, std::shared_ptr<classification::OYOBS> structure);

    // ---- room book

    // Rebuilds "OXRZ.DBF" with its three indexes from every drawing of the
    // list, as one unit; the progress goes to the caller's error line. FALSE,
    // with the book of the run before, when the table could not be opened
    // after creation or a row could not be written (_XCNOTSAVED names the
    // table then).
    bool RB(const Progress& progress = {});
    // Appends the rows of one drawing; FALSE when its object database
    // could not be opened or a row could not be written (_XCNOTSAVED).
    bool INFILE2RB(const drawings::OXDWG& entry, app::OXDBSERVER& table);
    // RB's rows and indexes, inside its unit.
    bool fillRoomBook(const Progress& progress);

    // ---- take-off into the bill of quantities

    // Asks first; rebuilds the current revision's quantity records and
    // ordering-term snapshot from the drawing list and the cable export.
    // FALSE when refused or a table could not be opened: then nothing has
    // changed; FALSE too when a record could not be written (a box names
    // the table).
    bool CAD2QS(QWidget* owner, std::uintptr_t ownerHandle, const Progress& progress = {});
    // The transfers: each appends quantity records for positions the
    // position table has and lists what it could not link.
    bool INFILE2QS(const drawings::OXDWG& entry, const classification::OZMASKE& mask, tender::LV& lv,
                   tender::MASSEN& records, app::OXDBSERVER& entities, int drawingNo);
    bool VSDATA2QS(OXVIRTUALDB& table, tender::LV& lv, tender::MASSEN& records, const OXMVSLINKS& links,
                   const classification::OZMASKE& mask);
    bool MASDATA2QS(OXVIRTUALDB& table, classification::OYOBS& groups, const std::string& groupOz,
                    classification::OYOBS& terms, tender::LV& lv, tender::MASSEN& records, const OXMVERTLINKS& links,
                    const classification::OZMASKE& mask);
    bool CABLE2QS(QWidget* owner, tender::LV& lv, tender::MASSEN& records, classification::OYOBS& terms);
    // Whole multiples of the quotient in the quantity (at least one) times
    // the link's quantity; a quotient of exactly 1 keeps fractions.
    static double QUOTIENTRULE(double menge, double quotient, double quantity);
};

// The drawing record a drawing-list row carries (its value under DWG_LOGICAL).
drawings::OXDWGPTR drawingOfItem(const gui::ListView& lv, int itemNo);

// Runs an evaluation that writes `files` (names in the project folder; those
// missing are removed again) and, through the handles `shared`, tables every
// workstation keeps open, as one unit: when `body` answers FALSE or the unit
// cannot be ended, every one of them is as before. The project's settings
// file is one of them, written when `body` is done. Where `notSaved` is still
// empty then and a write failed, it names the file that failed (the box
// that reports it takes the reason). FALSE also when the unit cannot begin.
bool RUNEVALUATIONUNIT(std::string& notSaved, const std::vector<std::string>& files,
                       const std::vector<dbf::Table*>& shared, const std::function<bool()>& body);

// The project's settings file (its name in the project folder; empty without
// settings) and its writing: the settings a step changed go into the step's
// unit with its tables, so that a step that fails leaves the file as it was
// and one that is done keeps them. FALSE when the file could not be written.
std::string STEPSETTINGSFILE();
[[nodiscard]] bool WRITESTEPSETTINGS();

// Deletes an intermediate table of an evaluation (with its memo and the
// given index files) and creates it anew, marked as an OEM table, then opens
// it exclusively into `out`. The old table is first taken exclusively, so a
// table another workstation has open brings the open's retry prompt and
// FALSE instead of being removed under its reader.
bool RECREATEINTERMEDIATEDBF(const std::string& table, const dbf::Structure& fields,
                             const std::vector<std::string>& indexFiles, app::OXDBSERVERPTR& out);

}  // namespace tamo::results
