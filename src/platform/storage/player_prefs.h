#pragma once
// PlayerPrefs: the saved profile's key-value store of integers and strings, one per process,
// on SQLite in WAL mode. Main thread only.
//
// A write is on disk when it returns (a killed process keeps either the old or the new
// value), except in these cases, where the value is held in memory instead and every read
// sees it at once:
// - another process holds the store's write lock: the write never waits for it; held values
//   go to disk with the next write, with Flush (the game calls it every few frames while
//   anything is held) and at Close, which waits a bounded time for the lock;
// - the profile is read-only (the file or its folder cannot be written): the saved values
//   are read, changes live for this run only, and one error line says so at Open;
// - a write fails (a full disk): one error line, and held values are tried again like
//   those of a busy store.
//
// String reads go to the store each time; an integer read is kept in memory after the first
// (until the key is written or the store is opened again), so settings read every frame cost
// no query.
//
// Values are typed: a key holds either an integer or a string. A read of the other type
// returns the caller's default (the store never converts) and reports the value as damage,
// once, keeping it aside; HasKey is true for either type, and a write of the other type
// replaces the value and its type.
//
// A store file that is damaged (not a valid database, fails the integrity check, holds a key
// twice, or its prefs table has another shape) is moved aside next to itself ("prefs.db.broken-YYYYMMDD-HHMMSS"),
// one error line says so, and a fresh store takes its place. A profile that cannot be read
// at all, or a folder where nothing can be written and no profile exists, gives an
// in-memory store for the run. Using the store before Open gives an in-memory store as well.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// How hard a write waits for the disk. Full survives power loss; Normal only a killed
// process (kept for measuring the difference).
enum class PrefsSync { Full, Normal };

class PlayerPrefs {
 public:
  // The store file's name inside the data folder.
  static constexpr std::string_view kFileName = "prefs.db";
  // How long Close waits for another process to let go of the store.
  static constexpr int kCloseWaitMs = 1000;

  // Opens (creating when missing) the store in `folder`, closing any store open before.
  // False when the run fell back to an in-memory store (the reason is logged).
  static bool Open(const std::filesystem::path& folder, PrefsSync sync = PrefsSync::Full);
  // A fresh, empty store that lives until Close or the next Open (tests, tools).
  static void OpenInMemory();
  // Writes what is held (waiting up to kCloseWaitMs), then closes; held values that still
  // cannot be written are named in an error line.
  static void Close();
  static bool isOpen();
  // Changes with every Close (and so every Open): a value cached from the store is stale
  // once it differs.
  static uint64_t generation();
  // The store file, or empty for an in-memory store.
  static const std::filesystem::path& path();
  // True when the profile file is read-only for this run.
  static bool readOnly();

  // A stored value of the other type (or an integer beyond 32 bits) is damage: one error line
  // per key and run, the old value kept aside (KeepAside), and the default returned.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  // True when the value is on disk, or held because another process has the store and is
  // written as soon as it is free. False when it lives in memory only for now: a read-only
  // profile, or a write that failed (one error line until writes work again; held values
  // are tried again with later writes and Flush).
  static bool SetInt(std::string_view key, int value);
  static bool SetString(std::string_view key, std::string_view value);

  // One stored value: an integer (32 bits) or a text.
  struct Entry {
    std::string key;
    bool isInt = false;
    int number = 0;
    std::string text;
  };
  // Every key with a value the typed reads accept, in key order (held values included).
  static std::vector<Entry> Entries();

  // What a copy made by KeepAside adds to the key's name.
  static constexpr std::string_view kAsideSuffix = ".damaged";
  // Copies the stored value of `key`, as it stands, to "<key>.damaged" (then "-2" to "-10"
  // for other values), before the game overwrites a value it cannot use. The copy's key, or
  // empty when nothing is stored or the copy stays in memory (a read-only profile).
  static std::string KeepAside(std::string_view key);

  // True the first time it is asked for `key` since the store was opened or the key last
  // written: damage found in a stored value is said once per run, however often it is read.
  static bool FirstReport(std::string_view key);

  // Tries to write the held values, waiting up to `waitMs` for the write lock (0: one try,
  // never blocks). True when nothing is held afterwards.
  static bool Flush(int waitMs = 0);
  // Values held in memory, not yet in the store file.
  static size_t pendingCount();

  // While on, writes are held in memory (every read sees them at once) and reach the file
  // with Flush, in one transaction, or when holding ends: a match writes its stock and coins
  // every few seconds instead of at each change. A killed process loses at most what was
  // held since the last Flush, never a store that was written.
  static void HoldWrites(bool hold);
  static bool holdingWrites();

 private:
  static void ForgetInt(std::string_view key);
  static void Forgive(std::string_view key);
};

}  // namespace tb
