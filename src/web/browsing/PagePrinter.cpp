#include "PagePrinter.h"

#include <QDir>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWebEngineView>

namespace web {
namespace {

// The file Qt's print dialog offers to print to on X11: print.pdf in the
// folder the program runs in, or in the home folder when that folder lies
// outside it.
QString printFileAsOnX11()
{
    const QString home = QDir::homePath();
    const QString current = QDir::currentPath();
    const bool underHome = current == home || current.startsWith(home.endsWith(u'/') ? home : home + u'/');
    return QDir(underHome ? current : home).filePath(QStringLiteral("print.pdf"));
}

} // namespace

PagePrinter::PagePrinter(QWidget *window) : QObject(window), window_(window) {}

PagePrinter::~PagePrinter() = default;

void PagePrinter::print(QWebEngineView *view)
{
    if (printer_)
        return;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Elsewhere than on X11 (on Wayland) the dialog's file field holds the
    // folder alone, and Print, which Enter presses, only says that the
    // folder is a folder. Where printing to a file is all there is (no
    // printer is set up), the dialog offers the file it offers on X11.
    if (QGuiApplication::platformName() != QLatin1String("xcb") && QPrinterInfo::availablePrinterNames().isEmpty())
        printer_->setOutputFileName(printFileAsOnX11());
    QPrintDialog dialog(printer_.get(), window_);
    if (dialog.exec() != QDialog::Accepted) {
        printer_.reset();
        return;
    }
    connect(view, &QWebEngineView::printFinished, this, [this] { printer_.reset(); }, Qt::SingleShotConnection);
    view->print(printer_.get());
}

} // namespace web
