#pragma once

#include "CopyMaker.h"
#include "KeptInputs.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTemporaryDir;
class QTimer;

namespace desktop {
class DesktopHandOff;
}

namespace copywindow {

class CopyPreview;
class GreetingSection;
class PhotographSection;

// The window in which a distributor makes their copy of the program: the
// photograph framed as the distributor dialog shows it, the letter counted
// against the program's capacity as it is typed, the e-mail address checked
// with the join page's address it gives, the greeting; a preview in the
// program's own dialog, and the copy made as a package or an executable.
// The four inputs are kept in `keptFolder` and come back at the next run.
// Its parts carry object names: "photographSection" and "greetingSection"
// (PhotographSection and GreetingSection name their own), "letterEdit",
// "lettersLeftLabel", "emailEdit", "emailStatus", "updatesEdit",
// "previewButton", "kindBox", "makeButton", "cancelButton", "makeProgress",
// "makeStatus", "missingLabel", "packageLabel", "choosePackageButton",
// "showCopyButton".
class CopyWindow : public QWidget {
    Q_OBJECT
public:
    // `handOff`: the desktop the made copy's folder and the preview's mail
    // link are handed to; `siteBaseAddress`: the member site of the program
    // the copies are made of; `toolPath`: zentravo-brand, which writes the
    // copies; `recordingSource`: the GStreamer source the greeting is
    // recorded from.
    CopyWindow(desktop::DesktopHandOff &handOff, const QString &siteBaseAddress, const QString &toolPath, const QString &keptFolder,
               const QString &recordingSource = QStringLiteral("autoaudiosrc"), QWidget *parent = nullptr);
    // Keeps what was typed since the last pause.
    ~CopyWindow() override;

    // What is still missing or wrong before a copy can be made; empty when
    // it can.
    QStringList missingPieces() const;

    // The program's package that package copies are made of: the one the
    // tool's own package carries, or one the distributor chose. With one,
    // "Make the copy…" asks only where to save; without, it asks for the
    // package first. "Another package…" chooses another.
    void setProgramPackage(const QString &path);
    QString programPackage() const { return programPackage_; }

public slots:
    // Each takes a file the distributor chose; a refusal is shown beside it
    // and what was there stays.
    void choosePhotograph(const QString &path);
    void chooseRecording(const QString &path);
    // Makes the copy of `input` (a package or an executable, as `kind`
    // says) at `output`.
    void makeCopy(copywindow::CopyMaker::Kind kind, const QString &input, const QString &output);
    void showPreview();

protected:
    // Closing while a copy is being made asks first; the copy is then
    // cancelled and the window closes once the tool has ended.
    void closeEvent(QCloseEvent *event) override;

signals:
    void copyMade(const QString &output);
    void copyFailed(const QString &message);

private slots:
    // Asks for the program's package to copy; false when none was chosen.
    bool askForProgramPackage();
    void askWhereToMake();
    void letterChanged();
    void emailChanged();
    void showEmailProblem();
    void keepTypedInputs();
    void showCopyInItsFolder();
    // What the tool's end tells, in the window and by copyMade() or
    // copyFailed().
    void copyWasMade(const QString &output);
    void copyWasNotMade(const QString &message);
    void copyWasCancelled();

private:
    // The window's sections besides the photograph's and the greeting's.
    QGroupBox *makeLetterBox();
    QGroupBox *makeEmailBox();
    QGroupBox *makeCopyBox();
    void connectParts();
    void loadKeptInputs();
    // The letter as typed, every paragraph ending in "\n".
    QString typedLetterText() const;
    void updateMakeState();
    void updatePackageChoice();
    void showMakeStatus(const QString &text);
    void makeFinished();
    // Writes the letter and the address as typed to their kept files; what
    // went wrong, or nothing.
    QString writeTypedInputs();
    // Writes the four pieces as the window shows them into a private folder
    // for the tool (`makeInputs_`); what went wrong, or nothing.
    QString writeMakeInputs(CopyMaker::Request &request);

    QString siteBaseAddress_;
    desktop::DesktopHandOff &handOff_;
    KeptInputs kept_;
    // The update address of the copy being made; empty without updates.
    QString madeWithUpdates_;
    QString programPackage_;

    PhotographSection *photograph_;
    QPlainTextEdit *letterEdit_;
    QLabel *lettersLeftLabel_;
    QLineEdit *emailEdit_;
    QLabel *emailStatus_;
    QLineEdit *updatesEdit_;
    GreetingSection *greeting_;
    QPushButton *previewButton_;
    QComboBox *kindBox_;
    QPushButton *makeButton_;
    QPushButton *cancelButton_;
    QProgressBar *makeProgress_;
    QLabel *makeStatus_;
    QLabel *missingLabel_;
    QLabel *packageLabel_;
    QPushButton *choosePackageButton_;
    QPushButton *showCopyButton_;
    QString madeCopy_;
    QTimer *keepTimer_;
    // Runs while the person types an address that is not one yet.
    QTimer *emailPause_;
    CopyMaker *maker_;
    // The pieces the copy being made carries.
    std::unique_ptr<QTemporaryDir> makeInputs_;
    bool closeWhenMade_ = false;
    QPointer<CopyPreview> preview_;
};

} // namespace copywindow
