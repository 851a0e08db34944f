#include "SiteAnswerProbe.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace web {

SiteAnswerProbe::SiteAnswerProbe(QObject *parent) : QObject(parent) {}

void SiteAnswerProbe::ask(const QUrl &address)
{
    cancel();
    if (!network_) {
        network_ = new QNetworkAccessManager(this);
        network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(int(answerLimit.count()));
    // Questions come minutes apart: no connection is kept between them.
    request.setRawHeader("Connection", "close");
    // None of the profile's cookies or cache, and nothing kept.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply *reply = network_->head(request);
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replied(reply); });
}

void SiteAnswerProbe::cancel()
{
    if (QNetworkReply *reply = reply_.data()) {
        reply_.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void SiteAnswerProbe::replied(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != reply_)
        return;
    reply_.clear();
    // A status line, or a server that took the connection and refused our
    // side of its certificate: either way the site is there.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() ||
                          reply->error() == QNetworkReply::SslHandshakeFailedError;
    emit finished(answered);
}

} // namespace web
