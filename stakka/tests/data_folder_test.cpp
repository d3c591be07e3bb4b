/*
 * Checks how the folder with the help pages is found from the program's folder. Each case builds a
 * small tree in a fresh temporary folder, may rename part of it, and compares the answer of
 * FindDataFolder with the expected path.
 */
#include "platform/folders/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "stakka-XXXXXX").string();
        // mkdtemp writes the real name over the X characters, so it needs a modifiable string. On
        // failure path_ stays empty.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the original still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The paths are relative to the scratch folder.
struct LookupCase {
    const char* name;
    std::vector<const char*> folders;  // made under the scratch folder
    const char* moved_from;            // a tree renamed to moved_to before the lookup, or null
    const char* moved_to;
    const char* program;
    const char* data;  // expected, relative to the scratch folder; "" for none
};

const LookupCase kLookups[] = {
    {"BuildTreeHasTheHelpBesideTheProgram",
     {"build/bin/stakka/help"},
     nullptr,
     nullptr,
     "build/bin/stakka",
     "build/bin/stakka"},
    {"InstalledPrefixReadsItsShareFolder",
     {"usr/bin", "usr/share/stakka/help"},
     nullptr,
     nullptr,
     "usr/bin",
     "usr/share/stakka"},
    {"PrefixMovedAfterInstallStillFindsIt",
     {"opt/games/bin", "opt/games/share/stakka/help"},
     "opt/games",
     "unpacked",
     "unpacked/bin",
     "unpacked/share/stakka"},
    {"MissingPagesLeaveTheWorkingDirectory",
     {"usr/bin", "usr/share/stakka"},
     nullptr,
     nullptr,
     "usr/bin",
     ""},
};

class DataFolderLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(DataFolderLookup, FindsTheFolderOfTheHelpPages) {
    const LookupCase& c = GetParam();
    ScratchFolder scratch;
    const fs::path root = scratch.Path();
    for (const char* folder : c.folders) {
        fs::create_directories(root / folder);
    }
    if (c.moved_from != nullptr) {
        // Renaming after the tree is built shows that the lookup depends on where the program is
        // now.
        fs::rename(root / c.moved_from, root / c.moved_to);
    }
    // An empty path is the answer when no help folder exists, even if share/stakka itself does.
    EXPECT_EQ(FindDataFolder(root / c.program, "../share/stakka"),
              *c.data ? root / c.data : fs::path());
}

INSTANTIATE_TEST_SUITE_P(Trees, DataFolderLookup, testing::ValuesIn(kLookups),
                         [](const testing::TestParamInfo<LookupCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(DataFolder, TheInstallLayoutIsRelativeToTheProgram) {
    // A relative path is what lets an installed tree be moved as a whole.
    EXPECT_TRUE(InstalledDataFolder().is_relative());
    EXPECT_EQ(InstalledDataFolder().filename(), "stakka");
}

}  // namespace
