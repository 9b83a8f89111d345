// The help program's topic file: entries of a title, a text and the topic
// numbers that show it, each number optionally with a line of its own (what
// that control or command does). Read whole and bounded; a line that does
// not fit the form is skipped.
//
//   # a comment
//   @ 105 330-339 | Title shown in the contents
//   Text of the entry; lines run on into one paragraph,
//   and an empty line starts the next.
//   = 333 A line about the control with topic 333.
#pragma once

#include <map>
#include <string>
#include <vector>

struct THelpTopic {
  std::string title;
  std::string text;                  // paragraphs separated by "\n\n"
  std::map<int, std::string> lines;  // topic -> its own line
};

class THelpTopics {
public:
  // False when the file cannot be read; what was read before stays.
  bool Read(const std::string& path);
  void Parse(const std::string& content);
  const std::vector<THelpTopic>& Entries() const { return entries_; }
  // The entry a topic number shows; null when none.
  const THelpTopic* Find(int topic) const;
  // The index of the entry in Entries(); -1 when none.
  int IndexOf(int topic) const;
  // The short text of a popup: the topic's own line when it has one, with
  // the entry's first paragraph; empty when the topic has no entry.
  std::string PopupText(int topic) const;
  // The whole text of the entry's page: its text, then one line per topic
  // line in topic order.
  static std::string PageText(const THelpTopic& entry);

private:
  std::vector<THelpTopic> entries_;
  std::map<int, int> byTopic_;
};
