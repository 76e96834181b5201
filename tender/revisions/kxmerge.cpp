/*
 * Merges the tables of the chosen revisions into a target revision, one routine per table.
 * mergeSources and signedMergeSources turn the upper and lower lists into the order of work, and
 * the routines open the target, then walk the sources in that order, so earlier sources win where
 * texts or positions coincide. The routines share no state in memory, just the tables on disk.
 * MERGEOBS can drop sheets that the target's quantity table does not use, so MERGEMASSEN has to
 * run before it if the merged quantities are to decide.
 */
#include "tender/revisions/kxmerge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/oyinifile.h"
#include "classification/oyobsdb.h"
#include "classification/oyosystem.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"

namespace tamo::tender::revisions {

namespace {

std::string mergeTargetFile(const std::string& projectDir, int target, const std::string& fileName) {
    return fs::join(projectDir, KXDBNAME(target, fileName)).string();
}

// The quantity table's index files go before and after the merge, so that
// the next user of the table builds them anew.
void deleteMergeQuantityIndexes(const std::string& projectDir, int target) {
    for (const char* name : {"KXMABL.NTX", "KXMAPBL.NTX", "KXMAOZ.NTX", "KXMAPOZ.NTX", "KXMAOB.NTX", "KXMAOB1.NTX"}) {
        std::error_code ec;
        std::filesystem::remove(mergeTargetFile(projectDir, target, name), ec);  // a missing one is fine
    }
}

// Appends a record to `target` and copies every field of the source's
// current record into it by name.
bool mergeAppendCopy(app::OXDBSERVER& target, app::OXDBSERVER& source) {
    // The appended record stays the current one, so a caller can go on to put single fields into
    // it, as MERGEMASSEN does with the signed quantity.
    if (!target.appendBlank()) return false;
    return data::ARRAY2DBF(target, data::DBF2ARRAY(source));
}

// The stored texts of the fields, untrimmed, one after the other.
std::string mergeKeyOf(const app::OXDBSERVER& table, std::initializer_list<const char*> fields) {
    // The padding has to stay: it keeps the fields at fixed widths, so "A" + "BC" and "AB" + "C"
    // give different keys, and the result lines up with an index built over the same fields.
    std::string key;
    for (const char* f : fields) key += table.getString(f);
    return key;
}

int mergeSignOf(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

}  // namespace

namespace {
// The default text for a missing entry, which sets it apart from a stored one: a missing "WHAT"
// gives option 1, while a stored text without a leading number becomes 0 through atoi.
constexpr const char* kMergeDefaultsNil = "TAMO_NIL";
}

void GETKXMERGEDEFAULTS(std::int16_t& quantityOption, bool& join) {
    const std::string ini = app::_INIFILE("KX.INI");
    const std::string what = profile::getString(ini, "KXMERGE", "WHAT", kMergeDefaultsNil);
    quantityOption = what == kMergeDefaultsNil ? 1 : static_cast<std::int16_t>(std::atoi(what.c_str()));
    join = profile::getString(ini, "KXMERGE", "MERGE", kMergeDefaultsNil) == "1";
}

bool SETKXMERGEDEFAULTS(int quantityOption, bool join) {
    const std::string ini = app::_INIFILE("KX.INI");
    return profile::writeStrings(
        ini, {{"KXMERGE", "WHAT", std::to_string(quantityOption)}, {"KXMERGE", "MERGE", join ? "1" : "0"}});
}

std::string MERGEFILENAME(const MergeSource& source, const std::string& fileName) {
    return fs::join(source.projectDir, KXDBNAME(source.revision, fileName)).string();
}

std::string MERGEFILENAME(const SignedMergeSource& source, const std::string& fileName) {
    return MERGEFILENAME(source.source, fileName);
}

std::vector<MergeSource> mergeSources(const std::vector<MergeSource>& upper, const std::vector<MergeSource>& lower) {
    std::vector<MergeSource> out;
    // The check keeps begin() + 1 valid for an empty list. Upper {A, B} and lower {C} give {B, C};
    // A is left out because the target started as its copy.
    if (upper.size() > 1) out.insert(out.end(), upper.begin() + 1, upper.end());
    out.insert(out.end(), lower.begin(), lower.end());
    return out;
}

std::vector<SignedMergeSource> signedMergeSources(const std::vector<MergeSource>& upper,
                                                  const std::vector<MergeSource>& lower, bool plus) {
    std::vector<SignedMergeSource> out;
    // With upper {A, B} and lower {C}, plus gives B +1 and C -1, minus gives B -1 and C +1. A is
    // missing here too; MERGEMASSEN applies its sign to the target's own records.
    for (std::size_t i = 1; i < upper.size(); ++i) out.push_back({upper[i], plus ? 1 : -1});
    for (const MergeSource& s : lower) out.push_back({s, plus ? -1 : 1});
    return out;
}

// Moves the table's record pointer to the end, so a caller has to position the table again before
// using a current record.
std::vector<int> GETAUFM(app::OXDBSERVER& table) {
    std::vector<int> sheets;
    for (bool ok = table.goTop(); ok && !table.eof(); ok = table.skip()) {
        if (table.getLogical("AUFM")) sheets.push_back(static_cast<int>(table.getNumber("NROB3")));
    }
    return sheets;
}

bool MERGEAUFM(const std::vector<int>& first, const std::vector<int>& second, std::vector<int>& merged) {
    // Working on a copy lets `merged` be the same vector as `first`, which the sheet merges rely
    // on. {3, 1} and {2, 3} give {1, 2, 3}.
    std::vector<int> out = first;
    for (int n : second) {
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    merged = std::move(out);
    return true;
}

bool MERGELVTITEL(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
                  const std::vector<MergeSource>& lower, classification::OZMASKE& mask) {
    LVTITEL titles(mergeTargetFile(projectDir, target, "KXLVTITEL.DBF"), mask);
    if (titles._XSIRC != 0) return false;
    // The titles not yet listed are gathered and added at once.
    std::unordered_set<std::string> listed;
    for (const TITEL& t : titles.ATITEL()) listed.insert(t.OZ);
    std::vector<TITEL> added;
    for (const MergeSource& source : mergeSources(upper, lower)) {
        const LVTITEL other(MERGEFILENAME(source, "KXLVTITEL.DBF"), mask);
        if (other._XSIRC != 0) continue;
        // The insert succeeds just for an OZ not seen before, so a title of the target stands
        // against those of the sources, and `listed` also covers what earlier sources added.
        for (const TITEL& t : other.ATITEL())
            if (listed.insert(t.OZ).second) added.push_back(t);
    }
    titles.ADDTITELS(std::move(added));
    return titles.SAVE2DB();
}

bool MERGEOS(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
             const std::vector<MergeSource>& lower) {
    const std::vector<MergeSource> sources = mergeSources(upper, lower);
    // With nothing to merge the target's table is not even opened, and the merge counts as done.
    if (sources.empty()) return true;
    const classification::OYOSYSTEMS systems;
    const classification::OYOSYSTEMPTR system = systems.GETOSYSTEMBYINDEX(1);
    classification::OYOBSDB items(mergeTargetFile(projectDir, target, "KXOBS.DBF"), system);
    if (items._XSIRC != 0) return false;
    for (const MergeSource& source : sources) {
        classification::OYOBSDB other(MERGEFILENAME(source, "KXOBS.DBF"), system);
        if (other._XSIRC == 0) items.MERGEOBS(other, true, true);
        other.CLOSE();
    }
    items.CLOSE();
    return true;
}

bool MERGELVPOS(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
                const std::vector<MergeSource>& lower) {
    const std::vector<MergeSource> sources = mergeSources(upper, lower);
    if (sources.empty()) return true;
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(mergeTargetFile(projectDir, target, "KXLVPOS.DBF"), "", false, db)) return false;
    const std::string index = mergeTargetFile(projectDir, target, "KXLVPOS.NTX");
    // The seek below needs this order, and its expression has to name the same fields in the same
    // sequence as mergeKeyOf there.
    const bool indexed = fs::fileExists(index) ? db->openIndex(index, true)
                                               : db->createIndex(index, "OZ + LB_UB + UPOS");
    if (!indexed) return false;
    bool ok = true;
    for (const MergeSource& source : sources) {
        app::OXDBSERVERPTR src;
        if (!app::OOPEN_DBF(MERGEFILENAME(source, "KXLVPOS.DBF"), "", true, src)) return false;
        const std::uint32_t count = src->lastRec();
        for (std::uint32_t rec = 1; rec <= count; ++rec) {
            if (!src->goTo(rec) || src->deleted()) continue;
            // Appended records enter the open index as well, so a position taken from one source
            // is found again when a later source, or a later record of the same one, brings it.
            if (db->seek(mergeKeyOf(*src, {"OZ", "LB_UB", "UPOS"}))) continue;
            // A failed copy is remembered in the result, but the remaining positions are still
            // tried.
            if (!mergeAppendCopy(*db, *src)) ok = false;
        }
    }
    // The index pages the handle caches go out before it is reported done.
    return ok && db->commit() && db->flush();
}

// Carries the merge out on signed quantities in MENGE: the target's records get their sign, the
// sources are joined or appended, and then unmarked and zero records are dropped. For one position
// with 10 in the first upper revision, 4 in the second and 3 in a lower one, joining gives 10 + 4
// - 3 = 11 with plus and -10 - 4 + 3 = -11 with minus.
bool MERGEMASSEN(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
                 const std::vector<MergeSource>& lower, bool plus, int quantityOption, bool join) {
    const int s0 = plus ? 1 : -1;
    const std::vector<SignedMergeSource> sources = signedMergeSources(upper, lower, plus);
    deleteMergeQuantityIndexes(projectDir, target);
    // Held by pointer so that it can be destroyed before the index files are deleted; `db` refers
    // into it and must not be used after the reset.
    auto massen = std::make_unique<MASSEN>(mergeTargetFile(projectDir, target, "KXMA.DBF"), projectDir, target);
    if (massen->_XSIRC != 0) return false;
    app::OXDBSERVER& db = *massen->ODB();
    bool ok = true;
    if (quantityOption == kMergeNoQuantities) {
        ok = db.zap();
        massen.reset();
        deleteMergeQuantityIndexes(projectDir, target);
        return ok;
    }

    // The target's own records carry the upper list's sign.
    const int takeOff = upper.empty() ? 0 : upper.front().takeOffNumber;
    const std::string general = KXALLGEMEINTOKEN();
    for (std::uint32_t rec = 1, count = db.lastRec(); rec <= count; ++rec) {
        if (!db.goTo(rec)) continue;
        // The write stands before "&& ok" here and below, so that it still takes place after an
        // earlier failure; the other way round one error would leave the remaining records without
        // their sign.
        ok = db.putNumber("MENGE", db.getNumber("MENGE") * s0) && ok;
        // A take-off number of 0 counts as not set and is filled from the revision the record came
        // from; the sources' appended records get the same treatment further down.
        if (db.getNumber("AUFM_NR") == 0) ok = db.putNumber("AUFM_NR", takeOff) && ok;
        if (db.getString("OB1", true).empty()) ok = db.putString("OB1", general) && ok;
        if (db.getString("OB3_1", true).empty()) ok = db.putString("OB3_1", general) && ok;
        if (db.getString("OBOZ1", true).empty()) ok = db.putString("OBOZ1", "0") && ok;
    }

    const auto sameKey = {"OBOZ1", "OZ", "LB_UB", "UPOS"};
    for (const SignedMergeSource& signedSource : sources) {
        app::OXDBSERVERPTR src;
        if (!app::OOPEN_DBF(MERGEFILENAME(signedSource, "KXMA.DBF"), "", true, src)) return false;
        const int s = signedSource.sign;
        for (std::uint32_t rec = 1, count = src->lastRec(); rec <= count; ++rec) {
            if (!src->goTo(rec) || src->deleted()) continue;
            const double quantity = src->getNumber("MENGE") * s;
            // Set again for each source record, since the seek and the walk below depend on this
            // order. If it cannot be set, the record is appended as if no join were wanted.
            if (join && massen->setOrderByName(KXDBNAME(target, "KXMAOB1"))) {
                const std::string key = mergeKeyOf(*src, sameKey);
                if (db.seek(key)) {
                    // Only records of the same ordering term and the same
                    // position (sub-description and sub-position included)
                    // meet the source record.
                    const std::uint32_t first = db.recNo();
                    bool cancelled = false;
                    // Equal keys lie next to each other in this order, so the walk ends at the
                    // first different key.
                    for (; !db.eof() && mergeKeyOf(db, sameKey) == key; db.skip()) {
                        // Opposite quantities cancel within a tolerance: 2.5 and -2.495 leave
                        // 0.005 and count as 0. The first such record is set to 0 and the search
                        // stops, so one source record cancels one target record at most.
                        if (std::fabs(db.getNumber("MENGE") + quantity) < 0.01) {
                            ok = db.putNumber("MENGE", 0) && ok;
                            cancelled = true;
                            break;
                        }
                    }
                    if (!cancelled) {
                        db.goTo(first);
                        // The sum has to be taken before the copy, which overwrites MENGE with the
                        // source's unsigned value. The first record of the key then carries the
                        // source's fields with the sum, for example 10 and -3 giving 7. The key
                        // fields are equal, so the record keeps its key in the index.
                        const double sum = db.getNumber("MENGE") + quantity;
                        ok = data::ARRAY2DBF(db, data::DBF2ARRAY(*src)) && ok;
                        ok = db.putNumber("MENGE", sum) && ok;
                    }
                    continue;
                }
            }
            if (!mergeAppendCopy(db, *src)) {
                ok = false;
                continue;
            }
            // The copy brought the quantity without its sign, so it is replaced by the signed one.
            ok = db.putNumber("MENGE", quantity) && ok;
            if (db.getNumber("AUFM_NR") == 0) ok = db.putNumber("AUFM_NR", signedSource.source.takeOffNumber) && ok;
        }
    }

    if (quantityOption == kMergeMarkedOnly) {
        for (std::uint32_t rec = 1, count = db.lastRec(); rec <= count; ++rec) {
            if (!db.goTo(rec) || db.deleted()) continue;
            const double marked = db.getNumber("MENGE2");
            // Unmarked records go whatever their INPUTMODE, so the exception for mode 9 in the
            // last pass does not save them here.
            if (marked == 0) {
                ok = db.deleteRecord() && ok;
                continue;
            }
            // The record's sign stays: marked quantities of subtracted
            // revisions enter negated, a record cancelled by the join stays 0.
            ok = db.putNumber("MENGE", marked * mergeSignOf(db.getNumber("MENGE"))) && ok;
            ok = db.putNumber("MENGE2", 0) && ok;
        }
        // Packing renumbers the records, so the next loop has to ask for lastRec anew.
        ok = db.pack() && ok;
    }
    for (std::uint32_t rec = 1, count = db.lastRec(); rec <= count; ++rec) {
        if (!db.goTo(rec) || db.deleted()) continue;
        // Records with INPUTMODE 9 stay even with quantity 0; others at 0, including those
        // cancelled by the join, are dropped.
        if (db.getNumber("MENGE") == 0 && db.getNumber("INPUTMODE") != 9) ok = db.deleteRecord() && ok;
    }
    ok = db.pack() && ok;
    ok = db.commit() && ok;
    massen.reset();
    deleteMergeQuantityIndexes(projectDir, target);
    return ok;
}

// Gathers the sheet numbers of target and sources, then writes the target's table anew with one
// record per number. Records that are not sheet records do not survive the rewrite, and of a sheet
// record just AUFM and NROB3 are carried over.
bool MERGEOBS(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
              const std::vector<MergeSource>& lower, bool usedSheetsOnly, int quantityOption) {
    // STR pads on the left to a fixed width, so the text order of the key is the numeric one:
    // sheet 7 becomes "   7" and sorts before "  12".
    const char* key = "STR(NROB1,2)+STR(NROB3,4)";
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(mergeTargetFile(projectDir, target, "KXOB1OB3.DBF"), "", false, db)) return false;
    if (!db->createIndex(mergeTargetFile(projectDir, target, "KXOB1OB3.NTX"), key)) return false;
    // Without quantities no sheet can be in use, so the table is emptied without reading the
    // sources.
    if (quantityOption == kMergeNoQuantities && usedSheetsOnly) return db->zap() && db->commit();

    std::vector<int> sheets = GETAUFM(*db);
    for (const MergeSource& source : mergeSources(upper, lower)) {
        app::OXDBSERVERPTR src;
        if (!app::OPENDBSHARED(MERGEFILENAME(source, "KXOB1OB3.DBF"), {{MERGEFILENAME(source, "KXOB1OB3.NTX"), key}},
                               false, src)) {
            // Leaving here keeps the target's records as they were, because the table is emptied
            // only after the last source has been read.
            return false;
        }
        MERGEAUFM(sheets, GETAUFM(*src), sheets);
    }
    bool ok = db->zap();
    for (int n : sheets) {
        ok = ok && db->appendBlank() && db->putLogical("AUFM", true) && db->putNumber("NROB3", n);
    }
    if (!ok || !db->commit()) return false;

    if (usedSheetsOnly) {
        MASSEN massen(mergeTargetFile(projectDir, target, "KXMA.DBF"), projectDir, target);
        if (massen._XSIRC != 0) return false;
        app::OXDBSERVER& ma = *massen.ODB();
        // From here on `sheets` shrinks to the unused numbers: with {1, 2, 5} and quantity records
        // on sheets 2 and 5, 1 is left, and the second loop deletes its record.
        for (std::uint32_t rec = 1, count = ma.lastRec(); rec <= count; ++rec) {
            if (!ma.goTo(rec)) continue;
            const auto hit = std::find(sheets.begin(), sheets.end(), static_cast<int>(ma.getNumber("AUFM_BLATT")));
            if (hit != sheets.end()) sheets.erase(hit);
        }
        for (std::uint32_t rec = 1, count = db->lastRec(); rec <= count; ++rec) {
            if (!db->goTo(rec)) continue;
            const int n = static_cast<int>(db->getNumber("NROB3"));
            if (std::find(sheets.begin(), sheets.end(), n) != sheets.end()) ok = db->deleteRecord() && ok;
        }
        ok = db->commit() && ok;
    }
    return ok;
}

std::vector<MergeObHeading> GETOB1OB3(app::OXDBSERVER& table) {
    std::vector<MergeObHeading> headings;
    // The pointer leads into `headings` and holds only until the next push_back, which may move
    // the elements; that is why it is fetched anew for each record.
    auto byText = [&](const std::string& text) -> MergeObHeading* {
        for (MergeObHeading& h : headings)
            if (h.text == text) return &h;
        return nullptr;
    };
    // The heading text of each heading number, for entries that lack their own.
    std::vector<std::pair<int, std::string>> numbers;
    for (bool ok = table.goTop(); ok && !table.eof(); ok = table.skip()) {
        if (table.getLogical("AUFM")) continue;
        const int nrob1 = static_cast<int>(table.getNumber("NROB1"));
        const int nrob3 = static_cast<int>(table.getNumber("NROB3"));
        std::string heading = table.getString("OB1", true);
        // NROB3 0 marks a heading record. Its number is noted even when the text is already
        // listed, so that entries under either number find their heading text.
        if (nrob3 == 0) {
            numbers.emplace_back(nrob1, heading);
            if (!byText(heading)) headings.push_back({heading, nrob1, {}});
            continue;
        }
        if (heading.empty()) {
            // Just heading records read before the entry can supply the text. The order by NROB1
            // and NROB3 ensures this, as " 1   0" sorts before " 1   3". If a number occurs twice,
            // the later text is taken.
            for (const auto& [n, text] : numbers)
                if (n == nrob1) heading = text;
        }
        MergeObHeading* h = byText(heading);
        if (!h) {
            headings.push_back({heading, nrob1, {}});
            h = &headings.back();
        }
        // The entry keeps the NROB1 of its own record, which can differ from the number of the
        // heading it is filed under when two headings share a text; the renumbering needs the old
        // value.
        h->entries.push_back({heading, table.getString("OB3", true), nrob3, nrob1});
    }
    return headings;
}

// Texts decide what is equal, and numbers just travel along from the table an element came from.
// Merging "B" with entry "x" and another "B" with "x" and "a" gives "B" with "a", "x", where "x"
// keeps the numbers it had in `merged`.
void MERGEOB1OB3(std::vector<MergeObHeading>& merged, const std::vector<MergeObHeading>& other) {
    for (const MergeObHeading& h : other) {
        auto own = std::find_if(merged.begin(), merged.end(),
                                [&](const MergeObHeading& m) { return m.text == h.text; });
        if (own == merged.end()) {
            merged.push_back(h);
            continue;
        }
        for (const MergeObEntry& e : h.entries) {
            const bool present = std::any_of(own->entries.begin(), own->entries.end(),
                                             [&](const MergeObEntry& m) { return m.text == e.text; });
            if (!present) own->entries.push_back(e);
        }
    }
    // One generic comparison serves headings and entries, since both have a `text`.
    auto byText = [](const auto& a, const auto& b) { return a.text < b.text; };
    std::stable_sort(merged.begin(), merged.end(), byText);
    for (MergeObHeading& h : merged) std::stable_sort(h.entries.begin(), h.entries.end(), byText);
}

bool MERGEOBSOLD(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
                 const std::vector<MergeSource>& lower, MergeObRenumbering& renumbering) {
    const std::vector<MergeSource> sources = mergeSources(upper, lower);
    // `renumbering` is left as the caller passed it here, and also when a table cannot be opened;
    // it is cleared just before the rewrite.
    if (sources.empty()) return true;
    const char* key = "STR(NROB1,2)+STR(NROB3,4)";
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(mergeTargetFile(projectDir, target, "KXOB1OB3.DBF"), "", false, db)) return false;
    if (!db->createIndex(mergeTargetFile(projectDir, target, "KXOB1OB3.NTX"), key)) return false;
    std::vector<int> sheets = GETAUFM(*db);
    std::vector<MergeObHeading> headings;
    // Merging into the empty list also sorts the target's own headings, so their numbers can
    // change even if the sources add nothing new.
    MERGEOB1OB3(headings, GETOB1OB3(*db));
    for (const MergeSource& source : sources) {
        app::OXDBSERVERPTR src;
        if (!app::OPENDBSHARED(MERGEFILENAME(source, "KXOB1OB3.DBF"), {{MERGEFILENAME(source, "KXOB1OB3.NTX"), key}},
                               false, src)) {
            return false;
        }
        MERGEAUFM(sheets, GETAUFM(*src), sheets);
        MERGEOB1OB3(headings, GETOB1OB3(*src));
    }

    renumbering = {};
    bool ok = db->zap();
    for (std::size_t i = 0; ok && i < headings.size(); ++i) {
        const MergeObHeading& h = headings[i];
        // New numbers follow the sorted positions from 1. A heading without entries that had
        // number 3 and now comes first is reported as {3, 1}.
        const int nrob1 = static_cast<int>(i + 1);
        ok = db->appendBlank() && db->putNumber("NROB1", nrob1) && db->putString("OB1", h.text);
        // A heading with entries is not reported here, because each changed entry below carries
        // the old and new heading number itself.
        if (h.entries.empty() && h.number != nrob1) renumbering.headings.push_back({h.number, nrob1});
        for (std::size_t j = 0; ok && j < h.entries.size(); ++j) {
            const MergeObEntry& e = h.entries[j];
            const int nrob3 = static_cast<int>(j + 1);
            ok = db->appendBlank() && db->putNumber("NROB1", nrob1) && db->putNumber("NROB3", nrob3) &&
                 db->putString("OB1", h.text) && db->putString("OB3", e.text);
            // A change in either number is enough: entry 2 of old heading 3, now second under
            // heading 1, is reported as {3, 2, 1, 2}.
            if (e.headingNumber != nrob1 || e.number != nrob3)
                renumbering.entries.push_back({e.headingNumber, e.number, nrob1, nrob3});
        }
    }
    // The sheet records were removed with the rest by the zap and are written back from the
    // numbers gathered before it.
    for (int n : sheets) {
        ok = ok && db->appendBlank() && db->putLogical("AUFM", true) && db->putNumber("NROB3", n);
    }
    return ok && db->commit();
}

}  // namespace tamo::tender::revisions
