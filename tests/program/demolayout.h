#pragma once
// The demo installation: program, master-data and settings folders and a
// sample project under one root. scripts/demo-install and the program test
// harness both lay it out through this one implementation (the demolayout
// tool wraps it for the script).
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tamo::demo {

struct Layout {
    std::string root;
    std::string program() const { return root + "/program"; }    // program file and MVLT.INI
    std::string data() const { return root + "/data"; }          // master data (METADATA)
    std::string projects() const { return root + "/projects"; }  // project root, "Demo" inside
    std::string temp() const { return root + "/temp"; }          // exchange folder (TEMP)
    std::string home() const { return root + "/home"; }          // user preferences
    std::string runtime() const { return root + "/runtime"; }    // XDG_RUNTIME_DIR
    std::string programFile() const { return program() + "/tamocad"; }
};

// Where a layout takes the program and the master data's text from: an
// installed tree when the calling tool runs from one (<prefix>/libexec/tamocad
// beside <prefix>/bin/tamocad), else the build's (the arguments).
struct Sources {
    std::string programFile;
    std::string masterData;
};
Sources sources(const std::string& builtProgram, const std::string& builtMasterData);

// Lays out a fresh installation under `root` (removed first) with a copy of
// `programFile`; false with the reason in `error`.
// `edition` is the licence key the CAD side names ("DE", "US", "UK"); the
// German edition shows the program in its own language with every feature.
bool layOut(const std::string& root, const std::string& programFile, const std::string& masterDataSource,
            std::string& error, const std::string& edition = "DE");

// What a copy held once copyLayout had copied it: each entry below its root
// with its inode, type and permissions, size and times, so that a later copy
// into the same folder tells what a run changed there.
struct CopyStamp {
    unsigned long long inode = 0;
    unsigned mode = 0;
    long long size = 0;
    long long modified = 0;  // ns
    long long changed = 0;   // ns (the inode's change time, which no program can set)
    bool operator==(const CopyStamp&) const = default;
};
using CopyStamps = std::map<std::string, CopyStamp>;

// Lays out under `root` (removed first) a copy of the installation layOut
// made under `from` with the same master data and edition: the same files,
// the program linked, and the settings and the drawing register that name
// the installation's folders written for `root`. For a process that lays out
// many installations of one edition. With `stamps` of an earlier copy that
// `root` holds, only what differs from them is removed and copied again
// (most of a layout no run writes); `stamps` then holds the new copy's.
bool copyLayout(const std::string& from, const std::string& root, const std::string& masterDataSource,
                std::string& error, const std::string& edition = "DE", CopyStamps* stamps = nullptr);
// Whether copyLayout copies an edition's layout: not the customer edition's,
// whose project register holds the demo project's folder too.
bool layoutCopies(const std::string& edition);

// A process that lays out many installations builds the master data of each
// edition once into a folder under `folder` (kept there; the caller removes
// it) and copies it from there; empty: built into every layout.
void cacheMasterData(const std::string& folder);

// The properties of the settings record every installation drawing of the
// sample project holds (property ID, value): the building it belongs to and
// its scale (drawing units in metres, in the US edition in feet).
const std::vector<std::pair<int, std::string>>& drawingSettings(const std::string& edition = "DE");

// Adds a further project folder beside "Demo" with its settings file.
bool addProject(const Layout& layout, const std::string& name);

}  // namespace tamo::demo
