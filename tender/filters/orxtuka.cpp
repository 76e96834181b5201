#include "tender/filters/orxtuka.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "common/value.h"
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
#include "tender/revisionlinks.h"
#include "tender/revisions/kxrevs.h"

namespace tamo::tender::filters {

namespace {

std::string tukaFile(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

// A text or memo field of the input as text (trailing blanks dropped).
std::string tukaText(app::OXDBSERVER& t, const char* field) {
    const int pos = t.fieldPos(field);
    if (pos == 0) return {};
    return common::rtrimSpaces(t.field(pos).type == 'M' ? t.getMemo(pos) : t.getString(pos));
}

// One accepted take-off line.
struct TukaLine {
    double takeOff = 0;
    MASSENPOSITIONROW row;
    std::string notes, formula;
    double supplement = 0, sheet = 0;
    std::string line, index;
};

// The quantity record of a line: the whole-position record with the
// take-off's sheet, line, index, supplement number, remark and formula.
bool tukaWriteRecord(app::OXDBSERVER& to, const TukaLine& l) {
    return WRITEMASSENPOSITIONROW(to, l.row) && to.PUTDATA({{"INPUTMODE", Value(l.formula.empty() ? 2.0 : 3.0)},
                                                            {"NOTES", Value(l.notes)},
                                                            {"FMS", Value(l.formula)},
                                                            {"AUFM_NR", Value(l.supplement)},
                                                            {"AUFM_BLATT", Value(l.sheet)},
                                                            {"AUFM_ZEILE", Value(l.line)},
                                                            {"AUFM_INDEX", Value(l.index)}},
                                                           false);
}

// The stored text of a numeric field: blanks (no value) or a decimal number.
bool tukaNumberText(std::string_view raw) {
    const std::size_t first = raw.find_first_not_of(' ');
    if (first == std::string_view::npos) return true;
    const std::string_view text = raw.substr(first, raw.find_last_not_of(' ') + 1 - first);
    std::size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    bool digits = false;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) digits = true;
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) digits = true;
    return digits && at == text.size();
}

// A value as the refusal shows it: the field and at most 20 characters.
std::string tukaShown(const std::string& field, std::string_view value) {
    const std::string text = common::trimSpaces(value);
    return field + ": " + (text.size() > 20 ? text.substr(0, 20) + "..." : text);
}

// The widest numbers the quantity record and the revision list take: the
// take-off and supplement numbers (4 digits, never negative) and the
// quantity (10 places with 3 decimals).
constexpr double kTukaMaxNumber = 9999;
constexpr double kTukaMaxQuantity = 999999.999, kTukaMinQuantity = -99999.999;
// A position or index of more digits fits no OZ mask.
constexpr std::size_t kTukaMaxDigits = 9;

// What is wrong with one line in itself, before the bill is looked at: a
// field that should hold a number and does not, a number out of the range
// its record takes, a text position that is not "position[,index]", a
// sheet and line longer than its six characters. The line is the record
// number, as the log counts lines.
std::optional<IMPORTFAULT> tukaLineFault(const app::OXDBSERVER& t, int posField, bool posIsText) {
    const long line = static_cast<long>(t.recNo());
    const auto numberAt = [&](const char* field, double low, double high) -> std::optional<IMPORTFAULT> {
        const int pos = t.fieldPos(field);
        if (pos == 0 || t.field(pos).type != 'N') return std::nullopt;
        const std::string raw = t.rawField(pos);
        if (!tukaNumberText(raw)) return IMPORTFAULT{line, "Ungültige Zahl:", tukaShown(field, raw)};
        const double value = t.getNumber(pos);
        if (!(value >= low && value <= high))
            return IMPORTFAULT{line, "Zahl außerhalb des zulässigen Bereichs:", tukaShown(field, raw)};
        return std::nullopt;
    };
    for (const auto& [field, low, high] :
         {std::tuple{"AUFM", 0.0, kTukaMaxNumber}, std::tuple{"NTR", 0.0, kTukaMaxNumber},
          std::tuple{"MENGE", kTukaMinQuantity, kTukaMaxQuantity}})
        if (auto fault = numberAt(field, low, high)) return fault;
    if (posIsText) {
        const std::string pos = common::trimSpaces(t.getString(posField));
        const std::size_t comma = pos.find(',');
        for (const std::string& part :
             {pos.substr(0, comma), comma == std::string::npos ? std::string() : pos.substr(comma + 1)}) {
            const std::string digits = common::trimSpaces(part);
            if (digits.find_first_not_of("0123456789") != std::string::npos)
                return IMPORTFAULT{line, "Ungültige Zahl:", tukaShown("POS", pos)};
            if (digits.size() > kTukaMaxDigits)
                return IMPORTFAULT{line, "Zahl außerhalb des zulässigen Bereichs:", tukaShown("POS", pos)};
        }
    } else if (auto fault = numberAt("POS", 0.0, 999999999.0)) {
        return fault;
    }
    if (const int pos = t.fieldPos("BLATT_Z"); pos != 0) {
        const std::string sheetLine = common::rtrimSpaces(t.getString(pos));
        if (cp::utf8Length(sheetLine) > 6)
            return IMPORTFAULT{line, "Der Wert ist zu lang für das Feld:", tukaShown("BLATT_Z", sheetLine)};
        if (sheetLine.substr(0, 4).find_first_not_of(" 0123456789") != std::string::npos)
            return IMPORTFAULT{line, "Ungültige Zahl:", tukaShown("BLATT_Z", sheetLine)};
    }
    return std::nullopt;
}

bool tukaRebuild(const std::string& table, std::size_t count, const app::RowWriter& write) {
    app::OXDBSERVERPTR held;
    if (!app::OOPEN_DBF(table, "", false, held) || !held) return false;
    try {
        return app::rebuildTableFromRows(*held, held->structure(), count, write);
    } catch (const Error&) {
        return false;
    }
}

// Replaces the quantity and sheet records of one revision.
bool tukaWriteRevision(const std::string& dir, int revision, const std::vector<const TukaLine*>& lines,
                       const std::vector<double>& sheets) {
    const std::string ma = tukaFile(dir, KXDBNAME(revision, "KXMA.DBF"));
    const std::string ob = tukaFile(dir, KXDBNAME(revision, "KXOB1OB3.DBF"));
    if (!CHECKKXMA(ma) || !CHECKKXOB1OB3(ob)) return false;
    {
        // Brings an older table up to the fields of the item OZs first.
        MASSEN upgraded(ma, dir, revision);
        if (upgraded._XSIRC != 0) return false;
    }
    const bool written = tukaRebuild(
        ma, lines.size(), [&](std::size_t n, app::OXDBSERVER& to) { return tukaWriteRecord(to, *lines[n]); });
    MASSEN::REMOVEINDEXES(dir, revision);
    if (!written) return false;
    return tukaRebuild(ob, sheets.size(), [&](std::size_t n, app::OXDBSERVER& to) {
        return to.PUTDATA({{"AUFM", Value(true)}, {"NROB3", Value(sheets[n])}}, false);
    });
}

}  // namespace

bool ORXGTELVALTSPLITABSCHNITT(const std::string& section, std::string& cleaned, std::string& level1,
                               std::string& level2, std::string& level3) {
    std::string kept;
    for (char c : common::trimSpaces(section))
        if ((c >= '0' && c <= '9') || c == '.') kept += c;
    std::string folded;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        folded += kept[i];
        if (kept[i] == '.' && i + 1 < kept.size() && kept[i + 1] == '.') ++i;
    }
    if (!folded.empty() && folded.front() == '.') folded.erase(0, 1);
    cleaned = folded;
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= folded.size();) {
        const std::size_t dot = std::min(folded.find('.', at), folded.size());
        if (dot > at) parts.push_back(folded.substr(at, dot - at));
        at = dot + 1;
    }
    if (parts.size() <= 3) {
        parts.resize(3);
        level1 = parts[0];
        level2 = parts[1];
        level3 = parts[2];
    }
    return true;
}

std::string orxInputIndexFile(const std::string& table) {
    std::filesystem::path p(table);
    p.replace_extension(".NTX");
    return p.string();
}

namespace {

// The take-off import's steps: the input is opened and its position field
// checked before the unit begins; the settings, the revision's titles and
// positions are read and the accepted lines built inside it; the current
// revision and a new take-off revision per further take-off number are
// written last.
struct TukaImport {
    app::WindowHandle owner;
    QWidget* ownerWidget;
    std::string file;
    std::string dir = app::currentProjectDirectory();
    int revision = common::currentRevisionNumber();
    app::PROMPTDIALOG& prompt;
    app::TableSetChange& change;

    app::OXDBSERVERPTR input{};
    int posField = 0;
    bool posIsText = false;
    std::optional<KXPROJEKTANGABEN> pa{};
    std::optional<ORXLOGFILE> log{};
    std::vector<TukaLine> accepted{};
    // The lines read but not taken, with why, and the log that holds them.
    std::vector<std::pair<long, std::string>> notTaken{};
    std::string logName{};

    // Closes what the steps hold, before a refused or failed unit goes back.
    void close() {
        if (input) {
            input->closeIndexes();
            app::CLOSEDB(input.get());
            input.reset();
        }
        log.reset();
        pa.reset();
    }

    // The input must open and hold the position field, and every line must
    // be sound in itself: a line that is not (see tukaLineFault) refuses the
    // whole table before anything is changed. What needs the bill (a title
    // that cannot hold positions, an OZ the bill lacks) is found later and
    // logged line by line.
    std::optional<IMPORTFAULT> check() {
        if (!app::OOPEN_DBF(file, "", false, input) || !input) return IMPORTFAULT{};
        posField = input->fieldPos("POS");
        if (posField == 0) {
            (void)app::MBOX(owner, "Ungültiges DBF-Format, Feld 'POS' nicht enthalten.", "Fehler",
                            gui::MB_ICONERROR | gui::MB_TASKMODAL);
            return IMPORTFAULT{};
        }
        posIsText = input->field(posField).type != 'N';
        for (bool more = input->goTop(); more && !input->eof(); more = input->skip(1)) {
            if (input->deleted()) continue;
            if (auto fault = tukaLineFault(*input, posField, posIsText)) return fault;
        }
        return std::nullopt;
    }

    // The files of the unit: the settings, the current revision (the take-off
    // revisions it adds join as they are made) and the input's index when it
    // lies in the project folder; the revision list is shared, journaled
    // record by record and undone so.
    IMPORTUNITFILES unit() const {
        IMPORTUNITFILES u{dir, {GETKXSET(), app::memoNameFor(GETKXSET())}, {KXDBNAME(revision, "")}, {"KXREVS.DBF"}};
        const std::filesystem::path index = fs::resolvePath(orxInputIndexFile(file));
        if (index.parent_path() == fs::resolvePath(dir)) u.files.push_back(index.filename().string());
        return u;
    }

    // The accepted lines, each with the OZ of a position of the bill.
    IMPORTOUTCOME build() {
        prompt.DISPLAY("Lese Projektangaben ...");
        prompt.show();
        pa.emplace(tukaFile(dir, GETKXSET()));
        if (pa->_XSIRC != 0) return IMPORTOUTCOME::Refused;
        classification::OZMASKE mask(pa->_XCOZMASKE);
        tender::RevisionTables tables(dir, revision, mask, *pa);
        if (!tables.open({RevisionTable::Titles, RevisionTable::Positions})) return IMPORTOUTCOME::Refused;
        std::map<std::string, std::string> titleOfSection = sectionTitles(mask);
        prompt.DISPLAY("Übernehme Daten ...");
        if (!input->createIndex(orxInputIndexFile(file), "str(NTR) + str(AUFM) + BLATT_Z"))
            return IMPORTOUTCOME::Refused;
        log.emplace(file);
        for (bool more = input->goTop(); more && !input->eof(); more = input->skip(1))
            if (!input->deleted()) takeLine(mask, *tables.titles(), *tables.positions(), titleOfSection);
        input->closeIndexes();
        app::CLOSEDB(input.get());
        input.reset();
        tables.positions()->CLOSEDB();
        // A table none of whose lines can be taken changes nothing: said,
        // with every line and why.
        if (accepted.empty()) {
            notTaken = log->errors();
            const bool logged = log->DESTROY();
            if (notTaken.empty())
                IMPORTTOOKNOTHING(owner, file);
            else
                IMPORTLINESNOTTAKEN(owner,
                                    app::_T("Die Datei wurde gelesen, es wurde keine Position übernommen.", "MBOX") +
                                        "\r\n" + file,
                                    notTaken, logged ? log->fileName() : std::string());
            return IMPORTOUTCOME::Refused;
        }
        return IMPORTOUTCOME::Done;
    }

    // The title OZ of every section, in the order the sections appear.
    std::map<std::string, std::string> sectionTitles(const classification::OZMASKE& mask) {
        std::map<std::string, std::string> titleOfSection;
        for (bool more = input->goTop(); more && !input->eof(); more = input->skip(1)) {
            const std::string section = input->getString("ABSCHNITT");
            if (titleOfSection.count(section)) continue;
            std::string cleaned, l1, l2, l3;
            (void)ORXGTELVALTSPLITABSCHNITT(section, cleaned, l1, l2, l3);
            titleOfSection[section] = mask.TITELOZEXTERN2INTERN(cleaned);
        }
        return titleOfSection;
    }

    // The input line accepted, or logged with the reason it is not.
    void takeLine(const classification::OZMASKE& mask, LVTITEL& titles, LV& lv,
                  std::map<std::string, std::string>& titleOfSection) {
        if (!log->CHECKTUKALINE(*input, mask)) return;
        const std::string title = titleOfSection[input->getString("ABSCHNITT")];
        if (!titles.TITELCANHAVEPOS(title)) {
            log->LOGERROR("LV-Titel darf keine Pos enthalten.");
            return;
        }
        const auto [position, index] = positionNumber(mask.AOZMASKE().index);
        const std::string oz = mask.BUILDOZ(title, position, index);
        if (!lv.SEEKPOS(oz, "     ", "000")) {
            log->LOGERROR("OZ nicht in LV vorhanden.");
            return;
        }
        TukaLine l;
        l.takeOff = input->getNumber("AUFM");
        l.row = {oz, "", "000", input->getNumber("MENGE")};
        l.notes = tukaText(*input, "BEMERK");
        l.formula = tukaText(*input, "RECHENF");
        l.supplement = input->getNumber("NTR");
        // Sheet (four characters), line and index (one each): characters,
        // not bytes, so that a letter beyond ASCII stays whole.
        const std::string sheetLine = input->getString("BLATT_Z");
        std::string parts[3];
        std::size_t at = 0;
        for (int n = 0; at < sheetLine.size() && n < 6; ++n) {
            const std::size_t start = at;
            (void)cp::utf8Next(sheetLine, at);
            parts[n < 4 ? 0 : n - 3] += sheetLine.substr(start, at - start);
        }
        l.sheet = num::val(parts[0]);
        l.line = parts[1];
        l.index = parts[2];
        accepted.push_back(std::move(l));
    }

    // The line's position number and index ("12,3" in a text field).
    std::pair<long long, std::string> positionNumber(int indexWidth) const {
        if (!posIsText) return {static_cast<long long>(input->getNumber(posField)), {}};
        const std::string pos = common::trimSpaces(input->getString(posField));
        const std::size_t comma = pos.find(',');
        if (comma == std::string::npos) return {static_cast<long long>(num::val(pos)), {}};
        std::string index = common::LEAD0(static_cast<long long>(num::val(pos.substr(comma + 1))), indexWidth);
        if (index.find_first_not_of('0') == std::string::npos) index.clear();
        return {static_cast<long long>(num::val(pos.substr(0, comma))), index};
    }

    // One target per take-off number, in the order met: the current revision
    // first, then a new take-off revision each, a copy of the current one.
    // Commits the unit itself: a failed commit names the revision list.
    IMPORTOUTCOME apply() {
        std::vector<std::pair<double, std::vector<const TukaLine*>>> targets;
        std::vector<std::vector<double>> sheets;
        double lastSheet = 0;
        for (const TukaLine& l : accepted) {
            if (targets.empty() || targets.back().first != l.takeOff) {
                targets.push_back({l.takeOff, {}});
                sheets.emplace_back();
            }
            targets.back().second.push_back(&l);
            if (l.sheet != lastSheet) sheets.back().push_back(l.sheet);
            lastSheet = l.sheet;
        }
        revisions::KXREVS revs(ownerWidget, tukaFile(dir, "KXREVS.DBF"), dir);
        if (revs._XSIRC != 0) return IMPORTOUTCOME::Refused;
        for (std::size_t t = 0; t < targets.size(); ++t) {
            const int number = static_cast<int>(targets[t].first);
            const std::string description = "Aufmaß " + std::to_string(number);
            int target = revision;
            bool listed = false;
            if (t == 0) {
                const int at = revs.GETREVINDEX(revision);
                listed = at != 0 && revs.CHANGEREV(at, description, number, "", pa->_XFUST);
            } else {
                target = revs.ADDREV(2, description, number, "", pa->_XFUST, true, "");
                // The new revision's files belong to the unit before they are made.
                listed = target != 0 && change.extend({}, {KXDBNAME(target, "")}) &&
                         revs.COPYREVFILES(dir, revision, dir, target);
            }
            // A revision whose list entry or files could not be written is a
            // failed write: the import goes back whole, not on without it.
            if (!listed)
                if (const auto failure = fs::lastWriteFailure(); failure && failure->error != 0)
                    return IMPORTNOTSAVED(owner, dir, failure->file, {}, failure->error);
            if (!listed) {
                log->LOGERROR("Der Bearbeitungsstand für Aufmaß " + std::to_string(number) +
                                  " konnte nicht angelegt werden.",
                              app::_T("Der Bearbeitungsstand für dieses Aufmaß konnte nicht angelegt werden:", "MBOX") +
                                  " " + std::to_string(number));
                break;
            }
            if (!tukaWriteRevision(dir, target, targets[t].second, sheets[t])) {
                // With the file that failed and why, where the file layer saw it.
                const auto failure = fs::takeWriteFailure();
                return IMPORTNOTSAVED(owner, dir, failure ? failure->file : tukaFile(dir, KXDBNAME(target, "KXMA.DBF")),
                                      "Die Massen-Datensätze konnten nicht geschrieben werden.",
                                      failure ? failure->error : 0);
            }
        }
        revs.DESTROY();
        notTaken = log->errors();
        if (log->DESTROY()) logName = log->fileName();
        errno = 0;
        if (!change.commit()) {
            const int failure = errno;
            return IMPORTNOTSAVED(owner, dir, tukaFile(dir, "KXREVS.DBF"), {}, failure);
        }
        return IMPORTOUTCOME::Done;
    }
};

}  // namespace

std::int16_t IMPORTORXGTETUKA(app::WindowHandle owner, const std::string& file) {
    QWidget* ownerWidget = app::ownWidgetOf(owner);
    app::PROMPTDIALOG prompt(ownerWidget, "Kalkumax");
    app::TableSetChange change;
    TukaImport imp{owner,  ownerWidget, file, app::currentProjectDirectory(), common::currentRevisionNumber(),
                   prompt, change};
    IMPORTSTEPS steps = closingSteps(imp);
    const IMPORTOUTCOME outcome = RUNIMPORT(owner, file, imp.unit(), change, steps);
    // Taken, but not every line: which ones were not is said after the commit.
    if (outcome == IMPORTOUTCOME::Done && !imp.notTaken.empty())
        IMPORTLINESNOTTAKEN(owner, app::_T("Die Datei wurde eingelesen.", "MBOX") + "\r\n" + file, imp.notTaken,
                            imp.logName);
    return importResult21(outcome);
}

namespace {

// The take-off records of one revision that repeat the one before them in
// sheet order (same sheet, line, index, OZ, sub-position and quantity)
// removed. False when its table or sheet order cannot be had, or (after
// saying so) when the records could not be written.
bool tukaRemoveRepeats(app::WindowHandle owner, const std::string& dir, int revision) {
    MASSEN massen(tukaFile(dir, KXDBNAME(revision, "KXMA.DBF")), dir, revision);
    if (massen._XSIRC != 0 || !massen.ODB()) return false;
    app::OXDBSERVER& db = *massen.ODB();
    if (!massen.setOrderByName(KXDBNAME(revision, "KXMAPBL"))) return false;
    const auto key = [&db] {
        return db.getString("AUFM_BLATT") + "|" + db.getString("AUFM_ZEILE") + "|" + db.getString("AUFM_INDEX") + "|" +
               db.getString("OZ") + "|" + db.getString("UPOS") + "|" + db.getString("MENGE");
    };
    bool ok = true;
    std::optional<std::string> last;
    for (bool more = db.goTop(); more && !db.eof(); more = db.skip(1)) {
        if (db.deleted()) continue;
        const std::string k = key();
        if (last && *last == k)
            ok = db.DELETEWITHLOCK() && ok;
        else
            last = k;
    }
    ok = db.commit() && ok;
    db.closeIndexes();
    ok = db.pack() && ok;
    if (!ok) {
        (void)app::MBOX(owner, "Die Massen-Datensätze konnten nicht geschrieben werden.", "Fehler",
                        gui::MB_ICONERROR | gui::MB_TASKMODAL);
    }
    return ok;
}

}  // namespace

bool IMPORTORXGTEFIXMASSEN(app::WindowHandle owner) {
    QWidget* ownerWidget = app::ownWidgetOf(owner);
    const std::string& dir = app::currentProjectDirectory();
    auto revs = revisionLinks().makeRevs(ownerWidget, tukaFile(dir, "KXREVS.DBF"), dir);
    if (!revs || revs->_XSIRC != 0) return true;
    app::PROMPTDIALOG prompt(ownerWidget, "Kalkumax");
    prompt.DISPLAY("Entferne doppelte Datensätze ...");
    prompt.show();
    for (std::size_t i = 0; i < revs->AREVS.size(); ++i) {
        const KXREVENTRY& entry = revs->AREVS[i];
        if (entry.empty() || !entry[0].isNumber() || entry[0].number() != 2) continue;
        const int revision = revs->revisionAt(i);
        // The sheet order is built afresh: a stale one would hide repeats.
        MASSEN::REMOVEINDEXES(dir, revision);
        if (!tukaRemoveRepeats(owner, dir, revision)) return true;
        MASSEN::REMOVEINDEXES(dir, revision);
    }
    return false;
}

void installOrxTakeOffFilters() {
    installFilterRoutine(1, [](FILTERCALL& call) { return IMPORTORXGTETUKA(call.dialog, call.file); });
    // A clean-up that stopped (a table not to be had, a failed write) ends
    // the filter early.
    installFilterRoutine(4,
                         [](FILTERCALL& call) -> std::int16_t { return IMPORTORXGTEFIXMASSEN(call.dialog) ? 1 : 0; });
}

}  // namespace tamo::tender::filters
