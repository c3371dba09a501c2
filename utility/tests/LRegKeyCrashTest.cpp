// Writers of the store in other processes: one killed in the middle of its writes, two
// changing the same tree at once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/RegistryText.h"
#include "utility/LException.h"
#include "utility/LRegKey.h"
#include "utility/tests/LRegKeyStoreFixture.h"

namespace {

const char CRASH_KEY[] = "software\\torvane\\CrashTest";

// Large enough that a kill often lands inside a write; the number opens the text so
// that a reader can tell which write it sees.
std::string Pattern(uint32_t a_number)
{
    std::string text = std::to_string(a_number) + ";";
    for (size_t i = 0; text.size() < 200000; ++i) text += char('a' + (a_number + i) % 26);
    return text;
}

RegistryTree ExpectedTree(uint32_t a_number)
{
    RegistryTree tree;
    RegistryPath key;
    EXPECT_EQ(RegistryTree::SplitPath(CRASH_KEY, key), 0);
    tree.CreateKey(key);
    bool changed = false;
    tree.SetValue(key, "Blob", RegistryValue::String(Pattern(a_number)), changed);
    tree.SetValue(key, "Number", RegistryValue::Dword(a_number), changed);
    return tree;
}

// Writes the tree of a_first, a_first + 1, ... until it is killed; a byte on a_ready
// says that the first write is done.
[[noreturn]] void WriteForever(uint32_t a_first, int a_ready)
{
    try {
        LRegKey key;
        key.Open(LRegKey::CurrentUser(), CRASH_KEY);
        for (uint32_t n = a_first;; ++n) {
            // Between the two writes the file holds the new blob with the old number:
            // a whole tree too, which the parent accepts as well.
            key.SetString("Blob", Pattern(n).c_str());
            key.SetDword("Number", n);
            if (n == a_first && write(a_ready, "x", 1) != 1) _exit(3);
        }
    } catch (const LException&) {
        _exit(2);
    }
}

class LRegKeyCrashTest : public TemporaryStore {};

TEST_F(LRegKeyCrashTest, AWriterKilledAtAnyMomentLeavesAWholeTree)
{
    LRegKey key;
    key.Create(LRegKey::CurrentUser(), CRASH_KEY);
    key.SetString("Blob", Pattern(0).c_str());
    key.SetDword("Number", 0);

    std::mt19937 random{std::random_device{}()};
    for (uint32_t round = 1; round <= 4; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const uint32_t first = round * 1000000;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            WriteForever(first, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer failed before its first write";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        const std::string text = ReadFile(StorePath());
        bool damaged = true;
        const RegistryTree tree = RegistryText::Parse(text, damaged);
        EXPECT_FALSE(damaged);
        const uint32_t number = key.GetDword("Number");
        ASSERT_GE(number, first);
        // Either both values of write n are in, or the blob of n with the number of n - 1
        // (the kill fell between the two calls).
        const std::string blob = key.GetString("Blob");
        const bool whole = tree == ExpectedTree(number);
        RegistryTree between = ExpectedTree(number + 1);
        bool changed = false;
        RegistryPath path;
        RegistryTree::SplitPath(CRASH_KEY, path);
        between.SetValue(path, "Number", RegistryValue::Dword(number), changed);
        EXPECT_TRUE(whole || tree == between) << "round " << round << ", number " << number
                                              << ", blob starts " << blob.substr(0, 12);
    }

    // The dead writers' lock is gone with them, and the next writer clears their leftovers.
    key.SetDword("Number", 7);
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        EXPECT_EQ(entry.path().filename().string().find("settings.reg.tmp."), std::string::npos)
            << entry.path();
    }
}

TEST_F(LRegKeyCrashTest, WritersInTwoProcessesLoseNoChange)
{
    LRegKey key;
    key.Create(LRegKey::CurrentUser(), CRASH_KEY);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            try {
                LRegKey mine;
                mine.Open(LRegKey::CurrentUser(), CRASH_KEY);
                for (int i = 0; i < 25; ++i) mine.SetDword(("W" + std::to_string(c) + "_" + std::to_string(i)).c_str(), i);
            } catch (const LException&) {
                _exit(2);
            }
            _exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 25; ++i) {
            EXPECT_EQ(key.GetDword(("w" + std::to_string(c) + "_" + std::to_string(i)).c_str()), uint32_t(i));
        }
    }
}

} // namespace
