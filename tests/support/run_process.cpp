/*
 * Starts child programs with fork and exec, catches both output streams in temporary files and
 * turns the wait status into one exit code. Start prepares everything and forks; Wait reaps that
 * child and only then reads its files. RunProcess does one after the other, RunProcessesAtOnce
 * does all the starts first, and RunningProcess holds the started child between the two. Because
 * output goes to files and not pipes, a child that writes a lot never blocks on a parent that is
 * not reading yet.
 */
#include "support/run_process.h"
#include "support/test_types.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bassline::test {
namespace {

// An unlinked temporary file to catch one output stream of the child (closed in other children).
struct CaptureFile {
    int fd = -1;
    CaptureFile() {
        char name[] = "/tmp/bassline-capture-XXXXXX";
        fd = mkostemp(name, O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot create a capture file");
        // The open descriptor keeps the file alive without a name, so nothing stays in /tmp even
        // if the test crashes.
        unlink(name);
    }
    ~CaptureFile() { close(fd); }
    // Rewinds first, because the child shares this file offset and left it at the end of its
    // output. Moving it is right only once the child has ended.
    std::string Read() const {
        std::string text;
        char chunk[4096];
        lseek(fd, 0, SEEK_SET);
        for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
        return text;
    }
};

// Inherited variables named in `changes` are dropped, then those with a value are added. With A=1
// inherited, {A, "2"} gives a single A=2 and {A, nullopt} gives no A.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('=')))) entries.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value) entries.push_back(name + "=" + *value);
    return entries;
}

// The null-terminated array exec expects. It points into `texts`, which must outlive it and stay
// unchanged, so Start calls this after inserting the emulator.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A started child and the files catching its output.
struct Started {
    pid_t pid = -1;
    // Held by pointer so that moving a Started does not close the descriptor.
    std::unique_ptr<CaptureFile> out = std::make_unique<CaptureFile>();
    std::unique_ptr<CaptureFile> err = std::make_unique<CaptureFile>();
};

Started Start(const ProcessRun& run) {
    if (run.argv.empty()) throw std::invalid_argument("RunProcess needs a program");
    const bool ownContent = std::find(run.argv.begin(), run.argv.end(), "--content") == run.argv.end();
    // A variable merely inherited from this process, or removed with nullopt, prepares nothing.
    if (const auto data = run.environment.find("BASSLINE_DATA_DIR");
        ownContent && data != run.environment.end() && data->second)
        PrepareDataDir(*data->second);
    std::vector<std::string> args = run.argv;
    // A cross build's programs run through the emulator its tests run under (also behind a
    // wrapper such as `timeout 300 PROGRAM`): the first argument that is a program of this build.
    if (const std::string emulator = BASSLINE_TEST_EMULATOR; !emulator.empty()) {
        // The added slash keeps a sibling folder with the same prefix from matching; directories
        // can pass X_OK too, hence the regular file test.
        const auto ours = std::find_if(args.begin(), args.end(), [](const std::string& arg) {
            return arg.rfind(std::string(BASSLINE_BINARY_DIR) + "/", 0) == 0 && access(arg.c_str(), X_OK) == 0 &&
                   std::filesystem::is_regular_file(arg);
        });
        if (ours != args.end()) args.insert(ours, emulator);
    }
    std::vector<std::string> env = ChildEnvironment(run.environment);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);
    Started started;

    std::fflush(nullptr);
    started.pid = fork();
    if (started.pid < 0) throw std::runtime_error("fork failed");
    if (started.pid == 0) {
        // The copies made by dup2 lack close-on-exec, so the two streams survive the exec while
        // the original descriptors close.
        dup2(started.out->fd, STDOUT_FILENO);
        dup2(started.err->fd, STDERR_FILENO);
        execvpe(argPointers[0], argPointers.data(), envPointers.data());
        // Reached only when exec failed. The message lands in the captured error stream, and _exit
        // skips the test process's own exit handlers.
        const char* message = "cannot start the program\n";
        (void)!write(STDERR_FILENO, message, std::strlen(message));
        _exit(127);
    }
    return started;
}

ProcessResult Wait(const Started& started) {
    int status = 0;
    while (waitpid(started.pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    ProcessResult result;
    // An exit(3) gives 3; a child killed by SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = started.out->Read();
    result.err = started.err->Read();
    return result;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::optional<std::string>>& environment) {
    return Wait(Start({argv, environment}));
}

std::vector<ProcessResult> RunProcessesAtOnce(const std::vector<ProcessRun>& runs) {
    std::vector<Started> started;
    // With the room reserved, push_back cannot fail after a child has started and lose track of
    // it.
    started.reserve(runs.size());
    try {
        for (const ProcessRun& run : runs) started.push_back(Start(run));
    } catch (...) {
        for (const Started& s : started) Wait(s);  // leave no child behind
        throw;
    }
    std::vector<ProcessResult> results;
    for (const Started& s : started) results.push_back(Wait(s));
    return results;
}

struct RunningProcess::Child {
    Started started;
};

RunningProcess::RunningProcess(const ProcessRun& run) : child_(std::make_unique<Child>(Child{Start(run)})) {}

RunningProcess::~RunningProcess() {
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (waited_) return;
    kill(child_->started.pid, SIGKILL);
    Wait();
}

void RunningProcess::Signal(int signal) { kill(child_->started.pid, signal); }

std::string RunningProcess::OutputSoFar() const {
    // pread: the child writes through the same open file, so its offset must not move.
    std::string text;
    char chunk[4096];
    off_t at = 0;
    for (ssize_t got; (got = pread(child_->started.out->fd, chunk, sizeof chunk, at)) > 0; at += got)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

ProcessResult RunningProcess::Wait() {
    // Set before waiting, so that a throw here does not make the destructor kill and wait again.
    waited_ = true;
    return bassline::test::Wait(child_->started);
}

}  // namespace bassline::test
