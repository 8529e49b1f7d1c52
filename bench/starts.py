#!/usr/bin/env python3
"""Times the game's start in a real window, launch to the first frame of play, warm and cold, beside another
game's start to a new game with no video, run by turns in the same run so that both meet the same load.

    bench/starts.py build/release/mirel [--runs 5] [--other "/usr/games/openttd -v null:ticks=1 -s null -m null -g"]
                    [--beside /elsewhere/build/release/mirel] [--cold 1]

Needs a display server (DISPLAY, such as Xvfb's). The first launch plays a new player, with the intro movie; the
launches after it start warm on the save that it made. Each is quit as a player would, once it plays. With
`--beside`, another build of the game (the one before a change) starts by turns with it, cold and warm, each on a
save of its own, and the medians of both are printed at the end."""

import argparse
import json
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PLAYING = "Playing, "
LIMIT_S = 60


def talkative_config(game, folder):
    """The game's shipped configuration, which logs when play begins."""
    shipped = os.path.join(os.path.dirname(os.path.abspath(game)), "baked", "app", "config-app.json")
    with open(shipped) as file:
        config = json.load(file)
    config["configs"]["logLevel"] = "INFO"
    path = os.path.join(folder, "config-app.json")
    with open(path, "w") as file:
        json.dump(config, file)
    return path


def start_to_play(game, config, data_dir):
    """Seconds from launch to the line that says play has begun, and the game's own count of them."""
    launched = time.monotonic()
    process = subprocess.Popen([game, "--developer", "--config", config, "--data-dir", data_dir],
                               stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        for line in process.stderr:
            if PLAYING in line:
                wall = time.monotonic() - launched
                own = float(line.split(PLAYING, 1)[1].split()[0]) / 1000
                return wall, own
            if time.monotonic() - launched > LIMIT_S:
                break
        raise RuntimeError(f"{game} did not begin to play")
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def other_start(command):
    launched = time.monotonic()
    subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True, timeout=LIMIT_S)
    return time.monotonic() - launched


def load():
    return os.getloadavg()[0]


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--other", default="/usr/games/openttd -v null:ticks=1 -s null -m null -g")
    parser.add_argument("--beside", help="another build of the game, started by turns with the first")
    parser.add_argument("--cold", type=int, default=1, help="cold starts of each build, each on a new save")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("needs a display server: run it under Xvfb")

    other = shlex.split(options.other) if options.other else None
    games = [("", options.game)] + ([("beside: ", options.beside)] if options.beside else [])
    starts = {(game, kind): [] for game in games for kind in ("cold", "warm", "other")}
    with tempfile.TemporaryDirectory(prefix="mirel-starts-") as folder:
        config = talkative_config(options.game, folder)
        for cold in range(max(1, options.cold)):
            for game in games:
                data_dir = os.path.join(folder, f"save-{games.index(game)}")
                shutil.rmtree(data_dir, ignore_errors=True)
                wall, own = start_to_play(game[1], config, data_dir)
                starts[game, "cold"].append(wall)
                print(f"{game[0]}cold: {wall:.2f} s (the game's own clock {own:.2f} s), load {load():.0f}",
                      flush=True)
        for run in range(options.runs):
            for game in games:
                data_dir = os.path.join(folder, f"save-{games.index(game)}")
                wall, own = start_to_play(game[1], config, data_dir)
                starts[game, "warm"].append(wall)
                line = f"{game[0]}warm {run + 1}: {wall:.2f} s (the game's own clock {own:.2f} s)"
                if other:
                    starts[game, "other"].append(other_start(other))
                    line += f"; the other game: {starts[game, 'other'][-1]:.2f} s"
                print(f"{line}; load {load():.0f}", flush=True)
    for game in games:
        medians = ", ".join(f"{kind} {median(starts[game, kind]):.2f} s" for kind in ("cold", "warm", "other")
                            if starts[game, kind])
        print(f"{game[0] or 'medians: '}{medians}")


if __name__ == "__main__":
    main()
