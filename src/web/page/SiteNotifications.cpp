#include "SiteNotifications.h"

#include "desktop/DesktopNotifications.h"

#include <QRegularExpression>
#include <QWebEngineNotification>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace web {
namespace {

// The mark before a notification's tag: the page's number, then "t" and
// the tag the document gave, or "n" and a number of its own, so that
// untagged notifications stay apart.
constexpr auto kMark = "\u2063zentravo-page-";

// Put before the page's scripts in every frame: the Notification
// constructor marks the tag and gives the document back its own tag.
QString markingScript(int pageNumber)
{
    return QStringLiteral(R"((() => {
  const Native = window.Notification;
  if (typeof Native !== 'function')
    return;
  const mark = '%1%2:';
  let made = 0;
  const Notification = function Notification(title, options) {
    if (!new.target)
      return Native(title, options);
    const given = Object.assign({}, options);
    const tag = given.tag === undefined ? '' : String(given.tag);
    given.tag = mark + (tag ? 't' + tag : 'n' + (++made));
    const made_ = Reflect.construct(Native, [title, given], new.target === Notification ? Native : new.target);
    Object.defineProperty(made_, 'tag', {value: tag, enumerable: true});
    return made_;
  };
  Notification.prototype = Native.prototype;
  Object.setPrototypeOf(Notification, Native);
  Object.defineProperty(Native.prototype, 'constructor', {value: Notification, writable: true, configurable: true});
  window.Notification = Notification;
})();)")
        .arg(QString::fromUtf8(kMark))
        .arg(pageNumber);
}

} // namespace

struct SiteNotifications::Shown {
    std::unique_ptr<QWebEngineNotification> notification;
    QPointer<QWebEnginePage> page;
};

SiteNotifications::SiteNotifications(QWebEngineProfile *profile, const SiteOrigins &origins,
                                     desktop::DesktopNotifications *desktop, QObject *parent)
    : QObject(parent), origins_(origins), desktop_(desktop)
{
    profile->setNotificationPresenter(
        [this](std::unique_ptr<QWebEngineNotification> notification) { present(std::move(notification)); });
    connect(desktop_, &desktop::DesktopNotifications::activated, this, [this](quint64 number) {
        const auto shown = shown_.value(number);
        if (!shown)
            return;
        shown->notification->click();
        emit clicked(shown->page);
    });
    // Kept no longer than the desktop shows it; the page keeps its own.
    connect(desktop_, &desktop::DesktopNotifications::lost, this, [this](quint64 number) { shown_.remove(number); });
    connect(desktop_, &desktop::DesktopNotifications::closed, this, [this](quint64 number) {
        const auto shown = shown_.take(number);
        if (shown)
            shown->notification->close();
    });
}

SiteNotifications::~SiteNotifications() = default;

void SiteNotifications::watchPage(QWebEnginePage *page)
{
    pages_.append(page);
    QWebEngineScript script;
    script.setName(QStringLiteral("notification-mark"));
    script.setSourceCode(markingScript(int(pages_.size() - 1)));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    page->scripts().insert(script);
}

QWebEnginePage *SiteNotifications::pageOfTag(const QString &tag) const
{
    static const QRegularExpression marked(QStringLiteral("^%1(\\d+):").arg(QString::fromUtf8(kMark)));
    const QRegularExpressionMatch match = marked.match(tag);
    if (!match.hasMatch())
        return nullptr;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    if (!ok || number < 0 || number >= pages_.size())
        return nullptr;
    return pages_.at(number);
}

void SiteNotifications::present(std::unique_ptr<QWebEngineNotification> notification)
{
    if (!notification || !origins_.contains(notification->origin()))
        return;
    auto entry = std::make_shared<Shown>();
    entry->page = pageOfTag(notification->tag());
    QWebEngineNotification *engineNotification = notification.get();
    entry->notification = std::move(notification);
    const quint64 number = desktop_->show(engineNotification->title(), engineNotification->message());
    shown_.insert(number, entry);
    // The page closed it, or the engine replaced it by one of its tag.
    connect(engineNotification, &QWebEngineNotification::closed, this, [this, number] { end(number); });
    engineNotification->show();
    emit shown(entry->page);
}

void SiteNotifications::end(quint64 number)
{
    if (!shown_.contains(number))
        return;
    desktop_->close(number);
    // Not from within the notification's own signal.
    QMetaObject::invokeMethod(this, [this, number] { shown_.remove(number); }, Qt::QueuedConnection);
}

} // namespace web
