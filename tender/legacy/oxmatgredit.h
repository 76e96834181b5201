#pragma once
// The two-level structure of the master positions: level-1 groups with a
// two-digit code, under each level-2 groups whose four-digit key begins with
// it; every text code begins with the key of its level-2 group. The editor
// shows both levels, creates, edits, renumbers and deletes groups (deleting
// a group deletes its texts, renumbering moves them to the new code).
//
// Two storage modes: the material catalogue of the profile folder
// ("OXMATGR.DBF" groups, "OXMAT.DBF" texts) or the import database of the
// master-data directory ("DIGR.DBF" groups, "DI.DBF" texts).
//
// The editor's tables are handed over open for exclusive use, in index
// order 1: it packs them after deletes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/oxbasedialog.h"
#include "tender/zvehcatalogue.h"

namespace tamo::tender::legacy {

// The structure list: one element per level-1 group in table order, each
// with its level-2 groups in table order. A level-1 group's id is its code
// as stored; a level-2 group's fromCode its key as stored, toCode the range
// end (empty in the import database).
using MATGRSTRUCTURE = ZVEHGROUPLIST;

// One picker entry: {display line, {group number, group text}}.
struct DIGRENTRY {
    std::string display;
    std::string groz;
    std::string titel;
};
using DIGRLIST = std::vector<DIGRENTRY>;

// A file of the material catalogue in the profile folder.
std::string MATERIALCATALOGUEFILE(const std::string& name);

// Reads the import database's group table from its first record in the
// current order: a record whose GROZ is two characters long (blanks
// removed) starts a level-1 group, any other joins the last level-1 group.
// A level-2 record before any level-1 record has no group to join and is
// passed over.
MATGRSTRUCTURE GETDIGRINOXMATGRFORMAT(app::OXDBSERVER& groups);
// The picker's entries from "DIGR.DBF": "GROZ<tab>TITELZ1" per record in the
// current order, both trimmed for the display.
DIGRLIST DIGRPICKLIST(app::OXDBSERVER& groups);

class OXMATGREDITWIN : public app::_OXBASEDIALOG {
public:
    explicit OXMATGREDITWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXMATGREDITWIN") {}
};

class OXMATGREDITDIALOG : public OXMATGREDITWIN {
public:
    // `structure` as the reader of the mode gives it; both tables open, in
    // index order 1, held exclusively. `digr` feeds the import-database
    // group picker of the entry dialog.
    OXMATGREDITDIALOG(QWidget* owner, const MATGRSTRUCTURE& structure, app::OXDBSERVER* textTable,
                      app::OXDBSERVER* structureTable, bool useDI, DIGRLIST digr = {});

    const MATGRSTRUCTURE& INHALT() const { return inhalt_; }
    app::OXDBSERVER* OXMATDBF() const { return textTable_; }
    app::OXDBSERVER* OXMATGRDBF() const { return structureTable_; }
    bool USEDI() const { return useDI_; }
    const DIGRLIST& DIGR() const { return digr_; }

    // Selection: position in the level-1 list (0 none), the level-1 code
    // without blanks and its description as stored; characters 3-4 of the
    // selected level-2 key and its description.
    int H1VALUE() const;
    std::string H1() const;
    std::string H1DESCR() const;
    std::string H2() const;
    std::string H2DESCR() const;

    // Rebuilds the list from the structure table and selects the codes;
    // "XX" for no code (level 1: the group before the one selected before).
    void REINIT(const std::string& h1, const std::string& h2);
    void INITLBH1();
    void INITLBH2();
    void MODECONTROLS();
    void LISTBOXSELECT(const std::string& list);

    void PBOK();
    void PBH1NEW();
    void PBH1EDIT();
    void PBH1DEL();
    void PBH2NEW();
    void PBH2EDIT();
    void PBH2DEL();
    bool ENDDIALOG(int code = 2);

    int IRC = 2;

private:
    MATGRSTRUCTURE readStructure();
    // Runs the entry dialog; its code when it wrote a change, else empty.
    std::string runEntry(int level, bool isNew);
    const ZVEHSERIES* selectedGroup() const;
    const ZVEHSUBGROUP* selectedSubgroup() const;
    // Deletes the records the condition picks in record order and packs;
    // false after the message when the table could not be written.
    bool deleteWhere(app::OXDBSERVER& table, const std::function<bool()>& pick);

    MATGRSTRUCTURE inhalt_;
    app::OXDBSERVER* textTable_;
    app::OXDBSERVER* structureTable_;
    bool useDI_;
    DIGRLIST digr_;
};

class OXMATGREDITGROUPWIN : public app::_OXBASEDIALOG {
public:
    explicit OXMATGREDITGROUPWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXMATGREditGroupWIN") {}
};

// Creates (isNew) or edits the selected group of the level and writes the
// change on OK; a new code moves the group's texts with it.
class OXMATGREDITGROUPDIALOG : public OXMATGREDITGROUPWIN {
public:
    OXMATGREDITGROUPDIALOG(OXMATGREDITDIALOG& editor, int level, bool isNew);

    // Mode 0 (OK) and 1 check the code field and write it back with two
    // digits; any other mode passes.
    bool CHECKINPUT(int mode);
    void PBOK();
    void PBPICK();
    bool ENDDIALOG(int code = 2);

    int __IRC = 2;
    std::string __CSTUFE;
    std::string __CDESCR;

private:
    bool exists(const std::string& code) const;
    bool writeLevel1New();
    bool writeLevel1Edit();
    bool writeLevel2New();
    bool writeLevel2Edit();
    // Renames the texts whose code begins with `from` (record order); in the
    // import database their group number follows.
    bool moveTexts(const std::string& from, const std::string& to);
    bool notSaved(const app::OXDBSERVER& table);

    OXMATGREDITDIALOG& editor_;
    int level_;
    bool isNew_;
};

class GETDIGROUPWIN : public app::_OXBASEDIALOG {
public:
    explicit GETDIGROUPWIN(QWidget* owner) : _OXBASEDIALOG(owner, "GetDIGroupWIN") {}
};

// Lists the import database's groups; OK (or a double click) takes the text
// of the selected one. OK with nothing selected (an empty list) ends with 2.
class GETDIGROUPDIALOG : public GETDIGROUPWIN {
public:
    GETDIGROUPDIALOG(QWidget* owner, const DIGRLIST& list);
    void PBOK();
    bool ENDDIALOG(int code = 2);

    int IRC = 2;
    std::string _XCGROUP;

private:
    DIGRLIST list_;
};

// Opens the structure tables of the mode exclusively in index order 1
// (material catalogue from the profile folder, import database from the
// master-data directory), builds the first structure list and the picker's
// entries and runs the editor. The editor's end code; 2 when a table could
// not be opened.
int RUNOXMATGREDITOR(QWidget* owner, bool useDI);

}  // namespace tamo::tender::legacy
