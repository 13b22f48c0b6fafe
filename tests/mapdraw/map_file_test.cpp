// The map file the window's "Salva immagine..." writes: a write that fails leaves the old
// file as it was, and nothing of its own beside it.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "azmap/drawing.h"
#include "mapdraw/map_file.h"

namespace {

using namespace velmora;

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

azmap::MapScene scene(int side) {
    azmap::MapRequest request;
    request.home = {41.5, -13};
    request.homeText = "JN61";
    request.width = request.height = side;
    return azmap::BuildScene(request);
}

// A disc that takes no more than a few bytes: what `ulimit -f` does, as a full disc would.
class SmallDisc {
public:
    explicit SmallDisc(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &was_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);  // a write beyond it fails with EFBIG
        rlimit small = was_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallDisc() {
        setrlimit(RLIMIT_FSIZE, &was_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit was_{};
    void (*previous_)(int) = nullptr;
};

class MapFile : public testing::TestWithParam<const char*> {};

TEST_P(MapFile, AFailedWriteLeavesTheOldFile) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / (std::string("velmora-map-file-test-") + GetParam());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (std::string("mappa.") + GetParam());
    ASSERT_FALSE(mapdraw::WriteMapFile(scene(200), file.string()));
    const std::string old = bytesOf(file);
    {
        SmallDisc disc(old.size() + 1);
        const std::optional<mapdraw::MapFileProblem> problem = mapdraw::WriteMapFile(scene(1000), file.string());
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->cause, "file troppo grande");
    }
    EXPECT_EQ(bytesOf(file), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Formats, MapFile, testing::Values("png", "svg"));

}  // namespace

int main(int argc, char** argv) {
    // fonts for the labels, without a display
    int qtArgc = 3;
    char name[] = "map_file_test", platform[] = "-platform", offscreen[] = "offscreen";
    char* qtArgv[] = {name, platform, offscreen, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
