// The program file's version record and icon, read back from a program that links the
// compiled resource script, as Explorer and the shell would read them.
//
//   velmora_resources_test ICO_FILE [PROGRAM.exe]
// ICO_FILE is the icon file the script names; its directory says which sizes to expect.
// PROGRAM.exe, when given, is read instead of this program, as a data file.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "expected_resources.h"

namespace {

std::string gIcoFile;
std::wstring gProgram;  // empty: this program itself

std::wstring programPath() {
    if (!gProgram.empty())
        return gProgram;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return self;
}

HMODULE programModule() {
    if (gProgram.empty())
        return GetModuleHandleW(nullptr);
    static const HMODULE loaded =
        LoadLibraryExW(gProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    return loaded;
}

std::string utf8(std::wstring_view w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::vector<unsigned char> versionRecord() {
    const std::wstring path = programPath();
    DWORD ignored = 0;
    std::vector<unsigned char> data(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (data.empty() || !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()))
        data.clear();
    return data;
}

// One node of the record's tree: length, value length, type, key, value, children, each
// aligned on four bytes from the start of the record.
struct Node {
    std::wstring key;
    const unsigned char* value;
    std::size_t valueBytes;
    std::vector<Node> children;
};

std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

Node parse(const unsigned char* base, std::size_t at) {
    const auto* words = reinterpret_cast<const std::uint16_t*>(base + at);
    const std::size_t length = words[0], valueLength = words[1], isText = words[2];
    Node node;
    node.key = reinterpret_cast<const wchar_t*>(words + 3);
    std::size_t pos = align4(at + 6 + (node.key.size() + 1) * 2);
    node.value = base + pos;
    node.valueBytes = isText ? valueLength * 2 : valueLength;
    pos = align4(pos + node.valueBytes);
    while (pos + 6 <= at + length) {
        const std::uint16_t childLength = *reinterpret_cast<const std::uint16_t*>(base + pos);
        if (childLength == 0)
            break;
        node.children.push_back(parse(base, pos));
        pos = align4(pos + childLength);
    }
    return node;
}

TEST(VersionRecord, FixedPartCarriesTheVersionAndKind) {
    const auto data = versionRecord();
    ASSERT_FALSE(data.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
    ASSERT_EQ(size, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD ms = MAKELONG(kVersion[1], kVersion[0]), ls = MAKELONG(kVersion[3], kVersion[2]);
    EXPECT_EQ(fixed->dwFileVersionMS, ms);
    EXPECT_EQ(fixed->dwFileVersionLS, ls);
    EXPECT_EQ(fixed->dwProductVersionMS, ms);
    EXPECT_EQ(fixed->dwProductVersionLS, ls);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);  // no debug, pre-release or patched build
}

TEST(VersionRecord, OneItalianTranslationInCodePage1252) {
    const auto data = versionRecord();
    ASSERT_FALSE(data.empty());
    WORD* pair = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pair), &size));
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(pair[0], 0x0410);
    EXPECT_EQ(pair[1], 1252);
}

TEST(VersionRecord, StringBlockHoldsExactlyTheExpectedTexts) {
    const auto data = versionRecord();
    ASSERT_FALSE(data.empty());
    const Node root = parse(data.data(), 0);
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");

    std::map<std::string, std::string> found;
    int blocks = 0;
    for (const Node& part : root.children) {
        if (part.key != L"StringFileInfo")
            continue;
        for (const Node& block : part.children) {
            ++blocks;
            // the block is named after the translation it belongs to
            EXPECT_EQ(block.key, L"041004e4");
            for (const Node& s : block.children) {
                const auto* v = reinterpret_cast<const wchar_t*>(s.value);
                std::wstring text(v, s.valueBytes / 2);
                while (!text.empty() && text.back() == L'\0')
                    text.pop_back();
                found[utf8(s.key)] = utf8(text);
            }
        }
    }
    EXPECT_EQ(blocks, 1);

    std::map<std::string, std::string> expected(std::begin(kStrings), std::end(kStrings));
    EXPECT_EQ(found, expected);

    // and through the documented query, as Explorer reads one field
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        const std::wstring query = L"\\StringFileInfo\\041004e4\\" + std::wstring(key.begin(), key.end());
        wchar_t* text = nullptr;
        UINT chars = 0;
        ASSERT_TRUE(VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &chars));
        EXPECT_EQ(utf8(text), value);
    }
}

struct IconSize {
    int width, height, bits;
    auto operator<=>(const IconSize&) const = default;
};

// The sizes an .ico file holds, from its directory (a width or height of 0 means 256).
std::vector<IconSize> icoFileSizes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<IconSize> sizes;
    if (b.size() < 6 || b[2] != 1)
        return sizes;
    const int count = b[4] | b[5] << 8;
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= static_cast<int>(b.size()); ++i) {
        const unsigned char* e = &b[6 + 16 * i];
        sizes.push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256, e[6] | e[7] << 8});
    }
    return sizes;
}

#pragma pack(push, 2)
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) {
    auto& names = *reinterpret_cast<std::vector<std::wstring>*>(out);
    names.push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name);
    return TRUE;
}

TEST(Icon, GroupHoldsEverySizeOfTheIconFileAndEachLoads) {
    const std::vector<IconSize> fileSizes = icoFileSizes(gIcoFile);
    ASSERT_FALSE(fileSizes.empty()) << gIcoFile;

    const HMODULE self = programModule();
    ASSERT_TRUE(self);
    std::vector<std::wstring> groups;
    EnumResourceNamesW(self, RT_GROUP_ICON, collectName, reinterpret_cast<LONG_PTR>(&groups));
    ASSERT_EQ(groups.size(), 1u);  // the first group is the one the shell shows
    const HRSRC found = FindResourceW(self, groups[0].c_str(), RT_GROUP_ICON);
    ASSERT_TRUE(found);
    auto* dir = static_cast<BYTE*>(LockResource(LoadResource(self, found)));
    ASSERT_TRUE(dir);
    const WORD count = *reinterpret_cast<WORD*>(dir + 4);
    const auto* entries = reinterpret_cast<const GroupEntry*>(dir + 6);

    std::vector<IconSize> groupSizes;
    for (WORD i = 0; i < count; ++i)
        groupSizes.push_back({entries[i].width ? entries[i].width : 256, entries[i].height ? entries[i].height : 256,
                              entries[i].bits});
    EXPECT_EQ(groupSizes, fileSizes);

    for (const IconSize& size : fileSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // the image the shell picks for this size is the one drawn for it, not a scaled one
        const int id = LookupIconIdFromDirectoryEx(dir, TRUE, size.width, size.height, LR_DEFAULTCOLOR);
        ASSERT_NE(id, 0);
        const HRSRC image = FindResourceW(self, MAKEINTRESOURCEW(id), RT_ICON);
        ASSERT_TRUE(image);
        // the picked image is drawn at this size: its own header says so, not a scaling
        const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(self, image)));
        EXPECT_EQ(header->biWidth, size.width);
        EXPECT_EQ(header->biHeight, 2 * size.height);  // colour and mask
        const HICON icon = CreateIconFromResourceEx(static_cast<BYTE*>(LockResource(LoadResource(self, image))),
                                                    SizeofResource(self, image), TRUE, 0x00030000, size.width,
                                                    size.height, LR_DEFAULTCOLOR);
        ASSERT_TRUE(icon);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, size.width);
        EXPECT_EQ(info.hbmColor ? bm.bmHeight : bm.bmHeight / 2, size.height);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);

        const HANDLE loaded = LoadImageW(self, groups[0].c_str(), IMAGE_ICON, size.width, size.height, 0);
        EXPECT_TRUE(loaded);
        DestroyIcon(static_cast<HICON>(loaded));
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s ICO_FILE [PROGRAM.exe]\n", argv[0]);
        return 2;
    }
    gIcoFile = argv[1];
    if (argc == 3) {
        const int n = MultiByteToWideChar(CP_ACP, 0, argv[2], -1, nullptr, 0);
        gProgram.resize(static_cast<std::size_t>(n));
        MultiByteToWideChar(CP_ACP, 0, argv[2], -1, gProgram.data(), n);
        gProgram.pop_back();  // the terminating null
    }
    return RUN_ALL_TESTS();
}
