#include "tender/filters/zeptimport.h"

#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "app/appvalues.h"
#include "app/laterdialog.h"
#include "app/promptdlg.h"
#include "app/translator.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/kxfilters.h"
#include "tender/filters/orxpositions.h"
#include "tender/filters/revisionrows.h"
#include "tender/filters/zept.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender::filters {

namespace {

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
    RevisionRow row{{"OZ", Value(oz)},
                    {"UPOS", Value(upos)},
                    {"MATCODE", Value(zeptAnsi(p._XCVEPOS))},
                    {"MENGE", Value(p._XFMENGE)},
                    {"KURZTEXT", Value(kurz)},
                    // A long text of nothing but blanks and line ends counts as none.
                    {"LANGTEXT", Value(lang.find_first_not_of(" \t\r\n") == std::string::npos ? kurz : lang)}};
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
    if (!bytes) exchangeFileCannotOpen(0, file);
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

}  // namespace

std::optional<IMPORTFAULT> ZEPTCHECKFILE(const std::string& bytes) {
    if (auto fault = importCheckText(bytes)) return fault;
    std::istringstream in(bytes);
    // The line last read, from the stream's position after it.
    const auto lastLine = [&in, &bytes]() {
        const auto at = in.tellg();
        const std::size_t after = at < 0 ? bytes.size() : static_cast<std::size_t>(at);
        return importLineOf(bytes, after == 0 ? 0 : after - 1);
    };
    std::string line;
    int titleBlocks = 0;
    bool namesEnd = false, reachedEnd = false;
    while (ZEPTREADLINE(in, line)) {
        const std::string text = zeptOem(line);
        if (common::trimSpaces(text) == "\"[EOFAngebot]\"") namesEnd = true;
        if (text == "[INI]") reachedEnd = true;
        if (text.rfind("[Titeldatei:", 0) != 0) continue;
        reachedEnd = false;
        const long start = lastLine();
        // The title record stands 9 lines further, then "#VEPOS#" opens the positions.
        bool whole = true;
        for (int i = 0; i < 9 && whole; ++i) whole = ZEPTREADLINE(in, line);
        if (!whole) return IMPORTFAULT{start, "Der Titelblock ist unvollständig: die Datei endet in ihm.", {}};
        if (common::GETSTRWORDSDELIMITERQUOTATION(line, ',').size() != 4)
            return IMPORTFAULT{lastLine(), "Fehler in Import-Datei, evtl. wurde Titel nicht kalkuliert.", {}};
        do {
            if (!ZEPTREADLINE(in, line))
                return IMPORTFAULT{start, "Der Titelblock ist unvollständig: die Datei endet in ihm.", {}};
        } while (common::trimSpaces(line) != "\"#VEPOS#\"");
        ++titleBlocks;
        bool closed = false;
        while (!closed && ZEPTREADLINE(in, line)) {
            closed = zeptOem(line) == "[TitelEnde]";
            if (closed) break;
            const long blockStart = lastLine();
            ZEPTPOS p(in, zeptOem(line));
            p.READ();
            if (p._XSIRC == ZEPTPOS::kZeptBlockCut)
                return IMPORTFAULT{blockStart, "Der Positionsblock ist unvollständig: die Datei endet in ihm.", {}};
            if (p._XSIRC != 0)
                return IMPORTFAULT{blockStart, "Zahl außerhalb des zulässigen Bereichs im Positionsblock.", {}};
        }
        if (!closed) return IMPORTFAULT{start, "Der Titelblock ist nicht mit [TitelEnde] abgeschlossen.", {}};
    }
    if (titleBlocks == 0) return IMPORTFAULT{0, "Die Datei enthält keinen Titelblock: sie ist keine ZEPT-Angebotsdatei.", {}};
    if (namesEnd && !reachedEnd)
        return IMPORTFAULT{lastLine(), "Die Datei ist unvollständig: die Zeile [INI] am Ende fehlt.", {}};
    return std::nullopt;
}

std::int16_t IMPORTVTZEPT(app::WindowHandle owner, const std::string& file, bool takeQuantities) {
    QWidget* ownerWidget = app::ownWidgetOf(owner);
    ZEPTIMPORTDIALOG choice(ownerWidget);
    if (choice.execModal() != 0) return 1;
    const bool fromZept = choice._XLINTPOS;

    app::PROMPTDIALOG prompt(ownerWidget, "Kalkumax");
    prompt.DISPLAY("Lese aktuelle Projekteinstellungen ...");
    prompt.show();
    const bool locked = OZMASKEISLOCKED(app::projectFile(""));
    const std::string settingsFile = app::projectFile(GETKXSET());
    const auto loaded = KXGETPA(ownerWidget, settingsFile, false, true);
    if (!loaded) return 1;
    KXPROJEKTANGABEN pa = *loaded;
    OZMASKE mask(std::string_view(choice._XCOZMASKE));
    if (locked && common::trimSpaces(pa._XCOZMASKE) != mask.COZMASKE()) {
        (void)app::MBOX(owner,
                        app::_T("Ungültige OZ-Maske: ", "MBOX") + choice._XCOZMASKE + ",\r\n" +
                            app::_T("definierte OZ-Maske für dieses Projekt: ", "MBOX") +
                            common::trimSpaces(pa._XCOZMASKE) + ".",
                        app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return 1;
    }

    // The whole file is read, checked and turned into rows before anything
    // is changed; then the tables of the revision are held and the overwrite
    // question asked: No leaves mask, titles and positions as they were.
    const auto bytes = zeptCheckedBytes(owner, file);
    if (!bytes) return 1;
    RevisionTables rev;
    if (!rev.beginChange(owner)) return 1;
    RevisionTitles titles(rev.titles, mask);
    prompt.DISPLAY("Importiere Daten ...");
    std::istringstream in(*bytes);
    std::vector<RevisionRow> rows;
    std::map<std::string, std::size_t> mainRow;  // main OZ -> its row
    std::string line, lastMain;
    int counter = 0;
    while (ZEPTREADLINE(in, line)) {
        if (zeptOem(line).rfind("[Titeldatei:", 0) != 0) continue;
        ZEPTTITEL head(in);
        if (!head.READ()) return 1;
        const std::string titleNumber = common::trimSpaces(zeptAnsi(head._XCOZ));
        const std::string titleText = zeptAnsi(head._XCDESCR);
        if (fromZept) titles.add(titleNumber, titleText, true);
        bool more = ZEPTREADLINE(in, line);
        while (more && zeptOem(line) != "[TitelEnde]") {
            ZEPTPOS p(in, zeptOem(line));
            p.READ();
            if (p._XLUSE && p._XLUPOS) {
                // A sub-position has no place without a main position before it.
                if (lastMain.empty()) {
                    zeptBadNumber(owner, p._XCPOS);
                } else {
                    char upos[16];
                    std::snprintf(upos, sizeof upos, "%03d", ++counter);
                    rows.push_back(zeptRow(lastMain, upos, p));
                }
            } else if (p._XLUSE) {
                std::string oz;
                if (fromZept) {
                    char number[32];
                    std::snprintf(number, sizeof number, "%04ld", p._XIPOS);
                    oz = titleNumber + number;
                } else {
                    oz = mask.OZEXTERN2INTERN(p._XCPOS);
                }
                if (oz.empty()) {
                    zeptBadNumber(owner, p._XCPOS);
                    counter = 0;
                } else {
                    if (!fromZept) titles.add(mask.EXTRACTTITELFROMOZ(oz), titleText, true);
                    mainRow[common::trimSpaces(oz)] = rows.size();
                    rows.push_back(zeptRow(oz, "000", p));
                    lastMain = oz;
                    counter = 0;
                }
            } else if (p._XCID == "BE") {
                const auto main = mainRow.find(common::trimSpaces(lastMain));
                if (main != mainRow.end()) zeptPrices(rows[main->second], p);
            }
            more = ZEPTREADLINE(in, line);
        }
    }
    // A value too large for its field refuses the file before a table is
    // touched (opening the quantity table may bring it up to date).
    {
        std::vector<RevisionRow> titleRows;
        for (const TITEL& t : titles.sorted())
            titleRows.push_back({{"OZ", Value(t.OZ)}, {"TITELZ1", Value(t.Z1)}, {"TITELZ2", Value(t.Z2)}});
        auto misfit = importRowsMisfit(rev.positions, rows);
        if (!misfit) misfit = importRowsMisfit(rev.titles, titleRows);
        if (misfit) {
            IMPORTREFUSED(owner, file, *misfit);
            return 1;
        }
    }

    prompt.DISPLAY("Öffne LV-Datenbank ...");
    if (!rev.open(takeQuantities)) return 1;
    rev.pos->goTop();
    bool holdsRecords = false;
    for (; !rev.pos->eof() && !holdsRecords; rev.pos->skip(1)) holdsRecords = !rev.pos->deleted();
    if (holdsRecords &&
        app::MBOX(owner, app::_T("Vorhandene LV-Datenbank wird überschrieben.", "MBOX") + "\r\n" +
                             app::_T("Fortfahren ?", "MBOX"),
                  app::_T("Anfrage", "MBOX"),
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL, true) != gui::IDYES)
        return 1;

    prompt.DISPLAY("Bilde Kurztexte für Bildschirmanzeige ...");
    const std::vector<RevisionRow> quantityRows = zeptFinish(rows, takeQuantities);
    // The revision and the settings (its mask) change as one unit.
    if (!rev.write(owner, rows, titles.sorted(), quantityRows)) return 1;

    prompt.DISPLAY("Speichere neue Projektangaben ...");
    pa._XCOZMASKE = mask.COZMASKE();
    ORXSETPRICESHARES(pa);
    if (!pa.SAVE2DB(settingsFile)) {
        rev.change.rollback();
        (void)app::NOTSAVED(owner, GETKXSET());
        return 1;
    }
    return rev.commitChange(owner) ? 0 : 1;
}

bool REIMPORTVTZEPT(app::WindowHandle owner, const std::string& file, bool takeQuantities) {
    QWidget* ownerWidget = app::ownWidgetOf(owner);
    app::PROMPTDIALOG prompt(ownerWidget, "Kalkumax");
    prompt.DISPLAY("Lese aktuelle Projekteinstellungen ...");
    prompt.show();
    const auto pa = KXGETPA(ownerWidget, app::projectFile(GETKXSET()));
    if (!pa) return true;
    OZMASKE mask(std::string_view(common::trimSpaces(pa->_XCOZMASKE)));
    if (mask._XSIRC != 0) return true;

    // The titles are written back as they are; positions and quantity
    // records are built in memory and replace the old ones at the end.
    const auto bytes = zeptCheckedBytes(owner, file);
    if (!bytes) return true;
    prompt.DISPLAY("Lese LV-Titel ...");
    RevisionTables rev;
    std::vector<TITEL> titleList;
    {
        LVTITEL held(rev.titles, mask);
        if (held._XSIRC != 0) return true;
        titleList = held.ATITEL();
    }
    prompt.DISPLAY("Öffne LV-Datenbank ...");
    if (!rev.open(takeQuantities)) return true;
    std::vector<RevisionRow> rows;
    std::map<std::string, std::size_t> mainRow;               // OZ of a main position -> its row
    std::map<std::string, std::vector<std::size_t>> subRows;  // OZ -> the rows of its sub-positions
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

    prompt.DISPLAY("Importiere Daten ...");
    std::istringstream in(*bytes);
    std::vector<bool> dropped(rows.size(), false);
    std::vector<RevisionRow> added;
    std::vector<std::string> missing;
    std::string line, currentOz;
    bool found = false;
    int counter = 1;
    while (ZEPTREADLINE(in, line)) {
        if (zeptOem(line).rfind("[Titeldatei:", 0) != 0) continue;
        ZEPTTITEL head(in);
        if (!head.READ()) return true;
        bool more = ZEPTREADLINE(in, line);
        while (more && zeptOem(line) != "[TitelEnde]") {
            ZEPTPOS p(in, zeptOem(line));
            p.READ();
            if (p._XCID == "BA") {
                currentOz = common::trimSpaces(mask.OZEXTERN2INTERN(p._XCPOS));
                const auto main = currentOz.empty() ? mainRow.end() : mainRow.find(currentOz);
                found = main != mainRow.end();
                if (!found) {
                    missing.push_back(currentOz.empty() ? p._XCPOS : mask.OZINTERN2EXTERN(currentOz));
                } else {
                    // The old sub-positions give way to the file's.
                    const auto subs = subRows.find(currentOz);
                    if (subs != subRows.end())
                        for (std::size_t i : subs->second) dropped[i] = true;
                }
                counter = 1;
            } else if (p._XCID == "BE" && found) {
                zeptPrices(rows[mainRow[currentOz]], p);
            } else if (p._XLUPOS && found) {
                char upos[16];
                std::snprintf(upos, sizeof upos, "%03d", counter++);
                added.push_back(zeptRow(currentOz, upos, p));
            }
            more = ZEPTREADLINE(in, line);
        }
    }
    if (!missing.empty()) {
        std::vector<Value> texts;
        for (const std::string& oz : missing) texts.emplace_back(oz);
        (void)app::showLaterDialog("GAEB84INNOGOODDIALOG", owner, texts);
    }

    prompt.DISPLAY("Bilde Kurztexte für Bildschirmanzeige ...");
    std::vector<RevisionRow> kept;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!dropped[i]) kept.push_back(std::move(rows[i]));
    for (RevisionRow& row : added) kept.push_back(std::move(row));
    const std::vector<RevisionRow> quantityRows = zeptFinish(kept, takeQuantities);
    return !rev.write(owner, kept, titleList, quantityRows);
}

void installZeptImportFilter() {
    installFilterRoutine(10, [](FILTERCALL& call) { return IMPORTVTZEPT(call.dialog, call.file, call.quantities); });
    installFilterRoutine(11, [](FILTERCALL& call) -> std::int16_t {
        return REIMPORTVTZEPT(call.dialog, call.file, call.quantities) ? 1 : 0;
    });
}

}  // namespace tamo::tender::filters
