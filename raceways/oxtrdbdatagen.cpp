// The device database generator. Records are appended to the engine's open
// device table one by one; numbers it computes are written as the shortest
// plain decimal text that reads back to the value.
#include "raceways/oxtrdbdatagen.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/values/settingslinks.h"
#include "common/fileutil.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::raceways {

namespace {

using Fields = std::vector<std::string>;

// Field k (counted from 1) trimmed; empty beyond the line.
std::string dbdataT(const Fields& f, std::size_t k) {
    // Positions are given as 1 to n while the vector starts at 0. A position past the end reads as
    // empty text, so the record builders can ask for a field without checking the length first.
    return k >= 1 && k <= f.size() ? common::trimSpaces(f[k - 1]) : std::string();
}
std::string dbdataF(const Fields& f, std::size_t k) { return OXTRDBDATAGEN::FORMATFLOATSTRING(dbdataT(f, k)); }
// Cuts toward zero and does not round, so "89,9" becomes "89.9" and then 89.
int dbdataW(const Fields& f, std::size_t k) { return static_cast<int>(std::trunc(num::val(dbdataF(f, k)))); }

// Commas turn into points before the text is parsed, so a comma can only be a decimal sign here,
// not the separator between two coordinates.
common::OXGPOINT3D dbdataPoint(const std::string& text) {
    common::OXGPOINT3D p;
    p.FROMSTRING(OXTRDBDATAGEN::FORMATFLOATSTRING(text));
    return p;
}

// The fields each record kind reads; shorter lines are skipped.
std::size_t dbdataFieldsNeeded(const std::string& keyword) {
    // The count is the highest field position the record kind reads: a reducer takes its fourth
    // point from field 14, the other imported kinds end with the ID string in field 10.
    if (keyword == "REDUCER") return 14;
    return 10;
}

// The common part of every builder: cell, kind, texts.
struct DbdataRecord {
    // These defaults suit a bend, a hinge and a reducer. Straights replace the group, tees and
    // crossovers the number of connectors.
    int group = 1;
    int connects = 2;
    std::string cell, oz, descr, code, id;
    std::vector<std::string> props;
    std::string ilines;
    bool quantity = false;
};

// Characters of a UTF-8 text.
std::size_t dbdataChars(const std::string& s) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are passed over, so "Bögen" counts 5
    // although it takes 6 bytes. Counting bytes would refuse texts with umlauts that still fit.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// False, and nothing appended, when a key or text does not fit its field:
// a cut OZ or ID string would be found under another part's key.
bool dbdataAppend(OXTRDBGEN& engine, const DbdataRecord& r) {
    // Without an open device table the result is FALSE, and the calling builder notes the line as
    // refused.
    app::OXDBSERVER* db = engine._XODBDEVICES.get();
    if (!db) return false;
    for (const auto& [field, text] : {std::pair<const char*, const std::string*>{"OZ", &r.oz},
                                      {"IDSTRING", &r.id},
                                      {"DESCR", &r.descr},
                                      {"PROD_CODE", &r.code}}) {
        // A field the table does not have gives no position and is not measured.
        const int pos = db->fieldPos(field);
        if (pos > 0 && dbdataChars(*text) > static_cast<std::size_t>(db->field(pos).length)) {
            app::settingsLinks().debugOutput(std::string("raceway device ") + r.cell + ": " + field + " \"" + *text +
                                             "\" is too long for its field, not stored");
            return false;
        }
    }
    // The table grows only after all four texts have passed the length check, so a refused text
    // leaves no blank record behind.
    if (!db->appendBlank()) return false;
    // The chain stops at the first field that cannot be written, and the commit at the end is then
    // not reached.
    bool ok = db->putNumber("DEV_GROUP", r.group) && db->putMemo("DRAWING", r.cell) &&
              db->putMemo("DRAWING_2D", r.cell + "_2D") && db->putNumber("CONNECTS", r.connects) &&
              db->putMemo("PROPS", common::ARRAY2MEMO(r.props)) && db->putString("UNIT", "I") &&
              db->putString("OZ", r.oz) && db->putString("DESCR", r.descr) && db->putString("PROD_CODE", r.code) &&
              db->putString("IDSTRING", r.id);
    // QUANT is written only for the builders that set the flag, reducers and vertical bends;
    // ILINES only when there are line blocks to store.
    if (ok && r.quantity) ok = db->putNumber("QUANT", 1);
    if (ok && !r.ilines.empty()) ok = db->putMemo("ILINES", r.ilines);
    return ok && db->commit();
}

// Cell, OZ, description, product code and ID string in the common places.
DbdataRecord dbdataCommon(const Fields& f) {
    // Places shared by the imported kinds except the reducer: field 1 is the keyword, 2 the cell,
    // 3 to 5 the dimensions, 6 the angle where one is used, 7 to 10 the texts.
    DbdataRecord r;
    r.cell = dbdataT(f, 2);
    r.oz = dbdataT(f, 7);
    r.descr = dbdataT(f, 8);
    r.code = dbdataT(f, 9);
    r.id = dbdataT(f, 10);
    return r;
}

// Each value gets its decimal point before joining, because the comma separates values in PROPS:
// "62,5", "60" and "250" give "62.5,60,250", where the raw texts would read as four numbers.
std::string dbdataDims(const Fields& f) { return dbdataF(f, 3) + "," + dbdataF(f, 4) + "," + dbdataF(f, 5); }

}  // namespace

OXTRDBDATAGEN::OXTRDBDATAGEN() { INIT(RwEngineFolders::fromProgram()); }
OXTRDBDATAGEN::OXTRDBDATAGEN(RwEngineFolders folders) { INIT(std::move(folders)); }
OXTRDBDATAGEN::~OXTRDBDATAGEN() { DESTROY(); }

// Replaces the whole engine; the previous one is destroyed, so pointers taken from it are no
// longer valid.
void OXTRDBDATAGEN::INIT(RwEngineFolders folders) { _XOSERVER = std::make_unique<OXTRDBGEN>(std::move(folders)); }

// The source table is closed before its object is released. Afterwards there is no engine, and
// INIT must run before another import, since the record builders use the engine without testing
// for it. A repeated call finds both pointers empty.
void OXTRDBDATAGEN::DESTROY() {
    if (_XODATASOURCE) app::CLOSEDB(_XODATASOURCE.get());
    _XODATASOURCE.reset();
    _XOSERVER.reset();
}

bool OXTRDBDATAGEN::OPENSOURCEDB() {
    // The fixed drive of the default source lies in the per-user folder,
    // which is asked for (and made) only when the source is read: an import
    // from a file needs none.
    if (_XCDATASOURCE.empty())
        _XCDATASOURCE = fs::join(fs::exchangeFolder(),
                                 "TYSOFT\\produkt\\stammdaten\\DB\\trdevice\\DataSource\\TRDEVICE.DBF")
                            .string();
    // The table is opened into a local pointer and handed over only on success, so a failed
    // opening leaves the member as it was and sets _XSIRC to -1.
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(_XCDATASOURCE, "", false, db)) {
        _XSIRC = -1;
        return false;
    }
    _XODATASOURCE = std::move(db);
    return true;
}

// Copies parts from the table opened by OPENSOURCEDB into the engine's device table. With either
// table missing nothing is copied and the result is still TRUE.
bool OXTRDBDATAGEN::APPENDDATA() {
    app::OXDBSERVER* source = _XODATASOURCE.get();
    app::OXDBSERVER* target = _XOSERVER ? _XOSERVER->_XODBDEVICES.get() : nullptr;
    if (!source || !target) return true;
    for (source->goTop(); !source->eof(); source->skip()) {
        // The comparison is case-sensitive and looks at the first six characters, so a longer type
        // starting with "Square" is taken too.
        if (common::trimSpaces(source->getString("TYPE")).substr(0, 6) != "Square") continue;
        if (!target->appendBlank()) break;
        // Every copied part gets this same OZ; the source's own OZ is not among the copied fields.
        bool ok = target->putString("OZ", "07000001");
        for (const char* name : {"DEV_GROUP", "TYPE", "DESCR", "DRAWING", "CONNECTS", "PROPS", "UNIT"}) {
            // A field one of the tables lacks (position 0) is passed over.
            const int from = source->fieldPos(name);
            const int to = target->fieldPos(name);
            if (!ok || from <= 0 || to <= 0) continue;
            const char kind = source->field(from).type;
            const char into = target->field(to).type;
            // Number to number is copied directly, without a detour through text. In the other
            // cases the source type decides how the text is read and the target type how it is
            // written.
            if (kind == 'N' && into == 'N') {
                ok = target->putNumber(to, source->getNumber(from));
                continue;
            }
            const std::string text = kind == 'M' ? source->getMemo(from) : source->getString(from, true);
            if (into == 'M')
                ok = target->putMemo(to, text);
            else if (into == 'N')
                ok = target->putNumber(to, num::val(text));
            else
                ok = target->putString(to, text);
        }
        // A part not written completely ends the run: the records before it stay.
        if (!ok || !target->commit()) return false;
    }
    return true;
}

// Splits at every semicolon, also inside quotes, and strips at most one quote at each end. Empty
// fields are kept because the builders go by position: BEND;"A1";; gives "BEND", "A1" and two
// empty texts. Even an empty line yields one field, which IMPORTFROMCSV relies on when it reads
// the first one.
std::vector<std::string> OXTRDBDATAGEN::GETPROPS(const std::string& line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t semi = line.find(';', from);
        std::string field = common::trimSpaces(
            line.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
        if (!field.empty() && field.front() == '"') field.erase(0, 1);
        if (!field.empty() && field.back() == '"') field.pop_back();
        out.push_back(field);
        if (semi == std::string::npos) break;
        from = semi + 1;
    }
    return out;
}

// Once the file is open the result is TRUE whatever happens to single lines. Callers must look at
// _XASKIPPEDLINES for short lines and _XAREFUSEDLINES for records that could not be stored; both
// start empty on each run.
bool OXTRDBDATAGEN::IMPORTFROMCSV(const std::string& path) {
    _XASKIPPEDLINES.clear();
    _XAREFUSEDLINES.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return app::EXCHANGEFILENOTOPENED(app::OYPARENTWINDOW(), path, gui::MB_OK | gui::MB_ICONSTOP);
    }
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Every line of the file counts, including blank and unknown ones, so the noted numbers
        // match what a text editor shows. The builders read the number from currentLine_ when they
        // note a refusal.
        ++number;
        currentLine_ = number;
        // The file is read in binary mode, so the carriage return of a Windows line end is still
        // there.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // The cut comes before the conversion, while one byte is one character. After it, the cut
        // could split a UTF-8 character.
        if (raw.size() > 500) raw.resize(500);
        const std::string line = common::trimSpaces(cp::toUtf8(raw, cp::CodePage::CP1252));
        const Fields fields = GETPROPS(line);
        const std::string k = common::upperAscii(common::trimSpaces(fields.front()));
        const bool straight = k == "STRAIGHT" || k == "STOPEND";
        // JOIN and OFFSET count as prefixes, so any keyword starting with them is stored as a
        // bend; the other keywords must match in full.
        const bool bend = k == "BEND" || k.rfind("JOIN", 0) == 0 || k.rfind("OFFSET", 0) == 0;
        const bool known = straight || bend || k == "HINGE" || k == "TEE" || k == "TEE_V" || k == "CROSSOVER" ||
                           k == "REDUCER";
        // Headings, remarks and blank lines end here and are not listed as skipped.
        if (!known) continue;
        // A short line would leave its record half filled.
        if (fields.size() < dbdataFieldsNeeded(k)) {
            _XASKIPPEDLINES.push_back(number);
            app::settingsLinks().debugOutput(path + ": line " + std::to_string(number) +
                                             " has too few fields, skipped");
            continue;
        }
        if (straight) ADDSTRAIGHTRECORD(fields);
        if (bend) ADDBENDRECORD(fields);
        if (k == "HINGE") ADDHINGERECORD(fields);
        if (k == "TEE") ADDTEERECORD(fields);
        if (k == "TEE_V") ADDTEEVERTICALRECORD(fields);
        if (k == "CROSSOVER") ADDCROSSOVERRECORD(fields);
        if (k == "REDUCER") ADDREDUCERRECORD(fields);
    }
    return true;
}

// A straight has a single PROPS entry with the bare dimensions and no leading direction, unlike
// the other kinds. Like the other builders it returns TRUE even when the record is refused; the
// line number in _XAREFUSEDLINES is the only sign.
bool OXTRDBDATAGEN::ADDSTRAIGHTRECORD(const std::vector<std::string>& f) {
    DbdataRecord r = dbdataCommon(f);
    r.group = OXTRDBGEN::KDEVICEGROUPTRAYS;
    r.props = {dbdataDims(f)};
    if (!dbdataAppend(*_XOSERVER, r)) _XAREFUSEDLINES.push_back(currentLine_);
    return true;
}

bool OXTRDBDATAGEN::ADDBENDRECORD(const std::vector<std::string>& f) {
    DbdataRecord r = dbdataCommon(f);
    const int angle = dbdataW(f, 6);
    // The second connector's direction is 180 less the bend angle: 45 gives 135 and 90 gives 90.
    // An angle of 180 is kept, as the subtraction would give 0 and put both connectors in the same
    // direction.
    const int second = angle == 180 ? 180 : 180 - angle;
    r.props = {"0," + dbdataDims(f), std::to_string(second) + "," + dbdataDims(f)};
    if (!dbdataAppend(*_XOSERVER, r)) _XAREFUSEDLINES.push_back(currentLine_);
    return true;
}

bool OXTRDBDATAGEN::ADDHINGERECORD(const std::vector<std::string>& f) {
    DbdataRecord r = dbdataCommon(f);
    // The connectors lie opposite each other, and the angle goes into the last value of the second
    // one: 30 gives "180,...,30" against "0,...,0".
    r.props = {"0," + dbdataDims(f) + ",0", "180," + dbdataDims(f) + "," + std::to_string(dbdataW(f, 6))};
    if (!dbdataAppend(*_XOSERVER, r)) _XAREFUSEDLINES.push_back(currentLine_);
    return true;
}

bool OXTRDBDATAGEN::ADDTEERECORD(const std::vector<std::string>& f) {
    DbdataRecord r = dbdataCommon(f);
    r.connects = 3;
    r.props = {"0," + dbdataDims(f), "90," + dbdataDims(f), "180," + dbdataDims(f)};
    if (!dbdataAppend(*_XOSERVER, r)) _XAREFUSEDLINES.push_back(currentLine_);
    return true;
}

bool OXTRDBDATAGEN::ADDTEEVERTICALRECORD(const std::vector<std::string>& f) {
    DbdataRecord r = dbdataCommon(f);
    r.connects = 3;
    std::vector<std::string> o;
    // Field 5 holds one value per connector, divided by bars. With width 300, height 60 and
    // "200|150|200" the branch becomes "90,300,60,150,-90". Empty parts are dropped before the
    // values are assigned, so in "200||150" the 150 goes to the branch.
    for (const std::string& part : common::GETSTRWORDSDELIMITERALLOWEMPTY(dbdataT(f, 5), '|'))
        if (!common::trimSpaces(part).empty()) o.push_back(FORMATFLOATSTRING(part));
    // Brings the list to exactly three entries for the indexing below: missing values become empty
    // texts, surplus ones are dropped.
    o.resize(3);
    const std::string wh = dbdataF(f, 3) + "," + dbdataF(f, 4) + ",";
    r.props = {"0," + wh + o[0] + ",0", "90," + wh + o[1] + ",-90", "180," + wh + o[2] + ",0"};
    if (!dbdataAppend(*_XOSERVER, r)) _XAREFUSEDLINES.push_back(currentLine_);
    return true;
}

bool OXTRDBDATAGEN::ADDCROSSOVERRECORD(const std::vector<std::string>& f) {
    DbdataRecord r = dbdataCommon(f);
    r.connects = 4;
    r.props = {"0," + dbdataDims(f), "90," + dbdataDims(f), "180," + dbdataDims(f), "270," + dbdataDims(f)};
    if (!dbdataAppend(*_XOSERVER, r)) _XAREFUSEDLINES.push_back(currentLine_);
    return true;
}

bool OXTRDBDATAGEN::ADDREDUCERRECORD(const std::vector<std::string>& f) {
    // A reducer has two widths, in fields 3 and 4, and no angle, so its texts sit one place
    // earlier than in the common layout and are read here directly.
    DbdataRecord r;
    r.cell = dbdataT(f, 2);
    r.oz = dbdataT(f, 6);
    r.descr = dbdataT(f, 7);
    r.code = dbdataT(f, 8);
    r.id = dbdataT(f, 9);
    r.quantity = true;
    const std::string h = dbdataF(f, 5);
    // Characters 2 to 4 of the OZ, so "02100001" gives "210". The length test matters for an empty
    // OZ, where substr would throw.
    const std::string type = r.oz.size() > 1 ? r.oz.substr(1, 3) : std::string();
    // Half widths through the decimal-comma conversion, as in the connectors.
    auto block = [&](std::size_t from, std::size_t to, std::size_t width) {
        // A width of "62,5" becomes 62.5, halved 31.25, and is written for both sides of the line.
        const std::string half = num::shortestText(num::val(dbdataF(f, width)) * 0.5);
        return common::ARRAY2MEMO({"[BEGIN]", dbdataT(f, from), dbdataT(f, to), type, "0", half, half, "[END]"});
    };
    const common::OXGPOINT3D a = dbdataPoint(dbdataT(f, 11));
    const common::OXGPOINT3D b = dbdataPoint(dbdataT(f, 12));
    const common::OXGPOINT3D c = dbdataPoint(dbdataT(f, 13));
    const common::OXGPOINT3D d = dbdataPoint(dbdataT(f, 14));
    const bool straightOn = dbdataT(f, 10) == "2";
    const double first = common::OXGDISTANCE2D(b, a);
    // With "2" in field 10 the second length is simply b to c. Otherwise the piece from b to c
    // counts only by the cosine of its angle and c to d is added in full: a length of 100 at
    // cosine 0.8 plus 50 gives 130.
    const double second = straightOn ? common::OXGDISTANCE2D(b, c)
                                     : common::OXGDISTANCE2D(b, c) * std::cos(common::OXGANGLE2D(b, c)) +
                                           common::OXGDISTANCE2D(c, d);
    // Width and length must stay paired: the first length, a to b, belongs to the width in field
    // 3, the second to the width in field 4.
    r.props = {"0," + dbdataF(f, 4) + "," + h + "," + FORMATFLOATSTRING(num::shortestText(second)) + ",0",
               "180," + dbdataF(f, 3) + "," + h + "," + FORMATFLOATSTRING(num::shortestText(first)) + ",0"};
    // Three line blocks follow the same pairing: b to a with the width of field 3, b to c and c to
    // d with that of field 4.
    if (!straightOn) r.ilines = block(12, 11, 3) + block(12, 13, 4) + block(13, 14, 4);
    if (!dbdataAppend(*_XOSERVER, r)) _XAREFUSEDLINES.push_back(currentLine_);
    return true;
}

bool OXTRDBDATAGEN::ADDVBENDRECORD(const std::vector<std::string>& f) {
    // This layout differs from the imported kinds and reaches up to field 17, so dbdataCommon and
    // dbdataDims do not fit it.
    DbdataRecord r;
    r.cell = dbdataT(f, 9);
    r.oz = dbdataT(f, 11);
    r.descr = dbdataT(f, 12);
    r.code = dbdataT(f, 13);
    r.id = dbdataT(f, 16);
    r.quantity = true;
    int angle = dbdataW(f, 2);
    // "FALSE" in field 15, in upper or lower case, turns the sign: 45 is stored as -45 in the
    // second connector.
    if (common::upperAscii(dbdataT(f, 15)) == "FALSE") angle = -angle;
    const std::string w = dbdataF(f, 3) + "," + dbdataF(f, 10) + "," + dbdataF(f, 17);
    r.props = {"0," + w + ",0", "180," + w + "," + std::to_string(angle)};
    if (!dbdataAppend(*_XOSERVER, r)) _XAREFUSEDLINES.push_back(currentLine_);
    return true;
}

bool OXTRDBDATAGEN::IMPORTLINEDEF(const std::string& path) {
    const std::string cell = common::FILENAMEONLY(path);
    const std::string memo = common::ARRAY2MEMO(common::FILE2ARRAY(path, 100));
    OXTRDBGEN& engine = *_XOSERVER;
    // The engine's tables stay closed while the device file is opened here separately, and both
    // ways out open them again. A table pointer taken from the engine before this call must be
    // fetched anew.
    engine.CLOSEDBS();
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(engine.CDBDEVICES(), "", false, db)) {
        _XSIRC = -1;
        // The engine keeps its tables whatever happened here.
        engine.OPENDBS();
        return false;
    }
    // A record that cannot be written ends the run: FALSE.
    bool ok = true;
    for (db->goTop(); ok && !db->eof(); db->skip()) {
        // All records with this drawing get the text, not just the first. The comparison is
        // case-sensitive, and finding none still gives TRUE.
        if (common::trimSpaces(db->getMemo("DRAWING")) != cell) continue;
        ok = db->putMemo("ILINES", memo) && db->commit();
    }
    // The separate table is closed before the engine opens the same file again.
    app::CLOSEDB(db.get());
    db.reset();
    engine.OPENDBS();
    return ok;
}

bool OXTRDBDATAGEN::UPDATE() {
    _XOSERVER->CLOSEDBS();
    _XOSERVER->OPENDBS();
    return true;
}

// Every comma is replaced, so thousands separators are not understood: "1,5" gives "1.5", but
// "1.250,5" gives "1.250.5".
std::string OXTRDBDATAGEN::FORMATFLOATSTRING(const std::string& text) {
    std::string s = common::trimSpaces(text);
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

std::string OXTRDBDATAGEN::INTFORMAT(const std::string& text) {
    return std::to_string(static_cast<long long>(std::trunc(num::val(text))));
}

std::string OXTRDBDATAGEN::BUILDDESCR(const std::string& description, const std::string& width,
                                      const std::string& height) {
    const std::string head = description.substr(0, std::min<std::size_t>(35, description.size()));
    const std::string rest = description.size() > 34 ? description.substr(34) : std::string();
    // The size goes in with its decimals cut off: "Tray" with "300" and "60.0" gives "Tray300x60".
    return head + INTFORMAT(width) + "x" + INTFORMAT(height) + rest;
}

std::string OXTRDBDATAGEN::BUILDOZ(int value) {
    // Only 3 to 6 have an OZ; any other value gives an empty text, which callers must expect.
    switch (value) {
    case 3: return "02000001";
    case 4: return "02100001";
    case 5: return "02200001";
    case 6: return "02300001";
    default: return {};
    }
}

}  // namespace tamo::raceways
