#!/usr/bin/env python3
"""Peak memory and exit time of offscreen runs of the game, as figures (no pass or fail).

Runs the game offscreen for each frame count asked, a few times each, and prints for each run
the peak resident memory (MB, the kernel's high-water mark), the run's wall time (s) and the
exit time (s): from the moment the last frame's trace line is written until the process is gone
(what the report, the scene unload, the settings save and the driver's teardown cost together).

    bench/offscreen_memory.py [--exe build/release/app/hollowhouse] [--frames 60,3000]
                              [--repeats 3] [--scene InGame] [--json FILE] [-- extra game args]

The frames run on the real clock, as a screenshot or a replay recording would; pass
`-- --fixed-dt 0.0166667` for a fixed step.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def run_once(exe, scene, frames, extra):
    """One run: (peak MB, wall s, exit s)."""
    with tempfile.TemporaryDirectory(prefix="hh-mem-") as tmp:
        trace = os.path.join(tmp, "trace.jsonl")
        # One trace line at the last frame only: the loop writes it after the frame, before the
        # shutdown starts.
        args = [exe, "--offscreen", "--scene", scene, "--skip-intro", "--frames", str(frames),
                "--trace", trace, "--trace-every", str(frames)] + extra
        last_line_at = [None]
        done = threading.Event()

        def watch():
            while not done.is_set():
                try:
                    if os.path.getsize(trace) > 0:
                        last_line_at[0] = time.monotonic()
                        return
                except OSError:
                    pass
                time.sleep(0.002)

        start = time.monotonic()
        proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        watcher = threading.Thread(target=watch, daemon=True)
        watcher.start()
        # wait4 gives this child's own high-water mark, not the largest of all children so far.
        _, status, usage = os.wait4(proc.pid, 0)
        end = time.monotonic()
        done.set()
        watcher.join()
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            raise SystemExit(f"{' '.join(args)} exited with {proc.returncode}")
        peak_mb = usage.ru_maxrss / 1024.0
        exit_s = end - last_line_at[0] if last_line_at[0] is not None else float("nan")
        return peak_mb, end - start, exit_s


def main():
    argv = sys.argv[1:]
    extra = []
    if "--" in argv:
        at = argv.index("--")
        argv, extra = argv[:at], argv[at + 1:]
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--exe", default="build/release/app/hollowhouse")
    p.add_argument("--frames", default="60,3000", help="frame counts, comma separated")
    p.add_argument("--repeats", type=int, default=3)
    p.add_argument("--scene", default="InGame")
    p.add_argument("--json", help="also write the figures to this file")
    a = p.parse_args(argv)
    if not os.access(a.exe, os.X_OK):
        raise SystemExit(f"{a.exe}: not an executable (build the release hollowhouse target first)")
    results = []
    print(f"{'scene':<10} {'frames':>7} {'peak MB':>9} {'wall s':>8} {'exit s':>7}   (median of {a.repeats})")
    for frames in (int(f) for f in a.frames.split(",")):
        runs = [run_once(a.exe, a.scene, frames, extra) for _ in range(a.repeats)]
        peak, wall, exit_s = (statistics.median(r[i] for r in runs) for i in range(3))
        print(f"{a.scene:<10} {frames:>7} {peak:>9.1f} {wall:>8.2f} {exit_s:>7.3f}   "
              f"peaks {', '.join(f'{r[0]:.1f}' for r in runs)}")
        results.append({"scene": a.scene, "frames": frames, "peak_mb": peak, "wall_s": wall, "exit_s": exit_s,
                        "runs": [{"peak_mb": r[0], "wall_s": r[1], "exit_s": r[2]} for r in runs]})
    if a.json:
        with open(a.json, "w") as f:
            json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
