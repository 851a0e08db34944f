#include "SiteDownload.h"

#include "DownloadNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>

namespace web {
namespace {

// Reserves a hidden name for the engine to write to, beside the final one:
// the empty file holds the name, so two downloads never share it.
QString reserveTemporaryPath(const QString &folder, const QString &fileName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = uniqueFilePath(folder, QStringLiteral(".%1.part").arg(fileName));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
    }
    return {};
}

} // namespace

SiteDownload::SiteDownload(QWebEngineDownloadRequest *request, const QString &folder)
    : QObject(request), request_(request), folder_(folder),
      fileName_(safeDownloadFileName(request->suggestedFileName()))
{
    QDir().mkpath(folder_);
    temporaryPath_ = reserveTemporaryPath(folder_, fileName_);
    if (temporaryPath_.isEmpty()) {
        request_->cancel();
        state_ = State::Failed;
        return;
    }
    request_->setDownloadDirectory(folder_);
    request_->setDownloadFileName(QFileInfo(temporaryPath_).fileName());
    connect(request_, &QWebEngineDownloadRequest::receivedBytesChanged, this, &SiteDownload::progressed);
    connect(request_, &QWebEngineDownloadRequest::totalBytesChanged, this, &SiteDownload::progressed);
    connect(request_, &QWebEngineDownloadRequest::stateChanged, this, &SiteDownload::engineStateChanged);
    request_->accept();
}

qint64 SiteDownload::receivedBytes() const { return request_->receivedBytes(); }

qint64 SiteDownload::totalBytes() const { return request_->totalBytes(); }

QWebEnginePage *SiteDownload::page() const { return request_->page(); }

void SiteDownload::cancel() { request_->cancel(); }

void SiteDownload::engineStateChanged()
{
    switch (request_->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString target = uniqueFilePath(folder_, fileName_);
            if (renameWithoutReplacing(temporaryPath_, target)) {
                savedPath_ = target;
                finish(State::Saved);
                return;
            }
            if (errno != EEXIST)
                break;
        }
        QFile::remove(temporaryPath_);
        finish(State::Failed);
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
    case QWebEngineDownloadRequest::DownloadInterrupted:
        QFile::remove(temporaryPath_);
        finish(State::Failed);
        return;
    default:
        return;
    }
}

void SiteDownload::finish(State state)
{
    if (state_ != State::InProgress)
        return;
    state_ = state;
    emit finished();
}

} // namespace web
