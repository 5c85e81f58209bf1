#include "platform/storage/player_prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <vector>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/core/log.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// Opening happens before the first frame and may wait a little for another copy's write.
constexpr int kOpenWaitMs = 500;
// Readers in WAL mode only meet a lock while another connection rebuilds the index file.
constexpr int kReadWaitMs = 5;

// Result codes that say the file itself is damaged, as opposed to a locked, read-only or
// unreadable one.
bool FileIsBroken(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_ERROR:  // a database without the columns we read
      return true;
    default:
      return false;
  }
}

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// A null pointer would bind SQL NULL, so an empty view binds "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The bytes of a stored blob.
struct Blob {
  std::string bytes;
  bool operator==(const Blob&) const = default;
};

// A stored value: an integer or a text, or something no typed read accepts (a real, a blob,
// null) but that is kept as it is when it is set aside.
using Value = std::variant<std::monostate, sqlite3_int64, std::string, double, Blob>;

// A stored value as a message shows it.
std::string Describe(const Value& value) {
  if (const auto* n = std::get_if<sqlite3_int64>(&value)) return std::to_string(*n);
  if (const auto* text = std::get_if<std::string>(&value)) {
    constexpr size_t kShown = 40;
    return "the text \"" + (text->size() > kShown ? text->substr(0, kShown) + "..." : *text) + "\"";
  }
  if (const auto* real = std::get_if<double>(&value)) {
    char shown[40];
    std::snprintf(shown, sizeof shown, "%.17g", *real);
    return std::string("the number ") + shown;
  }
  if (const auto* blob = std::get_if<Blob>(&value)) return "a blob of " + std::to_string(blob->bytes.size()) + " bytes";
  return "null";
}

// "file:" address of `file` for SQLite's URI parameters, with every unsafe byte escaped.
std::string FileUri(const fs::path& file, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '.' || c == '-' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + query;
}

class Store {
 public:
  Store() {
    spareHeld_.reserve(kSpareHeld);
    for (size_t i = 0; i < kSpareHeld; ++i) {
      std::map<std::string, Value, std::less<>> made;
      auto node = made.extract(made.emplace(std::string(), Value()).first);
      node.key().reserve(kSpareKeyRoom);
      spareHeld_.push_back(std::move(node));
    }
  }
  ~Store() {
    for (sqlite3_stmt* s : {get_, set_, version_}) sqlite3_finalize(s);
    if (db_) sqlite3_close_v2(db_);
  }

  // Opens the store file. Returns SQLITE_OK or the failing code, with the message in `error`.
  int Open(const fs::path& file, PrefsSync sync, std::string& error) {
    file_ = file.string();
    int rc = Connect(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    bool readOnlyFile = rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1;
    if (rc == SQLITE_OK && !readOnlyFile) rc = CheckWritable(sync, error);
    int code = rc & 0xff;
    if (readOnlyFile || ((code == SQLITE_READONLY || code == SQLITE_CANTOPEN) && fs::is_regular_file(file)))
      return OpenReadOnly(file, readOnlyFile ? SQLITE_READONLY : rc, error);
    return rc;
  }

  int OpenMemory(std::string& error) {
    int rc = Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (rc == SQLITE_OK && (rc = Exec(kSchema)) != SQLITE_OK) return Fail(rc, error);
    return rc == SQLITE_OK ? PrepareAll(error) : rc;
  }

  bool readOnly() const { return readOnly_; }
  size_t heldCount() const { return held_.size(); }

  // The held value when there is one, else the stored one; empty when the key is missing.
  // Changes whenever another connection commits to the file (not for this one's writes);
  // asking costs no allocation, unlike a read of a value.
  int64_t DataVersion() {
    if (!version_) return 0;
    int64_t v = sqlite3_step(version_) == SQLITE_ROW ? sqlite3_column_int64(version_, 0) : 0;
    sqlite3_reset(version_);
    return v;
  }

  // Every key with an integer or a text, the held values over the stored ones.
  void Entries(std::map<std::string, Value, std::less<>>& out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!k) continue;
        std::string key(k, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_type(stmt, 1)) {
          case SQLITE_INTEGER:
            out.insert_or_assign(key, Value(sqlite3_column_int64(stmt, 1)));
            break;
          case SQLITE_TEXT:
            out.insert_or_assign(key, Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                                        static_cast<size_t>(sqlite3_column_bytes(stmt, 1)))));
            break;
          default:
            break;
        }
      }
    }
    sqlite3_finalize(stmt);
    for (const auto& [key, value] : held_) out.insert_or_assign(key, value);
  }

  std::optional<Value> Find(std::string_view key) {
    if (auto it = held_.find(key); it != held_.end()) return it->second;
    BindText(get_, 1, key);
    std::optional<Value> found;
    if (sqlite3_step(get_) == SQLITE_ROW) {
      switch (sqlite3_column_type(get_, 0)) {
        case SQLITE_INTEGER:
          found = Value(sqlite3_column_int64(get_, 0));
          break;
        case SQLITE_TEXT:
          found = Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(get_, 0)),
                                    static_cast<size_t>(sqlite3_column_bytes(get_, 0))));
          break;
        case SQLITE_FLOAT:
          found = Value(sqlite3_column_double(get_, 0));
          break;
        case SQLITE_BLOB: {
          const void* bytes = sqlite3_column_blob(get_, 0);
          const int size = sqlite3_column_bytes(get_, 0);
          found = Value(Blob{bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : ""});
          break;
        }
        default:
          found = Value();
      }
    }
    sqlite3_reset(get_);
    return found;
  }

  // Holds `value`, then writes everything held without waiting for another process (or
  // only holds it while the game holds writes).
  bool Set(std::string_view key, Value value, bool holdOnly) {
    if (holdOnly && !readOnly_) {
      Hold(key, std::move(value));
      return true;
    }
    // Nothing waiting: straight to the file, with no copy of the key (a value written in the
    // middle of a match allocates nothing of ours). A failure goes the held way below.
    if (held_.empty() && !readOnly_ && state_ == WriteState::Ok) {
      sqlite3_busy_timeout(db_, 0);
      const int rc = Upsert(key, value);
      sqlite3_busy_timeout(db_, kReadWaitMs);
      if (rc == SQLITE_OK) return true;
    }
    Hold(key, std::move(value));
    if (readOnly_) return false;
    // Stored even when other held values were refused.
    return WriteHeld(0, "\"" + std::string(key) + "\"") || !held_.contains(key);
  }

  // Writes everything held in one transaction. True when nothing is held afterwards or the
  // store was only busy (the values stay held and go with a later write).
  bool WriteHeld(int waitMs, const std::string& what) {
    if (held_.empty() || readOnly_) return held_.empty();
    sqlite3_busy_timeout(db_, waitMs);
    int rc = SQLITE_OK;
    if (held_.size() == 1) {
      rc = Upsert(held_.begin()->first, held_.begin()->second);  // its own transaction
    } else {
      rc = Exec("BEGIN IMMEDIATE");
      for (auto it = held_.begin(); rc == SQLITE_OK && it != held_.end(); ++it) rc = Upsert(it->first, it->second);
      if (rc == SQLITE_OK) rc = Exec("COMMIT");
    }
    std::string why = rc == SQLITE_OK ? "" : sqlite3_errmsg(db_);  // before a rollback clears it
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    // A rule of the table that refuses one value must not keep every other change out: each
    // goes on its own, and only the refused ones stay held.
    if ((rc & 0xff) == SQLITE_CONSTRAINT && held_.size() > 1) {
      rc = SQLITE_OK;
      for (auto it = held_.begin(); it != held_.end();) {
        const int one = Upsert(it->first, it->second);
        if (one == SQLITE_OK) {
          auto next = std::next(it);
          Spare(held_.extract(it));
          it = next;
          continue;
        }
        why = sqlite3_errmsg(db_);
        rc = one;
        ++it;
      }
    }
    sqlite3_busy_timeout(db_, kReadWaitMs);

    if (rc == SQLITE_OK) {
      if (state_ != WriteState::Ok)
        Log::Info("PlayerPrefs: stored the " + std::to_string(held_.size()) + " held change(s)");
      while (!held_.empty()) Spare(held_.extract(held_.begin()));
      state_ = WriteState::Ok;
      return true;
    }
    lastFailure_ = why;
    if (IsBusy(rc)) {
      if (state_ != WriteState::Busy)
        Log::Info("PlayerPrefs: " + file_ + " is in use by another process; holding changes in memory until it is free");
      state_ = WriteState::Busy;
      return true;
    }
    if (state_ != WriteState::Failing)
      Log::Error("PlayerPrefs: cannot store " + what + ": " + why +
                 "; holding changes in memory and trying again with later writes");
    state_ = WriteState::Failing;
    return false;
  }

  // Why the held values are not in the file: another process holds it (busy), or the last
  // write failed for its own reason (a full disk, a constraint of the table).
  bool busy() const { return state_ == WriteState::Busy; }
  const std::string& lastFailure() const { return lastFailure_; }

  // "a", "b" and "c": the held keys for a message.
  std::string HeldKeys() const {
    std::string keys;
    for (const auto& [key, value] : held_) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    return keys;
  }

 private:
  enum class WriteState { Ok, Busy, Failing };

  int Connect(const std::string& target, int flags, std::string& error) {
    for (sqlite3_stmt* s : {get_, set_, version_}) sqlite3_finalize(s);
    get_ = set_ = version_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      int sysErrno = db_ ? sqlite3_system_errno(db_) : 0;
      Fail(rc, error);
      // A file we may not even read is the player's to fix, not damage to move aside.
      if (sysErrno == EACCES || sysErrno == EPERM) return SQLITE_PERM;
      return rc;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenWaitMs);
    return SQLITE_OK;
  }

  int CheckWritable(PrefsSync sync, std::string& error) {
    std::string mode;
    int rc = QueryText("PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return Fail(rc, error);
    if (mode != "wal") {
      error = "journal mode " + mode + " instead of wal";
      return SQLITE_CANTOPEN;
    }
    if ((rc = IntegrityCheck(error)) != SQLITE_OK) return rc;
    const char* syncSql = sync == PrefsSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = Exec(syncSql)) != SQLITE_OK) return Fail(rc, error);
    if ((rc = Exec(kSchema)) != SQLITE_OK) return Fail(rc, error);
    if ((rc = CheckShape(error)) != SQLITE_OK) return rc;
    if ((rc = CheckUniqueKeys(error)) != SQLITE_OK) return rc;
    if ((rc = PrepareAll(error)) != SQLITE_OK) return rc;
    rc = ProbeWrites(error);
    sqlite3_busy_timeout(db_, kReadWaitMs);
    return rc;
  }

  // The file, its folder or its WAL index cannot be written. A normal read-only connection
  // would leave index and log files beside the store, made as read-only as the store, that
  // keep the next run read-only too even once the player has fixed the modes; so while no
  // log holds recent writes, the file is read as it stands and nothing is created.
  int OpenReadOnly(const fs::path& file, int why, std::string& error) {
    std::error_code ec;
    fs::path log = file.string() + "-wal";
    bool logHoldsWrites = fs::exists(log, ec) && fs::file_size(log, ec) > 0;
    const char* order[2] = {"?immutable=1", "?mode=ro"};
    if (logHoldsWrites) std::swap(order[0], order[1]);
    std::string firstError;
    for (const char* query : order) {
      std::string retryError;
      if (Connect(FileUri(file, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, retryError) == SQLITE_OK) {
        readOnly_ = true;
        int rc = CheckReadOnly(retryError);
        if (rc == SQLITE_OK) return SQLITE_OK;
        // Damage found while reading is damage, whichever way the file was opened.
        if (FileIsBroken(rc) && (rc & 0xff) != SQLITE_CANTOPEN) {
          error = retryError;
          return rc;
        }
      }
      if (firstError.empty()) firstError = retryError;
    }
    if (error.empty()) error = firstError;
    return why;
  }

  int CheckReadOnly(std::string& error) {
    int rc = IntegrityCheck(error);
    if (rc == SQLITE_OK) rc = CheckShape(error);
    if (rc == SQLITE_OK) rc = CheckUniqueKeys(error);
    if (rc == SQLITE_OK) rc = PrepareAll(error);
    sqlite3_busy_timeout(db_, kReadWaitMs);
    return rc;
  }

  // The full check, not the quick one: a profile is small, and an index that lost a row
  // passes the quick check while every later write of that key adds a second row.
  int IntegrityCheck(std::string& error) {
    std::string check;
    int rc = QueryText("PRAGMA integrity_check(1)", check);
    if (rc != SQLITE_OK) return Fail(rc, error);
    if (check != "ok") {
      error = "integrity check: " + check;
      return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
  }

  // Two rows for one key: which one a read finds depends on the query plan.
  int CheckUniqueKeys(std::string& error) {
    std::string key;
    int rc = QueryText("SELECT key FROM prefs NOT INDEXED GROUP BY key HAVING count(*) > 1 LIMIT 1", key);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (rc != SQLITE_OK) return Fail(rc, error);
    error = "the key \"" + key + "\" is stored twice";
    return SQLITE_CORRUPT;
  }

  // The table must keep text keys unique and values as written: an integer key column
  // refuses every name, a typed value column turns 5 into "5" or "12" into 12.
  int CheckShape(std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name, upper(type), pk, hidden FROM pragma_table_xinfo('prefs')", -1,
                                &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, error);
    std::string columns;
    bool keyOk = false, valueOk = false;
    int count = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      auto text = [&](int i) {
        const unsigned char* t = sqlite3_column_text(stmt, i);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
      };
      std::string name = text(0), type = text(1);
      int pk = sqlite3_column_int(stmt, 2), hidden = sqlite3_column_int(stmt, 3);
      columns += (columns.empty() ? "" : ", ") + name + (type.empty() ? "" : " " + type);
      ++count;
      if (hidden) continue;
      if (name == "key") keyOk = type == "TEXT" && pk == 1;
      if (name == "value") valueOk = (type.empty() || type == "BLOB" || type == "ANY") && pk == 0;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(rc, error);
    if (count == 2 && keyOk && valueOk) return SQLITE_OK;
    error = count == 0 ? "no prefs table" : "the prefs table has another shape (" + columns + ")";
    return SQLITE_CORRUPT;
  }

  // Writes one integer and one text and reads them back, then undoes it: constraints and
  // triggers that would refuse or change the game's writes show here, not on the first
  // coin the player earns. Skipped when another process holds the write lock.
  int ProbeWrites(std::string& error) {
    static constexpr std::string_view kProbeKey = "PlayerPrefs.shape-probe";
    sqlite3_busy_timeout(db_, 0);
    int rc = Exec("SAVEPOINT shape_probe");
    if (rc != SQLITE_OK) return Fail(rc, error);
    const Value samples[] = {Value(sqlite3_int64{-7}), Value(std::string("12"))};
    for (const Value& sample : samples) {
      if ((rc = Upsert(kProbeKey, sample)) != SQLITE_OK) break;
      std::optional<Value> back = Find(kProbeKey);
      if (!back || *back != sample) {
        error = "the prefs table changes the values written to it";
        rc = SQLITE_CORRUPT;
        break;
      }
    }
    if (rc != SQLITE_OK && rc != SQLITE_CORRUPT) {
      std::string why = sqlite3_errmsg(db_);
      error = "the prefs table refuses writes: " + why;
    }
    Exec("ROLLBACK TO shape_probe");
    Exec("RELEASE shape_probe");
    if (IsBusy(rc)) return SQLITE_OK;  // not ours to judge now; the columns were right
    if ((rc & 0xff) == SQLITE_READONLY) return rc;  // a read-only index file, not damage
    return rc == SQLITE_OK ? SQLITE_OK : SQLITE_CORRUPT;
  }

  int PrepareAll(std::string& error) {
    int rc = Prepare("SELECT value FROM prefs WHERE key = ?1", &get_);
    if (rc == SQLITE_OK) rc = Prepare("PRAGMA data_version", &version_);
    if (rc == SQLITE_OK && !readOnly_)
      rc = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                   &set_);
    return rc == SQLITE_OK ? rc : Fail(rc, error);
  }

  int Upsert(std::string_view key, const Value& value) {
    BindText(set_, 1, key);
    if (const auto* number = std::get_if<sqlite3_int64>(&value)) sqlite3_bind_int64(set_, 2, *number);
    if (const auto* text = std::get_if<std::string>(&value)) BindText(set_, 2, *text);
    if (const auto* real = std::get_if<double>(&value)) sqlite3_bind_double(set_, 2, *real);
    if (const auto* blob = std::get_if<Blob>(&value))
      sqlite3_bind_blob(set_, 2, blob->bytes.data(), static_cast<int>(blob->bytes.size()), SQLITE_STATIC);
    int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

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

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* version_ = nullptr;
  std::string file_;
  bool readOnly_ = false;
  WriteState state_ = WriteState::Ok;
  std::string lastFailure_;
  // Holds `value` for `key`. A new key takes a spare entry (made with the store, given back
  // once the held values are written), so a match's first change of a stock allocates nothing.
  void Hold(std::string_view key, Value&& value) {
    if (auto it = held_.find(key); it != held_.end()) {
      it->second = std::move(value);
      return;
    }
    if (spareHeld_.empty()) {
      held_.emplace(std::string(key), std::move(value));
      return;
    }
    auto node = std::move(spareHeld_.back());
    spareHeld_.pop_back();
    node.key().assign(key);
    node.mapped() = std::move(value);
    held_.insert(std::move(node));
  }
  void Spare(std::map<std::string, Value, std::less<>>::node_type node) {
    if (spareHeld_.size() >= kSpareHeld) return;
    node.mapped() = Value();
    spareHeld_.push_back(std::move(node));
  }

  static constexpr size_t kSpareHeld = 32;
  static constexpr size_t kSpareKeyRoom = 48;

  // Values not in the store file yet, newest per key; reads look here first.
  std::map<std::string, Value, std::less<>> held_;
  std::vector<std::map<std::string, Value, std::less<>>::node_type> spareHeld_;
};

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

struct State {
  std::unique_ptr<Store> store;
  fs::path path;
  // Integer reads, kept after the first: settings read every frame (is the sound on?) cost
  // no query. Empty when the key holds no integer. Writes update it; a new store clears it,
  // and so does a commit by another process (the file's data version moves).
  std::unordered_map<std::string, std::optional<int64_t>, KeyHash, std::equal_to<>> ints;
  int64_t intsVersion = -1;
  // Keys whose stored value was reported as unusable this run (once each, until written).
  std::set<std::string, std::less<>> reported;
  bool holding = false;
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
  if (store->OpenMemory(error) != SQLITE_OK) {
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

// SQLite keeps its log and index beside the store; something other than a file in their place
// (a folder named "prefs.db-wal") keeps every write out. Empty when nothing is in the way.
std::string CompanionInTheWay(const fs::path& file) {
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path companion = file.string() + suffix;
    std::error_code ec;
    fs::file_status status = fs::symlink_status(companion, ec);
    if (ec || !fs::exists(status) || fs::is_regular_file(status)) continue;
    return companion.string() + (fs::is_directory(status) ? " is a folder" : " is not a regular file") +
           ", where SQLite keeps the store's " + (suffix[1] == 'w' ? "log" : "index") + "; move it away";
  }
  return {};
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
  int rc = store->Open(file, sync, error);
  if (rc != SQLITE_OK && existed && FileIsBroken(rc)) {
    store.reset();
    fs::path movedTo;
    std::string moveError;
    if (MoveAside(file, movedTo, moveError)) {
      Log::Error("PlayerPrefs: " + file.string() + " is unusable (" + error + "); moved it to " +
                 movedTo.string() + " and started a fresh profile");
      store = std::make_unique<Store>();
      rc = store->Open(file, sync, error);
    } else {
      error += "; cannot move it aside: " + moveError;
    }
  }
  const std::string inTheWay = CompanionInTheWay(file);
  if (rc != SQLITE_OK) {
    Log::Error("PlayerPrefs: cannot open " + file.string() + " (" + (inTheWay.empty() ? error : inTheWay) +
               "); this run keeps its profile in memory only");
    s.store = OpenMemoryStore();
    s.path.clear();
    return false;
  }
  if (store->readOnly() && !inTheWay.empty())
    Log::Error("PlayerPrefs: cannot write " + file.string() + ": " + inTheWay +
               "; this run reads the saved profile and keeps its changes in memory only");
  else if (store->readOnly())
    Log::Error("PlayerPrefs: " + file.string() +
               " is read-only (the file, its folder or its -shm file); this run reads the saved profile and keeps "
               "its changes in memory only");
  s.store = std::move(store);
  s.path = file;
  return true;
}

void PlayerPrefs::OpenInMemory() {
  Close();
  S().store = OpenMemoryStore();
}

namespace {
uint64_t gGeneration = 0;
}

uint64_t PlayerPrefs::generation() { return gGeneration; }

void PlayerPrefs::Close() {
  ++gGeneration;
  auto& s = S();
  // A read-only profile said at Open that its changes stay in memory.
  if (s.store && !s.store->readOnly() && s.store->heldCount() > 0) {
    s.store->WriteHeld(kCloseWaitMs, "the held changes");
    if (s.store->heldCount() > 0) {
      const std::string why = s.store->busy() ? "another process kept " + s.path.string() + " past the wait"
                                              : "cannot write " + s.path.string() + " (" + s.store->lastFailure() + ")";
      Log::Error("PlayerPrefs: " + why + "; these changes were not stored: " + s.store->HeldKeys());
    }
  }
  s.store.reset();
  s.path.clear();
  s.ints.clear();
  s.intsVersion = -1;
  s.reported.clear();
  s.holding = false;
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::Entries() {
  std::map<std::string, Value, std::less<>> all;
  Current().Entries(all);
  std::vector<Entry> out;
  for (auto& [key, value] : all) {
    if (const auto* n = std::get_if<sqlite3_int64>(&value)) {
      if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) continue;
      out.push_back({key, true, static_cast<int>(*n), {}});
    } else if (auto* text = std::get_if<std::string>(&value)) {
      out.push_back({key, false, 0, std::move(*text)});
    }
  }
  return out;
}

bool PlayerPrefs::isOpen() { return S().store != nullptr; }
const fs::path& PlayerPrefs::path() { return S().path; }
bool PlayerPrefs::readOnly() { return S().store && S().store->readOnly(); }

namespace {

// A stored value the read cannot use is damage: said once per key and run, and kept aside so
// that the next write of the key does not lose it.
void ReportUnusable(std::string_view key, const Value& stored, const std::string& wanted, const std::string& used) {
  if (!PlayerPrefs::FirstReport(key)) return;
  const std::string aside = PlayerPrefs::KeepAside(key);
  Log::Error("PlayerPrefs: \"" + std::string(key) + "\" holds " + Describe(stored) + ", not " + wanted +
             "; using " + used +
             (!aside.empty()             ? "; the old value is kept as \"" + aside + "\""
              : PlayerPrefs::readOnly() ? " (the read-only profile keeps it as it is)"
                                        : " (the old value could not be copied aside)"));
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  Store& store = Current();
  auto& ints = S().ints;
  if (int64_t version = store.DataVersion(); version != S().intsVersion) {
    ints.clear();
    S().intsVersion = version;
  }
  auto it = ints.find(key);
  if (it == ints.end()) {
    std::optional<int64_t> stored;
    std::optional<Value> v = store.Find(key);
    if (const auto* number = v ? std::get_if<sqlite3_int64>(&*v) : nullptr) stored = *number;
    const bool fits = stored && *stored >= INT_MIN && *stored <= INT_MAX;
    if (v && !fits) ReportUnusable(key, *v, "a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX),
                                   std::to_string(defaultValue));
    it = ints.emplace(std::string(key), stored).first;
  }
  const std::optional<int64_t>& v = it->second;
  return v && *v >= INT_MIN && *v <= INT_MAX ? static_cast<int>(*v) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::optional<Value> v = Current().Find(key);
  const auto* text = v ? std::get_if<std::string>(&*v) : nullptr;
  if (v && !text) ReportUnusable(key, *v, "a text", "\"" + std::string(defaultValue) + "\"");
  return text ? *text : std::string(defaultValue);
}

std::string PlayerPrefs::KeepAside(std::string_view key) {
  constexpr int kCopies = 10;
  Store& store = Current();
  std::optional<Value> value = store.Find(key);
  if (!value) return {};
  // The same damage found again in a later run is kept once.
  const std::string base = std::string(key) + std::string(kAsideSuffix);
  for (int n = 1; n <= kCopies; ++n) {
    std::string slot = n == 1 ? base : base + "-" + std::to_string(n);
    std::optional<Value> there = store.Find(slot);
    if (there && *there == *value) return slot;
    if (there) continue;
    return store.Set(slot, *value, false) ? slot : std::string();
  }
  return {};
}

bool PlayerPrefs::HasKey(std::string_view key) { return Current().Find(key).has_value(); }

bool PlayerPrefs::SetInt(std::string_view key, int value) {
  Forgive(key);
  Store& store = Current();
  // The value it already has (a stock set to itself): nothing to write.
  if (store.DataVersion() == S().intsVersion)
    if (auto it = S().ints.find(key); it != S().ints.end() && it->second && *it->second == value) return true;
  bool ok = store.Set(key, Value(sqlite3_int64{value}), S().holding);
  // Written: the cached read takes the new value in place (no node freed and made again,
  // so a stock counted down in a match allocates nothing). Otherwise it reads the store again.
  auto& ints = S().ints;
  if (auto it = ints.find(key); ok && it != ints.end())
    it->second = value;
  else
    ForgetInt(key);
  return ok;
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Forgive(key);
  bool ok = Current().Set(key, Value(std::string(value)), S().holding);
  ForgetInt(key);
  return ok;
}

bool PlayerPrefs::FirstReport(std::string_view key) {
  auto& reported = S().reported;
  if (reported.contains(key)) return false;
  reported.emplace(key);
  return true;
}

void PlayerPrefs::Forgive(std::string_view key) {
  auto& reported = S().reported;
  if (reported.empty()) return;  // the usual case: nothing to look up
  if (auto it = reported.find(key); it != reported.end()) reported.erase(it);
}

void PlayerPrefs::ForgetInt(std::string_view key) {
  auto& ints = S().ints;
  if (auto it = ints.find(key); it != ints.end()) ints.erase(it);
}

bool PlayerPrefs::Flush(int waitMs) {
  auto& s = S();
  if (!s.store) return true;
  if (s.store->heldCount() > 0) s.store->WriteHeld(waitMs, "the held changes");
  return s.store->heldCount() == 0;
}

void PlayerPrefs::HoldWrites(bool hold) {
  S().holding = hold;
  if (!hold) Flush();
}

bool PlayerPrefs::holdingWrites() { return S().holding; }

size_t PlayerPrefs::pendingCount() { return S().store ? S().store->heldCount() : 0; }

}  // namespace tb
