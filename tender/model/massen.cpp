#include "tender/model/massen.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "tender/model/kxtables.h"

namespace tamo::tender {

namespace {

struct Order {
    const char* file;
    const char* key;
};

const Order kOrders[] = {
    {"KXMAOZ.NTX", "OZ + LB_UB + UPOS + OBOZ1 + str(AUFM_BLATT,4) + AUFM_ZEILE + AUFM_INDEX"},
    {"KXMAPOZ.NTX", "OZ + LB_UB + UPOS + str(AUFM_NR,4) + OBOZ1 + str(AUFM_BLATT,4) + AUFM_ZEILE + AUFM_INDEX"},
    {"KXMAOB.NTX", "OB1 + OB3_1 + OB3_2 + OZ + LB_UB + UPOS + str(AUFM_BLATT,4) + AUFM_ZEILE + AUFM_INDEX"},
    {"KXMABL.NTX", "str(AUFM_BLATT,4) + OZ + LB_UB + UPOS + OBOZ1"},
    {"KXMAPBL.NTX", "str(AUFM_BLATT,4) + AUFM_ZEILE + AUFM_INDEX + OZ + LB_UB + UPOS + OBOZ1"},
    {"KXMAOB1.NTX", "OBOZ1 + OZ + LB_UB + UPOS + str(AUFM_BLATT,4) + AUFM_ZEILE + AUFM_INDEX"},
};

}  // namespace

std::vector<std::string> MASSEN::INDEXFILES(int revision) {
    std::vector<std::string> out;
    for (const Order& o : kOrders) out.push_back(KXDBNAME(revision, o.file));
    return out;
}

MASSEN::MASSEN(const std::string& table, const std::string& directory, int revision)
    : directory_(directory), revision_(revision) {
    auto indexPath = [&](const Order& o) {
        return fs::resolvePath(std::filesystem::path(directory) / KXDBNAME(revision, o.file)).string();
    };
    const dbf::Structure wanted = {{"OBOZ1", 'C', 20, 0}, {"OBOZ2", 'C', 20, 0}, {"OBOZ3", 'C', 20, 0},
                                   {"OBOZ4", 'C', 20, 0}, {"OBOZ5", 'C', 20, 0}, {"VISDATA", 'M', 10, 0}};
    const int checked = data::CHECKDBFSTRUCTURE(table, wanted);
    // The check already offered to retry a table it could not open.
    if (checked < 0) {
        _XSIRC = -1;
        return;
    }
    // The rebuild renumbered the records: no index of the old numbers stays.
    if (checked == 1) REMOVEINDEXES(directory, revision);
    if (!app::OOPEN_DBF(table, "", false, db_)) {
        db_.reset();
        _XSIRC = -1;
        return;
    }
    // Each index's name is looked up once (a missing one costs a folder
    // listing) and serves the check, the making and the opening.
    std::vector<std::string> paths;
    for (const Order& o : kOrders) paths.push_back(indexPath(o));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::error_code ec;
        if (!std::filesystem::exists(paths[i], ec) && !db_->createIndex(paths[i], kOrders[i].key)) {
            // Said here: every caller would only see the records not open.
            (void)app::FILENOTCREATED(app::OYPARENTWINDOW(), paths[i]);
            DESTROY();
            _XSIRC = -1;
            return;
        }
    }
    db_->closeIndexes();
    for (const std::string& path : paths)
        if (!db_->openIndex(path, true)) {
            // A stale order that could not be built anew: said as above.
            (void)app::FILENOTCREATED(app::OYPARENTWINDOW(), path);
            DESTROY();
            _XSIRC = -1;
            return;
        }
    db_->setOrder(1);
    db_->goTop();
}

MASSEN::~MASSEN() { DESTROY(); }

void MASSEN::REMOVEINDEXES(const std::string& directory, int revision) {
    for (const Order& o : kOrders) {
        std::error_code ec;
        std::filesystem::remove(fs::resolvePath(std::filesystem::path(directory) / KXDBNAME(revision, o.file)), ec);
    }
}

MASSEN& MASSEN::DESTROY() {
    if (db_) {
        app::CLOSEDB(db_.get());
        db_.reset();
    }
    return *this;
}

namespace {

// Appends a copy of the current record and answers its number (0 on failure).
std::uint32_t appendCopy(app::OXDBSERVER& db) {
    const data::RecordArray record = data::DBF2ARRAY(db);
    if (!db.appendBlank()) return 0;
    data::ARRAY2DBF(db, record);
    return db.recNo();
}

}  // namespace

void MASSEN::PROCESSOBNOTIFICATIONS(const std::vector<classification::OYOBNOTIFICATIONPTR>& notices, const Value&) {
    if (!db_) return;
    using N = classification::OYOBNOTIFICATION;
    const int order = db_->order();
    const std::uint32_t record = db_->recNo();
    db_->setOrder(0);
    bool ok = true;
    std::vector<std::uint32_t> created;
    auto isCreated = [&](std::uint32_t r) { return std::find(created.begin(), created.end(), r) != created.end(); };
    // Copies go to the end and are visited too, but never copied again.
    for (std::uint32_t rec = 1; rec <= db_->lastRec(); ++rec) {
        for (const auto& notice : notices) {
            if (!notice || !db_->goTo(rec)) continue;
            const int pos = db_->fieldPos(notice->_XCDBFIELD);
            if (pos == 0) continue;
            const std::string value = common::rtrimSpaces(db_->getString(pos));
            const std::string& old = notice->_XCOZOLD;
            if (value.compare(0, old.size(), old) != 0 || value.size() < old.size()) continue;
            const std::string renamed = notice->_XCOZNEW + value.substr(old.size());
            switch (notice->_XSITYPE) {
            case N::KOZCHANGED: db_->FIELDPUT(pos, Value(renamed)); break;
            case N::KDELETED: ok = db_->deleteRecord() && db_->commit() && ok; break;
            case N::KDUPLICATED:
                if (!isCreated(rec))
                    if (const std::uint32_t copy = appendCopy(*db_)) {
                        db_->FIELDPUT(pos, Value(renamed));
                        created.push_back(copy);
                    }
                break;
            case N::KDATADUPLICATED: {
                std::string trimmed = value;
                trimmed.erase(0, trimmed.find_first_not_of(' '));
                if (trimmed == old && !isCreated(rec))
                    if (const std::uint32_t copy = appendCopy(*db_)) {
                        db_->FIELDPUT(pos, Value(notice->_XCOZNEW));
                        created.push_back(copy);
                    }
                break;
            }
            default: break;
            }
        }
    }
    ok = db_->commit() && ok;
    db_->setOrder(order);
    db_->goTo(record);
    // A notice has no one to answer: the user is told.
    if (!ok) app::NOTSAVED(app::OYPARENTWINDOW(), db_->path());
}

bool MASSEN::setOrderByName(const std::string& name) {
    if (!db_) return false;
    for (int i = 0; i < static_cast<int>(std::size(kOrders)); ++i) {
        std::string stem = KXDBNAME(revision_, kOrders[i].file);
        stem = stem.substr(0, stem.rfind('.'));
        if (fs::equalNoCase(stem, name)) return db_->setOrder(i + 1);
    }
    return false;
}

namespace {

// A quantity as it goes into a formula: 12 wide with the program's decimals,
// trimmed, with a point whatever the locale writes.
std::string kumNumber(double value) {
    const app::OYSETUP* s = app::appObject();
    std::string t = num::str(value, 12, s ? s->SIDECIMALS() : 2);
    t.erase(0, t.find_first_not_of(' '));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    for (char& c : t)
        if (c == ',') c = '.';
    return t;
}

}  // namespace

bool MASSEN::KUM() {
    if (!db_) return true;
    app::OXDBSERVER& db = *db_;
    // Ordering term, position, then sheet, line and index: the head of a
    // group is its first take-off line.
    setOrderByName(KXDBNAME(revision_, "KXMAOB1"));
    db.goTop();
    auto keyOf = [&] {
        return db.getString("OBOZ1") + db.getString("OZ") + db.getString("LB_UB") + db.getString("UPOS");
    };
    constexpr std::size_t kLineWidth = 38;
    constexpr std::size_t kFinishedLines = 5;
    // The records of one key, read once in index order. A hand head whose
    // formula is full stops its group, and the rest of the key forms the
    // next groups: they are merged from this one reading, and the head of
    // each takes the handle blocks of every record of the key from itself on.
    struct Line {
        std::uint32_t record;
        bool byHand;
        double menge;
        std::string handles;
    };
    std::vector<Line> run;
    // The next record of the run, from a place on, that has handle blocks:
    // the joins pass over the many records without any.
    std::vector<std::size_t> withHandles;
    while (!db.eof()) {
        const std::string key = keyOf();
        run.clear();
        for (; !db.eof() && keyOf() == key; db.skip())
            run.push_back(
                {db.recNo(), db.getString("CADHANDLE", true).empty(), db.getNumber("MENGE"), db.getMemo("VISDATA")});
        const bool atEnd = db.eof();
        const std::uint32_t afterRun = atEnd ? 0 : db.recNo();
        withHandles.assign(run.size() + 1, run.size());
        for (std::size_t i = run.size(); i-- > 0;) withHandles[i] = run[i].handles.empty() ? withHandles[i + 1] : i;
        std::size_t head = 0;
        while (head < run.size()) {
            const Line& h = run[head];
            if (!db.goTo(h.record)) return false;
            double sum = h.menge;
            std::string line = kumNumber(sum);
            std::vector<std::string> finished;
            if (h.byHand) {
                db.FIELDPUT("FMS", Value(line));
                db.FIELDPUT("INPUTMODE", Value(3));
            }
            std::size_t next = head + 1;
            for (; next < run.size(); ++next) {
                const std::string item = "+" + kumNumber(run[next].menge);
                if (h.byHand && line.size() + item.size() > kLineWidth) {
                    if (finished.size() == kFinishedLines) break;
                    finished.push_back(line);
                    line.clear();
                }
                sum += run[next].menge;
                line += item;
            }
            if (next == head + 1) {  // nothing merged
                head = next;
                continue;
            }
            std::string handles;
            for (std::size_t i = withHandles[head]; i < run.size(); i = withHandles[i + 1]) handles += run[i].handles;
            db.FIELDPUT("MENGE", Value(sum));
            // A sum other than one no longer stands for a single CAD element.
            if (db.getNumber("MENGE") != 1.0) {
                db.FIELDPUT("OXRLHANDLE", Value(""));
                db.FIELDPUT("CADDWG", Value(""));
                db.FIELDPUT("CADHANDLE", Value(""));
            }
            db.FIELDPUT("VISDATA", Value(handles));
            if (h.byHand) {
                std::string fms;
                for (const auto& l : finished) fms += l + "\r\n";
                fms += line;
                for (char& c : fms)
                    if (c == ',') c = '.';
                db.FIELDPUT("FMS", Value(fms));
                db.FIELDPUT("INPUTMODE", Value(3));
            }
            // The merged lines go only once the head holds their sum.
            if (!db.commit()) return false;
            for (std::size_t i = head + 1; i < next; ++i)
                if (!db.goTo(run[i].record) || !db.deleteRecord() || !db.commit()) return false;
            head = next;
        }
        if (atEnd) {
            db.goBottom();
            db.skip();
        } else {
            db.goTo(afterRun);
        }
    }
    return true;
}

std::vector<std::pair<std::string, Value>> MASSENPOSITIONVALUES(const MASSENPOSITIONROW& row) {
    const std::string general = KXALLGEMEINTOKEN();
    return {{"OZ", Value(row.oz)},       {"LB_UB", Value(row.lbub)}, {"UPOS", Value(row.upos)}, {"NROB1", Value(-1.0)},
            {"NROB3", Value(-1.0)},      {"OB1", Value(general)},    {"OB3_1", Value(general)}, {"OBOZ1", Value("0")},
            {"MENGE", Value(row.menge)}, {"INPUTMODE", Value(2.0)}};
}

bool WRITEMASSENPOSITIONROW(app::OXDBSERVER& t, const MASSENPOSITIONROW& row) {
    return t.PUTFITTING(MASSENPOSITIONVALUES(row));
}

}  // namespace tamo::tender
