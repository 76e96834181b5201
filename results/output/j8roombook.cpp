#include "results/output/j8roombook.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "results/oxkltables.h"

namespace tamo::results {

namespace {

using objects::OXI;

constexpr int kMainBoard = 1;

std::string j8Text(const app::OXDBSERVER& db, const char* field) { return db.getString(field); }

std::string resolved(const std::string& file) { return fs::resolvePath(fs::normalizeSeparators(file)).string(); }

void dropFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// A copy of a file beside the file it is to replace, on the disk; empty
// (and nothing left) when it cannot be made.
std::string restoreCopy(const std::string& from, const std::string& target) {
    std::string temp = target + ".restore.tmp";
    dropFile(temp);
    std::error_code ec;
    bool ok = std::filesystem::is_regular_file(from, ec) &&
              std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec) && !ec;
    if (ok) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    }
    if (!ok) {
        dropFile(temp);
        return {};
    }
    return temp;
}

void syncFolder(const std::string& file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A whole copy of a file under another name, file to file (a table is never
// held in memory), put in place only once it is complete.
bool copyOver(const std::string& from, const std::string& to) {
    const std::string temp = restoreCopy(from, to);
    if (temp.empty()) return false;
    if (::rename(temp.c_str(), to.c_str()) != 0) {
        dropFile(temp);
        return false;
    }
    syncFolder(to);
    return true;
}

}  // namespace

std::string J8CHECKMULTIPLEOBOZ(const classification::OYOBS* tree, const std::string& oz) {
    if (oz.empty()) return oz;
    std::string result = common::trimSpaces(oz);
    const classification::OYOBPTR item = tree ? tree->SEEKOB(result) : nullptr;
    if (!item || !tree->_XOOSYSTEM || !tree->_XOOSYSTEM->_XOOZMASK) return result;
    const auto& mask = *tree->_XOOSYSTEM->_XOOZMASK;
    // Every earlier sibling is looked at: gaps and differing siblings do not
    // end the walk, the lowest equal one wins.
    for (std::string current = mask.INCREASETITEL(result, -1); !current.empty();
         current = mask.INCREASETITEL(current, -1)) {
        const classification::OYOBPTR sibling = tree->SEEKOB(current);
        if (sibling && sibling->_XCDESCR == item->_XCDESCR && sibling->_XCSHORTCUT == item->_XCSHORTCUT)
            result = current;
    }
    return result;
}

J8ROOMBOOK::J8ROOMBOOK(app::WindowHandle owner) : owner_(owner) {}

J8ROOMBOOK::~J8ROOMBOOK() { CLOSE(); }

std::string J8ROOMBOOK::tableFile() { return app::projectFile("OXRZ.DBF"); }
std::string J8ROOMBOOK::memoFile() { return app::projectFile("OXRZ.DBT"); }
std::string J8ROOMBOOK::indexFile(int order) { return app::projectFile("OXRZ.IX" + std::to_string(order)); }

void J8ROOMBOOK::cannotCreate(const std::string& file) const {
    app::MBOX(owner_, app::_T("Datei kann nicht erstellt werden:", "MBOX") + "\r\n" + file, app::_T("Fehler", "MBOX"),
              gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
}

void J8ROOMBOOK::cannotDelete(const std::string& file) const {
    app::MBOX(owner_, app::_T("Datei kann nicht gelöscht werden:", "MBOX") + "\r\n" + file, app::_T("Fehler", "MBOX"),
              gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
}

bool J8ROOMBOOK::SAVE() {
    // A copy that is not taken would let the restore put an older one over
    // the room book: the run ends before anything is staged.
    for (const std::string& file : {tableFile(), memoFile()}) {
        (void)common::DELETE_IF_EXIST(savedName(file));
        if (!copyOver(resolved(file), resolved(savedName(file)))) {
            cannotCreate(savedName(file));
            return false;
        }
    }
    // Every index keyed on what the preparation changes goes: each opener builds its own anew.
    for (int order : {1, 2, 3}) (void)common::DELETE_IF_EXIST(indexFile(order));
    return true;
}

bool J8ROOMBOOK::OPEN() {
    CLOSE();
    return app::OPENDBSHARED(tableFile(), {{indexFile(1), kOxrzKey1}, {indexFile(2), kOxrzKey2}}, false, db_);
}

void J8ROOMBOOK::CLOSE() {
    if (db_) app::CLOSEDB(db_.get());
    db_.reset();
}

bool J8ROOMBOOK::takesPart(objects::OXIOBJECT& object, bool filtering, bool allObjects, bool forRead) {
    (void)object.READFROMOBJECTDATA(db_->getMemo("DATA"));
    const bool noSymbol = num::val(object.GETPROPVALUE(OXI::KPROPSYMOZ)) == 0;
    if (filtering) {
        if (forRead) return !noSymbol;
        return !noSymbol && object.GETUVTYPE() != kMainBoard;
    }
    return allObjects || !noSymbol;
}

bool J8ROOMBOOK::PREPARE(const classification::OYOBS* tree, bool filtering, bool allObjects) {
    if (!db_) return false;
    (void)db_->setOrder(0);
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        if (db_->deleted() || !db_->getLogical("ACTIVE")) continue;
        std::optional<objects::OXIOBJECT> full;
        std::optional<objects::OXIOBJECTRAW> raw;
        objects::OXIOBJECT& object = filtering ? static_cast<objects::OXIOBJECT&>(full.emplace())
                                               : static_cast<objects::OXIOBJECT&>(raw.emplace());
        if (!takesPart(object, filtering, allObjects, false)) {
            if (filtering && !db_->PUTDATA({{std::string("ACTIVE"), Value(false)}}, false))
                return app::NOTSAVED(owner_, tableFile());
            continue;
        }
        std::string descr, shortcut;
        if (tree)
            if (auto room = tree->SEEKOB(common::trimSpaces(j8Text(*db_, "OB_R")))) {
                descr = room->_XCDESCR;
                shortcut = room->_XCSHORTCUT;
            }
        const std::string zone1 = J8CHECKMULTIPLEOBOZ(tree, j8Text(*db_, "OB_Z1"));
        const std::string zone2 = J8CHECKMULTIPLEOBOZ(tree, j8Text(*db_, "OB_Z2"));
        if (!db_->PUTDATA({{std::string("ACTIVE"), Value(true)},
                           {std::string("OBOZ"), Value(zone1)},
                           {std::string("CMLINE"), Value(zone2)},
                           {std::string("SYMOZ"), Value(object.GETPROPVALUE(OXI::KPROPADRTEXT3))},
                           {std::string("OBDESCR1"), Value(descr)},
                           {std::string("OBDESCR2"), Value(shortcut)}},
                          false))
            return app::NOTSAVED(owner_, tableFile());
    }
    return true;
}

bool J8ROOMBOOK::READ(bool filtering, bool allObjects, const Visitor& visit) {
    if (!db_) return false;
    (void)db_->setOrder(2);
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        if (db_->deleted() || !db_->getLogical("ACTIVE")) continue;
        objects::OXIOBJECT object;
        if (!takesPart(object, filtering, allObjects, true)) continue;
        if (!visit(object)) return false;
    }
    return true;
}

bool J8ROOMBOOK::RESTORE() {
    CLOSE();
    const std::string table = resolved(tableFile()), memo = resolved(memoFile());
    // Both copies are put beside their files before anything is replaced,
    // file to file (the table is not held in memory); the staged table stays
    // under a second name to undo the first replacement when the second fails.
    const std::string tableCopy = restoreCopy(resolved(savedName(tableFile())), table);
    if (tableCopy.empty()) {
        cannotCreate(table);
        return false;
    }
    const std::string memoCopy = restoreCopy(resolved(savedName(memoFile())), memo);
    if (memoCopy.empty()) {
        dropFile(tableCopy);
        cannotCreate(memo);
        return false;
    }
    const std::string staged = table + ".staged.tmp";
    dropFile(staged);
    std::error_code ec;
    // A second name for the staged table, or where the folder takes none, a copy.
    const bool kept = ::link(table.c_str(), staged.c_str()) == 0 ||
                      (std::filesystem::copy_file(table, staged, ec) && !ec);
    if (::rename(tableCopy.c_str(), table.c_str()) != 0) {
        for (const std::string& f : {tableCopy, memoCopy, staged}) dropFile(f);
        cannotCreate(table);
        return false;
    }
    if (::rename(memoCopy.c_str(), memo.c_str()) != 0) {
        if (kept) (void)::rename(staged.c_str(), table.c_str());
        dropFile(memoCopy);
        dropFile(staged);
        cannotCreate(memo);
        return false;
    }
    dropFile(staged);
    syncFolder(table);
    bool removed = true;
    for (int order : {1, 2, 3}) {
        const std::string index = indexFile(order);
        if (common::FINDFILE(index) && !common::DELETE_IF_EXIST(index)) {
            cannotDelete(index);
            removed = false;
        }
    }
    return removed;
}

}  // namespace tamo::results
