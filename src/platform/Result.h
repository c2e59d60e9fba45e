#pragma once
// What a file operation gives back: its value, or the Error that stopped it.

#include <optional>
#include <utility>
#include <variant>

#include "platform/Error.h"

namespace quill {

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : content_(std::move(value)) {}      // NOLINT: a value is a success
  Result(Error error) : content_(std::move(error)) {}  // NOLINT: an error is a failure

  bool Ok() const { return std::holds_alternative<T>(content_); }
  explicit operator bool() const { return Ok(); }

  // Only when Ok().
  T& Value() & { return std::get<T>(content_); }
  const T& Value() const& { return std::get<T>(content_); }
  T&& Value() && { return std::get<T>(std::move(content_)); }
  // Only when not Ok().
  const Error& Failure() const { return std::get<Error>(content_); }

 private:
  std::variant<T, Error> content_;
};

// The result of an operation that gives nothing back but success.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error error) : failure_(std::move(error)) {}  // NOLINT: an error is a failure

  bool Ok() const { return !failure_; }
  explicit operator bool() const { return Ok(); }
  const Error& Failure() const { return *failure_; }

 private:
  std::optional<Error> failure_;
};

}  // namespace quill
