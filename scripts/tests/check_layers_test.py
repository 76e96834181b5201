#!/usr/bin/env python3
"""Runs scripts/check-layers on small throwaway trees."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                      'check-layers')

LAYERS = 'low\nmid\nhigh  # top\n'

BASE = {
    'low/a.h': '#pragma once\n',
    'low/a.cpp': '#include "low/a.h"\n#include <vector>\n#include "nowhere.h"\n',
    'mid/m.h': '#include "low/a.h"\n',
    'high/b.h': '#pragma once\n',
    'high/b.cpp': '#  include "mid/m.h"\n#include "high/b.h"\n',
    # Build folders hold generated code and are never scanned.
    'build/gen.cpp': '#include "high/b.h"\n',
    'build-asan/gen.cpp': '#include "high/b.h"\n',
}

# The include sits on line 3 so a wrong line count shows.
UP = '// low code\n\n#  include "high/b.h"\n'


def seams(n):
    return ''.join(f'low/s{i}.cpp -> high/b.h  # reason {i}\n' for i in range(n))


def run(files, layers, *args):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        with open(os.path.join(root, 'layers.txt'), 'w') as f:
            f.write(layers)
        proc = subprocess.run([sys.executable, SCRIPT, '--root', root, *args],
                              capture_output=True, text=True, timeout=60)
    return proc.returncode, proc.stdout.splitlines(), proc.stderr


class LayerCheck(unittest.TestCase):
    def test_cases(self):
        # name, extra files, layer file, exit code, lines expected in stdout
        cases = [
            ('clean tree', {}, LAYERS, 0,
             ['layers: low < mid < high',
              '0 upward include(s) outside the allowed seams, 0 allowed']),
            ('upward include', {'low/up.cpp': UP}, LAYERS, 1,
             ['low/up.cpp:3: includes high/b.h (low -> high)',
              '1 upward include(s) outside the allowed seams, 0 allowed']),
            ('allowed seam', {'low/up.cpp': UP},
             LAYERS + '[allowed]\nlow/up.cpp -> high/b.h  # waits for the move\n', 0,
             ['allowed seams:',
              '  low/up.cpp:3: includes high/b.h (low -> high)  # waits for the move',
              '0 upward include(s) outside the allowed seams, 1 allowed']),
            ('five seams are fine', {}, LAYERS + '[allowed]\n' + seams(5), 0,
             ['warning: allowed seam not found: low/s0.cpp -> high/b.h']),
            ('tests may include anything',
             {'low/tests/up_test.cpp': UP, 'tests/up.cpp': UP}, LAYERS, 0, []),
            ('same layer, one way', {}, 'low\nmid high\n', 0,
             ['layers: low < mid high']),
            # high/b.cpp already includes mid/m.h.
            ('same layer, both ways', {'mid/up.cpp': UP}, 'low\nmid high\n', 1,
             ['both ways on one layer: high <-> mid']),
            ('relative to own folder', {'low/sub/up.cpp': '#include "../../high/b.h"\n'},
             LAYERS, 1, ['low/sub/up.cpp:1: includes high/b.h (low -> high)']),
            ('root before own folder',
             {'low/high/b.h': '', 'low/up.cpp': '#include "high/b.h"\n'}, LAYERS, 1,
             ['low/up.cpp:1: includes high/b.h (low -> high)']),
            ('a folder whose name begins like a build folder is scanned',
             {'building/up.cpp': UP}, 'low building\nmid\nhigh\n', 1,
             ['building/up.cpp:3: includes high/b.h (building -> high)']),
            # Its includes would go unjudged: a folder the file does not name fails.
            ('unnamed folder',
             {'extra/x.h': '', 'extra/x.cpp': UP, 'low/up.cpp': '#include "extra/x.h"\n'},
             LAYERS, 1, ['not in the layer file: extra',
                         '1 folder(s) or part(s) the layer file does not name']),
            ('a folder of parts without an inner order',
             {'low/base/b.h': '', 'low/upper/u.h': ''}, LAYERS, 1,
             ['no inner order for low: . base upper']),
            ('a folder of its own files and tests needs no order',
             {'mid/tests/t.cpp': UP}, LAYERS, 0, []),
        ]
        for name, extra, layers, code, expected in cases:
            with self.subTest(name):
                rc, out, err = run({**BASE, **extra}, layers)
                self.assertEqual(rc, code, '\n'.join(out) + err)
                for line in expected:
                    self.assertIn(line, out)
                self.assertFalse([l for l in out if 'build/' in l or 'build-' in l], out)
                if code == 0:
                    self.assertFalse([l for l in out if ': includes ' in l
                                      and not l.startswith('  ')], out)

    def test_inner_order(self):
        # low: base < its own files < upper; side shares upper's layer.
        order = LAYERS + 'low: base . upper,side\n'
        files = {
            **BASE,
            'low/base/b.h': '#pragma once\n',
            'low/upper/u.h': '#pragma once\n',
            'low/upper/deep/d.h': '#include "low/base/b.h"\n#include "low/a.h"\n',
            # Side leans on upper, one way: the two share a layer.
            'low/upper/u.cpp': '#include "low/upper/u.h"\n',
            'low/side/s.h': '#include "low/upper/deep/d.h"\n',
            'low/a.cpp': '#include "low/a.h"\n#include "base/b.h"\n',
        }
        # The include sits on line 3 so a wrong line count shows.
        up = '// base code\n\n#include "low/upper/u.h"\n'
        cases = [
            ('clean inner order', {}, order, 0,
             ['layers in low: base < . < upper,side',
              '0 upward include(s) outside the allowed seams, 0 allowed']),
            ('inner upward include', {'low/base/up.cpp': up}, order, 1,
             ['low/base/up.cpp:3: includes low/upper/u.h (low: base -> upper)',
              '1 upward include(s) outside the allowed seams, 0 allowed']),
            ('own files below a sub-folder', {'low/up.h': up}, order, 1,
             ['low/up.h:3: includes low/upper/u.h (low: . -> upper)']),
            ('a deeper folder belongs to its sub-folder',
             {'low/base/up.cpp': '#include "../upper/deep/d.h"\n'}, order, 1,
             ['low/base/up.cpp:1: includes low/upper/deep/d.h (low: base -> upper)']),
            ('allowed inner seam', {'low/base/up.cpp': up},
             order + '[allowed]\nlow/base/up.cpp -> low/upper/u.h  # moves soon\n', 0,
             ['  low/base/up.cpp:3: includes low/upper/u.h (low: base -> upper)  # moves soon']),
            ('tests may include anything', {'low/base/tests/t.cpp': up, 'low/tests/t.cpp': up},
             order, 0, []),
            ('a named sub-folder need not exist', {}, 'low: later base . upper,side\n' + LAYERS,
             0, ['layers in low: later < base < . < upper,side']),
            ('unnamed sub-folder',
             {'low/extra/x.cpp': '#include "low/upper/u.h"\n',
              'low/base/x.cpp': '#include "low/extra/x.h"\n', 'low/extra/x.h': ''},
             order, 1, ['not in the inner order of low: extra',
                        '1 folder(s) or part(s) the layer file does not name']),
            ('unnamed own files', {}, LAYERS + 'low: base upper,side\n', 1,
             ['not in the inner order of low: .']),
            ('a named own file stands on top',
             {'low/install.cpp': '#include "low/upper/u.h"\n#include "low/base/b.h"\n'},
             LAYERS + 'low: base . upper,side install.cpp\n', 0,
             ['layers in low: base < . < upper,side < install.cpp']),
            ('a named own file is still checked',
             {'low/install.cpp': '#include "low/upper/u.h"\n', 'low/base/w.cpp': '\n#include "low/install.cpp"\n'},
             LAYERS + 'low: base . upper,side install.cpp\n', 1,
             ['low/base/w.cpp:2: includes low/install.cpp (low: base -> install.cpp)']),
            ('an unnamed own file stays with the others',
             {'low/install.cpp': '#include "low/upper/u.h"\n'}, order, 1,
             ['low/install.cpp:1: includes low/upper/u.h (low: . -> upper)']),
            ('top level still checked', {'low/base/up.cpp': UP}, order, 1,
             ['low/base/up.cpp:3: includes high/b.h (low -> high)']),
        ]
        for name, extra, layers, code, expected in cases:
            with self.subTest(name):
                rc, out, err = run({**files, **extra}, layers)
                self.assertEqual(rc, code, '\n'.join(out) + err)
                for line in expected:
                    self.assertIn(line, out)
                if code == 0:
                    self.assertFalse([l for l in out if ': includes ' in l
                                      and not l.startswith('  ')], out)
                # A part named but missing warns of nothing.
                self.assertEqual([l for l in out if l.startswith('warning')],
                                 [l for l in expected if l.startswith('warning')])

    def test_malformed_layer_file(self):
        cases = [
            ('seam without reason', LAYERS + '[allowed]\nlow/a.cpp -> high/b.h\n',
             'without a reason'),
            ('seam with empty reason', LAYERS + '[allowed]\nlow/a.cpp -> high/b.h  #  \n',
             'without a reason'),
            ('six seams', LAYERS + '[allowed]\n' + seams(6), 'more than 5'),
            ('folder twice', 'low\nmid low\nhigh\n', 'named twice'),
            ('unknown syntax', 'low\nmid -> high\n', 'not a folder name'),
            ('layer after seams', LAYERS + '[allowed]\nextra\n', 'expected'),
            ('inner order of an unknown folder', LAYERS + 'other: a b\n', 'not in the layers'),
            ('second inner order', LAYERS + 'low: a b\nlow: c\n', 'second inner order'),
            ('part named twice', LAYERS + 'low: a . b,a\n', 'part a named twice'),
            ('empty part', LAYERS + 'low: a b,\n', 'not a sub-folder name'),
            ('parent folder as part', LAYERS + 'low: a ..\n', 'not a sub-folder name'),
            ('inner order without parts', LAYERS + 'low:\n', 'without parts'),
        ]
        for name, layers, message in cases:
            with self.subTest(name):
                rc, out, err = run(BASE, layers)
                self.assertEqual(rc, 2, err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn(message, err)
                self.assertEqual(out, [])

    def test_cycles(self):
        files = {
            'a/a.h': '', 'b/b.h': '', 'c/c.h': '', 'd/d.h': '', 'e/e.h': '',
            'a/a.cpp': '#include "a/a.h"\n#include "b/b.h"\n#include "d/d.h"\n',
            'b/b.cpp': '#include "c/c.h"\n',
            'c/c.cpp': '#include "a/a.h"\n',
            'c/c2.cpp': '#include "b/b.h"\n',
            'c/c3.cpp': '#include "b/b.h"\n',
            # A test including back into a would close a -> d into a cycle.
            'd/tests/t.cpp': '#include "a/a.h"\n',
            # e is not in the layer file but still takes part.
            'd/d.cpp': '#include "e/e.h"\n',
            'e/e.cpp': '#include "d/d.h"\n',
        }
        rc, out, err = run(files, 'a b c d\n', '--cycles', '-v')
        self.assertEqual(rc, 1, '\n'.join(out) + err)
        self.assertIn('cycles: 6 edge(s) on a cycle', out)
        self.assertIn('  among a b c:  (not listed under [loops])', out)
        self.assertIn('    c -> b (2 includes)', out)
        self.assertIn('      c/c2.cpp:1: includes b/b.h', out)
        self.assertIn('    e -> d (1 include)', out)
        self.assertFalse([l for l in out if l.strip().startswith('a -> d')], out)
        self.assertIn('2 loop(s) not listed or listed but gone', out)
        # Listed, both loops pass (b and c still include each other on one
        # layer); without --cycles loops are not looked for.
        listed = 'a b c d\n[loops]\n.: c a b  # being cut\n.: d e  # being cut\n'
        for layers, flags in ((listed, ['--cycles']), ('a b c d\n', [])):
            rc, out, err = run(files, layers, *flags)
            self.assertEqual(rc, 1, '\n'.join(out) + err)
            self.assertEqual([l for l in out if 'loop' in l or 'both ways' in l],
                             ['both ways on one layer: b <-> c']
                             + ['0 loop(s) not listed or listed but gone'] * bool(flags))

    def test_cycles_inside_a_folder(self):
        files = {
            'a/x/x.h': '', 'a/y/y.h': '', 'a/z/z.h': '', 'a/top.h': '', 'b/b.h': '',
            # x and y include each other, twice one way; z only looks down.
            'a/x/x.cpp': '#include "a/y/y.h"\n#include "a/top.h"\n',
            'a/y/y.cpp': '#include "a/x/x.h"\n',
            'a/y/y2.cpp': '#include "a/x/x.h"\n',
            'a/z/z.cpp': '#include "a/x/x.h"\n',
            # The unnamed part w closes a second cycle with the own files.
            'a/w/w.h': '#include "a/top.h"\n',
            'a/top.cpp': '#include "a/w/w.h"\n#include "b/b.h"\n',
            # A test including back into z would close z -> x into a cycle.
            'a/x/tests/t.cpp': '#include "a/z/z.h"\n',
            # A folder without an order is looked into as well, at any depth.
            'b/p/p.h': '#include "b/q/q.h"\n', 'b/q/q.h': '', 'b/q/q.cpp': '#include "b/p/p.h"\n',
        }
        rc, out, err = run(files, 'b\na\na: . x,y z\n', '--cycles', '-v')
        self.assertEqual(rc, 1, '\n'.join(out) + err)
        self.assertIn('cycles: 0 edge(s) on a cycle', out)
        self.assertIn('cycles in a: 4 edge(s) on a cycle', out)
        self.assertIn('    y -> x (2 includes)', out)
        self.assertIn('      a/y/y2.cpp:1: includes a/x/x.h', out)
        self.assertIn('    w -> . (1 include)', out)
        self.assertIn('cycles in b: 2 edge(s) on a cycle', out)
        self.assertIn('  among p q:  (not listed under [loops])', out)
        self.assertIn('both ways on one layer: a: x <-> y', out)
        self.assertFalse([l for l in out if l.strip().startswith('z -> x')], out)
        self.assertFalse([l for l in out if l.strip().startswith('x -> .')], out)
        self.assertIn('3 loop(s) not listed or listed but gone', out)
        # A listed loop excuses the loop, never the two-way include on one layer.
        listed = ('b\na\na: . x,y z\n[loops]\na: x y  # x\na: . w  # w\n'
                  'b: q p  # b\n')
        rc, out, err = run(files, listed, '--cycles')
        self.assertEqual(rc, 1, '\n'.join(out) + err)
        self.assertIn('0 loop(s) not listed or listed but gone', out)
        self.assertIn('both ways on one layer: a: x <-> y', out)
        rc, out, err = run(files, listed.replace('x,y', 'x y'), '--cycles')
        self.assertEqual(rc, 1, '\n'.join(out) + err)
        self.assertIn('a/x/x.cpp:1: includes a/y/y.h (a: x -> y)', out)
        self.assertFalse([l for l in out if 'both ways' in l], out)

    def test_both_ways_on_one_layer(self):
        files = {'p/p.h': '', 'q/q.h': '', 'r/r.h': '#include "q/q.h"\n',
                 'a/x/x.h': '', 'a/y/y.h': '#include "a/x/x.h"\n'}
        cases = [
            ('one way between folders', {'q/q.cpp': '#include "p/p.h"\n'}, 'p q r\na\na: x,y\n', 0, []),
            ('both ways between folders',
             {'q/q.cpp': '#include "p/p.h"\n', 'p/p.cpp': '#include "q/q.h"\n'}, 'p q r\na\na: x,y\n', 1,
             ['both ways on one layer: p <-> q']),
            ('one way between parts', {}, 'p q r\na\na: x,y\n', 0, []),
            ('both ways between parts', {'a/x/x.cpp': '#include "a/y/y.h"\n'},
             'p q r\na\na: x,y\n', 1, ['both ways on one layer: a: x <-> y']),
        ]
        for name, extra, layers, code, expected in cases:
            with self.subTest(name):
                rc, out, err = run({**files, **extra}, layers)
                self.assertEqual(rc, code, '\n'.join(out) + err)
                for line in expected:
                    self.assertIn(line, out)

    def test_file_cycles(self):
        files = {
            # p and q include each other through header and source: one file
            # cycle; r only looks down; the top file closes none.
            'a/x/p.h': '', 'a/x/q.h': '#include "a/x/p.h"\n', 'a/x/r.h': '#include "a/x/q.h"\n',
            'a/x/p.cpp': '#include "a/x/p.h"\n#include "a/x/q.h"\n',
            'a/top.cpp': '#include "a/x/r.h"\n',
            # Tests are not counted.
            'a/tests/x/t.cpp': '#include "a/x/p.h"\n#include "a/x/r.h"\n',
            # A folder without an inner order is looked into too.
            'b/m.h': '#include "b/n.h"\n', 'b/n.h': '#include "b/m.h"\n',
        }
        listed = 'b\na\na: x .\n[loops]\na/x/q a/x/p  # being cut\nb/m b/n  # being cut\n'
        cases = [
            ('unlisted loops fail', {}, 'b\na\na: x .\n', 1,
             ['file cycles in a: 1 cycle(s) among 2 file(s)',
              '  among a/x/p a/x/q  (not listed under [loops])',
              '      a/x/p.cpp:2: includes a/x/q.h',
              'file cycles in b: 1 cycle(s) among 2 file(s)',
              '2 loop(s) not listed or listed but gone']),
            ('listed loops pass', {}, listed, 0,
             ['  among a/x/p a/x/q', '0 loop(s) not listed or listed but gone']),
            ('a listed loop that is gone fails', {'b/n.h': ''}, listed, 1,
             ['listed loop gone (drop it from [loops]): b/m b/n',
              '1 loop(s) not listed or listed but gone']),
            ('a loop listed with a member short fails', {},
             listed.replace('b/m b/n', 'b/m b/n b/o'), 1,
             ['listed loop gone (drop it from [loops]): b/m b/n b/o',
              '  among b/m b/n  (not listed under [loops])']),
            ('a listed part loop that is gone fails', {}, listed + 'a: x .  # gone\n', 1,
             ['listed loop gone (drop it from [loops]): a: . x']),
            ('a loop through another folder', {'a/x/r.cpp': '#include "b/m.h"\n',
                                                'b/m.cpp': '#include "a/x/r.h"\n'}, listed, 1,
             ['  among a/x/r b/m b/n  (not listed under [loops])']),
        ]
        for name, extra, layers, code, expected in cases:
            with self.subTest(name):
                rc, out, err = run({**files, **extra}, layers, '--cycles', '--file-cycles', '-v')
                self.assertEqual(rc, code, '\n'.join(out) + err)
                for line in expected:
                    self.assertIn(line, out)
                self.assertFalse([l for l in out if 'a/x/r' in l and 'among' in l
                                  and 'b/m' not in l], out)
        rc, out, err = run({'a/x/p.h': '', 'a/x/p.cpp': '#include "a/x/p.h"\n'}, 'a\na: x\n',
                           '--file-cycles')
        self.assertEqual(rc, 0, '\n'.join(out) + err)
        self.assertIn('file cycles in a: 0 cycle(s) among 0 file(s)', out)

    def test_nested_inner_order(self):
        # The files of a/g ordered by their names without the extension.
        files = {
            'a/g/low.h': '', 'a/g/low.cpp': '#include "a/g/low.h"\n',
            'a/g/mid.h': '#include "a/g/low.h"\n', 'a/g/top.cpp': '#include "a/g/mid.h"\n',
            'a/g/other.h': '', 'a/h/h.h': '#include "a/g/mid.h"\n',
        }
        order = 'a\na: g h\na/g: low mid . top.cpp\n'
        cases = [
            ('clean', {}, order, 0, ['layers in a/g: low < mid < . < top.cpp']),
            ('upward by stem', {'a/g/low.cpp': '#include "a/g/mid.h"\n'}, order, 1,
             ['a/g/low.cpp:1: includes a/g/mid.h (a/g: low -> mid)']),
            ('upward to the own files', {'a/g/mid.cpp': '#include "a/g/other.h"\n'}, order, 1,
             ['a/g/mid.cpp:1: includes a/g/other.h (a/g: mid -> .)']),
            ('the outer order still judges', {'a/g/other.cpp': '#include "a/h/h.h"\n'}, order, 1,
             ['a/g/other.cpp:1: includes a/h/h.h (a: g -> h)']),
            ('unnamed own files of a deeper folder', {'a/g/new.h': ''}, order.replace(' . ', ' '), 1,
             ['not in the inner order of a/g: .']),
        ]
        for name, extra, layers, code, expected in cases:
            with self.subTest(name):
                rc, out, err = run({**files, **extra}, layers, '--cycles', '--file-cycles')
                self.assertEqual(rc, code, '\n'.join(out) + err)
                for line in expected:
                    self.assertIn(line, out)

    def test_malformed_loops(self):
        cases = [
            ('loop without reason', LAYERS + '[loops]\nlow/a high/b\n', 'without a reason'),
            ('loop of one', LAYERS + '[loops]\nlow/a  # x\n', 'two or more'),
            ('loop twice', LAYERS + '[loops]\nlow/a high/b  # x\nhigh/b low/a  # y\n',
             'listed twice'),
            ('loops before seams', LAYERS + '[loops]\n[allowed]\n', 'out of place'),
            ('nested order of an unknown folder', LAYERS + 'other/g: a b\n', 'not in the layers'),
            ('nested order through a parent', LAYERS + 'low/../high: a b\n', 'not a folder name'),
        ]
        for name, layers, message in cases:
            with self.subTest(name):
                rc, out, err = run(BASE, layers)
                self.assertEqual(rc, 2, err)
                self.assertIn(message, err)


if __name__ == '__main__':
    unittest.main()
