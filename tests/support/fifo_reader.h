#pragma once
// A FIFO at a path and a reader that takes everything written into it, for outputs that must
// be written in place: a test hands the FIFO to a program as its output file.
#include <filesystem>
#include <string>
#include <thread>

namespace bassline::test {

class FifoReader {
public:
    explicit FifoReader(std::filesystem::path path);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Lets a reader still waiting for a writer go (nothing opened the FIFO) and returns what
    // was read.
    const std::string& Finish();
    // Whether a FIFO still stands at the path (not a file that replaced it).
    bool StillAFifo() const;

private:
    std::filesystem::path path_;
    std::string bytes_;
    std::thread thread_;
};

}  // namespace bassline::test
