// SPDX-License-Identifier: GPL-3.0-or-later
// The page's program: the launcher with the game and the setup program run inside it,
// in the one canvas, as on the desktop (the goodbye stays in view until a key or a click), in the page's game directory (/game: the data files preloaded, the
// player's settings and saved assignments brought back from IndexedDB by page_files.js).
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/chain/children_inside.h"
#include "platform/platform.h"
#include "platform/web/web_host.h"
#include "setup/setup_program.h"

namespace {

using platform::web::PageOptions;

constexpr char kGameDirectory[] = "/game";
constexpr char kSettingsFile[] = "MORVANT.INI";

// `?test` fixes the start (default 08:00:00 on 2027-03-15, as the headless runner's);
// `&clock=HH:MM:SS&date=YYYY-MM-DD` choose another. Anything else is ignored.
EM_JS(int, page_test_start, (int* seconds, int* year, int* month, int* day), {
  const q = new URLSearchParams(location.search);
  if (!q.has('test')) return 0;
  const clock = /^([0-9]{2}):([0-9]{2}):([0-9]{2})$/.exec(q.get('clock') || '08:00:00');
  const date = /^([0-9]{4})-([0-9]{2})-([0-9]{2})$/.exec(q.get('date') || '2027-03-15');
  const ok = clock && date && +clock[1] < 24 && +clock[2] < 60 && +clock[3] < 60;
  HEAP32[seconds >> 2] = ok ? clock[1] * 3600 + clock[2] * 60 + +clock[3] : 8 * 3600;
  HEAP32[year >> 2] = ok ? +date[1] : 2027;
  HEAP32[month >> 2] = ok ? +date[2] : 3;
  HEAP32[day >> 2] = ok ? +date[3] : 15;
  return 1;
});
EM_JS(void, page_program_ended, (int code), { Module.page.programEnded(code); });

PageOptions ReadPageOptions() {
  PageOptions options;
  int seconds = 0, year = 0, month = 0, day = 0;
  if (page_test_start(&seconds, &year, &month, &day)) {
    options.test = true;
    options.startTimeOfDay = seconds;
    options.startDate = platform::Date{year, month, day};
  }
  return options;
}

// A first visit gets what the first ./play gives: the setup program's defaults, so the
// launcher goes straight to the title and the game.
void SettleFirstVisit() {
  if (platform::Files{}.Exists(kSettingsFile)) return;
  std::istringstream noAnswers;
  std::ostringstream out, err;
  morvant::setup::SetupMain(noAnswers, out, err, false);
  if (!err.str().empty()) std::fputs(err.str().c_str(), stderr);
}

// The launcher starts its children by name, as DOS did, and only where DOS would have
// found them: the programs run inside this page, but their files are in the directory.
void PlaceChildPrograms() {
  for (const char* name : {"MORVANT.OVL", "MORVANT.SUP"}) {
    if (::access(name, X_OK) == 0) continue;
    const std::string note = std::string(name) + ": runs inside this page\n";
    platform::Files{}.Write(name, std::vector<uint8_t>(note.begin(), note.end()));
    ::chmod(name, 0755);
  }
}

const platform::Platform* testPlatform = nullptr;
std::string testText;

int RunLauncher(platform::Platform& p) {
  try {
    return morvant::chain::LauncherInOneWindow(p);
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  } catch (const platform::QuitRequested&) {
    return 0;
  }
}

}  // namespace

// The test hook of a `?test` page: the running program's state, and what the platform
// adds to it in the runner's dump.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* morvant_test_state() {
  try {
    testText = testPlatform ? testPlatform->ReportState() : "{}";
  } catch (const std::exception& e) {
    // As the runner's dump: the failure is an error line, the state an empty object.
    std::fprintf(stderr, "the program's state cannot be reported: %s\n", e.what());
    testText = "{}";
  }
  return testText.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* morvant_test_clock_event() {
  return testPlatform ? platform::ClockStateName(testPlatform->clockEvent.state()) : "off";
}
EMSCRIPTEN_KEEPALIVE int morvant_test_palette_page() {
  return testPlatform ? testPlatform->video.page : 0;
}
// Where the mouse driver has the pointer: x + 640 * y.
EMSCRIPTEN_KEEPALIVE int morvant_test_pointer() {
  return testPlatform ? testPlatform->mouse().x + 640 * testPlatform->mouse().y : -1;
}
}

int main() {
  const PageOptions options = ReadPageOptions();
  if (::chdir(kGameDirectory) != 0) {
    std::perror("cannot enter the game directory");
    return 1;
  }
  PlaceChildPrograms();
  SettleFirstVisit();
  platform::web::WebHost host(options);
  platform::Platform platform(host);
  if (options.test) testPlatform = &platform;
  const int code = RunLauncher(platform);
  testPlatform = nullptr;
  page_program_ended(code & 0xFF);
  return code & 0xFF;
}
