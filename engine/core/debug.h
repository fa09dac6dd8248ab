#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bassline {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;  // as logged, rich-text tags included
};

// Console log. Rich-text tags (<color=x>, <b>, <i>) become terminal colours on a terminal and
// are stripped elsewhere.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static std::string StripRichText(std::string_view text);
    static std::string RichTextToAnsi(std::string_view text);

    // Collects every line logged while it lives; lines still reach the console unless quiet.
    class Capture {
    public:
        explicit Capture(bool quiet = true);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<LogLine>& lines() const { return lines_; }
        bool Contains(std::string_view fragment, LogLevel level) const;
        bool Contains(std::string_view fragment) const;
        int Count(LogLevel level) const;

    private:
        friend class Debug;
        std::vector<LogLine> lines_;
        bool quiet_;
        Capture* previous_;
    };

private:
    static Capture*& CurrentCapture();
};

}  // namespace bassline
