// What a resolved call is, in the words velmora-qrb --call and the window "Nominativo" both
// show: one writer, so that the two cannot tell a call apart differently.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cty/resolve.h"

namespace velmora::cty {

/// The 6-character locator of the point the way leads to (Resolution::centre): "IL28GH".
/// Only for a call of an entity; a file's point is always on the grid (ParseCountryFile
/// keeps every centre within -90..90 and -180..180).
std::string PointLocator(const Resolution& r);

/// That point and which one of the file it is, UTF-8: "IL28GH (centro dell'entità)",
/// "IL27GS (il punto del file per il prefisso EB8)", "IL28GH (il punto del file per
/// questo nominativo)". Only for a call of an entity.
std::string PointText(const Resolution& r);

/// Why a call has no entity, UTF-8, lower case: "mobile marittimo, di nessuna entità",
/// "mobile aeronautico, di nessuna entità", "nessuna entità del file per questo
/// nominativo" (also for an entity's, which has no such reason).
std::string NoEntityText(const Resolution& r);

/// The local standard time with its offset: "13:05 (UTC+0)", "07:35 (UTC+5:30)".
/// @param utcOffset   hours EAST of UTC, as LocalTimeText takes it.
/// @param utcSeconds  the moment, seconds since 1970-01-01 00:00 UTC.
std::string LocalTimeAndOffsetText(double utcOffset, std::int64_t utcSeconds);

/// A way's length and bearing in whole numbers as the classic results show them:
/// "2946 km, azimut 231°"; without a bearing (both ends on one point, for the long path)
/// "20004 km, in ogni direzione".
/// @param km       the distance, truncated toward zero as the classic window does.
/// @param azimuth  degrees from north, clockwise, likewise truncated; none for no direction.
std::string WayText(double km, std::optional<double> azimuth);

}  // namespace velmora::cty
