#include "CopyWindow.h"

#include "CopyPreview.h"
#include "EmailAddress.h"
#include "GreetingSection.h"
#include "KnownPackageFile.h"
#include "LetterText.h"
#include "PhotographSection.h"
#include "Refusal.h"
#include "WindowParts.h"
#include "core/TextFromResource.h"
#include "desktop/DesktopHandOff.h"
#include "desktop/MessageBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace copywindow {

namespace {

constexpr int kKeepDelayMs = 500;
constexpr int kEmailPauseMs = 1200;
// The letter's counter shows from this many characters left.
constexpr qsizetype kCounterShownBelow = core::kTextCapacity / 10;
// The longest run of characters without a space the letter's box wraps at
// word boundaries.
constexpr qsizetype kLongestWordWrapped = 1000;

} // namespace

CopyWindow::CopyWindow(desktop::DesktopHandOff &handOff, const QString &siteBaseAddress, const QString &toolPath,
                       const QString &keptFolder, const QString &recordingSource, QWidget *parent)
    : QWidget(parent), siteBaseAddress_(siteBaseAddress), handOff_(handOff), kept_(keptFolder)
{
    setObjectName(QStringLiteral("copyWindow"));
    setWindowTitle(tr("Make a copy for your members"));

    // Made in the order the keyboard visits them.
    photograph_ = new PhotographSection(kept_, this);
    QGroupBox *letterBox = makeLetterBox();
    QGroupBox *emailBox = makeEmailBox();
    greeting_ = new GreetingSection(kept_, recordingSource, this);
    QGroupBox *copyBox = makeCopyBox();

    auto *columns = new QHBoxLayout;
    columns->addWidget(photograph_, 1);
    auto *texts = new QVBoxLayout;
    texts->addWidget(letterBox, 1);
    texts->addWidget(emailBox);
    texts->addWidget(greeting_);
    columns->addLayout(texts, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(copyBox);
    // Room for the wrapped status lines, which the layout does not grow the
    // window for; no larger than the screen.
    QSize size(900, 720);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size.expandedTo(sizeHint()));

    emailPause_ = new QTimer(this);
    emailPause_->setObjectName(QStringLiteral("emailPause"));
    emailPause_->setSingleShot(true);
    emailPause_->setInterval(kEmailPauseMs);
    keepTimer_ = new QTimer(this);
    keepTimer_->setObjectName(QStringLiteral("keepTimer"));
    keepTimer_->setSingleShot(true);
    keepTimer_->setInterval(kKeepDelayMs);

    maker_ = new CopyMaker(toolPath, this);
    maker_->setObjectName(QStringLiteral("copyMaker"));

    connectParts();

    loadKeptInputs();
    letterChanged();
    emailChanged();
    keepTimer_->stop();
    updateMakeState();
    updatePackageChoice();
}

QGroupBox *CopyWindow::makeLetterBox()
{
    auto *letterBox = new QGroupBox(tr("&Letter"), this);
    letterEdit_ = new QPlainTextEdit(letterBox);
    letterEdit_->setObjectName(QStringLiteral("letterEdit"));
    letterEdit_->setAccessibleName(tr("Letter"));
    letterEdit_->setAccessibleDescription(tr("The letter your members read beside your photograph"));
    // Tab moves on to the next control, as everywhere else in the window.
    letterEdit_->setTabChangesFocus(true);
    lettersLeftLabel_ = statusLabel(letterBox, "lettersLeftLabel");
    auto *letterLayout = new QVBoxLayout(letterBox);
    letterLayout->addWidget(letterEdit_, 1);
    letterLayout->addWidget(lettersLeftLabel_);

    return letterBox;
}

QGroupBox *CopyWindow::makeEmailBox()
{
    auto *emailBox = new QGroupBox(tr("&E-mail address"), this);
    emailEdit_ = new QLineEdit(emailBox);
    emailEdit_->setObjectName(QStringLiteral("emailEdit"));
    emailEdit_->setAccessibleName(tr("E-mail address"));
    emailEdit_->setPlaceholderText(QStringLiteral("anna@example.com"));
    emailStatus_ = statusLabel(emailBox, "emailStatus");
    auto *emailLayout = new QVBoxLayout(emailBox);
    emailLayout->addWidget(emailEdit_);
    emailLayout->addWidget(emailStatus_);

    return emailBox;
}

QGroupBox *CopyWindow::makeCopyBox()
{
    auto *copyBox = new QGroupBox(tr("&Copy"), this);
    previewButton_ = button(tr("Pre&view"), tr("Preview"), copyBox, "previewButton");
    previewButton_->setAccessibleDescription(tr("Shows your photograph, letter, address and greeting in the "
                                                "program's own window, as members will see and hear them"));
    kindBox_ = new QComboBox(copyBox);
    kindBox_->setObjectName(QStringLiteral("kindBox"));
    kindBox_->setAccessibleName(tr("Kind of copy"));
    kindBox_->addItem(tr("A Debian package (.deb)"), int(CopyMaker::Kind::Package));
    kindBox_->addItem(tr("The program file alone"), int(CopyMaker::Kind::Executable));
    makeButton_ = button(tr("&Make the copy…"), tr("Make the copy"), copyBox, "makeButton");
    cancelButton_ = button(tr("Cancel"), tr("Cancel making the copy"), copyBox, "cancelButton");
    cancelButton_->setEnabled(false);
    makeProgress_ = new QProgressBar(copyBox);
    makeProgress_->setObjectName(QStringLiteral("makeProgress"));
    makeProgress_->setAccessibleName(tr("Progress of the copy"));
    makeProgress_->setRange(0, 1);
    makeProgress_->setValue(0);
    makeProgress_->setTextVisible(false);
    showCopyButton_ = button(tr("S&how the copy in its folder"), tr("Show the copy in its folder"), copyBox,
                             "showCopyButton");
    showCopyButton_->hide();
    missingLabel_ = statusLabel(copyBox, "missingLabel");
    makeStatus_ = statusLabel(copyBox, "makeStatus");
    packageLabel_ = statusLabel(copyBox, "packageLabel");
    choosePackageButton_ =
        button(tr("Another package…"), tr("Choose another package to copy"), copyBox, "choosePackageButton");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(previewButton_);
    buttons->addStretch(1);
    buttons->addWidget(kindBox_);
    buttons->addWidget(makeButton_);
    buttons->addWidget(cancelButton_);
    // Where the distributor publishes the update folder: members' copies
    // then take each new copy from there.
    updatesEdit_ = new QLineEdit(copyBox);
    updatesEdit_->setObjectName(QStringLiteral("updatesEdit"));
    updatesEdit_->setAccessibleName(tr("Address for updates"));
    updatesEdit_->setPlaceholderText(QStringLiteral("https://www.example.org/zentravo/"));
    updatesEdit_->setToolTip(tr("The web address where you will put the update folder. Members' copies then "
                                "update themselves with each copy you make. The first such copy makes your "
                                "signing key, which members' copies trust: if it is lost or changed, members "
                                "get no more updates until they install a new copy by hand. Leave the address "
                                "empty for a copy without updates."));
    auto *updatesLabel = new QLabel(tr("Address for &updates:"), copyBox);
    updatesLabel->setBuddy(updatesEdit_);
    auto *updates = new QHBoxLayout;
    updates->addWidget(updatesLabel);
    updates->addWidget(updatesEdit_, 1);
    auto *copyLayout = new QVBoxLayout(copyBox);
    copyLayout->addLayout(updates);
    copyLayout->addLayout(buttons);
    auto *package = new QHBoxLayout;
    package->addWidget(packageLabel_, 1);
    package->addWidget(choosePackageButton_);
    copyLayout->addLayout(package);
    copyLayout->addWidget(makeProgress_);
    copyLayout->addWidget(missingLabel_);
    copyLayout->addWidget(makeStatus_);
    copyLayout->addWidget(showCopyButton_, 0, Qt::AlignLeft);

    return copyBox;
}

void CopyWindow::connectParts()
{
    connect(photograph_, &PhotographSection::photographChanged, this, &CopyWindow::updateMakeState);
    connect(letterEdit_, &QPlainTextEdit::textChanged, this, &CopyWindow::letterChanged);
    connect(emailEdit_, &QLineEdit::textChanged, this, &CopyWindow::emailChanged);
    connect(emailPause_, &QTimer::timeout, this, &CopyWindow::showEmailProblem);
    connect(emailEdit_, &QLineEdit::editingFinished, this, &CopyWindow::showEmailProblem);
    connect(updatesEdit_, &QLineEdit::textChanged, keepTimer_, qOverload<>(&QTimer::start));
    connect(keepTimer_, &QTimer::timeout, this, &CopyWindow::keepTypedInputs);
    connect(greeting_, &GreetingSection::greetingChanged, this, &CopyWindow::updateMakeState);
    connect(previewButton_, &QPushButton::clicked, this, &CopyWindow::showPreview);
    connect(makeButton_, &QPushButton::clicked, this, &CopyWindow::askWhereToMake);
    connect(choosePackageButton_, &QPushButton::clicked, this, &CopyWindow::askForProgramPackage);
    connect(kindBox_, &QComboBox::currentIndexChanged, this, &CopyWindow::updatePackageChoice);
    connect(cancelButton_, &QPushButton::clicked, maker_, &CopyMaker::cancel);
    connect(showCopyButton_, &QPushButton::clicked, this, &CopyWindow::showCopyInItsFolder);
    connect(maker_, &CopyMaker::made, this, &CopyWindow::copyWasMade);
    connect(maker_, &CopyMaker::failed, this, &CopyWindow::copyWasNotMade);
    connect(maker_, &CopyMaker::cancelled, this, &CopyWindow::copyWasCancelled);
}

void CopyWindow::showCopyInItsFolder()
{
    // The folder, to the desktop's file manager.
    handOff_.handOff(QUrl::fromLocalFile(QFileInfo(madeCopy_).absolutePath()).toString());
}

void CopyWindow::copyWasMade(const QString &output)
{
    makeFinished();
    makeProgress_->setValue(makeProgress_->maximum());
    QString said = tr("The copy is made: %1").arg(output);
    if (!madeWithUpdates_.isEmpty() && !maker_->updateFolderBehind())
        said += QLatin1Char('\n') + tr("The update folder %1 is up to date: put it, as it is, at %2 on your web "
                                       "server. Members who installed a copy with this address get each new "
                                       "copy from there.")
                                        .arg(kept_.path(KeptInputs::kUpdatesFolder), madeWithUpdates_);
    if (!maker_->notes().isEmpty())
        said += QLatin1Char('\n') + maker_->notes();
    showMakeStatus(said);
    madeCopy_ = output;
    showCopyButton_->show();
    emit copyMade(output);
}

void CopyWindow::copyWasNotMade(const QString &message)
{
    makeFinished();
    showMakeStatus(tr("The copy was not made: %1").arg(message));
    emit copyFailed(message);
}

void CopyWindow::copyWasCancelled()
{
    makeFinished();
    showMakeStatus(tr("Cancelled; nothing was written."));
    emit copyFailed(tr("Cancelled"));
}

CopyWindow::~CopyWindow()
{
    if (keepTimer_->isActive())
        writeTypedInputs();
}

void CopyWindow::loadKeptInputs()
{
    if (const auto letter = kept_.read(KeptInputs::kLetter))
        letterEdit_->setPlainText(typedLetter(*letter));
    if (const auto email = kept_.read(KeptInputs::kEmail))
        emailEdit_->setText(QString::fromUtf8(*email).trimmed());
    if (const auto updates = kept_.read(KeptInputs::kUpdatesAddress))
        updatesEdit_->setText(QString::fromUtf8(updates->left(2048)).trimmed());
}

QStringList CopyWindow::missingPieces() const
{
    QStringList missing;
    if (photograph_->photograph().isEmpty())
        missing << tr("the photograph");
    const QString letter = typedLetterText();
    if (letter.isEmpty())
        missing << tr("the letter");
    else if (const qsizetype left = charactersLeft(letter); left < 0)
        missing << tr("a shorter letter (%1 too many characters)").arg(-left);
    else if (letterProblem(letter))
        missing << tr("a letter of plain text");
    if (emailEdit_->text().trimmed().isEmpty())
        missing << tr("the e-mail address");
    else if (emailProblem(emailEdit_->text()))
        missing << tr("an e-mail address such as anna@example.com");
    if (!greeting_->hasGreeting())
        missing << tr("the greeting");
    return missing;
}

void CopyWindow::updateMakeState()
{
    const QStringList missing = missingPieces();
    const bool making = maker_->isRunning();
    makeButton_->setEnabled(missing.isEmpty() && !making);
    kindBox_->setEnabled(!making);
    choosePackageButton_->setEnabled(!making);
    previewButton_->setEnabled(!photograph_->photograph().isEmpty());
    missingLabel_->setText(missing.isEmpty() ? tr("Everything is there: make the copy.")
                                             : tr("Still needed: %1.").arg(missing.join(QStringLiteral("; "))));
}

void CopyWindow::choosePhotograph(const QString &path) { photograph_->choosePhotograph(path); }

void CopyWindow::letterChanged()
{
    const QString typed = typedLetterText();
    const qsizetype left = charactersLeft(typed);
    const qsizetype count = left >= 0 ? left : -left;
    const QString characters = count == 1 ? tr("character") : tr("characters");
    lettersLeftLabel_->setText(left >= 0 ? tr("%1 %2 left").arg(count).arg(characters)
                                         : tr("%1 %2 too many").arg(count).arg(characters));
    // Shown only as the letter nears what the program holds.
    lettersLeftLabel_->setVisible(left < kCounterShownBelow);
    // Breaking a run of thousands of characters at word boundaries takes the
    // text box's layout seconds at every key: such a letter wraps anywhere.
    const auto wrap = hasLongUnbrokenRun(typed, kLongestWordWrapped) ? QTextOption::WrapAnywhere : QTextOption::WordWrap;
    if (letterEdit_->wordWrapMode() != wrap)
        letterEdit_->setWordWrapMode(wrap);
    keepTimer_->start();
    updateMakeState();
}

void CopyWindow::emailChanged()
{
    const QString typed = emailEdit_->text();
    emailPause_->stop();
    if (typed.trimmed().isEmpty())
        emailStatus_->setText(tr("The address your members write to, and the one the join page credits."));
    else if (emailProblem(typed)) {
        // Said once the person pauses or leaves the field, not at every key.
        emailStatus_->clear();
        emailPause_->start();
    }
    else
        emailStatus_->setText(tr("Members join at %1").arg(joinPageAddress(siteBaseAddress_, typed)));
    keepTimer_->start();
    updateMakeState();
}

void CopyWindow::showEmailProblem()
{
    emailPause_->stop();
    const QString typed = emailEdit_->text();
    if (typed.trimmed().isEmpty() || !emailProblem(typed))
        return;
    emailStatus_->setText(tr("This is not an e-mail address yet: %1. An address looks like anna@example.com.")
                              .arg(emailProblemInWords(typed)));
}

QString CopyWindow::typedLetterText() const
{
    // The text as typed: a no-break space and a line separator stay as they
    // are (a plain-text copy would make them a space and a line end); only
    // the boundaries between paragraphs become line ends.
    QString text = letterEdit_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void CopyWindow::keepTypedInputs()
{
    const QString error = writeTypedInputs();
    if (!error.isEmpty())
        showMakeStatus(error);
}

QString CopyWindow::writeTypedInputs()
{
    keepTimer_->stop();
    QString error;
    const QString letter = typedLetterText();
    if (!letter.isEmpty() && !letterProblem(letter))
        error = kept_.write(KeptInputs::kLetter, letterFile(letter));
    if (error.isEmpty() && !emailEdit_->text().trimmed().isEmpty())
        error = kept_.write(KeptInputs::kEmail, emailFile(emailEdit_->text()));
    if (error.isEmpty() && updatesEdit_->text().trimmed().isEmpty())
        kept_.remove(KeptInputs::kUpdatesAddress);
    else if (error.isEmpty())
        error = kept_.write(KeptInputs::kUpdatesAddress, updatesEdit_->text().trimmed().toUtf8() + '\n');
    return error.isEmpty() ? error : tr("Cannot keep your work in %1: %2").arg(kept_.folder(), error);
}

void CopyWindow::chooseRecording(const QString &path) { greeting_->chooseRecording(path); }

void CopyWindow::showPreview()
{
    keepTypedInputs();
    delete preview_.data();
    try {
        preview_ = new CopyPreview(this, handOff_, photograph_->photograph(), letterFile(typedLetterText()),
                                   emailFile(emailEdit_->text()), kept_.read(KeptInputs::kRecording).value_or(QByteArray()));
        preview_->setObjectName(QStringLiteral("copyPreview"));
        preview_->show();
    } catch (const Refusal &r) {
        showMakeStatus(r.message());
    }
}

void CopyWindow::setProgramPackage(const QString &path)
{
    programPackage_ = path;
    updatePackageChoice();
}

void CopyWindow::updatePackageChoice()
{
    const bool package = CopyMaker::Kind(kindBox_->currentData().toInt()) == CopyMaker::Kind::Package;
    packageLabel_->setVisible(package);
    choosePackageButton_->setVisible(package);
    packageLabel_->setText(programPackage_.isEmpty()
                               ? tr("Make the copy… first asks for the program's package (.deb) to copy.")
                               : tr("The copy is made of the program's package %1.")
                                     .arg(QFileInfo(programPackage_).fileName()));
    packageLabel_->setToolTip(programPackage_);
}

bool CopyWindow::askForProgramPackage()
{
    const QString start = programPackage_.isEmpty() ? knownPackageFile() : programPackage_;
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("The program's package to copy"), start, tr("Debian packages (*.deb)"));
    if (chosen.isEmpty())
        return false;
    setProgramPackage(chosen);
    return true;
}

void CopyWindow::askWhereToMake()
{
    const auto kind = CopyMaker::Kind(kindBox_->currentData().toInt());
    QString input;
    QString suggested;
    if (kind == CopyMaker::Kind::Package) {
        if (programPackage_.isEmpty() && !askForProgramPackage())
            return;
        input = programPackage_;
        // A copy made from a copy is named as the first was, not "-copy-copy".
        QString base = QFileInfo(input).completeBaseName();
        while (base.endsWith(QLatin1String("-copy")))
            base.chop(5);
        suggested = base + QStringLiteral("-copy.deb");
    } else {
        input = QFileDialog::getOpenFileName(this, tr("The program to copy"), QStringLiteral("/usr/bin/zentravo"));
        suggested = QStringLiteral("zentravo");
    }
    if (input.isEmpty())
        return;
    const QString output =
        QFileDialog::getSaveFileName(this, tr("Where to save the copy"), QDir::home().filePath(suggested));
    if (!output.isEmpty())
        makeCopy(kind, input, output);
}

void CopyWindow::makeCopy(CopyMaker::Kind kind, const QString &input, const QString &output)
{
    if (!missingPieces().isEmpty() || maker_->isRunning())
        return;
    showCopyButton_->hide();
    if (const QFileInfo in(input), out(output); out.exists() && in.exists() &&
                                                out.canonicalFilePath() == in.canonicalFilePath()) {
        const QString message = tr("The copy cannot be saved over the program it is made from. Choose another name "
                                   "for the copy.");
        showMakeStatus(message);
        emit copyFailed(message);
        return;
    }
    // The copy is made from the kept files: one that could not be written
    // would carry last time's text.
    if (const QString error = writeTypedInputs(); !error.isEmpty()) {
        showMakeStatus(tr("The copy was not made: %1").arg(error));
        emit copyFailed(error);
        return;
    }
    CopyMaker::Request request;
    request.kind = kind;
    request.input = input;
    request.output = output;
    madeWithUpdates_.clear();
    if (kind == CopyMaker::Kind::Package && !updatesEdit_->text().trimmed().isEmpty()) {
        request.updates = madeWithUpdates_ = updatesEdit_->text().trimmed();
        request.publishFolder = kept_.path(KeptInputs::kUpdatesFolder);
    }
    if (const QString error = writeMakeInputs(request); !error.isEmpty()) {
        showMakeStatus(tr("The copy was not made: %1").arg(error));
        emit copyFailed(error);
        return;
    }
    // The tool tells no progress: the bar runs until it ends.
    makeProgress_->setRange(0, 0);
    showMakeStatus(tr("Making the copy…"));
    maker_->start(request);
    cancelButton_->setEnabled(true);
    updateMakeState();
}

QString CopyWindow::writeMakeInputs(CopyMaker::Request &request)
{
    // What the window shows now, not the kept files, which another run of
    // the window or the distributor could change while the tool reads them.
    makeInputs_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zentravo-copy-inputs-XXXXXX")));
    if (!makeInputs_->isValid())
        return tr("There is no room for the copy's pieces in the temporary folder %1 (%2); free some space and make "
                  "the copy again.")
            .arg(QDir::tempPath(), makeInputs_->errorString());
    const KeptInputs pieces(makeInputs_->path());
    const struct {
        const char *name;
        QByteArray bytes;
        QString *path;
    } files[] = {
        {KeptInputs::kPhotograph, photograph_->photograph(), &request.photo},
        {KeptInputs::kLetter, letterFile(typedLetterText()), &request.letter},
        {KeptInputs::kEmail, emailFile(emailEdit_->text()), &request.email},
        {KeptInputs::kRecording, greeting_->greeting(), &request.recording},
    };
    for (const auto &file : files) {
        if (const QString error = pieces.write(file.name, file.bytes); !error.isEmpty())
            return tr("There is no room for the copy's pieces in the temporary folder %1 (%2); free some space and "
                      "make the copy again.")
                .arg(QDir::tempPath(), error);
        *file.path = pieces.path(file.name);
    }
    return {};
}

void CopyWindow::closeEvent(QCloseEvent *event)
{
    if (!maker_->isRunning()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    if (closeWhenMade_)
        return;
    if (desktop::MessageBox::confirm(windowTitle(), tr("A copy is being made. Stop making it and close the window?")) !=
        QMessageBox::Yes)
        return;
    closeWhenMade_ = true;
    maker_->cancel();
}

void CopyWindow::makeFinished()
{
    makeInputs_.reset();
    if (closeWhenMade_)
        QTimer::singleShot(0, this, &QWidget::close);
    makeProgress_->setRange(0, 1);
    makeProgress_->setValue(0);
    cancelButton_->setEnabled(false);
    updateMakeState();
}

void CopyWindow::showMakeStatus(const QString &text) { makeStatus_->setText(text); }

} // namespace copywindow
