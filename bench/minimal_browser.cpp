// The peer of bench/startup: the smallest Qt WebEngine browser, one view on
// one address given as the only argument.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineView view;
    view.load(QUrl(QString::fromLocal8Bit(argv[argc - 1])));
    view.showMaximized();
    return app.exec();
}
