/*
 * Sends each line to a shared logger and then to every living Capture. The log file is an extra
 * sink, held both by the logger and by `file`, so that closing can find and remove it. The sinks
 * are spdlog's single-threaded kind and take no lock, so calls must not overlap.
 */
#include "platform/log/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

#include "platform/frame/process_wide.h"

namespace platform::log {
namespace {

// The log is the process's: one logger to standard error, the file of the run that opened it, and
// the captures of tests.
struct Sinks : ProcessWide<Sinks> {
    spdlog::logger logger{"longshot", std::make_shared<spdlog::sinks::stderr_sink_st>()};
    std::shared_ptr<spdlog::sinks::sink> file;
    std::vector<Capture*> captures;

    Sinks() {
        logger.set_pattern("[%H:%M:%S.%e] [%l] %v");
        // Information lines may stay buffered until a warning, an error or CloseFile flushes them.
        logger.flush_on(spdlog::level::warn);
    }
};

std::vector<Capture*>& Captures() {
    return Sinks::Get().captures;
}

spdlog::logger& Logger() {
    return Sinks::Get().logger;
}

std::shared_ptr<spdlog::sinks::sink>& FileSink() {
    return Sinks::Get().file;
}

}  // namespace

void OpenFile(const std::filesystem::path& file) {
    // Closing first keeps at most one file attached, so no line is written to two files.
    CloseFile();
    std::error_code ec;
    // A failure here is not reported by itself; it shows when opening the file throws below.
    std::filesystem::create_directories(file.parent_path(), ec);
    try {
        FileSink() = std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string());
        // The logger's pattern was set before this sink existed, so the sink needs its own.
        FileSink()->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        Logger().sinks().push_back(FileSink());
    } catch (const spdlog::spdlog_ex& e) {
        // The file is not attached at this point, so the message goes to standard error and the
        // captures.
        FileSink().reset();
        Error("Cannot open the log file {}: {}", file.string(), e.what());
    }
}

void CloseFile() {
    if (!FileSink()) {
        return;
    }
    Logger().flush();
    auto& sinks = Logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), FileSink()), sinks.end());
    FileSink().reset();
}

void Write(Level level, std::string_view text) {
    switch (level) {
        case Level::Info:
            // A single argument is logged as it stands, so braces in already formatted text are
            // not read as placeholders.
            Logger().info(text);
            break;
        case Level::Warning:
            Logger().warn(text);
            break;
        case Level::Error:
            Logger().error(text);
            break;
    }
    for (Capture* capture : Captures()) {
        capture->lines_.push_back({level, std::string(text)});
    }
}

// The list holds plain pointers, so the destructor must take this one out before Write runs again.
Capture::Capture() {
    Captures().push_back(this);
}

Capture::~Capture() {
    std::erase(Captures(), this);
}

// Searches the bare message, without the time and level that the sinks put before it.
bool Capture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& line) { return line.text.find(text) != std::string::npos; });
}

int Capture::Count(Level level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace platform::log
