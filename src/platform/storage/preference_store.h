#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The key-value preference store: text and int values in an SQLite file,
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value TEXT NOT NULL), kind "int" or "string".
// Every write is its own committed transaction, so a crash or a kill at any moment leaves either
// the old or the new value of a key.
namespace platform::storage {

class PreferenceStore {
  public:
    // Opens the store in `file`, creating it and its folder. A file that is no usable store (not a
    // database, empty, damaged, a folder, read-only) is moved aside, never deleted, a fresh store is
    // made, and whatever can still be read from the old one is carried over. If no store can be made
    // there, the store lives in memory for this run. Either way one error line says what happened.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The value stored under `key` with that kind, else `fallback`.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    // False, with an error line naming the key, when the value could not be stored.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int32_t value);
    // Moves what the write-ahead log holds into the store file itself.
    void Save();

    const std::filesystem::path& file() const { return file_; }
    bool inMemory() const { return inMemory_; }

    // The SQLite connection and its statements; only the source file knows it.
    struct Connection;

  private:
    PreferenceStore(std::filesystem::path file, std::unique_ptr<Connection> connection, bool inMemory);
    std::optional<std::string> Read(std::string_view key, std::string_view kind) const;
    bool Write(std::string_view key, std::string_view kind, std::string_view value);

    std::filesystem::path file_;
    std::unique_ptr<Connection> connection_;
    bool inMemory_;
};

// The running game's store: prefs.sqlite3 in the run's user data folder, opened on first use in the
// run and again whenever its user folders change, and closed with the run.
PreferenceStore& Preferences();

}  // namespace platform::storage
