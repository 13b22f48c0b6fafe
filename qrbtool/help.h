// velmora-qrb --help, laid out from the rows of the table of options, so that the help
// can neither leave an option out nor name one that is not there.
#pragma once

#include <string>
#include <vector>

#include "qrbtool/option_names.h"

namespace velmora::qrbtool {

/// One option as --help lists it.
struct HelpEntry {
    std::string title;  ///< "-f, --file FILE"
    std::string text;   ///< Italian; blanks and '\n' alike separate its words
};

/// The whole help: the synopsis, what the tool does, the options in two columns (a title
/// too wide for the first gets a line of its own), then the exit statuses; every line within
/// 80 columns (code points), the texts filled to that width.
std::string HelpText(const std::vector<HelpEntry>& options);

/// The same from a table of options, whose rows have the option's names and its help.
template <typename Table>
std::string HelpText(const Table& table) {
    std::vector<HelpEntry> entries;
    for (const auto& row : table)
        entries.push_back({OptionTitle(row.names), row.help});
    return HelpText(entries);
}

}  // namespace velmora::qrbtool
