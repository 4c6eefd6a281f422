// An optional value kept on the heap: absent, it costs one pointer instead of the value's full
// size. Used where most holders lack a large value (an entry's document, a line's period). Reads like
// std::optional.
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace kvadrel {

template <class T>
class NaHalde {
 public:
  NaHalde() = default;
  NaHalde(std::nullopt_t) {}
  NaHalde(T v) : p_(std::make_unique<T>(std::move(v))) {}
  NaHalde(std::optional<T> v) {
    if (v) p_ = std::make_unique<T>(std::move(*v));
  }
  NaHalde(const NaHalde& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  NaHalde(NaHalde&&) noexcept = default;
  NaHalde& operator=(const NaHalde& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  NaHalde& operator=(NaHalde&&) noexcept = default;
  NaHalde& operator=(std::nullopt_t) {
    p_.reset();
    return *this;
  }

  template <class... A>
  T& emplace(A&&... a) {
    p_ = std::make_unique<T>(std::forward<A>(a)...);
    return *p_;
  }
  void reset() { p_.reset(); }

  bool has_value() const { return p_ != nullptr; }
  explicit operator bool() const { return p_ != nullptr; }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace kvadrel
