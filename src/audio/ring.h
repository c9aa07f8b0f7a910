#pragma once
// A bounded single-producer single-consumer queue: one thread pushes, one other thread pops,
// neither ever waits, locks or allocates.
#include <array>
#include <atomic>
#include <cstddef>

namespace audio {

template <typename T, size_t N>
class SpscRing {
  static_assert(N >= 2 && (N & (N - 1)) == 0, "the capacity is a power of two");

 public:
  // Appends `item`; false (and nothing kept) when the queue is full. Producer side only.
  bool Push(const T& item) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == N) return false;
    items_[head & (N - 1)] = item;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // Takes the oldest item into `out`; false when the queue is empty. Consumer side only.
  bool Pop(T& out) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    out = items_[tail & (N - 1)];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  static constexpr size_t capacity() { return N; }

 private:
  std::array<T, N> items_{};
  // On separate cache lines so the two threads do not share one.
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace audio
