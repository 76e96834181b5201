/*
 * Imports a B 2063 text file into two tables, one of materials and one of their groups, and offers
 * a dialog for choosing, previewing and importing the file. The import first checks the whole
 * file, then opens both tables and turns the file into lines through a temporary table.
 * LBEIMPORTLINES writes the lines record by record, and LBECOMPLETE then fills gaps that can only
 * be closed once all lines are in. The helpers share the current record of each table: a locate,
 * seek or append positions it, and the writes that follow go to that record.
 */
#include "tender/legacy/lbein.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/filters/kxlbe.h"
#include "tender/formats/lberec.h"
#include "tender/import/importcheck.h"
#include "tender/legacy/importpreview.h"
#include "tender/legacy/oxmatgredit.h"

namespace tamo::tender::legacy {

namespace {

// Name of the work table in the project folder; preview and import use the same one and delete it
// once the lines are in memory.
constexpr const char* kLbeTable = "LBEPRV.TMP";
constexpr const char* kCannotOpen = "Kann LB-E Textdatei nicht öffnen.";
// Counted in characters, not bytes: the place where a keyword is split between KURZTEXT1 and
// KURZTEXT2.
constexpr std::size_t kShortTextChars = 35;

// An empty path, a directory or a missing file gives false; the error code keeps the test from
// throwing.
bool lbeReadable(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

void lbeRemoveTable() {
    std::error_code ec;
    // The result is ignored on purpose: a table that is already gone is no error.
    std::filesystem::remove(app::projectFile(kLbeTable), ec);
}

// Empty or nothing but blanks, tabs and line ends.
bool lbeBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The first `count` characters (not bytes) of a text.
std::string lbeLeftChars(const std::string& s, std::size_t count) { return cp::utf8Left(s, count); }

// The text from character `from` (1-based) on.
std::string lbeCharsFrom(const std::string& s, std::size_t from) {
    // The byte length of the first from - 1 characters is the offset to cut at. For "Stütze" and
    // from = 4 the head "Stü" has 4 bytes in UTF-8, so the rest is "tze". `from` must be at least
    // 1, or the unsigned subtraction wraps round.
    const std::string head = cp::utf8Left(s, from - 1);
    return s.substr(head.size());
}

// Makes a group-level code readable for a short text: "01__" becomes "01".
std::string lbeWithoutUnderscores(const std::string& code) {
    std::string out;
    for (char c : code)
        if (c != '_') out += c;
    return common::trimSpaces(out);
}

// The first record of the group table (in its current order) the test picks.
bool lbeLocateGroup(app::OXDBSERVER& groups, const std::function<bool()>& pick) {
    // A plain scan from the top that needs no particular key. On success the table stays on the
    // record found, which the callers then read or overwrite; on failure it has run to its end.
    for (groups.goTop(); !groups.eof(); groups.skip(1))
        if (!groups.deleted() && pick()) return true;
    return false;
}

// A series entry is told from a subgroup by "allg" in BLOCK_SERI; its own code stands in ZU_SERIE.
bool lbeLocateSeries(app::OXDBSERVER& groups, const std::string& code) {
    return lbeLocateGroup(groups, [&] {
        return common::trimSpaces(groups.getString("BLOCK_SERI")) == "allg" &&
               common::trimSpaces(groups.getString("ZU_SERIE")) == code;
    });
}

// Subgroups are found by VON_CODE alone, which lbeWriteSubgroup fills with the full code.
bool lbeLocateSubgroup(app::OXDBSERVER& groups, const std::string& code) {
    return lbeLocateGroup(groups, [&] { return common::trimSpaces(groups.getString("VON_CODE")) == code; });
}

// Seeks a material code exactly: padded to the width of MATCODE.
bool lbeSeekMaterial(app::OXDBSERVER& materials, const std::string& code) {
    // A code shorter than the field is filled up with blanks: 7 characters in a field of 10 get 3.
    // Without a MATCODE field the code is sought as it is.
    const int pos = materials.fieldPosOf("MATCODE");
    std::string key = code;
    const std::size_t width = pos > 0 ? static_cast<std::size_t>(materials.field(pos).length) : key.size();
    if (key.size() < width) key.append(width - key.size(), ' ');
    return materials.seek(key);
}

bool lbePut(app::OXDBSERVER& t, const std::string& field, const Value& v) { return t.FIELDPUT(field, v); }

// A code goes into its field whole or not at all.
bool lbeFits(const app::OXDBSERVER& t, const std::string& field, const std::string& code) {
    // Codes are the keys by which records are found again, so a cut one would no longer match its
    // own line at the next import. A field the table does not have counts as not fitting.
    const int pos = t.fieldPosOf(field);
    return pos > 0 && cp::utf8Length(code) <= static_cast<std::size_t>(t.field(pos).length);
}

}  // namespace

// ---- the import

namespace {

// The heading of a series (LG): its group record, found or appended.
bool lbeWriteSeries(app::OXDBSERVER& groups, const LBEREC& rec) {
    const std::string& code = rec._XCCODE;
    if (!lbeFits(groups, "ZU_SERIE", code)) return false;
    // An existing entry is overwritten, so importing the file again updates the heading and adds
    // no second one. Either way the table now stands on the record the puts below write to.
    if (!lbeLocateSeries(groups, code) && !groups.appendBlank()) return false;
    return lbePut(groups, "BLOCK_SERI", Value("allg")) && lbePut(groups, "BEZEICHNG", Value(rec._XCTEXT)) &&
           lbePut(groups, "ZU_SERIE", Value(code)) && groups.commit();
}

// The heading of a subgroup (ULG1): its group record, found or appended.
bool lbeWriteSubgroup(app::OXDBSERVER& groups, const LBEREC& rec) {
    const std::string& code = rec._XCCODE;
    if (!lbeFits(groups, "VON_CODE", code)) return false;
    if (!lbeLocateSubgroup(groups, code) && !groups.appendBlank()) return false;
    // The first two characters name the series the subgroup belongs to: code "0102" gets
    // BLOCK_SERI "01" and VON_CODE "0102".
    return lbePut(groups, "BLOCK_SERI", Value(code.substr(0, 2))) && lbePut(groups, "BEZEICHNG", Value(rec._XCTEXT)) &&
           lbePut(groups, "VON_CODE", Value(code)) && groups.commit();
}

// The kinds that write a material: keyword, position text, basic text and
// the preliminary remarks of a series or subgroup.
bool lbeMaterialKind(const std::string& kind) {
    return kind == LBEREC::KSATZARTPOSITIONSSTICHWORT || kind == LBEREC::KSATZARTPOSITIONSTEXT ||
           kind == LBEREC::KSATZARTGRUNDTEXT || kind == LBEREC::KSATZARTVBLG || kind == LBEREC::KSATZARTVBULG1;
}

// The record's fields of the material the table stands on; a line of the
// same code as the one before adds to its long text.
bool lbePutMaterialText(app::OXDBSERVER& materials, const LBEREC& rec, bool sameCode) {
    const std::string& kind = rec._XCSATZART;
    const std::string& code = rec._XCCODE;
    bool written = lbePut(materials, "MATCODE", Value(code)) && lbePut(materials, "ORIG", Value(true));
    // A new code starts with an empty long text, so a repeated import replaces the stored text and
    // does not add to it. A keyword with code X, then two position texts "a" and "b" with X, leave
    // LANGTEXT empty, then "a\r\n", then "a\r\nb\r\n".
    std::string longText = sameCode ? materials.getMemo("LANGTEXT") : std::string();
    if (kind == LBEREC::KSATZARTPOSITIONSSTICHWORT) {
        // The keyword goes into the short texts only: characters 1 to 35 into KURZTEXT1, the rest
        // from character 36 into KURZTEXT2.
        written = written && lbePut(materials, "KURZTEXT1", Value(lbeLeftChars(rec._XCTEXT, kShortTextChars))) &&
                  lbePut(materials, "KURZTEXT2", Value(lbeCharsFrom(rec._XCTEXT, kShortTextChars + 1))) &&
                  lbePut(materials, "EINHEIT", Value(rec._XCEINHEIT));
    } else {
        // Each line keeps its own line end; LBECOMPLETE takes the last one off when the whole text
        // is known.
        longText += rec._XCTEXT + "\r\n";
    }
    written = written && lbePut(materials, "LANGTEXT", Value(longText));
    // Remarks carry no keyword, so their short text is built from the code: "01__" gives
    // "Vorbemerkungen LG 01".
    if (kind == LBEREC::KSATZARTVBLG)
        written = written && lbePut(materials, "KURZTEXT1", Value("Vorbemerkungen LG " + lbeWithoutUnderscores(code)));
    if (kind == LBEREC::KSATZARTVBULG1)
        written = written &&
                  lbePut(materials, "KURZTEXT1", Value("Vorbemerkungen ULG1 " + lbeWithoutUnderscores(code)));
    return written;
}

// A material line: a position text marks the material written last
// (`current`), then the code's record is found or appended and written.
bool lbeWriteMaterial(app::OXDBSERVER& materials, const LBEREC& rec, bool sameCode,
                      std::optional<std::uint32_t>& current) {
    bool ok = true;
    // This has to come before the seek below, which moves the table to another record. `current`
    // is still empty when no material has been written yet; then nothing is marked.
    if (rec._XCSATZART == LBEREC::KSATZARTPOSITIONSTEXT && current)
        ok = materials.goTo(*current) && lbePut(materials, "LP", Value(true)) && materials.commit();
    // The code is tested before the append, so one that does not fit leaves no blank record
    // behind.
    if (!lbeFits(materials, "MATCODE", rec._XCCODE) ||
        (!lbeSeekMaterial(materials, rec._XCCODE) && !materials.appendBlank()))
        return false;
    // `ok` stands last so that a mark that failed above does not keep this line from being
    // written; the failure is still returned.
    ok = lbePutMaterialText(materials, rec, sameCode) && materials.commit() && ok;
    // Remembered by record number, because the next seek or append changes the table's position.
    current = materials.recNo();
    return ok;
}

}  // namespace

bool LBEIMPORTLINES(const std::vector<std::string>& lines, app::OXDBSERVER& materials, app::OXDBSERVER& groups) {
    LBEREC rec;
    // The code of the line before, whatever its kind. A line with another code between two text
    // lines ends the run, and the next text line starts its long text afresh.
    std::string previous;
    // The material written last: the one a following position text marks.
    std::optional<std::uint32_t> current;
    // Each call below stands to the left of `&& ok`, so one failed record does not stop the lines
    // after it; the result only turns false.
    bool ok = true;
    for (const std::string& line : lines) {
        (void)rec.READFROMSTRING(line);
        // Kinds without a branch here, such as the main-group heading "E" or the position price
        // "S", write nothing but still count for `previous`.
        const std::string& kind = rec._XCSATZART;
        if (kind == LBEREC::KSATZARTUEBERSCHRIFTLG)
            ok = lbeWriteSeries(groups, rec) && ok;
        else if (kind == LBEREC::KSATZARTUEBERSCHRIFTULG1)
            ok = lbeWriteSubgroup(groups, rec) && ok;
        else if (lbeMaterialKind(kind))
            ok = lbeWriteMaterial(materials, rec, rec._XCCODE == previous, current) && ok;
        previous = rec._XCCODE;
    }
    return ok;
}

// Runs after all lines are written, since a remark needs the final text of its group heading and a
// short text may come from any line of the long one's beginning. Only fields that are not part of
// the MATCODE order are changed, so the walk through the table is not disturbed.
bool LBECOMPLETE(app::OXDBSERVER& materials, app::OXDBSERVER& groups) {
    bool ok = true;
    for (materials.goTop(); !materials.eof(); materials.skip(1)) {
        if (materials.deleted()) continue;
        const std::string code = materials.getString("MATCODE");
        std::string short1 = materials.getString("KURZTEXT1");
        std::string longText = materials.getMemo("LANGTEXT");
        // The values before the changes decide below what is written, so records that need nothing
        // are left untouched.
        const std::string before1 = short1, beforeLong = longText;
        // Applies to basic texts, for example, which are stored without a short text. From "Rohr
        // DN 50\r\nverzinkt\r\n" the part before the first CR, "Rohr DN 50", becomes KURZTEXT1,
        // cut at 35 characters.
        if (lbeBlank(short1) && !lbeBlank(longText)) {
            const std::size_t cr = longText.find('\r');
            short1 = lbeLeftChars(cr == std::string::npos ? longText : longText.substr(0, cr), kShortTextChars);
        }
        // The two halves are joined without a separator, because the keyword was split at a fixed
        // character and not at the end of a word.
        if (lbeBlank(longText) && !lbeBlank(short1)) longText = short1 + materials.getString("KURZTEXT2");
        // Exactly one line end goes, and it goes before the heading is put in front, so the
        // heading's own line end is never the one removed.
        if (longText.size() >= 2 && longText.compare(longText.size() - 2, 2, "\r\n") == 0)
            longText.erase(longText.size() - 2);
        // Three outcomes: no value for an ordinary material, which gets no heading; true with
        // `groups` standing on the group's record; false when that group has no entry. A code
        // "01__" followed by anything looks for series "01", a code "0102__" for subgroup "0102".
        std::optional<bool> found;
        if (code.size() >= 4 && code.compare(2, 2, "__") == 0)
            found = lbeLocateSeries(groups, code.substr(0, 2));
        else if (code.size() >= 6 && code.compare(4, 2, "__") == 0)
            found = lbeLocateSubgroup(groups, code.substr(0, 4));
        if (found) {
            // The heading line starts with a blank. A group without an entry gives a line of just
            // that blank.
            const std::string heading =
                " " + (*found ? common::rtrimSpaces(groups.getString("BEZEICHNG")) : std::string()) + "\r\n";
            // A remark that already begins with its heading keeps it once:
            // importing another file must not stack the line again.
            if (longText.compare(0, heading.size(), heading) != 0) longText = heading + longText;
        }
        if (short1 != before1 && !lbePut(materials, "KURZTEXT1", Value(short1))) ok = false;
        if (longText != beforeLong && !lbePut(materials, "LANGTEXT", Value(longText))) ok = false;
        // Only a changed record is committed; a failure is noted and the pass goes on with the
        // next material.
        if ((short1 != before1 || longText != beforeLong) && !materials.commit()) ok = false;
    }
    return ok;
}

// ---- the dialog

LBEINDIALOG::LBEINDIALOG(QWidget* owner) : LBEINWIN(owner) {
    setClassName("LBEINDIALOG");
    // The cast leaves the control as it is should it not be a fixed text.
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
    on("PUSHBUTTON4", gui::Event::Clicked, [this] { PUSHBUTTON4(); });
}

// Other modes pass without a test. On success an old error message is cleared; on failure the
// focus goes to the file name so that it can be typed at once.
bool LBEINDIALOG::CHECKINPUT(int mode) {
    if ((mode == 2 || mode == 3) && common::trimSpaces(get<gui::Edit>("THESINGLELINEEDIT1").text()).empty()) {
        ERRMSG("Keine LBE-Textdatei angegeben.");
        control("THESINGLELINEEDIT1")->setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void LBEINDIALOG::PUSHBUTTON1() {
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), "*.*");
    dlg.SETFILTER({"*.*"}, {"*.*"}, 1);
    if (!dlg.SHOW()) return;
    const std::string chosen = dlg.FILENAME().textOr();
    // A cancelled dialog or an empty name leaves the field and the error line as they were.
    if (chosen.empty()) return;
    get<gui::Edit>("THESINGLELINEEDIT1").setText(chosen);
    CLEARERRMSG();
}

void LBEINDIALOG::PUSHBUTTON2() {
    if (!CHECKINPUT(2)) return;
    const std::string path = common::trimSpaces(get<gui::Edit>("THESINGLELINEEDIT1").text());
    if (!lbeReadable(path)) {
        ERRMSG(kCannotOpen);
        return;
    }
    // The same conversion as in the import, so the preview shows the text the way the import will
    // read it. The whole file is converted even though at most 100 lines are shown.
    const auto lines = LBEREADTHROUGHTABLE(app::handleOf(window()), path, kLbeTable);
    if (!lines) return;
    ERRMSG("Lese ersten 100 Zeilen ...");
    std::string preview;
    for (std::size_t i = 0; i < lines->size() && i < static_cast<std::size_t>(kPreviewLines); ++i)
        preview += common::rtrimSpaces((*lines)[i]) + "\r\n";
    // The lines are already in memory, so the work table is no longer needed.
    lbeRemoveTable();
    get<gui::Edit>("THEMULTILINEEDIT1").setText(preview);
    control("THEFIXEDTEXT2")->setCaption(translateText("Vorschau [", "FIXEDTEXT") + path + "]:");
    CLEARERRMSG();
}

void LBEINDIALOG::PUSHBUTTON3() { (void)LBE96(); }

void LBEINDIALOG::PUSHBUTTON4() { (void)ENDDIALOG(0); }

namespace {

// The materials and their groups opened shared with their indexes; FALSE,
// neither open, when one cannot be.
bool lbeOpenCatalogue(const std::string& matFile, app::OXDBSERVERPTR& materials, app::OXDBSERVERPTR& groups) {
    // The materials come first; if the groups then cannot be opened, the materials are closed
    // again, so the caller has nothing to close after false.
    if (!app::OPENDBSHARED(matFile, {{MATERIALCATALOGUEFILE("OXMAT.NTX"), "MATCODE"}}, false, materials, true) ||
        !materials)
        return false;
    if (app::OPENDBSHARED(MATERIALCATALOGUEFILE("OXMATGR.DBF"),
                          {{MATERIALCATALOGUEFILE("OXMATGR.NTX"), "BLOCK_SERI + ZU_SERIE + VON_CODE"}}, false, groups,
                          true) &&
        groups)
        return true;
    app::CLOSEDB(materials.get());
    return false;
}

}  // namespace

// The order protects the catalogue: file name, readability and content are checked first, then the
// two mark fields are ensured, and only then are the tables opened and written.
bool LBEINDIALOG::LBE96() {
    if (!CHECKINPUT(2)) return false;
    const app::WindowHandle owner = app::handleOf(window());
    // A file that cannot be read leaves the catalogue as it is, its layout too.
    const std::string file = common::trimSpaces(get<gui::Edit>("THESINGLELINEEDIT1").text());
    const std::optional<std::string> bytes = lbeReadable(file) ? fs::readFile(file) : std::nullopt;
    if (!bytes) {
        ERRMSG(kCannotOpen);
        return false;
    }
    // The whole file is checked before the catalogue is touched: a cut or
    // damaged one would leave its first part behind.
    if (const auto fault = filters::LBECHECKFILE(*bytes, false)) {
        tender::IMPORTREFUSED(owner, file, *fault);
        return false;
    }
    const std::string matFile = MATERIALCATALOGUEFILE("OXMAT.DBF");
    // Only this import writes the two marks: a catalogue without them gets them.
    if (std::filesystem::exists(matFile) &&
        data::CHECKDBFSTRUCTURE(matFile, {{"LP", 'L', 1, 0}, {"ORIG", 'L', 1, 0}}) < 0) {
        (void)app::NOTSAVED(owner, matFile);
        return false;
    }
    app::OXDBSERVERPTR materials, groups;
    if (!lbeOpenCatalogue(matFile, materials, groups)) return false;
    // Once the tables are open, each way out of the method has to call this, the early returns
    // included.
    const auto closeBoth = [&] {
        app::CLOSEDB(materials.get());
        app::CLOSEDB(groups.get());
    };
    const std::string path = common::trimSpaces(get<gui::Edit>("THESINGLELINEEDIT1").text());
    if (!lbeReadable(path)) {
        ERRMSG(kCannotOpen);
        closeBoth();
        return false;
    }
    // Here the file is read a second time, now as converted lines; the bytes above served the
    // check only.
    const auto lines = LBEREADTHROUGHTABLE(owner, path, kLbeTable);
    if (!lines) {
        closeBoth();
        return false;
    }
    (void)materials->setOrder(1);
    (void)groups->setOrder(1);
    // Both passes run even when the first reports a failure, so the records that were written are
    // completed too; the results are judged together after closing.
    const bool read = LBEIMPORTLINES(*lines, *materials, *groups);
    const bool completed = LBECOMPLETE(*materials, *groups);
    const bool flushed = materials->flush() && groups->flush();
    closeBoth();
    lbeRemoveTable();
    CLEARERRMSG();
    if (!(read && completed && flushed)) {
        (void)app::NOTSAVED(owner, matFile);
        return false;
    }
    return true;
}

}  // namespace tamo::tender::legacy
