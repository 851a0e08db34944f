#include "EngineArguments.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <list>

namespace web {
namespace {

constexpr const char *chromiumFlags = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr const char *remoteDebugging = "QTWEBENGINE_REMOTE_DEBUGGING";
constexpr char kForceDarkMode[] = "--force-dark-mode";

// TEXT as it may be written to a terminal: control characters and bytes
// outside ASCII as \xNN.
QByteArray printable(const QByteArray &text)
{
    QByteArray shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            shown += c;
        else
            shown += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
    }
    return shown;
}

} // namespace

bool engineSwitchAllowed(const QByteArray &engineSwitch)
{
    static const char *const plainSwitches[] = {
        "--disable-gpu",
        "--disable-gpu-compositing",
        "--disable-gpu-rasterization",
        "--disable-smooth-scrolling",
        kForceDarkMode,
        "--use-fake-device-for-media-stream",
    };
    for (const char *plain : plainSwitches)
        if (engineSwitch == plain)
            return true;
    static constexpr QByteArrayView scaleFactor = "--force-device-scale-factor=";
    if (engineSwitch.startsWith(scaleFactor)) {
        const QByteArray value = engineSwitch.sliced(scaleFactor.size());
        bool ok = false;
        const double factor = value.toDouble(&ok);
        // Digits and a point only: no exponent, sign, "inf" or "nan".
        const bool decimal = !value.isEmpty() && std::all_of(value.begin(), value.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.';
        });
        return ok && decimal && factor >= 0.25 && factor <= 5.0;
    }
    return false;
}

EngineSwitches sortEngineSwitches(const QByteArray &flags)
{
    EngineSwitches sorted;
    for (const QByteArray &word : flags.simplified().split(' ')) {
        if (word.isEmpty())
            continue;
        (engineSwitchAllowed(word) ? sorted.allowed : sorted.refused) << word;
    }
    return sorted;
}

std::vector<char *> engineArguments(int argc, char **argv, bool dark, QByteArrayList *passed)
{
    // QApplication takes its arguments as writable text.
    static char webEngineArgs[] = "--webEngineArgs";
    static char processPerSite[] = "--process-per-site";
    static char noFileSystemApi[] = "--disable-blink-features=FileSystemAccess,FileSystemAccessLocal";
    static char forceDarkMode[sizeof kForceDarkMode];
    std::copy(std::begin(kForceDarkMode), std::end(kForceDarkMode), forceDarkMode);
    // Kept for the program's life: the arguments point into them.
    static std::list<QByteArray> fromEnvironment;
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(webEngineArgs);

    // Qt would give the engine QTWEBENGINE_CHROMIUM_FLAGS's switches in
    // place of those after --webEngineArgs, and open a debugging port for
    // QTWEBENGINE_REMOTE_DEBUGGING. Neither reaches the engine (nor the
    // programs started from this one): the switches that pass go after
    // --webEngineArgs.
    if (qEnvironmentVariableIsSet(chromiumFlags)) {
        const EngineSwitches sorted = sortEngineSwitches(qgetenv(chromiumFlags));
        qunsetenv(chromiumFlags);
        if (!sorted.refused.isEmpty())
            std::fprintf(stderr, "%s: ignored, not known to be harmless: %s\n", chromiumFlags,
                         printable(sorted.refused.join(' ')).constData());
        if (passed)
            *passed = sorted.allowed;
        for (const QByteArray &engineSwitch : sorted.allowed)
            if (!(dark && engineSwitch == kForceDarkMode))
                arguments.push_back(fromEnvironment.emplace_back(engineSwitch).data());
    }
    if (qEnvironmentVariableIsSet(remoteDebugging)) {
        qunsetenv(remoteDebugging);
        std::fprintf(stderr, "%s: ignored, the program opens no debugging port\n", remoteDebugging);
    }
    arguments.push_back(processPerSite);
    arguments.push_back(noFileSystemApi);
    if (dark)
        arguments.push_back(forceDarkMode);
    arguments.push_back(nullptr);
    return arguments;
}

bool engineColorsAreDark()
{
    // The switches lie after --webEngineArgs (engineArguments()).
    return QCoreApplication::arguments().contains(QLatin1String(kForceDarkMode));
}

} // namespace web
