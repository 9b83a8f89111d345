/*
 * Turns a message's text into wrapped lines and works out the size of the box that shows them. The
 * text is split at newlines, and each paragraph is wrapped at its spaces by measuring trial lines
 * in the given font. Fit_Text first settles the wrap width, then wraps at it and derives width,
 * height and scrolling from the result. TMessageText applies such a fit to a control, while
 * Place_Message separately works out where a box goes on the screen.
 */
#include "platform/vcl/message_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool Fits(TFont& font, const std::string& text, int width) { return TextWidth(font, String(text)) <= width; }

// One line of a paragraph per entry, wrapped greedily at `width`.
void Wrap_Paragraph(const std::string& para, TFont& font, int width, std::vector<std::string>& out) {
  std::string line;
  bool any = false;  // a word, even an empty one, is on the line
  // Running on to i == size gives an empty paragraph one empty word, and so one blank line. Runs
  // of spaces survive within a line, because the gaps between them count as empty words.
  for (size_t i = 0; i <= para.size();) {
    size_t end = para.find(' ', i);
    if (end == std::string::npos) end = para.size();
    const std::string word = para.substr(i, end - i);
    i = end + 1;
    const std::string trial = any ? line + " " + word : word;
    if (Fits(font, trial, width)) {
      line = trial, any = true;
      continue;
    }
    // The space at the break belongs to neither line.
    if (any) out.push_back(line);
    line.clear();
    any = true;
    if (Fits(font, word, width)) {
      line = word;
      continue;
    }
    // Too long for any line: pieces that fit, whole characters each.
    for (size_t k = 0; k < word.size();) {
      size_t next = k + 1;
      while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
      const std::string piece = word.substr(k, next - k);
      // A character wider than the line still goes on an empty one, so the loop always advances.
      // The last piece stays in `line`, where the next word may join it.
      if (!line.empty() && !Fits(font, line + piece, width)) {
        out.push_back(line);
        line.clear();
      }
      line += piece;
      k = next;
    }
  }
  out.push_back(line);
}

// A trailing newline yields an empty last paragraph: "a\n" gives "a" and "". Even an empty text
// gives one entry.
std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> out;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::vector<std::string> Wrap_Text_Lines(const std::string& text, TFont& font, int width) {
  std::vector<std::string> out;
  for (const std::string& para : Paragraphs(text)) Wrap_Paragraph(para, font, std::max(1, width), out);
  return out;
}

TTextFit Fit_Text(const std::string& text, TFont& font, const TTextRoom& room) {
  TTextFit fit;
  fit.lineHeight = TextHeight(font);
  // A word longer than a wrapped line widens the box, as far as it may.
  const int wrapAt = std::max(1, std::min(room.wrapWidth, room.mostWidth));
  int wrapWidth = wrapAt;
  for (const std::string& para : Paragraphs(text)) {
    for (size_t i = 0; i <= para.size();) {
      size_t end = para.find(' ', i);
      if (end == std::string::npos) end = para.size();
      // With wrapWidth 200 and mostWidth 400, a word 300 wide moves the wrap to 300, while one 500
      // wide moves it to 400 and is broken there.
      wrapWidth = std::max(wrapWidth, std::min(room.mostWidth, TextWidth(font, String(para.substr(i, end - i)))));
      i = end + 1;
    }
  }
  const std::vector<std::string> lines = Wrap_Text_Lines(text, font, wrapWidth);
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, TextWidth(font, String(line)));
  fit.lines = int(lines.size());
  fit.width = std::max(room.leastWidth, std::min(widest, wrapWidth)) + kMessageSidePad;
  fit.height = fit.lines * fit.lineHeight + kMessageEndPad;
  fit.scrolls = fit.height > room.roomHeight;
  // Three lines of 16 need 3 * 16 + 2 = 50; a room of 40 makes the box 40 high and scrolling. At
  // least one line's height is kept.
  if (fit.scrolls) fit.height = std::max(fit.lineHeight, room.roomHeight);
  return fit;
}

TMessageText::TMessageText(TComponent* owner) : TMemo(owner) {
  SetReadOnly(true);
  SetColor(clBtnFace);
  TabStop = false;
}

void TMessageText::Fit(const TTextRoom& room) {
  fit_ = Fit_Text(Caption().str(), *Font(), room);
  SetBounds(Left(), Top(), fit_.width, fit_.height);
}

void Place_Message(int w, int h, const TBoxArea& over, const TBoxArea& room, int& x, int& y) {
  const TBoxArea& on = over.w > 0 && over.h > 0 ? over : room;
  // A box 600 wide over an area at 100 that is 400 wide would centre at 0; the max brings it back
  // to 100.
  x = std::max(on.x, on.x + (on.w - w) / 2);
  y = std::max(on.y, on.y + (on.h - h) / 2);
  // The inner max keeps the upper bound from falling below the lower, which std::clamp requires; a
  // box wider than the room starts at its left edge.
  x = std::clamp(x, room.x, std::max(room.x, room.x + room.w - w));
  y = std::clamp(y, room.y, std::max(room.y, room.y + room.h - h));
}
