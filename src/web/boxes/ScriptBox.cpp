#include "ScriptBox.h"

#include "ScriptBoxText.h"
#include "desktop/MessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace web {

const QString ScriptBox::stopOfferText = QStringLiteral("Don't show more boxes from this page");

ScriptBox::ScriptBox(QWidget *view, Kind kind, const QString &message, const QString &defaultValue, bool offerStop)
    : QDialog(view->window(), Qt::Dialog), kind_(kind)
{
    setObjectName(QStringLiteral("ScriptBox"));
    setWindowTitle(QCoreApplication::applicationName());
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The text takes at most half the screen's height and three fifths of
    // its width.
    const QScreen *screen = view->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics metrics(font());
    const int maxLines = std::max(1, room.height() / 2 / std::max(1, metrics.lineSpacing()));
    const int charsPerLine = std::max(20, room.width() * 3 / 5 / std::max(1, metrics.averageCharWidth()));

    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("message"));
    // Shown as it is, never as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(cutBoxText(message, maxLines, charsPerLine));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMaximumWidth(room.width() * 3 / 5);
    label->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    if (kind == Kind::Prompt) {
        line_ = new QLineEdit(defaultValue.left(4096), this);
        line_->setAccessibleName(tr("Answer"));
        layout->addWidget(line_);
    }
    if (offerStop) {
        stop_ = new QCheckBox(stopOfferText, this);
        layout->addWidget(stop_);
    }
    auto *buttons = new QDialogButtonBox(
        kind == Kind::Alert ? QDialogButtonBox::Ok : QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Characters wider than the average wrap each cut line again: the text
    // is cut further until the whole box, buttons and frame included, fits.
    const int roomForBox = room.height() * 9 / 10;
    for (int lines = maxLines; lines > 1 && sizeHint().height() > roomForBox;) {
        lines /= 2;
        label->setText(cutBoxText(message, lines, charsPerLine));
    }
}

ScriptBox::Answer ScriptBox::ask(QWidget *view, Kind kind, const QString &message, const QString &defaultValue,
                                 bool offerStop, QPointer<ScriptBox> *shown)
{
    using desktop::MessageBox;
    const MessageBox::Kind scriptedKind = kind == Kind::Alert     ? MessageBox::Kind::Information
                                          : kind == Kind::Confirm ? MessageBox::Kind::Confirmation
                                                                  : MessageBox::Kind::Prompt;
    const QMessageBox::StandardButton escape = kind == Kind::Alert ? QMessageBox::Ok : QMessageBox::Cancel;
    if (const auto scripted = MessageBox::scriptedAnswer(scriptedKind, QCoreApplication::applicationName(), message, escape)) {
        const bool accepted = *scripted == QMessageBox::Ok || *scripted == QMessageBox::Yes;
        return {accepted, accepted ? defaultValue : QString(), false};
    }
    // A child of the window: it goes with it, even while it waits.
    QPointer<ScriptBox> box = new ScriptBox(view, kind, message, defaultValue, offerStop);
    *shown = box;
    const Answer answer = box->run();
    delete box.data();
    return answer;
}

ScriptBox::Answer ScriptBox::run()
{
    QPointer<ScriptBox> self(this);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    // Ends with the box's answer, or when the program is ending.
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return {};
    hide();
    const bool accepted = result() == QDialog::Accepted;
    return {accepted, accepted && line_ ? line_->text() : QString(), stop_ && stop_->isChecked()};
}

} // namespace web
