#include "tender/legacy/genericgaebin.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/ui/progresswin.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importpipeline.h"
#include "tender/legacy/gaeb90in.h"
#include "tender/legacy/gaebin.h"
#include "tender/legacy/lvtables.h"

namespace tamo::tender::legacy {

namespace {

constexpr const char* kGenericCrLf = "\r\n";

// The groups and items of the file as it is read.
struct GenericGaebContent {
    std::vector<LegacyRow> items, groups;
};

GenericGaebContent readGenericGaeb(const std::vector<std::string>& lines, app::CALLPROGRESWIN& progress) {
    GenericGaebContent out;
    const auto kindAt = [&](std::size_t i) { return i < lines.size() ? GETGAEBSA(lines[i]) : std::string(); };
    // A passed-over record goes with the text lines after it: they would
    // otherwise land in the item before.
    const auto pastTexts = [&](std::size_t i) {
        while (kindAt(i) == "25" || kindAt(i) == "26") ++i;
        return i;
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        (void)app::DBFLOOPINCREASE(progress, static_cast<long>(lines.size()), 0, 100);
        const std::string& line = lines[i];
        const std::string kind = GETGAEBSA(line);
        std::size_t next = i + 1;
        if (kind == "11") {
            std::string groz;
            (void)GETGAEBSA11(line, groz);
            LegacyRow group;
            group.set("GROZ", groz);
            out.groups.push_back(std::move(group));
        } else if (kind == "12") {
            for (int n = 0; kindAt(i + static_cast<std::size_t>(n)) == "12"; ++n) {
                std::string text;
                (void)GETGAEBSA12(lines[i + static_cast<std::size_t>(n)], text);
                if (n < 2 && !out.groups.empty()) out.groups.back().set(n == 0 ? "TITELZ1" : "TITELZ2", text);
                next = i + static_cast<std::size_t>(n) + 1;
            }
        } else if (kind == "20") {
            next = pastTexts(next);
        } else if (kind == "21") {
            std::string oz, posart1, posart2, postyp, zz, unit, marker, key;
            double quantity = 0;
            (void)GETGAEBSA21(line, oz, posart1, posart2, postyp, zz, quantity, unit, marker, key);
            if (postyp == "H" || postyp == "h") {
                next = pastTexts(next);
            } else {
                std::string code = common::trimSpaces(oz);
                std::replace(code.begin(), code.end(), ' ', '0');
                LegacyRow item;
                item.set("GROZ", out.groups.empty() ? std::string() : out.groups.back().text("GROZ"));
                item.set("MATCODE", code);
                item.set("EINHEIT", unit);
                out.items.push_back(std::move(item));
            }
        } else if (kind == "22" || kind == "23") {
            std::string oz;
            double unitPrice = 0, total = 0;
            (void)GETGAEBSA22(line, oz, unitPrice, total);
            if (!out.items.empty()) out.items.back().set("EP", unitPrice);
        } else if (kind == "25" || kind == "26") {
            const std::string field = kind == "25" ? "KURZTEXT" : "LANGTEXT";
            std::string text;
            for (; kindAt(i) == kind; ++i) {
                std::string t, key;
                if (kind == "25")
                    (void)GETGAEBSA25(lines[i], t, key);
                else
                    (void)GETGAEBSA26(lines[i], key, t);
                text += t + kGenericCrLf;
            }
            next = i;
            if (!out.items.empty()) out.items.back().set(field, out.items.back().text(field) + text);
        }
        i = next;
    }
    return out;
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
        (void)filters::IMPORTNOTSAVED(owner, "", std::filesystem::temp_directory_path().string(), "", errno);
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
    GenericGaebContent content;
    bool accepted = false;
    const auto opening = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return GETGAEBSA(l) == "00"; });
    if (opening == lines.end()) {
        progress.hide();
        app::MBOX(owner, "Fehler: Zeilenart 00 Eröffnungssatz Leistungsverzeichnis fehlt.", "Fehler",
                  gui::MB_ICONERROR);
    } else {
        std::string phase, kind, mask, version;
        (void)GETGAEBSA00(*opening, phase, kind, mask, version);
        const std::string normalised = normalisedGaebMask(mask);
        if (!GENERICGAEBSUPPORTEDOZMASKE(normalised)) {
            progress.hide();
            app::MBOX(owner, app::_T("Fehler: Nicht unterstützte OZ-Maske ", "MBOX") + normalised,
                      app::_T("Fehler", "MBOX"), gui::MB_ICONERROR, true);
        } else {
            content = readGenericGaeb(lines, progress);
            accepted = true;
        }
    }
    const LegacyTable itemLayout = diTable(), groupLayout = digrTable();
    bool written = replaceLegacyTable(items, content.items, app::masterDataFile(itemLayout.index), itemLayout.key);
    written = replaceLegacyTable(groups, content.groups, app::masterDataFile(groupLayout.index), groupLayout.key) &&
              written;
    progress.hide();
    closeLegacyTables({&items, &groups, &work});
    if (!written) {
        app::MBOX(owner, "Die Importdatenbank konnte nicht geschrieben werden.", "Fehler", gui::MB_ICONERROR);
        return false;
    }
    return accepted;
}

}  // namespace tamo::tender::legacy
