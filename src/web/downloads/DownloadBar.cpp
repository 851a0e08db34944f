#include "DownloadBar.h"

#include "SavedDownload.h"
#include "core/Files.h"
#include "desktop/DesktopHandOff.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

namespace web {
namespace {

constexpr int mostItemsShown = 4;
// The widest a refusal's text is drawn, in pixels.
constexpr int refusalWidth = 280;
// The widest a failed download's text is drawn, in pixels.
constexpr int failureWidth = 480;

// One download in the bar.
class DownloadItem : public QWidget {
public:
    DownloadItem(SavedDownload *download, desktop::DesktopHandOff &handOff, QWidget *parent)
        : QWidget(parent), download_(download), handOff_(handOff)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 12, 0);
        // The name is the server's: shown as it is, never as markup.
        name_ = new QLabel(this);
        name_->setTextFormat(Qt::PlainText);
        name_->setText(download->fileName());
        progress_ = new QProgressBar(this);
        progress_->setMaximumWidth(160);
        progress_->setAccessibleName(tr("Progress of %1").arg(download->fileName()));
        cancel_ = new QToolButton(this);
        cancel_->setText(QStringLiteral("\u00d7"));
        cancel_->setToolTip(tr("Cancel"));
        cancel_->setAccessibleName(tr("Cancel the download of %1").arg(download->fileName()));
        layout->addWidget(name_);
        layout->addWidget(progress_);
        layout->addWidget(cancel_);
        connect(cancel_, &QToolButton::clicked, download, &SavedDownload::cancel);
        connect(download, &SavedDownload::progressed, this, [this] { showProgress(); });
        connect(download, &SavedDownload::finished, this, [this] { showEnd(); });
        showProgress();
        if (download->state() != SavedDownload::State::InProgress)
            showEnd();
    }

    bool hasEnded() const { return ended_; }

private:
    void showProgress()
    {
        const qint64 total = download_->totalBytes();
        if (total > 0) {
            progress_->setRange(0, 1000);
            progress_->setValue(int(download_->receivedBytes() * 1000 / total));
        } else {
            progress_->setRange(0, 0);
        }
    }

    void showEnd()
    {
        ended_ = true;
        progress_->hide();
        cancel_->hide();
        if (download_->state() == SavedDownload::State::Failed) {
            const QString text = failureText();
            name_->setText(text);
            if (download_->failure() == SavedDownload::Failure::FolderUnusable) {
                // The folder's name may be of any length: the bar keeps to
                // the window, and the whole text is the item's tip.
                name_->setText(name_->fontMetrics().elidedText(text, Qt::ElideMiddle, failureWidth));
                name_->setToolTip(text);
                name_->setAccessibleName(text);
            }
            return;
        }
        const QString path = download_->savedPath();
        name_->setText(QFileInfo(path).fileName());
        // A program, library, script or desktop entry is never handed to
        // the desktop to open: it would run. Its folder is shown instead.
        if (download_->mayOpen()) {
            auto *open = new QPushButton(tr("Open"), this);
            open->setAccessibleName(tr("Open %1").arg(QFileInfo(path).fileName()));
            layout()->addWidget(open);
            connect(open, &QPushButton::clicked, this,
                    [this, path] { handOff_.handOff(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)); });
        }
        auto *showInFolder = new QPushButton(tr("Show in folder"), this);
        layout()->addWidget(showInFolder);
        connect(showInFolder, &QPushButton::clicked, this, [this, path] {
            handOff_.handOff(QUrl::fromLocalFile(QFileInfo(path).absolutePath()).toString(QUrl::FullyEncoded));
        });
    }

    QString failureText() const
    {
        const QString name = download_->fileName();
        switch (download_->failure()) {
        case SavedDownload::Failure::DoesNotFit:
            return tr("%1: not saved, it does not fit in the download folder").arg(name);
        case SavedDownload::Failure::FolderFull:
            return tr("%1: stopped, the download folder is almost full; nothing was kept").arg(name);
        case SavedDownload::Failure::FolderUnusable:
            return tr("%1: not saved, the download folder %2 cannot take it (%3)")
                .arg(name, download_->folder(), core::systemErrorText(download_->folderError()));
        default:
            return tr("%1: download failed").arg(name);
        }
    }

    SavedDownload *download_;
    desktop::DesktopHandOff &handOff_;
    bool ended_ = false;
    QLabel *name_;
    QProgressBar *progress_;
    QToolButton *cancel_;
};

} // namespace

DownloadBar::DownloadBar(QWidget *parent, desktop::DesktopHandOff &handOff) : QWidget(parent), handOff_(handOff)
{
    setAccessibleName(tr("Downloads"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    items_ = new QHBoxLayout;
    layout->addLayout(items_);
    layout->addStretch(1);
    auto *closeButton = new QToolButton(this);
    closeButton->setText(QStringLiteral("\u00d7"));
    closeButton->setToolTip(tr("Close"));
    closeButton->setAccessibleName(tr("Close the download bar"));
    layout->addWidget(closeButton);
    connect(closeButton, &QToolButton::clicked, this, &QWidget::hide);
    hide();
}

void DownloadBar::addItem(QWidget *item)
{
    // The newest first; the oldest go when the bar is full.
    while (items_->count() >= mostItemsShown) {
        QLayoutItem *oldest = items_->takeAt(items_->count() - 1);
        delete oldest->widget();
        delete oldest;
    }
    items_->insertWidget(0, item);
    show();
}

void DownloadBar::addRefusal(const QString &text)
{
    // A page that asks again and again says it once.
    if (QLayoutItem *newest = items_->itemAt(0))
        if (auto *label = qobject_cast<QLabel *>(newest->widget()); label && label->toolTip() == text)
            return;
    auto *item = new QLabel(this);
    item->setTextFormat(Qt::PlainText);
    item->setContentsMargins(0, 0, 12, 0);
    // The name is the server's: however long, the bar keeps to the window.
    item->setText(item->fontMetrics().elidedText(text, Qt::ElideMiddle, refusalWidth));
    item->setToolTip(text);
    item->setAccessibleName(text);
    addItem(item);
}

void DownloadBar::add(SavedDownload *download)
{
    auto *item = new DownloadItem(download, handOff_, this);
    addItem(item);
    // An item in progress goes with its download (the profile drops it when
    // the page goes); one that ended stays, saying how.
    connect(download, &QObject::destroyed, item, [item] {
        if (!item->hasEnded())
            item->deleteLater();
    });
}

} // namespace web
