/*
 * Builds real folder trees under a temporary folder and checks where the game then reads its data
 * and keeps its user files. A table of cases fills a FolderSearch with paths inside that tree and
 * compares both results of findGameFolders. Further tests take the home folder from the account,
 * make the user folder, and carry a failed creation on into loading and saving the records.
 */
#include "platform/folders/game_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "doubles/temp_folder.h"
#include "game/records.h"
#include "shell/disk_file_system.h"

namespace {

namespace fs = std::filesystem;

struct LookupCase {
    const char* name;
    std::vector<const char*> folders;  // made under the scratch folder
    const char* movedFrom;             // a tree renamed to movedTo before the lookup, or null
    const char* movedTo;
    const char* program;
    const char* dataHome;  // absolute ones are taken relative to the scratch folder
    const char* home;
    const char* data;  // expected, relative to the scratch folder; "" for none
    const char* user;
};

// The Graphics folder decides whether a place counts as game data: the last row makes only Sound,
// so no data folder is expected. When Graphics lies beside the program, the user files stay there
// too and the home is not used.
const LookupCase kLookups[] = {
    {"build tree keeps everything beside the program",
     {"build/bin/kubrola/Graphics"},
     nullptr,
     nullptr,
     "build/bin/kubrola",
     "",
     "/home/ann",
     "build/bin/kubrola",
     "build/bin/kubrola"},
    {"installed prefix reads its share folder and keeps files in the data home",
     {"usr/bin", "usr/share/kubrola/Graphics"},
     nullptr,
     nullptr,
     "usr/bin",
     "",
     "/home/ann",
     "usr/share/kubrola",
     "home/ann/.local/share/kubrola"},
    {"prefix moved after install still finds its data",
     {"opt/games/bin", "opt/games/share/kubrola/Graphics"},
     "opt/games",
     "unpacked",
     "unpacked/bin",
     "",
     "/home/ann",
     "unpacked/share/kubrola",
     "home/ann/.local/share/kubrola"},
    {"an absolute XDG data home is used",
     {"usr/bin", "usr/share/kubrola/Graphics"},
     nullptr,
     nullptr,
     "usr/bin",
     "/xdg",
     "/home/ann",
     "usr/share/kubrola",
     "xdg/kubrola"},
    {"a relative XDG data home is ignored",
     {"usr/bin", "usr/share/kubrola/Graphics"},
     nullptr,
     nullptr,
     "usr/bin",
     "xdg",
     "/home/ann",
     "usr/share/kubrola",
     "home/ann/.local/share/kubrola"},
    {"missing data leaves the working directory to the game",
     {"usr/bin", "usr/share/kubrola/Sound"},
     nullptr,
     nullptr,
     "usr/bin",
     "",
     "/home/ann",
     "",
     "home/ann/.local/share/kubrola"},
};

class GameFoldersLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(GameFoldersLookup, FindsDataAndUserFolder) {
    const LookupCase& c = GetParam();
    TempFolder scratch;
    const fs::path root = scratch.path();
    for (const char* folder : c.folders) {
        fs::create_directories(root / folder);
    }
    // The move comes after the tree is made, so the lookup must work from where the program is
    // now: unpacked/bin with ../share/kubrola gives unpacked/share/kubrola.
    if (c.movedFrom != nullptr) {
        fs::rename(root / c.movedFrom, root / c.movedTo);
    }
    // Absolute environment values point into the scratch folder.
    const auto rooted = [&](const std::string& value) {
        // The leading slash is cut off because joining an absolute path would discard the root:
        // "/xdg" becomes xdg inside the scratch folder. A relative "xdg" passes unchanged, so the
        // lookup really sees a relative value.
        return value.empty() || value[0] != '/' ? value : (root / value.substr(1)).string();
    };
    FolderSearch search;
    search.programFolder = root / c.program;
    search.installedData = "../share/kubrola";
    search.dataHome = rooted(c.dataHome);
    search.home = rooted(c.home);

    const GameFolders folders = findGameFolders(search);

    // An empty expectation must compare with an empty path, since joining "" to the root would
    // give the scratch folder itself. Paths compare element by element, so a result that still
    // held ".." would not match.
    EXPECT_EQ(folders.data, *c.data ? root / c.data : fs::path());
    EXPECT_EQ(folders.user, root / c.user);
}

INSTANTIATE_TEST_SUITE_P(Trees, GameFoldersLookup, testing::ValuesIn(kLookups),
                         [](const testing::TestParamInfo<LookupCase>& info) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes an underscore. Two rows must not end up
                             // with the same name.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(GameFolders, WithoutAnyHomeTheFilesGoWhereNothingCanBeWritten) {
    FolderSearch search;
    search.programFolder = "/nonexistent/bin";
    search.installedData = "../share/kubrola";
    EXPECT_EQ(findGameFolders(search).user, fs::path("/.local/share/kubrola"));
}

TEST(GameFolders, WithoutHomeInTheEnvironmentTheAccountsHomeIsUsed) {
    const char* saved = std::getenv("HOME");
    // Copied before the variable is removed, because the pointer from getenv need not stay valid
    // after the environment changes.
    const std::string home = saved != nullptr ? saved : "";
    ::unsetenv("HOME");
    // The search is made while HOME is unset, and HOME is put back before the first assertion, so
    // a failure cannot leave later tests without it.
    const FolderSearch search = currentFolderSearch("/opt/x/bin");
    if (saved != nullptr) {
        ::setenv("HOME", home.c_str(), 1);
    }
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(search.home, account->pw_dir);
    EXPECT_EQ(search.programFolder, fs::path("/opt/x/bin"));
}

TEST(GameFolders, FirstStartMakesTheUserFolderPrivate) {
    TempFolder scratch;
    const fs::path folder = scratch.path() / "home" / ".local" / "share" / "kubrola";
    ASSERT_TRUE(makeUserFolder(folder));
    ASSERT_TRUE(fs::is_directory(folder));
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: all for the owner, none for
    // group and others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(makeUserFolder(folder));  // a second start finds it
}

TEST(GameFolders, AUserFolderThatCannotBeMadeBehavesAsUnreadableFiles) {
    TempFolder scratch;
    // A plain file in the middle of the path makes creation fail even for root, which removed
    // permissions would not.
    scratch.write(".local", "a file where the folder should be");
    const fs::path folder = scratch.path() / ".local" / "share" / "kubrola";
    EXPECT_FALSE(makeUserFolder(folder));

    TempFolder data;
    data.write(kGameInfoFile, "Welcome\n");
    DiskFileSystem disk;
    RecordFiles files(disk, RecordFolders(folder, data.path()));
    Records records;
    // A score that loading has to replace: the 0 expected below shows that the table was reset and
    // not just left alone.
    records.scores.scoreTables[0][0].score = 77;
    loadRecords(records, files);
    EXPECT_EQ(records.gameInfo.gameInfoLineCount, 1);
    EXPECT_EQ(records.scores.scoreTables[0][0].score, 0);
    EXPECT_EQ(records.options.musicOn, 1);
    EXPECT_FALSE(files.saveScores(records.scores));
    // Neither the failed creation nor the failed save may leave anything behind beside the
    // blocking file.
    EXPECT_EQ(scratch.listing(), ".local");
}

}  // namespace
