#include "tender/filters/orxstammimport.h"

#include <optional>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/textpage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/orxgtestamm.h"
#include "tender/filters/orxlog.h"

namespace tamo::tender::filters {

namespace {

std::string stammProfileFile(const std::string& name) {
    const auto* setup = app::appObject();
    return fs::join(setup ? setup->CPROF() : std::string("."), name).string();
}

std::string stammPad(std::string text, int width) {
    const std::size_t chars = cp::utf8Length(text);
    if (chars < static_cast<std::size_t>(width)) text.append(static_cast<std::size_t>(width) - chars, ' ');
    return text;
}

int stammWidth(app::OXDBSERVER& t, const char* field) {
    const int pos = t.fieldPos(field);
    return pos == 0 ? 0 : t.field(pos).length;
}

bool stammFits(app::OXDBSERVER& t, const char* field, const std::string& value) {
    return cp::utf8Length(value) <= static_cast<std::size_t>(stammWidth(t, field));
}

std::vector<std::string> stammSplit(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;) {
        const std::size_t semi = line.find(';', at);
        fields.push_back(line.substr(at, semi == std::string::npos ? std::string::npos : semi - at));
        if (semi == std::string::npos) break;
        at = semi + 1;
    }
    return fields;
}

// Finds the row of the key or appends one; false when neither worked.
bool stammSeekOrAppend(app::OXDBSERVER& t, const std::string& key) {
    if (t.seek(key) && t.found()) return true;
    return t.PUTDATA({}, true);
}

// The structure file as UTF-8 text: a Windows text file; one already in
// UTF-8 is taken as it is. None when it cannot be read.
std::optional<std::string> stammText(const std::string& file) {
    std::optional<std::string> bytes = fs::readFile(file);
    if (!bytes) return std::nullopt;
    return cp::isValidUtf8(*bytes) ? *bytes : cp::toUtf8(*bytes, cp::CodePage::CP1252);
}

// The material groups of the structure file's group I: a main group
// ("allg") per 100 entries, numbered on over the file's groups, and a
// subgroup per entry under it. `ok` turns false at a row not written.
class StammGroupWriter {
public:
    explicit StammGroupWriter(app::OXDBSERVER& db)
        : db_(db),
          blockWidth_(stammWidth(db, "BLOCK_SERI")),
          seriesWidth_(stammWidth(db, "ZU_SERIE")),
          codeWidth_(stammWidth(db, "VON_CODE")) {}

    // One line of the file (group, -, code, name, text): a new group starts
    // a block; an entry of group I beyond 100 a further part of it.
    void line(std::vector<std::string> f) {
        f.resize(std::max<std::size_t>(f.size(), 5));
        if (!f[0].empty() && f[0] != group_) {
            group_ = f[0];
            ++block_;
            part_ = 1;
            entry_ = 0;
            if (group_ == "I") header();
        }
        if (group_ != "I") return;
        if (entry_ == 100) {
            ++part_;
            ++block_;
            entry_ = 0;
            header();
        }
        ++entry_;
        const std::string number = common::LEAD0(block_, 2);
        const std::string vonCode = number + common::LEAD0(entry_, 2) + group_ + "_" + f[2];
        if (!stammFits(db_, "VON_CODE", vonCode)) {
            ++refused_;
            return;
        }
        if (!stammSeekOrAppend(db_, stammPad(number, blockWidth_) +
                                        std::string(static_cast<std::size_t>(seriesWidth_), ' ') +
                                        stammPad(vonCode, codeWidth_))) {
            ok_ = false;
            return;
        }
        ok_ = db_.PUTDATA({{"BLOCK_SERI", Value(number)},
                           {"BEZEICHNG", Value(f[4].empty() ? f[2] + "-" + f[3] : f[4])},
                           {"VON_CODE", Value(vonCode)}},
                          false) &&
              ok_;
    }
    bool ok() const { return ok_; }
    // The entries whose code is too long for the group table.
    int refused() const { return refused_; }

private:
    // The main group of the current block and part.
    void header() {
        const std::string number = common::LEAD0(block_, 2);
        if (!stammSeekOrAppend(db_, stammPad("allg", blockWidth_) + stammPad(number, seriesWidth_) +
                                        std::string(static_cast<std::size_t>(codeWidth_), ' '))) {
            ok_ = false;
            return;
        }
        ok_ = db_.PUTDATA({{"BLOCK_SERI", Value(std::string("allg"))},
                           {"BEZEICHNG", Value("ORX-Stammdaten Gruppe " + group_ + ", Teil " + std::to_string(part_))},
                           {"ZU_SERIE", Value(number)}},
                          false) &&
              ok_;
    }

    app::OXDBSERVER& db_;
    const int blockWidth_, seriesWidth_, codeWidth_;
    int block_ = 0, part_ = 0, entry_ = 0, refused_ = 0;
    std::string group_;
    bool ok_ = true;
};

}  // namespace

std::int16_t IMPORTORXGTESTAMMSTRUCT(app::WindowHandle owner, const std::string& file, const OrxProgress& progress) {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(stammProfileFile("OXMATGR.DBF"), "", false, db) || !db) return 1;
    if (!db->createIndex(stammProfileFile("OXMATGR.NTX"), "BLOCK_SERI + ZU_SERIE + VON_CODE")) {
        app::CLOSEDB(db.get());
        return 1;
    }
    if (progress) progress("Lese Stammdatenstruktur ...");
    const std::optional<std::string> text = stammText(file);
    if (!text) {
        app::CLOSEDB(db.get());
        (void)app::MBOX(owner, "Kann Austauschdatei " + file + " nicht öffnen.", "Fehler",
                        gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return 1;
    }
    StammGroupWriter groups(*db);
    const std::vector<std::string> lines = cp::splitLines(*text);
    for (std::size_t n = 1; n < lines.size(); ++n)
        if (!common::trimSpaces(lines[n]).empty() && lines[n].front() != '#') groups.line(stammSplit(lines[n]));
    const bool ok = db->commit() && groups.ok();
    app::CLOSEDB(db.get());
    if (!ok) {
        (void)app::MBOX(owner, "Die Materialgruppen konnten nicht vollständig gespeichert werden.", "Fehler",
                        gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return 1;
    }
    if (groups.refused() > 0) {
        (void)app::MBOX(owner,
                        app::_T("Einträge mit zu langem Code nicht übernommen:", "MBOX") + " " +
                            std::to_string(groups.refused()),
                        "Fehler", gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
    }
    return 0;
}

std::int16_t IMPORTORXGTESTAMMDATA(app::WindowHandle owner, const std::string& file, const OrxProgress& progress) {
    const ORXGTESTAMM groups;
    if (groups._XSIRC != 0) return 1;
    app::OXDBSERVERPTR catalogue;
    if (!app::OOPEN_DBF(stammProfileFile("OXMAT.DBF"), "", false, catalogue) || !catalogue) return 1;
    if (!catalogue->createIndex(stammProfileFile("OXMAT.NTX"), "MATCODE")) {
        app::CLOSEDB(catalogue.get());
        return 1;
    }
    app::OXDBSERVERPTR articles;
    if (!app::OOPEN_DBF(file, "", true, articles) || !articles) {
        app::CLOSEDB(catalogue.get());
        return 1;
    }
    // A table without a code-page mark is read in the set its umlauts show.
    const dbf::PageChoice page = dbf::chooseTextPage(articles->path());
    (void)articles->takeUnmarkedAs(page.page);
    ORXLOGFILE log(file);
    log.LOGCODEPAGE(page);
    const std::uint32_t count = articles->lastRec();
    bool ok = true;
    for (std::uint32_t rec = 1; rec <= count; ++rec) {
        if (!articles->goTo(rec) || articles->deleted()) continue;
        if (progress) progress("Übernehme Position " + std::to_string(rec) + "/" + std::to_string(count));
        log.ILINE(static_cast<long>(rec));
        const std::string code = common::rtrimSpaces(articles->getString("MATCODE"));
        const std::string k1 = common::rtrimSpaces(articles->getString("KURZTEXT_1"));
        const std::string k2 = common::rtrimSpaces(articles->getString("KURZTEXT_2"));
        const std::string k3 = common::rtrimSpaces(articles->getString("KURZTEXT_3"));
        const std::string internal = groups.CODEEXTERN2INTERN(code);
        if (internal.empty()) {
            log.LOGERROR("Gruppe undefiniert: " + code + " " + k1);
            continue;
        }
        if (!stammFits(*catalogue, "MATCODE", internal)) {
            log.LOGERROR("Materialcode zu lang: " + internal);
            continue;
        }
        if (!stammSeekOrAppend(*catalogue, stammPad(internal, stammWidth(*catalogue, "MATCODE")))) {
            ok = false;
            continue;
        }
        std::string longText = k1;
        if (!k2.empty()) longText += "\r\n" + k2;
        if (!k3.empty()) longText += "\r\n" + k3;
        ok = catalogue->PUTDATA({{"MATCODE", Value(internal)},
                                 {"LANGTEXT", Value(longText)},
                                 {"KURZTEXT1", Value(k1)},
                                 {"KURZTEXT2", Value(k3.empty() ? k2 : k2 + " " + k3)}},
                                false) &&
             ok;
    }
    ok = catalogue->commit() && ok;
    app::CLOSEDB(catalogue.get());
    app::CLOSEDB(articles.get());
    (void)log.DESTROY();
    if (!ok) {
        (void)app::MBOX(owner, "Der Materialkatalog konnte nicht vollständig gespeichert werden.", "Fehler",
                        gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return 1;
    }
    return 2;
}

void installOrxMasterDataFilters() {
    installFilterRoutine(
        7, [](FILTERCALL& call) { return IMPORTORXGTESTAMMSTRUCT(call.dialog, call.file, call.errorLine); });
    installFilterRoutine(
        8, [](FILTERCALL& call) { return IMPORTORXGTESTAMMDATA(call.dialog, call.file, call.errorLine); });
}

}  // namespace tamo::tender::filters
