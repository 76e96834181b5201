/*
 * Keeps a history of attribute values in two shared tables, one in the master directory and one in
 * the project directory, plus a separate set of defaults that lives in memory. Storing, looking up
 * and listing pick their table from the attribute's definition, seek the first record of the code
 * through the index and walk on while the code stays the same. Storing takes the LASTVAL mark off
 * the code's records before setting it on one, and a lookup stops at the first marked record.
 * Deleting uses whichever table was selected last, so it depends on an earlier call.
 */
#include "boards/oxattvals.h"

#include <algorithm>

#include "app/tables/oopendbf.h"
#include "boards/oxattribs.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::boards {

namespace {

constexpr const char* kHistoryTable = "OXATTV.DBF";
constexpr const char* kHistoryIndex = "OXATTV.NTX";

}  // namespace

const dbf::Structure& OXATTVALS::layout() {
    static const dbf::Structure s = {{"ATTCODE", 'N', 4, 0}, {"ATTVAL", 'C', 40, 0}, {"LASTVAL", 'L', 1, 0}};
    return s;
}

OXATTVALS::OXATTVALS() = default;

OXATTVALS::OXATTVALS(const std::string& masterDir, const std::string& projectDir)
    : masterDir_(masterDir), projectDir_(projectDir) {
    // Has to come before the opening below, which expects the files to exist.
    CHECKDBS();
    auto open = [](const std::string& dir, std::unique_ptr<app::OXDBSERVER>& out) {
        // An empty directory counts as a table that cannot be opened, so it ends in _XSIRC -1 as
        // well.
        if (dir.empty()) return false;
        app::OXDBSERVERPTR db;
        if (!app::OPENDBSHARED(fs::join(dir, kHistoryTable).string(),
                               {{fs::join(dir, kHistoryIndex).string(), "ATTCODE"}}, false, db))
            return false;
        out = std::move(db);
        return true;
    };
    if (!open(masterDir_, master_)) {
        _XSIRC = -1;
        return;
    }
    // When the project table fails, DESTROY also closes the master table opened just before. The
    // object thus holds both tables or none, and without tables chooseFor turns each request away.
    if (!open(projectDir_, project_)) {
        _XSIRC = -1;
        DESTROY();
    }
}

OXATTVALS::~OXATTVALS() { DESTROY(); }

bool OXATTVALS::CHECKDBS() {
    for (const std::string* dir : {&masterDir_, &projectDir_}) {
        if (dir->empty()) continue;
        const std::string file = fs::join(*dir, kHistoryTable).string();
        if (fs::fileExists(file)) continue;
        // OEM marked, whatever the program's setting for new tables.
        dbf::Table t;
        // Created exclusively and closed at once, because the constructor opens the same file
        // shared right afterwards.
        if (t.create(file, layout(), dbf::Share::Exclusive, cp::CodePage::CP850)) t.close();
    }
    return true;
}

OXATTVALS& OXATTVALS::SETWORKINGDB(int inputMethod) {
    // working_ only points into master_ or project_ and owns nothing. It keeps its value until the
    // next selection or DESTROY.
    working_ = inputMethod == 1 ? master_.get() : inputMethod == 2 ? project_.get() : nullptr;
    return *this;
}

bool OXATTVALS::chooseFor(const OXATTRIB& attribute) {
    // An attribute without a definition counts as input method 0 and so gets no table.
    SETWORKINGDB(attribute._XOATTDEF ? attribute._XOATTDEF->_XSIINPMETHOD : 0);
    return working_ != nullptr;
}

// Keeps one record per distinct text where it can. With "1" (marked) and "2" stored for a code,
// storing "2" clears the mark on "1", finds the record of "2" and marks that one; storing "3"
// appends a record instead.
bool OXATTVALS::STOREATTRIB(const OXATTRIB& attribute) {
    if (attribute._XCVALUE.empty()) return false;
    if (!chooseFor(attribute)) return false;
    app::OXDBSERVER& db = *working_;
    const int code = attribute._XSIATTCODE;
    const std::string value = common::trimSpaces(attribute._XCVALUE);
    // A record another workstation holds is skipped without a message: the
    // history is a convenience, and that one value is then not remembered.
    std::uint32_t match = 0;
    bool cleared = true;
    // The result of the seek needs no test, as the loop condition compares the code itself.
    db.seek(static_cast<double>(code));
    for (; !db.eof() && static_cast<int>(db.getNumber("ATTCODE")) == code; db.skip(1)) {
        // Only marked records are locked and written. LASTVAL is not part of the index key, so
        // changing it does not move the record while the loop walks the index.
        if (db.getLogical("LASTVAL") && db.LOCKREC({}, true)) {
            cleared = db.putLogical("LASTVAL", false) && db.commit() && cleared;
            db.unlock();
        }
        if (common::trimSpaces(db.getString("ATTVAL")) == value) match = db.recNo();
    }
    if (match != 0) {
        // The walk has gone past the matching record, so the table is positioned on it again
        // before the lock.
        if (!db.goTo(match) || !db.LOCKREC({}, true)) return false;
    } else if (!db.appendBlank()) {
        return false;
    }
    // The field keeps the first 40 characters of a longer value.
    const bool ok = db.putNumber("ATTCODE", code) && db.putString("ATTVAL", attribute._XCVALUE) &&
                    db.putLogical("LASTVAL", true) && db.commit();
    db.unlock();
    // Also false when an old mark was locked but could not be cleared, even if the new value was
    // written.
    return ok && cleared;
}

OXATTVALS& OXATTVALS::STOREATTRIBS(const OXATTRIBS& list) {
    // Results of the single stores are ignored: one value that cannot be stored does not keep the
    // following ones from being tried.
    for (const auto& a : list.list())
        if (a->_XOATTDEF && a->_XOATTDEF->_XLINPDEF) STOREATTRIB(*a);
    return *this;
}

std::string OXATTVALS::GETDEFAULT(const OXATTRIB& attribute) {
    if (!chooseFor(attribute)) return {};
    app::OXDBSERVER& db = *working_;
    const int code = attribute._XSIATTCODE;
    db.seek(static_cast<double>(code));
    // Without a marked record the answer is empty even if the code has values, for example after
    // the marked one was deleted through DELETEVAL.
    for (; !db.eof() && static_cast<int>(db.getNumber("ATTCODE")) == code; db.skip(1))
        if (db.getLogical("LASTVAL")) return common::rtrimSpaces(db.getString("ATTVAL"));
    return {};
}

OXATTVALS& OXATTVALS::STOREDEFAULTS2ATTS(OXATTRIBS& list) {
    // With _XLAUTOOVWR a filled value is replaced too, even by the empty text that GETDEFAULT
    // returns when nothing is marked.
    for (const auto& a : list.list())
        if (a->_XCVALUE.empty() || (a->_XOATTDEF && a->_XOATTDEF->_XLAUTOOVWR)) a->_XCVALUE = GETDEFAULT(*a);
    return *this;
}

bool OXATTVALS::VALS2LISTBOX(gui::ListBox& list, const OXATTRIB& attribute) {
    list.clear();
    if (!chooseFor(attribute)) return false;
    app::OXDBSERVER& db = *working_;
    const int code = attribute._XSIATTCODE;
    if (!db.seek(static_cast<double>(code))) return false;
    std::vector<std::pair<std::string, std::uint32_t>> values;
    for (; !db.eof() && static_cast<int>(db.getNumber("ATTCODE")) == code; db.skip(1))
        values.emplace_back(common::rtrimSpaces(db.getString("ATTVAL")), db.recNo());
    if (values.empty()) return false;
    // Byte order of the texts: 1, 10, 2.
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int selected = 0;
    const std::string current = common::rtrimSpaces(attribute._XCVALUE);
    // Both texts are right-trimmed, so the padding of the field does not prevent a match. Item
    // numbers start at 1, which leaves 0 free for "not found".
    for (const auto& [text, recno] : values) {
        const int no = list.addItem(text, std::to_string(recno));
        if (text == current) selected = no;
    }
    list.setCurrentItemNo(selected > 0 ? selected : 1);
    return true;
}

bool OXATTVALS::DELETEVAL(std::uint32_t recno) {
    // The record number means something only in the table it was read from. VALS2LISTBOX selects
    // that table, so no call for an attribute with another input method may come between filling
    // the list and deleting.
    if (!working_ || !working_->goTo(recno)) return false;
    const bool ok = working_->DELETEWITHLOCK() && working_->commit();
    working_->unlock();
    return ok;
}

void OXATTVALS::DESTROY() {
    // Dropped first, since it points into one of the tables freed below. Empty pointers are
    // skipped, so the destructor can run this again after a failed constructor.
    working_ = nullptr;
    for (auto* t : {&master_, &project_}) {
        if (*t) app::CLOSEDB(t->get());
        t->reset();
    }
}

// ---- edit defaults ------------------------------------------------------------------------------

OXATTEDITDEFAULTS::OXATTEDITDEFAULTS() {
    SETDEFAULT(1000, "1");
    SETDEFAULT(1080, "1");
}

int OXATTEDITDEFAULTS::SEEKDEFAULT(int code) const {
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i]._XSIATTCODE == code) return static_cast<int>(i) + 1;
    return 0;
}

std::string OXATTEDITDEFAULTS::GETDEFAULT(int code) const {
    const int at = SEEKDEFAULT(code);
    return at ? list_[static_cast<std::size_t>(at - 1)]._XCVALUE : std::string();
}

void OXATTEDITDEFAULTS::SETDEFAULT(int code, const std::string& value) {
    // Replacing in place keeps a single entry per code, which SEEKDEFAULT relies on, as it returns
    // the first hit.
    if (const int at = SEEKDEFAULT(code)) {
        list_[static_cast<std::size_t>(at - 1)]._XCVALUE = value;
        return;
    }
    list_.push_back({static_cast<std::int16_t>(code), value});
}

void OXATTEDITDEFAULTS::STOREDEFAULTS2ATTS(OXATTRIBS& list) const {
    for (const auto& a : list.list())
        if (a->_XCVALUE.empty() || (a->_XOATTDEF && a->_XOATTDEF->_XLAUTOOVWR))
            a->_XCVALUE = GETDEFAULT(a->_XSIATTCODE);
}

// Empty values are taken over too, unlike in STOREATTRIB, and can therefore clear a default. If a
// code occurs twice in the list, the later attribute wins.
void OXATTEDITDEFAULTS::SETDEFAULTSFROMATTS(const OXATTRIBS& list) {
    for (const auto& a : list.list())
        if (a->_XOATTDEF && a->_XOATTDEF->_XLINPDEF) SETDEFAULT(a->_XSIATTCODE, a->_XCVALUE);
}

}  // namespace tamo::boards
