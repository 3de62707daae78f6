// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/dialogue.h"

#include <cctype>
#include <istream>
#include <ostream>
#include <vector>

#include "setup/option_choices.h"
#include "setup/sound_devices.h"

namespace morvant::setup {
namespace {

// Runs the terminal questions by passing one RunOptions through a fixed chain of them. Each goes
// through Dialogue::Ask with a check that turns the typed text into the value to store, or refuses
// it. The device is asked before the driver and the card because their checks are built from it,
// and SettleSound brings the three into agreement in between. Once the input has ended the
// Dialogue stays ended, so later questions print nothing and return their current values.
constexpr std::string_view kDefaultCardParameters = "A220 I5 D1";

// The result is a view into the caller's text and must not outlive it. A trailing carriage return
// goes too, so lines ended by CR LF compare equal to plain ones.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

std::string ShownSpeed(const std::string& speed) {
  if (const SpeedChoice* c = SpeedChoiceFor(speed)) return std::string(1, c->answer);
  return "SPEED=" + speed;  // a value set by hand, kept as it is
}

// Turns the letter into the value that is stored: "f" gives "27". The values themselves are
// refused here, since only single characters are looked up.
std::optional<std::string> SpeedForAnswer(std::string_view answer) {
  if (answer.size() != 1) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
  for (const SpeedChoice& c : SpeedChoices()) {
    if (c.answer == letter) return std::string(c.speed);
  }
  return std::nullopt;
}

void SayChoice(Dialogue& d, char answer, std::string_view label) {
  d.Say("  " + std::string(1, answer) + "  " + std::string(label) + "\n");
}

void AskDevice(Dialogue& d, RunOptions& o) {
  d.Say("Sound devices:\n");
  for (const SoundDevice& dev : SoundDevices()) SayChoice(d, dev.answer, dev.label);
  // A listed device is still refused while no driver file for it is installed.
  const Check device = [](std::string_view a) -> std::optional<std::string> {
    const SoundDevice* dev = DeviceForAnswer(a);
    if (!dev || DriversFor(dev->signature).empty()) return std::nullopt;
    return std::string(dev->value);
  };
  o.soundDevice = d.Ask("Sound device", o.soundDevice, std::string(1, DeviceOf(o).answer), device,
                        "one of the letters or digits above whose driver file is installed");
  // The driver and card values may belong to the previous device; this must run before their
  // questions so that the defaults those offer fit the new one.
  SettleSound(o);
}

void AskDriver(Dialogue& d, RunOptions& o) {
  const std::string signature(DeviceOf(o).signature);
  const Check driver = [signature](std::string_view a) -> std::optional<std::string> {
    const std::string name(a);
    if (!DriverServes(name, signature)) return std::nullopt;
    return name;
  };
  o.driverPath = d.Ask("Sound driver file", o.driverPath, o.driverPath, driver,
                       "the name of a driver file for this device in this directory");
}

void AskCardParameters(Dialogue& d, RunOptions& o) {
  const SoundDevice& dev = DeviceOf(o);
  // The parameters are left as they are for a device without a card.
  if (!dev.usesCard) return;
  const char code = dev.value[0];
  const Check card = [code](std::string_view a) { return CheckCardParameters(a, code); };
  o.cardParameters =
      d.Ask("Sound card parameters", o.cardParameters, o.cardParameters, card, CardHint(code));
}

void AskSpeed(Dialogue& d, RunOptions& o) {
  d.Say("Speeds:\n");
  for (const SpeedChoice& c : SpeedChoices()) SayChoice(d, c.answer, c.label);
  o.speed = d.Ask("Speed", o.speed, ShownSpeed(o.speed), SpeedForAnswer, "F, N, S or V");
}

}  // namespace

// Enter returns `current` without running `check`, so a value set by hand survives. `shown` is
// only the text in brackets and may differ from it, as with a device's letter.
std::string Dialogue::Ask(std::string_view question, const std::string& current,
                          std::string_view shown, const Check& check, std::string_view hint) {
  while (!ended_) {
    out_ << question << " [" << shown << "]: " << std::flush;
    std::string line;
    // A last line without a newline is still read as an answer; the end is noticed at the next
    // read.
    if (!std::getline(in_, line)) {
      ended_ = true;
      out_ << "\n";
      break;
    }
    const std::string_view answer = Trim(line);
    if (answer.empty()) return current;
    if (auto value = check(answer)) return *value;
    out_ << "  Please answer " << hint << ".\n";
  }
  return current;
}

void Dialogue::Say(std::string_view text) {
  if (!ended_) out_ << text;
}

// Works in order, as the driver and the card parameters are judged against the device picked
// first.
bool SettleSound(RunOptions& o) {
  const SoundDevice* dev = DeviceForValue(o.soundDevice);
  if (!dev || DriversFor(dev->signature).empty()) {
    dev = nullptr;
    // The first of these that can be had: a card, the speaker, silence.
    for (char preferred : {'3', '1', 'N'}) {
      // The result is used without a null test, so these three answers must stay in the device
      // table.
      const SoundDevice* candidate = DeviceForAnswer(std::string_view(&preferred, 1));
      if (!DriversFor(candidate->signature).empty()) {
        dev = candidate;
        break;
      }
    }
  }
  if (!dev) {
    o.soundDevice = std::string(DeviceForAnswer("N")->value);
    o.driverPath.clear();
    return false;
  }
  o.soundDevice = std::string(dev->value);
  // The list has a first entry, because a device gets this far only with a driver installed.
  if (!DriverServes(o.driverPath, dev->signature)) o.driverPath = DriversFor(dev->signature)[0];
  if (dev->usesCard && !CheckCardParameters(o.cardParameters, dev->value[0])) {
    o.cardParameters = std::string(kDefaultCardParameters);
  }
  return true;
}

void AskRunOptions(Dialogue& d, RunOptions& o) {
  d.Say("MORVANT run options. Press Enter to keep the value in brackets.\n\n");
  o.pointingDevice = d.Ask("Pointing device, MOUSE or NONE", o.pointingDevice, o.pointingDevice,
                           CheckPointingDevice, "MOUSE or NONE");
  AskDevice(d, o);
  AskDriver(d, o);
  AskCardParameters(d, o);
  o.maxCars = d.Ask("Most cars in an assignment, 1 to 8", o.maxCars, o.maxCars, CheckMaxCars,
                    "a number from 1 to 8");
  o.ackMode = d.Ask("Acknowledging messages: KEY (press A), NONE, or 1 to 5 seconds", o.ackMode,
                    o.ackMode, CheckAckMode, "KEY, NONE or a number from 1 to 5");
  o.scrollMargin = d.Ask("Scroll margin: how near the window's edge the train may come, 0 to 3",
                         o.scrollMargin, o.scrollMargin, CheckScrollMargin, "a number from 0 to 3");
  o.clock = d.Ask("Game clock, ON or OFF", o.clock, o.clock, CheckClock, "ON or OFF");
  AskSpeed(d, o);
  // Enter already means keep, so clearing the name needs an answer of its own, the full stop.
  const Check crew = [](std::string_view a) -> std::optional<std::string> {
    if (a == ".") return std::string();
    return CheckCrew(a);
  };
  o.crew = d.Ask("Crew identification: up to 8 letters, digits or -, or . for none", o.crew,
                 o.crew.empty() ? "none" : o.crew, crew, "up to 8 letters, digits or -, or .");
}

}  // namespace morvant::setup
