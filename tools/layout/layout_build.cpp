// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/layout_build.h"

#include <map>
#include <set>

namespace morvant::layout {
namespace {

// Turns the parsed layout source into numbered tables of segments, switches, signals and posts.
// Run lays the segments, then lets switches, link lines and tracks set the left and right links
// through SetLink, which remembers who set each one, and after that places signals and posts on
// the segments. Fail just records a message, so the build goes on past a fault and can report
// several. The tables are therefore fit for use only while the error list is empty. One Builder
// serves one run, since its maps and tables fill up as it works.
class Builder {
 public:
  Builder(const LayoutSource& src, std::vector<std::string>& errors) : src_(src), errors_(errors) {}

  TrackTables Run() {
    t_.cursor = CursorImage();
    // Segments come first because the later steps look them up: a switch, link, signal or post
    // that names a segment not yet laid would be refused.
    PlaceTracks();
    // A switch's home position decides the links at its points; link lines may not
    // contradict it, and a track simply runs on through it.
    for (const SwitchDef& s : src_.switches) BuildSwitch(s);
    for (const LinkDef& l : src_.links) LinkPair(l.left, l.right, l.srcLine, "link");
    LinkTracks();
    for (const SignalDef& s : src_.signals) BuildSignal(s);
    for (const PostDef& p : src_.posts) BuildPost(p);
    for (const ForeignDef& f : src_.foreign)
      if (!Exists(f.seg))
        Fail(f.srcLine, "foreign end " + std::to_string(f.seg) + " is no segment");
    t_.segmentCount = CheckNumbering("segment", kMaxSegments, [&](int n) { return Exists(n); });
    t_.switchCount = CheckNumbering("switch", kMaxSwitches, [&](int n) { return t_.sw[n].exists; });
    t_.signalCount = CheckNumbering("signal", kMaxSignals, [&](int n) { return t_.sig[n].exists; });
    t_.postCount = CheckNumbering("post", kMaxPosts, [&](int n) { return t_.post[n].exists; });
    return t_;
  }

 private:
  void Fail(int line, const std::string& message) {
    errors_.push_back(src_.path + ":" + std::to_string(line) + ": " + message);
  }

  // The range test comes before the table access, so numbers straight from the source may be
  // passed in.
  bool Exists(int n) const { return n >= 1 && n <= kMaxSegments && t_.seg[n].exists; }

  void PlaceTracks() {
    for (const TrackDef& tr : src_.tracks) {
      int col = tr.col, line = tr.line;
      for (int i = 0; i < static_cast<int>(tr.steps.size()); ++i) {
        char step = tr.steps[i];
        if (i > 0) {
          // A level segment right after a diagonal still takes the diagonal's last
          // rise: four rises of 7 lines join two tracks 28 lines apart.
          char climb = step == 'L' ? tr.steps[i - 1] : step;
          col += kLevelStep;
          line += climb == 'U' ? -kDiagonalRise : climb == 'F' ? kDiagonalRise : 0;
        }
        int n = tr.first + i;
        if (n < 1 || n > kMaxSegments) {
          Fail(tr.srcLine, "segment " + std::to_string(n) + " is outside 1..625");
          continue;
        }
        if (t_.seg[n].exists) {
          Fail(tr.srcLine, "segment " + std::to_string(n) + " is laid twice (track " + tr.name +
                               " and line " + std::to_string(placedBy_[n]) + ")");
          continue;
        }
        placedBy_[n] = tr.srcLine;
        TrackTables::Seg& s = t_.seg[n];
        s.exists = true;
        s.x = col;
        s.y = line + 12;
        s.slope = step == 'U' ? 1 : step == 'F' ? 2 : 0;
        if (col < 0 || col > 479 || line < 13 || line > 187)
          Fail(tr.srcLine, "segment " + std::to_string(n) + " lies outside the picture");
      }
    }
  }

  void LinkTracks() {
    for (const TrackDef& tr : src_.tracks)
      for (int n = tr.first; n < tr.last; ++n) {
        if (!Exists(n) || !Exists(n + 1)) continue;
        // A switch may own either side of this joint. Linking straight through would then clash
        // with the route it has set, so the whole pair is left to the switch.
        if (IsSwitchLink(n, true) || IsSwitchLink(n + 1, false)) continue;
        LinkPair(n, n + 1, tr.srcLine, "track " + tr.name);
      }
  }

  bool IsSwitchLink(int seg, bool right) const {
    auto it = owner_.find(std::make_pair(seg, right));
    // The owner's text doubles as its kind: this prefix must match the start of the name that
    // BuildSwitch passes to SetLink.
    return it != owner_.end() && it->second.rfind("switch ", 0) == 0;
  }

  // Sets one link field, refusing a second, different value from another statement.
  void SetLink(int seg, bool right, int value, int line, const std::string& who) {
    if (!Exists(seg)) return;
    auto key = std::make_pair(seg, right);
    auto it = owner_.find(key);
    int& field = right ? t_.seg[seg].right : t_.seg[seg].left;
    // A repeat of the same value passes, so a link line may confirm what a switch has set; on a
    // clash the first value stays.
    if (it != owner_.end() && field != value) {
      Fail(line, "segment " + std::to_string(seg) + (right ? " right" : " left") + " link is " +
                     std::to_string(field) + " by " + it->second + " but " + std::to_string(value) +
                     " by " + who);
      return;
    }
    owner_[key] = who + " (line " + std::to_string(line) + ")";
    field = value;
  }

  void LinkPair(int left, int right, int line, const std::string& who) {
    // Both ends are checked before either is set, so a missing segment never leaves a link that
    // runs one way only.
    for (int n : {left, right})
      if (!Exists(n)) return Fail(line, who + " links to missing segment " + std::to_string(n));
    SetLink(left, true, right, line, who);
    SetLink(right, false, left, line, who);
  }

  void BuildSwitch(const SwitchDef& d) {
    std::string who = "switch " + std::to_string(d.n);
    if (d.n < 1 || d.n > kMaxSwitches) return Fail(d.srcLine, who + " is outside 1..30");
    if (t_.sw[d.n].exists) return Fail(d.srcLine, who + " is defined twice");
    for (int n : {d.points, d.routeA, d.routeB})
      if (!Exists(n)) return Fail(d.srcLine, who + " names missing segment " + std::to_string(n));
    const auto& p = t_.seg[d.points];
    const auto& a = t_.seg[d.routeA];
    const auto& b = t_.seg[d.routeB];
    // Which side the routes leave on decides which link field of the points changes with the
    // switch: right if they leave to the right, otherwise left.
    bool toRight = a.x > p.x;
    if ((b.x > p.x) != toRight || a.x == p.x)
      return Fail(d.srcLine, who + ": both routes must leave the points on the same side");
    bool aStraight = a.y == p.y, bStraight = b.y == p.y;
    if (aStraight == bStraight)
      return Fail(d.srcLine, who + ": one route must run straight on and one diverge");
    // Exactly one route shares the y of the points, so the other one is the branch. A smaller y is
    // higher in the picture.
    const auto& diverging = aStraight ? b : a;
    bool branchUp = diverging.y < p.y;
    // Picture codes and poses follow the sprite set: below 45 the routes leave to the
    // right; the straight piece lies on the track line, the diagonal starts beside it.
    int straight, diagonal, diagonalSlope, hitY;
    if (toRight) {
      straight = branchUp ? 43 : 41;
      diagonal = branchUp ? 42 : 44;
      diagonalSlope = branchUp ? 1 : 2;
    } else {
      straight = branchUp ? 45 : 47;
      diagonal = branchUp ? 48 : 46;
      // Slope is read from left to right, 1 rising and 2 falling. A branch that climbs towards the
      // left therefore falls towards the right and gets 2.
      diagonalSlope = branchUp ? 2 : 1;
    }
    hitY = branchUp ? p.y - 8 : p.y + 8;
    TrackTables::Sw& s = t_.sw[d.n];
    s.exists = true;
    s.hitX = toRight ? p.x + 4 : p.x - 3;
    s.hitY = hitY;
    s.points = d.points;
    s.routeA = d.routeA;
    s.routeB = d.routeB;
    // States and slopes follow the order of the routes in the source. If A runs straight and B
    // branches up to the right, stateA is 43 and stateB 42; with B as home the switch starts at 42
    // and its points get slope 1.
    s.stateA = aStraight ? straight : diagonal;
    s.stateB = aStraight ? diagonal : straight;
    s.slopeA = aStraight ? 0 : diagonalSlope;
    s.slopeB = aStraight ? diagonalSlope : 0;
    s.state = d.homeB ? s.stateB : s.stateA;
    s.signal = d.signal;
    // This replaces the slope that PlaceTracks gave the points, so that the segment agrees with
    // the route set at the start.
    t_.seg[d.points].slope = d.homeB ? s.slopeB : s.slopeA;
    int home = d.homeB ? d.routeB : d.routeA;
    int other = d.homeB ? d.routeA : d.routeB;
    if (toRight) {
      SetLink(d.points, true, home, d.srcLine, who);
      SetLink(home, false, d.points, d.srcLine, who);
      // The route not set gets -1 on the side facing the points. Going through SetLink also
      // records the switch as owner, which keeps LinkTracks from joining that end.
      SetLink(other, false, -1, d.srcLine, who);
    } else {
      SetLink(d.points, false, home, d.srcLine, who);
      SetLink(home, true, d.points, d.srcLine, who);
      SetLink(other, true, -1, d.srcLine, who);
    }
    // Zero passes this check as well as 1..37. A bad number is reported, but the switch stays in
    // the table.
    for (int sig : d.signal)
      if (sig < 0 || sig > kMaxSignals)
        Fail(d.srcLine, who + " names signal " + std::to_string(sig));
  }

  void BuildSignal(const SignalDef& d) {
    std::string who = "signal " + std::to_string(d.n);
    if (d.n < 1 || d.n > kMaxSignals) return Fail(d.srcLine, who + " is outside 1..37");
    if (t_.sig[d.n].exists) return Fail(d.srcLine, who + " is defined twice");
    if (!Exists(d.seg))
      return Fail(d.srcLine, who + " governs missing segment " + std::to_string(d.seg));
    const auto& s = t_.seg[d.seg];
    TrackTables::Sig& g = t_.sig[d.n];
    g.exists = true;
    // Segment columns are 8 pixels wide: a signal at column 10 stands at x = 82, while a post
    // there gets x = 84.
    g.x = s.x * 8 + 2;
    g.y = TrackLine(s) + (d.above ? kLampAbove : kLampBelow);
    g.aspect = d.aspect;
    g.seg = d.seg;
    g.code = d.code;
  }

  void BuildPost(const PostDef& d) {
    std::string who = "post " + std::to_string(d.n);
    if (d.n < 1 || d.n > kMaxPosts) return Fail(d.srcLine, who + " is outside 1..10");
    if (t_.post[d.n].exists) return Fail(d.srcLine, who + " is defined twice");
    if (!Exists(d.seg))
      return Fail(d.srcLine, who + " stands at missing segment " + std::to_string(d.seg));
    const auto& s = t_.seg[d.seg];
    TrackTables::Post& p = t_.post[d.n];
    p.exists = true;
    p.seg = d.seg;
    p.kind = d.kind;
    p.x = s.x * 8 + 4;
    // The pointer target sits on the sign: screen y = postY + 156 is picture line postY - 12.
    p.y = TrackLine(s) + (d.above ? kPostAbove : kPostBelow) + 12;
  }

  // The game works each table from 1 to its count: a gap would be a record of zeros.
  template <typename Has>
  int CheckNumbering(const std::string& what, int capacity, Has has) {
    int count = 0;
    for (int n = 1; n <= capacity; ++n)
      if (has(n)) count = n;
    for (int n = 1; n < count; ++n)
      if (!has(n))
        Fail(0, what + " " + std::to_string(n) + " is missing below " + what + " " +
                    std::to_string(count));
    return count;
  }

  const LayoutSource& src_;
  std::vector<std::string>& errors_;
  TrackTables t_;
  // Segment number to the source line that laid it, for naming both places when one is laid twice.
  std::map<int, int> placedBy_;
  // Keyed by segment and side, true for right; holds the statement that set the link. No entry
  // means the link is still free.
  std::map<std::pair<int, bool>, std::string> owner_;
};

}  // namespace

// The tables are returned even after a fault, so the caller must look at errors before using them.
TrackTables BuildTables(const LayoutSource& src, std::vector<std::string>& errors) {
  return Builder(src, errors).Run();
}

std::array<int16_t, 128> CursorImage() {
  // 13 x 15 corner brackets; exclusive-or with white inverts what lies under them.
  static const char* kRows[15] = {
      "XXXX.....XXXX", "X...........X", "X...........X", "X...........X", ".............",
      ".............", ".............", ".............", ".............", ".............",
      ".............", "X...........X", "X...........X", "X...........X", "XXXX.....XXXX",
  };
  // 13 pixels need 2 bytes a row. With 15 rows and 4 planes that makes 120 bytes, or 60 words
  // after the two size words; the rest of the 128 stays zero.
  const int width = 13, height = 15, rowBytes = (width + 7) / 8;
  std::vector<uint8_t> bytes;
  for (int r = 0; r < height; ++r) {
    std::vector<uint8_t> plane(rowBytes, 0);
    for (int c = 0; c < width; ++c)
      if (kRows[r][c] == 'X') plane[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
    for (int p = 0; p < 4; ++p) bytes.insert(bytes.end(), plane.begin(), plane.end());
  }
  std::array<int16_t, 128> out{};
  out[0] = width;
  out[1] = height;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    // The first byte goes into the low half of the word. The top row has the bytes 0xF0 and 0x78,
    // which make 0x78F0.
    uint16_t word = bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0);
    out[2 + i / 2] = static_cast<int16_t>(word);
  }
  return out;
}

}  // namespace morvant::layout
