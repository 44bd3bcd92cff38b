"""The tables the benchmarks read: as a referee keeps one, every row a world."""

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
