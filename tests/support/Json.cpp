/*
 * Parses JSON by recursive descent over a position in the borrowed text. Value looks at the first
 * non-blank character and hands off to Object, Array, String, a keyword or a number, filling the
 * given Json through friend access. Parse accepts the text only when a single value consumes all
 * of it.
 */
#include "support/Json.h"

#include <cstdlib>
#include <string_view>

namespace mv::test {

class JsonParser {
 public:
  // Holds a reference to the text, so the text must outlive the parser; Parse keeps both in one
  // scope.
  explicit JsonParser(const std::string& text) : s_(text) {}

  bool Value(Json& out) {
    Skip();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') return Object(out);
    if (c == '[') return Array(out);
    if (c == '"') {
      out.kind_ = Json::Kind::String;
      return String(out.text_);
    }
    for (const char* word : {"true", "false"}) {
      if (!Word(word)) continue;
      out.kind_ = Json::Kind::Bool;
      out.text_ = word;
      return true;
    }
    // A null leaves the kind at its default, Null.
    if (Word("null")) return true;
    const size_t start = at_;
    while (at_ < s_.size() && std::string_view("+-0123456789.eE").find(s_[at_]) != std::string_view::npos) ++at_;
    if (at_ == start) return false;
    out.kind_ = Json::Kind::Number;
    out.text_ = s_.substr(start, at_ - start);
    return true;
  }
  bool AtEnd() {
    Skip();
    return at_ == s_.size();
  }

 private:
  void Skip() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
  }
  bool Take(char c) {
    Skip();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view w) {
    if (s_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < s_.size() && s_[at_] != '"') {
      char c = s_[at_++];
      if (c == '\\' && at_ < s_.size()) {
        c = s_[at_++];
        if (c == 'u') {
          at_ += 4;
          c = '?';
        } else if (c == 'n') {
          c = '\n';
        } else if (c == 't') {
          c = '\t';
        }
      }
      out += c;
    }
    return Take('"');
  }
  bool Array(Json& out) {
    out.kind_ = Json::Kind::Array;
    Take('[');
    if (Take(']')) return true;
    do {
      out.items_.emplace_back();
      if (!Value(out.items_.back())) return false;
    } while (Take(','));
    return Take(']');
  }
  bool Object(Json& out) {
    out.kind_ = Json::Kind::Object;
    Take('{');
    if (Take('}')) return true;
    do {
      Skip();
      std::string key;
      if (!String(key) || !Take(':')) return false;
      if (!Value(out.members_[key])) return false;
    } while (Take(','));
    return Take('}');
  }

  const std::string& s_;
  size_t at_ = 0;
};

Json Json::Parse(const std::string& text) {
  Json value;
  JsonParser parser(text);
  // Any parse failure, or any non-blank text after the value, gives an empty Null value rather
  // than a partial one.
  if (!parser.Value(value) || !parser.AtEnd()) return Json();
  return value;
}

const Json& Json::operator[](const std::string& key) const {
  // A static Null returns a reference that stays valid, so a chain such as
  // probe["format"]["duration"] on missing members ends in Null.
  static const Json kNull;
  const auto found = members_.find(key);
  return found == members_.end() ? kNull : found->second;
}

double Json::number() const {
  // A Bool keeps "true" or "false" as its text, so it is excluded here and yields 0.
  if (kind_ != Kind::Number && kind_ != Kind::String) return 0;
  return std::strtod(text_.c_str(), nullptr);
}

std::vector<std::string> Json::keys() const {
  std::vector<std::string> names;
  for (const auto& [name, value] : members_) names.push_back(name);
  return names;
}

}  // namespace mv::test
