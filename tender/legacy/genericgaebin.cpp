#include "tender/legacy/genericgaebin.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/progresswin.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"
#include "tender/gaeb90/gaeb90in.h"
#include "tender/import/importpipeline.h"
#include "tender/legacy/gaebin.h"
#include "tender/legacy/lvtables.h"

namespace tamo::tender::legacy {

namespace {

constexpr const char* kGenericCrLf = "\r\n";

// The groups and items of the file as it is read.
struct GenericGaebContent {
    std::vector<LegacyRow> items, groups;
};

// Reads the records of the file, each kind by its handler.
class GenericGaebReader {
public:
    using Lines = std::vector<std::string>;
    explicit GenericGaebReader(const Lines& lines) : lines_(lines) {}

    GenericGaebContent read(app::CALLPROGRESWIN& progress);

private:
    // Reads the record at the line given and answers the line after it.
    using Handler = std::size_t (GenericGaebReader::*)(std::size_t);
    static const std::map<std::string, Handler>& handlers();

    std::string kindAt(std::size_t i) const { return i < lines_.size() ? GETGAEBSA(lines_[i]) : std::string(); }
    // A passed-over record goes with the text lines after it: they would
    // otherwise land in the item before.
    std::size_t pastTexts(std::size_t i) const {
        while (kindAt(i) == "25" || kindAt(i) == "26") ++i;
        return i;
    }
    std::size_t group(std::size_t i);
    std::size_t groupLines(std::size_t i);
    std::size_t passedOver(std::size_t i) { return pastTexts(i + 1); }
    std::size_t item(std::size_t i);
    std::size_t price(std::size_t i);
    std::size_t texts(std::size_t i);

    const Lines& lines_;
    GenericGaebContent out_;
};

const std::map<std::string, GenericGaebReader::Handler>& GenericGaebReader::handlers() {
    static const std::map<std::string, Handler> table = {
        {"11", &GenericGaebReader::group},      {"12", &GenericGaebReader::groupLines},
        {"20", &GenericGaebReader::passedOver}, {"21", &GenericGaebReader::item},
        {"22", &GenericGaebReader::price},      {"23", &GenericGaebReader::price},
        {"25", &GenericGaebReader::texts},      {"26", &GenericGaebReader::texts},
    };
    return table;
}

// Every other kind: nothing to keep.
GenericGaebContent GenericGaebReader::read(app::CALLPROGRESWIN& progress) {
    std::size_t i = 0;
    while (i < lines_.size()) {
        (void)app::DBFLOOPINCREASE(progress, static_cast<long>(lines_.size()), 0, 100);
        const auto handler = handlers().find(GETGAEBSA(lines_[i]));
        i = handler == handlers().end() ? i + 1 : (this->*handler->second)(i);
    }
    return std::move(out_);
}

std::size_t GenericGaebReader::group(std::size_t i) {
    std::string groz;
    (void)GETGAEBSA11(lines_[i], groz);
    LegacyRow row;
    row.set("GROZ", groz);
    out_.groups.push_back(std::move(row));
    return i + 1;
}

// The first two lines of a group's text; further ones are passed over.
std::size_t GenericGaebReader::groupLines(std::size_t i) {
    std::size_t n = 0;
    for (; kindAt(i + n) == "12"; ++n) {
        std::string text;
        (void)GETGAEBSA12(lines_[i + n], text);
        if (n < 2 && !out_.groups.empty()) out_.groups.back().set(n == 0 ? "TITELZ1" : "TITELZ2", text);
    }
    return i + n;
}

// A position is an item of the last group, a text position passed over.
std::size_t GenericGaebReader::item(std::size_t i) {
    std::string oz, posart1, posart2, postyp, zz, unit, marker, key;
    double quantity = 0;
    (void)GETGAEBSA21(lines_[i], oz, posart1, posart2, postyp, zz, quantity, unit, marker, key);
    if (postyp == "H" || postyp == "h") return pastTexts(i + 1);
    std::string code = common::trimSpaces(oz);
    std::replace(code.begin(), code.end(), ' ', '0');
    LegacyRow row;
    row.set("GROZ", out_.groups.empty() ? std::string() : out_.groups.back().text("GROZ"));
    row.set("MATCODE", code);
    row.set("EINHEIT", unit);
    out_.items.push_back(std::move(row));
    return i + 1;
}

std::size_t GenericGaebReader::price(std::size_t i) {
    std::string oz;
    double unitPrice = 0, total = 0;
    (void)GETGAEBSA22(lines_[i], oz, unitPrice, total);
    if (!out_.items.empty()) out_.items.back().set("EP", unitPrice);
    return i + 1;
}

// A run of short-text (25) or long-text (26) lines, added to the last item's.
std::size_t GenericGaebReader::texts(std::size_t i) {
    const std::string kind = GETGAEBSA(lines_[i]);
    const std::string field = kind == "25" ? "KURZTEXT" : "LANGTEXT";
    std::string text;
    for (; kindAt(i) == kind; ++i) {
        std::string t, key;
        if (kind == "25")
            (void)GETGAEBSA25(lines_[i], t, key);
        else
            (void)GETGAEBSA26(lines_[i], key, t);
        text += t + kGenericCrLf;
    }
    if (!out_.items.empty()) out_.items.back().set(field, out_.items.back().text(field) + text);
    return i;
}

// The opening record 00 with a mask the database takes; FALSE, said, when
// it is missing or names another mask.
bool genericGaebOpeningTaken(app::WindowHandle owner, const std::vector<std::string>& lines,
                             app::CALLPROGRESWIN& progress) {
    const auto opening = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return GETGAEBSA(l) == "00"; });
    if (opening == lines.end()) {
        progress.hide();
        app::MBOX(owner, "Fehler: Zeilenart 00 Eröffnungssatz Leistungsverzeichnis fehlt.", "Fehler",
                  gui::MB_ICONERROR);
        return false;
    }
    std::string phase, kind, mask, version;
    (void)GETGAEBSA00(*opening, phase, kind, mask, version);
    const std::string normalised = normalisedGaebMask(mask);
    if (GENERICGAEBSUPPORTEDOZMASKE(normalised)) return true;
    progress.hide();
    app::MBOX(owner, app::_T("Fehler: Nicht unterstützte OZ-Maske ", "MBOX") + normalised, app::_T("Fehler", "MBOX"),
              gui::MB_ICONERROR, true);
    return false;
}

// The items and groups in place of the database's; FALSE when a table
// cannot be written.
bool writeGenericGaeb(const GenericGaebContent& content, app::OXDBSERVERPTR& items, app::OXDBSERVERPTR& groups) {
    const LegacyTable itemLayout = diTable(), groupLayout = digrTable();
    const bool written = replaceLegacyTable(items, content.items, app::masterDataFile(itemLayout.index),
                                            itemLayout.key);
    return replaceLegacyTable(groups, content.groups, app::masterDataFile(groupLayout.index), groupLayout.key) &&
           written;
}

}  // namespace

const std::vector<std::string>& GENERICGAEBOZMASKEN() {
    static const std::vector<std::string> masks = {"1122PPPPI", "1122PPPP0", "11PPPPI", "11PPPP0", "11PPP0000",
                                                   "1122PPP00", "111233PPP", "12PPP",   "12PP"};
    return masks;
}

bool GENERICGAEBSUPPORTEDOZMASKE(std::string_view mask) {
    const std::string trimmed = common::trimSpaces(mask);
    const auto& masks = GENERICGAEBOZMASKEN();
    return std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return m.starts_with(trimmed); });
}

bool GENERICGAEBINOPENDBFS(app::OXDBSERVERPTR& items, app::OXDBSERVERPTR& groups, app::OXDBSERVERPTR& work,
                           app::PROMPTDIALOG& prompt, const std::string& file, bool oem,
                           const LegacyWorkFolder& folder) {
    prompt.DISPLAY("Öffne Datenbanken ...");
    const LegacyTable itemLayout = diTable(), groupLayout = digrTable();
    if (!openLegacyTable(app::masterDataFile(itemLayout.file), app::masterDataFile(itemLayout.index), itemLayout.key,
                         items))
        return false;
    if (!openLegacyTable(app::masterDataFile(groupLayout.file), app::masterDataFile(groupLayout.index), groupLayout.key,
                         groups)) {
        closeLegacyTables({&items});
        return false;
    }
    return loadLegacyExchangeFile(prompt, file, oem, folder, work, {&items, &groups});
}

bool GENERICGAEBIN(app::WindowHandle owner, const std::string& file, bool oem) {
    const app::WindowHandle main = app::mainWindowHandle();
    if (app::MBOX(main, "Der Inhalt der Importdatenbank wird gelöscht.\r\nFortfahren ?", "Anfage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2) != gui::IDYES)
        return false;
    // The work table lies outside the project: a refusal or a kill leaves
    // nothing of the file in the project folder.
    const LegacyWorkFolder folder;
    if (folder.path().empty()) {
        (void)tender::IMPORTNOTSAVED(owner, "", std::filesystem::temp_directory_path().string(), "", errno);
        return false;
    }
    app::OXDBSERVERPTR items, groups, work;
    bool opened = false;
    {
        app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "davuVEZ");
        prompt.show();
        opened = GENERICGAEBINOPENDBFS(items, groups, work, prompt, file, oem, folder);
    }
    if (!opened) return false;

    app::CALLPROGRESWIN progress(app::ownWidgetOf(owner), app::_T("Konvertiere GAEB-Datei ..."), "");
    progress.show();
    progress.MESSAGE("");
    app::dbfLoopCounter() = 0;
    const std::vector<std::string> lines = legacyWorkLines(*work);
    // The database holds the last import only: a refused file leaves it empty.
    const bool accepted = genericGaebOpeningTaken(owner, lines, progress);
    const GenericGaebContent content = accepted ? GenericGaebReader(lines).read(progress) : GenericGaebContent();
    const bool written = writeGenericGaeb(content, items, groups);
    progress.hide();
    closeLegacyTables({&items, &groups, &work});
    if (!written) {
        app::MBOX(owner, "Die Importdatenbank konnte nicht geschrieben werden.", "Fehler", gui::MB_ICONERROR);
        return false;
    }
    return accepted;
}

}  // namespace tamo::tender::legacy
