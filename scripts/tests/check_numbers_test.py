#!/usr/bin/env python3
"""Runs scripts/check-numbers on small throwaway trees."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'check-numbers')

CLEAN = '''#include "common/numtext.h"
// strtod(p, nullptr) in a comment, and std::stod(s) too
const char* kScript = R"PY(print("%.2f" % v); printf("%f", x))PY";
double a = tamo::num::leadingNumber(text);
double d = Date::stod(text);
int n = std::snprintf(buf, sizeof buf, "%05d %s %%f", 3, "x");
std::string s = fmt::format("{:.2f}", v);
'''


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        r = subprocess.run([sys.executable, SCRIPT, '--root', root], capture_output=True, text=True)
        return r.returncode, r.stdout


class CheckNumbers(unittest.TestCase):
    def test_clean_tree_passes(self):
        self.assertEqual(run({'app/a.cpp': CLEAN}), (0, ''))

    def test_each_locale_bound_call_is_found_on_its_line(self):
        cases = [
            ('double v = std::strtod(p, nullptr);', 'strtod'),
            ('double v = atof(p);', 'atof'),
            ('double v = std::stod(text);', 'stod'),
            ('float v = std::stof(text);', 'stof'),
            ('std::snprintf(buf, sizeof buf, "%.*f", d, v);', 'snprintf'),
            ('std::printf("%8.1lf MB\\n", v);', 'printf'),
            ('std::snprintf(buf, sizeof buf,\n              "%g", v);', 'snprintf'),
            ('std::sscanf(text, "%lf", &v);', 'sscanf'),
            ('fprintf(stderr, "%e", v);', 'fprintf'),
        ]
        for code, name in cases:
            with self.subTest(code=code):
                status, out = run({'app/a.cpp': '// first line\n\n' + code + '\n'})
                self.assertEqual(status, 1, out)
                self.assertIn('app/a.cpp:3: ' + name + ' ', out)

    def test_marked_lines_build_folders_and_host_programs_are_left(self):
        files = {
            'app/t.cpp': 'std::snprintf(b, 8, "%.2f", v);  // locale on purpose\n',
            'build/gen.cpp': 'double v = strtod(p, 0);\n',
            'build-asan/gen.cpp': 'double v = strtod(p, 0);\n',
            'lxiapi/host/load.cpp': 'std::fprintf(stderr, "%f", v);\n',
        }
        self.assertEqual(run(files), (0, ''))



if __name__ == '__main__':
    unittest.main()
