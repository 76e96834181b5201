// The test process's one python3 answers a script as a python3 of its own
// does: the same output and exit status, in the caller's folder and
// environment, and a forked child runs one of its own.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/workbook_readback.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

namespace {

namespace sfs = std::filesystem;

// What a python3 of its own gives for the script.
readback::Result ownPython(const std::string& script, const std::vector<std::string>& args, bool withErrors) {
    // With -c, Python puts "-c" in sys.argv[0], so the appended args are what the script sees as
    // sys.argv[1:].
    std::vector<std::string> command{"/usr/bin/python3", "-c", script};
    command.insert(command.end(), args.begin(), args.end());
    return readback::runTool(command, withErrors);
}

// No expected text is written down: each script runs once in a fresh python3 and once through
// readback::python, and the two must agree. Tracebacks and syntax errors are compared in full when
// stderr is included.
TEST(ScriptServer, AnswersAsAPythonOfItsOwn) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> args;
    } cases[] = {
        {"output and arguments", "import sys\nprint('argv', sys.argv[1:])\nprint('ä€', end='')", {"a b", "'c'", ""}},
        {"stderr", "import sys\nprint('out')\nprint('err', file=sys.stderr)\nprint('out2')", {}},
        {"exit status", "import sys\nprint('before')\nsys.exit(3)", {}},
        {"exit with a message", "import sys\nsys.exit('stopped')", {}},
        {"exit with a truth", "import sys\nsys.exit(1 != 2)", {}},
        {"an exception", "print('before')\nraise ValueError('bad value')", {}},
        {"a syntax error", "print(", {}},
        {"a function over the script's names", "k = 2\ndef f(x): return x * k\nprint([f(i) for i in range(3)])", {}},
    };
    for (const auto& c : cases)
        for (bool withErrors : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withErrors ? " (stderr among the output)" : " (stderr apart)"));
            // Both runs get the same withErrors, so the order in which stdout and stderr mix is
            // compared too. For sys.exit(1 != 2) the status to match is 1, as True is an integer
            // in Python.
            const auto want = ownPython(c.script, c.args, withErrors);
            const auto got = readback::python(c.script, c.args, withErrors);
            EXPECT_EQ(got.status, want.status);
            EXPECT_EQ(got.out, want.out);
        }
}

TEST(ScriptServer, LinesAreSplitAsAShellCommandsAre) {
    // The script writes "a\r\n\nb": the carriage return is dropped, the blank line stays as an
    // empty string, and the last line counts although no newline ends it.
    EXPECT_EQ(readback::pythonLines("print('a\\r')\nprint()\nprint('b', end='')", {}),
              (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(readback::pythonLines("pass", {}).empty());
}

TEST(ScriptServer, RunsInTheCallersFolderAndEnvironment) {
    tamo::testsupport::TempFolder dir("scriptserver");
    const sfs::path before = sfs::current_path();
    // The folder and the environment belong to the whole process, so both are put back before the
    // first ASSERT, which would leave the test early.
    sfs::current_path(dir.path());
    ::setenv("TAMO_SCRIPT_SERVER_PROBE", "first", 1);
    const std::string script =
        "import os, tempfile\n"
        "print(os.getcwd())\n"
        "print(os.environ.get('TAMO_SCRIPT_SERVER_PROBE'))\n"
        "print(tempfile.gettempdir())\n";
    const std::string tmp = (dir.path() / "tmp").string();
    // tempfile passes over a TMPDIR it cannot write to, so the folder has to exist before the
    // second run.
    sfs::create_directories(tmp);
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied because a later setenv may invalidate the pointer getenv returned.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    const auto first = readback::pythonLines(script, {});
    ::setenv("TAMO_SCRIPT_SERVER_PROBE", "second", 1);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // Python caches gettempdir() within a process, so this run shows that the first answer is not
    // carried over to the next script.
    const auto second = readback::pythonLines(script, {});
    ::unsetenv("TAMO_SCRIPT_SERVER_PROBE");
    // A variable removed by the caller must vanish for the script as well, where os.environ.get
    // then prints None.
    const auto third = readback::pythonLines(script, {});
    if (oldTmp)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    sfs::current_path(before);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], dir.path().string());
    EXPECT_EQ(first[1], "first");
    EXPECT_EQ(second, (std::vector<std::string>{dir.path().string(), "second", tmp}));
    ASSERT_EQ(third.size(), 3u);
    EXPECT_EQ(third[1], "None");
}

// What a script leaves open is closed before the answer, as at the end of a
// python3 of its own: an archive written without close() is whole.
TEST(ScriptServer, WhatAScriptLeftOpenIsClosedBeforeItsAnswer) {
    tamo::testsupport::TempFolder dir("scriptserver");
    const std::string zip = dir.file("left-open.zip");
    // ZipFile writes the archive's directory on close, and without it the reading script below
    // would raise an error instead of listing A.TXT.
    const auto wrote = readback::python(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "z.writestr('A.TXT', 'text')\n",
        {zip});
    ASSERT_EQ(wrote.status, 0) << wrote.out;
    const auto read = readback::pythonLines("import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).namelist())",
                                            {zip});
    EXPECT_EQ(read, (std::vector<std::string>{"['A.TXT']"}));
}

TEST(ScriptServer, AForkedChildRunsAPythonOfItsOwn) {
    (void)readback::python("pass", {});  // the server is up
    const pid_t child = tamo::testsupport::forkWithTimeLimit();
    if (child == 0) {
        // getpid() is evaluated in the child, so status 7 means the script's python3 was started
        // by the child itself; one started by the test process has another parent and gives 1.
        const auto r = readback::python("import os, sys\nsys.exit(7 if os.getppid() == int(sys.argv[1]) else 1)",
                                        {std::to_string(::getpid())});
        ::_exit(r.status);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    // The child's run and exit must leave the parent's python3 answering.
    EXPECT_EQ(readback::python("print('still here')", {}).out, "still here\n");
}

}  // namespace
