// Reads the flat SVG that Qt's generator writes: groups, each with its transform and
// colours, holding texts, polylines and paths.

#include "SvgChart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <stdexcept>

namespace {

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    SvgPoint apply(SvgPoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

std::string attribute(const std::string& tag, const std::string& name) {
    const std::regex pattern("\\s" + name + "=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(tag, match, pattern) ? match[1].str() : std::string();
}

std::vector<double> numbers(const std::string& text) {
    static const std::regex number(R"([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)");
    std::vector<double> values;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it) {
        values.push_back(std::stod(it->str()));
    }
    return values;
}

Matrix matrixOf(const std::string& transform) {
    const std::vector<double> v = numbers(transform);
    return v.size() == 6 ? Matrix{v[0], v[1], v[2], v[3], v[4], v[5]} : Matrix{};
}

std::vector<SvgPoint> pairs(const std::vector<double>& v, const Matrix& m) {
    std::vector<SvgPoint> points;
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        points.push_back(m.apply({v[i], v[i + 1]}));
    }
    return points;
}

// A short tick mark beside an axis: a vertical (or horizontal) line of at most 5 pixels.
bool isTick(const std::vector<SvgPoint>& p, bool vertical) {
    return p.size() == 2 && (vertical ? p[0].x == p[1].x && std::abs(p[1].y - p[0].y) <= 5
                                      : p[0].y == p[1].y && std::abs(p[1].x - p[0].x) <= 5);
}

}  // namespace

SvgChart::SvgChart(const std::string& svg) {
    const std::regex titlePattern("<title>([^<]*)</title>");
    std::smatch match;
    if (std::regex_search(svg, match, titlePattern)) {
        title_ = match[1].str();
    }
    // Qt writes every group at the top level, so a group's content ends at the next group.
    for (std::size_t at = svg.find("<g "); at != std::string::npos;) {
        const std::size_t open = svg.find('>', at);
        const std::string tag = svg.substr(at, open - at);
        const std::size_t next = svg.find("<g ", open);
        const std::string body =
            svg.substr(open + 1, std::min(next, svg.find("</g>", open)) - open - 1);
        at = next;
        const Matrix m = matrixOf(attribute(tag, "transform"));
        const std::string stroke = attribute(tag, "stroke");
        const std::string fill = attribute(tag, "fill");
        static const std::regex element(
            R"(<(polyline|path|circle|ellipse|rect|text)\b([^>]*)>([^<]*))");
        for (auto it = std::sregex_iterator(body.begin(), body.end(), element);
             it != std::sregex_iterator(); ++it) {
            const std::string kind = (*it)[1].str();
            // Built piece by piece: GCC 12 warns falsely on a literal joined to a string in
            // Release.
            std::string tagText = " ";
            tagText += (*it)[2].str();
            if (kind == "text") {
                texts_.push_back({(*it)[3].str(), m.apply({0, 0})});
                continue;
            }
            std::vector<SvgPoint> points;
            if (kind == "polyline") {
                points = pairs(numbers(attribute(tagText, "points")), m);
            } else if (kind == "path") {
                // Only straight segments; a curved path (the chart's rounded frame) is none
                // of the chart's lines or marks.
                const std::string d = attribute(tagText, "d");
                if (d.find('C') != std::string::npos) {
                    continue;
                }
                points = pairs(numbers(d), m);
            } else if (kind == "circle" || kind == "ellipse") {
                const double cx = std::stod(attribute(tagText, "cx"));
                const double cy = std::stod(attribute(tagText, "cy"));
                const bool round = kind == "circle";
                const double rx = std::stod(attribute(tagText, round ? "r" : "rx"));
                const double ry = std::stod(attribute(tagText, round ? "r" : "ry"));
                points = {m.apply({cx - rx, cy - ry}), m.apply({cx + rx, cy + ry})};
            } else {
                const double x = std::stod(attribute(tagText, "x"));
                const double y = std::stod(attribute(tagText, "y"));
                points = {m.apply({x, y}), m.apply({x + std::stod(attribute(tagText, "width")),
                                                    y + std::stod(attribute(tagText, "height"))})};
            }
            const bool filled = fill != "none" && !fill.empty() && (kind != "polyline");
            shapes.push_back({stroke, fill, points, filled});
        }
    }
    // The ticks of an axis all start on its line, where a short step of a curve does not:
    // the line is the place where most short strokes start.
    const auto ticksOf = [&](bool vertical, double& line) {
        std::map<double, std::vector<double>> byStart;
        for (const Shape& shape : shapes) {
            if (!shape.mark && isTick(shape.points, vertical)) {
                const SvgPoint& p = shape.points[0];
                byStart[vertical ? p.y : std::max(p.x, shape.points[1].x)].push_back(
                    vertical ? p.x : p.y);
            }
        }
        std::vector<double> places;
        for (const auto& [start, along] : byStart) {
            if (along.size() > places.size()) {
                places = along;
                line = start;
            }
        }
        std::sort(places.begin(), places.end());
        return places;
    };
    const std::vector<double> xTickPlaces = ticksOf(true, plotBottom);
    const std::vector<double> yTickPlaces = ticksOf(false, plotLeft);
    // A label is centred on its tick: the first tick past the left (or top) of its box.
    for (const Text& text : texts_) {
        const bool below = text.at.y >= plotBottom && text.at.y <= plotBottom + 10;
        const bool left = text.at.x < plotLeft && text.at.y < plotBottom;
        const std::vector<double>& places = below ? xTickPlaces : yTickPlaces;
        const double from = below ? text.at.x : text.at.y;
        const auto tick = std::upper_bound(places.begin(), places.end(), from);
        if ((below || left) && tick != places.end() && !numbers(text.text).empty()) {
            (below ? xTicks_ : yTicks_).push_back({text.text, *tick, from});
        }
    }
}

SvgPoint SvgChart::Shape::centre() const {
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    double top = left;
    double bottom = -left;
    for (const SvgPoint& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {(left + right) / 2, (top + bottom) / 2};
}

bool SvgChart::onPlot(SvgPoint point) const {
    return point.y < plotBottom && point.x > plotLeft;
}

std::vector<std::string> SvgChart::texts() const {
    std::vector<std::string> all;
    for (const Text& text : texts_) {
        all.push_back(text.text);
    }
    return all;
}

std::string SvgChart::legendColour(const std::string& name) const {
    for (const Text& text : texts_) {
        if (text.text.rfind(name, 0) != 0 || onPlot(text.at)) {
            continue;
        }
        // The sample ends just left of the label, on its line.
        for (const Shape& shape : shapes) {
            const SvgPoint c = shape.centre();
            if (c.x < text.at.x && c.x > text.at.x - 25 && std::abs(c.y - text.at.y - 7) < 8) {
                return shape.mark ? shape.fill : shape.stroke;
            }
        }
    }
    return {};
}

std::vector<SvgPoint> SvgChart::marks(const std::string& colour) const {
    std::vector<SvgPoint> found;
    for (const Shape& shape : shapes) {
        if (shape.mark && shape.fill == colour && onPlot(shape.centre())) {
            found.push_back(shape.centre());
        }
    }
    return found;
}

std::vector<SvgPoint> SvgChart::line(const std::string& colour) const {
    std::vector<SvgPoint> found;
    for (const Shape& shape : shapes) {
        if (!shape.mark && shape.stroke == colour && !shape.points.empty() &&
            onPlot(shape.centre())) {
            found.insert(found.end(), shape.points.begin(), shape.points.end());
        }
    }
    return found;
}

double placeOnAxis(const std::vector<AxisTick>& ticks, double value, double (*scale)(double)) {
    if (ticks.size() < 2) {
        throw std::runtime_error("an axis with fewer than two labelled ticks");
    }
    const double first = scale(std::stod(ticks.front().label));
    const double last = scale(std::stod(ticks.back().label));
    const double share = (scale(value) - first) / (last - first);
    return ticks.front().at + share * (ticks.back().at - ticks.front().at);
}
