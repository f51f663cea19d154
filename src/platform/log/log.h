#pragma once

#include <spdlog/fmt/fmt.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The game's log: information, warning and error lines to standard error and to the log file.
namespace platform::log {

enum class Level { Info, Warning, Error };

struct Line {
    Level level;
    std::string text;
};

// Adds the log file (its folder is created). Until this is called the log goes to standard error only.
void OpenFile(const std::filesystem::path& file);
void CloseFile();

void Write(Level level, std::string_view text);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Collects every line written while it exists (tests read them back). Captures nest.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(Level level) const;

  private:
    friend void Write(Level, std::string_view);
    std::vector<Line> lines_;
};

}  // namespace platform::log
