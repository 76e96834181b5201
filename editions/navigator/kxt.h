#pragma once
// Time recording of a project: time records (day, job, the persons who
// worked, hours and minutes each with a factor) in "KXTDATA.DBF", and the
// personnel as an item tree of teams and persons in "KXTSTRUCT.DBF" under
// the first ordering system of "KXT.INI".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "classification/oyobs.h"
#include "common/date.h"

namespace tamo::gui {
class ListBox;
class ListView;
struct ListViewItem;
}  // namespace tamo::gui

namespace tamo::editions {

class KXTREC;

class KXT {
public:
    // Opens the project's tables; _XSIRC -1 (and no personnel tree) when
    // the time-record table cannot be opened.
    KXT();
    ~KXT();
    KXT(const KXT&) = delete;
    KXT& operator=(const KXT&) = delete;
    void DESTROY();

    // A new table record, locked as "Neuer Datensatz", takes the record's
    // values; FALSE, nothing written, when the lock or a write fails.
    [[nodiscard]] bool APPENDREC(KXTREC& record);
    // The record's table record, locked under its job's first line, takes
    // its values; FALSE, nothing written, when the lock or a write fails.
    [[nodiscard]] bool SAVEREC(KXTREC& record);
    bool REFRESHREC(KXTREC& record);
    [[nodiscard]] bool DELREC(KXTREC& record);
    // Lists every record in index order and totals their minutes; the item
    // of the record number becomes current, else the last one.
    bool DATA2LV(gui::ListView& list, std::uint32_t selectRecord = 0);
    bool SETUPLV(gui::ListView& list);

    std::int16_t _XSIRC = 0;
    app::OXDBSERVERPTR _XODB;
    std::unique_ptr<classification::OYOBS> _XOOBS;
    std::string _XCTEAMDESCR, _XCPERSONDESCR;
    double _XFTOTALMIN = 0;
};

class KXTREC : public std::enable_shared_from_this<KXTREC> {
public:
    explicit KXTREC(KXT& owner) : _XOKXT(owner) {}

    [[nodiscard]] bool SAVE2DB(app::OXDBSERVER& table);
    bool READFROMDB(app::OXDBSERVER& table);
    // FALSE, totals 0, when the minutes leave the 32-bit range.
    bool CALC();
    gui::ListViewItem BUILDLVITEM();
    std::string BUILDDSPJOB() const;
    std::string BUILDDSPHR() const;
    bool HR2LB(gui::ListBox& list) const;
    // Every tree item below a chosen one (OZ longer and beginning with the
    // chosen OZ) not yet among the persons; then the persons by OZ.
    bool ADDTEAMS(const std::vector<classification::OYOBPTR>& chosen);

    KXT& _XOKXT;
    Date _XDDATE = Date::today();
    long _XIHOURS = 8, _XIMINUTES = 0, _XIFACTOR = 1;
    std::string _XCJOB;
    std::vector<classification::OYOBPTR> _XAHR;
    long _XITOTALH = 0, _XITOTALM = 0;
    std::uint32_t _XIRECNO = 0;
    std::int16_t _XSIRC = 0;
};

}  // namespace tamo::editions
