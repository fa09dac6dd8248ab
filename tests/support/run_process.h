#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bassline::test {

struct ProcessResult {
    int exitCode = -1;  // 128 + signal number when killed by a signal; 127 when it could not start
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up on PATH when it has no slash) with this process's environment, changed
// by `environment`: a value sets a variable, nullopt removes it. Waits for it to end. A data
// directory given as BASSLINE_DATA_DIR for a run of the game's own content (no --content) is first
// prepared as PrepareDataDir does (test_types.h).
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::optional<std::string>>& environment = {});

// One program to run: its arguments and the changes to its environment, as for RunProcess.
struct ProcessRun {
    std::vector<std::string> argv;
    std::map<std::string, std::optional<std::string>> environment;
};

// Starts every run before waiting for any, so they all run at once; the results in the same order.
std::vector<ProcessResult> RunProcessesAtOnce(const std::vector<ProcessRun>& runs);

// A program started and not waited for yet, so that a test can signal it while it runs.
class RunningProcess {
public:
    explicit RunningProcess(const ProcessRun& run);
    ~RunningProcess();  // a process not waited for is killed and waited for
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    void Signal(int signal);
    // What it has written on standard output so far.
    std::string OutputSoFar() const;
    ProcessResult Wait();

private:
    struct Child;
    std::unique_ptr<Child> child_;
    bool waited_ = false;
};

}  // namespace bassline::test
