#include "Resources.h"

#include <memory>

namespace core {
namespace {
QString modulePath = QStringLiteral("/proc/self/exe");
std::unique_ptr<Resources> moduleResources;
} // namespace

Resources::Resources(const QString &executablePath) : path_(executablePath)
{
    try {
        file_ = MappedFile(executablePath);
        bundle_ = ResourceBundle::parse(file_.bytes());
    } catch (const Error &e) {
        damage_ = e.message();
    }
}

Resources &Resources::module()
{
    if (!moduleResources)
        moduleResources = std::make_unique<Resources>(modulePath);
    return *moduleResources;
}

void Resources::setModulePath(const QString &path)
{
    modulePath = path;
    moduleResources.reset();
}

std::optional<std::span<const std::byte>> Resources::find(std::string_view type, std::string_view name) const
{
    if (!damage_.isEmpty())
        throw BundleError(QStringLiteral("The resources of this program are damaged (%1). "
                                         "Reinstall the program or ask your distributor for a new copy")
                              .arg(damage_));
    for (const auto &e : bundle_.entries)
        if (e.type == type && e.name == name)
            return e.data;
    return std::nullopt;
}

} // namespace core
