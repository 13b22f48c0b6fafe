// The rotator window's connection, on a thread of its own: rotator::Client waits for its
// replies (up to its timeouts), and the windows must not wait with it.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

#include "rotator/client.h"

class QTimer;

namespace velmora {

class RotorLink : public QObject {
    Q_OBJECT
public:
    explicit RotorLink(rotator::Timeouts timeouts);

    // Called on the link's thread (queued from the window), one at a time.
    void open(const QString& host, int port);
    void close(const QString& why);
    void turn(double bearing);
    void stop();
    void park();

    /// Raised from any thread: the wait under way gives up at once (see rotator::Socket).
    /// Lowered by the window before it asks for a connection, never here: a cancel raised
    /// while the request was still queued must hold.
    std::atomic<bool> cancel{false};

signals:
    void opened(const QString& text);
    /// Each polled position, in the rotator's own degrees.
    void position(double azimuth);
    /// A command the rotator took; sent is the number sent (a turn), NaN otherwise.
    void done(const QString& text, double sent);
    /// Refused by the rotator, or not sent (out of its limits): still connected.
    void refused(const QString& text);
    /// The connection is gone: why (unreachable, no answer, lost, or the user's own).
    void closed(const QString& text);

private:
    void poll();
    // Sends one command while connected and says how it went; sent: the number a turn sent,
    // left NaN by the others.
    void command(const std::function<rotator::Outcome(double& sent)>& send);
    // Ends a failed request: a refusal keeps the connection, anything else closed it.
    void failed(const rotator::Outcome& o);

    rotator::Client client_;
    QTimer* poll_ = nullptr;
};

}  // namespace velmora
