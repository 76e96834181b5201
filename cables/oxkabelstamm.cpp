/*
 * Holds the cable catalogue in memory as types with their dimensions and exchanges it with a flat
 * table that has one row per dimension. INIT of the catalogue gathers neighbouring rows with the
 * same KABEL_NR into one type; callers then search and change the objects, and nothing reaches the
 * table until SAVE2DB rebuilds it as a whole. Adding or renumbering sorts again, types by number
 * and dimensions by a computed key. Positions returned by searches count from 1, with 0 for not
 * found.
 */
#include "cables/oxkabelstamm.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "cables/cmtable.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

namespace tamo::cables {

namespace {

// Widths to which SEEKKABEL pads its search texts.
constexpr std::size_t kStammTypeWidth = 50;
constexpr std::size_t kStammDimWidth = 25;

// The number at the start of a dimension part; a comma counts as decimal
// separator too ("1,5" is one and a half whatever the program's separator).
double stammLeadingNumber(std::string text) {
    const char sep = num::decimalSeparator();
    for (char& c : text)
        if (c == ',' || c == sep) c = '.';
    return num::val(text);
}

// A column the table lacks reads as 0, so a table without the optional values can still be loaded.
double stammNumber(app::OXDBSERVER& t, const char* field) { return t.fieldPos(field) > 0 ? t.getNumber(field) : 0.0; }

// Writes a number into a field the table has; false when it does not fit.
bool stammPutNumber(app::OXDBSERVER& t, const char* field, double value) {
    // A missing column counts as written: the value is passed over and the save goes on.
    if (t.fieldPos(field) == 0) return true;
    return t.putNumber(field, value);
}

// Writes a text into a field the table has; false when it is too long (never cut).
bool stammPutText(app::OXDBSERVER& t, const char* field, const std::string& value) {
    const int pos = t.fieldPos(field);
    if (pos == 0) return true;
    // The length is counted in characters, not in UTF-8 bytes: "Länge" takes 5 places although it
    // has 6 bytes. Trailing blanks do not count.
    if (cp::utf8Length(common::rtrimSpaces(value)) > static_cast<std::size_t>(t.field(pos).length)) return false;
    return t.putString(pos, common::rtrimSpaces(value));
}

}  // namespace

// --- OXKABELDIM ------------------------------------------------------------

std::shared_ptr<OXKABELDIM> OXKABELDIM::INIT(app::OXDBSERVER* t) {
    auto d = std::make_shared<OXKABELDIM>();
    // Without a table the result is an empty dimension, which SEEKKABELDIM uses to make a new one.
    if (!t) return d;
    d->_XCKABEL_DIM = t->getString("KABEL_DIM");
    d->_XFMM = stammNumber(*t, "MM");
    d->_XFKG = stammNumber(*t, "KG");
    d->_XFKWHJEM = stammNumber(*t, "KWHJEM");
    d->_XFFILLFACT = stammNumber(*t, "FILLFACT");
    d->_XFSIZECOND = stammNumber(*t, "SIZECOND");
    d->_XFSIZEPROT = stammNumber(*t, "SIZEPROT");
    d->_XFMAXDRUMSIZE = stammNumber(*t, "DRUM_MAX");
    return d;
}

// --- sort key --------------------------------------------------------------

std::string OXKABELDIMSORTSTRING(const std::string& text) {
    // Builds a text key that sorts by number of conductors and then by size. Compared as plain
    // text, "10x1,5" would come before "3x1,5"; here the counts 10 and 3 are written in five
    // places, so 3 comes first.
    const bool us = app::isUsEdition();
    std::size_t p = std::string::npos;
    char found = 0;
    if (us) {
        // In the US edition a slash takes precedence and a dash is looked for only when there is
        // none: "12/2" splits into 12 and 2. Elsewhere the first x of either case divides the
        // text.
        p = text.find('/');
        found = '/';
        if (p == std::string::npos) {
            p = text.find('-');
            found = '-';
        }
    } else {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(text[i])) == 'X') {
                p = i;
                break;
            }
    }
    // A text without a separator, or with nothing before it, is its own key and sorts among the
    // others as plain text.
    if (p == std::string::npos || p == 0) return text;
    const long long count = static_cast<long long>(stammLeadingNumber(text.substr(0, p)));
    const double size = stammLeadingNumber(text.substr(p + 1));
    std::string key = common::LEAD0(count, 5) + num::toText(size, 15, 2);
    // Breaks the tie between two spellings of the same numbers: "12-2" ends in 0 and sorts before
    // "12/2", which ends in 1.
    if (us) key += found == '/' ? "1" : "0";
    return key;
}

// --- OXKABELART ------------------------------------------------------------

std::shared_ptr<OXKABELART> OXKABELART::INIT(app::OXDBSERVER* t) {
    auto a = std::make_shared<OXKABELART>();
    if (!t) return a;
    // Number, name and match code come from the first row of the group; the following rows add
    // only their dimensions.
    a->_XIKABEL_NR = static_cast<std::int32_t>(t->getNumber("KABEL_NR"));
    a->_XCKABEL_ART = t->getString("KABEL_ART");
    a->_XCMATCHCODE = t->fieldPos("MATCHCODE") > 0 ? common::trimSpaces(t->getString("MATCHCODE")) : std::string();
    // Reads on while the number stays the same and leaves the table on the first row of the next
    // type, where the catalogue's INIT goes on. Rows with the same number that are not neighbours
    // end up in separate types.
    while (!t->eof() && static_cast<std::int32_t>(t->getNumber("KABEL_NR")) == a->_XIKABEL_NR) {
        a->_XAKABELDIMS.push_back(OXKABELDIM::INIT(t));
        if (!t->skip(1)) break;
    }
    a->SORTDIMS();
    return a;
}

void OXKABELART::ADDDIM(OXKABELDIMPTR dim) {
    _XAKABELDIMS.push_back(std::move(dim));
    SORTDIMS();
}

bool OXKABELART::DELDIM(const OXKABELDIM& dim) {
    // Dimensions are compared without their outer blanks, as texts read from the table are padded.
    // Only the first match is removed.
    const std::string wanted = common::trimSpaces(dim._XCKABEL_DIM);
    for (auto it = _XAKABELDIMS.begin(); it != _XAKABELDIMS.end(); ++it)
        if (common::trimSpaces((*it)->_XCKABEL_DIM) == wanted) {
            _XAKABELDIMS.erase(it);
            return true;
        }
    return false;
}

// Returns the 1-based position, or 0 when the text was not there before. This holds with add as
// well: the new dimension is sorted in, but its position has to be asked for by a second call.
int OXKABELART::SEEKKABELDIM(const std::string& text, bool add) {
    const std::string wanted = common::trimSpaces(text);
    for (std::size_t i = 0; i < _XAKABELDIMS.size(); ++i)
        if (common::trimSpaces(_XAKABELDIMS[i]->_XCKABEL_DIM) == wanted) return static_cast<int>(i) + 1;
    if (add) {
        auto d = OXKABELDIM::INIT();
        d->_XCKABEL_DIM = wanted;
        ADDDIM(d);
    }
    return 0;
}

void OXKABELART::SORTDIMS() {
    // Stable with a strict comparison: equal keys keep their order.
    std::vector<std::pair<std::string, OXKABELDIMPTR>> keyed;
    // The keys are built once per dimension beforehand and not again in each comparison.
    keyed.reserve(_XAKABELDIMS.size());
    for (auto& d : _XAKABELDIMS) keyed.emplace_back(OXKABELDIMSORTSTRING(d->_XCKABEL_DIM), d);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) _XAKABELDIMS[i] = keyed[i].second;
}

// --- OXKABELSTAMM ----------------------------------------------------------

std::string OXKABELSTAMM::defaultTablePath() {
    return fs::join(data::currentTableCheckDirs().cable, "CABLE.DBF").string();
}

// An empty path stands for the default table.
OXKABELSTAMM::OXKABELSTAMM(std::string tablePath)
    : table_(tablePath.empty() ? defaultTablePath() : std::move(tablePath)) {}

OXKABELSTAMM& OXKABELSTAMM::INIT() {
    app::OXDBSERVERPTR db;
    // The old content goes before the table is opened, so a failed open leaves an empty catalogue.
    // As the object itself is returned either way, _XSIRC tells the outcome: -1 for failure, 0 for
    // success.
    _XAKABELARTEN.clear();
    if (!app::OPENDBSHARED(table_, {}, false, db) || !db) {
        _XSIRC = -1;
        return *this;
    }
    _XSIRC = 0;
    // Order 0 is the order in which the rows are stored; the grouping relies on the rows of a type
    // lying next to each other there.
    db->setOrder(0);
    db->goTop();
    while (!db->eof()) {
        const std::uint32_t before = db->recNo();
        _XAKABELARTEN.push_back(OXKABELART::INIT(db.get()));
        if (!db->eof() && db->recNo() == before) break;  // a row that would not let go
    }
    SORTKABEL();
    db->close();
    return *this;
}

bool OXKABELSTAMM::writeRow(app::OXDBSERVER& t, const OXKABELART& type, const OXKABELDIM& dim) {
    // Stops at the first value that does not fit and returns false, which makes the rebuild in
    // SAVE2DB fail as a whole.
    return stammPutNumber(t, "KABEL_NR", type._XIKABEL_NR) && stammPutText(t, "KABEL_ART", type._XCKABEL_ART) &&
           stammPutText(t, "KABEL_DIM", dim._XCKABEL_DIM) && stammPutNumber(t, "MM", dim._XFMM) &&
           stammPutNumber(t, "KG", dim._XFKG) && stammPutNumber(t, "KWHJEM", dim._XFKWHJEM) &&
           stammPutNumber(t, "FILLFACT", dim._XFFILLFACT) && stammPutNumber(t, "SIZECOND", dim._XFSIZECOND) &&
           stammPutNumber(t, "SIZEPROT", dim._XFSIZEPROT) && stammPutNumber(t, "DRUM_MAX", dim._XFMAXDRUMSIZE) &&
           stammPutText(t, "MATCHCODE", type._XCMATCHCODE);
}

bool OXKABELSTAMM::SAVE2DB() {
    // Forgets write failures of earlier actions, so that the one asked for further down can only
    // stem from this save.
    fs::clearWriteFailure();
    app::OXDBSERVERPTR db;
    if (!app::OPENDBSHARED(table_, {}, false, db, true) || !db) {
        _XSIRC = -1;
        // Held by another workstation, or it could not be read or written:
        // the retry the opener offered was declined, and nothing was saved.
        // A read-only folder the user was told of already.
        if (app::TOLDREADONLY(table_)) return false;
        const app::OpenFailure& why = app::lastOpenFailure();
        std::string text = app::_T("Die Kabel-Stammdaten konnten nicht gespeichert werden.") + "\r\n" + table_;
        if (const std::string cause = app::causeText(why.cause, why.detail); !cause.empty()) text += "\r\n" + cause;
        app::MBOX(app::OYPARENTWINDOW(), text, app::_T("Fehler", "MBOX"), gui::MB_ICONERROR, true);
        return false;
    }
    // Flattens the catalogue to one entry per dimension: two types with 3 and 4 dimensions give 7
    // rows, and a type without dimensions gives none. The plain pointers stay valid because the
    // catalogue is not changed until the save is over.
    std::vector<std::pair<const OXKABELART*, const OXKABELDIM*>> rows;
    for (const auto& type : _XAKABELARTEN)
        for (const auto& dim : type->_XAKABELDIMS) rows.emplace_back(type.get(), dim.get());
    // The row count serves as the mark for "no row refused"; the callback replaces it with the
    // index of the row whose value did not fit, which the message below then names.
    std::size_t failed = rows.size();
    bool ok = false;
    try {
        // The new rows go to a table beside the old one and replace it only
        // when every row is written: a failure leaves the catalogue as it was.
        ok = app::rebuildTableFromRows(*db, db->structure(), rows.size(), [&](std::size_t i, app::OXDBSERVER& t) {
            if (writeRow(t, *rows[i].first, *rows[i].second)) return true;
            failed = i;
            return false;
        });
    } catch (const Error&) {
        ok = false;
    }
    if (!ok) {
        _XSIRC = -1;
        std::string text = app::_T("Die Kabel-Stammdaten konnten nicht gespeichert werden.");
        // A write the disk refused names the file and why.
        if (fs::lastWriteFailure())
            text += "\r\n" + app::notSavedDetail(table_);
        else if (failed < rows.size())
            text += "\r\n" + common::trimSpaces(rows[failed].first->_XCKABEL_ART) + " " +
                    common::trimSpaces(rows[failed].second->_XCKABEL_DIM) + ": " +
                    app::_T("Ein Wert passt nicht in sein Feld.");
        app::MBOX(app::OYPARENTWINDOW(), text, app::_T("Fehler", "MBOX"), gui::MB_ICONERROR, true);
        return false;
    }
    _XSIRC = 0;
    return true;
}

// The position counts from 1; callers subtract 1 before they index.
int OXKABELSTAMM::SEEKKABELART(std::int32_t number) const {
    for (std::size_t i = 0; i < _XAKABELARTEN.size(); ++i)
        if (_XAKABELARTEN[i]->_XIKABEL_NR == number) return static_cast<int>(i) + 1;
    return 0;
}

// Does not return null: an unknown name gives a new type with the next free number. Only with add
// does it get the name and join the catalogue; otherwise it is a loose object with an empty name.
OXKABELARTPTR OXKABELSTAMM::SEEKKABELARTLITERAL(const std::string& name, bool add) {
    const std::string wanted = common::trimSpaces(name);
    for (const auto& t : _XAKABELARTEN)
        if (common::trimSpaces(t->_XCKABEL_ART) == wanted) return t;
    auto t = OXKABELART::INIT();
    t->_XIKABEL_NR = GETNEXTKABELNR();
    if (add) {
        t->_XCKABEL_ART = name;
        ADDKABEL(t);
    }
    return t;
}

// The type name is compared at its full width, blanks included, while the dimension is compared
// trimmed in SEEKKABELDIM. The first type with the name decides: if it lacks the dimension, the
// result is null and no further type is searched.
OXKABELDIMPTR OXKABELSTAMM::SEEKKABEL(const std::string& typeName, const std::string& dimText) const {
    const std::string padded = cmtable::cmPad(typeName, kStammTypeWidth);
    const std::string dim = cmtable::cmPad(dimText, kStammDimWidth);
    for (const auto& t : _XAKABELARTEN) {
        if (t->_XCKABEL_ART != padded) continue;
        const int at = t->SEEKKABELDIM(dim);
        return at > 0 ? t->_XAKABELDIMS[static_cast<std::size_t>(at) - 1] : nullptr;
    }
    return nullptr;
}

// A type whose number is already present is placed behind the existing one, since the sort is
// stable.
void OXKABELSTAMM::ADDKABEL(OXKABELARTPTR type) {
    _XAKABELARTEN.push_back(std::move(type));
    SORTKABEL();
}

// The number alone decides which type goes, so the argument may be a different object with the
// same number.
bool OXKABELSTAMM::DELKABEL(const OXKABELART& type) {
    for (auto it = _XAKABELARTEN.begin(); it != _XAKABELARTEN.end(); ++it)
        if ((*it)->_XIKABEL_NR == type._XIKABEL_NR) {
            _XAKABELARTEN.erase(it);
            return true;
        }
    return false;
}

bool OXKABELSTAMM::CHANGEKABELART(std::int32_t number, std::int32_t newNumber, const std::string& newName) {
    const int at = SEEKKABELART(number);
    if (at == 0) return false;
    // Refers to a place in the list, not to the type itself: after SORTKABEL another type may
    // stand there, so both values are set before the sort.
    auto& t = _XAKABELARTEN[static_cast<std::size_t>(at) - 1];
    t->_XIKABEL_NR = newNumber;
    t->_XCKABEL_ART = newName;
    SORTKABEL();
    return true;
}

// One above the highest number in use, so gaps are not filled: 3 and 7 give 8. As the search
// starts at 1, an empty catalogue gives 2.
std::int32_t OXKABELSTAMM::GETNEXTKABELNR() const {
    std::int32_t highest = 1;
    for (const auto& t : _XAKABELARTEN) highest = std::max(highest, t->_XIKABEL_NR);
    return highest + 1;
}

void OXKABELSTAMM::SORTKABEL() {
    std::stable_sort(_XAKABELARTEN.begin(), _XAKABELARTEN.end(),
                     [](const OXKABELARTPTR& a, const OXKABELARTPTR& b) { return a->_XIKABEL_NR < b->_XIKABEL_NR; });
}

}  // namespace tamo::cables
