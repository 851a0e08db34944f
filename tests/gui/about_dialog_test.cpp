// The About dialog: the e-mail link's look and hand-offs, the transparent
// seal and the letter.
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "app/BuiltInSettings.h"
#include "widgets/JpegPicture.h"
#include "widgets/LetterView.h"
#include "widgets/MailLink.h"
#include "dialogs/AboutDialog.h"
#include "windows/MainWindow.h"
#include "dialogs/SealPicture.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kMailTo = QStringLiteral("mailto:") + QString::fromUtf8(kAuthorMailAddress);

using testsupport::part;
using dialogs::sealPicture;
using dialogs::withBottomLeftColourTransparent;

class AboutDialogTest : public ::testing::Test {
protected:
    testsupport::ProgramFixture program;
    dialogs::AboutDialog *about = program.mainWindow().aboutDialog();

    void SetUp() override { about->showOverMainWindow(); }
};

// How the label grows under the pointer: mail_link_test.cpp.
TEST_F(AboutDialogTest, TheAddressIsDrawnInBlueAtItsDesignedPlace)
{
    auto *label = part<widgets::MailLink>(about, "emailLink");
    const QRect designed = label->geometry();
    ASSERT_EQ(designed.topLeft(), QPoint(96, 192));
    ASSERT_EQ(label->font().pixelSize(), 13);
    ASSERT_EQ(label->text(), QString::fromUtf8(kAuthorMailAddress));
    // Drawn in blue (its underline at least is solid blue), on the dialog's colour.
    const QImage drawn = label->grab().toImage();
    int blue = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            blue += drawn.pixelColor(x, y) == QColor(Qt::blue);
    EXPECT_GT(blue, designed.width() / 2);
}

TEST_F(AboutDialogTest, EachClickOnTheAddressOrTheEnvelopeHandsOffOneNewMessage)
{
    QTest::mouseClick(part<widgets::MailLink>(about, "emailLink"), Qt::LeftButton);
    EXPECT_EQ(program.shellOpened, QStringList{kMailTo});
    QTest::mouseClick(part<widgets::LinkLabel>(about, "envelopeLink"), Qt::LeftButton);
    QTest::mouseClick(part<widgets::LinkLabel>(about, "envelopeLink"), Qt::LeftButton);
    EXPECT_EQ(program.shellOpened, (QStringList{kMailTo, kMailTo, kMailTo}));
    EXPECT_TRUE(about->isVisible()) << "the dialog stays open";

    // A right click is no click.
    QTest::mouseClick(part<widgets::MailLink>(about, "emailLink"), Qt::RightButton);
    QTest::mouseClick(part<widgets::LinkLabel>(about, "envelopeLink"), Qt::RightButton);
    EXPECT_EQ(program.shellOpened.size(), 3);
}

TEST_F(AboutDialogTest, ThePortraitTheSealAndTheLetterHandNothingOff)
{
    QTest::mouseClick(part<widgets::JpegPicture>(about, "portraitView"), Qt::LeftButton);
    QTest::mouseClick(part<QLabel>(about, "sealPicture"), Qt::LeftButton);
    QTest::mouseClick(part<widgets::LetterView>(about, "letterView")->viewport(), Qt::LeftButton);
    QTest::mouseDClick(part<widgets::LetterView>(about, "letterView")->viewport(), Qt::LeftButton);
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(250, 225));  // the bare dialog
    EXPECT_TRUE(program.shellOpened.isEmpty()) << program.shellOpened.join(u' ').toStdString();
}

TEST_F(AboutDialogTest, TheSealsWhiteBackgroundIsNotPainted)
{
    const QColor background(0x12, 0x34, 0x56);
    QPalette palette = about->palette();
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::Window, background);
    about->setPalette(palette);

    const QImage shot = about->grab().toImage();
    const QPoint seal = part<QLabel>(about, "sealPicture")->pos();
    ASSERT_EQ(seal, QPoint(296, 152));
    // Corners of the seal picture (white in the drawing), and beyond its 85
    // pixels inside the control's 89: the dialog shows through.
    for (const QPoint corner : {QPoint(0, 0), QPoint(84, 0), QPoint(0, 80), QPoint(84, 80), QPoint(87, 40)})
        EXPECT_EQ(shot.pixelColor(seal + corner), background) << corner.x() << "," << corner.y();
    // The rosette itself is drawn: a black ring around a gold middle.
    EXPECT_NE(shot.pixelColor(seal + QPoint(42, 40)), background);
    EXPECT_LT(qGray(shot.pixel(seal + QPoint(13, 40))), 64) << "the black ring";
}

TEST(SealPicture, OnlyPixelsOfTheBottomLeftColourBecomeTransparent)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixelColor(0, 0, QColor(255, 255, 255));
    image.setPixelColor(2, 1, QColor(254, 255, 255));  // next to it, not it
    image.setPixelColor(0, 1, QColor(255, 255, 255));  // bottom-left: the key
    const QImage keyed = withBottomLeftColourTransparent(image);
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(0, 1)), 0);
    EXPECT_EQ(keyed.pixelColor(2, 1), QColor(254, 255, 255));
    EXPECT_EQ(keyed.pixelColor(1, 0), QColor(10, 200, 30));

    const QImage seal = sealPicture().toImage();
    EXPECT_EQ(seal.size(), QSize(85, 81));
    EXPECT_TRUE(withBottomLeftColourTransparent(QImage()).isNull());
}

TEST_F(AboutDialogTest, TheLetterIsReadOnlyAndHasItsSixteenLines)
{
    auto *memo = part<widgets::LetterView>(about, "letterView");
    EXPECT_TRUE(memo->isReadOnly());
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 16);
    for (int blank : {1, 12, 14})
        EXPECT_TRUE(lines[blank].isEmpty()) << blank;
    for (int i : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15})
        EXPECT_FALSE(lines[i].trimmed().isEmpty()) << i;

    // Typing changes nothing; the letter is the control that has the focus.
    const QString before = memo->toPlainText();
    QTest::keyClicks(memo, QStringLiteral("typed"));
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(memo->toPlainText(), before);
    EXPECT_EQ(about->focusWidget(), memo);
}

} // namespace
