// A run ended by SIGTERM (a phone's shell closing the app) or SIGINT (Ctrl-C) ends as a quit
// does: the quit-time save, the report, the recording and the dump are all written, the club
// kept on the disk is the club the dump shows at the end, and no temporary is left behind.
// (`tools/soak/stop-signal-soak` does the same for a 10-hour autoplay run at random moments.)
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/platform/file_io.h"
#include "engine/store/kept_fields_store.h"
#include "support/game_program.h"
#include "support/run_process.h"
#include "support/scratch_dir.h"
#include "support/wav_file.h"

namespace bassline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every value the store keeps for `slot`, compared with the same field in the dump.
void ExpectKeptAsDumped(const nlohmann::json& kept, const nlohmann::json& dump, const std::string& slot) {
    ASSERT_TRUE(kept["slots"].contains(slot)) << kept.dump().substr(0, 200);
    int compared = 0;
    for (const auto& [path, types] : kept["slots"][slot].items()) {
        const nlohmann::json* object = nullptr;
        for (const auto& candidate : dump["objects"])
            if (candidate["path"] == path) object = &candidate;
        ASSERT_TRUE(object) << path;
        for (const auto& [type, fields] : types.items())
            for (const auto& [field, value] : fields.items()) {
                EXPECT_EQ((*object)["components"][type][field], value) << path << " " << type << "." << field;
                ++compared;
            }
    }
    EXPECT_GT(compared, 10) << "the club's balance, pads and points";
}

std::vector<fs::path> Temporaries(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().string().find(".tmp") != std::string::npos) found.push_back(entry.path());
    return found;
}

TEST(StopSignal, ARunEndedBySignalQuitsAsAQuitDoes) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        test::ScratchDir data, out;
        std::vector<std::string> argv = test::GameArgs::Headless("100000").Seed(1).list;
        argv.insert(argv.begin(), test::GameBinary());
        argv.insert(argv.end(), {"--autoplay", "--report", (out / "report.html").string(), "--dump-state",
                                 (out / "dump.json").string(), "--record-audio", (out / "mix.wav").string()});
        test::RunningProcess run({argv, {{"BASSLINE_DATA_DIR", data.path().string()}}});
        // Into the club, and a little further: the kept fields are being written by then.
        for (int i = 0; i < 600 && run.OutputSoFar().find("Scene 'club'") == std::string::npos; ++i)
            std::this_thread::sleep_for(100ms);
        ASSERT_NE(run.OutputSoFar().find("Scene 'club'"), std::string::npos);
        std::this_thread::sleep_for(1500ms);
        run.Signal(signal);
        const test::ProcessResult result = run.Wait();

        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find(": the run ends as a quit does"), std::string::npos);
        EXPECT_NE(ReadWholeFile(out / "report.html").value_or("").find("</html>"), std::string::npos);
        std::string why;
        EXPECT_TRUE(test::ReadWav(out / "mix.wav", &why)) << why;
        const auto dump = nlohmann::json::parse(ReadWholeFile(out / "dump.json").value_or("{}"));
        const auto kept = nlohmann::json::parse(ReadWholeFile(data / KeptFieldsStore::FileName).value_or("{}"));
        ExpectKeptAsDumped(kept, dump, "level-1");
        EXPECT_EQ(Temporaries(data.path()), std::vector<fs::path>{});
        EXPECT_EQ(Temporaries(out.path()), std::vector<fs::path>{});
    }
}

}  // namespace
}  // namespace bassline
