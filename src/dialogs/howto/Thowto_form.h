#pragma once

#include "platform/Form.h"

#include <QFrame>
#include <QPushButton>

namespace web {
class SiteView;
}

// The how-to dialog: the member site's how-to page in a web view, with a
// Close button beneath it. The page is requested once, when the dialog is
// created at start-up; showing the dialog never requests it again.
class Thowto_form : public platform::Form {
    Q_OBJECT
public:
    Thowto_form();

    QFrame *Panel1;
    web::SiteView *WebBrowser1;
    QPushButton *Button1;

    void Button1Click(QObject *Sender);
    void FormCreate(QObject *Sender) override;
};

// The how-to dialog, by its program-wide name.
inline Thowto_form *howto_form = nullptr;
