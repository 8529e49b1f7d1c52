#!/usr/bin/env python3
"""Plays the game's own program and OpenTTD's idle new game by turns, each in a real window at 1280 x 720, and
prints the processor time a second of each state of the game beside OpenTTD's in the same round, and the ratios.

    bench/peer.py build/release/mirel [--seconds 20] [--rounds 3] [--beside /elsewhere/build/release/mirel]

Needs a display server (DISPLAY, such as Xvfb's with a window manager). OpenTTD is installed from Debian's
packages (`openttd`, `openttd-opengfx`) where it is missing, and runs with SDL's video, the 32bpp-sse2-anim
blitter, no sound and no music, on a configuration of its own that it never saves. The game plays a new player
with the tutorial skipped, through the developer console's socket: the village by itself, paused (`pause`),
with four toons at work (`toon add`, `toon work ... bakery`) and with the travel menu open (a click on it). Each
is measured from /proc over `--seconds`, while the other program is stopped. With `--beside`, another build
plays the same states in the same rounds."""

import argparse
import json
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

PLAYING = "Playing, "
OPENTTD = "/usr/games/openttd"
SIZE = (1280, 720)
# Where the travel menu's button lies in the window at that size.
TRAVEL_BUTTON = (1128, 650)
TOONS = [(f"toon add {901 + toon} wren {61 + toon} {64 - toon}",
          f"toon work {901 + toon} TOON_BUILD 3600000 bakery 2 {64 + toon} 58") for toon in range(4)]
TICKS = os.sysconf("SC_CLK_TCK")


def processor_ms(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / TICKS


def status_mb(pid, field):
    """A figure of the process's status in MB: `VmHWM` its peak resident memory, `VmRSS` what it holds now."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(f"{field}:"):
                return int(line.split()[1]) / 1024
    return 0


def peak_mb(pid):
    return status_mb(pid, "VmHWM")


def write_config(program, path):
    """The program's shipped configuration, with the log at the level of information, which tells when play
    shows."""
    shipped = os.path.join(os.path.dirname(os.path.abspath(program)), "baked", "app", "config-app.json")
    with open(shipped) as file:
        config = json.load(file)
    config["configs"]["logLevel"] = "INFO"
    with open(path, "w") as file:
        json.dump(config, file)


def measure(pid, seconds):
    """Processor time a second, all threads."""
    before, start = processor_ms(pid), time.monotonic()
    time.sleep(seconds)
    return (processor_ms(pid) - before) / (time.monotonic() - start)


def install_openttd():
    if os.path.exists(OPENTTD):
        return
    print("installing OpenTTD from Debian's packages", flush=True)
    environment = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "update"], check=True, stdout=subprocess.DEVNULL, env=environment)
    subprocess.run(["apt-get", "install", "-y", "openttd", "openttd-opengfx"], check=True,
                   stdout=subprocess.DEVNULL, env=environment)


class Console:
    """The game's developer console, through its socket: each line's answer comes back to an endpoint of ours."""

    def __init__(self, name, pid):
        self.domain = f"com.jastrel.mirel.{os.geteuid()}"
        # The console may begin to listen some seconds after play shows, on a busy machine.
        deadline = time.monotonic() + 30
        while (endpoint := self.endpoint_of(pid)) is None and time.monotonic() < deadline:
            time.sleep(0.5)
        if endpoint is None:
            raise RuntimeError("the game does not listen for a console")
        self.endpoint = endpoint
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.address(name))
        self.listener.listen(8)
        self.listener.settimeout(30)
        self.call("activate", name)
        self.answer()

    def endpoint_of(self, pid):
        """The game's own endpoint, none while it does not listen: a second game on the machine takes the next
        number."""
        sockets = set()
        for descriptor in os.listdir(f"/proc/{pid}/fd"):
            try:
                target = os.readlink(f"/proc/{pid}/fd/{descriptor}")
            except OSError:
                continue
            if target.startswith("socket:["):
                sockets.add(target[8:-1])
        prefix = f"@{self.domain}/_application"
        with open("/proc/net/unix") as table:
            for line in table:
                fields = line.split()
                if len(fields) >= 8 and fields[6] in sockets and fields[7].startswith(prefix):
                    return fields[7][len(self.domain) + 2:]
        return None

    def address(self, endpoint):
        return f"\0{self.domain}/{endpoint}"

    def call(self, method, argument):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as caller:
            caller.connect(self.address(self.endpoint))
            caller.sendall(f"{method}\n{argument}".encode())

    def answer(self):
        connection, _ = self.listener.accept()
        with connection:
            data = b""
            while chunk := connection.recv(65536):
                data += chunk
        return data.decode(errors="replace").partition("\n")[2]

    def exec(self, line):
        self.call("exec", line)
        answer = self.answer()
        if answer.startswith("error: "):
            raise RuntimeError(f"{line}: {answer}")
        return answer

    def close(self):
        self.listener.close()


class Game:
    """The game's own program, a new player at 1280 x 720 with the tutorial skipped."""

    def __init__(self, program, folder, name):
        config_path = os.path.join(folder, f"config-{name}.json")
        write_config(program, config_path)
        data = os.path.join(folder, f"save-{name}")
        shutil.rmtree(data, ignore_errors=True)
        self.process = subprocess.Popen(
            [program, "--developer", "--size", f"{SIZE[0]}x{SIZE[1]}", "--config", config_path,
             "--data-dir", data],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        launched = time.monotonic()
        for line in self.process.stderr:
            if PLAYING in line:
                break
            if time.monotonic() - launched > 60:
                raise RuntimeError(f"{program} did not begin to play")
        # The log goes on: read it away lest the pipe fill.
        self.drain = subprocess.Popen(["cat"], stdin=self.process.stderr, stdout=subprocess.DEVNULL)
        self.console = Console(f"peer-{os.getpid()}", self.process.pid)
        self.console.exec("skipTutorial")
        time.sleep(8)
        search = ["xdotool", "search", "--sync", "--all", "--pid", str(self.process.pid), "--name", "^Mirel$"]
        self.window = subprocess.run(search, check=True, capture_output=True, text=True).stdout.split()[0]

    @property
    def pid(self):
        return self.process.pid

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"], check=True)
        # The pointer leaves the window, lest a hover keep a button lit.
        subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)

    def states(self, seconds):
        """Each state's processor time a second."""
        settle = 3
        time.sleep(settle)
        figures = {"village": measure(self.pid, seconds)}
        self.console.exec("pause")
        time.sleep(settle)
        figures["paused"] = measure(self.pid, seconds)
        self.console.exec("pause")
        for add, work in TOONS:
            self.console.exec(add)
            self.console.exec(work)
        time.sleep(settle)
        figures["toons"] = measure(self.pid, seconds)
        for toon in range(len(TOONS)):
            self.console.exec(f"toon remove {901 + toon}")
        time.sleep(settle)
        self.click(*TRAVEL_BUTTON)
        time.sleep(settle)
        figures["travelMenu"] = measure(self.pid, seconds)
        subprocess.run(["xdotool", "key", "--window", self.window, "Escape"], check=True)
        time.sleep(settle)
        figures["peakMB"] = peak_mb(self.pid)
        return figures

    def quit(self):
        self.console.close()
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.drain.wait()


def openttd(folder):
    """OpenTTD's new game, idle."""
    home = os.path.join(folder, "openttd")
    os.makedirs(home, exist_ok=True)
    process = subprocess.Popen([OPENTTD, "-v", "sdl", "-b", "32bpp-sse2-anim", "-r", f"{SIZE[0]}x{SIZE[1]}",
                                "-s", "null", "-m", "null", "-x", "-g"],
                               env=dict(os.environ, HOME=home), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(10)
    return process


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--beside", help="another build of the game, played by turns with the first")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("needs a display server: run it under Xvfb")
    install_openttd()

    games = [("", options.game)] + ([("beside: ", options.beside)] if options.beside else [])
    figures = {label: [] for label, _ in games}
    peer = []
    with tempfile.TemporaryDirectory(prefix="mirel-peer-") as folder:
        other = openttd(folder)
        try:
            for round in range(options.rounds):
                other.send_signal(signal.SIGCONT)
                time.sleep(2)
                peer.append(measure(other.pid, options.seconds))
                other.send_signal(signal.SIGSTOP)
                print(f"round {round + 1}: OpenTTD {peer[-1]:.0f} ms/s, load {os.getloadavg()[0]:.0f}", flush=True)
                for index, (label, program) in enumerate(games):
                    game = Game(program, folder, str(index))
                    try:
                        figures[label].append(game.states(options.seconds))
                    finally:
                        game.quit()
                    line = ", ".join(f"{state} {value:.0f}" for state, value in figures[label][-1].items())
                    print(f"  {label}{line}; load {os.getloadavg()[0]:.0f}", flush=True)
            other.send_signal(signal.SIGCONT)
            peer_peak = peak_mb(other.pid)
        finally:
            other.send_signal(signal.SIGCONT)
            other.terminate()
            try:
                other.wait(timeout=5)
            except subprocess.TimeoutExpired:
                other.kill()
                other.wait()

    peer_ms = statistics.median(peer)
    print(f"OpenTTD idle: {peer_ms:.0f} ms/s (median of {len(peer)}), peak {peer_peak:.0f} MB")
    for label, _ in games:
        def median(state):
            return statistics.median(round[state] for round in figures[label])

        def ratio(state):
            return statistics.median(round[state] / peer[index] for index, round in enumerate(figures[label]))

        village = median("village")
        print(f"{label or 'the game: '}village {village:.0f} ms/s ({ratio('village'):.1f}x OpenTTD), "
              f"paused {median('paused'):.0f} ({ratio('paused'):.1f}x), "
              f"four toons {median('toons'):.0f} ({median('toons') / village:.2f}x the village), "
              f"travel menu {median('travelMenu'):.0f} ({median('travelMenu') / village:.2f}x the village), "
              f"peak {median('peakMB'):.0f} MB")


if __name__ == "__main__":
    main()
