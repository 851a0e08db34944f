#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWebEngineDownloadRequest;
class QWebEnginePage;

namespace web {

// One download of a site page, saved into FOLDER: the engine writes it
// under a hidden temporary name reserved beside its final one; when it is
// complete it is renamed to the server's file name made unique
// (uniqueFilePath()), never over a file, and without an execute bit. A
// cancelled or failed download leaves nothing: its temporary file is
// removed. A folder that takes no file (a FIFO or a file of that name, a
// read-only one) fails the download at once (FolderUnusable). The download
// folder's file system keeps its reserve (DownloadLimits): a download whose
// stated size does not fit is refused as soon as the engine knows the size
// (with the response's first bytes), and one that would take the file
// system below the reserve stops.
class SavedDownload : public QObject {
    Q_OBJECT
public:
    enum class State { InProgress, Saved, Failed };
    enum class Failure { None, DoesNotFit, FolderFull, FolderUnusable, Other };

    // Accepts REQUEST (a child of the profile, which keeps it): it becomes
    // this object's parent.
    SavedDownload(QWebEngineDownloadRequest *request, const QString &folder);

    State state() const { return state_; }
    QString fileName() const { return fileName_; }
    // Where the file lies once saved.
    QString savedPath() const { return savedPath_; }
    Failure failure() const { return failure_; }
    // The folder it was to be saved in, and with FolderUnusable the system's
    // error code of why no file could be made there (ENOTDIR, EACCES, ...).
    QString folder() const { return folder_; }
    int folderError() const { return folderError_; }
    // Whether the saved file may be offered to open: it is no program,
    // library, script or desktop entry (mayOfferOpen()).
    bool mayOpen() const { return mayOpen_; }
    qint64 receivedBytes() const;
    qint64 totalBytes() const;  // -1 when the server did not say
    QWebEnginePage *page() const;
    void cancel();

signals:
    void progressed();
    void finished();

private:
    void engineStateChanged();
    void checkRoom();
    void fail(Failure failure);
    void finish(State state);

    QWebEngineDownloadRequest *request_;
    QString folder_;
    QString fileName_;
    QString temporaryPath_;
    QString savedPath_;
    State state_ = State::InProgress;
    Failure failure_ = Failure::None;
    int folderError_ = 0;
    bool mayOpen_ = false;
    qint64 receivedAtLastCheck_ = 0;
    QTimer *roomCheck_ = nullptr;
};

} // namespace web
