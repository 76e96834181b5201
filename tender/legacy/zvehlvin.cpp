#include "tender/legacy/zvehlvin.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/text/translator.h"
#include "app/ui/progresswin.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"
#include "tender/gaeb90/gaeb90in.h"
#include "tender/import/importpipeline.h"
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

// The catalogue being written: both tables and the rows appended last
// (0: none yet), which the text records that follow complete.
struct ZvehCatalogue {
    app::OXDBSERVER& groups;
    app::OXDBSERVER& materials;
    std::uint32_t groupRow = 0, materialRow = 0;
};

enum class ZvehStep { Written, NotWritten, Refused };

ZvehStep zvehStepOf(bool written) { return written ? ZvehStep::Written : ZvehStep::NotWritten; }

// Record 11: a main group ("allg" and its number) or a subgroup (the main
// group as block, the code of both levels). A main group the catalogue has
// already is replaced after a question; No refuses the rest of the file.
ZvehStep zvehGroup(app::WindowHandle owner, app::CALLPROGRESWIN& progress, ZvehCatalogue& c, const std::string& line) {
    std::string groz, level1, level2;
    (void)GETGAEBSA11(line, groz);
    (void)SPLITGROZ(kZvehTextMask, groz, level1, level2);
    const std::string g = twoDigits(level1);
    bool written = true;
    if (num::val(level2) == 0) {
        const std::string key = zvehFieldValue(c.groups, "BLOCK_SERI", "allg") +
                                zvehFieldValue(c.groups, "ZU_SERIE", g);
        if (c.groups.seek(key)) {
            progress.hide();
            const bool replace = app::MBOX(
                                     owner,
                                     app::_T("Die Materialgruppe ", "MBOX") + g + app::_T(" besteht bereits.", "MBOX") +
                                         "\r\n" + app::_T("Überschreiben ?", "MBOX"),
                                     app::_T("Anfrage", "MBOX"),
                                     gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2, true) == gui::IDYES;
            if (!replace) return ZvehStep::Refused;
            progress.show();
            written = DELETEOXMATGROUP(c.groups, c.materials, g);
            c.materialRow = 0;
        }
        written = written && zvehAppend(c.groups, {{"BLOCK_SERI", "allg"}, {"ZU_SERIE", g}});
    } else {
        written = zvehAppend(c.groups, {{"BLOCK_SERI", g}, {"VON_CODE", g + twoDigits(level2)}});
    }
    c.groupRow = c.groups.recNo();
    return zvehStepOf(written);
}

// Record 12: the name of the group appended last, after its number.
bool zvehGroupName(ZvehCatalogue& c, const std::string& line) {
    std::string text;
    (void)GETGAEBSA12(line, text);
    if (c.groupRow == 0 || !c.groups.goTo(c.groupRow)) return true;
    const std::string von = common::trimSpaces(c.groups.getString("VON_CODE"));
    const std::string number = von.empty() ? common::trimSpaces(c.groups.getString("ZU_SERIE"))
                                           : common::columnText(von, 3, 2);
    return zvehUpdate(c.groups, c.groupRow, {{"BEZEICHNG", number + " " + common::rtrimSpaces(text)}});
}

// Record 21: a material coded group, subgroup and position, with its unit.
bool zvehMaterial(ZvehCatalogue& c, const std::string& line) {
    std::string oz, posart1, posart2, postyp, zz, unit, marker, key;
    double quantity = 0;
    (void)GETGAEBSA21(line, oz, posart1, posart2, postyp, zz, quantity, unit, marker, key);
    std::string g, s, p, index;
    (void)SPLITPOSOZ(kZvehTextMask, oz, g, s, p, index);
    const std::string code = twoDigits(g) + twoDigits(s) + common::LEAD0(static_cast<long long>(num::val(p)), 4);
    const bool written = zvehAppend(c.materials, {{"MATCODE", code}, {"EINHEIT", unit}});
    c.materialRow = c.materials.recNo();
    return written;
}

// The records 25 from `i` on: the first two lines are the short text of the
// material appended last. `i` is left after the last of them.
bool zvehShortText(ZvehCatalogue& c, const std::vector<std::string>& lines, std::size_t& i) {
    std::vector<std::pair<std::string, Value>> values;
    for (int n = 0; i < lines.size() && GETGAEBSA(lines[i]) == "25"; ++i, ++n) {
        std::string text, key;
        (void)GETGAEBSA25(lines[i], text, key);
        if (n < 2) values.emplace_back(n == 0 ? "KURZTEXT1" : "KURZTEXT2", common::rtrimSpaces(text));
    }
    return c.materialRow == 0 || zvehUpdate(c.materials, c.materialRow, values);
}

// The records 26 from `i` on: lines added to the long text of the material
// appended last. `i` is left after the last of them.
bool zvehLongText(ZvehCatalogue& c, const std::vector<std::string>& lines, std::size_t& i) {
    std::string longText;
    for (; i < lines.size() && GETGAEBSA(lines[i]) == "26"; ++i) {
        std::string key, text;
        (void)GETGAEBSA26(lines[i], key, text);
        longText += common::rtrimSpaces(text) + "\r\n";
    }
    if (c.materialRow == 0 || !c.materials.goTo(c.materialRow)) return true;
    return zvehUpdate(c.materials, c.materialRow, {{"LANGTEXT", c.materials.FIELDGET("LANGTEXT").textOr() + longText}});
}

// Every record of the file into the catalogue, in file order; stops at the
// first write that fails or at a No to replacing a group.
ZvehStep zvehWriteCatalogue(app::WindowHandle owner, app::CALLPROGRESWIN& progress, ZvehCatalogue& c,
                            const std::vector<std::string>& lines) {
    std::size_t i = 0;
    while (i < lines.size()) {
        (void)app::DBFLOOPINCREASE(progress, static_cast<long>(lines.size()), 0, 100);
        const std::string kind = GETGAEBSA(lines[i]);
        ZvehStep step = ZvehStep::Written;
        if (kind == "25") {
            step = zvehStepOf(zvehShortText(c, lines, i));
        } else if (kind == "26") {
            step = zvehStepOf(zvehLongText(c, lines, i));
        } else {
            const std::string& line = lines[i++];
            if (kind == "11") {
                step = zvehGroup(owner, progress, c, line);
            } else if (kind == "12") {
                step = zvehStepOf(zvehGroupName(c, line));
                while (i < lines.size() && GETGAEBSA(lines[i]) == "12") ++i;  // only the first line names the group
            } else if (kind == "21") {
                step = zvehStepOf(zvehMaterial(c, line));
            }
        }
        if (step != ZvehStep::Written) return step;
    }
    return ZvehStep::Written;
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
        (void)tender::IMPORTNOTSAVED(owner, "", std::filesystem::temp_directory_path().string(), "", errno);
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
    ZvehCatalogue catalogue{*groups, *materials};
    const ZvehStep step = zvehWriteCatalogue(owner, progress, catalogue, legacyWorkLines(*work));
    progress.hide();
    closeLegacyTables({&materials, &groups, &work});
    if (step == ZvehStep::NotWritten) {
        app::MBOX(owner, "Die Materialtabellen konnten nicht vollständig geschrieben werden.", "Fehler",
                  gui::MB_ICONERROR);
        return false;
    }
    return step == ZvehStep::Written;
}

}  // namespace tamo::tender::legacy
