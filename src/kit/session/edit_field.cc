// DoorEditField: the kit's one-line field editor.
//
// It shows the text at the cursor, padded with the fill character to the field's width, and edits it
// with the keys DoorReadKey delivers: allowed characters go in at the cursor (the first one typed
// replaces the whole shown value), Backspace (8) removes the character before the cursor and Delete the
// one under it (the key decoder makes a terminal's DEL the one or the other, as that terminal labels
// its keys), Left, Right, Home and End move, Insert switches between inserting and overwriting. A
// refused character sounds the bell and changes nothing.
// After every change the whole field is written again; the line renderers send only the cells that
// changed, so this costs the caller a few bytes. What ends the edit is the caller's choice of keys.
#include <algorithm>
#include <string>

#include "kit/session/door.h"
#include "kit/session/kit_internal.h"
#include "kit/session/kit_state.h"
#include "kit/terminal/keys.h"
#include "kit/terminal/screen_buffer.h"

using kit::gKit;

namespace kit {
namespace {

constexpr int kMaxFieldLength = 255;  // as long as a Pascal string

class FieldEditor {
 public:
  FieldEditor(std::string& text, int maxLength, char fill)
      : text_(text), max_(static_cast<std::size_t>(std::clamp(maxLength, 0, kMaxFieldLength))), fill_(fill) {
    startCol_ = std::min(gKit.cursorCol, kColumns);
    startRow_ = gKit.cursorRow;
    if (text_.size() > max_) text_.resize(max_);
    cursor_ = text_.size();
  }

  void Draw() {
    DoorGotoXY(startCol_, startRow_);
    std::string shown = text_;
    shown.append(max_ - text_.size(), fill_);
    if (!shown.empty()) DoorOutput(shown);
    PlaceCursor();
  }

  // An allowed character: true when it went in.
  bool Type(char c) {
    if (fresh_) {
      fresh_ = false;
      if (max_ == 0) return false;
      text_.assign(1, c);
      cursor_ = 1;
      return true;
    }
    if (overwrite_ && cursor_ < text_.size()) {
      text_[cursor_++] = c;
      return true;
    }
    if (text_.size() >= max_) return false;
    text_.insert(cursor_++, 1, c);
    return true;
  }

  // Backspace: false when there is nothing before the cursor.
  bool EraseBefore() {
    fresh_ = false;
    if (cursor_ == 0) return false;
    text_.erase(--cursor_, 1);
    return true;
  }

  // Delete: the character at the cursor; false at the end of the text.
  bool EraseAt() {
    fresh_ = false;
    if (cursor_ >= text_.size()) return false;
    text_.erase(cursor_, 1);
    return true;
  }

  // An extended key: the editing keys move the cursor or switch the mode; others are passed over.
  void Extended(std::uint8_t scan) {
    fresh_ = false;
    switch (scan) {
      case kScanLeft:
        if (cursor_ > 0) --cursor_;
        break;
      case kScanRight:
        if (cursor_ < text_.size()) ++cursor_;
        break;
      case kScanHome:
        cursor_ = 0;
        break;
      case kScanEnd:
        cursor_ = text_.size();
        break;
      case kScanInsert:
        overwrite_ = !overwrite_;
        return;
      case kScanDelete:
        if (EraseAt()) Draw();
        return;
      default:
        return;
    }
    PlaceCursor();
  }

  void NotTyped() { fresh_ = false; }

 private:
  // The field may run on past column 80 onto the next row, as DoorOutput wraps it.
  void PlaceCursor() {
    const int offset = startCol_ - 1 + static_cast<int>(cursor_);
    DoorGotoXY(offset % kColumns + 1, startRow_ + offset / kColumns);
  }

  std::string& text_;
  const std::size_t max_;
  const char fill_;
  int startCol_ = 1;
  int startRow_ = 1;
  std::size_t cursor_ = 0;
  bool fresh_ = true;       // no key yet: an allowed character replaces the shown value
  bool overwrite_ = false;  // Insert switches typing between inserting and overwriting
};

}  // namespace
}  // namespace kit

char DoorEditField(std::string& text, int maxLength, const DoorCharSet& allowed, const DoorCharSet& ending,
                   char fill) {
  kit::FieldEditor field(text, maxLength, fill);
  field.Draw();
  for (;;) {
    const char c = DoorReadKey();
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == 0) {
      field.Extended(static_cast<std::uint8_t>(DoorReadKey()));
      continue;
    }
    if (ending.test(u)) return c;
    bool changed = false;
    if (u == kit::kBackspace) {
      if (field.EraseBefore()) changed = true;
    } else if (allowed.test(u)) {
      if (field.Type(c)) {
        changed = true;
      } else {
        kit::SoundBell();
      }
    } else {
      field.NotTyped();
      kit::SoundBell();
    }
    if (changed) field.Draw();
  }
}
