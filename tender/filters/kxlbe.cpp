/*
 * Exports the positions of the current revision to an LB-E file, as a listing or as records, and
 * imports such a file over the revision. The export reads titles, positions and, when wanted, the
 * measured quantities into memory, sorts the positions and builds the whole output before it
 * writes. The import is one LbeImport object that RUNIMPORT drives in two steps: build asks,
 * checks and parses into the object's lists, then apply writes these lists and the settings.
 * installLbeFilters ties both directions to their ids in the filter launcher.
 */
#include "tender/filters/kxlbe.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "tender/filters/revisionrows.h"
#include "tender/formats/b2063rec.h"
#include "tender/formats/lberec.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender::filters {

using legacy::LBEREADTHROUGHTABLE;
using legacy::LBEREC;

namespace {

std::string lbeTrim(std::string_view s) { return common::trimSpaces(s); }

// One listing line: 80 columns and CR LF.
std::string lbeListingLine(std::string_view number, std::string_view kind, std::string_view rest) {
    // The columns add up to 17 + 1 + 62 = 80. The rest starts at offset 18, behind number and
    // kind, and is cut to 62 so that replacing cannot widen the line.
    std::string line = b2063Text(number, 17) + b2063Text(kind, 1) + b2063Text("", 62);
    const std::string tail = std::string(rest).substr(0, 62);
    line.replace(18, tail.size(), tail);
    return line + "\r\n";
}

// A short text on one line: its line breaks dropped.
std::string lbeOneLine(std::string text) {
    // The search goes on at the place of the erased break, so several breaks in a row all go.
    // Nothing is put in their place: "ab", CR LF, "cd" becomes "abcd".
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 2);
    return text;
}

// Holds what the output needs of a position record, so the table can be closed before sorting and
// writing begin.
struct LbePosition {
    std::string key;  // OZ + LB_UB + UPOS as stored
    std::string oz, lbub, status, shortText, unit;
    double quantity = 0;
};

// The answer 1 is passed on by EXPORTLBE: the export is given up before the file is touched.
std::int16_t lbeTooLong(app::WindowHandle owner, const std::string& oz) {
    (void)app::MBOX(owner, app::_T("Menge zu groß für die Ausgabe, Position ", "MBOX") + oz, app::_T("Fehler", "MBOX"),
                    gui::MB_OK | gui::MB_ICONERROR, true);
    return 1;
}

}  // namespace

// Answers 0 once the file is in place. A missing file name, an unsuitable number structure or
// titles that report -1 answer -1, which keeps the dialog open. Settings or tables that do not
// open, a quantity that is too wide and a failed write answer 1.
std::int16_t EXPORTLBE(FILTERCALL& call, const LBEEXPORTOPTIONS& options) {
    const app::WindowHandle owner = call.dialog;
    if (call.file.empty()) {
        if (call.errorLine) call.errorLine("Es wurde keine Datei angegeben.");
        return -1;
    }
    auto pa = KXGETPA(app::ownWidgetOf(owner), app::projectFile(GETKXSET()));
    if (!pa) return 1;
    const std::string maskText = lbeTrim(pa->_XCOZMASKE);
    if (maskText != "1122PPI" && maskText != "112233PPI") {
        (void)app::MBOX(
            owner,
            app::_T("Ausgeben von LBE-Dateien z.Z. nur in Struktur 1122PPI oder 112233PPI möglich.", "MBOX") + "\r\n" +
                app::_T("Momentane Projekteinstellung: ", "MBOX") + pa->_XCOZMASKE,
            app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION, true);
        return -1;
    }
    classification::OZMASKE mask(maskText);
    // Fills a full position number up to 16 columns in either structure: 7 blanks before the nine
    // characters of 112233PPI, 9 before the seven of 1122PPI. The numbers so end in the same
    // column.
    const std::string prefix(maskText == "112233PPI" ? 7 : 9, ' ');

    const int revision = common::currentRevisionNumber();
    LVTITEL titles(app::projectFile(KXDBNAME(revision, "KXLVTITEL.DBF")), mask);
    if (titles._XSIRC == -1) return -1;
    // Title numbers to first lines, looked up once per title change.
    std::map<std::string, std::string> titleText;
    // Where a title number occurs twice, emplace keeps the first. The numbers are trimmed because
    // the listing searches with the two leading characters of a position, which match a title
    // number of just that length.
    for (const TITEL& t : titles.ATITEL()) titleText.emplace(lbeTrim(t.OZ), t.Z1);

    app::OXDBSERVERPTR pos;
    if (!app::OOPEN_DBF(app::projectFile(KXDBNAME(revision, "KXLVPOS.DBF")), "", false, pos) || !pos) return 1;
    std::vector<LbePosition> positions;
    for (pos->goTop(); !pos->eof(); pos->skip(1)) {
        if (pos->deleted()) continue;
        LbePosition p;
        p.oz = pos->getString("OZ");
        p.lbub = pos->getString("LB_UB");
        // The three fields are joined untrimmed, in the same way as for the quantity records
        // below. Both sides must stay alike, or the lookup in measured finds nothing.
        p.key = p.oz + p.lbub + pos->getString("UPOS");
        p.status = lbeTrim(pos->getString("PSTATUS"));
        p.shortText = pos->FIELDGET("KURZTEXT").textOr();
        p.unit = pos->getString("EINHEIT");
        p.quantity = pos->getNumber("MENGE");
        positions.push_back(std::move(p));
    }
    app::CLOSEDB(pos.get());
    // Sorting by the stored key brings positions with the same leading characters together, so the
    // listing can write a title line at each change without remembering the earlier ones.
    std::sort(positions.begin(), positions.end(),
              [](const LbePosition& a, const LbePosition& b) { return a.key < b.key; });

    // The quantity records summed per position key in one pass.
    std::map<std::string, double> measured;
    if (!options.positionQuantities) {
        app::OXDBSERVERPTR ma;
        if (!app::OOPEN_DBF(app::projectFile(KXDBNAME(revision, "KXMA.DBF")), "", true, ma) || !ma) return 1;
        for (ma->goTop(); !ma->eof(); ma->skip(1)) {
            if (ma->deleted()) continue;
            // A new key starts at 0, so records of 2.5 and 1.5 for one position give 4.
            measured[ma->getString("OZ") + ma->getString("LB_UB") + ma->getString("UPOS")] += ma->getNumber("MENGE");
        }
    }

    // The whole file is built first, so a quantity too wide for its columns
    // is refused before anything is written.
    std::string out;
    if (options.listing) {
        out += lbeListingLine("", "", b2063Text("Ostreva SOFTWARE", 62));
        out += lbeListingLine("", "0", b2063Text("tamoCAD Masssenermittlung", 62));
    }
    std::string lastTitle;
    bool anyTitle = false;
    for (const LbePosition& p : positions) {
        if (options.onlyOpen && p.status != "O") continue;
        if (p.lbub.rfind("UB", 0) == 0) continue;
        double quantity = p.quantity;
        // A position without quantity records counts as 0. With onlyMeasured a sum of 0 is left
        // out as well, for example from records of 5 and -5. The option has no effect when the
        // positions' own quantities are written.
        if (!options.positionQuantities) {
            const auto found = measured.find(p.key);
            quantity = found == measured.end() ? 0 : found->second;
            if (options.onlyMeasured && quantity == 0) continue;
        }
        const std::string oz = lbeTrim(p.oz);
        if (options.listing) {
            const std::string amount = b2063Hundredths(quantity, 12);
            // An asterisk in the 12 columns is taken as the sign that the number did not fit.
            if (amount.find('*') != std::string::npos) return lbeTooLong(owner, oz);
            const std::string head = oz.substr(0, 2);
            // anyTitle is needed for the first position: an empty head would equal the initial
            // lastTitle and get no title line.
            if (!anyTitle || head != lastTitle) {
                // A position without a level-1 title still gets a title line:
                // its two leading characters and no text.
                const auto title = titleText.find(head);
                out += lbeListingLine(
                    prefix + head, "2",
                    b2063Text(title == titleText.end() ? std::string() : lbeOneLine(title->second), 36));
                lastTitle = head;
                anyTitle = true;
            }
            // Text, amount and unit take 36 + 12 + 4 = 52 of the 62 columns, so the cut in
            // lbeListingLine loses nothing.
            out += lbeListingLine(prefix + oz, "2",
                                  b2063Text(lbeOneLine(p.shortText), 36) + amount + b2063Text(p.unit, 4));
        } else {
            B2063REC rec(oz, "N");
            rec.SAN(p.shortText, p.status, p.unit, quantity);
            if (rec.record().find('*') != std::string::npos) return lbeTooLong(owner, oz);
            out += rec.record();
        }
    }

    // Written aside and put in place whole: a full disk leaves the file
    // before, never a cut one.
    fs::clearWriteFailure();
    if (!fs::writeFileAtomic(fs::resolvePath(call.file), out)) {
        EXPORTNOTCREATED(owner, call.file);
        return 1;
    }
    return 0;
}

// ---- the import

namespace {

// No is the preselected button, so pressing Enter neither chooses main groups nor agrees to
// overwrite the tender.
constexpr unsigned kLbeQuestion = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2;

// The names the price-share scheme of the tenderer record gives to the
// shares 1 to 3 (empty: the share is not used).
std::vector<std::string> lbeShareNames(const std::string& scheme) {
    // Each return has three entries because readShares takes the indexes 0 to 2 unchecked. An
    // empty or unknown scheme reaches the last line, which turns the three shares off.
    if (scheme == "2") return {"Lohn", "Sonstiges", ""};
    if (scheme == "3") return {"Lohn", "Stoff", "Gerät"};
    if (scheme == "A") return {"Preisanteil 1", "Preisanteil 2", ""};
    if (scheme == "B") return {"Preisanteil 1", "Preisanteil 2", "Preisanteil 3"};
    return {"", "", ""};
}

// One position as the second pass builds it.
struct LbeImportPos {
    std::string code, shortText, longText, unit;
    double quantity = 0, ep = 0, ep1 = 0, ep2 = 0, ep3 = 0;
};

constexpr std::size_t kLbeColumns = 105;

// Columns [from, from + count) of a record hold only digits and blanks.
bool lbeDigits(std::string_view line, std::size_t from, std::size_t count) {
    // A blank field passes, and so does "  1250"; a sign, a point or a comma does not.
    const std::string field = common::columnText(line, from, count);
    return field.find_first_not_of("0123456789 ") == std::string::npos;
}

}  // namespace

// Reports the first fault found, or nothing when the file can be imported. mainGroups must be the
// same choice the file is later read with, as it decides which columns form the code.
std::optional<IMPORTFAULT> LBECHECKFILE(std::string_view bytes, bool mainGroups) {
    if (auto fault = importCheckLines(bytes)) return fault;
    bool any = false;
    long number = 0;
    for (const std::string_view raw : importLines(bytes)) {
        // Counted before blank lines are skipped, so the number in a message is the line's place
        // in the file, starting at 1.
        ++number;
        if (common::trimSpaces(raw).empty()) continue;
        // A record has 105 columns: what stands beyond them would be lost.
        if (raw.size() > kLbeColumns && raw.find_first_not_of(' ', kLbeColumns) != std::string_view::npos)
            return IMPORTFAULT{number, "Der Satz ist länger als 105 Zeichen:", std::string(raw.substr(0, 20))};
        // CP850 has one byte per character, so the byte limit tested above agrees with the columns
        // used from here on. After the conversion an umlaut takes two bytes, so the cut is made by
        // characters.
        const std::string line = cp::utf8Left(cp::toUtf8(raw, cp::CodePage::CP850), 105);
        const std::string kind = common::columnText(line, 13, 1);
        if (kind.size() != 1 || !((kind[0] >= '0' && kind[0] <= '9') || (kind[0] >= 'A' && kind[0] <= 'Z')))
            return IMPORTFAULT{number,
                               "Der Satz hat keine gültige Satzart in Spalte 13:", std::string(raw.substr(0, 20))};
        // The tenderer record is not tested for numbers and does not count as content.
        if (kind == LBEREC::KSATZARTAUSSCHREIBER) continue;
        const bool price = kind == LBEREC::KSATZARTPOSITIONSPREIS;
        const bool keyword = kind == LBEREC::KSATZARTPOSITIONSSTICHWORT;
        if (price) {
            // Four price fields of 12 columns follow each other without a gap, from column 20 to
            // column 67.
            for (const std::size_t from : {20u, 32u, 44u, 56u})
                if (!lbeDigits(line, from, 12))
                    return IMPORTFAULT{
                        number, "Ungültige Zahl im Preissatz:", common::trimSpaces(common::columnText(line, from, 12))};
        }
        if (keyword && !lbeDigits(line, 63, 11))
            return IMPORTFAULT{number, "Ungültige Menge:", common::trimSpaces(common::columnText(line, 63, 11))};
        // Both forms of the code end in column 11: nine columns from 3 with main groups, seven
        // from 5 without. These are the lengths of 112233PPI and 1122PPI.
        const std::string code = common::trimSpaces(mainGroups ? common::columnText(line, 3, 9)
                                                               : common::columnText(line, 5, 7));
        // Counts just what readPositions can turn into a title or a position. A record without a
        // code is ignored there, and a price creates no position, so neither makes a file worth
        // importing.
        if (!code.empty() && (kind == LBEREC::KSATZARTUEBERSCHRIFTHG || kind == LBEREC::KSATZARTUEBERSCHRIFTLG ||
                              kind == LBEREC::KSATZARTUEBERSCHRIFTULG1 || keyword ||
                              kind == LBEREC::KSATZARTPOSITIONSTEXT || kind == LBEREC::KSATZARTGRUNDTEXT))
            any = true;
    }
    // Line number 0 marks a fault of the file as a whole, such as one that holds nothing but
    // prices.
    if (!any) return IMPORTFAULT{0, "Die Datei enthält keine Überschrift und keine Position.", {}};
    return std::nullopt;
}

namespace {

// The import of an LB-E file: the settings and the user's choices, the file
// checked whole and read through the temporary table, then the revision's
// titles, positions and quantity records and the settings written as one
// unit.
struct LbeImport {
    LbeImport(FILTERCALL& c, bool quantities) : call(c), takeQuantities(quantities), owner(c.dialog) {}

    FILTERCALL& call;
    bool takeQuantities;
    app::WindowHandle owner;
    RevisionRewrite rev;
    // A working copy: the changes made during build are saved by apply, after the tables have been
    // written.
    KXPROJEKTANGABEN settings;
    decltype(LBEREADTHROUGHTABLE(0, "", "")) lines;
    std::vector<TITEL> titleList;
    // Kept in the order in which the codes first appear in the file, which is also the order of
    // the rows built from it.
    std::vector<LbeImportPos> positions;
    std::vector<RevisionRow> positionRows, quantityRows;

    // Gathers all that apply needs and tells how it ended. The questions come before the file is
    // read, except the one about the currency, which is asked once the file has been checked and
    // the revision opened.
    IMPORTOUTCOME build() {
        auto pa = KXGETPA(app::ownWidgetOf(owner), app::projectFile(GETKXSET()), false, true);
        if (!pa) return IMPORTOUTCOME::Refused;
        settings = *pa;
        const bool mainGroups = app::MBOX(owner, "Datei mit Obergruppen ?", "Anfrage", kLbeQuestion) == gui::IDYES;
        const std::string expected = mainGroups ? "112233PPI" : "1122PPI";
        // An unlocked project takes over the structure of the file, so the test below can fail on
        // a locked one only. Example: a project locked to 1122PPI is refused when the user says
        // the file has main groups.
        if (!OZMASKEISLOCKED(app::projectFile(""))) settings._XCOZMASKE = expected;
        if (lbeTrim(settings._XCOZMASKE) != expected) {
            (void)app::MBOX(owner,
                            app::_T("Einlesen von LBE-Dateien z.Z. nur in Struktur ", "MBOX") + expected +
                                app::_T(" möglich.", "MBOX") + "\r\n" +
                                app::_T("Momentane Projekteinstellung: ", "MBOX") + settings._XCOZMASKE,
                            app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONINFORMATION, true);
            return IMPORTOUTCOME::Refused;
        }
        if (app::MBOX(owner, "Bestehendes LV wird überschrieben.\r\nFortfahren ?", "Anfrage", kLbeQuestion) !=
            gui::IDYES)
            return IMPORTOUTCOME::Cancelled;

        // The whole file is checked, then read through the temporary table
        // before any table of the revision is touched; the unit puts the
        // last import's temporary table back on every way out but success.
        std::optional<std::string> bytes;
        // An exception while reading is treated like a file that cannot be opened: the user gets
        // the message and the import is refused.
        try {
            bytes = fs::readFile(fs::resolvePath(std::string_view(call.file)));
        } catch (const std::exception&) {
            bytes.reset();
        }
        if (!bytes) {
            (void)app::EXCHANGEFILENOTOPENED(owner, call.file);
            return IMPORTOUTCOME::Refused;
        }
        if (const auto fault = LBECHECKFILE(*bytes, mainGroups)) {
            IMPORTREFUSED(owner, call.file, *fault);
            return IMPORTOUTCOME::Refused;
        }
        // The same table name is added to the unit's files in IMPORTLBE; the two must stay alike
        // for the table to be restored with the rest.
        lines = LBEREADTHROUGHTABLE(owner, call.file, "LBEIMP.TMP");
        if (!lines) return IMPORTOUTCOME::Refused;
        classification::OZMASKE mask(expected);
        RevisionTitles titles(rev.titles, mask);
        if (!rev.open(owner, true)) return IMPORTOUTCOME::NotSaved;

        // Yes is the preselected button here, unlike in the two questions before.
        const bool toEuro = app::MBOX(owner, "Währungs-Umwandlung in EUR vornehmen ?", "Anfrage",
                                      gui::MB_YESNO | gui::MB_ICONQUESTION) == gui::IDYES;
        if (toEuro) settings._XCCURBASE = settings._XCCURCUR = "EUR";
        if (call.errorLine) call.errorLine("Lese ÖNORM-Daten ... ");

        readShares(mainGroups);
        readPositions(mainGroups, toEuro, titles);
        buildRows();
        // The sorted titles are copied into the object because the collector is local to build,
        // while apply runs later.
        titleList = titles.sorted();
        return IMPORTOUTCOME::Done;
    }

    // First pass: the price-share scheme of the tenderer record.
    void readShares(bool mainGroups) {
        LBEREC rec;
        bool tenderer = false;
        for (const std::string& line : *lines) {
            rec.READFROMSTRING(line, mainGroups);
            if (rec._XCSATZART == LBEREC::KSATZARTAUSSCHREIBER) {
                tenderer = true;
                // The first tenderer record counts. Leaving the loop here keeps its fields in rec
                // for the scheme read below.
                break;
            }
        }
        const std::vector<std::string> names = lbeShareNames(tenderer ? rec._XCEPS : std::string());
        settings._XLEPAN1 = !names[0].empty();
        settings._XCBEZEPAN1 = names[0];
        settings._XLEPAN2 = !names[1].empty();
        settings._XCBEZEPAN2 = names[1];
        settings._XLEPAN3 = !names[2].empty();
        settings._XCBEZEPAN3 = names[2];
        settings._XLEPAN4 = false;
        settings._XCBEZEPAN4.clear();
        // A missing tenderer record does not stop the import: the shares are off and the user is
        // warned.
        if (!tenderer)
            (void)app::MBOX(owner, "Satzart 0 'Ausschreiber' nicht gefunden.", "Warnung",
                            gui::MB_OK | gui::MB_ICONWARNING);
    }

    // Second pass: titles, positions and prices; positions found by code.
    void readPositions(bool mainGroups, bool toEuro, RevisionTitles& titles) {
        LBEREC rec;
        std::map<std::string, std::size_t> byCode;
        std::string previous;
        // Applies to the unit price and its three shares, not to quantities. With the conversion a
        // price of 100 becomes 7.267; nothing is rounded here.
        const double factor = toEuro ? 0.07267 : 1.0;
        for (const std::string& line : *lines) {
            rec.READFROMSTRING(line, mainGroups);
            // A record without a code names no title or position.
            const std::string kind = rec._XCCODE.empty() ? std::string() : rec._XCSATZART;
            if (kind == LBEREC::KSATZARTUEBERSCHRIFTHG || kind == LBEREC::KSATZARTUEBERSCHRIFTLG ||
                kind == LBEREC::KSATZARTUEBERSCHRIFTULG1) {
                titles.add(rec._XCCODE, rec._XCTEXT, false);
            } else if (kind == LBEREC::KSATZARTPOSITIONSSTICHWORT || kind == LBEREC::KSATZARTPOSITIONSTEXT ||
                       kind == LBEREC::KSATZARTGRUNDTEXT) {
                // The current size is the index the new position is about to get, so the first
                // code gets 0. Indexes are stored rather than pointers because the vector moves
                // its elements as it grows.
                const auto [at, added] = byCode.try_emplace(rec._XCCODE, positions.size());
                if (added) {
                    positions.emplace_back();
                    positions.back().code = rec._XCCODE;
                }
                LbeImportPos& p = positions[at->second];
                // Text lines add up while the code stays the same. When a code comes back after a
                // record with another code, its long text starts afresh, so the later block
                // replaces the earlier one.
                if (rec._XCCODE != previous) p.longText.clear();
                if (kind == LBEREC::KSATZARTPOSITIONSSTICHWORT) {
                    // A further keyword record of the same code overwrites short text, quantity
                    // and unit.
                    p.shortText = rec._XCTEXT;
                    p.quantity = rec._XFMENGE;
                    p.unit = rec._XCEINHEIT;
                } else {
                    p.longText += rec._XCTEXT + "\r\n";
                }
            } else if (kind == LBEREC::KSATZARTPOSITIONSPREIS) {
                // A price without its position is dropped.
                const auto at = byCode.find(rec._XCCODE);
                // The search knows the positions of earlier lines only, so a price has to stand
                // behind the first record of its position.
                if (at != byCode.end()) {
                    LbeImportPos& p = positions[at->second];
                    p.ep = rec._XFEP * factor;
                    p.ep1 = rec._XFEP1 * factor;
                    p.ep2 = rec._XFEP2 * factor;
                    p.ep3 = rec._XFEP3 * factor;
                }
            }
            // Set for every record, also for titles, prices and records without a code, so each of
            // these can end a block of text lines.
            previous = rec._XCCODE;
        }
    }

    // Third pass: the display text and, when asked, one quantity record per
    // position.
    void buildRows() {
        for (const LbeImportPos& p : positions) {
            positionRows.push_back({{"OZ", Value(p.code)},
                                    {"UPOS", Value("000")},
                                    {"KURZTEXT", Value(p.shortText)},
                                    {"LANGTEXT", Value(p.longText)},
                                    {"MENGE", Value(p.quantity)},
                                    {"EINHEIT", Value(p.unit)},
                                    {"EP", Value(p.ep)},
                                    {"EP1", Value(p.ep1)},
                                    {"EP2", Value(p.ep2)},
                                    {"EP3", Value(p.ep3)},
                                    {"DSPSTRING", Value(BUILDDSPSTRING(p.shortText, p.longText, 80))}});
            // The quantity record carries the code and the "000" of its position row, which links
            // the two. A position with quantity 0 gets one as well.
            if (takeQuantities) quantityRows.push_back(generalQuantityRow(p.code, "", "000", p.quantity));
        }
    }

    // The tables come first; the settings are saved only if that worked. Either failure is
    // reported as NotSaved.
    IMPORTOUTCOME apply() {
        if (!rev.write(owner, positionRows, titleList, quantityRows)) return IMPORTOUTCOME::NotSaved;
        return rev.saveSettings(owner, settings) ? IMPORTOUTCOME::Done : IMPORTOUTCOME::NotSaved;
    }
};

}  // namespace

std::int16_t IMPORTLBE(FILTERCALL& call, bool takeQuantities) {
    LbeImport imp(call, takeQuantities);
    // Comes before the unit's files are asked for and before RUNIMPORT starts the steps.
    imp.rev.holdUnit();
    IMPORTSTEPS steps;
    // Both steps refer to the local object, so they must not be kept beyond this call.
    steps.build = [&imp] { return imp.build(); };
    steps.apply = [&imp] { return imp.apply(); };
    // The temporary table changes with the revision: a killed import leaves
    // the last import's one.
    std::vector<std::string> files = imp.rev.unitFiles();
    files.push_back("LBEIMP.TMP");
    const IMPORTUNITFILES unit{app::currentProjectDirectory(), files, imp.rev.unitPrefixes(), imp.rev.unitShared()};
    const IMPORTOUTCOME outcome = RUNIMPORT(imp.owner, call.file, unit, imp.rev.change, steps);
    // Refused, cancelled and unsaved imports alike answer -1, so the dialog stays open with its
    // inputs.
    return outcome == IMPORTOUTCOME::Done ? 0 : -1;
}

void installLbeFilters() {
    // Both ids stand in launcherFilterIds; under another id the launcher would never call the
    // routine.
    installFilterRoutine(14, [](FILTERCALL& call) { return IMPORTLBE(call, call.quantities); });
    installFilterRoutine(15, [](FILTERCALL& call) {
        LBEEXPORTOPTIONS options;
        options.onlyOpen = call.openOnly;
        options.onlyMeasured = call.measuredOnly;
        // Measured sums are used in mode 4 alone. In the other modes the positions' own quantities
        // are written and onlyMeasured is without effect.
        options.positionQuantities = call.mode != 4;
        return EXPORTLBE(call, options);
    });
}

}  // namespace tamo::tender::filters
