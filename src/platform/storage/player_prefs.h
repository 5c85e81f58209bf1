#pragma once
// PlayerPrefs: the saved profile's key-value store of integers and strings, one per process,
// on SQLite in WAL mode. Every write is durable when it returns (a killed process keeps
// either the old or the new value); string reads go to the store each time, an integer
// read is kept in memory after the first (until the key is written or the store changes),
// so settings read every frame cost no query. Main thread only.
//
// Values are typed: a key holds either an integer or a string. A read of the other type
// returns the caller's default (the store never converts), HasKey is true for either type,
// and a write of the other type replaces the value and its type.
//
// A store file that cannot be opened or is not a valid database is moved aside next to
// itself ("prefs.db.broken-YYYYMMDD-HHMMSS"), one error line says so, and a fresh store
// takes its place. When nothing can be written in the folder the run goes on with an
// in-memory store. Using the store before Open gives an in-memory store as well.

#include <filesystem>
#include <string>
#include <string_view>

namespace tb {

// How hard a write waits for the disk. Full survives power loss; Normal only a killed
// process (kept for measuring the difference).
enum class PrefsSync { Full, Normal };

class PlayerPrefs {
 public:
  // The store file's name inside the data folder.
  static constexpr std::string_view kFileName = "prefs.db";

  // Opens (creating when missing) the store in `folder`, closing any store open before.
  // False when the run fell back to an in-memory store (the reason is logged).
  static bool Open(const std::filesystem::path& folder, PrefsSync sync = PrefsSync::Full);
  // A fresh, empty store that lives until Close or the next Open (tests, tools).
  static void OpenInMemory();
  static void Close();
  static bool isOpen();
  // The store file, or empty for an in-memory store.
  static const std::filesystem::path& path();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  // False, with an error line, when the value could not be stored.
  static bool SetInt(std::string_view key, int value);
  static bool SetString(std::string_view key, std::string_view value);

 private:
  static void ForgetInt(std::string_view key);
};

}  // namespace tb
