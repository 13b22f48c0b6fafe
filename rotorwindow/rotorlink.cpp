#include "rotorlink.h"

#include <QTimer>
#include <cmath>

#include "rotator/turning.h"

namespace velmora {
namespace {

QString text(const rotator::Outcome& o) { return QString::fromStdString(o.text); }

}  // namespace

RotorLink::RotorLink(rotator::Timeouts timeouts) : client_(timeouts, &cancel) {}

void RotorLink::open(const QString& host, int port) {
    if (!poll_) {  // made here, on the link's thread, which it must tick on
        poll_ = new QTimer(this);
        poll_->setInterval(rotator::kPollInterval);
        connect(poll_, &QTimer::timeout, this, &RotorLink::poll);
    }
    poll_->stop();
    const rotator::Outcome o = client_.connect({host.toStdString(), port});
    if (!o.ok()) {
        client_.disconnect();
        if (o.kind != rotator::Outcome::Kind::Cancelled)
            emit closed(text(o));
        return;
    }
    emit opened(text(o));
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

void RotorLink::command(const std::function<rotator::Outcome(double& sent)>& send) {
    if (!client_.connected())
        return;
    double sent = std::nan("");
    const rotator::Outcome o = send(sent);
    if (o.ok())
        emit done(text(o), sent);
    else
        failed(o);
}

void RotorLink::turn(double bearing) {
    command([this, bearing](double& sent) { return client_.turn(bearing, sent); });
}

void RotorLink::stop() {
    command([this](double&) { return client_.stop(); });
}

void RotorLink::park() {
    command([this](double&) { return client_.park(); });
}

}  // namespace velmora
