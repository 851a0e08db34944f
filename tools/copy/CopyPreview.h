#pragma once

#include "core/DistributorContent.h"

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>

namespace desktop {
class DesktopHandOff;
}
namespace dialogs {
class DistributorDialog;
}

namespace copywindow {

// The program's own distributor dialog showing the copy's content as
// members will see and hear it. The content lives as long as the dialog:
// the recording is played from a folder of the preview's own, under the
// name the program gives it.
class CopyPreview : public QObject {
    Q_OBJECT
public:
    // Throws Refusal when the photograph does not load. The dialog's mail
    // link hands its address to the desktop through HAND_OFF.
    CopyPreview(QWidget *window, desktop::DesktopHandOff &handOff, const QByteArray &photo,
                const QByteArray &letterFile, const QByteArray &emailFile, const QByteArray &recording);
    ~CopyPreview() override;

    dialogs::DistributorDialog *dialog() const;
    void show();

private:
    QTemporaryDir folder_;
    core::DistributorContent content_;
    QPointer<dialogs::DistributorDialog> dialog_;
};

} // namespace copywindow
