/*
 * Turns topic-file text into a list of entries plus a map from topic number to entry index, and
 * answers lookups from the two. Read loads the bytes and hands them to Parse, which rebuilds both
 * containers from empty. Find returns a pointer into the entry list, so a later Parse invalidates
 * it.
 */
#include "ui/help_topics.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
constexpr std::streamsize kMostBytes = 4 << 20;  // far above any help file
// Also limits how far one range can expand: "1-999999999" is rejected before any number is added.
constexpr int kLastTopic = 100000;

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// "12 30-33,40" -> 12 30 31 32 33 40; false on anything else.
bool ParseTopics(const std::string& spec, std::vector<int>* topics) {
  std::string s = spec;
  for (char& c : s)
    if (c == ',') c = ' ';
  std::istringstream in(s);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    long first = std::strtol(word.c_str(), &end, 10), last = first;
    if (end == word.c_str()) return false;
    if (*end == '-') {
      const char* from = end + 1;
      last = std::strtol(from, &end, 10);
      if (end == from) return false;
    }
    // An overflowing number comes back from strtol as LONG_MAX and fails the upper limit; "33-30"
    // fails on order.
    if (*end || first < 0 || last < first || last > kLastTopic) return false;
    for (long t = first; t <= last; ++t) topics->push_back(int(t));
  }
  return !topics->empty();
}
}  // namespace

bool THelpTopics::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string content(size_t(kMostBytes), '\0');
  in.read(content.data(), kMostBytes);
  // A short file puts the stream in a failed state, which is harmless here: gcount still tells how
  // much arrived. Bytes past the limit are dropped.
  content.resize(size_t(in.gcount()));
  Parse(content);
  return true;
}

void THelpTopics::Parse(const std::string& content) {
  entries_.clear();
  byTopic_.clear();
  std::istringstream in(content);
  std::string raw;
  THelpTopic* entry = nullptr;
  bool paragraphEnded = false;
  // Takes the index of the last entry, so it must run after push_back.
  auto claim = [this](int topic) {
    // The first entry that names a topic keeps it.
    byTopic_.emplace(topic, int(entries_.size()) - 1);
  };
  while (std::getline(in, raw)) {
    const std::string line = Trim(raw);
    if (!line.empty() && line[0] == '#') continue;
    if (!line.empty() && line[0] == '@') {
      // Cleared first so that text under a malformed header is skipped, not added to the previous
      // entry.
      entry = nullptr;
      const size_t bar = line.find('|');
      std::vector<int> topics;
      if (bar == std::string::npos || !ParseTopics(line.substr(1, bar - 1), &topics)) continue;
      entries_.push_back({Trim(line.substr(bar + 1)), "", {}});
      entry = &entries_.back();
      for (int t : topics) claim(t);
      paragraphEnded = false;
      continue;
    }
    if (!entry) continue;
    if (line.size() > 1 && line[0] == '=') {
      char* end = nullptr;
      long topic = std::strtol(line.c_str() + 1, &end, 10);
      if (end == line.c_str() + 1 || topic < 0 || topic > kLastTopic) continue;
      // A repeated topic within an entry keeps its last line, whereas claim keeps the first entry.
      entry->lines[int(topic)] = Trim(end);
      claim(int(topic));
      continue;
    }
    if (line.empty()) {
      // Blank lines before any text count for nothing, and several in a row make one break.
      paragraphEnded = !entry->text.empty();
      continue;
    }
    if (!entry->text.empty()) entry->text += paragraphEnded ? "\n\n" : " ";
    entry->text += line;
    paragraphEnded = false;
  }
}

const THelpTopic* THelpTopics::Find(int topic) const {
  const int i = IndexOf(topic);
  return i < 0 ? nullptr : &entries_[size_t(i)];
}

int THelpTopics::IndexOf(int topic) const {
  auto it = byTopic_.find(topic);
  return it == byTopic_.end() ? -1 : it->second;
}

std::string THelpTopics::PopupText(int topic) const {
  const THelpTopic* e = Find(topic);
  if (!e) return "";
  const std::string first = e->text.substr(0, e->text.find("\n\n"));
  auto own = e->lines.find(topic);
  if (own == e->lines.end()) return first;
  return first.empty() ? own->second : own->second + "\n\n" + first;
}

std::string THelpTopics::PageText(const THelpTopic& entry) {
  std::string lines, seen;
  for (const auto& [topic, line] : entry.lines) {
    // Several controls may share one line: it is listed once.
    if (seen.find("\n" + line + "\n") != std::string::npos) continue;
    // The newlines on both sides make only whole lines match: "Open" is not taken as seen because
    // of "Open file".
    seen += "\n" + line + "\n";
    lines += (lines.empty() ? "" : "\n") + line;
  }
  if (lines.empty()) return entry.text;
  return entry.text.empty() ? lines : entry.text + "\n\n" + lines;
}
