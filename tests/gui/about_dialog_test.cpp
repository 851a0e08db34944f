// The About dialog: the e-mail link's hand-offs, the label's two text sizes,
// the transparent seal and the letter.
#include "ProgramFixture.h"
#include "app/BuiltInSettings.h"
#include "dialogs/about/AboutLetter.h"
#include "dialogs/about/SealPicture.h"
#include "dialogs/about/Tabout_form.h"
#include "main_window/TForm1.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/Memo.h"
#include "platform/Picture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kMailTo = QStringLiteral("mailto:") + QString::fromUtf8(kAuthorMailAddress);

class AboutDialog : public ::testing::Test {
protected:
    testsupport::ProgramFixture program;

    void SetUp() override { about_form->showModeless(); }

    static void movePointerOverLabel()
    {
        auto *label = about_form->Label1;
        const QPointF at(label->width() / 2.0, label->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, at, label->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
    }

    static void movePointerOffLabel()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(about_form->Label1, &leave);
    }
};

TEST_F(AboutDialog, LabelTextIsTwelvePointsUnderThePointerAndTenAfterItLeaves)
{
    auto *label = about_form->Label1;
    const int dpi = about_form->logicalDpiY();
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

    movePointerOverLabel();
    EXPECT_EQ(label->font().pixelSize(), platform::pointsToPixels(12, dpi));
    EXPECT_EQ(label->pos(), designed.topLeft()) << "grows right and down only";
    EXPECT_GT(label->width(), designed.width());
    EXPECT_GT(label->height(), designed.height());
    EXPECT_TRUE(label->font().bold() && label->font().underline());

    const QSize enlarged = label->size();
    movePointerOverLabel();  // every movement sets the same size
    EXPECT_EQ(label->size(), enlarged);

    movePointerOffLabel();
    EXPECT_EQ(label->font().pixelSize(), platform::pointsToPixels(10, dpi));
    EXPECT_EQ(label->geometry(), designed);
}

TEST_F(AboutDialog, EachClickOnTheAddressOrTheEnvelopeHandsOffOneNewMessage)
{
    QTest::mouseClick(about_form->Label1, Qt::LeftButton);
    EXPECT_EQ(program.shellOpened, QStringList{kMailTo});
    QTest::mouseClick(about_form->Image1, Qt::LeftButton);
    QTest::mouseClick(about_form->Image1, Qt::LeftButton);
    EXPECT_EQ(program.shellOpened, (QStringList{kMailTo, kMailTo, kMailTo}));
    EXPECT_TRUE(about_form->isVisible()) << "the dialog stays open";

    // A right click is no click.
    QTest::mouseClick(about_form->Label1, Qt::RightButton);
    QTest::mouseClick(about_form->Image1, Qt::RightButton);
    EXPECT_EQ(program.shellOpened.size(), 3);
}

TEST_F(AboutDialog, ThePortraitTheSealAndTheLetterHandNothingOff)
{
    QTest::mouseClick(about_form->Image2, Qt::LeftButton);
    QTest::mouseClick(about_form->Image3, Qt::LeftButton);
    QTest::mouseClick(about_form->Memo1->viewport(), Qt::LeftButton);
    QTest::mouseDClick(about_form->Memo1->viewport(), Qt::LeftButton);
    QTest::mouseClick(about_form, Qt::LeftButton, {}, QPoint(250, 225));  // the bare dialog
    EXPECT_TRUE(program.shellOpened.isEmpty()) << program.shellOpened.join(u' ').toStdString();
}

TEST_F(AboutDialog, HandlersDoNothingForASenderOfTheWrongClass)
{
    about_form->Label1Click(about_form->Image1);
    about_form->Label1Click(about_form->Memo1);
    about_form->Label1Click(nullptr);
    about_form->Image1Click(about_form->Label1);
    about_form->Image1Click(about_form);
    about_form->Image1Click(nullptr);
    EXPECT_TRUE(program.shellOpened.isEmpty()) << program.shellOpened.join(u' ').toStdString();

    // Any label or picture will do as the sender.
    about_form->Label1Click(about_form->Label1);
    about_form->Image1Click(about_form->Image2);
    EXPECT_EQ(program.shellOpened, (QStringList{kMailTo, kMailTo}));
}

TEST_F(AboutDialog, TheSealsWhiteBackgroundIsNotPainted)
{
    const QColor background(0x12, 0x34, 0x56);
    QPalette palette = about_form->palette();
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::Window, background);
    about_form->setPalette(palette);

    const QImage shot = about_form->grab().toImage();
    const QPoint seal = about_form->Image3->pos();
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

TEST_F(AboutDialog, TheLetterIsReadOnlyAndHasItsSixteenLines)
{
    auto *memo = about_form->Memo1;
    EXPECT_TRUE(memo->isReadOnly());
    const QStringList lines = memo->text().split(QStringLiteral("\r\n"));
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
    EXPECT_EQ(about_form->focusWidget(), memo);
}

} // namespace
