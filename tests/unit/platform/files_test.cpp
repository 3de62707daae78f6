// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"
#include "platform/installed_game.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// Each test runs in a fresh directory of its own, as the programs run in theirs.
struct FilesTest : ::testing::Test {
  void SetUp() override {
    old = fs::current_path();
    dir = fs::temp_directory_path() / ("morvant-files-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "SUB");
    fs::current_path(dir);
  }
  void TearDown() override {
    Files::SetInstalledGame("", "");
    fs::current_path(old);
    fs::remove_all(dir);
  }
  void Make(const std::string& name, std::string_view content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  fs::path old, dir;
  Files files;
};

TEST_F(FilesTest, ExactNameFirstThenCaseInsensitive) {
  Make("MORVANT.INI", "upper");
  EXPECT_EQ(files.Read("morvant.ini"), Bytes("upper"));
  Make("morvant.ini", "lower");
  EXPECT_EQ(files.Read("morvant.ini"), Bytes("lower"));
  EXPECT_EQ(files.Read("MORVANT.INI"), Bytes("upper"));
  EXPECT_TRUE(files.Exists("Morvant.Ini"));
  EXPECT_FALSE(files.Read("MISSING.DAT"));
  EXPECT_FALSE(files.Exists("SUB"));  // directories are not files
}

// Whole files of every size around the reading piece, and one whose size is not known
// beforehand (the system's own files report 0 and then give more).
TEST_F(FilesTest, ReadsWholeFilesOfAnySize) {
  for (size_t size : {0, 1, 65535, 65536, 65537, 200001}) {
    std::string content(size, '\0');
    for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    Make("BIG.DAT", content);
    const auto read = files.Read("BIG.DAT");
    ASSERT_TRUE(read) << size;
    EXPECT_TRUE(*read == Bytes(content)) << size;
  }
  fs::create_symlink("/proc/self/status", "STATUS");
  const auto status = files.Read("STATUS");
  ASSERT_TRUE(status);
  EXPECT_EQ(std::string(status->begin(), status->end()).rfind("Name:", 0), 0u);
  EXPECT_EQ(status->back(), '\n');
}

// A pipe of the exact name is never opened to wait on; a directory of the exact name
// gives way to a file whose name differs only in case.
TEST_F(FilesTest, NamesThatAreNoFileAreNotRead) {
  ASSERT_EQ(::mkfifo("PIPE.DAT", 0600), 0);
  EXPECT_FALSE(files.Read("PIPE.DAT"));
  EXPECT_FALSE(files.ReadPieces("PIPE.DAT", [](Files::Piece) { return true; }));
  EXPECT_FALSE(files.Exists("PIPE.DAT"));
  Make("sub", "file");
  EXPECT_EQ(files.Read("SUB"), Bytes("file"));
}

TEST_F(FilesTest, RefusesEverythingButPlainNames) {
  Make("A.SAV", "x");
  std::ofstream(dir / "SUB" / "B.SAV") << "y";
  for (const char* bad : {"SUB/B.SAV", "SUB\\B.SAV", "../A.SAV", ".", "..", "", "/etc/passwd"}) {
    EXPECT_FALSE(files.Read(bad)) << bad;
    EXPECT_FALSE(files.Exists(bad)) << bad;
    EXPECT_FALSE(files.Write(bad, Bytes("z"))) << bad;
  }
  EXPECT_TRUE(files.Find("SUB/*").empty());
  EXPECT_EQ(files.Read("A.SAV"), Bytes("x"));
}

TEST_F(FilesTest, WriteReplacesWholeAndKeepsTheOldFileWhenItFails) {
  ASSERT_TRUE(files.Write("CREW.SAV", Bytes("first version")));
  EXPECT_EQ(files.Read("CREW.SAV"), Bytes("first version"));
  files.failWriteAfter = 4;
  EXPECT_FALSE(files.Write("crew.sav", Bytes("second version")));
  EXPECT_EQ(files.Read("CREW.SAV"), Bytes("first version"));
  files.failWriteAfter = -1;
  ASSERT_TRUE(files.Write("crew.sav", Bytes("third")));  // replaces CREW.SAV by its name
  EXPECT_EQ(files.Read("CREW.SAV"), Bytes("third"));
  // Nothing is left behind: the one file, and the directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 2);
}

// A link planted where a save writes, or the save's own name being a link, must never
// send the save's bytes anywhere but a plain file of that name in this directory.
TEST_F(FilesTest, WriteNeverWritesThroughALink) {
  const fs::path outside = dir / "SUB" / "VICTIM";
  struct Case {
    const char* plant;  // the name the link is planted under
    const char* why;
  };
  const Case cases[] = {{".CREW.SAV.tmp", "the fixed name earlier builds wrote beside the save"},
                        {"CREW.SAV", "the save itself"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::ofstream(outside, std::ios::binary) << "precious";
    fs::create_symlink(outside, c.plant);
    ASSERT_TRUE(files.Write("CREW.SAV", Bytes("saved game")));
    std::ifstream in(outside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_FALSE(fs::is_symlink("CREW.SAV"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("CREW.SAV")));
    EXPECT_EQ(files.Read("CREW.SAV"), Bytes("saved game"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(".CREW.SAV.tmp"))) << "a planted link is left";
    fs::remove("CREW.SAV");
  }
}

// Two games saving the same crew into one directory: neither may take away the file the
// other is writing, so every save succeeds, and the save is always one of them whole.
TEST_F(FilesTest, ConcurrentWritersOfOneNameEachSucceed) {
  constexpr int kSaves = 150;
  const std::vector<uint8_t> contents[] = {std::vector<uint8_t>(20000, 'A'),
                                           std::vector<uint8_t>(30000, 'B')};
  std::atomic<int> failed{0};
  auto saveInALoop = [&](const std::vector<uint8_t>& content) {
    Files own;
    for (int i = 0; i < kSaves; ++i) {
      if (!own.Write("CREW.SAV", content)) ++failed;
    }
  };
  std::atomic<bool> writing{true};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    Files own;
    while (writing) {
      const auto read = own.Read("CREW.SAV");
      if (read && *read != contents[0] && *read != contents[1]) ++torn;
    }
  });
  std::thread first(saveInALoop, std::cref(contents[0]));
  std::thread second(saveInALoop, std::cref(contents[1]));
  first.join();
  second.join();
  writing = false;
  reader.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(torn, 0);
  const auto last = files.Read("CREW.SAV");
  ASSERT_TRUE(last);
  EXPECT_TRUE(*last == contents[0] || *last == contents[1]);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 2)
      << "a writer's file is left behind";
}

// What a cut-short save leaves behind goes once it is stale; a file another writer may
// still be busy with stays.
TEST_F(FilesTest, WriteSweepsOnlyStaleLeftovers) {
  struct Case {
    const char* name;
    bool old;     // last written over a minute ago
    bool locked;  // a writer holds it
    bool swept;
    const char* why;
  };
  const Case cases[] = {
      {".CREW.SAV.AbCdE01234.tmp", true, false, true, "a killed writer's file"},
      {".CREW.SAV.FgHiJ56789.tmp", false, false, false, "a writer that has just made it"},
      {".CREW.SAV.KlMnO13579.tmp", true, true, false, "a slow writer still holding it"},
      {".CREW.SAV.tmp", false, false, true, "the fixed name earlier builds wrote"},
      {".OTHER.SAV.PqRsT24680.tmp", true, false, false, "another save's file"},
  };
  std::vector<int> locks;
  for (const Case& c : cases) {
    Make(c.name, "part of a save");
    if (c.old) {
      fs::last_write_time(c.name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    }
    if (c.locked) {
      const int fd = ::open(c.name, O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
      locks.push_back(fd);
    }
  }
  ASSERT_TRUE(files.Write("CREW.SAV", Bytes("saved game")));
  for (int fd : locks) ::close(fd);
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(c.name), !c.swept) << c.why;
  }
  EXPECT_EQ(files.Read("CREW.SAV"), Bytes("saved game"));
}

// The file is made with room for its owner only and gets the usual mode once whole.
TEST_F(FilesTest, WriteGivesTheUsualModeUnderTheUsersMask) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    const mode_t old = ::umask(mask);
    ASSERT_TRUE(files.Write("CREW.SAV", Bytes("x")));
    ::umask(old);
    struct stat st;
    ASSERT_EQ(::stat("CREW.SAV", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask) << std::oct << mask;
    fs::remove("CREW.SAV");
  }
}

TEST_F(FilesTest, FindMatchesDosWildcardsCaseInsensitively) {
  for (const char* name : {"ANN.SAV", "bob.sav", "CAROL.SAVE", "DAN.SA", "MORVANT.INI", "README"})
    Make(name, "");
  auto found = [&](const char* pattern) {
    auto names = files.Find(pattern);
    std::sort(names.begin(), names.end());
    return names;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(found("*.SAV"), (V{"ANN.SAV", "bob.sav"}));
  EXPECT_EQ(found("???.SA?"), (V{"ANN.SAV", "bob.sav"}));  // ? wants one character
  EXPECT_EQ(found("*.*").size(), 6u);
  EXPECT_EQ(found("morvant.*"), (V{"MORVANT.INI"}));
  EXPECT_TRUE(found("*.XYZ").empty());
}

// The installed game's folders beside the player's directory, as the package lays them out.
struct InstalledFilesTest : FilesTest {
  void SetUp() override {
    FilesTest::SetUp();
    fs::create_directories(dir / "usr/libexec/morvant");
    fs::create_directories(dir / "usr/share/morvant");
    fs::create_directories(dir / "player");
    fs::current_path(dir / "player");
    Files::SetInstalledGame((dir / "usr/share/morvant").string(),
                            (dir / "usr/libexec/morvant").string());
  }
  void Install(const std::string& folder, const std::string& name, std::string_view content) {
    std::ofstream(dir / "usr" / folder / "morvant" / name, std::ios::binary) << content;
  }
  std::string Installed(const std::string& name) {
    std::ifstream in(dir / "usr/share/morvant" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// What the player's directory lacks is read from the installed game; what it holds, in
// any case of its name, comes first; a write never reaches the installed copy.
TEST_F(InstalledFilesTest, ReadsFallBackToTheInstalledDataOnly) {
  Install("share", "MORVANT.TBL", "installed track");
  Install("share", "MORVANT.INI", "IPATH=NONE");
  Install("libexec", "MORVANT.OVL", "program");
  EXPECT_EQ(files.Read("morvant.tbl"), Bytes("installed track"));
  EXPECT_EQ(files.ReadStart("MORVANT.TBL", 9), Bytes("installed"));
  EXPECT_TRUE(files.Exists("MORVANT.INI"));
  EXPECT_FALSE(files.Exists("MORVANT.OVL")) << "the programs are no data";
  EXPECT_FALSE(files.Read("../usr/share/morvant/MORVANT.TBL"));
  Make("morvant.tbl", "own track");
  EXPECT_EQ(files.Read("MORVANT.TBL"), Bytes("own track"));
  ASSERT_TRUE(files.Write("MORVANT.INI", Bytes("IPATH=.")));
  EXPECT_EQ(files.Read("MORVANT.INI"), Bytes("IPATH=."));
  EXPECT_EQ(Installed("MORVANT.INI"), "IPATH=NONE");
  EXPECT_TRUE(fs::is_regular_file("MORVANT.INI"));
}

// A listing is the player's files first, then the installed ones the player has no
// file of that name for.
TEST_F(InstalledFilesTest, FindListsOwnFilesThenInstalledOnes) {
  Install("share", "CTVOICE.DRV", "");
  Install("share", "PCVOICE.DRV", "");
  Install("share", "MORVANT.TBL", "");
  Make("pcvoice.drv", "");
  Make("OWN.DRV", "");
  auto own = files.Find("*.DRV");
  ASSERT_EQ(own.size(), 3u);
  std::sort(own.begin(), own.begin() + 2);
  EXPECT_EQ(own, (std::vector<std::string>{"OWN.DRV", "pcvoice.drv", "CTVOICE.DRV"}));
}

TEST_F(InstalledFilesTest, ProgramsComeFromTheGameDirectoryThenTheInstalledOnes) {
  const std::string programs = (dir / "usr/libexec/morvant").string();
  Install("libexec", "MORVANT.OVL", "");
  Install("libexec", "MORVANT.SUP", "");
  Make("morvant.sup", "");
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {{"MORVANT.OVL", programs + "/MORVANT.OVL"},
                        {"morvant.ovl", programs + "/MORVANT.OVL"},
                        {"MORVANT.SUP", "./morvant.sup"},
                        {"MISSING.EXE", "./MISSING.EXE"}};
  for (const Case& c : cases) EXPECT_EQ(Files::ProgramPath(c.name), c.path) << c.name;
}

// The data are found from the programs' folder as the install rules lay them out; a
// folder without them (a game directory that holds everything) has none.
TEST_F(InstalledFilesTest, DataFolderFollowsTheInstalledLayout) {
  const fs::path programs = dir / "usr/libexec/morvant";
  EXPECT_TRUE(fs::equivalent(DataFolderFor(programs.string()), dir / "usr/share/morvant"));
  EXPECT_EQ(DataFolderFor((dir / "player").string()), "");
  EXPECT_EQ(DataFolderFor(""), "");
  EXPECT_FALSE(ProgramFolder().empty());
}

TEST(FilesMatch, Wildcards) {
  EXPECT_TRUE(Files::Matches("A*B", "AxxB"));
  EXPECT_TRUE(Files::Matches("A*B", "ab"));
  EXPECT_FALSE(Files::Matches("A*B", "AxxBc"));
  EXPECT_TRUE(Files::Matches("?.?", "a.b"));
  EXPECT_FALSE(Files::Matches("?.?", "ab.c"));
}

}  // namespace
}  // namespace platform
