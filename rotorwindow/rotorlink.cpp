#include "rotorlink.h"

#include <QTimer>
#include <cmath>

namespace velmora {
namespace {

constexpr int kPollMs = 500;  // twice a second: a moving rotator reads smoothly enough

QString text(const rotator::Outcome& o) { return QString::fromStdString(o.text); }

}  // namespace

RotorLink::RotorLink(rotator::Timeouts timeouts) : client_(timeouts, &cancel) {}

void RotorLink::open(const QString& host, int port) {
    if (!poll_) {  // made here, on the link's thread, which it must tick on
        poll_ = new QTimer(this);
        poll_->setInterval(kPollMs);
        connect(poll_, &QTimer::timeout, this, &RotorLink::poll);
    }
    poll_->stop();
    cancel = false;
    const rotator::Outcome o = client_.connect({host.toStdString(), port});
    if (!o.ok()) {
        client_.disconnect();
        if (o.kind != rotator::Outcome::Kind::Cancelled)
            emit closed(text(o));
        return;
    }
    emit opened(text(o), client_.limits().minAz, client_.limits().maxAz);
    poll();
    if (client_.connected())
        poll_->start();
}

void RotorLink::close(const QString& why) {
    if (poll_)
        poll_->stop();
    client_.disconnect();
    cancel = false;
    emit closed(why);
}

void RotorLink::failed(const rotator::Outcome& o) {
    if (o.kind == rotator::Outcome::Kind::Cancelled)
        return;  // the close that raised the flag says what happened
    if (client_.connected()) {
        emit refused(text(o));
        return;
    }
    if (poll_)
        poll_->stop();
    emit closed(text(o));
}

void RotorLink::poll() {
    if (!client_.connected())
        return;
    rotator::Position now;
    const rotator::Outcome o = client_.position(now);
    if (o.ok())
        emit position(now.azimuth);
    else
        failed(o);
}

void RotorLink::turn(double bearing) {
    if (!client_.connected())
        return;
    double sent = 0;
    const rotator::Outcome o = client_.turn(bearing, sent);
    if (o.ok())
        emit done(text(o), sent);
    else
        failed(o);
}

void RotorLink::stop() {
    if (!client_.connected())
        return;
    const rotator::Outcome o = client_.stop();
    if (o.ok())
        emit done(text(o), std::nan(""));
    else
        failed(o);
}

void RotorLink::park() {
    if (!client_.connected())
        return;
    const rotator::Outcome o = client_.park();
    if (o.ok())
        emit done(text(o), std::nan(""));
    else
        failed(o);
}

}  // namespace velmora
