#include "SavedDownload.h"

#include "DownloadLimits.h"
#include "DownloadNames.h"
#include "OpenableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace web {
namespace {

// Reserves a hidden name for the engine to write to, beside the final one:
// the empty file holds the name, so two downloads never share it. Another
// try follows only when the name was taken in the meantime; empty, with
// errno set, when the folder takes no file (it is no folder, read only,
// not the user's).
QString reserveTemporaryPath(const QString &folder, const QString &fileName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = uniqueFilePath(folder, QStringLiteral(".%1.part").arg(fileName));
        if (path.isEmpty())
            return {};
        const int descriptor = ::open(QFile::encodeName(path).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            return path;
        }
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

// How often a running download checks the room left: often enough that a
// fast download cannot pass the reserve between two checks unseen.
constexpr int roomCheckMs = 100;

} // namespace

SavedDownload::SavedDownload(QWebEngineDownloadRequest *request, const QString &folder)
    : QObject(request), request_(request), folder_(folder),
      fileName_(safeDownloadFileName(request->suggestedFileName()))
{
    QDir().mkpath(folder_);
    temporaryPath_ = reserveTemporaryPath(folder_, fileName_);
    if (temporaryPath_.isEmpty()) {
        folderError_ = errno;
        request_->cancel();
        state_ = State::Failed;
        failure_ = Failure::FolderUnusable;
        return;
    }
    request_->setDownloadDirectory(folder_);
    request_->setDownloadFileName(QFileInfo(temporaryPath_).fileName());
    connect(request_, &QWebEngineDownloadRequest::receivedBytesChanged, this, &SavedDownload::progressed);
    connect(request_, &QWebEngineDownloadRequest::totalBytesChanged, this, &SavedDownload::progressed);
    connect(request_, &QWebEngineDownloadRequest::stateChanged, this, &SavedDownload::engineStateChanged);
    roomCheck_ = new QTimer(this);
    connect(roomCheck_, &QTimer::timeout, this, &SavedDownload::checkRoom);
    connect(request_, &QWebEngineDownloadRequest::receivedBytesChanged, this, &SavedDownload::checkRoom);
    connect(request_, &QWebEngineDownloadRequest::totalBytesChanged, this, &SavedDownload::checkRoom);
    roomCheck_->start(roomCheckMs);
    request_->accept();
}

void SavedDownload::checkRoom()
{
    if (state_ != State::InProgress)
        return;
    const qint64 received = request_->receivedBytes();
    // As much again as since the last check may come before the next one.
    const qint64 sinceLastCheck = received - receivedAtLastCheck_;
    receivedAtLastCheck_ = received;
    const FolderSpace space = folderSpace(folder_);
    if (space.total <= 0)
        return;
    // The engine learns the stated size with the response, after the
    // download was requested: what is still to come must fit.
    if (const qint64 stated = request_->totalBytes(); stated > 0 && !statedSizeFits(space, stated - received))
        fail(Failure::DoesNotFit);
    else if (wouldFallBelowReserve(space, sinceLastCheck))
        fail(Failure::FolderFull);
}

void SavedDownload::fail(Failure failure)
{
    failure_ = failure;
    request_->cancel();
    // The engine may report the end later or not at all: the partial file
    // goes now.
    QFile::remove(temporaryPath_);
    finish(State::Failed);
}

qint64 SavedDownload::receivedBytes() const { return request_->receivedBytes(); }

qint64 SavedDownload::totalBytes() const { return request_->totalBytes(); }

QWebEnginePage *SavedDownload::page() const { return request_->page(); }

void SavedDownload::cancel() { request_->cancel(); }

void SavedDownload::engineStateChanged()
{
    switch (request_->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        // Nothing downloaded is ever a program the desktop would start.
        QFile::setPermissions(temporaryPath_, QFile::permissions(temporaryPath_) &
                                                  ~(QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther));
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString target = uniqueFilePath(folder_, fileName_);
            if (target.isEmpty())
                break;
            if (renameWithoutReplacing(temporaryPath_, target)) {
                savedPath_ = target;
                mayOpen_ = mayOfferOpen(savedPath_, request_->mimeType());
                finish(State::Saved);
                return;
            }
            if (errno != EEXIST)
                break;
        }
        QFile::remove(temporaryPath_);
        failure_ = Failure::Other;
        finish(State::Failed);
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
    case QWebEngineDownloadRequest::DownloadInterrupted:
        QFile::remove(temporaryPath_);
        if (failure_ == Failure::None)
            failure_ = request_->interruptReason() == QWebEngineDownloadRequest::FileNoSpace ? Failure::FolderFull
                                                                                            : Failure::Other;
        finish(State::Failed);
        return;
    default:
        return;
    }
}

void SavedDownload::finish(State state)
{
    if (state_ != State::InProgress)
        return;
    state_ = state;
    if (roomCheck_)
        roomCheck_->stop();
    emit finished();
}

} // namespace web
