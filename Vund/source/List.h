// A growable array of doubly linked nodes whose indexes (ListIds) stay valid
// while other entries come and go. Node 0 is the sentinel; removed nodes are
// reused last in, first out, so two lists fed the same sequence of appends
// and removals hand out the same ids.
#pragma once

#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include "Base.h"

class ListId {
 public:
  ListId() : id_(0) {}
  explicit ListId(int id) : id_(id) {}
  int id() const { return id_; }
  bool IsValid() const { return id_ != 0; }
  bool operator==(const ListId& o) const { return id_ == o.id_; }
  bool operator!=(const ListId& o) const { return id_ != o.id_; }

 private:
  int id_;
};

template <class T>
class List {
 public:
  List() { Reset(); }
  ~List() {
    DestroyItems();
    free(nodes_);
  }
  List(const List&) = delete;
  List& operator=(const List&) = delete;

  // Appends after the last entry; returns the new entry's node index.
  int push_back(const T& item) {
    // The item may live in this list: copy it before growth frees it.
    if (free_head_ == 0) {
      T copy(item);
      Grow();
      return Link(std::move(copy));
    }
    return Link(item);
  }

  void erase(ListId id) {
    int i = id.id();
    CheckLive(i);
    Node& node = nodes_[i];
    node.item()->~T();
    nodes_[node.next].prev = node.prev;
    nodes_[node.prev].next = node.next;
    node.next = free_head_;
    free_head_ = i;
    size_--;
    MarkFree(i, true);
  }

  void clear() {
    DestroyItems();
    free(nodes_);
    Reset();
  }

  int size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Iteration: begin(), then next(id), until the id is not valid. The debug
  // build fails on a step from, or an access to, a removed entry.
  ListId begin() const { return ListId(nodes_[0].next); }
  ListId last() const { return ListId(nodes_[0].prev); }
  ListId next(ListId id) const {
    CheckLive(id.id());
    return ListId(nodes_[id.id()].next);
  }
  ListId prev(ListId id) const {
    CheckLive(id.id());
    return ListId(nodes_[id.id()].prev);
  }

  T& operator[](ListId id) {
    CheckLive(id.id());
    return *nodes_[id.id()].item();
  }
  const T& operator[](ListId id) const {
    CheckLive(id.id());
    return *nodes_[id.id()].item();
  }

  // Nodes beyond the sentinel; for tests of the growth rule.
  int capacity() const { return capacity_; }

 private:
  struct Node {
    alignas(T) unsigned char storage[sizeof(T)];
    int prev;
    int next;
#ifndef NDEBUG
    bool is_free;
#endif
    T* item() { return reinterpret_cast<T*>(storage); }
  };

#ifndef NDEBUG
  void MarkFree(int i, bool is_free) { nodes_[i].is_free = is_free; }
  void CheckLive(int i) const {
    ASSERT(i >= 0 && i <= capacity_ && !nodes_[i].is_free && "entry of a List was removed");
  }
#else
  void MarkFree(int, bool) {}
  void CheckLive(int) const {}
#endif

  // Takes the free head (the chain is not empty) and links it last.
  template <class U>
  int Link(U&& item) {
    int index = free_head_;
    Node& node = nodes_[index];
    free_head_ = node.next;
    node.next = 0;
    node.prev = nodes_[0].prev;
    nodes_[node.prev].next = index;
    nodes_[0].prev = index;
    new (node.item()) T(std::forward<U>(item));
    size_++;
    MarkFree(index, false);
    return index;
  }

  void Reset() {
    nodes_ = static_cast<Node*>(malloc(sizeof(Node)));
    ASSERT(nodes_ != 0);
    nodes_[0].prev = nodes_[0].next = 0;
    MarkFree(0, false);
    free_head_ = 0;
    size_ = 0;
    capacity_ = 0;
  }

  void DestroyItems() {
    for (int i = nodes_[0].next; i != 0; i = nodes_[i].next) nodes_[i].item()->~T();
  }

  // Only called with the free chain empty, so nodes 1..size_ all hold items.
  void Grow() {
    int new_capacity = size_ < 1 ? 10 : size_ * 2;
    size_t bytes = sizeof(Node) * (new_capacity + 1);
    Node* grown;
    if (std::is_trivially_copyable<T>::value) {
      grown = static_cast<Node*>(realloc(nodes_, bytes));
      ASSERT(grown != 0);
    } else {
      // Items that are not trivially copyable are moved, never bit-copied.
      grown = static_cast<Node*>(malloc(bytes));
      ASSERT(grown != 0);
      for (int i = 0; i <= capacity_; i++) {
        grown[i].prev = nodes_[i].prev;
        grown[i].next = nodes_[i].next;
#ifndef NDEBUG
        grown[i].is_free = nodes_[i].is_free;
#endif
        if (i > 0) {
          new (grown[i].item()) T(std::move(*nodes_[i].item()));
          nodes_[i].item()->~T();
        }
      }
      free(nodes_);
    }
    nodes_ = grown;
    for (int i = size_ + 1; i <= new_capacity; i++) {
      nodes_[i].next = (i < new_capacity) ? i + 1 : 0;
      MarkFree(i, true);
    }
    free_head_ = size_ + 1;
    capacity_ = new_capacity;
  }

  Node* nodes_;
  int free_head_;
  int size_;
  int capacity_;
};
