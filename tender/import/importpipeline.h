#pragma once
// The one way every import runs: the whole file is read and checked before
// the project is touched; then, inside one table-set unit, the project's
// state is read and the rows to write are built, the user's questions are
// asked and the rows are written; the unit is committed only when every step
// went through. A refusal, a No or a failed write rolls the unit back, so the
// project folder is byte for byte as it was before (reading the settings or
// bringing a table up to date writes, and those writes go back too).
//
// The importer says what it reads and what it writes through the steps; the
// entry points the menus and the CAD side call keep their own results as
// thin adapters of the outcome.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/storage/tableset.h"
#include "app/values/windowhandle.h"
#include "tender/import/importcheck.h"

namespace tamo::tender {

// How an import ended. A user's No or Cancel is no refusal, and a refused
// file is no failed save.
enum class IMPORTOUTCOME {
    Done,       // the rows were written and the unit committed
    Cancelled,  // the user said No or cancelled a question
    Refused,    // the file (or the project's state) does not allow the import; said so
    NotSaved,   // a write failed; said so, the project as it was
};

// The files the unit keeps: names in the project folder and name prefixes
// (a revision's tables), as the table-set change takes them.
struct IMPORTUNITFILES {
    std::string folder;
    std::vector<std::string> files;
    std::vector<std::string> prefixes;
    // Tables every workstation keeps open and writes (the project settings,
    // the revision list): journaled record by record, so that undoing the
    // unit leaves what another workstation wrote meanwhile.
    std::vector<std::string> shared{};
};

// The steps of one import. Each may be left empty. `check` runs before the
// unit begins and must touch nothing in the project folder; the others run
// inside the unit.
struct IMPORTSTEPS {
    // Reads the whole file and checks it whole; a fault refuses it with the
    // refusal box. A fault without a reason refuses silently (the step said
    // why itself).
    std::function<std::optional<IMPORTFAULT>()> check;
    // Reads what the import needs of the project and builds the rows.
    std::function<IMPORTOUTCOME()> build;
    // The user's questions (overwrite?).
    std::function<IMPORTOUTCOME()> ask;
    // Writes the rows; NotSaved after its own message.
    std::function<IMPORTOUTCOME()> apply;
    // What a failed write says when the reason is no read-only project (the
    // importer's own message); "Die Daten konnten nicht gespeichert werden:"
    // with the file when empty. A system reason follows it.
    std::string notSavedText;
};

// The steps of an importer object with check() (optional), build(), ask()
// (optional) and apply(): on every ending but Done it closes its handles
// (close()), so that the unit is undone with nothing of the project held
// open; a refused check closes them too.
template <class Import>
IMPORTSTEPS closingSteps(Import& imp) {
    IMPORTSTEPS steps;
    const auto closing = [&imp](IMPORTOUTCOME o) {
        if (o != IMPORTOUTCOME::Done) imp.close();
        return o;
    };
    if constexpr (requires { imp.check(); })
        steps.check = [&imp] {
            auto fault = imp.check();
            if (fault) imp.close();
            return fault;
        };
    steps.build = [&imp, closing] { return closing(imp.build()); };
    if constexpr (requires { imp.ask(); }) steps.ask = [&imp, closing] { return closing(imp.ask()); };
    steps.apply = [&imp, closing] { return closing(imp.apply()); };
    return steps;
}

// Runs the steps in their order around the unit `change` (begun on `unit`
// after the check; extended by the steps when they learn more files).
IMPORTOUTCOME RUNIMPORT(app::WindowHandle owner, const std::string& file, const IMPORTUNITFILES& unit,
                        app::TableSetChange& change, IMPORTSTEPS& steps);

// The failure box of a write that did not happen, with the reason that
// fits: a project the user may not write to says so as every program part
// does ("Das Projekt ist schreibgeschützt ..."); a full disk, a quota or no
// file descriptor left gives the system's reason with the file; else the
// importer's own text. Always NotSaved.
IMPORTOUTCOME IMPORTNOTSAVED(app::WindowHandle owner, const std::string& folder, const std::string& file,
                             const std::string& ownText, int error);

// The system's reason for `error` in the edition's words when it is a full
// disk, a quota, no file descriptor left, a file too large or an I/O error;
// empty for any other error.
std::string importSystemReason(int error);

// The error a failed write is told with: `error` when it is a system or a
// read-only reason, else the folder's own when it takes no new file.
int importFailureReason(const std::string& folder, int error);

// The text of that box (for tests and for importers with a box of their own).
std::string importNotSavedText(const std::string& folder, const std::string& file, const std::string& ownText,
                               int error);

// A private work folder of an import outside the project (in the system's
// temporary folder), for its working copies and work tables; empty when none
// can be made. Its name carries the process id, so that the folders an import
// killed before it could clean up are removed here, by the next import on
// this machine, once their process has gone.
std::string makeImportWorkFolder();
// Removes such a folder with what it holds (nothing for an empty name).
void removeImportWorkFolder(const std::string& folder);
// Removes in `temp` the work folders of processes that no longer run
// (only folders of this user; links are never followed).
void removeOrphanedImportWorkFolders(const std::string& temp);

// The numeric results the entry points answer to the CAD side and the menus.
inline std::int16_t importResult01(IMPORTOUTCOME o) { return o == IMPORTOUTCOME::Done ? 0 : 1; }
inline std::int16_t importResult21(IMPORTOUTCOME o) { return o == IMPORTOUTCOME::Done ? 2 : 1; }

// The lines of a file with the number of each, counted once as the file is
// split (line ends CR LF or LF removed; an end-of-file mark ends the text).
struct IMPORTLINE {
    long number;
    std::string_view text;
};
std::vector<IMPORTLINE> importNumberedLines(std::string_view bytes);

// The duplicate check of bills with one row per OZ: the first key that
// comes twice, nullopt when none does. `shown` turns a key into the number
// the message names.
class IMPORTKEYS {
public:
    // False when the key was seen before.
    bool add(const std::string& key) { return seen_.insert(key).second; }

private:
    std::set<std::string> seen_;
};

// "Positionsnummer <oz> doppelt vergeben." as the GAEB import says it, at
// the line of the second.
IMPORTFAULT importDuplicateOz(long line, const std::string& shownOz);

}  // namespace tamo::tender
