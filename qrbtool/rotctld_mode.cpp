#include "rotctld_mode.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

#include "geodesic/pair.h"
#include "geometry/maidenhead.h"
#include "geometry/window_field.h"
#include "qrbtool/output.h"
#include "rotator/bearing.h"
#include "rotator/client.h"
#include "rotator/turning.h"
#include "text/bearing.h"
#include "text/decimal_text.h"

namespace velmora::qrbtool {
namespace {

// What is wrong with the command line, or empty.
std::string argumentsProblem(const RotctldRequest& r, const std::vector<std::string>& pos) {
    if (r.stop && r.park)
        return "--stop e --park si escludono";
    if ((r.stop || r.park) && (r.longPath || r.wait || !pos.empty()))
        return std::string(r.stop ? "--stop" : "--park") + " va da solo con --rotctld";
    if (!r.stop && !r.park && pos.size() != 2)
        return pos.size() < 2 ? "con --rotctld servono HOME e DX, o --stop o --park" : "troppi argomenti: " + Printable(pos[2]);
    return "";
}

// The pair's WGS84 bearing at home, as the window's tooltip shows it; nothing when the
// pair has no direction.
std::optional<double> pairBearing(const std::string& home, const std::string& dx, std::string& problem) {
    for (const std::string* text : {&home, &dx})
        if (const LocatorParse parse = ParseLocator(*text); !parse) {
            problem = Printable(*text) + ": " + LocatorErrorText(parse.error);
            return std::nullopt;
        }
    const PairResults pair = ComputePair(DecodeAsTheWindow(home), DecodeAsTheWindow(dx));
    if (!HasWgs84Bearings(pair.wgs84)) {
        problem = rotator::kNoDirectionText;
        return std::nullopt;
    }
    return ShownBearing(pair.wgs84.LocalAzi);
}

// Every text here is ours: the rotator's bytes never reach the terminal, only numbers
// and codes read from them. Once standard output cannot be written, nobody is left to
// read what follows: a wait stops there.
class Report {
public:
    void line(const std::string& text) { out_.write(text + "\n"); }
    // Where the rotator is now: on a terminal, one line rewritten in place.
    void position(const std::string& text) {
        if (live_)
            out_.rewriteLine(text);
    }
    // The position's line ends before anything else is said.
    void endPosition() {
        if (live_)
            out_.write("\n");
    }
    bool failed() const { return out_.failed(); }
    int finish(int status) { return out_.finish() ? status : kExitRefused; }
    int fail(const std::string& text) {
        Fail(kExitRefused, text);
        return finish(kExitRefused);
    }

private:
    Output out_;
    const bool live_ = IsTerminal(stdout);
};

int waitUntilThere(rotator::Client& client, double sent, Report& report) {
    const auto deadline = std::chrono::steady_clock::now() + rotator::kWaitLimit;
    for (;;) {
        rotator::Position now;
        if (rotator::Outcome o = client.position(now); !o.ok()) {
            report.endPosition();
            return report.fail(o.text);
        }
        const std::string where = "Posizione: " + rotator::DegreesText(ShownBearing(now.azimuth));
        report.position(where);
        if (rotator::HasArrived(now.azimuth, sent)) {
            report.endPosition();
            report.line(std::string(rotator::kArrivedWord) + ": " + rotator::DegreesText(ShownBearing(now.azimuth)));
            return report.finish(kExitOk);
        }
        if (report.failed())
            return report.finish(kExitRefused);
        if (std::chrono::steady_clock::now() >= deadline) {
            report.endPosition();
            return report.fail("non arrivato entro " + WaitLimitText() + " (" + where + ")");
        }
        std::this_thread::sleep_for(rotator::kPollInterval);
    }
}

}  // namespace

std::string WaitLimitText() { return std::to_string(rotator::kWaitLimit.count()) + " s"; }

std::string ArrivalToleranceText() {
    const double t = rotator::kArrivalToleranceDeg;
    return ItalianNumber(t, t == std::floor(t) ? 0 : 1) + (t == 1 ? " grado" : " gradi");
}

int RunRotctld(const RotctldRequest& request, const std::vector<std::string>& arguments) {
    if (const std::string problem = argumentsProblem(request, arguments); !problem.empty())
        return Usage(problem);
    const rotator::AddressParse address = rotator::ParseAddress(request.address);
    if (!address.address)
        return Usage("--rotctld " + Printable(request.address) + ": " + address.problem, Synopsis::Left);
    const bool turn = !request.stop && !request.park;
    std::optional<double> bearing;
    if (turn) {
        std::string problem;
        const std::optional<double> shortPath = pairBearing(arguments[0], arguments[1], problem);
        if (!shortPath)
            return Usage(problem, Synopsis::Left);
        bearing = rotator::AimBearing(*shortPath, request.longPath, 0);
    }

    Report report;
    rotator::Client client;
    if (rotator::Outcome o = client.connect(*address.address); !o.ok())
        return report.fail(o.text);
    rotator::Outcome o;
    if (turn) {
        double sent = 0;
        o = client.turn(*bearing, sent);
        if (o.ok()) {
            report.line(std::string(request.longPath ? "Percorso lungo " : "Percorso corto ") + Printable(arguments[0]) +
                        " " + Printable(arguments[1]) + ": " + rotator::DegreesText(*bearing) + ", inviato \"" +
                        client.sentCommand() + "\" a " + Printable(rotator::AddressText(*address.address)));
            return request.wait && !report.failed() ? waitUntilThere(client, sent, report) : report.finish(kExitOk);
        }
    } else {
        o = request.stop ? client.stop() : client.park();
    }
    if (!o.ok())
        return report.fail(o.text);
    report.line(o.text + " (" + Printable(rotator::AddressText(*address.address)) + ")");
    return report.finish(kExitOk);
}

}  // namespace velmora::qrbtool
