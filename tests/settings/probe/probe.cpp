// Prints the generated header's values one a line, and writes the name as the UTF-16 that
// QStringLiteral would build from it to the file given as argument.
#include <cstdio>
#include <initializer_list>

#include "settings/build_settings.h"

int main(int argc, char* argv[]) {
    for (const char* value : {VELMORA_HOME_URL, VELMORA_AUTHOR_NAME, VELMORA_AUTHOR_CALL, VELMORA_AUTHOR_EMAIL,
                              VELMORA_APP_ID, VELMORA_VERSION, VELMORA_DESCRIPTION, "joined: " VELMORA_AUTHOR_CALL})
        std::printf("%s\n", value);
    if (argc > 1) {
        static constexpr char16_t kWide[] = u"" VELMORA_AUTHOR_NAME;
        if (std::FILE* f = std::fopen(argv[1], "wb")) {
            std::fwrite(kWide, sizeof(char16_t), sizeof kWide / sizeof(char16_t) - 1, f);
            std::fclose(f);
        }
    }
    return 0;
}
