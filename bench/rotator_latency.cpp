// The time from a click on "Percorso corto", or from starting velmora-qrb --rotctld, to
// the P command arriving at a fake rotctld that notes the moment each line arrives.
// Prints the median and the slowest of each. Usage: rotator_latency [VELMORA_QRB [RUNS]]
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "fake_rotctld.h"
#include "geometry/window_field.h"
#include "rotorwindow/rotorfrm.h"

using namespace velmora;
using Clock = std::chrono::steady_clock;

namespace {

// A rotator at 0 with the dummy's limits that notes when each P arrives.
class Recorder {
public:
    Recorder()
        : server_([this](const std::string& line) {
              if (line.rfind("+P ", 0) == 0 || line.rfind("P ", 0) == 0) {
                  std::lock_guard<std::mutex> lock(mutex_);
                  arrivals_.push_back(Clock::now());
              }
              return rotator_(line);
          }) {}
    int port() const { return server_.port(); }
    std::size_t count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrivals_.size();
    }
    Clock::time_point last() {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrivals_.back();
    }

private:
    const testing::FakeRotctld::Script rotator_ = testing::FakeRotctld::Rotator("-180.000000", "450.000000");
    std::mutex mutex_;
    std::vector<Clock::time_point> arrivals_;
    testing::FakeRotctld server_;
};

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %7.3f ms, slowest %7.3f ms (%zu runs)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* tool = argc > 1 ? argv[1] : nullptr;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 50;
    Recorder recorder;

    RotoreFrm w;
    w.show();
    w.setPair(ComputePair(DecodeAsTheWindow("JN61FV"), DecodeAsTheWindow("FN31PR")));
    auto* address = w.findChild<QLineEdit*>(QStringLiteral("Indirizzo"));
    address->setText(QStringLiteral("127.0.0.1:%1").arg(recorder.port()));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Collega")), Qt::LeftButton);
    auto* corto = w.findChild<QPushButton*>(QStringLiteral("PercorsoCorto"));
    QElapsedTimer guard;
    guard.start();
    while (!corto->isEnabled() && guard.elapsed() < 10000)
        QTest::qWait(5);
    if (!corto->isEnabled()) {
        std::fprintf(stderr, "the window did not connect\n");
        return 1;
    }

    std::vector<double> click;
    for (int i = 0; i < runs; ++i) {
        const std::size_t before = recorder.count();
        const Clock::time_point t0 = Clock::now();
        QTest::mouseClick(corto, Qt::LeftButton);
        while (recorder.count() == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        click.push_back(std::chrono::duration<double, std::milli>(recorder.last() - t0).count());
        QTest::qWait(20);  // let the reply land before the next click
    }
    report("window: click to P on the wire", click);

    if (tool) {
        // the fake serves one connection at a time: the window's goes first
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Scollega")), Qt::LeftButton);
        auto* collega = w.findChild<QPushButton*>(QStringLiteral("Collega"));
        while (!collega->isEnabled())
            QTest::qWait(5);
        const std::string command = std::string(tool) + " --rotctld 127.0.0.1:" + std::to_string(recorder.port()) +
                                    " JN61FV FN31PR > /dev/null";
        std::vector<double> started;
        for (int i = 0; i < std::max(1, runs / 5); ++i) {
            const std::size_t before = recorder.count();
            const Clock::time_point t0 = Clock::now();
            if (std::system(command.c_str()) != 0 || recorder.count() == before) {
                std::fprintf(stderr, "velmora-qrb failed\n");
                return 1;
            }
            started.push_back(std::chrono::duration<double, std::milli>(recorder.last() - t0).count());
        }
        report("velmora-qrb: start to P on the wire", started);
    }
    return 0;
}
