// The engine log: information, warning and error lines sent to every sink.
// The runtime owns one; a console sink prints, a capture sink keeps lines
// for tests to read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Adds a sink; returns its id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    void ClearSinks() { m_sinks.clear(); }

    // A sink that prints to standard error as "[info] text".
    static Sink ConsoleSink();

private:
    std::vector<std::pair<int, Sink>> m_sinks;
    int m_nextId = 1;
};

const char* LevelName(LogLevel level);

// Collects the lines written to a log while it lives.
class LogCapture {
public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    int Count(std::string_view text) const;
    int CountContaining(std::string_view part) const;
    bool Contains(std::string_view part) const { return CountContaining(part) > 0; }
    void Clear() { m_lines.clear(); }

private:
    Log& m_log;
    int m_id;
    std::vector<LogLine> m_lines;
};

}  // namespace engine
