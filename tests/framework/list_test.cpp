#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "List.h"

namespace {

template <class T>
std::vector<int> Ids(const List<T>& list) {
  std::vector<int> ids;
  for (ListId id = list.begin(); id.IsValid(); id = list.next(id)) ids.push_back(id.id());
  return ids;
}

TEST(List, GrowsToTenThenDoubles) {
  List<int> list;
  EXPECT_EQ(list.capacity(), 0);
  EXPECT_TRUE(Ids(list).empty());
  for (int i = 1; i <= 10; i++) EXPECT_EQ(list.push_back(i * 100), i);
  EXPECT_EQ(list.capacity(), 10);
  EXPECT_EQ(list.push_back(1100), 11);
  EXPECT_EQ(list.capacity(), 20);
  for (int i = 12; i <= 21; i++) list.push_back(i);
  EXPECT_EQ(list.capacity(), 40);
  EXPECT_EQ(list[ListId(5)], 500);
  EXPECT_EQ(list.last().id(), 21);
}

TEST(List, RemovedIdsAreReusedLastInFirstOut) {
  List<int> list;
  for (int i = 1; i <= 10; i++) list.push_back(i);
  list.erase(ListId(3));
  list.erase(ListId(7));
  EXPECT_EQ(list.size(), 8);
  EXPECT_EQ(list.push_back(70), 7);
  EXPECT_EQ(list.push_back(30), 3);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 4, 5, 6, 8, 9, 10, 7, 3}));
  EXPECT_EQ(list[ListId(3)], 30);
}

TEST(List, RemovingEverythingWhileIterating) {
  List<int> list;
  for (int i = 0; i < 15; i++) list.push_back(i);
  for (ListId id = list.begin(); id.IsValid();) {
    ListId next = list.next(id);
    list.erase(id);
    id = next;
  }
  EXPECT_EQ(list.size(), 0);
  EXPECT_TRUE(Ids(list).empty());
}

TEST(List, ClearStartsOver) {
  List<int> list;
  for (int i = 0; i < 25; i++) list.push_back(i);
  list.clear();
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(list.capacity(), 0);
  EXPECT_EQ(list.push_back(1), 1);
  EXPECT_EQ(list.capacity(), 10);
}

TEST(List, SameSequenceGivesSameIdsAcrossItemTypes) {
  List<int> a;
  List<std::string> b;
  for (int i = 0; i < 12; i++) EXPECT_EQ(a.push_back(i), b.push_back("x"));
  a.erase(ListId(4));
  b.erase(ListId(4));
  EXPECT_EQ(a.push_back(0), b.push_back("y"));
}

// Items that own memory survive growth (moved, not bit-copied) and are
// destroyed exactly once; the sanitizer build would see a double free.
TEST(List, ItemsThatOwnMemorySurviveGrowth) {
  auto counter = std::make_shared<int>(0);
  {
    List<std::shared_ptr<int>> list;
    for (int i = 0; i < 50; i++) list.push_back(counter);
    EXPECT_EQ(counter.use_count(), 51);
    list.erase(ListId(10));
    EXPECT_EQ(counter.use_count(), 50);
    List<std::string> strings;
    for (int i = 0; i < 30; i++) strings.push_back(std::string(100, 'a' + i % 26));
    EXPECT_EQ(strings[ListId(30)], std::string(100, 'a' + 29 % 26));
  }
  EXPECT_EQ(counter.use_count(), 1);
}

}  // namespace
