// The balance report through the shipped program: one self-contained page of plots whose figures
// agree with the state dump and the game's own log, the same bytes for the same seed, across a
// level won and the next one started; a report that cannot be written fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/file_io.h"
#include "support/game/opened_club.h"
#include "support/game_program.h"
#include "support/report_page.h"
#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace bassline {
namespace {

using test::ById;
using test::Row;

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

void ExpectOneSelfContainedPage(const std::string& page) {
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html", 0), 0u);
    EXPECT_EQ(Count(page, "<html"), 1u);
    EXPECT_EQ(Count(page, "</html>"), 1u);
    EXPECT_TRUE(page.ends_with("</html>\n"));
    for (const char* section : {"summary", "key-times", "balance", "purchases", "income", "customers", "music", "trouble",
                                "away", "checks"})
        EXPECT_EQ(Count(page, "<section id=\"" + std::string(section) + "\">"), 1u) << section;
    EXPECT_EQ(Count(page, "<svg"), 6u) << "balance, purchases, income, customers, music, troublemakers";
    EXPECT_EQ(Count(page, "<svg"), Count(page, "</svg>"));
    // Nothing from outside the page: links only to its own sections.
    for (const char* outside : {"src=", "<script", "<link", "<img", "<iframe", "url(", "@import", "http:", "https:", "//"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_GT(Count(page, "href=\""), 0u);
    EXPECT_EQ(Count(page, "href=\""), Count(page, "href=\"#"));
    EXPECT_EQ(Count(page, "does not hold"), 0u);
    EXPECT_EQ(Count(page, "class=\"ok\">holds"), 2u);
}

// A first run from the logo in a club grown to its waiter: the greedy player's touches take it
// through the tutorial and onto the bodyguard post's pad, serving and chasing troublemakers on the
// way. Two copies at once on one seed.
TEST(BalanceReport, ABusyRunsPageAgreesWithTheDumpAndTheLogAndRepeatsByteForByte) {
    const fs::path fixture = fs::path(BASSLINE_TEST_FIXTURES) / "busy_night";
    std::vector<test::ScratchDir> data(2);
    std::vector<test::ProcessRun> runs;
    for (const test::ScratchDir& dir : data) {
        fs::copy_file(fixture / "kept_fields.json", dir / "kept_fields.json");
        runs.push_back({{test::GameBinary(), "--headless", "--seconds", "120", "--seed", "1", "--script",
                         (fixture / "greedy_player.script").string(), "--dump-state", (dir / "state.json").string(),
                         "--report", (dir / "report.html").string()},
                        {{"BASSLINE_DATA_DIR", dir.path().string()}}});
    }
    const std::vector<test::ProcessResult> results = test::RunProcessesAtOnce(runs);
    for (const test::ProcessResult& result : results) ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string page = ReadWholeFile(data[0] / "report.html").value_or("");
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(page == ReadWholeFile(data[1] / "report.html").value_or("")) << "two runs of one seed, two reports";

    ExpectOneSelfContainedPage(page);
    EXPECT_EQ(ById(page, "run-seed"), "1");
    EXPECT_EQ(ById(page, "run-seconds"), "120.0 s");
    EXPECT_EQ(ById(page, "run-levels"), "1");

    // The key times: the tutorial's end and the first pad, both within the run.
    const std::vector<std::string> tutorial = Row(page, "key-tutorial");
    const std::vector<std::string> unlock = Row(page, "key-first-unlock");
    ASSERT_EQ(tutorial.size(), 3u);
    ASSERT_EQ(unlock.size(), 3u);
    EXPECT_EQ(unlock[2], "BodyguardPost");
    EXPECT_GT(std::stod(tutorial[1]), 2.0) << "after the logo and the loading scene";
    EXPECT_LT(std::stod(tutorial[1]), 120.0);
    EXPECT_LT(std::stod(unlock[1]), 120.0);

    // The totals: the balance as the dump has it, the customers as the game's log tells them.
    const auto dump = nlohmann::json::parse(ReadWholeFile(data[0] / "state.json").value_or("{}"));
    int64_t balance = -1;
    for (const auto& object : dump["objects"])
        if (object["components"].contains("MoneyManager")) balance = object["components"]["MoneyManager"]["moneyAmount"];
    EXPECT_EQ(ById(page, "total-balance"), std::to_string(balance));
    const std::string& log = results[0].out;
    const size_t pleased = Count(log, " is pleased and throws ");
    const size_t lost = Count(log, " gave up waiting for its ") + Count(log, " found no music and leaves") +
                        Count(log, " runs from the vomit");
    EXPECT_GT(pleased, 0u);
    EXPECT_GT(lost, 0u);
    EXPECT_EQ(ById(page, "total-pleased"), std::to_string(pleased));
    EXPECT_EQ(ById(page, "total-lost"), std::to_string(lost));
    EXPECT_EQ(ById(page, "total-admitted"), std::to_string(Count(log, " is let in, to ")));
    EXPECT_EQ(ById(page, "total-payments-lost"), std::to_string(Count(log, "The ticket booth is full: ")));
    EXPECT_EQ(ById(page, "total-troublemakers"), std::to_string(Count(log, " starts making trouble")));
}

// A club kept wholly bought is won on its first frame; a tap on the win panel's button opens the
// next level, whose balance starts from its design: the record follows the run across both.
TEST(BalanceReport, ALevelWonAndTheNextOneStartedAreBothInThePage) {
    test::ScratchDir data;
    test::WriteGrownClub(data.path());
    std::ofstream(data / "next.script") << "4.0 down 540 760\n4.1 up\n";  // the next-level button
    const auto result = test::RunGame(
        test::GameArgs::Headless("8").Seed(2).Script(data / "next.script").Add({"--report", (data / "r.html").string()}),
        data.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string page = ReadWholeFile(data / "r.html").value_or("");
    ExpectOneSelfContainedPage(page);
    EXPECT_EQ(ById(page, "run-levels"), "2");
    const std::vector<std::string> won = Row(page, "key-win-1");
    const std::vector<std::string> next = Row(page, "key-level-2");
    ASSERT_EQ(won.size(), 3u);
    ASSERT_EQ(next.size(), 3u);
    EXPECT_LT(std::stod(won[1]), 4.0);
    EXPECT_GT(std::stod(next[1]), 4.0);
    EXPECT_EQ(Row(page, "key-tutorial").at(2), "not in this run");
}

TEST(BalanceReport, AReportThatCannotBeWrittenFailsTheRunAndNamesTheFile) {
    test::ScratchDir data;
    // A missing folder is made; a file where a folder should be, or a folder where the page
    // should go, cannot be.
    fs::create_directories(data / "a-folder");
    std::ofstream(data / "a-file") << "not a folder";
    for (const fs::path& target : {data / "a-file" / "r.html", data / "a-folder"}) {
        const auto result = test::RunGame(test::GameArgs::Headless("1").Add({"--report", target.string()}), data.path());
        EXPECT_EQ(result.exitCode, 1) << target;
        EXPECT_NE(result.err.find("could not write the report " + target.string()), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace bassline
