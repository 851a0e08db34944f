#include "LinkActivationListener.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

namespace web {
namespace {

// Runs before any script of the page: its capture listeners on the window
// come first, and the page cannot remove or wrap them (they live in another
// world). The channel needs a moment to start; a link activated before it
// is ready is not reported.
constexpr char listenerScript[] = R"JS(
(function () {
  'use strict';
  if (typeof qt === 'undefined' || !qt.webChannelTransport)
    return;
  let listener = null;
  new QWebChannel(qt.webChannelTransport, (channel) => { listener = channel.objects.linkActivation; });
  const isLink = (node) =>
    (node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement) && node.hasAttribute('href');
  const report = (link) => {
    if (listener && link)
      listener.report(link.href);
  };
  window.addEventListener('click', (event) => {
    if (event.isTrusted && event.button === 0)
      report(event.composedPath().find(isLink));
  }, true);
  window.addEventListener('auxclick', (event) => {
    if (event.isTrusted && event.button === 1)
      report(event.composedPath().find(isLink));
  }, true);
  window.addEventListener('keydown', (event) => {
    if (!event.isTrusted || event.key !== 'Enter' || event.repeat)
      return;
    const target = event.composedPath()[0];
    if (isLink(target) && !target.isContentEditable)
      report(target);
  }, true);
})();
)JS";

QString channelScript()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

LinkActivationListener::LinkActivationListener(QWebEnginePage *page) : QObject(page)
{
    auto *channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("linkActivation"), this);
    page->setWebChannel(channel, worldId);

    QWebEngineScript script;
    script.setName(QStringLiteral("link-activation"));
    script.setWorldId(worldId);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(channelScript() + QLatin1String(listenerScript));
    page->scripts().insert(script);
}

void LinkActivationListener::report(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid())
        emit activated(url);
}

} // namespace web
