#pragma once
// A small JSON reader for tests that compare with tools printing JSON (ffprobe -of json): objects,
// arrays, strings (\uXXXX kept as '?'), numbers, true, false, null.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mv::test {

class Json {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  // The value in text; a Null value when the text is not valid JSON.
  static Json Parse(const std::string& text);

  Kind kind() const { return kind_; }
  // A member of an object, or a Null value when there is none.
  const Json& operator[](const std::string& key) const;
  const std::vector<Json>& items() const { return items_; }
  // The names of an object's members, in order of name.
  std::vector<std::string> keys() const;
  // The text of a string, or the digits of a number as written.
  const std::string& text() const { return text_; }
  double number() const;  // a number, or a string holding one (ffprobe quotes many); 0 otherwise

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  std::string text_;
  std::vector<Json> items_;
  std::map<std::string, Json> members_;
};

}  // namespace mv::test
