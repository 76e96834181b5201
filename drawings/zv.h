#pragma once
// A drawing-number register: a company-wide table of drawing numbers in the
// master-data directory with a history table holding one row per index
// change. The base register reads what every register shares; the
// registers with tables of their own open them into it. A bare register
// has no tables: it finds no number, so records built with it carry no
// register data.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "common/date.h"
#include "common/value.h"

namespace tamo::gui {
class ListView;
class TreeView;
}  // namespace tamo::gui
namespace tamo::data {
class PV;
}

namespace tamo::drawings {

// One state of a number's indexes: internal index, its date and editor,
// external index, its date and editor, internal status, external status
// (the internal status again in the customer edition). Eight values, the
// same form as the entry a drawing-number list row keeps for its output.
using IndexHistoryEntry = std::vector<Value>;

// What one save of a number's register data writes; all texts come trimmed
// from the input fields, the two dates as texts in the program's format.
struct ZVDATA {
    Date created;
    std::string docType;
    std::string number;
    std::string index, indexDate, indexBy;
    std::string extNumber, extIndex, extIndexDate, extIndexBy;
    std::string title, statusInt, statusExt, xref, indexXref;
    std::string fileRef;  // project folder "|" logical drawing name (not every register keeps it)
};

class ZV {
public:
    ZV() = default;
    virtual ~ZV();
    ZV(const ZV&) = delete;
    ZV& operator=(const ZV&) = delete;

    // Opens the tables in a register that has them; nothing in the base.
    virtual void INIT() {}
    // Closes both tables (a missing one is skipped).
    virtual ZV& DESTROY();
    // The next free number of a register with its own numbering; nothing here.
    virtual ZV& NEWDWGNR() { return *this; }

    // FALSE for an empty number or without a table; else the seek on the
    // number order (the first number that begins with the text), which
    // stays on the found row.
    virtual bool SEEKDWGNR(const std::string& number);
    // Trimmed texts of the current row (empty without a table).
    virtual std::string CDWGNR() const;
    virtual std::string CDESCR() const;
    virtual std::string CINDEX() const;
    virtual std::string CINDDAT() const;
    virtual std::string CINDBY() const;
    virtual std::string CSTATUS() const;
    virtual std::string CDWGNREXT() const;
    virtual std::string CINDEXT() const;
    virtual std::string CINDDATEXT() const;
    virtual std::string CINDBYEXT() const;
    virtual std::string CSTATUSEXTERN() const;
    virtual std::string CXREF() const;
    virtual std::string CINDEXXREF() const;
    app::OXDBSERVER* ODB() const { return db_.get(); }

    // Deletes the number's register row and all its history rows, each
    // under its own record lock; a row whose lock is declined stays.
    // TRUE in every case (an empty number deletes nothing).
    bool DELDWGNR(const std::string& number);
    // The number's history rows of the chosen kind, oldest first (type 3
    // rows count for both), followed by the current state.
    std::vector<IndexHistoryEntry> INDHIS2ARRAY(const std::string& number, bool internal);
    // Fills the list with the history in eight columns, the chosen kind of
    // index first; the current state is selected.
    bool INDHIS2LV(const std::string& number, bool internal, gui::ListView& lv);
    // Selects the first row whose value under ZL_INTERN equals the number
    // exactly; FALSE and nothing selected when there is none.
    static bool SELECTDWGINLV(gui::ListView& lv, const std::string& number);
    // Fills the tree with the orders of the register and their parts (the
    // table's order 2); each item's value is its order/part key {AUFTRAG,
    // TEILBER, DESCR}. In the customer edition the entry's project (and
    // building) is selected when listed; else the first order.
    virtual ZV& PROJECTS2TV(gui::TreeView& tv, const data::PV* entry);
    // The tree item name of an order and part as PROJECTS2TV builds it.
    static std::string treeItemName(const std::string& order, const std::string& part);

    std::int16_t _XSIRC = 0;
    std::string _XSSEEKRESULT;
    std::string _XCSEEKDWG;

protected:
    // One save of a number: a new number is checked and appended under a
    // lock of the whole table, an existing one must be held by the register
    // and its row locked. The index state before a change goes to the
    // history first; `changed(stored, new)` tells a changed index. Then
    // `writeNew` (new numbers only) and `writeRow` fill the register row.
    // FALSE with nothing written on any failure.
    [[nodiscard]] bool saveWithHistory(bool isNew, const std::string& number, const std::string& newIndex,
                                       const std::string& newExtIndex,
                                       const std::function<bool(const std::string&, const std::string&)>& changed,
                                       const std::function<bool()>& writeNew, const std::function<bool()>& writeRow);
    bool failSave(const std::string& message);
    // The index, number, title, status and reference fields of the current row.
    [[nodiscard]] bool writeIndexFields(const ZVDATA& d);
    // A search step over the whole register in the given order: the rows
    // whose field contains the text (case ignored) on a new search, then the
    // next hit, naming its tree item by `itemName`.
    std::string seekStep(const std::string& text, bool newSearch, int order, const char* field,
                         const std::function<std::string()>& itemName);
    // What the drawing-number list of one order, part or project shows.
    struct NumberListRows {
        int order = 1;
        std::string seekKey;
        std::function<std::string()> rowKey;  // compared with seekKey
        const char* statusField = "STATUSINT";
        bool upperFilter = false;      // words and status compared in upper case
        bool partColumns = false;      // "Geb." and "Gruppe"
        int internalChars = 10;        // width of the internal number as listNumber shows it
        std::function<void()> perRow;  // called on every row of the key
    };
    bool fillNumberList(gui::ListView& lv, const NumberListRows& rows, bool internal, bool currentOnly,
                        const std::string& filterText, bool filterOn);
    // The display form of the internal number in the list.
    virtual std::string listNumber(const std::string& dwg) const;
    // Removes all rows, then all columns from the last to the first.
    static void clearList(gui::ListView& lv);
    // A column width in characters, with room for the cell margins.
    static int charsWide(const gui::ListView& lv, int n);
    std::string text(const char* field) const;
    std::string dateText(const char* field) const;
    // Position 8 of an entry: the external status, or the internal one
    // again in the customer edition.
    Value statusEightOf(app::OXDBSERVER& t) const;

    app::OXDBSERVERPTR db_;
    app::OXDBSERVERPTR his_;
    std::vector<std::uint32_t> hits_;
    std::size_t hitPos_ = 0;
};

}  // namespace tamo::drawings
