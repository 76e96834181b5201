#pragma once
// The cable engine of a project: the cable table "CMDATA.DBF" with its four
// indexes, storing, seeking, chaining and numbering the cables of a line,
// the structure's change notices, drawing transitions and address labels.
// A default-constructed engine has no table: the cable record's tests use it
// as a bare context (it reads nothing and stores nothing); INIT builds the
// working engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cables/oxcmlinks.h"
#include "cables/oxmkabzlerror.h"
#include "cables/valinks.h"
#include "classification/oyobs.h"
#include "common/rwpromptlink.h"

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::drawings {
class OXDWG;
class OXDWGS;
}  // namespace tamo::drawings
namespace tamo::gui {
class ListView;
}
namespace tamo::objects {
class OXIDOC;
class OXIOBJECT;
class OXIOBJECTSETTINGS;
class SymbolLibrary;
struct SymbolRecord;
}  // namespace tamo::objects
namespace tamo::symbols {
class OXSLSYM;
}

namespace tamo::cables {

class OXCMCABLE;
using OXCMCABLEPTR = std::shared_ptr<OXCMCABLE>;
struct OXCMSYMBOL;
using OXCMSYMBOLPTR = std::shared_ptr<OXCMSYMBOL>;
struct OXCMTR;
using OXCMTRPTR = std::shared_ptr<OXCMTR>;
class TPI;
class TPICABLE;
class TPICIRCUIT;

// How the seek of an end symbol in the current drawing database ended.
enum class OXCMSEEK { FOUND, NOTFOUND, NOLIBRARY };

// An entry of the end-handle cache: a symbol that is (or was) a cable end.
struct OXCMNTFY {
    explicit OXCMNTFY(std::string handle = {}, bool done = false) : _XCHANDLE(std::move(handle)), _XLDONE(done) {}
    std::string _XCHANDLE;
    bool _XLDONE = false;
};

// The index files and key expressions of the cable table, in order 1 to 4.
struct CableIndex {
    const char* extension;
    const char* expression;
};
inline constexpr CableIndex kCableIndexes[] = {{".IX1", "DWG + SYSNR + LINENR + KNR"},
                                               {".IX2", "SYSNR + LINENR + KNR"},
                                               {".IX3", "DWG + HFROM"},
                                               {".IX4", "DWG + HTO"}};

// The library symbols the ends of one run name, by symbol number, each built
// once (a number the library lacks is kept as such), for the library they
// were read from: the library object and how often it had been loaded.
struct OXCMLIBSYMBOLS {
    struct ENTRY {
        std::shared_ptr<objects::SymbolRecord> record;
        std::shared_ptr<symbols::OXSLSYM> full;
    };
    const objects::SymbolLibrary* library = nullptr;
    int loads = 0;
    std::unordered_map<std::string, ENTRY> byNumber;
};

class OXCM : public classification::OYOBNOTIFICATIONCLIENT, public std::enable_shared_from_this<OXCM> {
public:
    OXCM();
    ~OXCM() override;

    // Construction: table path without extension (default: the project's
    // "CMDATA"); with installation methods given, the drawing context is the
    // one passed; without, the document manager's open drawing. _XSIRC -1
    // when the engine cannot work.
    static std::shared_ptr<OXCM> INIT(const std::string& tablePath = {},
                                      std::shared_ptr<drawings::OXDWGS> drawings = nullptr,
                                      std::shared_ptr<drawings::OXDWG> drawing = nullptr, VASPTR methods = nullptr,
                                      classification::OYOBS* building = nullptr,
                                      std::shared_ptr<objects::OXIOBJECTSETTINGS> settings = nullptr,
                                      bool dataOnly = false);
    bool OPENDBS(const std::string& tablePath);
    void GETSETTINGS();
    void DESTROY();

    // The cabling-system structure; assigning it reads the system's
    // software-address property and cable-number macro.
    const std::shared_ptr<classification::OYOBS>& _XOOBS() const { return _OOBS; }
    void _XOOBS(std::shared_ptr<classification::OYOBS> structure);

    // The text, "-" and the number with leading zeros to at least three digits.
    static std::string BUILDKNR(const std::string& text, const std::string& number);

    // Cables.
    // Writes the cable's row (a new one appended); FALSE when it was not
    // stored (refused, too long for a field, or a write that failed).
    [[nodiscard]] virtual bool STORECABLE(OXCMCABLE& cable);
    bool SEEKCABLE(const OXCMCABLE& cable, bool firstOnly = false);
    bool DELETECABLE(const OXCMCABLE& cable);
    bool STORECABLENRBYRECNO(const OXCMCABLE& cable, bool withName = false);
    bool STORECABLENAMEBYRECNO(const OXCMCABLE& cable);
    OXCMCABLEPTR GETFIRSTCABLE(const std::string& system, const std::string& line);
    bool SEEKOBJECT(const std::string& handle);
    // Inserts the new raceway handle after the old one in the drawing's cables;
    // the caller releases the locks. FALSE when a row to change was refused.
    bool DUPTR(const std::string& drawing, const std::string& oldHandle, const std::string& newHandle);
    // Copies the cables of the source line and its sub-lines from a drawing
    // the user picks into the current drawing, filed under the target line.
    bool COPYDATA(std::uintptr_t owner, const classification::OYOB& target, const classification::OYOB& source);

    // Chains and numbers.
    virtual std::vector<OXCMCABLEPTR> CABLE2ARRAY(const std::string& system, const std::string& line,
                                                  bool allDrawings = false);
    std::vector<OXCMCABLEPTR> SORTCABLE(const std::vector<OXCMCABLEPTR>& cables, const std::string& lineDescr,
                                        OXMKABZLERRORSINK* sink = nullptr) const;
    // The cables in the order they are listed become sort numbers 0001 on;
    // FALSE when a row was refused (locked elsewhere: it keeps its number) or
    // could not be written (which ends the run).
    bool STORESORTNR(const std::vector<OXCMCABLEPTR>& listed);
    std::string GETNEXTKABELNR(const std::string& system, const std::string& line);
    OXCMCABLEPTR CLONECABLE(const OXCMCABLE& cable, bool withExtras = false);
    std::vector<OXCMCABLEPTR> GETCONNECTEDCABLES(const std::string& handle);
    bool SETLINEPROP(objects::OXIOBJECT& object);
    bool SETLINEPROPGLOBAL(objects::OXIDOC& db);

    // The same for the cable list view: its items' cables (value under KABEL_KNR) in list order.
    bool STORESORTNR(gui::ListView& listView);
    // Fills the cable list with the line item's cables of the current drawing
    // in sort order (one row each, the row's cable under KABEL_KNR); the last
    // row ends selected and in view.
    bool CABLE2LV(gui::ListView& listView, const classification::OYOB& line);

    // Columns and small image lists of the cable manager's list views.
    void SETUPCABLELV(gui::ListView& listView) const;
    void SETUPPROPSLV(gui::ListView& listView) const;
    void SETUPCLIENTLV(gui::ListView& listView) const;
    void SETUPTRLV(gui::ListView& listView) const;
    void SETUPLINKLV(gui::ListView& listView) const;

    // Change notices of the structure and the end-handle cache.
    void PROCESSOBNOTIFICATIONS(const std::vector<classification::OYOBNOTIFICATIONPTR>& notices,
                                const Value& argument) override;
    // FALSE when a row was refused (locked elsewhere) or could not be written.
    bool PROCESSINOTIFICATIONS(const std::vector<classification::OYOBNOTIFICATIONPTR>& notices);
    bool PROCESSVNOTIFICATIONS(const std::vector<classification::OYOBNOTIFICATIONPTR>& notices);
    int GETOBSTATEIMAGE(const classification::OYOB& item);
    int GETOBDATASTATUS(const classification::OYOB& item);
    bool OBHASCABLE(const classification::OYOB& item);
    bool INITNTFYCACHE();
    int SEEKNTFY(const std::string& handle) const;

    // Drawing transitions.
    // Appends the continuation rows the transitions call for: TRUE when rows
    // were appended; FALSE (after the message) when one could not be written.
    bool SEEKLINKCONNECTIONS(const std::vector<std::shared_ptr<objects::OXIOBJECT>>& transitions);
    bool REFRESHCABLEDATA(const drawings::OXDWGS& drawings);
    bool ADDLEVEL();

    // Line limits and address labels.
    OXCM& GETLINESETTINGS(int lineType = 0);
    bool ADJUSTCLADR(const std::vector<OXCMCABLEPTR>& cables);
    // Writes line and address into the end symbols; FALSE when the changed
    // symbols could not be stored in the drawing or written for the CAD side.
    bool UPDATEADR(bool all = false, bool oneLine = false, const std::string& lineOz = {});
    bool SETREGION(objects::OXIOBJECT& object, const std::string& propertyId = {});
    // What UPDATEADR could not store when it answered FALSE: the drawing's
    // database, or (empty) the object file for the CAD side.
    std::string _XCNOTSAVED;

    // Held by a run over many cables (a list, an exchange, a refresh): while
    // one is held, the ends' library symbols are built once per number; the
    // last one released forgets them, so that the next run reads the library
    // as it is then. A library loaded anew meanwhile is read again.
    class ENDSYMBOLRUN {
    public:
        explicit ENDSYMBOLRUN(OXCM& engine) : engine_(engine) { ++engine_.endSymbolRuns_; }
        ~ENDSYMBOLRUN() {
            if (--engine_.endSymbolRuns_ == 0) engine_.endSymbols_ = {};
        }
        ENDSYMBOLRUN(const ENDSYMBOLRUN&) = delete;
        ENDSYMBOLRUN& operator=(const ENDSYMBOLRUN&) = delete;

    private:
        OXCM& engine_;
    };

    // What the cable record asks of its engine.
    // The end symbol with that CAD handle in the current drawing database
    // (a symbol, else an external CAD object) with its library symbol.
    virtual OXCMSEEK SEEKENDSYMBOL(const std::string& handle, OXCMSYMBOLPTR& symbol);
    // The raceway segment with that CAD handle, its length in drawing units; none when missing.
    virtual OXCMTRPTR SEEKTR(const std::string& handle);
    // Drawing units to metres and back (the current drawing's settings).
    // Without a current drawing or its settings a unit is a millimetre.
    virtual double SYSTEMTOMETRIC(double value) const;
    virtual double METRICTOSYSTEM(double value) const;

    // The logical name of the current drawing, empty without one.
    std::string currentDrawing() const;
    // The row lookups key: text padded with blanks to the width.
    static std::string pad(const std::string& text, std::size_t width);

    std::int16_t _XSIRC = 0;
    std::unique_ptr<app::OXDBSERVER> _XODB;
    std::shared_ptr<drawings::OXDWGS> _XODWGS;
    std::shared_ptr<drawings::OXDWG> _XODWG;
    std::string _XCDWG;  // the current drawing's logical name for an engine without drawing record
    VASPTR _XOVAS;
    classification::OYOBS* _XOESOBS = nullptr;
    bool _XLORTHO = false;
    bool _XLSWADR = false;
    bool _XL3DCONNECT = false;
    std::string _XCSWADRPROP;
    std::shared_ptr<objects::OXIOBJECTSETTINGS> _XOSETTINGS;
    double _XFFACTORAUTO = 1.0;
    double _XFFACTORTR = 1.0;
    double _XFFLOORLEVEL = 0.0;  // the drawing's floor level in metres
    std::vector<OXCMNTFY> _XANTFYCACHE;
    std::int32_t _XIMAXCLIENTS = 0;
    double _XFMAXLENGTH = 0.0;
    double _XFMAXCONVAL = 0.0;
    std::string _XCCONVALTYPE;
    bool _XLASBUILDADR = false;
    OXCMLINKSPTR _XOLINKS;
    std::vector<OXCMCABLEPTR> _XAC;
    bool _XLSEEKFOUND = false;
    std::string _XCSEEKSYS;
    std::string _XCSEEKLINE;
    std::vector<std::pair<std::string, std::string>> _XAREFERENCEDLEVELS;
    std::string _XCCABLENOMACRO;
    std::unique_ptr<common::RacewayPrompts> _XORWPROMPT;
    std::vector<std::vector<std::string>> _XAPARAMETER;

    // Rows the last operations left unchanged because their lock was refused
    // (record texts as the prompt named them); PROCESSINOTIFICATIONS reports them.
    std::vector<std::string> _XAREFUSED;
    // Devices for which the last ADJUSTCLADR found no free label (handle,
    // drawing, message); they keep the last label formed.
    std::vector<OXMKABZLERROR> _XAADRERRORS;

    // The power-calculation read-back: the project cables that received an
    // answer, each with its answer cable, in structure and chain order; the
    // answered circuits, one per description; and the answer they come from.
    std::vector<std::pair<OXCMCABLEPTR, std::shared_ptr<TPICABLE>>> _XATPIDATA;
    std::vector<std::shared_ptr<TPICIRCUIT>> _XATPISTRKR;
    std::shared_ptr<TPI> _XOTPI;

private:
    std::shared_ptr<classification::OYOBS> _OOBS;
    // Seeks the line in order 2 and returns the highest cable number (0 for none).
    long long highestNumber(const std::string& system, const std::string& line);
    // Writes a cable's fields into the current (locked) row.
    bool writeRow(OXCMCABLE& cable);  // false when a field could not be written
    // The application data of the engine's cabling system.
    std::string appData(const std::string& key) const;
    // Appends an entry to the notification cache and to its index.
    void addNtfy(const std::string& handle, bool done);
    // Handle -> position in _XANTFYCACHE, checked before it is trusted and
    // built again when the cache has changed from outside.
    mutable std::unordered_map<std::string, std::size_t> ntfyIndex_;
    mutable std::size_t ntfyIndexed_ = 0;
    // The library symbols of the runs held now (ENDSYMBOLRUN).
    int endSymbolRuns_ = 0;
    OXCMLIBSYMBOLS endSymbols_;
};
using OXCMPTR = std::shared_ptr<OXCM>;

// The warning that a cabling system's definition no longer fits its items.
void warnChangedDefinition(const std::string& system);
// Calls `line` for each line item of the tree in its order; items whose level
// the system no longer defines are skipped with that warning, once a walk.
void forEachDefinedLine(const std::shared_ptr<classification::OYOBS>& obs,
                        const std::function<void(const classification::OYOBPTR&)>& line);

}  // namespace tamo::cables
