#pragma once

#include <QObject>
#include <memory>

class QPrinter;
class QWebEngineView;
class QWidget;

namespace web {

// Prints a view's page through Qt's print dialog ("Print to PDF" included),
// one print at a time: the engine prints in the background and needs the
// printer until it says it is done.
class PagePrinter : public QObject {
    Q_OBJECT
public:
    explicit PagePrinter(QWidget *window);
    ~PagePrinter() override;

    // Asks for a printer over the window, then prints VIEW's page; nothing
    // while a print runs.
    void print(QWebEngineView *view);

private:
    QWidget *window_;
    std::unique_ptr<QPrinter> printer_;  // while a print runs
};

} // namespace web
