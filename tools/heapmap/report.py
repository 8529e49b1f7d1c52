#!/usr/bin/env python3
"""Which live blocks hold the main heap's pages that became resident between two marks of HeapMap.cpp.

    tools/heapmap/report.py OUT/mark-1.txt OUT/mark-2.txt [--sites 30] [--frames 4]

For the pages of the main heap resident at the second mark and not at the first, the blocks still live on
them, grouped by the code that made them (the first frames of their stacks in the program's own code), with
each site's share of those pages (a page is shared among the blocks on it), the blocks it made between the
marks and how many of them still live. A site that made many blocks of which a few still live is one whose
few long-lived blocks keep pages that its short-lived ones left.
"""

import argparse
import bisect
import collections
import os
import subprocess

PAGE = 4096
# A chunk's header lies before the address that malloc returns.
HEADER = 16


class Mark:
    def __init__(self, path):
        self.maps = []
        # The heap's mappings (it may be split into several), each with a character a page: 1 if resident.
        self.ranges = []
        self.blocks = []
        self.stacks = {}
        with open(path) as lines:
            section = None
            for line in lines:
                line = line.rstrip("\n")
                if line in ("maps", "blocks", "stacks"):
                    section = line
                    continue
                if line == "end":
                    section = None
                    continue
                if line.startswith("heap "):
                    _, start, end = line.split()
                    self.ranges.append([int(start, 16), int(end, 16), ""])
                    continue
                if line.startswith("resident "):
                    self.ranges[-1][2] = line[len("resident "):]
                    continue
                if section == "maps":
                    self.maps.append(line)
                elif section == "blocks":
                    address, size, mark, stack = line.split()
                    self.blocks.append((int(address, 16), int(size), int(mark), int(stack)))
                elif section == "stacks":
                    fields = line.split()
                    self.stacks[int(fields[0])] = (int(fields[1]), int(fields[2]), [int(f, 16) for f in fields[3:]])

    @property
    def heap(self):
        return (min(r[0] for r in self.ranges), max(r[1] for r in self.ranges)) if self.ranges else (0, 0)

    def resident_pages(self):
        return {start // PAGE + i for start, _, bits in self.ranges for i, bit in enumerate(bits) if bit == "1"}


class Symbols:
    """Names of return addresses by each module's symbol table, through the mappings of the second mark."""

    def __init__(self, maps):
        self.ranges = []
        bases = {}
        for line in maps:
            fields = line.split()
            if len(fields) < 6 or not fields[5].startswith("/"):
                continue
            start, end = (int(x, 16) for x in fields[0].split("-"))
            path = fields[5]
            bases[path] = min(bases.get(path, start), start)
            if "x" in fields[1]:
                self.ranges.append((start, end, path))
        self.ranges.sort()
        self.starts = [r[0] for r in self.ranges]
        self.bases = {path: (0 if self._fixed(path) else base) for path, base in bases.items()}
        self.tables = {}
        self.cache = {}

    @staticmethod
    def _fixed(path):
        try:
            with open(path, "rb") as elf:
                header = elf.read(18)
            return header[16] == 2  # ET_EXEC
        except OSError:
            return False

    def _table(self, path):
        if path not in self.tables:
            names = []
            for flags in (["-C", "-n", "--defined-only"], ["-D", "-C", "-n", "--defined-only"]):
                try:
                    text = subprocess.run(["nm", *flags, path], capture_output=True, text=True).stdout
                except OSError:
                    text = ""
                for line in text.splitlines():
                    parts = line.split(" ", 2)
                    if len(parts) == 3 and parts[1] in "tTwWiI":
                        names.append((int(parts[0], 16), parts[2]))
                if names:
                    break
            names.sort()
            self.tables[path] = ([n[0] for n in names], [n[1] for n in names])
        return self.tables[path]

    def name(self, address):
        if address in self.cache:
            return self.cache[address]
        i = bisect.bisect_right(self.starts, address) - 1
        result = ("?", hex(address))
        if i >= 0 and self.ranges[i][0] <= address < self.ranges[i][1]:
            path = self.ranges[i][2]
            offset = address - self.bases[path] - 1
            addresses, names = self._table(path)
            j = bisect.bisect_right(addresses, offset) - 1
            result = (path, names[j] if j >= 0 else hex(offset))
        self.cache[address] = result
        return result


ALLOCATOR = {"malloc", "calloc", "realloc", "memalign", "posix_memalign", "aligned_alloc", "operator new",
             "operator new[]"}


def plumbing(name):
    """The allocator and the standard library's own frames, which say nothing of who asked."""
    function = short(name)
    if function in ALLOCATOR:
        return True
    last = function.split(" ")[-1]
    return last.startswith(("std::", "__gnu_cxx::")) or last in ALLOCATOR


def short(name):
    """A function's name without its template arguments and parameters."""
    out = []
    depth = 0
    for c in name:
        if c in "<(":
            depth += 1
        elif c in ">)" and depth:
            depth -= 1
        elif not depth:
            out.append(c)
    return "".join(out).strip()


def site(symbols, frames, count, program):
    """The first frames of a stack that are the program's own, or else the first outside the allocator."""
    named = [symbols.name(f) for f in frames]
    own = [n for p, n in named if p == program and not plumbing(n)]
    if own:
        return " < ".join(short(n) for n in own[:count])
    rest = [f"{os.path.basename(p)}:{short(n)}" for p, n in named if not plumbing(n)]
    return " < ".join(rest[:count]) or "(no stack)"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--sites", type=int, default=30)
    parser.add_argument("--frames", type=int, default=3)
    parser.add_argument("--program", help="the program whose frames name a site (default: the first mapped)")
    arguments = parser.parse_args()

    first = Mark(arguments.first)
    second = Mark(arguments.second)
    symbols = Symbols(second.maps)
    program = arguments.program or next((r[2] for r in symbols.ranges), None)

    before = first.resident_pages()
    after = second.resident_pages()
    new = after - before
    gone = before - after
    low, high = second.heap

    on_page = collections.defaultdict(list)
    live_before = live_after = 0
    for address, size, mark, stack in second.blocks:
        if not low <= address < high:
            continue
        live_after += size
        for page in range((address - HEADER) // PAGE, (address + size - 1) // PAGE + 1):
            if page in new:
                on_page[page].append((address, size, mark, stack))
    for address, size, _, _ in first.blocks:
        if first.heap[0] <= address < first.heap[1]:
            live_before += size

    mb = 1 / (1024 * 1024)
    print(f"main heap: {len(before) * PAGE * mb:.2f} MB resident at the first mark, {len(after) * PAGE * mb:.2f} at "
          f"the second ({(len(after) - len(before)) * PAGE * mb:+.2f}); its live blocks {live_before * mb:.2f} and "
          f"{live_after * mb:.2f} MB ({(live_after - live_before) * mb:+.2f})")
    print(f"pages resident at the second and not at the first: {len(new)} ({len(new) * PAGE * mb:.2f} MB), "
          f"{len(gone)} the other way")
    empty = [p for p in new if p not in on_page]
    held = [p for p in new if p in on_page]
    print(f"  of the new pages, {len(empty)} hold no live block and {len(held)} hold some")

    def live_on(page, blocks):
        start, end = page * PAGE, (page + 1) * PAGE
        return sum(min(end, a + s) - max(start, a - HEADER) for a, s, _, _ in blocks)

    density = collections.Counter()
    for page in held:
        fill = live_on(page, on_page[page]) / PAGE
        density[min(4, int(fill * 4))] += 1
    labels = ["under a quarter", "a quarter to a half", "a half to three quarters", "over three quarters", "wholly"]
    for bucket in range(5):
        if density[bucket]:
            print(f"  {density[bucket]:6} pages {labels[bucket]} filled with live blocks")
    old = sum(1 for p in held if all(m == 0 for _, _, m, _ in on_page[p]))
    print(f"  {old} of the held pages hold only blocks made before the first mark")

    # What each site's blocks leave free on their pages, at each mark: a page's free bytes shared among the
    # blocks on it. A page with no live block is the allocator's to give back, and counts for no site.
    def slack(mark):
        low, high = mark.heap
        resident = mark.resident_pages()
        pages = collections.defaultdict(list)
        for block in mark.blocks:
            address, size = block[0], block[1]
            if low <= address < high:
                for page in range((address - HEADER) // PAGE, (address + size - 1) // PAGE + 1):
                    if page in resident:
                        pages[page].append(block)
        free_beside = 0
        by_stack = collections.Counter()
        for page, blocks in pages.items():
            free = PAGE - min(PAGE, live_on(page, blocks))
            free_beside += free
            for block in blocks:
                by_stack[block[3]] += free / len(blocks)
        empty_pages = len(resident) - len(pages)
        return free_beside, empty_pages, by_stack, pages

    names = {}

    def name_of(stack, mark):
        if stack not in names:
            entry = mark.stacks.get(stack)
            names[stack] = site(symbols, entry[2], arguments.frames, program) if entry else "(made before stacks)"
        return names[stack]

    beside_first, empty_first, slack_first, _ = slack(first)
    beside_second, empty_second, slack_second, pages_second = slack(second)
    print(f"free bytes on resident pages: beside live blocks {beside_first * mb:.2f} and {beside_second * mb:.2f} MB; "
          f"on pages with no live block {empty_first * PAGE * mb:.2f} and {empty_second * PAGE * mb:.2f} MB")

    by_site = collections.Counter()
    for stack, free in slack_second.items():
        by_site[name_of(stack, second)] += free
    for stack, free in slack_first.items():
        by_site[name_of(stack, second if stack in second.stacks else first)] -= free

    made_of = collections.Counter()
    live_of = collections.Counter()
    blocks_of = collections.Counter()
    for stack, (made, live, _) in second.stacks.items():
        earlier = first.stacks.get(stack, (0, 0, []))
        name = name_of(stack, second)
        made_of[name] += made - earlier[0]
        live_of[name] += live - earlier[1]
    for address, size, mark, stack in second.blocks:
        if low <= address < high and mark >= 1:
            blocks_of[name_of(stack, second)] += 1

    print(f"\nsites whose blocks leave more free on their pages at the second mark than at the first "
          f"({arguments.sites} first): free KB more, blocks made between the marks, of them more live at the "
          f"second, blocks on the main heap made since the first")
    print(f"{'free KB':>8} {'made':>9} {'more':>7} {'on heap':>7}  site")
    for name, free in by_site.most_common(arguments.sites):
        print(f"{free / 1024:8.1f} {made_of[name]:9} {live_of[name]:7} {blocks_of[name]:7}  {name}")

    share = collections.Counter()
    for page in held:
        for block in on_page[page]:
            share[name_of(block[3], second)] += 1 / len(on_page[page])
    print(f"\nsites of the blocks on the new pages, by their share of those pages ({arguments.sites} first):")
    print(f"{'pages':>7} {'made':>9} {'more':>7}  site")
    for name, pages in share.most_common(arguments.sites):
        print(f"{pages:7.1f} {made_of[name]:9} {live_of[name]:7}  {name}")


if __name__ == "__main__":
    main()
