/*
 * Edits and reads a RELUX calculation file as a list of text lines, each record known by the key
 * it begins with. INIT has to come first: it loads the luminaire definitions and the file and adds
 * missing basic records. SETGEOM and SETLUMS then replace records through PATCHDATA, in memory,
 * until WRITEFILE puts the list on disk. GETLUM goes the other way, from placement records to
 * luminaire records, and STORELUM keeps the definition blocks it meets in _XOLUMDATA, from which
 * INSERTLUMS later supplies types the file lacks.
 */
#include "lighting/relux.h"

#include <algorithm>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/usunits.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"

namespace tamo::lighting {

namespace {

// Compares beginnings without regard to case, so "licht;" and "Licht;" find the same records.
// Record keys carry their semicolon so that a longer key with the same start does not match.
bool reluxBegins(const std::string& line, const std::string& key) {
    return line.size() >= key.size() && common::upperAscii(line.substr(0, key.size())) == common::upperAscii(key);
}

void reluxReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not expanded again. The searched text must not be empty, as it would be found at
    // every position.
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

std::string reluxNoQuotes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

}  // namespace

void RELUX::INIT(const std::string& file, const std::string& masterDir) {
    _XCFILE = file;
    // Set before anything else uses it: the definition table and iniValue both work in this
    // folder.
    masterDir_ = masterDir.empty() ? objects::docManLinks().masterDataDirectory() : masterDir;
    _XOLUMDATA = std::make_unique<OXLUMDATA>(masterDir_);
    READFILE();
}

void RELUX::READFILE() {
    _XADATA = common::FILE2ARRAY(_XCFILE, KRECLENGTH);
    // Defaults are added just for keys the file lacks; records already there keep their values.
    if (GETDATA("VER1;").empty()) PATCHDATA("VER1;", {"RELUX V2.1;TEXTDATEI V2.1.HEW;"});
    if (GETDATA("VER2;").empty()) PATCHDATA("VER2;", {";;"});
    if (GETDATA("OB;").empty()) {
        static const char* const values[] = {"\"\"", "\"\"", "\"\"", "\"\"",          "\"\"",     "7.6",
                                             "47.5", "0",    "0",    "\"Wiesbaden\"", "-1.000000"};
        std::vector<std::string> lines;
        lines.reserve(11);
        // The records are numbered from 1, so the sixth value becomes "OB;6;7.6;".
        for (int i = 0; i < 11; ++i) lines.push_back(std::to_string(i + 1) + ";" + values[i] + ";");
        PATCHDATA("OB;", lines);
    }
    if (GETDATA("MA;").empty()) PATCHDATA("MA;", {"1.000000;"});
    if (GETDATA("RA;").empty()) PATCHDATA("RA;", {"0.850000;0;0;999;"});
    WRITEEOF();
}

// The numbers count from 1, so callers subtract 1 to index _XADATA. They hold until lines are
// inserted.
std::vector<int> RELUX::GETDATA(const std::string& key) const {
    std::vector<int> out;
    for (std::size_t i = 0; i < _XADATA.size(); ++i)
        if (reluxBegins(_XADATA[i], key)) out.push_back(static_cast<int>(i) + 1);
    return out;
}

// Replaces the records of a key where they stand. Three old records and two new lines: two are
// overwritten, the third is emptied. One old record and three new lines: one is overwritten and
// two are inserted right behind it. Without old records the lines go to the end, and an empty list
// blanks the old ones.
void RELUX::PATCHDATA(const std::string& key, const std::vector<std::string>& lines) {
    std::size_t insertAt = _XADATA.size();  // 0-based position of the next insertion
    const std::vector<int> existing = GETDATA(key);
    std::size_t next = 0;
    for (const int no : existing) {
        const auto at = static_cast<std::size_t>(no - 1);
        // A surplus old line stays as an empty line, so the file keeps its place.
        _XADATA[at] = next < lines.size() ? key + lines[next] : std::string();
        ++next;
        insertAt = at + 1;
    }
    // Insertion waits until the old records are dealt with, because it would shift the line
    // numbers in existing.
    for (; next < lines.size(); ++next)
        _XADATA.insert(_XADATA.begin() + static_cast<std::ptrdiff_t>(insertAt++), key + lines[next]);
}

bool RELUX::WRITEFILE() const {
    // The file is read by a Windows program: written in its code page.
    std::string bytes;
    // Conversion is done line by line; trailing blanks are dropped and each line ends with CR LF.
    for (const auto& line : _XADATA) bytes += cp::fromUtf8(common::rtrimSpaces(line), cp::CodePage::CP1252) + "\r\n";
    // Written aside and renamed over the calculation file, which stays whole
    // (with the user's own lines) when the disk does not take the new one.
    fs::clearWriteFailure();
    return fs::writeFileAtomic(fs::resolvePath(_XCFILE), bytes);
}

std::string RELUX::GETKEYVAL(const std::string& line, const std::string& key) {
    if (!reluxBegins(line, key)) return {};
    const std::size_t eq = line.find('=');
    // Skips the equals sign and one character behind it, the opening quote or a blank: Power="58"
    // gives 58. A value directly behind the sign would lose its first character. A line that ends
    // with the sign gives an empty text.
    if (eq == std::string::npos || eq + 2 > line.size()) return {};
    return reluxNoQuotes(line.substr(eq + 2));
}

void RELUX::REMOVEWORKPLANE() {
    // The lines are emptied, not erased, so the numbers of the other lines stay valid during the
    // loop.
    for (const int no : GETDATA("XSQ;")) _XADATA[static_cast<std::size_t>(no - 1)].clear();
}

// Both ways write the same records and differ in the room number alone; _XLEXTERNAL has to be set
// before the call.
void RELUX::SETGEOM(const std::vector<std::string>& corners, const std::string& height) {
    if (_XLEXTERNAL)
        SETGEOMEXTERNAL(corners, height);
    else
        SETGEOMINTERNAL(corners, height);
}

void RELUX::SETGEOMINTERNAL(const std::vector<std::string>& corners, const std::string& height) {
    setGeometry("600", corners, height);
}

void RELUX::SETGEOMEXTERNAL(const std::vector<std::string>& corners, const std::string& height) {
    setGeometry("1000", corners, height);
}

std::string RELUX::iniValue(const std::string& section, const std::string& key, const std::string& def) const {
    // The file is opened on each call; def is the answer when the key is missing.
    app::OYINIFILE ini(fs::join(masterDir_, "OXRELUX.INI").string());
    return ini.GETSTRINGVALUE(section, key, def);
}

void RELUX::setGeometry(const std::string& room, const std::vector<std::string>& corners, const std::string& height) {
    const std::string floorCeiling = iniValue("DEFAULTS", "FLOOR_CEILING", "20;70;897F6A;D9D9D9;");
    const std::string wall = iniValue("DEFAULTS", "WALL", "50;A7B5CA;");
    std::vector<std::string> lines;
    // Four corners and a height of 2.8 give, with the defaults,
    // "Geo;600;4;0.0;2.8;20;70;897F6A;D9D9D9;" and then one record per corner, numbered from 1.
    // Texts from the INI file must bring their own closing semicolon, as the defaults do.
    lines.push_back(room + ";" + std::to_string(corners.size()) + ";0.0;" + height + ";" + floorCeiling);
    for (std::size_t i = 0; i < corners.size(); ++i)
        lines.push_back(room + ";" + std::to_string(i + 1) + ";" + corners[i] + ";" + wall);
    PATCHDATA("Geo;", lines);
    REMOVEWORKPLANE();
    WRITEEOF();
}

void RELUX::SETLUMS(const objects::OXIDATAIPC& objects, const objects::OXIOBJECTSETTINGS* settings, double refX,
                    double refY) {
    using objects::OXI;
    // The floor level is subtracted after the conversion to metres, so it is taken as metres.
    // Without settings it is 0 and coordinates pass unchanged.
    const double floorLevel = settings ? num::val(settings->GETPROPVALUE(OXI::KPROPSETTINGS3DFLOORLEVEL)) : 0.0;
    auto metres = [&](double v) { return settings ? settings->SYSTEMTOMETRIC(v) : v; };
    const bool us = app::isUsEdition();
    const auto& units = app::usUnits();

    std::vector<std::string> lines, types;
    for (const auto& object : objects._XAOBJECTS) {
        if (!object || object->GETPROPVALUE(OXI::KPROPOBJECTTYPE) != OXI::KOBJECTTYPESYM) continue;
        std::string type = object->GETPROPVALUE(OXI::KPROPLUMTYPE);
        if (type.empty())
            type = "TAMO_NIL";
        else if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);

        common::OXGPOINT3D at;
        at.FROMSTRING(object->GETPROPVALUE(OXI::KPROPCADCOORD3D));
        double x = metres(at.X()), y = metres(at.Y()), z = metres(at.Z()) - floorLevel;
        // Only the distance from the reference point is converted, so that point keeps its
        // coordinates: with refX 100 and x 110, the 10 are converted and added to 100. GETLUM
        // reverses this with the same reference. Heights have no reference and are converted
        // whole.
        if (us) {
            x = refX + units.FEET2METERS(x - refX);
            y = refY + units.FEET2METERS(y - refY);
            z = units.FEET2METERS(z);
        }
        std::string point = common::OXGPOINT3D(x, y, z).ASSTRING();
        // The point's commas become the file's field separators, which puts x, y and z into fields
        // 2 to 4, where GETLUM reads them.
        std::replace(point.begin(), point.end(), ',', ';');
        lines.push_back("\"" + type + "\";" + point + ";" + object->GETPROPVALUE(OXI::KPROPCARGO) + ";0.0;0.0;");
    }
    // With no luminaires, this blanks the placements of an earlier export.
    PATCHDATA("licht;", lines);
    INSERTLUMS(types);
}

void RELUX::INSERTLUMS(const std::vector<std::string>& types) {
    bool first = true;
    for (const auto& type : types) {
        // A definition already in the file is kept. A type the table does not know is passed over,
        // and its placements stay without a block.
        if (!GETDATA(type).empty()) continue;
        const OXLUMPTR entry = _XOLUMDATA ? _XOLUMDATA->GETLUM(type) : nullptr;
        if (!entry) continue;
        // The end mark and the blank line are written once, and not at all when no block is added.
        // The blocks follow behind the mark.
        if (first) {
            if (GETDATA("EOF").empty()) {
                _XADATA.emplace_back();
                _XADATA.emplace_back("EOF");
            }
            _XADATA.emplace_back();
            first = false;
        }
        for (const auto& line : common::MEMO2ARRAYCRLF(entry->_XCDATA)) _XADATA.push_back(line);
    }
}

bool RELUX::GETLUM(double refX, double refY) {
    const std::string format = iniValue("IMPORT", "TEXTFORMAT", "($P0) ($D0)");
    _XALUM.clear();
    const std::vector<int> placements = GETDATA("Licht;");
    // _XALUM was cleared above, so a file without placements leaves no luminaires from an earlier
    // run.
    if (placements.empty()) return false;
    const bool us = app::isUsEdition();
    const auto& units = app::usUnits();

    for (const int no : placements) {
        const auto fields = common::GETSTRWORDSDELIMITER(_XADATA[static_cast<std::size_t>(no - 1)], ';');
        // A placement too short to read ends the import at once: luminaires read before it stay in
        // _XALUM, but the definitions learned so far are not saved.
        if (fields.size() < 6) return false;
        auto lum = std::make_shared<DIALUXSYM>();
        lum->_XFROTATION = num::val(fields[5]) - 90;
        double x = num::val(fields[2]), y = num::val(fields[3]), z = num::val(fields[4]);
        if (us) {
            x = refX + units.METERS2FEET(x - refX);
            y = refY + units.METERS2FEET(y - refY);
            z = units.METERS2FEET(z);
        }
        lum->_XOPOINT = common::OXGPOINT3D(x, y, z);

        const std::string type = reluxNoQuotes(fields[1]);
        // An empty type would match every line, as each line begins with an empty text; it is
        // therefore treated as having no block.
        const std::vector<int> block = type.empty() ? std::vector<int>{} : GETDATA(type);
        if (block.empty()) {
            // Outdoor areas may hold luminaires RELUX does not describe.
            if (_XLEXTERNAL) continue;
            return false;
        }
        lum->_XCLUM = type;
        std::string lumText, power;
        for (std::size_t i = static_cast<std::size_t>(block.front() - 1); i < _XADATA.size(); ++i) {
            const std::string& line = _XADATA[i];
            // Stores a value just when the line begins with the key and the value is not empty, so
            // an empty entry leaves the field as it was.
            auto take = [&](const char* key, std::string& value) {
                if (!reluxBegins(line, key)) return false;
                const std::string v = GETKEYVAL(line, key);
                if (!v.empty()) value = v;
                return !v.empty();
            };
            std::string v;
            if (take("OrderNumber", v)) {
                lum->_XCORDERNR = v;
            } else if (take("Manufacturer", v)) {
                lum->_XCMAN = v;
            } else if (take("Lumtext", v)) {
                lumText = v;
            } else if (take("Power", v)) {
                lum->_XFLOAD = num::val(v);
            } else if (take("Length", v)) {
                lum->_XCLENGTH = v;
                // Sizes in the block are millimetres: 1500 becomes 1.5.
                lum->_XFLENGTH = num::val(v) * 0.001;
            } else if (take("ProdGroupTxt", v)) {
                lum->_XCPRODGROUP = v;
            } else if (take("Name", v)) {
                lum->_XCNAME = v;
            } else if (take("NumLamps", v)) {
                lum->_XCNOLAMPS = v;
            } else if (take("MaxPower", v)) {
                lum->_XCLAMPSPOWER = v;
            } else if (take("Width", v)) {
                lum->_XCWIDTH = v;
                lum->_XFWIDTH = num::val(v) * 0.001;
                // A width of 0 marks a round luminaire, and the length then serves as its width.
                // The length has to be known by then, so its line must stand before this one.
                lum->_XISHAPE = lum->_XFWIDTH == 0 ? 1 : 0;
                if (lum->_XISHAPE == 1) lum->_XFWIDTH = lum->_XFLENGTH;
            } else if (reluxBegins(line, "Height")) {
                if (take("Height", v)) lum->_XFDEPTH = num::val(v) * 0.001;
                // The height line ends the reading even when it has no value; without this stop
                // the loop would run on into the next type's block.
                break;
            }
        }
        // Done after the loop so that each size is converted once. The texts _XCLENGTH and
        // _XCWIDTH keep the millimetres, which the short text shows as "mm".
        if (us) {
            lum->_XFLENGTH = units.METERS2FEET(lum->_XFLENGTH);
            lum->_XFWIDTH = units.METERS2FEET(lum->_XFWIDTH);
            lum->_XFDEPTH = units.METERS2FEET(lum->_XFDEPTH);
        }
        // With the default format, the name "Spot", length 1200 and width 300 give "Spot
        // 1200x300mm".
        std::string shortText = format;
        reluxReplaceAll(shortText, "($M0)", lum->_XCMAN);
        reluxReplaceAll(shortText, "($T0)", lum->_XCPRODGROUP);
        reluxReplaceAll(shortText, "($P0)", lum->_XCNAME);
        reluxReplaceAll(shortText, "($L0)", lum->_XCNOLAMPS + "x" + lum->_XCLAMPSPOWER + "W");
        reluxReplaceAll(shortText, "($D0)", lum->_XCLENGTH + "x" + lum->_XCWIDTH + "mm");
        lum->_XCDESCR = shortText;
        lum->_XCLONGDESCR = lum->_XCNAME + "\\n" + (lumText.empty() ? std::string() : FIXLONGDESCR(lumText));
        // Power is given per lamp: 2 lamps of 58 make 116. A missing or zero lamp count leaves the
        // load as it is.
        lum->_XFLOAD *= std::max(1.0, num::val(lum->_XCNOLAMPS));
        // The result is not needed, since false is also the normal answer for a type already
        // known.
        STORELUM(type, block.front(), shortText);
        _XALUM.push_back(lum);
    }
    // The definitions learned are kept for the next import; a table that
    // could not be opened at all was reported when it was opened.
    return !_XOLUMDATA || _XOLUMDATA->_XSIRC == -1 || _XOLUMDATA->SAVE2DB();
}

// Copies a type's block from its first line to the second line that begins with "}" at or after
// the "CAD" line. Braces before "CAD" are not counted. If the file ends earlier, nothing is
// stored, so no half block gets into the table, and a known type is not replaced.
bool RELUX::STORELUM(const std::string& type, int firstLine, const std::string& shortText) {
    if (!_XOLUMDATA || _XOLUMDATA->SEEKLUM(type) > 0 || firstLine < 1) return false;
    const auto first = static_cast<std::size_t>(firstLine - 1);
    std::size_t i = first;
    for (; i < _XADATA.size(); ++i)
        if (reluxBegins(common::trimSpaces(_XADATA[i]), "CAD")) break;
    int braces = 0;
    for (; i < _XADATA.size(); ++i)
        if (reluxBegins(common::trimSpaces(_XADATA[i]), "}") && ++braces == 2) break;
    if (i >= _XADATA.size()) return false;
    auto entry = std::make_shared<OXLUM>();
    entry->_XCTAG = type;
    entry->_XCDESCR = shortText;
    // One CR LF per line is what INSERTLUMS splits the text by when it writes the block out again.
    for (std::size_t l = first; l <= i; ++l) entry->_XCDATA += _XADATA[l] + "\r\n";
    return _XOLUMDATA->ADDLUM(entry);
}

std::string RELUX::FIXLONGDESCR(const std::string& text) {
    std::string plain = text;
    reluxReplaceAll(plain, "\\V2.3", "");
    // A tab counts as one character but shows wider, so it is replaced before the text is broken
    // into lines.
    reluxReplaceAll(plain, "\t", "   ");
    std::string out;
    for (std::string line : common::MEMO2ARRAY(plain, 40)) {
        // Counted in characters, not bytes, so umlauts do not shorten the padding: a line of 12
        // characters gets 28 blanks, then a backslash and an n.
        const std::size_t len = cp::utf8Length(line);
        if (len < 40) line.append(40 - len, ' ');
        out += line + "\\n";
    }
    return out;
}

}  // namespace tamo::lighting
