#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

namespace testsupport {

// A small 64-bit little-endian ELF file as the linker lays one out: the
// header, `program`, the contents of the section `sectionName`, the section
// names and the section headers last.
inline QByteArray minimalElf(const QByteArray &program, const QByteArray &section,
                             const QByteArray &sectionName = ".zentravo_bundle")
{
    const auto put = [](QByteArray &out, auto value) {
        for (std::size_t i = 0; i < sizeof(value); ++i)
            out.append(char((std::uint64_t(value) >> (8 * i)) & 0xff));
    };
    const QByteArray names = QByteArray(1, '\0') + sectionName + '\0' + ".shstrtab" + '\0';
    const std::uint64_t sectionAt = 64 + program.size(), namesAt = sectionAt + section.size(),
                        headersAt = namesAt + names.size();
    QByteArray out("\x7f" "ELF\x02\x01\x01", 7);
    out.append(9, '\0');
    put(out, std::uint16_t(2));   // executable
    put(out, std::uint16_t(62));  // x86-64
    put(out, std::uint32_t(1));
    put(out, std::uint64_t(0));   // entry
    put(out, std::uint64_t(0));   // program headers
    put(out, headersAt);
    put(out, std::uint32_t(0));
    put(out, std::uint16_t(64));
    put(out, std::uint16_t(56));
    put(out, std::uint16_t(0));
    put(out, std::uint16_t(64));
    put(out, std::uint16_t(3));
    put(out, std::uint16_t(2));
    out += program + section + names;
    const auto header = [&](std::uint32_t name, std::uint32_t type, std::uint64_t offset, std::uint64_t size) {
        put(out, name);
        put(out, type);
        put(out, std::uint64_t(0));  // flags: not loaded
        put(out, std::uint64_t(0));  // address
        put(out, offset);
        put(out, size);
        put(out, std::uint32_t(0));
        put(out, std::uint32_t(0));
        put(out, std::uint64_t(1));  // alignment
        put(out, std::uint64_t(0));
    };
    header(0, 0, 0, 0);
    header(1, 1, sectionAt, section.size());
    header(std::uint32_t(2 + sectionName.size()), 3, namesAt, names.size());
    return out;
}

} // namespace testsupport
