#pragma once
// Builds the language files of a master-data directory (OXLANG.INI,
// OXLANG.DBF, OYLANG.INI and each language's OYLANG.DBF, with their index
// files) and the demo symbol library (OXSL.INI and the 3D position files,
// OXSLGR.DBF, OXSL.DBF, the cell pictures in the symbol-file directory) from
// the readable text under resources/masterdata.
#include <map>
#include <optional>
#include <string>

namespace tamo::masterdata {

// The English data language's terms of the source (ENGLISH/oylang.tsv): each
// German text with its English; none (with a message on stderr) when the
// table cannot be read or is malformed.
std::optional<std::map<std::string, std::string>> englishDataTerms(const std::string& source);

// False (with a message on stderr) on unreadable or malformed text.
// The symbol-file directory defaults to SYMLIBS beside the master-data directory.
// The edition ("DE", "US", "UK") decides the unit of the raceway devices
// (inches in the US edition, millimetres elsewhere) and the language of the
// symbols' short texts (English in the US and UK editions).
bool build(const std::string& source, const std::string& target, const std::string& symbolFiles = {},
           const std::string& edition = "DE");

// Writes the demo project's bill of quantities (demo/lv.tsv of the source:
// settings, a revision with its table set, titles and positions) into the
// project folder and makes the revision its base bill of quantities. The
// settings go into the table the edition ("DE", "US", "UK") reads.
bool buildDemoProject(const std::string& source, const std::string& projectDir, const std::string& edition = "DE");

// Writes the demo installation's drawing-number registers (demo/oxzl.tsv and
// demo/zl.tsv of the source) into the master-data directory, through the
// registers themselves; the German register's entries name their drawings
// in the project folder. The English editions ("US", "UK") name the project
// register's project and titles in English.
bool buildDemoRegisters(const std::string& source, const std::string& masterDir, const std::string& projectDir,
                        const std::string& edition = "DE");

}  // namespace tamo::masterdata
