#include "PagePrinter.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineView>

namespace web {

PagePrinter::PagePrinter(QWidget *window) : QObject(window), window_(window) {}

PagePrinter::~PagePrinter() = default;

void PagePrinter::print(QWebEngineView *view)
{
    if (printer_)
        return;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer_.get(), window_);
    if (dialog.exec() != QDialog::Accepted) {
        printer_.reset();
        return;
    }
    connect(view, &QWebEngineView::printFinished, this, [this] { printer_.reset(); }, Qt::SingleShotConnection);
    view->print(printer_.get());
}

} // namespace web
