#pragma once

#include "platform/Form.h"
#include "core/ReplacedFile.h"

#include <QFrame>
#include <optional>

namespace platform {
class Memo;
class Picture;
class SpeedButton;
class TabbedNotebook;
} // namespace platform
namespace web {
class SiteView;
}

// The main window: a toolbar of five commands over a notebook of four site
// pages, and the hidden content holder with the distributor's photograph,
// letter and e-mail text.
class TForm1 : public platform::Form {
    Q_OBJECT
public:
    TForm1();

    QFrame *ToolBar1;
    platform::SpeedButton *SpeedButton4;
    platform::SpeedButton *SpeedButton3;
    platform::SpeedButton *SpeedButton2;
    platform::SpeedButton *SpeedButton5;
    platform::SpeedButton *SpeedButton1;
    platform::TabbedNotebook *TabbedNotebook1;
    web::SiteView *WebBrowser1;
    web::SiteView *WebBrowser2;
    web::SiteView *WebBrowser3;
    web::SiteView *WebBrowser4;
    QFrame *Panel1;
    platform::Picture *Image1;
    platform::Memo *Memo1;
    platform::Memo *Memo2;

    void FormCreate(QObject *Sender) override;
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void TabbedNotebook1Click(QObject *Sender);
    void FormClose(QObject *Sender) override;

    // The sound file this run wrote at its creation, held open until the
    // window goes; null when it could not be written.
    const core::ReplacedFile *writtenSoundFile() const { return soundFile_ ? &*soundFile_ : nullptr; }

private:
    void buildToolBar();
    void buildNotebook();
    void buildContentHolder();

    std::optional<core::ReplacedFile> soundFile_;
};

// The main window, by its program-wide name.
inline TForm1 *Form1 = nullptr;
