// Helpers over console transcripts: the program's fixed texts, cutting a
// transcript at a prompt, and the short form of a failure report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace valkaron::e2e {

inline constexpr std::string_view RANGE_PROMPT = "What range do you think the root is in? ";
inline constexpr std::string_view GUESS_PROMPT =
    "Within that range, what do you think the value of the root is? ";
inline constexpr std::string_view PAUSE_PROMPT = "Press Enter to Continue.";
// What the end-of-run pause prints, after the report or the closing message.
inline constexpr std::string_view PAUSE = "\nProgram completed\nPress Enter to Continue.";

// Number of times `needle` occurs in `text`.
std::size_t count(std::string_view text, std::string_view needle);
// `text` up to and including the n-th (1-based) occurrence of `needle`;
// empty when there are fewer.
std::string through(std::string_view text, std::string_view needle, std::size_t n);
// The short failure report (no error-text file) for a failure in the main
// procedure: the number shown and the traceback line.
std::string short_report(int number_shown);
// The lines of an input script, without their line ends.
std::vector<std::string> script_lines(std::string_view script);
// What a terminal shows for a run: the transcript with each typed line
// echoed after the prompt it answers, and CR removed.
std::string terminal_screen(std::string_view transcript, const std::vector<std::string>& typed);
// The text without CR characters.
std::string without_cr(std::string_view text);

}  // namespace valkaron::e2e
