#include "CopyMaker.h"

namespace copywindow {

CopyMaker::CopyMaker(QString toolPath, QObject *parent)
    : QObject(parent), toolPath_(std::move(toolPath)), process_(new QProcess(this))
{
    process_->setObjectName(QStringLiteral("brandProcess"));
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(QProcess::nullDevice());
    connect(process_, &QProcess::finished, this, &CopyMaker::finished);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emit failed(tr("Cannot run %1: %2").arg(toolPath_, process_->errorString()));
    });
}

QStringList CopyMaker::arguments(const Request &r)
{
    QStringList a;
    if (r.kind == Kind::Package)
        a << QStringLiteral("--deb") << r.input;
    a << QStringLiteral("--photo") << r.photo << QStringLiteral("--letter") << r.letter << QStringLiteral("--email")
      << r.email << QStringLiteral("--recording") << r.recording << QStringLiteral("--output") << r.output;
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
    process_->start(toolPath_, arguments(request));
}

void CopyMaker::cancel()
{
    if (!isRunning())
        return;
    cancelling_ = true;
    process_->terminate();
}

void CopyMaker::finished(int exitCode, QProcess::ExitStatus status)
{
    if (cancelling_) {
        emit cancelled();
        return;
    }
    if (status == QProcess::NormalExit && exitCode == 0) {
        emit made(output_);
        return;
    }
    QString message = QString::fromUtf8(process_->readAllStandardError()).trimmed();
    const QString prefix = QStringLiteral("zentravo-brand: ");
    if (message.startsWith(prefix))
        message.remove(0, prefix.size());
    if (message.isEmpty())
        message = tr("zentravo-brand ended without making the copy (%1).")
                      .arg(status == QProcess::NormalExit ? tr("exit status %1").arg(exitCode) : tr("it crashed"));
    emit failed(message);
}

} // namespace copywindow
