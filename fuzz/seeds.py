#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_conversion into fuzz/corpus/, one file per case.

Each seed is laid out as fuzz_conversion.cpp reads it: an option byte, a byte of sizes and
command-line order, then (for a seed with --long options) 0x1E and their byte, the definition
file, the separator 0x1D, the input file.
"""
import pathlib

T, C, Q, U, RAW = 1, 2, 4, 8, 16
# The --long option byte: --from utf-8, --header, --cell-breaks "" / " " / "<br>", the spelling
# --from=UTF8, the long options after the other words.
FROM_UTF8, HEADER, BREAKS_EMPTY, BREAKS_SPACE, BREAKS_TAG, FROM_SPELLED, LONG_LAST, REPLACE = 1, 2, 4, 8, 12, 16, 32, 64


def parallel(n):
    """Bits 5-7 of the option byte: a thread count and chunk size of kParallel (1 to 7)."""
    return n << 5


def sizes(block, buffer, layout=0):
    """Indexes into kSizes (1 2 3 7 64 512 4096 65536) and the command-line layout."""
    return block | buffer << 3 | layout << 6


def sjis(text):
    return text.encode("cp932")


def utf8(text):
    return text.encode("utf-8")


SEEDS = {
    "business_export": (0, sizes(7, 7), b"Z,6\nM,10\n9,8\nZ,9\n",
                        b"A001,Tanaka Ichiro,20240131,-1200\r\nA002,Suzuki,20240201,350\r\n"),
    "kanji_quoted": (Q, sizes(5, 5), sjis("# 社員\nM,4\nN,12\nX,10\n9,3\n"),
                     sjis('0001,"山田　太郎","ﾔﾏﾀﾞ ﾀﾛｳ",42\n0002,"佐藤, 花子","さとう",7\n')),
    "tab_delimited": (T, sizes(3, 4), b"M,3\nM,3\nZ,4\n", b"ab\tc,d\t12\n\t\t\n"),
    "upper_case": (U, sizes(6, 6), b"m,8\nx,6\nn,6\n", sjis("abcツ,xyz,ab\n")),
    "cut_in_character": (0, sizes(2, 1), b"M,3\n9,3\nZ,1\nN,3\n", sjis("ab漢,1漢,漢,ｶﾞｷﾞ\n")),
    "field_limits": (0, sizes(5, 5), b"M,4\nM,4\n", b"x" * 1024 + b",y\n" + b"z" * 1025 + b"\n"),
    "too_many_fields": (0, sizes(4, 4), b"M,2\nM,2\n", b"a,b\nc,d,\n"),
    "comments_only": (0, sizes(7, 7), b"# no items\n#M,5\n", b"a\n"),
    "width_spellings": (0, sizes(7, 7), b"M,010\r\nZ,+5\r\nX, \t 3\r\n9,-3\r\nM,4294967306\r\nN,7abc\r\n",
                        b"one,two,three,4,five,six\n"),
    "ctrl_z_and_last_line": (0, sizes(1, 2), b"M,2\nM,2\n", b"a,b\nc\r\r\nd,e\x1a,f\n"),
    "nul_in_field": (0, sizes(6, 6), b"M,4\n9,4\nN,4\nX,4\n", b"a\x00b,1\x002,c\x00,\x00\n"),
    "quotes": (Q, sizes(3, 3), b"M,6\nM,6\nM,6\n", b'"a,b",c\n"a""b",""\n"a" ,b\nab"c,d",e\n"open'),
    "long_full_width": (0, sizes(7, 7), sjis("N,120\nN,60\n"),
                        sjis("山田太郎ABCDEF漢字かなｶﾞｷﾞ1234567890abcdefghij,ＡＢＣ　ｱｲｳ0123456789\n")),
    "scrub_notices": (0, sizes(5, 5), b"X,6\nX,2\n", sjis("東京ヵ,がっこう\nＡＢＣ　１,ー\n")),
    "output_before_definition": (C, sizes(7, 7, 1), b"M,3\n", b"abc\n"),
    "output_names_input": (0, sizes(7, 7, 2), b"M,3\n", b"keep me\n"),
    "bad_type_letter": (0, sizes(7, 7, 0), b"M,3\nQ,2\n\n", b"abc\n"),
    # on threads: chunks of a few lines, notices, an error in a later chunk, a line longer than a chunk
    "threads_business_export": (parallel(5), sizes(7, 7), b"Z,6\nM,10\n9,8\nZ,9\n",
                                b"A001,Tanaka Ichiro,20240131,-1200\r\nA002,Suzuki,20240201,350\r\n" * 5),
    "threads_scrub_notices": (parallel(4), sizes(5, 5), b"X,6\nX,2\n", sjis("東京ヵ,がっこう\nＡＢＣ　１,ー\n") * 6),
    "threads_error_later": (parallel(5), sizes(4, 4), b"M,2\nM,2\n", b"a,b\n" * 40 + b"c,d,\n" + b"e,f\n" * 10),
    "threads_long_line": (parallel(2), sizes(6, 6), b"M,3\n", b"ab\n" + b"c\r" * 30 + b"\nd"),
    "layout_groups": (parallel(2), sizes(3, 4), b"[1]\nM,1\nX,4\n[2]\nM,1\n9,5\n[8]\nM,1\n9,3 =count 2\n9,6 =sum 2.2\n"
                      b"[9]\nM,1\n9,7 =sum 8.3\n",
                      b"1,head\n2,12\n2,7\n8\n1,next\n2,5\n8,001,5\n9\n"),
    "layout_fallback_no_end": (Q, sizes(4, 2), b"#end=none\n[H]\nM,2\n[*]\nM,3\nN,4\n",
                               sjis('H\n"any","かな"\nQ\n')),
    # findings of the fuzzer, kept as seeds so that every run replays them
    "pairs_into_one_byte_buffer": (0, sizes(7, 0), b"N,5\n", b"a\n"),
    "blank_n_of_negative_odd_width": (0, sizes(7, 7), b"M,1\nN,-1\nN,-7\n", b"a\n\n"),
    "lone_lead_raw": (RAW, sizes(2, 3), b"M,2\nZ,3\nN,2\n", b"a\x82,\x83,\x81\n"),
    # --header and --cell-breaks on Shift-JIS input
    "header_row": (Q, sizes(5, 5), b"M,6\n9,4\n", b'"name","no"\r\nabc,12\r\n', HEADER),
    "cell_breaks": (Q, sizes(3, 4), sjis("M,12\nN,8\n"), sjis('"a\r\nb",東\n"x\ny\n",z\n"open\n'), BREAKS_SPACE),
    "cell_breaks_header_threads": (Q | parallel(1), sizes(4, 4), b"M,10\nM,3\n",
                                   b'"h\n1",h2\n' + b'"a\nb",c\n' * 8, HEADER | BREAKS_TAG | LONG_LAST),
    # --from utf-8: a spreadsheet's export (byte order mark, header, CR LF, quotes), the nine
    # characters written as a neighbour, the stops, and the same on threads
    "utf8_spreadsheet": (Q, sizes(5, 5), utf8("M,10\nN,12\nX,10\n9,4\n"),
                         utf8('\ufeff氏名,フリガナ,カナ,年齢\r\n"山田　太郎","ヤマダ","ﾔﾏﾀﾞ",42\r\n'
                              '"佐藤, 花子","サトウ ""ハナ""","さとう",7\r\n'), FROM_UTF8 | HEADER),
    "utf8_neighbours": (0, sizes(4, 6), b"M,40\nX,4\n",
                        utf8("\u301c\u2212\u2016\u2014\u00a2\u00a3\u00ac\u00a5\u203e,\u00a5\u203e\n髙﨑纊ⅰ№㈱∵\ue000\n"),
                        FROM_UTF8 | FROM_SPELLED),
    "utf8_no_code": (T, sizes(3, 3), b"M,6\nM,6\n", utf8("ab\tcd\n東\t\U0001F600x\nnot reached\n"), FROM_UTF8),
    "utf8_invalid": (0, sizes(2, 2), b"M,4\nZ,3\n", b"a,1\n\xe3\x81,2\n\xed\xa0\x80\xc0\xaf\n", FROM_UTF8),
    "utf8_cut_at_end": (0, sizes(1, 1), b"M,4\n", utf8("かな\n") + b"\xe3\x81", FROM_UTF8 | LONG_LAST),
    "utf8_ctrl_z": (0, sizes(6, 6), b"M,4\n", utf8("東京\n") + b"\x1a\xff\xfe", FROM_UTF8),
    "utf8_threads": (Q | parallel(3), sizes(4, 4), utf8("X,6\nM,8\n"),
                     utf8('東京ヵ,"が,っ"\nＡＢＣ,〜−\n') * 8 + utf8("𠮷\n"), FROM_UTF8),
    "utf8_threads_whole": (parallel(1), sizes(3, 3), b"N,6\nZ,3\n", utf8("ｶﾞｷﾞ,−1\n〜,¥9\n") * 12, FROM_UTF8),
    "utf8_cell_breaks": (Q | U, sizes(5, 3), b"M,20\nM,5\n", utf8('"line\r\nbreak ü",x\n"〜\n—",y\n'),
                         FROM_UTF8 | BREAKS_EMPTY),
    # --replace: each character without a code written as 〓, in an X item too, and behind it the
    # invalid sequence that still stops
    "utf8_replace": (0, sizes(4, 4), b"M,4\nX,4\n", utf8("a\U0001F600,\U0001F600b\n𠮷,c\n") + b"\xff,d\n",
                     FROM_UTF8 | REPLACE),
    # layouts read from UTF-8: a replaced character in the field that picks the layout, [*]
    # taking it, computed items, the header, on threads
    "layout_utf8": (parallel(3), sizes(3, 4), utf8("[H]\nM,1\nN,6\n[D]\nM,1\nM,4\n9,5\n[T]\nM,1\n9,3 =count D\n"
                                                  "9,6 =sum D.3\n[*]\nM,2\nX,4\n"),
                    utf8("見出し\nH,東京〜\nD,\U0001F600x,12\nD,ab,7\nT,,19\n\U0001F600,カナ\n"),
                    FROM_UTF8 | HEADER | REPLACE),
}

if __name__ == "__main__":
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    corpus.mkdir(exist_ok=True)
    for name, (options, layout, definition, data, *long_options) in SEEDS.items():
        extension = bytes([0x1E, long_options[0]]) if long_options else b""
        (corpus / name).write_bytes(bytes([options, layout]) + extension + definition + b"\x1d" + data)
