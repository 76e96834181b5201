/*
 * Writes the titles and main positions of the current revision as an offer file, by replacing
 * fixed lines in template files. EXPORTVTZEPT first copies what it needs from the tables into
 * memory, then builds the whole text in one string and writes it in a single step. The text lists
 * all titles first and then repeats each title as a block with its positions; the running number
 * ties the two together. Throughout, a true result of the export means that it stopped, whereas
 * the template reader returns true on success.
 */
#include "tender/filters/zeptexport.h"

#include <cstdio>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/date.h"
#include "common/tenderlink.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/kxfilters.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/revisiontables.h"

namespace tamo::tender::filters {

namespace {

// The same length that ZEPTREADLINE keeps of a line.
constexpr int kZeptTemplateWidth = 150;
constexpr std::size_t kZeptLongTextWidth = 55;

std::string zeptTemplatePath(const std::string& name) {
    const auto* setup = app::appObject();
    return fs::join(setup ? setup->CPROF() : std::string("."), name).string();
}

std::string zeptQuoted(const std::string& text) { return "\"" + text + "\""; }

// Pads (never cuts) to the width in characters.
std::string zeptPad(const std::string& text, std::size_t width) {
    // Counted in characters, because the text is UTF-8 here and becomes one byte per character in
    // CP1252; padding by bytes would leave lines with umlauts too short.
    const std::size_t length = cp::utf8Length(text);
    return length >= width ? text : text + std::string(width - length, ' ');
}

// Characters from..from+count-1, counted from 0.
std::string zeptChars(const std::string& text, std::size_t from, std::size_t count) {
    // The head is cut only to learn its length in bytes: for "Türen" from 2 it is "Tü", 3 bytes,
    // and the rest starts at "ren".
    const std::string head = cp::utf8Left(text, from);
    return cp::utf8Left(std::string_view(text).substr(head.size()), count);
}

// Line numbers count from 1, and one outside the template is ignored without a message. The
// callers prevent that by asking ZEPTGETTEMPLATE for at least as many lines as the highest number
// they replace.
void zeptReplace(common::StringArray& lines, std::size_t lineNo, const std::string& text) {
    if (lineNo >= 1 && lineNo <= lines.size()) lines[lineNo - 1] = text;
}

struct ZeptPosition {
    std::string oz, dsp, langtext;
    double offered = 0, menge = 0;
};

struct ZeptTitle {
    std::string nn, text;  // running number, title OZ padded to 7 with its first line
    std::vector<ZeptPosition> positions;
};

}  // namespace

bool ZEPTGETTEMPLATE(app::WindowHandle owner, const std::string& file, common::StringArray& lines,
                     std::size_t minLines) {
    std::optional<std::string> bytes;
    try {
        bytes = fs::readFile(fs::resolvePath(std::string_view(file)));
    } catch (const std::exception&) {
        // An unreadable file is handled like an empty one and ends in the same box.
        bytes.reset();
    }
    common::StringArray read;
    if (bytes) read = common::MEMO2ARRAY(cp::toUtf8(*bytes, cp::CodePage::CP1252), kZeptTemplateWidth);
    if (read.empty() || read.size() < minLines) {
        (void)app::MBOX(owner, app::_T("Fehler beim Einlesen von: ", "MBOX") + file + ".", app::_T("Fehler", "MBOX"),
                        gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    // Assigned only on success; after a failure the caller's lines are unchanged.
    lines = std::move(read);
    return true;
}

void ZEPTWRITETEMPLATE(std::string& out, const common::StringArray& lines) {
    for (const std::string& line : lines) out += common::rtrimSpaces(line) + "\r\n";
}

// Right-aligned in 10 places with a point as decimal sign: 12.5 gives four blanks and "12.500". A
// longer number is not cut, and the export trims the blanks.
std::string ZEPTFORMATMENGE(double quantity) { return fmt::format("{:10.3f}", quantity); }

std::string ZEPTSTRINGINTERN2EXTERN(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A double quote inside a text would end the quoted field early, and ZEPTPOS::READ closes
        // the long text at the second one it meets.
        if (c == '"')
            out += "''";
        else
            out += c;
    }
    return out;
}

// Padding comes before the quotes, so these stand outside the 55 characters: "Pipe" becomes a
// quote, Pipe, 51 blanks and a quote, 57 characters in all. An empty text still yields a pair of
// quotes.
common::StringArray zeptLongTextLines(std::string_view text) {
    common::StringArray lines = common::MEMO2ARRAY(text, static_cast<int>(kZeptLongTextWidth));
    if (lines.empty()) return {"\"\""};
    for (std::string& line : lines) line = zeptPad(line, kZeptLongTextWidth);
    lines.front().insert(0, "\"");
    lines.back() += "\"";
    return lines;
}

bool EXPORTVTZEPT(app::WindowHandle owner, const std::string& file) {
    const auto pa = KXGETPA(app::ownWidgetOf(owner), app::projectFile(GETKXSET()));
    if (!pa) return true;
    classification::OZMASKE mask(pa->_XCOZMASKE);
    if (mask._XSIRC != 0) return true;
    tender::RevisionTables tables(app::currentProjectDirectory(), common::currentRevisionNumber(), mask, *pa);
    fs::clearWriteFailure();
    if (!tables.open({RevisionTable::Titles, RevisionTable::Positions})) {
        TABLESNOTOPENED(owner);
        return true;
    }
    const LVTITEL& titleList = *tables.titles();
    LV& lv = *tables.positions();
    // Note texts are no part of an offer.
    lv._XAFILTER = {"H"};

    // The titles with positions directly below them, numbered without gaps.
    std::vector<ZeptTitle> titles;
    app::OXDBSERVER& db = *lv.ODB();
    for (const TITEL& t : titleList.ATITEL()) {
        const std::string oz = common::trimSpaces(t.OZ);
        // A skipped title uses up no number: with positions only in the second and third title,
        // these become "01" and "02".
        if (!lv.TITELHASPOSEXACT(oz)) continue;
        char nn[16];
        std::snprintf(nn, sizeof nn, "%02zu", titles.size() + 1);
        ZeptTitle title{nn, zeptPad(mask.TITELOZINTERN2EXTERN(oz), 7) + common::rtrimSpaces(t.Z1), {}};
        for (const POSKEY& key : lv.TITEL2ARRAY(oz)) {
            // key: OZ, code, sub-position; only main positions go out.
            if (key.size() < 3 || key[2] != "000" || !lv.SEEKPOS(key[0], key[1], key[2])) continue;
            // SEEKPOS has placed the table on this position's record, and db is that same table,
            // so the fields below belong to the key just found.
            ZeptPosition p;
            p.oz = mask.OZINTERN2EXTERN(db.getString("OZ"));
            p.dsp = ZEPTSTRINGINTERN2EXTERN(db.FIELDGET("DSPSTRING").textOr());
            p.langtext = ZEPTSTRINGINTERN2EXTERN(db.FIELDGET("LANGTEXT").textOr());
            p.menge = db.getNumber("MENGE");
            p.offered = POSHASGB(db) ? p.menge : 0;
            title.positions.push_back(std::move(p));
        }
        titles.push_back(std::move(title));
    }

    // The templates are read each time they are used; the first that cannot
    // be read stops the export with what was written until then.
    std::string out;
    // Appends to out as it goes and returns false at the first template that fails, so out then
    // holds everything up to that point.
    const auto body = [&]() -> bool {
        common::StringArray lines;
        if (!ZEPTGETTEMPLATE(owner, zeptTemplatePath("ZEPTHEAD.EXP"), lines, 37)) return false;
        const std::string today = zeptQuoted(dtoc(Date::today()));
        zeptReplace(lines, 36, today);
        zeptReplace(lines, 37, today);
        ZEPTWRITETEMPLATE(out, lines);
        for (const ZeptTitle& t : titles) {
            if (!ZEPTGETTEMPLATE(owner, zeptTemplatePath("ZEPTTITL.EXP"), lines, 3)) return false;
            // The name must match the one in the title's block below: title "01" is listed as
            // "0001K01" and its block opens with "[Titeldatei:0001K01.ANG".
            zeptReplace(lines, 3, zeptQuoted("0001K" + t.nn) + "," + zeptQuoted(t.text));
            ZEPTWRITETEMPLATE(out, lines);
        }
        out += zeptQuoted("[EOFAngebot]") + "\r\n";
        for (const ZeptTitle& t : titles) {
            if (!ZEPTGETTEMPLATE(owner, zeptTemplatePath("ZEPTTIDA.EXP"), lines, 10)) return false;
            zeptReplace(lines, 1, "[Titeldatei:0001K" + t.nn + ".ANG");
            zeptReplace(lines, 10,
                        zeptQuoted("0001") + "," + zeptQuoted("10") + "," + zeptQuoted(t.nn) + "," +
                            zeptQuoted(t.text));
            ZEPTWRITETEMPLATE(out, lines);
            for (const ZeptPosition& p : t.positions) {
                if (!ZEPTGETTEMPLATE(owner, zeptTemplatePath("ZEPTBLA.EXP"), lines, 10)) return false;
                zeptReplace(lines, 1, zeptQuoted(zeptPad(p.oz, 20)));
                zeptReplace(lines, 6, common::trimSpaces(ZEPTFORMATMENGE(p.offered)));
                // The short text fills two lines of 20 characters: 25 characters are split into 20
                // and 5, and what goes beyond 40 is left out. A converted double quote takes two
                // places.
                zeptReplace(lines, 9, zeptQuoted(zeptChars(p.dsp, 0, 20)));
                zeptReplace(lines, 10, zeptQuoted(zeptChars(p.dsp, 20, 20)));
                ZEPTWRITETEMPLATE(out, lines);
                ZEPTWRITETEMPLATE(out, zeptLongTextLines(p.langtext));
                if (!ZEPTGETTEMPLATE(owner, zeptTemplatePath("ZEPTBLE.EXP"), lines, 6)) return false;
                zeptReplace(lines, 6, common::trimSpaces(ZEPTFORMATMENGE(p.menge)));
                ZEPTWRITETEMPLATE(out, lines);
            }
            out += "[TitelEnde]\r\n";
        }
        out += "[INI]\r\n";
        return true;
    };
    // The result is kept rather than acted on at once, because the text is written to the file
    // even when a template stopped it; the return value at the end then still reports the stop.
    const bool complete = body();
    // An export file that cannot be written is reported, and the export
    // counts as stopped; it is written aside and put in place whole, so the
    // file before stays where the disk is full.
    fs::clearWriteFailure();
    if (!fs::writeFileAtomic(fs::resolvePath(std::string_view(file)), cp::fromUtf8(out, cp::CodePage::CP1252))) {
        EXPORTNOTCREATED(owner, file);
        return true;
    }
    return !complete;
}

void installZeptFilters() {
    // Turns the stop flag into the routine's status: 1 when the export stopped, 0 when it was
    // written in full.
    installFilterRoutine(12,
                         [](FILTERCALL& call) -> std::int16_t { return EXPORTVTZEPT(call.dialog, call.file) ? 1 : 0; });
}

}  // namespace tamo::tender::filters
