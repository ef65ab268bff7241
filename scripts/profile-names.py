#!/usr/bin/env python3
# Names the benchmark program's functions in the stacks that a benchmark's
# sampler kept (AD_BENCH_PROFILE_FILE): per function, the samples it was on
# the stack in (inclusive) and the samples it was the program's innermost
# function in (what it called into the system counted with it).
# profile-names.py PROGRAM.exe STACKS.txt [TOP] [MUST-CONTAIN]
import bisect
import collections
import re
import subprocess
import sys

exe, stacks = sys.argv[1], sys.argv[2]
top = int(sys.argv[3]) if len(sys.argv) > 3 else 60
must = sys.argv[4] if len(sys.argv) > 4 else None
module = re.escape(exe.replace('\\', '/').split('/')[-1])
symbols = []
for line in subprocess.run(['x86_64-w64-mingw32-nm', '-C', '--defined-only', exe],
                           capture_output=True, text=True, check=True).stdout.splitlines():
    parts = line.split(' ', 2)
    if len(parts) == 3 and parts[1] in ('t', 'T'):
        symbols.append((int(parts[0], 16), parts[2]))
symbols.sort()
starts = [a for a, _ in symbols]


def name(token):
    m = re.match(module + r'!0x([0-9a-f]+)$', token)
    if not m:
        return None
    i = bisect.bisect_right(starts, int(m.group(1), 16)) - 1
    return symbols[i][1][:140] if i >= 0 else token


inclusive, innermost, total = collections.Counter(), collections.Counter(), 0
for line in open(stacks):
    frames = [f for f in map(name, line.split()) if f]
    if not frames or (must and not any(must in f for f in frames)):
        continue
    total += 1
    innermost[frames[0]] += 1
    for f in set(frames):
        inclusive[f] += 1
print(f'{total} samples')
for title, counts in (('inclusive', inclusive), ('innermost in the program', innermost)):
    print(f'--- {title}')
    for f, c in counts.most_common(top):
        print(f'{c:6d} {f}')
