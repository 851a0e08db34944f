#pragma once

#include "ContentNames.h"
#include "MappedFile.h"
#include "ResourceBundle.h"

#include <QString>
#include <optional>
#include <span>

namespace core {

// The named resources of an executable: found by type name and resource
// name whatever the user's language, their bytes read in place from a
// read-only mapping of the file.
class Resources {
public:
    // Maps the file and checks its bundle; a damaged bundle is remembered and
    // reported by every look-up. The file stays mapped for as long as the
    // object lives: the program reads its content once, at start, and the
    // mapped pages go with the object.
    explicit Resources(const QString &executablePath);
    // The resources a bundle of ENTRIES would carry, before any executable
    // carries them (a preview of a copy); their bytes must outlive the
    // object.
    explicit Resources(std::vector<ResourceBundle::Entry> entries);

    // The bytes of a resource, or nothing when there is no such resource.
    // Throws BundleError when the bundle is damaged.
    std::optional<std::span<const std::byte>> find(std::string_view type, std::string_view name) const;
    std::optional<std::span<const std::byte>> find(const ContentResource &resource) const
    {
        return find(resource.type, resource.name);
    }
    // The bytes of a content resource; raises "Resource %s not found" (its
    // resource name) when there is none.
    std::span<const std::byte> require(const ContentResource &resource) const;

private:
    QString path_;
    MappedFile file_;
    ResourceBundle::Parsed bundle_;
    QString damage_;
};

} // namespace core
