#include "Tdistributor_form.h"

#include "app/SharedTexts.h"
#include "core/SoundFile.h"
#include "main_window/TForm1.h"
#include "platform/Application.h"
#include "platform/Artwork.h"
#include "platform/EventHandler.h"
#include "platform/Fonts.h"
#include "platform/Hint.h"
#include "core/JpegImage.h"
#include "platform/Label.h"
#include "platform/Memo.h"
#include "platform/Picture.h"
#include "desktop/DesktopHandOff.h"
#include "platform/SpeedButton.h"
#include "desktop/MailtoAddress.h"
#include "sound/RecordingPlayer.h"

#include <QFile>
#include <QFrame>
#include <QPushButton>

using namespace platform;
using namespace core;
using namespace desktop;

namespace {

const QColor teal(0, 128, 128);
const QColor blue(0, 0, 255);
// The classic desktop colour behind the letter, with white text on it.
const QColor desktopColour(0, 128, 128);

// A label's text colour. Its text role is fixed: on the button-face
// background of the window it would otherwise be drawn in the button-text
// colour.
void setTextColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
    control->setForegroundRole(QPalette::WindowText);
}

// A panel with a lowered outer bevel.
QFrame *loweredPanel(QWidget *parent, const QRect &bounds)
{
    auto *panel = new QFrame(parent);
    panel->setGeometry(bounds);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    return panel;
}

} // namespace

Tdistributor_form::Tdistributor_form()
{
    setWindowTitle(QStringLiteral("About Distributor/Upline"));
    setDialogFrame({405, 247});
    setFont(designFont(11));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    // Each label is sized anew to its caption once it has its font.
    Label1 = new Label(this, {8, 8, 132, 16}, QStringLiteral("Distributor/Upline :"));
    Label1->setFont(designFont(13, true));
    Label1->setCaption(Label1->text());
    setTextColour(Label1, teal);

    Label2 = new Label(this, {144, 8, 48, 16}, QStringLiteral("Label2"));
    Label2->setFont(designFont(13, true));
    Label2->setCaption(Label2->text());
    setTextColour(Label2, blue);
    Label2->setCursor(Qt::PointingHandCursor);
    setHint(Label2, QStringLiteral("Email To Upline"));

    // Drawn first, so that the Play button's left edge lies above the
    // speaker's right edge.
    Image2 = new Picture(this, {7, 182, 41, 33}, Picture::Fit::TopLeft);
    Image2->setPixmap(renderArtwork(QStringLiteral("speaker.svg"), {41, 29}, devicePixelRatioF()));
    setHint(Image2, QStringLiteral("Listen Sound From Upline"));

    SpeedButton1 = new SpeedButton(this, {43, 184, 25, 33}, {}, QStringLiteral("play.svg"), {17, 23});
    setHint(SpeedButton1, QStringLiteral("Play Sound From Upline"));
    SpeedButton2 = new SpeedButton(this, {69, 184, 25, 33}, {}, QStringLiteral("pause.svg"), {13, 18});
    setHint(SpeedButton2, QStringLiteral("Pause"));
    SpeedButton3 = new SpeedButton(this, {94, 184, 25, 33}, {}, QStringLiteral("stop.svg"), {18, 20});
    setHint(SpeedButton3, QStringLiteral("Stop"));

    Panel1 = loweredPanel(this, {8, 40, 113, 129});
    Image1 = new Picture(Panel1, {0, 0, 113, 129}, Picture::Fit::Stretch);
    Image1->setJpeg(artworkJpeg(QStringLiteral("nophoto.jpg")));

    Panel2 = loweredPanel(this, {128, 40, 273, 129});
    Memo1 = new Memo(Panel2, {0, 0, 273, 129}, QStringLiteral("Hi Friend(s)"));
    Memo1->setFont(designFont(11));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    {
        QPalette palette = Memo1->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, desktopColour);
            palette.setColor(group, QPalette::Text, Qt::white);
        }
        Memo1->setPalette(palette);
    }
    Memo1->setFocusPolicy(Qt::StrongFocus);

    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setGeometry(200, 192, 73, 33);
    Button1->setCursor(Qt::PointingHandCursor);
    setHint(Button1, QStringLiteral("Close"));

    // A recording that GStreamer cannot open after Play has returned is
    // reported as a failed open at Play is, in the error box.
    recordingPlayer = new sound::RecordingPlayer(this);
    connect(recordingPlayer, &sound::RecordingPlayer::openFailed, this, &Application::handleException,
            Qt::QueuedConnection);

    setTabOrder(Memo1, Button1);

    onEvent(Label2, &Label::clicked, this, &Tdistributor_form::Label2Click);
    onEvent(Label2, &Label::mouseMoved, this, &Tdistributor_form::Label2MouseMove);
    onEvent(Label2, &Label::mouseLeft, this, &Tdistributor_form::Label2MouseLeave);
    onEvent(SpeedButton1, &SpeedButton::clicked, this, &Tdistributor_form::SpeedButton1Click);
    onEvent(SpeedButton2, &SpeedButton::clicked, this, &Tdistributor_form::SpeedButton2Click);
    onEvent(SpeedButton3, &SpeedButton::clicked, this, &Tdistributor_form::SpeedButton3Click);
    onEvent(Button1, &QPushButton::clicked, this, &Tdistributor_form::Button1Click);
}

void Tdistributor_form::FormCreate(QObject *)
{
    // Copied once: later changes in the content holder do not reach the dialog.
    Memo1->setText(Form1->Memo1->text());
    // The same compressed bytes; the picture decodes when first drawn, and
    // an empty one reports its error then.
    Image1->setJpeg(Form1->Image1->jpeg());
    // Unchanged, a final line break included.
    Label2->setCaption(Form1->Memo2->text());
}

void Tdistributor_form::setLabel2Points(int points)
{
    Label2->setFontPixelSize(pointsToPixels(points, Label2->logicalDpiY()));
}

void Tdistributor_form::Label2MouseMove(QObject *) { setLabel2Points(12); }

void Tdistributor_form::Label2MouseLeave(QObject *) { setLabel2Points(10); }

void Tdistributor_form::Label2Click(QObject *Sender)
{
    // The address as it is stored now, not the caption copied at creation.
    const QString address = desktop::mailtoAddress(Form1->Memo2->text());
    if (qobject_cast<Label *>(Sender))
        desktop::handOff(address);
}

void Tdistributor_form::SpeedButton1Click(QObject *)
{
    // Opened anew at every press: playback starts from the beginning. The
    // recording is the one this run wrote, whatever another copy of the
    // program started in the same folder has done to the name since.
    recordingPlayer->open(core::soundFileToPlay(Form1->writtenSoundFile(), StartDirectory));
    recordingPlayer->play();
}

// Pause toggles: it pauses while playing and goes on while paused.
void Tdistributor_form::SpeedButton2Click(QObject *)
{
    if (recordingPlayer->state() == sound::RecordingPlayer::State::Paused)
        recordingPlayer->resume();
    else
        recordingPlayer->pause();
}

void Tdistributor_form::SpeedButton3Click(QObject *) { recordingPlayer->stop(); }

void Tdistributor_form::Button1Click(QObject *) { close(); }

void Tdistributor_form::FormClose(QObject *)
{
    if (recordingPlayer->isOpen())
        recordingPlayer->stop();
}
