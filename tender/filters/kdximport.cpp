#include "tender/filters/kdximport.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/kdx.h"
#include "tender/filters/kxfilters.h"
#include "tender/filters/revisionrows.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender::filters {

namespace {

// A sub-position number as the table holds it: three digits.
std::string kdxUpos(const std::string& fileUpos) {
    char buf[16];
    const double number = num::val(common::trimSpaces(fileUpos));
    // Beyond three digits the number cannot be a sub-position: it stays as
    // written and the field check refuses it.
    if (!importNumberInRange(number, 1e9)) return common::trimSpaces(fileUpos);
    std::snprintf(buf, sizeof buf, "%03ld", static_cast<long>(number));
    return buf;
}

std::string kdxKey(const std::string& oz, const std::string& lbub, const std::string& upos) {
    return common::trimSpaces(oz) + "|" + common::trimSpaces(lbub) + "|" + common::trimSpaces(upos);
}

struct KdxOptions {
    bool positions = false, prices = false, costs = false, times = false;
};

// The file values of a position written into its row as the options ask.
void kdxWriteValues(RevisionRow& row, const KDXPOS& p, const KdxOptions& o, const KXPROJEKTANGABEN& pa,
                    const std::string& currency, const std::vector<std::string>& costFields) {
    const auto base = [&](double amount) { return KXEUROCUR2BASECUR(amount, pa, currency); };
    if (o.prices) {
        const double ep1 = base(p._XFEP1), ep2 = base(p._XFEP2), ep3 = base(p._XFEP3), ep4 = base(p._XFEP4);
        setRevisionValue(row, "EP1", Value(ep1));
        setRevisionValue(row, "EP2", Value(ep2));
        setRevisionValue(row, "EP3", Value(ep3));
        setRevisionValue(row, "EP4", Value(ep4));
        setRevisionValue(row, "EP", Value(ep1 + ep2 + ep3 + ep4));
    }
    if (o.costs) {
        const double costs[] = {p._XFKOSTEN, p._XFKOSTEN1, p._XFKOSTEN2, p._XFKOSTEN3};
        for (std::size_t k = 0; k < costFields.size(); ++k) setRevisionValue(row, costFields[k], Value(base(costs[k])));
    }
    if (o.times) {
        long hours = 0;
        double minutes = 0;
        (void)KXHOURS2MINH(p._XFSTUNDEN, hours, minutes);
        setRevisionValue(row, "MONTAGEH", Value(static_cast<double>(hours)));
        setRevisionValue(row, "MONTAGEM", Value(minutes));
    }
}

RevisionRow kdxNewRow(const std::string& oz, const KDXPOS& p) {
    return {{"OZ", Value(oz)},
            {"UPOS", Value(kdxUpos(p._XCUPOS))},
            {"MENGE", Value(p._XFMENGE)},
            {"MATCODE", Value(p._XCMATCODE)},
            {"KURZTEXT", Value(p._XCKURZTEXT)},
            {"LANGTEXT", Value(p._XCLANGTEXT)},
            {"EINHEIT", Value(p._XCEINHEIT)}};
}

std::string kdxUnmatched(const KDXPOS& p) {
    std::string text = p._XCKURZTEXT;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, " ");
    return p._XCOZ + "," + p._XCUPOS + "\t" + text;
}

// The import of a KDX file: what it reads of the file and the project, the
// rows it builds and what it writes.
struct KdxImport {
    KdxImport(app::WindowHandle o, std::string f, bool quantities)
        : owner(o), file(std::move(f)), takeQuantities(quantities), kdx(file) {}

    app::WindowHandle owner;
    std::string file;
    bool takeQuantities;
    KDXIMPORT kdx;
    RevisionRewrite rev;
    KXPROJEKTANGABEN pa;
    KDXSETTINGS settings;
    KDXPROJECT project;
    std::optional<classification::OZMASKE> mask;
    KdxOptions o;
    std::vector<std::string> costFields;
    std::vector<TITEL> titleList;
    std::vector<RevisionRow> rows;
    bool heldRows = false;
    std::vector<std::string> unmatched;

    // The project's settings and the file's mask: its "Struktur", or derived
    // from its position numbers. A mask given but not valid is refused the
    // same way as one that cannot be derived.
    IMPORTOUTCOME settingsAndMask() {
        const auto loaded = KXGETPA(app::ownWidgetOf(owner), app::projectFile(GETKXSET()), false, true);
        if (!loaded) return IMPORTOUTCOME::Refused;
        pa = *loaded;
        const bool locked = OZMASKEISLOCKED(app::projectFile(""));
        settings = kdx.GETSETTINGS();
        project = kdx.GETPROJECT();
        const std::string given = common::trimSpaces(settings._XCOZMASKE);
        if (given.empty())
            mask.emplace(kdx.GETOZARRAY());
        else
            mask.emplace(std::string_view(given));
        if (mask->_XSIRC == -1 || mask->COZMASKE().empty()) {
            (void)app::MBOX(owner, app::_T("Fehlerhafte LV-Struktur.", "MBOX"), app::_T("Fehler", "MBOX"),
                            gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
            return IMPORTOUTCOME::Refused;
        }
        settings._XCOZMASKE = mask->COZMASKE();
        if (locked && mask->COZMASKE() != common::trimSpaces(pa._XCOZMASKE)) {
            (void)app::MBOX(owner,
                            app::_T("Ungültige OZ-Maske in KDX-Datei:", "MBOX") + mask->COZMASKE() + "\r\n" +
                                app::_T("OZ-Maske in diesem Projekt: ", "MBOX") + common::trimSpaces(pa._XCOZMASKE),
                            app::_T("Info", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
            return IMPORTOUTCOME::Refused;
        }
        return IMPORTOUTCOME::Done;
    }

    // Every row the file can give, checked against its field before a table
    // is opened; one row per number and sub-position: a number that comes
    // again (a file read twice over) refuses the file as the GAEB import does.
    IMPORTOUTCOME fileRowsFit() {
        std::vector<RevisionRow> fileRows;
        const std::vector<std::string> allCosts = {"KOSTEN", "KOSTEN1", "KOSTEN2", "KOSTEN3"};
        IMPORTKEYS numbers;
        for (int n = 1; n <= kdx._XIPOS; ++n) {
            const KDXPOS p = kdx.GETPOS(n);
            const std::string oz = mask->OZEXTERN2INTERN(p._XCOZ);
            if (oz.empty()) continue;
            if (!numbers.add(kdxKey(oz, "", kdxUpos(p._XCUPOS)))) {
                IMPORTREFUSED(owner, file, importDuplicateOz(0, mask->OZINTERN2EXTERN(oz)));
                return IMPORTOUTCOME::Refused;
            }
            fileRows.push_back(kdxNewRow(oz, p));
            kdxWriteValues(fileRows.back(), p, o, pa, project._XCCURRENCY, allCosts);
        }
        if (const auto misfit = importRowsMisfit(RevisionRewrite().positions, fileRows)) {
            IMPORTREFUSED(owner, file, *misfit);
            return IMPORTOUTCOME::Refused;
        }
        return IMPORTOUTCOME::Done;
    }

    // The revision as it is: its titles, its positions and the cost fields
    // its position table has (KOSTEN, then KOSTEN1 to KOSTEN3 where present).
    IMPORTOUTCOME readRevision() {
        RevisionTitles fileTitles(rev.titles, *mask);
        {
            // Without the positions option the titles are written back as they are.
            LVTITEL held(rev.titles, *mask);
            if (held._XSIRC != 0) return IMPORTOUTCOME::Refused;
            titleList = held.ATITEL();
        }
        if (!rev.open(owner, takeQuantities)) return IMPORTOUTCOME::NotSaved;
        app::OXDBSERVER& db = *rev.pos;
        for (const char* name : {"KOSTEN", "KOSTEN1", "KOSTEN2", "KOSTEN3"}) {
            if (db.fieldPosOf(std::string(name)) < 1) break;
            costFields.push_back(name);
        }
        for (db.goTop(); !db.eof(); db.skip(1))
            if (!db.deleted()) rows.push_back(recordRevisionRow(db));
        heldRows = !rows.empty();
        if (o.positions) {
            rows.clear();
            for (int n = 1; n <= kdx._XITITEL; ++n) {
                const KDXTITEL t = kdx.GETTITEL(n);
                const std::string oz = mask->TITELOZEXTERN2INTERN(t._XCOZ);
                if (!oz.empty()) fileTitles.add(oz, t._XCDESCR, true);
            }
            titleList = fileTitles.sorted();
        }
        return IMPORTOUTCOME::Done;
    }

    // The file's positions into the rows: all of them with the positions
    // option, else the values of the positions found by their key (a new
    // sub-position of a main position held is added).
    void mergePositions() {
        std::map<std::string, std::size_t> byKey;
        for (std::size_t i = 0; i < rows.size(); ++i)
            byKey.emplace(kdxKey(revisionValue(rows[i], "OZ").textOr(), revisionValue(rows[i], "LB_UB").textOr(),
                                 revisionValue(rows[i], "UPOS").textOr()),
                          i);
        for (int n = 1; n <= kdx._XIPOS; ++n) {
            const KDXPOS p = kdx.GETPOS(n);
            const std::string oz = mask->OZEXTERN2INTERN(p._XCOZ);
            const std::string upos = kdxUpos(p._XCUPOS);
            // A number that does not fit the mask has no place in the bill.
            if (oz.empty()) {
                unmatched.push_back(kdxUnmatched(p));
                continue;
            }
            std::size_t at = rows.size();
            if (o.positions) {
                rows.push_back(kdxNewRow(oz, p));
            } else if (const auto found = byKey.find(kdxKey(oz, "", upos)); found != byKey.end()) {
                at = found->second;
            } else if (num::val(upos) != 0 && byKey.count(kdxKey(oz, "", "000"))) {
                rows.push_back(kdxNewRow(oz, p));
                byKey.emplace(kdxKey(oz, "", upos), at);
            } else {
                unmatched.push_back(kdxUnmatched(p));
                continue;
            }
            kdxWriteValues(rows[at], p, o, pa, project._XCCURRENCY, costFields);
        }
    }

    // Display texts, and the costs of the sub-positions rolled into their main
    // position; a main position without sub-positions keeps its own costs.
    void finishRows() {
        std::map<std::string, std::vector<double>> subCosts;
        for (RevisionRow& row : rows) {
            setRevisionValue(row, "DSPSTRING",
                             Value(BUILDDSPSTRING(revisionValue(row, "KURZTEXT").textOr(),
                                                  revisionValue(row, "LANGTEXT").textOr(), 80)));
            if (!o.costs || num::val(revisionValue(row, "UPOS").textOr()) == 0) continue;
            auto& sums = subCosts[common::trimSpaces(revisionValue(row, "OZ").textOr())];
            sums.resize(costFields.size(), 0.0);
            for (std::size_t k = 0; k < costFields.size(); ++k)
                sums[k] += revisionValue(row, costFields[k]).numberOr(0);
        }
        if (!o.costs) return;
        for (RevisionRow& row : rows) {
            if (num::val(revisionValue(row, "UPOS").textOr()) != 0 ||
                !common::trimSpaces(revisionValue(row, "LB_UB").textOr()).empty())
                continue;
            const auto sums = subCosts.find(common::trimSpaces(revisionValue(row, "OZ").textOr()));
            if (sums == subCosts.end()) continue;
            for (std::size_t k = 0; k < costFields.size(); ++k)
                setRevisionValue(row, costFields[k], Value(sums->second[k]));
        }
    }

    std::vector<RevisionRow> quantityRows() const {
        std::vector<RevisionRow> quantities;
        if (!takeQuantities) return quantities;
        for (const RevisionRow& row : rows) {
            if (!takesQuantity(revisionValue(row, "UPOS").textOr(), revisionValue(row, "POSART1").textOr(),
                               revisionValue(row, "POSART2").textOr(), revisionValue(row, "LB_UB").textOr()))
                continue;
            quantities.push_back(generalQuantityRow(common::trimSpaces(revisionValue(row, "OZ").textOr()),
                                                    common::trimSpaces(revisionValue(row, "LB_UB").textOr()),
                                                    common::trimSpaces(revisionValue(row, "UPOS").textOr()),
                                                    revisionValue(row, "MENGE").numberOr(0)));
        }
        return quantities;
    }

    // The settings, the mask, the options chosen and the rows to write.
    IMPORTOUTCOME build() {
        if (const IMPORTOUTCOME r = settingsAndMask(); r != IMPORTOUTCOME::Done) return r;
        KDXOPTIONSDIALOG options(app::ownWidgetOf(owner));
        if (options.execModal() != 0) return IMPORTOUTCOME::Cancelled;
        o = {options._XLPOS, options._XLPREISE, options._XLKOSTEN, options._XLZEITEN};
        if (const IMPORTOUTCOME r = fileRowsFit(); r != IMPORTOUTCOME::Done) return r;
        if (const IMPORTOUTCOME r = readRevision(); r != IMPORTOUTCOME::Done) return r;
        mergePositions();
        finishRows();
        return IMPORTOUTCOME::Done;
    }

    IMPORTOUTCOME ask() {
        if (!o.positions || !heldRows) return IMPORTOUTCOME::Done;
        return app::MBOX(owner,
                         app::_T("Vorhandene LV-Datenbank wird überschrieben.", "MBOX") + "\r\n" +
                             app::_T("Fortfahren ?", "MBOX"),
                         app::_T("Anfrage", "MBOX"),
                         gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL,
                         true) == gui::IDYES
                   ? IMPORTOUTCOME::Done
                   : IMPORTOUTCOME::Cancelled;
    }

    // The revision and the settings (its mask and share names, which follow
    // the file only with its positions) change as one unit.
    IMPORTOUTCOME apply() {
        if (!rev.write(owner, rows, titleList, quantityRows())) return IMPORTOUTCOME::NotSaved;
        if (!o.positions) return IMPORTOUTCOME::Done;
        pa._XCOZMASKE = settings._XCOZMASKE;
        pa._XCBEZEPAN1 = settings._XCEP1DESCR;
        pa._XCBEZEPAN2 = settings._XCEP2DESCR;
        pa._XCBEZEPAN3 = settings._XCEP3DESCR;
        pa._XCBEZEPAN4 = settings._XCEP4DESCR;
        pa._XLEPAN1 = settings._XSIEP1ID != 0;
        pa._XLEPAN2 = settings._XSIEP2ID != 0;
        pa._XLEPAN3 = settings._XSIEP3ID != 0;
        pa._XLEPAN4 = settings._XSIEP4ID != 0;
        return rev.saveSettings(owner, pa) ? IMPORTOUTCOME::Done : IMPORTOUTCOME::NotSaved;
    }
};

}  // namespace

std::int16_t IMPORTKDX(app::WindowHandle owner, const std::string& file, bool takeQuantities) {
    KdxImport imp(owner, file, takeQuantities);
    imp.rev.holdUnit();
    IMPORTSTEPS steps;
    steps.check = [&imp] { return imp.kdx.CHECK(); };
    steps.build = [&imp] { return imp.build(); };
    steps.ask = [&imp] { return imp.ask(); };
    steps.apply = [&imp] { return imp.apply(); };
    const IMPORTUNITFILES unit{app::currentProjectDirectory(), imp.rev.unitFiles(), imp.rev.unitPrefixes(),
                               imp.rev.unitShared()};
    const IMPORTOUTCOME outcome = RUNIMPORT(owner, file, unit, imp.rev.change, steps);
    if (outcome == IMPORTOUTCOME::Done && !imp.unmatched.empty()) {
        OZNOGOODDIALOG dlg(app::ownWidgetOf(owner), imp.unmatched);
        dlg.execModal();
    }
    return importResult01(outcome);
}

void installKdxFilter() {
    installFilterRoutine(100, [](FILTERCALL& call) { return IMPORTKDX(call.dialog, call.file, call.quantities); });
}

}  // namespace tamo::tender::filters
