"""The tables the benchmarks read: as a referee keeps one, every row a world."""
import os
import sys
import tempfile

DIGITS = "0123456789ABCDEF"


def write_table(path, worlds):
    """A table as a referee keeps one: hex, name, profile, codes, starport, remarks."""
    limits = [10, 13, 10, 15, 9, 3, 5]
    codes = ["Ag", "In,Ri", "", "Po", "Hi,In", "Ni"]
    with open(path, "w", encoding="utf-8") as table:
        table.write("Hex,Name,Profile,Codes,Starport,Remarks\n")
        for n in range(worlds):
            profile = "".join(DIGITS[(n * (7 + i) + i) % (limit + 1)] for i, limit in enumerate(limits))
            table.write(f"{n % 3200:04d},World {n},{profile},\"{codes[n % len(codes)]}\",{'ABCD'[n % 4]},note {n}\n")


def table_from_arguments(default_worlds, default_rounds):
    """The benchmark's arguments, WORLDS and ROUNDS, with their defaults, and
    a fresh folder holding a table of that many worlds: (worlds, rounds,
    folder, table)."""
    worlds = int(sys.argv[1]) if len(sys.argv) > 1 else default_worlds
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else default_rounds
    folder = tempfile.mkdtemp()
    table = os.path.join(folder, "sector.csv")
    write_table(table, worlds)
    return worlds, rounds, folder, table
