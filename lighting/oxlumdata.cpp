#include "lighting/oxlumdata.h"

#include "common/findfile.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "objects/docmanlinks.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"

namespace tamo::lighting {

namespace {

const dbf::Structure& lumTableStructure() {
    static const dbf::Structure s = {
        {"LTAG", 'C', OXLUMDATA::KTAGWIDTH, 0},
        {"LDESCR", 'C', OXLUMDATA::KDESCRWIDTH, 0},
        {"LDATA", 'M', 10, 0},
    };
    return s;
}

}  // namespace

void OXLUM::READFROMDB(app::OXDBSERVER& table) {
    _XCTAG = common::trimSpaces(table.getString("LTAG"));
    _XCDESCR = common::trimSpaces(table.getString("LDESCR"));
    _XCDATA = table.getMemo("LDATA");
}

void OXLUM::SAVE2DB(app::OXDBSERVER& table) const {
    table.FIELDPUT("LTAG", Value(_XCTAG));
    // The short text is only shown; a longer one is kept as far as it fits.
    table.FIELDPUT("LDESCR", Value(cp::utf8Left(_XCDESCR, OXLUMDATA::KDESCRWIDTH)));
    table.FIELDPUT("LDATA", Value(_XCDATA));
}

OXLUMDATA::OXLUMDATA(const std::string& masterDir) {
    const std::string dir = masterDir.empty() ? objects::docManLinks().masterDataDirectory() : masterDir;
    _XCFILE = fs::join(dir, "RLUM.DBF").string();
    _XCINDEX = fs::join(dir, "RLUM.IX1").string();
    CHECKDB();
    if (!OPENDB()) {
        _XSIRC = -1;
        return;
    }
    for (_XODB->goTop(); !_XODB->eof(); _XODB->skip()) {
        auto entry = std::make_shared<OXLUM>();
        entry->READFROMDB(*_XODB);
        // The table may hold a tag twice (written by another workstation at
        // the same time); the list keeps the first.
        if (SEEKLUM(entry->_XCTAG) == 0) _XALUMS.push_back(entry);
    }
    app::CLOSEDB(_XODB.get());
    _XODB.reset();
}

bool OXLUMDATA::CHECKDB() {
    if (common::FINDFILE(_XCFILE)) return true;
    dbf::setAnsi(false);
    data::CREATEDBF(_XCFILE, lumTableStructure());
    dbf::setAnsi(true);
    return true;
}

bool OXLUMDATA::OPENDB() {
    app::OXDBSERVERPTR db;
    if (!app::OPENDBSHARED(_XCFILE, {{_XCINDEX, "LTAG"}}, false, db)) return false;
    _XODB = std::move(db);
    return true;
}

int OXLUMDATA::SEEKLUM(const std::string& tag) const {
    for (std::size_t i = 0; i < _XALUMS.size(); ++i)
        if (_XALUMS[i]->_XCTAG == tag) return static_cast<int>(i) + 1;
    return 0;
}

OXLUMPTR OXLUMDATA::GETLUM(const std::string& tag) const {
    const int at = SEEKLUM(tag);
    return at > 0 ? _XALUMS[static_cast<std::size_t>(at - 1)] : nullptr;
}

bool OXLUMDATA::ADDLUM(const OXLUMPTR& entry) {
    if (!entry || SEEKLUM(entry->_XCTAG) > 0) return false;
    _XALUMS.push_back(entry);
    return true;
}

bool OXLUMDATA::SAVE2DB() {
    // An object whose table failed at construction has nothing it could keep apart.
    if (_XSIRC == -1 || !OPENDB()) return false;
    bool all = true;
    for (const auto& entry : _XALUMS) {
        const std::string& tag = entry->_XCTAG;
        // A tag wider than its field could never be found again; it is not cut.
        if (tag.empty() || cp::utf8Length(tag) > static_cast<std::size_t>(KTAGWIDTH)) continue;
        bool stored = false;
        // A soft seek of "L1" may stand on "L10": walk on while the tag is the beginning.
        _XODB->seek(tag, true);
        for (; !_XODB->eof(); _XODB->skip()) {
            const std::string ltag = _XODB->getString("LTAG");
            if (ltag.compare(0, tag.size(), tag) != 0) break;
            if (common::trimSpaces(ltag) == tag) {
                stored = true;
                break;
            }
        }
        if (stored) continue;
        // An entry not written is tried again by the next save; the answer
        // says that not all were.
        if (!_XODB->appendBlank() || !_XODB->LOCKREC(entry->_XCDESCR)) {
            all = false;
            continue;
        }
        entry->SAVE2DB(*_XODB);
        if (!_XODB->commit()) all = false;
        _XODB->unlock();
    }
    app::CLOSEDB(_XODB.get());
    _XODB.reset();
    return all;
}

}  // namespace tamo::lighting
