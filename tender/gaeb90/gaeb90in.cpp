/*
 * Loads an exchange file line by line into a one-field work table and turns those lines into
 * record kinds, field values and position keys. READGAEBOPENING looks for record 00 from the top
 * and leaves the table standing on it; GAEBPASSEDOVERKINDS carries on from wherever the table
 * stands, so the opening check belongs before it. The field readers are thin adapters over the
 * GETKX readers, dropping or combining results. The normalised mask from the opening record is a
 * form that SPLITPOSOZ and SPLITGROZ accept. The state shared between steps is the work table's
 * record position, which several functions move, and the kind lists, built once on first use.
 */
#include "tender/gaeb90/gaeb90in.h"

#include <algorithm>
#include <filesystem>

#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/codepage/codepage.h"
#include "tender/gaeb90/gaeb90records.h"

namespace tamo::tender {

namespace {

// The characters read as a number, right-aligned in `width` characters.
std::string numberText(std::string_view chars, int width) { return num::str(num::val(chars), width, 0); }

// The entries of the full list whose kinds are given, in the order given.
std::vector<std::string> entriesOf(const std::vector<std::string>& full, const std::vector<std::string>& kinds) {
    std::vector<std::string> out;
    // The kinds drive the outer loop, so the result follows their order and not that of the full
    // list. A kind without an entry in the full list is left out silently, so a mistyped kind
    // shows up only as a missing entry.
    for (const std::string& kind : kinds)
        for (const std::string& entry : full)
            if (GETARRAYSA(entry) == kind) {
                out.push_back(entry);
                // The first entry of a kind wins, so each requested kind adds at most one entry.
                break;
            }
    return out;
}

// Compares only the two kind characters of each entry, so the descriptive text may differ between
// lists without affecting the match.
bool hasKind(const std::vector<std::string>& list, const std::string& kind) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return GETARRAYSA(e) == kind; });
}

}  // namespace

// ---- loading

bool LOADGAEBFILE(const std::string& file, bool oem, const std::string& projectDir, app::OXDBSERVERPTR& table) {
    // Marked ANSI whatever the engine's switch: the lines are Windows text once read.
    return LOADLINESTABLE(file, projectDir, kGaebInCopy, kGaebInTable, {"SATZ", 'C', kGaebLineWidth, 0},
                          dbf::CodePage::CP1252, gaebCodePage(oem), table);
}

// Works through two files in the folder: the copy is the source of the append and the table its
// target. `table` is assigned only after every step has succeeded, so a caller keeps its old table
// on failure. The copy and a table already created stay in the folder in that case.
bool LOADLINESTABLE(const std::string& file, const std::string& folder, const std::string& copyName,
                    const std::string& tableName, const dbf::FieldDef& field, cp::CodePage tablePage,
                    cp::CodePage filePage, app::OXDBSERVERPTR& table) {
    const std::filesystem::path dir = folder;
    const std::string copy = (dir / copyName).string();
    const std::string work = (dir / tableName).string();
    if (!common::COPYFILE32(file, copy, false)) return false;
    {
        dbf::Table fresh;
        if (!fresh.create(work, {field}, dbf::Share::Exclusive, tablePage)) return false;
        // The creating handle holds the table exclusively, so it is closed before the same file is
        // opened again below as a server object.
        fresh.close();
    }
    app::OXDBSERVERPTR loaded;
    if (!app::OOPEN_DBF(work, "", false, loaded, true)) return false;
    if (!data::APPENDSIMPLESDF(*loaded, copy, filePage)) {
        // The server was opened here and has not been handed over yet, so it is closed here before
        // the failure is reported.
        app::CLOSEDB(loaded.get());
        return false;
    }
    // Appending moves the record position, so the table is put back on its first line for the
    // caller.
    loaded->goTop();
    table = std::move(loaded);
    return true;
}

// Moves the table to its end; a caller that still needs its current record must reposition
// afterwards.
std::vector<std::string> legacyWorkLines(app::OXDBSERVER& work) {
    std::vector<std::string> lines;
    for (work.goTop(); !work.eof(); work.skip()) lines.push_back(work.getString("SATZ"));
    return lines;
}

// ---- record kinds

std::string GETGAEBSA(std::string_view line) { return GETKXGAEBSA(line); }

// In a list entry the word "Zeilenart" and a blank fill columns 1-10, so "Zeilenart 26 Langtext"
// gives "26".
std::string GETARRAYSA(std::string_view entry) { return gaebColumns(entry, 11, 12); }

// The entries serve both as display text and as lookup data: GETARRAYSA takes the kind from
// columns 11-12, so a new or edited entry must keep exactly ten characters before its kind. The
// list is built on the first call and the returned reference stays valid afterwards.
const std::vector<std::string>& GAEB81SAARRAY() {
    static const std::vector<std::string> list = {
        "Zeilenart T0 Beginn einer vertraglichen Regelung",
        "Zeilenart T1 Texte einer vertraglichen Regelung",
        "Zeilenart T9 Ende der vertraglichen Regelung",
        "Zeilenart 00 Eröffnungssatz Leistungsverzeichnis",
        "Zeilenart 01 Information Leistungsverzeichnis",
        "Zeilenart 02 Information Projekt",
        "Zeilenart 03 Information Auftraggeber",
        "Zeilenart 07 Zuordnung Leistungsverzeichnis",
        "Zeilenart 08 Kennzeichen für Währung",
        "Zeilenart 10 Beginn eines Loses",
        "Zeilenart 11 Beginn einer LV-Gruppe",
        "Zeilenart 12 Bezeichnung der LV-Gruppe",
        "Zeilenart 20 Beginn eines Hinweistextes",
        "Zeilenart 21 Beginn einer Teilleistung",
        "Zeilenart 24 Beginn einer Unterbeschreibung",
        "Zeilenart 25 Kurztext",
        "Zeilenart 26 Langtext",
        "Zeilenart 27 Zuordnung Mengen/Teilmengen",
        "Zeilenart 28 Wiederholung der Teilleistung mit verkürzter Beschr.",
        "Zeilenart 31 Ende der LV-Gruppe",
        "Zeilenart 33 Ende des Loses",
        "Zeilenart 34 Losgruppe",
        "Zeilenart 35 Lose der Losgruppe",
        "Zeilenart 41 Beginn einer Ausführungsbeschreibung",
        "Zeilenart 42 Beginn eines Blockes innerhalb einer Ausf.-Beschr.",
        "Zeilenart 99 Abschlußsatz Leistungsverzeichnis",
    };
    return list;
}

// A kind listed in GAEB81SAARRAY but not here, such as 27, is one that GAEBPASSEDOVERKINDS reports
// when given this pair of lists.
const std::vector<std::string>& DAVUVEZ81SAARRAY() {
    static const std::vector<std::string> list = entriesOf(
        GAEB81SAARRAY(),
        {"00", "01", "02", "03", "08", "T0", "T1", "T9", "11", "12", "20", "21", "24", "25", "26", "31", "99"});
    return list;
}

// Derived from the phase 81 list, so a change there carries over. Kind 22 is inserted directly
// after 21, which keeps the display in kind order; without an entry 21 it would not be added at
// all.
const std::vector<std::string>& GAEB82SAARRAY() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const std::string& entry : GAEB81SAARRAY()) {
            out.push_back(entry);
            if (GETARRAYSA(entry) == "21") out.push_back("Zeilenart 22 Veranschlagter Einheitspreis");
        }
        return out;
    }();
    return list;
}

// Copies the accepted kinds of phase 81 and adds 22 at the end. Its wording differs from the entry
// in GAEB82SAARRAY, which does not matter for matching because only the kind is compared.
const std::vector<std::string>& DAVUVEZ82SAARRAY() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out = DAVUVEZ81SAARRAY();
        out.push_back("Zeilenart 22 Veranschlagte Daten zur Teilleistung");
        return out;
    }();
    return list;
}

const std::vector<std::string>& GAEB84SAARRAY() {
    static const std::vector<std::string> list = {
        "Zeilenart T0 Beginn einer vertraglichen Regelung",
        "Zeilenart T1 Texte einer vertraglichen Regelung",
        "Zeilenart T9 Ende der vertraglichen Regelung",
        "Zeilenart 00 Eröffnungssatz Leistungsverzeichnis",
        "Zeilenart 01 Information Leistungsverzeichnis",
        "Zeilenart 02 Information Projekt",
        "Zeilenart 03 Information Auftraggeber",
        "Zeilenart 04 Information Bieter/Auftragnehmer",
        "zeilenart 06 Bezeichnung der Einheitspreisaufgliederung",
        "Zeilenart 08 Kennzeichen für Währung",
        "Zeilenart 10 Beginn eines Loses",
        "Zeilenart 23 Angebotsdaten zu der Teilleistung (Position)",
        "Zeilenart 24 Beginn einer Unterbeschreibung",
        "Zeilenart 26 Langtext, nur Bietertextergänzung",
        "Zeilenart 30 Einheitspreisanteile einer Teilleistung (Position)",
        "Zeilenart 32 Angebotsdaten zu einer LV-Gruppe",
        "Zeilenart 33 Ende des Loses",
        "Zeilenart 34 Losgruppe",
        "Zeilenart 35 Lose der Losgruppe",
        "Zeilenart 41 Beginn einer Ausführungsbeschreibung",
        "Zeilenart 42 Beginn eines Blockes innerhalb einer Ausf.-Beschr.",
        "Zeilenart 45 Lohnänderung bei LV-Gruppen, Losen und Losgruppen",
        "Zeilenart 46 Texte für Lohnänderungen",
        "Zeilenart 47 Lohnänderung Leistungsverzeichnis",
        "Zeilenart 99 Abschlußsatz Leistungsverzeichnis",
    };
    return list;
}

// The kinds are picked from the phase 84 list, so a kind added here also needs an entry there.
const std::vector<std::string>& DAVUVEZ84SAARRAY() {
    static const std::vector<std::string> list = entriesOf(
        GAEB84SAARRAY(), {"00", "01", "02", "03", "04", "06", "08", "23", "24", "30", "32", "99"});
    return list;
}

const std::vector<std::string>& GAEB86SAARRAY() {
    static const std::vector<std::string> list = {
        "Zeilenart T0 Beginn einer vertraglichen Regelung",
        "Zeilenart T1 Texte einer vertraglichen Regelung",
        "Zeilenart T9 Ende der vertraglichen Regelung",
        "Zeilenart 00 Eröffnungssatz Leistungsverzeichnis",
        "Zeilenart 01 Information Leistungsverzeichnis",
        "Zeilenart 02 Information Projekt",
        "Zeilenart 03 Information Auftraggeber",
        "Zeilenart 04 Infromation Bieter/Auftragnehmer",
        "Zeilenart 07 Zuordnung Leistungsverzeichnis",
        "Zeilenart 08 Kennzeichen für Währung",
        "Zeilenart 10 Beginn eines Loses",
        "Zeilenart 11 Beginn einer LV-Gruppe",
        "Zeilenart 12 Bezeichnung der LV-Gruppe",
        "Zeilenart 20 Beginn eines Hinweistextes",
        "Zeilenart 21 Beginn einer Teilleistung",
        "Zeilenart 23 Angebotsdaten zu einer Teilleistung (Position)",
        "Zeilenart 24 Beginn einer Unterbeschreibung",
        "Zeilenart 25 Kurztext",
        "Zeilenart 26 Langtext",
        "Zeilenart 27 Zuordnung Mengen/Teilmengen",
        "Zeilenart 28 Wiederholung der Teilleistung mit verkürzter Beschr.",
        "Zeilenart 31 Ende der LV-Gruppe",
        "Zeilenart 32 Angebotsdaten zu einer LV-Gruppe",
        "Zeilenart 33 Ende des Loses",
        "Zeilenart 34 Losgruppe",
        "Zeilenart 35 Lose der Losgruppe",
        "Zeilenart 41 Beginn einer Ausführungsbeschreibung",
        "Zeilenart 42 Beginn eines Blockes innerhalb einer Ausf.-Beschr.",
        "Zeilenart 45 Lohnänderung bei LV-gruppen, Losen und Losgruppen",
        "Zeilenart 46 Texte für Lohnänderung",
        "Zeilenart 47 Lohnänderung Leistungsverzeichnis",
        "Zeilenart 99 Abschlußsatz Leistungsverzeichnis",
    };
    return list;
}

const std::vector<std::string>& DAVUVEZ86SAARRAY() {
    static const std::vector<std::string> list = entriesOf(GAEB86SAARRAY(),
                                                           {"00", "01", "02", "03", "T0", "T1", "T9", "08", "11", "12",
                                                            "20", "21", "23", "24", "25", "26", "31", "32", "99"});
    return list;
}

// ---- record readers

double BUILDGAEBMENGE(std::string_view sign, std::string_view digits) { return BUILDKXGAEBMENGE(sign, digits); }

std::string GAEBINFORMATOZ(std::string_view oz) { return std::string(oz); }

// The legacy imports read through the records' own readers; only the text
// key of 26 is narrower here: its two key-number columns, without the third.
bool GETGAEBSA00(std::string_view line, std::string& phase, std::string& kind, std::string& mask,
                 std::string& version) {
    return GETKXGAEBSA00(line, phase, kind, mask, version);
}

bool GETGAEBSA01(std::string_view line, std::string& text) { return GETKXGAEBSA01(line, text); }

bool GETGAEBSA02(std::string_view line, std::string& text) { return GETKXGAEBSA02(line, text); }

bool GETGAEBSAT1(std::string_view line, std::string& text) { return GETKXGAEBSAT1(line, text); }

bool GETGAEBSA11(std::string_view line, std::string& oz) { return GETKXGAEBSA11(line, oz); }

bool GETGAEBSA12(std::string_view line, std::string& text) { return GETKXGAEBSA12(line, text); }

bool GETGAEBSA20(std::string_view line, std::string& marker, std::string& key) {
    return GETKXGAEBSA20(line, marker, key);
}

// The result is true whatever the underlying reader returns, so it says nothing about whether the
// line was well formed. The status columns are read and dropped.
bool GETGAEBSA21(std::string_view line, std::string& oz, std::string& posart1, std::string& posart2,
                 std::string& postyp, std::string& zz, double& quantity, std::string& unit, std::string& marker,
                 std::string& key) {
    std::string sign, digits, status;
    (void)GETKXGAEBSA21(line, oz, posart1, posart2, postyp, zz, sign, digits, unit, marker, key, status);
    // Sign and digits arrive as separate texts and become one value: with three implied decimals,
    // the digits "00000012500" stand for 12.5.
    quantity = BUILDGAEBMENGE(sign, digits);
    return true;
}

bool GETGAEBSA22(std::string_view line, std::string& oz, double& unitPrice, double& total) {
    return GETKXGAEBSA22(line, oz, unitPrice, total);
}

// Uses the reader of record 22 because both records have their ordinal number and prices in the
// same columns; the factor that record 23 adds is not returned.
bool GETGAEBSA23(std::string_view line, std::string& oz, double& unitPrice, double& total) {
    return GETKXGAEBSA22(line, oz, unitPrice, total);
}

// Handled like record 21: the quantity is built from its sign and digits, and the result is true
// regardless of the underlying reader's.
bool GETGAEBSA24(std::string_view line, std::string& number, double& quantity, std::string& unit, std::string& marker,
                 std::string& key) {
    std::string sign, digits;
    (void)GETKXGAEBSA24(line, number, sign, digits, unit, marker, key);
    quantity = BUILDGAEBMENGE(sign, digits);
    return true;
}

// The output order is the reverse of the underlying reader's, which takes the key before the text.
// Both are strings, so mixing them up would compile without a warning.
bool GETGAEBSA25(std::string_view line, std::string& text, std::string& key) { return GETKXGAEBSA25(line, key, text); }

bool GETGAEBSA26(std::string_view line, std::string& key, std::string& text) {
    (void)GETKXGAEBSA26(line, key, text);
    // Must follow the reader call, which writes its wider key from columns 3-5 into the same
    // variable; this replaces it with columns 3-4. The text from the reader is kept.
    key = gaebText(line, gaeb90::Sa26::keyNumber);
    return true;
}

// The underlying reader also yields the time and the third and fourth shares; they go into locals
// and are dropped.
bool GETGAEBSA30(std::string_view line, double& share1, double& share2) {
    long hours = 0, minutes = 0;
    double share3 = 0, share4 = 0;
    return GETKXGAEBSA30(line, hours, minutes, share1, share2, share3, share4);
}

// Only the total is passed on; the factor and the second amount are read into locals because the
// underlying reader demands them.
bool GETGAEBSA32(std::string_view line, std::string& oz, double& total) {
    double factor = 0, amount = 0;
    return GETKXGAEBSA32(line, oz, total, factor, amount);
}

bool GETGAEBSA99(std::string_view line, double& total) {
    double factor = 0, amount = 0;
    return GETKXGAEBSA99(line, total, factor, amount);
}

// ---- ordinal numbers

std::string normalisedGaebMask(std::string_view mask) {
    std::string out(mask);
    // Zeros become blanks before trimming, so unused places at the end vanish: "12PP00000" becomes
    // "12PP".
    std::replace(out.begin(), out.end(), '0', ' ');
    return common::trimSpaces(out);
}

// An entry containing "0" could never match, because normalisedGaebMask turns every zero of the
// file's mask into a blank before the comparison.
const std::vector<std::string>& legacyGaebMasks() {
    static const std::vector<std::string> masks = {"1122PPPPI", "11PPPPI", "PPPPI", "12PP", "12PPP"};
    return masks;
}

// The mask is compared literally and decides which columns form each part. With "1122PPPPI", the
// number "01020010A" gives " 1", " 2", "  10" and "A": leading zeros turn into blanks because the
// numeric parts pass through numberText.
bool SPLITPOSOZ(std::string_view mask, std::string_view oz, std::string& oz1, std::string& oz2, std::string& oz3,
                std::string& oz4) {
    const auto at = [&](std::size_t from, std::size_t to) { return gaebColumns(oz, from, to); };
    // An index place beyond the number's end is a blank.
    const auto index = [&](std::size_t column) {
        const std::string c = at(column, column);
        return c.empty() ? std::string(" ") : c;
    };
    if (mask == "1122PPPPI") {
        oz1 = numberText(at(1, 2), 2), oz2 = numberText(at(3, 4), 2), oz3 = numberText(at(5, 8), 4), oz4 = index(9);
    } else if (mask == "11PPPPI") {
        // This mask has a single title level, which goes into the second part. The first gets the
        // fixed " 0" that SPLITGROZ also gives as level1 for this mask, so both keys agree there.
        oz1 = " 0", oz2 = numberText(at(1, 2), 2), oz3 = numberText(at(3, 6), 4), oz4 = index(7);
    } else if (mask == "PPPPI") {
        oz1 = "  ", oz2 = "  ", oz3 = numberText(at(1, 4), 4), oz4 = index(5);
    } else if (mask == "12PP") {
        // The one-character levels are taken as they stand, without number conversion. The
        // position number is widened to four characters although the mask has only two places:
        // "1205" gives "1", "2" and "   5".
        oz1 = at(1, 1), oz2 = at(2, 2), oz3 = numberText(at(3, 4), 4), oz4 = " ";
    } else if (mask == "12PPP") {
        oz1 = at(1, 1), oz2 = at(2, 2), oz3 = numberText(at(3, 5), 4), oz4 = " ";
    } else if (mask == "1122PPP00") {
        // Here the position part is three wide and the index part two blanks, so the four parts
        // still add up to nine characters.
        oz1 = numberText(at(1, 2), 2), oz2 = numberText(at(3, 4), 2), oz3 = numberText(at(5, 7), 3), oz4 = "  ";
    } else if (mask == "1122PPPP0") {
        oz1 = numberText(at(1, 2), 2), oz2 = numberText(at(3, 4), 2), oz3 = numberText(at(5, 8), 4), oz4 = " ";
    } else if (mask == "11PPP0000") {
        oz1 = "  ", oz2 = numberText(at(1, 2), 2), oz3 = numberText(at(3, 5), 4), oz4 = " ";
    } else if (mask == "11PPPP0") {
        oz1 = "  ", oz2 = numberText(at(1, 2), 2), oz3 = numberText(at(3, 6), 4), oz4 = " ";
    } else {
        return false;
    }
    return true;
}

// Reads only the title places; position and index places are ignored. With "1122PPPPI", "0102"
// gives " 1" and " 2". Since the result is true even for an unknown mask, a caller cannot use it
// to detect one.
bool SPLITGROZ(std::string_view mask, std::string_view groz, std::string& level1, std::string& level2) {
    const auto at = [&](std::size_t from, std::size_t to) { return gaebColumns(groz, from, to); };
    if (mask == "1122PPP00" || mask == "1122PPPPI" || mask == "1122PPPP0") {
        level1 = numberText(at(1, 2), 2), level2 = numberText(at(3, 4), 2);
    } else if (mask == "11PPPPI" || mask == "11PPPP0") {
        level1 = " 0", level2 = numberText(at(1, 2), 2);
    } else if (mask == "11PPP0000") {
        level1 = " 0", level2 = at(1, 2);
    } else if (mask == "12PP" || mask == "12PPP") {
        level1 = at(1, 1), level2 = at(2, 2);
    } else if (mask == "PPPPI") {
        level1 = " 0", level2 = " 0";
    }
    return true;
}

// ---- short texts

GaebShortText KTGAEB2STRING(const std::vector<std::string>& texts, const std::vector<std::string>& keys) {
    // A position without any keys yields no text either, even if text lines exist.
    if (texts.empty() || keys.empty()) return {};
    constexpr std::size_t kWidth = 35;
    common::StringArray lines, lineKeys;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The two lists may differ in length: a text without a matching key gets an empty one, and
        // surplus keys are ignored.
        const std::string key = i < keys.size() ? keys[i] : std::string();
        std::string current;
        for (const std::string& word : common::GETSTRWORDS(texts[i])) {
            // The 1 is the blank before the next word: 30 characters plus a word of 4 make exactly
            // 35 and fit, a word of 5 starts a new line. Lengths count characters, not bytes, so
            // an umlaut counts once. An empty line is never broken off, so a word longer than the
            // width is not cut here.
            if (!current.empty() && cp::utf8Length(current) + 1 + cp::utf8Length(word) > kWidth) {
                lines.push_back(current);
                lineKeys.push_back(key);
                current.clear();
            }
            current += (current.empty() ? "" : " ") + word;
        }
        // Each input text ends its own output line, so words of two texts never share a line and
        // every line has one definite key. A text without words still yields an empty line.
        lines.push_back(current);
        lineKeys.push_back(key);
    }
    // Both lists grew in step, so line n of the keys belongs to line n of the text.
    return {common::ARRAY2MEMO(lines), common::ARRAY2MEMO(lineKeys)};
}

// ---- format check

GaebOpening READGAEBOPENING(app::OXDBSERVER& table, std::string_view expectedPhase, std::string& phase,
                            std::string& mask) {
    table.goTop();
    while (!table.eof() && GETGAEBSA(table.getString("SATZ")) != "00") table.skip();
    // Leaves before `phase` and `mask` are written, so they keep the caller's values when there is
    // no opening record.
    if (table.eof()) return GaebOpening::Missing;
    std::string kind, fileMask, version;
    (void)GETGAEBSA00(table.getString("SATZ"), phase, kind, fileMask, version);
    mask = normalisedGaebMask(fileMask);
    // The phase is checked before the mask, so a file failing both is reported as OtherPhase. Both
    // outputs are already set here and can be shown to the user.
    if (phase != expectedPhase) return GaebOpening::OtherPhase;
    const auto& masks = legacyGaebMasks();
    if (std::find(masks.begin(), masks.end(), mask) == masks.end()) return GaebOpening::UnknownMask;
    // Anything but exactly "90", including a blank version, counts as the 1985 rules.
    return version == "90" ? GaebOpening::Rules1990 : GaebOpening::Rules1985;
}

std::vector<std::string> GAEBPASSEDOVERKINDS(app::OXDBSERVER& table, const std::vector<std::string>& fullList,
                                             const std::vector<std::string>& acceptedList,
                                             const std::function<void()>& eachRecord) {
    std::vector<std::string> passedOver;
    // Remembered so that the loop can tell a blank final record from a blank one further up.
    const std::uint32_t last = table.lastRec();
    for (; !table.eof(); table.skip()) {
        if (eachRecord) eachRecord();
        const std::string k = GETGAEBSA(table.getString("SATZ"));
        if (hasKind(acceptedList, k)) continue;
        // An empty last line is the file's final line break.
        if (table.recNo() == last && common::trimSpaces(k).empty()) continue;
        const auto entry = std::find_if(fullList.begin(), fullList.end(),
                                        [&](const std::string& e) { return GETARRAYSA(e) == k; });
        // A kind that is known but not accepted appears with its full entry; a blank line before
        // the last record has no entry and is reported as invalid.
        const std::string text = entry != fullList.end() ? *entry : "Ungültige Zeilenart: " + k;
        // Duplicates are detected by the finished text, and the list keeps the order of first
        // appearance in the file.
        if (std::find(passedOver.begin(), passedOver.end(), text) == passedOver.end()) passedOver.push_back(text);
    }
    return passedOver;
}

}  // namespace tamo::tender
