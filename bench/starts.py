#!/usr/bin/env python3
"""Times the game's start in a real window, launch to the first frame of play, warm and cold, beside another
game's start to a new game with no video, run by turns in the same run so that both meet the same load.

    bench/starts.py build/release/mirel [--runs 5] [--other "/usr/games/openttd -v null:ticks=1 -s null -m null -g"]

Needs a display server (DISPLAY, such as Xvfb's). The first launch plays a new player, with the intro movie; the
launches after it start warm on the save that it made. Each is quit as a player would, once it plays."""

import argparse
import json
import os
import shlex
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--other", default="/usr/games/openttd -v null:ticks=1 -s null -m null -g")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("needs a display server: run it under Xvfb")

    other = shlex.split(options.other) if options.other else None
    with tempfile.TemporaryDirectory(prefix="mirel-starts-") as folder:
        config = talkative_config(options.game, folder)
        data_dir = os.path.join(folder, "save")
        wall, own = start_to_play(options.game, config, data_dir)
        print(f"cold: {wall:.2f} s (the game's own clock {own:.2f} s), load {load():.0f}")
        for run in range(options.runs):
            wall, own = start_to_play(options.game, config, data_dir)
            line = f"warm {run + 1}: {wall:.2f} s (the game's own clock {own:.2f} s)"
            if other:
                line += f"; the other game: {other_start(other):.2f} s"
            print(f"{line}; load {load():.0f}", flush=True)


if __name__ == "__main__":
    main()
