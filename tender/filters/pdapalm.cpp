#include "tender/filters/pdapalm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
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
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importnothing.h"
#include "tender/filters/importpipeline.h"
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
    std::unique_ptr<OZMASKE> mask;
    std::optional<tender::RevisionTables> tables;
    LVTITEL* titles = nullptr;
    LV* lv = nullptr;
    MASSEN* massen = nullptr;
    std::unique_ptr<classification::OYOBS> terms;
    bool ok = false;

    explicit PdaRevision(app::WindowHandle owner) {
        const std::string dir = app::currentProjectDirectory();
        const int revision = common::currentRevisionNumber();
        pa = KXGETPA(app::ownWidgetOf(owner), (std::filesystem::path(dir) / GETKXSET()).string());
        if (!pa) return;
        mask = std::make_unique<OZMASKE>(pa->_XCOZMASKE);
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
    const OZMASKE* termMask() const {
        const auto system = terms ? terms->_XOOSYSTEM : nullptr;
        return system && system->_XOOZMASK ? system->_XOOZMASK.get() : nullptr;
    }
};

void pdaCannotCreate(app::WindowHandle owner, const std::string& file) {
    (void)app::MBOX(owner, app::_T("Fehler beim Anlegen der Datei:", "MBOX") + "\r\n" + file, app::_T("Fehler", "MBOX"),
                    gui::MB_OK | gui::MB_ICONERROR);
}

// The planned quantity always with "." as decimal point: under a ","
// separator the column would otherwise hold the field separator.
std::string pdaPlanned(double quantity) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%9.2f", quantity);
    return common::trimSpaces(buf);
}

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
    PdaRevision rev(owner);
    if (!rev.ok) return 1;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        pdaCannotCreate(owner, file);
        return 1;
    }
    app::OXDBSERVER& ma = *rev.massen->ODB();
    const OZMASKE* termMask = rev.termMask();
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
    out.flush();
    out.close();
    if (!out) {
        pdaCannotCreate(owner, file);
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

bool pdaIsHeader(const std::vector<std::string>& words) {
    return words.size() >= 5 && words[0] == "KURZTEXT" && words[1] == "IST";
}

// Books one line of a group; FALSE only when a record could not be written.
struct PdaImportLine {
    PdaRevision& rev;
    long taken = 0;  // quantity records set, deleted or made

    bool book(const std::string& term, std::string_view line) {
        std::vector<std::string> words = pdaWords(line);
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
        default: return true;
        }
        double quantity = 0;
        std::string error;
        if (!app::FMS(quantityText, quantity, error)) return true;
        const std::string oz = rev.mask->OZEXTERN2INTERN(words[column - 1]);
        if (oz.empty()) return true;

        app::OXDBSERVER& ma = *rev.massen->ODB();
        // The first record of the position under the group's term.
        if (ma.seek(pdaPad(term, kPdaKeyWidth) + pdaPad(oz, kPdaKeyWidth)) && ma.found()) {
            ++taken;
            if (quantity == 0) return ma.deleteRecord();
            return ma.putNumber("MENGE", quantity) && ma.putMemo("FMS", quantityText) && ma.putNumber("INPUTMODE", 3);
        }
        if (quantity == 0) return true;
        if (!rev.titles->THISTITELEXISTS(rev.mask->EXTRACTTITELFROMOZ(oz))) return true;
        if (!rev.lv->SEEKPOS(oz, "", "000")) {
            app::OXDBSERVER& lv = *rev.lv->ODB();
            if (!lv.appendBlank() || !lv.putString("OZ", oz) || !lv.putString("UPOS", "000") ||
                !lv.putString("PSTATUS", "O") || !lv.putMemo("KURZTEXT", positionText) ||
                !lv.putMemo("LANGTEXT", positionText) || !lv.putString("DSPSTRING", positionText))
                return false;
            (void)rev.lv->ADDPOS();
        }
        ++taken;
        return ma.appendBlank() && ma.putString("OZ", oz) && ma.putString("UPOS", "000") &&
               ma.putString("OBOZ1", term) && ma.putNumber("MENGE", quantity) && ma.putMemo("FMS", quantityText) &&
               ma.putNumber("INPUTMODE", 3);
    }
};

}  // namespace

std::optional<IMPORTFAULT> PDACHECKFILE(std::string_view bytes) {
    if (auto fault = importCheckLines(bytes)) return fault;
    bool anyGroup = false;
    bool inGroup = false;
    long number = 0;
    for (const std::string_view raw : importLines(bytes)) {
        ++number;
        // The import takes 80 characters of a line: a header or group line
        // longer than that would lose its end (the OZ) unseen.
        if (cp::utf8Length(raw) > kPdaLineWidth && (inGroup || pdaIsHeader(pdaWords(raw))))
            return IMPORTFAULT{number, "Die Zeile ist länger als 80 Zeichen.", {}};
        const std::string line = cp::utf8Left(raw, kPdaLineWidth);
        if (line.empty()) continue;
        if (std::count(line.begin(), line.end(), '"') % 2 != 0)
            return IMPORTFAULT{number, "Ein Anführungszeichen wird in der Zeile nicht geschlossen.", {}};
        const std::vector<std::string> words = pdaWords(line);
        if (pdaIsHeader(words)) {
            anyGroup = true;
            inGroup = true;
            continue;
        }
        if (!inGroup) continue;
        if (common::trimSpaces(line) == "---") {
            inGroup = false;
            continue;
        }
        // A number the import would store must fit the quantity: "nan",
        // "1e308" or a formula beyond it are refused, not skipped.
        for (std::string word : words) {
            std::erase(word, '"');
            const std::string text = common::trimSpaces(word);
            if (text.empty()) continue;
            char* end = nullptr;
            double value = std::strtod(text.c_str(), &end);
            bool isNumber = end == text.c_str() + text.size();
            if (!isNumber) {
                std::string error;
                isNumber = app::FMS(text, value, error);
            }
            if (isNumber && !importNumberInRange(value, 1e9))
                return IMPORTFAULT{number, "Zahl außerhalb des zulässigen Bereichs:", text};
        }
        // A line with a double quote ends its group, as the import reads it.
        if (line.find('"') != std::string::npos) inGroup = false;
    }
    if (!anyGroup) return IMPORTFAULT{0, "Die Datei enthält keine Gruppe (keine Zeile KURZTEXT,IST,SOLL,OZ,...).", {}};
    return std::nullopt;
}

namespace {

// The handheld import's steps: the file is read and checked whole before
// the unit begins; the revision's tables are opened inside it (opening may
// bring them up to date) and every group's lines booked; a file that books
// nothing says so and leaves the project as it was.
struct PdaImport {
    app::WindowHandle owner;
    std::string file;
    std::optional<std::string> bytes;
    std::optional<PdaRevision> rev;

    std::optional<IMPORTFAULT> check() {
        try {
            bytes = fs::readFile(fs::resolvePath(std::string_view(file)));
        } catch (const std::exception&) {
            bytes.reset();
        }
        if (!bytes) {
            exchangeFileCannotOpen(owner, file);
            return IMPORTFAULT{};
        }
        return PDACHECKFILE(*bytes);
    }

    IMPORTOUTCOME build() {
        rev.emplace(owner);
        return rev->ok ? IMPORTOUTCOME::Done : IMPORTOUTCOME::Refused;
    }

    IMPORTOUTCOME apply() {
        std::istringstream in(*bytes);
        const OZMASKE* termMask = rev->termMask();
        PdaImportLine booking{*rev};
        std::string term;  // the current group's ordering term; empty outside a group
        std::string raw;
        while (std::getline(in, raw)) {
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            const std::string line = cp::utf8Left(raw, kPdaLineWidth);
            if (line.empty()) continue;
            const std::vector<std::string> words = pdaWords(line);
            // A header starts a group, also while another is open; a header
            // whose term the ordering system cannot read opens none.
            if (pdaIsHeader(words)) {
                term = termMask ? termMask->TITELOZEXTERN2INTERN(words[4]) : std::string();
                continue;
            }
            if (term.empty()) continue;
            if (common::trimSpaces(line) == "---") {
                term.clear();
                continue;
            }
            if (line.find(",,") == std::string::npos && !booking.book(term, line)) {
                (void)app::MBOX(owner, app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX") + " " + file,
                                app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR);
                return IMPORTOUTCOME::NotSaved;
            }
            if (line.find('"') != std::string::npos) term.clear();
        }
        // Read to its end without a quantity to take: said, not answered as done.
        if (booking.taken == 0) {
            IMPORTTOOKNOTHING(owner, file);
            return IMPORTOUTCOME::Refused;
        }
        // The tables close before the unit is committed.
        rev.reset();
        return IMPORTOUTCOME::Done;
    }
};

}  // namespace

std::int16_t IMPORTPDAPALM(app::WindowHandle owner, const std::string& file) {
    PdaImport imp{owner, file, {}, {}};
    const std::string dir = app::currentProjectDirectory();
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
    return importResult01(RUNIMPORT(owner, file, unit, change, steps));
}

void installPdaPalmFilters() {
    installFilterRoutine(20, [](FILTERCALL& call) { return EXPORTPDAPALM(call.dialog, call.file); });
    installFilterRoutine(21, [](FILTERCALL& call) { return IMPORTPDAPALM(call.dialog, call.file); });
}

}  // namespace tamo::tender::filters
