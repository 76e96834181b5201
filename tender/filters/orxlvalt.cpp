#include "tender/filters/orxlvalt.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/dbf/textpage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importnothing.h"
#include "tender/filters/importpipeline.h"
#include "tender/filters/morven.h"
#include "tender/filters/orxlog.h"
#include "tender/filters/orxpositions.h"
#include "tender/filters/orxtuka.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender::filters {

namespace {

std::string lvaltFile(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

// The position and index values of a row's POSITION.
std::pair<long long, long long> lvaltSplit(app::OXDBSERVER& t, int field, bool text) {
    if (!text) {
        std::string pos, index;
        (void)ORXGTELVALTSPLITPOS(t.getNumber(field), pos, index);
        return {static_cast<long long>(num::val(pos)), static_cast<long long>(num::val(index))};
    }
    const std::string value = common::trimSpaces(t.getString(field));
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos) return {static_cast<long long>(num::val(value)), 0};
    return {static_cast<long long>(num::val(value.substr(0, comma))),
            static_cast<long long>(num::val(value.substr(comma + 1)))};
}

std::string lvaltDigits(long long value, char c) {
    return value == 0 ? std::string() : std::string(std::to_string(value).size(), c);
}

}  // namespace

bool ORXGTELVALTSPLITPOS(double number, std::string& position, std::string& index) {
    const std::string s = fmt::format("{:19.5f}", number);
    const std::size_t point = s.find('.');
    position = common::trimSpaces(s.substr(0, point));
    index = point == std::string::npos ? std::string() : common::trimSpaces(s.substr(point + 1));
    return true;
}

namespace {

// One import of an old bill-of-quantities table: what it reads of the
// table and the project, the rows it builds and what it writes.
struct OldBoqImport {
    OldBoqImport(app::WindowHandle o, const std::string& f, app::PROMPTDIALOG& p) : owner(o), file(f), prompt(p) {}

    app::WindowHandle owner;
    const std::string& file;
    app::PROMPTDIALOG& prompt;
    std::string dir = app::currentProjectDirectory();
    int revision = common::currentRevisionNumber();
    std::string settingsFile = lvaltFile(dir, GETKXSET());
    app::OXDBSERVERPTR input;
    int posField = 0;
    bool posIsText = false;
    dbf::PageChoice page;
    std::vector<std::string> sections;
    std::map<std::string, std::string> cleanedOf;
    std::unique_ptr<classification::OZMASKE> mask;
    std::shared_ptr<KXPROJEKTANGABEN> pa;
    std::unique_ptr<LVTITEL> titles;
    std::map<std::string, std::string> titleOf;
    std::vector<ORXPOSITIONROW> rows;
    std::string projectNumber;
    // The rows read but not taken, with why, and the log that holds them.
    std::vector<std::pair<long, std::string>> notTaken;
    std::string logName;

    std::string revisionFile(const char* name) const { return lvaltFile(dir, KXDBNAME(revision, name)); }
    IMPORTOUTCOME refuse(const std::string& text) const {
        (void)app::MBOX(owner, text, "Fehler", gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return IMPORTOUTCOME::Refused;
    }
    // A mask the import cannot take; with the project's own mask when the two differ.
    IMPORTOUTCOME refuseMask(const std::string& text, const std::string& projectMask = std::string()) const {
        (void)app::MBOX(owner, classification::OZMASKREFUSAL(text, projectMask) + ".", app::_T("Fehler", "MBOX"),
                        gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return IMPORTOUTCOME::Refused;
    }
    void close() {
        if (input) app::CLOSEDB(input.get());
        input.reset();
        titles.reset();
    }

    // The table opened and its sections and numbers read: the mask they
    // need. Touches nothing of the project.
    std::optional<IMPORTFAULT> check() {
        if (!app::OOPEN_DBF(file, "", true, input) || !input) {
            (void)app::EXCHANGEFILENOTOPENED(0, file);
            return IMPORTFAULT{};
        }
        // A table without a code-page mark is read in the set its umlauts show.
        page = dbf::chooseTextPage(input->path());
        (void)input->takeUnmarkedAs(page.page);
        posField = input->fieldPos("POSITION");
        if (posField == 0) {
            (void)refuse("Ungültiges DBF-Format, Feld 'POSITION' nicht enthalten.");
            return IMPORTFAULT{};
        }
        posIsText = input->field(posField).type != 'N';
        prompt.DISPLAY("Ermittle OZ-Maske ...");
        long long maxPos = 0, maxIndex = 0, maxLevel[3] = {0, 0, 0};
        for (bool more = input->goTop(); more && !input->eof(); more = input->skip(1)) {
            if (input->deleted()) continue;
            const std::string section = input->getString("ABSCHNITT");
            if (!cleanedOf.count(section)) {
                std::string cleaned, l[3];
                (void)ORXGTELVALTSPLITABSCHNITT(section, cleaned, l[0], l[1], l[2]);
                cleanedOf[section] = cleaned;
                sections.push_back(section);
                for (int k = 0; k < 3; ++k) maxLevel[k] = std::max(maxLevel[k], static_cast<long long>(num::val(l[k])));
            }
            const auto [pos, index] = lvaltSplit(*input, posField, posIsText);
            maxPos = std::max(maxPos, pos);
            maxIndex = std::max(maxIndex, index);
        }
        std::string maskText = lvaltDigits(maxLevel[0], '1') + lvaltDigits(maxLevel[1], '2') +
                               lvaltDigits(maxLevel[2], '3') + lvaltDigits(maxPos, 'P') + lvaltDigits(maxIndex, 'I');
        bool valid = orxDefinedMask(maskText);
        if (valid) {
            mask = std::make_unique<classification::OZMASKE>(maskText);
            valid = mask->_XSIRC == 0;
        }
        if (!valid) {
            (void)refuseMask(maskText);
            return IMPORTFAULT{};
        }
        return std::nullopt;
    }

    // The settings and their mask, the titles.
    IMPORTOUTCOME build() {
        prompt.DISPLAY("Lese aktuelle Projekteinstellungen ...");
        const bool locked = OZMASKEISLOCKED(dir);
        pa = KXGETPA(app::ownWidgetOf(owner), settingsFile, false, true);
        if (!pa) return IMPORTOUTCOME::Refused;
        if (locked && pa->_XCOZMASKE != mask->COZMASKE()) return refuseMask(mask->COZMASKE(), pa->_XCOZMASKE);
        prompt.DISPLAY("Lese LV-Titel ...");
        titles = std::make_unique<LVTITEL>(revisionFile("KXLVTITEL.DBF"), *mask);
        if (titles->_XSIRC != 0) return IMPORTOUTCOME::Refused;
        titles->ATITEL().clear();
        for (const std::string& section : sections) {
            const std::string oz = mask->TITELOZEXTERN2INTERN(cleanedOf[section]);
            titleOf[section] = oz;
            if (!oz.empty() && !titles->THISTITELEXISTS(oz)) titles->INSERTTITEL(oz, "", "");
        }
        ORXADDOPENTITLES(*titles, *mask);
        return IMPORTOUTCOME::Done;
    }

    // Every run of rows into a position in memory, with the log beside the
    // table (after the question: a No writes no log).
    IMPORTOUTCOME readRows() {
        prompt.DISPLAY("Importiere Daten ...");
        ORXLOGFILE log(file);
        log.LOGCODEPAGE(page);
        IMPORTKEYS numbers;
        bool more = input->goTop();
        while (more && input->deleted()) more = input->skip(1);
        if (more && !input->eof()) {
            projectNumber = num::shortestText(input->getNumber("AUFNR")) + "N" +
                            common::LEAD0(static_cast<long long>(input->getNumber("NTR")), 3);
        }
        while (more && !input->eof())
            if (!readRun(log, numbers, more)) return IMPORTOUTCOME::Refused;
        notTaken = log.errors();
        if (log.DESTROY()) logName = log.fileName();
        app::CLOSEDB(input.get());
        input.reset();
        prompt.DISPLAY("Bilde Kurztexte für Bildschirmanzeige ...");
        for (ORXPOSITIONROW& row : rows) row.dspstring = BUILDDSPSTRING(row.kurztext, row.langtext, 80);
        return IMPORTOUTCOME::Done;
    }

    // The rows of one position: same section, same position number.
    struct Run {
        std::string section, position;
    };
    bool inRun(const Run& run) const {
        return input->getString("ABSCHNITT") == run.section && input->getString(posField) == run.position;
    }
    // Moves `more` on to the next live row after the run.
    void skipRun(const Run& run, bool& more) const {
        do more = input->skip(1);
        while (more && !input->eof() && (input->deleted() || inRun(run)));
    }

    // One run of rows, `more` moved past it: a position, or a line in the
    // log. FALSE when the file is refused: its number came before.
    bool readRun(ORXLOGFILE& log, IMPORTKEYS& numbers, bool& more) {
        const Run run{input->getString("ABSCHNITT"), input->getString(posField)};
        if (!log.CHECKLINE(*input, *mask, posIsText)) {
            skipRun(run, more);
            return true;
        }
        const std::string& title = titleOf[run.section];
        if (!titles->TITELCANHAVEPOS(title)) {
            log.LOGERROR("LV-Titel darf keine Pos enthalten.");
            skipRun(run, more);
            return true;
        }
        ORXPOSITIONROW row = positionHead(title);
        // The bill holds one row per number: a number that comes again (a
        // table read twice over) refuses the table as the GAEB import does.
        if (!numbers.add(row.oz)) {
            (void)log.DESTROY();
            IMPORTREFUSED(owner, file, importDuplicateOz(0, mask->OZINTERN2EXTERN(row.oz)));
            return false;
        }
        row.einheit = common::trimSpaces(input->getString("EINHEIT"));
        row.menge = input->getNumber("MENGE");
        readTexts(run, row, more);
        rows.push_back(std::move(row));
        return true;
    }

    // The position of the run's first row: its status and its OZ.
    ORXPOSITIONROW positionHead(const std::string& title) const {
        ORXPOSITIONROW row;
        row.priced = true;
        const double ntr = input->getNumber("NTR");
        row.pstatus = ntr != 0 ? "N" : "A";
        if (ntr != 0) row.pstatdescr = common::LEAD0(static_cast<long long>(ntr), 3);
        const auto [pos, indexValue] = lvaltSplit(*input, posField, posIsText);
        const int indexWidth = mask->AOZMASKE().index;
        std::string index;
        if (indexWidth > 0) {
            index = common::LEAD0(indexValue, indexWidth);
            if (index.find_first_not_of('0') == std::string::npos) index.clear();
        }
        row.oz = common::rtrimSpaces(mask->BUILDOZ(title, pos, index));
        return row;
    }

    // The run's texts (the first two lines the short text) and prices.
    void readTexts(const Run& run, ORXPOSITIONROW& row, bool& more) const {
        int n = 0;
        double total = 0;
        do {
            const std::string text = input->getString("BEZEICHN");
            if (n < 2) row.kurztext += (n ? "\r\n" : "") + text;
            row.langtext += (n ? "\r\n" : "") + text;
            const std::string kind = common::trimSpaces(input->getString("D"));
            if (kind == "**")
                total = input->getNumber("PREIS_EINH");
            else if (kind == "MA")
                row.ep1 = input->getNumber("PREIS_EINH");
            else if (kind == "MO")
                row.ep2 = input->getNumber("PREIS_EINH");
            ++n;
            do more = input->skip(1);
            while (more && !input->eof() && input->deleted());
        } while (more && !input->eof() && inRun(run));
        row.ep = total != 0 ? total : row.ep1 + row.ep2;
    }

    IMPORTOUTCOME ask() const {
        const std::string posTable = revisionFile("KXLVPOS.DBF");
        if (fs::fileExists(posTable) && app::EMPTYDB(posTable) != 0 &&
            app::MBOX(owner, "Vorhandene LV-Datenbank wird überschrieben.\r\nFortfahren ?", "Anfrage",
                      gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
            return IMPORTOUTCOME::Cancelled;
        return IMPORTOUTCOME::Done;
    }

    // The positions first: when they cannot be written nothing has changed.
    IMPORTOUTCOME apply() {
        if (const IMPORTOUTCOME o = readRows(); o != IMPORTOUTCOME::Done) return o;
        // A table none of whose rows makes a position would only empty the
        // bill: said, and the revision stays as it was.
        if (rows.empty()) {
            IMPORTTOOKNOTHING(owner, file,
                              "Keine Zeile der Tabelle ergibt eine Position; das Protokoll nennt die Gründe.");
            return IMPORTOUTCOME::Refused;
        }
        prompt.DISPLAY("Öffne LV-Datenbank ...");
        errno = 0;
        auto lv = std::make_unique<LV>(revisionFile("KXLVPOS.DBF"), "", *mask, *pa, false);
        if (lv->_XSIRC != 0 || !lv->ODB()) return IMPORTOUTCOME::NotSaved;
        bool ok = orxReplaceTable(*lv->ODB(), rows.size(),
                                  [&](std::size_t i, app::OXDBSERVER& to) { return ORXWRITEPOSITION(to, rows[i]); });
        lv.reset();
        if (ok) {
            std::error_code ec;
            std::filesystem::remove(revisionFile("KXLVPOS.NTX"), ec);
            titles->SORTTITEL();
            ok = titles->SAVE2DB();
            if (!projectNumber.empty()) pa->_XCPROJEKTNUMMER = projectNumber;
            pa->_XCOZMASKE = mask->COZMASKE();
            ORXSETPRICESHARES(*pa);
            ok = pa->SAVE2DB(settingsFile) && ok;
        }
        if (ok) return IMPORTOUTCOME::Done;
        const int failure = errno;
        return IMPORTNOTSAVED(owner, dir, revisionFile("KXLVPOS.DBF"),
                              "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.", failure);
    }
};

}  // namespace

std::int16_t IMPORTORXGTELVALT(app::WindowHandle owner, const std::string& file) {
    app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "Kalkumax");
    prompt.show();
    OldBoqImport imp(owner, file, prompt);
    // Settings, titles and positions change as one unit from the first
    // reading of the settings on (it may bring their table up to date).
    app::TableSetChange change;
    IMPORTSTEPS steps = closingSteps(imp);
    steps.notSavedText = "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.";
    // Settings of an older structure are rebuilt whole when loaded: kept by a copy then.
    // The project number also goes into the project's MVLT.INI, which goes
    // with the unit too.
    const bool current = settingsTableIsCurrent(lvaltFile(imp.dir, GETKXSET()));
    const IMPORTUNITFILES unit{imp.dir,
                               current ? std::vector<std::string>{"MVLT.INI"}
                                       : std::vector<std::string>{GETKXSET(), app::memoNameFor(GETKXSET()), "MVLT.INI"},
                               {KXDBNAME(imp.revision, "")},
                               current ? std::vector<std::string>{GETKXSET()} : std::vector<std::string>{}};
    const IMPORTOUTCOME outcome = RUNIMPORT(owner, file, unit, change, steps);
    // Taken, but not every row: which ones were not is said after the commit.
    if (outcome == IMPORTOUTCOME::Done && !imp.notTaken.empty())
        IMPORTLINESNOTTAKEN(owner, app::_T("Die Datei wurde eingelesen.", "MBOX") + "\r\n" + file, imp.notTaken,
                            imp.logName);
    return importResult21(outcome);
}

void installOrxOldBoqFilter() {
    installFilterRoutine(3, [](FILTERCALL& call) { return IMPORTORXGTELVALT(call.dialog, call.file); });
}

}  // namespace tamo::tender::filters
