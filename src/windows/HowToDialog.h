#pragma once

#include "Dialog.h"

class QFrame;
class QPushButton;

namespace web {
class BrowsingControls;
class SiteView;
}

namespace windows {

struct ProgramSettings;

// The how-to dialog: the member site's how-to page in a web view, with a
// Close button beneath it. The page is requested once, when the dialog is
// created at start; showing the dialog never requests it again.
class HowToDialog : public Dialog {
    Q_OBJECT
public:
    HowToDialog(QWidget *mainWindow, const ProgramSettings &settings);

    QFrame *buttonPanel;
    web::SiteView *howToView;
    // Reload, history, zoom, find, print and downloads for the page.
    web::BrowsingControls *browsing;
    QPushButton *closeButton;
};

} // namespace windows
