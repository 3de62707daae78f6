// SPDX-License-Identifier: GPL-3.0-or-later
// The game's shared state: one block that every module reads and writes directly.
// Tables hold capacity + 1 elements and are indexed from 1; element 0 is never used
// (except cursorImage, which starts at 0).
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace morvant {

constexpr int kMaxSegments = 625;
constexpr int kMaxSwitches = 30;
constexpr int kMaxSignals = 37;
constexpr int kMaxPosts = 10;
constexpr int kMaxVehicles = 10;
constexpr int kCaboose = 9;
constexpr int kEngine = 10;
constexpr int kCursorWords = 128;

template <int Capacity>
using Table = std::array<int16_t, Capacity + 1>;

// A signal's lamp (sigAspect), which is also the picture drawn for it; only stop binds a
// train.
enum SignalAspect : int16_t { kAspectClear = 1, kAspectCaution = 2, kAspectStop = 3 };

// What segIndicator holds, read as a train enters the segment. A signal at stop puts its
// sigCode there: an interlocking signal binds moves one way (3 and 4 lead onto the main
// line), a switch's protecting signal and a district boundary bind both ways. A whistle
// post puts its kind + 5 there.
enum IndicatorCode : int16_t {
  kInterlockLeft = 1,  // binds moves toward segLeft
  kInterlockRight = 2,
  kOntoMainLeft = 3,
  kOntoMainRight = 4,
  kProtectsSwitch = 5,
  kWhistleLeft = 6,
  kWhistleRight = 7,
  kNoTest = 8,
  kDistrictLeftward = 9,
  kDistrictRightward = 10,
};
constexpr int kWhistlePostBase = 5;  // post kind 1 is kWhistleLeft, kind 2 kWhistleRight

constexpr bool BindsLeftward(int code) {
  return code == kInterlockLeft || code == kOntoMainLeft;
}
constexpr bool BindsRightward(int code) {
  return code == kInterlockRight || code == kOntoMainRight;
}
constexpr bool LeadsOntoMain(int code) {
  return code == kOntoMainLeft || code == kOntoMainRight;
}
constexpr bool IsInterlocking(int code) {
  return code >= kInterlockLeft && code <= kOntoMainRight;
}
// What a signal may put there: every code but a whistle post's.
constexpr bool IsSignalCode(int code) {
  return IsInterlocking(code) || code == kProtectsSwitch || code == kNoTest ||
         code == kDistrictLeftward || code == kDistrictRightward;
}

struct SharedState {
  // Track segments.
  int16_t segmentCount = 0;
  Table<kMaxSegments> segX{}, segY{}, segSlope{}, segOccupant{}, segCoupling{},
      segIndicator{}, segLeft{}, segRight{};

  // Switches.
  int16_t switchCount = 0;
  Table<kMaxSwitches> swHitX{}, swHitY{}, swPoints{}, swRouteA{}, swRouteB{}, swState{},
      swHomeState{}, swStateA{}, swStateB{}, swSlopeA{}, swSlopeB{}, swSignal1{},
      swSignal2{}, swSignal3{};

  // Signals.
  int16_t signalCount = 0;
  Table<kMaxSignals> sigX{}, sigY{}, sigAspect{}, sigSegment{}, sigCode{};

  // Whistle posts.
  int16_t postCount = 0;
  Table<kMaxPosts> postSegment{}, postKind{}, postX{}, postY{};

  // Vehicles 1..8 cars, 9 caboose, 10 engine.
  Table<kMaxVehicles> vehSegment{}, vehStart{}, vehDest{}, vehDone{}, vehListY{};
  std::array<std::string, kMaxVehicles + 1> vehKind{};

  // Switch list.
  int16_t carCount = 0;
  Table<kMaxVehicles> listVehicle{}, listRecord{}, listSortKey{};
  int16_t yardSlotNext = 0;
  std::string assignmentNo;
  int16_t carsRemaining = 0;

  // Score.
  int16_t creditPoints = 0, penaltyPoints = 0, earnedCredits = 0;

  // Clock and the other train.
  int16_t clockHour = 0, clockMinute = 0, clockOn = 0, clockBusy = 0, assignmentOver = 0,
          clearMainPending = 0;
  std::string trainName;
  int16_t trainDueHour = 0, trainDueMinute = 0, delayCount = 0;

  // Operations.
  Table<kMaxVehicles> consistSegment{};
  int16_t consistChanged = 0, lastDirection = 0, whistleDue = 0, signalRequestPending = 0;

  // View of the schematic.
  int16_t scrollCol = 0, picturePage = 0, pageShift = 0, pictureBase = 0;

  // Settings.
  std::string crewId;
  int16_t maxCars = 0, msgAckMode = 0, scrollMargin = 0, speedDelay = 0;
  std::string pointingDevice, clockSetting;

  // Layout constants.
  int16_t misRecordCount = 0, scrollMax = 0, pageMax = 0, dirCodeRight = 0, dirCodeLeft = 0,
          overviewBarY = 0, passRoute1From = 0, passRoute1To = 0, passRoute2From = 0,
          passRoute2To = 0, dispatchSegA = 0, dispatchSegB = 0, mainFrom = 0, mainTo = 0;

  // Requests between modules.
  int16_t newRequested = 0, restartRequested = 0, restoreRequested = 0, exitCode = 0;

  // Screen text and pointer.
  std::string msgText;
  int16_t textX = 0, textY = 0, textFg = 0, textBg = 0, textFlag = 0;
  int16_t mousePresent = 0, progressX = 0, progressY = 0;
  std::string savFileName;
  std::array<int16_t, kCursorWords> cursorImage{};
};

// The one way to follow a link: "no segment" (0) for the end of track, a cut (-1), or
// anything outside the table, so a walk that leaves the track stops instead of reading
// beyond it.
inline int16_t Seg(const SharedState& s, int segment) {
  return (segment >= 1 && segment <= s.segmentCount && segment <= kMaxSegments) ? segment : 0;
}
inline int16_t RightOf(const SharedState& s, int segment) {
  int k = Seg(s, segment);
  return k ? s.segRight[k] : 0;
}
inline int16_t LeftOf(const SharedState& s, int segment) {
  int k = Seg(s, segment);
  return k ? s.segLeft[k] : 0;
}

// A signal's lamp and its segment's indicator change together: the indicator holds the
// signal's code while it shows stop and nothing otherwise.
inline void SetAspect(SharedState& s, int signal, int16_t aspect) {
  if (signal < 1 || signal > kMaxSignals) return;
  s.sigAspect[signal] = aspect;
  const int segment = Seg(s, s.sigSegment[signal]);
  if (segment) s.segIndicator[segment] = aspect == kAspectStop ? s.sigCode[signal] : 0;
}

}  // namespace morvant
