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
  // Once per document, however often it is given to it.
  if (window.__linkActivationListening)
    return;
  window.__linkActivationListening = true;
  let listener = null;
  new QWebChannel(qt.webChannelTransport, (channel) => { listener = channel.objects.linkActivation; });
  const isLink = (node) =>
    (node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement) && node.hasAttribute('href');
  const report = (link, byKey) => {
    if (listener && link)
      listener.report(link.href, byKey);
  };
  // The last press of the pointer: the link under it, and that link's
  // address as it was at the press, before any listener of the page's
  // heard of it. A click counts only on that link at that address: a page
  // that changes the address during the user's click hands nothing off.
  let press = null;
  const pressedAsIs = (link) => !!link && !!press && press.link === link && press.href === link.href;
  // The link the user put the focus on, and its address at that moment.
  // Only the browser's own move of the focus by Tab, or a press of the
  // pointer on that very link, is the user's; an Alt or any other key, an
  // access key the page set, and every focus a page's listener or timer
  // gives are not. Enter counts only on that link at that address.
  let userFocus = null;
  const isUserFocused = (link) =>
    !!link && !!userFocus && userFocus.link === link && userFocus.href === link.href;
  // What may bring the user's focus now: a Tab whose own move is still to
  // come, or a press of the pointer. It lasts until the first focus, and no
  // longer than the task that opened it.
  let gesture = null;
  // Enter is down: a click the keyboard makes now is Enter's, not an access key's.
  let enterHeld = false;
  window.addEventListener('keyup', (event) => {
    if (event.isTrusted && event.key === 'Enter')
      enterHeld = false;
  }, true);
  const openGesture = (opened) => {
    gesture = opened;
    setTimeout(() => { if (gesture === opened) gesture = null; }, 0);
  };
  // Events whose listeners may move the focus while their dispatch lasts:
  // a focus that comes during one of them is a listener's, not the browser's.
  const dispatching = [];
  const inOtherDispatch = (current) => dispatching.some((event) => event !== current && event.eventPhase !== Event.NONE);
  for (const type of ['keydown', 'keyup', 'keypress', 'blur', 'focusout', 'focusin', 'change', 'pointerdown', 'mousedown']) {
    window.addEventListener(type, (event) => {
      dispatching.push(event);
      if (dispatching.length > 16)
        dispatching.shift();
    }, true);
  }
  window.addEventListener('click', (event) => {
    if (!event.isTrusted || event.button !== 0)
      return;
    const link = event.composedPath().find(isLink);
    // A click the keyboard made (Enter on the focused link) counts as the
    // key does: only on a link the user focused. Another is the link's
    // access key's, which the program weighs against the key pressed.
    if (event.detail === 0 ? isUserFocused(link) : pressedAsIs(link))
      report(link, event.detail === 0);
    else if (event.detail === 0 && !enterHeld && link && link.accessKey && listener)
      listener.reportAccessKey(link.href, link.accessKey.toLowerCase());
  }, true);
  window.addEventListener('auxclick', (event) => {
    if (!event.isTrusted || event.button !== 1)
      return;
    const link = event.composedPath().find(isLink);
    if (pressedAsIs(link))
      report(link, false);
  }, true);
  window.addEventListener('pointerdown', (event) => {
    if (!event.isTrusted)
      return;
    const link = event.composedPath().find(isLink) || null;
    press = { link: link, href: link ? link.href : '' };
    openGesture({ press: press, key: null });
  }, true);
  // The focus event, caught on its way down: before any listener of the
  // page's on the element can move the focus on.
  window.addEventListener('focus', (event) => {
    const target = event.composedPath()[0];
    if (!(target instanceof Element))
      return;
    const by = gesture;
    gesture = null;
    let fromGesture = false;
    if (by && isLink(target) && !inOtherDispatch(event)) {
      // The browser moves the focus for Tab once the key's dispatch is
      // over and only when no listener prevented it; a listener's focus()
      // comes while the key is still being dispatched.
      fromGesture = by.key ? by.key.eventPhase === Event.NONE && !by.key.defaultPrevented
                           : by.press === press && pressedAsIs(target);
    }
    userFocus = fromGesture ? { link: target, href: target.href } : null;
  }, true);
  window.addEventListener('keydown', (event) => {
    if (!event.isTrusted)
      return;
    if (event.key === 'Tab' && !event.altKey && !event.ctrlKey && !event.metaKey) {
      openGesture({ press: null, key: event });
      return;
    }
    if (event.key !== 'Enter')
      return;
    enterHeld = true;
    if (event.repeat)
      return;
    const target = event.composedPath()[0];
    if (isLink(target) && !target.isContentEditable && isUserFocused(target))
      report(target, true);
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
    // The document that stands now may have come without it (the engine
    // forgot the script before this frame's creation ran it): it is given
    // the listener too, which a document that has one already ignores.
    page_->runJavaScript(script_.sourceCode(), worldId);
}

void LinkActivationListener::report(const QString &address, bool byKey)
{
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid())
        emit activated(url, byKey ? UserAction::Enter : UserAction::Pointer, {});
}

void LinkActivationListener::reportAccessKey(const QString &address, const QString &key)
{
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && key.size() == 1)
        emit activated(url, UserAction::AccessKey, key);
}

} // namespace web
