// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/layout/layout_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <queue>
#include <set>

#include "game/layout/layout_roles.h"
#include "game/layout/state.h"
#include "tools/layout/assignment_file.h"
#include "tools/layout/layout_build.h"
#include "tools/layout/lettering_check.h"
#include "tools/layout/schematic_picture.h"

namespace morvant::layout {
namespace {

std::string N(int v) {
  return std::to_string(v);
}

// Guards indexing into t.seg: 0 (track ends), -1 (a switch route that is not lined) and numbers
// past segmentCount all come back false, so a walk along links can use it as its stop condition.
bool Valid(const TrackTables& t, int n) {
  return n >= 1 && n <= t.segmentCount && t.seg[n].exists;
}

// Follows right neighbours from a to b, at most segmentCount steps.
bool Chain(const TrackTables& t, int a, int b, std::vector<int>* path = nullptr) {
  // The step limit ends the walk even when faulty links form a ring that does not contain b. When
  // b is not reached, path still holds the segments passed on the way, and a == b gives a path of
  // one segment.
  int s = a;
  for (int steps = 0; Valid(t, s) && steps <= t.segmentCount; ++steps) {
    if (path) path->push_back(s);
    if (s == b) return true;
    s = t.seg[s].right;
  }
  return false;
}

// Chain's result is not looked at, so on a broken chain the segments walked before the break still
// count as on it. CheckRoles reports the break itself for the main-line runs through kChainRoles.
bool OnChain(const TrackTables& t, int a, int b, int seg) {
  std::vector<int> path;
  Chain(t, a, b, &path);
  return std::find(path.begin(), path.end(), seg) != path.end();
}

// Switch records whose routes include segment n (as the points or a route).
bool IsSwitchSegment(const TrackTables& t, int n) {
  for (int s = 1; s <= t.switchCount; ++s) {
    const auto& w = t.sw[s];
    if (w.points == n || w.routeA == n || w.routeB == n) return true;
  }
  return false;
}

// The segments a switch's free test looks at: the points, its neighbour away from the
// routes, and the first four segments of each route. A vehicle left there keeps the
// switch from being thrown.
bool InFreeZone(const TrackTables& t, int n) {
  // Yields 0 for a segment that does not exist, and 0 fails Valid in turn, so the route walk below
  // ends at the end of the track. Callers must pass an existing n, because a points segment
  // without a neighbour also gives 0 here.
  auto step = [&](int s, bool right) {
    return Valid(t, s) ? (right ? t.seg[s].right : t.seg[s].left) : 0;
  };
  for (int k = 1; k <= t.switchCount; ++k) {
    const auto& w = t.sw[k];
    // Pictures 41..44 have their routes to the right of the points and 45..48 to the left, the
    // same split CheckSwitch enforces. Both pictures of a switch face the same way, so the one at
    // load is enough to tell.
    bool toRight = w.state < 45;
    if (n == w.points || n == step(w.points, !toRight)) return true;
    // Both routes count, whichever is lined. With routes to the right and a route starting at 20
    // whose links run 21, 22, 23, 24, a vehicle on 20 to 23 is in the zone and one on 24 is not.
    for (int r : {w.routeA, w.routeB}) {
      int s = r;
      for (int i = 0; i < 4 && Valid(t, s); ++i, s = step(s, toRight))
        if (s == n) return true;
    }
  }
  return false;
}

// A spur: one way from the spot the track runs to its end without meeting the main.
bool OnSpur(const TrackTables& t, const std::vector<bool>& main, int n) {
  // Tries the left side, then the right. Only a link of 0 counts as the end of the track: a link
  // of -1 is a route cut off at its switch, which fails Valid and ends that side without success.
  // A spot on the main itself fails at once.
  for (int side = 0; side < 2; ++side) {
    int s = n;
    for (int steps = 0; Valid(t, s) && !main[s] && steps <= t.segmentCount; ++steps) {
      int next = side ? t.seg[s].right : t.seg[s].left;
      if (next == 0) return true;
      s = next;
    }
  }
  return false;
}

// Tests the record's own numbers first and returns at the first one that is wrong, since the later
// tests use them as indexes or derive the direction from them. From the route positions on, faults
// are collected without returning, so one call can report several.
void CheckSwitch(const TrackTables& t, int s, std::vector<std::string>& faults) {
  const auto& w = t.sw[s];
  std::string who = "switch " + N(s);
  if (!w.exists)
    return faults.push_back(who + " is missing (switches run 1.." + N(t.switchCount) + ")");
  for (int n : {w.points, w.routeA, w.routeB})
    if (!Valid(t, n)) return faults.push_back(who + " names missing segment " + N(n));
  // Equal pictures are refused because the state alone tells which route is lined; with the same
  // number for both, the home route could not be told from the other.
  if (w.stateA < 41 || w.stateA > 48 || w.stateB < 41 || w.stateB > 48 || w.stateA == w.stateB)
    return faults.push_back(who + " has points pictures " + N(w.stateA) + "/" + N(w.stateB));
  if ((w.stateA < 45) != (w.stateB < 45))
    return faults.push_back(who + ": its two pictures face different ways");
  if (w.state != w.stateA && w.state != w.stateB)
    return faults.push_back(who + ": picture at load " + N(w.state) + " is neither route's");
  // For example, with pictures 41/42 and 41 at load the routes lie to the right: points at column
  // 100 need both routes at column 102, the points' right link must be routeA, routeA's left link
  // the points, and routeB's left link -1.
  bool toRight = w.state < 45;
  const auto& p = t.seg[w.points];
  for (int r : {w.routeA, w.routeB})
    if (t.seg[r].x != p.x + (toRight ? 2 : -2))
      faults.push_back(who + ": route segment " + N(r) + " does not lie next to the points");
  bool homeA = w.state == w.stateA;
  int home = homeA ? w.routeA : w.routeB, other = homeA ? w.routeB : w.routeA;
  // Three links describe the lined position: points to home route, home route back to the points,
  // and the other route cut off with -1. All three must agree with the picture at load, or the
  // track graph and the drawn switch would tell different routes.
  int pLink = toRight ? p.right : p.left;
  int homeBack = toRight ? t.seg[home].left : t.seg[home].right;
  int otherBack = toRight ? t.seg[other].left : t.seg[other].right;
  if (pLink != home)
    faults.push_back(who + ": the points' link is " + N(pLink) + " but the switch lines " +
                     N(home));
  if (homeBack != w.points)
    faults.push_back(who + ": lined route " + N(home) + " links back to " + N(homeBack) +
                     ", not to the points " + N(w.points));
  if (otherBack != -1)
    faults.push_back(who + ": route " + N(other) +
                     " is not lined but its link toward the points is " + N(otherBack) +
                     ", not -1");
  // The points segment takes its pose from whichever route is lined, so at load it must carry the
  // home route's slope.
  int homeSlope = homeA ? w.slopeA : w.slopeB;
  if (p.slope != homeSlope)
    faults.push_back(who + ": points segment pose " + N(p.slope) +
                     " differs from the lined route's " + N(homeSlope));
  // The straight picture lies on the points' track line.
  int straightRoute = (w.stateA % 2 == 1) ? w.routeA : w.routeB;
  if (t.seg[straightRoute].y != p.y)
    faults.push_back(who + ": the straight picture's route " + N(straightRoute) +
                     " does not run level");
  // Signal numbers are optional: 0 marks an unused place in the record and is skipped. Its
  // position matters, because the third signal is expected to show the opposite of the first two.
  for (int k = 0; k < 3; ++k) {
    int g = w.signal[k];
    if (g == 0) continue;
    if (g < 0 || g > t.signalCount || !t.sig[g].exists) {
      faults.push_back(who + " names missing signal " + N(g));
      continue;
    }
    // At load every switch stands in its home position: its first two signals clear, its
    // third at stop.
    int want = k == 2 ? kAspectStop : kAspectClear;
    if (t.sig[g].aspect != want)
      faults.push_back(who + ": signal " + N(g) + " shows " + N(t.sig[g].aspect) +
                       " at load but the switch in its home position sets " + N(want));
  }
}

}  // namespace

namespace {

// Every segment's place, pose and links: a link leads to a segment that links back, two
// columns away, level or one diagonal step up or down.
void CheckSegment(const TrackTables& t, int n, const std::set<int>& switchRoutes,
                  std::vector<std::string>& faults) {
  // Runs for each segment on its own, so a bad pair of neighbours can be reported from both ends.
  // CheckTrackGraph passes in the routes of the switches, which are the only segments allowed a
  // link of -1.
  const auto& s = t.seg[n];
  std::string who = "segment " + N(n);
  if (!s.exists)
    return faults.push_back(who + " is missing (segments run 1.." + N(t.segmentCount) + ")");
  if (s.x < 0 || s.x > 479) faults.push_back(who + " lies at column " + N(s.x));
  if (s.y - 25 < 0 || s.y > 200)
    faults.push_back(who + ": a vehicle there would leave the picture");
  if (s.slope < 0 || s.slope > 2) faults.push_back(who + " has pose " + N(s.slope));
  for (int side = 0; side < 2; ++side) {
    int link = side ? s.right : s.left;
    const char* dir = side ? "right" : "left";
    // This only asks that the segment is a route of some switch. Whether it is the route that is
    // not lined, and the link on the side of the points, is settled by CheckSwitch.
    if (link == -1) {
      if (!switchRoutes.count(n))
        faults.push_back(who + ": " + dir + " link -1 but it is no switch route");
      continue;
    }
    if (link == 0) continue;
    if (!Valid(t, link)) {
      faults.push_back(who + ": " + dir + " link to missing segment " + N(link));
      continue;
    }
    // The link back is what lets other code walk right links alone and still treat the track as
    // connected both ways, as CheckReachability does.
    int back = side ? t.seg[link].left : t.seg[link].right;
    if (back != n)
      faults.push_back(who + ": " + dir + " neighbour " + N(link) + " links back to " + N(back));
    const auto& o = t.seg[link];
    if (o.x != s.x + (side ? 2 : -2))
      faults.push_back(who + ": " + dir + " neighbour " + N(link) + " is not 2 columns away");
    // Picture lines count downward, so a negative value means the track climbs toward the right.
    // Only the size matters here: 0 or exactly kDiagonalRise.
    int dy = side ? o.y - s.y : s.y - o.y;  // going right
    if (dy != 0 && std::abs(dy) != kDiagonalRise)
      faults.push_back(who + ": " + dir + " neighbour " + N(link) + " is " + N(std::abs(dy)) +
                       " lines away");
  }
}

// Diagonal steps carry a sloped pose on at least one end, the way the vehicles lean.
void CheckDiagonalPoses(const TrackTables& t, std::vector<std::string>& faults) {
  // Looking at right links alone visits each joined pair once, provided the links agree in both
  // directions.
  for (int n = 1; n <= t.segmentCount; ++n) {
    int r = t.seg[n].right;
    if (!Valid(t, n) || !Valid(t, r)) continue;
    int dy = t.seg[r].y - t.seg[n].y;
    if (dy == 0) continue;
    // Pose 1 belongs to a step that rises toward the right and pose 2 to one that falls. If the
    // left segment has y 100 and the right one a smaller y, dy is negative and one of the two must
    // have pose 1; a pose of 2 on either does not satisfy it.
    int want = dy < 0 ? 1 : 2;
    if (t.seg[n].slope != want && t.seg[r].slope != want)
      faults.push_back("segments " + N(n) + "-" + N(r) + ": a diagonal step with level poses");
  }
}

// One indicator code per segment: signals and posts may not share a segment.
void CheckSignalsAndPosts(const TrackTables& t, std::vector<std::string>& faults) {
  std::map<int, std::string> claims;
  // The map is shared by the signal and post loops, so it catches two signals, two posts or one of
  // each on a segment. The latest claimant replaces the earlier one, so a third is reported
  // against the second.
  auto claim = [&](int seg, const std::string& who) {
    if (claims.count(seg))
      faults.push_back(who + " shares segment " + N(seg) + " with " + claims[seg]);
    claims[seg] = who;
  };
  for (int i = 1; i <= t.signalCount; ++i) {
    const auto& g = t.sig[i];
    std::string who = "signal " + N(i);
    if (!g.exists) {
      faults.push_back(who + " is missing");
      continue;
    }
    // The segment is tested before claim, so a signal with a missing segment does not also produce
    // a misleading sharing fault.
    if (!Valid(t, g.seg)) {
      faults.push_back(who + " governs missing segment " + N(g.seg));
      continue;
    }
    if (g.aspect < kAspectClear || g.aspect > kAspectStop)
      faults.push_back(who + " has aspect " + N(g.aspect));
    if (!IsSignalCode(g.code))
      faults.push_back(who + " has code " + N(g.code));
    claim(g.seg, who);
    // The horizontal position is in pixels and is divided by 8 to compare it with the picture's
    // 480 columns; the vertical test leaves room for two lines above and three below the lamp's
    // position.
    if (g.x / 8 < 0 || g.x / 8 > 479 || g.y - 2 < 0 || g.y + 3 > 200)
      faults.push_back(who + ": lamp outside the picture");
  }
  for (int i = 1; i <= t.postCount; ++i) {
    const auto& p = t.post[i];
    std::string who = "post " + N(i);
    if (!p.exists) {
      faults.push_back(who + " is missing");
      continue;
    }
    if (!Valid(t, p.seg)) {
      faults.push_back(who + " stands at missing segment " + N(p.seg));
      continue;
    }
    if (p.kind != 1 && p.kind != 2) faults.push_back(who + " has kind " + N(p.kind));
    claim(p.seg, who);
  }
}

}  // namespace

// The route set must be complete before the segments are checked, since CheckSegment uses it to
// judge links of -1. With no segments at all, the single fault replaces a long list of faults that
// would follow from it.
void CheckTrackGraph(const TrackTables& t, std::vector<std::string>& faults) {
  if (t.segmentCount < 1) return faults.push_back("no track segments");
  std::set<int> switchRoutes;
  for (int s = 1; s <= t.switchCount; ++s) {
    switchRoutes.insert(t.sw[s].routeA);
    switchRoutes.insert(t.sw[s].routeB);
  }
  for (int n = 1; n <= t.segmentCount; ++n) CheckSegment(t, n, switchRoutes, faults);
  for (int s = 1; s <= t.switchCount; ++s) CheckSwitch(t, s, faults);
  CheckDiagonalPoses(t, faults);
  CheckSignalsAndPosts(t, faults);
  // Counts the 16-bit numbers the cursor takes: two for width and height, then four planes of
  // whole bytes per row, two bytes to a number. A 24 x 21 cursor needs 2 + 3 * 4 * 21 / 2 = 128
  // and just fits; 32 x 16 needs 130 and does not.
  if (t.cursor[0] < 1 || t.cursor[1] < 1 || 2 + (t.cursor[0] + 7) / 8 * 4 * t.cursor[1] / 2 > 128)
    faults.push_back("cursor picture " + N(t.cursor[0]) + " x " + N(t.cursor[1]) +
                     " does not fit the preamble");
}

namespace {

// What a role asks of a segment besides being there.
enum class Demand {
  kPresent,        // only that the segment exists
  kYardPlace,      // plain level track in the west district, away from switches
  kClearOfPoints,  // a vehicle left there keeps no switch from being thrown
  kEndsWest,       // the track ends to the west
  kEndsEast,       // the track ends to the east
  kOnMainLine,     // between the main line's first and last switch segments
  kOnMainToClear,  // on the main that must be clear for the other train
};

// Ties a group of segments to one demand. The role text appears in the faults for a missing
// segment and for kClearOfPoints; the other demands word their own faults in Unmet.
struct SegmentRole {
  std::vector<int> segments;
  const char* role;
  Demand demand;
};

// Both ends are included, and the numbers are taken in counting order, not by following links. A
// run whose last is below its first gives an empty list.
std::vector<int> Run(roles::SegmentRun run) {
  std::vector<int> all;
  for (int n = run.first; n <= run.last; ++n) all.push_back(n);
  return all;
}

template <typename Array>
std::vector<int> All(const Array& numbers) {
  return std::vector<int>(numbers.begin(), numbers.end());
}

template <size_t kCount>
std::vector<int> Runs(const std::array<roles::SegmentRun, kCount>& runs) {
  std::vector<int> all;
  for (roles::SegmentRun r : runs)
    for (int n : Run(r)) all.push_back(n);
  return all;
}

// Built on the first call and kept, so the returned reference stays valid. A new role needs only a
// row here, unless it brings a demand that Unmet does not know yet.
const std::vector<SegmentRole>& SegmentRoles() {
  using roles::SegmentRun;
  static const std::vector<SegmentRole> kRoles = {
      {All(roles::kYardPlaces), "west yard car place", Demand::kYardPlace},
      {{roles::kCabooseHome}, "caboose home", Demand::kClearOfPoints},
      {{roles::kEngineHome}, "engine home", Demand::kClearOfPoints},
      {Run(roles::kEastYard), "east yard track", Demand::kClearOfPoints},
      {All(roles::kForeignEndsWest), "foreign road, west end", Demand::kEndsWest},
      {All(roles::kForeignEndsEast), "foreign road, east end", Demand::kEndsEast},
      {All(roles::kMainLineChecks), "engine-in-front check", Demand::kOnMainLine},
      {{roles::kDispatchSegA, roles::kDispatchSegB}, "dispatcher segment", Demand::kOnMainToClear},
      {Runs(roles::kPassRoute1Free), "first run's clear zone", Demand::kPresent},
      {Runs(roles::kPassRoute2Free), "second run's clear zone", Demand::kPresent},
  };
  return kRoles;
}

// The fault a segment that exists shows against its role's demand, or "" when it meets it.
std::string Unmet(const TrackTables& t, int n, const SegmentRole& role) {
  // The caller must have checked that n exists, as CheckRoles does; n is used as an index without
  // another test.
  const std::string seg = N(n);
  switch (role.demand) {
    case Demand::kPresent:
      return "";
    case Demand::kYardPlace:
      // Columns below 180 count as the west district, so a yard place at column 178 passes this
      // test and one at 180 does not.
      if (t.seg[n].x >= 180) return "yard place " + seg + " is not in the west district";
      if (t.seg[n].slope != 0 || IsSwitchSegment(t, n) || InFreeZone(t, n))
        return "yard place " + seg + " must be plain level track away from switches";
      return "";
    case Demand::kClearOfPoints:
      return InFreeZone(t, n) ? std::string(role.role) + " " + seg +
                                    " lies where a vehicle keeps a switch from being thrown"
                              : "";
    case Demand::kEndsWest:
      return t.seg[n].left != 0 ? "foreign-road end " + seg + " must end the track to the west"
                                : "";
    case Demand::kEndsEast:
      return t.seg[n].right != 0 ? "foreign-road end " + seg + " must end the track to the east"
                                 : "";
    case Demand::kOnMainLine:
      return !OnChain(t, roles::kMainLineSwitches.first, roles::kMainLineSwitches.last, n)
                 ? "check segment " + seg + " is not on the main line"
                 : "";
    case Demand::kOnMainToClear:
      return !OnChain(t, roles::kMainToClear.first, roles::kMainToClear.last, n)
                 ? "dispatcher segment " + seg + " is not on the main to be cleared"
                 : "";
  }
  return "";
}

struct ChainRole {
  roles::SegmentRun run;
  const char* what;
};

constexpr ChainRole kChainRoles[] = {
    {roles::kMainToClear, "main to be cleared"},
    {roles::kMainLineSwitches, "main-line switches"},
    {roles::kPassRoute1, "the other train's first run"},
    {roles::kPassRoute2, "the other train's second run"},
};

struct SignalRole {
  std::vector<int> signals;
  std::vector<int> codes;
  const char* role;
};

const std::vector<SignalRole>& SignalRoles() {
  static const std::vector<SignalRole> kRoles = {
      {All(roles::kRoute1Signals), {kOntoMainLeft, kOntoMainRight}, "main-line signal that may send the other train past"},
      {All(roles::kRoute2Signals), {kOntoMainLeft, kOntoMainRight}, "main-line signal that may send the other train past"},
      {All(roles::kDistrictSignals), {kDistrictLeftward, kDistrictRightward}, "district boundary"},
      {{roles::kPassRoute1Guard, roles::kPassRoute2Guard},
       {kInterlockLeft, kInterlockRight, kOntoMainLeft, kOntoMainRight, kNoTest},
       "guard of the other train's run"},
  };
  return kRoles;
}

// The set-up track: caboose, coupling mark and engine follow each other eastward, level.
void CheckSetUpTrack(const TrackTables& t, std::vector<std::string>& faults) {
  // The path must hold exactly five segments with the mark in the middle: caboose, one segment,
  // mark, one segment, engine. If right links lead 10, 11, 12, 13, 14, then caboose 10, mark 12
  // and engine 14 pass.
  const int cab = roles::kCabooseStart, mark = roles::kCouplingStart, eng = roles::kEngineStart;
  for (int n : {cab, mark, eng})
    if (!Valid(t, n)) return faults.push_back("role: set-up track needs segment " + N(n));
  std::vector<int> path;
  if (!Chain(t, cab, eng, &path) || path.size() != 5 || path[2] != mark)
    faults.push_back("role: caboose " + N(cab) + ", coupler " + N(mark) + " and engine " + N(eng) +
                     " must follow each other eastward on one track");
  for (int n : path)
    if (t.seg[n].slope != 0)
      faults.push_back("role: set-up track segment " + N(n) + " is not level");
}

// The yard's switches lie far enough west of the first main-line check that the engine can
// pull three cars clear of them without standing on it (where a move east checks the
// train's order).
void CheckYardSwitchRoom(const TrackTables& t, std::vector<std::string>& faults) {
  // If the check segment cannot be reached there is no distance to measure. That case is already
  // reported in CheckRoles, by the missing-segment test or by the kOnMainLine demand on the same
  // segment.
  const int check = roles::kMainLineChecks[0];
  std::vector<int> yardMain;
  if (!Chain(t, roles::kMainLineSwitches.first, check, &yardMain)) return;
  // The distance is counted in links from the points to the check segment, and only switches whose
  // routes lie to the west count (state 45 and up). At least 2 + 4 * 3 = 14 are needed: with 20
  // segments on the path, points at index 5 are 14 away and pass, while index 6 gives 13 and is a
  // fault.
  for (size_t i = 0; i < yardMain.size(); ++i)
    for (int s = 1; s <= t.switchCount; ++s)
      if (t.sw[s].points == yardMain[i] && t.sw[s].state >= 45 &&
          yardMain.size() - 1 - i < 2 + 4 * 3)
        faults.push_back("role: yard switch " + N(s) + " at " + N(yardMain[i]) +
                         " is too close to " + N(check) + " to pull three cars clear of it");
}

void CheckSignalRoles(const TrackTables& t, std::vector<std::string>& faults) {
  // Needed before any use of t.sig[i], since the role numbers are fixed while the number of
  // signals depends on the source.
  auto placed = [&](int i) { return i <= t.signalCount && t.sig[i].exists; };
  for (const SignalRole& r : SignalRoles())
    for (int i : r.signals) {
      const std::string who = "role: signal " + N(i) + " (" + r.role + ")";
      if (!placed(i))
        faults.push_back(who + " is missing");
      else if (std::find(r.codes.begin(), r.codes.end(), t.sig[i].code) == r.codes.end())
        faults.push_back(who + " has code " + N(t.sig[i].code));
    }
  // A signal that is not placed is passed over without a word here; the total at the end reports
  // the shortfall.
  for (int i : roles::kMainDistrictSignals)
    if (placed(i) && !OnChain(t, roles::kMainToClear.first, roles::kMainToClear.last, t.sig[i].seg))
      faults.push_back("role: signal " + N(i) + " must stand on the main between " +
                       N(roles::kMainToClear.first) + " and " + N(roles::kMainToClear.last));
  if (t.signalCount != kMaxSignals)
    faults.push_back("role: all 37 signals must be placed, found " + N(t.signalCount));
}

}  // namespace

// Each role segment is tested for existence before Unmet looks at its demand. The set-up track,
// yard room and signal checks do their own existence tests, so they can run whatever the first
// loop found.
void CheckRoles(const TrackTables& t, std::vector<std::string>& faults) {
  for (const SegmentRole& r : SegmentRoles())
    for (int n : r.segments) {
      if (!Valid(t, n)) {
        faults.push_back("role: " + std::string(r.role) + " needs segment " + N(n));
        continue;
      }
      if (const std::string fault = Unmet(t, n, r); !fault.empty())
        faults.push_back("role: " + fault);
    }
  CheckSetUpTrack(t, faults);
  CheckYardSwitchRoom(t, faults);
  for (const ChainRole& c : kChainRoles)
    if (!Chain(t, c.run.first, c.run.last))
      faults.push_back("role: right neighbours do not lead from " + N(c.run.first) + " to " +
                       N(c.run.last) + " (" + c.what + ")");
  CheckSignalRoles(t, faults);
}

void CheckReachability(const LayoutSource& src, const TrackTables& t,
                       std::vector<std::string>& faults) {
  // Segment 1 is the starting point of the search. When it is missing CheckTrackGraph has said so,
  // and reporting every place as out of reach would add nothing.
  if (!Valid(t, 1)) return;
  std::vector<std::vector<int>> adj(kMaxSegments + 1);
  // Edges go both ways, so this asks whether the track is connected, not whether a train could run
  // there without reversing.
  auto join = [&](int a, int b) {
    if (Valid(t, a) && Valid(t, b)) {
      adj[a].push_back(b);
      adj[b].push_back(a);
    }
  };
  for (int n = 1; n <= t.segmentCount; ++n)
    if (Valid(t, n)) join(n, t.seg[n].right);
  // The route that is not lined has a link of -1 toward the points, so right links alone would
  // leave its track cut off. Joining both routes counts track that is reachable by throwing the
  // switch.
  for (int s = 1; s <= t.switchCount; ++s) {
    join(t.sw[s].points, t.sw[s].routeA);
    join(t.sw[s].points, t.sw[s].routeB);
  }
  std::vector<bool> seen(kMaxSegments + 1, false);
  std::queue<int> q;
  q.push(1);
  seen[1] = true;
  while (!q.empty()) {
    int n = q.front();
    q.pop();
    // A segment is marked when it is queued, not when it is taken out, so doubled edges (the lined
    // route is joined twice) and rings do not queue it again.
    for (int m : adj[n])
      if (!seen[m]) seen[m] = true, q.push(m);
  }
  // Missing segments are passed over because the role and assignment checks report them.
  auto reach = [&](int n, const std::string& what) {
    if (Valid(t, n) && !seen[n])
      faults.push_back("reach: " + what + " " + N(n) + " cannot be reached from the west yard");
  };
  for (int n : roles::kYardPlaces) reach(n, "yard place");
  for (int n : {roles::kCabooseStart, roles::kEngineStart, roles::kCabooseHome, roles::kEngineHome})
    reach(n, "segment");
  for (int n : Run(roles::kEastYard)) reach(n, "east yard segment");
  for (const IndustryDef& d : src.industries)
    for (int spot : d.spots) reach(spot, d.name + " spot");
}

namespace {

// In the views used here scrollCol equals 20 * page + shift, and base is the first page of the
// loaded picture: 0, 6 or 12.
struct View {
  int scrollCol, page, shift, base;
};

// The view's bookkeeping for steps of two columns, as the scroll routines keep it.
View StepTo(View v, int target) {
  // The target must be even, as the start is, or the loop would step over it and not end. Going
  // east from 0, shift reaches 40 at column 40, which becomes page 1 with shift 20; page 7 comes
  // at column 160 and loads base 6, page 13 at 280 loads base 12, and column 400 ends at page 18
  // with shift 40.
  while (v.scrollCol != target) {
    int d = target > v.scrollCol ? 2 : -2;
    v.scrollCol += d;
    v.shift += d;
    if (v.shift == 40 && v.page < 18) {
      ++v.page;
      v.shift = 20;
      if (v.page == 7 && v.base == 0) v.base = 6;
      if (v.page == 13 && v.base == 6) v.base = 12;
    } else if (v.shift == 0 && v.page > 0) {
      --v.page;
      v.shift = 20;
      if (v.page == 5 && v.base == 6) v.base = 0;
      if (v.page == 11 && v.base == 12) v.base = 6;
    }
  }
  return v;
}

// Tells which district signals hold a train while the picture with this base is loaded: with base
// 0 all but 8, with base 6 only 8 and 35, with base 12 all but 35.
bool AtStop(int signal, int base) {
  switch (base) {
    case 0:
      return signal != 8;
    case 6:
      return signal == 8 || signal == 35;
    default:
      return signal != 35;
  }
}

}  // namespace

// For each district signal, plays the view's approach from the far end of the line and asks
// whether the train is held there, whether a next picture exists, and whether changing to it
// clears the signal.
void CheckDistrictSignals(const TrackTables& t, std::vector<std::string>& faults) {
  for (int i : roles::kDistrictSignals) {
    if (i > t.signalCount || !t.sig[i].exists || !Valid(t, t.sig[i].seg)) continue;
    const auto& g = t.sig[i];
    int col = t.seg[g.seg].x;
    bool eastward = g.code == 10;
    // The four margins move the view by 0, 8, 16 and 24 columns in the direction of travel, so the
    // signal has to work over a range of scroll positions.
    for (int margin = 0; margin <= 3; ++margin) {
      // The train stands two segments short of the signal; the view has followed it.
      int target = eastward ? col - 82 + 8 * margin : col + 2 - 8 * margin;
      // The lowest bit is dropped because StepTo moves by two columns. For an eastward signal at
      // column 230 with margin 0 the target is 148, which is page 6 with shift 28 and base 0; the
      // next base is 6, so page 6 is accepted.
      target = std::clamp(target & ~1, 0, 400);
      View v = eastward ? StepTo({0, 0, 0, 0}, target) : StepTo({400, 18, 40, 12}, target);
      if (!AtStop(i, v.base)) continue;  // the view already loaded the next picture
      int next = eastward ? v.base + 6 : v.base - 6;
      std::string who =
          "district: signal " + N(i) + " at column " + N(col) + " with margin " + N(margin);
      if (next < 0 || next > 12) {
        faults.push_back(who + " stops the train at the edge of the line");
        continue;
      }
      // Six working pages starting at v.page must fall within the twelve pages from next on, so
      // the first of them may be at most next + 6.
      if (v.page < next || v.page > next + 6)
        faults.push_back(who + ": after the district change the working pages " + N(v.page) + ".." +
                         N(v.page + 5) + " lie outside the new picture");
      if (AtStop(i, next)) faults.push_back(who + " stays at stop after the district change");
    }
  }
}

void CheckAssignments(const LayoutSource& src, const TrackTables& t,
                      const std::vector<MisRecord>& records, std::vector<std::string>& faults) {
  // A short file is reported but its records are still checked one by one; only the draw at the
  // end is left out.
  if (records.size() < kDrawnRecords)
    faults.push_back("assignment file: " + N(static_cast<int>(records.size())) +
                     " records, fewer than 200");
  // A spot listed by two industries ends up with the later one, so the car test below uses that
  // industry's list alone.
  std::map<int, const IndustryDef*> spotOwner;
  std::map<int, int> spotTrack;
  for (const IndustryDef& d : src.industries)
    for (int spot : d.spots) spotOwner[spot] = &d;
  // The source line of the track definition serves as the track's identity, so the spacing rule
  // compares only spots that lie on the same track.
  for (const TrackDef& tr : src.tracks)
    for (int n = tr.first; n <= tr.last; ++n) spotTrack[n] = tr.srcLine;
  std::vector<bool> main = MainLine(t);
  for (const auto& [spot, d] : spotOwner) {
    std::string who = "industry " + d->name + " spot " + N(spot);
    if (!Valid(t, spot)) {
      faults.push_back(who + " is no segment");
      continue;
    }
    if (main[spot] || !OnSpur(t, main, spot)) faults.push_back(who + " is not on a spur");
    if (t.seg[spot].slope != 0 || InFreeZone(t, spot))
      faults.push_back(who + " must be level and clear of switches");
    // Two spots that are too close are reported twice, once under each name. On one track, spots
    // 50 and 53 are a fault and 50 and 54 are not.
    for (const auto& [other, od] : spotOwner)
      if (other != spot && spotTrack[other] == spotTrack[spot] && std::abs(other - spot) < 4)
        faults.push_back(who + " is closer than 4 segments to spot " + N(other));
  }
  for (size_t i = 0; i < records.size(); ++i) {
    const MisRecord& r = records[i];
    std::string who = "assignment record " + N(static_cast<int>(i) + 1);
    char code = RecordCode(r);
    int v = RecordVehicle(r);
    if (code != 'P' && code != 'S' && code != 'X')
      faults.push_back(who + " has work code '" + std::string(1, code) + "'");
    if (v < 1 || v > 8) faults.push_back(who + " names vehicle " + N(v));
    // The cast matters: isdigit is undefined for negative values, which a byte above 127 would
    // give where char is signed.
    if (!std::isdigit(static_cast<unsigned char>(r[27])) ||
        !std::isdigit(static_cast<unsigned char>(r[29])))
      faults.push_back(who + " has no two-digit sort key");
    // Records with code X skip this test, so their segment and car are not compared with the
    // industries. For P and S the segment must be a spot and its industry must list the vehicle.
    if (code == 'P' || code == 'S') {
      int seg = RecordSegment(r);
      auto it = spotOwner.find(seg);
      if (it == spotOwner.end())
        faults.push_back(who + ": segment " + N(seg) + " is no industry spot");
      else if (std::find(it->second->cars.begin(), it->second->cars.end(), v) ==
               it->second->cars.end())
        faults.push_back(who + ": " + it->second->name + " takes no car " + N(v));
    }
  }
  if (records.size() < kDrawnRecords) return;
  // Tries 8 car limits with 2000 seeds each and stops at the first draw that does not end. The
  // multiplier is odd, so modulo 2^32 the seeds stay different from each other and none becomes 0.
  for (int maxCars = 1; maxCars <= 8; ++maxCars)
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
      DrawResult d = SimulateDraw(records, maxCars, seed * 2654435761u, 5000);
      if (d.attempts < 0) {
        faults.push_back("assignment draw with " + N(maxCars) + " cars (seed " +
                         N(static_cast<int>(seed)) + ") does not end within 5000 attempts");
        return;
      }
    }
}

// Compares sizes only for the picture files; the overview bar's bytes are also checked one by one.
// A wrong number of pictures does not stop the size test of those present.
void CheckPictures(const CompiledFiles& files, std::vector<std::string>& faults) {
  if (files.pictures.size() != 3) faults.push_back("pictures: expected three picture files");
  for (size_t i = 0; i < files.pictures.size(); ++i)
    if (files.pictures[i].size() != kPictureFileBytes)
      faults.push_back("picture file " + N(static_cast<int>(i) + 1) + " has " +
                       N(static_cast<int>(files.pictures[i].size())) + " bytes, not 192000");
  if (files.overviewBar.size() != size_t(kOverviewWidth) * kOverviewHeight)
    faults.push_back("overview bar has " + N(static_cast<int>(files.overviewBar.size())) +
                     " bytes, not 8320");
  // Without the cast a byte such as 200 would read as -56 where char is signed and slip under the
  // limit. One fault is enough, so the first bad byte ends the check.
  for (char c : files.overviewBar)
    if (static_cast<unsigned char>(c) > 15)
      return faults.push_back("overview bar holds a colour above 15");
}

// Faults are appended in this order and the list is not cleared first. A failed check does not
// stop the later ones, so each of them has to test segment and signal numbers again before using
// them as indexes.
void CheckAll(const LayoutSource& src, const CompiledFiles& files,
              std::vector<std::string>& faults) {
  CheckTrackGraph(files.tables, faults);
  CheckRoles(files.tables, faults);
  CheckReachability(src, files.tables, faults);
  CheckDistrictSignals(files.tables, faults);
  CheckAssignments(src, files.tables, files.records, faults);
  CheckPictures(files, faults);
  CheckLettering(src, files.tables, faults);
}

}  // namespace morvant::layout
