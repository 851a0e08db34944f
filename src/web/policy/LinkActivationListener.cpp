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
constexpr char listenerSource[] = R"JS(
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
    if (!event.isTrusted || event.button !== 0)
      return;
    const link = event.composedPath().find(isLink);
    // A click the keyboard made (Enter on the focused link) counts as the
    // key does: only on a link the user focused.
    if (event.detail === 0 && !isUserFocused(link))
      return;
    report(link);
  }, true);
  window.addEventListener('auxclick', (event) => {
    if (event.isTrusted && event.button === 1)
      report(event.composedPath().find(isLink));
  }, true);
  // The link the user put the focus on, and the key press that put it
  // there if any. Only the first focus a gesture brings counts: the
  // browser's own move by Tab or an access key, or a press of the pointer
  // on that very link. Every other focus (a page's focus() from a timer or
  // from its own listener) is the page's, and takes the user's away.
  let gesture = null;
  let userFocus = null;
  // A key press whose own move the page prevented did not bring the focus.
  const isUserFocused = (link) =>
    !!link && !!userFocus && userFocus.link === link && !(userFocus.key && userFocus.key.defaultPrevented);
  const openGesture = (opened) => {
    gesture = opened;
    setTimeout(() => { if (gesture === opened) gesture = null; }, 0);
  };
  window.addEventListener('pointerdown', (event) => {
    if (event.isTrusted)
      openGesture({ link: event.composedPath().find(isLink) || null, key: null });
  }, true);
  // The focus event, caught on its way down: before any listener of the
  // page's on the element can move the focus on.
  window.addEventListener('focus', (event) => {
    const target = event.composedPath()[0];
    if (!(target instanceof Element))
      return;
    const by = gesture;
    gesture = null;
    const fromGesture = by && isLink(target) && (by.key ? true : by.link === target);
    userFocus = fromGesture ? { link: target, key: by.key } : null;
  }, true);
  window.addEventListener('keydown', (event) => {
    if (!event.isTrusted)
      return;
    if (event.key === 'Tab' || event.altKey) {
      openGesture({ link: null, key: event });
      return;
    }
    if (event.key !== 'Enter' || event.repeat)
      return;
    const target = event.composedPath()[0];
    if (isLink(target) && !target.isContentEditable && isUserFocused(target))
      report(target);
  }, true);
})();
)JS";

QString channelScript()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QWebEngineScript listenerScript()
{
    // A script made afresh has an identity of its own.
    QWebEngineScript script;
    script.setName(QStringLiteral("link-activation"));
    script.setWorldId(LinkActivationListener::worldId);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(channelScript() + QLatin1String(listenerSource));
    return script;
}

} // namespace

LinkActivationListener::LinkActivationListener(QWebEnginePage *page)
    : QObject(page), page_(page), script_(listenerScript())
{
    auto *channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("linkActivation"), this);
    page->setWebChannel(channel, worldId);
    page->scripts().insert(script_);
    connect(page, &QWebEnginePage::loadFinished, this, &LinkActivationListener::documentLoaded);
}

void LinkActivationListener::documentLoaded()
{
    // The engine keeps a page's script once per renderer process, under the
    // script's identity, and forgets it there when any frame that had it
    // goes. A document of another origin (the program's own page and the
    // site's page after it) comes in a new frame, often in the same
    // process, and the frame it replaced goes after it has come: with it
    // the script, and the page's next documents would run without the
    // listener. Registered again under a new identity once the new document
    // stands, the script outlives the frame that went.
    // A document of another origin replaces the page's frame.
    const Origin origin = originOf(page_->url());
    const bool movedOrigin = shownOrigin_ && origin != *shownOrigin_;
    shownOrigin_ = origin;
    if (!movedOrigin)
        return;
    page_->scripts().remove(script_);
    script_ = listenerScript();
    page_->scripts().insert(script_);
}

void LinkActivationListener::report(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid())
        emit activated(url);
}

} // namespace web
