#!/usr/bin/env python3
"""Writes a benchmark workload: OUTDIR/input.csv and OUTDIR/def.txt.

    gen.py A|B|G SIZE_MB OUTDIR [--utf-8]

A  ASCII business export, 12 columns, CR LF lines, no quotes; definition of M, Z and 9 items.
B  the same shape in Shift-JIS (code page 932), every field double-quoted (convert with -q):
   kanji, hiragana, katakana, half-width katakana, full-width digits; definition of 9, M, N, X, Z.
G  a transfer file of groups in Shift-JIS (half-width katakana names), CR LF lines, no quotes: a
   header line, about 50 data lines and a trailer line with their count and the sum of their
   amounts, group after group, and one end line; def.txt holds a layout for each of the four
   ([1], [2], [8], [9], records of 120 bytes) with the trailer's =count and =sum, def-one.txt
   the same bytes under one layout: the data layout's items without layout lines, and
   def-star.txt those items under [*] alone.

--utf-8 also writes OUTDIR/input-utf8.csv: the same lines in UTF-8 (for A the same bytes), which
tavrenso --from utf-8 converts to the same records.

SIZE_MB is in units of 10^6 bytes; the file ends after the first whole line that reaches it.
The output depends only on the workload and the size: the random generator is seeded, and a
smaller file is a prefix of a larger one. Rows come from a pool built once; every line gets its
own order number and a randomly chosen pool row, so a gigabyte takes seconds, not minutes.
"""

import os
import random
import sys

POOL_ROWS = 8192
LINES_PER_CHUNK = 32768
FIELD_LIMIT = 1024

# Widths are chosen so that some fields are cut now and then (long names, 10-digit ids,
# international phone numbers) and most are padded.
DEF_A = [
    ("M", 2),   # record code
    ("9", 8),   # customer id, zero-padded
    ("9", 10),  # order number
    ("M", 10),  # date
    ("Z", 9),   # signed amount
    ("Z", 10),  # unit price with decimals
    ("M", 16),  # contact name
    ("M", 24),  # company
    ("M", 40),  # address
    ("M", 13),  # phone
    ("9", 5),   # quantity
    ("M", 10),  # note
]

# Odd N and M widths make cuts land inside double-byte characters.
DEF_B = [
    ("M", 2),   # record code
    ("9", 8),   # customer id
    ("9", 10),  # order number
    ("N", 21),  # date, in kanji or with full-width digits
    ("Z", 11),  # signed amount
    ("N", 20),  # contact name in kanji
    ("X", 20),  # name in half-width katakana
    ("X", 24),  # name in hiragana (becomes half-width katakana)
    ("N", 40),  # company
    ("N", 49),  # address
    ("X", 13),  # phone in full-width digits
    ("M", 31),  # note
]

SURNAMES = ["Sato", "Suzuki", "Takahashi", "Tanaka", "Watanabe", "Ito", "Yamamoto", "Nakamura",
            "Kobayashi", "Kato", "Yoshida", "Yamada", "Sasaki", "Yamaguchi", "Matsumoto", "Inoue",
            "Kimura", "Hayashi", "Shimizu", "Yamazaki", "Mori", "Abe", "Ikeda", "Hashimoto"]
GIVEN = ["Taro", "Hanako", "Ichiro", "Yuki", "Haruto", "Sakura", "Ren", "Aoi", "Sota", "Mei",
         "Kenichiro", "Yui", "Daisuke", "Misaki", "Takuya", "Nanami", "Shotaro", "Ai"]
COMPANY_WORDS = ["Yamato", "Fuji", "Asahi", "Sakura", "Nippon", "Tokai", "Kanto", "Hokuriku",
                 "Daiichi", "Shinwa", "Toyo", "Meiji", "Heiwa", "Chuo", "Kyowa", "Sanyo"]
COMPANY_KINDS = ["Trading", "Shoji", "Logistics", "Foods", "Electric", "Construction",
                 "Pharmaceutical", "Textile", "Printing", "Motors", "Systems", "Paper"]
COMPANY_FORMS = ["Co. Ltd", "Corp", "K.K.", "Inc", "Holdings", "Y.K."]
WARDS = ["Shinjuku-ku", "Chiyoda-ku", "Minato-ku", "Shibuya-ku", "Chuo-ku", "Naka-ku",
         "Kita-ku", "Nishi-ku", "Higashi-ku", "Minami-ku"]
CITIES = ["Tokyo", "Osaka", "Nagoya", "Yokohama", "Sapporo", "Fukuoka", "Kobe", "Kyoto",
          "Sendai", "Hiroshima"]
TOWNS = ["Nishi-Shinjuku", "Marunouchi", "Roppongi", "Umeda", "Sakae", "Tenjin", "Sannomiya",
         "Kawaramachi", "Ichibancho", "Hondori", "Motomachi"]
NOTES_A = ["", "", "", "", "URGENT", "BACKORDER", "gift wrap", "COD", "RETURN", "see memo",
           "2nd delivery", "tax-free", "VIP"]

SEI_KANJI = ["佐藤", "鈴木", "高橋", "田中", "渡辺", "伊藤", "山本", "中村", "小林", "加藤",
             "吉田", "山田", "佐々木", "山口", "松本", "井上"]
MEI_KANJI = ["太郎", "花子", "一郎", "由紀", "陽翔", "さくら", "蓮", "葵", "颯太", "芽衣",
             "健一郎", "結衣", "大輔", "美咲"]
# Readings, in the same order as the kanji above.
SEI_KANA = ["さとう", "すずき", "たかはし", "たなか", "わたなべ", "いとう", "やまもと", "なかむら",
            "こばやし", "かとう", "よしだ", "やまだ", "ささき", "やまぐち", "まつもと", "いのうえ"]
MEI_KANA = ["たろう", "はなこ", "いちろう", "ゆき", "はると", "さくら", "れん", "あおい", "そうた",
            "めい", "けんいちろう", "ゆい", "だいすけ", "みさき"]
HALF_KANA = str.maketrans(
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
    "ァィゥェォャュョッー　",
    "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯｰ ")
VOICED = {"ガ": "ｶﾞ", "ギ": "ｷﾞ", "グ": "ｸﾞ", "ゲ": "ｹﾞ", "ゴ": "ｺﾞ", "ザ": "ｻﾞ", "ジ": "ｼﾞ",
          "ズ": "ｽﾞ", "ゼ": "ｾﾞ", "ゾ": "ｿﾞ", "ダ": "ﾀﾞ", "ヂ": "ﾁﾞ", "ヅ": "ﾂﾞ", "デ": "ﾃﾞ",
          "ド": "ﾄﾞ", "バ": "ﾊﾞ", "ビ": "ﾋﾞ", "ブ": "ﾌﾞ", "ベ": "ﾍﾞ", "ボ": "ﾎﾞ", "パ": "ﾊﾟ",
          "ピ": "ﾋﾟ", "プ": "ﾌﾟ", "ペ": "ﾍﾟ", "ポ": "ﾎﾟ"}
CO_KANJI = ["株式会社", "有限会社", "合同会社"]
CO_NAMES = ["ヤマト", "フジ", "アサヒ", "サクラ", "ニッポン", "トウカイ", "ダイイチ", "シンワ", "大和",
            "富士", "東洋", "明治", "平和", "中央", "協和", "三洋"]
CO_KINDS = ["商事", "物流", "食品", "電機", "建設", "製薬", "繊維", "印刷", "システムズ", "製紙",
            "ホールディングス", "トレーディング"]
PREFS = ["東京都", "大阪府", "愛知県", "神奈川県", "北海道", "福岡県", "兵庫県", "京都府", "宮城県"]
CITIES_K = ["新宿区", "千代田区", "港区", "渋谷区", "中央区", "名古屋市中区", "横浜市西区",
            "札幌市北区", "福岡市博多区", "神戸市中央区", "京都市下京区", "仙台市青葉区"]
TOWNS_K = ["西新宿", "丸の内", "六本木", "梅田", "栄", "天神", "三宮", "河原町", "一番町", "本通"]
BUILDINGS = ["", "", "ビル", "第二ビル", "タワー", "センタービル", "ハイツ", "マンション"]
NOTES_B = ["", "", "", "至急", "取り寄せ", "代引き", "返品", "ギフト包装、のし付き",
           "社長\"特注\"品", "2回目配送", "免税", "ﾒﾓ参照", "午前中指定, 要電話連絡"]

FULL_DIGITS = str.maketrans("0123456789-/", "０１２３４５６７８９－／")

# G: a transfer file's four record kinds, 120 bytes each. The trailer counts the group's data
# records and sums their amounts (item 10 of [2]).
DEF_G = [
    ("1", [("9", 1),    # record type
           ("9", 2),    # kind code
           ("9", 1),    # code type
           ("9", 10),   # requester code
           ("M", 40),   # requester name, half-width katakana
           ("9", 4),    # date MMDD
           ("9", 4),    # bank code
           ("M", 15),   # bank name
           ("9", 3),    # branch code
           ("M", 15),   # branch name
           ("9", 1),    # account type
           ("9", 7),    # account number
           ("M", 17)]),  # filler
    ("2", [("9", 1),    # record type
           ("9", 4),    # bank code
           ("M", 15),   # bank name
           ("9", 3),    # branch code
           ("M", 15),   # branch name
           ("9", 4),    # clearing-house number
           ("9", 1),    # account type
           ("9", 7),    # account number
           ("M", 30),   # payee name, half-width katakana
           ("9", 10),   # amount: the trailer sums it
           ("9", 1),    # new-code flag
           ("M", 10),   # customer code 1
           ("M", 10),   # customer code 2
           ("9", 1),    # transfer type
           ("M", 1),    # identifier
           ("M", 7)]),  # filler
    ("8", [("9", 1),
           ("9", 6, "=count 2"),
           ("9", 12, "=sum 2.10"),
           ("M", 101)]),
    ("9", [("9", 1),
           ("M", 119)]),
]
G_RECORD = 120
G_GROUP_LINES = (20, 81)    # data lines per group: 20 to 80, 50 on average
BANK_NAMES = ["ﾄｳﾖｳﾀﾞｲｲﾁ", "ﾐﾅﾄｼﾝﾖｳｷﾝｺ", "ﾔﾏﾄ", "ｻｸﾗｷﾞﾝｺｳ", "ﾁﾕｳｵｳｼﾝｸﾐ", "ﾋｶﾞｼﾆﾂﾎﾟﾝ", "ﾌｼﾞ",
              "ｱｻﾋﾉｳｷﾖｳ"]
BRANCH_NAMES = ["ﾎﾝﾃﾝ", "ｼﾝｼﾞﾕｸ", "ｼﾌﾞﾔ", "ｳﾒﾀﾞ", "ｻｶｴ", "ﾃﾝｼﾞﾝ", "ﾏﾙﾉｳﾁ", "ﾛﾂﾎﾟﾝｷﾞ", "ｴｷﾏｴ",
                "ﾐﾅﾐｸﾞﾁ"]


def half_katakana(hiragana):
    """Half-width katakana of a hiragana text, voiced sounds as two bytes."""
    katakana = "".join(chr(ord(c) + 0x60) if "ぁ" <= c <= "ゖ" else c for c in hiragana)
    return "".join(VOICED.get(c, c) for c in katakana).translate(HALF_KANA)


def row_a(rng):
    """One ASCII row, as the fields before the order number and those after it."""
    code = rng.choice(["A1", "A2", "B1", "C3", "K", "ZZ9", "R2"])
    r = rng.random()
    if r < 0.05:
        cust = "%010d" % rng.randrange(10 ** 10)         # too long: the 9 item keeps its first 8
    elif r < 0.08:
        cust = "%d" % rng.randrange(1, 100000)           # unpadded: the 9 item pads it
    else:
        cust = "%08d" % rng.randrange(10 ** 8)
    year, month, day = rng.randrange(2019, 2026), rng.randrange(1, 13), rng.randrange(1, 29)
    date = ("%04d-%02d-%02d" if rng.random() < 0.7 else "%04d%02d%02d") % (year, month, day)
    r = rng.random()
    if r < 0.02:
        amount = "%d" % rng.randrange(10 ** 9, 10 ** 10)  # ten digits into a Z of 9
    elif r < 0.25:
        amount = "-%d" % rng.randrange(1, 10 ** 6)
    elif r < 0.3:
        amount = "+%d" % rng.randrange(1, 10 ** 5)
    elif r < 0.33:
        amount = "0"
    else:
        amount = "%d" % rng.randrange(1, 10 ** 7)
    price = "%d.%02d" % (rng.randrange(0, 100000), rng.randrange(100))
    name = "%s %s" % (rng.choice(GIVEN), rng.choice(SURNAMES))
    company = "%s %s %s" % (rng.choice(COMPANY_WORDS), rng.choice(COMPANY_KINDS),
                            rng.choice(COMPANY_FORMS))
    address = "%d-%d-%d %s %s %s %03d-%04d" % (
        rng.randrange(1, 9), rng.randrange(1, 30), rng.randrange(1, 40), rng.choice(TOWNS),
        rng.choice(WARDS), rng.choice(CITIES), rng.randrange(1000), rng.randrange(10000))
    if rng.random() < 0.1:
        phone = "+81-%d-%04d-%04d" % (rng.randrange(70, 91), rng.randrange(10000), rng.randrange(10000))
    else:
        phone = "0%d-%04d-%04d" % (rng.randrange(3, 10), rng.randrange(10000), rng.randrange(10000))
    qty = "%d" % rng.randrange(1, 500) if rng.random() < 0.95 else "-%d" % rng.randrange(1, 20)
    note = rng.choice(NOTES_A)
    after = [date, amount, price, name, company, address, phone, qty, note]
    r = rng.random()
    if r < 0.02:
        after = after[:-2]                                # short line: two blank items
    elif r < 0.05:
        after = after[:-1]
    elif r < 0.07:
        after[rng.randrange(len(after))] = ""             # an empty field inside the line
    prefix = (",".join([code, cust]) + ",").encode("ascii")
    suffix = ("," + ",".join(after) + "\r\n").encode("ascii")
    return prefix, suffix


def row_g(rng):
    """One data line of G and its amount."""
    s, m = rng.randrange(len(SEI_KANA)), rng.randrange(len(MEI_KANA))
    payee = half_katakana(SEI_KANA[s] + "　" + MEI_KANA[m])
    r = rng.random()
    if r < 0.1:
        amount = rng.randrange(10 ** 8, 10 ** 10)            # large transfers, up to 10 digits
    elif r < 0.15:
        amount = 0
    else:
        amount = rng.randrange(1000, 10 ** 7)
    fields = ["2", "%04d" % rng.randrange(1, 10000), rng.choice(BANK_NAMES), "%03d" % rng.randrange(1000),
              rng.choice(BRANCH_NAMES), "" if rng.random() < 0.8 else "%04d" % rng.randrange(10000),
              rng.choice("1124"), "%07d" % rng.randrange(10 ** 7), payee,
              "%d" % amount if rng.random() < 0.7 else "%010d" % amount, "0",
              "%010d" % rng.randrange(10 ** 10) if rng.random() < 0.6 else "", "", "7", ""]
    return (",".join(fields) + "\r\n").encode("cp932"), amount


def header_g(rng):
    fields = ["1", "21", "0", "%010d" % rng.randrange(10 ** 10),
              "ｶ)" + half_katakana(rng.choice(["やまと", "ふじ", "あさひ", "さくら"])) + "ｼﾖｳｼﾞ",
              "%02d%02d" % (rng.randrange(1, 13), rng.randrange(1, 29)), "%04d" % rng.randrange(1, 10000),
              rng.choice(BANK_NAMES), "%03d" % rng.randrange(1000), rng.choice(BRANCH_NAMES), "1",
              "%07d" % rng.randrange(10 ** 7)]
    return (",".join(fields) + "\r\n").encode("cp932")


def write_groups(path, target, rng):
    """G's lines: group after group until the size is reached, then the end line. Most trailers
    give their count and sum (which the conversion checks), one in four leaves them to it."""
    pool = [row_g(rng) for _ in range(POOL_ROWS)]
    written = 0
    with open(path, "wb") as out:
        while written < target:
            picks = rng.choices(pool, k=rng.randrange(*G_GROUP_LINES))
            count, total = len(picks), sum(amount for _, amount in picks)
            trailer = b"8,%d,%d\r\n" % (count, total) if rng.random() < 0.75 else b"8,,\r\n"
            group = header_g(rng) + b"".join(line for line, _ in picks) + trailer
            out.write(group)
            written += len(group)
        out.write(b"9\r\n")


def write_group_definitions(outdir):
    """def.txt: the four layouts; def-one.txt: the data layout's items alone, which take every
    line of the same file (the other records are shorter, so none has a field too many);
    def-star.txt: the same items as the one layout [*]."""
    with open(os.path.join(outdir, "def.txt"), "w", newline="\n", encoding="ascii") as f:
        f.write("# benchmark definition: a layout per record kind, type,width [=count|=sum]\n")
        for name, items in DEF_G:
            assert sum(item[1] for item in items) == G_RECORD
            f.write("[%s]\n" % name)
            for item in items:
                f.write("%s,%d%s\n" % (item[0], item[1], " " + item[2] if len(item) > 2 else ""))
    data = dict(DEF_G)["2"]
    write_definition(os.path.join(outdir, "def-one.txt"), data)
    with open(os.path.join(outdir, "def-star.txt"), "w", newline="\n", encoding="ascii") as f:
        f.write("# benchmark definition: one layout that takes every line\n[*]\n")
        for kind, width in data:
            f.write("%s,%d\n" % (kind, width))


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def row_b(rng):
    """One Shift-JIS row, every field quoted, split around the order number."""
    code = rng.choice(["A1", "A2", "B1", "C3", "K", "ZZ9"])
    cust = "%08d" % rng.randrange(10 ** 8) if rng.random() < 0.95 else "%010d" % rng.randrange(10 ** 10)
    year, month, day = rng.randrange(2019, 2026), rng.randrange(1, 13), rng.randrange(1, 29)
    r = rng.random()
    if r < 0.4:
        date = "%d年%d月%d日" % (year, month, day)
    elif r < 0.7:
        date = ("%04d/%02d/%02d" % (year, month, day)).translate(FULL_DIGITS)
    else:
        date = "%04d/%02d/%02d" % (year, month, day)     # ASCII: the N item widens it
    amount = "%d" % rng.randrange(1, 10 ** 7) if rng.random() < 0.75 else "-%d" % rng.randrange(1, 10 ** 6)
    s, m = rng.randrange(len(SEI_KANJI)), rng.randrange(len(MEI_KANJI))
    name = SEI_KANJI[s] + "　" + MEI_KANJI[m]
    reading = SEI_KANA[s] + "　" + MEI_KANA[m]
    half = half_katakana(reading)
    r = rng.random()
    if r < 0.8:
        company = rng.choice(CO_KANJI) + rng.choice(CO_NAMES) + rng.choice(CO_KINDS)
    else:
        company = "ｶ)" + half_katakana(rng.choice(["やまと", "ふじ", "あさひ", "さくら"])) + "ｼｮｳｼﾞ"
    address = "%s%s%s%d－%d－%d%s" % (
        rng.choice(PREFS), rng.choice(CITIES_K), rng.choice(TOWNS_K), rng.randrange(1, 9),
        rng.randrange(1, 30), rng.randrange(1, 40), rng.choice(BUILDINGS))
    if rng.random() < 0.5:
        address += "%d階" % rng.randrange(1, 40)
    address = address.translate(FULL_DIGITS)
    phone = ("0%d-%04d-%04d" % (rng.randrange(3, 10), rng.randrange(10000),
                                rng.randrange(10000))).translate(FULL_DIGITS)
    note = rng.choice(NOTES_B)
    before = [code, cust]
    after = [date, amount, name, half, reading, company, address, phone, note]
    r = rng.random()
    if r < 0.03:
        after = after[:-1]
    elif r < 0.05:
        after[rng.randrange(len(after))] = ""
    prefix = (",".join(quoted(f) for f in before) + ',"').encode("cp932")
    suffix = ('",' + ",".join(quoted(f) for f in after) + "\r\n").encode("cp932")
    return prefix, suffix


def write_definition(path, items):
    with open(path, "w", newline="\n") as f:
        f.write("# benchmark definition: type,width\n")
        for kind, width in items:
            f.write("%s,%d\n" % (kind, width))


def write_utf8(source, target):
    """The Shift-JIS file in UTF-8, line by line: every character of the workloads has one
    code, so the text stays the same."""
    with open(source, "rb") as f, open(target, "wb") as out:
        while True:
            lines = f.readlines(1 << 22)
            if not lines:
                return
            out.write(b"".join(lines).decode("cp932").encode("utf-8"))


def main():
    args = sys.argv[1:]
    utf8 = "--utf-8" in args
    args = [a for a in args if a != "--utf-8"]
    if len(args) != 3 or args[0] not in ("A", "B", "G") or (utf8 and args[0] == "G"):
        sys.exit("usage: gen.py A|B SIZE_MB OUTDIR [--utf-8] | gen.py G SIZE_MB OUTDIR")
    workload, target, outdir = args[0], int(float(args[1]) * 10 ** 6), args[2]
    os.makedirs(outdir, exist_ok=True)
    rng = random.Random(6000 + ord(workload))
    if workload == "G":
        write_group_definitions(outdir)
        write_groups(os.path.join(outdir, "input.csv"), target, rng)
        return
    make_row = row_a if workload == "A" else row_b
    pool = [make_row(rng) for _ in range(POOL_ROWS)]
    for prefix, suffix in pool:
        fields = (prefix + suffix).split(b",")
        assert all(len(f) <= FIELD_LIMIT for f in fields)
    write_definition(os.path.join(outdir, "def.txt"), DEF_A if workload == "A" else DEF_B)

    written, order = 0, 1000000
    with open(os.path.join(outdir, "input.csv"), "wb") as out:
        while written < target:
            picks = rng.choices(pool, k=LINES_PER_CHUNK)
            lines = [p + b"%d" % n + s for n, (p, s) in enumerate(picks, order)]
            order += LINES_PER_CHUNK
            if workload == "A" and rng.random() < 0.05:
                lines[rng.randrange(LINES_PER_CHUNK)] = b"\r\n"   # a stray empty line
            chunk = b"".join(lines)
            if written + len(chunk) >= target:                   # stop at the line that reaches it
                cut = 0
                for line in lines:
                    cut += len(line)
                    if written + cut >= target:
                        break
                chunk = chunk[:cut]
            out.write(chunk)
            written += len(chunk)
    if utf8:
        write_utf8(os.path.join(outdir, "input.csv"), os.path.join(outdir, "input-utf8.csv"))


if __name__ == "__main__":
    main()
