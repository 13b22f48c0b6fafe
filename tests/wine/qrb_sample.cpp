// Computes the same seeded sample of locator pairs in two builds and compares them: the
// Windows build writes its three numbers per pair to a file, the Linux build recomputes
// them and reports where the two runtimes' maths functions disagree.
//
//   velmora_qrb_sample write SEED COUNT FILE
//   velmora_qrb_sample compare SEED COUNT FILE [MAX_RATE_PER_KIND...]
//
// compare fails when a kind of pair differs more often than its rate allows (0 where no
// rate is given) or when any distance differs.
// The pairs come from raw mt19937 words only (its sequence is fixed by the standard,
// unlike the library's distributions), so both builds draw the very same texts.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "geometry/locator.h"
#include "geometry/qrb.h"

namespace {

using velmora::ComputeQrb;
using velmora::DecodeLocator;
using velmora::QrbResult;

// Subsquares of the whole grid: 18 fields x 10 squares x 24 subsquares each way.
constexpr std::uint32_t kColumns = 18 * 10 * 24;

enum Kind { Ordinary, Neighbours, NearAntipodes, OddTexts, kKinds };
const char* const kKindNames[kKinds] = {"ordinary pairs", "neighbouring subsquares", "near-antipodal pairs",
                                        "odd texts"};

class Draw {
public:
    explicit Draw(std::uint32_t seed) : rng_(seed) {}
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }
    int within(int radius) { return static_cast<int>(below(2 * radius + 1)) - radius; }

private:
    std::mt19937 rng_;
};

std::string locatorAt(std::uint32_t column, std::uint32_t row) {
    return {static_cast<char>('A' + column / 240), static_cast<char>('A' + row / 240),
            static_cast<char>('0' + column % 240 / 24), static_cast<char>('0' + row % 240 / 24),
            static_cast<char>('A' + column % 24), static_cast<char>('A' + row % 24)};
}

std::uint32_t wrapColumn(std::int64_t c) { return static_cast<std::uint32_t>((c % kColumns + kColumns) % kColumns); }
std::uint32_t clampRow(std::int64_t r) { return static_cast<std::uint32_t>(r < 0 ? 0 : r >= kColumns ? kColumns - 1 : r); }

std::string oddText(Draw& d) {
    // mostly the right kind of character in each place, now and then any byte at all
    static const char* const plausible[] = {"ABCDEFGHIJKLMNOPQRabcdefghijklmnopqr", "ABCDEFGHIJKLMNOPQRabcdefghijklmnopqr",
                                            "0123456789", "0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXabcdefghijklmnopqrstuvwx",
                                            "ABCDEFGHIJKLMNOPQRSTUVWXabcdefghijklmnopqrstuvwx"};
    std::string t;
    const std::uint32_t n = d.below(8);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (i < 6 && d.below(10) < 7) {
            const std::string set = plausible[i];
            t += set[d.below(static_cast<std::uint32_t>(set.size()))];
        } else {
            t += static_cast<char>(1 + d.below(255));
        }
    }
    return t;
}

struct Pair {
    Kind kind;
    std::string home, dx;
};

Pair drawPair(Draw& d, std::uint32_t index) {
    const Kind kind = static_cast<Kind>(index % kKinds);
    const std::uint32_t col = d.below(kColumns), row = d.below(kColumns);
    switch (kind) {
    case Ordinary: return {kind, locatorAt(col, row), locatorAt(d.below(kColumns), d.below(kColumns))};
    case Neighbours:
        return {kind, locatorAt(col, row), locatorAt(wrapColumn(std::int64_t{col} + d.within(2)), clampRow(std::int64_t{row} + d.within(2)))};
    case NearAntipodes:
        return {kind, locatorAt(col, row),
                locatorAt(wrapColumn(std::int64_t{col} + kColumns / 2 + d.within(3)),
                          clampRow(std::int64_t{kColumns} - 1 - row + d.within(3)))};
    default: {
        std::string home = oddText(d);
        return {kind, home, d.below(20) == 0 ? home : oddText(d)};
    }
    }
}

struct Numbers {
    std::int32_t qrb, localAzi, dxAzi;
    bool operator==(const Numbers&) const = default;
};

Numbers compute(const Pair& p) {
    const QrbResult r = ComputeQrb(DecodeLocator(p.home), DecodeLocator(p.dx));
    return {static_cast<std::int32_t>(r.Qrb), static_cast<std::int32_t>(r.LocalAzi), static_cast<std::int32_t>(r.DXAzi)};
}

std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        char buf[8];
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"')
            out += static_cast<char>(c);
        else
            std::snprintf(buf, sizeof buf, "\\x%02X", c), out += buf;
    }
    return "\"" + out + "\"";
}

int usage() {
    std::fprintf(stderr, "usage: velmora_qrb_sample write|compare SEED COUNT FILE [MAX_RATE_PER_KIND...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5)
        return usage();
    const std::string mode = argv[1];
    const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const auto count = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    const char* path = argv[4];
    Draw draw(seed);

    if (mode == "write") {
        std::FILE* out = std::fopen(path, "wb");
        if (!out)
            return std::perror(path), 1;
        for (std::uint32_t i = 0; i < count; ++i) {
            const Numbers n = compute(drawPair(draw, i));
            std::fwrite(&n, sizeof n, 1, out);
        }
        return std::fclose(out) == 0 ? 0 : 1;
    }
    if (mode != "compare")
        return usage();

    std::FILE* in = std::fopen(path, "rb");
    if (!in)
        return std::perror(path), 1;
    std::uint32_t total[kKinds] = {}, differ[kKinds] = {}, differQrb[kKinds] = {};
    std::vector<std::string> examples;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Pair p = drawPair(draw, i);
        Numbers other;
        if (std::fread(&other, sizeof other, 1, in) != 1) {
            std::fprintf(stderr, "%s holds %u pairs, not %u\n", path, i, count);
            return 1;
        }
        const Numbers here = compute(p);
        ++total[p.kind];
        if (here == other)
            continue;
        ++differ[p.kind];
        differQrb[p.kind] += here.qrb != other.qrb;
        if (examples.size() < 12) {
            char line[200];
            std::snprintf(line, sizeof line, "  %s %s: here %d %d %d, there %d %d %d (%s)", printable(p.home).c_str(),
                          printable(p.dx).c_str(), here.qrb, here.localAzi, here.dxAzi, other.qrb, other.localAzi,
                          other.dxAzi, kKindNames[p.kind]);
            examples.push_back(line);
        }
    }
    std::fclose(in);

    bool withinBounds = true;
    std::printf("%u pairs, seed %u\n", count, seed);
    for (int k = 0; k < kKinds; ++k) {
        const double rate = total[k] ? static_cast<double>(differ[k]) / total[k] : 0;
        const double bound = 5 + k < argc ? std::strtod(argv[5 + k], nullptr) : 0;
        // the distance is well conditioned everywhere: it must never differ
        const bool ok = rate <= bound && differQrb[k] == 0;
        withinBounds = withinBounds && ok;
        std::printf("%-24s %9u pairs, %6u differ (%.2e; %u in the distance), allowed %.2e%s\n", kKindNames[k], total[k],
                    differ[k], rate, differQrb[k], bound, ok ? "" : "  <- TOO MANY");
    }
    for (const auto& e : examples)
        std::printf("%s\n", e.c_str());
    return withinBounds ? 0 : 1;
}
