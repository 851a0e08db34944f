#pragma once

#include <QByteArray>
#include <cstddef>
#include <span>

namespace core {

// The bytes a QByteArray holds, as the byte spans the core's readers take.
inline std::span<const std::byte> bytesOf(const QByteArray &bytes)
{
    return std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace core
