// Damage inside a store that opens: rows the game cannot use, an index that lost a row, and
// the messages for writes that something other than a second copy of the game keeps out.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

// Runs SQL on the store file from outside the game; the stored value of a key as
// "type:value", "" when it is missing.
class RawStore {
 public:
  explicit RawStore(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~RawStore() { sqlite3_close_v2(db_); }
  RawStore(const RawStore&) = delete;
  RawStore& operator=(const RawStore&) = delete;

  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
    std::string out;
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return out;
  }
  std::string Read(const std::string& key) {
    return Text("SELECT typeof(value) || ':' || quote(value) FROM prefs NOT INDEXED WHERE key = '" + key + "'");
  }

 private:
  sqlite3* db_ = nullptr;
};

class PlayerPrefsDamageTest : public ::testing::Test {
 protected:
  void TearDown() override { PlayerPrefs::Close(); }
  fs::path File() const { return dir / "prefs.db"; }
  test::TempDir dir;
};

// A saved value no integer read can use is said once, kept aside as it was, and the read gives
// the default; the next write of the key then loses nothing.
TEST_F(PlayerPrefsDamageTest, ValuesOfTheWrongKindAreReportedOnceAndKeptAside) {
  struct Case {
    const char* name;
    const char* sql;  // the stored value
    const char* kept;  // as RawStore::Read shows it
  };
  const Case cases[] = {
      {"beyond 32 bits", "9223372036854775807", "integer:9223372036854775807"},
      {"a text", "'100'", "text:'100'"},
      {"a real number", "1.5", "real:1.5"},
      {"a blob", "x'00ff'", "blob:X'00FF'"},
      {"null", "NULL", "null:NULL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::Close();
    ASSERT_EQ(RawStore(folder / "prefs.db").Exec(std::string("INSERT INTO prefs VALUES ('Coin', ") + c.sql + ")"),
              SQLITE_OK);

    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.CountContaining("\"Coin\" holds"), 1);
    EXPECT_EQ(log.CountContaining("kept as \"Coin.damaged\""), 1);

    ASSERT_TRUE(PlayerPrefs::SetInt("Coin", 25));
    PlayerPrefs::Close();
    RawStore raw(folder / "prefs.db");
    EXPECT_EQ(raw.Read("Coin"), "integer:25");
    EXPECT_EQ(raw.Read("Coin.damaged"), c.kept);
  }
}

TEST_F(PlayerPrefsDamageTest, ATextKeyHoldingANumberIsReportedAndTheSameDamageIsKeptOnce) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  PlayerPrefs::Close();
  ASSERT_EQ(RawStore(File()).Exec("INSERT INTO prefs VALUES ('CurrentSkin', 5)"), SQLITE_OK);
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetString("CurrentSkin", "Red"), "Red");
    EXPECT_EQ(log.CountContaining("\"CurrentSkin\" holds 5, not a text"), 1);
    PlayerPrefs::Close();
  }
  RawStore raw(File());
  EXPECT_EQ(raw.Read("CurrentSkin.damaged"), "integer:5");
  EXPECT_EQ(raw.Read("CurrentSkin.damaged-2"), "");
}

// Found by a review: a table whose key index lost a row passes SQLite's quick check, and
// every write of that key then adds a second row.
TEST_F(PlayerPrefsDamageTest, AnIndexThatLostARowIsDamageAndNeverGetsASecondRow) {
  {
    RawStore raw(File());
    ASSERT_EQ(raw.Exec("PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                       "INSERT INTO prefs VALUES ('Coin', 5), ('Level', 3); PRAGMA wal_checkpoint(TRUNCATE);"),
              SQLITE_OK);
  }
  // Page 2 holds the rows, page 3 the key index: one letter of "Coin" changes in the index only
  // (still in order), so a look-up by key no longer finds the row.
  {
    std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    const size_t page = 4096;
    ASSERT_GE(bytes.size(), 3 * page);
    size_t at = bytes.find("Coin", 2 * page);
    ASSERT_NE(at, std::string::npos);
    f.seekp(static_cast<std::streamoff>(at + 3));
    f.put('o');
  }
  {
    RawStore raw(File());
    ASSERT_EQ(raw.Text("PRAGMA quick_check"), "ok");
    ASSERT_NE(raw.Text("PRAGMA integrity_check"), "ok");
  }

  LogCapture log;
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(log.CountContaining("moved it to"), 1);
  EXPECT_EQ(log.CountContaining("integrity check"), 1);
  ASSERT_TRUE(PlayerPrefs::SetInt("Coin", 9));
  PlayerPrefs::Close();
  RawStore raw(File());
  EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs NOT INDEXED WHERE key = 'Coin'"), "1");
  EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
}

// The state that fault left behind: two rows for one key.
TEST_F(PlayerPrefsDamageTest, AKeyStoredTwiceIsDamage) {
  {
    RawStore raw(File());
    ASSERT_EQ(raw.Exec("PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                       "INSERT INTO prefs VALUES ('Coin', 5); PRAGMA wal_checkpoint(TRUNCATE);"),
              SQLITE_OK);
  }
  {
    std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    size_t at = bytes.find("Coin", 2 * 4096);
    ASSERT_NE(at, std::string::npos);
    f.seekp(static_cast<std::streamoff>(at + 3));
    f.put('o');
  }
  ASSERT_EQ(RawStore(File()).Exec("INSERT INTO prefs VALUES ('Coin', 7) ON CONFLICT (key) DO UPDATE SET value = 1"),
            SQLITE_OK);
  ASSERT_EQ(RawStore(File()).Text("SELECT count(*) FROM prefs NOT INDEXED WHERE key = 'Coin'"), "2");

  LogCapture log;
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  EXPECT_EQ(log.CountContaining("moved it to"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), -1);
}

// A constraint of the table that refuses one key's writes is not another copy of the game.
TEST_F(PlayerPrefsDamageTest, AWriteARuleOfTheTableRefusesIsNamedAsSuchAtClose) {
  ASSERT_EQ(RawStore(File()).Exec("PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                                  "value, CHECK (key <> 'Coin' OR value < 100)) WITHOUT ROWID"),
            SQLITE_OK);
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::SetInt("Coin", 500));
  // The refused value does not keep the others out.
  EXPECT_TRUE(PlayerPrefs::SetInt("PlayedMatchAmount", 4));
  EXPECT_TRUE(PlayerPrefs::SetString("CurrentSkin", "Blue"));
  EXPECT_EQ(PlayerPrefs::pendingCount(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 500);  // held for this run
  PlayerPrefs::Close();
  EXPECT_EQ(log.CountContaining("another process"), 0);
  EXPECT_EQ(log.CountContaining("CHECK constraint failed"), 2);  // at the write and at close
  EXPECT_EQ(log.CountContaining("were not stored: \"Coin\""), 1);
  RawStore raw(File());
  EXPECT_EQ(raw.Read("PlayedMatchAmount"), "integer:4");
  EXPECT_EQ(raw.Read("CurrentSkin"), "text:'Blue'");
  EXPECT_EQ(raw.Read("Coin"), "");
}

TEST_F(PlayerPrefsDamageTest, AFolderInTheLogsPlaceIsNamedNotCalledReadOnly) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  ASSERT_TRUE(PlayerPrefs::SetInt("Coin", 40));
  PlayerPrefs::Close();
  ASSERT_FALSE(fs::exists(dir / "prefs.db-wal"));
  fs::create_directory(dir / "prefs.db-wal");

  LogCapture log;
  PlayerPrefs::Open(dir.path());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.CountContaining("prefs.db-wal is a folder"), 1);
  EXPECT_EQ(log.CountContaining("is read-only"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 40);
  PlayerPrefs::Close();
  EXPECT_TRUE(fs::is_directory(dir / "prefs.db-wal"));
}

// A read-only profile is never overwritten, so nothing needs copying aside.
TEST_F(PlayerPrefsDamageTest, AReadOnlyProfileKeepsADamagedValueAsItIs) {
  ASSERT_TRUE(PlayerPrefs::Open(dir.path()));
  PlayerPrefs::Close();
  ASSERT_EQ(RawStore(File()).Exec("INSERT INTO prefs VALUES ('Coin', '100')"), SQLITE_OK);
  fs::create_directory(dir / "prefs.db-wal");  // makes this run read-only
  PlayerPrefs::Open(dir.path());
  ASSERT_TRUE(PlayerPrefs::readOnly());
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), 0);
  EXPECT_EQ(log.CountContaining("the read-only profile keeps it as it is"), 1);
  PlayerPrefs::Close();
  fs::remove(dir / "prefs.db-wal");
  RawStore raw(File());
  EXPECT_EQ(raw.Read("Coin"), "text:'100'");
  EXPECT_EQ(raw.Read("Coin.damaged"), "");
}

}  // namespace
}  // namespace tb
