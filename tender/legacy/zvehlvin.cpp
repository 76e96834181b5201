#include "tender/legacy/zvehlvin.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/ui/progresswin.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/importpipeline.h"
#include "tender/legacy/gaeb90in.h"
#include "tender/legacy/gaebin.h"

namespace tamo::tender::legacy {

namespace {

std::string zvehProfileFile(const std::string& name) {
    const auto* setup = app::appObject();
    return (std::filesystem::path(setup ? setup->CPROF() : std::string(".")) / name).string();
}

// The text filled with blanks to the width of the field.
std::string zvehFieldValue(const app::OXDBSERVER& table, const std::string& field, std::string text) {
    const int pos = table.fieldPos(field);
    const std::size_t width = pos > 0 ? static_cast<std::size_t>(table.field(pos).length) : 0;
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string twoDigits(const std::string& number) { return common::LEAD0(static_cast<long long>(num::val(number)), 2); }

// Appends a record and writes the values; false when one did not fit.
bool zvehAppend(app::OXDBSERVER& table, const std::vector<std::pair<std::string, Value>>& values) {
    return table.appendBlank() && table.PUTFITTING(values) && table.commit();
}

bool zvehUpdate(app::OXDBSERVER& table, std::uint32_t record,
                const std::vector<std::pair<std::string, Value>>& values) {
    return record != 0 && table.goTo(record) && table.PUTFITTING(values) && table.commit();
}

}  // namespace

bool ZVEHLVINOPENDBFS(app::OXDBSERVERPTR& materials, app::OXDBSERVERPTR& groups, app::OXDBSERVERPTR& work,
                      app::PROMPTDIALOG& prompt, const std::string& file, bool oem, const LegacyWorkFolder& folder) {
    prompt.DISPLAY("Öffne Datenbanken ...");
    if (!openLegacyTable(zvehProfileFile("OXMAT.DBF"), zvehProfileFile("OXMAT.NTX"), "MATCODE", materials))
        return false;
    if (!openLegacyTable(zvehProfileFile("OXMATGR.DBF"), zvehProfileFile("OXMATGR.NTX"),
                         "BLOCK_SERI + ZU_SERIE + VON_CODE", groups)) {
        closeLegacyTables({&materials});
        return false;
    }
    return loadLegacyExchangeFile(prompt, file, oem, folder, work, {&materials, &groups});
}

bool DELETEOXMATGROUP(app::OXDBSERVER& groups, app::OXDBSERVER& materials, const std::string& group) {
    const auto removeWhere = [](app::OXDBSERVER& table, const auto& matches) {
        const int order = table.order();
        (void)table.setOrder(0);
        bool ok = true;
        for (table.goTop(); !table.eof(); table.skip())
            if (!table.deleted() && matches(table)) ok = table.deleteRecord() && ok;
        ok = table.pack() && ok;
        (void)table.setOrder(order);
        return ok;
    };
    const bool groupsDone = removeWhere(groups, [&](app::OXDBSERVER& t) {
        return common::trimSpaces(t.getString("ZU_SERIE")) == group ||
               common::trimSpaces(t.getString("BLOCK_SERI")) == group;
    });
    const bool materialsDone = removeWhere(
        materials, [&](app::OXDBSERVER& t) { return t.getString("MATCODE").starts_with(group); });
    return groupsDone && materialsDone;
}

bool ZVEHLVIN(app::WindowHandle owner, int /*identifier*/, const std::string& file, bool oem) {
    // The work table lies outside the project: a refusal or a kill leaves
    // nothing of the file in the project folder.
    const LegacyWorkFolder folder;
    if (folder.path().empty()) {
        (void)filters::IMPORTNOTSAVED(owner, "", std::filesystem::temp_directory_path().string(), "", errno);
        return false;
    }
    app::OXDBSERVERPTR materials, groups, work;
    bool opened = false;
    {
        app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "davuVEZ");
        prompt.show();
        opened = ZVEHLVINOPENDBFS(materials, groups, work, prompt, file, oem, folder);
    }
    if (!opened) return false;
    app::CALLPROGRESWIN progress(app::ownWidgetOf(owner), app::_T("Konvertiere ZVEH Ausschreibungstexte ..."), "");
    progress.show();
    progress.MESSAGE("");
    app::dbfLoopCounter() = 0;

    const std::vector<std::string> lines = legacyWorkLines(*work);
    const auto kindAt = [&](std::size_t i) { return i < lines.size() ? GETGAEBSA(lines[i]) : std::string(); };

    // The rows appended last (0: none yet).
    std::uint32_t groupRow = 0, materialRow = 0;
    bool refused = false, written = true;
    std::size_t i = 0;
    while (i < lines.size() && written) {
        (void)app::DBFLOOPINCREASE(progress, static_cast<long>(lines.size()), 0, 100);
        const std::string& line = lines[i];
        const std::string kind = GETGAEBSA(line);
        std::size_t next = i + 1;
        if (kind == "11") {
            std::string groz, level1, level2;
            (void)GETGAEBSA11(line, groz);
            (void)SPLITGROZ(kZvehTextMask, groz, level1, level2);
            const std::string g = twoDigits(level1);
            if (num::val(level2) == 0) {
                const std::string key = zvehFieldValue(*groups, "BLOCK_SERI", "allg") +
                                        zvehFieldValue(*groups, "ZU_SERIE", g);
                if (groups->seek(key)) {
                    progress.hide();
                    const bool replace =
                        app::MBOX(owner,
                                  app::_T("Die Materialgruppe ", "MBOX") + g + app::_T(" besteht bereits.", "MBOX") +
                                      "\r\n" + app::_T("Überschreiben ?", "MBOX"),
                                  app::_T("Anfrage", "MBOX"), gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2,
                                  true) == gui::IDYES;
                    if (!replace) {
                        refused = true;
                        break;
                    }
                    progress.show();
                    written = DELETEOXMATGROUP(*groups, *materials, g);
                    materialRow = 0;
                }
                written = written && zvehAppend(*groups, {{"BLOCK_SERI", "allg"}, {"ZU_SERIE", g}});
            } else {
                written = zvehAppend(*groups, {{"BLOCK_SERI", g}, {"VON_CODE", g + twoDigits(level2)}});
            }
            groupRow = groups->recNo();
        } else if (kind == "12") {
            std::string text;
            (void)GETGAEBSA12(line, text);
            while (kindAt(next) == "12") ++next;  // only the first line names the group
            if (groupRow != 0 && groups->goTo(groupRow)) {
                const std::string von = common::trimSpaces(groups->getString("VON_CODE"));
                const std::string number = von.empty() ? common::trimSpaces(groups->getString("ZU_SERIE"))
                                                       : common::columnText(von, 3, 2);
                written = zvehUpdate(*groups, groupRow, {{"BEZEICHNG", number + " " + common::rtrimSpaces(text)}});
            }
        } else if (kind == "21") {
            std::string oz, posart1, posart2, postyp, zz, unit, marker, key;
            double quantity = 0;
            (void)GETGAEBSA21(line, oz, posart1, posart2, postyp, zz, quantity, unit, marker, key);
            std::string g, s, p, index;
            (void)SPLITPOSOZ(kZvehTextMask, oz, g, s, p, index);
            const std::string code = twoDigits(g) + twoDigits(s) +
                                     common::LEAD0(static_cast<long long>(num::val(p)), 4);
            written = zvehAppend(*materials, {{"MATCODE", code}, {"EINHEIT", unit}});
            materialRow = materials->recNo();
        } else if (kind == "25") {
            std::vector<std::pair<std::string, Value>> values;
            for (int n = 0; kindAt(i) == "25"; ++i, ++n) {
                std::string text, key;
                (void)GETGAEBSA25(lines[i], text, key);
                if (n < 2) values.emplace_back(n == 0 ? "KURZTEXT1" : "KURZTEXT2", common::rtrimSpaces(text));
            }
            next = i;
            if (materialRow != 0) written = zvehUpdate(*materials, materialRow, values);
        } else if (kind == "26") {
            std::string longText;
            for (; kindAt(i) == "26"; ++i) {
                std::string key, text;
                (void)GETGAEBSA26(lines[i], key, text);
                longText += common::rtrimSpaces(text) + "\r\n";
            }
            next = i;
            if (materialRow != 0 && materials->goTo(materialRow))
                written = zvehUpdate(*materials, materialRow,
                                     {{"LANGTEXT", materials->FIELDGET("LANGTEXT").textOr() + longText}});
        }
        i = next;
    }
    progress.hide();
    closeLegacyTables({&materials, &groups, &work});
    if (!written) {
        app::MBOX(owner, "Die Materialtabellen konnten nicht vollständig geschrieben werden.", "Fehler",
                  gui::MB_ICONERROR);
        return false;
    }
    return !refused;
}

}  // namespace tamo::tender::legacy
