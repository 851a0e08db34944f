#pragma once

#include "dialogs/Dialog.h"

namespace web {
class SiteProfile;
class SiteView;
}

namespace windows {

// The how-to dialog: the member site's how-to page in a web view
// ("howToView"), with a Close button ("closeButton") beneath it. The page is
// requested once, when the dialog is created at start; showing the dialog
// never requests it again.
class HowToDialog : public dialogs::Dialog {
    Q_OBJECT
public:
    HowToDialog(QWidget *mainWindow, const QString &siteBaseAddress, web::SiteProfile &siteProfile);

    // The page's view: the main window waits for its first load at start,
    // and Exit answers its script's box.
    web::SiteView *howToView() const { return howToView_; }

private:
    web::SiteView *howToView_;
};

} // namespace windows
