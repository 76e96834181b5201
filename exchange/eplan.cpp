// The EPLAN page export.
#include "exchange/eplan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "boards/oxattribs.h"
#include "boards/schematicdata.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "drawings/oxdwg.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "results/resultlinks.h"

namespace tamo::exchange {

namespace {

// Marks a placed element's line. PATCHXCOORDINBUFFER reads the x coordinate from position 4, the
// length of this prefix, up to the first comma.
constexpr const char* kEplanPlaced = "850 ";
constexpr int kEplanLineWidth = 80;

bool eplanPlaced(const std::string& line) { return line.rfind(kEplanPlaced, 0) == 0; }

// A file of the user's folders, written with backslashes or not.
std::filesystem::path eplanFile(const std::string& path) { return fs::resolvePath(fs::normalizeSeparators(path)); }

// Every occurrence of the tag replaced, left to right.
std::string eplanReplaceAll(std::string line, const std::string& tag, const std::string& value) {
    // The search goes on behind the inserted value, so a value containing the tag is not replaced
    // again: "#1" with value "#12" gives "#12" and stops there. The tag must not be empty, as an
    // empty one is found at every position; EXPANDTAGSINBUFFER skips such rules.
    for (std::size_t at = line.find(tag); at != std::string::npos; at = line.find(tag, at + value.size()))
        line.replace(at, tag.size(), value);
    return line;
}

}  // namespace

// ---- tag rules

EPLANATTRIB& EPLANATTRIB::READFROMINIFILE(app::OYINIFILE& file, int n) {
    // Rule 3 is read from "Att3Tag", "Att3Type" and "Att3Val".
    const std::string att = "Att" + std::to_string(n);
    _XCTAG = file.GETSTRINGVALUE("ATTRIBS", att + "Tag");
    _XSITYPE = static_cast<std::int16_t>(file.GETINTVALUE("ATTRIBS", att + "Type", 0));
    _XCVAL = file.GETSTRINGVALUE("ATTRIBS", att + "Val");
    return *this;
}

// ---- settings

EPLANSETTINGS::EPLANSETTINGS() { INIT(); }
EPLANSETTINGS::~EPLANSETTINGS() = default;

// Without "EPLAN.INI" only _XSIRC is set to -1; EPLAN::INIT takes the code over, and the first
// link of installEplanExport reads it to tell whether the export is available.
void EPLANSETTINGS::INIT() {
    file_ = std::make_unique<app::OYINIFILE>(app::masterDataFile("EPLAN.INI"));
    if (!std::filesystem::is_regular_file(eplanFile(file_->CFILE()))) {
        _XSIRC = -1;
        return;
    }
    app::OYINIFILE& f = *file_;
    _XCEXFPATH = f.GETSTRINGVALUE("SETTINGS", "EXFPATH", "\\EPLAN");
    _XFSCALEFACTOR = f.GETFLOATVALUE("SETTINGS", "SCALEFACTOR", 40.0);
    _XIBASEX = f.GETINTVALUE("SETTINGS", "BASEX", 40);
    _XCTEMPLATEPROJECT = f.GETSTRINGVALUE("TEMPLATES", "PROJECT");
    // Pairs each INI key with its field, so a further template needs one more line here. GEN
    // chooses among First, Middle, Last and Single by the page's position.
    const std::pair<const char*, std::string*> templates[] = {{"SSFirst", &_XCSSFIRST},
                                                              {"SSMiddle", &_XCSSMIDDLE},
                                                              {"SSLast", &_XCSSLAST},
                                                              {"SSSingle", &_XCSSSINGLE},
                                                              {"NPEFirst", &_XCNPEFIRST},
                                                              {"NPEMiddle", &_XCNPEMIDDLE},
                                                              {"NPELast", &_XCNPELAST},
                                                              {"NPESingle", &_XCNPESINGLE},
                                                              {"L1", &_XCL1},
                                                              {"L2", &_XCL2},
                                                              {"L3", &_XCL3}};
    for (const auto& [key, field] : templates) *field = f.GETSTRINGVALUE("TEMPLATES", key);
    // Emptied first, so that a second INIT does not double the rules. They are kept in the order
    // of their numbers, which EXPANDTAGSINBUFFER depends on.
    _XAATTS.clear();
    const int rules = f.GETINTVALUE("ATTRIBS", "HowMany", 0);
    for (int n = 1; n <= rules; ++n) _XAATTS.push_back(EPLANATTRIB().READFROMINIFILE(f, n));
}

// A symbol without an entry counts as 40 wide, before scaling.
int EPLANSETTINGS::GETSYMSIZE(const std::string& symbol) const {
    return file_ ? file_->GETINTVALUE("SIZE", symbol, 40) : 40;
}

// Joined without a separator: EXFPATH has to begin with one, as the default does.
std::string EPLANSETTINGS::templateFolder() const { return app::masterDataDirectory() + _XCEXFPATH; }

// ---- export

EPLAN::EPLAN(std::string file) { INIT(std::move(file)); }

void EPLAN::INIT(std::string file) {
    _XCFILE = std::move(file);
    if (_XOSETTINGS._XSIRC == -1) _XSIRC = -1;
}

// With the defaults 40 * 40.0 = 1600. It is both the x of the first symbol and the origin that
// PATCHXCOORDINBUFFER subtracts from a macro's coordinates.
long EPLAN::pageStart() const { return static_cast<long>(_XOSETTINGS._XIBASEX * _XOSETTINGS._XFSCALEFACTOR); }

// Emptied before anything can fail, so a failed load does not leave the previous macro behind. The
// text is UTF-8 from here on; GEN converts back to CP1252 when it writes. An empty file counts as
// not loaded.
bool EPLAN::LOADBUFFER(const std::string& path) {
    buffer.clear();
    const auto file = eplanFile(path);
    if (!std::filesystem::is_regular_file(file)) return false;
    const auto bytes = fs::readFile(file);
    if (!bytes) return false;
    buffer = common::MEMO2ARRAY(cp::toUtf8(*bytes, cp::CodePage::CP1252), kEplanLineWidth);
    return !buffer.empty();
}

// Appends and leaves the buffer as it is; the next LOADBUFFER or PAGE2BUFFER replaces it.
bool EPLAN::FLUSHBUFFER() {
    output += common::ARRAY2MEMO(buffer);
    return true;
}

bool EPLAN::PAGE2BUFFER(int page) {
    buffer = {"901 " + std::to_string(page), "902 1", "909 3"};
    return true;
}

// The first placed line itself stays. Without one the buffer is unchanged, which writeMacro uses
// to write the macro whole, while symbol macros are skipped.
bool EPLAN::REMOVEHEADERFROMBUFFER() {
    const auto first = std::find_if(buffer.begin(), buffer.end(), eplanPlaced);
    if (first == buffer.end()) return false;
    buffer.erase(buffer.begin(), first);
    return true;
}

bool EPLAN::PATCHXCOORDINBUFFER(long x) {
    for (auto& line : buffer) {
        if (!eplanPlaced(line)) continue;
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos) return false;
        const auto own = static_cast<long>(num::val(line.substr(4, comma - 4)));
        // Keeps the element's offset within the macro: with page start 1600 and x = 3200, "850
        // 1700,5" becomes "850 3300,5". The rest from the comma on is untouched.
        line = kEplanPlaced + std::to_string(own - pageStart() + x) + line.substr(comma);
    }
    return true;
}

bool EPLAN::EXPANDTAGSINBUFFER(const boards::OXATTRIBS& attributes) {
    const auto words = common::GETSTRWORDSDELIMITER(attributes.CEED(), '|');
    // Counts words from 1 and gives an empty text beyond the last. For the key "AL1|7|F" the type
    // KTYPEKNR therefore yields "-F.7" and KTYPESKNR "-F.S7".
    const auto word = [&words](std::size_t n) { return n <= words.size() ? words[n - 1] : std::string(); };
    const auto attribute = [&attributes](const std::string& code) -> std::optional<std::string> {
        const auto a = attributes.GETATTRIB(static_cast<int>(num::val(code)));
        if (!a) return std::nullopt;
        return a->_XCVALUE;
    };
    // The size split at its first "X": the part up to and including it, or after it.
    const auto sizePart = [&attribute](const std::string& code, bool first) {
        // "100x50" gives "100x" for the first part and "50" for the second; a size without an "X"
        // or a missing attribute gives an empty text, which removes the tag.
        const std::string size = attribute(code).value_or(std::string());
        const auto x = std::find_if(size.begin(), size.end(), [](char c) { return c == 'X' || c == 'x'; });
        if (x == size.end()) return std::string();
        return first ? std::string(size.begin(), x + 1) : std::string(x + 1, size.end());
    };
    for (auto& line : buffer) {
        if (line.find('#') == std::string::npos) continue;
        // At most one rule is applied to a line: the first whose tag occurs in it and which yields
        // a value. A missing attribute yields none, so a later rule may still serve the line.
        for (const EPLANATTRIB& rule : _XOSETTINGS._XAATTS) {
            if (rule._XCTAG.empty() || line.find(rule._XCTAG) == std::string::npos) continue;
            std::optional<std::string> value;
            switch (rule._XSITYPE) {
            case EPLANATTRIB::KTYPEATT: value = attribute(rule._XCVAL); break;
            case EPLANATTRIB::KTYPEKL:
                // The prefix is written once per page, the number runs on over the whole export.
                // With the value "X" and three terminals on page 1 the texts are "X1", "2", "3",
                // and page 2 begins with "X4".
                value = (terminalPrefixWritten ? std::string() : rule._XCVAL) + std::to_string(terminalNumber);
                terminalPrefixWritten = true;
                ++terminalNumber;
                break;
            case EPLANATTRIB::KTYPEKNR: value = "-" + word(3) + "." + word(2); break;
            case EPLANATTRIB::KTYPEKDIM1: value = sizePart(rule._XCVAL, true); break;
            case EPLANATTRIB::KTYPEKDIM2: value = sizePart(rule._XCVAL, false); break;
            case EPLANATTRIB::KTYPESKNR: value = "-" + word(3) + ".S" + word(2); break;
            default: break;
            }
            if (!value) continue;
            line = eplanReplaceAll(line, rule._XCTAG, *value);
            break;
        }
    }
    return true;
}

// Takes the text between the first character and the next bar: "AL1|7|F" gives "L1". A key without
// a bar behind its first character has no phase and gets no phase macro.
std::string EPLAN::GETPHASE(const std::string& key) {
    if (key.size() < 2) return {};
    const std::size_t bar = key.find('|', 1);
    if (bar == std::string::npos) return {};
    return key.substr(1, bar - 1);
}

bool EPLAN::GEN(const std::vector<std::shared_ptr<drawings::OXDWG>>& drawings) {
    const auto definitions = boards::schematicData().makeAttDefs();
    if (!definitions || definitions->_XSIRC != 0) return false;
    const boards::OXVSETTINGS schematic;
    const EPLANSETTINGS& s = _XOSETTINGS;
    const std::string folder = s.templateFolder() + "\\";
    // A macro without its header, or whole when it has no placed element.
    const auto writeMacro = [this](const std::string& path) {
        if (!LOADBUFFER(path)) return;
        (void)REMOVEHEADERFROMBUFFER();  // without a placed element the macro goes whole
        (void)FLUSHBUFFER();             // appends, always TRUE
    };
    // Both are reset once per export, so a repeated call neither appends to the old text nor
    // continues its terminal numbers.
    output.clear();
    terminalNumber = 1;
    const int n = static_cast<int>(drawings.size());
    for (int i = 1; i <= n; ++i) {
        terminalPrefixWritten = false;
        if (LOADBUFFER(folder + s._XCTEMPLATEPROJECT)) (void)FLUSHBUFFER();  // appends, always TRUE
        (void)PAGE2BUFFER(i);                                                // always TRUE
        (void)FLUSHBUFFER();
        // With one drawing all three are true, so single must be asked first. The middle templates
        // come into use from three drawings on.
        const bool single = n == 1, first = i == 1, last = i == n;
        writeMacro(folder + (single ? s._XCSSSINGLE : first ? s._XCSSFIRST : last ? s._XCSSLAST : s._XCSSMIDDLE));
        writeMacro(folder + (single ? s._XCNPESINGLE : first ? s._XCNPEFIRST : last ? s._XCNPELAST : s._XCNPEMIDDLE));

        const auto& dwg = drawings[static_cast<std::size_t>(i - 1)];
        // Page header and templates are already in the output: a drawing that is null or has no
        // readable material file still gets its page, only without symbols, and the page numbers
        // keep matching the list.
        if (!dwg) continue;
        std::ifstream in(eplanFile(dwg->_XCMATFILE), std::ios::binary);
        if (!in) continue;
        std::vector<boards::OXATTRIBS> symbols;
        boards::OXATTRIBS record(definitions);
        while (record.READFROMMASFILE(in, schematic))
            if (!record.CEED().empty()) symbols.push_back(record);
        in.close();
        // Only the order of the symbols comes from the drawing, not their distance. Symbols with
        // equal x stay in the order of the file.
        std::stable_sort(symbols.begin(), symbols.end(),
                         [](const boards::OXATTRIBS& a, const boards::OXATTRIBS& b) { return a._XFX < b._XFX; });

        long x = pageStart();
        for (const auto& symbol : symbols) {
            const std::string phase = GETPHASE(symbol.CEED());
            const std::string phaseMacro = phase == "L1"   ? s._XCL1
                                           : phase == "L2" ? s._XCL2
                                           : phase == "L3" ? s._XCL3
                                                           : "";
            if (!phaseMacro.empty()) {
                // The phase macro is placed at the symbol's own x, which does not advance in
                // between. If it cannot be loaded or placed, the symbol is left out with it.
                if (!LOADBUFFER(folder + phaseMacro) || !REMOVEHEADERFROMBUFFER() || !PATCHXCOORDINBUFFER(x)) continue;
                (void)FLUSHBUFFER();  // appends, always TRUE
            }
            if (!LOADBUFFER(folder + symbol.CSYMBOL() + ".EXF") || !REMOVEHEADERFROMBUFFER() || !PATCHXCOORDINBUFFER(x))
                continue;
            (void)EXPANDTAGSINBUFFER(symbol);  // always TRUE
            (void)FLUSHBUFFER();
            // Advances only after a symbol was written, so skipped ones leave no gap. With the
            // defaults the first stands at 1600 and the second at 1600 + 40 * 40.0 = 3200.
            x += static_cast<long>(s.GETSYMSIZE(symbol.CSYMBOL()) * s._XFSCALEFACTOR);
        }
    }
    // The export is collected in memory and written in one go, so a failure on the way leaves no
    // half-written file.
    if (!fs::writeFileAtomic(_XCFILE, cp::fromUtf8(output, cp::CodePage::CP1252))) {
        (void)app::FILENOTCREATED(app::OYPARENTWINDOW(), _XCFILE);
        return false;
    }
    return true;
}

void installEplanExport() {
    // The first link builds an EPLAN only to read its state and writes nothing. The export builds
    // its own, so the settings are read afresh each time.
    results::setEplanLinks(results::EPLANLINKS{
        [](const std::string& file) { return EPLAN(file)._XSIRC != -1; },
        [](const results::EplanDoor& door, const std::vector<std::shared_ptr<drawings::OXDWG>>& drawings) {
            return EPLAN(door.file()).GEN(drawings);
        }});
}

}  // namespace tamo::exchange
