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

}  // namespace
}  // namespace bassline
