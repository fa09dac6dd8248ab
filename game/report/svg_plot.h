#pragma once
// The report's plots, drawn as inline SVG: a frame with round steps on its axes, and the marks
// the plots put in it (lines, bars, ticks, labels). Coordinates are the viewBox's user units;
// the page scales the picture to its width.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bassline {

// Text made safe inside HTML and SVG (& < > " ').
std::string HtmlEscape(std::string_view text);
// A number with a fixed count of decimals, the same on every machine ("-0" is written "0").
std::string Fixed(double value, int decimals);
// A round step (1, 2 or 5 times a power of ten) that cuts 0..max into about `parts` parts.
double RoundStep(double max, int parts);

class SvgPlot {
public:
    struct Frame {
        double width = 960;
        double height = 260;
        double left = 64;
        double right = 20;
        double top = 18;
        double bottom = 40;
    };

    // x runs 0..xMax, y 0..yMax (raised to a round step); `title` names the picture for readers.
    SvgPlot(std::string title, double xMax, double yMax, Frame frame);
    SvgPlot(std::string title, double xMax, double yMax) : SvgPlot(std::move(title), xMax, yMax, Frame{}) {}

    double X(double x) const;
    double Y(double y) const;
    double yMax() const { return yMax_; }
    const Frame& frame() const { return frame_; }

    // Grid lines and labels at round steps of y; `suffix` follows each label ("%").
    void YAxis(const std::string& suffix = "");
    // x is game seconds: ticks at round steps of minutes, labelled "m:ss" or "h:mm".
    void XAxisTime(const std::string& caption = "game time");
    // x counts bins of `binMinutes` minutes: each bin labelled by its first minute.
    void XAxisBins(size_t bins, int binMinutes);
    // A vertical line across the plot at x with a label at its top (a level's start, say).
    void Marker(double x, const std::string& label, const std::string& colour);
    // Data marks, in data units.
    void Bar(double x0, double x1, double y0, double y1, const std::string& colour, const std::string& tip);
    void Polyline(const std::vector<std::pair<double, double>>& points, const std::string& colour, double strokeWidth);
    void Dot(double x, double y, double radius, const std::string& colour, const std::string& tip);
    void Diamond(double x, double y, double radius, const std::string& colour, const std::string& tip);
    void Tick(double x, double y, double halfHeight, const std::string& colour, const std::string& tip);
    void Label(double x, double y, const std::string& text, const std::string& anchor, double dy = 0,
               const std::string& colour = "#222");
    // A label at a position in user units (left of the plot, say).
    void LabelAt(double ux, double uy, const std::string& text, const std::string& anchor, const std::string& colour = "#222");

    // <svg ...>...</svg>, scaled to the page's width.
    std::string Finish() const;

private:
    std::string title_;
    double xMax_;
    double yMax_;
    Frame frame_;
    std::string body_;
    std::vector<double> markerRowEnds_;  // where the last marker label of each row ends
};

}  // namespace bassline
