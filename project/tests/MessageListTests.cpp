/*
 * Checks that MessageList keeps its entries in the order they were added until Clear, and that
 * AnyProblem turns true at the first entry whose level is not 0. It also checks that adding from
 * four threads at once loses nothing.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "project/MessageList.h"

namespace {

TEST(MessageList, KeepsEntriesInOrderUntilCleared)
{
    MessageList list;
    list.Add(0, "[LCD]loaded");
    list.Add(2, "[ZQKey]no section");
    EXPECT_EQ(list.Entries(), (std::vector<MessageEntry>{{0, "[LCD]loaded"}, {2, "[ZQKey]no section"}}));
    EXPECT_EQ(list.Count(), 2u);
    list.Clear();
    EXPECT_TRUE(list.Entries().empty());
}

TEST(MessageList, AProblemIsAnyLevelOtherThanInformation)
{
    MessageList list;
    // An empty list reports no problem, and a level-0 entry still reports none.
    EXPECT_FALSE(list.AnyProblem());
    list.Add(0, "a");
    EXPECT_FALSE(list.AnyProblem());
    list.Add(1, "b");
    EXPECT_TRUE(list.AnyProblem());
}

TEST(MessageList, TakesEntriesFromSeveralThreadsAtOnce)
{
    MessageList list;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&list, t] {
            for (int i = 0; i < 500; ++i) list.Add(t, "message");
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Four threads each add 500 entries: 4 × 500 = 2000, so a lost or doubled Add shows as a
    // different count.
    EXPECT_EQ(list.Count(), 2000u);
}

} // namespace
