#pragma once
// The demo tour: the main job on the demo installation from start to end, as
// the CAD side and a user drive it. The CAD side opens the project and a
// drawing, places a light and sets its text, runs the cable manager and the
// fitting generator; the result manager then builds the take-off, the bill of
// materials, the cable run list, the riser routes, the device list and the
// room book. Every dialog is answered by an answer script; the tour prints
// each step, the dialogs it showed (with their pictures) and the files it
// wrote. scripts/run (demotour) and the program test "demo tour" run it.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::tour {

struct Output {
    std::string path;  // absolute
    std::uintmax_t size = 0;
    long rows = -1;  // a table's record count from its header; -1 for other files
};

// A document a user takes away (workbook, Word document, exchange file),
// the output that wrote it: the report's name as the output dialog lists it,
// or the print or export that made it.
struct Document {
    std::string path;  // absolute
    std::uintmax_t size = 0;
    std::string output;
};

struct Shown {
    std::string kind;  // "dialog" or "box"
    std::string name;  // the dialog's class, the box's text
    std::string caption;
    std::string picture;  // kept copy under <run>/pictures, empty when none was taken
};

struct Step {
    std::string title;
    std::vector<Shown> shown;
    std::vector<Output> outputs;
    std::vector<Document> documents;
    // Outputs whose report the program does not have yet: it says so in a box.
    bool reportLater = false;
    std::vector<std::string> problems;
};

struct Result {
    std::vector<Step> steps;
    // Problems on the list of faults still open: shown, not failing.
    std::vector<std::string> open;
    bool ok() const;
    // Every output of every step.
    std::vector<Output> outputs() const;
    // Every document of every step.
    std::vector<Document> documents() const;
};

// Whether the tour ends by reading every document back (and checking the
// list of faults still open against what the read-back found), or stops
// after the program's steps: a check of what the steps show needs no
// read-back.
enum class ReadBack { Documents, None };

// Runs the tour on a program started with an answer script whose project is
// not chosen yet; prints each step to `out` as it goes.
Result run(harness::Program& p, std::ostream& out, ReadBack readBack = ReadBack::Documents);

// The documents of a tour of an English edition against those of a German
// tour (checkacross.py): the folders the tours ran in, each keeping its
// documents' manifest. Every difference, one a line; a comparison that does
// not run is one too.
std::vector<std::string> compareEditions(const std::string& germanRoot, const std::string& root,
                                         const std::string& edition);

// The read-back of the documents (tests/program/checkdocuments.py) the tour runs.
extern const char* const kCheckDocumentsScript;
// Its checks across documents (tests/program/checkacross.py), which it
// imports from its own folder.
extern const char* const kCheckAcrossScript;

}  // namespace tamo::tour
