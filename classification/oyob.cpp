/*
 * Holds one item of an ordering system, loads it from and saves it to a table record, and derives
 * its display text, level, subcodes and visibility rule. Changes of the key run through setOz,
 * which rebuilds the dependent fields together. A counter shared by all items rises when COBOZ or
 * READFROMDB replaces a key.
 */
#include "classification/oyob.h"

#include <atomic>

#include "common/strings.h"
#include "platform/fs/fs.h"

namespace tamo::classification {

namespace {

// Splits at LF and drops a CR before it. Empty text gives one empty line, and a final line break
// adds an empty last line.
std::vector<std::string> dataLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
        if (end == text.size()) break;
    }
    return lines;
}

// Lets readers notice that some key has changed since they last looked. The relaxed order makes
// only the count atomic; it does not publish an item's fields to other threads.
std::atomic<std::uint64_t> g_ozEpoch{0};

// The value of a property line: from its sixth character on.
std::string lineValue(const std::string& line) { return line.size() > 5 ? line.substr(5) : std::string(); }

}  // namespace

OYOB::OYOB(OYOSYSTEMPTR system, std::string_view fullOz, std::string_view descr, std::string_view shortcut,
           std::string_view macro, bool readOnly, Value data)
    : _XOOSYSTEM(std::move(system)),
      _XCDESCR(descr),
      _XCSHORTCUT(shortcut),
      _XCMACRO(macro),
      _XUDATA(std::move(data)),
      _XLREADONLY(readOnly) {
    // Runs last because it needs the system and the description set above.
    setOz(fullOz);
}

OYOB::OYOB(OYOSYSTEMPTR system, dbf::Table& record, bool readOnly)
    : _XOOSYSTEM(std::move(system)), _XLREADONLY(readOnly) {
    readRecord(record);
}

void OYOB::readRecord(dbf::Table& table) {
    _XCDESCR = common::trimSpaces(table.getString("DESCR"));
    _XCSHORTCUT = common::trimSpaces(table.getString("SHORTCUT"));
    _XCMACRO = common::trimSpaces(table.getString("MACRO"));
    _XUDATA = Value(table.getMemo("DATA"));
    // The OZ follows the description, since setOz builds the display string from both.
    setOz(common::trimSpaces(table.getString("OZ")));
}

bool OYOB::READFROMDB(dbf::Table& table) {
    readRecord(table);
    g_ozEpoch.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool OYOB::SAVE2DB(dbf::Table& table) const {
    // A field the list's table does not have is passed over.
    const auto put = [&](const char* field, const std::string& text) {
        // Position 0 means that the table lacks the field, which counts as success so that the
        // other fields are still written.
        return table.fieldPos(field) == 0 || table.putString(field, text);
    };
    bool ok = put("DESCR", _XCDESCR) && put("SHORTCUT", _XCSHORTCUT) && put("MACRO", _XCMACRO) && put("OZ", _XCOBOZ);
    // Data that is not text is left unwritten. The first failed write stops the rest, and the
    // commit is then skipped.
    if (ok && _XUDATA.isText()) ok = table.fieldPos("DATA") == 0 || table.putMemo("DATA", _XUDATA.text());
    return ok && table.commit();
}

void OYOB::COBOZ(std::string_view fullOz) {
    setOz(fullOz);
    g_ozEpoch.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t OYOB::ozEpoch() { return g_ozEpoch.load(std::memory_order_relaxed); }

// The first three characters are the system part and the rest is the item's own OZ: "0011203"
// splits into "001" and "1203". With three characters or fewer the own OZ is empty and the item
// gets no level. The external form must be ready before the display string uses it.
void OYOB::setOz(std::string_view fullOz) {
    _XCOBOZ = std::string(fullOz);
    _XCOSOZ = std::string(fullOz.substr(0, std::min<std::size_t>(3, fullOz.size())));
    _XCOZ = fullOz.size() > 3 ? std::string(fullOz.substr(3)) : std::string();
    _XCOZEXTERN = _XOOSYSTEM ? _XOOSYSTEM->_XOOZMASK->TITELOZINTERN2EXTERN(_XCOZ) : _XCOZ;
    BUILDDISPLAYSTRING();
    GETLEVEL();
}

// Replaces the item's own part and keeps the three-character system part.
void OYOB::COZ(std::string_view itemOz) { COBOZ(_XCOSOZ + std::string(itemOz)); }

void OYOB::CDESCR(std::string_view descr) {
    _XCDESCR = std::string(descr);
    BUILDDISPLAYSTRING();
}

OYOB& OYOB::BUILDDISPLAYSTRING() {
    _XCDISPLAYSTRING = "[" + _XCOZEXTERN + "]  " + _XCDESCR;
    return *this;
}

int OYOB::levelNumber() const {
    if (!_XOOSYSTEM || _XCOZ.empty()) return 0;
    return _XOOSYSTEM->_XOOZMASK->THISTITELSTUFIG(_XCOZ);
}

bool OYOB::GETLEVEL() {
    const int level = levelNumber();
    _XOLEVEL = (_XOOSYSTEM && level > 0) ? _XOOSYSTEM->levelPtr(level) : nullptr;
    return true;
}

// The first field is the shortcut itself, so subcodes begin with the second. "AB;x;;y" gives "x",
// "" and "y"; the empty one stays, so the positions hold.
bool OYOB::GETSUBCODES() {
    auto fields = common::GETSTRWORDSDELIMITERALLOWEMPTY(_XCSHORTCUT, ';');
    _XASUBCODES.clear();
    for (std::size_t i = 1; i < fields.size(); ++i) _XASUBCODES.push_back(fields[i]);
    return true;
}

// Counts from 1. An empty result can mean an empty subcode or a number out of range.
std::string OYOB::GETSUBCODE(int n) {
    GETSUBCODES();
    if (n < 1 || n > static_cast<int>(_XASUBCODES.size())) return {};
    return _XASUBCODES[static_cast<std::size_t>(n - 1)];
}

std::string OYOB::shortcutProper() const {
    const auto pos = _XCSHORTCUT.find(';');
    return pos == std::string::npos ? _XCSHORTCUT : _XCSHORTCUT.substr(0, pos);
}

std::string OYOB::GETBROWSERDESCRWITHSHORTCUT(bool useDisplayString, std::string_view separator) const {
    return (useDisplayString ? _XCDISPLAYSTRING : _XCDESCR) + std::string(separator) + shortcutProper();
}

bool OYOB::SETLINETAG(bool flag) {
    // True is stored as "0" and false as "1". The whole data text is replaced, including any
    // visibility rule in it.
    _XUDATA = Value(flag ? "0" : "1");
    return true;
}

// The rule is the value on the line after the one whose value is INT_VIS. "LI" there counts as no
// rule, as does a marker on the last line.
bool OYOB::HASVISRULE() const {
    if (!_XUDATA.isText()) return false;
    const auto lines = dataLines(_XUDATA.text());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lineValue(lines[i]) != "INT_VIS") continue;
        if (i + 1 < lines.size()) return lineValue(lines[i + 1]) != "LI";
    }
    return false;
}

// Returns the value after the first marker as it stands, so "LI" comes back here although
// HASVISRULE says false for it.
std::string OYOB::GETVISRULE() const {
    if (!_XUDATA.isText()) return {};
    const auto lines = dataLines(_XUDATA.text());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lineValue(lines[i]) != "INT_VIS") continue;
        return i + 1 < lines.size() ? lineValue(lines[i + 1]) : std::string();
    }
    return {};
}

bool OBISLINE(const OYOB* item) {
    // An item whose OZ fits no level of the system is no line.
    if (!item || !item->_XOLEVEL) return false;
    // The line class is enough by itself; the UV line class also needs the item's own line tag.
    const int classId = item->_XOLEVEL->GETCLASSID();
    if (classId == OYOSYSTEM::KCLASSIDLINE) return true;
    return classId == OYOSYSTEM::KCLASSIDUVLINE && item->HASLINETAG();
}

std::string itemIndexFile(const std::string& tablePath) {
    std::string path = fs::normalizeSeparators(tablePath);
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // Cuts the extension only if the dot is in the file name: "a.b/list.dbf" and "a.b/list" both
    // give "a.b/listIX1.NTX".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + "IX1.NTX";
}

}  // namespace tamo::classification
