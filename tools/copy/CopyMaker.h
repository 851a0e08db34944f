#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

namespace copywindow {

// Makes a copy by running zentravo-brand, so that a copy made here is made
// by the same code as one made at the terminal, checks and messages
// included. The tool runs as a child process rather than in this one: it
// writes through a temporary file and a rename, and on SIGTERM (Cancel)
// removes what it had written and waits for its own children (dpkg-deb) as
// their subreaper, which it could not do safely inside a program with
// threads and children of its own.
class CopyMaker : public QObject {
    Q_OBJECT
public:
    enum class Kind { Package, Executable };
    struct Request {
        Kind kind = Kind::Package;
        QString input;   // the package, or the executable, to copy
        QString output;  // where the copy goes
        QString photo, letter, email, recording;
    };

    CopyMaker(QString toolPath, QObject *parent);

    bool isRunning() const { return process_->state() != QProcess::NotRunning; }
    // The tool's arguments for a request, as at the terminal.
    static QStringList arguments(const Request &request);

public slots:
    void start(const copywindow::CopyMaker::Request &request);
    // Asks the tool to stop; it removes what it had written first.
    void cancel();

signals:
    // The copy is written; `output` is its path.
    void made(const QString &output);
    // Nothing was written: the tool's own message, or why it did not run.
    void failed(const QString &message);
    void cancelled();

private:
    void finished(int exitCode, QProcess::ExitStatus status);

    QString toolPath_;
    QProcess *process_;
    QString output_;
    bool cancelling_ = false;
};

} // namespace copywindow
