#include "ListingAndExtraction.h"

#include "ContentChecks.h"
#include "ExecutableBranding.h"
#include "OutputFile.h"
#include "TerminalText.h"
#include "core/ContentNames.h"
#include "core/MappedFile.h"
#include "core/ResourceBundle.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <sys/stat.h>

namespace brand {

namespace {

using core::ContentResource;
using core::kContentResources;
using core::ResourceBundle::Entry;

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

core::MappedFile mapExecutable(const QString &path)
{
    // Looked at before it is opened: opening a device may act on it.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        throw BrandFailure(core::FileReadError(path, QStringLiteral("it is not a regular file")).message());
    try {
        return core::MappedFile(path);
    } catch (const core::Error &e) {
        throw BrandFailure(e.message());
    }
}

const Entry *findSlot(const core::ResourceBundle::Parsed &parsed, const ContentResource &slot)
{
    for (const auto &e : parsed.entries)
        if (e.type == slot.type && e.name == slot.name)
            return &e;
    return nullptr;
}

} // namespace

int listResources(const BrandOptions &o)
{
    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file.bytes(), o.input);
    requireBundle(parsed, o.input, false);
    std::printf("%-6s %-8s %-8s %10s  %s\n", "TYPE", "NAME", "LANGUAGE", "SIZE", "CONTENT");
    // Names and descriptions come from the bundle, which anyone may have
    // made: they reach the terminal with their control characters escaped.
    const auto shown = [](const std::string &bundleText) { return terminalText(bundleText).toUtf8(); };
    for (const auto &e : parsed.entries)
        std::printf("%-6s %-8s %-8u %10zu  %s\n", shown(e.type).constData(), shown(e.name).constData(),
                    unsigned(e.language), e.data.size(),
                    terminalText(describeContent(e.type, e.name, e.data)).toUtf8().constData());
    return 0;
}

int extractContent(const BrandOptions &o)
{
    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file.bytes(), o.input);
    requireBundle(parsed, o.input, false);
    for (const auto &slot : kContentResources)
        if (!findSlot(parsed, slot))
            throw BrandFailure(QStringLiteral("%1 has no %2 resource %3; nothing was written")
                                   .arg(o.input, latin1(slot.type), latin1(slot.name)));
    if (!QDir().mkpath(o.extractDir))
        throw BrandFailure(QStringLiteral("cannot create the folder %1; choose another folder").arg(o.extractDir));
    for (const auto &slot : kContentResources) {
        const auto data = findSlot(parsed, slot)->data;
        OutputFile out(QDir(o.extractDir).filePath(latin1(slot.fileName)));
        if (!out.open() ||
            !out.write(data) ||
            !out.commit())
            throw BrandFailure(QStringLiteral("cannot write %1: %2")
                                   .arg(QDir(o.extractDir).filePath(latin1(slot.fileName)), out.errorString()));
    }
    return 0;
}

} // namespace brand
