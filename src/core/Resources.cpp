#include "Resources.h"

namespace core {
Resources::Resources(const QString &executablePath) : path_(executablePath)
{
    try {
        file_ = MappedFile(executablePath);
        bundle_ = ResourceBundle::parse(file_.bytes());
    } catch (const Error &e) {
        // A file that cannot be opened or mapped ends up here too, so construction succeeds and
        // find() throws later.
        damage_ = e.message();
    }
}

Resources::Resources(std::vector<ResourceBundle::Entry> entries)
{
    bundle_.present = true;
    bundle_.entries = std::move(entries);
}

std::optional<std::span<const std::byte>> Resources::find(std::string_view type, std::string_view name) const
{
    if (!damage_.isEmpty())
        throw BundleError(QStringLiteral("The resources of this program are damaged (%1). "
                                         "Reinstall the program or ask your distributor for a new copy")
                              .arg(damage_));
    // If two entries share type and name, the first one wins.
    for (const auto &e : bundle_.entries)
        if (e.type == type && e.name == name)
            return e.data;
    return std::nullopt;
}

std::span<const std::byte> Resources::require(const ContentResource &resource) const
{
    if (const auto bytes = find(resource))
        return *bytes;
    throw Error(QStringLiteral("Resource %1 not found").arg(QLatin1String(resource.name.data(), qsizetype(resource.name.size()))));
}

} // namespace core
