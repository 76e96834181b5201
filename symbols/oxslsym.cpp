/*
 * Holds one symbol in memory and carries it between its table record, its symbol files, its 3D
 * position entry and its list row. A symbol is built from the table's current record or from a
 * bare OZ, and both ways end in deriveNumbers, which sets the number, group and library that the
 * paths and position entries rest on. SAVE2DB puts the values into whatever record is current;
 * REFRESH first finds and locks the symbol's own record. Anything that changes _XCOZ must call
 * deriveNumbers before files are touched, as CHANGEGROUP does.
 */
#include "symbols/oxslsym.h"
#include "symbols/symutil.h"

#include <charconv>
#include <filesystem>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/oyinifile.h"
#include "classification/ozmaske.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

using util::joinPath;

// DELETEFILES and COPYFILES both run through this list, so an ending added here is copied and
// deleted alike.
constexpr const char* kFileEndings[] = {".DWG", ".SLD", "_16.BMP", "_32.BMP", "_40.BMP"};
constexpr const char* kPositionKeys[] = {"3DOffset_Angle", "3DOffset_Distance", "3DOffset_SizeX", "3DOffset_SizeY",
                                         "3DOffset_3DAngle"};

// A column the table lacks reads as empty text, and as 0 in number, so tables with fewer columns
// still load.
std::string field(const dbf::Table& t, const char* name) {
    return t.fieldPos(name) ? t.getString(name) : std::string();
}
double number(const dbf::Table& t, const char* name) { return t.fieldPos(name) ? t.getNumber(name) : 0.0; }
std::string memo(dbf::Table& t, const char* name) { return t.fieldPos(name) ? t.getMemo(name) : std::string(); }

// Counts characters, not bytes: continuation bytes (10xxxxxx) are skipped, so "Tür" has 4 bytes
// but counts as 3.
std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

int titleWidth(const OZMASKPTR& mask) { return mask ? mask->SITITELSIZE() : 0; }
// The group part of an OZ is its first three mask levels together; without a mask it has no width.
int groupWidth(const OZMASKPTR& mask) {
    if (!mask) return 0;
    int w = 0;
    for (int k = 1; k <= 3; ++k) w += mask->levelWidth(k);
    return w;
}
int libraryWidth(const OZMASKPTR& mask) { return mask ? mask->levelWidth(1) : 0; }

std::string head(const std::string& s, int n) { return s.substr(0, std::min<std::size_t>(s.size(), n)); }

}  // namespace

// to_chars without a precision gives the shortest text that reads back to the same double and
// ignores the locale, so the decimal sign is a point. Negative zero would come out as "-0" and is
// stored as "0".
std::string sizeText(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, res.ptr);
    if (text == "-0") text = "0";
    return text;
}

OXSLSYM::OXSLSYM(app::OXDBSERVER& table, OZMASKPTR mask) : mask_(std::move(mask)) {
    using common::rtrimSpaces;
    using common::trimSpaces;
    _XCOZ = trimSpaces(field(table, "OZ"));
    _XCDESCR = rtrimSpaces(field(table, "DESCR"));
    _XCDWG = rtrimSpaces(field(table, "DWG"));
    // REFRESH later returns to this record number to write the symbol back.
    _XIRECNO = static_cast<std::int32_t>(table.recNo());
    _XSIINSMODE = static_cast<std::int16_t>(number(table, "INSMODE"));
    _XFSX = num::val(field(table, "SX"));
    _XFSY = num::val(field(table, "SY"));
    _XFLX = num::val(field(table, "LX"));
    _XFLY = num::val(field(table, "LY"));
    _XFVX = num::val(field(table, "VX"));
    _XFVY = num::val(field(table, "VY"));
    _XFCONVAL = number(table, "CONVAL");
    _XSIVGTYPE = static_cast<std::int16_t>(number(table, "VGTYPE"));
    // Values below 1, and a missing column, become class 1.
    _XIIFCCLASS = std::max<std::int32_t>(static_cast<std::int32_t>(number(table, "IFCCLASS")), 1);
    _XCKCFG = rtrimSpaces(memo(table, "KCFG"));
    _XCEA = memo(table, "EA");
    _XCVIS = trimSpaces(field(table, "VIS"));
    _XCCL1 = trimSpaces(field(table, "CLEAR1"));
    _XCCL2 = trimSpaces(field(table, "CLEAR2"));
    _XCUSER1 = trimSpaces(field(table, "USER1"));
    _XCUSER2 = trimSpaces(field(table, "USER2"));
    _XCUSER3 = trimSpaces(field(table, "USER3"));
    _XCUSER4 = trimSpaces(field(table, "USER4"));
    _XCUSER5 = trimSpaces(field(table, "USER5"));
    _XIPHASE = static_cast<std::int32_t>(number(table, "PHASE"));
    _XC2DELEVATION = field(table, "ELEVATION");
    _XITAGSTYLE = static_cast<std::int32_t>(number(table, "TAGSTYLE"));
    _XCBKPART = trimSpaces(field(table, "BKPART"));
    _XCBKFAMILY = trimSpaces(field(table, "BKFAMILY"));
    deriveNumbers();
}

// The record number stays 0 here, so REFRESH writes nothing for such a symbol.
OXSLSYM::OXSLSYM(std::string_view oz, OZMASKPTR mask) : _XCOZ(oz), mask_(std::move(mask)) { deriveNumbers(); }

// Cuts the OZ by the mask's widths. With levels of 3, 2 and 2 characters and a title width of 7,
// "00102030012" gives number 12, group "0010203" and library "001". Without a mask all widths are
// 0: group and library are empty and the whole OZ is read as the number. An OZ no longer than the
// title width has number 0.
void OXSLSYM::deriveNumbers() {
    const auto t = static_cast<std::size_t>(titleWidth(mask_));
    _XSINR = _XCOZ.size() > t ? static_cast<std::int32_t>(num::val(std::string_view(_XCOZ).substr(t))) : 0;
    _XCGROUPOZ = head(_XCOZ, groupWidth(mask_));
    _XCLIB = head(_XCOZ, libraryWidth(mask_));
}

std::string OXSLSYM::numberText(long number) { return common::LEAD0(number, 4); }

// A managed symbol folder, when set, holds the files directly, without a library level; otherwise
// the path is the same as for file moves.
std::string OXSLSYM::displayFile(const std::string& ending) const {
    if (auto managed = symbolSettings().managedSymbolFolder()) return joinPath(*managed, _XCDWG + ending);
    return libraryFile(_XCLIB, ending);
}

std::string OXSLSYM::libraryFile(const std::string& library, const std::string& ending) const {
    return joinPath(joinPath(symbolSettings().symbolFileDirectory(), library), _XCDWG + ending);
}

std::string OXSLSYM::positionFile(const std::string& library) const {
    return joinPath(symbolSettings().masterDataDirectory(), "OXSL" + library + ".INI");
}

std::string OXSLSYM::CDWGNAME() const { return displayFile(""); }
std::string OXSLSYM::CDWGFILE() const { return CDWGNAME() + ".DWG"; }
std::string OXSLSYM::CSLDFILE() const { return displayFile(".SLD"); }
std::string OXSLSYM::CBMPFILE() const { return displayFile(".BMP"); }
std::string OXSLSYM::CBMP35FILE() const { return displayFile("_35.BMP"); }
std::string OXSLSYM::CBMP40FILE() const { return displayFile("_40.BMP"); }
std::string OXSLSYM::CBMP35NAME() const { return _XCDWG + "_35.BMP"; }

// Works in two passes, first checking all texts and numbers and then writing them. Columns the
// table lacks are skipped in both passes, so a value without a column neither blocks the save nor
// is stored.
bool OXSLSYM::SAVE2DB(app::OXDBSERVER& table) const {
    const std::pair<const char*, std::string> texts[] = {
        {"OZ", _XCOZ},
        {"DESCR", _XCDESCR},
        {"DWG", _XCDWG},
        {"SX", sizeText(_XFSX)},
        {"SY", sizeText(_XFSY)},
        {"LX", sizeText(_XFLX)},
        {"LY", sizeText(_XFLY)},
        {"VX", sizeText(_XFVX)},
        {"VY", sizeText(_XFVY)},
        {"VIS", _XCVIS},
        {"CLEAR1", _XCCL1},
        {"CLEAR2", _XCCL2},
        {"USER1", _XCUSER1},
        {"USER2", _XCUSER2},
        {"USER3", _XCUSER3},
        {"USER4", _XCUSER4},
        {"USER5", _XCUSER5},
        {"ELEVATION", _XC2DELEVATION},
        {"BKFAMILY", _XCBKFAMILY},
        {"BKPART", _XCBKPART},
    };
    const std::pair<const char*, double> numbers[] = {
        {"INSMODE", _XSIINSMODE},  {"CONVAL", _XFCONVAL}, {"VGTYPE", _XSIVGTYPE},
        {"IFCCLASS", _XIIFCCLASS}, {"PHASE", _XIPHASE},   {"TAGSTYLE", _XITAGSTYLE},
    };
    // Everything is checked before anything is written: a value is refused, never cut.
    auto refuse = [&](const std::string& name, const std::string& value) {
        app::MBOX(app::OYPARENTWINDOW(),
                  app::_T("Symbol nicht gespeichert, der Wert ist zu lang für das Feld") + " " + name + ": " + value,
                  app::_T("Symbol"), gui::MB_OK | gui::MB_ICONEXCLAMATION, true);
        return false;
    };
    // The field length is compared with characters, so umlauts count once. Only character fields
    // are tested.
    for (const auto& [name, value] : texts) {
        const int pos = table.fieldPos(name);
        if (pos && table.field(pos).type == 'C' &&
            utf8Length(value) > static_cast<std::size_t>(table.field(pos).length))
            return refuse(name, value);
    }
    for (const auto& [name, value] : numbers) {
        const int pos = table.fieldPos(name);
        if (!pos) continue;
        const auto& f = table.field(pos);
        // strNumber marks a number that does not fit the field's width with asterisks, so a '*' in
        // the text means refusal.
        if (dbf::strNumber(value, f.length, f.decimals).find('*') != std::string::npos)
            return refuse(name, num::toText(value, f.decimals));
    }
    // After the first failed put, ok stays false and the remaining puts are not called.
    bool ok = true;
    for (const auto& [name, value] : texts)
        if (table.fieldPos(name)) ok = ok && table.putString(name, value);
    for (const auto& [name, value] : numbers)
        if (table.fieldPos(name)) ok = ok && table.putNumber(name, value);
    if (table.fieldPos("EA")) ok = ok && table.putMemo("EA", _XCEA);
    if (table.fieldPos("KCFG")) ok = ok && table.putMemo("KCFG", _XCKCFG);
    return ok;
}

// Needs a record number above 0, a successful goTo and the lock, in that order. The lock is
// released even when saving fails. The list row is rebuilt from memory in any case, so it can show
// values that were not written; the result tells which.
bool OXSLSYM::REFRESH(app::OXDBSERVER& table, gui::ListView* listView) {
    bool written = false;
    if (_XIRECNO > 0 && table.goTo(static_cast<std::uint32_t>(_XIRECNO)) && table.LOCKREC(_XCDESCR)) {
        written = SAVE2DB(table) && table.commit();
        table.unlock();
    }
    // Row numbers start at 1; 0 means the symbol has no row. Passing the existing row keeps its
    // number text and picture.
    if (listView && _XSIITEMINDEX > 0) {
        if (auto row = listView->item(_XSIITEMINDEX)) listView->setItem(_XSIITEMINDEX, BUILDLVITEM(&*row));
    }
    return written;
}

void OXSLSYM::DELETEFILES() const {
    for (const char* ending : kFileEndings) common::DELETE_IF_EXIST(libraryFile(_XCLIB, ending));
}

// _XCLIB must already be the new library, since it names the target folder. The folder is created
// first because a new library may not have one; the old files stay where they are.
void OXSLSYM::COPYFILES(const std::string& oldLibrary) const {
    std::error_code ec;
    std::filesystem::create_directories(joinPath(symbolSettings().symbolFileDirectory(), _XCLIB), ec);
    for (const char* ending : kFileEndings)
        common::COPYFILE32(libraryFile(oldLibrary, ending), libraryFile(_XCLIB, ending), false);
}

// Keeps the symbol number and puts it behind the new group. With number 12, OZ "00102030012" moved
// to group "0020405" becomes "00204050012", and the position key goes from "02030012" to
// "04050012". Only the memory copy, the position entry and the files change; the table record is
// left for the caller to save.
OXSLSYM& OXSLSYM::CHANGEGROUP(const std::string& newGroup) {
    const std::string oldKey = _XCOZ.size() > 3 ? _XCOZ.substr(3) : std::string();
    const std::string newOz = newGroup + numberText(_XSINR);
    const std::string newKey = newOz.size() > 3 ? newOz.substr(3) : std::string();
    // The entry is read from the new library's file under the old key; keys
    // of different lengths cannot name the same position.
    if (oldKey.size() == newKey.size()) {
        app::OYINIFILE ini(positionFile(head(newGroup, 3)));
        // An entry without an angle counts as no position, and nothing is written for the new key.
        if (!ini.GETSTRINGVALUE(oldKey, "3DOffset_Angle").empty()) {
            ini.SETSTRINGVALUE(newKey, "3DOffset_Enable", "1");
            for (const char* key : kPositionKeys) ini.SETSTRINGVALUE(newKey, key, ini.GETSTRINGVALUE(oldKey, key));
        }
    }
    // deriveNumbers overwrites _XCLIB, so the old library is kept for the copy. A move within one
    // library needs no copy, as the paths do not depend on the group.
    const std::string oldLibrary = _XCLIB;
    _XCOZ = newOz;
    deriveNumbers();
    if (_XCLIB != oldLibrary) COPYFILES(oldLibrary);
    return *this;
}

// The section is the OZ without its first three characters, because each library has its own file.
// With disableOnly the stored angles and distances remain and only the enable flag goes to 0.
void OXSLSYM::DELETE3DPOSITION(bool disableOnly) const {
    app::OYINIFILE ini(positionFile(_XCLIB));
    const std::string section = _XCOZ.size() > 3 ? _XCOZ.substr(3) : std::string();
    if (disableOnly)
        ini.SETSTRINGVALUE(section, "3DOffset_Enable", "0");
    else
        (void)ini.DELETESECTION(section);  // a position left behind is one no symbol uses: the symbol is gone
}

void OXSLSYM::GETTYPEOZ() { _XCTYPEOZ = defaultText("SYMPOS_SUBTYPE_" + _XCOZ, "0"); }

// Given a row, copies it and replaces only the description and the type texts passed in. Without
// one, builds a new row with the number, the picture and a pointer to the symbol.
gui::ListViewItem OXSLSYM::BUILDLVITEM(const gui::ListViewItem* item, const std::optional<std::string>& typeText,
                                       const std::optional<std::string>& typeShortText, bool fullOz) const {
    gui::ListViewItem row;
    if (item) {
        row = *item;
    } else {
        // The lock succeeds only when a shared_ptr owns the symbol; otherwise the row carries no
        // symbol. The cast is needed because a const method yields a pointer to const.
        if (auto self = weak_from_this().lock()) row.values["SYM_NR"] = std::const_pointer_cast<OXSLSYM>(self);
        const auto t = static_cast<std::size_t>(titleWidth(mask_));
        const std::string digits = _XCOZ.size() > t ? _XCOZ.substr(t) : std::string();
        if (fullOz && mask_) {
            std::string dsp = mask_->OZINTERN2DSP(_XCOZ, "", "");
            // Blanks in the displayed group number become zeros before the digits are appended.
            for (char& c : dsp)
                if (c == ' ') c = '0';
            row.texts["SYM_NR"] = dsp + common::rtrimSpaces(digits);
        } else {
            row.texts["SYM_NR"] = digits;
        }
        // A symbol without a picture of its own shows the placeholder (image 1).
        row.image = std::max<int>(_XSIIMAGEINDEX, 1);
    }
    row.texts["SYM_DESCR"] = _XCDESCR;
    if (typeText) row.texts["SYM_TYPE"] = *typeText;
    if (typeShortText) row.texts["SYM_TYPESHORTCUT"] = *typeShortText;
    return row;
}

}  // namespace tamo::symbols
