#include "tender/filters/morvenimport.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/appvalues.h"
#include "app/mbox.h"
#include "app/oopendbf.h"
#include "app/promptdlg.h"
#include "app/tablerebuild.h"
#include "app/tableset.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importpipeline.h"
#include "tender/filters/morven.h"
#include "tender/filters/orxpositions.h"
#include "tender/filters/ozmaskedlg.h"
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
std::string mviInternalOz(const std::string& oz, const OZMASKE& mask) {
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

std::int16_t IMPORTORXGTEMORVEN(app::WindowHandle owner, std::string& file, bool supplements,
                                const std::string& supplementText, bool takeOff) {
    QWidget* ownerWidget = app::ownWidgetOf(owner);
    const std::string dir = app::currentProjectDirectory();
    const int revision = common::currentRevisionNumber();
    const auto revisionFile = [&](const char* name) { return mviFile(dir, KXDBNAME(revision, name)); };
    const auto cannotOpen = [&] {
        (void)app::MBOX(0, "Kann Austauschdatei " + file + " nicht öffnen.", "Fehler",
                        gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
    };
    // Texts that carry a mask are shown as they are; the others translated.
    const auto error = [&](const std::string& text, bool untranslated) {
        (void)app::MBOX(owner, text, "Fehler", gui::MB_ICONERROR | gui::MB_TASKMODAL, untranslated);
    };

    // The supplement text goes into a field of 20 characters: never cut.
    if (supplements && cp::utf8Length(supplementText) > 20) {
        (void)app::MBOX(owner, "Der Nachtragstext ist länger als 20 Zeichen.", "Fehler",
                        gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return 1;
    }
    app::PROMPTDIALOG prompt(ownerWidget, "Kalkumax");
    prompt.DISPLAY("Lese aktuelle Projekteinstellungen ...");
    prompt.show();
    const std::string settingsFile = mviFile(dir, GETKXSET());
    const auto pa = KXGETPA(ownerWidget, settingsFile, false, true);
    if (!pa) return 1;
    const bool locked = OZMASKEISLOCKED(dir);
    const std::optional<std::string> bytes = fs::readFile(file);
    if (!bytes) {
        cannotOpen();
        return 1;
    }
    if (const auto fault = MORVENCHECKFILE(*bytes)) {
        IMPORTREFUSED(owner, file, *fault);
        return 1;
    }
    std::vector<MORVENIMPORT> records;
    for (const std::string& line : mviLines(*bytes)) records.emplace_back(line);

    // The mask: that of record 02, or for a file of the MORVEN system the
    // one its position numbers need.
    prompt.DISPLAY("Ermittle OZ-Maske ...");
    bool own = false;
    std::string maskText;
    for (const MORVENIMPORT& r : records) {
        if (r._XCSATZART == "01") own = r._XLKXEXPORT;
        if (r._XCSATZART != "02") continue;
        maskText = r._XCOZMASKE;
        if (OZMASKE(maskText)._XSIRC == -1) {
            OZMASKEDIALOG dlg(ownerWidget, maskText);
            dlg.SHOW();
            if (dlg._XSIRC != 0) return 1;
            maskText = dlg._XCOZMASKE;
        }
        break;
    }
    (void)app::MBOX(owner,
                    own ? "Importiere MORVEN Kalkumax-Export-File." : "Importiere MORVEN AS400-Export-File.", "Info",
                    gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
    bool index = true;
    for (const MORVENIMPORT& r : records)
        if (r._XCSATZART == "01" && common::trimSpaces(r._XCINDEXUSED).empty()) index = false;
    if (!own) {
        maskText = morvenSystemMask(records, index);
        if (!orxDefinedMask(maskText)) {
            error("Ungültige OZ-Maske: " + maskText + ".", true);
            return 1;
        }
    }
    OZMASKE mask(maskText);
    if (mask._XSIRC != 0) {
        error("Ungültige OZ-Maske: " + maskText, true);
        return 1;
    }
    maskText = mask.COZMASKE();
    if ((locked || supplements) && pa->_XCOZMASKE != maskText) {
        error("Ungültige OZ-Maske: " + maskText + ",\r\ndefinierte OZ-Maske für dieses Projekt: " + pa->_XCOZMASKE +
                  ".",
              true);
        return 1;
    }

    prompt.DISPLAY("Lese LV-Titel ...");
    LVTITEL titles(revisionFile("KXLVTITEL.DBF"), mask);
    if (titles._XSIRC != 0) return 1;
    prompt.DISPLAY("Öffne LV-Datenbank ...");
    // The supplement import finds the existing positions through an index of
    // its own, made afresh for this run.
    // Positions, quantity records, titles, settings and the import's own
    // index change as one unit from the opening on (it may bring the tables
    // up to date): cut off, failed, refused or answered No anywhere, the
    // folder stays as it was. The index is named to the unit, so a recovery
    // takes it away with the rest.
    MorvenTempIndex tempIndex{mviFile(dir, "MORVENIMP.NTX")};
    app::TableSetChange change;
    errno = 0;
    if (!change.begin(dir, {GETKXSET(), app::memoNameFor(GETKXSET()), "MORVENIMP.NTX"}, {KXDBNAME(revision, "")})) {
        const int failure = errno;
        (void)IMPORTNOTSAVED(owner, dir, dir, "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.",
                             failure);
        return 1;
    }
    {
        std::error_code ec;
        std::filesystem::remove(tempIndex.path, ec);
    }
    auto lv = std::make_unique<LV>(revisionFile("KXLVPOS.DBF"), tempIndex.path, mask, *pa, false);
    if (lv->_XSIRC != 0 || !lv->ODB()) return 1;
    if (!supplements && lv->ODB()->lastRec() > 0 &&
        app::MBOX(owner, "Vorhandene LV-Datenbank wird überschrieben.\r\nFortfahren ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        return 1;
    // Answered: only now, inside the unit, may the revision's indexes go.
    (void)KXREORG(revision, dir);

    // The whole file goes through the record check and into memory first;
    // the revision is written only when nothing stopped the import.
    prompt.DISPLAY("Importiere Daten ...");
    MORVENLOGFILE log(file, own, mask);
    if (!supplements) titles.ATITEL().clear();
    std::vector<ORXPOSITIONROW> rows;
    std::map<std::string, std::size_t> rowOfKey;
    std::optional<MORVENIMPORT> project, quotations;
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
            std::string upos;
            const std::string oz = mviInternalOz(morvenPositionOz(r, mask, own, index, upos), mask);
            const std::string key = mviPadded(oz, 20) + kMorvenNoCode + upos;
            const auto known = rowOfKey.find(key);
            if (!supplements) {
                if (known != rowOfKey.end()) {
                    log.LOGERROR("Positionsnummer doppelt vergeben : " + oz + "," + upos);
                    stop = "Fehler in Importdatei. -> Abbruch";
                    break;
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
                const std::string title = mask.EXTRACTTITELFROMOZ(oz);
                if (!title.empty() && !titles.THISTITELEXISTS(title)) titles.INSERTTITEL(title, "", "");
            }
        } else if (type == "21" || type == "25") {
            if (!current) {
                log.LOGERROR("Satzart " + type + " ohne vorangehende Satzart 20");
                continue;
            }
            ORXPOSITIONROW& row = rows[*current];
            if (type == "25") {
                if (!row.langtext.empty()) row.langtext += "\r\n";
                row.langtext += r._XCLANGTEXT;
                continue;
            }
            const bool minus = r._XCPOSART == "4";
            double material = r._XFMATERIAL, wage = r._XFLOHN, list = r._XFLPMAT;
            if (supplements) {
                row.menge += minus ? -r._XFMENGE : r._XFMENGE;
                // The record negated the prices of kind "4": a supplement
                // keeps them as the file states them.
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
        } else if (type == "30") {
            if (!r._XCTITELOZ.empty() && !titles.THISTITELEXISTS(r._XCTITELOZ))
                titles.INSERTTITEL(r._XCTITELOZ, r._XCTITELZ1, "");
        }
    }
    if (!stop.empty()) {
        // Nothing was written: the revision stays as it was.
        lv.reset();
        (void)log.DESTROY();
        error(stop, false);
        return 2;
    }

    // The open titles: "99", "9999", ... one per title level of the mask.
    ORXADDOPENTITLES(titles, mask);
    (void)log.DESTROY();
    prompt.DISPLAY("Bilde Kurztexte für Bildschirmanzeige ...");
    for (ORXPOSITIONROW& row : rows) row.dspstring = BUILDDSPSTRING(row.kurztext, row.langtext, 80);

    // Writing: the positions first, so that a table that cannot be written
    // leaves the revision as it was.
    const auto notSaved = [&] {
        const int failure = errno;
        (void)IMPORTNOTSAVED(owner, dir, revisionFile("KXLVPOS.DBF"),
                             "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.", failure);
        return std::int16_t{1};
    };
    errno = 0;
    app::OXDBSERVER& db = *lv->ODB();
    bool ok = true;
    if (!supplements) {
        ok = orxReplaceTable(db, rows.size(), [&](std::size_t n, app::OXDBSERVER& to) { return ORXWRITEPOSITION(to, rows[n]); });
        lv.reset();
        if (!ok) return notSaved();
        lv = std::make_unique<LV>(revisionFile("KXLVPOS.DBF"), "", mask, *pa, false);
        if (lv->_XSIRC != 0 || !lv->ODB()) return notSaved();
    } else {
        for (const ORXPOSITIONROW& row : rows) {
            if (row.recno != 0) ok = db.goTo(row.recno) && ORXWRITEPOSITION(db, row) && ok;
            else ok = db.PUTDATA({}, true) && ORXWRITEPOSITION(db, row) && ok;
        }
        ok = db.commit() && ok;
        if (!ok) {
            lv.reset();
            return notSaved();
        }
    }

    const std::string maTable = revisionFile("KXMA.DBF");
    if (takeOff || !supplements) {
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
        (void)CHECKKXMA(maTable);
        {
            // Brings an older table up to the fields of the item OZs first.
            MASSEN upgraded(maTable, dir, revision);
            if (upgraded._XSIRC != 0) ok = false;
        }
        app::OXDBSERVERPTR held;
        if (ok && app::OOPEN_DBF(maTable, "", false, held) && held) {
            if (!supplements) {
                // A full import replaces the quantity records in one rebuild.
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
    }
    lv.reset();
    {
        // The import's own index goes before the unit ends: no file of the
        // import is left once it counts as done.
        std::error_code ec;
        std::filesystem::remove(revisionFile("KXLVPOS.NTX"), ec);
        std::filesystem::remove(tempIndex.path, ec);
    }
    titles.SORTTITEL();
    ok = titles.SAVE2DB() && ok;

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
    ok = ok && change.commit();
    if (!ok) {
        lv.reset();
        change.rollback();
        return notSaved();
    }
    return 2;
}

std::int16_t IMPORTORXGTEMORVEN(FILTERCALL& call) {
    return IMPORTORXGTEMORVEN(call.dialog, call.file, call.supplements, call.supplementText, call.quantities);
}

}  // namespace tamo::tender::filters
