#pragma once
// printf-style formatting of texts written by translators. A placeholder is bound to the argument
// in its position; one whose conversion does not fit that argument's type, or that has no argument,
// is written out literally. So a wrong language file garbles a message but never reads memory it
// should not.
//
// Accepted: %s %d %i %u %x %X %c with flags "-", "+", " ", "#", "0", a width and a precision (each at
// most 4096), length modifiers l, ll, h (ignored), and %%.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace mv {

class FormatArg {
 public:
  FormatArg(std::string_view text) : value_(text) {}
  FormatArg(const char* text) : value_(std::string_view(text ? text : "")) {}
  FormatArg(const std::string& text) : value_(std::string_view(text)) {}
  template <typename T>
    requires std::is_integral_v<T>
  FormatArg(T number) : value_(static_cast<int64_t>(number)) {}

  bool IsText() const { return std::holds_alternative<std::string_view>(value_); }
  std::string_view Text() const { return std::get<std::string_view>(value_); }
  int64_t Number() const { return std::get<int64_t>(value_); }

 private:
  std::variant<std::string_view, int64_t> value_;
};

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);
std::string FormatText(std::string_view format, std::span<const FormatArg> args);

}  // namespace mv
