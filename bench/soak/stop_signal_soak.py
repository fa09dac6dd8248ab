#!/usr/bin/env python3
"""Long headless autoplay runs ended by SIGTERM at random wall times, as a phone's shell ends an
app it closes. Each try plays a fresh club from the logo with `--autoplay` for `--hours` of game
time, sends SIGTERM at a random moment and checks what the run left: its exit status, a whole
report page, a dump, the kept club equal to the dump in every kept field (the quit's save holds
the state at the signal), and no temporary file anywhere. Not part of `make test`
(`tests/app/stop_signal_test.cpp` is the short check); `make soak-signals` runs it.

    bench/soak/stop_signal_soak.py --tries 20 --hours 10 --jobs 4 --latest 300
"""
import argparse
import concurrent.futures
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def kept_equals_dump(data_dir, dump):
    """(fields compared, fields that differ) between the kept fields of the level played and the dump."""
    with open(os.path.join(data_dir, "kept_fields.json")) as f:
        kept = json.load(f)
    level = 1
    prefs_path = os.path.join(data_dir, "preferences.json")
    if os.path.exists(prefs_path):
        with open(prefs_path) as f:
            level = json.load(f).get("CurrentLevel", 1)
    objects = {o["path"]: o for o in dump["objects"]}
    compared, differ = 0, []
    for slot in ("level-%d" % level, "*"):
        for path, types in kept["slots"].get(slot, {}).items():
            obj = objects.get(path)
            for type_name, fields in types.items():
                for field, value in fields.items():
                    compared += 1
                    shown = obj["components"].get(type_name, {}).get(field) if obj else None
                    if shown != value:
                        differ.append("%s %s.%s kept %r, dump %r" % (path, type_name, field, value, shown))
    return compared, differ


def temporaries(*dirs):
    found = []
    for d in dirs:
        for root, _, files in os.walk(d):
            found += [os.path.join(root, name) for name in files if ".tmp" in name]
    return found


def one_try(binary, hours, seed, wait):
    with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as out:
        report, dump_file = os.path.join(out, "report.html"), os.path.join(out, "dump.json")
        env = dict(os.environ, BASSLINE_DATA_DIR=data)
        command = [binary, "--headless", "--autoplay", "--seconds", str(int(hours * 3600)), "--seed", str(seed),
                   "--report", report, "--dump-state", dump_file]
        started = time.monotonic()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        signalled = None
        try:
            process.wait(timeout=wait)
        except subprocess.TimeoutExpired:
            signalled = time.monotonic()
            process.send_signal(signal.SIGTERM)
        err = process.communicate()[1].decode(errors="replace")
        ended = time.monotonic()
        row = {"seed": seed, "exit": process.returncode, "signal_at": (signalled or ended) - started,
               "signalled": signalled is not None, "quit_ms": (ended - signalled) * 1000 if signalled else 0.0,
               "problems": []}
        if process.returncode != 0:
            row["problems"].append("exit status %d: %s" % (process.returncode, err.strip()[-300:]))
        page = open(report, errors="replace").read() if os.path.exists(report) else ""
        if "</html>" not in page:
            row["problems"].append("no whole report")
        try:
            with open(dump_file) as f:
                dump = json.load(f)
            row["game_time"] = dump.get("time", 0)
            compared, differ = kept_equals_dump(data, dump)
            row["kept_fields"] = compared
            if compared == 0:
                row["problems"].append("nothing kept")
            row["problems"] += differ[:5]
        except (OSError, ValueError, KeyError) as e:
            row["game_time"], row["kept_fields"] = 0, 0
            row["problems"].append("dump or kept fields unreadable: %s" % e)
        left = temporaries(data, out)
        if left:
            row["problems"].append("temporaries left: %s" % ", ".join(left))
        return row


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/release/app/bassline")
    parser.add_argument("--tries", type=int, default=20)
    parser.add_argument("--hours", type=float, default=10)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--earliest", type=float, default=3, help="wall seconds: the soonest a signal comes")
    parser.add_argument("--latest", type=float, default=300, help="wall seconds: the latest a signal comes")
    parser.add_argument("--random-seed", type=int, default=27, help="draws the signal times and the game seeds")
    args = parser.parse_args()
    draw = random.Random(args.random_seed)
    plan = [(draw.randint(1, 10000), draw.uniform(args.earliest, args.latest)) for _ in range(args.tries)]
    print("%d tries of %g game-hours, SIGTERM at %.0f-%.0f s of wall time, %d at once" %
          (args.tries, args.hours, args.earliest, args.latest, args.jobs))
    print("%4s %6s %9s %10s %8s %5s %6s  %s" % ("try", "seed", "signal s", "game s", "quit ms", "exit", "kept", "result"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        rows = list(pool.map(lambda p: one_try(args.binary, args.hours, p[0], p[1]), plan))
    failed = 0
    for i, row in enumerate(rows, 1):
        verdict = "ok" if not row["problems"] else "FAILED: " + "; ".join(row["problems"])
        if not row["signalled"]:
            verdict += " (the run ended before the signal)"
        failed += bool(row["problems"])
        print("%4d %6d %9.1f %10.1f %8.0f %5d %6d  %s" % (i, row["seed"], row["signal_at"], row["game_time"],
                                                         row["quit_ms"], row["exit"], row["kept_fields"], verdict))
    quits = sorted(r["quit_ms"] for r in rows if r["signalled"])
    if quits:
        print("quit after the signal: median %.0f ms, longest %.0f ms" % (quits[len(quits) // 2], quits[-1]))
    print("%d of %d tries left everything in place" % (len(rows) - failed, len(rows)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
