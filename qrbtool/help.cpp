#include "qrbtool/help.h"

#include <algorithm>
#include <string_view>

#include "qrbtool/output.h"
#include "qrbtool/rotctld_mode.h"

namespace velmora::qrbtool {
namespace {

const char kAbout[] =
    "Calcola QRB (distanza) e azimut tra due locator, come Velmora, e in pi\xC3\xB9 il percorso\n"
    "lungo, le miglia e la distanza sull'ellissoide WGS84.\n"
    "\n"
    "Senza HOME DX (o con -) legge dallo standard input, o dai file di -f, una coppia per\n"
    "riga: due locator separati da spazi o tab, o con --home anche il solo locator DX; le\n"
    "righe vuote e quelle che iniziano con # sono saltate. L'input, anche un log, pu\xC3\xB2 essere\n"
    "UTF-8 (con o senza BOM) o UTF-16 con BOM, con righe finite da LF, CR LF o CR.\n"
    "\n";

std::string statuses() {
    return "\n"
           "Stato d'uscita: 0 tutto calcolato, 1 qualche riga o locator rifiutato o un errore di\n"
           "lettura o scrittura, 2 uso errato. Per --edi: 0 il log ha il punteggio dichiarato, 1 un\n"
           "punto dichiarato \xC3\xA8 diverso o non si verifica o il log non si legge per intero, 2 non \xC3\xA8\n"
           "REG1TEST. Con --fix: 0 scritto e ora giusto, 1 nulla scritto (il file \xC3\xA8 com'era), 3\n"
           "scritto, ma resta qualcosa che non si corregge. Per --rotctld: 0 comando eseguito (con\n"
           "--wait: arrivato), 1 rifiutato, rotore non raggiungibile, nessuna risposta o non\n"
           "arrivato entro " + WaitLimitText() + ", 2 uso errato. Per --call: 0 ogni nominativo ha la sua entit\xC3\xA0, 1\n"
           "uno non ne ha o il cty.dat non si legge, 2 uso errato o un cty.dat non valido.\n";
}

constexpr std::size_t kWidth = 80;       // a console's columns, which no line of the help passes
constexpr std::size_t kTitleColumn = 19;  // where the texts start; a title needs 2 blanks before them

// Columns a UTF-8 text takes: one a code point.
std::size_t columns(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The units as given, each line started by first and then by rest, as many units a line as
// fit in kWidth; a unit wider than a line has one of its own.
std::string wrapped(const std::vector<std::string_view>& units, std::string_view first, std::string_view rest) {
    std::string text(first);
    std::size_t used = columns(first), start = used;
    for (const std::string_view unit : units) {
        if (used > start && used + 1 + columns(unit) > kWidth) {
            text += "\n";
            text += rest;
            used = start = columns(rest);
        }
        if (used > start) {
            text += ' ';
            ++used;
        }
        text += unit;
        used += columns(unit);
    }
    return text + "\n";
}

// The words of a text, whatever blanks or line ends separate them; in a synopsis a
// bracketed group is one word, never split across lines.
std::vector<std::string_view> words(std::string_view text, bool keepGroups = false) {
    std::vector<std::string_view> found;
    int depth = 0;
    std::size_t begin = std::string_view::npos;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        const bool separates = (c == ' ' || c == '\n') && (!keepGroups || depth == 0);
        depth += keepGroups ? (c == '[') - (c == ']') : 0;
        if (separates && begin != std::string_view::npos) {
            found.push_back(text.substr(begin, i - begin));
            begin = std::string_view::npos;
        } else if (!separates && begin == std::string_view::npos) {
            begin = i;
        }
    }
    return found;
}

// Paragraphs (an empty line between two) filled to the console's width.
std::string filled(std::string_view text) {
    std::string h;
    while (!text.empty()) {
        const std::size_t end = text.find("\n\n");
        h += wrapped(words(text.substr(0, end)), "", "");
        if (end == std::string_view::npos)
            break;
        h += "\n";
        text.remove_prefix(end + 2);
    }
    return h;
}

// Each form of the command line, its continuation lines under the first option. A form
// runs on to the next line that names the tool: the lines between (as the usage shown
// after an error has them, within 80 columns) continue it.
std::string synopsis() {
    std::string h;
    for (std::string_view rest = kSynopsis; !rest.empty();) {
        std::size_t end = rest.find('\n');
        while (end != std::string_view::npos && end + 1 < rest.size()) {
            const std::size_t next = rest.find('\n', end + 1);
            if (rest.substr(end + 1, next - end - 1).find(kToolName) != std::string_view::npos)
                break;
            end = next;
        }
        const std::string_view form = rest.substr(0, end);
        const std::size_t tool = form.find(kToolName);
        const std::size_t indent = tool == std::string_view::npos ? 0 : tool + std::string_view(kToolName).size() + 1;
        const std::string_view lead = form.substr(0, std::min(indent, form.size()));
        h += wrapped(words(form.substr(lead.size()), true), lead, std::string(indent, ' '));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return h;
}

}  // namespace

std::string HelpText(const std::vector<HelpEntry>& options) {
    std::string h = synopsis() + filled(kAbout);
    for (const HelpEntry& e : options) {
        std::string title = "  " + e.title;
        if (title.size() > kTitleColumn - 2) {
            h += title + "\n";
            title.clear();
        }
        title.resize(kTitleColumn, ' ');
        h += wrapped(words(e.text), title, std::string(kTitleColumn, ' '));
    }
    return h + "\n" + filled(statuses());
}

}  // namespace velmora::qrbtool
