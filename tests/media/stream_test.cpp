/*
 * Tests InputStream over three kinds of source: malloc'd memory blocks, files in a temporary
 * folder made for each test, and a controller that can hide its length and hand out fewer items
 * than asked. It checks typed reads, and look-aheads at an offset that leave the position alone.
 * It checks the fatal messages of short reads, which carry positions, and raw reads and skips at
 * the stream's edges. It also covers length-prefixed strings and how ReadAllData sizes its buffer.
 * Copies of a stream share one controller, which is deleted, or its file closed, when the last
 * copy goes; descriptors are counted through /proc/self/fd to show this.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Vund/source/InputStream.h"
#include "child_process.h"
#include "fatal_trap.h"

namespace {

// The block is one byte longer than the input, so even empty input passes a real allocation. It is
// given to the controller along with true.
InputStream MemoryStream(const std::string& bytes) {
  void* copy = malloc(bytes.size() + 1);
  memcpy(copy, bytes.data(), bytes.size());
  return InputStream(new MemoryInputStreamController(copy, bytes.size(), true));
}

// The count includes ., .. and the descriptor opendir holds. Only differences between two counts
// are compared, so those extras cancel.
int OpenFdCount() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (readdir(dir) != nullptr) count++;
  closedir(dir);
  return count;
}

// Each test gets a new folder that is removed afterwards. Make writes a file there and returns its
// path.
class StreamFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { RemoveTree(dir_); }
  std::string Make(const std::string& name, const std::string& content) {
    std::string path = dir_ + "/" + name;
    WriteFile(path, content);
    return path;
  }
  std::string dir_;
};

// The bytes are copied straight from memory, so typed reads must give the same values back.
// LookAheadReadInt(4) from position 0 reaches -7, and after one ReadChar the same int sits at
// offset 3. SkipAhead(11) from 1 lands on 12, past the three ints, at the short.
TEST(MemoryStream, TypedReadsAreHostOrderAndLookAheadKeepsThePosition) {
  std::string bytes;
  const int values[] = {0x11223344, -7, 123456};
  bytes.append(reinterpret_cast<const char*>(values), sizeof(values));
  short s = -2;
  bytes.append(reinterpret_cast<const char*>(&s), 2);
  double d = 2.5;
  bytes.append(reinterpret_cast<const char*>(&d), 8);
  bytes += '\x02';
  InputStream in = MemoryStream(bytes);
  EXPECT_EQ(in.LookAheadReadInt(4), -7);
  EXPECT_EQ(in.GetPosition(), 0);
  EXPECT_EQ(in.ReadChar(), 0x44);
  EXPECT_EQ(in.LookAheadReadInt(3), -7);
  EXPECT_TRUE(in.SkipAhead(11));
  EXPECT_EQ(in.ReadShort(), -2);
  EXPECT_EQ(in.LookAheadReadDouble(0), 2.5);
  EXPECT_EQ(in.ReadDouble(), 2.5);
  EXPECT_TRUE(in.LookAheadReadBool(0));
  EXPECT_TRUE(in.ReadBool());
  EXPECT_EQ(in.GetPosition(), in.GetLength());
}

// A look-ahead failure reports the position plus its offset, so 4+1 = 5, 4+3 = 7 and 4-1 = 3. A
// string fails already on its two-byte length.
TEST(MemoryStream, ShortReadsAreFatalWithTheirPosition) {
  struct Case {
    const char* what;
    std::string (*run)(InputStream*);
    const char* text;
  };
  // Each starts on 5 bytes at position 4 (one byte left); memory reads take
  // whole items only, so a failed plain read leaves the position at 4.
  const Case cases[] = {
      {"short", [](InputStream* s) { return std::to_string(s->ReadShort()); },
       "Error reading short value from input stream at position 4."},
      {"int", [](InputStream* s) { return std::to_string(s->ReadInt()); },
       "Error reading int value from input stream at position 4."},
      {"int64", [](InputStream* s) { return std::to_string(s->ReadInt64()); },
       "Error reading int64 value from input stream at position 4."},
      {"float", [](InputStream* s) { return std::to_string(s->ReadFloat()); },
       "Error reading float value from input stream at position 4."},
      {"double", [](InputStream* s) { return std::to_string(s->ReadDouble()); },
       "Error reading double value from input stream at position 4."},
      {"look short", [](InputStream* s) { return std::to_string(s->LookAheadReadShort(0)); },
       "Error reading short value from input stream at position 4."},
      {"look char", [](InputStream* s) { return std::to_string(s->LookAheadReadChar(1)); },
       "Error reading char value from input stream at position 5."},
      {"look bool", [](InputStream* s) { return std::to_string(s->LookAheadReadBool(3)); },
       "Error reading bool value from input stream at position 7."},
      {"look int", [](InputStream* s) { return std::to_string(s->LookAheadReadInt(-1)); },
       "Error reading int value from input stream at position 3."},
      {"string", [](InputStream* s) { return s->ReadString(); },
       "Error reading string value from input stream at position 4."},
      {"look string", [](InputStream* s) { return s->LookAheadReadString(0); },
       "Error reading string value from input stream at position 4."},
  };
  for (const Case& c : cases) {
    InputStream in = MemoryStream("abcde");
    ASSERT_TRUE(in.SkipAhead(4));
    EXPECT_EQ(FatalTextOf([&] { c.run(&in); }), c.text) << c.what;
  }
  InputStream empty = MemoryStream("");
  EXPECT_EQ(FatalTextOf([&] { empty.ReadChar(); }),
            "Error reading char value from input stream at position 0.");
  EXPECT_EQ(FatalTextOf([&] { empty.ReadBool(); }),
            "Error reading bool value from input stream at position 0.");
}

// From position 8 only two bytes remain. Five one-byte items give 2, whether as a look-ahead or a
// read, and the read moves to 10. One four-byte item gives 0 and leaves the position at 8.
TEST(MemoryStream, RawReadsTakeWholeItemsAndSkipsStopAtTheEdges) {
  InputStream in = MemoryStream("0123456789");
  char buffer[16] = {0};
  ASSERT_TRUE(in.SkipAhead(8));
  EXPECT_EQ(in.LookAheadReadData(0, 1, 5, buffer), 2);
  EXPECT_EQ(in.ReadData(4, 1, buffer), 0);
  EXPECT_EQ(in.GetPosition(), 8);
  EXPECT_EQ(in.ReadData(1, 5, buffer), 2);
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(in.GetPosition(), 10);
  // Degenerate sizes read nothing instead of dividing by zero.
  EXPECT_EQ(in.ReadData(0, 5, buffer), 0);
  EXPECT_EQ(in.ReadData(-1, 5, buffer), 0);
  EXPECT_EQ(in.ReadData(1, -5, buffer), 0);
  EXPECT_EQ(in.LookAheadReadData(-2, 0, 1, buffer), 0);

  // A skip past either end fails but still moves to the nearest edge: +5 from 8 stops at 10, and
  // -20 stops at 0.
  InputStream skip = MemoryStream("0123456789");
  ASSERT_TRUE(skip.SkipAhead(8));
  EXPECT_FALSE(skip.SkipAhead(5));
  EXPECT_EQ(skip.GetPosition(), 10);
  EXPECT_FALSE(skip.SkipAhead(-20));
  EXPECT_EQ(skip.GetPosition(), 0);
  EXPECT_TRUE(skip.SkipAhead(10));
  // Far offsets must not wrap round into the block.
  EXPECT_FALSE(skip.SkipAhead(INT64_MAX));
  EXPECT_EQ(skip.LookAheadReadData(INT64_MIN + 1, 1, 1, buffer), 0);
  EXPECT_EQ(skip.GetPosition(), 10);
}

// A string is a two-byte length followed by that many bytes, and the text ends at the first zero,
// so a\0b reads as a. A negative length, a short body, a lone byte or empty input give false and
// leave the output as it was. The look-ahead reads at offset 2, past xy, and leaves the position
// at 0.
TEST(MemoryStream, StringsStopAtZeroAndBadOnesLeaveTheOutputAlone) {
  auto with_length = [](short length, const std::string& body) {
    return std::string(reinterpret_cast<const char*>(&length), 2) + body;
  };
  struct Case {
    std::string bytes;
    bool ok;
    std::string text;
  } cases[] = {
      {with_length(3, std::string("a\0b", 3)), true, "a"},
      {with_length(2, "hi") + "rest", true, "hi"},
      {with_length(0, ""), true, ""},
      {with_length(-1, "abc"), false, "kept"},
      {with_length(5, "abc"), false, "kept"},
      {"\x01", false, "kept"},
      {"", false, "kept"},
  };
  for (const Case& c : cases) {
    std::string out = "kept";
    InputStream plain = MemoryStream(c.bytes);
    EXPECT_EQ(plain.ReadString(&out), c.ok) << c.bytes.size();
    EXPECT_EQ(out, c.text);
    out = "kept";
    InputStream look = MemoryStream("xy" + c.bytes);
    EXPECT_EQ(look.LookAheadReadString(2, &out), c.ok);
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(look.GetPosition(), 0);
  }
  InputStream in = MemoryStream(with_length(2, "ok"));
  EXPECT_EQ(in.ReadString(), "ok");
}

// A source that cannot tell its length and hands out at most chunk bytes per read.
class UnknownLengthController : public InputStreamController {
 public:
  // deleted_ counts destructions, so a test can see when the last InputStream handle lets go.
  UnknownLengthController(int size, int* deleted) : size_(size), deleted_(deleted) {}
  ~UnknownLengthController() override { ++*deleted_; }
  bool IsValid() const override { return true; }
  int64_t GetPosition() const override { return position_; }
  // Without length_known_ this reports -1, the case where ReadAllData must grow its buffer.
  int64_t GetLength() const override { return length_known_ ? size_ : -1; }
  bool SkipAhead(int64_t) override { return false; }
  // This returns as many whole items of size bytes as still fit before size_, never more than
  // count, and each byte is set to its offset. It records the count asked for, and with lie_ it
  // stops at 7 items.
  int ReadData(int size, int count, void* buffer) override {
    int n = std::min<int>(count, (size_ - position_) / size);
    if (n < 0) n = 0;
    if (lie_) n = std::min(n, 7);
    for (int i = 0; i < n * size; i++) static_cast<char*>(buffer)[i] = char(position_ + i);
    position_ += n * size;
    reads_.push_back(count);
    return n;
  }
  int LookAheadReadData(int64_t, int, int, void*) override { return 0; }

  int size_, position_ = 0;
  int* deleted_;
  bool length_known_ = false;
  bool lie_ = false;
  std::vector<int> reads_;
};

// The first request is for 256 bytes, and the second is again 256, the free half of a buffer
// doubled to 512. That second request receives the last 44 bytes. Byte 299 proves the data arrived
// in order, and the controller is deleted exactly once when the stream's scope ends.
TEST(ReadAllData, WithoutALengthGrowsByDoubling) {
  int deleted = 0;
  auto* source = new UnknownLengthController(300, &deleted);
  {
    InputStream in(source);
    void* data = nullptr;
    EXPECT_EQ(in.ReadAllData(&data), 300);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(source->reads_, (std::vector<int>{256, 256}));
    EXPECT_EQ(static_cast<char*>(data)[299], char(299));
    free(data);
  }
  EXPECT_EQ(deleted, 1);
}

// The known length claims 300, but the source hands out only 7 items, and ReadAllData returns
// those 7.
TEST(ReadAllData, ReturnsWhatArrivedWhenTheSourceFallsShort) {
  int deleted = 0;
  auto* source = new UnknownLengthController(300, &deleted);
  source->length_known_ = true;
  source->lie_ = true;
  InputStream in(source);
  void* data = nullptr;
  EXPECT_EQ(in.ReadAllData(&data), 7);
  free(data);
}

TEST_F(StreamFiles, ReadAllDataFromFiles) {
  std::string content(1000, '\0');
  for (int i = 0; i < 1000; i++) content[i] = char(i * 7);
  InputStream in(Make("thousand", content));
  ASSERT_TRUE(in.IsValid());
  EXPECT_EQ(in.GetLength(), 1000);
  void* data = nullptr;
  EXPECT_EQ(in.ReadAllData(&data), 1000);
  EXPECT_EQ(std::string(static_cast<char*>(data), 1000), content);
  free(data);
  // From the middle: only the rest.
  InputStream mid(Make("thousand", content));
  ASSERT_TRUE(mid.SkipAhead(600));
  EXPECT_EQ(mid.ReadAllData(&data), 400);
  EXPECT_EQ(memcmp(data, content.data() + 600, 400), 0);
  free(data);

  // An empty file is valid. ReadAllData returns 0 and still gives a non-null block, which must be
  // freed.
  InputStream empty(std::string(Make("empty", "")));
  ASSERT_TRUE(empty.IsValid());
  data = nullptr;
  EXPECT_EQ(empty.ReadAllData(&data), 0);
  EXPECT_NE(data, nullptr);
  free(data);
}

// Failed file reads report the position where they started. The int reports 11, and the look-ahead
// reports 11+5 = 16 while the position stays at 11.
TEST_F(StreamFiles, FileReadsAndLookAheads) {
  InputStream in(Make("f", std::string("\x01\x00\x00\x00\x02\x00\x00\x00xyz", 11)).c_str());
  EXPECT_EQ(in.LookAheadReadInt(4), 2);
  EXPECT_EQ(in.GetPosition(), 0);
  EXPECT_EQ(in.ReadInt(), 1);
  EXPECT_EQ(in.ReadInt(), 2);
  EXPECT_EQ(FatalTextOf([&] { in.ReadInt(); }),
            "Error reading int value from input stream at position 11.");
  EXPECT_EQ(FatalTextOf([&] { in.LookAheadReadShort(5); }),
            "Error reading short value from input stream at position 16.");
  EXPECT_EQ(in.GetPosition(), 11);
  // A file read moves past the partial bytes it got.
  InputStream one(Make("g", "abc"));
  ASSERT_TRUE(one.SkipAhead(2));
  EXPECT_EQ(FatalTextOf([&] { one.ReadShort(); }),
            "Error reading short value from input stream at position 3.");
}

// Each of these paths makes an invalid stream whose read returns 0. The descriptor count
// afterwards must equal the count before, so no descriptor is left open.
TEST_F(StreamFiles, MissingFilesFoldersAndDevicesAreInvalid) {
  const std::string paths[] = {dir_ + "/missing", dir_, "/dev/null", "/proc/self"};
  for (const std::string& path : paths) {
    int before = OpenFdCount();
    {
      InputStream in(path);
      EXPECT_FALSE(in.IsValid()) << path;
      char c;
      EXPECT_EQ(in.ReadData(1, 1, &c), 0);
    }
    EXPECT_EQ(OpenFdCount(), before) << path;
  }
}

// Copies share one controller, so c, b and a read the successive bytes a, b, c through a single
// open descriptor.
TEST_F(StreamFiles, CopiesShareOnePositionAndTheLastOneClosesTheFile) {
  std::string path = Make("shared", "abcdef");
  int before = OpenFdCount();
  int deleted = 0;
  {
    InputStream a(path);
    EXPECT_EQ(OpenFdCount(), before + 1);
    InputStream b = a;
    {
      InputStream c(b);
      EXPECT_EQ(c.ReadChar(), 'a');
    }
    EXPECT_EQ(b.ReadChar(), 'b');
    EXPECT_EQ(a.ReadChar(), 'c');
    EXPECT_EQ(OpenFdCount(), before + 1);
    // Assignment moves a handle to another source and counts both right.
    InputStream other(new UnknownLengthController(3, &deleted));
    // other held the only reference to its controller, so the assignment deletes it and bumps
    // deleted to 1. other then reads on from a's shared position.
    other = a;
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(other.ReadChar(), 'd');
    // Self-assignment keeps the share, so the next read gets e.
    other = other;
    EXPECT_EQ(other.ReadChar(), 'e');
  }
  EXPECT_EQ(OpenFdCount(), before);

  {
    // Three handles on one controller delete it once, bringing the total with the earlier one to
    // 2.
    InputStream one(new UnknownLengthController(3, &deleted));
    InputStream two(one), three(two);
  }
  EXPECT_EQ(deleted, 2);
}

}  // namespace
