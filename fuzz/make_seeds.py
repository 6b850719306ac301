#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/: a few valid inputs
and the edge cases of each kind. Run it again after changing it; the seeds are committed."""

import os
import random
import shutil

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


def main():
    shutil.rmtree(os.path.join(HERE, "corpus"), ignore_errors=True)
    question_files()
    catalogs()
    pictures()
    sources()
    consoles()
    scripts()


if __name__ == "__main__":
    main()
