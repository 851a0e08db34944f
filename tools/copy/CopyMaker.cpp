#include "CopyMaker.h"

#include "brand/ToolReport.h"

#include "core/FileNameEncoding.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace copywindow {

QString CopyMaker::inWindowWords(const QString &toolMessage)
{
    // The tool ends its message with what to do at the terminal ("; give the
    // zentravo .deb file with --deb", "; set TMPDIR to ..."): the window
    // gives its own advice instead.
    static const QRegularExpression terminalAdvice(
        QStringLiteral(";[^;]*(?:\\s-[-a-zA-Z]|TMPDIR|zentravo-brand)[^;]*$"));
    QString message = toolMessage;
    const QRegularExpressionMatch advice = terminalAdvice.match(message);
    if (advice.hasMatch())
        message.truncate(advice.capturedStart());
    if (!message.isEmpty() && !message.endsWith(QLatin1Char('.')))
        message += QLatin1Char('.');
    return message;
}

CopyMaker::CopyMaker(QString toolPath, QObject *parent)
    : QObject(parent), toolPath_(std::move(toolPath)), process_(new QProcess(this)), cancelDeadline_(new QTimer(this))
{
    process_->setObjectName(QStringLiteral("brandProcess"));
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(QProcess::nullDevice());
    // The tool stops, removing what it wrote, when this process ends in any
    // way, a crash or SIGKILL included.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    cancelDeadline_->setSingleShot(true);
    cancelDeadline_->setInterval(kCancelDeadlineMs);
    connect(cancelDeadline_, &QTimer::timeout, process_, &QProcess::kill);
    connect(process_, &QProcess::finished, this, &CopyMaker::finished);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            cleanUp(true);
            emit failed(tr("The copy cannot be made: %1 cannot be started (%2). Install the program's package again.")
                            .arg(toolPath_, process_->errorString()));
        }
    });
}

CopyMaker::~CopyMaker()
{
    if (!isRunning())
        return;
    disconnect(process_, nullptr, this, nullptr);
    process_->terminate();
    if (!process_->waitForFinished(kCancelDeadlineMs)) {
        process_->kill();
        process_->waitForFinished(kCancelDeadlineMs);
    }
    cleanUp(process_->exitStatus() == QProcess::NormalExit);
}

QStringList CopyMaker::arguments(const Request &r)
{
    QStringList a;
    if (r.kind == Kind::Package)
        a << QStringLiteral("--deb") << r.input;
    a << QStringLiteral("--photo") << r.photo << QStringLiteral("--letter") << r.letter << QStringLiteral("--email")
      << r.email << QStringLiteral("--recording") << r.recording << QStringLiteral("--output") << r.output;
    if (r.kind == Kind::Package && !r.updates.isEmpty())
        a << QStringLiteral("--updates") << r.updates << QStringLiteral("--publish") << r.publishFolder;
    if (r.kind == Kind::Executable)
        a << QStringLiteral("--") << r.input;
    return a;
}

void CopyMaker::start(const Request &request)
{
    if (isRunning())
        return;
    cancelling_ = false;
    output_ = request.output;
    // A folder of this run's own for what the tool unpacks.
    work_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zentravo-copy-XXXXXX")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (work_->isValid())
        environment.insert(QStringLiteral("TMPDIR"), work_->path());
    process_->setProcessEnvironment(environment);
    besideOutputBefore_ = temporaryFilesBesideOutput();
    notes_.clear();
    process_->start(toolPath_, arguments(request));
}

void CopyMaker::cancel()
{
    if (!isRunning() || cancelling_)
        return;
    cancelling_ = true;
    process_->terminate();
    cancelDeadline_->start();
}

QStringList CopyMaker::temporaryFilesBesideOutput() const
{
    // The tool's temporary file is ".NAME." and six random characters.
    const QFileInfo output(output_);
    const QString prefix = QLatin1Char('.') + output.fileName() + QLatin1Char('.');
    QStringList found;
    for (const QString &name : QDir(output.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(prefix) && name.size() == prefix.size() + 6)
            found << name;
    return found;
}

void CopyMaker::cleanUp(bool toolEndedByItself)
{
    cancelDeadline_->stop();
    work_.reset();
    if (toolEndedByItself || output_.isEmpty())
        return;
    const QDir folder = QFileInfo(output_).absoluteDir();
    for (const QString &name : temporaryFilesBesideOutput()) {
        if (besideOutputBefore_.contains(name))
            continue;
        // Only a file of this user's, never what a link points at.
        struct stat info {};
        const QByteArray path = core::encodeFileName(folder.filePath(name));
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}

void CopyMaker::finished(int exitCode, QProcess::ExitStatus status)
{
    const bool endedByItself = status == QProcess::NormalExit;
    cleanUp(endedByItself);
    // The tool exits with success only once the copy is in place: a Cancel
    // that came too late for it leaves the copy made. Exit status 3: the
    // copy is made, its update folder is not up to date, and the tool said why.
    if (endedByItself && (exitCode == 0 || exitCode == brand::kMadeWithoutUpdateFolder)) {
        notes_ = brand::messagesOf(process_->readAllStandardError()).join(QLatin1Char('\n'));
        updateFolderBehind_ = exitCode == brand::kMadeWithoutUpdateFolder;
        emit made(output_);
        return;
    }
    if (cancelling_) {
        emit cancelled();
        return;
    }
    QString message = inWindowWords(brand::messagesOf(process_->readAllStandardError()).join(QLatin1Char('\n')));
    if (message.isEmpty())
        message = tr("zentravo-brand ended without making the copy (%1).")
                      .arg(endedByItself ? tr("exit status %1").arg(exitCode) : tr("it crashed"));
    emit failed(message);
}

} // namespace copywindow
