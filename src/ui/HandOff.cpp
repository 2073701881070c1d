/*
 * Builds the text a second start sends to the running window and reads the path back from it
 * there; the sender makes relative arguments absolute.
 */
#include "ui/HandOff.h"

#include <filesystem>

#include "settings/LangTexts.h"

namespace mv {
namespace {

std::string Absolute(const std::string& arg, const std::string& currentFolder) {
  if (arg.empty() || arg.front() == '/' || currentFolder.empty()) return arg;
  const std::filesystem::path joined = std::filesystem::path(currentFolder) / arg;
  std::error_code ec;
  // A filesystem error counts as not existing. For example, "../a.mkv" in "/home/u" becomes
  // "/home/a.mkv" only when that file exists.
  return std::filesystem::exists(joined, ec) ? joined.lexically_normal().string() : arg;
}

}  // namespace

std::string HandOffText(const std::vector<std::string>& args, const std::string& currentFolder) {
  std::string text(kHandOffPrefix);
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ' ';
    text += '"' + Absolute(args[i], currentFolder) + '"';
  }
  return text;
}

HandOffRequest ReadHandOffText(std::string_view text) {
  HandOffRequest request;
  if (!text.starts_with(kHandOffPrefix) || LangText(TextId::kMediaPageCaption).empty()) return request;
  request.accepted = true;
  if (text.size() > kHandOffPrefix.size()) {
    const std::string_view body = text.substr(0, text.size() - 1);  // without the closing quote
    const size_t start = kHandOffPrefix.size() + 1;                  // after the opening quote
    // For 'Morvelin: "/a/b"' (16 characters), the body drops the last character and the path
    // starts at 11, giving /a/b.
    request.path = sys::FromNative(body.size() > start ? body.substr(start) : std::string_view());
  }
  return request;
}

}  // namespace mv
