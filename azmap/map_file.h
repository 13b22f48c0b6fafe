// Which file a map is written as: the one rule of the window's "Salva immagine..." and of
// velmora-qrb --map.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::azmap {

/// The formats a map is written in.
enum class MapFormat { Png, Svg };

/// The format a file's name asks for: it ends in ".png" or ".svg", the letters in either
/// case (ASCII only: "mappa.PNG", "x.Svg"); nothing for any other name, one that is only
/// the ending included (".png" asks for PNG).
std::optional<MapFormat> MapFormatOf(std::string_view name);

/// The ending of a format's files: ".png", ".svg".
std::string_view MapEnding(MapFormat format);

/// The name a map is saved under where a dialog gives the name and the type apart (the
/// window's "Salva immagine..."), so that the type chosen gives the format: the name as it
/// is when it asks for that format (MapFormatOf), else the name with the format's ending
/// added ("mappa" and "mappa.jpg" as PNG: "mappa.png", "mappa.jpg.png"; "mappa.png" as SVG:
/// "mappa.png.svg"), as Windows' own dialog does. Never fails.
std::string NameForFormat(std::string_view name, MapFormat format);

/// Why a name that asks for no format is refused, in Italian (UTF-8).
inline constexpr const char* kMapNameRefused = "il nome deve finire in .png o .svg";

}  // namespace velmora::azmap
