/*
 * Stores preferences as text rows in an SQLite file, each tagged with its kind, and reads and
 * writes them through two statements prepared once. Opening sorts a failure into two sorts: an
 * unusable file is moved aside and replaced by a fresh store, while one that is merely unavailable
 * stays in place and the run uses a store in memory. In both cases the rows still readable in the
 * old file are copied over. Preferences opens the store on first use and again when the user's
 * data folder changes.
 */
#include "platform/storage/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <charconv>
#include <chrono>

#include "platform/frame/run_local.h"
#include "platform/log/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/user_dirs.h"

namespace platform::storage {
namespace {

// The key alone is the primary key, so storing a string under a name replaces an int of that name.
// Reading a key as the other kind finds no row.
constexpr std::string_view kIntKind = "int";
constexpr std::string_view kStringKind = "string";
// A write is committed once its transaction is in the write-ahead log on disk.
constexpr const char* kSetUp =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value TEXT NOT NULL);";

// How an attempt to open a store in a file went.
enum class Outcome {
    Open,
    Unusable,     // the file is there but is no store we can write: move it aside
    Unavailable,  // no store can be opened just now (locked, no folder, disk error): leave the file alone
};

struct StatementFree {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFree>;

struct DatabaseClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseClose>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    // On failure SQLite leaves the statement null, so callers test the returned pointer and get
    // the reason from the database.
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because CarryOver binds
    // temporaries that are gone before the step.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, since the fetch may convert the value and change its
    // byte count. A null column reads as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

Outcome Classify(int code, const std::filesystem::path& file) {
    // The low byte of an extended code is its primary code: SQLITE_CANTOPEN_ISDIR is 526, and 526
    // & 0xff is 14, SQLITE_CANTOPEN.
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_READONLY:
        case SQLITE_ERROR:  // a table of another shape
            return Outcome::Unusable;
        case SQLITE_CANTOPEN:  // a folder in its place, or no folder to make it in
            return Exists(file) ? Outcome::Unusable : Outcome::Unavailable;
        // Busy, I/O and similar errors do not show that the file itself is bad, so it must not be
        // moved.
        default:
            return Outcome::Unavailable;
    }
}

std::string SiblingPath(const std::filesystem::path& file, std::string_view suffix) {
    return file.string() + std::string(suffix);
}

// Moves `file` and its journal files aside; returns where `file` went, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = DamagedAsideName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        return {};
    }
    // SQLite finds these by name. The write-ahead log may hold committed rows not yet in the main
    // file, so it has to keep matching the moved file and must not lie beside the fresh one.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        if (Exists(SiblingPath(file, journal))) {
            std::filesystem::rename(SiblingPath(file, journal), SiblingPath(aside, journal), ec);
        }
    }
    return aside;
}

// Makes a new, empty store file as one step, so that a kill during its creation cannot leave a
// half-made file behind: it is set up under a temporary name and renamed into place.
void CreateStoreFile(const std::filesystem::path& file) {
    const std::string creating = SiblingPath(file, ".creating");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        ::unlink((creating + suffix).c_str());  // left by a creation that was cut short; holds nothing
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(creating.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    // The result of opening is not needed: if it failed, this set-up fails too and nothing is
    // renamed.
    const bool made = sqlite3_exec(db.get(), kSetUp, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closing the last connection folds the write-ahead log into the main file, so the single file
    // renamed below is complete.
    db.reset();
    // Never over a store that another copy of the game made meanwhile.
    if (!made || ::renameat2(AT_FDCWD, creating.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) != 0) {
        ::unlink(creating.c_str());
    }
}

std::string CarriedOver(int values) {
    if (values == 0) {
        return "";
    }
    return fmt::format(", keeping the {} stored value{} that could be read from it", values,
                       values == 1 ? "" : "s");
}

}  // namespace

struct PreferenceStore::Connection {
    // Declared first and so destroyed last: sqlite3_close refuses to close a database that still
    // has unfinalised statements.
    Database db;
    Statement select;
    Statement upsert;

    // Opens `name` as a store; on failure `why` says what went wrong.
    static Outcome Make(const std::string& name, std::unique_ptr<Connection>& made, std::string& why) {
        sqlite3* raw = nullptr;
        int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Database db(raw);
        const auto fail = [&](int failed) {
            // Prefers the connection's own message, which has more detail, and falls back to the
            // general text for the code.
            why = db && sqlite3_errcode(db.get()) != SQLITE_OK ? sqlite3_errmsg(db.get())
                                                               : sqlite3_errstr(failed);
            return Classify(failed, name);
        };
        if (code != SQLITE_OK) {
            return fail(code);
        }
        // Waits up to 2 seconds for another connection's lock before reporting busy.
        sqlite3_busy_timeout(db.get(), 2000);
        // SQLite quietly opens a write-protected file for reading only, even when asked for both,
        // so this has to be asked.
        if (sqlite3_db_readonly(db.get(), "main") == 1) {
            why = "the file is read-only";
            return Outcome::Unusable;
        }
        // Opening hardly touches the contents, so a file that is no database shows up here. An
        // existing table of another shape passes, and fails when the statements below are
        // prepared.
        if ((code = sqlite3_exec(db.get(), kSetUp, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return fail(code);
        }
        Statement check = Prepare(db.get(), "PRAGMA quick_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW || ColumnText(check.get(), 0) != "ok") {
            why = "the file is damaged";
            return Outcome::Unusable;
        }
        // The check still stands on its first row; finalising it ends its read of the file.
        check.reset();
        auto connection = std::make_unique<Connection>();
        connection->select = Prepare(db.get(), "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2");
        connection->upsert =
            Prepare(db.get(), "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
        if (!connection->select || !connection->upsert) {
            return fail(sqlite3_errcode(db.get()));
        }
        // Moved only now, because `fail` refers to `db`.
        connection->db = std::move(db);
        made = std::move(connection);
        return Outcome::Open;
    }

    // Copies every row of the store in `file` that can still be read; returns how many.
    int CarryOver(const std::filesystem::path& file) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        const Database old(raw);
        if (!old) {
            return 0;
        }
        // A row that cannot be read ends the loop below, so a damaged file still yields the rows
        // before it.
        const Statement rows = Prepare(old.get(), "SELECT key, kind, value FROM prefs");
        if (!rows) {
            return 0;
        }
        int copied = 0;
        // One transaction for all rows, so that a store on disk does not sync after each of them.
        sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
        while (sqlite3_step(rows.get()) == SQLITE_ROW) {
            // A statement must be reset before it can be bound again.
            sqlite3_reset(upsert.get());
            for (int column = 0; column < 3; ++column) {
                // Columns count from 0 and parameters from 1, so column 2, the value, goes to ?3.
                Bind(upsert.get(), column + 1, ColumnText(rows.get(), column));
            }
            copied += sqlite3_step(upsert.get()) == SQLITE_DONE ? 1 : 0;
        }
        sqlite3_reset(upsert.get());
        sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
        return copied;
    }
};

namespace {

// Opens the store in `file`, making a new one if there is none; else says why not.
Outcome OpenStoreFile(const std::filesystem::path& file,
                      std::unique_ptr<PreferenceStore::Connection>& connection, std::string& why) {
    if (!Exists(file)) {
        // Reports nothing. If it failed, Make below still tries to create the file directly; if
        // another process made the store first, that one is opened.
        CreateStoreFile(file);
    }
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        why = "a folder is in its place";
        return Outcome::Unusable;
    }
    // SQLite would take a file of zero bytes for a new database, which would hide that its
    // contents were lost.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0) {
        why = "the file is empty";
        return Outcome::Unusable;
    }
    return PreferenceStore::Connection::Make(file.string(), connection, why);
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::unique_ptr<Connection> connection;
    std::string why;
    const Outcome outcome = OpenStoreFile(file, connection, why);
    if (outcome == Outcome::Open) {
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(file, std::move(connection), false));
    }
    if (outcome == Outcome::Unusable) {
        const std::filesystem::path aside = MoveAside(file);
        std::string freshWhy;
        if (aside.empty()) {
            why += "; it could not be moved aside";
        } else if (OpenStoreFile(file, connection, freshWhy) == Outcome::Open) {
            // This call does more than log: the rows are copied while its arguments are built, so
            // it has to stay before `connection` is moved.
            log::Error(
                "The preference store {} is not usable ({}); it was moved to {} and a fresh store is used{}",
                file.string(), why, aside.filename().string(), CarriedOver(connection->CarryOver(aside)));
            return std::unique_ptr<PreferenceStore>(new PreferenceStore(file, std::move(connection), false));
        } else {
            why += "; no fresh store could be made: " + freshWhy;
        }
    }
    // Reached when the file is unavailable, could not be moved aside, or no fresh store could be
    // opened in its place.
    Connection::Make(":memory:", connection, why);
    // Here too the copying happens among the arguments. The old file is opened for reading only.
    log::Error(
        "The preference store {} cannot be opened ({}); settings and progress are kept in memory for this "
        "run{}",
        file.string(), why, CarriedOver(Exists(file) ? connection->CarryOver(file) : 0));
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(file, std::move(connection), true));
}

PreferenceStore::PreferenceStore(std::filesystem::path file, std::unique_ptr<Connection> connection,
                                 bool inMemory)
    : file_(std::move(file)), connection_(std::move(connection)), inMemory_(inMemory) {}

// Defined here, where Connection is a complete type, because unique_ptr needs that to delete it.
PreferenceStore::~PreferenceStore() = default;

std::optional<std::string> PreferenceStore::Read(std::string_view key, std::string_view kind) const {
    sqlite3_stmt* select = connection_->select.get();
    sqlite3_reset(select);
    Bind(select, 1, key);
    Bind(select, 2, kind);
    const int code = sqlite3_step(select);
    std::optional<std::string> value;
    if (code == SQLITE_ROW) {
        // Copied out before the reset below, after which SQLite's own pointer is no longer valid.
        value = ColumnText(select, 0);
    } else if (code != SQLITE_DONE) {
        log::Error("Cannot read {} from the preference store: {}", key,
                   sqlite3_errmsg(connection_->db.get()));
    }
    // Ends the read now; a statement left on a row would keep its snapshot open and hold back
    // checkpoints.
    sqlite3_reset(select);
    return value;
}

bool PreferenceStore::Write(std::string_view key, std::string_view kind, std::string_view value) {
    sqlite3_stmt* upsert = connection_->upsert.get();
    sqlite3_reset(upsert);
    Bind(upsert, 1, key);
    Bind(upsert, 2, kind);
    Bind(upsert, 3, value);
    // Outside an explicit transaction each step commits by itself, so in a store on disk true
    // means the value has reached the log.
    const bool stored = sqlite3_step(upsert) == SQLITE_DONE;
    if (!stored) {
        log::Error("Cannot store {} in the preference store: {}", key, sqlite3_errmsg(connection_->db.get()));
    }
    sqlite3_reset(upsert);
    return stored;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    std::optional<std::string> value = Read(key, kStringKind);
    return value ? std::move(*value) : std::string(fallback);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
    const std::optional<std::string> value = Read(key, kIntKind);
    int32_t number = 0;
    // Text that is no number, or one out of range such as 3000000000, gives the fallback just like
    // a missing key.
    if (!value || std::from_chars(value->data(), value->data() + value->size(), number).ec != std::errc()) {
        return fallback;
    }
    return number;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, kStringKind, value);
}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) {
    return Write(key, kIntKind, std::to_string(value));
}

void PreferenceStore::Save() {
    // Writes are already durable without this. It moves what it can from the log into the main
    // file without waiting for other connections, so its result is not needed.
    sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

namespace {
struct RunPreferences : RunLocal<RunPreferences> {
    std::unique_ptr<PreferenceStore> store;
};
}  // namespace

PreferenceStore& Preferences() {
    std::unique_ptr<PreferenceStore>& store = RunPreferences::Get().store;
    const std::filesystem::path file = CurrentUserDirs().data / "prefs.sqlite3";
    // The returned reference holds only until a call finds another data folder, because the old
    // store is then destroyed.
    if (!store || store->file() != file) {
        store.reset();
        store = PreferenceStore::Open(file);
    }
    return *store;
}

}  // namespace platform::storage
