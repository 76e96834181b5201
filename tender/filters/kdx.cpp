#include "tender/filters/kdx.h"

#include <algorithm>
#include <cctype>

#include "app/countedread.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/editor/editordefaults.h"

namespace tamo::tender::filters {

namespace {

std::string kdxText(app::OYINIFILE& file, const std::string& section, const std::string& key) {
    return file.GETSTRINGVALUE(section, key);
}

double kdxNumber(app::OYINIFILE& file, const std::string& section, const std::string& key) {
    return num::val(file.GETSTRINGVALUE(section, key));
}

// An id out of the short range reads as 0 (no share), never cast; rc says so.
std::int16_t kdxShort(app::OYINIFILE& file, const std::string& section, const std::string& key, std::int16_t& rc) {
    const double value = kdxNumber(file, section, key);
    if (importNumberInRange(value, 32767)) return static_cast<std::int16_t>(value);
    rc = 1;
    return 0;
}

// A stated count as a whole number of entries: CHECK refuses what lies
// beyond an int.
int kdxCount(double stated) { return importNumberInRange(stated, 2147483647.0) ? static_cast<int>(stated) : 0; }

// The line of the section's head, 0 when it cannot be found.
long kdxSectionLine(const std::string& bytes, const std::string& section) {
    const std::string folded = fs::foldCase(bytes), head = fs::foldCase("[" + section + "]");
    for (std::size_t at = folded.find(head); at != std::string::npos; at = folded.find(head, at + 1))
        if (at == 0 || folded[at - 1] == '\n') return importLineOf(bytes, at);
    return 0;
}

// Lines key1, key2 ... up to the first missing number, each followed by
// CR LF; an empty line in between stays.
std::string kdxLines(app::OYINIFILE& file, const std::string& section, const std::string& key) {
    std::string text;
    for (int k = 1;; ++k) {
        const Value line = file.GETDATA(section, key + std::to_string(k));
        if (file._XLNOSUCHENTRY) break;
        text += line.textOr() + "\r\n";
    }
    return text;
}

// The check boxes of the options dialog and their keys in the defaults store.
struct KdxOption {
    const char* box;
    const char* key;
    bool KDXOPTIONSDIALOG::*member;
};
constexpr KdxOption kKdxOptions[] = {{"CBPOS", "KDXIN_POS", &KDXOPTIONSDIALOG::_XLPOS},
                                     {"CBPREISE", "KDXIN_PREISE", &KDXOPTIONSDIALOG::_XLPREISE},
                                     {"CBKOSTEN", "KDXIN_KOSTEN", &KDXOPTIONSDIALOG::_XLKOSTEN},
                                     {"CBZEITEN", "KDXIN_ZEITEN", &KDXOPTIONSDIALOG::_XLZEITEN}};

}  // namespace

void KDXSETTINGS::INIT(app::OYINIFILE& file) {
    const std::string s = "Settings";
    _XCOZMASKE = kdxText(file, s, "Struktur");
    _XCEP1DESCR = kdxText(file, s, "EP1Descr");
    _XSIEP1ID = kdxShort(file, s, "EP1ID", _XSIRC);
    _XCEP2DESCR = kdxText(file, s, "EP2Descr");
    _XSIEP2ID = kdxShort(file, s, "EP2ID", _XSIRC);
    _XCEP3DESCR = kdxText(file, s, "EP3Descr");
    _XSIEP3ID = kdxShort(file, s, "EP3ID", _XSIRC);
    _XCEP4DESCR = kdxText(file, s, "EP4Descr");
    _XSIEP4ID = kdxShort(file, s, "EP4ID", _XSIRC);
}

void KDXPROJECT::INIT(app::OYINIFILE& file) { _XCCURRENCY = common::upperAscii(kdxText(file, "Projekt", "Waehrung")); }

void KDXTITEL::INIT(app::OYINIFILE& file, int n) {
    _XINR = n;
    const std::string s = "Titel" + std::to_string(n);
    _XCOZ = kdxText(file, s, "OZ");
    _XCDESCR = kdxText(file, s, "Descr");
}

void KDXPOS::INIT(app::OYINIFILE& file, int n) {
    _XIPOS = n;
    const std::string s = "Pos" + std::to_string(n);
    // A number too large to store reads as 0 and is named for the refusal.
    const auto kdxNumber = [this](app::OYINIFILE& f, const std::string& section, const std::string& key) {
        const std::string text = f.GETSTRINGVALUE(section, key);
        const double value = num::val(text);
        if (importNumberInRange(value)) return value;
        if (_XCOUTOFRANGE.empty()) _XCOUTOFRANGE = key + "=" + text;
        _XSIRC = 1;
        return 0.0;
    };
    _XCOZ = kdxText(file, s, "OZ");
    _XCUPOS = kdxText(file, s, "UPos");
    _XFMENGE = kdxNumber(file, s, "Menge");
    _XCEINHEIT = kdxText(file, s, "Einheit");
    _XCMATCODE = kdxText(file, s, "MATCODE");
    _XCKURZTEXT = kdxLines(file, s, "KurzText");
    _XCLANGTEXT = kdxLines(file, s, "LangText");
    _XFEP1 = kdxNumber(file, s, "EP1");
    _XFEP2 = kdxNumber(file, s, "EP2");
    _XFEP3 = kdxNumber(file, s, "EP3");
    _XFEP4 = kdxNumber(file, s, "EP4");
    _XFKOSTEN = kdxNumber(file, s, "Kosten");
    _XFKOSTEN1 = kdxNumber(file, s, "Kosten1");
    _XFKOSTEN2 = kdxNumber(file, s, "Kosten2");
    _XFKOSTEN3 = kdxNumber(file, s, "Kosten3");
    _XFSTUNDEN = kdxNumber(file, s, "Stunden");
}

void KDXIMPORT::INIT(const std::string& file) {
    path_ = file;
    file_ = std::make_unique<app::OYINIFILE>(file);
    _XFVERSION = kdxNumber(*file_, "Settings", "Version");
    _XCPHASE = kdxText(*file_, "Settings", "Phase");
    statedTitel_ = kdxNumber(*file_, "Settings", "Titel");
    statedPos_ = kdxNumber(*file_, "Settings", "Pos");
    // Missing sections read as empty ones, but never more than the file has lines.
    _XITITEL = app::LINEBOUNDCOUNT(path_, kdxCount(statedTitel_));
    _XIPOS = app::LINEBOUNDCOUNT(path_, kdxCount(statedPos_));
    for (const double stated : {statedTitel_, statedPos_})
        if (!importNumberInRange(stated, 2147483647.0) || stated < 0) _XSIRC = 1;
}

std::optional<IMPORTFAULT> KDXIMPORT::CHECK() {
    std::optional<std::string> bytes;
    try {
        bytes = fs::readFile(fs::resolvePath(std::string_view(path_)));
    } catch (const std::exception&) {
        bytes.reset();
    }
    if (!bytes) return IMPORTFAULT{0, "Die Datei ist leer.", {}};
    if (auto fault = importCheckText(*bytes)) return fault;
    if (kdxSectionLine(*bytes, "Settings") == 0)
        return IMPORTFAULT{0, "Die Datei ist keine KDX-Datei: der Abschnitt [Settings] fehlt.", {}};
    const long settingsLine = kdxSectionLine(*bytes, "Settings");
    for (const auto& [key, stated] : {std::pair<const char*, double>{"Titel", statedTitel_}, {"Pos", statedPos_}})
        if (!importNumberInRange(stated, 2147483647.0) || stated < 0)
            return IMPORTFAULT{settingsLine, "Zahl außerhalb des zulässigen Bereichs:",
                               std::string(key) + "=" + kdxText(*file_, "Settings", key)};
    // Every counted section must be there: a file cut short lacks the last ones.
    for (const auto& [name, stated] : {std::pair<std::string, double>{"Titel", statedTitel_}, {"Pos", statedPos_}}) {
        const std::string& stem = name;  // a lambda takes no structured binding (clang 14)
        const app::COUNTCHECK check = app::CHECKCOUNT(path_, kdxCount(stated), [&stem](int i) {
            return app::COUNTEDENTRY{stem + std::to_string(i), ""};
        });
        if (!check.missing.empty()) return IMPORTFAULT{0, app::kListIncomplete, check.missing};
    }
    for (int n = 1; n <= _XIPOS; ++n) {
        const KDXPOS p = GETPOS(n);
        if (p._XSIRC != 0)
            return IMPORTFAULT{kdxSectionLine(*bytes, "Pos" + std::to_string(n)),
                               "Zahl außerhalb des zulässigen Bereichs:", p._XCOUTOFRANGE};
    }
    if (bytes->back() != '\n')
        return IMPORTFAULT{importLineOf(*bytes, bytes->size() - 1),
                           "Die Datei ist unvollständig: ihre letzte Zeile bricht ab.", {}};
    return std::nullopt;
}

KDXSETTINGS KDXIMPORT::GETSETTINGS() { return KDXSETTINGS(*file_); }
KDXPROJECT KDXIMPORT::GETPROJECT() { return KDXPROJECT(*file_); }
KDXTITEL KDXIMPORT::GETTITEL(int n) { return KDXTITEL(*file_, n); }
KDXPOS KDXIMPORT::GETPOS(int n) { return KDXPOS(*file_, n); }

std::vector<std::string> KDXIMPORT::GETOZARRAY() {
    std::vector<std::string> ozs;
    for (int n = 1; n <= _XIPOS; ++n) ozs.push_back(kdxText(*file_, "Pos" + std::to_string(n), "OZ"));
    return ozs;
}

KDXOPTIONSDIALOG::KDXOPTIONSDIALOG(QWidget* owner) : KDXOPTIONSWIN(owner) {
    setClassName("KDXOPTIONSDIALOG");
    for (const KdxOption& o : kKdxOptions)
        get<gui::CheckBox>(o.box).setChecked(editordefaults::get(o.key, Value(true)).logicalOr(true));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void KDXOPTIONSDIALOG::PBOK() {
    for (const KdxOption& o : kKdxOptions) {
        this->*o.member = get<gui::CheckBox>(o.box).isChecked();
        editordefaults::set(o.key, Value(this->*o.member));
    }
    (void)ENDDIALOG(0);
}

}  // namespace tamo::tender::filters
