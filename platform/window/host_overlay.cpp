// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/host_overlay.h"

#include <algorithm>
#include <string_view>

#include "platform/graphics.h"
#include "platform/video.h"

namespace platform::window {
namespace {

// Keeps track of what is shown over the game's picture and paints it as a layer of pixels. Keys,
// clicks, close requests and focus changes each enter by their own method, which moves shown_
// through Show or alters the caller's options through Step. The Outcome that comes back tells the
// caller whether to redraw, which option to apply, or that the game is to end. Draw reads the same
// state and changes none of it, and EndGameIfAsked turns a quit answer into the event the programs
// receive.
constexpr int kColumns = kScreenWidth / 8;
constexpr int kRows = kScreenHeight / 16;
constexpr uint32_t kDim = 0xA0000000u;  // the picture shows at about a third
constexpr uint32_t kPanel = 0xFF000080u;
constexpr uint32_t kFrame = 0xFFAAAAAAu;
constexpr uint32_t kText = 0xFFFFFFFFu;
constexpr uint32_t kTitle = 0xFFFFFF55u;
constexpr uint32_t kChosen = 0xFF00AAAAu;
constexpr uint32_t kChosenText = 0xFF000000u;
constexpr int kVolumeStep = 10;

// Nothing is clipped here, so the cells must lie inside the picture.
void FillCells(uint32_t* pixels, int column, int row, int columns, int rows, uint32_t colour) {
  for (int y = row * 16; y < (row + rows) * 16; ++y) {
    std::fill_n(pixels + y * kScreenWidth + column * 8, columns * 8, colour);
  }
}

// Sets only the glyph's own pixels, the top bit being the leftmost, so whatever was filled in
// before stays as the background. Text is cut at the right edge only; column and row must be
// inside the picture.
void Text(uint32_t* pixels, int column, int row, std::string_view text, uint32_t ink) {
  for (size_t i = 0; i < text.size() && column + static_cast<int>(i) < kColumns; ++i) {
    const uint8_t* glyph = Glyph8x16(static_cast<uint8_t>(text[i]));
    uint32_t* cell = pixels + row * 16 * kScreenWidth + (column + static_cast<int>(i)) * 8;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (glyph[y] & (0x80 >> x)) cell[y * kScreenWidth + x] = ink;
      }
    }
  }
}

// A box of cells with a thin frame a few pixels inside its edge.
void Box(uint32_t* pixels, int column, int row, int columns, int rows) {
  FillCells(pixels, column, row, columns, rows, kPanel);
  // For the pause box, 24 cells wide at column 28, the cells span pixels 224 to 415 and the frame
  // runs from 227 to 412, leaving three pixels on either side.
  const int left = column * 8 + 3, right = (column + columns) * 8 - 4;
  const int top = row * 16 + 5, bottom = (row + rows) * 16 - 6;
  for (int x = left; x <= right; ++x) {
    pixels[top * kScreenWidth + x] = pixels[bottom * kScreenWidth + x] = kFrame;
  }
  for (int y = top; y <= bottom; ++y) {
    pixels[y * kScreenWidth + left] = pixels[y * kScreenWidth + right] = kFrame;
  }
}

// An odd remainder leans left: seven letters in 80 columns start at column 36. A text wider than
// the picture would give a negative column.
void Centred(uint32_t* pixels, int row, std::string_view text, uint32_t ink) {
  Text(pixels, (kColumns - static_cast<int>(text.size())) / 2, row, text, ink);
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}

// Indexed by HostOverlay::Line, so the order must match that enum.
constexpr const char* kLabels[] = {"SCALING",          "FULL SCREEN",
                                   "VOLUME",           "MUTE",
                                   "PAUSE WHEN LEFT",  "SIGNAL LAMPS",
                                   "GAME CONTROLLER"};
// With the panel at row 8 the options fill rows 10 to 16 and the help rows 18 and 19, inside a
// panel that ends at row 20. Another option needs a taller panel.
constexpr int kFirstLineRow = kPanelRow + 2;
constexpr int kHelpRow = kFirstLineRow + HostOverlay::kLines + 1;

}  // namespace

std::string HostOverlay::LineText(int line) const {
  std::string value;
  switch (line) {
    case kScaling: value = Upper(ScalingName(options_.scaling)); break;
    case kFullScreen: value = OnOff(options_.fullScreen); break;
    case kVolume: value = std::to_string(options_.volume); break;
    case kMute: value = OnOff(options_.mute); break;
    case kFocusPause: value = OnOff(options_.pauseOnFocusLoss); break;
    case kSignals: value = options_.signalShapes ? "SHAPES" : "PLAIN"; break;
    case kController: value = OnOff(options_.controller); break;
    default: return "";
  }
  std::string text = kLabels[line];
  // Padding every label to 24 characters lines the values up in one column.
  text.resize(24, ' ');
  return text + "< " + value + " >";
}

HostOverlay::Outcome HostOverlay::Show(Shown shown) {
  const bool changed = shown != shown_;
  if (shown == Shown::Options || shown == Shown::CloseQuestion) {
    // Only None or Paused is ever remembered, so the options and the question never lead back to
    // each other. A question asked over the options returns, on Esc, to what the options had
    // covered.
    if (shown_ != Shown::Options && shown_ != Shown::CloseQuestion) under_ = shown_;
  }
  // Forgotten once play goes on, or a later pause the player asks for would end by itself when the
  // focus returns.
  if (shown == Shown::None) pausedByFocus_ = false;
  shown_ = shown;
  return {changed, false, -1};
}

HostOverlay::Outcome HostOverlay::Press(OverlayKey key) {
  switch (shown_) {
    case Shown::None:
      if (key == OverlayKey::Pause) return Show(Shown::Paused);
      if (key == OverlayKey::Options) return Show(Shown::Options);
      return {};
    case Shown::Paused:
      if (key == OverlayKey::Options) return Show(Shown::Options);
      if (key == OverlayKey::Pause || key == OverlayKey::Enter || key == OverlayKey::Esc) {
        return Show(Shown::None);
      }
      return {};
    case Shown::CloseQuestion:
      if (key == OverlayKey::Enter) return {true, true, -1};
      if (key == OverlayKey::Esc) return Show(under_);
      return {};
    case Shown::Options:
      break;
  }
  switch (key) {
    case OverlayKey::Up:
      line_ = (line_ + kLines - 1) % kLines;
      return {true, false, -1};
    case OverlayKey::Down:
      line_ = (line_ + 1) % kLines;
      return {true, false, -1};
    case OverlayKey::Left:
      return Step(line_, -1);
    case OverlayKey::Right:
    case OverlayKey::Enter:
      return Step(line_, +1);
    case OverlayKey::Esc:
    case OverlayKey::Options:
      return Show(under_);
    case OverlayKey::Pause:
      return {};
  }
  return {};
}

HostOverlay::Outcome HostOverlay::Step(int line, int direction) {
  switch (line) {
    case kScaling:
      // The 3 is the number of Scaling values: Sharp stepped back gives (0 + 3 - 1) % 3 = 2,
      // Nearest, and Nearest stepped on gives Sharp.
      options_.scaling = static_cast<Scaling>((static_cast<int>(options_.scaling) + 3 + direction) % 3);
      break;
    case kFullScreen: options_.fullScreen = !options_.fullScreen; break;
    case kVolume: {
      const int volume = std::clamp(options_.volume + direction * kVolumeStep, 0, 100);
      // At either end nothing changes, so the empty Outcome spares the caller applying and saving
      // the same value.
      if (volume == options_.volume) return {};
      options_.volume = volume;
      break;
    }
    case kMute: options_.mute = !options_.mute; break;
    case kFocusPause: options_.pauseOnFocusLoss = !options_.pauseOnFocusLoss; break;
    case kSignals: options_.signalShapes = !options_.signalShapes; break;
    case kController: options_.controller = !options_.controller; break;
    default: return {};
  }
  return {true, false, line};
}

HostOverlay::Outcome HostOverlay::Click(int x, int y, int button) {
  if (shown_ != Shown::Options) return {};
  const int column = x / 8, row = y / 16;
  const bool inPanel = column >= kPanelColumn && column < kPanelColumn + kPanelColumns &&
                       row >= kPanelRow && row < kPanelRow + kPanelRows;
  // A click beside the panel closes the options as Esc does.
  if (!inPanel) return Show(under_);
  const int line = row - kFirstLineRow;
  if (line < 0 || line >= kLines) return {};
  line_ = line;
  Outcome o = Step(line, button == 2 ? -1 : +1);
  // The click may have moved the highlight even where Step changed nothing, as with the volume
  // already at 100.
  o.redraw = true;
  return o;
}

HostOverlay::Outcome HostOverlay::CloseRequested(bool assignmentRunning) {
  if (!assignmentRunning || shown_ == Shown::CloseQuestion) return {false, true, -1};
  return Show(Shown::CloseQuestion);
}

HostOverlay::Outcome HostOverlay::FocusLost() {
  // A pause or panel already up is left as it is, so a pause the player asked for is never marked
  // as the focus's own.
  if (shown_ != Shown::None || !options_.pauseOnFocusLoss) return {};
  pausedByFocus_ = true;
  return Show(Shown::Paused);
}

// A pause the player did not ask for ends when the window is back; one asked for stays.
HostOverlay::Outcome HostOverlay::FocusGained() {
  // With the options open over such a pause the mark stays, and the pause can still end on a later
  // return of the focus.
  if (shown_ != Shown::Paused || !pausedByFocus_) return {};
  return Show(Shown::None);
}

void HostOverlay::Draw(uint32_t* pixels) const {
  const size_t size = static_cast<size_t>(kScreenWidth) * kScreenHeight;
  // Every pixel is overwritten first, so nothing of an earlier drawing remains.
  std::fill_n(pixels, size, shown_ == Shown::None ? 0u : kDim);
  switch (shown_) {
    case Shown::None:
      return;
    case Shown::Paused:
      Box(pixels, 28, 12, 24, 5);
      Centred(pixels, 13, "PAUSED", kTitle);
      Centred(pixels, 15, "PAUSE OR F9 GOES ON", kText);
      return;
    case Shown::CloseQuestion:
      FillCells(pixels, 0, kRows - 1, kColumns, 1, kPanel);
      Centred(pixels, kRows - 1, kCloseQuestion, kText);
      return;
    case Shown::Options:
      break;
  }
  Box(pixels, kPanelColumn, kPanelRow, kPanelColumns, kPanelRows);
  Centred(pixels, kPanelRow + 1, "OPTIONS", kTitle);
  for (int line = 0; line < kLines; ++line) {
    const int row = kFirstLineRow + line;
    // The bar goes in before the text, which would otherwise be covered.
    if (line == line_) FillCells(pixels, kPanelColumn + 2, row, kPanelColumns - 4, 1, kChosen);
    Text(pixels, kPanelColumn + 4, row, LineText(line), line == line_ ? kChosenText : kText);
  }
  Centred(pixels, kHelpRow, "UP/DOWN CHOOSE   LEFT/RIGHT/ENTER CHANGE", kText);
  Centred(pixels, kHelpRow + 1, "ESC OR F10 CLOSES", kText);
}

void DrawFlash(uint32_t* pixels) {
  std::fill_n(pixels, static_cast<size_t>(kScreenWidth) * kScreenHeight, 0x80FFFFFFu);
}

void BlendOver(const uint32_t* overlay, uint32_t* picture, int rows) {
  for (size_t i = 0; i < static_cast<size_t>(rows) * kScreenWidth; ++i) {
    const uint32_t o = overlay[i], p = picture[i];
    const uint32_t a = o >> 24;
    if (a == 0) continue;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t oc = (o >> shift) & 0xFF, pc = (p >> shift) & 0xFF;
      // Adding 127 rounds to the nearest value: black at alpha 160 over a white 255 gives (255 *
      // 95 + 127) / 255 = 95.
      out |= ((oc * a + pc * (255 - a) + 127) / 255) << shift;
    }
    picture[i] = out;
  }
}

bool EndGameIfAsked(const HostOverlay::Outcome& outcome, bool& ended, HostOverlay& overlay,
                    HostEventQueue& events) {
  // `ended` is the caller's and must last as long as the game, so that repeated close requests
  // push a single Quit.
  if (!outcome.quit || ended) return false;
  ended = true;
  overlay.Dismiss();
  HostEvent quit;
  quit.type = HostEvent::Type::Quit;
  events.Push(quit);
  return true;
}

}  // namespace platform::window
