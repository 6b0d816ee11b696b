#include "report_check.hpp"

#include "root_report.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace test_support {

std::string expected_line(int a) {
    sqrt_report::LineBuffer buffer;
    std::string_view line = sqrt_report::report_line(sqrt_report::radicand(a - 1),
                                                     sqrt_report::newton_root(a - 1), buffer);
    line.remove_suffix(1);
    return std::string(line);
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.emplace_back("<unterminated> " + std::string(text));
            break;
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

SeparatedLines separate_runtime_messages(const std::vector<std::string>& lines) {
    SeparatedLines separated;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // GNU's runtime starts each message with a newline; LLVM's prints its
        // assertion text without a prefix, just before the "OMP: Error" line
        // that names it.
        const bool opens_gnu_message =
            line.empty() && i + 1 < lines.size() && lines[i + 1].starts_with("libgomp: ");
        const bool from_runtime = opens_gnu_message || line.starts_with("libgomp: ") ||
                                  line.starts_with("OMP: ") ||
                                  line.starts_with("Assertion failure at kmp");
        if (!opens_gnu_message) {
            (from_runtime ? separated.runtime_messages : separated.report).push_back(line);
        }
    }
    return separated;
}

namespace {

struct ParsedLine {
    int a = 0;
    double root = 0.0;
};

// Consumes `prefix` from the front of `text`; false when it is not there.
bool consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// A printed number: a run of characters up to the next space or the end.
std::string_view next_token(std::string_view& text) {
    const auto token = text.substr(0, text.find(' '));
    text.remove_prefix(token.size());
    return token;
}

// Reads "sqrt(<a>) = <b> a - b*b = <r>" with a positive whole a; nothing
// before or after, and no empty numbers.
std::optional<ParsedLine> parse(std::string_view text) {
    ParsedLine parsed;
    if (!consume(text, "sqrt(") || text.empty() || text.front() == '0') {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed.a);
    if (error != std::errc() || parsed.a <= 0) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!consume(text, ") = ")) {
        return std::nullopt;
    }
    const std::string_view root = next_token(text);
    const char* const root_end = root.data() + root.size();
    const auto [parsed_end, root_error] = std::from_chars(root.data(), root_end, parsed.root);
    if (root_error != std::errc() || parsed_end != root_end || !consume(text, " a - b*b = ") ||
        next_token(text).empty() || !text.empty()) {
        return std::nullopt;
    }
    return parsed;
}

} // namespace

std::string report_errors(const std::vector<std::string>& lines, int team_size, int copies) {
    std::ostringstream errors;
    std::vector<int> seen(static_cast<std::size_t>(team_size) + 1, 0);
    for (const std::string& line : lines) {
        const auto parsed = parse(line);
        if (!parsed) {
            errors << "malformed line: \"" << line << "\"\n";
            continue;
        }
        const int a = parsed->a;
        if (a > team_size) {
            errors << "radicand out of range: \"" << line << "\"\n";
            continue;
        }
        // The printed root must be the root of this line's own radicand...
        const double true_root = std::sqrt(static_cast<double>(a));
        if (std::fabs(parsed->root - true_root) > 5e-6 * true_root) {
            errors << "root does not belong to its radicand: \"" << line << "\"\n";
        }
        // ...and the residual must be the one of that same a and b.
        if (line != expected_line(a)) {
            errors << "expected \"" << expected_line(a) << "\", got \"" << line << "\"\n";
        }
        ++seen[static_cast<std::size_t>(a)];
    }
    for (int a = 1; a <= team_size; ++a) {
        const int count = seen[static_cast<std::size_t>(a)];
        if (count != copies) {
            errors << "sqrt(" << a << ") printed " << count << " times, expected " << copies
                   << "\n";
        }
    }
    return errors.str();
}

} // namespace test_support
