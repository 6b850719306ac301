#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/: a few valid inputs
and the edge cases of each kind. Run it again after changing it; the seeds are committed."""

import os
import random
import shutil
import struct
import zlib
import gzip

HERE = os.path.dirname(os.path.abspath(__file__))
KEY = 0x01  # the scramble key of common/question_file.h


def scramble(plain: bytes) -> bytes:
    return bytes((b - KEY) & 0xFF for b in plain)


def question_file(records) -> bytes:
    return b"".join(scramble(r) + scramble(b"\0") for r in records)


def sample_lines():
    with open(os.path.join(HERE, "..", "demo", "sample", "sample.txt"), "rb") as f:
        lines = f.read().split(b"\r\n")
    title, note, body = lines[0], lines[1], [l for l in lines[2:] if l]
    questions = [body[i:i + 5] for i in range(0, len(body) - 4, 5)]
    records = [title, note]
    for k in range(50):
        records += questions[k % len(questions)]
    return records


def write(target, name, data: bytes):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def question_files():
    full = sample_lines()
    write("question_file", "complete.q", question_file(full))
    write("question_file", "truncated.q", question_file(full[:40])[:-7])
    long = list(full)
    long[0] = b"T" * 70  # a title longer than its field
    long[3] = b"Q" * 200  # a question longer than its field
    long[5] = b"C" * 70  # a choice longer than its field
    write("question_file", "long_records.q", question_file(long))
    answers = list(full)
    for k, a in enumerate([b" 2", b"+3", b"2x", b"", b"4", b"-1", b"999", b"\x82\x50"]):
        answers[6 + 5 * k] = a
    write("question_file", "answers.q", question_file(answers))
    cut = bytearray(question_file(full))
    cut[100] = 0x0D  # dropped by text mode
    cut[len(cut) // 2] = 0x1A  # the end of the file for text mode
    write("question_file", "cr_and_eof.q", bytes(cut))
    rng = random.Random(7)
    write("question_file", "binary.q", bytes(rng.randrange(256) for _ in range(3000)))
    write("question_file", "empty.q", b"")


def catalogs():
    write("catalog", "two_crlf.cfg", b"a.q\r\nB.Q\r\n")
    write("catalog", "case_and_dir.cfg", b"A.Q\nb.q\nsub\\c.q\n")
    write("catalog", "seven_lines.cfg", b"a.q\nB.Q\nshort.q\nempty.q\nsub\\C.Q\na.q\nB.Q\n")
    write("catalog", "blank_line.cfg", b"a.q\r\n\r\nB.Q\r\n")
    write("catalog", "missing.cfg", b"a.q\r\nnothere.q\r\n")
    write("catalog", "long_line.cfg", b"n" * 63 + b"\r\n" + b"a.q" + b"x" * 100 + b"\r\na.q\r\n")
    write("catalog", "eof_mark.cfg", b"a.q\r\nB.Q\x1a\r\nshort.q\r\n")
    write("catalog", "no_line_end.cfg", b"a.q")
    write("catalog", "zero_byte.cfg", b"a.q\0junk\r\n")
    write("catalog", "directory.cfg", b"sub\r\n")
    write("catalog", "empty.cfg", b"")


def pictures():
    rng = random.Random(11)
    data = bytes(0x80 + rng.randrange(127) for _ in range(272 * 400 // 8 * 4))

    def at(x, y):
        return (x & 0xFFFF).to_bytes(2, "little") + (y & 0xFFFF).to_bytes(2, "little")

    write("picture", "game_size.gt3", at(368, 0) + b"272 400" + data)
    write("picture", "line_feed.gt3", at(0, 0) + b"272 400\n" + data[:5000])
    write("picture", "short.gt3", at(8, 1) + b"272 400" + data[:100])
    write("picture", "small_at.gt3", at(16, 10) + b"270 2" + data[:264])
    write("picture", "headerless.gt3", at(0, 0) + data[:3000])
    write("picture", "wrong_header.gt3", at(600, 390) + b"640 400" + data[:2000])
    write("picture", "negative.gt3", at(-8, -1) + b"-16 -3" + data[:64])
    write("picture", "huge_header.gt3", at(0, 0) + b"99999 99999" + data[:64])


def sources():
    with open(os.path.join(HERE, "..", "demo", "sample", "sample.txt"), "rb") as f:
        sample = f.read()
    write("setforge", "sample.txt", sample)
    write("setforge", "lf_no_last_end.txt", sample.replace(b"\r\n", b"\n").rstrip(b"\n"))
    write("setforge", "long_lines.txt",
          b"a" * 126 + b"\r\n" + b"b" * 127 + b"\r\n" + b"c" * 200 + b"\r\nend\r\n")
    write("setforge", "zero_bytes.txt", b"ab\0cd\r\n\0\r\nlast\0")
    write("setforge", "eof_mark.txt", b"one\r\ntw\x1ao\r\nthree\r\n")
    write("setforge", "300_lines.txt", b"".join(b"%d\r\n" % i for i in range(300)))
    write("setforge", "empty.txt", b"")


def consoles():
    def piece(op, text):
        return bytes([op, len(text)]) + text

    window = bytes([0, 3, 2, 44, 23])  # the question window
    write("console", "question_window.bin",
          window + piece(2, b"\n\r\x91\xe6 1\x96\xe2 \n\r  " + b"Q" * 100) + piece(1, b"\x82\x50 abc\n"))
    write("console", "escapes.bin",
          piece(3, b"\x1b[>1h\x1b[2J\x1b[12;40Hmid\x1b[>5l\x1b[2K\x1b=\x21\x21x\x1b[99;99H*"))
    write("console", "lead_bytes.bin",
          bytes([0, 1, 1, 2, 25]) + piece(1, b"\x81\x82\x83a\x85\x40\x86\xa2\xfc") +
          piece(3, b"\x81") + piece(3, b"\x40\x9f"))
    write("console", "nec_rows.bin", piece(2, bytes(range(0x20, 0x7f))) +
          piece(1, b"\x85\x40\x86\x9e\x86\xa2\x86\xae\x86\xb2\x86\xba" * 8))
    write("console", "bottom_right.bin",
          bytes([8, 0, 0, 1, 1, 80, 25, 4, 80, 25]) + piece(1, b"\x88\x9f") + piece(3, b"\t\b\x1a\x1e"))
    write("console", "bad_windows.bin",
          bytes([0, 0x80, 0x80, 0x7f, 0x7f, 0, 44, 2, 3, 23, 7, 1, 1, 80, 25, 6]))


def scripts():
    write("script", "play.txt", b"# a set played\nrun\ntap KP1\nrun\nwait 500\ndown SHIFT  # boss\n"
          b"up shift\ntap 0x4b\ntext out.txt\nstate out.json\npng out.png\ntap ESC\nrun\n")
    write("script", "errors.txt", b"\xef\xbb\xbfjump\nwait -1\nwait 99999999999\ntap KP\n"
          b"down 0x80\ntext\nrun now\ntap F10\ntap F11\r\n\t\n#only a comment\n")
    write("script", "binary.txt", bytes(range(256)))


def pcf(glyphs, encodings, big=False, compressed=False, pad=0, accel=True):
    """A PCF font: glyphs are (left, right, ascent, descent, rows of row bytes); encodings is
    (min_byte1, max_byte1, min_byte2, max_byte2, glyph numbers)."""
    e = ">" if big else "<"
    fmt = (4 if big else 0) | (8 if big else 0)
    tables = []
    if accel:
        tables.append((1 << 1, fmt, struct.pack("<I", fmt) + bytes(8) +
                       struct.pack(e + "ii", 14, 2) + bytes(4)))
    mfmt = fmt | (0x100 if compressed else 0)
    m = struct.pack("<I", mfmt)
    if compressed:
        m += struct.pack(e + "H", len(glyphs))
        for l, r, a, d, _ in glyphs:
            m += bytes(v + 0x80 for v in (l, r, r - l, a, d))
    else:
        m += struct.pack(e + "I", len(glyphs))
        for l, r, a, d, _ in glyphs:
            m += struct.pack(e + "hhhhhH", l, r, r - l, a, d, 0)
    tables.append((1 << 2, mfmt, m))
    bfmt = fmt | pad
    unit = 1 << pad
    data, offsets = b"", []
    for _, _, _, _, rows in glyphs:
        offsets.append(len(data))
        for row in rows:
            data += row + bytes(-len(row) % unit)
    b = struct.pack("<I", bfmt) + struct.pack(e + "I", len(glyphs))
    b += b"".join(struct.pack(e + "I", o) for o in offsets)
    b += b"".join(struct.pack(e + "I", len(data)) for _ in range(4)) + data
    tables.append((1 << 3, bfmt, b))
    lo1, hi1, lo2, hi2, index = encodings
    enc = struct.pack("<I", fmt) + struct.pack(e + "hhhhH", lo2, hi2, lo1, hi1, 0)
    enc += b"".join(struct.pack(e + "H", g) for g in index)
    tables.append((1 << 5, fmt, enc))
    out = b"\1fcp" + struct.pack("<I", len(tables))
    offset = 8 + 16 * len(tables)
    toc, body = b"", b""
    for kind, f, t in tables:
        t += bytes(-len(t) % 4)
        toc += struct.pack("<IIII", kind, f, len(t), offset + len(body))
        body += t
    return out + toc + body


def fonts():
    box = [b"\xff"] + [b"\x81"] * 14 + [b"\xff"]
    bar = [b"\x18"] * 16
    wide = [b"\xff\xff"] + [b"\x80\x01"] * 14 + [b"\xff\xff"]
    narrow = [(0, 8, 14, 2, box), (0, 8, 14, 2, bar), (1, 7, 10, 0, bar[:10])]
    write("pcf_font", "ascii.pcf", pcf(narrow, (0, 0, 0x41, 0x43, [0, 1, 2])))
    write("pcf_font", "big_endian.pcf",
          pcf(narrow, (0, 0, 0x41, 0x44, [0, 1, 2, 0xFFFF]), big=True, compressed=True, pad=2))
    write("pcf_font", "two_bytes.pcf",
          pcf([(0, 16, 14, 2, wide), (-2, 18, 16, 2, wide + wide[:2])],
              (0x30, 0x31, 0x21, 0x22, [0, 1, 0xFFFF, 7]), pad=1, accel=False))
    write("pcf_font", "gzip.pcf.gz", gzip.compress(pcf(narrow, (0, 0, 0x41, 0x43, [0, 1, 2])), mtime=0))
    whole = pcf(narrow, (0, 0, 0x41, 0x43, [0, 1, 2]))
    write("pcf_font", "truncated.pcf", whole[:len(whole) - 9])
    write("pcf_font", "header_only.pcf", b"\1fcp" + struct.pack("<I", 0))
    write("pcf_font", "empty.pcf", b"")


def checks():
    with open(os.path.join(HERE, "..", "demo", "sample", "sample.txt"), "rb") as f:
        sample = f.read()
    write("setkit_check", "sample.txt", sample)
    write("setkit_check", "utf8.txt", sample.decode("cp932").encode("utf-8"))
    lines = sample.split(b"\r\n")
    lines[4] = b"x" * 90  # a question line longer than its field
    lines[7] = b"4"  # an answer that is no choice
    write("setkit_check", "problems.txt", b"\n".join(lines[:120]))
    write("setkit_check", "bad_bytes.txt", b"title\r\nnote\r\n\x81\r\n\x80\xa0\xfd\r\n\xe3\x81\r\n")
    write("setkit_check", "set.q", question_file(sample_lines()))
    write("setkit_check", "short.q", question_file(sample_lines()[:30]))
    write("setkit_check", "empty.txt", b"")


def terminal_inputs():
    seeds = {
        "cursor_keys.txt": b"\x1b[A\x1b[B\x1b[1;5C\x1b[1;2D\x1bOH\x1bOF\x1b[5~\x1b[6;3~",
        "function_keys.txt": b"\x1bOP\x1bOQ\x1b[15~\x1b[24;2~\x1b[1;2P\x1b[Z",
        "protocol.txt": b"\x1b[?1u\x1b[?62;22c\x1b[57399u\x1b[57441;2:1u\x1b[97;5:3u\x1b[13;1:2u",
        "keypad.txt": b"\x1bOp\x1bOq\x1bOM\x1bOj\x1bOk\x1bOm\x1bOn\x1bOy",
        "text.txt": "aZ 09\r\n\t\x7f\x08\x00\x01\x1a\x1c\x1f日本ｱ€\U0001F600".encode("utf-8"),
        "alt_and_escape.txt": b"\x1bx\x1b\x1b\x1b[\x1bO\x1b[27;5;97~\x1b[>1;2c\x1b[1$",
        "broken.txt": b"\xc3\x1b[1;\x07\xe6\x97\x1b[" + b"9" * 60 + b"u\xff\xc0\x80",
    }
    for name, data in seeds.items():
        write("input_decoder", name, data)


def png(width, height, colour_type, depth, rows, palette=None, interlace=0):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0,
                                      interlace))
    if palette:
        out += chunk(b"PLTE", palette)
    out += chunk(b"IDAT", zlib.compress(b"".join(b"\0" + r for r in rows)))
    return out + chunk(b"IEND", b"")


def gt3_pictures():
    rng = random.Random(5)
    rgb = [bytes(rng.choice((0, 0x77, 0xFF)) for _ in range(16 * 3)) for _ in range(4)]
    write("gt3conv", "rgb_16x4.png", png(16, 4, 2, 8, rgb))
    write("gt3conv", "palette_8x2.png",
          png(8, 2, 3, 4, [b"\x01\x23\x45\x67", b"\x76\x54\x32\x10"], bytes(range(24))))
    write("gt3conv", "grey16_8x2.png", png(8, 2, 0, 16, [bytes(range(16))] * 2))
    write("gt3conv", "rgba_8x3.png", png(8, 3, 6, 8, [bytes(rng.randrange(256) for _ in range(32))
                                                      for _ in range(3)]))
    write("gt3conv", "wrong_width_7x1.png", png(7, 1, 2, 8, [bytes(21)]))
    write("gt3conv", "cut.png", png(16, 4, 2, 8, rgb)[:60])
    planes = bytes(0x80 + rng.randrange(127) for _ in range(2 * 3 * 4))
    write("gt3conv", "small.gt3", b"16 3" + planes)
    write("gt3conv", "spaces.gt3", b"  16\n\t3" + planes[:10])
    write("gt3conv", "game_size.gt3", b"272 400" + planes)
    write("gt3conv", "digit_first.gt3", b"8 1" + b"7" + bytes(3))
    write("gt3conv", "odd_width.gt3", b"12 2" + planes)
    write("gt3conv", "no_header.gt3", b"header")


def terminal_frames():
    rng = random.Random(3)

    # A screen: switches (graphics on, cursor shown), the cursor at 10, 5, its shape, the
    # palette's colours 1 to 15, then runs of cells (row, column, length less one, and four
    # bytes a cell: the character, its attribute, the graphics under it).
    def screen(flags, runs):
        palette = bytes(rng.randrange(16) for _ in range(45))
        body = b"".join(bytes([row, column, len(cells) - 1]) + b"".join(
            struct.pack("<HBB", word, attr, dots) for word, attr, dots in cells)
            for row, column, cells in runs)
        return bytes([flags, 10, 5, 0]) + palette + body

    # 日 in its two halves, a box piece, a narrow kana, ASCII, and a lone right half.
    row = [0x7C26, 0x7CA6, 0x2C08, 0x2509, ord("A"), 0x7CA6, ord(" ")] * 11 + [0x7C26] * 3
    attrs = (0xE1, 0xE5, 0x41, 0xE3, 0xE9, 0x11, 0xE0)

    def cells(words):
        return [(w, rng.choice(attrs), rng.randrange(256)) for w in words]

    write("terminal_frame", "text_and_kanji.bin",
          bytes([0, 0x35, 0x21]) + screen(0x82, [(0, 0, cells(row)), (5, 0, cells(row)),
                                                 (24, 0, cells(row)), (12, 30, cells(row[:20]))]))
    write("terminal_frame", "graphics_palette256.bin",
          bytes([1, 0, 0]) + bytes(rng.randrange(256) for _ in range(1400)))
    write("terminal_frame", "small.bin",
          bytes([2, 0xFF, 0xFF]) + screen(0x80, [(3, 78, cells([0x7C26, 0x7CA6]))]))


def main():
    shutil.rmtree(os.path.join(HERE, "corpus"), ignore_errors=True)
    question_files()
    catalogs()
    pictures()
    sources()
    consoles()
    scripts()
    fonts()
    checks()
    terminal_inputs()
    gt3_pictures()
    terminal_frames()


if __name__ == "__main__":
    main()
