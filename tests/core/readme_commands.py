#!/usr/bin/env python3
"""Runs the README's command-line examples as a reader would type them, so they cannot go
stale: every command of a code block that calls the tool through ./run.sh runs, in a fresh
folder a block, with the built tool in place of ./run.sh (and it exits 0, printing something
unless it writes a file); the first example prints what the
README says it prints; every `ctest -R PATTERN` the README names selects at least one test.

Usage: readme_commands.py README BIN_DIR BUILD_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

readme, bin_dir, build_dir = sys.argv[1:4]
text = open(readme, encoding="utf-8").read()
failures = []


def commands(block):
    """The block's commands: continued lines joined, trailing comments dropped."""
    joined, line = [], ""
    for raw in block.splitlines():
        line += raw
        if line.endswith("\\"):  # as the shell joins them
            line = line[:-1]
            continue
        if line.rstrip().endswith("|"):
            line += " "
            continue
        joined.append(re.split(r"\s{2,}#\s", line)[0].strip())
        line = ""
    return [c for c in joined if c]


ran = 0
first_output = None
for block in re.findall(r"^```\n(.*?)^```", text, re.S | re.M):
    runnable = commands(block)
    if not any("./run.sh ziffra " in c for c in runnable):
        continue
    with tempfile.TemporaryDirectory() as folder:
        for command in runnable:
            shell = command.replace("./run.sh ziffra ", '"$ZIFFRA" ')
            r = subprocess.run(["/bin/sh", "-c", shell], cwd=folder, capture_output=True, text=True,
                               timeout=300, env=dict(os.environ, ZIFFRA=os.path.join(bin_dir, "ziffra")))
            ran += 1
            if first_output is None:
                first_output = r.stdout
            if r.returncode != 0 or (">" not in command and not r.stdout.strip()):
                failures.append(f"{command}\n  exit {r.returncode}\n  {r.stderr.strip()[:400]}")

said = re.search(r"the first prints (\w+)", text)
if not said:
    failures.append("the README no longer says what its first example prints")
elif (first_output or "").strip() != said.group(1):
    failures.append(f"the first example printed {first_output!r}, the README says {said.group(1)}")

for pattern in sorted(set(re.findall(r"`ctest -R ([^`\s]+)`", text))):
    r = subprocess.run(["ctest", "-N", "-R", pattern], cwd=build_dir, capture_output=True, text=True)
    m = re.search(r"Total Tests: (\d+)", r.stdout)
    if not m or int(m.group(1)) == 0:
        failures.append(f"`ctest -R {pattern}` selects no test")

if ran < 3:
    failures.append(f"only {ran} commands were found in the README")
for f in failures:
    print("FAILED:", f)
print(f"{ran} README commands run, {len(failures)} failures")
sys.exit(1 if failures else 0)
