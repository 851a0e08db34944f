#!/usr/bin/env python3
"""Writes the bundle fuzzer's seeds: small 64-bit ELF files whose
".zentravo_bundle" section holds a resource bundle laid out as
src/core/ResourceBundle.h describes, and a few that hold none."""
import struct
import sys
import zlib
from pathlib import Path


def bundle(entries):
    data = b"".join(d for _, _, d in entries)
    directory = struct.pack("<I", len(entries))
    offset = 0
    for type_, name, d in entries:
        directory += struct.pack("<H", len(type_)) + type_ + struct.pack("<H", len(name)) + name
        directory += struct.pack("<HHQQ", 1054, 0, offset, len(d))
        offset += len(d)
    body = data + directory
    trailer = b"ZTRVBNDL" + struct.pack("<IIQQQII", 2, 0, 0, len(data), len(directory), zlib.crc32(body), 0)
    return body + trailer


def elf(program, section, name=b".zentravo_bundle"):
    """The header, the program bytes, the section, the section names and the
    section headers last, as the linker lays them out."""
    names = b"\0" + name + b"\0.shstrtab\0"
    section_at = 64 + len(program)
    names_at = section_at + len(section)
    headers_at = names_at + len(names)
    header = b"\x7fELF\x02\x01\x01" + bytes(9)
    header += struct.pack("<HHIQQQIHHHHHH", 2, 62, 1, 0, 0, headers_at, 0, 64, 56, 0, 64, 3, 2)

    def section_header(name_at, kind, offset, size):
        return struct.pack("<IIQQQQIIQQ", name_at, kind, 0, 0, offset, size, 0, 0, 1, 0)

    headers = section_header(0, 0, 0, 0) + section_header(1, 1, section_at, len(section))
    headers += section_header(2 + len(name), 3, names_at, len(names))
    return header + program + section + names + headers


out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent / "corpus" / "bundle_fuzzer")
out.mkdir(parents=True, exist_ok=True)
for old in out.iterdir():
    old.unlink()
four = [(b"JPEG", b"MYJPEG", b"\xff\xd8\xff\xe0photo"), (b"TEXT", b"MYTEXT", b"Hello\r\nthere\n"),
        (b"TEXT", b"MYEMAIL", b"anna@example.test"), (b"MP3", b"MYMP3", b"\xff\xfb\x90\x00" + bytes(12))]
(out / "four_entries").write_bytes(elf(b"program", bundle(four)))
(out / "empty_entry").write_bytes(elf(b"x", bundle([(b"TEXT", b"EMPTY", b"")])))
(out / "no_entries").write_bytes(elf(b"", bundle([])))
(out / "placeholder").write_bytes(elf(b"program", b"\0"))
(out / "other_section").write_bytes(elf(b"program", bundle(four), b".data_of_another"))
(out / "not_elf").write_bytes(b"only a program, no ELF header")
