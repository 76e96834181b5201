#include "tender/filters/pdapalm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/fms.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/csvreader.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importnothing.h"
#include "tender/filters/orxlog.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/model/revisiontables.h"

namespace tamo::tender::filters {

namespace {

constexpr std::size_t kPdaKeyWidth = 20;   // OBOZ1 and OZ of a quantity record
constexpr std::size_t kPdaLineWidth = 80;  // the characters of a line the import takes

std::string pdaPad(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string pdaNoBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The tables both directions work on, opened in this order; `ok` FALSE when
// one of them could not be opened (the table layer has prompted).
struct PdaRevision {
    std::shared_ptr<KXPROJEKTANGABEN> pa;
    std::unique_ptr<classification::OZMASKE> mask;
    std::optional<tender::RevisionTables> tables;
    LVTITEL* titles = nullptr;
    LV* lv = nullptr;
    MASSEN* massen = nullptr;
    std::unique_ptr<classification::OYOBS> terms;
    bool ok = false;

    explicit PdaRevision(app::WindowHandle owner) {
        const std::string& dir = app::currentProjectDirectory();
        const int revision = common::currentRevisionNumber();
        pa = KXGETPA(app::ownWidgetOf(owner), (std::filesystem::path(dir) / GETKXSET()).string());
        if (!pa) return;
        mask = std::make_unique<classification::OZMASKE>(pa->_XCOZMASKE);
        if (mask->_XSIRC != 0) return;
        // The quantity records and the ordering terms are needed as much as
        // the positions: a table that cannot be opened ends the run the same
        // way.
        tables.emplace(dir, revision, *mask, *pa);
        if (!tables->open({RevisionTable::Titles, RevisionTable::Positions, RevisionTable::Quantities})) return;
        titles = tables->titles().get();
        lv = tables->positions().get();
        massen = tables->quantities().get();
        if (!massen->setOrderByName(KXDBNAME(revision, "KXMAOB1"))) return;
        const classification::OYOSYSTEMS systems;
        terms = std::make_unique<classification::OYOBS>(tables->file("KXOBS.DBF"), systems.GETOSYSTEMBYINDEX(1));
        ok = true;
    }
    // The tables close before the ordering terms go.
    ~PdaRevision() { tables.reset(); }
    const classification::OZMASKE* termMask() const {
        const auto system = terms ? terms->_XOOSYSTEM : nullptr;
        return system && system->_XOOZMASK ? system->_XOOZMASK.get() : nullptr;
    }
};

// The planned quantity always with "." as decimal point: under a ","
// separator the column would otherwise hold the field separator.
std::string pdaPlanned(double quantity) { return common::trimSpaces(num::str(quantity, 9, 2)); }

}  // namespace

std::string CSVFORMATSTR(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"') continue;
        out.push_back(c == ',' ? '.' : c);
    }
    return out;
}

std::int16_t EXPORTPDAPALM(app::WindowHandle owner, const std::string& file) {
    fs::clearWriteFailure();
    PdaRevision rev(owner);
    if (!rev.ok) {
        TABLESNOTOPENED(owner);
        return 1;
    }
    // Gathered first and put in place whole: a full disk leaves the file
    // before, never a cut one.
    std::ostringstream out;
    app::OXDBSERVER& ma = *rev.massen->ODB();
    const classification::OZMASKE* termMask = rev.termMask();
    (void)ma.goTop();
    while (!ma.eof()) {
        const std::string term = common::trimSpaces(ma.getString("OBOZ1"));
        if (term.empty() || ma.deleted()) {
            if (!ma.skip(1)) break;
            continue;
        }
        // A term missing from the tree gets an empty description; its header
        // is written all the same.
        const auto item = rev.terms->SEEKOB(term);
        out << CSVFORMATSTR(item ? item->_XCDESCR : std::string()) << "\r\n";
        out << "KURZTEXT,IST,SOLL,OZ," << pdaNoBlanks(termMask ? termMask->TITELOZINTERN2EXTERN(term) : term) << "\r\n";
        while (!ma.eof() && common::trimSpaces(ma.getString("OBOZ1")) == term) {
            if (!ma.deleted()) {
                const std::string oz = ma.getString("OZ");
                std::string text;
                if (rev.lv->SEEKPOS(oz, ma.getString("LB_UB"), ma.getString("UPOS")))
                    text = common::trimSpaces(cp::utf8Left(rev.lv->ODB()->getString("DSPSTRING"), 20));
                out << CSVFORMATSTR(text) << ",," << pdaPlanned(ma.getNumber("MENGE")) << ","
                    << pdaNoBlanks(rev.mask->OZINTERN2EXTERN(oz)) << "\r\n";
            }
            if (!ma.skip(1)) break;
        }
        out << "---\r\n";
    }
    fs::clearWriteFailure();
    if (!fs::writeFileAtomic(fs::resolvePath(std::string_view(file)), out.str())) {
        EXPORTNOTCREATED(owner, file);
        return 1;
    }
    return 0;
}

namespace {

// Words of a line split at ","; a run of commas gives no empty word.
std::vector<std::string> pdaWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c != ',') {
            word.push_back(c);
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The fields of a line with the empty ones kept.
std::vector<std::string> pdaCells(std::string_view line) {
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == ',')
            cells.emplace_back();
        else
            cells.back().push_back(c);
    }
    return cells;
}

bool pdaBlank(std::string_view text) { return common::trimSpaces(std::string(text)).empty(); }

bool pdaIsHeader(const std::vector<std::string>& words) {
    return words.size() >= 5 && words[0] == "KURZTEXT" && words[1] == "IST";
}

// One line of the file as the import reads it.
struct PdaLine {
    long number = 0;                 // the file's line
    std::string text;                // as it stands in the file
    std::string taken;               // what the import reads of it (at most 80 characters)
    std::vector<std::string> words;  // its words, double quotes kept
    bool noActual = false;           // an empty field between two others: no actual quantity entered
    bool exportedUnfilled = false;   // the exported layout with its actual column left empty
    bool endsGroup = false;          // a double quote ends the group after this line
    bool unreadable = false;         // a field that holds a line break
    bool empty() const { return taken.empty() || words.empty(); }
};

bool pdaUnfilled(const std::vector<std::string>& cells) {
    return cells.size() == 4 && pdaBlank(cells[1]) && !pdaBlank(cells[2]) && !pdaBlank(cells[3]);
}

// A spreadsheet or script shows itself by what the handheld never writes: a
// byte-order mark, a row of empty cells, every row padded to the same
// number of cells, or a quoted cell holding a comma, a doubled quote or a
// line break. Only then are quotes read as quoting.
bool pdaFromSpreadsheet(const common::CsvFile& csv) {
    if (csv.fault) return false;
    if (csv.byteOrderMark) return true;
    std::size_t width = 0;
    bool rectangle = true, padded = false;
    for (const common::CsvRow& row : csv.rows) {
        if (row.text.empty()) continue;
        if (row.cells.size() > 1 && row.empty()) return true;
        for (std::size_t i = 0; i < row.cells.size(); ++i)
            if (row.quoted[i] && row.cells[i].find_first_of(",\"\n") != std::string::npos) return true;
        if (width == 0) width = row.cells.size();
        rectangle = rectangle && row.cells.size() == width;
        padded = padded || row.cells.back().empty();
    }
    return rectangle && padded && width >= 5;
}

// The lines of the file. A file the handheld wrote is read as it always
// was: split at every comma, quotes removed from the words, a line with a
// quote ending its group. A file a spreadsheet wrote is read by its cells:
// quotes are quoting, the empty cells it pads a row with are no fields.
std::vector<PdaLine> pdaReadLines(std::string_view bytes, bool& spreadsheet) {
    std::vector<PdaLine> out;
    const common::CsvFile csv = common::readCsv(bytes, {',', common::CsvCharset::Utf8ElseCp1252});
    spreadsheet = pdaFromSpreadsheet(csv);
    if (!spreadsheet) {
        long number = 0;
        for (const std::string_view raw : importLines(bytes)) {
            PdaLine l;
            l.number = ++number;
            l.text = std::string(raw);
            l.taken = cp::utf8Left(raw, kPdaLineWidth);
            l.words = pdaWords(l.taken);
            l.noActual = l.taken.find(",,") != std::string::npos;
            l.exportedUnfilled = pdaUnfilled(pdaCells(l.taken));
            l.endsGroup = l.taken.find('"') != std::string::npos;
            out.push_back(std::move(l));
        }
        return out;
    }
    for (const common::CsvRow& row : csv.rows) {
        PdaLine l;
        l.number = row.line;
        l.text = row.text;
        std::vector<std::string> cells = row.cells;
        while (!cells.empty() && pdaBlank(cells.back())) cells.pop_back();
        // Empty cells before the first filled one are a run of commas at the
        // start of the line, which the handheld's rule passes over too.
        bool filledBefore = false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].find('\n') != std::string::npos) l.unreadable = true;
            if (!cells[i].empty()) l.words.push_back(cells[i]);
            if (pdaBlank(cells[i]) && filledBefore) l.noActual = true;
            filledBefore = filledBefore || !pdaBlank(cells[i]);
        }
        l.exportedUnfilled = pdaUnfilled(cells);
        // The line as the handheld would have written it, for the length
        // the import takes.
        for (std::size_t i = 0; i < cells.size(); ++i) l.taken += (i ? "," : "") + cells[i];
        out.push_back(std::move(l));
    }
    return out;
}

// A quantity a spreadsheet wrote with a decimal comma ("2,5", "1.234,5")
// read with its point; any other text as it is.
std::string pdaDecimalPoint(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    std::size_t at = 0;
    if (at < t.size() && t[at] == '-') ++at;
    const std::size_t comma = t.find(',');
    if (comma == std::string::npos || comma == at || comma + 1 >= t.size() ||
        t.find(',', comma + 1) != std::string::npos)
        return text;
    for (std::size_t i = comma + 1; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return text;
    const std::string whole = t.substr(at, comma - at);
    std::string digits;
    if (whole.find('.') == std::string::npos) {
        digits = whole;
        if (digits.find_first_not_of("0123456789") != std::string::npos) return text;
    } else {
        // Thousands points: groups of three after the first group of one to three.
        std::size_t start = 0;
        bool first = true;
        for (;;) {
            const std::size_t dot = whole.find('.', start);
            const std::string group = whole.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (group.empty() || group.size() > 3 || (!first && group.size() != 3) ||
                group.find_first_not_of("0123456789") != std::string::npos)
                return text;
            digits += group;
            first = false;
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        if (whole.size() - whole.rfind('.') != 4) return text;
    }
    return t.substr(0, at) + digits + "." + t.substr(comma + 1);
}

enum class PdaBooked { Taken, Nothing, PassedOver, NotSaved };

// Books one line of a group.
struct PdaImportLine {
    PdaRevision& rev;
    bool spreadsheet = false;
    long taken = 0;  // quantity records set, deleted or made

    PdaBooked book(const std::string& term, std::vector<std::string> words) {
        // The handheld's own lines lose their quotes; a spreadsheet's
        // cells are read by their quoting already and keep what is left.
        if (!spreadsheet)
            for (std::string& w : words) std::erase(w, '"');
        // The exported layout (text, actual, planned, OZ) takes its OZ from
        // the fourth word: the planned value may itself read as OZ input.
        std::size_t column = 0;
        if (words.size() == 4) {
            if (rev.mask->ANALYZEKEYBOARDINPUT(words[3])) column = 4;
        } else {
            for (std::size_t i = 0; i < words.size() && column == 0; ++i)
                if (rev.mask->ANALYZEKEYBOARDINPUT(words[i])) column = i + 1;
        }
        std::string quantityText, positionText;
        switch (column) {
        case 2: quantityText = words[0]; break;
        case 3:
            quantityText = words[1];
            positionText = words[0];
            break;
        case 4: quantityText = words[1]; break;
        default: return PdaBooked::PassedOver;
        }
        if (spreadsheet) quantityText = pdaDecimalPoint(quantityText);
        double quantity = 0;
        std::string error;
        if (!app::FMS(quantityText, quantity, error)) return PdaBooked::PassedOver;
        const std::string oz = rev.mask->OZEXTERN2INTERN(words[column - 1]);
        if (oz.empty()) return PdaBooked::PassedOver;

        app::OXDBSERVER& ma = *rev.massen->ODB();
        // The first record of the position under the group's term.
        if (ma.seek(pdaPad(term, kPdaKeyWidth) + pdaPad(oz, kPdaKeyWidth)) && ma.found()) {
            ++taken;
            const bool ok = quantity == 0 ? ma.deleteRecord()
                                          : ma.putNumber("MENGE", quantity) && ma.putMemo("FMS", quantityText) &&
                                                ma.putNumber("INPUTMODE", 3);
            return ok ? PdaBooked::Taken : PdaBooked::NotSaved;
        }
        if (quantity == 0) return PdaBooked::Nothing;
        if (!rev.titles->THISTITELEXISTS(rev.mask->EXTRACTTITELFROMOZ(oz))) return PdaBooked::PassedOver;
        if (!rev.lv->SEEKPOS(oz, "", "000")) {
            app::OXDBSERVER& lv = *rev.lv->ODB();
            if (!lv.appendBlank() || !lv.putString("OZ", oz) || !lv.putString("UPOS", "000") ||
                !lv.putString("PSTATUS", "O") || !lv.putMemo("KURZTEXT", positionText) ||
                !lv.putMemo("LANGTEXT", positionText) || !lv.putString("DSPSTRING", positionText))
                return PdaBooked::NotSaved;
            (void)rev.lv->ADDPOS();
        }
        ++taken;
        return ma.appendBlank() && ma.putString("OZ", oz) && ma.putString("UPOS", "000") &&
                       ma.putString("OBOZ1", term) && ma.putNumber("MENGE", quantity) &&
                       ma.putMemo("FMS", quantityText) && ma.putNumber("INPUTMODE", 3)
                   ? PdaBooked::Taken
                   : PdaBooked::NotSaved;
    }
};

// A number text that the import would store, read whatever the locale.
std::optional<double> pdaPlainNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
    return value;
}

}  // namespace

std::optional<IMPORTFAULT> PDACHECKFILE(std::string_view bytes) {
    if (auto fault = importCheckLines(bytes)) return fault;
    bool spreadsheet = false;
    const std::vector<PdaLine> lines = pdaReadLines(bytes, spreadsheet);
    bool anyGroup = false;
    bool inGroup = false;
    for (const PdaLine& l : lines) {
        const bool header = pdaIsHeader(l.words);
        // The import takes 80 characters of a line: a header or group line
        // longer than that would lose its end (the OZ) unseen.
        if (cp::utf8Length(spreadsheet ? l.taken : l.text) > kPdaLineWidth && (inGroup || header))
            return IMPORTFAULT{l.number, "Die Zeile ist länger als 80 Zeichen.", {}};
        if (l.empty()) continue;
        if (!spreadsheet && std::count(l.taken.begin(), l.taken.end(), '"') % 2 != 0)
            return IMPORTFAULT{l.number, "Ein Anführungszeichen wird in der Zeile nicht geschlossen.", {}};
        if (header) {
            anyGroup = true;
            inGroup = true;
            continue;
        }
        if (!inGroup) continue;
        if (l.words.size() == 1 && common::trimSpaces(l.words[0]) == "---") {
            inGroup = false;
            continue;
        }
        // A number the import would store must fit the quantity: "nan",
        // "1e308" or a formula beyond it are refused, not skipped.
        for (std::string word : l.words) {
            std::erase(word, '"');
            std::string text = common::trimSpaces(word);
            if (spreadsheet) text = pdaDecimalPoint(text);
            if (text.empty()) continue;
            std::optional<double> value = pdaPlainNumber(text);
            if (!value) {
                double formula = 0;
                std::string error;
                if (app::FMS(text, formula, error)) value = formula;
            }
            if (value && !importNumberInRange(*value, 1e9))
                return IMPORTFAULT{l.number, "Zahl außerhalb des zulässigen Bereichs:", text};
        }
        // A line with a double quote ends its group, as the import reads it.
        if (l.endsGroup) inGroup = false;
    }
    if (!anyGroup) return IMPORTFAULT{0, "Die Datei enthält keine Gruppe (keine Zeile KURZTEXT,IST,SOLL,OZ,...).", {}};
    return std::nullopt;
}

namespace {

constexpr std::size_t kPdaListedInBox = 20;  // lines passed over named in the box; the log holds all

// The handheld import's steps: the file is read and checked whole before
// the unit begins; the revision's tables are opened inside it (opening may
// bring them up to date) and every group's lines booked; a file that books
// nothing says so and leaves the project as it was. Every line that could
// not be read is named with its number, in the box and in the log beside
// the file.
struct PdaImport {
    app::WindowHandle owner;
    std::string file;
    std::optional<std::string> bytes;
    std::optional<PdaRevision> rev;
    std::vector<std::pair<long, std::string>> passedOver;

    std::optional<IMPORTFAULT> check() {
        try {
            bytes = fs::readFile(fs::resolvePath(std::string_view(file)));
        } catch (const std::exception&) {
            bytes.reset();
        }
        if (!bytes) {
            (void)app::EXCHANGEFILENOTOPENED(owner, file);
            return IMPORTFAULT{};
        }
        return PDACHECKFILE(*bytes);
    }

    IMPORTOUTCOME build() {
        rev.emplace(owner);
        return rev->ok ? IMPORTOUTCOME::Done : IMPORTOUTCOME::Refused;
    }

    IMPORTOUTCOME apply() {
        bool spreadsheet = false;
        const std::vector<PdaLine> lines = pdaReadLines(*bytes, spreadsheet);
        const classification::OZMASKE* termMask = rev->termMask();
        PdaImportLine booking{*rev, spreadsheet};
        std::string term;  // the current group's ordering term; empty outside a group
        const auto pass = [this](const PdaLine& l) { passedOver.emplace_back(l.number, l.text); };
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const PdaLine& l = lines[n];
            if (l.empty()) continue;
            // A header starts a group, also while another is open; a header
            // whose term the ordering system cannot read opens none.
            if (pdaIsHeader(l.words)) {
                term = termMask ? termMask->TITELOZEXTERN2INTERN(l.words[4]) : std::string();
                if (term.empty()) pass(l);
                continue;
            }
            const bool groupEnd = l.words.size() == 1 && common::trimSpaces(l.words[0]) == "---";
            if (term.empty()) {
                // Outside a group only a group's description (the line before
                // its header) and a group's end are expected.
                std::size_t next = n + 1;
                while (next < lines.size() && lines[next].empty()) ++next;
                if (!groupEnd && !(next < lines.size() && pdaIsHeader(lines[next].words))) pass(l);
                continue;
            }
            if (groupEnd) {
                term.clear();
                continue;
            }
            if (l.unreadable || (l.noActual && !l.exportedUnfilled)) {
                pass(l);
            } else if (!l.noActual) {
                switch (booking.book(term, l.words)) {
                case PdaBooked::NotSaved:
                    (void)app::MBOX(owner, app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX") + " " + file,
                                    app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR);
                    return IMPORTOUTCOME::NotSaved;
                case PdaBooked::PassedOver: pass(l); break;
                case PdaBooked::Taken:
                case PdaBooked::Nothing: break;
                }
            }
            if (l.endsGroup) term.clear();
        }
        // Read to its end without a quantity to take: said, not answered as done.
        if (booking.taken == 0) {
            if (passedOver.empty()) {
                IMPORTTOOKNOTHING(owner, file);
            } else {
                showPassedOver(app::_T("Die Datei wurde gelesen, es wurde keine Position übernommen.", "MBOX") +
                               "\r\n" + file);
            }
            return IMPORTOUTCOME::Refused;
        }
        // The tables close before the unit is committed.
        rev.reset();
        return IMPORTOUTCOME::Done;
    }

    // The lines passed over, in the log beside the file and in a box under
    // `head`.
    void showPassedOver(const std::string& head) {
        std::string logName;
        {
            ORXLOGFILE log(file, "Handheld-Import");
            for (const auto& [line, text] : passedOver) {
                log.ILINE(line);
                log.LOGWARNING(app::_T("Zeile übergangen:", "MBOX") + " " + text);
            }
            if (log._XSIRC == 0 && log.DESTROY()) logName = log.fileName();
        }
        std::string text = head + "\r\n\r\n" + app::_T("Diese Zeilen wurden übergangen:", "MBOX");
        for (std::size_t i = 0; i < passedOver.size() && i < kPdaListedInBox; ++i) {
            const auto& [line, shown] = passedOver[i];
            text += "\r\n" + app::_T("Zeile", "MBOX") + " " + std::to_string(line) + ": " + cp::utf8Left(shown, 80) +
                    (cp::utf8Length(shown) > 80 ? " ..." : "");
        }
        if (passedOver.size() > kPdaListedInBox)
            text += "\r\n" + app::_T("Weitere übergangene Zeilen:", "MBOX") + " " +
                    std::to_string(passedOver.size() - kPdaListedInBox);
        if (!logName.empty()) text += "\r\n" + app::_T("Protokoll:", "MBOX") + " " + logName;
        (void)app::MBOX(owner, text, app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONWARNING | gui::MB_TASKMODAL,
                        true);
    }
};

}  // namespace

std::int16_t IMPORTPDAPALM(app::WindowHandle owner, const std::string& file) {
    PdaImport imp{owner, file, {}, {}, {}};
    const std::string& dir = app::currentProjectDirectory();
    // The settings and the current revision change as one unit.
    const IMPORTUNITFILES unit{
        dir, {GETKXSET(), app::memoNameFor(GETKXSET())}, {KXDBNAME(common::currentRevisionNumber(), "")}, {}};
    app::TableSetChange change;
    // The tables close before a refused or failed unit goes back.
    const auto closing = [&imp](IMPORTOUTCOME o) {
        if (o != IMPORTOUTCOME::Done) imp.rev.reset();
        return o;
    };
    IMPORTSTEPS steps;
    steps.check = [&] { return imp.check(); };
    steps.build = [&] { return closing(imp.build()); };
    steps.apply = [&] { return closing(imp.apply()); };
    const IMPORTOUTCOME outcome = RUNIMPORT(owner, file, unit, change, steps);
    // Taken, but not every line: which ones were not is said after the commit.
    if (outcome == IMPORTOUTCOME::Done && !imp.passedOver.empty())
        imp.showPassedOver(app::_T("Die Datei wurde eingelesen.", "MBOX") + "\r\n" + file);
    return importResult01(outcome);
}

void installPdaPalmFilters() {
    installFilterRoutine(20, [](FILTERCALL& call) { return EXPORTPDAPALM(call.dialog, call.file); });
    installFilterRoutine(21, [](FILTERCALL& call) { return IMPORTPDAPALM(call.dialog, call.file); });
}

}  // namespace tamo::tender::filters
