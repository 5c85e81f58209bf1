#include "platform/storage/player_prefs.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "platform/core/log.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Result codes that say the file itself is unusable, as opposed to a locked or missing one.
bool FileIsBroken(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_ERROR:  // a database with a table of another shape
      return true;
    default:
      return false;
  }
}

// A null pointer would bind SQL NULL, so an empty view binds "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

class Store {
 public:
  ~Store() {
    for (sqlite3_stmt* s : {get_, set_, has_}) sqlite3_finalize(s);
    if (db_) sqlite3_close_v2(db_);
  }

  // Opens `target` (":memory:" for memory). Returns SQLITE_OK or the failing code, with the
  // message in `error`.
  int Open(const std::string& target, PrefsSync sync, std::string& error) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, error);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_db_readonly(db_, "main") == 1) {
      error = "the file cannot be written";
      return SQLITE_READONLY;
    }
    bool memory = target == ":memory:";
    if (!memory) {
      std::string mode;
      rc = QueryText("PRAGMA journal_mode=WAL", mode);
      if (rc != SQLITE_OK) return Fail(rc, error);
      if (mode != "wal") {
        error = "journal mode " + mode + " instead of wal";
        return SQLITE_CANTOPEN;
      }
      std::string check;
      rc = QueryText("PRAGMA quick_check", check);
      if (rc != SQLITE_OK) return Fail(rc, error);
      if (check != "ok") {
        error = "integrity check: " + check;
        return SQLITE_CORRUPT;
      }
    }
    const char* syncSql = sync == PrefsSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = Exec(syncSql)) != SQLITE_OK) return Fail(rc, error);
    if ((rc = Exec(kSchema)) != SQLITE_OK) return Fail(rc, error);
    if ((rc = Prepare("SELECT value FROM prefs WHERE key = ?1", &get_)) != SQLITE_OK ||
        (rc = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                      &set_)) != SQLITE_OK ||
        (rc = Prepare("SELECT 1 FROM prefs WHERE key = ?1", &has_)) != SQLITE_OK)
      return Fail(rc, error);
    return SQLITE_OK;
  }

  // Runs the lookup; `use` sees the value's column while the statement is on its row.
  template <class F>
  void Lookup(std::string_view key, F&& use) {
    Bind(get_, key);
    if (sqlite3_step(get_) == SQLITE_ROW) use(get_);
    sqlite3_reset(get_);
  }

  bool Has(std::string_view key) {
    Bind(has_, key);
    bool found = sqlite3_step(has_) == SQLITE_ROW;
    sqlite3_reset(has_);
    return found;
  }

  template <class BindValue>
  bool Set(std::string_view key, BindValue&& bindValue) {
    Bind(set_, key);
    bindValue(set_);
    int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
    if (rc == SQLITE_DONE) return true;
    Log::Error("PlayerPrefs: cannot store \"" + std::string(key) + "\": " + sqlite3_errmsg(db_));
    return false;
  }

 private:
  int Fail(int rc, std::string& error) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return rc;
  }
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  int Prepare(const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  }
  int QueryText(const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
  }
  static void Bind(sqlite3_stmt* stmt, std::string_view key) { BindText(stmt, 1, key); }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
};

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

struct State {
  std::unique_ptr<Store> store;
  fs::path path;
  // Integer reads, kept after the first: settings read every frame (is the sound on?) cost
  // no query. Empty when the key holds no integer. Writes update it; a new store clears it.
  std::unordered_map<std::string, std::optional<int64_t>, KeyHash, std::equal_to<>> ints;
};

State& S() {
  static State state;
  return state;
}

Store& Current() {
  auto& s = S();
  if (!s.store) PlayerPrefs::OpenInMemory();
  return *s.store;
}

std::unique_ptr<Store> OpenMemoryStore() {
  auto store = std::make_unique<Store>();
  std::string error;
  if (store->Open(":memory:", PrefsSync::Full, error) != SQLITE_OK) {
    // Only an exhausted process gets here; there is no way to go on without a store.
    Log::Exception("PlayerPrefs: cannot create an in-memory store: " + error);
    std::abort();
  }
  return store;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the store (and its WAL companions) to a free "<name>.broken-<time>[-n]" name.
bool MoveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
  std::string base = file.string() + ".broken-" + Timestamp();
  std::error_code ec;
  fs::path target = base;
  for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path companion = file.string() + suffix;
    if (fs::exists(companion, ec)) fs::rename(companion, target.string() + suffix, ec);
  }
  movedTo = target;
  return true;
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& folder, PrefsSync sync) {
  Close();
  auto& s = S();
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::path file = folder / kFileName;
  bool existed = fs::exists(file, ec);

  auto store = std::make_unique<Store>();
  std::string error;
  int rc = store->Open(file.string(), sync, error);
  if (rc != SQLITE_OK && existed && FileIsBroken(rc)) {
    store.reset();
    fs::path movedTo;
    std::string moveError;
    if (MoveAside(file, movedTo, moveError)) {
      Log::Error("PlayerPrefs: " + file.string() + " is unusable (" + error + "); moved it to " +
                 movedTo.string() + " and started a fresh profile");
      store = std::make_unique<Store>();
      rc = store->Open(file.string(), sync, error);
    } else {
      error += "; cannot move it aside: " + moveError;
    }
  }
  if (rc != SQLITE_OK) {
    Log::Error("PlayerPrefs: cannot open " + file.string() + " (" + error +
               "); this run keeps its profile in memory only");
    s.store = OpenMemoryStore();
    s.path.clear();
    return false;
  }
  s.store = std::move(store);
  s.path = file;
  return true;
}

void PlayerPrefs::OpenInMemory() {
  Close();
  S().store = OpenMemoryStore();
}

void PlayerPrefs::Close() {
  auto& s = S();
  s.store.reset();
  s.path.clear();
  s.ints.clear();
}

bool PlayerPrefs::isOpen() { return S().store != nullptr; }
const fs::path& PlayerPrefs::path() { return S().path; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  Store& store = Current();
  auto& ints = S().ints;
  auto it = ints.find(key);
  if (it == ints.end()) {
    std::optional<int64_t> stored;
    store.Lookup(key, [&](sqlite3_stmt* row) {
      if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) stored = sqlite3_column_int64(row, 0);
    });
    it = ints.emplace(std::string(key), stored).first;
  }
  const std::optional<int64_t>& v = it->second;
  return v && *v >= INT_MIN && *v <= INT_MAX ? static_cast<int>(*v) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::string result(defaultValue);
  Current().Lookup(key, [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    result.assign(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
  });
  return result;
}

bool PlayerPrefs::HasKey(std::string_view key) { return Current().Has(key); }

bool PlayerPrefs::SetInt(std::string_view key, int value) {
  bool ok = Current().Set(key, [value](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 2, value); });
  ForgetInt(key);
  return ok;
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  bool ok = Current().Set(key, [value](sqlite3_stmt* stmt) {
    BindText(stmt, 2, value);
  });
  ForgetInt(key);
  return ok;
}

void PlayerPrefs::ForgetInt(std::string_view key) {
  auto& ints = S().ints;
  if (auto it = ints.find(key); it != ints.end()) ints.erase(it);
}

}  // namespace tb
