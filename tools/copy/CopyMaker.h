#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;
class QTimer;

namespace copywindow {

// Makes a copy by running zentravo-brand, so that a copy made here is made
// by the same code as one made at the terminal, checks and messages
// included. The tool runs as a child process rather than in this one: it
// writes through a temporary file and a rename, and on SIGTERM (Cancel)
// removes what it had written and ends its own children (dpkg-deb), which
// it could not do safely inside a program with threads and children of its
// own. The tool unpacks in a temporary folder of each run's own, which goes
// when the run ends; it is told to stop when this process ends (its
// parent-death signal), and whatever a tool that was killed outright left
// beside the output is removed.
class CopyMaker : public QObject {
    Q_OBJECT
public:
    enum class Kind { Package, Executable };
    struct Request {
        Kind kind = Kind::Package;
        QString input;   // the package, or the executable, to copy
        QString output;  // where the copy goes
        QString photo, letter, email, recording;
        // With a package: the update folder's address and the folder itself
        // (zentravo-brand --updates, --publish); none when empty.
        QString updates, publishFolder;
    };

    CopyMaker(QString toolPath, QObject *parent);
    // A run still going is stopped as Cancel stops it, and waited for.
    ~CopyMaker() override;

    bool isRunning() const { return process_->state() != QProcess::NotRunning; }
    // What the tool said besides making the last copy (a new signing key,
    // an update folder signed with another key), one note a line.
    QString notes() const { return notes_; }
    // Whether the last copy was made without its update folder brought up
    // to date (the notes say why).
    bool updateFolderBehind() const { return updateFolderBehind_; }
    // The tool's arguments for a request, as at the terminal.
    static QStringList arguments(const Request &request);
    // A message of the tool without its advice for the terminal (options,
    // variables), ending in a full stop.
    static QString inWindowWords(const QString &toolMessage);

    // How long the tool has to end after Cancel before it is killed.
    static constexpr int kCancelDeadlineMs = 10000;

public slots:
    void start(const copywindow::CopyMaker::Request &request);
    // Asks the tool to stop; it removes what it had written first. When the
    // copy was already in place, made() comes all the same.
    void cancel();

signals:
    // The copy is written; `output` is its path.
    void made(const QString &output);
    // Nothing was written: the tool's own message, or why it did not run.
    void failed(const QString &message);
    void cancelled();

private:
    void finished(int exitCode, QProcess::ExitStatus status);
    // The tool's temporary files beside the output.
    QStringList temporaryFilesBesideOutput() const;
    // Removes what a run left: its temporary folder, and when the tool did
    // not end by itself, its temporary files beside the output.
    void cleanUp(bool toolEndedByItself);

    QString toolPath_;
    QProcess *process_;
    QTimer *cancelDeadline_;
    QString output_;
    std::unique_ptr<QTemporaryDir> work_;
    QStringList besideOutputBefore_;
    QString notes_;
    bool updateFolderBehind_ = false;
    bool cancelling_ = false;
};

} // namespace copywindow
