#include "FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEngineView>

namespace web {

FindBar::FindBar(QWidget *parent) : QWidget(parent), text_(new QLineEdit(this)), count_(new QLabel(this))
{
    setAccessibleName(tr("Find in page"));
    // A bar: as high as its line, however much room the page around it has.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    text_->setAccessibleName(tr("Text to find"));
    text_->setPlaceholderText(tr("Find in page"));
    text_->setClearButtonEnabled(true);
    // The clear button is a tool button the line edit makes for its clear
    // action, with an icon and no text: screen readers need its name.
    for (auto *clearButton : text_->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        clearButton->setAccessibleName(tr("Clear the text to find"));
    text_->installEventFilter(this);
    count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance(QStringLiteral("000 of 000")));

    auto *previous = new QToolButton(this);
    previous->setArrowType(Qt::UpArrow);
    previous->setToolTip(tr("Previous match (Shift+Enter)"));
    previous->setAccessibleName(tr("Previous match"));
    auto *next = new QToolButton(this);
    next->setArrowType(Qt::DownArrow);
    next->setToolTip(tr("Next match (Enter)"));
    next->setAccessibleName(tr("Next match"));
    auto *closeButton = new QToolButton(this);
    closeButton->setText(QStringLiteral("\u00d7"));
    closeButton->setToolTip(tr("Close (Esc)"));
    closeButton->setAccessibleName(tr("Close the find bar"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(text_, 1);
    layout->addWidget(count_);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(closeButton);

    connect(text_, &QLineEdit::textChanged, this, [this] { search(false); });
    connect(previous, &QToolButton::clicked, this, [this] { search(true); });
    connect(next, &QToolButton::clicked, this, [this] { search(false); });
    connect(closeButton, &QToolButton::clicked, this, &FindBar::dismiss);
    hide();
}

void FindBar::openFor(QWebEngineView *view)
{
    if (view_ && view_ != view)
        view_->findText(QString());
    view_ = view;
    show();
    text_->setFocus(Qt::ShortcutFocusReason);
    text_->selectAll();
    if (!text_->text().isEmpty())
        search(false);
}

void FindBar::dismiss()
{
    // An empty search clears the highlight.
    if (view_)
        view_->findText(QString());
    count_->clear();
    hide();
    if (view_)
        view_->setFocus();
}

QString FindBar::countText() const { return count_->text(); }

void FindBar::search(bool backward)
{
    if (!view_)
        return;
    const QString text = text_->text();
    if (text.isEmpty()) {
        view_->findText(QString());
        count_->clear();
        return;
    }
    QPointer<FindBar> self(this);
    view_->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                    [self](const QWebEngineFindTextResult &result) {
                        if (self)
                            self->showResult(result);
                    });
}

void FindBar::showResult(const QWebEngineFindTextResult &result)
{
    if (text_->text().isEmpty())
        return;
    const QString text = result.numberOfMatches() == 0
                             ? tr("No matches")
                             : tr("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches());
    count_->setText(text);
    emit countShown(text);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            search(key->modifiers() & Qt::ShiftModifier);
            return true;
        case Qt::Key_Escape:
            dismiss();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace web
