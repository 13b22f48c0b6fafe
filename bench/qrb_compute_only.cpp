// The computations of velmora-qrb alone, for bench/qrb_tool.sh: the pairs of a file are
// read and split beforehand, then only decoded and computed. Prints the seconds taken.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "qrbtool/row.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qrb_compute_only PAIRS_FILE\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    std::ifstream in(argv[1]);
    for (std::string home, dx; in >> home >> dx;)
        pairs.emplace_back(std::move(home), std::move(dx));

    double sink = 0;  // keeps the compiler from dropping the work
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [home, dx] : pairs) {
        const velmora::qrbtool::Row r = velmora::qrbtool::ComputeRow(velmora::qrbtool::DecodeAsTheWindow(home),
                                                                     velmora::qrbtool::DecodeAsTheWindow(dx));
        sink += r.qrb.Qrb + r.longPath.Qrb + r.miles + r.wgs84.Qrb;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", took.count());
    std::fprintf(stderr, "%zu pairs, checksum %.3f\n", pairs.size(), sink);
}
