#include "coordinate_report.h"

#include <cmath>
#include <cstdio>

namespace velmora {
namespace {

std::string wholeNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string line(const char* label, double v, const char* positive, const char* negative) {
    const double magnitude = std::fabs(v);
    const double degrees = std::floor(magnitude);
    const double minutes = std::floor(60 * (magnitude - degrees));
    return std::string(label) + wholeNumber(degrees) + " Gradi e " + wholeNumber(minutes) + " primi " +
           (v >= 0 ? positive : negative) + "\r";
}

std::string latitudeLine(const char* label, const std::optional<double>& v) {
    return line(label, v.value_or(0), "Nord", "Sud");
}

std::string longitudeLine(const char* label, const std::optional<double>& v) {
    return line(label, v.value_or(0), "Ovest", "Est");
}

}  // namespace

ReportBox CoordinateReport(const StationCoords& coords, std::string_view homeText) {
    if (homeText.empty() || !coords.LxLat) {
        return {"ATTENZIONE !!!\r\rNon sono stati introdotti dati\rVALIDI o non \xC3\xA8 stato effettuato\r"
                "NESSUN Calcolo...\r",
                "Errore !!!", kBoxCritical};
    }
    std::string text = "Coordinate  dei Locators dati: \r\r";
    text += latitudeLine("Latitudine QTH Locale ", coords.LxLat);
    text += longitudeLine("Longitudine QTH Locale ", coords.LxLon);
    text += "\r";
    text += latitudeLine("Latitudine QTH DX ", coords.DxLat);
    text += longitudeLine("Longitudine QTH DX ", coords.DxLon);
    return {text, "Coordinate...", kBoxInformation};
}

}  // namespace velmora
