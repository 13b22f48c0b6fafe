// A map written to a file, for the window's "Salva immagine..." and velmora-qrb --map.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>

#include "azmap/drawing.h"
#include "azmap/map_file.h"

namespace velmora::mapdraw {

/// Why a map was not written.
/// nameRefused: the name asks for no format (azmap::MapFormatOf); nothing was touched.
/// cause:       in Italian (UTF-8): azmap::kMapNameRefused, the system's cause
///              (SystemErrorText: "file inesistente", "spazio esaurito sul dispositivo"),
///              or "PNG non scritto: " and why the encoder itself failed.
struct MapFileProblem {
    bool nameRefused = false;
    std::string cause;

    /// "NAME: cause", with the file's name as the caller shows it.
    std::string message(std::string_view shownName) const { return std::string(shownName) + ": " + cause; }
};

/// The bytes of the map file in the format given: PNG (needs a QGuiApplication, for the
/// labels' fonts) or SVG. Encoded in memory, so that the PNG encoder never meets the disc,
/// whose failures it would tell in words of its own. Nothing when encoded, else why not.
std::optional<MapFileProblem> EncodeMap(const azmap::MapScene& scene, azmap::MapFormat format, QByteArray& bytes);

/// Writes the scene to the file at path (UTF-8) as its name asks, by azmap::MapFormatOf:
/// PNG (needs a QGuiApplication, for the labels' fonts) or SVG. The file is written beside
/// its final name and renamed into place, so a failure leaves an old file as it was; a
/// symbolic link is followed, an old file keeps its permissions, a new one gets those the
/// umask leaves. Nothing when written, else why not.
std::optional<MapFileProblem> WriteMapFile(const azmap::MapScene& scene, const std::string& path);

}  // namespace velmora::mapdraw
