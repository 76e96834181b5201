#pragma once
// The room book as the J8 lists stage it: copies of "OXRZ.DBF" and its memo
// taken before the run, six columns rewritten for the J8 grouping (zone-1
// and zone-2 items merged when they stand for one zone, address-3 text, room
// item texts), read back in the order zone 1, zone 2, address text, subtype,
// and the copies put back at the end.
#include <functional>
#include <string>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"

namespace tamo::classification {
class OYOBS;
}
namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::results {

// The OZ under which the item of `oz` is grouped: the lowest-numbered
// earlier sibling with the same description and shortcut, else the OZ
// itself (trimmed). An empty OZ comes back unchanged.
std::string J8CHECKMULTIPLEOBOZ(const classification::OYOBS* tree, const std::string& oz);

class J8ROOMBOOK {
public:
    // Messages go to `owner`; the files lie in the current project directory.
    explicit J8ROOMBOOK(app::WindowHandle owner);
    ~J8ROOMBOOK();
    J8ROOMBOOK(const J8ROOMBOOK&) = delete;
    J8ROOMBOOK& operator=(const J8ROOMBOOK&) = delete;

    // Takes the ".SAV" copies of table and memo and removes the two index
    // files. FALSE (after the message naming the copy) when a copy could not
    // be made: the room book has not been touched then.
    [[nodiscard]] bool SAVE();
    // Opens the room book shared with the two J8 indexes (rebuilt, as they
    // were removed); FALSE when it cannot be opened.
    [[nodiscard]] bool OPEN();
    app::OXDBSERVER& db() { return *db_; }
    void CLOSE();

    // Rewrites ACTIVE, OBOZ, CMLINE, SYMOZ, OBDESCR1 and OBDESCR2 of every
    // active record in natural order. Filtering (the workbooks): objects
    // with symbol number 0 and main boards are dropped (ACTIVE false).
    // Keeping (the tables): nothing is dropped; records with symbol number 0
    // are left as they are unless all objects are asked for. FALSE (after
    // the message naming the room book) when a record could not be written.
    [[nodiscard]] bool PREPARE(const classification::OYOBS* tree, bool filtering, bool allObjects);
    // Visits the records that take part in index order 2, the room book
    // positioned on each, with the record's object. FALSE when the visitor
    // answers FALSE (the walk stops there).
    using Visitor = std::function<bool(objects::OXIOBJECT& object)>;
    [[nodiscard]] bool READ(bool filtering, bool allObjects, const Visitor& visit);

    // Puts the copies back: each copy replaces its file only as a whole, so a
    // failed copy leaves table and memo as they were (the message names the
    // file); the copies stay. Then removes the two index files, so that the
    // next opener rebuilds them; one that cannot be deleted is reported.
    // FALSE when anything failed.
    [[nodiscard]] bool RESTORE();

    // The project files involved (for the writers and tests).
    static std::string tableFile();
    static std::string memoFile();
    static std::string savedName(const std::string& file) { return file + ".SAV"; }
    static std::string indexFile(int order);

private:
    bool takesPart(objects::OXIOBJECT& object, bool filtering, bool allObjects, bool forRead);
    void cannotCreate(const std::string& file) const;
    void cannotDelete(const std::string& file) const;

    app::WindowHandle owner_;
    app::OXDBSERVERPTR db_;
};

}  // namespace tamo::results
