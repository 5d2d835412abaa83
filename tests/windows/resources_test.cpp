// The programs' resources as Windows reads them: version information from the changelog, the
// manifest that makes them aware of each screen's scale, and the viewers' icons, which are the
// PNG files of their menu entries (the explore launchers carry their viewer's).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Program {
    const char* name;      // the file's, without .exe
    const char* assembly;  // the manifest's, after "trisum-suite."
    const char* icon;      // the icon file's name, or null for none
};

const Program programs[] = {
    {"trisum_view", "trisum_view", "trisum_view"},
    {"trigrid_view", "trigrid_view", "trigrid_view"},
    {"trisum_pairs", "trisum_pairs", nullptr},
    {"triples_1000", "triples_1000", nullptr},
    {"triples_10000", "triples_10000", nullptr},
    {"triples_sorted", "triples_sorted", nullptr},
    {"trisum_view explore", "trisum_view_explore", "trisum_view"},
    {"trigrid_view explore", "trigrid_view_explore", "trigrid_view"},
};

// The programs are built beside this test.
std::string program_path(const Program& p) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + p.name + ".exe";
}

// The program's version information: its fixed part and its US English strings.
struct VersionInfo {
    bool found = false;
    unsigned numbers[4] = {};
    std::string string(const char* name) const {
        const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(data.data(), key.c_str(), &value, &length) || length == 0) return "";
        return std::string(static_cast<const char*>(value), length - 1);  // without its NUL
    }
    std::vector<char> data;
};

VersionInfo version_info(const std::string& path) {
    VersionInfo info;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return info;
    info.data.resize(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, info.data.data())) return info;
    void* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data.data(), "\\", &fixed, &length) ||
        length < sizeof(VS_FIXEDFILEINFO))
        return info;
    const auto* f = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    info.numbers[0] = HIWORD(f->dwFileVersionMS);
    info.numbers[1] = LOWORD(f->dwFileVersionMS);
    info.numbers[2] = HIWORD(f->dwFileVersionLS);
    info.numbers[3] = LOWORD(f->dwFileVersionLS);
    info.found = true;
    return info;
}

// The program's resource `name` of `type` as bytes, or "" if it has none.
std::string resource(HMODULE module, LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(module, name, type);
    if (found == nullptr) return "";
    HGLOBAL loaded = LoadResource(module, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes != nullptr ? std::string(bytes, SizeofResource(module, found)) : "";
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Resources, VersionInformationFromTheChangelog) {
    // "1.1.0" as four numbers, the missing ones 0
    unsigned expected[4] = {};
    sscanf(SUITE_VERSION, "%u.%u.%u.%u", &expected[0], &expected[1], &expected[2], &expected[3]);
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const VersionInfo info = version_info(program_path(p));
        ASSERT_TRUE(info.found) << "no version information";
        for (int i = 0; i < 4; ++i) EXPECT_EQ(info.numbers[i], expected[i]) << "number " << i;
        EXPECT_EQ(info.string("FileVersion"), SUITE_VERSION);
        EXPECT_EQ(info.string("ProductVersion"), SUITE_VERSION);
        EXPECT_EQ(info.string("ProductName"), "trisum suite");
        EXPECT_EQ(info.string("OriginalFilename"), std::string(p.name) + ".exe");
        EXPECT_EQ(info.string("LegalCopyright"), SUITE_COPYRIGHT);
        EXPECT_NE(info.string("FileDescription"), "");
    }
}

TEST(Resources, ManifestAwareOfEachScreensScale) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        HMODULE module = LoadLibraryExA(program_path(p).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        // RT_MANIFEST 1: the manifest a process starts with.
        const std::string manifest = resource(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
        FreeLibrary(module);
        EXPECT_NE(manifest.find("name=\"trisum-suite." + std::string(p.assembly) + "\""),
                  std::string::npos)
            << manifest;
        EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;
        EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    }
}

// Each size Windows asks for is the committed icon of that size, byte for byte, and loads.
TEST(Resources, ViewersCarryTheirMenuEntriesIcons) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        HMODULE module = LoadLibraryExA(program_path(p).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        std::string group = resource(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(14));
        EXPECT_EQ(!group.empty(), p.icon != nullptr) << "an icon group";
        if (p.icon != nullptr) {
            for (int size : {48, 128}) {
                SCOPED_TRACE(size);
                const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(group.data()),
                                                           TRUE, size, size, LR_DEFAULTCOLOR);
                ASSERT_NE(id, 0);
                const std::string image =
                    resource(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));
                const std::string committed =
                    file_bytes(std::string(ICON_DIR) + "/" + std::to_string(size) + "x" +
                               std::to_string(size) + "/" + p.icon + ".png");
                ASSERT_FALSE(committed.empty());
                EXPECT_EQ(image, committed);
                HICON icon = static_cast<HICON>(
                    LoadImageA(module, MAKEINTRESOURCEA(1), IMAGE_ICON, size, size, 0));
                ASSERT_NE(icon, nullptr) << "Windows cannot load the icon";
                ICONINFO parts{};
                ASSERT_TRUE(GetIconInfo(icon, &parts));
                BITMAP colours{};
                GetObjectA(parts.hbmColor, sizeof colours, &colours);
                EXPECT_EQ(colours.bmWidth, size);
                EXPECT_EQ(colours.bmHeight, size);
                DeleteObject(parts.hbmColor);
                DeleteObject(parts.hbmMask);
                DestroyIcon(icon);
            }
        }
        FreeLibrary(module);
    }
}

}  // namespace
