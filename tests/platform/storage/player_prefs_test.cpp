#include "platform/storage/player_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// A second connection to a store file, as another copy of the game would hold.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~OtherConnection() { sqlite3_close_v2(db_); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  // The stored value as text with its type, "" when the key is missing.
  std::string Read(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT typeof(value) || ':' || value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string out;
    if (sqlite3_step(stmt) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::vector<fs::path> BrokenCopies(const fs::path& folder) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("prefs.db.broken-")) kept.push_back(entry.path());
  return kept;
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void TearDown() override { PlayerPrefs::Close(); }
  test::TempDir dir;
};

TEST_F(PlayerPrefsTest, ReadsOfMissingKeysGiveTheDefaultAndStoreNothing) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("PickedHat", -100), -100);
  EXPECT_EQ(PlayerPrefs::GetString("CurrentSkin", "Red"), "Red");
  EXPECT_FALSE(PlayerPrefs::HasKey("PickedHat"));
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentSkin"));
}

TEST_F(PlayerPrefsTest, ValuesRoundTripAndSurviveReopening) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  struct IntCase { const char* key; int value; };
  const IntCase ints[] = {{"Coin", 12500}, {"Zero", 0}, {"Min", INT_MIN}, {"Max", INT_MAX}, {"Neg", -1}};
  struct StringCase { const char* key; std::string value; };
  const StringCase strings[] = {{"Name", "Zoë 名前"}, {"Empty", ""}, {"Quote", "it's \"x\"; DROP TABLE prefs"},
                                {"Nul", std::string("a\0b", 3)}};
  for (const auto& c : ints) ASSERT_TRUE(PlayerPrefs::SetInt(c.key, c.value));
  for (const auto& c : strings) ASSERT_TRUE(PlayerPrefs::SetString(c.key, c.value));
  ASSERT_TRUE(PlayerPrefs::SetInt("", 7));  // an empty key is a key like any other

  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::path(), dir.path() / "prefs.db");
  for (const auto& c : ints) EXPECT_EQ(PlayerPrefs::GetInt(c.key, 99), c.value) << c.key;
  for (const auto& c : strings) {
    EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
    EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.value) << c.key;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("", 0), 7);
}

TEST_F(PlayerPrefsTest, ReadingWithTheOtherTypeGivesTheDefaultAndWritingReplacesTheType) {
  PlayerPrefs::OpenInMemory();
  PlayerPrefs::SetInt("Coin", 5);
  PlayerPrefs::SetString("CurrentSkin", "Blue");
  EXPECT_EQ(PlayerPrefs::GetString("Coin", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentSkin", -1), -1);
  EXPECT_TRUE(PlayerPrefs::HasKey("Coin"));

  PlayerPrefs::SetString("Coin", "12");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), -1);  // text "12" is not converted
  EXPECT_EQ(PlayerPrefs::GetString("Coin"), "12");
  PlayerPrefs::SetInt("Coin", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), 3);
  EXPECT_EQ(PlayerPrefs::GetString("Coin", "none"), "none");
}

// Integer reads are kept in memory; every way the stored value changes shows in the next read.
TEST_F(PlayerPrefsTest, ARepeatedReadSeesEveryChange) {
  PlayerPrefs::OpenInMemory();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 1);  // missing
  PlayerPrefs::SetInt("Sound", 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
  PlayerPrefs::SetInt("Sound", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 7), 1);
  PlayerPrefs::SetString("Sound", "off");
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 7), 7);
  PlayerPrefs::SetInt("Sound", 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 7), 0);

  // Another store: its own values, not the last one's.
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 5), 5);
  PlayerPrefs::SetInt("Sound", 3);
  PlayerPrefs::OpenInMemory();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 5), 5);
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 5), 3);
}

TEST_F(PlayerPrefsTest, InMemoryStoresStartEmptyAndUseBeforeOpenWorks) {
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 4), 4);  // implicit in-memory store
  PlayerPrefs::SetInt("Coin", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 9);
  EXPECT_TRUE(PlayerPrefs::path().empty());
  PlayerPrefs::OpenInMemory();
  EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));
}

// Every kind of unusable store file is kept under a new name and replaced by a fresh store.
TEST_F(PlayerPrefsTest, UnusableStoreFilesAreMovedAsideAndAFreshProfileStarts) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { std::ofstream(f) << "this is not a database at all, just some text\n"; }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); fs::create_directory(f / "inside"); }},
      {"a store cut short", [](const fs::path& f) {
         {
           test::TempDir other;
           PlayerPrefs::Open(other.path());
           for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'x'));
           PlayerPrefs::Close();
           std::ifstream in(other / "prefs.db", std::ios::binary);
           std::string bytes((std::istreambuf_iterator<char>(in)), {});
           std::ofstream(f, std::ios::binary) << bytes.substr(0, 100) + std::string(5000, '\x5a');
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    fs::path file = folder / "prefs.db";
    c.make(file);
    std::string before;
    if (fs::is_regular_file(file)) {
      std::ifstream in(file, std::ios::binary);
      before.assign((std::istreambuf_iterator<char>(in)), {});
    }

    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining("moved it to"), 1);

    // The old file is kept byte for byte next to the new one.
    fs::path kept;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.path().filename().string().starts_with("prefs.db.broken-")) kept = entry.path();
    ASSERT_FALSE(kept.empty());
    if (!before.empty()) {
      std::ifstream in(kept, std::ios::binary);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), before);
    } else {
      EXPECT_TRUE(fs::exists(kept / "inside"));
    }

    EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), -1);
    ASSERT_TRUE(PlayerPrefs::SetInt("Coin", 10));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 10);
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsTest, ABrokenStoreMovedTwiceInOneSecondKeepsBothCopies) {
  for (int round = 0; round < 2; ++round) {
    PlayerPrefs::Close();
    std::ofstream(dir / "prefs.db") << "garbage " << round;
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  }
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().starts_with("prefs.db.broken-")) ++kept;
  EXPECT_EQ(kept, 2);
}

TEST_F(PlayerPrefsTest, AnEmptyFileIsANewStoreNotABrokenOne) {
  std::ofstream(dir / "prefs.db").flush();
  LogCapture log;
  EXPECT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 1));
}

TEST_F(PlayerPrefsTest, AFolderThatCannotBeMadeFallsBackToMemory) {
  std::ofstream(dir / "plain_file") << "x";
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Open(dir / "plain_file" / "profile"));
  EXPECT_EQ(log.CountContaining("in memory only"), 1);
  EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 3));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 3);
  EXPECT_TRUE(PlayerPrefs::path().empty());
  EXPECT_TRUE(fs::is_regular_file(dir / "plain_file"));
}

// A prefs table that would refuse or change the game's writes is damage like any other; a
// table that only differs in how it was declared is kept with its values.
TEST_F(PlayerPrefsTest, APrefsTableOfAnotherShapeIsMovedAsideAndAnEquivalentOneIsKept) {
  struct Case {
    const char* name;
    const char* schema;
    bool damaged;
  };
  const Case cases[] = {
      {"integer keys", "CREATE TABLE prefs (key INTEGER PRIMARY KEY, value)", true},
      {"text values", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)", true},
      {"strict integer values", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER) STRICT", true},
      {"other columns", "CREATE TABLE prefs (name TEXT PRIMARY KEY, data)", true},
      {"a third column", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value, changed INTEGER NOT NULL)", true},
      {"a check on the type", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value CHECK (typeof(value) = 'integer'))",
       true},
      {"a trigger refusing writes",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
       "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END",
       true},
      {"a rowid table", "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)", false},
      {"lower-case types", "CREATE TABLE prefs (key text primary key, value blob)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    {
      OtherConnection other(folder / "prefs.db");
      ASSERT_EQ(other.Exec(std::string("PRAGMA journal_mode=WAL;") + c.schema), SQLITE_OK);
      other.Exec("INSERT INTO prefs VALUES (42, 42)");  // fits every shape but the last two columns' one
      other.Exec("INSERT INTO prefs (key, value) VALUES ('Coin', 42)");
    }

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(BrokenCopies(folder.path()).size(), c.damaged ? 1u : 0u);
    EXPECT_EQ(log.CountContaining("moved it to"), c.damaged ? 1 : 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), c.damaged ? -1 : 42);

    // Whatever the file was, the store now takes both types and gives them back unchanged.
    EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 10));
    EXPECT_TRUE(PlayerPrefs::SetString("CurrentSkin", "12"));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), 10);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentSkin"), "12");
    EXPECT_EQ(log.Count(LogLevel::Error), c.damaged ? 1 : 0);
    PlayerPrefs::Close();
  }
}

// Runs `body` in a child process that cannot bypass file modes (root drops to nobody), so a
// read-only profile really is read-only. The child's failure text, empty on success; none
// when the child cannot drop its rights.
std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    Log::SetConsoleEnabled(false);
    std::string failure = body();
    if (!failure.empty() && write(fds[1], failure.data(), failure.size()) < 0) _exit(3);
    _exit(failure.empty() ? 0 : 1);
  }
  close(fds[1]);
  std::string failure;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && failure.empty())) return "child died";
  return failure;
}

// A profile the player may read but not write keeps its values for the run and is never
// moved aside; only a damaged file is.
TEST_F(PlayerPrefsTest, AReadOnlyProfileIsReadAndItsChangesStayInMemory) {
  struct Case {
    const char* name;
    bool fileWritable, folderWritable;
    bool readable = true;
    bool staleIndex = false;  // WAL index and log files left read-only by an older run
  };
  const Case cases[] = {
      {"read-only file", false, true},
      {"read-only folder", true, false},
      {"read-only file and folder", false, false},
      {"unreadable file", false, true, false},
      {"read-only index files", true, true, true, true},
  };
  const bool root = geteuid() == 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir top;
    fs::path folder = top / "profile";
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    PlayerPrefs::SetInt("Coin", 1200);
    PlayerPrefs::SetString("CurrentSkin", "Blue");
    PlayerPrefs::Close();
    fs::path file = folder / "prefs.db";
    ASSERT_EQ(fs::directory_iterator(folder)->path(), file);  // a closed store leaves no WAL files
    if (c.staleIndex) {
      // A real index file, kept from while a connection had the store open.
      {
        OtherConnection reader(file);
        reader.Read("Coin");
        fs::copy_file(file.string() + "-shm", folder / "kept-shm");
      }
      fs::rename(folder / "kept-shm", file.string() + "-shm");
      std::ofstream(file.string() + "-wal").flush();
      for (const char* suffix : {"-shm", "-wal"}) chmod((file.string() + suffix).c_str(), 0444);
    }
    auto listing = [&] {
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> before = listing();

    // For an unprivileged test user the modes alone decide; for nobody, ownership does too.
    chmod(file.c_str(), c.readable ? (c.fileWritable ? 0644 : 0444) : 0);
    chmod(folder.c_str(), c.folderWritable ? 0755 : 0555);
    if (root) {
      if (c.fileWritable) {
        ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
      }
      if (c.folderWritable) {
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
      }
    }

    auto failure = RunUnprivileged([&]() -> std::string {
      LogCapture log;
      if (!c.readable) {
        if (PlayerPrefs::Open(folder)) return "an unreadable profile opened";
        if (log.CountContaining("in memory only") != 1) return "no line about the memory profile";
      } else {
        if (!PlayerPrefs::Open(folder) || !PlayerPrefs::readOnly()) return "not opened read-only";
        if (log.Count(LogLevel::Error) != 1 || log.CountContaining("read-only") != 1) return "not one line saying so";
        if (PlayerPrefs::GetInt("Coin") != 1200 || PlayerPrefs::GetString("CurrentSkin") != "Blue")
          return "saved values not read";
        if (PlayerPrefs::SetInt("Coin", 1300)) return "a write claimed to be stored";
        PlayerPrefs::SetString("CurrentCharName", "Zoë");
        if (PlayerPrefs::GetInt("Coin") != 1300 || PlayerPrefs::GetString("CurrentCharName") != "Zoë" ||
            !PlayerPrefs::HasKey("CurrentCharName"))
          return "changes not seen by reads";
        PlayerPrefs::Close();
        if (log.Count(LogLevel::Error) != 1) return "closing complained";
        // Nothing of the run reached the file, and a later run reads it again.
        PlayerPrefs::Open(folder);
        if (PlayerPrefs::GetInt("Coin") != 1200 || PlayerPrefs::HasKey("CurrentCharName")) return "file changed";
      }
      PlayerPrefs::Close();
      return "";
    });
    if (!failure) GTEST_SKIP() << "cannot drop root rights here";
    EXPECT_EQ(*failure, "");

    // Nothing moved, nothing left behind to keep a later run read-only.
    EXPECT_EQ(listing(), before);
    chmod(folder.c_str(), 0755);
    chmod(file.c_str(), 0644);
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 1200);
    PlayerPrefs::Close();
  }
}

// Another copy of the game holding the write lock must not stall a frame or lose a value:
// writes are held in memory, read back at once, and land once the lock is gone.
TEST_F(PlayerPrefsTest, WritesWhileAnotherProcessHoldsTheStoreAreHeldAndLandLater) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  PlayerPrefs::SetInt("Coin", 1);
  fs::path file = dir / "prefs.db";
  OtherConnection other(file);
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs VALUES ('Other', 5), ('Coin', 2)"), SQLITE_OK);

  LogCapture log;
  constexpr int kWrites = 40;
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_TRUE(PlayerPrefs::SetInt("n" + std::to_string(i), i));
    EXPECT_TRUE(PlayerPrefs::SetString("s" + std::to_string(i), "v" + std::to_string(i)));
  }
  EXPECT_TRUE(PlayerPrefs::SetInt("Coin", 99));
  EXPECT_EQ(PlayerPrefs::pendingCount(), 2u * kWrites + 1);
  EXPECT_EQ(log.CountContaining("in use by another process"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_FALSE(PlayerPrefs::Flush());  // one try, no wait
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 99);
  EXPECT_EQ(PlayerPrefs::GetString("s7"), "v7");
  EXPECT_EQ(PlayerPrefs::GetInt("s7", -1), -1);
  EXPECT_TRUE(PlayerPrefs::HasKey("n0"));
  EXPECT_EQ(PlayerPrefs::GetInt("Other", -1), -1);  // not committed yet

  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  EXPECT_EQ(PlayerPrefs::GetInt("Other", -1), 5);
  EXPECT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0u);
  // On disk now, seen by another connection while this one stays open; the held Coin was
  // written after the other copy's one, so it wins.
  OtherConnection reader(file);
  EXPECT_EQ(reader.Read("Coin"), "integer:99");
  for (int i = 0; i < kWrites; ++i) {
    ASSERT_EQ(reader.Read("n" + std::to_string(i)), "integer:" + std::to_string(i));
    ASSERT_EQ(reader.Read("s" + std::to_string(i)), "text:v" + std::to_string(i));
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1);  // only the integer read of the text "s7"
}

// A write refused for another reason than a lock (here a trigger added behind the game's
// back, standing in for a full disk) is reported once, kept for reads, and stored with the
// first write that works again.
TEST_F(PlayerPrefsTest, FailedWritesAreReportedOnceAndKeptUntilAWriteWorks) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  OtherConnection other(dir / "prefs.db");
  ASSERT_EQ(other.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END"),
            SQLITE_OK);
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::SetInt("Coin", 5));
  EXPECT_FALSE(PlayerPrefs::SetString("CurrentSkin", "Blue"));
  EXPECT_FALSE(PlayerPrefs::Flush());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.CountContaining("disk full"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 5);
  EXPECT_EQ(PlayerPrefs::pendingCount(), 2u);

  ASSERT_EQ(other.Exec("DROP TRIGGER refuse"), SQLITE_OK);
  EXPECT_TRUE(PlayerPrefs::SetInt("Level", 2));
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0u);
  EXPECT_EQ(other.Read("Coin"), "integer:5");
  EXPECT_EQ(other.Read("CurrentSkin"), "text:Blue");
  EXPECT_EQ(other.Read("Level"), "integer:2");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(PlayerPrefsTest, ClosingWaitsABoundedTimeForTheStoreAndNamesWhatItCouldNotWrite) {
  fs::path file = dir / "prefs.db";
  // Released while Close waits: nothing is lost.
  {
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
    OtherConnection other(file);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Other', 5)"), SQLITE_OK);
    LogCapture log;
    PlayerPrefs::SetInt("Coin", 7);
    ASSERT_EQ(PlayerPrefs::pendingCount(), 1u);
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      other.Exec("COMMIT");
    });
    PlayerPrefs::Close();
    release.join();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(OtherConnection(file).Read("Coin"), "integer:7");
  }
  // Held past the wait: the lost keys are named.
  {
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
    OtherConnection other(file);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('Other2', 5)"), SQLITE_OK);
    LogCapture log;
    PlayerPrefs::SetInt("Coin", 8);
    PlayerPrefs::SetString("CurrentSkin", "Blue");
    PlayerPrefs::Close();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining("were not stored: \"Coin\", \"CurrentSkin\""), 1);
    other.Exec("ROLLBACK");
  }
}

}  // namespace
}  // namespace tb
