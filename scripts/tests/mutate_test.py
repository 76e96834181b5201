#!/usr/bin/env python3
"""Runs scripts/mutate on a small tree of its own: a library, a test that
checks part of it, and nothing checking the rest."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'mutate')

CMAKE = '''cmake_minimum_required(VERSION 3.20)
project(tiny CXX)
enable_testing()
add_library(tamocore SHARED x/calc.cpp)
add_executable(test_x x/tests/calc_test.cpp)
target_link_libraries(test_x tamocore)
add_test(NAME test_x COMMAND test_x)
'''

CALC = '''#include <string>
// a comment with a == b and true that no rule may touch
int clamp(int v) {
    if (v < 0) return 0;
    return v > 9 ? 9 : v;
}
std::string label() { return "a == b || true"; }
int unchecked(int v) { return v + 1; }
template <class T>
T neverMade(T v) { return v + 1; }
'''

TEST = '''int clamp(int v);
int main() { return (clamp(-5) == 0 && clamp(12) == 9 && clamp(4) == 4) ? 0 : 1; }
'''


def tree(root):
    files = {'layers.txt': 'x\n', 'CMakeLists.txt': CMAKE, 'x/calc.cpp': CALC, 'x/tests/calc_test.cpp': TEST}
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            f.write(text)


def mutate(root, *args):
    r = subprocess.run([sys.executable, SCRIPT, '--root', root, *args], capture_output=True, text=True,
                       env=dict(os.environ, TAMO_JOBS='2'))
    return r.returncode, r.stdout + r.stderr


class Mutate(unittest.TestCase):
    def test_sites_are_code_only(self):
        with tempfile.TemporaryDirectory() as root:
            tree(root)
            rc, out = mutate(root, '--count', '1000', '--seed', '3', '--list')
            self.assertEqual(rc, 0, out)
            lines = [l for l in out.splitlines() if l.startswith('x/')]
            # comment (line 2) and string (line 7) hold no site; the test folder is not mutated
            self.assertFalse([l for l in lines if l.startswith(('x/calc.cpp:2:', 'x/calc.cpp:7:', 'x/tests'))], out)
            rules = {l.split(':')[3] for l in lines}
            self.assertTrue({'lt-le', 'gt-ge', 'zero-one', 'plus-minus'} <= rules, rules)

    def test_a_run_tells_killed_from_survived_and_puts_every_file_back(self):
        with tempfile.TemporaryDirectory() as root:
            tree(root)
            rc, out = mutate(root, 'x', '--count', '1000', '--seed', '1', '--no-program', '--build-dir', 'b')
            self.assertEqual(rc, 0, out)
            with open(os.path.join(root, 'x/calc.cpp')) as f:
                self.assertEqual(f.read(), CALC)
            # the checked clamp: "v < 0" to "v <= 0" and "v > 9" to "v >= 9" keep every answer;
            # "return 0" to "return 1" is caught; "v + 1" in the unchecked function survives with its diff
            self.assertRegex(out, r'killed +x/calc.cpp:4:\d+:zero-one:.*\(test_x\)')
            self.assertRegex(out, r'survived +x/calc.cpp:8:\d+:plus-minus')
            self.assertIn('+int unchecked(int v) { return v - 1; }', out)
            # a template nothing instantiates compiles to the same object code
            self.assertRegex(out, r'equivalent +x/calc.cpp:10:\d+:.*same to the byte')
            self.assertRegex(out, r'\nx +\d+ +\d+ +\d+ +\d+ +\d+ %')
            self.assertFalse(os.path.exists(os.path.join(root, 'b', 'mutate-backup', 'x', 'calc.cpp')))

    def test_an_interrupted_run_is_put_back_by_the_next(self):
        with tempfile.TemporaryDirectory() as root:
            tree(root)
            backup = os.path.join(root, 'b', 'mutate-backup', 'x')
            os.makedirs(backup)
            with open(os.path.join(backup, 'calc.cpp'), 'w') as f:
                f.write(CALC)
            with open(os.path.join(root, 'x/calc.cpp'), 'w') as f:
                f.write(CALC.replace('v < 0', 'v <= 0'))
            rc, out = mutate(root, 'x', '--count', '1', '--seed', '1', '--no-program', '--build-dir', 'b')
            self.assertEqual(rc, 0, out)
            self.assertIn('put back x/calc.cpp', out)
            with open(os.path.join(root, 'x/calc.cpp')) as f:
                self.assertEqual(f.read(), CALC)

    def test_ids_and_equivalents_follow_a_line_that_moved(self):
        with tempfile.TemporaryDirectory() as root:
            tree(root)
            rc, out = mutate(root, '--count', '1000', '--seed', '3', '--list')
            ident = next(l for l in out.splitlines() if l.startswith('x/calc.cpp:8:') and ':plus-minus:' in l)
            ids = os.path.join(root, 'ids')
            with open(ids, 'w') as f:
                f.write(ident + '\n')
            # two lines above it: the id still names the mutant, now on line 10
            with open(os.path.join(root, 'x/calc.cpp'), 'w') as f:
                f.write('// moved\n//\n' + CALC)
            rc, out = mutate(root, '--ids', ids, '--list')
            self.assertEqual(rc, 0, out)
            self.assertRegex(out, r'x/calc.cpp:10:\d+:plus-minus:')
            # another rule at that place is another mutant
            with open(ids, 'w') as f:
                f.write(ident.replace(':plus-minus:', ':minus-plus:') + '\n')
            rc, out = mutate(root, '--ids', ids, '--list')
            self.assertNotEqual(rc, 0, out)
            self.assertIn('no such mutant', out)
            # an equivalent judged on the old line still counts on the new one
            os.makedirs(os.path.join(root, 'scripts'), exist_ok=True)
            with open(os.path.join(root, 'scripts', 'mutate-equivalent.tsv'), 'w') as f:
                f.write(ident + '\tjudged before two lines were added\n')
            with open(ids, 'w') as f:
                f.write(ident + '\n')
            rc, out = mutate(root, '--ids', ids, '--no-program', '--build-dir', 'b')
            self.assertEqual(rc, 0, out)
            self.assertRegex(out, r'equivalent +x/calc.cpp:10:\d+:plus-minus:.*judged before')


if __name__ == '__main__':
    unittest.main()
