// SPDX-License-Identifier: GPL-3.0-or-later
// The operations module's own variables; they live for the whole run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace morvant {

struct OperationsState {
  // Command input, as the command-input routine leaves it.
  std::string cmdKey;
  int16_t cmd = 0, ptrX = 0, ptrY = 0, ackY = 0;

  int16_t skipRuleChecks = 0;
  int16_t clearMainOrdered = 0, clearMainCountdown = 0, otherTrainSerial = 0,
          otherTrainDueAt = 0, passFrom = 0, passTo = 0, passRoute = 0;
  int16_t trainLeftCar = 0, trainRightCar = 0, trainLength = 0, aheadSegment = 0,
          couplingKind = 0;
  int16_t ruleSound = 0;
  int16_t selSwitch = 0, lastSwitch = 0;
  int16_t selCoupler = 0, couplerFound = 0;
  int16_t cursorX = 0, cursorY = 0;
  std::vector<int16_t> barSave;  // the overview bar under the view marker
  // Columns within which the train may move before the view follows it.
  int16_t followLeft = 0, followRight = 0;
  unsigned lampLookDrawn = 0;  // the lamp look's change count when the scene was drawn
  bool leave = false;  // the player asked for the menu (M), perhaps from inside a selection

  // Switches and signals, the dispatcher and the other trains.
  int16_t grantedSignal = 0;  // the signal scan's index; after a grant, the signal cleared
};

void to_json(nlohmann::json& j, const OperationsState& s);

}  // namespace morvant
