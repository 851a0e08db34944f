#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace web {

// Asks, off the web engine and out of sight, whether the site answers at
// an address: one HEAD request, no cookies, no redirect followed, no body.
// Any answer of the site's server counts, an error status or a refused
// certificate included (the view then shows what the site or the engine
// makes of it); only a connection that cannot be made, or no answer within
// answerLimit, does not. One question at a time.
class SiteAnswerProbe : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds answerLimit{15000};

    explicit SiteAnswerProbe(QObject *parent);

    void ask(const QUrl &address);
    // Drops the question in flight; nothing is reported for it.
    void cancel();
    bool isAsking() const { return !reply_.isNull(); }

signals:
    void finished(bool answered);

private:
    void replied(QNetworkReply *reply);

    QNetworkAccessManager *network_ = nullptr;  // made at the first question
    QPointer<QNetworkReply> reply_;
};

} // namespace web
