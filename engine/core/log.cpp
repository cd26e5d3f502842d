/*
 * Passes each log line to the registered sinks in turn, in the order they were added and before
 * the logging call returns. A LogCapture is itself such a sink: its constructor registers a lambda
 * that stores lines, and its destructor removes that lambda by id, so the Log must outlive the
 * capture.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
    for (auto& [id, sink] : m_sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    m_sinks.emplace_back(m_nextId, std::move(sink));
    return m_nextId++;
}

void Log::RemoveSink(int id) {
    // Ids count up and are not handed out again after a removal, so an old id cannot remove a
    // later sink; an unknown id changes nothing.
    std::erase_if(m_sinks, [id](const auto& s) { return s.first == id; });
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

Log::Sink Log::ConsoleSink() {
    return [](LogLevel level, std::string_view text) {
        // A string_view need not end in a null character, so the precision limits the read to its
        // size.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    };
}

LogCapture::LogCapture(Log& log) : m_log(log) {
    m_id = log.AddSink([this](LogLevel level, std::string_view text) {
        // The text is copied because the view may be valid only during the call.
        m_lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    m_log.RemoveSink(m_id);
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : m_lines) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : m_lines)
        if (l.level == level) out.push_back(l.text);
    return out;
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::CountContaining(std::string_view part) const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& l) {
        return l.text.find(part) != std::string::npos;
    }));
}

}  // namespace engine
