#pragma once
// An item list of one ordering system that works directly on its item
// table: every lookup is an index seek, every change goes to the table at
// once, iteration moves the record pointer. Made for the ordering terms of
// the tender (revision merge); with an edit cycle on a copy of the table in
// the temporary folder.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/tables/oopendbf.h"
#include "classification/macros.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/value.h"

class QWidget;

namespace tamo::gui {
class ListBox;
}

namespace tamo::classification {

class OYOBSDB {
public:
    // One journal entry: parent item OZ or "", record number or 0, deleted OZ padded to 20 or "".
    struct JournalEntry {
        std::string parentOz;
        std::uint32_t recno = 0;
        std::string deletedOz;
    };

    OYOBSDB(const std::string& tablePath, OYOSYSTEMPTR system);
    ~OYOBSDB();
    OYOBSDB(const OYOBSDB&) = delete;
    OYOBSDB& operator=(const OYOBSDB&) = delete;

    bool INITRUNTIME();
    void CLOSE();
    void DESTROY() { CLOSE(); }
    app::OXDBSERVER* ODB() const { return _XOTABLE.get(); }
    bool DBSEEK(std::string_view itemOz);
    void SAVEREC();
    void RESTOREREC();
    bool SAVEOBDATA(const std::string& data);

    bool THISOBEXISTS(std::string_view itemOz) { return DBSEEK(itemOz); }
    OYOBPTR SEEKOB(std::string_view itemOz);
    bool ISREADONLY(std::string_view itemOz) const;
    bool CHECKACTIVE(std::string_view) const { return true; }
    bool CHECKPROTECTED(std::string_view) const { return false; }
    static std::string EXTRACTOZFROMOBOZ(std::string_view fullOz);
    std::string GETOBOZ() const;
    std::vector<std::string> GETCHILDRENOZS(std::string_view itemOz);
    int IHOWMANY() const;
    bool MUCHDATA() const { return IHOWMANY() > 500; }

    bool GOTOP();
    // End of the table or a record of another ordering system ("EOF" is taken by the C library).
    bool ISEOF() const;
    bool SKIP(long count = 1);
    bool RESETITERATION();
    OYOBPTR GETOBBYINDEX(int n);
    void PUSHPOINTER(QWidget* control);
    void POPPOINTER(QWidget* control);

    std::string GETDISPLAYSTRING(std::string_view itemOz, bool noPlaceholder = false);

    bool INSERTOBS(const OYOB& item, int count = 1, int step = 1, bool noParents = false, bool noJournal = false);
    bool DELETEOB(const std::vector<std::string>& itemOzs, bool noNotice = false, bool onlyThis = false);
    // False, with nothing changed, when the old OZ is missing, the new OZ is
    // used by another item or lies inside the old item's sub-tree.
    bool CHANGEOB(const OYOB& oldItem, const OYOB& newItem);
    // False, with nothing copied, when the destination lies inside the source's
    // sub-tree or a copy would take an OZ that is in use.
    bool DUPOB(std::string_view sourceOz, std::string_view destOz, bool notify);
    // Records of another ordering system in the other table are skipped.
    bool MERGEOBS(OYOBSDB& other, bool noParents = false, bool noJournal = true);
    bool TV2DB(const gui::ListBox& control, app::OXDBSERVER& table, const std::vector<std::uint32_t>& records);

    // Designation macros with the list's kinds; the lookups are seeks, the
    // record pointer stays where it was.
    bool EVALUATEMACRO(OYOB& item, int subCodeIndex = 0);
    bool EXPANDMACROEXPRESSIONS(OYOBMACROEXPRESSIONS& expressions, OYOB& item, int subCodeIndex = 0);

    OYOBSDB& ADDNOTIFICATIONCLIENT(OYOBNOTIFICATIONCLIENTPTR client);
    const std::vector<OYOBNOTIFICATIONPTR>& ANOTIFICATIONS() const { return _XANOTICES; }
    OYOBSDB& CLEARNOTIFICATIONS();
    OYOBSDB& PROCESSNOTIFICATIONS(const Value& argument = {});

    bool PREPAREEDIT();
    bool INITEDIT();
    bool TERMINATEEDIT(bool save);
    bool DELETEEDITFILES();

    std::int16_t _XSIRC = 0;
    app::OXDBSERVERPTR _XOTABLE;
    std::vector<JournalEntry> _XAJOURNAL;
    std::vector<OYOBNOTIFICATIONCLIENTPTR> _XACLIENTS;
    std::vector<OYOBNOTIFICATIONPTR> _XANOTICES;
    std::string _XCTABLEFILE;
    std::string _XCMEMOFILE;
    std::string _XCINDEXFILE;
    std::string _XCEDITFILE;
    std::string _XCEDITMEMOFILE;
    std::string _XCEDITINDEXFILE;
    int _XIIMAGEMARK = 0;
    int _XIIMAGEMARKP = 0;
    std::uint32_t _XISAVEDRECNO = 0;
    std::vector<std::string> _XAREADONLYOZS;
    OYOSYSTEMPTR _XOOSYSTEM;
    bool _XLNOMACROS = false;
    bool _XLDONOTCOPYDATA = false;
    std::int16_t _XSIMAXEDITDEPTH = 0;

private:
    std::string sysOz() const;
    std::string seekKey(std::string_view itemOz) const;
    std::string parentOf(std::string_view itemOz) const;
    std::string currentItemOz() const;
    // Appends a record holding the item's fields (locked by the append); 0
    // when it could not be written.
    std::uint32_t appendItem(const OYOB& item);
    void journal(std::string parent, std::uint32_t recno, std::string deleted = {});
};

// Copies the fields that both tables have, by name, into the current record of the target.
bool copyRecordByName(dbf::Table& from, dbf::Table& to);

}  // namespace tamo::classification
