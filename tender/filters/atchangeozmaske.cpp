#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/admintools.h"
#include "tender/filters/atchangeozmaskedlg.h"
#include "tender/filters/importpipeline.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"

namespace tamo::tender::filters {

namespace {

// An OZ part as a plain number text: blanks and leading zeros gone, so that
// the dotted forms of two masks compare by their numbers.
std::string ozmPlainParts(std::string_view dotted) {
    std::string out;
    std::string part;
    const auto flush = [&] {
        part = common::trimSpaces(part);
        const auto first = part.find_first_not_of('0');
        out += first == std::string::npos ? std::string() : part.substr(first);
        part.clear();
    };
    for (char c : dotted) {
        if (c == '.') {
            flush();
            out += '.';
        } else {
            part += c;
        }
    }
    flush();
    return out;
}

// The OZs of one mask in the form of another: every level keeps its number
// and only takes the new width. Empty when the new mask cannot hold the OZ
// (a number wider than its level, an index the new mask has no room for).
struct OzmConversion {
    const classification::OZMASKE& from;
    const classification::OZMASKE& to;

    std::string position(const std::string& oz) const {
        if (classification::OZMASKE::ISVROZ(oz)) return preliminary(oz);
        const std::string dotted = from.OZINTERN2EXTERN(oz);
        std::string out = common::rtrimSpaces(to.OZEXTERN2INTERN(dotted, true));
        // Read back under the new widths the numbers must be the same.
        if (out.empty() || ozmPlainParts(to.OZINTERN2EXTERN(out)) != ozmPlainParts(dotted)) return {};
        return out;
    }

    // A title keeps its level: each of its levels is converted on its own.
    std::string title(const std::string& oz) const {
        if (classification::OZMASKE::ISVROZ(oz)) return oz;
        const int level = from.THISTITELSTUFIG(oz);
        if (level == 0) return {};
        const std::string out = to.TITELOZEXTERN2INTERN(from.TITELOZINTERN2EXTERN(oz));
        return to.THISTITELSTUFIG(out) == level ? out : std::string();
    }

    // The OZs of the preliminary remarks ("V" + number of the block) keep
    // their two leading characters; only the position takes its new width.
    std::string preliminary(const std::string& oz) const {
        const auto fromWidth = static_cast<std::size_t>(from.AOZMASKE().position);
        const auto toWidth = static_cast<std::size_t>(to.AOZMASKE().position);
        const std::string head = oz.substr(0, 2);
        const std::string digits = oz.size() > 2 ? oz.substr(2, fromWidth) : std::string();
        const std::string index = oz.size() > 2 + fromWidth ? common::trimSpaces(oz.substr(2 + fromWidth)) : "";
        std::string out = common::rtrimSpaces(to.BUILDOZ(head, num::val(digits), index));
        const std::string backDigits = out.size() > 2 ? out.substr(2, toWidth) : std::string();
        const std::string backIndex = out.size() > 2 + toWidth ? common::trimSpaces(out.substr(2 + toWidth)) : "";
        if (ozmPlainParts(backDigits) != ozmPlainParts(digits) || backIndex != index) return {};
        return out;
    }

    // How the user knows the OZ.
    std::string shown(const std::string& oz, bool isTitle) const {
        return common::trimSpaces(isTitle ? from.TITELOZINTERN2EXTERN(oz) : from.OZINTERN2EXTERN(oz));
    }
};

// One revision table to be rewritten: the table held exclusively and the
// records whose OZ changes.
struct OzmTable {
    const char* name;
    bool titles;
    app::OXDBSERVERPTR db;
    std::vector<std::pair<std::uint32_t, std::string>> changes;  // record, new OZ
};

struct OzmRevision {
    int number = 0;
    std::vector<OzmTable> tables;
};

constexpr const char* kOzmTables[] = {"KXLVTITEL.DBF", "KXLVPOS.DBF", "KXMA.DBF"};

void ozmRefuse(app::WindowHandle owner, const std::string& why) {
    (void)app::MBOX(owner, app::_T("Die OZ-Maske wurde nicht geändert.", "MBOX") + "\r\n" + why,
                    app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
}

std::string ozmRevisionText(int revision) {
    return app::_T("Bearbeitungsstand ", "MBOX") + std::to_string(revision) + ": ";
}

// A table that cannot be opened, with the system's reason when there is one
// (no file descriptor left).
std::string ozmCannotOpen(const std::string& table, int error = 0) {
    const std::string reason = importSystemReason(error);
    return app::_T("Tabelle ", "MBOX") + table + app::_T(" kann nicht geöffnet werden.", "MBOX") +
           (reason.empty() ? std::string() : "\r\n" + reason);
}

// Why nothing was saved: the project read-only, the system's reason (a full
// disk, no file descriptor left) with the file, else that it was not saved.
std::string ozmNotSavedText(const std::string& projectDir, const std::string& path, int error) {
    return importNotSavedText(projectDir, path, "", importFailureReason(projectDir, error));
}

// Converts the live records of one held table in memory. Empty when all can
// be converted, else the reason naming the first OZ that cannot.
std::string ozmConvertTable(OzmTable& table, const OzmConversion& conversion) {
    app::OXDBSERVER& db = *table.db;
    std::map<std::string, std::string> origin;  // new OZ -> the old OZ that gave it
    for (std::uint32_t r = 1; r <= db.lastRec(); ++r) {
        if (!db.goTo(r) || db.deleted()) continue;
        const std::string oz = db.getString("OZ", true);
        if (common::trimSpaces(oz).empty()) continue;
        const std::string next = table.titles ? conversion.title(oz) : conversion.position(oz);
        if (next.empty())
            return "OZ " + conversion.shown(oz, table.titles) + app::_T(" passt nicht in die neue OZ-Maske.", "MBOX");
        const auto [at, added] = origin.emplace(next, oz);
        if (!added && at->second != oz)
            return "OZ " + conversion.shown(at->second, table.titles) + app::_T(" und ", "MBOX") + "OZ " +
                   conversion.shown(oz, table.titles) + app::_T(" ergeben dieselbe neue OZ.", "MBOX");
        if (next != oz) table.changes.emplace_back(r, next);
    }
    return {};
}

bool ozmWrite(OzmTable& table) {
    app::OXDBSERVER& db = *table.db;
    for (const auto& [record, oz] : table.changes)
        if (!db.goTo(record) || !db.putString("OZ", oz) || !db.commit()) return false;
    return true;
}

std::vector<int> ozmRevisionNumbers(app::OXDBSERVER& revs) {
    std::vector<int> numbers;
    for (std::uint32_t r = 1; r <= revs.lastRec(); ++r)
        if (revs.goTo(r) && !revs.deleted()) numbers.push_back(static_cast<int>(revs.getNumber("REVID")));
    return numbers;
}

std::string ozmFile(const std::string& projectDir, const std::string& name) {
    return fs::join(projectDir, name).string();
}

void ozmNotSaved(app::WindowHandle owner, const std::string& projectDir, const std::string& path, int error) {
    ozmRefuse(owner, ozmNotSavedText(projectDir, path, error));
}

// The settings row held open for the new mask. Empty when it can take it,
// else the reason it cannot.
std::string ozmHoldSettings(const std::string& projectDir, const classification::OZMASKE& to,
                            app::OXDBSERVERPTR& settings, int& maskField) {
    errno = 0;
    if (!app::OOPEN_DBF(ozmFile(projectDir, GETKXSET()), "", false, settings)) return ozmCannotOpen(GETKXSET(), errno);
    if (!settings->goTop() || settings->eof()) return ozmCannotOpen(GETKXSET());
    maskField = settings->fieldPos("OZMASKE");
    if (maskField == 0 || cp::utf8Length(to.COZMASKE()) > static_cast<std::size_t>(settings->field(maskField).length))
        return app::_T("Die neue OZ-Maske passt nicht in die Projekteinstellungen.", "MBOX");
    return {};
}

// Every revision's tables held and their OZs converted in memory. Empty when
// all of them take the new mask, else the reason naming the first that cannot.
std::string ozmHoldRevisions(const std::string& projectDir, const std::vector<int>& numbers,
                             const OzmConversion& conversion, std::vector<OzmRevision>& revisions) {
    revisions.reserve(numbers.size());
    for (const int number : numbers) {
        OzmRevision& rev = revisions.emplace_back();
        rev.number = number;
        for (const char* name : kOzmTables) {
            const std::string path = ozmFile(projectDir, KXDBNAME(number, name));
            // A revision without this table has nothing in it to rewrite.
            if (!fs::fileExists(path)) continue;
            OzmTable& table = rev.tables.emplace_back(
                OzmTable{name, std::string_view(name) == "KXLVTITEL.DBF", {}, {}});
            errno = 0;
            if (!app::OOPEN_DBF(path, "", false, table.db))
                return ozmRevisionText(number) + ozmCannotOpen(KXDBNAME(number, name), errno);
            if (const std::string why = ozmConvertTable(table, conversion); !why.empty())
                return ozmRevisionText(number) + KXDBNAME(number, name) + ": " + why;
        }
    }
    return {};
}

// Every revision and the settings change as one unit: cut off or failed
// anywhere, the project keeps the old mask everywhere.
bool ozmBegin(app::TableSetChange& change, const std::string& projectDir, const std::vector<int>& numbers) {
    std::vector<std::string> prefixes;
    prefixes.reserve(numbers.size());
    for (const int number : numbers) prefixes.push_back(KXDBNAME(number, ""));
    return change.begin(projectDir, {GETKXSET(), app::memoNameFor(GETKXSET())}, prefixes);
}

// Writes the new OZs of every revision; FALSE, after the message naming the
// table, when one cannot be written.
bool ozmWriteRevisions(app::WindowHandle owner, const std::string& projectDir, std::vector<OzmRevision>& revisions,
                       const std::function<void(const std::string&)>& progress) {
    const std::string count = std::to_string(revisions.size());
    for (std::size_t i = 0; i < revisions.size(); ++i) {
        OzmRevision& rev = revisions[i];
        progress(app::_T("Ändere Bearbeitungsstand ", "APP_PROMPT") + std::to_string(i + 1) +
                 app::_T(" von ", "APP_PROMPT") + count + " ...");
        for (OzmTable& table : rev.tables) {
            errno = 0;
            const bool written = ozmWrite(table);
            const int error = errno;
            app::CLOSEDB(table.db.get());
            table.db.reset();
            if (!written) {
                ozmNotSaved(owner, projectDir, ozmFile(projectDir, KXDBNAME(rev.number, table.name)), error);
                return false;
            }
        }
        // The indexes were not kept up: the next opening builds them anew.
        REMOVEREVISIONINDEXES(rev.number, projectDir);
    }
    return true;
}

// The project takes the new mask only now, after every revision.
bool ozmStoreMask(app::WindowHandle owner, const std::string& projectDir, app::OXDBSERVERPTR& settings, int maskField,
                  const classification::OZMASKE& to, app::TableSetChange& change) {
    errno = 0;
    bool stored = settings->goTop() && settings->putString(maskField, to.COZMASKE()) && settings->commit();
    int error = errno;
    app::CLOSEDB(settings.get());
    if (stored) {
        errno = 0;
        stored = change.commit();
        error = errno;
    }
    if (!stored) {
        change.rollback();
        ozmNotSaved(owner, projectDir, ozmFile(projectDir, GETKXSET()), error);
    }
    return stored;
}

}  // namespace

std::int16_t CHANGEPROJECTOZMASK(app::WindowHandle owner, const std::string& projectDir, const std::string& oldMask,
                                 const std::string& newMask, const std::function<void(const std::string&)>& progress) {
    const classification::OZMASKE from(oldMask), to(newMask);
    if (from._XSIRC != 0 || to._XSIRC != 0 || from.STUFIG() != to.STUFIG()) return 1;
    app::OXDBSERVERPTR revs;
    if (!app::OOPEN_DBF(ozmFile(projectDir, "KXREVS.DBF"), "", true, revs)) return 1;
    const std::vector<int> numbers = ozmRevisionNumbers(*revs);

    // Every table that will be written is held before the first write, and
    // every OZ is converted: a revision that cannot take the new mask leaves
    // the whole project as it was.
    app::OXDBSERVERPTR settings;
    int maskField = 0;
    std::vector<OzmRevision> revisions;
    std::string why = ozmHoldSettings(projectDir, to, settings, maskField);
    if (why.empty()) why = ozmHoldRevisions(projectDir, numbers, OzmConversion{from, to}, revisions);
    app::TableSetChange change;
    // The unit's copies go into the project folder: a full disk or a
    // read-only project stops it there, and says so.
    errno = 0;
    if (why.empty() && !ozmBegin(change, projectDir, numbers)) why = ozmNotSavedText(projectDir, projectDir, errno);
    if (!why.empty()) {
        ozmRefuse(owner, why);
        app::CLOSEDB(revs.get());
        return 1;
    }
    const bool written = ozmWriteRevisions(owner, projectDir, revisions, progress);
    app::CLOSEDB(revs.get());
    if (!written) return 1;
    return ozmStoreMask(owner, projectDir, settings, maskField, to, change) ? 0 : 1;
}

std::int16_t ATCHANGEOZMASKE(app::WindowHandle owner) {
    const std::string& dir = app::currentProjectDirectory();
    const KXPROJEKTANGABEN pa(fs::join(dir, GETKXSET()).string());
    if (pa._XSIRC != 0) return 1;
    if (common::trimSpaces(pa._XCOZMASKE).empty()) {
        (void)app::MBOX(owner, "OZ-Maske für dieses Projekt undefiniert.", "Fehler",
                        gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return 1;
    }
    ATCHANGEOZMASKEDIALOG dialog(app::ownWidgetOf(owner), common::trimSpaces(pa._XCOZMASKE));
    dialog.SHOW();
    if (dialog._XSIRC != 0) return 1;
    app::PROMPTDIALOG prompt(app::ownWidgetOf(owner), "Kalkumax");
    // The window appears with the first revision's line, never empty.
    bool shown = false;
    const std::int16_t result = CHANGEPROJECTOZMASK(owner, dir, pa._XCOZMASKE, dialog._XCOZMASKENEW,
                                                    [&prompt, &shown](const std::string& line) {
                                                        prompt.DISPLAY(line, true);
                                                        if (!shown) prompt.show();
                                                        shown = true;
                                                    });
    prompt.hide();
    return result;
}

}  // namespace tamo::tender::filters
