// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/shell/state_dump.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <string>

#include "game/game.h"

namespace morvant {
namespace {

// The game's strings are bytes of the DOS character set, not UTF-8 (an extended key is a
// 0 and its scan code, say). Each byte is written as the code point of the same number, so
// that JSON can hold any string and every byte reads back: code point n is byte n.
nlohmann::json ByteText(const std::string& bytes) {
  std::string utf8;
  for (const char c : bytes) {
    // Where char is signed, a byte from 0x80 up would be negative and pass the test below, so it
    // is made unsigned first.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      utf8 += c;
    } else {
      // Two bytes are enough for any value up to 0xFF. Byte 0xE9 becomes 0xC0 | 3 = 0xC3, then
      // 0x80 | 0x29 = 0xA9.
      utf8 += static_cast<char>(0xC0 | (b >> 6));
      utf8 += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return utf8;
}

// Takes whatever the two overloads below do not, and leaves the conversion to the library. A
// string inside some other container would land here and miss ByteText, and dump() throws on bytes
// that are not valid UTF-8.
template <typename T>
nlohmann::json Item(const T& value) {
  return value;
}
nlohmann::json Item(const std::string& value) {
  return ByteText(value);
}
template <size_t N>
nlohmann::json Item(const std::array<std::string, N>& values) {
  // Starting from array() makes an empty list come out as [] and not as null.
  nlohmann::json list = nlohmann::json::array();
  for (const std::string& v : values) list.push_back(ByteText(v));
  return list;
}

}  // namespace

// Every item of each part of the state, by name: the one list that the dump and the
// checksum both go through, so that they always cover the same fields.
#define MV_ITEM(name) visit(#name, s.name);

template <typename Visit>
void Items(const SharedState& s, Visit&& visit) {
  MV_ITEM(segmentCount) MV_ITEM(segX) MV_ITEM(segY) MV_ITEM(segSlope) MV_ITEM(segOccupant)
  MV_ITEM(segCoupling) MV_ITEM(segIndicator) MV_ITEM(segLeft) MV_ITEM(segRight)
  MV_ITEM(switchCount) MV_ITEM(swHitX) MV_ITEM(swHitY) MV_ITEM(swPoints) MV_ITEM(swRouteA)
  MV_ITEM(swRouteB) MV_ITEM(swState) MV_ITEM(swHomeState) MV_ITEM(swStateA) MV_ITEM(swStateB)
  MV_ITEM(swSlopeA) MV_ITEM(swSlopeB) MV_ITEM(swSignal1) MV_ITEM(swSignal2) MV_ITEM(swSignal3)
  MV_ITEM(signalCount) MV_ITEM(sigX) MV_ITEM(sigY) MV_ITEM(sigAspect) MV_ITEM(sigSegment)
  MV_ITEM(sigCode)
  MV_ITEM(postCount) MV_ITEM(postSegment) MV_ITEM(postKind) MV_ITEM(postX) MV_ITEM(postY)
  MV_ITEM(vehSegment) MV_ITEM(vehStart) MV_ITEM(vehDest) MV_ITEM(vehDone) MV_ITEM(vehKind)
  MV_ITEM(vehListY)
  MV_ITEM(carCount) MV_ITEM(listVehicle) MV_ITEM(listRecord) MV_ITEM(listSortKey)
  MV_ITEM(yardSlotNext) MV_ITEM(assignmentNo) MV_ITEM(carsRemaining)
  MV_ITEM(creditPoints) MV_ITEM(penaltyPoints) MV_ITEM(earnedCredits)
  MV_ITEM(clockHour) MV_ITEM(clockMinute) MV_ITEM(clockOn) MV_ITEM(clockBusy)
  MV_ITEM(assignmentOver) MV_ITEM(clearMainPending) MV_ITEM(trainName) MV_ITEM(trainDueHour)
  MV_ITEM(trainDueMinute) MV_ITEM(delayCount)
  MV_ITEM(consistSegment) MV_ITEM(consistChanged) MV_ITEM(lastDirection) MV_ITEM(whistleDue)
  MV_ITEM(signalRequestPending)
  MV_ITEM(scrollCol) MV_ITEM(picturePage) MV_ITEM(pageShift) MV_ITEM(pictureBase)
  MV_ITEM(crewId) MV_ITEM(maxCars) MV_ITEM(msgAckMode) MV_ITEM(scrollMargin) MV_ITEM(speedDelay)
  MV_ITEM(pointingDevice) MV_ITEM(clockSetting)
  MV_ITEM(misRecordCount) MV_ITEM(scrollMax) MV_ITEM(pageMax) MV_ITEM(dirCodeRight)
  MV_ITEM(dirCodeLeft) MV_ITEM(overviewBarY) MV_ITEM(passRoute1From) MV_ITEM(passRoute1To)
  MV_ITEM(passRoute2From) MV_ITEM(passRoute2To) MV_ITEM(dispatchSegA) MV_ITEM(dispatchSegB)
  MV_ITEM(mainFrom) MV_ITEM(mainTo)
  MV_ITEM(newRequested) MV_ITEM(restartRequested) MV_ITEM(restoreRequested) MV_ITEM(exitCode)
  MV_ITEM(msgText) MV_ITEM(textX) MV_ITEM(textY) MV_ITEM(textFg) MV_ITEM(textBg)
  MV_ITEM(textFlag) MV_ITEM(mousePresent) MV_ITEM(progressX) MV_ITEM(progressY)
  MV_ITEM(savFileName) MV_ITEM(cursorImage)
}

template <typename Visit>
void Items(const ShellState& s, Visit&& visit) {
  MV_ITEM(clockAmPm) MV_ITEM(clockHour12) MV_ITEM(menuChoice) MV_ITEM(menuAction)
}

template <typename Visit>
void Items(const OperationsState& s, Visit&& visit) {
  MV_ITEM(cmdKey) MV_ITEM(cmd) MV_ITEM(ptrX) MV_ITEM(ptrY) MV_ITEM(ackY)
  MV_ITEM(skipRuleChecks) MV_ITEM(clearMainOrdered) MV_ITEM(clearMainCountdown)
  MV_ITEM(otherTrainSerial) MV_ITEM(otherTrainDueAt) MV_ITEM(passFrom) MV_ITEM(passTo)
  MV_ITEM(passRoute) MV_ITEM(trainLeftCar) MV_ITEM(trainRightCar) MV_ITEM(trainLength)
  MV_ITEM(aheadSegment) MV_ITEM(couplingKind) MV_ITEM(ruleSound) MV_ITEM(selSwitch)
  MV_ITEM(lastSwitch) MV_ITEM(selCoupler) MV_ITEM(couplerFound) MV_ITEM(cursorX)
  MV_ITEM(cursorY) MV_ITEM(followLeft) MV_ITEM(followRight)
  MV_ITEM(grantedSignal)
}

template <typename Visit>
void Items(const InputState& s, Visit&& visit) {
  MV_ITEM(inputReady) MV_ITEM(buttonRowY) MV_ITEM(buttonOriginX) MV_ITEM(highlightIndex)
  MV_ITEM(highlightX) MV_ITEM(buttonPressed)
}

#undef MV_ITEM

namespace {

// Each item into a running checksum: its bytes as they are, a string or table with its
// length first, so that "ab","c" and "a","bc" differ. Names need no part: the items come in one order.
class StateSum {
 public:
  template <typename T>
  void operator()(const char*, const T& value) {
    Add(value);
  }
  uint32_t Value() const { return static_cast<uint32_t>(h_ ^ (h_ >> 32)); }

 private:
  void Mix(uint64_t v) {
    h_ = (h_ ^ v) * 0x100000001B3ULL;
    h_ ^= h_ >> 29;
  }
  template <typename T>
    requires std::is_arithmetic_v<T>
  void Add(T value) {
    Mix(static_cast<uint64_t>(value));
  }

  // A table of numbers by its bytes, eight at a time: the tables are most of the state.
  template <typename Range>
    requires requires(const Range& r) { r.data(); } &&
             std::is_arithmetic_v<typename Range::value_type>
  void Add(const Range& values) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    const size_t size = values.size() * sizeof(typename Range::value_type);
    Mix(size);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      Mix(word);
    }
    for (; i < size; ++i) Mix(bytes[i]);
  }
  template <typename Range>
    requires requires(const Range& r) { r.begin(); } &&
             (!std::is_arithmetic_v<typename Range::value_type>)
  void Add(const Range& values) {
    Mix(values.size());
    for (const auto& v : values) Add(v);
  }
  uint64_t h_ = 0x9E3779B97F4A7C15ULL;
};

template <typename Part>
nlohmann::json Json(const Part& part) {
  nlohmann::json j;
  Items(part, [&j](const char* name, const auto& value) { j[name] = Item(value); });
  return j;
}

}  // namespace

void to_json(nlohmann::json& j, const SharedState& s) {
  j = Json(s);
}

uint32_t StateChecksum(const Game& g) {
  StateSum sum;
  Items(g.s, sum);
  Items(g.shell, sum);
  Items(g.ops, sum);
  Items(g.input, sum);
  return sum.Value();
}

nlohmann::json DumpState(const Game& g) {
  nlohmann::json j = g.s;
  // Module items sit beside the shared ones; their names never collide.
  for (const nlohmann::json& part : {Json(g.shell), Json(g.ops), Json(g.input)}) {
    for (auto it = part.begin(); it != part.end(); ++it) j[it.key()] = it.value();
  }
  return j;
}

}  // namespace morvant
