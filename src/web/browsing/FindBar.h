#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QWebEngineFindTextResult;
class QWebEngineView;

namespace web {

// The bar that finds text in a view's page: the text is searched as it is
// typed, Enter and Shift+Enter go to the next and the previous match, the
// count shows "n of m", and Esc (or the close button) hides the bar and
// clears the highlight.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget *parent);

    // Shows the bar for VIEW's page with the focus in its text box.
    void openFor(QWebEngineView *view);
    void dismiss();

    QLineEdit *textBox() const { return text_; }
    QString countText() const;

signals:
    // The engine answered a search (tests and the screen reader's label).
    void countShown(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search(bool backward);
    void showResult(const QWebEngineFindTextResult &result);

    QPointer<QWebEngineView> view_;
    QLineEdit *text_;
    QLabel *count_;
};

} // namespace web
