/*
 * Keeps a project's time records: KXT owns the table and the personnel tree, and a KXTREC holds
 * one record in memory and moves it to and from the table's current record. KXT positions, locks
 * and commits, while KXTREC only puts and gets fields. For display DATA2LV reads each record, lets
 * CALC work out its totals and hands the list an item that carries the record. A KXTREC refers
 * back to its KXT for the tree, so the KXT has to outlive it.
 */
#include "editions/navigator/kxt.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <limits>
#include <set>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "classification/oyob.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "editions/navigator/rvnavlists.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/model/kxpreis.h"

namespace tamo::editions {

namespace {

// Orders the list by the date's text and then by job, so the entries of one day stand together.
constexpr const char* kKxtKey = "dtoc(KXTDATE) + KXTJOB";

std::string kxtFile(const std::string& dir, const char* name) { return fs::join(dir, name).string(); }

}  // namespace

// The table comes first: when it cannot be opened, _XOOBS stays null, which READFROMDB and
// ADDTEAMS check for. Without an ordering system the tree object still exists, but the team and
// person captions stay empty.
KXT::KXT() {
    const std::string& dir = app::currentProjectDirectory();
    if (!app::OPENDBSHARED(kxtFile(dir, "KXTDATA.DBF"), {{kxtFile(dir, "KXTDATA.IX1"), kKxtKey}}, false, _XODB)) {
        _XSIRC = -1;
        return;
    }
    const classification::OYOSYSTEMS systems(kxtFile(app::masterDataDirectory(), "KXT.INI"));
    const classification::OYOSYSTEMPTR system = systems.GETOSYSTEMBYINDEX(1);
    _XOOBS = std::make_unique<classification::OYOBS>(kxtFile(dir, "KXTSTRUCT.DBF"), system);
    if (!system) return;
    if (const auto* team = system->GETLEVEL(1)) _XCTEAMDESCR = team->_XCDESCR;
    if (const auto* person = system->GETLEVEL(2)) _XCPERSONDESCR = person->_XCDESCR;
}

KXT::~KXT() { DESTROY(); }

// May run more than once, since the destructor calls it too. Afterwards the record methods return
// false and DATA2LV shows an empty list.
void KXT::DESTROY() {
    if (_XODB) app::CLOSEDB(_XODB.get());
    _XODB.reset();
}

bool KXT::APPENDREC(KXTREC& record) {
    if (!_XODB) return false;
    // The new record is locked with the append: while another workstation
    // holds the whole table nothing is appended, and the user hears why.
    if (!_XODB->appendBlank()) {
        app::RECORDLOCKED(app::OYPARENTWINDOW(), app::_T("Neuer Datensatz"));
        return false;
    }
    if (!_XODB->LOCKREC("Neuer Datensatz")) {
        _XODB->unlock();
        return false;
    }
    // The commit runs only after every field was put; the unlock runs either way, so a failed
    // write does not leave the record locked.
    const bool ok = record.SAVE2DB(*_XODB) && _XODB->commit();
    _XODB->unlock();
    return ok;
}

// Finds the table record by _XIRECNO, which an earlier READFROMDB or SAVE2DB has set.
bool KXT::SAVEREC(KXTREC& record) {
    if (!_XODB || !_XODB->goTo(record._XIRECNO) || !_XODB->LOCKREC(record.BUILDDSPJOB())) return false;
    const bool ok = record.SAVE2DB(*_XODB) && _XODB->commit();
    _XODB->unlock();
    return ok;
}

// Replaces the values in memory, unsaved edits included. The totals are not worked out again; that
// takes a CALC.
bool KXT::REFRESHREC(KXTREC& record) {
    if (!_XODB || !_XODB->goTo(record._XIRECNO)) return false;
    return record.READFROMDB(*_XODB);
}

bool KXT::DELREC(KXTREC& record) {
    if (!_XODB || !_XODB->goTo(record._XIRECNO) || !_XODB->DELETEWITHLOCK()) return false;
    const bool ok = _XODB->commit();
    _XODB->unlock();
    return ok;
}

bool KXT::SETUPLV(gui::ListView& list) {
    // The list view receives a raw pointer, so the image list is kept alive by the shared pointer
    // stored for the list.
    auto& kept = gui::keptImageLists(list);
    kept.images = std::make_shared<gui::ImageList>(0, 16);
    list.setSmallImageList(kept.images.get());
    // BUILDLVITEM fills its texts under these same column names.
    rvNavColumns(list, {{"KXT_DATE", 6, "Datum", 0},
                        {"KXT_H", 5, "h", 1},
                        {"KXT_M", 4, "min", 1},
                        {"KXT_JOB", 20, "Tätigkeit", 0},
                        {"KXT_HR", 20, "Personal", 0}});
    return true;
}

bool KXT::DATA2LV(gui::ListView& list, std::uint32_t selectRecord) {
    // Reset ahead of the table check, so a closed table also leaves a total of 0.
    _XFTOTALMIN = 0;
    list.deleteAll();
    if (!_XODB) return true;
    int count = 0, remembered = 0;
    for (_XODB->goTop(); !_XODB->eof(); _XODB->skip()) {
        ++count;
        if (_XODB->recNo() == selectRecord) remembered = count;
        auto record = std::make_shared<KXTREC>(*this);
        record->READFROMDB(*_XODB);
        // Needs the persons just read. A record whose minutes leave the 32-bit range has totals of
        // 0 and adds nothing to the sum.
        record->CALC();
        _XFTOTALMIN += static_cast<double>(record->_XITOTALH) * 60 + static_cast<double>(record->_XITOTALM);
        list.addItem(record->BUILDLVITEM());
    }
    // Also the case for the default record number 0, which no table record has.
    if (remembered == 0) remembered = list.itemCount();
    if (remembered > 0) list.setCurrentItemNo(remembered);
    return true;
}

bool KXTREC::SAVE2DB(app::OXDBSERVER& table) {
    // Persons are stored by OZ, one per line, and looked up in the tree again by READFROMDB.
    std::string persons;
    for (const auto& p : _XAHR) persons += p->_XCOZ + "\r\n";
    const bool ok = table.putDate("KXTDATE", _XDDATE.dtos()) &&
                    table.putNumber("KXTH", static_cast<double>(_XIHOURS)) &&
                    table.putNumber("KXTM", static_cast<double>(_XIMINUTES)) &&
                    table.putNumber("KXTFACTOR", static_cast<double>(_XIFACTOR)) && table.putString("KXTJOB", _XCJOB) &&
                    table.putMemo("KXTHR", persons);
    _XIRECNO = table.recNo();
    return ok;
}

bool KXTREC::READFROMDB(app::OXDBSERVER& table) {
    _XIRECNO = table.recNo();
    _XDDATE = Date::stod(table.getDate("KXTDATE"));
    _XIHOURS = static_cast<long>(table.getNumber("KXTH"));
    _XIMINUTES = static_cast<long>(table.getNumber("KXTM"));
    _XIFACTOR = static_cast<long>(table.getNumber("KXTFACTOR"));
    _XCJOB = table.getString("KXTJOB");
    // Without this a second read, as in REFRESHREC, would list the persons twice.
    _XAHR.clear();
    // Persons no longer in the tree are dropped.
    for (const std::string& oz : common::MEMO2ARRAYCRLF(table.getMemo("KXTHR")))
        if (_XOKXT._XOOBS)
            if (classification::OYOBPTR person = _XOKXT._XOOBS->SEEKOB(oz)) _XAHR.push_back(std::move(person));
    return true;
}

// Multiplies the time by the persons and the factor. Two persons with 3 h 45 min and factor 1 give
// 2 * 3 * 60 + 2 * 45 = 450 minutes, shown as 7 h 30 min; without persons the total is 0.
bool KXTREC::CALC() {
    const std::int64_t n = static_cast<std::int64_t>(_XAHR.size());
    // Each product starts with the 64-bit n, so the range check below sees the true total even
    // where long has 32 bits.
    const std::int64_t total = n * _XIHOURS * _XIFACTOR * 60 + n * _XIMINUTES * _XIFACTOR;
    _XITOTALH = _XITOTALM = 0;
    if (total > std::numeric_limits<std::int32_t>::max() || total < std::numeric_limits<std::int32_t>::min())
        return false;
    long hours = 0;
    double rest = 0;
    (void)tender::KXMINUTES2MINH(static_cast<double>(total), hours, rest);
    const app::OYSETUP* setup = app::appObject();
    _XITOTALH = hours;
    _XITOTALM = static_cast<long>(setup ? setup->ROUND(rest) : rest);
    return true;
}

gui::ListViewItem KXTREC::BUILDLVITEM() {
    gui::ListViewItem item;
    // Null for a record not held by a shared_ptr, where shared_from_this would throw.
    item.value = weak_from_this().lock();
    item.texts["KXT_DATE"] = dtoc(_XDDATE);
    item.texts["KXT_H"] = app::OXSTR(static_cast<double>(_XITOTALH), 0);
    item.texts["KXT_M"] = app::OXSTR(static_cast<double>(_XITOTALM), 0);
    item.texts["KXT_JOB"] = BUILDDSPJOB();
    item.texts["KXT_HR"] = BUILDDSPHR();
    return item;
}

std::string KXTREC::BUILDDSPJOB() const {
    const common::StringArray lines = common::MEMO2ARRAYCRLF(_XCJOB);
    return lines.empty() ? std::string() : common::rtrimSpaces(lines.front());
}

std::string KXTREC::BUILDDSPHR() const {
    std::string out;
    for (const auto& p : _XAHR) out += (out.empty() ? "" : ",") + p->_XCDESCR;
    return out;
}

bool KXTREC::HR2LB(gui::ListBox& list) const {
    list.clear();
    for (const auto& p : _XAHR) list.addItem(p->_XCDESCR, p->_XCOZ);
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
    return true;
}

bool KXTREC::ADDTEAMS(const std::vector<classification::OYOBPTR>& chosen) {
    if (!_XOKXT._XOOBS) return true;
    const classification::OYOBS& tree = *_XOKXT._XOOBS;
    // Starts with the persons already present and grows with each one added, so overlapping
    // choices, such as a team and a group above it, add nobody twice.
    std::set<std::string> taken;
    for (const auto& p : _XAHR) taken.insert(p->_XCOZ);
    for (const auto& c : chosen) {
        if (!c) continue;
        for (int i = 1; i <= tree.IHOWMANY(); ++i) {
            classification::OYOBPTR item = tree.GETOBBYINDEX(i);
            if (!item || item->_XCOZ.size() <= c->_XCOZ.size() || !item->_XCOZ.starts_with(c->_XCOZ)) continue;
            if (taken.insert(item->_XCOZ).second) _XAHR.push_back(std::move(item));
        }
    }
    std::sort(_XAHR.begin(), _XAHR.end(), [](const auto& a, const auto& b) { return a->_XCOZ < b->_XCOZ; });
    return true;
}

}  // namespace tamo::editions
