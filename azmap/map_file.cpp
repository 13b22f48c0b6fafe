/*
 * Reads a map's format from the ending of its name and adds the ending where the name asks for
 * another format or none.
 */
#include "map_file.h"

#include <algorithm>

namespace velmora::azmap {

std::optional<MapFormat> MapFormatOf(std::string_view name) {
    const auto endsWith = [&](std::string_view tail) {
        if (name.size() < tail.size())
            return false;
        // Only the name's letters are folded, so a tail must be given in lower case: 'P' - 'A' +
        // 'a' matches 'p'. The length check above keeps the start iterator inside the name.
        return std::equal(tail.begin(), tail.end(), name.end() - static_cast<std::ptrdiff_t>(tail.size()),
                          [](char t, char f) { return f == t || (f >= 'A' && f <= 'Z' && f - 'A' + 'a' == t); });
    };
    if (endsWith(".png"))
        return MapFormat::Png;
    if (endsWith(".svg"))
        return MapFormat::Svg;
    return std::nullopt;
}

std::string_view MapEnding(MapFormat format) { return format == MapFormat::Svg ? ".svg" : ".png"; }

std::string NameForFormat(std::string_view name, MapFormat format) {
    std::string saved(name);
    if (MapFormatOf(name) != format)
        saved += MapEnding(format);
    return saved;
}

}  // namespace velmora::azmap
