#pragma once

#include "KeptInputs.h"

#include <QByteArray>
#include <QGroupBox>

class QLabel;
class QPushButton;
class QTimer;

namespace copywindow {

class PhotographFrameView;

// The photograph's part of the copy window: a JPEG or PNG photograph
// chosen, turned upright and framed as the distributor dialog shows it, and
// prepared at twice the dialog's picture for the copy. The photograph is
// kept as it was chosen with the frame's place, and comes back framed as it
// was left; the prepared picture is kept as the kept inputs' photograph.
// Its parts carry object names: "choosePhotographButton", "frameView",
// "photographStatus", "photographTimer".
class PhotographSection : public QGroupBox {
    Q_OBJECT
public:
    PhotographSection(const KeptInputs &kept, QWidget *parent);
    // A frame moved just before the window closes is kept as it was left.
    ~PhotographSection() override;

    // The photograph as a copy made now carries it: the prepared JPEG, or
    // nothing.
    QByteArray photograph() const { return photograph_; }

public slots:
    // Takes the photograph at `path`; a refusal is shown and what was
    // there stays.
    void choosePhotograph(const QString &path);

signals:
    // The prepared photograph changed, or went.
    void photographChanged();

private slots:
    void askForPhotograph();
    void frameChanged();

private:
    // Prepares and keeps the part of the photograph the frame shows; false
    // when there is no photograph to frame.
    bool prepareFramed();
    void loadKept();
    // Shows the kept original photograph, framed where it was; false when
    // there is none that decodes.
    bool loadKeptOriginal();
    // Keeps the chosen photograph's file as it is; what went wrong, or
    // nothing.
    QString keepOriginal(const QByteArray &bytes);

    KeptInputs kept_;
    QByteArray photograph_;  // the prepared JPEG, or nothing
    QPushButton *choosePhotographButton_;
    PhotographFrameView *frameView_;
    QLabel *photographStatus_;
    // Runs while the frame moves: the photograph is prepared once it rests.
    QTimer *frameTimer_;
};

} // namespace copywindow
