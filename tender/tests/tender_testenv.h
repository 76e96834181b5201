#pragma once
// A temporary installation with one project folder for the bill-of-quantities
// model tests, and a reader of table structures that is not ours (dbfread).
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "common/tenderlink.h"
#include "data/tests/projects_testenv.h"
#include "testsupport/testsupport.h"

namespace tender_test {

namespace stdfs = std::filesystem;

// TEMP as it was: later tests of the program must not find it pointing at a
// removed folder.
inline std::optional<std::string> tempVariable() {
    const char* t = std::getenv("TEMP");
    return t ? std::optional<std::string>(t) : std::nullopt;
}
inline void restoreTempVariable(const std::optional<std::string>& old) {
    if (old)
        ::setenv("TEMP", old->c_str(), 1);
    else
        ::unsetenv("TEMP");
}

class TenderEnv : public projects_test::ProjectsEnv {
protected:
    void SetUp() override {
        oldTemp_ = tempVariable();
        ProjectsEnv::SetUp();
        setIni("Login", "STATIONID", "CLIENT 1");
        project = projects / "P1";
        stdfs::create_directories(project);
        tamo::app::setCurrentProjectDirectory(project.string());
        tamo::common::setCurrentRevisionNumber(3);
    }
    void TearDown() override {
        tamo::common::setCurrentRevisionNumber(0);
        ProjectsEnv::TearDown();
        restoreTempVariable(oldTemp_);
    }
    std::string in(const std::string& name) const { return (project / name).string(); }
    stdfs::path project;

private:
    std::optional<std::string> oldTemp_;
};

// Per table: "NAME TYPE LEN.DEC, ..." and the code page that dbfread reads
// from the header, e.g. "OZ C20.0, STUFE1 N2.0 | cp850"; "error ..." when it
// cannot read it.
inline std::vector<std::string> readStructures(const std::vector<std::string>& tables) {
    return readback::pythonLines(
        "import sys, dbfread\n"
        "for p in sys.argv[1:]:\n"
        "  try:\n"
        "    t = dbfread.DBF(p, load=False)\n"
        "    print(', '.join('%s %s%d.%d' % (f.name, f.type, f.length, f.decimal_count) for f in t.fields)"
        " + ' | ' + t.encoding)\n"
        "  except Exception as e:\n"
        "    print('error', e)\n",
        tables, false);
}

// Rows of a table as dbfread reads them: the fields joined by "|", CR LF
// shown as "/".
inline std::vector<std::string> dbfreadRows(const stdfs::path& table, const std::vector<std::string>& fields) {
    std::vector<std::string> args{table.string()};
    args.insert(args.end(), fields.begin(), fields.end());
    return readback::pythonLines(
        "import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1]):\n"
        "  print('|'.join(str(r[f] if r[f] is not None else '').replace('\\r\\n', '/') "
        "for f in sys.argv[2:]))\n",
        args, false);
}

// A fixed-column line: the kind, then each text at its column (from 1).
inline std::string columnLine(const std::string& kind,
                              const std::vector<std::pair<std::size_t, std::string>>& parts = {}) {
    std::string line = kind;
    for (const auto& [column, text] : parts) {
        if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
        line.replace(column - 1, text.size(), text);
    }
    return line;
}

}  // namespace tender_test
