// One pair of locators as velmora-qrb computes and prints it.
#pragma once

#include <string>
#include <string_view>

#include "geodesic/wgs84.h"
#include "geometry/locator.h"
#include "geometry/longpath.h"
#include "geometry/qrb.h"

namespace velmora::qrbtool {

/// The classic decoding of a text as the window computes it once both fields were left:
/// the text is read as UTF-8 (a byte that is not part of a valid sequence stands for its
/// own code-page-1252 code), cut after six UTF-16 units as the field's length limit cuts
/// it (a character beyond U+FFFF counts two and is dropped whole when it does not fit),
/// upper-cased as leaving the field does (so "ß" becomes "SS") and cut again, put into
/// code page 1252 and decoded by DecodeLocator. Never fails. Only the Greek and Armenian
/// letters whose capitals take several characters are not expanded as the window does.
GeoPoint DecodeAsTheWindow(std::string_view text);

/// Everything one output row shows, from the points it was computed with.
struct Row {
    GeoPoint home, dx;  ///< classic signs
    QrbResult qrb;
    LongPathResult longPath;
    double miles;
    Wgs84Result wgs84;  ///< NaN where a point is off the ellipsoid (junk text)
};

/// The computations alone, with no text involved.
Row ComputeRow(GeoPoint home, GeoPoint dx);

/// The column names of --tsv, in order, tab-separated, without line end.
extern const char* const kTsvHeader;

/// Appends one --tsv row (without line end). Whole numbers where the window shows whole
/// numbers, wgs84_km with 3 decimals and its azimuths with 1, latitudes and longitudes
/// (east positive) in the shortest form that reads back to the same double; an empty
/// field for a long-path bearing without direction and for WGS84 values that have no
/// meaning. Tabs and line breaks in the texts become blanks, so the row stays a row.
void AppendTsv(std::string& out, std::string_view homeText, std::string_view dxText, const Row& row);

/// Appends the same as one JSON object (without line end), null for the empty fields;
/// the texts are escaped, bytes that are not UTF-8 become U+FFFD.
void AppendJson(std::string& out, std::string_view homeText, std::string_view dxText, const Row& row);

/// Appends the readable Italian line (UTF-8, without line end): kilometres and miles,
/// both azimuths and the long path.
void AppendText(std::string& out, std::string_view homeText, std::string_view dxText, const Row& row);

/// The pieces the rows are made of, for the log formats' rows: a text with tabs and line
/// breaks as blanks, a JSON string (bytes that are not UTF-8 become U+FFFD), a number
/// with a fixed count of decimals (never "-0").
void AppendPlainText(std::string& out, std::string_view text);
void AppendJsonString(std::string& out, std::string_view text);
void AppendFixed(std::string& out, double value, int decimals);

/// Whether a text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text);

}  // namespace velmora::qrbtool
