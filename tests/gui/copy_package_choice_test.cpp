// Which package the copy window copies: the program's package it was given
// (the one the tool's package carries) without asking for a file, another
// one the distributor chooses, or, with none, the one it asks for first.
#include "CopyWindow.h"

#include "MinimalElf.h"
#include "ProgramFixture.h"
#include "RecordedHandOff.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using copywindow::CopyWindow;
using testsupport::part;
using testsupport::readFile;
using testsupport::testData;
using testsupport::writeFile;

namespace {

const QString kTool = QStringLiteral(ZENTRAVO_BINARY_DIR "/zentravo-brand");
const QString kSite = QStringLiteral("https://members.test.example");

// Answers the file dialogs the window opens, in turn, with the given paths
// (cancels when there are no more), and notes each dialog's title.
class FileDialogAnswers : public QObject {
public:
    explicit FileDialogAnswers(QStringList answers) : answers_(std::move(answers))
    {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == answered_)
                return;
            answered_ = dialog;
            titles << dialog->windowTitle();
            if (answers_.isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed into its file name field, and accepted as its Open or
            // Save button does.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(answers_.takeFirst());
            static_cast<QDialog *>(dialog)->accept();
        });
        poll_.start(20);
    }

    QStringList titles;

private:
    QStringList answers_;
    QTimer poll_;
    QFileDialog *answered_ = nullptr;
};

class CopyPackageChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path(const QString &name) const { return folder.filePath(name); }

    // A zentravo package of this version, built by dpkg-deb, whose
    // executable carries the sample content.
    QString programPackage(const QString &version)
    {
        const QString root = path("root-" + version);
        QDir().mkpath(root + "/DEBIAN");
        QDir().mkpath(root + "/usr/bin");
        writeFile(root + "/DEBIAN/control", "Package: zentravo\nVersion: " + version.toUtf8() +
                                                "\nArchitecture: all\nMaintainer: Test <t@branded.test>\n"
                                                "Description: stand-in\n a package for the test\n");
        writeFile(root + "/usr/bin/zentravo",
                  testsupport::minimalElf(QByteArray("\x7f" "ELF stand-in\n"),
                                          testsupport::contentBundle(testsupport::Content::sample())));
        QFile::setPermissions(root + "/usr/bin/zentravo", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                              QFile::ReadOther | QFile::ExeOther);
        const QString deb = path("zentravo_" + version + "_all.deb");
        QProcess build;
        build.start(QStringLiteral("dpkg-deb"), {"--root-owner-group", "-Zgzip", "-b", root, deb});
        EXPECT_TRUE(build.waitForFinished(30000));
        EXPECT_EQ(build.exitCode(), 0) << build.readAllStandardError().constData();
        return deb;
    }

    QString version(const QString &deb)
    {
        QProcess field;
        field.start(QStringLiteral("dpkg-deb"), {"-f", deb, "Version"});
        EXPECT_TRUE(field.waitForFinished(30000));
        return QString::fromUtf8(field.readAllStandardOutput()).trimmed();
    }

    std::unique_ptr<CopyWindow> filledInWindow()
    {
        auto window = std::make_unique<CopyWindow>(handOff, kSite, kTool, path("kept"));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(40, 160, 40));
        EXPECT_TRUE(image.save(path("me.png"), "PNG"));
        window->choosePhotograph(path("me.png"));
        part<QPlainTextEdit>(window.get(), "letterEdit")->setPlainText(QStringLiteral("This month's letter.\n"));
        part<QLineEdit>(window.get(), "emailEdit")->setText(QStringLiteral("zed@example.com"));
        window->chooseRecording(testData(QStringLiteral("audio/short.mp3")));
        EXPECT_TRUE(window->missingPieces().isEmpty()) << qPrintable(window->missingPieces().join("; "));
        return window;
    }

    QString text(const CopyWindow &window, const char *label) const { return part<QLabel>(&window, label)->text(); }

    QTemporaryDir folder;
    testsupport::RecordedHandOff handOff;  // the desktop the window hands to
};

} // namespace

TEST_F(CopyPackageChoiceTest, TheGivenPackageIsCopiedAskingOnlyWhereToSaveAndAnotherCanBeChosen)
{
    const auto window = filledInWindow();
    window->setProgramPackage(programPackage("1.0.0"));
    EXPECT_TRUE(text(*window, "packageLabel").contains("zentravo_1.0.0_all.deb")) << qPrintable(text(*window, "packageLabel"));
    QSignalSpy made(window.get(), &CopyWindow::copyMade), failed(window.get(), &CopyWindow::copyFailed);
    {
        FileDialogAnswers answers({path("zed.deb")});
        part<QPushButton>(window.get(), "makeButton")->click();
        EXPECT_EQ(answers.titles, QStringList{"Where to save the copy"});
    }
    ASSERT_TRUE(made.wait(30000)) << qPrintable(failed.isEmpty() ? QString() : failed.front().front().toString());
    EXPECT_EQ(made.front().front().toString().toStdString(), path("zed.deb").toStdString());
    EXPECT_TRUE(version(path("zed.deb")).startsWith("1.0.0+zed.")) << qPrintable(version(path("zed.deb")));

    // Another package, chosen once, is the one copied from then on.
    const QString other = programPackage("1.0.1");
    {
        FileDialogAnswers answers({other});
        part<QPushButton>(window.get(), "choosePackageButton")->click();
        EXPECT_EQ(answers.titles, QStringList{"The program's package to copy"});
    }
    EXPECT_EQ(window->programPackage().toStdString(), other.toStdString());
    EXPECT_TRUE(text(*window, "packageLabel").contains("zentravo_1.0.1_all.deb"));
    {
        FileDialogAnswers answers({path("zed-1.0.1.deb")});
        part<QPushButton>(window.get(), "makeButton")->click();
        EXPECT_EQ(answers.titles, QStringList{"Where to save the copy"});
    }
    ASSERT_TRUE(made.wait(30000)) << qPrintable(failed.isEmpty() ? QString() : failed.back().front().toString());
    EXPECT_TRUE(version(path("zed-1.0.1.deb")).startsWith("1.0.1+zed.")) << qPrintable(version(path("zed-1.0.1.deb")));

    // The program file alone has no package to choose.
    part<QComboBox>(window.get(), "kindBox")->setCurrentIndex(1);
    EXPECT_TRUE(part<QPushButton>(window.get(), "choosePackageButton")->isHidden());
}

TEST_F(CopyPackageChoiceTest, WithoutAPackageTheWindowAsksForOneFirstAndNothingWhenCancelled)
{
    const auto window = filledInWindow();
    EXPECT_TRUE(window->programPackage().isEmpty());
    QSignalSpy made(window.get(), &CopyWindow::copyMade);
    {
        // Cancelled at the first question: nothing more is asked.
        FileDialogAnswers answers({});
        part<QPushButton>(window.get(), "makeButton")->click();
        EXPECT_EQ(answers.titles, QStringList{"The program's package to copy"});
    }
    const QString deb = programPackage("1.0.0");
    {
        FileDialogAnswers answers({deb, path("zed.deb")});
        part<QPushButton>(window.get(), "makeButton")->click();
        EXPECT_EQ(answers.titles, (QStringList{"The program's package to copy", "Where to save the copy"}));
    }
    ASSERT_TRUE(made.wait(30000));
    EXPECT_TRUE(version(path("zed.deb")).startsWith("1.0.0+zed."));
    EXPECT_EQ(window->programPackage().toStdString(), deb.toStdString());
}
