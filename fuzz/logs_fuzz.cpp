// libFuzzer target: any bytes as a REG1TEST log and as an ADIF file, through the readers,
// the scoring and the writers. The first byte picks the options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "logformats/adif.h"
#include "logformats/edi.h"

namespace {

using namespace velmora::logformats;

void check(bool ok) {
    if (!ok)
        std::abort();
}

// A log that was read whole fixes to one whose every QSO scores as claimed, and that one
// fixes to itself; a log that scores as claimed is written back as it was. Streamed, the
// reading gives the same.
void checkEdi(std::string_view bytes, std::string_view home) {
    const edi::Log log = edi::ReadLog(bytes, home);
    if (!log.reg1test)
        return;
    // read once with the QSOs kept, once streamed and read again: the same report and copy
    const edi::Log streamed = edi::ReadLog(bytes, home, [](const edi::Qso&) {});
    check(edi::Report(streamed) == edi::Report(log));
    std::string rows;
    for (const edi::Qso& q : log.qsos) {
        edi::AppendTsvRow(rows, q);
        edi::AppendJsonRow(rows, q);
        check(q.points >= 0);
    }
    if (!log.readWhole() || log.home.empty())
        return;
    const std::string fixed = edi::FixedLog(bytes, log);
    check(edi::FixedLog(bytes, streamed) == fixed);
    if (log.scoresAsClaimed())
        check(fixed == bytes);
    const edi::Log again = edi::ReadLog(fixed, home);
    check(again.readWhole() && again.qsos.size() == log.qsos.size() && again.totalPoints == log.totalPoints);
    for (const edi::Qso& q : again.qsos)
        check(q.claimMatches);
    check(edi::FixedLog(fixed, again) == fixed);
}

struct Written {
    std::string out;
    adif::Summary summary;
};

// The file as read with each record's first DISTANCE field taken out: the one field --fix
// may write. Two files that agree here differ in nothing else.
std::string withoutDistance(const std::string& bytes) {
    std::istringstream in(bytes);
    adif::Reader reader(adif::FromStream(in));
    std::string rest;
    for (;;) {
        const adif::Reader::Piece p = reader.next();
        if (p != adif::Reader::Piece::Header && p != adif::Reader::Piece::Record && p != adif::Reader::Piece::Tail)
            return rest;
        const adif::Record& r = reader.record();
        const adif::Field* distance = nullptr;
        for (const adif::Field& f : r.fields)
            if (distance == nullptr && p == adif::Reader::Piece::Record && f.name == "DISTANCE")
                distance = &f;
        if (distance == nullptr) {
            rest += r.text;
            continue;
        }
        rest += r.text.substr(0, distance->tag);
        rest += r.text.substr(distance->value + distance->valueSize);
    }
}

Written fix(const std::string& bytes, std::string_view home, bool overwrite) {
    Written w;
    std::istringstream in(bytes);
    w.summary = adif::WriteFixed(
        adif::FromStream(in), home, overwrite, [&](std::string_view t) { return w.out.append(t), true; }, [](const std::string&) {});
    return w;
}

// Whatever Check accepts is read to its end by the writers too; --fix loses no byte but
// those of the DISTANCE it rewrites (a zero-padded length may come back shorter), and a
// fixed file has a DISTANCE wherever one can be computed, so fixing it again changes nothing.
void checkAdif(const std::string& bytes, std::string_view home, bool overwrite) {
    std::istringstream in(bytes);
    const adif::Summary checked = adif::Check(adif::FromStream(in), [](const std::string&) {});
    std::istringstream again(bytes);
    std::string rows;
    const adif::Summary r = adif::WriteRows(
        adif::FromStream(again), home, overwrite, [&](std::string_view t) { return rows.append(t), true; }, [](const std::string&) {});
    check(r.readWhole == checked.readWhole && r.records == checked.records);
    if (!checked.readWhole)
        return;
    const Written once = fix(bytes, home, overwrite);
    check(once.summary.readWhole && once.summary.records == checked.records);
    check(withoutDistance(once.out) == withoutDistance(bytes));
    const Written twice = fix(once.out, home, false);
    check(twice.summary.readWhole && twice.out == once.out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view home = data[0] & 1 ? "JN61FV" : "";
    checkEdi(bytes, home);
    checkAdif(bytes, home, (data[0] & 2) != 0);
    return 0;
}
