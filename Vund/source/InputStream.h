// Reference-counted byte sources (files, memory blocks) and the stream handle
// that every loader reads through. Values are raw bytes in host byte order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Positions and lengths are 64-bit so files over 2 GB neither wrap nor lie.
class InputStreamController {
 public:
  InputStreamController() : ref_count_(0) {}
  virtual ~InputStreamController() {}

  virtual bool IsValid() const = 0;
  virtual int64_t GetPosition() const = 0;
  // Negative when the length cannot be told.
  virtual int64_t GetLength() const = 0;
  virtual bool SkipAhead(int64_t offset) = 0;
  // Returns the number of whole items read; the position moves past them.
  virtual int ReadData(int size, int count, void* buffer) = 0;
  // As ReadData, offset bytes ahead, leaving the position where it was.
  virtual int LookAheadReadData(int64_t offset, int size, int count, void* buffer) = 0;

 private:
  friend class InputStream;
  int ref_count_;
};

class FileInputStreamController : public InputStreamController {
 public:
  explicit FileInputStreamController(const char* filename);
  explicit FileInputStreamController(const std::string& filename);
  ~FileInputStreamController() override;

  bool IsValid() const override { return file_ != nullptr; }
  int64_t GetPosition() const override;
  int64_t GetLength() const override;
  bool SkipAhead(int64_t offset) override;
  int ReadData(int size, int count, void* buffer) override;
  int LookAheadReadData(int64_t offset, int size, int count, void* buffer) override;

 private:
  void Open(const char* filename);
  FILE* file_;
};

// Over a caller's block; an owned block is released with free().
class MemoryInputStreamController : public InputStreamController {
 public:
  MemoryInputStreamController(const void* data, int64_t length, bool owns);
  ~MemoryInputStreamController() override;

  bool IsValid() const override { return data_ != nullptr; }
  int64_t GetPosition() const override { return position_; }
  int64_t GetLength() const override { return length_; }
  bool SkipAhead(int64_t offset) override;
  int ReadData(int size, int count, void* buffer) override;
  int LookAheadReadData(int64_t offset, int size, int count, void* buffer) override;

 private:
  const unsigned char* data_;
  int64_t position_;
  int64_t length_;
  bool owns_;
};

// A handle passed by value; all copies share the controller and its position.
class InputStream {
 public:
  explicit InputStream(const char* filename);
  explicit InputStream(const std::string& filename);
  // Takes a share of the controller (a fresh one ends up with count 1).
  explicit InputStream(InputStreamController* controller);
  InputStream(const InputStream& other);
  InputStream& operator=(const InputStream& other);
  ~InputStream();

  bool IsValid() const { return controller_->IsValid(); }
  int64_t GetPosition() const { return controller_->GetPosition(); }
  int64_t GetLength() const { return controller_->GetLength(); }
  bool SkipAhead(int64_t offset) { return controller_->SkipAhead(offset); }
  int ReadData(int size, int count, void* buffer) {
    return controller_->ReadData(size, count, buffer);
  }
  int LookAheadReadData(int64_t offset, int size, int count, void* buffer) {
    return controller_->LookAheadReadData(offset, size, count, buffer);
  }

  // A short read of any of these is a fatal error.
  char ReadChar();
  bool ReadBool();
  short ReadShort();
  int ReadInt();
  int64_t ReadInt64();
  float ReadFloat();
  double ReadDouble();
  char LookAheadReadChar(int64_t offset);
  bool LookAheadReadBool(int64_t offset);
  short LookAheadReadShort(int64_t offset);
  int LookAheadReadInt(int64_t offset);
  int64_t LookAheadReadInt64(int64_t offset);
  float LookAheadReadFloat(int64_t offset);
  double LookAheadReadDouble(int64_t offset);

  // A 2-byte length, then the bytes; the text ends at the first zero byte.
  // The bool forms leave out unchanged and return false on a bad string.
  bool ReadString(std::string* out);
  bool LookAheadReadString(int64_t offset, std::string* out);
  std::string ReadString();
  std::string LookAheadReadString(int64_t offset);

  // Reads the rest into one malloc'd block (at least 1 byte, caller frees) and
  // returns how many bytes it holds; null and 0 when memory runs out.
  int64_t ReadAllData(void** out);

 private:
  void Release();
  template <typename T> T ReadValue(const char* name);
  template <typename T> T LookAheadValue(int64_t offset, const char* name);

  InputStreamController* controller_;
};
