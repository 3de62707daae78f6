// SPDX-License-Identifier: GPL-3.0-or-later
// The railway as the compiler and the checker see it: the readable source (tracks,
// switches, signals, posts, industries, drawing notes) and the track tables built from it.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace morvant::layout {

constexpr int kMaxSegments = 625;
constexpr int kMaxSwitches = 30;
constexpr int kMaxSignals = 37;
constexpr int kMaxPosts = 10;
constexpr int kSchematicWidth = 3840;  // pixels, 480 columns of 8
constexpr int kSchematicHeight = 200;
constexpr int kLevelStep = 2;     // columns between neighbouring segments
constexpr int kDiagonalRise = 8;  // lines a diagonal climbs per segment (the sprites' grade)

// A run of consecutively numbered segments laid out from (col, line) by steps:
// L level, U rising toward the right, F falling toward the right.
struct TrackDef {
  std::string name;
  int first = 0, last = 0, col = 0, line = 0;
  std::string steps;  // one letter per segment
  int srcLine = 0;
};

struct LinkDef {
  int left = 0, right = 0, srcLine = 0;
};

struct ForeignDef {
  int seg = 0;
  std::string text;
  bool nameAbove = false;  // the name over the track instead of under it
  int srcLine = 0;
};

struct SwitchDef {
  int n = 0, points = 0, routeA = 0, routeB = 0;
  bool homeB = false;
  std::array<int, 3> signal{};
  int srcLine = 0;
};

struct SignalDef {
  int n = 0, seg = 0, code = 0, aspect = 0;
  bool above = false;
  int srcLine = 0;
};

struct PostDef {
  int n = 0, seg = 0, kind = 0;  // 1 leftward, 2 rightward
  bool above = false;            // where the sign stands
  int srcLine = 0;
};

struct IndustryDef {
  int sortKey = 0;
  std::string name;      // on the schematic
  std::string listName;  // on the switch list
  std::vector<int> spots;
  std::vector<int> cars;                                     // vehicle digits it takes
  int col = 0, line = 0, width = 0, height = 0, colour = 0;  // building, pixels
  int srcLine = 0;
};

struct LabelDef {
  int x = 0, y = 0, colour = 0;
  std::string text;
  int srcLine = 0;
};

struct PlatformDef {
  int x = 0, y = 0, width = 0, height = 0;  // pixels
  std::string name;
  bool nameLeft = false;  // the name before the platform instead of after it
  bool namePlaced = false;  // the name at (nameX, nameY), where there is room for it
  int nameX = 0, nameY = 0;
  int srcLine = 0;
};

struct CrossingDef {
  int x = 0;  // pixels
  std::string name;
  int srcLine = 0;
};

struct DistrictDef {
  int n = 0, fromCol = 0, toCol = 0;
  std::string name;
  int srcLine = 0;
};

struct LayoutSource {
  std::string path;
  std::vector<TrackDef> tracks;
  std::vector<LinkDef> links;
  std::vector<ForeignDef> foreign;
  std::vector<SwitchDef> switches;
  std::vector<SignalDef> signals;
  std::vector<PostDef> posts;
  std::vector<IndustryDef> industries;
  std::vector<LabelDef> labels;
  std::vector<CrossingDef> crossings;
  std::vector<PlatformDef> platforms;
  std::vector<DistrictDef> districts;
  int throughCars = 0;  // X records per car digit in the assignment file
};

// The tables of the track file, indexed from 1 like the game's.
struct TrackTables {
  std::array<int16_t, 128> cursor{};
  int segmentCount = 0, switchCount = 0, signalCount = 0, postCount = 0;
  struct Seg {
    int x = 0, y = 0, slope = 0, left = 0, right = 0;
    bool exists = false;
  };
  struct Sw {
    int hitX = 0, hitY = 0, points = 0, routeA = 0, routeB = 0, state = 0, stateA = 0, stateB = 0,
        slopeA = 0, slopeB = 0;
    std::array<int, 3> signal{};
    bool exists = false;
  };
  struct Sig {
    int x = 0, y = 0, aspect = 0, seg = 0, code = 0;
    bool exists = false;
  };
  struct Post {
    int seg = 0, kind = 0, x = 0, y = 0;
    bool exists = false;
  };
  std::array<Seg, kMaxSegments + 1> seg{};
  std::array<Sw, kMaxSwitches + 1> sw{};
  std::array<Sig, kMaxSignals + 1> sig{};
  std::array<Post, kMaxPosts + 1> post{};
};

// One assignment-file record: the 36 bytes as they stand in the file.
using MisRecord = std::array<char, 36>;

}  // namespace morvant::layout
