#pragma once
// Drives the real program: lays out a demo installation in a folder of its
// own, starts tamocad on a private bus with an answer script for its dialogs
// and boxes, plays the CAD side through the cadsim library and ends the
// program with service 790, checking that it ends, leaves no process behind
// and no stray file in the exchange folder.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/privatebus.h"
#include "tests/program/demolayout.h"
#include "testsupport/runtool.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::harness {

class Program {
public:
    // `name` names the run's folder and its pictures; `edition` the licence.
    explicit Program(const std::string& name, const std::string& edition = "DE");
    // A run laid out afresh in `root` (removed first) that stays there after
    // the run, pictures and answer log included: the demo tour's folder.
    Program(const std::string& name, const std::string& edition, const std::string& root);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const demo::Layout& layout() const { return layout_; }
    const std::string& edition() const { return edition_; }
    // A text of the demo's data (a German one, as the German demo holds it)
    // as this run's demo holds it: in an English edition its English data
    // term (ENGLISH/oylang.tsv of the master data's source), else itself.
    std::string dataText(const std::string& german) const;
    // An interface text (a German one) as this run's edition shows it: in an
    // English edition its English term (oxlang.tsv), else itself.
    std::string uiText(const std::string& german) const;
    bool laidOut() const { return laidOut_; }

    // The answer script (format: platform/gui/testscript.h); may be rewritten
    // while the program runs.
    void setScript(const std::string& text);
    // The script last set.
    const std::string& script() const { return scriptText_; }
    // Starts the program; without a script it runs as a user would start it
    // offscreen. False (see problem()) when it does not come up.
    bool start(bool withScript = true);
    // The locale the program runs under (before start()): "de_DE.UTF-8" for a
    // German desktop. Without it the caller's LC_ALL or LANG, else C.UTF-8.
    void setLocale(const std::string& locale) { locale_ = locale; }
    // The X display the program shows its windows on (before start()), as a
    // user's session gives it; without one it runs offscreen.
    void setDisplay(const std::string& display) { display_ = display; }
    // A disk that fails under the program (before start()): the program's
    // TAMO_FAULT (platform/fs/fault.h), e.g. "ENOSPC:1+@<project>/.full",
    // which fails the writes of the project folder while that file exists.
    void setFault(const std::string& text) { fault_ = text; }
    // Milliseconds from starting the program to the automation server's
    // first answer, of the last start() that came up.
    double startMs() const { return startMs_; }
    // The program's CPU time (all its threads) up to that answer, in
    // milliseconds: on a loaded machine the wall time is mostly waiting.
    double startCpuMs() const { return startCpuMs_; }
    bool running();
    pid_t pid() const { return pid_; }
    // The run's private bus (after start()): a second program joins it there.
    std::string busAddress() const;

    cadsim::CadSim& cad() { return *cad_; }
    // The title the CAD window is published with (before start()): the
    // program finds an AutoCAD host by its window's title.
    void setCadTitle(const std::string& title) { cadTitle_ = title; }
    // Lets cadsim serve a DDE service of the CAD host on the run's private
    // bus (the program's key-ins arrive there); after start(). What arrives:
    // cad().ddeCommands().
    bool serveDde(const std::string& service, const std::string& topic);
    // Calls the service with the CAD window's handle and waits for its answer.
    bool service(int number, int timeoutMs = 10000);
    // Whether this edition's main window offers the project navigator: the
    // customer editions' menus do; every other edition's window carries the
    // database server's menu, and its user works in a project the CAD side
    // chooses.
    bool menuChoosesProject() const;
    // Makes `project` (a folder below the project root, or a full path) the
    // current project as this edition's user does: through the main window's
    // project navigator where the menu offers it (the script answers the
    // navigator), else as the CAD side switches to the folder its drawing
    // lies in (the folder in the exchange file, service 769). False when the
    // command or the service had no answer.
    bool chooseProject(const std::string& project = "Demo");

    // What the program showed: one entry per line of the script's log.
    std::vector<std::vector<std::string>> shown() const;
    // From here on shown() leaves out what the program showed so far (a
    // case's preparation through the program); the censuses read it all.
    void shownFromHere();
    // The shown entries of one kind ("dialog", "box", "file", "png", "fail").
    std::vector<std::vector<std::string>> shown(const std::string& kind) const;
    std::string errorOutput() const;
    // What the program handed the desktop's opener (xdg-open), one call a line.
    std::string opened() const;

    // Files the CAD side or the program may leave in the exchange folder.
    void allowFile(const std::string& name) { allowed_.insert(name); }
    // A file of the installation, the master data or the projects (relative
    // to the layout's root, e.g. "projects/Demo/MVLT.INI") that the case
    // writes before the program first starts, with the reason a user's world
    // has it so; a `relative` ending in "*" names every file whose path
    // begins with what stands before it. Every such write is listed in the census folder's
    // "written-before-start.txt", with its reason or "-": a case should meet
    // the demo as shipped, or make what it needs through the program.
    void allowWrittenBeforeStart(const std::string& relative, const std::string& reason) {
        writtenBefore_[relative] = reason;
    }
    // A run of an English edition that shows German or untranslated texts
    // on purpose (a case that takes a term out of the term table), with the
    // reason: the census of English screens leaves its screens out.
    void keepOutOfEnglishCensus(const std::string& reason) { outOfEnglishCensus_ = reason; }

    // What the dialogs showed cut or misplaced (the "layout" lines of the
    // log, layoutcheck.h), each as its finding's line, but for those the
    // resources hold by design (tools/mkmasterdata/tests/fixtures/
    // dialoglayout_known.tsv) and a file path wider than its edit.
    std::vector<std::string> layoutFindings() const;

    // Service 790; true when the program ended by itself with status 0, left
    // no process and no stray file behind, and no dialog showed a layout
    // finding.
    bool end(int timeoutMs = 10000);
    const std::string& problem() const { return problem_; }

    // Where the program puts its pictures: <TAMO_GUI_PNG_DIR>/<name> when the
    // caller's environment names a folder (they stay there), else a folder of
    // the run, removed with it.
    const std::string& pictureDir() const { return pngDir_; }
    // Copies the pictures taken into <build>/screenshots/program/<name>-*.png.
    std::vector<std::string> keepPictures() const;

private:
    void stop();
    // Notes in censusFolder() what the run opened (see there), and for an
    // English edition in englishCensusFolder() what its screens showed German.
    void recordCensus() const;
    // Notes there the files the case wrote before the first start, with their reasons.
    void recordWrittenBefore(const std::vector<std::string>& files) const;
    // The reason a case gave for writing `file` before the first start, "-" for none.
    std::string writtenBeforeReason(const std::string& file) const;
    std::set<std::string> exchangeFiles() const;
    // Every line of the script's log, shownFromHere() or not.
    std::vector<std::vector<std::string>> allShown() const;

    std::string name_;
    std::string edition_;
    // The run's own folder above the layout; process ids repeat across PID
    // namespaces, so two runs side by side must not share a folder by name.
    std::string runDir_;
    bool keep_ = false;  // the run's folder stays
    demo::Layout layout_;
    bool laidOut_ = false;
    std::unique_ptr<automation::PrivateBus> bus_;
    std::unique_ptr<cadsim::CadSim> cad_;
    std::string script_, scriptText_, pngDir_;
    std::string cadTitle_;
    std::string display_;
    std::string fault_;
    std::string locale_;
    pid_t pid_ = -1;  // negative once ended: its process group
    int lastStatus_ = 0;
    double startMs_ = 0;
    double startCpuMs_ = 0;
    std::set<std::string> before_, allowed_;
    // The installation's, master data's and projects' files as laid out
    // (size and change time), until the first start compares them.
    std::map<std::string, std::pair<std::uintmax_t, long long>> laidOutFiles_;
    bool startedOnce_ = false;
    std::size_t shownFrom_ = 0;  // log lines shown() leaves out
    std::map<std::string, std::string> writtenBefore_;
    std::string outOfEnglishCensus_;
    std::string problem_;
};

// Where each run notes, one line each, the dialog resources it opened
// ("dialog <resource>") and the output lists it wrote ("report <id>"), in
// "<name>.txt" of its run: the census of what a user reaches reads them.
std::string censusFolder();
// The dialog resources and the report table of the sources.
std::string sourceDialogFolder();
std::string sourceReportTable();

// Runs a program with its arguments and no shell (the scratch folder's path
// may hold blanks and quotes): a program without "/" is searched in PATH,
// `env` is added to the environment. Its wait status (-1 when it could not
// be started) and what it printed on stdout and stderr.
// A run on the folder the harness picks (a memory file system where there
// is one), or with `onDisk` one laid out in `diskFolder`, a folder beside the
// build (its caller removes it): a disk file system writes back and renames
// as a memory one does not, and a check of files changed under the program
// runs on both.
std::unique_ptr<Program> programOn(bool onDisk, const std::string& name, const std::string& diskFolder);
// A folder beside the build for programOn, named for the case and this process.
std::string diskFolder(const std::string& name);
// Whether a folder lies on a memory file system.
bool onMemoryFileSystem(const std::string& dir);
// A file's bytes, empty when it cannot be read.
std::string readBytes(const std::string& path);
// Where the runs' layouts take the program and the master data from.
demo::Sources demoSources();

using ToolRun = testsupport::ToolResult;
inline ToolRun runTool(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    return testsupport::runTool(argv, true, env);
}

// The name of an edition's run of a case: `name` for the German edition, else
// "<name>-<edition>", so the runs of one case in several editions stay apart.
std::string editionRun(const std::string& name, const std::string& edition);

// A text as one "quoted" word of an answer script (\" and \\ inside), for
// paths and texts that hold blanks or quotes.
std::string scriptWord(const std::string& text);

// Splits a log line's field back into its text (\t, \n, \r).
std::string unescape(const std::string& field);

// Answers the project navigator with the demo project and the questions a
// first opening of it asks: for chooseProject() in the customer editions; in
// the others the CAD side chooses and only the questions may come.
inline constexpr const char* kChooseDemo =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "box 6 Query\n"
    "box 6 Einrichten\n";

// A project of the user's own, made as this edition's user makes one. Where
// the menu offers the project navigator: "Neu ..." on the project root, its
// name, OK and the question whether to set it up; `script` answers that (put
// it first in the run's script). Elsewhere the CAD side switches to the new
// folder its drawing was saved in, and the switch sets the project up.
// After start(), `make` does so and answers whether the project's folder then
// holds its tables.
struct NewProject {
    std::string name;
    std::string folder;  // below the layout's project root
    std::string script;
    bool make(Program& p) const;
};
NewProject newProject(const Program& p, const std::string& name);

// What a run showed (class, caption, text of each dialog and box) and what
// the program wrote to stderr, for a failing check's message.
inline std::string dump(const Program& p) {
    std::string out = "\nshown:\n";
    for (const auto& f : p.shown()) {
        for (const auto& x : f) out += x + " | ";
        out += "\n";
    }
    return out + "output:\n" + p.errorOutput();
}

// The classes of the dialogs shown, in order.
inline std::vector<std::string> classes(const Program& p) {
    std::vector<std::string> out;
    for (const auto& d : p.shown("dialog")) out.push_back(d.at(1));
    return out;
}

// "field|field|..." of every live record of a table (memo fields whole,
// character fields trimmed when asked); one "<cannot open ...>" line when the
// table cannot be opened.
std::vector<std::string> tableRecords(const std::string& table, const std::vector<std::string>& fields,
                                      bool trim = false);

// The German edition's own words: the German side of its term tables, the
// descriptions of its settings files and the demo's texts, without those
// that are English as well (the English side of the tables holds them: names,
// units, codes). An English screen or page shows none of them.
const std::set<std::string>& germanEditionWords();
// The German edition's words in `text`, in order, each once.
std::vector<std::string> germanWordsIn(const std::string& text);
// What the texts beside the pictures in `dir` (a dialog's or box's words,
// "<picture>.txt") hold of those words: one line a picture, "<file>: words".
std::vector<std::string> germanInPictures(const std::string& dir);

// A German word or an untranslated mark an English screen showed: `where` is
// the dialog's picture ("<class>" or "<class>-<page>"), "box" for a message
// box, "<class> <resource>" for a layout finding; `what` the word or
// "<<untranslated>>"; `text` the line of the screen it stood in.
struct ScreenFinding {
    std::string where;
    std::string what;
    std::string text;
};
// What the pictures' texts in `pictureDir` and the boxes, dialog captions and
// layout findings of a run's log (`shown`) hold of the German edition's words
// and of untranslated marks, each (where, what) once.
std::vector<ScreenFinding> englishScreenFindings(const std::string& pictureDir,
                                                 const std::vector<std::vector<std::string>>& shown);
// Where every run of an English edition notes its findings, one file a run
// ("<name>.tsv": edition, where, what, text a line), for the census.
std::string englishCensusFolder();
// The findings the census knows of and does not fail on yet (source tree).
std::string sourceEnglishOpenList();
// The dialogs only German runs open, with the reason (the census).
std::string sourceGermanRunsOnlyList();
// The commands cases give by name that their edition's menu does not offer,
// with the reason (the census).
std::string sourceCommandsOutsideMenusList();

}  // namespace tamo::harness
