#!/usr/bin/env python3
"""A manual page in section 1 from a program's own --help.

    manpage.py <program file> <name> <version> <out.1.gz>

The page's NAME line comes from the table below; its synopsis and
description are the help text as the program prints it (stdout and stderr,
whatever its exit status), set as preformatted text.
"""
import gzip
import os
import subprocess
import sys
import tempfile

SUMMARY = {
    "tamocad": "design of the electrical services of buildings, driven by a CAD-side add-in",
    "cadsim": "plays the CAD-side add-in against a running tamocad",
    "dbfdump": "shows the records of a dBASE table",
    "LuxomaVLT": "carries a lighting request through the lighting program Luxoma",
}


def roff_line(line: str) -> str:
    line = line.replace("\\", "\\e")
    # A line that starts with a control character would be a request.
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def main() -> int:
    program, name, version, out = sys.argv[1:5]
    # The page is the same on every build machine: the help of an
    # installation not set up yet (no start-up file), in English.
    with tempfile.TemporaryDirectory() as empty:
        env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG", "TMP")}
        env.update({"LANG": "C.UTF-8", "TEMP": empty})
        run = subprocess.run([program, "--help"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60, env=env)
    text = run.stdout.decode("utf-8", "replace").rstrip("\n")
    if not text:
        print(f"manpage.py: {program} --help printed nothing", file=sys.stderr)
        return 1
    page = [
        f'.TH {name.upper()} 1 "" "tamoCAD {version}" "User Commands"',
        ".SH NAME",
        f"{name} \\- {SUMMARY.get(name, 'part of tamoCAD')}",
        ".SH DESCRIPTION",
        f"The text that \\fB{name} \\-\\-help\\fR prints:",
        ".PP",
        ".nf",
    ]
    page += [roff_line(l) for l in text.split("\n")]
    page += [".fi", ""]
    data = "\n".join(page).encode("utf-8")
    # Without a time stamp, so that the same help gives the same file.
    with open(out, "wb") as f:
        with gzip.GzipFile(fileobj=f, mode="wb", compresslevel=9, mtime=0, filename="") as z:
            z.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
