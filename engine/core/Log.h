#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Every line goes to stderr (unless echo is off) and to every live LogCapture. Safe to call from
// any thread.
namespace Log {
void Info(const std::string& line);
void Warning(const std::string& line);
void Error(const std::string& line);
void Exception(const std::exception& e);

// Turns the stderr copy on or off (on by default); captures see every line either way.
void SetEcho(bool echo);
}  // namespace Log

// Collects every line logged while it lives, so tests can check what was reported. Read the
// entries once the threads that log have finished.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view substring) const;
    void Clear();

private:
    friend void DeliverToCapture(LogCapture& capture, LogEntry entry);
    std::vector<LogEntry> entries_;
};

}  // namespace engine
