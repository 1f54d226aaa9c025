#!/usr/bin/env python3
"""eihost as a whole process, against yardsticks measured in the same run.

    bench/tools/eihost/eihost_bench.py [--build DIR] [--runs N] [--quick]

On a 4000 x 3000 RGB photo-like image (bench/support/BenchImages.h), each
command is run N times as a fresh process, its output removed before each run,
and the best wall time is kept:

    eihost read IN.ei OUT.pam     against  cp of the raw pixels (goal 4 x)
    eihost read IN.ei OUT.png     against  a libpng PAM-to-PNG conversion
                                           of the same pixels (goal 1.1 x)
    eihost write IN.png OUT.ei    against  a libpng PNG-to-PAM conversion
                                           (goal 1.3 x)

Then, unless --quick, eihost writes and reads 6000 x 4000 and 16000 x 12000
RGB images and reports its peak memory over the image's bytes (goal 1.25 x).
The yardsticks are bench/tools/eihost/ReferenceConverter.cpp, built with the
benchmarks (./scripts/build-release.sh); DIR defaults to build/release.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def run(command, output=None):
    """Runs a command as a fresh process: (wall seconds, peak memory bytes)."""
    if output is not None and os.path.exists(output):
        os.remove(output)
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        try:
            devnull = os.open(os.devnull, os.O_WRONLY)
            os.dup2(devnull, 1)
            os.execv(command[0], command)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    seconds = time.perf_counter() - start
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        sys.exit("failed: " + " ".join(command))
    return seconds, usage.ru_maxrss * 1024


def best(command, output, runs):
    return min(run(command, output)[0] for _ in range(runs))


def raw_pixels(pam, raw):
    """The samples of a PAM file, without its header."""
    with open(pam, "rb") as f:
        data = f.read()
    with open(raw, "wb") as f:
        f.write(data[data.index(b"ENDHDR\n") + 7:])


def verdict(ratio, goal):
    return "ok" if ratio <= goal else "OVER"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--quick", action="store_true", help="skip the peak-memory runs on large images")
    args = parser.parse_args()

    eihost = os.path.join(args.build, "tools", "eihost", "eihost")
    reference = os.path.join(args.build, "bench", "eihost_reference")
    cp = shutil.which("cp")
    for program in (eihost, reference):
        if not os.access(program, os.X_OK):
            sys.exit(program + " is missing: run ./scripts/build-release.sh first")

    work = tempfile.mkdtemp(prefix="eihost-bench-")
    try:
        f = lambda name: os.path.join(work, name)
        run([reference, "image", "photo", "4000", "3000", "3", f("photo.pam")])
        run([reference, "pam-to-png", f("photo.pam"), f("photo.png")])
        run([eihost, "write", f("photo.png"), f("photo.ei")])
        raw_pixels(f("photo.pam"), f("photo.raw"))

        cases = [
            ("eihost read to PAM", [eihost, "read", f("photo.ei"), f("out.pam")], f("out.pam"),
             "cp of the pixels", [cp, f("photo.raw"), f("out.raw")], f("out.raw"), 4.0),
            ("eihost read to PNG", [eihost, "read", f("photo.ei"), f("out.png")], f("out.png"),
             "libpng PAM to PNG", [reference, "pam-to-png", f("photo.pam"), f("ref.png")], f("ref.png"), 1.1),
            ("eihost write from PNG", [eihost, "write", f("photo.png"), f("out.ei")], f("out.ei"),
             "libpng PNG to PAM", [reference, "png-to-pam", f("photo.png"), f("ref.pam")], f("ref.pam"), 1.3),
        ]
        print("4000 x 3000 RGB photo-like image, best of %d runs" % args.runs)
        print("%-24s %9s   %-20s %9s %8s %6s" % ("command", "seconds", "yardstick", "seconds", "ratio", "goal"))
        for name, command, output, yardstick, reference_command, reference_output, goal in cases:
            # Alternate, so that both meet the machine in the same state.
            times, reference_times = [], []
            for _ in range(args.runs):
                times.append(run(command, output)[0])
                reference_times.append(run(reference_command, reference_output)[0])
            seconds, reference_seconds = min(times), min(reference_times)
            ratio = seconds / reference_seconds
            print("%-24s %9.4f   %-20s %9.4f %7.2fx %5.2fx  %s" % (name, seconds, yardstick, reference_seconds, ratio,
                                                                 goal, verdict(ratio, goal)))

        if not args.quick:
            print()
            print("peak memory over the image's bytes (goal 1.25 x)")
            for width, height in ((6000, 4000), (16000, 12000)):
                pixels = width * height * 3
                run([reference, "image", "photo", str(width), str(height), "3", f("big.pam")])
                _, written = run([eihost, "write", f("big.pam"), f("big.ei")], f("big.ei"))
                _, read = run([eihost, "read", f("big.ei"), f("back.pam")], f("back.pam"))
                if not filecmp(f("big.pam"), f("back.pam")):
                    sys.exit("the %d x %d image did not come back whole" % (width, height))
                for name, peak in (("write from PAM", written), ("read to PAM", read)):
                    ratio = peak / pixels
                    print("%5d x %-5d %-16s %8.1f MB of %8.1f MB %7.2fx  %s" % (
                        width, height, name, peak / 1e6, pixels / 1e6, ratio, verdict(ratio, 1.25)))
                for name in ("big.pam", "big.ei", "back.pam"):
                    os.remove(f(name))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def filecmp(a, b):
    with open(a, "rb") as x, open(b, "rb") as y:
        while True:
            p, q = x.read(1 << 20), y.read(1 << 20)
            if p != q:
                return False
            if not p:
                return True


if __name__ == "__main__":
    main()
