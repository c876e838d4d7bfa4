#pragma once

#include <optional>
#include <string>
#include <vector>

// A chart read back from the SVG that the plot writes, which says where every mark, line and
// label is: the tests check the picture itself, not the code that drew it.

struct SvgPoint {
    double x;
    double y;
};

struct AxisTick {
    std::string label;
    double at;    // along the axis, in the picture's pixels
    double from;  // where its label's box begins along the axis (its left, or its top)
};

class SvgChart {
  public:
    explicit SvgChart(const std::string& svg);

    const std::string& title() const { return title_; }
    // The labelled ticks of the axis below the plot and of the one on its left.
    const std::vector<AxisTick>& xTicks() const { return xTicks_; }
    const std::vector<AxisTick>& yTicks() const { return yTicks_; }
    // Every text, in the order drawn.
    std::vector<std::string> texts() const;
    // The colour of the legend's sample beside the entry that begins with `name`; empty when
    // there is no such entry.
    std::string legendColour(const std::string& name) const;
    // The centres of the marks of that fill colour drawn on the plot, not in its legend.
    std::vector<SvgPoint> marks(const std::string& colour) const;
    // The points of the lines of that stroke colour drawn on the plot, in their order.
    std::vector<SvgPoint> line(const std::string& colour) const;

  private:
    struct Shape {
        std::string stroke;
        std::string fill;
        std::vector<SvgPoint> points;
        bool mark;  // a filled marker, not a line
        SvgPoint centre() const;
    };
    struct Text {
        std::string text;
        SvgPoint at;  // the top left of its box
    };
    bool onPlot(SvgPoint point) const;

    std::string title_;
    std::vector<Shape> shapes;
    std::vector<Text> texts_;
    std::vector<AxisTick> xTicks_;
    std::vector<AxisTick> yTicks_;
    double plotBottom = 0.0;
    double plotLeft = 0.0;
};

// The place along an axis of `value`, by the line through its first and last labelled ticks
// after `scale` (a linear axis's identity, a DET axis's probit of the per cent) turns each
// label's number and the value into the axis's own units.
double placeOnAxis(const std::vector<AxisTick>& ticks, double value, double (*scale)(double));
