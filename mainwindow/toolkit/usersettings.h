// What the windows keep between runs (the map's size, zoom and beam, the rotator's address
// and offset, the Sun window's place, the call window's country file): one place that
// opens it, and the names of the windows' groups in it.
#pragma once

#include <QLatin1StringView>
#include <QSettings>

namespace velmora {

/// The groups of the windows' settings, spelt as the windows' titles.
inline constexpr QLatin1StringView kMapGroup{"Mappa"};
inline constexpr QLatin1StringView kRotorGroup{"Rotore"};
inline constexpr QLatin1StringView kSunGroup{"Sole"};
inline constexpr QLatin1StringView kCallGroup{"Nominativo"};

/// "group/name", the key of a setting in a window's group.
QString SettingsKey(QLatin1StringView group, const char* name);

/// The user's settings: an INI file on every system ("Velmora/Velmora.ini" in the user's
/// configuration folder), so that a test can move it with QSettings::setPath on Windows too.
/// Keys that an earlier version kept under another spelling of a group ("rotore/...") are
/// first moved to the group's own, the old ones removed; where a key is under both, the one
/// under the new spelling wins. (Qt's INI keys ignore case on Windows alone: there the two
/// spellings are one key, read from the last of them in the file.) Reads the file: call it
/// from a window that is being opened or used, never before.
QSettings UserSettings();

}  // namespace velmora
