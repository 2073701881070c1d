/*
 * Writes and reads the message passed between starts. HandOffText quotes each argument, making a
 * relative one absolute when it exists under the caller's folder. ReadHandOffText splits the
 * quoted text back into native paths.
 */
#include "window/HandOff.h"

#include <filesystem>

#include "settings/LangTexts.h"

namespace mv {
namespace {

std::string Absolute(const std::string& arg, const std::string& currentFolder) {
  // Empty arguments, absolute ones (leading '/') and any argument when no folder is known are sent
  // unchanged.
  if (arg.empty() || arg.front() == '/' || currentFolder.empty()) return arg;
  const std::filesystem::path joined = std::filesystem::path(currentFolder) / arg;
  std::error_code ec;
  // A name that exists nowhere under currentFolder is sent as given, so a missing "clip.mp4" stays
  // "clip.mp4". An error from exists counts as not existing.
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
  // Without the media page caption, the window has no language texts, so the text is refused.
  if (!text.starts_with(kHandOffPrefix) || LangText(TextId::kMediaPageCaption).empty()) return request;
  request.accepted = true;
  const std::string_view arguments = text.substr(kHandOffPrefix.size());
  if (arguments.size() < 2 || arguments.front() != '"' || arguments.back() != '"') return request;
  constexpr std::string_view kSeparator = "\" \"";
  std::string_view rest = arguments.substr(1, arguments.size() - 2);
  for (;;) {
    const size_t end = rest.find(kSeparator);
    const std::string_view argument = rest.substr(0, end);
    if (!argument.empty()) request.paths.push_back(sys::FromNative(argument));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + kSeparator.size());
  }
  return request;
}

}  // namespace mv
