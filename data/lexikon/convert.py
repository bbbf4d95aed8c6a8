#!/usr/bin/env python3
"""Makes the lexicon generator's input tables from the territorial register's tables.

Usage: convert.py <register folder> <sample folder> <output folder>

The register gives every municipality and cadastral area with its real code; the hand-kept sample
tables give the lexicon's region and district coding, the cadastral offices, and what the register
does not hold (status, postcodes, district towns, price codes, parts), which is kept for the
municipalities the sample has and left "not given" elsewhere. Any row that cannot be placed stops
the conversion with its file and line, so that a bad extract never yields a lexicon.
"""

import csv
import os
import sys


class ConvertError(Exception):
    pass


def read_csv(folder, name):
    path = os.path.join(folder, name)
    with open(path, encoding="utf-8", newline="") as f:
        rows = []
        for n, row in enumerate(csv.DictReader(f), start=2):
            row["_where"] = "%s:%d" % (name, n)
            rows.append(row)
        return rows


def read_tsv(folder, name):
    path = os.path.join(folder, name)
    rows = []
    with open(path, encoding="utf-8", newline="") as f:
        for n, line in enumerate(f, start=1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            rows.append(("%s:%d" % (name, n), line.split("\t")))
    return rows


def field(fields, i):
    return fields[i] if i < len(fields) else ""


def same_start(a, b):
    # Upper-cased names that agree over the shorter length.
    n = min(len(a), len(b))
    return a[:n].upper() == b[:n].upper()


def seat_area(own, name):
    # The lexicon's own rule for the seat area: the area of the municipality's very name, else the
    # first whose name agrees with it over the shorter length, else the first area.
    return next((a for a in own if a[1]["nazev"].upper() == name.upper()),
                next((a for a in own if same_start(a[1]["nazev"], name)), own[0]))


def convert(register, sample, out):
    # Districts: the register's district code -> the lexicon's (region, district) by name.
    lex_district = {}
    district_names = {}
    for where, f in read_tsv(sample, "okresy.tsv"):
        if field(f, 4):  # a district that no longer exists
            continue
        lex_district[f[2]] = (f[0], f[1])
        district_names[(f[0], f[1])] = f[2]
    reg_district = {}
    for r in read_csv(register, "okresy.csv"):
        key = lex_district.get(r["nazev"])
        if key is None:
            raise ConvertError("%s: district %s %s has no counterpart in okresy.tsv"
                               % (r["_where"], r["kod"], r["nazev"]))
        if r["kod"] in reg_district:
            raise ConvertError("%s: duplicate district code %s" % (r["_where"], r["kod"]))
        reg_district[r["kod"]] = key
    if len(set(reg_district.values())) != len(lex_district):
        missing = sorted(set(lex_district) - {district_names[k] for k in reg_district.values()})
        raise ConvertError("okresy.csv: districts of the lexicon not in the register: %s"
                           % ", ".join(missing))

    # What the sample knows of its municipalities, taken only where code and name agree.
    sample_obce = {}
    for where, f in read_tsv(sample, "obce.tsv"):
        sample_obce[f[0]] = f
    sample_parts = {}
    for where, f in read_tsv(sample, "casti.tsv"):
        sample_parts.setdefault(f[0], []).append(f)

    # Cadastral office of each region, as the sample's areas assign them.
    sample_obec_region = {code: f[2] for code, f in sample_obce.items()}
    office_of_region = {}
    for where, f in read_tsv(sample, "ku.tsv"):
        region = sample_obec_region.get(f[2])
        if region is None:
            raise ConvertError("%s: area of unknown municipality %s" % (where, f[2]))
        office_of_region.setdefault(region, f[3])

    obce_rows = []
    parts_rows = []
    obec_region = {}
    obec_district = {}
    obec_name = {}
    for r in sorted(read_csv(register, "obce.csv"), key=lambda r: int(r["kod"])):
        code = r["kod"]
        if code in obec_name:
            raise ConvertError("%s: duplicate municipality code %s" % (r["_where"], code))
        key = reg_district.get(r["okres_kod"])
        if key is None:
            raise ConvertError("%s: municipality %s %s in unknown district %s"
                               % (r["_where"], code, r["nazev"], r["okres_kod"]))
        name = r["nazev"]
        s = sample_obce.get(code)
        if s is not None and (s[1] != name or (s[2], s[3]) != key):
            s = None  # the sample's row is of another municipality: the register wins
        if s is not None:
            extra = [field(s, 4), field(s, 5), field(s, 6), field(s, 7), field(s, 8), field(s, 9)]
        else:
            extra = ["", "", "", "", "", ""]
        obce_rows.append([code, name, key[0], key[1]] + extra)
        obec_region[code] = key[0]
        obec_district[code] = key
        obec_name[code] = name
        parts = sample_parts.get(code) if s is not None else None
        if parts:
            parts_rows.extend(parts)
        else:
            parts_rows.append([code, "", name, "", "", ""])

    areas = {}
    seen = set()
    for r in read_csv(register, "katastralni_uzemi.csv"):
        code = r["kod"]
        if code in seen:
            raise ConvertError("%s: duplicate cadastral area code %s" % (r["_where"], code))
        seen.add(code)
        obec = r["obec_kod"]
        if obec not in obec_name:
            raise ConvertError("%s: area %s %s of unknown municipality %s"
                               % (r["_where"], code, r["nazev"], obec))
        if reg_district.get(r["okres_kod"]) != obec_district[obec]:
            raise ConvertError("%s: area %s %s lies in district %s, its municipality %s elsewhere"
                               % (r["_where"], code, r["nazev"], r["okres_kod"], obec))
        areas.setdefault(obec, []).append((int(code), r))
    ku_rows = []
    for obec in sorted(areas, key=int):
        region = obec_region[obec]
        office = office_of_region.get(region)
        if office is None:
            raise ConvertError("ku.tsv: region %s has no cadastral office" % region)
        own = sorted(areas[obec], key=lambda a: a[0])
        seat = seat_area(own, obec_name[obec])
        for code, r in own:
            ku_rows.append([str(code), r["nazev"], obec, office, "1" if r is seat[1] else "0",
                            "", "", "", "", ""])
    without = sorted(set(obec_name) - set(areas), key=int)
    if without:
        raise ConvertError("obce.csv: municipalities without a cadastral area: %s" % ", ".join(without[:10]))

    os.makedirs(out, exist_ok=True)

    def write(name, header, rows):
        tmp = os.path.join(out, name + ".new")
        with open(tmp, "w", encoding="utf-8", newline="") as f:
            f.write(header)
            for row in rows:
                f.write("\t".join(row) + "\n")
        os.replace(tmp, os.path.join(out, name))

    for name in ("kraje.tsv", "okresy.tsv", "urady.tsv"):
        with open(os.path.join(sample, name), encoding="utf-8") as f:
            text = f.read()
        write(name, text, [])
    write("obce.tsv", "# kod\tnazev\tkraj\tokres\tstatut\tpsc\tokresni_mesto\tkod_ceny_sp\tplatnost_od\tplatnost_do\n",
          obce_rows)
    write("casti.tsv", "# kod_obce\tkod_casti\tnazev\tpsc\tplatnost_od\tplatnost_do\n", parts_rows)
    write("ku.tsv", "# kod_ku\tnazev\tkod_obce\turad\tsidlo\tprum_cena_zem\tkod_prirazky\tsatelit\t"
          "platnost_od\tplatnost_do\n", ku_rows)
    write("hlavicka.txt", "", [["Lexikon měst a obcí ČR podle územního registru (stav 9/2023)"]])


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: convert.py <register folder> <sample folder> <output folder>\n")
        return 2
    try:
        convert(argv[1], argv[2], argv[3])
    except (ConvertError, OSError, KeyError) as e:
        sys.stderr.write("convert.py: %s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
