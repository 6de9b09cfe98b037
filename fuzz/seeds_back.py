#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_back into fuzz/corpus_back/, one file per case.

Each seed is laid out as fuzz_back.cpp reads it: an option byte (with the command-line order in
bits 5-6), a byte of sizes, the definition file, the separator 0x1D, the data: records, or in the
round-trip mode delimited text for tavrenso.
"""
import pathlib

T, Q, LF, KEEP, ROUND, NO_END = 1, 2, 4, 8, 16, 128
UPPER = LF  # in the round-trip mode


def layout(n):
    return n << 5


def record_end(n):
    """In the round-trip mode: 0 CR LF, 1 LF, 2 none."""
    return n << 5


GROUPS = b"[1]\n9,1\nM,4\nX,6\n[2]\n9,1\n9,5\nM,3\n[8]\n9,1\n9,3 =count 2\n9,7 =sum 2.2\n[*]\nM,2\nM,1\n"


def sizes(block, buffer):
    """Indexes into kSizes (1 2 3 7 64 512 4096 65536)."""
    return block | buffer << 3


UTF8, BOM = 64, 128  # in the byte of sizes: --to utf-8 (round trip: --from utf-8 too), --bom


def sjis(text):
    return text.encode("cp932")


ROOT = pathlib.Path(__file__).resolve().parent.parent
CUSTOMERS_DEF = (ROOT / "examples" / "customers.def").read_bytes()

SEEDS = {
    "customers_records": (Q, sizes(7, 7), CUSTOMERS_DEF,
                          (ROOT / "tests" / "e2e" / "cases" / "customers.dat").read_bytes()),
    "customers_round_trip": (ROUND | Q, sizes(5, 5), CUSTOMERS_DEF, (ROOT / "examples" / "customers.csv").read_bytes()),
    "every_type_trimmed": (0, sizes(3, 2), b"9,4\nZ,4\nM,4\nX,4\nN,5\n", sjis("0042  -1ab  ｱ   Ａ　 \r\n")),
    "blank_items": (Q, sizes(1, 1), b"M,3\n9,3\nM,3\n9,2\n", b"      ab   \r\n" + b" " * 11 + b"\r\n"),
    "stops_in_items": (0, sizes(4, 4), b"M,3\nM,3\n", b"a,b   \r\na\nb\r\x1a\r\n"),
    "tab_and_quotes": (T | Q, sizes(6, 3), b"M,4\nM,4\n", b'a\t"b"",c\r\n'),
    "lf_records": (LF, sizes(2, 2), b"M,2\nN,4\n", sjis("ab山田\ncdＡ　\n")),
    "keep_pads": (KEEP, sizes(7, 7), b"9,3\nN,5\n", sjis("   Ａ　 \r\n")),
    "short_tail": (0, sizes(3, 1), b"M,2\n", b"ab\r\ncd\r"),
    "record_across_blocks": (0, sizes(4, 4), b"M,100\n", b"x" * 100 + b"\r\n" + b"y" * 99 + b" \r\n"),
    "output_names_input": (layout(2), sizes(7, 7), b"M,1\n", b"a\r\n"),
    "output_names_definition": (layout(3), sizes(7, 7), b"M,1\n", b"a\r\n"),
    "names_after_options": (Q | layout(1), sizes(7, 7), b"M,2\n", b"ab\r\n"),
    "too_long_a_record": (0, sizes(7, 7), b"M,1048575\n", b""),
    "round_trip_all_types": (ROUND | UPPER, sizes(4, 5), sjis("9,5\nZ,6\nM,8\nX,10\nN,12\n"),
                             sjis("42,-7,abc,さとう,山田\n007,,Ab C,ｶﾞｷﾞ,ABC\n,,,,\n")),
    "round_trip_tab_quoted": (ROUND | T | Q, sizes(3, 6), b"M,6\nM,6\n9,4\n", b'"a\tb","c""d",12\n\t\n'),
    # Found by the fuzzer: half width turns a full-width comma into the delimiter, which
    # tavrenso-back without -q refuses, so the round trip does not apply to it.
    "round_trip_x_makes_a_comma": (ROUND, sizes(1, 2), b"M,3\nX,4\n", sjis("ab,Ｂ，Ｃ\n")),
    # Found by the fuzzer: records of a megabyte for thousands of empty lines are gigabytes,
    # which the round trip must not hold in memory.
    "round_trip_gigabytes_of_records": (ROUND, sizes(7, 7), b"M,1000000\n", b"\n" * 3000),
    "layouts_records": (0, sizes(3, 4), GROUPS, sjis("10315ｻﾄｳ   \r\n201200ab \r\nxyz\r\n80020001234\r\n")),
    "layouts_no_record_end": (NO_END | Q, sizes(2, 5), GROUPS, sjis("10315ｻﾄｳ   201200ab xyz80020001234")),
    "layouts_alike": (0, sizes(7, 7), b"[AB]\nM,1\n[AC]\nM,1\n", b"A\r\n"),
    "no_record_end": (NO_END, sizes(1, 3), b"M,2\nM,2\n", b"abc d   ef"),
    "layouts_round_trip": (ROUND | Q | record_end(2), sizes(4, 4), GROUPS,
                           sjis("1,0315,サトウ\n2,1200,ab\n2,34\n8\n1,0401\n8,0,0\n")),
    "layouts_round_trip_lf": (ROUND | record_end(1), sizes(3, 6), GROUPS, b"2,7,x\n8,1,7\n"),
    "utf8_records": (0, sizes(3, 4) | UTF8, b"M,6\nN,4\n", b"\x93\x8c\x81\x60\xfb\xfc\x82\x60\x81\x40\r\n"
                     + b"\xed\x40\x87\x90 \x81\x40\x81\x40\r\n"),
    "utf8_bom_layouts": (NO_END, sizes(2, 5) | UTF8 | BOM, GROUPS, sjis("10315ｻﾄｳ   201200髙 80020001234")),
    "utf8_no_character": (0, sizes(4, 4) | UTF8, b"M,2\n", b"ab\r\n\x81 \r\n\xa0 \r\n"),
    "utf8_private_use": (LF, sizes(1, 2) | UTF8 | BOM, b"M,4\n", b"\xf0\x40\xf9\xfc\n"),
    "bom_without_to": (0, sizes(7, 7) | BOM, b"M,1\n", b"a\r\n"),
    "utf8_round_trip_layouts": (ROUND | Q | record_end(2), sizes(4, 4) | UTF8 | BOM, GROUPS,
                                "1,0315,サトウ\n2,1200,〜\n2,34,\"髙,\"\n8,2\n".encode()),
    "utf8_round_trip_bom_input": (ROUND | T, sizes(3, 3) | UTF8, b"M,6\nN,8\nX,4\n",
                                  b"\xef\xbb\xbf" + "ab\t¢￢\tｱ\n‖—\t\t\n".encode()),
    # Found by the fuzzer: on threads, a chunk that ends inside the form 00 of [0] must carry its
    # last byte 0 on rather than take it as a record of [*].
    "layouts_form_cut_by_a_chunk": (KEEP | NO_END, sizes(5, 2) | UTF8, b"[0]\n9,2\n[*]\nM,1\n",
                                    sjis("1000000ﾄｳ00SSSS0000000000ﾄｳ0000000000ﾄｳ00")),
}

if __name__ == "__main__":
    corpus = pathlib.Path(__file__).resolve().parent / "corpus_back"
    corpus.mkdir(exist_ok=True)
    for name, (options, size_bits, definition, data) in SEEDS.items():
        (corpus / name).write_bytes(bytes([options, size_bits]) + definition + b"\x1d" + data)
