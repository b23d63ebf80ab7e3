/*
 * Checks List, a container that hands out integer ids starting at 1 and looks items up by them.
 * Capacity starts at 0, goes to 10 on the first push and then doubles. Erased ids are given out
 * again, the most recently erased first, and a reused entry comes last in a walk. The tests also
 * cover clear, items that own memory, pushing a List's own entry while it grows, and the debug
 * checks on removed entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Vund/source/List.h"
#include "fatal_death.h"

namespace {

// Walks the list with begin and next and collects each id in walk order.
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
  // Ten pushes fill the first capacity of 10 and return ids 1 to 10 in order.
  for (int i = 1; i <= 10; i++) EXPECT_EQ(list.push_back(i * 100), i);
  EXPECT_EQ(list.capacity(), 10);
  // The eleventh push doubles the capacity to 20; the 21st push below doubles it again to 40.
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
  // 7 was erased last, so it comes back first, and 3 comes after it.
  EXPECT_EQ(list.push_back(70), 7);
  EXPECT_EQ(list.push_back(30), 3);
  // Reused entries come at the end of the walk, in the order they were reused.
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 4, 5, 6, 8, 9, 10, 7, 3}));
  EXPECT_EQ(list[ListId(3)], 30);
}

TEST(List, RemovingEverythingWhileIterating) {
  List<int> list;
  for (int i = 0; i < 15; i++) list.push_back(i);
  for (ListId id = list.begin(); id.IsValid();) {
    // The next id is taken before the erase, because the debug build stops a step that starts from
    // a removed entry.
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
  // Clear frees the storage as well: capacity goes back to 0 and ids start again at 1.
  list.clear();
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(list.capacity(), 0);
  EXPECT_EQ(list.push_back(1), 1);
  EXPECT_EQ(list.capacity(), 10);
}

TEST(List, SameSequenceGivesSameIdsAcrossItemTypes) {
  List<int> a;
  List<std::string> b;
  // Ids depend only on the order of pushes and erases, not on the item type.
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
    // The local handle plus 50 copies in the list gives a count of 51.
    EXPECT_EQ(counter.use_count(), 51);
    list.erase(ListId(10));
    EXPECT_EQ(counter.use_count(), 50);
    List<std::string> strings;
    for (int i = 0; i < 30; i++) strings.push_back(std::string(100, 'a' + i % 26));
    // Id 30 holds the 30th push, i = 29, which went through two growths.
    EXPECT_EQ(strings[ListId(30)], std::string(100, 'a' + 29 % 26));
  }
  EXPECT_EQ(counter.use_count(), 1);
}

// Pushing an entry of the same list when it must grow: the argument lives
// in the array that growth replaces.
TEST(List, PushingAnEntryOfTheSameListAcrossGrowth) {
  List<std::string> strings;
  List<int> ints;
  for (int i = 0; i < 10; i++) {
    strings.push_back(std::string(40, char('a' + i)));
    ints.push_back(i * 7);
  }
  ASSERT_EQ(strings.capacity(), 10);
  // Id 3 holds the third push, i = 2, so 'c'. This push needs growth while its argument lives in
  // the old array.
  EXPECT_EQ(strings[ListId(strings.push_back(strings[ListId(3)]))], std::string(40, 'c'));
  // Id 4 holds the fourth push, i = 3, so 3 * 7 = 21.
  EXPECT_EQ(ints[ListId(ints.push_back(ints[ListId(4)]))], 21);
  EXPECT_EQ(strings.capacity(), 20);
}

// The debug build stops a walk that steps from a removed entry.
TEST(ListDeathTest, WalkingFromARemovedEntryFailsInTheDebugBuild) {
#ifdef NDEBUG
  // NDEBUG removes the checks, so the test does nothing in that build.
  GTEST_SKIP() << "checked in the debug build only";
#else
  List<int> list;
  for (int i = 0; i < 3; i++) list.push_back(i);
  // Both the step with next and the index operator on an erased id stop with the same message.
  EXPECT_FATAL(
      {
        list.erase(ListId(2));
        list.next(ListId(2));
      },
      "entry of a List was removed");
  EXPECT_FATAL(
      {
        list.erase(ListId(1));
        (void)list[ListId(1)];
      },
      "entry of a List was removed");
#endif
}

}  // namespace
