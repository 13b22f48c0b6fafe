#include "qrbtool/command_line.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "text/printable.h"

namespace velmora::qrbtool {
namespace {

// The first name of each option that passes a test, the modes' own aside.
template <typename Pick>
std::vector<std::string> optionNames(std::span<const OptionDef> table, Pick pick) {
    std::vector<std::string> names;
    for (const OptionDef& d : table)
        if (d.selects == Mode::Pairs && pick(d))
            names.emplace_back(d.names.longName ? d.names.longName : d.names.shortName);
    return names;
}


}  // namespace

std::string ModeNames(std::span<const OptionDef> table, unsigned modes) {
    std::string names;
    for (const OptionDef& d : table)
        if (d.selects != Mode::Pairs && (modes & bit(d.selects)))
            names += (names.empty() ? "" : " o ") + std::string(d.names.longName);
    return names.empty() ? "le coppie" : names;
}


std::string ReadArguments(std::span<const OptionDef> table, int argc, char** argv, Options& o,
                          std::vector<const OptionDef*>& given) {
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnd && arg == "/?") {  // how Windows' own commands are asked for their help
            o.mode = Mode::Help;
            return "";
        }
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            o.arguments.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else {
            std::optional<std::string> value;
            const OptionDef* def = std::find_if(table.data(), table.data() + table.size(),
                                                [&](const OptionDef& d) { return ReadsAs(d.names, arg, value); });
            if (def == table.data() + table.size())
                return "opzione sconosciuta: " + Printable(arg);
            if (def->names.value && !value) {
                if (i + 1 == argc)
                    return "manca il valore di " + std::string(arg);
                value = argv[++i];
            }
            // a mode's own option says so itself; of any other only the last would count
            if (def->names.value && !def->repeatable && def->selects == Mode::Pairs &&
                std::find(given.begin(), given.end(), def) != given.end())
                return std::string(def->names.longName ? def->names.longName : def->names.shortName) +
                       " dato due volte: " + Printable(*value) + " \xC3\xA8 il secondo";
            def->apply(o, value.value_or(""));
            if (!o.problem.empty())
                return o.problem;
            if (o.mode == Mode::Help || o.mode == Mode::Version)
                return "";
            given.push_back(def);
        }
    }
    return "";
}


std::string MisplacedOption(std::span<const OptionDef> table, const std::vector<const OptionDef*>& given, Mode mode) {
    for (const OptionDef* d : given) {
        if (d->modes & bit(mode))
            continue;
        if ((d->modes & kPairs) == 0) {
            const auto names = optionNames(table, [&](const OptionDef& e) { return e.modes == d->modes; });
            return ItalianList(names) + (names.size() == 1 ? " va" : " vanno") + " con " + ModeNames(table, d->modes);
        }
        return "con " + ModeNames(table, bit(mode)) + " vanno solo " +
               ItalianList(optionNames(table, [&](const OptionDef& e) { return (e.modes & bit(mode)) && e.modes != kEvery; }));
    }
    return "";
}


}  // namespace velmora::qrbtool
