#include "tender/filters/kdx.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include "app/values/countcheck.h"
#include "app/values/oyinifile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/editor/editordefaults.h"
#include "tender/import/importpipeline.h"

namespace tamo::tender::filters {

namespace {

// The longest value the settings-file class reads; a longer one would be cut.
constexpr std::size_t kKdxValueLength = 511;

// How often a reading is taken again while the file keeps changing under it.
constexpr int kKdxReadings = 3;

std::string kdxText(const KDXREADING& file, const std::string& section, const std::string& key) {
    return file.text(section, key);
}

double kdxNumber(const KDXREADING& file, const std::string& section, const std::string& key) {
    return num::val(file.text(section, key));
}

// An id out of the short range reads as 0 (no share), never cast; rc says so.
std::int16_t kdxShort(const KDXREADING& file, const std::string& section, const std::string& key, std::int16_t& rc) {
    const double value = kdxNumber(file, section, key);
    if (importNumberInRange(value, 32767)) return static_cast<std::int16_t>(value);
    rc = 1;
    return 0;
}

// A stated count as a whole number of entries: CHECK refuses what lies
// beyond an int.
int kdxCount(double stated) { return importNumberInRange(stated, 2147483647.0) ? static_cast<int>(stated) : 0; }

// The line of each section's head (the first, by its name folded), and the
// first line whose value is longer than the settings-file class reads (0
// when none): numbered once as the file is split.
struct KdxLines {
    std::map<std::string, long> sections;
    long overlong = 0;
    std::string overlongKey;
    // A section that comes again (a file read twice over): which one the
    // reader took would be a guess.
    long twice = 0;
    std::string twiceName;

    explicit KdxLines(std::string_view bytes) {
        for (const IMPORTLINE& line : importNumberedLines(bytes)) {
            const std::string_view text = line.text;
            if (!text.empty() && text.front() == '[') {
                const std::size_t end = text.find(']');
                if (end != std::string_view::npos &&
                    !sections.emplace(fs::foldCase(std::string(text.substr(1, end - 1))), line.number).second &&
                    twice == 0) {
                    twice = line.number;
                    twiceName = std::string(text.substr(0, end + 1));
                }
            } else if (const std::size_t eq = text.find('=');
                       eq != std::string_view::npos && overlong == 0 && text.size() - eq - 1 > kKdxValueLength) {
                overlong = line.number;
                overlongKey = common::trimSpaces(std::string(text.substr(0, eq)));
            }
        }
    }
    long of(const std::string& section) const {
        const auto found = sections.find(fs::foldCase(section));
        return found == sections.end() ? 0 : found->second;
    }
};

// Lines key1, key2 ... up to the first missing number, each followed by
// CR LF; an empty line in between stays.
std::string kdxLines(const KDXREADING& file, const std::string& section, const std::string& key) {
    std::string text;
    for (int k = 1;; ++k) {
        const std::optional<std::string> line = file.value(section, key + std::to_string(k));
        if (!line) break;
        text += *line + "\r\n";
    }
    return text;
}

// As many of `stated` entries as the bytes have lines (each entry needs one).
int kdxLineBound(const std::optional<std::string>& bytes, long long stated) {
    if (stated <= 0 || !bytes || bytes->empty()) return 0;
    long long lines = std::count(bytes->begin(), bytes->end(), '\n');
    if (bytes->back() != '\n') ++lines;
    return static_cast<int>(std::min(lines, stated));
}

// The first of the sections stem1 .. stem<stated> the reading lacks, as
// "[stem<i>]"; empty when all are there. No more are looked up than the
// file's size can hold.
std::string kdxMissingSection(const KDXREADING& file, const std::string& stem, long long stated) {
    if (stated <= 0) return {};
    const long long size = file.bytes() ? static_cast<long long>(file.bytes()->size()) : 0;
    const long long limit = std::min(stated, size / static_cast<long long>(stem.size() + 4));
    long long n = 0;
    while (n < limit && file.hasSection(stem + std::to_string(n + 1))) ++n;
    return n < stated ? "[" + stem + std::to_string(n + 1) + "]" : std::string();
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

KDXREADING::KDXREADING(const std::string& file) : snapshot_(std::string()) {
    // The name as the settings-file class resolves it.
    const std::string path = app::OYINIFILE(file).CFILE();
    const auto read = [&path]() -> std::optional<std::string> {
        try {
            return fs::readFile(fs::resolvePath(std::string_view(path)));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    // The values are taken between two readings of the bytes: when both are
    // the same, bytes and values are of one version of the file.
    for (int attempt = 0; attempt < kKdxReadings && !steady_; ++attempt) {
        bytes_ = read();
        snapshot_ = profile::Snapshot(path);
        steady_ = read() == bytes_;
    }
}

std::optional<std::string> KDXREADING::value(const std::string& section, const std::string& key) const {
    const char* const none = app::OYINIFILE::NIL_TOKEN();
    std::string text = snapshot_.getString(section, key, none, kKdxValueLength + 1);
    if (text == none) return std::nullopt;
    return text;
}

std::string KDXREADING::text(const std::string& section, const std::string& key) const {
    return value(section, key).value_or(std::string());
}

void KDXSETTINGS::INIT(const KDXREADING& file) {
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

void KDXPROJECT::INIT(const KDXREADING& file) {
    _XCCURRENCY = common::upperAscii(kdxText(file, "Projekt", "Waehrung"));
}

void KDXTITEL::INIT(const KDXREADING& file, int n) {
    _XINR = n;
    const std::string s = "Titel" + std::to_string(n);
    _XCOZ = kdxText(file, s, "OZ");
    _XCDESCR = kdxText(file, s, "Descr");
}

void KDXPOS::INIT(const KDXREADING& file, int n) {
    _XIPOS = n;
    const std::string s = "Pos" + std::to_string(n);
    // A number too large to store reads as 0 and is named for the refusal.
    const auto kdxNumber = [this](const KDXREADING& f, const std::string& section, const std::string& key) {
        const std::string text = f.text(section, key);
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
    file_ = std::make_unique<KDXREADING>(file);
    _XFVERSION = kdxNumber(*file_, "Settings", "Version");
    _XCPHASE = kdxText(*file_, "Settings", "Phase");
    statedTitel_ = kdxNumber(*file_, "Settings", "Titel");
    statedPos_ = kdxNumber(*file_, "Settings", "Pos");
    // Missing sections read as empty ones, but never more than the file has lines.
    _XITITEL = kdxLineBound(file_->bytes(), kdxCount(statedTitel_));
    _XIPOS = kdxLineBound(file_->bytes(), kdxCount(statedPos_));
    for (const double stated : {statedTitel_, statedPos_})
        if (!importNumberInRange(stated, 2147483647.0) || stated < 0) _XSIRC = 1;
}

std::optional<IMPORTFAULT> KDXIMPORT::CHECK() {
    if (!file_->steady()) return IMPORTFAULT{0, "Die Datei wurde während des Lesens geändert.", {}};
    const std::optional<std::string>& bytes = file_->bytes();
    if (!bytes) return IMPORTFAULT{0, "Die Datei ist leer.", {}};
    if (auto fault = importCheckText(*bytes)) return fault;
    const KdxLines lines(*bytes);
    const long settingsLine = lines.of("Settings");
    if (settingsLine == 0) return IMPORTFAULT{0, "Die Datei ist keine KDX-Datei: der Abschnitt [Settings] fehlt.", {}};
    for (const auto& [key, stated] : {std::pair<const char*, double>{"Titel", statedTitel_}, {"Pos", statedPos_}})
        if (!importNumberInRange(stated, 2147483647.0) || stated < 0)
            return IMPORTFAULT{settingsLine, "Zahl außerhalb des zulässigen Bereichs:",
                               std::string(key) + "=" + kdxText(*file_, "Settings", key)};
    // Every counted section must be there: a file cut short lacks the last ones.
    for (const auto& [name, stated] : {std::pair<std::string, double>{"Titel", statedTitel_}, {"Pos", statedPos_}}) {
        const std::string missing = kdxMissingSection(*file_, name, kdxCount(stated));
        if (!missing.empty()) return IMPORTFAULT{0, app::kListIncomplete, missing};
    }
    for (int n = 1; n <= _XIPOS; ++n) {
        const KDXPOS p = GETPOS(n);
        if (p._XSIRC != 0)
            return IMPORTFAULT{lines.of("Pos" + std::to_string(n)),
                               "Zahl außerhalb des zulässigen Bereichs:", p._XCOUTOFRANGE};
    }
    if (lines.twice != 0) return IMPORTFAULT{lines.twice, "Abschnitt doppelt vorhanden:", lines.twiceName};
    // A value is taken whole or the file not at all.
    if (lines.overlong != 0)
        return IMPORTFAULT{lines.overlong, "Ein Wert ist länger als 511 Zeichen:", lines.overlongKey};
    if (bytes->back() != '\n')
        return IMPORTFAULT{
            importLineOf(*bytes, bytes->size() - 1), "Die Datei ist unvollständig: ihre letzte Zeile bricht ab.", {}};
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
