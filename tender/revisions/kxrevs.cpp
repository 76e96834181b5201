/*
 * Keeps a project's revisions in step in three places: the records of a dBASE table, the entries
 * in AREVS and a set of numbered files per revision. The constructor loads the entries; the
 * editing methods go from an entry's position to its number, find the record by that number, lock
 * it, test it again and write. All of them share one open table, so a seek or a scan moves the
 * current record for whatever runs next, and LOCKREV relies on the record a seek has left. Merge
 * rules are stored as marked text that buildRule writes and the two RULE readers take apart again.
 * List and tree views are filled from AREVS alone and find a revision again by its number, not by
 * its row.
 */
#include "tender/revisions/kxrevs.h"

#include <algorithm>
#include <any>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "classification/oyob.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "data/stationid.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/editor/lvseek.h"
#include "tender/model/kxlock.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/revisions/kxmangroups.h"

namespace tamo::tender::revisions {

namespace kxrevs_impl {

// Stands in for a description in the lock messages while ADDREV works, since a new record has none
// yet.
constexpr const char* kNewRecordText = "Neuer Datensatz";
// Serves both as the prefix CHECKTAMOCADREV searches for and as the description it gives a new
// revision. With a changed text, revisions already made would no longer be found and a further one
// would be added.
constexpr const char* kCadRevision = "MVLT LV aus CAD";

// The fields of the table in the order of an entry.
constexpr const char* kFields[kRevEntrySize] = {"GTYPE",  "DESCR",  "REVID",    "CRBY", "CRDATE", "CRTIME",  "LABY",
                                                "LADATE", "LATIME", "LOCKEDBY", "IND",  "RULE",   "AUFM_NR", "UST",
                                                "CU",     "AL",     "PB",       "RNR",  "DRDAT",  "STDMT",   "MMT"};

// The tables of a revision's file set, each with the memo file a copy takes
// along and every file a deletion removes, in that order.
struct SetTable {
    const char* table;
    std::vector<const char*> copied;
    std::vector<const char*> deleted;
};
// KXBIETER.DBF has no creator in CREATEREVFILES, so a revision's set can be without it; copying
// and deleting both pass over files that are not there.
const std::vector<SetTable>& fileSet() {
    static const std::vector<SetTable> set = {
        {"KXLVTITEL.DBF", {"KXLVTITEL.DBF"}, {"KXLVTITEL.DBF"}},
        {"KXLVPOS.DBF", {"KXLVPOS.DBF", "KXLVPOS.DBT"}, {"KXLVPOS.DBF", "KXLVPOS.DBT", "KXLVPOS.NTX"}},
        {"KXNACHL.DBF", {"KXNACHL.DBF"}, {"KXNACHL.DBF", "KXNACHL.NTX"}},
        {"KXMA.DBF", {"KXMA.DBF", "KXMA.DBT"}, {"KXMA.DBF", "KXMA.DBT"}},
        {"KXOB1OB3.DBF", {"KXOB1OB3.DBF"}, {"KXOB1OB3.DBF", "KXOB1OB3.NTX"}},
        {"KXOBS.DBF",
         {"KXOBS.DBF", "KXOBS.DBT"},
         {"KXOBS.DBF", "KXOBS.DBT", "KXMAOZ.NTX", "KXMAPOZ.NTX", "KXMAOB.NTX", "KXMABL.NTX", "KXMAPBL.NTX",
          "KXMAOB1.NTX"}},
        {"OXRLDWG.DBF", {"OXRLDWG.DBF"}, {"OXRLDWG.DBF", "OXRLDWG.IX1", "OXRLDWG.IX2"}},
        {"OXRLDATA.DBF", {"OXRLDATA.DBF", "OXRLDATA.DBT"}, {"OXRLDATA.DBF", "OXRLDATA.DBT", "OXRLDATA.IX1"}},
        {"KXBIETER.DBF", {"KXBIETER.DBF", "KXBIETER.DBT"}, {"KXBIETER.DBF", "KXBIETER.DBT", "KXBIETERIX1.NTX"}},
    };
    return set;
}

std::string revisionFile(const std::string& dir, int revision, const char* name) {
    return fs::join(dir, KXDBNAME(revision, name)).string();
}

// An empty date becomes an empty text, which is what putDate then gets in place of a date.
std::string dateText(const Date& d) { return d.isEmpty() ? std::string() : d.dtos(); }

// `element` counts from 1 like the kRev constants, hence the minus 1 at the index. An entry that
// is too short, or holds another type there, reads as empty, so an empty entry needs no test of
// its own by the caller.
std::string textOf(const KXREVENTRY& e, int element) {
    if (static_cast<int>(e.size()) < element || !e[element - 1].isText()) return {};
    return e[element - 1].text();
}
// Same rule as textOf, with 0 for an element that is missing or no number.
double numberOf(const KXREVENTRY& e, int element) {
    if (static_cast<int>(e.size()) < element || !e[element - 1].isNumber()) return 0;
    return e[element - 1].number();
}
// Same rule as textOf, with an empty date for an element that is missing or no date.
Date dateOf(const KXREVENTRY& e, int element) {
    if (static_cast<int>(e.size()) < element || !e[element - 1].isDate()) return {};
    return e[element - 1].date();
}

std::string numberText(double v) { return fmt::format("{:.0f}", v); }

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// never scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The time text written beside a date ("hh:mm:ss").
std::string revisionTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    localtime_r(&now, &tmNow);
    // Eight characters and the terminator fit easily; the hour is local time, as localtime_r gives
    // it.
    char hms[16];
    std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", tmNow.tm_hour, tmNow.tm_min, tmNow.tm_sec);
    return hms;
}

}  // namespace kxrevs_impl

// ---------------------------------------------------------------- loading

KXREVS::KXREVS(QWidget* owner, const std::string& tableFile, const std::string& projectDir)
    : owner_(owner), projectDir_(projectDir) {
    while (projectDir_.size() > 1 && (projectDir_.back() == '/' || projectDir_.back() == '\\')) projectDir_.pop_back();
    app::OXDBSERVERPTR db;
    // A failed open leaves db_ null and AREVS empty, with _XSIRC at -1 for the caller to see. The
    // methods that use the table test db_ and give up, so the object can still be used without a
    // table.
    if (!app::OOPEN_DBF(tableFile, "", true, db)) {
        _XSIRC = -1;
        return;
    }
    db_ = std::move(db);
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        // Number 0 means "no revision": real numbers start at 1, and a record left blank by an
        // append that failed must not show up in the lists.
        if (db_->getNumber("REVID") == 0) continue;
        // buildEntry has no parameter for the record; it reads the one this loop stands on.
        AREVS.push_back(buildEntry());
    }
}

KXREVS::~KXREVS() { DESTROY(); }

// May be called before the destructor, which calls it again: the second call finds db_ null and
// does nothing. Afterwards the loaded entries remain, but changes to the table are refused.
void KXREVS::DESTROY() {
    if (db_) app::CLOSEDB(db_.get());
    db_.reset();
}

// The current record as an entry. Unset working hours and fitters read as 8
// and 5; the record gets them only when its lock is had at once, so loading
// never waits for another workstation.
KXREVENTRY KXREVS::buildEntry() {
    // A field the table lacks does not count as unset, so an older table is not locked on its
    // account.
    const bool stdmtUnset = db_->fieldPos("STDMT") > 0 && db_->getNumber("STDMT") == 0;
    const bool mmtUnset = db_->fieldPos("MMT") > 0 && db_->getNumber("MMT") == 0;
    // rlock comes last in the test, so a record that has both values is never locked.
    if ((stdmtUnset || mmtUnset) && db_->rlock()) {
        // A defaults write that fails leaves the record as it was; the entry shows them anyway.
        bool ok = true;
        // Tested once more under the lock, so that only a value still at 0 is replaced by its
        // default.
        if (db_->getNumber("STDMT") == 0) ok = db_->putNumber("STDMT", 8) && ok;
        // The write stands before `ok`, so the fitters are still tried when writing the hours has
        // failed; with the operands swapped they would be skipped.
        if (db_->getNumber("MMT") == 0) ok = db_->putNumber("MMT", 5) && ok;
        (void)(ok && db_->commit());
        db_->unlock();
    }
    KXREVENTRY e;
    e.reserve(kRevEntrySize);
    // Every entry gets exactly kRevEntrySize elements in the order of kFields, also when a field
    // is missing. The kRev constants depend on that: element n sits at index n - 1.
    for (int i = 0; i < kRevEntrySize; ++i) {
        const char* f = kxrevs_impl::kFields[i];
        const int pos = db_->fieldPos(f);
        const int element = i + 1;
        // The substitute must have the type textOf, numberOf and dateOf expect at that element.
        // The dates are tested first because DRDAT lies behind AUFM_NR and would otherwise get a
        // number; RNR is the one text in that range and is left out for the same reason.
        if (pos <= 0) {
            // A field an older table lacks reads as empty.
            if (element == kRevCrdate || element == kRevLadate || element == kRevDrdat)
                e.emplace_back(Date());
            else if (element == kRevGtype || element == kRevId || (element >= kRevAufmNr && element != kRevRnr))
                e.emplace_back(0.0);
            else
                e.emplace_back(std::string());
            continue;
        }
        Value v = db_->FIELDGET(std::string(f));
        // A description loses only its trailing blanks, so an indentation typed in front stays.
        // The names, times, index and invoice number are trimmed on both sides, and all other
        // fields keep their value as read.
        if (element == kRevDescr)
            v = Value(common::rtrimSpaces(v.textOr()));
        else if (element == kRevCrby || element == kRevCrtime || element == kRevLaby || element == kRevLatime ||
                 element == kRevLockedBy || element == kRevInd || element == kRevRnr)
            v = Value(common::trimSpaces(v.textOr()));
        e.push_back(std::move(v));
    }
    // Set in the entry whether or not the record could be written, and also when the table lacks
    // the fields, so later calculations never meet 0 hours or 0 fitters from a loaded entry.
    if (kxrevs_impl::numberOf(e, kRevStdmt) == 0) e[kRevStdmt - 1] = Value(8.0);
    if (kxrevs_impl::numberOf(e, kRevMmt) == 0) e[kRevMmt - 1] = Value(5.0);
    return e;
}

// ---------------------------------------------------------------- seeking

KXREVENTRY KXREVS::SEEKREV(int number) const { return GETREV(GETREVINDEX(number)); }

// On success the found record stays current, and the calls that follow (LOCKREC, deleted, the put
// methods, LOCKREV) work on it. On failure the table stands at its end. The scan runs from the top
// through the table and uses no index.
bool KXREVS::SEEKREVINDB(int number) {
    if (!db_) return false;
    for (db_->goTop(); !db_->eof(); db_->skip(1))
        if (static_cast<int>(db_->getNumber("REVID")) == number) return true;
    return false;
}

// Moves the table to its end, so a record found earlier has to be sought again. A table without
// numbers gives 0, which makes the first revision number 1.
int KXREVS::highestNumberInTable() {
    int highest = 0;
    for (db_->goTop(); !db_->eof(); db_->skip(1))
        highest = std::max(highest, static_cast<int>(db_->getNumber("REVID")));
    return highest;
}

// Numbers come from the table as it is now, not from the entries loaded: a
// revision another workstation added since then keeps its number.
int KXREVS::GETNEXTREV() {
    // The result is only a preview and reserves nothing: ADDREV works out the number again under
    // the file lock and may arrive at a higher one.
    if (!db_) return 1;
    return highestNumberInTable() + 1;
}

// ---------------------------------------------------------------- changes

bool KXREVS::takeFileLock(const std::string& recordText) {
    // A table open for reading takes no lock: said once, never retried.
    if (!db_->writable()) return false;
    // Repeats until the lock is had or the user stops asking for it; each refusal shows the
    // question again, so there is no waiting without an answer.
    for (;;) {
        if (db_->flock()) return true;
        const std::string text = "Datenbank: " + db_->path() + ":\r\nDatensatz '" + recordText +
                                 "' z.Z. gesperrt.\r\nWiederholen ?";
        if (app::MBOX(app::OYPARENTWINDOW(), text, app::_T("Anfrage", "MBOX"),
                      gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL, true) != gui::IDYES)
            return false;
    }
}

// A number too large for its field is refused with a message, never cut.
bool KXREVS::valuesFit(const std::vector<std::pair<const char*, double>>& numbers) {
    for (const auto& [field, value] : numbers) {
        const int pos = db_->fieldPos(field);
        // A field that an older table lacks cannot overflow, so its number is passed over.
        if (pos <= 0) continue;
        const dbf::FieldDef& def = db_->field(pos);
        // strNumber fills the width with asterisks when the number does not fit, so one asterisk
        // is the sign of an overflow. In a field of length 3 without decimals, 999 gives "999" and
        // passes, while 1000 gives "***" and is refused.
        if (dbf::strNumber(value, def.length, def.decimals).find('*') == std::string::npos) continue;
        // Formatted again with a width of 20, so the message shows the number itself and not the
        // asterisks.
        app::MBOX(owner_ ? app::handleOf(owner_) : app::OYPARENTWINDOW(),
                  app::_T("Wert zu groß für das Feld", "MBOX") + " " + field + ": " +
                      common::trimSpaces(dbf::strNumber(value, 20, def.decimals)),
                  app::_T("Fehler", "MBOX"), gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        return false;
    }
    return true;
}

// A text longer than its field is refused the same way: cutting it would lose what was typed.
bool KXREVS::textsFit(const std::vector<std::pair<const char*, std::string>>& texts) {
    for (const auto& [field, value] : texts) {
        const int pos = db_->fieldPos(field);
        // Length is counted in characters and not in bytes: "Aufmaß" takes 7 bytes in UTF-8 but
        // counts as 6, so it fits a field of length 6.
        if (pos <= 0 || cp::utf8Length(value) <= static_cast<std::size_t>(db_->field(pos).length)) continue;
        app::MBOX(owner_ ? app::handleOf(owner_) : app::OYPARENTWINDOW(),
                  app::_T("Der Eintrag ist zu lang für das Feld") + " " + field + ": " + value,
                  app::_T("Fehler", "MBOX"), gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        return false;
    }
    return true;
}

// The number is taken and the record appended under the table's file lock,
// so two workstations adding at the same time never get one number.
int KXREVS::ADDREV(int groupType, const std::string& description, int takeOffNumber, const std::string& index,
                   double vatRate, bool noFiles, const std::string& invoiceNumber) {
    // Returns the new number, or 0 when nothing was added; 0 can never be a real number, so the
    // caller needs no second result.
    if (!db_) return 0;
    // Done before the file lock is taken, so other workstations are not kept waiting while a
    // message about the input is open.
    if (!valuesFit({{"GTYPE", groupType}, {"AUFM_NR", takeOffNumber}, {"UST", vatRate}}) ||
        !textsFit({{"DESCR", description}, {"IND", index}, {"RNR", invoiceNumber}}))
        return 0;
    if (!takeFileLock(kxrevs_impl::kNewRecordText)) return 0;
    // Worked out only now that the lock is held. Gaps are not filled: with 1, 2 and 7 in the table
    // the next number is 8.
    const int number = highestNumberInTable() + 1;
    if (number > kMaxRevisionNumber) {
        // The lock goes before the message comes up, or it would be held until the user has closed
        // the box.
        db_->unlock();
        app::MBOX(owner_ ? app::handleOf(owner_) : app::OYPARENTWINDOW(),
                  "Maximale Nummer für Bearbeitungsstände (9999) erreicht.", "Fehler",
                  gui::MB_ICONSTOP | gui::MB_TASKMODAL);
        return 0;
    }
    // The revision's tables first, while the number is ours under the file
    // lock: a revision is never listed without them. What a failed step made
    // for it goes again; the write that failed stays noted for the caller's
    // box (fs::lastWriteFailure).
    std::vector<std::string> made;
    // Shared exit for every failure after the number is taken. It removes only what `made` lists,
    // so files that existed under this number beforehand are left alone.
    const auto giveUp = [&] {
        db_->unlock();
        for (const std::string& f : made) (void)common::DELETE_IF_EXIST(f);
    };
    if (!noFiles && !CREATEREVFILES(projectDir_, number, &made)) {
        giveUp();
        return 0;
    }
    if (!db_->appendBlank()) {
        giveUp();
        return 0;
    }
    // A record held elsewhere: its box has been shown.
    if (!db_->LOCKREC(kxrevs_impl::kNewRecordText)) {
        giveUp();
        return 0;
    }
    // The chain stops at the first field that fails, and commit stands last, so it runs only when
    // every field was accepted. RNR is skipped in a table that does not have the field, which
    // would otherwise fail the whole record.
    const bool written = db_->putString("DESCR", description) && db_->putNumber("GTYPE", groupType) &&
                         db_->putNumber("REVID", number) && db_->putString("CRBY", app::applicationTag()) &&
                         db_->putDate("CRDATE", Date::today().dtos()) &&
                         db_->putString("CRTIME", kxrevs_impl::revisionTimeText()) &&
                         db_->putNumber("AUFM_NR", takeOffNumber) && db_->putString("IND", index) &&
                         db_->putNumber("UST", vatRate) &&
                         (db_->fieldPos("RNR") <= 0 || db_->putString("RNR", invoiceNumber)) && db_->commit();
    if (!written) {
        // The blank record carries no number and is never listed; mark it deleted all the same.
        (void)(db_->deleteRecord() && db_->commit());
        giveUp();
        return 0;
    }
    db_->unlock();
    // The appended record is still the current one, so it is read back just as at loading. This
    // also supplies the 8 hours and 5 fitters, which are not among the fields written above.
    AREVS.push_back(buildEntry());
    return number;
}

// `position` counts from 1 in AREVS. Description, take-off number, index and rate are always
// written; of `more`, only the values that are set, and the rest of the record stays as it is. The
// entry follows only after the table has been written.
bool KXREVS::CHANGEREV(int position, const std::string& description, int takeOffNumber, const std::string& index,
                       double vatRate, const RevChanges& more) {
    if (position < 1 || position > IHOWMANY() || !db_) return false;
    KXREVENTRY& e = AREVS[static_cast<std::size_t>(position - 1)];
    const int number = revisionAt(static_cast<std::size_t>(position - 1));
    // These lists serve the checks alone and must name each number and text of free length that is
    // written further down; a value missing here would reach its field untested.
    std::vector<std::pair<const char*, double>> numbers = {{"AUFM_NR", takeOffNumber}, {"UST", vatRate}};
    if (more.copper) numbers.emplace_back("CU", *more.copper);
    if (more.aluminium) numbers.emplace_back("AL", *more.aluminium);
    if (more.lead) numbers.emplace_back("PB", *more.lead);
    if (more.hoursPerDay) numbers.emplace_back("STDMT", *more.hoursPerDay);
    if (more.fittersPerDay) numbers.emplace_back("MMT", *more.fittersPerDay);
    std::vector<std::pair<const char*, std::string>> texts = {{"DESCR", description}, {"IND", index}};
    if (more.invoiceNumber) texts.emplace_back("RNR", *more.invoiceNumber);
    if (more.lastOpenedBy) texts.emplace_back("LABY", *more.lastOpenedBy);
    if (!valuesFit(numbers) || !textsFit(texts)) return false;
    // The order matters: the seek makes the record current, and LOCKREC then locks that one.
    if (!SEEKREVINDB(number) || !db_->LOCKREC(kxrevs_impl::textOf(e, kRevDescr))) return false;
    // Under the lock the record is read anew: another workstation may have deleted it meanwhile.
    if (db_->deleted() || static_cast<int>(db_->getNumber("REVID")) != number) {
        db_->unlock();
        return false;
    }
    const Date invoiceDate = more.invoiceDate ? ctod(*more.invoiceDate) : Date();
    bool ok = db_->putString("DESCR", description) && db_->putNumber("AUFM_NR", takeOffNumber) &&
              db_->putString("IND", index) && db_->putNumber("UST", vatRate);
    // From here each step runs only if all before it succeeded, so after one failure nothing more
    // is written and the commit is left out.
    if (more.copper) ok = ok && db_->putNumber("CU", *more.copper);
    if (more.aluminium) ok = ok && db_->putNumber("AL", *more.aluminium);
    if (more.lead) ok = ok && db_->putNumber("PB", *more.lead);
    if (more.invoiceNumber) ok = ok && db_->putString("RNR", *more.invoiceNumber);
    if (more.invoiceDate) ok = ok && db_->putDate("DRDAT", kxrevs_impl::dateText(invoiceDate));
    if (more.hoursPerDay) ok = ok && db_->putNumber("STDMT", *more.hoursPerDay);
    if (more.fittersPerDay) ok = ok && db_->putNumber("MMT", *more.fittersPerDay);
    if (more.lastOpenedBy) ok = ok && db_->putString("LABY", *more.lastOpenedBy);
    if (more.lastOpenedDate) ok = ok && db_->putDate("LADATE", kxrevs_impl::dateText(*more.lastOpenedDate));
    ok = ok && db_->commit();
    db_->unlock();
    if (!ok) return false;
    // Only reached after a successful commit, so after a failed write the entry still shows its
    // former values.
    e[kRevDescr - 1] = Value(description);
    e[kRevAufmNr - 1] = Value(takeOffNumber);
    e[kRevInd - 1] = Value(index);
    e[kRevUst - 1] = Value(vatRate);
    if (more.copper) e[kRevCu - 1] = Value(*more.copper);
    if (more.aluminium) e[kRevAl - 1] = Value(*more.aluminium);
    if (more.lead) e[kRevPb - 1] = Value(*more.lead);
    if (more.invoiceNumber) e[kRevRnr - 1] = Value(*more.invoiceNumber);
    if (more.invoiceDate) e[kRevDrdat - 1] = Value(invoiceDate);
    if (more.hoursPerDay) e[kRevStdmt - 1] = Value(*more.hoursPerDay);
    if (more.fittersPerDay) e[kRevMmt - 1] = Value(*more.fittersPerDay);
    if (more.lastOpenedBy) e[kRevLaby - 1] = Value(*more.lastOpenedBy);
    if (more.lastOpenedDate) e[kRevLadate - 1] = Value(*more.lastOpenedDate);
    return true;
}

// Marks the current record as opened by this workstation. The caller must have placed the table on
// the revision first, for instance with SEEKREVINDB; a table at its end is refused. AREVS is not
// touched, so the loaded entry keeps its former mark.
bool KXREVS::LOCKREV() {
    if (!db_ || db_->eof()) return false;
    std::string station;
    if (!data::GETSTATIONID(station)) return false;
    if (!db_->LOCKREC(db_->getString("DESCR", true))) return false;
    // The mark is read again under the lock: another workstation may have
    // opened the revision since the list was loaded.
    if (!db_->getString("LOCKEDBY", true).empty()) {
        // Only the description and the mark are filled in; the other elements stay as default
        // values.
        KXREVENTRY now(kRevEntrySize);
        now[kRevDescr - 1] = Value(db_->getString("DESCR", true));
        now[kRevLockedBy - 1] = Value(db_->getString("LOCKEDBY", true));
        // Both texts have been read by now, so the record can be released before KXCHECKLOCK runs
        // and is not held during it.
        db_->unlock();
        (void)KXCHECKLOCK(owner_, now);
        return false;
    }
    // The holder's mark and the name, date and time of the last opening are written together, with
    // one commit at the end of the chain.
    const bool ok = db_->putString("LOCKEDBY", common::trimSpaces(station)) &&
                    db_->putString("LABY", app::applicationTag()) && db_->putDate("LADATE", Date::today().dtos()) &&
                    db_->putString("LATIME", kxrevs_impl::revisionTimeText()) && db_->commit();
    db_->unlock();
    return ok;
}

// The workstation mark is tested once more under the record lock: another
// workstation may have opened the revision since it was loaded, and its
// files must not go while its editor works on them.
bool KXREVS::DELETEREV(int position) {
    if (position < 1 || position > IHOWMANY() || !db_) return false;
    // A copy and not a reference, because the checks below need the entry as loaded and change a
    // second copy of it.
    const KXREVENTRY entry = AREVS[static_cast<std::size_t>(position - 1)];
    // The loaded mark is looked at first, so a revision already known to be in use is refused
    // without a seek or a lock.
    if (!KXCHECKLOCK(owner_, entry)) return false;
    const int number = revisionAt(static_cast<std::size_t>(position - 1));
    if (!SEEKREVINDB(number) || !db_->LOCKREC(kxrevs_impl::textOf(entry, kRevDescr))) return false;
    if (db_->deleted() || static_cast<int>(db_->getNumber("REVID")) != number) {
        db_->unlock();
        return false;
    }
    const std::string holder = db_->getString("LOCKEDBY", true);
    if (!holder.empty()) {
        db_->unlock();
        KXREVENTRY now = entry;
        now[kRevLockedBy - 1] = Value(holder);
        (void)KXCHECKLOCK(owner_, now);
        return false;
    }
    // The record goes before the files: if it cannot be deleted, the revision stays listed with
    // its files complete. Files that cannot be removed afterwards are reported by DELETEREVFILES,
    // but the revision still counts as deleted.
    const bool deleted = db_->deleteRecord() && db_->commit();
    db_->unlock();
    if (!deleted) return false;
    (void)DELETEREVFILES(projectDir_, number);
    // All later positions move down by one, so a position kept from before is stale: after
    // deleting 2 of 4, the former 3 is 2.
    AREVS.erase(AREVS.begin() + (position - 1));
    return true;
}

// Looks at the loaded entries of every group type, not at the table, so a number another
// workstation has used since loading still counts as free.
bool KXREVS::AUFMNRAVAILABLE(int takeOffNumber) const {
    for (const auto& e : AREVS)
        if (static_cast<int>(kxrevs_impl::numberOf(e, kRevAufmNr)) == takeOffNumber) return false;
    return true;
}

// The index decides first and is compared as text, character by character: "B" is newer than "A",
// and "9" newer than "10". With equal indexes the later date of last opening wins; if that is
// equal too, neither is newer, as a sort comparison requires.
bool KXREVS::ISNEWERREV(const KXREVENTRY& a, const KXREVENTRY& b) {
    const std::string ia = kxrevs_impl::textOf(a, kRevInd), ib = kxrevs_impl::textOf(b, kRevInd);
    if (ia < ib) return false;
    if (ia > ib) return true;
    return kxrevs_impl::dateOf(a, kRevLadate) > kxrevs_impl::dateOf(b, kRevLadate);
}

// Returns the number of the first revision whose description begins with the CAD text. If there is
// none, one is created in group type 1 with its files, so a repeated call finds that one. 0 means
// that there is no table or that adding failed.
int KXREVS::CHECKTAMOCADREV() {
    if (!db_) return 0;
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        // A record without a number is no revision, whatever its description.
        const int number = static_cast<int>(db_->getNumber("REVID"));
        if (number != 0 && kxrevs_impl::startsWith(db_->getString("DESCR", true), kxrevs_impl::kCadRevision))
            return number;
    }
    return ADDREV(1, kxrevs_impl::kCadRevision, 0, "", KXGETUSTDEFAULT(), false, "");
}

// ---------------------------------------------------------------- file sets

bool KXREVS::CREATEREVFILES(const std::string& directory, int revision, std::vector<std::string>* made) {
    using Creator = bool (*)(const std::string&);
    static const std::pair<const char*, Creator> creators[] = {
        {"KXLVTITEL.DBF", CHECKKXLVTITEL}, {"KXLVPOS.DBF", CHECKKXLVPOS},   {"KXNACHL.DBF", CHECKKXNACHL},
        {"KXMA.DBF", CHECKKXMA},           {"KXOB1OB3.DBF", CHECKKXOB1OB3}, {"KXOBS.DBF", CHECKKXOBS},
        {"OXRLDWG.DBF", CHECKOXRLDWG},     {"OXRLDATA.DBF", CHECKOXRLDATA}};
    bool all = true;
    for (const auto& [name, create] : creators) {
        const std::string file = kxrevs_impl::revisionFile(directory, revision, name);
        // Noted before the creator runs, because afterwards a file it made could not be told from
        // one that was already there, and ADDREV would delete both when it gives up.
        const bool there = common::FINDFILE(file);
        // The call stands before `all`, so the remaining tables are still created after one has
        // failed.
        all = create(file) && all;
        // Does not ask whether the creator succeeded: a file it began and then failed on is listed
        // too and can be cleared away.
        if (made && !there && common::FINDFILE(file)) made->push_back(file);
    }
    return all;
}

// Index files are never copied: the table classes build them anew.
bool KXREVS::COPYREVFILES(const std::string& sourceDir, int sourceRevision, const std::string& targetDir,
                          int targetRevision) {
    // Goes on after a failed file and returns false at the end, so a false result can leave a
    // partly copied set at the target.
    bool all = true;
    for (const kxrevs_impl::SetTable& t : kxrevs_impl::fileSet())
        for (const char* name : t.copied) {
            const std::string source = kxrevs_impl::revisionFile(sourceDir, sourceRevision, name);
            // A missing source is no failure, since not every revision has every file.
            if (!common::FINDFILE(source)) continue;
            all = common::COPYFILE32(source, kxrevs_impl::revisionFile(targetDir, targetRevision, name), false) && all;
        }
    return all;
}

// Returns bare names without a revision number. They are taken from the deletion lists, so an
// index added there appears here too.
std::vector<std::string> KXREVS::INDEXFILES() {
    std::vector<std::string> out;
    for (const kxrevs_impl::SetTable& t : kxrevs_impl::fileSet())
        for (const char* name : t.deleted) {
            const std::string_view n(name);
            // Whatever is neither a table nor a memo file is an index: OXRLDWG.DBF contributes
            // OXRLDWG.IX1 and OXRLDWG.IX2. The size test keeps the subtraction from running below
            // zero.
            if (n.size() > 4 && n.substr(n.size() - 4) != ".DBF" && n.substr(n.size() - 4) != ".DBT")
                out.emplace_back(name);
        }
    // The item table's own index.
    out.push_back(classification::itemIndexFile("KXOBS.DBF"));
    return out;
}

// Tries every file even after a failure and names all that stayed in a single message.
bool KXREVS::DELETEREVFILES(const std::string& directory, int revision) {
    std::vector<std::string> names;
    for (const kxrevs_impl::SetTable& t : kxrevs_impl::fileSet())
        names.insert(names.end(), t.deleted.begin(), t.deleted.end());
    // The item table's own index, which the item tree builds when it opens the table.
    names.push_back(classification::itemIndexFile("KXOBS.DBF"));
    std::string stayed;
    for (const std::string& name : names) {
        const std::string file = kxrevs_impl::revisionFile(directory, revision, name.c_str());
        // A file that is not there counts as deleted, so an incomplete set gives no message.
        if (!common::FINDFILE(file) || common::DELETE_IF_EXIST(file)) continue;
        stayed += "\r\n" + file;
        if (const std::string reason = app::writeFailureReason(errno); !reason.empty()) stayed += ": " + reason;
    }
    if (stayed.empty()) return true;
    // A file left behind would be taken for the next revision of this number.
    app::MBOX(app::handleOf(owner_), app::_T("Datei kann nicht gelöscht werden:", "MBOX") + stayed,
              app::_T("Fehler", "MBOX"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
    return false;
}

// ---------------------------------------------------------------- rule text

std::string KXREVS::buildRule(const std::vector<MergeSource>& added, const std::vector<MergeSource>& subtracted) {
    // Both sections are collected in one pass and joined at the end. A source "Etage 1" with
    // take-off number 12 that is added gives "<+> Etage 1" in the first section and "<+> Aufmaß
    // Nr.: 0012 | Etage 1" in the second.
    std::string creation = "***BEGIN_CREATION\r\n";
    std::string takeOff = "***BEGIN_AUFM\r\n";
    const auto addLines = [&](const std::vector<MergeSource>& list, const char* sign) {
        for (const MergeSource& m : list) {
            creation += std::string(sign) + " " + m.description + "\r\n";
            // Sources without a take-off number appear in the first section only. The text before
            // the number must stay 16 characters long and the number 4 digits wide, because
            // RULEAUFM2LISTBOX cuts it out by column.
            if (m.takeOffNumber != 0)
                takeOff += std::string(sign) + " Aufmaß Nr.: " + common::LEAD0(m.takeOffNumber, 4) + " | " +
                           m.description + "\r\n";
        }
    };
    addLines(added, "<+>");
    addLines(subtracted, "<->");
    return creation + "***END_CREATION" + "\r\n" + takeOff + "***END_AUFM";
}

bool KXREVS::WRITERULE(int position, const std::vector<MergeSource>& added,
                       const std::vector<MergeSource>& subtracted) {
    if (position < 1 || position > IHOWMANY()) return false;
    KXREVENTRY& e = AREVS[static_cast<std::size_t>(position - 1)];
    const std::string rule = buildRule(added, subtracted);
    e[kRevRule - 1] = Value(rule);
    const int number = revisionAt(static_cast<std::size_t>(position - 1));
    if (!db_ || !SEEKREVINDB(number) || !db_->LOCKREC(kxrevs_impl::textOf(e, kRevDescr))) return false;
    // The tests belong to the same chain as the write, so the one unlock below serves every
    // outcome.
    const bool ok = !db_->deleted() && static_cast<int>(db_->getNumber("REVID")) == number &&
                    db_->putMemo("RULE", rule) && db_->commit();
    db_->unlock();
    return ok;
}

bool KXREVS::RULECREATION2MLE(int position, gui::Edit& edit) const {
    const std::string rule = kxrevs_impl::textOf(GETREV(position), kRevRule);
    // A revision without a rule shows "./." and still counts as success, unlike in
    // RULEAUFM2LISTBOX.
    if (rule.empty()) {
        edit.setText("./.");
        return true;
    }
    // Wrapping may leave blanks at a line's end: lines are told by their beginning.
    const auto lines = common::MEMO2ARRAY(rule, 80);
    std::string text;
    // Starts at 1 to leave out the line with the opening marker. If the closing marker is missing,
    // the text runs to the last line; a rule of a single line gives an empty text.
    for (std::size_t i = 1; i < lines.size() && !kxrevs_impl::startsWith(lines[i], "***END_CREATION"); ++i)
        text += lines[i] + "\r\n";
    edit.setText(text);
    return true;
}

// A rule whose end marker is missing is read to its end; one without the
// take-off section leaves the list empty, which is no failure.
bool KXREVS::RULEAUFM2LISTBOX(int position, gui::ListBox& list) const {
    // Cleared before the rule is looked at, so after a false result the list is empty and shows
    // nothing of the revision chosen before.
    list.clear();
    const std::string rule = kxrevs_impl::textOf(GETREV(position), kRevRule);
    if (rule.empty()) return false;
    const auto lines = common::MEMO2ARRAY(rule, 80);
    std::size_t i = 0;
    while (i < lines.size() && !kxrevs_impl::startsWith(lines[i], "***BEGIN_AUFM")) ++i;
    // The first ++i steps over the marker line. If the marker was not found, i is already at the
    // end and the loop does not run.
    for (++i; i < lines.size() && !kxrevs_impl::startsWith(lines[i], "***END_AUFM"); ++i) {
        // Columns 17 to 20 count characters: the prefix holds a two-byte "ß".
        const std::string& line = lines[i];
        // Example: in "<+> Aufmaß Nr.: 0012 | Etage 1" the first 16 characters take 17 bytes, so
        // the cut starts at byte 17 and yields "0012". Cutting at byte 16 would yield " 001".
        const std::size_t from = cp::utf8Left(line, 16).size();
        const std::string digits = cp::utf8Left(std::string_view(line).substr(std::min(from, line.size())), 4);
        // The item shows the whole line, while its value is the number without leading zeros:
        // "0012" becomes "12".
        list.addItem(lines[i], std::to_string(std::atoi(digits.c_str())));
    }
    // Items count from 1, so this selects the first one.
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
    return true;
}

// ---------------------------------------------------------------- views

namespace kxrevs_impl {

// One list column. `name` is the key under which REVS2LV stores the cell texts, so the two must
// agree; `chars` is a width in characters.
struct RevColumn {
    const char* name;
    const char* caption;
    int chars;
    int alignment;
};
// Turns the character widths into pixels: the description's 20 characters become 160.
constexpr int kCharPixels = 8;

}  // namespace kxrevs_impl

// Must run before REVS2LV, which looks at the columns present to decide on the take-off number.
// Returns the object itself, so calls can be chained.
KXREVS& KXREVS::SETUPLV(gui::ListView& lv, int groupType) {
    static const kxrevs_impl::RevColumn columns[] = {
        {"KXMAN_REVID", "Nr", 3, 1},          {"KXMAN_DESCR", "Bearbeitungsstand", 20, 0},
        {"KXMAN_CRBY", "Angelegt", 7, 0},     {"KXMAN_CRDATE", "Datum", 7, 0},
        {"KXMAN_LABY", "Bearbeitet", 7, 0},   {"KXMAN_LADATE", "Datum", 7, 0},
        {"KXMAN_AUFM_NR", "Aufmaß-Nr", 7, 1}, {"KXMAN_IND", "Index", 7, 0}};
    for (const kxrevs_impl::RevColumn& c : columns) {
        // Only group type 2 has take-off numbers; other lists do without the column.
        if (std::string(c.name) == "KXMAN_AUFM_NR" && groupType != 2) continue;
        app::addListColumn(lv, {c.name, c.caption, c.chars * kxrevs_impl::kCharPixels, c.alignment});
    }
    gui::setIconRowHeight(lv);
    // Sorting belongs to KXMANLV; any other list view is set up without it.
    if (auto* page = dynamic_cast<KXMANLV*>(&lv)) page->ENABLESORT();
    return *this;
}

bool KXREVS::REVS2LV(gui::ListView& lv, int groupType) const {
    lv.deleteAll();
    const bool takeOff = lv.columnNo("KXMAN_AUFM_NR") > 0;
    for (std::size_t i = 0; i < AREVS.size(); ++i) {
        const KXREVENTRY& e = AREVS[i];
        // An entry without a numeric group type reads as 0 and appears only in a list asked for
        // type 0.
        if (static_cast<int>(kxrevs_impl::numberOf(e, kRevGtype)) != groupType) continue;
        gui::ListViewItem item;
        item.texts["KXMAN_REVID"] = std::to_string(revisionAt(i));
        item.texts["KXMAN_DESCR"] = kxrevs_impl::textOf(e, kRevDescr);
        // The number goes along as a value behind the description. SELECTREVINLV finds the row by
        // it, whatever the sorting, and accepts exactly an int: with another type here no row
        // would ever match.
        item.values["KXMAN_DESCR"] = revisionAt(i);
        item.texts["KXMAN_CRBY"] = kxrevs_impl::textOf(e, kRevCrby);
        item.texts["KXMAN_CRDATE"] = kxrevs_impl::dateOf(e, kRevCrdate).isEmpty()
                                         ? std::string()
                                         : dtoc(kxrevs_impl::dateOf(e, kRevCrdate));
        item.texts["KXMAN_LABY"] = kxrevs_impl::textOf(e, kRevLaby);
        item.texts["KXMAN_LADATE"] = kxrevs_impl::dateOf(e, kRevLadate).isEmpty()
                                         ? std::string()
                                         : dtoc(kxrevs_impl::dateOf(e, kRevLadate));
        if (takeOff) item.texts["KXMAN_AUFM_NR"] = kxrevs_impl::numberText(kxrevs_impl::numberOf(e, kRevAufmNr));
        item.texts["KXMAN_IND"] = kxrevs_impl::textOf(e, kRevInd);
        lv.addItem(item);
    }
    return true;
}

// Selects the row of the revision and clears all others, and returns whether there was one. Should
// several rows carry the number, all are selected and the last is scrolled into view.
bool KXREVS::SELECTREVINLV(gui::ListView& lv, int number) {
    int last = 0;
    for (int no = 1; no <= lv.itemCount(); ++no) {
        const gui::ListViewItem* item = lv.itemRef(no);
        const std::any* v = item ? item->columnValue("KXMAN_DESCR") : nullptr;
        // The type is tested before the cast because any_cast throws on a reference to another
        // type.
        const bool match = v && v->type() == typeid(int) && std::any_cast<int>(*v) == number;
        lv.selectItem(no, match);
        if (match) last = no;
    }
    // Without a match the focus is dropped as well, so no row from an earlier choice still looks
    // current.
    if (last == 0 && lv.focusedItem() != 0) lv.setFocusedItem(0);
    // Without a match the list goes back to its first row; an empty list has nothing to scroll to.
    if (lv.itemCount() > 0) lv.ensureVisible(last > 0 ? last : 1);
    return last > 0;
}

void KXREVS::SETUPTV(gui::TreeView& tree) {
    auto images = std::make_shared<gui::ImageList>(16, 16);
    images->addBitmap("NAV1");
    images->addBitmap("NAV2");
    // The tree is given only a bare pointer. The shared pointer stored next keeps the images
    // alive, and this call must come first, since `images` is null after the move.
    tree.setImageList(images.get());
    gui::keptImageLists(tree).images = std::move(images);
}

// A revision whose group type has no group stays out of the tree; of two
// groups of one type the first takes the revisions.
void KXREVS::REVS2TV(gui::TreeView& tree, bool newEntries, int select) {
    tree.deleteAll();
    // If the tree is an OYTREEVIEW, items go in through its own addItem; any other tree uses the
    // plain one.
    auto* own = dynamic_cast<app::OYTREEVIEW*>(&tree);
    const auto add = [&](const std::string& parent, const gui::TreeViewItem& item) {
        return own ? own->addItem(parent, item) : tree.addItem(parent, item);
    };
    std::vector<std::vector<Value>> groups;
    // The tree has been emptied by now, so it stays empty when the groups cannot be read.
    if (!KXMANGETGROUPS(groups)) return;
    for (const auto& g : groups) {
        const int type = g.size() >= kGroupType && g[kGroupType - 1].isNumber()
                             ? static_cast<int>(g[kGroupType - 1].number())
                             : 0;
        gui::TreeViewItem item;
        // A group's node is named by its type in two digits, such as "02". The revisions below
        // find their parent by this name, so both places must form it alike.
        item.name = common::LEAD0(type, 2);
        item.text = g.size() >= kGroupDescr ? g[kGroupDescr - 1].textOr() : std::string();
        item.image = 1;
        item.selectedImage = 2;
        if (!add("", item)) continue;
        if (newEntries) {
            gui::TreeViewItem fresh;
            // The entry for a new revision gets number 000, such as "02000". No revision can have
            // that name, because records with number 0 are not loaded.
            fresh.name = item.name + "000";
            fresh.text = app::_T("Neuer Bearbeitungsstand");
            fresh.image = 1;
            fresh.selectedImage = 2;
            add(item.name, fresh);
        }
    }
    std::string chosen;
    for (std::size_t i = 0; i < AREVS.size(); ++i) {
        const std::string parent = common::LEAD0(static_cast<int>(kxrevs_impl::numberOf(AREVS[i], kRevGtype)), 2);
        if (!tree.hasItem(parent)) continue;
        gui::TreeViewItem item;
        // Group type 2 and revision 7 give "02007": the parent's name followed by the number.
        item.name = parent + common::LEAD0(revisionAt(i), 3);
        item.text = kxrevs_impl::textOf(AREVS[i], kRevDescr);
        item.image = 1;
        item.selectedImage = 2;
        if (!add(parent, item)) continue;
        // Only noted here; scrolling and selecting wait until all items are in the tree.
        if (revisionAt(i) == select) chosen = item.name;
    }
    // Stays empty if `select` is no revision in the tree, and then nothing is selected.
    if (!chosen.empty()) {
        tree.ensureVisible(chosen);
        tree.selectItem(chosen);
    }
}

}  // namespace tamo::tender::revisions
