#include "labels.h"

#include <algorithm>
#include <numeric>

namespace velmora::azmap {

bool Overlap(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const LabelBox& inner, const LabelBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

double TextWidthPx(std::string_view text, double fontPx, bool bold) {
    // advances in ems, a little above DejaVu Sans's own for each kind of character, and
    // its widest of each kind apart
    double ems = 0;
    for (const char c : text) {
        if ((c & 0xC0) == 0x80)
            continue;  // inside a character of several bytes
        if (c >= 'A' && c <= 'Z')
            ems += c == 'W' ? (bold ? 1.11 : 1.0) : c == 'M' ? (bold ? 1.01 : 0.87) : (bold ? 0.86 : 0.8);
        else if (c >= 'a' && c <= 'z')
            ems += c == 'm' || c == 'w' ? (bold ? 1.05 : 0.98) : (bold ? 0.73 : 0.64);
        else if (c >= '0' && c <= '9')
            ems += bold ? 0.7 : 0.64;
        else if (c == ' ')
            ems += bold ? 0.35 : 0.32;
        else
            ems += 0.85;
    }
    return ems * fontPx;
}

LabelBox TextBox(double left, double baselineY, double width, double fontPx) {
    return {left, baselineY - 0.78 * fontPx, left + width, baselineY + 0.24 * fontPx};
}

std::size_t LabelPlacer::offer(std::vector<LabelBox> places, int priority) {
    offers_.push_back({std::move(places), priority});
    return offers_.size() - 1;
}

std::vector<std::optional<std::size_t>> LabelPlacer::place() const {
    std::vector<std::size_t> order(offers_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return offers_[a].priority > offers_[b].priority; });
    std::vector<std::optional<std::size_t>> chosen(offers_.size());
    std::vector<LabelBox> taken = clear_;
    const auto free = [&](const LabelBox& box) {
        return Inside(box, picture_) &&
               std::none_of(taken.begin(), taken.end(), [&](const LabelBox& t) { return Overlap(box, t); });
    };
    for (const std::size_t o : order) {
        const std::vector<LabelBox>& places = offers_[o].places;
        for (std::size_t p = 0; p < places.size(); ++p)
            if (free(places[p])) {
                chosen[o] = p;
                taken.push_back(places[p]);
                break;
            }
    }
    return chosen;
}

}  // namespace velmora::azmap
