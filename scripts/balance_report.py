#!/usr/bin/python3
"""Turns the bots' progress logs into the balance report: PNG plots and a
Markdown summary checked against the authored targets."""
import argparse
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# Events that count as a meaningful purchase (or a step that is as good as one).
MEANINGFUL = {"upgrade", "area_unlock", "mining_level", "weapon_unlock", "weapon_upgrade", "rescue", "rocket_part"}
GREEDY_BAND = (25.0, 45.0)  # minutes of play to planet 2
CASUAL_LIMIT = 90.0  # minutes of play to planet 2
LONGEST_GAP = 3.0  # minutes of play without a meaningful purchase
COLOURS = {"greedy": "#d9822b", "casual": "#2b7bd9"}


def load(path):
    lines = []
    with open(path, encoding="utf-8") as f:
        for n, text in enumerate(f, 1):
            text = text.strip()
            if not text:
                continue
            try:
                lines.append(json.loads(text))
            except json.JSONDecodeError:
                print(f"balance: {path}:{n} is not JSON; skipped", file=sys.stderr)
    return lines


def upgrades_total(line):
    return sum(line.get("upgrades", {}).values())


class Run:
    def __init__(self, name, lines):
        self.name = name
        self.lines = lines
        self.planet2 = next((l["play"] for l in lines if l["event"] == "planet2_reached"), None)
        end = self.planet2 if self.planet2 is not None else (lines[-1]["play"] if lines else 0.0)
        self.end = end
        self.purchases = [l for l in lines if l["event"] in MEANINGFUL and l["play"] <= end]
        self.bosses = [l for l in lines if l["event"] == "boss"]
        self.sessions = sum(1 for l in lines if l["event"] == "session_start")
        self.away = lines[-1].get("away", 0.0) if lines else 0.0

    def gaps(self):
        """(start, length) in minutes of each stretch between meaningful purchases, up to planet 2."""
        times = [0.0] + sorted(l["play"] for l in self.purchases) + [self.end]
        return [(a / 60.0, (b - a) / 60.0) for a, b in zip(times, times[1:])]

    def longest_gap(self):
        return max((g for _, g in self.gaps()), default=0.0)

    def milestones(self):
        out = []

        def first(event, label, pred=lambda l: True):
            hit = next((l for l in self.lines if l["event"] == event and pred(l)), None)
            if hit:
                out.append((label, hit["play"] / 60.0))

        first("rescue", "first worker rescued")
        first("area_unlock", "first area unlocked")
        first("upgrade", "first upgrade")
        first("mining_level", "first mining level")
        first("weapon_unlock", "second weapon")
        for i, b in enumerate(self.bosses[:3], 1):
            out.append((f"boss {i} beaten", b["play"] / 60.0))
        if self.planet2 is not None:
            out.append(("planet 2", self.planet2 / 60.0))
        return out


def plot_money(runs, path):
    fig, ax = plt.subplots(figsize=(8, 4.5), dpi=110)
    for r in runs:
        pts = [(l["play"] / 60.0, l["money"]) for l in r.lines if l["play"] <= r.end + 1]
        if pts:
            ax.plot([p[0] for p in pts], [p[1] for p in pts], label=r.name, color=COLOURS[r.name], lw=1.3)
        if r.planet2 is not None:
            ax.axvline(r.planet2 / 60.0, color=COLOURS[r.name], ls="--", lw=0.9)
    ax.set_xlabel("minutes of play (time away not counted)")
    ax.set_ylabel("money")
    ax.set_title("Money over time (dashed: landing on planet 2)")
    ax.grid(alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def plot_milestones(runs, path):
    labels = []
    for r in runs:
        for label, _ in r.milestones():
            if label not in labels:
                labels.append(label)
    fig, ax = plt.subplots(figsize=(9.5, 4.5), dpi=110)
    for k, r in enumerate(runs):
        ms = dict(r.milestones())
        ys = [i + (k - 0.5) * 0.3 for i, label in enumerate(labels) if label in ms]
        xs = [ms[label] for label in labels if label in ms]
        ax.barh(ys, xs, height=0.28, color=COLOURS[r.name], label=r.name)
        for x, y in zip(xs, ys):
            ax.text(x + 0.3, y, f"{x:.1f}", va="center", fontsize=7)
    ax.set_yticks(range(len(labels)))
    ax.set_yticklabels(labels)
    ax.invert_yaxis()
    ax.axvspan(*GREEDY_BAND, color=COLOURS["greedy"], alpha=0.08, label="greedy target band")
    ax.set_xlabel("minutes of play")
    ax.set_title("Time of each milestone")
    ax.grid(axis="x", alpha=0.3)
    ax.legend(loc="center left", bbox_to_anchor=(1.01, 0.5))
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def plot_gaps(runs, path):
    fig, ax = plt.subplots(figsize=(8, 4.5), dpi=110)
    for r in runs:
        gaps = r.gaps()
        ax.plot([s + g for s, g in gaps], [g for _, g in gaps], marker="o", ms=3, lw=0.8, label=r.name,
                color=COLOURS[r.name])
    ax.axhline(LONGEST_GAP, color="#c0392b", ls="--", lw=1, label=f"{LONGEST_GAP:.0f} min limit")
    ax.set_xlabel("minutes of play (at the purchase that ends the stretch)")
    ax.set_ylabel("minutes since the previous purchase")
    ax.set_title("Time between meaningful purchases, up to planet 2")
    ax.grid(alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def verdict(ok):
    return "**met**" if ok else "**missed**"


def report(runs, seed, out):
    greedy, casual = runs
    g2 = greedy.planet2 / 60.0 if greedy.planet2 is not None else None
    c2 = casual.planet2 / 60.0 if casual.planet2 is not None else None
    g_ok = g2 is not None and GREEDY_BAND[0] <= g2 <= GREEDY_BAND[1]
    c_ok = c2 is not None and c2 < CASUAL_LIMIT
    gap_ok = all(r.longest_gap() <= LONGEST_GAP for r in runs if r.planet2 is not None)
    bosses_ok = len(greedy.bosses) >= 3 and all(upgrades_total(b) > 0 for b in greedy.bosses)

    def minutes(v):
        return "not reached" if v is None else f"{v:.1f} min"

    md = []
    md.append("# Balance report\n")
    md.append("Written by `scripts/balance` from two bots that play the real game headless through the input "
              "system alone (stick, pointer, keys) from a fresh save. "
              f"Seed {seed}. Times are minutes of play; the casual player's time away is not counted.\n")
    md.append("## Targets\n")
    md.append("| Target | Measured | |")
    md.append("|---|---|---|")
    md.append(f"| Greedy reaches planet 2 in {GREEDY_BAND[0]:.0f} to {GREEDY_BAND[1]:.0f} min | {minutes(g2)} | "
              f"{verdict(g_ok)} |")
    md.append(f"| Casual reaches planet 2 in under {CASUAL_LIMIT:.0f} min of play | {minutes(c2)} "
              f"({casual.sessions} sessions, {casual.away / 3600.0:.1f} h away) | {verdict(c_ok)} |")
    md.append(f"| No stretch over {LONGEST_GAP:.0f} min without a meaningful purchase before planet 2 | "
              f"greedy {greedy.longest_gap():.1f} min, casual {casual.longest_gap():.1f} min | {verdict(gap_ok)} |")
    md.append("| Every boss beaten by the greedy bot, none with no upgrades bought | "
              f"{len(greedy.bosses)} of 3, upgrade levels then: "
              f"{', '.join(str(upgrades_total(b)) for b in greedy.bosses) or '-'} | {verdict(bosses_ok)} |")
    md.append("")
    md.append("## Plots\n")
    md.append("![Money over time](money.png)\n")
    md.append("![Milestones](milestones.png)\n")
    md.append("![Time between purchases](gaps.png)\n")
    md.append("## Milestones\n")
    labels = []
    for r in runs:
        for label, _ in r.milestones():
            if label not in labels:
                labels.append(label)
    md.append("| Milestone | greedy | casual |")
    md.append("|---|---|---|")
    for label in labels:
        cells = []
        for r in runs:
            ms = dict(r.milestones())
            cells.append(f"{ms[label]:.1f}" if label in ms else "-")
        md.append(f"| {label} | {cells[0]} | {cells[1]} |")
    md.append("")
    md.append("## Bosses (greedy)\n")
    md.append("| Boss | minute | FUEL | SPEED | ARMOR | INCOME | weapon | weapons owned |")
    md.append("|---|---|---|---|---|---|---|---|")
    for i, b in enumerate(greedy.bosses, 1):
        u = b.get("upgrades", {})
        md.append(f"| {i} | {b['play'] / 60.0:.1f} | {u.get('FUEL', 0)} | {u.get('SPEED', 0)} | {u.get('ARMOR', 0)} | "
                  f"{u.get('INCOME', 0)} | {b.get('weapon', '')} | {b.get('weapons', 0)} |")
    md.append("")
    md.append("## Purchases before planet 2\n")
    md.append("| | greedy | casual |")
    md.append("|---|---|---|")
    for event in sorted(MEANINGFUL):
        md.append(f"| {event} | {sum(1 for l in greedy.purchases if l['event'] == event)} | "
                  f"{sum(1 for l in casual.purchases if l['event'] == event)} |")
    md.append("")
    md.append("The values tuned for this report and the reasons are in [tuning.md](tuning.md); the raw logs are "
              "[greedy.jsonl](greedy.jsonl) and [casual.jsonl](casual.jsonl).\n")
    with open(os.path.join(out, "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(md))
    return g_ok and c_ok and gap_ok and bosses_ok


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--greedy", required=True)
    ap.add_argument("--casual", required=True)
    ap.add_argument("--seed", default="1")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    runs = [Run("greedy", load(a.greedy)), Run("casual", load(a.casual))]
    for r in runs:
        if not r.lines:
            print(f"balance: the {r.name} log is empty", file=sys.stderr)
            return 1
    os.makedirs(a.out, exist_ok=True)
    plot_money(runs, os.path.join(a.out, "money.png"))
    plot_milestones(runs, os.path.join(a.out, "milestones.png"))
    plot_gaps(runs, os.path.join(a.out, "gaps.png"))
    ok = report(runs, a.seed, a.out)
    print("balance: targets " + ("met" if ok else "missed (see the report)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
