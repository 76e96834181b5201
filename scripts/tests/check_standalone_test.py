#!/usr/bin/env python3
"""Runs scripts/check-standalone on a small throwaway tree with a unity batch."""

import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      'check-standalone')
CXX = shutil.which('c++') or shutil.which('g++')

FILES = {
    'lib/good.h': '#pragma once\n#include <string>\ninline std::string good() { return "g"; }\n',
    # Leans on <string> from whoever includes it first.
    'lib/bad.h': '#pragma once\ninline std::string bad() { return "b"; }\n',
    # Only the build's define makes it compile: the flags must be the build's.
    'lib/sub/flagged.h': '#pragma once\nstatic_assert(TAMO_FLAG == 7);\n',
    # Test headers are not checked unless named.
    'lib/tests/helper.h': 'inline std::string helper();\n',
    'lib/a.cpp': '#include <vector>\nstd::vector<int> a() { return {TAMO_FLAG}; }\n',
    # Compiles only after a.cpp in the batch.
    'lib/b.cpp': 'std::vector<int> b() { return {2}; }\n',
    'lib/c.cpp': 'int c() { return TAMO_FLAG; }\n',
}


def git(root, *args):
    subprocess.run(['git', '-C', root, '-c', 'user.name=t', '-c', 'user.email=t@t', *args],
                   check=True, capture_output=True)


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def configure(root):
    """A build folder as CMake leaves it: lib/a.cpp and lib/b.cpp only in a
    unity batch, lib/c.cpp on its own, each with a precompiled header forced
    in that would hide what bad.h and b.cpp lack."""
    build = os.path.join(root, 'build')
    batch = os.path.join(build, 'unity', 'lib', 'lib_0.cpp')
    write(root, 'build/unity/lib/lib_0.cpp', '#include "lib/a.cpp"\n#include "lib/b.cpp"\n')
    pch = os.path.join(build, 'CMakeFiles', 'lib.dir', 'cmake_pch.hxx')
    write(root, 'build/CMakeFiles/lib.dir/cmake_pch.hxx', '#include <string>\n#include <vector>\n')
    # The commands quote their paths as CMake's do: the folder may hold blanks and quotes.
    q = shlex.quote
    flags = f'{CXX} -DTAMO_FLAG=7 -I{q(root)} -std=c++20 -Winvalid-pch -include {q(pch)}'
    db = [{'directory': build, 'file': batch,
           'command': f'{flags} -o CMakeFiles/lib.dir/lib_0.cpp.o -c {q(batch)}'},
          {'directory': build, 'file': os.path.join(root, 'lib/c.cpp'),
           'command': f'{flags} -o CMakeFiles/lib.dir/c.cpp.o -c {q(root + "/lib/c.cpp")}'}]
    write(root, 'build/compile_commands.json', json.dumps(db))


def make_tree(root):
    """Two commits on main (the second touches no source), then configured."""
    for rel, text in FILES.items():
        write(root, rel, text)
    write(root, '.gitignore', '/build/\n')
    git(root, 'init', '-q', '-b', 'main')
    git(root, 'add', '.')
    git(root, 'commit', '-qm', 'base')
    write(root, 'NOTES', 'no source\n')
    git(root, 'add', 'NOTES')
    git(root, 'commit', '-qm', 'notes')
    configure(root)


@unittest.skipUnless(CXX and shutil.which('git'), 'needs a C++ compiler and git')
class StandaloneCheck(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.root = os.path.realpath(tmp.name)
        make_tree(self.root)

    def run_check(self, *args):
        env = dict(os.environ)
        env.pop('TAMO_BUILD_DIR', None)
        proc = subprocess.run([sys.executable, SCRIPT, '--root', self.root, '-j', '2', *args],
                              capture_output=True, text=True, timeout=120, env=env,
                              cwd=self.root)
        failed = sorted(line.split()[1] for line in proc.stdout.splitlines()
                        if line.startswith('FAIL '))
        return proc.returncode, failed, proc.stdout + proc.stderr

    def test_selection(self):
        # name, setup, arguments, exit code, files named as failing, text in the output
        def branch_touches_b(root):
            git(root, 'checkout', '-qb', 'topic')
            write(root, 'lib/b.cpp', FILES['lib/b.cpp'] + '// changed\n')
            git(root, 'commit', '-qam', 'b')

        def main_merges_b(root):
            branch_touches_b(root)
            git(root, 'checkout', '-q', 'main')
            git(root, 'merge', '-q', '--no-ff', '-m', 'merge', 'topic')

        def uncommitted_edit(root):
            write(root, 'lib/c.cpp', FILES['lib/c.cpp'] + '// edited\n')

        def new_unbuilt_source(root):
            write(root, 'lib/new.cpp', 'int n;\n')

        cases = [
            ('headers only when nothing changed', None, [], 1, ['lib/bad.h'],
             '3 header(s), 0 source(s)'),
            ('the branch\'s change against main', branch_touches_b, [], 1,
             ['lib/b.cpp', 'lib/bad.h'], '1 source(s)'),
            ('on main, what the last merge brought', main_merges_b, [], 1,
             ['lib/b.cpp', 'lib/bad.h'], '1 source(s)'),
            ('an edit not yet committed', uncommitted_edit, [], 1, ['lib/bad.h'],
             '1 source(s)'),
            ('every source', None, ['--all'], 1, ['lib/b.cpp', 'lib/bad.h'], '3 source(s)'),
            ('a source the build does not compile', new_unbuilt_source, [], 1, ['lib/bad.h'],
             'note: lib/new.cpp: no compile command'),
            ('named files, a test header too', None,
             ['lib/good.h', 'lib/tests/helper.h', 'lib/a.cpp'], 1, ['lib/tests/helper.h'],
             '2 header(s), 1 source(s) (named)'),
            ('all compile alone', None, ['lib/good.h', 'lib/sub/flagged.h', 'lib/c.cpp'], 0, [],
             '0 failed'),
        ]
        for name, setup, args, code, failed, text in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                self.root = os.path.realpath(tmp)
                make_tree(self.root)
                if setup:
                    setup(self.root)
                got_code, got_failed, out = self.run_check(*args)
                self.assertEqual(got_code, code, out)
                self.assertEqual(got_failed, failed, out)
                self.assertIn(text, out)

    def test_error_names_the_cause(self):
        code, failed, out = self.run_check('lib/bad.h')
        self.assertEqual(code, 1)
        self.assertIn("'string' in namespace 'std' does not name a type", out.replace('‘', "'")
                      .replace('’', "'"))
        self.assertIn('do not compile alone', out)

    def test_unusable_setup(self):
        shutil.rmtree(os.path.join(self.root, 'build'))
        code, _, out = self.run_check()
        self.assertEqual(code, 2)
        self.assertIn('configure the build first', out)
        configure(self.root)
        code, _, out = self.run_check('--base', 'nosuchrev')
        self.assertEqual(code, 2)
        self.assertIn('no such revision: nosuchrev', out)


if __name__ == '__main__':
    unittest.main()
