#include "tender/filters/morvenimport.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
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
#include "common/strings.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/morven.h"
#include "tender/filters/orxpositions.h"
#include "tender/filters/ozmaskedlg.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender::filters {

namespace {

constexpr std::size_t kMorvenLineLimit = 150;
const std::string kMorvenNoCode(5, ' ');

std::string mviFile(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

// The lines of the file, each cut to the first 150 characters it carries.
std::vector<std::string> mviLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMorvenLineLimit) line.resize(kMorvenLineLimit);
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// The reader turns every blank of the OZ field into "0", the export's blank
// title levels and index included; the program keeps a title level 0 as
// blanks and an index of zeros as none, so the OZ gets that form again and
// a position comes back under its title.
std::string mviInternalOz(const std::string& oz, const classification::OZMASKE& mask) {
    std::string body = oz;
    const std::size_t plain = static_cast<std::size_t>(mask.SIZEWITHOUTINDEX());
    if (mask.HASINDEX() && body.size() > plain && body.find_first_not_of('0', plain) == std::string::npos)
        body.resize(plain);
    const std::string normal = common::rtrimSpaces(mask.OZEXTERN2INTERN(mask.OZINTERN2EXTERN(body)));
    return normal.empty() ? body : normal;
}

// Record 10 of an own export carries its texts in cp1252, as the export
// wrote them; the reader took them as cp850.
void mviOwnProjectTexts(MORVENIMPORT& r) {
    for (std::string* s : {&r._XCANGEBOTSNR, &r._XCNACHTRAGSNR, &r._XCBEARBEITER, &r._XCPROJEKTBEZ, &r._XCKUNDE})
        *s = cp::toUtf8(cp::fromUtf8(*s, cp::CodePage::CP850), cp::CodePage::CP1252);
}

std::string mviPadded(std::string text, std::size_t width) {
    const std::size_t chars = cp::utf8Length(text);
    if (chars < width) text.append(width - chars, ' ');
    return text;
}

// A position whose quantity goes into a quantity record: no note, contract
// clause or alternative, no possible position.
bool mviTakesQuantity(app::OXDBSERVER& db) {
    const std::string kind = common::trimSpaces(db.getString("POSART1"));
    if (kind == "H" || kind == "V" || kind == "A") return false;
    return common::trimSpaces(db.getString("POSART2")) != "E";
}

// Deletes the temporary index of the import on every way out.
struct MorvenTempIndex {
    std::string path;
    ~MorvenTempIndex() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

}  // namespace

namespace {

// One MORVEN import: what it reads of the file and the project, the rows it
// builds and what it writes.
struct MorvenImport {
    MorvenImport(app::WindowHandle o, const std::string& f, bool supplementsOnly, const std::string& text,
                 bool quantities, app::PROMPTDIALOG& p)
        : owner(o), file(f), supplements(supplementsOnly), supplementText(text), takeOff(quantities), prompt(p) {}

    app::WindowHandle owner;
    const std::string& file;
    bool supplements;
    const std::string& supplementText;
    bool takeOff;
    app::PROMPTDIALOG& prompt;
    std::string dir = app::currentProjectDirectory();
    int revision = common::currentRevisionNumber();
    std::string settingsFile = mviFile(dir, GETKXSET());
    std::optional<std::string> bytes;
    std::shared_ptr<KXPROJEKTANGABEN> pa;
    std::vector<MORVENIMPORT> records;
    bool own = false, index = true;
    std::string maskText;
    std::unique_ptr<classification::OZMASKE> mask;
    std::unique_ptr<LVTITEL> titles;
    // The supplement import finds the existing positions through an index
    // of its own, made afresh for this run and named to the unit.
    MorvenTempIndex tempIndex{mviFile(dir, "MORVENIMP.NTX")};
    std::unique_ptr<LV> lv;
    std::vector<ORXPOSITIONROW> rows;
    std::optional<MORVENIMPORT> project, quotations;
    // A record error stops the import with the result 2.
    bool stopped = false;

    std::string revisionFile(const char* name) const { return mviFile(dir, KXDBNAME(revision, name)); }
    // A mask the import cannot take; with the project's own mask when the two differ.
    IMPORTOUTCOME refuseMask(const std::string& text, const std::string& end,
                             const std::string& projectMask = std::string()) {
        (void)app::MBOX(owner, classification::OZMASKREFUSAL(text, projectMask) + end, app::_T("Fehler", "MBOX"),
                        gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return IMPORTOUTCOME::Refused;
    }

    std::optional<IMPORTFAULT> check() {
        // The supplement text goes into a field of 20 characters: never cut.
        if (supplements && cp::utf8Length(supplementText) > 20) {
            (void)app::MBOX(owner, "Der Nachtragstext ist länger als 20 Zeichen.", "Fehler",
                            gui::MB_ICONERROR | gui::MB_TASKMODAL);
            return IMPORTFAULT{};
        }
        bytes = fs::readFile(file);
        if (!bytes) {
            (void)app::EXCHANGEFILENOTOPENED(0, file);
            return IMPORTFAULT{};
        }
        if (auto fault = MORVENCHECKFILE(*bytes)) return fault;
        for (const std::string& line : mviLines(*bytes)) records.emplace_back(line);
        return std::nullopt;
    }

    // The mask: that of record 02, or for a file of the MORVEN system the
    // one its position numbers need.
    IMPORTOUTCOME findMask() {
        prompt.DISPLAY("Lese aktuelle Projekteinstellungen ...");
        pa = KXGETPA(app::ownWidgetOf(owner), settingsFile, false, true);
        if (!pa) return IMPORTOUTCOME::Refused;
        const bool locked = OZMASKEISLOCKED(dir);
        prompt.DISPLAY("Ermittle OZ-Maske ...");
        for (const MORVENIMPORT& r : records) {
            if (r._XCSATZART == "01") own = r._XLKXEXPORT;
            if (r._XCSATZART != "02") continue;
            maskText = r._XCOZMASKE;
            if (classification::OZMASKE(maskText)._XSIRC == -1) {
                OZMASKEDIALOG dlg(app::ownWidgetOf(owner), maskText);
                dlg.SHOW();
                if (dlg._XSIRC != 0) return IMPORTOUTCOME::Cancelled;
                maskText = dlg._XCOZMASKE;
            }
            break;
        }
        (void)app::MBOX(owner, own ? "Importiere MORVEN Kalkumax-Export-File." : "Importiere MORVEN AS400-Export-File.",
                        "Info", gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        for (const MORVENIMPORT& r : records)
            if (r._XCSATZART == "01" && common::trimSpaces(r._XCINDEXUSED).empty()) index = false;
        if (!own) {
            maskText = morvenSystemMask(records, index);
            if (!orxDefinedMask(maskText)) return refuseMask(maskText, ".");
        }
        mask = std::make_unique<classification::OZMASKE>(maskText);
        if (mask->_XSIRC != 0) return refuseMask(maskText, "");
        maskText = mask->COZMASKE();
        if ((locked || supplements) && pa->_XCOZMASKE != maskText) return refuseMask(maskText, ".", pa->_XCOZMASKE);
        return IMPORTOUTCOME::Done;
    }

    // A position record: its row, new or (for supplements) the one of the
    // same key or of the position already in the bill.
    bool position(MORVENIMPORT& r, std::map<std::string, std::size_t>& rowOfKey, std::optional<std::size_t>& current,
                  MORVENLOGFILE& log) {
        std::string upos;
        const std::string oz = mviInternalOz(morvenPositionOz(r, *mask, own, index, upos), *mask);
        const std::string key = mviPadded(oz, 20) + kMorvenNoCode + upos;
        const auto known = rowOfKey.find(key);
        if (!supplements) {
            if (known != rowOfKey.end()) {
                log.LOGERROR("Positionsnummer doppelt vergeben : " + oz + "," + upos);
                return false;
            }
            rows.push_back({});
            rows.back().pstatus = "A";
        } else if (known != rowOfKey.end()) {
            current = known->second;
        } else {
            ORXPOSITIONROW row;
            if (lv->SEEKPOS(oz, kMorvenNoCode, upos)) {
                app::OXDBSERVER& db = *lv->ODB();
                row.recno = db.recNo();
                row.menge = db.getNumber("MENGE");
                row.langtext = db.getMemo("LANGTEXT");
            }
            rows.push_back(std::move(row));
        }
        if (!supplements || known == rowOfKey.end()) {
            current = rows.size() - 1;
            rowOfKey[key] = *current;
        }
        ORXPOSITIONROW& row = rows[*current];
        if (supplements) {
            row.pstatus = "N";
            row.pstatdescr = supplementText;
        }
        row.oz = oz;
        row.upos = upos;
        row.kurztext = r._XCKURZTEXT;
        row.matcode = r._XCCODENR;
        if (!own) {
            const std::string title = mask->EXTRACTTITELFROMOZ(oz);
            if (!title.empty() && !titles->THISTITELEXISTS(title)) titles->INSERTTITEL(title, "", "");
        }
        return true;
    }

    // Quantity and prices of record 21 into the current row.
    void prices(const MORVENIMPORT& r, ORXPOSITIONROW& row) const {
        const bool minus = r._XCPOSART == "4";
        double material = r._XFMATERIAL, wage = r._XFLOHN, list = r._XFLPMAT;
        if (supplements) {
            row.menge += minus ? -r._XFMENGE : r._XFMENGE;
            // The record negated the prices of kind "4": a supplement keeps
            // them as the file states them.
            if (minus) {
                material = -material;
                wage = -wage;
                list = -list;
            }
        } else {
            row.menge = r._XFMENGE;
        }
        row.priced = true;
        row.kinds = true;
        row.einheit = r._XCEINHEIT;
        row.kg = r._XCAGS;
        row.ep = material + wage;
        row.ep1 = material;
        row.ep2 = wage;
        row.hours = r._XFMONTSTD;
        row.minutes = r._XFMONTMIN;
        row.cu = r._XFCUZAHL;
        row.al = r._XFALZAHL;
        row.pb = r._XFPBZAHL;
        row.kosten = list;
    }

    // Settings, mask, titles and the positions held.
    IMPORTOUTCOME build() {
        if (const IMPORTOUTCOME o = findMask(); o != IMPORTOUTCOME::Done) return o;
        prompt.DISPLAY("Lese LV-Titel ...");
        titles = std::make_unique<LVTITEL>(revisionFile("KXLVTITEL.DBF"), *mask);
        if (titles->_XSIRC != 0) return IMPORTOUTCOME::Refused;
        prompt.DISPLAY("Öffne LV-Datenbank ...");
        {
            std::error_code ec;
            std::filesystem::remove(tempIndex.path, ec);
        }
        lv = std::make_unique<LV>(revisionFile("KXLVPOS.DBF"), tempIndex.path, *mask, *pa, false);
        if (lv->_XSIRC != 0 || !lv->ODB()) {
            // The working table or the index could not be made: say which and why.
            const int error = errno;
            const auto failure = fs::takeWriteFailure();
            return IMPORTNOTSAVED(owner, dir, failure ? failure->file : revisionFile("KXLVPOS.DBF"),
                                  "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.",
                                  failure ? failure->error : error);
        }
        return IMPORTOUTCOME::Done;
    }

    // Every record into rows in memory, with the log beside the file
    // (after the question: a No writes no log); a
    // record error stops before anything is written.
    IMPORTOUTCOME readRecords() {
        prompt.DISPLAY("Importiere Daten ...");
        MORVENLOGFILE log(file, own, *mask);
        if (!supplements) titles->ATITEL().clear();
        std::map<std::string, std::size_t> rowOfKey;
        std::optional<std::size_t> current;
        std::string stop;
        for (MORVENIMPORT& r : records) {
            if (!log.CHECKLINE(r)) {
                stop = "Fehler in Importdatei. --> Abbruch";
                break;
            }
            const std::string& type = r._XCSATZART;
            if (type == "10") {
                project = r;
                if (own) mviOwnProjectTexts(*project);
            } else if (type == "50") {
                quotations = r;
            } else if (type == "20") {
                if (!position(r, rowOfKey, current, log)) {
                    stop = "Fehler in Importdatei. -> Abbruch";
                    break;
                }
            } else if (type == "21" || type == "25") {
                if (!current) {
                    log.LOGERROR("Satzart " + type + " ohne vorangehende Satzart 20");
                    continue;
                }
                ORXPOSITIONROW& row = rows[*current];
                if (type == "21") {
                    prices(r, row);
                } else {
                    if (!row.langtext.empty()) row.langtext += "\r\n";
                    row.langtext += r._XCLANGTEXT;
                }
            } else if (type == "30") {
                if (!r._XCTITELOZ.empty() && !titles->THISTITELEXISTS(r._XCTITELOZ))
                    titles->INSERTTITEL(r._XCTITELOZ, r._XCTITELZ1, "");
            }
        }
        (void)log.DESTROY();
        if (!stop.empty()) {
            // Nothing was written: the revision stays as it was.
            lv.reset();
            stopped = true;
            (void)app::MBOX(owner, stop, "Fehler", gui::MB_ICONERROR | gui::MB_TASKMODAL);
            return IMPORTOUTCOME::Refused;
        }
        // The open titles: "99", "9999", ... one per title level of the mask.
        ORXADDOPENTITLES(*titles, *mask);
        prompt.DISPLAY("Bilde Kurztexte für Bildschirmanzeige ...");
        for (ORXPOSITIONROW& row : rows) row.dspstring = BUILDDSPSTRING(row.kurztext, row.langtext, 80);
        return IMPORTOUTCOME::Done;
    }

    IMPORTOUTCOME ask() {
        if (!supplements && lv->ODB()->lastRec() > 0 &&
            app::MBOX(owner, "Vorhandene LV-Datenbank wird überschrieben.\r\nFortfahren ?", "Anfrage",
                      gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
            return IMPORTOUTCOME::Cancelled;
        return IMPORTOUTCOME::Done;
    }

    IMPORTOUTCOME notSaved() {
        const int failure = errno;
        lv.reset();
        return IMPORTNOTSAVED(owner, dir, revisionFile("KXLVPOS.DBF"),
                              "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.", failure);
    }

    // The positions first, so that a table that cannot be written leaves
    // the revision as it was.
    bool writePositions() {
        app::OXDBSERVER& db = *lv->ODB();
        if (!supplements) {
            const bool ok = orxReplaceTable(
                db, rows.size(), [&](std::size_t n, app::OXDBSERVER& to) { return ORXWRITEPOSITION(to, rows[n]); });
            lv.reset();
            if (!ok) return false;
            lv = std::make_unique<LV>(revisionFile("KXLVPOS.DBF"), "", *mask, *pa, false);
            return lv->_XSIRC == 0 && lv->ODB();
        }
        bool ok = true;
        for (const ORXPOSITIONROW& row : rows) {
            if (row.recno != 0)
                ok = db.goTo(row.recno) && ORXWRITEPOSITION(db, row) && ok;
            else
                ok = db.PUTDATA({}, true) && ORXWRITEPOSITION(db, row) && ok;
        }
        return db.commit() && ok;
    }

    // The quantity records: a full import replaces them, a supplement adds.
    bool writeQuantities() {
        if (!takeOff && supplements) return true;
        std::vector<MASSENPOSITIONROW> takeOffRows;
        if (takeOff) {
            prompt.DISPLAY("Übernehme LV-Massen ...");
            app::OXDBSERVER& positions = *lv->ODB();
            for (positions.goTop(); !positions.eof(); positions.skip(1)) {
                if (positions.deleted() || !mviTakesQuantity(positions)) continue;
                takeOffRows.push_back({common::rtrimSpaces(positions.getString("OZ")), positions.getString("LB_UB"),
                                       positions.getString("UPOS"), positions.getNumber("MENGE")});
            }
        }
        const std::string maTable = revisionFile("KXMA.DBF");
        (void)CHECKKXMA(maTable);
        bool ok = true;
        {
            // Brings an older table up to the fields of the item OZs first.
            MASSEN upgraded(maTable, dir, revision);
            if (upgraded._XSIRC != 0) ok = false;
        }
        app::OXDBSERVERPTR held;
        if (ok && app::OOPEN_DBF(maTable, "", false, held) && held) {
            if (!supplements) {
                ok = orxReplaceTable(*held, takeOffRows.size(), [&](std::size_t n, app::OXDBSERVER& to) {
                    return WRITEMASSENPOSITIONROW(to, takeOffRows[n]);
                });
            } else {
                for (const MASSENPOSITIONROW& m : takeOffRows)
                    ok = held->PUTDATA({}, true) && WRITEMASSENPOSITIONROW(*held, m) && ok;
                ok = held->commit() && ok;
                app::CLOSEDB(held.get());
            }
        } else {
            ok = false;
        }
        MASSEN::REMOVEINDEXES(dir, revision);
        return ok;
    }

    IMPORTOUTCOME apply() {
        if (const IMPORTOUTCOME o = readRecords(); o != IMPORTOUTCOME::Done) return o;
        // Answered: only now may the revision's indexes go.
        (void)KXREORG(revision, dir);
        errno = 0;
        if (!writePositions()) return notSaved();
        bool ok = writeQuantities();
        lv.reset();
        {
            // The import's own index goes before the unit ends: no file of
            // the import is left once it counts as done.
            std::error_code ec;
            std::filesystem::remove(revisionFile("KXLVPOS.NTX"), ec);
            std::filesystem::remove(tempIndex.path, ec);
        }
        titles->SORTTITEL();
        ok = titles->SAVE2DB() && ok;
        prompt.DISPLAY("Speichere neue Projektangaben ...");
        if (!supplements) {
            pa->_XCOZMASKE = maskText;
            if (project) {
                pa->_XCPROJEKTNUMMER = project->_XCANGEBOTSNR + "N" + project->_XCNACHTRAGSNR;
                pa->_XCBEARBEITER = project->_XCBEARBEITER;
                pa->_XCPROJEKTBEZ = project->_XCPROJEKTBEZ;
                pa->_XCADRESSEAUFTRAGGEBER = project->_XCKUNDE;
            }
            ORXSETPRICESHARES(*pa);
            if (quotations) {
                pa->_XFCUBASE = quotations->_XFNECU;
                pa->_XFALBASE = quotations->_XFNEAL;
                pa->_XFPBBASE = quotations->_XFNEPB;
            }
            ok = pa->SAVE2DB(settingsFile) && ok;
        }
        return ok ? IMPORTOUTCOME::Done : notSaved();
    }
};

}  // namespace

std::int16_t IMPORTORXGTEMORVEN(app::WindowHandle owner, std::string& file, bool supplements,
                                const std::string& supplementText, bool takeOff) {
    app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "Kalkumax");
    prompt.show();
    MorvenImport imp(owner, file, supplements, supplementText, takeOff, prompt);
    // Positions, quantity records, titles, settings and the import's own
    // index change as one unit: cut off, failed, refused or answered No
    // anywhere, the folder stays as it was.
    app::TableSetChange change;
    IMPORTSTEPS steps;
    steps.check = [&] { return imp.check(); };
    // The tables close before a unit that ends otherwise is rolled back.
    const auto closing = [&imp](IMPORTOUTCOME o) {
        if (o != IMPORTOUTCOME::Done) {
            imp.lv.reset();
            imp.titles.reset();
        }
        return o;
    };
    steps.build = [&] { return closing(imp.build()); };
    steps.ask = [&] { return closing(imp.ask()); };
    steps.apply = [&] { return closing(imp.apply()); };
    steps.notSavedText = "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.";
    // The project number goes into the project's MVLT.INI too: with the unit.
    const IMPORTUNITFILES unit{imp.dir, {"MORVENIMP.NTX", "MVLT.INI"}, {KXDBNAME(imp.revision, "")}, {GETKXSET()}};
    const IMPORTOUTCOME outcome = RUNIMPORT(owner, file, unit, change, steps);
    return outcome == IMPORTOUTCOME::Done || imp.stopped ? 2 : 1;
}

std::int16_t IMPORTORXGTEMORVEN(FILTERCALL& call) {
    return IMPORTORXGTEMORVEN(call.dialog, call.file, call.supplements, call.supplementText, call.quantities);
}

}  // namespace tamo::tender::filters
