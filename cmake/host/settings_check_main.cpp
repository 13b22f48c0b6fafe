// velmora_settings_check SETTING VALUE: prints the value as the generated files carry it and
// ends with 0, or prints the setting's name and what is wrong with it to standard error and
// ends with 1.
#include <cstdio>

#include "settings_check.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SETTING VALUE\n", argv[0]);
        return 2;
    }
    if (const std::string found = velmora::settings::problem(argv[1], argv[2]); !found.empty()) {
        std::fprintf(stderr, "%s %s", argv[1], found.c_str());
        return 1;
    }
    std::printf("%s", velmora::settings::written(argv[1], argv[2]).c_str());
    return 0;
}
