#include "tender/filters/kxzveh.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "tender/filters/importnothing.h"
#include "tender/filters/kxfilters.h"
#include "tender/filters/revisionrows.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/textsources/dbd.h"

namespace tamo::tender::filters {

namespace {

constexpr unsigned kZvQuestion = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL;
constexpr const char* kZvMask = "1122PPPPI";

// Characters `from`..`from + count - 1` (counted from 1) of a text; what the
// text lacks is left out.
std::string zvCols(std::string_view line, std::size_t from, std::size_t count) {
    if (from == 0 || from > line.size()) return {};
    return std::string(line.substr(from - 1, count));
}

// The lines of an exchange file as they stand, in the OEM (DOS) character
// set, each cut after 250 characters; nullopt when it cannot be read. The
// columns are counted on these lines, one byte a character.
std::optional<std::vector<std::string>> zvReadOemLines(const std::string& file) {
    const auto bytes = fs::readFile(file);
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line : cp::splitLines(*bytes)) {
        if (line.size() > 250) line.resize(250);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Columns of an OEM line, converted.
std::string zvOemCols(std::string_view line, std::size_t from, std::size_t count) {
    return cp::toUtf8(zvCols(line, from, count), cp::CodePage::CP850);
}

std::string zvMasterFile(const std::string& name) {
    const auto* setup = app::appObject();
    return fs::join(setup ? setup->CSOFT2() : std::string("."), name).string();
}

std::string zvProfileFile(const std::string& name) {
    const auto* setup = app::appObject();
    return fs::join(setup ? setup->CPROF() : std::string("."), name).string();
}

// Deletes an index file and builds it anew on the open table.
bool zvRebuildIndex(app::OXDBSERVER& table, const std::string& index, std::string_view key) {
    std::error_code ec;
    std::filesystem::remove(fs::resolvePath(index), ec);
    return table.createIndex(index, key);
}

// ---- the ZVEH catalogue import

struct ZvGroupEntry {
    std::string key, low, high;
};

// The series and groups of the articles in order of first appearance, with
// their lowest and highest code.
class ZvGroupList {
public:
    void note(const std::string& key, const std::string& code) {
        const auto [it, added] = at_.try_emplace(key, entries_.size());
        if (added) {
            entries_.push_back({key, code, code});
            return;
        }
        ZvGroupEntry& e = entries_[it->second];
        if (code < e.low) e.low = code;
        if (code > e.high) e.high = code;
    }
    const std::vector<ZvGroupEntry>& entries() const { return entries_; }

private:
    std::vector<ZvGroupEntry> entries_;
    std::map<std::string, std::size_t> at_;
};

using ZvRow = RevisionRow;

}  // namespace

namespace {

// The longest line the catalogue's lines are read from: a longer one would
// be cut, so it is refused.
constexpr std::size_t kZvLineWidth = 250;

// The catalogue import in the steps of the one import: the whole file read,
// checked and turned into the catalogue's rows before a table or an index
// of the master data is touched; then both tables held and their indexes
// built, the replacement asked and the rows written in one unit.
class ZvCatalogueImport {
public:
    ZvCatalogueImport(app::WindowHandle owner, std::string file) : owner_(owner), file_(std::move(file)) {}
    ~ZvCatalogueImport() {
        if (art_) app::CLOSEDB(art_.get());
        if (grp_) app::CLOSEDB(grp_.get());
    }

    std::optional<IMPORTFAULT> check();
    IMPORTOUTCOME build();
    IMPORTOUTCOME ask() const {
        return app::MBOX(owner_, "Bestehende ZVEH-Datenbank wird gelöscht, Fortfahren ?", "Anfrage", kZvQuestion) ==
                       gui::IDYES
                   ? IMPORTOUTCOME::Done
                   : IMPORTOUTCOME::Cancelled;
    }
    IMPORTOUTCOME apply();

    static IMPORTUNITFILES unit() {
        IMPORTUNITFILES files{std::filesystem::path(zvMasterFile("ZVEH2.DBF")).parent_path().string(), {}, {}, {}};
        for (const char* name : {"ZVEH2.DBF", "MSP_ZVEH.DBF"}) {
            files.files.emplace_back(name);
            files.files.push_back(app::memoNameFor(name));
        }
        files.files.emplace_back("ZVEH2.NTX");
        files.files.emplace_back("MSP_ZVEH.NTX");
        return files;
    }

private:
    // The rows of the file's lines; the first code given twice as a fault.
    std::optional<IMPORTFAULT> read(const std::vector<IMPORTLINE>& lines);

    app::WindowHandle owner_;
    std::string file_;
    std::vector<ZvRow> rows_;
    ZvGroupList list_;
    std::size_t articlesRead_ = 0;  // head rows kept
    app::OXDBSERVERPTR art_, grp_;
};

std::optional<IMPORTFAULT> ZvCatalogueImport::read(const std::vector<IMPORTLINE>& lines) {
    IMPORTKEYS codes;
    bool pending = false;
    std::size_t head = 0;  // index of the last head row
    bool haveHead = false;
    std::string code;
    for (const IMPORTLINE& numbered : lines) {
        const std::string_view line = numbered.text;
        if (line.empty()) continue;
        if (line[0] == 'H') {
            code = zvOemCols(line, 4, 8);
            code.resize(8, ' ');
            if (!codes.add(code)) return importDuplicateOz(numbered.number, common::trimSpaces(code));
            std::string minutes = zvOemCols(line, 48, 7), price = zvOemCols(line, 55, 8);
            minutes.resize(7, ' ');
            price.resize(8, ' ');
            const std::string shortText = common::rtrimSpaces(zvOemCols(line, 28, 20));
            rows_.push_back({{"CODE", Value(code)},
                             {"FELD", Value("P" + code + " " + minutes + price)},
                             {"KURZTEXT", Value(shortText)}});
            head = rows_.size() - 1;
            haveHead = true;
            ++articlesRead_;
            list_.note(code.substr(0, 2), code);
            list_.note(code.substr(0, 2) + code.substr(3, 2), code);
            pending = common::trimSpaces(shortText).empty();
        } else if (line[0] == 'T') {
            const std::string first = zvOemCols(line, 45, 40);
            if (pending && common::trimSpaces(first).empty() && zvOemCols(line, 41, 1) == "1") {
                // The article is dropped; its text lines stay under its code.
                if (haveHead) {
                    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(head));
                    --articlesRead_;
                }
                haveHead = false;
                pending = false;
                continue;
            }
            if (pending && haveHead) {
                rows_[head][2].second = Value(common::rtrimSpaces(first));
                pending = false;
            }
            rows_.push_back({{"CODE", Value(code)}, {"FELD", Value(common::rtrimSpaces("T" + first))}});
            if (zvOemCols(line, 85, 1) != "0")
                rows_.push_back(
                    {{"CODE", Value(code)}, {"FELD", Value(common::rtrimSpaces("T" + zvOemCols(line, 89, 40)))}});
        }
    }
    return std::nullopt;
}

std::optional<IMPORTFAULT> ZvCatalogueImport::check() {
    std::optional<std::string> bytes;
    try {
        bytes = fs::readFile(file_);
    } catch (const std::exception&) {
        bytes.reset();
    }
    if (!bytes) {
        (void)app::EXCHANGEFILENOTOPENED(0, file_, gui::MB_OK | gui::MB_ICONERROR);
        return IMPORTFAULT{};
    }
    if (auto fault = importCheckLines(*bytes)) return fault;
    const std::vector<IMPORTLINE> lines = importNumberedLines(*bytes);
    for (const IMPORTLINE& line : lines)
        if (line.text.size() > kZvLineWidth)
            return IMPORTFAULT{line.number, "Die Zeile ist länger als 250 Zeichen.", {}};
    if (auto fault = read(lines)) return fault;
    // A file without an article would empty the catalogue: said, nothing replaced.
    if (articlesRead_ == 0) {
        IMPORTTOOKNOTHING(owner_, file_);
        return IMPORTFAULT{};
    }
    return std::nullopt;
}

IMPORTOUTCOME ZvCatalogueImport::build() {
    // Both tables are held before either index is touched: an index open at
    // another workstation is never deleted under it.
    if (!app::OOPEN_DBF(zvMasterFile("ZVEH2.DBF"), "", false, art_) || !art_) return IMPORTOUTCOME::Refused;
    if (!app::OOPEN_DBF(zvMasterFile("MSP_ZVEH.DBF"), "", false, grp_) || !grp_) return IMPORTOUTCOME::Refused;
    if (!zvRebuildIndex(*art_, zvMasterFile("ZVEH2.NTX"), "CODE") ||
        !zvRebuildIndex(*grp_, zvMasterFile("MSP_ZVEH.NTX"), "BLOCK_SERI")) {
        (void)app::NOTSAVED(owner_, zvMasterFile("ZVEH2.NTX"));
        return IMPORTOUTCOME::NotSaved;
    }
    art_->closeIndexes();
    return IMPORTOUTCOME::Done;
}

IMPORTOUTCOME ZvCatalogueImport::apply() {
    const std::string articles = zvMasterFile("ZVEH2.DBF"), groups = zvMasterFile("MSP_ZVEH.DBF");
    if (!replaceRevisionRows(*art_, rows_)) {
        (void)app::NOTSAVED(owner_, articles);
        return IMPORTOUTCOME::NotSaved;
    }
    // The rebuild put the new article table in place whole and closed `art_`:
    // it has nothing left to write (a flush of it answers false), its index
    // is built on a handle of the new table.
    {
        app::OXDBSERVERPTR again;
        if (!app::OOPEN_DBF(articles, "", false, again) || !again ||
            !zvRebuildIndex(*again, zvMasterFile("ZVEH2.NTX"), "CODE")) {
            (void)app::NOTSAVED(owner_, zvMasterFile("ZVEH2.NTX"));
            return IMPORTOUTCOME::NotSaved;
        }
    }
    // The group table only grows: what it lists is found in one pass.
    std::set<std::string> series, groupKeys;
    for (grp_->goTop(); !grp_->eof(); grp_->skip(1)) {
        if (grp_->deleted()) continue;
        const std::string block = common::trimSpaces(grp_->getString("BLOCK_SERI"));
        if (block == "allg")
            series.insert(common::trimSpaces(grp_->getString("ZU_SERIE")));
        else
            groupKeys.insert(block + "|" + zvCols(grp_->getString("VON_CODE"), 4, 2));
    }
    for (const ZvGroupEntry& e : list_.entries()) {
        ZvRow values;
        if (e.key.size() == 2) {
            if (!series.insert(e.key).second) continue;
            values = {{"BLOCK_SERI", Value("allg")},
                      {"ZU_SERIE", Value(e.key)},
                      {"BEZEICHNG", Value(e.key + " Neue Gruppe")}};
        } else {
            if (!groupKeys.insert(e.key.substr(0, 2) + "|" + e.key.substr(2, 2)).second) continue;
            values = {{"BLOCK_SERI", Value(e.key.substr(0, 2))},
                      {"BEZEICHNG", Value(e.key.substr(2, 2) + " Neue Untergruppe")},
                      {"VON_CODE", Value(e.low)},
                      {"BIS_CODE", Value(e.high)}};
        }
        std::vector<std::pair<app::FieldRef, Value>> pairs(values.begin(), values.end());
        if (!grp_->PUTDATA(pairs, true) || !grp_->commit()) {
            (void)app::NOTSAVED(owner_, groups);
            return IMPORTOUTCOME::NotSaved;
        }
    }
    // The group index's pages the handle caches go out before the unit ends:
    // a write that fails there fails the import, not the index left behind.
    if (!grp_->flush()) {
        (void)app::NOTSAVED(owner_, groups);
        return IMPORTOUTCOME::NotSaved;
    }
    // Closed before the unit ends.
    app::CLOSEDB(art_.get());
    art_.reset();
    app::CLOSEDB(grp_.get());
    grp_.reset();
    return IMPORTOUTCOME::Done;
}

}  // namespace

std::int16_t KXZVEHIMPORT(app::WindowHandle owner, const std::string& file) {
    ZvCatalogueImport imp(owner, file);
    IMPORTSTEPS steps;
    steps.check = [&] { return imp.check(); };
    steps.build = [&] { return imp.build(); };
    steps.ask = [&] { return imp.ask(); };
    steps.apply = [&] { return imp.apply(); };
    app::TableSetChange change;
    return importResult01(RUNIMPORT(owner, file, ZvCatalogueImport::unit(), change, steps));
}

// ---- the catalogue transfers into the current revision

namespace {

// The settings of the current project when its mask is the one the
// catalogue numbers need and the user agrees to lose the revision's data.
std::shared_ptr<KXPROJEKTANGABEN> zvTransferStart(app::WindowHandle owner) {
    auto pa = KXGETPA(app::ownWidgetOf(owner), app::projectFile(GETKXSET()));
    if (!pa) return nullptr;
    if (common::trimSpaces(pa->_XCOZMASKE) != kZvMask) {
        (void)app::MBOX(owner,
                        app::_T("Ungültige OZ-Maske: ", "MBOX") + pa->_XCOZMASKE + "\r\n" +
                            app::_T("Notwendige OZ-Maske: 1122PPPPI", "MBOX"),
                        app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
        return nullptr;
    }
    if (app::MBOX(owner, "Alle Daten in diesem Bearbeitungsstand werden gelöscht, Fortfahren ?", "Anfrage",
                  kZvQuestion) != gui::IDYES)
        return nullptr;
    return pa;
}

// A position row with the fields all three transfers write.
ZvRow zvPosition(const std::string& oz, const std::string& matcode) {
    return {{"OZ", Value(oz)},
            {"MATCODE", Value(matcode)},
            {"POSART1", Value("N")},
            {"POSART2", Value("N")},
            {"POSTYP", Value("N")}};
}

// The positions of the catalogue at the hourly rate: one per article head,
// its text records as the long text, its material price and its minutes
// at the rate as the two shares.
std::vector<ZvRow> zvCatalogueRows(app::OXDBSERVER& catalogue, double rate) {
    const auto number = [](const std::string& feld, std::size_t whole, std::size_t wholeLength) {
        return num::leadingNumber(zvCols(feld, whole, wholeLength)) +
               num::leadingNumber(zvCols(feld, whole + wholeLength, 2)) / 100.0;
    };
    std::vector<ZvRow> rows;
    catalogue.goTop();
    while (!catalogue.eof()) {
        const std::string feld = catalogue.getString("FELD");
        // Only article heads start a position; text records without a head
        // (those of a dropped article) are passed over.
        if (catalogue.deleted() || feld.empty() || feld[0] != 'P') {
            catalogue.skip(1);
            continue;
        }
        const std::string code = common::trimSpaces(catalogue.getString("CODE"));
        const std::string shortText = common::rtrimSpaces(catalogue.getString("KURZTEXT"));
        const double minutes = number(feld, 11, 5);
        const double material = number(feld, 18, 6);
        const double labour = KXROUNDPREIS(minutes / 60.0 * rate);
        std::string longText;
        for (catalogue.skip(1); !catalogue.eof() && common::trimSpaces(catalogue.getString("CODE")) == code;
             catalogue.skip(1)) {
            if (catalogue.deleted()) continue;
            const std::string text = catalogue.getString("FELD");
            if (!text.empty() && text[0] == 'P') break;
            longText += common::rtrimSpaces(text.substr(1)) + "\r\n";
        }
        long hours = 0;
        double rest = 0;
        (void)KXMINUTES2MINH(minutes, hours, rest);
        const std::string oz = zvCols(code, 1, 2) + zvCols(code, 4, 2) +
                               common::LEAD0(std::atol(zvCols(code, 7, 2).c_str()), 4);
        ZvRow row = zvPosition(oz, code);
        row.insert(row.end(), {{"UPOS", Value("000")},
                               {"PSTATUS", Value("A")},
                               {"KURZTEXT", Value(shortText)},
                               {"LANGTEXT", Value(longText)},
                               {"EP1", Value(material)},
                               {"EP2", Value(labour)},
                               {"EP", Value(material + labour)},
                               {"MONTAGEH", Value(static_cast<double>(hours))},
                               {"MONTAGEM", Value(rest)},
                               {"DSPSTRING", Value(shortText)}});
        rows.push_back(std::move(row));
    }
    return rows;
}

// The settings the catalogue's positions need: the shares material and
// labour, no third and fourth.
KXPROJEKTANGABEN zvWithLabourShares(const KXPROJEKTANGABEN& pa) {
    KXPROJEKTANGABEN changed = pa;
    changed._XLEPAN1 = true;
    changed._XCBEZEPAN1 = "Material";
    changed._XLEPAN2 = true;
    changed._XCBEZEPAN2 = "Lohn";
    changed._XLEPAN3 = changed._XLEPAN4 = false;
    changed._XCBEZEPAN3.clear();
    changed._XCBEZEPAN4.clear();
    return changed;
}

// What both catalogue transfers hold before they read: the settings (after
// the user's Yes), the catalogue's group table and its item table (shared,
// with its index), the revision to rewrite and its titles.
struct ZvTransfer {
    std::shared_ptr<KXPROJEKTANGABEN> pa;
    app::OXDBSERVERPTR groups, items;
    std::optional<classification::OZMASKE> mask;
    RevisionRewrite rev;
    std::optional<RevisionTitles> titles;

    // False when one of them cannot be had; nothing is changed then.
    bool open(app::WindowHandle owner, const std::string& groupTable, const std::string& itemTable,
              const std::string& index, const char* key) {
        pa = zvTransferStart(owner);
        if (!pa) return false;
        if (!app::OOPEN_DBF(groupTable, "", true, groups) || !groups) return false;
        if (!app::OPENDBSHARED(itemTable, {{index, key}}, false, items) || !items) return false;
        mask.emplace(pa->_XCOZMASKE);
        titles.emplace(rev.titles, *mask);
        return rev.open(owner, true);
    }

    // Titles: series and groups in record order, each number once. A group
    // of the general block ("allg") is numbered by its series; `number` gives
    // the others' numbers from their block and record, `line` their text.
    template <class Number, class Line>
    void readTitles(Number number, Line line) {
        for (groups->goTop(); !groups->eof(); groups->skip(1)) {
            if (groups->deleted()) continue;
            const std::string block = common::trimSpaces(groups->getString("BLOCK_SERI"));
            const std::string oz = block == "allg" ? common::trimSpaces(groups->getString("ZU_SERIE"))
                                                   : number(block, *groups);
            titles->add(oz, line(*groups), false);
        }
    }
};

// The positions of the material catalogue: each code prefix numbered on
// from 1 in record order.
std::vector<ZvRow> zvMaterialRows(app::OXDBSERVER& materials) {
    std::vector<ZvRow> rows;
    std::string lastPrefix;
    long running = 1;
    bool first = true;
    for (materials.goTop(); !materials.eof(); materials.skip(1)) {
        if (materials.deleted()) continue;
        const std::string code = common::rtrimSpaces(materials.getString("MATCODE"));
        const std::string prefix = zvCols(code, 1, 4);
        if (first || prefix != lastPrefix) running = 1;
        first = false;
        lastPrefix = prefix;
        const std::string shortText = common::rtrimSpaces(materials.getString("KURZTEXT1")) + "\r\n" +
                                      common::rtrimSpaces(materials.getString("KURZTEXT2"));
        const std::string longText = materials.getMemo("LANGTEXT");
        ZvRow row = zvPosition(prefix + common::LEAD0(running, 4),
                               "E" + prefix + "." + (code.size() > 4 ? code.substr(4) : ""));
        row.insert(row.end(), {{"UPOS", Value("000")},
                               {"PSTATUS", Value("A")},
                               {"KURZTEXT", Value(shortText)},
                               {"LANGTEXT", Value(longText)},
                               {"EINHEIT", Value(common::rtrimSpaces(materials.getString("EINHEIT")))},
                               {"DSPSTRING", Value(BUILDDSPSTRING(shortText, longText, 80))}});
        rows.push_back(std::move(row));
        ++running;
    }
    return rows;
}

}  // namespace

std::int16_t KXZVEH2LV(app::WindowHandle owner) {
    ZvTransfer t;
    if (!t.open(owner, zvMasterFile("MSP_ZVEH.DBF"), zvMasterFile("ZVEH2.DBF"), zvMasterFile("ZVEH2.NTX"), "CODE"))
        return 1;
    t.readTitles(
        [](const std::string& block, app::OXDBSERVER& g) { return block + zvCols(g.getString("VON_CODE"), 4, 2); },
        [](app::OXDBSERVER& g) { return common::trimSpaces(zvCols(g.getString("BEZEICHNG"), 3, 40)); });
    const KXPROJEKTANGABEN& pa = *t.pa;
    const double rate = common::trimSpaces(pa._XCCURBASE) == "EUR" ? KXEUROCUR2BASECUR(58.85, pa, "DEM") : 58.85;
    const std::vector<ZvRow> rows = zvCatalogueRows(*t.items, rate);
    if (!zvWithLabourShares(pa).SAVE2DB(app::projectFile(GETKXSET()))) {
        (void)app::NOTSAVED(owner, GETKXSET());
        return 1;
    }
    return t.rev.write(owner, rows, t.titles->sorted()) ? 0 : 1;
}

std::int16_t KXZVEHLV(app::WindowHandle owner, const std::string& file) {
    const auto pa = zvTransferStart(owner);
    if (!pa) return 1;
    classification::OZMASKE mask(pa->_XCOZMASKE);
    RevisionRewrite rev;
    RevisionTitles titles(rev.titles, mask);
    if (!rev.open(owner, false)) return 1;
    // The file is read before anything is emptied or saved: a file that
    // cannot be opened leaves the revision and its settings as they were.
    const auto lines = zvReadOemLines(file);
    if (!lines) {
        (void)app::EXCHANGEFILENOTOPENED(0, file, gui::MB_OK | gui::MB_ICONERROR);
        return 1;
    }
    std::vector<ZvRow> rows;
    std::vector<std::string> longTexts;
    long lineNo = 0;
    for (const std::string& line : *lines) {
        ++lineNo;
        if (line.empty()) continue;
        if (line[0] == 'P') {
            const std::string external = common::trimSpaces(zvOemCols(line, 2, 8));
            const std::string oz = mask.OZEXTERN2INTERN(external);
            // A number the mask cannot hold would go in empty or as another
            // number: the file is refused before anything changes.
            if (oz.empty()) {
                IMPORTREFUSED(owner, file, IMPORTFAULT{lineNo, "Ungültige Ordnungszahl für OZ-Maske", external});
                return 1;
            }
            ZvRow row = zvPosition(oz, common::rtrimSpaces(zvOemCols(line, 36, 8)));
            row.push_back({"EINHEIT", Value(common::rtrimSpaces(zvOemCols(line, 31, 4)))});
            rows.push_back(std::move(row));
            longTexts.emplace_back();
            const std::string title = mask.EXTRACTTITELFROMOZ(oz);
            if (!common::trimSpaces(title).empty()) titles.add(title, "", true);
        } else if (line[0] == 'T') {
            // A text line before the first position has none to belong to: dropped.
            if (longTexts.empty()) continue;
            longTexts.back() += common::rtrimSpaces(zvOemCols(line, 2, line.size())) + "\r\n";
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].push_back({"LANGTEXT", Value(longTexts[i])});

    KXPROJEKTANGABEN changed = *pa;
    changed._XLEPAN1 = changed._XLEPAN2 = changed._XLEPAN3 = changed._XLEPAN4 = false;
    changed._XCBEZEPAN1.clear();
    changed._XCBEZEPAN2.clear();
    changed._XCBEZEPAN3.clear();
    changed._XCBEZEPAN4.clear();
    changed._XCCURBASE = "EUR";
    changed._XCCURCUR = "EUR";
    if (!changed.SAVE2DB(app::projectFile(GETKXSET()))) {
        (void)app::NOTSAVED(owner, GETKXSET());
        return 1;
    }
    return rev.write(owner, rows, titles.sorted()) ? 0 : 1;
}

std::int16_t OXMAT2LV(app::WindowHandle owner) {
    // The material catalogue lives in the profile folder, where its editor keeps it.
    ZvTransfer t;
    if (!t.open(owner, zvProfileFile("OXMATGR.DBF"), zvProfileFile("OXMAT.DBF"), zvProfileFile("OXMAT.NTX"), "MATCODE"))
        return 1;
    t.readTitles([](const std::string&, app::OXDBSERVER& g) { return common::trimSpaces(g.getString("VON_CODE")); },
                 [](app::OXDBSERVER& g) { return common::trimSpaces(g.getString("BEZEICHNG")); });
    return t.rev.write(owner, zvMaterialRows(*t.items), t.titles->sorted()) ? 0 : 1;
}

void installCatalogueFilters() {
    installFilterRoutine(16, [](FILTERCALL& call) { return KXZVEHIMPORT(call.dialog, call.file); });
    installFilterRoutine(17, [](FILTERCALL& call) { return KXZVEH2LV(call.dialog); });
    installFilterRoutine(105, [](FILTERCALL& call) { return KXZVEHLV(call.dialog, call.file); });
    installFilterRoutine(18, [](FILTERCALL& call) { return OXMAT2LV(call.dialog); });
    installFilterRoutine(106, [](FILTERCALL& call) { return DBDREFRESH(call.dialog); });
}

}  // namespace tamo::tender::filters
