#!/usr/bin/env python3
"""Writes the bundle fuzzer's seeds: small files that end in a resource
bundle laid out as src/core/ResourceBundle.h describes."""
import struct
import sys
import zlib
from pathlib import Path


def bundle(entries, executable):
    data = b"".join(d for _, _, d in entries)
    directory = struct.pack("<I", len(entries))
    offset = 0
    for type_, name, d in entries:
        directory += struct.pack("<H", len(type_)) + type_ + struct.pack("<H", len(name)) + name
        directory += struct.pack("<HHQQ", 1054, 0, offset, len(d))
        offset += len(d)
    body = data + directory
    trailer = b"ZTRVBNDL" + struct.pack("<IIQQQII", 1, 0, len(executable), len(data),
                                         len(directory), zlib.crc32(body), 0)
    return executable + body + trailer


out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent / "corpus" / "bundle_fuzzer")
out.mkdir(parents=True, exist_ok=True)
four = [(b"JPEG", b"MYJPEG", b"\xff\xd8\xff\xe0photo"), (b"TEXT", b"MYTEXT", b"Hello\r\nthere\n"),
        (b"TEXT", b"MYEMAIL", b"anna@example.test"), (b"MP3", b"MYMP3", b"\xff\xfb\x90\x00" + bytes(12))]
(out / "four_entries").write_bytes(bundle(four, b"\x7fELF program"))
(out / "empty_entry").write_bytes(bundle([(b"TEXT", b"EMPTY", b"")], b"x"))
(out / "no_entries").write_bytes(bundle([], b""))
(out / "no_trailer").write_bytes(b"\x7fELF only a program, no bundle at its end")
