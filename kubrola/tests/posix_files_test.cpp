/*
 * Runs the file functions against real files in a temporary folder: reading the head of a file,
 * replacing a file as a whole, and removing temporaries left by saves that were cut short. The two
 * tables cover kinds of file and forms of temporary name, while single tests provoke failures with
 * permissions, file-size limits and a child process that dies while writing. Most checks compare
 * the folder's listing as well as the content, because a stray temporary would show only there.
 */
#include "platform/files/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "doubles/temp_folder.h"
#include "platform/files/file_descriptor.h"

namespace {

namespace fs = std::filesystem;

// Mode bits do not stop root, so what they alone would show is skipped there.
bool runningAsRoot() {
    return ::geteuid() == 0;
}

// The id of a process that has just ended (ids are handed out in turn, so it stays free for
// far longer than a test takes).
pid_t endedProcessId() {
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // buffers it copied from the test program. Waiting for it matters too: until it is reaped, an
    // ended process keeps its id and still counts as existing.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// What a read can report: bytes, possibly none at all; neither bytes nor a failure text, when
// there is no file; or a failure text without bytes.
enum class Found { Bytes, Nothing, Failure };

struct ReadCase {
    const char* what;
    // Puts the entry under test at the given path, or leaves the path empty.
    std::function<void(const fs::path&)> make;
    Found found;
    std::string bytes;
};

// GoogleTest finds this by argument type and shows the case by its description in place of a dump
// of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.what;
}

class ReadHead : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadHead, TellsMissingFromUnreadableAndNeverBlocks) {
    const ReadCase& c = GetParam();
    TempFolder folder;
    const fs::path file = folder.path() / "scores.dat";
    c.make(file);
    // With a limit of 8, the ten bytes "0123456789" come back as "01234567", and a longer file is
    // no failure.
    const FileHead head = readFileHead(file, 8);
    EXPECT_EQ(head.bytes.has_value(), c.found == Found::Bytes) << c.what;
    // An empty file and a missing one both compare as "" here; the has_value check above tells
    // them apart.
    EXPECT_EQ(head.bytes.value_or(""), c.bytes) << c.what;
    EXPECT_EQ(head.failure.empty(), c.found != Found::Failure) << c.what;
}

void writeText(const fs::path& file, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anything reads the file.
    std::ofstream(file, std::ios::binary) << text;
}

INSTANTIATE_TEST_SUITE_P(
    PosixFiles, ReadHead,
    testing::Values(
        ReadCase{"a short file", [](const fs::path& f) { writeText(f, "1 0"); }, Found::Bytes,
                 "1 0"},
        ReadCase{"a long file, up to the limit",
                 [](const fs::path& f) { writeText(f, "0123456789"); }, Found::Bytes, "01234567"},
        ReadCase{"an empty file", [](const fs::path& f) { writeText(f, ""); }, Found::Bytes, ""},
        ReadCase{"nothing", [](const fs::path&) {}, Found::Nothing, ""},
        ReadCase{"a link to nothing",
                 [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone", f); },
                 Found::Nothing, ""},
        ReadCase{"a folder", [](const fs::path& f) { fs::create_directory(f); }, Found::Failure,
                 ""},
        // Opened plainly, a pipe without a writer waits for one for good.
        ReadCase{"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, Found::Failure,
                 ""},
        ReadCase{"a device that never ends",
                 [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, Found::Failure, ""},
        ReadCase{"a link to itself", [](const fs::path& f) { fs::create_symlink(f, f); },
                 Found::Failure, ""}));

TEST(PosixFiles, FileWithoutReadPermissionIsUnreadable) {
    if (runningAsRoot()) {
        GTEST_SKIP() << "root reads a file of mode 000";
    }
    TempFolder folder;
    const fs::path file = folder.path() / "scores.dat";
    writeText(file, "ANNA\r\n10\r\n");
    fs::permissions(file, fs::perms::none);
    const FileHead head = readFileHead(file, 100);
    EXPECT_FALSE(head.bytes);
    EXPECT_EQ(head.failure, "Permission denied");
}

TEST(PosixFiles, ReplaceWritesTheWholeContentAndLeavesNoTemporary) {
    TempFolder folder;
    const fs::path file = folder.path() / "options.dat";
    ASSERT_TRUE(replaceFile(file, "0 1"));
    EXPECT_EQ(folder.read("options.dat"), "0 1");
    // The second save covers replacing a file that already exists, with content far larger than
    // the first.
    const std::string big(3'000'000, 'x');
    ASSERT_TRUE(replaceFile(file, big));
    EXPECT_EQ(folder.read("options.dat"), big);
    EXPECT_EQ(folder.listing(), "options.dat");
}

TEST(PosixFiles, FailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
    TempFolder folder;
    folder.write("scores.dat", "OLD\r\n1\r\n");
    const fs::path file = folder.path() / "scores.dat";

    // A full disk: the file-size limit makes the write fail half-way.
    struct sigaction ignore {};
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error instead. So the signal is ignored before the limit drops and
    // restored after the limit is back.
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit drops. The hard limit stays as it was, so the process may raise the soft
    // one again. Of the 1000 bytes, 100 fit.
    const rlimit small{100, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool replaced = replaceFile(file, std::string(1000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(folder.read("scores.dat"), "OLD\r\n1\r\n");
    EXPECT_EQ(folder.listing(), "scores.dat");
    // The failed attempt must not stand in the way of a later save.
    ASSERT_TRUE(replaceFile(file, "NEW\r\n2\r\n"));
    EXPECT_EQ(folder.read("scores.dat"), "NEW\r\n2\r\n");
    EXPECT_EQ(folder.listing(), "scores.dat");
}

TEST(PosixFiles, ReplaceThatCannotRenameReportsFailure) {
    TempFolder folder;
    // A file cannot be renamed over a folder, so this save fails at its last step, when a
    // temporary has already been written and has to be cleared away.
    fs::create_directory(folder.path() / "options.dat");
    EXPECT_FALSE(replaceFile(folder.path() / "options.dat", "1 1"));
    EXPECT_EQ(folder.listing(), "options.dat");
    EXPECT_FALSE(replaceFile(folder.path() / "missing" / "scores.dat", "1 1"));
}

enum class Entry { File, LockedFile, Folder, Link };

struct LeftoverCase {
    const char* what;
    // "ENDED", "SELF" and "PARENT" stand for the id of an ended process, this one, its parent.
    const char* name;
    Entry entry;
    // True if the clean-up is to delete the entry, false if it must leave the folder as it was.
    bool removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* out) {
    *out << c.what;
}

// Swaps the first occurrence of each word for an id: with 4321 as the ended process,
// "options.dat.ENDED.0.tmp" becomes "options.dat.4321.0.tmp". The id is asked for only when its
// word is found, so a child is forked only for names that need one.
std::string withProcessId(std::string name) {
    const auto put = [&name](std::string_view word, const auto& pid) {
        if (const std::size_t at = name.find(word); at != std::string::npos) {
            name.replace(at, word.size(), std::to_string(pid()));
        }
    };
    put("ENDED", endedProcessId);
    put("SELF", ::getpid);
    put("PARENT", ::getppid);
    return name;
}

class Leftovers : public testing::TestWithParam<LeftoverCase> {};

TEST_P(Leftovers, OnlyThoseNoRunningProgramCanBeWritingGo) {
    const LeftoverCase& c = GetParam();
    TempFolder folder;
    folder.write("options.dat", "0 0");
    const fs::path entry = folder.path() / withProcessId(c.name);
    // Declared outside the switch and the if so that the lock lasts through the clean-up; closing
    // the descriptor would drop it.
    FileDescriptor lock;
    switch (c.entry) {
        case Entry::File:
        case Entry::LockedFile:
            writeText(entry, "1");
            break;
        case Entry::Folder:
            fs::create_directory(entry);
            break;
        case Entry::Link:
            // The link leads to the real options file, so the content check at the end also shows
            // that its target was left alone.
            fs::create_symlink(folder.path() / "options.dat", entry);
            break;
    }
    if (c.entry == Entry::LockedFile) {
        // flock belongs to the open file, not to the process, so a descriptor the clean-up opens
        // for itself meets this lock even within the same program.
        lock = FileDescriptor::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(lock.get(), LOCK_EX), 0);
    }
    const std::string before = folder.listing();
    removeStaleTemporaries(folder.path() / "options.dat");
    EXPECT_EQ(folder.listing(), c.removed ? "options.dat" : before) << c.what;
    EXPECT_EQ(folder.read("options.dat"), "0 0") << c.what;
}

// A name has to match in full: the saved file's name, a process id, a serial number and ".tmp". Of
// the entries that match, a plain file goes if its process has ended or the id is this program's
// own, unless it is locked. The id of twenty nines does not fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    PosixFiles, Leftovers,
    testing::Values(
        LeftoverCase{"of an ended process", "options.dat.ENDED.0.tmp", Entry::File, true},
        LeftoverCase{"of an earlier program that had this process's id", "options.dat.SELF.7.tmp",
                     Entry::File, true},
        LeftoverCase{"being written: locked", "options.dat.ENDED.1.tmp", Entry::LockedFile, false},
        LeftoverCase{"just made by a running program, not locked yet", "options.dat.PARENT.0.tmp",
                     Entry::File, false},
        LeftoverCase{"of another file", "scores.dat.ENDED.0.tmp", Entry::File, false},
        LeftoverCase{"a folder by that name", "options.dat.ENDED.0.tmp", Entry::Folder, false},
        LeftoverCase{"a link by that name", "options.dat.ENDED.0.tmp", Entry::Link, false},
        // 0 and negative ids name process groups; these are no temporaries of ours at all.
        LeftoverCase{"process group 0", "options.dat.0.0.tmp", Entry::File, false},
        LeftoverCase{"a negative id", "options.dat.-3.0.tmp", Entry::File, false},
        LeftoverCase{"an id beyond any process", "options.dat.99999999999999999999.0.tmp",
                     Entry::File, false},
        LeftoverCase{"no serial", "options.dat.ENDED.tmp", Entry::File, false},
        LeftoverCase{"a serial that is no number", "options.dat.ENDED.x.tmp", Entry::File, false},
        LeftoverCase{"another ending", "options.dat.ENDED.0.tmp.old", Entry::File, false}));

// What a kill during a save leaves: the file-size limit stops a child in the middle of its
// write, as a kill -9 would. The clean-up removes the temporary; the old file is whole.
TEST(PosixFiles, TemporaryOfASaveCutShortIsRemoved) {
    TempFolder folder;
    folder.write("options.dat", "0 0");
    const pid_t child = ::fork();
    if (child == 0) {
        // SIGXFSZ also dumps core by default; a limit of 0 keeps the child from leaving a core
        // file behind.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // One byte of the three in "1 1" fits, and the attempt to write the rest brings the
        // signal.
        const rlimit oneByte{1, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &oneByte);
        replaceFile(folder.path() / "options.dat", "1 1");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Had the save returned, the child would have exited normally, so this proves that it died
    // inside replaceFile.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    const std::string left = folder.listing();
    // The temporary carries the id of the process that wrote it, here the child's.
    const std::string prefix = "options.dat options.dat." + std::to_string(child) + ".";
    ASSERT_EQ(left.substr(0, prefix.size()), prefix);
    ASSERT_TRUE(left.ends_with(".tmp")) << left;

    // The child has been reaped by now and its locks went with it, so nothing marks the temporary
    // as in use.
    removeStaleTemporaries(folder.path() / "options.dat");
    EXPECT_EQ(folder.listing(), "options.dat");
    EXPECT_EQ(folder.read("options.dat"), "0 0");
}

}  // namespace
