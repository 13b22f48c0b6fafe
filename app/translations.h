// Qt's own texts in the program's language.
#pragma once

namespace velmora {

/// Makes the texts that Qt itself supplies (a text field's context menu, the command line's
/// help and errors, the buttons of standard boxes) Italian, as the program's own are: Qt's
/// Italian catalogue qtbase_it.qm, looked for first in translations/ beside the executable
/// (a copy of the program that brings its own Qt, as on Windows), then in Qt's folder; and,
/// for the few texts that catalogue lacks, the program's own table.
/// Installs them into the application object that exists now; call it again for a new one.
/// @return false when Qt's catalogue was not found: then only the program's table applies.
bool InstallItalianTranslations();

}  // namespace velmora
