/*
 * Sends each log line through Write, which under one process-wide lock copies it to stderr and
 * appends it to the registered captures. A capture registers itself on construction and
 * unregisters on destruction under that same lock, so lines logged outside its lifetime never
 * reach it.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <iostream>
#include <mutex>

namespace engine {

namespace {

struct Sinks {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    bool echo = true;
};

// Built on first use, so code that logs during static initialization finds the lock and list
// ready.
Sinks& State() {
    static Sinks sinks;
    return sinks;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        case LogLevel::Exception:
            return "[exception] ";
    }
    return "";
}

void Write(LogLevel level, const std::string& line) {
    Sinks& sinks = State();
    // Held through delivery, so a capture cannot unregister while its entry is being appended. The
    // mutex is not recursive: nothing called below may log.
    std::lock_guard lock(sinks.mutex);
    if (sinks.echo) std::cerr << Prefix(level) << line << '\n';
    for (LogCapture* capture : sinks.captures) DeliverToCapture(*capture, {level, line});
}

}  // namespace

void DeliverToCapture(LogCapture& capture, LogEntry entry) {
    capture.entries_.push_back(std::move(entry));
}

namespace Log {

void Info(const std::string& line) {
    Write(LogLevel::Info, line);
}
void Warning(const std::string& line) {
    Write(LogLevel::Warning, line);
}
void Error(const std::string& line) {
    Write(LogLevel::Error, line);
}
void Exception(const std::exception& e) {
    Write(LogLevel::Exception, e.what());
}

void SetEcho(bool echo) {
    Sinks& sinks = State();
    std::lock_guard lock(sinks.mutex);
    sinks.echo = echo;
}

}  // namespace Log

LogCapture::LogCapture() {
    Sinks& sinks = State();
    std::lock_guard lock(sinks.mutex);
    sinks.captures.push_back(this);
}

LogCapture::~LogCapture() {
    Sinks& sinks = State();
    std::lock_guard lock(sinks.mutex);
    // Waits for a delivery in progress; afterwards no thread can reach this capture through the
    // list.
    std::erase(sinks.captures, this);
}

bool LogCapture::Contains(std::string_view substring) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return entry.text.find(substring) != std::string::npos;
    });
}

void LogCapture::Clear() {
    Sinks& sinks = State();
    std::lock_guard lock(sinks.mutex);
    entries_.clear();
}

}  // namespace engine
