// The page drawn from a record: every section is there even for a run that never reached a level,
// and names that come from content are shown as text, never as markup.
#include "game/report/report_page.h"

#include <gtest/gtest.h>

#include <string>

namespace bassline {
namespace {

TEST(ReportPage, ARunWithoutALevelStillHasEverySection) {
    RunRecord run;
    run.seed = 5;
    run.seconds = 1.5;
    const std::string page = ReportPage(run);
    for (const char* id : {"summary", "key-times", "balance", "purchases", "income", "customers", "music", "trouble", "away",
                           "checks"})
        EXPECT_NE(page.find("<section id=\"" + std::string(id) + "\">"), std::string::npos) << id;
    EXPECT_NE(page.find("no level played"), std::string::npos);
    EXPECT_NE(page.find("nothing bought"), std::string::npos);
    EXPECT_EQ(page.find("does not hold"), std::string::npos);
}

TEST(ReportPage, NamesFromContentAreText) {
    RunRecord run;
    run.seconds = 60;
    RunRecord::Level level;
    level.end = 60;
    level.number = 1;
    level.scene = "club<script>";
    level.pads.push_back({"Bar<u>", "Club/<u>", "green", 90, false});
    run.levels.push_back(level);
    RunRecord::Purchase pad;
    pad.time = 20;
    pad.what = "Table\"<b>&";
    pad.path = "Club/<i>";
    pad.price = 25;
    run.purchases.push_back(pad);
    const std::string page = ReportPage(run);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    EXPECT_EQ(page.find("<u>"), std::string::npos);
    EXPECT_NE(page.find("club&lt;script&gt;"), std::string::npos);
    EXPECT_NE(page.find("Table&quot;&lt;b&gt;&amp;"), std::string::npos);
}

// Each stage's away figures beside what play earned per minute from it to the next stage (or the
// level's end): here 300 in the first 60 s (300 a minute) and 100 in the next 30 s (200 a minute).
TEST(ReportPage, AwayStagesStandBesideWhatPlayEarnedUntilTheNext) {
    RunRecord run;
    run.seconds = 100;
    RunRecord::Level level;
    level.start = 10;
    level.end = 100;
    level.number = 1;
    level.endBalance = 650;
    run.levels.push_back(level);
    run.awayStages.push_back({10, 0, "", 30, 120, 300, 1800, 3600});
    run.awayStages.push_back({70, 0, "Table1", 40, 120, 400, 2400, 4800});
    run.incomes.push_back({20, EIncomeSource::Drink, 300});
    run.incomes.push_back({80, EIncomeSource::EntryFee, 100});
    run.awayCollected = 250;
    run.rises = 650;
    const std::string page = ReportPage(run);
    const std::string away = page.substr(page.find("<section id=\"away\">"));
    const auto row = [&](int n) {
        size_t at = 0;
        for (int i = 0; i <= n; ++i) at = away.find("<tr><td", at + 1);
        return away.substr(at, away.find("</tr>", at) - at);
    };
    for (const char* cell : {"the start", "30.00", "300", "1800", "3600", "120 min", "300.0", "0.10"})
        EXPECT_NE(row(0).find(std::string(">") + cell + "<"), std::string::npos) << cell << " in " << row(0);
    for (const char* cell : {"Table1", "40.00", "400", "2400", "4800", "200.0", "0.20"})
        EXPECT_NE(row(1).find(std::string(">") + cell + "<"), std::string::npos) << cell << " in " << row(1);
    EXPECT_NE(away.find("Collected in this run: 250"), std::string::npos);
    EXPECT_EQ(page.find("does not hold"), std::string::npos) << "300 + 100 in play and 250 away make the 650 risen";
}

}  // namespace
}  // namespace bassline
