// Which display the program asks Qt for, from its command line and environment.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/displaychoice.h"

namespace {

struct Case {
    const char* name;
    const char* commandLine;  // split at spaces
    const char* qpaPlatform;  // null: unset
    const char* display;
    const char* waylandDisplay;
    const char* platform;  // what QT_QPA_PLATFORM is set to; "" leaves it alone
    bool found;
};

const Case kCases[] = {
    {"x11_session", "Velmora", nullptr, ":0", nullptr, "xcb", true},
    // XWayland gives always-on-top, which Wayland itself has no protocol for
    {"wayland_session_with_xwayland", "Velmora", nullptr, ":0", "wayland-0", "xcb;wayland", true},
    {"wayland_without_xwayland", "Velmora", nullptr, nullptr, "wayland-0", "wayland", true},
    {"user_chose_wayland", "Velmora", "wayland", ":0", "wayland-0", "", true},
    {"user_chose_offscreen_without_display", "Velmora", "offscreen", nullptr, nullptr, "", true},
    {"platform_on_the_command_line", "Velmora -platform offscreen", nullptr, nullptr, nullptr, "", true},
    {"platform_with_two_dashes", "Velmora --platform xcb", nullptr, nullptr, nullptr, "", true},
    {"platform_word_without_a_value", "Velmora -platform", nullptr, nullptr, nullptr, "", false},
    {"empty_variables_count_as_unset", "Velmora", "", "", "", "", false},
    {"no_display_at_all", "Velmora", nullptr, nullptr, nullptr, "", false},
};

class ChooseDisplayTest : public testing::TestWithParam<Case> {};

TEST_P(ChooseDisplayTest, Decides) {
    const Case& c = GetParam();
    std::vector<std::string> words;
    std::istringstream split(c.commandLine);
    for (std::string w; split >> w;)
        words.push_back(w);
    std::vector<char*> args;
    for (std::string& w : words)
        args.push_back(w.data());

    const velmora::DisplayChoice choice = velmora::ChooseDisplay(args, c.qpaPlatform, c.display, c.waylandDisplay);
    EXPECT_EQ(choice.platform, c.platform);
    EXPECT_EQ(choice.found, c.found);
}

INSTANTIATE_TEST_SUITE_P(Environments, ChooseDisplayTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
