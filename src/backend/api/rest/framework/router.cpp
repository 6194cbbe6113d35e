/*
 * Parses path templates into segments when a route is added and matches request paths against
 * every route on lookup. match splits the path and passes over routes that may_match rules out. It
 * then runs match_segments, which gathers raw parameter text and a rank per position. Of the
 * routes whose method fits, it keeps the one whose rank vector compares smallest. Routes that fit
 * the path under another method only fill the allowed list and turn a miss into MethodNotAllowed.
 */
#include "api/rest/framework/router.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel::http {
namespace {

// The leading slash is dropped and a trailing one adds nothing, but inner empty segments are kept:
// "/a//b/" gives a, "" and b, while "" and "/" give none.
std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    if (start >= path.size()) return parts;
    while (true) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            parts.push_back(path.substr(start));
            break;
        }
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
        if (start == path.size()) break;  // a trailing slash adds no segment
    }
    return parts;
}

std::vector<PathSegment> parse_pattern(const std::string& pattern) {
    std::vector<PathSegment> segments;
    for (const auto& part : split_path(pattern)) {
        PathSegment seg;
        // "{id:int}" splits into the name "id" and the type "int"; "{id}" and "{id:str}" are text
        // parameters.
        if (part.size() >= 2 && part.front() == '{' && part.back() == '}') {
            std::string inner = part.substr(1, part.size() - 2);
            std::string type;
            if (auto colon = inner.find(':'); colon != std::string::npos) {
                type = inner.substr(colon + 1);
                inner = inner.substr(0, colon);
            }
            seg.kind = PathSegment::Kind::Param;
            seg.text = inner;
            if (type == "int") seg.type = FieldType::Integer;
            else if (type == "signed") seg.type = FieldType::Integer, seg.signed_int = true;
            else if (type == "float") seg.type = FieldType::Number;
            else if (type == "path") seg.kind = PathSegment::Kind::Rest;
            else if (!type.empty() && type != "str") throw std::invalid_argument("Unknown path type: " + type);
        } else {
            seg.text = part;
        }
        segments.push_back(std::move(seg));
    }
    int rests = 0;
    for (const auto& seg : segments) rests += seg.kind == PathSegment::Kind::Rest;
    // With two rest segments the split of the path between them would be ambiguous.
    if (rests > 1) throw std::invalid_argument("Only one {name:path} segment is allowed: " + pattern);
    return segments;
}

// Lower is more specific: literal 0, parameter 1, rest of path 2, position by position.
bool match_segments(const Route& route, const std::vector<std::string>& parts,
                    std::map<std::string, std::string>& params, std::vector<int>& rank) {
    const auto& segs = route.segments;
    size_t i = 0;
    for (; i < segs.size(); ++i) {
        const auto& seg = segs[i];
        if (seg.kind == PathSegment::Kind::Rest) {
            // Takes at least one segment, leaving exactly enough for the segments after it.
            const size_t after = segs.size() - i - 1;
            if (parts.size() < i + 1 + after) return false;
            const size_t end = parts.size() - after;
            std::string rest = parts[i];
            for (size_t j = i + 1; j < end; ++j) rest += "/" + parts[j];
            params[seg.text] = rest;
            rank.push_back(2);
            std::vector<std::string> tail(parts.begin() + static_cast<long>(end), parts.end());
            // A temporary route holding only the segments after the rest one. Because only one
            // rest segment is allowed, this recursion never goes deeper than one level.
            Route suffix;
            suffix.segments.assign(segs.begin() + static_cast<long>(i) + 1, segs.end());
            return match_segments(suffix, tail, params, rank);
        }
        if (i >= parts.size()) return false;
        if (seg.kind == PathSegment::Kind::Literal) {
            if (seg.text != parts[i]) return false;
            rank.push_back(0);
        } else {
            // An empty segment, as in "/a//b", never fills a parameter.
            if (parts[i].empty()) return false;
            params[seg.text] = parts[i];
            rank.push_back(1);
        }
    }
    // Parts left over mean the path is longer than the template.
    return i == parts.size();
}

// A cheap first look that allocates nothing: false when the route cannot match these parts
// (another fixed segment, or another segment count). From a rest segment on, the full match decides.
bool may_match(const Route& route, const std::vector<std::string>& parts) {
    const auto& segs = route.segments;
    for (size_t i = 0; i < segs.size(); ++i) {
        if (segs[i].kind == PathSegment::Kind::Rest) return true;
        if (i >= parts.size()) return false;
        if (segs[i].kind == PathSegment::Kind::Literal && segs[i].text != parts[i]) return false;
    }
    return segs.size() == parts.size();
}

}  // namespace

// parse_pattern may throw std::invalid_argument, in which case nothing is stored.
void Router::add(std::string method, const std::string& pattern, Handler handler, RouteOptions options) {
    Route route;
    route.method = std::move(method);
    route.pattern = pattern;
    route.segments = parse_pattern(pattern);
    route.handler = std::move(handler);
    route.options = std::move(options);
    routes_.push_back(std::move(route));
}

Router::Outcome Router::match(const std::string& method_in, const std::string& path, RouteMatch& out,
                              std::vector<std::string>* allowed) const {
    // HEAD requests are answered by the GET routes.
    const std::string method = method_in == "HEAD" ? "GET" : method_in;
    const auto parts = split_path(path);
    const Route* best = nullptr;
    std::vector<int> best_rank;
    std::map<std::string, std::string> best_params;
    bool path_known = false;
    for (const auto& route : routes_) {
        if (!may_match(route, parts)) continue;
        std::map<std::string, std::string> params;
        std::vector<int> rank;
        if (!match_segments(route, parts, params, rank)) continue;
        path_known = true;
        // A path match under another method is recorded once per method for an Allow list, and it
        // never becomes the chosen route.
        if (route.method != method) {
            if (allowed && std::find(allowed->begin(), allowed->end(), route.method) == allowed->end())
                allowed->push_back(route.method);
            continue;
        }
        // Rank vectors compare lexicographically, so for /clients/new a literal "new" with rank 0,
        // 0 beats {id} with rank 0, 1. Because the comparison is strict, an exact tie keeps the
        // route registered first.
        if (best == nullptr || rank < best_rank) {
            best = &route;
            best_rank = std::move(rank);
            best_params = std::move(params);
        }
    }
    if (best != nullptr) {
        out.route = best;
        out.params = std::move(best_params);
        return Outcome::Found;
    }
    // path_known separates a path no route fits from one that only lacks this method.
    return path_known ? Outcome::MethodNotAllowed : Outcome::NotFound;
}

}  // namespace quorvel::http
