/*
 * Turns a finished RunRecord into one HTML string of tables and plots. ReportPage first adds the
 * run up into Totals and picks the TimeBins, then appends the sections in the order of the
 * navigation links. The section builders take the record as const and return their own markup, so
 * they share just those inputs, the constants and the small formatting helpers. Cell, Head and
 * Swatch escape the text they are given, so callers hand them plain text; what is joined straight
 * into the markup goes out as it is.
 */
#include "game/report/report_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "game/report/run_figures.h"
#include "game/report/svg_plot.h"

namespace bassline {
namespace {

// Colours of the plots, one per kind of thing, the same in every plot and legend.
constexpr const char* kBalance = "#2b6cb0";
constexpr const char* kPad = "#2e9e5b";
constexpr const char* kUpgrade = "#6b46c1";
constexpr const char* kLevel = "#4a5568";
constexpr const char* kWin = "#b7791f";
// Indexed by the numeric value of an income's source, as are kSourceNames and the arrays in Totals
// and IncomePlot, so the order has to follow that enum.
constexpr std::array<const char*, 3> kSources = {"#3182ce", "#dd6b20", "#d53f8c"};  // entry fees, drinks, dance tips
constexpr const char* kServed = "#2f855a";
constexpr const char* kDanced = "#68d391";
// Indexed by the numeric value of a loss's reason, in the same order as Totals::lost and the bins
// of CustomersPlot.
constexpr std::array<const char*, 3> kLosses = {"#c53030", "#ed8936", "#975a16"};  // gave up, no music, fled vomit
constexpr const char* kPaymentLost = "#718096";
constexpr const char* kMusic = "#805ad5";
constexpr const char* kRunOut = "#e53e3e";
// Indexed by incident kind, like the names below. A kind added to the enum without an entry in
// both arrays leaves a null pointer at the end, and joining a null name to a string is undefined
// behaviour.
constexpr std::array<const char*, RunRecord::kIncidentKinds> kIncidents = {"#dd6b20", "#975a16", "#3182ce",
                                                                           "#319795", "#e53e3e", "#2f855a"};
constexpr std::array<const char*, RunRecord::kIncidentKinds> kIncidentNames = {
    "started", "vomits", "caught by the player", "caught by a bodyguard", "broke free", "thrown out"};
constexpr std::array<const char*, 3> kSourceNames = {"entry fees", "drinks", "dance tips"};
constexpr std::array<const char*, 3> kLossNames = {"gave up waiting", "no music", "fled the vomit"};

// ReportPage puts this inside the page's style element, so the look needs no second file. The
// class names are a contract with the builders: Cell writes n, Swatch sw, Legend legend and the
// verdict in Checks ok or bad. A name changed here has to change there too.
constexpr const char* kStyle =
    "body{font-family:'DejaVu Sans',Verdana,sans-serif;color:#222;background:#f7f7f5;max-width:1100px;"
    "margin:0 auto;padding:12px 24px 40px;font-size:15px;line-height:1.4}"
    "h1{font-size:26px;margin:8px 0 2px}h2{font-size:19px;border-bottom:2px solid #d9d9d4;padding-bottom:3px;"
    "margin:30px 0 8px}p{margin:6px 0}"
    "table{border-collapse:collapse;margin:8px 0;background:#fff}th,td{border:1px solid #dcdcd6;padding:3px 10px;"
    "text-align:left;vertical-align:top}th{background:#eeeee9;font-weight:600}td.n{text-align:right;"
    "font-variant-numeric:tabular-nums;white-space:nowrap}"
    "svg.plot{display:block;width:100%;height:auto;background:#fff;border:1px solid #dcdcd6;margin:6px 0}"
    "svg text{font-family:'DejaVu Sans',Verdana,sans-serif;font-size:12px}.grid{stroke:#ebebe6}.axis{stroke:#8a8a85}"
    ".legend{margin:4px 0}.legend span{display:inline-block;margin-right:18px;white-space:nowrap}"
    ".sw{display:inline-block;width:12px;height:12px;margin-right:6px;vertical-align:-1px;border-radius:2px}"
    ".note{color:#555}.ok{color:#1a7f37;font-weight:600}.bad{color:#c62828;font-weight:700}"
    "nav{margin:6px 0 0}nav a{margin-right:14px;color:#2b6cb0}.cols{display:flex;gap:28px;flex-wrap:wrap;align-items:flex-start}";

// Writes minutes and seconds, with hours in front from 3600 s on: 65 gives 1:05 and 3725.4 gives
// 1:02:05. Fractions are cut off, not rounded, and a negative time reads 0:00.
std::string Clock(double seconds) {
    // The small addition makes up for sums of frame times that end a hair short: 59.9999999
    // becomes 60 and reads 1:00, where a bare floor would give 0:59.
    const long total = static_cast<long>(std::floor(std::max(0.0, seconds) + 1e-6));
    char buffer[32];
    if (total >= 3600) std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld", total / 3600, (total / 60) % 60, total % 60);
    else std::snprintf(buffer, sizeof buffer, "%ld:%02ld", total / 60, total % 60);
    return buffer;
}
std::string Seconds(double seconds) { return Fixed(seconds, 1) + " s"; }
std::string Int(int64_t value) { return std::to_string(value); }
// Just 1 takes the singular, so zero reads "0 pads".
std::string Count(int64_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
// Gives a whole clause instead of a number, because it stands alone as the detail of the "records
// played" row: 1 reads "once", 2 "twice", 3 "3 times".
std::string RunOuts(int64_t n) {
    if (n == 0) return "the music never ran out";
    return "the music ran out " + (n == 1 ? std::string("once") : n == 2 ? std::string("twice") : std::to_string(n) + " times");
}
// A whole of zero, such as a run that never reached the club, gives a dash instead of a division
// by zero.
std::string Percent(double part, double whole) { return whole > 0 ? Fixed(100.0 * part / whole, 1) + "%" : "–"; }

// The colour goes into the style attribute unescaped, so it has to be one of the constants above;
// the text is escaped.
std::string Swatch(const std::string& colour, const std::string& text) {
    return "<span><i class=\"sw\" style=\"background:" + colour + "\"></i>" + HtmlEscape(text) + "</span>";
}
// The items are finished markup from Swatch and are joined as they are; escaping them here would
// show their tags as text.
std::string Legend(const std::vector<std::string>& items) {
    std::string out = "<div class=\"legend\">";
    for (const std::string& item : items) out += item;
    return out + "</div>\n";
}

// Escapes its text, so markup passed in would appear literally; Checks writes its verdict cells by
// hand for that reason. The id is not escaped and has to be a plain literal. Setting `number`
// aligns the cell right and keeps it on one line.
std::string Cell(const std::string& text, bool number = false, const std::string& id = "") {
    return std::string("<td") + (number ? " class=\"n\"" : "") + (id.empty() ? "" : " id=\"" + id + "\"") + ">" +
           HtmlEscape(text) + "</td>";
}
std::string Head(const std::vector<std::string>& names) {
    std::string out = "<tr>";
    for (const std::string& name : names) out += "<th>" + HtmlEscape(name) + "</th>";
    return out + "</tr>\n";
}

// Takes a position in run.levels, not a level number. A position past the end gives a dash, and a
// level whose number is not positive is named by its place in the run: position 2 with number 0
// reads "Scene 3".
std::string LevelName(const RunRecord& run, size_t level) {
    if (level >= run.levels.size()) return "–";
    const int32_t number = run.levels[level].number;
    return number > 0 ? "Level " + Int(number) : "Scene " + Int(static_cast<int64_t>(level) + 1);
}

// An upgrade is told apart by the level it reached, a pad by its bar where it has one. The plots'
// tips, the purchase table and the longest wait all use this name, so they agree.
std::string PurchaseName(const RunRecord::Purchase& p) {
    if (p.upgrade) return p.what + " level " + Int(p.upgradeLevel);
    return p.bar.empty() ? p.what : p.what + " (the " + p.bar + " bar)";
}

// The run's numbers the page adds up.
struct Totals {
    std::array<int64_t, 3> income{};  // by source
    int64_t incomeAll = 0;
    std::array<int64_t, 3> lost{};  // by reason
    int64_t lostAll = 0;
    int64_t served = 0;
    int64_t danced = 0;
    std::array<int64_t, RunRecord::kIncidentKinds> incidents{};
    int64_t pads = 0;
    int64_t upgrades = 0;
    double clubSeconds = 0;
    double musicSeconds = 0;

    // The member initialisers have set all sums to zero before this body runs. Sources, reasons
    // and kinds are used as indices without a bounds check, so their enums must count up from 0
    // and fit the arrays.
    explicit Totals(const RunRecord& run) {
        for (const RunRecord::Income& i : run.incomes) income[static_cast<size_t>(i.source)] += i.amount;
        for (int64_t v : income) incomeAll += v;
        for (const RunRecord::Lost& l : run.lost) ++lost[static_cast<size_t>(l.reason)];
        // Taken from the length of the list, which equals the sum of the three reasons because the
        // loop above adds one per entry.
        lostAll = static_cast<int64_t>(run.lost.size());
        // The conditional yields the counter itself, not a copy, since both branches are int64_t
        // members; the increment therefore lands in the chosen one. The purchases below are
        // counted the same way.
        for (const RunRecord::Pleased& p : run.pleased) ++(p.dancer ? danced : served);
        for (const RunRecord::Mark& m : run.incidents) ++incidents[static_cast<size_t>(m.kind)];
        for (const RunRecord::Purchase& p : run.purchases) ++(p.upgrade ? upgrades : pads);
        // Time with music is also counted as club time, which makes clubSeconds the right divisor
        // for the up-time share.
        for (const RunRecord::Span& s : run.spans) {
            clubSeconds += s.to - s.from;
            if (s.music) musicSeconds += s.to - s.from;
        }
    }
};

// A line of many points kept to what the plot can show: in each column of user units the first,
// the lowest, the highest and the last point, in time order.
std::vector<std::pair<double, double>> Envelope(const std::vector<std::pair<double, double>>& points, const SvgPlot& plot) {
    // With fewer than two points per unit of width there is little to gain, so the points go back
    // unchanged: for a width of 1000, 1999 points are kept whole and 2000 are thinned.
    if (points.size() < 2 * static_cast<size_t>(plot.frame().width)) return points;
    std::vector<std::pair<double, double>> out;
    size_t i = 0;
    while (i < points.size()) {
        const double column = std::floor(plot.X(points[i].first));
        size_t j = i;
        size_t low = i, high = i;
        // The points have to be in time order, because a column is read as one run of neighbours.
        // The point at i lies in its own column, so j advances at least once; that ends the outer
        // loop and makes j - 1 below valid.
        while (j < points.size() && std::floor(plot.X(points[j].first)) == column) {
            // The strict comparisons keep the earliest of several equal lows or highs.
            if (points[j].second < points[low].second) low = j;
            if (points[j].second > points[high].second) high = j;
            ++j;
        }
        // One point may fill several of the four roles. Sorting the indices restores time order
        // and puts equal ones side by side, which std::unique needs: first 10, low 13, high 10 and
        // last 14 become 10, 13, 14.
        std::vector<size_t> keep{i, low, high, j - 1};
        std::sort(keep.begin(), keep.end());
        keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
        for (size_t k : keep) out.push_back(points[k]);
        i = j;
    }
    return out;
}

// `scale` is the number of seconds in one unit of the plot's x axis. The callers draw on an axis
// of seconds and pass 1; a plot whose axis counts bins would need the bin's width.
void LevelMarkers(SvgPlot& plot, const RunRecord& run, double scale) {
    for (size_t i = 0; i < run.levels.size(); ++i) {
        plot.Marker(run.levels[i].start / scale, LevelName(run, i), kLevel);
        if (run.levels[i].won) plot.Marker(*run.levels[i].won / scale, "won", kWin);
    }
}

std::string Header(const RunRecord& run, const Totals& t) {
    std::string out;
    // The links point at the section ids written by the builders below. An id changed there
    // without its link here leaves a link that goes nowhere, with no error.
    out += "<header><h1>Balance report</h1>\n<p class=\"note\">Bassline build " + HtmlEscape(run.build) + " · seed " +
           Int(run.seed) + " · " + Seconds(run.seconds) + " of game time (" + Clock(run.seconds) + ") · " +
           Int(static_cast<int64_t>(run.levels.size())) + (run.levels.size() == 1 ? " level" : " levels") +
           " played</p>\n<nav><a href=\"#key-times\">Key times</a><a href=\"#balance\">Balance</a>"
           "<a href=\"#purchases\">Purchases</a><a href=\"#income\">Income</a><a href=\"#customers\">Customers</a>"
           "<a href=\"#music\">Music</a><a href=\"#trouble\">Troublemakers</a><a href=\"#away\">Away earnings</a>"
           "<a href=\"#checks\">Checks</a></nav></header>\n";

    // This opens the flex container that puts the run's facts beside the table of levels; it is
    // closed after that table, so the totals start on a row of their own.
    out += "<section id=\"summary\"><h2>The run</h2>\n<div class=\"cols\"><table>\n";
    out += "<tr><th>seed</th>" + Cell(Int(run.seed), true, "run-seed") + "</tr>\n";
    out += "<tr><th>game time</th>" + Cell(Seconds(run.seconds), true, "run-seconds") + "</tr>\n";
    out += "<tr><th>levels played</th>" + Cell(Int(static_cast<int64_t>(run.levels.size())), true, "run-levels") + "</tr>\n";
    out += "<tr><th>build</th>" + Cell(run.build, true) + "</tr>\n</table>\n";

    out += "<table>\n" + Head({"level", "scene", "from", "to", "balance at start", "at end", "won"});
    for (size_t i = 0; i < run.levels.size(); ++i) {
        const RunRecord::Level& l = run.levels[i];
        out += "<tr>" + Cell(LevelName(run, i)) + Cell(l.scene) + Cell(Clock(l.start), true) + Cell(Clock(l.end), true) +
               Cell(Int(l.startBalance), true) + Cell(Int(l.endBalance), true) + Cell(l.won ? Clock(*l.won) : "–", true) +
               "</tr>\n";
    }
    out += "</table></div>\n";

    // back() on an empty vector is undefined, so a run that never opened a level shows a balance
    // of 0.
    const int32_t finalBalance = run.levels.empty() ? 0 : run.levels.back().endBalance;
    out += "<table>\n" + Head({"totals", "", ""});
    // The id goes on the cell with the value, so looking it up gives the bare figure. In KeyTimes
    // the ids sit on the rows instead.
    auto row = [&](const std::string& name, const std::string& value, const std::string& id, const std::string& detail) {
        out += "<tr><th>" + HtmlEscape(name) + "</th>" + Cell(value, true, id) + Cell(detail) + "</tr>\n";
    };
    row("income", Int(t.incomeAll), "total-income",
        "entry fees " + Int(t.income[0]) + ", drinks " + Int(t.income[1]) + ", dance tips " + Int(t.income[2]));
    // Taken straight from the record's falls of the balance, not added up from the purchases: it
    // also holds spending that bought neither a pad nor an upgrade level.
    row("spent", Int(run.falls), "total-spent", "drinks and records bought, pads and upgrade levels paid");
    row("balance at the end", Int(finalBalance), "total-balance", "");
    row("bought", Int(t.pads + t.upgrades), "total-purchases", Count(t.pads, "pad", "pads") + ", " + Count(t.upgrades, "upgrade level", "upgrade levels"));
    row("customers admitted", Int(static_cast<int64_t>(run.admitted.size())), "total-admitted", "let in by the ticket booth");
    row("customers pleased", Int(t.served + t.danced), "total-pleased",
        Int(t.served) + " served at tables, " + Count(t.danced, "dancer", "dancers"));
    row("customers lost", Int(t.lostAll), "total-lost",
        Int(t.lost[0]) + " gave up waiting, " + Int(t.lost[1]) + " found no music, " + Int(t.lost[2]) + " fled the vomit");
    row("payments lost", Int(static_cast<int64_t>(run.paymentsLost.size())), "total-payments-lost",
        "entry fees dropped: the ticket booth's grid was full");
    row("records played", Int(static_cast<int64_t>(run.recordsStarted.size())), "total-records",
        RunOuts(static_cast<int64_t>(run.musicRunOuts.size())));
    row("music up-time", Percent(t.musicSeconds, t.clubSeconds), "total-music",
        Seconds(t.musicSeconds) + " of " + Seconds(t.clubSeconds) + " in the club");
    std::string trouble;
    for (size_t k = 0; k < t.incidents.size(); ++k) trouble += (k ? ", " : "") + Int(t.incidents[k]) + " " + kIncidentNames[k];
    // The headline figure is the first kind, "started"; the detail lists all the kinds, that one
    // included.
    row("troublemakers", Int(t.incidents[0]), "total-troublemakers", trouble);
    out += "</table></section>\n";
    return out;
}

// Builds the rows in a fixed order: the tutorial, the first pad, then for each level its start,
// the pads bought, the pads not bought in it and the win, and last the two longest stretches. A
// moment that did not happen keeps its row, with dashes and a note, so most ids can be found in
// any run.
std::string KeyTimes(const RunRecord& run) {
    std::string out = "<section id=\"key-times\"><h2>Key times</h2>\n<table>\n" + Head({"moment", "time", "seconds", ""});
    // An empty `time` puts a dash in both time columns; the note then says why.
    auto row = [&](const std::string& id, const std::string& moment, std::optional<double> time, const std::string& note) {
        out += "<tr id=\"" + id + "\"><th>" + HtmlEscape(moment) + "</th>" + Cell(time ? Clock(*time) : "–", true) +
               Cell(time ? Fixed(*time, 1) : "–", true) + Cell(note) + "</tr>\n";
    };
    row("key-tutorial", "tutorial done", run.tutorialOver, run.tutorialOver ? "" : "not in this run");
    // Upgrades are passed over, as this row is about pads. The first match is the earliest one
    // only while run.purchases is kept in time order.
    const auto first = std::find_if(run.purchases.begin(), run.purchases.end(), [](const auto& p) { return !p.upgrade; });
    if (first != run.purchases.end()) row("key-first-unlock", "first unlock", first->time, first->what);
    else row("key-first-unlock", "first unlock", std::nullopt, "no pad bought");
    // Declared outside the level loop so that the ids stay unique over the page. The number counts
    // rows, and bought pads come first within a level, so the same pad can have another number in
    // another run.
    int pad = 0;
    for (size_t level = 0; level < run.levels.size(); ++level) {
        // A run of one level needs no prefix; with more, equal pad names in different levels would
        // be hard to tell apart.
        const std::string prefix = run.levels.size() > 1 ? LevelName(run, level) + ": " : "";
        // The first level gets no row for its start. Ids count from 1, so the second level has
        // key-level-2.
        if (level > 0) row("key-level-" + Int(static_cast<int64_t>(level) + 1), LevelName(run, level) + " starts",
                           run.levels[level].start, run.levels[level].scene);
        // A pad that belongs to a bar is named by the bar alone, and its own name is dropped; the
        // path in the note still identifies it.
        auto moment = [&](const std::string& what, const std::string& bar) {
            return bar.empty() ? prefix + what : prefix + "the " + bar + " bar";
        };
        for (const RunRecord::Purchase& p : run.purchases) {
            if (p.upgrade || p.level != level) continue;
            row("key-pad-" + Int(++pad), moment(p.what, p.bar), p.time, p.path + ", price " + Int(p.price));
        }
        // The level's other pads: bought before it started, or still to buy.
        for (const RunRecord::Pad& p : run.levels[level].pads) {
            // Level and path together identify a pad: two levels may hold the same path, and a
            // purchase in one must not hide the unsold pad in the other.
            const bool bought = std::any_of(run.purchases.begin(), run.purchases.end(), [&](const RunRecord::Purchase& b) {
                return !b.upgrade && b.level == level && b.path == p.path;
            });
            if (bought) continue;
            row("key-pad-" + Int(++pad), moment(p.what, p.bar), std::nullopt,
                p.path + ", price " + Int(p.price) + (p.boughtBefore ? ": owned at the start" : ": not bought"));
        }
        if (run.levels[level].won) row("key-win-" + Int(static_cast<int64_t>(level) + 1), LevelName(run, level) + " won",
                                       run.levels[level].won, "every pad bought");
    }
    // The result holds positions in run.purchases, so they may index only the list that was passed
    // in.
    if (const std::optional<PurchaseWait> wait = LongestWait(run.purchases)) {
        const RunRecord::Purchase& a = run.purchases[wait->before];
        const RunRecord::Purchase& b = run.purchases[wait->after];
        out += "<tr id=\"key-longest-wait\"><th>longest wait between two purchases</th>" + Cell(Clock(wait->length), true) +
               Cell(Fixed(wait->length, 1), true) +
               Cell("from " + PurchaseName(a) + " at " + Clock(a.time) + " to " + PurchaseName(b) + " at " + Clock(b.time)) +
               "</tr>\n";
    } else {
        row("key-longest-wait", "longest wait between two purchases", std::nullopt, "fewer than two purchases in a level");
    }
    if (const std::optional<Stretch> s = LongestUnaffordable(run.samples, run.levels)) {
        out += "<tr id=\"key-nothing-affordable\"><th>longest stretch with nothing affordable</th>" +
               Cell(Clock(s->length()), true) + Cell(Fixed(s->length(), 1), true) +
               Cell("from " + Clock(s->from) + " to " + Clock(s->to) + (run.levels.size() > 1 ? " in " + LevelName(run, s->level) : "")) +
               "</tr>\n";
    } else {
        // There are two ways to have no stretch, and the note keeps them apart: no samples at all,
        // or samples without a moment when nothing could be bought.
        row("key-nothing-affordable", "longest stretch with nothing affordable", std::nullopt,
            run.samples.empty() ? "no level played" : "something was affordable at every second");
    }
    out += "</table>\n<p class=\"note\">Affordable: a pad for sale, or an upgrade point below its highest level, whose "
           "remaining price is at most the balance, looked at each game second. Times are game time since the program "
           "started (the logo and loading scenes included).</p></section>\n";
    return out;
}

std::string BalancePlot(const RunRecord& run) {
    // Starting at 10 keeps the axis from shrinking to zero height when the run has no samples or
    // the balance stays at 0.
    int32_t top = 10;
    for (const RunRecord::Sample& s : run.samples) top = std::max(top, s.balance);
    SvgPlot plot("The balance over the run", run.seconds, top);
    plot.YAxis();
    plot.XAxisTime();
    LevelMarkers(plot, run, 1);
    // One line per level, so that the last balance of a level is not joined by a stroke to the
    // first balance of the next.
    for (size_t level = 0; level < run.levels.size(); ++level) {
        std::vector<std::pair<double, double>> points;
        for (const RunRecord::Sample& s : run.samples)
            if (s.level == level) points.emplace_back(s.time, s.balance);
        plot.Polyline(Envelope(points, plot), kBalance, 2);
    }
    // The marks stand at the balance left after paying, and the price appears in the tip.
    // PurchasesPlot uses the price as the height instead.
    for (const RunRecord::Purchase& p : run.purchases) {
        const std::string tip = Clock(p.time) + " " + PurchaseName(p) + ", price " + Int(p.price) + ", balance left " +
                                Int(p.balanceAfter);
        if (p.upgrade) plot.Diamond(p.time, p.balanceAfter, 4, kUpgrade, tip);
        else plot.Dot(p.time, p.balanceAfter, 4, kPad, tip);
    }
    std::string out = "<section id=\"balance\"><h2>The balance over time</h2>\n";
    out += Legend({Swatch(kBalance, "balance, each game second"), Swatch(kPad, "a pad bought"),
                   Swatch(kUpgrade, "an upgrade level bought"), Swatch(kLevel, "a level starts"), Swatch(kWin, "a level won")});
    return out + plot.Finish() + "</section>\n";
}

// Draws pads and upgrades by price over time, then lists the same purchases in a table in the
// record's order.
std::string PurchasesPlot(const RunRecord& run) {
    int32_t top = 10;
    for (const RunRecord::Purchase& p : run.purchases) top = std::max(top, p.price);
    SvgPlot::Frame frame;
    frame.top = 30;
    // The extra 12% leaves room over the dearest purchase for its mark and label: a top price of
    // 100 gives an axis up to 112.
    SvgPlot plot("Each purchase: its time and its price", run.seconds, top * 1.12, frame);
    plot.YAxis();
    plot.XAxisTime();
    LevelMarkers(plot, run, 1);
    // Far to the left of any mark, so the first pad finds no neighbour and gets its label above.
    double lastLabelX = -1e9;
    bool below = false;
    for (const RunRecord::Purchase& p : run.purchases) {
        const std::string tip = Clock(p.time) + " " + PurchaseName(p) + ", price " + Int(p.price);
        if (p.upgrade) {
            plot.Diamond(p.time, p.price, 5, kUpgrade, tip);
            // Upgrades carry no label, and leaving here keeps them from counting as a neighbour of
            // the next pad's label.
            continue;
        }
        plot.Dot(p.time, p.price, 6, kPad, tip);
        // Labels of pads bought close together take turns above and below their marks.
        below = plot.X(p.time) - lastLabelX < 70 ? !below : false;
        // Updated whether the label went above or below, so nearness is measured from pad to pad.
        // Pads at x 100, 150, 190 and 300 get their labels above, below, above and above.
        lastLabelX = plot.X(p.time);
        plot.Label(p.time, p.price, p.what, "middle", below ? 20 : -10);
    }
    std::string out = "<section id=\"purchases\"><h2>Unlocks and upgrades</h2>\n";
    out += Legend({Swatch(kPad, "a pad paid off (its designed price)"), Swatch(kUpgrade, "an upgrade level (its price)"),
                   Swatch(kLevel, "a level starts"), Swatch(kWin, "a level won")});
    out += plot.Finish();
    out += "<table>\n" + Head({"#", "time", "level", "bought", "at", "price", "balance left", "wait since the last"});
    for (size_t i = 0; i < run.purchases.size(); ++i) {
        const RunRecord::Purchase& p = run.purchases[i];
        // A wait is shown only within a level; the first purchase of the run or after a change of
        // level has a dash. The one before may be a pad or an upgrade: 40 s followed by 65.5 s
        // gives 25.5 s. Testing i first keeps i - 1 in range.
        const bool sameLevel = i > 0 && run.purchases[i - 1].level == p.level;
        out += "<tr>" + Cell(Int(static_cast<int64_t>(i) + 1), true) + Cell(Clock(p.time), true) + Cell(LevelName(run, p.level)) +
               Cell(PurchaseName(p)) + Cell(p.path) + Cell(Int(p.price), true) + Cell(Int(p.balanceAfter), true) +
               Cell(sameLevel ? Seconds(p.time - run.purchases[i - 1].time) : "–", true) + "</tr>\n";
    }
    // The span has to match the eight headings above.
    if (run.purchases.empty()) out += "<tr><td colspan=\"8\">nothing bought</td></tr>\n";
    return out + "</table></section>\n";
}

// Draws one stacked bar per time bin. The x axis counts bins, not seconds: bin k covers k to k +
// 1, and its bar runs from k + 0.15 to k + 0.85 to leave a gap between neighbours.
std::string IncomePlot(const RunRecord& run, const TimeBins& bins, const Totals& t) {
    std::vector<std::array<int64_t, 3>> per(bins.count);
    // Neither index is checked, so bins.Of has to give a position below bins.count for each
    // recorded time. The vector starts its arrays at zero.
    for (const RunRecord::Income& i : run.incomes) per[bins.Of(i.time)][static_cast<size_t>(i.source)] += i.amount;
    int64_t top = 10;
    // The axis must hold the whole stack, so the sum of the three sources counts here and not the
    // largest one.
    for (const auto& b : per) top = std::max(top, b[0] + b[1] + b[2]);
    SvgPlot plot("Income per minute by source", static_cast<double>(bins.count), static_cast<double>(top) * 1.1);
    plot.YAxis();
    plot.XAxisBins(bins.count, bins.minutes());
    for (size_t k = 0; k < bins.count; ++k) {
        double base = 0;
        const double x0 = static_cast<double>(k) + 0.15, x1 = static_cast<double>(k) + 0.85;
        // The tip is shared by the three parts of the bar and names the minute at which the bin
        // starts: bin 3 of two-minute bins reads "minute 6".
        const std::string tip = "minute " + Int(static_cast<int64_t>(k) * bins.minutes()) + ": entry fees " + Int(per[k][0]) +
                                ", drinks " + Int(per[k][1]) + ", dance tips " + Int(per[k][2]);
        // `base` is where the next part begins. Fees 30, drinks 20 and tips 5 draw 0 to 30, 30 to
        // 50 and 50 to 55, and the label then reads 55.
        for (size_t s = 0; s < 3; ++s) {
            plot.Bar(x0, x1, base, base + static_cast<double>(per[k][s]), kSources[s], tip);
            base += static_cast<double>(per[k][s]);
        }
        // Beyond 40 bins the figures would run into one another, so they are left to the tips. An
        // empty bin gets no label.
        if (bins.count <= 40 && base > 0) plot.Label(static_cast<double>(k) + 0.5, base, Int(static_cast<int64_t>(base)), "middle", -4);
    }
    // The bars hold the sum of a bin, not an average per minute, so the heading names the bin's
    // length: two-minute bins read "Income per 2 minutes".
    std::string out = "<section id=\"income\"><h2>Income per " + std::string(bins.minutes() == 1 ? "minute" : Int(bins.minutes()) + " minutes") +
                      "</h2>\n";
    out += Legend({Swatch(kSources[0], "entry fees " + Int(t.income[0])), Swatch(kSources[1], "drinks " + Int(t.income[1])),
                   Swatch(kSources[2], "dance tips " + Int(t.income[2]))});
    return out + plot.Finish() + "</section>\n";
}

// Draws three bars side by side in each time bin: pleased customers, lost customers and lost
// payments. The first two are stacks, so their parts are added up before the axis is sized.
std::string CustomersPlot(const RunRecord& run, const TimeBins& bins, const Totals& t) {
    struct Bin {
        int64_t served = 0, danced = 0, paymentsLost = 0;
        std::array<int64_t, 3> lost{};
    };
    std::vector<Bin> per(bins.count);
    for (const RunRecord::Pleased& p : run.pleased) ++(p.dancer ? per[bins.Of(p.time)].danced : per[bins.Of(p.time)].served);
    for (const RunRecord::Lost& l : run.lost) ++per[bins.Of(l.time)].lost[static_cast<size_t>(l.reason)];
    for (double time : run.paymentsLost) ++per[bins.Of(time)].paymentsLost;
    int64_t top = 4;
    // Compares the heights of the three bars, not their sum, because they stand beside each other.
    // The starting value of 4 keeps an axis for a run without customers.
    for (const Bin& b : per) top = std::max({top, b.served + b.danced, b.lost[0] + b.lost[1] + b.lost[2], b.paymentsLost});
    SvgPlot plot("Customers pleased and lost per minute", static_cast<double>(bins.count), static_cast<double>(top) * 1.1);
    plot.YAxis();
    plot.XAxisBins(bins.count, bins.minutes());
    // The bars share the stretch from 0.1 to 0.9 of a bin. In bin 2 the left one starts at 2.1,
    // the middle one at about 2.37 and the right one at about 2.63, ending at 2.9.
    const double w = 0.8 / 3;
    for (size_t k = 0; k < bins.count; ++k) {
        const Bin& b = per[k];
        const double x = static_cast<double>(k) + 0.1;
        const std::string minute = "minute " + Int(static_cast<int64_t>(k) * bins.minutes()) + ": ";
        const std::string pleasedTip = minute + Int(b.served) + " served, " + Int(b.danced) + " danced";
        plot.Bar(x, x + w, 0, static_cast<double>(b.served), kServed, pleasedTip);
        // Starts at the served count, so the top of the left bar is the total of pleased
        // customers.
        plot.Bar(x, x + w, static_cast<double>(b.served), static_cast<double>(b.served + b.danced), kDanced, pleasedTip);
        double base = 0;
        const std::string lostTip = minute + Int(b.lost[0]) + " gave up waiting, " + Int(b.lost[1]) + " found no music, " +
                                    Int(b.lost[2]) + " fled the vomit";
        for (size_t r = 0; r < 3; ++r) {
            plot.Bar(x + w, x + 2 * w, base, base + static_cast<double>(b.lost[r]), kLosses[r], lostTip);
            base += static_cast<double>(b.lost[r]);
        }
        plot.Bar(x + 2 * w, x + 3 * w, 0, static_cast<double>(b.paymentsLost), kPaymentLost,
                 minute + Int(b.paymentsLost) + " payments lost to a full booth");
        // The same limit of 40 bins as in IncomePlot. The labels sit at the bars' middles, w / 2,
        // 1.5 w and 2.5 w from the left edge, and a bar of height zero has none.
        if (bins.count <= 40) {
            if (b.served + b.danced > 0)
                plot.Label(x + w / 2, static_cast<double>(b.served + b.danced), Int(b.served + b.danced), "middle", -4);
            if (base > 0) plot.Label(x + 1.5 * w, base, Int(static_cast<int64_t>(base)), "middle", -4);
            if (b.paymentsLost > 0) plot.Label(x + 2.5 * w, static_cast<double>(b.paymentsLost), Int(b.paymentsLost), "middle", -4);
        }
    }
    std::string out = "<section id=\"customers\"><h2>Customers served and lost per " +
                      std::string(bins.minutes() == 1 ? "minute" : Int(bins.minutes()) + " minutes") + "</h2>\n";
    out += "<p class=\"note\">Each minute: pleased customers (left bar), customers who left without paying for anything "
           "(middle bar) and entry fees lost to a full ticket booth (right bar). " +
           Count(static_cast<int64_t>(run.admitted.size()), "customer was", "customers were") + " let in.</p>\n";
    out += Legend({Swatch(kServed, "served at a table " + Int(t.served)), Swatch(kDanced, "pleased dancing " + Int(t.danced)),
                   Swatch(kLosses[0], "gave up waiting " + Int(t.lost[0])), Swatch(kLosses[1], "found no music " + Int(t.lost[1])),
                   Swatch(kLosses[2], "fled the vomit " + Int(t.lost[2])),
                   Swatch(kPaymentLost, "payments lost " + Int(static_cast<int64_t>(run.paymentsLost.size())))});
    return out + plot.Finish() + "</section>\n";
}

// Shows music time as a share of the time spent in the club, not of the whole bin, so logo and
// loading time does not pull the figure down.
std::string MusicPlot(const RunRecord& run, const TimeBins& bins, const Totals& t) {
    const std::vector<double> club = SecondsPerBin(bins, run.spans, false);
    const std::vector<double> music = SecondsPerBin(bins, run.spans, true);
    SvgPlot::Frame frame;
    frame.top = 26;
    SvgPlot plot("Music up-time per minute", static_cast<double>(bins.count), 100, frame);
    plot.YAxis("%");
    plot.XAxisBins(bins.count, bins.minutes());
    for (size_t k = 0; k < bins.count; ++k) {
        // Without club time the share would divide by zero. The gap also tells "not in the club"
        // from a bar of 0%, which means in the club without music.
        if (club[k] <= 0) continue;
        // With 45 s of a minute in the club and 30 s of them with music, the share is about 66.7,
        // not 50.
        const double share = 100.0 * music[k] / club[k];
        const std::string tip = "minute " + Int(static_cast<int64_t>(k) * bins.minutes()) + ": music on " + Seconds(music[k]) +
                                " of " + Seconds(club[k]) + " in the club";
        plot.Bar(static_cast<double>(k) + 0.15, static_cast<double>(k) + 0.85, 0, share, kMusic, tip);
        if (bins.count <= 40) plot.Label(static_cast<double>(k) + 0.5, share, Fixed(share, 0) + "%", "middle", -4);
    }
    // Dividing by the bin's width turns seconds into the axis's bins: with bins of 60 s, a run-out
    // at 90 s is marked at 1.5. The height of 100 is the top of the axis.
    for (double time : run.musicRunOuts) plot.Tick(time / bins.width, 100, 8, kRunOut, Clock(time) + " the music ran out");
    std::string out = "<section id=\"music\"><h2>Music up-time per " +
                      std::string(bins.minutes() == 1 ? "minute" : Int(bins.minutes()) + " minutes") + "</h2>\n";
    out += "<p class=\"note\">The share of each minute in the club with the music flag up (the dancers' music), " +
           Percent(t.musicSeconds, t.clubSeconds) + " over the run; " +
           Count(static_cast<int64_t>(run.recordsStarted.size()), "record", "records") + " played.</p>\n";
    out += Legend({Swatch(kMusic, "music on"),
                   Swatch(kRunOut, "the music ran out (" + Int(static_cast<int64_t>(run.musicRunOuts.size())) + ")")});
    return out + plot.Finish() + "</section>\n";
}

// Gives each incident kind a horizontal lane of height 1 on an axis as high as the number of
// kinds. No y axis is drawn; the lane names with their counts take its place, which is why the
// left margin is wide.
std::string TroublePlot(const RunRecord& run, const Totals& t) {
    SvgPlot::Frame frame;
    frame.left = 200;
    frame.height = 230;
    SvgPlot plot("Troublemaker incidents over the run", run.seconds, RunRecord::kIncidentKinds, frame);
    plot.XAxisTime();
    LevelMarkers(plot, run, 1);
    for (size_t k = 0; k < kIncidentNames.size(); ++k) {
        // The middle of the lane, counted from the top: with six kinds, kind 0 lies at 5.5 and
        // kind 5 at 0.5. The ticks below repeat this formula, and the two have to change together
        // or marks land in the wrong lane.
        const double lane = RunRecord::kIncidentKinds - 0.5 - static_cast<double>(k);
        plot.Polyline({{0, lane}, {run.seconds, lane}}, "#ebebe6", 1);
        // Placed in the drawing's own units, not in axis values, because the names lie left of the
        // plot area; "end" makes them finish 10 units before it. The 4 added to y lowers the
        // baseline so that the text looks centred on its lane.
        plot.LabelAt(frame.left - 10, plot.Y(lane) + 4, std::string(kIncidentNames[k]) + " (" + Int(t.incidents[k]) + ")", "end",
                     kIncidents[k]);
    }
    for (const RunRecord::Mark& m : run.incidents) {
        const size_t k = static_cast<size_t>(m.kind);
        plot.Tick(m.time, RunRecord::kIncidentKinds - 0.5 - static_cast<double>(k), 11, kIncidents[k],
                  Clock(m.time) + " " + kIncidentNames[k]);
    }
    std::string out = "<section id=\"trouble\"><h2>Troublemaker incidents</h2>\n";
    out += "<p class=\"note\">One mark for each moment: a troublemaker starts making trouble, vomits, is caught by the player "
           "or a bodyguard, breaks free or is thrown out.</p>\n";
    out += Legend({Swatch(kLevel, "a level starts"), Swatch(kWin, "a level won")});
    return out + plot.Finish() + "</section>\n";
}

// Money earned in play per minute from `from` up to `to` (income credited in that stretch).
double PlayPerMinute(const RunRecord& run, double from, double to) {
    // An empty or reversed stretch gives 0 and avoids the division below.
    if (to - from < 1e-9) return 0;
    int64_t sum = 0;
    for (const RunRecord::Income& income : run.incomes)
        if (income.time >= from && income.time < to) sum += income.amount;
    // Scales the sum to a minute: 50 earned in 30 s gives 100. Income exactly at `to` was left out
    // above, so two stages that meet share no payment.
    return static_cast<double>(sum) * 60.0 / (to - from);
}

std::string Away(const RunRecord& run) {
    std::string out = "<section id=\"away\"><h2>Away earnings</h2>\n<p class=\"note\">What the club earns while the game "
                      "is closed, for the club as it stood at each level's start and after each pad bought: its rate, and the "
                      "money waiting after 10 minutes, 1 hour and 3 hours away (time away beyond the cap earns nothing more). "
                      "Beside it, what the run earned in play per minute from that stage to the next.</p>\n";
    out += "<table>\n" + Head({"time", "level", "club after", "away per minute", "10 min away", "1 h away", "3 h away",
                                "cap", "play per minute", "away ÷ play"});
    for (size_t i = 0; i < run.awayStages.size(); ++i) {
        const RunRecord::AwayStage& a = run.awayStages[i];
        // A stage lasts to the end of its level, or to the end of the run if its level is not in
        // the list.
        double end = a.level < run.levels.size() ? run.levels[a.level].end : run.seconds;
        // The next stage cuts this one short when it is in the same level: stages at 100 s and 160
        // s in a level ending at 400 s give 100 to 160 for the first. A stage of another level
        // leaves the end alone.
        if (i + 1 < run.awayStages.size() && run.awayStages[i + 1].level == a.level) end = run.awayStages[i + 1].time;
        const double play = PlayPerMinute(run, a.time, end);
        // The last two cells show a dash for a stage shorter than one second, where a single
        // payment would blow up to a huge rate. The ratio also needs income in play, since it
        // divides by it: 6 away and 24 in play give 0.25.
        out += "<tr>" + Cell(Clock(a.time), true) + Cell(LevelName(run, a.level)) + Cell(a.after.empty() ? "the start" : a.after) +
               Cell(Fixed(a.ratePerMinute, 2), true) + Cell(Int(a.tenMinutes), true) + Cell(Int(a.oneHour), true) +
               Cell(Int(a.threeHours), true) + Cell(Fixed(a.capMinutes, 0) + " min", true) +
               Cell(end - a.time >= 1 ? Fixed(play, 1) : "–", true) +
               Cell(end - a.time >= 1 && play > 0 ? Fixed(a.ratePerMinute / play, 2) : "–", true) + "</tr>\n";
    }
    // The span has to match the ten headings above.
    if (run.awayStages.empty()) out += "<tr><td colspan=\"10\">no level with away earnings</td></tr>\n";
    out += "</table>\n<p>Collected in this run: " + Int(run.awayCollected) + "</p>";
    return out + "</section>\n";
}

// Compares figures that were recorded separately and should agree; the outcome is only shown on
// the page and does not affect the rest of it.
std::string Checks(const RunRecord& run, const Totals& t) {
    // Returns markup, so its callers place it in a bare td; Cell would escape the span.
    auto verdict = [](bool holds) {
        return holds ? std::string("<span class=\"ok\">holds</span>") : std::string("<span class=\"bad\">does not hold</span>");
    };
    int64_t moved = 0;
    // The cast comes before the subtraction, so the difference is taken in 64 bits and cannot
    // overflow. Each level is measured from its own start, so a jump in balance between two levels
    // does not count.
    for (const RunRecord::Level& l : run.levels) moved += static_cast<int64_t>(l.endBalance) - l.startBalance;
    std::string out = "<section id=\"checks\"><h2>Checks</h2>\n<table>\n" + Head({"check", "figures", ""});
    // Money collected for time away raises the balance but has no source among the incomes, so it
    // is added before comparing. The text mentions it only when it is not zero.
    out += "<tr id=\"check-income\"><th>income by source adds up to the rises of the balance</th>" +
           Cell(Int(t.income[0]) + " + " + Int(t.income[1]) + " + " + Int(t.income[2]) + " = " + Int(t.incomeAll) +
                (run.awayCollected ? "; with " + Int(run.awayCollected) + " earned away" : std::string()) + "; rises " +
                Int(run.rises)) +
           "<td>" + verdict(t.incomeAll + run.awayCollected == run.rises) + "</td></tr>\n";
    // Levels going from 50 to 80 and from 80 to 60 moved 30 - 20 = 10, so rises of 130 need falls
    // of 120 to hold.
    out += "<tr id=\"check-balance\"><th>each level's balance moved by its rises less its falls</th>" +
           Cell("moved " + Int(moved) + "; " + Int(run.rises) + " − " + Int(run.falls) + " = " + Int(run.rises - run.falls)) +
           "<td>" + verdict(moved == run.rises - run.falls) + "</td></tr>\n";
    return out + "</table></section>\n";
}

}  // namespace

// Reads the record and returns the page without writing it anywhere; the caller decides where the
// string goes.
std::string ReportPage(const RunRecord& run) {
    const Totals totals(run);
    // One set of bins serves the income, customer and music plots, so the same column means the
    // same minutes in all three.
    const TimeBins bins = TimeBins::For(run.seconds);
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Balance report: seed " +
                       Int(run.seed) + ", " + Seconds(run.seconds) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
    page += Header(run, totals);
    page += KeyTimes(run);
    page += BalancePlot(run);
    page += PurchasesPlot(run);
    page += IncomePlot(run, bins, totals);
    page += CustomersPlot(run, bins, totals);
    page += MusicPlot(run, bins, totals);
    page += TroublePlot(run, totals);
    page += Away(run);
    page += Checks(run, totals);
    return page + "</body>\n</html>\n";
}

}  // namespace bassline
