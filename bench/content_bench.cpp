// Times the sound step (the recording written from the mapped executable
// into mp3temp.mp3) against `cp` of the same bytes on the same disk.
#include "core/SoundFile.h"
#include "core/ResourceBundle.h"
#include "core/Resources.h"
#include "../tests/support/MinimalElf.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 15;
constexpr qsizetype kRecordingBytes = 6005750;

// Returns nanoseconds. The minimum of the runs is kept, since other work on the machine can only
// lengthen a run; runs of 7, 5 and 9 ms give 5 ms.
qint64 bestOf(const std::function<void()> &run)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed());
    }
    return best;
}

} // namespace

int main()
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/content-bench-XXXXXX"));
    QByteArray recording(kRecordingBytes, Qt::Uninitialized);
    // The fixed seed gives the same recording on each start of the benchmark, so figures from
    // different starts compare.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(recording.data()), recording.size() / 4);

    const QByteArray program(4096, 'p');
    // A view, not a copy: `recording` must stay alive and unresized while the bundle is built from
    // it.
    const auto bytes = std::as_bytes(std::span(recording.constData(), std::size_t(recording.size())));
    const QString executable = dir.filePath(QStringLiteral("zentravo"));
    {
        // The inner scope closes the file, which flushes it, before its path is used below.
        QFile f(executable);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(testsupport::minimalElf(program, core::ResourceBundle::build({{"MP3", "MYMP3", 1054, bytes}})));
    }
    const QString recordingFile = dir.filePath(QStringLiteral("recording.mp3"));
    {
        QFile f(recordingFile);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(recording);
    }

    // Built once outside the timed lambda, so the cost of constructing it is not part of the
    // step's figure.
    core::Resources resources(executable);
    const QString start = dir.path();
    const qint64 step = bestOf([&] { core::SoundFile(start).write(resources); });
    const QString copy = dir.filePath(QStringLiteral("copy.mp3"));
    // execute() waits for the process to end, so this figure includes starting `cp` as well as
    // copying. From the second run on, copy.mp3 exists and is overwritten.
    const qint64 cp = bestOf([&] { QProcess::execute(QStringLiteral("cp"), {recordingFile, copy}); });

    std::printf("sound step, %lld bytes: %.2f ms (best of %d)\n", static_cast<long long>(kRecordingBytes), step / 1e6, kRuns);
    std::printf("cp of the same file:    %.2f ms (best of %d)\n", cp / 1e6, kRuns);
    // 6 ms against 4 ms prints 1.50. The goal is only printed; the exit status does not depend on
    // it.
    std::printf("ratio sound step / cp:  %.2f (goal: at most 1.5)\n", double(step) / double(cp));
    return 0;
}
