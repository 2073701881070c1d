/*
 * Reads and edits the [Default Applications] group of mimeapps.list text as a list of line views.
 * Lines splits the text, Find locates the group's line for a type and where a new one would go,
 * and Join writes each line back followed by '\n'. Only the matched line is replaced, inserted or
 * erased, so other lines keep their text; a text whose last line had no newline gains one.
 */
#include "sys/linux/MimeAppsList.h"

#include <vector>

#include "sys/linux/DesktopEntry.h"

namespace mv::sys {
namespace {

constexpr std::string_view kGroup = "[Default Applications]";

// A final '\n' adds no empty line: "a\nb\n" gives {"a", "b"}.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

std::string Join(const std::vector<std::string_view>& lines) {
  std::string text;
  for (const std::string_view line : lines) (text += line) += '\n';
  return text;
}

// Where the group's line for type is, and where a new line would go (after the group's last line
// that is not blank); npos for both when there is no group.
struct Place {
  size_t line = std::string_view::npos;
  size_t insert = std::string_view::npos;
};

Place Find(const std::vector<std::string_view>& lines, std::string_view type) {
  Place place;
  bool inGroup = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    if (!line.empty() && line.front() == '[') {
      // Any other header ends the group; a later second [Default Applications] header reopens it,
      // and insert moves there.
      inGroup = line == kGroup;
      if (inGroup) place.insert = i + 1;
      continue;
    }
    if (!inGroup || line.empty()) continue;
    // insert follows the group's last non-blank line, so blank lines before the next group stay
    // after a new line.
    place.insert = i + 1;
    const size_t equals = line.find('=');
    // The first matching line wins; comment lines are passed over.
    if (line.front() != '#' && equals != std::string_view::npos && Trim(line.substr(0, equals)) == type &&
        place.line == std::string_view::npos)
      place.line = i;
  }
  return place;
}

std::string_view ValueOf(std::string_view line) {
  line = Trim(line);
  // Find only picks lines with '=', so find never gives npos here; "video/mpeg = vlc.desktop;"
  // gives "vlc.desktop;".
  return Trim(line.substr(line.find('=') + 1));
}

}  // namespace

std::optional<std::string> DefaultApplicationLine(std::string_view text, std::string_view type) {
  const std::vector<std::string_view> lines = Lines(text);
  const Place place = Find(lines, type);
  if (place.line == std::string_view::npos) return std::nullopt;
  return std::string(ValueOf(lines[place.line]));
}

std::string WithDefaultApplication(std::string_view text, std::string_view type, std::string_view desktopId) {
  std::vector<std::string_view> lines = Lines(text);
  const std::string line = std::string(type) + "=" + std::string(desktopId) + ";";
  const Place place = Find(lines, type);
  if (place.line != std::string_view::npos) {
    // The view points into the local line, which lives until Join has copied it.
    lines[place.line] = line;
  } else if (place.insert != std::string_view::npos) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.insert), line);
  } else {
    // A new group is set off by one blank line unless the text already ends with one.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
    lines.push_back(kGroup);
    lines.push_back(line);
  }
  return Join(lines);
}

std::string WithoutDefaultApplication(std::string_view text, std::string_view type, std::string_view desktopId) {
  std::vector<std::string_view> lines = Lines(text);
  const Place place = Find(lines, type);
  if (place.line == std::string_view::npos) return std::string(text);
  std::string_view value = ValueOf(lines[place.line]);
  // Only one trailing ';' is dropped, so "a.desktop;b.desktop;" never equals one desktop id and
  // its line stays.
  if (value.ends_with(';')) value.remove_suffix(1);
  if (value != desktopId) return std::string(text);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(place.line));
  return Join(lines);
}

}  // namespace mv::sys
