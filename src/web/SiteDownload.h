#pragma once

#include <QObject>
#include <QString>

class QWebEngineDownloadRequest;
class QWebEnginePage;

namespace web {

// One download of a site page, saved into FOLDER: the engine writes it
// under a hidden temporary name reserved beside its final one; when it is
// complete it is renamed to the server's file name made unique
// (uniqueFilePath()), never over a file. A cancelled or failed download
// leaves nothing: its temporary file is removed.
class SiteDownload : public QObject {
    Q_OBJECT
public:
    enum class State { InProgress, Saved, Failed };

    // Accepts REQUEST (a child of the profile, which keeps it): it becomes
    // this object's parent.
    SiteDownload(QWebEngineDownloadRequest *request, const QString &folder);

    State state() const { return state_; }
    QString fileName() const { return fileName_; }
    // Where the file lies once saved.
    QString savedPath() const { return savedPath_; }
    qint64 receivedBytes() const;
    qint64 totalBytes() const;  // -1 when the server did not say
    QWebEnginePage *page() const;
    void cancel();

signals:
    void progressed();
    void finished();

private:
    void engineStateChanged();
    void finish(State state);

    QWebEngineDownloadRequest *request_;
    QString folder_;
    QString fileName_;
    QString temporaryPath_;
    QString savedPath_;
    State state_ = State::InProgress;
};

} // namespace web
