#!/usr/bin/env python3
"""Old against new in one run: command_bench, history_bench and the start-up
benchmark of this build beside the same programs of a baseline build.

    ./bench/compare.py --baseline <build dir or commit> [--build DIR] [--runs N]
                       [--sizes 1000,32767] [command] [history] [startup]

A commit is exported (git archive) into build-baseline/<commit> and built
in Release there, once; a build folder is used as it is. This build
is build/ (or --build), made in Release when a program is missing. The two
builds' programs run in turns, baseline first then this build, --runs times
(3 unless told), so a slow moment of the machine falls on both; the table
gives the median of each figure and new/old. The start-up benchmark times
both programs in one run of its own (startup.sh --baseline).
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TARGETS = ["brindlemark", "bare_window", "startup_bench", "command_bench", "history_bench"]


def build(source: Path, folder: Path) -> None:
    subprocess.run(["cmake", "-S", str(source), "-B", str(folder), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DBRINDLEMARK_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(folder), "-j2", "--target", *TARGETS], check=True,
                   stdout=subprocess.DEVNULL)


def has_programs(folder: Path) -> bool:
    return all((folder / p).exists() for p in ["app/brindlemark", "bench/command_bench", "bench/history_bench",
                                               "bench/startup_bench", "bench/bare_window"])


def baseline_build(baseline: str) -> Path:
    if Path(baseline).is_dir():
        folder = Path(baseline).resolve()
        if not has_programs(folder):
            sys.exit(f"compare: {folder} holds no Release build of the benchmarks")
        return folder
    commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--verify", baseline + "^{commit}"],
                            capture_output=True, text=True)
    if commit.returncode != 0:
        sys.exit(f"compare: {baseline} is neither a build folder nor a commit")
    sha = commit.stdout.strip()
    # The sources and their build/ lie as in a checkout, so a compiler cache
    # (CMAKE_CXX_COMPILER_LAUNCHER=ccache, CCACHE_BASEDIR) sees the same paths.
    home = ROOT / "build-baseline" / sha[:12]
    if not has_programs(home / "build"):
        home.mkdir(parents=True, exist_ok=True)
        archive = subprocess.Popen(["git", "-C", str(ROOT), "archive", sha], stdout=subprocess.PIPE)
        subprocess.run(["tar", "-x", "-C", str(home)], stdin=archive.stdout, check=True)
        if archive.wait() != 0:
            sys.exit(f"compare: git archive {sha} failed")
        print(f"building the baseline {sha[:12]} in {home / 'build'} ...", file=sys.stderr)
        build(home, home / "build")
    return home / "build"


def run(cmd, env):
    done = subprocess.run(cmd, capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit(f"compare: {' '.join(map(str, cmd))} failed:\n{done.stdout}{done.stderr}")
    return done.stdout


def command_rows(folder: Path, env) -> dict:
    """command_bench's table: (command, tasks) -> [cmd p50, cmd p99, bare p50, bare p99] in ms."""
    row = re.compile(r"^(.+?)\s+(\d+)\s+\d+\s+\d+" + r"\s+([\d.]+)ms" * 4)
    rows = {}
    for line in run([folder / "bench/command_bench"], env).splitlines():
        if found := row.match(line):
            rows[(found[1], int(found[2]))] = [float(found[i]) for i in range(3, 7)]
    return rows


def history_rows(folder: Path, env) -> dict:
    """history_bench's benchmarks: name -> [real time in ms]."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run([folder / "bench/history_bench", f"--benchmark_out={out.name}", "--benchmark_out_format=json"], env)
        report = json.load(open(out.name))
    rows = {}
    for b in report["benchmarks"]:
        factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        rows[b["name"]] = [b["real_time"] * factor]
    return rows


def in_turns(measure, old: Path, new: Path, runs: int, env):
    """Each program `runs` times, in turns; per row and figure the list of each build's results."""
    results = {"old": {}, "new": {}}
    for _ in range(runs):
        for side, folder in (("old", old), ("new", new)):
            for key, figures in measure(folder, env).items():
                results[side].setdefault(key, []).append(figures)
    return results


def show(title, columns, results):
    print(f"\n{title} (medians in ms; new/old over 1.10 marked !)")
    heads = "".join(f"{c + ' old':>12}{c + ' new':>12}{'x':>7}" for c in columns)
    print(f"{'':36}{heads}")
    worse = False
    for key in results["old"]:
        if key not in results["new"]:
            continue
        name = key if isinstance(key, str) else f"{key[0]} {key[1]}"
        line = f"{name:36}"
        for i, _ in enumerate(columns):
            a = statistics.median(r[i] for r in results["old"][key])
            b = statistics.median(r[i] for r in results["new"][key])
            ratio = b / a if a > 0 else 0
            worse |= ratio > 1.10
            line += f"{a:12.3f}{b:12.3f}{ratio:6.2f}{'!' if ratio > 1.10 else ' '}"
        print(line)
    return worse


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--baseline", required=True, help="a build folder or a commit")
    parser.add_argument("--build", default=os.environ.get("BUILD_DIR", str(ROOT / "build")))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sizes", help="task counts, comma-separated (BRINDLEMARK_BENCH_SIZES)")
    parser.add_argument("benchmarks", nargs="*", help="command, history, startup (all three unless told)")
    args = parser.parse_args()
    args.benchmarks = args.benchmarks or ["command", "history", "startup"]
    if unknown := set(args.benchmarks) - {"command", "history", "startup"}:
        parser.error(f"unknown benchmark: {', '.join(sorted(unknown))}")

    new = Path(args.build).resolve()
    if not has_programs(new):
        build(ROOT, new)
    old = baseline_build(args.baseline)
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    if args.sizes:
        env["BRINDLEMARK_BENCH_SIZES"] = args.sizes
    print(f"old: {old}\nnew: {new}")

    if "command" in args.benchmarks:
        show("command_bench", ["cmd p50", "cmd p99", "bare p99"],
             {side: {k: [[r[0], r[1], r[3]] for r in v] for k, v in rows.items()}
              for side, rows in in_turns(command_rows, old, new, args.runs, env).items()})
    if "history" in args.benchmarks:
        show("history_bench", ["time"], in_turns(history_rows, old, new, args.runs, env))
    if "startup" in args.benchmarks:
        print("\nstartup.sh (this build, then the baseline's rows)", flush=True)
        startup_env = dict(env, STARTUP_BENCH=str(new / "bench/startup_bench"))
        startup_env.pop("QT_QPA_PLATFORM", None)
        # The benchmark names the baseline's rows after its file: a link says which.
        links = tempfile.TemporaryDirectory()
        baseline = Path(links.name) / "baseline"
        baseline.symlink_to(old / "app/brindlemark")
        cmd = [str(ROOT / "bench/startup.sh"), "--program", str(new / "app/brindlemark"),
               "--bare", str(new / "bench/bare_window"), "--baseline", str(baseline),
               "--runs", str(max(args.runs, 5))]
        if args.sizes:
            cmd += ["--sizes", args.sizes]
        subprocess.run(cmd, check=True, env=startup_env)


if __name__ == "__main__":
    main()
