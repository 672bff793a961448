// Transcript helpers of the end-to-end suite.
#include "tests/e2e/transcript.h"

namespace valkaron::e2e {

// Counts matches that do not overlap, since each search resumes past the previous match: "aa"
// occurs once in "aaa".
std::size_t count(std::string_view text, std::string_view needle) {
  std::size_t n = 0;
  for (auto at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + needle.size())) {
    ++n;
  }
  return n;
}

// Returns the text up to the end of the n-th match of `needle`, or an empty string when there are
// fewer than n matches; n of 0 gives an empty string too.
std::string through(std::string_view text, std::string_view needle, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < n; ++k) {
    at = text.find(needle, k == 0 ? 0 : at);
    if (at == std::string_view::npos) return {};
    at += needle.size();
  }
  return std::string(text.substr(0, at));
}

std::string short_report(int number_shown) {
  return "Cannot open error file \"MSGRT.EER\", error # " + std::to_string(number_shown) +
         "\r\nVALKARON.\r\n";
}

// Splits on LF and drops one CR before it, so "a\r\nb\n" gives {"a", "b"}: a final line end adds
// no empty line.
std::vector<std::string> script_lines(std::string_view script) {
  std::vector<std::string> lines;
  while (!script.empty()) {
    const auto end = script.find('\n');
    std::string_view line = script.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    script.remove_prefix(end + 1);
  }
  return lines;
}

std::string terminal_screen(std::string_view transcript, const std::vector<std::string>& typed) {
  // Each line is typed after the next prompt that waits for input.
  std::string screen;
  std::size_t from = 0;
  for (const std::string& line : typed) {
    std::size_t best = std::string_view::npos;
    std::size_t length = 0;
    // Takes the earliest of the three prompts after `from`, whichever kind it is.
    for (std::string_view prompt : {RANGE_PROMPT, GUESS_PROMPT, PAUSE_PROMPT}) {
      const auto at = transcript.find(prompt, from);
      if (at < best) {
        best = at;
        length = prompt.size();
      }
    }
    // Typed lines beyond the last prompt are not echoed.
    if (best == std::string_view::npos) break;
    screen.append(transcript.substr(from, best + length - from));
    screen.append(line).append("\n");
    from = best + length;
  }
  screen.append(transcript.substr(from));
  return without_cr(screen);
}

// Drops every CR, including one not followed by LF.
std::string without_cr(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

}  // namespace valkaron::e2e
