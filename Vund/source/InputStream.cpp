/*
 * Reads raw host-order bytes from a file or a memory block through one virtual controller
 * interface, and hands them out through InputStream handles that share a reference-counted
 * controller. Each handle forwards raw reads to its controller, so every copy sees the same
 * position. Typed reads and strings sit on top of ReadData and LookAheadReadData and send any
 * short read to FatalErrorf. Strings carry a 2-byte length prefix. ReadAllData drains whatever is
 * left, sizing its block from GetLength when the source can tell it and growing the block by
 * doubling when it cannot.
 */
#include "InputStream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base.h"

// ---- File controller ----

FileInputStreamController::FileInputStreamController(const char* filename) { Open(filename); }

FileInputStreamController::FileInputStreamController(const std::string& filename) {
  Open(filename.c_str());
}

// A failed fopen or a rejected file leaves file_ null, and every method below checks for null
// first and returns its empty result.
void FileInputStreamController::Open(const char* filename) {
  file_ = fopen(filename, "rb");
  if (file_ == nullptr) return;
  // fopen succeeds on folders and devices; only regular files are sources.
  struct stat info;
  // The check runs on the descriptor of the stream already opened, so the file tested is the one
  // that will be read.
  if (fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
    fclose(file_);
    file_ = nullptr;
  }
}

FileInputStreamController::~FileInputStreamController() {
  if (file_ != nullptr) fclose(file_);
}

int64_t FileInputStreamController::GetPosition() const {
  if (file_ == nullptr) return 0;
  return ftello(file_);
}

// The method is const but moves the FILE position to the end and back. It returns -1 when the
// current position cannot be read or the seek to the end fails.
int64_t FileInputStreamController::GetLength() const {
  if (file_ == nullptr) return -1;
  off_t here = ftello(file_);
  if (here < 0 || fseeko(file_, 0, SEEK_END) != 0) return -1;
  off_t length = ftello(file_);
  fseeko(file_, here, SEEK_SET);
  return length;
}

bool FileInputStreamController::SkipAhead(int64_t offset) {
  if (file_ == nullptr) return false;
  return fseeko(file_, offset, SEEK_CUR) == 0;
}

int FileInputStreamController::ReadData(int size, int count, void* buffer) {
  if (file_ == nullptr || size <= 0 || count <= 0) return 0;
  return (int)fread(buffer, size, count, file_);
}

// The position is saved and then restored whether or not the seek and read worked. For example, at
// 100 with offset 4 it reads from 104 and ends back at 100.
int FileInputStreamController::LookAheadReadData(int64_t offset, int size, int count,
                                                 void* buffer) {
  if (file_ == nullptr || size <= 0 || count <= 0) return 0;
  off_t here = ftello(file_);
  if (here < 0) return 0;
  int result = 0;
  if (fseeko(file_, offset, SEEK_CUR) == 0) result = (int)fread(buffer, size, count, file_);
  fseeko(file_, here, SEEK_SET);
  return result;
}

// ---- Memory controller ----

MemoryInputStreamController::MemoryInputStreamController(const void* data, int64_t length,
                                                         bool owns)
    : data_(static_cast<const unsigned char*>(data)),
      position_(0),
      length_(length < 0 ? 0 : length),
      owns_(owns) {}

// The block is freed only when owned, so an owned block must come from malloc, calloc or realloc.
MemoryInputStreamController::~MemoryInputStreamController() {
  if (owns_ && data_ != nullptr) free(const_cast<unsigned char*>(data_));
}

// Unlike the file form, a failed skip still moves the position: with length 10 and position 8, an
// offset of 5 exceeds the 2 bytes left, so the position becomes 10 and the result is false. An
// offset of -9 goes below -8, so the position becomes 0.
bool MemoryInputStreamController::SkipAhead(int64_t offset) {
  // Positions stay within the block; a skip out of it stops at its edge.
  if (offset > length_ - position_) {
    position_ = length_;
    return false;
  }
  if (offset < -position_) {
    position_ = 0;
    return false;
  }
  position_ += offset;
  return true;
}

// Only whole items count and a trailing partial item stays unread. With length 10, position 3,
// size 4 and count 3, the 7 bytes left hold 1 item: 4 bytes are copied, the position becomes 7,
// and the result is 1.
int MemoryInputStreamController::ReadData(int size, int count, void* buffer) {
  if (data_ == nullptr || size <= 0 || count <= 0) return 0;
  int64_t items = std::min<int64_t>(count, (length_ - position_) / size);
  if (items <= 0) return 0;
  memcpy(buffer, data_ + position_, (size_t)(items * size));
  position_ += items * size;
  return (int)items;
}

int MemoryInputStreamController::LookAheadReadData(int64_t offset, int size, int count,
                                                   void* buffer) {
  int64_t here = position_;
  int result = 0;
  // A skip that is clamped at an edge returns false, so nothing is read, and the line after undoes
  // the clamped move.
  if (SkipAhead(offset)) result = ReadData(size, count, buffer);
  position_ = here;
  return result;
}

// ---- Stream ----

InputStream::InputStream(const char* filename)
    : InputStream(new FileInputStreamController(filename)) {}

InputStream::InputStream(const std::string& filename)
    : InputStream(new FileInputStreamController(filename)) {}

// A fresh controller starts at count 0, so the first handle takes it to 1.
InputStream::InputStream(InputStreamController* controller) : controller_(controller) {
  ASSERT(controller_ != nullptr);
  controller_->ref_count_++;
}

InputStream::InputStream(const InputStream& other) : controller_(other.controller_) {
  controller_->ref_count_++;
}

// The new count goes up before the old one is released. Self-assignment with count 1 then goes 2
// to 1 and does not delete the controller while it is still in use.
InputStream& InputStream::operator=(const InputStream& other) {
  InputStreamController* next = other.controller_;
  next->ref_count_++;
  Release();
  controller_ = next;
  return *this;
}

InputStream::~InputStream() { Release(); }

void InputStream::Release() {
  // The last handle deletes the controller.
  if (--controller_->ref_count_ <= 0) delete controller_;
  controller_ = nullptr;
}

// The bytes are copied straight into T, so the value is in host byte order. The reported position
// is the one left after the failed attempt.
template <typename T>
T InputStream::ReadValue(const char* name) {
  T value;
  if (ReadData(sizeof(T), 1, &value) != 1)
    FatalErrorf("Error reading %s value from input stream at position %lld.", name,
                (long long)GetPosition());
  return value;
}

template <typename T>
T InputStream::LookAheadValue(int64_t offset, const char* name) {
  T value;
  if (LookAheadReadData(offset, sizeof(T), 1, &value) != 1)
    FatalErrorf("Error reading %s value from input stream at position %lld.", name,
                (long long)(offset + GetPosition()));
  return value;
}

char InputStream::ReadChar() { return ReadValue<char>("char"); }
short InputStream::ReadShort() { return ReadValue<short>("short"); }
int InputStream::ReadInt() { return ReadValue<int>("int"); }
int64_t InputStream::ReadInt64() { return ReadValue<int64_t>("int64"); }
float InputStream::ReadFloat() { return ReadValue<float>("float"); }
double InputStream::ReadDouble() { return ReadValue<double>("double"); }
// Read as a byte: any nonzero byte is true (a bool of another value is UB).
bool InputStream::ReadBool() { return ReadValue<unsigned char>("bool") != 0; }

char InputStream::LookAheadReadChar(int64_t offset) { return LookAheadValue<char>(offset, "char"); }
short InputStream::LookAheadReadShort(int64_t offset) {
  return LookAheadValue<short>(offset, "short");
}
int InputStream::LookAheadReadInt(int64_t offset) { return LookAheadValue<int>(offset, "int"); }
int64_t InputStream::LookAheadReadInt64(int64_t offset) {
  return LookAheadValue<int64_t>(offset, "int64");
}
float InputStream::LookAheadReadFloat(int64_t offset) {
  return LookAheadValue<float>(offset, "float");
}
double InputStream::LookAheadReadDouble(int64_t offset) {
  return LookAheadValue<double>(offset, "double");
}
// As ReadBool, the value is read as a byte so that any nonzero byte gives true.
bool InputStream::LookAheadReadBool(int64_t offset) {
  return LookAheadValue<unsigned char>(offset, "bool") != 0;
}

namespace {

// The bytes as a C string: the text stops at the first zero.
std::string CString(const std::vector<char>& bytes) {
  // strnlen is bounded by the vector's size because the resized vector need not end in a zero. The
  // bytes 'a' 'b' 0 'c' give "ab".
  return std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
}

}  // namespace

bool InputStream::ReadString(std::string* out) {
  short length;
  // The length is a signed raw short. Negatives are rejected, so a string holds at most 32767
  // bytes.
  if (ReadData(sizeof(length), 1, &length) != 1 || length < 0) return false;
  // One extra zero byte keeps the vector non-empty, so data() points to real storage even for a
  // zero length. The resize then trims it off.
  std::vector<char> bytes(length + 1, 0);
  // On a short read out is left as it was, but the stream has already moved past the length and
  // any bytes that did arrive.
  if (length > 0 && ReadData(1, length, bytes.data()) != length) return false;
  bytes.resize(length);
  *out = CString(bytes);
  return true;
}

bool InputStream::LookAheadReadString(int64_t offset, std::string* out) {
  short length;
  if (LookAheadReadData(offset, sizeof(length), 1, &length) != 1 || length < 0) return false;
  std::vector<char> bytes(length + 1, 0);
  // The text starts 2 bytes past the offset of its length prefix.
  if (length > 0 && LookAheadReadData(offset + 2, 1, length, bytes.data()) != length)
    return false;
  bytes.resize(length);
  *out = CString(bytes);
  return true;
}

std::string InputStream::ReadString() {
  std::string result;
  if (!ReadString(&result))
    FatalErrorf("Error reading string value from input stream at position %lld.",
                (long long)GetPosition());
  return result;
}

std::string InputStream::LookAheadReadString(int64_t offset) {
  std::string result;
  if (!LookAheadReadString(offset, &result))
    FatalErrorf("Error reading string value from input stream at position %lld.",
                (long long)(offset + GetPosition()));
  return result;
}

namespace {

// Reads up to want bytes in int-sized pieces; returns how many arrived.
int64_t ReadBytes(InputStream* stream, char* buffer, int64_t want) {
  // Pieces of 2^30 bytes keep each count within an int: 3 GiB is read as three 1 GiB pieces.
  const int64_t kPiece = 1 << 30;
  int64_t total = 0;
  while (total < want) {
    int piece = (int)std::min(kPiece, want - total);
    int got = stream->ReadData(1, piece, buffer + total);
    total += got;
    // A short piece means the source ran out, so the loop stops.
    if (got < piece) break;
  }
  return total;
}

}  // namespace

int64_t InputStream::ReadAllData(void** out) {
  int64_t length = GetLength();
  if (length >= 0) {
    // The rest is clamped to 0 when the position lies beyond the reported length.
    int64_t rest = std::max<int64_t>(length - GetPosition(), 0);
    // At least one byte is asked for, so a zero rest still gets a real block the caller can free.
    char* block = static_cast<char*>(malloc((size_t)std::max<int64_t>(rest, 1)));
    *out = block;
    if (block == nullptr) return 0;
    // A source may deliver less than it announced: report what arrived.
    return ReadBytes(this, block, rest);
  }
  char* block = nullptr;
  int64_t total = 0;
  int64_t capacity = 256;
  for (;;) {
    char* grown = static_cast<char*>(realloc(block, (size_t)capacity));
    // On failure the bytes read so far are dropped, but the stream has already moved past them.
    if (grown == nullptr) {
      free(block);
      *out = nullptr;
      return 0;
    }
    block = grown;
    total += ReadBytes(this, block + total, capacity - total);
    // For example, 256 bytes fill the first block, so the capacity becomes 512. If only 100 more
    // arrive, the total of 356 is below 512 and the loop ends, leaving the block larger than the
    // count returned.
    if (total < capacity) break;
    capacity = total * 2;
  }
  *out = block;
  return total;
}
