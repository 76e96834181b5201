/*
 * Works out room lighting from six dBase tables that are read whole into memory as text. LITGCALC
 * computes the room index, checks the inputs against the tables, then walks the equipments of the
 * chosen luminaire type and interpolates an efficiency for each. Mode 1 stops after the one
 * matching equipment and yields an illuminance; mode 2 yields luminaire counts for up to six.
 * Sorting comes before the lookups, because several of them rely on rows with equal keys lying
 * next to each other. The remaining functions supply the choices for the dialog's lists and their
 * translated texts.
 */
#include "lighting/litg.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"

namespace tamo::lighting {

namespace {

constexpr double kWorkingPlane = 0.85;
constexpr double kPlanningFactor = 1.25;
constexpr double kPercent = 0.01;
// Ascending grid of the efficiency table: entry i belongs to the i-th row of a key's group in
// L_ETA.DBF, so the order here and the record order there must agree.
constexpr double kRoomIndices[10] = {0.60, 0.80, 1.00, 1.25, 1.50, 2.00, 2.50, 3.00, 4.00, 5.00};
constexpr int kMaxProposals = 6;

// One table read whole, in the order an index on the key gives (equal keys
// in record order). The tables are read only and no index file is written:
// nothing is left in the project folder for another workstation to race on.
// A table that is missing or held elsewhere asks the data services' retry
// question; declined, the calculation gives up.
struct LitgTable {
    std::vector<std::vector<std::string>> rows;  // fields as text, in the order asked
    bool ok = false;
};

// Record numbers start at 1, and deleted or unreachable records are skipped. A table that opens
// but has no rows still gives ok, so an empty table shows up later as a failed lookup, not as a
// read failure.
LitgTable litgRead(const std::string& file, const std::vector<std::string>& fields) {
    LitgTable t;
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(file, "", true, db) || !db) return t;
    dbf::Table& table = *db;
    for (std::uint32_t r = 1; r <= table.lastRec(); ++r) {
        if (!table.goTo(r) || table.deleted()) continue;
        std::vector<std::string> row;
        row.reserve(fields.size());
        for (const auto& f : fields) row.push_back(table.getString(f));
        t.rows.push_back(std::move(row));
    }
    app::CLOSEDB(db.get());
    t.ok = true;
    return t;
}

double litgNum(const std::string& text) { return num::val(common::trimSpaces(text)); }

// An empty directory leaves the bare name; testing that first also keeps back() from being called
// on an empty string.
std::string litgJoin(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Pads but does not cut: text longer than the width is kept whole and pushes the following print
// columns to the right.
std::string litgRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
std::string litgLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
std::string litgFixed(double value, int width, int decimals) {
    return common::trimSpaces(num::str(value, width, decimals));
}
std::string litgEquipment(double lamps, double watt) {
    return litgFixed(lamps, 1, 0) + " x " + litgRight(litgFixed(watt, 3, 0), 3);
}

// Returns false so that a caller can show the message and give up in one statement.
bool litgError(const std::string& message) {
    app::MBOX(app::OYPARENTWINDOW(), message, "Fehler", gui::MB_ICONERROR);
    return false;
}

}  // namespace

// The reflectance entries carry an empty value, so only their position in the list tells them
// apart; there are 15, matching the range of LITGINPUT::reflectance. The other two lists carry a
// value beside each text. An unknown box name gives an empty list.
std::vector<std::pair<std::string, std::string>> LITGVALUELIST(const std::string& boxName) {
    if (boxName == "CB1") {
        const char* texts[] = {"Decke: 0.8  Wand: 0.8  Boden: 0.3", "Decke: 0.8  Wand: 0.5  Boden: 0.3",
                               "Decke: 0.8  Wand: 0.3  Boden: 0.3", "Decke: 0.5  Wand: 0.5  Boden: 0.3",
                               "Decke: 0.7  Wand: 0.7  Boden: 0.3", "Decke: 0.7  Wand: 0.7  Boden: 0.2",
                               "Decke: 0.7  Wand: 0.5  Boden: 0.2", "Decke: 0.7  Wand: 0.3  Boden: 0.2",
                               "Decke: 0.8  Wand: 0.8  Boden: 0.1", "Decke: 0.8  Wand: 0.5  Boden: 0.1",
                               "Decke: 0.8  Wand: 0.3  Boden: 0.1", "Decke: 0.5  Wand: 0.5  Boden: 0.1",
                               "Decke: 0.5  Wand: 0.3  Boden: 0.1", "Decke: 0.3  Wand: 0.3  Boden: 0.1",
                               "Decke: 0.0  Wand: 0.0  Boden: 0.0"};
        std::vector<std::pair<std::string, std::string>> out;
        for (const char* t : texts) out.emplace_back(t, "");
        return out;
    }
    if (boxName == "CB2")
        return {{"21 Lumilux weiß", "21"},
                {"31 Lumilux Warmton", "31"},
                {"11 Lumilux Tageslicht", "11"},
                {"22 Lumilux de luxe weiß", "22"},
                {"32 Lumilux de luxe Warmton", "32"},
                {"19 Daylight de luxe", "19"},
                {"25 Universal-weiß", "25"},
                {"20 Hellweiß", "20"},
                {"30 Warmton", "30"}};
    if (boxName == "CB3")
        return {{"Anbauleuchte freistrahlend", "AF"},
                {"Anbauleuchte freistrahlend IP 65", "AF IP65"},
                {"Anbauleuchte freistrahlend mit Reflektor", "AFRE"},
                {"Anbauleuchte mit Großraster weiß", "AGR"},
                {"Anbauleuchte mit Großraster matt", "AGRM"},
                {"Anbauleuchte mit Großraster & Spiegel hochglanz", "AGRSPH"},
                {"Anbauleuchte mit Großraster & Spiegel matt", "AGRSPM"},
                {"Anbauleuchte mit opaler Wanne", "AOW"},
                {"Anbauleuchte mit Prismenwanne", "APW"},
                {"Einbauleuchte mit Großraster weiß", "EGR"},
                {"Einbauleuchte mit Großraster matt", "EGRM"},
                {"Einbauleuchte mit Großraster & Spiegel hochglanz", "EGRSPH"},
                {"Einbauleuchte mit Großraster & Spiegel matt", "EGRSPM"},
                {"Hängeleuchte freistrahlend", "HF"},
                {"Hängeleuchte mit Reflektor und Querlamellen", "HREQL"}};
    return {};
}

std::string litgShownItem(const std::string& item) {
    // The reflectances name their three surfaces; the figures stay.
    if (item.starts_with("Decke: ")) {
        // Each pass copies the text up to the word before the next colon, then that word
        // translated. With "Decke: 0.8  Wand: 0.5  Boden: 0.3" the first pass handles "Decke:",
        // the second copies " 0.8  " and handles "Wand:", and after the last colon the rest " 0.3"
        // is copied unchanged.
        std::string out;
        std::size_t from = 0;
        while (from < item.size()) {
            const std::size_t colon = item.find(':', from);
            if (colon == std::string::npos) {
                out += item.substr(from);
                break;
            }
            std::size_t word = item.rfind(' ', colon);
            // The first word has no space before it, and a space found before from belongs to a
            // part already copied; both cases start the word at from, since otherwise word - from
            // would wrap around.
            word = word == std::string::npos || word < from ? from : word + 1;
            out += item.substr(from, word - from) + app::_T(item.substr(word, colon - word)) + ":";
            from = colon + 1;
        }
        return out;
    }
    return app::_T(item);
}

// codes and equipments run in parallel: equipments[i] lists what belongs to codes[i]. Both are
// emptied before the read, so they stay empty when the table cannot be read.
bool LITGGETBESTUECK(std::vector<std::string>& codes, std::vector<std::vector<std::string>>& equipments,
                     const std::string& masterDir) {
    codes.clear();
    equipments.clear();
    const std::string dir = masterDir.empty() ? objects::docManLinks().masterDataDirectory() : masterDir;
    const LitgTable ptr = litgRead(litgJoin(dir, "L_PTR.DBF"), {"L_KURZ", "N_LAMP", "WATT"});
    if (!ptr.ok) return false;
    for (const auto& r : ptr.rows) {
        const std::string code = common::trimSpaces(r[0]);
        auto it = std::find(codes.begin(), codes.end(), code);
        // Taken before push_back, which may invalidate the iterator. For a new code it equals the
        // old size, which is the index the new entry then gets.
        std::size_t at = static_cast<std::size_t>(it - codes.begin());
        if (it == codes.end()) {
            codes.push_back(code);
            equipments.emplace_back();
        }
        equipments[at].push_back(litgEquipment(litgNum(r[1]), litgNum(r[2])));
    }
    return true;
}

// Results are appended, so entries already in the vector stay, as do proposals added before a
// later equipment fails.
bool LITGCALC(const LITGINPUT& in, double& roomIndex, std::vector<std::string>& results, int mode,
              std::vector<LITGROW>* rows, const std::string& masterDir) {
    if (mode == 2 && rows) rows->clear();
    const std::string dir = masterDir.empty() ? objects::docManLinks().masterDataDirectory() : masterDir;
    // The sort has to be stable: the rows of one efficiency key are told apart only by their
    // record order, which stands for the room index.
    auto byKey = [](LitgTable& t, auto key) {
        std::stable_sort(t.rows.begin(), t.rows.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    };
    LitgTable ptr = litgRead(litgJoin(dir, "L_PTR.DBF"), {"L_KURZ", "N_LAMP", "WATT", "L_TYP", "D_P", "ETA_LB"});
    LitgTable code = litgRead(litgJoin(dir, "L_CODE.DBF"), {"L_NR", "L_KURZ"});
    LitgTable lumen = litgRead(litgJoin(dir, "L_LUMEN.DBF"), {"FARBE", "WATT", "LUMEN"});
    LitgTable colours = litgRead(litgJoin(dir, "L_FARB.DBF"), {"NR_LAMP"});
    LitgTable refl = litgRead(litgJoin(dir, "L_REFL.DBF"), {"NR_REFL"});
    LitgTable eta = litgRead(litgJoin(dir, "L_ETA.DBF"), {"L_ART", "D_P", "ETA_R"});
    if (!ptr.ok || !code.ok || !lumen.ok || !colours.ok || !refl.ok || !eta.ok) return false;
    byKey(ptr, [](const auto& r) { return common::trimSpaces(r[0]); });
    // Type and D_P are joined untrimmed here and in the lookup below, so a match needs the same
    // text, spaces included.
    byKey(eta, [](const auto& r) { return r[0] + r[1]; });

    // A zero divisor is refused like a failed lookup (the decision for rooms
    // whose height less suspension is the working plane, and zero table values).
    const double divisor = (in.length + in.width) * (in.height - in.suspension - kWorkingPlane);
    if (divisor == 0) return litgError("Berechnung nicht möglich (Division durch 0).");
    // Example: 5 by 4 m, height 2.85 and no suspension give 20 / (9 * 2.0) = 1.11.
    const double k = in.length * in.width / divisor;
    // Handed out before the lookups, so the caller has the room index even when one of them fails.
    roomIndex = k;

    auto codeRow = std::find_if(code.rows.begin(), code.rows.end(),
                                [&](const auto& r) { return static_cast<int>(litgNum(r[0])) == in.luminaireType; });
    if (codeRow == code.rows.end()) return litgError("Leuchtenart nicht gefunden.");
    const std::string shortCode = common::trimSpaces((*codeRow)[1]);
    // The table is sorted by short code, so this is the start of one unbroken run; the loops below
    // leave it when the code changes.
    auto first = std::find_if(ptr.rows.begin(), ptr.rows.end(),
                              [&](const auto& r) { return common::trimSpaces(r[0]) == shortCode; });
    if (first == ptr.rows.end()) return litgError("Stammdaten für Leuchtenart nicht gefunden.");
    // The actual calculation needs the exact equipment. The walk ends at a match, at the next code
    // or at the table's end, and the check after it tells a match from the other two.
    if (mode == 1) {
        auto it = first;
        while (it != ptr.rows.end() && common::trimSpaces((*it)[0]) == shortCode &&
               !(static_cast<int>(litgNum((*it)[1])) == in.lamps && static_cast<int>(litgNum((*it)[2])) == in.watt))
            ++it;
        if (it == ptr.rows.end() || common::trimSpaces((*it)[0]) != shortCode)
            return litgError("Stammdaten für Leuchte nicht gefunden");
        first = it;
    }
    if (std::none_of(refl.rows.begin(), refl.rows.end(),
                     [&](const auto& r) { return static_cast<int>(litgNum(r[0])) == in.reflectance; }))
        return litgError("Reflexionsgrad nicht gefunden.");
    // Light colours are compared as text with two digits: 5 becomes "05", 21 stays "21".
    const std::string colour = (in.colour >= 0 && in.colour < 10 ? "0" : "") + std::to_string(in.colour);
    if (std::none_of(colours.rows.begin(), colours.rows.end(),
                     [&](const auto& r) { return common::trimSpaces(r[0]) == colour; }))
        return litgError("Lichtfarbe nicht gefunden.");

    int proposals = 0;
    for (auto it = first; it != ptr.rows.end() && common::trimSpaces((*it)[0]) == shortCode; ++it) {
        const auto& p = *it;
        const std::string key = p[3] + p[4];
        auto etaFirst = std::find_if(eta.rows.begin(), eta.rows.end(),
                                     [&](const auto& r) { return r[0] + r[1] == key; });
        if (etaFirst == eta.rows.end()) return litgError("Wirkungsgrad nicht gefunden.");
        const std::size_t base = static_cast<std::size_t>(etaFirst - eta.rows.begin());
        // Efficiency in the n-th row of the key's group, or nullopt when the group has fewer rows.
        // A row holds three characters per reflectance: number 2 starts at offset 3, and " 45"
        // there gives 0.45. Text too short for the column counts as 0.
        auto factor = [&](std::size_t n) -> std::optional<double> {
            if (base + n >= eta.rows.size() || eta.rows[base + n][0] + eta.rows[base + n][1] != key)
                return std::nullopt;
            const std::string& text = eta.rows[base + n][2];
            const std::size_t at = static_cast<std::size_t>(3 * in.reflectance - 3);
            return at < text.size() ? litgNum(text.substr(at, 3)) * kPercent : 0.0;
        };
        std::optional<double> etaR;
        // Outside the grid nothing is extrapolated: up to 0.60 the first row applies, above 5.00
        // the tenth.
        if (k <= kRoomIndices[0]) {
            etaR = factor(0);
        } else if (k > kRoomIndices[9]) {
            etaR = factor(9);
        } else {
            // Finds the first grid value not below k and interpolates linearly from the one before
            // it. For k = 1.10 that is i = 3, between 1.00 and 1.25; factors 0.40 and 0.45 give
            // 0.40 + 0.10 * 0.05 / 0.25 = 0.42.
            std::size_t i = 1;
            while (i < 10 && k > kRoomIndices[i]) ++i;
            const auto lo = factor(i - 1), hi = factor(i);
            if (lo && hi)
                etaR = *lo + (k - kRoomIndices[i - 1]) * (*hi - *lo) / (kRoomIndices[i] - kRoomIndices[i - 1]);
        }
        if (!etaR) return litgError("Wirkungsgrad nicht gefunden.");

        const double watt = litgNum(p[2]);
        // Colour and wattage padded to three places, such as "21 58"; the table side is formatted
        // the same way, so differing number formats in the two tables do not matter.
        const std::string lumenKey = colour + litgRight(litgFixed(watt, 3, 0), 3);
        auto lm = std::find_if(lumen.rows.begin(), lumen.rows.end(), [&](const auto& r) {
            return common::trimSpaces(r[0]) + litgRight(litgFixed(litgNum(r[1]), 3, 0), 3) == lumenKey;
        });
        if (lm == lumen.rows.end()) return litgError("Lumen nicht gefunden.");
        const double lamps = litgNum(p[1]);
        // Flux of one luminaire: the table value per lamp times the number of lamps.
        const double flux = litgNum((*lm)[2]) * lamps;
        const double etaLb = litgNum(p[5]);
        if (flux == 0 || *etaR == 0 || etaLb == 0) return litgError("Berechnung nicht möglich (Division durch 0).");

        if (mode == 1) {
            // Whole lux, the fraction cut off.
            const double e = in.count * flux * *etaR * etaLb / (kPlanningFactor * in.length * in.width);
            // Example: 4 luminaires of 10000 lm, factors 0.42 and 0.80, on 20 m² give 13440 / 25 =
            // 537.6, stored as "537".
            results.push_back(litgFixed(std::trunc(e), 10, 0));
            break;
        }
        // The same relation solved for the count: 500 lux with those figures needs 12500 / 3360 =
        // 3.72, shown as 3.7. The fraction is kept, not rounded up to whole luminaires.
        const double n = kPlanningFactor * in.target * in.length * in.width / (flux * *etaR * etaLb);
        const LITGROW row = {litgEquipment(lamps, watt) + " W", litgFixed(flux, 10, 0), litgFixed(*etaR, 4, 2),
                             litgFixed(etaLb, 4, 2), litgFixed(n, 6, 1)};
        results.push_back(litgLeft(row[0], 16) + litgRight(row[1], 14) + litgRight(row[2], 9) + litgRight(row[3], 10) +
                          litgRight(row[4], 15));
        // The list view rows are optional; the print lines are produced either way.
        if (rows) rows->push_back(row);
        // Equipments after the sixth are not looked at, so gaps in their table data raise no
        // error.
        if (++proposals == kMaxProposals) break;
    }
    return true;
}

}  // namespace tamo::lighting
