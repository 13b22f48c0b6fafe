// Where a map's labels go so that none covers another and none leaves the picture: a
// greedy placer over boxes, apart from what the boxes hold.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora::azmap {

/// A rectangle of the picture in pixels, y downwards: left <= right, top <= bottom.
struct LabelBox {
    double left, top, right, bottom;
};

/// Whether two boxes share more than an edge: boxes that only touch do not overlap.
bool Overlap(const LabelBox& a, const LabelBox& b);

/// Whether inner lies wholly within outer (edges may coincide).
bool Inside(const LabelBox& inner, const LabelBox& outer);

/// An upper bound of the advance of a text in pixels as DejaVu Sans (the first of the
/// map's faces) draws it at fontPx, bold or not; the other faces of the list are narrower.
/// text: UTF-8; every character outside ASCII letters, digits and the blank counts as wide
/// as the widest of the face's punctuation and signs (the degree sign, the arrow). A text
/// that is not UTF-8 still gives a width: each byte that starts a character counts.
double TextWidthPx(std::string_view text, double fontPx, bool bold);

/// The box a line of text takes round its baseline: from 0.78 of the font's size above it
/// (the capitals and the accents) to 0.24 below (the descenders), across width pixels from
/// left.
LabelBox TextBox(double left, double baselineY, double width, double fontPx);

/// Chooses, for each label offered, the first of its places that lies inside the picture
/// and covers neither a place already chosen nor an area kept clear. Labels are taken by
/// priority, the highest first; labels of one priority in the order offered. A label none
/// of whose places is free is left out. Greedy, so not the most labels possible, but the
/// same result for the same offers.
class LabelPlacer {
public:
    /// picture: where every label must lie, its edges included.
    explicit LabelPlacer(LabelBox picture) : picture_(picture) {}

    /// An area no label may cover (a station's marker, say).
    void keepClear(const LabelBox& box) { clear_.push_back(box); }

    /// Offers a label: its places in the order they are tried, any number (none: never
    /// placed); priority: any integer, higher placed first. Returns the label's number,
    /// 0 for the first offered, as place() reports it.
    std::size_t offer(std::vector<LabelBox> places, int priority);

    /// For each label offered, in the order offered, the index of the place it got among
    /// its own, or nothing when it is left out.
    std::vector<std::optional<std::size_t>> place() const;

private:
    struct Offer {
        std::vector<LabelBox> places;
        int priority;
    };
    LabelBox picture_;
    std::vector<LabelBox> clear_;
    std::vector<Offer> offers_;
};

}  // namespace velmora::azmap
