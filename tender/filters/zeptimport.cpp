#include "tender/filters/zeptimport.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/kxfilters.h"
#include "tender/filters/orxpositions.h"
#include "tender/filters/revisionrows.h"
#include "tender/filters/zept.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender::filters {

namespace {

constexpr std::size_t kZeptImportLineLength = 150;

// The file's own lines are DOS text; what the block readers take is Windows text.
std::string zeptOem(const std::string& line) { return cp::toUtf8(line, cp::CodePage::CP850); }
std::string zeptAnsi(const std::string& text) { return cp::toUtf8(text, cp::CodePage::CP1252); }

// The price block of a "BE" block written into its main position.
void zeptPrices(RevisionRow& row, const ZEPTPOS& p) {
    const auto set = [&row](const char* name, double value) { setRevisionValue(row, name, Value(value)); };
    set("EP1", p._XFMATERIAL);
    set("EP2", p._XFLOHN);
    set("EP", p._XFMATERIAL + p._XFLOHN);
    set("KOSTEN", p._XFKOSTEN);
    set("MONTAGEH", static_cast<double>(p._XIMONTAGEH));
    set("MONTAGEM", p._XFMONTAGEM);
}

RevisionRow zeptRow(const std::string& oz, const std::string& upos, const ZEPTPOS& p) {
    const std::string kurz = zeptAnsi(p._XCKURZTEXT1) + "\r\n" + zeptAnsi(p._XCKURZTEXT2);
    const std::string lang = zeptAnsi(p._XCLANGTEXT);
    // Room for the six prices and the display text that follow: an update
    // holds every row of the bill at once.
    RevisionRow row;
    row.reserve(13);
    row.emplace_back("OZ", Value(oz));
    row.emplace_back("UPOS", Value(upos));
    row.emplace_back("MATCODE", Value(zeptAnsi(p._XCVEPOS)));
    row.emplace_back("MENGE", Value(p._XFMENGE));
    row.emplace_back("KURZTEXT", Value(kurz));
    // A long text of nothing but blanks and line ends counts as none.
    row.emplace_back("LANGTEXT", Value(lang.find_first_not_of(" \t\r\n") == std::string::npos ? kurz : lang));
    zeptPrices(row, p);
    return row;
}

// The file's bytes; nullopt after the box when it cannot be read.
std::optional<std::string> zeptReadFile(const std::string& file) {
    std::optional<std::string> bytes;
    try {
        bytes = fs::readFile(fs::resolvePath(std::string_view(file)));
    } catch (const std::exception&) {
        bytes.reset();
    }
    if (!bytes) (void)app::EXCHANGEFILENOTOPENED(0, file);
    return bytes;
}

// Fills the display text of every row and, when asked, gives one quantity
// record per main position.
std::vector<RevisionRow> zeptFinish(std::vector<RevisionRow>& rows, bool takeQuantities) {
    std::vector<RevisionRow> quantityRows;
    for (RevisionRow& row : rows) {
        setRevisionValue(row, "DSPSTRING",
                         Value(BUILDDSPSTRING(revisionValue(row, "KURZTEXT").textOr(),
                                              revisionValue(row, "LANGTEXT").textOr(), 80)));
        const std::string upos = common::trimSpaces(revisionValue(row, "UPOS").textOr());
        if (takeQuantities && upos == "000")
            quantityRows.push_back(generalQuantityRow(common::trimSpaces(revisionValue(row, "OZ").textOr()),
                                                      common::trimSpaces(revisionValue(row, "LB_UB").textOr()), upos,
                                                      revisionValue(row, "MENGE").numberOr(0)));
    }
    return quantityRows;
}

// Both importers: read, check, and refuse with the file and line.
std::optional<std::string> zeptCheckedBytes(app::WindowHandle owner, const std::string& file) {
    auto bytes = zeptReadFile(file);
    if (!bytes) return std::nullopt;
    if (const auto fault = ZEPTCHECKFILE(*bytes)) {
        IMPORTREFUSED(owner, file, *fault);
        return std::nullopt;
    }
    return bytes;
}

void zeptBadNumber(app::WindowHandle owner, const std::string& number) {
    (void)app::MBOX(owner, app::_T("Ungültige Positions-Nummer: ", "MBOX") + number, app::_T("Fehler", "MBOX"),
                    gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
}

// The line of the stream's last line read; the stream only moves on, so the
// counter counts the line ends once.
long zeptLineAt(std::istringstream& in, IMPORTLINECOUNTER& lines, std::size_t size) {
    const auto at = in.tellg();
    const std::size_t after = at < 0 ? size : static_cast<std::size_t>(at);
    return lines.lineOf(after == 0 ? 0 : after - 1);
}

// The readers take 150 characters of a line: a longer one would be cut.
// An end-of-file mark ends the text, as for every line reader.
std::optional<IMPORTFAULT> zeptLongLine(const std::string& bytes) {
    const std::size_t size = std::min(bytes.size(), bytes.find('\x1a'));
    long number = 0;
    for (std::size_t at = 0; at < size;) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos || end > size) end = size;
        ++number;
        std::size_t length = end - at;
        if (length > 0 && bytes[end - 1] == '\r') --length;
        if (length > kZeptImportLineLength) return IMPORTFAULT{number, "Die Zeile ist länger als 150 Zeichen.", {}};
        at = end + 1;
    }
    return std::nullopt;
}

// One title block after its "[Titeldatei:" line: the title record 9 lines
// further, "#VEPOS#", then position blocks up to "[TitelEnde]".
std::optional<IMPORTFAULT> zeptCheckTitleBlock(std::istringstream& in, IMPORTLINECOUNTER& lines, std::size_t size) {
    const long start = zeptLineAt(in, lines, size);
    std::string line;
    bool whole = true;
    for (int i = 0; i < 9 && whole; ++i) whole = ZEPTREADLINE(in, line);
    if (!whole) return IMPORTFAULT{start, "Der Titelblock ist unvollständig: die Datei endet in ihm.", {}};
    if (common::GETSTRWORDSDELIMITERQUOTATION(line, ',').size() != 4)
        return IMPORTFAULT{
            zeptLineAt(in, lines, size), "Fehler in Import-Datei, evtl. wurde Titel nicht kalkuliert.", {}};
    do {
        if (!ZEPTREADLINE(in, line))
            return IMPORTFAULT{start, "Der Titelblock ist unvollständig: die Datei endet in ihm.", {}};
    } while (common::trimSpaces(line) != "\"#VEPOS#\"");
    while (ZEPTREADLINE(in, line)) {
        if (zeptOem(line) == "[TitelEnde]") return std::nullopt;
        const long blockStart = zeptLineAt(in, lines, size);
        ZEPTPOS p(in, zeptOem(line));
        p.READ();
        if (p._XSIRC == ZEPTPOS::kZeptBlockCut)
            return IMPORTFAULT{blockStart, "Der Positionsblock ist unvollständig: die Datei endet in ihm.", {}};
        if (p._XSIRC != 0)
            return IMPORTFAULT{blockStart, "Zahl außerhalb des zulässigen Bereichs im Positionsblock.", {}};
    }
    return IMPORTFAULT{start, "Der Titelblock ist nicht mit [TitelEnde] abgeschlossen.", {}};
}

// Walks the title blocks of a checked file: `title` gets each title record,
// `position` each position block after it with the line it starts on. FALSE
// as soon as a title record cannot be read or `position` answers FALSE.
template <class Title, class Position>
bool zeptEachBlock(const std::string& bytes, Title title, Position position) {
    std::istringstream in(bytes);
    IMPORTLINECOUNTER lines(bytes);
    std::string line;
    while (ZEPTREADLINE(in, line)) {
        if (zeptOem(line).rfind("[Titeldatei:", 0) != 0) continue;
        ZEPTTITEL head(in);
        if (!head.READ()) return false;
        title(head);
        bool more = ZEPTREADLINE(in, line);
        while (more && zeptOem(line) != "[TitelEnde]") {
            const long blockLine = zeptLineAt(in, lines, bytes.size());
            ZEPTPOS p(in, zeptOem(line));
            p.READ();
            if (!position(p, blockLine)) return false;
            more = ZEPTREADLINE(in, line);
        }
    }
    return true;
}

}  // namespace

std::optional<IMPORTFAULT> ZEPTCHECKFILE(const std::string& bytes) {
    if (auto fault = importCheckText(bytes)) return fault;
    if (auto fault = zeptLongLine(bytes)) return fault;
    std::istringstream in(bytes);
    IMPORTLINECOUNTER lines(bytes);
    std::string line;
    int titleBlocks = 0;
    bool namesEnd = false, reachedEnd = false;
    while (ZEPTREADLINE(in, line)) {
        const std::string text = zeptOem(line);
        if (common::trimSpaces(text) == "\"[EOFAngebot]\"") namesEnd = true;
        if (text == "[INI]") reachedEnd = true;
        if (text.rfind("[Titeldatei:", 0) != 0) continue;
        reachedEnd = false;
        if (auto fault = zeptCheckTitleBlock(in, lines, bytes.size())) return fault;
        ++titleBlocks;
    }
    if (titleBlocks == 0)
        return IMPORTFAULT{0, "Die Datei enthält keinen Titelblock: sie ist keine ZEPT-Angebotsdatei.", {}};
    if (namesEnd && !reachedEnd)
        return IMPORTFAULT{
            zeptLineAt(in, lines, bytes.size()), "Die Datei ist unvollständig: die Zeile [INI] am Ende fehlt.", {}};
    return std::nullopt;
}

namespace {

// The import of a whole offer: what it reads of the file and the project,
// the rows it builds and what it writes.
struct ZeptImport {
    ZeptImport(app::WindowHandle o, std::string f, bool quantities, bool zept, std::string typed, app::PROMPTDIALOG& p)
        : owner(o),
          file(std::move(f)),
          takeQuantities(quantities),
          fromZept(zept),
          typedMask(std::move(typed)),
          prompt(p) {}

    app::WindowHandle owner;
    std::string file;
    bool takeQuantities, fromZept;
    std::string typedMask;
    app::PROMPTDIALOG& prompt;
    RevisionRewrite rev;
    std::optional<std::string> bytes;
    KXPROJEKTANGABEN pa;
    std::optional<classification::OZMASKE> mask;
    std::optional<RevisionTitles> titles;
    std::vector<RevisionRow> rows;

    IMPORTOUTCOME settings() {
        prompt.DISPLAY("Lese aktuelle Projekteinstellungen ...");
        const bool locked = OZMASKEISLOCKED(app::projectFile(""));
        const auto loaded = KXGETPA(app::ownWidgetOf(owner), app::projectFile(GETKXSET()), false, true);
        if (!loaded) return IMPORTOUTCOME::Refused;
        pa = *loaded;
        mask.emplace(std::string_view(typedMask));
        if (locked && common::trimSpaces(pa._XCOZMASKE) != mask->COZMASKE()) {
            (void)app::MBOX(owner, classification::OZMASKREFUSAL(typedMask, common::trimSpaces(pa._XCOZMASKE)) + ".",
                            app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
            return IMPORTOUTCOME::Refused;
        }
        return IMPORTOUTCOME::Done;
    }

    std::map<std::string, std::size_t> mainRow;  // main OZ -> its row
    std::string lastMain;
    int counter = 0;

    // Titles and positions of every title block; a main position whose
    // number came before refuses the file.
    IMPORTOUTCOME build() {
        if (const IMPORTOUTCOME o = settings(); o != IMPORTOUTCOME::Done) return o;
        titles.emplace(rev.titles, *mask);
        prompt.DISPLAY("Importiere Daten ...");
        std::string titleNumber, titleText;
        const auto title = [&](const ZEPTTITEL& head) {
            titleNumber = common::trimSpaces(zeptAnsi(head._XCOZ));
            titleText = zeptAnsi(head._XCDESCR);
            if (fromZept) titles->add(titleNumber, titleText, true);
        };
        const auto position = [&](const ZEPTPOS& p, long blockLine) {
            if (p._XLUSE && p._XLUPOS) {
                takeSub(p);
            } else if (p._XLUSE) {
                return takeMain(p, blockLine, titleNumber, titleText);
            } else if (p._XCID == "BE") {
                const auto main = mainRow.find(common::trimSpaces(lastMain));
                if (main != mainRow.end()) zeptPrices(rows[main->second], p);
            }
            return true;
        };
        if (!zeptEachBlock(*bytes, title, position)) return IMPORTOUTCOME::Refused;
        return checkFits();
    }

    // A sub-position has no place without a main position before it.
    void takeSub(const ZEPTPOS& p) {
        if (lastMain.empty()) {
            zeptBadNumber(owner, p._XCPOS);
            return;
        }
        char upos[16];
        std::snprintf(upos, sizeof upos, "%03d", ++counter);
        rows.push_back(zeptRow(lastMain, upos, p));
    }

    // A main position: its OZ from the title and its number, or from the
    // mask; FALSE when the OZ came before.
    bool takeMain(const ZEPTPOS& p, long blockLine, const std::string& titleNumber, const std::string& titleText) {
        std::string oz;
        if (fromZept) {
            char number[32];
            std::snprintf(number, sizeof number, "%04ld", p._XIPOS);
            oz = titleNumber + number;
        } else {
            oz = mask->OZEXTERN2INTERN(p._XCPOS);
        }
        counter = 0;
        if (oz.empty()) {
            zeptBadNumber(owner, p._XCPOS);
            return true;
        }
        if (!mainRow.emplace(common::trimSpaces(oz), rows.size()).second) {
            IMPORTREFUSED(owner, file, importDuplicateOz(blockLine, mask->OZINTERN2EXTERN(oz)));
            return false;
        }
        if (!fromZept) titles->add(mask->EXTRACTTITELFROMOZ(oz), titleText, true);
        rows.push_back(zeptRow(oz, "000", p));
        lastMain = oz;
        return true;
    }

    // A value too large for its field refuses the file before a table is
    // written (opening the quantity table may bring it up to date).
    IMPORTOUTCOME checkFits() {
        std::vector<RevisionRow> titleRows;
        for (const TITEL& t : titles->sorted())
            titleRows.push_back({{"OZ", Value(t.OZ)}, {"TITELZ1", Value(t.Z1)}, {"TITELZ2", Value(t.Z2)}});
        auto misfit = importRowsMisfit(rev.positions, rows);
        if (!misfit) misfit = importRowsMisfit(rev.titles, titleRows);
        if (misfit) {
            IMPORTREFUSED(owner, file, *misfit);
            return IMPORTOUTCOME::Refused;
        }
        return IMPORTOUTCOME::Done;
    }

    IMPORTOUTCOME ask() {
        prompt.DISPLAY("Öffne LV-Datenbank ...");
        if (!rev.open(owner, takeQuantities)) return IMPORTOUTCOME::NotSaved;
        rev.pos->goTop();
        bool holdsRecords = false;
        for (; !rev.pos->eof() && !holdsRecords; rev.pos->skip(1)) holdsRecords = !rev.pos->deleted();
        if (holdsRecords && app::MBOX(owner,
                                      app::_T("Vorhandene LV-Datenbank wird überschrieben.", "MBOX") + "\r\n" +
                                          app::_T("Fortfahren ?", "MBOX"),
                                      app::_T("Anfrage", "MBOX"),
                                      gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL,
                                      true) != gui::IDYES)
            return IMPORTOUTCOME::Cancelled;
        return IMPORTOUTCOME::Done;
    }

    // The revision and the settings (its mask) change as one unit.
    IMPORTOUTCOME apply() {
        prompt.DISPLAY("Bilde Kurztexte für Bildschirmanzeige ...");
        const std::vector<RevisionRow> quantityRows = zeptFinish(rows, takeQuantities);
        if (!rev.write(owner, rows, titles->sorted(), quantityRows)) return IMPORTOUTCOME::NotSaved;
        prompt.DISPLAY("Speichere neue Projektangaben ...");
        pa._XCOZMASKE = mask->COZMASKE();
        ORXSETPRICESHARES(pa);
        return rev.saveSettings(owner, pa) ? IMPORTOUTCOME::Done : IMPORTOUTCOME::NotSaved;
    }
};

IMPORTUNITFILES zeptUnit(const RevisionRewrite& rev) {
    return {app::currentProjectDirectory(), rev.unitFiles(), rev.unitPrefixes(), rev.unitShared()};
}

// The steps both ZEPT imports share: the file read and checked whole, then
// built and written in the revision's unit, which the import holds.
template <class Import>
IMPORTSTEPS zeptSteps(app::WindowHandle owner, const std::string& file, Import& imp) {
    imp.rev.holdUnit();
    IMPORTSTEPS steps;
    steps.check = [&imp, owner, file]() -> std::optional<IMPORTFAULT> {
        imp.bytes = zeptCheckedBytes(owner, file);
        if (!imp.bytes) return IMPORTFAULT{};
        return std::nullopt;
    };
    steps.build = [&imp] { return imp.build(); };
    steps.apply = [&imp] { return imp.apply(); };
    return steps;
}

}  // namespace

std::int16_t IMPORTVTZEPT(app::WindowHandle owner, const std::string& file, bool takeQuantities) {
    ZEPTIMPORTDIALOG choice(app::ownWidgetOf(owner));
    if (choice.execModal() != 0) return 1;
    app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "Kalkumax");
    prompt.show();
    ZeptImport imp(owner, file, takeQuantities, choice._XLINTPOS, choice._XCOZMASKE, prompt);
    IMPORTSTEPS steps = zeptSteps(owner, file, imp);
    steps.ask = [&] { return imp.ask(); };
    return importResult01(RUNIMPORT(owner, file, zeptUnit(imp.rev), imp.rev.change, steps));
}

namespace {

// The update of the open revision from a changed offer: the titles stay,
// the positions of the file get its prices and sub-positions.
struct ZeptReimport {
    ZeptReimport(app::WindowHandle o, std::string f, bool quantities, app::PROMPTDIALOG& p)
        : owner(o), file(std::move(f)), takeQuantities(quantities), prompt(p) {}

    app::WindowHandle owner;
    std::string file;
    bool takeQuantities;
    app::PROMPTDIALOG& prompt;
    RevisionRewrite rev;
    std::optional<std::string> bytes;
    std::vector<TITEL> titleList;
    std::vector<RevisionRow> kept, quantityRows;

    std::optional<classification::OZMASKE> mask;
    std::vector<RevisionRow> rows;
    std::map<std::string, std::size_t> mainRow;               // OZ of a main position -> its row
    std::map<std::string, std::vector<std::size_t>> subRows;  // OZ -> the rows of its sub-positions
    std::vector<bool> dropped;
    std::vector<RevisionRow> added;
    std::vector<std::string> missing;
    std::set<std::string> inFile;  // the main positions of the file so far
    std::string currentOz;
    bool found = false;
    int counter = 1;

    IMPORTOUTCOME build() {
        if (const IMPORTOUTCOME o = readProject(); o != IMPORTOUTCOME::Done) return o;
        prompt.DISPLAY("Importiere Daten ...");
        dropped.assign(rows.size(), false);
        const auto position = [this](const ZEPTPOS& p, long blockLine) { return take(p, blockLine); };
        if (!zeptEachBlock(
                *bytes, [](const ZEPTTITEL&) {}, position))
            return IMPORTOUTCOME::Refused;
        if (!missing.empty()) {
            std::vector<Value> texts;
            for (const std::string& oz : missing) texts.emplace_back(oz);
            (void)app::showLaterDialog("GAEB84INNOGOODDIALOG", owner, texts);
        }
        prompt.DISPLAY("Bilde Kurztexte für Bildschirmanzeige ...");
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!dropped[i]) kept.push_back(std::move(rows[i]));
        for (RevisionRow& row : added) kept.push_back(std::move(row));
        quantityRows = zeptFinish(kept, takeQuantities);
        return IMPORTOUTCOME::Done;
    }

    // The mask, the titles and the positions of the open revision.
    IMPORTOUTCOME readProject() {
        prompt.DISPLAY("Lese aktuelle Projekteinstellungen ...");
        const auto pa = KXGETPA(app::ownWidgetOf(owner), app::projectFile(GETKXSET()));
        if (!pa) return IMPORTOUTCOME::Refused;
        mask.emplace(std::string_view(common::trimSpaces(pa->_XCOZMASKE)));
        if (mask->_XSIRC != 0) return IMPORTOUTCOME::Refused;
        prompt.DISPLAY("Lese LV-Titel ...");
        {
            LVTITEL held(rev.titles, *mask);
            if (held._XSIRC != 0) return IMPORTOUTCOME::Refused;
            titleList = held.ATITEL();
        }
        prompt.DISPLAY("Öffne LV-Datenbank ...");
        if (!rev.open(owner, takeQuantities)) return IMPORTOUTCOME::NotSaved;
        for (rev.pos->goTop(); !rev.pos->eof(); rev.pos->skip(1)) {
            if (rev.pos->deleted()) continue;
            rows.push_back(recordRevisionRow(*rev.pos));
            const RevisionRow& row = rows.back();
            const std::string oz = common::trimSpaces(revisionValue(row, "OZ").textOr());
            if (common::trimSpaces(revisionValue(row, "UPOS").textOr()) != "000")
                subRows[oz].push_back(rows.size() - 1);
            else if (common::trimSpaces(revisionValue(row, "LB_UB").textOr()).empty())
                mainRow.emplace(oz, rows.size() - 1);
        }
        return IMPORTOUTCOME::Done;
    }

    // One position block of the file: a main position ("BA") takes the
    // file's sub-positions in place of its own, a price block ("BE") sets
    // its prices. FALSE when the main position came before in the file.
    bool take(const ZEPTPOS& p, long blockLine) {
        if (p._XCID == "BA") return takeMain(p, blockLine);
        if (p._XCID == "BE" && found) {
            zeptPrices(rows[mainRow[currentOz]], p);
        } else if (p._XLUPOS && found) {
            char upos[16];
            std::snprintf(upos, sizeof upos, "%03d", counter++);
            added.push_back(zeptRow(currentOz, upos, p));
        }
        return true;
    }

    bool takeMain(const ZEPTPOS& p, long blockLine) {
        currentOz = common::trimSpaces(mask->OZEXTERN2INTERN(p._XCPOS));
        if (!currentOz.empty() && !inFile.insert(currentOz).second) {
            IMPORTREFUSED(owner, file, importDuplicateOz(blockLine, mask->OZINTERN2EXTERN(currentOz)));
            return false;
        }
        const auto main = currentOz.empty() ? mainRow.end() : mainRow.find(currentOz);
        found = main != mainRow.end();
        if (!found) {
            missing.push_back(currentOz.empty() ? p._XCPOS : mask->OZINTERN2EXTERN(currentOz));
        } else {
            // The old sub-positions give way to the file's.
            const auto subs = subRows.find(currentOz);
            if (subs != subRows.end())
                for (std::size_t i : subs->second) dropped[i] = true;
        }
        counter = 1;
        return true;
    }

    IMPORTOUTCOME apply() {
        return rev.write(owner, kept, titleList, quantityRows) ? IMPORTOUTCOME::Done : IMPORTOUTCOME::NotSaved;
    }
};

}  // namespace

bool REIMPORTVTZEPT(app::WindowHandle owner, const std::string& file, bool takeQuantities) {
    app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "Kalkumax");
    prompt.show();
    ZeptReimport imp(owner, file, takeQuantities, prompt);
    IMPORTSTEPS steps = zeptSteps(owner, file, imp);
    return RUNIMPORT(owner, file, zeptUnit(imp.rev), imp.rev.change, steps) != IMPORTOUTCOME::Done;
}

void installZeptImportFilter() {
    installFilterRoutine(10, [](FILTERCALL& call) { return IMPORTVTZEPT(call.dialog, call.file, call.quantities); });
    installFilterRoutine(11, [](FILTERCALL& call) -> std::int16_t {
        return REIMPORTVTZEPT(call.dialog, call.file, call.quantities) ? 1 : 0;
    });
}

}  // namespace tamo::tender::filters
