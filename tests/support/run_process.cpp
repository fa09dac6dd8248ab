#include "support/run_process.h"
#include "support/test_types.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bassline::test {
namespace {

// An unlinked temporary file to catch one output stream of the child.
struct CaptureFile {
    int fd = -1;
    CaptureFile() {
        char name[] = "/tmp/bassline-capture-XXXXXX";
        fd = mkstemp(name);
        if (fd < 0) throw std::runtime_error("cannot create a capture file");
        unlink(name);
    }
    ~CaptureFile() { close(fd); }
    std::string Read() const {
        std::string text;
        char chunk[4096];
        lseek(fd, 0, SEEK_SET);
        for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
        return text;
    }
};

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

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::optional<std::string>>& environment) {
    if (argv.empty()) throw std::invalid_argument("RunProcess needs a program");
    const bool ownContent = std::find(argv.begin(), argv.end(), "--content") == argv.end();
    if (const auto data = environment.find("BASSLINE_DATA_DIR"); ownContent && data != environment.end() && data->second)
        PrepareDataDir(*data->second);
    std::vector<std::string> args = argv;
    std::vector<std::string> env = ChildEnvironment(environment);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);
    CaptureFile out;
    CaptureFile err;

    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(out.fd, STDOUT_FILENO);
        dup2(err.fd, STDERR_FILENO);
        execvpe(argPointers[0], argPointers.data(), envPointers.data());
        const char* message = "cannot start the program\n";
        (void)!write(STDERR_FILENO, message, std::strlen(message));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");

    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = out.Read();
    result.err = err.Read();
    return result;
}

}  // namespace bassline::test
