/*
 * Builds one plot as a string of SVG elements. The constructor fixes the two scales, X and Y turn
 * data units into user units, and each drawing method appends its elements to the shared body,
 * which Finish wraps in the svg element. SVG paints in document order, so axes and grid belong
 * before the marks that should lie on top of them. Text and tips pass through HtmlEscape, and
 * coordinates are written with one decimal.
 */
#include "game/report/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bassline {

// Works in a single pass over the input, so the ampersands it writes are not escaped again. Quotes
// are covered because the result also goes inside quoted attributes.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// A value of -0.04 with one decimal prints as "-0.0" and loses its sign; -0.06 stays "-0.1".
std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    // "-0.0" and the like read as zero.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// For a max of 23 in 5 parts the raw step is 4.6, the power of ten is 1, and the first multiple
// that reaches 4.6 is 5. Rounding up means the parts never exceed the number asked for, save for
// float error. A max of zero or less gives 1, so callers can divide by the result.
double RoundStep(double max, int parts) {
    if (!(max > 0) || parts < 1) return 1;
    const double raw = max / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

namespace {
// 75 seconds give "1:15"; from an hour on the seconds are dropped, so 3725 gives "1:02".
std::string Clock(double seconds) {
    const long total = std::lround(std::max(0.0, seconds));
    char buffer[32];
    if (total >= 3600) std::snprintf(buffer, sizeof buffer, "%ld:%02ld", total / 3600, (total / 60) % 60);
    else std::snprintf(buffer, sizeof buffer, "%ld:%02ld", total / 60, total % 60);
    return buffer;
}
std::string U(double v) { return Fixed(v, 1); }
}  // namespace

// The top of the y scale is raised to a whole number of steps: 23 becomes 25. An empty plot gets a
// height of 1 and an xMax of zero becomes 1, which keeps the divisions in X and Y defined.
SvgPlot::SvgPlot(std::string title, double xMax, double yMax, Frame frame)
    : title_(std::move(title)), xMax_(xMax > 0 ? xMax : 1), frame_(frame) {
    const double step = RoundStep(yMax, 5);
    yMax_ = std::max(step, std::ceil(yMax / step) * step);
}

// In the default frame the drawing area is 876 units wide, so half of xMax lies at 64 + 438 = 502.
// Values outside the range are held at the frame's edge.
double SvgPlot::X(double x) const {
    return frame_.left + (frame_.width - frame_.left - frame_.right) * std::clamp(x / xMax_, 0.0, 1.0);
}

// SVG's y grows downwards, so the value is taken off the bottom edge: in the default frame 0 lies
// at 220 and yMax at 18.
double SvgPlot::Y(double y) const {
    return frame_.height - frame_.bottom - (frame_.height - frame_.top - frame_.bottom) * std::clamp(y / yMax_, 0.0, 1.0);
}

void SvgPlot::YAxis(const std::string& suffix) {
    const double step = RoundStep(yMax_, 5);
    const int decimals = step < 1 ? 1 : 0;
    // The small slack keeps the top grid line when float rounding puts i * step a hair above
    // yMax_.
    for (int i = 0; i * step <= yMax_ * (1 + 1e-9); ++i) {
        const double y = Y(i * step);
        body_ += "<line class=\"grid\" x1=\"" + U(frame_.left) + "\" y1=\"" + U(y) + "\" x2=\"" +
                 U(frame_.width - frame_.right) + "\" y2=\"" + U(y) + "\"/>";
        LabelAt(frame_.left - 6, y + 4, Fixed(i * step, decimals) + suffix, "end");
    }
}

void SvgPlot::XAxisTime(const std::string& caption) {
    const double bottom = frame_.height - frame_.bottom;
    body_ += "<line class=\"axis\" x1=\"" + U(frame_.left) + "\" y1=\"" + U(bottom) + "\" x2=\"" +
             U(frame_.width - frame_.right) + "\" y2=\"" + U(bottom) + "\"/>";
    // Steps of whole minutes (or of seconds for a run under two minutes).
    double step = xMax_ < 120 ? RoundStep(xMax_, 8) : 60 * RoundStep(xMax_ / 60, 8);
    // A run of 180 seconds would get half-minute steps, so they are raised to a full minute. One
    // of 1000 seconds gets steps of 300.
    if (xMax_ >= 120 && step < 60) step = 60;
    for (int i = 0; i * step <= xMax_ * (1 + 1e-9); ++i) {
        const double x = X(i * step);
        body_ += "<line class=\"axis\" x1=\"" + U(x) + "\" y1=\"" + U(bottom) + "\" x2=\"" + U(x) + "\" y2=\"" +
                 U(bottom + 5) + "\"/>";
        LabelAt(x, bottom + 18, Clock(i * step), "middle");
    }
    LabelAt(frame_.width - frame_.right, frame_.height - 4, caption + " (" + (xMax_ >= 3600 ? "h:mm" : "m:ss") + ")", "end",
            "#555");
}

// Expects a plot whose xMax is the number of bins, since labels sit at k + 0.5, the middle of bin
// k.
void SvgPlot::XAxisBins(size_t bins, int binMinutes) {
    const double bottom = frame_.height - frame_.bottom;
    body_ += "<line class=\"axis\" x1=\"" + U(frame_.left) + "\" y1=\"" + U(bottom) + "\" x2=\"" +
             U(frame_.width - frame_.right) + "\" y2=\"" + U(bottom) + "\"/>";
    // 40 bins get a label on every fifth; few bins give a step below one, which the cast cuts to
    // 0, so at least 1 is forced to keep the loop moving.
    const size_t every = std::max<size_t>(1, static_cast<size_t>(RoundStep(static_cast<double>(bins), 12)));
    for (size_t k = 0; k < bins; k += every)
        LabelAt(X(static_cast<double>(k) + 0.5), bottom + 18, std::to_string(k * static_cast<size_t>(binMinutes)), "middle");
    LabelAt(frame_.width - frame_.right, frame_.height - 4,
            binMinutes == 1 ? std::string("minute of the run") : "bins of " + std::to_string(binMinutes) + " minutes, by first minute",
            "end", "#555");
}

void SvgPlot::Marker(double x, const std::string& label, const std::string& colour) {
    const double ux = X(x);
    body_ += "<line x1=\"" + U(ux) + "\" y1=\"" + U(frame_.top) + "\" x2=\"" + U(ux) + "\" y2=\"" +
             U(frame_.height - frame_.bottom) + "\" stroke=\"" + colour + "\" stroke-width=\"1.5\" stroke-dasharray=\"5 4\"/>";
    // Labels of markers close together go on rows one under the other.
    const double width = 7.0 * static_cast<double>(label.size()) + 8;
    // Takes the first row whose last label ends at or before this marker. A seven-letter label at
    // 100 reserves its row up to 157, so a marker at 130 drops to the next row and one at 160
    // returns to the first. The width is an estimate of 7 units per byte. Adding markers from left
    // to right keeps the rows few.
    size_t row = 0;
    while (row < markerRowEnds_.size() && markerRowEnds_[row] > ux) ++row;
    if (row == markerRowEnds_.size()) markerRowEnds_.push_back(0);
    markerRowEnds_[row] = ux + width;
    LabelAt(ux + 4, frame_.top + 10 + 14 * static_cast<double>(row), label, "start", colour);
}

// An SVG rectangle starts at its top edge, hence Y(y1) first. An empty bar draws nothing, while a
// tiny one keeps half a unit each way so that it stays visible.
void SvgPlot::Bar(double x0, double x1, double y0, double y1, const std::string& colour, const std::string& tip) {
    if (y1 <= y0) return;
    const double left = X(x0);
    const double top = Y(y1);
    body_ += "<rect x=\"" + U(left) + "\" y=\"" + U(top) + "\" width=\"" + U(std::max(0.5, X(x1) - left)) + "\" height=\"" +
             U(std::max(0.5, Y(y0) - top)) + "\" fill=\"" + colour + "\"><title>" + HtmlEscape(tip) + "</title></rect>";
}

// Points are joined in the order given, so a time line needs them sorted.
void SvgPlot::Polyline(const std::vector<std::pair<double, double>>& points, const std::string& colour, double strokeWidth) {
    if (points.empty()) return;
    std::string list;
    for (const auto& [x, y] : points) {
        if (!list.empty()) list += ' ';
        list += U(X(x)) + "," + U(Y(y));
    }
    body_ += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + U(strokeWidth) +
             "\" stroke-linejoin=\"round\" points=\"" + list + "\"/>";
}

void SvgPlot::Dot(double x, double y, double radius, const std::string& colour, const std::string& tip) {
    body_ += "<circle cx=\"" + U(X(x)) + "\" cy=\"" + U(Y(y)) + "\" r=\"" + U(radius) + "\" fill=\"" + colour +
             "\" stroke=\"#fff\" stroke-width=\"1\"><title>" + HtmlEscape(tip) + "</title></circle>";
}

// The corners run from the top clockwise. The radius is in user units, so the shape stays the same
// whatever the scales.
void SvgPlot::Diamond(double x, double y, double radius, const std::string& colour, const std::string& tip) {
    const double cx = X(x), cy = Y(y);
    body_ += "<polygon points=\"" + U(cx) + "," + U(cy - radius) + " " + U(cx + radius) + "," + U(cy) + " " + U(cx) + "," +
             U(cy + radius) + " " + U(cx - radius) + "," + U(cy) + "\" fill=\"" + colour +
             "\" stroke=\"#fff\" stroke-width=\"1\"><title>" + HtmlEscape(tip) + "</title></polygon>";
}

// Only the centre is in data units; halfHeight is in user units.
void SvgPlot::Tick(double x, double y, double halfHeight, const std::string& colour, const std::string& tip) {
    const double ux = X(x), uy = Y(y);
    body_ += "<line x1=\"" + U(ux) + "\" y1=\"" + U(uy - halfHeight) + "\" x2=\"" + U(ux) + "\" y2=\"" + U(uy + halfHeight) +
             "\" stroke=\"" + colour + "\" stroke-width=\"2\"><title>" + HtmlEscape(tip) + "</title></line>";
}

// dy is in user units and moves the text down when positive.
void SvgPlot::Label(double x, double y, const std::string& text, const std::string& anchor, double dy,
                    const std::string& colour) {
    LabelAt(X(x), Y(y) + dy, text, anchor, colour);
}

// The default colour writes no fill attribute, which leaves the text to the style it inherits. The
// anchor and colour must already be valid attribute values, as only the text is escaped.
void SvgPlot::LabelAt(double ux, double uy, const std::string& text, const std::string& anchor, const std::string& colour) {
    body_ += "<text x=\"" + U(ux) + "\" y=\"" + U(uy) + "\" text-anchor=\"" + anchor + "\"" +
             (colour == "#222" ? std::string() : " fill=\"" + colour + "\"") + ">" + HtmlEscape(text) + "</text>";
}

// Leaves the body as it is, so marks can still be added and the plot finished again.
std::string SvgPlot::Finish() const {
    return "<svg class=\"plot\" viewBox=\"0 0 " + U(frame_.width) + " " + U(frame_.height) +
           "\" role=\"img\" aria-label=\"" + HtmlEscape(title_) + "\"><title>" + HtmlEscape(title_) + "</title>" + body_ +
           "</svg>\n";
}

}  // namespace bassline
